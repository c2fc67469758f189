// Every window of the program is owned by the main window, as the program
// puts them together: the window manager keeps it above the main window
// (a tool window, or a dialog) instead of letting a click on the main window
// or a chooser over it cover it. A chooser or picker opens over the window
// that asks for it. On the windows put together so, every enabled menu entry
// and tool bar button acts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "app/application.h"
#include "app/file_io.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/menus_window.h"
#include "banks/copy_buffers.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "banks/ui/qt_file_chooser.h"
#include "combi/ui/cmb_arr.h"
#include "combi/ui/combi_windows.h"
#include "combi/ui/mixer_flow_install.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "effects/ui/tri_mfx.h"
#include "files/ui/bank_manager_window.h"
#include "files/pcg_manager.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/ui/transfer_windows.h"
#include "moss/ui/lib_moss.h"
#include "param_lists/ui/list_par.h"
#include "program/ui/cmb_prgsel.h"
#include "program/ui/patch_view.h"
#include "program/ui/prop_prg.h"
#include "program/ui/section_windows.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/message_windows.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/fake_windows.h"
#include "support/pcg_texts.h"
#include "support/test_paths.h"
#include "tools/ui/gene_window.h"
#include "tools/ui/tool_windows.h"

namespace pel {
namespace {

// The prompts of the application: recorded, until the program's own message
// and question windows take over.
class SwitchedPrompts : public Prompts {
 public:
  explicit SwitchedPrompts(Prompts* to) : to_(to) {}
  void SwitchTo(Prompts* to) { to_ = to; }
  void ShowMessage(const std::string& text) override { to_->ShowMessage(text); }
  bool ShowConfirm(const std::string& text, bool offer, bool* doNotShowAgain) override {
    return to_->ShowConfirm(text, offer, doNotShowAgain);
  }
  bool ShowQuestion(const std::string& text, const QuestionOptions& options, bool* doNotShowAgain) override {
    return to_->ShowQuestion(text, options, doNotShowAgain);
  }
  SaveAnswer AskToSave(const std::string& text) override { return to_->AskToSave(text); }
  void Beep() override { to_->Beep(); }

 private:
  Prompts* to_;
};

class WindowOwnersTest : public ::testing::Test {
 protected:
  // With `messageWindows` the program's own message and question windows
  // show once the windows are up, as in the program; else the prompts are
  // recorded.
  explicit WindowOwnersTest(bool messageWindows = false, ModelChoice model = ModelChoiceOfButton(2),  // Triton Studio
                            bool moss = false)
      : app(dir.path(), TimerFactory{}, &switched), commands(app) {
    RunEntryProcedure(app, [model] { return model; });
    app.Config().MossBoardPresent = moss ? 1 : 0;
    LoadWorkingData(app);
    app.FileDialogs().SetChooser(&chooser);
    messages.ShareAskingWindows(askingWindows);
    chooser.ShareAskingWindows(askingWindows);
    // The windows as the program installs them.
    main = std::make_unique<Qmain>(app, commands);
    app.Windows().Register(WindowId::Qmain, main.get());
    QWidget* owner = main.get();
    links = InstallProgramWindows(app, commands, owner);
    chooser.SetParent(owner);
    messages.SetOwner(owner);
    if (messageWindows) {
      messages.CountModalRunsIn(&app.Windows());
      switched.SwitchTo(&messages);
    }
    qApp->installEventFilter(&keys);
    main->show();
  }
  ~WindowOwnersTest() override {
    switched.SwitchTo(&prompts);
    messages.CountModalRunsIn(nullptr);
    qApp->removeEventFilter(&keys);
    app.Windows().CloseAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.Windows().Unregister(WindowId::Qmain, main.get());
  }
  QWidget* Window(WindowId id) { return dynamic_cast<QWidget*>(app.Windows().Loaded(id)); }

