/*
 * Moves effect settings between the edit buffers, effect files and the effect library, and builds
 * the row texts that list them. A send picks its buffer by the current mode with
 * AppliedEffectBuffer, builds an EffectPatch, passes it through PutEffects, and only when that
 * accepts it transmits the whole edited item with SendBuffer. Files and library records are
 * checked before use, and one bad record refuses the whole file. Byte positions given to rec::Get
 * and rec::Mid count from 1, while substr offsets count from 0; both appear side by side here.
 */
#include "effects/effect_system.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "app/application.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/library_files.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "effect_tables/mfx_descriptor.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "program/program_editor.h"
#include "program/program_state.h"

namespace pel {
namespace {

// A type without a name gives empty text, so a row still shows the type's number.
std::string TypeName(const std::vector<std::string>& names, int type) {
  if (type < 0 || static_cast<std::size_t>(type) >= names.size()) return {};
  return names[static_cast<std::size_t>(type)];
}

std::string TwoDigitNumber(int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

// The kind comes from AppliedEffectBuffer, which gives only Program or Combi, so the else branch
// stands for combinations.
void SendBuffer(Application& app, ModeEffectBuffer::Kind kind) {
  if (kind == ModeEffectBuffer::Kind::Program)
    app.Receive().Receivers().SendCurrentProgram("an effect was put into the program being edited");
  else
    app.Receive().Receivers().SendCurrentCombi("an effect was put into the combination being edited");
}

// Points into the live editing state and copies nothing, so the result is for use at once and must
// not be kept across a change of edit buffer.
ModeEffectBuffer ProgramBuffer(Application& app) {
  ProgramEditing& e = app.State().Program;
  return {ModeEffectBuffer::Kind::Program, &e.ProgramEditBuffer->Effect, &e.ProgramEditBuffer->MfxRouting,
          &e.ProgramEffectOn, &e.InsertChainFlags};
}

ModeEffectBuffer CombiBuffer(Application& app, bool song) {
  CombiEditing& c = app.State().Combi;
  // The cast gives both branches the same base type, so s refers to the chosen buffer itself and
  // the addresses taken from it below stay good after the return. Songs and combinations have
  // separate sections but share the effect-on and chain flags.
  const CombiSections& s = song ? static_cast<const CombiSections&>(*c.SongSetupEditBuffer) : *c.CombiEditBuffer;
  return {song ? ModeEffectBuffer::Kind::Song : ModeEffectBuffer::Kind::Combi, &s.Effects, &s.MasterFxRouting,
          &c.CombiEffectOnFlags, &c.InsertChainFlags};
}

// Puts the patch into the buffer of `kind` through its editor's gate; when
// it refuses, says so once naming the source, and nothing changes.
bool PutEffects(Application& app, ModeEffectBuffer::Kind kind, const EffectPatch& patch, const std::string& source) {
  const bool program = kind == ModeEffectBuffer::Kind::Program;
  // The item being edited goes into the selected slot with the effect: while
  // the editor does not hold that slot's item, nothing is put or sent.
  if (kind != ModeEffectBuffer::Kind::Song)
    if (const std::string why = app.Midi().SelectionFault(program); !why.empty()) {
      app.Ui().ShowMessage(source + " was not put into the " + (program ? "program" : "combination") +
                           " being edited: " + why + ".\nNothing was changed or sent.");
      return false;
    }
  // The three editors answer alike: empty text when the patch was taken, otherwise the reason. The
  // reason is set into the middle of a sentence below, so it should not end with a period.
  const std::string why = program                                ? app.Program().PutEffects(patch)
                          : kind == ModeEffectBuffer::Kind::Combi ? app.Combi().PutEffects(patch)
                                                                  : app.Song().PutEffects(patch);
  if (why.empty()) return true;
  const char* item = program ? "program" : kind == ModeEffectBuffer::Kind::Combi ? "combination" : "song set-up";
  app.Ui().ShowMessage(source + " was not put into the " + item + " being edited: " + why +
                       ".\nNothing was changed or sent.");
  return false;
}

}  // namespace

// Used for saving. It covers the two edit modes and the sequencer, but not the plain program and
// combination modes, which only AppliedEffectBuffer accepts.
std::optional<ModeEffectBuffer> ShownEffectBuffer(Application& app) {
  const ModeNumbers& m = app.Profile().Modes;
  const int mode = app.State().Edit.CurrentMode;
  if (mode == m.ProgramEdit) return ProgramBuffer(app);
  if (mode == m.CombiEdit) return CombiBuffer(app, false);
  if (mode == m.Sequencer) return CombiBuffer(app, true);
  return std::nullopt;
}

// Used for sending. The play modes count like their edit modes, but the sequencer gives nothing,
// so in that mode an effect can be saved and not sent.
std::optional<ModeEffectBuffer> AppliedEffectBuffer(Application& app) {
  const ModeNumbers& m = app.Profile().Modes;
  const int mode = app.State().Edit.CurrentMode;
  if (mode == m.ProgramEdit || mode == m.Program) return ProgramBuffer(app);
  if (mode == m.CombiEdit || mode == m.Combi) return CombiBuffer(app, false);
  return std::nullopt;
}

// The result is exactly n bytes long, whatever the input: "Hall" fitted to 6 gets two blanks, and
// fitted to 3 becomes "Hal". The fixed-size records here rest on this.
std::string FitText(std::string_view text, std::size_t n) {
  std::string out(text.substr(0, std::min(n, text.size())));
  out.resize(n, ' ');
  return out;
}

// Gives 100 bytes, the block first and the caption after it. A longer insert effect block is cut
// to its first 20 bytes, and a shorter block is filled up with blanks.
Bytes SingleMfxRecord(std::string_view block, std::string_view caption) {
  return FitText(block.substr(0, std::min<std::size_t>(20, block.size())), 20) + FitText(caption, 80);
}

bool SaveSingleMfx(Application& app, std::string_view caption, int slot) {
  if (slot < 0 || slot > 6) return false;
  const std::optional<ModeEffectBuffer> b = ShownEffectBuffer(app);
  if (!b) return false;
  std::string name = Trimmed(std::string(caption));
  // Characters that Windows forbids in file names are replaced before the dialog opens, so
  // "Cho/Dly" is proposed as "Cho_Dly". Doing it afterwards would break the separators of a chosen
  // path. The record still gets the caption unaltered.
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      c = '_';
  constexpr int kMfxSaveKind = 14;
  // A cancelled dialog also gives false, but without a message.
  if (!app.FileDialogs().ShowFileDialog(kMfxSaveKind, name, "save")) return false;
  std::string error;
  if (!WriteWholeFile(name, SingleMfxRecord((*b->Effects)[static_cast<std::size_t>(slot)], caption), &error)) {
    app.Ui().ShowMessage("The effect could not be saved: " + error);
    return false;
  }
  return true;
}

bool ApplyMfxBlock(Application& app, std::string_view record, int slot, const std::string& source) {
  if (slot < 0 || slot > 6) return false;
  const std::optional<ModeEffectBuffer> b = AppliedEffectBuffer(app);
  if (!b) return false;
  EffectPatch patch;
  // Only this slot of the patch is filled. The cut to the length of a master effect drops whatever
  // follows the block in the record, such as a caption.
  patch.Blocks[static_cast<std::size_t>(slot)] =
      Bytes(record.substr(0, std::min<std::size_t>(form::kMasterEffect, record.size())));
  // The put must come before the send, because SendBuffer transmits the item being edited and not
  // the patch.
  if (!PutEffects(app, b->kind, patch, source)) return false;
  SendBuffer(app, b->kind);
  return true;
}

std::string EffectSystemRowText(const std::vector<std::string>& names, std::string_view item) {
  const char* tags[] = {" FXi:", " FX1:", " FX2:"};
  // A block keeps its type in its 17th byte. After a 16-byte name the blocks start at 17, 41 and
  // 61, which puts the types at 33, 57 and 77.
  const int pos[] = {33, 57, 77};
  std::string out;
  for (int i = 0; i < 3; ++i) {
    // The remainder by 128 leaves out the top bit: a byte of 130 reads as type 2.
    const int t = rec::Get(item, pos[i]) % 128;
    out += tags[i] + Digits3(t) + " " + TypeName(names, t);
  }
  return out;
}

// Either layout comes out as the same 68 bytes. With le set they already lie together. Otherwise
// insert effects 2 to 5 are skipped: five blocks of 24 bytes from 17 end at 136, so the master
// effects start at 137, and 24 + 20 + 20 + 4 makes 68.
Bytes EffectSystemOfRecord(std::string_view record, bool le) {
  if (le) return FitText(rec::Mid(record, 17, 68), kEffectSystemSize);
  // Five insert effects: insert effect 1 at 17, master effects at 137 and 157,
  // routing at 177, laid out as the 68-byte system.
  return FitText(rec::Mid(record, 17, 24), 24) + FitText(rec::Mid(record, 137, 20), 20) +
         FitText(rec::Mid(record, 157, 20), 20) + FitText(rec::Mid(record, 177, 4), 4);
}

std::string BankSourceRowText(const std::vector<std::string>& names, std::string_view record, int number,
                              bool combi) {
  std::string text = combi ? "FXC: " : "FXP: ";
  text += TwoDigitNumber(number);
  // Program numbers take four columns with their blanks, "07  " or "100 ", so the names line up.
  // Combination numbers get two blanks at any length.
  text += (!combi && number >= 100) ? " " : "  ";
  text += FitText(rec::Mid(record, 1, 16), 16);
  return text;
}

// The result has the form of a library record: an 80-character label, then the 68-byte system. The
// label is cut if the type names run long, so the system keeps its place.
Bytes BankSourceItem(const std::vector<std::string>& names, std::string_view record, int number, bool combi,
                     bool le) {
  const Bytes system = EffectSystemOfRecord(record, le);
  // The types are read from the system at the places a record shows them.
  const Bytes asRecord = std::string(16, ' ') + system;
  const std::string text = BankSourceRowText(names, record, number, combi) + EffectSystemRowText(names, asRecord);
  return FitText(text, kEffectLabelSize) + system;
}

namespace {

// The items of an effect file by its length alone.
std::optional<EffectFileItems> ReadEffectFileItems(const std::vector<std::string>& names, std::string_view content) {
  const std::size_t n = content.size();
  EffectFileItems out;
  // Tested before the whole-number check below, so a file of exactly this size is read as the four
  // runs of 100 items and never as a row of single records.
  if (n == kAllDataEffectFileSize) {
    auto add = [&](std::size_t start, std::size_t size, int first, bool combi) {
      for (int i = 0; i < 100; ++i) {
        const std::string_view item = content.substr(start + static_cast<std::size_t>(i) * size, size);
        const int number = first + i;
        std::string text = combi ? "FXC: " : "FXP: ";
        text += TwoDigitNumber(number);
        text += (!combi && number >= 100) ? " " : "  ";
        text += std::string(item.substr(0, 10));
        text += EffectSystemRowText(names, item);
        // For a program these are the last 29 bytes of its 164, positions 136 to 164; for a
        // combination, positions 12 to 40.
        const Bytes data = combi ? rec::Mid(item, 12, 29) : rec::Mid(item, 136, 29);
        out.RowTexts.push_back(FitText(text, kEffectLabelSize));
        out.Items.push_back(out.RowTexts.back() + data);
      }
    };
    // The runs follow without gaps: 100 items of 164 bytes end at 16400, the next hundred at
    // 32800, then 100 of 136 bytes at 46400 and the last at 60000.
    add(0, 164, 0, false);
    add(16400, 164, 100, false);
    add(32800, 136, 0, true);
    add(46400, 136, 100, true);
    return out;
  }
  // Empty content passes this test and gives a list without items, which is not the same as
  // nullopt.
  if (n % kEffectFileRecordSize != 0) return std::nullopt;
  for (std::size_t at = 0; at < n; at += kEffectFileRecordSize) {
    const std::string_view item = content.substr(at, kEffectFileRecordSize);
    out.RowTexts.push_back(FitText(EffectSystemRowText(names, item), kEffectLabelSize));
    out.Items.emplace_back(item);
  }
  return out;
}

// An item's effect data start with the effect block a send writes over a
// program's or combination's: its type keeps the rule every effect does.
std::string EffectFileItemFault(std::string_view data) {
  return EffectBlockFault(data.substr(0, std::min<std::size_t>(form::kMasterEffect, data.size())), form::kMasterEffect,
                          "the effect");
}

}  // namespace

std::optional<EffectFileItems> ParseEffectFile(const std::vector<std::string>& names, std::string_view content,
                                               std::string* why) {
  std::optional<EffectFileItems> items = ReadEffectFileItems(names, content);
  // A length that fits neither form leaves *why as it was; only a bad effect fills it. A caller
  // that shows the reason must allow for that.
  if (!items) return items;
  const std::size_t count = items->Items.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The item's label is skipped, so the check sees the effect data from their first byte.
    const std::string fault = EffectFileItemFault(std::string_view(items->Items[i]).substr(kEffectLabelSize));
    if (fault.empty()) continue;
    if (why) *why = "in effect " + std::to_string(i + 1) + " of its " + std::to_string(count) + ", " + fault;
    return std::nullopt;
  }
  return items;
}

int EffectTargetSlot(int target) {
  if (target < 1 || target > 9) return -1;
  static constexpr int kSlots[] = {0, 5, 6};
  // Targets 1 to 9 are a grid of three sources by three destinations. The remainder picks the
  // destination slot, and SendEffectSystem picks the source by the quotient. Target 6 gives 5 / 3
  // = 1 and 5 % 3 = 2: master effect 1 of the system goes to slot 6.
  return kSlots[(target - 1) % 3];
}

EffectSendResult SendEffectSystem(Application& app, std::string_view system, int target, const std::string& source) {
  if (target < 0 || target > 9) return EffectSendResult::BadTarget;
  const std::optional<ModeEffectBuffer> b = AppliedEffectBuffer(app);
  if (!b) return EffectSendResult::NotThisMode;
  // Where the system keeps the insert block, master effects 1 and 2 and the routing.
  static constexpr std::size_t kStarts[] = {0, form::kInsertEffect, form::kInsertEffect + form::kMasterEffect,
                                            form::kInsertEffect + 2 * form::kMasterEffect};
  // Target 0 sends the whole system, routing included. Slots 1 to 4 of the patch stay unfilled,
  // since a system has only one insert effect.
  if (target == 0) {
    if (system.size() < kEffectSystemSize) return EffectSendResult::SourceIncomplete;
    EffectPatch patch;
    patch.Blocks[0] = Bytes(system.substr(kStarts[0], form::kInsertEffect));
    patch.Blocks[5] = Bytes(system.substr(kStarts[1], form::kMasterEffect));
    patch.Blocks[6] = Bytes(system.substr(kStarts[2], form::kMasterEffect));
    patch.Routing = Bytes(system.substr(kStarts[3], kRoutingSize));
    if (!PutEffects(app, b->kind, patch, source)) return EffectSendResult::Refused;
    SendBuffer(app, b->kind);
    return EffectSendResult::Sent;
  }
  const std::size_t start = kStarts[(target - 1) / 3];
  // Only the chosen block has to be there, so a system cut short can still give its earlier
  // blocks.
  if (system.size() < start + form::kMasterEffect) return EffectSendResult::SourceIncomplete;
  // ApplyMfxBlock gives a bare false. The slot is valid for targets 1 to 9, so asking for the
  // buffer again tells a refusal from a mode that takes no effects.
  if (!ApplyMfxBlock(app, system.substr(start, form::kMasterEffect), EffectTargetSlot(target), source))
    return AppliedEffectBuffer(app) ? EffectSendResult::Refused : EffectSendResult::NotThisMode;
  return EffectSendResult::Sent;
}

std::string EffectLibraryRecordFault(std::string_view record) {
  // The length comes first because the fixed positions below, 97 and 121 with the label counted
  // in, rely on it.
  if (record.size() != kEffectLibraryRecordSize)
    return "it is " + std::to_string(record.size()) + " bytes long, not " + std::to_string(kEffectLibraryRecordSize);
  // The insert effect's type, and at 41 master effect 1's (the second
  // insert effect's in a record cut from a five-insert program as its bytes
  // 17-84). Byte 61 is left alone: in such a record it lies inside the third
  // insert effect's parameters.
  static constexpr struct {
    int position;
    const char* name;
  } kTypes[] = {{17, "first"}, {41, "second"}};
  for (const auto& t : kTypes) {
    const int type = rec::Get(record, static_cast<int>(kEffectLabelSize) + t.position) % 128;
    if (type > kHighestMfxType)
      return std::string("the ") + t.name + " effect type is " + std::to_string(type) + " (effect types run to " +
             std::to_string(kHighestMfxType) + ")";
  }
  return {};
}

bool IsEffectLibraryRecord(std::string_view record) { return EffectLibraryRecordFault(record).empty(); }

std::string EffectLibraryFault(std::string_view content) {
  // Zero bytes are a whole number of records, so the file of an empty library is accepted and
  // loads as an empty one.
  if (content.size() % kEffectLibraryRecordSize != 0)
    return "its " + std::to_string(content.size()) + " bytes are not a whole number of effect systems of " +
           std::to_string(kEffectLibraryRecordSize) + " bytes";
  const std::size_t count = content.size() / kEffectLibraryRecordSize;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string fault =
        EffectLibraryRecordFault(content.substr(i * kEffectLibraryRecordSize, kEffectLibraryRecordSize));
    if (!fault.empty())
      return "in effect system " + std::to_string(i + 1) + " of its " + std::to_string(count) + ", " + fault;
  }
  return {};
}

