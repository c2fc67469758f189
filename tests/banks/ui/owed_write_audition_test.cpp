// While the write a Yes to the edit buffer's question started is owed, an
// audition replaces nothing: the program or combination auditioned from its
// window (a library's Send column or bank list, a phantom bank, a snapshot, a
// genetics parent, child or Top Offspring, the MOSS library and phantom
// banks, the Bank Manager, the PCG Manager, a combination sent with its
// programs) waits for the write. Taken, the audition goes on; refused or
// unanswered, the edit stays in the edit buffer and the write's one message
// says the audition was not made. One with Auto write, over the edit's own
// slot, cannot wait: it is not made, said at once. Through the windows on
// line to the instrument stand-in.
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/file_io.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/category_library.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "combi/combi_editor.h"
#include "combi/ui/cmb_default.h"
#include "combi/ui/combi_windows.h"
#include "files/bank_manager.h"
#include "files/ui/bank_manager_window.h"
#include "files/pcg_slot.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/sysex_messages.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"
#include "moss/ui/lib_moss.h"
#include "moss/ui/phan_moss.h"
#include "program/program_editor.h"
#include "support/conversation_clock.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/popup_menus.h"
#include "support/ui/standin_windows.h"
#include "tools/ui/gene_window.h"
#include "tools/ui/snapshots_window.h"

namespace pel {
namespace {

using test::ClickCell;
using test::InstrumentStandIn;

enum class Kind { Program, MossProgram, Combination };
enum class WriteAnswer { Ack, Err, Silent };

// The windows an audition comes from.
enum class Road {
  ProgramLibrarySend,
  ProgramLibraryBankList,
  CombiLibrarySend,
  CombiLibraryBankList,
  ProgramPhantomBank,
  CombiPhantomBank,
  Snapshot,
  GeneticsParent,
  GeneticsChild,
  GeneticsTopOffspring,
  MossLibrary,
  MossPhantomBank,
  BankManager,
  CombiDefaultPrograms,
  PcgManager,  // a program of the instrument's factory PCG file
  // With Auto write the audition writes the current slot, the edit's own:
  // it cannot wait, and is not made.
  ProgramLibraryAutoWrite,
  CombiPhantomAutoWrite,
};

struct AuditionCase {
  Road road;
  WriteAnswer answer;
};

Kind KindOf(Road r) {
  switch (r) {
    case Road::CombiLibrarySend:
    case Road::CombiLibraryBankList:
    case Road::CombiPhantomBank:
    case Road::CombiDefaultPrograms:
    case Road::CombiPhantomAutoWrite: return Kind::Combination;
    case Road::MossLibrary:
    case Road::MossPhantomBank: return Kind::MossProgram;
    default: break;
  }
  return Kind::Program;
}

std::string Name(const AuditionCase& c) {
  static const char* kRoads[] = {"ProgramLibrarySend", "ProgramLibraryBankList", "CombiLibrarySend",
                                 "CombiLibraryBankList", "ProgramPhantomBank", "CombiPhantomBank",
                                 "Snapshot", "GeneticsParent", "GeneticsChild", "GeneticsTopOffspring",
                                 "MossLibrary", "MossPhantomBank", "BankManager", "CombiDefaultPrograms", "PcgManager",
                                 "ProgramLibraryAutoWrite", "CombiPhantomAutoWrite"};
  static const char* kAnswers[] = {"Ack", "Err", "Silent"};
  return std::string(kRoads[static_cast<int>(c.road)]) + "_" + kAnswers[static_cast<int>(c.answer)];
}
void PrintTo(const AuditionCase& c, std::ostream* os) { *os << Name(c); }

std::vector<AuditionCase> Cases() {
  std::vector<AuditionCase> cases;
  for (Road r : {Road::ProgramLibrarySend, Road::ProgramLibraryBankList, Road::CombiLibrarySend,
                 Road::CombiLibraryBankList, Road::ProgramPhantomBank, Road::CombiPhantomBank, Road::Snapshot,
                 Road::GeneticsParent, Road::GeneticsChild, Road::GeneticsTopOffspring, Road::MossLibrary,
                 Road::MossPhantomBank, Road::BankManager, Road::CombiDefaultPrograms, Road::PcgManager,
                 Road::ProgramLibraryAutoWrite, Road::CombiPhantomAutoWrite})
    for (WriteAnswer a : {WriteAnswer::Ack, WriteAnswer::Err, WriteAnswer::Silent}) cases.push_back({r, a});
  return cases;
}

// The row of `grid` whose column `column` starts with `name`; -1 when none.
int RowNamed(QTableWidget* grid, const std::string& name, int column = 1) {
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, column) && grid->item(r, column)->text().toStdString().rfind(name, 0) == 0) return r;
  return -1;
}

