// The single-item loads, each through the command the user takes: Load Single
// Program (and the MOSS program of bank F) and Load Single Combination of the
// bank windows' File menus, Load Single Drum Kit of the Drum Kits window,
// Ctrl+O in an effect window, Load Global Settings. A file they do not take
// says why before the chooser comes back: one of no bytes that it is empty,
// one of another form what it is not and how long it is. Nothing changes
// until a file is taken, and Cancel ends the load.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/triton_image.h"
#include "banks/ui/bank_window.h"
#include "combi/combi_pages.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "effects/effect_windows.h"
#include "effects/ui/tri_mfx.h"
#include "midi/receive_links.h"
#include "program/program_pages.h"
#include "shell/ui/window_hooks.h"
#include "support/records.h"
#include "support/ui/main_window_session.h"
#include "support/ui/routed_keys.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// The command of a menu whose caption is `caption`, triggered as a click
// on it does; false when the menu has none.
bool Trigger(QMenu* menu, const QString& caption) {
  if (!menu) return false;
  for (QAction* a : menu->actions())
    if (a->text() == caption) {
      a->trigger();
      return true;
    }
  return false;
}

class SingleItemLoadsTest : public ::testing::Test, protected test::MainWindowSession {
 protected:
  SingleItemLoadsTest() {
    bankLinks = InstallBankWindows(app, window.get(), commands.Links());
    HookBankWindows(app, commands.Services);
    InstallDrumWindows(app, window.get());
    HookDrumWindows(app);
    InstallEffectWindows(app, window.get());
    InstallArpGlobalWindows(app, window.get());
    window->show();
  }
  // The windows close before the links they use go.
  ~SingleItemLoadsTest() override { CloseWindows(); }

  // What a refused file must leave as it was.
  struct Kept {
    Bytes Program, Combi, Kits, Global;
    bool operator==(const Kept&) const = default;
  };
  Kept Now() {
    Bytes kits;
    for (int k = 0; k < TritonImage::kMaxDrumKits; ++k) kits += app.Image().DrumKit(k);
    return {app.Pages().BuildCurrentProgram(), app.ComboPages().BuildCurrentCombi(), kits, app.Image().GlobalData()};
  }

  std::unique_ptr<ReceiveWindows> bankLinks;
};

struct Road {
  const char* name;
  const char* title;  // the chooser's title, before the model name
  const char* what;   // what a file of another form is not
  std::function<void(Application&)> open;  // the window, as the user opens it
  std::function<void(Application&)> load;  // the command
  // A file of the item's length holding what no such item does, and what the
  // refusal says of it; empty for an item with no rule beyond its length.
  Bytes damaged;
  std::string fault;
};

// The bank window in its mode (a mode change puts the mode's current item
// into the editor, before anything is loaded).
void OpenBanks(Application& app, bool programs) { app.Modes().SelectMode(programs ? 0 : 1); }
BankWindow* Banks(Application& app, bool programs) {
  return dynamic_cast<BankWindow*>(app.Windows().Loaded(programs ? WindowId::BANKS_Prg : WindowId::BANKS_Cmb));
}

