#include "combi/combi_editor.h"
#include "midi/receive_dispatcher.h"
#include "param_lists/parameter_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/initial_records.h"
#include "combi/song_setup_files.h"
#include "effects/mfx_default_blocks.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "program/program_state.h"
#include "support/conversation_clock.h"
#include "support/hex_bytes.h"
#include "support/standin_session.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::StandInSession;
using test::ToHex;

ManualTimer& Manual(Timer& t) { return static_cast<ManualTimer&>(t); }

std::vector<std::string> Cells(const ParameterList& list, int r) {
  const ParameterListRow* row = list.Row(r);
  return row ? row->cells : std::vector<std::string>{};
}
using V = std::vector<std::string>;

int CountRows(const ParameterList& list) {
  int n = 0;
  for (int r = 0; r <= ParameterList::kLastRow; ++r) n += list.Row(r) != nullptr;
  return n;
}

// A list nobody wrote has no rows; its slots come with the first row written,
// and numbers outside 0-5000 are neither read nor written.
TEST(ParameterListRows, SlotsComeWithTheFirstRowWritten) {
  ParameterList list;
  for (int r : {-1, 0, 1, 2500, ParameterList::kLastRow, ParameterList::kLastRow + 1}) EXPECT_EQ(list.Row(r), nullptr) << r;
  list.Set(-1, ParameterListRow{{"below"}});
  list.Set(ParameterList::kLastRow + 1, ParameterListRow{{"above"}});
  EXPECT_EQ(CountRows(list), 0);
  list.Set(ParameterList::kLastRow, ParameterListRow{{"last"}});
  list.Set(0, ParameterListRow{{"first"}});
  EXPECT_EQ(CountRows(list), 2);
  EXPECT_EQ(Cells(list, 0), (V{"first"}));
  EXPECT_EQ(Cells(list, ParameterList::kLastRow), (V{"last"}));
  for (int r : {-1, 1, ParameterList::kLastRow - 1, ParameterList::kLastRow + 1}) EXPECT_EQ(list.Row(r), nullptr) << r;
}

TEST(ParameterListBuilders, ProgramListUsesTheProgramsOwnNumbersAndLeavesRowsWithoutAParameterEmpty) {
  StandInSession s;
  s.app.Lists().Build(ParameterListKind::Program);
  const ParameterList& p = s.app.State().Lists.ProgramParameterList;
  EXPECT_EQ(Cells(p, 0), (V{"ARPEGGIO SETTINGS", "100", "101", "0", ""}));
  EXPECT_EQ(Cells(p, 1), (V{"ARPEGGIO", "104", "117", "0", ""}));
  EXPECT_EQ(Cells(p, 2), (V{"COMMON PARAMETERS", "134", "147", "0", ""}));
  EXPECT_EQ(Cells(p, 4), (V{"MASTER FX 1", "1500", "0", "0", ""}));
  EXPECT_EQ(Cells(p, 19), (V{"VALVE", "206", "216", "0", ""}));
  EXPECT_EQ(Cells(p, 57), (V{"TRACK 8", "2700", "2748", "0", ""}));
  EXPECT_EQ(Cells(p, 100), (V{"TEMPO", "40", "240", "28", "0", "0", ""}));
  EXPECT_EQ(Cells(p, 101), (V{"SWITCH", "0", "1", "28", "1", "0", ""}));
  EXPECT_EQ(Cells(p, 104), (V{"PATTERN NO", "0", "511", "29", "0", "0", ""}));
  // Common rows: the program's common group numbering.
  const int commonParameters[14] = {9, 10, 11, 12, 16, 14, 13, 17, 15, 25, 18, 19, 20, 21};
  for (int k = 0; k < 14; ++k) EXPECT_EQ(Cells(p, 134 + k)[4], std::to_string(commonParameters[k])) << 134 + k;
  EXPECT_EQ(Cells(p, 143), (V{"REALTIME CONTROLS", "0", "3", "0", "25", "0", ""}));
  EXPECT_EQ(Cells(p, 161), (V{"Master EQ Low Gain", "-36", "36", "39", "0", "0", ""}));
  EXPECT_EQ(Cells(p, 172), (V{"ON/OFF", "0", "1", "30", "5", "0", ""}));
  EXPECT_EQ(Cells(p, 201), (V{"CHAIN", "0", "1", "30", "34", "0", ""}));
  // The valve as master-effect parameters 10-19 in the Valve window's order.
  const int valveRows[10] = {206, 207, 209, 210, 211, 212, 213, 214, 215, 216};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(Cells(p, valveRows[k])[3], "36");
    EXPECT_EQ(Cells(p, valveRows[k])[4], std::to_string(10 + k));
  }
  for (int r : {20, 102, 103, 118, 131, 132, 133, 151, 155, 160, 171, 208, 217, 58, 1700, 2749})
    EXPECT_EQ(p.Row(r), nullptr) << r;
  // Track block quirks.
  EXPECT_EQ(Cells(p, 2021), (V{"Pitch Bend Range", "-25", "24", "1", "12", "0", ""}));
  EXPECT_EQ(Cells(p, 2124), (V{"Portament Time", "-1", "127", "2", "9", "0", ""}));
  EXPECT_EQ(Cells(p, 2000)[4], Cells(p, 2001)[4]);
}

