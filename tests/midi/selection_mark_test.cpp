// A selection's "not received" mark is its own request's: only the answer
// its entry takes, loaded into the editor, clears it; while it is set, the
// roads that would take the item being edited as the selected slot's refuse,
// naming the slot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "banks/copy_buffers.h"
#include "combi/combi_editor.h"
#include "effects/effect_system.h"
#include "midi/dump_receivers.h"
#include "midi/edit_buffer_documents.h"
#include "midi/midi_ports.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "midi/write_to_triton.h"
#include "program/program_editor.h"
#include "midi/pending_act.h"
#include "support/conversation_clock.h"
#include "support/model_profiles.h"
#include "support/standin_session.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using Words = std::vector<std::string>;

struct Marked {
  explicit Marked(int model = kModelTriton, bool extreme = false) : s(model, extreme) {
    EXPECT_EQ(s.app.Image().TakeWhole(s.standIn.Image), "");
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Program;
  }
  // Bank A's slot clicked, the instrument answering with its program.
  void Select(int number) {
    s.standIn.CurrentProgram = s.app.Image().Program(0, number);
    BankWindowModel(s.app, BankKind::Programs).SendSelection(0, number);
  }
  std::uint64_t Mark() { return s.app.Midi().Selections().Mark(true); }
  test::StandInSession s;
};

TEST(SelectionMark, OnlyTheAnswerItsOwnEntryTakesClearsIt) {
  const struct {
    const char* name;
    std::function<void(Marked&)> then;
    bool cleared;
  } cases[] = {
      {"its own answer", [](Marked& m) { m.s.Pump(); }, true},
      {"its own answer, late",
       [](Marked& m) {
         const auto answer = m.s.HoldAnswers();
         test::PastDeadlines(m.s.app);
         m.s.Give(answer);
       },
       true},
      {"the program's own send of the same program, looped back",
       [](Marked& m) {
         (void)m.s.HoldAnswers();
         m.s.app.Midi().SendCurrentProgramDump(m.s.app.Image().Program(0, 6), "a snapshot was auditioned");
       },
       false},
      {"another selection's answer",
       [](Marked& m) {
         const auto answer = m.s.HoldAnswers();
         m.Select(7);
         (void)m.s.HoldAnswers();
         m.s.Give(answer);  // A006's program, taken by A006's entry: A007's mark stays
       },
       false},
      {"a program the user put into the editor (an audition)",
       [](Marked& m) {
         (void)m.s.HoldAnswers();
         m.s.app.Midi().PutCurrentProgram(test::LoadKey(), m.s.app.Image().Program(0, 9), "the program \"X\" was auditioned");
       },
       true},
      {"the answer to a request sent after it, its own lost (the edit pages opened): it cannot be told",
       [](Marked& m) {
         (void)m.s.HoldAnswers();
         test::PastDeadlinesAndLate(m.s.app);
         m.s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0, "the edit pages were opened");
         m.s.Pump();
       },
       false},
      {"the answer to a request sent after another program change (the external keyboard's)",
       [](Marked& m) {
         (void)m.s.HoldAnswers();
         test::PastDeadlinesAndLate(m.s.app);
         m.s.app.Midi().SendThrough(rec::Of({0xC0, 0x09}));
         m.s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0, "the edit pages were opened");
         m.s.Pump();
       },
       false},
      {"the instrument's program of the same content, after the entry left",
       [](Marked& m) {
         (void)m.s.HoldAnswers();
         test::PastDeadlinesAndLate(m.s.app);
         m.s.app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(m.s.app.Profile(), m.s.app.Image().Program(0, 6)));
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Marked m;
    m.Select(6);
    ASSERT_NE(m.Mark(), 0u);
    c.then(m);
    EXPECT_EQ(m.Mark() == 0, c.cleared);
    EXPECT_EQ(m.s.app.Midi().SelectionFault(true).empty(), c.cleared) << m.s.app.Midi().SelectionFault(true);
  }
}

