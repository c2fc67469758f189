// The Cubase drum map editor keeps the user's map. It is reached as the user
// reaches it (Drum Kits window > File > Cubase Drum Map Editor) in the
// running program, the window active for keys. Each keystroke in the cell box
// is stored at once, and Esc in the box gives the cell and its record back as
// they were when the box opened, keeping the window; a second Esc closes it.
// A map created or edited and not saved is a changed document: its caption
// says so, and closing its window (Esc, the close box, File > Exit), Create
// over it, the quit and a model change ask for it, naming it. Yes saves it
// through the window's Save As chooser, No drops it, Cancel keeps it and the
// window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/ui/key_event_router.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/quit_questions.h"
#include "support/ui/main_window_session.h"
#include "tools/drum_map.h"
#include "tools/drum_map_document.h"
#include "tools/ui/drum_map_window.h"
#include "tools/ui/tool_windows.h"

namespace pel {
namespace {

constexpr char kTitle[] = "Cubase Drum Map Editor";
constexpr char kChangedTitle[] = "Cubase Drum Map Editor (changed)";
constexpr char kQuestion[] = "Save Cubase Drum Map?\n";
constexpr char kKitName[] = "002 Rock Kit";

std::string NameOf(const DrumMapEditor& map, int row) {
  const Bytes* r = map.RecordOf(row);
  return r ? r->substr(kDrumMapName - 1, kDrumMapNameLength) : std::string();
}

int LevelOf(const DrumMapEditor& map, int row, int position) {
  const Bytes* r = map.RecordOf(row);
  return r ? static_cast<unsigned char>((*r)[static_cast<std::size_t>(position - 1)]) : -1;
}

class DrumMapWindowTest : public ::testing::Test, protected test::MainWindowSession {
 protected:
  DrumMapWindowTest() : router(app.Keys()) {
    qApp->installEventFilter(&router);
    InstallToolWindows(app, window.get());
    InstallDrumWindows(app, window.get());
    HookDrumWindows(app);
    Bytes kit = MakeEmptyDrumKitData();
    kit.replace(0, 16, "Rock Kit        ");
    EXPECT_EQ(app.Image().PutDrumKit(2, kit), "");
    app.State().Edit.CurrentDrumKit = 2;
    window->show();
  }
  ~DrumMapWindowTest() override {
    CloseWindows();
    qApp->removeEventFilter(&router);
  }

  DrumMapDocument& Map() { return app.DrumMap(); }

  // Drum Kits window > File > Cubase Drum Map Editor, made the active window.
  CubDrmMap* Open() {
    app.Drums().OpenDrumKitsWindow();
    auto* kits = dynamic_cast<BANKS_Drm*>(app.Windows().Loaded(WindowId::BANKS_Drm));
    if (!kits) return nullptr;
    QTest::mouseClick(kits->mnpFile[0], Qt::LeftButton);
    auto* voice = dynamic_cast<A_Drm_Voice*>(app.Windows().Loaded(WindowId::A_Drm_Voice));
    if (!voice || !voice->FileMenu()->isVisible()) return nullptr;
    ClickItem(voice->FileMenu(), "Cubase Drum Map Editor");
    auto* w = dynamic_cast<CubDrmMap*>(app.Windows().Loaded(WindowId::CubDrmMap));
    if (!w || !w->isVisible()) return nullptr;
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
  }

  static void ClickItem(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
      if (a->text() == text) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return;
      }
    ADD_FAILURE() << "no item " << text.toStdString();
  }
  // A menu of the window's menu bar opened by a click on its title, then
  // one of its items clicked.
  static void Choose(CubDrmMap* w, QMenu* menu, const QString& item) {
    auto* bar = w->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(menu->isVisible());
    ClickItem(menu, item);
  }
  static QPoint Cell(CubDrmMap* w, int row, int column) {
    w->Grid->scrollToItem(w->Grid->item(row, column));
    return w->Grid->visualRect(w->Grid->model()->index(row, column)).center();
  }
  // A click on a row's Sound cell opens the box on it; the text typed
  // replaces the name.
  static void TypeName(CubDrmMap* w, int row, const char* text) {
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, Cell(w, row, kDrumMapColSound));
    ASSERT_TRUE(w->ReText->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), w->ReText);
    QTest::keyClicks(w->ReText, text);
  }
  // A Ctrl key typed in a widget, as the keyboard gives it (through the
  // program's key router).
  static void Ctrl(QWidget* widget, Qt::Key key) {
    widget->setFocus();
    QTest::keyClick(widget, key, Qt::ControlModifier);
  }
  static void Esc() {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Escape);
  }
  void Answer(std::vector<SaveAnswer> answers) {
    prompts.Questions.clear();
    prompts.SaveAnswers.assign(answers.begin(), answers.end());
  }
  // The window gone, as the event loop deletes it.
  bool Closed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return app.Windows().Loaded(WindowId::CubDrmMap) == nullptr;
  }
  std::string File(const char* name) const { return (dir.path() / name).string(); }

  KeyEventRouter router;
};

