// The phantom sets (program, combination and MOSS phantom banks) through
// their windows and the main window. A bank changed by any road (here a
// program dropped from a bank window, a paste by Ctrl+V, a rename) is asked for
// before the program quits or changes model (Ctrl+Q, the main window's close
// box, the Synth Model menu), once per changed bank, whether its window is
// shown or not, and before a load replaces it (Load Bank Data by Ctrl+O, Load
// From in the File menu). Cancel changes nothing; Yes whose save does not
// happen (the chooser cancelled, a failed write) stops the road; No goes on.
// A bank saved or loaded whole from a file asks nothing. The bank list and
// the caption show which banks are changed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/text_helpers.h"
#include "banks/phantom_banks.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/phan_windows.h"
#include "moss/moss_phantom.h"
#include "moss/ui/lib_moss.h"
#include "moss/ui/phan_moss.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/quit_questions.h"
#include "support/scripted_file_chooser.h"
#include "support/ui/main_window_session.h"
#include "support/ui/routed_keys.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

struct SetCase {
  const char* name;
  WindowId window;
  const char* word;       // the question's first line, before the bank number
  const char* entry;      // the list entry of bank n without a file, before the number
  const char* extension;  // of its bank files
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

const SetCase kSets[] = {
    {"Programs", WindowId::Phan_PRG, "Save Program Phantom Bank ", "Program Bank ", "tpb"},
    {"Combinations", WindowId::Phan_CMB, "Save Combination Phantom Bank ", "combi Bank ", "tcb"},
    {"Moss", WindowId::Phan_MOSS, "Save MOSS Phantom Bank ", "Program Bank ", "_mb"},
};

class PhantomSetQuestionsTest : public ::testing::TestWithParam<SetCase>, protected test::MainWindowSession {
 protected:
  PhantomSetQuestionsTest() {
    bankLinks = InstallBankWindows(app, window.get(), commands.Links());
    HookBankWindows(app, commands.Services);
    InstallPhantomWindows(app, window.get());
    InstallMossLibraryWindows(app, window.get());
    window->show();
  }
  // The windows close before the links they use go.
  ~PhantomSetQuestionsTest() override { CloseWindows(); }

  bool Moss() const { return GetParam().window == WindowId::Phan_MOSS; }
  bool Combi() const { return GetParam().window == WindowId::Phan_CMB; }
  PhantomSet& Set() {
    if (Moss()) return app.MossPhantom();
    return Combi() ? static_cast<PhantomSet&>(app.CombiPhantoms()) : app.ProgramPhantoms();
  }

  // The phantom window as the user opens it: the bank window's File menu,
  // "Program P&hantom Banks" (the MOSS phantom banks while bank F is current)
  // or "Combination P&hantom Banks".
  QWidget* Open() {
    app.Modes().SelectMode(Combi() ? 1 : 0);
    if (Moss()) app.State().Edit.CurrentProgramBank = kMossBank;
    auto* banks = dynamic_cast<BankWindow*>(app.Windows().Loaded(Combi() ? WindowId::BANKS_Cmb : WindowId::BANKS_Prg));
    if (!banks) return nullptr;
    banks->mnuPhS->trigger();
    phantom = dynamic_cast<QWidget*>(app.Windows().Loaded(GetParam().window));
    if (phantom) {
      EXPECT_TRUE(phantom->isVisible());
    }
    return phantom;
  }
  QTableWidget* Grid() const {
    if (auto* m = dynamic_cast<Phan_MOSS*>(phantom)) return m->LPrGrid;
    return dynamic_cast<PhantomBankWindow*>(phantom)->Grid();
  }
  QListWidget* BankList() const {
    if (auto* m = dynamic_cast<Phan_MOSS*>(phantom)) return m->Combo1;
    return dynamic_cast<PhantomBankWindow*>(phantom)->Combo1();
  }
  std::string Name(int row) const { return Grid()->item(row, 1)->text().trimmed().toStdString(); }
  std::string Entry(int bank) const { return BankList()->item(bank)->text().toStdString(); }
  std::string Question(int bank, const std::string& second) const {
    return GetParam().word + Digits3(bank) + "?\n" + second;
  }
  // A bank of no file is named once, by its number.
  std::string Unnamed(int bank) const { return GetParam().word + Digits3(bank) + "?"; }
  fs::path File(const std::string& stem) const { return dir.path() / (stem + "." + GetParam().extension); }

