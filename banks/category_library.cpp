#include "banks/category_library.h"

#include <algorithm>
#include <utility>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/codec.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "banks/copy_buffers.h"
#include "banks/text_order.h"
#include "combi/triton_combi_class.h"
#include "files/combi_with_programs.h"
#include "program/program_pages.h"

namespace pel {
namespace {

constexpr int kSlots = 128;
const char kOpenTag[] = ">c_arr";
const char kCloseTag[] = "<c_arr";
constexpr std::size_t kTagLength = 10;  // the tag and its four digits

std::string LowerTail(const std::string& s, std::size_t n) {
  std::string tail = s.size() >= n ? s.substr(s.size() - n) : s;
  for (char& c : tail) c = static_cast<char>(FoldLatin1Case(static_cast<unsigned char>(c)));
  return tail;
}

}  // namespace

LibraryTraits ProgramLibraryTraits(const Application& app) {
  const ModelProfile& p = app.State().Profile;
  LibraryTraits t;
  t.Kind = CategoryLibraryKind::Programs;
  t.CategoryOffset = p.Program.CategoryOffset;
  t.RecordSize = p.ProgramRecordLength();
  t.ItemWord = " Program: ";
  t.SaveQuestion = "Save Program Library? ";
  t.TitleWord = " Program Library";
  t.LoadedTitleWord = " Program Library - ";
  t.Extension = "tlp";
  t.OpenKind = 9;
  t.SaveKind = 10;
  t.IniFile = "tpr_lib.ini";
  return t;
}

LibraryTraits CombiLibraryTraits(const Application& app) {
  const ModelProfile& p = app.State().Profile;
  LibraryTraits t;
  t.Kind = CategoryLibraryKind::Combis;
  t.CategoryOffset = p.Combi.CategoryOffset;
  t.RecordSize = p.CombiRecordLength();
  t.ItemWord = " Combination: ";
  t.SaveQuestion = "Save Combination Library? ";
  t.TitleWord = " Combination Library";
  t.LoadedTitleWord = " combi Library - ";
  t.Extension = "tlc";
  t.OpenKind = 11;
  t.SaveKind = 12;
  t.IniFile = "tcb_lib.ini";
  return t;
}

LibraryTraits MossLibraryTraits(const Application& app) {
  LibraryTraits t = ProgramLibraryTraits(app);
  t.Kind = CategoryLibraryKind::Moss;
  t.RecordSize = kMossProgramSize;
  t.Extension = "_ml";
  t.OpenKind = 42;
  t.SaveKind = 43;
  t.IniFile = "tpm_libm.ini";
  return t;
}

namespace {

bool HasAt(std::string_view text, std::size_t pos, std::string_view what) {
  return pos <= text.size() && text.substr(pos).starts_with(what);
}

// Where the closing tag of a block whose record starts at `start` lies when
// the record is a whole combination followed by whole timbre program blocks
// ("p_r_o_g_" n ">" program "<p_r_o_g_" n); npos when it is not.
std::size_t SizedBlockEnd(std::string_view text, std::size_t start, std::size_t combiSize,
                          const std::vector<std::size_t>& programSizes) {
  if (combiSize == 0) return std::string_view::npos;
  std::size_t pos = start + combiSize;
  while (HasAt(text, pos, "p_r_o_g_") && HasAt(text, pos + 9, ">")) {
    const char timbre = text[pos + 8];
    std::size_t next = std::string_view::npos;
    for (const std::size_t length : programSizes) {
      const std::size_t close = pos + 10 + length;
      if (HasAt(text, close, "<p_r_o_g_") && HasAt(text, close + 9, std::string_view(&timbre, 1))) {
        next = close + 10;
        break;
      }
    }
    if (next == std::string_view::npos) return std::string_view::npos;
    pos = next;
  }
  return HasAt(text, pos, kCloseTag) ? pos : std::string_view::npos;
}

std::vector<Bytes> SplitBlocks(std::string_view text, std::size_t combiSize,
                               const std::vector<std::size_t>& programSizes) {
  std::vector<Bytes> records;
  if (combiSize > 0) {
    // Block by block from the start, each cut by its length: the next block
    // opens right after the closing tag. A block that is not a whole
    // combination with whole program blocks ends the reading.
    std::size_t p = 0;
    while (HasAt(text, p, kOpenTag) && p + kTagLength <= text.size()) {
      const std::size_t end = SizedBlockEnd(text, p + kTagLength, combiSize, programSizes);
      if (end == std::string_view::npos) break;
      records.emplace_back(text.substr(p + kTagLength, end - p - kTagLength));
      p = end + kTagLength;
    }
    return records;
  }
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t a = text.find(kOpenTag, p);
    const std::size_t b = text.find(kCloseTag, p);
    // No closing tag: an opening tag alone ends nothing, so nothing follows.
    if (b == std::string_view::npos) break;
    if (a != std::string_view::npos && a < b && b >= a + kTagLength)
      records.emplace_back(text.substr(a + kTagLength, b - a - kTagLength));
    p = b + 2;
  }
  return records;
}

}  // namespace

