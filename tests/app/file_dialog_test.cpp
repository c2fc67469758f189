/*
 * Checks how a file kind's number becomes a file dialog, and how single items are loaded and saved
 * through it. A kind number and a model profile give the title, filter and extension; the dialog
 * joins these with the mode word into a request for a chooser, and a confirmed answer comes back
 * as the path and sets the folder of the next dialog. A scripted chooser plays the user: its
 * answers are queued before a call and the requests it was shown are examined afterwards. The load
 * and save tests use real files in a temporary folder and compare records, sizes and messages.
 */
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/triton_image.h"
#include "banks/file_commands.h"
#include "support/model_profiles.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::Profile;

// Returns the entry by value so that an expectation can read one field of it in a single
// expression. The check inside is EXPECT because ASSERT needs a function returning void; after a
// failure the caller gets whatever the lookup left in the entry.
FileKindInfo KindEntry(int kind, const ModelProfile& p) {
  FileKindInfo s;
  EXPECT_TRUE(GetFileKindInfo(kind, p, s)) << kind;
  return s;
}

TEST(FileKinds, EveryKindOfTheTable) {
  const ModelProfile studio = Profile(kModelTritonStudio);
  FileKindInfo s;
  for (int kind = kFirstFileKind; kind <= kLastFileKind; ++kind) {
    // ASSERT, since after a failed lookup the entry could still hold the previous kind's texts,
    // and back() on an empty filter is undefined.
    ASSERT_TRUE(GetFileKindInfo(kind, studio, s)) << kind;
    EXPECT_FALSE(s.Extension.empty());
    EXPECT_EQ(s.Filter.back(), '|') << kind;
    // Kinds 33, 34 and 37 keep the model out of their title, as in "Load Text File" below; the
    // other kinds get the model's name in brackets.
    EXPECT_EQ(s.TitleWithModel, kind != 33 && kind != 34 && kind != 37) << kind;
  }
  // The table is bounded at both ends: 0 and the number after the last kind are refused. The
  // dialog test for kinds outside the table uses these same two values.
  EXPECT_FALSE(GetFileKindInfo(0, studio, s));
  EXPECT_FALSE(GetFileKindInfo(kLastFileKind + 1, studio, s));

  EXPECT_EQ(FileDialogTitle(KindEntry(5, studio), studio), "Load Program Bank [Triton Studio]");
  // The dash belongs to this kind's own title; the usual form has only a space before the bracket.
  EXPECT_EQ(FileDialogTitle(KindEntry(31, studio), studio), "Load PCG File - [Triton Studio]");
  EXPECT_EQ(FileDialogTitle(KindEntry(33, studio), studio), "Load Text File");
  EXPECT_EQ(FileDialogTitle(KindEntry(37, studio), studio), "Save Cakewalk Ins File");
  EXPECT_EQ(FileDialogTitle(KindEntry(44, studio), studio), "Save Sequencer Setup [Triton Studio]");
  EXPECT_EQ(KindEntry(1, studio).Filter, " Single Program (*.t_p)|*.t_p| Sysex (*.syx)|*.syx| All files (*.*)|*.*|");
  EXPECT_EQ(KindEntry(13, studio).Filter, " Single MFX (*.mfx)|*.mfx|");
  // The MOSS choosers that load a bank offer the bank dumps the program writes.
  EXPECT_EQ(KindEntry(42, studio).Filter,
            " Program Moss Library (*._ml)|*._ml| Program Bank (*.mb)|*._mb| Sysex (*.syx)|*.syx|");
  EXPECT_EQ(KindEntry(40, studio).Filter,
            " Moss Program Bank (*._mb)|*._mb| Program Bank (*.tpb)|*.tpb| Sysex (*.syx)|*.syx|");
  // Song set-ups save as .tsq; loading lists .tsq and .tqs files.
  EXPECT_EQ(KindEntry(44, studio).Filter, " Triton Sequencer Setup (*.tsq)|*.tsq;*.tqs|");
  EXPECT_EQ(KindEntry(45, studio).Filter, " Triton Sequencer Setup (*.tsq)|*.tsq|");
  EXPECT_EQ(KindEntry(44, studio).Extension, "tsq");
  EXPECT_EQ(KindEntry(45, studio).Extension, "tsq");
  EXPECT_EQ(KindEntry(44, studio).Title, KindEntry(45, studio).Title);
  for (auto [a, b] : {std::pair{35, 36}}) {
    EXPECT_EQ(KindEntry(a, studio).Filter, KindEntry(b, studio).Filter);
    EXPECT_EQ(KindEntry(a, studio).Title, KindEntry(b, studio).Title);
    EXPECT_EQ(KindEntry(a, studio).Extension, KindEntry(b, studio).Extension);
  }
}

