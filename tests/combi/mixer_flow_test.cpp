// The mixer and signal-flow windows' logic: every mix change code as the
// instrument stand-in receives it, in combination edit and in the
// sequencer; the full refresh as a window sees it; the EQ texts; the flow
// window's slider by label; the scroll range and the lamp clicks.
#include "combi/combi_state.h"
#include "combi/mixer_flow.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/popup_menus.h"
#include "program/program_state.h"
#include "shell/popup_actions.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/test_paths.h"
#include "support/view_names.h"

namespace pel {
namespace {

using test::CombiCtlName;
using test::InstrumentStandIn;

class MixChangeTest : public ::testing::Test {
 protected:
  MixChangeTest() : app(dir.path()), standIn(kModelTriton), link(standIn) {
    app.ChooseModel(kModelTriton, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
  }
  // The 41h message the instrument must receive.
  Bytes Expected(int mode, int group, int parameter, int value) const {
    // The value is cut to 14 bits and sent as two 7-bit halves, high half first. 1200 becomes 9
    // and 48, and -1 becomes 16383, sent as 127 and 127.
    const int v = value & 0x3FFF;
    return rec::Of({0xF0, 0x42, 0x30, 0x50, 0x41, mode, 0, group, 0, parameter, v / 128, v % 128, 0xF7});
  }
  // What one call sends (empty when nothing).
  std::vector<Bytes> Sent(bool song, int stype, int sindex, int value) {
    const std::size_t before = standIn.Received.size();
    ChangeMix(app.Midi(), app.State(), song, stype, sindex, value);
    return {standIn.Received.begin() + static_cast<std::ptrdiff_t>(before), standIn.Received.end()};
  }

  test::TempDir dir;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
};

// Mix change codes fall into ranges: 0-11 for strip rows, 100-110 for insert effects, 200-210 and
// 300-310 for the master section. The test walks through each range in both modes and compares
// whole messages.
TEST_F(MixChangeTest, EveryCodeReachesItsParameter) {
  const ModeNumbers& M = app.Profile().Modes;
  const GroupNumbers& G = app.Profile().Groups;
  // Strip rows 0-11: the row map's timbre parameters.
  const int rowParameter[12] = {4, 2, 1, 13, 3, 5, 6, 7, 8, 41, 42, 40};
  // Insert-effect setting kinds 0-10, for insert effect 2: 0 control
  // channel, 1 on/off, 2 and 3 chain, 5 pan, 6 bus, 7 send 1, 8 send 2; the
  // others send nothing.
  const int kindParameter[11] = {36, 7, 32, 32, -1, 12, 17, 22, 27, -1, -1};
  for (bool song : {false, true}) {
    SCOPED_TRACE(song ? "sequencer" : "combination edit");
    const int mode = song ? M.Sequencer : M.CombiEdit;
    app.State().Edit.CurrentMode = mode;
    const int ifxGroup = song ? G.Song.Ifx : G.Combi.Ifx;
    const int mfxGroup = song ? G.Song.Mfx : G.Combi.Mfx;
    for (int row = 0; row < 12; ++row) {
      // The index counts from 0 and the group in the message from 1, so index 15 goes out as group
      // 16 and index 6 as group 7.
      const int section = song ? 15 : 6;
      EXPECT_EQ(Sent(song, row, section, 9), std::vector<Bytes>{Expected(mode, section + 1, rowParameter[row], 9)})
          << "row " << row;
    }
    for (int kind = 0; kind <= 10; ++kind) {
      // For insert effects the index goes into the parameter number and not into the group. Index
      // 2 switches on and off with parameter 7, while the lamp test below gets 8 for index 3.
      const std::vector<Bytes> sent = Sent(song, 100 + kind, 2, 1);
      if (kindParameter[kind] < 0)
        EXPECT_TRUE(sent.empty()) << "code " << 100 + kind;
      else
        EXPECT_EQ(sent, std::vector<Bytes>{Expected(mode, ifxGroup, kindParameter[kind], 1)}) << "code " << 100 + kind;
    }
    // Both bases lead to the same master effect group with the offset as parameter number: 205 and
    // 305 both send parameter 5. The index 4 leaves no trace in the message.
    for (int base : {200, 300})
      for (int p = 0; p <= 10; ++p)
        EXPECT_EQ(Sent(song, base + p, 4, 2), std::vector<Bytes>{Expected(mode, mfxGroup, p, 2)}) << base + p;
    // These codes lie just outside the ranges: 12 follows the strip rows, 99 and 111 enclose the
    // insert effects, and 211 and 311 follow the master codes.
    for (int code : {12, 99, 111, -1, 211, 311})
      EXPECT_TRUE(Sent(song, code, 1, 5).empty()) << code;
  }
}

TEST_F(MixChangeTest, NothingWhileReceivedDataApply) {
  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  app.RunFlags().ApplyingReceivedData = true;
  // The codes are taken from each range, so the flag has to stop strip, insert and master changes
  // alike.
  for (int code : {0, 1, 11, 105, 204, 309}) EXPECT_TRUE(Sent(false, code, 0, 3).empty()) << code;
  app.RunFlags().ApplyingReceivedData = false;
  // A strip beyond the mode's channels is refused.
  EXPECT_TRUE(Sent(false, 1, 8, 3).empty());
  // Index 7 is the last of the eight timbres. That it sends one message also shows that clearing
  // the flag opened the way again.
  EXPECT_EQ(Sent(false, 1, 7, 3).size(), 1u);
}

TEST_F(MixChangeTest, BusMenuSendsToTheStripsSection) {
  // "OUT 1 / 2" on the strip with index 3: bus 11 to section 4; "Global Chn"
  // of the channel menu sends 16.
  AppPopupActions actions(app);
  PopupMenus menus(app.State(), actions);
  menus.Load(app.State().Names);
  // The entry's position is itself the value sent, so the text at 11 is checked before 11 is
  // expected as the bus.
  ASSERT_EQ(menus.Entries(PopupMenu::mnuMixOut)[11], "OUT 1 / 2");
  const ModeNumbers& M = app.Profile().Modes;
  for (int mode : {M.CombiEdit, M.Sequencer}) {
    app.State().Edit.CurrentMode = mode;
    std::size_t before = standIn.Received.size();
    // The tag carries the strip index as text from the opening of the menu to the choice; "3"
    // becomes group 4. Each menu has its own tag and so needs its own call.
    menus.SetTag(PopupMenu::mnuMixOut, "3");
    menus.Choose(PopupMenu::mnuMixOut, 11);
    ASSERT_EQ(standIn.Received.size(), before + 1);
    EXPECT_EQ(standIn.Received.back(), Expected(mode, 4, 40, 11));
    menus.SetTag(PopupMenu::mnuMixCh, "3");
    menus.Choose(PopupMenu::mnuMixCh, 16);
    EXPECT_EQ(standIn.Received.back(), Expected(mode, 4, 4, 16));
  }
  // In another mode the menus reach no mixer.
  app.State().Edit.CurrentMode = M.Program;
  const std::size_t before = standIn.Received.size();
  // The tag still holds "3" from the loop, so the mode alone is what stops this choice.
  menus.Choose(PopupMenu::mnuMixOut, 11);
  EXPECT_EQ(standIn.Received.size(), before);
}

TEST_F(MixChangeTest, LampsFlipTheirFlagsAndSendIt) {
  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  const GroupNumbers& G = app.Profile().Groups;
  const int mode = app.Profile().Modes.CombiEdit;
  auto last = [&] { return standIn.Received.back(); };
  // This must be a reference, because the lamp calls read and flip the flags in the application's
  // own state.
  auto& on = app.State().Combi.CombiEffectOnFlags;
  on[3] = 0;
  on[6] = 1;
  app.State().Combi.InsertChainFlags[1] = 0;
  // Indexes 0-4 are insert effects, with parameter 5 + index: 3 gives 8. Index 6 goes to the
  // master group instead, as parameter 3. The value sent is the flag after the flip.
  ClickEffectLamp(app.Midi(), app.State(), 3);
  EXPECT_EQ(last(), Expected(mode, G.Combi.Ifx, 8, 1));
  ClickEffectLamp(app.Midi(), app.State(), 6);
  EXPECT_EQ(last(), Expected(mode, G.Combi.Mfx, 3, 0));
  ClickInsertChainLamp(app.Midi(), app.State(), 1);
  EXPECT_EQ(last(), Expected(mode, G.Combi.Ifx, 31, 1));
  // This lamp keeps its state in the caller's tag, which the call rewrites. "1" turns to "0", and
  // "7" counts as off and so turns to "1".
  std::string tag = "1";
  ClickChainLamp(app.Midi(), tag);
  EXPECT_EQ(tag, "0");
  EXPECT_EQ(last(), Expected(mode, G.Combi.Mfx, 6, 0));
  tag = "7";
  ClickChainLamp(app.Midi(), tag);
  EXPECT_EQ(tag, "1");
  EXPECT_EQ(last(), Expected(mode, G.Combi.Mfx, 6, 1));
  std::string direction = "0";
  const std::size_t before = standIn.Received.size();
  ClickChainDirection(app.Midi(), direction, false);  // chain off: refused
  EXPECT_EQ(standIn.Received.size(), before);
  EXPECT_EQ(direction, "0");
  // With the chain on, direction "0" flips and 1 goes out as parameter 7; the lamp above uses
  // parameter 6.
  ClickChainDirection(app.Midi(), direction, true);
  EXPECT_EQ(last(), Expected(mode, G.Combi.Mfx, 7, 1));
}

TEST(MixerFlowLe, LampsOfInsertEffectsTwoToFiveRefused) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTritonLE, false);
  InstrumentStandIn standIn(kModelTritonLE);
  test::StandInOutput link(standIn);
  app.RunFlags().OfflineMode = false;
  app.Midi().SetOutput(&link);
  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  // A copy is needed here: with a reference the comparison below would hold whatever the clicks
  // changed.
  const auto flags = app.State().Combi.CombiEffectOnFlags;
  for (int k = 1; k <= 4; ++k) ClickEffectLamp(app.Midi(), app.State(), k);
  EXPECT_TRUE(standIn.Received.empty());
  EXPECT_EQ(app.State().Combi.CombiEffectOnFlags, flags);
  // Index 0 is the one insert effect whose lamp works on this model, and 5 is the first master
  // effect. Their two messages show that the silence before came from the index and not from the
  // connection.
  ClickEffectLamp(app.Midi(), app.State(), 0);
  ClickEffectLamp(app.Midi(), app.State(), 5);
  EXPECT_EQ(standIn.Received.size(), 2u);
  // The flow window's insert-effect labels of effects 2-5 are refused.
  EXPECT_FALSE(FlowLabelSlider(CombiCtl::iBusIFX, 3, true, true));
  EXPECT_TRUE(FlowLabelSlider(CombiCtl::iBusIFX, 0, true, true));
}

TEST(MixerFlow, ChannelTexts) {
  struct Case {
    int byte3;
    const char* text;
  };
  // The low five bits hold the channel, and 16 or more there reads as global. 47 is 32 + 15 and
  // gives channel 16, 0x22 is 32 + 2 and gives channel 3, and 31 stays at 31 and gives GBL.
  for (const Case& c : {Case{16, "GBL"}, Case{0, "Ch.1"}, Case{47, "Ch.16"}, Case{0x22, "Ch.3"}, Case{31, "GBL"}})
    EXPECT_EQ(MixerChannelText(c.byte3), c.text) << c.byte3;
}

TEST(MixerFlow, EqTextsInTenths) {
  // Gains low, mid, high; frequencies; Q.
  Bytes eq = rec::Of({220, 36, 0, 0, 97, 195, 48, 0, 0, 0, 0, 0});
  std::optional<MixerEq> e = MakeMixerEq(eq);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->GainText[0], "-18.0 dB ");
  // Gains are signed half decibels: 220 - 256 = -36, which reads as -18.0, and 36 reads as 18.0.
  EXPECT_EQ(e->Gain[0], -36);
  EXPECT_EQ(e->GainText[1], "18.0 dB ");
  EXPECT_EQ(e->GainText[2], "0.0 dB ");
  // Frequencies are indexes into a list and not values in hertz: 0 is 20 Hz, 97 is 10000 Hz and
  // 195 is 20000 Hz.
  EXPECT_EQ(e->FreqText[0], "20 Hz ");
  EXPECT_EQ(e->FreqText[1], "10000 Hz ");
  EXPECT_EQ(e->FreqText[2], "20000 Hz ");
  EXPECT_EQ(e->Freq[2], 195);
  struct Q {
    int byte;
    const char* text;
  };
  // Q is 0.5 plus a tenth for each step, so 48 gives 0.5 + 4.8 = 5.3. A zero after the point is
  // dropped: 95 gives 10 and 5 gives 1.
  for (const Q& q : {Q{48, "5.3"}, Q{11, "1.6"}, Q{95, "10"}, Q{0, "0.5"}, Q{5, "1"}}) {
    // Positions count from 1 here, so 7 is the Q byte, which was 48 in the list above.
    rec::Set(eq, 7, q.byte);
    EXPECT_EQ(MakeMixerEq(eq)->QText, q.text) << q.byte;
    EXPECT_EQ(MakeMixerEq(eq)->Q, q.byte);
  }
  rec::Set(eq, 2, 255);
  EXPECT_EQ(MakeMixerEq(eq)->GainText[1], "-0.5 dB ");
  rec::Set(eq, 2, 128);  // not above 128: read as it stands
  EXPECT_EQ(MakeMixerEq(eq)->Gain[1], 128);
  EXPECT_FALSE(MakeMixerEq(""));
  // Six bytes end just before the Q byte, so no result can be made from them.
  EXPECT_FALSE(MakeMixerEq(Bytes(6, '\0')));
}

