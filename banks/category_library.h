// The category libraries: programs (or combinations) sorted into the
// instrument's sixteen categories, kept in memory for the run, filled from
// library and bank files, the image's banks, the copy buffer, dragged records
// and the item being edited, and saved as one library file.
//
// A record's category is the byte at the model's category position read as
// the rest of the program reads it, by its low four bits (the byte mod 16):
// a record is filed under that category and kept with the byte as it is, so
// that a library saved holds its records byte for byte (the Triton Extreme's
// factory combinations have bytes of 10h and more). A combination is filed
// with the programs of its
// eight timbres (files/combi_with_programs.h), so that it carries them
// wherever it goes. One model serves both library windows (and the MOSS
// library, which files 604-byte programs): LibraryTraits say what differs.
//
// Rows are counted from 1 within the category shown, as the library grid
// shows them.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/library_files.h"
#include "app/record_index.h"
#include "banks/library_links.h"

namespace pel {

class Application;

inline constexpr int kLibraryCategories = 16;

enum class CategoryLibraryKind { Programs, Combis, Moss };

// What tells one library from another.
struct LibraryTraits {
  CategoryLibraryKind Kind = CategoryLibraryKind::Programs;
  int CategoryOffset = 0;       // 1-based position of the category byte
  int RecordSize = 0;           // programs: the one size filed; combinations: the bare record
  std::string ItemWord;         // " Program: " / " Combination: " in status texts
  std::string SaveQuestion;     // "Save Program Library? "
  std::string StartCaption;     // the caption before any file command
  std::string TitleWord;        // " Program Library" / " Combination Library"
  std::string LoadedTitleWord;  // caption after a load: " Program Library - " / " combi Library - "
  std::string Extension;        // "tlp", "tlc"
  int OpenKind = 0;             // file dialog kinds
  int SaveKind = 0;
  std::string IniFile;          // the window's state file
};

// The traits of the model served (record sizes and category positions are
// the model's: 444/352 bytes on the Triton LE).
LibraryTraits ProgramLibraryTraits(const Application& app);
LibraryTraits CombiLibraryTraits(const Application& app);
LibraryTraits MossLibraryTraits(const Application& app);

// What filing one record did.
enum class FilingResult {
  Filed,
  Duplicate,  // the same record is filed in that category already
  WrongSize,  // not a record this library keeps (a MOSS program offered to the program library)
  OtherForm,  // of the library's size, but refused by its part's rule (an effect type past 102)
};

struct FilingOutcome {
  FilingResult Result = FilingResult::WrongSize;
  int Category = -1;  // the record's category, 0-15 (-1 when the record cannot hold one)
  std::string Why;    // why the record was refused (WrongSize, OtherForm); "" otherwise
};

// Where a record offered is filed: under its own category byte, or under
// the category shown (its category byte's low four bits take that category
// first). The "Auto Sorting" box gives the policy of records offered from
// elsewhere; a library file loaded, and a record moved to another category,
// go under their own; rows moved to the arrow's category under the one shown.
enum class FilingPolicy { OwnCategory, ShownCategory };

// Whether a record filed marks the library changed: an edit's filing does; a
// file command's does not, the command settling the mark once it is done.
enum class FilingMark { Mark, Unmarked };

// Cuts a combination library text into its blocks: from each ">c_arr" that
// comes before the next "<c_arr", the text between the ten characters of the
// opening tag and the closing tag. A closing tag without an opening tag before
// it, and an opening tag without a closing tag after it, give nothing.
std::vector<Bytes> SplitCombiLibrary(std::string_view text);

// The same, knowing the record sizes, as the library loader reads its files:
// the blocks are walked from the start of the text by position, each a whole
// combination of `combiSize` bytes followed by whole timbre program blocks
// (programs of one of `programSizes` bytes), and the next opening tag right
// after its closing tag; bytes inside the records that spell a tag are never
// taken for one. A block of any other form ends the reading.
std::vector<Bytes> SplitCombiLibrary(std::string_view text, std::size_t combiSize,
                                     const std::vector<std::size_t>& programSizes);

// The blocks of a combination library text as SplitCombiLibrary cuts them,
// and what could not be read: a block of another form (a damaged one) ends
// the reading, and every block from there on is lost to the reader.
struct CombiLibraryBlocks {
  std::vector<Bytes> Records;
  // The blocks reach the end of the text; line ends (CR, LF) after the last
  // block are left over by editors and transfers and do not count.
  bool Whole = true;
  // How many blocks were not read, when the text tells: the blocks read are
  // numbered 0, 1, 2 ... and the text ends with the closing tag of its last
  // block, whose number gives the count modulo 10000; of the counts that
  // allows, the one the bytes left can hold (each block no smaller than a
  // bare combination and no larger than one with eight programs between its
  // tags). 0 when not known: none, or more than one, fits.
  int Unread = 0;
};
CombiLibraryBlocks ReadCombiLibraryBlocks(std::string_view text, std::size_t combiSize,
                                          const std::vector<std::size_t>& programSizes);

// The records of a library, bank or bank SysEx file, read but not filed yet.
struct LibraryFileRecords {
  std::vector<Bytes> Records;
  // Combination libraries: the file was read only up to a damaged block.
  bool Partial = false;
  int Unread = 0;  // blocks after it, 0 when not known
};

class CategoryLibrary : public LibraryFile {
 public:
  CategoryLibrary(Application& app, CategoryLibraryKind kind);

