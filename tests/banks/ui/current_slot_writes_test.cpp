// Every command of the user's own that replaces the record of the current
// program or combination slot puts the new record into the editor, on-line
// (the instrument stand-in) and off-line alike, so that a rename and a WRITE
// afterwards keep the new record's sound. The bank window's own writes also
// reach the views that follow a bank: the combination page's timbre program
// names and the effect library's source list.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include <utility>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "banks/category_library.h"
#include "banks/phantom_banks.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "banks/ui/phan_windows.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_windows.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "effects/ui/phan_fx.h"
#include "effects/ui/tri_mfx.h"
#include "files/bank_manager.h"
#include "files/bank_manager_images.h"
#include "files/editor_part_sends.h"
#include "files/part_files.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/ui/transfer_windows.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"
#include "moss/ui/lib_moss.h"
#include "moss/ui/phan_moss.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/ui/bank_window_roads.h"
#include "support/ui/popup_menus.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "tools/ui/gene_window.h"

namespace pel {
namespace {

using test::CellCenter;
using test::ChooseInManager;
using test::ClickCell;
using test::CtrlKeyOnRow;
using test::InstrumentStandIn;
using test::Rename;

// The recorded prompts, with the going-on button of each question that has
// one of its own ("&Load").
class ButtonPrompts : public RecordingPrompts {
 public:
  bool ShowQuestion(const std::string& text, const QuestionOptions& options, bool* doNotShowAgain) override {
    if (!options.goOn.empty()) Buttons[text] = options.goOn;
    return RecordingPrompts::ShowQuestion(text, options, doNotShowAgain);
  }
  std::map<std::string, std::string> Buttons;
};

// A road of the user's that replaces slot A009 while it is current; it
// returns the record the slot holds afterwards.
struct Road {
  const char* name;
  bool programs, combis;
  std::function<Bytes(BankWindow* w, bool combi)> run;
};

class CurrentSlotWritesTest : public ::testing::Test {
 protected:
  CurrentSlotWritesTest() : app(dir.path(), {}, &prompts), standIn(kModelTriton), link(standIn) {
    app.ChooseModel(kModelTriton, false);
    app.Config().MossBoardPresent = true;
    EXPECT_EQ(app.Image().TakeWhole(standIn.Image), "");
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    app.FileDialogs().SetChooser(&chooser);
    InstallImagePartServices(app, commands.Services);
    bankLinks = InstallBankWindows(app, nullptr, commands.Links());
    HookBankWindows(app, commands.Services);
    InstallTransferWindows(app, nullptr);
    HookTransferWindows(app, app.Windows());
    combiLinks = InstallCombiWindows(app, nullptr);
    InstallEffectWindows(app, nullptr);
    InstallLibraryWindows(app, nullptr);
    HookLibraryWindows(app);
    InstallPhantomWindows(app, nullptr);
    InstallGeneticsWindow(app, nullptr);
    InstallMossLibraryWindows(app, nullptr);
    InstallBankManagerWindow(app, nullptr);
    HookBankManagerWindow(app, commands.Services);
    qApp->installEventFilter(&keys);
  }
  ~CurrentSlotWritesTest() override {
    qApp->removeEventFilter(&keys);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (ManagedWindow* w = app.Windows().Loaded(WindowId::PhanFX)) {
      app.EffectLib().Loaded = false;
      delete dynamic_cast<QWidget*>(w);
    }
    for (WindowId id : {WindowId::Lib_PRG, WindowId::Lib_CMB, WindowId::Phan_PRG, WindowId::Phan_CMB,
                        WindowId::Lib_MOSS, WindowId::Phan_MOSS, WindowId::GENE})
      app.Windows().SetOpen(id, false);
    for (WindowId id : {WindowId::Lib_PRG, WindowId::Lib_CMB, WindowId::Phan_PRG, WindowId::Phan_CMB,
                        WindowId::Lib_MOSS, WindowId::Phan_MOSS, WindowId::GENE, WindowId::Tri_Load,
                        WindowId::Cmb_Common, WindowId::BANKS_Prg, WindowId::BANKS_Cmb, WindowId::TRM_Z,
                        WindowId::MENUS, WindowId::TRN_SMALL, WindowId::RPQ, WindowId::PROP_PRG,
                        WindowId::PROP_CMB, WindowId::WRITE_Edit, WindowId::MIDI_IO})
      if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
  }

  // ---- the user's ways ----

