// The combination and song-set-up pages on line to the instrument stand-in:
// Mode -> COMBINATION and EDIT reach the page, which shows the stand-in's
// combination; the grid, the slider bank, the value list, the switches, solo
// and the group fader send exactly the changes they should. The sequencer
// window starts from the initial song set-up, and its song chooser searches
// sequence data.
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QListWidget>
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QScrollBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

#include "app/application.h"
#include "app/codec.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/record_forms.h"
#include "combi/combi_sections.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/value_controls.h"
#include "combi/combi_editor.h"
#include "combi/combi_page_model.h"
#include "combi/combi_state.h"
#include "combi/ui/cmb_common.h"
#include "combi/ui/cmb_default.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_property.h"
#include "combi/ui/combi_windows.h"
#include "combi/ui/zone_strips.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "midi/receive_dispatcher.h"
#include "midi/small_transfers.h"
#include "midi/transfers.h"
#include "program/ui/cmb_prgsel.h"
#include "shell/ui/window_hooks.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

// A parameter change as (group, parameter, value).
struct Change {
  int Group, Parameter, Value;
  bool operator==(const Change&) const = default;
};

class CombiPageTest : public ::testing::Test {
 protected:
  explicit CombiPageTest(int model = kModelTriton) : app(dir.path(), {}, &prompts), standIn(model), link(standIn) {
    app.ChooseModel(model, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    links = InstallCombiWindows(app, nullptr);
  }
  ~CombiPageTest() override {
    // Windows that unloaded themselves (the property window's Esc) go while
    // the application they speak to is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (WindowId id : {WindowId::BANKS_Cmb, WindowId::BANKS_Seq, WindowId::SeqKZ, WindowId::SeqVL, WindowId::Song_Sel})
      if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
  }

  void EnterCombiEdit() {
    standIn.CurrentCombi = standIn.Image.Combi(0, 3);
    app.Modes().SelectMode(1);
    window = dynamic_cast<BANKS_Cmb*>(app.Windows().Loaded(WindowId::BANKS_Cmb));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    window->Change_Selection(0, 3);  // requests the instrument's current combination
    QTest::mouseClick(window->SEdit(), Qt::LeftButton);
    ASSERT_EQ(app.State().Edit.CurrentMode, app.Profile().Modes.CombiEdit);
    page = window->Page();
    ASSERT_EQ(app.State().Combi.CombiEditBuffer->Channels[0].size(), 28u);
  }
  // The parameter changes sent since `before`.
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
  // The sequencer window's menu item of that caption.
  static QAction* SeqMenuItem(BANKS_Seq* seq, const QString& caption) {
    for (QAction* menu : seq->menuBar()->actions())
      if (menu->menu())
        for (QAction* a : menu->menu()->actions())
          if (a->text() == caption) return a;
    return nullptr;
  }
  void LoadSetupFilesOfBothForms();
  void ClickCell(QTableWidget* grid, int row, int column) {
    const QRect r = grid->visualRect(grid->model()->index(row, column));
    grid->scrollTo(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
    (void)r;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  std::unique_ptr<ReceiveWindows> links;
  BANKS_Cmb* window = nullptr;
  CombiPage* page = nullptr;
};

TEST_F(CombiPageTest, GridSelectsSliderBankSendsOneChange) {
  EnterCombiEdit();
  const std::string name = standIn.CurrentCombi.substr(0, 16);
  EXPECT_EQ(window->CurMltT()->text().toStdString(), name);
  EXPECT_EQ(page->PrGrid()->item(0, 0)->text(), "01");
  EXPECT_EQ(page->PrGrid()->item(0, 6)->text().toInt(), rec::Get(app.State().Combi.CombiEditBuffer->Channels[0], 6));

  // A click on a parameter cell selects timbre and row; filling the bank sends nothing.
  std::size_t before = link.Sent.size();
  ClickCell(page->PrGrid(), 2, 6);
  EXPECT_EQ(app.State().Combi.CurrentTimbre, 2);
  EXPECT_EQ(page->SelectedRow(), 1);
  EXPECT_TRUE(ChangesSince(before).empty());
  EXPECT_TRUE(page->PartLab(0)->isVisible());
  EXPECT_EQ(page->PartLab(0)->Text(), " 03");
  EXPECT_EQ(page->ScrollerTag(), "c");
  EXPECT_EQ(page->Scroller()->count(), 128);
  // Columns 1-4 move only the grid's selection.
  ClickCell(page->PrGrid(), 5, 2);
  EXPECT_EQ(app.State().Combi.CurrentTimbre, 2);
  EXPECT_EQ(page->SelectedRow(), 1);

  // Moving timbre 3's slider with row 1 shown: exactly one change.
  before = link.Sent.size();
  page->Slid(2)->SetValue(77);
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{3, *CombiRowToParameter(1), 77}}));
  EXPECT_EQ(rec::Get(app.State().Combi.CombiEditBuffer->Channels[2], 6), 77);  // the echo
  EXPECT_EQ(page->PrGrid()->item(2, 6)->text(), "77");
  EXPECT_EQ(page->SndP(2)->Text(), "77");

  // The value list of a choice outside the range does nothing; inside, it sends.
  before = link.Sent.size();
  page->ChooseFromValueList(50);
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{3, *CombiRowToParameter(1), 50}}));

  // Detune: 2401 items.
  ClickCell(page->PrGrid(), 0, 19);
  EXPECT_EQ(page->SelectedRow(), 14);
  EXPECT_EQ(page->Scroller()->count(), 2401);
}

// The selected timbre's number label pops up Program Select's channel menu:
// copy one timbre, paste it over another (the combination goes out whole),
// initialise one; the other labels open Program Select for the timbre.
// The visible "Send 1" / "Send 2" captions of the insert-effect rows.
int VisibleSendCaptions(QWidget* page) {
  int n = 0;
  for (QLabel* l : page->findChildren<QLabel*>())
    if ((l->text() == "Send 1" || l->text() == "Send 2") && l->isVisibleTo(page)) ++n;
  return n;
}

