#include "midi/dump_receivers.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/application.h"
#include "app/codec.h"
#include "app/initial_records.h"
#include "banks/copy_buffers.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "moss/moss_library.h"
#include "midi/transfers.h"
#include "support/receive_fakes.h"
#include "support/records.h"
#include "support/standin_session.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::BankDump;
using test::Filled;
using test::ReceiveFixture;
using test::SlotDump;
using Calls = std::vector<std::string>;

// A fixture whose receivers are reached through the dispatcher.
struct Rx : ReceiveFixture {
  // The base fixture is built before the members, so App exists when rx is bound to its
  // dispatcher. R() goes through that same dispatcher, so direct calls and received messages meet
  // the same receivers.
  explicit Rx(int model = kModelTriton, bool extreme = false) : ReceiveFixture(model, extreme), rx(App.Receive()) {}
  DumpReceivers& R() { return rx.Receivers(); }
  TransferState& T() { return App.State().Transfers; }
  const ModelProfile& P() { return App.Profile(); }
  ReceiveDispatcher& rx;
};

// A current program or combination is loaded by its length alone here, as each record is one
// repeated letter. The Triton takes programs of 540 and 604 bytes and combinations of 448; the LE
// takes 444 and 352. Any other length in the table, zero included, leaves both the page and the
// edit state empty.
TEST(DumpReceivers, CurrentItemsOfTheModelsLengthsOnly) {
  const struct {
    int model;
    int length;
    bool program;
    bool loaded;
  } cases[] = {
      {kModelTriton, 540, true, true},     {kModelTriton, 604, true, true},    {kModelTriton, 600, true, false},
      {kModelTriton, 444, true, false},    {kModelTritonLE, 444, true, true},  {kModelTritonLE, 540, true, false},
      {kModelTriton, 0, true, false},      {kModelTriton, 448, false, true},   {kModelTriton, 352, false, false},
      {kModelTritonLE, 352, false, true},  {kModelTritonLE, 448, false, false},
  };
  for (const auto& c : cases) {
    // Names the failing row by model, length and kind, since the same length is right for one
    // model and wrong for another.
    SCOPED_TRACE(::testing::Message() << c.model << " " << c.length << (c.program ? " program" : " combi"));
    Rx f(c.model);
    const Bytes record = Filled(c.length, 'R');
    if (c.program)
      f.R().ReceiveCurrentProgram(test::LoadKey(), record);
    else
      f.R().ReceiveCurrentCombi(test::LoadKey(), record);
    const Bytes& loaded = c.program ? f.Pages.LoadedProgram : f.Pages.LoadedCombi;
    const Bytes& current = c.program ? f.App.State().Edit.CurrentProgram : f.App.State().Edit.CurrentCombi;
    EXPECT_EQ(loaded, c.loaded ? record : Bytes());
    EXPECT_EQ(current, c.loaded ? record : Bytes());
    // A refusal must leave no trace in the log either: not even a name shown or a property
    // refreshed.
    EXPECT_EQ(f.Log.Calls.empty(), !c.loaded);
  }
}