  // The window of the mode, shown by its mode and made the active window.
  BankWindow* Window(bool combi) { return test::ShownBankWindow(app, combi); }
  // The program or combination library window, shown on category 0 with the
  // record (of category 0) filed.
  CategoryLibraryWindow* LibraryWith(bool combi, const Bytes& record) {
    (combi ? app.CombiLibrary() : app.ProgramLibrary()).SortItOut({record});
    app.Windows().Show(combi ? WindowId::Lib_CMB : WindowId::Lib_PRG);
    auto* lib = dynamic_cast<CategoryLibraryWindow*>(app.Windows().Loaded(combi ? WindowId::Lib_CMB : WindowId::Lib_PRG));
    EXPECT_NE(lib, nullptr);
    if (lib) lib->ShowCategory(0);
    return lib;
  }
  // The row of a library grid that names the record.
  static int LibraryRow(QTableWidget* grid, const Bytes& record) {
    for (int i = 0; i < grid->rowCount(); ++i)
      if (grid->item(i, 1) && ui::BytesFromText(grid->item(i, 1)->text()).substr(0, 16) == record.substr(0, 16)) return i;
    ADD_FAILURE() << "no library row names " << record.substr(0, 16);
    return 0;
  }
  static void ClickRow(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  // A right click on a slot, then a click on the popup's item.
  static void Popup(BankWindow* w, int bank, int row, QAction* BankWindow::*item) {
    EXPECT_TRUE(test::SlotPopupItem(w, bank, row, item)) << (w->*item)->text().toStdString();
  }
  // Files dropped from the desktop, and a slot dragged from a grid, land on
  // a grid's row as drop events.
  static void Drop(QTableWidget* grid, int row, QMimeData* mime) {
    const QPoint at = CellCenter(grid, row);
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &drop);
    delete mime;
  }
  static void DropFile(QTableWidget* grid, int row, const std::filesystem::path& path) {
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    Drop(grid, row, mime);
  }
  // The program window's bank exchange: a drag from one slot dropped on another.
  void Exchange(BankWindow* w, int fromBank, int fromRow, int toBank, int toRow) {
    if (w->mnuDRAGP) w->mnuDRAGP->setChecked(true);
    ASSERT_TRUE(w->StartSlotDrag(fromBank, fromRow));
    auto* mime = new QMimeData;
    mime->setData(kBankSlotMimeType, QByteArray::number(fromBank));
    Drop(w->PrGrid(toBank), toRow, mime);
    // On-line "Transmitting..." stays up until closed.
    if (auto* trm = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::TRM_Z)); trm && trm->isVisible())
      QTest::keyClick(trm, Qt::Key_Escape);
  }
  // The tool bar's WRITE: its dialog's write button on the slot it opens on,
  // or on slot `number` of the bank panel `bank` clicked first.
  void WriteTo(int bank = -1, int number = -1) {
    ASSERT_TRUE(commands.ToolbarButton("Write"));
    auto* write = dynamic_cast<WRITE_Edit*>(app.Windows().Loaded(WindowId::WRITE_Edit));
    ASSERT_TRUE(write && write->isVisible());
    if (bank >= 0) {
      QLabel* panel = nullptr;
      for (QLabel* l : write->SSbnk)
        if (l->isVisible() && l->property("bank").toInt() == bank) panel = l;
      ASSERT_NE(panel, nullptr);
      QTest::mouseClick(panel, Qt::LeftButton);
      write->Combo1->setCurrentIndex(number);
    }
    write->Command2->click();
    if (write->isVisible()) write->Command1->click();
  }
  // Renames the current item over the name panel, then WRITE to its own slot.
  void RenameAndWrite(BankWindow* w, const char* name) {
    Rename(w, name);
    WriteTo();
  }

  // The Bank Manager, shown, its image holding A009 of its own: the editor's
  // banks with `nine` there, taken with Load All User Banks Data (an image
  // changed by an earlier round is not kept), then A009 put back in the
  // editor.
  Tri_Load* ManagerHolding(bool combi, const Bytes& nine) {
    auto* manager = dynamic_cast<Tri_Load*>(app.Windows().Get(WindowId::Tri_Load));
    EXPECT_NE(manager, nullptr);
    if (!manager) return nullptr;
    manager->show();
    // The shown image holds A009 of its own: the editor's, taken with Load
    // All User Banks Data (an image changed by an earlier round is not
    // kept), then put back in the editor.
    const auto putNine = [&](const Bytes& r) {
      EXPECT_EQ(combi ? app.Image().PutCombi(0, 9, r) : app.Image().PutProgram(0, 9, r), "");
    };
    const Bytes before = Slot(combi, 0, 9);
    putNine(nine);
    prompts.SaveAnswers = {SaveAnswer::Discard};
    ChooseInManager(manager, 0, {"Load &All User Banks Data"});
    prompts.SaveAnswers.clear();
    putNine(before);
    return manager;
  }
  // ---- records and files ----

  int Size(bool combi) const { return combi ? app.State().Profile.CombiRecordLength() : 540; }
  // A record of category 0 whose byte 205 never marks a MOSS program.
  Bytes Record(bool combi, const std::string& name, int fill) const {
    Bytes r = test::WithFormedEffectTypes(InstrumentStandIn::NamedRecord(name, Size(combi), fill * 4));
    const ModelProfile& p = app.State().Profile;
    rec::Set(r, combi ? p.Combi.CategoryOffset : p.Program.CategoryOffset, 0);
    return r;
  }
  const Bytes& Slot(bool combi, int bank, int number) {
    return combi ? app.Image().Combi(bank, number) : app.Image().Program(bank, number);
  }
  Bytes Current(bool combi) { return combi ? app.Combi().BuildCurrentCombi() : app.Program().BuildCurrentProgram(); }
  // A raw bank file whose slot `at` holds `record`.
  std::filesystem::path BankFile(bool combi, const Bytes& record, int at = 9) {
    Bytes data;
    for (int n = 0; n < 128; ++n) data += n == at ? record : Record(combi, "Filed " + std::to_string(n), n + 1);
    const std::filesystem::path path = dir.path() / (combi ? "bank.tcb" : "bank.tpb");
    EXPECT_TRUE(WriteWholeFile(path, data));
    return path;
  }
  // Back to the records the test started from; the current slot becomes
  // A009 by a click.
  BankWindow* Start(bool combi, bool offline) {
    app.RunFlags().OfflineMode = offline;
    EXPECT_EQ(app.Image().TakeWhole(original), "");
    EXPECT_EQ(standIn.Image.TakeWhole(original), "");
    BankWindow* w = Window(combi);
    if (!w) return nullptr;
    for (int b = 0; b < 2; ++b) w->RefreshBankGrid(b);
    standIn.CurrentProgram = original.Program(0, 9);
    standIn.CurrentCombi = original.Combi(0, 9);
    ClickCell(w->PrGrid(0), 10, 1);  // elsewhere first
    ClickCell(w->PrGrid(0), 9, 1);
    return w;
  }