// A file not taken: one of no bytes, one of another length, and one of the
// item's length holding what no such item does (an effect type past 102, a
// drum key naming memory code 200): each says why (the last its fault, never
// its length), the chooser comes back, and nothing changes.
TEST_F(SingleItemLoadsTest, AFileNotTakenSaysWhyBeforeTheChooserComesBack) {
  const std::string model = app.Profile().ModelName;
  const ModelProfile& p = app.Profile();  // the Triton Studio's
  // Byte `at` of the record set to `value`.
  const auto with = [](Bytes record, int at, int value) {
    rec::Set(record, at, value);
    return record;
  };
  const Bytes program = with(test::FormedProgram(p.ProgramRecordLength(), 1), 57, 117);  // insert effect 2
  const Bytes moss = with(test::FormedProgram(604, 2), 153, 110);                         // master effect 1
  const Bytes combi = with(test::FormedCombi(p.CombiRecordLength(), 3), 33, 120);        // insert effect 1
  const Bytes kit = with(test::FormedDrumKit(4), 17, 200);  // key 0's high sample memory code
  const std::string programFault = "the type of insert effect 2 is 117 (effect types run to 102)";
  const auto programs = [](Application& a) { OpenBanks(a, true); };
  const Road roads[] = {
      {"Load Single Program", "Load Single Program [", "single program", programs,
       [](Application& a) {
         BankWindow* w = Banks(a, true);
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(Trigger(w->mnuFile, "Load Single Program"));
       },
       program, programFault},
      {"the slot popup's Load Single Program", "Load Single Program [", "single program", programs,
       [](Application& a) {
         BankWindow* w = Banks(a, true);
         ASSERT_NE(w, nullptr);
         QTableWidget* grid = w->PrGrid(0);
         grid->scrollToItem(grid->item(3, 1));
         const QPoint at = grid->visualItemRect(grid->item(3, 1)).center();
         QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
         QContextMenuEvent e(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
         QApplication::sendEvent(grid->viewport(), &e);
         QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         ASSERT_EQ(menu, w->mnuPOP);
         menu->hide();
         w->mnuLoadP->trigger();
       },
       program, programFault},
      {"Load Single Program in bank F", "Load Single MOSS Program [", "single program", programs,
       [](Application& a) {
         BankWindow* w = Banks(a, true);
         ASSERT_NE(w, nullptr);
         const int bank = a.State().Edit.CurrentProgramBank;
         a.State().Edit.CurrentProgramBank = kMossBank;
         EXPECT_TRUE(Trigger(w->mnuFile, "Load Single Program"));
         a.State().Edit.CurrentProgramBank = bank;
       },
       moss, "the type of master effect 1 is 110 (effect types run to 102)"},
      {"Load Single Combination", "Load Single Combi [", "single combination",
       [](Application& a) { OpenBanks(a, false); },
       [](Application& a) {
         BankWindow* w = Banks(a, false);
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(Trigger(w->mnuFile, "Load Single Combination"));
       },
       combi, "the type of insert effect 1 is 120 (effect types run to 102)"},
      {"Load Single Drum Kit", "Load Drum Kit [", "single drum kit",
       [](Application& a) {
         a.State().Edit.CurrentDrumKit = 2;
         a.Drums().OpenDrumKitsWindow();
       },
       [](Application& a) {
         auto* w = dynamic_cast<BANKS_Drm*>(a.Windows().Loaded(WindowId::BANKS_Drm));
         ASSERT_NE(w, nullptr);
         QTest::mouseClick(w->mnpFile[0], Qt::LeftButton);
         auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         ASSERT_NE(menu, nullptr);
         menu->hide();
         ASSERT_TRUE(Trigger(menu, "Load &Single Drum Kit"));
       },
       kit, "key 0: the high sample's memory code is 200 (memory codes run to 127)"},
      {"Load MFX (Ctrl+O)", "Load Single MFX [", "single MFX",
       [](Application& a) { a.Windows().Show(EffectWindowId(5)); },
       [](Application& a) {
         auto* w = dynamic_cast<TRI_MFX*>(a.Windows().Loaded(EffectWindowId(5)));
         ASSERT_NE(w, nullptr);
         test::TypeCtrlKey(a.Keys(), w, Qt::Key_O);
       },
       {}, ""},
      {"Load Global Settings", "Load Global Settings [", "global settings file",
       [](Application& a) { a.Windows().Show(WindowId::A_Cnt_Glb); },
       [](Application& a) {
         auto* w = dynamic_cast<A_Cnt_Glb*>(a.Windows().Loaded(WindowId::A_Cnt_Glb));
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(Trigger(w->FILEM, "Load Global Settings"));
       },
       {}, ""},
  };
  const fs::path empty = dir.path() / "broken-off.bin", odd = dir.path() / "notes.txt",
                 damaged = dir.path() / "damaged.bin";
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  ASSERT_TRUE(WriteWholeFile(odd, "seven b"));
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    road.open(app);
    const Kept before = Now();
    prompts.Messages.clear();
    prompts.Questions.clear();
    chooser.Shown.clear();
    std::vector<std::string> said = {empty.string() + "\nThis File is Empty!\nNot loaded.",
                                     odd.string() + "\nThis file is not a " + road.what + " of the " + model +
                                         " (it is 7 bytes long).\nNot loaded."};
    chooser.Answers = {empty.string(), odd.string()};
    if (!road.damaged.empty()) {
      ASSERT_TRUE(WriteWholeFile(damaged, road.damaged));
      chooser.Answers.push_back(damaged.string());
      // Its length is the item's: the record's fault is said, not the length.
      said.push_back(damaged.string() + "\nThis file cannot be loaded: " + road.fault + ".");
    }
    chooser.Answers.push_back(std::nullopt);
    road.load(app);
    ASSERT_EQ(chooser.Shown.size(), said.size() + 1);
    for (const FileChooserRequest& r : chooser.Shown) {
      EXPECT_FALSE(r.Save);
      EXPECT_EQ(r.Title, road.title + model + "]");
    }
    EXPECT_EQ(prompts.Messages, said);
    EXPECT_TRUE(prompts.Questions.empty());
    EXPECT_TRUE(Now() == before);
  }
}

}  // namespace
}  // namespace pel
