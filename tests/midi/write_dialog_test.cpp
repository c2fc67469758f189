#include "midi/receive_dispatcher.h"
#include "midi/write_dialog.h"

#include <gtest/gtest.h>

#include "midi/transfers.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using test::InstrumentStandIn;
using test::StandInSession;
using test::ToHex;

// GoogleTest builds a new fixture for each test, so edit state, images and sent messages do not
// carry over. Derived fixtures pass their model up to this constructor.
class WriteDialogTest : public ::testing::Test {
 protected:
  explicit WriteDialogTest(int model = kModelTriton, bool extreme = false)
      : s(model, extreme), dialog(s.app, s.app.Transfer().Write()) {}
  // Changes the app state only. Call it before Open, which picks the banks and the item from the
  // mode.
  void Mode(int mode) { s.app.State().Edit.CurrentMode = mode; }
  const ModeNumbers& modes() { return s.app.Profile().Modes; }
  // Joins the captions of the visible panels in panel order with single spaces; the result is
  // empty when no panel is visible.
  std::string VisiblePanels() const {
    std::string out;
    for (const WriteBankPanel& p : dialog.Panels)
      if (p.Visible) out += (out.empty() ? "" : " ") + p.Caption;
    return out;
  }
  // Must stay declared before dialog: members are built in declaration order, and the dialog is
  // constructed from s.app.
  StandInSession s;
  WriteDialogModel dialog;
};

TEST_F(WriteDialogTest, TritonProgramModeShowsBanksAToEWithoutFOrGm) {
  Mode(modes().Program);
  // The two leading spaces are there to be trimmed, as the caption and ItemName below show.
  s.app.State().Edit.CurrentProgram = InstrumentStandIn::NamedRecord("  Lead Synth", 540, 0);
  s.app.State().Edit.CurrentProgramBank = 2;
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(VisiblePanels(), "A B C D E");
  EXPECT_EQ(dialog.Caption, "Write Lead Synth");
  EXPECT_EQ(dialog.ItemName, "Lead Synth");
  EXPECT_EQ(dialog.ChosenBank, 2);
  EXPECT_TRUE(dialog.ShowCombiPanel);
  ASSERT_NE(dialog.Panel(6), nullptr);  // the GM placeholder, hidden
  EXPECT_FALSE(dialog.Panel(6)->Visible);
  // The placeholder stands a fixed 120 from the left edge of panel 5, whatever the panel width,
  // while A and B lie a panel width plus 30 apart.
  EXPECT_EQ(dialog.Panel(6)->Left, dialog.Panel(5)->Left + 120);
  EXPECT_EQ(dialog.Panel(1)->Left, dialog.Panel(0)->Left + kWritePanelWidth + 30);
}

// The dialog opens on the item's own location; once another bank is chosen
// and no row, Write says what is missing and sends nothing.
TEST_F(WriteDialogTest, OpensOnTheCurrentLocationAndWriteWithoutOneSaysSo) {
  Mode(modes().Program);
  s.app.State().Edit.CurrentProgramBank = 3;
  s.app.State().Edit.CurrentProgramNumber = 42;
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(dialog.ChosenBank, 3);
  EXPECT_EQ(dialog.ChosenNumber, 42);
  // rfind with position 0 can match only at the start, so this tests the prefix: bank 3 gives D
  // and number 42 is padded to 042.
  EXPECT_EQ(dialog.LocationText.rfind("D042", 0), 0u);

  ASSERT_TRUE(dialog.ChooseBank(1));
  // Choosing a bank drops the row that was chosen before; -1 means no location.
  EXPECT_EQ(dialog.ChosenNumber, -1);
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  dialog.WriteClicked();
  EXPECT_TRUE(s.link.Sent.empty());
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], kWriteNoLocationMessage);

  // The same dialog is opened again: Open must read the location afresh and not keep bank 1 with
  // no row from above.
  Mode(modes().Combi);
  s.app.State().Edit.CurrentCombiBank = 2;
  s.app.State().Edit.CurrentCombiNumber = 7;
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(dialog.ChosenBank, 2);
  EXPECT_EQ(dialog.ChosenNumber, 7);
}

TEST_F(WriteDialogTest, OtherModesCloseTheDialogAtOnce) {
  for (int mode : {modes().Sequencer, modes().Global}) {
    Mode(mode);
    EXPECT_FALSE(dialog.Open()) << mode;
  }
}

TEST_F(WriteDialogTest, TheCurrentProgramInTheGmBankOpensOnBankA) {
  Mode(modes().ProgramEdit);
  // The GM bank is no place to write to, so Open cannot keep the program's own bank and falls back
  // to bank 0.
  s.app.State().Edit.CurrentProgramBank = GmBankImageIndex(s.app.Profile());
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(dialog.ChosenBank, 0);
  EXPECT_EQ(dialog.Rows[5].substr(0, 5), "A005 ");
}

