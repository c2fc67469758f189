#include "banks/copy_buffers.h"
#include "tools/ui/gene_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "support/records.h"
#include "support/standin_session.h"

namespace pel {
namespace {

class GeneWindowTest : public ::testing::Test {
 protected:
  GeneWindowTest() : router(s.app.Keys()) {
    qApp->installEventFilter(&router);
    EXPECT_EQ(s.app.Image().PutProgram(0, 1, test::FormedProgram(540, 1)), "");
    EXPECT_EQ(s.app.Image().PutProgram(0, 2, test::FormedProgram(540, 2)), "");
    InstallGeneticsWindow(s.app, nullptr);
    s.app.Windows().Show(WindowId::GENE);
    // The cast gives null when no GENE window is loaded, so the tests assert the pointer before
    // using it.
    gene = dynamic_cast<GENE*>(s.app.Windows().Loaded(WindowId::GENE));
  }
  ~GeneWindowTest() override {
    qApp->removeEventFilter(&router);
    // A window unloaded by the test goes now, while the application it
    // points into is still there.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Looked up again instead of using gene, which dangles once a test has unloaded the window;
    // deleting null does nothing.
    delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(WindowId::GENE));
  }
  // Scrolls first because the click goes to a viewport position, and a row outside the visible
  // part could not be hit there.
  void ClickRow(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }

  // Must stay above router, whose constructor takes s.app.Keys(); members are built in declaration
  // order and destroyed in reverse.
  test::StandInSession s;
  KeyEventRouter router;
  GENE* gene = nullptr;
};

TEST_F(GeneWindowTest, BreedAuditionAndKeys) {
  ASSERT_TRUE(gene);
  EXPECT_TRUE(s.app.Windows().IsOpen(WindowId::GENE));
  ASSERT_EQ(gene->PrList[0]->count(), 128);
  EXPECT_EQ(gene->PrList[0]->item(1)->text().left(5), "A001 ");

  ClickRow(gene->PrList[0], 1);
  ClickRow(gene->PrList[1], 2);
  EXPECT_EQ(s.SentWith(0x40).size(), 2u);

  gene->EXCL[26]->setChecked(true);  // keep mommy's name
  QTest::mouseClick(gene->GenR[1], Qt::LeftButton);  // Morph
  ASSERT_EQ(gene->Kids->count(), 128);
  // The first 16 bytes are the name. Row 1 was picked in the first parent list, so kid 0 carries
  // program 1's name.
  EXPECT_EQ(s.app.State().Genetics.KidPrograms[0].substr(0, 16), test::FormedProgram(540, 1).substr(0, 16));

  ClickRow(gene->Kids, 5);
  EXPECT_EQ(s.SentWith(0x40).size(), 3u);
  QTest::mouseClick(gene->SSPanel3, Qt::LeftButton);
  EXPECT_EQ(gene->TopList->count(), 1);

  QTest::keyClick(gene->Kids, Qt::Key_C, Qt::ControlModifier);  // Copy
  EXPECT_TRUE(s.app.State().Copies.Programs().Filled());
  // Slot 0 holds kid 5 because row 5 was the last one clicked in Kids.
  EXPECT_EQ(s.app.State().Copies.Programs().Slot(0), s.app.State().Genetics.KidPrograms[5]);

  QTest::keyClick(gene->Kids, Qt::Key_M, Qt::ControlModifier);  // Copy Mommy to Kids
  EXPECT_EQ(gene->Kids->item(2)->text().toLatin1().toStdString(), test::FormedProgram(540, 2).substr(0, 16));

  // Auto write, bank A current: a kid click writes the current slot.
  s.app.State().Edit.CurrentProgramNumber = 9;
  gene->show();
  gene->AutoWrite->setEnabled(true);
  gene->AutoWrite->setChecked(true);
  s.Pump();
  ClickRow(gene->Kids, 1);  // the mommy bank's program 1 since Copy Mommy to Kids
  ASSERT_EQ(s.SentWith(0x4C).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x4C)[0], 7), 0x20);
  // Byte 8 carries the target slot, the 9 set as CurrentProgramNumber above.
  EXPECT_EQ(rec::Get(s.SentWith(0x4C)[0], 8), 9);
  // The slot takes it on the instrument's ACK.
  s.Pump();
  EXPECT_EQ(s.app.Image().Program(0, 9), test::FormedProgram(540, 1));

  QTest::keyClick(gene->Kids, Qt::Key_Escape);
  EXPECT_FALSE(s.app.Windows().IsOpen(WindowId::GENE));
}

TEST_F(GeneWindowTest, AReopenedWindowListsTheKidsAndTopOffspring) {
  ASSERT_TRUE(gene);
  QTest::mouseClick(gene->GenR[0], Qt::LeftButton);  // Mix
  ClickRow(gene->Kids, 7);
  QTest::mouseClick(gene->SSPanel3, Qt::LeftButton);
  s.app.Windows().Unload(WindowId::GENE);
  // Runs the pending deletion, so that the window is really gone before the next check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(s.app.Windows().Loaded(WindowId::GENE));

  s.app.Windows().Show(WindowId::GENE);
  gene = dynamic_cast<GENE*>(s.app.Windows().Loaded(WindowId::GENE));
  ASSERT_TRUE(gene);
  ASSERT_EQ(gene->Kids->count(), 128);
  EXPECT_EQ(gene->Kids->item(7)->text().toLatin1().toStdString(),
            s.app.State().Genetics.KidPrograms[7].substr(0, 16));
  ASSERT_EQ(gene->TopList->count(), 1);
  // Counted first, since the earlier kid click may already have sent messages.
  const auto before = s.SentWith(0x40).size();
  ClickRow(gene->TopList, 0);
  ASSERT_EQ(s.SentWith(0x40).size(), before + 1);
}

// The bank menus of "&Parent" follow the model.
TEST(GeneWindowMenus, BankEntriesByModel) {
  struct Case {
    int model;
    bool extreme;
    int entries;
  };
  // An entry count of 0 skips the exact size check for that case.
  for (const Case c : {Case{kModelTritonLE, false, 4}, Case{kModelTriton, false, 6}, Case{kModelTritonStudio, false, 0},
                       Case{kModelTritonStudio, true, 0}}) {
    test::StandInSession s(c.model, c.extreme);
    InstallGeneticsWindow(s.app, nullptr);
    s.app.Windows().Show(WindowId::GENE);
    auto* gene = dynamic_cast<GENE*>(s.app.Windows().Loaded(WindowId::GENE));
    ASSERT_TRUE(gene);
    const QList<QAction*> menus = gene->Par->actions();
    ASSERT_EQ(menus.size(), 2);
    const QList<QAction*> mommy = menus[0]->menu()->actions();
    if (c.entries) {
      EXPECT_EQ(mommy.size(), c.entries);
    }
    // The LE menu has 4 entries, so index 5 does not exist there.
    if (c.model != kModelTritonLE) {
      EXPECT_FALSE(mommy[5]->isEnabled());  // bank F
    }
    if (c.model == kModelTritonStudio) {
      ASSERT_GT(mommy.size(), 6);
      EXPECT_EQ(mommy[6]->text(), c.extreme ? "Program Bank &H" : "Program Bank EXB-A");
    }
    // Deleted while s still lives, as s ends with each pass of the loop.
    delete gene;
  }
}

}  // namespace
}  // namespace pel
