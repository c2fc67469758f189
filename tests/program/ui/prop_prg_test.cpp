// The program property window: what it shows of a program by bank and model,
// the sample lines by oscillator mode, the combinations that use a program,
// its refresh by a received current program, and the Bank Manager's hooks.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/program_texts.h"
#include "app/ui/value_controls.h"
#include "combi/ui/combi_property.h"
#include "files/bank_manager_files.h"
#include "files/bank_manager_images.h"
#include "files/bank_order.h"
#include "files/editor_part_sends.h"
#include "program/program_editor.h"
#include "program/ui/prop_prg.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// Fixture for the program property window. A test calls Use() first, since it builds the
// Application that everything else works on, then fills the image with Program() and UseInCombi(),
// shows the window and reads its widgets through Window() and Listed().
class ProgramPropertyTest : public ::testing::Test {
 protected:
  // The model is chosen before the window is installed and hooked. A second call replaces the
  // Application, so a window loaded under the first one has to be deleted beforehand.
  void Use(int model, bool extreme = false) {
    app = std::make_unique<Application>(dir.path());
    app->ChooseModel(model, extreme);
    InstallProgramProperty(*app, nullptr);
    HookProgramProperty(*app);
  }
  // Runs before the members are destroyed, so the windows go while the Application they were built
  // on still exists. A window that was not loaded casts to null, and deleting null does nothing.
  ~ProgramPropertyTest() override {
    if (app) {
      delete dynamic_cast<PROP_PRG*>(app->Windows().Loaded(WindowId::PROP_PRG));
      delete dynamic_cast<PROP_CMB*>(app->Windows().Loaded(WindowId::PROP_CMB));
    }
  }
  // Null while the window is not loaded, so tests assert on it before use.
  PROP_PRG* Window() { return dynamic_cast<PROP_PRG*>(app->Windows().Loaded(WindowId::PROP_PRG)); }
  // Image program (bank, number): the initial program, changed by `change`.
  void Program(int bank, int number, const std::function<void(Bytes&)>& change = nullptr) {
    Bytes r = MakeInitialProgram(app->Profile().ModelCode);
    if (change) change(r);
    // PutProgram answers with a text, and an empty one means the record was stored.
    ASSERT_EQ(app->Image().PutProgram(bank, number, r), "");
  }
  // Timbre t (1-8) of a combination of the image plays image program (bank, number).
  void UseInCombi(int combiBank, int combiNumber, int t, int bank, int number) {
    // A combination already in the image is kept, so calling this twice for the same one adds a
    // second timbre, as with timbres 1 and 8 of C:005.
    Bytes c = app->Image().Combi(combiBank, combiNumber);
    if (c.empty()) {
      // The initial combination plays A:000 everywhere: elsewhere here.
      c = MakeInitialCombi(app->Profile().ModelCode);
      // Moves all eight timbres to program number 126, which no test looks up, so that only timbre
      // t set below counts as a use.
      for (int k = 1; k <= 8; ++k) rec::Set(c, app->Profile().Combi.TimbreStart(k), 126);
    }
    const int at = app->Profile().Combi.TimbreStart(t);
    // BankOrder maps a stored bank byte to a bank index. The reverse is found by trying the bytes
    // from 0 up and keeping the first that gives the wanted bank.
    int stored = -1;
    for (int b = 0; b < 128 && stored < 0; ++b)
      if (BankOrder(app->Profile(), b) == bank) stored = b;
    rec::Set(c, at, number);
    // A timbre starts with its program number, and the bank byte follows it.
    rec::Set(c, at + 1, stored);
    ASSERT_EQ(app->Image().PutCombi(combiBank, combiNumber, c), "");
  }
  // Reads the rows in display order, whether or not the list is visible.
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (int i = 0; i < Window()->List1->count(); ++i) out.push_back(Window()->List1->item(i)->text().toStdString());
    return out;
  }

  test::TempDir dir;
  std::unique_ptr<Application> app;
};