  // Runs a road on slot A009, current, and checks that the editor holds the
  // record the slot now holds, and that a rename and WRITE keep its sound.
  void Check(const Road& road, bool combi, bool offline) {
    SCOPED_TRACE(std::string(combi ? "combination, " : "program, ") + road.name + (offline ? ", off-line" : ", on-line"));
    BankWindow* w = Start(combi, offline);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Current(combi), Slot(combi, 0, 9));
    const Bytes expected = road.run(w, combi);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(Size(combi)));
    ASSERT_NE(expected, combi ? original.Combi(0, 9) : original.Program(0, 9));
    EXPECT_EQ(Slot(combi, 0, 9), expected);
    // The editor holds the new record and the name panel names it; the
    // current slot stays A009.
    EXPECT_EQ(Current(combi), expected);
    EXPECT_EQ(w->CurSndT()->text(), ui::NameFromBytes(expected.substr(0, 16)));
    const EditState& e = app.State().Edit;
    EXPECT_EQ(combi ? e.CurrentCombiBank : e.CurrentProgramBank, 0);
    EXPECT_EQ(combi ? e.CurrentCombiNumber : e.CurrentProgramNumber, 9);
    EXPECT_EQ(w->CurSndN->text(), "A009");
    EXPECT_EQ(w->PrGrid(0)->item(9, 1)->text(), ui::NameFromBytes(expected.substr(0, 16)));
    // Renamed and written back, the slot keeps the new record's sound.
    RenameAndWrite(w, "Paste Check");
    Bytes written = expected;
    written.replace(0, 16, "Paste Check     ");
    EXPECT_EQ(Slot(combi, 0, 9), written);
    if (!offline) {
      EXPECT_EQ(combi ? standIn.Image.Combi(0, 9) : standIn.Image.Program(0, 9), written);
    }
  }

  // The roads of the user's that replace slot A009 while it is current.
  std::vector<Road> Roads() {
    return {
      {"popup Paste", true, true,
       [&](BankWindow* w, bool) {
         Popup(w, 0, 1, &BankWindow::mnuCopyP);
         Popup(w, 0, 9, &BankWindow::mnuPasteP);
         return w->Model().Record(0, 1);
       }},
      {"popup Insert Initial", true, true,
       [&](BankWindow* w, bool) {
         Popup(w, 0, 9, &BankWindow::mnuIniP);
         return w->Model().InitialRecord(0);
       }},
      {"File > Initialize > bank A", true, true,
       [&](BankWindow* w, bool) {
         w->mnuiSB[0]->trigger();
         return w->Model().InitialRecord(0);
       }},
      {"File > Load Bank To > bank A", true, true,
       [&](BankWindow* w, bool combi) {
         const Bytes nine = Record(combi, "Loaded Nine", 21);
         chooser.Answers = {BankFile(combi, nine).string()};
         w->mnuloSB[0]->trigger();
         return nine;
       }},
      {"bank file dropped on bank A", true, true,
       [&](BankWindow* w, bool combi) {
         const Bytes nine = Record(combi, "Dropped Nine", 22);
         DropFile(w->PrGrid(0), 3, BankFile(combi, nine));
         return nine;
       }},
      {"tool bar Open", true, true,
       [&](BankWindow*, bool combi) {
         const Bytes nine = Record(combi, "Opened Nine", 23);
         chooser.Answers = {BankFile(combi, nine).string()};
         EXPECT_TRUE(commands.ToolbarButton("Open"));
         return nine;
       }},
      {"Bank Manager Transfer All to Editor", true, true,
       [&](BankWindow*, bool combi) {
         const Bytes nine = Record(combi, "Managed Nine", 24);
         Tri_Load* manager = ManagerHolding(combi, nine);
         if (!manager) return Bytes();
         prompts.Answers = {false};  // nothing to the instrument
         ChooseInManager(manager, 0, {"Transfer All to &Editor"});
         manager->hide();
         return nine;
       }},
      {"Bank Manager Send To bank A", true, true,
       [&](BankWindow*, bool combi) {
         const Bytes nine = Record(combi, "Sent Nine", 27);
         Tri_Load* manager = ManagerHolding(combi, nine);
         if (!manager) return Bytes();
         const auto shown = std::exchange(app.SendHooks().ShowTransmit,
                                          [this](int, int tag) { transmitted.push_back(tag); });
         // "Send bank to ...?" comes before anything is replaced: OK places
         // the bank and opens the transmission (the hook above, which sends
         // nothing).
         prompts.Answers = {true};
         ChooseInManager(manager, combi ? 2 : 1, {"Send To", combi ? "Combi Bank &A" : "Program Bank &A"});
         app.SendHooks().ShowTransmit = shown;
         manager->hide();
         return nine;
       }},
      {"exchange by a drag from A001 onto A009", true, true,
       [&](BankWindow* w, bool combi) {
         const Bytes a001 = combi ? original.Combi(0, 1) : original.Program(0, 1);
         Exchange(w, 0, 1, 0, 9);
         return a001;
       }},
      {"library Auto write", true, true,
       [&](BankWindow*, bool combi) {
         const Bytes r = Record(combi, "Library Nine", 25);
         CategoryLibraryWindow* lib = LibraryWith(combi, r);
         if (!lib) return Bytes();
         lib->AutoWrite()->setChecked(true);
         EXPECT_TRUE(lib->AutoWrite()->isEnabled());
         ClickCell(lib->GridX(), LibraryRow(lib->GridX(), r), 3);
         lib->AutoWrite()->setChecked(false);
         lib->hide();
         return r;
       }},
      {"library Write into bank A at A009", true, true,
       [&](BankWindow*, bool combi) {
         const Bytes r = Record(combi, "Written Nine", 26);
         CategoryLibraryWindow* lib = LibraryWith(combi, r);
         if (!lib) return Bytes();
         QPushButton* write = nullptr;
         for (QPushButton* b : lib->findChildren<QPushButton*>())
           if (b->text().startsWith("Write")) write = b;
         EXPECT_NE(write, nullptr);
         if (!write) return Bytes();
         EXPECT_EQ(lib->PrGrid()->item(9, 0)->text(), "A009");  // the bank view shows bank A
         ClickCell(lib->PrGrid(), 9, 1);
         ClickCell(lib->GridX(), LibraryRow(lib->GridX(), r), 1);
         prompts.Answers = {true};  // "Replace : A009 ... ?"
         QTest::mouseClick(write, Qt::LeftButton);
         lib->hide();
         return r;
       }},
      {"phantom bank Auto write", true, true,
       [&](BankWindow*, bool combi) {
         app.Windows().Show(combi ? WindowId::Phan_CMB : WindowId::Phan_PRG);
         auto* ph = dynamic_cast<PhantomBankWindow*>(app.Windows().Loaded(combi ? WindowId::Phan_CMB : WindowId::Phan_PRG));
         EXPECT_NE(ph, nullptr);
         if (!ph) return Bytes();
         ph->LoadFromItems()[1]->trigger();  // Load From bank B
         ph->AutoWrite()->setChecked(true);
         ClickCell(ph->Grid(), 5, 3);
         ph->AutoWrite()->setChecked(false);
         ph->hide();
         return combi ? original.Combi(1, 5) : original.Program(1, 5);
       }},
      {"phantom bank Copy To bank A", true, true,
       [&](BankWindow*, bool combi) {
         app.Windows().Show(combi ? WindowId::Phan_CMB : WindowId::Phan_PRG);
         auto* ph = dynamic_cast<PhantomBankWindow*>(app.Windows().Loaded(combi ? WindowId::Phan_CMB : WindowId::Phan_PRG));
         EXPECT_NE(ph, nullptr);
         if (!ph) return Bytes();
         ph->LoadFromItems()[1]->trigger();  // Load From bank B
         ph->CopyToItems()[0]->trigger();    // Copy To bank A
         ph->hide();
         return combi ? original.Combi(1, 9) : original.Program(1, 9);
       }},
      {"genetics Auto write", true, false,
       [&](BankWindow*, bool) {
         app.Windows().Show(WindowId::GENE);
         auto* gene = dynamic_cast<GENE*>(app.Windows().Loaded(WindowId::GENE));
         EXPECT_NE(gene, nullptr);
         if (!gene) return Bytes();
         ClickRow(gene->PrList[0], 1);
         ClickRow(gene->PrList[1], 2);
         QTest::mouseClick(gene->GenR[1], Qt::LeftButton);  // Morph
         EXPECT_TRUE(gene->AutoWrite->isEnabled());
         gene->AutoWrite->setChecked(true);
         ClickRow(gene->Kids, 5);
         gene->AutoWrite->setChecked(false);
         gene->hide();
         return app.State().Genetics.KidPrograms[5];
       }},
    };
  }

  test::TempDir dir;
  ButtonPrompts prompts;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  // The records every round starts from: the stand-in's.
  const TritonImage original{standIn.Image};
  MainCommands commands{app};
  ScriptedFileChooser chooser;
  std::unique_ptr<ReceiveWindows> bankLinks, combiLinks;
  KeyEventRouter keys{app.Keys()};
  // The banks whose transmission a send opened (the Transmit window's part).
  std::vector<int> transmitted;
};

