// The program section windows, the multisample chooser and the section Edit
// menu, in program edit mode on line to the instrument stand-in holding a real
// program: what they show, the exact changes they send, and the program dumps
// the Edit menu sends.
#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/codec.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "banks/ui/banks_prg.h"
#include "midi/receive_dispatcher.h"
#include "program/program_editor.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/section_windows.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_progedit.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::ToHex;

class SectionWindowsTest : public ::testing::Test {
 protected:
  SectionWindowsTest() : app(dir.path()), standIn(kModelTriton), link(standIn) {
    app.ChooseModel(kModelTriton, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    InstallProgramBankWindow(app, nullptr);
    InstallProgramSectionWindows(app, nullptr);
  }
  ~SectionWindowsTest() override {
    // Windows closed for good during the test delete themselves later: let
    // them go while the application they speak to is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (WindowId id : {WindowId::Prg_Common, WindowId::Prg_Out, WindowId::Prg_PitchEG, WindowId::A_Snd_Voice})
      if (auto* w = dynamic_cast<QWidget*>(app.Windows().Loaded(id))) delete w;
    if (ManagedWindow* w = app.Windows().Loaded(WindowId::BANKS_Prg)) delete dynamic_cast<BANKS_Prg*>(w);
  }

  // The real program in the stand-in, then Mode -> PROGRAM and Edit.
  bool EnterWithRealProgram() {
    const auto file = test::InstrumentFile("bank1-patch1-korgtriton-noisystabber.syx");
    Bytes dump;
    if (file.empty() || !ReadWholeFile(file, dump)) return false;
    standIn.Feed(dump);
    standIn.CurrentProgram = standIn.Image.Program(0, 0);
    app.Modes().SelectMode(0);
    window = dynamic_cast<BANKS_Prg*>(app.Windows().Loaded(WindowId::BANKS_Prg));
    if (!window) return false;
    QTest::mouseClick(window->SEdit(), Qt::LeftButton);
    page = window->Pane()->Page();
    return app.State().Edit.CurrentMode == app.Profile().Modes.ProgramEdit &&
           app.State().Program.ProgramEditBuffer->Name.substr(0, 13) == "Noisy Stabber";
  }
  std::vector<std::string> ChangesSince(std::size_t before) const {
    std::vector<std::string> out;
    for (std::size_t i = before; i < link.Sent.size(); ++i)
      if (rec::Get(link.Sent[i], 5) == 0x41) out.push_back(ToHex(link.Sent[i]));
    return out;
  }
  // The programs sent as current-program dumps since `before`.
  std::vector<Bytes> ProgramsSince(std::size_t before) const {
    std::vector<Bytes> out;
    for (std::size_t i = before; i < link.Sent.size(); ++i) {
      const Bytes& m = link.Sent[i];
      if (m.size() > 7 && rec::Get(m, 5) == 0x40) out.push_back(DecodeSysexData(m.substr(6, m.size() - 7)));
    }
    return out;
  }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); }
  template <typename W>
  W* Loaded(WindowId id) {
    return dynamic_cast<W*>(app.Windows().Loaded(id));
  }
  // Gives a section a byte, on the buffer's road for a section (as a section
  // paste puts it).
  void SetSectionByte(const SectionRange& range, int pos, int value) {
    Bytes section = app.Program().GetProgramSection(range.start);
    rec::Set(section, pos, value);
    ASSERT_TRUE(app.Program().SetProgramSection(range.start, section));
  }
  // Gives the common section a byte, then shows the window again.
  void SetCommonByte(int pos, int value) { SetSectionByte(app.Profile().Program.Common, pos, value); }

  test::TempDir dir;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  BANKS_Prg* window = nullptr;
  TritonLE_Prg* page = nullptr;
};

#define ENTER_OR_SKIP()                                                     \
  do {                                                                      \
    if (test::InstrumentFile("bank1-patch1-korgtriton-noisystabber.syx").empty()) \
      GTEST_SKIP() << "instrument test data not present";                   \
    ASSERT_TRUE(EnterWithRealProgram());                                    \
  } while (0)

