#include "banks/bank_window_model.h"

#include <gtest/gtest.h>

#include "app/initial_records.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/sent_acts.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "files/combi_with_programs.h"
#include "support/standin_session.h"

namespace pel {
namespace {

using Kind = BankKind;

// Gathers the captions from left to right, so that one comparison catches a missing, an extra or a
// misplaced column.
std::vector<std::string> Captions(const BankWindowModel& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.ColumnCount(); ++i) out.push_back(m.PanelCaption(i));
  return out;
}

// A session whose editor image is the stand-in's (every slot filled and
// named after its place).
struct Session : test::StandInSession {
  // EXPECT is used because GoogleTest's fatal assertions cannot be used in a constructor. Tests
  // that need no record contents use StandInSession directly and skip this filling.
  explicit Session(int model = kModelTriton, bool extreme = false) : StandInSession(model, extreme) {
    EXPECT_EQ(app.Image().TakeWhole(standIn.Image), "");
  }
};

TEST(BankWindowModel, ColumnsAndCaptionsPerModel) {
  struct Case {
    int model;
    bool extreme;
    Kind kind;
    std::vector<std::string> captions;
  };
  const std::vector<std::string> studioExb = {"EXB-A", "EXB-B", "EXB-C", "EXB-D", "EXB-E", "EXB-F", "EXB-G"};
  // The space at the end of "Bank GM " belongs to the column caption; the bank list's entry for
  // the same bank has none.
  std::vector<std::string> studio = {"Bank A", "Bank B", "Bank C", "Bank D", "Bank E", "Bank F - MOSS", "Bank GM "};
  studio.insert(studio.end(), studioExb.begin(), studioExb.end());
  std::vector<std::string> studioCombis = {"Bank A", "Bank B", "Bank C", "Bank D", "Bank E"};
  // The expansion banks follow straight after bank E here, so EXB-A is column 5 for combinations
  // but column 7 for programs.
  studioCombis.insert(studioCombis.end(), studioExb.begin(), studioExb.end());
  // The extreme case has as many columns as the plain Studio, 14 for programs: banks H to N take
  // the places of EXB-A to EXB-G.
  const Case cases[] = {
      {kModelTritonLE, false, Kind::Programs, {"Bank A", "Bank B", "Bank C", "Bank D", "Bank GM "}},
      {kModelTritonLE, false, Kind::Combis, {"Bank A", "Bank B", "Bank C"}},
      {kModelTriton, false, Kind::Programs, {"Bank A", "Bank B", "Bank C", "Bank D", "Bank E", "Bank F - MOSS", "Bank GM "}},
      {kModelTriton, false, Kind::Combis, {"Bank A", "Bank B", "Bank C", "Bank D"}},
      {kModelTritonStudio, false, Kind::Programs, studio},
      {kModelTritonStudio, false, Kind::Combis, studioCombis},
      {kModelTritonStudio, true, Kind::Programs,
       {"Bank A", "Bank B", "Bank C", "Bank D", "Bank E", "Bank F - MOSS", "Bank GM ", "Bank H", "Bank I", "Bank J",
        "Bank K", "Bank L", "Bank M", "Bank N"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + (c.extreme ? " extreme" : "") + (c.kind == Kind::Combis ? " combis" : ""));
    test::StandInSession s(c.model, c.extreme);
    BankWindowModel m(s.app, c.kind);
    EXPECT_EQ(Captions(m), c.captions);
  }
  test::StandInSession rack(kModelTritonRack);
  BankWindowModel rackPrograms(rack.app, Kind::Programs);
  // Banks A to F, the GM column and eight expansion banks make 15 columns, so EXB-H is the last,
  // at index 14.
  EXPECT_EQ(rackPrograms.ColumnCount(), 6 + 1 + 8);
  EXPECT_EQ(rackPrograms.PanelCaption(14), "EXB-H");
}

TEST(BankWindowModel, SlotNumbersAndNames) {
  Session s(kModelTritonStudio);
  BankWindowModel m(s.app, Kind::Programs);
  EXPECT_EQ(m.SlotText(0, 0), "A000");
  EXPECT_EQ(m.SlotText(1, 17), "B017");
  EXPECT_EQ(m.SlotText(5, 127), "F127");
  EXPECT_EQ(m.SlotText(6, 0), "g001");  // the GM column counts from 1
  EXPECT_EQ(m.SlotText(6, 127), "g128");
  EXPECT_EQ(m.SlotText(7, 3), "A003");  // EXB-A reads like bank A
  EXPECT_EQ(m.SlotText(13, 3), "G003");
  // A record's name is its first 16 bytes, padding included.
  EXPECT_EQ(m.SlotName(1, 17), s.app.Image().Program(1, 17).substr(0, 16));
  // The GM column shows the variation bank chosen in the GM panel.
  const int g3 = GmImageBank(s.app.Profile(), 3);
  // The 16-character name and 524 zero bytes make 540, the one record length this bank takes; a
  // name of another length would have the record refused. The record goes to the image bank that
  // GmImageBank gives for variation 3, and the third argument of SlotName then has to lead to the
  // same bank.
  ASSERT_EQ(s.app.Image().PutProgram(g3, 4, Bytes("Variation Three ") + Bytes(524, '\0')), "");
  EXPECT_EQ(m.SlotName(6, 4, 3), "Variation Three ");
  // The base GM bank shows no number, the variations show theirs, and the drum bank shows a
  // letter.
  EXPECT_EQ(BankWindowModel::GmPanelCaption(0), " Bank GM g");
  EXPECT_EQ(BankWindowModel::GmPanelCaption(3), " Bank GM g3");
  EXPECT_EQ(BankWindowModel::GmPanelCaption(kGmDrumBank), " Bank GM d");

  test::StandInSession extreme(kModelTritonStudio, true);
  BankWindowModel x(extreme.app, Kind::Programs);
  EXPECT_EQ(x.SlotText(7, 0), "H000");
  BankWindowModel xc(extreme.app, Kind::Combis);
  // Column 5 is bank H for combinations and column 7 is bank H for programs, so a slot's letter
  // has to come from the kind as well as the column.
  EXPECT_EQ(xc.SlotText(5, 9), "H009");
}

TEST(BankWindowModel, BankMenuItemsAndBankList) {
  test::StandInSession studio(kModelTritonStudio);
  BankWindowModel m(studio.app, Kind::Programs);
  const auto items = m.BankMenuItems();
  // Six banks, the GM place and seven expansion banks. The GM item is hidden but not left out, so
  // an item's index stays equal to its column: EXB-A is 7 in both.
  ASSERT_EQ(items.size(), 14u);
  EXPECT_EQ(items[0].Caption, "Program Bank &A");
  EXPECT_EQ(items[5].Caption, "Program Bank &F");
  EXPECT_FALSE(items[6].Visible);  // the GM bank's place
  EXPECT_EQ(items[7].Caption, "Program Bank EXB-A");
  EXPECT_EQ(items[13].Caption, "Program Bank EXB-G");
  const auto list = m.BankListEntries();
  // Entries 0 to 6 are banks A to F and GM, 7 to 13 the expansion banks, 14 the separator and 15
  // to 30 the sixteen categories. A category's index is therefore its entry less 15, as entry 30
  // gives 15, and entry 31 is past the end.
  ASSERT_EQ(list.size(), 7u + 7u + 1u + 16u);
  EXPECT_EQ(list[6], "Bank GM");
  EXPECT_EQ(list[7], "Bank EXB-A");
  EXPECT_EQ(list[14], "--------------");
  EXPECT_EQ(m.BankListEntry(6).What, BankWindowModel::ListEntry::Gm);
  EXPECT_EQ(m.BankListEntry(8).What, BankWindowModel::ListEntry::Bank);
  EXPECT_EQ(m.BankListEntry(8).Index, 8);  // EXB-B at its image bank
  EXPECT_EQ(m.BankListEntry(14).What, BankWindowModel::ListEntry::Separator);
  EXPECT_EQ(m.BankListEntry(15).What, BankWindowModel::ListEntry::Category);
  EXPECT_EQ(m.BankListEntry(15).Index, 0);
  EXPECT_EQ(m.BankListEntry(30).Index, 15);
  EXPECT_EQ(m.BankListEntry(31).What, BankWindowModel::ListEntry::None);

  BankWindowModel c(studio.app, Kind::Combis);
  const auto combiItems = c.BankMenuItems();
  ASSERT_EQ(combiItems.size(), 12u);  // no GM place
  EXPECT_EQ(combiItems[4].Caption, "Combi Bank &E");
  EXPECT_EQ(combiItems[5].Caption, "Combi Bank EXB-A");
  // Five banks and seven expansion banks come first, so the separator is at 12 here, not at 14 as
  // for programs.
  EXPECT_EQ(c.BankListEntries()[12], "--------------");
  EXPECT_EQ(c.BankListEntry(5).Index, 5);

  test::StandInSession extreme(kModelTritonStudio, true);
  EXPECT_EQ(BankWindowModel(extreme.app, Kind::Programs).BankMenuItems()[7].Caption, "Program Bank &H");
  EXPECT_EQ(BankWindowModel(extreme.app, Kind::Combis).BankListEntries()[5], "Bank H");
  test::StandInSession keyboard(kModelTriton);
  // The keyboard model has seven program columns but only six items: no bank follows the GM
  // column, so no hidden place is kept for it.
  EXPECT_EQ(BankWindowModel(keyboard.app, Kind::Programs).BankMenuItems().size(), 6u);
}

TEST(BankWindowModel, SlotsTakeOnlyRecordsOfTheirBanksSize) {
  Session s(kModelTriton);
  BankWindowModel m(s.app, Kind::Programs);
  EXPECT_EQ(m.SlotSize(0), 540);
  EXPECT_EQ(m.SlotSize(kMossBank), 604);
  ASSERT_EQ(s.app.Image().PutProgram(kMossBank, 1, MakeInitialMossProgram()), "");
  EXPECT_TRUE(m.ValidSlot(kMossBank, 1));
  EXPECT_TRUE(m.FitsSlot(kMossBank, MakeInitialMossProgram()));
  // The fit is decided by the target bank's record size: 540 bytes do not go into a bank of 604,
  // although both are programs.
  EXPECT_FALSE(m.FitsSlot(kMossBank, MakeInitialProgram(kModelTriton)));
  EXPECT_FALSE(m.FitsSlot(0, "short"));
  // The image takes no record of another size: the slots keep theirs.
  EXPECT_NE(s.app.Image().PutProgram(kMossBank, 2, MakeInitialProgram(kModelTriton)), "");
  EXPECT_TRUE(m.ValidSlot(kMossBank, 2));
  EXPECT_NE(s.app.Image().PutProgram(0, 3, "short"), "");
  EXPECT_TRUE(m.ValidSlot(0, 3));
  // A slot of a bank the image does not hold holds nothing.
  s.app.Image().DropProgramBank(2);
  EXPECT_FALSE(m.ValidSlot(2, 3));
  EXPECT_EQ(m.InitialRecord(kMossBank), MakeInitialMossProgram());
  EXPECT_EQ(m.InitialRecord(0), MakeInitialProgram(kModelTriton));

  Session le(kModelTritonLE);
  BankWindowModel lp(le.app, Kind::Programs), lc(le.app, Kind::Combis);
  EXPECT_EQ(lp.SlotSize(0), 444);
  EXPECT_EQ(lc.SlotSize(0), 352);
  // The LE's columns end with GM at index 4, so bank F's index means nothing there, and the MOSS
  // rule must depend on the model as well as on the number.
  EXPECT_FALSE(lp.IsMoss(kMossBank));
  EXPECT_TRUE(lp.ValidSlot(3, 0));
  EXPECT_TRUE(lc.ValidSlot(2, 0));
  // A 540-byte program copied elsewhere comes into an LE slot narrowed by
  // the program's one conversion; a MOSS program has no LE form, and says so.
  Bytes narrowed;
  ASSERT_EQ(ConvertProgramRecord(MakeInitialProgram(kModelTriton), form::kLeProgram, narrowed), "");
  // The expected record comes from the converter itself, so this checks that the slot uses that
  // conversion and not one of its own.
  EXPECT_EQ(lp.ConvertForSlot(0, MakeInitialProgram(kModelTriton)), narrowed);
  std::string why;
  // A refusal is an empty record; the reason goes out through the optional last argument, which
  // the call above leaves out.
  EXPECT_TRUE(lp.ConvertForSlot(0, MakeInitialMossProgram(), &why).empty());
  EXPECT_EQ(why, "it is a MOSS program of 604 bytes; Bank A holds programs of 444 bytes");
  // Nor does a regular program go into the MOSS bank F.
  EXPECT_TRUE(m.ConvertForSlot(kMossBank, MakeInitialProgram(kModelTriton), &why).empty());
  // The same reason string is passed again, so this also shows that a new refusal replaces the
  // earlier text.
  EXPECT_EQ(why, "it is a program of 540 bytes; Bank F holds MOSS programs of 604 bytes");
}

TEST(BankWindowModel, DragStatusAndDropRules) {
  Session s;
  BankWindowModel m(s.app, Kind::Programs);
  // The arguments are the source bank and slot, then the target bank and slot. An empty text means
  // that a drop there would exchange nothing.
  EXPECT_EQ(m.DragStatusText(0, 1, 1, 5), " Exchange: A001 <-> B005");
  EXPECT_EQ(m.DragStatusText(0, 1, 6, 5), "");          // over the GM bank
  EXPECT_EQ(m.DragStatusText(0, 1, kMossBank, 5), "");  // from another bank onto bank F
  EXPECT_EQ(m.DragStatusText(kMossBank, 1, kMossBank, 5), " Exchange: F001 <-> F005");
  // For programs the option is needed even within one bank, as here from A001 to A002.
  // Combinations are exchanged without it, as checked further down.
  EXPECT_FALSE(m.DropExchanges(false, 0, 1, 0, 2));  // needs "Enable Drag-Drop between banks"
  EXPECT_TRUE(m.DropExchanges(true, 0, 1, 0, 2));
  EXPECT_FALSE(m.DropExchanges(true, 0, 1, 0, 1));  // the source slot itself
  EXPECT_FALSE(m.DropExchanges(true, 0, 1, 6, 2));  // the GM bank
  EXPECT_FALSE(m.DropExchanges(true, 6, 1, 0, 2));

  BankWindowModel c(s.app, Kind::Combis);
  EXPECT_EQ(c.DragStatusText(0, 1, 3, 5), " Exchange: A001 <-> D005");
  EXPECT_TRUE(c.DropExchanges(false, 0, 1, 3, 5));
  EXPECT_FALSE(c.DropExchanges(false, 3, 5, 3, 5));
}

TEST(BankWindowModel, OffLineExchangeRewritesBothSlotsAndSendsNothing) {
  Session s;
  s.app.RunFlags().OfflineMode = true;
  BankWindowModel m(s.app, Kind::Programs);
  // Copies, not references, because the exchange overwrites both slots and these are the values to
  // compare with afterwards.
  const Bytes a = s.app.Image().Program(0, 1), b = s.app.Image().Program(2, 7);
  EXPECT_EQ(m.ExchangeSlots(0, 1, 2, 7), BankWindowModel::Exchange::Done);
  EXPECT_EQ(s.app.Image().Program(0, 1), b);
  EXPECT_EQ(s.app.Image().Program(2, 7), a);
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Exchange));