  test::TempDir dir;
  RecordingPrompts prompts;
  AskingWindowTracker askingWindows;
  QtPrompts messages;
  SwitchedPrompts switched{&prompts};
  Application app;
  MainCommands commands;
  QtFileChooser chooser;
  KeyEventRouter keys{app.Keys()};
  std::unique_ptr<Qmain> main;
  ProgramWindowLinks links;
};

TEST_F(WindowOwnersTest, EveryWindowIsOwnedByTheMainWindow) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  int checked = 0;
  for (int i = 0; i < kWindowCount; ++i) {
    const auto id = static_cast<WindowId>(i);
    if (id == WindowId::Qmain || !app.Windows().Available(id)) continue;
    auto* w = dynamic_cast<QWidget*>(app.Windows().Get(id));
    if (!w) continue;  // not on this model
    ++checked;
    const char* name = w->metaObject()->className();
    EXPECT_TRUE(w->isWindow()) << name;
    EXPECT_TRUE(w->windowType() == Qt::Tool || w->windowType() == Qt::Dialog) << name << " type " << w->windowType();
    // Owned by the main window, or by a window the main window owns (the
    // audio input and scale windows by Global Settings).
    QWidget* owner = w->parentWidget();
    ASSERT_NE(owner, nullptr) << name;
    if (owner != main.get()) {
      EXPECT_EQ(owner->parentWidget(), main.get()) << name;
      EXPECT_EQ(owner->windowType(), Qt::Tool) << name;
    }
    w->winId();
    ASSERT_NE(w->windowHandle(), nullptr) << name;
    EXPECT_EQ(w->windowHandle()->transientParent(), owner->windowHandle()) << name;
  }
  EXPECT_GT(checked, 50);
}

// Runs `answer` on the file chooser once it is open, while the timer lives.
std::unique_ptr<QTimer> WhenChooserOpens(std::function<void(QFileDialog&)> answer) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(10);
  QTimer* t = timer.get();
  QObject::connect(t, &QTimer::timeout, [t, answer] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) return;
    t->stop();
    answer(*d);
  });
  timer->start();
  return timer;
}

// The PCG Manager's "Load PCG File" (Ctrl+O) and Patch View's export open
// their chooser over their own window, not over the main window, and that
// window is active again when the chooser closes.
TEST_F(WindowOwnersTest, ChoosersOpenOverTheWindowThatAsks) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  struct Case {
    const char* name;
    WindowId id;
    QAction* entry;                   // the main window's File menu entry that opens it
    std::function<void(QWidget*)> ask;  // what in the window opens the chooser
  };
  const Case cases[] = {
      {"PCG Manager", WindowId::Cnt_PCG, main->mnuPCG,
       [](QWidget* w) {
         QWidget* focus = QApplication::focusWidget();
         QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_O, Qt::ControlModifier);
       }},
      {"Patch View", WindowId::PatchView, main->mnuPW,
       [](QWidget* w) {
         // "Cakewalk" with no instrument file chosen yet asks where to write it.
         auto* view = static_cast<PatchView*>(w);
         QTest::mouseClick(view->Command2, Qt::LeftButton);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->UpdateAvailability();
    ASSERT_TRUE(c.entry->isEnabled());
    c.entry->trigger();
    QWidget* w = Window(c.id);
    ASSERT_TRUE(w && w->isVisible());
    // (isActiveWindow() of a tool window follows its owner's.)
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
    QWidget* over = nullptr;
    bool opened = false;
    const auto answer = WhenChooserOpens([&](QFileDialog& d) {
      opened = true;
      over = d.parentWidget();
      d.reject();
    });
    c.ask(w);
    EXPECT_TRUE(opened);
    EXPECT_EQ(over, w);
    EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
  }
}

// ---- The menu entries and tool bar buttons: each acts, or is disabled ----

