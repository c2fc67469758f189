// What the Bank Manager, the PCG Manager and the Global Settings window say
// of a file they do not take whole, through the user's roads: a file of no
// part's form dropped on any of the Bank Manager's five grids says why once
// and changes nothing; a global settings file of the other model's size is
// taken at this model's size on every road, saying how many bytes it held;
// a PCG file holding two MOSS banks or an expansion bank past EXB-H is
// refused by both managers in the user's words, and a MOSS bank under a GM
// bank's number is bank F in both.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/ui/key_event_router.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/global_windows.h"
#include "files/all_data_file.h"
#include "files/bank_manager_images.h"
#include "files/part_files.h"
#include "files/pcg_slot.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "shell/ui/window_hooks.h"
#include "support/ui/desktop_drop.h"
#include "support/ui/main_window_session.h"
#include "support/ui/popup_menus.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

const AllDataStamp kStamp{"1.2.3", "d", "t"};

Bytes Be32(std::uint32_t v) {
  return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
Bytes Chunk(const std::string& id, const Bytes& data) { return id + Be32(static_cast<std::uint32_t>(data.size())) + data; }
// A bank chunk of `records` (whole records of `size` bytes) under `bankId`.
Bytes BankChunk(const std::string& id, std::uint32_t bankId, int size, const Bytes& records) {
  const auto count = static_cast<std::uint32_t>(records.size() / static_cast<std::size_t>(size));
  return Chunk(id, Be32(count) + Be32(static_cast<std::uint32_t>(size)) + Be32(bankId) + records);
}
// A PCG file of the keyboard Triton holding `chunks` in its "PCG1" chunk.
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

class BankManagerSaysTest : public ::testing::Test, protected test::MainWindowSession {
 protected:
  explicit BankManagerSaysTest(int button = 2) : test::MainWindowSession(button) {
    InstallBankManagerWindow(app, window.get());
    HookBankManagerWindow(app, commands.Services);
    InstallPcgManagerWindow(app, window.get());
    InstallArpGlobalWindows(app, window.get());
    window->show();
    // A file taken whole shows the contents window modally: it is closed.
    QObject::connect(&contents_, &QTimer::timeout, [this] {
      if (auto* w = dynamic_cast<Tri_Load*>(app.Windows().Loaded(WindowId::Tri_Load)); w && w->Contents->isVisible())
        w->Contents->accept();
    });
    contents_.start(5);
    prompts.Messages.clear();  // what the start said (no GM program file here)
  }

  Tri_Load* Bank() { return dynamic_cast<Tri_Load*>(app.Windows().Get(WindowId::Tri_Load)); }
  const TritonImage& Image() { return Bank()->Manager().Image(); }
  bool Changed() { return app.BankManagerFile(Bank()->Manager().CurrentImage).IsChanged(); }
  Bytes ImageFile() { return BuildAllDataFile(app.Profile(), Image(), kStamp); }
  // An item of a Bank Manager panel's menu, chosen as the user does.
  void ChoosePanelItem(int panel, const std::vector<QString>& path) {
    QAction* item = test::PoppedUpItem(Bank()->mnpFile[static_cast<std::size_t>(panel)], path);
    ASSERT_NE(item, nullptr) << path.back().toStdString();
    item->trigger();
  }
  // The Bank Manager on image 1, filled from the editor and saved (so
  // unchanged): every grid shown.
  void BankManagerWithEveryPart() {
    commands.BanksManager();
    ASSERT_TRUE(Bank()->isVisible());
    ChoosePanelItem(0, {"Load &All User Banks Data"});
    chooser.Answers = {(dir.path() / "every.tri").string()};
    ChoosePanelItem(0, {"&Save As...\tCtrl+S"});
    ASSERT_FALSE(Changed());
    for (int g = 0; g < 5; ++g) ASSERT_FALSE(Bank()->TRMGrid[static_cast<std::size_t>(g)]->isHidden()) << g;
    prompts.Messages.clear();
    chooser.Shown.clear();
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
    return pcg;
  }

 private:
  QTimer contents_;
};

// A text file named notes.txt or bad.pcg, a 300-byte bad.syx and a
// 65,000-byte bank.pcg.bak, dropped on each of the five grids: one message
// each ("not supported" for a file named as one the program reads, else
// what the grid's reader says it is not); the image and its mark stay.
TEST_F(BankManagerSaysTest, EveryGridSaysOnceWhyADroppedFileIsNotTaken) {
  BankManagerWithEveryPart();
  const fs::path notes = Write("notes.txt", "Buy strings, call the tech.\n");
  const fs::path pcg = Write("bad.pcg", "Buy strings, call the tech.\n");
  const fs::path syx = Write("bad.syx", Bytes(300, '\x11'));
  const fs::path bak = Write("bank.pcg.bak", Bytes(65000, '\x11'));
  const char* what[5] = {"program bank", "combination bank", "drum kit file", "pattern file", "global settings file"};
  const auto notIts = [&](const fs::path& path, int grid) {
    return path.string() + "\nThis file is not a " + what[grid] + " of the Triton Studio (it is " +
           std::to_string(fs::file_size(path)) + " bytes long).\nNot loaded.";
  };
  const Bytes before = ImageFile();
  ASSERT_FALSE(Changed());
  for (int grid = 0; grid < 5; ++grid) {
    for (const fs::path& path : {notes, pcg, syx, bak}) {
      SCOPED_TRACE(std::to_string(grid) + " " + path.filename().string());
      prompts.Messages.clear();
      chooser.Shown.clear();
      EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[static_cast<std::size_t>(grid)]->viewport(), path));
      const std::string said =
          path == notes || path == bak ? notIts(path, grid) : std::string(kImageFileNotSupportedMessage);
      EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
      EXPECT_TRUE(chooser.Shown.empty()) << "a drop opens no chooser";
      EXPECT_TRUE(ImageFile() == before);
      EXPECT_FALSE(Changed());
    }
  }
  EXPECT_TRUE(prompts.Questions.empty());
}

