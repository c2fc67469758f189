// The global record accessor, category renaming and menus, and what the
// arpeggiator, EQ and valve windows show and send by mode.
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/initial_records.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "drums_arp_global/arp_eq_valve.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/global_data.h"
#include "midi/midi_sender.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "support/model_profiles.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

// Keeps a copy of each message in the order sent, so a test can check what was sent, or that
// nothing was.
class RecordingOutput : public MidiOutput {
 public:
  void SendMessage(const Bytes& m) override { Sent.push_back(m); }
  std::vector<Bytes> Sent;
};

// Each test gets a fresh application over its own temporary folder. dir must stay declared before
// app, because members are built in declaration order and app takes dir's path.
class GlobalArpTest : public ::testing::Test {
 protected:
  explicit GlobalArpTest() : app(dir.path()) { Use(kModelTriton, false); }
  void Use(int code, bool extreme) {
    app.ChooseModel(code, extreme);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&out);
    // PutGlobal answers with an error text, so the empty string means the record was taken. The
    // accessor and category tests read and write this record.
    EXPECT_EQ(app.Image().PutGlobal(MakeInitialGlobal(app.Profile().ModelCode)), "");
  }
  void Mode(int mode) { app.State().Edit.CurrentMode = mode; }
  // (group, parameter, value) of the 41h changes sent.
  std::vector<std::array<int, 3>> Changes() const {
    std::vector<std::array<int, 3>> r;
    // Other messages are skipped, so an empty result means no 41h change, not that nothing was
    // sent. Positions in rec::Get count from 1.
    for (const Bytes& m : out.Sent)
      if (rec::Get(m, 5) == 0x41) {
        int v = rec::Get(m, 11) * 128 + rec::Get(m, 12);
        // The value travels as two 7-bit halves, 14 bits in two's complement: -50 arrives as 127
        // and 78, 127 * 128 + 78 = 16334, and 16334 - 16384 = -50.
        if (v >= 8192) v -= 16384;
        r.push_back({rec::Get(m, 8), rec::Get(m, 10), v});
      }
    return r;
  }
  test::TempDir dir;
  Application app;
  RecordingOutput out;
};

TEST_F(GlobalArpTest, GlobalAccessorReadsSignedFieldsAndClampsTheTune) {
  GlobalDataAccess g = GlobalData(app);
  g.Set(kGlobalMasterTune, -50);
  // A negative value is stored as its two's complement byte: 256 - 50 = 206.
  EXPECT_EQ(g.Byte(kGlobalMasterTune), 206);
  g.Set(kGlobalMasterTune, 200);  // a byte no tune value gives
  // As a signed byte 200 is -56, below the tune's lowest value, so the reading stops at -50.
  EXPECT_EQ(MasterTuneOf(g), -50);
  g.Set(kGlobalTranspose, 244);
  EXPECT_EQ(g.Signed(kGlobalTranspose), -12);
  // Program Auto Arp is bit 3 of byte 5; the others stay.
  g.Set(kGlobalSwitches, 0xE7);
  g.SetBit(kGlobalSwitches, 3, 1);
  EXPECT_EQ(g.Byte(kGlobalSwitches), 0xEF);
  EXPECT_EQ(g.Byte(900), 0);
  g.Set(900, 5);  // outside the record: nothing
  EXPECT_EQ(g.Record().size(), 850u);
  // The tables adjoin: 16 rows of 12 bytes end at 200, the 128 note bytes fill 201 to 328, and the
  // program category names begin at 329.
  EXPECT_EQ(OctaveScaleByte(15, 11), 200);
  EXPECT_EQ(AllNoteScaleByte(127), 328);
}

TEST_F(GlobalArpTest, RenamingACategoryWritesSixteenCharactersToRecordAndTable) {
  EXPECT_EQ(RenameCategory(app, 0, 2, "Bells and more mallets!!!"), "Bells and more m");
  // Names lie 16 bytes apart, so category 2 starts 32 bytes after the first. The 16 program names
  // take 256 bytes, which puts the first combi name at 585.
  EXPECT_EQ(rec::Mid(app.Image().GlobalData(), 329 + 32, 16), "Bells and more m");
  EXPECT_EQ(app.Profile().ProgramCategoryNames[2], "Bells and more m");
  // A short name is padded with spaces to the full 16, so nothing of the old name remains behind
  // it.
  EXPECT_EQ(RenameCategory(app, 1, 15, "Hits"), "Hits            ");
  EXPECT_EQ(rec::Mid(app.Image().GlobalData(), 585 + 240, 16), "Hits            ");
  EXPECT_EQ(app.Profile().CombiCategoryNames[15], "Hits            ");
  // Categories run from 0 to 15; 16 is refused with an empty result.
  EXPECT_EQ(RenameCategory(app, 0, 16, "x"), "");
}

