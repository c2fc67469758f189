// The forms records take, stated once: every record size and list of sizes
// that a reader, a gate, a send or a save needs comes from here (the one
// conversion of each part between the forms is app/record_conversion.h).
//
// Full forms are what the five-IFX models hold and what every file keeps
// (540-byte programs, 448-byte combinations); the Triton LE holds its own
// compact forms (444 / 352 bytes: one insert-effect block where the others
// have five). A song set-up has both forms too (672 / 576 bytes), and its
// file keeps the form of the model that saved it. An EXB-MOSS program (604
// bytes) has no other form: it lives in bank F of the five-IFX models only.
#pragma once

#include <array>
#include <cstddef>

namespace pel {
namespace form {

inline constexpr int kProgram = 540;      // a program of the five-IFX models; every file's program
inline constexpr int kLeProgram = 444;    // the Triton LE's own program
inline constexpr int kMossProgram = 604;  // an EXB-MOSS program
inline constexpr int kCombi = 448;
inline constexpr int kLeCombi = 352;
// A song set-up: the combination's layout with sixteen tracks in place of
// eight timbres (672 bytes; 576 on the Triton LE). A set-up string may go on
// past its tracks: the initial set-up holds 300 bytes more (972 / 876 in
// all), and a set-up file may keep them; they are no part of the set-up.
inline constexpr int kSongSetup = 672;
inline constexpr int kLeSongSetup = 576;
inline constexpr int kSongSetupTail = 300;
inline constexpr int kDrumKit = 4112;     // a 16-byte name and 128 keys of 32 bytes
inline constexpr int kPattern = 320;
// Global data: 850 bytes on the Triton LE, keyboard and Rack, 870 on the
// Studio and Extreme; a PCG file's global chunk may hold 856 or 876.
inline constexpr int kGlobal = 850;
inline constexpr int kStudioGlobal = 870;
inline constexpr int kPcgGlobal = 856;
inline constexpr int kPcgStudioGlobal = 876;
// Records in a program or combination bank.
inline constexpr int kBankSlots = 128;

// Every size a program, combination or global record of any Triton has.
inline constexpr std::array<int, 3> kProgramSizes{kProgram, kLeProgram, kMossProgram};
inline constexpr std::array<int, 2> kCombiSizes{kCombi, kLeCombi};
inline constexpr std::array<int, 2> kSongSetupSizes{kSongSetup, kLeSongSetup};
inline constexpr std::array<int, 2> kGlobalSizes{kGlobal, kStudioGlobal};

// The effect blocks of every program, combination and song set-up: an
// insert effect's block (24 bytes) and a master effect's (20 bytes).
inline constexpr int kInsertEffect = 24;
inline constexpr int kMasterEffect = 20;

// The compact form (of a program, a combination or a song set-up) lacks the
// four insert-effect blocks that the full form holds after byte 40 (bytes
// 41-136): the gap of four insert blocks.
inline constexpr int kCompactSplit = 40;
inline constexpr int kCompactGap = 4 * kInsertEffect;

constexpr bool IsProgramSize(std::size_t n) {
  for (int s : kProgramSizes)
    if (n == static_cast<std::size_t>(s)) return true;
  return false;
}
constexpr bool IsCombiSize(std::size_t n) {
  for (int s : kCombiSizes)
    if (n == static_cast<std::size_t>(s)) return true;
  return false;
}
constexpr bool IsSongSetupSize(std::size_t n) {
  for (int s : kSongSetupSizes)
    if (n == static_cast<std::size_t>(s)) return true;
  return false;
}
constexpr bool IsGlobalSize(std::size_t n) {
  for (int s : kGlobalSizes)
    if (n == static_cast<std::size_t>(s)) return true;
  return false;
}

// The size of a whole bank of `recordSize`-byte records.
constexpr int BankSize(int recordSize) { return recordSize * kBankSlots; }

// Whole banks of each form.
inline constexpr int kProgramBank = BankSize(kProgram);          // 69120
inline constexpr int kLeProgramBank = BankSize(kLeProgram);      // 56832
inline constexpr int kMossProgramBank = BankSize(kMossProgram);  // 77312
inline constexpr int kCombiBank = BankSize(kCombi);              // 57344
inline constexpr int kLeCombiBank = BankSize(kLeCombi);          // 45056
// A drum kit bank (the drum kit dump, 52h): 64 kits, 24 on the Triton LE.
inline constexpr int kDrumKitBank = 64 * kDrumKit;    // 263168
inline constexpr int kLeDrumKitBank = 24 * kDrumKit;  // 98688

// The records inside others and the libraries' own: a single effect (an
// effect block's 20 bytes, then its type caption of 80 characters), one key
// of a drum kit, and the drum sound library's record (a key, then its
// 80-character label).
inline constexpr int kSingleEffect = kMasterEffect + 80;  // 100
inline constexpr int kDrumKey = 32;
inline constexpr int kDrumLibraryRecord = kDrumKey + 80;  // 112

}  // namespace form

}  // namespace pel
