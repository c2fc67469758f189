/*
 * Breeds 128 programs from two parent records by walking a table of steps, each pairing an
 * exclusion switch, a section of the layout and a breeder. BreedKids cuts the same section out of
 * both parents, hands the pieces to the breeder and writes the result into a copy of mommy. Apart
 * from the name and sample breeders, the breeders run BreedByRules over a table of byte rules;
 * every chosen value passes through ChooseGene, which applies mode and range. Random numbers are
 * used in step, byte and field order, so changing that order changes the kids. ApplyBlockWizard
 * works separately, on kids that already exist.
 */
#include "tools/genetics.h"

#include <algorithm>
#include <cmath>

#include "app/model_profile.h"
#include "app/record_forms.h"

namespace pel {
namespace {

// One field of a byte: its bits, the range it is chosen in, and whether the
// field holds a two's complement value.
struct Field {
  int shift = 0;
  int width = 8;
  int min = 0;
  int max = 0;
  bool isSigned = false;
};

// How one byte of a section is bred: kept from mommy, or built from its
// fields (bits no field covers are cleared).
struct ByteRule {
  // When set, the fields are ignored and no random number is drawn for the byte.
  bool mommy = false;
  std::vector<Field> fields;
};

ByteRule M() { return {true, {}}; }
// U and S both cover the whole byte and differ only in how it is read: 251 is 251 under U and -5
// under S.
ByteRule U(int min, int max) { return {false, {{0, 8, min, max, false}}}; }
ByteRule S(int min, int max) { return {false, {{0, 8, min, max, true}}}; }
ByteRule Bits(std::vector<Field> fields) { return {false, std::move(fields)}; }
Field Bit(int shift) { return {shift, 1, 0, 1, false}; }
Field F(int shift, int width, int min, int max) { return {shift, width, min, max, false}; }
// Two signed bits can hold -2 to 1, but the range starts at -1, so a chosen raw 2 (-2) is bred as
// -1 and stored as 3.
Field S2(int shift) { return {shift, 2, -1, 1, true}; }
ByteRule FourS2() { return Bits({S2(0), S2(2), S2(4), S2(6)}); }
ByteRule ThreeS2() { return Bits({S2(0), S2(2), S2(4)}); }

// Expects raw already shifted down and masked to width bits. With width 8, half is 128, so 251
// becomes 251 - 256 = -5 while 127 stays 127.
int Decode(int raw, int width, bool isSigned) {
  if (!isSigned) return raw;
  const int half = 1 << (width - 1);
  return raw >= half ? raw - (1 << width) : raw;
}

// Inverse of Decode: -5 in 8 bits gives 251, -1 in 2 bits gives 3. The mask keeps a value from
// spilling into neighbouring fields once the caller shifts it.
int Encode(int value, int width) {
  const int mask = (1 << width) - 1;
  return (value < 0 ? value + (1 << width) : value) & mask;
}

// The cast matters because plain char may be signed, and 200 would then come out as -56. Reading
// past the end gives 0, so a short section breeds as if padded with zeros.
std::uint8_t ByteAt(std::string_view s, std::size_t i) {
  return i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0;
}

// The kid's length comes from the rules, not from the parents: missing parent bytes count as zero
// and surplus ones are ignored.
Bytes BreedByRules(std::string_view mommy, std::string_view daddy, const std::vector<ByteRule>& rules,
                   const BreedingContext& c) {
  Bytes kid(rules.size(), '\0');
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const ByteRule& rule = rules[i];
    const int mb = ByteAt(mommy, i);
    const int db = ByteAt(daddy, i);
    if (rule.mommy) {
      kid[i] = static_cast<char>(mb);
      continue;
    }
    int out = 0;
    // The fields are ORed into a byte that starts at zero, so the fields of one rule must not
    // overlap. In the sixth LFO byte, 181 splits into 5 (low four bits), 3 (next three) and 1 (top
    // bit), and each part is chosen on its own.
    for (const Field& f : rule.fields) {
      const int mask = (1 << f.width) - 1;
      const int m = Decode((mb >> f.shift) & mask, f.width, f.isSigned);
      const int d = Decode((db >> f.shift) & mask, f.width, f.isSigned);
      const int v = ChooseGene(m, d, f.min, f.max, c.Mode, c.Kid, *c.Random);
      out |= Encode(v, f.width) << f.shift;
    }
    kid[i] = static_cast<char>(out);
  }
  return kid;
}

// Built on the first call and then shared, like the tables below. Entry i rules byte i of the
// section, so inserting or removing one shifts every rule after it. In the first byte the two-bit
// field at bit 4 can hold 3 but its range stops at 2, so a chosen 3 becomes 0.
const std::vector<ByteRule>& CommonRules() {
  static const std::vector<ByteRule> r = {
      Bits({Bit(0), Bit(2), Bit(3), F(4, 2, 0, 2), Bit(6), Bit(7)}),  // bit 1 cleared: mode 0 or 1
      Bits({F(0, 4, 0, 1)}),
      M(),  // category
      U(0, 26),
      U(0, 11),
      U(0, 7),
      Bits({F(0, 4, 0, 12), Bit(6), Bit(7)}),
      Bits({F(0, 4, 0, 12), Bit(6), Bit(7)}),
      Bits({F(0, 7, 0, 124), Bit(7)}),
      Bits({F(0, 7, 0, 124), Bit(7)}),
      U(0, 124),
      U(0, 124)};
  return r;
}

// The last two bytes each pack four signed two-bit values: 77, for example, holds 1, -1, 0 and 1
// from the low bits up.
const std::vector<ByteRule>& PitchEgRules() {
  static const std::vector<ByteRule> r = {S(-99, 99), U(0, 99),   S(-99, 99), U(0, 99),   U(0, 99),
                                          S(-99, 99), U(0, 42),   S(-99, 99), U(0, 42),   S(-99, 99),
                                          U(0, 42),   S(-99, 99), FourS2(),   FourS2()};
  return r;
}

const std::vector<ByteRule>& OscMainSetRules() {
  static const std::vector<ByteRule> r = {M(), M(), M(), U(0, 127), M(),       M(),
                                          M(), U(0, 127), U(0, 97), U(0, 127), M(), M()};
  return r;
}

// Four steps use this table (Lfo1 and Lfo2, index 0 and 1), so a changed range reaches all of
// them. Bits 5 and 6 of the first byte belong to no field and come out zero.
const std::vector<ByteRule>& LfoRules() {
  static const std::vector<ByteRule> r = {Bits({F(0, 5, 0, 20), Bit(7)}),
                                          U(0, 99),
                                          S(-99, 99),
                                          U(0, 99),
                                          U(0, 99),
                                          Bits({F(0, 4, 0, 15), F(4, 3, 0, 7), Bit(7)}),
                                          U(0, 42),
                                          S(-99, 99),
                                          U(0, 42),
                                          S(-99, 99)};
  return r;
}

// The uneven ranges matter because an outside value falls to min: under S(-2, 1) a chosen 3 ends
// as -2, stored as 254.
const std::vector<ByteRule>& OscPitchRules() {
  static const std::vector<ByteRule> r = {
      S(-2, 1),         M(),        M(),          M(),          U(0, 42),     S(-115, 115),
      S(-10, 20),       S(-115, 115), U(0, 42),   S(-115, 115), S(-115, 115), S(-115, 115),
      Bits({Bit(0), Bit(1)}),  // two one-bit flags: the byte stays 0..3
      U(0, 127),        S(-60, 12), S(-60, 12),   S(-12, 12),   M(),          S(-115, 115),
      S(-115, 115),     U(0, 42),   S(-115, 115), U(0, 42),     S(-115, 115)};
  return r;
}

const std::vector<ByteRule>& FilterRules() {
  static const std::vector<ByteRule> r = {U(0, 1),    U(0, 99), U(0, 99), U(0, 42),
                                          S(-99, 99), U(0, 42), U(0, 42), U(0, 42)};
  return r;
}

const std::vector<ByteRule>& FilterABRules() {
  static const std::vector<ByteRule> r = {U(0, 99),   S(-99, 99), U(0, 42),   S(-99, 99), U(0, 42),
                                          S(-99, 99), S(-99, 99), S(-99, 99), S(-99, 99), S(-99, 99),
                                          S(-99, 99), S(-99, 99), S(-99, 99), S(-99, 99), S(-99, 99)};
  return r;
}

const std::vector<ByteRule>& FilterEgRules() {
  static const std::vector<ByteRule> r = {S(-99, 99), U(0, 99),   S(-99, 99), U(0, 99),   S(-99, 99), U(0, 99),
                                          S(-99, 99), U(0, 99),   S(-99, 99), FourS2(),   FourS2(),   ThreeS2(),
                                          U(0, 42),   S(-99, 99), U(0, 42),   S(-99, 99), U(0, 42),   S(-99, 99)};
  return r;
}

// Serves the filter and the amp key track alike through two breeders, so a change meant for one
// also changes the other.
const std::vector<ByteRule>& KeyTrackRules() {
  static const std::vector<ByteRule> r = {U(0, 127), S(-99, 99), U(0, 127), S(-99, 99)};
  return r;
}

const std::vector<ByteRule>& AmpRules() {
  static const std::vector<ByteRule> r = {U(0, 127),  S(-99, 99), U(0, 42),   S(-99, 99), S(-99, 99),
                                          S(-99, 99), U(0, 42),   S(-99, 99), U(0, 42),   S(-99, 99)};
  return r;
}

// The last byte is mommy's in every mode, and the byte before it always has its top two bits
// cleared.
const std::vector<ByteRule>& AmpEgRules() {
  static const std::vector<ByteRule> r = {U(0, 99), U(0, 99),   U(0, 99), U(0, 99),   U(0, 99), U(0, 99),
                                          U(0, 99), U(0, 99),   U(0, 42), S(-99, 99), U(0, 42), S(-99, 99),
                                          U(0, 42), S(-99, 99), FourS2(), FourS2(),   ThreeS2(), M()};
  return r;
}

// Five rules give a five-byte result; BreedKids writes no more than it gets, so a section byte
// beyond them is left as it was.
const std::vector<ByteRule>& OutputRules() {
  static const std::vector<ByteRule> r = {M(), U(0, 42), S(-99, 99), U(0, 127), U(0, 127)};
  return r;
}

using Breeder = Bytes (*)(std::string_view, std::string_view, const BreedingContext&);
using SectionOf = SectionRange (*)(const ProgramLayout&);

// excl is an index into BreedingRun::Excluded, not the row's position: the first row answers to
// switch 26, and 27 and 28 stand between 13 and 14.
struct BreedingStep {
  int excl;
  SectionOf section;
  Breeder breeder;
};

// The 31 steps in their order, with their exclusion switches.
const std::array<BreedingStep, kBreedingSteps>& Steps() {
  // Row order is also the order in which random numbers are used, so moving a row gives different
  // kids from the same sequence. The name's range is the only one not taken from the layout.
  static const std::array<BreedingStep, kBreedingSteps> steps = {{
      {26, [](const ProgramLayout&) { return SectionRange{1, 16}; }, BreedName},
      {0, [](const ProgramLayout& g) { return g.Common; }, BreedCommon},
      {1, [](const ProgramLayout& g) { return g.PitchEg; }, BreedPitchEg},
      {2, [](const ProgramLayout& g) { return g.Multisample[0]; }, BreedOscMainSet},
      {3, [](const ProgramLayout& g) { return g.Lfo1[0]; }, BreedLfo},
      {4, [](const ProgramLayout& g) { return g.Lfo2[0]; }, BreedLfo},
      {5, [](const ProgramLayout& g) { return g.Pitch[0]; }, BreedOscPitch},
      {6, [](const ProgramLayout& g) { return g.Filter[0]; }, BreedFilter},
      {7, [](const ProgramLayout& g) { return g.FilterA[0]; }, BreedFilterAB},
      {8, [](const ProgramLayout& g) { return g.FilterB[0]; }, BreedFilterAB},
      {9, [](const ProgramLayout& g) { return g.FilterKeyTrack[0]; }, BreedFilterKeyTrack},
      {10, [](const ProgramLayout& g) { return g.Amp[0]; }, BreedAmp},
      {11, [](const ProgramLayout& g) { return g.AmpEg[0]; }, BreedAmpEg},
      {12, [](const ProgramLayout& g) { return g.AmpKeyTrack[0]; }, BreedAmpKeyTrack},
      {13, [](const ProgramLayout& g) { return g.Output[0]; }, BreedOutput},
      {27, [](const ProgramLayout& g) { return g.FilterEg[0]; }, BreedFilterEg},
      {28, [](const ProgramLayout& g) { return g.FilterEg[1]; }, BreedFilterEg},
      {14, [](const ProgramLayout& g) { return g.Multisample[1]; }, BreedOscMainSet},
      {15, [](const ProgramLayout& g) { return g.Lfo1[1]; }, BreedLfo},
      {16, [](const ProgramLayout& g) { return g.Lfo2[1]; }, BreedLfo},
      {17, [](const ProgramLayout& g) { return g.Pitch[1]; }, BreedOscPitch},
      {18, [](const ProgramLayout& g) { return g.Filter[1]; }, BreedFilter},
      {19, [](const ProgramLayout& g) { return g.FilterA[1]; }, BreedFilterAB},
      {20, [](const ProgramLayout& g) { return g.FilterB[1]; }, BreedFilterAB},
      {21, [](const ProgramLayout& g) { return g.FilterKeyTrack[1]; }, BreedFilterKeyTrack},
      {22, [](const ProgramLayout& g) { return g.Amp[1]; }, BreedAmp},
      {23, [](const ProgramLayout& g) { return g.AmpEg[1]; }, BreedAmpEg},
      {24, [](const ProgramLayout& g) { return g.AmpKeyTrack[1]; }, BreedAmpKeyTrack},
      {25, [](const ProgramLayout& g) { return g.Output[1]; }, BreedOutput},
      {29, [](const ProgramLayout& g) { return g.Multisample[0]; }, BreedOscSamples},
      {30, [](const ProgramLayout& g) { return g.Multisample[1]; }, BreedOscSamples},
  }};
  return steps;
}

// Section positions count from 1, so start 1 is offset 0. A start of 0 wraps to a huge offset in
// the cast, which is why r.start is tested as well. The view points into record, which must
// outlive it; a section running past the end comes back shorter.
std::string_view SectionText(const Bytes& record, SectionRange r) {
  const auto start = static_cast<std::size_t>(r.start - 1);
  if (r.start < 1 || start >= record.size()) return {};
  return std::string_view(record).substr(start, static_cast<std::size_t>(r.length));
}

}  // namespace

