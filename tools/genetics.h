// Genetics: 128 new programs (the kids) bred from two parents, mommy and
// daddy. A kid starts as a copy of mommy; every section the user has not
// excluded is then rebuilt parameter by parameter, each value chosen from the
// parents' values by one of four breeding modes. Two further modes replace the
// effects block or the arpeggio block of every kid with that of a program
// drawn from the mommy bank.
//
// Sections are found through the model's program layout, so the Triton LE
// (sections 96 bytes earlier) is served by the same code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"

namespace pel {

struct ProgramLayout;

// Uniform numbers r with 0 <= r < 1, one after another.
class UniformSource {
 public:
  virtual ~UniformSource() = default;
  virtual double Next() = 0;
};

// The program's generator: a fixed engine, never seeded from the clock, with
// its own conversion to [0, 1), so every run and every platform draws the
// same sequence.
class GeneticsRandom : public UniformSource {
 public:
  double Next() override { return static_cast<double>(engine_() >> 8) / 16777216.0; }

 private:
  std::mt19937 engine_{5489u};
};

// The breeding buttons, by index.
enum BreedingMode : int { kMix = 0, kMorph = 1, kMutate = 2, kRandom = 3, kMfxWiz = 4, kArpWiz = 5 };

inline constexpr int kKidCount = 128;
inline constexpr int kBreedingSteps = 31;  // the exclusion switches EXCL(0..30)

// The value of one parameter for kid `kid`: Mix takes mommy's or daddy's value
// at random, Morph moves from mommy (kid 0) to daddy (kid 127), Mutate draws a
// whole number between the two, Random one from min..max. A value outside
// min..max becomes min.
int ChooseGene(int mommy, int daddy, int min, int max, int mode, int kid, UniformSource& random);

// What the breeders need besides the parents.
struct BreedingContext {
  int Mode = kMix;
  int Kid = 0;
  UniformSource* Random = nullptr;
  bool UseRamSamples = false;
  int MultisampleLast = 424;  // highest multisample number of the chosen memory (ROM or RAM)
};

// The section breeders: each takes mommy's and daddy's section and returns
// the kid's (BreedOutput returns the first 5 of the 6 bytes).
Bytes BreedName(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedCommon(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedPitchEg(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedOscMainSet(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedOscSamples(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedLfo(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedOscPitch(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedFilter(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedFilterAB(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedFilterEg(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedFilterKeyTrack(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedAmpKeyTrack(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedAmp(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedAmpEg(std::string_view mommy, std::string_view daddy, const BreedingContext& c);
Bytes BreedOutput(std::string_view mommy, std::string_view daddy, const BreedingContext& c);

// The settings of one breeding run.
struct BreedingRun {
  int Mode = kMix;
  std::array<bool, kBreedingSteps> Excluded{};  // EXCL(n) checked
  bool UseRamSamples = false;
  int MultisampleLast = 424;
};

// Modes 0-3: all 128 kids bred from the parents (each at least as long as the
// layout's record; shorter parents breed nothing). progress(kid) is told
// after each kid.
void BreedKids(const Bytes& mommy, const Bytes& daddy, const ProgramLayout& layout, const BreedingRun& run,
               UniformSource& random, std::array<Bytes, kKidCount>& kids,
               const std::function<void(int)>& progress = {});

// Modes 4 (MFX Wiz) and 5 (ARP Wiz): every kid of the model's program length
// or 604 bytes takes the effects (or arpeggio) block of a program drawn from
// the mommy bank (0-126; program 127 is never drawn). A drawn program too
// short to hold the block leaves the kid alone.
void ApplyBlockWizard(int mode, const std::vector<Bytes>& mommyBank, const ProgramLayout& layout, int programLength,
                      UniformSource& random, std::array<Bytes, kKidCount>& kids,
                      const std::function<void(int)>& progress = {});

}  // namespace pel
