/*
 * Plays an instrument in memory: it holds an image of banks, kits, patterns and global data, the
 * two edit buffers, the mode and the parameter values sent to it. The constructor fills the image
 * with patterned, named records that keep the image's rules. Feed takes one message at a time:
 * requests are answered with dumps built from that state, dumps are decoded and put into it, and
 * the image's own refusals become error replies. StandInOutput joins it to a sender by handing
 * each message to Feed and the replies to Receive.
 */
#include "instrument_standin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/codec.h"
#include "support/records.h"

namespace pel::test {
namespace {

// Record sizes in bytes. A kit is 16 bytes and 128 keys of 32 (16 + 4096 = 4112); a pattern is 32
// bytes and 48 steps of 6 (32 + 288 = 320).
constexpr int kRecordProgram = 540, kRecordMoss = 604, kKit = 4112, kPattern = 320;

// A format with one number leaves b unused, which snprintf allows; text past 31 characters is cut
// off.
std::string Name(const char* format, int a, int b = 0) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

ModelProfile StandInProfile(int modelCode, bool extreme, int globalChannel) {
  ModelProfile p;
  p.IsExtreme = extreme;
  SelectModel(p, modelCode, globalChannel);
  return p;
}

// The fields a part's record rule reaches brought into its range, every
// other byte as it was: kit keys name memory codes to 127 and sample numbers
// to 16383; a pattern has at most 48 steps and no gate above 101.
void FormKit(Bytes& kit) {
  // Key 0 has its memory codes at indexes 16 and 28 and the high bytes of its sample numbers at 18
  // and 30. With the high byte at most 3F, a number cannot pass 3F FF, which is 16383.
  for (std::size_t key = 0; key < 128; ++key) {
    const std::size_t at = 16 + 32 * key;  // byte 1 of the key, from 0
    for (const std::size_t memory : {at, at + 12}) kit[memory] = static_cast<char>(kit[memory] & 0x7F);
    for (const std::size_t high : {at + 2, at + 14}) kit[high] = static_cast<char>(kit[high] & 0x3F);
  }
}

// The bytes are read as unsigned so that the remainder cannot be negative: a length of 200 becomes
// 200 % 49 = 4, a gate of 255 becomes 255 % 102 = 51.
void FormPattern(Bytes& pattern) {
  pattern[17] = static_cast<char>(static_cast<unsigned char>(pattern[17]) % 49);  // the length, byte 18
  for (std::size_t step = 0; step < 48; ++step) {
    char& gate = pattern[33 + 6 * step];  // byte 34 + 6s
    gate = static_cast<char>(static_cast<unsigned char>(gate) % 102);
  }
}

// `count` records of `size` bytes cut from a bank dump's data (short ones
// where the data end early: the image refuses those).
std::vector<Bytes> Cut(const Bytes& data, int size, int count) {
  std::vector<Bytes> records;
  // rec::Mid counts from 1: with 540-byte records, record 2 starts at byte 1081. The list has
  // `count` entries even when the data end early.
  for (int k = 0; k < count; ++k) records.push_back(rec::Mid(data, k * size + 1, size));
  return records;
}

// The stand-in builds its own image: what it puts in keeps every rule.
void Placed(const std::string& why) {
  // (No test framework here: the fuzz targets build the stand-in too.)
  if (!why.empty()) {
    std::fprintf(stderr, "the stand-in's image refused its own record: %s\n", why.c_str());
    std::abort();
  }
}

}  // namespace

// Byte i starts as i * 7 + fill, so records made with different fills differ and a mixed-up slot
// shows in a comparison. The ranges are put right next and the name goes in last, over the
// pattern.
Bytes InstrumentStandIn::NamedRecord(const std::string& name, int length, int fill) {
  Bytes r(static_cast<std::size_t>(length), '\0');
  for (int i = 0; i < length; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + fill) & 0xFF);
  switch (length) {
    // The length alone tells which rule applies; a length not listed here keeps its raw pattern.
    case 540: case 444: case 604: case 448: case 352: r = WithFormedEffectTypes(std::move(r)); break;
    case kKit: FormKit(r); break;
    case kPattern: FormPattern(r); break;
    default: break;
  }
  return WithName(std::move(r), name);
}

