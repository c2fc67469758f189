// A bank, the drum kits or the user patterns placed in the editor and then
// offered to the instrument through the Transmit window: the Bank Manager's
// and the PCG Manager's sends, the Bank Manager's Transfer All to Editor
// answered "Dump all Data", and "Send Loaded bank" after the Drum Kits
// window's "&Load Drum Kit Bank" and the Pattern Edit window's "&Load
// Pattern Bank". The editor holds what was loaded at once; on line to the
// instrument stand-in, a transmission the instrument acknowledged whole says
// nothing more, and one it refused, left unanswered, or that the user
// closed before Start says once, in the message its end says, what the
// editor holds, what the instrument lacks and the command that sends it
// again.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/sent_acts.h"
#include "app/ui/key_event_router.h"
#include "app/timer.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "drums_arp_global/ui/subsystem_controls.h"
#include "files/bank_manager.h"
#include "files/editor_part_sends.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "shell/main_commands.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/pcg_texts.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/ui/popup_menus.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::InstrumentStandIn;
using Answer = InstrumentStandIn::Answer;
using Words = std::vector<std::string>;

struct Rig {
  Rig() {
    s.standIn.RefusalKeeps = true;
    EXPECT_EQ(s.app.Image().TakeWhole(s.standIn.Image), "");
    s.app.FileDialogs().SetChooser(&chooser);
    InstallTransferWindows(s.app, nullptr);
    HookTransferWindows(s.app, s.app.Windows());
    s.app.SendHooks().ShowTransmit = [this](int kind, int tag) { ShowTransmitWindow(s.app, kind, tag); };
    InstallBankManagerWindow(s.app, nullptr);
    HookBankManagerWindow(s.app, commands.Services);
    InstallPcgManagerWindow(s.app, nullptr);
    InstallDrumWindows(s.app, nullptr);
    HookDrumWindows(s.app);
    InstallArpGlobalWindows(s.app, nullptr);
    HookPatternWindows(s.app);
  }
  ~Rig() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < kWindowCount; ++i)
      delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(static_cast<WindowId>(i)));
  }
  const ModelProfile& Profile() { return s.app.Profile(); }
  M_TRN* Transmit() { return dynamic_cast<M_TRN*>(s.app.Windows().Loaded(WindowId::M_TRN)); }

  // The PCG Manager, shown, with `file` opened by Ctrl+O.
  Cnt_PCG* OpenPcg(const fs::path& file) {
    s.app.Windows().Show(WindowId::Cnt_PCG);
    auto* pcg = dynamic_cast<Cnt_PCG*>(s.app.Windows().Loaded(WindowId::Cnt_PCG));
    if (!pcg) return nullptr;
    KeyEventRouter router(s.app.Keys());
    qApp->installEventFilter(&router);
    chooser.Answers = {file.string()};
    QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    QApplication::sendEvent(pcg, &press);
    qApp->removeEventFilter(&router);
    return pcg;
  }
  // An item of a PCG Manager panel's menu, chosen as the user does; the
  // send question answered OK.
  void ChoosePcgItem(Cnt_PCG* pcg, int panel, const std::vector<QString>& path) {
    QAction* item = test::PoppedUpItem(pcg->mnpFile[static_cast<std::size_t>(panel)], path);
    ASSERT_NE(item, nullptr) << path.back().toStdString();
    ASSERT_TRUE(item->isEnabled());
    s.prompts.Answers = {true};
    item->trigger();
  }
  fs::path Written(const std::string& name, const Bytes& data) {
    const fs::path path = s.dir.path() / name;
    EXPECT_TRUE(WriteWholeFile(path, data));
    return path;
  }

  test::StandInSession s;
  ScriptedFileChooser chooser;
  MainCommands commands{s.app};
};