  // A record of the set's kind, named.
  Bytes Record(const std::string& name) {
    const int model = app.Profile().ModelCode;
    Bytes r = Moss() ? MakeInitialMossProgram() : Combi() ? MakeInitialCombi(model) : MakeInitialProgram(model);
    std::string n = name;
    n.resize(16, ' ');
    rec::Put(r, 1, n);
    return r;
  }
  // A bank file of 128 copies of a named record.
  fs::path BankFile(const std::string& stem, const std::string& name) {
    Bytes data;
    for (int i = 0; i < 128; ++i) data += Record(name);
    EXPECT_TRUE(WriteWholeFile(File(stem), data));
    return File(stem);
  }

  // A slot dragged out of a bank window and dropped on a row of the grid.
  void DropOnRow(int row, const std::string& name) {
    (Combi() ? app.State().DraggedCombis : app.State().DraggedPrograms) = {Record(name)};
    QTableWidget* grid = Grid();
    ClickRow(row);
    QMimeData mime;
    mime.setData(kBankSlotMimeType, QByteArray::number(0));
    const QPoint at = grid->visualItemRect(grid->item(row, 1)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &drop);
    ASSERT_EQ(Name(row), name);
  }
  // A click on a row's name: the row alone becomes the selection.
  void ClickRow(int row) {
    QTableWidget* grid = Grid();
    grid->scrollToItem(grid->item(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
    ASSERT_EQ(grid->currentRow(), row);
  }
  void ClickBank(int bank) {
    QListWidget* list = BankList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(bank)).center());
    ASSERT_EQ(list->currentRow(), bank);
  }
  // The first item of the File panel's "Load From" entries: bank A (bank F
  // in the MOSS window), chosen from the menu the panel pops up.
  void LoadFromFirstBank() {
    QPushButton* panel = Moss() ? dynamic_cast<Phan_MOSS*>(phantom)->mnpFile[0]
                                : dynamic_cast<PhantomBankWindow*>(phantom)->Panel(0);
    QTest::mouseClick(panel, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->hide();
    if (Moss()) {
      for (QAction* a : menu->actions())
        if (a->text() == "Load from Program Bank F") return a->trigger();
      FAIL() << "no Load from Program Bank F";
    }
    dynamic_cast<PhantomBankWindow*>(phantom)->LoadFromItems().at(0)->trigger();
  }
  void CtrlKey(QWidget* w, Qt::Key key) { test::TypeCtrlKey(app.Keys(), w, key); }
  void CtrlQ() { CtrlKey(window.get(), Qt::Key_Q); }
  void Clear() {
    prompts.Questions.clear();
    prompts.Messages.clear();
    chooser.Shown.clear();
  }

  std::unique_ptr<ReceiveWindows> bankLinks;
  QWidget* phantom = nullptr;
};

// A program dropped on bank 0: Yes whose chooser is cancelled, Yes whose write
// fails (said in a message) and Cancel at the Synth Model menu keep the program
// running with the bank changed and unnamed; No at the close box quits,
// asking nothing more.
TEST_P(PhantomSetQuestionsTest, AChangedBankIsAskedForBeforeTheProgramGoes) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_FALSE(Set().IsChanged());
  DropOnRow(4, "Dropped");
  EXPECT_TRUE(Set().IsBankChanged(0));

  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {std::nullopt};
  CtrlQ();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtQuit(Unnamed(0))});
  EXPECT_FALSE(window->ExitSequenceRan());
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(chooser.Shown[0].Save);
  EXPECT_TRUE(Set().IsBankChanged(0));

  const fs::path nowhere = dir.path() / "absent-folder" / ("bank." + std::string(GetParam().extension));
  Clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {nowhere.string()};
  CtrlQ();
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_EQ(prompts.Messages.size(), 1u);
  EXPECT_FALSE(fs::exists(nowhere));
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_TRUE(Set().IsBankChanged(0));
  EXPECT_EQ(Entry(0), GetParam().entry + std::string("000 (changed)"));

  Clear();
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtModelChange(Unnamed(0))});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_FALSE(window->mnuModel[0]->isChecked());
  EXPECT_TRUE(Set().IsBankChanged(0));
  EXPECT_EQ(Name(4), "Dropped");

  Clear();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  window->close();
  EXPECT_TRUE(window->ExitSequenceRan());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_EQ(app.Windows().Loaded(GetParam().window), nullptr);
}

