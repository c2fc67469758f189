// The combination arranger on line to the instrument stand-in: opened on a
// combination with its programs, its destination reset, timbres given new
// locations through Program Select, renamed through the rename box (twins
// too), the combination's location chosen in the combination picker, saved
// to and loaded from an arrangement file, and written; and the combination
// sent with its programs (the arranger's Write, "Set Combi - Programs
// Default") answered, refused and left unanswered.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/sent_acts.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "banks/category_library.h"
#include "banks/copy_buffers.h"
#include "banks/ui/lib_windows.h"
#include "combi/triton_combi_class.h"
#include "combi/ui/cmb_arr.h"
#include "combi/ui/cmb_default.h"
#include "combi/ui/combi_property.h"
#include "combi/ui/combi_windows.h"
#include "files/combi_with_programs.h"
#include "files/pcg_manager.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "program/ui/cmb_prgsel.h"
#include "shell/ui/window_hooks.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/pcg_texts.h"
#include "support/receive_fakes.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/ui/popup_menus.h"

namespace pel {
namespace {

using test::FormedCombi;
using test::FormedProgram;

// The editor's A010-A017 hold "Program 0" to "Program 7".
void PutTimbrePrograms(Application& app) {
  for (int k = 0; k < 8; ++k) {
    Bytes program = FormedProgram(540, 40 + k);
    rec::Set(program, 205, 0);
    rec::Put(program, 1, "Program " + std::to_string(k) + "        ");
    EXPECT_EQ(app.Image().PutProgram(0, 10 + k, program), "");
  }
}

// "Arranged Combi", carrying its programs: timbre t plays A(10 + t);
// timbre 5 shares timbre 2's program; timbre 7 is off.
Bytes ArrangedSource(Application& app) {
  const ModelProfile& p = app.Profile();
  Bytes c = FormedCombi(p.CombiRecordLength(), 7);
  rec::Put(c, 1, "Arranged Combi  ");
  for (int t = 0; t < 8; ++t) {
    const int at = p.Combi.TimbreStart(t + 1);
    rec::Set(c, at, t == 4 ? 11 : 10 + t);
    rec::Set(c, at + 1, 0);
    rec::Set(c, at + 2, t == 6 ? 64 : 0);
  }
  Triton_Combi_Class withPrograms(app.State());
  withPrograms.Initialize(c);
  return withPrograms.CData;
}

class CmbArrTest : public ::testing::Test {
 protected:
  CmbArrTest() : app(dir.path(), {}, &prompts), standIn(kModelTriton), link(standIn) {
    app.ChooseModel(kModelTriton, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    app.FileDialogs().SetChooser(&chooser);
    links = InstallCombiWindows(app, nullptr);
    InstallProgramPicker(app, nullptr);
    InstallCombiArranger(app, nullptr);
    PutTimbrePrograms(app);
  }
  ~CmbArrTest() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the unloaded picker
    app.Windows().SetOpen(WindowId::CmbArr, false);
    for (WindowId id : {WindowId::Cmb_PrgSel, WindowId::CmbArr, WindowId::CmbDefault})
      if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
  }
  Bytes Source() { return ArrangedSource(app); }
  CmbArr* Open() {
    ShowCombiArranger(app, Source());
    return dynamic_cast<CmbArr*>(app.Windows().Loaded(WindowId::CmbArr));
  }
  static void DoubleClick(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton); }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  test::InstrumentStandIn standIn;
  test::StandInOutput link;
  ScriptedFileChooser chooser;
  KeyEventRouter keys{app.Keys()};
  std::unique_ptr<ReceiveWindows> links;
};

// A program name with control bytes shows blanks on both sides of the arranger.
TEST_F(CmbArrTest, NamesWithControlBytesShowBlanks) {
  Bytes odd = app.Image().Program(0, 13);
  rec::Put(odd, 1, "Pro\x01gram\n3      ");
  ASSERT_EQ(app.Image().PutProgram(0, 13, odd), "");
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CMBLab[3]->Text(), " A:013  Pro gram 3      ");
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  EXPECT_EQ(w->CMBLabN[3]->Text(), " A:013  Pro gram 3      ");
}

// The arranger's "?" opens the guide at its section, in the help window.
TEST_F(CmbArrTest, TheTutorialButtonOpensTheGuideAtItsSection) {
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSHelp, Qt::LeftButton);
  HelpWindow* help = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<HelpWindow*>(top); h && h->isVisible()) help = h;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->CurrentContext(), HelpWindow::kGuideContext);
  EXPECT_EQ(help->Browser()->textCursor().block().text(), "Combinations");
  EXPECT_TRUE(prompts.Messages.empty());
  help->close();
}

TEST_F(CmbArrTest, SourceDestinationAndNewProgramLocations) {
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Combination Arranger");
  EXPECT_EQ(w->CmbPname->Text(), "Arranged Combi  ");
  EXPECT_EQ(w->CMBLab[2]->Text(), " A:012  Program 2       ");
  EXPECT_EQ(w->CNbn->Text(), "A");
  EXPECT_EQ(w->CNpr->Text(), "000");
  // No destination yet: the arrows open nothing.
  QTest::mouseClick(w->ConArr[2], Qt::LeftButton);
  EXPECT_EQ(app.Windows().Loaded(WindowId::Cmb_PrgSel), nullptr);
  EXPECT_TRUE(w->CMBLabN[2]->Text().empty());

  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  EXPECT_EQ(w->CmbPnameN->Text(), "Arranged Combi");
  EXPECT_EQ(w->CMBLabN[2]->Text(), " A:012  Program 2       ");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(w->Check1[static_cast<std::size_t>(i)]->isChecked(), i != 6);

  // The arrow opens Program Select for "Arranger Inst. 3"; a choice in bank B
  // points the timbre there.
  QTest::mouseClick(w->ConArr[2], Qt::LeftButton);
  auto* picker = dynamic_cast<Cmb_PrgSel*>(app.Windows().Loaded(WindowId::Cmb_PrgSel));
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->PickerTarget(), 3);
  EXPECT_EQ(picker->SSTool->text(), " Arranger Inst. 3");
  picker->ChooseBank(1);
  picker->ChooseRow(5);
  EXPECT_EQ(w->CMBLabN[2]->Text(), " B:005  Program 2       ");
  EXPECT_EQ(w->CMBLab[2]->Text(), " A:012  Program 2       ");  // the source stays
  // The GM bank is refused.
  w->Check1[3]->setChecked(false);
  w->SetNewProgramDes(3, app.Profile().ProgramBankCount, 0);
  EXPECT_EQ(prompts.Messages.back(), "GM Bank cannot be selected to Write Programs!");
  EXPECT_EQ(w->CMBLabN[3]->Text(), " A:013  Program 3       ");
  EXPECT_FALSE(w->Check1[3]->isChecked());  // nothing redrawn

  // Opened again on another combination: the destination stays.
  Bytes other = Source();
  rec::Put(other, 1, "Another Combi   ");
  ShowCombiArranger(app, other);
  EXPECT_EQ(w->CmbPname->Text(), "Another Combi   ");
  EXPECT_EQ(w->CMBLabN[2]->Text(), " B:005  Program 2       ");
  // The file menu's "Set Default Program Test Locations " opens the
  // default-programs window on the source.
  QAction* setDefault = w->mnuF->findChild<QAction*>("mnuSetDef");
  ASSERT_NE(setDefault, nullptr);
  EXPECT_EQ(setDefault->text(), "Set Default Program Test Locations ");
  setDefault->trigger();
  auto* defaults = dynamic_cast<CmbDefault*>(app.Windows().Loaded(WindowId::CmbDefault));
  ASSERT_NE(defaults, nullptr);
  EXPECT_TRUE(defaults->isVisible());
  EXPECT_EQ(defaults->CMBLabCMB->text(), "Another Combi   ");
  // Esc hides the window, which stays loaded.
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(app.Windows().Loaded(WindowId::CmbArr), w);
  w->close();
  EXPECT_EQ(app.Windows().Loaded(WindowId::CmbArr), w);
}