TEST_F(GlobalArpTest, AudioColumnsAndTextsByModel) {
  EXPECT_EQ(AudioInputColumns(app.Profile()), 2);
  EXPECT_EQ(AudioInputColumns(test::Profile(kModelTritonStudio, true)), 4);
  EXPECT_EQ(AudioInputColumns(test::Profile(kModelTritonStudio, false)), 6);
  EXPECT_EQ(AudioValueText(1, 0), "L63");
  // Pan texts count away from 63, the centre: 0 is 63 steps left and 127 is 64 steps right.
  EXPECT_EQ(AudioValueText(1, 63), "CNT");
  EXPECT_EQ(AudioValueText(1, 127), "R64");
  EXPECT_EQ(AudioValueText(4, 13), "");
  EXPECT_EQ(AudioValueText(0, 127), "127");
}

TEST_F(GlobalArpTest, CategoryMenusDispatchByTag) {
  CategoryMenus& menus = app.State().Arp.Categories;
  int library = -1, shown = -1;
  menus.ProgramTargets["l"] = [&](int n) { library = n; };
  menus.ShowProgramCategory = [&](int n) { shown = n; };
  // A category chosen while no program is held changes nothing.
  menus.Choose(app, false, 9);
  EXPECT_EQ(shown, -1);
  Bytes program = MakeInitialProgram(kModelTriton);
  // The high four bits are set so that the later checks can show a new category replaces only the
  // low four: 0x50 with category 9 becomes 0x59.
  rec::Set(program, app.Profile().Program.CategoryOffset, 0x50);
  ASSERT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), program));
  menus.ProgramTag = "l";
  menus.Choose(app, false, 7);
  EXPECT_EQ(library, 7);
  // The tag serves one choice and is then cleared, so the next choice goes to the program window
  // instead of the library.
  EXPECT_TRUE(menus.ProgramTag.empty());
  EXPECT_EQ(rec::Get(app.State().Program.ProgramEditBuffer->Common, 3), 0x50);
  menus.Choose(app, false, 9);  // the program window's panel
  EXPECT_EQ(rec::Get(app.State().Program.ProgramEditBuffer->Common, 3), 0x59);
  EXPECT_EQ(shown, 9);
  menus.ProgramTag = "moss";  // nobody registered: nothing happens
  menus.Choose(app, false, 3);
  EXPECT_EQ(rec::Get(app.State().Program.ProgramEditBuffer->Common, 3), 0x59);
  ASSERT_TRUE(app.Combi().LoadCombiIntoEditor(test::LoadKey(), MakeInitialCombi(kModelTriton)));
  // The true flag picks the combi side, so the held combi changes.
  menus.Choose(app, true, 4);
  EXPECT_EQ(rec::Get(app.State().Combi.CombiEditBuffer->Common, 1), 4);
  EXPECT_TRUE(Changes().empty());
}

TEST_F(GlobalArpTest, ArpeggioSectionValuesAndTexts) {
  const Bytes arp = rec::Of({10, 16 + 32, 101, 128, 206, 0x05, 96, 36, 127, 1});
  EXPECT_EQ(ArpPatternOf(arp), 266);
  EXPECT_EQ(ArpValueOf(arp, 1), 4);
  EXPECT_EQ(ArpValueText(app, 1, 4), "4T");
  EXPECT_EQ(ArpValueText(app, 2, ArpValueOf(arp, 2)), "1");
  // The second byte packs several settings: the same 21 reads as "4" for value 1 and "2" for value
  // 2.
  EXPECT_EQ(ArpValueText(app, 1, ArpValueOf(rec::Of({0, 21}), 1)), "4");
  EXPECT_EQ(ArpValueText(app, 2, ArpValueOf(rec::Of({0, 21}), 2)), "2");
  // Just past the numeric range, 101 and 128 stand for words rather than numbers.
  EXPECT_EQ(ArpValueText(app, 3, 101), "STEP");
  EXPECT_EQ(ArpValueText(app, 4, 128), "KEY");
  EXPECT_EQ(ArpValueOf(arp, 5), -50);
  EXPECT_EQ(ArpValueOf(arp, 8), 1);
  EXPECT_EQ(ArpValueText(app, 10, 96), "C7");
  EXPECT_EQ(ArpValueText(app, 0, 999), "999");  // beyond the patterns: the number
}

