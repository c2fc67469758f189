#include "files/part_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/changed_documents.h"
#include "app/codec.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/global_fit.h"
#include "app/initial_records.h"
#include "app/item_placement.h"
#include "app/item_names.h"
#include "app/main_services.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/settings.h"
#include "banks/file_commands.h"
#include "files/bank_manager_images.h"

namespace pel {

namespace {

std::string Count(int n, const std::string& what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

bool EndsWithPcg(const std::string& path) {
  if (path.size() < 3) return false;
  std::string end = path.substr(path.size() - 3);
  std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
  return end == "pcg";
}

std::string* TitleField(TritonImage& image, int kind) {
  switch (kind) {
    case kKindGlobalLoad:
    case kKindGlobalSave: return &image.GlobalTitle;
    case kKindPatternsLoad:
    case kKindPatternsSave: return &image.PatternTitle;
    case kKindDrumKitsLoad:
    case kKindDrumKitsSave: return &image.DrumKitTitle;
    case kKindImageLoad:
    case kKindImageSave: return &image.FileTitle;
    case kKindProgramBankLoad:
    case kKindProgramBankSave: return &image.ProgramBankTitle;
    case kKindMossBankLoad:
    case kKindMossBankSave: return &image.MossBankTitle;
    case kKindCombiBankLoad:
    case kKindCombiBankSave: return &image.CombiBankTitle;
    default: return nullptr;
  }
}

}  // namespace

std::string OtherRecordSizeFault(int kind, int size, int bankSize, const std::string& taker) {
  const std::string what = kind == kKindCombiBankLoad ? "combinations" : "programs";
  const auto whose = [&](int n) {
    if (n == form::kMossProgram) return "MOSS programs of " + std::to_string(n) + " bytes";
    return what + " of " + std::to_string(n) + " bytes" +
           (n == form::kLeProgram || n == form::kLeCombi ? " (the Triton LE's)" : "");
  };
  return "it holds " + whose(size) + "; " + taker + " takes " + whose(bankSize);
}

std::string NotAMossBankMessage(const std::string& source, int recordSize) {
  return source + "\nThis is not a MOSS bank File.\nIt is a regular Program bank (programs of " +
         std::to_string(recordSize) + " bytes) and it cannot be loaded into Bank F.";
}

std::string MossBankElsewhereMessage(const std::string& source, const std::string& bankName) {
  return source + "\nThis is a MOSS bank File.\nIt holds MOSS programs (" + std::to_string(form::kMossProgram) +
         " bytes) and it can be loaded into bank F only, not into " + bankName + ".";
}

std::string MossBankSituationMessage(bool toBankF, int recordSize, const std::string& source,
                                     const std::string& bankName) {
  const bool moss = recordSize == form::kMossProgram;
  if (toBankF && !moss && form::IsProgramSize(static_cast<std::size_t>(recordSize)))
    return NotAMossBankMessage(source, recordSize);
  if (!toBankF && moss) return MossBankElsewhereMessage(source, bankName);
  return {};
}

std::string ProgramBankOfferRefusal(const TritonImage& image, int bank, int recordSize, const std::string& source) {
  const std::string fault = image.BankSizeFault(true, bank, static_cast<std::size_t>(recordSize));
  if (fault.empty()) return {};
  const ModelProfile& p = image.Profile();
  if (std::string moss = MossBankSituationMessage(IsMossBank(p, bank), recordSize, source, ImageBankName(p, true, bank));
      !moss.empty())
    return moss;
  return source + "\n" + fault + ".\nNot loaded.";
}

bool ReadBankRecords(const ModelProfile& p, int kind, int bank, const std::string& path, std::string_view file,
                     std::vector<Bytes>& records, std::string& message) {
  records.clear();
  message.clear();
  Bytes data;
  int size = 0;
  if (!ReadPartRecords(kind, file, data, size)) {
    message = PartFileRefusedMessage(p, path, kind, file);
    return false;
  }
  const bool programs = kind != kKindCombiBankLoad;
  const int bankSize = programs ? ProgramBankRecordSize(p, bank) : CombiBankRecordSize(p, bank);
  if (bankSize <= 0) {
    message = PartFileRefusedMessage(p, path, kind, file);
    return false;
  }
  if (size != bankSize) {
    // Bank F's two situations have their own words, on every road.
    message = programs ? MossBankSituationMessage(IsMossBank(p, bank), size, path, ImageBankName(p, true, bank))
                       : std::string();
    if (message.empty())
      message = SingleItemRefusedMessage(path, PartFileWhat(p, kind), file.size(),
                                         PartFileRefusedDetail(file, kind, OtherRecordSizeFault(kind, size, bankSize)));
    return false;
  }
  for (std::size_t at = 0; at < data.size(); at += static_cast<std::size_t>(size))
    records.push_back(data.substr(at, static_cast<std::size_t>(size)));
  return true;
}

const std::vector<PartForm>& PartForms(int kind) {
  // Every Triton's records: the Triton LE's compact programs and
  // combinations, the others' full ones, the MOSS programs of bank F. A raw
  // file is the records joined; a dump (F0 42 3n, any model byte, the
  // function byte, the data in 7-bit form from byte 9, F7) carries them.
  const auto banks = [](const auto& sizes, int function) {
    std::vector<PartForm> out;
    for (int size : sizes) out.push_back({size, form::kBankSlots, function});
    return out;
  };
  static const std::vector<PartForm> programs = banks(form::kProgramSizes, kFnProgramBank);
  static const std::vector<PartForm> combis = banks(form::kCombiSizes, kFnCombiBank);
  static const std::vector<PartForm> kits{{form::kDrumKit, 0, kFnDrumKits}};
  static const std::vector<PartForm> kit{{form::kDrumKit, 1, 0}};
  static const std::vector<PartForm> patterns{{form::kPattern, 0, kFnPatterns}};
  static const std::vector<PartForm> none;
  switch (kind) {
    case kKindProgramBankLoad:
    case kKindMossBankLoad: return programs;
    case kKindCombiBankLoad: return combis;
    case kKindDrumKitsLoad: return kits;
    case kKindSingleDrumKitLoad: return kit;
    case kKindPatternsLoad: return patterns;
    default: return none;
  }
}

namespace {

// A part file read in one of its part's forms: the records joined, their
// size, and what one of them holds that none of the part's kind does.
struct PartReading {
  Bytes Data;
  int RecordSize = 0;
  std::string Fault;
};

// The file in the first of the part's forms (PartForms) it fills, raw or
// dumped, whose records are all of the part's form; else the first reading
// of any form, with its fault. None when no form fits. The command names the
// part: a file whose records are of its form is taken, whatever other part it
// might also pass for.
std::optional<PartReading> ReadPartForms(int kind, std::string_view file) {
  std::optional<PartReading> first;
  for (const PartForm& form : PartForms(kind)) {
    const auto size = static_cast<std::size_t>(form.RecordSize);
    const auto whole = [&](std::string_view d) {
      return d.size() % size == 0 && (form.Count == 0 || d.size() == size * static_cast<std::size_t>(form.Count));
    };
    // The raw records, else the dump's.
    Bytes dumped;
    const bool dump = form.Function != 0 && DecodeBankDumpFile(file, form.Function, dumped) && !dumped.empty() &&
                      whole(dumped);
    for (const std::string_view read : {whole(file) ? file : std::string_view(), dump ? dumped : std::string_view()}) {
      if (read.empty()) continue;
      std::string fault = PartRecordsFault(kind, read);
      if (fault.empty()) return PartReading{Bytes(read), form.RecordSize, {}};
      if (!first) first = PartReading{Bytes(read), form.RecordSize, std::move(fault)};
    }
  }
  return first;
}

}  // namespace

bool ParsePartFile(const ModelProfile& p, int kind, std::string_view file, Bytes& data, std::string* fault,
                   int* recordSize) {
  (void)p;
  data.clear();
  if (kind == kKindGlobalLoad) {
    if (!form::IsGlobalSize(file.size())) return false;
    data.assign(file);
    return true;
  }
  std::optional<PartReading> read = ReadPartForms(kind, file);
  if (!read || !read->Fault.empty()) {
    if (fault && read) *fault = std::move(read->Fault);
    return false;
  }
  data = std::move(read->Data);
  if (recordSize) *recordSize = read->RecordSize;
  return true;
}

bool ReadPartRecords(int kind, std::string_view file, Bytes& data, int& recordSize) {
  data.clear();
  std::optional<PartReading> read = ReadPartForms(kind, file);
  // Records of a bank's length that are not of its form, but are of another
  // part's, are that part's: "it looks like 216 patterns".
  if (!read || (!read->Fault.empty() && !PartFileLooksLike(file, kind).empty())) return false;
  data = std::move(read->Data);
  recordSize = read->RecordSize;
  return true;
}

std::string PartRecordsFault(int kind, std::string_view data) {
  switch (kind) {
    case kKindPatternsLoad:
      return RecordsFault(
          data, form::kPattern, "pattern",
          [](std::string_view r) { return ItemLibraryRecordFault(LibraryItem::Pattern, r); }, 0);
    case kKindDrumKitsLoad: return RecordsFault(data, form::kDrumKit, "drum kit", DrumKitRecordFault, 0);
    case kKindSingleDrumKitLoad: return DrumKitRecordFault(data);
    case kKindProgramBankLoad:
    case kKindMossBankLoad:
      for (int size : form::kProgramSizes)
        if (data.size() == static_cast<std::size_t>(form::BankSize(size)))
          return RecordsFault(data, size, "program", ProgramRecordFault, 0);
      return {};
    case kKindCombiBankLoad:
      for (int size : form::kCombiSizes)
        if (data.size() == static_cast<std::size_t>(form::BankSize(size)))
          return RecordsFault(data, size, "combination", CombiRecordFault, 0);
      return {};
    default: return {};
  }
}

std::string PartFileLooksLike(std::string_view file, int kind) {
  // The part a file looks like, one guess: whole kits or patterns of their
  // form first (their records say most), then the lengths of the other
  // parts and of single items, then what a dump's function byte says, then
  // a PCG file's header.
  const std::size_t n = file.size();
  const int own = kind == kKindMossBankLoad ? kKindProgramBankLoad : kind;
  const auto guess = [&]() -> std::pair<int, std::string> {
    const auto whole = [n](std::size_t size, const std::string& one, const std::string& what) {
      return n == size ? one : std::to_string(n / size) + " " + what + "s";
    };
    if (n == 0) return {0, ""};
    if (n % form::kDrumKit == 0 && PartRecordsFault(kKindDrumKitsLoad, file).empty())
      return {kKindDrumKitsLoad, whole(form::kDrumKit, "a drum kit", "drum kit")};
    if (n % form::kPattern == 0 && PartRecordsFault(kKindPatternsLoad, file).empty())
      return {kKindPatternsLoad, whole(form::kPattern, "a pattern", "pattern")};
    for (const int part : {kKindProgramBankLoad, kKindCombiBankLoad})
      for (const PartForm& f : PartForms(part)) {
        const bool programs = part == kKindProgramBankLoad;
        if (n == static_cast<std::size_t>(f.RecordSize * f.Count))
          return {part, f.RecordSize == form::kMossProgram ? "a bank of MOSS programs"
                        : programs                       ? "a program bank"
                                                         : "a combination bank"};
        if (n == static_cast<std::size_t>(f.RecordSize))
          return {0, programs ? "a single program" : "a single combination"};
      }
    if (form::IsGlobalSize(n)) return {kKindGlobalLoad, "global data"};
    if (n >= 10 && rec::Get(file, 1) == 0xF0 && rec::Get(file, 2) == 0x42 && rec::Get(file, static_cast<int>(n)) == 0xF7) {
      const bool bank = n > 10000;  // a bank dump carries 128 records, a slot dump one
      switch (rec::Get(file, 5)) {
        case kFnProgramBank:
          return bank ? std::pair{kKindProgramBankLoad, std::string("a program bank in SysEx form")}
                      : std::pair{0, std::string("a single program in SysEx form")};
        case kFnCombiBank:
          return bank ? std::pair{kKindCombiBankLoad, std::string("a combination bank in SysEx form")}
                      : std::pair{0, std::string("a single combination in SysEx form")};
        case kFnCurrentProgram: return {0, "a single program in SysEx form"};
        case kFnCurrentCombi: return {0, "a single combination in SysEx form"};
        case kFnDrumKits: return {kKindDrumKitsLoad, "drum kits in SysEx form"};
        case kFnPatterns: return {kKindPatternsLoad, "patterns in SysEx form"};
        default: return {0, "a SysEx dump"};
      }
    }
    if (n > 5 && file.substr(0, 4) == "KORG") return {0, "a Korg PCG file"};
    return {0, ""};
  };
  const auto [part, text] = guess();
  return part != 0 && part == own ? std::string() : text;
}

namespace {

// A file of the part's length whose record is not of the part's form (and
// that looks like no other part) is refused for that record, never for its
// length.
bool RefusedForRecord(int kind, std::string_view file, const std::string& fault) {
  return !fault.empty() && PartFileLooksLike(file, kind).empty();
}

}  // namespace

std::string PartFileRefusedMessage(const ModelProfile& p, const std::string& path, int kind, std::string_view file,
                                   const std::string& fault) {
  if (RefusedForRecord(kind, file, fault)) return FileRecordRefusedMessage(path, fault);
  return SingleItemRefusedMessage(path, PartFileWhat(p, kind), file.size(), PartFileRefusedDetail(file, kind, {}));
}

std::string PartFileRefusedDetail(std::string_view file, int kind, const std::string& fault) {
  const std::string looks = PartFileLooksLike(file, kind);
  return looks.empty() ? fault : "it looks like " + looks;
}

int PartFileCapacity(const Application& app, const TritonImage& image, int kind) {
  (void)app;
  return kind == kKindDrumKitsLoad ? image.DrumKitPlaces() : image.PatternPlaces();
}

namespace {

// The placement sentence of `held` items numbered from 000 entering
// `count` places, of which `placeHeld` tells which held something, without
// its closing full stop ("" when they fill them).
std::string HeldItemsSentence(int kind, int held, int count, const PlaceHeld& placeHeld) {
  std::map<int, Bytes> items;
  for (int n = 0; n < held; ++n) items.emplace(n, Bytes());
  std::string text = ItemPlacementSentence(kind == kKindDrumKitsLoad ? NumberedItem::DrumKit : NumberedItem::Pattern,
                                           PlaceNumberedItems(std::move(items), count, placeHeld));
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace

std::string PartFileCountMessage(const std::string& path, int kind, int held, int count, const std::string& owner,
                                 const PlaceHeld& placeHeld) {
  const std::string what = kind == kKindDrumKitsLoad ? "drum kit" : "pattern";
  return path + "\nThis file holds " + Count(held, what) + "; " + owner + " " + std::to_string(count) + ".\n" +
         HeldItemsSentence(kind, held, count, placeHeld) + ".";
}

std::string GlobalFileSizeMessage(const ModelProfile& p, const std::string& path, const GlobalTaken& taken) {
  return GlobalSizeMessage(path + "\nThis file holds", "the " + p.ModelName + " has", taken);
}

std::string PartDumpCountMessage(const ModelProfile& p, int kind, int held, std::size_t rest,
                                 const PlaceHeld& placeHeld) {
  const bool kits = kind == kKindDrumKitsLoad;
  const std::string what = kits ? "drum kit" : "pattern";
  const int count = kits ? p.UserDrumKitCount() : p.UserPatternCount();
  const std::string more = rest == 0 ? "" : " and " + std::to_string(rest) + " bytes more";
  std::string text = "The received " + what + " bank dump holds " + Count(held, what) + more + "; the " +
                     p.ModelName + " has " + std::to_string(count) + ".\n" +
                     HeldItemsSentence(kind, held, count, placeHeld);
  if (rest != 0) text += "; the " + std::to_string(rest) + " bytes after them were left out";
  return text + ".";
}

ImageFileRead ReadImagePartFile(Application& app, TritonImage& image, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found) return ImageFileRead::Missing;
  Bytes file;
  switch (ReadFileUpTo(path, file, kImageFileCap)) {
    case CappedRead::Read: break;
    case CappedRead::TooLarge:
      app.Ui().ShowMessage(FileTooLargeMessage(path, kImageFileCap));
      return ImageFileRead::TooLarge;
    case CappedRead::Failed: return ImageFileRead::Unreadable;
  }
  if (file.empty()) return ImageFileRead::Empty;
  // What the readers refuse is said naming the file.
  SourceNamingPrompts prompts(app.Ui(), path);
  if (const std::string cut = CutShortPcgMessage(app.Profile(), file); !cut.empty()) {
    prompts.ShowMessage(cut);
    return ImageFileRead::CutShort;
  }
  // Windows shown while the image fills send nothing to the instrument.
  bool& applying = app.RunFlags().ApplyingReceivedData;
  const bool wasApplying = applying;
  applying = true;
  bool said = false;
  const bool taken = ReadImageFile(app.Profile(), image, file, prompts, &said);
  applying = wasApplying;
  if (!taken) return said ? ImageFileRead::UnknownModel : ImageFileRead::NotSupported;
  // An imported PCG file is saved as an all-data file of the same name.
  std::string title = path;
  if (EndsWithPcg(title)) title.replace(title.size() - 3, 3, "tri");
  image.FileTitle = title;
  return ImageFileRead::Taken;
}

bool NamedAsImageFile(const ModelProfile& p, const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (extension == ".pcg" || extension == ".syx") return true;
  for (const std::string& own : AllDataExtensions(p))
    if (extension == "." + own) return true;
  return false;
}

void SayImageFileRefused(Application& app, const std::string& path, ImageFileRead read) {
  switch (read) {
    case ImageFileRead::Missing:
    case ImageFileRead::Unreadable: app.Ui().ShowMessage(FileUnreadableMessage(path)); break;
    case ImageFileRead::Empty: app.Ui().ShowMessage(FileEmptyMessage(path)); break;
    case ImageFileRead::NotSupported: app.Ui().ShowMessage(kImageFileNotSupportedMessage); break;
    case ImageFileRead::Taken:
    case ImageFileRead::TooLarge:
    case ImageFileRead::CutShort:
    case ImageFileRead::UnknownModel: break;
  }
}

std::string PartFileWhat(const ModelProfile& p, int kind) {
  switch (kind) {
    case kKindProgramBankLoad: return "program bank of the " + p.ModelName;
    case kKindMossBankLoad: return "MOSS program bank";
    case kKindCombiBankLoad: return "combination bank of the " + p.ModelName;
    case kKindGlobalLoad: return "global settings file of the " + p.ModelName;
    case kKindPatternsLoad: return "pattern file of the " + p.ModelName;
    case kKindDrumKitsLoad: return "drum kit file of the " + p.ModelName;
    default: return "file of this kind";
  }
}

bool ReadPartFile(Application& app, TritonImage& image, int bank, int kind, const std::string& path,
                  std::string* why, bool* partForm) {
  if (kind == kKindImageLoad) return ReadImagePartFile(app, image, path) == ImageFileRead::Taken;
  const ModelProfile& p = app.Profile();
  Bytes file, data;
  if (!ReadFileText(path, file)) {
    if (why) *why = FileUnreadableMessage(path);
    return false;
  }
  const auto otherForm = [&](const std::string& fault) {
    if (why) *why = PartFileRefusedMessage(p, path, kind, file, fault);
    if (partForm && RefusedForRecord(kind, file, fault)) *partForm = true;
    return false;
  };
  // A transfer that broke off leaves a file of no bytes: it never empties
  // the kits, patterns or banks it was meant for.
  if (file.empty()) {
    app.Ui().ShowMessage(FileEmptyMessage(path));
    return false;
  }
  if (kind == kKindProgramBankLoad || kind == kKindMossBankLoad || kind == kKindCombiBankLoad) {
    std::vector<Bytes> records;
    std::string message;
    if (!ReadBankRecords(p, kind, bank, path, file, records, message)) {
      if (why) *why = message;
      return false;
    }
    const bool programs = kind != kKindCombiBankLoad;
    // The records in the width the image holds (a MOSS program stays as it is).
    for (Bytes& r : records) r = programs ? ConvertProgramForWidth(p, r, image.Width()) : ConvertCombiForWidth(p, r, image.Width());
    if (std::string refused = programs ? image.PutProgramBank(bank, std::move(records)) : image.PutCombiBank(bank, std::move(records));
        !refused.empty())
      return otherForm(refused);
    if (std::string* title = TitleField(image, kind)) *title = path;
    return true;
  }
  std::string fault;
  if (!ParsePartFile(p, kind, file, data, &fault)) return otherForm(fault);
  switch (kind) {
    case kKindGlobalLoad: {
      // The model's size: a shorter global block (850 bytes on a model of
      // 870) leaves the bytes it does not hold as they were, a longer one is
      // cut; either says so.
      const GlobalTaken taken =
          TakeGlobalData(data, image.GlobalPresent() ? image.GlobalData() : Bytes(), p.GlobalDataSize);
      if (std::string refused = SetImageGlobal(image, taken.Data); !refused.empty()) return otherForm(refused);
      // The editor's category names come from its global data.
      if (&image == &app.Image()) ApplyGlobalCategoryNames(app.Profile(), image.GlobalData());
      if (taken.OtherSize()) app.Ui().ShowMessage(GlobalFileSizeMessage(p, path, taken));
      break;
    }
    case kKindPatternsLoad:
    case kKindDrumKitsLoad: {
      // The image's places take the items they have a place for, by number
      // from 000; every other place keeps what it holds, and one message
      // says what was taken, kept and left out.
      const bool kits = kind == kKindDrumKitsLoad;
      const auto size = static_cast<std::size_t>(kits ? form::kDrumKit : form::kPattern);
      const int held = static_cast<int>(data.size() / size);
      const PlaceHeld heldBefore = ImageItemPlacesHeld(image, kits);
      std::string placed;
      if (std::string refused = kits ? SetImageDrumKits(image, data, &placed) : SetImagePatterns(image, data, &placed);
          !refused.empty())
        return otherForm(refused);
      if (std::string* title = TitleField(image, kind)) *title = path;
      if (!placed.empty())
        app.Ui().ShowMessage(PartFileCountMessage(path, kind, held, PartFileCapacity(app, image, kind),
                                                  "the " + p.ModelName + " has", heldBefore));
      return true;
    }
    default: return false;
  }
  if (std::string* title = TitleField(image, kind)) *title = path;
  return true;
}

bool LoadPartFromFile(Application& app, TritonImage& image, int bank, int kind, std::string& title) {
  for (;;) {
    if (!app.FileDialogs().ShowFileDialog(kind, title, "open")) return false;
    if (kind != kKindImageLoad) {
      // A file not taken says why before the chooser comes back.
      std::string why;
      if (ReadPartFile(app, image, bank, kind, title, &why)) return true;
      if (!why.empty()) app.Ui().ShowMessage(why);
      continue;
    }
    const ImageFileRead read = ReadImagePartFile(app, image, title);
    if (read == ImageFileRead::Taken) return true;
    SayImageFileRefused(app, title, read);
  }
}

std::string BankNotSavedMessage(const ModelProfile& p, bool programs, int bank, const std::string& why) {
  return ImageBankName(p, programs, bank) + " was not saved: " + (why.empty() ? "the model has no such bank" : why) + ".";
}

bool SavePartToFile(Application& app, TritonImage& image, int index, int kind) {
  return SavePartToFile(app, image, index, kind, CurrentAllDataStamp());
}

bool SavePartToFile(Application& app, TritonImage& image, int index, int kind, const AllDataStamp& stamp) {
  const ModelProfile& p = app.Profile();
  std::string* title = TitleField(image, kind);
  if (!title) return false;
  if (CheckPartPresent(p, image, kind, index, app.Ui())) return false;
  // A bank holding a record it cannot write is not saved at all.
  const bool bank = kind == kKindProgramBankSave || kind == kKindMossBankSave || kind == kKindCombiBankSave;
  const bool programs = kind != kKindCombiBankSave;
  Bytes data;
  if (bank) {
    std::string why;
    data = programs ? ProgramBankData(p, image, index, &why) : CombiBankData(p, image, index, &why);
    if (data.empty()) {
      app.Ui().ShowMessage(BankNotSavedMessage(p, programs, index, why));
      return false;
    }
  }
  // An image holding a bank in part has no all-data file.
  if (kind == kKindImageSave)
    if (const std::string fault = AllDataFileFault(p, image); !fault.empty()) {
      app.Ui().ShowMessage(ImageNotSavedMessage(image.FileTitle, fault));
      return false;
    }
  // What the image holds that the file cannot (held past a place that
  // holds nothing), said once the file is written.
  std::string left;
  switch (kind) {
    case kKindGlobalSave: data = GlobalPartData(image); break;
    case kKindPatternsSave: data = PatternPartData(p, image, &left); break;
    case kKindDrumKitsSave: data = DrumKitPartData(image, &left); break;
    case kKindImageSave: data = BuildAllDataFile(p, image, stamp, &left); break;
    case kKindProgramBankSave:
    case kKindMossBankSave:
    case kKindCombiBankSave: break;  // built above, raw or SysEx by the chosen name
    default: return false;
  }
  if (data.empty() && (kind == kKindPatternsSave || kind == kKindDrumKitsSave)) {
    app.Ui().ShowMessage(left + "\nNothing was saved.");
    return false;
  }
  // An all-data file takes only a name of its kind (the chooser comes back
  // for another); a part file any name, raw or SysEx by the name.
  std::string path = *title;
  const std::vector<std::string> extensions = kind == kKindImageSave ? AllDataExtensions(p) : std::vector<std::string>();
  if (!ChooseSavePath(app.FileDialogs(), kind, extensions, path)) return false;
  if (bank) data = BankDataFile(p, programs, std::move(data), IsSysExPath(path));
  if (IsSysExPath(path) && (kind == kKindPatternsSave || kind == kKindDrumKitsSave)) {
    app.Ui().ShowMessage(kSyxNotSupportedMessage);
    return false;
  }
  // The main window's status line says where the file went, or that it
  // did not (the message window says why).
  std::string& status = app.State().Status.StatC;
  const bool all = kind == kKindImageSave;
  if (!SaveFileReporting(path, data, app.Ui())) {
    status = (all ? " All Triton data not saved: " : " Not saved: ") + path;
    return false;
  }
  status = (all ? " Saved all Triton data in " : " Saved ") + path;
  *title = path;
  if (kind == kKindImageSave) AddRecentFile(app, path);
  if (!left.empty()) app.Ui().ShowMessage(path + "\n" + left);
  return true;
}

bool SaveSingleDrumKit(Application& app) {
  const TritonImage& image = app.Image();
  const int kit = app.State().Edit.CurrentDrumKit;
  const Bytes record = image.DrumKit(kit);
  if (record.size() != static_cast<std::size_t>(form::kDrumKit)) return false;
  // The kit's number and name, as a file name (characters no file name holds replaced).
  const std::string name = GetDrumKitName(image, app.Profile(), kit);
  std::string path = RecordFileName(name.substr(0, 4)) + " " + RecordFileName(name.substr(4));
  if (!app.FileDialogs().ShowFileDialog(kKindSingleDrumKitSave, path, "save")) return false;
  return SaveFileReporting(path, record, app.Ui());
}

std::vector<std::string> WithRecentFile(const std::vector<std::string>& list, const std::string& path) {
  std::vector<std::string> out{path};
  for (const std::string& entry : list)
    if (entry != path) out.push_back(entry);
  if (out.size() > static_cast<std::size_t>(kMaxRecentFiles)) out.resize(kMaxRecentFiles);
  return out;
}

void AddRecentFile(Application& app, const std::string& path) {
  std::vector<std::string>& recent = app.State().RecentFiles;
  recent = WithRecentFile(recent, path);
  SaveRecentFiles(app);
}

bool SaveRecentFiles(Application& app) {
  std::string text;
  for (const std::string& entry : app.State().RecentFiles) text += entry + "\r\n";
  return SaveFileReporting(app.WorkingFolder() / kRecentFilesName, text, app.Ui());
}

void OpenDroppedAllDataFile(const MainServices& services, const std::string& path, int kind) {
  (void)kind;  // always opened as a whole image
  if (services.BankManagerAutoLoad) services.BankManagerAutoLoad(kKindImageLoad, path);
}

namespace {

template <typename Image>
auto& BankTitleOf(Image& image, bool programs, int bank) {
  if (!programs) return image.CombiBankTitle;
  return IsMossBank(image.Profile(), bank) ? image.MossBankTitle : image.ProgramBankTitle;
}

}  // namespace

const std::string& BankFileTitle(const TritonImage& image, bool programs, int bank) {
  return BankTitleOf(image, programs, bank);
}

std::string& BankFileTitle(TritonImage& image, bool programs, int bank) { return BankTitleOf(image, programs, bank); }

void InstallImagePartServices(Application& app, MainServices& services) {
  services.SavePartToFile = [&app](int bank, int kind) {
    // Bank F's save (the tool bar's Save too) writes a MOSS bank, under its own name.
    if (kind == kKindProgramBankSave && IsMossBank(app.Profile(), bank)) kind = kKindMossBankSave;
    SavePartToFile(app, app.Image(), bank, kind);
  };
  services.LoadPartFromFile = [&app](int bank, int kind, std::string& path) {
    // The toolbar's bank load into bank F takes MOSS bank files.
    if (kind == kKindProgramBankLoad && IsMossBank(app.Profile(), bank)) kind = kKindMossBankLoad;
    return LoadPartFromFile(app, app.Image(), bank, kind, path);
  };
  services.OpenDroppedAllDataFile = [&services](const std::string& path, int kind) {
    OpenDroppedAllDataFile(services, path, kind);
  };
}

}  // namespace pel