TEST_F(CmbArrTest, RenameBoxRenamesTimbreTwinsAndTheCombination) {
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  DoubleClick(w->CMBLabN[1]);  // nothing to rename yet
  EXPECT_TRUE(w->ReText->isHidden());
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);

  DoubleClick(w->CMBLabN[1]);
  ASSERT_TRUE(w->ReText->isVisible());
  EXPECT_EQ(w->ReText->text(), "Program 1       ");
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, "Twin Pad");
  QTest::keyClick(w->ReText, Qt::Key_Return);
  EXPECT_TRUE(w->ReText->isHidden());
  EXPECT_EQ(w->CMBLabN[1]->Text(), " A:011  Twin Pad        ");
  EXPECT_EQ(w->CMBLabN[4]->Text(), " A:011  Twin Pad        ");
  EXPECT_EQ(w->CMBLabN[2]->Text(), " A:012  Program 2       ");
  EXPECT_TRUE(w->isVisible());  // Enter in the box does not close the window

  DoubleClick(w->CmbPnameN);
  ASSERT_TRUE(w->ReText->isVisible());
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, "New Name");
  QTest::keyClick(w->ReText, Qt::Key_Enter);
  EXPECT_EQ(w->Model().Combi_Type_New.Name, "New Name        ");
  EXPECT_EQ(w->CmbPname->Text(), "Arranged Combi  ");

  // Esc typed in the focused box of the active window gives the old name
  // back and leaves the window open; the focus leaving the box then and the
  // commit of open edits take nothing.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  DoubleClick(w->CMBLabN[2]);
  ASSERT_TRUE(w->ReText->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), w->ReText);
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, "Cancelled Kit");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(w->ReText->isHidden());
  EXPECT_TRUE(w->isVisible());
  app.Windows().CommitOpenEdits();
  EXPECT_EQ(w->CMBLabN[2]->Text(), " A:012  Program 2       ");

  // A click on a destination label lists the combinations using its program.
  Bytes user = Source().substr(0, 448);
  rec::Put(user, 1, "User Of Eleven  ");
  ASSERT_EQ(app.Image().PutCombi(1, 7, user), "");
  QTest::mouseClick(w->CMBLabN[1], Qt::LeftButton);
  EXPECT_EQ(w->SSComb->text(), "A:011\nUsed in Combinations:");
  EXPECT_EQ(w->List1->findItems("B:007 User Of Eleven   Chn . 2 . 5", Qt::MatchExactly).size(), 1);
  EXPECT_EQ(w->InCmb->text(), QString::number(w->List1->count()));
}

// The arranger deleted (as its owner deletes it) with the rename box open,
// focused and a name typed: the box finishing its edit as Qt tears the
// window down runs nothing of the window (the sanitizer build stops on a
// call into a window half destroyed) and renames nothing.
TEST_F(CmbArrTest, DeletedWithTheRenameBoxOpenRenamesNothing) {
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  DoubleClick(w->CMBLabN[1]);
  ASSERT_TRUE(w->ReText->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), w->ReText);
  w->ReText->selectAll();
  QTest::keyClicks(w->ReText, "Not Taken");
  const TritonImage image = app.Image();
  delete w;
  EXPECT_EQ(app.Windows().Loaded(WindowId::CmbArr), nullptr);
  EXPECT_TRUE(app.Image().Program(0, 11) == image.Program(0, 11));
  EXPECT_TRUE(app.Image().Combi(0, 0) == image.Combi(0, 0));
}

TEST_F(CmbArrTest, CombinationPickerSetsTheDestinationLocation) {
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* picker = dynamic_cast<Cmb_Cmb_Sel*>(app.Windows().Loaded(WindowId::Cmb_Sel));
    ASSERT_NE(picker, nullptr);
    shown = picker->isVisible();
    // Over the arranger, which comes back on top when it closes.
    EXPECT_TRUE(picker->isWindow());
    EXPECT_EQ(picker->parentWidget(), w);
    EXPECT_EQ(picker->windowType(), Qt::Dialog);
    EXPECT_EQ(picker->Bank(), 0);
    picker->SelectBank(1);
    picker->Combo1->setCurrentRow(5);
    QTest::mouseClick(picker->Command2, Qt::LeftButton);
  });
  QTest::mouseClick(w->CNpr, Qt::LeftButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(w->CNbn->Text(), "B");
  EXPECT_EQ(w->CNpr->Text(), "005");
  EXPECT_EQ(w->Model().Combi_Type_New.CombiBn, 1);
  EXPECT_EQ(w->Model().Combi_Type_New.CombiPr, 5);
  // The next opening keeps the number and goes back to bank A.
  ShowCombiArranger(app, Source());
  EXPECT_EQ(w->CNbn->Text(), "A");
  EXPECT_EQ(w->CNpr->Text(), "005");
}

// The keyboard has no EXB banks: the picker's "xA" button is there, but
// choosing it is refused with a message and leaves bank A chosen; a location
// in that bank never reaches the arranger, and the write goes to A005.
TEST_F(CmbArrTest, TheXaButtonOfAModelWithoutExbBanksIsRefused) {
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  bool shown = false;
  QString xa, firstLine;
  int bankAfter = -1;
  QTimer::singleShot(0, [&] {
    auto* picker = dynamic_cast<Cmb_Cmb_Sel*>(app.Windows().Loaded(WindowId::Cmb_Sel));
    ASSERT_NE(picker, nullptr);
    shown = picker->isVisible();
    ASSERT_EQ(picker->SSbnk.size(), 5u);
    xa = picker->SSbnk[4]->text();
    QTest::mouseClick(picker->SSbnk[4], Qt::LeftButton);
    bankAfter = picker->Bank();
    firstLine = picker->Combo1->item(0)->text();
    QListWidget* list = picker->Combo1;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(5)).center());
    QTest::mouseClick(picker->Command2, Qt::LeftButton);
  });
  QTest::mouseClick(w->CNpr, Qt::LeftButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(xa, "xA");
  EXPECT_EQ(bankAfter, 0);
  EXPECT_TRUE(firstLine.startsWith("A000 "));
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0], "The Triton KBD has no Combination Bank xA!\nChoose one of its banks A to D.");
  EXPECT_EQ(w->CNbn->Text(), "A");
  EXPECT_EQ(w->CNpr->Text(), "005");
  // Any other road to that bank is refused as well.
  w->ChangeCMB(4, 9);
  EXPECT_EQ(prompts.Messages.size(), 2u);
  EXPECT_EQ(w->CNbn->Text(), "A");
  EXPECT_EQ(w->CNpr->Text(), "005");
  EXPECT_EQ(w->Model().Combi_Type_New.CombiBn, 0);

  const Bytes bank4 = standIn.Image.Combi(4, 5);
  for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(false);
  const std::size_t before = standIn.Received.size();
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  ASSERT_EQ(standIn.Received.size(), before + 1);
  EXPECT_EQ(rec::Get(standIn.Received[before], 5), 0x4D);
  EXPECT_EQ(standIn.Image.Combi(0, 5), w->Model().Combi_Type_New.COMBI_DATA());
  EXPECT_EQ(standIn.Image.Combi(4, 5), bank4);
}