class LeCombiPageTest : public CombiPageTest {
 protected:
  LeCombiPageTest() : CombiPageTest(kModelTritonLE) {}
};

// The LE has one insert effect: combination edit and the sequencer show its
// Send row only, with no captions where the others would be.
TEST_F(LeCombiPageTest, OnlyTheFirstInsertEffectHasSendRows) {
  EnterCombiEdit();
  EXPECT_EQ(VisibleSendCaptions(page), 2);
  EXPECT_TRUE(page->InsertS(0)->isVisibleTo(page));
  EXPECT_FALSE(page->InsertS(2)->isVisibleTo(page));
  app.Modes().SelectMode(2);
  auto* seq = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
  ASSERT_NE(seq, nullptr);
  ASSERT_TRUE(seq->isVisible());
  EXPECT_EQ(VisibleSendCaptions(seq->Page()), 2);
}

TEST_F(CombiPageTest, EveryInsertEffectHasItsSendRow) {
  EnterCombiEdit();
  EXPECT_EQ(VisibleSendCaptions(page), 10);
}

TEST_F(CombiPageTest, ChannelMenuCopiesPastesAndInitialisesTimbres) {
  InstallProgramPicker(app, nullptr);
  EnterCombiEdit();
  ClickCell(page->PrGrid(), 2, 6);
  QTest::mouseClick(page->PartLab(0), Qt::LeftButton);
  auto* picker = dynamic_cast<Cmb_PrgSel*>(app.Windows().Loaded(WindowId::Cmb_PrgSel));
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->mnuEditCH->isVisible());
  EXPECT_FALSE(picker->isVisible());  // only its menu
  EXPECT_EQ(picker->mnuCopyCh->text().toStdString(),
            "&Copy Channel 3 " + page->PartLab(1)->Text() + ":" + page->PartLab(2)->Text());
  EXPECT_EQ(picker->mnuInitCh->text(), "&Initialize Channel 3");
  EXPECT_FALSE(picker->mnuPasteCh->isEnabled());  // nothing copied yet
  picker->mnuEditCH->hide();

  const CombiSections& buffer = *app.State().Combi.CombiEditBuffer;
  const Bytes third = buffer.Channels[2];
  picker->mnuCopyCh->trigger();
  EXPECT_EQ(app.State().Combi.TimbreCopyBuffer, third);
  ClickCell(page->PrGrid(), 5, 6);
  ASSERT_EQ(app.State().Combi.CurrentTimbre, 5);
  QTest::mouseClick(page->PartLab(0), Qt::LeftButton);
  EXPECT_TRUE(picker->mnuPasteCh->isEnabled());
  picker->mnuEditCH->hide();
  const std::size_t before = standIn.Received.size();
  picker->mnuPasteCh->trigger();
  EXPECT_EQ(buffer.Channels[5], third);
  ASSERT_EQ(standIn.Received.size(), before + 1);
  EXPECT_EQ(rec::Get(standIn.Received.back(), 5), 0x49);  // the whole combination
  EXPECT_EQ(standIn.CurrentCombi.substr(static_cast<std::size_t>(app.Profile().Combi.TimbreStart(6) - 1), 28), third);
  EXPECT_EQ(page->PrGrid()->item(5, 6)->text(), page->PrGrid()->item(2, 6)->text());  // the page follows

  picker->mnuInitCh->trigger();
  const Bytes initial = MakeInitialCombi(app.Profile().ModelCode);
  EXPECT_EQ(buffer.Channels[5], initial.substr(static_cast<std::size_t>(app.Profile().Combi.Timbre.start - 1), 28));

  // The program name opens Program Select for the current timbre.
  QTest::mouseClick(page->PartLab(3), Qt::LeftButton);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->PickerTarget(), 0);
  EXPECT_EQ(picker->SSTool->text(), " Inst. 6");
  delete picker;
}

// The selected part row's labels stand over it as soon as the page is
// filled: its bank, program, name and category open Program Select for that
// timbre, before and after another timbre is chosen.
TEST_F(CombiPageTest, PartRowLabelsOpenProgramSelectForTheirTimbre) {
  InstallProgramPicker(app, nullptr);
  EnterCombiEdit();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(page->PartLab(i)->isVisible()) << i;
    EXPECT_EQ(page->PartLab(i)->Text(), " " + page->PrGrid()->item(0, i)->text().toStdString()) << i;
  }
  for (int timbre : {0, 4}) {
    if (timbre) ClickCell(page->PrGrid(), timbre, 6);
    ASSERT_EQ(app.State().Combi.CurrentTimbre, timbre);
    for (int i = 1; i <= 4; ++i) {
      const QRect cell = page->PrGrid()->visualRect(page->PrGrid()->model()->index(timbre, i));
      EXPECT_EQ(page->PartLab(i)->x(), page->PrGrid()->x() + page->PrGrid()->viewport()->x() + cell.left()) << i;
      QTest::mouseClick(page->PartLab(i), Qt::LeftButton);
      auto* picker = dynamic_cast<Cmb_PrgSel*>(app.Windows().Loaded(WindowId::Cmb_PrgSel));
      ASSERT_NE(picker, nullptr);
      EXPECT_TRUE(picker->isVisible()) << i;
      EXPECT_EQ(picker->SSTool->text(), QString(" Inst. %1").arg(timbre + 1)) << i;
      picker->hide();
    }
  }
  delete dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::Cmb_PrgSel));
}