TEST(ParameterListBuilders, CombinationAndSongListsHaveBothArpeggiatorsAndTheirOwnGroups) {
  StandInSession s;
  s.app.Lists().Build(ParameterListKind::Combi);
  const ParameterList& c = s.app.State().Lists.CombiParameterList;
  const ParameterList& g = s.app.State().Lists.Of(ParameterListKind::Song);  // built by the model set-up
  EXPECT_EQ(CountRows(c), 538);
  EXPECT_EQ(CountRows(g), 938);
  for (const ParameterList* l : {&c, &g}) {
    EXPECT_EQ(Cells(*l, 2), (V{"ARPEGGIO B", "118", "131", "0", ""}));
    EXPECT_EQ(Cells(*l, 20), (V{"VALVE", "206", "216", "0", ""}));
    EXPECT_EQ(Cells(*l, 9), (V{"MASTER EQ", "160", "169", "0", ""}));
  }
  EXPECT_EQ(Cells(c, 118), (V{"PATTERN NO", "0", "237", "11", "0", "0", ""}));
  EXPECT_EQ(Cells(c, 171), (V{"Control Channel", "0", "17", "12", "34", "0", ""}));
  EXPECT_EQ(Cells(c, 151), (V{"Control Channel", "0", "16", "18", "10", "0", ""}));
  EXPECT_EQ(Cells(c, 143), (V{"REALTIME CONTROLS", "0", "3", "0", "14", "0", ""}));
  EXPECT_EQ(Cells(c, 163), (V{"Master EQ High Gain", "-36", "36", "21", "2", "0", ""}));
  EXPECT_EQ(Cells(c, 208), (V{"VALVE MIDI CHANNEL", "0", "16", "18", "23", "0", ""}));
  EXPECT_EQ(Cells(g, 100), (V{"TEMPO", "40", "240", "51", "0", "0", ""}));
  EXPECT_EQ(Cells(g, 2), (V{"ARPEGGIO B", "118", "131", "0", ""}));
  EXPECT_EQ(Cells(g, 65), (V{"TRACK 16", "3500", "3548", "0", ""}));
  EXPECT_EQ(Cells(g, 3548)[3], "16");
  EXPECT_EQ(c.Row(58), nullptr);

  // A second build changes nothing.
  SetRowValue(s.app.State().Lists.CombiParameterList, 100, 99, "99 bpm");
  s.app.Lists().Build(ParameterListKind::Combi);
  EXPECT_EQ(Cells(c, 100)[6], "99 bpm");

  // The song list is rebuilt with each model set-up: rows go back to their
  // built state, the effect rows stay.
  ParameterList& song = s.app.State().Lists.Of(ParameterListKind::Song);
  SetRowValue(song, 100, 120, "120 bpm");
  song.Set(1000, EntryRow("X", 0, 1, 55, 0));
  song.Set(11, HeaderRow("INSERT FX 1", 1000, 1000));
  BuildSeqParameterList(s.app.State().Lists, s.app.Profile());
  EXPECT_EQ(&s.app.State().Lists.Of(ParameterListKind::Song), &song);  // read: rebuilt
  EXPECT_EQ(Cells(song, 100)[5], "0");
  EXPECT_EQ(Cells(song, 11), (V{"INSERT FX 1", "1000", "0", "0", ""}));
  EXPECT_EQ(Cells(song, 1000)[0], "X");
}