TEST_F(CmbArrTest, ArrangementFileSavedFromTheDestinationLoadsAsTheSource) {
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  w->SaveDestination();  // no destination: no dialog
  EXPECT_TRUE(chooser.Shown.empty());
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  w->SetNewProgramDes(3, 1, 9);
  DoubleClick(w->CmbPnameN);
  w->ReText->setText("Saved Arrangement");
  QTest::keyClick(w->ReText, Qt::Key_Return);
  const auto path = (dir.path() / "saved.tcpr").string();
  chooser.Answers = {path};
  w->SaveDestination();
  ASSERT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(chooser.Shown[0].ProposedName, "Saved Arrangemen");
  EXPECT_EQ(chooser.Shown[0].DefaultExtension, "tcpr");
  EXPECT_TRUE(chooser.Shown[0].Save);

  chooser.Answers = {path};
  w->Load();
  EXPECT_EQ(w->LastLoadedFile(), path);
  EXPECT_EQ(w->CmbPname->Text(), "Saved Arrangemen");
  EXPECT_EQ(w->CMBLab[3]->Text(), " B:009  Program 3       ");
  EXPECT_EQ(w->Model().Combi_Type_Arr.CData, w->Model().Combi_Type_New.CData);
  // A file without an arrangement loads nothing.
  const auto junk = dir.path() / "junk.tcpr";
  ASSERT_TRUE(WriteWholeFile(junk, "no arrangement here"));
  chooser.Answers = {junk.string()};
  w->Load();
  EXPECT_EQ(w->CmbPname->Text(), "Saved Arrangemen");
}

TEST_F(CmbArrTest, WriteSendsTheCombinationAndTheTickedPrograms) {
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  w->SetNewProgramDes(1, 1, 100);
  w->SetNewProgramDes(4, 1, 101);
  w->ChangeCMB(2, 9);
  for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 1 || i == 4);
  const std::size_t before = standIn.Received.size();
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  std::vector<int> functions;
  for (std::size_t i = before; i < standIn.Received.size(); ++i) functions.push_back(rec::Get(standIn.Received[i], 5));
  EXPECT_EQ(functions, (std::vector<int>{0x4D, 0x4C, 0x4C}));
  EXPECT_EQ(standIn.Image.Combi(2, 9), w->Model().Combi_Type_New.COMBI_DATA());
  EXPECT_EQ(standIn.Image.Program(1, 100), app.Image().Program(0, 11));
  EXPECT_EQ(standIn.Image.Program(1, 101), app.Image().Program(0, 11));
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
}

// "Transmitting..." counts the timbres while the programs wait for their
// ACKs, and closes when the send is over.
TEST_F(CmbArrTest, TransmittingWindowFollowsTheSend) {
  InstallTransferWindows(app, nullptr);
  HookTransferWindows(app, app.Windows());
  std::vector<Bytes> replies;
  link.Receive = [&](const Bytes& reply) { replies.push_back(reply); };
  auto answer = [&] {
    ASSERT_FALSE(replies.empty());
    const Bytes r = replies.front();
    replies.erase(replies.begin());
    app.Receive().ReceiveSysEx(r);
  };
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  w->SetNewProgramDes(1, 1, 100);
  w->SetNewProgramDes(4, 1, 101);
  for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 1 || i == 4);
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  auto* trm = dynamic_cast<TRM_Z*>(app.Windows().Loaded(WindowId::TRM_Z));
  ASSERT_NE(trm, nullptr);
  EXPECT_FALSE(trm->isVisible());  // shown for the combination, closed again
  answer();                        // its ACK: timbre 2's program
  EXPECT_TRUE(trm->isVisible());
  EXPECT_EQ(trm->Progress->maximum(), 8);
  EXPECT_EQ(trm->Progress->value(), 1);
  answer();  // timbre 5's program
  EXPECT_TRUE(trm->isVisible());
  EXPECT_EQ(trm->Progress->value(), 3);
  answer();  // done
  EXPECT_FALSE(trm->isVisible());
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  EXPECT_EQ(standIn.Image.Program(1, 101), app.Image().Program(0, 11));
  for (WindowId id : {WindowId::MIDI_IO, WindowId::M_REC, WindowId::M_TRN, WindowId::TRN_SMALL, WindowId::RPQ,
                      WindowId::REC_SM, WindowId::TRM_Z, WindowId::WRITE_Edit})
    delete dynamic_cast<QWidget*>(app.Windows().Loaded(id));
}

// The instrument stops answering: OK at the first ACK time-out sends timbre
// 2's program, Cancel at the next ends the send, said naming what was not
// acknowledged and not sent. The editor's slots take only what the
// instrument acknowledged, here nothing: the combination's slot, the
// programs' slots, the rest of the image and the unsaved edit of the
// current program on timbre 5's slot stay as they were; nothing counts as
// written, so the current combination is not sent to it again.
TEST_F(CmbArrTest, SendCancelledAfterAnAckTimeOutKeepsWhatWasWrittenOnly) {
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  w->SetNewProgramDes(1, 1, 100);
  w->SetNewProgramDes(4, 1, 101);
  w->ChangeCMB(2, 9);
  for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 1 || i == 4);
  EditState& e = app.State().Edit;
  e.CurrentCombiBank = 2;
  e.CurrentCombiNumber = 9;
  e.CurrentProgramBank = 1;
  e.CurrentProgramNumber = 101;
  Bytes edited = app.Image().Program(1, 101);
  rec::Put(edited, 1, "Unsaved Edit    ");
  e.CurrentProgram = edited;
  const TritonImage before = app.Image();
  const Bytes combiBefore = e.CurrentCombi;
  standIn.AnswerWith = test::InstrumentStandIn::Answer::Silent;

  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  const Bytes combi = w->Model().Combi_Type_New.COMBI_DATA();
  const Bytes program = app.Image().Program(0, 11);
  EXPECT_TRUE(app.Transfer().CombiWithPrograms().Waiting());
  ASSERT_TRUE(app.Transfer().CombiWithPrograms().Waiting());
  prompts.Answers = {true};
  test::PastDeadlines(app);  // OK: timbre 2's program goes out
  ASSERT_EQ(prompts.Questions.size(), 1u);
  ASSERT_TRUE(app.Transfer().CombiWithPrograms().Waiting());
  // It goes out once the combination's late ACK is no longer awaited.
  test::PastLate(app);
  prompts.Answers = {false};
  test::PastDeadlines(app);  // Cancel: timbre 5's program stays behind
  EXPECT_EQ(prompts.Questions.size(), 2u);
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());

  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0].rfind("The combination send was cancelled: the Triton KBD did not answer within ", 0), 0u)
      << prompts.Messages[0];
  EXPECT_NE(prompts.Messages[0].find(" s (Timbre 2: B100 Program 1, sent and not acknowledged).\nNot acknowledged: the "
                                     "combination.\nNot sent: Timbre 5: B101 Program 1.\nThe editor's C009, B100 and "
                                     "B101 keep what they held."),
            std::string::npos)
      << prompts.Messages[0];
  EXPECT_NE(app.Image().Combi(2, 9), combi);
  EXPECT_NE(app.Image().Program(1, 100), program);
  for (int b = 0; b < TritonImage::kProgramBanks; ++b)
    for (int n = 0; n < TritonImage::kSlots; ++n) EXPECT_TRUE(app.Image().Program(b, n) == before.Program(b, n)) << b << ":" << n;
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    for (int n = 0; n < TritonImage::kSlots; ++n) EXPECT_TRUE(app.Image().Combi(b, n) == before.Combi(b, n)) << b << ":" << n;
  EXPECT_EQ(e.CurrentCombi, combiBefore);
  EXPECT_EQ(e.CurrentProgram, edited);
  EXPECT_EQ(standIn.Image.Program(1, 101), test::InstrumentStandIn(kModelTriton).Image.Program(1, 101));
}