TEST_F(CombiPageTest, SwitchesChangeOnlyByTheEcho) {
  EnterCombiEdit();
  SwitchImage* fx1 = page->ParS(57);
  const int before = fx1->State();
  const std::size_t sent = link.Sent.size();
  QTest::mouseClick(fx1, Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_EQ(ChangesSince(sent).size(), 1u);
  EXPECT_EQ(ChangesSince(sent)[0].Value, before == 0 ? 1 : 0);
  EXPECT_EQ(fx1->State(), before == 0 ? 1 : 0);  // the Triton's echo came back
}

TEST_F(CombiPageTest, SoloSilencesTheOthersAndGivesLevelsBack) {
  EnterCombiEdit();
  const auto& ch = app.State().Combi.CombiEditBuffer->Channels;
  std::vector<int> levels;
  for (int j = 0; j < 8; ++j) levels.push_back(rec::Get(ch[static_cast<std::size_t>(j)], 6));
  const int level = *CombiRowToParameter(1);
  std::size_t before = link.Sent.size();
  QTest::mousePress(page->SoloS(2), Qt::LeftButton, {}, QPoint(3, 3));
  std::vector<Change> silence;
  for (int j : {0, 1, 3, 4, 5, 6, 7}) silence.push_back({j + 1, level, 0});
  EXPECT_EQ(ChangesSince(before), silence);
  EXPECT_EQ(page->SoloS(2)->State(), 1);
  before = link.Sent.size();
  QTest::mouseRelease(page->SoloS(2), Qt::LeftButton, {}, QPoint(3, 3));
  std::vector<Change> back;
  for (int j : {0, 1, 3, 4, 5, 6, 7}) back.push_back({j + 1, level, levels[static_cast<std::size_t>(j)]});
  EXPECT_EQ(ChangesSince(before), back);
  EXPECT_EQ(page->SoloS(2)->State(), 0);
}

// Before the instrument sends a combination the window holds the initial one
// whole (its buffer never holds a part of one): Solo acts on its levels.
TEST_F(CombiPageTest, SoloBeforeTheInstrumentsCombinationActsOnTheInitialOne) {
  standIn.CurrentCombi.clear();  // the instrument answers with no combination
  app.Modes().SelectMode(1);
  auto* w = dynamic_cast<BANKS_Cmb*>(app.Windows().Loaded(WindowId::BANKS_Cmb));
  ASSERT_NE(w, nullptr);
  const Bytes initial = MakeInitialCombi(kModelTriton);
  ASSERT_EQ(app.Combi().BuildCurrentCombi(), initial);
  const int level = *CombiRowToParameter(1);
  std::size_t before = link.Sent.size();
  QTest::mousePress(w->Page()->SoloS(0), Qt::LeftButton, {}, QPoint(3, 3));
  std::vector<Change> silence;
  for (int j = 1; j < 8; ++j) silence.push_back({j + 1, level, 0});
  EXPECT_EQ(ChangesSince(before), silence);
  before = link.Sent.size();
  QTest::mouseRelease(w->Page()->SoloS(0), Qt::LeftButton, {}, QPoint(3, 3));
  std::vector<Change> back;
  for (int j = 1; j < 8; ++j) back.push_back({j + 1, level, rec::Get(initial, ChannelStart(app.Profile(), j) + 5)});
  EXPECT_EQ(ChangesSince(before), back);
}

TEST_F(CombiPageTest, GroupFaderMovesEverySliderFromItsStart) {
  EnterCombiEdit();
  ClickCell(page->PrGrid(), 0, 6);  // Level
  // Two timbres at the ends of the range.
  page->Slid(0)->SetValue(120);
  page->Slid(1)->SetValue(0);
  ValueSlider* g = page->VS_Group();
  g->SetValueQuietly(64);
  g->SetTag("64");
  page->GroupPress();
  std::size_t before = link.Sent.size();
  g->SetValue(74);
  EXPECT_EQ(page->Slid(0)->Value(), 127);
  EXPECT_EQ(page->Slid(1)->Value(), 10);
  EXPECT_EQ(ChangesSince(before).size(), 8u);
  g->SetValue(64);
  EXPECT_EQ(page->Slid(0)->Value(), 120);
  EXPECT_EQ(page->Slid(1)->Value(), 0);
  // A change to the value already in the tag does nothing.
  before = link.Sent.size();
  g->SetValue(64);
  EXPECT_TRUE(ChangesSince(before).empty());
}

TEST_F(CombiPageTest, ZoneDragsSendKeysAndVelocities) {
  EnterCombiEdit();
  KeyZoneStrips* keys = page->KeyStrips();
  // Timbre 1 zone C2..C6, then drag its top handle.
  keys->SetZoneLines(0, 0, 36);
  keys->SetZoneLines(1, 0, 84);
  QPoint top = keys->HandleRect(0, 1).center();
  std::size_t before = link.Sent.size();
  QTest::mousePress(keys, Qt::LeftButton, {}, top);
  QMouseEvent move(QEvent::MouseMove, QPointF(keys->KeyLeft(90) + 1, top.y()), QPointF(), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(keys, &move);
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{1, 31, 90}}));
  // Below the bottom: refused.
  before = link.Sent.size();
  QMouseEvent left(QEvent::MouseMove, QPointF(keys->KeyLeft(10) + 1, top.y()), QPointF(), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(keys, &left);
  EXPECT_TRUE(ChangesSince(before).empty());
  QTest::mouseRelease(keys, Qt::LeftButton, {}, top);

  // Velocity: the value list's choice is sent as the top.
  VelZoneStrips* vels = page->VelStrips();
  vels->SetVelLines(0, 0, 10);
  vels->SetVelLines(1, 0, 100);
  before = link.Sent.size();
  vels->ChooseVelocity(0, 1, 64);
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{1, 35, 64}}));
  before = link.Sent.size();
  vels->ChooseVelocity(0, 1, 5);  // below the bottom
  EXPECT_TRUE(ChangesSince(before).empty());
  // SetVelLines keeps the top at or above the bottom, showing what it was given.
  vels->SetVelLines(0, 1, 40);
  vels->SetVelLines(1, 1, 20);
  EXPECT_EQ(vels->Zone(1, 1), 40);
  EXPECT_EQ(vels->Shown(1, 1), 20);
}

