// The arranger's logic: source and destination, new program locations (the
// GM family refused), renames that follow a timbre's twins, arrangement files
// and the write of the destination with its ticked programs.
#include <deque>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "combi/combi_arranger.h"
#include "combi/triton_combi_class.h"
#include "combi/combi_editor.h"
#include "files/combi_with_programs.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::FormedCombi;
using test::FormedProgram;

class CombiArrangerTest : public ::testing::Test {
 protected:
  explicit CombiArrangerTest(int model = kModelTriton)
      : app(dir.path(), {}, &prompts), standIn(model), link(standIn), arranger(app) {
    app.ChooseModel(model, false);
    for (int k = 0; k < 8; ++k) {
      Bytes program = FormedProgram(540, 40 + k);
      rec::Set(program, 205, 0);  // not a MOSS program
      rec::Put(program, 1, "Program " + std::to_string(k) + "        ");
      EXPECT_EQ(app.Image().PutProgram(0, 10 + k, program), "");
    }
  }
  // A combination whose timbre t plays A(10 + t), timbre 5 sharing timbre
  // 2's program.
  Bytes Source() {
    const ModelProfile& p = app.Profile();
    Bytes c = FormedCombi(p.CombiRecordLength(), 7);
    rec::Put(c, 1, "Arranged Combi  ");
    for (int t = 0; t < 8; ++t) {
      const int at = p.Combi.TimbreStart(t + 1);
      rec::Set(c, at, t == 4 ? 11 : 10 + t);
      rec::Set(c, at + 1, 0);
      rec::Set(c, at + 2, t == 6 ? 64 : 0);  // timbre 7 off
    }
    return c;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  test::InstrumentStandIn standIn;
  test::StandInOutput link;
  CombiArranger arranger;
};

TEST_F(CombiArrangerTest, DestinationStaysUntilResetAndTakesNewLocations) {
  ASSERT_TRUE(arranger.SetSource(Source()));
  EXPECT_FALSE(arranger.HasDestination());
  EXPECT_FALSE(arranger.SetNewProgramDes(0, 1, 5));  // nothing to change yet
  arranger.ResetDestination();
  ASSERT_TRUE(arranger.HasDestination());
  EXPECT_EQ(arranger.Combi_Type_New.CData, arranger.Combi_Type_Arr.CData);
  EXPECT_TRUE(arranger.DefaultWriteTick(0));
  EXPECT_FALSE(arranger.DefaultWriteTick(6));

  // The GM bank, a variation bank and g d are refused; nothing changes.
  const int gm = app.Profile().ProgramBankCount;
  for (int bn : {gm, gm + 3, gm + 10}) {
    prompts.Messages.clear();
    EXPECT_FALSE(arranger.SetNewProgramDes(2, bn, 5));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{"GM Bank cannot be selected to Write Programs!"});
    EXPECT_EQ(arranger.LocationText(2), "A:012");
  }
  // Bank B, program 5: the timbre keeps its program and shows B:005.
  ASSERT_TRUE(arranger.SetNewProgramDes(2, 1, 5));
  EXPECT_EQ(arranger.LocationText(2), "B:005");
  EXPECT_EQ(arranger.Combi_Type_New.ProgramName(2), "Program 2       ");
  EXPECT_EQ(arranger.Combi_Type_New.Program_Data(2), app.Image().Program(0, 12));

  // A new source leaves the destination as it was.
  Bytes other = Source();
  rec::Put(other, 1, "Another Combi   ");
  ASSERT_TRUE(arranger.SetSource(other));
  EXPECT_EQ(arranger.Combi_Type_New.Name, "Arranged Combi  ");
  EXPECT_EQ(arranger.LocationText(2), "B:005");
  // Too short a source changes nothing.
  EXPECT_FALSE(arranger.SetSource("short"));
  EXPECT_EQ(arranger.Combi_Type_Arr.Name, "Another Combi   ");
  arranger.ResetDestination();
  EXPECT_EQ(arranger.LocationText(2), "A:012");
}