// The window closed by Esc, the set is still asked for at a model change: Yes
// saves the bank where the user chooses, and the program goes for the new
// model. The file holds the bank as Load Bank Data reads it.
TEST_P(PhantomSetQuestionsTest, AHiddenWindowsBankIsSavedAtAModelChange) {
  ASSERT_NE(Open(), nullptr);
  DropOnRow(0, "Kept");
  const Bytes kept = Record("Kept");
  QTest::keyClick(phantom, Qt::Key_Escape);
  EXPECT_FALSE(phantom->isVisible());
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {File("kept").string()};
  window->mnuModel[0]->trigger();  // Triton LE
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{test::AtModelChange(Unnamed(0))});
  EXPECT_FALSE(Set().IsChanged());
  EXPECT_TRUE(window->ExitSequenceRan());
  EXPECT_EQ(prompts.Messages.back(), "Please restart Pelmoranth!");
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(File("kept"), written));
  ASSERT_GE(written.size(), kept.size());
  EXPECT_EQ(written.substr(0, kept.size()), kept);
  EXPECT_EQ(written.size(), 128 * kept.size());
}

// A set nobody changed asks nothing: looking at a bank writes nothing.
TEST_P(PhantomSetQuestionsTest, AnUnchangedSetAsksNothing) {
  ASSERT_NE(Open(), nullptr);
  ClickBank(2);
  CtrlQ();
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(window->ExitSequenceRan());
}

// Ctrl+S saves a changed bank, and Ctrl+O loads a file whole into another;
// a rename (Ctrl+N) changes that one, and Ctrl+S saves it over its own file.
// Nothing is asked at quit.
TEST_P(PhantomSetQuestionsTest, ASavedOrLoadedBankAsksNothingAtQuit) {
  ASSERT_NE(Open(), nullptr);
  DropOnRow(1, "Saved");
  chooser.Answers = {File("saved").string()};
  CtrlKey(phantom, Qt::Key_S);
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_FALSE(Set().IsChanged());
  EXPECT_EQ(Entry(0), "000 saved");

  ClickBank(3);
  chooser.Answers = {BankFile("other", "From File").string()};
  CtrlKey(phantom, Qt::Key_O);
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_EQ(Name(127), "From File");
  EXPECT_EQ(Entry(3), "003 other");
  EXPECT_FALSE(Set().IsChanged());

  // Renamed, then saved over its own file.
  ClickRow(5);
  CtrlKey(phantom, Qt::Key_N);
  QLineEdit* box =
      Moss() ? dynamic_cast<Phan_MOSS*>(phantom)->RenText : dynamic_cast<PhantomBankWindow*>(phantom)->RenText();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());
  box->selectAll();
  QTest::keyClicks(box, "Renamed");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(Name(5), "Renamed");
  EXPECT_TRUE(Set().IsBankChanged(3));
  chooser.Answers = {File("other").string()};
  CtrlKey(phantom, Qt::Key_S);
  EXPECT_FALSE(Set().IsChanged());

  CtrlQ();
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(window->ExitSequenceRan());
}

// Esc typed in the focused rename box of the active phantom window cancels
// the rename: the box closes, the window stays open, the name and the bank's
// mark stay as they were after a click on another row, and the quit (the
// main window's close box) asks nothing.
TEST_P(PhantomSetQuestionsTest, ARenameCancelledWithEscMarksNothing) {
  ASSERT_NE(Open(), nullptr);
  ClickBank(3);
  chooser.Answers = {BankFile("other", "From File").string()};
  CtrlKey(phantom, Qt::Key_O);
  ASSERT_FALSE(Set().IsChanged());
  phantom->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(phantom));
  ClickRow(5);
  ASSERT_EQ(QApplication::focusWidget(), Grid());
  CtrlKey(Grid(), Qt::Key_N);  // typed where the focus is
  QLineEdit* box =
      Moss() ? dynamic_cast<Phan_MOSS*>(phantom)->RenText : dynamic_cast<PhantomBankWindow*>(phantom)->RenText();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), box);
  box->selectAll();
  QTest::keyClicks(box, "Cancelled Kit");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(box->isVisible());
  EXPECT_TRUE(phantom->isVisible()) << "Esc in the box closed the window";
  ClickRow(2);
  EXPECT_EQ(Name(5), "From File");
  EXPECT_FALSE(Set().IsChanged());
  EXPECT_EQ(Entry(3), "003 other");
  window->close();  // the main window's close box
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(window->ExitSequenceRan());
}

