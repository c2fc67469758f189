#include "drums_arp_global/ui/drum_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QAction>
#include <QTableWidget>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>

#include "app/codec.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/ui/key_event_router.h"
#include "app/ui/shown_rows.h"
#include "app/ui/value_controls.h"
#include "banks/working_store.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/item_library.h"
#include "drums_arp_global/pattern_model.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/arp_windows.h"
#include "drums_arp_global/ui/library_windows.h"
#include "drums_arp_global/ui/pattern_windows.h"
#include "midi/receive_dispatcher.h"
#include "program/program_state.h"
#include "shell/ui/window_hooks.h"
#include "support/library_items.h"
#include "support/other_form_files.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/standin_session.h"
#include "support/test_paths.h"
#include "support/ui/desktop_drop.h"
#include "support/ui/grid_cells.h"

namespace pel {
namespace {

using test::StandInSession;

class DrumWindowsTest : public ::testing::Test {
 protected:
  explicit DrumWindowsTest(int model = kModelTritonStudio) : s(model) {
    InstallDrumWindows(s.app, nullptr);
    HookDrumWindows(s.app);
  }
  ~DrumWindowsTest() override {
    for (WindowId id : {WindowId::A_Drm_Voice, WindowId::PhanDrm, WindowId::PhanArp, WindowId::BANKS_Drm,
                        WindowId::BANKS_Arp, WindowId::A_Cnt_Arp})
      delete dynamic_cast<QWidget*>(s.app.Windows().Loaded(id));
  }
  template <typename W>
  W* Window(WindowId id) {
    return dynamic_cast<W*>(s.app.Windows().Get(id));
  }
  // (parameter, value) of the drum parameter changes sent.
  std::vector<std::pair<int, int>> DrumChanges() const {
    std::vector<std::pair<int, int>> out;
    for (const Bytes& m : s.SentWith(0x53)) {
      int v = rec::Get(m, 10) * 128 + rec::Get(m, 11);
      if (v >= 8192) v -= 16384;
      out.emplace_back(rec::Get(m, 9), v);
    }
    return out;
  }
  std::vector<int> ProgramKitValues() const {
    std::vector<int> out;
    for (const Bytes& m : s.SentWith(0x41))
      if (rec::Get(m, 8) == 2 && rec::Get(m, 10) == 1) out.push_back(rec::Get(m, 11) * 128 + rec::Get(m, 12));
    return out;
  }
  void ClickItem(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }
  // Every kit the editor's image holds, by number.
  std::vector<Bytes> Kits() {
    std::vector<Bytes> all;
    for (int k = 0; k < TritonImage::kMaxDrumKits; ++k) all.push_back(s.app.Image().DrumKit(k));
    return all;
  }
  int RowEndingWith(QListWidget* list, const QString& tail) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().endsWith(tail)) return i;
    return -1;
  }

  StandInSession s;
};

// A drum kit bank file of no bytes (a transfer that broke off leaves one),
// chosen with "&Load Drum Kit Bank" of the Drum Kits window's File panel,
// empties no kit: the message says the file is empty, the chooser comes
// back, and no "Send Loaded bank" question or dump follows.
TEST_F(DrumWindowsTest, AKitBankFileOfNoBytesEmptiesNoKitAndSendsNothing) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  const auto empty = s.dir.path() / "broken-off.dkb";
  ASSERT_TRUE(WriteWholeFile(empty, ""));
  ASSERT_EQ(s.app.Image().PutDrumKit(2, test::InstrumentStandIn::NamedRecord("Kept Kit", 4112, 2)), "");
  s.app.State().Edit.CurrentDrumKit = 2;
  const std::vector<Bytes> kits = Kits();
  const std::string title = s.app.Image().DrumKitTitle;
  s.app.Drums().OpenDrumKitsWindow();
  auto* window = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
  ASSERT_NE(window, nullptr);
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  chooser.Answers = {empty.string(), std::nullopt};
  QTest::mouseClick(window->mnpFile[0], Qt::LeftButton);
  auto* voice = dynamic_cast<A_Drm_Voice*>(s.app.Windows().Loaded(WindowId::A_Drm_Voice));
  ASSERT_NE(voice, nullptr);
  QMenu* file = voice->FileMenu();
  ASSERT_TRUE(file->isVisible());
  QAction* load = nullptr;
  for (QAction* a : file->actions())
    if (a->text() == "&Load Drum Kit Bank") load = a;
  ASSERT_NE(load, nullptr);
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(load).center());
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{empty.string() + "\nThis File is Empty!\nNot loaded."});
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_TRUE(s.prompts.Questions.empty());
  EXPECT_TRUE(Kits() == kits);
  EXPECT_EQ(s.app.Image().DrumKitTitle, title);
  EXPECT_TRUE(s.link.Sent.empty());
  window->hide();
  s.app.FileDialogs().SetChooser(nullptr);
}

// "Load &Single Drum Kit" of the Drum Kits window's File panel refuses a kit
// of another form (key 0's high sample at memory code 200) at entry, in one
// message naming the key and the field; the chooser comes back, the kit
// stays as it was, and Save Drum Kit Bank still writes the bank. A kit of
// its form is taken.
TEST_F(DrumWindowsTest, LoadSingleDrumKitRefusesAKitOfAnotherForm) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  Bytes other = test::FormedDrumKit(4);
  rec::Set(other, DrumKeyStart(0), 200);  // key 0's byte 1: the high sample's memory code
  const auto otherFile = s.dir.path() / "other.kit", ownFile = s.dir.path() / "own.kit";
  ASSERT_TRUE(WriteWholeFile(otherFile, other));
  ASSERT_TRUE(WriteWholeFile(ownFile, test::FormedDrumKit(5)));
  ASSERT_EQ(s.app.Image().PutDrumKit(0, test::InstrumentStandIn::NamedRecord("Kept Kit", 4112, 2)), "");
  s.app.State().Edit.CurrentDrumKit = 0;
  const Bytes kept = s.app.Image().DrumKit(0);
  s.app.Drums().OpenDrumKitsWindow();
  auto* window = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
  ASSERT_NE(window, nullptr);
  const auto loadSingle = [&] {
    QTest::mouseClick(window->mnpFile[0], Qt::LeftButton);
    auto* voice = dynamic_cast<A_Drm_Voice*>(s.app.Windows().Loaded(WindowId::A_Drm_Voice));
    ASSERT_NE(voice, nullptr);
    QMenu* file = voice->FileMenu();
    ASSERT_TRUE(file->isVisible());
    QAction* load = nullptr;
    for (QAction* a : file->actions())
      if (a->text() == "Load &Single Drum Kit") load = a;
    ASSERT_NE(load, nullptr);
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(load).center());
  };
  s.prompts.Messages.clear();
  chooser.Answers = {otherFile.string(), std::nullopt};
  loadSingle();
  // A kit's length: the key's fault is said, not the length.
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{otherFile.string() + "\nThis file cannot be loaded: key 0: the high sample's "
                                                          "memory code is 200 (memory codes run to 127)."});
  EXPECT_EQ(chooser.Shown.size(), 2u);
  EXPECT_EQ(s.app.Image().DrumKit(0), kept);

  s.prompts.Messages.clear();
  chooser.Answers = {ownFile.string()};
  loadSingle();
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_EQ(s.app.Image().DrumKit(0), test::FormedDrumKit(5));
  window->hide();
  s.app.FileDialogs().SetChooser(nullptr);
}