// Program bank B of the editor, or of the instrument.
Bytes EditorBankB(Rig& r) {
  Bytes all;
  for (int n = 0; n < 128; ++n) all += r.s.app.Image().Program(1, n);
  return all;
}
Bytes InstrumentBankB(Rig& r) {
  Bytes all;
  for (int n = 0; n < 128; ++n) all += r.s.standIn.Image.Program(1, n);
  return all;
}
Bytes EditorBankA(Rig& r) {
  Bytes all;
  for (int n = 0; n < 128; ++n) all += r.s.app.Image().Program(0, n);
  return all;
}
Bytes InstrumentBankA(Rig& r) {
  Bytes all;
  for (int n = 0; n < 128; ++n) all += r.s.standIn.Image.Program(0, n);
  return all;
}
Bytes EditorKits(Rig& r) {
  Bytes all;
  for (int k = 0; k <= r.Profile().LastUserDrumKit; ++k) all += r.s.app.Image().DrumKit(k);
  return all;
}
Bytes InstrumentKits(Rig& r) {
  Bytes all;
  for (int k = 0; k <= r.Profile().LastUserDrumKit; ++k) all += r.s.standIn.Image.DrumKit(k);
  return all;
}
Bytes EditorPatterns(Rig& r) {
  Bytes all;
  for (int n = 0; n <= r.Profile().LastUserPattern; ++n) all += r.s.app.Image().Pattern(r.Profile().FirstUserPattern + n);
  return all;
}
Bytes InstrumentPatterns(Rig& r) {
  Bytes all;
  for (int n = 0; n <= r.Profile().LastUserPattern; ++n)
    all += r.s.standIn.Image.Pattern(r.Profile().FirstUserPattern + n);
  return all;
}

// 128 programs named "Sent <n>".
Bytes SentPrograms() {
  Bytes programs;
  for (int k = 0; k < 128; ++k) programs += test::WithName(test::FormedProgram(540, 300 + k), "Sent " + std::to_string(k));
  return programs;
}

// One road: it places its data in the editor and opens the Transmit
// window, as the user does; `editor` and `instrument` read what each holds.
struct Road {
  const char* name;
  // Returns what the editor holds once the road placed it.
  std::function<Bytes(Rig&)> open;
  std::function<Bytes(Rig&)> editor, instrument;
  std::string what;  // the start of what the editor holds, in the words
  std::string it;    // "it" or "them"
  std::string command;
  std::string done;  // the main window's status line once the instrument took it all
};

