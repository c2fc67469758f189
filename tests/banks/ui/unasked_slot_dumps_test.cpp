// A program, MOSS program or combination bank or slot dump that no request
// takes as its answer (one the instrument sent of itself) never replaces a
// slot the user changed off line unasked: A011 pasted from A010 and A012
// given Insert Initial through the bank window's slot popup while OFF-LINE,
// then the instrument sends the bank, or slot A011, of itself. One question
// names the changed slots it would replace; Load loads and settles them,
// Cancel keeps them, loads nothing of the dump and says so on the status
// line. A slot not changed, or changed to what came, loads unasked.
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/edited_places.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "app/main_services.h"
#include "app/record_forms.h"
#include "banks/store_keeper.h"
#include "banks/ui/bank_window.h"
#include "banks/working_store.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/ui/transfer_windows.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/standin_windows.h"

namespace pel {
namespace {

using test::InstrumentStandIn;

enum class Kind { Programs, Moss, Combis };
enum class Dump { Bank, Slot };
// What the user did to A011 and A012 off line, and the answer to the question.
enum class Held { Unchanged, ChangedLoad, ChangedCancel, ChangedToWhatCame };

struct Case {
  Kind kind;
  Dump dump;
  Held held;
};

std::string Name(const Case& c) {
  static const char* kKinds[] = {"Programs", "Moss", "Combis"};
  static const char* kDumps[] = {"Bank", "Slot"};
  static const char* kHelds[] = {"Unchanged", "ChangedLoad", "ChangedCancel", "ChangedToWhatCame"};
  return std::string(kKinds[static_cast<int>(c.kind)]) + "_" + kDumps[static_cast<int>(c.dump)] + "_" +
         kHelds[static_cast<int>(c.held)];
}

void PrintTo(const Case& c, std::ostream* os) { *os << Name(c); }

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Kind kind : {Kind::Programs, Kind::Moss, Kind::Combis})
    for (Dump dump : {Dump::Bank, Dump::Slot})
      for (Held held : {Held::Unchanged, Held::ChangedLoad, Held::ChangedCancel, Held::ChangedToWhatCame})
        cases.push_back({kind, dump, held});
  return cases;
}

// A session on line to the stand-in with the bank windows, the editor
// holding what the instrument holds, nothing changed yet (as the working
// store would hold it).
struct BankRig : test::StandInWindows {
  BankRig() {
    s.app.Config().MossBoardPresent = true;
    TakeInstrumentsMemory();
    s.app.Image().SettleAll();
    s.app.FileDialogs().SetChooser(&chooser);
    Install(kBanks);
    RouteKeys();
  }
  // Off line, through the slot popup of `bank`'s grid: slot 10 copied and
  // pasted onto slot 11, Insert Initial on slot 12; nothing goes to the
  // instrument.
  void ChangeOffLine(bool programs, int bank) {
    s.app.RunFlags().OfflineMode = true;
    BankWindow* w = test::ShownBankWindow(s.app, !programs);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(test::SlotPopupItem(w, bank, 10, &BankWindow::mnuCopyP));
    ASSERT_TRUE(test::SlotPopupItem(w, bank, 11, &BankWindow::mnuPasteP));
    ASSERT_TRUE(test::SlotPopupItem(w, bank, 12, &BankWindow::mnuIniP));
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "the popups' button let go";
    s.Pump();
    s.app.RunFlags().OfflineMode = false;
    ASSERT_TRUE(s.link.Sent.empty()) << "off line nothing was sent";
  }

  ScriptedFileChooser chooser;
};

class UnaskedSlotDumpsTest : public ::testing::TestWithParam<Case> {
 protected:

