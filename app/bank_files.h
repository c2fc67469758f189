// Single-item and bank files: what each kind of file holds, how it is
// recognised, read into records and built from them.
//
// A file is either the raw records (one record, or 128 records of a bank's
// record size joined in slot order) or the SysEx dump the instrument sends for
// that data. A SysEx file is recognised by its header (F0 42 3n and the model
// id), its function byte and its closing F7, and then by its exact length;
// a raw file by its exact length. Anything else is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/file_io.h"
#include "app/record_forms.h"

namespace pel {

struct ModelProfile;
class TritonImage;

// SysEx function bytes of the dumps that files hold.
enum SysExFunction : int {
  kFnCurrentProgram = 0x40,
  kFnCurrentCombi = 0x49,
  kFnProgramBank = 0x4C,  // bank dumps and single slot dumps
  kFnCombiBank = 0x4D,
  kFnDrumKits = 0x52,
  kFnPatterns = 0x69,
};

inline constexpr int kRomDrumKitCount = 9;
inline constexpr int kRomDrumKitFileSize = kRomDrumKitCount * form::kDrumKit;  // 37008

// One SysEx form of a file: the function byte, the 1-based position of the
// first encoded data byte (7 for current-item dumps, 9 for slot and bank dumps)
// and the length of the raw data it carries.
struct SysExForm {
  int Function = 0;
  int DataStart = 9;
  int RawLength = 0;
  int FileLength() const;
};

// Decodes a SysEx file of the given form: header with the model's id, function
// byte, closing F7 and exact length are checked first. False (data emptied)
// when the file is not of that form.
bool DecodeSysExFile(std::string_view file, const ModelProfile& p, const SysExForm& form, Bytes& data);

// The data of a bank dump file of the function: F0 42 3n, any model byte,
// the function byte, the data in 7-bit form from byte 9, F7 last. The bank
// dumps of every Triton have that form, so the model byte is not checked.
// False (data emptied) for a file of another form or function.
bool DecodeBankDumpFile(std::string_view file, int function, Bytes& data);

// Builds a dump message: the model's header, the function byte, the bytes
// between it and the data, the data in 7-bit form, F7.
Bytes BuildSysExMessage(const ModelProfile& p, int function, std::string_view head, std::string_view data);

// True when the path ends in ".syx" (any case): saves then write the SysEx form.
bool IsSysExPath(const std::filesystem::path& path);

// --- Record sizes of the files ---------------------------------------------

// User drum kits the store holds (every user kit of the model) and its size.
int DrumKitStoreSize(const ModelProfile& p);
// The raw sizes a drum kit bank file may have: the store size and, where it
// differs, the model's drum kit bank size (64 kits; the rest then read empty).
std::vector<int> DrumKitBankRawSizes(const ModelProfile& p);

// --- Readers: parse a whole file already read ------------------------------

// A single program: a raw record of any program form (540 bytes, the Triton
// LE's 444, a 604-byte MOSS program), a current-program dump (40h) or a
// program slot dump (4Ch) carrying one. The length decides, not the dialog
// the file was chosen in. The record comes in the model's own form, through
// the program's one conversion (a full one narrowed on the LE, an LE one
// widened on the others); a MOSS program stays one, and on the LE, which has
// no place for it, is refused naming both forms. A record of a program's
// length that is of no program's form (ProgramRecordFault) is none. False:
// `fault` (when given) says why, or is empty for a file of no program's
// length.
bool ParseSingleProgramFile(std::string_view file, const ModelProfile& p, Bytes& record,
                            std::string* fault = nullptr);
// A single combination: raw, current-combination dump (49h) or slot dump
// (4Dh), of either combination form (CombiRecordFault), in the model's own
// form through the combination's one conversion.
bool ParseSingleCombiFile(std::string_view file, const ModelProfile& p, Bytes& record, std::string* fault = nullptr);
// A single drum kit: 4112 raw bytes of a kit's form (DrumKitRecordFault).
bool ParseSingleDrumKitFile(std::string_view file, Bytes& record, std::string* fault = nullptr);

// A program bank for image bank `bank`: 128 raw records of the bank's record
// size, or a program bank dump (4Ch) of that data. records gets 128 records.
bool ParseProgramBankFile(std::string_view file, const ModelProfile& p, int bank, std::vector<Bytes>& records);
bool ParseCombiBankFile(std::string_view file, const ModelProfile& p, int bank, std::vector<Bytes>& records);
// The user drum kits a drum kit bank file holds (raw or 52h dump), from kit
// 000 on: every user kit, or the 64 kits of the model's drum kit bank where
// the model has more user kits (an older store file of the Studio). Nothing
// stands in for a kit the file does not hold.
bool ParseDrumKitBankFile(std::string_view file, const ModelProfile& p, std::vector<Bytes>& kits);
// Every user pattern (raw or 69h dump).
bool ParsePatternBankFile(std::string_view file, const ModelProfile& p, std::vector<Bytes>& patterns);
// Global data: exactly the model's global size.
bool ParseGlobalFile(std::string_view file, const ModelProfile& p, Bytes& global);

// The largest file the part and store readers look at (kPartFileCap). No
// part file comes near it; a larger file is refused without being read (and
// without a message, as any file of a size its kind does not take).
inline constexpr std::uintmax_t kMaxDataFileSize = kPartFileCap.Max;

// Reads a whole file (false, text emptied, when it cannot be read or is
// larger than kMaxDataFileSize).
bool ReadFileText(const std::filesystem::path& path, Bytes& text);

// --- Writers: build the file contents ---------------------------------------

// Why slot `slot` of a bank whose slots hold `slotSize`-byte records cannot
// be written as its bank's part: it holds nothing ("program A005 holds
// nothing: Bank A is not held whole"), or a record of another size
// (OtherSizeSlotFault).
std::string BankSlotFault(const ModelProfile& p, bool programs, int bank, int slot, int slotSize, std::size_t held);

// The records of a bank joined in slot order, each at the bank's record size
// on the model. A slot that holds nothing or a record of another size is
// never written as another record: the data are "" and `why` names the slot
// (BankSlotFault: "in program A005, it is a program of 444 bytes; Bank A
// holds programs of 540 bytes").
Bytes ProgramBankData(const ModelProfile& p, const TritonImage& image, int bank, std::string* why = nullptr);
Bytes CombiBankData(const ModelProfile& p, const TritonImage& image, int bank, std::string* why = nullptr);
// Every user drum kit / user pattern, each at its exact size; "" and `why`
// when a place holds none ("drum kit 070 holds nothing: the drum kits are
// not held whole").
Bytes DrumKitBankData(const ModelProfile& p, const TritonImage& image, std::string* why = nullptr);
Bytes PatternBankData(const ModelProfile& p, const TritonImage& image, std::string* why = nullptr);
// Global data at the model's global size, with nothing held to keep
// (TakeGlobalData): bytes past a shorter block hold their initial settings.
Bytes GlobalDataAtModelSize(const ModelProfile& p, std::string_view global);

// Single items: the raw record, or with sysex the current-item dump. Empty
// when the record has no size the model takes.
Bytes BuildSingleProgramFile(const ModelProfile& p, std::string_view record, bool sysex);
Bytes BuildSingleCombiFile(const ModelProfile& p, std::string_view record, bool sysex);
// A program (or, !programs, combination) bank's data already built
// (ProgramBankData, CombiBankData) as its file: itself, or with sysex the
// bank dump.
Bytes BankDataFile(const ModelProfile& p, bool programs, Bytes data, bool sysex);

}  // namespace pel