// A current program the instrument sent completes the act waiting for it,
// once, after the load; the same program looped back from the program's own
// send, or loaded off-line, completes nothing.
TEST(DumpReceivers, OnlyTheInstrumentsCurrentProgramCompletesTheActWaiting) {
  const struct {
    PendingReceive act;
    // The call logged after the load when the act completes; empty for GET, which has nothing more
    // to do.
    const char* tail;
  } cases[] = {
      {kPendingGetProgram, ""},
      {kPendingMossCopy, "PutIntoMossCopyBuffer 604"},
  };
  // What one load logs, in order. The name shown is sixteen times M because the record is filled
  // with that letter.
  const Calls loaded = {"ShowCurrentProgramName MMMMMMMMMMMMMMMM", "LoadProgramIntoEditor 604", "RefreshProgramProperty"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    Rx f;
    PendingAct& pending = f.App.Transfer().Pending();
    // The copy rebuilds the program from the pages rather than keeping the bytes received, so the
    // page fake needs a record of 604 bytes to give back.
    f.Pages.BuiltProgram = Filled(604, 'M');
    // The act's request for the current program goes out.
    pending.Ask(c.act, [&f] {
      f.App.Talk().Send(test::KorgMessage(f.P(), {0x10, 0}));
      return true;
    });
    // Two arrivals that must not complete the act: a direct load without the last argument, and a
    // dump the dispatcher is told came from the program itself. Both still load, hence the six
    // calls expected below, and the act goes on waiting.
    f.R().ReceiveCurrentProgram(test::LoadKey(), Filled(604, 'M'));
    f.rx.ReceiveSysEx(test::ItemDump(f.P(), 0x40, Filled(604, 'M')), ReceiveDispatcher::Source::Program);
    EXPECT_EQ(f.Log.Calls, (Calls{loaded[0], loaded[1], loaded[2], loaded[0], loaded[1], loaded[2]}));
    EXPECT_EQ(pending.Waiting(), c.act);
    f.Log.Clear();
    // The same bytes as before but without the Program source, so they count as the instrument's
    // answer. Only the source differs, which shows that the content of the dump is not what
    // completes an act.
    f.rx.ReceiveSysEx(test::ItemDump(f.P(), 0x40, Filled(604, 'M')));
    // GET's answer is the load itself; the copy takes the program loaded.
    Calls taken{loaded[0], loaded[1], loaded[2]};
    if (*c.tail != 0) taken.insert(taken.end(), {"BuildCurrentProgram", c.tail});
    EXPECT_EQ(f.Log.Calls, taken);
    EXPECT_EQ(pending.Waiting(), kPendingNothing);
    f.Log.Clear();
    // With the act already finished, a load with the last argument true logs the three load calls
    // and no second copy.
    f.R().ReceiveCurrentProgram(test::LoadKey(), Filled(604, 'M'), true);
    EXPECT_EQ(f.Log.Calls, loaded);
  }
}

// A write with the WRITE command waits for the instrument's ACKs, not for a
// dump: the first sends the write request, the second finishes the write; an
// ACK looped back from the program itself steps nothing, and an ACK after
// the write finished goes to the send that waits for it.
TEST(DumpReceivers, TheWriteStepsOnTheInstrumentsAcks) {
  Rx f;
  PendingAct& pending = f.App.Transfer().Pending();
  const Bytes ack = test::KorgMessage(f.P(), {0x23});
  // The pending slot is filled and the dump sent inside the act's own callback, so the write is
  // already waiting when the first ACK is delivered.
  pending.Ask(kPendingWrite, [&f] {
    f.T().PendingWriteSlot = {true, true, 0, 5, Filled(540, 'W'), false};
    f.App.Talk().Send(test::ItemDump(f.P(), 0x40, Filled(540, 'W')));
    return true;
  });
  // Current dumps arriving during the write load as usual but do not step it, even with the last
  // argument true: a write moves on by ACK alone.
  f.R().ReceiveCurrentCombi(test::LoadKey(), Filled(448, 'C'), true);
  f.R().ReceiveCurrentProgram(test::LoadKey(), Filled(540, 'W'), true);
  f.rx.ReceiveSysEx(ack, ReceiveDispatcher::Source::Program);
  EXPECT_EQ(f.Log.Starting("SendPendingWriteRequest").size() + f.Log.Starting("FinishPendingWrite").size(), 0u);
  // The two loads above have logged their own calls; without clearing, the exact comparison after
  // the first ACK would fail.
  f.Log.Clear();
  f.rx.ReceiveSysEx(ack);
  EXPECT_EQ(f.Log.Calls, Calls{"SendPendingWriteRequest"});
  EXPECT_EQ(pending.Waiting(), kPendingWrite);
  f.rx.ReceiveSysEx(ack);
  EXPECT_EQ(f.Log.Calls, (Calls{"SendPendingWriteRequest", "FinishPendingWrite"}));
  EXPECT_EQ(pending.Waiting(), kPendingNothing);
  EXPECT_FALSE(f.T().PendingWriteSlot.Pending);
  // Two ACKs make one completed act: the first moves the write to its request, and the second ends
  // it.
  EXPECT_EQ(pending.CompletedCount(), 1);
  f.rx.ReceiveSysEx(ack);  // nothing waits for it
  EXPECT_EQ(f.Log.Calls, (Calls{"SendPendingWriteRequest", "FinishPendingWrite"}));
  f.T().SyncToTriton = true;
  WaitEnding ending;
  ending.Words = [](const std::string& why) { return "not sent: " + why; };
  ending.Answered = [&f](const Reply&) { f.Log.Add("SendNextBulkElement"); };
  // With the write over, a bulk send becomes what waits for an answer. The next ACK has to reach
  // its Answered callback and leave the write's two calls as they were.
  ASSERT_TRUE(f.App.Waits().Start(WaitFor::BulkSend, std::move(ending), [&f] {
    f.App.Talk().Send(SlotDump(f.P(), 0x4C, 0, 6, Filled(540, 'B')));
  }));
  f.rx.ReceiveSysEx(ack);
  EXPECT_EQ(f.Log.Calls, (Calls{"SendPendingWriteRequest", "FinishPendingWrite", "SendNextBulkElement"}));
  EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData);
}

