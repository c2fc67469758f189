/*
 * Checks breeding from the single value up to whole records. ChooseGene is tested with scripted
 * draws, so each expected number can be worked out by hand. BreedKids then runs over full parent
 * records to show which bytes stay mommy's, which vary and how signed values are stored. Last, the
 * block wizards copy a section from a bank program into existing kids. Positions in the layouts
 * count from 1, while string offsets count from 0.
 */
#include "tools/genetics.h"

#include <gtest/gtest.h>

#include "app/initial_records.h"
#include "app/model_profile.h"
#include "support/model_profiles.h"
#include "support/records.h"

namespace pel {
namespace {

// Draws the given values over and over.
class Scripted : public UniformSource {
 public:
  // The list must not be empty, since Next takes the index modulo its size. A single value makes a
  // constant source.
  explicit Scripted(std::vector<double> values) : values_(std::move(values)) {}
  double Next() override { return values_[i_++ % values_.size()]; }

 private:
  std::vector<double> values_;
  std::size_t i_ = 0;
};

// Positions count from 1. The cast to unsigned keeps a byte such as 246 from reading as -10 where
// char is signed.
int At(const Bytes& record, int position) { return static_cast<std::uint8_t>(record[static_cast<std::size_t>(position - 1)]); }
void Put(Bytes& record, int position, int value) { record[static_cast<std::size_t>(position - 1)] = static_cast<char>(value); }

TEST(Genetics, ChooseGeneModes) {
  Scripted low({0.0}), high({0.999}), half({0.5});
  // Morph: kid 0 mommy, kid 127 daddy, floors toward minus infinity.
  EXPECT_EQ(ChooseGene(10, 0, 0, 99, kMorph, 0, low), 10);
  // A straight line from 10 to 0 over 127 steps gives 9.92 at kid 1, floored to 9.
  EXPECT_EQ(ChooseGene(10, 0, 0, 99, kMorph, 1, low), 9);
  EXPECT_EQ(ChooseGene(10, 0, 0, 99, kMorph, 127, low), 0);
  // Here the line gives -9.84. Flooring yields -10, where cutting off the fraction would yield -9.
  EXPECT_EQ(ChooseGene(-10, 10, -99, 99, kMorph, 1, low), -10);
  EXPECT_EQ(ChooseGene(10, -10, -99, 99, kMorph, 1, low), 9);
  // Mix: half picks mommy, above daddy.
  EXPECT_EQ(ChooseGene(3, 7, 0, 99, kMix, 0, half), 3);
  EXPECT_EQ(ChooseGene(3, 7, 0, 99, kMix, 0, high), 7);
  // Random: the whole range, both ends.
  EXPECT_EQ(ChooseGene(50, 50, -99, 99, kRandom, 0, low), -99);
  // The range holds 199 values: 0.999 * 199 = 198.8, floored to 198, and -99 + 198 = 99. The
  // parents' 50 plays no part.
  EXPECT_EQ(ChooseGene(50, 50, -99, 99, kRandom, 0, high), 99);
  // Mutate: a whole number between the parents.
  EXPECT_EQ(ChooseGene(20, 10, 0, 99, kMutate, 0, low), 10);
  // Eleven values lie between 10 and 20, so 0.999 reaches offset 10. Mommy being the larger parent
  // does not turn the range round.
  EXPECT_EQ(ChooseGene(20, 10, 0, 99, kMutate, 0, high), 20);
  // A chosen value outside the range becomes the minimum.
  EXPECT_EQ(ChooseGene(30, 30, 0, 26, kMix, 0, low), 0);
  // 200 becomes 32, not the nearer bound 127.
  EXPECT_EQ(ChooseGene(200, 65, 32, 127, kMix, 0, low), 32);
}

struct Parents {
  Bytes mommy, daddy;
  ProgramLayout layout;
};

Parents MakeParents(int model) {
  const ModelProfile p = test::Profile(model);
  // Different seeds give the parents different patterns, so a byte taken from the wrong one can
  // show up.
  Parents r{test::PatternedRecord(p.Program.RecordLength, 1), test::PatternedRecord(p.Program.RecordLength, 2),
            p.Program};
  return r;
}

TEST(Genetics, AllSwitchesCheckedGivesMommy) {
  const Parents ps = MakeParents(kModelTriton);
  BreedingRun run;
  run.Excluded.fill(true);
  GeneticsRandom random;
  std::array<Bytes, kKidCount> kids;
  BreedKids(ps.mommy, ps.daddy, ps.layout, run, random, kids);
  for (const Bytes& kid : kids) EXPECT_EQ(kid, ps.mommy);
}

TEST(Genetics, KeptBytesAndClearedBitsInEveryModeAndModel) {
  for (int model : {kModelTriton, kModelTritonLE}) {
    const Parents ps = MakeParents(model);
    const ProgramLayout& g = ps.layout;
    for (int mode : {kMix, kMorph, kMutate, kRandom}) {
      BreedingRun run;
      run.Mode = mode;
      GeneticsRandom random;
      std::array<Bytes, kKidCount> kids;
      BreedKids(ps.mommy, ps.daddy, g, run, random, kids);
      // The effects check below starts at index 16, after the name. Common.start counts from 1, so
      // the stretch before it is start - 1 - 16 bytes long, hence start - 17.
      for (const Bytes& kid : kids) {
        ASSERT_EQ(kid.size(), ps.mommy.size());
        EXPECT_EQ(At(kid, g.Common.start) & 2, 0);
        EXPECT_EQ(At(kid, g.Common.start + 2), At(ps.mommy, g.Common.start + 2));
        for (int o = 0; o < 2; ++o) {
          EXPECT_EQ(At(kid, g.Output[o].start + 5), At(ps.mommy, g.Output[o].start + 5));
          // These are byte numbers within the section, counted from 1: byte 18 lies at start + 17.
          for (int b : {2, 3, 4, 18})
            EXPECT_EQ(At(kid, g.Pitch[o].start + b - 1), At(ps.mommy, g.Pitch[o].start + b - 1));
          EXPECT_EQ(At(kid, g.AmpEg[o].start + 17), At(ps.mommy, g.AmpEg[o].start + 17));
          EXPECT_LE(At(kid, g.Pitch[o].start + 12), 3);  // two one-bit flags
          // Main set then samples: levels and bytes 9-10 end as mommy's.
          for (int b : {4, 8, 9, 10})
            EXPECT_EQ(At(kid, g.Multisample[o].start + b - 1), At(ps.mommy, g.Multisample[o].start + b - 1));
        }
        // Effects, EQ and arpeggio blocks and the trailer stay mommy's.
        EXPECT_EQ(kid.substr(16, g.Common.start - 17), ps.mommy.substr(16, g.Common.start - 17));
        EXPECT_EQ(kid.substr(kid.size() - 2), ps.mommy.substr(ps.mommy.size() - 2));
      }
    }
  }
}

TEST(Genetics, SamplesExcludedLetsTheMainSetBreedTheLevels) {
  Parents ps = MakeParents(kModelTriton);
  const int at = ps.layout.Multisample[0].start;
  Put(ps.mommy, at + 3, 10);
  Put(ps.daddy, at + 3, 100);
  BreedingRun run;
  run.Mode = kMix;
  // Switch 29 keeps the samples out, so nothing puts mommy's level back after the main set has
  // bred it. The draw of 0.9 picks daddy's 100 over mommy's 10.
  run.Excluded[29] = true;
  Scripted daddy({0.9});
  std::array<Bytes, kKidCount> kids;
  BreedKids(ps.mommy, ps.daddy, ps.layout, run, daddy, kids);
  EXPECT_EQ(At(kids[0], at + 3), 100);
}

TEST(Genetics, SignedValuesStayEncoded) {
  Parents ps = MakeParents(kModelTriton);
  const int at = ps.layout.PitchEg.start;  // byte 1: signed -99..99
  // 246 is -10 as a signed byte (256 - 10). Read as plain 246 it would lie outside -99..99 and
  // turn into the minimum. With equal parents, mix and morph must both return the same byte.
  Put(ps.mommy, at, 246);
  Put(ps.daddy, at, 246);
  for (int mode : {kMix, kMorph}) {
    BreedingRun run;
    run.Mode = mode;
    GeneticsRandom random;
    std::array<Bytes, kKidCount> kids;
    BreedKids(ps.mommy, ps.daddy, ps.layout, run, random, kids);
    for (const Bytes& kid : kids) EXPECT_EQ(At(kid, at), 246);
  }
}

TEST(Genetics, RandomModeStaysInRangeAndRunsRepeat) {
  const Parents ps = MakeParents(kModelTriton);
  BreedingRun run;
  run.Mode = kRandom;
  std::array<Bytes, kKidCount> first, second;
  // Two fresh sources must give the same sequence, or the two runs would differ.
  GeneticsRandom r1, r2;
  BreedKids(ps.mommy, ps.daddy, ps.layout, run, r1, first);
  BreedKids(ps.mommy, ps.daddy, ps.layout, run, r2, second);
  EXPECT_EQ(first, second);
  int lowest = 255, highest = 0;
  // The kids must reach both ends of the 27 possible values. The repeatable sequence makes this
  // check come out the same on every run.
  for (const Bytes& kid : first) {
    const int v = At(kid, ps.layout.Common.start + 3);  // 0..26
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    // Name characters must not fall among the control codes below 32, even in random mode.
    for (std::size_t i = 0; i < 16; ++i) EXPECT_GE(static_cast<std::uint8_t>(kid[i]), 32);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 26);
}

TEST(Genetics, BlockWizardsDrawFromTheMommyBank) {
  const ModelProfile p = test::Profile(kModelTriton);
  std::vector<Bytes> bank;
  for (int i = 0; i < 128; ++i) bank.push_back(test::PatternedRecord(540, 100 + i));
  std::array<Bytes, kKidCount> kids;
  // This draw lands on program 126, as 0.99999 * 127 = 126.99 floored does. Being constant, it
  // picks the same program in each wizard run below.
  Scripted top({0.99999});
  ApplyBlockWizard(kMfxWiz, bank, p.Program, 540, top, kids);  // an empty kid table stays empty
  for (const Bytes& kid : kids) EXPECT_TRUE(kid.empty());

  kids[0] = MakeInitialProgram(kModelTriton);
  kids[1] = MakeInitialProgram(kModelTriton);
  ApplyBlockWizard(kMfxWiz, bank, p.Program, 540, top, kids);
  const SectionRange b = p.Program.EffectsBlock;
  EXPECT_EQ(kids[0].substr(b.start - 1, b.length), bank[126].substr(b.start - 1, b.length));
  // Only the block is replaced; the kid keeps its own name.
  EXPECT_EQ(kids[0].substr(0, 16), MakeInitialProgram(kModelTriton).substr(0, 16));

  bank[126].resize(100);  // too short to hold the block: the kid stays
  // Copied at this point because the effects wizard has already run over the kid table.
  const Bytes before = kids[1];
  ApplyBlockWizard(kArpWiz, bank, p.Program, 540, top, kids);
  EXPECT_EQ(kids[1], before);
}

}  // namespace
}  // namespace pel