// Image is built from Profile, so Profile has to stay the earlier declared of the two members.
InstrumentStandIn::InstrumentStandIn(int modelCode, bool extreme, int globalChannel)
    : Profile(StandInProfile(modelCode, extreme, globalChannel)), Image(Profile, RecordWidth::Model) {
  const int exb = Profile.ExbBankCount > 0 ? Profile.ExbBankCount : 0;
  for (int bank = 0; bank < TritonImage::kProgramBanks; ++bank) {
    const bool internal = bank < Profile.ProgramBankCount;
    // The bank numbered ProgramBankCount is left out. With 6 internal and 7 further banks, 0 to 5
    // and 7 to 13 are filled, as far as kProgramBanks reaches; ProgramImageBank steps over the
    // same gap.
    const bool isExb = bank > Profile.ProgramBankCount && bank <= Profile.ProgramBankCount + exb;
    if (!internal && !isExb) continue;
    const int length = Image.ProgramSlotSize(bank);
    std::vector<Bytes> records;
    for (int slot = 0; slot < TritonImage::kSlots; ++slot)
      records.push_back(NamedRecord(Name("P%02d-%03d", bank, slot), length, bank * 131 + slot));
    Placed(Image.PutProgramBank(bank, std::move(records)));
  }
  // Combination banks run on without a gap, so their SysEx and image numbers are the same.
  for (int bank = 0; bank < Profile.CombiBankCount + exb && bank < TritonImage::kCombiBanks; ++bank) {
    std::vector<Bytes> records;
    for (int slot = 0; slot < TritonImage::kSlots; ++slot)
      records.push_back(NamedRecord(Name("C%02d-%03d", bank, slot), Profile.CombiRecordLength(), bank * 37 + slot + 5));
    Placed(Image.PutCombiBank(bank, std::move(records)));
  }
  std::vector<Bytes> kits;
  for (int k = 0; k < Profile.UserDrumKitCount() && TritonImage::ValidDrumKit(k); ++k)
    kits.push_back(NamedRecord(Name("K%03d", k), kKit, k));
  Placed(Image.PutDrumKits(std::move(kits)));
  std::vector<Bytes> patterns;
  for (int n = 0; n < Profile.UserPatternCount() && TritonImage::ValidPattern(Profile.FirstUserPattern + n); ++n)
    patterns.push_back(NamedRecord(Name("A%03d", n), kPattern, n + 3));
  Placed(Image.PutPatterns(std::move(patterns)));
  Placed(Image.PutGlobal(NamedRecord("GLOBAL", Profile.GlobalDataSize, 11)));
  CurrentProgram = NamedRecord("CURRENT PROGRAM", Profile.IsLE() ? Profile.ProgramRecordLength() : kRecordProgram, 99);
  CurrentCombi = NamedRecord("CURRENT COMBI", Profile.CombiRecordLength(), 77);
}

// The key is built as Feed cuts it from a change message: the function byte, then the bytes before
// the value. -100000 means no such change has come, as a received value lies between -8192 and
// 8191.
int InstrumentStandIn::ParameterValue(int mode, int group, int parameter) const {
  const auto it = Parameters.find(rec::Of({0x41, mode, 0, group, 0, parameter}));
  return it == Parameters.end() ? -100000 : it->second;
}

// SysEx numbers have no gap where the image has one: with 6 internal banks, 5 stays 5 and 6
// becomes 7.
int InstrumentStandIn::ProgramImageBank(int sysexBank) const {
  return sysexBank >= Profile.ProgramBankCount ? sysexBank + 1 : sysexBank;
}

Bytes InstrumentStandIn::ProgramBankData(int imageBank) const {
  Bytes all;
  for (int slot = 0; slot < TritonImage::kSlots; ++slot) all += Image.Program(imageBank, slot);
  return all;
}

Bytes InstrumentStandIn::CombiBankData(int imageBank) const {
  Bytes all;
  for (int slot = 0; slot < TritonImage::kSlots; ++slot) all += Image.Combi(imageBank, slot);
  return all;
}

// Kits that come to less than DrumKitBankSize are filled up with zero bytes; a longer run is sent
// whole.
Bytes InstrumentStandIn::AllDrumKitData() const {
  Bytes all;
  for (int k = 0; k < Profile.UserDrumKitCount(); ++k) all += Image.DrumKit(k);
  // Every user kit: on the Rack, Studio and Extreme that is more than the
  // 64 kits of DrumKitBankSize.
  if (all.size() < static_cast<std::size_t>(Profile.DrumKitBankSize)) all.resize(static_cast<std::size_t>(Profile.DrumKitBankSize), '\0');
  return all;
}