  bool Programs() const { return GetParam().kind != Kind::Combis; }
  int Bank() const { return GetParam().kind == Kind::Moss ? kMossBank : 0; }
  int RecordSize() const {
    return GetParam().kind == Kind::Moss ? 604 : Programs() ? s.app.Profile().ProgramRecordLength()
                                                             : s.app.Profile().CombiRecordLength();
  }
  const Bytes& Slot(int n) { return Programs() ? s.app.Image().Program(Bank(), n) : s.app.Image().Combi(Bank(), n); }
  bool Edited(int n) {
    return Programs() ? s.app.Image().ProgramEdited(Bank(), n) : s.app.Image().CombiEdited(Bank(), n);
  }
  std::string Place(int n) {
    return Programs() ? EditedProgramPlace(s.app.Image(), Bank(), n) : EditedCombiPlace(s.app.Image(), Bank(), n);
  }
  std::string SlotName(int n) { return ImageSlotName(s.app.Profile(), Programs(), Bank(), n); }

  void ChangeOffLine() {
    rig.ChangeOffLine(Programs(), Bank());
    ASSERT_TRUE(Slot(11) == Slot(10));
  }
  // The instrument's own slot: what it sends.
  void PutInInstrument(int n, const Bytes& record) {
    ASSERT_EQ(Programs() ? s.standIn.Image.PutProgram(Bank(), n, record) : s.standIn.Image.PutCombi(Bank(), n, record),
              "");
  }
  // The instrument sends the bank, or slot A011, of itself: its own answer
  // to the request, given with no request waiting.
  void SendOfItself() {
    const ModelProfile& p = s.app.Profile();
    const int kind = Programs() ? sysex::kRequestProgram : sysex::kRequestCombi;
    const Bytes request = GetParam().dump == Dump::Bank ? sysex::BankRequest(p, kind, Bank(), 0)
                                                        : sysex::DumpRequest(p, kind, Bank(), 11);
    for (const Bytes& dump : s.standIn.Feed(request)) s.replies.push_back(dump);
    s.Pump();
  }

  BankRig rig;
  test::StandInSession& s = rig.s;
};

TEST_P(UnaskedSlotDumpsTest, ADumpNoRequestTakesAsksBeforeItReplacesSlotsChangedOffLine) {
  const Case& c = GetParam();
  const bool changed = c.held != Held::Unchanged;
  if (changed) {
    ChangeOffLine();
    ASSERT_TRUE(Edited(11));
    ASSERT_TRUE(Edited(12));
    ASSERT_FALSE(Edited(10)) << "copied from, not changed";
  }
  const Bytes held11 = Slot(11), held12 = Slot(12);
  const std::string place11 = Place(11), place12 = Place(12);
  // What the instrument holds and sends instead (or, changed to what came,
  // what the editor holds now).
  const Bytes sent11 = c.held == Held::ChangedToWhatCame ? held11 : InstrumentStandIn::NamedRecord("FROM THE PANEL", RecordSize(), 77);
  const Bytes sent12 = c.held == Held::ChangedToWhatCame ? held12 : InstrumentStandIn::NamedRecord("PANEL TOO", RecordSize(), 78);
  PutInInstrument(11, sent11);
  PutInInstrument(12, sent12);
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.Answers = {c.held == Held::ChangedLoad};

  SendOfItself();

  const bool bank = c.dump == Dump::Bank;
  if (c.held == Held::Unchanged || c.held == Held::ChangedToWhatCame) {
    EXPECT_TRUE(s.prompts.Questions.empty()) << s.prompts.Questions.front();
    EXPECT_TRUE(Slot(11) == sent11);
    if (bank) {
      EXPECT_TRUE(Slot(12) == sent12);
    }
    EXPECT_FALSE(Edited(11)) << "what the instrument sent is what it holds";
    EXPECT_EQ(Edited(12), !bank && changed);
    return;
  }
  ASSERT_EQ(s.prompts.Questions.size(), 1u) << "one question for the dump";
  const std::string& question = s.prompts.Questions.front();
  const std::string kind = c.kind == Kind::Moss ? "MOSS programs" : Programs() ? "programs" : "combinations";
  const std::string bankName = ImageBankName(s.app.Profile(), Programs(), Bank());
  if (bank) {
    EXPECT_EQ(question, "The Triton KBD sent its " + bankName + " " + kind +
                            " that no request waits for, a late answer or one it sent of itself: loading them replaces " +
                            place11 + " and " + place12 +
                            ", changed in the editor since they last came from the instrument. Load them?\nCancel keeps "
                            "those as they are and loads nothing of what was sent.");
  } else {
    const std::string slot = kind.substr(0, kind.size() - 1) + " " + SlotName(11);
    EXPECT_EQ(question, "The Triton KBD sent " + slot +
                            " (FROM THE PANEL) that no request waits for, a late answer or one it sent of itself: "
                            "loading it replaces " +
                            place11 + ", changed in the editor since it last came from the instrument. Load it?\nCancel "
                            "keeps " +
                            place11 + " as it is and loads nothing of what was sent.");
  }
  if (c.held == Held::ChangedLoad) {
    EXPECT_TRUE(Slot(11) == sent11);
    EXPECT_FALSE(Edited(11));
    if (bank) {
      EXPECT_TRUE(Slot(12) == sent12);
      EXPECT_FALSE(Edited(12));
    }
  } else {
    EXPECT_TRUE(Slot(11) == held11);
    EXPECT_TRUE(Slot(12) == held12);
    EXPECT_TRUE(Edited(11));
    EXPECT_TRUE(Edited(12));
    std::string shown = bank ? bankName + " " + kind : kind.substr(0, kind.size() - 1) + " " + SlotName(11);
    shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    EXPECT_EQ(s.app.State().Status.StatC, " " + shown + " sent unasked: not loaded, the edit is kept");
  }
  EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
}