// The song list's rebuilds wait for its first read and then leave the rows
// that rebuilding it at each model set-up leaves: a Triton LE set-up after
// another model's keeps that model's valve rows.
TEST(ParameterListBuilders, SongListRebuildsWaitForTheFirstRead) {
  ModelProfile studio, le;
  SelectModel(studio, kModelTritonStudio, 0, nullptr);
  SelectModel(le, kModelTritonLE, 0, nullptr);
  const std::vector<std::vector<const ModelProfile*>> cases = {
      {&studio}, {&le}, {&studio, &le}, {&le, &studio}, {&studio, &le, &studio}, {&le, &studio, &le}, {&le, &le}};
  for (const auto& setUps : cases) {
    ParameterListState eager, waiting;
    for (const ModelProfile* p : setUps) {
      BuildSeqParameterList(eager, *p);
      eager.Of(ParameterListKind::Song);
      BuildSeqParameterList(waiting, *p);
    }
    const ParameterList& a = eager.Of(ParameterListKind::Song);
    const ParameterList& b = waiting.Of(ParameterListKind::Song);
    for (int r = 0; r <= ParameterList::kLastRow; ++r) ASSERT_EQ(Cells(a, r), Cells(b, r)) << setUps.size() << " " << r;
    const bool onlyLe = std::all_of(setUps.begin(), setUps.end(), [&](const ModelProfile* p) { return p == &le; });
    EXPECT_EQ(Cells(b, 206).empty(), onlyLe) << setUps.size();  // the valve
  }
}

TEST(ParameterListBuilders, TritonLeListsTakeTheLeGroups) {
  StandInSession s(kModelTritonLE);
  s.app.Lists().Build(ParameterListKind::Program);
  s.app.Lists().Build(ParameterListKind::Combi);
  ParameterListState& L = s.app.State().Lists;
  EXPECT_EQ(Cells(L.ProgramParameterList, 170), (V{"Effect Type", "0", "89", "30", "0", "0", ""}));
  EXPECT_EQ(Cells(L.ProgramParameterList, 177), (V{"Send 2 Level", "0", "127", "30", "5", "0", ""}));
  EXPECT_EQ(L.ProgramParameterList.Row(173), nullptr);  // no chain
  EXPECT_EQ(L.ProgramParameterList.Row(178), nullptr);  // one insert effect
  EXPECT_EQ(Cells(L.ProgramParameterList, 148)[3], "32");
  EXPECT_EQ(Cells(L.ProgramParameterList, 161)[3], "35");
  EXPECT_EQ(Cells(L.CombiParameterList, 170)[3], "12");
  EXPECT_EQ(Cells(L.CombiParameterList, 148)[3], "14");
  EXPECT_EQ(Cells(L.CombiParameterList, 161)[3], "17");
  // The song list exists for the captions; only its common rows and tracks
  // carry a group.
  EXPECT_EQ(Cells(L.Of(ParameterListKind::Song), 4)[0], "MASTER FX 1 PARAMETERS");
  EXPECT_EQ(Cells(L.Of(ParameterListKind::Song), 148)[3], "-1");
  EXPECT_EQ(Cells(L.Of(ParameterListKind::Song), 134)[3], "0");
}

// ---- fillers ----

