/*
 * Pins the factory-default records byte by byte, since each one is a fixed-layout block. One table
 * checks the length and byte sum of the records, and the later tests read single positions,
 * because a sum cannot show that two bytes changed places. Positions given to rec::Get and
 * rec::Mid count from 1, whereas operator[] and substr on the same record count from 0. The
 * program test takes its positions from the ModelProfile that SelectModel fills, so record and
 * layout must agree.
 */
#include <numeric>

#include <gtest/gtest.h>

#include "app/initial_records.h"
#include "app/model_profile.h"

namespace pel {
namespace {

long Sum(const Bytes& s) {
  long total = 0;
  // Read as unsigned char because plain char may be signed: a byte of 255 would then add -1
  // instead of 255.
  for (unsigned char c : s) total += c;
  return total;
}

struct RecordCase {
  const char* name;
  Bytes record;
  std::size_t length;
  long sum;
};

// The LE program and combi are each 96 bytes shorter than the full ones (540 to 444, 448 to 352).
// The voice block's sum, 3 + 4 + 15 + 99 = 121, is spelled out as the four values that
// MossProgramAndBankFive finds at their positions; with unsigned bytes that leaves zero everywhere
// else.
TEST(InitialRecords, LengthsAndChecksums) {
  const RecordCase cases[] = {
      {"ifx block", MakeInitialIfxBlock(), 24, 710},
      {"program", MakeInitialProgram(kModelTriton), 540, 16647},
      {"program LE", MakeInitialProgram(kModelTritonLE), 444, 13807},
      {"program Studio", MakeInitialProgram(kModelTritonStudio), 540, 16647},
      {"combi", MakeInitialCombi(kModelTritonRack), 448, 16997},
      {"combi LE", MakeInitialCombi(kModelTritonLE), 352, 14157},
      {"pattern", MakeInitialPattern(), 320, 7712},
      {"global KBD", MakeInitialGlobal(kModelTriton), 850, 34802},
      {"global LE", MakeInitialGlobal(kModelTritonLE), 850, 34802},
      {"global Studio", MakeInitialGlobal(kModelTritonStudio), 870, 35866},
      {"empty kit", MakeEmptyDrumKitData(), 4112, 0},
      {"moss voice", MakeInitialMossVoiceBlock(), 400, 3 + 4 + 15 + 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.record.size(), c.length) << c.name;
    EXPECT_EQ(Sum(c.record), c.sum) << c.name;
  }
}

TEST(InitialRecords, ProgramSectionsStartWhereTheLayoutSays) {
  ModelProfile kbd, le;
  SelectModel(kbd, kModelTriton, 0);
  SelectModel(le, kModelTritonLE, 0);
  // The same expectations run on both layouts: the sections lie elsewhere in the shorter LE record
  // but must hold the same values.
  for (const ModelProfile* p : {&kbd, &le}) {
    const Bytes prog = MakeInitialProgram(p->ModelCode);
    const ProgramLayout& g = p->Program;
    EXPECT_EQ(rec::Mid(prog, 1, 16), "INITIAL PROGRAM ");
    EXPECT_EQ(rec::Get(prog, g.MfxStarts[0]), 20);
    EXPECT_EQ(rec::Get(prog, g.MfxStarts[0] + 16), 16);  // Stereo Chorus
    EXPECT_EQ(rec::Get(prog, g.MfxStarts[1] + 16), 53);  // Reverb SmoothHall
    EXPECT_EQ(rec::Get(prog, g.MfxRouting.start), 65);
    EXPECT_EQ(rec::Get(prog, g.Eq.start + 1), 248);
    EXPECT_EQ(rec::Get(prog, g.Arp.start + 3), 128);
    EXPECT_EQ(rec::Get(prog, g.Common.start), 32);
    EXPECT_EQ(rec::Get(prog, g.CategoryOffset), 0);
    EXPECT_EQ(rec::Get(prog, g.Lfo1[0].start), 130);
    // end() is the position of a section's last byte, not one past it, so it can be read directly.
    EXPECT_EQ(rec::Get(prog, g.Lfo1[0].end()), 254);
    EXPECT_EQ(rec::Get(prog, g.FilterEg[0].start + 9), 212);
    EXPECT_EQ(rec::Get(prog, g.FilterKeyTrack[0].end()), 157);
    EXPECT_EQ(rec::Get(prog, g.AmpEg[0].start + 14), 124);
    EXPECT_EQ(rec::Get(prog, g.FilterA[1].start), 99);
    EXPECT_EQ(rec::Get(prog, g.Output[1].end()), 127);
    // With positions from 1 and an inclusive end, the trailer's last position equals the record's
    // size; a gap or a surplus byte would break this.
    EXPECT_EQ(static_cast<int>(prog.size()), g.Trailer.end());
  }
  // Byte 41 of the LE records is the first byte of the first master-effect block.
  EXPECT_EQ(rec::Get(MakeInitialProgram(kModelTritonLE), 41), 20);
  EXPECT_EQ(rec::Get(MakeInitialCombi(kModelTritonLE), 41), 20);
}

TEST(InitialRecords, MossProgramAndBankFive) {
  const Bytes moss = MakeInitialMossProgram();
  ASSERT_EQ(moss.size(), 604u);
  EXPECT_EQ(moss.substr(0, 16), "INITIAL MOSS PRG");
  EXPECT_EQ(rec::Get(moss, 205), 0);  // no MOSS mark
  // A sum of zero over unsigned bytes means that each byte after the 16-character name is zero.
  EXPECT_EQ(Sum(moss.substr(16)), 0);
  // Bank 5 gives the MOSS program on every model, the LE included.
  EXPECT_EQ(MakeInitialProgram(kModelTritonLE, 5), moss);
  EXPECT_EQ(MakeInitialProgram(kModelTriton, 5), moss);
  const Bytes voice = MakeInitialMossVoiceBlock();
  EXPECT_EQ(rec::Get(voice, 1), 3);
  EXPECT_EQ(rec::Get(voice, 15), 4);
  EXPECT_EQ(rec::Get(voice, 302), 15);
  EXPECT_EQ(rec::Get(voice, 364), 99);
}

TEST(InitialRecords, CombiTimbres) {
  const Bytes c = MakeInitialCombi(kModelTriton);
  for (int t = 1; t <= 8; ++t) {
    // Timbres are 28 bytes apart from position 225, so timbre 8 starts at 421 and ends at 448, the
    // last byte of the combi.
    const int at = 225 + 28 * (t - 1);
    // Timbre 1 holds 16 and the others one less than their number: timbre 2 holds 1, timbre 8
    // holds 7.
    EXPECT_EQ(rec::Get(c, at + 2), t == 1 ? 16 : t - 1) << t;
    EXPECT_EQ(rec::Get(c, at + 9), t == 2 ? 5 : 0) << t;
    EXPECT_EQ(rec::Get(c, at + 16), t <= 7 ? 1 : 0) << t;
    EXPECT_EQ(rec::Get(c, at + 17), 255) << t;
  }
  EXPECT_EQ(c.substr(0, 16), "INITIAL COMBI   ");
}

TEST(InitialRecords, GlobalCategoryNamesAndAudioInputs) {
  const Bytes g = MakeInitialGlobal(kModelTritonStudio);
  EXPECT_EQ(rec::Mid(g, 329, 16), "Keyboard        ");
  // Names take 16 bytes each, so the sixteenth starts at 329 + 240 = 569 and the second set
  // follows at 585. That set ends at 840, just before the input settings at 841.
  EXPECT_EQ(rec::Mid(g, 329 + 16 * 15, 16), "Drums           ");
  EXPECT_EQ(rec::Mid(g, 585 + 16 * 2, 16), "Bell/Mallet/Perc");
  EXPECT_EQ(rec::Mid(g, 585 + 16 * 15, 16), "Ds/Hits         ");
  EXPECT_EQ(rec::Mid(g, 841, 10), rec::Of({127, 0, 0, 0, 12, 127, 127, 0, 0, 12}));
  // The Studio record has 20 bytes more than the 850 of the others; these are its last five, 866
  // to 870.
  EXPECT_EQ(rec::Mid(g, 866, 5), rec::Of({127, 127, 0, 0, 12}));
  EXPECT_EQ(rec::Get(g, 5), 24);
}

TEST(InitialRecords, EachCallReturnsAFreshRecord) {
  Bytes a = MakeInitialProgram(kModelTriton);
  a[0] = 'X';
  EXPECT_EQ(MakeInitialProgram(kModelTriton)[0], 'I');
  Bytes g = MakeInitialGlobal(kModelTriton);
  // Index 328 is the byte that rec::Mid calls 329, the K of "Keyboard".
  g[328] = 'Z';
  EXPECT_EQ(MakeInitialGlobal(kModelTriton)[328], 'K');
}

}  // namespace
}  // namespace pel
