/*
 * Runs the functions that turn stored numbers into display texts against one table of expected
 * results, then checks how names are cut from records. Each row of the table carries a formatter,
 * its name, a number and the text it must give, and a single loop calls them all. A new case is
 * therefore a new row, with no test code of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/formatters.h"

namespace pel {
namespace {

struct Case {
  const char* name;
  // One type for all the formatters, so they can share a vector; a formatter must be callable with
  // an int and give a string.
  std::function<std::string(int)> format;
  // The number as stored, which may lie outside the formatter's range. FormatTranspose shows 24 as
  // it is but reads 25 as 25 - 256 = -231, and 231 is "PRG" instead of -25.
  int value;
  // Empty where the formatter has no text for the value. Others fall back to the number itself:
  // FormatKeyOrNumber gives "127" just below "KEY" at 128.
  const char* text;
};

// Expands to two initializers, the function's name as text and the function, so a row fills the
// four fields of Case in order. The function must not be overloaded, or its bare name could not be
// turned into a std::function.
#define F(fn) #fn, fn

// Boundaries of every table, values just outside them, and the "number"
// fallbacks.
const std::vector<Case>& Cases() {
  // Built on the first call and kept, so the returned reference stays valid. Note names count
  // octaves from -1: 60 / 12 - 1 = 4 gives "C4", and with no upper limit 200 gives "G#15". Pan
  // counts away from 64: 1 is 64 - 1, "L63", and 128 is "R64". Delay times change step along the
  // range: 26 is 50 mS and 40 is 50 + 14 * 10 = 190, 41 is 200 and 56 is 200 + 15 * 50 = 950, 57
  // is 1000 and 96 is 1000 + 39 * 100 = 4900.
  static const std::vector<Case> cases = {
      {F(FormatNoteName), 60, "C4"},        {F(FormatNoteName), 0, "C-1"},
      {F(FormatNoteName), 127, "G9"},       {F(FormatNoteName), 11, "B-1"},
      {F(FormatNoteName), 12, "C0"},        {F(FormatNoteName), 13, "C#0"},
      {F(FormatNoteName), -1, ""},          {F(FormatNoteName), -13, ""},
      {F(FormatNoteName), 48, "C3"},        {F(FormatNoteName), 200, "G#15"},
      {F(FormatKeyName), 0, "C"},           {F(FormatKeyName), 11, "B"},
      {F(FormatKeyName), 12, ""},           {F(FormatKeyName), -1, ""},
      {F(FormatKeyOrNumber), 128, "KEY"},   {F(FormatKeyOrNumber), 127, "127"},
      {F(FormatKeyOrNumber), -3, "-3"},     {F(FormatKeyStep), 128, "KEY"},
      {F(FormatKeyStep), 129, "STEP"},      {F(FormatKeyStep), 130, "130"},
      {F(FormatOctaveFoot), -2, "32'"},     {F(FormatOctaveFoot), -1, "16'"},
      {F(FormatOctaveFoot), 0, "8'"},       {F(FormatOctaveFoot), 1, "4'"},
      {F(FormatOctaveFoot), 2, ""},         {F(FormatOctaveFoot), -3, ""},
      {F(FormatOctaveRange), 4, "4"},       {F(FormatOctaveRange), 5, "0.5 Oct"},
      {F(FormatOctaveRange), 6, "8"},       {F(FormatOctaveRange), 7, "10"},
      {F(FormatOctaveRange), 8, "1 Oct"},   {F(FormatOctaveRange), 9, "1.5 Oct"},
      {F(FormatOctaveRange), 11, "2.5 Oct"}, {F(FormatOctaveRange), 13, "4 Oct"},
      {F(FormatOctaveRange), 15, "6 Oct"},  {F(FormatOctaveRange), 16, "16"},
      {F(FormatTranspose), 24, "24"},       {F(FormatTranspose), 25, "-231"},
      {F(FormatTranspose), 230, "-26"},     {F(FormatTranspose), 231, "PRG"},
      {F(FormatTranspose), 232, "-24"},     {F(FormatTranspose), 255, "-1"},
      {F(FormatTranspose), -5, "-5"},       {F(FormatChannel), 0, " Channel 1"},
      {F(FormatChannel), 15, " Channel 16"}, {F(FormatChannel), 16, " Global Channel"},
      {F(FormatGateChannel), 0, "1"},       {F(FormatGateChannel), 16, "G"},
      {F(FormatPan), 0, "RND"},             {F(FormatPan), 1, "L63"},
      {F(FormatPan), 63, "L1"},             {F(FormatPan), 64, "CNT"},
      {F(FormatPan), 65, "R1"},             {F(FormatPan), 127, "R63"},
      {F(FormatPan), 128, "R64"},           {F(FormatBusSelect), 0, "L/R"},
      {F(FormatBusSelect), 1, "1"},         {F(FormatBusSelect), 4, "4"},
      {F(FormatBusSelect), 5, "1/2"},       {F(FormatBusSelect), 6, "3/4"},
      {F(FormatBusSelect), 7, "OFF"},       {F(FormatBusSelect), 8, ""},
      {F(FormatBusSelect), -1, ""},         {F(FormatOutputBus), 0, "L/R"},
      {F(FormatOutputBus), 1, "IFX1"},      {F(FormatOutputBus), 5, "IFX5"},
      {F(FormatOutputBus), 6, "1"},         {F(FormatOutputBus), 9, "4"},
      {F(FormatOutputBus), 10, "1/2"},      {F(FormatOutputBus), 11, "3/4"},
      {F(FormatOutputBus), 12, "OFF"},      {F(FormatOutputBus), 13, ""},
      {F(FormatDrumBus), 0, "DKit"},        {F(FormatDrumBus), 1, "L/R"},
      {F(FormatDrumBus), 2, "IFX1"},        {F(FormatDrumBus), 6, "IFX5"},
      {F(FormatDrumBus), 7, "1"},           {F(FormatDrumBus), 10, "4"},
      {F(FormatDrumBus), 11, "1/2"},        {F(FormatDrumBus), 12, "3/4"},
      {F(FormatDrumBus), 13, "OFF"},        {F(FormatDrumBus), 14, ""},
      {F(FormatLrIfx), 0, "IFX1"},          {F(FormatLrIfx), 4, "IFX5"},
      {F(FormatLrIfx), 5, "L/R"},           {F(FormatLrIfx), 6, ""},
      {F(FormatMfxRouting), 0, "MFX 1 -> MFX 2"}, {F(FormatMfxRouting), 1, "MFX 2 -> MFX 1"},
      {F(FormatMfxRouting), 2, ""},         {F(FormatMemoryPrefix), 0, " ROM:"},
      {F(FormatMemoryPrefix), 1, " RAM:"},  {F(FormatMemoryPrefix), 7, " EXB:"},
      {F(FormatMemoryPrefix), -1, " EXB:"}, {F(FormatOnOff), 0, "OFF"},
      {F(FormatOnOff), 1, "ON"},            {F(FormatOnOff), 2, ""},
      {F(FormatDisEna), 1, "ENA"},          {F(FormatSign), 1, "-"},
      {F(FormatAB), 2, "B"},                {F(FormatAB), 3, ""},
      {F(FormatPrgOff), 255, "PRG"},        {F(FormatPrgOff), 0, "OFF"},
      {F(FormatPrgOff), 17, "17"},          {F(FormatToggleMoment), 1, "MOMENT"},
      {F(FormatPolyMono), 0, "POLY"},       {F(FormatVoiceAssign), 3, "Mono Leg"},
      {F(FormatVoiceAssign), 4, ""},        {F(FormatPriority), 2, "Last"},
      {F(FormatProgramMode), 2, "DRUM"},    {F(FormatOscSelect), 0, "BOTH"},
      {F(FormatFilterType), 1, "LPF+HPF"},  {F(FormatFixedNote), 1, "FIXED NOTE"},
      {F(FormatClockSource), 3, "EXT2"},    {F(FormatClockSource), 4, ""},
      {F(FormatPrePostMidi), 0, "preMIDI"}, {F(FormatArpType), 3, "UP+DOWN"},
      {F(FormatArpDirection), 3, "PARALLEL"}, {F(FormatKeySort), 1, "ALL TONES"},
      {F(FormatNoteResolution), 0, "16T"},  {F(FormatNoteResolution), 5, "4"},
      {F(FormatNoteResolution), 6, ""},     {F(FormatLfoResolution), 7, "1"},
      {F(FormatLfoResolution), 8, ""},      {F(FormatGateLength), 0, "OFF"},
      {F(FormatGateLength), 100, "100%"},   {F(FormatGateLength), 101, "LGT"},
      {F(FormatDelayTime), 0, "0mS"},       {F(FormatDelayTime), 25, "50mS"},
      {F(FormatDelayTime), 26, "50mS"},     {F(FormatDelayTime), 40, "190mS"},
      {F(FormatDelayTime), 41, "200mS"},    {F(FormatDelayTime), 56, "950mS"},
      {F(FormatDelayTime), 57, "1000mS"},   {F(FormatDelayTime), 96, "4900mS"},
      {F(FormatDelayTime), 97, "KeyOff"},   {F(FormatDelayTime), 98, ""},
      {F(FormatDelayTime), -1, ""},         {F(FormatTenths), 0, "0.0"},
      {F(FormatTenths), 5, "0.5"},          {F(FormatTenths), -12, "-1.2"},
      {F(FormatTenths), -5, "-0.5"},        {F(FormatTenths), 100, "10.0"},
      {F(FormatMasterTune), 0, "440.00 Hz"}, {F(FormatMasterTune), 1, "440.25 Hz"},
      {F(FormatMasterTune), 50, "452.89 Hz"}, {F(FormatMasterTune), -1, "439.75 Hz"},
      {F(FormatMasterTune), -50, "427.47 Hz"}, {F(FormatMasterTune), 24, "446.14 Hz"},
      {F(FormatMasterTune), -44, "428.96 Hz"}, {F(FormatMasterTune), 51, ""},
      {F(FormatMasterTune), -51, ""},
  };
  return cases;
}

// Two results need care with arithmetic. FormatTenths must keep the sign when the whole part is
// zero, so -5 is "-0.5". FormatMasterTune takes cents from -50 to 50 around 440 Hz: 50 gives 440 *
// 2^(50/1200) = 452.89, and 51 gives an empty text.
TEST(Formatters, TextsAtTheBoundariesOfTheirTables) {
  // All rows fail at the same source line, so the message adds the formatter's name and the value.
  // EXPECT lets the remaining rows run.
  for (const Case& c : Cases())
    EXPECT_EQ(c.format(c.value), c.text) << c.name << "(" << c.value << ")";
}

TEST(Formatters, RecordNamesAreTheFirstSixteenCharacters) {
  EXPECT_EQ(GetProgramName("Short name"), "Short name");
  // Sixteen characters of name and 524 other bytes make a record of 540. The blanks at the end of
  // the name are kept.
  EXPECT_EQ(GetProgramName(std::string("Noisy Stabber   ") + std::string(524, '\x01')), "Noisy Stabber   ");
  EXPECT_EQ(GetCombiName(""), "");
  // Twenty characters are cut to sixteen, while a shorter or empty record is returned whole.
  EXPECT_EQ(GetCombiName("0123456789ABCDEFGHIJ"), "0123456789ABCDEF");
}

}  // namespace
}  // namespace pel