TEST_F(CombiArrangerTest, RenamingATimbreRenamesItsTwins) {
  ASSERT_TRUE(arranger.SetSource(Source()));
  arranger.ResetDestination();
  arranger.RenameTimbre(1, "Twin Pad");
  const Triton_Combi_Class& d = arranger.Combi_Type_New;
  EXPECT_EQ(d.ProgramName(1), "Twin Pad        ");
  EXPECT_EQ(d.ProgramName(4), "Twin Pad        ");  // same location A:011
  EXPECT_EQ(GetEmbeddedProgram(d.CData, 4).substr(0, 16), "Twin Pad        ");
  EXPECT_EQ(d.ProgramName(2), "Program 2       ");
  EXPECT_EQ(arranger.Combi_Type_Arr.ProgramName(1), "Program 1       ");  // the source keeps its name
  // Once apart, the twins rename alone.
  ASSERT_TRUE(arranger.SetNewProgramDes(4, 2, 0));
  arranger.RenameTimbre(1, "Alone");
  EXPECT_EQ(d.ProgramName(1), "Alone           ");
  EXPECT_EQ(d.ProgramName(4), "Twin Pad        ");
  arranger.RenameCombi("A very long combination name");
  EXPECT_EQ(d.Name, "A very long comb");
  EXPECT_EQ(d.CData.substr(0, 16), "A very long comb");
}

TEST_F(CombiArrangerTest, ArrangementFilesRoundTripAndRefuseBrokenBlocks) {
  ASSERT_TRUE(arranger.SetSource(Source()));
  arranger.ResetDestination();
  ASSERT_TRUE(arranger.SetNewProgramDes(3, 1, 9));
  arranger.RenameTimbre(3, "Saved");
  const Bytes saved = arranger.Combi_Type_New.CData;
  const Bytes text = ArrangementFileText(saved);
  EXPECT_EQ(text.substr(0, 10), ">c_arr0000");
  EXPECT_EQ(text.substr(text.size() - 10), "<c_arr0000");
  const auto path = dir.path() / "saved.tcpr";
  ASSERT_TRUE(WriteWholeFile(path, text));
  const Bytes loaded = Load_Arr_Files(path, app.Profile(), prompts);
  ASSERT_EQ(loaded, saved);
  CombiArranger again(app);
  ASSERT_TRUE(again.SetSource(loaded));
  EXPECT_EQ(again.Combi_Type_Arr.COMBI_DATA(), arranger.Combi_Type_New.COMBI_DATA());
  for (int t = 0; t < 8; ++t) EXPECT_EQ(again.Combi_Type_Arr.Program_Data(t), arranger.Combi_Type_New.Program_Data(t));
  EXPECT_EQ(again.Combi_Type_Arr.BankName(3) + ":" + again.Combi_Type_Arr.ProgramNo(3), "B:009");

  // A bare combination loads (its programs come from the image).
  EXPECT_EQ(ArrangementOfText(ArrangementFileText(Source()), app.Profile()), Source());
  // Broken blocks load nothing.
  const ModelProfile& p = app.Profile();
  const std::size_t firstBlock = static_cast<std::size_t>(p.CombiRecordLength());
  Bytes shortCombi = saved;
  shortCombi.erase(10, 1);
  Bytes shortProgram = saved;
  shortProgram.erase(firstBlock + 10 + 100, 1);
  Bytes longProgram = saved;
  longProgram.insert(firstBlock + 10 + 100, "x");
  Bytes tail = saved + "junk";
  Bytes unclosed = saved.substr(0, saved.size() - 3);
  for (const Bytes& broken : {shortCombi, shortProgram, longProgram, tail, unclosed, Bytes(saved.substr(0, 400))})
    EXPECT_TRUE(ArrangementOfText(ArrangementFileText(broken), p).empty());
  EXPECT_TRUE(ArrangementOfText(saved, p).empty());  // no block
  EXPECT_TRUE(ArrangementOfText("<c_arr0000" + saved + ">c_arr0000", p).empty());  // closing tag first
  EXPECT_TRUE(Load_Arr_Files(dir.path() / "missing.tcpr", p, prompts).empty());
  // A file refused says why: one of no bytes, one holding no arrangement.
  const auto empty = dir.path() / "empty.tcpr", broken = dir.path() / "broken.tcpr";
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  ASSERT_TRUE(WriteWholeFile(broken, ArrangementFileText(shortCombi)));
  prompts.Messages.clear();
  EXPECT_TRUE(Load_Arr_Files(empty, p, prompts).empty());
  EXPECT_TRUE(Load_Arr_Files(broken, p, prompts).empty());
  EXPECT_EQ(prompts.Messages,
            (std::vector<std::string>{empty.string() + "\nThis File is Empty!\nNot loaded.",
                                      broken.string() + "\nThis file is not a combination arrangement of the " +
                                          p.ModelName + ".\nNot loaded."}));
}

