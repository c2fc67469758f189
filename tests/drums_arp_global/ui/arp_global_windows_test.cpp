// The arpeggiator, Global Settings, audio, scale, EQ, valve and pattern
// windows on real data, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <functional>

#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/prompts.h"
#include "app/text_helpers.h"
#include "app/ui/value_controls.h"
#include "banks/working_store.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/global_data.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "drums_arp_global/ui/subsystem_controls.h"
#include "midi/receive_dispatcher.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "shell/ui/window_hooks.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::StandInSession;

void Click(QWidget* w, QPoint at = QPoint(3, 3)) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

class ArpGlobalWindowsTest : public ::testing::Test {
 protected:
  explicit ArpGlobalWindowsTest(int model = kModelTriton, bool extreme = false) : s(model, extreme) {
    InstallArpGlobalWindows(s.app, nullptr);
    HookPatternWindows(s.app);
    EXPECT_EQ(s.app.Image().PutGlobal(MakeInitialGlobal(s.app.Profile().ModelCode)), "");
    const ModelProfile& p = s.app.Profile();
    for (int n = 0; n <= p.LastUserPattern; ++n) EXPECT_EQ(s.app.Patterns().PutUserPattern(n, MakeInitialPattern()), "") << n;
  }
  // Every pattern the editor's image holds, by absolute number.
  std::vector<Bytes> Patterns() {
    std::vector<Bytes> all;
    for (int n = 0; n < TritonImage::kMaxPatterns; ++n) all.push_back(s.app.Image().Pattern(n));
    return all;
  }
  ~ArpGlobalWindowsTest() override {
    for (int i = 0; i < kWindowCount; ++i)
      delete dynamic_cast<FrameWindow*>(s.app.Windows().Loaded(static_cast<WindowId>(i)));
  }
  template <typename W>
  W* Window(WindowId id) {
    return dynamic_cast<W*>(s.app.Windows().Get(id));
  }
  void Mode(int mode) { s.app.State().Edit.CurrentMode = mode; }
  // (group, parameter, value) of the 41h changes sent.
  std::vector<std::array<int, 3>> Changes() const {
    std::vector<std::array<int, 3>> r;
    for (const Bytes& m : s.SentWith(0x41)) r.push_back({rec::Get(m, 8), rec::Get(m, 10), rec::Get(m, 11) * 128 + rec::Get(m, 12)});
    return r;
  }
  void LoadProgram(std::function<void(Bytes&)> edit) {
    Bytes program = MakeInitialProgram(s.app.Profile().ModelCode);
    edit(program);
    s.app.Program().LoadProgramIntoEditor(test::LoadKey(), program);
  }

  // "&Load Pattern Bank" of the Pattern Edit window, shown and active, as
  // the user chooses it: a click on its File panel, then on the item.
  void LoadPatternBankFromPatternEdit() {
    s.app.Windows().Show(WindowId::BANKS_Arp);
    auto* edit = Window<BANKS_Arp>(WindowId::BANKS_Arp);
    ASSERT_TRUE(edit && edit->isVisible());
    edit->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(edit));
    CommandPanel* file = nullptr;
    for (CommandPanel* panel : edit->findChildren<CommandPanel*>())
      if (panel->text() == "File") file = panel;
    ASSERT_NE(file, nullptr);
    QTest::mouseClick(file, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* load = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == "&Load Pattern Bank ") load = a;
    ASSERT_NE(load, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(load).center());
  }

  StandInSession s;
};