// "Write Combination and Programs" with the instrument's answers late: at
// each deadline "Send another element ... anyway?" answered OK sends the
// next element at once. The combination's ACK, coming after both, is taken
// by the combination's own entry and sends nothing; timbre 2's late ACK the
// same; timbre 5's ERR is said of timbre 5. The refused program is not
// counted as written: its slot, the current program, is not sent to the
// instrument as the current program.
TEST_F(CmbArrTest, EachElementTakesItsOwnAnswerAndARefusedOneIsNotCountedAsWritten) {
  std::deque<Bytes> replies;
  link.Receive = [&](const Bytes& reply) { replies.push_back(reply); };
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  w->SetNewProgramDes(1, 1, 100);
  w->SetNewProgramDes(4, 1, 101);
  w->ChangeCMB(2, 9);
  for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 1 || i == 4);
  EditState& e = app.State().Edit;
  e.CurrentProgramBank = 1;
  e.CurrentProgramNumber = 101;
  const auto sentWith = [&](int function) {
    std::size_t n = 0;
    for (const Bytes& m : link.Sent) n += rec::Get(m, 5) == function ? 1 : 0;
    return n;
  };
  const std::size_t currentBefore = sentWith(0x40);
  const std::size_t programsBefore = sentWith(0x4C);
  const auto take = [&] {
    Bytes r = replies.front();
    replies.pop_front();
    return r;
  };

  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  ASSERT_EQ(replies.size(), 1u);
  const Bytes combiAck = take();
  prompts.Answers = {true, true};
  test::PastDeadlines(app);  // OK: timbre 2's program waits for the combination's late ACK
  ASSERT_EQ(prompts.Questions.size(), 1u);
  EXPECT_NE(prompts.Questions[0].find("Send another element (the combination) "), std::string::npos)
      << prompts.Questions[0];
  EXPECT_EQ(sentWith(0x4C), programsBefore);
  // The answers come, in order, late: each is taken by its own element,
  // steps nothing, and lets the next element go out.
  app.Receive().ReceiveSysEx(combiAck);
  EXPECT_EQ(sentWith(0x4C), programsBefore + 1);
  EXPECT_EQ(prompts.Questions.size(), 1u) << "the late ACK steps nothing";
  ASSERT_EQ(replies.size(), 1u);
  const Bytes timbre2Ack = take();
  test::PastDeadlines(app);  // OK: timbre 5's program, which the instrument refuses
  ASSERT_EQ(prompts.Questions.size(), 2u);
  EXPECT_NE(prompts.Questions[1].find("Send another element (Timbre 2: "), std::string::npos) << prompts.Questions[1];
  EXPECT_EQ(sentWith(0x4C), programsBefore + 1);
  standIn.AnswerWith = test::InstrumentStandIn::Answer::Err;
  app.Receive().ReceiveSysEx(timbre2Ack);
  EXPECT_EQ(sentWith(0x4C), programsBefore + 2);
  EXPECT_TRUE(prompts.Messages.empty()) << prompts.Messages[0];
  EXPECT_TRUE(app.Transfer().CombiWithPrograms().Waiting());
  ASSERT_EQ(replies.size(), 1u);
  const Bytes timbre5Err = take();
  app.Receive().ReceiveSysEx(timbre5Err);
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(
      prompts.Messages[0].rfind("The combination and its programs were not all written: the Triton KBD refused ", 0), 0u)
      << prompts.Messages[0];
  EXPECT_NE(prompts.Messages[0].find("(Timbre 5: B101 Program 1).\nThe editor's B101 keeps what it held."),
            std::string::npos)
      << prompts.Messages[0];
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  EXPECT_EQ(sentWith(0x40), currentBefore) << "the refused program is not sent as the current program";
  EXPECT_EQ(prompts.Questions.size(), 2u);
  test::PastDeadlinesAndLate(app);
  EXPECT_TRUE(app.Talk().Entries().empty());
}

// "Write Combination and Programs" (timbres 2 and 5 ticked, timbre 5's slot
// the current program) ended before every element is acknowledged: timbre
// 5's ACK never comes (its deadline), the MIDI set-up's Disable while timbre
// 2's ACK is owed (the ports change), or timbre 2's ACK late after "Send
// another element anyway?" OK, refused. The send ends once, said, naming
// the element; an element gone past whose late ERR comes is not counted;
// nothing the instrument did not acknowledge is sent to it as the current
// program, and nothing more goes out.
TEST_F(CmbArrTest, ASendEndedBeforeEveryAckCountsOnlyWhatWasAcknowledged) {
  std::deque<Bytes> replies;
  link.Receive = [&](const Bytes& reply) { replies.push_back(reply); };
  const auto answer = [&] {
    ASSERT_FALSE(replies.empty());
    const Bytes r = replies.front();
    replies.pop_front();
    app.Receive().ReceiveSysEx(r);
  };
  const auto sentWith = [&](int function) {
    std::size_t n = 0;
    for (const Bytes& m : link.Sent) n += rec::Get(m, 5) == function ? 1 : 0;
    return n;
  };
  const struct {
    const char* name;
    std::function<void()> end;
    std::string said;  // the start of the one message
    std::string element;
  } cases[] = {
      {"timbre 5's ACK never comes",
       [&] {
         answer();  // the combination's
         answer();  // timbre 2's
         replies.clear();
         test::PastDeadlines(app);
       },
       "The combination and its programs were sent; the last was not acknowledged: the Triton KBD did not answer "
       "within ",
       "(Timbre 5: "},
      {"the MIDI set-up's Disable while timbre 2's ACK is owed",
       [&] {
         answer();
         replies.clear();
         app.Transfer().MidiSetup().DisableClicked();
       },
       "The combination send was ended: the MIDI ports changed before the Triton KBD answered (Timbre 2: ",
       "(Timbre 2: "},
      {"timbre 5's ERR",
       [&] {
         answer();
         answer();
         replies.clear();
         app.Receive().ReceiveSysEx(standIn.Header() + rec::Of({0x24, 0xF7}));
       },
       "The combination and its programs were not all written: the Triton KBD refused program B101 (Timbre 5: ",
       "(Timbre 5: "},
  };
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  w->SetNewProgramDes(1, 1, 100);
  w->SetNewProgramDes(4, 1, 101);
  w->ChangeCMB(2, 9);
  for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 1 || i == 4);
  EditState& e = app.State().Edit;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::PastDeadlinesAndLate(app);
    replies.clear();
    prompts.Messages.clear();
    prompts.Questions.clear();
    e.CurrentProgramBank = 1;
    e.CurrentProgramNumber = 101;
    const std::size_t current = sentWith(0x40);
    QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
    ASSERT_TRUE(app.Transfer().CombiWithPrograms().Waiting());
    c.end();
    ASSERT_EQ(prompts.Messages.size(), 1u);
    EXPECT_EQ(prompts.Messages[0].rfind(c.said, 0), 0u) << prompts.Messages[0];
    EXPECT_NE(prompts.Messages[0].find(c.element), std::string::npos) << prompts.Messages[0];
    EXPECT_TRUE(prompts.Questions.empty());
    EXPECT_FALSE(app.Transfer().CombiWithPrograms().Running());
    EXPECT_EQ(sentWith(0x40), current) << "B101 is not sent as the current program";
    const std::size_t programs = sentWith(0x4C);
    while (!replies.empty()) answer();
    test::PastDeadlinesAndLate(app);
    EXPECT_EQ(sentWith(0x4C), programs);
    EXPECT_EQ(prompts.Messages.size(), 1u);
  }

  // Timbre 2's slot the current program, its ACK late after OK: its late
  // ERR is not counted, and said once, where the send ends; timbre 5 goes,
  // is acknowledged, and the send ends with nothing sent as the current
  // program.
  test::PastDeadlinesAndLate(app);
  replies.clear();
  prompts.Messages.clear();
  e.CurrentProgramBank = 1;
  e.CurrentProgramNumber = 100;
  const std::size_t current = sentWith(0x40);
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  answer();  // the combination's ACK: timbre 2's program goes
  replies.clear();
  prompts.Answers = {true};
  test::PastDeadlines(app);  // OK: timbre 5 waits for timbre 2's late answer
  ASSERT_EQ(prompts.Questions.size(), 1u);
  app.Receive().ReceiveSysEx(standIn.Header() + rec::Of({0x24, 0xF7}));
  EXPECT_TRUE(prompts.Messages.empty());
  answer();  // timbre 5's ACK
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Running());
  EXPECT_EQ(sentWith(0x40), current) << "B100 is not sent as the current program";
  // The send's end names it, with the editor's slot it left alone.
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"The combination and its programs were sent, but not all were acknowledged."
                                     "\nRefused after the wait for it had ended: Timbre 2: B100 Program 1.\nThe "
                                     "editor's B100 keeps what it held.\n" +
                                     MemoryProtectCause("the Triton KBD")});
}

