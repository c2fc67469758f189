// The mixer and signal-flow windows on line to the instrument stand-in: they
// open from the page's buttons, fill from the edit buffer, send what their
// knobs, sliders, labels and text box ask for, follow the changes the
// instrument sends, and refuse what the Triton LE does not have.
#include <QAbstractSlider>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "app/application.h"
#include "app/codec.h"
#include "app/formatters.h"
#include "app/ui/key_event_router.h"
#include "app/ui/menus_window.h"
#include "combi/combi_editor.h"
#include "combi/routing_diagram.h"
#include "combi/ui/cmb_flow.h"
#include "combi/ui/cmb_mix.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_windows.h"
#include "combi/ui/mixer_flow_install.h"
#include "midi/receive_dispatcher.h"
#include "midi/update_road.h"
#include "support/instrument_standin.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

struct Change {
  int Group, Parameter, Value;
  bool operator==(const Change&) const = default;
};

class MixerFlowTest : public ::testing::Test {
 protected:
  explicit MixerFlowTest(int model = kModelTriton) : app(dir.path(), {}, &prompts), standIn(model), link(standIn) {
    app.ChooseModel(model, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    links = InstallCombiWindows(app, nullptr);
    InstallMixerWindows(app, nullptr);
  }
  ~MixerFlowTest() override {
    for (WindowId id : {WindowId::Cmb_Mix, WindowId::Seq_Mix, WindowId::Cmb_Flow, WindowId::Seq_Flow,
                        WindowId::Cmb_PrgSel, WindowId::BANKS_Cmb, WindowId::BANKS_Seq, WindowId::MENUS})
      if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
  }

  void EnterCombiEdit() {
    standIn.CurrentCombi = standIn.Image.Combi(0, 3);
    app.Modes().SelectMode(1);
    auto* window = dynamic_cast<BANKS_Cmb*>(app.Windows().Loaded(WindowId::BANKS_Cmb));
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->SEdit(), Qt::LeftButton);
    ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.CombiEdit);
    page = window->Page();
    ASSERT_EQ(app.State().Combi.CombiEditBuffer->Channels[0].size(), 28u);
  }
  MixerWindow* Mixer(WindowId id = WindowId::Cmb_Mix) {
    return dynamic_cast<MixerWindow*>(app.Windows().Loaded(id));
  }
  FlowWindow* Flow(WindowId id = WindowId::Cmb_Flow) { return dynamic_cast<FlowWindow*>(app.Windows().Loaded(id)); }

  std::vector<Change> ChangesSince(std::size_t before) const {
    std::vector<Change> out;
    for (std::size_t i = before; i < link.Sent.size(); ++i) {
      const Bytes& m = link.Sent[i];
      if (rec::Get(m, 5) != 0x41) continue;
      int v = rec::Get(m, 11) * 128 + rec::Get(m, 12);
      if (v >= 8192) v -= 16384;
      out.push_back({rec::Get(m, 8), rec::Get(m, 10), v});
    }
    return out;
  }
  // A parameter change the instrument sends, applied as the main window's
  // queue timer would.
  void InstrumentSends(int mode, int group, int parameter, int value) {
    const int v = value & 0x3FFF;
    app.Receive().ReceiveSysEx(
        rec::Of({0xF0, 0x42, 0x30, 0x50, 0x41, mode, 0, group, 0, parameter, v / 128, v % 128, 0xF7}));
    ASSERT_TRUE(static_cast<ManualTimer&>(app.Receive().Road().ParTmr()).Tick());
  }
  // Loads combination A000 and the program banks A and B of the full dump.
  bool LoadRealCombination(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 12) return false;
    const Bytes data = DecodeSysexData(std::string_view(file).substr(11, file.size() - 12));
    constexpr std::size_t kCombis = 338258, kPrograms = 567634;
    if (data.size() < kPrograms + 256 * 540) return false;
    for (int n = 0; n < 256; ++n)
      if (!app.Image().PutProgram(n / 128, n % 128, data.substr(kPrograms + static_cast<std::size_t>(n) * 540, 540)).empty())
        return false;
    app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
    return app.Combi().LoadCombiIntoEditor(test::LoadKey(), data.substr(kCombis, 448));
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  std::unique_ptr<ReceiveWindows> links;
  CombiPage* page = nullptr;
};