// On the Triton Studio (144 user kits), a file of one kit (what "Save
// &Current Drum Kit" writes) and a Triton's bank of 64 kits, each chosen
// with "&Load Drum Kit Bank", replace the kits they hold and leave the
// others as they were; the message says how many the file holds, and "Send
// Loaded bank" is asked (No sends nothing). The kit list shows the result.
TEST_F(DrumWindowsTest, AShortKitBankFileReplacesTheKitsItHoldsAndKeepsTheOthers) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  LoadWorkingStore(s.app);  // the editor's kits, as at a start
  TritonImage& image = s.app.Image();
  ASSERT_EQ(s.app.Profile().UserDrumKitCount(), 144);
  for (int k = 0; k < 144; ++k)
    ASSERT_EQ(image.PutDrumKit(k, test::WithName(test::FormedDrumKit(k), "Kept " + std::to_string(k))), "");
  s.app.State().Edit.CurrentDrumKit = 5;
  s.app.Drums().OpenDrumKitsWindow();
  auto* window = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
  ASSERT_NE(window, nullptr);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const auto command = [&](const QString& text) {
    QTest::mouseClick(window->mnpFile[0], Qt::LeftButton);
    auto* voice = dynamic_cast<A_Drm_Voice*>(s.app.Windows().Loaded(WindowId::A_Drm_Voice));
    ASSERT_NE(voice, nullptr);
    QMenu* file = voice->FileMenu();
    ASSERT_TRUE(file->isVisible());
    QAction* action = nullptr;
    for (QAction* a : file->actions())
      if (a->text() == text) action = a;
    ASSERT_NE(action, nullptr) << text.toStdString();
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(action).center());
  };
  // The rows of the kit list, opened with its button.
  const auto rows = [&] {
    QTest::mouseClick(window->PBnCom[0], Qt::LeftButton);
    if (!window->BNList->isVisible()) QTest::mouseClick(window->PBnCom[0], Qt::LeftButton);
    std::vector<std::string> out;
    for (int i = 0; i < window->BNList->count(); ++i) out.push_back(window->BNList->item(i)->text().toStdString());
    return out;
  };

  // Kit 5 saved alone, renamed in the image, then its file loaded as a bank.
  const std::string one = (s.dir.path() / "one.dkb").string();
  chooser.Answers = {one};
  command("Save &Current Drum Kit");
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(one, file));
  ASSERT_EQ(file.size(), 4112u);
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.Answers = {false};
  chooser.Answers = {one};
  command("&Load Drum Kit Bank");
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{one +
                                                         "\nThis file holds 1 drum kit; the Triton Studio has 144.\n"
                                                         "Drum kit 000 was taken; 001-143 were left as they were."});
  EXPECT_EQ(s.prompts.Questions, std::vector<std::string>{"Send Loaded bank to Triton Studio?"});
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_EQ(image.DrumKit(0), file);
  for (int k = 1; k < 144; ++k)
    EXPECT_EQ(rec::Mid(image.DrumKit(k), 1, 16).substr(0, 5), "Kept ") << k;
  std::vector<std::string> list = rows();
  ASSERT_EQ(list.size(), 144u);
  EXPECT_EQ(list[0], "000 Kept 5          ");
  EXPECT_EQ(list[100], "100 Kept 100        ");
  EXPECT_EQ(list[143], "143 Kept 143        ");

  // A Triton's kit bank: 64 kits.
  Bytes bank;
  for (int k = 0; k < 64; ++k) bank += test::WithName(test::FormedDrumKit(300 + k), "Bank " + std::to_string(k));
  const std::string sixtyFour = (s.dir.path() / "triton.dkb").string();
  ASSERT_TRUE(WriteWholeFile(sixtyFour, bank));
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  s.prompts.Answers = {false};
  chooser.Answers = {sixtyFour};
  command("&Load Drum Kit Bank");
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{sixtyFour +
                                                         "\nThis file holds 64 drum kits; the Triton Studio has 144.\n"
                                                         "Drum kits 000-063 were taken; 064-143 were left as they were."});
  EXPECT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_EQ(image.LastDrumKit(), 143);
  list = rows();
  ASSERT_EQ(list.size(), 144u);
  EXPECT_EQ(list[63], "063 Bank 63         ");
  EXPECT_EQ(list[64], "064 Kept 64         ");
  EXPECT_EQ(list[143], "143 Kept 143        ");
  EXPECT_EQ(window->Desc->text().toStdString(), "005 Bank 5          ");
  window->hide();
  s.app.FileDialogs().SetChooser(nullptr);
}

// The Edit panel's menu of the Drum Kits window, popped up by its button
// as the user does: the item of that caption (through the submenu named
// first, when given), or null.
QAction* EditPanelItem(BANKS_Drm* window, const QString& caption, const QString& submenu = {}) {
  QTest::mouseClick(window->mnpFile[2], Qt::LeftButton);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!popup) return nullptr;
  QAction* found = nullptr;
  QMenu* menu = popup;
  if (!submenu.isEmpty()) {
    menu = nullptr;
    for (QAction* a : popup->actions())
      if (a->text() == submenu) menu = a->menu();
  }
  if (menu)
    for (QAction* a : menu->actions())
      if (a->text() == caption || (submenu.isEmpty() && a->text().startsWith(caption))) found = a;
  popup->hide();
  return found;
}

// A working folder without the ROM kit file (the program ships none): the
// store read at start holds the user kits but no ROM kit. Edit > Copy From
// ROM Kit over a user kit keeps the kit's bytes, says once which ROM kit is
// not held and why (the file, the folder, "it is missing"), asks nothing,
// sends nothing, and the store keeps the kit.
TEST_F(DrumWindowsTest, CopyFromRomKitWithoutTheRomKitFileKeepsTheKitAndSaysWhy) {
  LoadWorkingStore(s.app);  // the editor's kits, as at a start
  ASSERT_FALSE(std::filesystem::exists(s.dir.path() / kRomDrumKitFileName));
  const Bytes kit = test::WithName(test::FormedDrumKit(7), "My Own Kit");
  ASSERT_EQ(s.app.Image().PutDrumKit(2, kit), "");
  ASSERT_TRUE(SaveAllDrumKitsToStore(s.app));
  s.app.State().Edit.CurrentDrumKit = 2;
  s.app.Drums().OpenDrumKitsWindow();
  auto* window = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
  ASSERT_NE(window, nullptr);
  const std::vector<std::string> roms = s.app.Drums().RomKitEntries();
  ASSERT_FALSE(roms.empty());
  s.link.Sent.clear();
  s.prompts.Messages.clear();
  s.prompts.Questions.clear();
  QAction* rom = EditPanelItem(window, QString::fromStdString(roms[0]), "Copy From ROM Kit");
  ASSERT_NE(rom, nullptr);
  ASSERT_TRUE(rom->isEnabled());
  rom->trigger();
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"Not copied: ROM drum kit " + roms[0] +
                                     " is not held by the editor: the ROM kit file \"romdrk.dat\" was not read from the "
                                     "working folder " +
                                     s.dir.path().string() + " (it is missing)."});
  EXPECT_TRUE(s.prompts.Questions.empty());
  EXPECT_TRUE(s.link.Sent.empty());
  EXPECT_EQ(s.app.Image().DrumKit(2), kit);
  EXPECT_TRUE(s.app.Image().DrumKit(s.app.Profile().LastUserDrumKit + 1).empty());
  ASSERT_TRUE(SaveAllDrumKitsToStore(s.app));
  Bytes stored;
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(s.dir.path(), s.app.Profile()), stored));
  EXPECT_EQ(stored.substr(2 * 4112, 4112), kit);

  // A ROM kit the editor holds is copied as before.
  Bytes romKit = test::WithName(test::FormedDrumKit(9), "Rom Kit Copy");
  ASSERT_EQ(s.app.Image().PutDrumKit(s.app.Profile().LastUserDrumKit + 1, romKit), "");
  s.prompts.Messages.clear();
  s.prompts.Answers = {false};  // do not send it
  rom = EditPanelItem(window, QString::fromStdString(roms[0]), "Copy From ROM Kit");
  ASSERT_NE(rom, nullptr);
  rom->trigger();
  EXPECT_TRUE(s.prompts.Messages.empty());
  EXPECT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.app.Image().DrumKit(2), romKit);
  EXPECT_TRUE(s.link.Sent.empty());
  window->hide();
}

// A kit the editor does not hold (here user kit 003 of a session that read
// no store) is shown blank and nothing stands in for it: the key page is
// disabled, the Edit panel offers nothing that copies or changes it, and a
// parameter change the instrument sends for it is said once and stores no
// made-up kit. Copy From ROM Kit with the ROM kit held refuses it too.
TEST_F(DrumWindowsTest, AKitNotHeldIsShownBlankAndNothingStandsInForIt) {
  ASSERT_TRUE(s.app.Image().DrumKit(3).empty());
  s.app.State().Edit.CurrentDrumKit = 3;
  s.app.Drums().OpenDrumKitsWindow();
  auto* window = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->Page->isEnabled());
  for (int row : {0, 36, 127}) {
    for (int column : {2, 3}) {
      QTableWidgetItem* cell = window->RKGrid->item(row, column);
      EXPECT_TRUE(!cell || cell->text().trimmed().isEmpty()) << row << "," << column;
    }
  }
  for (const QString& caption : {QString("Copy <003"), QString("Copy Drum Sound")}) {
    QAction* item = EditPanelItem(window, caption);
    ASSERT_NE(item, nullptr) << caption.toStdString();
    EXPECT_FALSE(item->isEnabled()) << caption.toStdString();
  }
  QTest::mouseClick(window->mnpFile[2], Qt::LeftButton);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  for (QAction* a : popup->actions()) {
    if (a->text() == "Copy From ROM Kit") {
      EXPECT_FALSE(a->isEnabled());
    }
  }
  popup->hide();

  s.link.Sent.clear();
  s.prompts.Messages.clear();
  s.app.Receive().ReceiveSysEx(s.app.Profile().SysExHeader + rec::Of({0x53, 3, 60, 0, 9, 0x7F, 0x6C, 0xF7}));
  s.app.Receive().Road().DmParTmr().OnTick();
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"Drum kit 003 is not held by the editor: the change of its key C4 was not stored."});
  EXPECT_TRUE(s.app.Image().DrumKit(3).empty());
  EXPECT_TRUE(s.link.Sent.empty());

  // The command itself, reached with the ROM kit held, refuses the kit not held.
  ASSERT_EQ(s.app.Image().PutDrumKit(s.app.Profile().LastUserDrumKit + 1, test::FormedDrumKit(9)), "");
  s.prompts.Messages.clear();
  s.app.Drums().CopyFromRomKit(0);
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{"Not copied: Drum kit 003 is not held by the editor."});
  EXPECT_TRUE(s.app.Image().DrumKit(3).empty());
  EXPECT_TRUE(s.prompts.Questions.empty());
  window->hide();
}

