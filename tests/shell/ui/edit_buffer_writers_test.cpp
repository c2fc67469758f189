// The writers of the program and combination edit buffers, each reached on
// the road the user reaches it by: a control of a window moved with real key
// events (off line, the change comes back through the update road) or a
// parameter change the instrument sends, through the receive dispatcher.
// Each change tells the buffer's document once the changes of its turn of the
// event loop are in, and the caption of the Program or Combination window
// then ends in " (changed)". The application runs on Qt timers, so a turn of
// the event loop is a real one.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <ostream>
#include <string>

#include "app/application.h"
#include "app/initial_records.h"
#include "app/ui/qt_timer.h"
#include "app/ui/value_controls.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/banks_prg.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "combi/ui/cmb_common.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_windows.h"
#include "midi/edit_buffer_documents.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "moss/moss_editor.h"
#include "moss/ui/moss_cnt.h"
#include "moss/ui/moss_window.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/section_windows.h"
#include "program/ui/tritonle_prg.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/ui/main_window_session.h"

namespace pel {
namespace {

class EditBufferWritersTest;

struct Writer {
  const char* name;
  bool programs;  // the program edit buffer, else the combination's
  bool moss;      // a MOSS program of bank F is edited
  bool online;    // on line to the instrument stand-in, else off line
  // Makes one change on its road, the edit window open.
  void (*road)(EditBufferWritersTest&);
};

void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

class EditBufferWritersTest : public ::testing::TestWithParam<Writer>, public test::MainWindowSession {
 public:
  EditBufferWritersTest() : MainWindowSession(2, QtTimerFactory()), standIn(kModelTritonStudio), link(standIn) {
    InstallProgramSectionWindows(app, window.get());
    combiLinks = InstallCombiWindows(app, window.get());
    bankLinks = InstallBankWindows(app, window.get(), commands.Links());
    HookBankWindows(app, commands.Services);
    app.Moss().BuildMossParTable();
    app.Config().MossBoardPresent = 1;
    window->show();
    if (GetParam().online) {
      app.Midi().SetOutput(&link);
      link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
      app.RunFlags().OfflineMode = false;
      // The instrument's edit buffer holds what the window asks it for.
      if (GetParam().moss) standIn.CurrentProgram = MakeInitialMossProgram();
    } else {
      window->mnuOL->trigger();
      EXPECT_TRUE(app.RunFlags().OfflineMode);
    }
  }
  ~EditBufferWritersTest() override {
    Document().StopListening(this);
    CloseWindows();
    app.Midi().SetOutput(nullptr);
  }

  bool Programs() const { return GetParam().programs; }
  EditBufferDocument& Document() { return app.EditBuffer(Programs()); }
  QString Caption() const { return Programs() ? "Program" : "Combi Banks"; }

  // The mode's window from the main window's tool bar, made active; the
  // slot chosen in its grid (F000 for a MOSS program, else A000); then its
  // Edit button.
  void OpenAndEdit() {
    window->ToolbarButton(Programs() ? "PRGmode" : "CMBmode")->trigger();
    banks = dynamic_cast<BankWindow*>(app.Windows().Loaded(Programs() ? WindowId::BANKS_Prg : WindowId::BANKS_Cmb));
    ASSERT_NE(banks, nullptr);
    banks->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(banks));
    const int bank = GetParam().moss ? kMossBank : 0;
    QTableWidget* grid = banks->PrGrid(bank);
    ASSERT_TRUE(grid->isEnabled());
    grid->scrollToItem(grid->item(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    const EditState& e = app.State().Edit;
    ASSERT_EQ(Programs() ? e.CurrentProgramBank : e.CurrentCombiBank, bank);
    QTest::mouseClick(banks->SEdit(), Qt::LeftButton);
    const ModeNumbers& m = app.Profile().Modes;
    ASSERT_EQ(e.CurrentMode, Programs() ? m.ProgramEdit : m.CombiEdit);
    ASSERT_EQ(e.CurrentProgramIsMoss, GetParam().moss && Programs());
    // Whatever the choice and the mode change left for the loop is done
    // before the road is taken.
    QApplication::processEvents();
    ASSERT_FALSE(Document().IsChanged());
    ASSERT_EQ(banks->windowTitle(), Caption());
    Document().Listen(this, [this] { ++told; });
  }

  // A key pressed on a slider that has the focus: Up, or Down at its top.
  static void Nudge(ValueSlider* slider) {
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->isVisible());
    slider->Inner()->setFocus();
    const int before = slider->Value();
    QTest::keyClick(slider->Inner(), before < slider->Max() ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_NE(slider->Value(), before);
  }
  // A parameter change of the edit mode the instrument sends; the update
  // road's timer hands it to the editor.
  void Received(int group, int parameter, int value) {
    const ModeNumbers& m = app.Profile().Modes;
    app.Receive().ReceiveSysEx(sysex::ParameterChange(app.Profile(), Programs() ? m.ProgramEdit : m.CombiEdit, group,
                                                      parameter, value >> 7, value & 0x7F));
    app.Receive().Road().ParTmr().OnTick();
  }
  const ProgramSections& ProgramBuffer() const { return *app.State().Program.ProgramEditBuffer; }
  const CombiSections& CombiBuffer() const { return *app.State().Combi.CombiEditBuffer; }
  // The window a click on `button` opens, made active.
  template <class W>
  W* OpenedBy(QWidget* button, WindowId id) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
    auto* w = dynamic_cast<W*>(app.Windows().Loaded(id));
    if (!w) {
      ADD_FAILURE() << "the window did not open";
      return nullptr;
    }
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
  }
  Bytes Built() { return Programs() ? app.Program().BuildCurrentProgram() : app.Combi().BuildCurrentCombi(); }
  auto* ProgramPage() { return dynamic_cast<BANKS_Prg*>(banks)->Pane()->Page(); }

