// The patch viewer: its menus per model, the listing lines and the cut of a
// long exported text.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/bytes.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/ui/text.h"
#include "midi/midi_ports.h"
#include "program/patch_list.h"
#include "program/ui/patch_view.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "tools/export_services.h"

namespace pel {
namespace {

// Drives a PatchView through an Application that works in a temporary folder, and checks its
// widgets and the text, script files and PDF it produces. Each test chooses the model before it
// installs and shows the view, fetches the window by its WindowId, and deletes it while the
// Application still exists. Listings are compared as raw strings and as the window shows them.
// Exports are followed from the click through the scripted file chooser to the stored path, the
// file on disk and the text box.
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
  Bytes r = MakeInitialProgram(kModelTriton);
  r.replace(0, 16, std::string("Grand Piano     "));
  // The zero replaces the blank between the two words, at index 5; the listing must show a blank
  // there again.
  r[5] = '\0';
  rec::Set(r, p.Program.CategoryOffset, 0x10);  // high bits set: category 0
  ASSERT_EQ(app.Image().PutProgram(0, 0, r), "");
  w->CatCheck->setChecked(true);
  w->ListProgramBank(0);
  // The heading takes 14 characters and two CR LF pairs, so the first line starts at 18. It is 39
  // long: 5 for the number and its blanks, 16 for the padded name, 4 blanks, 12 for the category
  // without its padding, and CR LF.
  EXPECT_EQ(ProgramBankListing(app.Image(), p, 0, 'A', true).substr(18, 39),
            "000  Grand Piano         [ Keyboard ]\r\n");
  EXPECT_EQ(w->windowTitle(), "Patch View - Program Bank A");
  const std::string text = w->Text1->toPlainText().toStdString();
  // The text box gives line ends back as a single \n, so the line is looked for without its CR LF.
  EXPECT_NE(text.find("000  Grand Piano         [ Keyboard ]"), std::string::npos) << text.substr(0, 200);
  const std::string raw = ProgramBankListing(app.Image(), p, 0, 'A', true);
  EXPECT_EQ(raw.substr(0, 18), "Program Bank A\r\n\r\n");
  EXPECT_EQ(raw.find('\0'), std::string::npos);
  EXPECT_NE(raw.find("\r\n001  "), std::string::npos);

  // GM variation bank 3 is image bank 16.
  EXPECT_EQ(GmBankTitle(3), " Bank GM g(3) ");
  w->ListGmBank(3);
  // The bank title brings its own leading blank, hence two blanks after the dash.
  EXPECT_EQ(w->windowTitle(), "Patch View -  Bank GM g(3) ");

  // A 40000-character export shows 32000 and the cut marker.
  const std::string shown = ShownExportText(std::string(40000, 'x'));
  // The marker is added on top of the 32000 characters, so the shown text is longer than that
  // limit.
  EXPECT_EQ(shown, std::string(32000, 'x') + "\r\n--------------Cut--------------");
  EXPECT_EQ(ShownExportText("short"), "short");
  delete w;
}

TEST(PatchViewTest, CreateDialogsWriteTheScriptsWhole) {
  test::TempDir dir;
  // Declared before app, which receives its address, so that it outlives app.
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTritonStudio, false);
  ScriptedFileChooser chooser;
  app.FileDialogs().SetChooser(&chooser);
  InstallPatchView(app, nullptr);
  app.Windows().Show(WindowId::PatchView);
  auto* w = dynamic_cast<PatchView*>(app.Windows().Loaded(WindowId::PatchView));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->mnuCCP->isEnabled());
  EXPECT_TRUE(w->mnuP->isEnabled());
  EXPECT_TRUE(w->Check3->isVisibleTo(w));

  // No Cubase path yet: Command1 runs the Create dialog, with the MIDI inputs off.
  app.Config().CubaseScriptPath.clear();
  const std::string txt = (dir.path() / "patches.txt").string();
  // Only one answer is queued: the Cakewalk dialog further down finds none and counts as
  // cancelled.
  chooser.Answers.push_back(txt);
  bool inputsOffWhileOpen = false;
  // The state is sampled while the dialog is open, because the inputs are on again once the click
  // returns.
  chooser.WhileOpen = [&] { inputsOffWhileOpen = !app.Ports().InputsEnabled; };
  w->Check4->setChecked(true);
  QTest::mouseClick(w->Command1, Qt::LeftButton);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  // This refers into chooser.Shown, which the next dialog adds to, so use it only before that
  // dialog opens.
  const FileChooserRequest& r = chooser.Shown[0];
  EXPECT_TRUE(r.Save);
  EXPECT_EQ(r.Title, "Create Cubase Patchname File");
  EXPECT_EQ(r.Filter, "Cubase Patchname File (*.txt)|*.txt|");
  EXPECT_EQ(r.DefaultExtension, "txt");
  EXPECT_EQ(r.ProposedName, (dir.path() / "Triton Studio.txt").string());
  EXPECT_TRUE(inputsOffWhileOpen);
  EXPECT_TRUE(app.Ports().InputsEnabled);
  ASSERT_GE(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], "Cubase script should be created in \n...\\CubaseXX\\Scripts\\patchnames folder");
  EXPECT_EQ(app.Config().CubaseScriptPath, txt);
  EXPECT_TRUE(app.Exports().IncludeAllGmBanks);
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(txt, written));
  EXPECT_FALSE(written.empty());
  // Only the start is compared, since the text box changes line ends and a long export is shown
  // cut.
  EXPECT_EQ(w->Text1->toPlainText().left(19), ui::TextFromBytes(written).left(19));  // the exported text shown

  // Cancel leaves the Cakewalk path at the model's name and writes nothing.
  app.Config().CakewalkScriptPath.clear();
  w->mnuWCC->trigger();
  ASSERT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(chooser.Shown[1].Title, "Create Cakewalk Instrument file");
  EXPECT_EQ(chooser.Shown[1].Filter, "Cakewalk Instrument File (*.ins)|*.ins|");
  EXPECT_EQ(chooser.Shown[1].DefaultExtension, "ins");
  EXPECT_EQ(app.Config().CakewalkScriptPath, "Triton Studio.ins");
  // This also proves that the file found after the Command2 click was written by that click.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Triton Studio.ins"));

  // With a path set, Command2 exports there at once; the relative path lies
  // in the working folder.
  QTest::mouseClick(w->Command2, Qt::LeftButton);
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Triton Studio.ins"));
  delete w;
}

TEST(PatchViewTest, PrintsTheListingInTheTextBoxFont) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  InstallPatchView(app, nullptr);
  app.Windows().Show(WindowId::PatchView);
  auto* w = dynamic_cast<PatchView*>(app.Windows().Loaded(WindowId::PatchView));
  ASSERT_NE(w, nullptr);
  w->ListProgramBank(0);
  const auto pdf = dir.path() / "bank.pdf";
  // The printer must be pointed at the PDF file before Print runs, so the output lands where the
  // test can measure it.
  w->Printer()->setOutputFormat(QPrinter::PdfFormat);
  w->Printer()->setOutputFileName(QString::fromStdString(pdf.string()));
  w->Print();
  // file_size throws when the file is missing, so a print that wrote nothing fails here too.
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  delete w;
}

}  // namespace
}  // namespace pel