  // A MOSS program is never exchanged with an ordinary program.
  ASSERT_EQ(s.app.Image().PutProgram(kMossBank, 0, MakeInitialMossProgram()), "");
  EXPECT_EQ(m.ExchangeSlots(0, 1, kMossBank, 0), BankWindowModel::Exchange::Refused);
  // The refusal must come before either slot is written, so the MOSS slot still holds its record.
  EXPECT_EQ(s.app.Image().Program(kMossBank, 0), MakeInitialMossProgram());
}

TEST(BankWindowModel, OnLineExchangeSendsTheSourceAndTheTargetOnTheAck) {
  Session s;
  BankWindowModel m(s.app, Kind::Combis);
  const Bytes a = s.app.Image().Combi(0, 1), b = s.app.Image().Combi(1, 2);
  // TargetPending means that only the source slot has been sent; the second message must not leave
  // before the first is acknowledged.
  EXPECT_EQ(m.ExchangeSlots(0, 1, 1, 2), BankWindowModel::Exchange::TargetPending);
  ASSERT_EQ(s.SentWith(0x4D).size(), 1u);
  EXPECT_TRUE(s.app.Waits().Waiting(WaitFor::Exchange));
  s.Pump();  // the stand-in's ACK sends the target slot
  ASSERT_EQ(s.SentWith(0x4D).size(), 2u);
  EXPECT_EQ(rec::Get(s.SentWith(0x4D)[1], 7), 0x21);  // to combination bank B
  EXPECT_EQ(rec::Get(s.SentWith(0x4D)[1], 8), 2);
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Exchange));
  EXPECT_EQ(s.standIn.Image.Combi(0, 1), b);
  EXPECT_EQ(s.standIn.Image.Combi(1, 2), a);
}

