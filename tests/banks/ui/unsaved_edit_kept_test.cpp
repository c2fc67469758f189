// Commands that do not write the current program or combination slot leave
// the edit buffer, with its unsaved edits, as it is and send nothing for it:
// a right click on another slot of a bank window's grid (it only opens that
// slot's popup), and a phantom bank's Copy To Bank whose phantom slot for the
// current item is empty. When the current slot is written, the editor takes
// its new record as before.
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "banks/copy_buffers.h"
#include "banks/phantom_banks.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/phan_windows.h"
#include "combi/combi_editor.h"
#include "combi/ui/combi_windows.h"
#include "files/part_files.h"
#include "midi/receive_dispatcher.h"
#include "midi/ui/transfer_windows.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"
#include "moss/ui/lib_moss.h"
#include "moss/ui/phan_moss.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::CellCenter;
using test::ClickCell;
using test::InstrumentStandIn;

// How the events of a right click reach the grid: straight to its viewport,
// the context menu event with the press (as on X11 and Wayland) or after the
// release (as on Windows), or through the window, where Qt makes the context
// menu event itself and a popup open by then takes the release.
enum class RightClick { MenuWithThePress, MenuAfterTheRelease, ThroughTheWindow };

const char* Name(RightClick how) {
  switch (how) {
    case RightClick::MenuWithThePress: return "context menu with the press";
    case RightClick::MenuAfterTheRelease: return "context menu after the release";
    case RightClick::ThroughTheWindow: return "through the window";
  }
  return "";
}

class UnsavedEditKeptTest : public ::testing::Test, protected test::StandInWindows {
 protected:
  UnsavedEditKeptTest() {
    s.AnswerAtOnce();
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    Install(kBankWindows | kPhantoms | kMossLibrary);
    s.app.FileDialogs().SetChooser(&chooser);
    RouteKeys();
  }

