#include "banks/working_store.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/edited_places.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/store_writes.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "files/gm_banks.h"

namespace pel {

namespace fs = std::filesystem;

namespace {

fs::path TaggedPath(const fs::path& folder, const ModelProfile& p, const std::string& suffix) {
  return folder / (p.ModelTag + suffix);
}

void AddError(std::string* error, const std::string& line) {
  if (!error) return;
  if (!error->empty()) *error += "\n";
  *error += line;
}

}  // namespace

bool WriteStoreFile(const fs::path& path, std::string_view data, std::string* error) {
  std::string why;
  if (WriteWholeFile(path, data, &why)) return true;
  AddError(error, why.empty() ? "Cannot write " + path.string() : why);
  return false;
}

fs::path ProgramBankStorePath(const fs::path& folder, const ModelProfile& p, int n) {
  return TaggedPath(folder, p, "prg" + std::to_string(n) + ".dat");
}
fs::path EditedPlacesStorePath(const fs::path& folder, const ModelProfile& p) {
  return TaggedPath(folder, p, "edited.txt");
}

namespace {

constexpr std::string_view kEditedPlacesHeader =
    "Pelmoranth: the places changed in the editor since they last came from the instrument";

}  // namespace

std::string EditedPlacesText(const TritonImage& image) { return EditedPlacesText(image.Edited()); }

std::string EditedPlacesText(const TritonImage::EditedPlaces& places) {
  std::string text(kEditedPlacesHeader);
  text += "\n";
  for (const auto& [bank, slot] : places.Programs) text += "program " + std::to_string(bank) + " " + std::to_string(slot) + "\n";
  for (const auto& [bank, slot] : places.Combis)
    text += "combination " + std::to_string(bank) + " " + std::to_string(slot) + "\n";
  for (const int kit : places.Kits) text += "drum kit " + std::to_string(kit) + "\n";
  for (const int pattern : places.Patterns) text += "pattern " + std::to_string(pattern) + "\n";
  if (places.Global) text += "global data\n";
  return text;
}

bool ParseEditedPlaces(std::string_view text, TritonImage& image) {
  TritonImage::EditedPlaces places;
  if (!ParseEditedPlaces(text, places)) return false;
  image.TakeEdited(places);
  return true;
}

bool ParseEditedPlaces(std::string_view text, TritonImage::EditedPlaces& out) {
  TritonImage::EditedPlaces places;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  if (lines.empty() || lines.front() != kEditedPlacesHeader) return false;
  // A number as the list writes it: digits only, 0-999.
  const auto number = [](std::string_view digits, int& n) {
    if (digits.empty() || digits.size() > 3) return false;
    n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    return true;
  };
  const auto after = [](std::string_view line, std::string_view lead, std::string_view& rest) {
    if (line.substr(0, lead.size()) != lead) return false;
    rest = line.substr(lead.size());
    return true;
  };
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    std::string_view rest;
    int a = 0, b = 0;
    if (line.empty()) continue;
    if (line == "global data") {
      places.Global = true;
    } else if (after(line, "drum kit ", rest) && number(rest, a)) {
      places.Kits.insert(a);
    } else if (after(line, "pattern ", rest) && number(rest, a)) {
      places.Patterns.insert(a);
    } else if ((after(line, "program ", rest) || after(line, "combination ", rest)) &&
               rest.find(' ') != std::string_view::npos && number(rest.substr(0, rest.find(' ')), a) &&
               number(rest.substr(rest.find(' ') + 1), b)) {
      (line[0] == 'p' ? places.Programs : places.Combis).insert({a, b});
    } else {
      return false;
    }
  }
  out = std::move(places);
  return true;
}

// --- The edits not written ---------------------------------------------------

fs::path KeptEditsStorePath(const fs::path& folder, const ModelProfile& p) { return TaggedPath(folder, p, "edit.dat"); }

namespace {

constexpr std::string_view kKeptEditsHeader =
    "Pelmoranth: the edits in the edit buffers not written into their slots";
// Larger than any record an edit buffer builds (a MOSS program: 604 bytes).
constexpr std::size_t kKeptEditMost = 4096;

}  // namespace

namespace {

// An edit's buffer and slot as the file names them: "program 1 5",
// "combination - -".
std::string KeptEditHead(const KeptEdit& e) {
  const auto number = [](int n) { return n < 0 ? std::string("-") : std::to_string(n); };
  return std::string(e.Programs ? "program " : "combination ") + number(e.Bank) + " " + number(e.Number);
}

}  // namespace

std::string KeptEditsText(const std::vector<KeptEdit>& edits) {
  // The header names the edits that follow: a file cut short is told from
  // a whole one by them.
  std::string text(kKeptEditsHeader);
  text += ": ";
  for (std::size_t i = 0; i < edits.size(); ++i) text += (i == 0 ? "" : ", ") + KeptEditHead(edits[i]);
  if (edits.empty()) text += "none";
  text += "\n";
  for (const KeptEdit& e : edits) {
    text += KeptEditHead(e) + " " + std::to_string(e.Record.size()) + "\n";
    text += e.Record;
    text += "\n";
  }
  return text;
}

bool ParseKeptEdits(std::string_view text, std::vector<KeptEdit>& edits) {
  std::vector<KeptEdit> read;
  if (ReadKeptEdits(text, read) != KeptEditsFile::Whole) return false;
  edits = std::move(read);
  return true;
}