// Works on decoded values. Morph draws no random number and the other modes draw exactly one, so
// the amount of the sequence used does not depend on the parents' values.
int ChooseGene(int mommy, int daddy, int min, int max, int mode, int kid, UniformSource& random) {
  int value = mommy;
  switch (mode) {
    case kMorph:
      // Floor rounds downwards, so rising and falling values move differently: kid 64 gets 15
      // between 10 and 20, but 14 between 20 and 10. A one-bit flag going from 1 to 0 changes at
      // kid 1 already, while one going from 0 to 1 waits until kid 127.
      value = mommy + static_cast<int>(std::floor(static_cast<double>(daddy - mommy) * (kid / 127.0)));
      break;
    case kMutate: {
      // A whole number between the parents' values, both included.
      const int lo = std::min(mommy, daddy);
      const int hi = std::max(mommy, daddy);
      // The + 1 gives the upper value its share: between 3 and 6, a draw of 0.5 gives 4 * 0.5 + 3
      // = 5, and draws below 1 never reach 7.
      value = static_cast<int>(std::floor((hi - lo + 1) * random.Next() + lo));
      break;
    }
    case kRandom:
      // Floor has to round before the cast because min can be negative: for -99 to 99, a draw of
      // 0.001 gives -98.801, which must become -99, while the cast alone would give -98.
      value = static_cast<int>(std::floor((max - min + 1) * random.Next() + min));
      break;
    default: {
      // Mix: the draw rounded half to even picks mommy (0) or daddy (1).
      const double r = random.Next();
      value = r <= 0.5 ? mommy : daddy;
      break;
    }
  }
  // Too high a value also falls to min, not to max: 110 under U(0, 99) becomes 0. Values copied
  // straight from a parent are tested too.
  if (value > max || value < min) value = min;
  return value;
}

