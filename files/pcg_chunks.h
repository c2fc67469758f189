// The chunk tree of a Korg PCG file.
//
// After a 16-byte file header the file is a run of chunks: a four-character
// id, a 32-bit big-endian size, then that many bytes of data. The container
// chunks ("PCG1", "PRG1", "CMB1", "DKT1", "ARP1") hold further chunks; every
// other chunk is stepped over by its size. Bank chunks ("PBK1", "MBK1",
// "CBK1", "DBK1", "ABK1") begin their data with three more big-endian numbers
// (item count, item size, bank id) and then the items; the global chunk
// ("GLB1") is its data.
//
// The walk never reads outside the text: a chunk that runs past the end of
// the file is listed with the part the file holds (Truncated set). Bytes
// after the last whole top-level chunk that would make a chunk of another id
// running past the end (the padding a transfer or archive tool adds to its
// block size) are no chunk: the walk stops before them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"

namespace pel {

inline constexpr int kPcgHeaderSize = 16;
inline constexpr int kPcgProductByte = 5;  // 1-based position of the product id

struct PcgChunk {
  std::string Id;           // four characters
  int Position = 0;         // 1-based position of the id in the file
  std::uint32_t Size = 0;   // the size field as written
  int DataStart = 0;        // 1-based position of the first data byte (Position + 8)
  int DataLength = 0;       // data bytes the file holds (Size, or less when truncated)
  bool Truncated = false;   // the chunk runs past the end of the file (or of its container)
  int Depth = 0;            // 0 for the file's top level