std::vector<Bytes> SplitCombiLibrary(std::string_view text) { return SplitBlocks(text, 0, {}); }

std::vector<Bytes> SplitCombiLibrary(std::string_view text, std::size_t combiSize,
                                     const std::vector<std::size_t>& programSizes) {
  return SplitBlocks(text, combiSize, programSizes);
}

CategoryLibrary::CategoryLibrary(Application& app, CategoryLibraryKind kind) : app_(app), kind_(kind) {}

LibraryTraits CategoryLibrary::Traits() const {
  switch (kind_) {
    case CategoryLibraryKind::Combis: return CombiLibraryTraits(app_);
    case CategoryLibraryKind::Moss: return MossLibraryTraits(app_);
    default: return ProgramLibraryTraits(app_);
  }
}

std::string CategoryLibrary::Caption() const {
  return ModelName() + (captionTail_.empty() ? Traits().TitleWord : captionTail_);
}

std::string CategoryLibrary::ModelName() const { return app_.State().Profile.ModelName; }

int CategoryLibrary::Count(int category) const {
  if (category < 0 || category >= kLibraryCategories) return 0;
  return static_cast<int>(Categories[static_cast<std::size_t>(category)].size());
}

int CategoryLibrary::TotalCount() const {
  int n = 0;
  for (const auto& c : Categories) n += static_cast<int>(c.size());
  return n;
}

int CategoryLibrary::CategoryOf(std::string_view record) const {
  if (!rec::Has(record, Traits().CategoryOffset)) return -1;
  return rec::Get(record, Traits().CategoryOffset);
}

std::string CategoryLibrary::CategoryName(int value) const {
  const ModelProfile& p = app_.State().Profile;
  const auto& names = IsCombi() ? p.CombiCategoryNames : p.ProgramCategoryNames;
  return names[static_cast<std::size_t>(((value % 16) + 16) % 16)];
}

std::string CategoryLibrary::ItemName(std::string_view record) const { return std::string(record.substr(0, 16)); }

void CategoryLibrary::Notify() {
  if (Changed) Changed();
}

bool CategoryLibrary::KeepsRecord(const Bytes& record) const {
  if (IsCombi()) return static_cast<int>(record.size()) >= Traits().RecordSize;
  return static_cast<int>(record.size()) == Traits().RecordSize;
}

Bytes CategoryLibrary::FiledForm(const Bytes& record) const {
  if (!IsCombi()) return record;
  // A bare combination takes the programs of its timbres along; one that
  // carries them already is filed as it is.
  Triton_Combi_Class combi(app_.State());
  combi.Initialize(record);
  return combi.CData;
}

FilingOutcome CategoryLibrary::AddToCategory(Bytes& record) {
  LibraryChanged = 1;
  FilingOutcome out;
  // A record too short for its category byte is never filed.
  if (!rec::Has(record, Traits().CategoryOffset)) {
    out.Result = FilingResult::WrongSize;
    StatusText = Traits().ItemWord + ItemName(record) + " is not a whole record: not filed!";
    return out;
  }
  if (!AutoSorting) rec::Set(record, Traits().CategoryOffset, ShownCategory);
  const int c = CategoryOf(record);
  out.Category = c;
  LastAddedCategory = c;
  if (c > 15) return out;
  if (!KeepsRecord(record)) {
    out.Result = FilingResult::WrongSize;
    if (Traits().Kind == CategoryLibraryKind::Programs && static_cast<int>(record.size()) == kMossProgramSize)
      StatusText = Traits().ItemWord + ItemName(record) + " is a MOSS program: it belongs in the MOSS library!";
    else
      StatusText = Traits().ItemWord + ItemName(record) + " has not the size of a " + ModelName() +
                   " record: not filed!";
    return out;
  }
  auto& category = Categories[static_cast<std::size_t>(c)];
  if (std::find(category.begin(), category.end(), record) != category.end()) {
    out.Result = FilingResult::Duplicate;
    StatusText = Traits().ItemWord + ItemName(record) + " exists already in " + CategoryName(c) + "!";
    return out;
  }
  StatusText = " Adding: " + ItemName(record) + " -> " + CategoryName(c);
  category.push_back(FiledForm(record));
  out.Result = FilingResult::Filed;
  return out;
}