// An act waiting for the instrument's current program (GET, the MOSS copy
// buffer's copy of bank F's program) ends with a
// program received that is refused: said once, in the act's own words, and
// a good program that arrives later (a request of the user's, an audition's
// loop-back) finishes nothing.
TEST(PendingActs, ARefusedCurrentProgramEndsTheActThatWaitedForIt) {
  // Each row arms its act the way the editor does and gives the words its refusal opens with. The
  // reason after the colon is the same for both.
  const struct {
    const char* name;
    std::function<void(test::StandInSession&)> arm;
    const char* said;
  } cases[] = {
      {"GET",
       [](test::StandInSession& s) {
         s.app.Transfer().Pending().Ask(kPendingGetProgram, [&s] {
           s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
           return true;
         });
       },
       "The current program received was not taken"},
      {"the MOSS copy buffer",
       [](test::StandInSession& s) {
         // The copy asks the instrument for the program when the current one belongs to the MOSS
         // bank, so the bank is set before the copy is started.
         s.app.State().Edit.CurrentProgramBank = kMossBank;
         CopyProgramToBuffer(s.app, "", 0);
       },
       "The program received was not copied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::StandInSession s;
    const int category = s.app.Profile().Program.CategoryOffset;
    Bytes bad = test::FormedProgram(604, 1);
    rec::Set(bad, category, 0);
    rec::Set(bad, 205, 3);
    // rec::Set counts bytes from 1: byte 33 here is the type that the bank test below reaches at
    // index 32 of a record. The value 117 lies beyond 102, the last effect type, and so the whole
    // program is refused.
    rec::Set(bad, 33, 117);  // insert effect 1's type
    Bytes good = test::FormedProgram(604, 2);
    rec::Set(good, category, 0);
    rec::Set(good, 205, 3);
    // Taken before anything arrives, to show at the end that neither the refused nor the good
    // program was written into the bank.
    const Bytes slot = s.app.Image().Program(kMossBank, 5);
    s.standIn.CurrentProgram = bad;
    c.arm(s);
    s.Pump();
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{std::string(c.said) +
                                       ": the type of insert effect 1 is 117 (effect types run to 102)."});
    // The refusal has to end the act as well as report it. An act left waiting would be completed
    // by the good program below.
    EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
    EXPECT_FALSE(s.app.State().Transfers.PendingWriteSlot.Pending);

    // The good program now comes in answer to a plain request and is then sent out as an audition.
    // It becomes the current program, but the library, the copy buffer and the bank slot stay
    // untouched, no write request goes out and no second message is shown.
    s.standIn.CurrentProgram = good;
    s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
    s.Pump();
    s.app.Midi().SendCurrentProgramDump(good, "a program was auditioned");
    EXPECT_EQ(s.app.State().Edit.CurrentProgram, good);
    EXPECT_TRUE(s.app.MossLib().Category(0).empty());
    EXPECT_FALSE(s.app.State().Copies.Moss().Filled());
    EXPECT_EQ(s.app.Image().Program(kMossBank, 5), slot);
    EXPECT_TRUE(s.SentWith(sysex::kWriteRequest).empty());
    EXPECT_EQ(s.prompts.Messages.size(), 1u);
  }
}