// The entries of a menu, and of its enabled submenus, the menu readied as
// opening it readies it.
void AddMenuEntries(QMenu* menu, std::vector<QAction*>& out) {
  emit menu->aboutToShow();
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) {
      if (a->isEnabled() && a->isVisible() && a->menu() != menu) AddMenuEntries(a->menu(), out);
    } else if (std::find(out.begin(), out.end(), a) == out.end()) {
      out.push_back(a);
    }
  }
}

// The entries of a window's menus (its menu bar's and its popup menus').
std::vector<QAction*> MenuEntries(QWidget* w) {
  std::vector<QAction*> out;
  for (QMenu* menu : w->findChildren<QMenu*>()) AddMenuEntries(menu, out);
  return out;
}

// The entry of a window's menus whose caption (without its "&") is `text`.
QAction* MenuEntry(QWidget* w, const QString& text) {
  for (QAction* a : MenuEntries(w))
    if (QString(a->text()).remove('&') == text) return a;
  return nullptr;
}

// How many listeners a signal of an object has (QObject's own count,
// reached through a class of its own).
struct SignalListeners : QObject {
  static int Of(const QObject* o, const char* signal) { return (o->*(&SignalListeners::receivers))(signal); }
};

// The listeners Qt itself connects to `signal` of an entry (of a submenu,
// when `submenu`) that a widget of the kind of `holder` shows, or that an
// action group holds: counted once on a bare one of the kind.
template <typename Holder>
int BareListeners(const char* signal, bool submenu) {
  Holder holder(nullptr);
  if (submenu) {
    QMenu menu;
    holder.addAction(menu.menuAction());
    return SignalListeners::Of(&menu, signal);
  }
  QAction entry;
  holder.addAction(&entry);
  return SignalListeners::Of(&entry, signal);
}

int QtListeners(QObject* holder, const char* signal, bool submenu) {
  static std::map<std::tuple<int, std::string, bool>, int> known;
  int kind = 0;
  if (qobject_cast<QMenu*>(holder)) kind = 1;
  else if (qobject_cast<QMenuBar*>(holder)) kind = 2;
  else if (qobject_cast<QToolBar*>(holder)) kind = 3;
  else if (qobject_cast<QToolButton*>(holder)) kind = 4;
  else if (qobject_cast<QWidget*>(holder)) kind = 5;
  else if (qobject_cast<QActionGroup*>(holder)) kind = 6;
  const auto key = std::make_tuple(kind, std::string(signal), submenu);
  if (auto it = known.find(key); it != known.end()) return it->second;
  int n = 0;
  switch (kind) {
    case 1: n = BareListeners<QMenu>(signal, submenu); break;
    case 2: n = BareListeners<QMenuBar>(signal, submenu); break;
    case 3: n = BareListeners<QToolBar>(signal, submenu); break;
    case 4: n = BareListeners<QToolButton>(signal, submenu); break;
    case 5: n = BareListeners<QWidget>(signal, submenu); break;
    case 6: n = submenu ? 0 : BareListeners<QActionGroup>(signal, false); break;
    default: break;
  }
  known[key] = n;
  return n;
}

// The listeners the program connected to a signal of an entry: its count
// less what the widgets showing it and its group connected.
int ProgramListeners(QAction* a, const char* signal) {
  int n = SignalListeners::Of(a, signal);
  const QList<QObject*> holders = a->associatedObjects();
  for (QObject* holder : holders) {
    // A tool bar shows its entries on buttons of its own, counted with it.
    if (auto* button = qobject_cast<QToolButton*>(holder);
        button && qobject_cast<QToolBar*>(button->parentWidget()) && holders.contains(button->parentWidget()))
      continue;
    n -= QtListeners(holder, signal, false);
  }
  if (a->actionGroup()) n -= QtListeners(a->actionGroup(), signal, false);
  return n;
}

// The listeners the program connected to a menu's own `triggered`, which
// tells of every entry chosen in it or in its submenus.
int ProgramMenuListeners(QMenu* menu) {
  const char* signal = SIGNAL(triggered(QAction*));
  int n = SignalListeners::Of(menu, signal);
  for (QObject* holder : menu->menuAction()->associatedObjects()) n -= QtListeners(holder, signal, true);
  return n;
}

