// A run killed loses at most its last seconds: A010 pasted onto A012 and
// Insert Initial on A013 through the bank window's slot popup, off line,
// with drum kit 002, user pattern 003 and the global data changed; the
// store keeper's timer runs, and the program is killed (no exit sequence).
// The next start on that folder holds the changes and their marks, and says
// in one message that the last run did not end and what the store kept.
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/edited_places.h"
#include "app/file_io.h"
#include "app/main_services.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "banks/store_keeper.h"
#include "banks/ui/bank_window.h"
#include "banks/working_store.h"
#include "combi/combi_editor.h"
#include "midi/edit_buffer_documents.h"
#include "midi/sysex_messages.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// The GM file's message, said at every start here (the file is missing).
void LeaveOutGmFileMessage(std::vector<std::string>& messages) {
  std::erase_if(messages, [](const std::string& m) { return m.find(kGmBankFileName) != std::string::npos; });
}

// The program as it runs: the bank windows on line to the stand-in, the
// editor holding what the instrument holds, and the store keeper on a
// timer ticked by hand.
struct KilledRun : test::StandInWindows {
  KilledRun() {
    TakeInstrumentsMemory();
    s.app.Image().SettleAll();
    EXPECT_TRUE(SaveStoreAtExit(s.app));  // the store the run started from
    s.app.FileDialogs().SetChooser(&chooser);
    Install(kBanks);
    RouteKeys();
    keeper = std::make_unique<StoreKeeper>(s.app, std::make_unique<ManualTimer>());
  }
  ~KilledRun() override { keeper.reset(); }
  void Tick() {
    EXPECT_TRUE(static_cast<ManualTimer&>(keeper->TickTimer()).Tick());
    keeper->WaitForWrites();
  }

  ScriptedFileChooser chooser;
  std::unique_ptr<StoreKeeper> keeper;
};

TEST(StoreAfterKill, TheNextStartHoldsTheChangesAndTheirMarksAndSaysTheRunDidNotEnd) {
  KilledRun run;
  test::StandInSession& s = run.s;
  const ModelProfile& p = s.app.Profile();
  s.app.RunFlags().OfflineMode = true;
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 10, &BankWindow::mnuCopyP));
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 12, &BankWindow::mnuPasteP));
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 13, &BankWindow::mnuIniP));
  EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
  TritonImage& image = s.app.Image();
  ASSERT_TRUE(image.Program(0, 12) == image.Program(0, 10));
  ASSERT_FALSE(image.Program(0, 13) == s.standIn.Image.Program(0, 13));
  Bytes kit = image.DrumKit(2);
  rec::Put(kit, 1, "KILLED KIT      ");
  ASSERT_EQ(image.PutDrumKit(2, kit), "");
  const Bytes pattern = test::FormedPattern(3);
  ASSERT_FALSE(pattern == image.Pattern(p.FirstUserPattern + 3));
  ASSERT_EQ(image.PutPattern(p.FirstUserPattern + 3, pattern), "");
  Bytes global = image.GlobalData();
  rec::Set(global, 1, rec::Get(global, 1) ^ 1);
  ASSERT_EQ(image.PutGlobal(global), "");
  const TritonImage::EditedPlaces marks = image.Edited();
  ASSERT_EQ(marks.Programs, (std::set<std::pair<int, int>>{{0, 12}, {0, 13}}));
  ASSERT_TRUE(s.link.Sent.empty()) << "off line nothing was sent";
  // The act rests a tick: the keeper writes it.
  run.Tick();
  run.Tick();
  EXPECT_TRUE(s.prompts.Messages.empty());

  // Killed: the next start copies nothing from this run but its folder, with
  // the lock file the killed run left.
  test::StandInSession next;
  for (const fs::directory_entry& f : fs::directory_iterator(s.dir.path()))
    fs::copy_file(f.path(), next.dir.path() / f.path().filename(), fs::copy_options::overwrite_existing);
  next.app.State().EarlierRunUnended = true;
  next.prompts.Messages.clear();
  LoadWorkingStore(next.app);
  LeaveOutGmFileMessage(next.prompts.Messages);
  const TritonImage& again = next.app.Image();
  EXPECT_TRUE(again.Program(0, 12) == image.Program(0, 12));
  EXPECT_TRUE(again.Program(0, 13) == image.Program(0, 13));
  EXPECT_TRUE(again.DrumKit(2) == kit);
  EXPECT_TRUE(again.Pattern(p.FirstUserPattern + 3) == pattern);
  EXPECT_TRUE(again.GlobalData() == global);
  EXPECT_TRUE(again.Edited() == marks);
  ASSERT_EQ(next.prompts.Messages.size(), 1u);
  const std::string& said = next.prompts.Messages[0];
  EXPECT_EQ(said.rfind("The last run of Pelmoranth with this working folder did not end", 0), 0u) << said;
  EXPECT_NE(said.find("It marks these places as changed in the editor since they last came from the instrument: " +
                      EditedProgramPlace(again, 0, 12) + ", " + EditedProgramPlace(again, 0, 13) + ", " +
                      EditedDrumKitPlace(again, 2) + ", " + EditedPatternPlace(again, p.FirstUserPattern + 3) +
                      " and the global data."),
            std::string::npos)
      << said;
}