// An arrangement file is read by position: a combination named like the
// closing tag still loads whole.
TEST_F(CombiArrangerTest, ACombinationNamedLikeTheClosingTagLoads) {
  Bytes named = Source();
  rec::Put(named, 1, "<c_arr0000>c_ar");
  EXPECT_EQ(ArrangementOfText(ArrangementFileText(named), app.Profile()), named);
}

// On the Triton LE the timbres' programs are its own compact 444-byte
// records: an arrangement saved there loads again, block by block.
TEST(CombiArrangerLe, ASavedArrangementLoadsAgain) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTritonLE, false);
  const ModelProfile& p = app.Profile();
  for (int k = 0; k < 8; ++k) ASSERT_EQ(app.Image().PutProgram(0, 10 + k, FormedProgram(444, 40 + k)), "");
  Bytes c = FormedCombi(p.CombiRecordLength(), 7);
  for (int t = 0; t < 8; ++t) {
    const int at = p.Combi.TimbreStart(t + 1);
    rec::Set(c, at, 10 + t);
    rec::Set(c, at + 1, 0);
  }
  Triton_Combi_Class withPrograms(app.State());
  withPrograms.Initialize(c);
  CombiArranger arranger(app);
  ASSERT_TRUE(arranger.SetSource(withPrograms.CData));
  arranger.ResetDestination();
  const Bytes saved = arranger.Combi_Type_New.CData;
  ASSERT_EQ(arranger.Combi_Type_New.Program_Data(3), FormedProgram(444, 43));
  const auto path = dir.path() / "le.tcpr";
  ASSERT_TRUE(WriteWholeFile(path, ArrangementFileText(saved)));
  EXPECT_EQ(Load_Arr_Files(path, p, prompts), saved);
}

TEST_F(CombiArrangerTest, BankLabelsOfLocationsAndTheUsedInList) {
  const ModelProfile& p = app.Profile();
  const int c = p.CombiBankCount;
  EXPECT_EQ(CombiLocationBankLabel(p, false, 1), "B");
  EXPECT_EQ(CombiLocationBankLabel(p, false, c), "xA");
  EXPECT_EQ(CombiLocationBankLabel(p, true, c), "H");
  EXPECT_EQ(CombiLocationBankLabel(p, true, c + 1), "I");
  EXPECT_EQ(UsedInBankLabel(p, false, c), "EXB-A");
  EXPECT_EQ(UsedInBankLabel(p, true, c), "H");

  // Combination B007 uses A011 in timbres 1 and 3.
  Bytes user = Source();
  rec::Put(user, 1, "User Of Eleven  ");
  for (int t = 0; t < 8; ++t) rec::Set(user, p.Combi.TimbreStart(t + 1), t == 0 || t == 2 ? 11 : 99);
  ASSERT_EQ(app.Image().PutCombi(1, 7, user), "");
  ASSERT_TRUE(arranger.SetSource(Source()));
  EXPECT_TRUE(arranger.CombisUsing(1).empty());  // no destination yet
  arranger.ResetDestination();
  const std::vector<std::string> lines = arranger.CombisUsing(1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "B:007 User Of Eleven   Chn . 1 . 3"), lines.end());
}