// The menus that hold a menu as a submenu.
std::vector<QMenu*> MenusHolding(QMenu* menu) {
  std::vector<QMenu*> out;
  for (QObject* holder : menu->menuAction()->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(holder); m && m != menu) out.push_back(m);
  return out;
}

bool MenuListens(QMenu* menu, int depth = 0) {
  if (ProgramMenuListeners(menu) > 0) return true;
  if (depth > 8) return false;
  for (QMenu* m : MenusHolding(menu))
    if (MenuListens(m, depth + 1)) return true;
  return false;
}

bool Acts(QAction* a) {
  if (ProgramListeners(a, SIGNAL(triggered(bool))) > 0 || ProgramListeners(a, SIGNAL(toggled(bool))) > 0) return true;
  if (QActionGroup* group = a->actionGroup();
      group && SignalListeners::Of(group, SIGNAL(triggered(QAction*))) > 0)
    return true;
  for (QObject* holder : a->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder); menu && MenuListens(menu)) return true;
  return false;
}

// An entry nothing listens to is found, a checkable one too (its check mark
// alone does nothing: what reads it listens to it); one the program listens
// to, on a menu, in a group, or through the menu that holds it, is not.
TEST(MenuEntryListeners, CountOnlyWhatTheProgramConnected) {
  QMenuBar bar;
  QMenu* file = bar.addMenu("File");
  QAction* idle = file->addAction("Idle");
  QAction* acting = file->addAction("Acts");
  QObject::connect(acting, &QAction::triggered, [] {});
  QMenu* sub = file->addMenu("Sub");
  QAction* inSub = sub->addAction("In sub");
  QToolBar tools;
  tools.addAction(idle);
  EXPECT_FALSE(Acts(idle));
  EXPECT_TRUE(Acts(acting));
  EXPECT_FALSE(Acts(inSub));
  QObject::connect(file, &QMenu::triggered, [](QAction*) {});
  EXPECT_TRUE(Acts(inSub));
  EXPECT_TRUE(Acts(idle));
  QMenu other;
  QActionGroup group(&other);
  QAction* grouped = other.addAction("Grouped");
  group.addAction(grouped);
  EXPECT_FALSE(Acts(grouped));
  QObject::connect(&group, &QActionGroup::triggered, [](QAction*) {});
  EXPECT_TRUE(Acts(grouped));
  QMenu options;
  QAction* checked = options.addAction("Checked");
  checked->setCheckable(true);
  EXPECT_FALSE(Acts(checked));
  QObject::connect(checked, &QAction::toggled, [](bool) {});
  EXPECT_TRUE(Acts(checked));
}

// The models, each with and without the EXB-MOSS board where it has one
// (the board enables the program windows' bank F entries).
struct MenuModelCase {
  const char* name;
  ModelChoice model;
  bool moss;
};
void PrintTo(const MenuModelCase& c, std::ostream* os) { *os << c.name; }

class MenuEntriesTest : public WindowOwnersTest, public ::testing::WithParamInterface<MenuModelCase> {
 protected:
  MenuEntriesTest() : WindowOwnersTest(false, GetParam().model, GetParam().moss) {}

  // Every enabled entry of every window's menus, of the popup menus and of
  // the menus the managers' buttons pop up, in the program's state now.
  void CheckEntries(const QString& state) {
    MENUS* popups = MENUS::Of(app);
    // The MOSS menu is filled as it pops up.
    popups->Popup(PopupMenu::MossMenu, QPoint(0, 0));
    popups->Menu(PopupMenu::MossMenu)->hide();
    main->UpdateAvailability();
    for (int i = 0; i < kWindowCount; ++i) {
      const auto id = static_cast<WindowId>(i);
      if (!app.Windows().Available(id)) continue;
      auto* w = dynamic_cast<QWidget*>(app.Windows().Get(id));
      if (!w) continue;
      Check(state, w->metaObject()->className(), MenuEntries(w));
    }
    // The managers build their menus at each click of their buttons, with
    // no parent: each button clicked as the user clicks it.
    CheckPanelMenus<Cnt_PCG>(state, WindowId::Cnt_PCG);
    CheckPanelMenus<Tri_Load>(state, WindowId::Tri_Load);
  }