KeptEditsFile ReadKeptEdits(std::string_view text, std::vector<KeptEdit>& edits, std::vector<KeptEdit>* lost) {
  std::vector<KeptEdit> read;
  const auto line = [&text](std::size_t& at, std::string_view& out) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return false;
    out = text.substr(at, end - at);
    at = end + 1;
    return true;
  };
  // A number as the file writes it: digits only, up to `most`; "-" for none
  // where `none` allows it.
  const auto number = [](std::string_view digits, int most, bool none, int& n) {
    if (none && digits == "-") {
      n = -1;
      return true;
    }
    if (digits.empty() || digits.size() > 4) return false;
    n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    return n <= most;
  };
  // An edit's head: "program BANK NUMBER", then " SIZE" where `size` is
  // wanted.
  const auto head = [&number](std::string_view l, KeptEdit& e, int* size) {
    if (l.substr(0, 8) == "program ") {
      l.remove_prefix(8);
    } else if (l.substr(0, 12) == "combination ") {
      e.Programs = false;
      l.remove_prefix(12);
    } else {
      return false;
    }
    std::vector<std::string_view> words;
    for (std::size_t from = 0;;) {
      const std::size_t space = l.find(' ', from);
      words.push_back(l.substr(from, space == std::string_view::npos ? std::string_view::npos : space - from));
      if (space == std::string_view::npos) break;
      from = space + 1;
    }
    return words.size() == (size ? 3u : 2u) && number(words[0], 999, true, e.Bank) &&
           number(words[1], 999, true, e.Number) && (e.Bank < 0) == (e.Number < 0) &&
           (!size || (number(words[2], static_cast<int>(kKeptEditMost), false, *size) && *size > 0));
  };
  // One edit per buffer.
  const auto another = [](const std::vector<KeptEdit>& before, const KeptEdit& e) {
    return std::none_of(before.begin(), before.end(), [&e](const KeptEdit& b) { return b.Programs == e.Programs; });
  };
  const std::string named = std::string(kKeptEditsHeader) + ": ";
  std::size_t at = 0;
  std::string_view first;
  if (!line(at, first)) {
    // Cut within its header (an empty file too): which edits it held cannot
    // be told.
    if (named.compare(0, std::min(named.size(), text.size()), text.substr(0, named.size())) == 0)
      return KeptEditsFile::Cut;
    return KeptEditsFile::NotEdits;
  }
  if (first == kKeptEditsHeader) {
    // As earlier runs wrote it: no end to tell, whatever edits follow.
    while (at < text.size()) {
      std::string_view l;
      KeptEdit e;
      int size = 0;
      if (!line(at, l) || !head(l, e, &size) || text.size() - at < static_cast<std::size_t>(size) + 1 ||
          text[at + static_cast<std::size_t>(size)] != '\n' || !another(read, e))
        return KeptEditsFile::NotEdits;
      e.Record = Bytes(text.substr(at, static_cast<std::size_t>(size)));
      at += static_cast<std::size_t>(size) + 1;
      read.push_back(std::move(e));
    }
    edits = std::move(read);
    return KeptEditsFile::Whole;
  }
  if (first.substr(0, named.size()) != named) return KeptEditsFile::NotEdits;
  // The edits the header names, in their order.
  std::vector<KeptEdit> listed;
  std::string_view names = first.substr(named.size());
  if (names != "none") {
    for (std::size_t from = 0;;) {
      const std::size_t comma = names.find(", ", from);
      KeptEdit e;
      if (!head(names.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from), e,
                nullptr) ||
          !another(listed, e))
        return KeptEditsFile::NotEdits;
      listed.push_back(std::move(e));
      if (comma == std::string_view::npos) break;
      from = comma + 2;
    }
  }
  std::size_t k = 0;
  bool cut = false;
  for (; k < listed.size(); ++k) {
    std::string_view l;
    if (!line(at, l)) {
      cut = true;  // (what is left of its head, if any, is not read)
      break;
    }
    KeptEdit e;
    int size = 0;
    if (!head(l, e, &size) || e.Programs != listed[k].Programs || e.Bank != listed[k].Bank ||
        e.Number != listed[k].Number)
      return KeptEditsFile::NotEdits;
    const std::size_t left = text.size() - at;
    if (left <= static_cast<std::size_t>(size)) {
      cut = true;
      break;
    }
    if (text[at + static_cast<std::size_t>(size)] != '\n') return KeptEditsFile::NotEdits;
    e.Record = Bytes(text.substr(at, static_cast<std::size_t>(size)));
    at += static_cast<std::size_t>(size) + 1;
    read.push_back(std::move(e));
  }
  if (!cut && at != text.size()) return KeptEditsFile::NotEdits;
  if (cut && lost) lost->assign(listed.begin() + static_cast<std::ptrdiff_t>(k), listed.end());
  edits = std::move(read);
  return cut ? KeptEditsFile::Cut : KeptEditsFile::Whole;
}


fs::path CombiBankStorePath(const fs::path& folder, const ModelProfile& p, int n) {
  return TaggedPath(folder, p, "cmb" + std::to_string(n) + ".dat");
}
fs::path DrumKitStorePath(const fs::path& folder, const ModelProfile& p) { return TaggedPath(folder, p, "drk.dat"); }
fs::path PatternStorePath(const fs::path& folder, const ModelProfile& p) { return TaggedPath(folder, p, "arp.dat"); }
fs::path GlobalStorePath(const fs::path& folder, const ModelProfile& p) { return TaggedPath(folder, p, "glb.dat"); }

fs::path ExbProgramStorePath(const fs::path& folder, const ModelProfile& p, int i) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", i);
  return TaggedPath(folder, p, std::string("exp") + digits + ".dat");
}
fs::path ExbCombiStorePath(const fs::path& folder, const ModelProfile& p, int i) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", i);
  return TaggedPath(folder, p, std::string("exc") + digits + ".dat");
}

// --- Readers ----------------------------------------------------------------------

bool LoadGlobalFile(const fs::path& path, ModelProfile& p, TritonImage& image) {
  Bytes text, global;
  if (!ReadFileText(path, text) || !ParseGlobalFile(text, p, global) || !image.PutGlobal(global).empty()) return false;
  ApplyGlobalCategoryNames(p, image.GlobalData());
  return true;
}

namespace {

// What the image's gate answered a store file read whole: true when taken;
// a refusal goes to `why`.
bool Taken(const std::string& fault, std::string* why) {
  if (fault.empty()) return true;
  if (why) *why = fault;
  return false;
}

}  // namespace

bool LoadPatternBankFile(const fs::path& path, const ModelProfile& p, TritonImage& image, std::string* why) {
  Bytes text;
  std::vector<Bytes> patterns;
  return ReadFileText(path, text) && ParsePatternBankFile(text, p, patterns) &&
         Taken(image.PutPatterns(std::move(patterns)), why);
}

bool LoadDrumKitBankFile(const fs::path& path, const ModelProfile& p, TritonImage& image, std::string* why) {
  Bytes text;
  std::vector<Bytes> kits;
  return ReadFileText(path, text) && ParseDrumKitBankFile(text, p, kits) && Taken(image.PutDrumKits(std::move(kits)), why);
}

bool LoadRomDrumKits(const fs::path& path, const ModelProfile& p, TritonImage& image, std::string* why) {
  const auto refused = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  Bytes text;
  std::error_code ec;
  if (!fs::exists(path, ec)) return refused(kRomDrumKitFileMissing);
  if (!ReadFileText(path, text)) return refused("it cannot be read");
  if (text.size() != static_cast<std::size_t>(kRomDrumKitFileSize))
    return refused("it is " + std::to_string(text.size()) + " bytes long; it holds " + std::to_string(kRomDrumKitCount) +
                   " kits of " + std::to_string(form::kDrumKit) + " bytes");
  // The nine kits go in together or not at all.
  for (int g = 0; g < kRomDrumKitCount; ++g)
    if (std::string fault = TritonImage::DrumKitFault(rec::Mid(text, 1 + g * form::kDrumKit, form::kDrumKit));
        !fault.empty())
      return refused("its kit " + std::to_string(g + 1) + ": " + fault);
  for (int g = 0; g < kRomDrumKitCount; ++g)
    if (std::string fault = image.PutDrumKit(p.LastUserDrumKit + 1 + g, rec::Mid(text, 1 + g * form::kDrumKit, form::kDrumKit));
        !fault.empty())
      return refused(fault);
  return true;
}

