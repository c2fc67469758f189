/*
 * Checks the settings file, the recent files list and whole-file writing against real files in a
 * temporary folder. In the settings file a value is known only by the index of its line, counted
 * from 0, so these tests write known lines, read them into a Settings, and compare fields or,
 * after writing back, the lines at fixed indexes. Tests with an Application go one layer up: it
 * reads the settings first and is then asked for the model they name. Others make a write fail on
 * purpose and look at what is left on disk and what is reported.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "app/settings.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// Binary mode keeps the CR LF as written; a text stream on Windows would turn the LF into another
// CR LF. The stream closes when the function returns, so a read that follows finds the whole file.
void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::binary);
  for (const auto& l : lines) out << l << "\r\n";
}

std::vector<std::string> SampleLines() {
  // Lines not set below hold "0", so a number read from one of them is 0.
  std::vector<std::string> lines(70, "0");
  lines[0] = "[Pelmoranth]";
  lines[1] = "kept one";
  lines[2] = "  kept two with blanks  ";
  for (int i = 10; i <= 20; ++i) lines[static_cast<std::size_t>(i)] = "line " + std::to_string(i) + " text";
  lines[30] = "thirty";
  lines[21] = "80";
  // The blanks in front are skipped on reading and gone after writing, which tells a line
  // rewritten from its number from one kept as text.
  lines[26] = "  5";
  lines[31] = "3";
  lines[36] = "C:\\cubase\\script.txt";
  lines[38] = "250";
  lines[43] = "/home/u/cakewalk.ins";
  return lines;
}

// Blanks in front are skipped and text behind the number is ignored; a line with no number at its
// start counts as 0.
TEST(SettingsFile, LineNumbers) {
  EXPECT_EQ(SettingsLineNumber(""), 0);
  EXPECT_EQ(SettingsLineNumber("abc"), 0);
  EXPECT_EQ(SettingsLineNumber("   42xyz"), 42);
  EXPECT_EQ(SettingsLineNumber("-1"), -1);
  EXPECT_EQ(SettingsLineNumber("2.5"), 2);  // half to even
  EXPECT_EQ(SettingsLineNumber("3.5"), 4);
  // A well-formed number too large for an int gives 0, not the largest int.
  EXPECT_EQ(SettingsLineNumber("1e99"), 0);
}

TEST(SettingsFile, RoundTripKeepsVerbatimLines) {
  test::TempDir dir;
  WriteLines(dir.path() / kSettingsFileName, SampleLines());
  Settings s;
  ASSERT_TRUE(ReadSettings(dir.path(), s));
  EXPECT_EQ(s.ModelCode, 80);
  EXPECT_EQ(s.GlobalChannel, 5);
  EXPECT_EQ(s.PlayChannel, 3);
  EXPECT_EQ(s.BulkInterval(kBulkPrograms), 250);
  EXPECT_EQ(s.CubaseScriptPath, "C:\\cubase\\script.txt");
  s.WindowTop = 11;
  s.WindowHeight = 400;
  ASSERT_TRUE(WriteSettings(dir.path(), s));

  Bytes text;
  ASSERT_TRUE(ReadWholeFile(dir.path() / kSettingsFileName, text));
  const auto lines = SplitLines(text);
  // Stops the test here on a wrong count, since the checks below index the lines without looking
  // at the size.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSettingsLineCount));
  const auto want = SampleLines();
  EXPECT_EQ(lines[0], "[Pelmoranth]");
  for (int i : {1, 2, 10, 11, 15, 20, 30, 36, 43}) EXPECT_EQ(lines[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(lines[6], "11");
  EXPECT_EQ(lines[9], "400");
  // The sample had "0" on these seven lines, so the text is put there by the write and not carried
  // over.
  for (int i = 44; i <= 50; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "'(x)");
  EXPECT_EQ(lines[26], "5");
}

// The MIDI ports are kept by name beside their indexes: a file of an
// earlier version (70 lines, the indexes alone) reads with no names, and a
// file written now keeps the indexes where an earlier version reads them.
TEST(SettingsFile, PortNamesAreKeptBesideTheIndexesBothWays) {
  test::TempDir dir;
  WriteLines(dir.path() / kSettingsFileName, [] {
    auto lines = SampleLines();
    lines[3] = "2";
    lines[5] = "1";
    lines[28] = "3";
    return lines;
  }());
  Settings s;
  ASSERT_TRUE(ReadSettings(dir.path(), s));
  EXPECT_EQ(s.MidiInIndex, 2);
  EXPECT_EQ(s.MidiOutIndex, 1);
  EXPECT_EQ(s.ExtKeyboardInIndex, 3);
  // A file of 70 lines ends at index 69, and the names start at index 70: they read as empty and
  // the read still succeeds.
  EXPECT_EQ(s.MidiInName, "");
  EXPECT_EQ(s.MidiOutName, "");
  EXPECT_EQ(s.ExtKeyboardInName, "");

  s.MidiInName = "Triton In";
  s.MidiOutName = "Triton Out";
  s.ExtKeyboardInName = "Keys In";
  ASSERT_TRUE(WriteSettings(dir.path(), s));
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(dir.path() / kSettingsFileName, text));
  const auto lines = SplitLines(text);
  // The 70 old lines plus three names. The names go behind the old lines, so no earlier index
  // moves.
  ASSERT_EQ(lines.size(), 73u);
  EXPECT_EQ(lines[3], "2");
  EXPECT_EQ(lines[5], "1");
  EXPECT_EQ(lines[28], "3");
  EXPECT_EQ(lines[70], "Triton In");
  EXPECT_EQ(lines[71], "Triton Out");
  EXPECT_EQ(lines[72], "Keys In");
  // A fresh object, so the names checked below come from the file and not from the fields set
  // above.
  Settings again;
  ASSERT_TRUE(ReadSettings(dir.path(), again));
  EXPECT_EQ(again.MidiInName, "Triton In");
  EXPECT_EQ(again.MidiOutName, "Triton Out");
  EXPECT_EQ(again.ExtKeyboardInName, "Keys In");
  EXPECT_EQ(again.MidiInIndex, 2);
}

TEST(SettingsFile, OutOfRangeValuesFallBack) {
  test::TempDir dir;
  auto lines = SampleLines();
  // A value out of range becomes 0 and is not moved to the nearest good one: 16 gives 0, not 15.
  // One bad line does not make the read fail.
  lines[26] = "16";   // global channel
  lines[31] = "-3";   // play channel
  lines[27] = "5";    // no such mode
  lines[3] = "-7";    // device index
  lines[21] = "77";   // unknown model
  lines[37] = "9";    // bank map
  WriteLines(dir.path() / kSettingsFileName, lines);
  Settings s;
  ASSERT_TRUE(ReadSettings(dir.path(), s));
  EXPECT_EQ(s.GlobalChannel, 0);
  EXPECT_EQ(s.PlayChannel, 0);
  EXPECT_EQ(s.CurrentMode, 0);
  EXPECT_EQ(s.MidiInIndex, 0);
  EXPECT_EQ(s.ModelCode, 0);
  EXPECT_EQ(s.BankSelectMap, 0);
}

TEST(SettingsFile, ShortAndMissingFiles) {
  test::TempDir dir;
  Settings s;
  // A value other than 0, to tell a Settings left alone from one that was reset.
  s.GlobalChannel = 4;
  EXPECT_FALSE(ReadSettings(dir.path(), s));
  EXPECT_EQ(s.GlobalChannel, 4);  // untouched
  // Four lines end the file at index 3, the last one that can be read as a value here.
  WriteLines(dir.path() / kSettingsFileName, {"[Pelmoranth]", "a", "b", "2"});
  // The same object is used again: its channel of 4 must be overwritten by the 0 of a missing
  // line, not survive from before.
  ASSERT_TRUE(ReadSettings(dir.path(), s));
  EXPECT_EQ(s.MidiInIndex, 2);
  EXPECT_EQ(s.ModelCode, 0);
  EXPECT_EQ(s.GlobalChannel, 0);  // missing lines read as 0
  EXPECT_EQ(s.CakewalkScriptPath, "");
}

TEST(SettingsFile, ModelChosenFromLines21And52) {
  struct Case {
    std::string line21, line52;
    int code;
    bool extreme;
  } cases[] = {{"81", "1", 81, true}, {"81", "0", 81, false}, {"80", "0", 80, false}, {"82", "", 82, false},
               {"99", "0", 0, false}, {"", "", 0, false},      {"80", "1", 81, true}};
  for (const auto& c : cases) {
    test::TempDir dir;
    auto lines = SampleLines();
    lines[21] = c.line21;
    lines[52] = c.line52;
    WriteLines(dir.path() / kSettingsFileName, lines);
    Application app(dir.path());
    app.ReadSettingsAndRecentFiles();
    // Starts false, so a true can only come from the call.
    bool extreme = false;
    EXPECT_EQ(app.ModelFromSettings(&extreme), c.code) << c.line21 << "/" << c.line52;
    EXPECT_EQ(extreme, c.extreme) << c.line21 << "/" << c.line52;
  }
}

TEST(SettingsFile, ChosenModelIsWrittenBack) {
  test::TempDir dir;
  Application app(dir.path());
  app.ReadSettingsAndRecentFiles();
  app.ChooseModel(kModelTritonStudio, true);
  ASSERT_TRUE(app.WriteSettingsFile());
  // A second Application on the same folder acts as the next start of the program: it knows only
  // what was written to disk.
  Application again(dir.path());
  again.ReadSettingsAndRecentFiles();
  bool extreme = false;
  EXPECT_EQ(again.ModelFromSettings(&extreme), kModelTritonStudio);
  EXPECT_TRUE(extreme);
  // A later set-up during the run changes nothing: the model served, the
  // start model and the model the settings name stay.
  app.ChooseModel(kModelTritonLE, false);
  // The call above asked for another code and for no extreme, so either half getting through would
  // fail one of these checks.
  EXPECT_EQ(app.State().StartModelCode, kModelTritonStudio);
  EXPECT_TRUE(app.State().StartIsExtreme);
  EXPECT_EQ(app.Profile().ModelCode, kModelTritonStudio);
  EXPECT_TRUE(app.Profile().IsExtreme);
  ASSERT_TRUE(app.WriteSettingsFile());
  // Read from disk once more, to show that the second write did not store the refused choice.
  Application third(dir.path());
  third.ReadSettingsAndRecentFiles();
  EXPECT_EQ(third.ModelFromSettings(&extreme), kModelTritonStudio);
  EXPECT_TRUE(extreme);
}

TEST(SettingsFile, RecentFiles) {
  test::TempDir dir;
  // A missing list is an empty one, not an error.
  EXPECT_TRUE(ReadRecentFiles(dir.path()).empty());
  WriteLines(dir.path() / kRecentFilesName, {"/a/one.tri", "/b/two.tri"});
  // The order of the file is kept, and the CR LF is not part of a path.
  EXPECT_EQ(ReadRecentFiles(dir.path()), (std::vector<std::string>{"/a/one.tri", "/b/two.tri"}));
}

TEST(FileIo, FailedWriteKeepsTheOldFile) {
  test::TempDir dir;
  const auto file = dir.path() / "data.bin";
  ASSERT_TRUE(WriteWholeFile(file, "old contents"));
  // A file that cannot be replaced: its name is taken by a non-empty folder.
  const auto blocked = dir.path() / "blocked";
  std::filesystem::create_directories(blocked / "inside");
  std::string error;
  EXPECT_FALSE(WriteWholeFile(blocked, "new", &error));
  EXPECT_FALSE(error.empty());
  // A missing parent folder is not created; the write fails.
  EXPECT_FALSE(WriteWholeFile(dir.path() / "no-such-folder" / "x.bin", "new", &error));
  Bytes back;
  ASSERT_TRUE(ReadWholeFile(file, back));
  EXPECT_EQ(back, "old contents");
  // No temporary files are left behind.
  int count = 0;
  // Only regular files directly in the folder count, so "blocked" is left out and data.bin alone
  // gives 1.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) count += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(count, 1);
  // "old contents" is 12 bytes long. Asking for 13 fails and also empties the buffer, which still
  // held the text of the read before.
  EXPECT_TRUE(ReadFileOfSize(file, back, 12));
  EXPECT_FALSE(ReadFileOfSize(file, back, 13));
  EXPECT_TRUE(back.empty());
}


// A kept line or path holding a control byte would shift every later line of
// the file (a CR, an LF) or carry damage on: it is written empty, and the
// other lines keep their places.
TEST(SettingsFile, LinesWithControlBytesAreNotWrittenBack) {
  test::TempDir dir;
  Settings s;
  s.SettingsLines.assign(70, "0");
  // The hexadecimal escape ends at the letter l. A word starting with a to f here would be drawn
  // into the escape and change the byte.
  s.SettingsLines[1] = std::string("bad\x01line");
  s.SettingsLines[12] = "good line";
  s.CubaseScriptPath = "/home/u/a\nb.txt";
  s.CakewalkScriptPath = "/home/u/c\x7f.ins";
  s.ModelCode = 81;
  ASSERT_TRUE(WriteSettings(dir.path(), s));
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(dir.path() / kSettingsFileName, text));
  const auto lines = SplitLines(text);
  ASSERT_GE(lines.size(), 70u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[12], "good line");
  EXPECT_EQ(lines[21], "81");
  EXPECT_EQ(lines[36], "");
  EXPECT_EQ(lines[43], "");
}

// A settings write that fails is reported in the message window, wherever it
// is asked for.
TEST(SettingsFile, FailedWriteIsReported) {
  test::TempDir dir;
  RecordingPrompts prompts;
  // The folder "gone" is never created, so the write has nowhere to go.
  Application app(dir.path() / "gone", {}, &prompts);
  EXPECT_FALSE(app.WriteSettingsFileReporting());
  // Exactly one message: a failure is neither silent nor told twice.
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_NE(prompts.Messages[0].find("settings could not be written"), std::string::npos);
}

}  // namespace
}  // namespace pel