// An edit not written, kept by the keeper of a run that was killed, comes
// back at the next start and is still there, changed, when the Program and
// Combination windows first open (they load no initial item over it).
TEST(StoreAfterKill, TheEditsPutBackStayWhenTheBankWindowsFirstOpen) {
  KilledRun run;
  test::StandInSession& s = run.s;
  s.app.RunFlags().OfflineMode = true;
  Bytes edits[2];
  for (const bool combi : {false, true}) {
    BankWindow* w = test::ShownBankWindow(s.app, combi);
    ASSERT_NE(w, nullptr);
    test::ClickCell(w->PrGrid(0), 5);
    test::Rename(w, combi ? "Kept Combi" : "Kept Program");
    edits[combi] = combi ? s.app.Combi().BuildCurrentCombi() : s.app.Program().BuildCurrentProgram();
    ASSERT_TRUE(s.app.EditBuffer(!combi).IsChanged());
  }
  run.Tick();
  run.Tick();

  struct NextRun : test::StandInWindows {
    void Open() {
      Install(kBanks);
      RouteKeys();
    }
  } next;
  for (const fs::directory_entry& f : fs::directory_iterator(s.dir.path()))
    fs::copy_file(f.path(), next.s.dir.path() / f.path().filename(), fs::copy_options::overwrite_existing);
  Application& app = next.s.app;
  app.State().EarlierRunUnended = true;
  app.RunFlags().OfflineMode = true;
  LoadWorkingStore(app, [&app] { return PutBackKeptEdits(app, true); });
  ASSERT_EQ(app.Program().BuildCurrentProgram(), edits[0]);
  ASSERT_EQ(app.Combi().BuildCurrentCombi(), edits[1]);
  next.Open();
  for (const bool combi : {false, true}) {
    SCOPED_TRACE(combi ? "the Combination window" : "the Program window");
    BankWindow* w = test::ShownBankWindow(app, combi);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(combi ? app.Combi().BuildCurrentCombi() : app.Program().BuildCurrentProgram(), edits[combi]);
    EXPECT_TRUE(app.EditBuffer(!combi).IsChanged());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().endsWith("(changed)"); })) << w->windowTitle().toStdString();
  }
  // On line, Edit over the edit put back names what No would put in its
  // place; Cancel keeps the edit and asks the instrument nothing.
  app.RunFlags().OfflineMode = false;
  BankWindow* programs = test::ShownBankWindow(app, false);
  ASSERT_NE(programs, nullptr);
  const std::size_t sent = next.s.link.Sent.size();
  next.s.prompts.Questions.clear();
  next.s.prompts.SaveAnswers = {SaveAnswer::Cancel};
  QTest::mouseClick(programs->SEdit(), Qt::LeftButton);
  EXPECT_EQ(next.s.prompts.Questions,
            std::vector<std::string>{"Write the edited program into its slot?\nA005 Kept Program\nNo replaces the edit "
                                     "with the Triton KBD's current program without writing it; Cancel keeps the "
                                     "edit."});
  EXPECT_EQ(app.Program().BuildCurrentProgram(), edits[0]);
  EXPECT_TRUE(app.EditBuffer(true).IsChanged());
  for (std::size_t i = sent; i < next.s.link.Sent.size(); ++i)
    EXPECT_NE(rec::Get(next.s.link.Sent[i], 5), sysex::kRequestCurrentProgram) << "the current program asked for";
}

