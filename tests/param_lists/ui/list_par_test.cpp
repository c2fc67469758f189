#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "param_lists/ui/list_par.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "app/initial_records.h"
#include "app/timer.h"
#include "midi/receive_dispatcher.h"
#include "program/program_editor.h"
#include "support/instrument_standin.h"
#include "param_lists/parameter_lists.h"
#include "program/program_state.h"
#include "support/hex_bytes.h"
#include "support/standin_session.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::StandInSession;
using test::ToHex;

class ListParTest : public ::testing::Test {
 protected:
  ListParTest() { InstallParameterListWindows(s.app, nullptr); }
  ~ListParTest() override { delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(WindowId::ListPar)); }

  ListPar* Open(int mode) {
    s.app.State().Edit.CurrentMode = mode;
    ShowParameterListWindow(s.app);
    auto* w = dynamic_cast<ListPar*>(s.app.Windows().Loaded(WindowId::ListPar));
    if (w) w->Refresh();
    return w;
  }
  int LineOfRow(ListPar* w, int row) {
    for (int line = 0; line < w->PGrid->rowCount(); ++line)
      if (const QTableWidgetItem* it = w->PGrid->item(line, 1); it && it->text().toInt() == row) return line;
    return -1;
  }
  void ClickCell(ListPar* w, int line, int column) {
    QTableWidgetItem* it = w->PGrid->item(line, column);
    if (!it) {
      it = new QTableWidgetItem;
      w->PGrid->setItem(line, column, it);
    }
    w->PGrid->scrollToItem(it);
    QTest::mouseClick(w->PGrid->viewport(), Qt::LeftButton, {}, w->PGrid->visualItemRect(it).center());
  }
  // Clicks the SETTING cell of a row and picks value v from the drop-down list.
  void Choose(ListPar* w, int row, int v) {
    const int line = LineOfRow(w, row);
    ASSERT_GE(line, 0) << row;
    ClickCell(w, line, 5);
    ASSERT_TRUE(w->ComboX->isVisible());
    const int index = w->ComboX->findData(v);
    ASSERT_GE(index, 0);
    w->ComboX->setCurrentIndex(index);
    emit w->ComboX->activated(index);
  }

  StandInSession s;
};

TEST_F(ListParTest, ShowsTheGroupsOfTheModesListUnderItsCaption) {
  const ModeNumbers& m = s.app.Profile().Modes;
  struct Case {
    int mode;
    int groups;
    const char* caption;
  };
  for (const Case& c : {Case{m.ProgramEdit, 20, "Program Parameter List"}, Case{m.CombiEdit, 29, "Combination Parameter List"},
                        Case{m.Sequencer, 37, "Sequence Parameter List"}, Case{m.Program, 20, "Parameter List"},
                        Case{m.Combi, 0, "Parameter List"}}) {
    ListPar* w = Open(c.mode);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(s.app.Windows().IsOpen(WindowId::ListPar));
    EXPECT_EQ(w->MGrid->rowCount(), c.groups);
    EXPECT_EQ(w->windowTitle().toStdString(), c.caption);
  }
  ListPar* w = Open(m.Sequencer);
  EXPECT_EQ(w->MGrid->item(0, 0)->text(), "ARPEGGIO SETTINGS");
  EXPECT_EQ(w->MGrid->item(36, 0)->text(), "TRACK 16");

  // A group click brings its caption line to the top.
  w->show();
  QTest::mouseClick(w->MGrid->viewport(), Qt::LeftButton, {}, w->MGrid->visualItemRect(w->MGrid->item(3, 0)).center());
  const int captionLine = w->MGrid->item(3, 1)->text().toInt() - 1;
  EXPECT_EQ(w->PGrid->verticalScrollBar()->value(), captionLine);
  EXPECT_EQ(w->PGrid->item(captionLine, 2)->text(), "COMMON PARAMETERS");

  // Esc closes it.
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(s.app.Windows().IsOpen(WindowId::ListPar));
}

// Opened before any editor page has loaded an item, the list starts from the
// selected program or combination as the image holds it; in program play mode
// it shows the current program, and a value chosen there is not sent.
TEST_F(ListParTest, TheListStartsFromTheSelectedItemAndProgramPlayOnlyShows) {
  const ModeNumbers& m = s.app.Profile().Modes;
  const ModelProfile& p = s.app.Profile();
  Bytes program = MakeInitialProgram(p.ModelCode);
  rec::Set(program, p.Program.ArpSettings.start + 2, 177);  // tempo, the section's byte 3
  ASSERT_EQ(s.app.Image().PutProgram(1, 5, program), "");
  s.app.State().Edit.CurrentProgramBank = 1;
  s.app.State().Edit.CurrentProgramNumber = 5;
  Bytes combi = MakeInitialCombi(p.ModelCode);
  rec::Set(combi, p.Combi.ArpCommon.start, 166);  // tempo, the section's byte 1
  ASSERT_EQ(s.app.Image().PutCombi(2, 9, combi), "");
  s.app.State().Edit.CurrentCombiBank = 2;
  s.app.State().Edit.CurrentCombiNumber = 9;
  ASSERT_FALSE(s.app.State().Program.BufferLoaded);

  struct Case {
    int mode;
    const char* tempo;
    bool sends;
  };
  for (const Case& c : {Case{m.Program, "177", false}, Case{m.ProgramEdit, "177", true}, Case{m.CombiEdit, "166", true}}) {
    SCOPED_TRACE(c.mode);
    ListPar* w = Open(c.mode);
    ASSERT_NE(w, nullptr);
    const int line = LineOfRow(w, 100);
    ASSERT_GE(line, 0);
    EXPECT_EQ(w->PGrid->item(line, 4)->text().toStdString(), c.tempo);
    w->show();
    s.link.Sent.clear();
    Choose(w, 100, 120);
    EXPECT_EQ(s.SentWith(0x41).size(), c.sends ? 1u : 0u);
  }
}

