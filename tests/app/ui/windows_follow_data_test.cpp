// Open windows follow their data in every mode they open in, by every road a
// change takes: the user's edit, a parameter change from the instrument
// stand-in, a whole dump from it, a file load, a Manager send. Windows are
// opened the way the user opens them and the controls are read back.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "app/ui/value_controls.h"
#include "banks/ui/banks_prg.h"
#include "combi/song_setup_files.h"
#include "combi/ui/cmb_common.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_windows.h"
#include "drums_arp_global/arp_eq_valve.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/global_data.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "effects/effect_windows.h"
#include "effects/ui/phan_fx.h"
#include "effects/ui/tri_mfx.h"
#include "files/editor_part_sends.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// The three editing contexts the tests run in. The values are local to the tests; ModeNumber turns
// them into the numbers of the chosen model.
enum class Mode { Program, Combi, Seq };
const char* ModeName(Mode m) { return m == Mode::Program ? "program" : m == Mode::Combi ? "combination" : "sequencer"; }

class WindowsFollowTest : public ::testing::Test {
 public:
  WindowsFollowTest() : app(dir.path()), standIn(kModelTritonStudio, true), link(standIn) {
    // The Extreme: every window, the valve included.
    app.ChooseModel(kModelTritonStudio, true);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    // Requested dumps travel this way, so WholeRecord for a program or combination exercises the
    // request, the answer and the parsing together.
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    app.FileDialogs().SetChooser(&chooser);
    InstallProgramBankWindow(app, nullptr);
    InstallEffectWindows(app, nullptr);
    InstallArpGlobalWindows(app, nullptr);
    HookPatternWindows(app);
    InstallDrumWindows(app, nullptr);
    HookDrumWindows(app);
    links = InstallCombiWindows(app, nullptr);
    // Lets the application's key handling see events for any widget. The router is a member of the
    // fixture, so the filter has to come off again before the fixture goes.
    qApp->installEventFilter(&keys);
    standIn.CurrentProgram = MakeInitialProgram(app.Profile().ModelCode);
    standIn.CurrentCombi = MakeInitialCombi(app.Profile().ModelCode);
    const ModelProfile& p = app.Profile();
    EXPECT_EQ(app.Image().PutGlobal(MakeInitialGlobal(p.ModelCode)), "");
    // User patterns are numbered from 0 and LastUserPattern is itself a valid number, hence the
    // inclusive bound. The pattern windows opened later read these records.
    for (int n = 0; n <= p.LastUserPattern; ++n) EXPECT_EQ(app.Patterns().PutUserPattern(n, MakeInitialPattern()), "") << n;
  }
  ~WindowsFollowTest() override {
    qApp->removeEventFilter(&keys);
    // Windows already unloaded may still be waiting for their deferred delete. Delivering those
    // events first settles which windows are left before Loaded is asked for them below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int s = 0; s < kEffectSlots; ++s) delete dynamic_cast<TRI_MFX*>(app.Windows().Loaded(EffectWindowId(s)));
    if (ManagedWindow* w = app.Windows().Loaded(WindowId::PhanFX)) {
      app.EffectLib().Loaded = false;
      delete dynamic_cast<PhanFX*>(w);
    }
    // The install calls were given no parent window, so no Qt parent deletes these. They go here,
    // while the application member still exists, since members are destroyed after this body. A
    // window that was never opened gives a null pointer, and deleting that does nothing.
    for (WindowId id : {WindowId::Cmb_Common, WindowId::BANKS_Arp, WindowId::A_Cnt_Arp, WindowId::A_Cnt_EQ,
                        WindowId::ValveSet, WindowId::A_Cnt_Glb, WindowId::BANKS_Drm, WindowId::BANKS_Prg,
                        WindowId::BANKS_Cmb, WindowId::BANKS_Seq})
      delete dynamic_cast<QWidget*>(app.Windows().Loaded(id));
  }

