// Builders of the SysEx messages the program sends to the instrument. Each
// returns the whole message, from the profile's header (F0 42 3n id) to F7;
// record data travel in the 7-bit form of app/codec.h. No byte between the
// header and F7 is ever 80h or more: address bytes are held to 0..127 and
// values to the 14 bits they travel in.
#pragma once

#include <string_view>

#include "app/bytes.h"
#include "app/model_profile.h"

namespace pel::sysex {

// Function bytes.
enum : int {
  kAck = 0x23,
  kErr = 0x24,
  kCurrentProgramDump = 0x40,
  kParameterChange = 0x41,
  kModeData = 0x42,
  kSequenceData = 0x48,
  kCurrentCombiDump = 0x49,
  kProgramBankDump = 0x4C,
  kCombiBankDump = 0x4D,
  kModeChange = 0x4E,
  kGlobalDump = 0x51,
  kDrumKitDump = 0x52,
  kDrumParameterChange = 0x53,
  kPatternDump = 0x69,
  kPatternParameterChange = 0x6D,
  kWriteRequest = 0x11,
};

// Whether a message of `function` writes into the instrument's memory (a
// bank or slot dump, a drum kit or pattern dump, a write request): the ones
// its Memory Protect refuses.
inline bool WritesIntoMemory(int function) {
  return function == kProgramBankDump || function == kCombiBankDump || function == kDrumKitDump ||
         function == kPatternDump || function == kWriteRequest;
}

// Request kinds of DumpRequest (the function byte, or 256 + it for the
// single-item form of a request that also asks for everything).
enum : int {
  kRequestAllDrumKits = 13,
  kRequestDrumKit = 269,
  kRequestGlobal = 14,
  kRequestCurrentProgram = 16,
  kRequestModeData = 18,
  kRequestSequenceData = 24,
  kRequestCurrentCombi = 25,
  kRequestProgram = 28,
  kRequestCombi = 29,
  kRequestAllPatterns = 52,
  kRequestPattern = 308,
};

// A byte held to the 7-bit range of SysEx data.
inline int Data7(int v) { return v < 0 ? 0 : (v > 127 ? 127 : v); }

// Splits a signed value into the two 7-bit bytes it travels in, hi first:
// v = 128 hi + lo, a negative value as its 14-bit two's complement
// (-1 -> 7F 7F). Values outside -8192..16383 are first clamped to that range.
void SplitValue(int value, int& hi, int& lo);

// Current-item dumps. A program of the model's record length (540, 444 on the
// Triton LE) goes out with form byte 00h, a 604-byte MOSS program (not on the
// Triton LE, which has none) with 01h; any other length gives an empty
// string.
Bytes CurrentProgramDump(const ModelProfile& p, std::string_view program);
Bytes CurrentCombiDump(const ModelProfile& p, std::string_view combi);
Bytes GlobalDump(const ModelProfile& p, std::string_view global);

// The two address bytes (cc, bb) of a program slot dump for an image bank.
void ProgramSlotAddress(const ModelProfile& p, int bank, int& cc, int& bb);

// Slot dumps.
Bytes ProgramBankSlotDump(const ModelProfile& p, std::string_view program, int bank, int number);
Bytes CombiBankSlotDump(const ModelProfile& p, std::string_view combi, int bank, int number);
// The kit number travels as (kit mod 128, kit \ 128), read back as
// byte 7 + 128 x byte 8.
Bytes DrumKitSlotDump(const ModelProfile& p, std::string_view kit, int number);
Bytes PatternSlotDump(const ModelProfile& p, std::string_view pattern, int number);

// A dump request of a kind above; a and b as the kind needs them (bank and
// number, a drum kit in b, a pattern as number \ 128 in a and number mod 128
// in b). An unknown kind gives an empty string.
Bytes DumpRequest(const ModelProfile& p, int kind, int a, int b);
// A whole program (kind 28) or combination (29) bank; other kinds give an
// empty string.
Bytes BankRequest(const ModelProfile& p, int kind, int bank, int c);

Bytes ModeChange(const ModelProfile& p, int mode);
Bytes WriteRequest(const ModelProfile& p, int bankByte, int number);

// Parameter changes. 41h: H 41 mode 00 group 00 parameter hi lo F7 (13 bytes).
Bytes ParameterChange(const ModelProfile& p, int mode, int group, int parameter, int hi, int lo);
// 53h: H 53 kit key 00 parameter hi lo F7 (12 bytes).
Bytes DrumParameterChange(const ModelProfile& p, int kit, int key, int parameter, int value);
// 6Dh: H 6D arpeggiator nh nl step b5 00 parameter hi lo F7 (15 bytes), the
// user pattern number split into nh = number \ 128, nl = number mod 128.
Bytes PatternParameterChange(const ModelProfile& p, int arpeggiator, int patternNumber, int b5, int step,
                             int parameter, int value);

// The bodies the update road takes: the bytes after the function byte, up to
// and without F7 (7 bytes of a 41h change, 6 of a 53h, 9 of a 6Dh).
Bytes ChangeBody(std::string_view message);

}  // namespace pel::sysex
