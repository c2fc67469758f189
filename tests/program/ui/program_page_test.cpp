// The program window in program edit mode, on line to the instrument stand-in
// holding a real program: the program page and the oscillator page show it,
// their controls send exact changes, and changes coming back move them.
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/item_names.h"
#include "app/timer.h"
#include "app/ui/menus_window.h"
#include "app/ui/text.h"
#include "app/ui/value_controls.h"
#include "app/ui/value_controls.h"
#include "banks/ui/banks_prg.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "moss/moss_editor.h"
#include "moss/ui/moss_cnt.h"
#include "moss/ui/moss_window.h"
#include "program/param_descriptors.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_progedit.h"
#include "shell/ui/window_hooks.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::ToHex;

class ProgramPageTest : public ::testing::Test {
 protected:
  explicit ProgramPageTest(int model = kModelTriton) : app(dir.path()), standIn(model), link(standIn) {
    app.ChooseModel(model, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    InstallProgramBankWindow(app, nullptr);
  }
  ~ProgramPageTest() override {
    if (ManagedWindow* w = app.Windows().Loaded(WindowId::BANKS_Prg)) delete dynamic_cast<BANKS_Prg*>(w);
  }

  // Mode -> PROGRAM, then the window's Edit button.
  void EnterProgramEdit() {
    app.Modes().SelectMode(0);
    window = dynamic_cast<BANKS_Prg*>(app.Windows().Loaded(WindowId::BANKS_Prg));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    ASSERT_EQ(window->SEdit()->text(), "Edit");
    QTest::mouseClick(window->SEdit(), Qt::LeftButton);
    ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.ProgramEdit);
    page = window->Pane()->Page();
    xpe = window->Pane()->XPE();
  }
  // The last parameter change sent, as hex, or "" when none.
  std::string LastChange(std::size_t before) const {
    for (std::size_t i = link.Sent.size(); i > before; --i)
      if (rec::Get(link.Sent[i - 1], 5) == 0x41) return ToHex(link.Sent[i - 1]);
    return {};
  }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); }

  test::TempDir dir;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  BANKS_Prg* window = nullptr;
  TritonLE_Prg* page = nullptr;
  X_ProgEdit* xpe = nullptr;
};

