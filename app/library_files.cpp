/*
 * Runs the New, load, import and save commands of a library, and words the messages about records
 * that could not go in. Load and import read the file first and hand its records to the library
 * one set at a time; load clears the library before that, import adds to it. Name, naming state
 * and changed mark are then set together through Settle, which notifies the commands. Saving
 * checks the bytes with the library's own reader before writing them.
 */
#include "app/library_files.h"

#include "app/changed_documents.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/prompts.h"

namespace pel {
std::string LibraryNotLoadedMessage(const std::string& path, const std::string& why) {
  return path + "\n" + why + "\nThis file cannot be loaded.";
}

// `why` comes without a final full stop, as the text adds it.
std::string LibraryNotSavedMessage(const std::string& path, const std::string& why) {
  return path + "\nThe library is not saved: " + why +
         ".\nIts own Load would refuse that file. The library keeps its changes.";
}

std::string NotAddedToLibraryMessage(std::size_t count, int refused, std::size_t first, const std::string& why,
                                     const std::string& word) {
  if (refused <= 0) return {};
  // `first` is an index from 0, while the message counts from 1.
  const std::string number = word + " " + std::to_string(first + 1);
  const std::string all = std::to_string(count) + " " + word + "s";
  std::string text;
  if (count == 1)
    text = "This " + word + " was not added to the library: " + why + ".";
  else if (refused == 1)
    text = "Of the " + all + ", " + number + " was not added to the library: " + why + ".";
  else
    text = std::to_string(refused) + " of the " + all + " were not added to the library; the first, " + number + ": " +
           why + ".";
  return text + (refused == 1 ? "\nA library file holding it could not be loaded again."
                              : "\nA library file holding them could not be loaded again.");
}

// Keeps the records for which `fault` returns an empty string, in their order, and turns the
// others into one Refusal text, empty when none was refused.
RecordsToAdd CheckRecordsToAdd(const std::vector<Bytes>& records, const std::string& word,
                               const std::function<std::string(std::string_view)>& fault) {
  RecordsToAdd out;
  int refused = 0;
  std::size_t first = 0;
  std::string why;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string f = fault(records[i]);
    if (f.empty()) {
      out.Records.push_back(records[i]);
      continue;
    }
    // Only the first refusal's position and reason are kept, later ones are just counted: with
    // records 2 and 5 of 6 refused, the message says 2 of the 6 and explains number 2.
    if (refused++ == 0) {
      first = i;
      why = std::move(f);
    }
  }
  out.Refusal = NotAddedToLibraryMessage(records.size(), refused, first, why, word);
  return out;
}

// `take` reports through two channels: `took` says the record went in, and a returned text says
// why it was left out. A record with neither is counted in neither total, as with a copy the
// library already holds.
RecordsTaken TakeRecordsThroughGate(const std::vector<Bytes>& records, const std::string& word,
                                    const std::function<std::string(const Bytes&, bool& took)>& take) {
  RecordsTaken out;
  std::string first;
  for (std::size_t i = 0; i < records.size(); ++i) {
    bool took = false;
    const std::string why = take(records[i], took);
    if (took) ++out.Taken;
    if (why.empty()) continue;
    if (out.LeftOut++ == 0)
      first = "in " + word + " " + std::to_string(i + 1) + " of its " + std::to_string(records.size()) + ", " + why;
  }
  // The prefix depends on the final count, so it is added after the loop: one refusal among three
  // records reads "in program 2 of its 3, ...", several read "the first, in program 2 of its 3,
  // ...".
  if (out.LeftOut > 0) out.Why = (out.LeftOut == 1 ? "" : "the first, ") + first;
  return out;
}

std::string LibraryFile::Caption() const {
  const LibraryFileForm form = Form();
  switch (naming_) {
    case LibraryNaming::Start: break;
    case LibraryNaming::Loaded: return form.ModelName + form.LoadedCaption + fileName_;
    case LibraryNaming::Saved: return form.ModelName + form.SavedCaption + fileName_;
    case LibraryNaming::None: return form.ModelName + form.NewCaption;
  }
  // Reached for Start, which breaks out of the switch because its caption has neither model name
  // nor file name.
  return form.StartCaption;
}

void LibraryFile::MarkChanged() { Settle(fileName_, naming_, true); }

void LibraryFile::Settle(const std::string& path, LibraryNaming how, bool changed) {
  // Nothing is notified when all three values stay the same, so repeated calls of MarkChanged on a
  // library already marked cost no update.
  if (path == fileName_ && how == naming_ && changed == changed_) return;
  fileName_ = path;
  naming_ = how;
  changed_ = changed;
  commands_.MarkOrNameChanged();
}

std::string LibraryFileCommands::DocumentName() const { return library_.FileName(); }

bool LibraryFileCommands::IsChanged() const { return library_.IsChanged(); }

std::string LibraryFileCommands::Question(DocumentDrop road) const {
  const LibraryFileForm form = library_.Form();
  switch (road) {
    case DocumentDrop::New: return form.NewQuestion;
    case DocumentDrop::Replace: return form.LoadQuestion;
    case DocumentDrop::Quit: break;
  }
  return form.QuitQuestion;
}

