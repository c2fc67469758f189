/*
 * Opens a PCG file, shows its banks and lists, copies, pastes, loads, saves and sends its parts,
 * and writes the whole file back. PcgFileDocument owns the open file's slot and the text last
 * saved; PcgManager is the window's side, which reads that slot through Slot() and asks for edits
 * through File(). An edit returns a refusal text, empty when it was taken, and Took turns that
 * into either a message or a refresh of the lists. The selected bank is held in the slot, so
 * ShowBank must come before whatever works on "the" bank. The free helpers build the runs, names
 * and messages that the loads, pastes and saves share.
 */
#include "files/pcg_manager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/changed_documents.h"
#include "app/codec.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/global_fit.h"
#include "app/item_placement.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "banks/copy_buffers.h"
#include "banks/file_commands.h"
#include "banks/slot_writes.h"
#include "files/bank_order.h"
#include "files/combi_from_pcg.h"
#include "files/combi_with_programs.h"
#include "files/editor_part_sends.h"
#include "files/image_parts.h"
#include "files/part_files.h"
#include "files/pcg_chunks.h"
#include "midi/midi_sender.h"

namespace pel {

namespace {


// The letter k places after first: Letter('H', 2) is "J". The range is not checked, so k has to
// stay within the alphabet.
std::string Letter(char first, int k) { return std::string(1, static_cast<char>(first + k)); }

// A bank of the file as its records by slot from 0, each of the bank's item
// size `r` (a size a bank of its kind holds); none when its data make no
// whole records of that size.
std::map<int, Bytes> FileBankSlots(std::string_view data, int r, bool programs) {
  // The keys are slot numbers and the values whole records, the shape the editor sends take. An
  // empty map is the one sign of failure, and SEND_Component answers it with its "not whole"
  // message.
  std::map<int, Bytes> slots;
  // Which sizes count depends on the kind: a program bank may hold regular or MOSS programs, a
  // combination bank one size only. This test also has to stand before the modulo below, because
  // it keeps a size of zero from being used as a divisor.
  const bool formed = programs ? r == form::kProgram || r == form::kMossProgram : r == form::kCombi;
  if (!formed || data.empty() || data.size() % static_cast<std::size_t>(r) != 0) return slots;
  // Records past the 128th are dropped, since a bank has no slot for them. Fewer than 128 are kept
  // as they are, so a short bank gives a short map and not an error.
  const int n = std::min(static_cast<int>(data.size() / static_cast<std::size_t>(r)), form::kBankSlots);
  // Slot k is cut from byte k * r: with 540-byte programs, slot 2 covers bytes 1080 to 1619,
  // counted from 0.
  for (int k = 0; k < n; ++k) slots.emplace(k, Bytes(data.substr(static_cast<std::size_t>(k * r), static_cast<std::size_t>(r))));
  return slots;
}

}  // namespace

// --- Free helpers -------------------------------------------------------------

namespace {

// "1 drum kit", "20 patterns".
std::string ItemCount(int n, const std::string& what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

// The slots of a PCG bank by its button's caption: the bank's letter and
// the number, an expansion bank's letter without "EXB-" ("C005", "A100").
std::function<std::string(int)> PcgSlotNames(const std::string& caption) {
  // Only the last character of a longer caption is kept, so "EXB-B" gives "B" and slot 17 reads
  // "B017", while a plain "C" is used as it stands.
  const std::string letter = caption.size() > 1 ? caption.substr(caption.size() - 1) : caption;
  // The letter is captured by value, so the returned function stays usable after the caption is
  // gone.
  return [letter](int n) { return letter + Digits3(n); };
}

// The numbers a to b.
std::vector<int> NumbersFrom(int a, int b) {
  // Both ends are included, and b below a gives an empty list: NumbersFrom(0, places - 1) with no
  // places names nothing.
  std::vector<int> out;
  for (int n = a; n <= b; ++n) out.push_back(n);
  return out;
}

// A std::map runs in key order, so the numbers come out ascending and without repeats.
std::vector<int> HeldNumbers(const std::map<int, Bytes>& held) {
  std::vector<int> out;
  for (const auto& entry : held) out.push_back(entry.first);
  return out;
}

}  // namespace

// Finds whether the held items form an unbroken run from 000, the only form a kit or pattern bank
// file can take. Numbers 0, 1 and 3 give Lacking {2}, Count 0 and no Data; numbers 0, 1 and 2 give
// Count 3 and the three items joined. Numbers from `places` up go to NoPlace and do not break the
// run.
HeldRun HeldRunFromZero(const std::map<int, Bytes>& held, int places, int itemSize) {
  HeldRun run;
  // Stays -1 when no item of the right size has a place; both loops below then do nothing and
  // Count becomes 0.
  int last = -1;
  for (const auto& [number, item] : held) {
    // The map is walked in ascending order, so `last` ends as the highest usable number without a
    // comparison.
    if (number >= places) run.NoPlace.push_back(number);
    else if (number >= 0 && item.size() == static_cast<std::size_t>(itemSize)) last = number;
  }
  // The search for gaps stops at the last usable item, so the places after it are not reported as
  // lacking. An item of the wrong size below it counts as a gap, as a missing one does.
  for (int n = 0; n <= last; ++n) {
    const auto it = held.find(n);
    if (it == held.end() || it->second.size() != static_cast<std::size_t>(itemSize)) run.Lacking.push_back(n);
  }
  // Count and Data are left at zero and empty here. Callers take Count == 0 as "nothing can be
  // written" and then look at Lacking for the reason.
  if (!run.Lacking.empty()) return run;
  run.Count = last + 1;
  // at() cannot throw here: with Lacking empty, each number from 0 to last has been found and has
  // the right size.
  for (int n = 0; n <= last; ++n) run.Data += held.at(n);
  return run;
}

// Puts into words why HeldRunFromZero gave no run. The order of the tests matters: gaps first,
// then a file with no items at all, and what remains is a file whose items all lie outside what
// can be saved.
std::string PcgItemsSaveRefusal(const std::map<int, Bytes>& held, const HeldRun& run, bool kits,
                                const ModelProfile& p) {
  // A run of one item or more can be saved. Items past the model's places do not stop it;
  // PcgItemsLeftOutMessage names those afterwards.
  if (run.Count > 0) return {};
  const std::string what = kits ? "drum kits" : "patterns";
  const std::string holds = held.empty() ? "This PCG File holds no " + what
                                         : "This PCG File holds " + what + " " + NumberRuns(HeldNumbers(held));
  if (!run.Lacking.empty())
    return holds + "; a " + (kits ? "drum kit" : "pattern") + " bank file holds its " + (kits ? "kits" : "patterns") +
           " in a row from 000, and this file lacks " + NumberRuns(run.Lacking) + ".\nNothing was saved.";
  if (held.empty()) return holds + ".\nNothing was saved.";
  const int places = kits ? p.UserDrumKitCount() : p.UserPatternCount();
  return holds + "; the " + p.ModelName + " has " + std::to_string(places) + " (" +
         NumberRuns(NumbersFrom(0, places - 1)) + ").\nNothing was saved.";
}

// Goes with a save that succeeded, so it is empty when there was no run or when each item found a
// place. For kits 0 to 65 on a model with 64 places it counts 66 held, names 0 to 63 as saved and
// 64 and 65 as left out.
std::string PcgItemsLeftOutMessage(const std::map<int, Bytes>& held, const HeldRun& run, bool kits,
                                   const ModelProfile& p) {
  if (run.Count == 0 || run.NoPlace.empty()) return {};
  const std::string what = kits ? "drum kit" : "pattern";
  const int places = kits ? p.UserDrumKitCount() : p.UserPatternCount();
  // The saved items and the left-out items are counted apart, because each half of the sentence
  // needs its own singular or plural.
  const bool one = run.Count == 1, oneOut = run.NoPlace.size() == 1;
  return "This PCG File holds " + ItemCount(static_cast<int>(held.size()), what) + "; the " + p.ModelName + " has " +
         std::to_string(places) + ".\n" + (kits ? "Drum kit" : "Pattern") + (one ? " " : "s ") +
         NumberRuns(NumbersFrom(0, run.Count - 1)) + (one ? " was" : " were") + " saved; " +
         NumberRuns(run.NoPlace) + " had no place and " + (oneOut ? "was" : "were") + " left out.";
}

// `held` is a count, and the records are taken to fill the bank from slot 0, so the lacking slots
// are held to 127. A bank C with 100 programs is refused with C100 to C127 named.
std::string PcgShortBankSaveRefusal(bool programs, int r, const std::string& caption, int held) {
  if (held >= form::kBankSlots) return {};
  const bool moss = programs && r == form::kMossProgram;
  const std::string what = !programs ? "combination" : moss ? "MOSS program" : "program";
  // One slot is lacking only at 127 held, which is when the sentence needs "is" and not "are".
  const bool oneLacking = held == form::kBankSlots - 1;
  return std::string(programs ? "Program" : "Combination") + " Bank " + caption + " of this PCG File holds " +
         (held == 0 ? "no " + what + "s" : ItemCount(held, what)) + "; a " + (moss ? "MOSS" : what) +
         " bank file holds all 128.\n" + NumberRuns(NumbersFrom(held, form::kBankSlots - 1), PcgSlotNames(caption)) +
         (oneLacking ? " is" : " are") + " not in this bank.\nNothing was saved.";
}

// Gives the record size of both sides beside their kind, so that two banks of programs that differ
// only in size can still be told apart in the message.
std::string PcgProgramPasteRefusal(const std::string& bankCaption, int bankSize, int copiedSize) {
  auto kind = [](int size) {
    if (size == form::kMossProgram) return "MOSS programs of " + std::to_string(size) + " bytes";
    if (size == form::kProgram) return "programs of " + std::to_string(size) + " bytes";
    return "records of " + std::to_string(size) + " bytes";
  };
  return "Nothing was pasted!\nProgram Bank " + bankCaption + " of this PCG File takes " + kind(bankSize) +
         ",\nthe copied programs are " + kind(copiedSize) + ".";
}

// All or nothing: data of another length give empty bytes and are neither cut nor padded.
Bytes TakeExactLength(std::string_view data, int length) {
  return static_cast<int>(data.size()) == length ? Bytes(data) : Bytes();
}

// Builds one System Exclusive message in wire order: the model's header, the function byte (0x4C
// for programs and 0x4D for combinations, as SavePcgPart passes it), three fixed bytes, the
// encoded bank and the closing F7. F7 is MIDI's end-of-exclusive byte, so nothing may be added
// after it.
Bytes PcgBankSysExFile(const Bytes& header, int function, std::string_view bank) {
  Bytes out = header;
  out += static_cast<char>(function);
  out += rec::Of({0x00, 0x01, 0x00});
  out += EncodeBankData(bank);
  out += static_cast<char>(0xF7);
  return out;
}

// --- The manager ----------------------------------------------------------------

PcgFileDocument::PcgFileDocument(Application& app) : FileDocument(app.Ui(), app.FileDialogs()), app_(app) {}

// Compares the text itself and keeps no flag, so an edit that puts the old bytes back makes the
// file unchanged again. With no file open there is nothing to save.
bool PcgFileDocument::IsChanged() const { return slot_.FileOpen() && slot_.FileText != saved_; }

std::string PcgFileDocument::Question(DocumentDrop) const { return kPcgSaveQuestion; }

DocumentSaveChooser PcgFileDocument::SaveChooser() const { return {kPcgPartFile, {"pcg"}, title_}; }

// CheckPcgPart returns true when it has to stop the command, having been given the Ui to say why;
// hence the negation.
bool PcgFileDocument::ReadyToSave() { return !CheckPcgPart(slot_, kPcgPartFile, app_.Ui()); }

// The checksums are recomputed in a copy, and the slot is touched only once the file is written. A
// failed write therefore leaves the open file, its name and its changed mark as they were.
bool PcgFileDocument::WriteTo(const std::string& path) {
  Bytes data = slot_.FileText;
  RecomputePcgChecksums(data);
  if (!SaveFileReporting(path, data, app_.Ui())) return false;
  title_ = path;
  // The slot has to take the text with the new checksums as well. If only saved_ took it, the two
  // would differ by those bytes and the file would still count as changed straight after a save.
  slot_.FileText = data;
  // The move has to come last, because `data` may not be read after it.
  saved_ = std::move(data);
  Tell();
  return true;
}

// Asks about unsaved changes and then replaces. PcgManager calls Replace instead, because it has
// asked already, before its file chooser opened.
bool PcgFileDocument::Open(const std::string& path, std::string_view text) {
  if (!MayDrop(DocumentDrop::Replace)) return false;
  return Replace(path, text);
}

bool PcgFileDocument::Replace(const std::string& path, std::string_view text) {
  // The model's naming of the EXB banks goes with the text read; a text
  // refused leaves the open file's as it was.
  PcgSlot read;
  read.Extreme = app_.Profile().IsExtreme;
  // The text is loaded into a fresh slot, not into slot_, so a refusal half way through cannot
  // leave the open file partly overwritten.
  if (!LoadPcgText(read, text, app_.Ui(), path)) return false;
  slot_ = std::move(read);
  title_ = path;
  // Taken from the slot and not from the `text` argument, so a file just opened compares as
  // unchanged whatever form the loader keeps its text in.
  saved_ = slot_.FileText;
  Tell();
  return true;
}

// The choice of bank is part of the slot, so it goes through Write as the edits do and can be
// refused in the same way.
std::string PcgFileDocument::ShowBank(int i) {
  return Write([i](PcgSlot& s) { return ChoosePcgBank(s, i); });
}

// The keys are slot numbers in the selected bank. The whole map goes over in one Write, so a paste
// of many programs has one outcome and gives one refusal.
std::string PcgFileDocument::PutPrograms(const std::map<int, Bytes>& programs) {
  return Write([&](PcgSlot& s) { return PutPcgPrograms(s, programs); });
}

std::string PcgFileDocument::PutCombis(const std::map<int, Bytes>& combis) {
  return Write([&](PcgSlot& s) { return PutPcgCombis(s, combis); });
}

std::string PcgFileDocument::PutDrumKit(int row, std::string_view kit) {
  return Write([&](PcgSlot& s) { return PutPcgDrumKit(s, row, kit); });
}

std::string PcgFileDocument::PutPattern(int row, std::string_view pattern) {
  return Write([&](PcgSlot& s) { return PutPcgPattern(s, row, pattern); });
}

// `placement` is an output for the caller: LoadBankInto reads from it which slots were replaced,
// kept or without a place, and only after the load was taken.
std::string PcgFileDocument::LoadProgramBank(std::string_view data, const std::string& path, PcgPlacement* placement) {
  return Write([&](PcgSlot& s) { return LoadPcgProgramBank(s, data, path, placement); });
}

std::string PcgFileDocument::LoadCombiBank(std::string_view data, const std::string& path, PcgPlacement* placement) {
  return Write([&](PcgSlot& s) { return LoadPcgCombiBank(s, data, path, placement); });
}

std::string PcgFileDocument::LoadDrumKits(std::string_view data, const std::string& path, PcgPlacement* placement) {
  return Write([&](PcgSlot& s) { return LoadPcgDrumKits(s, data, path, placement); });
}

std::string PcgFileDocument::LoadPatterns(std::string_view data, const std::string& path, PcgPlacement* placement) {
  return Write([&](PcgSlot& s) { return LoadPcgPatterns(s, data, path, placement); });
}

// `taken` reports the sizes involved, from which PcgManager::InsertGlobal decides whether a
// message is due.
std::string PcgFileDocument::InsertGlobal(std::string_view global, GlobalTaken* taken) {
  return Write([&](PcgSlot& s) { return InsertPcgGlobal(s, global, taken); });
}

// Passes on a change of name or changed mark only when one of them differs from what was last
// told, so repeated edits of a file already marked as changed raise no further notice.
void PcgFileDocument::Tell() {
  const bool changed = IsChanged();
  if (title_ == toldName_ && changed == toldChanged_) return;
  // Both values are stored before the notice goes out; a call of Tell made in answer to it then
  // finds nothing new and returns.
  toldName_ = title_;
  toldChanged_ = changed;
  MarkOrNameChanged();
}

PcgManager::PcgManager(Application& app) : app_(app) {}

PcgManager::~PcgManager() = default;

PcgFileDocument& PcgManager::File() { return app_.PcgDocument(); }

// Read-only on purpose: changes have to go through File(), where the document can compare its text
// with the saved one.
const PcgSlot& PcgManager::Slot() const { return app_.PcgDocument().Records(); }

// Unsaved changes are asked about before the chooser appears, and cancelling the chooser leaves
// the open file alone.
void PcgManager::OpenPCG() {
  if (!File().MayDrop(DocumentDrop::Replace)) return;
  std::string path;
  if (!app_.FileDialogs().ShowFileDialog(kKindPcgOpen, path, "open")) return;
  ReadPcgFile(path);
}

bool PcgManager::OpenPcgFile(const std::string& path) {
  if (!File().MayDrop(DocumentDrop::Replace)) return false;
  return ReadPcgFile(path);
}

// The one place where an edit's result reaches the window: a refusal is shown and gives false, an
// empty string refreshes the lists and gives true. LoadEditorBank and LoadEditorItems also hand it
// refusals of their own, which end in the same message.
bool PcgManager::Took(const std::string& refusal) {
  if (!refusal.empty()) {
    app_.Ui().ShowMessage(refusal);
    return false;
  }
  // RefreshLists is a callback that may not be set, and calling an empty std::function would
  // throw.
  if (RefreshLists) RefreshLists();
  return true;
}

bool PcgManager::ReadPcgFile(const std::string& path) {
  // With an error_code, file_size reports a missing file or a folder through ec, where the other
  // overload would throw.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    app_.Ui().ShowMessage(FileUnreadableMessage(path));
    return false;
  }
  // An empty file gets its own message here, before it could reach the chunk reader and be refused
  // in more general words.
  if (size == 0) {
    app_.Ui().ShowMessage(path + "\n" + kPcgEmptyFileMessage);
    return false;
  }
  Bytes text;
  if (!ReadFileReporting(path, text, kPcgFileCap, app_.Ui())) return false;
  // A file refused has said why, once; the open file stays as it was.
  if (!File().Replace(path, text)) return false;
  // The first bank the file holds is shown (a file of bank E alone opens on E).
  const std::vector<int> buttons = BankButtons();
  // A bank counts only when the file holds it and the model has it for that same kind. A button
  // can exist for the program bank alone; a combination bank at that index would then not be
  // shown, so it must not decide where the file opens.
  const auto first = std::find_if(buttons.begin(), buttons.end(), [this](int i) {
    const auto u = static_cast<std::size_t>(i);
    const ModelProfile& p = app_.Profile();
    return (Slot().Programs.Present[u] && PcgBankOfModel(p, true, i)) ||
           (Slot().Combis.Present[u] && PcgBankOfModel(p, false, i));
  });
  // Bank 0 is chosen when no button's bank is in the file, for instance when it holds drum kits
  // only. The lists are refreshed through this call, as Replace itself does not go through Took.
  BnComClick(first != buttons.end() ? *first : 0);
  // Banks no button reaches are named once, under the file's name; they
  // stay in the file.
  const std::string leftOut = PcgBanksLeftOutMessage(BanksWithoutButton(), app_.Profile().ModelName, Slot().Extreme, true);
  // Only a notice: the file is already open, and the return value stays true.
  if (!leftOut.empty()) app_.Ui().ShowMessage(path + "\n" + leftOut);
  return true;
}

std::vector<PcgChunk> PcgManager::BanksWithoutButton() const {
  // Program and combination banks the file holds that no bank button shows
  // (the GM banks are the instrument's own and never shown).
  std::vector<PcgChunk> out;
  // Walks the text of the open file again, so the answer follows the file as it stands and needs
  // no list kept in step with it.
  for (const PcgChunk& c : WalkPcgChunks(Slot().FileText)) {
    if (!c.IsBank || (c.Id != "PBK1" && c.Id != "MBK1" && c.Id != "CBK1")) continue;
    const int i = PcgBankIndexOf(c.Id, c.BankId);
    // A negative index is a bank id with no place among the indexes, and it is passed over in
    // silence. The comparison with "CBK1" picks the kind, since both "PBK1" and "MBK1" are program
    // banks.
    if (i >= 0 && !PcgBankOfModel(app_.Profile(), c.Id != "CBK1", i)) out.push_back(c);
  }
  return out;
}

void PcgManager::BnComClick(int index) {
  Took(File().ShowBank(index));
}

// Indexes below kPcgFirstExbIndex are the internal banks, limited by the model's count for the
// kind asked; those from it on are expansion banks, which programs and combinations share alike.
// With an ExbBankCount of 2, only kPcgFirstExbIndex and the index after it pass.
bool PcgBankOfModel(const ModelProfile& p, bool programs, int index) {
  if (index < 0 || index >= kPcgBankIndexes) return false;
  if (index < kPcgFirstExbIndex) return index < (programs ? p.ProgramBankCount : p.CombiBankCount);
  // The expansion banks depend on the model code as well as on the count, so a count set on
  // another model opens no buttons.
  return (p.ModelCode == kModelTritonStudio || p.ModelCode == kModelTritonRack) &&
         index - kPcgFirstExbIndex < p.ExbBankCount;
}

// One button serves both kinds, so an index is listed when either has a bank there. ListVisible
// and HoldsCombiBank then settle which of the two lists applies to it.
std::vector<int> PcgManager::BankButtons() const {
  std::vector<int> out;
  for (int i = 0; i < kPcgBankIndexes; ++i)
    if (PcgBankOfModel(app_.Profile(), true, i) || PcgBankOfModel(app_.Profile(), false, i)) out.push_back(i);
  return out;
}

std::string PcgManager::BankButtonCaption(int index) const {
  return PcgBankButtonCaption(index, app_.Profile().IsExtreme);
}

// The list numbers are shared by ListItems, CopyCaption, Copy, PasteCaption, PasteEnabled and
// Paste: 0 programs, 1 combinations, 2 drum kits, 3 patterns, 4 global data. A new list has to be
// added to each of them.
bool PcgManager::ListVisible(int list) const {
  const PcgSlot& s = Slot();
  const int i = s.SelectedBank;
  switch (list) {
    case 0: return s.Programs.Present[static_cast<std::size_t>(i)] && PcgBankOfModel(app_.Profile(), true, i);
    case 1: return s.Combis.Present[static_cast<std::size_t>(i)] && HoldsCombiBank();
    case 2:
    // Kits and patterns belong to the whole file and not to the selected bank, so an open file is
    // enough, even if their lists turn out empty.
    case 3: return s.FileOpen();
    case 4: return !s.GlobalChunk.empty();
    default: return false;
  }
}

std::vector<std::string> PcgManager::ListItems(int list) const {
  const PcgSlot& s = Slot();
  const auto i = static_cast<std::size_t>(s.SelectedBank);
  std::vector<std::string> out;
  switch (list) {
    case 0:
      // A bank the file lacks gives an empty list, so names left from another bank cannot appear
      // under it.
      if (s.Programs.Present[i])
        for (std::size_t n = 0; n < s.Programs.Names[i].size(); ++n)
          out.push_back(Digits3(static_cast<int>(n)) + " " + s.Programs.Names[i][n]);
      break;
    case 1:
      if (s.Combis.Present[i])
        for (std::size_t n = 0; n < s.Combis.Names[i].size(); ++n)
          out.push_back(Digits3(static_cast<int>(n)) + " " + s.Combis.Names[i][n]);
      break;
    case 2:
      // Rows run on across all kit chunks. LocatePcgDrumKit turns a row into chunk b and item n,
      // while the number shown comes from PcgDrumKitNumber; row and number part as soon as the
      // chunks do not follow on from 000.
      for (int r = 0; r < PcgDrumKitRows(s); ++r) {
        int b = 0, n = 0;
        LocatePcgDrumKit(s, r, b, n);
        out.push_back(Digits3(PcgDrumKitNumber(s, r)) + " " +
                      s.DrumKits.Names[static_cast<std::size_t>(b)][static_cast<std::size_t>(n)]);
      }
      break;
    case 3:
      // Patterns work as the kits do: the row finds the name, and the number printed beside it is
      // worked out separately.
      for (int r = 0; r < PcgPatternRows(s); ++r) {
        int b = 0, n = 0;
        LocatePcgPattern(s, r, b, n);
        out.push_back(Digits3(PcgPatternNumber(s, r)) + " " +
                      s.Patterns.Names[static_cast<std::size_t>(b)][static_cast<std::size_t>(n)]);
      }
      break;
    case 4:
      if (!s.GlobalChunk.empty()) {
        out.push_back("  Program Category");
        // Sixteen names of 16 bytes take 256 bytes, so the run from 329 ends just where the
        // combination names begin, at 585.
        for (int k = 0; k < 16; ++k) out.push_back(rec::Mid(s.GlobalChunk, 329 + 16 * k, 16));
        out.push_back("");
        out.push_back("  Combi Category");
        // The last name starts at 585 + 16 * 15 = 825 and, counting from 1, ends at byte 840. The
        // six further bytes some chunks carry come after that byte, so these positions hold for
        // every chunk size.
        for (int k = 0; k < 16; ++k) out.push_back(rec::Mid(s.GlobalChunk, 585 + 16 * k, 16));
      }
      break;
    default: break;
  }
  return out;
}

// Several rows are named by the first and last of the vector as given, so the caption reads
// properly only when the rows come in list order.
std::string PcgManager::CopyCaption(int list, const std::vector<int>& rows) const {
  if (list == 4) return "&Copy Global";
  if (rows.empty()) return "&Copy";
  const std::vector<std::string> items = ListItems(list);
  // A row outside the list gives an empty text and no out-of-range access, which matters when a
  // selection outlives the list it was made in.
  auto text = [&](int r) { return r >= 0 && r < static_cast<int>(items.size()) ? Trimmed(items[static_cast<std::size_t>(r)]) : std::string(); };
  if (rows.size() == 1) return "&Copy " + text(rows.front());
  return "&Copy " + text(rows.front()) + "..." + text(rows.back());
}

// The program list has two buffers behind it: with bank F selected the MOSS copy is named,
// otherwise the regular one. PasteEnabled and Paste make the same choice, so caption, state and
// action agree.
std::string PcgManager::PasteCaption(int list) const {
  const CopyBuffers& b = app_.State().Copies;
  switch (list) {
    case 0: return "&Paste" + (Slot().SelectedBank == kPcgMossBankIndex ? GetMossCopyName(b, true) : GetProgramCopyName(b, true));
    case 1: return "&Paste" + GetCombiCopyName(b, true);
    case 2: return "&Paste" + GetDrumKitCopyName(b, true);
    case 3: return "&Paste" + (b.PatternFilled() ? " " + Trimmed(b.PatternName()) : std::string());
    default: return "&Paste Global";
  }
}

bool PcgManager::PasteEnabled(int list) const {
  const CopyBuffers& b = app_.State().Copies;
  switch (list) {
    case 0: return Slot().SelectedBank == kPcgMossBankIndex ? b.Moss().Filled() : b.Programs().Filled();
    case 1: return b.Combis().Filled();
    case 2: return b.DrumKits().Filled();
    case 3: return b.PatternFilled();
    // Global data are not pasted through the copy buffers; Copy and Paste pass over list 4 as
    // well.
    default: return false;
  }
}

void PcgManager::Copy(int list, const std::vector<int>& rows, int currentRow) {
  // The rows go to the buffer in one copy, which takes them all or says once
  // why not.
  std::vector<Bytes> records;
  // A row that gives no record is dropped here, so the buffer gets only real records and those
  // after it move up.
  const auto take = [&records](Bytes record) {
    if (!record.empty()) records.push_back(std::move(record));
  };
  switch (list) {
    case 0:
      for (int r : rows) take(GetPcgProgram(Slot(), r));
      if (!records.empty()) CopyProgramsToBuffer(app_, records);
      break;
    case 1:
      // The combination is not copied bare: BuildCombiWithProgramsFromPcg is given the file's
      // slot, so the record can carry the programs it uses. Paste takes just the combination out
      // again.
      for (int r : rows)
        if (const Bytes combi = GetPcgCombi(Slot(), r); !combi.empty())
          take(BuildCombiWithProgramsFromPcg(app_.State(), Slot(), combi));
      if (!records.empty()) CopyCombisToBuffer(app_, records);
      break;
    case 2:
      for (int r : rows) take(GetPcgDrumKit(Slot(), r));
      if (!records.empty()) CopyDrumKitsToBuffer(app_, records);
      break;
    case 3: {
      // The pattern buffer holds a single pattern, so the current row is used and the selected
      // rows are not.
      const Bytes pattern = GetPcgPattern(Slot(), currentRow);
      if (!pattern.empty()) CopyPatternToBuffer(app_, pattern);
      break;
    }
    default: break;
  }
}

// `row` is where the first copied record goes, and the others follow from there. Programs and
// combinations are first fitted to the file's record form, and only then does one Put call change
// the file.
void PcgManager::Paste(int list, int row) {
  const CopyBuffers& b = app_.State().Copies;
  if (row < 0) return;
  switch (list) {
    case 0: {
      const PcgSlot& s = Slot();
      const bool moss = s.SelectedBank == kPcgMossBankIndex;
      const SlottedCopyBuffer& buffer = moss ? b.Moss() : b.Programs();
      if (!buffer.Filled()) return;
      // A record's length says what it is (byte 205 does not: an initial
      // MOSS program has it clear). Each goes in through the program's one
      // conversion: the Triton LE's own programs widened; a MOSS program goes
      // into no 540-byte bank, nor a regular one into bank F.
      const int size = s.Programs.ItemSize[static_cast<std::size_t>(s.SelectedBank)];
      std::map<int, Bytes> programs;
      // A program that cannot be converted is left out, but the rest keep their distance: pasting
      // three at row 5 with the second unfit writes rows 5 and 7 and leaves row 6 alone.
      for (int k = 0; k < buffer.Count(); ++k)
        if (Bytes fitted; ConvertProgramRecord(buffer.Slot(k), size, fitted).empty()) programs.emplace(row + k, fitted);
      // Nothing fitted, so the message explains why by the size of the first copied record.
      // Regular programs offered to bank F get words of their own, other mismatches the two sizes.
      if (programs.empty()) {
        const int copied = static_cast<int>(buffer.Slot(0).size());
        app_.Ui().ShowMessage(moss && copied == form::kProgram
                                  ? PcgRegularProgramsForBankFMessage({})
                                  : PcgProgramPasteRefusal(BankButtonCaption(s.SelectedBank), size, copied));
        return;
      }
      // The number of places is read before the file is changed, so the report below speaks of the
      // bank the paste was made into.
      const int places = s.Programs.Count[static_cast<std::size_t>(s.SelectedBank)];
      // The map may reach past the bank's last slot. The report on what had no place follows only
      // when the paste was taken; a refusal has already been shown by Took.
      if (Took(File().PutPrograms(programs))) SayPastedPastTheBank(programs, places, moss ? "MOSS program" : "program");
      return;
    }
    case 1: {
      if (!b.Combis().Filled()) return;
      // A combination copied with its programs goes in as its record alone,
      // in the file's form (the Triton LE's own widened); one that has no
      // such form is said and nothing is pasted.
      std::map<int, Bytes> combis;
      const int count = b.Combis().Count();
      for (int k = 0; k < count; ++k) {
        // An empty buffer slot is skipped without closing the gap, since the key below is still
        // row + k.
        if (b.Combis().Slot(k).empty()) continue;
        Bytes fitted;
        // Stricter than for programs: the first combination that does not convert ends the paste.
        // PutCombis comes after the loop, so at this point nothing has been written.
        if (const std::string why = ConvertBareCombi(b.Combis().Slot(k), form::kCombi, fitted); !why.empty()) {
          app_.Ui().ShowMessage("Nothing was pasted!\nThe copied combination" +
                                (count > 1 ? " " + std::to_string(k + 1) + " of " + std::to_string(count) : "") +
                                ": " + why + ".");
          return;
        }
        combis.emplace(row + k, std::move(fitted));
      }
      const int places = Slot().Combis.Count[static_cast<std::size_t>(Slot().SelectedBank)];
      if (Took(File().PutCombis(combis))) SayPastedPastTheBank(combis, places, "combination");
      return;
    }
    case 2:
      // Only the first copied kit is pasted, however many the buffer holds.
      if (b.DrumKits().Filled()) Took(File().PutDrumKit(row, b.DrumKits().Slot(0)));
      return;
    case 3:
      if (b.PatternFilled()) Took(File().PutPattern(row, b.Pattern()));
      return;
    default: return;
  }
}

// Splits the pasted slots at `places`. Four programs pasted at row 126 of a 128-slot bank give two
// taken (126 and 127) and two left over, and the message names both parts.
void PcgManager::SayPastedPastTheBank(const std::map<int, Bytes>& pasted, int places, const std::string& what) {
  std::vector<int> taken;
  int left = 0;
  for (const auto& entry : pasted) {
    if (entry.first < places) taken.push_back(entry.first);
    else ++left;
  }
  // A paste that fitted whole needs no message; the refreshed list shows it.
  if (left == 0) return;
  const int offered = static_cast<int>(pasted.size());
  if (taken.empty()) {
    app_.Ui().ShowMessage("Nothing was pasted: the " + (offered == 1 ? "copied " + what + " had no place and was left out."
                                                                     : std::to_string(offered) + " copied " + what +
                                                                           "s had no place and were left out."));
    return;
  }
  // The plural "s" after the kind is right in each case here: at least one record was taken and
  // one left out, so two or more were offered.
  app_.Ui().ShowMessage(std::to_string(taken.size()) + " of the " + std::to_string(offered) + " copied " + what + "s " +
                        (taken.size() == 1 ? "was" : "were") + " pasted into " +
                        NumberRuns(taken, PcgSlotNames(BankButtonCaption(Slot().SelectedBank))) + "; the other " +
                        std::to_string(left) + (left == 1 ? " had no place and was left out." : " had no place and were left out."));
}

// A row with no program behind it does nothing, and no message is shown.
void PcgManager::AuditionProgram(int row) {
  const Bytes program = GetPcgProgram(Slot(), row);
  if (program.empty()) return;
  AuditionCurrentProgram(app_, program, false);
}

void PcgManager::LoadEditorBank(bool programs, int editorBank) {
  // A bank the editor does not hold whole loads nothing: no initial record
  // stands in for one it lacks. Each refusal names the editor's bank it was
  // offered.
  std::string why;
  const TritonImage& editor = app_.Image();
  const std::string source =
      std::string(programs ? "Program " : "Combination ") + ImageBankName(editor.Profile(), programs, editorBank) + " of the editor";
  // `why` is filled by the part reader when it returns no data, and becomes the reason in the
  // refusal below.
  const Bytes data = programs ? ProgramBankPartData(editor, editorBank, &why) : CombiBankPartData(editor, editorBank, &why);
  if (data.empty()) {
    Took(source + " was not loaded: " + why + ".\nNothing was replaced.");
    return;
  }
  // Slots that find no place are named as the editor's own, as they have no slot in the PCG bank.
  // Capturing `editor` by reference is enough because the function is used only while LoadBankInto
  // runs.
  LoadBankInto(programs, data, source, false,
               [&editor, programs, editorBank](int n) { return ImageSlotName(editor.Profile(), programs, editorBank, n); });
}

// Loads a bank into the selected one and tells the user where source and bank did not match. True
// means the file was changed, even if a message about leftovers was shown; false means the refusal
// has been shown and nothing was taken.
bool PcgManager::LoadBankInto(bool programs, std::string_view data, const std::string& source, bool fromFile,
                              const std::function<std::string(int)>& offeredName) {
  PcgPlacement placed;
  if (!Took(programs ? File().LoadProgramBank(data, source, &placed) : File().LoadCombiBank(data, source, &placed)))
    return false;
  // When no slot was kept and none left out, the source covered the bank exactly and there is
  // nothing to report.
  if (placed.Kept.empty() && placed.NoPlace.empty()) return true;
  const std::string caption = BankButtonCaption(Slot().SelectedBank);
  const bool moss = programs && Slot().SelectedBank == kPcgMossBankIndex;
  const std::string what = !programs ? "combination" : moss ? "MOSS program" : "program";
  std::string text = source + "\n" + (fromFile ? "This file" : "This bank") + " holds " + ItemCount(placed.Held, what) +
                     "; " + (programs ? "Program" : "Combination") + " Bank " + caption + " of this PCG File holds " +
                     std::to_string(placed.Places) + ".\n";
  // Adds one part of the sentence, or nothing for an empty list. The text so far ends in a line
  // break before the first part, so testing its last character tells whether a "; " is needed.
  const auto clause = [&text](const std::vector<int>& numbers, const std::function<std::string(int)>& name,
                              const char* one, const char* several) {
    if (numbers.empty()) return;
    if (text.back() != '\n') text += "; ";
    text += NumberRuns(numbers, name) + (numbers.size() == 1 ? one : several);
  };
  clause(placed.Taken, PcgSlotNames(caption), " was replaced", " were replaced");
  clause(placed.Kept, PcgSlotNames(caption), " kept what it held", " kept what they held");
  // The records without a place are named by the source's slots, unlike the two parts above, which
  // use the slots of the PCG bank.
  clause(placed.NoPlace, offeredName, " had no place and was left out", " had no place and were left out");
  app_.Ui().ShowMessage(text + ".");
  return true;
}

// The counterpart of LoadBankInto for kits and patterns. These are numbered through the whole
// file, so the selected bank plays no part.
bool PcgManager::LoadItemsInto(bool kits, std::string_view data, const std::string& source, bool fromFile) {
  PcgPlacement placed;
  if (!Took(kits ? File().LoadDrumKits(data, source, &placed) : File().LoadPatterns(data, source, &placed))) return false;
  const std::string sentence = ItemPlacementSentence(kits ? NumberedItem::DrumKit : NumberedItem::Pattern, placed.Taken,
                                                     placed.Kept, placed.NoPlace);
  // An empty sentence means the placement left nothing worth telling, and the load ends without a
  // message.
  if (sentence.empty()) return true;
  const std::string what = kits ? "drum kit" : "pattern";
  app_.Ui().ShowMessage(source + "\n" + (fromFile ? "This file" : "The editor") + " holds " + ItemCount(placed.Held, what) +
                        "; this PCG File holds " + std::to_string(placed.Places) + ".\n" + sentence);
  return true;
}

void PcgManager::LoadEditorProgramBank(int editorBank) { LoadEditorBank(true, editorBank); }

void PcgManager::LoadEditorCombiBank(int editorBank) { LoadEditorBank(false, editorBank); }

void PcgManager::LoadEditorItems(bool kits) {
  // The kits (user patterns) the editor holds, from 000 in a row: one the
  // editor does not hold is not made up, and a gap loads nothing.
  const ModelProfile& p = app_.Profile();
  const TritonImage& editor = app_.Image();
  const int places = kits ? p.UserDrumKitCount() : p.UserPatternCount();
  const int size = kits ? form::kDrumKit : form::kPattern;
  std::map<int, Bytes> held;
  // The user patterns begin at the profile's FirstUserPattern in the editor, but `held` counts
  // them from 0, as a pattern file does. An item of another size is left out here and so shows up
  // below as a gap.
  for (int n = 0; n < places; ++n)
    if (const Bytes& item = kits ? editor.DrumKit(n) : editor.Pattern(p.FirstUserPattern + n);
        item.size() == static_cast<std::size_t>(size))
      held.emplace(n, item);
  const std::string source = kits ? "The editor's drum kits" : "The editor's patterns";
  const HeldRun run = HeldRunFromZero(held, places, size);
  // Either the editor holds nothing usable, and Lacking is empty, or there is a gap below the last
  // item, and the missing numbers are named. NoPlace cannot be filled, because the loop above
  // stops at `places`.
  if (run.Count == 0) {
    Took(source + "\nThe editor " +
         (run.Lacking.empty() ? std::string("holds none") : "does not hold " + std::string(kits ? "drum kits " : "patterns ") +
                                                        NumberRuns(run.Lacking)) +
         ".\nNothing was loaded.");
    return;
  }
  LoadItemsInto(kits, run.Data, source, false);
}

void PcgManager::LoadEditorDrumKits() { LoadEditorItems(true); }

void PcgManager::LoadEditorPatterns() { LoadEditorItems(false); }

void PcgManager::InsertCurrentGlobal() {
  // The open file is checked before its global chunk, and || stops at the first refusal, so the
  // user sees one message and not two.
  if (CheckPcgPart(Slot(), kPcgPartFile, app_.Ui()) || CheckPcgPart(Slot(), kPcgPartGlobal, app_.Ui())) return;
  InsertGlobal(app_.Image().GlobalData(), "The editor holds");
}

bool PcgManager::InsertGlobal(std::string_view global, const std::string& source) {
  GlobalTaken taken;
  if (!Took(File().InsertGlobal(global, &taken))) return false;
  // Data of another size are still taken; the message only says how the two sizes differ.
  if (taken.OtherSize()) app_.Ui().ShowMessage(GlobalSizeMessage(source, "the global data of this PCG File hold", taken));
  return true;
}

// Returns true once the part is in the file. On false the reason has already been shown, and
// LoadPcgPartFromFile opens the chooser again.
bool PcgManager::ReadPcgPartFile(int kind, const std::string& path) {
  const ModelProfile& p = app_.Profile();
  // What is not taken says why before the chooser comes back, in the words
  // of the editor's part loads: a folder or a file that cannot be read, one
  // of no bytes, one that is not the part the command names.
  Bytes file;
  if (!ReadFileReporting(path, file, kPartFileCap, app_.Ui())) return false;
  if (file.empty()) {
    app_.Ui().ShowMessage(FileEmptyMessage(path));
    return false;
  }
  // The command names the part; the file must be of that part's form. What a
  // bank's records hold is the file's gate's to judge: it names the slot as
  // the list does ("Program Bank C, C005").
  Bytes data;
  std::string fault;
  int recordSize = 0;
  const bool bank = kind == kKindProgramBankLoad || kind == kKindMossBankLoad || kind == kKindCombiBankLoad;
  // Banks are checked for form alone, by ReadPartRecords, which leaves `fault` empty; the other
  // parts go through ParsePartFile, which may fill it. Both set `data`, and recordSize tells below
  // whether a bank needs widening.
  if (bank ? !ReadPartRecords(kind, file, data, recordSize) : !ParsePartFile(p, kind, file, data, &fault, &recordSize)) {
    app_.Ui().ShowMessage(PartFileRefusedMessage(p, path, kind, file, fault));
    return false;
  }
  // A bank of the Triton LE's compact records is widened; the bank takes
  // records of its own size only (bank F of the Triton Extreme MOSS
  // programs), else it says so and the chooser comes back. A file's records
  // are named by the slots of the bank they were offered to ("A064").
  const auto offered = PcgSlotNames(BankButtonCaption(Slot().SelectedBank));
  switch (kind) {
    case kKindProgramBankLoad:
    case kKindMossBankLoad:
      // Has to happen before the load, since the bank takes records of its own size only. The size
      // read from the file decides this, not the model being edited.
      if (recordSize == form::kLeProgram) data = ConvertProgramBankToFull(data, app_.Ui());
      return LoadBankInto(true, data, path, true, offered);
    case kKindCombiBankLoad:
      if (recordSize == form::kLeCombi) data = ConvertCombiBankToFull(data, app_.Ui());
      return LoadBankInto(false, data, path, true, offered);
    case kKindDrumKitsLoad:
    case kKindPatternsLoad:
      // By number, as many as the file holds and the PCG file has places
      // for; a file of another count (another model's) says what had none.
      return LoadItemsInto(kind == kKindDrumKitsLoad, data, path, true);
    case kKindGlobalLoad:
      // Into the file's global data at their own size: a shorter file leaves
      // the bytes past its end as they were, a longer one is cut; either says so.
      return InsertGlobal(data, path + "\nThis file holds");
    default: return false;
  }
  return true;
}

// Checks what can be known before a file is picked, then asks until a file is taken or the user
// cancels.
void PcgManager::LoadPcgPartFromFile(int kind) {
  if (CheckPcgPart(Slot(), kPcgPartFile, app_.Ui())) return;
  // Bank F's chooser offers MOSS bank files.
  if (kind == kKindProgramBankLoad && Slot().SelectedBank == kPcgMossBankIndex) kind = kKindMossBankLoad;
  // Global data go into the file's global chunk: a file without one is
  // said before the chooser opens.
  if (kind == kKindGlobalLoad && CheckPcgPart(Slot(), kPcgPartGlobal, app_.Ui())) return;
  std::string path;
  // `path` lives outside the loop, so after a refusal the chooser is handed the file that was just
  // tried.
  for (;;) {
    if (!app_.FileDialogs().ShowFileDialog(kind, path, "open")) return;
    if (ReadPcgPartFile(kind, path)) return;
  }
}

// `code` is both the part to check and the kind the save chooser is opened with. The steps run in
// a fixed order: check, collect the data, choose a path, wrap for SysEx if asked, write, and only
// then tell what was left out.
bool PcgManager::SavePcgPart(int code) {
  const PcgSlot& s = Slot();
  const ModelProfile& p = app_.Profile();
  if (CheckPcgPart(s, kPcgPartFile, app_.Ui()) || CheckPcgPart(s, code, app_.Ui())) return false;
  if (code == kPcgPartFile) return File().SaveAs();
  const auto i = static_cast<std::size_t>(s.SelectedBank);
  Bytes data;
  int r = 0;
  // What had no place in the saved file, said once it is written.
  std::string leftOut;
  switch (code) {
    case kPcgPartProgramBank:
    case kPcgPartCombiBank: {
      // A bank file holds the bank whole: a bank of the file holding fewer
      // records is not saved, and the refusal names the slots it lacks.
      const bool programs = code == kPcgPartProgramBank;
      r = programs ? s.Programs.ItemSize[i] : s.Combis.ItemSize[i];
      data = programs ? PcgProgramBankData(s, s.SelectedBank) : PcgCombiBankData(s, s.SelectedBank);
      // r <= 0 is tested first, so the modulo cannot divide by zero.
      if (r <= 0 || data.empty() || data.size() % static_cast<std::size_t>(r) != 0) {
        app_.Ui().ShowMessage(programs ? kPcgBankNotWholeMessage : kPcgCombiBankNotWholeMessage);
        return false;
      }
      const int held = static_cast<int>(data.size() / static_cast<std::size_t>(r));
      if (const std::string refusal = PcgShortBankSaveRefusal(programs, r, BankButtonCaption(s.SelectedBank), held);
          !refusal.empty()) {
        app_.Ui().ShowMessage(refusal);
        return false;
      }
      break;
    }
    case kPcgPartGlobal: data = s.GlobalChunk; break;  // as the file holds them (form::kGlobalSizes)
    case kPcgPartPatterns:
    case kPcgPartDrumKits: {
      // The kits (patterns) the file holds, by number from 000, as many as
      // the model has places for; those past them are named once saved.
      const bool kits = code == kPcgPartDrumKits;
      const std::map<int, Bytes> held = kits ? PcgDrumKitsByNumber(s) : PcgPatternsByNumber(s);
      const HeldRun run =
          HeldRunFromZero(held, kits ? p.UserDrumKitCount() : p.UserPatternCount(), kits ? form::kDrumKit : form::kPattern);
      // A gap or an absence of items is refused before the chooser opens, so no one picks a name
      // for a file that cannot be written.
      if (const std::string refusal = PcgItemsSaveRefusal(held, run, kits, p); !refusal.empty()) {
        app_.Ui().ShowMessage(refusal);
        return false;
      }
      data = run.Data;
      // Worked out here, while the run is at hand, but shown only after the write; a cancelled or
      // failed save must not claim that kits were saved.
      leftOut = PcgItemsLeftOutMessage(held, run, kits, p);
      break;
    }
    default: return false;
  }
  if (data.empty()) return false;
  // Bank F is saved as a MOSS bank file, under that kind's name.
  const bool moss = code == kPcgPartProgramBank && r == form::kMossProgram;
  std::string path;
  if (!app_.FileDialogs().ShowFileDialog(moss ? kKindMossBankSave : code, path, "save")) return false;
  // The path chosen decides the format. MOSS banks, patterns and drum kits have no SysEx form here
  // and are refused, which ends the save without a file.
  if (IsSysExPath(path)) {
    if (moss) {
      app_.Ui().ShowMessage(kPcgMossSyxMessage);
      return false;
    }
    if (code == kPcgPartPatterns || code == kPcgPartDrumKits) {
      app_.Ui().ShowMessage(kPcgSyxMessage);
      return false;
    }
    // `code` matches at most one of these two lines, so the bank is wrapped once.
    if (code == kPcgPartProgramBank) data = PcgBankSysExFile(p.SysExHeader, 0x4C, data);
    if (code == kPcgPartCombiBank) data = PcgBankSysExFile(p.SysExHeader, 0x4D, data);
  }
  // The file's gate took only kits and patterns of their form: what is
  // saved loads again.
  if (!SaveFileReporting(path, data, app_.Ui())) return false;
  if (!leftOut.empty()) app_.Ui().ShowMessage(leftOut);
  return true;
}

// For the bank kinds `source` is a bank index in the PCG file and `target` the editor's bank. The
// other kinds use neither and send what the whole file holds.
void PcgManager::SEND_Component(int kind, int source, int target) {
  const PcgSlot& s = Slot();
  const ModelProfile& p = app_.Profile();
  if (CheckPcgPart(s, kPcgPartFile, app_.Ui()) || CheckPcgPart(s, kind, app_.Ui())) return;
  switch (kind) {
    case kPcgPartProgramBank: {
      // The index comes from the caller and is used on the bank arrays below, so it is checked
      // first.
      if (source < 0 || source >= kPcgBankIndexes) return;
      const std::string from =
          "Program Bank " + PcgBankButtonCaption(source, p.IsExtreme) + " of " + File().DocumentName();
      const int r = s.Programs.ItemSize[static_cast<std::size_t>(source)];
      // MOSS programs can go only to a model that has bank F. Testing it here lets the message say
      // so, instead of leaving it to the send.
      if (r == form::kMossProgram && !IsMossBank(p, kMossBank)) {
        app_.Ui().ShowMessage(from + "\nThis bank holds MOSS programs; the " + p.ModelName +
                              " has no bank F to take them.\nNothing was sent.");
        return;
      }
      // Only the slots the file's bank holds are replaced, and a bank of
      // fewer than 128 says so. The send fits them to the editor's form (the
      // Triton LE's compact programs) through the one conversion, as the
      // Bank Manager's does, before its bank judges them.
      const std::map<int, Bytes> slots = FileBankSlots(PcgProgramBankData(s, source), r, true);
      if (slots.empty()) {
        app_.Ui().ShowMessage(kPcgBankNotWholeMessage);
        return;
      }
      SendProgramSlotsToEditor(app_, target, slots, true, from);
      break;
    }
    case kPcgPartCombiBank: {
      if (source < 0 || source >= kPcgBankIndexes) return;
      const int r = s.Combis.ItemSize[static_cast<std::size_t>(source)];
      const std::string from =
          "Combination Bank " + PcgBankButtonCaption(source, p.IsExtreme) + " of " + File().DocumentName();
      // A bank of fewer records gives only the slots it has, so the editor's remaining slots are
      // not part of the send.
      const std::map<int, Bytes> slots = FileBankSlots(PcgCombiBankData(s, source), r, false);
      if (slots.empty()) {
        app_.Ui().ShowMessage(kPcgCombiBankNotWholeMessage);
        return;
      }
      SendCombiSlotsToEditor(app_, target, slots, true, from);
      break;
    }
    case kPcgPartGlobal: SendGlobalToEditor(app_, s.GlobalChunk, true, File().DocumentName() + "\nThis file holds"); break;
    case kPcgPartPatterns: SendPatternsToEditor(app_, PcgPatternsByNumber(s), true, "The patterns of " + File().DocumentName()); break;
    case kPcgPartDrumKits: SendDrumKitsToEditor(app_, PcgDrumKitsByNumber(s), true, "The drum kits of " + File().DocumentName()); break;
    default: break;
  }
}

Bytes PcgManager::EnCodeKorgBankData(std::string_view data) const { return EncodeBankData(data); }

// Builds the texts of the contents display, one line per bank with its record count. The four
// kinds are gathered in one pass, each into its own text, except that patterns and global data
// share one.
PcgManager::Contents PcgManager::PcgContents() const {
  const PcgSlot& s = Slot();
  Contents c;
  const bool x = app_.Profile().IsExtreme;
  for (int i = 0; i < kPcgBankIndexes; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (s.Programs.Present[u]) {
      // The MOSS bank is given by name; the other banks get a letter worked out from the bank id
      // stored in the file.
      if (i == kPcgMossBankIndex) c.Programs += "Program MOSS Bank (" + std::to_string(s.Programs.Count[u]) + ")\n";
      else
        c.Programs += "Program Bank " + PcgBankLetter(PcgBankIdToIndex(s.Programs.BankIdValue[u]), x) + " (" +
                      std::to_string(s.Programs.Count[u]) + ")\n";
    }
    if (s.Combis.Present[u])
      c.Combis += "Combi Bank " + PcgBankLetter(PcgBankIdToIndex(s.Combis.BankIdValue[u]), x) + " (" +
                  std::to_string(s.Combis.Count[u]) + ")\n";
    if (s.DrumKits.Present[u])
      c.DrumKits += "Drum Kit Bank " + PcgBankLetter(PcgBankIdToIndex(s.DrumKits.BankIdValue[u]), x) + " (" +
                    std::to_string(s.DrumKits.Count[u]) + ")\n";
    if (s.Patterns.Present[u])
      c.PatternsAndGlobal += "Pattern Bank " + PcgBankLetter(PcgBankIdToIndex(s.Patterns.BankIdValue[u]), x) + " (" +
                             std::to_string(s.Patterns.Count[u]) + ")\n";
  }
  // The blank line separates the patterns from the global line, so a file without patterns starts
  // with "Global Data" directly.
  if (!c.PatternsAndGlobal.empty()) c.PatternsAndGlobal += "\n";
  if (s.GlobalChunkPresent) c.PatternsAndGlobal += "Global Data";
  return c;
}

// An entry's position is the editor's bank number, which ProgramMenuEntryFits receives as n, so no
// entry may be dropped or moved.
std::vector<std::string> ProgramMenuItems(const ModelProfile& p) {
  std::vector<std::string> out;
  for (int n = 0; n < p.ProgramBankCount; ++n) out.push_back("Program Bank &" + Letter('A', n));
  if (p.ModelCode == kModelTritonStudio || p.ModelCode == kModelTritonRack) {
    // The empty text keeps the place of a bank that cannot be chosen. With six lettered banks it
    // is entry 6, and the first expansion bank is entry 7.
    out.push_back("");  // the GM bank
    for (int j = 0; j < p.ExbBankCount; ++j)
      out.push_back(p.IsExtreme ? "Program Bank &" + Letter('H', j) : "Program Bank EXB-&" + Letter('A', j));
  }
  return out;
}

// Bank F and the regular banks do not mix: with bank F shown only the editor's own bank F fits,
// and only if it is present; with another bank shown each entry but bank F fits. A regular bank's
// presence is not tested here; LoadEditorBank refuses one the editor does not hold.
bool ProgramMenuEntryFits(const ModelProfile& p, const TritonImage& editor, bool shownBankF, int n) {
  const bool editorF = IsMossBank(p, n);
  return shownBankF ? editorF && editor.ProgramBankPresent(n) : !editorF;
}

bool PcgManager::ProgramEntryEnabled(int n) const {
  return ProgramMenuEntryFits(app_.Profile(), app_.Image(), Slot().SelectedBank == kPcgMossBankIndex, n);
}

// Asks whether the model has a combination bank at this index, not whether the file holds one;
// ListVisible combines the two.
bool PcgManager::HoldsCombiBank() const { return PcgBankOfModel(app_.Profile(), false, Slot().SelectedBank); }

std::string PcgManager::ProgramFrameCaption() const {
  return "Program Bank " + BankButtonCaption(Slot().SelectedBank);
}

// Where the selected index has no combination bank on this model, the caption goes without a
// letter, so it names no bank that does not exist.
std::string PcgManager::CombiFrameCaption() const {
  return HoldsCombiBank() ? "Combination Bank " + BankButtonCaption(Slot().SelectedBank) : "Combination Bank";
}

// Unlike the program menu there is no empty entry between the lettered and the expansion banks, so
// the same expansion bank can stand at a different position in the two menus.
std::vector<std::string> CombiMenuItems(const ModelProfile& p) {
  std::vector<std::string> out;
  for (int n = 0; n < p.CombiBankCount; ++n) out.push_back("Combi Bank &" + Letter('A', n));
  if (p.ModelCode == kModelTritonStudio || p.ModelCode == kModelTritonRack)
    for (int j = 0; j < p.ExbBankCount; ++j)
      out.push_back(p.IsExtreme ? "Combi Bank &" + Letter('H', j) : "Combi Bank EXB-&" + Letter('A', j));
  return out;
}

}  // namespace pel
