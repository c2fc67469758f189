// A Korg PCG file opened for editing in place: the whole file text, an index
// of its bank and global chunks by bank index, the names of its items, and
// the reads and writes the PCG Manager makes on it.
//
// Bank index: 0-4 the internal banks A-E, 5 the MOSS bank (F: every MOSS
// bank chunk, whatever its number), 6 + n the expansion bank n (bank id
// 20000h + n). Chunks are found by walking the file's chunk tree; the GM
// banks and ids outside those are not indexed.
//
// Every write overwrites bytes of the text inside the chunk it belongs to:
// the file keeps its length and every chunk header stays as it was read. A
// record is written only into a slot of its form (see the writes below).
// Saving recomputes the checksum chunk ("CSM1") when the file has one.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/file_dialog.h"
#include "app/record_forms.h"

namespace pel {

struct GlobalTaken;
struct ModelProfile;
struct PcgChunk;
class Prompts;

inline constexpr int kPcgBankIndexes = 23;
inline constexpr int kPcgMossBankIndex = 5;
inline constexpr int kPcgFirstExbIndex = 6;  // the expansion banks' indexes follow A-F
inline constexpr int kPcgProductTriton = 0x50;

// Part codes: the parts by their save kinds (app/file_dialog.h), one
// numbering with the part loads.
inline constexpr int kPcgPartProgramBank = kKindProgramBankSave;
inline constexpr int kPcgPartCombiBank = kKindCombiBankSave;
inline constexpr int kPcgPartGlobal = kKindGlobalSave;
inline constexpr int kPcgPartPatterns = kKindPatternsSave;
inline constexpr int kPcgPartDrumKits = kKindDrumKitsSave;
inline constexpr int kPcgPartFile = 32;
inline constexpr int kPcgPartSyx = 100;

inline constexpr const char* kPcgInvalidFileMessage = "This is not valid Triton PCG File!";
inline constexpr const char* kPcgNoFileMessage = "There is no PCG File Loaded!";
inline constexpr const char* kPcgNoGlobalMessage = "There is no -Globals- Data in current PCG!";
inline constexpr const char* kPcgNoPatternsMessage = "There is no Arp Data in current PCG!";
inline constexpr const char* kPcgNoDrumKitsMessage = "There is no Drumkit Data in current PCG!";
inline constexpr const char* kPcgUnreadBankTitle = "This PCG File holds a bank the PCG Manager cannot read!";
inline constexpr const char* kPcgSyxMessage = "SYX format is not supported right now in PCG Manager!";

// One kind of bank chunk, by bank index.
struct PcgBankTable {
  std::array<int, kPcgBankIndexes> Offset{};     // 1-based position of the first item; 0 none
  std::array<bool, kPcgBankIndexes> Present{};
  std::array<std::string, kPcgBankIndexes> BankId{};  // decimal text of the chunk's bank id
  std::array<std::uint32_t, kPcgBankIndexes> BankIdValue{};
  std::array<int, kPcgBankIndexes> Count{};      // whole items the chunk holds
  std::array<int, kPcgBankIndexes> ItemSize{};
  std::array<std::vector<std::string>, kPcgBankIndexes> Names{};
};

struct PcgSlot {
  Bytes FileText;
  PcgBankTable Programs, Combis, DrumKits, Patterns;
  Bytes GlobalChunk;           // the global record as taken from the file
  int GlobalChunkSize = 0;     // 850, or 870 for an 870/876-byte chunk
  int GlobalChunkOffset = 0;   // 1-based position of the chunk's data; 0 none
  int GlobalChunkDataSize = 0; // the chunk's own size (850, 856, 870, 876)
  bool GlobalChunkPresent = false;
  int SelectedBank = 0;        // bank index chosen with the bank buttons
  bool Extreme = false;        // the model served names EXB banks from H