TEST_F(ArpGlobalWindowsTest, ArpeggiatorShowsTheProgramsSectionAndKeepsRangesOrdered) {
  const ModeNumbers& m = s.app.Profile().Modes;
  const int arp = s.app.Profile().Program.Arp.start;
  LoadProgram([&](Bytes& p) {
    rec::Set(p, arp + 1, 16);
    rec::Set(p, arp + 4, 206);
    rec::Set(p, arp + 8, 64);  // top velocity
    rec::Set(p, arp + 9, 10);  // bottom velocity
  });
  Mode(m.ProgramEdit);
  ShowArpeggiatorWindow(s.app);
  auto* w = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  ASSERT_TRUE(w && w->isVisible());
  EXPECT_TRUE(s.app.State().Arp.ArpWindowVisible);
  EXPECT_EQ(w->ArpP[1]->Text(), "4T");
  EXPECT_EQ(w->ArpP[2]->Text(), "1");
  EXPECT_EQ(w->ArpP[5]->Text(), "-50");
  EXPECT_EQ(w->ArpV[5]->Value(), -50);
  s.link.Sent.clear();
  w->ArpV[13]->SetValue(90);
  EXPECT_EQ(Changes(), (std::vector<std::array<int, 3>>{{29, 12, 90}, {29, 13, 90}}));
  EXPECT_EQ(w->ArpP[12]->Text(), "90");  // the update road followed
  // In program play nothing is sent.
  s.link.Sent.clear();
  Mode(m.Program);
  w->ArpV[3]->SetValue(20);
  EXPECT_TRUE(Changes().empty());
}

TEST_F(ArpGlobalWindowsTest, EditOpensPatternEditForUserPatternsOnly) {
  Mode(s.app.Profile().Modes.ProgramEdit);
  ShowArpeggiatorWindow(s.app);
  auto* w = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  s.app.State().Edit.CurrentPattern = 2;
  QTest::keyClick(w, Qt::Key_E);
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Pattern P02 ALT1 Selected!\r\nSelect User Pattern to edit.");
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::BANKS_Arp), nullptr);
  s.app.State().Edit.CurrentPattern = 8;
  QTest::keyClick(w, Qt::Key_E);
  auto* edit = dynamic_cast<BANKS_Arp*>(s.app.Windows().Loaded(WindowId::BANKS_Arp));
  ASSERT_TRUE(edit && edit->isVisible());
  EXPECT_EQ(edit->Desc->Text(), "003 Initial Pattern ");
  // A click on the cell of tone 2 at step 0 switches it on through the model.
  s.link.Sent.clear();
  PatternCanvas* c = edit->Canvas;
  Click(c, QPoint(PatternCanvas::ColumnLeft(0) + 3, PatternCanvas::RowTop(2) + 3));
  EXPECT_EQ(rec::Get(s.app.Patterns().UserPattern(3), 38), 0x04);
  EXPECT_EQ(c->Cells[2][0].second, 1);
  ASSERT_EQ(s.SentWith(0x6D).size(), 1u);
  // Esc closes (hides) the arpeggiator window.
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

// Pattern Edit, active: Esc with its pattern list dropped open closes the
// list only; so does Esc with a bar's value list open (which does not take
// the focus). Then Esc closes the window.
TEST_F(ArpGlobalWindowsTest, EscClosesAListDroppedOpenBeforeThePatternEditWindow) {
  Mode(s.app.Profile().Modes.ProgramEdit);
  ShowArpeggiatorWindow(s.app);
  auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  ASSERT_NE(arp, nullptr);
  s.app.State().Edit.CurrentPattern = 8;
  QTest::keyClick(arp, Qt::Key_E);
  auto* edit = dynamic_cast<BANKS_Arp*>(s.app.Windows().Loaded(WindowId::BANKS_Arp));
  ASSERT_TRUE(edit && edit->isVisible());
  edit->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(edit));
  CommandPanel* select = nullptr;
  for (CommandPanel* p : edit->findChildren<CommandPanel*>())
    if (p->text() == "Select Pattern") select = p;
  ASSERT_NE(select, nullptr);
  Click(select);
  ASSERT_TRUE(edit->PatList->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), edit->PatList);
  QTest::keyClick(edit->PatList, Qt::Key_Escape);
  EXPECT_FALSE(edit->PatList->isVisible());
  EXPECT_TRUE(edit->isVisible());

  // A press on the pitch bar of step 2 opens its value list.
  PatternCanvas* c = edit->Canvas;
  c->setFocus();
  const QPoint bar(PatternCanvas::ColumnLeft(2) + 3, PatternCanvas::PanelTop(kBarPitch) + 40);
  QTest::mousePress(c, Qt::LeftButton, {}, bar);
  QTest::mouseRelease(c, Qt::LeftButton, {}, bar);
  ASSERT_TRUE(edit->Scroller->isVisible());
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, edit->Scroller);
  QTest::keyClick(focus ? focus : edit, Qt::Key_Escape);
  EXPECT_FALSE(edit->Scroller->isVisible());
  EXPECT_TRUE(edit->isVisible());

  focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : edit, Qt::Key_Escape);
  EXPECT_FALSE(edit->isVisible());
}