// A049 clicked and answered: the editor holds A049's program. Another
// current program loaded after it is A049's only when it answers a request
// of no act (the edit pages') or the tool bar's GET (the slot's program as
// the instrument's panel left it) with nothing moving the instrument's
// program since: the answer to another act's request (the MOSS copy's,
// which refuses the regular program it gets: "not copied"), or to one sent
// after a program change (a combination slot clicked in a program mode, the
// external keyboard's), may be another slot's program, and the roads that
// would take it as A049's refuse, naming A049. On each model.
TEST(SelectionMark, AnotherCurrentProgramIsNotTheSlotsOwn) {
  const auto copy = [](Marked& m) {
    m.s.app.Transfer().Pending().Ask(kPendingMossCopy, [&m] {
      m.s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
      return true;
    });
  };
  const auto editPages = [](Marked& m) {
    m.s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 49, "the edit pages were opened");
  };
  const auto get = [](Marked& m) {
    m.s.app.Transfer().Pending().Ask(kPendingGetProgram, [&m] {
      m.s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
      return true;
    });
  };
  enum Ask { kCopy, kEditPages, kGet };
  const auto combination = [](Marked& m) { BankWindowModel(m.s.app, BankKind::Combis).SendSelection(0, 3); };
  const auto keyboard = [](Marked& m) { m.s.app.Midi().SendThrough(rec::Of({0xC0, 0x03})); };
  const struct {
    const char* name;
    std::function<void(Marked&)> before;
    Ask ask;
    bool still;
  } cases[] = {
      {"a combination slot clicked, then the MOSS copy refusing what came", combination, kCopy, false},
      {"the MOSS copy refusing what came", nullptr, kCopy, false},
      {"the external keyboard's program change, then the edit pages' request", keyboard, kEditPages, false},
      {"the edit pages' request", nullptr, kEditPages, true},
      {"the external keyboard's program change, then GET", keyboard, kGet, false},
      {"GET", nullptr, kGet, true},
  };
  for (const test::NamedModel& model : test::AllModels()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(model.name + ": " + c.name);
      Marked m(model.code, model.extreme);
      m.Select(49);
      m.s.Pump();
      ASSERT_EQ(m.s.app.Midi().SelectionFault(true), "");
      if (c.before) c.before(m);
      m.s.Pump();
      // What the instrument edits now: another program, moved to by the
      // program change (the edit pages' alone: still A049's).
      const Bytes now = m.s.app.Image().Program(0, c.still ? 49 : 3);
      m.s.standIn.CurrentProgram = now;
      m.s.prompts.Messages.clear();
      if (c.ask == kCopy) copy(m);
      else if (c.ask == kGet) get(m);
      else editPages(m);
      m.s.Pump();
      ASSERT_EQ(m.s.app.Program().BuildCurrentProgram(), now);
      const std::string fault = m.s.app.Midi().SelectionFault(true);
      if (c.still) {
        EXPECT_EQ(fault, "");
        // Write into A049 goes out.
        const std::size_t sent = m.s.link.Sent.size();
        m.s.app.Transfer().Write().WriteToTriton(true, 0, 49, false);
        EXPECT_GT(m.s.link.Sent.size(), sent);
        continue;
      }
      EXPECT_EQ(fault, "whether the program the editor holds is program A049's cannot be told: the " +
                           m.s.app.Profile().ModelName +
                           " sent the program the editor holds after program A049 was selected, but not in answer to "
                           "its request: in answer to a later one, a late answer, or one it sent of itself");
      if (c.ask == kCopy) {
        ASSERT_EQ(m.s.prompts.Messages.size(), 1u);
        EXPECT_EQ(m.s.prompts.Messages[0].rfind("The program received was not copied: ", 0), 0u) << m.s.prompts.Messages[0];
      }
      // Write into A049 refuses, naming why; nothing is sent or stored.
      const Bytes a049 = m.s.app.Image().Program(0, 49);
      const std::size_t sent = m.s.link.Sent.size();
      m.s.prompts.Messages.clear();
      m.s.app.Transfer().Write().WriteToTriton(true, 0, 49, false);
      EXPECT_EQ(m.s.link.Sent.size(), sent);
      ASSERT_EQ(m.s.prompts.Messages.size(), 1u);
      EXPECT_NE(m.s.prompts.Messages[0].find(fault), std::string::npos) << m.s.prompts.Messages[0];
      EXPECT_EQ(m.s.app.Image().Program(0, 49), a049);
    }
  }
}

// What the instrument's panel selects comes as a bank select and a program
// change on the global channel, through the instrument's input.
void FromPanel(Application& app, int msb, int lsb, int number) {
  MidiPorts& ports = app.Ports();
  const int ch = app.State().Config.GlobalChannel & 0x0F;
  if (msb >= 0) ports.OnInstrumentMessage(rec::Of({0xB0 + ch, 0x00, msb}));
  if (lsb >= 0) ports.OnInstrumentMessage(rec::Of({0xB0 + ch, 0x20, lsb}));
  ports.OnInstrumentMessage(rec::Of({0xC0 + ch, number}));
}

