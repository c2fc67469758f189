// The file commands every library shares: New, Load Library, Import, a file
// dropped on the library, Save, Save As and the question at quit or a model
// change. A library (program, combination and MOSS category libraries, drum
// sound, pattern and effect libraries) brings only what is its own: its file
// form and texts, its reader and writer, how it files what it read, and
// whether a dropped file replaces the library or is filed into it.
//
// The rules the commands keep for every library:
// - A changed library is asked for before New, Load Library or a dropped
//   file replaces it, and at quit or a model change, always with the same
//   Yes/No/Cancel question (app/changed_documents.h): Yes saves, and a save
//   that did not happen (the chooser cancelled, a failed write, a library too
//   large for a library file) stops the road with the changes still marked;
//   No goes on without saving; Cancel stops and changes nothing.
// - A file is read and checked whole before anything changes: a refused
//   file leaves the records, the file name, the caption and the changed mark
//   as they were, and the message window says why. A dropped file is read
//   before the question, so a file that will be refused asks nothing.
// - A file name is the library's only once the library is written there, or
//   once the file has loaded whole; a library loaded whole is unchanged. A
//   load that leaves records of the file out, or reads a damaged file in
//   part, says so and keeps no file name, so Save asks where and the file
//   stays as it is. A file imported (or dropped to be filed in) is a source:
//   the library keeps its own name.
// - Save and Save As are every document's (app/changed_documents.h): Save
//   writes to the library's file when its name ends in the library's
//   extension (in any case), otherwise Save As asks. Save As proposes the
//   library's name with the library's extension (a library named after a bank
//   file proposes the file's stem), adds the extension to a name that has
//   none and brings the chooser back for a name of another kind.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/changed_documents.h"

namespace pel {

// What a library brings of its own to the file commands.
struct LibraryFileForm {
  std::string Extension;     // without the dot, lower case: "tlp"
  int OpenKind = 0;          // file dialog kinds
  int SaveKind = 0;
  // The Yes/No/Cancel question before a changed library is dropped.
  std::string NewQuestion;   // before New empties it
  std::string LoadQuestion;  // before Load Library (or a dropped file) replaces it
  std::string QuitQuestion;  // at quit or a model change
  std::string RecordsWord;   // "programs", for the left-out message
  // A file dropped on the library replaces it as Load Library does (asking
  // first), or is filed into it as Import does.
  bool DropReplaces = false;
  // The window caption: StartCaption until a file command names the library;
  // then the model name and NewCaption while it names no file, or the model
  // name, LoadedCaption or SavedCaption and the file.
  std::string StartCaption;
  std::string ModelName;
  std::string NewCaption;
  std::string LoadedCaption;
  std::string SavedCaption;
};

// A library file read whole and checked, not taken yet.
struct LibraryFileContents {
  std::vector<Bytes> Records;
  // The file was read only in part (a damaged file): what was lost, for the
  // message ("This combination library is damaged: ...").
  std::string Damage;
  bool Partial() const { return !Damage.empty(); }
};

// How the records of a file are taken.
enum class LibraryTake {
  Load,    // into the emptied library, each record as it was saved
  Import,  // into the present library, filed as records from anywhere else
};

// What taking a file's records did: how many records the library took, and
// what it left out: records that differ from every record the library kept
// (an exact copy of a record kept loses nothing and is not counted).
struct RecordsTaken {
  int Taken = 0;
  int LeftOut = 0;
  std::string Why;  // "they are not whole records of the Triton"
};

// How a library comes to name a file.
enum class LibraryNaming {
  Start,   // no file command yet
  Loaded,  // a file loaded whole
  Saved,   // the library was written there
  None,    // New, or a load that did not take the whole file
};

class LibraryFile;

// The message of a library file that is refused: the file, why, and that
// that the file cannot be loaded.
std::string LibraryNotLoadedMessage(const std::string& path, const std::string& why);

// The message of a library Save did not write because its own reader would
// refuse the file: the file, why, and that the library keeps its changes.
std::string LibraryNotSavedMessage(const std::string& path, const std::string& why);

// The records offered to a library from anywhere but its own file (the item
// being edited, the copy buffer, a bank listing), each checked with the rule
// the library's reader applies (`fault`: "" for a record of the library's
// form, else what it holds that none does). Those of another form are left
// out, and `Refusal` names the first and why ("" when none was left out): a
// library file holding them could not be loaded again.
struct RecordsToAdd {
  std::vector<Bytes> Records;
  std::string Refusal;
};
// That refusal: of `count` records offered, `refused` were of another form,
// the first (counted from 0) at `first` for `why`.
std::string NotAddedToLibraryMessage(std::size_t count, int refused, std::size_t first, const std::string& why,
                                     const std::string& word);
// `word` names one record: "drum sound".
RecordsToAdd CheckRecordsToAdd(const std::vector<Bytes>& records, const std::string& word,
                               const std::function<std::string(std::string_view)>& fault);

// Offers the records of a file one by one to a library's gate: `take` files
// one, or leaves it out and gives why ("" when it took the record or holds
// the same already; `took` says whether it took it). Counts what was taken
// and left out; Why names the record left out first, counted from 1 ("in
// combination 3 of its 10, the type of master effect 2 is 117 (effect types
// run to 102)"; with several "the first, in ..."). `word` names one record.
RecordsTaken TakeRecordsThroughGate(const std::vector<Bytes>& records, const std::string& word,
                                    const std::function<std::string(const Bytes&, bool& took)>& take);

// The file commands of one library, made with it and living as long: the
// library as a document the user changes (app/changed_documents.h), whose
// Save, Save As and question before it is dropped are the shared ones.
class LibraryFileCommands : public FileDocument {
 public:
  LibraryFileCommands(LibraryFile& library, FileDialog& dialogs, Prompts& prompts)
      : FileDocument(prompts, dialogs), library_(library) {}