TEST_F(MixerFlowTest, MixerShowsTheRealCombination) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "full-korgtriton-midiox.syx");
  ASSERT_TRUE(LoadRealCombination(path));
  const std::size_t before = link.Sent.size();
  app.Windows().Show(WindowId::Cmb_Mix);
  MixerWindow* m = Mixer();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->windowTitle(), "Combination Mixer");
  EXPECT_TRUE(ChangesSince(before).empty());  // filling sends nothing
  EXPECT_FALSE(app.RunFlags().ApplyingReceivedData);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(m->PartCh(i)->Text(), i == 7 ? "Ch.3" : "GBL") << i;
  EXPECT_EQ(m->iInst(0)->Text(), "Romance Piano   ");
  EXPECT_EQ(m->PartBn(0)->Text(), "A033");
  // Each category shows from its start in its panel (cut with an ellipsis
  // where it is longer), its whole text in the tip.
  for (int i = 0; i < 8; ++i) {
    ValueLabel* cat = m->PartCat(i);
    const QString whole = cat->toolTip();
    EXPECT_TRUE(whole.startsWith(cat->text().remove(QChar(0x2026)))) << i;
    EXPECT_FALSE(cat->text().startsWith(' ')) << i;
    EXPECT_LE(cat->fontMetrics().horizontalAdvance(cat->text()), cat->contentsRect().width()) << i;
  }
  // Buses: IFX1, IFX3, L/R (five times), IFX4.
  const int buses[8] = {2, 4, 1, 1, 1, 1, 1, 5};
  RoutingDiagram expected = MakeMixerDiagram(8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(m->iBus(i)->Text(), FormatDrumBus(buses[i])) << i;
    SetBusLines(expected, i, buses[i]);
  }
  EXPECT_EQ(m->Diagram().LineBUS, expected.LineBUS);
  EXPECT_EQ(m->Diagram().ShBus, expected.ShBus);
  EXPECT_EQ(m->Diagram().LineBUS[0].y2, 8685);   // strip 1 drops to IFX 1's bus
  EXPECT_EQ(m->Diagram().LineBUS[2].y2, 11610);  // strip 3 to L/R
  EXPECT_EQ(m->iLevVs(0)->Value(), 122);
  EXPECT_EQ(m->iPanKn(1)->Value(), 85);
  EXPECT_EQ(m->iPan(1)->Text(), FormatPan(85));
  // Insert effects: types, sends, buses (all L/R) and their lines.
  const int types[5] = {11, 56, 3, 49, 41};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(m->iIFX(k)->Text(), app.State().Names.EffectTypeNames[static_cast<std::size_t>(types[k])]) << k;
    EXPECT_EQ(m->iBusIFX(k)->Text(), "L/R");
    EXPECT_EQ(m->Diagram().LineIFXBUS[static_cast<std::size_t>(k)].y2, 11610);
  }
  EXPECT_EQ(m->iSendI1Kn(1)->Value(), 126);
  EXPECT_EQ(m->iSendI2(1)->Text(), "67");
  EXPECT_EQ(m->iIFX(5)->Text(), app.State().Names.EffectTypeNames[16]);
  EXPECT_EQ(m->iIFX(6)->Text(), app.State().Names.EffectTypeNames[53]);
  EXPECT_EQ(m->iReturn(0)->Text(), "81");
  EXPECT_EQ(m->iReturn(1)->Text(), "91");
  // The chain is off; the insert effects 1, 2 and 4 chain to the next.
  EXPECT_FALSE(m->Diagram().LineChain[0].visible);
  EXPECT_EQ(m->ParChJ(0)->State(), 1);
  EXPECT_EQ(m->ParChJ(2)->State(), 0);
  EXPECT_EQ(app.State().Combi.InsertChainFlags[3], 1);
  // The EQ, shown on activation without sending: low gain 17, high
  // frequency 138, Q 23.
  EXPECT_EQ(m->PGain(0)->Text(), "8.5 dB ");
  EXPECT_EQ(m->KGain(0)->Value(), 17);
  EXPECT_EQ(m->PFrq(2)->Text(), "14300 Hz ");
  EXPECT_EQ(m->KFrq(2)->Value(), 138);
  EXPECT_EQ(m->PQ()->Text(), "2.8");
  EXPECT_TRUE(ChangesSince(before).empty());
}