// Only a hand chooses a pattern. The Arpeggiator's list taking the focus (the
// window activated, a Tab: Qt makes a row current), and
// Pattern Edit's list dropped open with the focus choose nothing and send
// nothing; Esc there keeps the pattern. A click on a row chooses it, once.
TEST_F(ArpGlobalWindowsTest, OnlyAClickChoosesAPatternNotTheFocusOrTheProgram) {
  Mode(s.app.Profile().Modes.ProgramEdit);
  ShowArpeggiatorWindow(s.app);
  auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  ASSERT_TRUE(arp && arp->isVisible());
  s.app.State().Edit.CurrentPattern = 8;
  s.link.Sent.clear();
  arp->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(arp));
  arp->PtList->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), arp->PtList);
  EXPECT_EQ(s.app.State().Edit.CurrentPattern, 8);
  EXPECT_TRUE(Changes().empty());

  QTest::keyClick(arp, Qt::Key_E);
  auto* edit = dynamic_cast<BANKS_Arp*>(s.app.Windows().Loaded(WindowId::BANKS_Arp));
  ASSERT_TRUE(edit && edit->isVisible());
  edit->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(edit));
  s.link.Sent.clear();
  CommandPanel* select = nullptr;
  for (CommandPanel* p : edit->findChildren<CommandPanel*>())
    if (p->text() == "Select Pattern") select = p;
  ASSERT_NE(select, nullptr);
  Click(select);
  ASSERT_TRUE(edit->PatList->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), edit->PatList);
  QTest::keyClick(edit->PatList, Qt::Key_Escape);
  EXPECT_FALSE(edit->PatList->isVisible());
  EXPECT_EQ(s.app.State().Edit.CurrentPattern, 8);
  EXPECT_EQ(edit->Desc->Text(), "003 Initial Pattern ");
  EXPECT_TRUE(Changes().empty());

  const int row = s.app.Profile().FirstUserPattern + 5;
  QListWidgetItem* item = arp->PtList->item(row);
  ASSERT_NE(item, nullptr);
  arp->PtList->scrollToItem(item);
  QTest::mouseClick(arp->PtList->viewport(), Qt::LeftButton, {}, arp->PtList->visualItemRect(item).center());
  EXPECT_EQ(s.app.State().Edit.CurrentPattern, row);
  EXPECT_EQ(Changes().size(), 1u);
}