// "Write Combination and Programs" with timbres 1 and 8 pointed at C120 and
// C127 (the window shows C:120): the question after a lost ACK and the end
// words name each element by the slot its dump went to, and the last
// element left unanswered is said as sent and not acknowledged.
TEST_F(CmbArrTest, TheSendNamesEachElementByTheSlotItsDumpWentTo) {
  std::deque<Bytes> replies;
  link.Receive = [&](const Bytes& reply) { replies.push_back(reply); };
  const auto answer = [&] {
    ASSERT_FALSE(replies.empty());
    const Bytes r = replies.front();
    replies.pop_front();
    app.Receive().ReceiveSysEx(r);
  };
  CmbArr* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  w->SetNewProgramDes(0, 2, 120);
  w->SetNewProgramDes(7, 2, 127);
  w->ChangeCMB(2, 9);
  EXPECT_NE(w->CMBLabN[0]->Text().find("C:120"), std::string::npos) << w->CMBLabN[0]->Text();
  EXPECT_NE(w->CMBLabN[7]->Text().find("C:127"), std::string::npos) << w->CMBLabN[7]->Text();
  for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 0 || i == 7);
  prompts.Messages.clear();
  prompts.Questions.clear();
  prompts.Answers = {true};
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  ASSERT_TRUE(app.Transfer().CombiWithPrograms().Waiting());
  // Timbre 1's ACK lost: the question names it by C120.
  answer();         // the combination's ACK: timbre 1 goes
  replies.clear();  // its ACK lost
  test::PastDeadlines(app);
  ASSERT_EQ(prompts.Questions.size(), 1u);
  EXPECT_NE(prompts.Questions[0].find("Send another element (Timbre 1: C120 "), std::string::npos)
      << prompts.Questions[0];
  test::PastLate(app);  // timbre 8 goes
  ASSERT_FALSE(replies.empty());
  replies.clear();  // timbre 8's ACK lost
  test::PastDeadlines(app);
  ASSERT_EQ(prompts.Messages.size(), 1u);
  EXPECT_EQ(prompts.Messages[0].rfind("The combination and its programs were sent; the last was not acknowledged: the "
                                      "Triton KBD did not answer within ",
                                      0),
            0u)
      << prompts.Messages[0];
  EXPECT_NE(prompts.Messages[0].find("(Timbre 8: C127 "), std::string::npos) << prompts.Messages[0];
  EXPECT_NE(prompts.Messages[0].find("\nNot acknowledged: Timbre 1: C120 "), std::string::npos) << prompts.Messages[0];
  EXPECT_NE(prompts.Messages[0].find("\nThe editor's C120 and C127 keep what they held."), std::string::npos)
      << prompts.Messages[0];
  EXPECT_EQ(prompts.Messages[0].find("A12"), std::string::npos) << prompts.Messages[0];
  EXPECT_EQ(prompts.Messages[0].find("not all sent"), std::string::npos) << prompts.Messages[0];
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Running());
  test::PastDeadlinesAndLate(app);
}

// A PCG file without bank B whose combination A000 plays B122 on timbre 1
// and A005 on timbre 2: the PCG Manager copies it, the combination library
// files it with Paste Add, and its Send column's arranger writes it. The
// copy carries no program for timbre 1 (none is made up), the library
// preview and the arranger name none, and ">>" leaves timbre 1 unticked, so
// that Write Combination and Programs writes the combination and timbre 2's
// program from the file. Timbre 1 ticked by hand refuses the whole send
// naming B122: nothing goes to the instrument and the editor's B122 stays.
TEST_F(CmbArrTest, ACombinationCopiedFromAPcgWithoutItsTimbresBankWritesNoMadeUpProgram) {
  const ModelProfile& p = app.Profile();
  Bytes programs;
  for (int k = 0; k < 8; ++k) {
    Bytes program = FormedProgram(540, 200 + k);
    rec::Set(program, 205, 0);
    rec::Put(program, 1, "Pcg Program " + std::to_string(k) + "   ");
    programs += program;
  }
  Bytes combi = FormedCombi(448, 11);
  rec::Put(combi, 1, "Pcg Combination ");
  rec::Set(combi, p.Combi.CategoryOffset, 0);  // filed under the category the library shows
  for (int t = 0; t < 8; ++t) {
    const int at = p.Combi.TimbreStart(t + 1);
    rec::Set(combi, at, t == 0 ? 122 : t == 1 ? 5 : t);
    rec::Set(combi, at + 1, t == 0 ? 1 : 0);
    rec::Set(combi, at + 2, t <= 1 ? 0 : 64);
  }
  const auto path = dir.path() / "no-bank-b.pcg";
  ASSERT_TRUE(WriteWholeFile(path, test::PcgFile(test::Chunk("PRG1", test::BankChunk("PBK1", 8, 540, 0, programs)) +
                                                 test::Chunk("CMB1", test::BankChunk("CBK1", 1, 448, 0, combi)))));
  Bytes b122 = FormedProgram(540, 77);
  rec::Set(b122, 205, 0);
  rec::Put(b122, 1, "Editor B122     ");
  ASSERT_EQ(app.Image().PutProgram(1, 122, b122), "");

  InstallPcgManagerWindow(app, nullptr);
  InstallLibraryWindows(app, nullptr);
  HookLibraryWindows(app);
  app.Windows().Show(WindowId::Cnt_PCG);
  auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
  ASSERT_NE(pcg, nullptr);
  chooser.Answers = {path.string()};
  pcg->Manager().OpenPCG();
  ASSERT_EQ(pcg->PCGList[1]->count(), 1);
  pcg->PCGList[1]->item(0)->setSelected(true);
  pcg->PCGList[1]->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  pcg->PreparePopup(1);
  pcg->mnuPOP->actions()[0]->trigger();
  ASSERT_EQ(app.State().Copies.Combis().Count(), 1);
  const Bytes copied = app.State().Copies.Combis().Slot(0);
  EXPECT_EQ(copied.size(), 448u + 7 * 560u);
  EXPECT_TRUE(GetEmbeddedProgram(copied, 0).empty());
  EXPECT_EQ(GetEmbeddedProgram(copied, 1), programs.substr(5 * 540, 540));
  pcg->hide();

  app.Windows().Show(WindowId::Lib_CMB);
  auto* lib = dynamic_cast<CategoryLibraryWindow*>(app.Windows().Loaded(WindowId::Lib_CMB));
  ASSERT_NE(lib, nullptr);
  QTest::mouseClick(lib->Panel(2), Qt::LeftButton);  // the Edit menu
  auto* edit = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(edit, nullptr);
  QAction* paste = nullptr;
  for (QAction* a : edit->actions())
    if (a->text().startsWith("&Paste")) paste = a;
  edit->hide();
  ASSERT_NE(paste, nullptr);
  ASSERT_TRUE(paste->isEnabled());
  paste->trigger();
  CategoryLibrary& library = app.CombiLibrary();
  ASSERT_EQ(library.Shown().size(), 1u) << library.StatusText << " / " << library.ShownCategory << " / "
                                        << (prompts.Messages.empty() ? "" : prompts.Messages.back());
  EXPECT_EQ(library.Shown()[0], copied);
  ASSERT_EQ(lib->GridX()->rowCount(), 1);
  QTableWidgetItem* arrange = lib->GridX()->item(0, 4);
  ASSERT_NE(arrange, nullptr);
  lib->GridX()->scrollToItem(arrange);
  QTest::mouseClick(lib->GridX()->viewport(), Qt::LeftButton, {}, lib->GridX()->visualItemRect(arrange).center());

  auto* w = dynamic_cast<CmbArr*>(app.Windows().Loaded(WindowId::CmbArr));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->CmbPname->Text(), "Pcg Combination ");
  EXPECT_EQ(w->CMBLab[0]->Text(), " B:122  ");
  EXPECT_EQ(w->CMBLab[1]->Text(), " A:005  Pcg Program 5   ");
  // ">>" marks only the timbres that carry a program to write: the first
  // Write writes the combination and timbre 2's program from the file.
  QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
  EXPECT_FALSE(w->Check1[0]->isChecked());
  ASSERT_TRUE(w->Check1[1]->isChecked());
  prompts.Messages.clear();
  const std::size_t before = standIn.Received.size();
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  EXPECT_TRUE(prompts.Messages.empty());
  std::vector<int> functions;
  for (std::size_t i = before; i < standIn.Received.size(); ++i) functions.push_back(rec::Get(standIn.Received[i], 5));
  // The combination's slot, A000, is the current one: once acknowledged,
  // what it holds goes to the editor's current combination too.
  EXPECT_EQ(functions, (std::vector<int>{0x4D, 0x4C, 0x49}));
  EXPECT_EQ(standIn.Image.Program(0, 5), programs.substr(5 * 540, 540));
  EXPECT_EQ(app.Image().Program(1, 122), b122);
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());

  // Timbre 1 ticked by hand: the whole send is refused naming B122.
  QTest::mouseClick(w->Check1[0], Qt::LeftButton, {}, QPoint(6, w->Check1[0]->height() / 2));  // its box
  ASSERT_TRUE(w->Check1[0]->isChecked());
  prompts.Messages.clear();
  const std::size_t written = standIn.Received.size();
  QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Program B122 was not sent to the Triton KBD: the combination "
                                                       "carries no program for timbre 1.\nNothing was sent."});
  EXPECT_EQ(standIn.Received.size(), written);
  EXPECT_EQ(app.Image().Program(1, 122), b122);
  EXPECT_FALSE(app.Transfer().CombiWithPrograms().Waiting());
  EXPECT_NE(standIn.Image.Program(1, 122).substr(0, 15), "INITIAL PROGRAM");

  for (WindowId id : {WindowId::Lib_CMB, WindowId::Cnt_PCG}) {
    app.Windows().SetOpen(id, false);
    if (ManagedWindow* m = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(m);
  }
}