INSTANTIATE_TEST_SUITE_P(EverySlotKind, UnaskedSlotDumpsTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(info.param); });

// Pasted on line, a slot the instrument acknowledged holds what the
// instrument holds: it is not edited (a later dump of it loads unasked).
TEST(UnaskedSlotDumps, ASlotPastedOnLineAndAcknowledgedIsNotEdited) {
  BankRig rig;
  test::StandInSession& s = rig.s;
  BankWindow* w = test::ShownBankWindow(s.app, false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 10, &BankWindow::mnuCopyP));
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 11, &BankWindow::mnuPasteP));
  s.Pump();
  ASSERT_TRUE(s.app.Image().Program(0, 11) == s.app.Image().Program(0, 10));
  ASSERT_TRUE(s.standIn.Image.Program(0, 11) == s.app.Image().Program(0, 11)) << "the instrument took it";
  EXPECT_FALSE(s.app.Image().ProgramEdited(0, 11));
}

// The marks are kept with the working store: A011 and A012 changed off
// line and drum kit 002 renamed, the program quits (the store written) and
// starts again on that store; the instrument then sends bank A and kit 002
// of itself, and each asks, naming what the user changed.
TEST(UnaskedSlotDumps, ChangedSlotsAndKitsStillAskAfterARestart) {
  namespace fs = std::filesystem;
  BankRig first;
  first.ChangeOffLine(true, 0);
  Bytes kit = first.s.app.Image().DrumKit(2);
  rec::Put(kit, 1, "RENAMED KIT     ");
  ASSERT_EQ(first.s.app.Image().PutDrumKit(2, kit), "");
  ASSERT_TRUE(SaveStoreAtExit(first.s.app));
  const std::string a011 = EditedProgramPlace(first.s.app.Image(), 0, 11);
  const std::string a012 = EditedProgramPlace(first.s.app.Image(), 0, 12);

  // The program started again on the store written (copied into the new
  // session's working folder).
  BankRig next;
  for (const fs::directory_entry& f : fs::directory_iterator(first.s.dir.path()))
    fs::copy_file(f.path(), next.s.dir.path() / f.path().filename(), fs::copy_options::overwrite_existing);
  LoadWorkingStore(next.s.app);
  TritonImage& image = next.s.app.Image();
  ASSERT_TRUE(image.Program(0, 11) == first.s.app.Image().Program(0, 11));
  EXPECT_TRUE(image.ProgramEdited(0, 11));
  EXPECT_TRUE(image.ProgramEdited(0, 12));
  EXPECT_FALSE(image.ProgramEdited(0, 10));
  EXPECT_TRUE(image.DrumKitEdited(2));
  EXPECT_FALSE(image.DrumKitEdited(1));

  test::StandInSession& s = next.s;
  const ModelProfile& p = s.app.Profile();
  s.prompts.Questions.clear();
  s.prompts.Answers = {false, false};
  const Bytes held = image.Program(0, 11);
  for (const Bytes& dump : s.standIn.Feed(sysex::BankRequest(p, sysex::kRequestProgram, 0, 0))) s.replies.push_back(dump);
  s.Pump();
  for (const Bytes& dump : s.standIn.Feed(sysex::DumpRequest(p, sysex::kRequestDrumKit, 0, 2))) s.replies.push_back(dump);
  s.Pump();
  ASSERT_EQ(s.prompts.Questions.size(), 2u);
  EXPECT_NE(s.prompts.Questions[0].find("loading them replaces " + a011 + " and " + a012 + ", changed in the editor"),
            std::string::npos)
      << s.prompts.Questions[0];
  EXPECT_NE(s.prompts.Questions[1].find("loading it replaces drum kit 002 RENAMED KIT, changed in the editor"),
            std::string::npos)
      << s.prompts.Questions[1];
  EXPECT_TRUE(image.Program(0, 11) == held);
  EXPECT_TRUE(image.DrumKit(2) == kit);
}

