// A Bank Manager image as a document the user changes, through the user's
// own roads: every edit marks the image changed (the caption shows it); New,
// Load from File, a recent-files entry, Load All User Banks Data, a drop on
// the Bank Manager or the main window and Load All Triton Data ask before
// they replace a changed image, and so do Ctrl+Q, the close box and the Synth
// Model menu, with the window loaded or not. Cancel leaves everything, No
// goes on, Yes saves and a save that does not happen stops. A file opened
// replaces the image whole; a PCG file's banks of fewer than 128 records
// reach the editor through it replacing only the slots they hold.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/settings.h"
#include "app/text_helpers.h"
#include "app/timer.h"
#include "files/all_data_file.h"
#include "files/bank_manager_images.h"
#include "files/image_parts.h"
#include "files/ui/bank_manager_window.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/quit_questions.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/ui/desktop_drop.h"
#include "support/ui/main_window_session.h"
#include "support/ui/popup_menus.h"
#include "support/ui/routed_keys.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

const AllDataStamp kStamp{"1.2.3", "d", "t"};

class BankManagerChangesTest : public ::testing::Test, protected test::MainWindowSession {
 protected:
  BankManagerChangesTest() {
    InstallBankManagerWindow(app, window.get());
    HookBankManagerWindow(app, commands.Services);
    window->show();
    small = WritePcg("small.pcg", "Small");
    smallTitle = dir.path() / "small.tri";
    other = WriteImage("other.tri", "Other");
    prompts.Messages.clear();
  }

  // An all-data file of a small image: program bank A, its programs named
  // `name` and their number, and the global data.
  fs::path WriteImage(const std::string& file, const std::string& name) {
    TritonImage image = MakeImageFromEditor(app.Image());
    for (int b = 1; b < TritonImage::kProgramBanks; ++b) image.DropProgramBank(b);
    for (int b = 0; b < TritonImage::kCombiBanks; ++b) image.DropCombiBank(b);
    image.DropDrumKits();
    image.DropPatterns();
    for (int k = 0; k < 128; ++k) {
      Bytes named = image.Program(0, k);
      rec::Put(named, 1, Name(name + " " + Digits3(k)));
      EXPECT_EQ(image.PutProgram(0, k, std::move(named)), "");
    }
    const fs::path path = dir.path() / file;
    EXPECT_TRUE(WriteWholeFile(path, BuildAllDataFile(app.Profile(), image, kStamp)));
    return path;
  }
  // A PCG file of program bank A alone, its programs named `name` and their
  // number: opened, it is no file the image may write.
  fs::path WritePcg(const std::string& file, const std::string& name) {
    auto be32 = [](std::uint32_t v) {
      return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                   static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& id, const Bytes& data) {
      return id + be32(static_cast<std::uint32_t>(data.size())) + data;
    };
    Bytes programs;
    for (int k = 0; k < 128; ++k) {
      Bytes r = MakeInitialProgram(kModelTriton);
      rec::Put(r, 1, Name(name + " " + Digits3(k)));
      programs += r;
    }
    const Bytes text = "KORG" + Bytes{0x50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0} +
                       chunk("PRG1", chunk("PBK1", be32(128) + be32(540) + be32(0) + programs));
    const fs::path path = dir.path() / file;
    EXPECT_TRUE(WriteWholeFile(path, text));
    return path;
  }
  static Bytes Name(const std::string& text) {
    Bytes name = text.substr(0, 16);
    name.resize(16, ' ');
    return name;
  }

  // The Bank Manager (built when first asked for) and its shown image.
  Tri_Load* Bank() { return dynamic_cast<Tri_Load*>(app.Windows().Get(WindowId::Tri_Load)); }
  const TritonImage& Image(int n) { return *app.State().BankManager.Image(n); }
  std::string A000(int n) { return Image(n).Program(0, 0).substr(0, 16); }
  bool Changed(int n) { return app.BankManagerFile(n).IsChanged(); }
  std::string Question(int n, const fs::path& file) const {
    return "Save Bank Manager image " + std::to_string(n) + "?\n" + file.string();
  }
  ManualTimer& LoadTimer() { return static_cast<ManualTimer&>(Bank()->Manager().LoadTimer()); }