TEST(ParameterListFillers, TimbreRowsBankProgramAndSignedValues) {
  for (bool extreme : {false, true}) {
    StandInSession s(kModelTritonStudio, extreme);
    AppState& st = s.app.State();
    s.app.Lists().Build(ParameterListKind::Combi);
    Bytes named = MakeInitialProgram(kModelTritonStudio);
    named.replace(0, 16, "Exb Piano       ");
    ASSERT_EQ(st.EditorImage.PutProgram(7, 5, named), "");
    // A timbre block names its program in byte 1 and its bank in byte 2.
    auto timbre = [&](int n, int bank, int program) {
      Bytes b(28, '\0');
      rec::Set(b, 1, program);
      rec::Set(b, 2, bank);
      FillCombiTimbreParameterRows(st, n, b);
    };
    timbre(0, 17, 5);
    const ParameterList& c = st.Lists.CombiParameterList;
    EXPECT_EQ(Cells(c, 2000)[6], extreme ? "H" : "x-A");
    EXPECT_EQ(Cells(c, 2001)[6], "005 Exb Piano       ");
    const int gm = s.app.Profile().ProgramBankCount;
    timbre(1, gm, 0);
    EXPECT_EQ(Cells(c, 2100)[6], "GM");
    EXPECT_EQ(Cells(c, 2101)[6].substr(0, 4), "001 ");
    timbre(2, 0, 0);
    EXPECT_EQ(Cells(c, 2200)[6], "A");
    EXPECT_EQ(Cells(c, 2201)[6].substr(0, 4), "000 ");
  }
  StandInSession s;
  AppState& st = s.app.State();
  s.app.Lists().Build(ParameterListKind::Combi);
  Bytes block(28, '\0');
  block[8] = '\xFF';  // detune
  block[9] = 0x05;
  block[6] = static_cast<char>(0xE7);  // pitch bend 231
  block[20] = static_cast<char>(0xFF);  // portamento
  block[26] = 0x03;                     // velocity zone top slope 3
  FillCombiTimbreParameterRows(st, 3, block);
  const ParameterList& c = st.Lists.CombiParameterList;
  EXPECT_EQ(Cells(c, 2320)[5], "-251");
  EXPECT_EQ(Cells(c, 2321)[5], "-25");
  EXPECT_EQ(Cells(c, 2321)[6], "PRG");
  EXPECT_EQ(Cells(c, 2324)[5], "-1");
  EXPECT_EQ(Cells(c, 2324)[6], "PRG");
  EXPECT_EQ(Cells(c, 2331)[5], "3");
  EXPECT_EQ(Cells(c, 2331)[6], "24");
  block[8] = 0x01;
  block[9] = 0x00;
  FillCombiTimbreParameterRows(st, 3, block);
  EXPECT_EQ(Cells(c, 2320)[5], "256");
}

TEST(ParameterListFillers, SectionValuesAndTexts) {
  StandInSession s;
  AppState& st = s.app.State();
  s.app.Lists().Build(ParameterListKind::Combi);
  s.app.Lists().Build(ParameterListKind::Program);
  const ParameterList& c = st.Lists.CombiParameterList;
  const ParameterList& p = st.Lists.ProgramParameterList;

  Bytes eq(12, '\0');
  eq[0] = static_cast<char>(255);
  eq[1] = static_cast<char>(128);
  eq[6] = 5;
  FillCombiEqParameterRows(st, eq);
  EXPECT_EQ(Cells(c, 161)[5], "-1");
  EXPECT_EQ(Cells(c, 161)[6], "-0.5 dB ");
  EXPECT_EQ(Cells(c, 162)[5], "128");
  EXPECT_EQ(Cells(c, 167)[6], "1");
  FillCombiEqParameterRows(st, "");  // an empty section leaves the rows
  EXPECT_EQ(Cells(c, 161)[5], "-1");

  Bytes common(10, '\0');
  common[0] = 0x23;
  FillCombiCommonParameterRows(st, common);
  EXPECT_EQ(Cells(c, 132)[5], "3");
  EXPECT_EQ(Cells(c, 133)[5], "2");
  EXPECT_EQ(Cells(c, 133)[6], "3");

  Bytes arp(10, '\0');
  arp[0] = 10;
  arp[1] = 0x20;
  arp[2] = 101;
  arp[4] = static_cast<char>(156);
  FillCombiArpAParameterRows(st, arp);
  EXPECT_EQ(Cells(c, 104)[5], "266");
  EXPECT_EQ(Cells(c, 107)[6], "STEP");
  EXPECT_EQ(Cells(c, 109)[5], "-100");

  // The program's common section: scale type byte 4, REALTIME CONTROLS from
  // bit 7 of bytes 9 and 10.
  Bytes pc(12, '\0');
  pc[3] = 5;
  pc[9] = static_cast<char>(0x80);
  FillProgramCommonParameterRows(st, pc);
  EXPECT_EQ(Cells(p, 134)[5], "5");
  EXPECT_EQ(Cells(p, 143)[5], "2");
  EXPECT_EQ(Cells(p, 143)[6], "C");
  EXPECT_EQ(p.Row(132), nullptr);  // fillers write no slot nobody built
}