// The same kind number can give other texts on another model. The LE's drum kit choosers add sysex
// and all files, where the keyboard lists only *.dkb, and the all-data kinds 29 and 30 take their
// extension from the model: tle or tri.
TEST(FileKinds, KindsThatDependOnTheModel) {
  const ModelProfile le = Profile(kModelTritonLE), kbd = Profile(kModelTriton);
  EXPECT_EQ(KindEntry(27, le).Filter, " Drum Kit Bank (*.dkb)|*.dkb| Sysex (*.syx)|*.syx|All files (*.*)|*.*|");
  EXPECT_EQ(KindEntry(28, le).Filter, KindEntry(27, le).Filter);
  EXPECT_EQ(KindEntry(27, kbd).Filter, " Drum Kit Bank (*.dkb)|*.dkb|");
  EXPECT_EQ(KindEntry(28, kbd).Filter, " Drum Kit Bank (*.dkb)|*.dkb|");
  EXPECT_EQ(KindEntry(29, le).Extension, "tle");
  EXPECT_EQ(KindEntry(30, kbd).Extension, "tri");
  EXPECT_EQ(SplitFileFilter(KindEntry(29, le).Filter)[0].Description, " Triton LE (*.tle)");
  EXPECT_EQ(SplitFileFilter(KindEntry(30, kbd).Filter)[0].Description, " Triton (*.tri)");
  EXPECT_EQ(FileDialogTitle(KindEntry(29, le), le), "Load All Data [Triton LE]");
  // The profile's second argument matters here: with true, the Studio's profile is titled Triton
  // Extreme.
  EXPECT_EQ(FileDialogTitle(KindEntry(1, Profile(kModelTritonStudio, true)), Profile(kModelTritonStudio, true)),
            "Load Single Program [Triton Extreme]");
}

// A filter is a run of description and pattern pieces, each closed by a bar, so four pieces make
// two entries. Leading blanks stay in the description, a description with no pattern after it gets
// an empty one, and an empty filter gives no entries.
TEST(FileKinds, FilterEntries) {
  using E = std::vector<FileFilterEntry>;
  EXPECT_EQ(SplitFileFilter(" Pattern Library (*.ptl)|*.ptl|Pattern Bank (*.ptb)|*.ptb|"),
            (E{{" Pattern Library (*.ptl)", "*.ptl"}, {"Pattern Bank (*.ptb)", "*.ptb"}}));
  EXPECT_EQ(SplitFileFilter(" Combi Arrangement (*.tcpr)|"), (E{{" Combi Arrangement (*.tcpr)", ""}}));
  EXPECT_TRUE(SplitFileFilter("").empty());
}

// Members are built in the order they are declared, so the profile and the chooser must stay above
// the dialog, whose initializer uses both.
struct FileDialogFlow : ::testing::Test {
  ModelProfile profile = Profile(kModelTritonStudio);
  ScriptedFileChooser chooser;
  FileDialog dialog{profile, &chooser};
  std::vector<bool> midiCalls;
  // Follows the latest switch, so a test can ask for the state while the chooser is open;
  // midiCalls keeps the order of the switches.
  bool midiOn = true;
  test::TempDir dir;
  void SetUp() override {
    dialog.LastFileFolder = dir.path();
    dialog.SetMidiInputsEnabled = [this](bool on) {
      midiCalls.push_back(on);
      midiOn = on;
    };
  }
};

