#include <gtest/gtest.h>

#include <functional>

#include "app/application.h"
#include "app/codec.h"
#include "app/file_write_counts.h"
#include "midi/sysex_messages.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/standin_session.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::Hex;
using test::InstrumentStandIn;
using test::ToHex;

// An application on line to an in-process stand-in, with the loop-back, the
// update road and the store recorded.
class SenderTest : public ::testing::Test {
 protected:
  explicit SenderTest(int model = kModelTriton) : app(dir.path()), standIn(model), link(standIn) {
    app.ChooseModel(model, false);
    // With offline mode on the sender puts nothing on the link, so the checks on sent bytes and on
    // replies need it off. The offline test turns it on again for itself.
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { replies.push_back(reply); };
    // Assigning these hooks replaces whatever they held, so a message handed over is only recorded
    // here. The tests therefore judge the bytes given to a hook, not a change in the application's
    // data.
    MidiSenderHooks& h = app.Midi().Hooks;
    h.LoopBack = [this](const Bytes& m) { loopedBack.push_back(m); };
    // The three kinds of change share one list. That keeps their order across kinds, but an entry
    // has to be told apart by its bytes or its length, as nothing marks which hook added it.
    h.UpdateFromParameterChange = [this](const Bytes& b) { applied.push_back(b); };
    h.UpdateFromDrumParameterChange = [this](const Bytes& b) { applied.push_back(b); };
    h.UpdateFromPatternParameterChange = [this](const Bytes& b) { applied.push_back(b); };
  }
  MidiSender& midi() { return app.Midi(); }
  // The effect, master-effect and EQ senders take no mode argument. They pick their group from
  // this state, so it has to be set before they are called.
  void SetMode(int mode) { app.State().Edit.CurrentMode = mode; }
  // The image holds drum kit `kit` and user pattern `pattern`: a change of
  // one the image does not hold is refused before it is sent.
  void Hold(int kit, int pattern) {
    // A negative number skips that half, so a test can hold a kit alone, as Hold(140, -1) does. A
    // failed ASSERT here leaves only this helper; the calling test still runs on, already marked
    // as failed.
    if (kit >= 0) {
      ASSERT_EQ(app.Image().PutDrumKit(kit, test::FormedDrumKit(kit)), "");
    }
    if (pattern >= 0) {
      // Callers count user patterns from 0, while the image counts all patterns together, hence
      // the offset. The put calls return an empty string on success and otherwise a text, which
      // the failed check prints.
      ASSERT_EQ(app.Image().PutPattern(app.Profile().FirstUserPattern + pattern, test::FormedPattern(pattern)), "");
    }
  }

  test::TempDir dir;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  // The lists grow for the whole of a test. A test that needs a count for one step must clear the
  // list first or allow for the earlier entries.
  std::vector<Bytes> replies, loopedBack, applied;
};

TEST_F(SenderTest, CurrentProgramRequestIsAnsweredWithTheWholeDump) {
  midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  ASSERT_EQ(replies.size(), 1u);
  // The 540 bytes of the program travel seven to a group of eight: 77 full groups make 616 bytes,
  // and the one byte left over takes 2, giving 618. Six bytes of header and the closing F7 bring
  // the dump to 625.
  EXPECT_EQ(replies[0].size(), 625u);
  EXPECT_EQ(ToHex(replies[0].substr(0, 6)), "F0 42 30 50 40 00");
  EXPECT_EQ(DecodeSysexData(replies[0].substr(6, 618)), standIn.CurrentProgram);
  // Requests are shown on the status line (first 15 bytes).
  EXPECT_EQ(app.State().Status.StatA, "F0,42,30,50,10,0,F7");
}

