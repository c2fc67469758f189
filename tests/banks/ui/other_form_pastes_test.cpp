// Records cross between the full form (the Bank Manager's images, the files)
// and the Triton LE's own through their part's one conversion, never by
// cutting: the bank windows' Paste (the slot popup, and Ctrl+V on the
// current slot), the Bank Manager's Paste. What the instrument stand-in
// gets is what the slot then holds; the slot popup and the Edit menu offer
// the paste alike.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "app/ui/key_event_router.h"
#include "banks/category_library.h"
#include "banks/copy_buffers.h"
#include "banks/ui/bank_window.h"
#include "banks/ui/lib_windows.h"
#include "combi/combi_editor.h"
#include "files/bank_manager.h"
#include "files/bank_manager_images.h"
#include "files/combi_with_programs.h"
#include "files/part_files.h"
#include "files/ui/bank_manager_window.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/ui/transfer_windows.h"
#include "program/program_editor.h"
#include "shell/main_commands.h"
#include "shell/ui/window_hooks.h"
#include "support/instrument_standin.h"
#include "support/model_profiles.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/ui/bank_window_roads.h"

namespace pel {
namespace {

using test::CellCenter;
using test::ChooseInManager;
using test::ClickCell;
using test::CtrlKeyOnRow;
using test::InstrumentStandIn;

class OtherFormPastesTest : public ::testing::Test {
 protected:
  explicit OtherFormPastesTest(int model = kModelTritonLE)
      : app(dir.path(), {}, &prompts), standIn(model), link(standIn) {
    app.ChooseModel(model, false);
    EXPECT_EQ(app.Image().TakeWhole(standIn.Image), "");
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&link);
    link.Receive = [this](const Bytes& reply) { app.Receive().ReceiveSysEx(reply); };
    app.FileDialogs().SetChooser(&chooser);
    InstallImagePartServices(app, commands.Services);
    bankLinks = InstallBankWindows(app, nullptr, commands.Links());
    HookBankWindows(app, commands.Services);
    InstallTransferWindows(app, nullptr);
    HookTransferWindows(app, app.Windows());
    InstallLibraryWindows(app, nullptr);
    HookLibraryWindows(app);
    InstallBankManagerWindow(app, nullptr);
    HookBankManagerWindow(app, commands.Services);
    qApp->installEventFilter(&keys);
  }
  ~OtherFormPastesTest() override {
    qApp->removeEventFilter(&keys);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (WindowId id : {WindowId::Lib_PRG, WindowId::Lib_CMB}) app.Windows().SetOpen(id, false);
    for (WindowId id : {WindowId::Lib_PRG, WindowId::Lib_CMB, WindowId::Tri_Load, WindowId::BANKS_Prg,
                        WindowId::BANKS_Cmb, WindowId::TRM_Z, WindowId::MENUS, WindowId::TRN_SMALL, WindowId::RPQ,
                        WindowId::PROP_PRG, WindowId::PROP_CMB, WindowId::WRITE_Edit, WindowId::MIDI_IO})
      if (ManagedWindow* w = app.Windows().Loaded(id)) delete dynamic_cast<QWidget*>(w);
  }

  // ---- the user's ways ----

  BankWindow* Window(bool combi) { return test::ShownBankWindow(app, combi); }
  // Whether the Edit menu, opened, offers Paste.
  static bool EditMenuOffersPaste(BankWindow* w) {
    w->mnuEdit->popup(w->mapToGlobal(QPoint(0, 0)));
    const bool enabled = w->mnuPaste->isEnabled();
    w->mnuEdit->hide();
    return enabled;
  }
  // The Bank Manager, shown.
  Tri_Load* Manager() {
    auto* manager = dynamic_cast<Tri_Load*>(app.Windows().Get(WindowId::Tri_Load));
    EXPECT_NE(manager, nullptr);
    if (manager) manager->show();
    return manager;
  }
  // An item of a Bank Manager grid's popup on a row: a right click, then the item.
  static void ManagerPopup(Tri_Load* manager, int grid, int row, const QString& startsWith) {
    QTableWidget* table = manager->TRMGrid[static_cast<std::size_t>(grid)];
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, CellCenter(table, row));
    QAction* item = nullptr;
    for (QAction* a : manager->mnuPopup->actions())
      if (a->text().startsWith(startsWith)) item = a;
    manager->mnuPopup->hide();
    ASSERT_NE(item, nullptr) << startsWith.toStdString();
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    item->trigger();
  }
  // The Bank Manager's program (combination) bank A loaded from a raw bank
  // file of full records whose slot `at` holds `record`.
  void LoadFullBankIntoManager(Tri_Load* manager, bool combi, int at, const Bytes& record) {
    Bytes data;
    for (int n = 0; n < 128; ++n)
      data += n == at ? record
                      : test::WithName(combi ? test::FormedCombi(form::kCombi, n) : test::FormedProgram(form::kProgram, n),
                                       "Full " + std::to_string(n));
    const std::filesystem::path path = dir.path() / (combi ? "full.tcb" : "full.tpb");
    ASSERT_TRUE(WriteWholeFile(path, data));
    chooser.Answers = {path.string()};
    ChooseInManager(manager, combi ? 2 : 1, {"&Load Bank", "&From File"});
    const TritonImage& image = manager->Manager().Image();
    ASSERT_EQ(combi ? image.Combi(0, at) : image.Program(0, at), record);
  }