Bytes SequenceDump(const Bytes& data) {
  Bytes m = "\xF0\x42\x30\x50\x48";
  m += Bytes(5, '\0');
  m += EncodeSysexData(data);
  m += '\xF7';
  return m;
}

TEST_F(CombiPageTest, SequencerWindowAndSongChooser) {
  app.Modes().SelectMode(2);
  auto* seq = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
  ASSERT_NE(seq, nullptr);
  EXPECT_TRUE(seq->isVisible());
  EXPECT_EQ(seq->CurMltT()->text().toStdString(), "INITIAL SEQUENCE");
  EXPECT_EQ(seq->Page()->PrGrid()->item(15, 0)->text(), "16");
  EXPECT_FALSE(seq->Page()->PrGrid()->item(0, 1)->text().isEmpty());
  EXPECT_FALSE(seq->Page()->PrGrid()->item(0, 6)->text().isEmpty());
  // Transmit items: 20 group items, 16 channel items; the third channel opens
  // the transmit window with group 52 in one-group mode.
  ASSERT_EQ(seq->TrnCount(), 20);
  EXPECT_EQ(seq->MnuTrn(3)->text(), "COMMON PARAMETERS");
  EXPECT_EQ(seq->MnuTCh(15)->text(), "Channel 16");
  ListTransmit& list = app.Transfer().ListTransmitWindow();
  seq->MnuTCh(2)->trigger();
  EXPECT_EQ(list.TransmitAllMode, 0);
  EXPECT_EQ(list.ListTransmitGroup, 52);
  seq->MnuTAll()->trigger();
  EXPECT_EQ(list.TransmitAllMode, -1);
  EXPECT_EQ(list.ListTransmitGroup, 0);
  // The velocity window's list sends the chosen velocity.
  QTest::mouseClick(seq->Page()->Zones(1), Qt::LeftButton);
  auto* vl = dynamic_cast<SeqVL*>(app.Windows().Loaded(WindowId::SeqVL));
  ASSERT_NE(vl, nullptr);
  EXPECT_EQ(vl->Vels()->Shown(0, 1), 127);
  vl->Vels()->OpenValueList(0, 1);
  auto* vlist = static_cast<QListWidget*>(vl->Scroller());
  std::size_t sent = link.Sent.size();
  const int topItem = vlist->count() - 27;  // velocity 101
  vlist->scrollToItem(vlist->item(topItem));
  QTest::mouseClick(vlist->viewport(), Qt::LeftButton, {}, vlist->visualItemRect(vlist->item(topItem)).center());
  EXPECT_EQ(ChangesSince(sent), (std::vector<Change>{{1, 35, 101}}));
  // Selecting track 3 names it in the Edit menu.
  ClickCell(seq->Page()->PrGrid(), 2, 6);
  EXPECT_EQ(seq->MnuCopyC()->text(), "Copy Channel 3");

  // The song chooser over sequence data holding "NEW SONG".
  Bytes data(40, 'x');
  data += "NEW SONG        ";
  data += app.State().Combi.CurrentSongSetup.substr(16);
  app.State().Transfers.LastSequencerDump = SequenceDump(data);
  Song_Sel chooser(app, nullptr);
  chooser.Text1->setText("NEW SONG");
  chooser.Search();
  EXPECT_EQ(chooser.Label2->text().toStdString(), "Found: NEW SONG        ");
  EXPECT_EQ(seq->CurMltT()->text().toStdString(), "NEW SONG        ");
  chooser.Text1->setText("X");
  chooser.Search();
  chooser.Text1->setText("OLD SONG");
  chooser.Search();
  EXPECT_EQ(prompts.Messages, (std::vector<std::string>{"Too Short!", "OLD SONG not found!"}));
  // A dump too short to hold its header.
  app.State().Transfers.LastSequencerDump = "\xF0\x42\x30";
  chooser.Text1->setText("NEW SONG");
  chooser.Search();
  EXPECT_EQ(prompts.Messages.back(), "Invalid Data!");
}

// "Arp A" and "Arp B" on the combination and song pages open the arpeggiator
// window on that arpeggiator: it shows its section, and its edits go to that
// arpeggiator's group and come back into that section only.
TEST_F(CombiPageTest, ArpButtonsOpenTheArpeggiatorTheyName) {
  InstallArpGlobalWindows(app, nullptr);
  HookPatternWindows(app);
  struct Case {
    bool song;
    int button;  // 2 Arp A, 3 Arp B
    int group;
    const char* caption;
  };
  const Case cases[] = {{false, 3, 11, "Arpeggiator B"}, {false, 2, 10, "Arpeggiator A"},
                        {true, 3, 53, "Arpeggiator B"},  {true, 2, 52, "Arpeggiator A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.song) + "/" + std::to_string(c.button));
    CombiPage* p = nullptr;
    if (c.song) {
      app.Modes().SelectMode(2);
      auto* seq = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
      ASSERT_NE(seq, nullptr);
      p = seq->Page();
    } else {
      EnterCombiEdit();
      p = page;
    }
    const CombiSections& sections = c.song ? static_cast<const CombiSections&>(*app.State().Combi.SongSetupEditBuffer)
                                           : *app.State().Combi.CombiEditBuffer;
    ASSERT_GE(sections.ArpA.size(), 4u);
    ASSERT_GE(sections.ArpB.size(), 4u);
    const Bytes other = c.button == 3 ? sections.ArpA : sections.ArpB;
    QTest::mouseClick(p->GrpP(c.button), Qt::LeftButton);
    auto* arp = dynamic_cast<A_Cnt_Arp*>(app.Windows().Loaded(WindowId::A_Cnt_Arp));
    ASSERT_NE(arp, nullptr);
    ASSERT_TRUE(arp->isVisible());
    EXPECT_EQ(arp->windowTitle().toStdString(), c.caption);
    const int gate = rec::Get(c.button == 3 ? sections.ArpB : sections.ArpA, 3) == 77 ? 78 : 77;
    const std::size_t sent = link.Sent.size();
    arp->ArpV[3]->SetValue(gate);
    EXPECT_EQ(ChangesSince(sent), (std::vector<Change>{{c.group, 3, gate}}));
    EXPECT_EQ(rec::Get(c.button == 3 ? sections.ArpB : sections.ArpA, 3), gate);
    EXPECT_TRUE((c.button == 3 ? sections.ArpA : sections.ArpB) == other);
    arp->hide();
  }
  delete dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::A_Cnt_Arp));
}