TEST_F(FileDialogFlow, CancelLeavesNameAndFolderAndTurnsMidiBackOn) {
  bool offWhileOpen = false;
  // Runs while the chooser is showing. The list of calls alone would not prove that the inputs
  // were off at that moment rather than switched off and on again beforehand.
  chooser.WhileOpen = [&] { offWhileOpen = !midiOn; };
  chooser.Answers.push_back(std::nullopt);
  std::string name = "proposed";
  EXPECT_FALSE(dialog.ShowFileDialog(1, name, "open"));
  EXPECT_EQ(name, "proposed");
  EXPECT_EQ(dialog.LastFileFolder, dir.path());
  EXPECT_TRUE(offWhileOpen);
  EXPECT_EQ(midiCalls, (std::vector<bool>{false, true}));
  ASSERT_EQ(chooser.Shown.size(), 1u);
  const FileChooserRequest& r = chooser.Shown[0];
  EXPECT_FALSE(r.Save);
  EXPECT_EQ(r.Title, "Load Single Program [Triton Studio]");
  EXPECT_EQ(r.DefaultExtension, "t_p");
  EXPECT_EQ(r.FilterIndex, 0);
  EXPECT_EQ(r.ProposedName, "proposed");
  EXPECT_EQ(r.InitialFolder, dir.path());
}

TEST_F(FileDialogFlow, ConfirmGivesTheFullPathAndMovesTheFolder) {
  fs::create_directory(dir.path() / "sub");
  chooser.Answers.push_back((dir.path() / "sub" / "bank.tpb").string());
  std::string name;
  // The mode word is matched without regard to case: "SAVE" here and "Open" below work like "save"
  // and "open".
  EXPECT_TRUE(dialog.ShowFileDialog(6, name, "SAVE"));
  EXPECT_EQ(name, (dir.path() / "sub" / "bank.tpb").string());
  EXPECT_EQ(dialog.LastFileFolder, dir.path() / "sub");
  EXPECT_TRUE(chooser.Shown.back().Save);
  EXPECT_EQ(chooser.Shown.back().Title, "Save Program Bank [Triton Studio]");
  EXPECT_TRUE(midiOn);
  // The next dialog opens in that folder.
  chooser.Answers.push_back(std::nullopt);
  EXPECT_FALSE(dialog.ShowFileDialog(5, name, "Open"));
  EXPECT_EQ(chooser.Shown.back().InitialFolder, dir.path() / "sub");
}

// A mode that is neither open nor save is refused before anything happens: no chooser, no MIDI
// switch, name untouched. The queued answer is bait, since a chooser shown by mistake would have a
// path to put in the name.
TEST_F(FileDialogFlow, OtherModesFailWithoutAChooser) {
  chooser.Answers.push_back("/x/y.t_p");
  std::string name = "keep";
  EXPECT_FALSE(dialog.ShowFileDialog(1, name, "print"));
  EXPECT_FALSE(dialog.ShowFileDialog(1, name, ""));
  EXPECT_EQ(name, "keep");
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_TRUE(midiCalls.empty());
}

// Kind 21 loads the settings; 0 and the number past the last kind are not in the table, so the
// dialog still opens, with kind 21's title, filter and extension.
TEST_F(FileDialogFlow, KindOutsideTheTableKeepsThePreviousSettings) {
  std::string name;
  dialog.ShowFileDialog(21, name, "open");
  dialog.ShowFileDialog(0, name, "open");
  dialog.ShowFileDialog(kLastFileKind + 1, name, "save");
  ASSERT_EQ(chooser.Shown.size(), 3u);
  for (const auto& r : chooser.Shown) {
    EXPECT_EQ(r.Title, "Load Pattern Bank [Triton Studio]");
    EXPECT_EQ(r.Filter, " Pattern Bank (*.ptb)|*.ptb|");
    EXPECT_EQ(r.DefaultExtension, "ptb");
  }
  // Whether the request saves comes from the mode and not from the kind, so it is set even under
  // the kept "Load" title.
  EXPECT_TRUE(chooser.Shown[2].Save);
}