TEST_F(WriteDialogTest, AMossProgramInBankFCanOnlyGoToBankF) {
  Mode(modes().ProgramEdit);
  s.app.State().Edit.CurrentProgram = InstrumentStandIn::NamedRecord("Moss Bass", 604, 0);
  s.app.State().Edit.CurrentProgramBank = 5;
  s.app.State().Edit.CurrentProgramIsMoss = true;
  ASSERT_TRUE(dialog.Open());
  // No panel is shown because there is nothing to choose: the dialog already stands on bank 5,
  // which is F.
  EXPECT_EQ(VisiblePanels(), "");
  EXPECT_EQ(dialog.ChosenBank, 5);
  EXPECT_EQ(dialog.Caption, "Write MOSS Moss Bass");
  EXPECT_EQ(dialog.Rows[0].substr(0, 5), "F000 ");
}

TEST_F(WriteDialogTest, CombinationModeListsTheCombinationBanksAndHidesTheCombinationList) {
  Mode(modes().Combi);
  s.app.State().Edit.CurrentCombi = InstrumentStandIn::NamedRecord("Big Pad", 448, 0);
  s.app.State().Edit.CurrentCombiBank = 3;
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(VisiblePanels(), "A B C D");
  EXPECT_FALSE(dialog.ShowCombiPanel);
  EXPECT_EQ(dialog.Caption, "Write Big Pad");
  EXPECT_EQ(dialog.ChosenBank, 3);
  // A mode change while the dialog is open closes it at the next bank click.
  Mode(modes().Program);
  EXPECT_FALSE(dialog.ChooseBank(0));
}

TEST_F(WriteDialogTest, WithNothingEditedYetTheItemIsTheRecordAtTheCurrentLocation) {
  Mode(modes().CombiEdit);
  s.app.State().Edit.CurrentCombiBank = 1;
  s.app.State().Edit.CurrentCombiNumber = 7;
  // PutCombi returns an empty string when the record was stored. CurrentCombi stays unset in this
  // test, so the name can come only from this slot of the image.
  ASSERT_EQ(s.app.Image().PutCombi(1, 7, InstrumentStandIn::NamedRecord("Stored Combi", 448, 0)), "");
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(dialog.Caption, "Write Stored Combi");
}

class StudioWriteDialogTest : public WriteDialogTest {
 protected:
  StudioWriteDialogTest() : WriteDialogTest(kModelTritonStudio) {}
};

TEST_F(StudioWriteDialogTest, ExbPanelsFollowTheGmPlaceholderAndListTheirBanks) {
  Mode(modes().Program);
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(VisiblePanels(), "A B C D E xA xB xC xD xE xF xG");
  // Program panels are numbered by image bank: A to E are 0 to 4, F is 5, the GM placeholder 6 and
  // xA 7. F and GM keep their numbers although they are hidden.
  EXPECT_EQ(dialog.Panel(7)->Left, dialog.Panel(6)->Left + kWritePanelWidth + 30);
  // Stored before ChooseBank, which fills the rows from the image.
  ASSERT_EQ(s.app.Image().PutProgram(7, 3, InstrumentStandIn::NamedRecord("Exb Strings", 540, 0)), "");
  ASSERT_TRUE(dialog.ChooseBank(7));
  ASSERT_EQ(dialog.Rows.size(), 128u);
  // The name is padded to 16 characters, here 11 letters and spaces plus 5 blanks, and the row
  // index is the program number.
  EXPECT_EQ(dialog.Rows[3], "x-A003 Exb Strings     ");
  dialog.ChooseLocation(3);
  EXPECT_EQ(dialog.LocationText, "x-A003 Exb Strings       >>> ");
}

class ExtremeWriteDialogTest : public WriteDialogTest {
 protected:
  ExtremeWriteDialogTest() : WriteDialogTest(kModelTritonStudio, true) {}
};