TEST_F(ProgramPageTest, RealProgramIsShownAndEditedOnBothPages) {
  PEL_REQUIRE_INSTRUMENT_FILE(file, "bank1-patch1-korgtriton-noisystabber.syx");
  Bytes dump;
  ASSERT_TRUE(ReadWholeFile(file, dump));
  standIn.Feed(dump);  // a slot dump of A000
  standIn.CurrentProgram = standIn.Image.Program(0, 0);
  ASSERT_EQ(standIn.CurrentProgram.substr(0, 13), "Noisy Stabber");

  EnterProgramEdit();
  ASSERT_TRUE(xpe->isVisible());
  // IFX1-IFX3, MFX1 and MFX2 of the program.
  for (auto [i, name] : {std::pair{32, "St. Graphic 7EQ"}, {33, "Stereo Phaser"}, {34, "Reverb SmoothHall"},
                         {56, "Stereo Flanger"}, {76, "L/C/R BPM Delay"}})
    EXPECT_EQ(page->ParV(i)->Text(), name) << i;
  EXPECT_EQ(page->GrpBMdColour(1), 0xFFFF00);  // DOUBLE
  EXPECT_EQ(page->VoiceH(0)->Text(), " ROM:211 Detuned-Super 2");
  // The oscillator page shows oscillator 1 and its amp EG.
  const ProgramEditing& e = app.State().Program;
  EXPECT_EQ(e.CurrentOscillator, 0);
  EXPECT_EQ(xpe->ParSV(141)->Value(), e.AmpEgGraph[0][0] + 99);
  EXPECT_EQ(xpe->envA()->Line(0).p2(), QPointF(e.AmpEgGraph[0][1], -e.AmpEgGraph[0][2]));
  EXPECT_EQ(xpe->ParLB(131)->Text().empty(), false);

  // DOUBLE: exact bytes; the colours follow the change once it is back.
  std::size_t n = link.Sent.size();
  Click(page->GrpBMd(1));
  EXPECT_EQ(LastChange(n), "F0 42 30 50 41 03 00 00 00 01 00 01 F7");
  n = link.Sent.size();
  Click(page->GrpBMd(0));  // SINGLE: the colours follow the change that came back
  EXPECT_EQ(LastChange(n), "F0 42 30 50 41 03 00 00 00 01 00 00 F7");
  EXPECT_EQ(page->GrpBMdColour(0), 0xFFFF00);
  EXPECT_EQ(page->GrpBMdColour(1), 0);
  Click(page->GrpBMd(1));

  // Oscillator 2, transpose 5.
  Click(page->OSCIL(1));
  ASSERT_EQ(e.CurrentOscillator, 1);
  n = link.Sent.size();
  xpe->ParSH(41)->SetValue(5);
  EXPECT_EQ(LastChange(n), "F0 42 30 50 41 03 00 12 00 01 00 05 F7");
  EXPECT_EQ(xpe->ParSH(41)->Tag(), "5");
  n = link.Sent.size();

  // Sign switch 110 at 1 steps to -1.
  app.State().Program.FilterEgSignStates[15][1] = 1;
  Click(xpe->ParSig(110));
  EXPECT_EQ(LastChange(n), "F0 42 30 50 41 03 00 16 00 0F 7F 7F F7");

  // Nothing while received data are applied.
  app.RunFlags().ApplyingReceivedData = true;
  n = link.Sent.size();
  Click(page->GrpBMd(0));
  xpe->ParSH(41)->SetValue(7);
  page->InsertS(0)->SetValue(3);
  EXPECT_EQ(link.Sent.size(), n);
  app.RunFlags().ApplyingReceivedData = false;

  // A change the instrument sends moves its control after the update tick.
  const Bytes& h = app.Profile().SysExHeader;
  app.Receive().ReceiveSysEx(h + rec::Of({0x41, 3, 0, 18, 0, 1, 0x7F, 0x7D, 0xF7}));  // OSC 2 transpose -3
  EXPECT_EQ(xpe->ParSH(41)->Value(), 7);  // queued: nothing moves yet
  app.Receive().Road().ParTmr().OnTick();
  EXPECT_EQ(xpe->ParSH(41)->Value(), -3);
  EXPECT_EQ(xpe->ParLB(41)->Text(), "-3");

  // Effect sends and the return level.
  n = link.Sent.size();
  page->InsertS(3)->SetValue(40);
  EXPECT_EQ(LastChange(n), "F0 42 30 50 41 03 00 1E 00 1A 00 28 F7");  // IFX2 send 2
  page->TPs(81)->SetValue(100);
  EXPECT_EQ(LastChange(n), "F0 42 30 50 41 03 00 24 00 05 00 64 F7");
  EXPECT_EQ(page->ParV(81)->Text(), "100");
}

// A value label follows every change that reaches it: the same text again
// leaves it as it is, and a label showing something else meanwhile is set
// again. The status line's first field shows the last change sent.
TEST_F(ProgramPageTest, ValueLabelsFollowTheChangesThatReachThem) {
  EnterProgramEdit();
  ValueSlider* slider = xpe->ParSH(41);
  ValueLabel* label = xpe->ParLB(41);
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(label, nullptr);
  struct Case {
    int value;
    const char* shown;
  };
  std::map<int, Bytes> sent;
  for (const Case& c : {Case{4, " 4"}, Case{4, " 4"}, Case{-3, "-3"}, Case{-3, "-3"}, Case{2, " 2"}, Case{0, " 0"}}) {
    slider->SetValue(c.value);
    EXPECT_EQ(label->Text(), c.shown) << c.value;
    EXPECT_EQ(app.State().Status.StatA, SysExStatusText(link.Sent.back())) << c.value;
    sent[c.value] = link.Sent.back();
  }
  label->setText("elsewhere");
  slider->SetValue(0);
  EXPECT_EQ(label->Text(), " 0");
  // The same changes coming back from the instrument.
  label->setText("elsewhere");
  app.Receive().ReceiveSysEx(sent[0]);
  app.Receive().Road().ParTmr().OnTick();
  EXPECT_EQ(label->Text(), " 0");
  app.Receive().ReceiveSysEx(sent[2]);
  app.Receive().Road().ParTmr().OnTick();
  EXPECT_EQ(slider->Value(), 2);
  EXPECT_EQ(label->Text(), " 2");
}

