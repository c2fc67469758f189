#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <tuple>

#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "banks/copy_buffers.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"
#include "moss/ui/lib_moss.h"
#include "moss/ui/phan_moss.h"
#include "midi/sysex_messages.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "support/bank_file_fixtures.h"
#include "support/fake_windows.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/ui/desktop_drop.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

class MossWindowsTest : public ::testing::Test {
 protected:
  explicit MossWindowsTest(bool extreme = false) : s(kModelTritonStudio, extreme), router(s.app.Keys()) {
    qApp->installEventFilter(&router);
    for (int c = 0; c < 16; ++c) s.app.Profile().ProgramCategoryNames[static_cast<std::size_t>(c)] = "Cat" + std::to_string(c);
    s.app.State().Edit.CurrentProgramBank = kMossBank;
    s.app.State().Edit.CurrentProgramNumber = 3;
    InstallMossLibraryWindows(s.app, nullptr);
    s.app.FileDialogs().SetChooser(&chooser);
  }
  ~MossWindowsTest() override {
    qApp->removeEventFilter(&router);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (WindowId id : {WindowId::Lib_MOSS, WindowId::Phan_MOSS}) delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(id));
  }

  Bytes Moss(const std::string& name, int category, int seed) {
    Bytes r = test::FormedProgram(form::kMossProgram, seed);
    std::string n = name;
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    rec::Set(r, s.app.Profile().Program.CategoryOffset, category);
    rec::Set(r, 205, 3);
    return r;
  }
  static void ClickCell(QTableWidget* grid, int row, int column) {
    grid->scrollToItem(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
  }
  // Chooses entry n of the category popup as soon as it shows.
  static void ChooseFromPopup(int n) {
    QTimer::singleShot(0, [n] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        menu->actions()[n]->trigger();
        menu->close();
      }
    });
  }
  int NotesOff() const {
    int n = 0;
    for (const Bytes& m : s.link.Sent)
      if (m.size() == 3 && (rec::Get(m, 1) & 0xF0) == 0xB0 && rec::Get(m, 2) == 123) ++n;
    return n;
  }

  // A File menu item of the library window, chosen.
  static void Menu(Lib_MOSS* w, const QString& caption) {
    for (QAction* a : w->mnuFile->actions()) {
      if (a->text() == caption) {
        a->trigger();
        return;
      }
    }
    ADD_FAILURE() << "no File item " << caption.toStdString();
  }

  test::StandInSession s;
  KeyEventRouter router;
  ScriptedFileChooser chooser;
};

// " &Add Current Program" files the program being edited, asking the
// instrument nothing; the next current program the instrument sends (the
// tool bar's GET dump) is not filed.
TEST_F(MossWindowsTest, AddCurrentProgramFilesTheProgramBeingEdited) {
  MainCommands commands(s.app);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
  MossLibrary& lib = s.app.MossLib();
  s.app.Windows().Show(WindowId::Lib_MOSS);
  auto* w = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
  ASSERT_TRUE(w && w->isVisible());
  const Bytes edited = Moss("Edited", 4, 9);
  ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), edited));
  s.standIn.CurrentProgram = Moss("Board", 4, 10);
  s.link.Sent.clear();
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  s.Pump();
  EXPECT_TRUE(s.SentWith(sysex::kRequestCurrentProgram).empty());
  ASSERT_EQ(lib.Category(4).size(), 1u);
  EXPECT_EQ(lib.Category(4)[0], edited);

  ASSERT_TRUE(commands.ToolbarButton("GETdump"));
  s.Pump();
  EXPECT_EQ(s.app.State().Edit.CurrentProgram, s.standIn.CurrentProgram);
  EXPECT_EQ(lib.Category(4).size(), 1u);
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
}

class MossWindowsExtremeTest : public MossWindowsTest {
 protected:
  MossWindowsExtremeTest() : MossWindowsTest(true) {}
};