// A step change made on the instrument (6Dh) moves the step's bar in Pattern
// Edit as it moves its value label, sends nothing back, and Reset then works
// from the bars as shown.
TEST_F(ArpGlobalWindowsTest, AReceivedStepChangeMovesItsBarAndSendsNothingBack) {
  Mode(s.app.Profile().Modes.ProgramEdit);
  ShowArpeggiatorWindow(s.app);
  auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  ASSERT_NE(arp, nullptr);
  s.app.State().Edit.CurrentPattern = 8;  // user pattern 3
  QTest::keyClick(arp, Qt::Key_E);
  auto* edit = dynamic_cast<BANKS_Arp*>(s.app.Windows().Loaded(WindowId::BANKS_Arp));
  ASSERT_TRUE(edit && edit->isVisible());
  PatternCanvas* canvas = edit->Canvas;
  const PatternStepView& view = s.app.Patterns().Steps();
  ASSERT_EQ(view.CurrentStep, 0);
  // The 6Dh the instrument sends: user pattern 3, a step, tone 0, a
  // parameter and its 14-bit value; the pattern queue's timer applies it.
  auto receive = [&](int step, int parameter, int value) {
    const int v = value & 0x3FFF;
    s.app.Receive().ReceiveSysEx(s.standIn.Header() +
                                 rec::Of({0x6D, 0, 0, 3, step, 0, 0, parameter, v >> 7, v & 0x7F, 0xF7}));
    s.app.Receive().Road().ArParTmr().OnTick();
  };
  struct Case {
    const char* what;
    int step, parameter, value, bar, stored;
    std::string label;
  };
  const Case cases[] = {
      {"pitch -12", 4, 6, -12, kBarPitch, 244, "-12"},
      {"gate legato", 5, 7, 101, kBarGate, 101, FormatGateLength(101)},
      {"velocity KEY", 6, 8, 128, kBarVelocity, 128, "KEY"},
      {"flam 30", 7, 9, 30, kBarFlam, 30, "30"},
  };
  s.link.Sent.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    receive(c.step, c.parameter, c.value);
    EXPECT_EQ(rec::Get(s.app.Patterns().UserPattern(3), PatternStepByte(c.step, c.bar + 1)), c.stored);
    EXPECT_EQ(edit->ComTP[static_cast<std::size_t>(c.bar)]->Text(), c.label);
    EXPECT_EQ(canvas->Bars[static_cast<std::size_t>(c.bar)][static_cast<std::size_t>(c.step)], c.value);
    EXPECT_EQ(view.StepBars[static_cast<std::size_t>(c.bar)][static_cast<std::size_t>(c.step)], c.value);
    EXPECT_EQ(view.CurrentStep, 0);
    EXPECT_TRUE(s.link.Sent.empty());
  }
  // The other labels show the changed step's values from the bars.
  receive(4, 9, -5);
  EXPECT_EQ(edit->ComTP[kBarPitch]->Text(), "-12");
  EXPECT_EQ(edit->ComTP[kBarFlam]->Text(), "-5");
  EXPECT_EQ(canvas->Bars[kBarFlam][4], -5);
  EXPECT_TRUE(s.link.Sent.empty());

  // Edit > Reset > Pitch sets the bar the instrument moved back to 0: one
  // change, for step 4.
  QAction* resetPitch = nullptr;
  for (QAction* a : arp->mnuEdit->actions())
    if (a->menu() && a->text() == "&Reset")
      for (QAction* r : a->menu()->actions())
        if (r->text() == "&Pitch") resetPitch = r;
  ASSERT_NE(resetPitch, nullptr);
  resetPitch->trigger();
  const auto sent = s.SentWith(0x6D);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(rec::Get(sent[0], 9), 4);    // step
  EXPECT_EQ(rec::Get(sent[0], 12), 6);   // pitch
  EXPECT_EQ(rec::Get(sent[0], 14), 0);
  EXPECT_EQ(canvas->Bars[kBarPitch][4], 0);
  EXPECT_EQ(rec::Get(s.app.Patterns().UserPattern(3), PatternStepByte(4, 1)), 0);
}

TEST_F(ArpGlobalWindowsTest, GlobalSettingsShowTuneAndRenameCategories) {
  Bytes global = s.app.Image().GlobalData();
  rec::Set(global, 1, 200);
  rec::Set(global, 7, 14);
  ASSERT_EQ(s.app.Image().PutGlobal(global), "");
  s.app.Windows().Show(WindowId::A_Cnt_Glb);
  auto* g = Window<A_Cnt_Glb>(WindowId::A_Cnt_Glb);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->GlV0->Value(), -50);
  EXPECT_EQ(g->GlP0->Text(), "427.47 Hz");
  EXPECT_EQ(g->TPv[7]->Text(), "MFX SEND 2:CC#91");
  g->StartRename(0, 4);
  ASSERT_TRUE(g->ReText->isVisible());
  g->ReText->setText("Voices");
  QTest::keyClick(g->ReText, Qt::Key_Return);
  EXPECT_FALSE(g->ReText->isVisible());
  EXPECT_EQ(rec::Mid(s.app.Image().GlobalData(), 329 + 64, 16), "Voices          ");
  EXPECT_EQ(g->PrGrid->item(4, 1)->text(), "Voices          ");
  EXPECT_EQ(s.app.Profile().ProgramCategoryNames[4], "Voices          ");
  // SEND delivers the record as a global dump.
  s.link.Sent.clear();
  g->Send();
  ASSERT_EQ(s.SentWith(0x51).size(), 1u);
  EXPECT_EQ(s.standIn.Image.GlobalData(), s.app.Image().GlobalData());
  // The tune button writes the middle of the range.
  g->GlV0->SetValue(g->GlV0->Min() + (g->GlV0->Max() - g->GlV0->Min()) / 2);
  EXPECT_EQ(rec::Get(s.app.Image().GlobalData(), 1), 0);
}

