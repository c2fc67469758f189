// The MOSS editor control on line to the instrument stand-in: pages built
// from the table, edits sent from its sliders, lamps and popup lists, changes
// shown when they come back, and the envelope graphs' group sliders and
// handles.
#include "midi/receive_dispatcher.h"
#include "moss/ui/moss_cnt.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/ui/menus_window.h"
#include "app/ui/value_controls.h"
#include "midi/edit_buffer_documents.h"
#include "midi/sysex_messages.h"
#include "moss/moss_editor.h"
#include "moss/moss_model.h"
#include "moss/ui/moss_window.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "support/standin_session.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

Bytes MossRecord() {
  Bytes r(604, '\0');
  r.replace(0, 16, "MOSS TEST PROG  ");
  r[204] = 3;
  // EG 1: attack 10, decay 95, slope 30, release 40.
  r[221] = 10;
  r[223] = 95;
  r[225] = 30;
  r[227] = 40;
  return r;
}

class MossCntTest : public ::testing::Test {
 protected:
  MossCntTest() {
    app.Moss().BuildMossParTable();
    app.State().Edit.CurrentMode = app.Profile().Modes.ProgramEdit;
    window = new MossPanel(app);
    mossC = window->MossC();
    EXPECT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), MossRecord()));
    s.link.Sent.clear();
  }
  ~MossCntTest() override {
    delete window;
    delete dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::MENUS));
  }
  MossPageState& Page() { return app.State().Moss.Page; }
  int Byte(int pos) { return rec::Get(app.State().Program.CurrentMossProgram, pos); }
  // The program parameter changes sent, as group/parameter=value.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const Bytes& m : s.SentWith(0x41))
      out.push_back(std::to_string(rec::Get(m, 8)) + "/" + std::to_string(rec::Get(m, 10)) + "=" +
                    std::to_string(MossChangeValue(rec::Get(m, 11), rec::Get(m, 12))));
    s.link.Sent.clear();
    return out;
  }
  // A change the instrument sends, applied by the parameter-change timer.
  void FromInstrument(int group, int parameter, int value) {
    const int hi = value < 0 ? 127 : value / 128, lo = value < 0 ? value + 128 : value % 128;
    s.replies.push_back(sysex::ParameterChange(app.Profile(), app.Profile().Modes.ProgramEdit, group, parameter, hi, lo));
    s.Pump();
    ASSERT_TRUE(static_cast<ManualTimer&>(app.Receive().Road().ParTmr()).Tick());
  }
  int SliderCount() const { return static_cast<int>(mossC->findChildren<ValueSlider*>().size()); }

  test::StandInSession s;
  Application& app = s.app;
  MossPanel* window = nullptr;
  MossCnt* mossC = nullptr;
};

TEST_F(MossCntTest, BuildingAPageSendsNothingAndLeavesNothingOfALargerOne) {
  app.Moss().ShowMossPage(1);
  EXPECT_EQ(mossC->LoadedCount(), 79);
  EXPECT_EQ(SliderCount(), 4 * 16 + 8);  // 16 value sliders per envelope and the eight group sliders
  EXPECT_TRUE(mossC->HS_EG(2)->isVisibleTo(mossC));
  EXPECT_EQ(mossC->ParT(0)->text(), "EG 1");
  app.Moss().ShowMossPage(3);
  EXPECT_EQ(mossC->LoadedCount(), 14);
  EXPECT_EQ(SliderCount(), 7 + 8);
  EXPECT_EQ(mossC->ParH(30), nullptr);
  EXPECT_FALSE(mossC->HS_EG(2)->isVisibleTo(mossC));
  EXPECT_EQ(mossC->ParT(0)->text(), "Pitch");
  EXPECT_EQ(mossC->height(), 126);
  EXPECT_TRUE(Sent().empty());
  // Scale marks: 0..3 one per value, -99..99 fourteen.
  app.Moss().ShowMossPage(0);
  EXPECT_EQ(mossC->Page().At(25)->MarkCount, 4);  // Unison Type
  EXPECT_EQ(mossC->Page().At(25)->Style, 2);
  app.Moss().ShowMossPage(1);
  EXPECT_EQ(mossC->ParH(11)->MarkCount(), 14);  // Intensity -99..99
  EXPECT_EQ(mossC->Page().At(11)->Style, 3);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(MossCntTest, ATypePageSliderSendsItsOscillatorsIndexAndTheEchoLands) {
  Page().MossSelectedOsc = 1;
  app.Moss().ShowMossPage(100);  // Standard, 22 parameters
  ValueSlider* phase = mossC->ParH(7);  // entry 407 "Phase Shift", index 5
  ASSERT_NE(phase, nullptr);
  phase->SetValue(-20);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"62/27=-20"}));
  EXPECT_EQ(Byte(416 + 5), 256 - 20);
  EXPECT_EQ(mossC->ParX(7)->Text(), "-20");
  Page().MossSelectedOsc = 0;
  app.Moss().ShowMossPage(100);
  mossC->ParH(7)->SetValue(12);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"62/5=12"}));
  EXPECT_EQ(Byte(364 + 5), 12);
  // The edit is in the program built from the edit buffer.
  EXPECT_EQ(rec::Get(app.Program().BuildCurrentProgram(), 369), 12);
}