// Before Ctrl+O or Load From replaces a changed bank: Cancel stops with
// nothing changed and no chooser; Yes whose save is cancelled stops too; No
// goes on to the open chooser and the file loads; Yes saves the bank first.
TEST_P(PhantomSetQuestionsTest, ALoadOverAChangedBankAsksFirst) {
  ASSERT_NE(Open(), nullptr);
  DropOnRow(2, "Mine");
  const fs::path other = BankFile("other", "From File");

  prompts.SaveAnswers = {SaveAnswer::Cancel};
  CtrlKey(phantom, Qt::Key_O);
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Unnamed(0)});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(Name(2), "Mine");
  EXPECT_TRUE(Set().IsBankChanged(0));

  Clear();
  prompts.SaveAnswers = {SaveAnswer::Cancel};
  LoadFromFirstBank();
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Unnamed(0)});
  EXPECT_EQ(Name(2), "Mine");
  EXPECT_TRUE(Set().IsBankChanged(0));

  Clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {std::nullopt};
  CtrlKey(phantom, Qt::Key_O);
  EXPECT_EQ(prompts.Questions.size(), 1u);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(chooser.Shown[0].Save);
  EXPECT_EQ(Name(2), "Mine");
  EXPECT_TRUE(Set().IsBankChanged(0));

  Clear();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {other.string()};
  CtrlKey(phantom, Qt::Key_O);
  EXPECT_EQ(prompts.Questions.size(), 1u);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_FALSE(chooser.Shown[0].Save);
  EXPECT_EQ(Name(2), "From File");
  EXPECT_FALSE(Set().IsChanged());

  // Changed again (a drop on row 2, then Ctrl+C there and Ctrl+V on row 9):
  // Yes saves it under its own file's name before the load.
  DropOnRow(2, "Mine again");
  EXPECT_TRUE(Set().IsBankChanged(0));
  ClickRow(2);
  CtrlKey(phantom, Qt::Key_C);
  ClickRow(9);
  CtrlKey(phantom, Qt::Key_V);
  EXPECT_EQ(Name(9), "Mine again");
  Clear();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {other.string(), BankFile("third", "Third").string()};
  CtrlKey(phantom, Qt::Key_O);
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Question(0, other.string())});
  ASSERT_EQ(chooser.Shown.size(), 2u);
  EXPECT_TRUE(chooser.Shown[0].Save);
  EXPECT_EQ(Name(2), "Third");
  EXPECT_EQ(Entry(0), "000 third");
  EXPECT_FALSE(Set().IsChanged());
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(other, saved));
  const Bytes mine = Record("Mine again");
  EXPECT_EQ(saved.substr(2 * mine.size(), mine.size()), mine);
  EXPECT_EQ(saved.substr(9 * mine.size(), mine.size()), mine);
}

// Two changed banks are asked for in turn: No to the first and Cancel at the
// second keep the program running with both changed; No to both quits.
TEST_P(PhantomSetQuestionsTest, EachChangedBankIsAskedForInTurn) {
  ASSERT_NE(Open(), nullptr);
  DropOnRow(0, "First");
  ClickBank(2);
  DropOnRow(0, "Third");
  prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Cancel};
  CtrlQ();
  EXPECT_EQ(prompts.Questions,
            (std::vector<std::string>{test::AtQuitBeforeNext(Unnamed(0)), test::AtQuit(Unnamed(2))}));
  EXPECT_FALSE(window->ExitSequenceRan());
  EXPECT_TRUE(Set().IsBankChanged(0));
  EXPECT_TRUE(Set().IsBankChanged(2));
  EXPECT_FALSE(Set().IsBankChanged(1));

  Clear();
  prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Discard};
  CtrlQ();
  EXPECT_EQ(prompts.Questions.size(), 2u);
  EXPECT_TRUE(window->ExitSequenceRan());
}