std::optional<std::vector<Bytes>> ParseEffectLibrary(std::string_view content, std::string* why) {
  // Everything is checked before anything is split, so the caller gets all the records or none.
  std::string fault = EffectLibraryFault(content);
  if (!fault.empty()) {
    if (why) *why = std::move(fault);
    return std::nullopt;
  }
  std::vector<Bytes> out;
  out.reserve(content.size() / kEffectLibraryRecordSize);
  for (std::size_t at = 0; at < content.size(); at += kEffectLibraryRecordSize)
    out.emplace_back(content.substr(at, kEffectLibraryRecordSize));
  return out;
}

std::string NotAnEffectLibraryMessage(const std::string& path, const std::string& why) {
  return LibraryNotLoadedMessage(path, "This is not an effect system library file: " + why + ".");
}

std::vector<int> EffectLibrarySortOrder(const std::vector<Bytes>& records) {
  std::vector<std::pair<std::string, int>> keys;
  for (std::size_t k = 0; k < records.size(); ++k) {
    // The old index, counted from 0, goes behind the first 10 characters, so records with the same
    // start still get different keys.
    std::string key = records[k].substr(0, std::min<std::size_t>(10, records[k].size())) + std::to_string(k);
    // tolower is undefined for negative values other than EOF, and characters above 7Fh may be
    // negative as char, hence the cast.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    keys.emplace_back(std::move(key), static_cast<int>(k));
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Entry k of the result is the old index of the record that belongs at place k, which is how
  // EffectLibrary::Sort reads it.
  std::vector<int> order;
  for (const auto& k : keys) order.push_back(k.second);
  return order;
}

}  // namespace pel