TEST_F(MixerFlowTest, MixerOpensFromThePageAndFollowsTheInstrument) {
  EnterCombiEdit();
  QTest::mouseClick(page->Zones(0), Qt::LeftButton);  // "Mixer"
  MixerWindow* m = Mixer();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isVisible());
  EXPECT_TRUE(app.Windows().IsOpen(WindowId::Cmb_Mix));

  // The instrument moves timbre 2's pan and bus: knob and line follow, and
  // nothing goes back.
  const int mode = app.Profile().Modes.CombiEdit;
  std::size_t before = link.Sent.size();
  InstrumentSends(mode, 2, 1, 30);
  InstrumentSends(mode, 2, 40, 4);
  EXPECT_EQ(m->iPanKn(1)->Value(), 30);
  EXPECT_EQ(m->iPan(1)->Text(), FormatPan(30));
  EXPECT_EQ(m->iBus(1)->Text(), "IFX3");
  EXPECT_EQ(m->Diagram().LineBUS[1].y2, m->Diagram().LineiBUS[2].y1);
  EXPECT_EQ(m->Diagram().ShBus[1].top, m->Diagram().LineiBUS[2].y1 - 60);
  InstrumentSends(mode, 3, 2, 99);
  EXPECT_EQ(m->iLevVs(2)->Value(), 99);
  EXPECT_EQ(m->iLev(2)->Text(), "99");
  EXPECT_TRUE(ChangesSince(before).empty());

  // The user's knob sends one change; the echo shows it.
  before = link.Sent.size();
  m->iSend1Kn(4)->SetValue(77);
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{5, 41, 77}}));
  EXPECT_EQ(m->iSend1(4)->Text(), "77");

  // The EQ sliders send the EQ parameters, and the echo writes their texts.
  before = link.Sent.size();
  m->KGain(1)->SetValue(-6);
  m->KFrq(2)->SetValue(100);
  m->KQ()->SetValue(11);
  const int eq = app.Profile().Groups.Combi.Eq;
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{eq, 1, -6}, {eq, 5, 100}, {eq, 6, 11}}));
  EXPECT_EQ(m->PGain(1)->Text(), "-3.0 dB ");
  EXPECT_EQ(m->PFrq(2)->Text(), "10500 Hz ");
  EXPECT_EQ(m->PQ()->Text(), "1.6");

  // A lamp click sends the flipped state; the lamp follows by the echo.
  const int lamp = m->ParS(2)->State();
  before = link.Sent.size();
  QTest::mouseClick(m->ParS(2), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(ChangesSince(before).size(), 1u);
  EXPECT_EQ(m->ParS(2)->State(), lamp == 0 ? 1 : 0);

  // Chain signal and level send nothing while the chain is off.
  InstrumentSends(mode, app.Profile().Groups.Combi.Mfx, 6, 0);
  before = link.Sent.size();
  m->iChainLevKn()->SetValue(50);
  m->iChainSigSv()->SetValue(2);
  QTest::mouseClick(m->iChainP(), Qt::LeftButton);
  EXPECT_TRUE(ChangesSince(before).empty());
  InstrumentSends(mode, app.Profile().Groups.Combi.Mfx, 6, 1);
  EXPECT_TRUE(m->Diagram().LineChain[0].visible);
  EXPECT_EQ(m->ParCH()->State(), 1);
  before = link.Sent.size();
  m->iChainLevKn()->SetValue(50);
  m->iChainSigSv()->SetValue(2);
  const int mfx = app.Profile().Groups.Combi.Mfx;
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{mfx, 9, 50}, {mfx, 8, 2}}));
  // The direction click flips and the echo redraws the legs.
  InstrumentSends(mode, mfx, 7, 0);
  EXPECT_EQ(m->iChainP()->Text(), "1->2");
  before = link.Sent.size();
  QTest::mouseClick(m->iChainP(), Qt::LeftButton);
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{mfx, 7, 1}}));
  EXPECT_EQ(m->iChainP()->Text(), "2->1");
  EXPECT_EQ(m->Diagram().LineChain[0].y2, m->Diagram().LineMFX[1].y1);

  // The bus panel pops up the MixOut menu for its strip; "OUT 1 / 2" sends 11.
  QTest::mouseClick(m->iBus(3), Qt::LeftButton);
  MENUS* menus = MENUS::Of(app);
  EXPECT_EQ(menus->Model().Tag(PopupMenu::mnuMixOut), "3");
  before = link.Sent.size();
  menus->Menu(PopupMenu::mnuMixOut)->actions()[11]->trigger();
  menus->Menu(PopupMenu::mnuMixOut)->hide();
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{4, 40, 11}}));
  EXPECT_EQ(m->Diagram().LineBUS[3].y2, m->Diagram().LineIND[1].y1);

  // A new combination loaded while the mixer is open refreshes it.
  Bytes other = app.Combi().BuildCurrentCombi();
  rec::Set(other, app.Profile().Combi.Timbre.start + 16, 13);  // timbre 1 off
  app.Combi().LoadCombiIntoEditor(test::LoadKey(), other);
  EXPECT_EQ(m->iBus(0)->Text(), "OFF");

  // The scroll bar moves the picture in 180-twip steps.
  m->VScroll1()->setValue(2);
  EXPECT_EQ(m->APIC()->y(), -24);
  EXPECT_GT(m->VScroll1()->maximum(), 0);

  // Esc unloads the window.
  QPointer<MixerWindow> gone(m);
  QTest::keyClick(m, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(m, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(app.Windows().Loaded(WindowId::Cmb_Mix), nullptr);
  EXPECT_FALSE(app.Windows().IsOpen(WindowId::Cmb_Mix));
  EXPECT_EQ(app.Combi().Views().Mixer, nullptr);
}

TEST_F(MixerFlowTest, FlowSliderAndTextBox) {
  EnterCombiEdit();
  QTest::mouseClick(page->Signal(), Qt::LeftButton);
  FlowWindow* f = Flow();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle(), "Combination Signal Flow");
  EXPECT_EQ(f->Diagram().LineLR[2].y1, 1080);

  // A click on iBus(2) shows the slider beside it, range 0-13 with 14 marks;
  // nothing is sent.
  std::size_t before = link.Sent.size();
  ValueLabel* bus = f->Label(CombiCtl::iBus, 2);
  QTest::mouseClick(bus, Qt::LeftButton);
  EXPECT_TRUE(f->Slid()->isVisible());
  EXPECT_EQ(f->Slid()->Max(), 13);
  EXPECT_EQ(f->Slid()->MarkCount(), 14);
  EXPECT_EQ(f->Slid()->x(), bus->x() + bus->width());
  EXPECT_EQ(f->Slid()->y(), bus->y());
  EXPECT_EQ(f->TargetCode(), 11);
  EXPECT_EQ(f->TargetIndex(), 2);
  EXPECT_TRUE(ChangesSince(before).empty());

  // A double-click opens the text box over it; typing 2 then 0 sends 2, then
  // 13 for 20.
  QTest::mouseDClick(bus, Qt::LeftButton);
  QLineEdit* text = f->TextCnt();
  ASSERT_TRUE(text->isVisible());
  EXPECT_FALSE(f->Slid()->isVisible());
  EXPECT_TRUE(ChangesSince(before).empty());
  QTest::keyClick(text, Qt::Key_2);
  QTest::keyClick(text, Qt::Key_0);
  EXPECT_EQ(text->text(), "20");
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{3, 40, 2}, {3, 40, 13}}));
  EXPECT_EQ(bus->Text(), "OFF");  // the echo
  EXPECT_EQ(f->Diagram().LineLR[2].x2, f->Diagram().BusLabelLeft[2] - 60);

  // A background click hides slider and text box without sending.
  before = link.Sent.size();
  QTest::mouseClick(f->Background(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_FALSE(text->isVisible());
  EXPECT_FALSE(f->Slid()->isVisible());
  EXPECT_TRUE(ChangesSince(before).empty());

  // The slider sends to its target as it moves; an effect label centres it.
  ValueLabel* send = f->Label(CombiCtl::iSendI2, 1);
  QTest::mouseClick(send, Qt::LeftButton);
  EXPECT_EQ(f->Slid()->Max(), 127);
  EXPECT_EQ(f->Slid()->y(), std::max(0, send->y() + send->height() / 2 - f->Slid()->height() / 2));
  before = link.Sent.size();
  f->Slid()->SetValue(40);
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{app.Profile().Groups.Combi.Ifx, 26, 40}}));
  EXPECT_EQ(send->Text(), "40");

  // The chain labels are refused while the chain is off: no slider, and a
  // double-click shows no text box either.
  InstrumentSends(app.Profile().Modes.CombiEdit, app.Profile().Groups.Combi.Mfx, 6, 0);
  QTest::mouseClick(f->Background(), Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseClick(f->Label(CombiCtl::iChainLev, 0), Qt::LeftButton);
  EXPECT_FALSE(f->Slid()->isVisible());
  QTest::mouseDClick(f->Label(CombiCtl::iChainLev, 0), Qt::LeftButton);
  EXPECT_FALSE(text->isVisible());

  // A program-change echo renames the selected timbre's label.
  app.State().Combi.CurrentTimbre = 1;
  InstrumentSends(app.Profile().Modes.CombiEdit, 2, 0, 1 * 128 + 5);
  EXPECT_NE(f->Label(CombiCtl::iInst, 1)->Text().find(" B005  "), std::string::npos);
}

