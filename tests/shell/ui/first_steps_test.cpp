// The README's first steps (the help's "Getting started" word for word) held
// against the windows as the program puts them together: every menu road,
// key, button and label the steps name is found by its text in the window
// the step names, and the roads that open a window open it. Every road
// ("A - B"), key in brackets, button (in bold) and quoted label of the steps
// is in the table below, so a step that names something new is checked too.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/timer.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/program_windows.h"
#include "shell/ui/qmain.h"
#include "shell/ui/startup_windows.h"
#include "support/readme_steps.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// A caption as the user reads it: the mnemonic marks dropped, the key after
// a tab left out, the ends trimmed.
QString Shown(QString text) {
  text = text.section('\t', 0, 0);
  text.remove('&');
  return text.simplified();
}

// The key an entry shows: written after a tab, or its shortcut.
QString KeyOf(const QAction* a) {
  const QString text = a->text();
  if (text.contains('\t')) return text.section('\t', 1).trimmed();
  return a->shortcut().toString(QKeySequence::PortableText);
}

QAction* EntryNamed(const QList<QAction*>& actions, const QString& name) {
  for (QAction* a : actions)
    if (!a->isSeparator() && Shown(a->text()) == name) return a;
  return nullptr;
}

// A window's menu road: the menu bar's menu, then its entries.
QAction* MenuRoad(QWidget* window, const std::vector<QString>& road) {
  auto* main = qobject_cast<QMainWindow*>(window);
  if (!main || road.empty()) return nullptr;
  QAction* a = EntryNamed(main->menuBar()->actions(), road.front());
  for (std::size_t i = 1; a && i < road.size(); ++i)
    a = a->menu() ? EntryNamed(a->menu()->actions(), road[i]) : nullptr;
  return a;
}

template <typename Widget>
Widget* ChildShowing(QWidget* window, const QString& text) {
  if (!window) return nullptr;
  for (Widget* w : window->findChildren<Widget*>())
    if (Shown(w->text()) == text) return w;
  return nullptr;
}

// The menu a button of the window pops up, found among the shown menus
// after a real click on it.
QMenu* MenuOfButton(QWidget* window, const QString& button) {
  QAbstractButton* b = ChildShowing<QAbstractButton>(window, button);
  if (!b) return nullptr;
  QTest::mouseClick(b, Qt::LeftButton);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) return menu;
  return nullptr;
}

class FirstStepsTest : public ::testing::Test {
 protected:
  FirstStepsTest() : app(dir.path(), TimerFactory{}, &prompts), commands(app) {
    RunEntryProcedure(app, [] { return ModelChoiceOfButton(0); });  // Triton
    LoadWorkingData(app);
    // The windows as the program installs them.
    main = std::make_unique<Qmain>(app, commands);
    app.Windows().Register(WindowId::Qmain, main.get());
    links = InstallProgramWindows(app, commands, main.get());
    main->show();
  }
  ~FirstStepsTest() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMenu*>(w)) w->hide();
    app.Windows().CloseAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.Windows().Unregister(WindowId::Qmain, main.get());
  }
  QWidget* Window(WindowId id) { return dynamic_cast<QWidget*>(app.Windows().Get(id)); }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  MainCommands commands;
  std::unique_ptr<Qmain> main;
  ProgramWindowLinks links;
};