bool LoadProgramBankFile(const fs::path& path, const ModelProfile& p, TritonImage& image, int bank, std::string* why) {
  Bytes text;
  std::vector<Bytes> records;
  return ReadFileText(path, text) && ParseProgramBankFile(text, p, bank, records) &&
         Taken(image.PutProgramBank(bank, std::move(records)), why);
}

bool LoadCombiBankFile(const fs::path& path, const ModelProfile& p, TritonImage& image, int bank, std::string* why) {
  Bytes text;
  std::vector<Bytes> records;
  return ReadFileText(path, text) && ParseCombiBankFile(text, p, bank, records) &&
         Taken(image.PutCombiBank(bank, std::move(records)), why);
}

void FillInitialProgramBank(const ModelProfile& p, TritonImage& image, int bank) {
  if (!TritonImage::ValidProgramCell(bank, 0)) return;
  const Bytes initial = IsMossBank(p, bank) ? MakeInitialMossProgram() : MakeInitialProgram(p.ModelCode);
  (void)image.PutProgramBank(bank, std::vector<Bytes>(TritonImage::kSlots, initial));
}

void FillInitialCombiBank(const ModelProfile& p, TritonImage& image, int bank) {
  if (!TritonImage::ValidCombiCell(bank, 0)) return;
  (void)image.PutCombiBank(bank, std::vector<Bytes>(TritonImage::kSlots, MakeInitialCombi(p.ModelCode)));
}

void KeepDamagedStoreFile(const fs::path& path, std::vector<std::string>* damaged, const std::string& why) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  fs::path bad = path;
  bad += ".bad";
  fs::rename(path, bad, ec);
  if (damaged)
    damaged->push_back(path.filename().string() +
                       (ec ? " (could not be renamed: " + ec.message() + ")"
                           : " (kept as " + bad.filename().string() + ")") +
                       (why.empty() ? "" : ": " + why));
}

std::string RecordRefusedText(const std::string& fault, int count, const std::string& records,
                              const std::string& replacement) {
  return fault + "; all " + std::to_string(count) + " " + records + " were replaced by " + replacement;
}

std::string DamagedStoreFilesText(const std::vector<std::string>& names) {
  std::string text = names.size() == 1
                         ? "This file of the working folder was damaged and was replaced by initial data:\n"
                         : "These files of the working folder were damaged and were replaced by initial data:\n";
  // Each names the file it was kept as.
  for (const std::string& n : names) text += "\n" + n;
  return text;
}

std::string GmFileMessage(const std::string& why, const fs::path& folder) {
  const bool missing = why == kGmFileMissing;
  return std::string("The GM program file \"") + kGmBankFileName + "\" (760,320 bytes) " +
         (missing ? "is missing" : "was not read: " + why) +
         ".\nWithout it the GM bank holds initial programs, and the GM variation banks (g1-g9) and the GM drum bank "
         "(gd) stay empty.\n\n" +
         (missing ? "Place it" : "Place a whole copy of it") + " in the working folder:\n" + folder.string();
}

std::string LeGmFileMissingMessage(const fs::path& folder) {
  static_assert(form::kLeProgramBank == 56832, "the length the message names");
  return std::string("The GM program file \"") + kLeGmBankFileName +
         "\" (56,832 bytes) is missing.\nWithout it the GM bank holds initial programs.\n\nPlace it in the working "
         "folder:\n" +
         folder.string();
}

namespace {

// An older store file holds fewer kits than the model's user kits (64 on the
// Studio): the kits past it start empty, as every kit does without a file.
void FillKitsNotHeld(const ModelProfile& p, TritonImage& image) {
  std::map<int, Bytes> empty;
  for (int k = 0; k < p.UserDrumKitCount(); ++k)
    if (image.DrumKit(k).size() != static_cast<std::size_t>(form::kDrumKit)) empty.emplace(k, MakeEmptyDrumKitData());
  if (!empty.empty()) (void)image.PutNumberedDrumKits(std::move(empty));
}

}  // namespace

StoreLoadResult LoadWorkingStore(const fs::path& folder, ModelProfile& p, TritonImage& image, Prompts& prompts) {
  StoreLoadResult r;
  // A file refused for a record of another form names it, and says what
  // became of the records it held beside it.
  std::string why;
  auto keep = [&r, &why](const fs::path& path, bool ok, int count = 0, const std::string& records = {},
                         const std::string& replacement = {}) {
    if (!ok) KeepDamagedStoreFile(path, &r.Damaged, why.empty() ? why : RecordRefusedText(why, count, records, replacement));
    why.clear();
  };
  image.GlobalSize = p.GlobalDataSize;

  r.Global = LoadGlobalFile(GlobalStorePath(folder, p), p, image);
  keep(GlobalStorePath(folder, p), r.Global);
  if (!r.Global) {
    (void)image.PutGlobal(GlobalDataAtModelSize(p, MakeInitialGlobal(p.ModelCode)));
    ApplyGlobalCategoryNames(p, image.GlobalData());
  }

  r.Patterns = LoadPatternBankFile(PatternStorePath(folder, p), p, image, &why);
  keep(PatternStorePath(folder, p), r.Patterns, p.UserPatternCount(), "user patterns", "initial patterns");
  if (!r.Patterns)
    (void)image.PutPatterns(std::vector<Bytes>(static_cast<std::size_t>(p.UserPatternCount()), MakeInitialPattern()));

  r.DrumKits = LoadDrumKitBankFile(DrumKitStorePath(folder, p), p, image, &why);
  keep(DrumKitStorePath(folder, p), r.DrumKits, p.UserDrumKitCount(), "user drum kits", "empty kits");
  if (!r.DrumKits)
    (void)image.PutDrumKits(std::vector<Bytes>(static_cast<std::size_t>(p.UserDrumKitCount()), MakeEmptyDrumKitData()));
  else
    FillKitsNotHeld(p, image);

  // The program ships no ROM kit file: without one the ROM kits are not
  // held, which the commands that need them say (RomDrumKitsFault).
  r.RomDrumKits = LoadRomDrumKits(folder / kRomDrumKitFileName, p, image, &r.RomDrumKitsFault);

  for (int n = 0; n < p.ProgramBankCount; ++n) {
    const bool ok = LoadProgramBankFile(ProgramBankStorePath(folder, p, n), p, image, n, &why);
    keep(ProgramBankStorePath(folder, p, n), ok, TritonImage::kSlots, "programs of the bank", "initial programs");
    if (!ok) FillInitialProgramBank(p, image, n);
    r.ProgramBanks.push_back(ok);
  }

  const int gm = GmBankImageIndex(p);
  if (p.IsLE()) {
    // The LE's GM bank is a bank file of its own; a missing one is said as
    // "tritongm.dat" is on the other models, a damaged one as any store file.
    const fs::path file = ProgramBankStorePath(folder, p, gm);
    std::error_code ec;
    const bool there = fs::exists(file, ec) || ec;
    r.GmBanks = LoadProgramBankFile(file, p, image, gm, &why);
    keep(file, r.GmBanks, TritonImage::kSlots, "programs of the bank", "initial programs");
    if (!there) prompts.ShowMessage(LeGmFileMissingMessage(folder));
  } else {
    r.GmBanks = LoadGmBanks(folder / kGmBankFileName, p, image, &why);
    if (!r.GmBanks) prompts.ShowMessage(GmFileMessage(why, folder));
    why.clear();
  }
  if (!r.GmBanks) FillInitialProgramBank(p, image, gm);

  for (int n = 0; n < p.CombiBankCount; ++n) {
    const bool ok = LoadCombiBankFile(CombiBankStorePath(folder, p, n), p, image, n, &why);
    keep(CombiBankStorePath(folder, p, n), ok, TritonImage::kSlots, "combinations of the bank",
         "initial combinations");
    if (!ok) FillInitialCombiBank(p, image, n);
    r.CombiBanks.push_back(ok);
  }
  return r;
}