TEST(ParameterListFillers, ValveRowsComeFromTheInsertEffectBlocks) {
  StandInSession s(kModelTritonStudio, true);
  AppState& st = s.app.State();
  s.app.Lists().Build(ParameterListKind::Combi);
  st.Edit.CurrentMode = st.Profile.Modes.CombiEdit;
  Bytes combi = MakeInitialCombi(kModelTritonStudio);
  const CombiLayout& L = st.Profile.Combi;
  rec::Set(combi, L.IfxStarts[0] + 18, 3);   // on, final
  rec::Set(combi, L.IfxStarts[0] + 19, 16);  // global channel
  rec::Set(combi, L.IfxStarts[3] + 19, 4);   // bus IFX 4
  ASSERT_TRUE(s.app.Combi().LoadCombiIntoEditor(test::LoadKey(), combi));
  s.app.Lists().Fill(ParameterListKind::Combi);
  const ParameterList& c = st.Lists.CombiParameterList;
  EXPECT_EQ(Cells(c, 206)[5], "1");
  EXPECT_EQ(Cells(c, 207)[6], "Final");
  EXPECT_EQ(Cells(c, 208)[6], "GLB CHN");
  EXPECT_EQ(Cells(c, 214)[6], "IFX 4");
  EXPECT_FALSE(st.Run.ApplyingReceivedData);
}

// ---- paced transmission through the instrument stand-in ----

struct ListRun {
  explicit ListRun(StandInSession& s) : s(s), w(s.app.Transfer().ListTransmitWindow()) {
    w.CloseRequested = [this] { ++closed; w.Closed(); };
  }
  // Runs one timer tick at a time until the run closes; returns the ticks.
  int TickToEnd(int limit = 2000) {
    int ticks = 0;
    while (!closed && ticks < limit && w.Timer1().IsActive()) {
      Manual(w.Timer1()).Tick();
      ++ticks;
    }
    return ticks;
  }
  StandInSession& s;
  ListTransmit& w;
  int closed = 0;
};

std::vector<int> Groups(const std::vector<Bytes>& changes) {
  std::vector<int> out;
  for (const Bytes& m : changes)
    if (out.empty() || out.back() != rec::Get(m, 8)) out.push_back(rec::Get(m, 8));
  return out;
}

TEST(ListTransmission, OneGroupOfACombination) {
  StandInSession s;
  ListRun run(s);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.CombiEdit;
  ASSERT_TRUE(s.app.Combi().LoadCombiIntoEditor(test::LoadKey(), MakeInitialCombi(kModelTriton)));
  run.w.ShowMe(0, 0);  // ARPEGGIO SETTINGS
  run.w.OkClicked();
  EXPECT_EQ(run.w.Caption, "Transmitting ARPEGGIO SETTINGS");
  EXPECT_EQ(s.SentWith(0x41).size(), 1u);  // the first at once
  EXPECT_EQ(run.TickToEnd(), 4);           // closed at the fifth step
  EXPECT_EQ(s.SentWith(0x41).size(), 4u);
  EXPECT_EQ(run.closed, 1);
  EXPECT_EQ(s.app.State().Transfers.TransmitAllMode, 0);

  // Timbre 1 with bank 2, program 5: one change for the two rows.
  s.link.Sent.clear();
  Bytes timbre = s.app.State().Combi.CombiEditBuffer->Channels[0];
  rec::Set(timbre, 1, 5);
  rec::Set(timbre, 2, 2);
  ASSERT_EQ(s.app.Combi().PutChannel(0, timbre), "");
  run.closed = 0;
  run.w.ShowMe(0, 50);
  run.w.OkClicked();
  EXPECT_EQ(ToHex(s.SentWith(0x41).front()), "F0 42 30 50 41 01 00 01 00 00 02 05 F7");
  run.TickToEnd();
  EXPECT_EQ(s.SentWith(0x41).size(), 48u);

  // Without a MOSS board the common group sends 15 of its 16 rows.
  s.link.Sent.clear();
  run.closed = 0;
  run.w.ShowMe(0, 3);
  run.w.OkClicked();
  run.TickToEnd();
  EXPECT_EQ(s.SentWith(0x41).size(), 15u);
}