TEST_F(CurrentSlotWritesTest, EveryRoadThatReplacesTheCurrentSlotPutsItsRecordIntoTheEditor) {
  const std::vector<Road> roads = Roads();
  for (const bool combi : {false, true})
    for (const Road& road : roads)
      if (combi ? road.combis : road.programs)
        for (const bool offline : {true, false}) Check(road, combi, offline);
}

// The same roads over an edit not written of the current slot, the slot the
// edit belongs to: a write into the slot would be replaced too, so each asks
// once, naming the edit and the road, whether to go on without the edit or
// Cancel, before it changes anything. Cancel leaves the banks, the edit and
// the chooser as they were; the road's verb goes on.
TEST_F(CurrentSlotWritesTest, EveryRoadThatReplacesTheSlotOfAnEditNotWrittenAsksWhetherToLoseIt) {
  struct Answer {
    const char* name;
    bool goOn;
    bool offline;
  };
  const Answer answers[] = {{"Cancel", false, true}, {"go on", true, true}, {"go on, on-line", true, false}};
  // Each road's words in the question, and its button with its Alt letter
  // (never Cancel's C).
  struct Words {
    std::string noun, verb, button;
  };
  const std::map<std::string, Words> words = {
      {"popup Paste", {"paste", "Paste", "&Paste"}},
      {"popup Insert Initial", {"initialization", "Initialize", "&Initialize"}},
      {"File > Initialize > bank A", {"initialization", "Initialize", "&Initialize"}},
      {"File > Load Bank To > bank A", {"load", "Load", "&Load"}},
      {"bank file dropped on bank A", {"load", "Load", "&Load"}},
      {"tool bar Open", {"load", "Load", "&Load"}},
      {"Bank Manager Transfer All to Editor", {"transfer", "Transfer", "&Transfer"}},
      {"Bank Manager Send To bank A", {"send", "Send", "&Send"}},
      {"exchange by a drag from A001 onto A009", {"exchange", "Exchange", "&Exchange"}},
      {"library Auto write", {"write", "Write", "&Write"}},
      {"library Write into bank A at A009", {"write", "Write", "&Write"}},
      {"phantom bank Auto write", {"write", "Write", "&Write"}},
      {"phantom bank Copy To bank A", {"copy", "Copy", "C&opy"}},
  };
  const std::string ours = "A009 Not Written is edited and not written, and this ";
  bool goOn = false;
  // The edit buffer's question takes the answer of the case; any other
  // document's (a phantom bank loaded again) goes on without saving.
  prompts.WhileUp = [&] {
    if (prompts.Questions.back().rfind(ours, 0) == 0)
      prompts.Answers.push_front(goOn);
    else
      prompts.SaveAnswers = {SaveAnswer::Discard};
  };
  for (const bool combi : {false, true})
    for (const Road& road : Roads()) {
      if (!(combi ? road.combis : road.programs)) continue;
      // Picking the genetics parents auditions them: that drops the edit
      // before the Auto write, as choosing another program does.
      if (std::string(road.name) == "genetics Auto write") continue;
      ASSERT_EQ(words.count(road.name), 1u) << road.name;
      const auto& [noun, verb, button] = words.at(road.name);
      for (const Answer& a : answers) {
        SCOPED_TRACE(std::string(combi ? "combination, " : "program, ") + road.name + ", " + a.name);
        BankWindow* w = Start(combi, a.offline);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
        ASSERT_TRUE(w->ReText->isVisible());
        w->ReText->selectAll();
        QTest::keyClicks(w->ReText, "Not Written");
        QTest::keyClick(w->ReText, Qt::Key_Return);
        const Bytes edited = Current(combi);
        ASSERT_EQ(edited.substr(0, 16), "Not Written     ");
        const TritonImage before = app.Image();
        const std::size_t chooserShown = chooser.Shown.size();
        prompts.Questions.clear();
        prompts.Buttons.clear();
        transmitted.clear();
        goOn = a.goOn;

        const Bytes expected = road.run(w, combi);
        chooser.Answers.clear();
        prompts.Answers.clear();

        const std::string question = ours + noun + " replaces A009.\n" + verb + " anyway and lose the edit?";
        EXPECT_EQ(std::count(prompts.Questions.begin(), prompts.Questions.end(), question), 1);
        EXPECT_EQ(prompts.Buttons[question], button);
        // The one question of the act: it stands for the road's own ("Replace
        // : A009 ... ?", "Send bank to ...?"). A phantom bank loaded before
        // its Copy To asks for itself in that act.
        for (const std::string& q : prompts.Questions)
          EXPECT_TRUE(q == question || q.rfind("Save ", 0) == 0 || q.rfind("Dump all Data", 0) == 0) << q;
        // Going on with a send sends: the transmission opens.
        if (std::string(road.name) == "Bank Manager Send To bank A") {
          EXPECT_EQ(transmitted, a.goOn ? std::vector<int>{0} : std::vector<int>{});
        }
        if (!a.goOn) {
          for (int b = 0; b < 2; ++b)
            for (int n = 0; n < 128; ++n)
              ASSERT_EQ(Slot(combi, b, n), combi ? before.Combi(b, n) : before.Program(b, n)) << b << "-" << n;
          EXPECT_EQ(Current(combi), edited);
          EXPECT_EQ(w->CurSndT()->text(), ui::NameFromBytes(edited.substr(0, 16)));
          EXPECT_EQ(chooser.Shown.size(), chooserShown);
          continue;
        }
        EXPECT_EQ(Slot(combi, 0, 9), expected);
        EXPECT_EQ(Current(combi), expected);
      }
    }
}

