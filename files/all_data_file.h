// Whole-instrument files: the all-data file (".tri", ".tle") this program
// writes and reads, the raw image of a model's memory, and the import of a
// Korg PCG file into an image.
//
// All-data file: a header of at least 50 characters ("Pelmoranth ", the
// model character, the version, date and time), the global section ("GlobI"),
// "ProgTriton", the program banks ("PrgBank I"/"PrgBank E" + bank character),
// "CombTriton", the combination banks ("CmbBank I"/"CmbBank E"), the drum kits
// ("DrmKitI"), the patterns ("ArpPatI") and the closing "EndDataI". Every tag
// but the closing one is 10 characters; the sections hold raw full records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"

namespace pel {

struct ModelProfile;
class TritonImage;
class Prompts;

inline constexpr const char* kAllDataProduct = "Pelmoranth ";
inline constexpr const char* kAllDataEndTag = "EndDataI";
inline constexpr int kAllDataHeaderLength = 50;
inline constexpr const char* kInvalidAllDataModelMessage = "This is not valid Triton TRM File!";

// The version, date and time written into a header.
struct AllDataStamp {
  std::string Version;  // "major.minor.revision"
  std::string Date;     // cut or padded to 10 characters in the header
  std::string Time;
};
// The program's version and the current date and time.
AllDataStamp CurrentAllDataStamp();

// The header: product word, model character (the character whose code is
// the model code), version, date and time, padded to 50 characters.
std::string AllDataHeader(const ModelProfile& p, const AllDataStamp& stamp);

// The all-data file text of an image; "" for an image AllDataFileFault
// refuses (nothing half-written). Its kit and pattern sections hold
// the kits and user patterns the image holds from 000 on (DrumKitPartData);
// `note` (when given) gets what the image holds that a section could not
// (held past a place that holds nothing), for the save to say; "" when
// everything held is written.
Bytes BuildAllDataFile(const ModelProfile& p, const TritonImage& image, const AllDataStamp& stamp,
                       std::string* note = nullptr);
// Why the image cannot be written as an all-data file, "" when it can: a
// bank it holds in part, which a file of whole banks has no place for
// ("program A064 holds nothing: Bank A is not held whole").
std::string AllDataFileFault(const ModelProfile& p, const TritonImage& image);
// "<name>\nThis image was not saved: <fault>." (no name line for an image of no name)
std::string ImageNotSavedMessage(const std::string& name, const std::string& fault);

// The extensions of all-data files, the model's own first ("tle" on the
// Triton LE, "tri" on the others).
std::vector<std::string> AllDataExtensions(const ModelProfile& p);

// Identifies a whole file already read and reads it into the image: a raw
// image (by its exact length), a Korg PCG file, or an all-data file (by its
// header and closing tag). True when the file was taken; a file that is not
// taken leaves the image as it was. An all-data file whose header, global
// part or sections do not line up (see ReadAllDataFile) is not taken; nor
// is one of an unknown model, nor any file holding a record the image's gate
// refuses (one of no Triton's form), each of which shows its message
// (DamagedImageFileMessage for the latter) and sets `said`: the refusal is
// said, the caller adds nothing. Banks of another form than the image's
// (a bank F of regular programs) are left out and named in its LeftOutNote.
bool ReadImageFile(const ModelProfile& p, TritonImage& image, std::string_view text, Prompts& prompts,
                   bool* said = nullptr);

// The message of a whole-image file holding a record of no Triton's form
// (`why`: the image gate's refusal, "in program A002, the type of insert
// effect 1 is 120 (effect types run to 102)").
std::string DamagedImageFileMessage(const std::string& why);

// The steps of ReadImageFile, each on the image it is given. ReadAllDataFile
// is false when the file does not line up: a header of no known form, a
// global part whose length leads to no "ProgTriton", a bank section that
// does not end where the next section or the closing tag begins, a kit or
// pattern section that is no whole number of kits or patterns (a kit section
// running on into the pattern section, stray bytes before the closing tag),
// or anything else before the closing tag; and when a record is refused by
// the image's gate (`damaged`, when given, says why). The image may then hold
// part of the file.
bool ReadAllDataFile(const ModelProfile& p, TritonImage& image, std::string_view text, std::string* damaged = nullptr);
bool ReadRawImage(const ModelProfile& p, TritonImage& image, std::string_view text, std::string* damaged = nullptr);
// 80, 82, 99: GlobalSize 850; 81: 870; any other code shows the message and refuses.
bool CheckAllDataModel(TritonImage& image, int code, Prompts& prompts);
// The product byte of a PCG file (99 or 80) sets the global size the import
// starts from; any other byte: not a PCG file.
bool SetPcgImageSizes(TritonImage& image, int code);
// Walks the chunk tree of a PCG file and takes its banks, kits, patterns and
// global data into the image by bank id; parts the file lacks keep their
// content. A bank chunk of fewer than 128 records replaces only the slots it
// holds (from slot 0): the others keep what they held, and in a new image
// hold nothing (the bank is held in part). True when the file is a PCG file with bank chunks. A PCG file cut
// short or with a damaged bank chunk (PcgCutShortPlace), or holding a record
// that breaks its part's rule (PcgRecordFaultPlace), is not taken: the image
// stays as it was; so is one holding a record the image's gate refuses.
// `refusal` (when given) gets the message that refuses a file holding such a
// record (PcgRecordFaultMessage, or DamagedImageFileMessage of the gate's
// words). The banks of a file taken that the model has no place for (EXB
// banks on a model without them, a bank past the model's last) are named in
// the image's LeftOutNote (PcgBanksLeftOutMessage).
bool ImportPcgFile(const ModelProfile& p, TritonImage& image, std::string_view text, std::string* refusal = nullptr);
// The message refusing a file that ReadImageFile reads as a Korg PCG file (no
// raw image's length, a PCG product byte, PCG chunks) but that is cut short
// or damaged (PcgCutShortMessage), or holds a record that breaks its part's
// rule (PcgRecordFaultMessage); empty for any other file.
std::string CutShortPcgMessage(const ModelProfile& p, std::string_view text);

}  // namespace pel