  // An item of a panel menu, chosen as the user does: a click on the panel,
  // then the item (a submenu's item when `sub` is given).
  void ChooseItem(int panel, const QString& text, const QString& sub = {}) {
    QAction* item = test::PoppedUpItem(Bank()->mnpFile[static_cast<std::size_t>(panel)], text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    if (!sub.isEmpty()) {
      ASSERT_NE(item->menu(), nullptr);
      QAction* inner = nullptr;
      for (QAction* a : item->menu()->actions())
        if (a->text() == sub) inner = a;
      ASSERT_NE(inner, nullptr) << sub.toStdString();
      item = inner;
    }
    item->trigger();
  }
  void ChooseFileItem(const QString& text) { ChooseItem(0, text); }

  // Runs a road with the modal windows it may open answered: the contents
  // window shown on a load is closed; the Bank Manager shown modally ticks
  // its load timer (the file chooser of Load All Triton Data), then runs
  // `inBankManager` and is closed.
  void WithModalsAnswered(const std::function<void()>& road, const std::function<void()>& inBankManager = {}) {
    QTimer contents, bank, guard;
    QObject::connect(&contents, &QTimer::timeout, [&] {
      auto* w = dynamic_cast<Tri_Load*>(app.Windows().Loaded(WindowId::Tri_Load));
      if (w && w->Contents->isVisible()) w->Contents->accept();
    });
    bool ran = false;
    QObject::connect(&bank, &QTimer::timeout, [&] {
      auto* w = dynamic_cast<Tri_Load*>(app.Windows().Loaded(WindowId::Tri_Load));
      if (!w || !w->isVisible() || !w->isModal() || w->Contents->isVisible()) return;
      if (LoadTimer().IsActive()) {
        LoadTimer().Tick();
        return;
      }
      if (!ran && inBankManager) inBankManager();
      ran = true;
      w->hide();
    });
    QObject::connect(&guard, &QTimer::timeout, [&] {  // never hang the test
      if (auto* w = dynamic_cast<Tri_Load*>(app.Windows().Loaded(WindowId::Tri_Load))) {
        w->Contents->hide();
        w->hide();
      }
    });
    contents.start(5);
    bank.start(5);
    guard.setSingleShot(true);
    guard.start(10000);
    road();
    QCoreApplication::processEvents();
  }

  // Program A000 renamed the user's way: a double click on the row, the
  // name typed, Enter.
  void RenameA000(const QString& name) {
    QTableWidget* grid = Bank()->TRMGrid[0];
    ASSERT_FALSE(grid->isHidden());
    const QPoint at = grid->visualItemRect(grid->item(0, 1)).center();
    // The first click of a double click presses the cell, the second opens the box.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(Bank()->RenText->isVisible());
    QTest::keyClicks(Bank()->RenText, name);
    QTest::keyClick(Bank()->RenText, Qt::Key_Return);
    ASSERT_FALSE(Bank()->RenText->isVisible());
  }
  // Program A000's rename box opened with a double click and a name typed:
  // the box stays open, the image as it was.
  void TypeA000InTheBox(const QString& name) {
    QTableWidget* grid = Bank()->TRMGrid[0];
    ASSERT_FALSE(grid->isHidden());
    const QPoint at = grid->visualItemRect(grid->item(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(Bank()->RenText->isVisible());
    QTest::keyClicks(Bank()->RenText, name);
    ASSERT_TRUE(Bank()->RenText->isVisible());
    ASSERT_NE(A000(Bank()->Manager().CurrentImage), Name(name.toStdString()));
  }
  // An item of the grid's popup menu on a row: a right click, then the item.
  void PopupItem(int grid, int row, const QString& startsWith) {
    QTableWidget* table = Bank()->TRMGrid[static_cast<std::size_t>(grid)];
    const QPoint at = table->visualItemRect(table->item(row, 1)).center();
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, at);
    QAction* item = nullptr;
    for (QAction* a : Bank()->mnuPopup->actions())
      if (a->text().startsWith(startsWith)) item = a;
    Bank()->mnuPopup->hide();
    ASSERT_NE(item, nullptr) << startsWith.toStdString();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
  }

  // Image 1 opened from `file` through "&Triton Bank Manager" and "&Load
  // from File", unchanged.
  void OpenImage1(const fs::path& file) {
    commands.BanksManager();
    ASSERT_TRUE(Bank()->isVisible());
    chooser.Answers = {file.string()};
    WithModalsAnswered([&] { ChooseFileItem("&Load from File\tCtrl+O"); });
    ASSERT_EQ(app.BankManagerFile(1).DocumentName(), file.string());
    ASSERT_FALSE(Changed(1));
  }
  // A file dropped on the main window from the desktop: the enter, then the
  // drop (the platform takes the moves between for the window that took the
  // enter).
  void DropOnMainWindow(const fs::path& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
  }
  // Image 1 opened from the small file and its A000 renamed.
  void ChangedImage1() {
    OpenImage1(small);
    RenameA000("Renamed A000");
    ASSERT_EQ(A000(1), "Renamed A000    ");
    ASSERT_TRUE(Changed(1));
    prompts.Questions.clear();
    prompts.Messages.clear();
    chooser.Shown.clear();
  }
  // Image 0 opened from the small file dropped on the main window, its A000
  // renamed while the Bank Manager is up.
  void ChangedImage0() {
    WithModalsAnswered([&] { DropOnMainWindow(small); }, [&] { RenameA000("Renamed A000"); });
    ASSERT_EQ(Bank()->Manager().CurrentImage, 0);
    ASSERT_EQ(A000(0), "Renamed A000    ");
    ASSERT_TRUE(Changed(0));
    prompts.Questions.clear();
    prompts.Messages.clear();
    chooser.Shown.clear();
  }
  // A Ctrl key typed on a window the user has brought to the front: at its
  // focus widget, or at the window when the focus is elsewhere.
  void TypeCtrl(QWidget* on, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != on) {
      focus->clearFocus();
      focus = nullptr;
    }
    test::TypeCtrlKey(app.Keys(), focus ? focus : on, key);
  }
  void CtrlQ() { TypeCtrl(window.get(), Qt::Key_Q); }

  // A PCG file (its image would be saved under its all-data title) and an
  // all-data file.
  fs::path small, smallTitle, other;
};

// One road that replaces a Bank Manager image, as the user takes it.
struct ReplacingRoad {
  const char* name;
  int image;  // the image the road replaces
  // What the road does once the question is answered No: the image holds
  // the other file's programs (false: the road empties it or fills it from
  // the editor).
  bool opensOther;
};

void PrintTo(const ReplacingRoad& r, std::ostream* os) { *os << r.name; }

const ReplacingRoad kRoads[] = {
    {"New", 1, false},
    {"LoadFromFile", 1, true},
    {"CtrlO", 1, true},
    {"RecentFile", 1, true},
    {"LoadAllUserBanks", 1, false},
    {"DropOnTheProgramGrid", 1, true},
    {"CtrlLOnTheMainWindow", 0, true},
    {"DropOnTheMainWindow", 0, true},
};

class ReplacingRoadTest : public BankManagerChangesTest, public ::testing::WithParamInterface<ReplacingRoad> {
 protected:
  // Takes the road; the chooser gives the other file where the road opens one.
  void TakeRoad() {
    const std::string road = GetParam().name;
    if (road == "New") return ChooseFileItem("&New");
    if (road == "LoadFromFile") return WithModalsAnswered([&] { ChooseFileItem("&Load from File\tCtrl+O"); });
    if (road == "CtrlO")
      return WithModalsAnswered([&] { TypeCtrl(Bank(), Qt::Key_O); });
    if (road == "RecentFile") {
      ASSERT_EQ(Bank()->Manager().HistoryEntries()[1], other.string());
      return WithModalsAnswered([&] { ChooseFileItem(QString::fromStdString(other.string())); });
    }
    if (road == "LoadAllUserBanks") return ChooseFileItem("Load &All User Banks Data");
    if (road == "DropOnTheProgramGrid")
      return WithModalsAnswered([&] { EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[0]->viewport(), other)); });
    if (road == "CtrlLOnTheMainWindow")
      return WithModalsAnswered([&] { TypeCtrl(window.get(), Qt::Key_L); });
    WithModalsAnswered([&] { DropOnMainWindow(other); });
  }
  void Prepare() {
    // The other file first, so that it is on the recent-files list.
    OpenImage1(other);
    if (GetParam().image == 1) return ChangedImage1();
    Bank()->hide();
    ChangedImage0();
  }
};