  const ModelProfile& P() { return app.Profile(); }
  // Gives the model's own number for a mode, as carried in parameter change messages and held in
  // Edit.CurrentMode. It is not the 0, 1 or 2 that SelectMode takes in Enter.
  int ModeNumber(Mode m) {
    return m == Mode::Program ? P().Modes.ProgramEdit : m == Mode::Combi ? P().Modes.CombiEdit : P().Modes.Sequencer;
  }
  // Into the edit mode the way the user goes: the mode, then the bank
  // window's Edit button (the sequencer opens on its song set-up page).
  void Enter(Mode m) {
    // Each branch sets only its own page pointer: programPage for a program, page for the other
    // two modes. Callers therefore pick the pointer by mode. The function returns void because the
    // ASSERT macros leave it with a plain return.
    if (m == Mode::Program) {
      app.Modes().SelectMode(0);
      auto* w = dynamic_cast<BANKS_Prg*>(app.Windows().Loaded(WindowId::BANKS_Prg));
      ASSERT_NE(w, nullptr);
      QTest::mouseClick(w->SEdit(), Qt::LeftButton);
      programPage = w->Pane()->Page();
    } else if (m == Mode::Combi) {
      app.Modes().SelectMode(1);
      auto* w = dynamic_cast<BANKS_Cmb*>(app.Windows().Loaded(WindowId::BANKS_Cmb));
      ASSERT_NE(w, nullptr);
      QTest::mouseClick(w->SEdit(), Qt::LeftButton);
      page = w->Page();
    } else {
      app.Modes().SelectMode(2);
      auto* w = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
      ASSERT_NE(w, nullptr);
      page = w->Page();
    }
    // The click on Edit is real input, so this confirms that it led to the mode before a test goes
    // on to use the page.
    ASSERT_EQ(app.State().Edit.CurrentMode, ModeNumber(m)) << ModeName(m);
  }
  // A parameter change from the instrument, delivered by the queue timer.
  void Receive41(Mode m, int group, int parameter, int value) {
    // Parameter values travel as 14 bits in two 7-bit bytes, negative ones in two's complement.
    // For example, -6 becomes 16378, sent as 127 and 122.
    const int v = value & 0x3FFF;
    app.Receive().ReceiveSysEx(P().SysExHeader + rec::Of({0x41, ModeNumber(m), 0, group, 0, parameter, v >> 7, v & 0x7F, 0xF7}));
    // The received change waits in a queue. Ticking the timer by hand empties it at once, so
    // callers can read the windows on return without running an event loop.
    app.Receive().Road().ParTmr().OnTick();
  }
  // The whole record of the mode, changed by `edit` at section offsets,
  // arriving from the instrument (program, combination) or loaded from a
  // song set-up file (sequencer).
  void WholeRecord(Mode m, const std::function<void(Bytes&)>& edit) {
    // The edit is applied to a fresh initial record and not to what the application holds, so
    // apart from the edited bytes the result does not depend on earlier cases.
    if (m == Mode::Program) {
      Bytes r = MakeInitialProgram(P().ModelCode);
      edit(r);
      standIn.CurrentProgram = r;
      app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
    } else if (m == Mode::Combi) {
      Bytes r = MakeInitialCombi(P().ModelCode);
      edit(r);
      standIn.CurrentCombi = r;
      app.Midi().RequestDump(sysex::kRequestCurrentCombi, 0, 0);
    } else {
      Bytes r = BuildInitialSongSetup(P());
      edit(r);
      const std::filesystem::path file = dir.path() / "song.sng";
      // The stream is a temporary that closes at the end of this statement, so the file is
      // complete on disk before the menu command opens it. Binary mode keeps the record's bytes
      // unchanged.
      std::ofstream(file, std::ios::binary) << r;
      // The answer is queued first, because the open command takes it from the chooser in place of
      // a user's choice.
      chooser.Answers.push_back(file.string());
      app.Windows().MenuShort(WindowId::BANKS_Seq, 'o');  // Ctrl+O on the song page's window
    }
  }
  // Section starts of the mode's record.
  int Ifx(Mode m, int slot) {
    // The song set-up shares the combination's section layout, so sequencer mode takes the
    // combination offsets here and in Eq.
    return m == Mode::Program ? P().Program.IfxStarts[static_cast<std::size_t>(slot)]
                              : P().Combi.IfxStarts[static_cast<std::size_t>(slot)];
  }
  int Eq(Mode m) { return m == Mode::Program ? P().Program.Eq.start : P().Combi.Eq.start; }
  // Searches backwards for the latest parameter change, skipping other messages such as dump
  // requests, and gives -1 if there is none. The fixed positions match the message Receive41
  // builds: 0x41 at 5, the parameter at 10 and the value at 11 and 12. Counting i down to 1 and
  // reading i - 1 keeps the unsigned index from wrapping.
  int LastSentParameter() const {
    for (std::size_t i = link.Sent.size(); i > 0; --i)
      if (rec::Get(link.Sent[i - 1], 5) == 0x41) return rec::Get(link.Sent[i - 1], 10);
    return -1;
  }
  // Joins the two 7-bit halves, so 0 and 7 give 7. The sign is not restored: a sent -6 would read
  // as 16378.
  int LastSentValue() const {
    for (std::size_t i = link.Sent.size(); i > 0; --i)
      if (rec::Get(link.Sent[i - 1], 5) == 0x41) return rec::Get(link.Sent[i - 1], 11) * 128 + rec::Get(link.Sent[i - 1], 12);
    return -1;
  }
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); }
  // The cast is not checked at run time, so the widget passed must really be a ValueLabel.
  static std::string Text(QWidget* label) { return static_cast<ValueLabel*>(label)->Text(); }

  // The order matters: app is built from dir's path, link from standIn and keys from app.
  // Destruction runs the other way, so each goes before what it was built from.
  test::TempDir dir;
  Application app;
  test::InstrumentStandIn standIn;
  test::StandInOutput link;
  ScriptedFileChooser chooser;
  KeyEventRouter keys{app.Keys()};
  std::unique_ptr<ReceiveWindows> links;
  CombiPage* page = nullptr;
  TritonLE_Prg* programPage = nullptr;
};