  // The messages of a function sent since `from`.
  std::vector<Bytes> SentWith(std::size_t from, int function) const {
    std::vector<Bytes> out;
    for (std::size_t i = from; i < link.Sent.size(); ++i)
      if (rec::Get(link.Sent[i], 5) == function) out.push_back(link.Sent[i]);
    return out;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  InstrumentStandIn standIn;
  test::StandInOutput link;
  MainCommands commands{app};
  ScriptedFileChooser chooser;
  std::unique_ptr<ReceiveWindows> bankLinks;
  KeyEventRouter keys{app.Keys()};
};

// A full combination whose master effects are of types 20 and 30, and whose
// insert effects 2 and 3 (which the LE has not) are of types 5 and 0.
Bytes FullCombiWithMasterEffects() {
  const ModelProfile full = test::Profile(kModelTriton);
  Bytes r = test::WithName(test::FormedCombi(form::kCombi, 77), "Master Effects");
  rec::Set(r, full.Combi.IfxStarts[1] + 16, 5);
  rec::Set(r, full.Combi.IfxStarts[2] + 16, 0);
  rec::Set(r, full.Combi.MfxStarts[0] + 16, 20);
  rec::Set(r, full.Combi.MfxStarts[1] + 16, 30);
  return r;
}

// On the Triton LE a full combination copied from a Bank Manager image goes
// into a bank narrowed by the combination's one conversion, by the slot
// popup's Paste and by Ctrl+V on the current slot alike: its master effects
// stay what they were, and the instrument gets exactly what the slot holds.
TEST_F(OtherFormPastesTest, AFullCombinationPastesIntoAnLeBankNarrowedNotCut) {
  const Bytes full = FullCombiWithMasterEffects();
  Bytes narrowed;
  ASSERT_EQ(ConvertCombiRecord(full, form::kLeCombi, narrowed), "");
  const ModelProfile& p = app.Profile();
  ASSERT_EQ(rec::Get(narrowed, p.Combi.MfxStarts[0] + 16), 20);
  ASSERT_EQ(rec::Get(narrowed, p.Combi.MfxStarts[1] + 16), 30);

  Tri_Load* manager = Manager();
  ASSERT_NE(manager, nullptr);
  LoadFullBankIntoManager(manager, true, 3, full);
  ManagerPopup(manager, 1, 3, "&Copy");
  ASSERT_EQ(app.State().Copies.Combis().Slot(0), full);
  manager->hide();
  prompts.Messages.clear();

  BankWindow* w = Window(true);
  ASSERT_NE(w, nullptr);
  // The slot popup's Paste on A005 (not the current slot).
  ClickCell(w->PrGrid(0), 7);
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 5, &BankWindow::mnuPasteP));
  EXPECT_EQ(app.Image().Combi(0, 5), narrowed);
  EXPECT_EQ(standIn.Image.Combi(0, 5), narrowed);
  EXPECT_EQ(w->PrGrid(0)->item(5, 1)->text().toStdString(), narrowed.substr(0, 16));

  // Ctrl+V on the current slot A007: the slot, the editor and the
  // instrument's current combination hold the narrowed record.
  EXPECT_TRUE(test::SlotPopupItem(w, 0, 7, &BankWindow::mnuPasteP, false));
  EXPECT_TRUE(EditMenuOffersPaste(w));
  const std::size_t before = link.Sent.size();
  CtrlKeyOnRow(w->PrGrid(0), 7, Qt::Key_V);
  EXPECT_EQ(app.Image().Combi(0, 7), narrowed);
  EXPECT_EQ(app.Combi().BuildCurrentCombi(), narrowed);
  const std::vector<Bytes> dumps = SentWith(before, 0x49);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0], sysex::CurrentCombiDump(p, narrowed));
  EXPECT_EQ(standIn.CurrentCombi, narrowed);
  EXPECT_TRUE(standIn.Refused.empty());
  EXPECT_TRUE(prompts.Messages.empty());
}