// On the Triton Extreme, a regular program being edited: " &Add Current
// Program" files nothing, and the message window says why in the library's
// words.
TEST_F(MossWindowsExtremeTest, AddCurrentProgramOfARegularProgramSaysWhy) {
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
  s.app.State().Edit.CurrentProgramNumber = 0;
  MossLibrary& lib = s.app.MossLib();
  s.app.Windows().Show(WindowId::Lib_MOSS);
  auto* w = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
  ASSERT_TRUE(w && w->isVisible());
  ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), test::WithName(test::FormedProgram(540, 3), "Regular")));
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  s.Pump();
  EXPECT_EQ(lib.TotalCount(), 0);
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The program being edited was not added to the MOSS library: it is 540 bytes "
                                     "long; the library keeps MOSS programs of 604 bytes."});
}

TEST_F(MossWindowsTest, LibraryWindowSendsFilesAndHides) {
  MossLibrary& lib = s.app.MossLib();
  lib.PasteAdd(Moss("Lead", 0, 1));
  lib.PasteAdd(Moss("Bass", 0, 2));
  s.app.Windows().Show(WindowId::Lib_MOSS);
  auto* w = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(s.app.Windows().IsOpen(WindowId::Lib_MOSS));
  EXPECT_EQ(w->AutoWrite->text(), "Auto write to Moss Bank Pr: 003");
  ASSERT_EQ(w->GridX->rowCount(), 2);
  EXPECT_EQ(w->GridX->item(1, 1)->text().trimmed(), "Bass");
  EXPECT_EQ(w->CatGrid->item(0, 2)->text(), "2");

  // Send: the current program (40h 01h), or under Auto write bank F's slot.
  ClickCell(w->GridX, 0, 3);
  ASSERT_EQ(s.SentWith(0x40).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x40)[0], 6), 0x01);
  s.Pump();
  w->AutoWrite->setChecked(true);
  ClickCell(w->GridX, 1, 3);
  ASSERT_EQ(s.SentWith(0x4C).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x4C)[0], 7), 0x25);
  // The slot takes it on the instrument's ACK.
  s.Pump();
  EXPECT_EQ(s.app.Image().Program(kMossBank, 3).substr(0, 4), "Bass");

  // " &Add Current Program" files the program being edited.
  ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), Moss("Board", 4, 9)));
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  s.Pump();
  ASSERT_EQ(lib.Category(4).size(), 1u);
  EXPECT_EQ(lib.Category(4)[0].substr(0, 5), "Board");

  // The category cell's popup moves the row to the category chosen.
  lib.ShowCategory(0);
  ChooseFromPopup(9);
  ClickCell(w->GridX, 0, 2);
  EXPECT_EQ(lib.Category(9).size(), 1u);
  EXPECT_EQ(lib.Category(0).size(), 1u);

  // Ctrl keys reach MENUSHORT: Ctrl+C copies the current row.
  ClickCell(w->GridX, 0, 1);
  QTest::keyClick(w->GridX, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(s.app.State().Copies.Moss().Filled());

  // Esc only hides it; the library stays.
  QTest::keyClick(w->GridX, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(s.app.Windows().Loaded(WindowId::Lib_MOSS));

  // Another program bank current: showing it hides it again.
  s.app.State().Edit.CurrentProgramBank = 0;
  s.app.Windows().Show(WindowId::Lib_MOSS);
  EXPECT_FALSE(w->isVisible());

  // Unloaded for good: the state file is written.
  s.app.Windows().Unload(WindowId::Lib_MOSS);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(std::filesystem::exists(s.dir.path() / kMossLibraryIniFile));
}

// The category counts follow every change at once, whatever category is
// shown: a program the instrument sends for " &Add Current Program" is
// counted in its category before any category is clicked, and a library of
// 2000 programs loaded by Ctrl+O shows its count whole, in the bold of the
// category shown.
TEST_F(MossWindowsTest, CategoryCountsFollowEveryChangeAndShowFourDigitsWhole) {
  namespace fs = std::filesystem;
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
  s.app.Windows().Show(WindowId::Lib_MOSS);
  auto* w = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
  ASSERT_TRUE(w && w->isVisible());
  const auto count = [w](int c) { return w->CatGrid->item(c, 2)->text().toStdString(); };
  EXPECT_EQ(count(4), "0");
  ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), Moss("Board", 4, 9)));
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  s.Pump();
  ASSERT_EQ(s.app.MossLib().Category(4).size(), 1u);
  EXPECT_EQ(count(4), "1");
  EXPECT_EQ(count(0), "0");

  Bytes library;
  for (int i = 0; i < 2000; ++i) library += Moss("P" + std::to_string(i), 0, 1000 + i);
  const fs::path file = s.dir.path() / "large._ml";
  ASSERT_TRUE(WriteWholeFile(file, library));
  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {file.string()};
  QTest::keyClick(w->GridX, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(s.app.MossLib().Category(0).size(), 2000u);
  EXPECT_EQ(count(0), "2000");
  EXPECT_EQ(count(4), "0");
  const QModelIndex cell = w->CatGrid->model()->index(0, 2);
  ASSERT_TRUE(w->CatGrid->item(0, 2)->font().bold()) << "the category shown";
  QStyleOptionViewItem option;
  option.initFrom(w->CatGrid);
  EXPECT_LE(w->CatGrid->itemDelegate()->sizeHint(option, cell).width(), w->CatGrid->columnWidth(2))
      << "the count is cut";
  int columns = 0;
  for (int c = 0; c < 3; ++c) columns += w->CatGrid->columnWidth(c);
  EXPECT_LE(columns, w->CatGrid->viewport()->width()) << "the counts column is inside the grid";
}