  // The traits of the model now served.
  LibraryTraits Traits() const;
  CategoryLibraryKind Kind() const { return kind_; }
  bool IsCombi() const { return kind_ == CategoryLibraryKind::Combis; }

  // The records of each category, in their shown order: written only by
  // the filing, the row commands and the file commands, which keep the
  // changed mark.
  const std::array<std::vector<Bytes>, kLibraryCategories>& Categories() const { return categories_; }
  const std::vector<Bytes>& Category(int category) const {
    return categories_[static_cast<std::size_t>(category & 15)];
  }
  const std::vector<Bytes>& Shown() const { return Category(ShownCategory); }
  int Count(int category) const;
  int TotalCount() const;

  int ShownCategory = 0;       // 0-15
  int LastAddedCategory = 0;   // category (0-15) of the last record offered
  int ArrowCategory = 0;
  int HighlightedCategory = 0; // the category label in bold (HighLightCat)
  // The "Auto Sorting" box, and the filing policy it gives.
  bool AutoSorting() const { return autoSorting_; }
  void SetAutoSorting(bool on) { autoSorting_ = on; }
  FilingPolicy BoxPolicy() const { return autoSorting_ ? FilingPolicy::OwnCategory : FilingPolicy::ShownCategory; }
  std::string StatusText;      // first panel of the window's status bar
  // The window's state file lines (each library window keeps its own).
  std::vector<std::string> IniLines;

  // Called after every change a window must show.
  std::function<void()> Changed;

  // The category of a record (its category byte mod 16), -1 when it is too
  // short to hold one.
  int CategoryOf(std::string_view record) const;
  // Entry (value mod 16) of the category names.
  std::string CategoryName(int value) const;
  std::string ItemName(std::string_view record) const;

  // Why the library does not keep a record as it is filed ("" when it
  // does): of another size than the library's records (a combination with
  // programs: followed by anything but whole program blocks), or holding
  // what its part's rule refuses (ProgramRecordFault for programs and MOSS
  // programs, CombiRecordFault for combinations and each program a
  // combination carries). A bare combination is filed with the programs of
  // its timbres, which are checked with it. A record of the other form (a
  // full one of a Bank Manager image on the Triton LE) is judged as it comes
  // in, through its part's one conversion.
  std::string RecordFault(std::string_view record) const;
  // The library's one gate (AddToCategory): files one record under the
  // policy, after checking it as it will be kept (RecordFault). A record of
  // the other form comes in through its part's one conversion (a
  // combination's programs with it), never cut. A record refused, or filed
  // in its category already, changes nothing; the outcome says why. The
  // caller's record becomes the record as it comes in, with
  // FilingPolicy::ShownCategory given the shown category first.
  FilingOutcome AddToCategory(Bytes& record, FilingPolicy policy, FilingMark mark = FilingMark::Mark);
  // Files copies of the records in order under the policy, and says once,
  // in the message window, which of them were refused for their form (a
  // record of another size says so in the status text). Gives how many were
  // filed.
  int FileRecords(const std::vector<Bytes>& records, FilingPolicy policy);
  // Files copies of the records in order as the box says (SortItOut /
  // SortCombisOut); an empty list changes nothing. The grid keeps the
  // category it showed, and the category label names it.
  void SortItOut(const std::vector<Bytes>& records);
  // HighLightCat: values above 15 are ignored.
  void HighLightCat(int category);
  // Shows a category (a click on its label).
  void ShowCategoryNumber(int category);