TEST_F(MixerFlowTest, NoteKeysTypeIntoTheTextBox) {
  KeyEventRouter keys(app.Keys());
  qApp->installEventFilter(&keys);
  std::vector<int> notes;
  app.Keys().PcKeyDown = [&](int& key) { notes.push_back(key); };
  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  app.Windows().Show(WindowId::Cmb_Flow);
  FlowWindow* f = Flow();
  ASSERT_NE(f, nullptr);
  QTest::keyClick(f, Qt::Key_Z);
  EXPECT_EQ(notes.size(), 1u);  // the window plays it
  QTest::mouseDClick(f->Label(CombiCtl::iLev, 0), Qt::LeftButton);
  ASSERT_TRUE(f->TextCnt()->isVisible());
  QTest::keyClick(f->TextCnt(), Qt::Key_Z);
  EXPECT_EQ(notes.size(), 1u);  // the box takes it
  EXPECT_EQ(f->TextCnt()->text(), "z");
  qApp->removeEventFilter(&keys);
}

TEST_F(MixerFlowTest, SequencerWindowsHaveSixteenTracks) {
  app.State().Edit.CurrentMode = app.Profile().Modes.Sequencer;
  app.Windows().Show(WindowId::Seq_Mix);
  app.Windows().Show(WindowId::Seq_Flow);
  MixerWindow* m = Mixer(WindowId::Seq_Mix);
  FlowWindow* f = Flow(WindowId::Seq_Flow);
  ASSERT_TRUE(m && f);
  EXPECT_EQ(m->windowTitle(), "Sequencer Mixer");
  EXPECT_EQ(f->windowTitle(), "Sequencer Signal Flow");
  EXPECT_EQ(m->PartTr(15)->Text(), "Track 16");
  ASSERT_NE(m->HScroll1(), nullptr);
  EXPECT_GT(m->HScroll1()->maximum(), 0);
  // Track 16's row lies 15 x 345 twips below row 0.
  EXPECT_EQ(f->Label(CombiCtl::iLev, 15)->y() - f->Label(CombiCtl::iLev, 0)->y(), 15 * 345 / 15);
  EXPECT_EQ(app.Song().Views().Mixer, m);
  EXPECT_EQ(app.Song().Views().Flow, f);
  // A knob of track 16 sends to section 16 in the sequencer.
  const std::size_t before = link.Sent.size();
  m->iPanKn(15)->SetValue(20);
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{16, 1, 20}}));
}