  // The window of the mode, shown by its mode and made the active window.
  BankWindow* Window(bool combi) { return test::ShownBankWindow(s.app, combi); }
  static void RightClickAt(QTableWidget* grid, const QPoint& at, RightClick how) {
    QWidget* viewport = grid->viewport();
    auto menuEvent = [&] {
      QContextMenuEvent e(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
      QApplication::sendEvent(viewport, &e);
    };
    switch (how) {
      case RightClick::MenuWithThePress:
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        menuEvent();
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        break;
      case RightClick::MenuAfterTheRelease:
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        menuEvent();
        break;
      case RightClick::ThroughTheWindow: {
        QWidget* top = grid->window();
        const QPoint p = viewport->mapTo(top, at);
        QTest::mousePress(top->windowHandle(), Qt::RightButton, {}, p);
        QTest::mouseRelease(top->windowHandle(), Qt::RightButton, {}, p);
        break;
      }
    }
  }
  // The item of an open menu, clicked.
  static void ClickItem(QMenu* menu, QAction* item) {
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    EXPECT_FALSE(menu->isVisible());
  }
  static QAction* Item(QMenu* menu, const QString& text) {
    if (menu)
      for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
  }
  // A panel button that opens a menu, then an item of it or of one of its
  // sub-menus.
  static void Choose(QPushButton* panel, const QString& item, const QString& sub = {}) {
    QTest::mouseClick(panel, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << item.toStdString();
    QAction* found = Item(menu, item);
    ASSERT_NE(found, nullptr) << item.toStdString();
    if (sub.isEmpty()) {
      ClickItem(menu, found);
      return;
    }
    QAction* inner = Item(found->menu(), sub);
    menu->hide();
    ASSERT_NE(inner, nullptr) << sub.toStdString();
    ASSERT_TRUE(inner->isEnabled());
    inner->trigger();
  }
  // The current item renamed over its name panel: an unsaved edit.
  static void EditName(BankWindow* w) { test::Rename(w, "Unsaved Edit"); }

  const Bytes& Slot(bool combi, int bank, int number) {
    return combi ? s.app.Image().Combi(bank, number) : s.app.Image().Program(bank, number);
  }
  Bytes Current(bool combi) { return combi ? s.app.Combi().BuildCurrentCombi() : s.app.Program().BuildCurrentProgram(); }
  // The window of the kind on the records the test started from, the slot
  // (bank, number) current by a click and its name edited; returns the edited
  // record.
  Bytes Start(BankWindow*& w, bool combi, bool offline, int bank, int number) {
    s.app.RunFlags().OfflineMode = offline;
    EXPECT_EQ(s.app.Image().TakeWhole(original), "");
    EXPECT_EQ(s.standIn.Image.TakeWhole(original), "");
    s.standIn.CurrentProgram = original.Program(bank, number);
    s.standIn.CurrentCombi = combi ? original.Combi(bank, number) : Bytes();
    w = Window(combi);
    if (!w) return {};
    w->RefreshBankGrid(bank);
    ClickCell(w->PrGrid(bank), number + 1);  // elsewhere first
    ClickCell(w->PrGrid(bank), number);
    EXPECT_EQ(Current(combi), Slot(combi, bank, number));
    EditName(w);
    const Bytes edited = Current(combi);
    EXPECT_EQ(edited.substr(0, 16), "Unsaved Edit    ");
    return edited;
  }
  // The current slot and the edit buffer as the test left them.
  void ExpectCurrent(BankWindow* w, bool combi, int bank, int number, const Bytes& record) {
    const EditState& e = s.app.State().Edit;
    EXPECT_EQ(combi ? e.CurrentCombiBank : e.CurrentProgramBank, bank);
    EXPECT_EQ(combi ? e.CurrentCombiNumber : e.CurrentProgramNumber, number);
    EXPECT_EQ(w->CurSndN->text(), w->PrGrid(bank)->item(number, 0)->text());
    EXPECT_EQ(Current(combi), record);
    EXPECT_EQ(w->CurSndT()->text(), ui::NameFromBytes(record.substr(0, 16)));
  }

  // The records every round starts from: the stand-in's.
  TritonImage original{s.standIn.Image};
  ScriptedFileChooser chooser;
};

// A right click on another slot, in the play layout where a click selects:
// the popup is that slot's and its Copy copies it; the current slot, its
// cell and the edited buffer stay, and nothing goes to the instrument.
TEST_F(UnsavedEditKeptTest, ARightClickOnAnotherSlotOpensItsPopupAndSelectsNothing) {
  struct Target {
    bool combi;
    int bank, number;
  };
  const std::vector<Target> targets = {
      {false, 0, 4}, {false, 1, 7}, {false, kMossBank, 2}, {true, 0, 4}, {true, 2, 7}};
  for (const Target& t : targets)
    for (const RightClick how : {RightClick::MenuWithThePress, RightClick::MenuAfterTheRelease, RightClick::ThroughTheWindow})
      for (const bool offline : {true, false}) {
        SCOPED_TRACE(std::string(t.combi ? "combination " : "program ") + std::to_string(t.bank) + "-" +
                     std::to_string(t.number) + ", " + Name(how) + (offline ? ", off-line" : ", on-line"));
        BankWindow* w = nullptr;
        const Bytes edited = Start(w, t.combi, offline, 0, 9);
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(HasFatalFailure());
        w->RefreshBankGrid(t.bank);
        const std::size_t sent = s.link.Sent.size();
        const Bytes clicked = Slot(t.combi, t.bank, t.number);

        w->MoreB->setValue(t.bank);  // its column scrolled into the window
        RightClickAt(w->PrGrid(t.bank), CellCenter(w->PrGrid(t.bank), t.number), how);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu, w->mnuPOP);
        EXPECT_EQ(w->mnuCopyP->text(), "&Copy: " + ui::NameFromBytes(clicked.substr(0, 16)));
        ClickItem(menu, w->mnuCopyP);

        const CopyBuffers& copies = s.app.State().Copies;
        if (t.combi)
          EXPECT_EQ(copies.Combis().Slot(0), clicked);
        else
          EXPECT_EQ(t.bank == kMossBank ? copies.Moss().Slot(0) : copies.Programs().Slot(0), clicked);
        ExpectCurrent(w, t.combi, 0, 9, edited);
        EXPECT_EQ(w->PrGrid(0)->currentRow(), 9);
        EXPECT_TRUE(w->PrGrid(0)->item(9, 1)->font().bold());
        if (t.bank != 0) {
          EXPECT_NE(w->PrGrid(t.bank)->currentRow(), t.number);
        }
        EXPECT_EQ(s.link.Sent.size(), sent);
        w->MoreB->setValue(0);
      }
}

// The popup's Load and Insert INITIAL on a slot that was only right-clicked
// write that slot; the editor keeps the current item with its edit and no
// current dump goes out. On the current slot itself the editor takes the new
// record, as before.
TEST_F(UnsavedEditKeptTest, PopupLoadAndInsertInitialReachTheEditorOnlyOnTheCurrentSlot) {
  for (const bool combi : {false, true})
    for (const bool onCurrent : {false, true})
      for (const bool insert : {false, true}) {
        SCOPED_TRACE(std::string(combi ? "combination, " : "program, ") + (insert ? "Insert INITIAL" : "Load") +
                     (onCurrent ? ", current slot" : ", another slot"));
        BankWindow* w = nullptr;
        const Bytes edited = Start(w, combi, false, 0, 9);
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(HasFatalFailure());
        const int target = onCurrent ? 9 : 7;
        auto popup = [&](int number) {
          RightClickAt(w->PrGrid(0), CellCenter(w->PrGrid(0), number), RightClick::MenuWithThePress);
          auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          EXPECT_EQ(menu, w->mnuPOP);
          return menu;
        };
        // A single-item file of slot 3, saved from its popup.
        const std::string file = (s.dir.path() / (combi ? "single.t_c" : "single.t_p")).string();
        chooser.Answers = {file};
        QMenu* menu = popup(3);
        ASSERT_NE(menu, nullptr);
        ClickItem(menu, w->mnuSaveP);
        const Bytes saved = Slot(combi, 0, 3);
        const std::size_t sent = s.link.Sent.size();

        chooser.Answers = {file};
        menu = popup(target);
        ASSERT_NE(menu, nullptr);
        ClickItem(menu, insert ? w->mnuIniP : w->mnuLoadP);

        const Bytes written = Slot(combi, 0, target);
        EXPECT_NE(written, combi ? original.Combi(0, target) : original.Program(0, target));
        if (!insert) {
          EXPECT_EQ(written, saved);
        }
        std::vector<int> functions;
        for (std::size_t i = sent; i < s.link.Sent.size(); ++i) functions.push_back(rec::Get(s.link.Sent[i], 5));
        const int currentDump = combi ? 0x49 : 0x40;
        if (onCurrent) {
          ExpectCurrent(w, combi, 0, 9, written);
          EXPECT_NE(std::find(functions.begin(), functions.end(), currentDump), functions.end());
        } else {
          ExpectCurrent(w, combi, 0, 9, edited);
          EXPECT_EQ(std::find(functions.begin(), functions.end(), currentDump), functions.end());
        }
      }
}

// The category listing of the edit layout: a right click on a row opens its
// slot's popup; the current bank stays, and so does the listing.
TEST_F(UnsavedEditKeptTest, ARightClickInTheCategoryListingKeepsTheCurrentBank) {
  const ModelProfile& p = s.app.Profile();
  for (const bool combi : {false, true})
    for (const RightClick how : {RightClick::MenuWithThePress, RightClick::MenuAfterTheRelease, RightClick::ThroughTheWindow}) {
      SCOPED_TRACE(std::string(combi ? "combination, " : "program, ") + Name(how));
      // B004 in category 3; A009 current, in the edit layout, edited there.
      ASSERT_EQ(original.TakeWhole(s.standIn.Image), "");
      Bytes b004 = combi ? original.Combi(1, 4) : original.Program(1, 4);
      rec::Set(b004, combi ? p.Combi.CategoryOffset : p.Program.CategoryOffset, 3);
      ASSERT_EQ(combi ? original.PutCombi(1, 4, b004) : original.PutProgram(1, 4, b004), "");
      BankWindow* w = nullptr;
      Start(w, combi, false, 0, 9);
      ASSERT_NE(w, nullptr);
      ASSERT_FALSE(HasFatalFailure());
      QTest::mouseClick(w->SEdit(), Qt::LeftButton);
      QApplication::setActiveWindow(w);
      ASSERT_TRUE(QTest::qWaitForWindowActive(w));
      EditName(w);
      const Bytes edited = Current(combi);
      ASSERT_EQ(edited.substr(0, 16), "Unsaved Edit    ");
      QTest::mouseClick(w->PBnCom, Qt::LeftButton);
      ASSERT_TRUE(w->BNList->isVisible());
      const int entry = w->BNList->count() - 16 + 3;
      w->BNList->scrollToItem(w->BNList->item(entry));
      QTest::mouseClick(w->BNList->viewport(), Qt::LeftButton, {}, w->BNList->visualItemRect(w->BNList->item(entry)).center());
      ASSERT_TRUE(w->CatGrid->isVisible());
      int row = -1;
      for (int r = 0; r < w->CatGrid->rowCount(); ++r)
        if (w->CatGrid->item(r, 0) && w->CatGrid->item(r, 0)->text().endsWith("004") && w->CatGrid->item(r, 3) &&
            w->CatGrid->item(r, 3)->text().toInt() == 1)
          row = r;
      ASSERT_GE(row, 0);
      const Bytes clicked = Slot(combi, 1, 4);
      const std::size_t sent = s.link.Sent.size();

      w->CatGrid->scrollToItem(w->CatGrid->item(row, 1));
      RightClickAt(w->CatGrid, w->CatGrid->visualItemRect(w->CatGrid->item(row, 1)).center(), how);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_EQ(menu, w->mnuPOP);
      EXPECT_EQ(w->mnuCopyP->text(), "&Copy: " + ui::NameFromBytes(clicked.substr(0, 16)));
      ClickItem(menu, w->mnuCopyP);

      EXPECT_EQ(combi ? s.app.State().Copies.Combis().Slot(0) : s.app.State().Copies.Programs().Slot(0), clicked);
      ExpectCurrent(w, combi, 0, 9, edited);
      EXPECT_TRUE(w->CatGrid->isVisible());
      EXPECT_FALSE(w->PrGrid(1)->isVisible());
      EXPECT_EQ(s.link.Sent.size(), sent);
      QTest::mouseClick(w->SEdit(), Qt::LeftButton);  // back to the play layout
    }
  EXPECT_EQ(original.TakeWhole(s.standIn.Image), "");
}

// Copy To Bank of a program or combination phantom bank: with the current
// slot's phantom slot empty, the other slots are written and the edit buffer
// keeps its edit, nothing sent; with it written, the editor takes the slot's
// new record.
TEST_F(UnsavedEditKeptTest, PhantomCopyToBankReloadsTheCurrentItemOnlyWhenItsSlotIsWritten) {
  for (const bool combi : {false, true})
    for (const bool written : {false, true})
      for (const bool offline : {true, false}) {
        SCOPED_TRACE(std::string(combi ? "combination" : "program") + (written ? ", current slot written" : ", current slot empty") +
                     (offline ? ", off-line" : ", on-line"));
        BankWindow* w = nullptr;
        const Bytes edited = Start(w, combi, offline, 0, 9);
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(HasFatalFailure());
        s.app.Windows().Show(combi ? WindowId::Phan_CMB : WindowId::Phan_PRG);
        auto* ph = dynamic_cast<PhantomBankWindow*>(s.app.Windows().Loaded(combi ? WindowId::Phan_CMB : WindowId::Phan_PRG));
        ASSERT_NE(ph, nullptr);
        Choose(ph->Panel(2), "Clear Bank");
        if (written) {
          Choose(ph->Panel(2), "Insert Initial Program");
        } else {
          ClickCell(ph->Grid(), 5);
          QTest::mouseClick(ph->Panel(1), Qt::LeftButton);  // " &Add Current ...": the edited item into slot 5
        }
        ASSERT_EQ(ph->Banks().Holds(ph->ShownBank(), 9), written);
        const Bytes slot9 = ph->Banks().Slot(ph->ShownBank(), 9);
        const std::size_t sent = s.link.Sent.size();

        Choose(ph->Panel(0), "&Copy To Bank", combi ? "Combi Bank &A" : "Program Bank &A");

        if (written) {
          EXPECT_EQ(Slot(combi, 0, 9), slot9);
          ExpectCurrent(w, combi, 0, 9, slot9);
        } else {
          EXPECT_EQ(Slot(combi, 0, 9), combi ? original.Combi(0, 9) : original.Program(0, 9));
          EXPECT_EQ(Slot(combi, 0, 5), edited);
          EXPECT_EQ(w->PrGrid(0)->item(5, 1)->text(), ui::NameFromBytes(edited.substr(0, 16)));
          ExpectCurrent(w, combi, 0, 9, edited);
          EXPECT_EQ(s.link.Sent.size(), sent);
        }
        ph->hide();
      }
}

// The same for the MOSS phantom banks' Copy To Program Bank F, F003 current.
TEST_F(UnsavedEditKeptTest, MossCopyToBankFReloadsTheCurrentProgramOnlyWhenItsSlotIsWritten) {
  for (const bool written : {false, true})
    for (const bool offline : {true, false}) {
      SCOPED_TRACE(std::string(written ? "current slot written" : "current slot empty") + (offline ? ", off-line" : ", on-line"));
      BankWindow* w = nullptr;
      const Bytes edited = Start(w, false, offline, kMossBank, 3);
      ASSERT_NE(w, nullptr);
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_EQ(edited.size(), static_cast<std::size_t>(form::kMossProgram));
      s.app.Windows().Show(WindowId::Phan_MOSS);
      auto* ph = dynamic_cast<Phan_MOSS*>(s.app.Windows().Loaded(WindowId::Phan_MOSS));
      ASSERT_NE(ph, nullptr);
      ASSERT_TRUE(ph->isVisible());
      Choose(ph->mnpFile[2], "Clear Bank");
      if (written) {
        Choose(ph->mnpFile[2], "Insert Initial Program");
      } else {
        ClickCell(ph->LPrGrid, 5);
        QTest::mouseClick(ph->mnpFile[1], Qt::LeftButton);  // " &Add Current Program": the edited program into slot 5
      }
      const MossPhantomBanks& banks = s.app.MossPhantom();
      ASSERT_EQ(banks.IsFilled(3), written);
      const Bytes slot3 = banks.Slot(3);
      const std::size_t sent = s.link.Sent.size();

      Choose(ph->mnpFile[0], "&Copy To Program Bank F");

      if (written) {
        EXPECT_EQ(Slot(false, kMossBank, 3), slot3);
        ExpectCurrent(w, false, kMossBank, 3, slot3);
      } else {
        EXPECT_EQ(Slot(false, kMossBank, 3), original.Program(kMossBank, 3));
        EXPECT_EQ(Slot(false, kMossBank, 5), edited);
        EXPECT_EQ(w->PrGrid(kMossBank)->item(5, 1)->text(), ui::NameFromBytes(edited.substr(0, 16)));
        ExpectCurrent(w, false, kMossBank, 3, edited);
        EXPECT_EQ(s.link.Sent.size(), sent);
      }
      ph->hide();
    }
}

}  // namespace
}  // namespace pel