  template <typename Manager>
  void CheckPanelMenus(const QString& state, WindowId id) {
    app.Windows().Show(id);
    auto* w = dynamic_cast<Manager*>(app.Windows().Loaded(id));
    ASSERT_NE(w, nullptr);
    for (QToolButton* b : w->mnpFile) {
      QTest::mouseClick(b, Qt::LeftButton);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) continue;  // a button of no menu (a bank without combinations)
      ++panelMenus_;
      std::vector<QAction*> entries;
      AddMenuEntries(menu, entries);
      Check(state, QString("%1 %2").arg(w->metaObject()->className(), b->text()), entries);
      menu->hide();
    }
    app.Windows().Hide(id);
  }

  void Check(const QString& state, const QString& where, const std::vector<QAction*>& entries) {
    for (QAction* a : entries) {
      if (!a->isEnabled() || !a->isVisible() || a->text().isEmpty()) continue;
      ++entries_;
      if (Acts(a)) continue;
      const QString name = QString("%1: %2").arg(where, a->text());
      if (names_.contains(name)) continue;
      names_ << name;
      idle_ << QString("%1 (%2)").arg(name, state);
    }
  }

  int entries_ = 0;
  int panelMenus_ = 0;
  QStringList names_;
  QStringList idle_;  // each with the state it was first seen in
};

// No enabled menu entry of any window does nothing when chosen, in the
// states that enable entries: as started, in each mode, with copies made,
// with the off-line editing switched, with files open in the managers.
TEST_P(MenuEntriesTest, EveryEnabledMenuEntryActs) {
  CheckEntries("as started");
  struct Step {
    const char* state;
    std::function<void()> go;
  };
  const ModeNumbers& modes = app.Profile().Modes;
  const Step steps[] = {
      {"Program mode", [this] { main->mnuModes[0]->trigger(); }},
      {"Program Edit", [this, &modes] { app.Modes().SetMode(modes.ProgramEdit); }},
      {"Combination mode", [this] { main->mnuModes[1]->trigger(); }},
      {"Combination Edit", [this, &modes] { app.Modes().SetMode(modes.CombiEdit); }},
      {"Sequencer mode", [this] { main->mnuModes[2]->trigger(); }},
      {"copies made",
       [this] {
         main->mnuModes[0]->trigger();
         const ModelProfile& p = app.Profile();
         CopyBuffers& copies = app.State().Copies;
         EXPECT_EQ(copies.Put(CopyBufferKind::Programs, p, 0, {app.Image().Program(0, 0)}), "");
         EXPECT_EQ(copies.Put(CopyBufferKind::Combis, p, 0, {app.Image().Combi(0, 0)}), "");
         EXPECT_EQ(copies.Put(CopyBufferKind::DrumKits, p, 0, {app.Image().DrumKit(0)}), "");
         EXPECT_EQ(copies.PutPattern(app.Image().Pattern(p.FirstUserPattern)), "");
       }},
      {"off-line editing switched", [this] { main->mnuOL->trigger(); }},
      {"files open in the managers",
       [this] {
         const std::filesystem::path factory = test::InstrumentFile("Factory_Triton.PCG");
         if (!factory.empty()) {
           EXPECT_TRUE(PcgManager(app).OpenPcgFile(factory.string()));
         }
         app.Windows().Show(WindowId::Tri_Load);
         auto* banks = dynamic_cast<Tri_Load*>(app.Windows().Loaded(WindowId::Tri_Load));
         ASSERT_NE(banks, nullptr);
         banks->Manager().LoadAllUserBanks();
         app.Windows().Hide(WindowId::Tri_Load);
       }},
  };
  for (const Step& step : steps) {
    step.go();
    CheckEntries(step.state);
  }
  EXPECT_TRUE(idle_.isEmpty()) << "entries that do nothing:\n" << idle_.join("\n").toStdString();
  EXPECT_GT(entries_, 3000);
  // Each manager's six buttons pop up a menu in each state (the Combi
  // button's but on a bank without combinations).
  EXPECT_GE(panelMenus_, 10 * 10);
}