std::vector<Road> Roads() {
  const std::string bankCommand = "Midi > Transmit Bank > Program Bank B in the bank window";
  const std::string kitCommand = "Midi > Transmit All RAM Drum Kits in the Drum Kits window";
  const std::string patternCommand = "MIDI > Transmit All Patterns in the Pattern Edit window";
  return {
      {"Bank Manager's Send To of a program bank",
       [](Rig& r) {
         r.commands.BanksManager();
         auto* bank = dynamic_cast<Tri_Load*>(r.s.app.Windows().Get(WindowId::Tri_Load));
         EXPECT_NE(bank, nullptr);
         if (!bank) return Bytes();
         QAction* all = test::PoppedUpItem(bank->mnpFile[0], QString("Load &All User Banks Data"));
         EXPECT_NE(all, nullptr);
         if (all) all->trigger();
         bank->Manager().BnComClick(0);
         bank->Manager().CommitRename(0, 3, "Sent Rename");
         Bytes sent;
         for (int n = 0; n < 128; ++n) sent += bank->Manager().Image().Program(0, n);
         QAction* toB = test::PoppedUpItem(bank->mnpFile[1], {"Send To", "Program Bank &B"});
         EXPECT_NE(toB, nullptr);
         r.s.prompts.Answers = {true};
         if (toB) toB->trigger();
         return sent;
       },
       EditorBankB, InstrumentBankB, "The editor holds Program Bank A of ", "it", bankCommand,
       " Transmitted: Program Bank B"},
      {"Bank Manager's Transfer All to Editor, then Dump all Data",
       [](Rig& r) {
         r.commands.BanksManager();
         auto* bank = dynamic_cast<Tri_Load*>(r.s.app.Windows().Get(WindowId::Tri_Load));
         EXPECT_NE(bank, nullptr);
         if (!bank) return Bytes();
         QAction* all = test::PoppedUpItem(bank->mnpFile[0], QString("Load &All User Banks Data"));
         EXPECT_NE(all, nullptr);
         if (all) all->trigger();
         bank->Manager().BnComClick(0);
         bank->Manager().CommitRename(0, 3, "Sent Rename");
         Bytes sent;
         for (int n = 0; n < 128; ++n) sent += bank->Manager().Image().Program(0, n);
         QAction* transfer = test::PoppedUpItem(bank->mnpFile[0], QString("Transfer All to &Editor"));
         EXPECT_NE(transfer, nullptr);
         r.s.prompts.Answers = {true};
         if (transfer) transfer->trigger();
         return sent;
       },
       EditorBankA, InstrumentBankA, "The editor holds the data transferred from Bank Manager image 1", "them",
       "Midi > Transmit All Data in the main window", " Transmitted all data to the Triton KBD"},
      {"PCG Manager's Send To of a program bank",
       [](Rig& r) {
         const Bytes programs = SentPrograms();
         const fs::path file =
             r.Written("bank.pcg", test::PcgFile(test::Chunk("PRG1", test::BankChunk("PBK1", 128, 540, 0, programs))));
         Cnt_PCG* pcg = r.OpenPcg(file);
         EXPECT_NE(pcg, nullptr);
         if (pcg) r.ChoosePcgItem(pcg, 1, {"Send To", "Program Bank &B"});
         return programs;
       },
       EditorBankB, InstrumentBankB, "The editor holds Program Bank A of ", "it", bankCommand,
       " Transmitted: Program Bank B"},
      {"PCG Manager's Send to Drum Kit Bank",
       [](Rig& r) {
         Bytes kits;
         for (int k = 0; k <= r.Profile().LastUserDrumKit; ++k)
           kits += test::WithName(test::FormedDrumKit(k), "PCG Kit " + std::to_string(k));
         const int count = r.Profile().UserDrumKitCount();
         const fs::path file = r.Written(
             "kits.pcg", test::PcgFile(test::Chunk("DKT1", test::BankChunk("DBK1", static_cast<std::uint32_t>(count), 4112, 0, kits))));
         Cnt_PCG* pcg = r.OpenPcg(file);
         EXPECT_NE(pcg, nullptr);
         if (pcg) r.ChoosePcgItem(pcg, 3, {"Send to Drum Kit Bank"});
         return kits;
       },
       EditorKits, InstrumentKits, "The editor holds the drum kits of ", "them", kitCommand,
       " Transmitted: the user drum kits"},
      {"PCG Manager's Send to Pattern Bank",
       [](Rig& r) {
         Bytes patterns;
         for (int n = 0; n <= r.Profile().LastUserPattern; ++n)
           patterns += test::WithName(test::FormedPattern(n), "PCG Pattern " + std::to_string(n));
         const int count = r.Profile().UserPatternCount();
         const fs::path file = r.Written(
             "patterns.pcg",
             test::PcgFile(test::Chunk("ARP1", test::BankChunk("ABK1", static_cast<std::uint32_t>(count), 320, 0, patterns))));
         Cnt_PCG* pcg = r.OpenPcg(file);
         EXPECT_NE(pcg, nullptr);
         if (pcg) r.ChoosePcgItem(pcg, 4, {"Send to Pattern Bank"});
         return patterns;
       },
       EditorPatterns, InstrumentPatterns, "The editor holds the patterns of ", "them", patternCommand,
       " Transmitted: the user patterns"},
      {"Load Drum Kit Bank, then Send Loaded bank",
       [](Rig& r) {
         Bytes kits;
         for (int k = 0; k <= r.Profile().LastUserDrumKit; ++k)
           kits += test::WithName(test::FormedDrumKit(500 + k), "File Kit " + std::to_string(k));
         const fs::path file = r.Written("kits.dkb", kits);
         r.s.app.Drums().OpenDrumKitsWindow();
         auto* drums = dynamic_cast<BANKS_Drm*>(r.s.app.Windows().Loaded(WindowId::BANKS_Drm));
         EXPECT_NE(drums, nullptr);
         if (!drums) return Bytes();
         r.chooser.Answers = {file.string()};
         r.s.prompts.Answers = {true};
         QTest::mouseClick(drums->mnpFile[0], Qt::LeftButton);
         auto* voice = dynamic_cast<A_Drm_Voice*>(r.s.app.Windows().Loaded(WindowId::A_Drm_Voice));
         EXPECT_NE(voice, nullptr);
         if (!voice) return Bytes();
         QMenu* menu = voice->FileMenu();
         EXPECT_TRUE(menu->isVisible());
         for (QAction* a : menu->actions())
           if (a->text() == "&Load Drum Kit Bank") QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
         return kits;
       },
       EditorKits, InstrumentKits, "The editor holds the drum kits loaded from ", "them", kitCommand,
       " Transmitted: the user drum kits"},
      {"Load Pattern Bank, then Send Loaded bank",
       [](Rig& r) {
         Bytes patterns;
         for (int n = 0; n <= r.Profile().LastUserPattern; ++n)
           patterns += test::WithName(test::FormedPattern(700 + n), "File Pattern " + std::to_string(n));
         const fs::path file = r.Written("patterns.ptb", patterns);
         r.s.app.Windows().Show(WindowId::BANKS_Arp);
         auto* edit = dynamic_cast<BANKS_Arp*>(r.s.app.Windows().Loaded(WindowId::BANKS_Arp));
         EXPECT_TRUE(edit && edit->isVisible());
         if (!edit) return Bytes();
         edit->activateWindow();
         EXPECT_TRUE(QTest::qWaitForWindowActive(edit));
         CommandPanel* panel = nullptr;
         for (CommandPanel* p : edit->findChildren<CommandPanel*>())
           if (p->text() == "File") panel = p;
         EXPECT_NE(panel, nullptr);
         if (!panel) return Bytes();
         r.chooser.Answers = {file.string()};
         r.s.prompts.Answers = {true};
         QTest::mouseClick(panel, Qt::LeftButton);
         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         EXPECT_NE(menu, nullptr);
         if (!menu) return Bytes();
         for (QAction* a : menu->actions())
           if (a->text() == "&Load Pattern Bank ") QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
         return patterns;
       },
       EditorPatterns, InstrumentPatterns, "The editor holds the user patterns loaded from ", "them", patternCommand,
       " Transmitted: the user patterns"},
  };
}