// Written to B010 and edited again, the edit belongs to B010: a bank load
// over the current slot A009 keeps B010, so the edit's own question is asked.
// Cancel changes nothing; No loads and leaves B010 as written; Yes writes the
// edit into B010 first, then loads.
TEST_F(CurrentSlotWritesTest, ABankLoadOverTheCurrentSlotOfAnEditWrittenElsewhereAsksForTheEdit) {
  for (const bool combi : {false, true})
    for (const SaveAnswer answer : {SaveAnswer::Cancel, SaveAnswer::Discard, SaveAnswer::Save}) {
      SCOPED_TRACE(std::string(combi ? "combination, " : "program, ") + std::to_string(static_cast<int>(answer)));
      BankWindow* w = Start(combi, true);
      ASSERT_NE(w, nullptr);
      Rename(w, "Written To B010");
      WriteTo(1, 10);
      const Bytes b010 = Slot(combi, 1, 10);
      ASSERT_EQ(b010.substr(0, 16), "Written To B010 ");
      ASSERT_EQ(w->CurSndN->text(), "A009");
      Rename(w, "Not Written");
      const Bytes edited = Current(combi);
      const TritonImage before = app.Image();
      prompts.Questions.clear();
      prompts.SaveAnswers = {answer};
      const Bytes nine = Record(combi, "Loaded Nine", 21);
      chooser.Answers = {BankFile(combi, nine).string()};
      w->mnuloSB[0]->trigger();
      chooser.Answers.clear();
      EXPECT_EQ(prompts.Questions, std::vector<std::string>{std::string("Write the edited ") +
                                                            (combi ? "combination" : "program") +
                                                            " into its slot?\nB010 Not Written\nNo replaces the edit "
                                                            "without writing it; Cancel keeps the edit."});
      if (answer == SaveAnswer::Cancel) {
        for (int b = 0; b < 2; ++b)
          for (int n = 0; n < 128; ++n)
            ASSERT_EQ(Slot(combi, b, n), combi ? before.Combi(b, n) : before.Program(b, n)) << b << "-" << n;
        EXPECT_EQ(Current(combi), edited);
        continue;
      }
      EXPECT_EQ(Slot(combi, 0, 9), nine);
      EXPECT_EQ(Current(combi), nine);
      EXPECT_EQ(Slot(combi, 1, 10), answer == SaveAnswer::Save ? edited : b010);
    }
}

// File > Load Single Program (Combination) puts a file's record into the edit
// buffer alone: over an edit not written it asks the edit buffer's question
// before the chooser opens. Cancel opens no chooser and keeps the edit; No
// loads the file and leaves the slot; Yes writes the edit into its slot
// first.
TEST_F(CurrentSlotWritesTest, LoadSingleAsksForAnEditNotWrittenBeforeTheChooser) {
  for (const bool combi : {false, true})
    for (const SaveAnswer answer : {SaveAnswer::Cancel, SaveAnswer::Discard, SaveAnswer::Save}) {
      SCOPED_TRACE(std::string(combi ? "combination, " : "program, ") + std::to_string(static_cast<int>(answer)));
      BankWindow* w = Start(combi, true);
      ASSERT_NE(w, nullptr);
      QTest::mouseClick(w->CurSndT(), Qt::LeftButton);
      ASSERT_TRUE(w->ReText->isVisible());
      w->ReText->selectAll();
      QTest::keyClicks(w->ReText, "Not Written");
      QTest::keyClick(w->ReText, Qt::Key_Return);
      const Bytes edited = Current(combi), slot = Slot(combi, 0, 9);
      ASSERT_NE(edited, slot);
      const Bytes single = Record(combi, "Single File", 31);
      const std::filesystem::path file = dir.path() / (combi ? "one.t_c" : "one.t_p");
      ASSERT_TRUE(WriteWholeFile(file, single));
      QAction* load = nullptr;
      for (QAction* a : w->mnuFile->actions())
        if (a->text().startsWith("Load Single")) load = a;
      ASSERT_NE(load, nullptr);
      prompts.Questions.clear();
      prompts.SaveAnswers = {answer};
      const std::size_t shown = chooser.Shown.size();
      chooser.Answers = {file.string()};
      load->trigger();
      chooser.Answers.clear();
      EXPECT_EQ(prompts.Questions, std::vector<std::string>{std::string("Write the edited ") +
                                                            (combi ? "combination" : "program") +
                                                            " into its slot?\nA009 Not Written\nNo replaces the edit "
                                                            "with the " + (combi ? "combination" : "program") +
                                                            " of a file chosen next without writing it; Cancel keeps "
                                                            "the edit."});
      if (answer == SaveAnswer::Cancel) {
        EXPECT_EQ(chooser.Shown.size(), shown);
        EXPECT_EQ(Current(combi), edited);
        EXPECT_EQ(Slot(combi, 0, 9), slot);
        continue;
      }
      EXPECT_EQ(chooser.Shown.size(), shown + 1);
      EXPECT_EQ(Current(combi), single);
      EXPECT_EQ(Slot(combi, 0, 9), answer == SaveAnswer::Save ? edited : slot);
    }
}