TEST_F(CombiArrangerTest, WriteLeavesTheCombinationAndTheTickedProgramsAtTheInstrument) {
  app.RunFlags().OfflineMode = false;
  app.Midi().SetOutput(&link);
  link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
  ASSERT_TRUE(arranger.SetSource(Source()));
  arranger.ResetDestination();
  ASSERT_TRUE(arranger.SetNewProgramDes(1, 1, 100));
  ASSERT_TRUE(arranger.SetNewProgramDes(4, 1, 101));
  arranger.RenameTimbre(1, "Written Two");
  arranger.RenameCombi("Written Combi");
  arranger.ChangeCMB(2, 9);
  const Bytes otherProgram = standIn.Image.Program(0, 12);
  const std::size_t before = standIn.Received.size();
  std::array<bool, 8> ticks{};
  ticks[1] = ticks[4] = true;
  arranger.Write(ticks);
  std::vector<int> functions;
  for (std::size_t i = before; i < standIn.Received.size(); ++i) functions.push_back(rec::Get(standIn.Received[i], 5));
  EXPECT_EQ(functions, (std::vector<int>{0x4D, 0x4C, 0x4C}));  // one element per ACK
  EXPECT_EQ(standIn.Image.Combi(2, 9), arranger.Combi_Type_New.COMBI_DATA());
  EXPECT_EQ(standIn.Image.Combi(2, 9).substr(0, 16), "Written Combi   ");
  EXPECT_EQ(standIn.Image.Program(1, 100), arranger.Combi_Type_New.Program_Data(1));
  EXPECT_EQ(standIn.Image.Program(1, 100).substr(0, 16), "Written Two     ");
  EXPECT_EQ(standIn.Image.Program(1, 101), app.Image().Program(0, 11));
  EXPECT_EQ(standIn.Image.Program(0, 12), otherProgram);  // not ticked, not written
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  // The loop-back stored the same in the editor's image.
  EXPECT_EQ(app.Image().Combi(2, 9), arranger.Combi_Type_New.COMBI_DATA());
  EXPECT_EQ(app.Image().Program(1, 100).substr(0, 16), "Written Two     ");
}

// A write over the current combination slot or the current program slot
// puts what it wrote into the editor, off-line and on-line, once the send is
// over: a later WRITE of the edit buffer keeps the arrangement.
TEST_F(CombiArrangerTest, WriteOverTheCurrentSlotsPutsTheirNewRecordsIntoTheEditor) {
  // The instrument's answers are handled after the message that caused
  // them has gone out whole, as the program's input queue does.
  std::deque<Bytes> replies;
  link.Receive = [&](const Bytes& reply) { replies.push_back(reply); };
  auto handleReplies = [&] {
    while (!replies.empty()) {
      const Bytes reply = replies.front();
      replies.pop_front();
      app.Receive().ReceiveSysEx(reply);
    }
  };
  for (const bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "off-line" : "on-line");
    app.RunFlags().OfflineMode = offline;
    app.Midi().SetOutput(offline ? nullptr : &link);
    EditState& e = app.State().Edit;
    e.CurrentCombiBank = 2;
    e.CurrentCombiNumber = 9;
    e.CurrentProgramBank = 1;
    e.CurrentProgramNumber = 100;
    ASSERT_TRUE(arranger.SetSource(Source()));
    arranger.ResetDestination();
    ASSERT_TRUE(arranger.SetNewProgramDes(1, 1, 100));
    arranger.RenameTimbre(1, offline ? "Off-line Two" : "On-line Two");
    arranger.RenameCombi(offline ? "Off-line Combi" : "On-line Combi");
    ASSERT_TRUE(arranger.ChangeCMB(2, 9));
    std::array<bool, 8> ticks{};
    ticks[1] = true;
    const std::size_t before = standIn.Received.size();
    ASSERT_TRUE(arranger.Write(ticks));
    handleReplies();
    EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
    EXPECT_EQ(app.Image().Combi(2, 9), arranger.Combi_Type_New.COMBI_DATA());
    EXPECT_EQ(app.Combi().BuildCurrentCombi(), app.Image().Combi(2, 9));
    EXPECT_EQ(app.Image().Program(1, 100), arranger.Combi_Type_New.Program_Data(1));
    EXPECT_EQ(app.Program().BuildCurrentProgram(), app.Image().Program(1, 100));
    if (!offline) {
      // Each element went out after the ACK of the one before; the current
      // dumps came after the last.
      std::vector<int> functions;
      for (std::size_t i = before; i < standIn.Received.size(); ++i) functions.push_back(rec::Get(standIn.Received[i], 5));
      EXPECT_EQ(functions, (std::vector<int>{0x4D, 0x4C, 0x49, 0x40}));
      EXPECT_EQ(standIn.CurrentCombi, app.Image().Combi(2, 9));
      EXPECT_EQ(standIn.CurrentProgram, app.Image().Program(1, 100));
    }
  }
}

