// What had no place is named, once, through the user's roads: the PCG
// Manager's Load to PCG Bank (from the editor and from a file) into a
// shorter program, MOSS or combination bank, its Load Bank of drum kits and
// patterns into a file holding fewer; the Bank Manager's Load from File
// names the file with what it left out, and its Transfer All to Editor says
// everything it placed in one message. The PCG Manager's bank buttons show
// each part by the model's own count of its banks, both managers name one
// file's banks the model has no place for alike, and both send a bank of
// full records to the Triton LE's editor in its form alike.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/record_forms.h"
#include "app/ui/key_event_router.h"
#include "files/image_parts.h"
#include "files/pcg_slot.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "shell/ui/window_hooks.h"
#include "support/records.h"
#include "support/test_paths.h"
#include "support/ui/main_window_session.h"
#include "support/ui/popup_menus.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

Bytes Be32(std::uint32_t v) {
  return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
Bytes Chunk(const std::string& id, const Bytes& data) { return id + Be32(static_cast<std::uint32_t>(data.size())) + data; }
Bytes BankChunk(const std::string& id, std::uint32_t bankId, int size, const Bytes& records) {
  const auto count = static_cast<std::uint32_t>(records.size() / static_cast<std::size_t>(size));
  return Chunk(id, Be32(count) + Be32(static_cast<std::uint32_t>(size)) + Be32(bankId) + records);
}
Bytes Pcg(const Bytes& chunks) { return "KORG" + Bytes{0x50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0} + Chunk("PCG1", chunks); }
// `count` records, each `record` named `name` and its number.
Bytes Named(const Bytes& record, const std::string& name, int count) {
  Bytes out;
  for (int k = 0; k < count; ++k) {
    Bytes r = record;
    std::string text = name + " " + std::to_string(k);
    text.resize(16, ' ');
    rec::Put(r, 1, text);
    out += r;
  }
  return out;
}

class NoPlaceNamedTest : public ::testing::Test, protected test::MainWindowSession {
 protected:
  explicit NoPlaceNamedTest(int button) : test::MainWindowSession(button) {
    InstallBankManagerWindow(app, window.get());
    HookBankManagerWindow(app, commands.Services);
    InstallPcgManagerWindow(app, window.get());
    window->show();
    // A file taken whole in the Bank Manager shows its contents modally: closed.
    QObject::connect(&contents_, &QTimer::timeout, [this] {
      if (auto* w = dynamic_cast<Tri_Load*>(app.Windows().Loaded(WindowId::Tri_Load)); w && w->Contents->isVisible())
        w->Contents->accept();
    });
    contents_.start(5);
    prompts.Messages.clear();
  }

  fs::path Write(const std::string& name, const Bytes& data) {
    const fs::path path = dir.path() / name;
    EXPECT_TRUE(WriteWholeFile(path, data));
    return path;
  }
  // A file opened in the PCG Manager with its Ctrl+O, the window active.
  Cnt_PCG* OpenInPcgManager(const fs::path& path) {
    app.Windows().Show(WindowId::Cnt_PCG);
    auto* pcg = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
    if (!pcg) return nullptr;
    KeyEventRouter router(app.Keys());
    qApp->installEventFilter(&router);
    chooser.Answers = {path.string(), std::nullopt};
    QKeyEvent ctrlO(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
    QApplication::sendEvent(pcg, &ctrlO);
    qApp->removeEventFilter(&router);
    pcg->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(pcg));
    return pcg;
  }
  // An item of a PCG Manager panel's menu chosen as the user does, a file
  // chooser answered with `file` when one is given; what it said.
  std::vector<std::string> Choose(Cnt_PCG* pcg, int panel, const std::vector<QString>& path, const fs::path& file = {}) {
    prompts.Messages.clear();
    chooser.Answers = {file.string()};
    QAction* item = test::PoppedUpItem(pcg->mnpFile[static_cast<std::size_t>(panel)], path);
    EXPECT_NE(item, nullptr) << path.back().toStdString();
    if (item) {
      EXPECT_TRUE(item->isEnabled()) << path.back().toStdString();
      item->trigger();
    }
    return prompts.Messages;
  }
  Tri_Load* Bank() { return dynamic_cast<Tri_Load*>(app.Windows().Get(WindowId::Tri_Load)); }
  void ChooseInBankManager(const std::vector<QString>& path) {
    QAction* item = test::PoppedUpItem(Bank()->mnpFile[0], path);
    ASSERT_NE(item, nullptr) << path.back().toStdString();
    item->trigger();
  }
  const PcgSlot& Records() { return app.PcgDocument().Records(); }
  static QPoint RowPoint(QListWidget* list, int row) { return list->visualItemRect(list->item(row)).center(); }
  static void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers mods = {}) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, RowPoint(list, row));
  }
  // A right click on a row, then the popup's item of that object name, chosen.
  static void PopupItem(QListWidget* list, int row, const char* name) {
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, RowPoint(list, row));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == name) item = a;
    menu->hide();
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
  }
  // A PCG file whose program bank A, MOSS bank F and combination bank A hold
  // 64 records each.
  fs::path ShortBanksPcg() {
    return Write("short-banks.pcg",
                 Pcg(Chunk("PRG1", BankChunk("PBK1", 0, form::kProgram, Named(MakeInitialProgram(kModelTritonStudio), "Prog", 64)) +
                                       BankChunk("MBK1", 0, form::kMossProgram, Named(MakeInitialMossProgram(), "Moss", 64))) +
                     Chunk("CMB1", BankChunk("CBK1", 0, form::kCombi, Named(MakeInitialCombi(kModelTritonStudio), "Combi", 64)))));
  }

 private:
  QTimer contents_;
};