TEST_F(SenderTest, DumpsReachTheInstrumentAndLoopBack) {
  const Bytes program = InstrumentStandIn::NamedRecord("MY PROGRAM", 540, 1);
  app.State().Status.StatA = "before";
  midi().SendCurrentProgramDump(program, "sent");
  EXPECT_EQ(standIn.CurrentProgram, program);
  ASSERT_EQ(loopedBack.size(), 1u);
  // The loop-back gets the complete message as it was sent, header and F7 included, unlike the
  // parameter hooks, which get only the bytes between the function byte and F7.
  EXPECT_EQ(loopedBack[0], link.Sent.back());
  EXPECT_EQ(ToHex(replies.back()), "F0 42 30 50 23 F7");  // ACK
  EXPECT_EQ(app.State().Status.StatA, "before");          // dumps are not shown

  midi().SendProgramBankSlot(program, 2, 17, false);
  EXPECT_EQ(standIn.Image.Program(2, 17), program);
  EXPECT_EQ(loopedBack.size(), 1u);  // no loop-back asked
  midi().SendCombiBankSlot(Bytes(448, 'c'), 1, 4, true);
  EXPECT_EQ(standIn.Image.Combi(1, 4), Bytes(448, 'c'));
  EXPECT_EQ(loopedBack.size(), 2u);

  // A kit or pattern not looped back is only sent (the act that sent it
  // stores what it keeps): the store keeps what the editor held.
  const Bytes kit = InstrumentStandIn::NamedRecord("MY KIT", 4112, 'k');
  const Bytes pattern = InstrumentStandIn::NamedRecord("MY PATTERN", 320, 'p');
  // The counter keeps running across the whole program, so only the difference from this snapshot
  // says anything about the three sends below.
  const FileWriteCounts writesBefore = FileWritesSoFar();
  midi().SendDrumKitSlot(kit, 140, false);
  EXPECT_EQ(standIn.Image.DrumKit(140), kit);
  midi().SendPatternSlot(pattern, 200, false);
  EXPECT_EQ(standIn.Image.Pattern(standIn.Profile.FirstUserPattern + 200), pattern);
  // This kit does ask for the loop-back, yet it writes no file either: the hook above merely
  // records the message, which brings the count to three.
  midi().SendDrumKitSlot(kit, 3, true);
  EXPECT_EQ(FileWritesSoFar().Files, writesBefore.Files);
  EXPECT_EQ(loopedBack.size(), 3u);

  // The global dump likewise: looped back only when asked.
  midi().SendGlobalDump(Bytes(850, 'g'), false);
  EXPECT_EQ(standIn.Image.GlobalData(), Bytes(850, 'g'));
  EXPECT_EQ(loopedBack.size(), 3u);
  midi().SendGlobalDump(Bytes(850, 'h'), true);
  EXPECT_EQ(standIn.Image.GlobalData(), Bytes(850, 'h'));
  ASSERT_EQ(loopedBack.size(), 4u);
  EXPECT_EQ(loopedBack.back(), link.Sent.back());
}

TEST_F(SenderTest, OfflineNothingIsSentButLoopBacksAndLocalChangesRun) {
  // Kit 1 and user pattern 3 are the ones changed further down. Without them in the image the drum
  // and pattern changes would be refused, and the test would no longer show what being offline
  // does.
  Hold(1, 3);
  app.RunFlags().OfflineMode = true;
  midi().SendCurrentProgramDump(test::FormedProgram(540, 1), "sent");
  midi().SendCurrentCombiDump(test::FormedCombi(448, 2), "sent");
  midi().SendGlobalDump(Bytes(850, 'g'), true);
  midi().SendProgramBankSlot(test::FormedProgram(540, 3), 0, 0, true);
  midi().RequestDump(sysex::kRequestGlobal, 0, 0);
  midi().RequestBank(sysex::kRequestProgram, 0, 0);
  midi().SendModeChange(2);
  midi().SendProgramParameter(3, 39, 2, -1);
  midi().SendDrumParameter(1, 60, 2, 5);
  midi().SendPatternParameter(0, 3, 0, 1, 2, 3);
  midi().SendShortMessage(0x90, 60, 100);
  midi().SendCombiChange(0, 1, 5);
  EXPECT_TRUE(link.Sent.empty());
  EXPECT_TRUE(standIn.Received.empty());
  // The four are the two current-item dumps, the global dump and the program slot. The three local
  // changes are the program, drum and pattern parameters. Requests, the mode change, the short
  // message and the combination change leave nothing in either list.
  EXPECT_EQ(loopedBack.size(), 4u);
  EXPECT_EQ(applied.size(), 3u);
  EXPECT_EQ(ToHex(applied[0]), "03 00 27 00 02 7F 7F");
}