// Unsynchronised, the rows handed on once earlier answers are overdue wait
// in the conversation behind them: a transmission stopped takes them with
// it, whatever stopped it, and says it stopped after the last row that went.
TEST(ListTransmission, AStoppedTransmissionTakesItsHeldRowsWithIt) {
  struct Road {
    const char* name;
    std::function<void(ListTransmit&)> stop;
    const char* why;
  };
  const Road roads[] = {
      {"Cancel", [](ListTransmit& w) { w.CancelClicked(); }, "it was cancelled"},
      {"the window closed", [](ListTransmit& w) { w.Closed(); }, "its window was closed"},
      {"the mode changed", [](ListTransmit& w) { w.ModeChanged(); }, "the mode changed"},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    StandInSession s;
    ListRun run(s);
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.CombiEdit;
    ASSERT_TRUE(s.app.Combi().LoadCombiIntoEditor(test::LoadKey(), MakeInitialCombi(kModelTriton)));
    run.w.ShowMe(0, 0);  // ARPEGGIO SETTINGS: four rows
    run.w.OkClicked();
    Manual(run.w.Timer1()).Tick();
    ASSERT_EQ(s.SentWith(0x41).size(), 2u);
    // Their ACKs lost and overdue: the next rows wait behind them.
    s.HoldAnswers();
    test::PastDeadlines(s.app);
    Manual(run.w.Timer1()).Tick();
    Manual(run.w.Timer1()).Tick();
    EXPECT_EQ(s.SentWith(0x41).size(), 2u);
    EXPECT_EQ(s.app.Talk().HeldCount(), 2u);
    s.prompts.Messages.clear();
    road.stop(run.w);
    EXPECT_EQ(s.app.Talk().HeldCount(), 0u);
    test::PastLate(s.app);
    EXPECT_EQ(s.SentWith(0x41).size(), 2u);  // nothing of it after the stop
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_EQ(s.prompts.Messages[0], std::string("The parameter list transmission stopped after SWITCH of ARPEGGIO SETTINGS: ") +
                                         road.why + ".\nNot sent: the 2 rows after it.");
  }
}

// A paced transmission that runs when the MIDI ports change (or the program
// goes off line) ends there, said once, naming the change and the last row
// that went; nothing more of it goes out through the new ports.
TEST(ListTransmission, APortChangeEndsARunningTransmission) {
  StandInSession s;
  ListRun run(s);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.CombiEdit;
  ASSERT_TRUE(s.app.Combi().LoadCombiIntoEditor(test::LoadKey(), MakeInitialCombi(kModelTriton)));
  run.w.ShowMe(0, 0);  // ARPEGGIO SETTINGS: four rows
  run.w.OkClicked();
  Manual(run.w.Timer1()).Tick();
  s.Pump();
  ASSERT_EQ(s.SentWith(0x41).size(), 2u);
  s.prompts.Messages.clear();
  s.app.Midi().PortsChanged("the MIDI ports changed");
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The parameter list transmission stopped after SWITCH of ARPEGGIO SETTINGS: the "
                                     "MIDI ports changed.\nNot sent: the 2 rows after it."});
  EXPECT_FALSE(s.app.Lists().Running());
  for (int i = 0; i < 5; ++i) Manual(run.w.Timer1()).Tick();
  EXPECT_EQ(s.SentWith(0x41).size(), 2u);
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
}

TEST(ListTransmission, ProgramCommonGroupSendsFourteen) {
  StandInSession s;
  ListRun run(s);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
  ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), MakeInitialProgram(kModelTriton)));
  run.w.ShowMe(0, 2);
  run.w.OkClicked();
  run.TickToEnd();
  const auto sent = s.SentWith(0x41);
  ASSERT_EQ(sent.size(), 14u);
  EXPECT_EQ(rec::Get(sent[0], 8), 0);
  EXPECT_EQ(rec::Get(sent[0], 10), 9);  // SCALE TYPE
}