TEST_F(GlobalArpTest, ArpeggiatorSendsByMode) {
  const ModeNumbers& m = app.Profile().Modes;
  Mode(m.Program);
  // In plain program mode the call sends no message at all; the same call in program edit gives
  // the first change below.
  SendArpParameter(app, 3, 50);
  EXPECT_TRUE(out.Sent.empty());
  Mode(m.ProgramEdit);
  SendArpParameter(app, 3, 50);
  SendArpSettingsParameter(app, 0, 120);
  Mode(m.CombiEdit);
  app.State().Arp.CurrentArpeggiator = 1;
  SendArpParameter(app, 12, 90);
  SendArpSettingsParameter(app, 3, 1);
  Mode(m.Sequencer);
  SendArpParameter(app, 5, -50);
  // The mode picks the group: program edit uses 29 for arpeggiator parameters and 28 for settings,
  // combi edit 11 and 9, the sequencer 53.
  EXPECT_EQ(Changes(), (std::vector<std::array<int, 3>>{{29, 3, 50}, {28, 0, 120}, {11, 12, 90}, {9, 3, 1}, {53, 5, -50}}));
}

TEST_F(GlobalArpTest, EqTextsAndChannelMenu) {
  EXPECT_EQ(SignedGain(250), -6);
  // Gain counts in half decibels: byte 250 is -6, shown as -3.0 dB.
  EXPECT_EQ(EqValueText(app, 1, SignedGain(250)), "-3.0 dB ");
  EXPECT_EQ(EqValueText(app, 2, 0), "0.0 dB ");
  EXPECT_EQ(EqValueText(app, 6, 195), "20000 Hz ");
  EXPECT_EQ(EqValueText(app, 4, 0), "20 Hz ");
  EXPECT_EQ(EqValueText(app, 7, 0), "0.5");
  EXPECT_EQ(EqValueText(app, 7, 95), "10");
  EXPECT_EQ(EqValueText(app, 8, 99), "99");  // beyond the source table
  // Channels count from 0, so 0 shows as Channel 1 and 16, after the last real channel, means the
  // global one. A number beyond that is shown as it is.
  EXPECT_EQ(EqChannelText(16), " Global Channel");
  EXPECT_EQ(EqChannelText(0), " Channel 1");
  EXPECT_EQ(EqChannelText(40), "40");
}

TEST_F(GlobalArpTest, ValveLabelsAndSends) {
  EXPECT_EQ(ValveLabel(2, 64), " 64");
  EXPECT_EQ(ValveLabel(7, 3), "IFX  3");
  EXPECT_EQ(ValveLabel(10, 0), "Chn.  0");
  EXPECT_EQ(ValveLabel(10, 16), "GLB CHN");
  EXPECT_EQ(ValveLabel(1, 1), "Final");
  const ModeNumbers& m = app.Profile().Modes;
  Mode(m.ProgramEdit);
  Send_Korg_Valve(app, 0, 1);
  Send_Korg_Valve(app, 10, 3);  // no MIDI channel in program edit
  app.State().Edit.CurrentProgramIsMoss = true;
  Send_Korg_Valve(app, 9, 5);
  Mode(m.CombiEdit);
  Send_Korg_Valve(app, 10, 16);
  Mode(m.Sequencer);
  Send_Korg_Valve(app, 2, 7);
  // Five sends leave three changes: valve 10 in program edit and valve 2 in the sequencer add
  // none. With a MOSS program held, valve 9 goes out in group 78.
  EXPECT_EQ(Changes(), (std::vector<std::array<int, 3>>{{36, 10, 1}, {78, 19, 5}, {18, 23, 16}}));
  ASSERT_NE(ValveValue(app, 10), nullptr);
  // Valve 10 is the last with a stored value; a caller must check for null beyond it.
  EXPECT_EQ(ValveValue(app, 11), nullptr);
}

}  // namespace
}  // namespace pel