// The instrument refusing the first slot of an exchange ends it: the second
// is not sent, then or on a later ACK, and one message says so.
TEST(BankWindowModel, AnExchangeTheInstrumentRefusesEndsThere) {
  Session s;
  BankWindowModel m(s.app, Kind::Programs);
  s.standIn.AnswerWith = test::InstrumentStandIn::Answer::Err;
  // The result is still TargetPending, because the refusal is not known until the session is
  // pumped.
  EXPECT_EQ(m.ExchangeSlots(0, 1, 1, 2), BankWindowModel::Exchange::TargetPending);
  s.Pump();
  EXPECT_FALSE(s.app.Waits().Waiting(WaitFor::Exchange));
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"The Triton KBD refused the exchange: program A001 was not taken, and program "
                                     "B002 was not sent to it.\nThe editor keeps the two exchanged, so its A001 and "
                                     "B002 differ from the Triton KBD's. To send them again: Copy and Paste each "
                                     "onto itself (the slot's popup), or Transmit the bank.\n" +
                                     MemoryProtectCause("the Triton KBD")});
  s.standIn.AnswerWith = test::InstrumentStandIn::Answer::Ack;
  // An unrelated send that is acknowledged: if the ended exchange had left its second slot
  // waiting, this ACK would release it. The send is a combination, so it does not add to the 0x4C
  // messages counted below, where the one found is the refused first slot.
  s.app.Midi().SendCombiBankSlot(s.app.Image().Combi(0, 0), 0, 0, true);
  s.Pump();
  EXPECT_EQ(s.SentWith(0x4C).size(), 1u);
  EXPECT_EQ(s.prompts.Messages.size(), 1u);
}