// Sequence data asked for from the instrument open the song chooser, which
// finds a song set-up in them by its name and makes it the current one.
TEST_F(CombiPageTest, SongChooserSearchesTheInstrumentsSequenceData) {
  app.Modes().SelectMode(2);
  auto* seq = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
  ASSERT_NE(seq, nullptr);
  Bytes setup = app.State().Combi.CurrentSongSetup;
  rec::Put(setup, 1, "NEW SONG        ");
  const int at = app.Profile().Combi.TimbreStart(1);  // track 1 on program A077
  rec::Set(setup, at, 77);
  standIn.SequenceData = Bytes(333, 'x') + setup + Bytes(50, 'y');
  bool shown = false;
  std::string found;
  QTimer::singleShot(0, [&] {
    auto* chooser = dynamic_cast<Song_Sel*>(app.Windows().Loaded(WindowId::Song_Sel));
    ASSERT_NE(chooser, nullptr);
    shown = chooser->isVisible();
    chooser->Text1->setText("OLD SONG");
    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    chooser->Text1->setText("NEW SONG");
    QTest::mouseClick(chooser->Command1, Qt::LeftButton);
    found = chooser->Label2->text().toStdString();
    QTest::mouseClick(chooser->Command2, Qt::LeftButton);
  });
  ASSERT_TRUE(RequestSequenceData(app, nullptr));  // Sequencer mode's GET
  EXPECT_TRUE(shown);
  EXPECT_EQ(rec::Get(app.State().Transfers.LastSequencerDump, 5), 0x48);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"OLD SONG not found!"});
  EXPECT_EQ(found, "Found: NEW SONG        ");
  EXPECT_EQ(app.State().Combi.CurrentSongSetup, (setup + Bytes(50, 'y')).substr(0, 3992));  // 3992 bytes from the name
  EXPECT_EQ(seq->CurMltT()->text().toStdString(), "NEW SONG        ");
  EXPECT_EQ(rec::Get(app.State().Combi.SongSetupEditBuffer->Channels[0], 1), 77);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// F1 in the song chooser opens its own help topic; the arrow keys edit the
// search text (they play no notes).
TEST_F(CombiPageTest, SongChooserHelpAndArrowKeys) {
  KeyEventRouter router(app.Keys());
  qApp->installEventFilter(&router);
  Song_Sel chooser(app, nullptr);
  chooser.show();
  chooser.Text1->setFocus();
  chooser.Text1->setText("NEW SONG");
  chooser.Text1->setCursorPosition(8);
  QTest::keyClick(chooser.Text1, Qt::Key_Left);
  QTest::keyClick(chooser.Text1, Qt::Key_Backspace);
  EXPECT_EQ(chooser.Text1->text(), "NEW SOG");
  QTest::keyClick(chooser.Text1, Qt::Key_F1);
  HelpWindow* help = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* h = dynamic_cast<HelpWindow*>(w); h && h->isVisible()) help = h;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->CurrentContext(), 38);
  help->close();
  qApp->removeEventFilter(&router);
}

TEST_F(CombiPageTest, CommonWindowShowsSendsCopiesAndCompares) {
  Bytes held = standIn.Image.Combi(0, 3);
  const int at = app.Profile().Combi.Common.start;
  rec::Set(held, at + 3, 0);        // random intensity
  rec::Set(held, at + 4, 0);        // SW1 off
  rec::Set(held, at + 6, 128 + 3);  // knobs 1 and 2, realtime controls D
  rec::Set(held, at + 7, 128 + 4);
  ASSERT_EQ(standIn.Image.PutCombi(0, 3, held), "");
  EnterCombiEdit();
  const Bytes& common = app.State().Combi.CombiEditBuffer->Common;
  ASSERT_EQ(common, rec::Mid(held, at, 10));
  QTest::mouseClick(page->GrpP(0), Qt::LeftButton, {}, QPoint(3, 3));
  auto* w = dynamic_cast<Cmb_Common*>(app.Windows().Loaded(WindowId::Cmb_Common));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->ComP(3)->Text(), "NORM");
  EXPECT_EQ(w->ComP(15)->Text(), "D");
  EXPECT_EQ(w->ComP(10)->Text(), app.State().Names.KnobAssignNames[3]);
  EXPECT_EQ(w->ComP(11)->Text(), app.State().Names.KnobAssignNames[4]);

  // SW1: 1, then 0.
  std::size_t before = link.Sent.size();
  QTest::mouseClick(w->ComS(6), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(w->ComS(6), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{0, 6, 1}, {0, 6, 0}}));
  // Realtime Controls sends parameter 14.
  before = link.Sent.size();
  w->ComV(15)->SetValue(2);
  EXPECT_EQ(ChangesSince(before), (std::vector<Change>{{0, 14, 2}}));

  // Paste before Copy does nothing.
  before = link.Sent.size();
  w->Paste();
  EXPECT_EQ(link.Sent.size(), before);
  // Compare twice restores the edited section.
  const Bytes edited = common;
  w->Compare();
  w->Compare();
  EXPECT_EQ(app.State().Combi.CombiEditBuffer->Common, edited);
  w->Copy();
  EXPECT_TRUE(w->MnuPaste()->isEnabled());
  delete w;
}