TEST(ListTransmission, AllParametersOfASongSetUpAndSync) {
  StandInSession s;
  ListRun run(s);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Sequencer;
  run.w.ShowMe(-1, 0);
  EXPECT_EQ(s.app.State().Transfers.TransmitAllMode, -1);
  run.w.OkClicked();
  run.TickToEnd(10000);
  EXPECT_EQ(run.closed, 1);
  const std::vector<int> groups = Groups(s.SentWith(0x41));
  // Groups 0-19 in header order (effect headers send their slot's rows),
  // then the sixteen tracks.
  ASSERT_GE(groups.size(), 16u);
  EXPECT_EQ(std::vector<int>(groups.end() - 16, groups.end()),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(groups.front(), 51);
  EXPECT_EQ(s.app.State().Transfers.TransmitAllMode, 0);

  // Synchronised: nothing follows the first change before its ACK. (The
  // timed run's changes have their ACKs first.)
  s.Pump();
  s.link.Sent.clear();
  run.closed = 0;
  run.w.SyncClicked(true);
  run.w.ShowMe(0, 0);
  run.w.OkClicked();
  EXPECT_FALSE(run.w.Timer1().IsActive());
  EXPECT_EQ(s.SentWith(0x41).size(), 1u);
  ASSERT_EQ(s.replies.size(), 1u);  // the stand-in's ACK
  const Bytes ack = s.replies.front();
  s.replies.clear();
  EXPECT_EQ(s.SentWith(0x41).size(), 1u);
  s.app.Receive().ReceiveSysEx(ack);
  EXPECT_EQ(s.SentWith(0x41).size(), 2u);
}

TEST(ListTransmission, AfterAnAllGroupsRunATypeChangeLoadsTheDefaultBlockAgain) {
  StandInSession s;
  ListRun run(s);
  AppState& st = s.app.State();
  st.Edit.CurrentMode = st.Profile.Modes.CombiEdit;
  ASSERT_TRUE(s.app.Combi().LoadCombiIntoEditor(test::LoadKey(), MakeInitialCombi(kModelTriton)));
  run.w.ShowMe(-1, 50);
  run.w.OkClicked();
  run.TickToEnd(5000);
  EXPECT_EQ(Groups(s.SentWith(0x41)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(st.Transfers.TransmitAllMode, 0);
  // A received type change of insert effect 1: the type's default block.
  s.app.Receive().Road().UpdateFromParameterChange(rec::Of({0x01, 0x00, 12, 0x00, 0x00, 0x00, 7}));
  EXPECT_EQ(st.Combi.CombiEditBuffer->Effects[0].substr(0, 18), GetDefaultMfxBlock(7).substr(0, 18));
}

TEST(ListTransmission, MossProgramEffectsAndTheTritonLeSongList) {
  {
    StandInSession s;
    ListRun run(s);
    AppState& st = s.app.State();
    st.Edit.CurrentMode = st.Profile.Modes.ProgramEdit;
    ASSERT_TRUE(s.app.Program().LoadProgramIntoEditor(test::LoadKey(), MakeInitialProgram(kModelTriton)));
    st.Edit.CurrentProgramIsMoss = true;
    for (int header : {9, 3}) {  // IFX 1 PARAMETERS, MASTER FX 1 PARAMETERS
      s.link.Sent.clear();
      run.w.ShowMe(0, header);
      run.w.OkClicked();
      run.TickToEnd();
      const auto sent = s.SentWith(0x41);
      ASSERT_FALSE(sent.empty());
      for (const Bytes& m : sent) EXPECT_EQ(rec::Get(m, 8), header == 9 ? 77 : 78);
    }
  }
  // The Triton LE's song list is sent only where it has a group: the common
  // rows and the tracks.
  StandInSession s(kModelTritonLE);
  ListRun run(s);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Sequencer;
  run.w.ShowMe(-1, 0);
  run.w.OkClicked();
  run.TickToEnd(10000);
  EXPECT_EQ(run.closed, 1);
  const std::vector<int> groups = Groups(s.SentWith(0x41));
  ASSERT_FALSE(groups.empty());
  EXPECT_EQ(groups.front(), 0);
  EXPECT_EQ(groups.size(), 17u);
}

}  // namespace
}  // namespace pel