// ---------------------------------------------------------------------------
// The Common window of the combination and song set-up pages.

TEST_F(WindowsFollowTest, CommonWindowFollowsEveryRoadInBothModes) {
  // One road a change can take: change makes it while the window is open, and check reads the
  // controls afterwards. The fixture is passed in, so the lambdas need no captures.
  struct Case {
    const char* road;
    std::function<void(WindowsFollowTest&, Mode, Cmb_Common&)> change;
    std::function<void(WindowsFollowTest&, Cmb_Common&)> check;
  };
  // The key label names semitones counted from C, so value 5 reads F and the 7 of the whole record
  // case reads G.
  const Case cases[] = {
      {"own key slider",
       [](WindowsFollowTest&, Mode, Cmb_Common& w) { w.ComV(2)->SetValue(5); },
       [](WindowsFollowTest&, Cmb_Common& w) { EXPECT_EQ(w.ComP(2)->Text(), "F"); }},
      {"own SW1 click",
       [](WindowsFollowTest&, Mode, Cmb_Common& w) { Click(w.ComS(6)); },
       [](WindowsFollowTest&, Cmb_Common& w) { EXPECT_EQ(w.ComS(6)->State(), 1); }},
      {"received random intensity",
       [](WindowsFollowTest& t, Mode m, Cmb_Common&) { t.Receive41(m, 0, 3, 5); },
       [](WindowsFollowTest&, Cmb_Common& w) {
         // Label and slider are separate controls, and a received change has to move both.
         EXPECT_EQ(w.ComP(3)->Text(), "5");
         EXPECT_EQ(w.ComV(3)->Value(), 5);
       }},
      {"received random intensity, then a click on its label",
       [](WindowsFollowTest& t, Mode m, Cmb_Common& w) {
         t.Receive41(m, 0, 3, 3);
         Click(w.ComP(3));  // cycles on from the middle intensity shown: the highest
       },
       [](WindowsFollowTest& t, Cmb_Common& w) {
         // The click has to go on from the received 3. Reading back the last sent message shows
         // that the step reached the instrument as well as the label.
         EXPECT_EQ(t.LastSentParameter(), 3);
         EXPECT_EQ(t.LastSentValue(), 7);
         EXPECT_EQ(w.ComP(3)->Text(), "7");
         EXPECT_EQ(w.ComV(3)->Value(), 7);
       }},
      {"received realtime control letter, then a MOSS bus select",
       [](WindowsFollowTest& t, Mode m, Cmb_Common&) {
         // Control 15 shows parameter 14, so the control's index and the parameter number differ
         // here. The 2 for parameter 14 reads C; the 3 that follows for parameter 15 belongs to
         // another setting and must not turn the letter into D.
         t.Receive41(m, 0, 14, 2);
         t.Receive41(m, 0, 15, 3);
       },
       [](WindowsFollowTest&, Cmb_Common& w) {
         EXPECT_EQ(w.ComP(15)->Text(), "C");
         EXPECT_EQ(w.ComV(15)->Value(), 2);
       }},
      {"own realtime slider sends parameter 14",
       [](WindowsFollowTest&, Mode, Cmb_Common& w) { w.ComV(15)->SetValue(3); },
       [](WindowsFollowTest& t, Cmb_Common& w) {
         // The same offset in the other direction: moving slider 15 has to go out as parameter 14.
         EXPECT_EQ(t.LastSentParameter(), 14);
         EXPECT_EQ(w.ComP(15)->Text(), "D");
       }},
      {"whole record",
       [](WindowsFollowTest& t, Mode m, Cmb_Common&) {
         // The offset counts from the start of the common section, which the combination and the
         // song set-up have in the same place.
         t.WholeRecord(m, [&](Bytes& r) { rec::Set(r, t.P().Combi.Common.start + 2, 7); });
       },
       [](WindowsFollowTest&, Cmb_Common& w) { EXPECT_EQ(w.ComP(2)->Text(), "G"); }},
  };
  for (Mode m : {Mode::Combi, Mode::Seq}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(ModeName(m)) + ": " + c.road);
      // One application serves the whole loop, so edits from one case are still there in the next
      // unless entering the mode or loading a record replaces them.
      Enter(m);
      Click(page->GrpP(0));
      auto* w = dynamic_cast<Cmb_Common*>(app.Windows().Loaded(WindowId::Cmb_Common));
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(w->isVisible());
      c.change(*this, m, *w);
      c.check(*this, *w);
      // Unloading leaves the window to a deferred delete, which no event loop delivers here.
      // Sending it by hand means the next case opens a new window instead of meeting the old one.
      app.Windows().Unload(WindowId::Cmb_Common);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

// ---------------------------------------------------------------------------
// The effect windows: the slot controls in every mode.

TEST_F(WindowsFollowTest, EffectWindowSlotControlsFollowEveryRoadInEveryMode) {
  // Slot 0 is the first insert effect and slot 5 a master effect. The slot decides which label on
  // the page opens the window and which window is looked up.
  struct Case {
    Mode mode;
    int slot;
    const char* road;
    std::function<void(WindowsFollowTest&, TRI_MFX&)> change;
    std::function<void(WindowsFollowTest&, TRI_MFX&)> check;
  };
  // A record whose insert effect 1 is on, chained, on MIDI channel 6, panned
  // L44 to bus 3 with sends 40 and 50.
  auto slotRecord = [](WindowsFollowTest& t, Mode m) {
    t.WholeRecord(m, [&](Bytes& r) {
      const int at = t.Ifx(m, 0);
      // 0xC5 packs three settings in one byte: the two top bits are the on and chain switches, and
      // the low bits hold 5, the zero-based number of MIDI channel 6.
      rec::Set(r, at + 17, 0xC5);
      rec::Set(r, at + 20, 20);
      rec::Set(r, at + 21, 3);
      rec::Set(r, at + 22, 40);
      rec::Set(r, at + 23, 50);
    });
  };
  // Checks the window against the record that slotRecord writes. The channel is compared only when
  // asked for; the program case passes false.
  auto slotShown = [](WindowsFollowTest& t, TRI_MFX& w, bool channel) {
    EXPECT_EQ(Text(w.InsPanV()), FormatPan(20));
    EXPECT_EQ(Text(w.InsBusV()), FormatBusSelect(3));
    EXPECT_EQ(w.InsChain()->State(), 1);
    EXPECT_EQ(w.S_Ci()->State(), 1);
    if (channel) {
      EXPECT_EQ(Text(w.MidiCnt()), t.app.State().Names.ControlChannelNames[5]);
    }
  };
  const Case cases[] = {
      {Mode::Seq, 0, "IFX lamp on the page",
       [](WindowsFollowTest& t, TRI_MFX&) {
         // The state before the click is kept so that the assertion can prove the click changed
         // something. Otherwise the check would hold just as well for a click that did nothing.
         const int before = t.app.State().Combi.CombiEffectOnFlags[0];
         Click(t.page->ParS(33));
         ASSERT_NE(t.app.State().Combi.CombiEffectOnFlags[0], before);
       },
       [](WindowsFollowTest& t, TRI_MFX& w) { EXPECT_EQ(w.S_Ci()->State(), t.app.State().Combi.CombiEffectOnFlags[0]); }},
      {Mode::Seq, 0, "own pan box",
       [](WindowsFollowTest& t, TRI_MFX& w) {
         // The pan sits at position 21 of the edit buffer's effect record but at offset 20 of the
         // section in a whole record, as slotRecord writes it.
         const int before = rec::Get(t.app.State().Combi.SongSetupEditBuffer->Effects[0], 21);
         Click(w.InsPanV());
         ASSERT_NE(rec::Get(t.app.State().Combi.SongSetupEditBuffer->Effects[0], 21), before);
       },
       [](WindowsFollowTest& t, TRI_MFX& w) {
         EXPECT_EQ(Text(w.InsPanV()), FormatPan(rec::Get(t.app.State().Combi.SongSetupEditBuffer->Effects[0], 21)));
       }},
      {Mode::Seq, 0, "own chain switch",
       [](WindowsFollowTest& t, TRI_MFX& w) {
         // Relies on the chain still being off. The song set-up file case turns it on in this same
         // mode, so that case stays further down the table.
         ASSERT_EQ(w.InsChain()->State(), 0);
         Click(w.InsChain());
         ASSERT_EQ(rec::GetBits(t.app.State().Combi.SongSetupEditBuffer->Effects[0], 18, 7, 1), 1);
       },
       [](WindowsFollowTest&, TRI_MFX& w) { EXPECT_EQ(w.InsChain()->State(), 1); }},
      {Mode::Seq, 0, "received insert pan",
       [](WindowsFollowTest& t, TRI_MFX&) { t.Receive41(Mode::Seq, t.P().Groups.Song.Ifx, 10, 20); },
       [](WindowsFollowTest&, TRI_MFX& w) { EXPECT_EQ(Text(w.InsPanV()), FormatPan(20)); }},
      {Mode::Combi, 0, "received insert pan",
       [](WindowsFollowTest& t, TRI_MFX&) { t.Receive41(Mode::Combi, t.P().Groups.Combi.Ifx, 10, 20); },
       [](WindowsFollowTest&, TRI_MFX& w) { EXPECT_EQ(Text(w.InsPanV()), FormatPan(20)); }},
      {Mode::Program, 0, "whole program dump",
       [=](WindowsFollowTest& t, TRI_MFX&) { slotRecord(t, Mode::Program); },
       [=](WindowsFollowTest& t, TRI_MFX& w) { slotShown(t, w, false); }},
      {Mode::Combi, 0, "whole combination dump",
       [=](WindowsFollowTest& t, TRI_MFX&) { slotRecord(t, Mode::Combi); },
       [=](WindowsFollowTest& t, TRI_MFX& w) { slotShown(t, w, true); }},
      {Mode::Seq, 0, "song set-up file",
       [=](WindowsFollowTest& t, TRI_MFX&) { slotRecord(t, Mode::Seq); },
       [=](WindowsFollowTest& t, TRI_MFX& w) { slotShown(t, w, true); }},
      {Mode::Seq, 5, "own master effect chain switch",
       [](WindowsFollowTest& t, TRI_MFX& w) {
         const int before = w.CHainON()->State();
         Click(w.CHainON());
         ASSERT_NE(rec::GetBits(t.app.State().Combi.SongSetupEditBuffer->MasterFxRouting, 3, 3, 1), before);
       },
       [](WindowsFollowTest& t, TRI_MFX& w) {
         EXPECT_EQ(w.CHainON()->State(), rec::GetBits(t.app.State().Combi.SongSetupEditBuffer->MasterFxRouting, 3, 3, 1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ModeName(c.mode)) + ": " + c.road);
    Enter(c.mode);
    const int label = c.slot == 0 ? 32 : 56;
    // The two pages are of different classes, and the cast gives both sides of the conditional a
    // common widget type.
    Click(c.mode == Mode::Program ? static_cast<QWidget*>(programPage->ParV(label)) : page->ParV(label));
    auto* w = dynamic_cast<TRI_MFX*>(app.Windows().Loaded(EffectWindowId(c.slot)));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    c.change(*this, *w);
    c.check(*this, *w);
    app.Windows().Unload(EffectWindowId(c.slot));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// ---------------------------------------------------------------------------
// The arpeggiator and master EQ windows.

TEST_F(WindowsFollowTest, ArpeggiatorAndEqWindowsFollowEveryRoadInEveryMode) {
  enum class Win { Arp, Eq };
  struct Case {
    Mode mode;
    Win window;
    const char* road;
    std::function<void(WindowsFollowTest&, Mode)> change;
    std::function<std::string(WindowsFollowTest&)> shown;
    std::string expected;
  };
  // The window is looked up on each call and not held, because the table is built before any
  // window is open. The result is null until one is loaded.
  auto arp = [](WindowsFollowTest& t) {
    return dynamic_cast<A_Cnt_Arp*>(t.app.Windows().Loaded(WindowId::A_Cnt_Arp));
  };
  auto eq = [](WindowsFollowTest& t) {
    return dynamic_cast<A_Cnt_EQ*>(t.app.Windows().Loaded(WindowId::A_Cnt_EQ));
  };
  auto gate = [=](WindowsFollowTest& t) { return arp(t)->ArpP[3]->Text(); };
  auto lowGain = [=](WindowsFollowTest& t) { return eq(t)->PGain[0]->Text(); };
  // Combination and song use different group numbers for the same parameter. This helper and
  // receivedGain know only those two, so the table gives program mode no received case.
  auto receivedGate = [](WindowsFollowTest& t, Mode m) {
    t.Receive41(m, m == Mode::Combi ? t.P().Groups.Combi.Arp : t.P().Groups.Song.Arp, 3, 77);
  };
  auto receivedGain = [](WindowsFollowTest& t, Mode m) {
    // A gain counts half decibels, so -6 reads -3.0 dB, and the 4 and 2 used below read 2.0 and
    // 1.0. The negative value also tests the 14-bit sign handling.
    t.Receive41(m, m == Mode::Combi ? t.P().Groups.Combi.Eq : t.P().Groups.Song.Eq, 0, -6);
  };
  auto ownGate = [=](WindowsFollowTest& t, Mode) { arp(t)->ArpV[3]->SetValue(60); };
  auto ownGain = [=](WindowsFollowTest& t, Mode) { eq(t)->KGain[0]->SetValue(4); };
  auto recordGate = [](WindowsFollowTest& t, Mode m) {
    // The gate is parameter 3 in a message but lies at offset 2 of the arpeggiator section in a
    // record.
    t.WholeRecord(m, [&](Bytes& r) { rec::Set(r, t.P().Combi.ArpA.start + 2, 55); });
  };
  auto recordGain = [](WindowsFollowTest& t, Mode m) {
    t.WholeRecord(m, [&](Bytes& r) { rec::Set(r, t.Eq(m), 2); });
  };
  const Case cases[] = {
      {Mode::Combi, Win::Arp, "received gate", receivedGate, gate, "77%"},
      {Mode::Seq, Win::Arp, "received gate", receivedGate, gate, "77%"},
      {Mode::Combi, Win::Arp, "own gate slider", ownGate, gate, "60%"},
      {Mode::Seq, Win::Arp, "own gate slider", ownGate, gate, "60%"},
      {Mode::Combi, Win::Arp, "whole combination dump", recordGate, gate, "55%"},
      {Mode::Seq, Win::Arp, "song set-up file", recordGate, gate, "55%"},
      {Mode::Combi, Win::Eq, "received low gain", receivedGain, lowGain, "-3.0 dB "},
      {Mode::Seq, Win::Eq, "received low gain", receivedGain, lowGain, "-3.0 dB "},
      {Mode::Combi, Win::Eq, "own low gain slider", ownGain, lowGain, "2.0 dB "},
      {Mode::Seq, Win::Eq, "own low gain slider", ownGain, lowGain, "2.0 dB "},
      {Mode::Combi, Win::Eq, "whole combination dump", recordGain, lowGain, "1.0 dB "},
      {Mode::Seq, Win::Eq, "song set-up file", recordGain, lowGain, "1.0 dB "},
      {Mode::Program, Win::Eq, "whole program dump", recordGain, lowGain, "1.0 dB "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ModeName(c.mode)) + ": " + c.road);
    Enter(c.mode);
    // The program page opens the EQ from its own button; the other pages use button 2 for the
    // arpeggiator and 7 for the EQ.
    if (c.mode == Mode::Program) Click(programPage->GrpBM(1));
    else Click(page->GrpP(c.window == Win::Arp ? 2 : 7));
    QWidget* w = c.window == Win::Arp ? static_cast<QWidget*>(arp(*this)) : eq(*this);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    c.change(*this, c.mode);
    EXPECT_EQ(c.shown(*this), c.expected);
    // The window is hidden and not unloaded, so the visibility assertion of the next case proves
    // that its click showed the window again.
    w->hide();
  }
}

// ---------------------------------------------------------------------------
// The valve window (Extreme).

TEST_F(WindowsFollowTest, ValveWindowIsRedrawnWheneverItsValuesChange) {
  struct Case {
    Mode mode;
    const char* road;
    std::function<void(WindowsFollowTest&)> change;
    // The expected trim runs from 90 to 94, a different number for each case, so a value left over
    // from the case before cannot pass.
    int inputTrim;
  };
  // The trim is parameter 12 of the program's group but 15 of the combination's. In a whole record
  // it lies at offset 18 of the second insert effect's section in each mode.
  const Case cases[] = {
      {Mode::Program, "received input trim", [](WindowsFollowTest& t) { t.Receive41(Mode::Program, t.P().Groups.Program.Mfx, 12, 90); }, 90},
      {Mode::Combi, "received input trim",
       [](WindowsFollowTest& t) { t.Receive41(Mode::Combi, t.P().Groups.Combi.Mfx, 15, 91); }, 91},
      {Mode::Program, "whole program dump",
       [](WindowsFollowTest& t) { t.WholeRecord(Mode::Program, [&](Bytes& r) { rec::Set(r, t.Ifx(Mode::Program, 1) + 18, 92); }); },
       92},
      {Mode::Combi, "whole combination dump",
       [](WindowsFollowTest& t) { t.WholeRecord(Mode::Combi, [&](Bytes& r) { rec::Set(r, t.Ifx(Mode::Combi, 1) + 18, 93); }); },
       93},
      {Mode::Seq, "song set-up file",
       [](WindowsFollowTest& t) { t.WholeRecord(Mode::Seq, [&](Bytes& r) { rec::Set(r, t.Ifx(Mode::Seq, 1) + 18, 94); }); },
       94},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ModeName(c.mode)) + ": " + c.road);
    Enter(c.mode);
    app.Windows().Show(WindowId::ValveSet);
    auto* w = dynamic_cast<ValveSet*>(app.Windows().Loaded(WindowId::ValveSet));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    // Messages are counted from here, so the check after the change covers only what the change
    // caused. A dump request may be among them, but a parameter change may not.
    const std::size_t sent = link.Sent.size();
    c.change(*this);
    EXPECT_EQ(w->TPs[2]->Value(), c.inputTrim);
    EXPECT_EQ(w->TPv[2]->Text(), ValveLabel(2, c.inputTrim));
    // Redrawing sends nothing back.
    for (std::size_t i = sent; i < link.Sent.size(); ++i) EXPECT_NE(rec::Get(link.Sent[i], 5), 0x41);
    w->hide();
  }
}

// ---------------------------------------------------------------------------
// Windows that copy from the editor's image: a Manager send or a dump that
// replaces a part of the image reaches them.

TEST_F(WindowsFollowTest, WindowsCopyingFromTheImageFollowSendsAndDumps) {
  const ModelProfile& p = P();
  // Works on a copy, so the record passed in keeps its name. The names used are padded to 16
  // characters so that they overwrite the old name completely.
  auto named = [](Bytes record, const std::string& name) {
    rec::Put(record, 1, name);
    return record;
  };
  // Builds a full bank, since a send replaces the bank as a whole. Only the first program gets the
  // given name and first insert effect type; the others stay initial.
  auto programBank = [&](const std::string& firstName, int firstIfxType) {
    Bytes bank;
    for (int n = 0; n < TritonImage::kSlots; ++n) {
      Bytes r = MakeInitialProgram(p.ModelCode);
      if (n == 0) {
        r = named(r, firstName);
        rec::Set(r, p.Program.IfxStarts[0] + 16, firstIfxType);
      }
      bank += r;
    }
    return bank;
  };
  struct Case {
    const char* window;
    const char* road;
    std::function<void()> open;
    std::function<void()> change;
    std::function<std::string()> shown;
    std::string expected;
  };
  // Shared by two lambdas of the effect library case: open stores the first row here and shown
  // compares with it later.
  std::string sourceBefore;
  const Case cases[] = {
      {"Drum Kits", "Manager send of kit 1",
       [&] {
         // Selects the kit that the send replaces, so the description has to change with it.
         app.State().Edit.CurrentDrumKit = 0;
         app.Windows().Show(WindowId::BANKS_Drm);
       },
       [&] { SendDrumKitsToEditor(app, {{0, named(MakeEmptyDrumKitData(), "Sent Kit        ")}}, false, "kits.dkb"); },
       [&] { return ui::BytesFromText(dynamic_cast<BANKS_Drm*>(app.Windows().Loaded(WindowId::BANKS_Drm))->Desc->text()); },
       "000 Sent Kit"},
      {"arpeggiator pattern list", "Manager send of user pattern 1",
       [&] { app.Windows().Show(WindowId::A_Cnt_Arp); },
       [&] { SendPatternsToEditor(app, {{0, named(MakeInitialPattern(), "Sent Pattern    ")}}, false, "patterns.ptb"); },
       [&] {
         auto* w = dynamic_cast<A_Cnt_Arp*>(app.Windows().Loaded(WindowId::A_Cnt_Arp));
         // This list holds the preset patterns first, so user pattern 0 is at FirstUserPattern,
         // though its text still starts with 000. In Pattern Edit the same pattern is item 0.
         return ui::BytesFromText(w->PtList->item(p.FirstUserPattern)->text());
       },
       "000 Sent Pattern"},
      {"Pattern Edit list", "Manager send of user pattern 1",
       [&] {
         app.Windows().Show(WindowId::BANKS_Arp);
         dynamic_cast<BANKS_Arp*>(app.Windows().Loaded(WindowId::BANKS_Arp))->SelectPattern(0);
       },
       [&] { SendPatternsToEditor(app, {{0, named(MakeInitialPattern(), "Sent Pattern    ")}}, false, "patterns.ptb"); },
       [&] {
         auto* w = dynamic_cast<BANKS_Arp*>(app.Windows().Loaded(WindowId::BANKS_Arp));
         return ui::BytesFromText(w->PatList->item(0)->text());
       },
       "000 Sent Pattern"},
      {"Pattern Edit step view", "Receive All Patterns",
       [&] {
         app.Windows().Show(WindowId::BANKS_Arp);
         dynamic_cast<BANKS_Arp*>(app.Windows().Loaded(WindowId::BANKS_Arp))->SelectPattern(0);
       },
       [&] {
         Bytes pattern = MakeInitialPattern();
         // Sets one value of the first step, which the window then has to draw as the first bar of
         // the pitch row.
         rec::Set(pattern, PatternStepByte(0, 1), 5);
         ASSERT_EQ(standIn.Image.PutPattern(p.FirstUserPattern, pattern), "");
         app.Midi().RequestDump(sysex::kRequestAllPatterns, 0, 0);
       },
       [&] {
         auto* w = dynamic_cast<BANKS_Arp*>(app.Windows().Loaded(WindowId::BANKS_Arp));
         return std::to_string(w->Canvas->Bars[kBarPitch][0]);
       },
       "5"},
      {"Global Settings", "Manager send of the global data",
       [&] { app.Windows().Show(WindowId::A_Cnt_Glb); },
       [&] {
         Bytes global = MakeInitialGlobal(p.ModelCode);
         GlobalDataAccess(global).Set(kGlobalTranspose, 7);
         SendGlobalToEditor(app, global, false, "This file holds");
       },
       [&] { return dynamic_cast<A_Cnt_Glb*>(app.Windows().Loaded(WindowId::A_Cnt_Glb))->TPv[0]->Text(); },
       "7"},
      {"combination page timbre names", "Manager send of program bank A",
       [&] {
         Enter(Mode::Combi);
         // The first timbre has to point at program 0 of bank 0, the one renamed by the send, or
         // its name in the grid would have no reason to change.
         ASSERT_EQ(rec::Get(app.State().Combi.CombiEditBuffer->Channels[0], 1), 0);
         ASSERT_EQ(rec::Get(app.State().Combi.CombiEditBuffer->Channels[0], 2), 0);
       },
       [&] { SendProgramBankToEditor(app, 0, programBank("Sent Program    ", 3), false, "bank.pcg"); },
       [&] { return ui::BytesFromText(page->PrGrid()->item(1, 3)->text()); },
       "Sent Program"},
      {"song page track names", "program bank A received",
       [&] { Enter(Mode::Seq); },
       [&] {
         ASSERT_EQ(standIn.Image.PutProgram(0, 0, named(standIn.Image.Program(0, 0), "Received Program")), "");
         app.Midi().RequestBank(sysex::kRequestProgram, 0, 0);
       },
       [&] { return ui::BytesFromText(page->PrGrid()->item(1, 3)->text()); },
       "Received Program"},
      {"effect library source list", "Manager send of the listed bank",
       [&] {
         app.Windows().Show(WindowId::PhanFX);
         auto* w = dynamic_cast<PhanFX*>(app.Windows().Loaded(WindowId::PhanFX));
         Click(w->SourceButtons()[0]);
         sourceBefore = w->SourceList()[0];
       },
       [&] { SendProgramBankToEditor(app, 0, programBank("Sent Program    ", 9), false, "bank.pcg"); },
       [&] {
         auto* w = dynamic_cast<PhanFX*>(app.Windows().Loaded(WindowId::PhanFX));
         const Bytes& row = w->SourceList()[0];
         // The row has to differ from the one noted on opening and carry the new name. If not, the
         // row itself is returned, so the failure message shows what the list held.
         return row != sourceBefore && row.find("Sent Program") != Bytes::npos ? std::string("Sent Program") : row;
       },
       "Sent Program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + ": " + c.road);
    // The window is opened before the change and read after it with no reopening between, so the
    // new text can only come from the window following its data.
    c.open();
    c.change();
    std::string shown = c.shown();
    // Names are padded with blanks, which are cut before comparing. For a text of blanks only, the
    // search gives npos, npos + 1 wraps to 0, and the whole text is erased.
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, c.expected);
  }
}

}  // namespace
}  // namespace pel