// The length follows mommy's name. Where daddy's is shorter its characters read as 0, which is
// below 32 and so becomes a space when chosen.
Bytes BreedName(std::string_view mommy, std::string_view daddy, const BreedingContext& c) {
  Bytes kid;
  for (std::size_t i = 0; i < mommy.size(); ++i)
    kid.push_back(static_cast<char>(ChooseGene(ByteAt(mommy, i), ByteAt(daddy, i), 32, 127, c.Mode, c.Kid, *c.Random)));
  return kid;
}

// These breeders differ only in their table; separate functions give each the Breeder signature
// that Steps stores.
Bytes BreedCommon(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, CommonRules(), c); }
Bytes BreedPitchEg(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, PitchEgRules(), c); }
Bytes BreedOscMainSet(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, OscMainSetRules(), c); }
Bytes BreedLfo(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, LfoRules(), c); }
Bytes BreedOscPitch(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, OscPitchRules(), c); }
Bytes BreedFilter(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, FilterRules(), c); }
Bytes BreedFilterAB(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, FilterABRules(), c); }
Bytes BreedFilterEg(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, FilterEgRules(), c); }
Bytes BreedFilterKeyTrack(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, KeyTrackRules(), c); }
Bytes BreedAmpKeyTrack(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, KeyTrackRules(), c); }
Bytes BreedAmp(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, AmpRules(), c); }
Bytes BreedAmpEg(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, AmpEgRules(), c); }
Bytes BreedOutput(std::string_view m, std::string_view d, const BreedingContext& c) { return BreedByRules(m, d, OutputRules(), c); }

