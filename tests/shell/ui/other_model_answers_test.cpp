// An instrument of another model answering the MIDI set-up's identify, while
// the program serves a Triton keyboard whose banks, phantom banks and Bank
// Manager image hold records: the program names the instrument, says once
// that it goes on serving the Triton, and loses and mixes nothing. The
// editor's image still takes and shows its own records (a program dump of
// the Triton's form lands in its slot; the Triton LE's dumps are not the
// served model's and change nothing), a phantom bank shown keeps its
// programs, the Bank Manager's bank F stays a bank of MOSS programs, File >
// Save Program Bank writes the bank's real records, and the store written at
// the quit holds what was received, for the next start.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "banks/phantom_banks.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/phan_windows.h"
#include "banks/working_store.h"
#include "files/bank_manager.h"
#include "files/bank_manager_files.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/ui/transfer_windows.h"
#include "shell/startup.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/receive_fakes.h"
#include "support/records.h"
#include "support/ui/main_window_session.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using test::InstrumentStandIn;

constexpr int kPhantomBank = 3;

class OtherModelAnswersTest : public ::testing::Test, protected test::MainWindowSession {
 protected:
  OtherModelAnswersTest() : MainWindowSession(0), le(kModelTritonLE), leLink(le) {
    bankLinks = InstallBankWindows(app, window.get(), commands.Links());
    HookBankWindows(app, commands.Services);
    InstallPhantomWindows(app, window.get());
    InstallTransferWindows(app, window.get());
    HookTransferWindows(app, app.Windows());
    app.Config().FirstRunDone = 1;  // no MIDI set-up of its own at the first activation
    window->show();
    // On line to the instrument, which is a Triton LE.
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&leLink);
    leLink.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
  }
  ~OtherModelAnswersTest() override { CloseWindows(); }

  BankWindow* Programs() {
    app.Modes().SelectMode(0);
    return dynamic_cast<BankWindow*>(app.Windows().Loaded(WindowId::BANKS_Prg));
  }
  std::string GridName(BankWindow* w, int bank, int row) {
    return w->PrGrid(bank)->item(row, 1)->text().toStdString();
  }

  InstrumentStandIn le;
  test::StandInOutput leLink;
  std::unique_ptr<ReceiveWindows> bankLinks;
};