// Every file a single-item load does not take says why before the chooser
// comes back: a file of another form (its length), one of a program's length
// holding what no program does, one of no bytes, one that cannot be read.
TEST_F(FileDialogFlow, SingleProgramLoadSaysWhyAndAsksAgainUntilAFileIsTaken) {
  RecordingPrompts prompts;
  const Bytes prog = test::FormedProgram(540, 1);
  Bytes damaged = prog;
  rec::Set(damaged, 57, 117);  // the type of insert effect 2
  const fs::path shortFile = dir.path() / "short.t_p", empty = dir.path() / "empty.t_p",
                 missing = dir.path() / "missing.t_p", damagedFile = dir.path() / "damaged.syx";
  // Dropping one byte of the 540 gives the 539 that the message reports.
  ASSERT_TRUE(WriteWholeFile(shortFile, prog.substr(1)));
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  ASSERT_TRUE(WriteWholeFile(damagedFile, BuildSingleProgramFile(profile, damaged, true)));
  ASSERT_TRUE(WriteWholeFile(dir.path() / "good.syx", BuildSingleProgramFile(profile, prog, true)));
  // The answers are used in this order, four refusals and then the good file, so the chooser must
  // be shown five times and the messages must come in the same order.
  chooser.Answers = {shortFile.string(), damagedFile.string(), empty.string(), missing.string(),
                     (dir.path() / "good.syx").string()};
  Bytes record;
  EXPECT_TRUE(LoadSingleProgramFile(dialog, prompts, profile, false, record));
  EXPECT_EQ(record, prog);
  EXPECT_EQ(chooser.Shown.size(), 5u);
  EXPECT_EQ(prompts.Messages,
            (std::vector<std::string>{shortFile.string() +
                                          "\nThis file is not a single program of the Triton Studio (it is 539 bytes "
                                          "long).\nNot loaded.",
                                      damagedFile.string() +
                                          "\nThis file cannot be loaded: the type of insert effect 2 is 117 (effect "
                                          "types run to 102).",
                                      empty.string() + "\nThis File is Empty!\nNot loaded.",
                                      FileUnreadableMessage(missing)}));
  // Cancelled at the second showing.
  chooser.Shown.clear();
  prompts.Messages.clear();
  chooser.Answers = {shortFile.string(), std::nullopt};
  // Emptied first, so that finding it empty afterwards shows that neither the refused file nor the
  // cancel wrote a record.
  record.clear();
  EXPECT_FALSE(LoadSingleProgramFile(dialog, prompts, profile, true, record));
  EXPECT_TRUE(record.empty());
  ASSERT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(chooser.Shown[0].Title, "Load Single MOSS Program [Triton Studio]");
  // The one message is for the short file; cancelling adds none.
  EXPECT_EQ(prompts.Messages.size(), 1u);
}

TEST_F(FileDialogFlow, SingleCombiAndDrumKitLoads) {
  RecordingPrompts prompts;
  const Bytes combi = test::FormedCombi(448, 2);
  ASSERT_TRUE(WriteWholeFile(dir.path() / "c.t_c", combi));
  chooser.Answers = {(dir.path() / "c.t_c").string()};
  Bytes record;
  EXPECT_TRUE(LoadSingleCombiFile(dialog, prompts, profile, record));
  EXPECT_EQ(record, combi);

  // A kit file of another length says so and the chooser comes back, as on
  // every single-item load; the kit is taken from the next file.
  TritonImage image(profile, RecordWidth::Model);
  // Gives kit 3 known contents, so the refused file can be shown to have changed nothing.
  // PutDrumKit answers with an empty text on success. Unlike the program and combi loads, which
  // fill a record, the kit load writes straight into the image.
  ASSERT_EQ(image.PutDrumKit(3, MakeEmptyDrumKitData()), "");
  const Bytes kit = test::FormedDrumKit(3);
  ASSERT_TRUE(WriteWholeFile(dir.path() / "k.t_d", kit));
  // One byte too many: a kit of 4112 bytes becomes the 4113 of the message.
  ASSERT_TRUE(WriteWholeFile(dir.path() / "bad.t_d", kit + "x"));
  chooser.Answers = {(dir.path() / "bad.t_d").string(), std::nullopt};
  EXPECT_FALSE(LoadSingleDrumKitFile(dialog, prompts, profile, image, 3));
  EXPECT_EQ(image.DrumKit(3), MakeEmptyDrumKitData());
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_NE(prompts.Messages[0].find("not a single drum kit of the Triton Studio (it is 4113 bytes long)"),
            std::string::npos);
  chooser.Answers = {(dir.path() / "bad.t_d").string(), (dir.path() / "k.t_d").string()};
  EXPECT_TRUE(LoadSingleDrumKitFile(dialog, prompts, profile, image, 3));
  EXPECT_EQ(image.DrumKit(3), kit);
  EXPECT_EQ(chooser.Shown.back().Title, "Load Drum Kit [Triton Studio]");
}