  test::InstrumentStandIn standIn;
  test::StandInOutput link;
  std::unique_ptr<ReceiveWindows> combiLinks, bankLinks;
  BankWindow* banks = nullptr;
  int told = 0;
};

// The Common window from the program page, its knob-letter slider moved.
void ProgramCommonSlider(EditBufferWritersTest& t) {
  if (auto* w = t.OpenedBy<Prg_Common>(t.ProgramPage()->GrpBM(2), WindowId::Prg_Common))
    EditBufferWritersTest::Nudge(w->ComV(25));
}

// The program page's effect return 2 slider.
void ProgramReturnSlider(EditBufferWritersTest& t) { EditBufferWritersTest::Nudge(t.ProgramPage()->TPs(81)); }

// Oscillator 1's filter A cutoff from the instrument.
void ProgramReceived(EditBufferWritersTest& t) {
  t.Received(7, 0, rec::Get(t.ProgramBuffer().FilterAB[0][0], 1) == 99 ? 98 : 99);
}

// A slider of the MOSS panel's EG page.
void MossSlider(EditBufferWritersTest& t) {
  MossPanel* panel = dynamic_cast<BANKS_Prg*>(t.banks)->MossArea();
  ASSERT_TRUE(panel->isVisible());
  QTest::mouseClick(panel->Section(1), Qt::LeftButton);
  EditBufferWritersTest::Nudge(panel->MossC()->ParH(4));
}

// The MOSS random intensity from the instrument.
void MossReceived(EditBufferWritersTest& t) { t.Received(40, 12, t.app.Moss().GetMossPar(8) == 55 ? 54 : 55); }

// The Common window from the combination page, its key slider moved.
void CombiCommonSlider(EditBufferWritersTest& t) {
  if (auto* w = t.OpenedBy<Cmb_Common>(dynamic_cast<BANKS_Cmb*>(t.banks)->Page()->GrpP(0), WindowId::Cmb_Common))
    EditBufferWritersTest::Nudge(w->ComV(2));
}

// Timbre 3's pan from the instrument.
void CombiReceived(EditBufferWritersTest& t) {
  t.Received(3, 1, rec::Get(t.CombiBuffer().Channels[2], 12) == 64 ? 65 : 64);
}

const Writer kWriters[] = {
    {"ProgramCommonWindow", true, false, false, ProgramCommonSlider},
    {"ProgramPageEffectReturn", true, false, false, ProgramReturnSlider},
    {"ProgramReceived", true, false, true, ProgramReceived},
    {"MossPanel", true, true, false, MossSlider},
    {"MossReceived", true, true, true, MossReceived},
    {"CombinationCommonWindow", false, false, false, CombiCommonSlider},
    {"CombinationReceived", false, false, true, CombiReceived},
};

// The change tells nothing before its turn of the event loop ends, then the
// document once, and the window's caption shows the edit.
TEST_P(EditBufferWritersTest, AChangeOnItsRoadMarksTheWindowsCaptionOncePerTurn) {
  OpenAndEdit();
  if (HasFailure()) return;
  const Bytes before = Built();
  GetParam().road(*this);
  if (HasFailure()) return;
  ASSERT_NE(Built(), before) << "the road changed nothing";
  EXPECT_EQ(told, 0) << "told before the turn ended";
  EXPECT_TRUE(Document().IsChanged());
  ASSERT_TRUE(QTest::qWaitFor([this] { return told > 0; }));
  QApplication::processEvents();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(banks->windowTitle(), Caption() + " (changed)");
}

INSTANTIATE_TEST_SUITE_P(Writers, EditBufferWritersTest, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pel