TEST(MixerFlow, EqSectionByMode) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  AppState& s = app.State();
  const ModeNumbers& M = app.Profile().Modes;
  s.Edit.CurrentMode = M.Combi;
  // Addresses are compared and not contents: the function must hand out the section inside the
  // live edit buffer, so that its caller sees later edits. Plain combination mode uses the edit
  // buffer too.
  EXPECT_EQ(ModeEqSection(s), &s.Combi.CombiEditBuffer->MasterEq);
  s.Edit.CurrentMode = M.ProgramEdit;
  EXPECT_EQ(ModeEqSection(s), &s.Program.ProgramEditBuffer->Eq);
  s.Edit.CurrentMode = M.Sequencer;
  EXPECT_EQ(ModeEqSection(s), &s.Combi.SongSetupEditBuffer->MasterEq);
  s.Edit.CurrentMode = M.Global;
  EXPECT_EQ(ModeEqSection(s), nullptr);
}

TEST(MixerFlow, FlowSliderByLabel) {
  struct Case {
    CombiCtl label;
    int index, code, max, marks;
    bool centred, textBox;
  };
  const Case cases[] = {
      {CombiCtl::iLev, 3, 1, 127, 13, false, true},      {CombiCtl::iPan, 3, 2, 127, 13, false, false},
      {CombiCtl::iBus, 2, 11, 13, 14, false, true},      {CombiCtl::iSend1, 5, 9, 127, 13, false, true},
      {CombiCtl::iSend2, 5, 10, 127, 13, false, true},   {CombiCtl::iPanIFX1, 4, 105, 127, 13, true, true},
      {CombiCtl::iSendI1, 1, 107, 127, 13, true, true},  {CombiCtl::iSendI2, 1, 108, 127, 13, true, true},
      {CombiCtl::iBusIFX, 0, 106, 7, 8, true, true},     {CombiCtl::iReturn, 1, 205, 127, 13, true, true},
      {CombiCtl::iChainSig, 0, 308, 2, 3, true, true},   {CombiCtl::iChainLev, 0, 309, 127, 13, true, true},
  };
  // The codes are those ChangeMix takes, so a slider's code and index can go straight into a mix
  // change. Long ranges get 13 marks, while short ones get one for each value: a bus maximum of 13
  // has 14 marks, 7 has 8 and 2 has 3.
  for (const Case& c : cases) {
    const std::optional<FlowSlider> s = FlowLabelSlider(c.label, c.index, false, true);
    ASSERT_TRUE(s) << CombiCtlName(c.label);
    EXPECT_EQ(s->Code, c.code);
    EXPECT_EQ(s->Index, c.index);
    EXPECT_EQ(s->Maximum, c.max);
    EXPECT_EQ(s->Marks, c.marks);
    EXPECT_EQ(s->Centred, c.centred) << CombiCtlName(c.label);
    EXPECT_EQ(s->TextBox, c.textBox) << CombiCtlName(c.label);
  }
  // The chain labels while the chain is off, labels that are no value.
  EXPECT_FALSE(FlowLabelSlider(CombiCtl::iChainLev, 0, false, false));
  EXPECT_FALSE(FlowLabelSlider(CombiCtl::iChainSig, 0, false, false));
  EXPECT_FALSE(FlowLabelSlider(CombiCtl::iInst, 0, false, true));
  EXPECT_FALSE(FlowLabelSlider(CombiCtl::iIFX, 0, false, true));
  // Insert effects have the indexes 0-4, so 5 is refused.
  EXPECT_FALSE(FlowLabelSlider(CombiCtl::iBusIFX, 5, false, true));
}

TEST(MixerFlow, ScrollMaximumAndTextNumbers) {
  // Whole 180-twip steps, halved, halves to the even number.
  EXPECT_EQ(MixerScrollMaximum(12840), 36);  // 71 steps: 35.5 -> 36
  // 2519 twips hold 13 whole steps; the 179 left over do not count towards a fourteenth.
  EXPECT_EQ(MixerScrollMaximum(13 * 180 + 179), 6);  // 13 steps: 6.5 -> 6
  EXPECT_EQ(MixerScrollMaximum(15 * 180), 8);         // 7.5 -> 8
  EXPECT_EQ(MixerScrollMaximum(14 * 180), 7);
  EXPECT_EQ(MixerScrollMaximum(0), 0);
  // The number is read from the front after any spaces and ends at the first character that does
  // not fit, so "-5x" gives -5. Text with no leading number gives 0.
  EXPECT_EQ(TextBoxNumber("20"), 20);
  EXPECT_EQ(TextBoxNumber(" 64"), 64);
  EXPECT_EQ(TextBoxNumber("L/R"), 0);
  EXPECT_EQ(TextBoxNumber("-5x"), -5);
  EXPECT_EQ(TextBoxNumber(""), 0);
}

}  // namespace
}  // namespace pel