// Esc typed in the focused rename box of the active window cancels the
// rename, in Global Settings (a program category) and in Pattern Edit (the
// user pattern's name): the box closes, the window stays open, and the data
// stays as it was, after a click elsewhere and the commit of open edits (what
// the quit does) too; the next Esc closes the window.
TEST_F(ArpGlobalWindowsTest, EscInAnOpenRenameBoxCancelsTheRename) {
  struct Road {
    const char* name;
    std::function<QWidget*()> open;  // the window, its box open and focused
    std::function<QLineEdit*(QWidget*)> box;
    std::function<void(QWidget*)> clickElsewhere;
  };
  Mode(s.app.Profile().Modes.ProgramEdit);
  s.app.State().Edit.CurrentPattern = 8;
  auto activate = [](QWidget* w) {
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
  };
  const Road roads[] = {
      {"GlobalSettings",
       [&]() -> QWidget* {
         s.app.Windows().Show(WindowId::A_Cnt_Glb);
         auto* g = Window<A_Cnt_Glb>(WindowId::A_Cnt_Glb);
         if (!g || !activate(g)) return nullptr;
         QTest::mouseClick(g->PrGrid->viewport(), Qt::LeftButton, {}, g->PrGrid->visualItemRect(g->PrGrid->item(4, 1)).center());
         return g;
       },
       [](QWidget* w) { return static_cast<A_Cnt_Glb*>(w)->ReText; },
       [](QWidget* w) {
         QTableWidget* grid = static_cast<A_Cnt_Glb*>(w)->CmGrid;
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 0)).center());
       }},
      {"PatternEdit",
       [&]() -> QWidget* {
         ShowArpeggiatorWindow(s.app);
         QTest::keyClick(Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp), Qt::Key_E);
         auto* edit = dynamic_cast<BANKS_Arp*>(s.app.Windows().Loaded(WindowId::BANKS_Arp));
         if (!edit || !activate(edit)) return nullptr;
         QTest::mouseClick(edit->Desc, Qt::LeftButton);
         return edit;
       },
       [](QWidget* w) { return static_cast<BANKS_Arp*>(w)->ReText; },
       [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(1, 1)); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const Bytes global = s.app.Image().GlobalData();
    const Bytes pattern = s.app.Patterns().UserPattern(3);
    const std::string category = s.app.Profile().ProgramCategoryNames[4];
    QWidget* w = road.open();
    ASSERT_NE(w, nullptr);
    QLineEdit* box = road.box(w);
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->selectAll();
    QTest::keyClicks(box, "Cancelled Kit");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(w->isVisible()) << "Esc in the box closed the window";
    road.clickElsewhere(w);
    s.app.Windows().CommitOpenEdits();
    EXPECT_TRUE(s.app.Image().GlobalData() == global);
    EXPECT_TRUE(s.app.Patterns().UserPattern(3) == pattern);
    EXPECT_EQ(s.app.Profile().ProgramCategoryNames[4], category);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible()) << "the next Esc left the window open";
    EXPECT_TRUE(s.app.Patterns().UserPattern(3) == pattern);
  }
}

TEST_F(ArpGlobalWindowsTest, ScaleAndAudioWriteTheirBytes) {
  auto* scale = Window<A_Cnt_Scale>(WindowId::ScaleWindow);
  scale->DisplayScale(0);
  scale->HS->SetValue(15);
  scale->VS[11]->SetValue(-1);
  EXPECT_EQ(rec::Get(s.app.Image().GlobalData(), 200), 255);
  EXPECT_EQ(scale->SSP[11]->Text(), "-1");
  scale->DisplayScale(1);
  scale->ChooseOctave(10);
  scale->VS[7]->SetValue(5);  // note 127
  EXPECT_EQ(rec::Get(s.app.Image().GlobalData(), 328), 5);
  EXPECT_FALSE(scale->VS[8]->isEnabled());  // no note 128
  const Bytes before = s.app.Image().GlobalData();
  scale->VS[8]->SetValue(9);
  EXPECT_EQ(s.app.Image().GlobalData(), before);

  auto* audio = Window<A_Cnt_Audio>(WindowId::AudioInput);
  audio->ShowWindow();
  EXPECT_EQ(audio->Columns(), 2);
  audio->Slider(842)->SetValue(0);
  EXPECT_EQ(audio->Label(842)->Text(), "L63");
  EXPECT_EQ(rec::Get(s.app.Image().GlobalData(), 842), 0);
  EXPECT_EQ(audio->Slider(851), nullptr);
}