// The Triton (64 kits, 232 patterns).
class TritonNoPlaceTest : public NoPlaceNamedTest {
 protected:
  TritonNoPlaceTest() : NoPlaceNamedTest(0) {}
};

// The Triton Studio, with bank F.
class StudioNoPlaceTest : public NoPlaceNamedTest {
 protected:
  StudioNoPlaceTest() : NoPlaceNamedTest(2) {}
};

// Factory_Triton.PCG (16 kits, 200 patterns) open in the PCG Manager on a
// Triton whose editor holds 64 distinct kits and 232 patterns: Load Bank >
// User Drum Kits (User Patterns) takes 000-015 (000-199) and says that
// 016-063 (200-231) had no place; a file of the 64 kits (232 patterns)
// through Load Bank > From File says the same of its items, naming the file.
TEST_F(TritonNoPlaceTest, ThePcgManagersKitAndPatternLoadsNameWhatHadNoPlace) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_Triton.PCG");
  Bytes kits, patterns;
  std::vector<Bytes> kitList, patternList;
  for (int k = 0; k < 64; ++k) kitList.push_back(test::FormedDrumKit(1000 + k)), kits += kitList.back();
  for (int n = 0; n < 232; ++n) patternList.push_back(test::FormedPattern(2000 + n)), patterns += patternList.back();
  ASSERT_EQ(app.Image().PutDrumKits(kitList), "");
  ASSERT_EQ(app.Image().PutPatterns(patternList), "");
  const fs::path kitFile = Write("TRITON.DKB", kits), patternFile = Write("TRITON.PTB", patterns);
  Cnt_PCG* pcg = OpenInPcgManager(factory);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(pcg->PCGList[2]->count(), 16);
  ASSERT_EQ(pcg->PCGList[3]->count(), 200);

  const std::string kitsHeld = "drum kits; this PCG File holds 16.\nDrum kits 000-015 were taken; 016-063 were left out.";
  const std::string patternsHeld =
      "patterns; this PCG File holds 200.\nUser patterns 000-199 were taken; 200-231 were left out.";
  struct Case {
    const char* name;
    int panel;
    std::vector<QString> path;
    fs::path file;
    std::string said;
  };
  const Case cases[] = {
      {"the editor's kits", 3, {"&Load Bank", "User Drum Kits"}, {}, "The editor's drum kits\nThe editor holds 64 " + kitsHeld},
      {"the editor's patterns", 4, {"&Load Bank", "&User Patterns"}, {}, "The editor's patterns\nThe editor holds 232 " + patternsHeld},
      {"a kit file", 3, {"&Load Bank", "&From File"}, kitFile, kitFile.string() + "\nThis file holds 64 " + kitsHeld},
      {"a pattern file", 4, {"&Load Bank", "&From File"}, patternFile, patternFile.string() + "\nThis file holds 232 " + patternsHeld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each from the file as opened.
    ASSERT_NE(OpenInPcgManager(factory), nullptr);
    EXPECT_EQ(Choose(pcg, c.panel, c.path, c.file), std::vector<std::string>{c.said});
    const std::map<int, Bytes> held = c.panel == 3 ? PcgDrumKitsByNumber(Records()) : PcgPatternsByNumber(Records());
    ASSERT_EQ(held.size(), c.panel == 3 ? 16u : 200u);
    for (const auto& [n, item] : held)
      EXPECT_EQ(item, (c.panel == 3 ? kitList : patternList)[static_cast<std::size_t>(n)]) << n;
    prompts.SaveAnswers = {SaveAnswer::Discard};  // the next open drops the change
  }
  pcg->hide();
}