// On the Triton LE a 540-byte program copied from a Bank Manager image: the
// slot popup and the Edit menu offer its paste alike, and Ctrl+V on the
// current slot places it narrowed and sends it as the slot holds it (an LE
// program dump, never a full one).
TEST_F(OtherFormPastesTest, AFullProgramPastedIntoTheCurrentLeSlotIsNarrowedPlacedAndSent) {
  const Bytes full = test::WithName(test::FormedProgram(form::kProgram, 55), "Full Program");
  Tri_Load* manager = Manager();
  ASSERT_NE(manager, nullptr);
  LoadFullBankIntoManager(manager, false, 2, full);
  ManagerPopup(manager, 0, 2, "&Copy");
  ASSERT_EQ(app.State().Copies.Programs().Slot(0), full);
  manager->hide();
  prompts.Messages.clear();
  Bytes narrowed;
  ASSERT_EQ(ConvertProgramRecord(full, form::kLeProgram, narrowed), "");

  BankWindow* w = Window(false);
  ASSERT_NE(w, nullptr);
  ClickCell(w->PrGrid(0), 4);
  ASSERT_EQ(app.State().Edit.CurrentProgramNumber, 4);
  EXPECT_TRUE(test::SlotPopupItem(w, 0, 4, &BankWindow::mnuPasteP, false));
  EXPECT_TRUE(EditMenuOffersPaste(w));
  const std::size_t before = link.Sent.size();
  CtrlKeyOnRow(w->PrGrid(0), 4, Qt::Key_V);
  EXPECT_EQ(app.Image().Program(0, 4), narrowed);
  EXPECT_EQ(app.Program().BuildCurrentProgram(), narrowed);
  const std::vector<Bytes> dumps = SentWith(before, 0x40);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0], sysex::CurrentProgramDump(app.Profile(), narrowed));
  EXPECT_EQ(standIn.CurrentProgram, narrowed);
  EXPECT_EQ(w->PrGrid(0)->item(4, 1)->text().toStdString(), "Full Program    ");
  EXPECT_TRUE(prompts.Messages.empty());
}

// A full program of a Bank Manager image auditioned on the Triton LE (Auto
// Program Audition and a click on its row) goes to the edit buffer and the
// instrument in the LE's own form.
TEST_F(OtherFormPastesTest, AFullProgramAuditionedFromTheBankManagerGoesInTheLesForm) {
  app.Modes().SelectMode(0);  // the audition is for the program mode
  const Bytes full = test::WithName(test::FormedProgram(form::kProgram, 56), "Auditioned");
  Bytes narrowed;
  ASSERT_EQ(ConvertProgramRecord(full, form::kLeProgram, narrowed), "");
  Tri_Load* manager = Manager();
  ASSERT_NE(manager, nullptr);
  LoadFullBankIntoManager(manager, false, 2, full);
  ASSERT_TRUE(manager->AutoP->isEnabled());
  QTest::mouseClick(manager->AutoP, Qt::LeftButton);
  ASSERT_TRUE(manager->AutoP->isChecked());
  const std::size_t before = link.Sent.size();
  ClickCell(manager->TRMGrid[0], 2);
  const std::vector<Bytes> dumps = SentWith(before, 0x40);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0], sysex::CurrentProgramDump(app.Profile(), narrowed));
  EXPECT_EQ(standIn.CurrentProgram, narrowed);
  EXPECT_EQ(app.State().Edit.CurrentProgram, narrowed);
  manager->hide();
}