TEST_F(SenderTest, BulkQueueModeKeepsSlotDumpsInsteadOfSending) {
  midi().BulkQueueMode = true;
  midi().SendProgramBankSlot(Bytes(540, 'a'), 0, 1, true);
  // Taken as a copy because the next slot dump changes BulkMessage.
  const Bytes first = midi().BulkMessage;
  EXPECT_EQ(ToHex(first.substr(0, 8)), "F0 42 30 50 4C 00 20 01");
  EXPECT_EQ(loopedBack.size(), 1u);  // the image is still updated through the dispatcher
  midi().SendCombiBankSlot(Bytes(448, 'c'), 0, 2, false);
  midi().SendDrumKitSlot(test::FormedDrumKit(1), 2, false);
  // After three slot dumps the message begins with the last of them, the kit for slot 2, and not
  // with the first. Whoever wants an earlier dump has to take it before the next slot dump is
  // made.
  EXPECT_EQ(ToHex(midi().BulkMessage.substr(0, 8)), "F0 42 30 50 52 01 02 00");
  EXPECT_TRUE(link.Sent.empty());
  // Current-item dumps are not slot dumps: they are sent at once.
  midi().SendCurrentCombiDump(Bytes(448, 'c'), "sent");
  EXPECT_EQ(link.Sent.size(), 1u);
  midi().BulkQueueMode = false;
  // With the mode off again a slot dump goes straight out, so the link has two messages: the
  // current combination and this pattern.
  midi().SendPatternSlot(test::FormedPattern(2), 0, false);
  EXPECT_EQ(link.Sent.size(), 2u);
}

TEST_F(SenderTest, ProgramSlotsOfTheGmBanksAndOutsideTheImageAreRefused) {
  // The bank count is also the index of the first bank past the profile's own. The loop tries that
  // edge, some higher banks and a negative one; number 128 is one past the last slot of a bank,
  // and bank 21 is too high for combinations. Loop-back is asked for throughout, so an empty list
  // shows that a refusal stops that as well.
  const int gm = app.Profile().ProgramBankCount;
  for (int bank : {gm, 14, 23, 24, -1}) midi().SendProgramBankSlot(Bytes(540, 'a'), bank, 0, true);
  midi().SendProgramBankSlot(Bytes(540, 'a'), 0, 128, true);
  midi().SendCombiBankSlot(Bytes(448, 'a'), 21, 0, true);
  EXPECT_TRUE(link.Sent.empty());
  EXPECT_TRUE(loopedBack.empty());
}

TEST_F(SenderTest, AcknowledgementsFollowTheInstrumentsAnswer) {
  standIn.AnswerWith = InstrumentStandIn::Answer::Err;
  midi().SendGlobalDump(Bytes(850, 'g'), true);
  EXPECT_EQ(ToHex(replies.back()), "F0 42 30 50 24 F7");
  standIn.AnswerWith = InstrumentStandIn::Answer::Silent;
  replies.clear();
  midi().SendProgramParameter(3, 39, 2, 5);
  EXPECT_TRUE(replies.empty());
  EXPECT_EQ(standIn.ParameterValue(3, 39, 2), 5);
}

TEST_F(SenderTest, ParameterChangeOrderAndStatusLine) {
  Hold(3, 200);
  // An old acknowledgement text is put here to show that sending a new change clears it, so it
  // cannot be taken for the answer to that change.
  app.State().Status.StatC = " ACK";
  midi().SendProgramParameter(3, 39, 2, -1);
  // Values travel as 14 bits in two bytes of seven, high part first. -1 becomes 3FFF and so 7F 7F;
  // group 39 is 00 27. The hook gets the same bytes without the five in front and the F7.
  EXPECT_EQ(ToHex(link.Sent.back()), "F0 42 30 50 41 03 00 27 00 02 7F 7F F7");
  EXPECT_EQ(app.State().Status.StatC, "");
  EXPECT_EQ(app.State().Status.StatA, "F0,42,30,50,41,3,0,27,0,2,7F,7F,F7");
  EXPECT_EQ(standIn.ParameterValue(3, 39, 2), -1);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], Hex("03 00 27 00 02 7F 7F"));

  // Not sent: applied locally all the same, nothing shown.
  app.State().Status.StatA.clear();
  // The last argument turns sending off. The link keeps its one message while the local list grows
  // to two.
  midi().SendParameterChange(3, 5, 1, 0, 9, false);
  EXPECT_EQ(link.Sent.size(), 1u);
  EXPECT_EQ(applied.size(), 2u);
  EXPECT_EQ(app.State().Status.StatA, "");

  midi().SendDrumParameter(3, 60, 5, -2);
  EXPECT_EQ(ToHex(link.Sent.back()), "F0 42 30 50 53 03 3C 00 05 7F 7E F7");
  EXPECT_EQ(applied.back(), Hex("03 3C 00 05 7F 7E"));
  // The pattern number is split by 128: 200 is 1 and 72, sent as 01 48. The value 300 is 2 and 44,
  // sent as 02 2C. The third and fourth arguments change places on the wire, 2 and 7 going out as
  // 07 02, which is easy to undo by mistake.
  midi().SendPatternParameter(1, 200, 2, 7, 4, 300);
  EXPECT_EQ(ToHex(link.Sent.back()), "F0 42 30 50 6D 01 01 48 07 02 00 04 02 2C F7");
  EXPECT_EQ(applied.back().size(), 9u);
}

