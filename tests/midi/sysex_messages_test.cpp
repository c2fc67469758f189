/*
 * Checks, byte for byte, the system exclusive messages that the sysex builders make for several
 * Triton models. Each test builds a ModelProfile through Model, passes it with a record or numbers
 * to a builder, and compares the result as hex text or bytes. Dumps carry encoded record data, so
 * Frame cuts that out and leaves the header, address and end byte to compare. SevenBitInside
 * guards the MIDI rule that data bytes stay below 80h. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include "app/codec.h"
#include "midi/sysex_messages.h"
#include "support/hex_bytes.h"

namespace pel {
namespace {

using test::Hex;
using test::ToHex;

// The channel ends up in the low half of the third message byte: channel 2 gives 32h, channel 15
// gives 3Fh.
ModelProfile Model(int code, bool extreme = false, int channel = 0) {
  ModelProfile p;
  p.IsExtreme = extreme;
  SelectModel(p, code, channel);
  return p;
}

// The message without its encoded record data: header, function and address
// bytes, then F7.
Bytes Frame(const Bytes& m, int addressBytes) { return m.substr(0, 5 + static_cast<std::size_t>(addressBytes)) + m.substr(m.size() - 1); }

// Skips the first and last bytes, F0 and F7, which rightly have the top bit set. An empty message
// also gives true, so a true result does not show that a message was built.
bool SevenBitInside(const Bytes& m) {
  for (std::size_t i = 1; i + 1 < m.size(); ++i)
    if (static_cast<unsigned char>(m[i]) & 0x80) return false;
  return true;
}

// A negative value is taken modulo 16384 and then split into two 7-bit halves: -129 becomes 16255,
// which is 126 * 128 + 127.
TEST(SysExMessages, SplitValueTravelsAsFourteenBitTwosComplement) {
  struct Case {
    int value, hi, lo;
  } cases[] = {{0, 0, 0},         {-1, 127, 127},    {128, 1, 0},     {-128, 127, 0}, {200, 1, 72},
               {127, 0, 127},     {-129, 126, 127},  {-8192, 64, 0},    {16383, 127, 127},
               // outside -8192..16383: clamped, never a byte of 80h or more
               {20000, 127, 127}, {-9000, 64, 0},    {1 << 20, 127, 127}};
  for (const auto& c : cases) {
    // Starting from -1, which no case expects, makes an output left unwritten fail.
    int hi = -1, lo = -1;
    sysex::SplitValue(c.value, hi, lo);
    EXPECT_EQ(hi, c.hi) << c.value;
    EXPECT_EQ(lo, c.lo) << c.value;
  }
}

TEST(SysExMessages, CurrentDumps) {
  const ModelProfile triton = Model(kModelTriton, false, 2);
  // The record's length picks the form: 540 bytes give 00h after the function byte, 604 give 01h.
  // The fill 81h has its top bit set, so the data must be encoded to pass as 7-bit bytes.
  const Bytes program(540, '\x81'), moss(604, '\x05');
  const Bytes m = sysex::CurrentProgramDump(triton, program);
  // Seven data bytes travel as eight: 540 is 77 groups of 7 and one byte over, so 616 + 2 = 618
  // bytes, plus 6 before them and F7 after.
  ASSERT_EQ(m.size(), 625u);
  EXPECT_EQ(ToHex(m.substr(0, 6)), "F0 42 32 50 40 00");
  EXPECT_EQ(static_cast<unsigned char>(m.back()), 0xF7);
  EXPECT_EQ(DecodeSysexData(m.substr(6, m.size() - 7)), program);
  EXPECT_TRUE(SevenBitInside(m));
  EXPECT_EQ(ToHex(sysex::CurrentProgramDump(triton, moss).substr(0, 6)), "F0 42 32 50 40 01");
  // A length that fits no program form, or no data at all, yields an empty message rather than a
  // malformed one.
  EXPECT_TRUE(sysex::CurrentProgramDump(triton, Bytes(600, 'x')).empty());
  EXPECT_TRUE(sysex::CurrentProgramDump(triton, Bytes()).empty());
  // The Triton LE's own 444-byte program goes out as the 00h form.
  const ModelProfile le = Model(kModelTritonLE);
  EXPECT_EQ(ToHex(sysex::CurrentProgramDump(le, Bytes(444, 'a')).substr(0, 6)), "F0 42 30 63 40 00");
  EXPECT_EQ(sysex::CurrentProgramDump(le, Bytes(444, 'a')).size(), static_cast<std::size_t>(le.ProgramSysExLength));

  const Bytes combi(448, 'c');
  const Bytes c = sysex::CurrentCombiDump(triton, combi);
  EXPECT_EQ(Frame(c, 1), Hex("F0 42 32 50 49 00 F7"));
  EXPECT_EQ(c.size(), static_cast<std::size_t>(triton.CombiSysExLength));
  EXPECT_EQ(Frame(sysex::GlobalDump(triton, Bytes(850, 'g')), 1), Hex("F0 42 32 50 51 00 F7"));
}

// The address is a kind byte, 20h plus the bank, and the number. Index 6 is the GM bank, so later
// banks move down by one: bank 7 goes out as 26h and bank 13 as 2Ch.
TEST(SysExMessages, SlotDumpsPerBankKindAndModel) {
  struct Case {
    int model;
    int bank, number;
    const char* frame;
  } cases[] = {
      {kModelTriton, 0, 0, "F0 42 30 50 4C 00 20 00 F7"},          // internal bank A
      {kModelTriton, 4, 127, "F0 42 30 50 4C 00 24 7F F7"},        // bank E
      {kModelTriton, 5, 3, "F0 42 30 50 4C 01 25 03 F7"},          // bank F (MOSS)
      {kModelTritonStudio, 5, 3, "F0 42 30 50 4C 03 25 03 F7"},    // bank F on the Studio
      {kModelTritonStudio, 7, 9, "F0 42 30 50 4C 02 26 09 F7"},    // first EXB bank (after GM)
      {kModelTritonRack, 7, 9, "F0 42 30 50 4C 00 26 09 F7"},      // first EXB bank on the Rack
      {kModelTritonRack, 13, 1, "F0 42 30 50 4C 00 2C 01 F7"},     // last EXB bank of the Rack
      {kModelTritonLE, 3, 10, "F0 42 30 63 4C 00 23 0A F7"},       // the LE's bank D
  };
  for (const auto& c : cases) {
    const ModelProfile p = Model(c.model);
    // The record is 540 bytes in every case, even for bank F, so the kind byte here follows from
    // model and bank, not from the length as in CurrentProgramDump.
    const Bytes m = sysex::ProgramBankSlotDump(p, Bytes(540, '\x90'), c.bank, c.number);
    EXPECT_EQ(ToHex(Frame(m, 3)), c.frame) << c.model << " bank " << c.bank;
    EXPECT_TRUE(SevenBitInside(m));
  }
  const ModelProfile triton = Model(kModelTriton);
  EXPECT_EQ(ToHex(Frame(sysex::CombiBankSlotDump(triton, Bytes(448, 'c'), 3, 100), 3)), "F0 42 30 50 4D 00 23 64 F7");
  EXPECT_EQ(ToHex(Frame(sysex::DrumKitSlotDump(triton, Bytes(4112, 'k'), 5), 3)), "F0 42 30 50 52 01 05 00 F7");
  // Kits above 127 as (kit mod 128, kit \ 128), as the receive side reads them.
  EXPECT_EQ(ToHex(Frame(sysex::DrumKitSlotDump(triton, Bytes(4112, 'k'), 140), 3)), "F0 42 30 50 52 01 0C 01 F7");
  // Patterns put the high part first, the reverse of drum kits: 200 is 1 * 128 + 72, sent as 01
  // 48.
  EXPECT_EQ(ToHex(Frame(sysex::PatternSlotDump(triton, Bytes(320, 'p'), 200), 3)), "F0 42 30 50 69 40 01 48 F7");
  EXPECT_EQ(ToHex(Frame(sysex::PatternSlotDump(triton, Bytes(320, 'p'), 5), 3)), "F0 42 30 50 69 40 00 05 F7");
}

TEST(SysExMessages, Requests) {
  // The low byte of kind is the function byte, and adding 256 asks for a single item: 269 is 256 +
  // 13, sent as 0Dh with 01h after it, and 308 is 256 + 52, sent as 34h with 40h.
  struct Case {
    int model, kind, a, b;
    const char* message;
  } cases[] = {
      {kModelTriton, 13, 0, 0, "F0 42 30 50 0D 00 00 00 F7"},
      {kModelTriton, 269, 0, 5, "F0 42 30 50 0D 01 05 00 F7"},
      {kModelTriton, 269, 0, 140, "F0 42 30 50 0D 01 0C 01 F7"},  // kit 140, not 127
      {kModelTriton, 14, 0, 0, "F0 42 30 50 0E 00 F7"},
      {kModelTritonStudio, 14, 0, 0, "F0 42 30 50 0E 01 F7"},
      {kModelTriton, 16, 0, 0, "F0 42 30 50 10 00 F7"},
      {kModelTriton, 18, 0, 0, "F0 42 30 50 12 F7"},
      {kModelTriton, 24, 0, 0, "F0 42 30 50 18 00 F7"},
      {kModelTriton, 25, 0, 0, "F0 42 30 50 19 00 F7"},
      {kModelTriton, 28, 2, 5, "F0 42 30 50 1C 22 05 00 F7"},
      {kModelTriton, 29, 4, 127, "F0 42 30 50 1D 24 7F 00 F7"},
      {kModelTriton, 52, 0, 0, "F0 42 30 50 34 00 00 00 F7"},
      {kModelTritonStudio, 52, 0, 0, "F0 42 30 50 34 60 00 00 F7"},
      {kModelTritonRack, 52, 0, 0, "F0 42 30 50 34 20 00 00 F7"},
      {kModelTriton, 308, 1, 5, "F0 42 30 50 34 40 01 05 F7"},  // pattern 133
      {kModelTritonLE, 16, 0, 0, "F0 42 30 63 10 00 F7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToHex(sysex::DumpRequest(Model(c.model), c.kind, c.a, c.b)), c.message) << c.kind;
  const ModelProfile triton = Model(kModelTriton, false, 15);
  // An unknown kind gives an empty message, so a caller must check for that before sending.
  EXPECT_TRUE(sysex::DumpRequest(triton, 99, 0, 0).empty());
  // A whole bank is asked for with 10h plus the bank, where the single-slot request above uses 20h
  // plus the bank.
  EXPECT_EQ(ToHex(sysex::BankRequest(triton, 28, 3, 0)), "F0 42 3F 50 1C 13 00 00 F7");
  EXPECT_EQ(ToHex(sysex::BankRequest(triton, 29, 0, 0)), "F0 42 3F 50 1D 10 00 00 F7");
  EXPECT_TRUE(sysex::BankRequest(triton, 16, 0, 0).empty());
  EXPECT_EQ(ToHex(sysex::ModeChange(triton, 3)), "F0 42 3F 50 4E 03 F7");
  // The bank argument is the byte as sent, 25h, not a bank index as in the slot dumps.
  EXPECT_EQ(ToHex(sysex::WriteRequest(triton, 0x25, 17)), "F0 42 3F 50 11 25 11 F7");
}

TEST(SysExMessages, ParameterChanges) {
  const ModelProfile triton = Model(kModelTriton);
  int hi = 0, lo = 0;
  sysex::SplitValue(-1, hi, lo);
  // ParameterChange takes the value already split, so SplitValue must run first; the numbers 39
  // and 2 each take two bytes.
  const Bytes m = sysex::ParameterChange(triton, 3, 39, 2, hi, lo);
  EXPECT_EQ(ToHex(m), "F0 42 30 50 41 03 00 27 00 02 7F 7F F7");
  EXPECT_EQ(m.size(), 13u);
  // ChangeBody drops the five header bytes and the closing F7, leaving 7 of the 13 bytes.
  EXPECT_EQ(ToHex(sysex::ChangeBody(m)), "03 00 27 00 02 7F 7F");

  // Here the builder splits the value itself: -2 becomes 16382, or 7F 7E.
  const Bytes d = sysex::DrumParameterChange(triton, 3, 60, 5, -2);
  EXPECT_EQ(ToHex(d), "F0 42 30 50 53 03 3C 00 05 7F 7E F7");
  EXPECT_EQ(ToHex(sysex::ChangeBody(d)), "03 3C 00 05 7F 7E");

  // The arguments 2 and 7 go out in the opposite order, 07 before 02. The wide numbers are split
  // high part first: 200 as 01 48 and 300 as 02 2C.
  const Bytes a = sysex::PatternParameterChange(triton, 1, 200, 2, 7, 4, 300);
  EXPECT_EQ(ToHex(a), "F0 42 30 50 6D 01 01 48 07 02 00 04 02 2C F7");
  EXPECT_EQ(a.size(), 15u);
  EXPECT_EQ(sysex::ChangeBody(a).size(), 9u);

  // Wide values and out-of-range addresses never put a byte of 80h or more
  // inside the message.
  EXPECT_TRUE(SevenBitInside(sysex::DrumParameterChange(triton, 200, 300, -5, 1 << 20)));
  // The last two arguments are the value's halves, passed straight in beyond 7 bits to show that
  // the builder limits them too.
  EXPECT_TRUE(SevenBitInside(sysex::ParameterChange(triton, 3, 200, 128, 255, 128)));
}

}  // namespace
}  // namespace pel
