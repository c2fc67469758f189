// Loading and saving the parts of an image by file kind (global data, user
// patterns, drum kits, whole images), single drum kits, the recent all-data
// files list, and the drop of a file on the main window.
//
// The parts by their file kinds (app/file_dialog.h, load / save): global
// data, user patterns, drum kits, the whole image (an all-data, raw or PCG
// file / an all-data file), and the program, MOSS and combination banks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "files/all_data_file.h"
#include "files/image_parts.h"

namespace pel {

class Application;
struct GlobalTaken;
struct MainServices;
struct ModelProfile;
class TritonImage;

// The one refusal of each of the two situations of bank F, the MOSS bank,
// on every road that meets it (a bank window's load or drop, the Bank
// Manager's load, drop, sends and transfer, the PCG Manager's banks), naming
// where the bank comes from (`source`: a file's path, or "Bank A of Bank
// Manager image 0") and what it holds: a regular program bank (records of
// `recordSize` bytes) offered to bank F ...
std::string NotAMossBankMessage(const std::string& source, int recordSize);
// ... and a bank of MOSS programs offered to any other bank (`bankName`,
// "Bank A").
std::string MossBankElsewhereMessage(const std::string& source, const std::string& bankName);
// The one choice between them, made for every road: programs of
// `recordSize` bytes offered to bank F (`toBankF`) or to `bankName`, from
// `source`. Regular programs for bank F say NotAMossBankMessage, MOSS
// programs for another bank MossBankElsewhereMessage; "" in any other case
// (each road then says what its bank takes).
std::string MossBankSituationMessage(bool toBankF, int recordSize, const std::string& source,
                                     const std::string& bankName);
// The refusal of a program bank of `recordSize`-byte records (fitted to the
// image's width) offered to `bank` of `image` from `source`, or "" when the
// bank takes records of that size: bank F's words (MossBankSituationMessage)
// for its two situations, the gate's words (BankSizeFault) for any other size.
std::string ProgramBankOfferRefusal(const TritonImage& image, int bank, int recordSize, const std::string& source);

// A whole-image file the Bank Manager does not take.
inline constexpr const char* kImageFileNotSupportedMessage = "This File is not supported!\nNot loaded.";

inline constexpr const char* kSyxNotSupportedMessage = "SYX format is not supported right now in Pelmoranth!";
inline constexpr int kMaxRecentFiles = 10;

// One form of a part's file: records of RecordSize bytes, Count of them (0:
// any whole number, none too), raw or in a dump of Function (0: no dump).
struct PartForm {
  int RecordSize = 0;
  int Count = 0;
  int Function = 0;
};
// The forms of every Triton that a load of `kind` reads, the one table the
// part loads take: program banks (kinds 5 and 40; 128 programs of 540
// bytes, 444 of the Triton LE or 604 MOSS programs, dump 4Ch), combination
// banks (7; 448 or 352 bytes, 4Dh), drum kits (27; kits of 4112 bytes, 52h),
// a single drum kit (23; one kit, raw), patterns (21; 320 bytes, 69h).
const std::vector<PartForm>& PartForms(int kind);

// The one reader of a part file for a load of `kind` (every road that loads
// the part takes it): the part's raw data when the file is of one of its
// forms (PartForms) and every record is of the part's form
// (PartRecordsFault); `recordSize` (when given) gets the records' size. A
// file the command names is that part whatever other part it might pass
// for: a bank of zero bytes is a program bank under a program command and
// patterns under a pattern command. Global data (17): exactly 850 or 870
// bytes. False otherwise, data empty, and `fault` (when given) says what a
// record of the part's length holds that none of its kind does.
bool ParsePartFile(const ModelProfile& p, int kind, std::string_view file, Bytes& data, std::string* fault = nullptr,
                   int* recordSize = nullptr);
// The same reader for a taker whose own gate judges each record and names it
// as the windows name its slot ("in program C005, ..."): the records of a
// file of one of the part's forms, `recordSize` their size, whatever a
// record holds, unless a record breaks the part's rule and the file looks
// like another part (PartFileLooksLike: "216 patterns"). False otherwise,
// `data` empty and `recordSize` untouched.
bool ReadPartRecords(int kind, std::string_view file, Bytes& data, int& recordSize);

// What the records of a part's data hold that none of their kind does
// (app/record_rules.h), the record named as the windows number it: "" when
// every record is of its kind's form, else the record and the field ("in
// pattern 002 of its 10, the gate of step 3 is 120 (gates run to 101)", "in
// program 002 of its 128, the type of insert effect 2 is 117 (effect types
// run to 102)"). "" for global data.
std::string PartRecordsFault(int kind, std::string_view data);

// What a file that a load of `kind` does not take looks like, for its
// refusal: whole drum kits or patterns of their form ("64 drum kits", "216
// patterns"), a bank, global data or a single item by its length ("a
// combination bank"), a dump by its function byte ("a program bank in SysEx
// form"), a Korg PCG file. Empty when nothing says, or when it looks like
// the kind's own part. A bank load refuses a file that looks like another
// part: on the Triton LE a pattern bank is as long as a program bank.
std::string PartFileLooksLike(std::string_view file, int kind);

// The message of a part file a load of `kind` does not take. One of the
// part's forms whose record holds `fault` (what its records hold that none of
// their kind does, or what the taker's gate refused in one, naming its slot)
// is refused for that record (FileRecordRefusedMessage), never for its
// length; any other says what the file is not (PartFileWhat), its length, and
// what it looks like (SingleItemRefusedMessage).
std::string PartFileRefusedMessage(const ModelProfile& p, const std::string& path, int kind, std::string_view file,
                                   const std::string& fault = {});

// What the refusal of a part file says of it: what it looks like, or else
// `fault`.
std::string PartFileRefusedDetail(std::string_view file, int kind, const std::string& fault);
// What a bank file of records of another size than the bank's (`taker`'s)
// says ("it holds programs of 444 bytes (the Triton LE's); this bank takes
// programs of 540 bytes").
std::string OtherRecordSizeFault(int kind, int size, int bankSize, const std::string& taker = "this bank");

// How many kits (kind 27) or user patterns (kind 21) places a part file
// finds in the image: the model's user kits or user patterns, in the
// editor's image and a Bank Manager image alike, for the image's life.
int PartFileCapacity(const Application& app, const TritonImage& image, int kind);

// The one message of a kit or pattern file of another count than `owner`
// holds (`owner` "the Triton has", "this PCG File holds"): the file, how
// many it holds against `count`, and the placement sentence of its items
// by number from 000 into places of which `placeHeld` tells which held
// something (ItemPlacementSentence: "Drum kits 000-002 were taken; 003-063
// were left as they were.", "Drum kits 000-063 were taken; 064-143 were
// left out.", "Drum kit 000 was taken; 001-063 held nothing.").
std::string PartFileCountMessage(const std::string& path, int kind, int held, int count, const std::string& owner,
                                 const PlaceHeld& placeHeld);

// The message of a drum kit (kind 27) or pattern (kind 21) bank dump from
// the instrument that is not of the model's length, once what it holds is
// taken: how many whole kits or patterns it held (and the `rest` bytes after
// them) against the model's, which were taken and which were left as they
// were, held nothing (by `placeHeld`, before the dump) or were left out
// ("The received drum kit bank dump holds 24 drum kits; the Triton has
// 64.\nDrum kits 000-023 were taken; 024-063 were left as they were.").
std::string PartDumpCountMessage(const ModelProfile& p, int kind, int held, std::size_t rest,
                                 const PlaceHeld& placeHeld);

// The message of a global settings file whose size is not the model's
// (850 bytes on a Triton Studio, 870 on the others), taken at the model's
// size (TakeGlobalData): the file, how many bytes it holds against the
// model's, and what was loaded: a longer file's first bytes, a shorter one's
// all, the bytes past its end left as they were or holding their initial
// settings (an image that held no global data). The other roads say the
// same of what held the block (GlobalSizeMessage).
std::string GlobalFileSizeMessage(const ModelProfile& p, const std::string& path, const GlobalTaken& taken);

// A program (kinds 5, 40) or combination (7) bank file at `path` read for
// editor image bank `bank` (ReadPartRecords): its 128 records when they have
// the bank's record size; what each holds is the bank's gate's to judge, and
// its refusal, naming the slot, is said with PartFileRefusedMessage.
// Otherwise false and `message` is what to say: the file's refusal
// (PartFileRefusedMessage), that its records are of another size ("it holds
// programs of 444 bytes (the Triton LE's); this bank takes programs of 540
// bytes"), or bank F's own words (MossBankSituationMessage).
bool ReadBankRecords(const ModelProfile& p, int kind, int bank, const std::string& path, std::string_view file,
                     std::vector<Bytes>& records, std::string& message);

// What a part load of `kind` takes ("program bank of the Triton", "MOSS
// program bank", "pattern file of the Triton"), for the message of a file of
// another form (SingleItemRefusedMessage).
std::string PartFileWhat(const ModelProfile& p, int kind);

// Reads a named file into the image's part (no dialog); true when taken.
// A file of no bytes is refused with FileEmptyMessage, whatever the
// kind: it never empties a part. Kinds 5 and 40 take a program bank of the
// bank's record size (bank F:
// MOSS programs; kind 40 refuses a regular bank file with its message), 7 a
// combination bank; a file that looks like another part is none
// (PartFileLooksLike). Kinds 21 and 27 take, when every record is of its
// kind's form (ParsePartFile), the kits or patterns by number from 000
// into the image's places (PlaceImageDrumKits): a file holding fewer than
// the model's count replaces those it holds and leaves the others as they
// were, one holding more has the rest left out, and either says so
// (PartFileCountMessage). Kind 17 takes 850 or 870 bytes of global data
// at the model's size: a block shorter than the model's leaves the bytes
// past its end as they were, a longer one is cut, and either says so
// (GlobalFileSizeMessage).
// Kind 29 takes an all-data file, a raw image or a PCG file; see
// ReadImagePartFile.
// `why` (when given) takes what to say of a file that could not be read or
// is of another form (PartFileRefusedMessage); the other refusals say so
// themselves. `partForm` (when given) is set when the file is of one of the
// part's forms and was refused for what a record holds.
bool ReadPartFile(Application& app, TritonImage& image, int bank, int kind, const std::string& path,
                  std::string* why = nullptr, bool* partForm = nullptr);

// How a whole-image file (kind 29) was read. Whatever is not taken leaves the
// image and its title as they were. The recent files are the taker's: a file
// read is not opened until the image it was read for is given up to it.
enum class ImageFileRead {
  Taken,         // read into the image
  Missing,       // no file at that path
  Unreadable,    // not a regular file (a folder, a FIFO), no permission, a failed read
  TooLarge,      // larger than any Triton data file: refused with its message
  CutShort,      // a Korg PCG file cut short or damaged: refused with where (CutShortPcgMessage)
  Empty,         // no bytes
  UnknownModel,  // an all-data file whose model byte names no model: refused with its message
  NotSupported,  // read, but no whole-image reader takes it
};
// Reads a whole-image file under the Triton data limit into the image:
// ReadPartFile's kind 29. A file too large is refused with its message in
// the message window before anything is read, a PCG file cut short with the
// message that says where it ends, an all-data file of an unknown model with
// the reader's message; the other refusals are the caller's to report
// (SayImageFileRefused).
ImageFileRead ReadImagePartFile(Application& app, TritonImage& image, const std::string& path);
// True when the file is named as a file the program reads whole or in part
// (".pcg", ".syx", the all-data extensions): a dropped file of such a name
// that no reader takes says why; any other is dropped quietly.
bool NamedAsImageFile(const ModelProfile& p, const std::string& path);
// Says in the message window why a whole-image file was not taken: a missing
// or unreadable file FileUnreadableMessage, an empty one FileEmptyMessage,
// one no reader takes kImageFileNotSupportedMessage.
// Nothing for a file taken, one too large, a PCG file cut short or an
// all-data file of an unknown model (ReadImagePartFile said so).
void SayImageFileRefused(Application& app, const std::string& path, ImageFileRead read);

// Asks for a file of the kind, starting at `title`, until one is taken
// (true; title becomes its path) or the dialog is cancelled (false). A
// whole-image file that is not taken says why (SayImageFileRefused) before
// the dialog comes back.
bool LoadPartFromFile(Application& app, TritonImage& image, int bank, int kind, std::string& title);

// Saves a part of an image through the save dialog (kinds 18, 22, 28, 30):
// nothing when the image lacks the part (its message is shown), on Cancel,
// or for patterns and kits to a ".syx" name (refused with its message). The
// image's gate took only records of their form, so what is saved loads
// again. True when the file was written. The main window's status line
// then names the file (" Saved all Triton data in /home/me/all.tri"), or
// says that nothing was saved when the write failed (said why in a message).
bool SavePartToFile(Application& app, TritonImage& image, int index, int kind);
// What a bank save refused says: "Bank A was not saved: program A064 holds
// nothing: Bank A is not held whole."
std::string BankNotSavedMessage(const ModelProfile& p, bool programs, int bank, const std::string& why);
// The same with the stamp of the all-data header given.
bool SavePartToFile(Application& app, TritonImage& image, int index, int kind, const AllDataStamp& stamp);

// The name a bank's file was last read from or saved as, which the bank's
// load and save propose: program banks, combination banks and bank F (MOSS
// programs) each keep their own, so that no save proposes a file of another
// kind.
const std::string& BankFileTitle(const TritonImage& image, bool programs, int bank);
std::string& BankFileTitle(TritonImage& image, bool programs, int bank);

// Saves the current drum kit of the editor's image (kind 24, named after the
// kit); false on Cancel or when there is no whole kit to save.
bool SaveSingleDrumKit(Application& app);

// Puts a path first on the recent all-data files list (no path twice, at most
// ten) and rewrites "files.log" in the working folder (see SaveRecentFiles).
void AddRecentFile(Application& app, const std::string& path);
// Rewrites "files.log" from the list in memory, one path a line. A failed
// write is reported in the message window and leaves the list in memory
// right for the rest of the run; false then.
bool SaveRecentFiles(Application& app);
// The list rule alone.
std::vector<std::string> WithRecentFile(const std::vector<std::string>& list, const std::string& path);

// A file dropped on the main window (or a file of no bank size dropped on a
// bank window): opened in the Bank Manager, when it is there.
void OpenDroppedAllDataFile(const MainServices& services, const std::string& path, int kind);

// Plugs the part saves and the drop into the main window's services.
void InstallImagePartServices(Application& app, MainServices& services);

}  // namespace pel
