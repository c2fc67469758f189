#include "support/ui/standin_windows.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

#include "app/triton_image.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "combi/ui/combi_windows.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/ui/transfer_windows.h"
#include "moss/ui/lib_moss.h"
#include "shell/ui/window_hooks.h"
#include "tools/ui/gene_window.h"
#include "tools/ui/tool_windows.h"

namespace pel::test {

StandInWindows::StandInWindows(int model, bool extreme, TimerFactory timers)
    : s(model, extreme, std::move(timers)) {}

StandInWindows::~StandInWindows() {
  // The filter goes first, so no key event passes through the router during the closing.
  if (keys_) qApp->removeEventFilter(keys_.get());
  if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
  s.app.Windows().ClearAllOpenFlags();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (int i = 0; i < kWindowCount; ++i)
    delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(static_cast<WindowId>(i)));
}

// The order of shell/ui/program_windows.cpp.
void StandInWindows::Install(unsigned parts) {
  Application& app = s.app;
  // These blocks fix the order, however the mask was or'ed: kBankWindows is 1 + 8 + 64 = 73, so
  // transfer, combinations and banks are installed, in that order.
  if (parts & kTransfer) {
    InstallTransferWindows(app, nullptr);
    HookTransferWindows(app, app.Windows());
  }
  if (parts & kTools) {
    InstallToolWindows(app, nullptr);
    HookToolWindows(app);
  }
  if (parts & kDrums) {
    InstallDrumWindows(app, nullptr);
    HookDrumWindows(app);
  }
  if (parts & kArpGlobal) {
    InstallArpGlobalWindows(app, nullptr);
    HookPatternWindows(app);
  }
  if (parts & kCombis) combiLinks = InstallCombiWindows(app, nullptr);
  if (parts & kLibraries) {
    InstallLibraryWindows(app, nullptr);
    HookLibraryWindows(app);
  }
  if (parts & kPhantoms) InstallPhantomWindows(app, nullptr);
  if (parts & kBanks) {
    bankLinks = InstallBankWindows(app, nullptr, commands.Links());
    HookBankWindows(app, commands.Services);
  }
  if (parts & kGenetics) InstallGeneticsWindow(app, nullptr);
  if (parts & kMossLibrary) InstallMossLibraryWindows(app, nullptr);
  if (parts & kPcgManager) InstallPcgManagerWindow(app, nullptr);
  if (parts & kBankManager) {
    InstallBankManagerWindow(app, nullptr);
    HookBankManagerWindow(app, commands.Services);
  }
}

// An empty string from TakeWhole counts as success; any other text fails the test and is shown.
void StandInWindows::TakeInstrumentsMemory() { EXPECT_EQ(s.app.Image().TakeWhole(s.standIn.Image), ""); }

void StandInWindows::TakeInstrumentsPlaces() {
  TritonImage& image = s.app.Image();
  const ModelProfile& p = s.app.Profile();
  for (int k = 0; k <= p.LastUserDrumKit; ++k) EXPECT_EQ(image.PutDrumKit(k, s.standIn.Image.DrumKit(k)), "");
  // User patterns count from 0 here but from FirstUserPattern in the image: n = 2 is read from
  // FirstUserPattern + 2.
  for (int n = 0; n <= p.LastUserPattern; ++n)
    EXPECT_EQ(s.app.Patterns().PutUserPattern(n, s.standIn.Image.Pattern(p.FirstUserPattern + n)), "");
  EXPECT_EQ(image.PutGlobal(s.standIn.Image.GlobalData()), "");
  // Last, so that it comes after all the puts above.
  image.SettleAll();
}

void StandInWindows::RouteKeys() {
  // keys_ doubles as the installed mark, so a repeated call keeps a single filter.
  if (keys_) return;
  keys_ = std::make_unique<KeyEventRouter>(s.app.Keys());
  qApp->installEventFilter(keys_.get());
}

}  // namespace pel::test
