// The program and combination bank kinds of the part files: 5 and 40 (bank
// F) load a program bank, 7 a combination bank; 6, 41 and 8 save them.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "banks/working_store.h"
#include "files/part_files.h"
#include "support/bank_file_fixtures.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::PatternedRecord;

class BankPartFiles : public ::testing::Test {
 protected:
  void Model(int code) {
    app.ChooseModel(code, false);
    app.FileDialogs().SetChooser(&chooser);
    for (int b = 0; b < app.Profile().ProgramBankCount; ++b) FillInitialProgramBank(app.Profile(), app.Image(), b);
    for (int b = 0; b < app.Profile().CombiBankCount; ++b) FillInitialCombiBank(app.Profile(), app.Image(), b);
  }
  std::string Write(const std::string& name, const Bytes& data) {
    EXPECT_TRUE(WriteWholeFile(dir.path() / name, data));
    return (dir.path() / name).string();
  }
  Bytes Read(const std::string& name) const {
    Bytes text;
    ReadWholeFile(dir.path() / name, text);
    return text;
  }
  static Bytes Records(int count, int size, int seed = 0) {
    Bytes out;
    // Programs and combinations of their form (effect types to 102).
    for (int k = 0; k < count; ++k)
      out += size == 448 || size == 352 ? test::FormedCombi(size, seed + k) : test::FormedProgram(size, seed + k);
    return out;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  ScriptedFileChooser chooser;
};

TEST_F(BankPartFiles, ProgramBankLoadsIntoItsBankByTheBanksRecordSize) {
  Model(kModelTriton);
  const Bytes bank = Records(128, 540, 3);
  ASSERT_TRUE(ReadPartFile(app, app.Image(), 1, kKindProgramBankLoad, Write("b.tpb", bank)));
  EXPECT_EQ(app.Image().Program(1, 0), bank.substr(0, 540));
  EXPECT_EQ(app.Image().Program(1, 127), bank.substr(127 * 540, 540));
  EXPECT_EQ(app.Image().ProgramBankTitle, (dir.path() / "b.tpb").string());
  // A bank of MOSS programs never lands in an ordinary bank: the reader
  // gives bank F's words for the caller to say once.
  const Bytes moss = Records(128, 604, 9);
  std::string why;
  EXPECT_FALSE(ReadPartFile(app, app.Image(), 1, kKindProgramBankLoad, Write("m.tpb", moss), &why));
  EXPECT_EQ(why, MossBankElsewhereMessage((dir.path() / "m.tpb").string(), "Bank B"));
  EXPECT_EQ(app.Image().Program(1, 0), bank.substr(0, 540));
  // Bank F takes it, and refuses a regular bank with its message.
  ASSERT_TRUE(ReadPartFile(app, app.Image(), kMossBank, kKindMossBankLoad, Write("m.tpb", moss)));
  EXPECT_EQ(app.Image().Program(kMossBank, 5), moss.substr(5 * 604, 604));
  why.clear();
  EXPECT_FALSE(ReadPartFile(app, app.Image(), kMossBank, kKindMossBankLoad, Write("r.tpb", bank), &why));
  EXPECT_EQ(why, NotAMossBankMessage((dir.path() / "r.tpb").string(), 540));
  // The same in SysEx form; a file of the LE's SysEx length is no regular bank here.
  const Bytes sysex = test::SavedProgramBankFile(app.Profile(), app.Image(), 1, true);
  ASSERT_EQ(sysex.size(), 79004u);
  why.clear();
  EXPECT_FALSE(ReadPartFile(app, app.Image(), kMossBank, kKindMossBankLoad, Write("r.syx", sysex), &why));
  EXPECT_EQ(why, NotAMossBankMessage((dir.path() / "r.syx").string(), 540));
  why.clear();
  EXPECT_FALSE(ReadPartFile(app, app.Image(), kMossBank, kKindMossBankLoad, Write("le.syx", Bytes(64960, 'x')), &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(why.find("This is not a MOSS bank File"), std::string::npos);
  // The reader itself shows nothing: what it refused is its caller's to say.
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(app.Image().Program(kMossBank, 5), moss.substr(5 * 604, 604));
}

TEST_F(BankPartFiles, CombinationBankLoadsRawOrSysExAndRefusesOtherSizes) {
  Model(kModelTritonLE);
  const Bytes bank = Records(128, 352, 1);
  ASSERT_TRUE(ReadPartFile(app, app.Image(), 2, kKindCombiBankLoad, Write("c.tcb", bank)));
  EXPECT_EQ(app.Image().Combi(2, 9), bank.substr(9 * 352, 352));
  EXPECT_EQ(app.Image().CombiBankTitle, (dir.path() / "c.tcb").string());
  EXPECT_FALSE(ReadPartFile(app, app.Image(), 0, kKindCombiBankLoad, Write("x.tcb", Bytes(57344, 'x'))));
  EXPECT_FALSE(ReadPartFile(app, app.Image(), 0, kKindCombiBankLoad, (dir.path() / "missing.tcb").string()));
}

TEST_F(BankPartFiles, BankSavesWriteRawOrSysExByTheChosenName) {
  Model(kModelTriton);
  const Bytes bank = Records(128, 540, 4);
  ASSERT_TRUE(ReadPartFile(app, app.Image(), 2, kKindProgramBankLoad, Write("in.tpb", bank)));
  chooser.Answers = {(dir.path() / "out.tpb").string(), (dir.path() / "out.syx").string(), std::nullopt};
  ASSERT_TRUE(SavePartToFile(app, app.Image(), 2, kKindProgramBankSave));
  EXPECT_EQ(Read("out.tpb"), bank);
  ASSERT_TRUE(SavePartToFile(app, app.Image(), 2, kKindProgramBankSave));
  std::vector<Bytes> records;
  ASSERT_TRUE(ParseProgramBankFile(Read("out.syx"), app.Profile(), 2, records));
  EXPECT_EQ(records[7], bank.substr(7 * 540, 540));
  EXPECT_FALSE(SavePartToFile(app, app.Image(), 2, kKindProgramBankSave));  // Cancel

  const Bytes combis = Records(128, 448, 2);
  ASSERT_TRUE(ReadPartFile(app, app.Image(), 3, kKindCombiBankLoad, Write("in.tcb", combis)));
  chooser.Answers = {(dir.path() / "out.tcb").string()};
  ASSERT_TRUE(SavePartToFile(app, app.Image(), 3, kKindCombiBankSave));
  EXPECT_EQ(Read("out.tcb"), combis);
  // A bank the image lacks is named and not saved.
  app.Image().DropCombiBank(1);
  EXPECT_FALSE(SavePartToFile(app, app.Image(), 1, kKindCombiBankSave));
  EXPECT_EQ(prompts.Messages.back(), "There is no Combination Bank B  Loaded!");
}

}  // namespace
}  // namespace pel