TEST_F(ProgramPageTest, LayoutsScrollingAndTheMossBank) {
  EnterProgramEdit();
  EXPECT_TRUE(page->FullLayout());
  EXPECT_EQ(page->height() * 15, 3780);
  Click(page->GrpBM(0));
  EXPECT_FALSE(page->FullLayout());
  EXPECT_FALSE(page->GrpPn(0)->isVisible());
  // No effect panel is shown cut off by the compact page's bottom edge.
  for (int n = 1; n < 5; ++n) {
    if (page->GrpPn(n)->isVisible()) {
      EXPECT_LT(page->GrpPn(n)->geometry().bottom(), page->height()) << n;
    }
  }
  EXPECT_TRUE(page->GrpPn(1)->isVisible());
  EXPECT_EQ(page->OSCIL(0)->y(), 2);
  EXPECT_EQ(page->OSCIL(1)->x(), page->OSCIL(0)->x() + page->OSCIL(0)->width() + 4);
  Click(page->GrpBM(0));
  EXPECT_TRUE(page->FullLayout());
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(page->GrpPn(n)->isVisible()) << n;

  // A section button scrolls the oscillator page to its block.
  Click(page->GrpBp(3));  // filter EG: frame 2
  QScrollBar* bar = window->Pane()->VScroll1();
  EXPECT_EQ(bar->value(), xpe->OscPageFrameTops()[2] / 30);
  EXPECT_EQ(xpe->y(), window->Pane()->LowerTop(bar->value()));
  Click(page->GrpBp(0));
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(xpe->y(), page->height());

  page->ChangeBank(5);
  EXPECT_TRUE(app.State().Edit.CurrentProgramIsMoss);
  EXPECT_FALSE(xpe->isVisible());
  EXPECT_TRUE(window->Pane()->MossArea()->isVisible());
  page->ChangeBank(0);
  EXPECT_TRUE(xpe->isVisible());

  // Banks: back to program mode, the oscillator page hidden.
  QTest::mouseClick(window->SEdit(), Qt::LeftButton);
  EXPECT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.Program);
  EXPECT_FALSE(xpe->isVisible());
  EXPECT_EQ(window->SEdit()->text(), "Edit");
}