TEST(BankWindowModel, FileDropsByAnyTritonsBankLengths) {
  using D = BankWindowModel::Drop;
  Session s(kModelTriton);
  BankWindowModel m(s.app, Kind::Programs);
  // 69120 is 128 programs of 540 bytes. The dump's 79004 comes from sending each 7 bytes as 8,
  // which adds 9875 and gives 78995, plus 9 bytes of framing.
  EXPECT_EQ(m.DropAction(1, 69120), D::LoadBank);
  EXPECT_EQ(m.DropAction(1, 79004), D::LoadBank);  // SysEx bank dump
  EXPECT_EQ(m.DropAction(6, 79004), D::Nothing);   // the GM bank
  // Bank F's reader takes MOSS banks and says why it refuses the others.
  EXPECT_EQ(m.DropAction(kMossBank, 69120), D::LoadBank);
  // 128 MOSS programs of 604 bytes.
  EXPECT_EQ(m.DropAction(kMossBank, 77312), D::LoadBank);
  EXPECT_EQ(m.DropAction(kMossBank, 12345), D::AllData);
  // The Triton LE's bank dump goes to the reader, which names its records' size.
  EXPECT_EQ(m.DropAction(1, 64960), D::LoadBank);
  EXPECT_EQ(m.DropAction(1, 12345), D::AllData);
  BankWindowModel c(s.app, Kind::Combis);
  EXPECT_EQ(c.DropAction(3, 57344), D::LoadBank);
  EXPECT_EQ(c.DropAction(3, static_cast<std::uintmax_t>(s.app.Profile().CombiBankSysExLength)), D::LoadBank);
  // One byte more than 128 combinations of 448 bytes: lengths must match exactly, and a file
  // matching none is handled as an all-data file.
  EXPECT_EQ(c.DropAction(3, 57345), D::AllData);

  Session le(kModelTritonLE);
  BankWindowModel lp(le.app, Kind::Programs);
  // Bank D, the last program bank before the LE's GM column.
  EXPECT_EQ(lp.DropAction(kMossBank - 2, 64960), D::LoadBank);
  EXPECT_EQ(lp.DropAction(1, 444 * 128), D::LoadBank);
  EXPECT_EQ(lp.DropAction(4, 64960), D::Nothing);  // the LE's GM bank
  // A keyboard Triton's bank (or the LE's pattern bank of that length) goes
  // to the reader, which says what it holds.
  EXPECT_EQ(lp.DropAction(1, 69120), D::LoadBank);
}