// Cancel leaves the image, its name, its mark, the recent files and the
// window as they were, and opens no chooser; Yes whose save chooser is
// cancelled stops the same way; No goes on, and the image the road leaves is
// the file's whole (or empty, or the editor's).
TEST_P(ReplacingRoadTest, AChangedImageIsAskedForAndCancelLeavesEverything) {
  const ReplacingRoad road = GetParam();
  Prepare();
  const int n = road.image;
  const std::vector<std::string> recent = app.State().RecentFiles;
  const std::string caption = Bank()->windowTitle().toStdString();
  EXPECT_NE(caption.find("(changed)"), std::string::npos) << caption;
  const bool shown = Bank()->isVisible();

  prompts.SaveAnswers = {SaveAnswer::Cancel};
  chooser.Answers = {other.string()};
  TakeRoad();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(n, small)});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(A000(n), "Renamed A000    ");
  EXPECT_TRUE(Changed(n));
  EXPECT_EQ(Image(n).FileTitle, smallTitle.string());
  EXPECT_EQ(app.State().RecentFiles, recent);
  EXPECT_EQ(Bank()->isVisible(), shown);
  EXPECT_EQ(Bank()->windowTitle().toStdString(), caption);
  Bytes log;
  ASSERT_TRUE(ReadWholeFile(app.WorkingFolder() / kRecentFilesName, log));
  EXPECT_EQ(log, recent[0] + "\r\n" + recent[1] + "\r\n");

  // Yes, then Cancel in the save chooser: the road stops all the same.
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {std::nullopt, other.string()};
  TakeRoad();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(n, small)});
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(chooser.Shown[0].Save);
  EXPECT_NE(chooser.Shown[0].ProposedName.find("small.tri"), std::string::npos) << chooser.Shown[0].ProposedName;
  EXPECT_EQ(A000(n), "Renamed A000    ");
  EXPECT_TRUE(Changed(n));
  EXPECT_EQ(app.State().RecentFiles, recent);

  // No: the road goes on, and the small file is left as it was.
  Bytes smallBefore;
  ASSERT_TRUE(ReadWholeFile(small, smallBefore));
  prompts.Questions.clear();
  chooser.Shown.clear();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {other.string()};
  TakeRoad();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(n, small)});
  Bytes smallAfter;
  ASSERT_TRUE(ReadWholeFile(small, smallAfter));
  EXPECT_TRUE(smallAfter == smallBefore);
  if (road.opensOther) {
    EXPECT_EQ(A000(n), "Other 000       ");
    EXPECT_EQ(Image(n).FileTitle, other.string());
    EXPECT_FALSE(Changed(n));
    EXPECT_EQ(app.State().RecentFiles.front(), other.string());
  } else if (std::string(road.name) == "New") {
    EXPECT_FALSE(Image(n).ProgramBankPresent(0));
    EXPECT_FALSE(Changed(n));
  } else {
    EXPECT_EQ(Image(n).Program(0, 0), app.Image().Program(0, 0));
    EXPECT_TRUE(Changed(n));  // an image of no file: asked for before it goes
  }
}

INSTANTIATE_TEST_SUITE_P(BankManager, ReplacingRoadTest, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<ReplacingRoad>& info) { return info.param.name; });

// Yes saves the image through its own save road before the road replaces it:
// an image opened from an all-data file is written back there without a
// chooser; the file then reads back with the new name.
TEST_F(BankManagerChangesTest, YesWritesAnImageOpenedFromAnAllDataFileBackToItsFile) {
  OpenImage1(other);
  RenameA000("Renamed A000");
  prompts.Questions.clear();
  chooser.Shown.clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  ChooseFileItem("&New");
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(1, other)});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_FALSE(Image(1).ProgramBankPresent(0));
  EXPECT_FALSE(Changed(1));
  TritonImage back(app.Profile(), RecordWidth::Full);
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(other, text));
  ASSERT_TRUE(ReadImageFile(app.Profile(), back, text, prompts));
  EXPECT_EQ(back.Program(0, 0).substr(0, 16), "Renamed A000    ");
}

// Every edit marks the image changed and the caption shows it; a save clears
// the mark. Save As takes the all-data extension onto a name without one and
// brings the chooser back for a name of another kind.
TEST_F(BankManagerChangesTest, EveryEditMarksTheImageAndSaveAsClearsTheMark) {
  OpenImage1(other);
  const std::string opened = Bank()->windowTitle().toStdString();
  EXPECT_EQ(opened, "Triton Bank Manager - image 1 - " + other.string());
  const fs::path bankFile = dir.path() / "bank.tpb";
  {
    Bytes bank;
    for (int k = 0; k < 128; ++k) bank += Image(1).Program(0, k);
    ASSERT_TRUE(WriteWholeFile(bankFile, bank));
  }
  struct Edit {
    const char* name;
    std::function<void()> make;
  };
  const Edit edits[] = {
      {"rename", [&] { RenameA000("Renamed"); }},
      {"paste",
       [&] {
         PopupItem(0, 1, "&Copy");
         PopupItem(0, 0, "&Paste");
       }},
      {"remove the program bank", [&] { ChooseItem(1, "&Remove Program Bank A"); }},
      {"the editor's bank B", [&] { ChooseItem(1, "&Load Bank", "Program Bank &B"); }},
      {"a program bank file", [&] {
         chooser.Answers = {bankFile.string()};
         ChooseItem(1, "&Load Bank", "&From File");
       }},
      {"a bank file dropped on the program grid",
       [&] { EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[0]->viewport(), bankFile)); }},
      {"the editor's drum kits", [&] { ChooseItem(3, "&Load Bank", "User Drum Kits"); }},
      {"the editor's patterns", [&] { ChooseItem(4, "&Load Bank", "&User Patterns"); }},
      {"the editor's global data", [&] { ChooseItem(5, "&Insert Current Global"); }},
      {"remove the global data", [&] { ChooseItem(5, "&Remove Globals"); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    e.make();
    EXPECT_TRUE(Changed(1));
    EXPECT_EQ(Bank()->windowTitle().toStdString(), opened + " (changed)");
    // Opened again, with the changes dropped.
    prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers = {other.string()};
    WithModalsAnswered([&] { TypeCtrl(Bank(), Qt::Key_O); });
    ASSERT_FALSE(Changed(1));
    ASSERT_EQ(Bank()->windowTitle().toStdString(), opened);
  }

  // Ctrl+S: a PCG name brings the chooser back; a name without an extension
  // takes ".tri". The saved file is the image's own from now on.
  RenameA000("Saved Name");
  chooser.Shown.clear();
  chooser.Answers = {(dir.path() / "x.pcg").string(), (dir.path() / "saved").string()};
  TypeCtrl(Bank(), Qt::Key_S);
  ASSERT_EQ(chooser.Shown.size(), 2u);
  EXPECT_NE(chooser.Shown[0].ProposedName.find("other.tri"), std::string::npos) << chooser.Shown[0].ProposedName;
  const fs::path saved = dir.path() / "saved.tri";
  EXPECT_FALSE(fs::exists(dir.path() / "x.pcg"));
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_FALSE(Changed(1));
  EXPECT_EQ(Bank()->windowTitle().toStdString(), "Triton Bank Manager - image 1 - " + saved.string());
  EXPECT_EQ(app.State().RecentFiles.front(), saved.string());
  Bank()->hide();
}

