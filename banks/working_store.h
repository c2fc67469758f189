// The working-image store: the files in the working folder that keep the
// editor's image between runs, one set per instrument model (named after its
// ModelTag), and the sample name lists kept beside them.
//
// Every store file is written whole at its exact size; a file that is missing
// or of a wrong size is never read, and initial records stand in for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/model_profile.h"
#include "app/store_writes.h"
#include "app/triton_image.h"

namespace pel {

class Application;
class Prompts;

inline constexpr const char* kRomDrumKitFileName = "romdrk.dat";
inline constexpr const char* kRomDrumKitFileMissing = "it is missing";
inline constexpr const char* kGmBankFileName = "tritongm.dat";
// Shown at start-up when "tritongm.dat" cannot be taken: what is wrong with
// it (`why`, as LoadGmBanks says it), what is lost, and the working folder.
std::string GmFileMessage(const std::string& why, const std::filesystem::path& folder);
// The Triton LE's GM bank file (one bank of 128 programs of 444 bytes).
inline constexpr const char* kLeGmBankFileName = "tleprg4.dat";
// Shown at a Triton LE's start-up when "tleprg4.dat" is missing: what is
// lost, and the working folder.
std::string LeGmFileMissingMessage(const std::filesystem::path& folder);

// --- File names ---------------------------------------------------------------

std::filesystem::path ProgramBankStorePath(const std::filesystem::path& folder, const ModelProfile& p, int n);
std::filesystem::path CombiBankStorePath(const std::filesystem::path& folder, const ModelProfile& p, int n);
std::filesystem::path DrumKitStorePath(const std::filesystem::path& folder, const ModelProfile& p);
std::filesystem::path PatternStorePath(const std::filesystem::path& folder, const ModelProfile& p);
std::filesystem::path GlobalStorePath(const std::filesystem::path& folder, const ModelProfile& p);
// The places of the image edited since they came from the instrument
// (TritonImage::Edited): ModelTag + "edited.txt", a line a place.
std::filesystem::path EditedPlacesStorePath(const std::filesystem::path& folder, const ModelProfile& p);
// The marks as the store keeps them, and read back: false for text that is
// not such a list (nothing is then marked).
std::string EditedPlacesText(const TritonImage& image);
std::string EditedPlacesText(const TritonImage::EditedPlaces& places);
bool ParseEditedPlaces(std::string_view text, TritonImage& image);
bool ParseEditedPlaces(std::string_view text, TritonImage::EditedPlaces& places);
// Why a list found at start that is not such a list is named damaged.
inline constexpr std::string_view kEditedPlacesDamaged =
    "it is not a list of places; no place counts as changed in the editor";
// The edits in the program and combination edit buffers not written into
// their slots, kept over a run that does not end: ModelTag + "edit.dat".
std::filesystem::path KeptEditsStorePath(const std::filesystem::path& folder, const ModelProfile& p);
// An edit not written: the buffer it is in, the slot that buffer belongs to
// (EditorImage bank index; -1 for a buffer that belongs to none) and the
// record it builds.
struct KeptEdit {
  bool Programs = true;
  int Bank = -1, Number = -1;
  Bytes Record;
  bool operator==(const KeptEdit&) const = default;
};
// The edits as the store keeps them, and read back: false for what is not
// such a file, or one cut short. The file is a header line naming the edits
// it holds ("...: program 1 5, combination - -", or "...: none"), then per
// edit a line "program BANK NUMBER SIZE" or "combination ...", "-" for no
// slot, and the record's bytes. A file whose header names no edits (as
// earlier runs wrote it) is read as before: whole, whatever edits follow.
std::string KeptEditsText(const std::vector<KeptEdit>& edits);
bool ParseKeptEdits(std::string_view text, std::vector<KeptEdit>& edits);
// What a file of the edits turned out to be.
enum class KeptEditsFile {
  Whole,
  // It ends before the edits its header names: those before the cut that
  // it holds whole are read, and those it lacks are named (as far as the
  // header was read: a file cut within its header names none).
  Cut,
  NotEdits,
};
// The same, telling a file cut short from one that is no such file: `edits`
// gets the edits held whole (of a whole or cut file), `lost` (when given)
// the edits the header names that the file lacks, each without its record.
KeptEditsFile ReadKeptEdits(std::string_view text, std::vector<KeptEdit>& edits, std::vector<KeptEdit>* lost = nullptr);
// EXB bank i: ModelTag + "exp" / "exc" + two digits + ".dat".
std::filesystem::path ExbProgramStorePath(const std::filesystem::path& folder, const ModelProfile& p, int i);
std::filesystem::path ExbCombiStorePath(const std::filesystem::path& folder, const ModelProfile& p, int i);

// --- Readers (true when the file was taken; false leaves the image as it was) --

bool LoadGlobalFile(const std::filesystem::path& path, ModelProfile& p, TritonImage& image);  // also the category names
// A file whose records the image's gate refuses (one of another form) gives
// the gate's why ("in program C005, the type of insert effect 1 is 117
// (effect types run to 102)") when `why` is given.
bool LoadPatternBankFile(const std::filesystem::path& path, const ModelProfile& p, TritonImage& image,
                         std::string* why = nullptr);
bool LoadDrumKitBankFile(const std::filesystem::path& path, const ModelProfile& p, TritonImage& image,
                         std::string* why = nullptr);
// The ROM kits (the kits after the user kits), all nine or none; `why`,
// when given, gets what kept the file from being taken ("it is missing").
bool LoadRomDrumKits(const std::filesystem::path& path, const ModelProfile& p, TritonImage& image,
                     std::string* why = nullptr);
bool LoadProgramBankFile(const std::filesystem::path& path, const ModelProfile& p, TritonImage& image, int bank,
                         std::string* why = nullptr);
bool LoadCombiBankFile(const std::filesystem::path& path, const ModelProfile& p, TritonImage& image, int bank,
                       std::string* why = nullptr);

// Fills a bank with its initial records (the MOSS bank with MOSS programs).
void FillInitialProgramBank(const ModelProfile& p, TritonImage& image, int bank);
void FillInitialCombiBank(const ModelProfile& p, TritonImage& image, int bank);

// What the start-up load took from files (false: initial records stand in).
struct StoreLoadResult {
  bool Global = false, Patterns = false, DrumKits = false, RomDrumKits = false, GmBanks = false;
  // Why the ROM kit file was not taken ("it is missing"); "" when it was.
  std::string RomDrumKitsFault;
  std::vector<bool> ProgramBanks, CombiBanks;
  // Store files that were there but damaged (wrong size, empty): each is
  // kept as NAME.bad before initial records take its place.
  std::vector<std::string> Damaged;
};

// A store file that is there but could not be read is kept as NAME.bad (an
// older NAME.bad gives way to it), so that writing the store never overwrites
// it. Adds its name to `damaged`, followed by `why` when one is given. Does
// nothing for a missing file.
void KeepDamagedStoreFile(const std::filesystem::path& path, std::vector<std::string>* damaged,
                          const std::string& why = {});
// Why a store file holding a record of another form was refused: the gate's
// why, then what became of the records beside it ("...; all 128 programs of
// the bank were replaced by initial programs").
std::string RecordRefusedText(const std::string& fault, int count, const std::string& records,
                              const std::string& replacement);
// The message naming the damaged store files that were replaced.
std::string DamagedStoreFilesText(const std::vector<std::string>& names);

// The start-up load of the store, in order: global data, patterns, drum kits,
// GM drum kits, program banks, the GM banks (the LE's own GM bank file, or
// "tritongm.dat" with its message when missing), combination banks. Sets the
// image's counts and present flags. The EXB banks load separately.
StoreLoadResult LoadWorkingStore(const std::filesystem::path& folder, ModelProfile& p, TritonImage& image,
                                 Prompts& prompts);
// What the start made of the edits not written that the store kept
// (PutBackKeptEdits), for its message.
struct KeptEditsBack {
  // An edit put back into its buffer: the slot it belongs to (EditorImage
  // bank index and number, -1 for none; "B005", "" for none) and its name.
  struct Edit {
    bool Programs = true;
    int Bank = -1, Number = -1;
    std::string Slot, Name;
  };
  std::vector<Edit> PutBack;
  // What becomes of those next, in a sentence ("Once the program is on line,
  // it goes to ..."); "" says nothing.
  std::string Then;
  // Each edit that could not go back, in a sentence of its own, and where
  // the file of them is kept; the edits a file cut short lacks, in one
  // sentence naming the file and where it is kept.
  std::vector<std::string> Lost;
  // The file of the edits was there but was no such file, or was cut short
  // before it named its edits: its name, where it is kept and why
  // ("TRITONedit.dat (kept as TRITONedit.dat.bad), is not a file of
  // edits"); every edit in it is lost.
  std::string Damaged;
  // After a run that ended: the file of its edits could not be removed, in
  // a sentence.
  std::string NotRemoved;
};
// The same for the application: its working folder, profile, image and
// message window. One message names every damaged file (those of the EXB
// banks too, gathered before in AppState::DamagedStoreFiles). The image's
// places are then edited as the store's list of them says (a missing list:
// none counts as edited; a damaged one is named with the damaged files and
// kept as NAME.bad). After a run that did not end
// (AppState::EarlierRunUnended) the one message says so, and names the
// places the store marks as changed and the edits put back, the damaged
// files after them.
// `putBackEdits`, when given, puts back the edits not written that the
// store keeps (PutBackKeptEdits, banks/store_keeper.h) and says what became
// of them, for the message.
using KeptEditsPutBack = std::function<KeptEditsBack()>;
StoreLoadResult LoadWorkingStore(Application& app, const KeptEditsPutBack& putBackEdits = {});
// The image's places edited as the store's list says (what they held
// before is not known): true when the list was taken. A missing list marks
// nothing; one that is there but is no such list (or too large for one)
// marks nothing, is kept as NAME.bad and named in `damaged`.
bool LoadEditedPlaces(const std::filesystem::path& folder, const ModelProfile& p, TritonImage& image,
                      std::vector<std::string>* damaged);
// That message: the image as loaded, its marks taken from the store, and
// what became of the edits the store kept, said with the marks in one
// sentence: the places marked changed and the edit buffers given back their
// edits.
std::string EarlierRunUnendedText(const TritonImage& image, const std::vector<std::string>& damaged,
                                  const KeptEditsBack& edits);

// --- Writers ------------------------------------------------------------------
// Each writes whole files and returns false when a file could not be written
// (the old file is then left as it was); error gets one line per failure.

// Writes one store file whole; on failure adds a line to error.
bool WriteStoreFile(const std::filesystem::path& path, std::string_view data, std::string* error);

// Writes user kit n as its record of the drum kit store; the other records
// keep what the file holds (a missing or unreadable file gives empty kits).
bool SaveDrumKitToStore(const std::filesystem::path& folder, const ModelProfile& p, const TritonImage& image, int n,
                        std::string* error = nullptr);
// Writes user pattern n (image entry FirstUserPattern + n) likewise.
bool SavePatternToStore(const std::filesystem::path& folder, const ModelProfile& p, const TritonImage& image, int n,
                        std::string* error = nullptr);
// The same for several kits or patterns at once: the file is written once,
// whole, with each of their records replaced (none: nothing is written).
bool SaveDrumKitsToStore(const std::filesystem::path& folder, const ModelProfile& p, const TritonImage& image,
                         const std::set<int>& kits, std::string* error = nullptr);
bool SavePatternsToStore(const std::filesystem::path& folder, const ModelProfile& p, const TritonImage& image,
                         const std::set<int>& patterns, std::string* error = nullptr);
// Rewrite the whole drum kit / pattern store from the image.
bool SaveAllDrumKitsToStore(const std::filesystem::path& folder, const ModelProfile& p, const TritonImage& image,
                            std::string* error = nullptr);
bool SaveAllPatternsToStore(const std::filesystem::path& folder, const ModelProfile& p, const TritonImage& image,
                            std::string* error = nullptr);
bool SaveGlobalToStore(const std::filesystem::path& folder, const ModelProfile& p, const TritonImage& image,
                       std::string* error = nullptr);

// The application's store: the working folder and the model set up at start
// (the store belongs to it, as the editor's image does).
// Failures are shown in the message window.
bool SaveDrumKitToStore(Application& app, int n);
bool SavePatternToStore(Application& app, int n);
// Writes what an act gathered (StoreWrites, app/store_writes.h): the kit
// file once and the pattern file once, whole, each with the act's records
// replaced by the image's; a file
// that could not be written is said (gathered with an act's other failures,
// SayStoreFailuresOnce). False when one could not be written.
bool WriteOwedStore(Application& app, const StoreOwed& owed);
bool SaveAllDrumKitsToStore(Application& app);
bool SaveAllPatternsToStore(Application& app);
bool SaveGlobalToStore(Application& app);
// Runs `act`, one act of the user's that may write several store files (the
// Bank Manager's Transfer All to Editor): the files it fails to write are
// said together in one message when it ends, each failure once, not in a
// message each. Acts run inside it gather into the outer one.
void SayStoreFailuresOnce(Application& app, const std::function<void()>& act);

// The files of the store whose contents differ from the image: program and
// combination banks, the EXB banks on the models that have them, the user
// drum kits, the user patterns, the global data and the list of the places
// edited since they came from the instrument. Only those are written,
// all together (WriteWholeFiles), each whole; a store that already holds the
// image is left alone. A kit or pattern file in another form the readers take
// (a bank dump, the shorter kit bank) counts by the records it holds. A part
// that came from initial records at start has no file of its contents yet, so
// the first exit writes it. False when a file could not be written; `failure`
// then says which.
//
// A mark never trails its record: the list goes in place before the records
// (marking every place the list already marked as well, so that a record
// whose mark goes is not left unmarked while it waits for its file), and,
// when marks went, once more after them as the image marks; a place whose
// file could not go in place (a write that failed, a bank refused) keeps
// the mark the list gave it until its file goes in place. A list that
// cannot be written keeps the records from being written. When `edits` is
// given, the file of the edits not written is one of the set, after the
// records.
//
// It is StoreWriter's write of a whole copy (below), by a writer that knows
// nothing of the folder yet.
bool SaveChangedStoreFiles(const std::filesystem::path& folder, const ModelProfile& p, const TritonImage& image,
                           StoreWriteFailure* failure = nullptr, const std::vector<KeptEdit>* edits = nullptr);
// One file of the store with what it is to hold (working_store.cpp).
struct StoreFile;
// What the store is to hold, taken on the UI thread, to be compared with
// the files and written on any thread: the files of the parts of the store
// (banks, EXB banks, kits, patterns, global data, in that order) built for
// the copy, null for a part the copy does not hold (it has not changed
// since the copy before); the marks; the edits not written (none: the file
// of the edits is left as it is).
struct StoreSnapshot {
  std::filesystem::path Folder;
  std::shared_ptr<const ModelProfile> Profile;
  std::vector<std::shared_ptr<const StoreFile>> Files;
  TritonImage::EditedPlaces Marks;
  std::optional<std::vector<KeptEdit>> Edits;
  // This copy takes the place of `older`, which was not written: the
  // files of `older` this one does not hold are kept, so that nothing
  // `older` owed the store is dropped.
  void Replaces(const StoreSnapshot& older);
};
// Takes such copies of the image on the UI thread, cheaply: of each part it
// keeps only a checksum of the records it last built the part's file from,
// and builds anew only the files of the parts whose records changed since
// (the first copy builds them all). It keeps no record and no file: of
// each record place its stamp (TritonImage::ProgramStamp and its kin) and
// a checksum of the record, so that a copy checksums again only the
// records whose stamps changed since the last one. A part's file goes with
// the checksum of its records, which the writer keeps in its book in place
// of one of the file's bytes.
class StoreSnapshotTaker {
 public:
  StoreSnapshotTaker(std::filesystem::path folder, const ModelProfile& p);
  ~StoreSnapshotTaker();
  StoreSnapshot Take(const TritonImage& image);