enum class End { Answered, Refused, Silent, CancelledBeforeStart };

const char* EndName(End e) {
  switch (e) {
    case End::Answered: return "answered";
    case End::Refused: return "refused";
    case End::Silent: return "silent";
    case End::CancelledBeforeStart: return "closed before Start";
  }
  return "";
}

// Every road, ended each way: the editor holds what was loaded; the
// instrument holds it only when it acknowledged the whole transmission, and
// the main window's status line then says what was sent; otherwise one
// message, the Transmit's own words first, says what the editor holds, what
// the instrument lacks and how to send it again, and the status line says
// nothing was transmitted; the window closed afterwards says nothing more.
TEST(LoadedTransmit, EachRoadSaysOnceWhenTheInstrumentIsLeftWithoutWhatTheEditorLoaded) {
  for (const Road& road : Roads()) {
    for (const End end : {End::Answered, End::Refused, End::Silent, End::CancelledBeforeStart}) {
      SCOPED_TRACE(std::string(road.name) + ", " + EndName(end));
      Rig r;
      Qmain main(r.s.app, r.commands);
      const Bytes before = road.editor(r);
      ASSERT_EQ(before, road.instrument(r));
      const Bytes loaded = road.open(r);
      ASSERT_FALSE(loaded.empty());
      ASSERT_NE(loaded, before);
      EXPECT_EQ(road.editor(r), loaded) << "the editor takes what was loaded at once";
      M_TRN* trn = r.Transmit();
      ASSERT_TRUE(trn && trn->isVisible());
      r.s.prompts.Messages.clear();
      if (end == End::CancelledBeforeStart) {
        trn->activateWindow();
        QTest::keyClick(trn, Qt::Key_Escape);
        EXPECT_FALSE(trn->isVisible());
      } else {
        r.s.standIn.AnswerWith = end == End::Answered ? Answer::Ack : end == End::Refused ? Answer::Err : Answer::Silent;
        trn->SyncBox->setChecked(true);
        QTest::mouseClick(trn->StartButton, Qt::LeftButton);
        r.s.Pump();
        if (end == End::Silent)
          for (int i = 0; i < 4; ++i) {
            test::PastDeadlinesAndLate(r.s.app);
            r.s.Pump();
          }
      }
      // The user closes the window where it is still open: nothing more is said.
      if (trn->isVisible()) {
        trn->activateWindow();
        QTest::keyClick(trn, Qt::Key_Escape);
      }
      const Words said = r.s.prompts.Messages;
      EXPECT_EQ(road.editor(r), loaded) << "the editor keeps what was loaded";
      main.RefreshStatusLine();  // as its refresh every 100 ms does
      const std::string status = main.StatC->text().toStdString();
      if (end == End::Answered) {
        EXPECT_EQ(road.instrument(r), loaded);
        EXPECT_EQ(said, Words{});
        EXPECT_EQ(status, road.done);
        continue;
      }
      EXPECT_EQ(status.find("Transmitted"), std::string::npos) << status;
      EXPECT_NE(road.instrument(r), loaded);
      ASSERT_EQ(said.size(), 1u) << (said.empty() ? "" : said.back());
      const std::string& m = said[0];
      // Where nothing went, nothing is sent "again".
      const std::string again = "\nTo send " + road.it + (end == End::CancelledBeforeStart ? "" : " again") +
                                ", choose " + road.command + ".";
      ASSERT_GE(m.size(), again.size());
      EXPECT_EQ(m.substr(m.size() - again.size()), again) << m;
      const std::size_t words = m.find(road.what);
      ASSERT_NE(words, std::string::npos) << m;
      const std::string model = r.Profile().ModelName;
      switch (end) {
        case End::CancelledBeforeStart:
          EXPECT_EQ(words, 0u) << "the words alone: " << m;
          EXPECT_NE(m.find("; the " + model + " does not: nothing was sent.\n"), std::string::npos) << m;
          break;
        case End::Refused:
          EXPECT_EQ(m.rfind("The " + model + " refused ", 0), 0u) << "the Transmit's own words first: " << m;
          // The likely cause named once, before the loaded data's words.
          EXPECT_NE(m.find("\nTransmission stopped.\n" + MemoryProtectCause("the " + model) + "\n\n" + road.what),
                    std::string::npos)
              << m;
          // The first element refused: the instrument holds none of it.
          EXPECT_NE(m.find("; the " + model + " holds none of " + road.it + ": it refused "), std::string::npos) << m;
          EXPECT_NE(m.find(" elements after it were not sent."), std::string::npos) << m;
          break;
        case End::Silent:
          EXPECT_EQ(m.rfind("The transmission stopped after ", 0), 0u) << "the Transmit's own words first: " << m;
          EXPECT_NE(m.find("\n\n" + road.what), std::string::npos) << m;
          EXPECT_NE(m.find("; the " + model + " may not hold all of " + road.it + ": "), std::string::npos) << m;
          EXPECT_NE(m.find(" was not answered; "), std::string::npos) << m;
          break;
        case End::Answered: break;
      }
    }
  }
}