// The page fake notes the flag at the moment of each load, one entry for the program and one for
// the combination. The flag must be set during both and cleared afterwards.
TEST(DumpReceivers, LoadingRunsWithApplyingReceivedDataSet) {
  Rx f;
  f.R().ReceiveCurrentProgram(test::LoadKey(), Filled(540, 'A'));
  f.R().ReceiveCurrentCombi(test::LoadKey(), Filled(448, 'C'));
  EXPECT_EQ(f.Pages.ApplyingWhile, (std::vector<bool>{true, true}));
  EXPECT_FALSE(f.App.RunFlags().ApplyingReceivedData);
}

// ---- banks ----

// Record a of a bank: every byte the letter 'a' + a % 26, but the effect
// types, which hold a type of the form every program and combination has.
Bytes Numbered(int size, int a) { return test::WithFormedEffectTypes(Filled(size, 'a' + a % 26)); }

// Record a starts at byte a * size. The letters repeat after 26 records, so record 127 is filled
// with x (127 % 26 = 23) and can be told from its neighbours, though not from record 101. Letters
// from g (103) on lie above the last effect type, 102, which is why each record needs its effect
// types formed.
Bytes NumberedRecords(int count, int size) {
  Bytes data;
  for (int a = 0; a < count; ++a) data += Numbered(size, a);
  return data;
}

// StoreProgramBank returns an empty string when the bank was stored and otherwise the reason it
// was not. A stored bank refreshes its grid once, not once for each record.
TEST(DumpReceivers, StoreProgramBankTakesExactly128RecordsOfTheBanksSize) {
  Rx f;
  EXPECT_EQ(f.R().StoreProgramBank(1, NumberedRecords(128, 540)), "");
  EXPECT_EQ(f.App.Image().Program(1, 0), Numbered(540, 0));
  EXPECT_EQ(f.App.Image().Program(1, 127), Numbered(540, 127));
  EXPECT_EQ(f.Log.Calls, Calls{"RefreshProgramBankGrid 1"});

  // 10 whole records and half of an 11th: no bank, refused whole, and the
  // bank stays as it was.
  f.Log.Clear();
  EXPECT_EQ(f.R().StoreProgramBank(1, NumberedRecords(10, 540) + Filled(270, 'z')),
            "its 5670 bytes are not 128 programs of 540 bytes");
  EXPECT_EQ(f.App.Image().Program(1, 0), Numbered(540, 0));
  EXPECT_TRUE(f.Log.Calls.empty());
  // A record of another form refuses the whole bank, naming it.
  Bytes bank = NumberedRecords(128, 540);
  // Records count from 0, so A007 starts at 7 * 540 = 3780 and the byte changed is 3812. The other
  // 127 records are good, yet none of them may be stored.
  bank[7 * 540 + 32] = static_cast<char>(120);  // A007's insert effect 1 type
  EXPECT_EQ(f.R().StoreProgramBank(0, bank), "in program A007, the type of insert effect 1 is 120 (effect types run to 102)");
  EXPECT_TRUE(f.App.Image().Program(0, 7).empty());

  Rx le(kModelTritonLE);
  EXPECT_EQ(le.R().StoreProgramBank(3, NumberedRecords(128, 444)), "");
  EXPECT_EQ(le.App.Image().Program(3, 1), Numbered(444, 1));
  EXPECT_EQ(le.R().StoreProgramBank(0, {}), "its 0 bytes are not 128 programs of 444 bytes");
  // The reason depends on the length. 128 * 540 = 69120 bytes make a whole bank of another program
  // size, so the two sizes are named; a length such as 0 or 5670 fits no bank and is given as a
  // byte count.
  EXPECT_EQ(le.R().StoreProgramBank(0, NumberedRecords(128, 540)),
            "it holds programs of 540 bytes; Bank A holds programs of 444 bytes");
  EXPECT_TRUE(le.App.Image().Program(0, 5).empty());
}

