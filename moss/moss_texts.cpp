/*
 * Turns the raw value of a MOSS parameter into the text shown for it. GetMossParText looks up the
 * entry's group and index in the parameter table and hands them to FixedGroupText (groups 40-61)
 * or TypeGroupText (62-74), which pick a name list, a formatter or the plain number. The name
 * lists share one string, MossLastListText, so a value that a list doesn't name usually shows the
 * last name found, even one from another list. The finished text is also kept in
 * MossLastValueText, which the entries without a text of their own return unchanged.
 */
#include "moss/moss_texts.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "app/app_state.h"
#include "app/formatters.h"
#include "moss/moss_model.h"

namespace pel {
namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can be.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Num(int v) { return std::to_string(v); }

// A list: the chosen text (or nothing) kept in last, returned upper-cased or
// as held.
std::string Chosen(bool named, std::string text, std::string& last, bool upper) {
  // last keeps the text in its own case, and only the returned copy is upper-cased: "Mono Multi"
  // is stored, "MONO MULTI" is returned. When named is false last isn't touched, and its older
  // text is the answer.
  if (named) last = std::move(text);
  return upper ? Upper(last) : last;
}

std::string FromList(std::initializer_list<const char*> texts, int v, std::string& last, bool upper = true) {
  // The sign is tested before the cast, since a negative v would turn into a huge size_t. The
  // result also guards the indexing on the next line, so a value past the end reads nothing from
  // the list.
  const bool named = v >= 0 && static_cast<std::size_t>(v) < texts.size();
  return Chosen(named, named ? std::string(texts.begin()[v]) : std::string(), last, upper);
}

// Fixed-point texts as the patterns "00.00" and "0.00" write them.
std::string Fixed(double x, int intDigits) {
  char buf[32];
  // Rounds the magnitude to hundredths first, so that the sign can be decided on the rounded
  // value: -0.001 becomes 0 and prints without a minus.
  const double r = std::round(std::fabs(x) * 100.0) / 100.0;
  // The width counts the integer digits, the point and two decimals: with intDigits 2 it is 5, and
  // 2.5 prints as "02.50". The minus stands outside this width, so -0.1 gives "-00.10".
  std::snprintf(buf, sizeof buf, "%s%0*.2f", x < 0 && r != 0.0 ? "-" : "", intDigits + 3, r);
  return buf;
}

bool In(int v, std::initializer_list<int> set) {
  for (int x : set)
    if (x == v) return true;
  return false;
}

}  // namespace

std::string MossVoiceAssignText(int v, std::string& last) { return FromList({"Mono Multi", "Mono Single", "Poly"}, v, last); }
std::string MossKeyPriorityText(int v, std::string& last) { return FromList({"Low", "High ", "Last"}, v, last); }

// IFX keeps the value's own number, while OUT counts again from 1: 3 gives "IFX 3", 6 gives "OUT
// 1" and 9 gives "OUT 4". An empty t marks a value without a name, and the text is returned in its
// own case.
std::string MossBusSelectText(int v, std::string& last) {
  std::string t;
  if (v == 0) t = "L/R";
  else if (v >= 1 && v <= 5) t = "IFX " + Num(v);
  else if (v >= 6 && v <= 9) t = "OUT " + Num(v - 5);
  else if (v == 10) t = "1/2";
  else if (v == 11) t = "3/4";
  else if (v == 12) t = "OFF";
  return Chosen(!t.empty(), t, last, false);
}

std::string MossScaleTypeText(int v, std::string& last) {
  if (v >= 0 && v <= 10)
    return FromList({"Equal Temp", "Pure Major", "Pure Minor", "Arabic", "Pythagoras", "Werkmeister", "Kirnberger",
                     "Slendro", "Pelog", "Stretch", "User Note Sc"},
                    v, last);
  // The numbered scales follow the eleven names and count from 0: value 11 gives "USER OCT SC 0",
  // 12 gives "USER OCT SC 1".
  return Chosen(true, "User Oct Sc " + Num(v - 11), last, true);
}