// A file opened replaces the image whole: GUITAR.PCG (one program bank)
// after the factory file leaves nothing of the factory file, as if opened
// into a new image. The contents name GUITAR.PCG, and the image would be
// saved as GUITAR.tri.
TEST_F(BankManagerChangesTest, APcgOfOneBankAfterTheFactoryFileLeavesNothingOfIt) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_Triton.PCG");
  PEL_REQUIRE_INSTRUMENT_FILE(guitar, "GUITAR.PCG");
  OpenImage1(factory);
  ASSERT_TRUE(Image(1).CombiBankPresent(0));
  ASSERT_TRUE(Image(1).DrumKitsPresent());
  ASSERT_TRUE(Image(1).PatternsPresent());
  chooser.Answers = {guitar.string()};
  WithModalsAnswered([&] { ChooseFileItem("&Load from File\tCtrl+O"); });
  EXPECT_TRUE(prompts.Questions.empty());

  Bytes text;
  ASSERT_TRUE(ReadWholeFile(guitar, text));
  TritonImage alone(app.Profile(), RecordWidth::Full);
  ASSERT_TRUE(ReadImageFile(app.Profile(), alone, text, prompts));
  EXPECT_TRUE(BuildAllDataFile(app.Profile(), Image(1), kStamp) == BuildAllDataFile(app.Profile(), alone, kStamp));
  for (int b = 0; b < TritonImage::kCombiBanks; ++b) EXPECT_FALSE(Image(1).CombiBankPresent(b)) << b;
  EXPECT_FALSE(Image(1).DrumKitsPresent());
  EXPECT_FALSE(Image(1).PatternsPresent());
  EXPECT_TRUE(Bank()->TRMGrid[1]->isHidden());
  EXPECT_TRUE(Bank()->TRMGrid[2]->isHidden());
  EXPECT_EQ(Bank()->Manager().ContentsTexts()[2], guitar.string());
  EXPECT_EQ(Image(1).FileTitle, guitar.string().substr(0, guitar.string().size() - 3) + "tri");
  EXPECT_FALSE(Changed(1));
  Bank()->hide();
}

// The factory file opened, a program pasted: Ctrl+Q asks, naming the file
// the user opened. Cancel and Yes with a cancelled chooser keep the program
// running; Yes proposes the all-data name (never the PCG) and, once saved,
// the program quits; the file reads back with the paste.
TEST_F(BankManagerChangesTest, CtrlQAsksForAChangedFactoryImageAndYesSavesIt) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_Triton.PCG");
  OpenImage1(factory);
  PopupItem(0, 5, "&Copy");
  PopupItem(0, 0, "&Paste");
  ASSERT_TRUE(Changed(1));
  const Bytes pasted = Image(1).Program(0, 0);
  ASSERT_EQ(pasted, Image(1).Program(0, 5));
  prompts.Questions.clear();

  prompts.SaveAnswers = {SaveAnswer::Cancel};
  CtrlQ();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Question(1, factory))});
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_TRUE(Changed(1));

  chooser.Shown.clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {std::nullopt};
  CtrlQ();
  EXPECT_FALSE(window->ExitSequenceRan());
  ASSERT_EQ(chooser.Shown.size(), 1u);
  const std::string proposed = chooser.Shown[0].ProposedName;
  EXPECT_EQ(proposed.find(".PCG"), std::string::npos) << proposed;
  EXPECT_NE(proposed.find("Factory_Triton.tri"), std::string::npos) << proposed;
  EXPECT_TRUE(Changed(1));

  const fs::path saved = dir.path() / "factory.tri";
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {saved.string()};
  CtrlQ();
  EXPECT_TRUE(window->ExitSequenceRan());
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(saved, text));
  TritonImage back(app.Profile(), RecordWidth::Full);
  ASSERT_TRUE(ReadImageFile(app.Profile(), back, text, prompts));
  EXPECT_EQ(back.Program(0, 0), pasted);
}

// Both images changed: a model change asks for each in turn; Cancel at the
// second keeps the program on its model, with the first saved. The close
// box then asks only for the one still changed, and No quits.
TEST_F(BankManagerChangesTest, AModelChangeAndTheCloseBoxAskForEachChangedImage) {
  ChangedImage0();
  ChangedImage1();
  const fs::path saved = dir.path() / "image0.tri";
  prompts.SaveAnswers = {SaveAnswer::Save, SaveAnswer::Cancel};
  chooser.Answers = {saved.string()};
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Questions, (std::vector<std::string>{test::AtModelChangeBeforeNext(Question(0, small)),
                                                         test::AtModelChange(Question(1, small))}));
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_FALSE(window->mnuModel[0]->isChecked());
  EXPECT_FALSE(Changed(0));
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_TRUE(Changed(1));
  EXPECT_EQ(Bank()->windowTitle().toStdString(), "Triton Bank Manager - image 1 - " + small.string() + " (changed)");

  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  window->close();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Question(1, small))});
  EXPECT_TRUE(window->ExitSequenceRan());
}

