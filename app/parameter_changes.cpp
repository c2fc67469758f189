/*
 * Writes single parameter changes into the raw bytes of drum kit and arpeggio pattern records,
 * tests received changes before they are accepted, and names them for messages. The two fault
 * functions read the numbers from a change body, check them against the model's limits, apply the
 * change to a copy of the record with the same store function and then run the record's rules over
 * the result. The image itself stays unchanged, and an empty text means no fault.
 * KitOrPatternChangeName reads the whole message instead, where body byte 1 is message byte 6.
 */
#include "app/parameter_changes.h"

#include "app/formatters.h"
#include "app/model_profile.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"

namespace pel {

Bytes DrumKeyRecordOf(std::string_view kit, int key) {
  if (key < 0 || key >= kDrumKeyCount) return {};
  return rec::Mid(kit, DrumKeyStart(key), form::kDrumKey);
}

bool StoreDrumKeyParameter(Bytes& kit, int key, int parameter, int high, int low) {
  // A kit of the wrong size, or a key or parameter out of range, returns false before a byte is
  // written.
  if (kit.size() != static_cast<std::size_t>(form::kDrumKit)) return false;
  if (key < 0 || key >= kDrumKeyCount || parameter < 0 || parameter > kLastDrumParameter) return false;
  high &= 0x7F;
  low &= 0x7F;
  const int base = DrumKeyStart(key) - 1;  // key byte j is kit byte base + j
  // The value arrives as two 7-bit halves and sample numbers are stored as two 8-bit ones, high
  // byte first: high 3 and low 20 make 404, stored as 1 and 148.
  const int v = 128 * high + low;
  // A nonzero high half marks a negative value, whose byte is the low half with bit 7 set: 127 and
  // 124 give 252, which is -4 in two's complement.
  const int signedByte = high == 0 ? low : low + 128;
  switch (parameter) {
    case 0: rec::Set(kit, base + 1, low); break;
    case 1:
      rec::Set(kit, base + 3, v / 256);
      rec::Set(kit, base + 4, v % 256);
      break;
    case 2: rec::SetBit(kit, base + 2, 0, low & 1); break;
    case 3: rec::SetBit(kit, base + 2, 1, low & 1); break;
    // The low layer repeats the high layer's bytes 12 further on: parameter 0 goes to byte 1 and
    // parameter 11 to byte 13.
    case 11: rec::Set(kit, base + 13, low); break;
    case 12:
      rec::Set(kit, base + 15, v / 256);
      rec::Set(kit, base + 16, v % 256);
      break;
    case 13: rec::SetBit(kit, base + 14, 0, low & 1); break;
    case 14: rec::SetBit(kit, base + 14, 1, low & 1); break;
    case 31: rec::Set(kit, base + 31, low); break;
    default:
      // The remaining parameters follow in runs, each with its own distance to its byte: 4-10 go
      // to bytes 5-11, 15-21 to 17-23, 22-26 to 25-29, and 27-30 to bits 0-3 of byte 30. Parameter
      // 17, for example, is byte 19.
      if (parameter >= 4 && parameter <= 10) rec::Set(kit, base + parameter + 1, signedByte);
      else if (parameter >= 15 && parameter <= 21) rec::Set(kit, base + parameter + 2, signedByte);
      else if (parameter >= 22 && parameter <= 26) rec::Set(kit, base + parameter + 3, low);
      else if (parameter >= 27 && parameter <= 30) rec::SetBit(kit, base + 30, parameter - 27, low & 1);
      break;
  }
  return true;
}

std::string DrumParameterChangeFault(const TritonImage& image, std::string_view body) {
  if (body.size() < 6) return "the change is " + std::to_string(body.size()) + " bytes long, not 6";
  const int kit = rec::Get(body, 1), key = rec::Get(body, 2), parameter = rec::Get(body, 4);
  const ModelProfile& p = image.Profile();
  const std::string name = "drum kit " + Digits3(kit);
  if (kit > p.LastUserDrumKit)
    return name + " is no user kit of the " + p.ModelName + " (they run to " + Digits3(p.LastUserDrumKit) + ")";
  if (key >= kDrumKeyCount) return "key " + std::to_string(key) + " is no key (keys run to 127)";
  if (parameter > kLastDrumParameter)
    return "parameter " + std::to_string(parameter) + " is no drum parameter (they run to " +
           std::to_string(kLastDrumParameter) + ")";
  // The change is tried on a local copy, so a refused one leaves the held kit as it was.
  Bytes changed = image.DrumKit(kit);
  if (changed.size() != static_cast<std::size_t>(form::kDrumKit)) return name + " is not held";
  StoreDrumKeyParameter(changed, key, parameter, rec::Get(body, 5), rec::Get(body, 6));
  // The rules are run over the whole changed kit, so a value that breaks them elsewhere in the kit
  // is reported here too.
  if (std::string fault = DrumKitRecordFault(changed); !fault.empty()) return "in " + name + ", " + fault;
  return {};
}

bool WritePatternParameter(Bytes& r, int parameter, int step, int tone, int hi, int lo) {
  if (r.size() != static_cast<std::size_t>(form::kPattern)) return false;
  // Step and tone must be in range even for parameters that use neither, such as the type or the
  // length.
  if (step < 0 || step >= kPatternSteps || tone < 0 || tone >= kPatternTones) return false;
  const int signedByte = hi == 0 ? lo : lo + 128;
  switch (parameter) {
    // One common byte holds four fields: octave motion in bits 0-1, type in bits 2-3, fixed note
    // in bit 4 and mode in bit 5. Masking the value keeps it from spilling into its neighbours.
    case kPatType: rec::SetBits(r, kPatternCommonByte, 2, 2, lo & 3); return true;
    case kPatOctaveMotion: rec::SetBits(r, kPatternCommonByte, 0, 2, lo & 3); return true;
    case kPatLength: rec::Set(r, kPatternLengthByte, lo); return true;
    case kPatFixedNote: rec::SetBits(r, kPatternCommonByte, 4, 1, lo & 1); return true;
    case kPatMode: rec::SetBits(r, kPatternCommonByte, 5, 1, lo & 1); return true;
    case kPatToneNote: rec::Set(r, PatternToneNoteByte(tone), lo); return true;
    case kPatPitch: rec::Set(r, PatternStepByte(step, 1), signedByte); return true;
    case kPatGate: rec::Set(r, PatternStepByte(step, 2), lo); return true;
    // The lowest bit of the high half becomes bit 7 of the velocity, so 1 and 1 are stored as 129.
    case kPatVelocity: rec::Set(r, PatternStepByte(step, 3), (lo + 128 * hi) & 0xFF); return true;
    case kPatFlam: rec::Set(r, PatternStepByte(step, 4), signedByte); return true;
    default: break;
  }
  // An unknown parameter returns false with the record unchanged.
  if (parameter < kPatFirstTone || parameter > kPatLastTone) return false;
  const int v = lo > 1 ? 1 : lo;
  // A step keeps its tones as bits over two bytes, the first eight in step byte 6 and the rest in
  // byte 5, so tone 9 is bit 1 of byte 5. The bit is chosen by the tone argument, not by the
  // parameter number.
  if (tone < 8)
    rec::SetBits(r, PatternStepByte(step, 6), tone, 1, v);
  else
    rec::SetBits(r, PatternStepByte(step, 5), tone - 8, 1, v);
  return true;
}

std::string PatternParameterChangeFault(const TritonImage& image, std::string_view body) {
  if (body.size() < 9) return "the change is " + std::to_string(body.size()) + " bytes long, not 9";
  const ModelProfile& p = image.Profile();
  // The pattern number is split into two 7-bit halves: 1 and 100 mean user pattern 228.
  const int n = 128 * rec::Get(body, 2) + rec::Get(body, 3);
  const int step = rec::Get(body, 4), tone = rec::Get(body, 5), parameter = rec::Get(body, 7);
  const std::string name = "user pattern " + Digits3(n);
  if (n > p.LastUserPattern)
    return name + " is no user pattern of the " + p.ModelName + " (they run to " + Digits3(p.LastUserPattern) + ")";
  // Steps and tones count from 0 in the change but from 1 in the messages.
  if (step >= kPatternSteps)
    return "step " + std::to_string(step + 1) + " is past the " + std::to_string(kPatternSteps) + " steps";
  if (tone >= kPatternTones)
    return "tone " + std::to_string(tone + 1) + " is past the " + std::to_string(kPatternTones) + " tones";
  if (parameter > kPatLastTone)
    return "parameter " + std::to_string(parameter) + " is no pattern parameter (they run to " +
           std::to_string(kPatLastTone) + ")";
  // The image numbers its patterns with the user ones starting at FirstUserPattern, so with 5
  // there, user pattern 0 is pattern 5.
  Bytes changed = image.Pattern(p.FirstUserPattern + n);
  if (changed.size() != static_cast<std::size_t>(form::kPattern)) return name + " is not held";
  WritePatternParameter(changed, parameter, step, tone, rec::Get(body, 8), rec::Get(body, 9));
  if (std::string fault = TritonImage::PatternFault(changed); !fault.empty()) return "in " + name + ", " + fault;
  return {};
}

namespace {

// The drum kit page's captions of drum parameters 0-31: each layer's
// sample, switches and sliders, then the key's own.
std::string DrumParameterCaption(int p) {
  static constexpr const char* kLayer[11] = {"Sample", "Sample", "Start Offset", "Reverse", "Level", "Transpose",
                                             "Tune",   "Attack", "Decay",        "Cutoff",  "Res"};
  static constexpr const char* kKey[10] = {"PAN",          "Bus Sel",         "Send 1",           "Send 2",
                                           "Exclusive Group", "Voice Assign", "Single Trigger", "Receive Note ON",
                                           "Receive Note OFF", "Velocity SW"};
  // Both layers share one caption table, 11 parameters apart: parameter 6 is High Tune and
  // parameter 17 is Low Tune.
  if (p >= 0 && p <= 10) return std::string("High ") + kLayer[p];
  if (p >= 11 && p <= 21) return std::string("Low ") + kLayer[p - 11];
  if (p >= 22 && p <= 31) return kKey[p - 22];
  return "parameter " + std::to_string(p);
}

// The pattern page's captions of pattern parameters (`tone` of a tone's
// note).
std::string PatternParameterCaption(int p, int tone) {
  switch (p) {
    case kPatType: return "Type";
    case kPatOctaveMotion: return "Octave Motion";
    case kPatLength: return "Length";
    case kPatFixedNote: return "Fixed Note";
    case kPatMode: return "Mode";
    case kPatToneNote: return "the note of tone " + std::to_string(tone + 1);
    case kPatPitch: return "Pitch";
    case kPatGate: return "Gate";
    case kPatVelocity: return "Velocity";
    case kPatFlam: return "Flam";
    default:
      if (p >= kPatFirstTone && p <= kPatLastTone) return "tone " + std::to_string(p - kPatFirstTone + 1) + " of a step";
      return "parameter " + std::to_string(p);
  }
}

}  // namespace

std::string KitOrPatternChangeName(std::string_view m) {
  // Positions are 1-based, and one past the end reads as 0. The cast to unsigned char keeps bytes
  // from 80h up from turning negative.
  const auto at = [m](std::size_t oneBased) {
    return oneBased <= m.size() ? static_cast<int>(static_cast<unsigned char>(m[oneBased - 1])) : 0;
  };
  // Twelve bytes hold a complete 53h message; a 6Dh message needs 15, which is tested separately
  // below.
  if (m.size() < 12) return {};
  // 53h: kit, key, 0, parameter, value.
  if (at(5) == 0x53)
    return "the change of " + DrumParameterCaption(at(9)) + " (drum kit " + Digits3(at(6)) + ", key " +
           FormatNoteName(at(7)) + ")";
  // 6Dh: arpeggiator, pattern hi and lo, step, tone, 0, parameter, value.
  if (at(5) == 0x6D && m.size() >= 15)
    return "the change of " + PatternParameterCaption(at(12), at(10)) + " (user pattern " +
           Digits3(at(7) * 128 + at(8)) + ")";
  // Other functions, and a 6Dh message that is too short, get an empty name.
  return {};
}

}  // namespace pel
