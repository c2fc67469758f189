/*
 * Writes single parameters into a pattern record and checks a parameter change before it is taken.
 * The check runs the same writer on a copy of the held record and tests the outcome, so a value is
 * judged by the whole pattern it would give, and the image itself is left alone.
 */
#include "drums_arp_global/pattern_records.h"

#include "app/model_profile.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"

namespace pel {

bool WritePatternParameter(Bytes& r, int parameter, int step, int tone, int hi, int lo) {
  if (r.size() != static_cast<std::size_t>(form::kPattern)) return false;
  if (step < 0 || step >= kPatternSteps || tone < 0 || tone >= kPatternTones) return false;
  // Nonzero hi marks a negative value, whose byte is lo with the top bit set: hi 127, lo 126 gives
  // 254, which is -2 as a signed byte.
  const int signedByte = hi == 0 ? lo : lo + 128;
  switch (parameter) {
    case kPatType: rec::SetBits(r, kPatternCommonByte, 2, 2, lo & 3); return true;
    case kPatOctaveMotion: rec::SetBits(r, kPatternCommonByte, 0, 2, lo & 3); return true;
    case kPatLength: rec::Set(r, kPatternLengthByte, lo); return true;
    case kPatFixedNote: rec::SetBits(r, kPatternCommonByte, 4, 1, lo & 1); return true;
    case kPatMode: rec::SetBits(r, kPatternCommonByte, 5, 1, lo & 1); return true;
    case kPatToneNote: rec::Set(r, PatternToneNoteByte(tone), lo); return true;
    case kPatPitch: rec::Set(r, PatternStepByte(step, 1), signedByte); return true;
    case kPatGate: rec::Set(r, PatternStepByte(step, 2), lo); return true;
    case kPatVelocity: rec::Set(r, PatternStepByte(step, 3), (lo + 128 * hi) & 0xFF); return true;
    case kPatFlam: rec::Set(r, PatternStepByte(step, 4), signedByte); return true;
    default: break;
  }
  if (parameter < kPatFirstTone || parameter > kPatLastTone) return false;
  const int v = lo > 1 ? 1 : lo;
  // Tones 0-7 are the bits of byte 6, tones 8-11 the low bits of byte 5, so tone 9 is bit 1 of
  // byte 5.
  if (tone < 8)
    rec::SetBits(r, PatternStepByte(step, 6), tone, 1, v);
  else
    rec::SetBits(r, PatternStepByte(step, 5), tone - 8, 1, v);
  return true;
}

std::string PatternParameterChangeFault(const TritonImage& image, std::string_view body) {
  if (body.size() < 9) return "the change is " + std::to_string(body.size()) + " bytes long, not 9";
  const ModelProfile& p = image.Profile();
  // Seven-bit halves: hi 1, lo 10 is pattern 138.
  const int n = 128 * rec::Get(body, 2) + rec::Get(body, 3);
  const int step = rec::Get(body, 4), tone = rec::Get(body, 5), parameter = rec::Get(body, 7);
  const std::string name = "user pattern " + Digits3(n);
  if (n > p.LastUserPattern)
    return name + " is no user pattern of the " + p.ModelName + " (they run to " + Digits3(p.LastUserPattern) + ")";
  if (step >= kPatternSteps)
    return "step " + std::to_string(step + 1) + " is past the " + std::to_string(kPatternSteps) + " steps";
  if (tone >= kPatternTones)
    return "tone " + std::to_string(tone + 1) + " is past the " + std::to_string(kPatternTones) + " tones";
  if (parameter > kPatLastTone)
    return "parameter " + std::to_string(parameter) + " is no pattern parameter (they run to " +
           std::to_string(kPatLastTone) + ")";
  Bytes changed = image.Pattern(p.FirstUserPattern + n);
  if (changed.size() != static_cast<std::size_t>(form::kPattern)) return name + " is not held";
  // The result needs no test: record size, step, tone and parameter were all checked above, so the
  // write cannot be refused here.
  WritePatternParameter(changed, parameter, step, tone, rec::Get(body, 8), rec::Get(body, 9));
  if (std::string fault = TritonImage::PatternFault(changed); !fault.empty()) return "in " + name + ", " + fault;
  return {};
}

}  // namespace pel