// A049 (C049) selected and answered; then the instrument's panel selects
// A003 (C003), sending its program change; GET (or the edit pages'
// request) loads what the instrument now holds. That is not taken as
// A049's: the mark says it cannot be told and why, the status line said
// what the panel selected, and Write with and without the WRITE command
// and Copy refuse into A049, sending and storing nothing. Its answer coming
// after the panel's program change is not the slot's either. The editor
// selects nothing by itself. (SEND refuses alike.) On each model; programs and combinations.
TEST(SelectionMark, TheInstrumentsOwnProgramChangeMovesItsCurrentItem) {
  enum When { kThenGet, kThenEditPages, kBeforeItsAnswer, kNoBankSelect };
  const struct {
    const char* name;
    When when;
  } cases[] = {
      {"the panel's program change, then GET", kThenGet},
      {"the panel's program change, then the edit pages' request", kThenEditPages},
      {"the panel's program change before the selection's own answer came", kBeforeItsAnswer},
      {"the panel's program change with no bank select", kNoBankSelect},
  };
  for (const test::NamedModel& model : test::AllModels()) {
    for (const bool programs : {true, false}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(model.name + (programs ? ", programs: " : ", combinations: ") + c.name);
        Marked m(model.code, model.extreme);
        Application& app = m.s.app;
        TritonImage& image = app.Image();
        const auto record = [&](int number) { return programs ? image.Program(0, number) : image.Combi(0, number); };
        const auto held = [&] {
          return programs ? app.Program().BuildCurrentProgram() : app.Combi().BuildCurrentCombi();
        };
        const auto fault = [&] { return app.Midi().SelectionFault(programs); };
        const std::string item = programs ? "program" : "combination";
        // The instrument is in the mode of the kind: its panel selects one.
        app.Midi().SendModeChange(programs ? app.Profile().Modes.Program : app.Profile().Modes.Combi);
        if (programs) {
          m.Select(49);
        } else {
          m.s.standIn.CurrentCombi = record(49);
          BankWindowModel(app, BankKind::Combis).SendSelection(0, 49);
        }
        std::vector<Bytes> answer;
        if (c.when == kBeforeItsAnswer) answer = m.s.HoldAnswers();
        m.s.Pump();
        if (c.when != kBeforeItsAnswer) {
          ASSERT_EQ(fault(), "");
        }
        // The panel selects A003: the instrument now holds its item.
        (programs ? m.s.standIn.CurrentProgram : m.s.standIn.CurrentCombi) = record(3);
        const int map = app.State().Config.BankSelectMap;
        if (c.when == kNoBankSelect) FromPanel(app, -1, -1, 3);
        else FromPanel(app, map == 1 ? 0 : 63, 0, 3);
        const std::string panel = c.when == kNoBankSelect ? "another " + item : item + " A003";
        EXPECT_EQ(app.State().Status.StatC, " The " + app.Profile().ModelName + " selected " + panel + " on its panel");
        // The editor selected nothing.
        EXPECT_EQ(programs ? app.State().Edit.CurrentProgramNumber : app.State().Edit.CurrentCombiNumber, 49);
        if (c.when == kBeforeItsAnswer) {
          // Its answer, made before: the item the instrument held then.
          m.s.Give(answer);
        } else if (c.when == kThenEditPages) {
          app.Midi().RequestDump(programs ? sysex::kRequestCurrentProgram : sysex::kRequestCurrentCombi, 0, 49,
                                 "the edit pages were opened");
        } else {
          app.Transfer().Pending().Ask(programs ? kPendingGetProgram : kPendingGetCombi, [&] {
            app.Midi().RequestDump(programs ? sysex::kRequestCurrentProgram : sysex::kRequestCurrentCombi, 0, 0);
            return true;
          });
        }
        m.s.Pump();
        const std::string why = "whether the " + item + " the editor holds is " + item +
                                " A049's cannot be told: the " + app.Profile().ModelName + " selected " + panel +
                                " on its panel after " + item + " A049 was selected";
        EXPECT_EQ(fault(), why);
        EXPECT_EQ(app.State().Status.StatC,
                  std::string(programs ? " Program" : " Combination") + " A049: whether the editor holds it cannot be told");
        // Write into A049, with and without the WRITE command, Copy and
        // SEND refuse in those words; nothing is sent or copied, A049 keeps
        // its item.
        const Bytes a049 = record(49);
        const std::size_t sent = m.s.link.Sent.size();
        m.s.prompts.Messages.clear();
        app.Transfer().Write().WriteToTriton(programs, 0, 49, false);
        app.Transfer().Write().WriteToTriton(programs, 0, 49, true);
        EXPECT_FALSE(programs ? CopyProgramToBuffer(app, {}, 0) : CopyCombiToBuffer(app, {}, 0));
        if (programs)
          app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
        else
          app.Receive().Receivers().SendCurrentCombi("the combination being edited was sent");
        EXPECT_EQ(m.s.link.Sent.size(), sent);
        ASSERT_EQ(m.s.prompts.Messages.size(), 4u);
        for (const std::string& said : m.s.prompts.Messages) EXPECT_NE(said.find(why), std::string::npos) << said;
        EXPECT_EQ(record(49), a049);
        if (c.when != kBeforeItsAnswer) {
          EXPECT_EQ(held(), record(3));
        }
      }
    }
  }
}