TEST_F(DrumWindowsTest, ChoosingAKitSwitchesTheProgramsKitAndThePage) {
  // The editor's user kits, as the store read at a start holds them.
  ASSERT_EQ(s.app.Image().PutDrumKits(std::vector<Bytes>(
                static_cast<std::size_t>(s.app.Profile().UserDrumKitCount()), MakeEmptyDrumKitData())),
            "");
  auto* w = Window<BANKS_Drm>(WindowId::BANKS_Drm);
  ASSERT_NE(w, nullptr);
  w->show();
  QTest::mouseClick(w->PBnCom[0], Qt::LeftButton);
  ASSERT_TRUE(w->BNList->isVisible());
  ASSERT_EQ(w->BNList->count(), 144);
  ClickItem(w->BNList, 100);
  EXPECT_EQ(s.app.State().Edit.CurrentDrumKit, 100);
  EXPECT_EQ(ProgramKitValues(), std::vector<int>{109});
  EXPECT_TRUE(w->Page->isEnabled());
  EXPECT_FALSE(w->BNList->isVisible());
  EXPECT_EQ(w->Desc->text().left(4), "100 ");

  QTest::mouseClick(w->PBnCom[1], Qt::LeftButton);
  ASSERT_EQ(w->BNList->count(), 9);
  EXPECT_EQ(w->BNList->item(0)->text(), "144 (GM) STANDARD");
  ClickItem(w->BNList, 0);
  EXPECT_EQ(s.app.State().Edit.CurrentDrumKit, 144);
  EXPECT_EQ(ProgramKitValues(), (std::vector<int>{109, 64}));
  EXPECT_FALSE(w->Page->isEnabled());
  EXPECT_TRUE(s.SentWith(0x53).empty());
}

TEST_F(DrumWindowsTest, AzEntriesSendTheirSampleNumbers) {
  // The editor's user kits, as the store read at a start holds them.
  ASSERT_EQ(s.app.Image().PutDrumKits(std::vector<Bytes>(
                static_cast<std::size_t>(s.app.Profile().UserDrumKitCount()), MakeEmptyDrumKitData())),
            "");
  s.app.State().Edit.CurrentDrumKit = 3;
  s.app.Drums().CurrentDrumKey = 40;
  auto* v = Window<A_Drm_Voice>(WindowId::A_Drm_Voice);
  ASSERT_NE(v, nullptr);
  v->show();
  v->SortMenu()->actions()[1]->trigger();  // Sort A - Z
  int row = RowEndingWith(v->oscList, "[040 ]");
  ASSERT_GE(row, 0);
  ClickItem(v->oscList, row);
  EXPECT_EQ(DrumChanges(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 40}}));
  EXPECT_EQ(rec::GetWordBE(DrumKeyRecordOf(s.app.Image().DrumKit(3), 40), 3), 40);

  QTest::mouseClick(v->SSRec[1], Qt::LeftButton);  // RAM
  EXPECT_FALSE(v->SSRec[4]->isEnabled());
  v->SortMenu()->actions()[1]->trigger();
  row = RowEndingWith(v->oscList, "[1000]");
  ASSERT_GE(row, 0);
  ClickItem(v->oscList, row);
  EXPECT_EQ(DrumChanges().back(), std::make_pair(1, 1000));
  EXPECT_EQ(DrumChanges()[2], std::make_pair(0, 1));
  EXPECT_EQ(v->Desc->text(), v->oscList->item(row)->text() + " ");
}

TEST_F(DrumWindowsTest, BoardListShowsTheTwelveBoards) {
  auto* v = Window<A_Drm_Voice>(WindowId::A_Drm_Voice);
  v->show();
  QTest::mouseClick(v->SSRec[5], Qt::LeftButton);
  EXPECT_TRUE(v->EXBList->isVisible());
  ASSERT_EQ(v->EXBList->count(), 12);
  EXPECT_EQ(v->EXBList->item(10)->text(), "EXB-PCM11 New 2");
  ClickItem(v->EXBList, 8);
  EXPECT_FALSE(v->EXBList->isVisible());
  EXPECT_EQ(s.app.Drums().Voice().Memory, 10);
  EXPECT_EQ(v->oscList->count(), 240);
  EXPECT_EQ(v->oscList->item(138)->text(), "138 Conga02-Hs-EX9 2\"");
}

TEST_F(DrumWindowsTest, AReceivedChangeForAnotherKeyMovesGridAndPage) {
  ASSERT_EQ(s.app.Image().PutDrumKit(2, MakeEmptyDrumKitData()), "");
  s.app.State().Edit.CurrentDrumKit = 2;
  s.app.Drums().OpenDrumKitsWindow();
  auto* w = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  s.link.Sent.clear();
  s.app.Receive().ReceiveSysEx(s.app.Profile().SysExHeader + rec::Of({0x53, 2, 62, 0, 9, 0x7F, 0x6C, 0xF7}));
  s.app.Receive().Road().DmParTmr().OnTick();
  EXPECT_EQ(w->RKGrid->currentRow(), 62);
  EXPECT_EQ(w->Page->KeyL->text(), "D4");
  EXPECT_EQ(w->Page->KeyP->value(), 62);
  EXPECT_EQ(w->Page->DrmSlider[9]->Value(), -20);
  EXPECT_EQ(w->Page->DrmP[9]->text(), "-20");
  EXPECT_TRUE(s.SentWith(0x53).empty());
  // A user move of a slider sends its value.
  w->Page->DrmSlider[24]->SetValue(99);
  ASSERT_FALSE(DrumChanges().empty());
  EXPECT_EQ(DrumChanges().back(), std::make_pair(24, 99));
  EXPECT_EQ(w->Page->DrmP[24]->text(), "99");
}