bool LoadEditedPlaces(const fs::path& folder, const ModelProfile& p, TritonImage& image,
                      std::vector<std::string>* damaged) {
  // A list that is there but is no list of places is damaged like any store
  // file: kept as NAME.bad and named; nothing is then marked.
  const fs::path list = EditedPlacesStorePath(folder, p);
  Bytes text;
  switch (ReadFileUpTo(list, text, kTextFileCap)) {
    case CappedRead::Read:
      if (ParseEditedPlaces(text, image)) return true;
      break;
    case CappedRead::TooLarge:
      break;
    case CappedRead::Failed:
      return false;
  }
  KeepDamagedStoreFile(list, damaged, std::string(kEditedPlacesDamaged));
  return false;
}

std::string EarlierRunUnendedText(const TritonImage& image, const std::vector<std::string>& damaged,
                                  const KeptEditsBack& edits) {
  std::string text =
      "The last run of Pelmoranth with this working folder did not end: it was stopped before its exit (the "
      "program killed, or the computer gone down).\n\nThe working folder keeps what that run had written, up to "
      "its last seconds. ";
  ReceivedPlaces all;
  for (int bank = 0; bank < TritonImage::kProgramBanks; ++bank) all.ProgramBanks.insert(bank);
  for (int bank = 0; bank < TritonImage::kCombiBanks; ++bank) all.CombiBanks.insert(bank);
  all.Kits = all.Patterns = all.Global = true;
  const std::vector<std::string> edited = EditedAmong(image, all);
  if (edited.empty())
    text += "It marks no place as changed in the editor since it last came from the instrument";
  else
    text += "It marks " + std::string(edited.size() == 1 ? "this place" : "these places") +
            " as changed in the editor since " + (edited.size() == 1 ? "it" : "they") +
            " last came from the instrument: " + PlacesInWords(edited);
  // The edit buffers given back their edits are marked changed too: said in
  // the same sentence, so that no word of it says otherwise.
  if (!edits.PutBack.empty()) {
    text += edited.empty() ? " but " : "; and ";
    for (std::size_t i = 0; i < edits.PutBack.size(); ++i) {
      const KeptEditsBack::Edit& e = edits.PutBack[i];
      text += std::string(i == 0 ? "" : ", and ") + "the " + (e.Programs ? "program" : "combination") +
              " edit buffer, into which it puts back its edit not written" + (e.Slot.empty() ? "" : " into " + e.Slot) +
              " (" + e.Name + ")";
    }
    text += edits.PutBack.size() == 1 ? ", marked changed: the quit asks for it"
                                      : ", each marked changed: the quit asks for them";
  }
  text += ".";
  if (!edits.Then.empty()) text += " " + edits.Then;
  if (edits.PutBack.empty() && edits.Lost.empty() && edits.Damaged.empty())
    text += " It keeps no edit of the program or combination edit buffer not written into its slot.";
  for (const std::string& e : edits.Lost) text += " " + e;
  if (!edits.Damaged.empty()) text += " " + edits.Damaged;
  if (!damaged.empty()) text += "\n\n" + DamagedStoreFilesText(damaged);
  return text;
}

StoreLoadResult LoadWorkingStore(Application& app, const KeptEditsPutBack& putBackEdits) {
  StoreLoadResult r = LoadWorkingStore(app.WorkingFolder(), app.Profile(), app.Image(), app.Ui());
  // What the store holds is where the run's edits start from; what was
  // edited when it was written is edited still.
  app.Image().SettleAll();
  std::vector<std::string>& damaged = app.State().DamagedStoreFiles;
  damaged.insert(damaged.begin(), r.Damaged.begin(), r.Damaged.end());
  (void)LoadEditedPlaces(app.WorkingFolder(), app.Profile(), app.Image(), &damaged);
  const KeptEditsBack edits = putBackEdits ? putBackEdits() : KeptEditsBack{};
  app.State().RomDrumKitsFault = r.RomDrumKitsFault;
  if (app.State().EarlierRunUnended) {
    app.Ui().ShowMessage(EarlierRunUnendedText(app.Image(), damaged, edits));
  } else if (!damaged.empty() || !edits.NotRemoved.empty()) {
    std::string text = damaged.empty() ? std::string() : DamagedStoreFilesText(damaged);
    if (!edits.NotRemoved.empty()) text += (text.empty() ? "" : "\n\n") + edits.NotRemoved;
    app.Ui().ShowMessage(text);
  }
  return r;
}

// --- Writers ----------------------------------------------------------------------

namespace {

// The store keeps every user kit and pattern: a place the image holds none
// of is written as a start gives it (an empty kit, the initial pattern).
Bytes StoreItemsData(int count, int size, const std::function<const Bytes&(int)>& at, const Bytes& start) {
  Bytes out;
  out.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
  for (int n = 0; n < count; ++n) {
    const Bytes& item = at(n);
    out += item.size() == static_cast<std::size_t>(size) ? item : start;
  }
  return out;
}

Bytes StoreKitData(const ModelProfile& p, const TritonImage& image) {
  return StoreItemsData(
      p.UserDrumKitCount(), form::kDrumKit, [&](int k) -> const Bytes& { return image.DrumKit(k); },
      MakeEmptyDrumKitData());
}

Bytes StorePatternData(const ModelProfile& p, const TritonImage& image) {
  return StoreItemsData(
      p.UserPatternCount(), form::kPattern,
      [&](int n) -> const Bytes& { return image.Pattern(p.FirstUserPattern + n); }, MakeInitialPattern());
}

// The store file's records as they stand when the file has an accepted size,
// otherwise the image's; then the records `numbers` replaced by the image's.
Bytes PatchedStoreData(const fs::path& path, const std::vector<int>& acceptedSizes, std::string_view imageData,
                       int recordSize, const std::set<int>& numbers) {
  Bytes data;
  Bytes text;
  bool taken = false;
  if (ReadFileText(path, text))
    for (int size : acceptedSizes)
      if (static_cast<int>(text.size()) == size) taken = true;
  if (taken) {
    data = std::move(text);
    // A shorter, older file keeps its records and takes the rest from the image.
    if (data.size() < imageData.size()) data += imageData.substr(data.size());
  } else {
    data.assign(imageData);
  }
  for (int n : numbers) rec::Put(data, 1 + n * recordSize, rec::Mid(imageData, 1 + n * recordSize, recordSize));
  return data;
}

}  // namespace