// A PCG file whose program bank A, MOSS bank F and combination bank A hold
// 64 records each: the editor's 128-record banks loaded into them through
// Load to PCG Bank > Program Bank A (F, Combi Bank A), and bank files of
// 128 through From File, replace the 64 and say that the other 64 had no
// place, by the slots they were offered: the editor's bank's, or for a
// file's records the bank's they were loaded into (the runs keep the bank
// letter on every road).
TEST_F(StudioNoPlaceTest, ThePcgManagersBankLoadsNameWhatHadNoPlace) {
  const fs::path pcgFile = ShortBanksPcg();
  ASSERT_TRUE(app.Image().ProgramBankPresent(kMossBank));
  const fs::path programs = Write("programs.pbk", Named(MakeInitialProgram(kModelTritonStudio), "File Prog", 128));
  const fs::path combis = Write("combis.cbk", Named(MakeInitialCombi(kModelTritonStudio), "File Combi", 128));
  const fs::path moss = Write("moss.pbk", Named(MakeInitialMossProgram(), "File Moss", 128));
  Cnt_PCG* pcg = OpenInPcgManager(pcgFile);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(prompts.Messages, std::vector<std::string>{});

  const std::string programsHeld = "; Program Bank A of this PCG File holds 64.\nA000-A063 were replaced; ";
  const std::string mossHeld = "; Program Bank F of this PCG File holds 64.\nF000-F063 were replaced; ";
  const std::string combisHeld = "; Combination Bank A of this PCG File holds 64.\nA000-A063 were replaced; ";
  struct Case {
    const char* name;
    bool bankF;
    int panel;
    std::vector<QString> path;
    fs::path file;
    std::string said;
    std::string first;  // the name of the bank's first item once loaded
  };
  const Case cases[] = {
      {"the editor's program bank A", false, 1, {"&Load to PCG Bank A from", "Program Bank &A"}, {},
       "Program Bank A of the editor\nThis bank holds 128 programs" + programsHeld +
           "A064-A127 had no place and were left out.",
       Bytes(app.Image().Program(0, 0).substr(0, 16))},
      {"a program bank file", false, 1, {"&Load to PCG Bank A from", "&From File"}, programs,
       programs.string() + "\nThis file holds 128 programs" + programsHeld + "A064-A127 had no place and were left out.",
       "File Prog 0     "},
      {"the editor's combination bank A", false, 2, {"&Load to PCG Bank A from", "Combi Bank &A"}, {},
       "Combination Bank A of the editor\nThis bank holds 128 combinations" + combisHeld +
           "A064-A127 had no place and were left out.",
       Bytes(app.Image().Combi(0, 0).substr(0, 16))},
      {"a combination bank file", false, 2, {"&Load to PCG Bank A from", "&From File"}, combis,
       combis.string() + "\nThis file holds 128 combinations" + combisHeld + "A064-A127 had no place and were left out.",
       "File Combi 0    "},
      {"the editor's bank F", true, 1, {"&Load to PCG Bank F from", "Program Bank &F"}, {},
       "Program Bank F of the editor\nThis bank holds 128 MOSS programs" + mossHeld +
           "F064-F127 had no place and were left out.",
       Bytes(app.Image().Program(kMossBank, 0).substr(0, 16))},
      {"a MOSS bank file", true, 1, {"&Load to PCG Bank F from", "&From File"}, moss,
       moss.string() + "\nThis file holds 128 MOSS programs" + mossHeld + "F064-F127 had no place and were left out.",
       "File Moss 0     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(OpenInPcgManager(pcgFile), nullptr);
    if (c.bankF) {
      for (QToolButton* b : pcg->BnCom)
        if (b->property("bank").toInt() == kPcgMossBankIndex) QTest::mouseClick(b, Qt::LeftButton);
      ASSERT_EQ(Records().SelectedBank, kPcgMossBankIndex);
    }
    EXPECT_EQ(Choose(pcg, c.panel, c.path, c.file), std::vector<std::string>{c.said});
    QListWidget* list = pcg->PCGList[c.panel == 1 ? 0 : 1];
    ASSERT_EQ(list->count(), 64) << "the bank keeps its 64 places";
    EXPECT_EQ(list->item(0)->text().toStdString(), "000 " + c.first);
    EXPECT_EQ(list->item(63)->text().toStdString().substr(0, 4), "063 ");
    prompts.SaveAnswers = {SaveAnswer::Discard};
  }
  pcg->hide();
}

// Ten programs (combinations) of bank A copied from its list and pasted at
// 060 of its 64: 060-063 take the first four, and one message says that the
// other six had no place.
TEST_F(StudioNoPlaceTest, APastePastTheBanksLastItemNamesWhatHadNoPlace) {
  Cnt_PCG* pcg = OpenInPcgManager(ShortBanksPcg());
  ASSERT_NE(pcg, nullptr);
  for (const int l : {0, 1}) {
    SCOPED_TRACE(l == 0 ? "programs" : "combinations");
    QListWidget* list = pcg->PCGList[static_cast<std::size_t>(l)];
    ASSERT_EQ(list->count(), 64);
    const std::string name = l == 0 ? "Prog " : "Combi ";
    ClickRow(list, 0);
    ClickRow(list, 9, Qt::ShiftModifier);
    PopupItem(list, 9, "mnuCopyI");
    prompts.Messages.clear();
    ClickRow(list, 60);
    PopupItem(list, 60, "mnuPasteI");
    EXPECT_EQ(prompts.Messages,
              std::vector<std::string>{std::string("4 of the 10 copied ") + (l == 0 ? "programs" : "combinations") +
                                       " were pasted into A060-A063; the other 6 had no place and were left out."});
    ASSERT_EQ(list->count(), 64);
    for (int r = 0; r < 4; ++r) {
      std::string shown = name + std::to_string(r);
      shown.resize(16, ' ');
      EXPECT_EQ(list->item(60 + r)->text().toStdString(), std::to_string(60 + r).insert(0, "0") + " " + shown) << r;
    }
  }
  pcg->hide();
}

// A PCG file of a program bank of 20, kits 032-047 and patterns 216-231,
// opened in the Bank Manager by Load from File and given to the editor by
// Transfer All to Editor: the note of what the image took names the file
// (the new image's other places held nothing: they are not "left as they
// were"), and the transfer says the bank's slots, the kits and the patterns
// in one message (the editor's other places were left as they were).
TEST_F(TritonNoPlaceTest, TransferAllSaysEveryPlacementInOneMessage) {
  Bytes kits, patterns;
  for (int k = 0; k < 16; ++k) kits += test::FormedDrumKit(50 + k);
  for (int n = 0; n < 16; ++n) patterns += test::FormedPattern(60 + n);
  const fs::path file =
      Write("parts.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 1, form::kProgram, Named(MakeInitialProgram(kModelTriton), "Twenty", 20))) +
                             Chunk("DKT1", BankChunk("DBK1", 2, form::kDrumKit, kits)) +
                             Chunk("ARP1", BankChunk("ABK1", 2, form::kPattern, patterns))));
  commands.BanksManager();
  ASSERT_TRUE(Bank()->isVisible());
  chooser.Answers = {file.string()};
  prompts.Messages.clear();
  ChooseInBankManager({"&Load from File\tCtrl+O"});
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{file.string() +
                                                       "\nDrum kits 032-047 were taken; 000-031 and 048-063 held "
                                                       "nothing.\nUser patterns 216-231 were taken; 000-215 held "
                                                       "nothing."});
  const std::string kitSentence = "Drum kits 032-047 were taken; 000-031 and 048-063 were left as they were.";
  const std::string patternSentence = "User patterns 216-231 were taken; 000-215 were left as they were.";

  prompts.Messages.clear();
  ChooseInBankManager({"Transfer All to &Editor"});
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"Program Bank B of " + file.string() +
                                     "\nThis bank holds 20 programs: they replaced B000-B019; B020-B127 kept what they "
                                     "held.\n\nThe drum kits of " + file.string() + "\n" + kitSentence +
                                     "\n\nThe patterns of " + file.string() + "\n" + patternSentence});
  EXPECT_EQ(app.Image().Program(1, 0).substr(0, 16), "Twenty 0        ");
  EXPECT_EQ(app.Image().DrumKit(32), kits.substr(0, form::kDrumKit));
  Bank()->hide();
}

