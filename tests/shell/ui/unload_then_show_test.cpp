// A window unloaded and shown again in one turn: the old window is deleted
// only later, from the event loop, after the new one has been built and has
// plugged in its hooks and set its open flag. The old one's going must leave
// them to the new one.
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

#include "combi/ui/cmb_arr.h"
#include "combi/ui/combi_windows.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/global_windows.h"
#include "effects/ui/tri_mfx.h"
#include "midi/receive_links.h"
#include "midi/transfers.h"
#include "moss/moss_phantom.h"
#include "moss/ui/lib_moss.h"
#include "program/ui/prop_prg.h"
#include "support/standin_session.h"
#include "tools/ui/gene_window.h"

namespace pel {
namespace {

TEST(UnloadThenShow, TheNewWindowKeepsItsOpenFlagAndHooksWhenTheOldOneGoes) {
  test::StandInSession s;
  Application& app = s.app;
  InstallProgramProperty(app, nullptr);
  InstallEffectLibraryWindow(app, nullptr);
  InstallGlobalWindows(app, nullptr);
  InstallGeneticsWindow(app, nullptr);
  InstallMossLibraryWindows(app, nullptr);
  InstallDrumWindows(app, nullptr);
  InstallCombiArranger(app, nullptr);
  const std::unique_ptr<ReceiveWindows> combiLinks = InstallCombiWindows(app, nullptr);
  TransferWindowLinks& links = app.Transfer().WindowLinks();

  struct Case {
    WindowId id;
    bool flag;                    // the window shows, with an open flag
    std::function<bool()> hooks;  // its hooks are plugged in
  };
  const Case cases[] = {
      {WindowId::PROP_PRG, true, [&] { return static_cast<bool>(links.ProgramProperty); }},
      {WindowId::PhanFX, true, [&] { return static_cast<bool>(links.ImageBankChanged); }},
      {WindowId::A_Cnt_Glb, false, [&] { return static_cast<bool>(links.ShowGlobals); }},
      {WindowId::GENE, true, {}},
      // Hidden again at once while bank F is not current: hooks only.
      {WindowId::Phan_MOSS, false,
       [&] {
         return static_cast<bool>(app.MossPhantom().Changed) &&
                app.State().Arp.Categories.ProgramTargets.count("moss") == 1;
       }},
      {WindowId::A_Drm_Voice, true, [&] { return static_cast<bool>(app.Drums().VoiceChanged); }},
      {WindowId::CmbArr, true, {}},
      {WindowId::PROP_CMB, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    app.Windows().Show(c.id);
    QPointer<QWidget> old = dynamic_cast<QWidget*>(app.Windows().Loaded(c.id));
    ASSERT_TRUE(old);
    app.Windows().Unload(c.id);
    app.Windows().Show(c.id);
    auto* now = dynamic_cast<QWidget*>(app.Windows().Loaded(c.id));
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(old);
    EXPECT_EQ(dynamic_cast<QWidget*>(app.Windows().Loaded(c.id)), now);
    if (c.flag) {
      EXPECT_TRUE(now->isVisible());
      EXPECT_TRUE(app.Windows().IsOpen(c.id));
    }
    if (c.hooks) {
      EXPECT_TRUE(c.hooks());
    }
    // The last one unloaded lets go of everything.
    app.Windows().Unload(c.id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(app.Windows().IsOpen(c.id));
    if (c.hooks) {
      EXPECT_FALSE(c.hooks());
    }
  }
}

}  // namespace
}  // namespace pel
