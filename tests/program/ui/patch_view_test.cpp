// The patch viewer: its menus per model, the listing lines and the cut of a
// long exported text.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/bytes.h"
#include "program/patch_list.h"
#include "program/ui/patch_view.h"
#include "support/test_paths.h"

namespace pel {
namespace {

TEST(PatchViewTest, KeyboardMenusListingAndCut) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  InstallPatchView(app, nullptr);
  app.Windows().Show(WindowId::PatchView);  // File -> P&atch Viewer
  auto* w = dynamic_cast<PatchView*>(app.Windows().Loaded(WindowId::PatchView));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  QStringList entries;
  for (QAction* a : w->mnuPrograms->actions()) entries << a->text();
  EXPECT_EQ(entries, (QStringList{"Program Bank &A", "Program Bank &B", "Program Bank &C", "Program Bank &D",
                                  "Program Bank &E", "Program Bank &F", "Program Bank G&M"}));
  EXPECT_FALSE(w->Check3->isVisibleTo(w));

  // A program with a category and a zero in its name.
  ModelProfile& p = app.Profile();
  p.ProgramCategoryNames[0] = "Keyboard        ";
  Bytes& r = app.Image().Program(0, 0);
  r.replace(0, 16, std::string("Grand Piano     "));
  r[5] = '\0';
  rec::Set(r, p.Program.CategoryOffset, 0x10);  // high bits set: category 0
  w->CatCheck->setChecked(true);
  w->ListProgramBank(0);
  EXPECT_EQ(ProgramBankListing(app.Image(), p, 0, 'A', true).substr(18, 39),
            "000  Grand Piano         [ Keyboard ]\r\n");
  EXPECT_EQ(w->windowTitle(), "Patch View - Program Bank A");
  const std::string text = w->Text1->toPlainText().toStdString();
  EXPECT_NE(text.find("000  Grand Piano         [ Keyboard ]"), std::string::npos) << text.substr(0, 200);
  const std::string raw = ProgramBankListing(app.Image(), p, 0, 'A', true);
  EXPECT_EQ(raw.substr(0, 18), "Program Bank A\r\n\r\n");
  EXPECT_EQ(raw.find('\0'), std::string::npos);
  EXPECT_NE(raw.find("\r\n001  "), std::string::npos);

  // GM variation bank 3 is image bank 16.
  EXPECT_EQ(GmBankTitle(3), " Bank GM g(3) ");
  w->ListGmBank(3);
  EXPECT_EQ(w->windowTitle(), "Patch View -  Bank GM g(3) ");

  // A 40000-character export shows 32000 and the cut marker.
  const std::string shown = ShownExportText(std::string(40000, 'x'));
  EXPECT_EQ(shown, std::string(32000, 'x') + "\r\n--------------Cut--------------");
  EXPECT_EQ(ShownExportText("short"), "short");
  delete w;
}

}  // namespace
}  // namespace pel