TEST_F(FileDialogFlow, SingleItemSavesReloadAndProposeTheName) {
  RecordingPrompts prompts;
  Bytes prog = MakeInitialProgram(profile.ModelCode);
  rec::Put(prog, 1, "Bell/Mallet 1    ");
  // The same program is saved twice and only the extension of the chosen name differs; it decides
  // between a sysex file and the bare record.
  chooser.Answers = {(dir.path() / "p.syx").string(), (dir.path() / "p.t_p").string()};
  ASSERT_TRUE(SaveSingleProgramFile(dialog, prompts, profile, prog));
  ASSERT_TRUE(SaveSingleProgramFile(dialog, prompts, profile, prog));
  // The slash cannot stand in a file name and becomes an underscore, and the blanks that pad the
  // name are dropped.
  EXPECT_EQ(chooser.Shown[0].ProposedName, "Bell_Mallet 1");
  EXPECT_EQ(chooser.Shown[0].Title, "Save Program [Triton Studio]");
  // The size fits seven bytes packed into eight for MIDI plus 7 bytes around them: 540 is 77
  // groups and one byte over, so 616 + 2 + 7 = 625. The combi below fits too: 448 is 64 groups, so
  // 512 + 7 = 519.
  EXPECT_EQ(fs::file_size(dir.path() / "p.syx"), 625u);
  EXPECT_EQ(fs::file_size(dir.path() / "p.t_p"), 540u);
  for (const char* f : {"p.syx", "p.t_p"}) {
    Bytes text, record;
    ASSERT_TRUE(ReadWholeFile(dir.path() / f, text));
    ASSERT_TRUE(ParseSingleProgramFile(text, profile, record)) << f;
    EXPECT_EQ(record, prog) << f;
  }
  chooser.Answers = {(dir.path() / "m._ms").string()};
  // No argument says that this is a MOSS program, so the title has to follow from the record
  // itself.
  ASSERT_TRUE(SaveSingleProgramFile(dialog, prompts, profile, MakeInitialMossProgram()));
  EXPECT_EQ(chooser.Shown.back().Title, "Save MOSS Program [Triton Studio]");
  chooser.Answers = {(dir.path() / "c.syx").string()};
  ASSERT_TRUE(SaveSingleCombiFile(dialog, prompts, profile, MakeInitialCombi(profile.ModelCode)));
  EXPECT_EQ(fs::file_size(dir.path() / "c.syx"), 519u);
  EXPECT_TRUE(prompts.Messages.empty());
}

TEST(FileDialogApp, TheApplicationOwnsOneDialogThatCancelsWithoutAChooser) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTritonRack, false);
  std::string name = "x";
  EXPECT_FALSE(app.FileDialogs().ShowFileDialog(1, name, "open"));
  // The settings are filled in even though no chooser is set, so the kind is looked up before the
  // dialog gives up.
  EXPECT_EQ(app.FileDialogs().Settings().Title, "Load Single Program [Triton Rack]");
  ScriptedFileChooser chooser;
  chooser.Answers.push_back("/tmp/y.t_p");
  app.FileDialogs().SetChooser(&chooser);
  EXPECT_TRUE(app.FileDialogs().ShowFileDialog(1, name, "open"));
  EXPECT_EQ(name, "/tmp/y.t_p");
}

}  // namespace
}  // namespace pel