const MenuModelCase kMenuModels[] = {
    {"TritonLE", {kModelTritonLE, false}, false},          {"Triton", {kModelTriton, false}, false},
    {"TritonWithMoss", {kModelTriton, false}, true},       {"TritonRack", {kModelTritonRack, false}, false},
    {"TritonRackWithMoss", {kModelTritonRack, false}, true}, {"TritonStudio", {kModelTritonStudio, false}, false},
    {"TritonStudioWithMoss", {kModelTritonStudio, false}, true}, {"TritonExtreme", {kModelTritonStudio, true}, false},
    {"TritonExtremeWithMoss", {kModelTritonStudio, true}, true},
};
INSTANTIATE_TEST_SUITE_P(EveryModel, MenuEntriesTest, ::testing::ValuesIn(kMenuModels),
                         [](const ::testing::TestParamInfo<MenuModelCase>& info) { return std::string(info.param.name); });

// Every window the program names (each WindowId) has its window or its
// factory once the windows are installed as the program installs them
// (InstallProgramWindows), on every model: a window whose factory step is
// forgotten would be skipped by the tests above, and its menu entry would
// only beep. (A window not on the model has its factory too; it gives none.)
class WindowFactoriesTest : public WindowOwnersTest, public ::testing::WithParamInterface<MenuModelCase> {
 protected:
  WindowFactoriesTest() : WindowOwnersTest(false, GetParam().model, GetParam().moss) {}
};

TEST_P(WindowFactoriesTest, EveryWindowTheProgramNamesHasItsFactory) {
  // Made otherwise, never shown through the registry: the popup menus'
  // holder (MENUS::Of makes it when first needed) and the effect editor's
  // own name (its windows go by EffectWindow0-6).
  const std::set<WindowId> madeOtherwise = {WindowId::MENUS, WindowId::TRI_MFX};
  std::string missing;
  for (int i = 0; i < kWindowCount; ++i)
    if (!madeOtherwise.contains(static_cast<WindowId>(i)) && !app.Windows().Available(static_cast<WindowId>(i)))
      missing += " " + test::WindowName(static_cast<WindowId>(i));
  EXPECT_EQ(missing, "") << "the windows (WindowId) without a window or a factory";
}

INSTANTIATE_TEST_SUITE_P(EveryModel, WindowFactoriesTest, ::testing::ValuesIn(kMenuModels),
                         [](const ::testing::TestParamInfo<MenuModelCase>& info) { return std::string(info.param.name); });

// Tools - "Triton CC" (Ctrl+F6) of the Program, Combination and Sequencer
// Setup windows opens "Triton Continuous Controls", as Ctrl+F6 does.
TEST_F(WindowOwnersTest, TritonCcOfTheModeWindowsOpensTheContinuousControls) {
  for (WindowId id : {WindowId::BANKS_Prg, WindowId::BANKS_Cmb, WindowId::BANKS_Seq}) {
    SCOPED_TRACE(static_cast<int>(id));
    app.Windows().Unload(WindowId::CntCnt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* w = dynamic_cast<QWidget*>(app.Windows().Get(id));
    ASSERT_NE(w, nullptr);
    QAction* cc = MenuEntry(w, "Triton CC\tCtrl+F6");
    ASSERT_NE(cc, nullptr);
    cc->trigger();
    auto* controls = Window(WindowId::CntCnt);
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->isVisible());
    EXPECT_EQ(controls->windowTitle(), "Triton Continuous Controls");
  }
}