class ExtremeWindowsTest : public ArpGlobalWindowsTest {
 protected:
  ExtremeWindowsTest() : ArpGlobalWindowsTest(kModelTritonStudio, true) {}
};

TEST_F(ExtremeWindowsTest, AudioColumnsValveLampAndEq) {
  EXPECT_EQ(Window<A_Cnt_Audio>(WindowId::AudioInput)->Columns(), 4);
  const ModeNumbers& m = s.app.Profile().Modes;
  Mode(m.ProgramEdit);
  s.app.Windows().Show(WindowId::ValveSet);
  auto* v = Window<ValveSet>(WindowId::ValveSet);
  ASSERT_TRUE(v);
  s.link.Sent.clear();
  Click(v->ValvON);
  Click(v->ValvON);
  EXPECT_EQ(Changes(), (std::vector<std::array<int, 3>>{{36, 10, 1}, {36, 10, 0}}));
  s.link.Sent.clear();
  Mode(m.Sequencer);
  Click(v->ValvON);
  v->TPs[4]->SetValue(90);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(s.app.State().Program.Valve.ValveGain, 90);

  Mode(m.ProgramEdit);
  const int eq = s.app.Profile().Program.Eq.start;
  LoadProgram([&](Bytes& p) { rec::Set(p, eq, 250); });
  s.app.Windows().Show(WindowId::A_Cnt_EQ);
  auto* e = Window<A_Cnt_EQ>(WindowId::A_Cnt_EQ);
  EXPECT_EQ(e->PGain[0]->Text(), "-3.0 dB ");
  EXPECT_EQ(e->KGain[0]->Value(), -6);
  s.link.Sent.clear();
  e->CntCh->actions()[3]->trigger();
  EXPECT_TRUE(Changes().empty());
  e->KGain[1]->SetValue(4);
  EXPECT_EQ(Changes(), (std::vector<std::array<int, 3>>{{39, 1, 4}}));
  EXPECT_EQ(e->PGain[1]->Text(), "2.0 dB ");
}

class StudioWindowsTest : public ArpGlobalWindowsTest {
 protected:
  StudioWindowsTest() : ArpGlobalWindowsTest(kModelTritonStudio, false) {}
};

TEST_F(StudioWindowsTest, AudioShowsSixColumnsAndNoValveWindow) {
  auto* audio = Window<A_Cnt_Audio>(WindowId::AudioInput);
  EXPECT_EQ(audio->Columns(), 6);
  audio->ShowWindow();
  audio->Slider(870)->SetValue(3);  // bus of mLAN input 2
  EXPECT_EQ(rec::Get(s.app.Image().GlobalData(), 870), 3);
  EXPECT_EQ(audio->Label(870)->Text(), "IFX3");
  EXPECT_EQ(s.app.Windows().Get(WindowId::ValveSet), nullptr);  // the Extreme's only
}

TEST_F(ArpGlobalWindowsTest, ToneMapKeySetsTheSelectedTone) {
  s.app.State().Edit.CurrentPattern = 5;
  auto* map = Window<A_Cnt_PatMap>(WindowId::PatternToneMap);
  map->ShowWindow();
  map->SelectTone(3);
  s.link.Sent.clear();
  map->ClickKey(60);
  const auto sent = s.SentWith(0x6D);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(rec::Get(sent[0], 10), 3);
  EXPECT_EQ(rec::Get(sent[0], 12), 5);
  EXPECT_EQ(rec::Get(sent[0], 14), 60);
  EXPECT_EQ(map->ToneN[3]->Text(), "C4");
  QTest::keyClick(map, Qt::Key_Escape);
  EXPECT_FALSE(map->isVisible());
}