// The window deleted (as its owner deletes it) with the box open, focused and
// a name being typed: the box finishing its edit as Qt tears the window down
// runs nothing of the window (the sanitizer build stops on a call into a
// window half destroyed), and the map keeps what each keystroke stored, no
// more.
TEST_F(DrumMapWindowTest, DeletedWithTheBoxOpenRunsNothingOfTheWindow) {
  CubDrmMap* w = Open();
  ASSERT_NE(w, nullptr);
  Choose(w, w->mnuCreate, "Drum Map GM 64 Note");
  ASSERT_EQ(w->Grid->rowCount(), 64);
  TypeName(w, 3, "Typed");
  ASSERT_TRUE(w->ReText->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), w->ReText);
  EXPECT_EQ(NameOf(w->Editor(), 3).substr(0, 5), "Typed");
  const Bytes typed = Map().Map().SaveImage();
  delete w;
  EXPECT_EQ(app.Windows().Loaded(WindowId::CubDrmMap), nullptr);
  EXPECT_EQ(Map().Map().SaveImage(), typed);
  EXPECT_TRUE(prompts.Questions.empty());
}

TEST_F(DrumMapWindowTest, EscInTheBoxGivesTheCellAndRecordBackAndKeepsTheWindow) {
  CubDrmMap* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), kTitle);
  Choose(w, w->mnuCreate, "Drum Map GM 64 Note");
  ASSERT_EQ(w->Grid->rowCount(), 64);
  EXPECT_EQ(w->windowTitle(), kChangedTitle);
  // Saved: unchanged.
  chooser.Answers = {File("rock.drm")};
  Ctrl(w->Grid, Qt::Key_S);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(chooser.Shown[0].ProposedName, kKitName);
  EXPECT_EQ(w->windowTitle(), kTitle);
  const Bytes saved = Map().Map().SaveImage();

  // Each keystroke is stored at once, and marks the map.
  const std::string name = NameOf(w->Editor(), 3);
  const QString cell = w->Grid->item(3, kDrumMapColSound)->text();
  TypeName(w, 3, "Cancelled");
  EXPECT_EQ(NameOf(w->Editor(), 3), "Cancelled  ");
  EXPECT_EQ(w->windowTitle(), kChangedTitle);
  // Esc: the box closes, the record, cell and mark are as before; the
  // window stays, and the commit of open edits (the quit's) takes nothing.
  Esc();
  EXPECT_FALSE(w->ReText->isVisible());
  EXPECT_EQ(NameOf(w->Editor(), 3), name);
  EXPECT_EQ(w->Grid->item(3, kDrumMapColSound)->text(), cell);
  EXPECT_EQ(w->windowTitle(), kTitle);
  EXPECT_FALSE(Map().IsChanged());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(app.Windows().Loaded(WindowId::CubDrmMap), w);
  app.Windows().CommitOpenEdits();
  EXPECT_EQ(Map().Map().SaveImage(), saved);

  // The level box is the same box: a level typed, clamped, then Esc.
  const int level = LevelOf(w->Editor(), 5, kDrumMapLevel2);
  QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, Cell(w, 5, kDrumMapColLev2));
  QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, {}, Cell(w, 5, kDrumMapColLev2));
  ASSERT_TRUE(w->ReText->isVisible());
  QTest::keyClicks(w->ReText, "300");
  EXPECT_EQ(LevelOf(w->Editor(), 5, kDrumMapLevel2), 127);
  Esc();
  EXPECT_EQ(LevelOf(w->Editor(), 5, kDrumMapLevel2), level);
  EXPECT_EQ(w->Grid->item(5, kDrumMapColLev2)->text(), QString::number(level));
  EXPECT_EQ(Map().Map().SaveImage(), saved);
  EXPECT_TRUE(prompts.Questions.empty());

  // Return keeps what was typed; so does a click away.
  TypeName(w, 3, "Kept");
  QTest::keyClick(w->ReText, Qt::Key_Return);
  EXPECT_FALSE(w->ReText->isVisible());
  EXPECT_EQ(NameOf(w->Editor(), 3), "Kept       ");
  TypeName(w, 4, "Clicked");
  QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, Cell(w, 6, kDrumMapColQ));
  EXPECT_FALSE(w->ReText->isVisible());
  EXPECT_EQ(NameOf(w->Editor(), 4), "Clicked    ");
  // A scroll and the menus keep it too.
  TypeName(w, 7, "Scrolled");
  w->VScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_FALSE(w->ReText->isVisible());
  EXPECT_EQ(w->Grid->item(6, kDrumMapColSound)->text(), "Scrolled   ");
  TypeName(w, 8, "Menu");
  auto* bar = w->findChild<QMenuBar*>();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w->mnuFile->menuAction()).center());
  EXPECT_FALSE(w->ReText->isVisible());
  EXPECT_EQ(NameOf(w->Editor(), 8), "Menu       ");
  w->mnuFile->hide();
  EXPECT_EQ(w->windowTitle(), kChangedTitle);

  // A second Esc, the box closed, closes the window: the map is asked for,
  // named by its file; Cancel keeps it and the window.
  w->activateWindow();
  w->Grid->setFocus();
  Answer({SaveAnswer::Cancel});
  Esc();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{kQuestion + File("rock.drm")});
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(NameOf(w->Editor(), 8), "Menu       ");
  EXPECT_TRUE(Map().IsChanged());
}