// A plain Transmit from a menu is unchanged: closed before Start it says
// nothing. After a send's words were said at the end of one run, each later
// Start from the same window that ends without the instrument holding
// everything says them again at its own end (a run after a Stop too); one
// that the instrument acknowledges whole says nothing, and afterwards the
// window closed says nothing more.
TEST(LoadedTransmit, APlainTransmitSaysNothingAndEachLaterStartSaysTheLoadedWordsAtItsEnd) {
  Rig r;
  ShowTransmitWindow(r.s.app, kTransmitProgramBank, 1);
  M_TRN* trn = r.Transmit();
  ASSERT_TRUE(trn && trn->isVisible());
  r.s.prompts.Messages.clear();
  trn->activateWindow();
  QTest::keyClick(trn, Qt::Key_Escape);
  EXPECT_EQ(r.s.prompts.Messages, Words{});

  ASSERT_TRUE(Roads()[2].open(r).size() > 0);
  trn = r.Transmit();
  ASSERT_TRUE(trn && trn->isVisible());
  auto& timer = static_cast<ManualTimer&>(r.s.app.Transfer().Transmit().SendTimer());
  const auto start = [&](bool sync) {
    r.s.prompts.Messages.clear();
    trn->SyncBox->setChecked(sync);
    QTest::mouseClick(trn->StartButton, Qt::LeftButton);
    r.s.Pump();
  };
  // Refused, then refused again, then stopped while paced, then stopped again.
  r.s.standIn.AnswerWith = Answer::Err;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("refused run " + std::to_string(run + 1));
    start(true);
    ASSERT_EQ(r.s.prompts.Messages.size(), 1u);
    EXPECT_EQ(r.s.prompts.Messages[0].rfind("The " + r.Profile().ModelName + " refused ", 0), 0u);
    EXPECT_NE(r.s.prompts.Messages[0].find("\n\nThe editor holds Program Bank A of "), std::string::npos)
        << r.s.prompts.Messages[0];
  }
  r.s.standIn.AnswerWith = Answer::Ack;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("stopped run " + std::to_string(run + 1));
    start(false);
    timer.Tick();
    timer.Tick();
    r.s.Pump();
    QTest::mouseClick(trn->StopButton, Qt::LeftButton);
    ASSERT_EQ(r.s.prompts.Messages.size(), 1u);
    EXPECT_EQ(r.s.prompts.Messages[0].rfind("The editor holds Program Bank A of ", 0), 0u) << r.s.prompts.Messages[0];
    EXPECT_NE(r.s.prompts.Messages[0].find("the transmission was stopped after Program B001 "), std::string::npos)
        << r.s.prompts.Messages[0];
  }
  // Acknowledged whole: nothing is said, and nothing when the window closes.
  start(true);
  EXPECT_FALSE(r.s.app.Transfer().Transmit().Running());
  EXPECT_EQ(r.s.prompts.Messages, Words{});
  if (trn->isVisible()) {
    trn->activateWindow();
    QTest::keyClick(trn, Qt::Key_Escape);
  }
  EXPECT_EQ(r.s.prompts.Messages, Words{});
}