// A file of no bytes says so, one of another length says what it is not;
// the chooser comes back after each.
TEST_F(ArpGlobalWindowsTest, LoadingGlobalDataAsksAgainUntilTheLengthFitsThenSends) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  const auto empty = s.dir.path() / "broken-off.gbl";
  const auto wrong = s.dir.path() / "wide.gbl";
  const auto right = s.dir.path() / "mine.gbl";
  Bytes mine = MakeInitialGlobal(kModelTriton);
  rec::Set(mine, 2, 5);
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  ASSERT_TRUE(WriteWholeFile(wrong, MakeInitialGlobal(kModelTriton) + "x"));
  ASSERT_TRUE(WriteWholeFile(right, mine));
  chooser.Answers = {empty.string(), wrong.string(), right.string()};
  auto* g = Window<A_Cnt_Glb>(WindowId::A_Cnt_Glb);
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  g->LoadGlobalSettings();
  ASSERT_EQ(s.prompts.Messages.size(), 2u);
  EXPECT_EQ(s.prompts.Messages[0], empty.string() + "\nThis File is Empty!\nNot loaded.");
  EXPECT_EQ(s.prompts.Messages[1].rfind(wrong.string() + "\nThis file is not a global settings file of the ", 0), 0u)
      << s.prompts.Messages[1];
  EXPECT_EQ(chooser.Shown.size(), 3u);
  EXPECT_EQ(s.app.Image().GlobalData(), mine);
  EXPECT_EQ(s.SentWith(0x51).size(), 1u);
  EXPECT_EQ(g->TPv[0]->Text(), "5");
  s.app.FileDialogs().SetChooser(nullptr);
}

TEST_F(ArpGlobalWindowsTest, LoadingAPatternBankStoresItAndAsksToSend) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  const ModelProfile& p = s.app.Profile();
  TritonImage other = s.app.Image();
  ASSERT_EQ(other.PutPattern(5 + 7, test::WithName(test::FormedPattern(4), "Loaded Seven")), "");
  const auto file = s.dir.path() / "bank.ptb";
  ASSERT_TRUE(WriteWholeFile(file, PatternBankData(p, other)));
  chooser.Answers = {file.string()};
  s.prompts.Answers = {false};
  auto* w = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  w->LoadPatternBank();
  EXPECT_EQ(rec::Mid(s.app.Patterns().UserPattern(7), 1, 12), "Loaded Seven");
  EXPECT_EQ(w->PtList->item(12)->text(), "007 Loaded Seven    ");
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Send Loaded bank to " + p.ModelName + "?");
  s.app.FileDialogs().SetChooser(nullptr);
}

// A pattern bank file of no bytes (a transfer that broke off leaves one),
// and a drum kit bank file of 200 kits (as long as 2,570 patterns), chosen
// with "&Load Pattern Bank" of the Pattern Edit window's File panel, reset
// no pattern: the message says why, the chooser comes back, and no "Send
// Loaded bank" question or dump follows.
TEST_F(ArpGlobalWindowsTest, APatternBankFileOfNoBytesResetsNothingAndSendsNothing) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  const auto empty = s.dir.path() / "broken-off.ptb", kits = s.dir.path() / "200kits.dkb";
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  Bytes kitData;
  for (int k = 0; k < 200; ++k) kitData += test::FormedDrumKit(k);
  ASSERT_TRUE(WriteWholeFile(kits, kitData));
  ASSERT_EQ(s.app.Patterns().PutUserPattern(7, test::InstrumentStandIn::NamedRecord("Kept Seven", 320, 4)), "");
  const std::vector<Bytes> patterns = Patterns();
  const std::string title = s.app.Image().PatternTitle;
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {empty, empty.string() + "\nThis File is Empty!\nNot loaded."},
      {kits, kits.string() + "\nThis file is not a pattern file of the " + s.app.Profile().ModelName +
                 " (it is 822400 bytes long); it looks like 200 drum kits.\nNot loaded."}};
  for (const auto& [path, said] : cases) {
    SCOPED_TRACE(path.filename().string());
    s.link.Sent.clear();
    s.prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {path.string(), std::nullopt};
    LoadPatternBankFromPatternEdit();
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{said});
    EXPECT_EQ(chooser.Shown.size(), 2u);
    EXPECT_TRUE(s.prompts.Questions.empty());
    EXPECT_TRUE(Patterns() == patterns);
    EXPECT_EQ(rec::Mid(s.app.Patterns().UserPattern(7), 1, 10), "Kept Seven");
    EXPECT_EQ(s.app.Image().PatternTitle, title);
    EXPECT_TRUE(s.link.Sent.empty());
  }
  s.app.Windows().Hide(WindowId::BANKS_Arp);
  s.app.FileDialogs().SetChooser(nullptr);
}