// The combination sent with its programs through its two windows (the
// arranger's " Write Combination and Programs", and SEND of "Set Combi -
// Programs Default" opened from the arranger's File menu), to the
// instrument stand-in answering each element as a case says: acknowledged,
// refused, silent (OK or Cancel at "Send another element ... anyway?"). The
// editor's slots take an element only on its own ACK; the one message names
// the element unanswered or refused, every element gone past without its
// ACK, what was never sent, and the editor's slots that keep what they held.
using test::InstrumentStandIn;
using Answer = InstrumentStandIn::Answer;
using Words = std::vector<std::string>;

// The stand-in behind the MIDI output: the n-th dump it takes from now on
// is answered as AnswerNext says (beyond them: ACK); its answers wait until
// delivered.
class AnsweringInstrument : public MidiOutput {
 public:
  explicit AnsweringInstrument(InstrumentStandIn& standIn) : standIn_(standIn) {}
  void AnswerNext(std::vector<Answer> answers) {
    answers_ = std::move(answers);
    dumps_ = 0;
  }
  void SendMessage(const Bytes& m) override {
    const int function = rec::Get(m, 5);
    if (function == 0x49 || function == 0x4C || function == 0x4D) {
      standIn_.AnswerWith = dumps_ < answers_.size() ? answers_[dumps_] : Answer::Ack;
      ++dumps_;
    }
    for (Bytes& r : standIn_.Feed(m)) Replies.push_back(std::move(r));
  }
  std::deque<Bytes> Replies;

 private:
  InstrumentStandIn& standIn_;
  std::vector<Answer> answers_;
  std::size_t dumps_ = 0;
};

struct Rig {
  Rig() : app(dir.path(), {}, &prompts), standIn(kModelTriton), instrument(standIn) {
    app.ChooseModel(kModelTriton, false);
    app.RunFlags().OfflineMode = false;
    standIn.RefusalKeeps = true;
    EXPECT_EQ(app.Image().TakeWhole(standIn.Image), "");
    app.Midi().SetOutput(&instrument);
    app.FileDialogs().SetChooser(&chooser);
    links = InstallCombiWindows(app, nullptr);
    InstallProgramPicker(app, nullptr);
    InstallCombiArranger(app, nullptr);
    // The editor's slots the send writes hold names of their own.
    PutTimbrePrograms(app);
    for (const auto& [bank, number] : {std::pair{1, 100}, {1, 101}, {2, 121}, {2, 124}}) {
      Bytes program = app.Image().Program(bank, number);
      rec::Put(program, 1, "EDITOR " + std::string(1, static_cast<char>('A' + bank)) + std::to_string(number) + "     ");
      EXPECT_EQ(app.Image().PutProgram(bank, number, program), "");
    }
    Bytes combi = app.Image().Combi(2, 9);
    rec::Put(combi, 1, "EDITOR C009      ");
    EXPECT_EQ(app.Image().PutCombi(2, 9, combi), "");
  }
  ~Rig() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.Windows().SetOpen(WindowId::CmbArr, false);
    for (WindowId id : {WindowId::Cmb_PrgSel, WindowId::CmbArr, WindowId::CmbDefault})
      if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
  }
  Bytes Source() { return ArrangedSource(app); }
  // The arranger on the source, its destination C009 with timbres 2 and 5
  // (ticked) going to B100 and B101.
  CmbArr* Arranger() {
    ShowCombiArranger(app, Source());
    auto* w = dynamic_cast<CmbArr*>(app.Windows().Loaded(WindowId::CmbArr));
    if (!w) return nullptr;
    QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
    w->SetNewProgramDes(1, 1, 100);
    w->SetNewProgramDes(4, 1, 101);
    w->ChangeCMB(2, 9);
    for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 1 || i == 4);
    return w;
  }
  // The instrument's answers delivered, and, while it is silent, the
  // deadlines and late times passed until the send is over.
  void Answered() {
    for (int round = 0; round < 12; ++round) {
      while (!instrument.Replies.empty()) {
        const Bytes r = instrument.Replies.front();
        instrument.Replies.pop_front();
        app.Receive().ReceiveSysEx(r);
      }
      if (!app.Transfer().CombiWithPrograms().Running()) return;
      test::PastDeadlinesAndLate(app);
    }
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  InstrumentStandIn standIn;
  AnsweringInstrument instrument;
  ScriptedFileChooser chooser;
  std::unique_ptr<ReceiveWindows> links;
};