TEST(DumpReceivers, TheMossBankTakesOnlyAWholeMossBank) {
  Rx f;
  EXPECT_EQ(f.R().StoreProgramBank(5, NumberedRecords(128, 604)), "");
  EXPECT_EQ(f.App.Image().Program(5, 0), Numbered(604, 0));
  EXPECT_EQ(f.App.Image().Program(5, 127), Numbered(604, 127));
  // A regular bank leaves bank F as it was.
  EXPECT_EQ(f.R().StoreProgramBank(5, NumberedRecords(128, 540)),
            "it holds programs of 540 bytes; Bank F holds MOSS programs of 604 bytes");
  for (int a : {0, 64, 127}) EXPECT_EQ(f.App.Image().Program(5, a), Numbered(604, a));
  // Received, it is said once and the bank stays.
  f.rx.ReceiveSysEx(BankDump(f.P(), 0x4C, 5, NumberedRecords(128, 540)));
  // Called directly, the receiver only returns its reason. Through the dispatcher the reason is
  // put into a message that names the bank and says that nothing was replaced.
  EXPECT_EQ(dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages,
            std::vector<std::string>{"The received program bank dump for Bank F was not taken: it holds programs of 540 "
                                     "bytes; Bank F holds MOSS programs of 604 bytes.\nNothing was replaced."});
  EXPECT_EQ(f.App.Image().Program(5, 64), Numbered(604, 64));
}

// 100 whole records of the right size are still no bank: 100 * 352 = 35200 bytes. Slot 99 would
// have been the last one filled, so finding it empty shows that no part was stored.
TEST(DumpReceivers, StoreCombiBankTakesExactly128RecordsOfTheModelsSize) {
  Rx le(kModelTritonLE);
  EXPECT_EQ(le.R().StoreCombiBank(2, NumberedRecords(100, 352)), "its 35200 bytes are not 128 combinations of 352 bytes");
  EXPECT_TRUE(le.App.Image().Combi(2, 99).empty());
  EXPECT_TRUE(le.Log.Calls.empty());
  EXPECT_EQ(le.R().StoreCombiBank(2, NumberedRecords(128, 352)), "");
  EXPECT_EQ(le.App.Image().Combi(2, 99), Numbered(352, 99));
  EXPECT_EQ(le.Log.Calls, Calls{"RefreshCombiBankGrid 2"});
}

// A bank dump is stored the same way whoever asked for it, and starts,
// steps and closes nothing: a receive run steps on its own answers.
TEST(DumpReceivers, BankDumpsGoToTheirImageBank) {
  Rx f(kModelTritonStudio);
  const Bytes bank = NumberedRecords(128, 540);
  f.rx.ReceiveSysEx(BankDump(f.P(), 0x4C, 2, bank));
  EXPECT_EQ(f.App.Image().Program(2, 3), Numbered(540, 3));
  EXPECT_EQ(f.Log.Calls, (Calls{"RefreshProgramBankGrid 2"}));

  // The first EXB bank (SysEx bank 6) lies after the GM bank.
  f.Log.Clear();
  f.rx.ReceiveSysEx(BankDump(f.P(), 0x4C, 6, bank));
  EXPECT_EQ(f.App.Image().Program(7, 3), Numbered(540, 3));
  EXPECT_TRUE(f.App.Image().Program(6, 3).empty());

  f.Log.Clear();
  f.rx.ReceiveSysEx(BankDump(f.P(), 0x4C, 5, NumberedRecords(128, 604)));
  EXPECT_EQ(f.Log.Calls, (Calls{"RefreshProgramBankGrid 5"}));
  EXPECT_EQ(f.App.Image().Program(5, 3), Numbered(604, 3));

  const Bytes combis = NumberedRecords(128, 448);
  f.Log.Clear();
  // Combination banks keep their SysEx number in the image, with no bank to step over as there is
  // for programs: bank 4 is stored as bank 4.
  f.rx.ReceiveSysEx(BankDump(f.P(), 0x4D, 4, combis));
  EXPECT_EQ(f.Log.Calls, (Calls{"RefreshCombiBankGrid 4"}));
  EXPECT_EQ(f.App.Image().Combi(4, 3), Numbered(448, 3));
}