Bytes InstrumentStandIn::AllPatternData() const {
  Bytes all;
  for (int n = 0; n < Profile.UserPatternCount(); ++n)
    all += Image.Pattern(Profile.FirstUserPattern + n);
  return all;
}

// Address bytes are cut to 7 bits, as SysEx allows no higher data byte, so callers must split
// larger numbers first: kit 130 goes out as 2 and 1.
Bytes InstrumentStandIn::Dump(int function, std::initializer_list<int> address, std::string_view data) const {
  Bytes m = Header();
  m.push_back(static_cast<char>(function));
  for (int b : address) m.push_back(static_cast<char>(b & 0x7F));
  m += EncodeSysexData(data);
  m.push_back(static_cast<char>(0xF7));
  return m;
}

void InstrumentStandIn::Reply(std::vector<Bytes>& out, Bytes reply) {
  // The hook has to see the reply before it is moved into the list.
  if (OnReply) OnReply(reply);
  out.push_back(std::move(reply));
}

void InstrumentStandIn::Acknowledge(std::vector<Bytes>& out) {
  if (AnswerWith == Answer::Silent) return;
  Bytes m = Header();
  m.push_back(static_cast<char>(AnswerWith == Answer::Ack ? 0x23 : 0x24));
  m.push_back(static_cast<char>(0xF7));
  Reply(out, m);
}

// A reason from the image is kept in Refused and answered with 24h whatever AnswerWith says, even
// Silent. Only a record the image took gets the answer the test chose.
void InstrumentStandIn::AcknowledgeTaken(std::vector<Bytes>& out, std::string why) {
  if (why.empty()) {
    Acknowledge(out);
    return;
  }
  Refused.push_back(std::move(why));
  Bytes m = Header();
  m.push_back(static_cast<char>(0x24));
  m.push_back(static_cast<char>(0xF7));
  Reply(out, m);
}

std::string InstrumentStandIn::StoreProgramBank(int sysexBank, const Bytes& data) {
  const int bank = ProgramImageBank(sysexBank);
  // A dump of whole MOSS programs is cut as such, whichever bank it names:
  // the image says which banks hold them.
  const int length = data.size() == 128u * kRecordMoss ? kRecordMoss : Profile.ProgramRecordLength();
  return Image.PutProgramBank(bank, Cut(data, length, TritonImage::kSlots));
}