void CategoryLibrary::HighLightCat(int category) {
  if (category < 0 || category > 15) return;
  HighlightedCategory = category;
}

void CategoryLibrary::ShowCategoryNumber(int category) {
  if (category < 0 || category > 15) return;
  HighLightCat(category);
  ShownCategory = category;
  Notify();
}

void CategoryLibrary::SortItOut(const std::vector<Bytes>& records) {
  if (records.empty()) return;
  LibraryChanged = 1;
  for (const Bytes& r : records) {
    Bytes copy = r;
    AddToCategory(copy);
  }
  HighLightCat(CategoryOf(records.back()));
  Notify();
}

void CategoryLibrary::DeleteRows(int a, int b) {
  auto& shown = Categories[static_cast<std::size_t>(ShownCategory)];
  const int n = static_cast<int>(shown.size());
  if (a < 1 || b < 1 || a > n) return;
  const int lo = std::min(a, b), hi = std::min(std::max(a, b), n);
  LibraryChanged = 1;
  shown.erase(shown.begin() + (lo - 1), shown.begin() + hi);
  Notify();
}

void CategoryLibrary::CopyRows(int a, int b) {
  const auto& shown = Shown();
  const int n = static_cast<int>(shown.size());
  if (a < 1 || b < 1 || a > n) return;
  const int lo = std::min(a, b), hi = std::min(std::max(a, b), n);
  int slot = 0;
  for (int r = lo; r <= hi; ++r, ++slot) {
    const Bytes& record = shown[static_cast<std::size_t>(r - 1)];
    if (IsCombi())
      CopyCombiToBuffer(app_, record, slot);
    else
      CopyProgramToBuffer(app_, record, slot);
  }
  Notify();
}

void CategoryLibrary::CutRows(int a, int b) {
  CopyRows(a, b);
  DeleteRows(a, b);
}

void CategoryLibrary::PasteAdd() {
  CopyBuffers& copies = app_.State().Copies;
  SlottedCopyBuffer& buffer = IsCombi() ? copies.Combis : Traits().Kind == CategoryLibraryKind::Moss ? copies.Moss : copies.Programs;
  if (!buffer.Filled) return;
  for (int n = 0; n < buffer.Count && n < static_cast<int>(buffer.Slots.size()); ++n)
    AddToCategory(buffer.Slots[static_cast<std::size_t>(n)]);
  LibraryChanged = 1;
  Notify();
}

void CategoryLibrary::RenameRow(int row, std::string_view text) {
  auto& shown = Categories[static_cast<std::size_t>(ShownCategory)];
  if (row < 1 || row > static_cast<int>(shown.size())) return;
  std::string name(text.substr(0, 16));
  name.resize(16, ' ');
  rec::Put(shown[static_cast<std::size_t>(row - 1)], 1, name);
  // A new name is a change to keep.
  LibraryChanged = 1;
  Notify();
}

void CategoryLibrary::SortShown() {
  auto& shown = Categories[static_cast<std::size_t>(ShownCategory)];
  // The key: the first ten characters, then the place in decimal; compared
  // as text without regard to case, so place 10 comes before place 2.
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) keys.emplace_back(shown[i].substr(0, 10) + std::to_string(i), i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& x, const auto& y) { return TextLessIgnoringCase(x.first, y.first); });
  std::vector<Bytes> sorted;
  sorted.reserve(shown.size());
  for (const auto& k : keys) sorted.push_back(std::move(shown[k.second]));
  shown = std::move(sorted);
  // A new order is a change to keep.
  LibraryChanged = 1;
  Notify();
}

void CategoryLibrary::ChangeCategory(int row, int newCategory) {
  const auto& shown = Shown();
  if (row < 1 || row > static_cast<int>(shown.size()) || newCategory < 0 || newCategory > 15) return;
  Bytes record = shown[static_cast<std::size_t>(row - 1)];
  if (CategoryOf(record) == newCategory) return;
  DeleteRows(row, row);
  rec::Set(record, Traits().CategoryOffset, newCategory);
  const bool autoSorting = AutoSorting;
  AutoSorting = true;
  AddToCategory(record);
  AutoSorting = autoSorting;
  Notify();
}

void CategoryLibrary::MoveRowsToArrow(int a, int b) {
  if (a < 1 || b < 1) return;
  const bool autoSorting = AutoSorting;
  AutoSorting = false;
  CutRows(a, b);
  ShowCategoryNumber(ArrowCategory);
  PasteAdd();
  AutoSorting = autoSorting;
  Notify();
}