TEST_F(SectionWindowsTest, CommonWindowShowsSendsAndFollowsTheEcho) {
  ENTER_OR_SKIP();
  std::size_t n = link.Sent.size();
  Click(page->GrpBM(2));
  auto* common = Loaded<Prg_Common>(WindowId::Prg_Common);
  ASSERT_NE(common, nullptr);
  EXPECT_TRUE(common->isVisible());
  EXPECT_TRUE(app.Windows().IsOpen(WindowId::Prg_Common));
  EXPECT_EQ(app.Program().Views().Common, common);
  EXPECT_EQ(link.Sent.size(), n);  // filling sends nothing

  // Random intensity 0 reads "NORM"; the knob bits give the realtime letter.
  const struct {
    int b9, b10;
    const char* letter;
  } knobs[] = {{0x05, 0x06, "A"}, {0x85, 0x06, "B"}, {0x05, 0x86, "C"}, {0x85, 0x86, "D"}};
  SetCommonByte(6, 0);
  for (const auto& k : knobs) {
    SetCommonByte(9, k.b9);
    SetCommonByte(10, k.b10);
    common->Act(ViewAction::UpDateMe);
    EXPECT_EQ(common->ComP(25)->Text(), k.letter);
    EXPECT_EQ(common->ComP(18)->Text(), app.Program().Texts().Text(TextKind::KnobAssignName, 5));
  }
  EXPECT_EQ(common->ComP(11)->Text(), "NORM");

  // Choosing B sends p 25 with 1 and reads back "B".
  n = link.Sent.size();
  common->ComV(25)->SetValue(1);
  EXPECT_EQ(ChangesSince(n), (std::vector<std::string>{"F0 42 30 50 41 03 00 00 00 19 00 01 F7"}));
  EXPECT_EQ(common->ComP(25)->Text(), "B");
  const Bytes& c = app.State().Program.ProgramEditBuffer->Common;
  EXPECT_EQ(rec::GetBits(c, 9, 7, 1), 1);
  EXPECT_EQ(rec::GetBits(c, 10, 7, 1), 0);

  // A switch clicked twice sends 1 then 0 (Hold, from off).
  app.State().Program.CommonSwitchStates[6] = 0;
  n = link.Sent.size();
  Click(common->ComS(6));
  Click(common->ComS(6));
  EXPECT_EQ(ChangesSince(n), (std::vector<std::string>{"F0 42 30 50 41 03 00 00 00 06 00 01 F7",
                                                       "F0 42 30 50 41 03 00 00 00 06 00 00 F7"}));

  // Pitch EG then hides Common.
  Click(page->GrpBM(3));
  auto* eg = Loaded<Prg_PitchEG>(WindowId::Prg_PitchEG);
  ASSERT_NE(eg, nullptr);
  EXPECT_TRUE(eg->isVisible());
  EXPECT_FALSE(common->isVisible());
  EXPECT_FALSE(app.Windows().IsOpen(WindowId::Prg_Common));
  EXPECT_EQ(app.Program().Views().Common, nullptr);

  // Esc closes the window.
  QTest::keyClick(eg, Qt::Key_Escape);
  EXPECT_FALSE(app.Windows().IsOpen(WindowId::Prg_PitchEG));
}

TEST_F(SectionWindowsTest, CommonWindowEmptySectionLeavesControlsAlone) {
  Prg_Common common(app);
  common.ComP(11)->SetText("kept");
  const std::size_t n = link.Sent.size();
  common.ShowWindow();
  EXPECT_EQ(common.ComP(11)->Text(), "kept");
  EXPECT_EQ(link.Sent.size(), n);
}