TEST_F(MossCntTest, InstrumentChangesMoveTypePageSlidersButOnlyRelabelFixedOnes) {
  Page().MossSelectedOsc = 0;
  app.Moss().ShowMossPage(100);
  FromInstrument(62, 5, 40);
  EXPECT_EQ(mossC->ParH(7)->Value(), 40);
  EXPECT_EQ(mossC->ParX(7)->Text(), "40");
  FromInstrument(62, 22 + 5, 41);  // OSC 2: stored, not shown
  EXPECT_EQ(mossC->ParH(7)->Value(), 40);
  EXPECT_EQ(Byte(421), 41);

  app.Moss().ShowMossPage(0);
  FromInstrument(40, 12, 55);  // Random Intensity, entry 8
  EXPECT_EQ(mossC->ParX(8)->Text(), "55");
  EXPECT_EQ(mossC->ParH(8)->Value(), 0);
  EXPECT_EQ(Byte(210), 55);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(MossCntTest, ALampClickSendsTheInverseAndChangesOnTheEchoOnly) {
  app.Moss().ShowMossPage(0);
  SwitchImage* hold = mossC->ParS(3);
  ASSERT_NE(hold, nullptr);
  EXPECT_EQ(hold->State(), 0);
  // Hold the echo back to see the lamp before it comes.
  std::vector<Bytes> echoes;
  auto apply = app.Midi().Hooks.UpdateFromParameterChange;
  app.Midi().Hooks.UpdateFromParameterChange = [&](const Bytes& body) { echoes.push_back(body); };
  QTest::mouseClick(hold, Qt::LeftButton);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"40/1=1"}));
  EXPECT_EQ(hold->State(), 0);
  ASSERT_EQ(echoes.size(), 1u);
  apply(echoes[0]);
  EXPECT_EQ(hold->State(), 1);
  EXPECT_EQ(Byte(205) & 0x80, 0x80);
  app.Midi().Hooks.UpdateFromParameterChange = apply;
  QTest::mouseClick(hold, Qt::LeftButton);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"40/1=0"}));
  EXPECT_EQ(hold->State(), 0);
}

TEST_F(MossCntTest, PopupListsHoldOneItemPerValue) {
  app.Moss().ShowMossPage(1);
  MENUS* menus = MENUS::Of(app);
  ASSERT_NE(menus, nullptr);
  QTest::mouseClick(mossC->ParX(10), Qt::LeftButton);  // EG 1 "Level AMS", 0..41
  ASSERT_EQ(menus->Model().Entries(PopupMenu::MossMenu).size(), 42u);
  EXPECT_EQ(menus->Model().Entries(PopupMenu::MossMenu)[16], " VELOCITY MED");
  EXPECT_EQ(menus->Menu(PopupMenu::MossMenu)->actions().size(), 42);
  EXPECT_EQ(menus->Model().MossPopupEntry, 38);
  menus->Menu(PopupMenu::MossMenu)->hide();
  menus->Model().Choose(PopupMenu::MossMenu, 7);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"54/9=7"}));
  EXPECT_EQ(mossC->ParX(10)->Text(), "LFO 2");
  // A slider's value text opens nothing.
  QTest::mouseClick(mossC->ParX(2), Qt::LeftButton);
  EXPECT_EQ(menus->Model().Entries(PopupMenu::MossMenu).size(), 1u);
}