std::vector<Bytes> InstrumentStandIn::Feed(const Bytes& m) {
  std::vector<Bytes> out;
  // Noted before any check, so Received also holds messages that are then ignored.
  Received.push_back(m);
  const int n = static_cast<int>(m.size());
  // Six bytes are the least that hold the four-byte header, a function and F7.
  if (n < 6 || rec::Get(m, 1) != 0xF0 || rec::Get(m, n) != 0xF7) return out;

  // Universal device inquiry: F0 7E <channel or 7F> 06 01 F7.
  if (rec::Get(m, 2) == 0x7E && rec::Get(m, 4) == 0x06 && rec::Get(m, 5) == 0x01) {
    const int channel = rec::Get(Header(), 3) & 0x0F;
    const int member = Profile.ModelCode == kModelTritonStudio ? 0x25 : (Profile.IsLE() ? 0x01 : 0x00);
    Reply(out, rec::Of({0xF0, 0x7E, channel, 0x06, 0x02, 0x42, Profile.ModelId, 0x00, member, 0x00, 0x03, 0x00,
                        0x01, 0x00, 0xF7}));
    return out;
  }
  if (m.compare(0, 4, Header()) != 0) return out;  // another channel, model or maker
  // An instrument that refuses what it is sent keeps what it held.
  const int function = rec::Get(m, 5);
  // These are the functions that write into Image.
  if (RefusalKeeps && AnswerWith == Answer::Err &&
      (function == 0x4C || function == 0x4D || function == 0x51 || function == 0x52 || function == 0x69 ||
       function == 0x11)) {
    // The message runs through Feed again for its usual reply, and the saved image is then put
    // back. The flag is off meanwhile, or the call would repeat without end; the inner call notes
    // the message a second time, so that entry is removed.
    TritonImage held = Image;
    RefusalKeeps = false;
    out = Feed(m);
    RefusalKeeps = true;
    Received.pop_back();
    (void)Image.TakeWhole(std::move(held));
    return out;
  }

  const int f = rec::Get(m, 5);
  // The end byte must not reach the decoder. Positions count from 1, so data start at 7 after one
  // address byte and at 9 after three.
  const Bytes payload = rec::Mid(m, 1, n - 1);  // without F7
  auto data = [&](int from) { return DecodeSysexData(rec::MidToEnd(payload, from)); };
  const int b6 = rec::Get(m, 6), b7 = rec::Get(m, 7), b8 = rec::Get(m, 8);
  const bool studio = Profile.ModelCode == kModelTritonStudio;

  // With RequestsToo set, a request gets the error reply in place of its dump, or nothing when the
  // answer is Silent.
  if (RequestsToo && AnswerWith != Answer::Ack) {
    switch (f) {
      case 0x10: case 0x19: case 0x0E: case 0x12: case 0x18: case 0x1C: case 0x1D: case 0x0D: case 0x34:
        Acknowledge(out);
        return out;
      default: break;
    }
  }
  switch (f) {
    // ---- requests ----
    case 0x10:
      // The buffer's size tells its kind: 604 bytes send 1 in the address, any other size 0.
      Reply(out, Dump(0x40, {CurrentProgram.size() == static_cast<std::size_t>(kRecordMoss) ? 1 : 0}, CurrentProgram));
      break;
    case 0x19: Reply(out, Dump(0x49, {0}, CurrentCombi)); break;
    case 0x0E: Reply(out, Dump(0x51, {0}, Image.GlobalData())); break;
    case 0x12: Reply(out, Header() + rec::Of({0x42, Mode, 0xF7})); break;
    case 0x18: Reply(out, Dump(0x48, {0, 0, 0, 0, 0}, SequenceData)); break;
    case 0x1C: {
      // The low four bits of byte 6 are the bank and the high ones the scope, 1 for a whole bank
      // and 2 for one program: 23h with byte 7 at 10 asks for program 10 of bank 3.
      const int sysexBank = b6 % 16;
      const int bank = ProgramImageBank(sysexBank);
      // The last test keeps out banks beyond the gap: with 4 internal banks, SysEx bank 4 becomes
      // image bank 5 yet is not MOSS.
      const bool moss = bank == 5 && !Profile.IsLE() && sysexBank < Profile.ProgramBankCount;
      const int cc = bank > Profile.ProgramBankCount ? (studio ? 2 : 0) : (moss ? (studio ? 3 : 1) : 0);
      if (b6 / 16 == 1) Reply(out, Dump(0x4C, {cc, 0x10 + sysexBank, 0}, ProgramBankData(bank)));
      else if (b6 / 16 == 2) Reply(out, Dump(0x4C, {cc, 0x20 + sysexBank, b7}, Image.Program(bank, b7)));
      break;
    }
    case 0x1D: {
      const int bank = b6 % 16;
      if (b6 / 16 == 1) Reply(out, Dump(0x4D, {0, 0x10 + bank, 0}, CombiBankData(bank)));
      else if (b6 / 16 == 2) Reply(out, Dump(0x4D, {0, 0x20 + bank, b7}, Image.Combi(bank, b7)));
      break;
    }
    case 0x0D:
      if (b6 == 0) {
        Reply(out, Dump(0x52, {0, 0, 0}, AllDrumKitData()));
      } else {
        // The low seven bits come first: bytes 2 and 1 make kit 130. A number past the user kits
        // gets no reply.
        const int kit = b7 + 128 * b8;
        if (kit < Profile.UserDrumKitCount())
          Reply(out, Dump(0x52, {1, kit % 128, kit / 128}, Image.DrumKit(kit)));
      }
      break;
    case 0x34:
      if (b6 == 0x40) {
        // Here the high part comes first, unlike the kits: bytes 1 and 5 make pattern 133.
        const int number = (b7 % 4) * 128 + b8;
        if (number < Profile.UserPatternCount())
          Reply(out, Dump(0x69, {0x40, number / 128, number % 128},
                          Image.Pattern(Profile.FirstUserPattern + number)));
      } else {
        Reply(out, Dump(0x69, {b6, 0, 0}, AllPatternData()));
      }
      break;

    // ---- dumps ----
    case 0x40: CurrentProgram = data(7); Acknowledge(out); break;
    // The edit buffer is taken as it comes; the image judges it only when a write request stores
    // it.
    case 0x49: CurrentCombi = data(7); Acknowledge(out); break;
    case 0x51: AcknowledgeTaken(out, Image.PutGlobal(data(7))); break;
    case 0x4C: {
      const int sysexBank = b7 % 16;
      std::string why;
      if (b7 / 16 == 1) why = StoreProgramBank(sysexBank, data(9));
      else if (b7 / 16 == 2) why = Image.PutProgram(ProgramImageBank(sysexBank), b8, data(9));
      AcknowledgeTaken(out, std::move(why));
      break;
    }
    case 0x4D: {
      const int bank = b7 % 16;
      std::string why;
      if (b7 / 16 == 1) why = Image.PutCombiBank(bank, Cut(data(9), Profile.CombiRecordLength(), TritonImage::kSlots));
      else if (b7 / 16 == 2) why = Image.PutCombi(bank, b8, data(9));
      AcknowledgeTaken(out, std::move(why));
      break;
    }
    case 0x52: {
      std::string why;
      if (b6 == 1) {
        why = Image.PutDrumKit(b7 + 128 * b8, data(9));
      } else {
        // The user kits the data hold whole (the rest of a padded dump is no kit).
        const Bytes all = data(9);
        const int count = std::min(Profile.UserDrumKitCount(), static_cast<int>(all.size() / kKit));
        const std::vector<Bytes> kits = Cut(all, kKit, count);
        // The kits are all checked before the first is stored, so a fault in kit 5 does not leave
        // kits 0 to 4 replaced.
        for (int k = 0; k < count && why.empty(); ++k)
          if (std::string fault = TritonImage::DrumKitFault(kits[static_cast<std::size_t>(k)]); !fault.empty())
            why = "in drum kit " + std::to_string(k) + ", " + fault;
        for (int k = 0; k < count && why.empty(); ++k) why = Image.PutDrumKit(k, kits[static_cast<std::size_t>(k)]);
      }
      AcknowledgeTaken(out, std::move(why));
      break;
    }
    case 0x69: {
      std::string why;
      if (b6 == 0x40) why = Image.PutPattern(Profile.FirstUserPattern + (b7 % 4) * 128 + b8, data(9));
      AcknowledgeTaken(out, std::move(why));
      break;
    }

    // ---- parameter changes, mode change, write request ----
    case 0x41:
    case 0x53:
    case 0x6D: {
      const int valueAt = n - 2;  // hi, lo before F7
      const int hi = rec::Get(m, valueAt), lo = rec::Get(m, valueAt + 1);
      int value = hi * 128 + lo;
      // The two bytes form a 14-bit signed number: 7F 7F is 16383 and becomes -1.
      if (value >= 8192) value -= 16384;
      // The function byte is part of the key, so 41h and 53h changes with the same address stay
      // apart; a repeated change replaces the earlier value.
      Parameters[rec::Mid(m, 5, valueAt - 5)] = value;
      Acknowledge(out);
      break;
    }
    // A mode change gets no reply; request 12h reports the new mode.
    case 0x4E: Mode = b6; break;
    case 0x11: {
      // Write request: stores the edit buffer of the kind the bank byte names
      // (bit 6 set: combination) at SysEx bank (bits 0-3) and number.
      const int bank = b6 & 0x0F;
      std::string why;
      if (b7 < TritonImage::kSlots)
        why = (b6 & 0x40) ? Image.PutCombi(bank, b7, CurrentCombi) : Image.PutProgram(ProgramImageBank(bank), b7, CurrentProgram);
      AcknowledgeTaken(out, std::move(why));
      break;
    }
    default: break;
  }
  return out;
}

void StandInOutput::SendMessage(const Bytes& message) {
  Sent.push_back(message);
  // Replies arrive before SendMessage returns. A Receive that sends again enters Feed inside this
  // loop, which goes on over its own list.
  for (const Bytes& reply : standIn_.Feed(message))
    if (Receive) Receive(reply);
}

}  // namespace pel::test