// A combination copied with its programs on the Triton LE (from the
// combination library, which files it with them) goes into a Bank Manager
// image as its record widened by the combination's one conversion: none of
// the program blocks' bytes enter it.
TEST_F(OtherFormPastesTest, AnLeCombinationCopiedWithItsProgramsPastesIntoTheBankManagerWidened) {
  Bytes le = test::WithName(test::FormedCombi(form::kLeCombi, 12), "LE With Progs");
  rec::Set(le, app.Profile().Combi.CategoryOffset, 0);
  // Its timbres play A000-A007, which the editor holds: filed, it carries them.
  for (int t = 0; t < 8; ++t) {
    const int at = app.Profile().Combi.TimbreStart(t + 1);
    rec::Set(le, at, t);
    rec::Set(le, at + 1, 0);
    ASSERT_EQ(app.Image().PutProgram(0, t, test::FormedProgram(form::kLeProgram, 60 + t)), "");
  }
  app.CombiLibrary().SortItOut({le});
  app.Windows().Show(WindowId::Lib_CMB);
  auto* lib = dynamic_cast<CategoryLibraryWindow*>(app.Windows().Loaded(WindowId::Lib_CMB));
  ASSERT_NE(lib, nullptr);
  lib->ShowCategory(0);
  ASSERT_EQ(lib->GridX()->rowCount(), 1);
  CtrlKeyOnRow(lib->GridX(), 0, Qt::Key_C);
  const Bytes& copied = app.State().Copies.Combis().Slot(0);
  ASSERT_GT(copied.size(), static_cast<std::size_t>(form::kCombi));  // it carries the programs of its timbres
  ASSERT_EQ(copied.substr(0, form::kLeCombi), le);
  lib->hide();

  Tri_Load* manager = Manager();
  ASSERT_NE(manager, nullptr);
  ChooseInManager(manager, 0, {"Load &All User Banks Data"});
  prompts.Messages.clear();
  ManagerPopup(manager, 1, 6, "&Paste");
  Bytes widened;
  ASSERT_EQ(ConvertCombiRecord(le, form::kCombi, widened), "");
  const Bytes& pasted = manager->Manager().Image().Combi(0, 6);
  EXPECT_EQ(pasted, widened);
  EXPECT_EQ(pasted.find("p_r_o_g_"), std::string::npos);
  EXPECT_TRUE(prompts.Messages.empty());
  manager->hide();
}

// The bank window's File > Load Single Program (Combination), chosen as the
// user does, with the chooser answering `file` and then Cancel.
void LoadSingleFromFileMenu(BankWindow* w, ScriptedFileChooser& chooser, const std::filesystem::path& file) {
  QAction* load = nullptr;
  for (QAction* a : w->mnuFile->actions())
    if (a->text().startsWith("Load Single")) load = a;
  ASSERT_NE(load, nullptr);
  chooser.Answers = {file.string(), std::nullopt};
  load->trigger();
  chooser.Answers.clear();
}

// On the Triton LE a single program or combination file of the full form
// loads narrowed by its part's one conversion, as a paste of the same record
// does: File > Load Single puts it into the editor and the instrument's
// current item, the slot popup's Load into the slot and the instrument's
// slot, each byte for byte what the paste of that record gives.
TEST_F(OtherFormPastesTest, AFullSingleFileLoadsIntoTheLeNarrowedAsItsPasteDoes) {
  for (const bool combi : {false, true}) {
    SCOPED_TRACE(combi ? "combination" : "program");
    const Bytes full = combi ? FullCombiWithMasterEffects()
                             : test::WithName(test::FormedProgram(form::kProgram, 57), "Full Single");
    // The paste's result: the record copied from a Bank Manager image and
    // pasted into slot A002 by the slot popup.
    Tri_Load* manager = Manager();
    ASSERT_NE(manager, nullptr);
    LoadFullBankIntoManager(manager, combi, 2, full);
    ManagerPopup(manager, combi ? 1 : 0, 2, "&Copy");
    manager->hide();
    BankWindow* w = Window(combi);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(test::SlotPopupItem(w, 0, 2, &BankWindow::mnuPasteP));
    const Bytes pasted = combi ? app.Image().Combi(0, 2) : app.Image().Program(0, 2);
    Bytes narrowed;
    ASSERT_EQ(combi ? ConvertCombiRecord(full, form::kLeCombi, narrowed)
                    : ConvertProgramRecord(full, form::kLeProgram, narrowed),
              "");
    ASSERT_EQ(pasted, narrowed);

    const std::filesystem::path file = dir.path() / (combi ? "full.t_c" : "full.t_p");
    ASSERT_TRUE(WriteWholeFile(file, full));
    prompts.Messages.clear();
    // The slot popup's Load into A006.
    chooser.Answers = {file.string()};
    ASSERT_TRUE(test::SlotPopupItem(w, 0, 6, &BankWindow::mnuLoadP));
    EXPECT_EQ(combi ? app.Image().Combi(0, 6) : app.Image().Program(0, 6), pasted);
    EXPECT_EQ(combi ? standIn.Image.Combi(0, 6) : standIn.Image.Program(0, 6), pasted);
    // File > Load Single into the editor and the current item.
    const std::size_t before = link.Sent.size();
    LoadSingleFromFileMenu(w, chooser, file);
    const std::vector<Bytes> dumps = SentWith(before, combi ? 0x49 : 0x40);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0], combi ? sysex::CurrentCombiDump(app.Profile(), pasted)
                              : sysex::CurrentProgramDump(app.Profile(), pasted));
    EXPECT_EQ(combi ? standIn.CurrentCombi : standIn.CurrentProgram, pasted);
    EXPECT_EQ(combi ? app.Combi().BuildCurrentCombi() : app.Program().BuildCurrentProgram(), pasted);
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_TRUE(standIn.Refused.empty());
  }
}