// The close box and File > Exit ask as Esc does. Yes saves through the Save
// As chooser (a save that did not happen keeps the window); No closes and
// drops the map; an unchanged map closes without a question.
TEST_F(DrumMapWindowTest, ClosingTheWindowAsksForAMapNotSaved) {
  CubDrmMap* w = Open();
  ASSERT_NE(w, nullptr);
  Choose(w, w->mnuCreate, "Drum Map GM 64 Note");
  TypeName(w, 0, "Edited");
  const Bytes edited = Map().Map().SaveImage();
  const std::string question = kQuestion + std::string(kKitName);

  Answer({SaveAnswer::Cancel});
  w->close();  // the close box
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{question});
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Map().Map().SaveImage(), edited);
  EXPECT_EQ(w->windowTitle(), kChangedTitle);

  // Yes, the chooser cancelled: nothing saved, the window stays.
  Answer({SaveAnswer::Save});
  chooser.Answers = {std::nullopt};
  w->close();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{question});
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(chooser.Shown[0].Title, "Create Cubase Drum Map File");
  EXPECT_EQ(chooser.Shown[0].Filter, "Cubase Drum Map (*.drm)|*.drm|");
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(Map().IsChanged());

  // Yes: saved where the chooser says, then the window closes.
  Answer({SaveAnswer::Save});
  chooser.Answers = {File("kit.drm")};
  w->close();
  EXPECT_TRUE(Closed());
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(File("kit.drm"), file));
  EXPECT_EQ(file, edited);
  EXPECT_FALSE(Map().IsChanged());
  EXPECT_FALSE(Map().Map().HasRows());

  // Opened again: no map. File > Exit with an edited map, No: closed, not
  // saved.
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Grid->rowCount(), 0);
  EXPECT_EQ(w->windowTitle(), kTitle);
  Choose(w, w->mnuCreate, "Drum Map Expanded");
  ASSERT_EQ(w->Grid->rowCount(), 128);
  Answer({SaveAnswer::Discard});
  Choose(w, w->mnuFile, "&Exit\tEsc");
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{question});
  EXPECT_TRUE(Closed());
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_FALSE(Map().IsChanged());

  // An unchanged map: Esc closes at once.
  w = Open();
  ASSERT_NE(w, nullptr);
  Choose(w, w->mnuCreate, "Drum Map GM 88 Note");
  chooser.Answers = {File("kit88.drm")};
  Ctrl(w->Grid, Qt::Key_S);
  EXPECT_EQ(w->windowTitle(), kTitle);
  Answer({});
  w->Grid->setFocus();
  Esc();
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(Closed());
}