TEST_F(ProgramPageTest, OscillatorPageControlsAndGraphs) {
  EnterProgramEdit();
  const auto rows = OscParamDescriptors();
  int sh = 0, sv = 0, led = 0, sig = 0, lb = 0;
  for (int i = 0; i < kOscControlCount; ++i) {
    sh += xpe->ParSH(i) != nullptr;
    sv += xpe->ParSV(i) != nullptr;
    led += xpe->ParLed(i) != nullptr;
    sig += xpe->ParSig(i) != nullptr;
    lb += xpe->ParLB(i) != nullptr;
    if (ValueSlider* s = xpe->ParSH(i)) {
      EXPECT_EQ(s->Max(), rows[static_cast<std::size_t>(i)].Maximum) << i;
    }
  }
  EXPECT_EQ(std::vector<int>({sh, sv, led, sig, lb}), std::vector<int>({94, 14, 10, 22, 139}));

  // UpdateCon: a list value only sets its label; a vertical slider both.
  app.RunFlags().ApplyingReceivedData = true;
  xpe->UpdateCon(63, 1, "LPF+HPF");
  xpe->UpdateCon(4, 100, " 100");
  xpe->UpdateCon(51, 5, "");  // outside the lamp's set: off
  app.RunFlags().ApplyingReceivedData = false;
  EXPECT_EQ(xpe->ParLB(63)->Text(), "LPF+HPF");
  EXPECT_EQ(xpe->ParSV(4)->Value(), 100);
  EXPECT_EQ(xpe->ParLed(51)->PictureIndex(), 0);

  // Lamp 51 of oscillator 1 at 0 sends 1; value label 173 cycles its slider.
  app.State().Program.PitchSwitchStates[11][0] = 0;
  std::size_t n = link.Sent.size();
  Click(xpe->ParLed(51));
  EXPECT_EQ(LastChange(n), "F0 42 30 50 41 03 00 05 00 0B 00 01 F7");
  xpe->ParSV(173)->SetValueQuietly(0);
  Click(xpe->ParLB(173));
  EXPECT_EQ(xpe->ParSV(173)->Value(), 63);
  n = link.Sent.size();
  Click(xpe->ParLB(12));
  EXPECT_EQ(link.Sent.size(), n);

  // Dragging amp EG handle 0 to y 30 sets the start level to 69.
  GraphControl* g = xpe->envA();
  const QPoint at = g->ToPixels(g->Handle(0)).toPoint();
  QTest::mousePress(g, Qt::LeftButton, {}, at);
  const QPointF to = g->ToPixels(QPointF(5, 30));
  QMouseEvent move(QEvent::MouseMove, to, g->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(g, &move);
  QTest::mouseRelease(g, Qt::LeftButton, {}, to.toPoint());
  EXPECT_EQ(xpe->DRind(), 0);
  EXPECT_EQ(xpe->ParSV(141)->Value(), 69);

  // With oscillator 2 shown the filter graph's sustain line is oscillator 2's.
  app.State().Program.FilterEgGraph[0][6] = -10;
  app.State().Program.FilterEgGraph[1][6] = -70;
  app.State().Program.CurrentOscillator = 1;
  app.RunFlags().ApplyingReceivedData = true;
  xpe->UpdateCon(107, 29, " 29");
  app.RunFlags().ApplyingReceivedData = false;
  EXPECT_EQ(xpe->EnvB()->Line(3).p1().y(), 70);
  EXPECT_EQ(xpe->EnvB()->Line(3).p2().y(), 70);
  app.State().Program.CurrentOscillator = 0;

  // The filter EG level group slider: pressed, then moved 20 up.
  const int levels[] = {90, 0, -10, 50, -99};
  for (int k = 0; k < 5; ++k) xpe->ParSV(101 + 2 * k)->SetValueQuietly(levels[k]);
  ValueSlider* vs = xpe->VS_FEG();
  QTest::mousePress(vs->Inner(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(vs->Inner(), Qt::LeftButton, {}, QPoint(5, 5));
  const int start = app.State().Program.EnvelopeGroupStart;
  vs->SetValue(start + 20);
  const int want[] = {99, 20, 10, 70, -79};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(xpe->ParSV(101 + 2 * k)->Value(), want[k]) << k;
  EXPECT_EQ(vs->Tag(), std::to_string(start + 20));

  // The velocity zone: marks from UpdateCon, a drag of the top mark sends.
  app.RunFlags().ApplyingReceivedData = true;
  xpe->UpdateCon(12, 20, " 20");
  xpe->UpdateCon(13, 100, " 100");
  app.RunFlags().ApplyingReceivedData = false;
  VelocityPanel* v = xpe->PanelV();
  const int topY = static_cast<int>(v->Zone().MarkTops[1] / 15) + 1;
  QTest::mousePress(v, Qt::LeftButton, {}, QPoint(10, topY));
  EXPECT_TRUE(v->LineShown());
  n = link.Sent.size();
  const QPointF up(10, topY - 10);
  QMouseEvent drag(QEvent::MouseMove, up, v->mapToGlobal(up), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(v, &drag);
  QTest::mouseRelease(v, Qt::LeftButton, {}, up.toPoint());
  EXPECT_FALSE(v->LineShown());
  ASSERT_NE(LastChange(n), "");
  EXPECT_EQ(LastChange(n).substr(0, 29), "F0 42 30 50 41 03 00 02 00 0D");
}

// The MOSS editor as the page drives it.
struct RecordingMoss : ProgramServices {
  std::vector<std::string> Calls;
  void ShowMossPage(int page) override { Calls.push_back("page " + std::to_string(page)); }
  void MossShowPopUp(int entry) override { Calls.push_back("popup " + std::to_string(entry)); }
  int GetMossPar(int entry) const override { return entry == 204 ? 3 : 1; }
  void SetMossSelectedOsc(int o) override { Calls.push_back("osc " + std::to_string(o)); }
  void MossAmpEnvelope() override { Calls.push_back("amp EG"); }
  void MossEgEnvelopes() override { Calls.push_back("EG 1-4"); }
};

TEST_F(ProgramPageTest, OnAMossProgramTheButtonsOpenMossPages) {
  EnterProgramEdit();
  RecordingMoss moss;
  app.Program().SetServices(&moss);
  app.Program().PROGRAMMODE(0);
  page->ChangeBank(5);
  Click(page->GrpBp(1));
  Click(page->GrpBp(0));
  Click(page->OSCIL(1));
  Click(page->VoiceH(0));
  Click(page->GrpBM(3));
  Click(page->VolV(0));  // opens nothing on a MOSS program
  EXPECT_EQ(moss.Calls, (std::vector<std::string>{"page 1", "EG 1-4", "page 7", "amp EG", "osc 1", "page 103",
                                                  "popup 188", "page 4"}));
  EXPECT_EQ(window->Pane()->VScroll1()->value(), 0);
  EXPECT_EQ(app.Windows().Loaded(WindowId::Prg_Out), nullptr);
  app.Program().SetServices(nullptr);
}

// The program's own MOSS road: the page's buttons and type labels open the
// same pages and popups as the MOSS panel's own buttons.
TEST_F(ProgramPageTest, OnAMossProgramThePageButtonsReachTheMossPanelsPages) {
  app.Moss().BuildMossParTable();  // as at start-up
  EnterProgramEdit();
  Click(page->GrpBMd(1));  // DOUBLE before the MOSS program: both type labels take clicks
  ASSERT_EQ(app.State().Program.ProgramOscMode, 1);
  Bytes moss(604, '\0');
  moss.replace(0, 16, "MOSS PAGE TEST  ");
  moss[204] = 3;  // OSC 2 type
  ASSERT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), moss));
  page->ChangeBank(5);
  ASSERT_TRUE(app.State().Edit.CurrentProgramIsMoss);
  MossPanel* panel = window->MossArea();
  MossCnt* mossC = panel->MossC();
  const MossPageState& shown = app.State().Moss.Page;
  // What a button leaves on show: the page, its oscillator, its title.
  auto onShow = [&] {
    return std::to_string(shown.MossShownPage) + "/" + std::to_string(shown.MossSelectedOsc) + "/" +
           (mossC->ParT(0) ? mossC->ParT(0)->text().toStdString() : std::string());
  };
  struct Pair {
    QWidget* onPage;
    QWidget* onPanel;
  };
  const std::vector<Pair> buttons = {
      {page->GrpBp(0), panel->Section(0)}, {page->GrpBp(1), panel->Section(1)}, {page->GrpBp(2), panel->Section(2)},
      {page->GrpBp(3), panel->Section(3)}, {page->GrpBp(4), panel->Section(4)}, {page->GrpBp(5), panel->Section(5)},
      {page->GrpBM(2), panel->Section(6)}, {page->GrpBM(3), panel->Section(7)}, {page->OSCIL(0), panel->OSCIL(0)},
      {page->OSCIL(1), panel->OSCIL(1)}};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    Click(buttons[i].onPanel);
    const std::string expected = onShow();
    const QLineF egLine = mossC->EGEV(0)->LineCount() > 0 ? mossC->EGEV(0)->Line(0) : QLineF();
    Click(buttons[(i + 1) % buttons.size()].onPanel);  // another page in between
    ASSERT_NE(onShow(), expected) << i;
    Click(buttons[i].onPage);
    EXPECT_EQ(onShow(), expected) << i;
    if (mossC->EGEV(0)->LineCount() > 0) {
      EXPECT_EQ(mossC->EGEV(0)->Line(0), egLine) << i;
    }
  }
  EXPECT_EQ(window->Pane()->VScroll1()->value(), 0);

  // The type labels open the oscillator type popup of the same entry.
  MENUS* menus = MENUS::Of(app);
  ASSERT_NE(menus, nullptr);
  for (int o = 0; o < 2; ++o) {
    menus->Model().MossPopupEntry = 0;
    Click(page->VoiceH(o));
    EXPECT_EQ(menus->Model().MossPopupEntry, o == 0 ? 188 : 204) << o;
    const std::size_t count = menus->Model().Entries(PopupMenu::MossMenu).size();
    EXPECT_GT(count, 1u) << o;
    menus->Menu(PopupMenu::MossMenu)->hide();
    menus->Model().MossPopupEntry = 0;
    QTest::mouseClick(panel->VoiceH(o), Qt::LeftButton);
    EXPECT_EQ(menus->Model().MossPopupEntry, o == 0 ? 188 : 204) << o;
    EXPECT_EQ(menus->Model().Entries(PopupMenu::MossMenu).size(), count) << o;
    menus->Menu(PopupMenu::MossMenu)->hide();
  }
  delete menus;
}