DocumentSaveChooser LibraryFileCommands::SaveChooser() const {
  const LibraryFileForm form = library_.Form();
  return {form.SaveKind, {form.Extension}, library_.FileName()};
}

bool LibraryFileCommands::New() {
  // The question comes before Clear, since the records are gone after it.
  if (!MayDrop(DocumentDrop::New)) return false;
  library_.Clear();
  // Drops the old file name too, so that a later save does not start from the previous library's
  // file.
  library_.Settle({}, LibraryNaming::None, false);
  return true;
}

bool LibraryFileCommands::LoadLibrary() {
  const LibraryFileForm form = library_.Form();
  if (!MayDrop(DocumentDrop::Replace)) return false;
  // The dialog starts from the current file name; Import starts from an empty one.
  std::string path = library_.FileName();
  if (!DocumentDialogs().ShowFileDialog(form.OpenKind, path, "open")) return false;
  // The user was asked before the dialog opened, so Replace must not ask a second time.
  return Replace(path, Asked::Already);
}

bool LibraryFileCommands::Import() {
  std::string path;
  if (!DocumentDialogs().ShowFileDialog(library_.Form().OpenKind, path, "open")) return false;
  return ImportFile(path);
}

bool LibraryFileCommands::Drop(const std::string& path) {
  // The library's form decides whether a dropped file replaces the records or is merged into them.
  return library_.Form().DropReplaces ? LoadFile(path) : ImportFile(path);
}

bool LibraryFileCommands::LoadFile(const std::string& path) { return Replace(path, Asked::Not); }

bool LibraryFileCommands::Replace(const std::string& path, Asked asked) {
  // Read and checked whole first: a refused file says why, asks nothing and
  // changes nothing.
  const std::optional<LibraryFileContents> read = library_.ReadFile(path);
  if (!read) return false;
  // Only the LoadFile road asks here, after the file proved readable. This has to stay ahead of
  // Clear, as refusing must leave the library untouched.
  if (asked == Asked::Not && !MayDrop(DocumentDrop::Replace)) return false;
  library_.Clear();
  const RecordsTaken filed = library_.TakeRecords(read->Records, LibraryTake::Load);
  // Only a file taken whole names the library, and leaves it unchanged:
  // Save must never write the shorter library over it without the user
  // choosing that file.
  const bool whole = !read->Partial() && filed.LeftOut == 0;
  // If 127 of 128 records went in, the name becomes empty, the naming None and the mark changed.
  // Settle comes after TakeRecords because the outcome depends on how many were left out.
  library_.Settle(whole ? path : std::string(), whole ? LibraryNaming::Loaded : LibraryNaming::None, !whole);
  Report(path, *read, filed, LibraryTake::Load);
  return true;
}

bool LibraryFileCommands::ImportFile(const std::string& path) {
  const std::optional<LibraryFileContents> read = library_.ReadFile(path);
  if (!read) return false;
  const RecordsTaken filed = library_.TakeRecords(read->Records, LibraryTake::Import);
  // The imported file is a source: the library keeps its own name (none if
  // it had none), so Save never writes the merged library over that file.
  // Only a record taken changes the library; copies of records it holds
  // leave its mark as it was.
  if (filed.Taken > 0) library_.Settle(library_.fileName_, library_.naming_, true);
  Report(path, *read, filed, LibraryTake::Import);
  return true;
}

void LibraryFileCommands::Report(const std::string& path, const LibraryFileContents& read, const RecordsTaken& filed,
                                 LibraryTake how) {
  // A file read and taken whole gives no message.
  if (!read.Partial() && filed.LeftOut == 0) return;
  std::string text = path;
  if (read.Partial()) text += "\n" + read.Damage;
  if (filed.LeftOut > 0) {
    const std::string word = library_.Form().RecordsWord;
    // RecordsWord is a plural, and cutting its last letter makes the singular: "programs" becomes
    // "program" for a count of 1.
    text += "\n" + std::to_string(filed.LeftOut) + " " + (filed.LeftOut == 1 ? word.substr(0, word.size() - 1) : word) +
            " of this file " + (filed.LeftOut == 1 ? "was" : "were") + " left out: " + filed.Why + ".";
  }
  if (how == LibraryTake::Load)
    text += "\nThe file is left as it is: Save asks for a file name.";
  else
    text += "\nThe library keeps its own file name.";
  DocumentPrompts().ShowMessage(text);
}

bool LibraryFileCommands::WriteTo(const std::string& path) {
  // A library its own load would refuse is not written: one holding a record
  // of another form, one larger than any library file; neither is one whose
  // write fails. The message window says so, and the library keeps its
  // records, name and mark.
  const Bytes content = library_.BytesToSave();
  // The bytes checked are the very ones written below, so the library must not be serialized again
  // in between.
  if (const std::string why = library_.ReaderFault(content); !why.empty()) {
    DocumentPrompts().ShowMessage(LibraryNotSavedMessage(path, why));
    return false;
  }
  if (!SaveFileReporting(path, content, kLibraryFileCap, DocumentPrompts())) return false;
  // Reached only after a successful write, so a failed one cannot rename the library or clear its
  // mark.
  library_.Settle(path, LibraryNaming::Saved, false);
  return true;
}

}  // namespace pel
