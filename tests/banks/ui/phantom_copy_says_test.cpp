// A phantom bank's Copy To Bank places only the slots it holds: once copied
// it says which slots of the editor's bank were replaced and which kept
// what they held; a phantom bank holding nothing copies nothing and says
// so. The program, combination and MOSS phantom banks alike, through their
// panels' menus.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "banks/phantom_banks.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/phan_windows.h"
#include "combi/combi_editor.h"
#include "files/part_files.h"
#include "moss/moss_phantom.h"
#include "moss/ui/lib_moss.h"
#include "moss/ui/phan_moss.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/test_paths.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/standin_windows.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::ClickCell;

class PhantomCopySaysTest : public ::testing::Test, protected test::StandInWindows {
 protected:
  PhantomCopySaysTest() {
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    s.app.RunFlags().OfflineMode = true;
    Install(kPhantoms | kBanks | kMossLibrary);
    RouteKeys();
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
      ASSERT_TRUE(found->isEnabled());
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
      return;
    }
    QAction* inner = Item(found->menu(), sub);
    menu->hide();
    ASSERT_NE(inner, nullptr) << sub.toStdString();
    ASSERT_TRUE(inner->isEnabled());
    inner->trigger();
  }
  std::vector<Bytes> Bank(bool combi, int bank) {
    return combi ? s.app.Image().CombiBank(bank) : s.app.Image().ProgramBank(bank);
  }
};

// The current item put into phantom slots 5 and 9 by Add Current, then Copy
// To Bank A: only A005 and A009 change, and one message names the runs kept.
// Cleared, the phantom bank copies nothing and says so.
TEST_F(PhantomCopySaysTest, CopyToBankSaysWhichSlotsKeptWhatTheyHeld) {
  for (const bool combi : {false, true}) {
    SCOPED_TRACE(combi ? "combinations" : "programs");
    s.app.Windows().Show(combi ? WindowId::Phan_CMB : WindowId::Phan_PRG);
    auto* ph = dynamic_cast<PhantomBankWindow*>(s.app.Windows().Loaded(combi ? WindowId::Phan_CMB : WindowId::Phan_PRG));
    ASSERT_NE(ph, nullptr);
    const std::string entry = combi ? "combi Bank 000" : "Program Bank 000";
    const std::string what = combi ? "combination" : "program";
    ASSERT_EQ(ph->ShownBank(), 0);
    Choose(ph->Panel(2), "Clear Bank");
    const std::vector<Bytes> before = Bank(combi, 0);

    s.prompts.Messages.clear();
    Choose(ph->Panel(0), "&Copy To Bank", combi ? "Combi Bank &A" : "Program Bank &A");
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{entry + "\nThis phantom bank holds no " + what + "s.\nNothing was copied."});
    EXPECT_TRUE(Bank(combi, 0) == before);

    // The editor's current item: A003.
    ASSERT_TRUE(combi ? s.app.Combi().LoadCombiIntoEditor(test::LoadKey(), s.app.Image().Combi(0, 3))
                      : s.app.Program().LoadProgramIntoEditor(test::LoadKey(), s.app.Image().Program(0, 3)));
    for (const int row : {5, 9}) {
      ClickCell(ph->Grid(), row);
      QTest::mouseClick(ph->Panel(1), Qt::LeftButton);  // Add Current
      ASSERT_TRUE(ph->Banks().Holds(0, row));
    }
    s.prompts.Messages.clear();
    Choose(ph->Panel(0), "&Copy To Bank", combi ? "Combi Bank &A" : "Program Bank &A");
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{entry + "\nThis phantom bank holds 2 " + what +
                                       "s: they replaced A005 and A009; A000-A004, A006-A008 and A010-A127 kept what "
                                       "they held."});
    const std::vector<Bytes> after = Bank(combi, 0);
    for (int n = 0; n < 128; ++n) {
      if (n == 5 || n == 9)
        EXPECT_EQ(after[static_cast<std::size_t>(n)], ph->Banks().Slot(0, n)) << n;
      else
        EXPECT_EQ(after[static_cast<std::size_t>(n)], before[static_cast<std::size_t>(n)]) << n;
    }
    ph->hide();
  }
}

// The same for the MOSS phantom banks' Copy To Program Bank F.
TEST_F(PhantomCopySaysTest, MossCopyToBankFSaysWhichSlotsKeptWhatTheyHeld) {
  EditState& e = s.app.State().Edit;
  e.CurrentProgramBank = kMossBank;
  e.CurrentProgramNumber = 3;
  ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), s.app.Image().Program(kMossBank, 3)));
  s.app.Windows().Show(WindowId::Phan_MOSS);
  auto* ph = dynamic_cast<Phan_MOSS*>(s.app.Windows().Loaded(WindowId::Phan_MOSS));
  ASSERT_NE(ph, nullptr);
  Choose(ph->mnpFile[2], "Clear Bank");
  const std::vector<Bytes> before = Bank(false, kMossBank);

  s.prompts.Messages.clear();
  Choose(ph->mnpFile[0], "&Copy To Program Bank F");
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"Program Bank 000\nThis phantom bank holds no MOSS programs.\nNothing was copied."});
  EXPECT_TRUE(Bank(false, kMossBank) == before);

  ClickCell(ph->LPrGrid, 7);
  QTest::mouseClick(ph->mnpFile[1], Qt::LeftButton);  // Add Current Program
  const MossPhantomBanks& banks = s.app.MossPhantom();
  ASSERT_TRUE(banks.IsFilled(7));
  s.prompts.Messages.clear();
  Choose(ph->mnpFile[0], "&Copy To Program Bank F");
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"Program Bank 000\nThis phantom bank holds 1 MOSS program: it replaced F007; "
                                     "F000-F006 and F008-F127 kept what they held."});
  const std::vector<Bytes> after = Bank(false, kMossBank);
  for (int n = 0; n < 128; ++n)
    EXPECT_EQ(after[static_cast<std::size_t>(n)], n == 7 ? banks.Slot(7) : before[static_cast<std::size_t>(n)]) << n;
  ph->hide();
}

}  // namespace
}  // namespace pel