// A drum program leaves both type labels disabled; the MOSS program picked
// after it from bank F, as the user picks it, opens the oscillator type menu
// from either label.
TEST_F(ProgramPageTest, AfterADrumProgramTheMossTypeLabelsOpenTheirMenus) {
  app.Moss().BuildMossParTable();  // as at start-up
  app.Config().MossBoardPresent = 1;
  const ModelProfile& p = app.Profile();
  Bytes drums = MakeInitialProgram(p.ModelCode);
  rec::Set(drums, p.Program.Common.start, 2);  // oscillator mode DRUM
  const Bytes moss = MakeInitialMossProgram();
  ASSERT_EQ(app.Image().PutProgram(0, 3, drums), "");
  ASSERT_EQ(app.Image().PutProgram(kMossBank, 0, moss), "");
  // The stand-in answers the request for the current program with the
  // program it plays: the drum program first.
  standIn.CurrentProgram = drums;
  EnterProgramEdit();
  ASSERT_EQ(app.State().Program.ProgramOscMode, 2);
  EXPECT_FALSE(page->VoiceH(0)->isEnabled());
  EXPECT_FALSE(page->VoiceH(1)->isEnabled());

  // Bank F from the bank list, then a double click on F001.
  standIn.CurrentProgram = moss;
  QTest::mouseClick(window->PBnCom, Qt::LeftButton);
  QListWidget* banks = window->BNList;
  ASSERT_TRUE(banks->isVisible());
  QTest::mouseClick(banks->viewport(), Qt::LeftButton, {}, banks->visualItemRect(banks->item(kMossBank)).center());
  BankGrid* grid = window->PrGrid(kMossBank);
  ASSERT_TRUE(grid->isVisible());
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
  ASSERT_EQ(app.State().Edit.CurrentProgramBank, kMossBank);
  ASSERT_EQ(app.State().Edit.CurrentProgramNumber, 0);
  ASSERT_TRUE(app.State().Edit.CurrentProgramIsMoss);
  EXPECT_EQ(app.State().Program.ProgramOscMode, 2);  // a MOSS program keeps no mode of its own
  EXPECT_EQ(page->LMode()->Text(), "MOSS");

  MENUS* menus = MENUS::Of(app);
  ASSERT_NE(menus, nullptr);
  QMenu* popup = menus->Menu(PopupMenu::MossMenu);
  for (int o = 0; o < 2; ++o) {
    SCOPED_TRACE(o);
    ASSERT_TRUE(page->VoiceH(o)->isEnabled());
    menus->Model().MossPopupEntry = 0;
    QTest::mouseClick(page->VoiceH(o), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(menus->Model().MossPopupEntry, o == 0 ? 188 : 204);
    EXPECT_GT(menus->Model().Entries(PopupMenu::MossMenu).size(), 1u);
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
  }
  delete menus;
}

TEST_F(ProgramPageTest, CategoryAndRomKitMessage) {
  EnterProgramEdit();
  window->Cat()->setText("?");
  // A program of category 0 loaded: its common section shows it.
  Bytes program = MakeInitialProgram(app.Profile().ModelCode);
  const SectionRange& common = app.Profile().Program.Common;
  program.replace(static_cast<std::size_t>(common.start - 1), static_cast<std::size_t>(common.length),
                  Bytes(static_cast<std::size_t>(common.length), '\0'));
  ASSERT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), program));
  EXPECT_EQ(window->Cat()->text().toStdString(), app.Program().Texts().Text(TextKind::ProgramCategoryName, 0));
  app.State().Program.ProgramOscMode = 2;
  page->SSEdit()->show();
  app.State().Edit.CurrentDrumKit = app.Profile().LastUserDrumKit + 1;
  auto& prompts = dynamic_cast<RecordingPrompts&>(app.Ui());
  Click(page->SSEdit());
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], "Current Drum Kit is ROM Drumkit!\nSelect User Drum Kit to edit.");
  EXPECT_FALSE(window->isVisible());
}

