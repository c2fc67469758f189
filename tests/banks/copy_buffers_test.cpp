#include "banks/copy_buffers.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/initial_records.h"
#include "app/record_forms.h"
#include "drums_arp_global/drum_kit_records.h"
#include "effects/effect_system.h"
#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "banks/slot_writes.h"
#include "combi/combi_editor.h"
#include "files/combi_with_programs.h"
#include "midi/sysex_messages.h"
#include "moss/moss_library.h"
#include "program/program_editor.h"
#include "midi/transfers.h"
#include "support/records.h"
#include "support/standin_session.h"

namespace pel {
namespace {

Bytes Named(const std::string& name, Bytes record) {
  record.replace(0, 16, (name + std::string(16, ' ')).substr(0, 16));
  return record;
}

TEST(CopyBuffers, ProgramCopiesCountNameAndKeepOlderSlots) {
  test::StandInSession s;
  const Bytes p = MakeInitialProgram(kModelTriton);
  CopyProgramToBuffer(s.app, Named("  First", p), 0);
  CopyProgramToBuffer(s.app, Named("Second", p), 1);
  CopyProgramToBuffer(s.app, Named("Third  ", p), 2);
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_EQ(GetProgramCopyName(b, true), " First...Third");
  EXPECT_EQ(GetProgramCopyName(b, false), " First");
  CopyProgramToBuffer(s.app, Named("Again", p), 0);
  EXPECT_EQ(b.Programs().Count(), 1);
  EXPECT_EQ(GetProgramCopyName(b, true), " Again");
  EXPECT_EQ(b.Programs().Slot(2).substr(0, 5), "Third");
  CopyProgramToBuffer(s.app, Named("", p), 0);
  EXPECT_EQ(GetProgramCopyName(b, true), " ");
}

TEST(CopyBuffers, MossProgramsCountApartExceptOnTheLe) {
  test::StandInSession s;
  CopyProgramToBuffer(s.app, MakeInitialProgram(kModelTriton), 0);
  CopyProgramToBuffer(s.app, MakeInitialMossProgram(), 3);
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_EQ(b.Programs().Count(), 1);
  EXPECT_EQ(b.Moss().Count(), 4);
  EXPECT_TRUE(b.Moss().Filled());

  test::StandInSession le(kModelTritonLE);
  Bytes odd = MakeInitialProgram(kModelTritonLE);
  odd[204] = 3;  // byte 205 mod 4 = 3 means nothing on the LE
  CopyProgramToBuffer(le.app, odd, 0);
  EXPECT_TRUE(le.app.State().Copies.Programs().Filled());
  EXPECT_FALSE(le.app.State().Copies.Moss().Filled());
}

TEST(CopyBuffers, CurrentProgramOfBankFIsCopiedWhenTheInstrumentSendsIt) {
  test::StandInSession s;
  s.app.State().Edit.CurrentProgramBank = kMossBank;
  const Bytes edited = test::WithName(MakeInitialMossProgram(), "Edited");
  const Bytes onBoard = test::WithName(MakeInitialMossProgram(), "On Board");
  // The program being edited came from the instrument.
  s.standIn.CurrentProgram = edited;
  s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  s.Pump();
  ASSERT_EQ(s.app.Program().BuildCurrentProgram(), edited);
  s.standIn.CurrentProgram = onBoard;

  // Off-line nothing is asked of the instrument, so nothing waits for an
  // answer: the program being edited is what is copied, and a current
  // program dump that comes later (an audition's loop-back) is no copy.
  s.app.RunFlags().OfflineMode = true;
  s.link.Sent.clear();
  CopyProgramToBuffer(s.app, "", 0);
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_FALSE(b.Programs().Filled());
  ASSERT_TRUE(b.Moss().Filled());
  EXPECT_EQ(b.Moss().Slot(0), edited);
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
  s.app.Midi().SendCurrentProgramDump(onBoard, "a program was auditioned");
  EXPECT_EQ(b.Moss().Slot(0), edited);
  EXPECT_TRUE(s.link.Sent.empty());

  // On-line the instrument is asked, and its answer is the copy.
  s.app.RunFlags().OfflineMode = false;
  CopyProgramToBuffer(s.app, "", 0);
  ASSERT_EQ(s.SentWith(0x10).size(), 1u);
  s.Pump();
  EXPECT_EQ(b.Moss().Count(), 1);
  EXPECT_EQ(b.Moss().Slot(0), onBoard);
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
}

TEST(CopyBuffers, ACopyNowDropsAPendingMossRequest) {
  test::StandInSession s;
  s.app.Transfer().Pending().Ask(kPendingMossCopy, [] { return true; });
  CopyProgramToBuffer(s.app, MakeInitialProgram(kModelTriton), 0);
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
}

// A copy refused while the copy of bank F's current program waits for the
// instrument ends that wait too: the end and the refusal are each said once,
// and the answer that comes later, to the ended copy's request, is dropped:
// no copy, and the program being edited stays. A copy ends only the wait of
// a copy: GET still takes its answer.
TEST(CopyBuffers, ACopyRefusedEndsAPendingMossRequestToo) {
  test::StandInSession s;
  s.app.State().Edit.CurrentProgramBank = kMossBank;
  s.standIn.CurrentProgram = test::WithName(MakeInitialMossProgram(), "On Board");
  CopyProgramToBuffer(s.app, "", 0);
  ASSERT_EQ(s.SentWith(0x10).size(), 1u);
  ASSERT_EQ(s.app.Transfer().Pending().Waiting(), kPendingMossCopy);
  Bytes bad = test::FormedProgram(form::kProgram, 1);
  rec::Set(bad, 57, 120);  // insert effect 2's type
  s.prompts.Messages.clear();
  EXPECT_FALSE(CopyProgramToBuffer(s.app, bad, 0));
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
  const Bytes edited = s.app.Program().BuildCurrentProgram();
  s.Pump();
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_FALSE(b.Moss().Filled());
  EXPECT_FALSE(b.Programs().Filled());
  EXPECT_NE(edited, s.standIn.CurrentProgram);
  EXPECT_EQ(s.app.Program().BuildCurrentProgram(), edited);
  EXPECT_EQ(s.prompts.Messages,
            (std::vector<std::string>{"The current program was not copied: Copy Program was asked before the Triton KBD "
                                      "answered.\nThe copy buffer keeps what it held.",
                                      "This program was not copied: the type of insert effect 2 is 120 (effect types "
                                      "run to 102)."}));

  const int completed = s.app.Transfer().Pending().CompletedCount();
  s.app.Transfer().Pending().Ask(kPendingGetProgram, [&s] {
    s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
    return true;
  });
  ASSERT_EQ(s.app.Transfer().Pending().Waiting(), kPendingGetProgram);
  EXPECT_TRUE(CopyProgramToBuffer(s.app, test::FormedProgram(form::kProgram, 2), 0));
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingGetProgram);
  s.Pump();
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(s.app.Transfer().Pending().CompletedCount(), completed + 1);
}

// A copy of nothing leaves the buffers unfilled: the program or combination
// being edited when none is says so; rows that are all empty copy nothing.
TEST(CopyBuffers, ACopyOfNothingFillsNoBuffer) {
  test::StandInSession s;
  ASSERT_TRUE(s.app.Program().BuildCurrentProgram().empty());
  ASSERT_TRUE(s.app.Combi().BuildCurrentCombi().empty());
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_FALSE(CopyProgramToBuffer(s.app, "", 0));
  EXPECT_FALSE(CopyCombiToBuffer(s.app, "", 0));
  EXPECT_FALSE(CopyDrumKitToBuffer(s.app, "", 0));
  EXPECT_EQ(s.prompts.Messages, (std::vector<std::string>{"This program was not copied: no program is being edited.",
                                                          "This combination was not copied: no combination is being "
                                                          "edited.",
                                                          "This drum kit was not copied: there is nothing to copy."}));
  s.prompts.Messages.clear();
  EXPECT_FALSE(CopyProgramsToBuffer(s.app, {Bytes(), Bytes()}));
  EXPECT_FALSE(CopyCombisToBuffer(s.app, {Bytes(), Bytes()}));
  EXPECT_FALSE(CopyDrumKitsToBuffer(s.app, {Bytes()}));
  EXPECT_TRUE(s.prompts.Messages.empty());
  for (const SlottedCopyBuffer* buffer : {&b.Programs(), &b.Moss(), &b.Combis(), &b.DrumKits()}) {
    EXPECT_FALSE(buffer->Filled());
    EXPECT_EQ(buffer->Count(), 0);
  }
  const BankWindowModel programs(s.app, BankKind::Programs), combis(s.app, BankKind::Combis);
  EXPECT_FALSE(programs.PopupFor(0, 0).PasteEnabled);
  EXPECT_FALSE(combis.PopupFor(0, 0).PasteEnabled);
}

TEST(CopyBuffers, CombinationsWithTheirPrograms) {
  test::StandInSession s;
  const Bytes combi = Named("Layers", MakeInitialCombi(kModelTriton));
  const Bytes program = test::FormedProgram(540, 4);
  Bytes carried = SetEmbeddedProgram(combi, program, 2, 448);
  CopyCombiToBuffer(s.app, carried, 0);
  const CopyBuffers& b = s.app.State().Copies;
  EXPECT_EQ(b.Combis().Slot(0), carried);
  EXPECT_EQ(b.CombiProgram(0, 2), program);
  EXPECT_TRUE(b.CombiProgram(0, 1).empty());

  CopyCombiToBuffer(s.app, combi, 0);  // a bare record clears what slot 0 carried
  EXPECT_EQ(b.Combis().Slot(0), combi);
  EXPECT_TRUE(b.CombiProgram(0, 2).empty());
  EXPECT_EQ(GetCombiCopyName(b, true), " Layers");
}

TEST(CopyBuffers, TheCarriedProgramsTakeMemoryOnlyOnceACopyCarriesThem) {
  test::StandInSession s;
  const Bytes combi = MakeInitialCombi(kModelTriton);
  const CopyBuffers& b = s.app.State().Copies;
  CopyCombiToBuffer(s.app, combi, kLastCombiCopySlot);
  EXPECT_FALSE(b.CarriesPrograms());
  EXPECT_TRUE(b.CombiProgram(kLastCombiCopySlot, 7).empty());

  const Bytes program = test::FormedProgram(540, 9);
  CopyCombiToBuffer(s.app, SetEmbeddedProgram(combi, program, 7, 448), kLastCombiCopySlot);
  EXPECT_EQ(b.CombiProgram(kLastCombiCopySlot, 7), program);
  EXPECT_TRUE(b.CombiProgram(0, 7).empty());
  EXPECT_TRUE(b.CombiProgram(kLastCombiCopySlot + 1, 0).empty());
}

// Each buffer's gate: a record of another size, or one its part's rule
// refuses, does not enter; the copy says why once and the buffer holds what
// it held. A record of the buffer's form does.
TEST(CopyBuffers, EachBufferTakesOnlyRecordsOfItsForm) {
  test::StandInSession s;
  const CopyBuffers& b = s.app.State().Copies;
  const Bytes program = test::FormedProgram(540, 1);
  const Bytes combi = test::FormedCombi(448, 2);
  Bytes badType = program;
  rec::Set(badType, 57, 120);  // insert effect 2's type
  Bytes badCombi = combi;
  rec::Set(badCombi, 173, 117);  // master effect 2's type
  Bytes badMoss = MakeInitialMossProgram();
  rec::Set(badMoss, 153, 103);  // master effect 1's type
  Bytes badKit = test::FormedDrumKit(3);
  rec::Set(badKit, 17 + 32 * 36, 200);  // key 36's high sample memory code
  Bytes badPattern = test::FormedPattern(4);
  rec::Set(badPattern, 18, 60);
  const Bytes key = MakeDrumLibraryRecord(test::FormedDrumKit(5).substr(16, 32), "Kick");
  Bytes badKey = key;
  rec::Set(badKey, 13, 130);
  const Bytes mfx = SingleMfxRecord(test::FormedProgram(540, 6).substr(16, 20), "Reverb");
  Bytes badMfx = mfx;
  rec::Set(badMfx, 17, 110);

  using Copy = std::function<bool(const Bytes&)>;
  using Held = std::function<Bytes()>;
  const struct {
    const char* what;
    Copy copy;
    Held held;
    Bytes good;
    Bytes otherSize;
    Bytes otherForm;
    std::string otherFormWhy;
  } cases[] = {
      {"program", [&](const Bytes& r) { return CopyProgramToBuffer(s.app, r, 0); }, [&] { return b.Programs().Slot(0); },
       program, program.substr(0, 300) + Bytes(241, 'x'), badType,
       "This program was not copied: the type of insert effect 2 is 120 (effect types run to 102)."},
      {"MOSS program", [&](const Bytes& r) { return CopyProgramToBuffer(s.app, r, 0); }, [&] { return b.Moss().Slot(0); },
       MakeInitialMossProgram(), {}, badMoss,
       "This MOSS program was not copied: the type of master effect 1 is 103 (effect types run to 102)."},
      {"combination", [&](const Bytes& r) { return CopyCombiToBuffer(s.app, r, 0); }, [&] { return b.Combis().Slot(0); },
       combi, combi + "p_r_o_g_" + std::string(1, '\0') + ">short", badCombi,
       "This combination was not copied: the type of master effect 2 is 117 (effect types run to 102)."},
      {"combination with a program of another form",
       [&](const Bytes& r) { return CopyCombiToBuffer(s.app, r, 0); }, [&] { return b.Combis().Slot(0); },
       SetEmbeddedProgram(combi, program, 2, 448), {}, SetEmbeddedProgram(combi, badType, 2, 448),
       "This combination was not copied: the program of timbre 3: the type of insert effect 2 is 120 (effect types "
       "run to 102)."},
      {"drum kit", [&](const Bytes& r) { return CopyDrumKitToBuffer(s.app, r, 0); },
       [&] { return b.DrumKits().Slot(0); }, test::FormedDrumKit(3), Bytes(4111, '\0'), badKit,
       "This drum kit was not copied: key 36: the high sample's memory code is 200 (memory codes run to 127)."},
      {"drum key", [&](const Bytes& r) { return CopyDrumKeyToBuffer(s.app, r, "names"); }, [&] { return b.DrumKey(); },
       key, key.substr(0, 32), badKey,
       "This drum sound was not copied: the low sample's memory code is 130 (memory codes run to 127)."},
      {"pattern", [&](const Bytes& r) { return CopyPatternToBuffer(s.app, r); }, [&] { return b.Pattern(); },
       test::FormedPattern(4), Bytes("Guitar Strum 1  and the rest"), badPattern,
       "This pattern was not copied: the length is 60 steps (at most 48)."},
      {"effect", [&](const Bytes& r) { return CopyMfxToBuffer(s.app, r); }, [&] { return b.Mfx(); }, mfx,
       mfx.substr(0, 99), badMfx, "This effect was not copied: the type of the effect is 110 (effect types run to 102)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s.prompts.Messages.clear();
    ASSERT_TRUE(c.copy(c.good));
    EXPECT_EQ(c.held(), c.good);
    EXPECT_TRUE(s.prompts.Messages.empty());
    for (const Bytes* refused : {&c.otherSize, &c.otherForm}) {
      if (refused->empty()) continue;
      s.prompts.Messages.clear();
      EXPECT_FALSE(c.copy(*refused));
      EXPECT_EQ(c.held(), c.good);
      ASSERT_EQ(s.prompts.Messages.size(), 1u);
      if (refused == &c.otherForm) {
        EXPECT_EQ(s.prompts.Messages[0], c.otherFormWhy);
      }
    }
  }
  EXPECT_EQ(b.PatternName(), test::FormedPattern(4).substr(0, 16));
  EXPECT_EQ(b.DrumKeyName(), "names");
}

// Rows copied at once are checked before any is placed: one of another form
// leaves the buffer, its count included, as it was.
TEST(CopyBuffers, ARangeCopyIsTakenWholeOrNotAtAll) {
  test::StandInSession s;
  const CopyBuffers& b = s.app.State().Copies;
  const std::vector<Bytes> three{test::FormedProgram(540, 1), Bytes(), test::FormedProgram(540, 3)};
  ASSERT_TRUE(CopyProgramsToBuffer(s.app, three));
  EXPECT_EQ(b.Programs().Count(), 3);
  EXPECT_TRUE(b.Programs().Slot(1).empty());
  Bytes bad = test::FormedProgram(540, 9);
  rec::Set(bad, 33, 127);
  s.prompts.Messages.clear();
  EXPECT_FALSE(CopyProgramsToBuffer(s.app, {test::FormedProgram(540, 7), test::FormedProgram(540, 8), bad, bad}));
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The programs were not copied: in program 3 of the 4, the type of insert effect 1 "
                                     "is 127 (effect types run to 102)."});
  EXPECT_EQ(b.Programs().Count(), 3);
  EXPECT_EQ(b.Programs().Slot(0), three[0]);