// The Sequencer Setup window: its copy and paste entries, which copy and
// paste nothing, are disabled; Help - Help Contents opens the contents,
// Help - Sequencer its topic.
TEST_F(WindowOwnersTest, SequencerSetupEntries) {
  app.Windows().Show(WindowId::BANKS_Seq);
  auto* seq = dynamic_cast<BANKS_Seq*>(app.Windows().Loaded(WindowId::BANKS_Seq));
  ASSERT_NE(seq, nullptr);
  QAction* copy = MenuEntry(seq, "Copy Sequence Setup");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isEnabled());
  for (QAction* a : {seq->MnuPasteS(), seq->MnuCopyC(), seq->MnuPasteC()}) {
    SCOPED_TRACE(a->text().toStdString());
    EXPECT_FALSE(a->isEnabled());
  }
  QAction* contents = MenuEntry(seq, "Help Contents");
  QAction* topic = MenuEntry(seq, "Help - Sequencer");
  ASSERT_TRUE(contents && topic);
  topic->trigger();
  HelpWindow* help = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<HelpWindow*>(top); h && h->isVisible()) help = h;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->CurrentContext(), 37);
  contents->trigger();
  EXPECT_EQ(help->CurrentContext(), 0);
  help->close();
}

// The tool bar's tips name what each button does in the mode; in Sequencer
// mode Open, Save, SEND and WRITE, which do nothing there, are disabled, and
// they act again in the other modes.
TEST_F(WindowOwnersTest, ToolBarButtonsOfEachMode) {
  struct Case {
    QAction* entry;  // the Mode menu's entry
    const char* open;
    const char* get;
    bool acts;       // Open, Save, SEND and WRITE act
  };
  const Case cases[] = {
      {main->mnuModes[0], "Load Program Bank from Disk", "Receive Current Program from EDIT BUFFER", true},
      {main->mnuModes[2], "Not in Sequencer mode: the Sequencer Setup window's File - Load Sequence Setup",
       "Receive Sequence Data", false},
      {main->mnuModes[1], "Load Combi Bank from Disk", "Receive Current Combi from EDIT BUFFER", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    c.entry->trigger();
    EXPECT_EQ(main->ToolbarButton("Open")->toolTip(), c.open);
    EXPECT_EQ(main->ToolbarButton("GETdump")->toolTip(), c.get);
    EXPECT_TRUE(main->ToolbarButton("GETdump")->isEnabled());
    for (const char* key : {"Open", "Save", "SENDdump", "Write"}) EXPECT_EQ(main->ToolbarButton(key)->isEnabled(), c.acts) << key;
  }
  // The edit mode's buttons are the play mode's.
  app.Modes().SetMode(app.Profile().Modes.CombiEdit);
  EXPECT_EQ(main->ToolbarButton("Open")->toolTip(), "Load Combi Bank from Disk");
  EXPECT_EQ(main->ToolbarButton("SENDdump")->toolTip(), "Dump Current Combi to EDIT BUFFER");
}

class MessageOwnersTest : public WindowOwnersTest {
 protected:
  MessageOwnersTest() : WindowOwnersTest(true) {}
};

// Answers the modal windows of a road in turn as each opens, noting its kind
// and its owner. Before each answer the main window takes the focus, as a
// window manager may give it when a window closes.
class ModalAnswers {
 public:
  using Answer = std::function<void(QWidget*)>;
  ModalAnswers(QWidget* main, std::vector<Answer> answers) : main_(main), answers_(std::move(answers)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    timer_.start();
  }
  std::vector<std::string> Kinds;
  std::vector<QWidget*> Owners;

 private:
  void Step() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || next_ >= answers_.size()) return;
    Kinds.push_back(w->metaObject()->className());
    Owners.push_back(w->parentWidget());
    main_->activateWindow();
    answers_[next_++](w);
  }
  QWidget* main_;
  std::vector<Answer> answers_;
  std::size_t next_ = 0;
  QTimer timer_;
};