TEST_F(ProgramPropertyTest, RealProgramNumbersAndUseInCombinations) {
  Use(kModelTriton);
  const auto file = test::InstrumentFile("bank1-patch1-korgtriton-noisystabber.syx");
  if (file.empty()) GTEST_SKIP() << "instrument test data not present";
  Bytes dump;
  ASSERT_TRUE(ReadWholeFile(file, dump));
  test::InstrumentStandIn standIn(kModelTriton);
  standIn.Feed(dump);
  ASSERT_EQ(app->Image().PutProgram(0, 0, standIn.Image.Program(0, 0)), "");
  app->Image().FileTitle = "noisy.tri";
  UseInCombi(2, 5, 1, 0, 0);
  UseInCombi(2, 5, 8, 0, 0);
  UseInCombi(0, 9, 3, 1, 0);  // another bank: not listed

  ASSERT_TRUE(app->SendHooks().ShowProgramProperty);
  app->SendHooks().ShowProgramProperty(app->Image(), 0, 0, 0);
  PROP_PRG* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(app->Windows().IsOpen(WindowId::PROP_PRG));
  EXPECT_EQ(w->PrgPNo->Text(), "A:000");
  EXPECT_EQ(w->PrgPname->Text().substr(0, 13), "Noisy Stabber");
  // The title keeps the name's full 16 characters with their padding, then three spaces and the
  // file title.
  EXPECT_EQ(w->windowTitle().toStdString(), app->Image().Program(0, 0).substr(0, 16) + "   noisy.tri");
  EXPECT_EQ(w->SSComb->text(), "A:000 - used in Combinations");
  EXPECT_FALSE(w->SSComb->isHidden());
  EXPECT_TRUE(w->List1->isHidden());

  QTest::mouseClick(w->SSComb, Qt::LeftButton);
  EXPECT_FALSE(w->List1->isHidden());
  // Counts combinations, not timbres: C:005 uses the program on timbres 1 and 8 but adds one, and
  // both numbers end up on its single line.
  EXPECT_EQ(w->InCmb->Text(), "1");
  const std::string name = app->Image().Combi(2, 5).substr(0, 16);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"C:005 " + name + " Chn . 1 . 8"}));

  // GM program 0 reads GM:001.
  Program(app->Profile().ProgramBankCount, 0);
  // ProgramBankCount is itself the index of the GM bank, just past the ordinary banks. Showing
  // another program in the same open window also hides the earlier search result.
  ShowProgramProperty(*app, app->Image(), app->Profile().ProgramBankCount, 0, 0);
  EXPECT_EQ(w->PrgPNo->Text(), "GM:001");
  EXPECT_TRUE(w->List1->isHidden());

  // Esc closes it.
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(app->Windows().IsOpen(WindowId::PROP_PRG));
  // Closing only posts the deletion. No event loop runs here, so the event is delivered by hand,
  // and w must not be used afterwards.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(app->Windows().Loaded(WindowId::PROP_PRG), nullptr);
}

TEST_F(ProgramPropertyTest, SampleLinesFollowTheOscillatorModeNumber) {
  Use(kModelTritonStudio);
  const ModelProfile& p = app->Profile();
  struct Case {
    int mode;
    // Expected visibility of the high and low sample lines of oscillators 1 and 2. Mode 1 comes
    // again at the end to prove that lines hidden by mode 2 return in the same window.
    bool h0, l0, h1, l1;
  } cases[] = {{1, true, true, true, true}, {0, true, true, false, false}, {2, true, false, false, false},
               {1, true, true, true, true}};
  for (const Case& c : cases) {
    Program(1, 7, [&](Bytes& r) { rec::Set(r, p.Program.Common.start, c.mode); });
    ShowProgramProperty(*app, app->Image(), 1, 7, 0);
    PROP_PRG* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PrgPNo->Text(), "B:007");
    // isHidden() tells whether the line itself was hidden, whatever the state of its parents.
    EXPECT_EQ(!w->VoiceH[0]->isHidden(), c.h0) << c.mode;
    EXPECT_EQ(!w->VoiceL[0]->isHidden(), c.l0) << c.mode;
    EXPECT_EQ(!w->VoiceH[1]->isHidden(), c.h1) << c.mode;
    EXPECT_EQ(!w->VoiceL[1]->isHidden(), c.l1) << c.mode;
  }
  // Every model but the LE shows five inserts.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Window()->ParV[i]->isHidden()) << i;
}

TEST_F(ProgramPropertyTest, TritonLeShowsItsOneInsertEffect) {
  Use(kModelTritonLE);
  // Writes effect type 4 at 16 past the start of the first insert, the value whose name is
  // expected below.
  Program(0, 1, [this](Bytes& r) { rec::Set(r, app->Profile().Program.IfxStarts[0] + 16, 4); });
  ShowProgramProperty(*app, app->Image(), 0, 1, 0);
  PROP_PRG* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ParV[0]->Text(), " " + app->Program().Texts().Text(TextKind::EffectTypeName, 4));
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(w->ParV[i]->isHidden()) << i;
  EXPECT_EQ(w->ParV[1]->Text(), "");
}