TEST_F(ListParTest, ChoosingABankJoinsItWithTheProgramAndOnlyAnEffectTypeRefreshesEverything) {
  const ModeNumbers& m = s.app.Profile().Modes;
  Bytes combi = MakeInitialCombi(kModelTriton);
  const int t = s.app.Profile().Combi.TimbreStart(1);
  rec::Set(combi, t, 10);    // program 10
  rec::Set(combi, t + 1, 0);  // bank A
  s.app.State().Edit.CurrentMode = m.CombiEdit;
  ASSERT_TRUE(s.app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  ListPar* w = Open(m.CombiEdit);
  w->show();
  s.link.Sent.clear();
  Choose(w, 2000, 3);
  ASSERT_EQ(s.SentWith(0x41).size(), 1u);
  EXPECT_EQ(ToHex(s.SentWith(0x41).front()), "F0 42 30 50 41 01 00 01 00 00 03 0A F7");  // 394
  // The row shows the value the edit buffer now holds.
  EXPECT_EQ(w->PGrid->item(LineOfRow(w, 2000), 4)->text(), "3");

  // Any other row changes only its line.
  w->PGrid->item(1, 5)->setText("marker");
  Choose(w, 2003, 90);
  EXPECT_EQ(w->PGrid->item(1, 5)->text(), "marker");
  EXPECT_EQ(w->PGrid->item(LineOfRow(w, 2003), 4)->text(), "90");
  // A new effect type rebuilds the window, the slot's effect rows included.
  Choose(w, 170, 4);
  EXPECT_NE(w->PGrid->item(1, 5)->text(), "marker");
  EXPECT_EQ(rec::Get(s.app.State().Combi.CombiEditBuffer->Effects[0], 17), 4);
  const ParameterListRow* header = s.app.Lists().List(ParameterListKind::Combi).Row(11);
  const int last = ParameterListNumber(header->Cell(2));
  EXPECT_GE(last, 1000);
  EXPECT_GE(LineOfRow(w, last), 0);

  // Without a MOSS board the MOSS bus row sends nothing.
  s.link.Sent.clear();
  Choose(w, 133, 2);
  EXPECT_TRUE(s.SentWith(0x41).empty());

  // Column 6 sends the row again with its value.
  const int line = LineOfRow(w, 2003);
  ClickCell(w, line, 6);
  ASSERT_EQ(s.SentWith(0x41).size(), 1u);
  EXPECT_EQ(ToHex(s.SentWith(0x41).front()), "F0 42 30 50 41 01 00 01 00 02 00 5A F7");
}

}  // namespace
// Values the instrument refuses, chosen one after another (as a slider
// dragged over them): the refusals are gathered and said once, naming the
// parameter and its group; an ERR that answers nothing the record holds is
// said as such, once.
TEST_F(ListParTest, RefusedChangesInARowAreSaidOnceNamingTheParameter) {
  const ModeNumbers& m = s.app.Profile().Modes;
  ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), MakeInitialProgram(s.app.Profile().ModelCode, 0)));
  ListPar* w = Open(m.ProgramEdit);
  ASSERT_NE(w, nullptr);
  w->show();
  s.standIn.AnswerWith = test::InstrumentStandIn::Answer::Err;
  for (int v = 40; v < 50; ++v) {
    Choose(w, 100, v);
    s.Pump();
  }
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages[0];
  auto& gather = static_cast<ManualTimer&>(s.app.Receive().RefusalTimer());
  ASSERT_TRUE(gather.IsActive());
  gather.Tick();
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The Triton KBD refused 10 changes of TEMPO (ARPEGGIO SETTINGS)."});
  EXPECT_FALSE(gather.IsActive());

  // An ERR no entry is owed for.
  s.prompts.Messages.clear();
  s.app.Receive().ReceiveSysEx(s.standIn.Header() + rec::Of({0x24, 0xF7}));
  gather.Tick();
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0].rfind("The Triton KBD sent a refusal (ERR) after the program had stopped waiting", 0),
            0u)
      << s.prompts.Messages[0];
}

}  // namespace pel