bool SaveDrumKitsToStore(const fs::path& folder, const ModelProfile& p, const TritonImage& image,
                         const std::set<int>& kits, std::string* error) {
  if (kits.empty()) return true;
  if (*kits.begin() < 0 || *kits.rbegin() >= p.UserDrumKitCount()) return false;
  const Bytes all = StoreKitData(p, image);
  const Bytes data = PatchedStoreData(DrumKitStorePath(folder, p), DrumKitBankRawSizes(p), all, form::kDrumKit, kits);
  return WriteStoreFile(DrumKitStorePath(folder, p), data, error);
}

bool SavePatternsToStore(const fs::path& folder, const ModelProfile& p, const TritonImage& image,
                         const std::set<int>& patterns, std::string* error) {
  if (patterns.empty()) return true;
  if (*patterns.begin() < 0 || *patterns.rbegin() >= p.UserPatternCount()) return false;
  const Bytes all = StorePatternData(p, image);
  const Bytes data =
      PatchedStoreData(PatternStorePath(folder, p), {static_cast<int>(all.size())}, all, form::kPattern, patterns);
  return WriteStoreFile(PatternStorePath(folder, p), data, error);
}

bool SaveDrumKitToStore(const fs::path& folder, const ModelProfile& p, const TritonImage& image, int n,
                        std::string* error) {
  return SaveDrumKitsToStore(folder, p, image, std::set<int>{n}, error);
}

bool SavePatternToStore(const fs::path& folder, const ModelProfile& p, const TritonImage& image, int n,
                        std::string* error) {
  return SavePatternsToStore(folder, p, image, std::set<int>{n}, error);
}

bool SaveAllDrumKitsToStore(const fs::path& folder, const ModelProfile& p, const TritonImage& image,
                            std::string* error) {
  return WriteStoreFile(DrumKitStorePath(folder, p), StoreKitData(p, image), error);
}

bool SaveAllPatternsToStore(const fs::path& folder, const ModelProfile& p, const TritonImage& image,
                            std::string* error) {
  return WriteStoreFile(PatternStorePath(folder, p), StorePatternData(p, image), error);
}

bool SaveGlobalToStore(const fs::path& folder, const ModelProfile& p, const TritonImage& image, std::string* error) {
  return WriteStoreFile(GlobalStorePath(folder, p), GlobalDataAtModelSize(p, image.GlobalData()), error);
}

namespace {

template <typename Save>
bool SaveReporting(Application& app, Save save) {
  // While the store keeper runs, the files of a kit, a pattern or the global
  // data an act stored are its to write, with the rest of the store: off the
  // UI thread, the list of the marks first, once the act rests; a write that
  // fails is said by it, once.
  if (app.State().StoreBehind) return true;
  std::string error;
  const bool ok = save(app.WorkingFolder(), app.Profile(), app.Image(), &error);
  if (ok || error.empty()) return ok;
  StoreFailuresOfAct& act = app.State().StoreFailures;
  if (act.Open == 0) {
    app.Ui().ShowMessage(error);
  } else if (("\n" + act.Lines + "\n").find("\n" + error + "\n") == std::string::npos) {
    AddError(&act.Lines, error);
  }
  return ok;
}

}  // namespace

void SayStoreFailuresOnce(Application& app, const std::function<void()>& act) {
  StoreFailuresOfAct& failures = app.State().StoreFailures;
  ++failures.Open;
  act();
  if (--failures.Open > 0 || failures.Lines.empty()) return;
  app.Ui().ShowMessage(std::exchange(failures.Lines, {}));
}

bool SaveDrumKitToStore(Application& app, int n) {
  return SaveReporting(app, [n](const fs::path& f, const ModelProfile& p, const TritonImage& i, std::string* e) {
    return SaveDrumKitToStore(f, p, i, n, e);
  });
}

bool SavePatternToStore(Application& app, int n) {
  return SaveReporting(app, [n](const fs::path& f, const ModelProfile& p, const TritonImage& i, std::string* e) {
    return SavePatternToStore(f, p, i, n, e);
  });
}

bool WriteOwedStore(Application& app, const StoreOwed& owed) {
  // A number past the user kits (patterns) has no record in the file: it is
  // left out, as a single write of it writes nothing.
  const auto within = [](const std::set<int>& numbers, int count) {
    std::set<int> in;
    for (int n : numbers)
      if (n >= 0 && n < count) in.insert(n);
    return in;
  };
  const std::set<int> kits = within(owed.DrumKits, app.Profile().UserDrumKitCount());
  const std::set<int> patterns = within(owed.Patterns, app.Profile().UserPatternCount());
  bool ok = true;
  SayStoreFailuresOnce(app, [&] {
    if (!kits.empty())
      ok = SaveReporting(app, [&kits](const fs::path& f, const ModelProfile& p, const TritonImage& i, std::string* e) {
             return SaveDrumKitsToStore(f, p, i, kits, e);
           }) && ok;
    if (!patterns.empty())
      ok = SaveReporting(app,
                         [&patterns](const fs::path& f, const ModelProfile& p, const TritonImage& i, std::string* e) {
                           return SavePatternsToStore(f, p, i, patterns, e);
                         }) &&
           ok;
  });
  return ok;
}

bool SaveAllDrumKitsToStore(Application& app) {
  return SaveReporting(app, [](const fs::path& f, const ModelProfile& p, const TritonImage& i, std::string* e) {
    return SaveAllDrumKitsToStore(f, p, i, e);
  });
}

bool SaveAllPatternsToStore(Application& app) {
  return SaveReporting(app, [](const fs::path& f, const ModelProfile& p, const TritonImage& i, std::string* e) {
    return SaveAllPatternsToStore(f, p, i, e);
  });
}

bool SaveGlobalToStore(Application& app) {
  return SaveReporting(app, [](const fs::path& f, const ModelProfile& p, const TritonImage& i, std::string* e) {
    return SaveGlobalToStore(f, p, i, e);
  });
}