// The question is asked whether the Bank Manager is loaded or not: a changed
// image is asked for after the window has unloaded, and Yes saves it where
// the user chooses before the program quits.
TEST_F(BankManagerChangesTest, AChangedImageIsAskedForWithTheWindowUnloaded) {
  commands.BanksManager();
  ChooseFileItem("Load &All User Banks Data");
  RenameA000("No File Yet");
  ASSERT_TRUE(Changed(1));
  // (With no file yet the question names the image alone: no empty line.)
  ASSERT_EQ(Image(1).FileTitle, "");
  const std::string question = "Save Bank Manager image 1?";
  app.Windows().Unload(WindowId::Tri_Load);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(app.Windows().Loaded(WindowId::Tri_Load), nullptr);
  prompts.Questions.clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {(dir.path() / "kept").string()};
  CtrlQ();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(question)});
  EXPECT_TRUE(window->ExitSequenceRan());
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "kept.tri", text));
  TritonImage back(app.Profile(), RecordWidth::Full);
  ASSERT_TRUE(ReadImageFile(app.Profile(), back, text, prompts));
  EXPECT_EQ(back.Program(0, 0).substr(0, 16), "No File Yet     ");
}

// The window deleted (as its owner deletes it) with the rename box open,
// focused and a name typed: the box finishing its edit as Qt tears the
// window down runs nothing of the window (the sanitizer build stops on a
// call into a window half destroyed), and the image is neither renamed nor
// marked.
TEST_F(BankManagerChangesTest, DeletedWithTheRenameBoxOpenRenamesNothing) {
  OpenImage1(small);
  // The contents the load showed gone, the window active.
  Bank()->Contents->hide();
  QCoreApplication::processEvents();
  Bank()->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Bank(); }));
  TypeA000InTheBox("Not Taken");
  ASSERT_EQ(QApplication::focusWidget(), Bank()->RenText);
  const std::string a000 = A000(1);
  const bool changed = Changed(1);
  delete Bank();
  EXPECT_EQ(app.Windows().Loaded(WindowId::Tri_Load), nullptr);
  EXPECT_EQ(A000(1), a000);
  EXPECT_EQ(Changed(1), changed);
}

// A name still in the open rename box changes the image: Ctrl+Q, the Synth
// Model menu and the close box commit it first, so the image is marked
// changed and asked for. Cancel keeps the program running with the name in
// the image; No quits.
TEST_F(BankManagerChangesTest, ANameStillInTheOpenRenameBoxIsAskedForAtTheQuit) {
  OpenImage1(small);
  prompts.Questions.clear();
  TypeA000InTheBox("Typed A000");
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  CtrlQ();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Question(1, small))});
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_FALSE(Bank()->RenText->isVisible());
  EXPECT_EQ(A000(1), Name("Typed A000"));
  EXPECT_TRUE(Changed(1));
  EXPECT_EQ(Bank()->windowTitle().toStdString(), "Triton Bank Manager - image 1 - " + small.string() + " (changed)");

  prompts.Questions.clear();
  TypeA000InTheBox("Model A000");
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtModelChange(Question(1, small))});
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_FALSE(window->mnuModel[0]->isChecked());
  EXPECT_EQ(A000(1), Name("Model A000"));

  prompts.Questions.clear();
  TypeA000InTheBox("Closed A000");
  prompts.SaveAnswers = {SaveAnswer::Discard};
  window->close();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Question(1, small))});
  EXPECT_TRUE(window->ExitSequenceRan());
}

// Ctrl+O (Load from File) with a name still in the open rename box: the name
// is committed first, so the image is asked for before a file replaces it.
// Cancel keeps the name and shows no chooser; No goes on to the file.
TEST_F(BankManagerChangesTest, CtrlOWithANameInTheOpenRenameBoxAsksBeforeTheFileReplacesTheImage) {
  OpenImage1(small);
  prompts.Questions.clear();
  chooser.Shown.clear();
  TypeA000InTheBox("Typed A000");
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  TypeCtrl(Bank(), Qt::Key_O);
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(1, small)});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(A000(1), Name("Typed A000"));
  EXPECT_TRUE(Changed(1));

  prompts.Questions.clear();
  TypeA000InTheBox("Dropped A000");
  prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {other.string()};
  WithModalsAnswered([&] { TypeCtrl(Bank(), Qt::Key_O); });
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(1, small)});
  EXPECT_EQ(A000(1), Name("Other 000"));
  EXPECT_FALSE(Changed(1));
  EXPECT_FALSE(Bank()->RenText->isVisible());
  Bank()->hide();
}

// A click away from the open rename box leaves it as leaving it by the focus
// does: the name is committed. The File panel's Load from File then asks for
// the image (Cancel keeps the name); a bank button and a click on another row
// commit too.
TEST_F(BankManagerChangesTest, AClickAwayFromTheOpenRenameBoxCommitsTheName) {
  OpenImage1(small);
  prompts.Questions.clear();
  chooser.Shown.clear();
  TypeA000InTheBox("Panel A000");
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  ChooseFileItem("&Load from File\tCtrl+O");
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(1, small)});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(A000(1), Name("Panel A000"));
  EXPECT_TRUE(Changed(1));
  EXPECT_FALSE(Bank()->RenText->isVisible());

  TypeA000InTheBox("Bank A000");
  QTest::mouseClick(Bank()->BnCom[1], Qt::LeftButton);
  EXPECT_FALSE(Bank()->RenText->isVisible());
  EXPECT_EQ(A000(1), Name("Bank A000"));

  QTest::mouseClick(Bank()->BnCom[0], Qt::LeftButton);
  TypeA000InTheBox("Row A000");
  QTableWidget* grid = Bank()->TRMGrid[0];
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 1)).center());
  EXPECT_FALSE(Bank()->RenText->isVisible());
  EXPECT_EQ(A000(1), Name("Row A000"));
  Bank()->hide();
}