// The key grid follows the hand: a click on a key's last column sounds the
// key each time, as an arrow moving onto that column does, and a click on a
// key's other cells chooses the key without a sound. The window opens with
// the keys on the grid, on the key shown chosen: Down chooses the next key.
TEST_F(DrumWindowsTest, TheKeyGridSoundsAndChoosesByTheHand) {
  ASSERT_EQ(s.app.Image().PutDrumKit(2, MakeEmptyDrumKitData()), "");
  s.app.State().Edit.CurrentDrumKit = 2;
  s.app.Drums().OpenDrumKitsWindow();
  auto* w = dynamic_cast<BANKS_Drm*>(s.app.Windows().Loaded(WindowId::BANKS_Drm));
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QTableWidget* grid = w->RKGrid;
  ASSERT_EQ(QApplication::focusWidget(), grid);
  const int shown = grid->currentRow();
  ASSERT_GE(shown, 0);
  ASSERT_LT(grid->currentColumn(), 4);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(s.app.Drums().CurrentDrumKey, shown + 1);
  EXPECT_EQ(grid->currentRow(), shown + 1);
  auto click = [&](int row, int column) {
    grid->scrollToItem(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
  };
  auto sounded = [&] {
    std::vector<int> notes;
    for (const Bytes& m : s.link.Sent)
      if (m.size() == 3 && (static_cast<unsigned char>(m[0]) & 0xF0) == 0x90) notes.push_back(static_cast<unsigned char>(m[1]));
    return notes;
  };
  const int octave = 12 * s.app.State().Program.DrumAuditionOctave;
  s.link.Sent.clear();
  click(40, 4);
  click(40, 4);
  EXPECT_EQ(sounded(), (std::vector<int>{40 + octave, 40 + octave}));
  click(41, 2);
  EXPECT_EQ(s.app.Drums().CurrentDrumKey, 41);
  EXPECT_EQ(sounded().size(), 2u);
  QTest::keyClick(grid, Qt::Key_Right);
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(sounded(), (std::vector<int>{40 + octave, 40 + octave, 41 + octave}));
  // Two quick clicks (the second press comes as a double click) sound the
  // key twice.
  const QPoint at = grid->visualItemRect(grid->item(42, 4)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(sounded(), (std::vector<int>{40 + octave, 40 + octave, 41 + octave, 42 + octave, 42 + octave}));
}

TEST_F(DrumWindowsTest, LibraryWindowKeysAndAdd) {
  KeyEventRouter keys(s.app.Keys());
  qApp->installEventFilter(&keys);
  ASSERT_EQ(s.app.Image().PutDrumKit(1, MakeEmptyDrumKitData()), "");
  s.app.State().Edit.CurrentDrumKit = 1;
  auto* lib = Window<PhanDrm>(WindowId::PhanDrm);
  ASSERT_NE(lib, nullptr);
  lib->show();
  EXPECT_EQ(lib->windowTitle(), "Triton Drum Library");
  QTest::mouseClick(lib->mnpFile[1], Qt::LeftButton);  // add the current drum sound
  ASSERT_EQ(lib->GridX->rowCount(), 1);
  EXPECT_TRUE(lib->GridX->item(0, 1)->text().startsWith(" ROM:000 "));
  lib->GridX->setCurrentCell(0, 1);
  QTest::keyClick(lib->GridX, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(lib->GridX, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(lib->GridX->rowCount(), 2);
  lib->GridX->setCurrentCell(0, 1);
  QTest::keyClick(lib->GridX, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(lib->GridX->rowCount(), 1);
  QTest::keyClick(lib, Qt::Key_Escape);
  EXPECT_FALSE(lib->isVisible());
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::PhanDrm), lib);  // only hidden
  qApp->removeEventFilter(&keys);
}

// Each library window keeps its list file in the working folder and writes it
// when the window goes for good (the main window's close-all at exit). A list
// as the file holds it already is not written again; a file that cannot be
// written is named in the message window with the reason.
TEST_F(DrumWindowsTest, LibraryListFilesAtCloseAllAreWrittenOnlyWhenChangedAndAFailureIsReported) {
  auto inode = [](const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  auto openAndCloseAll = [this](WindowId id) {
    auto* w = dynamic_cast<QWidget*>(s.app.Windows().Get(id));
    ASSERT_NE(w, nullptr);
    w->show();
    s.app.Windows().CloseAllWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(s.app.Windows().Loaded(id), nullptr);
  };
  const struct {
    WindowId id;
    const char* file;
  } libraries[] = {{WindowId::PhanDrm, "drm_lib.ini"}, {WindowId::PhanArp, "pat_lib.ini"}};
  for (const auto& lib : libraries) {
    SCOPED_TRACE(lib.file);
    const std::filesystem::path list = s.app.WorkingFolder() / lib.file;
    s.prompts.Messages.clear();
    // The first run makes the file; a run that changed nothing leaves it.
    openAndCloseAll(lib.id);
    ASSERT_TRUE(std::filesystem::is_regular_file(list));
    ASSERT_TRUE(WriteWholeFile(list, "C:\\Libraries\\one\r\n"));
    const ino_t written = inode(list);
    openAndCloseAll(lib.id);
    EXPECT_EQ(inode(list), written);
    Bytes text;
    ASSERT_TRUE(ReadWholeFile(list, text));
    EXPECT_EQ(text, "C:\\Libraries\\one\r\n");
    EXPECT_TRUE(s.prompts.Messages.empty());

    // A folder in the file's place: the close says so, and the folder stays.
    std::filesystem::remove(list);
    std::filesystem::create_directory(list);
    openAndCloseAll(lib.id);
    ASSERT_EQ(s.prompts.Messages.size(), 1u);
    EXPECT_EQ(s.prompts.Messages[0], "Cannot write " + list.string() + ": Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(list));
  }
}

// The drum sample chooser (the sample label of the Drum Kits window) loads a
// RAM sample name list: the file is kept as the working folder's
// "samples.txt" and the RAM names come from it. When it cannot be kept
// there the message window says which file and why, and the names in use stay.
TEST_F(DrumWindowsTest, RamSampleListThatCannotBeKeptSaysSoAndKeepsTheNamesInUse) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  ASSERT_EQ(s.app.Image().PutDrumKit(2, MakeEmptyDrumKitData()), "");
  s.app.State().Edit.CurrentDrumKit = 2;
  s.app.Drums().OpenDrumKitsWindow();
  auto* kits = Window<BANKS_Drm>(WindowId::BANKS_Drm);
  ASSERT_NE(kits, nullptr);
  QTest::mouseClick(kits->Page->DrmP[1], Qt::LeftButton);  // the high sample
  auto* v = dynamic_cast<A_Drm_Voice*>(s.app.Windows().Loaded(WindowId::A_Drm_Voice));
  ASSERT_TRUE(v && v->isVisible());
  QTest::mouseClick(v->SSRec[1], Qt::LeftButton);  // RAM

  const std::filesystem::path kept = s.app.WorkingFolder() / "samples.txt";
  const std::filesystem::path first = s.dir.path() / "first.txt", second = s.dir.path() / "second.txt";
  ASSERT_TRUE(WriteWholeFile(first, "Kick One\r\nSnare Two\r\n"));
  ASSERT_TRUE(WriteWholeFile(second, "Other Kick\r\n"));
  chooser.Answers = {first.string()};
  QTest::mouseClick(v->SSRec[3], Qt::LeftButton);
  ASSERT_EQ(chooser.Shown.size(), 1u);
  ASSERT_GE(v->oscList->count(), 2);
  EXPECT_EQ(v->oscList->item(1)->text(), "001 Snare Two");
  EXPECT_TRUE(s.prompts.Messages.empty());

  // A folder where the list is kept: the write fails.
  std::filesystem::remove(kept);
  std::filesystem::create_directory(kept);
  chooser.Answers = {second.string()};
  QTest::mouseClick(v->SSRec[3], Qt::LeftButton);
  ASSERT_EQ(chooser.Shown.size(), 2u);
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], "Cannot write " + kept.string() + ": Is a directory");
  EXPECT_EQ(v->oscList->item(0)->text(), "000 Kick One");
  EXPECT_EQ(v->oscList->item(1)->text(), "001 Snare Two");
  EXPECT_EQ(s.app.State().Names.DrumSampleNames.Name(0, 1), "000 Kick One");
  EXPECT_TRUE(std::filesystem::is_directory(kept));
}

// The drum sound library (the Drum Kits window's library panel) and the
// pattern library (Pattern Edit's "&Library" panel) take a library file of
// their kind dropped on the grid from the desktop and load it.
TEST_F(DrumWindowsTest, LibraryWindowsLoadALibraryFileDroppedFromTheDesktop) {
  InstallArpGlobalWindows(s.app, nullptr);
  HookPatternWindows(s.app);
  const ModelProfile& p = s.app.Profile();
  for (int n = 0; n <= p.LastUserPattern; ++n) ASSERT_EQ(s.app.Patterns().PutUserPattern(n, MakeInitialPattern()), "");
  ASSERT_EQ(s.app.Image().PutDrumKit(2, MakeEmptyDrumKitData()), "");
  s.app.State().Edit.CurrentDrumKit = 2;

  auto openDrumLibrary = [this] {
    s.app.Drums().OpenDrumKitsWindow();
    auto* kits = Window<BANKS_Drm>(WindowId::BANKS_Drm);
    ASSERT_NE(kits, nullptr);
    QTest::mouseClick(kits->mnpFile[1], Qt::LeftButton);
  };
  auto openPatternLibrary = [this] {
    s.app.State().Edit.CurrentMode = s.app.Profile().Modes.ProgramEdit;
    ShowArpeggiatorWindow(s.app);
    auto* arp = Window<A_Cnt_Arp>(WindowId::A_Cnt_Arp);
    ASSERT_NE(arp, nullptr);
    s.app.State().Edit.CurrentPattern = 8;
    QTest::keyClick(arp, Qt::Key_E);  // Pattern Edit
    auto* edit = dynamic_cast<BANKS_Arp*>(s.app.Windows().Loaded(WindowId::BANKS_Arp));
    ASSERT_TRUE(edit && edit->isVisible());
    QLabel* library = nullptr;
    for (QLabel* l : edit->findChildren<QLabel*>())
      if (l->text() == "Library") library = l;
    ASSERT_NE(library, nullptr);
    QTest::mouseClick(library, Qt::LeftButton, {}, library->rect().center());
  };
  auto drumItem = [](int i) { return MakeDrumLibraryRecord(Bytes(32, char(i)), "Sound " + std::to_string(i)); };
  auto patternItem = [](int i) {
    Bytes pattern = MakeInitialPattern();
    std::string name = "Groove " + std::to_string(i);
    name.resize(16, ' ');
    rec::Put(pattern, 1, name);
    return pattern;
  };
  const struct {
    WindowId id;
    std::function<void()> open;
    std::function<Bytes(int)> item;
    const char* file;
    QString firstName, caption;
  } libraries[] = {
      {WindowId::PhanDrm, openDrumLibrary, drumItem, "sounds.dtl", "Sound 0", "Triton Studio Drum Sound Library - "},
      {WindowId::PhanArp, openPatternLibrary, patternItem, "grooves.ptl", "Groove 0", "Triton Studio Pattern Library - "},
  };
  for (const auto& lib : libraries) {
    SCOPED_TRACE(lib.file);
    lib.open();
    auto* w = dynamic_cast<LibraryWindow*>(s.app.Windows().Loaded(lib.id));
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->GridX->rowCount(), 0);
    const std::filesystem::path path = s.dir.path() / lib.file;
    Bytes file;
    for (int i = 0; i < 3; ++i) file += lib.item(i);
    ASSERT_TRUE(WriteWholeFile(path, file));

    ASSERT_TRUE(test::DropFileFromDesktop(w->GridX->viewport(), path));
    ASSERT_EQ(w->GridX->rowCount(), 3);
    EXPECT_EQ(w->GridX->item(0, 1)->text().trimmed(), lib.firstName);
    EXPECT_EQ(w->windowTitle(), lib.caption + QString::fromStdString(path.string()));
  }
}

TEST_F(DrumWindowsTest, PatternLibrarySendsIntoTheCurrentUserPattern) {
  auto* lib = Window<PhanArp>(WindowId::PhanArp);
  ASSERT_NE(lib, nullptr);
  lib->show();
  s.app.State().Edit.CurrentPattern = 6;
  QTest::mouseClick(lib->mnpFile[1], Qt::LeftButton);  // add the current pattern
  ASSERT_EQ(lib->GridX->rowCount(), 1);
  EXPECT_EQ(lib->GridX->horizontalHeaderItem(1)->text(), "Triton Studio Patterns");
  s.app.Libraries().Patterns.Rename(1, "Mine");
  s.app.State().Edit.CurrentPattern = 9;
  const QRect send = lib->GridX->visualItemRect(lib->GridX->item(0, 2));
  QTest::mouseClick(lib->GridX->viewport(), Qt::LeftButton, {}, send.center());
  ASSERT_EQ(s.SentWith(0x69).size(), 1u);
  // The editor's pattern takes it on the instrument's ACK.
  s.Pump();
  EXPECT_EQ(rec::Mid(s.app.Image().Pattern(9), 1, 4), "Mine");
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(LibraryWindowRename, DoubleClickRenamesAndEnterEnds) {
  StandInSession s(kModelTriton);
  InstallDrumWindows(s.app, nullptr);
  HookDrumWindows(s.app);
  ItemLibrary& model = s.app.Libraries().Patterns;
  Bytes a = MakeInitialPattern(), b = MakeInitialPattern();
  rec::Put(a, 1, "First           ");
  rec::Put(b, 1, "Second          ");
  test::PutItems(model, {a, b});
  auto* lib = dynamic_cast<PhanArp*>(s.app.Windows().Get(WindowId::PhanArp));
  ASSERT_NE(lib, nullptr);
  lib->show();
  ASSERT_EQ(lib->GridX->rowCount(), 2);
  const QRect cell = lib->GridX->visualItemRect(lib->GridX->item(1, 1));
  // The first click of a double click presses the cell, the second opens the box.
  QTest::mouseClick(lib->GridX->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(lib->GridX->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(lib->ReText->isVisible());
  EXPECT_EQ(lib->ReText->text(), "Second          ");
  lib->ReText->clear();
  QTest::keyClicks(lib->ReText, "A very long pattern name");
  QTest::keyClick(lib->ReText, Qt::Key_Return);
  EXPECT_FALSE(lib->ReText->isVisible());
  EXPECT_EQ(rec::Mid(model.Items()[1], 1, 16), "A very long patt");
  EXPECT_EQ(lib->GridX->item(1, 1)->text(), "A very long patt");
  // A new name is a change to keep: the library is asked for before quitting.
  EXPECT_TRUE(model.IsChanged());
  delete lib;
}

// A library window deleted (as its owner deletes it) with the rename box
// open, focused and a name typed: the box losing the focus as Qt tears the
// window down runs nothing of the window (the sanitizer build stops on a
// call into a window half destroyed); the name and the library's changed
// mark stay as they were.
TEST(LibraryWindowRename, DeletedWithTheBoxOpenRenamesNothing) {
  StandInSession s(kModelTriton);
  InstallDrumWindows(s.app, nullptr);
  HookDrumWindows(s.app);
  ItemLibrary& model = s.app.Libraries().Patterns;
  Bytes a = MakeInitialPattern(), b = MakeInitialPattern();
  rec::Put(a, 1, "First           ");
  rec::Put(b, 1, "Second          ");
  test::PutItems(model, {a, b});
  ASSERT_FALSE(model.IsChanged());
  s.app.Windows().Show(WindowId::PhanArp);
  auto* lib = dynamic_cast<PhanArp*>(s.app.Windows().Loaded(WindowId::PhanArp));
  ASSERT_NE(lib, nullptr);
  lib->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lib));
  const QRect cell = lib->GridX->visualItemRect(lib->GridX->item(1, 1));
  QTest::mouseClick(lib->GridX->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(lib->GridX->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(lib->ReText->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), lib->ReText);
  lib->ReText->selectAll();
  QTest::keyClicks(lib->ReText, "Not Taken");
  delete lib;
  EXPECT_EQ(s.app.Windows().Loaded(WindowId::PhanArp), nullptr);
  EXPECT_EQ(rec::Mid(model.Items()[1], 1, 16), "Second          ");
  EXPECT_FALSE(model.IsChanged());
}

// Esc typed in the focused rename box of the active library window cancels
// the rename: the box closes, the window stays open, and the name and the
// library's changed mark stay as they were, after a click on another row and
// the commit of open edits (what the quit does) too; the next Esc closes the
// window.
TEST(LibraryWindowRename, EscCancelsTheRenameAndTheWindowStaysOpen) {
  StandInSession s(kModelTriton);
  InstallDrumWindows(s.app, nullptr);
  HookDrumWindows(s.app);
  ItemLibrary& model = s.app.Libraries().Patterns;
  Bytes a = MakeInitialPattern(), b = MakeInitialPattern();
  rec::Put(a, 1, "First           ");
  rec::Put(b, 1, "Second          ");
  test::PutItems(model, {a, b});
  ASSERT_FALSE(model.IsChanged());
  auto* lib = dynamic_cast<PhanArp*>(s.app.Windows().Get(WindowId::PhanArp));
  ASSERT_NE(lib, nullptr);
  s.app.Windows().Show(WindowId::PhanArp);
  lib->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(lib));
  const QRect cell = lib->GridX->visualItemRect(lib->GridX->item(1, 1));
  QTest::mouseClick(lib->GridX->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(lib->GridX->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(lib->ReText->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), lib->ReText);
  lib->ReText->selectAll();
  QTest::keyClicks(lib->ReText, "Cancelled Kit");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(lib->ReText->isVisible());
  EXPECT_TRUE(lib->isVisible()) << "Esc in the box closed the window";
  const QRect first = lib->GridX->visualItemRect(lib->GridX->item(0, 1));
  QTest::mouseClick(lib->GridX->viewport(), Qt::LeftButton, {}, first.center());
  s.app.Windows().CommitOpenEdits();
  EXPECT_EQ(rec::Mid(model.Items()[1], 1, 16), "Second          ");
  EXPECT_EQ(lib->GridX->item(1, 1)->text(), "Second          ");
  EXPECT_FALSE(model.IsChanged());
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : lib, Qt::Key_Escape);
  EXPECT_FALSE(lib->isVisible()) << "the next Esc left the window open";
  EXPECT_FALSE(model.IsChanged());
  delete lib;
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(LibraryWindowDrag, DraggingInTheNumberColumnExchangesRows) {
  StandInSession s(kModelTriton);
  InstallDrumWindows(s.app, nullptr);
  HookDrumWindows(s.app);
  ItemLibrary& model = s.app.Libraries().Drums;
  for (int i = 0; i < 5; ++i)
    test::AppendItems(model, {MakeDrumLibraryRecord(Bytes(32, char(i)), "item" + std::to_string(i))});
  auto* lib = dynamic_cast<PhanDrm*>(s.app.Windows().Get(WindowId::PhanDrm));
  ASSERT_NE(lib, nullptr);
  lib->show();
  QWidget* port = lib->GridX->viewport();
  const QPoint from = lib->GridX->visualItemRect(lib->GridX->item(3, 0)).center();
  const QPoint to = lib->GridX->visualItemRect(lib->GridX->item(0, 0)).center();
  QTest::mousePress(port, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), port->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(port, &move);
  EXPECT_EQ(lib->StatPanel->text(), " " + lib->GridX->item(3, 1)->text() + " <-> " + lib->GridX->item(0, 1)->text());
  QTest::mouseRelease(port, Qt::LeftButton, {}, to);
  EXPECT_EQ(rec::Get(model.Items()[0], 1), 3);
  EXPECT_EQ(rec::Get(model.Items()[3], 1), 0);
  EXPECT_TRUE(model.IsChanged());
  EXPECT_TRUE(lib->GridX->item(0, 1)->text().startsWith("item3"));
  delete lib;
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A pattern library whose first name ends in a digit, loaded with Ctrl+O,
// sorted from the Edit button's menu and saved with Ctrl+S: the grid and the
// file hold every pattern, once, in name order.
TEST(LibraryWindowSort, EditSortThenSaveKeepsEveryPattern) {
  StandInSession s(kModelTriton);
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  InstallDrumWindows(s.app, nullptr);
  HookDrumWindows(s.app);
  KeyEventRouter keys(s.app.Keys());
  qApp->installEventFilter(&keys);
  auto pattern = [](const std::string& name) {
    Bytes p = MakeInitialPattern();
    rec::Put(p, 1, name + std::string(16 - name.size(), ' '));
    return p;
  };
  std::vector<Bytes> items{pattern("Groove Pattern 1")};
  for (int i = 1; i <= 11; ++i) items.push_back(pattern("Fill " + std::to_string(100 + i)));
  Bytes file;
  for (const Bytes& item : items) file += item;
  const std::string path = (s.dir.path() / "grooves.ptl").string();
  ASSERT_TRUE(WriteWholeFile(path, file));

  auto* lib = dynamic_cast<PhanArp*>(s.app.Windows().Get(WindowId::PhanArp));
  ASSERT_NE(lib, nullptr);
  lib->show();
  chooser.Answers = {path};
  QTest::keyClick(lib->GridX, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(lib->GridX->rowCount(), 12);
  EXPECT_EQ(lib->GridX->item(0, 1)->text().trimmed(), "Groove Pattern 1");

  QTest::mouseClick(lib->mnpFile[2], Qt::LeftButton);  // the Edit menu
  ASSERT_TRUE(lib->mnuEdit->isVisible());
  QAction* sort = lib->mnuEdit->actions()[4];
  ASSERT_EQ(sort->text(), "Sort");
  QTest::mouseClick(lib->mnuEdit, Qt::LeftButton, {}, lib->mnuEdit->actionGeometry(sort).center());
  ASSERT_EQ(lib->GridX->rowCount(), 12);
  for (int r = 0; r < 11; ++r) EXPECT_EQ(lib->GridX->item(r, 1)->text().trimmed(), "Fill " + QString::number(101 + r)) << r;
  EXPECT_EQ(lib->GridX->item(11, 1)->text().trimmed(), "Groove Pattern 1");

  QTest::keyClick(lib->GridX, Qt::Key_S, Qt::ControlModifier);
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(path, saved));
  Bytes expected;
  for (int i = 1; i <= 11; ++i) expected += items[static_cast<std::size_t>(i)];
  expected += items[0];
  EXPECT_TRUE(saved == expected);
  EXPECT_TRUE(chooser.Answers.empty());
  EXPECT_TRUE(chooser.Shown.size() == 1u) << "Save writes the file loaded without asking";
  qApp->removeEventFilter(&keys);
  delete lib;
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A file larger than the memory, chosen with "&Load Library" of the pattern
// library's File panel, is refused with a message before it is read; the
// library keeps its patterns and the program goes on.
TEST_F(DrumWindowsTest, PatternLibraryRefusesAHugeFileWithAMessage) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  const std::filesystem::path huge = s.app.WorkingFolder() / "huge.tap";
  ASSERT_TRUE(WriteWholeFile(huge, ""));
  std::filesystem::resize_file(huge, 40ull << 30);  // sparse: no disk space used
  ItemLibrary& model = s.app.Libraries().Patterns;
  test::PutItems(model, {MakeInitialPattern()});
  auto* lib = Window<PhanArp>(WindowId::PhanArp);
  ASSERT_NE(lib, nullptr);
  lib->show();
  s.prompts.Messages.clear();
  chooser.Answers = {huge.string()};
  QTest::mouseClick(lib->mnpFile[0], Qt::LeftButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* load = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().startsWith("&Load Library")) load = a;
  menu->hide();
  ASSERT_NE(load, nullptr);
  load->trigger();
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], FileTooLargeMessage(huge, kLibraryFileCap));
  EXPECT_EQ(model.Items().size(), 1u);
  EXPECT_EQ(lib->GridX->rowCount(), 1);
  std::filesystem::remove(huge);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// The two library windows with an item of each, for the tests of their files.
struct LibraryUnderTest {
  WindowId id;
  ItemLibrary& model;
  Bytes item;
  std::string ext, word;
};

std::vector<LibraryUnderTest> BothLibraries(StandInSession& s) {
  Bytes pattern = MakeInitialPattern();
  rec::Put(pattern, 1, "Groove          ");
  return {{WindowId::PhanDrm, s.app.Libraries().Drums, MakeDrumLibraryRecord(Bytes(32, '\0'), "Kick"), "dtl",
           "drum sound"},
          {WindowId::PhanArp, s.app.Libraries().Patterns, pattern, "ptl", "pattern"}};
}

// Runs a command of the window's File button menu.
void FileCommand(LibraryWindow* w, const QString& caption) {
  QTest::mouseClick(w->mnpFile[0], Qt::LeftButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* command = nullptr;
  for (QAction* a : menu->actions())
    if (a->text().startsWith(caption)) command = a;
  menu->hide();
  ASSERT_NE(command, nullptr);
  command->trigger();
}

// A library file that does not load, chosen with Ctrl+O or dropped on the
// grid, changes nothing: the items, the file name, the caption and the
// changed mark stay, and the message says why. Save then writes the library
// over the file it came from, not over the file refused. Files of another
// form are among them (when the instrument's files are there): a copy of
// its PCG file under the library's extension, and bank files the program
// writes whose length is a whole number of items.
TEST_F(DrumWindowsTest, LibraryFilesThatDoNotLoadChangeNothingAndSayWhy) {
  const std::filesystem::path pcg = test::InstrumentFile("Factory_Triton.PCG");
  std::map<std::string, Bytes> banks;
  for (test::NamedBytes& f : test::FactoryBankFiles()) banks[f.name] = std::move(f.data);
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  KeyEventRouter keys(s.app.Keys());
  qApp->installEventFilter(&keys);
  for (LibraryUnderTest& lib : BothLibraries(s)) {
    SCOPED_TRACE(lib.ext);
    auto* w = dynamic_cast<LibraryWindow*>(s.app.Windows().Get(lib.id));
    ASSERT_NE(w, nullptr);
    w->show();
    const std::size_t size = lib.item.size();
    const std::filesystem::path mine = s.dir.path() / ("mine." + lib.ext);
    ASSERT_TRUE(WriteWholeFile(mine, lib.item + lib.item));
    chooser.Answers = {mine.string()};
    QTest::keyClick(w->GridX, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(w->GridX->rowCount(), 2);
    w->GridX->setCurrentCell(0, 1);
    QTest::keyClick(w->GridX, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w->GridX, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(w->GridX->rowCount(), 3);
    ASSERT_TRUE(lib.model.IsChanged());
    const std::vector<Bytes> items = lib.model.Items();
    const QString title = w->windowTitle();

    const std::filesystem::path odd = s.dir.path() / ("odd." + lib.ext);
    ASSERT_TRUE(WriteWholeFile(odd, Bytes(2 * size + 1, 'x')));
    const std::filesystem::path folder = s.dir.path() / ("folder." + lib.ext);
    std::filesystem::create_directory(folder);
    const std::filesystem::path missing = s.dir.path() / ("missing." + lib.ext);
    const std::filesystem::path huge = s.dir.path() / ("huge." + lib.ext);
    ASSERT_TRUE(WriteWholeFile(huge, ""));
    std::filesystem::resize_file(huge, kLibraryFileCap.Max + size);  // sparse
    const std::string unreadable = "\nThis file cannot be read.\nThis file cannot be loaded.";
    auto notALibrary = [&](const std::filesystem::path& path, const std::string& why) {
      return path.string() + "\nThis is not a " + lib.word + " library file: " + why + ".\nThis file cannot be loaded.";
    };
    struct Refused {
      std::filesystem::path path;
      std::string message;
    };
    std::vector<Refused> refused = {
        {odd, notALibrary(odd, "its " + std::to_string(2 * size + 1) + " bytes are not a whole number of " + lib.word +
                                   "s of " + std::to_string(size) + " bytes")},
        {folder, folder.string() + unreadable},
        {missing, missing.string() + unreadable},
        {huge, FileTooLargeMessage(huge, kLibraryFileCap)},
    };
    if (!pcg.empty()) {
      const std::filesystem::path copy = s.dir.path() / ("Factory_Triton." + lib.ext);
      std::filesystem::copy_file(pcg, copy);
      refused.push_back({copy, notALibrary(copy, "its 705960 bytes are not a whole number of " + lib.word + "s of " +
                                                     std::to_string(size) + " bytes")});
      // A combination bank is 512 drum sounds long, a program bank 216
      // patterns; the Triton LE's program bank in SysEx form is both.
      const bool drums = lib.ext == "dtl";
      const std::filesystem::path bank = s.dir.path() / ("bank." + lib.ext);
      ASSERT_TRUE(WriteWholeFile(bank, banks.at(drums ? "combination bank raw" : "program bank raw")));
      refused.push_back(
          {bank, notALibrary(bank, drums ? "in drum sound 1 of its 512, the high sample's number is 28001 (sample "
                                           "numbers run to 16383)"
                                         : "in pattern 1 of its 216, the length is 85 steps (at most 48)")});
      const std::filesystem::path sysex = s.dir.path() / ("sysex." + lib.ext);
      ASSERT_TRUE(WriteWholeFile(sysex, banks.at("LE program bank in SysEx form")));
      refused.push_back(
          {sysex, notALibrary(sysex, drums ? "in drum sound 1 of its 580, the high sample's memory code is 240 "
                                             "(memory codes run to 127)"
                                           : "in pattern 1 of its 203, the length is 116 steps (at most 48)")});
    }
    auto unchanged = [&] {
      EXPECT_TRUE(lib.model.Items() == items);
      EXPECT_EQ(w->GridX->rowCount(), 3);
      EXPECT_EQ(lib.model.FileName(), mine.string());
      EXPECT_EQ(w->windowTitle(), title);
      EXPECT_TRUE(lib.model.IsChanged());
    };
    for (const auto& file : refused) {
      SCOPED_TRACE(file.path.string());
      s.prompts.Messages.clear();
      s.prompts.SaveAnswers = {SaveAnswer::Discard};  // not saved first
      chooser.Answers = {file.path.string()};
      QTest::keyClick(w->GridX, Qt::Key_O, Qt::ControlModifier);
      EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{file.message});
      unchanged();
      // A dropped file is read first: refused, it asks nothing.
      s.prompts.Messages.clear();
      s.prompts.Questions.clear();
      EXPECT_TRUE(test::DropFileFromDesktop(w->GridX->viewport(), file.path));
      EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{file.message});
      EXPECT_TRUE(s.prompts.Questions.empty());
      unchanged();
    }

    const std::size_t shown = chooser.Shown.size();
    QTest::keyClick(w->GridX, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(chooser.Shown.size(), shown);
    Bytes saved;
    ASSERT_TRUE(ReadWholeFile(mine, saved));
    EXPECT_EQ(saved.size(), 3 * size);
    EXPECT_FALSE(lib.model.IsChanged());
    EXPECT_EQ(std::filesystem::file_size(odd), 2 * size + 1);
    std::filesystem::remove(huge);
  }
  qApp->removeEventFilter(&keys);
}

// Told to save the changed library first (Yes), Load Library, New and a drop
// stop when that save did not happen (the chooser was cancelled, the write
// failed): the changes stay, still marked changed, and no file is chosen.
// Told not to save (No), Load Library goes on.
TEST_F(DrumWindowsTest, LibraryLoadNewAndADropStopWhenTheSaveAskedForDidNotHappen) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  KeyEventRouter keys(s.app.Keys());
  qApp->installEventFilter(&keys);
  const std::filesystem::path plain = s.dir.path() / "plain";
  ASSERT_TRUE(WriteWholeFile(plain, "x"));  // a folder path through a plain file: nothing is written there
  for (LibraryUnderTest& lib : BothLibraries(s)) {
    SCOPED_TRACE(lib.ext);
    test::PutItems(lib.model, {lib.item, lib.item});
    auto* w = dynamic_cast<LibraryWindow*>(s.app.Windows().Get(lib.id));
    ASSERT_NE(w, nullptr);
    w->show();
    w->GridX->setCurrentCell(0, 1);
    QTest::keyClick(w->GridX, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w->GridX, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(w->GridX->rowCount(), 3);
    ASSERT_TRUE(lib.model.IsChanged());
    const std::vector<Bytes> items = lib.model.Items();
    const QString title = w->windowTitle();
    const std::filesystem::path other = s.dir.path() / ("other." + lib.ext);
    ASSERT_TRUE(WriteWholeFile(other, lib.item));

    const struct {
      const char* name;
      std::function<void()> run;
    } commands[] = {
        {"Load Library", [&] { FileCommand(w, "&Load Library"); }},
        {"New", [&] { FileCommand(w, "&New"); }},
        {"a drop", [&] { EXPECT_TRUE(test::DropFileFromDesktop(w->GridX->viewport(), other)); }},
    };
    const struct {
      const char* name;
      std::optional<std::string> answer;
      std::size_t messages;
    } saves[] = {{"chooser cancelled", std::nullopt, 0}, {"write failed", (plain / ("lib." + lib.ext)).string(), 1}};
    for (const auto& command : commands) {
      for (const auto& save : saves) {
        SCOPED_TRACE(std::string(command.name) + ", " + save.name);
        s.prompts.Messages.clear();
        s.prompts.SaveAnswers = {SaveAnswer::Save};  // save first
        chooser.Shown.clear();
        chooser.Answers = {save.answer, other.string()};
        command.run();
        ASSERT_EQ(chooser.Shown.size(), 1u);
        EXPECT_TRUE(chooser.Shown[0].Save);
        EXPECT_EQ(s.prompts.Messages.size(), save.messages);
        EXPECT_TRUE(lib.model.Items() == items);
        EXPECT_EQ(w->GridX->rowCount(), 3);
        EXPECT_TRUE(lib.model.IsChanged());
        EXPECT_EQ(lib.model.FileName(), "");
        EXPECT_EQ(w->windowTitle(), title);
      }
    }

    s.prompts.SaveAnswers = {SaveAnswer::Discard};
    chooser.Answers = {other.string()};
    FileCommand(w, "&Load Library");
    EXPECT_EQ(w->GridX->rowCount(), 1);
    EXPECT_FALSE(lib.model.IsChanged());
    EXPECT_EQ(lib.model.FileName(), other.string());
  }
  qApp->removeEventFilter(&keys);
}

// What the libraries refuse, the instrument's image does not take either:
// a drum kit dump whose key 0 names high sample 65535 is refused with the
// receive side's message and the kit stays as it was; a received parameter
// change setting a user pattern's step gate to 120 changes nothing. So the
// current key or pattern "Add Current" would take is always an item of its
// form. A library file loads, saves and loads back whole; offered as a
// file's items are, by any other means, an item of another form is left out
// by the library's one check, so the library always saves.
TEST_F(DrumWindowsTest, AnItemOfAnotherFormReachesNeitherTheImageNorALibrary) {
  ScriptedFileChooser chooser;
  s.app.FileDialogs().SetChooser(&chooser);
  KeyEventRouter keys(s.app.Keys());
  qApp->installEventFilter(&keys);
  const ModelProfile& p = s.app.Profile();
  for (int n = 0; n <= p.LastUserPattern; ++n) ASSERT_EQ(s.app.Patterns().PutUserPattern(n, MakeInitialPattern()), "");
  ASSERT_EQ(s.app.Image().PutDrumKit(2, MakeEmptyDrumKitData()), "");
  s.app.State().Edit.CurrentDrumKit = 2;

  // Kit 2 whose key 0 names high sample 65535 (high byte first).
  Bytes otherKit = MakeEmptyDrumKitData();
  rec::Set(otherKit, DrumKeyStart(0) + 2, 0xFF);
  rec::Set(otherKit, DrumKeyStart(0) + 3, 0xFF);
  // The instrument sends it as kit 2; then key 0 chosen in the Drum Kits grid.
  auto otherDrumKey = [&] {
    s.prompts.Messages.clear();
    s.app.Receive().ReceiveSysEx(p.SysExHeader + rec::Of({0x52, 1, 2, 0}) + EncodeSysexData(otherKit) + rec::Of({0xF7}));
    EXPECT_EQ(s.prompts.Messages,
              std::vector<std::string>{"The received drum kit dump was not taken: in drum kit 002, key 0: the high "
                                       "sample's number is 65535 (sample numbers run to 16383).\nNothing was replaced."});
    EXPECT_EQ(s.app.Image().DrumKit(2), MakeEmptyDrumKitData());
    s.app.Drums().OpenDrumKitsWindow();
    auto* kits = Window<BANKS_Drm>(WindowId::BANKS_Drm);
    ASSERT_NE(kits, nullptr);
    kits->RKGrid->setCurrentCell(1, 2);
    QTest::mouseClick(kits->RKGrid->viewport(), Qt::LeftButton, {},
                      kits->RKGrid->visualItemRect(kits->RKGrid->item(0, 2)).center());
    ASSERT_EQ(s.app.Drums().CurrentDrumKey, 0);
    QTest::mouseClick(kits->mnpFile[1], Qt::LeftButton);  // the library
  };
  // The instrument sets step 6's gate of user pattern 3 to 120.
  auto otherPattern = [&] {
    const int gate = 120;
    const Bytes before = s.app.Patterns().UserPattern(3);
    s.app.Receive().ReceiveSysEx(p.SysExHeader + rec::Of({0x6D, 0, 0, 3, 5, 0, 0, 7, gate >> 7, gate & 0x7F, 0xF7}));
    s.app.Receive().Road().ArParTmr().OnTick();
    EXPECT_EQ(s.app.Patterns().UserPattern(3), before);
    s.app.State().Edit.CurrentPattern = p.FirstUserPattern + 3;
    s.app.Windows().Show(WindowId::PhanArp);
  };
  Bytes pattern = MakeInitialPattern();
  rec::Put(pattern, 1, "Groove          ");
  Bytes otherPattern3 = MakeInitialPattern();
  rec::Set(otherPattern3, PatternStepByte(5, 2), 120);
  const struct {
    WindowId id;
    ItemLibrary& model;
    std::function<void()> makeCurrent;
    Bytes item;
    std::string ext, word, fault;
    Bytes other;  // an item of another form
  } libraries[] = {
      {WindowId::PhanDrm, s.app.Libraries().Drums, otherDrumKey, MakeDrumLibraryRecord(Bytes(32, '\0'), "Kick"), "dtl",
       "drum sound", "the high sample's number is 65535 (sample numbers run to 16383)",
       MakeDrumLibraryRecord(DrumKeyRecordOf(otherKit, 0), "Kick")},
      {WindowId::PhanArp, s.app.Libraries().Patterns, otherPattern, pattern, "ptl", "pattern",
       "the gate of step 6 is 120 (gates run to 101)", otherPattern3},
  };
  for (const auto& lib : libraries) {
    SCOPED_TRACE(lib.ext);
    const std::filesystem::path path = s.dir.path() / ("lib." + lib.ext);
    const Bytes three = lib.item + lib.item + lib.item;
    ASSERT_TRUE(WriteWholeFile(path, three));
    lib.makeCurrent();
    auto* w = dynamic_cast<LibraryWindow*>(s.app.Windows().Loaded(lib.id));
    ASSERT_TRUE(w && w->isVisible());
    chooser.Answers = {path.string()};
    QTest::keyClick(w->GridX, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(w->GridX->rowCount(), 3);

    EXPECT_FALSE(lib.model.IsChanged());

    // Saved, New, loaded again: whole.
    QTest::keyClick(w->GridX, Qt::Key_S, Qt::ControlModifier);
    FileCommand(w, "&New");
    ASSERT_EQ(w->GridX->rowCount(), 0);
    chooser.Answers = {path.string()};
    QTest::keyClick(w->GridX, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w->GridX->rowCount(), 3);
    EXPECT_EQ(lib.model.Items(), (std::vector<Bytes>{lib.item, lib.item, lib.item}));

    // The item offered as a file's items are, by other means: the library's
    // one check leaves it out, so the library stays as saved and saves whole.
    ASSERT_EQ(ItemLibraryRecordFault(lib.id == WindowId::PhanDrm ? LibraryItem::DrumSound : LibraryItem::Pattern,
                                      lib.other),
              lib.fault);
    const RecordsTaken taken = lib.model.TakeRecords({lib.other}, LibraryTake::Import);
    EXPECT_EQ(taken.LeftOut, 1);
    EXPECT_EQ(taken.Why, "in " + lib.word + " 1 of its 1, " + lib.fault);
    EXPECT_EQ(lib.model.Items(), (std::vector<Bytes>{lib.item, lib.item, lib.item}));
    lib.model.SwapRows(1, 3);  // an edit marks the library; the order stays
    s.prompts.Messages.clear();
    QTest::keyClick(w->GridX, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(s.prompts.Messages.empty());
    Bytes saved;
    ASSERT_TRUE(ReadWholeFile(path, saved));
    EXPECT_EQ(saved, three);
    EXPECT_FALSE(lib.model.IsChanged());
    w->hide();
  }
  qApp->removeEventFilter(&keys);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// A drum sound library of thousands of sounds: its grid has cells for the
// rows it shows only. A rename through the cell's box writes that row, the
// other rows keeping their cells as they were; Delete (Ctrl+Del) and Paste
// Add (Ctrl+V) move the rows after the current one, whose names follow while
// their numbers stay; rows far below get no cells from any of it, and the
// last rows, the scroll bar dragged to the end, show theirs.
TEST_F(DrumWindowsTest, ALargeDrumLibraryHasCellsForTheRowsShownAndAnEditWritesItsRows) {
  KeyEventRouter keys(s.app.Keys());
  qApp->installEventFilter(&keys);
  constexpr int kCount = 3000;
  ItemLibrary& model = s.app.Libraries().Drums;
  std::vector<Bytes> items;
  for (int i = 0; i < kCount; ++i)
    items.push_back(MakeDrumLibraryRecord(Bytes(32, '\0'), "sound" + std::to_string(i)));
  test::PutItems(model, items);
  auto* lib = Window<PhanDrm>(WindowId::PhanDrm);
  ASSERT_NE(lib, nullptr);
  lib->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lib));
  QTableWidget* g = lib->GridX;
  ASSERT_EQ(g->rowCount(), kCount);
  auto name = [g](int r) { return test::CellText(g, r, 1).trimmed(); };
  auto modelName = [&model](int r) {
    return QString::fromLatin1(model.NameOf(model.Items()[static_cast<std::size_t>(r)])).trimmed();
  };
  EXPECT_EQ(name(0), "sound0");
  EXPECT_EQ(name(5), "sound5");
  EXPECT_LE(test::RowsWithCells(g), ShownRows::kBlockRows);
  EXPECT_EQ(g->item(kCount - 1, 1), nullptr);

  QTableWidgetItem* first = g->item(0, 1);
  QTableWidgetItem* second = g->item(1, 1);
  const QRect cell = g->visualItemRect(second);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(lib->ReText->isVisible());
  lib->ReText->clear();
  QTest::keyClicks(lib->ReText, "Renamed");
  QTest::keyClick(lib->ReText, Qt::Key_Return);
  EXPECT_EQ(modelName(1), "Renamed");
  EXPECT_EQ(name(1), "Renamed");
  EXPECT_EQ(g->item(1, 1), second);
  EXPECT_EQ(g->item(0, 1), first);
  EXPECT_EQ(name(0), "sound0");

  auto click = [g](int r) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, 1)).center());
  };
  click(2);
  QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(g->rowCount(), kCount - 1);
  EXPECT_EQ(name(2), "sound3");
  EXPECT_EQ(name(3), "sound4");
  EXPECT_EQ(g->item(2, 0)->text(), "2");
  EXPECT_EQ(g->item(0, 1), first);

  click(0);
  QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
  click(2);
  QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(g->rowCount(), kCount);
  EXPECT_EQ(name(2), modelName(2));
  EXPECT_EQ(name(3), "sound3");
  EXPECT_EQ(g->item(3, 0)->text(), "3");
  EXPECT_EQ(g->item(0, 1), first);
  EXPECT_LE(test::RowsWithCells(g), ShownRows::kBlockRows);

  QScrollBar* bar = g->verticalScrollBar();
  bar->setValue(bar->maximum());
  QCoreApplication::processEvents();
  EXPECT_EQ(name(kCount - 1), "sound2999");
  EXPECT_EQ(name(kCount - 2), modelName(kCount - 2));
  EXPECT_EQ(g->item(kCount / 2, 0), nullptr);
  EXPECT_LE(test::RowsWithCells(g), 2 * ShownRows::kBlockRows);
}

}  // namespace
}  // namespace pel