// A pattern bank file of three patterns, chosen with "&Load Pattern Bank"
// of the Pattern Edit window's File panel, replaces user patterns 0-2 and
// leaves the others as they were, in the lists and in the store; the
// message says how many the file holds before "Send Loaded bank" is asked.
TEST_F(ArpGlobalWindowsTest, AShortPatternBankFileReplacesThePatternsItHoldsAndKeepsTheOthers) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  LoadWorkingStore(s.app);  // the editor's patterns, as at a start
  const ModelProfile& p = s.app.Profile();
  const int count = p.UserPatternCount();
  for (int n = 0; n < count; ++n)
    ASSERT_EQ(s.app.Patterns().PutUserPattern(n, test::WithName(test::FormedPattern(n), "Kept " + std::to_string(n))), "");
  Bytes three;
  for (int n = 0; n < 3; ++n) three += test::WithName(test::FormedPattern(50 + n), "File " + std::to_string(n));
  const auto path = s.dir.path() / "three.ptb";
  ASSERT_TRUE(WriteWholeFile(path, three));
  auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
  ASSERT_NE(arp, nullptr);
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  s.prompts.Answers = {false};
  chooser.Answers = {path.string()};
  LoadPatternBankFromPatternEdit();
  const std::string last = Digits3(count - 1);
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{path.string() + "\nThis file holds 3 patterns; the " +
                                                         p.ModelName + " has " + std::to_string(count) +
                                                         ".\nUser patterns 000-002 were taken; 003-" + last +
                                                         " were left as they were."});
  EXPECT_EQ(s.prompts.Questions, std::vector<std::string>{"Send Loaded bank to " + p.ModelName + "?"});
  EXPECT_TRUE(s.link.Sent.empty());
  const int row = p.FirstUserPattern;
  EXPECT_EQ(arp->PtList->item(row + 2)->text().toStdString(), "002 File 2          ");
  EXPECT_EQ(arp->PtList->item(row + 3)->text().toStdString(), "003 Kept 3          ");
  EXPECT_EQ(arp->PtList->item(row + count - 1)->text().toStdString(),
            last + " " + rec::Mid(s.app.Patterns().UserPattern(count - 1), 1, 16));
  EXPECT_EQ(rec::Mid(s.app.Patterns().UserPattern(count - 1), 1, 5), "Kept ");
  // The store holds the same: the next start has it.
  RecordingPrompts nextPrompts;
  Application next(s.dir.path(), {}, &nextPrompts);
  next.ChooseModel(p.ModelCode, p.IsExtreme);
  LoadWorkingStore(next);
  const auto at = [&](int n) { return next.Image().Pattern(p.FirstUserPattern + n); };
  EXPECT_EQ(rec::Mid(at(0), 1, 6), "File 0");
  EXPECT_EQ(rec::Mid(at(3), 1, 6), "Kept 3");
  EXPECT_EQ(rec::Mid(at(count - 1), 1, 5), "Kept ");
  s.app.Windows().Hide(WindowId::BANKS_Arp);
  s.app.FileDialogs().SetChooser(nullptr);
}

TEST(SketchCntTest, ShowsTheModelPicture) {
  EXPECT_EQ(SketchCnt(true).PictureId(), 500);
  EXPECT_EQ(SketchCnt(false).PictureId(), 600);
}

}  // namespace
}  // namespace pel
