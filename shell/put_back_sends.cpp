/*
 * Keeps track of edits put back into the program and combination edit buffers and passes them on
 * to the instrument later. OwePutBackEdits marks an edit as owed and sets a listener on its
 * buffer, which cancels the debt once the buffer stops holding that edit. SendPutBackEdits does
 * nothing until the instrument can be reached; it then checks what is still owed, builds the
 * records and hands them on as one act. The debt lives in AppState::PutBackEdits, one entry per
 * kind, and is cleared before anything is sent, so a failed send is reported but not repeated.
 */
#include "shell/put_back_sends.h"

#include <cctype>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/formatters.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "combi/combi_editor.h"
#include "files/exb_banks.h"
#include "midi/edit_buffer_documents.h"
#include "midi/midi_sender.h"
#include "program/program_editor.h"

namespace pel {
namespace {

// Entry 0 is the program edit, entry 1 the combination edit. The entry's address also serves as
// the key of its buffer listener, so callers must work on the reference and not on a copy.
AppState::PutBackEdit& OwedEdit(Application& app, bool programs) {
  return app.State().PutBackEdits[programs ? 0 : 1];
}

// The cast to unsigned char matters: toupper is undefined for a negative char.
std::string Sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// "program B005", "combination A007"; "" for an edit of no slot.
std::string SlotWords(const Application& app, bool programs, int bank, int number) {
  if (bank < 0) return {};
  return std::string(programs ? "program " : "combination ") + ImageSlotName(app.State().Profile, programs, bank, number);
}

// The buffer no longer holds the edit put back: loaded with another item,
// written into a slot, or belonging to another slot.
bool StillPutBack(Application& app, bool programs) {
  // An edit with a slot must also match the current selection: one owed for number 5 is dropped
  // once number 6 of the same bank is selected, even if the buffer is marked changed. An edit of
  // no slot (negative bank) has only the changed mark to go by.
  const AppState::PutBackEdit& owed = OwedEdit(app, programs);
  if (!owed.Owed || !app.EditBuffer(programs).IsChanged()) return false;
  if (owed.Bank < 0) return true;
  const EditState& e = app.State().Edit;
  return programs ? e.CurrentProgramBank == owed.Bank && e.CurrentProgramNumber == owed.Number
                  : e.CurrentCombiBank == owed.Bank && e.CurrentCombiNumber == owed.Number;
}

void NoLongerOwed(Application& app, bool programs) {
  AppState::PutBackEdit& owed = OwedEdit(app, programs);
  owed.Owed = false;
  app.EditBuffer(programs).StopListening(&owed);
}

// The mode of the buffer's kind the instrument is put in: the editor's own
// when it is of that kind, else the kind's play mode.
int ModeFor(const Application& app, bool programs) {
  // With the editor in CombiEdit, a combination goes in CombiEdit but a program goes in Program,
  // not ProgramEdit.
  const ModeNumbers& m = app.State().Profile.Modes;
  const int now = app.State().Edit.CurrentMode;
  if (programs) return now == m.ProgramEdit ? m.ProgramEdit : m.Program;
  return now == m.CombiEdit ? m.CombiEdit : m.Combi;
}

// One edit on its way: which buffer, its slot, what it builds, and how the
// act's words name it.
struct Going {
  bool Programs = true;
  int Bank = -1, Number = -1;
  Bytes Record;
  std::string Name;
};

}  // namespace

std::string OwePutBackEdits(Application& app, const KeptEditsBack& back) {
  std::vector<std::string> selected;
  for (const KeptEditsBack::Edit& e : back.PutBack) {
    AppState::PutBackEdit& owed = OwedEdit(app, e.Programs);
    owed = {true, e.Bank, e.Number};
    // Until it goes, the edit is owed only while the buffer holds it.
    EditBufferDocument& buffer = app.EditBuffer(e.Programs);
    // The entry is reused, so a listener set earlier under the same key is taken off before the
    // new one is added.
    buffer.StopListening(&owed);
    buffer.Listen(&owed, [&app, programs = e.Programs] {
      if (!StillPutBack(app, programs)) NoLongerOwed(app, programs);
    });
    // An edit of no slot gives no words here, so the message does not promise that a slot is
    // selected for it.
    if (const std::string slot = SlotWords(app, e.Programs, e.Bank, e.Number); !slot.empty()) selected.push_back(slot);
  }
  if (back.PutBack.empty()) return {};
  const bool one = back.PutBack.size() == 1;
  const std::string& model = app.State().Profile.ModelName;
  return "Once the program is on line, " + std::string(one ? "it goes" : "they go") + " to the " + model +
         (selected.empty() ? std::string() : ", " + JoinedNames(selected) + " selected first,") +
         " so that the " + model + " plays what the editor shows; " + (one ? "it is" : "they are") +
         " not written into " + (one ? "its slot" : "their slots") + " there.";
}

void SendPutBackEdits(Application& app) {
  // Returns before touching the debts, so a later call can still send them.
  if (!app.Midi().Reaches()) return;
  const ModeNumbers& m = app.State().Profile.Modes;
  const int editorMode = app.State().Edit.CurrentMode;
  // The kind the editor shows goes last, so that the instrument ends in its
  // mode.
  const bool combiLast = editorMode == m.Combi || editorMode == m.CombiEdit;
  std::vector<Going> going;
  // The flag means "programs", so combiLast gives program then combination. In the other modes,
  // including those of neither kind, the program goes last.
  for (const bool programs : {combiLast, !combiLast}) {
    if (!StillPutBack(app, programs)) {
      if (OwedEdit(app, programs).Owed) NoLongerOwed(app, programs);
      continue;
    }
    const AppState::PutBackEdit owed = OwedEdit(app, programs);
    // Once: from now on it is the act's, whatever the instrument answers.
    NoLongerOwed(app, programs);
    Going g;
    g.Programs = programs;
    g.Bank = owed.Bank;
    g.Number = owed.Number;
    // Built now and not at the start, so changes made to the buffer since then go along.
    g.Record = programs ? app.Program().BuildCurrentProgram() : app.Combi().BuildCurrentCombi();
    const std::string name = TrimmedBlanksAndTabs(programs ? GetProgramName(g.Record) : GetCombiName(g.Record));
    const std::string slot = owed.Bank < 0 ? std::string() : ImageSlotName(app.Profile(), programs, owed.Bank, owed.Number);
    g.Name = std::string("the edit put back into the ") + (programs ? "program" : "combination") + " edit buffer (" +
             (slot.empty() ? name : slot + " " + name) + ")";
    const SendPlace place = programs ? SendPlace::CurrentProgram : SendPlace::CurrentCombi;
    // A record that fails this check is left out with a message, while the other kind can still
    // go. Its debt is already cleared, so it is not tried again.
    if (const std::string fault = SendFault(app.Image(), place, 0, 0, g.Record); !fault.empty()) {
      app.Ui().ShowMessage(Sentence(g.Name) + " was not sent to the " + app.Profile().ModelName + ": " + fault +
                           ". The " + app.Profile().ModelName + " does not hold it.");
      continue;
    }
    going.push_back(std::move(g));
  }
  if (going.empty()) return;

  SentActs::Items act;
  // The edit buffer is no memory the Memory Protect guards.
  act.IntoMemory = false;
  // The mode the previous item leaves the instrument in; -1 makes the first item send its mode.
  // Suppose the editor is in a mode of neither kind and both edits are owed: the combination goes
  // in Combi, the program in Program, and only the program's item then sends the editor's mode.
  int modeSent = -1;
  for (std::size_t i = 0; i < going.size(); ++i) {
    const Going& g = going[i];
    const int mode = ModeFor(app, g.Programs);
    // The last puts the instrument back in the editor's mode.
    const int after = i + 1 == going.size() && editorMode != mode ? editorMode : -1;
    SentActs::Item item;
    item.Name = g.Name;
    // The item holds its own copy of the record and modes, because `going` ends with this function
    // while the act is handed on.
    item.Send = [&app, g, mode, modeSent, after] {
      MidiSender& midi = app.Midi();
      const AppState& s = app.State();
      // The order counts: selecting a slot loads that slot into the instrument's edit buffer, so a
      // dump sent before it would be overwritten.
      if (mode != modeSent) midi.SendModeChange(mode);
      if (g.Bank >= 0) {
        if (g.Programs)
          SendProgramBankSelect(midi, s.Profile, s.Config.BankSelectMap, s.Config.GlobalChannel, g.Bank, g.Number,
                                s.Edit.CurrentGmVariation);
        else
          midi.SendCombiChange(s.Config.GlobalChannel, g.Bank, g.Number);
      }
      const bool sent = g.Programs ? midi.SendCurrentProgramDump(g.Record, "the edit put back was sent")
                                   : midi.SendCurrentCombiDump(g.Record, "the edit put back was sent");
      // Sent even when the dump was not, so the instrument does not stay in the wrong mode; the
      // result returned is the dump's alone.
      if (after >= 0) midi.SendModeChange(after);
      return sent;
    };
    item.Acknowledged = [&app, slot = g.Bank < 0 ? std::string() : ImageSlotName(app.Profile(), g.Programs, g.Bank, g.Number)] {
      app.State().Status.StatC = " The edit put back" + (slot.empty() ? std::string() : " into " + slot) + " is on the " +
                                 app.Profile().ModelName;
    };
    act.List.push_back(std::move(item));
    modeSent = mode;
  }
  // Failures come first, then the edits that arrived. The closing line counts only the failures:
  // with one refused and one acknowledged, kept is 1 and it says "the edit".
  act.Said = [model = app.Profile().ModelName](const SentActs::Ending& ending) {
    std::vector<std::string> lines;
    for (const std::string& name : ending.Refused)
      lines.push_back("The " + model + " refused " + name + ", and does not hold it.");
    for (const auto& [name, why] : ending.Unanswered)
      lines.push_back(Sentence(name) + " may not have reached the " + model + ": " + why + ". The " + model +
                      " may not hold it.");
    for (const auto& [name, why] : ending.NotSent)
      lines.push_back(Sentence(name) + " was not sent to the " + model + ": " + why + ". The " + model +
                      " does not hold it.");
    for (const std::string& name : ending.Acknowledged) lines.push_back(Sentence(name) + " went to the " + model + ".");
    const std::size_t kept = ending.Refused.size() + ending.Unanswered.size() + ending.NotSent.size();
    lines.push_back(std::string("The editor keeps ") + (kept == 1 ? "the edit" : "each edit") +
                    " in its edit buffer, marked changed.");
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
  };
  (void)app.Sends().SendEach(std::move(act));
}

}  // namespace pel
