#include "banks/category_library.h"

#include <algorithm>
#include <utility>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/codec.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "banks/copy_buffers.h"
#include "banks/text_order.h"
#include "combi/triton_combi_class.h"
#include "files/combi_with_programs.h"
#include "files/part_files.h"
#include "program/program_pages.h"

namespace pel {
namespace {

constexpr int kSlots = 128;
const char kOpenTag[] = ">c_arr";
const char kCloseTag[] = "<c_arr";
constexpr std::size_t kTagLength = 10;  // the tag and its four digits

}  // namespace

LibraryTraits ProgramLibraryTraits(const Application& app) {
  const ModelProfile& p = app.State().Profile;
  LibraryTraits t;
  t.Kind = CategoryLibraryKind::Programs;
  t.CategoryOffset = p.Program.CategoryOffset;
  t.RecordSize = p.ProgramRecordLength();
  t.ItemWord = " Program: ";
  t.SaveQuestion = "Save Program Library? ";
  t.StartCaption = "Triton Program Library";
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
  t.StartCaption = "Triton Combination Library";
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
  t.RecordSize = form::kMossProgram;
  // Its own words: its question never reads as the program library's.
  t.SaveQuestion = "Save MOSS Program Library? ";
  t.TitleWord = " MOSS Program Library";
  t.StartCaption = app.State().Profile.ModelName + t.TitleWord;
  t.LoadedTitleWord = " MOSS Program Library - ";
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
// the record is a whole combination followed by whole timbre program blocks;
// npos when it is not.
std::size_t SizedBlockEnd(std::string_view text, std::size_t start, std::size_t combiSize,
                          const std::vector<std::size_t>& programSizes) {
  if (combiSize == 0 || start + combiSize > text.size()) return std::string_view::npos;
  const std::size_t pos = EmbeddedProgramBlocksEnd(text, start + combiSize, programSizes);
  return HasAt(text, pos, kCloseTag) ? pos : std::string_view::npos;
}

// The four digits after a tag at `pos` as a number, -1 when they are not
// four decimal digits.
int TagNumber(std::string_view text, std::size_t pos) {
  if (pos + kTagLength > text.size()) return -1;
  int n = 0;
  for (std::size_t i = pos + 6; i < pos + kTagLength; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

// Where the line ends (CR, LF) that close a text begin: the text's size
// when it does not end in one.
std::size_t LineEndsStart(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n')) --end;
  return end;
}

// Whether a text ends in a closing block tag with its four digits, line ends
// after it aside: the last block of a combination library.
bool EndsInCloseTag(std::string_view text) {
  const std::size_t end = LineEndsStart(text);
  return end >= kTagLength && HasAt(text, end - kTagLength, kCloseTag) && TagNumber(text, end - kTagLength) >= 0;
}

std::vector<Bytes> SplitUnsized(std::string_view text) {
  std::vector<Bytes> records;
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

std::vector<Bytes> SplitCombiLibrary(std::string_view text) { return SplitUnsized(text); }

std::vector<Bytes> SplitCombiLibrary(std::string_view text, std::size_t combiSize,
                                     const std::vector<std::size_t>& programSizes) {
  if (combiSize == 0) return SplitUnsized(text);
  return ReadCombiLibraryBlocks(text, combiSize, programSizes).Records;
}

CombiLibraryBlocks ReadCombiLibraryBlocks(std::string_view text, std::size_t combiSize,
                                          const std::vector<std::size_t>& programSizes) {
  CombiLibraryBlocks out;
  // Block by block from the start, each cut by its length: the next block
  // opens right after the closing tag. A block that is not a whole
  // combination with whole program blocks ends the reading.
  std::size_t p = 0;
  bool numbered = true;  // every block read so far carries its running number
  while (HasAt(text, p, kOpenTag) && p + kTagLength <= text.size()) {
    const std::size_t end = SizedBlockEnd(text, p + kTagLength, combiSize, programSizes);
    if (end == std::string_view::npos) break;
    const int k = static_cast<int>(out.Records.size() % 10000);
    if (TagNumber(text, p) != k || TagNumber(text, end) != k) numbered = false;
    out.Records.emplace_back(text.substr(p + kTagLength, end - p - kTagLength));
    p = end + kTagLength;
  }
  // Line ends after the last block, as a text editor or a transfer may leave
  // them, are no part of the library.
  const std::size_t textEnd = LineEndsStart(text);
  if (p >= textEnd) return out;
  out.Whole = false;
  // The file's last block closes the text: its number, one past it, is the
  // count of blocks the file holds, known only modulo 10000 (the numbers have
  // four digits), provided the blocks read were numbered from 0 in order.
  if (!numbered || textEnd < p + kTagLength) return out;
  const std::size_t last = textEnd - kTagLength;
  const int lastNumber = HasAt(text, last, kCloseTag) ? TagNumber(text, last) : -1;
  if (lastNumber < 0) return out;
  const int read = static_cast<int>(out.Records.size() % 10000);
  const int residue = ((lastNumber + 1 - read) % 10000 + 10000) % 10000;
  // Which counts of unread blocks the bytes left can hold: every block after
  // the damaged one is a whole combination between its tags, with at most
  // eight program blocks; the damaged block may have lost bytes, but is no
  // longer than a whole block. Only one count that fits is an answer.
  const std::size_t left = textEnd - p;
  const std::size_t largestProgram =
      programSizes.empty() ? 0 : *std::max_element(programSizes.begin(), programSizes.end());
  const std::size_t smallest = combiSize + 2 * kTagLength;
  const std::size_t largest = smallest + (programSizes.empty() ? 0 : 8 * (largestProgram + 2 * kTagLength));
  int fits = 0;
  std::size_t found = 0;
  for (std::size_t unread = residue == 0 ? 10000 : static_cast<std::size_t>(residue);
       (unread - 1) * smallest <= left; unread += 10000) {
    if (left <= unread * largest) {
      ++fits;
      found = unread;
    }
  }
  if (fits == 1) out.Unread = static_cast<int>(found);
  return out;
}

CategoryLibrary::CategoryLibrary(Application& app, CategoryLibraryKind kind)
    : LibraryFile(app.FileDialogs(), app.Ui()), app_(app), kind_(kind) {}

LibraryTraits CategoryLibrary::Traits() const {
  switch (kind_) {
    case CategoryLibraryKind::Combis: return CombiLibraryTraits(app_);
    case CategoryLibraryKind::Moss: return MossLibraryTraits(app_);
    default: return ProgramLibraryTraits(app_);
  }
}

int CategoryLibrary::CategoryOffset() const {
  const ModelProfile& p = app_.State().Profile;
  return IsCombi() ? p.Combi.CategoryOffset : p.Program.CategoryOffset;
}

int CategoryLibrary::RecordSize() const {
  const ModelProfile& p = app_.State().Profile;
  switch (kind_) {
    case CategoryLibraryKind::Combis: return p.CombiRecordLength();
    case CategoryLibraryKind::Moss: return form::kMossProgram;
    default: return p.ProgramRecordLength();
  }
}

std::string CategoryLibrary::ModelName() const { return app_.State().Profile.ModelName; }

int CategoryLibrary::Count(int category) const {
  if (category < 0 || category >= kLibraryCategories) return 0;
  return static_cast<int>(categories_[static_cast<std::size_t>(category)].size());
}

int CategoryLibrary::TotalCount() const {
  int n = 0;
  for (const auto& c : categories_) n += static_cast<int>(c.size());
  return n;
}

int CategoryLibrary::CategoryOf(std::string_view record) const {
  const int at = CategoryOffset();
  if (!rec::Has(record, at)) return -1;
  return rec::Get(record, at) % kLibraryCategories;
}

void CategoryLibrary::SetCategory(Bytes& record, int category) const {
  const int at = CategoryOffset();
  rec::Set(record, at, (rec::Get(record, at) & 0xF0) | (category & 0x0F));
}

std::string CategoryLibrary::CategoryName(int value) const {
  const ModelProfile& p = app_.State().Profile;
  const auto& names = IsCombi() ? p.CombiCategoryNames : p.ProgramCategoryNames;
  return names[static_cast<std::size_t>(((value % 16) + 16) % 16)];
}

std::string CategoryLibrary::ItemName(std::string_view record) const { return std::string(record.substr(0, 16)); }

void CategoryLibrary::Notify() {
  if (batch_ == 0 && Changed) Changed();
}

bool CategoryLibrary::KeepsSize(std::string_view record) const {
  const std::size_t size = static_cast<std::size_t>(RecordSize());
  if (!IsCombi() || record.size() <= size) return record.size() == size;
  // A combination that carries programs is kept only when they are whole
  // program blocks, as the library file's reader takes them back.
  return EmbeddedProgramBlocksEnd(record, size, ProgramSizes()) == record.size();
}

std::string CategoryLibrary::RecordWord() const {
  const std::string words = Form().RecordsWord;
  return words.substr(0, words.size() - 1);
}

std::string CategoryLibrary::SizeFault(std::string_view record) const {
  const int size = Traits().RecordSize;
  if (Traits().Kind == CategoryLibraryKind::Programs && record.size() == static_cast<std::size_t>(form::kMossProgram))
    return "it is a MOSS program, which the MOSS library keeps";
  return "it is " + std::to_string(record.size()) + " bytes long; the library keeps " + RecordWord() + "s of " +
         std::to_string(size) + " bytes" + (IsCombi() ? " with the programs of their timbres" : "");
}

std::string CategoryLibrary::KeptFault(std::string_view record) const {
  if (!KeepsSize(record)) return SizeFault(record);
  if (IsCombi()) return CombiWithProgramsFault(record, static_cast<std::size_t>(RecordSize()), ProgramSizes());
  return ProgramRecordFault(record);
}

std::string CategoryLibrary::RecordFault(std::string_view offered) const {
  const Bytes record = InOwnForm(offered);
  if (!rec::Has(record, CategoryOffset()) || !KeepsSize(record)) return SizeFault(record);
  return KeptFault(ConvertToLibraryForm(record));
}

Bytes CategoryLibrary::InOwnForm(std::string_view record) const {
  Bytes own(record);
  const int size = RecordSize();
  switch (kind_) {
    case CategoryLibraryKind::Programs: (void)ConvertProgramRecord(record, size, own); break;
    case CategoryLibraryKind::Combis: (void)ConvertCombiWithPrograms(record, size, own); break;
    case CategoryLibraryKind::Moss: break;  // one form
  }
  return own;
}

std::vector<std::size_t> CategoryLibrary::ProgramSizes() const {
  return {static_cast<std::size_t>(app_.State().Profile.ProgramRecordLength()),
          static_cast<std::size_t>(form::kMossProgram)};
}

Bytes CategoryLibrary::ConvertToLibraryForm(const Bytes& record) const {
  if (!IsCombi()) return record;
  // A bare combination takes the programs of its timbres along; one that
  // carries them already is filed as it is.
  Triton_Combi_Class combi(app_.State());
  combi.Initialize(record);
  return combi.CData;
}

FilingOutcome CategoryLibrary::AddToCategory(Bytes& record, FilingPolicy policy, FilingMark mark) {
  FilingOutcome out;
  // A program of the library's size (a MOSS program: always) is in its form
  // already; a combination's programs may not be.
  if (IsCombi() || (kind_ == CategoryLibraryKind::Programs && record.size() != static_cast<std::size_t>(RecordSize())))
    record = InOwnForm(record);
  // A record too short for its category byte is never filed.
  if (!rec::Has(record, CategoryOffset())) {
    out.Result = FilingResult::WrongSize;
    out.Why = SizeFault(record);
    StatusText = Traits().ItemWord + ItemName(record) + " is not a whole record: not filed!";
    return out;
  }
  if (policy == FilingPolicy::ShownCategory) SetCategory(record, ShownCategory);
  // The byte's other bits stay as they are: the record is kept byte for byte.
  const int c = CategoryOf(record);
  out.Category = c;
  LastAddedCategory = c;
  // Like with like: a bare combination is compared, and kept, in the form it
  // is filed in, with the programs of its timbres; and checked in that form
  // before anything is placed.
  Bytes filed = KeepsSize(record) ? ConvertToLibraryForm(record) : Bytes();
  if (filed.empty() || !KeepsSize(filed)) {
    out.Result = FilingResult::WrongSize;
    out.Why = SizeFault(filed.empty() ? std::string_view(record) : std::string_view(filed));
    if (Traits().Kind == CategoryLibraryKind::Programs && static_cast<int>(record.size()) == form::kMossProgram)
      StatusText = Traits().ItemWord + ItemName(record) + " is a MOSS program: it belongs in the MOSS library!";
    else
      StatusText = Traits().ItemWord + ItemName(record) + " has not the size of a " + ModelName() +
                   " record: not filed!";
    return out;
  }
  if (std::string why = KeptFault(filed); !why.empty()) {
    out.Result = FilingResult::OtherForm;
    out.Why = std::move(why);
    return out;
  }
  auto& category = categories_[static_cast<std::size_t>(c)];
  RecordIndex& index = index_[static_cast<std::size_t>(c)];
  if (index.Holds(category, filed)) {
    out.Result = FilingResult::Duplicate;
    StatusText = Traits().ItemWord + ItemName(record) + " exists already in " + CategoryName(c) + "!";
    return out;
  }
  StatusText = " Adding: " + ItemName(record) + " -> " + CategoryName(c);
  category.push_back(std::move(filed));
  index.Appended(category);
  // Only a record filed changes the library: a duplicate or a record of
  // another form leaves it as it was.
  if (mark == FilingMark::Mark) MarkChanged();
  out.Result = FilingResult::Filed;
  RecordFiled(c);
  return out;
}

int CategoryLibrary::FileRecords(const std::vector<Bytes>& records, FilingPolicy policy) {
  int filed = 0, refused = 0;
  std::size_t first = 0;
  std::string why;
  for (std::size_t i = 0; i < records.size(); ++i) {
    Bytes copy = records[i];
    FilingOutcome out = AddToCategory(copy, policy);
    if (out.Result == FilingResult::Filed) ++filed;
    if (out.Result != FilingResult::OtherForm || refused++ > 0) continue;
    first = i;
    why = std::move(out.Why);
  }
  // Said once for the whole road.
  if (refused > 0) app_.Ui().ShowMessage(NotAddedToLibraryMessage(records.size(), refused, first, why, RecordWord()));
  return filed;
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
  FileRecords(records, BoxPolicy());
  // The grid keeps the category it showed, and the label names it.
  HighLightCat(ShownCategory);
  Notify();
}

void CategoryLibrary::DeleteRows(int a, int b) {
  auto& shown = ShownRecords();
  const int n = static_cast<int>(shown.size());
  if (a < 1 || b < 1 || a > n) return;
  const int lo = std::min(a, b), hi = std::min(std::max(a, b), n);
  MarkChanged();
  shown.erase(shown.begin() + (lo - 1), shown.begin() + hi);
  Notify();
}

void CategoryLibrary::CopyRows(int a, int b) {
  const auto& shown = Shown();
  const int n = static_cast<int>(shown.size());
  if (a < 1 || b < 1 || a > n) return;
  const int lo = std::min(a, b), hi = std::min(std::max(a, b), n);
  const std::vector<Bytes> rows(shown.begin() + (lo - 1), shown.begin() + hi);
  if (IsCombi())
    CopyCombisToBuffer(app_, rows);
  else
    CopyProgramsToBuffer(app_, rows);
  Notify();
}

void CategoryLibrary::CutRows(int a, int b) {
  CopyRows(a, b);
  DeleteRows(a, b);
}

void CategoryLibrary::PasteAdd(FilingPolicy policy) {
  CopyBuffers& copies = app_.State().Copies;
  const CopyBufferKind kind = IsCombi()                                      ? CopyBufferKind::Combis
                              : Traits().Kind == CategoryLibraryKind::Moss ? CopyBufferKind::Moss
                                                                             : CopyBufferKind::Programs;
  const SlottedCopyBuffer& buffer = copies.Buffer(kind);
  if (!buffer.Filled()) return;
  std::vector<Bytes> records;
  for (int n = 0; n < buffer.Count(); ++n) records.push_back(buffer.Slot(n));
  FileRecords(records, policy);
  // Filed under the category shown, the buffer's records take it too: those
  // of the library's form (the category byte of another form lies elsewhere).
  if (policy == FilingPolicy::ShownCategory)
    for (int n = 0; n < static_cast<int>(records.size()); ++n) {
      Bytes record = records[static_cast<std::size_t>(n)];
      if (!rec::Has(record, Traits().CategoryOffset) || !KeepsSize(record)) continue;
      SetCategory(record, ShownCategory);
      copies.Rewrite(kind, app_.State().Profile, n, std::move(record));
    }
  Notify();
}

void CategoryLibrary::RenameRow(int row, std::string_view text) {
  auto& shown = ShownRecords();
  if (row < 1 || row > static_cast<int>(shown.size())) return;
  std::string name(text.substr(0, 16));
  name.resize(16, ' ');
  Bytes& record = shown[static_cast<std::size_t>(row - 1)];
  // A new name is a change to keep; the same name again changes nothing.
  if (record.substr(0, 16) != name) MarkChanged();
  rec::Put(record, 1, name);
  Notify();
}

void CategoryLibrary::SortShown() {
  auto& shown = ShownRecords();
  // The key: the first ten characters, then the place in decimal; compared
  // as text without regard to case, so place 10 comes before place 2.
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) keys.emplace_back(shown[i].substr(0, 10) + std::to_string(i), i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& x, const auto& y) { return TextLessIgnoringCase(x.first, y.first); });
  std::vector<Bytes> sorted;
  sorted.reserve(shown.size());
  bool moved = false;
  for (const auto& k : keys) {
    moved = moved || k.second != sorted.size();
    sorted.push_back(std::move(shown[k.second]));
  }
  shown = std::move(sorted);
  // A new order is a change to keep.
  if (moved) MarkChanged();
  Notify();
}

void CategoryLibrary::ChangeCategory(int row, int newCategory) {
  const auto& shown = Shown();
  if (row < 1 || row > static_cast<int>(shown.size()) || newCategory < 0 || newCategory > 15) return;
  Bytes record = shown[static_cast<std::size_t>(row - 1)];
  if (CategoryOf(record) == newCategory) return;
  DeleteRows(row, row);
  SetCategory(record, newCategory);
  AddToCategory(record, FilingPolicy::OwnCategory);
  Notify();
}

void CategoryLibrary::MoveRowsToArrow(int a, int b) {
  if (a < 1 || b < 1) return;
  CutRows(a, b);
  ShowCategoryNumber(ArrowCategory);
  PasteAdd(FilingPolicy::ShownCategory);
  Notify();
}

void CategoryLibrary::SwapRows(int a, int b) {
  auto& shown = ShownRecords();
  const int n = static_cast<int>(shown.size());
  if (a < 1 || b < 1 || a > n || b > n || a == b) return;
  std::swap(shown[static_cast<std::size_t>(a - 1)], shown[static_cast<std::size_t>(b - 1)]);
  MarkChanged();
  Notify();
}

void CategoryLibrary::AddBank(int bank) {
  const TritonImage& image = app_.State().EditorImage;
  std::vector<Bytes> records;
  for (int n = 0; n < kSlots; ++n) records.push_back(IsCombi() ? image.Combi(bank, n) : image.Program(bank, n));
  FileRecords(records, BoxPolicy());
  Notify();
}

void CategoryLibrary::AddCurrent() {
  FileRecords({IsCombi() ? app_.Pages().BuildCurrentCombi() : app_.Pages().BuildCurrentProgram()}, BoxPolicy());
  Notify();
}

namespace {

std::string Plural(int n, const std::string& word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

}  // namespace

std::optional<LibraryFileRecords> CategoryLibrary::ReadLibraryFile(const std::filesystem::path& path) const {
  Prompts& ui = app_.Ui();
  Bytes file;
  if (!ReadFileReporting(path, file, kLibraryFileCap, ui)) return std::nullopt;
  const ModelProfile& p = app_.State().Profile;
  const CategoryLibraryKind kind = Traits().Kind;
  const std::size_t size = static_cast<std::size_t>(Traits().RecordSize);
  LibraryFileRecords out;
  auto cut = [&](std::string_view data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      out.Records.push_back(i * size < data.size() ? Bytes(data.substr(i * size, size)) : Bytes());
  };
  // A combination library opens with a block tag and closes with one: either
  // one tells it from bare records, so that a library whose first bytes are
  // damaged is not taken for combinations of 448 bytes when its length
  // happens to allow it.
  if (IsCombi() && (file.compare(0, 6, kOpenTag) == 0 || EndsInCloseTag(file))) {
    CombiLibraryBlocks blocks = ReadCombiLibraryBlocks(file, size, ProgramSizes());
    if (!blocks.Whole && blocks.Records.empty()) {
      const std::string count = blocks.Unread > 0 ? Plural(blocks.Unread, "combination") : "combinations";
      ui.ShowMessage(LibraryNotLoadedMessage(
          path.string(), "This combination library is damaged: none of its " + count + " could be read."));
      return std::nullopt;
    }
    out.Records = std::move(blocks.Records);
    out.Partial = !blocks.Whole;
    out.Unread = blocks.Unread;
  } else {
    // Whole records of the library's form, or a bank of them as the part's
    // one reader takes it, raw or as a dump: the MOSS library the MOSS bank
    // that bank F's Save Bank writes. Records of another part's form are no
    // programs or combinations.
    const int bankKind = IsCombi()                           ? kKindCombiBankLoad
                         : kind == CategoryLibraryKind::Moss ? kKindMossBankLoad
                                                             : kKindProgramBankLoad;
    const auto rule = IsCombi() ? CombiRecordFault : ProgramRecordFault;
    const std::string word = IsCombi() ? "combination" : "program";
    std::string fault;
    Bytes data;
    int dumped = 0;
    bool taken = false;
    if (size > 0 && file.size() % size == 0) {
      fault = RecordsFault(file, static_cast<int>(size), word, rule);
      taken = fault.empty();
      if (taken) cut(file, file.size() / size);
    } else if (ParsePartFile(p, bankKind, file, data, &fault, &dumped) && dumped == static_cast<int>(size)) {
      taken = true;
      cut(data, kSlots);
    }
    // A bank of another model's records says so.
    if (!taken && fault.empty() && ParsePartFile(p, bankKind, file, data, nullptr, &dumped) &&
        dumped != static_cast<int>(size))
      fault = OtherRecordSizeFault(bankKind, dumped, static_cast<int>(size), "this library");
    if (!taken) {
      const std::string what = kind == CategoryLibraryKind::Moss ? "a MOSS program library or MOSS bank file"
                               : IsCombi() ? "a combination library or combination bank file of the " + ModelName()
                                           : "a program library or program bank file of the " + ModelName();
      const std::string detail = PartFileRefusedDetail(file, bankKind, fault);
      ui.ShowMessage(
          LibraryNotLoadedMessage(path.string(), "This file is not " + what + (detail.empty() ? "" : "; " + detail) + "."));
      return std::nullopt;
    }
  }
  return out;
}

std::optional<LibraryFileContents> CategoryLibrary::ReadFile(const std::string& path) {
  std::optional<LibraryFileRecords> read = ReadLibraryFile(path);
  if (!read) return std::nullopt;
  LibraryFileContents out;
  out.Records = std::move(read->Records);
  if (!read->Partial) return out;
  const int loaded = static_cast<int>(out.Records.size());
  const std::string first = loaded == 1 ? "first" : "first " + std::to_string(loaded);
  const std::string lost = read->Unread > 0 ? Plural(read->Unread, "combination") + " could not be read"
                                            : "the combinations after the " + first + " could not be read";
  const std::string kept = loaded == 1 ? "The combination before the damaged one was loaded"
                                       : "The " + Plural(loaded, "combination") + " before the damaged one were loaded";
  out.Damage = "This combination library is damaged: " + lost + ".\n" + kept + ".";
  return out;
}

RecordsTaken CategoryLibrary::TakeEach(const std::vector<Bytes>& records, LibraryTake how,
                                        const std::function<FilingOutcome(Bytes&, FilingPolicy)>& add) {
  // A library file is read back as it was saved: each record to its own
  // category. The box is for records filed from elsewhere.
  const FilingPolicy policy = how == LibraryTake::Load ? FilingPolicy::OwnCategory : BoxPolicy();
  return TakeRecordsThroughGate(records, RecordWord(), [&](const Bytes& r, bool& took) {
    Bytes copy = r;
    FilingOutcome out = add(copy, policy);
    took = out.Result == FilingResult::Filed;
    return out.Why;
  });
}

RecordsTaken CategoryLibrary::TakeRecords(const std::vector<Bytes>& records, LibraryTake how) {
  RecordsTaken out = TakeEach(records, how, [this](Bytes& r, FilingPolicy policy) {
    return AddToCategory(r, policy, FilingMark::Unmarked);
  });
  // Loaded afresh, imported or dropped: the grid keeps the category it
  // showed, and the category label names that one.
  HighLightCat(ShownCategory);
  Notify();
  return out;
}

LibraryFileForm CategoryLibrary::Form() const {
  const LibraryTraits t = Traits();
  LibraryFileForm f;
  f.Extension = t.Extension;
  f.OpenKind = t.OpenKind;
  f.SaveKind = t.SaveKind;
  f.NewQuestion = f.LoadQuestion = f.QuitQuestion = t.SaveQuestion;
  f.RecordsWord = kind_ == CategoryLibraryKind::Combis ? "combinations"
                  : kind_ == CategoryLibraryKind::Moss ? "MOSS programs"
                                                       : "programs";
  // Dropped files are filed into the library, as Import files them.
  f.DropReplaces = false;
  f.StartCaption = t.StartCaption;
  f.ModelName = ModelName();
  f.NewCaption = t.TitleWord;
  f.LoadedCaption = t.LoadedTitleWord;
  f.SavedCaption = t.TitleWord + " - ";
  return f;
}

std::string CategoryLibrary::ReaderFault(const Bytes&) const {
  // Every record filed is one the reader takes back; one of another form
  // (filed for another model) would make the file refused or read in part.
  const std::string word = RecordWord();
  for (int c = 0; c < kLibraryCategories; ++c) {
    const auto& category = categories_[static_cast<std::size_t>(c)];
    for (std::size_t i = 0; i < category.size(); ++i) {
      const std::string named = word + " " + std::to_string(i + 1) + " of the category " + Trimmed(CategoryName(c));
      if (!KeepsSize(category[i]))
        return named + " (" + std::to_string(category[i].size()) + " bytes) is not a whole record of the " + ModelName();
      if (const std::string why = KeptFault(category[i]); !why.empty()) return named + ": " + why;
    }
  }
  return {};
}

Bytes CategoryLibrary::BytesToSave() const {
  Bytes data;
  int k = 0;
  for (const auto& category : categories_) {
    for (const Bytes& record : category) {
      if (IsCombi())
        data += WrapArrangementBlock(k++ % 10000, record);
      else
        data += record;
    }
  }
  return data;
}

void CategoryLibrary::Clear() {
  for (auto& c : categories_) c.clear();
  for (RecordIndex& i : index_) i.Stale();
  Notify();
}

}  // namespace pel