// A Receive the user asks for (here Receive All Data, through the Receive
// window's Start) that would replace places changed since they came from
// the instrument says which, once, before it requests anything: Cancel
// requests nothing and keeps them; Receive runs, and what came settles them.
TEST(UnaskedSlotDumps, TheUsersReceiveAsksOnceBeforeItReplacesChangedPlaces) {
  for (const bool receive : {false, true}) {
    SCOPED_TRACE(receive ? "Receive" : "Cancel");
    BankRig rig;
    test::StandInSession& s = rig.s;
    InstallTransferWindows(s.app, nullptr);
    HookTransferWindows(s.app, s.app.Windows());
    rig.ChangeOffLine(true, 0);
    Bytes kit = s.app.Image().DrumKit(2);
    rec::Put(kit, 1, "RENAMED KIT     ");
    ASSERT_EQ(s.app.Image().PutDrumKit(2, kit), "");
    const Bytes held = s.app.Image().Program(0, 11);
    const std::string a011 = EditedProgramPlace(s.app.Image(), 0, 11);
    const std::string a012 = EditedProgramPlace(s.app.Image(), 0, 12);
    s.prompts.Questions.clear();
    s.prompts.Messages.clear();
    s.prompts.Answers = {receive};
    ShowReceiveWindow(s.app, kTransferAllData);
    auto* window = dynamic_cast<M_REC*>(s.app.Windows().Get(WindowId::M_REC));
    ASSERT_TRUE(window && window->isVisible());
    s.link.Sent.clear();
    QTest::mouseClick(window->StartButton, Qt::LeftButton);
    s.Pump();
    ASSERT_EQ(s.prompts.Questions.size(), 1u) << "once, before the run";
    EXPECT_EQ(s.prompts.Questions[0], "Receiving from the Triton KBD replaces " + a011 + ", " + a012 +
                                          " and drum kit 002 RENAMED KIT, changed in the editor since they last came "
                                          "from the instrument. Receive?\nCancel keeps those as they are and receives "
                                          "nothing.");
    if (!receive) {
      EXPECT_TRUE(s.link.Sent.empty()) << "nothing was requested";
      EXPECT_FALSE(s.app.Transfer().Receive().Running());
      EXPECT_TRUE(s.app.Image().Program(0, 11) == held);
      EXPECT_TRUE(s.app.Image().ProgramEdited(0, 11));
      EXPECT_TRUE(s.app.Image().DrumKitEdited(2));
      continue;
    }
    EXPECT_FALSE(s.link.Sent.empty());
    EXPECT_TRUE(s.app.Image().Program(0, 11) == s.standIn.Image.Program(0, 11));
    EXPECT_FALSE(s.app.Image().ProgramEdited(0, 11));
    EXPECT_FALSE(s.app.Image().ProgramEdited(0, 12));
    EXPECT_FALSE(s.app.Image().DrumKitEdited(2));
    EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
  }
}