// How the instrument answers the combination's dump and the two programs',
// the user's answers to the questions, and what is asked and said (the
// elements named E0, E1, E2, the editor's slots S0, S1, S2, filled in by the
// road; a slot of "" is no slot of the editor: the current combination).
struct Ending {
  const char* name;
  std::vector<Answer> answers;
  std::deque<bool> ok;
  std::array<bool, 3> written;
  Words questions;  // "E0": "ACK message not received ... (E0) anyway?"
  // "" for nothing; "..." stands for "the Triton KBD did not answer within N s", "[PROTECT]" for the line
  // naming the Memory Protect, "[PROTECT0]" for it where the combination goes into a slot (not the current
  // combination, no write into the memory).
  std::string said;
};

std::vector<Ending> Endings() {
  const auto ack = Answer::Ack, err = Answer::Err, silent = Answer::Silent;
  return {
      {"every element acknowledged", {ack, ack, ack}, {}, {true, true, true}, {}, ""},
      {"the first program refused", {ack, err, ack}, {}, {true, false, false}, {},
       "The combination and its programs were not all written: the Triton KBD refused program S1 (E1).\nNothing "
       "after it was sent.\nThe editor's S1 and S2 keep what they held.[PROTECT]"},
      {"the combination refused", {err}, {}, {false, false, false}, {},
       "The combination and its programs were not all written: the Triton KBD refused R0 (E0).\nNothing after it was "
       "sent.\nThe editor's S0, S1 and S2 keep what they held.[PROTECT0]"},
      {"silent, OK twice", {silent, silent, silent}, {true, true}, {false, false, false}, {"E0", "E1"},
       "The combination and its programs were sent; the last was not acknowledged: ... (E2).\nNot acknowledged: E0 "
       "and E1.\nThe editor's S0, S1 and S2 keep what they held."},
      {"silent, OK twice, the last acknowledged", {silent, silent, ack}, {true, true}, {false, false, true},
       {"E0", "E1"},
       "The combination and its programs were sent, but not all were acknowledged.\nNot acknowledged: E0 and E1.\nThe "
       "editor's S0 and S1 keep what they held."},
      {"silent, OK, then Cancel", {ack, silent, silent}, {false}, {true, false, false}, {"E1"},
       "The combination send was cancelled: ... (E1, sent and not acknowledged).\nNot sent: E2.\nThe editor's S1 and "
       "S2 keep what they held."},
  };
}

// The names a road gives its elements and slots.
struct Names {
  std::array<std::string, 3> element, slot;
  std::string refusedCombination;  // how the ERR of the combination's dump names it
};

std::string Filled(std::string text, const Names& n) {
  const auto replace = [&](const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  const std::string protect = "\n" + MemoryProtectCause("the Triton KBD");
  replace("[PROTECT0]", n.slot[0].empty() ? std::string() : protect);
  replace("[PROTECT]", protect);
  // A slot of "" (the current combination) is no slot of the editor's.
  if (n.slot[0].empty()) {
    replace("S0, S1 and S2 keep", "S1 and S2 keep");
    replace("S0 and S1 keep what they held", "S1 keeps what it held");
  }
  for (std::size_t k = 0; k < 3; ++k) {
    replace("E" + std::to_string(k), n.element[k]);
    replace("S" + std::to_string(k), n.slot[k]);
  }
  replace("R0", n.refusedCombination);
  return text;
}

// What the editor's slots hold, and what the instrument's do.
struct Slots {
  std::function<Bytes(const TritonImage&)> combi;
  std::function<Bytes(const TritonImage&, int k)> program;  // k: 1 timbre 2's, 2 timbre 5's
};

void CheckEnding(Rig& t, const Ending& e, const Names& names, const Slots& places,
                 const std::function<void()>& send, const std::array<Bytes, 3>& sent) {
  t.Answered();  // whatever opening the windows asked
  EXPECT_EQ(t.prompts.Messages, Words{});
  const TritonImage editorBefore = t.app.Image(), instrumentBefore = t.standIn.Image;
  t.instrument.AnswerNext(e.answers);
  t.prompts.Answers = e.ok;
  send();
  // Before any answer, the editor's slots hold what they held.
  EXPECT_EQ(places.combi(t.app.Image()), places.combi(editorBefore));
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(places.program(t.app.Image(), k), places.program(editorBefore, k));
  t.Answered();
  EXPECT_FALSE(t.app.Transfer().CombiWithPrograms().Running());
  Words questions;
  for (const std::string& q : e.questions)
    questions.push_back("ACK message not received from the Triton KBD.\nSend another element (" + Filled(q, names) +
                        ") anyway?");
  EXPECT_EQ(t.prompts.Questions, questions);
  // One message, or none when everything was acknowledged.
  const Words& said = t.prompts.Messages;
  if (e.said.empty()) {
    EXPECT_EQ(said, Words{});
  } else {
    ASSERT_EQ(said.size(), 1u) << said.back();
    const std::string expected = Filled(e.said, names);
    const std::size_t gap = expected.find("...");
    if (gap == std::string::npos) {
      EXPECT_EQ(said[0], expected);
    } else {
      const std::string before = expected.substr(0, gap) + "the Triton KBD did not answer within ";
      const std::string after = expected.substr(gap + 3);
      EXPECT_EQ(said[0].rfind(before, 0), 0u) << said[0];
      EXPECT_TRUE(said[0].size() > after.size() && said[0].substr(said[0].size() - after.size()) == after)
          << said[0] << "\nexpected to end: " << after;
    }
  }
  // Each slot holds what was sent only where the instrument acknowledged it;
  // elsewhere the editor's and the instrument's keep what they held.
  if (places.combi(editorBefore) != Bytes()) {
    EXPECT_EQ(places.combi(t.app.Image()), e.written[0] ? sent[0] : places.combi(editorBefore));
    if (e.written[0] || e.answers[0] == Answer::Err) {
      EXPECT_EQ(places.combi(t.standIn.Image), e.written[0] ? sent[0] : places.combi(instrumentBefore));
    }
  }
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE("element " + std::to_string(k));
    const bool refused = e.answers.size() > static_cast<std::size_t>(k) && e.answers[k] == Answer::Err;
    EXPECT_EQ(places.program(t.app.Image(), k), e.written[k] ? sent[k] : places.program(editorBefore, k));
    if (e.written[k] || refused) {
      EXPECT_EQ(places.program(t.standIn.Image, k), e.written[k] ? sent[k] : places.program(instrumentBefore, k));
    }
  }
}

TEST(CombiSendAnswers, TheArrangersWriteTakesEachSlotOnItsOwnAck) {
  for (const Ending& e : Endings()) {
    SCOPED_TRACE(e.name);
    Rig t;
    CmbArr* w = t.Arranger();
    ASSERT_NE(w, nullptr);
    const Bytes combi = w->Model().Combi_Type_New.COMBI_DATA();
    const Bytes program = t.app.Image().Program(0, 11);
    const Names names{{"the combination", "Timbre 2: B100 Program 1", "Timbre 5: B101 Program 1"},
                      {"C009", "B100", "B101"},
                      "combination C009"};
    const Slots places{[](const TritonImage& i) { return i.Combi(2, 9); },
                      [](const TritonImage& i, int k) { return i.Program(1, k == 1 ? 100 : 101); }};
    CheckEnding(t, e, names, places, [&] { QTest::mouseClick(w->mnpFile[1], Qt::LeftButton); },
                {combi, program, program});
  }
}