// The Common window's Edit menu puts whole common sections into the
// combination's buffer, each sent at once with the combination: Initialize
// Common the initial one, Paste the one copied.
TEST_F(CombiPageTest, CommonInitializeAndPasteGoIntoTheCombinationAndAreSent) {
  EnterCombiEdit();
  const SectionRange& c = app.Profile().Combi.Common;
  const Bytes held = app.State().Combi.CombiEditBuffer->Common;
  QTest::mouseClick(page->GrpP(0), Qt::LeftButton, {}, QPoint(3, 3));
  auto* w = dynamic_cast<Cmb_Common*>(app.Windows().Loaded(WindowId::Cmb_Common));
  ASSERT_NE(w, nullptr);
  auto action = [&](const QString& text) {
    for (QAction* a : w->EditMenu()->actions())
      if (a->text() == text) return a;
    return static_cast<QAction*>(nullptr);
  };
  ASSERT_NE(action("&Copy"), nullptr);
  action("&Copy")->trigger();

  const Bytes initial = rec::Mid(MakeInitialCombi(kModelTriton), c.start, c.length);
  ASSERT_NE(initial, held);
  prompts.Messages.clear();
  std::size_t before = link.Sent.size();
  action("Initialize Common")->trigger();
  EXPECT_EQ(app.State().Combi.CombiEditBuffer->Common, initial);
  EXPECT_EQ(link.Sent.size(), before + 1);
  EXPECT_EQ(rec::Mid(standIn.CurrentCombi, c.start, c.length), initial);

  before = link.Sent.size();
  action("&Paste")->trigger();
  EXPECT_EQ(app.State().Combi.CombiEditBuffer->Common, held);
  EXPECT_EQ(link.Sent.size(), before + 1);
  EXPECT_EQ(standIn.CurrentCombi, app.Combi().BuildCurrentCombi());
  EXPECT_TRUE(prompts.Messages.empty());
  delete w;
}

TEST_F(CombiPageTest, PropertyWindowShowsARealCombination) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "full-korgtriton-midiox.syx");
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), 12u);
  const Bytes data = DecodeSysexData(std::string_view(file).substr(11, file.size() - 12));
  constexpr std::size_t kCombis = 338258, kPrograms = 567634;
  for (int n = 0; n < 128 * 2 + 117; ++n)
    ASSERT_EQ(app.Image().PutProgram(n / 128, n % 128, data.substr(kPrograms + static_cast<std::size_t>(n) * 540, 540)), "");
  ASSERT_EQ(app.Image().PutCombi(0, 0, data.substr(kCombis, 448)), "");
  ShowCombiProperty(app, 0, 0);
  auto* w = dynamic_cast<PROP_CMB*>(app.Windows().Loaded(WindowId::PROP_CMB));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->Summary()->CmbPname->Text(), "Romance Layers  ");
  bool piano = false;
  for (ValueLabel* l : w->Summary()->CMBLab) piano = piano || l->Text() == " A:033  Romance Piano   ";
  EXPECT_TRUE(piano);
  EXPECT_TRUE(w->Summary()->ParV[4]->isVisibleTo(w));  // five insert effects on the Triton
  // Esc closes it.
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(app.Windows().IsOpen(WindowId::PROP_CMB));
}

TEST_F(CombiPageTest, PickerButtonsAndChoice) {
  Cmb_Cmb_Sel picker(app, nullptr);
  const ModelProfile& p = app.Profile();
  ASSERT_EQ(static_cast<int>(picker.SSbnk.size()), p.CombiBankCount + std::max(1, p.ExbBankCount));
  EXPECT_EQ(picker.SSbnk[1]->text(), "B");
  EXPECT_EQ(picker.SSbnk[static_cast<std::size_t>(p.CombiBankCount)]->text(), "xA");
  std::pair<int, int> chosen{-1, -1};
  picker.ChangeCMB = [&](int b, int n) { chosen = {b, n}; };
  picker.SelectBank(1);
  picker.Combo1->setCurrentRow(5);
  picker.SelectBank(2);  // the number stays
  EXPECT_EQ(picker.Combo1->count(), 128);
  EXPECT_EQ(picker.Bank(), 2);
  EXPECT_EQ(picker.Number(), 5);
  picker.OkClicked();
  EXPECT_EQ(chosen, (std::pair<int, int>{2, 5}));
}

// The picker's bank buttons per model: the internal banks, then the EXB
// banks, named H, I, .. on the Triton Extreme and xA, xB, .. elsewhere (one
// "xA" even without EXB banks).
TEST(CombiPickerModels, BankButtonsPerModel) {
  struct Case {
    int model;
    bool extreme;
    const char* firstExb;
    const char* secondExb;
  };
  for (const Case& c : {Case{kModelTritonLE, false, "xA", "xB"}, Case{kModelTriton, false, "xA", "xB"},
                        Case{kModelTritonRack, false, "xA", "xB"}, Case{kModelTritonStudio, false, "xA", "xB"},
                        Case{kModelTritonStudio, true, "H", "I"}}) {
    SCOPED_TRACE(std::to_string(c.model) + (c.extreme ? " Extreme" : ""));
    test::TempDir dir;
    Application app(dir.path());
    app.ChooseModel(c.model, c.extreme);
    const ModelProfile& p = app.Profile();
    Cmb_Cmb_Sel picker(app, nullptr);
    ASSERT_EQ(static_cast<int>(picker.SSbnk.size()), p.CombiBankCount + std::max(1, p.ExbBankCount));
    for (int i = 0; i < p.CombiBankCount; ++i)
      EXPECT_EQ(picker.SSbnk[static_cast<std::size_t>(i)]->text(), QString(QChar('A' + i)));
    EXPECT_EQ(picker.SSbnk[static_cast<std::size_t>(p.CombiBankCount)]->text(), c.firstExb);
    if (p.ExbBankCount > 1) {
      EXPECT_EQ(picker.SSbnk[static_cast<std::size_t>(p.CombiBankCount + 1)]->text(), c.secondExb);
    }
    // A bank lists its 128 combinations under the bank's label.
    picker.SelectBank(p.CombiBankCount - 1);
    ASSERT_EQ(picker.Combo1->count(), 128);
    EXPECT_TRUE(picker.Combo1->item(127)->text().startsWith(QString(QChar('A' + p.CombiBankCount - 1)) + "127 "));
  }
}