// Stopped during a paced send, the words say after which element it stopped
// and what was not sent; off line, closing the window says nothing (the
// editor simply holds what was loaded).
TEST(LoadedTransmit, AStopSaysWhereItStoppedAndOffLineNothingIsSaid) {
  {
    Rig r;
    const Bytes loaded = Roads()[2].open(r);
    M_TRN* trn = r.Transmit();
    ASSERT_TRUE(trn && trn->isVisible());
    r.s.prompts.Messages.clear();
    trn->SyncBox->setChecked(false);
    QTest::mouseClick(trn->StartButton, Qt::LeftButton);
    auto& timer = static_cast<ManualTimer&>(r.s.app.Transfer().Transmit().SendTimer());
    timer.Tick();
    timer.Tick();
    r.s.Pump();
    QTest::mouseClick(trn->StopButton, Qt::LeftButton);
    ASSERT_EQ(r.s.prompts.Messages.size(), 1u);
    const std::string& m = r.s.prompts.Messages[0];
    EXPECT_EQ(m.rfind("The editor holds Program Bank A of ", 0), 0u) << m;
    EXPECT_NE(m.find(" does not hold all of it: the transmission was stopped after Program B001 Sent 1; Program B002 "
                     "Sent 2 and the 125 elements after it were not sent.\n"),
              std::string::npos)
        << m;
    trn->activateWindow();
    QTest::keyClick(trn, Qt::Key_Escape);
    EXPECT_EQ(r.s.prompts.Messages.size(), 1u);
    EXPECT_EQ(EditorBankB(r), loaded);
  }
  {
    Rig r;
    r.s.app.RunFlags().OfflineMode = true;
    const Bytes loaded = Roads()[2].open(r);
    M_TRN* trn = r.Transmit();
    ASSERT_TRUE(trn && trn->isVisible());
    r.s.prompts.Messages.clear();
    trn->activateWindow();
    QTest::keyClick(trn, Qt::Key_Escape);
    EXPECT_EQ(r.s.prompts.Messages, Words{});
    EXPECT_EQ(EditorBankB(r), loaded);
  }
}