  // Bank chunks only (zero otherwise).
  bool IsBank = false;
  std::uint32_t ItemCount = 0;
  std::uint32_t ItemSize = 0;
  std::uint32_t BankId = 0;
  int ItemsStart = 0;  // 1-based position of the first item (Position + 20)
  // Whole items the chunk holds within the file: the item count, cut to what
  // its data (and the file) really hold.
  int WholeItems() const;
};

// Big-endian 32-bit number at 1-based position pos (0 past the end).
std::uint32_t ReadBigEndian32(std::string_view text, int pos);

// True for the ids the walk descends into.
bool IsPcgContainer(std::string_view id);
// True for the bank chunk ids.
bool IsPcgBankChunk(std::string_view id);

// Every chunk of the file in file order, containers before what they hold.
// Walking starts after the file header; a text shorter than that gives none.
std::vector<PcgChunk> WalkPcgChunks(std::string_view text);

// True for the ids of the chunks the readers take: the containers, the bank
// chunks and the global chunk ("GLB1").
bool IsPcgDataChunk(std::string_view id);

// True for the item sizes a bank chunk of that id may hold: programs of 540
// bytes (444 on the Triton LE), MOSS programs of 604, combinations of 448
// (352 on the LE), drum kits of 4112 and patterns of 320 bytes.
bool IsPcgItemSize(std::string_view id, std::uint32_t itemSize);
// True for the bank ids a bank chunk of that id may have: the internal banks
// (program and combination banks A-E, kit and pattern chunks 0-16), the GM
// banks (10000h-1FFFFh), the eight expansion banks (20000h + 0..7); the
// MOSS bank chunk any.
bool IsPcgBankNumber(std::string_view id, std::uint32_t bankId);

// True when the walk found a data chunk at the file's top level (a whole one,
// or one the file ends inside): the file holds PCG data. A file with none (a
// few bytes after a header, another file named .PCG) is no PCG file.
bool HoldsPcgData(const std::vector<PcgChunk>& chunks);

// A bank chunk as the instrument names it: "Program Bank E", "Combination
// Bank EXB-A" (on the Triton Extreme the EXB banks by their letters from H).
std::string PcgBankName(const PcgChunk& bank, bool extreme);

// Where a PCG file is cut short or damaged, said for the user: the chunk
// the file ends inside (the innermost chunk that runs past the end of the
// file), a chunk that runs past the end of its container, a bank chunk
// whose header does not agree with its size (item count x item size + 12)
// or counts more programs or combinations than a bank's 128 slots,
// or whose item size or bank number has no place (said as the user places
// the bank: "an expansion bank past EXB-H"), a chunk inside the program,
// combination, drum kit or pattern banks that is none of their bank chunks
// (its id damaged: "The program banks hold the "PB(1" chunk, of no kind the
// Triton writes there."), a bank the file holds twice
// (two chunks of one kind with one bank id; any two MOSS bank chunks, each
// of them bank F), and a kit or pattern number two chunks give (kits and
// patterns are numbered across the chunks: PcgDrumKitStart). Banks are
// named as the instrument names them ("Program Bank E", "Combination Bank
// EXB-A", on the Triton Extreme the EXB banks by their letters from H,
// "Program Bank F (the MOSS bank)"), with how many of their items are there. Empty when every chunk is whole. A file that holds
// fewer chunks (one program bank, no global data) is whole.
std::string PcgCutShortPlace(std::string_view text, bool extreme);
// The same for the chunks WalkPcgChunks gave for a text of `size` bytes.
std::string PcgCutShortPlace(const std::vector<PcgChunk>& chunks, std::size_t size, bool extreme);

inline constexpr const char* kPcgCutShortTitle = "This PCG File is cut short!";
inline constexpr const char* kPcgDamagedTitle = "This PCG File is damaged!";
// "This PCG File is cut short!" (or, for a chunk that is whole but damaged
// inside, "This PCG File is damaged!"), the place, "This file cannot be
// loaded.", one a line; empty for a whole file.
std::string PcgCutShortMessage(std::string_view text, bool extreme);
std::string PcgCutShortMessage(const std::vector<PcgChunk>& chunks, std::size_t size, bool extreme);

// Where item `item` (from 0) of a bank chunk stands, as the windows number
// it: "Program Bank A, A000", "Program Bank F (the MOSS bank), F005",
// "Program Bank EXB-B, B017" (on the Triton Extreme "Program Bank I, I017"),
// "Program Bank GM, g001"; kits and patterns by their numbers: "Drum Kit
// Bank B, drum kit 016", "Pattern Bank A, pattern 000".
std::string PcgItemPlace(const PcgChunk& bank, int item, bool extreme);

// The first item of the file's bank chunks that breaks its part's rule
// (app/record_rules: programs and MOSS programs, combinations, drum kits,
// patterns), with what it holds: "Program Bank A, A000: the type of insert
// effect 1 is 120 (effect types run to 102)". Empty when every item holds
// to its rule. Chunks as WalkPcgChunks gave them for the text, already
// checked by PcgCutShortPlace.
std::string PcgRecordFaultPlace(const std::vector<PcgChunk>& chunks, std::string_view text, bool extreme);
// The message refusing such a file, as a damaged one is refused:
// "This PCG File is damaged!", the place and the fault, "This file cannot be
// loaded.", one a line; empty when every item holds to its rule.
std::string PcgRecordFaultMessage(const std::vector<PcgChunk>& chunks, std::string_view text, bool extreme);

// The message naming the banks of a file taken that the model has no place
// for, grouped by kind, one kind a line ("Program Banks EXB-A, EXB-B"): the
// model's name, the banks, and that they were left out (or, keptInFile, that
// they are not shown and stay in the file when it is saved). Empty when
// there are none.
std::string PcgBanksLeftOutMessage(const std::vector<PcgChunk>& banks, const std::string& modelName, bool extreme,
                                   bool keptInFile);
// The same message for any file holding banks by kind and number (an
// all-data file's sections named as the bank chunks of their kind and
// number), opening with `fileHolds` ("This file holds").
inline constexpr const char* kPcgFileHoldsBanks = "This PCG File holds";
inline constexpr const char* kFileHoldsBanks = "This file holds";
std::string BanksLeftOutMessage(const std::vector<PcgChunk>& banks, const std::string& fileHolds,
                                const std::string& modelName, bool extreme, bool keptInFile);

// Where the kits and patterns of a PCG bank chunk start in an image: kit
// chunk b at 16·b (EXB bank n, id 20000h + n, at 16 + 16n); pattern chunk 0 at
// 0, b at 200 + 16(b - 1) (EXB bank n at 200 + 16n). -1 for a GM id
// (10000h-1FFFFh) or any id outside those.
int PcgDrumKitStart(std::uint32_t bankId);
int PcgPatternStart(std::uint32_t bankId);

// The sizes a "GLB1" chunk holds its global data in: 850 and 870 bytes, the
// instrument's own, and 856 and 876, which hold six further bytes after byte
// 840, before the audio inputs.
bool IsPcgGlobalChunkSize(std::size_t size);
bool PcgGlobalChunkHasExtraBytes(std::size_t size);
inline constexpr int kPcgGlobalExtraAfter = 840;  // the six bytes follow byte 840
inline constexpr int kPcgGlobalExtraBytes = 6;
// The global record a chunk's data hold (850 or 870 bytes): the data
// themselves, or without the six bytes after byte 840; empty for data of
// no chunk size.
Bytes PcgGlobalChunkRecord(std::string_view data);
// The size of the global record a chunk of `size` bytes holds: 850 or 870.
int PcgGlobalRecordSizeOfChunk(std::size_t size);

}  // namespace pel