// A bank of a Korg PCG file sent into the editor from the PCG Manager's
// "Send To" menu, over the bank of the current slot.
TEST_F(CurrentSlotWritesTest, APcgManagerBankSentOverTheCurrentSlotPutsItsRecordIntoTheEditor) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  InstallPcgManagerWindow(app, nullptr);
  app.Windows().Show(WindowId::Cnt_PCG);
  auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
  ASSERT_NE(pcg, nullptr);
  // A panel of the tool bar, then an item of its menu or of a sub-menu.
  auto choose = [&](int panel, const QString& item, const QString& sub = {}) {
    QTest::mouseClick(pcg->mnpFile[static_cast<std::size_t>(panel)], Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* found = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == item) found = a;
    if (found && !sub.isEmpty() && found->menu()) {
      QAction* inner = nullptr;
      for (QAction* a : found->menu()->actions())
        if (a->text() == sub) inner = a;
      found = inner;
    }
    menu->hide();
    ASSERT_NE(found, nullptr) << item.toStdString() << " " << sub.toStdString();
    ASSERT_TRUE(found->isEnabled());
    found->trigger();
  };
  chooser.Answers = {path.string()};
  choose(0, "&Load PCG File\tCtrl+O");
  pcg->hide();
  const Road road{"PCG Manager Send To bank A", true, true, [&](BankWindow*, bool combi) {
                    // "Send bank to ...?" comes before the bank is placed: OK places
                    // it (no transmit window is hooked here: nothing goes out).
                    prompts.Answers = {true};
                    pcg->show();
                    choose(combi ? 2 : 1, "Send To", combi ? "Combi Bank &A" : "Program Bank &A");
                    pcg->hide();
                    const Bytes now = Slot(combi, 0, 9);
                    EXPECT_NE(now.substr(0, 16), (combi ? original.Combi(0, 9) : original.Program(0, 9)).substr(0, 16));
                    return now;
                  }};
  for (const bool combi : {false, true})
    for (const bool offline : {true, false}) Check(road, combi, offline);
  delete pcg;
}

// The same for the MOSS bank F: slot F003 current, the popup Paste of a
// copied MOSS program, Initialize of bank F, and the MOSS library's and MOSS
// phantom banks' Auto write and Copy To Program Bank F.
TEST_F(CurrentSlotWritesTest, EveryRoadThatReplacesTheCurrentMossSlotPutsItsRecordIntoTheEditor) {
  const ModelProfile& p = app.Profile();
  auto moss = [&](const std::string& name, int fill) {
    Bytes r = test::WithFormedEffectTypes(InstrumentStandIn::NamedRecord(name, form::kMossProgram, fill));
    rec::Set(r, 205, 3);
    rec::Set(r, p.Program.CategoryOffset, 0);
    return r;
  };
  auto menuItem = [](QMenu* menu, const QString& text) -> QAction* {
    for (QAction* a : menu->actions())
      if (a->text() == text) return a;
    return nullptr;
  };
  int fill = 60;
  // The MOSS phantom banks window, shown with a record in a slot.
  auto phantomWith = [&](int slot, const Bytes& r) {
    app.MossPhantom().StorePhantomSlot(slot, r);
    app.Windows().Show(WindowId::Phan_MOSS);
    auto* ph = dynamic_cast<Phan_MOSS*>(app.Windows().Loaded(WindowId::Phan_MOSS));
    EXPECT_NE(ph, nullptr);
    return ph;
  };
  const std::vector<Road> roads = {
      {"popup Paste", true, false,
       [&](BankWindow* w, bool) {
         Popup(w, kMossBank, 1, &BankWindow::mnuCopyP);
         Popup(w, kMossBank, 3, &BankWindow::mnuPasteP);
         return w->Model().Record(kMossBank, 1);
       }},
      {"File > Initialize > bank F", true, false,
       [&](BankWindow* w, bool) {
         w->mnuiSB[kMossBank]->trigger();
         return w->Model().InitialRecord(kMossBank);
       }},
      {"MOSS library Auto write", true, false,
       [&](BankWindow*, bool) {
         const Bytes r = moss("Moss Lib " + std::to_string(fill), fill);
         ++fill;
         app.MossLib().PasteAdd(r);
         app.Windows().Show(WindowId::Lib_MOSS);
         auto* lib = dynamic_cast<Lib_MOSS*>(app.Windows().Loaded(WindowId::Lib_MOSS));
         EXPECT_NE(lib, nullptr);
         if (!lib) return Bytes();
         const int row = LibraryRow(lib->GridX, r);
         lib->AutoWrite->setChecked(true);
         ClickCell(lib->GridX, row, 3);
         lib->AutoWrite->setChecked(false);
         lib->hide();
         return r;
       }},
      {"MOSS phantom banks Auto write", true, false,
       [&](BankWindow*, bool) {
         const Bytes r = moss("Moss Ph " + std::to_string(fill), fill);
         ++fill;
         Phan_MOSS* ph = phantomWith(0, r);
         if (!ph) return Bytes();
         ph->AutoWrite->setChecked(true);
         ClickCell(ph->LPrGrid, 0, 3);
         ph->AutoWrite->setChecked(false);
         ph->hide();
         return r;
       }},
      {"MOSS phantom banks Copy To Program Bank F", true, false,
       [&](BankWindow*, bool) {
         const Bytes r = moss("Moss Copy " + std::to_string(fill), fill);
         ++fill;
         Phan_MOSS* ph = phantomWith(3, r);
         if (!ph) return Bytes();
         QAction* copy = menuItem(ph->mnuFile, "&Copy To Program Bank F");
         EXPECT_NE(copy, nullptr);
         if (copy) copy->trigger();
         ph->hide();
         return r;
       }},
  };
  for (const Road& road : roads)
    for (const bool offline : {true, false}) {
      SCOPED_TRACE(std::string(road.name) + (offline ? ", off-line" : ", on-line"));
      app.RunFlags().OfflineMode = offline;
      ASSERT_EQ(app.Image().TakeWhole(original), "");
      ASSERT_EQ(standIn.Image.TakeWhole(original), "");
      standIn.CurrentProgram = original.Program(kMossBank, 3);
      BankWindow* w = Window(false);
      ASSERT_NE(w, nullptr);
      w->RefreshBankGrid(kMossBank);
      ASSERT_TRUE(w->PrGrid(kMossBank)->isEnabled());
      ClickCell(w->PrGrid(kMossBank), 4, 1);
      ClickCell(w->PrGrid(kMossBank), 3, 1);
      ASSERT_EQ(app.Program().BuildCurrentProgram(), original.Program(kMossBank, 3));
      const Bytes expected = road.run(w, false);
      ASSERT_EQ(expected.size(), static_cast<std::size_t>(form::kMossProgram));
      ASSERT_NE(expected, original.Program(kMossBank, 3));
      EXPECT_EQ(app.Image().Program(kMossBank, 3), expected);
      EXPECT_EQ(app.Program().BuildCurrentProgram(), expected);
      EXPECT_TRUE(app.State().Edit.CurrentProgramIsMoss);
      EXPECT_EQ(w->CurSndT()->text(), ui::NameFromBytes(expected.substr(0, 16)));
      EXPECT_EQ(w->CurSndN->text(), "F003");
      RenameAndWrite(w, "Moss Check");
      Bytes written = expected;
      written.replace(0, 16, "Moss Check      ");
      EXPECT_EQ(app.Image().Program(kMossBank, 3), written);
      if (!offline) {
        EXPECT_EQ(standIn.Image.Program(kMossBank, 3), written);
      }
    }
}