// The program's own bank select and program change coming back on the
// instrument's input (a loop of the MIDI connection) are not the
// instrument's: C049 selected and answered, its messages coming back, GET
// still loads C049's own. The same program change the instrument sends
// itself well after (past the loop-back's time), or another one, moves it.
TEST(SelectionMark, TheProgramsOwnProgramChangeComingBackMovesNothing) {
  const struct {
    const char* name;
    std::int64_t after;  // ms after the program's own went out
    int number;          // what comes back (49: the program's own)
    bool moved;
  } cases[] = {
      {"its own, back at once", 0, 49, false},
      {"its own, back within the loop-back's time", 1500, 49, false},
      {"the same from the instrument's panel, seconds later", 5000, 49, true},
      {"another from the instrument's panel", 0, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Marked m;
    Application& app = m.s.app;
    // In combination mode: the combination's program change moves only the
    // current combination.
    app.Midi().SendModeChange(app.Profile().Modes.Combi);
    const std::size_t from = m.s.link.Sent.size();
    m.s.standIn.CurrentCombi = app.Image().Combi(0, 49);
    BankWindowModel(app, BankKind::Combis).SendSelection(0, 49);
    m.s.Pump();
    ASSERT_EQ(app.Midi().SelectionFault(false), "");
    test::Elapse(app, c.after);
    std::vector<Bytes> back;
    for (std::size_t k = from; k < m.s.link.Sent.size(); ++k)
      if (const Bytes& sent = m.s.link.Sent[k]; sent.size() < 6 && rec::Get(sent, 1) != 0xF0) back.push_back(sent);
    ASSERT_FALSE(back.empty());  // the bank select (CC0, CC32) and the program change
    back.back()[1] = static_cast<char>(c.number);
    for (const Bytes& message : back) app.Ports().OnInstrumentMessage(message);
    if (c.moved) m.s.standIn.CurrentCombi = app.Image().Combi(0, c.number);
    app.Transfer().Pending().Ask(kPendingGetCombi, [&] {
      app.Midi().RequestDump(sysex::kRequestCurrentCombi, 0, 0);
      return true;
    });
    m.s.Pump();
    EXPECT_EQ(app.Midi().SelectionFault(false).empty(), !c.moved) << app.Midi().SelectionFault(false);
  }
}

// A program change the program sends moves the current item of the
// instrument's mode, not the editor's: A019 selected and answered, then a
// combination clicked with no mode change sent. While the instrument is in a
// program mode (or its mode is not known) it moved the instrument's current
// program, and the next current program loaded (GET's answer) is not taken
// as A019's; in a combination mode it moved the combination only, and GET
// loads A019's own. The instrument's mode as the program set it, as its
// panel's mode change said, as TEST's mode data said, or not known.
TEST(SelectionMark, AProgramChangeMovesTheItemOfTheInstrumentsMode) {
  const struct {
    const char* name;
    std::function<void(Marked&)> mode;
    bool programMoved;
  } cases[] = {
      {"not known", nullptr, true},
      {"program mode, set by the program",
       [](Marked& m) { m.s.app.Midi().SendModeChange(m.s.app.Profile().Modes.Program); }, true},
      {"combination mode, set by the program",
       [](Marked& m) { m.s.app.Midi().SendModeChange(m.s.app.Profile().Modes.Combi); }, false},
      {"program mode, changed on its panel",
       [](Marked& m) {
         m.s.app.Receive().ReceiveSysEx(m.s.standIn.Header() + rec::Of({0x4E, m.s.app.Profile().Modes.Program, 0xF7}));
       },
       true},
      {"combination mode, changed on its panel",
       [](Marked& m) {
         m.s.app.Receive().ReceiveSysEx(m.s.standIn.Header() + rec::Of({0x4E, m.s.app.Profile().Modes.Combi, 0xF7}));
       },
       false},
      {"combination mode, told by its mode data",
       [](Marked& m) {
         m.s.app.Receive().ReceiveSysEx(m.s.standIn.Header() + rec::Of({0x42, m.s.app.Profile().Modes.Combi, 0xF7}));
       },
       false},
      {"combination mode, then the ports changed",
       [](Marked& m) {
         m.s.app.Midi().SendModeChange(m.s.app.Profile().Modes.Combi);
         m.s.app.Midi().PortsChanged("the MIDI ports changed");
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Marked m;
    Application& app = m.s.app;
    if (c.mode) c.mode(m);
    m.s.Pump();
    // The editor in a combination mode whatever the instrument's.
    app.State().Edit.CurrentMode = app.Profile().Modes.Combi;
    m.Select(19);
    m.s.Pump();
    ASSERT_EQ(app.Midi().SelectionFault(true), "");
    BankWindowModel(app, BankKind::Combis).SendSelection(0, 29);
    m.s.Pump();
    m.s.standIn.CurrentProgram = app.Image().Program(0, c.programMoved ? 29 : 19);
    app.Transfer().Pending().Ask(kPendingGetProgram, [&] {
      app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
      return true;
    });
    m.s.Pump();
    EXPECT_EQ(app.Midi().SelectionFault(true).empty(), !c.programMoved) << app.Midi().SelectionFault(true);
  }
}

// A005 clicked and its answer lost, A006 clicked: A006's answer is taken by
// A005's entry and loaded. Whether it is A005's late answer or A006's cannot
// be told: the refusals and the status word say so, never "the program it
// had before". The edit pages' request, sent after A006 was selected, loads
// what may be A006's or what the instrument sent of itself: the mark, the
// status word and Copy still agree.
TEST(SelectionMark, AnAnswerAnEarlierRequestTookCannotBeTold) {
  Marked m;
  m.Select(5);
  (void)m.s.HoldAnswers();  // A005's answer lost
  m.Select(6);
  m.s.Pump();  // A006's answer, taken by A005's entry
  EXPECT_EQ(m.s.app.Program().BuildCurrentProgram(), m.s.app.Image().Program(0, 6));
  EXPECT_NE(m.Mark(), 0u);
  std::string fault = m.s.app.Midi().SelectionFault(true);
  EXPECT_NE(fault.find("cannot be told"), std::string::npos) << fault;
  EXPECT_EQ(fault.find("it had before"), std::string::npos) << fault;
  test::PastDeadlines(m.s.app);
  fault = m.s.app.Midi().SelectionFault(true);
  EXPECT_EQ(fault,
            "whether the program the editor holds is program A006's cannot be told: the program the editor holds came "
            "in answer to a request made before program A006 was selected, whose own answer may have been lost");
  EXPECT_EQ(m.s.app.State().Status.StatC, " Program A006: whether the editor holds it cannot be told");
  // Copy refuses in the same words.
  m.s.prompts.Messages.clear();
  m.s.app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
  ASSERT_EQ(m.s.prompts.Messages.size(), 1u);
  EXPECT_NE(m.s.prompts.Messages[0].find(fault), std::string::npos) << m.s.prompts.Messages[0];
  test::PastLate(m.s.app);
  m.s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0, "the edit pages were opened");
  m.s.Pump();
  EXPECT_NE(m.Mark(), 0u);
  EXPECT_NE(m.s.app.Midi().SelectionFault(true).find("cannot be told"), std::string::npos);
  EXPECT_EQ(m.s.app.State().Status.StatC, " Program A006: whether the editor holds it cannot be told");
  // Selected again and answered: its own.
  m.Select(6);
  m.s.Pump();
  EXPECT_EQ(m.Mark(), 0u);
  EXPECT_EQ(m.s.app.Midi().SelectionFault(true), "");
}

// A006 clicked, then a program file loaded before A006's answer came: the
// file's program is the user's own (the mark goes), and A006's answer, asked
// for before it, does not replace it (the instrument holds the file's
// program too: its dump went after the request). Combinations alike.
TEST(SelectionMark, AnAnswerAskedForBeforeTheUsersOwnItemDoesNotReplaceIt) {
  for (const bool programs : {true, false}) {
    SCOPED_TRACE(programs ? "programs" : "combinations");
    Marked m;
    m.s.Pump();
    TritonImage& image = m.s.app.Image();
    if (programs) {
      m.Select(6);
    } else {
      m.s.standIn.CurrentCombi = image.Combi(0, 6);
      BankWindowModel(m.s.app, BankKind::Combis).SendSelection(0, 6);
    }
    const auto answer = m.s.HoldAnswers();
    const Bytes file = programs ? image.Program(0, 12) : image.Combi(0, 12);
    ASSERT_NE(file, programs ? image.Program(0, 6) : image.Combi(0, 6));
    ASSERT_TRUE(programs ? m.s.app.Midi().PutCurrentProgram(test::LoadKey(), file, "a program file was loaded")
                         : m.s.app.Midi().PutCurrentCombi(test::LoadKey(), file, "a combination file was loaded"));
    EXPECT_EQ(m.s.app.Midi().Selections().Mark(programs), 0u);
    m.s.Give(answer);
    EXPECT_EQ(programs ? m.s.app.Program().BuildCurrentProgram() : m.s.app.Combi().BuildCurrentCombi(), file);
    EXPECT_EQ(m.s.app.Midi().Selections().Mark(programs), 0u);
    EXPECT_EQ(m.s.app.State().Status.StatC,
              programs ? " Program A006: answer not loaded, the editor holds the program put into it since"
                       : " Combination A006: answer not loaded, the editor holds the combination put into it since");
  }
}

// A006 clicked and answered, then the instrument sends its current item of
// itself (its panel, or another program change moved it: here to A009): the
// editor holds what may be another slot's, and the roads that would store it
// as A006's refuse, saying so. A request's answer asks for the slot's item
// again and keeps the mark clear; a new selection answered clears it.
// Combinations alike.
TEST(SelectionMark, AnItemTheInstrumentSentOfItselfAfterTheSlotsAnswerCannotBeTold) {
  for (const bool programs : {true, false}) {
    SCOPED_TRACE(programs ? "programs" : "combinations");
    Marked m;
    TritonImage& image = m.s.app.Image();
    const auto record = [&](int number) { return programs ? image.Program(0, number) : image.Combi(0, number); };
    const auto select = [&](int number) {
      if (programs) {
        m.Select(number);
      } else {
        m.s.standIn.CurrentCombi = image.Combi(0, number);
        BankWindowModel(m.s.app, BankKind::Combis).SendSelection(0, number);
      }
      m.s.Pump();
    };
    const auto held = [&] { return programs ? m.s.app.Program().BuildCurrentProgram() : m.s.app.Combi().BuildCurrentCombi(); };
    const auto fault = [&] { return m.s.app.Midi().SelectionFault(programs); };
    select(6);
    ASSERT_EQ(fault(), "");
    // The edit pages' request, answered: still A006's.
    m.s.app.Midi().RequestDump(programs ? sysex::kRequestCurrentProgram : sysex::kRequestCurrentCombi, 0, 0, "");
    m.s.Pump();
    EXPECT_EQ(fault(), "");
    const Bytes a006 = record(6);
    m.s.app.Receive().ReceiveSysEx(programs ? sysex::CurrentProgramDump(m.s.app.Profile(), record(9))
                                            : sysex::CurrentCombiDump(m.s.app.Profile(), record(9)));
    ASSERT_EQ(held(), record(9));
    const std::string item = programs ? "program" : "combination";
    EXPECT_EQ(fault(), "whether the " + item + " the editor holds is " + item +
                           " A006's cannot be told: the Triton KBD sent the " + item + " the editor holds after " +
                           item + " A006 was selected, but not in answer to its request: in answer to a later one, a late "
                           "answer, or one it sent of itself");
    EXPECT_EQ(m.s.app.State().Status.StatC,
              std::string(programs ? " Program" : " Combination") + " A006: whether the editor holds it cannot be told");
    // SEND and Write refuse in those words; A006 keeps its item.
    const std::size_t sent = m.s.link.Sent.size();
    m.s.prompts.Messages.clear();
    if (programs)
      m.s.app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
    else
      m.s.app.Receive().Receivers().SendCurrentCombi("the combination being edited was sent");
    m.s.app.Transfer().Write().WriteToTriton(programs, 0, 6, true);
    EXPECT_EQ(m.s.link.Sent.size(), sent);
    ASSERT_EQ(m.s.prompts.Messages.size(), 2u);
    for (const std::string& said : m.s.prompts.Messages) EXPECT_NE(said.find(fault()), std::string::npos) << said;
    EXPECT_EQ(record(6), a006);
    select(6);
    EXPECT_EQ(fault(), "");
  }
}

// A006 clicked and the MIDI ports changed before its answer came: the answer
// that still comes through the reopened ports is its request's, sent before
// the change, and is dropped as late: the editor keeps A005's program, the
// mark stays A006's, and SEND refuses naming A006.
TEST(SelectionMark, AnAnswerThroughThePortsReopenedIsDroppedAsLate) {
  Marked m;
  m.Select(5);
  m.s.Pump();
  m.Select(6);
  const auto answer = m.s.HoldAnswers();
  const Bytes before = m.s.app.Program().BuildCurrentProgram();
  ASSERT_NE(before, m.s.app.Image().Program(0, 6));
  m.s.app.Midi().PortsChanged("the MIDI ports changed");
  m.s.Give(answer);
  EXPECT_EQ(m.s.app.Program().BuildCurrentProgram(), before);
  EXPECT_NE(m.Mark(), 0u);
  EXPECT_NE(m.s.app.Midi().SelectionFault(true).find("program A006"), std::string::npos)
      << m.s.app.Midi().SelectionFault(true);
  const std::size_t sent = m.s.link.Sent.size();
  m.s.prompts.Messages.clear();
  m.s.app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
  EXPECT_EQ(m.s.link.Sent.size(), sent);
  ASSERT_EQ(m.s.prompts.Messages.size(), 1u);
  EXPECT_NE(m.s.prompts.Messages[0].find("program A006"), std::string::npos) << m.s.prompts.Messages[0];
}

// An effect put into the program being edited while A006's answer is owed:
// nothing is put, stored or sent, and the refusal names A006.
TEST(SelectionMark, AnEffectIsNotPutIntoAProgramThatIsNotTheSelectedSlots) {
  Marked m;
  m.s.Pump();
  const Bytes before = m.s.app.Program().BuildCurrentProgram();
  m.s.app.State().Edit.CurrentMode = m.s.app.Profile().Modes.ProgramEdit;
  m.Select(6);
  (void)m.s.HoldAnswers();
  const Bytes a006 = m.s.app.Image().Program(0, 6);
  const std::size_t sent = m.s.link.Sent.size();
  const Bytes system(kEffectSystemSize, '\0');
  EXPECT_EQ(SendEffectSystem(m.s.app, system, 0, "The effect system \"Hall\""), EffectSendResult::Refused);
  EXPECT_EQ(m.s.prompts.Messages,
            Words{"The effect system \"Hall\" was not put into the program being edited: the Triton KBD has not yet "
                  "sent program A006, selected in the bank window; the editor holds the program it had "
                  "before.\nNothing was changed or sent."});
  EXPECT_EQ(m.s.app.Program().BuildCurrentProgram(), before);
  EXPECT_EQ(m.s.app.Image().Program(0, 6), a006);
  EXPECT_EQ(m.s.link.Sent.size(), sent);
}

// A005 clicked and answered, then A010 clicked and A005's program edited
// (not written) before A010's answer, which is lost, or comes late and is
// kept out with Cancel: the edit buffer still holds A005's edit. Its own write into A005 goes, and so does
// the Write into A005 and into another slot, with or without the WRITE
// command; only A010, whose program the user may take the edit for, refuses.
// The quit offers Yes, which writes into A005. Combinations alike.
TEST(SelectionMark, AnEditOfTheSlotHeldBeforeIsWrittenWhileTheSelectedSlotsAnswerIsMissing) {
  enum class Missing { Lost, LateKeptOut };
  for (const bool programs : {true, false})
    for (const Missing missing : {Missing::Lost, Missing::LateKeptOut}) {
      SCOPED_TRACE(std::string(programs ? "programs, " : "combinations, ") +
                   (missing == Missing::Lost ? "its answer lost" : "its answer late, kept out with Cancel"));
      Marked m;
      Application& app = m.s.app;
      TritonImage& image = app.Image();
      if (!programs) app.State().Edit.CurrentMode = app.Profile().Modes.Combi;
      const auto record = [&](int n) { return programs ? image.Program(0, n) : image.Combi(0, n); };
      const auto built = [&] { return programs ? app.Program().BuildCurrentProgram() : app.Combi().BuildCurrentCombi(); };
      const auto select = [&](int n) {
        (programs ? m.s.standIn.CurrentProgram : m.s.standIn.CurrentCombi) = record(n);
        BankWindowModel(app, programs ? BankKind::Programs : BankKind::Combis).SendSelection(0, n);
      };
      const auto rename = [&](std::string name) {
        name.resize(16, ' ');
        ASSERT_EQ(programs ? app.Program().PutName(name) : app.Combi().PutName(name), "");
      };
      select(5);
      m.s.Pump();
      ASSERT_EQ(built(), record(5));
      select(10);
      const auto answer = m.s.HoldAnswers();
      // (Typed after the click: its answer, the slot's own, would replace
      // an edit seen when the slot was chosen without a question.)
      rename("Trapped Edit");
      const Bytes edited = built();
      if (missing == Missing::Lost) {
        test::PastDeadlinesAndLate(app);
      } else {
        test::PastDeadlines(app);
        m.s.prompts.SaveAnswers = {SaveAnswer::Cancel};
        m.s.Give(answer);
      }
      ASSERT_EQ(built(), edited);
      const std::string fault = app.Midi().SelectionFault(programs);
      ASSERT_NE(fault, "");
      const Bytes a010 = record(10);
      // The quit asks to write the edit into A005 (Cancel: nothing yet).
      m.s.prompts.Questions.clear();
      m.s.prompts.SaveAnswers = {SaveAnswer::Cancel};
      EXPECT_FALSE(app.Windows().MayDropDocuments());
      EXPECT_EQ(m.s.prompts.Questions, Words{std::string("Write the edited ") + (programs ? "program" : "combination") +
                                             " into its slot?\nA005 Trapped Edit"});
      // The edit's own write into A005.
      m.s.prompts.Messages.clear();
      EXPECT_TRUE(app.EditBuffer(programs).Save());
      m.s.Pump();
      EXPECT_EQ(record(5), edited);
      EXPECT_FALSE(app.EditBuffer(programs).IsChanged());
      // The Write into A005 and into A020, with and without the WRITE
      // command.
      for (const bool command : {false, true})
        for (const int n : {5, 20}) {
          rename(std::string(command ? "By Command " : "By Dump ") + std::to_string(n));
          const Bytes again = built();
          app.Transfer().Write().WriteToTriton(programs, 0, n, command);
          m.s.Pump();
          EXPECT_EQ(record(n), again) << n << (command ? " by the WRITE command" : "");
        }
      EXPECT_TRUE(m.s.prompts.Messages.empty()) << m.s.prompts.Messages.front();
      // A010 refuses, naming why: nothing is sent, A010 keeps its own.
      const std::size_t sent = m.s.link.Sent.size();
      app.Transfer().Write().WriteToTriton(programs, 0, 10, false);
      app.Transfer().Write().WriteToTriton(programs, 0, 10, true);
      EXPECT_EQ(m.s.link.Sent.size(), sent);
      EXPECT_EQ(m.s.prompts.Messages, Words(2, "Not written into A010: " + fault + "."));
      EXPECT_EQ(record(10), a010);
    }
}

// A program the editor cannot tell to be any slot's (A010's answer taken by
// no request after it was selected), edited: it is written nowhere, and the
// quit's question does not offer WRITE.
TEST(SelectionMark, AnEditOfAProgramThatCannotBeToldIsWrittenNowhere) {
  Marked m;
  Application& app = m.s.app;
  m.Select(5);
  m.s.Pump();
  m.Select(10);
  (void)m.s.HoldAnswers();
  test::PastDeadlinesAndLate(app);
  const Bytes sent = app.Image().Program(1, 3);
  app.Receive().ReceiveSysEx(sysex::CurrentProgramDump(app.Profile(), sent));
  ASSERT_EQ(app.Program().BuildCurrentProgram(), sent);
  std::string name = "Told Nowhere";
  name.resize(16, ' ');
  ASSERT_EQ(app.Program().PutName(name), "");
  const std::string fault = app.Midi().SelectionFault(true);
  ASSERT_NE(fault.find("cannot be told"), std::string::npos) << fault;
  const std::size_t before = m.s.link.Sent.size();
  for (const int n : {5, 10, 20}) app.Transfer().Write().WriteToTriton(true, 0, n, false);
  EXPECT_EQ(m.s.link.Sent.size(), before);
  EXPECT_EQ(m.s.prompts.Messages.size(), 3u);
  m.s.prompts.Questions.clear();
  m.s.prompts.Answers = {false};
  EXPECT_FALSE(app.Windows().MayDropDocuments());
  EXPECT_EQ(m.s.prompts.Questions,
            Words{"The edited program cannot be written into its slot: " + fault +
                  ".\nA010 Told Nowhere\nQuit anyway and lose the edit? Cancel keeps it."});
  // Nor once another slot is selected and its answer lost: the program it
  // had before is still none's that can be told.
  m.Select(12);
  (void)m.s.HoldAnswers();
  test::PastDeadlinesAndLate(app);
  ASSERT_EQ(app.Program().BuildCurrentProgram().substr(0, 16), name);
  m.s.prompts.Messages.clear();
  const std::size_t selected = m.s.link.Sent.size();
  for (const int n : {10, 20}) app.Transfer().Write().WriteToTriton(true, 0, n, false);
  EXPECT_EQ(m.s.link.Sent.size(), selected);
  EXPECT_EQ(m.s.prompts.Messages.size(), 2u);
}

// A010 clicked, A005 edited before its answer, which comes late, and Yes at
// the question over it: the edit is written into A005, then A010's answer
// loads as A010's own.
TEST(SelectionMark, YesOverTheSelectedSlotsLateAnswerWritesTheEditThenLoadsItAsTheSlots) {
  Marked m;
  Application& app = m.s.app;
  m.Select(5);
  m.s.Pump();
  m.Select(10);
  const auto answer = m.s.HoldAnswers();
  std::string name = "Written First";
  name.resize(16, ' ');
  ASSERT_EQ(app.Program().PutName(name), "");
  const Bytes edited = app.Program().BuildCurrentProgram();
  test::PastDeadlines(app);
  m.s.prompts.SaveAnswers = {SaveAnswer::Save};
  m.s.Give(answer);
  m.s.Pump();
  EXPECT_EQ(app.Image().Program(0, 5), edited);
  EXPECT_EQ(app.Program().BuildCurrentProgram(), app.Image().Program(0, 10));
  EXPECT_EQ(app.Midi().SelectionFault(true), "");
}

}  // namespace
}  // namespace pel
