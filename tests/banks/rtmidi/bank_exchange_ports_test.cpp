// A slot exchange of the combination window over the program's real port
// layer, against the instrument stand-in behind real ports on the private
// JACK server that test.sh starts.
#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/application.h"
#include "banks/ui/bank_window.h"
#include "midi/rtmidi/rtmidi_system.h"
#include "midi/ui/qt_midi_pump.h"
#include "midi/ui/transfer_windows.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/rtmidi/standin_port.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

class BankExchangePortsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = test::PortsMissing(system); !why.empty()) GTEST_SKIP() << why;
    // The process id in the port name keeps two runs on one server apart.
    port = std::make_unique<test::StandInPort>(standIn, system.ApiName(), "Triton stand-in " + std::to_string(getpid()));
    app.ChooseModel(kModelTriton, false);
    // Both sides start from the same image, so a record read from the editor is also what the
    // instrument holds.
    ASSERT_EQ(app.Image().TakeWhole(standIn.Image), "");
    app.Ports().Attach(&system);
    ASSERT_TRUE(test::ChooseStandInPorts(app, *port));
    ASSERT_TRUE(app.Ports().OpenMidiPorts()) << (prompts.Messages.empty() ? "" : prompts.Messages[0]);
    app.RunFlags().OfflineMode = false;
    InstallTransferWindows(app, nullptr);
    HookTransferWindows(app, app.Windows());
    midiSetup = dynamic_cast<QWidget*>(app.Windows().Get(WindowId::MIDI_IO));
    links = InstallBankWindows(app, nullptr, commands.Links());
    HookBankWindows(app, commands.Services);
  }
  void TearDown() override {
    // Windows that were never loaded are passed over. The cast crosses from ManagedWindow to the
    // widget, and deleting a null result does nothing.
    for (WindowId id : {WindowId::BANKS_Cmb, WindowId::TRM_Z, WindowId::TRN_SMALL, WindowId::RPQ})
      if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
    delete midiSetup;
    // app is declared before system and so outlives it: the ports are closed here, while system
    // still exists.
    app.Ports().CloseMidiPorts();
  }

  // Members are destroyed in reverse order, so each one stands after those it was given: app after
  // dir and prompts, pump after system, port after standIn.
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  RtMidiSystem system{"Pelmoranth test " + std::to_string(getpid())};
  QtMidiPump pump{system};
  InstrumentStandIn standIn;
  std::unique_ptr<test::StandInPort> port;
  MainCommands commands{app};
  std::unique_ptr<ReceiveWindows> links;
  QWidget* midiSetup = nullptr;
};

TEST_F(BankExchangePortsTest, OneSlotGoesOutAndTheAckSendsTheOther) {
  app.Modes().SelectMode(1);
  auto* w = dynamic_cast<BankWindow*>(app.Windows().Loaded(WindowId::BANKS_Cmb));
  ASSERT_NE(w, nullptr);
  // Both records are copied now, because the exchange overwrites the slots they came from.
  const Bytes a = app.Image().Combi(0, 1), b = app.Image().Combi(2, 6);
  // Messages received during set-up are counted here, so before + 1 is the first slot and before +
  // 2 the second.
  const std::size_t before = port->With([](InstrumentStandIn& s) { return s.Received.size(); });
  ASSERT_TRUE(w->StartSlotDrag(0, 1));
  w->DropOnSlot(2, 6);
  auto* trm = dynamic_cast<TRM_Z*>(app.Windows().Loaded(WindowId::TRM_Z));
  ASSERT_NE(trm, nullptr);
  // Before the ACK: one slot on its way, the bar at half.
  EXPECT_TRUE(trm->isVisible());
  EXPECT_EQ(trm->Progress->value(), 50);
  ASSERT_TRUE(port->WaitForReceived(before + 1, 10000));
  // The ACK arrives through the port and sends the second slot.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !app.Waits().Waiting(WaitFor::Exchange); }, 10000));
  ASSERT_TRUE(port->WaitForReceived(before + 2, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !trm->isVisible(); }, 5000));
  EXPECT_EQ(port->With([](InstrumentStandIn& s) { return s.Image.Combi(0, 1); }), b);
  EXPECT_EQ(port->With([](InstrumentStandIn& s) { return s.Image.Combi(2, 6); }), a);
  // Row 6 is the slot dropped on: it now shows the first 16 bytes of the record dragged from bank
  // 0, slot 1.
  EXPECT_EQ(w->PrGrid(2)->item(6, 1)->text().toStdString(), a.substr(0, 16));

  // Esc before the ACK ends the exchange: the target is not sent, said
  // once, and no later ACK sends it.
  QTest::qWait(500);
  // Without an answer the second exchange is still waiting when Esc is pressed.
  port->With([](InstrumentStandIn& s) {
    s.AnswerWith = InstrumentStandIn::Answer::Silent;
    return 0;
  });
  ASSERT_TRUE(w->StartSlotDrag(1, 0));
  w->DropOnSlot(1, 1);
  // Counted after the drop, so said + 1 allows for the cancel's message alone.
  const std::size_t said = prompts.Messages.size();
  QTest::keyClick(trm, Qt::Key_Escape);
  EXPECT_FALSE(trm->isVisible());
  // Events run on for 200 ms, so a second message or a late send would have time to show.
  QTest::qWait(200);
  EXPECT_FALSE(app.Waits().Waiting(WaitFor::Exchange));
  ASSERT_EQ(prompts.Messages.size(), said + 1);
  // rfind from position 0 tests the prefix only. B001 is the drop target, bank 1 slot 1.
  EXPECT_EQ(prompts.Messages.back().rfind("Combination B001 was not sent to the Triton KBD: it was cancelled", 0), 0u);
}

}  // namespace
}  // namespace pel