// The strip captions read whole, "Track 10" to "Track 16" too, all in one
// type, in the mixer opened from the song page's Mixer button.
TEST_F(MixerFlowTest, TrackCaptionsFitTheirStrips) {
  app.Modes().SelectMode(2);
  auto* song = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
  ASSERT_TRUE(song && song->isVisible());
  QTest::mouseClick(song->Page()->Zones(3), Qt::LeftButton);
  MixerWindow* m = Mixer(WindowId::Seq_Mix);
  ASSERT_TRUE(m && m->isVisible());
  for (int i = 0; i < 16; ++i) {
    const ValueLabel* caption = m->PartTr(i);
    EXPECT_EQ(caption->text(), "Track " + QString::number(i + 1));
    EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()), caption->contentsRect().width()) << i;
    EXPECT_LE(caption->geometry().right(), m->PartTr(i)->parentWidget()->width()) << i;
    EXPECT_EQ(caption->font(), m->PartTr(0)->font()) << i;
    if (i > 0) {
      EXPECT_LT(m->PartTr(i - 1)->geometry().right(), caption->geometry().left()) << i;
    }
  }
}

class MixerFlowLeTest : public MixerFlowTest {
 protected:
  MixerFlowLeTest() : MixerFlowTest(kModelTritonLE) {}
};