void CategoryLibrary::SwapRows(int a, int b) {
  auto& shown = Categories[static_cast<std::size_t>(ShownCategory)];
  const int n = static_cast<int>(shown.size());
  if (a < 1 || b < 1 || a > n || b > n || a == b) return;
  std::swap(shown[static_cast<std::size_t>(a - 1)], shown[static_cast<std::size_t>(b - 1)]);
  LibraryChanged = 1;
  Notify();
}

void CategoryLibrary::FileBank(int bank) {
  const TritonImage& image = app_.State().EditorImage;
  for (int n = 0; n < kSlots; ++n) {
    Bytes record = IsCombi() ? image.Combi(bank, n) : image.Program(bank, n);
    AddToCategory(record);
  }
  Notify();
}

void CategoryLibrary::AddCurrent() {
  Bytes record = IsCombi() ? app_.Pages().BuildCurrentCombi() : app_.Pages().BuildCurrentProgram();
  AddToCategory(record);
  Notify();
}

bool CategoryLibrary::Load_Lib_Files(const std::filesystem::path& path) {
  Bytes file;
  if (!ReadFileReporting(path, file, kLibraryFileCap, app_.Ui())) return false;
  const ModelProfile& p = app_.State().Profile;
  const std::size_t size = static_cast<std::size_t>(Traits().RecordSize);
  const std::size_t sysexLength =
      static_cast<std::size_t>(IsCombi() ? p.CombiBankSysExLength : p.ProgramBankSysExLength);
  std::vector<Bytes> records;
  auto cut = [&](std::string_view data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      records.push_back(i * size < data.size() ? Bytes(data.substr(i * size, size)) : Bytes());
  };
  if (IsCombi() && file.compare(0, 6, kOpenTag) == 0) {
    records = SplitCombiLibrary(file, size,
                                {static_cast<std::size_t>(p.ProgramRecordLength()), static_cast<std::size_t>(kMossProgramSize)});
  } else if (size > 0 && file.size() % size == 0) {
    cut(file, file.size() / size);
  } else if (file.size() == sysexLength && file.size() > 9) {
    Bytes data;
    DecodeBankData(std::string_view(file).substr(8, file.size() - 9), data);
    cut(data, kSlots);
  } else {
    return false;
  }
  captionTail_ = Traits().LoadedTitleWord + path.string();
  SortItOut(records);
  LibraryFileName = path.string();
  Notify();
  return true;
}

Bytes CategoryLibrary::LibraryFileData() const {
  Bytes data;
  int k = 0;
  for (const auto& category : Categories) {
    for (const Bytes& record : category) {
      if (IsCombi())
        data += WrapArrangementBlock(k++ % 10000, record);
      else
        data += record;
    }
  }
  return data;
}

bool CategoryLibrary::Save() {
  if (LibraryFileName.size() < 5 || LowerTail(LibraryFileName, 3) != Traits().Extension) return SaveAs();
  if (!SaveFileReporting(LibraryFileName, LibraryFileData(), app_.Ui())) return false;
  captionTail_ = Traits().TitleWord + " - " + LibraryFileName;
  LibraryChanged = 0;
  Notify();
  return true;
}

bool CategoryLibrary::SaveAs() {
  std::string path = LibraryFileName;
  if (!app_.FileDialogs().ShowFileDialog(Traits().SaveKind, path, "save")) return false;
  LibraryFileName = path;
  return Save();
}

void CategoryLibrary::AskToSave() {
  if (LibraryChanged != 1) return;
  if (app_.Ui().ShowConfirm(Traits().SaveQuestion + "\r\n" + LibraryFileName)) Save();
}

void CategoryLibrary::New() {
  AskToSave();
  LibraryFileName.clear();
  LibraryChanged = 0;
  for (auto& c : Categories) c.clear();
  captionTail_.clear();
  Notify();
}

void CategoryLibrary::LoadLibrary() {
  AskToSave();
  std::string path = LibraryFileName;
  if (!app_.FileDialogs().ShowFileDialog(Traits().OpenKind, path, "open")) return;
  for (auto& c : Categories) c.clear();
  captionTail_.clear();
  LibraryChanged = 0;
  LibraryFileName = path;
  Load_Lib_Files(path);
  Notify();
}

void CategoryLibrary::Import() {
  std::string path;
  if (!app_.FileDialogs().ShowFileDialog(Traits().OpenKind, path, "open")) return;
  LibraryChanged = 1;
  Load_Lib_Files(path);
  Notify();
}

}  // namespace pel