TEST(BankWindowModel, PopupCaptionsAndEnablingFollowTheSlotAndTheBuffers) {
  Session s;
  BankWindowModel m(s.app, Kind::Programs);
  const std::string name = s.app.Image().Program(1, 4).substr(0, 16);
  BankWindowModel::Popup p = m.PopupFor(1, 4);
  EXPECT_TRUE(p.Valid);
  EXPECT_EQ(p.Copy, "&Copy: " + name);
  EXPECT_EQ(p.Save, "&Save: " + name);
  // With nothing copied yet, the caption ends at the colon and the command is disabled.
  EXPECT_EQ(p.Paste, "&Paste:");
  EXPECT_FALSE(p.PasteEnabled);
  EXPECT_TRUE(p.InsertEnabled);
  EXPECT_EQ(p.Property, "Pr&ogram Property");

  CopyProgramToBuffer(s.app, s.app.Image().Program(0, 0), 0);
  p = m.PopupFor(1, 4);
  EXPECT_EQ(p.Paste, "&Paste: " + s.app.Image().Program(0, 0).substr(0, 7));
  EXPECT_TRUE(p.PasteEnabled);
  // Bank F pastes from the MOSS buffer only; the GM bank takes nothing.
  ASSERT_EQ(s.app.Image().PutProgram(kMossBank, 0, MakeInitialMossProgram()), "");
  // A regular program is in the buffer at this point, but it does not count for bank F.
  EXPECT_FALSE(m.PopupFor(kMossBank, 0).PasteEnabled);
  CopyProgramToBuffer(s.app, MakeInitialMossProgram(), 0);
  p = m.PopupFor(kMossBank, 0);
  EXPECT_TRUE(p.PasteEnabled);
  EXPECT_EQ(p.Paste, "&Paste: INITIAL MOSS PRG");
  // Both program buffers are filled by now, so it is the GM bank itself that disables the paste.
  EXPECT_FALSE(m.PopupFor(6, 0).PasteEnabled);
  EXPECT_FALSE(m.PopupFor(6, 0).InsertEnabled);
  // A slot holding nothing (a bank the image does not hold) offers neither
  // copy nor insert.
  s.app.Image().DropProgramBank(2);
  EXPECT_FALSE(m.PopupFor(2, 2).Valid);
  EXPECT_FALSE(m.PopupFor(2, 2).InsertEnabled);

  // A combination copied with its programs is pasted as its bare record.
  BankWindowModel c(s.app, Kind::Combis);
  EXPECT_EQ(c.PopupFor(0, 0).Insert, "&Insert INITIAL");
  // Programs were copied above, yet combinations have a buffer of their own, which is still empty.
  EXPECT_FALSE(c.PopupFor(0, 0).PasteEnabled);
  const Bytes combi = s.app.Image().Combi(0, 0);
  CopyCombiToBuffer(s.app, SetEmbeddedProgram(combi, s.app.Image().Program(0, 0), 2, s.app.Profile()), 0);
  EXPECT_TRUE(c.PopupFor(3, 3).PasteEnabled);
  // The embedded program is stripped, so the record equals the combination as it was before
  // SetEmbeddedProgram.
  EXPECT_EQ(c.PasteRecord(3), combi);
}