// Create over a map not saved asks first: Cancel keeps the map and its
// menu check; No makes the new map; Yes saves the old one first.
TEST_F(DrumMapWindowTest, CreateOverAnEditedMapAsks) {
  CubDrmMap* w = Open();
  ASSERT_NE(w, nullptr);
  Choose(w, w->mnuCreate, "Drum Map GM 64 Note");
  w->mnuCH->hide();
  QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, Cell(w, 2, kDrumMapColChn));
  ASSERT_TRUE(w->mnuCH->isVisible());
  ClickItem(w->mnuCH, "Chn 10");
  ASSERT_EQ(w->Grid->item(2, kDrumMapColChn)->text(), "10");
  const Bytes edited = Map().Map().SaveImage();

  Answer({SaveAnswer::Cancel});
  Choose(w, w->mnuCreate, "Drum Map GM 88 Note");
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{kQuestion + std::string(kKitName)});
  EXPECT_EQ(w->Grid->rowCount(), 64);
  EXPECT_EQ(Map().Map().SaveImage(), edited);
  EXPECT_TRUE(w->CreateItems[0]->isChecked());
  EXPECT_FALSE(w->CreateItems[1]->isChecked());

  Answer({SaveAnswer::Discard});
  Choose(w, w->mnuCreate, "Drum Map GM 88 Note");
  EXPECT_EQ(w->Grid->rowCount(), 88);
  EXPECT_TRUE(w->CreateItems[1]->isChecked());
  EXPECT_FALSE(w->CreateItems[0]->isChecked());
  EXPECT_EQ(w->windowTitle(), kChangedTitle);
  const Bytes gm88 = Map().Map().SaveImage();

  Answer({SaveAnswer::Save});
  chooser.Answers = {File("gm88.drm")};
  Choose(w, w->mnuCreate, "Drum Map Expanded");
  EXPECT_EQ(prompts.Questions.size(), 1u);
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(File("gm88.drm"), file));
  EXPECT_EQ(file, gm88);
  EXPECT_EQ(w->Grid->rowCount(), 128);
  EXPECT_TRUE(w->CreateItems[2]->isChecked());
  EXPECT_EQ(w->windowTitle(), kChangedTitle);
}

// The quit (Ctrl+Q in the main window, its close box) and a model change ask
// for a changed map in an open window: Cancel keeps the program running with
// the map; Yes saves it through the chooser, and the windows then close
// without a second question.
TEST_F(DrumMapWindowTest, TheQuitAndAModelChangeAskForAChangedMap) {
  CubDrmMap* w = Open();
  ASSERT_NE(w, nullptr);
  Choose(w, w->mnuCreate, "Drum Map GM 64 Note");
  TypeName(w, 1, "Unsaved");
  const std::string question = kQuestion + std::string(kKitName);

  // Ctrl+Q in the main window: Cancel.
  Answer({SaveAnswer::Cancel});
  QApplication::setActiveWindow(window.get());
  ASSERT_EQ(QApplication::activeWindow(), window.get());
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(question)});
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(NameOf(w->Editor(), 1), "Unsaved    ");

  Answer({SaveAnswer::Cancel});
  const int model = app.Profile().ModelCode;
  window->mnuModel[0]->trigger();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtModelChange(question)});
  EXPECT_EQ(app.Profile().ModelCode, model);
  EXPECT_TRUE(w->isVisible());

  Answer({SaveAnswer::Save});
  chooser.Answers = {File("quit.drm")};
  window->close();
  ASSERT_TRUE(window->ExitSequenceRan());
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(question)});
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(File("quit.drm"), file));
  DrumMapState saved;
  ASSERT_TRUE(ParseDrumMapImage(file, saved));
  ASSERT_EQ(saved.DrumMapCount, 64);
  const Bytes& row1 = saved.DrumMapRecords[static_cast<std::size_t>(saved.DrumMapOrder[1])];
  EXPECT_EQ(row1.substr(kDrumMapName - 1, kDrumMapNameLength), "Unsaved    ");
  EXPECT_TRUE(Closed());
}

// Esc with the Drum Kits window's kit list dropped open closes the list
// only; a second Esc closes the window.
TEST_F(DrumMapWindowTest, EscClosesTheKitListBeforeTheDrumKitsWindow) {
  app.Drums().OpenDrumKitsWindow();
  auto* kits = dynamic_cast<BANKS_Drm*>(app.Windows().Loaded(WindowId::BANKS_Drm));
  ASSERT_NE(kits, nullptr);
  kits->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(kits));
  for (int list : {0, 1}) {
    SCOPED_TRACE(list == 0 ? "user kits" : "GM kits");
    QTest::mouseClick(kits->PBnCom[static_cast<std::size_t>(list)], Qt::LeftButton);
    ASSERT_TRUE(kits->BNList->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), kits->BNList);
    Esc();
    EXPECT_FALSE(kits->BNList->isVisible());
    EXPECT_TRUE(kits->isVisible());
  }
  // The list reopens as before, and the window's Esc is back.
  QTest::mouseClick(kits->PBnCom[0], Qt::LeftButton);
  EXPECT_TRUE(kits->BNList->isVisible());
  Esc();
  kits->RKGrid->setFocus();
  Esc();
  EXPECT_FALSE(kits->isVisible());
}

}  // namespace
}  // namespace pel