  bool FileOpen() const { return !FileText.empty(); }
};

// --- Opening ------------------------------------------------------------------

bool AcceptPcgText(PcgSlot& slot, int productByte);
void ClearPcgSlot(PcgSlot& slot);
void IndexPcgChunks(PcgSlot& slot, std::string_view text);
// The same from the chunks WalkPcgChunks gave for the text.
void IndexPcgChunks(PcgSlot& slot, std::string_view text, const std::vector<PcgChunk>& chunks);
void SplitPcgBanks(PcgSlot& slot);
// Opens a file text: a product byte other than 50h, or a file holding no PCG
// data chunk (HoldsPcgData), shows the refusal message (kPcgInvalidFileMessage)
// and leaves the slot as it was; so does a file cut short, with a damaged or
// duplicated bank chunk, with the message that says where
// (PcgCutShortMessage; EXB banks named for slot.Extreme), one with a bank
// of records it does not read (PcgUnreadBankMessage), and one holding a
// record that breaks its part's rule (PcgRecordFaultMessage). Every check
// runs before the slot changes. A refusal names `source` (the file's path),
// when given, on the line before it.
// Accepted: the slot holds the file alone, bank 0 is selected.
bool LoadPcgText(PcgSlot& slot, std::string_view text, Prompts& prompts, const std::string& source = {});
// The message refusing a file with a bank whose records this manager does not
// read (programs of 444 or combinations of 352 bytes, the Triton LE's):
// kPcgUnreadBankTitle, the bank and its record size, "This file cannot be
// loaded.". Empty when every bank chunk is read. Chunks as WalkPcgChunks
// gave them, already checked by PcgCutShortPlace (item sizes a Triton has).
std::string PcgUnreadBankMessage(const std::vector<PcgChunk>& chunks, bool extreme);

// The bank index of a bank chunk, or -1 when it is not indexed.
int PcgBankIndexOf(std::string_view id, std::uint32_t bankId);

// --- Names ----------------------------------------------------------------------

void FillPcgProgramNames(PcgSlot& slot, int bankIndex);
void FillPcgCombiNames(PcgSlot& slot, int bankIndex);
void FillPcgDrumKitNames(PcgSlot& slot, int bankIndex);
void FillPcgPatternNames(PcgSlot& slot, int bankIndex);
void SetPcgGlobal(PcgSlot& slot);

// --- Reading ----------------------------------------------------------------------

Bytes GetPcgProgram(const PcgSlot& slot, int number);
Bytes GetPcgCombi(const PcgSlot& slot, int number);
// The program of bank index `bankIndex` (any bank, not only the selected one).
Bytes GetPcgProgramOfBank(const PcgSlot& slot, int bankIndex, int number);
// Rows of the drum kit and pattern lists run across the banks in bank index
// order. False when the row lies past the last item.
bool LocatePcgDrumKit(const PcgSlot& slot, int row, int& bankIndex, int& number);
bool LocatePcgPattern(const PcgSlot& slot, int row, int& bankIndex, int& number);
Bytes GetPcgDrumKit(const PcgSlot& slot, int row);
Bytes GetPcgPattern(const PcgSlot& slot, int row);
int PcgDrumKitRows(const PcgSlot& slot);
int PcgPatternRows(const PcgSlot& slot);
// The instrument's number of a list row (its bank's first number + its place).
int PcgDrumKitNumber(const PcgSlot& slot, int row);
int PcgPatternNumber(const PcgSlot& slot, int row);
// Every kit / user pattern the file holds, by the instrument's number (a
// number two chunks give is the first one's). Numbers the file holds no item
// for are not there.
std::map<int, Bytes> PcgDrumKitsByNumber(const PcgSlot& slot);
std::map<int, Bytes> PcgPatternsByNumber(const PcgSlot& slot);
// Program and combination bank of the selected bank (count x record size).
Bytes PcgProgramBankData(const PcgSlot& slot, int bankIndex);
Bytes PcgCombiBankData(const PcgSlot& slot, int bankIndex);

// --- Writing in place -----------------------------------------------------------------

// The writes of the PCG file's gate (PcgFileDocument). Each checks every
// record it is given against the form of the slot it goes into before
// anything is written: the bank's record size (MOSS programs of 604 bytes in
// the MOSS bank F and only there, programs of 540 bytes in every other
// program bank, combinations of 448, drum kits of 4112, patterns of 320) and
// the rule of its part (app/record_rules.h). A bank is placed whole or not at
// all. Each returns "" when it wrote, otherwise why it wrote nothing (the
// slot is as it was); `path`, when given, names where the data came from in
// that text (the file they were read from, or "Program Bank A of the
// editor").

// Programs (combinations) by number into the selected bank; numbers past the
// bank's last item are left out.
std::string PutPcgPrograms(PcgSlot& slot, const std::map<int, Bytes>& programs);
std::string PutPcgCombis(PcgSlot& slot, const std::map<int, Bytes>& combis);
// A kit (pattern) into the list row.
std::string PutPcgDrumKit(PcgSlot& slot, int row, std::string_view kit);
std::string PutPcgPattern(PcgSlot& slot, int row, std::string_view pattern);
// What a load placed, for its road to say: `Held` records offered, the
// file's `Places` for them; by number, the places written (`Taken`), the
// file's places the data held nothing for, which kept what they held
// (`Kept`), and the records offered that had no place (`NoPlace`). Numbers
// are the items of the selected bank for a bank, the instrument's numbers
// for kits and patterns.
struct PcgPlacement {
  int Held = 0, Places = 0;
  std::vector<int> Taken, Kept, NoPlace;
};
// Whole banks (up to 128 records) into the selected bank from its first
// item; records past the bank's last item have no place and are left out.
std::string LoadPcgProgramBank(PcgSlot& slot, std::string_view data, const std::string& path = {},
                               PcgPlacement* placement = nullptr);
std::string LoadPcgCombiBank(PcgSlot& slot, std::string_view data, const std::string& path = {},
                             PcgPlacement* placement = nullptr);
// Kits / user patterns placed by number (data from number 0): every kit of
// the file whose number the data hold is replaced.
std::string LoadPcgDrumKits(PcgSlot& slot, std::string_view data, const std::string& path = {},
                            PcgPlacement* placement = nullptr);
std::string LoadPcgPatterns(PcgSlot& slot, std::string_view data, const std::string& path = {},
                            PcgPlacement* placement = nullptr);
// Global data (at least 850 bytes) into the file's global chunk, whatever
// bank is selected, at the chunk's size (TakeGlobalData, which `taken` gets
// to say what was done); refused when the file has no global chunk.
std::string InsertPcgGlobal(PcgSlot& slot, std::string_view global, GlobalTaken* taken = nullptr);
// The bank the bank buttons chose (no content: the file text stays).
std::string ChoosePcgBank(PcgSlot& slot, int bankIndex);

// The refusal of regular programs (540 bytes) offered to bank F, the MOSS
// bank, by any road; `path` the file they were read from (empty: none).
std::string PcgRegularProgramsForBankFMessage(const std::string& path);

// --- Parts --------------------------------------------------------------------------

bool PcgPartPresent(const PcgSlot& slot, int code);
// Shows the missing part's message; true when missing.
bool CheckPcgPart(const PcgSlot& slot, int code, Prompts& prompts);
std::string PcgPartMissingMessage(const PcgSlot& slot, int code);

// --- Names of banks for display -------------------------------------------------------

int PcgBankIdToIndex(std::uint32_t bankId);
std::string PcgBankLetter(int displayIndex, bool extreme);
// "A".."E", "F" for the MOSS bank, EXB banks "x A".. (Extreme "H"..): the
// captions of the PCG Manager's bank buttons by bank index.
std::string PcgBankButtonCaption(int bankIndex, bool extreme);

// --- Checksums ----------------------------------------------------------------------------

// The checksum entry a bank or global chunk has, or -1.
int PcgChecksumEntry(std::string_view id, std::uint32_t bankId);
// Rewrites the entries of the text's "CSM1" chunk for the chunks the file
// holds; entries without a chunk keep their value. Nothing without a CSM1.
void RecomputePcgChecksums(Bytes& text);

}  // namespace pel