  // The Triton LE has no MOSS programs: its one program buffer refuses
  // them, and takes its own programs and the full ones of the Bank
  // Manager's images.
  test::StandInSession le(kModelTritonLE);
  EXPECT_FALSE(CopyProgramToBuffer(le.app, MakeInitialMossProgram(), 0));
  EXPECT_FALSE(le.app.State().Copies.Programs().Filled());
  EXPECT_FALSE(le.app.State().Copies.Moss().Filled());
  EXPECT_TRUE(CopyProgramToBuffer(le.app, test::FormedProgram(444, 1), 0));
  EXPECT_TRUE(CopyProgramToBuffer(le.app, test::FormedProgram(540, 1), 1));
  EXPECT_EQ(le.app.State().Copies.Programs().Count(), 2);
}

// A paste takes the buffer of the bank it goes into: none from an empty
// buffer, the program buffer's record in a regular bank, the MOSS buffer's
// alone in bank F.
TEST(CopyBuffers, APasteTakesNothingFromAnEmptyBuffer) {
  test::StandInSession s;
  const BankWindowModel programs(s.app, BankKind::Programs), combis(s.app, BankKind::Combis);
  const Bytes p = MakeInitialProgram(kModelTriton);
  EXPECT_TRUE(programs.PasteRecord(0).empty());
  EXPECT_TRUE(combis.PasteRecord(0).empty());

  CopyProgramToBuffer(s.app, p, 0);
  EXPECT_EQ(programs.PasteRecord(0), p);
  EXPECT_TRUE(programs.PasteRecord(kMossBank).empty());  // bank F takes the MOSS buffer
}