// Esc typed in the focused rename box of the active Bank Manager cancels the
// rename: the box closes and the window stays open; the image keeps its name
// and no mark, after a click on another row too, and the quit asks nothing.
TEST_F(BankManagerChangesTest, EscInTheOpenRenameBoxCancelsTheRename) {
  OpenImage1(small);
  // Show Property off: a click on a row opens no property window.
  if (Bank()->AutoS->isChecked()) QTest::mouseClick(Bank()->AutoS, Qt::LeftButton);
  ASSERT_FALSE(Bank()->AutoS->isChecked());
  // The window itself active, not the contents window it owns (hidden by now).
  Bank()->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == Bank(); }));
  const std::string before = A000(1);
  const QString caption = Bank()->windowTitle();
  TypeA000InTheBox("Cancelled A000");
  ASSERT_EQ(QApplication::focusWidget(), Bank()->RenText);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(Bank()->RenText->isVisible());
  EXPECT_TRUE(Bank()->isVisible()) << "Esc in the box closed the window";
  QTableWidget* grid = Bank()->TRMGrid[0];
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 1)).center());
  EXPECT_EQ(A000(1), before);
  EXPECT_FALSE(Changed(1));
  EXPECT_EQ(Bank()->windowTitle(), caption);
  prompts.Questions.clear();
  CtrlQ();
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(window->ExitSequenceRan());
}

// A file dropped on a grid under the open rename box: the name is committed
// first, where it was typed, so the image is asked for before the file
// replaces it; Cancel keeps the name and the mark.
TEST_F(BankManagerChangesTest, ADropUnderTheOpenRenameBoxCommitsTheNameFirst) {
  OpenImage1(small);
  prompts.Questions.clear();
  TypeA000InTheBox("Dropped A000");
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  WithModalsAnswered([&] { EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[0]->viewport(), other)); });
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(1, small)});
  EXPECT_FALSE(Bank()->RenText->isVisible());
  EXPECT_EQ(A000(1), Name("Dropped A000"));
  EXPECT_TRUE(Changed(1));
  Bank()->hide();
}

// A load that fails leaves a changed image, its name and its mark as they
// were: No at the question, then a file no reader takes and Cancel.
TEST_F(BankManagerChangesTest, AFailedLoadLeavesTheChangedImage) {
  ChangedImage1();
  const fs::path bad = dir.path() / "bad.tri";
  ASSERT_TRUE(WriteWholeFile(bad, "not Triton data"));
  const std::string caption = Bank()->windowTitle().toStdString();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {bad.string(), std::nullopt};
  WithModalsAnswered([&] { ChooseFileItem("&Load from File\tCtrl+O"); });
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"This File is not supported!\nNot loaded."});
  EXPECT_EQ(A000(1), "Renamed A000    ");
  EXPECT_TRUE(Changed(1));
  EXPECT_EQ(Image(1).FileTitle, smallTitle.string());
  EXPECT_EQ(Bank()->windowTitle().toStdString(), caption);
  Bank()->hide();
}

// Load All Triton Data (Ctrl+L on the main window) leaves image 0 as it was
// until a file is taken: Cancel at its chooser, or a refused file and then
// Cancel, keeps its programs, its name and its changed mark, and so it is
// still asked for.
TEST_F(BankManagerChangesTest, CtrlLCancelledAtItsChooserKeepsImage0) {
  ChangedImage0();
  const fs::path bad = dir.path() / "bad.tri";
  ASSERT_TRUE(WriteWholeFile(bad, "not Triton data"));
  struct Road {
    const char* what;
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> said;
  };
  const Road roads[] = {{"Cancel", {std::nullopt}, {}},
                        {"a refused file, then Cancel", {bad.string(), std::nullopt}, {"This File is not supported!\nNot loaded."}}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    prompts.Questions.clear();
    prompts.Messages.clear();
    chooser.Shown.clear();
    prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers.assign(road.answers.begin(), road.answers.end());
    WithModalsAnswered([&] { TypeCtrl(window.get(), Qt::Key_L); });
    EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(0, small)});
    EXPECT_EQ(chooser.Shown.size(), road.answers.size());
    EXPECT_EQ(prompts.Messages, road.said);
    EXPECT_FALSE(Bank()->isVisible());
    EXPECT_EQ(Bank()->Manager().CurrentImage, 0);
    EXPECT_EQ(A000(0), "Renamed A000    ");
    EXPECT_TRUE(Image(0).ProgramBankPresent(0));
    EXPECT_EQ(Image(0).FileTitle, smallTitle.string());
    EXPECT_TRUE(Changed(0));
  }
  // An image 0 that is not changed is kept the same way, with nothing asked.
  prompts.SaveAnswers = {SaveAnswer::Discard};
  WithModalsAnswered([&] { DropOnMainWindow(other); });
  ASSERT_EQ(A000(0), "Other 000       ");
  ASSERT_FALSE(Changed(0));
  prompts.Questions.clear();
  chooser.Answers = {std::nullopt};
  WithModalsAnswered([&] { TypeCtrl(window.get(), Qt::Key_L); });
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_EQ(A000(0), "Other 000       ");
  EXPECT_EQ(Image(0).FileTitle, other.string());
  EXPECT_FALSE(Changed(0));
}

// A whole-image file that cannot be read (a folder named like a PCG file, a
// file the user may not read) dropped on the main window or on the Bank
// Manager's program grid says why; the images stay as they were.
TEST_F(BankManagerChangesTest, ADroppedFileThatCannotBeReadSaysWhy) {
  const fs::path folder = dir.path() / "x.PCG";
  fs::create_directory(folder);
  std::vector<fs::path> unreadable{folder};
  const fs::path locked = dir.path() / "locked.PCG";
  ASSERT_TRUE(WriteWholeFile(locked, "locked"));
  fs::permissions(locked, fs::perms::none);
  if (::geteuid() != 0) unreadable.push_back(locked);  // permission bits do not stop root
  OpenImage1(other);
  Bank()->hide();
  for (const fs::path& path : unreadable) {
    SCOPED_TRACE(path.filename().string());
    prompts.Messages.clear();
    WithModalsAnswered([&] { DropOnMainWindow(path); });
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{FileUnreadableMessage(path)});
    EXPECT_FALSE(Image(0).ProgramBankPresent(0));
    EXPECT_TRUE(Image(0).FileTitle.empty());

    commands.BanksManager();
    ASSERT_EQ(Bank()->Manager().CurrentImage, 1);
    prompts.Messages.clear();
    EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[0]->viewport(), path));
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{FileUnreadableMessage(path)});
    EXPECT_EQ(A000(1), "Other 000       ");
    EXPECT_FALSE(Changed(1));
    Bank()->hide();
  }
}