// Starts from mommy's first 12 bytes, zero-padded if there are fewer, and rewrites three bytes at
// offset 0 and three at offset 4.
Bytes BreedOscSamples(std::string_view mommy, std::string_view daddy, const BreedingContext& c) {
  Bytes kid(mommy.substr(0, 12));
  kid.resize(12, '\0');
  for (std::size_t at : {std::size_t{0}, std::size_t{4}}) {
    const int m0 = ByteAt(mommy, at), d0 = ByteAt(daddy, at);
    const int a = ChooseGene(m0 >> 7 & 1, d0 >> 7 & 1, 0, 1, c.Mode, c.Kid, *c.Random);
    const int b = ChooseGene(m0 >> 6 & 1, d0 >> 6 & 1, 0, 1, c.Mode, c.Kid, *c.Random);
    // The number spans the low six bits of one byte and all of the next: 424 is stored as 1 and
    // 168, and with a = 1 and b = 0 the first byte is 129. MultisampleLast must stay below 16384,
    // or n / 256 would run into the two flag bits.
    const int mn = (m0 % 64) * 256 + ByteAt(mommy, at + 1);
    const int dn = (d0 % 64) * 256 + ByteAt(daddy, at + 1);
    const int n = ChooseGene(mn, dn, 0, c.MultisampleLast, c.Mode, c.Kid, *c.Random);
    kid[at] = static_cast<char>(a * 128 + b * 64 + n / 256);
    kid[at + 1] = static_cast<char>(n % 256);
    // Not inherited: this byte follows the run's memory setting, which MultisampleLast has to
    // match.
    kid[at + 2] = static_cast<char>(c.UseRamSamples ? 1 : 0);
  }
  return kid;
}