// Combination banks by model: the internal banks, then the EXB banks where
// the model has them. A location in any other bank is refused when chosen
// and at the write, which then sends and writes nothing.
TEST_F(CombiArrangerTest, ADestinationBankTheModelLacksIsRefused) {
  struct Case {
    int model;
    bool extreme;
    int bank;
    bool has;
  };
  for (const Case c : {Case{kModelTriton, false, 3, true}, Case{kModelTriton, false, 4, false},
                       Case{kModelTritonLE, false, 2, true}, Case{kModelTritonLE, false, 3, false},
                       Case{kModelTritonStudio, false, 5, true}, Case{kModelTritonStudio, false, 11, true},
                       Case{kModelTritonStudio, false, 12, false}, Case{kModelTritonRack, false, 12, true},
                       Case{kModelTritonRack, false, 13, false}, Case{kModelTriton, false, -1, false}}) {
    ModelProfile p;
    SelectModel(p, c.model, 0, nullptr);
    EXPECT_EQ(ModelHasCombiBank(p, c.bank), c.has) << c.model << " " << c.bank;
  }
  EXPECT_EQ(MissingCombiBankMessage(app.Profile(), false, 4),
            "The Triton KBD has no Combination Bank xA!\nChoose one of its banks A to D.");

  app.RunFlags().OfflineMode = false;
  app.Midi().SetOutput(&link);
  link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
  ASSERT_TRUE(arranger.SetSource(Source()));
  arranger.ResetDestination();
  ASSERT_TRUE(arranger.ChangeCMB(1, 5));
  EXPECT_FALSE(arranger.ChangeCMB(4, 5));  // "xA" on a keyboard without EXB banks
  EXPECT_EQ(arranger.Combi_Type_New.CombiBn, 1);
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], MissingCombiBankMessage(app.Profile(), false, 4));

  // A destination that holds such a bank all the same is not written.
  arranger.Combi_Type_New.CombiBn = 4;
  const std::size_t before = standIn.Received.size();
  const Bytes image = app.Image().Combi(4, 5);
  std::array<bool, 8> ticks{};
  ticks.fill(true);
  EXPECT_FALSE(arranger.Write(ticks));
  EXPECT_EQ(standIn.Received.size(), before);
  EXPECT_EQ(app.Image().Combi(4, 5), image);
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  ASSERT_EQ(prompts.Messages.size(), 2u);
  EXPECT_EQ(prompts.Messages[1], MissingCombiBankMessage(app.Profile(), false, 4));
}

}  // namespace
}  // namespace pel