void ClickRow(QListWidget* list, int row) {
  list->scrollToItem(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

class AuditionWhileWriteOwedTest : public test::StandInWindows, public ::testing::TestWithParam<AuditionCase> {
 protected:
  AuditionWhileWriteOwedTest() : kind_(KindOf(GetParam().road)) {
    s.app.Config().MossBoardPresent = true;
    s.app.FileDialogs().SetChooser(&chooser);
    TakeInstrumentsMemory();
    Install(kTransfer | kTools | kCombis | kLibraries | kPhantoms | kBanks | kGenetics | kMossLibrary | kPcgManager |
            kBankManager);
    RouteKeys();
  }

  bool Programs() const { return kind_ != Kind::Combination; }
  int Bank() const { return kind_ == Kind::MossProgram ? kMossBank : 0; }
  Bytes Built() { return Programs() ? s.app.Program().BuildCurrentProgram() : s.app.Combi().BuildCurrentCombi(); }
  Bytes Slot(int n) { return Programs() ? s.app.Image().Program(Bank(), n) : s.app.Image().Combi(Bank(), n); }
  std::size_t CurrentDumps() const {
    return s.SentWith(Programs() ? sysex::kCurrentProgramDump : sysex::kCurrentCombiDump).size();
  }
  template <class W>
  W* Open(WindowId id) {
    s.app.Windows().Show(id);
    return dynamic_cast<W*>(s.app.Windows().Loaded(id));
  }

  // Slot 9 of the bank window clicked and answered, then renamed in the
  // name panel: an edit not written.
  void SelectAndEdit() {
    BankWindow* w = test::ShownBankWindow(s.app, !Programs());
    ASSERT_NE(w, nullptr);
    s.Pump();
    if (Programs())
      s.standIn.CurrentProgram = s.standIn.Image.Program(Bank(), 9);
    else
      s.standIn.CurrentCombi = s.standIn.Image.Combi(Bank(), 9);
    ClickCell(w->PrGrid(Bank()), 9, 1);
    s.Pump();
    ASSERT_EQ(Built(), Slot(9));
    QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
    ASSERT_TRUE(w->ReText->isVisible());
    w->ReText->selectAll();
    QTest::keyClicks(w->ReText, "Not Written");
    QTest::keyClick(w->ReText, Qt::Key_Return);
    s.Pump();
    ASSERT_EQ(Built().substr(0, 16), "Not Written     ");
  }

  // The image's slot renamed `name` (program bank B, or the combination
  // bank B): what a bank list or a phantom bank shows.
  Bytes NamedSlotB(int number, const std::string& name) {
    Bytes r = test::WithName(Programs() ? s.app.Image().Program(1, number) : s.app.Image().Combi(1, number), name);
    EXPECT_EQ(Programs() ? s.app.Image().PutProgram(1, number, r) : s.app.Image().PutCombi(1, number, r), "");
    return r;
  }

  // The audition through its window; returns what it puts into the edit
  // buffer (in the edit buffer's form) and sets `name`, the name its words
  // give it.
  Bytes Audition(Road road, std::string& name) {
    switch (road) {
      case Road::ProgramLibrarySend:
      case Road::ProgramLibraryAutoWrite: {
        name = "Library Prog";
        Bytes r = test::WithName(s.standIn.Image.Program(0, 20), name);
        rec::Set(r, s.app.Profile().Program.CategoryOffset, 0);
        s.app.ProgramLibrary().SortItOut({r});
        auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_PRG);
        if (!w) return {};
        w->ShowCategory(0);
        w->AutoWrite()->setChecked(road == Road::ProgramLibraryAutoWrite);
        const int row = RowNamed(w->GridX(), name);
        if (row < 0) return {};
        ClickCell(w->GridX(), row, 3);
        return r;
      }
      case Road::ProgramLibraryBankList:
      case Road::CombiLibraryBankList: {
        name = Programs() ? "Bank Prog" : "Bank Combi";
        const Bytes r = NamedSlotB(20, name);
        auto* w = Open<CategoryLibraryWindow>(Programs() ? WindowId::Lib_PRG : WindowId::Lib_CMB);
        if (!w) return {};
        QTest::mouseClick(w->PBnCom(), Qt::LeftButton);
        if (!w->BNList()->isVisible()) return {};
        ClickRow(w->BNList(), 1);  // bank B
        ClickCell(w->PrGrid(), 20, 5);
        return r;
      }
      case Road::CombiLibrarySend: {
        name = "Library Combi";
        const Bytes r = NamedSlotB(20, name);
        auto* w = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
        if (!w) return {};
        QTest::mouseClick(w->PBnCom(), Qt::LeftButton);
        if (!w->BNList()->isVisible()) return {};
        ClickRow(w->BNList(), 1);
        w->AddSelectionToLib(20, 20);
        w->AutoWrite()->setChecked(false);
        const int row = RowNamed(w->GridX(), name);
        if (row < 0) return {};
        ClickCell(w->GridX(), row, 3);
        return r;
      }
      case Road::ProgramPhantomBank:
      case Road::CombiPhantomBank:
      case Road::CombiPhantomAutoWrite: {
        name = Programs() ? "Phantom Prog" : "Phantom Combi";
        const Bytes r = NamedSlotB(5, name);
        auto* w = Open<PhantomBankWindow>(Programs() ? WindowId::Phan_PRG : WindowId::Phan_CMB);
        if (!w) return {};
        w->LoadFrom(1);
        w->AutoWrite()->setChecked(road == Road::CombiPhantomAutoWrite);
        ClickCell(w->Grid(), 5, 3);
        return r;
      }
      case Road::Snapshot: {
        name = "Snapped";
        const Bytes r = test::WithName(s.standIn.Image.Program(0, 13), name);
        s.app.Keyboard().BuildCurrentProgram = [r] { return r; };
        s.app.Keyboard().AddSnapshot();
        auto* w = Open<SNAP>(WindowId::SNAP);
        if (!w) return {};
        w->Refill();
        ClickCell(w->SnGrid, 0, 1);
        return r;
      }
      case Road::GeneticsParent: {
        name = "Parent Prog";
        const Bytes r = test::WithName(s.app.Image().Program(0, 20), name);
        EXPECT_EQ(s.app.Image().PutProgram(0, 20, r), "");
        auto* w = Open<GENE>(WindowId::GENE);
        if (!w) return {};
        ClickRow(w->PrList[0], 20);
        return r;
      }
      case Road::GeneticsChild:
      case Road::GeneticsTopOffspring: {
        auto* w = Open<GENE>(WindowId::GENE);
        if (!w) return {};
        // Copy Mommy to Kids: the children are bank A's programs.
        for (QAction* a : w->KidsMenu->actions())
          if (a->text().startsWith("Copy &Mommy")) a->trigger();
        w->AutoWrite->setChecked(false);
        QListWidget* list = w->Kids;
        Bytes r = s.app.State().Genetics.KidPrograms[21];
        if (road == Road::GeneticsTopOffspring) {
          // Kid 22 selected (a click would audition it), "<<" puts it on
          // the Top Offspring, whose row is clicked.
          w->Kids->setCurrentRow(22);
          QTest::mouseClick(w->SSPanel3, Qt::LeftButton);
          const std::vector<Bytes>& top = s.app.State().Genetics.TopOffspring;
          if (top.size() != 1 || w->TopList->count() != 1) return {};
          list = w->TopList;
          r = top[0];
        }
        name = TrimmedBlanksAndTabs(r.substr(0, 16));
        ClickRow(list, road == Road::GeneticsTopOffspring ? 0 : 21);
        return r;
      }
      case Road::MossLibrary: {
        name = "Moss Audition";
        Bytes r = test::WithName(s.standIn.Image.Program(kMossBank, 20), name);
        rec::Set(r, s.app.Profile().Program.CategoryOffset, 0);
        s.app.MossLib().PasteAdd(r);
        auto* w = Open<Lib_MOSS>(WindowId::Lib_MOSS);
        if (!w) return {};
        w->AutoWrite->setChecked(false);
        const int row = RowNamed(w->GridX, name);
        if (row < 0) return {};
        ClickCell(w->GridX, row, 3);
        return r;
      }
      case Road::MossPhantomBank: {
        name = "Moss Phantom";
        const Bytes r = test::WithName(s.standIn.Image.Program(kMossBank, 21), name);
        s.app.MossPhantom().StorePhantomSlot(2, r);
        auto* w = Open<Phan_MOSS>(WindowId::Phan_MOSS);
        if (!w) return {};
        w->AutoWrite->setChecked(false);
        ClickCell(w->LPrGrid, 2, 3);
        return r;
      }
      case Road::BankManager: {
        // The Bank Manager's program bank A loaded from a bank file whose
        // program 30 is renamed; "Auto Program Audition" checked, its row
        // clicked.
        name = "Manager Prog";
        Bytes data;
        for (int n = 0; n < 128; ++n) data += s.standIn.Image.Program(0, n);
        const Bytes r = test::WithName(s.standIn.Image.Program(0, 30), name);
        data.replace(30 * r.size(), r.size(), r);
        const std::filesystem::path path = s.dir.path() / "manager.tpb";
        if (!WriteWholeFile(path, data)) return {};
        auto* w = dynamic_cast<Tri_Load*>(s.app.Windows().Get(WindowId::Tri_Load));
        if (!w) return {};
        w->show();
        chooser.Answers = {path.string()};
        test::ChooseInManager(w, 1, {"&Load Bank", "&From File"});
        if (w->Manager().Image().Program(0, 30) != r) return {};
        if (!w->AutoP->isEnabled()) return {};
        if (!w->AutoP->isChecked()) QTest::mouseClick(w->AutoP, Qt::LeftButton);
        ClickCell(w->TRMGrid[0], 30, 1);
        return r;
      }
      case Road::CombiDefaultPrograms: {
        name = "Default Combi";
        // The combination with its programs, as the arranger opens the
        // window; no timbre's program is written.
        const Bytes bare = test::WithName(s.app.Image().Combi(0, 20), name);
        EXPECT_EQ(s.app.Image().PutCombi(0, 20, bare), "");
        auto* lib = Open<CategoryLibraryWindow>(WindowId::Lib_CMB);
        if (!lib) return {};
        QTest::mouseClick(lib->PBnCom(), Qt::LeftButton);
        ClickRow(lib->BNList(), 0);  // bank A
        lib->AddSelectionToLib(20, 20);
        const int row = RowNamed(lib->GridX(), name);
        if (row < 0) return {};
        const Bytes* filed = nullptr;
        for (const Bytes& item : s.app.CombiLibrary().Categories()[static_cast<std::size_t>(
                 s.app.CombiLibrary().ShownCategory)])
          if (item.rfind(name, 0) == 0) filed = &item;
        if (!filed) return {};
        ShowCombiDefaultPrograms(s.app, *filed);
        auto* w = dynamic_cast<CmbDefault*>(s.app.Windows().Loaded(WindowId::CmbDefault));
        if (!w) return {};
        for (QCheckBox* c : w->Check1) c->setChecked(false);
        QTest::mouseClick(w->SendButton, Qt::LeftButton);
        return bare;
      }
      case Road::PcgManager: {
        // The factory PCG file opened in the PCG Manager; "Auto Program
        // Audition" checked, program bank A's row 30 clicked.
        const std::filesystem::path path = test::InstrumentFile("Factory_Triton.PCG");
        if (path.empty()) return {};
        auto* w = Open<Cnt_PCG>(WindowId::Cnt_PCG);
        if (!w) return {};
        chooser.Answers = {path.string()};
        test::ChoosePoppedUp(w->mnpFile[0], "&Load PCG File");
        if (HasFatalFailure() || w->PCGList[0]->count() != 128) return {};
        const Bytes r = GetPcgProgram(w->Manager().Slot(), 30);
        if (r.empty() || r == Built()) return {};
        name = TrimmedBlanksAndTabs(r.substr(0, 16));
        if (!w->AutoP->isEnabled()) return {};
        // On the box itself: the check box is wider than its caption.
        if (!w->AutoP->isChecked()) QTest::mouseClick(w->AutoP, Qt::LeftButton, {}, QPoint(3, 3));
        if (!w->AutoP->isChecked()) return {};
        ClickRow(w->PCGList[0], 30);
        return r;
      }
    }
    return {};
  }

  ScriptedFileChooser chooser;
  Kind kind_;
};

TEST_P(AuditionWhileWriteOwedTest, WaitsForTheWriteAndIsMadeOnlyOnceTheInstrumentTookTheEdit) {
  const AuditionCase& c = GetParam();
  if (c.road == Road::PcgManager) {
    PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_Triton.PCG");
  }
  SelectAndEdit();
  if (HasFatalFailure()) return;
  const Bytes original = Slot(9), held = Built();

  // The quit's question, Yes: the edit goes into its slot, the instrument's
  // answer held back.
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.SaveAnswers = {SaveAnswer::Save};
  s.standIn.AnswerWith = c.answer == WriteAnswer::Ack   ? InstrumentStandIn::Answer::Ack
                         : c.answer == WriteAnswer::Err ? InstrumentStandIn::Answer::Err
                                                        : InstrumentStandIn::Answer::Silent;
  s.standIn.RefusalKeeps = true;
  bool quitRan = false;
  EXPECT_FALSE(s.app.Windows().MayDropDocuments(
      DropRoad{DocumentDrop::Quit, [&quitRan] { quitRan = true; }, "Pelmoranth keeps running"}));
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  const std::vector<Bytes> answers = s.HoldAnswers();
  const std::size_t dumps = CurrentDumps();

  // The audition while the write is owed: nothing is sent, the edit stays.
  s.standIn.AnswerWith = InstrumentStandIn::Answer::Ack;
  std::string name;
  const Bytes auditioned = Audition(c.road, name);
  ASSERT_FALSE(auditioned.empty());
  s.Pump();
  QApplication::processEvents();
  EXPECT_EQ(CurrentDumps(), dumps);
  EXPECT_EQ(Built(), held);
  EXPECT_EQ(s.prompts.Questions.size(), 1u) << s.prompts.Questions.back();
  const std::string kind = Programs() ? "program" : "combination";
  const bool autoWrite = c.road == Road::ProgramLibraryAutoWrite || c.road == Road::CombiPhantomAutoWrite;
  if (autoWrite) {
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{"The edited " + kind +
                                       " is being written into A009, and the Triton KBD has not answered yet: the "
                                       "write over A009 is not made while it is.\nMake it again once the write is "
                                       "answered."});
    s.prompts.Messages.clear();
  } else {
    EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
  }

  // The write's answer.
  s.Give(answers);
  s.Pump();
  if (c.answer == WriteAnswer::Silent) {
    test::PastDeadlines(s.app);
    s.Pump();
  }
  QApplication::processEvents();
  s.Pump();
  if (autoWrite) {
    // Nothing of the audition was made after the write either.
    EXPECT_EQ(Built(), held);
    EXPECT_EQ(Slot(9), c.answer == WriteAnswer::Ack ? held : original);
    EXPECT_EQ(s.prompts.Messages.size(), c.answer == WriteAnswer::Ack ? 0u : 1u);
    EXPECT_EQ(quitRan, c.answer == WriteAnswer::Ack);
    return;
  }
  if (c.answer == WriteAnswer::Ack) {
    // The edit is in its slot, then the audition was made.
    EXPECT_EQ(Slot(9), held);
    EXPECT_TRUE(quitRan);
    EXPECT_EQ(CurrentDumps(), dumps + 1);
    EXPECT_EQ(Built().substr(0, 16), auditioned.substr(0, 16));
    if (c.road != Road::CombiDefaultPrograms) {
      EXPECT_EQ(Built(), auditioned);
    }
    EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages.front();
    return;
  }
  // Refused or unanswered: the edit is still in the edit buffer, nothing was
  // auditioned, and the write's one message says so.
  EXPECT_EQ(Built(), held);
  EXPECT_EQ(Slot(9), original);
  EXPECT_EQ(CurrentDumps(), dumps);
  EXPECT_FALSE(quitRan);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  const std::string notMade = c.road == Road::CombiDefaultPrograms
                                  ? "the combination \"" + name + "\" is not sent with its programs"
                                  : "the " + kind + " \"" + name + "\" is not auditioned";
  const std::string kept = "\nThe edit is kept in the edit buffer, and Pelmoranth keeps running, and " + notMade + ".";
  const std::string& said = s.prompts.Messages[0];
  EXPECT_NE(said.find(kept), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, AuditionWhileWriteOwedTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<AuditionCase>& info) { return Name(info.param); });

}  // namespace
}  // namespace pel