// Rows copied whose first was empty give a slot nothing to paste: the bank
// windows' paste (the slot popup's, and the current slot's by Ctrl+V) offers
// none, says nothing and leaves the slot as it was.
TEST(CopyBuffers, RowsCopiedWithAnEmptyFirstPasteNothingIntoASlot) {
  test::StandInSession s;
  BankWindowModel programs(s.app, BankKind::Programs), combis(s.app, BankKind::Combis);
  ASSERT_TRUE(CopyProgramsToBuffer(s.app, {Bytes(), test::FormedProgram(form::kProgram, 1)}));
  ASSERT_TRUE(CopyCombisToBuffer(s.app, {Bytes(), test::FormedCombi(form::kCombi, 1)}));
  const Bytes program = s.app.Image().Program(1, 5), combi = s.app.Image().Combi(1, 5);
  s.prompts.Messages.clear();
  for (BankWindowModel* model : {&programs, &combis}) {
    EXPECT_TRUE(model->PasteRecord(1).empty());
    EXPECT_FALSE(model->PopupFor(1, 5).PasteEnabled);
    EXPECT_FALSE(PasteIntoSlot(s.app, *model, 1, 5));
  }
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_EQ(s.app.Image().Program(1, 5), program);
  EXPECT_EQ(s.app.Image().Combi(1, 5), combi);
}

}  // namespace
}  // namespace pel