// A PCG file opens in the Bank Manager on the first bank it holds: GUITAR.PCG
// (bank E alone, here with 128 bytes of padding after it) dropped on the main
// window shows bank E's programs in image 0, and dropped on the program grid
// of image 1 the same.
TEST_F(BankManagerChangesTest, APcgFileOpensOnTheFirstBankItHolds) {
  PEL_REQUIRE_INSTRUMENT_FILE(guitar, "GUITAR.PCG");
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(guitar, text));
  const fs::path padded = dir.path() / "GUITAR.PCG";
  ASSERT_TRUE(WriteWholeFile(padded, text + Bytes(128, '\x1A')));
  QString frame, button;
  int rows = 0;
  bool gridShown = false;
  const auto look = [&] {
    frame = Bank()->TRMFrame[0]->title();
    rows = Bank()->TRMGrid[0]->rowCount();
    gridShown = !Bank()->TRMGrid[0]->isHidden();
    button = Bank()->BnCom[4]->styleSheet();
  };
  prompts.Messages.clear();
  WithModalsAnswered([&] { DropOnMainWindow(padded); }, look);
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(Bank()->Manager().CurrentImage, 0);
  EXPECT_EQ(Image(0).ShownProgramBank, 4);
  EXPECT_EQ(frame, "Program Bank E");
  EXPECT_TRUE(gridShown);
  EXPECT_EQ(rows, 128);
  EXPECT_TRUE(button.contains("255, 0, 0")) << "button E shown chosen";

  OpenImage1(other);
  ASSERT_EQ(Bank()->TRMFrame[0]->title(), "Program Bank A");
  WithModalsAnswered([&] { EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[0]->viewport(), padded)); });
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(Image(1).ShownProgramBank, 4);
  look();
  EXPECT_EQ(frame, "Program Bank E");
  EXPECT_TRUE(gridShown);
  EXPECT_EQ(rows, 128);
  Bank()->hide();
}

// The caption names the image the window comes up with, its name and its
// mark: image 1 from "&Triton Bank Manager", image 0 from a file dropped on
// the main window, and again image 0 when the same file is dropped again
// (the image's mark and name do not change then, so it tells nothing).
TEST_F(BankManagerChangesTest, TheCaptionNamesTheImageTheWindowComesUpWith) {
  const std::string image0 = "Triton Bank Manager - image 0 - " + small.string();
  const std::string image1 = "Triton Bank Manager - image 1 - " + other.string();
  OpenImage1(other);
  EXPECT_EQ(Bank()->windowTitle().toStdString(), image1);
  Bank()->hide();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::string shown;
    WithModalsAnswered([&] { DropOnMainWindow(small); }, [&] { shown = Bank()->windowTitle().toStdString(); });
    EXPECT_EQ(shown, image0);
    commands.BanksManager();
    EXPECT_EQ(Bank()->windowTitle().toStdString(), image1);
    // While it is shown it follows the image's mark and name.
    RenameA000("Renamed A000");
    EXPECT_EQ(Bank()->windowTitle().toStdString(), image1 + " (changed)");
    prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers = {other.string()};
    WithModalsAnswered([&] { ChooseFileItem("&Load from File\tCtrl+O"); });
    EXPECT_EQ(Bank()->windowTitle().toStdString(), image1);
    Bank()->hide();
  }
}

// The editor's banks, each slot holding a program or combination of its own
// ("Own A000", ...), so that a slot a road made up or lost is seen.
void OwnEditorBanks(Application& app, const std::vector<std::pair<bool, int>>& banks) {
  for (const auto& [programs, bank] : banks)
    for (int k = 0; k < 128; ++k) {
      Bytes r = programs ? app.Image().Program(bank, k) : app.Image().Combi(bank, k);
      rec::Put(r, 1, ImageSlotName(app.Profile(), programs, bank, k) + " own   ");
      ASSERT_EQ(programs ? app.Image().PutProgram(bank, k, r) : app.Image().PutCombi(bank, k, r), "");
    }
}