TEST_F(MixerFlowLeTest, InsertEffectsTwoToFiveRefused) {
  app.State().Edit.CurrentMode = app.Profile().Modes.CombiEdit;
  app.Windows().Show(WindowId::Cmb_Flow);
  FlowWindow* f = Flow();
  ASSERT_NE(f, nullptr);
  QTest::mouseClick(f->Label(CombiCtl::iBusIFX, 3), Qt::LeftButton);
  EXPECT_FALSE(f->Slid()->isVisible());
  QTest::mouseClick(f->Label(CombiCtl::iBusIFX, 0), Qt::LeftButton);
  EXPECT_TRUE(f->Slid()->isVisible());
  EXPECT_EQ(f->Slid()->Max(), 7);
  EXPECT_FALSE(f->ParS(2)->isVisibleTo(f));
  EXPECT_TRUE(f->ParS(5)->isVisibleTo(f));

  app.Windows().Show(WindowId::Cmb_Mix);
  MixerWindow* m = Mixer();
  ASSERT_NE(m, nullptr);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FALSE(m->ParS(k)->isVisibleTo(m)) << k;
    EXPECT_FALSE(m->iPanIFX1Kn(k)->isVisibleTo(m)) << k;
    EXPECT_FALSE(m->iBusIFXhs(k)->isVisibleTo(m)) << k;
  }
  EXPECT_TRUE(m->ParS(0)->isVisibleTo(m));
  EXPECT_TRUE(m->ParS(6)->isVisibleTo(m));
  // Their panels and lamps do nothing; the master effects' lamps work.
  const std::size_t before = link.Sent.size();
  m->EffectClicked(2);
  m->LampClicked(3);
  EXPECT_EQ(app.Windows().Loaded(WindowId::EffectWindow2), nullptr);
  EXPECT_TRUE(ChangesSince(before).empty());
  m->LampClicked(5);
  EXPECT_EQ(ChangesSince(before).size(), 1u);
}

}  // namespace
}  // namespace pel