void ClickOk(QWidget* w) {
  auto* message = qobject_cast<Mesx*>(w);
  ASSERT_NE(message, nullptr) << w->metaObject()->className();
  QTest::mouseClick(message->cmdOK, Qt::LeftButton);
}

ModalAnswers::Answer ChooseFile(const std::filesystem::path& path) {
  return [path](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(d, nullptr) << w->metaObject()->className();
    d->selectFile(QString::fromStdString(path.string()));
    static_cast<QDialog*>(d)->accept();  // as the dialog's own Save or Open button does
  };
}

// A message or question straight before or after a file chooser is owned,
// like the chooser, by the window that asks, and that window has the focus
// again when the last of them closes: Patch View's first "Cubase" export
// (where to write it, the chooser, the report), and the PCG Manager's "Load
// PCG File" (Ctrl+O) on a changed file answered No (the question, the
// chooser, the message that the chosen file is empty).
TEST_F(MessageOwnersTest, MessagesAroundAChooserAreOwnedByTheWindowThatAsks) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
  const std::filesystem::path script = dir.path() / "cubase.txt";
  const std::filesystem::path empty = dir.path() / "empty.pcg";
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  struct Case {
    const char* name;
    WindowId id;
    QAction* entry;  // the main window's File menu entry that opens the window
    std::function<void()> prepare;
    std::function<void(QWidget*)> ask;
    std::vector<ModalAnswers::Answer> answers;
    std::vector<std::string> kinds;
  };
  const Case cases[] = {
      {"Patch View Cubase", WindowId::PatchView, main->mnuPW, [this] { app.Config().CubaseScriptPath.clear(); },
       [](QWidget* w) { QTest::mouseClick(static_cast<PatchView*>(w)->Command1, Qt::LeftButton); },
       {ClickOk, ChooseFile(script), ClickOk},
       {"pel::Mesx", "QFileDialog", "pel::Mesx"}},
      {"PCG Manager Load PCG File", WindowId::Cnt_PCG, main->mnuPCG,
       [this] {
         // A file opened and changed.
         const std::filesystem::path opened = dir.path() / "changed.pcg";
         ASSERT_TRUE(WriteWholeFile(opened, test::PcgFile(test::Chunk("GLB1", Bytes(850, '\0')))));
         ASSERT_TRUE(PcgManager(app).OpenPcgFile(opened.string()));
         ASSERT_EQ(app.PcgDocument().InsertGlobal(Bytes(850, '\x01')), "");
         ASSERT_TRUE(app.PcgDocument().IsChanged());
       },
       [](QWidget* w) {
         QWidget* focus = QApplication::focusWidget();
         QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_O, Qt::ControlModifier);
       },
       {[](QWidget* w) {
          auto* box = qobject_cast<QMessageBox*>(w);
          ASSERT_NE(box, nullptr) << w->metaObject()->className();
          QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        },
        ChooseFile(empty), ClickOk},
       {"QMessageBox", "QFileDialog", "pel::Mesx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    main->UpdateAvailability();
    ASSERT_TRUE(c.entry->isEnabled());
    c.entry->trigger();
    QWidget* w = Window(c.id);
    ASSERT_TRUE(w && w->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
    ModalAnswers answers(main.get(), c.answers);
    c.ask(w);
    EXPECT_EQ(answers.Kinds, c.kinds);
    EXPECT_EQ(answers.Owners, std::vector<QWidget*>(c.kinds.size(), w));
    EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
  }
  EXPECT_TRUE(std::filesystem::exists(script));
  EXPECT_EQ(app.Config().CubaseScriptPath, script.string());
}

}  // namespace
}  // namespace pel