TEST_F(SectionWindowsTest, OutputMixShowsBothOscillatorsAndFollowsTheMode) {
  ENTER_OR_SKIP();
  // Byte 4 of oscillator 1's output section (the intensity) is 200.
  SetSectionByte(app.Profile().Program.Output[0], 4, 200);
  Click(page->VolV(0));
  auto* out = Loaded<Prg_Out>(WindowId::Prg_Out);
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(out->isVisible());
  EXPECT_EQ(out->Label(Ctl::TPv, 2)->Text(), "-56");
  EXPECT_EQ(out->Slider(Ctl::TPs, 2)->Value(), -56);
  const Bytes& o1 = app.State().Program.ProgramEditBuffer->Output[0];
  EXPECT_EQ(out->Label(Ctl::TPv, 0)->Text(), app.Program().Texts().Text(TextKind::Pan, rec::Get(o1, 2)));
  EXPECT_EQ(out->Label(Ctl::TPv, 1)->Text(), app.Program().Texts().Text(TextKind::AmsSourceName, rec::Get(o1, 3)));
  EXPECT_EQ(out->Label(Ctl::TPv, 0)->Text(), "CNT");
  EXPECT_EQ(out->Label(Ctl::TPv, 1)->Text(), "Note Number");

  // The program is DOUBLE: oscillator 2 is usable; one layout so far.
  EXPECT_TRUE(out->Slider(Ctl::L1V, 4)->isEnabled());
  const int layouts = out->LayoutCount();
  out->hide();
  out->ShowWindow();  // a second activation without a mode change
  EXPECT_EQ(out->LayoutCount(), layouts);

  // Oscillator 2's " Alternate Modulation" caption names its output section.
  auto* chooser = dynamic_cast<A_Snd_Voice*>(app.Windows().Get(WindowId::A_Snd_Voice));
  ASSERT_NE(chooser, nullptr);
  Click(out->Caption(3));
  EXPECT_EQ(app.State().Program.SelectedSectionStart, app.Profile().Program.Output[1].start);
  chooser->mnuEdit->close();

  // Drums: oscillator 1's pan and levels off, its sends on; oscillator 2 off.
  std::size_t n = link.Sent.size();
  Click(page->GrpBMd(2));
  ASSERT_EQ(app.State().Program.ProgramOscMode, 2);
  EXPECT_FALSE(out->Slider(Ctl::TPs, 0)->isEnabled());
  EXPECT_FALSE(out->Slider(Ctl::L0V, 4)->isEnabled());
  EXPECT_FALSE(out->Slider(Ctl::L0V, 9)->isEnabled());
  EXPECT_TRUE(out->Slider(Ctl::TPh, 3)->isEnabled());
  EXPECT_TRUE(out->Slider(Ctl::LaV, 0)->isEnabled());
  EXPECT_FALSE(out->Slider(Ctl::LbV, 0)->isEnabled());

  // A send slider of oscillator 1 sends group 14, parameter 3.
  n = link.Sent.size();
  out->Slider(Ctl::TPh, 3)->SetValue(33);
  EXPECT_EQ(ChangesSince(n), (std::vector<std::string>{"F0 42 30 50 41 03 00 0E 00 03 00 21 F7"}));
  EXPECT_EQ(out->Label(Ctl::TPv, 3)->Text(), "33");

}

TEST_F(SectionWindowsTest, PitchEgGraphGroupSlidersAndSigns) {
  ENTER_OR_SKIP();
  SetSectionByte(app.Profile().Program.PitchEg, 1, 157);  // start level -99
  Click(page->GrpBM(3));
  auto* w = Loaded<Prg_PitchEG>(WindowId::Prg_PitchEG);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->TPv(0)->Text(), "-99");
  EXPECT_EQ(w->TPh(0)->Value(), -99);
  EXPECT_EQ(w->envA()->Handle(0).y(), 198);

  // VSlider1 raised by 30 on levels 80, 10, -99.
  w->TPh(0)->SetValue(80);
  w->TPh(2)->SetValue(10);
  w->TPh(5)->SetValue(-99);
  w->VSlider1()->SetValue(0);
  w->GroupPressed(w->VSlider1(), Qt::LeftButton);
  std::size_t n = link.Sent.size();
  w->VSlider1()->SetValue(30);
  w->GroupMoved(w->VSlider1());
  EXPECT_EQ(w->TPh(0)->Value(), 99);
  EXPECT_EQ(w->TPh(2)->Value(), 40);
  EXPECT_EQ(w->TPh(5)->Value(), -69);
  EXPECT_EQ(ChangesSince(n).size(), 3u);
  EXPECT_EQ(app.State().Program.PitchEgGraph[2], 40 - 99);  // the echo redraws the graph

  // HSlider1 lowered by 50 on times 20, 60, 99.
  w->TPs(1)->SetValue(20);
  w->TPs(3)->SetValue(60);
  w->TPs(4)->SetValue(99);
  w->HSlider1()->SetValue(50);
  w->GroupPressed(w->HSlider1(), Qt::LeftButton);
  w->HSlider1()->SetValue(0);
  w->GroupMoved(w->HSlider1());
  EXPECT_EQ(w->TPs(1)->Value(), 0);
  EXPECT_EQ(w->TPs(3)->Value(), 10);
  EXPECT_EQ(w->TPs(4)->Value(), 49);

  // Dragging the attack point left of the graph gives attack time 0.
  w->TPs(1)->SetValue(30);
  w->PointDragged(1, QPointF(-5, 50));
  EXPECT_EQ(w->TPs(1)->Value(), 0);
  EXPECT_EQ(w->TPh(2)->Value(), 49);

  // A sign switch at 1 steps to -1 and sends -1.
  app.State().Program.PitchEgSignStates[14] = 1;
  n = link.Sent.size();
  Click(w->ComS(14));
  EXPECT_EQ(ChangesSince(n), (std::vector<std::string>{"F0 42 30 50 41 03 00 01 00 0E 7F 7F F7"}));
  EXPECT_EQ(app.State().Program.PitchEgSignStates[14], -1);
}