// A PCG file whose bank chunks hold fewer than 128 records (64 programs in
// bank A, 7 MOSS programs in bank F, 10 in bank EXB-A, 20 combinations in
// bank B), or a whole bank A, opened on each road that reads a PCG file
// (Load from File, its recent-files entry, a drop on the Bank Manager's
// grid, a drop on the main window), then Transfer All to Editor: the
// editor's slots the file holds are replaced, every other slot of every bank
// holds what it held byte for byte (no initial program stands in), and one
// message names, bank by bank, what was replaced and what kept what it held.
// In the Bank Manager the slots the file does not hold hold nothing; the
// bank's save and the image's are refused, said once, and nothing is written.
TEST_F(BankManagerChangesTest, APcgFilesShortBanksReplaceOnlyTheEditorsSlotsTheyHold) {
  const ModelProfile& p = app.Profile();
  auto be32 = [](std::uint32_t v) {
    return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& id, const Bytes& data) { return id + be32(static_cast<std::uint32_t>(data.size())) + data; };
  // `count` records named "<name> <number>", in a bank chunk under `bankId`.
  const auto bankChunk = [&](const std::string& id, std::uint32_t bankId, const Bytes& initial, const std::string& name,
                             int count) {
    Bytes records;
    for (int k = 0; k < count; ++k) {
      Bytes r = initial;
      rec::Put(r, 1, Name(name + " " + Digits3(k)));
      records += r;
    }
    return chunk(id, be32(static_cast<std::uint32_t>(count)) + be32(static_cast<std::uint32_t>(initial.size())) +
                         be32(bankId) + records);
  };
  const auto pcg = [](const Bytes& chunks) { return "KORG" + Bytes{0x50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0} + chunks; };
  const Bytes program = MakeInitialProgram(kModelTriton), moss = MakeInitialMossProgram(),
              combi = MakeInitialCombi(kModelTriton);
  const int exbA = ExbProgramImageBank(p, 0);

  struct Held {
    bool programs;
    int bank, count;
    std::string name;
  };
  struct FileCase {
    const char* file;
    std::vector<Held> held;
  };
  const FileCase files[] = {
      {"short.pcg", {{true, 0, 64, "File A"}, {true, kMossBank, 7, "File F"}, {true, exbA, 10, "File X"}, {false, 1, 20, "File B"}}},
      {"whole.pcg", {{true, 0, 128, "Whole A"}}},
  };
  const char* roads[] = {"Load from File", "recent entry", "drop on the grid", "drop on the main window"};
  for (const FileCase& f : files) {
    Bytes programs, combis;
    for (const Held& h : f.held) {
      if (!h.programs) combis += bankChunk("CBK1", static_cast<std::uint32_t>(h.bank), combi, h.name, h.count);
      else if (h.bank == kMossBank) programs += bankChunk("MBK1", 0x8000, moss, h.name, h.count);
      else if (h.bank == exbA) programs += bankChunk("PBK1", 0x20000, program, h.name, h.count);
      else programs += bankChunk("PBK1", static_cast<std::uint32_t>(h.bank), program, h.name, h.count);
    }
    const fs::path path = dir.path() / f.file;
    ASSERT_TRUE(WriteWholeFile(path, pcg(chunk("PCG1", chunk("PRG1", programs) + (combis.empty() ? Bytes() : chunk("CMB1", combis))))));
    // The one message of Transfer All: each bank held in part, in the order sent.
    std::string said;
    for (const Held& h : f.held) {
      if (h.count == 128) continue;
      const std::string last = ImageSlotName(p, h.programs, h.bank, h.count - 1);
      said += (said.empty() ? "" : "\n\n") + std::string(h.programs ? "Program " : "Combination ") +
              ImageBankName(p, h.programs, h.bank) + " of " + path.string() + "\nThis bank holds " +
              std::to_string(h.count) + (h.programs ? " programs" : " combinations") + ": they replaced " +
              ImageSlotName(p, h.programs, h.bank, 0) + "-" + last + "; " +
              ImageSlotName(p, h.programs, h.bank, h.count) + "-" + ImageSlotName(p, h.programs, h.bank, 127) +
              " kept what they held.";
    }
    for (const char* road : roads) {
      SCOPED_TRACE(std::string(f.file) + ", " + road);
      OwnEditorBanks(app, {{true, 0}, {true, 1}, {true, kMossBank}, {true, exbA}, {false, 0}, {false, 1}});
      const TritonImage before = app.Image();
      prompts.Messages.clear();
      prompts.Questions.clear();
      const std::string r = road;
      if (r == "drop on the main window") {
        WithModalsAnswered([&] { DropOnMainWindow(path); }, [&] { ChooseFileItem("Transfer All to &Editor"); });
      } else {
        commands.BanksManager();
        ASSERT_TRUE(Bank()->isVisible());
        if (r == "Load from File") {
          chooser.Answers = {path.string()};
          WithModalsAnswered([&] { ChooseFileItem("&Load from File\tCtrl+O"); });
        } else if (r == "recent entry") {
          ASSERT_EQ(app.State().RecentFiles.at(0), path.string());
          WithModalsAnswered([&] { ChooseFileItem(QString::fromStdString(Bank()->Manager().HistoryEntries()[0])); });
        } else {
          WithModalsAnswered([&] { EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[0]->viewport(), path)); });
        }
        ASSERT_EQ(app.BankManagerFile(1).DocumentName(), path.string());
        ChooseFileItem("Transfer All to &Editor");
      }
      const int n = Bank()->Manager().CurrentImage;
      EXPECT_EQ(n, r == "drop on the main window" ? 0 : 1);
      EXPECT_EQ(prompts.Messages, said.empty() ? std::vector<std::string>{} : std::vector<std::string>{said});
      EXPECT_TRUE(prompts.Questions.empty());
      // The Bank Manager's image: the file's records, nothing in the slots it does not hold.
      for (const Held& h : f.held) {
        ASSERT_TRUE(h.programs ? Image(n).ProgramBankPresent(h.bank) : Image(n).CombiBankPresent(h.bank));
        for (int k = 0; k < 128; ++k) {
          const Bytes& held = h.programs ? Image(n).Program(h.bank, k) : Image(n).Combi(h.bank, k);
          if (k < h.count) {
            EXPECT_EQ(held.substr(0, 16), Name(h.name + " " + Digits3(k))) << k;
          } else {
            EXPECT_TRUE(held.empty()) << k;
          }
        }
      }
      EXPECT_EQ(Image(n).FormFault(), "");
      // The editor: the file's records in the slots it holds, every other slot as it was.
      for (int b = 0; b < TritonImage::kProgramBanks; ++b)
        for (int k = 0; k < 128; ++k) {
          const auto h = std::find_if(f.held.begin(), f.held.end(), [&](const Held& x) { return x.programs && x.bank == b; });
          const Bytes& expected = h != f.held.end() && k < h->count ? Image(n).Program(b, k) : before.Program(b, k);
          EXPECT_EQ(app.Image().Program(b, k), expected) << b << "/" << k;
        }
      for (int b = 0; b < TritonImage::kCombiBanks; ++b)
        for (int k = 0; k < 128; ++k) {
          const auto h = std::find_if(f.held.begin(), f.held.end(), [&](const Held& x) { return !x.programs && x.bank == b; });
          const Bytes& expected = h != f.held.end() && k < h->count ? Image(n).Combi(b, k) : before.Combi(b, k);
          EXPECT_EQ(app.Image().Combi(b, k), expected) << b << "/" << k;
        }
      EXPECT_EQ(app.Image().FormFault(), "");
      if (n == 1) Bank()->hide();
    }
    // A bank held in part is no bank file, and an image holding one no
    // all-data file: each save says so once, before its chooser, and writes nothing.
    if (f.held[0].count < 128) {
      commands.BanksManager();
      ASSERT_EQ(Image(1).ShownProgramBank, 0);
      const std::string why = "program A064 holds nothing: Bank A is not held whole";
      for (int panel : {0, 1}) {
        SCOPED_TRACE(panel);
        prompts.Messages.clear();
        chooser.Shown.clear();
        chooser.Answers = {(dir.path() / "saved.any").string()};
        if (panel == 0) {
          ChooseFileItem("&Save As...\tCtrl+S");
        } else {
          ChooseItem(1, "&Save Program Bank A As");
        }
        EXPECT_EQ(prompts.Messages, std::vector<std::string>{panel == 0 ? path.string() + "\nThis image was not saved: " + why + "."
                                                                        : "Bank A was not saved: " + why + "."});
        EXPECT_TRUE(chooser.Shown.empty());
        EXPECT_FALSE(fs::exists(dir.path() / "saved.any"));
        EXPECT_FALSE(fs::exists(dir.path() / "saved.tri"));
      }
      EXPECT_FALSE(Changed(1));
      Bank()->hide();
    }
  }
}

}  // namespace
}  // namespace pel