// The bank list and the caption show which banks are changed: a program
// dropped on bank 0 and pasted (Ctrl+C, Ctrl+V) into bank 2 marks both
// entries, and the caption names the changed bank on show. Saved by Ctrl+S,
// or by Yes to the question before Ctrl+O, a bank loses its mark in the list
// and the caption.
TEST_P(PhantomSetQuestionsTest, TheListAndTheCaptionShowWhichBanksAreChanged) {
  ASSERT_NE(Open(), nullptr);
  const std::string title = phantom->windowTitle().toStdString();
  const std::string zero = GetParam().entry + std::string("000"), two = GetParam().entry + std::string("002");
  const auto caption = [this] { return phantom->windowTitle().toStdString(); };
  EXPECT_EQ(Entry(0), zero);

  DropOnRow(3, "Marked");
  EXPECT_EQ(Entry(0), zero + " (changed)");
  EXPECT_EQ(caption(), title + " - " + zero + " (changed)");
  ClickRow(3);
  CtrlKey(phantom, Qt::Key_C);
  ClickBank(2);
  EXPECT_EQ(caption(), title);  // bank 2 on show, not changed yet
  EXPECT_EQ(Entry(2), two);
  ClickRow(7);
  CtrlKey(phantom, Qt::Key_V);
  ASSERT_EQ(Name(7), "Marked");
  EXPECT_EQ(Entry(2), two + " (changed)");
  EXPECT_EQ(Entry(0), zero + " (changed)");
  EXPECT_EQ(Entry(1), GetParam().entry + std::string("001"));
  EXPECT_EQ(caption(), title + " - " + two + " (changed)");

  chooser.Answers = {File("two").string()};
  CtrlKey(phantom, Qt::Key_S);
  EXPECT_EQ(Entry(2), "002 two");
  EXPECT_EQ(caption(), title);
  EXPECT_EQ(Entry(0), zero + " (changed)");

  ClickBank(0);
  EXPECT_EQ(caption(), title + " - " + zero + " (changed)");
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {File("zero").string(), std::nullopt};
  CtrlKey(phantom, Qt::Key_O);
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Unnamed(0)});
  EXPECT_EQ(Entry(0), "000 zero");
  EXPECT_EQ(caption(), title);
  EXPECT_FALSE(Set().IsChanged());
  EXPECT_EQ(Name(3), "Marked");
}

// A bank file holding one record of another form (an effect type past 102),
// chosen for Load Bank Data (Ctrl+O, after No to the changed bank's
// question): nothing of it is loaded, not even in part; the message names the
// slot as the grid numbers it and the field, once, never the file's length
// (which is a bank's), before the chooser comes back, and the bank keeps what
// it held and its mark.
TEST_P(PhantomSetQuestionsTest, ABankFileHoldingARecordOfAnotherFormLoadsNothing) {
  ASSERT_NE(Open(), nullptr);
  DropOnRow(2, "Kept");
  Bytes data;
  for (int i = 0; i < 128; ++i) data += Record("Load " + std::to_string(i));
  const int size = static_cast<int>(Record("x").size());
  rec::Set(data, 7 * size + 33, 120);  // slot 7: insert effect 1's type
  ASSERT_TRUE(WriteWholeFile(File("odd"), data));
  Clear();
  prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {File("odd").string(), std::nullopt};
  CtrlKey(phantom, Qt::Key_O);
  EXPECT_EQ(prompts.Questions, std::vector<std::string>{Unnamed(0)});
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{File("odd").string() + "\nThis file cannot be loaded: in " +
                                                       (Combi() ? "combination" : Moss() ? "MOSS program" : "program") +
                                                       " 007, the type of insert effect 1 is 120 (effect types run "
                                                       "to 102)."});
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(Name(2), "Kept");
  EXPECT_EQ(Name(3), "");
  EXPECT_TRUE(Set().IsBankChanged(0));
  EXPECT_EQ(Entry(0), GetParam().entry + std::string("000 (changed)"));
}

INSTANTIATE_TEST_SUITE_P(Sets, PhantomSetQuestionsTest, ::testing::ValuesIn(kSets),
                         [](const ::testing::TestParamInfo<SetCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pel