// One file of the store with what the image holds for it, and the part of
// the image it keeps, in words.
struct StoreFile {
  fs::path Path;
  Bytes Data;
  const char* Part;
  // Records cut from a kit or pattern file the readers take, joined as the
  // store writes them (null: the file's bytes count as they are).
  bool (*Records)(std::string_view, const ModelProfile&, std::vector<Bytes>&) = nullptr;
  // Why the image's bank cannot be written to the file ("" when it can): the
  // file is then left as it is.
  std::string Refused;
  // The image holds nothing of the file's part: the file is left as it is.
  bool NotHeld = false;
  // The record a start gives every place past a shorter file ("" when a
  // shorter file is not the store's).
  Bytes PastFile;
  // The size and checksum the writer keeps of the file, given with a part's
  // file by the copy that built it (from the checksums it keeps of the
  // part's records); none: those of Data.
  std::optional<StoreFileSum> Sum;
};

namespace {

// Whether any of places 0 .. count - 1 holds a record.
bool HoldsAny(int count, const std::function<const Bytes&(int)>& at) {
  for (int n = 0; n < count; ++n)
    if (!at(n).empty()) return true;
  return false;
}

// A bank's store file of what the image holds for it; refused (`why`) when
// the image holds it in part, left as it is when it holds none of it.
StoreFile HeldStoreFile(const fs::path& path, Bytes data, const std::string& why, const char* part, bool heldAny) {
  StoreFile f{path, std::move(data), part, nullptr, {}, !heldAny, {}, {}};
  if (!why.empty()) f.Refused = path.filename().string() + " was not written: " + why + ".";
  return f;
}

StoreFile BankStoreFile(const fs::path& path, const ModelProfile& p, const TritonImage& image, bool programs,
                        int bank, const char* part) {
  std::string why;
  Bytes data = programs ? ProgramBankData(p, image, bank, &why) : CombiBankData(p, image, bank, &why);
  const bool held = HoldsAny(TritonImage::kSlots, [&](int k) -> const Bytes& {
    return programs ? image.Program(bank, k) : image.Combi(bank, k);
  });
  return HeldStoreFile(path, std::move(data), why, part, held);
}

// A file of the store (but the list of the marks) as the records of the
// image it is built from (`Count` places, each with its record and the
// stamp the image gives it), and how it is built.
struct StorePart {
  int Count = 0;
  std::function<const Bytes&(int)> Record;
  std::function<std::uint64_t(int)> Stamp;
  std::function<StoreFile()> Build;
};

// The parts in the order their files go in place: program and combination
// banks, the EXB banks, the kits, the patterns, the global data. (The
// parts refer to the folder, the image and the profile: build them while
// they stand.)
std::vector<StorePart> StoreParts(const fs::path& folder, const ModelProfile& p, const TritonImage& image) {
  std::vector<StorePart> parts;
  using PathOf = fs::path (*)(const fs::path&, const ModelProfile&, int);
  const auto bank = [&](PathOf pathOf, int file, bool programs, int n, const char* part) {
    parts.push_back(
        {TritonImage::kSlots,
         [&image, programs, n](int k) -> const Bytes& { return programs ? image.Program(n, k) : image.Combi(n, k); },
         [&image, programs, n](int k) { return programs ? image.ProgramStamp(n, k) : image.CombiStamp(n, k); },
         [&image, &p, &folder, pathOf, file, programs, n, part] {
           return BankStoreFile(pathOf(folder, p, file), p, image, programs, n, part);
         }});
  };
  for (int n = 0; n < p.ProgramBankCount; ++n) bank(ProgramBankStorePath, n, true, n, "the program banks");
  for (int n = 0; n < p.CombiBankCount; ++n) bank(CombiBankStorePath, n, false, n, "the combination banks");
  for (int i = 0; i < p.ExbBankCount; ++i)
    if (const int n = ExbProgramImageBank(p, i); n >= 0) bank(ExbProgramStorePath, i, true, n, "the EXB program banks");
  for (int i = 0; i < p.ExbBankCount; ++i)
    if (const int n = ExbCombiImageBank(p, i); n >= 0) bank(ExbCombiStorePath, i, false, n, "the EXB combination banks");
  parts.push_back({p.UserDrumKitCount(), [&image](int k) -> const Bytes& { return image.DrumKit(k); },
                   [&image](int k) { return image.DrumKitStamp(k); },
                   [&image, &p, &folder] {
                     return StoreFile{DrumKitStorePath(folder, p), StoreKitData(p, image), "the drum kits",
                                      ParseDrumKitBankFile,       {},
                                      false,                      MakeEmptyDrumKitData(),
                                      {}};
                   }});
  const int first = p.FirstUserPattern;
  parts.push_back({p.UserPatternCount(), [&image, first](int n) -> const Bytes& { return image.Pattern(first + n); },
                   [&image, first](int n) { return image.PatternStamp(first + n); },
                   [&image, &p, &folder] {
                     return StoreFile{PatternStorePath(folder, p), StorePatternData(p, image), "the patterns",
                                      ParsePatternBankFile, {}, false, {}, {}};
                   }});
  parts.push_back({1, [&image](int) -> const Bytes& { return image.GlobalData(); },
                   [&image](int) { return image.GlobalStamp(); },
                   [&image, &p, &folder] {
                     return StoreFile{GlobalStorePath(folder, p), GlobalDataAtModelSize(p, image.GlobalData()),
                                      "the global data", nullptr, {}, false, {}, {}};
                   }});
  return parts;
}

StoreFile MarksStoreFile(const fs::path& folder, const ModelProfile& p, const TritonImage::EditedPlaces& marks) {
  return {EditedPlacesStorePath(folder, p), EditedPlacesText(marks), "the list of the places changed in the editor",
          nullptr, {}, false, {}, {}};
}

StoreFile EditsStoreFile(const fs::path& folder, const ModelProfile& p, const std::vector<KeptEdit>& edits) {
  return {KeptEditsStorePath(folder, p), KeptEditsText(edits), "the edits not written of the edit buffers", nullptr,
          {}, false, {}, {}};
}

void AddFailedPart(StoreWriteFailure* failure, const char* part) {
  if (!failure) return;
  std::vector<std::string>& parts = failure->Parts;
  if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
}

// The folder is this program's alone while it runs: a file that already
// holds the data is the one loaded or last written.
bool StoreHolds(const StoreFile& f, const ModelProfile& p) {
  Bytes now;
  if (!f.Records) return ReadFileOfSize(f.Path, now, f.Data.size()) && now == f.Data;
  std::vector<Bytes> records;
  if (!ReadFileText(f.Path, now) || !f.Records(now, p, records)) return false;
  std::size_t at = 0;
  for (const Bytes& r : records) {
    if (f.Data.compare(at, r.size(), r) != 0) return false;
    at += r.size();
  }
  // Past a shorter file, what a start gives those places.
  for (; at < f.Data.size() && !f.PastFile.empty(); at += f.PastFile.size())
    if (f.Data.compare(at, f.PastFile.size(), f.PastFile) != 0) return false;
  return at == f.Data.size();
}

// The marks the store's list holds now (none when it holds no list).
TritonImage::EditedPlaces StoredMarks(const fs::path& path) {
  TritonImage::EditedPlaces places;
  Bytes text;
  if (ReadFileUpTo(path, text, kTextFileCap) == CappedRead::Read) (void)ParseEditedPlaces(text, places);
  return places;
}

// Every place either marks.
TritonImage::EditedPlaces MarksOfBoth(TritonImage::EditedPlaces a, const TritonImage::EditedPlaces& b) {
  a.Programs.insert(b.Programs.begin(), b.Programs.end());
  a.Combis.insert(b.Combis.begin(), b.Combis.end());
  a.Kits.insert(b.Kits.begin(), b.Kits.end());
  a.Patterns.insert(b.Patterns.begin(), b.Patterns.end());
  a.Global = a.Global || b.Global;
  return a;
}

// The marks among `marks` of the places whose records the store file at
// `path` holds (none for the list, the edits, or a file of no marked place).
TritonImage::EditedPlaces MarksOfFile(const fs::path& folder, const ModelProfile& p, const fs::path& path,
                                      const TritonImage::EditedPlaces& marks) {
  TritonImage::EditedPlaces in;
  const auto bank = [&marks, &in](bool programs, int n) {
    for (const auto& place : programs ? marks.Programs : marks.Combis)
      if (place.first == n) (programs ? in.Programs : in.Combis).insert(place);
  };
  for (int n = 0; n < p.ProgramBankCount; ++n)
    if (path == ProgramBankStorePath(folder, p, n)) bank(true, n);
  for (int n = 0; n < p.CombiBankCount; ++n)
    if (path == CombiBankStorePath(folder, p, n)) bank(false, n);
  for (int i = 0; i < p.ExbBankCount; ++i) {
    if (const int n = ExbProgramImageBank(p, i); n >= 0 && path == ExbProgramStorePath(folder, p, i)) bank(true, n);
    if (const int n = ExbCombiImageBank(p, i); n >= 0 && path == ExbCombiStorePath(folder, p, i)) bank(false, n);
  }
  if (path == DrumKitStorePath(folder, p)) in.Kits = marks.Kits;
  if (path == PatternStorePath(folder, p)) in.Patterns = marks.Patterns;
  if (path == GlobalStorePath(folder, p)) in.Global = marks.Global;
  return in;
}

// What the writer knows the files of the store hold (StoreWriter's book).
using StoreBook = std::map<fs::path, StoreFileSum>;

// What the book keeps of a file that holds what `f` is to hold: the sum
// its copy gave it, else that of its data.
StoreFileSum SumOfFile(const StoreFile& f) { return f.Sum ? *f.Sum : SumOf(f.Data); }

// Whether the file holds what `f` is to hold: as the book says, else as
// the file read says (the book then notes it).
bool Holds(StoreBook& book, const StoreFile& f, const ModelProfile& p) {
  const StoreFileSum sum = SumOfFile(f);
  if (const auto known = book.find(f.Path); known != book.end()) return known->second == sum;
  if (!StoreHolds(f, p)) return false;
  book[f.Path] = sum;
  return true;
}

// Writes the files of the store of `folder` that differ from what they are
// to hold: `files` are the parts' files (null: the part is not in this
// write), the list of the marks (at `listAt`, as `marks` says), then those
// that go in place after the records. Gives the files that could not be
// written, in the store's order.
std::vector<std::size_t> WriteChangedFiles(const fs::path& folder, const std::vector<const StoreFile*>& files,
                                           std::size_t listAt, const TritonImage::EditedPlaces& marks,
                                           const ModelProfile& p, StoreBook& book, StoreWriteFailure* failure) {
  std::vector<std::size_t> records;  // the files that differ, the list left out
  bool listDiffers = false;
  std::vector<std::size_t> failed;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i]) continue;
    const StoreFile& f = *files[i];
    if (f.NotHeld) continue;
    if (!f.Refused.empty()) {
      // Nothing is written in place of a record the file cannot hold.
      failed.push_back(i);
      if (failure) AddError(&failure->Why, f.Refused);
      continue;
    }
    if (Holds(book, f, p)) continue;
    if (i == listAt)
      listDiffers = true;
    else
      records.push_back(i);
  }
  std::string why;
  bool heldBack = false;
  const StoreFile& list = *files[listAt];
  // A write of some of the files; those that fail are noted, and the book
  // takes what the others now hold.
  const auto write = [&](const std::vector<std::size_t>& which, const Bytes* listData) {
    std::vector<WholeFile> writes;
    for (const std::size_t i : which) writes.push_back(WholeFile{files[i]->Path, i == listAt && listData ? *listData : files[i]->Data});
    const std::vector<bool> written = WriteWholeFiles(writes, &why);
    bool all = true;
    for (std::size_t k = 0; k < written.size(); ++k) {
      if (written[k]) {
        book[writes[k].Path] = which[k] == listAt && listData ? SumOf(*listData) : SumOfFile(*files[which[k]]);
        continue;
      }
      // (The old file stays; it is read again the next time.)
      book.erase(writes[k].Path);
      all = false;
      failed.push_back(which[k]);
    }
    return all;
  };
  // A mark goes only once its record is in place: the list after the
  // records keeps, besides the image's marks, those `listed` marks of the
  // places whose files did not go in place (refused, or failed), until
  // they do.
  const auto listAfter = [&](const TritonImage::EditedPlaces& listed) {
    TritonImage::EditedPlaces kept = marks;
    for (const std::size_t i : failed)
      if (i < listAt) kept = MarksOfBoth(std::move(kept), MarksOfFile(folder, p, files[i]->Path, listed));
    return EditedPlacesText(kept);
  };
  if (records.empty()) {
    if (failed.empty()) {
      if (listDiffers) write({listAt}, nullptr);
    } else {
      const Bytes after = listAfter(StoredMarks(list.Path));
      const StoreFile afterList{list.Path, after, list.Part, nullptr, {}, false, {}, {}};
      if (!Holds(book, afterList, p)) write({listAt}, &after);
    }
  } else {
    // The list first, marking what it marked besides what the image marks:
    // a kill between the renames leaves no record without its mark. Marks
    // that went go once the records are in place.
    const fs::path& listPath = list.Path;
    const TritonImage::EditedPlaces bothMarks = MarksOfBoth(StoredMarks(listPath), marks);
    const Bytes both = EditedPlacesText(bothMarks);
    const bool shrinks = both != list.Data;
    bool listIn = true;
    if (listDiffers || shrinks) {
      // (A list that already holds both is left as it is.)
      const StoreFile bothList{listPath, both, list.Part, nullptr, {}, false, {}, {}};
      if (!Holds(book, bothList, p)) listIn = write({listAt}, &both);
    }
    if (listIn) {
      write(records, nullptr);
      if (shrinks) {
        const Bytes after = listAfter(bothMarks);
        if (after != both) write({listAt}, &after);
      }
    } else {
      // No record goes in before its mark.
      for (const std::size_t i : records) failed.push_back(i);
      heldBack = true;
    }
  }
  // The parts that failed, in the store's order.
  std::sort(failed.begin(), failed.end());
  failed.erase(std::unique(failed.begin(), failed.end()), failed.end());
  for (const std::size_t i : failed) AddFailedPart(failure, files[i]->Part);
  if (failure && !why.empty()) AddError(&failure->Why, why);
  if (failure && heldBack)
    AddError(&failure->Why, "The other files were not written: the places they change could not be marked first.");
  return failed;
}