TEST_F(ExtremeWriteDialogTest, ExbBanksAreLetteredFromHAndCombinationsUsingTheProgramAreListed) {
  Mode(modes().CombiEdit);
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(VisiblePanels(), "A B C D E H I J K L M N");
  const int firstExb = ExbCombiImageBank(s.app.Profile(), 0);
  // In a combination mode the first EXB panel follows E directly, with a gap of 120 where
  // neighbouring panels otherwise have 30.
  EXPECT_EQ(dialog.Panel(firstExb)->Left, dialog.Panel(4)->Left + kWritePanelWidth + 120);

  // A combination of the first EXB combination bank uses program B010 in timbres 2 and 7.
  const ModelProfile& p = s.app.Profile();
  // Blanks every combination so that no timbre elsewhere names program 10 of bank 1; the count of
  // 1 below then comes from the one record stored after this loop.
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    for (int n = 0; n < 128; ++n) ASSERT_EQ(s.app.Image().PutCombi(b, n, Bytes(448, '\0')), "");
  Bytes combi = InstrumentStandIn::NamedRecord("Users", 448, 0);
  // Gives all eight timbres program 0 first, so that only the two set next can match.
  for (int t = 1; t <= 8; ++t) rec::Set(combi, p.Combi.TimbreStart(t), 0);
  for (int t : {2, 7}) {
    // A timbre starts with its program number, followed by the bank: 10 and then 1 make B010.
    rec::Set(combi, p.Combi.TimbreStart(t), 10);
    rec::Set(combi, p.Combi.TimbreStart(t) + 1, 1);
  }
  ASSERT_EQ(s.app.Image().PutCombi(firstExb, 4, combi), "");
  Mode(modes().Program);
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.ChooseBank(1));
  dialog.ChooseLocation(10);
  EXPECT_EQ(dialog.CombiCount, 1);
  ASSERT_EQ(dialog.CombiRows.size(), 1u);
  // H:004 is number 4 of the first EXB bank. The combination counts once although two of its
  // timbres use the program, and both timbre numbers, 2 and 7, end the row.
  EXPECT_EQ(dialog.CombiRows[0], "H:004 Users            Chn . 2 . 7");
}

class LeWriteDialogTest : public WriteDialogTest {
 protected:
  LeWriteDialogTest() : WriteDialogTest(kModelTritonLE) {}
};

TEST_F(LeWriteDialogTest, FourProgramBanksWithThePlaceholderAtPanelFourAndNoBankF) {
  Mode(modes().Program);
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(VisiblePanels(), "A B C D");
  ASSERT_NE(dialog.Panel(4), nullptr);
  EXPECT_EQ(dialog.Panel(4)->Caption, "GM");
  EXPECT_FALSE(dialog.Panel(4)->Visible);
  // Panel returns null for a number the model has no panel for, while a hidden panel is still
  // found; callers must test for null before using the result.
  EXPECT_EQ(dialog.Panel(5), nullptr);
  Mode(modes().Combi);
  ASSERT_TRUE(dialog.Open());
  EXPECT_EQ(VisiblePanels(), "A B C");
}

// ---- writing to the instrument ----

class WriteToTritonTest : public WriteDialogTest {
 protected:
  WriteToTritonTest() {
    MidiSenderHooks& h = s.app.Midi().Hooks;
    // Copied before the hook is replaced, so that the new one can pass messages on to it; calling
    // h.LoopBack from inside the lambda would call the lambda itself without end.
    auto loopBack = h.LoopBack;
    h.LoopBack = [this, loopBack](const Bytes& m) {
      ++loopBacks;
      if (holdLoopBack)
        held.push_back(m);
      else
        loopBack(m);
    };
  }
  int loopBacks = 0;
  bool holdLoopBack = false;
  std::vector<Bytes> held;
};

TEST_F(WriteToTritonTest, WithoutTheWriteCommandTheItemGoesAsASlotDump) {
  Mode(modes().ProgramEdit);
  const Bytes program = InstrumentStandIn::NamedRecord("Written", 540, 5);
  s.app.State().Edit.CurrentProgram = program;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.ChooseBank(3));
  dialog.ChooseLocation(17);
  dialog.UseWriteCommand = false;
  // Taken before the click, to show that the click alone leaves the app's image as it was.
  const Bytes before = s.app.Image().Program(3, 17);
  dialog.WriteClicked();
  // The slot of the image takes it on the instrument's ACK, not from a
  // loop-back of what was sent.
  EXPECT_EQ(loopBacks, 0);
  EXPECT_EQ(s.app.Image().Program(3, 17), before);
  s.Pump();
  EXPECT_EQ(s.standIn.Image.Program(3, 17), program);
  EXPECT_EQ(s.app.Image().Program(3, 17), program);
  EXPECT_TRUE(s.SentWith(0x11).empty());
  // Choosing the bank again refills the rows, which brings the new name into the list.
  ASSERT_TRUE(dialog.ChooseBank(3));
  EXPECT_EQ(dialog.Rows[17], "D017 Written         ");
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
}