  // Row commands on the shown category; rows a..b in either order.
  void DeleteRows(int a, int b);
  void CopyRows(int a, int b);
  void CutRows(int a, int b);
  // Files the copy buffer's records under the policy; with
  // FilingPolicy::ShownCategory the buffer's records get the shown category
  // too.
  void PasteAdd(FilingPolicy policy);
  void RenameRow(int row, std::string_view text);
  void SortShown();
  // Moves the record of a row to another category whatever "Auto Sorting"
  // says: its category byte's low four bits become the new category.
  void ChangeCategory(int row, int newCategory);
  // Moves rows a..b to the category at the arrow.
  void MoveRowsToArrow(int a, int b);
  // Exchanges two rows of the shown category.
  void SwapRows(int a, int b);

  // Files every record of an image bank (programs 0-127 of bank n: "Load
  // Programs From").
  void AddBank(int bank);
  // Files the item being edited ("Add Current").
  void AddCurrent();

  // --- Files --------------------------------------------------------------
  // The file commands are the library's (FileCommands(), app/library_files.h).
  // Reads a library, bank or bank SysEx file for them, changing nothing: a
  // refused file (one that cannot be read, is larger than any library, or is
  // of another form) is reported in the message window and gives nothing.
  // The MOSS library reads only whole MOSS programs.
  std::optional<LibraryFileRecords> ReadLibraryFile(const std::filesystem::path& path) const;

  // Takes the records of a file one by one with `add` (AddToCategory, or the
  // MOSS library's own filing, unmarked), and counts those left out: a record not
  // filed that is no copy of one kept, the first named with why. Load files
  // every record under its own category byte, Import as the box says.
  RecordsTaken TakeEach(const std::vector<Bytes>& records, LibraryTake how,
                         const std::function<FilingOutcome(Bytes&, FilingPolicy)>& add);

  // LibraryFile
  LibraryFileForm Form() const override;
  std::optional<LibraryFileContents> ReadFile(const std::string& path) override;
  void Clear() override;
  RecordsTaken TakeRecords(const std::vector<Bytes>& records, LibraryTake how) override;
  Bytes BytesToSave() const override;
  std::string ReaderFault(const Bytes& content) const override;

 protected:
  // Tells the window (Changed), unless a batch holds it back.
  void Notify();
  int batch_ = 0;
  // After the gate filed a record (last in its category).
  virtual void RecordFiled(int /*category*/) {}

 private:
  std::string ModelName() const;
  Bytes ConvertToLibraryForm(const Bytes& record) const;
  // A program or combination of the other form in the library's form (its
  // part's one conversion); any other record as it is, for the checks to
  // refuse.
  Bytes InOwnForm(std::string_view record) const;
  void SetCategory(Bytes& record, int category) const;
  // The size a record is kept at: the library's records, a combination's
  // followed by whole program blocks.
  bool KeepsSize(std::string_view record) const;
  // Why a record as the library keeps it is not of its form (RecordFault
  // without the filing's programs).
  std::string KeptFault(std::string_view record) const;
  std::string SizeFault(std::string_view record) const;
  std::vector<std::size_t> ProgramSizes() const;
  // One record word: "program", "combination", "MOSS program".
  std::string RecordWord() const;

  // The shown category's records to change in place: their index is seen
  // afresh at the next filing.
  std::vector<Bytes>& ShownRecords() {
    const std::size_t c = static_cast<std::size_t>(ShownCategory & 15);
    index_[c].Stale();
    return categories_[c];
  }
  // The traits the filing reads for every record, without the words.
  int CategoryOffset() const;
  int RecordSize() const;

  Application& app_;
  CategoryLibraryKind kind_;
  std::array<std::vector<Bytes>, kLibraryCategories> categories_;
  // The records of each category by their bytes: a duplicate is found
  // without comparing the record with every one of its category.
  std::array<RecordIndex, kLibraryCategories> index_;
  bool autoSorting_ = true;
};

// What other windows ask of the program library: the list goes through its
// batch filing.
class ProgramLibraryLinks : public LibraryLinks {
 public:
  explicit ProgramLibraryLinks(CategoryLibrary& library) : library_(library) {}
  void SortProgramsIntoLibrary(const std::vector<Bytes>& programs) override {
    if (BeforeFiling) BeforeFiling();
    library_.SortItOut(programs);
  }
  // Loads the library window when one is installed.
  std::function<void()> BeforeFiling;

 private:
  CategoryLibrary& library_;
};

}  // namespace pel