// A checksum of a part's records, in their order, from the checksum of
// each.
std::size_t RecordsSum(const std::vector<std::size_t>& recordSums) {
  std::size_t sum = recordSums.size();
  for (const std::size_t r : recordSums) sum ^= r + 0x9e3779b97f4a7c15ull + (sum << 12) + (sum >> 4);
  return sum;
}

// What no place's stamp is: a place not seen yet.
constexpr std::uint64_t kNotSeen = ~std::uint64_t{0};

}  // namespace

StoreFileSum SumOf(std::string_view data) { return {data.size(), std::hash<std::string_view>{}(data)}; }

void StoreSnapshot::Replaces(const StoreSnapshot& older) {
  for (std::size_t i = 0; i < Files.size() && i < older.Files.size(); ++i)
    if (!Files[i]) Files[i] = older.Files[i];
  if (!Edits) Edits = older.Edits;
}

StoreSnapshotTaker::StoreSnapshotTaker(fs::path folder, const ModelProfile& p)
    : folder_(std::move(folder)), profile_(std::make_shared<const ModelProfile>(p)) {}

StoreSnapshotTaker::~StoreSnapshotTaker() = default;

StoreSnapshot StoreSnapshotTaker::Take(const TritonImage& image) {
  StoreSnapshot snapshot{folder_, profile_, {}, image.Edited(), std::nullopt};
  const std::vector<StorePart> parts = StoreParts(folder_, *profile_, image);
  if (parts_.size() != parts.size()) parts_.assign(parts.size(), {});
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const StorePart& part = parts[i];
    KeptPart& kept = parts_[i];
    const auto count = static_cast<std::size_t>(part.Count);
    kept.Stamps.resize(count, kNotSeen);
    kept.RecordSums.resize(count, 0);
    // Only the records whose stamps changed since the last copy are
    // checksummed again; a part none of whose stamps changed holds the
    // records of the last copy.
    bool changed = !kept.Sum;
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint64_t stamp = part.Stamp(static_cast<int>(k));
      if (stamp == kept.Stamps[k]) continue;
      kept.Stamps[k] = stamp;
      kept.RecordSums[k] = std::hash<std::string_view>{}(part.Record(static_cast<int>(k)));
      changed = true;
    }
    // A part whose records are those of the last copy is not built again
    // (they may have changed and come back since).
    const std::size_t sum = changed ? RecordsSum(kept.RecordSums) : *kept.Sum;
    if (kept.Sum == sum) {
      snapshot.Files.push_back(nullptr);
      continue;
    }
    auto file = std::make_shared<StoreFile>(part.Build());
    file->Sum = StoreFileSum{file->Data.size(), sum};
    snapshot.Files.push_back(std::move(file));
    kept.Sum = sum;
  }
  return snapshot;
}