TEST(DumpReceivers, BankDumpsOfBanksTheModelHasNotAreSaidAndReplaceNothing) {
  Rx f(kModelTriton);  // no EXB banks
  f.rx.ReceiveSysEx(BankDump(f.P(), 0x4C, 6, NumberedRecords(128, 540)));
  f.rx.ReceiveSysEx(BankDump(f.P(), 0x4D, 4, NumberedRecords(128, 448)));
  f.rx.ReceiveSysEx(SlotDump(f.P(), 0x4C, 6, 3, Numbered(540, 3)));
  EXPECT_TRUE(f.Log.Calls.empty());
  EXPECT_EQ(dynamic_cast<RecordingPrompts&>(f.App.Ui()).Messages,
            (std::vector<std::string>{
                "The received program bank dump was not taken: the Triton KBD has no program bank of number 6.\n"
                "Nothing was replaced.",
                "The received combination bank dump was not taken: the Triton KBD has no combination bank of number "
                "4.\nNothing was replaced.",
                "The received program dump was not taken: the Triton KBD has no program bank of number 6.\nNothing "
                "was replaced."}));
  // SysEx bank 6 would go to image bank 7, so both are checked: the dump was stored neither under
  // its own number nor under the shifted one.
  EXPECT_TRUE(f.App.Image().Program(6, 0).empty());
  EXPECT_TRUE(f.App.Image().Program(7, 0).empty());
  EXPECT_TRUE(f.App.Image().Combi(4, 0).empty());
}

// ---- slots ----