// A MOSS program has no place on the Triton LE: its single file is refused
// naming both forms, by File > Load Single Program and the slot popup's
// Load alike, and nothing changes or goes out.
TEST_F(OtherFormPastesTest, AMossSingleFileIsRefusedOnTheLeNamingBothForms) {
  const std::filesystem::path file = dir.path() / "moss.t_p";
  ASSERT_TRUE(WriteWholeFile(file, MakeInitialMossProgram()));
  BankWindow* w = Window(false);
  ASSERT_NE(w, nullptr);
  const Bytes held = app.Image().Program(0, 6), current = app.Program().BuildCurrentProgram();
  const std::size_t before = link.Sent.size();
  const std::string said = file.string() +
                           "\nThis file cannot be loaded: it is a MOSS program of 604 bytes; the Triton LE holds "
                           "programs of 444 bytes.";
  LoadSingleFromFileMenu(w, chooser, file);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
  prompts.Messages.clear();
  chooser.Answers = {file.string()};  // then Cancel
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 6, &BankWindow::mnuLoadP));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
  EXPECT_EQ(app.Image().Program(0, 6), held);
  EXPECT_EQ(app.Program().BuildCurrentProgram(), current);
  EXPECT_EQ(link.Sent.size(), before);
}

class KeyboardOtherFormTest : public OtherFormPastesTest {
 protected:
  KeyboardOtherFormTest() : OtherFormPastesTest(kModelTriton) {}
};

// A MOSS program has no other form: loaded by the slot popup into a regular
// bank it is refused aloud, saying why, and the slot and the instrument keep
// what they held.
TEST_F(KeyboardOtherFormTest, AMossProgramLoadedIntoARegularSlotIsRefusedAloud) {
  const std::filesystem::path file = dir.path() / "moss.t_p";
  ASSERT_TRUE(WriteWholeFile(file, MakeInitialMossProgram()));
  BankWindow* w = Window(false);
  ASSERT_NE(w, nullptr);
  const Bytes held = app.Image().Program(0, 6);
  const std::size_t before = link.Sent.size();
  chooser.Answers = {file.string()};  // then Cancel
  ASSERT_TRUE(test::SlotPopupItem(w, 0, 6, &BankWindow::mnuLoadP));
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{file.string() +
                                     "\nThis file cannot be loaded: it is a MOSS program of 604 bytes; Bank A holds "
                                     "programs of 540 bytes."});
  EXPECT_EQ(app.Image().Program(0, 6), held);
  EXPECT_EQ(standIn.Image.Program(0, 6), held);
  EXPECT_TRUE(SentWith(before, 0x4C).empty());
}

// On the Triton an LE single program or combination file loads widened by
// its part's one conversion, into a slot by the popup's Load and into the
// editor by File > Load Single.
TEST_F(KeyboardOtherFormTest, AnLeSingleFileLoadsWidened) {
  for (const bool combi : {false, true}) {
    SCOPED_TRACE(combi ? "combination" : "program");
    const Bytes le = test::WithName(combi ? test::FormedCombi(form::kLeCombi, 21) : test::FormedProgram(form::kLeProgram, 22),
                                    "LE Single");
    Bytes widened;
    ASSERT_EQ(combi ? ConvertCombiRecord(le, form::kCombi, widened) : ConvertProgramRecord(le, form::kProgram, widened),
              "");
    const std::filesystem::path file = dir.path() / (combi ? "le.t_c" : "le.t_p");
    ASSERT_TRUE(WriteWholeFile(file, le));
    BankWindow* w = Window(combi);
    ASSERT_NE(w, nullptr);
    prompts.Messages.clear();
    chooser.Answers = {file.string()};
    ASSERT_TRUE(test::SlotPopupItem(w, 1, 9, &BankWindow::mnuLoadP));
    EXPECT_EQ(combi ? app.Image().Combi(1, 9) : app.Image().Program(1, 9), widened);
    EXPECT_EQ(combi ? standIn.Image.Combi(1, 9) : standIn.Image.Program(1, 9), widened);
    LoadSingleFromFileMenu(w, chooser, file);
    EXPECT_EQ(combi ? standIn.CurrentCombi : standIn.CurrentProgram, widened);
    EXPECT_EQ(combi ? app.Combi().BuildCurrentCombi() : app.Program().BuildCurrentProgram(), widened);
    EXPECT_TRUE(prompts.Messages.empty());
  }
}

}  // namespace
}  // namespace pel