TEST_F(FirstStepsTest, EveryNameTheStepsGiveIsOnTheWindowTheyName) {
  std::ifstream readme(test::SourceDir() / "README.md", std::ios::binary);
  const std::vector<std::string> steps =
      test::ReadmeFirstSteps(std::string(std::istreambuf_iterator<char>(readme), std::istreambuf_iterator<char>()));
  ASSERT_EQ(steps.size(), 7u);

  // The windows the first start shows before the main window.
  Model_sel chooser;
  intr start(app, std::make_unique<StartupSteps>(std::make_unique<ManualTimer>()));

  enum class What { Road, Button, Label, ToolBar };
  struct Name {
    int step;             // 1-7
    std::string written;  // as the step writes it
    std::function<QWidget*()> window;
    What what;
    std::vector<QString> road;      // the menu road, or the button's or label's caption
    QString key;                    // the key the entry shows, if any
    std::optional<WindowId> opens;  // the window the road opens
  };
  auto mainWindow = [this] { return static_cast<QWidget*>(main.get()); };
  auto programs = [this] { return Window(WindowId::BANKS_Prg); };
  auto midiSetup = [this] { return Window(WindowId::MIDI_IO); };
  auto receive = [this] { return Window(WindowId::M_REC); };
  auto write = [this] { return Window(WindowId::WRITE_Edit); };
  auto pcg = [this] { return Window(WindowId::Cnt_PCG); };
  const std::vector<Name> names = {
      {1, "\"Which Triton do you use?\"", [&] { return static_cast<QWidget*>(&chooser); }, What::Label,
       {"Which Triton do you use?"}, "", std::nullopt},
      {1, "**Start**", [&] { return static_cast<QWidget*>(&start); }, What::Button, {"Start"}, "", std::nullopt},
      {1, "**Enable**", midiSetup, What::Button, {"Enable"}, "", std::nullopt},
      {1, "**Poll Triton**", midiSetup, What::Button, {"Poll Triton"}, "", std::nullopt},
      {2, "Mode - PROGRAM (F3)", mainWindow, What::Road, {"Mode", "PROGRAM"}, "F3", WindowId::BANKS_Prg},
      {2, "Midi - Receive Bank - All Program Banks", programs, What::Road,
       {"Midi", "Receive Bank", "All Program Banks"}, "", WindowId::M_REC},
      {2, "Midi - Receive All Data", mainWindow, What::Road, {"Midi", "Receive All Data"}, "", WindowId::M_REC},
      {2, "**Start**", receive, What::Button, {"Start"}, "", std::nullopt},
      {3, "**Edit**", programs, What::Button, {"Edit"}, "", std::nullopt},
      {4, "**WRITE**", mainWindow, What::ToolBar, {"WRITE"}, "", std::nullopt},
      {4, "\"Select New Location\"", write, What::Label, {"Select New Location:"}, "", std::nullopt},
      {4, "**Write**", write, What::Button, {"Write"}, "", std::nullopt},
      {5, "File - Save Program Bank", programs, What::Road, {"File", "Save Program Bank", "Program Bank A"}, "",
       std::nullopt},
      {5, "(Program Bank A, B, ...)", programs, What::Road, {"File", "Save Program Bank", "Program Bank B"}, "",
       std::nullopt},
      {5, "File - Load Program Bank To", programs, What::Road, {"File", "Load Program Bank To", "Program Bank A"}, "",
       std::nullopt},
      {6, "File - PCG Manager (Ctrl+W)", mainWindow, What::Road, {"File", "PCG Manager"}, "Ctrl+W", WindowId::Cnt_PCG},
      {6, "**P C G**", pcg, What::Button, {"P C G"}, "", std::nullopt},
      {6, "Load PCG File (Ctrl+O)", pcg, What::Button, {"P C G", "Load PCG File"}, "Ctrl+O", std::nullopt},
      {7, "Options - OFF-LINE Editing", mainWindow, What::Road, {"Options", "OFF-LINE Editing"}, "", std::nullopt},
  };

  // Where each name stands in its step; every road, key, button and quote of
  // a step lies inside one of them.
  std::vector<std::vector<bool>> covered;
  for (const std::string& s : steps) covered.emplace_back(s.size(), false);
  for (const Name& n : names) {
    SCOPED_TRACE(n.written);
    const std::string& step = steps[static_cast<std::size_t>(n.step - 1)];
    const std::size_t at = step.find(n.written);
    ASSERT_NE(at, std::string::npos) << "step " << n.step << " does not say it";
    for (std::size_t i = at; i < at + n.written.size(); ++i) covered[static_cast<std::size_t>(n.step - 1)][i] = true;

    QWidget* window = n.window();
    ASSERT_NE(window, nullptr);
    switch (n.what) {
      case What::Label:
        EXPECT_NE(ChildShowing<QLabel>(window, n.road.front()), nullptr);
        break;
      case What::ToolBar: {
        QToolBar* bar = window->findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        bool found = false;
        for (QAction* a : bar->actions()) found = found || Shown(a->text()).toUpper() == n.road.front();
        EXPECT_TRUE(found);
        break;
      }
      case What::Button:
        if (n.road.size() == 1) {
          EXPECT_NE(ChildShowing<QAbstractButton>(window, n.road.front()), nullptr);
        } else {
          // The entry of the menu the button pops up.
          window->show();
          QMenu* menu = MenuOfButton(window, n.road.front());
          ASSERT_NE(menu, nullptr);
          QAction* a = EntryNamed(menu->actions(), n.road[1]);
          ASSERT_NE(a, nullptr);
          EXPECT_TRUE(a->isEnabled());
          EXPECT_EQ(KeyOf(a), n.key);
          menu->hide();
        }
        break;
      case What::Road: {
        QAction* a = MenuRoad(window, n.road);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        EXPECT_EQ(KeyOf(a), n.key);
        if (n.opens) {
          // Shown again by the road, not left shown by an earlier one.
          if (QWidget* w = dynamic_cast<QWidget*>(app.Windows().Loaded(*n.opens))) w->hide();
          a->trigger();
          QWidget* opened = Window(*n.opens);
          ASSERT_NE(opened, nullptr);
          EXPECT_TRUE(opened->isVisible());
        }
        break;
      }
    }
  }

  for (std::size_t s = 0; s < steps.size(); ++s) {
    const std::string& step = steps[s];
    auto uncovered = [&](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to && i < step.size(); ++i)
        if (!covered[s][i]) return true;
      return false;
    };
    // A road's dash.
    for (std::size_t at = step.find(" - "); at != std::string::npos; at = step.find(" - ", at + 1))
      EXPECT_FALSE(uncovered(at, at + 3))
          << "step " << s + 1 << " names a road not checked: " << step.substr(at > 30 ? at - 30 : 0, 60);
    // A key in brackets.
    for (std::size_t at = step.find('('); at != std::string::npos; at = step.find('(', at + 1)) {
      const std::string inside = step.substr(at + 1, step.find(')', at) - at - 1);
      const bool key = inside.rfind("Ctrl+", 0) == 0 || inside.rfind("Shift+", 0) == 0 ||
                       (inside.size() >= 2 && inside[0] == 'F' && std::isdigit(static_cast<unsigned char>(inside[1])));
      if (key) {
        EXPECT_FALSE(uncovered(at, at + inside.size() + 2))
            << "step " << s + 1 << " names a key not checked: " << inside;
      }
    }
    // A button in bold (the step's own title, "**Start.**", is none) and a
    // quoted label.
    for (const std::string mark : {"**", "\""}) {
      std::size_t at = step.find(mark, mark == "**" ? step.find(mark, 2) + 2 : 0);
      while (at != std::string::npos) {
        const std::size_t end = step.find(mark, at + mark.size());
        ASSERT_NE(end, std::string::npos) << step;
        EXPECT_FALSE(uncovered(at, end + mark.size()))
            << "step " << s + 1 << " names a button or label not checked: " << step.substr(at, end + mark.size() - at);
        at = step.find(mark, end + mark.size());
      }
    }
  }
}

}  // namespace
}  // namespace pel