TEST_F(SectionWindowsTest, MultisampleChooserListsAndSendsBankThenNumber) {
  ENTER_OR_SKIP();
  Click(page->VoiceL(1));  // oscillator 2, low multisample
  auto* v = Loaded<A_Snd_Voice>(WindowId::A_Snd_Voice);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->windowTitle(), "Oscillator 2 Multisound [LOW]");
  Click(page->VoiceH(1));
  EXPECT_EQ(v->windowTitle(), "Oscillator 2 Multisound [HIGH]");
  ASSERT_GT(v->oscList->count(), 200);
  EXPECT_EQ(v->oscList->item(0)->text().left(4), "000 ");

  v->SortBy(1);
  const auto found = v->oscList->findItems("A.Piano [000 ]", Qt::MatchExactly);
  EXPECT_EQ(found.size(), 1);
  QListWidgetItem* item = nullptr;
  for (int i = 0; i < v->oscList->count(); ++i)
    if (v->oscList->item(i)->text().endsWith("[123 ]")) item = v->oscList->item(i);
  ASSERT_NE(item, nullptr);
  std::size_t n = link.Sent.size();
  v->oscList->scrollToItem(item);
  QTest::mouseClick(v->oscList->viewport(), Qt::LeftButton, {}, v->oscList->visualItemRect(item).center());
  EXPECT_EQ(ChangesSince(n), (std::vector<std::string>{"F0 42 30 50 41 03 00 0F 00 00 00 00 F7",
                                                       "F0 42 30 50 41 03 00 0F 00 01 00 7B F7"}));
  EXPECT_EQ(v->Desc->text(), " " + item->text());

  // Instrument only on the ROM board.
  Click(v->SSRec[1]);
  EXPECT_EQ(v->Board(), 1);
  EXPECT_FALSE(v->SSRec[4]->isEnabled());
  Click(v->SSRec[0]);
  EXPECT_TRUE(v->SSRec[4]->isEnabled());

  // Esc hides; the window stays loaded.
  QTest::keyClick(v, Qt::Key_Escape);
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(app.Windows().Loaded(WindowId::A_Snd_Voice), v);
}

TEST_F(SectionWindowsTest, MultisampleNameFileIsKeptAndRead) {
  A_Snd_Voice v(app);
  const auto src = dir.path() / "names.txt";
  ASSERT_TRUE(WriteWholeFile(src, "First\r\nSecond\r\n"));
  v.ChooseBoard(1);
  v.LoadNamesFrom(src.string());
  Bytes kept;
  ASSERT_TRUE(ReadWholeFile(app.WorkingFolder() / "mltsampl.txt", kept));
  EXPECT_EQ(kept, "First\r\nSecond\r\n");
  EXPECT_EQ(v.oscList->item(1)->text(), "001 Second");
  EXPECT_EQ(v.oscList->item(5)->text(), "005");
}

// The multisample chooser's file button loads a RAM multisample name list,
// kept as the working folder's "mltsampl.txt". When it cannot be kept there
// the message window says which file and why, and the names in use stay.
TEST_F(SectionWindowsTest, MultisampleNameFileThatCannotBeKeptSaysSoAndKeepsTheNamesInUse) {
  ENTER_OR_SKIP();
  ScriptedFileChooser files;
  app.FileDialogs().SetChooser(&files);
  auto& prompts = dynamic_cast<RecordingPrompts&>(app.Ui());
  prompts.Messages.clear();
  Click(page->VoiceL(1));  // oscillator 2, low multisample
  auto* v = Loaded<A_Snd_Voice>(WindowId::A_Snd_Voice);
  ASSERT_TRUE(v && v->isVisible());
  Click(v->SSRec[1]);  // RAM

  const auto kept = app.WorkingFolder() / "mltsampl.txt";
  const auto first = dir.path() / "first.txt", second = dir.path() / "second.txt";
  ASSERT_TRUE(WriteWholeFile(first, "First\r\nSecond\r\n"));
  ASSERT_TRUE(WriteWholeFile(second, "Other\r\n"));
  files.Answers = {first.string()};
  Click(v->SSRec[3]);
  ASSERT_EQ(files.Shown.size(), 1u);
  ASSERT_GE(v->oscList->count(), 2);
  EXPECT_EQ(v->oscList->item(1)->text(), "001 Second");
  EXPECT_TRUE(prompts.Messages.empty());

  // A folder where the list is kept: the write fails.
  std::filesystem::remove(kept);
  std::filesystem::create_directory(kept);
  files.Answers = {second.string()};
  Click(v->SSRec[3]);
  ASSERT_EQ(files.Shown.size(), 2u);
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], "Cannot write " + kept.string() + ": Is a directory");
  EXPECT_EQ(v->oscList->item(0)->text(), "000 First");
  EXPECT_EQ(v->oscList->item(1)->text(), "001 Second");
  EXPECT_TRUE(std::filesystem::is_directory(kept));
}