 private:
  struct KeptPart {
    std::vector<std::uint64_t> Stamps;
    std::vector<std::size_t> RecordSums;
    // Of the records the part's file was last built from (none yet).
    std::optional<std::size_t> Sum;
  };
  std::filesystem::path folder_;
  std::shared_ptr<const ModelProfile> profile_;
  std::vector<KeptPart> parts_;
};
// The size and checksum of a file's data: what the writer keeps of each
// file of the store to compare with, in place of the data. (Of a part's
// file, the checksum is the one its copy gave it, of the records it was
// built from: the writer checksums no part's file.)
struct StoreFileSum {
  std::size_t Size = 0, Sum = 0;
  bool operator==(const StoreFileSum&) const = default;
};
StoreFileSum SumOf(std::string_view data);
// The one writer of the store's files (SaveChangedStoreFiles above, the
// keeper's thread, the exit). Its book is the one record of what the store
// holds: for each file, the size and checksum of the data it was last found
// holding (read once, the first time, and compared with what it is to
// hold) or written with, as the copy gave them (StoreFile); a write that fails
// leaves the file out of the book, to be read again. A part it could not
// write stays owed, and the next write writes it too (unless that write
// brings a newer file of the part).
class StoreWriter {
 public:
  StoreWriter();
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;
  bool Write(StoreSnapshot snapshot, StoreWriteFailure* failure = nullptr);
  // An earlier write could not write a part, the list or the edits: the
  // next write is owed them.
  bool Owes() const;

 private:
  std::map<std::filesystem::path, StoreFileSum> book_;
  std::vector<std::shared_ptr<const StoreFile>> owed_;
  bool listOrEditsOwed_ = false;
};
// --- Sample name lists ---------------------------------------------------------

// Writes the content of a chosen text file over a sample name list of the
// working folder ("mltsampl.txt", "samples.txt"), which the name tables then
// read again; false (message shown) when either file fails.
bool ImportSampleNameList(const std::filesystem::path& source, const std::filesystem::path& listFile,
                          Prompts& prompts);

}  // namespace pel