TEST_F(OtherModelAnswersTest, AReplyOfTheTritonLeLosesAndMixesNothing) {
  const ModelProfile& p = app.Profile();
  ASSERT_EQ(p.ModelCode, kModelTriton);
  // Filled banks: programs in phantom bank 3, a program bank in the Bank
  // Manager's image 0 (bank F of its image holds MOSS programs).
  PhantomBanks& phantoms = app.ProgramPhantoms();
  for (int k = 0; k < 10; ++k)
    ASSERT_EQ(phantoms.SetPhantomSlot(kPhantomBank, k, test::WithName(test::FormedProgram(form::kProgram, k), "Kept " + std::to_string(k))), "");
  Bytes bankFile;
  for (int k = 0; k < form::kBankSlots; ++k) bankFile += test::FormedProgram(form::kProgram, 700 + k);
  ASSERT_TRUE(WriteWholeFile(dir.path() / "bank.pbk", bankFile));
  BankManager manager(app);
  manager.CurrentImage = 0;
  manager.LoadDroppedFile((dir.path() / "bank.pbk").string(), 0);
  const int managerBank = manager.Image().ShownProgramBank;
  ASSERT_EQ(manager.Image().Program(managerBank, 9), test::FormedProgram(form::kProgram, 709));
  prompts.Messages.clear();

  // The MIDI set-up, from the main window's menu, asks who is there.
  window->mnuMidi->trigger();
  auto* setup = dynamic_cast<MIDI_IO*>(app.Windows().Loaded(WindowId::MIDI_IO));
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->windowTitle(), "KORG TRITON LE 61 / System 01-3 / Version 01-1");
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"The instrument that answered is a Triton LE, and Pelmoranth serves the Triton "
                                     "KBD: it goes on serving the Triton KBD, and what it holds stays as it is.\n"
                                     "To serve the Triton LE, choose it in the Synth Model menu; the program then "
                                     "closes, to start again as that model."});
  EXPECT_EQ(app.Profile().ModelCode, kModelTriton);
  EXPECT_EQ(app.Image().Profile().ModelCode, kModelTriton);
  EXPECT_EQ(app.Image().FormFault(), "");
  EXPECT_EQ(app.Image().ProgramSlotSize(0), form::kProgram);
  EXPECT_EQ(manager.Image().ProgramSlotSize(kMossBank), form::kMossProgram) << "bank F stays a MOSS bank";
  EXPECT_EQ(manager.Image().FormFault(), "");
  EXPECT_EQ(manager.Image().Program(managerBank, 9), test::FormedProgram(form::kProgram, 709));

  // A program dump of the Triton's form lands in A005 and the bank window
  // shows it; the LE's own dump for A006 is not the served model's.
  BankWindow* banks = Programs();
  ASSERT_NE(banks, nullptr);
  const Bytes a006 = app.Image().Program(0, 6);
  const Bytes received = test::WithName(test::FormedProgram(form::kProgram, 55), "Received A005");
  app.Receive().ReceiveSysEx(test::SlotDump(p, 0x4C, 0, 5, received));
  app.Receive().ReceiveSysEx(test::SlotDump(le.Profile, 0x4C, 0, 6, test::FormedProgram(form::kLeProgram, 66)));
  EXPECT_EQ(app.Image().Program(0, 5), received);
  EXPECT_EQ(app.Image().Program(0, 6), a006);
  EXPECT_EQ(GridName(banks, 0, 5), "Received A005   ");
  EXPECT_EQ(app.Image().FormFault(), "");

  // The phantom bank shown keeps its programs.
  banks->mnuPhS->trigger();
  auto* phantom = dynamic_cast<PhantomBankWindow*>(app.Windows().Loaded(WindowId::Phan_PRG));
  ASSERT_NE(phantom, nullptr);
  QListWidget* list = phantom->Combo1();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(kPhantomBank)).center());
  ASSERT_EQ(list->currentRow(), kPhantomBank);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(phantoms.Slot(kPhantomBank, k).substr(0, 6), "Kept " + std::to_string(k)) << k;
    EXPECT_EQ(phantom->Grid()->item(k, 1)->text().trimmed().toStdString(), "Kept " + std::to_string(k)) << k;
  }

  // Save Program Bank > A writes the bank's own records.
  const fs::path saved = dir.path() / "bank-a.pbk";
  chooser.Answers = {saved.string()};
  banks->mnusvSB[0]->trigger();
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(saved, written));
  ASSERT_EQ(written.size(), static_cast<std::size_t>(form::BankSize(form::kProgram)));
  for (int k = 0; k < form::kBankSlots; ++k)
    ASSERT_EQ(written.substr(static_cast<std::size_t>(k) * form::kProgram, form::kProgram), app.Image().Program(0, k)) << k;

  // The quit writes the Triton's store: the next start finds the program received.
  prompts.SaveAnswers = {SaveAnswer::Discard, SaveAnswer::Discard};  // the image's and the phantom bank's questions
  window->close();
  ASSERT_TRUE(window->ExitSequenceRan());
  EXPECT_FALSE(fs::exists(dir.path() / "tleprg0.dat"));
  RecordingPrompts nextPrompts;
  Application next(dir.path(), TimerFactory{}, &nextPrompts);
  RunEntryProcedure(next, [] { return ModelChoiceOfButton(0); });
  LoadWorkingData(next);
  EXPECT_EQ(next.Profile().ModelCode, kModelTriton);
  EXPECT_EQ(next.Image().Program(0, 5), received);
}

}  // namespace
}  // namespace pel