TEST_F(ProgramPageTest, DrumKitListSendsTheKitNumber) {
  EnterProgramEdit();
  app.State().Program.ProgramOscMode = 2;
  Click(page->DrumName());
  QListWidget* list = page->BNList();
  ASSERT_TRUE(list->isVisible());
  ASSERT_GT(list->count(), 70);
  std::size_t n = link.Sent.size();
  list->setCurrentRow(70);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(70)).center());
  EXPECT_EQ(LastChange(n), "F0 42 30 50 41 03 00 02 00 01 00 46 F7");
}

// EDIT KIT on a drum program: the Drum Kits window takes the program's place
// with the program's kit on show; a user kit's key page is enabled (and the
// kit asked for on line), a GM kit gets the ROM kit message and a disabled page.
TEST_F(ProgramPageTest, EditKitShowsTheProgramsKitInTheDrumKitsWindow) {
  // The editor's user kits, as the store read at a start holds them.
  ASSERT_EQ(app.Image().PutDrumKits(std::vector<Bytes>(
                static_cast<std::size_t>(app.Profile().UserDrumKitCount()), MakeEmptyDrumKitData())),
            "");
  InstallDrumWindows(app, nullptr);
  HookDrumWindows(app);
  EnterProgramEdit();
  Click(page->GrpBMd(2));  // DRUM, back from the stand-in
  ASSERT_EQ(app.State().Program.ProgramOscMode, 2);
  struct Case {
    bool gmKit;
    bool offline;
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::to_string(c.gmKit) + "/" + std::to_string(c.offline));
    app.RunFlags().OfflineMode = false;
    window->show();
    Click(page->DrumName());
    QListWidget* list = page->BNList();
    ASSERT_TRUE(list->isVisible());
    const int row = c.gmKit ? list->count() - 1 : 12;
    list->setCurrentRow(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    list->hide();
    const int kit = app.State().Edit.CurrentDrumKit;
    ASSERT_EQ(kit > app.Profile().LastUserDrumKit, c.gmKit);
    ASSERT_NE(kit, 0);
    app.RunFlags().OfflineMode = c.offline;
    auto& prompts = dynamic_cast<RecordingPrompts&>(app.Ui());
    prompts.Messages.clear();
    const std::size_t sent = link.Sent.size();
    page->SSEdit()->show();
    Click(page->SSEdit());

    auto* drums = dynamic_cast<BANKS_Drm*>(app.Windows().Loaded(WindowId::BANKS_Drm));
    ASSERT_NE(drums, nullptr);
    EXPECT_TRUE(drums->isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(drums->Desc->text().trimmed(),
              ui::TextFromBytes(GetDrumKitName(app.Image(), app.Profile(), kit)).replace(QChar(0), ' ').trimmed());
    EXPECT_EQ(drums->Page->isEnabled(), !c.gmKit);
    if (c.gmKit) {
      ASSERT_EQ(prompts.Messages.size(), 1u);
      EXPECT_EQ(prompts.Messages[0], "Current Drum Kit is ROM Drumkit!\nSelect User Drum Kit to edit.");
    } else {
      EXPECT_TRUE(prompts.Messages.empty());
    }
    // On line a user kit is asked for; off line nothing is sent.
    auto& timer = static_cast<ManualTimer&>(app.Transfer().DrumKitWindow().SendTimer());
    timer.Tick();
    bool asked = false;
    for (std::size_t i = sent; i < link.Sent.size(); ++i)
      if (rec::Get(link.Sent[i], 5) == 0x0D && rec::Get(link.Sent[i], 7) == kit) asked = true;
    EXPECT_EQ(asked, !c.gmKit && !c.offline);
    drums->hide();
  }
  app.RunFlags().OfflineMode = false;
  delete dynamic_cast<BANKS_Drm*>(app.Windows().Loaded(WindowId::BANKS_Drm));
}

// Off line the program is loaded while the oscillator page is hidden: shown
// by the Edit button, the page's read-outs all show the edit buffer's values.
// On line the program that answers fills them the same.
TEST_F(ProgramPageTest, TheOscillatorPageShowsEveryValueWhenItIsShown) {
  // A program whose list values all lie within their tables.
  standIn.CurrentProgram = MakeInitialProgram(kModelTriton, 0);
  rec::Put(standIn.CurrentProgram, 1, std::string_view("Answered        "));
  for (bool offline : {true, false}) {
    app.RunFlags().OfflineMode = offline;
    EnterProgramEdit();
    ASSERT_TRUE(xpe->isVisible());
    int shown = 0;
    for (int i = 0; i < kOscControlCount; ++i) {
      ValueLabel* l = xpe->ParLB(i);
      if (!l || !l->isVisibleTo(xpe)) continue;
      EXPECT_FALSE(l->Text().empty()) << offline << " " << i << " " << OscParamDescriptors()[static_cast<std::size_t>(i)].Label;
      ++shown;
    }
    EXPECT_GT(shown, 0);
    // AMP level, its A.M. source and the amp keyboard track.
    for (int i : {131, 133, 166, 167, 168, 169}) EXPECT_FALSE(xpe->ParLB(i)->Text().empty()) << offline << " " << i;
    EXPECT_EQ(app.State().Edit.CurrentProgram.substr(0, 8), offline ? "INITIAL " : "Answered");
  }
}

class RackProgramPageTest : public ProgramPageTest {
 protected:
  RackProgramPageTest() : ProgramPageTest(kModelTritonRack) {}
};

TEST_F(RackProgramPageTest, DrumKitListMapsToTheRacksKits) {
  EnterProgramEdit();
  app.State().Program.ProgramOscMode = 2;
  Click(page->DrumName());
  QListWidget* list = page->BNList();
  for (auto [entry, kit] : {std::pair{150, 70}, {100, 109}}) {
    const std::size_t n = link.Sent.size();
    list->scrollToItem(list->item(entry));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(entry)).center());
    char want[64];
    std::snprintf(want, sizeof want, "F0 42 30 50 41 03 00 02 00 01 00 %02X F7", kit);
    EXPECT_EQ(LastChange(n), want) << entry;
  }
}