TEST_F(MossWindowsTest, PhantomWindowClicksKeysAndActivation) {
  MossPhantomBanks& ph = s.app.MossPhantom();
  ph.StorePhantomSlot(2, Moss("Slot2", 0, 2));
  ph.StorePhantomSlot(3, Moss("Slot3", 1, 3));
  s.app.Windows().Show(WindowId::Phan_MOSS);
  auto* w = dynamic_cast<Phan_MOSS*>(s.app.Windows().Loaded(WindowId::Phan_MOSS));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  // Bank 0 on show was changed: the caption and its entry say so.
  EXPECT_EQ(w->windowTitle(), "Program Phantom MOSS Banks - Program Bank 000 (changed)");
  EXPECT_EQ(w->Combo1->count(), 128);
  EXPECT_EQ(w->Combo1->item(0)->text(), "Program Bank 000 (changed)");
  EXPECT_EQ(w->LPrGrid->item(2, 1)->text().trimmed(), "Slot2");
  EXPECT_EQ(w->LPrGrid->item(3, 2)->text(), "Cat1");
  EXPECT_EQ(w->LPrGrid->item(5, 0)->text(), "P005");

  // A click on a filled slot's name: all notes off only; on an empty slot
  // nothing; on the Send cell the program and all notes off.
  const auto sent = s.link.Sent.size();
  ClickCell(w->LPrGrid, 7, 1);
  EXPECT_EQ(s.link.Sent.size(), sent);
  ClickCell(w->LPrGrid, 2, 1);
  EXPECT_EQ(NotesOff(), 16);
  EXPECT_TRUE(s.SentWith(0x40).empty());
  ClickCell(w->LPrGrid, 2, 3);
  ASSERT_EQ(s.SentWith(0x40).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x40)[0], 6), 0x01);
  EXPECT_EQ(NotesOff(), 32);
  s.Pump();
  w->AutoWrite->setChecked(true);
  ClickCell(w->LPrGrid, 3, 3);
  ASSERT_EQ(s.SentWith(0x4C).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x4C)[0], 7), 0x25);

  // Ctrl+N renames the current slot; Ctrl+Delete empties it.
  ClickCell(w->LPrGrid, 3, 1);
  QTest::keyClick(w->LPrGrid, Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(w->RenText->isVisible());
  w->RenText->setText("Renamed");
  QTest::keyClick(w->RenText, Qt::Key_Return);
  EXPECT_EQ(ph.NameCell(3), "Renamed         ");
  EXPECT_EQ(w->LPrGrid->item(3, 1)->text().trimmed(), "Renamed");
  QTest::keyClick(w->LPrGrid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_FALSE(ph.IsFilled(3));
  EXPECT_TRUE(w->LPrGrid->item(3, 1)->text().isEmpty());

  // Choosing another bank in the list shows it.
  w->Combo1->setCurrentRow(5);
  EXPECT_EQ(ph.SelectedBank, 5);
  EXPECT_TRUE(w->LPrGrid->item(2, 1)->text().isEmpty());

  // Shown while another program bank is current: it gives way to the
  // program phantom banks.
  test::WindowLog log;
  test::FakeWindow phanPrg(s.app.Windows(), WindowId::Phan_PRG, "Phan_PRG", log);
  s.app.Windows().Register(WindowId::Phan_PRG, &phanPrg);
  s.app.State().Edit.CurrentProgramBank = 1;
  s.app.Windows().Show(WindowId::Phan_MOSS);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(log.Calls, std::vector<std::string>{"Show Phan_PRG"});
  s.app.Windows().Unregister(WindowId::Phan_PRG, &phanPrg);
}

// The MOSS library's files: a file refused changes nothing and says why; a
// library past the largest library file is not saved, aloud, and keeps its
// records, file name and changed mark; Yes to the save question with a save
// that did not happen stops New and Load Library.
TEST_F(MossWindowsTest, LibraryFilesKeepTheWorkWhenALoadOrASaveFails) {
  namespace fs = std::filesystem;
  MossLibrary& lib = s.app.MossLib();
  s.app.Windows().Show(WindowId::Lib_MOSS);
  auto* w = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
  ASSERT_TRUE(w);
  lib.PasteAdd(Moss("Keep", 0, 1));
  const fs::path mine = s.dir.path() / "mine._ml";
  chooser.Answers = {mine.string()};
  Menu(w, "&Save Library As...");
  ASSERT_EQ(lib.FileName(), mine.string());
  lib.PasteAdd(Moss("More", 1, 2));
  const std::string title = w->windowTitle().toStdString();
  EXPECT_EQ(title, s.app.Profile().ModelName + " MOSS Program Library - " + mine.string() + " (changed)");

  auto snapshot = [&] {
    return std::make_tuple(lib.Categories(), lib.FileName(), w->windowTitle().toStdString(),
                           lib.IsChanged());
  };
  // Not a MOSS library, by Load Library (its question answered No) and by
  // Import.
  const fs::path odd = s.dir.path() / "odd._ml";
  ASSERT_TRUE(WriteWholeFile(odd, Bytes(1000, 'x')));
  for (const Qt::Key key : {Qt::Key_O, Qt::Key_I}) {
    const auto before = snapshot();
    s.prompts.Messages.clear();
    s.prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers = {odd.string()};
    QTest::keyClick(w->GridX, key, Qt::ControlModifier);
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_EQ(s.prompts.Messages[0],
              odd.string() + "\nThis file is not a MOSS program library or MOSS bank file.\nThis file cannot be loaded.");
    EXPECT_TRUE(snapshot() == before);
    s.prompts.SaveAnswers.clear();
  }

  // Past 64 MB (111,200 programs more, dropped on the library): Ctrl+S
  // refuses.
  std::vector<Bytes> many;
  many.reserve(111200);
  for (int i = 0; i < 111200; ++i) {
    many.push_back(Moss("Many", i % 16, 3));
    rec::Put(many.back(), 5, std::to_string(i));
  }
  lib.SortItOut(many);
  ASSERT_EQ(lib.TotalCount(), 111202);
  const std::uintmax_t size = 111202u * static_cast<std::uintmax_t>(form::kMossProgram);
  ASSERT_GT(size, kLibraryFileCap.Max);
  const std::uintmax_t mineSize = fs::file_size(mine);
  const auto full = snapshot();
  s.prompts.Messages.clear();
  QTest::keyClick(w->GridX, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], FileTooLargeToSaveMessage(mine, size, kLibraryFileCap));
  EXPECT_EQ(fs::file_size(mine), mineSize);
  EXPECT_TRUE(snapshot() == full);

  // Yes to New's question and to Load Library's: the save is refused, and
  // neither goes on (Load Library shows no chooser).
  for (const bool load : {false, true}) {
    s.prompts.Questions.clear();
    s.prompts.SaveAnswers = {SaveAnswer::Save};
    chooser.Shown.clear();
    chooser.Answers = {mine.string()};
    if (load)
      QTest::keyClick(w->GridX, Qt::Key_O, Qt::ControlModifier);
    else
      Menu(w, "&New");
    ASSERT_EQ(s.prompts.Questions.size(), 1u);
    EXPECT_EQ(s.prompts.Questions[0], "Save MOSS Program Library? \n" + mine.string());
    EXPECT_TRUE(chooser.Shown.empty());
    EXPECT_TRUE(snapshot() == full);
  }

  // A library without a file: Yes, then the Save As chooser cancelled.
  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  Menu(w, "&New");
  lib.PasteAdd(Moss("Fresh", 2, 4));
  const auto fresh = snapshot();
  s.prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Shown.clear();
  chooser.Answers = {std::nullopt, mine.string()};
  QTest::keyClick(w->GridX, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(chooser.Shown[0].Save);
  EXPECT_TRUE(snapshot() == fresh);
}

// Load Library of a file with a program whose category byte is above 15:
// it is filed by the byte's low four bits and kept as it is, so the file
// loads whole, names the library, and Ctrl+S writes it back byte for byte.
// Bank F filed after New: every row is numbered.
TEST_F(MossWindowsTest, ACategoryByteAbove15LoadsAndSavesWholeAndBankFRowsAreNumbered) {
  namespace fs = std::filesystem;
  MossLibrary& lib = s.app.MossLib();
  s.app.Windows().Show(WindowId::Lib_MOSS);
  auto* w = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
  ASSERT_TRUE(w);
  const fs::path other = s.dir.path() / "other._ml";
  const Bytes content = Moss("Keep", 3, 1) + Moss("High", 20, 2);
  ASSERT_TRUE(WriteWholeFile(other, content));
  s.prompts.Messages.clear();
  chooser.Answers = {other.string()};
  QTest::keyClick(w->GridX, Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_EQ(lib.Category(3).size(), 1u);
  ASSERT_EQ(lib.Category(4).size(), 1u);
  EXPECT_EQ(lib.Category(4)[0].substr(0, 4), "High");
  EXPECT_EQ(lib.FileName(), other.string());
  ASSERT_TRUE(WriteWholeFile(other, ""));
  chooser.Shown.clear();
  QTest::keyClick(w->GridX, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_TRUE(FileHolds(other, content));

  // New (its question answered No), then bank F filed from the File menu's
  // "Load Programs From".
  for (int i = 0; i < 128; ++i)
    ASSERT_EQ(s.app.Image().PutProgram(kMossBank, i, Moss("F" + std::to_string(i), i % 2, 100 + i)), "");
  s.prompts.SaveAnswers = {SaveAnswer::Discard};
  Menu(w, "&New");
  lib.ShowCategory(0);
  QAction* bankF = nullptr;
  for (QAction* a : w->mnuFile->actions())
    if (a->menu())
      for (QAction* b : a->menu()->actions())
        if (b->text() == "Program Moss Bank &F") bankF = b;
  ASSERT_NE(bankF, nullptr);
  bankF->trigger();
  ASSERT_EQ(lib.Category(0).size(), 64u);
  ASSERT_EQ(w->GridX->rowCount(), 64);
  for (int r = 0; r < 64; ++r) {
    ASSERT_NE(w->GridX->item(r, 0), nullptr) << r;
    EXPECT_EQ(w->GridX->item(r, 0)->text().trimmed().toStdString(), std::to_string(r + 1)) << r;
  }
}

// The MOSS bank that bank F's Save Bank writes, raw and under a ".syx" name
// as a bank dump: the MOSS library's Load Library (whose chooser lists such
// dumps), Import and a file dropped on its grid take its 128 programs, each under its category, and a file
// loaded whole names the library. A regular program bank, raw or dumped,
// says what it holds and changes nothing.
TEST_F(MossWindowsTest, LibraryTakesTheMossBankThatBankFsSaveBankWrites) {
  namespace fs = std::filesystem;
  MossLibrary& lib = s.app.MossLib();
  for (int i = 0; i < 128; ++i)
    ASSERT_EQ(s.app.Image().PutProgram(kMossBank, i, Moss("F" + std::to_string(i), i % 16, 300 + i)), "");
  const fs::path raw = s.dir.path() / "bank F.mbk", dumped = s.dir.path() / "bank F.syx";
  // As bank F's Save Bank builds them by the name chosen.
  for (const fs::path& path : {raw, dumped})
    ASSERT_TRUE(WriteWholeFile(path, test::SavedProgramBankFile(s.app.Profile(), s.app.Image(), kMossBank, IsSysExPath(path))));
  ASSERT_EQ(fs::file_size(raw), 77312u);
  Bytes dump;
  ASSERT_TRUE(ReadWholeFile(dumped, dump));
  ASSERT_EQ(rec::Get(dump, 1), 0xF0);
  ASSERT_EQ(rec::Get(dump, 5), 0x4C);

  s.app.Windows().Show(WindowId::Lib_MOSS);
  auto* w = dynamic_cast<Lib_MOSS*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
  ASSERT_TRUE(w);
  const auto filedWhole = [&] {
    if (lib.TotalCount() != 128) return false;
    for (int i = 0; i < 128; ++i) {
      const auto& category = lib.Category(i % 16);
      if (std::find(category.begin(), category.end(), s.app.Image().Program(kMossBank, i)) == category.end()) return false;
    }
    return true;
  };
  for (const fs::path& path : {raw, dumped}) {
    SCOPED_TRACE(path.string());
    s.prompts.Messages.clear();
    s.prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers = {path.string()};
    chooser.Shown.clear();
    QTest::keyClick(w->GridX, Qt::Key_O, Qt::ControlModifier);  // Load Library
    // Its chooser offers the bank dumps too.
    ASSERT_EQ(chooser.Shown.size(), 1u);
    EXPECT_NE(chooser.Shown[0].Filter.find("*.syx"), std::string::npos) << chooser.Shown[0].Filter;
    EXPECT_TRUE(s.prompts.Messages.empty());
    EXPECT_TRUE(filedWhole());
    EXPECT_EQ(lib.FileName(), path.string());
    EXPECT_FALSE(lib.IsChanged());

    s.prompts.SaveAnswers = {SaveAnswer::Discard};
    Menu(w, "&New");
    chooser.Answers = {path.string()};
    QTest::keyClick(w->GridX, Qt::Key_I, Qt::ControlModifier);  // Import
    EXPECT_TRUE(s.prompts.Messages.empty());
    EXPECT_TRUE(filedWhole());

    s.prompts.SaveAnswers = {SaveAnswer::Discard};
    Menu(w, "&New");
    EXPECT_TRUE(test::DropFileFromDesktop(w->GridX->viewport(), path));
    EXPECT_TRUE(s.prompts.Messages.empty());
    EXPECT_TRUE(filedWhole());
  }

  // A regular program bank of the model, raw and dumped: refused aloud.
  for (int i = 0; i < 128; ++i) ASSERT_EQ(s.app.Image().PutProgram(0, i, test::FormedProgram(540, i)), "");
  for (const bool sysex : {false, true}) {
    const fs::path regular = s.dir.path() / (sysex ? "bank A.syx" : "bank A.pcb");
    ASSERT_TRUE(WriteWholeFile(regular, test::SavedProgramBankFile(s.app.Profile(), s.app.Image(), 0, sysex)));
    const auto before = lib.Categories();
    s.prompts.Messages.clear();
    chooser.Answers = {regular.string()};
    QTest::keyClick(w->GridX, Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_NE(s.prompts.Messages[0].find("This file is not a MOSS program library or MOSS bank file; "),
              std::string::npos);
    EXPECT_NE(s.prompts.Messages[0].find("programs of 540 bytes"), std::string::npos);
    EXPECT_TRUE(lib.Categories() == before);
  }
}

}  // namespace
}  // namespace pel