// "Set Combi - Programs Default" sends the combination as the current one:
// a whole item the user puts into the editor (taken as it is sent, whatever
// the instrument answers, and no longer the lost selection's), its programs
// into the test locations C121 and C124 (first use: C120-C127).
TEST(CombiSendAnswers, TheDefaultProgramsSendPutsTheCombinationAndTakesEachSlotOnItsOwnAck) {
  for (const Ending& e : Endings()) {
    SCOPED_TRACE(e.name);
    Rig t;
    CmbArr* arranger = t.Arranger();
    ASSERT_NE(arranger, nullptr);
    QAction* item = test::PoppedUpItem(arranger->mnpFile[0], "Set Default Program Test Locations ");
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* w = dynamic_cast<CmbDefault*>(t.app.Windows().Loaded(WindowId::CmbDefault));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 1 || i == 4);
    // The selection of C005 went unanswered: the editor does not hold it.
    EditState& edit = t.app.State().Edit;
    edit.CurrentCombiBank = 2;
    edit.CurrentCombiNumber = 5;
    t.app.Midi().Selections().Asked(false, 1);
    ASSERT_NE(t.app.Midi().SelectionFault(false), "");
    const Bytes program = t.app.Image().Program(0, 11);
    const Names names{{"the combination", "Timbre 2: C121 Program 1", "Timbre 5: C124 Program 1"},
                      {"", "C121", "C124"},
                      "the current combination"};
    const Slots places{[](const TritonImage&) { return Bytes(); },
                      [](const TritonImage& i, int k) { return i.Program(2, k == 1 ? 121 : 124); }};
    CheckEnding(t, e, names, places, [&] { QTest::mouseClick(w->SendButton, Qt::LeftButton); },
                {Bytes(), program, program});
    // The combination sent is the editor's current one, the user's own,
    // whatever the instrument answered.
    EXPECT_EQ(edit.CurrentCombi.substr(0, 16), "Arranged Combi  ");
    EXPECT_EQ(t.app.Midi().SelectionFault(false), "");
  }
}


// "Send another element (Timbre 2: B100 Program 1) anyway?" up (timbres 2
// and 5 ticked, timbre 2's ACK past its deadline) while, in its own event
// loop, timbre 2's late ACK or ERR comes, the MIDI ports change or the
// arranger is unloaded; answered OK or Cancel. The send ends once, in one
// message (a late ERR named in it); an element acknowledged,
// late or not, is written into the editor's slot and is never said to be
// unacknowledged; after a change of the ports nothing more goes out.
TEST_F(CmbArrTest, WhatComesWhileTheSendAsksIsTakenAndTheSendEndsOnce) {
  enum class Meanwhile { LateAck, LateErr, PortsChanged, ArrangerUnloaded };
  const struct {
    const char* name;
    Meanwhile meanwhile;
  } events[] = {{"timbre 2's late ACK", Meanwhile::LateAck},
                {"timbre 2's late ERR", Meanwhile::LateErr},
                {"the ports changed", Meanwhile::PortsChanged},
                {"the arranger unloaded", Meanwhile::ArrangerUnloaded}};
  const auto sentWith = [&](int function) {
    std::size_t n = 0;
    for (const Bytes& m : link.Sent) n += rec::Get(m, 5) == function ? 1 : 0;
    return n;
  };
  Bytes b100 = FormedProgram(540, 90), b101 = FormedProgram(540, 91);
  rec::Put(b100, 1, "Held In B100    ");
  rec::Put(b101, 1, "Held In B101    ");
  for (const auto& event : events)
    for (const bool ok : {true, false}) {
      SCOPED_TRACE(std::string(event.name) + (ok ? ", OK" : ", Cancel"));
      ASSERT_EQ(app.Image().PutProgram(1, 100, b100), "");
      ASSERT_EQ(app.Image().PutProgram(1, 101, b101), "");
      standIn.AnswerWith = test::InstrumentStandIn::Answer::Ack;
      std::deque<Bytes> replies;
      link.Receive = [&](const Bytes& reply) { replies.push_back(reply); };
      const auto answer = [&] {
        ASSERT_FALSE(replies.empty());
        const Bytes r = replies.front();
        replies.pop_front();
        app.Receive().ReceiveSysEx(r);
      };
      CmbArr* w = Open();
      ASSERT_NE(w, nullptr);
      QTest::mouseClick(w->SSCommand1, Qt::LeftButton);
      w->SetNewProgramDes(1, 1, 100);
      w->SetNewProgramDes(4, 1, 101);
      w->ChangeCMB(2, 9);
      for (int i = 0; i < 8; ++i) w->Check1[static_cast<std::size_t>(i)]->setChecked(i == 1 || i == 4);
      prompts.Messages.clear();
      prompts.Questions.clear();
      prompts.Answers = {ok};
      QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
      answer();  // the combination's ACK: timbre 2's program goes
      ASSERT_EQ(replies.size(), 1u);
      const Bytes late = replies.front();
      replies.clear();
      const std::size_t programs = sentWith(0x4C);
      bool ran = false;
      prompts.WhileUp = [&] {
        if (ran) return;
        ran = true;
        switch (event.meanwhile) {
          case Meanwhile::LateAck: app.Receive().ReceiveSysEx(late); break;
          case Meanwhile::LateErr: app.Receive().ReceiveSysEx(standIn.Header() + rec::Of({0x24, 0xF7})); break;
          case Meanwhile::PortsChanged: app.Midi().PortsChanged("the MIDI ports changed"); break;
          case Meanwhile::ArrangerUnloaded: app.Windows().Unload(WindowId::CmbArr); break;
        }
      };
      test::PastDeadlines(app);
      prompts.WhileUp = nullptr;
      ASSERT_TRUE(ran);
      ASSERT_EQ(prompts.Questions.size(), 1u);
      EXPECT_NE(prompts.Questions[0].find("Send another element (Timbre 2: B100 "), std::string::npos)
          << prompts.Questions[0];
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      // Timbre 5's ACK, when it went.
      while (!replies.empty()) answer();
      test::PastDeadlinesAndLate(app);
      while (!replies.empty()) answer();
      test::PastDeadlinesAndLate(app);
      EXPECT_FALSE(app.Transfer().CombiWithPrograms().Running());
      const bool goesOn = ok && event.meanwhile != Meanwhile::PortsChanged;
      EXPECT_EQ(sentWith(0x4C), programs + (goesOn ? 1 : 0));
      const bool acked = event.meanwhile == Meanwhile::LateAck;
      EXPECT_EQ(app.Image().Program(1, 100) == b100, !acked);
      EXPECT_EQ(app.Image().Program(1, 101) == b101, !goesOn);
      // The send's end is said once, the late ERR in it.
      const std::size_t said = acked && goesOn ? 0u : 1u;
      ASSERT_EQ(prompts.Messages.size(), said) << (prompts.Messages.empty() ? "" : prompts.Messages.back());
      if (!prompts.Messages.empty()) {
        const std::string& end = prompts.Messages.back();
        if (acked) {
          EXPECT_EQ(end.find("Timbre 2: B100 Program 1, sent and not acknowledged"), std::string::npos) << end;
          EXPECT_EQ(end.find("Not acknowledged"), std::string::npos) << end;
          EXPECT_EQ(end.find("B100 keep"), std::string::npos) << end;
        }
        if (event.meanwhile == Meanwhile::LateErr) {
          EXPECT_NE(end.find(ok ? "Refused after the wait for it had ended: Timbre 2: B100 "
                                : "Timbre 2: B100 Program 1, refused after its wait had ended"),
                    std::string::npos)
              << end;
        }
        if (event.meanwhile == Meanwhile::PortsChanged && ok) {
          EXPECT_NE(end.find("the MIDI ports changed"), std::string::npos) << end;
        }
      }
      if (event.meanwhile == Meanwhile::ArrangerUnloaded) {
        EXPECT_EQ(app.Windows().Loaded(WindowId::CmbArr), nullptr);
      }
      test::PastDeadlinesAndLate(app);
    }
}

}  // namespace
}  // namespace pel