class StudioSenderTest : public SenderTest {
 protected:
  StudioSenderTest() : SenderTest(kModelTritonStudio) {}
};

// A kit above 127 (the Triton Studio's user kits run to 143) cannot be
// addressed by 53h: applied locally, not sent.
TEST_F(StudioSenderTest, AKitAbove127IsChangedHereOnly) {
  Hold(140, -1);
  midi().SendDrumParameter(140, 60, 5, 1);
  EXPECT_TRUE(link.Sent.empty());
  ASSERT_EQ(applied.size(), 1u);
  // The local record keeps the kit as one whole byte, 140 or 8C. On the wire a data byte may not
  // exceed 7F, so the same byte would be read as a status byte there.
  EXPECT_EQ(rec::Get(applied.back(), 1), 140);
}

TEST_F(SenderTest, ChannelMessagesGoOutWithTheirOwnLength) {
  // Status decides the length: a note-on carries two data bytes, while program change (C) and
  // channel pressure (D) carry one, so their third argument is dropped. A data value of -1
  // suppresses the message altogether, leaving three of the four calls.
  midi().SendShortMessage(0x90, 60, 100);
  midi().SendShortMessage(0xC3, 5, 0);
  midi().SendShortMessage(0xD0, 7, 0);
  midi().SendShortMessage(0xB0, -1, 0);  // suppressed
  ASSERT_EQ(link.Sent.size(), 3u);
  EXPECT_EQ(ToHex(link.Sent[0]), "90 3C 64");
  EXPECT_EQ(ToHex(link.Sent[1]), "C3 05");
  EXPECT_EQ(ToHex(link.Sent[2]), "D0 07");
}

TEST_F(SenderTest, CombinationChange) {
  // Controllers 0 and 32 (hex 20) select the bank and must come before the program change, which
  // is what makes the choice take effect. Map 1 sends 00 on controller 0 and map 0 sends 3F; the
  // first EXB bank goes out as 8 on controller 32 and the next as 9. Map 2 leaves both controllers
  // out, and a number of -1 sends nothing.
  const int exb = app.Profile().CombiBankCount;  // the first EXB combination bank
  struct Case {
    int map, channel, bank, number;
    const char* messages;
  } cases[] = {
      {1, 0, exb, 12, "B0 00 00|B0 20 08|C0 0C"},
      {0, 2, exb + 1, 1, "B2 00 3F|B2 20 09|C2 01"},
      {1, 0, 2, 7, "B0 00 00|B0 20 02|C0 07"},   // internal bank
      {0, 15, 0, 0, "BF 00 3F|BF 20 00|CF 00"},
      {2, 0, exb + 1, 3, "C0 03"},                     // no bank map: program change only
      {1, 0, 2, -1, ""},
  };
  for (const auto& c : cases) {
    link.Sent.clear();
    app.Config().BankSelectMap = c.map;
    midi().SendCombiChange(c.channel, c.bank, c.number);
    std::string got;
    // Joining with a bar checks order and count together: a missing, extra or misplaced message
    // changes the string.
    for (const Bytes& m : link.Sent) got += (got.empty() ? "" : "|") + ToHex(m);
    EXPECT_EQ(got, c.messages) << c.bank << " " << c.map;
  }
}