// The lines of a message that name the banks a file holds and the model has
// no place for, up to (not with) the line that says what became of them.
std::string BanksNamed(const std::string& message) {
  const std::size_t from = message.find("This PCG File holds banks");
  if (from == std::string::npos) return {};
  const std::size_t to = message.find("\nThey ", from);
  return message.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

struct ModelCase {
  const char* name;
  int button;           // the model chooser's button
  const char* model;    // the model's name
  int noCombiBank;      // the bank button of no combination bank (bank F aside)
  const char* buttons;  // the bank buttons' captions
  const char* noPlace;  // the lines naming the banks of the test file the model lacks
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class ModelBanksTest : public NoPlaceNamedTest, public ::testing::WithParamInterface<ModelCase> {
 protected:
  ModelBanksTest() : NoPlaceNamedTest(GetParam().button) {}
  // A file opened in the PCG Manager by its File panel's Load PCG File;
  // what it said.
  std::vector<std::string> OpenedInPcgManager(const fs::path& path) {
    app.Windows().Show(WindowId::Cnt_PCG);
    pcg_ = dynamic_cast<Cnt_PCG*>(app.Windows().Loaded(WindowId::Cnt_PCG));
    if (!pcg_) {
      ADD_FAILURE() << "no PCG Manager";
      return {};
    }
    return Choose(pcg_, 0, {"&Load PCG File\tCtrl+O"}, path);
  }
  // A file opened in the Bank Manager by Load from File; what it said.
  std::vector<std::string> OpenedInBankManager(const fs::path& path) {
    commands.BanksManager();
    EXPECT_TRUE(Bank()->isVisible());
    prompts.Messages.clear();
    chooser.Answers = {path.string(), std::nullopt};
    ChooseInBankManager({"&Load from File\tCtrl+O"});
    return prompts.Messages;
  }
  QToolButton* BankButton(const QString& caption) {
    for (QToolButton* b : pcg_->BnCom)
      if (b->text() == caption) return b;
    return nullptr;
  }

  Cnt_PCG* pcg_ = nullptr;
};

// A file holding program and combination banks A-E and the expansion bank
// A of both: the PCG Manager's buttons are the model's program banks, and
// the button of a bank the model has no combination bank of (E on the Triton
// KBD, D on the Triton LE) shows the program list alone, names no
// combination bank and opens no Combi menu. The banks the model lacks are
// named when the file opens, in the PCG Manager and in the Bank Manager
// alike.
TEST_P(ModelBanksTest, EachPartFollowsItsOwnBankCountAndBothManagersNameWhatHasNoPlace) {
  const ModelCase& c = GetParam();
  ASSERT_EQ(app.Profile().ModelName, c.model);
  Bytes programs, combis;
  for (std::uint32_t b = 0; b < 5; ++b) {
    programs += BankChunk("PBK1", b, form::kProgram, Named(MakeInitialProgram(kModelTriton), "Prog", 4));
    combis += BankChunk("CBK1", b, form::kCombi, Named(MakeInitialCombi(kModelTriton), "Combi", 4));
  }
  programs += BankChunk("PBK1", 0x20000, form::kProgram, Named(MakeInitialProgram(kModelTriton), "Prog", 4));
  combis += BankChunk("CBK1", 0x20000, form::kCombi, Named(MakeInitialCombi(kModelTriton), "Combi", 4));
  const fs::path file = Write("banks.pcg", Pcg(Chunk("PRG1", programs) + Chunk("CMB1", combis)));
  const std::string named = std::string("This PCG File holds banks the ") + c.model + " has no place for:\n" + c.noPlace;

  EXPECT_EQ(OpenedInPcgManager(file), std::vector<std::string>{file.string() + "\n" + named +
                                                              "\nThey are not shown; the file keeps them when it is saved."});
  ASSERT_NE(pcg_, nullptr);
  QString captions;
  for (QToolButton* b : pcg_->BnCom) captions += (captions.isEmpty() ? "" : " ") + b->text();
  EXPECT_EQ(captions.toStdString(), c.buttons);
  const QString letter(QChar('A' + c.noCombiBank));
  for (const QString& bank : {QString(QChar('A' + c.noCombiBank - 1)), letter}) {
    SCOPED_TRACE(bank.toStdString());
    QToolButton* button = BankButton(bank);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    const bool combis = bank != letter;
    EXPECT_EQ(pcg_->Frames[0]->title(), "Program Bank " + bank);
    EXPECT_EQ(pcg_->PCGList[0]->count(), 4);
    EXPECT_FALSE(pcg_->PCGList[0]->isHidden());
    EXPECT_EQ(pcg_->Frames[1]->title(), combis ? "Combination Bank " + bank : "Combination Bank");
    EXPECT_EQ(pcg_->PCGList[1]->isHidden(), !combis);
    QTest::mouseClick(pcg_->mnpFile[2], Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_EQ(menu != nullptr, combis) << "the Combi panel's menu";
    if (menu) menu->hide();
  }
  pcg_->hide();

  EXPECT_EQ(OpenedInBankManager(file), std::vector<std::string>{file.string() + "\n" + named + "\nThey were left out."});
  Bank()->hide();
}

// Each instrument file there is, opened on each model: the PCG Manager and
// the Bank Manager name the same banks as having no place (or none).
TEST_P(ModelBanksTest, TheInstrumentFilesBanksWithoutAPlaceAreNamedAlikeByBothManagers) {
  int files = 0;
  for (const char* name : {"Factory_Triton.PCG", "Factory_TritonExtreme.PCG", "GUITAR.PCG"}) {
    const fs::path path = test::InstrumentFile(name);
    if (path.empty()) continue;
    ++files;
    SCOPED_TRACE(name);
    const std::vector<std::string> pcg = OpenedInPcgManager(path);
    ASSERT_NE(pcg_, nullptr);
    EXPECT_EQ(pcg_->windowTitle().toStdString(), "PCG Manager - " + path.string());
    pcg_->hide();
    const std::vector<std::string> bank = OpenedInBankManager(path);
    Bank()->hide();
    const std::string pcgNamed = pcg.empty() ? std::string() : BanksNamed(pcg.front());
    EXPECT_EQ(pcgNamed, bank.empty() ? std::string() : BanksNamed(bank.front()));
    if (std::string(name) == "Factory_TritonExtreme.PCG") {
      EXPECT_NE(pcgNamed.find(std::string("Combination Banks ") + char('A' + GetParam().noCombiBank) + ", "),
                std::string::npos)
          << pcgNamed;
    }
  }
  if (files == 0) GTEST_SKIP() << "no instrument files";
}

const ModelCase kModelCases[] = {
    {"TritonKbd", 0, "Triton KBD", 4, "A B C D E F", "Program Bank EXB-A\nCombination Banks E, EXB-A"},
    {"TritonLe", 3, "Triton LE", 3, "A B C D", "Program Banks E, EXB-A\nCombination Banks D, E, EXB-A"},
};
INSTANTIATE_TEST_SUITE_P(Models, ModelBanksTest, ::testing::ValuesIn(kModelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The Triton LE.
class LeNoPlaceTest : public NoPlaceNamedTest {
 protected:
  LeNoPlaceTest() : NoPlaceNamedTest(3) {}
};

// Factory_Triton.PCG on the Triton LE: its bank A of 540-byte programs (its
// combination bank A of 448-byte combinations) sent to the editor's bank A by
// the PCG Manager's Send To, and by the Bank Manager's Transfer All to
// Editor, reaches it narrowed to the LE's form alike, through the one
// conversion; nothing is refused.
TEST_F(LeNoPlaceTest, BothManagersSendAFullBankToTheLesEditorAlike) {
  PEL_REQUIRE_INSTRUMENT_FILE(factory, "Factory_Triton.PCG");
  ASSERT_TRUE(app.Profile().IsLE());
  struct Case {
    const char* what;
    bool programs;
    int panel;
    QString item;
  };
  const Case cases[] = {{"programs", true, 1, "Program Bank &A"}, {"combinations", false, 2, "Combi Bank &A"}};
  const auto narrowed = [this](bool programs, int n) {
    return programs ? ConvertProgramToCompact(GetPcgProgramOfBank(Records(), 0, n))
                    : ConvertCombiToCompact(GetPcgCombi(Records(), n));
  };
  const auto editorBank = [this](bool programs) {
    return programs ? app.Image().ProgramBank(0) : app.Image().CombiBank(0);
  };
  prompts.Messages.clear();
  Cnt_PCG* pcg = OpenInPcgManager(factory);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(prompts.Messages.size(), 1u) << "the banks the Triton LE has no place for";
  ASSERT_EQ(Records().SelectedBank, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Bytes> expected;
    for (int n = 0; n < 128; ++n) expected.push_back(narrowed(c.programs, n));
    ASSERT_EQ(expected[0].size(), static_cast<std::size_t>(c.programs ? form::kLeProgram : form::kLeCombi));
    ASSERT_FALSE(editorBank(c.programs) == expected);
    prompts.Questions.clear();
    prompts.Answers = {true};
    EXPECT_EQ(Choose(pcg, c.panel, {"Send To", c.item}), std::vector<std::string>{});
    EXPECT_EQ(prompts.Questions, std::vector<std::string>{"Send bank to Triton LE?"});
    EXPECT_TRUE(editorBank(c.programs) == expected);
  }
  pcg->hide();

  // The editor's banks A as they were, then the file's by Transfer All.
  ASSERT_EQ(app.Image().PutProgramBank(0, std::vector<Bytes>(128, MakeInitialProgram(kModelTritonLE))), "");
  ASSERT_EQ(app.Image().PutCombiBank(0, std::vector<Bytes>(128, MakeInitialCombi(kModelTritonLE))), "");
  commands.BanksManager();
  chooser.Answers = {factory.string()};
  ChooseInBankManager({"&Load from File\tCtrl+O"});
  prompts.Messages.clear();
  ChooseInBankManager({"Transfer All to &Editor"});
  for (const std::string& said : prompts.Messages) EXPECT_EQ(said.find("Not loaded"), std::string::npos) << said;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int n = 0; n < 128; ++n)
      ASSERT_EQ(c.programs ? app.Image().Program(0, n) : app.Image().Combi(0, n), narrowed(c.programs, n)) << n;
  }
  Bank()->hide();
}

}  // namespace
}  // namespace pel