// A transmission's ends: the instrument refusing some elements or every
// one sent (paced, stopped, synchronised), and the ports changed while it
// ran. The one message its end says holds the Transmit's own words, then
// what the instrument lacks: none of it where it took nothing.
TEST(LoadedTransmit, RefusalsStopsAndAPortChangeAreSaidInTheirOwnMessage) {
  struct Case {
    const char* name;
    std::function<void(Rig&, ManualTimer&)> run;
    std::string starts, lacks;
    bool sync = false;
  };
  const std::vector<Case> cases = {
      {"B002 and B005 refused",
       [](Rig& r, ManualTimer& timer) {
         for (int n = 0; n < 128; ++n) {
           r.s.standIn.AnswerWith = n == 2 || n == 5 ? Answer::Err : Answer::Ack;
           timer.Tick();
           r.s.Pump();
         }
         timer.Tick();
         r.s.Pump();
       },
       "The Triton KBD refused 2 of the 128 elements sent: Program B002 Sent 2, Program B005 Sent 5.",
       "; the Triton KBD does not hold all of it: it refused Program B002 Sent 2, Program B005 Sent 5.\n"},
      {"the ports changed",
       [](Rig& r, ManualTimer& timer) {
         timer.Tick();
         timer.Tick();
         r.s.Pump();
         r.s.app.Midi().PortsChanged("the MIDI ports changed");
         timer.Tick();
       },
       "The transmission stopped after Program B001 Sent 1: the MIDI ports changed.",
       "; the Triton KBD may not hold all of it: the transmission stopped after Program B001 Sent 1: the MIDI ports "
       "changed.\n"},
      {"every element refused",
       [](Rig& r, ManualTimer& timer) {
         r.s.standIn.AnswerWith = Answer::Err;
         for (int n = 0; n <= 128; ++n) {
           timer.Tick();
           r.s.Pump();
         }
       },
       "The Triton KBD refused 128 of the 128 elements sent: ",
       "; the Triton KBD holds none of it: it refused "},
      {"stopped, each element sent refused",
       [](Rig& r, ManualTimer& timer) {
         r.s.standIn.AnswerWith = Answer::Err;
         timer.Tick();
         timer.Tick();
         r.s.Pump();
         QTest::mouseClick(r.Transmit()->StopButton, Qt::LeftButton);
       },
       "The Triton KBD refused 2 of the 2 elements sent: ",
       "; the Triton KBD holds none of it: the transmission was stopped after Program B001 Sent 1; Program B002 Sent 2 "
       "and the 125 elements after it were not sent.\n"},
      {"the ports changed, each element sent refused",
       [](Rig& r, ManualTimer& timer) {
         r.s.standIn.AnswerWith = Answer::Err;
         timer.Tick();
         timer.Tick();
         r.s.Pump();
         r.s.app.Midi().PortsChanged("the MIDI ports changed");
         timer.Tick();
       },
       "The transmission stopped after Program B001 Sent 1: the MIDI ports changed.",
       "; the Triton KBD holds none of it: the transmission stopped after Program B001 Sent 1: the MIDI ports "
       "changed.\n"},
      {"synchronised, the first element taken, the second refused",
       [](Rig& r, ManualTimer&) {
         r.s.standIn.AnswerWith = Answer::Err;
         r.s.Pump();
       },
       "The Triton KBD refused Program B001 Sent 1.\nTransmission stopped.",
       "; the Triton KBD does not hold all of it: it refused Program B001 Sent 1; Program B002 Sent 2 and the 125 "
       "elements after it were not sent.\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    const Bytes loaded = Roads()[2].open(r);
    M_TRN* trn = r.Transmit();
    ASSERT_TRUE(trn && trn->isVisible());
    r.s.prompts.Messages.clear();
    trn->SyncBox->setChecked(c.sync);
    QTest::mouseClick(trn->StartButton, Qt::LeftButton);
    c.run(r, static_cast<ManualTimer&>(r.s.app.Transfer().Transmit().SendTimer()));
    if (trn->isVisible()) {
      trn->activateWindow();
      QTest::keyClick(trn, Qt::Key_Escape);
    }
    ASSERT_EQ(r.s.prompts.Messages.size(), 1u) << r.s.prompts.Messages.back();
    const std::string& m = r.s.prompts.Messages[0];
    EXPECT_EQ(m.rfind(c.starts, 0), 0u) << m;
    EXPECT_NE(m.find("\n\nThe editor holds Program Bank A of "), std::string::npos) << m;
    EXPECT_NE(m.find(c.lacks), std::string::npos) << m;
    EXPECT_EQ(EditorBankB(r), loaded);
  }
}

}  // namespace
}  // namespace pel