std::string MossScaleKeyText(int v, std::string& last) {
  return FromList({"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}, v, last);
}

std::string MossSwAssignText(int v, std::string& last) {
  return FromList({"OFF", "SW 1/2 Mod #80/81", "Porta SW ", "Octave Dn", "Octave Up", "JS X Lock", "JS+Y Lock",
                   "JS-Y Lock", "Ribbon Lock", "JS X & Rib Lock", "JS+Y + Rib Lock", "JS-Y & Rib Lock",
                   "AfterTch Lock"},
                  v, last);
}

// Zero is Toggle and every other value Momentary, so this list has no unnamed value and always
// replaces last.
std::string MossSwModeText(int v, std::string& last) { return Chosen(true, v == 0 ? "Toggle" : "Momentary", last, true); }

std::string MossKnobAssignText(int v, std::string& last) {
  if (v >= 0 && v <= 28)
    return FromList({"Off",
                     "Knob Mod.1 #17",
                     "Knob Mod.2 #19",
                     "Knob Mod.3 #20",
                     "Knob Mod.4 #21",
                     "Master Volume",
                     "Port Time #05",
                     "Volume",
                     "Post IFX Pan #08",
                     "Pan #10",
                     "Expression",
                     "FX Cntl 1 #12",
                     "FX Cntl 2 #13",
                     "LPF Cutoff #74",
                     "Resonance/HPF #71",
                     "Filter EG Int #79",
                     "F/A Attack #73",
                     "F/A Decay #75 ",
                     "F/A Sustain #70",
                     "F/A Release #72",
                     "Pitch LFO1 Spd #76",
                     "Pitch LFO1 Dep #77",
                     "Pitch LFO1 Dly #78",
                     "SW 1 Mod. #80",
                     "SW 2 Mod. #81",
                     "Foot Switch #82",
                     "MIDI CC#83",
                     "MFX Send 1 #93",
                     "MFX Send 2 #91 "},
                    v, last);
  // Past the 29 names the controller number is the value less 29: 29 gives "MIDI CC#0" and 100
  // gives "MIDI CC#71".
  return Chosen(true, "MIDI CC#" + Num(v - 29), last, true);
}

std::string MossRealtimeControlsText(int v, std::string& last) { return FromList({"A", "B", "C"}, v, last, false); }

// The source list used for every modulation source entry through the ams helpers below. Values 1-4
// and 6-9 are numbered envelopes and LFOs (6 gives "LFO 1"), and values above 41 or below 0 keep
// the last text.
std::string MossAmsSourceText(int v, std::string& last) {
  std::string t;
  if (v == 0) t = "Off";
  else if (v >= 1 && v <= 4) t = "EG " + Num(v);
  else if (v == 5) t = "Amp EG";
  else if (v >= 6 && v <= 9) t = "LFO " + Num(v - 5);
  else if (v >= 10 && v <= 41) {
    // Holds exactly the 32 names for values 10-41, in value order: 10 is the first, 18 reads
    // element 8, "After Touch", and 41 the last. The range test above must change along with this
    // array.
    static const char* const kRest[] = {
        "Portamento",   "Note No. Linear", "Note No. Exp.", "Note Split High", "Note Split Low", "Velocity Soft",
        " Velocity Med", "Velocity Hard",  "After Touch",   "Joystick X",      "JS Y: CC# 1",    "JS -Y: CC# 2",
        "JS Y + AT/2",  "JS -Y + AT/2",    "Pedal #04",     "Ribbon #16",      "Ribbon +X",      "Ribbon -X",
        "Slider #18",   "KnobMod1:#17",    "KnobMod2:#19",  "KnobMod3:#20",    "KnobMod4:#21",   "KnobMod1 [+]",
        "KnobMod2 [+]", "KnobMod3 [+]",    "KnobMod4 [+]",  "Damper:#64",      "SW 1 #80",       "SW 2 #81",
        "Foot SW:#82",  "MIDI #83"};
    t = kRest[v - 10];
  }
  return Chosen(!t.empty(), t, last, true);
}

std::string MossUnisonTypeText(int v, std::string& last) { return FromList({"OFF", "2 voices", "3 voices", "6 voices"}, v, last); }
std::string MossUnisonModeText(int v, std::string& last) { return FromList({"Fixed", "Dynamic"}, v, last); }

std::string MossLfoWaveText(int v, std::string& last) {
  return FromList({"Triangle 0", "Triangle 90", "Triangle Rnd", "Sine", "Saw Up 0", "Saw Up 180", "Saw Down 0",
                   "Saw Down 180", "Square", "Random-S/H", "Random-Vect", "Step Tri-4", "Step Tri-6", "Step Saw-4",
                   "Step Saw-6", "Expon Tri", "Expon Saw Up", "Expon Saw Dn"},
                  v, last);
}

std::string MossKeySyncText(int v, std::string& last) { return FromList({"OFF", "by Timbre", "by Voice"}, v, last); }
std::string MossBaseNoteText(int v, std::string& last) { return FromList({"16", "8T", "8", "4T", "4", "2T", "2", "1"}, v, last); }

std::string MossBendStepText(int v, std::string& last) {
  if (v >= 0 && v <= 3) return FromList({"Continuous", "1/8", "1/4", "1/2"}, v, last);
  // From 4 on the text is a whole number three below the value: 4 gives "1" and 15 gives "12".
  return Chosen(true, Num(v - 3), last, true);
}

std::string MossOscTypeText(int v, std::string& last) {
  static const char* const kNames[] = {"Standard",    "Comb Filter",   "VPM",         "Resonance",      "Ring Mod",
                                       "Cross Mod",   "Sync Mod",      "Organ Model", "E.Piano Model",  "Brass Model",
                                       "Reed Model",  "Plucked String", "Bowed",      "String Model"};
  // A value that names no type (a damaged record) is shown as the byte the
  // program holds, never as a text shown before for another value: the
  // labels show what the edit buffer holds.
  if (v < 0 || v > 13) return " " + Num(v < 0 ? v + 256 : v) + ": unknown type";
  // Two digits keep the names aligned in a list: value 7 gives " 07: Organ Model". This text is
  // returned in its own case, unlike that of most lists here.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  last = std::string(" ") + buf + ": " + kNames[v];
  return last;
}

std::string MossOctaveText(int v, std::string& last) { return FromList({"32'", "16'", "8'", "4'"}, v, last); }
std::string MossSubOscWaveText(int v, std::string& last) { return FromList({"Saw", "Square", "Triangle", "Sine"}, v, last); }
std::string MossNoiseFilterText(int v, std::string& last) { return FromList({"THRU", "LPF", "HPF", "BPF"}, v, last); }
std::string MossRoutingText(int v, std::string& last) { return FromList({"Serial 1", "Serial 2", "Parallel"}, v, last); }

std::string MossFilterTypeText(int v, std::string& last) {
  return FromList({"LPF ( A )", "HPF ( A )", "BPF ( A )", "BRF ( A )", "DualBP ( A/B )"}, v, last);
}

// The envelope choice of a modulation entry: 0-3 give "EG 1" to "EG 4", 4 gives "AMPEG", and other
// values return the last text.
std::string MossModEgText(int v, std::string& last) {
  if (v >= 0 && v <= 3) return Chosen(true, "EG " + Num(v + 1), last, true);
  return Chosen(v == 4, "AmpEG", last, true);
}

std::string MossSawPulseText(int v, std::string& last) { return FromList({"Saw", "Pulse"}, v, last); }
std::string MossClipResoText(int v, std::string& last) { return FromList({"Clip", "Reso"}, v, last); }

std::string MossCombInputText(int v, std::string& last) {
  return FromList({"OSC2(1)+Noise", "Sub OSC+Noise", "Filter1+Noise", "Filter2+Noise", "4:Pulse Noise", "Impulse"}, v,
                  last);
}

std::string MossWaveSourceText(int v, std::string& last) {
  return FromList({"Saw", "Square", "Triangle", "Sine", "OSC2(1)", "Sub OSC", "Filter 1", "Filter 2"}, v, last);
}

std::string MossInputSourceText(int v, std::string& last) {
  return FromList({"OSC2(1)", "Sub OSC", "Noise", "Filter 1", "Filter 2"}, v, last);
}

std::string MossOrganWaveText(int v, std::string& last) {
  if (v >= 0 && v <= 2) return Chosen(true, "Sine " + Num(v + 1), last, true);
  return Chosen(v == 3, "Triangle", last, true);
}

std::string MossSingleMultiText(int v, std::string& last) { return FromList({"Single", "Multi"}, v, last); }

// Three number ranges in one list: 0-2 are Brass 1-3, 3-4 are Horn 1-2 (3 - 2 = 1) and 5 stands
// alone. The last line also serves the unnamed values, as Chosen then leaves last as it is.
std::string MossBrassTypeText(int v, std::string& last) {
  if (v >= 0 && v <= 2) return Chosen(true, "Brass " + Num(v + 1), last, true);
  if (v == 3 || v == 4) return Chosen(true, "Horn " + Num(v - 2), last, true);
  return Chosen(v == 5, "Reed Brass", last, true);
}

std::string MossReedTypeText(int v, std::string& last) {
  if (v >= 0 && v <= 2) return Chosen(true, "Hard Sax " + Num(v + 1), last, true);
  if (v == 3 || v == 4) return Chosen(true, "Soft Sax " + Num(v - 2), last, true);
  // The twelve names cover values 5-16 exactly, so 5 reads element 0 and 16 reads element 11,
  // "Reed Synth".
  if (v >= 5 && v <= 16) {
    static const char* const kRest[] = {"Double Reed 1", "Double Reed 2", "Bassoon",     "Clarinet",
                                        "Flute 1",       "Flute 2",       "Pan Flute",   "Ocarina",
                                        "Shakuhachi",    "Harmonica 1",   "Harmonica 2", "Reed Synth"};
    return Chosen(true, kRest[v - 5], last, true);
  }
  // Same result as Chosen with named false: the last text, upper-cased, with last unchanged.
  return Upper(last);
}

// One step is 0.1 Hz, and the two integer digits keep values from -999 to 999 in the "00.00"
// pattern.
std::string MossFreqOffsetText(int v) { return Fixed(v * 0.1, 2) + " Hz"; }
std::string MossRampText(int v) { return Fixed(v * 0.2, 1); }
std::string MossDecibelText(int v) { return Num(v) + " dB"; }
// The value counts from 0, the shown LFO number from 1.
std::string MossLfoNumberText(int v) { return "LFO " + Num(v + 1); }


namespace {

// The text of a fixed group (40-61); the bool is false for the two switches
// that make no text.
std::string FixedGroupText(AppState& s, MossEditorControl* control, int g, int i, int v, bool& made) {
  std::string& L = s.Moss.MossLastListText;
  made = true;
  // Captures by reference, which is fine as the lambda is used only within this call; it stores
  // its name in the shared last text like the other lists.
  const auto ams = [&] { return MossAmsSourceText(v, L); };
  switch (g) {
    case 40:
      switch (i) {
        case 0: {
          // Category names come from the profile and not from a fixed list, so the bound is their
          // current count. They aren't stored in L, so a number beyond them shows the last list
          // text.
          const auto& names = s.Profile.ProgramCategoryNames;
          return v >= 0 && static_cast<std::size_t>(v) < names.size() ? names[static_cast<std::size_t>(v)] : L;
        }
        case 1:
        // The two switches: the caller then keeps the value text of whatever entry was asked for
        // before.
        case 15: made = false; return {};
        case 2: return MossKeyPriorityText(v, L);
        case 3: return MossVoiceAssignText(v, L);
        case 4: return ams();
        case 6: return MossUnisonTypeText(v, L);
        case 7: return MossUnisonModeText(v, L);
        case 9: return MossBusSelectText(v, L);
        case 10: return MossScaleTypeText(v, L);
        case 11: return MossScaleKeyText(v, L);
        case 13:
        case 14: return MossSwAssignText(v, L);
        case 17:
        case 18: return MossSwModeText(v, L);
        case 19:
        case 20:
        case 21:
        case 22: return MossKnobAssignText(v, L);
        case 23:
        case 24: return MossRealtimeControlsText(v, L);
        default: return Num(v);
      }
    case 41:
      if (i == 0 || i == 1) return MossOscTypeText(v, L);
      if (i == 2 || i == 11) return ams();
      if (i == 6 || i == 7) return MossBendStepText(v, L);
      return Num(v);
    case 42:
    // These three groups share one index layout, as do the pairs 48/49 and 50/51 and the runs
    // 54-57 and 58-61 below; a change to a case applies to each group in it.
    case 43:
    case 44:
      if (i == 0) return MossOctaveText(v, L);
      if (i == 3) return MossFreqOffsetText(v);
      if (i == 4) return FormatNoteName(v);
      if (i == 5 || i == 6) return MossRampText(v);
      if (In(i, {7, 9, 11})) return ams();
      return Num(v);
    case 45:
      if (i == 0) return MossSubOscWaveText(v, L);
      if (i == 1) return MossNoiseFilterText(v, L);
      if (i == 4 || i == 6) return ams();
      return Num(v);
    // Every third entry from 1 to 28 is a modulation source: 1, 4, 7 and so on, ten in all. Index
    // 31 would fit the pattern too, which is why the upper bound is there.
    case 46: return i % 3 == 1 && i <= 28 ? ams() : Num(v);
    case 47: return i == 0 ? MossRoutingText(v, L) : Num(v);
    case 48:
    case 49:
      if (i == 0) return MossFilterTypeText(v, L);
      if (i == 3 || i == 4) return FormatNoteName(v);
      if (i == 7) return MossModEgText(v, L);
      if (In(i, {9, 11, 14})) return ams();
      return Num(v);
    case 50:
    case 51: return i == 2 || i == 3 ? FormatNoteName(v) : Num(v);
    case 52:
      if (In(i, {1, 2, 9, 10})) return FormatNoteName(v);
      if (i == 5 || i == 13) return MossModEgText(v, L);
      if (In(i, {6, 14, 17})) return ams();
      if (i == 16) return FormatPan(v);
      return Num(v);
    case 53:
      if (i >= 0 && i <= 6) {
        // control may be null when only the text is wanted; the number is returned either way.
        if (control) control->AmpEenvel();
        return Num(v);
      }
      if (In(i, {7, 10, 12})) return ams();
      return Num(v);
    case 54:
    case 55:
    case 56:
    case 57:
      if (i >= 0 && i <= 8) {
        // Groups 54-57 become envelope numbers 1-4: group 54 gives 54 - 53 = 1. The amplitude
        // envelope has its own method above.
        if (control) control->EGenvel(g - 53);
        return Num(v);
      }
      if (In(i, {9, 12, 14})) return ams();
      return Num(v);
    case 58:
    case 59:
    case 60:
    case 61:
      if (i == 0) return MossLfoWaveText(v, L);
      if (i == 1) return MossKeySyncText(v, L);
      if (In(i, {3, 5, 8})) return ams();
      if (i == 12) return MossBaseNoteText(v, L);
      return Num(v);
    default: return Num(v);
  }
}

// The same choice for the groups of the oscillator-type pages. Indexes without a rule leave the
// switch through break and end as the plain number, so only the exceptions are listed.
std::string TypeGroupText(AppState& s, int g, int i, int v) {
  std::string& L = s.Moss.MossLastListText;
  const auto ams = [&] { return MossAmsSourceText(v, L); };
  switch (g) {
    case 62:
      if (i == 0) return MossSawPulseText(v, L);
      if (i == 7) return MossLfoNumberText(v);
      if (In(i, {9, 12, 17, 20})) return ams();
      if (i == 15) return MossClipResoText(v, L);
      break;
    case 63:
      if (i == 0) return MossCombInputText(v, L);
      if (In(i, {4, 7, 9, 12})) return ams();
      break;
    case 64:
      if (i == 0 || i == 19) return MossWaveSourceText(v, L);
      if (In(i, {2, 4, 7, 9, 15, 17, 21, 23})) return ams();
      // Held from 0 but shown from 1, so a stored 0 reads "1"; the other v + 1 lines below do the
      // same.
      if (i == 11) return Num(v + 1);
      break;
    case 65:
      if (i == 0) return MossInputSourceText(v, L);
      if (In(i, {2, 4, 8, 14, 20, 26, 30})) return ams();
      if (In(i, {7, 13, 19, 25})) return Num(v + 1);
      break;
    case 66:
      if (i == 0) return MossInputSourceText(v, L);
      if (i == 1) return MossWaveSourceText(v, L);
      if (i == 3 || i == 5) return ams();
      if (i == 7) return Num(v + 1);
      break;
    case 67:
      if (i == 0) return MossInputSourceText(v, L);
      if (i == 1) return MossWaveSourceText(v, L);
      if (i == 3 || i == 5) return ams();
      break;
    case 68:
      if (i == 0) return MossInputSourceText(v, L);
      if (i == 1) return MossWaveSourceText(v, L);
      break;
    case 69:
      if (In(i, {0, 7, 14})) return MossOrganWaveText(v, L);
      if (In(i, {1, 8, 15})) return Num(v + 1);
      if (In(i, {4, 11, 18, 23})) return ams();
      if (i == 21) return MossSingleMultiText(v, L);
      break;
    case 70:
      if (i == 10) return ams();
      if (i == 13) return MossDecibelText(v);
      break;
    case 71:
      if (i == 0) return MossBrassTypeText(v, L);
      if (i == 3) return MossModEgText(v, L);
      if (In(i, {5, 7, 10})) return ams();
      if (i == 17) return MossDecibelText(v);
      break;
    case 72:
      if (i == 0) return MossReedTypeText(v, L);
      if (i == 3) return MossModEgText(v, L);
      if (In(i, {5, 7, 10, 20})) return ams();
      if (i == 16) return MossDecibelText(v);
      if (i == 18) return MossClipResoText(v, L);
      break;
    case 73:
      if (In(i, {9, 12, 16, 22, 26})) return ams();
      if (i == 29) return MossDecibelText(v);
      break;
    case 74:
      if (i == 0 || i == 7) return MossModEgText(v, L);
      if (In(i, {2, 4, 9, 13, 19, 22, 25})) return ams();
      if (i == 16) return FormatNoteName(v);
      if (i == 29) return MossDecibelText(v);
      break;
    default: break;
  }
  // Reached by every index not named above, and by a group this switch doesn't know.
  return Num(v);
}

}  // namespace

// The table in s.Moss must already hold the page that entry belongs to, since from entry 400 on
// the same number means another parameter for each oscillator type.
std::string GetMossParText(AppState& s, MossEditorControl* control, int entry, int value) {
  // An entry outside the table also clears the kept text, so a later switch entry can't return an
  // older one.
  if (entry < 0 || entry >= kMossTableSize) return s.Moss.MossLastValueText = std::string();
  const MossParamDescriptor& d = s.Moss.Table[static_cast<std::size_t>(entry)];
  const int g = d.Group, i = d.Index;
  std::string text;
  if (g >= 40 && g <= 61) {
    bool made = true;
    text = FixedGroupText(s, control, g, i, value, made);
    // Leaves before the assignment below, so the kept text survives unchanged for the next call.
    if (!made) return s.Moss.MossLastValueText;
  } else if (g >= 62 && g <= 74) {
    text = TypeGroupText(s, g, i, value);
  } else if (g != 0) {
    text = Num(value);
  }
  s.Moss.MossLastValueText = text;
  return text;
}

}  // namespace pel