TEST_F(MossCntTest, ATypeChosenAtEitherLabelShowsThatOscillatorsPage) {
  s.standIn.CurrentProgram = MossRecord();
  rec::Set(s.standIn.CurrentProgram, 402, 3);
  app.Moss().ShowMossPage(0);
  MENUS* menus = MENUS::Of(app);
  QTest::mouseClick(window->VoiceH(1), Qt::LeftButton);
  ASSERT_EQ(menus->Model().Entries(PopupMenu::MossMenu).size(), 9u);  // OSC 2: 0..8
  menus->Menu(PopupMenu::MossMenu)->hide();
  menus->Model().Choose(PopupMenu::MossMenu, 3);
  EXPECT_EQ(Byte(402), 3);
  EXPECT_EQ(Page().MossShownPage, 103);
  EXPECT_EQ(Page().MossSelectedOsc, 1);
  EXPECT_EQ(app.State().Moss.Table[402].ByteOffset, 415);
  EXPECT_EQ(window->VoiceH(1)->Text(), " 03: Resonance");
  // The instrument's answers: the program it made for the type comes back
  // (as the editor holds it).
  s.Pump();
  ASSERT_EQ(Byte(402), 3);

  app.Moss().ShowMossPage(0);
  QTest::mouseClick(window->VoiceH(0), Qt::LeftButton);
  ASSERT_EQ(menus->Model().Entries(PopupMenu::MossMenu).size(), 13u);
  menus->Menu(PopupMenu::MossMenu)->hide();
  // The first type left an edit not written: it goes to the instrument
  // first, and the type is made once it took it (its ACK).
  menus->Model().Choose(PopupMenu::MossMenu, 10);
  ASSERT_TRUE(app.EditBuffer(true).IsChanged());
  EXPECT_EQ(Page().MossShownPage, 103);
  ASSERT_EQ(s.replies.size(), 1u);
  s.DeliverOne();
  EXPECT_EQ(Page().MossShownPage, 110);
  EXPECT_EQ(Page().MossSelectedOsc, 0);
  EXPECT_EQ(app.State().Moss.Table[401].ByteOffset, 363);
  EXPECT_EQ(window->VoiceH(0)->Text(), " 10: Reed Model");
}

TEST_F(MossCntTest, OscillatorAndSectionButtonsShowTheirPages) {
  rec::Set(app.State().Program.CurrentMossProgram, 402, 6);
  QTest::mouseClick(window->OSCIL(1), Qt::LeftButton);
  EXPECT_EQ(Page().MossShownPage, 106);
  EXPECT_EQ(mossC->ParT(0)->text(), "6: Sync Modulation");
  const int pages[8] = {7, 1, 6, 5, 2, 3, 0, 4};
  for (int i = 0; i < 8; ++i) {
    QTest::mouseClick(window->Section(i), Qt::LeftButton);
    EXPECT_EQ(Page().MossShownPage, pages[i]) << i;
  }
  EXPECT_TRUE(Sent().empty());
}

TEST_F(MossCntTest, AGroupSliderMovesTheTimesAndBackRestoresThem) {
  app.Moss().ShowMossPage(1);
  ValueSlider* group = mossC->HS_EG(1);
  const int start = group->Value();
  emit group->MouseDown(Qt::LeftButton, QPoint());
  group->SetValue(start + 10);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"54/1=20", "54/3=99", "54/5=40", "54/7=50"}));
  EXPECT_EQ(Byte(222), 20);
  EXPECT_EQ(Byte(224), 99);
  group->SetValue(start);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"54/1=10", "54/3=95", "54/5=30", "54/7=40"}));
  EXPECT_EQ(mossC->ParH(4)->Value(), 95);
  // The graph follows: the attack ends at x 10.
  EXPECT_EQ(mossC->EGEV(0)->Line(0).p2().x(), 10);
}

TEST_F(MossCntTest, AHandleDraggedOverAnotherEnvelopeEditsThatOne) {
  app.Moss().ShowMossPage(1);
  emit mossC->EGEV(0)->HandleEntered(3);
  GraphControl* eg2 = mossC->EGEV(1);
  // x 80 units over EG 2, whose attack and decay are 0: slope 80.
  const QPoint at = eg2->pos() + eg2->ToPixels(QPointF(80, 99 - 20)).toPoint();
  mossC->DragHandleTo(0, at);
  const auto sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "55/5=" + std::to_string(mossC->ParH(26)->Value())), sent.end());
  EXPECT_GT(mossC->ParH(26)->Value(), 70);
  EXPECT_EQ(mossC->ParH(6)->Value(), 30);  // EG 1 keeps its slope
}

TEST(MossWindows, APressOnTheProgressBarRebuildsTheTable) {
  test::StandInSession s;
  Application& app = s.app;
  app.Moss().BuildMossParTable();
  QWidget bar;
  RebuildMossTableOnPress(app, &bar);
  const MossParamTable built = app.State().Moss.Table;
  app.State().Moss.Table[30].MaxValue = 5;
  QTest::mousePress(&bar, Qt::LeftButton);
  EXPECT_EQ(app.State().Moss.Table, built);
}

}  // namespace
}  // namespace pel