// A global settings file of the other model's size: 850 bytes on the
// Triton Studio (870), 870 on the keyboard Triton (850).
struct GlobalCase {
  const char* name;
  int button;  // the model chooser's button
  int held;    // bytes of the file
};

void PrintTo(const GlobalCase& c, std::ostream* os) { *os << c.name; }

class GlobalFileTest : public BankManagerSaysTest, public ::testing::WithParamInterface<GlobalCase> {
 protected:
  GlobalFileTest() : BankManagerSaysTest(GetParam().button) {}
};

// The Bank Manager's Global > Load from File, a drop on its Global grid and
// the Global Settings window's Load Global Settings take the file at the
// model's size (a shorter one keeps the bytes past its end, a longer one is
// cut) and say so once, in the same words; the result is the same.
TEST_P(GlobalFileTest, EveryRoadTakesItAtTheModelsSizeAndSaysSo) {
  const int size = app.Profile().GlobalDataSize;
  const int held = GetParam().held;
  ASSERT_NE(size, held);
  const Bytes editor = app.Image().GlobalData;
  ASSERT_EQ(editor.size(), static_cast<std::size_t>(size));
  // The file: the editor's settings with a category renamed, at its own size.
  Bytes file = editor;
  file.resize(static_cast<std::size_t>(held), '\x05');
  rec::Put(file, 329, "Road Keys       ");
  const fs::path path = Write("other.gbl", file);
  Bytes expected = file.substr(0, static_cast<std::size_t>(std::min(held, size)));
  if (held < size) expected += editor.substr(static_cast<std::size_t>(held));
  const std::string model = app.Profile().ModelName;
  const std::string said =
      path.string() + "\nThis file holds " + std::to_string(held) + " bytes of global data; the " + model + " has " +
      std::to_string(size) + ".\n" +
      (held < size ? "Bytes 1-850 were loaded; 851-870 were left as they were."
                   : "Its first 850 were loaded; its last 20 were left out.");

  BankManagerWithEveryPart();
  chooser.Answers = {path.string()};
  ChoosePanelItem(5, {"Load from &File"});
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
  EXPECT_EQ(Image().GlobalData, expected);
  EXPECT_TRUE(Changed());
  EXPECT_EQ(Bank()->TRMGrid[4]->item(1, 1)->text().trimmed(), "Road Keys");

  ChoosePanelItem(5, {"&Insert Current Global"});
  ASSERT_EQ(Image().GlobalData, editor);
  prompts.Messages.clear();
  chooser.Shown.clear();
  EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[4]->viewport(), path));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(Image().GlobalData, expected);
  EXPECT_EQ(Bank()->TRMGrid[4]->item(1, 1)->text().trimmed(), "Road Keys");
  Bank()->hide();

  window->mnuGS->trigger();  // "&Global Settings"
  auto* global = dynamic_cast<A_Cnt_Glb*>(app.Windows().Loaded(WindowId::A_Cnt_Glb));
  ASSERT_NE(global, nullptr);
  ASSERT_TRUE(global->isVisible());
  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {path.string()};
  QAction* load = nullptr;
  for (QAction* a : global->FILEM->actions())
    if (a->text() == "Load Global Settings") load = a;
  ASSERT_NE(load, nullptr);
  load->trigger();
  EXPECT_EQ(chooser.Shown.size(), 1u);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
  EXPECT_EQ(app.Image().GlobalData, expected);
  EXPECT_EQ(app.Profile().ProgramCategoryNames[0], "Road Keys       ");
}