// A place changed after the Receive window's Start (a bank file loaded into
// bank A while the run asks for it) was not in the one question: the run's
// answer asks again when it reaches it ("as asked"). Cancel keeps the slot
// and its mark, loads nothing of the bank, and stops the run, saying so;
// Load loads it and the run goes on.
TEST(UnaskedSlotDumps, APlaceChangedAfterStartIsAskedForWhenTheRunReachesIt) {
  for (const bool load : {false, true}) {
    SCOPED_TRACE(load ? "Load" : "Cancel");
    BankRig rig;
    test::StandInSession& s = rig.s;
    InstallTransferWindows(s.app, nullptr);
    HookTransferWindows(s.app, s.app.Windows());
    TritonImage& image = s.app.Image();
    s.prompts.Questions.clear();
    s.prompts.Messages.clear();
    s.prompts.Answers = {load};
    ShowReceiveWindow(s.app, kTransferAllData);
    auto* window = dynamic_cast<M_REC*>(s.app.Windows().Get(WindowId::M_REC));
    ASSERT_TRUE(window && window->isVisible());
    QTest::mouseClick(window->StartButton, Qt::LeftButton);
    ASSERT_TRUE(s.prompts.Questions.empty()) << "nothing was changed at Start";
    ASSERT_TRUE(s.app.Transfer().Receive().Running());
    // Bank A's answer is on its way; A011 changes in the editor meanwhile.
    Bytes renamed = image.Program(0, 11);
    rec::Put(renamed, 1, "LOADED MEANWHILE");
    ASSERT_EQ(image.PutProgramSlots(0, {{11, renamed}}), "");
    ASSERT_TRUE(image.ProgramEdited(0, 11));
    const std::string a011 = EditedProgramPlace(image, 0, 11);
    s.Pump();
    ASSERT_GE(s.prompts.Questions.size(), 1u) << "the run's answer asked";
    EXPECT_EQ(s.prompts.Questions[0], "The Triton KBD sent its Bank A programs, as asked: loading them replaces " + a011 +
                                          ", changed in the editor since it last came from the instrument. Load "
                                          "them?\nCancel keeps " +
                                          a011 + " as it is and loads nothing of what was sent.");
    EXPECT_EQ(s.prompts.Questions.size(), 1u);
    if (!load) {
      EXPECT_TRUE(image.Program(0, 11) == renamed);
      EXPECT_TRUE(image.ProgramEdited(0, 11));
      EXPECT_FALSE(s.app.Transfer().Receive().Running());
      EXPECT_EQ(s.app.State().Status.StatC.rfind(" Bank A programs asked for: not loaded, the edit is kept", 0), 0u)
          << s.app.State().Status.StatC;
      ASSERT_EQ(s.prompts.Messages.size(), 1u);
      EXPECT_EQ(s.prompts.Messages[0].rfind("The receive run stopped at:", 0), 0u) << s.prompts.Messages[0];
      continue;
    }
    EXPECT_TRUE(image.Program(0, 11) == s.standIn.Image.Program(0, 11));
    EXPECT_FALSE(image.ProgramEdited(0, 11));
    EXPECT_GE(s.SentWith(0x1C).size(), 2u) << "the run went on to bank B";
    EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
  }
}

}  // namespace
}  // namespace pel