TEST_F(CombiPageTest, DefaultProgramsWindowSendsToTheTestLocations) {
  // The timbres play A000-A007, which the editor holds as the instrument does.
  Bytes combi = standIn.Image.Combi(0, 3);
  for (int t = 0; t < 8; ++t) {
    const int at = app.Profile().Combi.TimbreStart(t + 1);
    rec::Set(combi, at, t);
    rec::Set(combi, at + 1, 0);
  }
  ASSERT_EQ(standIn.Image.PutCombi(0, 3, combi), "");
  ASSERT_EQ(app.Image().PutProgramBank(0, standIn.Image.ProgramBank(0)), "");
  EnterCombiEdit();
  // The combination library opens it with a library combination.
  auto* w = dynamic_cast<CmbDefault*>(app.Windows().Get(WindowId::CmbDefault));
  ASSERT_NE(w, nullptr);
  w->ShowMe(app.Combi().BuildCurrentCombi());
  EXPECT_TRUE(w->isVisible());
  // First use: C:120 to C:127.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(w->CMBLab[static_cast<std::size_t>(i)]->Text(), "  C:" + std::to_string(120 + i));
  // The GM bank is refused and the location stays.
  w->SetDefault(2, app.Profile().ProgramBankCount, 5);
  EXPECT_EQ(prompts.Messages.back(), "GM Bank cannot be selected to Write Programs!");
  EXPECT_EQ(w->CMBLab[2]->Text(), "  C:122");
  w->VScroll1->setValue(100);
  EXPECT_EQ(w->CMBLab[7]->Text(), "  C:107");
  // A location label opens Program Select for that timbre; its choice is the
  // new location. The explanation label's choice changes nothing.
  InstallProgramPicker(app, nullptr);
  QTest::mouseClick(w->CMBLab[2], Qt::LeftButton);
  auto* picker = dynamic_cast<Cmb_PrgSel*>(app.Windows().Loaded(WindowId::Cmb_PrgSel));
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->PickerTarget(), 102);
  picker->ChooseBank(1);
  picker->ChooseRow(7);
  EXPECT_EQ(w->CMBLab[2]->Text(), "  B:007");
  QTest::mouseClick(w->CMBLab[8], Qt::LeftButton);
  EXPECT_EQ(picker->PickerTarget(), 108);
  picker->ChooseRow(9);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(w->CMBLab[static_cast<std::size_t>(i)]->Text(), i == 2 ? "  B:007" : "  C:" + std::to_string(100 + i));
  for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 1 || i == 4);
  const std::size_t before = standIn.Received.size();
  w->Send();
  std::vector<int> functions;
  for (std::size_t i = before; i < standIn.Received.size(); ++i) functions.push_back(rec::Get(standIn.Received[i], 5));
  EXPECT_EQ(functions, (std::vector<int>{0x49, 0x4C, 0x4C})) << (prompts.Messages.empty() ? "" : prompts.Messages.back());
  EXPECT_EQ(standIn.Image.Program(2, 101).substr(0, 16), app.Image().Program(2, 101).substr(0, 16));
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  delete w;
}

// "&Load Sequence Setup" reads under the song set-up limit: a larger file is
// refused with the limit's message before it is read, and the song set-up
// stays. (A sparse file: no disk is used.)
TEST_F(CombiPageTest, ASongSetupFileOverItsLimitIsRefusedWithItsMessage) {
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  app.Modes().SelectMode(2);
  auto* seq = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
  ASSERT_NE(seq, nullptr);
  QAction* load = nullptr;
  for (QAction* menu : seq->menuBar()->actions())
    if (menu->menu())
      for (QAction* a : menu->menu()->actions())
        if (a->text() == "&Load Sequence Setup") load = a;
  ASSERT_NE(load, nullptr);
  const Bytes before = app.Song().BuildCurrentCombi();
  const std::filesystem::path big = dir.path() / "big.tsq";
  ASSERT_TRUE(WriteWholeFile(big, ""));
  std::filesystem::resize_file(big, kSongSetupFileCap.Max + 1);
  prompts.Messages.clear();
  chooser.Answers = {big.string()};
  load->trigger();
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{FileTooLargeMessage(big, kSongSetupFileCap)});
  EXPECT_EQ(app.Song().BuildCurrentCombi(), before);
  app.FileDialogs().SetChooser(nullptr);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// The sequencer window's File > Load Sequence Setup over set-up files of