const GlobalCase kGlobalCases[] = {{"StudioTakesAnOldTritonsFile", 2, 850}, {"TritonTakesAStudiosFile", 0, 870}};
INSTANTIATE_TEST_SUITE_P(Models, GlobalFileTest, ::testing::ValuesIn(kGlobalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two MOSS bank chunks (8000h and 8001h), and a program bank numbered as the
// ninth expansion bank, are refused by the PCG Manager (Ctrl+O) and by the
// Bank Manager (Load from File) with one message in the user's words; the
// open file and the image stay, and the Bank Manager's chooser comes back.
TEST_F(BankManagerSaysTest, BothManagersRefuseTwoMossBanksAndANinthExpansionBank) {
  const Bytes moss = Named(MakeInitialMossProgram(), "Moss", 2);
  const Bytes programs = Named(MakeInitialProgram(kModelTriton), "Prog", 2);
  const fs::path good = Write("good.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, programs))));
  struct Case {
    fs::path file;
    std::string place;
  };
  const Case cases[] = {
      {Write("two-moss.pcg", Pcg(Chunk("PRG1", BankChunk("MBK1", 0x8000, 604, moss) + BankChunk("MBK1", 0x8001, 604, moss)))),
       "The file holds Program Bank F (the MOSS bank) twice."},
      {Write("ninth.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, programs) + BankChunk("PBK1", 0x20008, 540, programs)))),
       "A Program Bank has the number of an expansion bank past EXB-H, which no Triton has."},
  };
  Cnt_PCG* pcg = OpenInPcgManager(good);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(prompts.Messages, std::vector<std::string>{});
  const Bytes opened = app.PcgDocument().Records().FileText;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    prompts.Messages.clear();
    OpenInPcgManager(c.file);
    EXPECT_EQ(prompts.Messages,
              std::vector<std::string>{"This PCG File is damaged!\n" + c.place + "\nThis file cannot be loaded."});
    EXPECT_TRUE(app.PcgDocument().Records().FileText == opened);
  }
  pcg->hide();

  BankManagerWithEveryPart();
  const Bytes before = ImageFile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {c.file.string(), std::nullopt};
    ChoosePanelItem(0, {"&Load from File\tCtrl+O"});
    EXPECT_EQ(prompts.Messages,
              std::vector<std::string>{"This PCG File is damaged!\n" + c.place + "\nThis file cannot be loaded."});
    EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
    EXPECT_TRUE(ImageFile() == before);
  }
}

// A MOSS bank chunk under a GM bank's number (10000h) is bank F: the PCG
// Manager shows its programs on bank F, the Bank Manager opens on them;
// nothing is left out and nothing is said.
TEST_F(BankManagerSaysTest, AMossBankUnderAGmNumberIsBankFInBothManagers) {
  const fs::path file =
      Write("moss-gm.pcg", Pcg(Chunk("PRG1", BankChunk("MBK1", 0x10000, 604, Named(MakeInitialMossProgram(), "Moss", 128)))));
  Cnt_PCG* pcg = OpenInPcgManager(file);
  ASSERT_NE(pcg, nullptr);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{});
  EXPECT_EQ(app.PcgDocument().Records().SelectedBank, kPcgMossBankIndex);
  ASSERT_EQ(pcg->PCGList[0]->count(), 128);
  EXPECT_TRUE(pcg->PCGList[0]->item(0)->text().contains("Moss 0")) << pcg->PCGList[0]->item(0)->text().toStdString();
  pcg->hide();

  commands.BanksManager();
  chooser.Answers = {file.string()};
  ChoosePanelItem(0, {"&Load from File\tCtrl+O"});
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{});
  EXPECT_EQ(Bank()->TRMFrame[0]->title(), "Program Bank F");
  ASSERT_FALSE(Bank()->TRMGrid[0]->isHidden());
  EXPECT_EQ(Bank()->TRMGrid[0]->item(0, 1)->text().trimmed(), "Moss 0");
  EXPECT_TRUE(Image().ProgramBankPresent[kMossBank]);
}

}  // namespace
}  // namespace pel