TEST_F(ProgramPropertyTest, ExbLettersOfProgramsAndCombinations) {
  // The Studio letters its EXB combination banks EXB-A on.
  Use(kModelTritonStudio);
  // One past the GM bank is the first EXB program bank.
  const int exbA = app->Profile().ProgramBankCount + 1;
  Program(exbA, 5);
  // Combination bank 6 must read EXB-B, so bank 5 is the one lettered EXB-A.
  UseInCombi(6, 3, 2, exbA, 5);
  ShowProgramProperty(*app, app->Image(), exbA, 5, 0);
  EXPECT_EQ(Window()->PrgPNo->Text(), "A:005");
  QTest::mouseClick(Window()->SSComb, Qt::LeftButton);
  ASSERT_EQ(Listed().size(), 1u);
  EXPECT_EQ(Listed()[0].substr(0, 10), "EXB-B:003 ");
  // The next Use() destroys this Application, and the destructor only cleans up after the last
  // one.
  delete Window();

  // The Extreme letters both from H.
  Use(kModelTritonStudio, true);
  const int h = app->Profile().ProgramBankCount + 1;
  Program(h, 127);
  // Here combination bank 5 reads H, the same letter as the first EXB program bank.
  UseInCombi(5, 0, 1, h, 127);
  ShowProgramProperty(*app, app->Image(), h, 127, 0);
  EXPECT_EQ(Window()->PrgPNo->Text(), "H:127");
  QTest::mouseClick(Window()->SSComb, Qt::LeftButton);
  ASSERT_EQ(Listed().size(), 1u);
  EXPECT_EQ(Listed()[0].substr(0, 6), "H:000 ");
  EXPECT_EQ(CombiUseLine(*app, "021000 x"), "");
}

TEST_F(ProgramPropertyTest, CurrentProgramHidesTheSearchAndFollowsReceivedPrograms) {
  Use(kModelTriton);
  Bytes program = MakeInitialProgram(kModelTriton);
  program.replace(0, 16, "First Program   ");
  app->State().Edit.CurrentProgram = program;
  // Bank -1 selects the current program in the edit state instead of one in the image, and the
  // combination search is not offered for it.
  ShowProgramProperty(*app, app->Image(), -1, 0, 0);
  PROP_PRG* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->SSComb->isHidden());
  EXPECT_EQ(w->PrgPname->Text(), "First Program   ");

  // A current program arrives while the window is open.
  program.replace(0, 16, "Second Program  ");
  // The name has to change without another ShowProgramProperty call.
  app->Midi().SendCurrentProgramDump(program, "a program was sent");
  EXPECT_EQ(w->PrgPname->Text(), "Second Program  ");

  // A too-short record shows nothing.
  app->State().Edit.CurrentProgram = "short";
  ShowProgramProperty(*app, app->Image(), -1, 0, 0);
  // The window is left as it was, still with the previous name.
  EXPECT_EQ(w->PrgPname->Text(), "Second Program  ");
}

TEST_F(ProgramPropertyTest, BankManagerImagesThroughTheHooks) {
  Use(kModelTriton);
  // Image 1 as a file opened into it leaves it.
  TritonImage opened(app->Profile(), RecordWidth::Full);
  Bytes program = MakeInitialProgram(kModelTriton);
  program.replace(0, 16, "Manager Program ");
  ASSERT_EQ(opened.PutProgram(3, 4, program), "");
  Bytes combi = MakeInitialCombi(kModelTriton);
  combi.replace(0, 16, "Manager Combi   ");
  ASSERT_EQ(opened.PutCombi(1, 2, combi), "");
  // The image is moved away here, so later lines read it back from the Bank Manager's state.
  app->BankManagerFile(1).Opened(std::move(opened), "opened.tri");
  const TritonImage& image = *app->State().BankManager.Image(1);
  app->SendHooks().ShowProgramProperty(image, 3, 4, 1);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->PrgPNo->Text(), "D:004");
  EXPECT_EQ(Window()->PrgPname->Text(), "Manager Program ");
  // The hook's last argument, the image number 1, is kept in the window.
  EXPECT_EQ(Window()->ProP_TYPE, 1);

  // The combination twin is filled too.
  ASSERT_TRUE(app->SendHooks().ShowCombiProperty);
  // Use() installs only the program window, so the combination window needs its factory before the
  // hook is called.
  app->Windows().SetFactory(WindowId::PROP_CMB, [this]() -> ManagedWindow* { return new PROP_CMB(*app); });
  app->SendHooks().ShowCombiProperty(image, 1, 2, 1);
  auto* c = dynamic_cast<PROP_CMB*>(app->Windows().Loaded(WindowId::PROP_CMB));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Summary()->CmbPname->Text(), "Manager Combi   ");
}

}  // namespace
}  // namespace pel