// both forms: a five-IFX model's (672 bytes, or 972 with the 300 bytes that
// follow the initial set-up) and the Triton LE's (576 / 876). Each
// loads into the served model's form: the page shows track 1's channel of
// the file, and the buffer holds the file's master effect 1, insert effect 1
// and tracks; insert effects 2-5 are the file's (a five-IFX file on a
// five-IFX model), initial ones (the LE's file widened) or, on the LE, its
// single insert effect. A file of any other length is refused once and
// changes nothing. Save Sequence Setup As then writes the served form, and
// that file loads back.
void CombiPageTest::LoadSetupFilesOfBothForms() {
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  app.Modes().SelectMode(2);
  auto* seq = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
  ASSERT_NE(seq, nullptr);
  QAction* load = SeqMenuItem(seq, "&Load Sequence Setup");
  QAction* save = SeqMenuItem(seq, "&Save Sequence Setup As");
  ASSERT_NE(load, nullptr);
  ASSERT_NE(save, nullptr);
  const bool le = app.Profile().IsLE();
  const SongSetupSections& buffer = *app.State().Combi.SongSetupEditBuffer;

  // Track 1 on channel 5 in the five-IFX set-up, on channel 10 in the LE's.
  Bytes full = test::WithName(test::FormedSongSetup(form::kSongSetup, 51), "Triton Setup");
  rec::Set(full, 225 + 2, 4);
  Bytes compact = test::WithName(test::FormedSongSetup(form::kLeSongSetup, 52), "LE Setup");
  rec::Set(compact, 129 + 2, 9);
  const Bytes tail(static_cast<std::size_t>(form::kSongSetupTail), '\0');
  const struct {
    const char* name;
    Bytes text;
    const Bytes* setup;  // the set-up the file holds; nullptr: refused
  } files[] = {
      {"triton.tsq", full, &full},
      {"triton-972.tsq", full + tail, &full},
      {"le.tsq", compact, &compact},
      {"le-876.tsq", compact + tail, &compact},
      {"triton-more.tsq", full + "more", nullptr},
      {"triton-972-more.tsq", full + tail + "x", nullptr},
      {"le-short.tsq", compact.substr(0, 500), nullptr},
      {"le-more.tsq", compact + "xx", nullptr},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(std::string(f.name) + " on the " + app.Profile().ModelName);
    const std::filesystem::path path = dir.path() / f.name;
    ASSERT_TRUE(WriteWholeFile(path, f.text));
    const Bytes before = app.Song().BuildCurrentCombi();
    const std::string nameShown = seq->CurMltT()->text().toStdString();
    prompts.Messages.clear();
    chooser.Answers = {path.string()};
    load->trigger();
    if (!f.setup) {
      EXPECT_EQ(prompts.Messages, std::vector<std::string>{path.string() +
                                                           "\nThis song set-up was not loaded: it is " +
                                                           std::to_string(f.text.size()) +
                                                           " bytes long; a song set-up file holds 672 or 972 "
                                                           "bytes, 576 or 876 on the Triton LE."});
      EXPECT_EQ(app.Song().BuildCurrentCombi(), before);
      EXPECT_EQ(seq->CurMltT()->text().toStdString(), nameShown);
      continue;
    }
    EXPECT_TRUE(prompts.Messages.empty());
    const Bytes& own = *f.setup;
    const bool ownLe = own.size() == static_cast<std::size_t>(form::kLeSongSetup);
    const int tracks = ownLe ? 129 : 225, mfx1 = ownLe ? 41 : 137;
    const Bytes track1 = rec::Mid(own, tracks, 28);
    EXPECT_EQ(seq->Page()->PrGrid()->item(0, 5)->text().toStdString(), ownLe ? "10" : "5");
    EXPECT_EQ(ChannelColumnText(track1, 5), ownLe ? "10" : "5");
    EXPECT_EQ(buffer.Name, own.substr(0, 16));
    EXPECT_EQ(buffer.Effects[5], rec::Mid(own, mfx1, 20));
    EXPECT_EQ(rec::Get(buffer.Effects[5], 17), rec::Get(own, mfx1 + 16));
    EXPECT_EQ(buffer.Effects[6], rec::Mid(own, mfx1 + 20, 20));
    EXPECT_EQ(buffer.Effects[0], rec::Mid(own, 17, 24));
    for (int k = 1; k < 5; ++k) {
      const Bytes expected = le       ? rec::Mid(own, 17, 24)
                             : ownLe ? MakeInitialIfxBlock()
                                     : rec::Mid(own, 17 + 24 * k, 24);
      EXPECT_EQ(buffer.Effects[static_cast<std::size_t>(k)], expected) << k;
    }
    for (int t = 0; t < 16; ++t)
      EXPECT_EQ(buffer.Channels[static_cast<std::size_t>(t)], rec::Mid(own, tracks + 28 * t, 28)) << t;
    EXPECT_EQ(buffer.Common, rec::Mid(own, tracks - 10, 10));
    // The name panel names the set-up now being edited: the file's.
    EXPECT_EQ(seq->CurMltT()->text().toStdString(), own.substr(0, 16));
  }

  // The last set-up taken was the LE's: saved in the served form, it loads
  // back whole after another set-up.
  const Bytes held = app.Song().BuildCurrentCombi();
  ASSERT_EQ(held.size(), static_cast<std::size_t>(le ? form::kLeSongSetup : form::kSongSetup));
  const std::filesystem::path saved = dir.path() / "saved.tsq";
  prompts.Messages.clear();
  chooser.Answers = {saved.string()};
  save->trigger();
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(saved, written));
  EXPECT_EQ(written, held);
  chooser.Answers = {(dir.path() / "triton.tsq").string()};
  load->trigger();
  ASSERT_NE(app.Song().BuildCurrentCombi(), held);
  chooser.Answers = {saved.string()};
  load->trigger();
  EXPECT_EQ(app.Song().BuildCurrentCombi(), held);
  EXPECT_TRUE(prompts.Messages.empty());
  app.FileDialogs().SetChooser(nullptr);
}

TEST_F(CombiPageTest, SetupFilesOfBothFormsLoadInTheTritonsForm) { LoadSetupFilesOfBothForms(); }

TEST_F(LeCombiPageTest, SetupFilesOfBothFormsLoadInTheLesForm) { LoadSetupFilesOfBothForms(); }

}  // namespace
}  // namespace pel
