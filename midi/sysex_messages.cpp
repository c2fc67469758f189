/*
 * Builds SysEx messages as byte strings; nothing is sent from here and no state is kept. Start
 * lays down the profile's header, the function byte and the address bytes, then WithData adds an
 * encoded record or Closed adds nothing, and both put the end byte last. The slot, request and
 * parameter builders differ in how they turn banks, numbers and values into address bytes.
 * ChangeBody goes the other way and cuts the data bytes out of a finished message.
 */
#include "midi/sysex_messages.h"

#include <initializer_list>

#include "app/codec.h"
#include "app/record_forms.h"

namespace pel::sysex {
namespace {

constexpr char kEox = static_cast<char>(0xF7);

// Header, function byte and address bytes (each held to 7 bits).
Bytes Start(const ModelProfile& p, int function, std::initializer_list<int> address) {
  Bytes m = p.SysExHeader;
  m.push_back(static_cast<char>(Data7(function)));
  // An address out of range is clamped, not wrapped: 200 goes out as 127 and -3 as 0. Larger
  // numbers must therefore be split into two bytes before they come here.
  for (int b : address) m.push_back(static_cast<char>(Data7(b)));
  return m;
}

Bytes WithData(Bytes m, std::string_view record) {
  m += EncodeSysexData(record);
  m.push_back(kEox);
  return m;
}

Bytes Closed(Bytes m) {
  m.push_back(kEox);
  return m;
}

}  // namespace

void SplitValue(int value, int& hi, int& lo) {
  // The bounds keep hi within 7 bits: 16383 gives 127, 127 and -8192 gives 64, 0. Negative values
  // share their codes with 8192..16383, so -1 and 16383 travel alike.
  if (value < -8192) value = -8192;
  if (value > 16383) value = 16383;
  lo = value;
  // Starting hi at 128 adds 16384 to a negative value: -200 goes 128/-200, 127/-72, 126/56, and
  // 128 x 126 + 56 = 16384 - 200.
  hi = value < 0 ? 128 : 0;
  while (lo < 0) {
    lo += 128;
    hi -= 1;
  }
  while (lo > 127) {
    lo -= 128;
    hi += 1;
  }
}

Bytes CurrentProgramDump(const ModelProfile& p, std::string_view program) {
  int kind = -1;
  if (program.size() == static_cast<std::size_t>(form::kMossProgram) && !p.IsLE()) kind = 1;
  else if (program.size() == static_cast<std::size_t>(p.ProgramRecordLength())) kind = 0;
  if (kind < 0) return {};
  return WithData(Start(p, kCurrentProgramDump, {kind}), program);
}

Bytes CurrentCombiDump(const ModelProfile& p, std::string_view combi) {
  return WithData(Start(p, kCurrentCombiDump, {0}), combi);
}

Bytes GlobalDump(const ModelProfile& p, std::string_view global) {
  return WithData(Start(p, kGlobalDump, {0}), global);
}

void ProgramSlotAddress(const ModelProfile& p, int bank, int& cc, int& bb) {
  const bool studio = p.ModelCode == kModelTritonStudio;
  // The first test wins, so bank 5 counts as bank F only when it lies below ProgramBankCount. From
  // that count on bb runs one lower than in the plain case: bank 7 gives 26h, not 27h. Bank F has
  // the plain bb, 25h, and differs in cc alone.
  if (bank >= p.ProgramBankCount) {  // EXB banks (the GM bank is not written)
    cc = studio ? 0x02 : 0x00;
    bb = 0x1F + bank;
  } else if (bank == 5 && !p.IsLE()) {  // bank F, the MOSS bank
    cc = studio ? 0x03 : 0x01;
    bb = 0x25;
  } else {
    cc = 0x00;
    bb = 0x20 + bank;
  }
}

Bytes ProgramBankSlotDump(const ModelProfile& p, std::string_view program, int bank, int number) {
  int cc = 0, bb = 0;
  ProgramSlotAddress(p, bank, cc, bb);
  return WithData(Start(p, kProgramBankDump, {cc, bb, number}), program);
}

Bytes CombiBankSlotDump(const ModelProfile& p, std::string_view combi, int bank, int number) {
  return WithData(Start(p, kCombiBankDump, {0x00, 0x20 + bank, number}), combi);
}

Bytes DrumKitSlotDump(const ModelProfile& p, std::string_view kit, int number) {
  // Low part first: kit 130 goes out as 02 01. PatternSlotDump sends the high part first, so
  // pattern 130 goes out as 01 02.
  const int n = number < 0 ? 0 : number;
  return WithData(Start(p, kDrumKitDump, {0x01, n % 128, n / 128}), kit);
}

Bytes PatternSlotDump(const ModelProfile& p, std::string_view pattern, int number) {
  const int n = number < 0 ? 0 : number;
  return WithData(Start(p, kPatternDump, {0x40, n / 128, n % 128}), pattern);
}

Bytes DumpRequest(const ModelProfile& p, int kind, int a, int b) {
  const bool studio = p.ModelCode == kModelTritonStudio;
  switch (kind) {
    case kRequestAllDrumKits: return Closed(Start(p, 0x0D, {0x00, 0x00, 0x00}));
    case kRequestDrumKit: {
      const int kit = b < 0 ? 0 : b;
      return Closed(Start(p, 0x0D, {0x01, kit % 128, kit / 128}));
    }
    case kRequestGlobal: return Closed(Start(p, 0x0E, {studio ? 0x01 : 0x00}));
    case kRequestCurrentProgram: return Closed(Start(p, 0x10, {0x00}));
    case kRequestModeData: return Closed(Start(p, 0x12, {}));
    case kRequestSequenceData: return Closed(Start(p, 0x18, {0x00}));
    case kRequestCurrentCombi: return Closed(Start(p, 0x19, {0x00}));
    // 20h + a addresses a single slot's bank, where BankRequest uses 10h + bank for the whole
    // bank: bank 2 is 22h here and 12h there.
    case kRequestProgram: return Closed(Start(p, 0x1C, {0x20 + a, b, 0x00}));
    case kRequestCombi: return Closed(Start(p, 0x1D, {0x20 + a, b, 0x00}));
    case kRequestAllPatterns: {
      const int part = studio ? 0x60 : (p.ModelCode == kModelTritonRack ? 0x20 : 0x00);
      return Closed(Start(p, 0x34, {part, 0x00, 0x00}));
    }
    // The pattern number must arrive already split; an undivided 130 in b would be clamped to 127.
    case kRequestPattern: return Closed(Start(p, 0x34, {0x40, a, b}));
    default: return {};
  }
}

Bytes BankRequest(const ModelProfile& p, int kind, int bank, int c) {
  if (kind != kRequestProgram && kind != kRequestCombi) return {};
  return Closed(Start(p, kind == kRequestProgram ? 0x1C : 0x1D, {0x10 + bank, c, 0x00}));
}

Bytes ModeChange(const ModelProfile& p, int mode) { return Closed(Start(p, kModeChange, {mode})); }

Bytes WriteRequest(const ModelProfile& p, int bankByte, int number) {
  return Closed(Start(p, kWriteRequest, {bankByte, number}));
}

Bytes ParameterChange(const ModelProfile& p, int mode, int group, int parameter, int hi, int lo) {
  // hi and lo go out as given, so the caller splits the value first, as the two builders below do
  // with SplitValue.
  return Closed(Start(p, kParameterChange, {mode, 0x00, group, 0x00, parameter, hi, lo}));
}

Bytes DrumParameterChange(const ModelProfile& p, int kit, int key, int parameter, int value) {
  int hi = 0, lo = 0;
  SplitValue(value, hi, lo);
  return Closed(Start(p, kDrumParameterChange, {kit, key, 0x00, parameter, hi, lo}));
}

Bytes PatternParameterChange(const ModelProfile& p, int arpeggiator, int patternNumber, int b5, int step,
                             int parameter, int value) {
  int hi = 0, lo = 0;
  SplitValue(value, hi, lo);
  const int n = patternNumber < 0 ? 0 : patternNumber;
  // step goes out before b5, the reverse of the parameter list.
  return Closed(Start(p, kPatternParameterChange, {arpeggiator, n / 128, n % 128, step, b5, 0x00, parameter, hi, lo}));
}

Bytes ChangeBody(std::string_view message) {
  // Five bytes, a four-byte header and the function byte, come before the body. A 13-byte change
  // has end = 12 and yields bytes 5 to 11, seven in all; a six-byte message ending in F7 yields an
  // empty body.
  if (message.size() < 6) return {};
  std::size_t end = message.size();
  if (static_cast<unsigned char>(message[end - 1]) == 0xF7) --end;
  return Bytes(message.substr(5, end - 5));
}

}  // namespace pel::sysex