TEST(DumpReceivers, SlotDumpsLandInTheirCell) {
  // Each row sends one record to slot 42 and gives the image bank it should reach. Program banks
  // from SysEx number 6 on land one higher, so the Studio's 6 to 12 become 7 to 13; combination
  // banks keep their number, as the Rack's 12 does.
  const struct {
    const char* name;
    int model;
    int function;
    int sysexBank;
    int size;
    int imageBank;  // -1: ignored
  } cases[] = {
      {"internal program", kModelTriton, 0x4C, 2, 540, 2},
      {"MOSS program", kModelTriton, 0x4C, 5, 604, 5},
      {"plain program into the MOSS bank", kModelTriton, 0x4C, 5, 540, -1},
      {"first EXB program bank", kModelTritonStudio, 0x4C, 6, 540, 7},
      {"last EXB program bank of the Studio", kModelTritonStudio, 0x4C, 12, 540, 13},
      {"beyond the Studio's EXB banks", kModelTritonStudio, 0x4C, 13, 540, -1},
      {"EXB on a model without them", kModelTriton, 0x4C, 6, 540, -1},
      {"LE program", kModelTritonLE, 0x4C, 3, 444, 3},
      {"five-IFX program on the LE", kModelTritonLE, 0x4C, 3, 540, -1},
      {"program one byte short", kModelTriton, 0x4C, 0, 539, -1},
      {"internal combination", kModelTriton, 0x4D, 3, 448, 3},
      {"EXB combination", kModelTritonRack, 0x4D, 12, 448, 12},
      {"beyond the Rack's EXB combinations", kModelTritonRack, 0x4D, 13, 448, -1},
      {"combination of a wrong size", kModelTriton, 0x4D, 0, 352, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rx f(c.model);
    const Bytes record = Filled(c.size, 'S');
    f.rx.ReceiveSysEx(SlotDump(f.P(), c.function, c.sysexBank, 42, record));
    const bool programs = c.function == 0x4C;
    if (c.imageBank < 0) {
      EXPECT_TRUE(f.Log.Calls.empty());
      // A refused record is looked for at slot 42 of every image bank, so one stored in a wrong
      // bank would be found too.
      for (int b = 0; b < (programs ? TritonImage::kProgramBanks : TritonImage::kCombiBanks); ++b)
        EXPECT_TRUE((programs ? f.App.Image().Program(b, 42) : f.App.Image().Combi(b, 42)).empty()) << b;
      continue;
    }
    // The grid row refreshed is named by image bank, not by SysEx bank: the first EXB program
    // gives 7 42 for a dump addressed to bank 6.
    EXPECT_EQ(programs ? f.App.Image().Program(c.imageBank, 42) : f.App.Image().Combi(c.imageBank, 42), record);
    EXPECT_EQ(f.Log.Calls, Calls{std::string(programs ? "RefreshProgramGridRow " : "RefreshCombiGridRow ") +
                                 std::to_string(c.imageBank) + " 42"});
  }
}

// ---- single slots ----

TEST(DumpReceivers, ASlotOutsideARunRequestsNothing) {
  // Slots 126 and 127 are the last of a bank, where a run would go on to the next one. Outside a
  // run the log shows the two rows refreshed and nothing sent.
  Rx f;
  f.rx.ReceiveSysEx(SlotDump(f.P(), 0x4C, 0, 126, Filled(540, 'S')));
  f.rx.ReceiveSysEx(SlotDump(f.P(), 0x4C, 0, 127, Filled(540, 'S')));
  EXPECT_EQ(f.Log.Calls, (Calls{"RefreshProgramGridRow 0 126", "RefreshProgramGridRow 0 127"}));
}

// ---- sending the current items ----

TEST(DumpReceivers, SendCurrentProgramStoresAndSendsOnlyAWholeRecord) {
  // The record is rebuilt from the pages, stored at the current bank and number, and sent. With no
  // record, or one of 500 bytes, neither happens, so the image and the instrument are not given a
  // broken program.
  Rx f;
  EditState& e = f.App.State().Edit;
  e.CurrentProgramBank = 3;
  e.CurrentProgramNumber = 77;
  f.R().SendCurrentProgram("sent");  // nothing loaded: nothing to send
  EXPECT_TRUE(f.Sender.Records.empty());
  f.Pages.BuiltProgram = Filled(500, 'x');
  f.R().SendCurrentProgram("sent");
  EXPECT_TRUE(f.Sender.Records.empty());
  EXPECT_TRUE(f.App.Image().Program(3, 77).empty());

  f.Pages.BuiltProgram = Filled(540, 'P');
  f.R().SendCurrentProgram("sent");
  EXPECT_EQ(f.App.Image().Program(3, 77), Filled(540, 'P'));
  EXPECT_EQ(f.Log.Starting("SendCurrentProgramDump"), Calls{"SendCurrentProgramDump 540"});

  // A plain program is sent but never stored into the MOSS bank.
  e.CurrentProgramBank = 5;
  f.R().SendCurrentProgram("sent");
  EXPECT_TRUE(f.App.Image().Program(5, 77).empty());
  // One dump from bank 3 and one from bank 5. The two attempts without a whole record added none.
  EXPECT_EQ(f.Sender.Records.size(), 2u);

  // Combinations have their own current bank and number, so the program bank still set to 5 has no
  // bearing on where this one is stored.
  e.CurrentCombiBank = 2;
  e.CurrentCombiNumber = 1;
  f.Pages.BuiltCombi = Filled(448, 'C');
  f.R().SendCurrentCombi("sent");
  EXPECT_EQ(f.App.Image().Combi(2, 1), Filled(448, 'C'));
  EXPECT_EQ(f.Log.Starting("SendCurrentCombiDump"), Calls{"SendCurrentCombiDump 448"});
}

}  // namespace
}  // namespace pel