void BreedKids(const Bytes& mommy, const Bytes& daddy, const ProgramLayout& layout, const BreedingRun& run,
               UniformSource& random, std::array<Bytes, kKidCount>& kids, const std::function<void(int)>& progress) {
  const auto need = static_cast<std::size_t>(layout.RecordLength);
  // Returning here leaves the previous kids in place and reports no progress.
  if (mommy.size() < need || daddy.size() < need) return;
  BreedingContext c{run.Mode, 0, &random, run.UseRamSamples, run.MultisampleLast};
  for (int kid = 0; kid < kKidCount; ++kid) {
    c.Kid = kid;
    Bytes k = mommy;
    for (const BreedingStep& step : Steps()) {
      // A skipped step draws nothing, so outside Morph switching one off also changes what the
      // later steps and kids receive.
      if (run.Excluded[static_cast<std::size_t>(step.excl)]) continue;
      const SectionRange r = step.section(layout);
      const Bytes result = step.breeder(SectionText(mommy, r), SectionText(daddy, r), c);
      const std::size_t n = std::min(result.size(), static_cast<std::size_t>(r.length));
      // Equal lengths are swapped, so the record keeps its size; a result that would not fit is
      // dropped whole, not cut.
      if (r.start >= 1 && static_cast<std::size_t>(r.start - 1) + n <= k.size())
        k.replace(static_cast<std::size_t>(r.start - 1), n, result, 0, n);
    }
    kids[static_cast<std::size_t>(kid)] = std::move(k);
    if (progress) progress(kid);
  }
}

void ApplyBlockWizard(int mode, const std::vector<Bytes>& mommyBank, const ProgramLayout& layout, int programLength,
                      UniformSource& random, std::array<Bytes, kKidCount>& kids,
                      const std::function<void(int)>& progress) {
  if (mode != kMfxWiz && mode != kArpWiz) return;
  const SectionRange block = mode == kMfxWiz ? layout.EffectsBlock : layout.ArpBlock;
  const auto from = static_cast<std::size_t>(block.start - 1);
  const auto length = static_cast<std::size_t>(block.length);
  for (int slot = 0; slot < kKidCount; ++slot) {
    Bytes& kid = kids[static_cast<std::size_t>(slot)];
    // Kids of another size, such as slots still empty, are passed over without a draw or a
    // progress call.
    if (kid.size() != static_cast<std::size_t>(programLength) && kid.size() != static_cast<std::size_t>(form::kMossProgram)) continue;
    const auto c = static_cast<std::size_t>(std::floor(127 * random.Next()));
    if (progress) progress(slot);
    // The draw is already spent here, so a number beyond a short bank leaves this kid alone but
    // still moves the sequence on.
    if (c >= mommyBank.size()) continue;
    const Bytes& source = mommyBank[c];
    // The block sits at the same offset in source and kid, so both must reach its end.
    if (block.start < 1 || source.size() < from + length || kid.size() < from + length) continue;
    kid.replace(from, length, source, from, length);
  }
}

}  // namespace pel