// File > Initialize of the bank that holds the current slot leaves the
// current slot, its cell and its labels where they were, in the play and the
// edit layout; the editor takes the slot's initial record.
TEST_F(CurrentSlotWritesTest, InitializingTheCurrentBankKeepsTheCurrentSlot) {
  for (const bool combi : {false, true})
    for (const bool edit : {false, true}) {
      SCOPED_TRACE(std::string(combi ? "combination" : "program") + (edit ? ", edit layout" : ", play layout"));
      BankWindow* w = Start(combi, true);
      ASSERT_NE(w, nullptr);
      if (edit) {
        QTest::mouseClick(w->SEdit(), Qt::LeftButton);
        // The mode change hid the window and showed it again; the window
        // manager makes it the active window once more.
        QApplication::setActiveWindow(w);
        ClickCell(w->PrGrid(0), 9, 1);
      }
      ASSERT_TRUE(w->PrGrid(0)->hasFocus());
      const int row = w->PrGrid(0)->currentRow();
      w->mnuiSB[0]->trigger();
      const EditState& e = app.State().Edit;
      EXPECT_EQ(combi ? e.CurrentCombiBank : e.CurrentProgramBank, 0);
      EXPECT_EQ(combi ? e.CurrentCombiNumber : e.CurrentProgramNumber, 9);
      EXPECT_EQ(w->PrGrid(0)->currentRow(), row);
      if (!edit) {
        EXPECT_EQ(row, 9);
      }
      EXPECT_EQ(w->CurSndN->text(), "A009");
      EXPECT_TRUE(w->PrGrid(0)->item(9, 1)->font().bold());
      EXPECT_FALSE(w->PrGrid(0)->item(10, 1)->font().bold());
      EXPECT_TRUE(w->PrGrid(0)->isVisible());
      EXPECT_EQ(Current(combi), w->Model().InitialRecord(0));
      if (edit) {
        QTest::mouseClick(w->SEdit(), Qt::LeftButton);
        continue;
      }
      // Down moves on from the current slot.
      w->PrGrid(0)->setFocus();
      QTest::keyClick(w->PrGrid(0), Qt::Key_Down);
      EXPECT_EQ(combi ? e.CurrentCombiNumber : e.CurrentProgramNumber, 10);
    }
}