TEST_F(SectionWindowsTest, EditMenuCopyPasteInitializeCompare) {
  ENTER_OR_SKIP();
  auto* chooser = dynamic_cast<A_Snd_Voice*>(app.Windows().Get(WindowId::A_Snd_Voice));
  ASSERT_NE(chooser, nullptr);
  const ProgramLayout& L = app.Profile().Program;
  ProgramEditor& ed = app.Program();

  // Paste with nothing copied sends nothing.
  std::size_t n = link.Sent.size();
  QMenu* menu = chooser->EditMenu(L.Lfo2[1].start);
  EXPECT_FALSE(chooser->mnuPaste->isEnabled());
  chooser->mnuPaste->trigger();
  EXPECT_EQ(link.Sent.size(), n);
  (void)menu;

  // Oscillator 1's LFO1 copied, pasted on oscillator 2's LFO2.
  const Bytes lfo1 = ed.GetProgramSection(L.Lfo1[0].start);
  ASSERT_NE(lfo1, ed.GetProgramSection(L.Lfo2[1].start));
  chooser->EditMenu(L.Lfo1[0].start);
  chooser->mnuCopy->trigger();
  chooser->EditMenu(L.Lfo2[1].start);
  EXPECT_TRUE(chooser->mnuPaste->isEnabled());
  n = link.Sent.size();
  chooser->mnuPaste->trigger();
  auto programs = ProgramsSince(n);
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].substr(static_cast<std::size_t>(L.Lfo2[1].start - 1), lfo1.size()), lfo1);
  EXPECT_EQ(ed.GetProgramSection(L.Lfo2[1].start), lfo1);  // the looped-back dump reloaded the editor

  // The oscillator page's titles pop the menu up for their section of the
  // oscillator shown.
  X_ProgEdit* xpe = window->Pane()->XPE();
  Click(page->OSCIL(1));
  ASSERT_EQ(app.State().Program.CurrentOscillator, 1);
  QWidget* lfo2Title = nullptr;
  QWidget* portamento = nullptr;
  for (QLabel* l : xpe->findChildren<QLabel*>()) {
    if (l->property("section").toString() == "LFO 2") lfo2Title = l;
    if (l->text() == "Portamento") portamento = l;
  }
  ASSERT_NE(lfo2Title, nullptr);
  ASSERT_NE(portamento, nullptr);
  QTest::mouseClick(xpe, Qt::LeftButton, {}, lfo2Title->geometry().center());
  EXPECT_EQ(app.State().Program.SelectedSectionStart, L.Lfo2[1].start);
  EXPECT_TRUE(chooser->mnuPaste->isEnabled());
  EXPECT_TRUE(chooser->mnuEdit->isVisible());
  chooser->mnuEdit->close();
  QTest::mouseClick(xpe, Qt::LeftButton, {}, portamento->geometry().center());
  EXPECT_EQ(app.State().Program.SelectedSectionStart, L.Pitch[1].start);
  chooser->mnuEdit->close();

  // Initialize puts the initial section in.
  n = link.Sent.size();
  chooser->EditMenu(L.PitchEg.start);
  chooser->mnuInit->trigger();
  programs = ProgramsSince(n);
  ASSERT_EQ(programs.size(), 1u);

  // Compare: random intensity 1 shown, then moved to 5.
  Click(page->GrpBM(2));
  auto* common = Loaded<Prg_Common>(WindowId::Prg_Common);
  ASSERT_NE(common, nullptr);
  common->ComV(11)->SetValue(1);
  common->Act(ViewAction::UpDateMe);  // shown with 1
  common->ComV(11)->SetValue(5);
  ASSERT_EQ(rec::Get(app.State().Program.ProgramEditBuffer->Common, 6), 5);
  const std::size_t at = static_cast<std::size_t>(L.Common.start - 1 + 5);
  n = link.Sent.size();
  chooser->EditMenu(L.Common.start);
  chooser->mnuComp->trigger();
  programs = ProgramsSince(n);
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(programs[0][at]), 1);
  n = link.Sent.size();
  chooser->EditMenu(L.Common.start);  // popped up again
  chooser->mnuComp->trigger();
  programs = ProgramsSince(n);
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(programs[0][at]), 5);
}

}  // namespace
}  // namespace pel