class LeProgramPageTest : public ProgramPageTest {
 protected:
  LeProgramPageTest() : ProgramPageTest(kModelTritonLE) {}
};

TEST_F(LeProgramPageTest, OnlyIfx1AndItsSwitchSendsGroup30) {
  EnterProgramEdit();
  EXPECT_NE(page->GrpPn(0), nullptr);
  for (int n = 1; n < 5; ++n) EXPECT_EQ(page->GrpPn(n), nullptr) << n;
  EXPECT_NE(page->GrpPn(5), nullptr);
  app.State().Program.ProgramEffectOn[0] = 0;
  const std::size_t n = link.Sent.size();
  Click(page->ParS(33));
  EXPECT_EQ(LastChange(n), "F0 42 30 63 41 03 00 1E 00 01 00 01 F7");
}

// The LE sends no change back: what the editor sends goes into its own edit
// buffer and pages, on line and off line alike.
TEST_F(LeProgramPageTest, ChangesTheEditorSendsAreAppliedToItsOwnPages) {
  for (bool offline : {false, true}) {
    app.RunFlags().OfflineMode = offline;
    EnterProgramEdit();
    const ProgramEditing& e = app.State().Program;
    Click(page->GrpBMd(2));  // DRUM
    EXPECT_EQ(page->GrpBMdColour(2), 0xFFFF00) << offline;
    EXPECT_TRUE(page->SSEdit()->isVisible()) << offline;
    Click(page->GrpBMd(0));  // SINGLE
    EXPECT_EQ(page->GrpBMdColour(0), 0xFFFF00) << offline;
    EXPECT_FALSE(page->SSEdit()->isVisible()) << offline;

    const Bytes before = app.Program().BuildCurrentProgram();
    xpe->ParSH(41)->SetValue(offline ? 4 : -2);
    EXPECT_EQ(xpe->ParLB(41)->Text(), offline ? " 4" : "-2") << offline;
    EXPECT_NE(app.Program().BuildCurrentProgram(), before) << offline;

    // The insert effect's switch (its own numbering) and a master effect's
    // switch (group 32) each reach their own slot.
    const std::array<int, 7> on = e.ProgramEffectOn;
    Click(page->ParS(33));
    EXPECT_EQ(e.ProgramEffectOn[0], on[0] ? 0 : 1) << offline;
    Click(page->ParS(57));
    EXPECT_EQ(e.ProgramEffectOn[5], on[5] ? 0 : 1) << offline;
    for (int slot : {1, 2, 3, 4, 6}) EXPECT_EQ(e.ProgramEffectOn[static_cast<std::size_t>(slot)], on[slot]) << slot;
  }
}

}  // namespace
}  // namespace pel
