/*
 * Checks the display text that the effect value formatters return for a format keyword and a raw
 * integer. A constant table of keyword, value and expected text drives the main test row by row,
 * and a second test holds the table's keywords and the list from MfxFormatKeywords() to the same
 * set, so the two must be edited together. The remaining tests cover keywords that have no
 * formatter, the helpers called without a keyword, and the number of decimals over a wide sweep of
 * values. The tests share nothing but the constant table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "effects/effect_formatters.h"

namespace pel {
namespace {

// One expected formatting. The table fills rows by position, so the order of the fields matters. A
// row with the degree sign must keep "\xBA" at the end of its literal, since a hex escape takes in
// every hex digit that follows it. The sign is a single byte, so a formatter that wrote it as two
// UTF-8 bytes would fail these rows.
struct Case {
  // Matched exactly, with case and spaces: " %" and " c" start with a space, and "DRYWET" and
  // "DryWet32" are separate scales, 30 giving "30:70" in the first and 15 giving "70:30" in the
  // second. A keyword may appear in many rows.
  const char* keyword;
  // The raw number before scaling, which may be negative or lie outside the keyword's usual range.
  // For "RATIO" the steps change on the way: 0 to 89 count tenths from 1:1, so 89 is "9.9:1", then
  // 90 to 130 count whole units from 10, so 130 is "50:1", and 131 is "INF:1".
  int value;
  // The exact text, including unit, sign, spacing and trailing zeros: "KHZ20_1" at 49 is "1.00
  // kHz", while "SidePEQCut" at 50 is "1 kHz". No row expects " ?", which is the answer for an
  // unknown keyword.
  const char* text;
};

// "\xBA" is the degree sign.
const std::vector<Case> kCases = {
    // Plain keywords.
    {"N", -100, "-100"}, {"N", 0, "0"}, {"N", 255, "255"},
    {"*2", 50, "100"}, {"*2", -3, "-6"},
    {"*4", 25, "100"}, {"*4", -1, "-4"},
    {"+1", 0, "1"}, {"+1", -1, "0"},
    {"dB", -18, "-18 dB"}, {"dB", 0, "0 dB"},
    {"mS", 30, "30 mS"},
    {" %", 0, "0 %"}, {" %", -5, "-5 %"},
    {" c", 7, "7 cent"},
    {"1/2dB", 7, "3.5 dB"}, {"1/2dB", -3, "-1.5 dB"}, {"1/2dB", 0, "0.0 dB"}, {"1/2dB", -1, "-0.5 dB"},
    {"OFFON", 0, "OFF"}, {"OFFON", 1, "ON"}, {"OFFON", 2, ""},
    {"VPKEY", 60, "C4"}, {"VPKEY", 0, "C-1"}, {"VPKEY", -1, ""},
    // Two choices.
    {"CMPAMP", 0, "CMP->AMP"}, {"CMPAMP", 1, "AMP->CMP"}, {"CMPAMP", 2, ""}, {"CMPAMP", -1, ""},
    {"CMPDLY", 1, "DLY->CMP"}, {"CMPF_C", 0, "CMP->FL/CH"}, {"CMPF_C", 1, "FL/CH->CMP"},
    {"CMPOD", 1, "OD->CMP"}, {"CMPPEQ", 0, "CMP->PEQ"}, {"CMPPHS", 1, "PHS->CMP"},
    {"DECIAMP", 1, "AMP->DECI"}, {"DECICMP", 0, "DECI->CMP"},
    {"DEG180", 0, "0\xBA"}, {"DEG180", 1, "180\xBA"}, {"DEG180", 2, ""},
    {"Dmod_LFO", 1, "LFO"}, {"DmodAUTO", 1, "AUTOFADE"}, {"DmodInput", 1, "INPUT"},
    {"EGDmod", 0, "EG"}, {"FNote", 0, "FIXED"}, {"FNote", 1, "NOTE"}, {"LFODmod", 1, "DMOD"},
    {"LMTDLYLMT", 1, "DLY->LMT"}, {"LMTFLNG", 0, "LMT->FL/CH"}, {"LMTLMT", 1, "PEQ->LMT"},
    {"LMTPHSLMT", 0, "LMT->PSH"}, {"LoopShot", 1, "1-SHOT"}, {"LRLR", 0, "+/+"}, {"LRLR", 1, "+/-"},
    {"NormalWI", 1, "WET INV"}, {"NUD", 1, "UP/DOWN"}, {"ODAMP", 0, "OD->AMP"},
    {"ODFLNGOD", 1, "FL/CH->OD"}, {"ODPHSOD", 1, "PSH->OD"}, {"OffRESET", 1, "RESET"},
    {"OverdriveHy", 1, "HYPER-GAIN"}, {"OverdriveHy", 2, ""}, {"PEQWAH", 1, "WAH->PEQ"},
    {"POLAR", 0, "+"}, {"POLAR", 1, "-"}, {"PrePost", 1, "POST"}, {"PSH", 1, "SHELVING-LOW"},
    {"PSL", 1, "SHELVING-HI"}, {"RECOffRECOn", 0, "REC OFF"}, {"RotStop", 1, "STOP"},
    {"SingleMul", 1, "MULTI"}, {"SlowFast", 1, "FAST"}, {"StereoCr", 1, "CROSS"},
    {"StTriRan", 1, "RANDOM"}, {"StTriSin", 1, "SINE"}, {"TO", 0, "-----"}, {"TO", 1, "OVER"},
    {"TogglMom", 1, "MOMENT"}, {"TrianSq", 1, "SQUARE"}, {"TriSin", 0, "TRIANGLE"},
    {"WAHAMPWAH", 1, "AMP->WAH"}, {"XCTCMP", 0, "XCT->CMP"}, {"XCTLMT", 1, "LMT->XCT"},
    // Zero or not.
    {"OVERHIGAIN", 0, "OVERDRIVE"}, {"OVERHIGAIN", 2, "HI GAIN"}, {"OVERHIGAIN", -1, "HI GAIN"},
    {"NOTEFIX", 0, "NOTE"}, {"NOTEFIX", 5, "FIXED"},
    // Short lists.
    {"AMPSYM", 2, "6L6"}, {"AMPSYM", 3, ""}, {"AutoLFO", 2, "LFO"}, {"AlwaysFade", 2, "CROSS FADE"},
    {"ManDmod", 0, "MANUAL"}, {"NoneFB", 2, "FB"}, {"Slow_Fast", 1, "MEDIUM"},
    {"SPRPM", 0, "33 1/3 RPM"}, {"StepTri_Ran", 1, "STEP-SINE"}, {"AlwaysOnOff", 3, "OFF->ON"},
    {"AlwaysOnOff", 4, ""}, {"DMODLR", 2, "L Only"}, {"LMIXR", 3, "L/R Ind"},
    {"NCP", 1, "CROSS FEEDBACK"}, {"SharpRev", 3, "REVERSE"}, {"AtoO", 4, "O"}, {"AtoO", 5, ""},
    {"OffGate2", 4, "GATE2+DAMP"}, {"TrianDn", 2, "VINTAGE"}, {"PTPT", 5, "PHS LR-TRML LR"},
    {"PTPT", 6, ""},
    // Modulation sources.
    {"TEMPO", 0, "Off"}, {"TEMPO", 9, "JS+Y :#01"}, {"TEMPO", 25, "Portam. SW #65"},
    {"TEMPO", 31, "Tempo"}, {"TEMPO", 32, ""}, {"TEMPO", -1, ""},
    // Rhythm figures, note lengths, band widths.
    {"RHMP", 0, "* - - -"}, {"RHMP", 1, "* - - -"}, {"RHMP", 9, "* - - *"}, {"RHMP", 13, "* - * *"},
    {"RHMP", 20, ". . . 3"}, {"RHMP", 21, ""},
    {"SyncBaseNote", 0, "16"}, {"SyncBaseNote", 7, "1"}, {"SyncBaseNote", 8, ""},
    {"StepBaseNote", 0, "32"}, {"StepBaseNote", 9, "1"}, {"StepBaseNote", 10, ""},
    {"WIDEHIGH", 0, "WIDE 1"}, {"WIDEHIGH", 2, "WIDE 3"}, {"WIDEHIGH", 3, "HALF WIDE 1"},
    {"WIDEHIGH", 5, "HALF WIDE 3"}, {"WIDEHIGH", 9, "WIDE Mid"}, {"WIDEHIGH", 11, "WIDE HIGH"},
    {"WIDEHIGH", 12, ""}, {"WIDEHIGH", -1, ""},
    // End texts.
    {"Bottom_Top", 0, "BOTTOM"}, {"Bottom_Top", 100, "TOP"}, {"Bottom_Top", 50, "50"},
    {"CARVOC", 100, "VOCODER"}, {"CARVOC", -3, "-3"}, {"HRBAL", 0, "HORN"}, {"HRBAL", 100, "ROTOR"},
    // Ratios.
    {"DRYWET", 0, "DRY"}, {"DRYWET", 100, "WET"}, {"DRYWET", 1, "1:99"}, {"DRYWET", 30, "30:70"},
    {"DryWet32", 0, "DRY"}, {"DryWet32", 50, "WET"}, {"DryWet32", 1, "98:2"}, {"DryWet32", 15, "70:30"},
    {"WtoW", 50, "WET"}, {"WtoW", -50, "-WET"}, {"WtoW", 10, "20:80"}, {"WtoW", -10, "-20:80"},
    {"WtoW", 0, "0:100"}, {"WtoW", -49, "-98:2"},
    {"PANH", 0, "LEFT"}, {"PANH", 100, "RIGHT"}, {"PANH", 30, "30:70"},
    {"PAN6", -6, "L6"}, {"PAN6", -1, "L1"}, {"PAN6", 0, "CNT"}, {"PAN6", 6, "6R"}, {"PAN6", -7, "-7R"},
    {"RES3", 0, "0"}, {"RES3", 1, "1"}, {"RES3", 2, ""}, {"RES4", 1, "1"}, {"RES5", -1, ""},
    {"RES6", 0, "0"},
    // Single scales.
    {"TIMES10", -5, "-50 c"}, {"LFOP", 9, "180\xBA"}, {"MS2000", 200, "2000 mS"},
    {"QQQQQ", 0, "0.5"}, {"QQQQQ", 1, "0.6"}, {"QQQQQ", 5, "1"}, {"QQQQQ", 7, "1.2"}, {"QQQQQ", 95, "10"},
    {"QQQQQ", -6, "-0.1"},
    {"LFOPhase", 1, "+10\xBA"}, {"LFOPhase", 0, "0\xBA"}, {"LFOPhase", -18, "-180\xBA"},
    {"LFOPh4", 4, "+180\xBA"}, {"LFOPh4", -4, "-180\xBA"}, {"LFOPh4", 0, "0\xBA"},
    {"LFOPh2", 2, "+180\xBA"}, {"LFOPh2", -1, "-90\xBA"}, {"LFOPh2", -3, "-270\xBA"},
    {"MIDI_240", 39, "MIDI"}, {"MIDI_240", 240, "240 bpm"},
    {"Auto2700ms", 0, "AUTO"}, {"Auto2700ms", 30, "30mS"},
    {"GAINADJ", -39, "INF"}, {"GAINADJ", -38, "-38 dB"},
    {"GAINADJa", -32, "INF"}, {"GAINADJa", -31, "-38 dB"}, {"GAINADJa", 7, "0 dB"},
    {"KHZ20_1", 48, "980 Hz"}, {"KHZ20_1", 49, "1.00 kHz"}, {"KHZ20_1", 0, "20 Hz"},
    {"HZ8080", 3, "3.0 Hz"}, {"HZ1080", 3, "1.5 Hz"}, {"HZ1080", 160, "80.0 Hz"},
    {"sec010", 30, "3.0 Sec"}, {"sec010", 3, "0.3 Sec"},
    {"PerCent05", 5, "0.05 %"}, {"PerCent05", -250, "-2.50 %"}, {"PerCent05", 12, "0.12 %"},
    {"KHZ1_48", 448, "44.8 KHz"}, {"KHZ1_48", 3, "0.3 KHz"},
    {"KHZ_4848", 0, "0"}, {"KHZ_4848", 1, "0.2 KHz"}, {"KHZ_4848", -240, "-48.0 KHz"},
    {"KHZ_4848", 228, "45.6 KHz"},
    {"500msec", 5000, "500.0 mS"}, {"500msec", 7, "0.7 mS"},
    {"msec680", 6800, "680.0 mS"}, {"msec680", 1, "0.1 mS"},
    {"Stop200", 49, "ST0P"}, {"Stop200", 50, "0.50"}, {"Stop200", 200, "2.00"}, {"Stop200", 7, "0.07"},
    // Piecewise scales.
    {"RATIO", 0, "1:1"}, {"RATIO", 1, "1.1:1"}, {"RATIO", 89, "9.9:1"}, {"RATIO", 90, "10:1"},
    {"RATIO", 130, "50:1"}, {"RATIO", 131, "INF:1"}, {"RATIO", 132, ""}, {"RATIO", -1, ""},
    {"1000_mS", 99, "99 mS"}, {"1000_mS", 100, "100 mS"}, {"1000_mS", 190, "1000 mS"},
    {"1000_mS", 1000, "9100 mS"},
    {"msec0680", 49, "49 mS"}, {"msec0680", 50, "50 mS"}, {"msec0680", 69, "145 mS"},
    {"msec0680", 70, "150 mS"}, {"msec0680", 200, "1450 mS"}, {"msec0680", 201, ""}, {"msec0680", -1, ""},
    {"msec__680", 99, "295 mS"}, {"msec__680", 100, "300 mS"}, {"msec__680", 200, "1300 mS"},
    {"msec__680", 201, ""},
    {"0570_mS", 49, "49 mS"}, {"0570_mS", 99, "295 mS"}, {"0570_mS", 130, "600 mS"}, {"0570_mS", 131, ""},
    {"0570_mS", -1, ""},
    {"MS050", 0, "0.0 mS"}, {"MS050", 99, "9.9 mS"}, {"MS050", 100, "10.00 mS"}, {"MS050", 140, "50.00 mS"},
    {"msec0050", 49, "4.9 mS"}, {"msec0050", 50, "5.0 mS"}, {"msec0050", 74, "9.8 mS"},
    {"msec0050", 75, "10.0 mS"}, {"msec0050", 115, "50.0 mS"},
    {"KHZ50020", 4, "900 Hz"}, {"KHZ50020", 5, "1.0 kHz"}, {"KHZ50020", 195, "20.0 kHz"},
    {"KHZ30010", 6, "900 Hz"}, {"KHZ30010", 7, "1.0 kHz"}, {"KHZ30010", 97, "10.0 kHz"},
    {"KHZ500_20", 4, "900 Hz"}, {"KHZ500_20", 5, "1.0 kHz"}, {"KHZ500_20", 24, "4.8 kHz"},
    {"KHZ500_20", 25, "5.0 kHz"}, {"KHZ500_20", 55, "20.0 kHz"},
    {"kHz50500", 0, "50 Hz"}, {"kHz50500", 18, "950 Hz"}, {"kHz50500", 19, "1.00 kHz"},
    {"kHz50500", 100, "9.10 kHz"}, {"kHz50500", 101, ""},
    {"KZH50_10", 18, "950 Hz"}, {"KZH50_10", 19, "1.00 kHz"}, {"KZH50_10", 198, "9.95 kHz"},
    {"KZH50_10", 199, "10.0 kHz"},
    {"SidePEQCut", 49, "980 Hz"}, {"SidePEQCut", 50, "1 kHz"}, {"SidePEQCut", 51, "1.05 kHz"},
    {"SidePEQCut", 129, "4.95 kHz"}, {"SidePEQCut", 130, "5 kHz"}, {"SidePEQCut", 131, "5.1 kHz"},
    {"SidePEQCut", 200, "12 kHz"}, {"SidePEQCut", 201, ""},
    {"KHZ012", 19, "19 Hz"}, {"KHZ012", 20, "20 Hz"}, {"KHZ012", 117, "990 Hz"},
    {"KHZ012", 118, "1.00 kHz"}, {"KHZ012", 128, "2.00 kHz"}, {"KHZ012", 250, "14.20 kHz"},
    {"KHZ012", 251, ""},
    {"KHZ3001000", 7, "900 Hz"}, {"KHZ3001000", 8, "1.00 kHz"}, {"KHZ3001000", 27, "2.90 kHz"},
    {"KHZ3001000", 28, "3.00 kHz"}, {"KHZ3001000", 63, "10.00 kHz"}, {"KHZ3001000", 101, ""},
    {"KHZ300_10", 0, "200 Hz"}, {"KHZ300_10", 8, "1.0 kHz"}, {"KHZ300_10", 63, "10.0 kHz"},
    {"KHZ300_10", 64, "64"}, {"KHZ300_10", -1, "-1"},
    {"HZ0213", 39, "0.78 Hz"}, {"HZ0213", 40, "0.80 Hz"}, {"HZ0213", 51, "1.90 Hz"},
    {"HZ0213", 63, "13.00 Hz"},
    {"dec0510", 0, "0.5"}, {"dec0510", 1, "0.6"}, {"dec0510", 3, "1.0"}, {"dec0510", 5, "2.0"},
    {"dec0510", 8, "3.5"}, {"dec0510", 9, "4.0"}, {"dec0510", 15, "10.0"},
    {"HZ0550", 1, "0.05 Hz"}, {"HZ0550", 99, "4.95 Hz"}, {"HZ0550", 100, "5.00 Hz"},
    {"HZ0550", 169, "19.50 Hz"}, {"HZ0550", 170, "20.00 Hz"}, {"HZ0550", 1001, ""}, {"HZ0550", -1, ""},
    {"Hz_0220", 0, "0.00 Hz"}, {"Hz_0220", 3, "0.06 Hz"}, {"Hz_0220", 100, "2.00 Hz"},
    {"Hz_0220", 159, "4.95 Hz"}, {"Hz_0220", 160, "5.00 Hz"}, {"Hz_0220", 230, "20.00 Hz"},
    {"Hz_0220", 300, "55.00 Hz"}, {"Hz_0220", 301, ""},
    {"HZ_20__20", 100, "2.00 Hz"}, {"HZ_20__20", 160, "5.00 Hz"}, {"HZ_20__20", 99, "-36.00 Hz"},
    // Modulation amounts.
    {"AMT_12_12Hz", -114, "-12.00 kHz"}, {"AMT_12_12Hz", -59, "-1.00 kHz"}, {"AMT_12_12Hz", -58, "-980 Hz"},
    {"AMT_12_12Hz", -11, "-40 Hz"}, {"AMT_12_12Hz", -10, "-20 Hz"}, {"AMT_12_12Hz", 0, "0 Hz"},
    {"AMT_12_12Hz", 9, "18 Hz"}, {"AMT_12_12Hz", 10, "20 Hz"}, {"AMT_12_12Hz", 58, "980 Hz"},
    {"AMT_12_12Hz", 59, "1.00 kHz"}, {"AMT_12_12Hz", 114, "12.00 kHz"},
    {"AMT_20_20Hz", -115, "-20.00 Hz"}, {"AMT_20_20Hz", -106, "-11.00 Hz"}, {"AMT_20_20Hz", -105, "-10.00 Hz"},
    {"AMT_20_20Hz", -1, "-0.04 Hz"}, {"AMT_20_20Hz", 0, "0.00 Hz"}, {"AMT_20_20Hz", 50, "2.00 Hz"},
    {"AMT_20_20Hz", 115, "20.00 Hz"}, {"AMT_20_20Hz", 116, ""}, {"AMT_20_20Hz", -116, ""},
    {"AMT_30_30Hz", -125, "-30.00 Hz"}, {"AMT_30_30Hz", 0, "0.00 Hz"}, {"AMT_30_30Hz", 49, "1.96 Hz"},
    {"AMT_30_30Hz", 79, "4.90 Hz"}, {"AMT_30_30Hz", 104, "9.80 Hz"}, {"AMT_30_30Hz", 125, "30.00 Hz"},
    {"AMT_30_30Hz", 126, ""},
    {"AMT_50_50Hz", -100, "-50.00 Hz"}, {"AMT_50_50Hz", -86, "-22.00 Hz"}, {"AMT_50_50Hz", -85, "-20.00 Hz"},
    {"AMT_50_50Hz", -51, "-5.20 Hz"}, {"AMT_50_50Hz", -50, "-5.00 Hz"}, {"AMT_50_50Hz", 0, "0.00 Hz"},
    {"AMT_50_50Hz", 1, "0.10 Hz"}, {"AMT_50_50Hz", 74, "9.80 Hz"}, {"AMT_50_50Hz", 100, "50.00 Hz"},
    {"AMT_50_50Hz", 101, ""},
};

// The rows sit mostly where a scale changes its step or unit, because an off-by-one shows there
// first. For "KHZ20_1", 48 gives 20 + 48 * 20 = 980, still in Hz, and 49 reaches 1000 and switches
// to kHz. When a breakpoint moves, the rows on both sides of it need to change.
TEST(EffectFormatters, TableOfCases) {
  for (const Case& c : kCases) {
    // EXPECT rather than ASSERT lets the loop go on, so one run lists all the rows that differ.
    // The keyword is quoted in the message because a leading space would otherwise be easy to
    // miss.
    EXPECT_EQ(FormatMfxValue(c.keyword, c.value), c.text) << "keyword \"" << c.keyword << "\" value " << c.value;
  }
}

// Compares the two keyword sets in both directions. A formatter added without a row fails, and so
// does a row whose keyword was renamed or removed in the formatters. One row is enough to count as
// covered, as with "RES6", so boundary rows for a new scale have to be added by hand.
TEST(EffectFormatters, EveryKeywordOfTheTableHasCases) {
  std::set<std::string> covered;
  // The set folds the several rows of a keyword into one entry.
  for (const Case& c : kCases) covered.insert(c.keyword);
  std::set<std::string> known;
  for (std::string_view k : MfxFormatKeywords()) {
    // insert() reports false in second when the keyword is already there, which is how a duplicate
    // in the list is found. The same call fills known, so this loop has to finish before the
    // reverse check below. The explicit std::string is needed because a string_view does not
    // convert to one implicitly.
    EXPECT_TRUE(known.insert(std::string(k)).second) << "keyword twice: " << k;
    EXPECT_TRUE(covered.count(std::string(k))) << "no case for keyword \"" << k << "\"";
  }
  // The reverse direction catches a misspelt keyword in the table and names it directly, beside
  // the text mismatch that the row itself would cause.
  for (const std::string& k : covered) EXPECT_TRUE(known.count(k)) << "case for unknown keyword " << k;
}

// Several entries are near misses of real keywords: "db" for "dB", "n" and "N " for "N", "tempo"
// for "TEMPO". They pin the lookup to an exact match, with no case folding and no trimming of
// spaces.
TEST(EffectFormatters, UnknownKeywordsGiveAQuestionMark) {
  for (const char* keyword : {"CMPWAH", "db", "n", "", "N ", "D~W", "-Wet~Wet", "tempo"}) {
    // A null result is how the lookup reports an unknown keyword, so a caller that uses it
    // directly has to test for null.
    EXPECT_EQ(FindMfxFormatter(keyword), nullptr) << keyword;
    // The text is a space and a question mark, the same for each keyword here, and the value 5
    // must not show up in it.
    EXPECT_EQ(FormatMfxValue(keyword, 5), " ?") << keyword;
  }
}

TEST(EffectFormatters, LevelsSourcesAndChainOutput) {
  // The helper must agree with the keyword route. The table fixes that route at this value, 30
  // giving "30:70", so the two checks together pin the helper's text as well.
  EXPECT_EQ(FormatMfxDryWet(30), FormatMfxValue("DRYWET", 30));
  EXPECT_EQ(FormatMfxModSource(14), FormatMfxValue("TEMPO", 14));
  // Signed levels count percent directly: -30 gives "-30:70", the sign in front and the second
  // number being 100 less the magnitude. This differs from "WtoW", which runs to 50 and doubles
  // its value, so that 10 gives "20:80". The rows at 101 and -101 probe one step past each end.
  const std::vector<std::pair<int, std::string>> signedLevels = {
      {0, "DRY"}, {100, "WET"}, {-100, "-WET"}, {1, "1:99"}, {99, "99:1"},
      {-30, "-30:70"}, {-1, "-1:99"}, {101, ""}, {-101, ""}};
  for (const auto& [v, text] : signedLevels) EXPECT_EQ(FormatMfxDryWetSigned(v), text) << v;
  EXPECT_EQ(FormatMfxChainOutput(0), "L/R MIX");
  EXPECT_EQ(FormatMfxChainOutput(2), "R ONLY");
  EXPECT_EQ(FormatMfxChainOutput(3), "");
}

// Every value of every fractional scale is written without floating-point
// noise: at most the decimals the format asks for.
TEST(EffectFormatters, NoFloatingPointNoise) {
  // Going through the keyword list rather than the table brings a new formatter into this check
  // without any edit here.
  for (std::string_view k : MfxFormatKeywords()) {
    // The sweep runs well past the range of many keywords, so a formatter has to cope with any
    // integer from -300 to 1100, for instance when it indexes a list of names.
    for (int v = -300; v <= 1100; ++v) {
      const std::string text = FormatMfxValue(k, v);
      // Only the first dot is examined. Texts without one, such as "INF:1", have nothing to
      // measure.
      const auto dot = text.find('.');
      if (dot == std::string::npos) continue;
      std::size_t digits = 0;
      // The length test comes first so that a dot at the very end is not read past. The cast
      // matters because isdigit is undefined for negative values, and "\xBA" is negative where
      // char is signed. In "-12.00 kHz" the run is "00" and stops at the space, giving 2; in ". .
      // . 3" a space follows the dot at once, giving 0.
      while (dot + 1 + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[dot + 1 + digits])))
        ++digits;
      // Two is the limit for all scales together, as in "0.05 %". A one-decimal scale that printed
      // "3.50 dB" would still pass here; the exact count for each scale is held by the table rows.
      EXPECT_LE(digits, 2u) << k << " " << v << " gives " << text;
    }
  }
}

}  // namespace
}  // namespace pel