// Edits of D015 and B003 kept over a kill and put back at the next start:
// the Program and Combination windows open, active, on them ("(changed)"),
// with the keys on the edited slot's grid, that slot current in it (not on
// bank A's grid). Down there selects D016 (B004): the slot below, as a
// hand's choice, not A000.
TEST(StoreAfterKill, TheWindowsOpenedOnAnEditPutBackHaveTheKeysOnItsSlot) {
  KilledRun run;
  test::StandInSession& s = run.s;
  s.app.RunFlags().OfflineMode = true;
  const std::pair<int, int> edited[2] = {{3, 15}, {1, 3}};
  for (const bool combi : {false, true}) {
    BankWindow* w = test::ShownBankWindow(s.app, combi);
    ASSERT_NE(w, nullptr);
    test::ClickCell(w->PrGrid(edited[combi].first), edited[combi].second);
    test::Rename(w, combi ? "Kept Combi" : "Kept Program");
    ASSERT_TRUE(s.app.EditBuffer(!combi).IsChanged());
  }
  run.Tick();
  run.Tick();

  struct NextRun : test::StandInWindows {
    void Open() {
      Install(kBanks);
      RouteKeys();
    }
  } next;
  for (const fs::directory_entry& f : fs::directory_iterator(s.dir.path()))
    fs::copy_file(f.path(), next.s.dir.path() / f.path().filename(), fs::copy_options::overwrite_existing);
  Application& app = next.s.app;
  app.State().EarlierRunUnended = true;
  app.RunFlags().OfflineMode = true;
  LoadWorkingStore(app, [&app] { return PutBackKeptEdits(app, true); });
  next.Open();
  const EditState& e = app.State().Edit;
  for (const bool combi : {false, true}) {
    SCOPED_TRACE(combi ? "the Combination window" : "the Program window");
    const auto [bank, number] = edited[combi];
    auto slot = [&] {
      return combi ? std::pair{e.CurrentCombiBank, e.CurrentCombiNumber}
                   : std::pair{e.CurrentProgramBank, e.CurrentProgramNumber};
    };
    ASSERT_EQ(slot(), edited[combi]);
    BankWindow* w = test::ShownBankWindow(app, combi);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->windowTitle().endsWith("(changed)"); })) << w->windowTitle().toStdString();
    EXPECT_EQ(w->CurSndN->text(), QString::fromStdString(ImageSlotName(app.Profile(), !combi, bank, number)));
    ASSERT_EQ(QApplication::focusWidget(), w->PrGrid(bank));
    EXPECT_EQ(w->PrGrid(bank)->currentRow(), number);
    EXPECT_EQ(w->PrGrid(0)->currentRow(), -1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(slot(), std::pair(bank, number + 1));
    EXPECT_EQ(w->CurSndN->text(), QString::fromStdString(ImageSlotName(app.Profile(), !combi, bank, number + 1)));
  }
}

// A start after a run that ended, and one after a run that did not end with
// nothing changed and a damaged store file: one message each time, the
// damaged file named in it.
TEST(StoreAfterKill, AStartAfterARunThatDidNotEndSaysItOnceWithTheDamagedFiles) {
  test::StandInSession first;
  ASSERT_EQ(first.app.Image().TakeWhole(first.standIn.Image), "");
  first.app.Image().SettleAll();
  ASSERT_TRUE(SaveStoreAtExit(first.app));
  const ModelProfile& p = first.app.Profile();
  ASSERT_TRUE(WriteWholeFile(CombiBankStorePath(first.dir.path(), p, 1), "cut short"));
  for (const bool unended : {false, true}) {
    test::StandInSession next;
    for (const fs::directory_entry& f : fs::directory_iterator(first.dir.path()))
      fs::copy_file(f.path(), next.dir.path() / f.path().filename(), fs::copy_options::overwrite_existing);
    next.app.State().EarlierRunUnended = unended;
    next.prompts.Messages.clear();
    LoadWorkingStore(next.app);
    LeaveOutGmFileMessage(next.prompts.Messages);
    const std::string name = CombiBankStorePath(first.dir.path(), p, 1).filename().string();
    const std::string kept = name + " (kept as " + name + ".bad)";
    const std::string damaged = DamagedStoreFilesText({kept});
    EXPECT_EQ(next.prompts.Messages,
              std::vector<std::string>{unended ? EarlierRunUnendedText(next.app.Image(), {kept}, {}) : damaged});
    if (unended) {
      EXPECT_NE(next.prompts.Messages[0].find("It marks no place as changed in the editor"), std::string::npos);
      EXPECT_NE(next.prompts.Messages[0].find(damaged), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pel