// The bank window's writes that do not go out as looped-back slot dumps
// (Edit > Paste and Initialize, the combination popup's Insert INITIAL,
// Initialize, Load Bank, a dropped bank file, the tool bar's Open) reach the
// views that follow a bank: the combination page's timbre program names and
// the effect library's source list.
TEST_F(CurrentSlotWritesTest, BankWindowWritesReachTheViewsThatFollowABank) {
  app.RunFlags().OfflineMode = true;
  const ModelProfile& p = app.Profile();
  // The combination page on C000, an initial combination whose timbre 1
  // plays A000.
  ASSERT_EQ(app.Image().PutCombi(2, 0, MakeInitialCombi(p.ModelCode)), "");
  BankWindow* combis = Window(true);
  ASSERT_NE(combis, nullptr);
  ClickCell(combis->PrGrid(2), 0, 1);
  QTest::mouseClick(combis->SEdit(), Qt::LeftButton);
  ASSERT_EQ(app.State().Edit.CurrentMode, p.Modes.CombiEdit);
  CombiPage* page = dynamic_cast<BANKS_Cmb*>(combis)->Page();
  ASSERT_EQ(rec::Get(app.State().Combi.CombiEditBuffer->Channels[0], 1), 0);
  ASSERT_EQ(rec::Get(app.State().Combi.CombiEditBuffer->Channels[0], 2), 0);
  auto timbreName = [&] {
    std::string n = ui::BytesFromText(page->PrGrid()->item(1, 3)->text());
    return n.erase(n.find_last_not_of(' ') + 1);
  };
  // The program window on A000, the effect library listing program bank A.
  BankWindow* programs = Window(false);
  ASSERT_NE(programs, nullptr);
  ClickCell(programs->PrGrid(0), 0, 1);
  app.Windows().Show(WindowId::PhanFX);
  auto* fx = dynamic_cast<PhanFX*>(app.Windows().Loaded(WindowId::PhanFX));
  ASSERT_NE(fx, nullptr);
  QTest::mouseClick(fx->SourceButtons()[0], Qt::LeftButton);
  auto listed = [&](int slot, const std::string& name) {
    return fx->SourceList()[static_cast<std::size_t>(slot)].find(name) != Bytes::npos;
  };
  auto trimmed = [](Bytes name) { return name.erase(name.find_last_not_of(' ') + 1); };

  struct ViewRoad {
    const char* name;
    int slot;  // of the bank the road writes (A for programs, C for combinations)
    std::function<void(BankWindow* w, const Bytes& record)> run;  // record: one for the slot, when the road takes one
  };
  const std::vector<ViewRoad> programRoads = {
      {"Edit > Paste (Ctrl+V)", 0,
       [&](BankWindow* w, const Bytes&) {
         CtrlKeyOnRow(w->PrGrid(0), 5, Qt::Key_C);  // A005 selected and copied
         CtrlKeyOnRow(w->PrGrid(0), 0, Qt::Key_V);  // A000 selected, the copy pasted
       }},
      {"Edit > Initialize (Ctrl+I)", 0, [&](BankWindow* w, const Bytes&) { CtrlKeyOnRow(w->PrGrid(0), 0, Qt::Key_I); }},
      {"File > Load Bank To", 0,
       [&](BankWindow* w, const Bytes& r) {
         chooser.Answers = {BankFile(false, r, 0).string()};
         w->mnuloSB[0]->trigger();
       }},
      {"File > Initialize", 0, [&](BankWindow* w, const Bytes&) { w->mnuiSB[0]->trigger(); }},
      {"bank file dropped", 0, [&](BankWindow* w, const Bytes& r) { DropFile(w->PrGrid(0), 6, BankFile(false, r, 0)); }},
      {"tool bar Open", 0,
       [&](BankWindow*, const Bytes& r) {
         chooser.Answers = {BankFile(false, r, 0).string()};
         EXPECT_TRUE(commands.ToolbarButton("Open"));
       }},
  };
  int fill = 40;
  for (const ViewRoad& road : programRoads) {
    SCOPED_TRACE(std::string("program bank A: ") + road.name);
    const Bytes record = Record(false, std::string("View ") + std::to_string(fill), fill);
    ++fill;
    // The list shows the slot as it is before the road.
    Bytes between = app.Image().Program(0, road.slot);
    between.replace(0, 16, "Between Roads   ");
    ASSERT_EQ(app.Image().PutProgram(0, road.slot, between), "");
    QTest::mouseClick(fx->SourceButtons()[0], Qt::LeftButton);
    ASSERT_TRUE(listed(road.slot, "Between Roads"));
    road.run(programs, record);
    const std::string name = trimmed(app.Image().Program(0, road.slot).substr(0, 16));
    ASSERT_NE(name, "Between Roads");  // the road wrote the slot
    EXPECT_EQ(timbreName(), name);
    EXPECT_TRUE(listed(road.slot, name)) << fx->SourceList()[0];
  }

  // Combinations: the effect library lists combination bank C.
  combis = Window(true);
  QTest::mouseClick(fx->SourceButtons()[static_cast<std::size_t>(p.ProgramBankCount + 1 + 2)], Qt::LeftButton);
  const std::vector<ViewRoad> combiRoads = {
      {"Edit > Paste (Ctrl+V)", 0,
       [&](BankWindow* w, const Bytes&) {
         Popup(w, 2, 7, &BankWindow::mnuCopyP);
         CtrlKeyOnRow(w->PrGrid(2), 0, Qt::Key_V);
       }},
      {"popup Insert INITIAL", 3, [&](BankWindow* w, const Bytes&) { Popup(w, 2, 3, &BankWindow::mnuIniP); }},
      {"Edit > Initialize (Ctrl+I)", 0, [&](BankWindow* w, const Bytes&) { CtrlKeyOnRow(w->PrGrid(2), 0, Qt::Key_I); }},
      {"File > Initialize", 5, [&](BankWindow* w, const Bytes&) { w->mnuiSB[2]->trigger(); }},
      {"File > Load Bank To", 9,
       [&](BankWindow* w, const Bytes& r) {
         chooser.Answers = {BankFile(true, r).string()};
         w->mnuloSB[2]->trigger();
       }},
      {"bank file dropped", 9, [&](BankWindow* w, const Bytes& r) { DropFile(w->PrGrid(2), 6, BankFile(true, r)); }},
      {"tool bar Open", 9,
       [&](BankWindow*, const Bytes& r) {
         chooser.Answers = {BankFile(true, r).string()};
         EXPECT_TRUE(commands.ToolbarButton("Open"));
       }},
  };
  for (const ViewRoad& road : combiRoads) {
    SCOPED_TRACE(std::string("combination bank C: ") + road.name);
    const Bytes record = Record(true, std::string("View ") + std::to_string(fill), fill);
    ++fill;
    Bytes between = app.Image().Combi(2, road.slot);
    between.replace(0, 16, "Between Roads   ");
    ASSERT_EQ(app.Image().PutCombi(2, road.slot, between), "");
    QTest::mouseClick(fx->SourceButtons()[static_cast<std::size_t>(p.ProgramBankCount + 1 + 2)], Qt::LeftButton);
    ASSERT_TRUE(listed(road.slot, "Between Roads"));
    road.run(combis, record);
    const std::string name = trimmed(app.Image().Combi(2, road.slot).substr(0, 16));
    ASSERT_NE(name, "Between Roads");
    EXPECT_TRUE(listed(road.slot, name)) << fx->SourceList()[static_cast<std::size_t>(road.slot)];
  }
}

}  // namespace
}  // namespace pel