  // "&New": a changed library is asked for first. False when it stopped
  // (Cancel, or the save asked for did not happen).
  bool New();
  // "&Load Library": the question, the open chooser, then the file replaces
  // the library. False when nothing was loaded.
  bool LoadLibrary();
  // Import: the open chooser, then the file's records are filed into the
  // library. The library is marked changed only when it took a record: a
  // file whose records it holds already leaves it as it was.
  bool Import();
  // A file dropped from the desktop: replaces the library (LoadFile) or is
  // filed into it (ImportFile), as the library's form says.
  bool Drop(const std::string& path);
  // The file replaces the library: read and checked whole, then a changed
  // library is asked for, so a file that will be refused asks nothing. False
  // when nothing was loaded.
  bool LoadFile(const std::string& path);
  // The file's records filed into the library.
  bool ImportFile(const std::string& path);

  // FileDocument: the library's file name, its mark, and the question of
  // its form for each road.
  std::string DocumentName() const override;
  bool IsChanged() const override;

 protected:
  std::string Question(DocumentDrop road) const override;
  std::string OwnFile() const override { return DocumentName(); }
  DocumentSaveChooser SaveChooser() const override;
  bool WriteTo(const std::string& path) override;

 private:
  // Whether the question before a load was asked already (Load Library asks
  // before its chooser).
  enum class Asked { Not, Already };
  // The file read and checked whole replaces the library; a changed library
  // is asked for first unless `asked` says it was.
  bool Replace(const std::string& path, Asked asked);
  void Report(const std::string& path, const LibraryFileContents& read, const RecordsTaken& filed, LibraryTake how);

  LibraryFile& library_;
};

// A library: its records, file name and changed mark, and its file
// commands. The name and the mark are the library's own: its edits mark it,
// and only its file commands name it or clear the mark.
class LibraryFile {
 public:
  LibraryFile(FileDialog& dialogs, Prompts& prompts) : commands_(*this, dialogs, prompts) {}
  virtual ~LibraryFile() = default;
  LibraryFile(const LibraryFile&) = delete;
  LibraryFile& operator=(const LibraryFile&) = delete;

  // The library as a document the user changes: its file commands.
  LibraryFileCommands& FileCommands() { return commands_; }
  // The library's file (empty while it names none) and how it came to name it.
  const std::string& FileName() const { return fileName_; }
  LibraryNaming Naming() const { return naming_; }
  bool IsChanged() const { return changed_; }
  // The window caption (LibraryFileForm), without the changed mark.
  std::string Caption() const;

  virtual LibraryFileForm Form() const = 0;
  // Reads and checks a whole file. A refused file says why in the message
  // window and gives nothing.
  virtual std::optional<LibraryFileContents> ReadFile(const std::string& path) = 0;
  // Empties the library (records only), as New leaves it.
  virtual void Clear() = 0;
  // Takes the records of a file that was read (each filed under its category
  // or appended, as the library keeps them), and counts those it took. It
  // marks nothing: the file command that calls it settles the mark.
  virtual RecordsTaken TakeRecords(const std::vector<Bytes>& records, LibraryTake how) = 0;
  // The library file's contents as Save writes them.
  virtual Bytes BytesToSave() const = 0;
  // Why the library's own reader would refuse `content` (what BytesToSave
  // gave), "" when it takes it. Save writes no such file: it says why, and
  // the library stays as it is, still marked changed.
  virtual std::string ReaderFault(const Bytes& /*content*/) const { return {}; }

 protected:
  // An edit changed the records: the library is changed.
  void MarkChanged();

 private:
  friend class LibraryFileCommands;
  // The one place the name and the mark change: the document's listeners
  // are told when either changed, and only then.
  void Settle(const std::string& path, LibraryNaming how, bool changed);

  LibraryFileCommands commands_;
  std::string fileName_;
  LibraryNaming naming_ = LibraryNaming::Start;
  bool changed_ = false;
};

}  // namespace pel