TEST_F(WriteToTritonTest, WithTheWriteCommandTheEditBufferIsLoadedThenWritten) {
  Mode(modes().Program);
  const Bytes program = InstrumentStandIn::NamedRecord("Via Buffer", 540, 6);
  s.app.State().Edit.CurrentProgram = program;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.ChooseBank(1));
  dialog.ChooseLocation(99);
  dialog.UseWriteCommand = true;
  dialog.WriteClicked();
  s.Pump();
  EXPECT_EQ(ToHex(s.SentWith(0x40).at(0).substr(0, 6)), "F0 42 30 50 40 00");
  ASSERT_EQ(s.SentWith(0x11).size(), 1u);
  // After the function byte 11 come bank and number: 01 is bank B and 63 is 99 in hex.
  EXPECT_EQ(ToHex(s.SentWith(0x11)[0]), "F0 42 30 50 11 01 63 F7");
  EXPECT_EQ(s.standIn.Image.Program(1, 99), program);
  EXPECT_EQ(s.app.Image().Program(1, 99), program);
  // The current program dump's loop-back, then the slot's: the slot the
  // write reached is told as every slot a write reached.
  EXPECT_EQ(loopBacks, 2);
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
  EXPECT_FALSE(s.app.State().Transfers.PendingWriteSlot.Pending);
}

TEST_F(WriteToTritonTest, ACombinationWrittenWithTheWriteCommandLandsInItsBank) {
  Mode(modes().CombiEdit);
  const Bytes combi = InstrumentStandIn::NamedRecord("Combi Out", 448, 8);
  s.app.State().Edit.CurrentCombi = combi;
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.ChooseBank(2));
  dialog.ChooseLocation(5);
  dialog.UseWriteCommand = true;
  dialog.WriteClicked();
  s.Pump();
  // 42 is 0x40 for a combination plus bank 2, and 05 is the number.
  EXPECT_EQ(ToHex(s.SentWith(0x11).at(0)), "F0 42 30 50 11 42 05 F7");
  EXPECT_EQ(s.standIn.Image.Combi(2, 5), combi);
  EXPECT_EQ(s.app.Image().Combi(2, 5), combi);
}

// Closed before the instrument answered, the write ends, said; the ACK that
// comes after that sends no write request and writes nothing.
TEST_F(WriteToTritonTest, ClosingBeforeTheInstrumentAnsweredWritesNothingLater) {
  Mode(modes().Program);
  s.app.State().Edit.CurrentProgram = InstrumentStandIn::NamedRecord("Late", 540, 6);
  const Bytes before = s.app.Image().Program(0, 1);
  ASSERT_TRUE(dialog.Open());
  ASSERT_TRUE(dialog.ChooseBank(0));
  dialog.ChooseLocation(1);
  dialog.UseWriteCommand = true;
  dialog.WriteClicked();
  // The edit buffer dump has gone out, but the write request waits for the instrument's ACK, so
  // closing at this point can still stop the write.
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingWrite);
  dialog.Closed();
  EXPECT_EQ(s.app.Transfer().Pending().Waiting(), kPendingNothing);
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"Not written into A001: the Write window was closed before the Triton KBD answered."});
  s.Pump();  // the instrument's ACK
  EXPECT_TRUE(s.SentWith(0x11).empty());
  EXPECT_EQ(s.app.Image().Program(0, 1), before);
  // Still the one message from closing: the late ACK adds none.
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
}

TEST_F(WriteToTritonTest, AnItemThatDoesNotFitTheBankIsNotWritten) {
  Mode(modes().Program);
  s.app.State().Edit.CurrentProgram = InstrumentStandIn::NamedRecord("Plain", 540, 6);
  ASSERT_TRUE(dialog.Open());
  // The choice itself succeeds; the item is checked against the bank only when Write is clicked.
  ASSERT_TRUE(dialog.ChooseBank(5));  // bank F takes MOSS programs only
  dialog.ChooseLocation(0);
  dialog.WriteClicked();
  s.Pump();
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_EQ(loopBacks, 0);
}

// The byte is the kind, 0x00 for a program or 0x40 for a combination, plus the bank. Combination
// banks have no GM bank among them, so image bank 5 stays 5 and gives 0x45, while program bank 7
// drops to 6.
TEST(WriteRequestBankByte, NamesTheKindAndTheSysExBank) {
  ModelProfile p;
  SelectModel(p, kModelTritonStudio, 0);
  EXPECT_EQ(WriteRequestBankByte(p, true, 0), 0x00);
  EXPECT_EQ(WriteRequestBankByte(p, true, 5), 0x05);
  EXPECT_EQ(WriteRequestBankByte(p, true, 7), 0x06);  // xA: the GM bank lies between
  EXPECT_EQ(WriteRequestBankByte(p, false, 0), 0x40);
  EXPECT_EQ(WriteRequestBankByte(p, false, 5), 0x45);  // the first EXB combination bank
}

}  // namespace
}  // namespace pel