StoreWriter::StoreWriter() = default;
StoreWriter::~StoreWriter() = default;

bool StoreWriter::Owes() const {
  return listOrEditsOwed_ || std::any_of(owed_.begin(), owed_.end(), [](const auto& f) { return f != nullptr; });
}

bool StoreWriter::Write(StoreSnapshot snapshot, StoreWriteFailure* failure) {
  const ModelProfile& p = *snapshot.Profile;
  // What an earlier write could not write goes with this one, unless this
  // one brings a newer file of its part.
  for (std::size_t i = 0; i < snapshot.Files.size() && i < owed_.size(); ++i)
    if (!snapshot.Files[i]) snapshot.Files[i] = owed_[i];
  owed_.clear();
  const StoreFile marks = MarksStoreFile(snapshot.Folder, p, snapshot.Marks);
  std::optional<StoreFile> edits;
  if (snapshot.Edits) {
    edits = EditsStoreFile(snapshot.Folder, p, *snapshot.Edits);
    // No file of edits keeps none: one is written only to keep one.
    std::error_code ec;
    edits->NotHeld = snapshot.Edits->empty() && !fs::exists(edits->Path, ec);
  }
  std::vector<const StoreFile*> files;
  for (const std::shared_ptr<const StoreFile>& f : snapshot.Files) files.push_back(f.get());
  const std::size_t listAt = files.size();
  files.push_back(&marks);
  if (edits) files.push_back(&*edits);
  const std::vector<std::size_t> failed =
      WriteChangedFiles(snapshot.Folder, files, listAt, snapshot.Marks, p, book_, failure);
  // A part's file that could not go in place is owed, and so are the list
  // and the edits (the next write brings them as they are then); a part
  // whose file the image's records cannot make (refused) is made again when
  // they change.
  listOrEditsOwed_ = false;
  for (const std::size_t i : failed) {
    if (i >= listAt) {
      listOrEditsOwed_ = true;
    } else if (files[i]->Refused.empty()) {
      owed_.resize(snapshot.Files.size());
      owed_[i] = snapshot.Files[i];
    }
  }
  return failed.empty();
}

bool SaveChangedStoreFiles(const fs::path& folder, const ModelProfile& p, const TritonImage& image,
                           StoreWriteFailure* failure, const std::vector<KeptEdit>* edits) {
  StoreSnapshot copy = StoreSnapshotTaker(folder, p).Take(image);
  if (edits) copy.Edits = *edits;
  return StoreWriter().Write(std::move(copy), failure);
}

// --- Sample name lists ----------------------------------------------------------

bool ImportSampleNameList(const fs::path& source, const fs::path& listFile, Prompts& prompts) {
  Bytes text;
  switch (ReadFileUpTo(source, text, kTextFileCap)) {
    case CappedRead::Read:
      return SaveFileReporting(listFile, text, prompts);
    case CappedRead::TooLarge:
      prompts.ShowMessage(FileTooLargeMessage(source, kTextFileCap));
      return false;
    case CappedRead::Failed:
      break;
  }
  prompts.ShowMessage("Cannot read " + source.string());
  return false;
}

}  // namespace pel
