/*
 * Turns the stored number of an effect parameter into the text shown for it. FormatMfxValue looks
 * up a format keyword in a constant table and calls the function found there; the dry/wet and
 * control-source functions can also be called directly. Choices go through Pick, and fractional
 * scales are computed as whole thousandths and written by Fixed or Shortest, so no floating-point
 * rounding enters. Piecewise scales change step size at fixed values. Some functions return an
 * empty text outside their range, while others simply continue their last formula, so callers
 * should pass values within the descriptor's range.
 */
#include "effects/effect_formatters.h"

#include <array>
#include <initializer_list>

#include "app/formatters.h"

namespace pel {
namespace {

// Held as a string because a text literal plus a single character would move the pointer instead
// of appending.
const std::string kDegree(1, kDegreeSign);

std::string Num(long long v) { return std::to_string(v); }

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Text number `v` of the list, or the empty text.
std::string Pick(int v, std::initializer_list<const char*> texts) {
  // The position in the list is the stored value, so reordering or inserting a text changes the
  // meaning of existing data.
  if (v < 0 || static_cast<std::size_t>(v) >= texts.size()) return {};
  return texts.begin()[v];
}

// A number given in thousandths, written with a fixed number of decimals
// (0 to 3) and a leading zero; rounds half away from zero.
std::string Fixed(long long milli, int decimals) {
  // Both tables are indexed by the number of decimals, which must be 0 to 3. The first holds the
  // thousandths in one last digit, the second the last digits in one whole.
  static constexpr long long kUnit[4] = {1000, 100, 10, 1};
  static constexpr long long kScale[4] = {1, 10, 100, 1000};
  const bool negative = milli < 0;
  const long long magnitude = negative ? -milli : milli;
  const long long unit = kUnit[decimals];
  // Adding half a unit to the magnitude does the rounding: 1250 with one decimal gives (1250 + 50)
  // / 100 = 13, written "1.3", and -1250 gives "-1.3".
  const long long q = (magnitude + unit / 2) / unit;
  std::string text = Num(q / kScale[decimals]);
  if (decimals > 0) {
    std::string fraction = Num(q % kScale[decimals]);
    // The fraction needs its leading zeros back: 1050 with two decimals gives 105, whose remainder
    // 5 must read "05" for "1.05".
    text += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  // The sign depends on the rounded number, so -4 thousandths with two decimals reads "0.00" and
  // not "-0.00".
  return (negative && q != 0) ? "-" + text : text;
}

// A number given in thousandths, written with as few decimals as it needs.
std::string Shortest(long long milli) {
  // Three decimals guarantee a point in the text, which stops the loop before it reaches zeros of
  // the whole part: 10000 goes from "10.000" to "10." and then "10".
  std::string text = Fixed(milli, 3);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Ratio(long long a, long long b) { return Num(a) + ":" + Num(b); }

std::string Hz(long long v) { return Num(v) + " Hz"; }

// The rules of the plain keywords, formatted without a formatter of their own.
std::string OwnPlain(int v) { return Num(v); }
std::string OwnTimes2(int v) { return Num(2LL * v); }
std::string OwnTimes4(int v) { return Num(4LL * v); }
// For values that count from 0 but are shown from 1.
std::string OwnPlusOne(int v) { return Num(v + 1LL); }
std::string OwnDecibel(int v) { return Num(v) + " dB"; }
std::string OwnMillis(int v) { return Num(v) + " mS"; }
std::string OwnPercent(int v) { return Num(v) + " %"; }
std::string OwnCent(int v) { return Num(v) + " cent"; }
// Each step is half a decibel: -3 becomes -1500 thousandths and reads "-1.5 dB".
std::string OwnHalfDecibel(int v) { return Fixed(500LL * v, 1) + " dB"; }

struct KeywordEntry {
  std::string_view keyword;
  MfxFormatter format;
};

// The size must match the included data. Too many entries do not compile, but too few leave
// entries with an empty keyword and a null function at the end.
constexpr std::array<KeywordEntry, 140> kKeywordTable = {{
#include "effects/data/mfx_keyword_table.inc"
}};

// Copies the keywords into an array of their own, in table order, so that MfxFormatKeywords can
// return a plain span over static storage.
constexpr std::array<std::string_view, kKeywordTable.size()> KeywordNames() {
  std::array<std::string_view, kKeywordTable.size()> names{};
  for (std::size_t i = 0; i < kKeywordTable.size(); ++i) names[i] = kKeywordTable[i].keyword;
  return names;
}
constexpr auto kKeywordNames = KeywordNames();

}  // namespace

// --- Dispatcher --------------------------------------------------------------

MfxFormatter FindMfxFormatter(std::string_view keyword) {
  // A linear search with an exact, case-sensitive match; if a keyword stood twice, the first entry
  // would win.
  for (const KeywordEntry& entry : kKeywordTable)
    if (entry.keyword == keyword) return entry.format;
  return nullptr;
}

std::string FormatMfxValue(std::string_view keyword, int value) {
  const MfxFormatter format = FindMfxFormatter(keyword);
  // The question mark marks an unknown keyword, which keeps it apart from the empty text that a
  // known formatter may give for a value outside its range.
  return format ? format(value) : " ?";
}

std::span<const std::string_view> MfxFormatKeywords() { return kKeywordNames; }

// --- Ratios and levels -------------------------------------------------------

std::string FormatMfxDryWet(int v) {
  if (v == 0) return "DRY";
  if (v == 100) return "WET";
  // The wet share comes first: 30 reads "30:70". Values outside 0 to 100 are not caught here.
  return Ratio(v, 100LL - v);
}

std::string FormatMfxDryWetSigned(int v) {
  if (v == 0) return "DRY";
  if (v == 100) return "WET";
  if (v == -100) return "-WET";
  if (In(v, 1, 99)) return Ratio(v, 100LL - v);
  // The minus stays on the first number and the second is what remains to 100: -30 reads "-30:70".
  if (In(v, -99, -1)) return Ratio(v, 100LL + v);
  return {};
}

std::string FormatMfxDryWet32(int v) {
  if (v == 0) return "DRY";
  if (v == 50) return "WET";
  // One step is two percent, and here the dry share comes first, the reverse of FormatMfxDryWet:
  // 10 reads "80:20".
  return Ratio(100LL - 2LL * v, 2LL * v);
}

std::string FormatMfxWtoW(int v) {
  if (v == 50) return "WET";
  if (v == -50) return "-WET";
  if (In(v, 1, 49)) return Ratio(2LL * v, 100LL - 2LL * v);
  // Takes 0 as well as the negative values, so the middle reads "0:100" and has no word of its
  // own; -10 reads "-20:80".
  return Ratio(2LL * v, 100LL + 2LL * v);
}

std::string FormatMfxPANH(int v) {
  if (v == 0) return "LEFT";
  if (v == 100) return "RIGHT";
  return Ratio(v, 100LL - v);
}

std::string FormatMfxPAN6(int v) {
  if (In(v, -6, -1)) return "L" + Num(-v);
  if (v == 0) return "CNT";
  // Meant for 1 and up, since the left side ends at -6; 3 reads "3R" and -3 reads "L3".
  return Num(v) + "R";
}

std::string FormatMfxRATIO(int v) {
  // Steps of a tenth up to 9.9, then whole numbers: 5 gives "1.5:1", 89 gives "9.9:1", 90 gives
  // "10:1" and 130 gives "50:1".
  if (In(v, 0, 89)) return Shortest(1000 + 100LL * v) + ":1";
  if (In(v, 90, 130)) return Num(v - 80) + ":1";
  if (v == 131) return "INF:1";
  return {};
}

// --- End texts around a number -----------------------------------------------

namespace {
// Names the two ends of a 0 to 100 scale and leaves the numbers between without a unit.
std::string EndTexts(int v, const char* at0, const char* at100) {
  if (v == 0) return at0;
  if (v == 100) return at100;
  return Num(v);
}
}  // namespace

std::string FormatMfxBottom_Top(int v) { return EndTexts(v, "BOTTOM", "TOP"); }
std::string FormatMfxCARVOC(int v) { return EndTexts(v, "CARRIER", "VOCODER"); }
std::string FormatMfxHRBAL(int v) { return EndTexts(v, "HORN", "ROTOR"); }

// --- Two choices ---------------------------------------------------------------

std::string FormatMfxCMPAMP(int v) { return Pick(v, {"CMP->AMP", "AMP->CMP"}); }
std::string FormatMfxCMPDLY(int v) { return Pick(v, {"CMP->DLY", "DLY->CMP"}); }
std::string FormatMfxCMPF_C(int v) { return Pick(v, {"CMP->FL/CH", "FL/CH->CMP"}); }
std::string FormatMfxCMPOD(int v) { return Pick(v, {"CMP->OD", "OD->CMP"}); }
std::string FormatMfxCMPPEQ(int v) { return Pick(v, {"CMP->PEQ", "PEQ->CMP"}); }
std::string FormatMfxCMPPHS(int v) { return Pick(v, {"CMP->PHS", "PHS->CMP"}); }
std::string FormatMfxDECIAMP(int v) { return Pick(v, {"DECI->AMP", "AMP->DECI"}); }
std::string FormatMfxDECICMP(int v) { return Pick(v, {"DECI->CMP", "CMP->DECI"}); }
// Written out because Pick takes only literals and the degree sign is appended at run time.
std::string FormatMfxDEG180(int v) {
  if (v == 0) return "0" + kDegree;
  if (v == 1) return "180" + kDegree;
  return {};
}
std::string FormatMfxDmod_LFO(int v) { return Pick(v, {"DMOD", "LFO"}); }
std::string FormatMfxDmodAUTO(int v) { return Pick(v, {"DMOD", "AUTOFADE"}); }
std::string FormatMfxDmodInput(int v) { return Pick(v, {"DMOD", "INPUT"}); }
std::string FormatMfxEGDmod(int v) { return Pick(v, {"EG", "DMOD"}); }
std::string FormatMfxFNote(int v) { return Pick(v, {"FIXED", "NOTE"}); }
// The order is the reverse of FormatMfxDmod_LFO: 0 is "LFO" here and "DMOD" there, so the two
// cannot stand in for each other.
std::string FormatMfxLFODmod(int v) { return Pick(v, {"LFO", "DMOD"}); }
std::string FormatMfxLMTDLYLMT(int v) { return Pick(v, {"LMT->DLY", "DLY->LMT"}); }
std::string FormatMfxLMTFLNG(int v) { return Pick(v, {"LMT->FL/CH", "FL/CH->LMT"}); }
std::string FormatMfxLMTLMT(int v) { return Pick(v, {"LMT->PEQ", "PEQ->LMT"}); }
std::string FormatMfxLMTPHSLMT(int v) { return Pick(v, {"LMT->PSH", "PSH->LMT"}); }
std::string FormatMfxLoopShot(int v) { return Pick(v, {"LOOP", "1-SHOT"}); }
std::string FormatMfxLRLR(int v) { return Pick(v, {"+/+", "+/-"}); }
std::string FormatMfxNormalWI(int v) { return Pick(v, {"NORMAL", "WET INV"}); }
std::string FormatMfxNUD(int v) { return Pick(v, {"NORMAL", "UP/DOWN"}); }
std::string FormatMfxODAMP(int v) { return Pick(v, {"OD->AMP", "AMP->OD"}); }
std::string FormatMfxODFLNGOD(int v) { return Pick(v, {"OD->FL/CH", "FL/CH->OD"}); }
std::string FormatMfxODPHSOD(int v) { return Pick(v, {"OD->PSH", "PSH->OD"}); }
std::string FormatMfxOffRESET(int v) { return Pick(v, {"OFF", "RESET"}); }
std::string FormatMfxOverdriveHy(int v) { return Pick(v, {"OVERDRIVE", "HYPER-GAIN"}); }
std::string FormatMfxPEQWAH(int v) { return Pick(v, {"PEQ->WAH", "WAH->PEQ"}); }
std::string FormatMfxPOLAR(int v) { return Pick(v, {"+", "-"}); }
std::string FormatMfxPrePost(int v) { return Pick(v, {"PRE", "POST"}); }
std::string FormatMfxPSH(int v) { return Pick(v, {"PEAKING", "SHELVING-LOW"}); }
std::string FormatMfxPSL(int v) { return Pick(v, {"PEAKING", "SHELVING-HI"}); }
std::string FormatMfxRECOffRECOn(int v) { return Pick(v, {"REC OFF", "REC ON"}); }
std::string FormatMfxRotStop(int v) { return Pick(v, {"ROTATE", "STOP"}); }
std::string FormatMfxSingleMul(int v) { return Pick(v, {"SINGLE", "MULTI"}); }
std::string FormatMfxSlowFast(int v) { return Pick(v, {"SLOW", "FAST"}); }
std::string FormatMfxStereoCr(int v) { return Pick(v, {"STEREO", "CROSS"}); }
std::string FormatMfxStTriRan(int v) { return Pick(v, {"STEP-TRI", "RANDOM"}); }
std::string FormatMfxStTriSin(int v) { return Pick(v, {"STEP-TRI", "SINE"}); }
std::string FormatMfxTO(int v) { return Pick(v, {"-----", "OVER"}); }
std::string FormatMfxTogglMom(int v) { return Pick(v, {"TOGGLE", "MOMENT"}); }
std::string FormatMfxTrianSq(int v) { return Pick(v, {"TRIANGLE", "SQUARE"}); }
std::string FormatMfxTriSin(int v) { return Pick(v, {"TRIANGLE", "SINE"}); }
std::string FormatMfxWAHAMPWAH(int v) { return Pick(v, {"WAH->AMP", "AMP->WAH"}); }
std::string FormatMfxXCTCMP(int v) { return Pick(v, {"XCT->CMP", "CMP->XCT"}); }
std::string FormatMfxXCTLMT(int v) { return Pick(v, {"XCT->LMT", "LMT->XCT"}); }

// Zero or not.
std::string FormatMfxOVERHIGAIN(int v) { return v == 0 ? "OVERDRIVE" : "HI GAIN"; }
// Here 0 is "NOTE", whereas in FormatMfxFNote 0 is "FIXED". Any value other than 0 counts as the
// second choice, so this never returns an empty text.
std::string FormatMfxNOTEFIX(int v) { return v == 0 ? "NOTE" : "FIXED"; }

// --- Short lists -------------------------------------------------------------

std::string FormatMfxAMPSYM(int v) { return Pick(v, {"SS", "EL84", "6L6"}); }
std::string FormatMfxAutoLFO(int v) { return Pick(v, {"AUTO", "DMOD", "LFO"}); }
std::string FormatMfxAlwaysFade(int v) { return Pick(v, {"ALWAYS ON", "ALWAYS OFF", "CROSS FADE"}); }
// The order differs from FormatMfxAutoLFO: 1 is "LFO" here and "DMOD" there.
std::string FormatMfxManDmod(int v) { return Pick(v, {"MANUAL", "LFO", "DMOD"}); }
std::string FormatMfxNoneFB(int v) { return Pick(v, {"NONE", "OUT", "FB"}); }
std::string FormatMfxSlow_Fast(int v) { return Pick(v, {"SLOW", "MEDIUM", "FAST"}); }
std::string FormatMfxSPRPM(int v) { return Pick(v, {"33 1/3 RPM", "45 RPM", "78 RPM"}); }
std::string FormatMfxStepTri_Ran(int v) { return Pick(v, {"STEP-TRI", "STEP-SINE", "RANDOM"}); }
std::string FormatMfxChainOutput(int v) { return Pick(v, {"L/R MIX", "L ONLY", "R ONLY"}); }
std::string FormatMfxAlwaysOnOff(int v) {
  return Pick(v, {"ALWAYS ON", "ALWAYS OFF", "ON->OFF", "OFF->ON"});
}
// The same choices as FormatMfxLMIXR begin one place later here, after "DMOD", so "L Only" is 2
// here and 1 there.
std::string FormatMfxDMODLR(int v) { return Pick(v, {"DMOD", "L/R MIX", "L Only", "R Only"}); }
std::string FormatMfxLMIXR(int v) { return Pick(v, {"L/R Mix", "L Only", "R Only", "L/R Ind"}); }
std::string FormatMfxNCP(int v) {
  return Pick(v, {"NORMAL", "CROSS FEEDBACK", "CROSS PAN1", "CROSS PAN2"});
}
std::string FormatMfxSharpRev(int v) { return Pick(v, {"SHARP", "LOOSE", "MODULATED", "REVERSE"}); }
std::string FormatMfxAtoO(int v) { return Pick(v, {"A", "I", "U", "E", "O"}); }
std::string FormatMfxOffGate2(int v) {
  return Pick(v, {"OFF", "GATE 1", "GATE1+DAMP", "GATE 2", "GATE2+DAMP"});
}
std::string FormatMfxTrianDn(int v) { return Pick(v, {"TRIANGLE", "SINE", "VINTAGE", "UP", "DOWN"}); }
std::string FormatMfxPTPT(int v) {
  return Pick(v, {"PHS-TRML", "PHS-TRML SPIN", "PHS-TRML LR", "PHS LR-TRML", "PHS LR-TRML SPIN",
                  "PHS LR-TRML LR"});
}

// Holds 32 names for values 0 to 31. The number after "#" is part of the name and not the stored
// value: 10 reads "JS-Y :#02". The wet/dry control source gets its caption here too, through
// EffectValueFormatters.
std::string FormatMfxModSource(int v) {
  return Pick(v, {"Off",           "Gate1",          "Gate1+Dmpr",      "Gate2",
                  "Gate2+Dmpr",    "Note Number",    "Velocity",        "AfterTouch",
                  "JoyStick X",    "JS+Y :#01",      "JS-Y :#02",       "Pedal :#04",
                  "FX Ctrl1 :#12", "FX Ctrl2 :#13",  "Ribbon :#16",     "Slider :#18",
                  "Knob M1 :#17",  "Knob M2 :#19",   "Knob M3 :#20",    "Knob M4 :#21",
                  "Knob M1[+] :#17", "Knob M2[+] :#19", "Knob M3[+] :#20", "Knob M4[+] :#21",
                  "Damper :#64",   "Portam. SW #65", "Sostenuto :#66",  "SW1 Mod. :#80",
                  "SW2 Mod. :#81", "FootSwitch :#82", "MIDI :#83",      "Tempo"});
}

// Holds 21 patterns for values 0 to 20. Some texts occur more than once, such as those of 7 and 9,
// so a text cannot be turned back into its value.
std::string FormatMfxRHMP(int v) {
  return Pick(v, {"* - - -", "* - - -", "- * - -", "- - * -", "- - - *", "* * - -", "* - * -",
                  "* - - *", "- * * -", "* - - *", "* - * *", "* * * -", "* * - *", "* - * *",
                  "- * * *", "* * * *", "- . - 3", "- - . 3", ". . - 3", ". - . 3", ". . . 3"});
}

std::string FormatMfxSyncBaseNote(int v) {
  return Pick(v, {"16", "8T", "8", "4T", "4", "2T", "2", "1"});
}
// The list of FormatMfxSyncBaseNote with two shorter notes in front, so the same note lies two
// higher: "16" is 2 here and 0 there.
std::string FormatMfxStepBaseNote(int v) {
  return Pick(v, {"32", "16T", "16", "8T", "8", "4T", "4", "2T", "2", "1"});
}

std::string FormatMfxWIDEHIGH(int v) {
  if (In(v, 0, 2)) return "WIDE " + Num(v + 1);
  if (In(v, 3, 5)) return "HALF WIDE " + Num(v - 2);
  // The first six values are numbered names, 0 giving "WIDE 1" and 3 giving "HALF WIDE 1"; the
  // list then starts at 6, and Pick returns the empty text for negative values and for 12 and up.
  return Pick(v - 6, {"LOW", "WIDE LOW", "MID", "WIDE Mid", "HIGH", "WIDE HIGH"});
}

namespace {
std::string Bit(int v) { return (v == 0 || v == 1) ? Num(v) : std::string(); }
}  // namespace
std::string FormatMfxRES3(int v) { return Bit(v); }
std::string FormatMfxRES4(int v) { return Bit(v); }
std::string FormatMfxRES5(int v) { return Bit(v); }
std::string FormatMfxRES6(int v) { return Bit(v); }

std::string FormatMfxVPKEY(int v) { return FormatNoteName(v); }

// --- Single scales -----------------------------------------------------------

std::string FormatMfxTIMES10(int v) { return Num(10LL * v) + " c"; }
std::string FormatMfxLFOP(int v) { return Num(20LL * v) + kDegree; }
std::string FormatMfxMS2000(int v) { return Num(10LL * v) + " mS"; }
// Starts at a half and rises by tenths without trailing zeros: 0 reads "0.5" and 5 reads "1".
std::string FormatMfxQQQQQ(int v) { return Shortest(500 + 100LL * v); }
// Only positive values need a plus sign added; negative ones bring their minus and 0 has no sign.
// 3 reads "+30" and the degree sign.
std::string FormatMfxLFOPhase(int v) { return (v > 0 ? "+" : "") + Num(10LL * v) + kDegree; }
std::string FormatMfxLFOPh4(int v) { return (v > 0 ? "+" : "") + Num(45LL * v) + kDegree; }
std::string FormatMfxLFOPh2(int v) { return (v > 0 ? "+" : "") + Num(90LL * v) + kDegree; }
// The value 39 is a marker for the MIDI clock and not a tempo, so it must be tested before the
// number is written.
std::string FormatMfxMIDI_240(int v) { return v == 39 ? "MIDI" : Num(v) + " bpm"; }
std::string FormatMfxAuto2700ms(int v) { return v == 0 ? "AUTO" : Num(v) + "mS"; }
std::string FormatMfxGAINADJ(int v) { return v == -39 ? "INF" : Num(v) + " dB"; }
// Shown seven below the stored value: 7 reads "0 dB" and -31 reads "-38 dB". The marker -32 is
// compared before the shift.
std::string FormatMfxGAINADJa(int v) { return v == -32 ? "INF" : Num(v - 7LL) + " dB"; }
// The formula reaches 1000 Hz at 49, and that one value is written in kilohertz instead.
std::string FormatMfxKHZ20_1(int v) { return v == 49 ? "1.00 kHz" : Hz(20LL * v + 20); }
std::string FormatMfxHZ8080(int v) { return Fixed(1000LL * v, 1) + " Hz"; }
std::string FormatMfxHZ1080(int v) { return Fixed(500LL * v, 1) + " Hz"; }
std::string FormatMfxsec010(int v) { return Fixed(100LL * v, 1) + " Sec"; }
// One step is a hundredth of a percent, so 50 reads "0.50 %".
std::string FormatMfxPerCent05(int v) { return Fixed(10LL * v, 2) + " %"; }
std::string FormatMfxKHZ1_48(int v) { return Fixed(100LL * v, 1) + " KHz"; }
// Steps of 0.2 kHz, so 5 reads "1.0 KHz"; 0 is written without decimals or unit.
std::string FormatMfxKHZ_4848(int v) { return v == 0 ? "0" : Fixed(200LL * v, 1) + " KHz"; }
std::string FormatMfx500msec(int v) { return Fixed(100LL * v, 1) + " mS"; }
std::string FormatMfxmsec680(int v) { return Fixed(100LL * v, 1) + " mS"; }
std::string FormatMfxStop200(int v) { return v == 49 ? "ST0P" : Fixed(10LL * v, 2); }

// --- Piecewise scales --------------------------------------------------------

std::string FormatMfx1000_mS(int v) { return Num(In(v, 0, 99) ? v : 10LL * v - 900) + " mS"; }

std::string FormatMfxmsec0680(int v) {
  if (In(v, 0, 49)) return Num(v) + " mS";
  // The offsets make the pieces meet: 50 gives 50 mS, 69 gives 145 and 70 gives 150. Changing a
  // step size means changing the offset and the later pieces too.
  if (In(v, 50, 69)) return Num(5LL * v - 200) + " mS";
  if (In(v, 70, 200)) return Num(10LL * v - 550) + " mS";
  return {};
}

std::string FormatMfxmsec__680(int v) {
  if (In(v, 0, 49)) return Num(v) + " mS";
  if (In(v, 50, 99)) return Num(5LL * v - 200) + " mS";
  // The 5 mS steps last until 99 here, which gives 295; 100 then gives 300 and 200 gives 1300.
  if (In(v, 100, 200)) return Num(10LL * v - 700) + " mS";
  return {};
}

std::string FormatMfx0570_mS(int v) {
  if (In(v, 0, 49)) return Num(v) + " mS";
  if (In(v, 50, 99)) return Num(5LL * v - 200) + " mS";
  // The same scale as FormatMfxmsec__680, but it ends at 130, which gives 600 mS.
  if (In(v, 100, 130)) return Num(10LL * v - 700) + " mS";
  return {};
}

std::string FormatMfxMS050(int v) {
  if (In(v, 0, 99)) return Fixed(100LL * v, 1) + " mS";
  // The number of decimals changes with the step: 99 reads "9.9 mS" and 100 reads "10.00 mS".
  return Fixed(1000LL * (v - 90LL), 2) + " mS";
}

std::string FormatMfxmsec0050(int v) {
  long long milli;
  // Steps of 0.1, then 0.2, then 1 mS: 49 gives 4.9, 50 gives 5.0, 74 gives 9.8 and 75 gives 10.0.
  // The last piece has no upper limit and would also take negative values.
  if (In(v, 0, 49)) milli = 100LL * v;
  else if (In(v, 50, 74)) milli = 5000 + 200LL * (v - 50);
  else milli = 1000LL * (v - 65);
  return Fixed(milli, 1) + " mS";
}

std::string FormatMfxKHZ50020(int v) {
  if (In(v, 0, 4)) return Hz(100LL * v + 500);
  // The unit changes where the value reaches 1000 Hz: 4 reads "900 Hz" and 5 reads "1.0 kHz".
  return Fixed(1000 + 100LL * (v - 5), 1) + " kHz";
}

std::string FormatMfxKHZ30010(int v) {
  if (In(v, 0, 6)) return Hz(100LL * v + 300);
  // Starts at 300 Hz, so the change of unit comes at 7.
  return Fixed(1000 + 100LL * (v - 7), 1) + " kHz";
}

std::string FormatMfxKHZ500_20(int v) {
  if (In(v, 0, 4)) return Hz(100LL * v + 500);
  // Steps of 0.2 kHz up to 4.8 at 24, then of 0.5 kHz from 5.0 at 25.
  if (In(v, 5, 24)) return Fixed(1000 + 200LL * (v - 5), 1) + " kHz";
  return Fixed(5000 + 500LL * (v - 25), 1) + " kHz";
}

std::string FormatMfxkHz50500(int v) {
  if (In(v, 0, 18)) return Hz(50LL * v + 50);
  // 18 reads "950 Hz", 19 reads "1.00 kHz" and the top value 100 reads "9.10 kHz".
  if (In(v, 19, 100)) return Fixed(1000 + 100LL * (v - 19), 2) + " kHz";
  return {};
}

std::string FormatMfxKZH50_10(int v) {
  if (In(v, 0, 18)) return Hz(50LL * v + 50);
  // The formula below also gives 10 kHz for 199; this line only shortens the text to one decimal.
  if (v == 199) return "10.0 kHz";
  return Fixed(1000 + 50LL * (v - 19), 2) + " kHz";
}

std::string FormatMfxSidePEQCut(int v) {
  if (In(v, 0, 49)) return Hz(20LL * v);
  // Shortest drops needless zeros: 50 reads "1 kHz", 129 reads "4.95 kHz" and 130 reads "5 kHz".
  if (In(v, 50, 129)) return Shortest(1000 + 50LL * (v - 50)) + " kHz";
  if (In(v, 130, 200)) return Shortest(5000 + 100LL * (v - 130)) + " kHz";
  return {};
}

std::string FormatMfxKHZ012(int v) {
  if (In(v, 0, 19)) return Hz(v);
  // Single hertz up to 19, then tens: 20 gives 20 Hz and 117 gives 990 Hz, just below the 1.00 kHz
  // of 118.
  if (In(v, 20, 117)) return Hz(10LL * v - 180);
  if (In(v, 118, 250)) return Fixed(1000 + 100LL * (v - 118), 2) + " kHz";
  return {};
}

std::string FormatMfxKHZ3001000(int v) {
  if (In(v, 0, 7)) return Hz(100LL * v + 200);
  // Steps of 0.1 kHz from 1.00 at 8 to 2.90 at 27; from 28, which gives 3.00, they double.
  if (In(v, 8, 27)) return Fixed(1000 + 100LL * (v - 8), 2) + " kHz";
  if (In(v, 28, 100)) return Fixed(3000 + 200LL * (v - 28), 2) + " kHz";
  return {};
}

std::string FormatMfxKHZ300_10(int v) {
  if (In(v, 0, 7)) return Hz(100LL * v + 200);
  if (In(v, 8, 27)) return Fixed(1000 + 100LL * (v - 8), 1) + " kHz";
  if (In(v, 28, 63)) return Fixed(3000 + 200LL * (v - 28), 1) + " kHz";
  // Past 63, which reads "10.0 kHz", the bare stored number is returned, and so it is for negative
  // values.
  return Num(v);
}

std::string FormatMfxHZ0213(int v) {
  long long milli;
  // 39 gives 0.78 Hz, 40 gives 0.80, 51 gives 1.90 and 52 gives 2.00; from there each step is a
  // whole hertz.
  if (In(v, 0, 39)) milli = 20LL * v;
  else if (In(v, 40, 51)) milli = 800 + 100LL * (v - 40);
  else milli = 1000LL * (v - 50);
  return Fixed(milli, 2) + " Hz";
}

std::string FormatMfxdec0510(int v) {
  long long milli;
  // The step grows along the scale: values 0 to 4 read 0.5, 0.6, 0.8, 1.0 and 1.5, 8 reads 3.5,
  // and from 9, which reads 4.0, it is 1.
  if (In(v, 0, 1)) milli = 500 + 100LL * v;
  else if (In(v, 2, 3)) milli = 800 + 200LL * (v - 2);
  else if (In(v, 4, 8)) milli = 1500 + 500LL * (v - 4);
  else milli = 1000LL * (v - 5);
  return Fixed(milli, 1);
}

std::string FormatMfxHZ0550(int v) {
  long long milli;
  // The pieces join at 5.00 Hz for 100, 10.00 for 150 and 20.00 for 170. The last one accepts
  // values up to 1000, far beyond the range of one byte.
  if (In(v, 0, 99)) milli = 50LL * v;
  else if (In(v, 100, 149)) milli = 5000 + 100LL * (v - 100);
  else if (In(v, 150, 169)) milli = 10000 + 500LL * (v - 150);
  else if (In(v, 170, 1000)) milli = 1000LL * (v - 150);
  else return {};
  return Fixed(milli, 2) + " Hz";
}

std::string FormatMfxHz_0220(int v) {
  long long milli;
  // The joins lie at 2.00 Hz for 100, 5.00 for 160 and 10.00 for 210; the top value 300 gives
  // 55.00 Hz.
  if (In(v, 0, 99)) milli = 20LL * v;
  else if (In(v, 100, 159)) milli = 2000 + 50LL * (v - 100);
  else if (In(v, 160, 209)) milli = 5000 + 100LL * (v - 160);
  else if (In(v, 210, 300)) milli = 10000 + 500LL * (v - 210);
  else return {};
  return Fixed(milli, 2) + " Hz";
}

// No effect parameter uses this scale; below 100 it keeps the original
// editor's rule.
std::string FormatMfxHZ_20__20(int v) {
  long long milli;
  if (In(v, -115, 99)) milli = 1000LL * (v - 135);
  else if (In(v, 100, 159)) milli = 2000 + 50LL * (v - 100);
  else milli = 5000 + 100LL * (v - 160);
  return Fixed(milli, 2) + " Hz";
}

// --- Modulation amounts ------------------------------------------------------

std::string FormatMfxAMT_12_12Hz(int v) {
  // Mirrors the positive side: -114 gives -12.00 kHz, -59 gives -1.00 kHz and -58 gives -980 Hz.
  // Nothing below -114 may come in, because it would fall through to the formula for the positive
  // end.
  if (In(v, -114, -59)) return Fixed(200LL * (v + 114) - 12000, 2) + " kHz";
  if (In(v, -58, -11)) return Hz(20LL * v + 180);
  if (In(v, -10, 9)) return Hz(2LL * v);
  if (In(v, 10, 58)) return Hz(20LL * v - 180);
  // Joins the hertz piece at 59 with 1.00 kHz, after 980 Hz at 58, and reaches 12.00 kHz at 114.
  return Fixed(1000 + 200LL * (v - 59), 2) + " kHz";
}

namespace {
// The symmetric scales of +-20 Hz and +-30 Hz; `outer` is the end of the
// outer pieces (115 or 125).
std::string AmountHz(int v, int outer) {
  long long milli;
  // The negative pieces count up from their lower ends but mirror the positive ones: -80 and 80
  // give -5.00 and 5.00, -105 and 105 give -10.00 and 10.00. Only the outermost pieces use the
  // limit, so 115 gives 20.00 Hz and 125 gives 30.00 Hz. A change to one side must be made on the
  // other as well.
  if (In(v, -outer, -106)) milli = 1000LL * (v + 95);
  else if (In(v, -105, -81)) milli = 200LL * (v + 105) - 10000;
  else if (In(v, -80, -51)) milli = 100LL * (v + 80) - 5000;
  else if (In(v, -50, 0)) milli = 40LL * (v + 50) - 2000;
  else if (In(v, 1, 49)) milli = 40LL * v;
  else if (In(v, 50, 79)) milli = 2000 + 100LL * (v - 50);
  else if (In(v, 80, 104)) milli = 5000 + 200LL * (v - 80);
  else if (In(v, 105, outer)) milli = 1000LL * (v - 95);
  else return {};
  return Fixed(milli, 2) + " Hz";
}
}  // namespace

std::string FormatMfxAMT_20_20Hz(int v) { return AmountHz(v, 115); }
std::string FormatMfxAMT_30_30Hz(int v) { return AmountHz(v, 125); }

std::string FormatMfxAMT_50_50Hz(int v) {
  long long milli;
  // Steps of 2 Hz at both ends: -100 gives 2 * -100 + 150 = -50 Hz and -86 gives -22, next to the
  // -20 of -85. The positive side is the mirror image, with joins at 5.00 Hz for 50, 10.00 for 75
  // and 20.00 for 85.
  if (In(v, -100, -86)) milli = 1000LL * (2LL * v + 150);
  else if (In(v, -85, -76)) milli = 1000LL * (v + 65);
  else if (In(v, -75, -51)) milli = 200LL * (v + 75) - 10000;
  else if (In(v, -50, 0)) milli = 100LL * (v + 50) - 5000;
  else if (In(v, 1, 49)) milli = 100LL * v;
  else if (In(v, 50, 74)) milli = 5000 + 200LL * (v - 50);
  else if (In(v, 75, 84)) milli = 1000LL * (v - 65);
  else if (In(v, 85, 100)) milli = 1000LL * (2LL * v - 150);
  else return {};
  return Fixed(milli, 2) + " Hz";
}

}  // namespace pel