TEST_F(SenderTest, EffectMixerAndEqSendersByMode) {
  const int PE = 3, CE = 1, SEQ = 4, PROG = 2;
  // Slots 0 to 4 are insert effects, 5 and 6 the master effects. Types go to a settings group,
  // while slot parameters have a group each: settings group + 1 + slot for inserts, master
  // settings group + 1 or + 2 for the masters. In combination edit, slot 4 gives 12 + 1 + 4 = 17
  // (11) and slot 5 gives 18 + 1 = 19 (13).
  struct Case {
    int mode;
    bool moss;
    // In the rows below, insert settings 5 to 8 land on parameter 5 × setting - 15 + slot: setting
    // 8 of slot 4 is 40 - 15 + 4 = 29 (1D). A master switch of kind 1 uses parameter 2 or 3 and
    // kind 0 uses 10 or 11, for slots 5 and 6. Another kind, or an insert slot, sends nothing.
    std::function<void(MidiSender&)> send;
    const char* change;  // mode group parameter hi lo, or "" for nothing
  } cases[] = {
      {CE, false, [](MidiSender& s) { s.SendEffectType(6, 12); }, "01 00 12 00 01 00 0C"},
      {PE, false, [](MidiSender& s) { s.SendEffectType(2, 40); }, "03 00 1E 00 02 00 28"},
      {PE, true, [](MidiSender& s) { s.SendEffectType(5, 3); }, "03 00 4E 00 00 00 03"},
      {SEQ, false, [](MidiSender& s) { s.SendEffectType(4, 1); }, "04 00 36 00 04 00 01"},
      {SEQ, false, [](MidiSender& s) { s.SendEffectType(6, 1); }, "04 00 3C 00 01 00 01"},
      {PROG, false, [](MidiSender& s) { s.SendEffectType(0, 1); }, ""},
      {PE, false, [](MidiSender& s) { s.SendEffectSlotParameter(1, 7, -3); }, "03 00 20 00 07 7F 7D"},
      {PE, false, [](MidiSender& s) { s.SendEffectSlotParameter(6, 0, 1); }, "03 00 26 00 00 00 01"},
      {CE, false, [](MidiSender& s) { s.SendEffectSlotParameter(4, 2, 1); }, "01 00 11 00 02 00 01"},
      {CE, false, [](MidiSender& s) { s.SendEffectSlotParameter(5, 2, 1); }, "01 00 13 00 02 00 01"},
      {SEQ, false, [](MidiSender& s) { s.SendEffectSlotParameter(3, 2, 1); }, "04 00 3A 00 02 00 01"},
      {SEQ, false, [](MidiSender& s) { s.SendEffectSlotParameter(6, 2, 1); }, "04 00 3E 00 02 00 01"},
      {PE, true, [](MidiSender& s) { s.SendEffectSettingParameter(2, 5, 64); }, "03 00 4D 00 0C 00 40"},
      {PE, false, [](MidiSender& s) { s.SendEffectSettingParameter(2, 0, 1); }, ""},
      {PE, false, [](MidiSender& s) { s.SendEffectSettingParameter(1, 4, 1); }, ""},
      {PE, false, [](MidiSender& s) { s.SendEffectSettingParameter(1, 3, 1); }, "03 00 1E 00 1F 00 01"},
      {CE, false, [](MidiSender& s) { s.SendEffectSettingParameter(1, 0, 3); }, "01 00 0C 00 23 00 03"},
      {CE, false, [](MidiSender& s) { s.SendEffectSettingParameter(0, 2, 1); }, "01 00 0C 00 1E 00 01"},
      {SEQ, false, [](MidiSender& s) { s.SendEffectSettingParameter(4, 8, 127); }, "04 00 36 00 1D 00 7F"},
      {CE, false, [](MidiSender& s) { s.SendEffectSettingParameter(3, 7, 5); }, "01 00 0C 00 17 00 05"},
      {CE, false, [](MidiSender& s) { s.SendEffectSettingParameter(0, 6, 2); }, "01 00 0C 00 0F 00 02"},
      {PE, false, [](MidiSender& s) { s.SendMfxSwitch(5, 1, 1); }, "03 00 24 00 02 00 01"},
      {PE, true, [](MidiSender& s) { s.SendMfxSwitch(6, 1, 0); }, "03 00 4E 00 03 00 00"},
      {CE, false, [](MidiSender& s) { s.SendMfxSwitch(6, 1, 1); }, "01 00 12 00 03 00 01"},
      {PE, false, [](MidiSender& s) { s.SendMfxSwitch(5, 0, 4); }, "03 00 24 00 0A 00 04"},
      {CE, false, [](MidiSender& s) { s.SendMfxSwitch(6, 0, 16); }, "01 00 12 00 0B 00 10"},
      {CE, false, [](MidiSender& s) { s.SendMfxSwitch(5, 2, 1); }, ""},
      {PE, false, [](MidiSender& s) { s.SendMfxSwitch(3, 1, 1); }, ""},
      {SEQ, false, [](MidiSender& s) { s.SendMfxGroupParameter(4, 2); }, "04 00 3C 00 04 00 02"},
      {PE, false, [](MidiSender& s) { s.SendEqParameter(1, -6); }, "03 00 27 00 01 7F 7A"},
      {CE, false, [](MidiSender& s) { s.SendEqParameter(1, 6); }, "01 00 15 00 01 00 06"},
      {SEQ, false, [](MidiSender& s) { s.SendEqParameter(2, 6); }, "04 00 3F 00 02 00 06"},
      {PROG, false, [](MidiSender& s) { s.SendEqParameter(2, 6); }, ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    // Each case must leave exactly one change or none, so the list starts empty every time.
    applied.clear();
    SetMode(c.mode);
    // A MOSS program keeps its effects in other groups of the same mode: master effect types go to
    // 4E, where a regular program uses 24. The flag is set for each case, so none inherits it from
    // the one before.
    app.State().Edit.CurrentProgramIsMoss = c.moss;
    c.send(midi());
    if (*c.change == '\0') {
      EXPECT_TRUE(applied.empty()) << "case " << i;
    } else {
      ASSERT_EQ(applied.size(), 1u) << "case " << i;
      EXPECT_EQ(ToHex(applied[0]), c.change) << "case " << i;
    }
    ++i;
  }
}

class LeSenderTest : public SenderTest {
 protected:
  LeSenderTest() : SenderTest(kModelTritonLE) {}
};

// The Triton LE's profile has no effect groups for the sequencer, so these calls must stop before
// both the link and the local update. The song parameter at the end shows that the mode itself
// still works.
TEST_F(LeSenderTest, SequencerEffectsHaveNoGroupAndSendNothing) {
  SetMode(app.Profile().Modes.Sequencer);
  midi().SendEffectType(0, 3);
  midi().SendEffectSlotParameter(0, 1, 2);
  midi().SendEffectSettingParameter(0, 5, 64);
  midi().SendMfxGroupParameter(4, 100);
  midi().SendEqParameter(0, 3);
  EXPECT_TRUE(applied.empty());
  EXPECT_TRUE(link.Sent.empty());
  // The common section and the tracks keep their groups.
  midi().SendSongParameter(app.Profile().Modes.Sequencer, 1, 2, 100);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(ToHex(applied[0]), "04 00 01 00 02 00 64");
}

// With a single insert effect the groups close up to 12 through 17. Group 17 is the EQ here but
// the parameters of the fifth insert effect on the full model, so a group number means nothing
// without the model.
TEST_F(LeSenderTest, CombinationEffectsUseTheLeGroups) {
  SetMode(app.Profile().Modes.CombiEdit);
  midi().SendEffectType(0, 3);             // insert-effect settings: 12
  midi().SendEffectSlotParameter(0, 1, 2); // insert-effect parameters: 13
  midi().SendEffectType(6, 9);             // master-effect settings: 14
  midi().SendEffectSlotParameter(5, 4, 5); // master effect 1 parameters: 15
  midi().SendEffectSlotParameter(6, 4, 5); // master effect 2 parameters: 16
  midi().SendEqParameter(1, 7);            // EQ: 17
  midi().SendEffectSlotParameter(1, 1, 2); // no second insert effect: nothing
  ASSERT_EQ(applied.size(), 6u);
  EXPECT_EQ(ToHex(applied[0]), "01 00 0C 00 00 00 03");
  EXPECT_EQ(ToHex(applied[1]), "01 00 0D 00 01 00 02");
  EXPECT_EQ(ToHex(applied[2]), "01 00 0E 00 01 00 09");
  EXPECT_EQ(ToHex(applied[3]), "01 00 0F 00 04 00 05");
  EXPECT_EQ(ToHex(applied[4]), "01 00 10 00 04 00 05");
  EXPECT_EQ(ToHex(applied[5]), "01 00 11 00 01 00 07");
  // The fourth byte names the model: 63 for the LE, where the Triton messages have 50.
  EXPECT_EQ(ToHex(link.Sent[0].substr(0, 4)), "F0 42 30 63");
}

// The LE packs its insert settings closely: settings 1, 5, 6, 7 and 8 become parameters 1 to 5 of
// group 30, with the type at 0. Master settings follow at 32, the two masters at 33 and 34 and the
// EQ at 35. Setting 8 of slot 0 is thus parameter 5 here, against 25 by the full model's rule.
TEST_F(LeSenderTest, ProgramEditEffectsUseTheLesOwnGroups) {
  SetMode(app.Profile().Modes.ProgramEdit);
  struct Case {
    std::function<void(MidiSender&)> send;
    const char* change;  // "" for nothing sent
  };
  const Case cases[] = {
      {[](MidiSender& s) { s.SendEffectType(0, 7); }, "03 00 1E 00 00 00 07"},
      {[](MidiSender& s) { s.SendEffectSettingParameter(0, 1, 1); }, "03 00 1E 00 01 00 01"},
      {[](MidiSender& s) { s.SendEffectSettingParameter(0, 5, 64); }, "03 00 1E 00 02 00 40"},
      {[](MidiSender& s) { s.SendEffectSettingParameter(0, 6, 2); }, "03 00 1E 00 03 00 02"},
      {[](MidiSender& s) { s.SendEffectSettingParameter(0, 7, 10); }, "03 00 1E 00 04 00 0A"},
      {[](MidiSender& s) { s.SendEffectSettingParameter(0, 8, 11); }, "03 00 1E 00 05 00 0B"},
      {[](MidiSender& s) { s.SendEffectSettingParameter(0, 2, 1); }, ""},  // chain
      {[](MidiSender& s) { s.SendEffectSettingParameter(0, 0, 1); }, ""},  // control channel
      {[](MidiSender& s) { s.SendEffectSettingParameter(1, 1, 1); }, ""},  // no IFX2
      {[](MidiSender& s) { s.SendEffectType(2, 1); }, ""},
      {[](MidiSender& s) { s.SendEffectSlotParameter(0, 3, 9); }, "03 00 1F 00 03 00 09"},
      {[](MidiSender& s) { s.SendEffectSlotParameter(1, 3, 9); }, ""},
      {[](MidiSender& s) { s.SendEffectSlotParameter(5, 3, 9); }, "03 00 21 00 03 00 09"},
      {[](MidiSender& s) { s.SendEffectSlotParameter(6, 3, 9); }, "03 00 22 00 03 00 09"},
      {[](MidiSender& s) { s.SendEffectType(6, 4); }, "03 00 20 00 01 00 04"},
      {[](MidiSender& s) { s.SendMfxSwitch(5, 1, 1); }, "03 00 20 00 02 00 01"},
      {[](MidiSender& s) { s.SendMfxGroupParameter(4, 99); }, "03 00 20 00 04 00 63"},
      {[](MidiSender& s) { s.SendEqParameter(0, 1); }, "03 00 23 00 00 00 01"},
  };
  int i = 0;
  for (const Case& c : cases) {
    applied.clear();
    c.send(midi());
    if (*c.change == '\0') {
      EXPECT_TRUE(applied.empty()) << "case " << i;
    } else {
      ASSERT_EQ(applied.size(), 1u) << "case " << i;
      EXPECT_EQ(ToHex(applied[0]), c.change) << "case " << i;
    }
    ++i;
  }
  // Nothing is sent for this one: the arpeggiator's group is read from the profile, to pin it
  // beside the effect groups.
  EXPECT_EQ(app.Profile().Groups.Program.ArpSettings, 28);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST_F(SenderTest, TheKeyboardAndModeSwitchSendThroughTheSender) {
  app.Keyboard().SendShort(0x90, 60, 100);
  app.Modes().SendModeChange(3);
  ASSERT_EQ(link.Sent.size(), 2u);
  EXPECT_EQ(test::ToHex(link.Sent[0]), "90 3C 64");
  EXPECT_EQ(test::ToHex(link.Sent[1]), "F0 42 30 50 4E 03 F7");
  EXPECT_EQ(standIn.Mode, 3);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A program or combination whose insert effect 1 has type 117 (types run to 102).
Bytes WithEffectType117(Bytes record) {
  // Byte 32 holds the type of insert effect 1. The record is taken by value, so the caller's own
  // stays as it was, and its length does not change, which leaves the type as the one thing wrong
  // with it.
  record[32] = static_cast<char>(117);
  return record;
}

// Every dump of a record passes the one check: what the editor's own image
// would not hold there goes neither to the instrument nor to the loop-back,
// and one message names the place as the windows do and what is wrong.
TEST(SendGate, ARecordTheEditorWouldNotHoldIsNotSentAndIsSaidOnce) {
  // Each row holds one bad record, and the message must name both the place and the reason. Wrong
  // sizes are judged by what the bank holds, so 540 bytes are wrong in bank F, which takes 604,
  // though the same length fits other banks.
  const struct {
    const char* name;
    int model;
    std::function<bool(MidiSender&)> send;
    const char* message;
  } cases[] = {
      {"a full program as the Triton LE's current program", kModelTritonLE,
       [](MidiSender& m) { return m.SendCurrentProgramDump(test::FormedProgram(540, 1), "sent"); },
       "The current program was not sent to the Triton LE: it is a program of 540 bytes; Bank A holds programs of "
       "444 bytes."},
      {"a MOSS program as the Triton LE's current program", kModelTritonLE,
       [](MidiSender& m) { return m.SendCurrentProgramDump(test::FormedProgram(604, 2), "sent"); },
       "The current program was not sent to the Triton LE: it is a MOSS program of 604 bytes; Bank A holds "
       "programs of 444 bytes."},
      {"a current program of effect type 117", kModelTriton,
       [](MidiSender& m) { return m.SendCurrentProgramDump(WithEffectType117(test::FormedProgram(540, 3)), "sent"); },
       "The current program was not sent to the Triton KBD: the type of insert effect 1 is 117 (effect types run to "
       "102)."},
      {"a program of effect type 117 to C005", kModelTriton,
       [](MidiSender& m) { return m.SendProgramBankSlot(WithEffectType117(test::FormedProgram(540, 4)), 2, 5, true); },
       "Program C005 was not sent to the Triton KBD: the type of insert effect 1 is 117 (effect types run to 102)."},
      {"a regular program to bank F", kModelTriton,
       [](MidiSender& m) { return m.SendProgramBankSlot(test::FormedProgram(540, 5), 5, 0, true); },
       "Program F000 was not sent to the Triton KBD: it is a program of 540 bytes; Bank F holds MOSS programs of 604 "
       "bytes."},
      {"a full combination to the Triton LE's B010", kModelTritonLE,
       [](MidiSender& m) { return m.SendCombiBankSlot(test::FormedCombi(448, 6), 1, 10, true); },
       "Combination B010 was not sent to the Triton LE: it is a combination of 448 bytes; Bank B holds "
       "combinations of 352 bytes."},
      {"a compact combination as the Triton's current one", kModelTriton,
       [](MidiSender& m) { return m.SendCurrentCombiDump(test::FormedCombi(352, 7), "sent"); },
       "The current combination was not sent to the Triton KBD: it is a combination of 352 bytes; Bank A holds "
       "combinations of 448 bytes."},
      {"a drum kit a byte short", kModelTriton,
       [](MidiSender& m) { return m.SendDrumKitSlot(test::FormedDrumKit(8).substr(0, 4111), 3, true); },
       "Drum kit 003 was not sent to the Triton KBD: it is 4111 bytes long, not 4112."},
      {"a pattern of 49 steps", kModelTriton,
       [](MidiSender& m) {
         Bytes pattern = test::FormedPattern(9);
         // One step over the limit of 48. The length of the record is left alone, so the step
         // count has to be what is refused.
         pattern[17] = 49;
         return m.SendPatternSlot(pattern, 10, false);
       },
       "User pattern 010 was not sent to the Triton KBD: the length is 49 steps (at most 48)."},
      {"the Studio's global data on a Triton", kModelTriton,
       [](MidiSender& m) { return m.SendGlobalDump(Bytes(870, 'g'), true); },
       "The global data was not sent to the Triton KBD: global data of 870 bytes; the Triton KBD has 850."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session for each row starts with no messages and an empty link, so neither a prompt
    // nor a send can carry over from the row before.
    test::StandInSession s(c.model);
    // The sender reports the refusal through its return value as well, so a caller can stop
    // without looking at the prompts.
    EXPECT_FALSE(c.send(s.app.Midi()));
    EXPECT_TRUE(s.link.Sent.empty());
    EXPECT_TRUE(s.standIn.Received.empty());
    EXPECT_EQ(s.app.State().Status.StatB, "") << "nothing looped back";
    // Comparing the whole list, not just its last entry, also catches a refusal that is announced
    // twice.
    EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{c.message});
  }
}

}  // namespace
}  // namespace pel