TEST(BankWindowModel, ShortcutsMapExactlyTheirKeys) {
  using C = BankWindowModel::Command;
  Session s;
  BankWindowModel p(s.app, Kind::Programs), c(s.app, Kind::Combis);
  // One key is given in lower case, and 'm' is tried further down, because the case of a letter
  // must not matter.
  const std::pair<int, C> keys[] = {{'L', C::LoadAll},    {'s', C::SaveAll}, {'B', C::BanksManager},
                                    {'W', C::PcgManager}, {'C', C::Copy},    {'V', C::Paste},
                                    {'I', C::Initialize}, {'P', C::Property}};
  for (const auto& [key, command] : keys) {
    EXPECT_EQ(p.ShortcutCommand(key), command) << static_cast<char>(key);
    EXPECT_EQ(c.ShortcutCommand(key), command) << static_cast<char>(key);
  }
  // F and M are in this list because they belong to the combination window alone, and there only
  // in combination edit mode.
  for (int key : {'A', 'E', 'F', 'M', 'O', 'Z', '1'}) EXPECT_EQ(p.ShortcutCommand(key), C::None) << static_cast<char>(key);
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.Combi;
  EXPECT_EQ(c.ShortcutCommand('F'), C::None);  // only in combination edit
  // The mode is changed on the session and not on the model, which must therefore look it up at
  // each key press.
  s.app.State().Edit.CurrentMode = s.app.Profile().Modes.CombiEdit;
  EXPECT_EQ(c.ShortcutCommand('F'), C::SignalFlow);
  EXPECT_EQ(c.ShortcutCommand('m'), C::Mixer);
  EXPECT_EQ(c.ShortcutCommand('E'), C::None);
}

}  // namespace
}  // namespace pel
