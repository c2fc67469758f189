// What the Bank Manager, the PCG Manager and the Global Settings window say
// of a file they do not take whole, through the user's roads: a file of no
// part's form dropped on any of the Bank Manager's five grids says why once
// and changes nothing; a global settings file of the other model's size is
// taken at this model's size on every road, saying how many bytes it held;
// a PCG file holding two MOSS banks or an expansion bank past EXB-H is
// refused by both managers in the user's words, and so is one holding a
// program of no Triton; a MOSS bank under a GM bank's number is bank F in
// both.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/ui/key_event_router.h"
#include "banks/ui/bank_window.h"
#include "banks/working_store.h"
#include "drums_arp_global/ui/arp_global_install.h"
#include "drums_arp_global/ui/global_windows.h"
#include "files/all_data_file.h"
#include "files/bank_manager_images.h"
#include "files/part_files.h"
#include "files/pcg_manager.h"
#include "files/pcg_slot.h"
#include "files/ui/bank_manager_window.h"
#include "files/ui/pcg_manager_window.h"
#include "program/ui/prop_prg.h"
#include "shell/ui/window_hooks.h"
#include "support/pcg_texts.h"
#include "support/test_paths.h"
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
  // The one chooser a command shows, answered with `answer` (none: Cancel).
  FileChooserRequest Chosen(const std::function<void()>& command, const std::optional<fs::path>& answer) {
    chooser.Shown.clear();
    chooser.Answers = {answer ? std::optional<std::string>(answer->string()) : std::nullopt};
    command();
    EXPECT_EQ(chooser.Shown.size(), 1u);
    return chooser.Shown.empty() ? FileChooserRequest{} : chooser.Shown[0];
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

// An all-data file with the product tag at its start and the closing tag at
// its end whose model byte names no model says so once, in its own words,
// on every road that reads a whole-image file: "&Load from File" (the
// chooser comes back), its recent-files entry (kept), a drop on the main
// window, on the editor's program bank window and on each of the Bank
// Manager's five grids. The image, its mark and the recent files stay.
TEST_F(BankManagerSaysTest, AnAllDataFileOfNoModelIsRefusedOnceOnEveryRoad) {
  BankManagerWithEveryPart();
  Bytes file = ImageFile();
  file[11] = 'Z';  // the model character
  const fs::path bad = Write("model.tri", file);
  const std::vector<std::string> said{bad.string() + "\n" + kInvalidAllDataModelMessage};
  const Bytes before = ImageFile();
  const std::vector<std::string> recent{bad.string(), (dir.path() / "every.tri").string()};
  app.State().RecentFiles = recent;
  const auto links = InstallBankWindows(app, window.get(), commands.Links());
  window->ToolbarButton("PRGmode")->trigger();
  auto* banks = dynamic_cast<BankWindow*>(app.Windows().Loaded(WindowId::BANKS_Prg));
  ASSERT_NE(banks, nullptr);
  ASSERT_TRUE(banks->isVisible());
  std::vector<std::pair<std::string, std::function<void()>>> roads{
      {"Load from File",
       [&] {
         chooser.Answers = {bad.string(), std::nullopt};
         ChoosePanelItem(0, {"&Load from File\tCtrl+O"});
         EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
       }},
      {"recent entry", [&] { ChoosePanelItem(0, {QString::fromStdString(Bank()->Manager().HistoryEntries()[0])}); }},
      {"main window",
       [&] {
         // The enter, then the drop (the platform takes the moves between
         // for the window that took the enter).
         QMimeData mime;
         mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(bad.string()))});
         const QPoint at = window->rect().center();
         QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(window.get(), &enter);
         ASSERT_TRUE(enter.isAccepted());
         QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(window.get(), &drop);
         EXPECT_TRUE(drop.isAccepted());
       }},
      {"program bank window", [&] { EXPECT_TRUE(test::DropFileFromDesktop(banks->PrGrid(0)->viewport(), bad)); }}};
  for (int grid = 0; grid < 5; ++grid)
    roads.emplace_back("grid " + std::to_string(grid), [this, grid, &bad] {
      EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[static_cast<std::size_t>(grid)]->viewport(), bad));
    });
  for (const auto& [road, run] : roads) {
    SCOPED_TRACE(road);
    prompts.Messages.clear();
    chooser.Shown.clear();
    run();
    EXPECT_EQ(prompts.Messages, said);
    EXPECT_TRUE(ImageFile() == before);
    EXPECT_FALSE(Changed());
    EXPECT_EQ(app.State().RecentFiles, recent);
    EXPECT_TRUE(prompts.Questions.empty());
  }
  CloseWindows();  // before the bank windows' links go
}

// With the store's files unwritable (each name taken by a folder), an act
// that writes them says what it could not write once: the PCG Manager's
// Global > Send to Triton and the Bank Manager's Send Global Settings to
// Triton the global file, Transfer All to Editor the drum kits, the
// patterns and the global data in one message. The editor holds what was
// sent all the same.
TEST_F(BankManagerSaysTest, AStoreFileThatCannotBeWrittenIsSaidOncePerAct) {
  const ModelProfile& p = app.Profile();
  Bytes global = app.Image().GlobalData();
  rec::Put(global, 329, "Sent Keys       ");
  const fs::path file =
      Write("global.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, Named(MakeInitialProgram(kModelTriton), "Prog", 128))) +
                              Chunk("GLB1", global)));
  Cnt_PCG* pcg = OpenInPcgManager(file);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(app.PcgDocument().Records().GlobalChunk, global);
  const fs::path stores[] = {GlobalStorePath(app.WorkingFolder(), p), DrumKitStorePath(app.WorkingFolder(), p),
                             PatternStorePath(app.WorkingFolder(), p)};
  for (const fs::path& store : stores) {
    fs::remove(store);
    ASSERT_TRUE(fs::create_directories(store / "inside"));
  }
  const auto saysOnce = [&](const std::vector<fs::path>& failed) {
    ASSERT_EQ(prompts.Messages.size(), 1u);
    const std::string& said = prompts.Messages[0];
    EXPECT_EQ(said.rfind("Cannot write ", 0), 0u) << said;
    for (const fs::path& store : stores) {
      const bool named = said.find(store.string() + ":") != std::string::npos;
      EXPECT_EQ(named, std::find(failed.begin(), failed.end(), store) != failed.end()) << store << "\n" << said;
    }
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = said.find("Cannot write ", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, failed.size()) << said;
  };

  prompts.Messages.clear();
  prompts.Answers = {true};
  QAction* send = test::PoppedUpItem(pcg->mnpFile[5], "Send to &Triton");
  ASSERT_NE(send, nullptr);
  send->trigger();
  EXPECT_EQ(prompts.Questions.back(), "Send Global to " + p.ModelName + "?");
  saysOnce({stores[0]});
  EXPECT_EQ(app.Image().GlobalData(), global);
  pcg->hide();

  BankManagerWithEveryPart();
  ASSERT_EQ(Image().GlobalData(), global);
  prompts.Messages.clear();
  prompts.Answers = {true};
  ChoosePanelItem(5, {"Send Global Settings to &Triton"});
  saysOnce({stores[0]});
  EXPECT_EQ(app.Image().GlobalData(), global);

  prompts.Messages.clear();
  ChoosePanelItem(0, {"Transfer All to &Editor"});
  saysOnce({stores[0], stores[1], stores[2]});
  for (const fs::path& store : stores) EXPECT_TRUE(fs::exists(store / "inside")) << store;
}

// The Property window of a program clicked in the Bank Manager's grid, with
// Show Property checked, names the image as its messages do: an image taken
// from the editor, of no file, as "Bank Manager image 1"; one opened from a
// PCG file by that file (not the all-data name a save proposes), then by
// the file it was saved to.
TEST_F(BankManagerSaysTest, TheProgramPropertyNamesTheFileTheImageWasReadFrom) {
  InstallProgramProperty(app, window.get());
  HookProgramProperty(app);
  const fs::path file =
      Write("named.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, Named(MakeInitialProgram(kModelTriton), "Prog", 128)))));
  commands.BanksManager();
  ASSERT_TRUE(Bank()->isVisible());
  Bank()->AutoS->setChecked(true);
  const auto titleAfterAClickOnRow5 = [this] {
    QTableWidget* grid = Bank()->TRMGrid[0];
    QTableWidgetItem* cell = grid->item(5, 1);
    if (!cell) return std::string("(no row 5)");
    grid->scrollToItem(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(cell).center());
    auto* w = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::PROP_PRG));
    return w && w->isVisible() ? w->windowTitle().toStdString() : std::string("(not shown)");
  };
  const auto endsWith = [](const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };

  ChoosePanelItem(0, {"Load &All User Banks Data"});
  std::string title = titleAfterAClickOnRow5();
  EXPECT_TRUE(endsWith(title, "   Bank Manager image 1")) << title;

  prompts.SaveAnswers = {SaveAnswer::Discard};
  chooser.Answers = {file.string()};
  ChoosePanelItem(0, {"&Load from File\tCtrl+O"});
  ASSERT_EQ(Image().FileTitle, (dir.path() / "named.tri").string());
  title = titleAfterAClickOnRow5();
  EXPECT_EQ(title.rfind("Prog 5", 0), 0u) << title;
  EXPECT_TRUE(endsWith(title, "   " + file.string())) << title;

  const fs::path saved = dir.path() / "saved.tri";
  chooser.Answers = {saved.string()};
  ChoosePanelItem(0, {"&Save As...\tCtrl+S"});
  title = titleAfterAClickOnRow5();
  EXPECT_TRUE(endsWith(title, "   " + saved.string())) << title;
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
  const Bytes editor = app.Image().GlobalData();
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
  EXPECT_EQ(Image().GlobalData(), expected);
  EXPECT_TRUE(Changed());
  EXPECT_EQ(Bank()->TRMGrid[4]->item(1, 1)->text().trimmed(), "Road Keys");

  ChoosePanelItem(5, {"&Insert Current Global"});
  ASSERT_EQ(Image().GlobalData(), editor);
  prompts.Messages.clear();
  chooser.Shown.clear();
  EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[4]->viewport(), path));
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
  EXPECT_TRUE(chooser.Shown.empty());
  EXPECT_EQ(Image().GlobalData(), expected);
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
  EXPECT_EQ(app.Image().GlobalData(), expected);
  EXPECT_EQ(app.Profile().ProgramCategoryNames[0], "Road Keys       ");
}

// Global data of the other model's size in a PCG file (a program bank and
// a "GLB1" chunk) reach the editor by the PCG Manager's Global > Send to
// Triton, by the Bank Manager's Send Global Settings to Triton on the image
// opened from it, and by its Transfer All to Editor. The image holds them as
// the file does, and its saved all-data file loads them again. Each road
// takes them at the model's size (a shorter block keeps the editor's bytes
// past its end, a longer one is cut) and says so once; the sends ask first,
// and Cancel changes nothing and writes no store.
TEST_P(GlobalFileTest, TheManagersSendsAndTransferAllTakeItAtTheModelsSize) {
  const ModelProfile& p = app.Profile();
  const int size = p.GlobalDataSize;
  const int held = GetParam().held;
  // The editor's global data with their last bytes set apart, in the store.
  Bytes editor = app.Image().GlobalData();
  ASSERT_EQ(editor.size(), static_cast<std::size_t>(size));
  for (int i = 840; i < size; ++i) editor[static_cast<std::size_t>(i)] = static_cast<char>(0x11 + i % 7);
  const auto editorIs = [&](const Bytes& global) {
    ASSERT_EQ(app.Image().PutGlobal(global), "");
    ASSERT_TRUE(SaveGlobalToStore(app));
  };
  editorIs(editor);
  const fs::path store = GlobalStorePath(app.WorkingFolder(), p);
  const auto stored = [&store] {
    Bytes text;
    return ReadWholeFile(store, text) ? text : Bytes("(none)");
  };
  ASSERT_EQ(stored(), editor);
  Bytes global = MakeInitialGlobal(held == 870 ? kModelTritonStudio : kModelTriton);
  ASSERT_EQ(global.size(), static_cast<std::size_t>(held));
  rec::Put(global, 329, "Sent Keys       ");
  rec::Set(global, 850, 0x42);
  Bytes expected = global.substr(0, static_cast<std::size_t>(std::min(held, size)));
  if (held < size) expected += editor.substr(static_cast<std::size_t>(held));
  const std::string counts =
      " " + std::to_string(held) + " bytes of global data; the " + p.ModelName + " has " + std::to_string(size) + ".\n" +
      (held < size ? "Bytes 1-850 were loaded; 851-870 were left as they were."
                   : "Its first 850 were loaded; its last 20 were left out.");
  const std::vector<std::string> question{"Send Global to " + p.ModelName + "?"};
  const fs::path file = Write("other.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, Named(MakeInitialProgram(kModelTriton), "Prog", 128))) +
                                              Chunk("GLB1", global)));

  // The PCG Manager's Global > Send to Triton: Cancel, then OK.
  Cnt_PCG* pcg = OpenInPcgManager(file);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(app.PcgDocument().Records().GlobalChunk, global);
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    prompts.Messages.clear();
    prompts.Questions.clear();
    prompts.Answers = {ok};
    QAction* send = test::PoppedUpItem(pcg->mnpFile[5], "Send to &Triton");
    ASSERT_NE(send, nullptr);
    ASSERT_TRUE(send->isEnabled());
    send->trigger();
    EXPECT_EQ(prompts.Questions, question);
    EXPECT_EQ(prompts.Messages, ok ? std::vector<std::string>{file.string() + "\nThis file holds" + counts}
                                   : std::vector<std::string>{});
    EXPECT_EQ(app.Image().GlobalData(), ok ? expected : editor);
    EXPECT_EQ(stored(), ok ? expected : editor);
    EXPECT_EQ(p.ProgramCategoryNames[0], ok ? "Sent Keys       " : rec::Mid(editor, 329, 16));
  }
  pcg->hide();

  // The Bank Manager opens the file: its image holds the global data as the
  // file does, and so does the all-data file it saves.
  editorIs(editor);
  commands.BanksManager();
  chooser.Answers = {file.string()};
  ChoosePanelItem(0, {"&Load from File\tCtrl+O"});
  ASSERT_EQ(Image().GlobalData(), global);
  // Until it is saved, the image is named by the PCG file it was read from,
  // not by the all-data name a save proposes (a file that is not there), on
  // both of its roads to the editor.
  ASSERT_EQ(Image().FileTitle, (dir.path() / "other.tri").string());
  for (const char* road : {"Send Global Settings to &Triton", "Transfer All to &Editor"}) {
    SCOPED_TRACE(road);
    editorIs(editor);
    prompts.Messages.clear();
    prompts.Answers = {true};
    ChoosePanelItem(std::string(road).rfind("Send", 0) == 0 ? 5 : 0, {road});
    prompts.Answers.clear();
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{file.string() + "\nThis image holds" + counts});
    EXPECT_EQ(app.Image().GlobalData(), expected);
  }
  // Saved under the name proposed, the image is that file's.
  editorIs(editor);
  const fs::path saved = dir.path() / "other.tri";
  chooser.Answers = {saved.string()};
  ChoosePanelItem(0, {"&Save As...\tCtrl+S"});
  ASSERT_EQ(Image().FileTitle, saved.string());
  Bytes text;
  ASSERT_TRUE(ReadWholeFile(saved, text));
  TritonImage again(p, RecordWidth::Full);
  RecordingPrompts quiet;
  ASSERT_TRUE(ReadImageFile(p, again, text, quiet));
  EXPECT_EQ(again.GlobalData(), global);
  const std::string said = saved.string() + "\nThis image holds" + counts;

  // Send Global Settings to Triton: Cancel, then OK.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    prompts.Messages.clear();
    prompts.Questions.clear();
    prompts.Answers = {ok};
    ChoosePanelItem(5, {"Send Global Settings to &Triton"});
    EXPECT_EQ(prompts.Questions, question);
    EXPECT_EQ(prompts.Messages, ok ? std::vector<std::string>{said} : std::vector<std::string>{});
    EXPECT_EQ(app.Image().GlobalData(), ok ? expected : editor);
    EXPECT_EQ(stored(), ok ? expected : editor);
  }
  EXPECT_EQ(Image().GlobalData(), global);

  // Transfer All to Editor (off-line: nothing to ask).
  editorIs(editor);
  prompts.Messages.clear();
  prompts.Questions.clear();
  ChoosePanelItem(0, {"Transfer All to &Editor"});
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{said});
  EXPECT_EQ(app.Image().GlobalData(), expected);
  EXPECT_EQ(stored(), expected);
  EXPECT_EQ(app.Image().Program(0, 5).substr(0, 6), "Prog 5");
}

// With bank B shown, the PCG Manager's Global > Load from File and Insert
// Current Global go into the file's one global chunk, at its size (the other
// model's): a shorter block keeps the chunk's bytes past its end, a longer
// one is cut, and one message says so; the chooser does not come back. Save
// writes the chunk as it is.
TEST_P(GlobalFileTest, ThePcgManagersGlobalEntriesWorkWhateverBankIsShown) {
  const ModelProfile& p = app.Profile();
  const int size = p.GlobalDataSize;  // the editor's
  const int chunk = GetParam().held;  // the file's
  Bytes global = MakeInitialGlobal(chunk == 870 ? kModelTritonStudio : kModelTriton);
  ASSERT_EQ(global.size(), static_cast<std::size_t>(chunk));
  for (int i = 840; i < chunk; ++i) global[static_cast<std::size_t>(i)] = static_cast<char>(0x21 + i % 5);
  const Bytes programs = Named(MakeInitialProgram(kModelTriton), "Prog", 128);
  const fs::path pcgFile = Write("banks.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, programs) +
                                                                  BankChunk("PBK1", 1, 540, programs)) +
                                                  Chunk("GLB1", global)));
  // The same rule both ways: `block` of the editor's size into the chunk.
  const auto into = [&](const Bytes& block, const Bytes& was) {
    return chunk < size ? block.substr(0, static_cast<std::size_t>(chunk)) : block + was.substr(block.size());
  };
  const auto counts = [&](const std::string& owner) {
    return " " + std::to_string(size) + " bytes of global data; " + owner + " " + std::to_string(chunk) + ".\n" +
           (size < chunk ? "Bytes 1-850 were loaded; 851-870 were left as they were."
                         : "Its first 850 were loaded; its last 20 were left out.");
  };
  Cnt_PCG* pcg = OpenInPcgManager(pcgFile);
  ASSERT_NE(pcg, nullptr);
  QToolButton* bankB = nullptr;
  for (QToolButton* b : pcg->BnCom)
    if (b->property("bank").toInt() == 1) bankB = b;
  ASSERT_NE(bankB, nullptr);
  QTest::mouseClick(bankB, Qt::LeftButton);
  ASSERT_EQ(app.PcgDocument().Records().SelectedBank, 1);
  const std::string status = app.State().Status.StatB;

  // Load from File: a global file of the editor's size.
  Bytes fileGlobal = app.Image().GlobalData();
  rec::Put(fileGlobal, 329, "File Keys       ");
  const fs::path globalFile = Write("editor.gbl", fileGlobal);
  Bytes expected = into(fileGlobal, global);
  prompts.Messages.clear();
  chooser.Shown.clear();
  chooser.Answers = {globalFile.string(), std::nullopt};
  QAction* load = test::PoppedUpItem(pcg->mnpFile[5], "Load from &File");
  ASSERT_NE(load, nullptr);
  ASSERT_TRUE(load->isEnabled());
  load->trigger();
  EXPECT_EQ(chooser.Shown.size(), 1u) << "taken: the chooser does not come back";
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{globalFile.string() + "\nThis file holds" + counts("the global data of this PCG File hold")});
  EXPECT_EQ(app.PcgDocument().Records().GlobalChunk, expected);
  ASSERT_GT(pcg->PCGList[4]->count(), 1);  // under "Program Category"
  EXPECT_TRUE(pcg->PCGList[4]->item(1)->text().contains("File Keys")) << pcg->PCGList[4]->item(1)->text().toStdString();
  EXPECT_TRUE(app.PcgDocument().IsChanged());

  // Insert Current Global: the editor's global data.
  Bytes editor = app.Image().GlobalData();
  rec::Put(editor, 329, "Editor Keys     ");
  ASSERT_EQ(app.Image().PutGlobal(editor), "");
  expected = into(editor, expected);
  prompts.Messages.clear();
  QAction* insert = test::PoppedUpItem(pcg->mnpFile[5], "&Insert Current Global");
  ASSERT_NE(insert, nullptr);
  insert->trigger();
  EXPECT_EQ(prompts.Messages,
            std::vector<std::string>{"The editor holds" + counts("the global data of this PCG File hold")});
  EXPECT_EQ(app.PcgDocument().Records().GlobalChunk, expected);
  EXPECT_EQ(app.State().Status.StatB, status);
  EXPECT_EQ(app.PcgDocument().Records().SelectedBank, 1);

  // Save writes the chunk's own bytes.
  const fs::path savedGlobal = dir.path() / "saved.gbl";
  chooser.Answers = {savedGlobal.string()};
  QAction* save = test::PoppedUpItem(pcg->mnpFile[5], "&Save");
  ASSERT_NE(save, nullptr);
  save->trigger();
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(savedGlobal, saved));
  EXPECT_EQ(saved, expected);
  pcg->hide();
}

const GlobalCase kGlobalCases[] = {{"StudioTakesAnOldTritonsFile", 2, 850}, {"TritonTakesAStudiosFile", 0, 870}};
INSTANTIATE_TEST_SUITE_P(Models, GlobalFileTest, ::testing::ValuesIn(kGlobalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two MOSS bank chunks (8000h and 8001h), a program bank numbered as the
// ninth expansion bank, and a program that breaks the program rule (the type
// of insert effect 1, its byte 33, set to 120: in a file built here, and in
// Factory_Triton.PCG when the instrument's files are there) are refused by
// the PCG Manager (Ctrl+O) and by the Bank Manager (Load from File) with one
// message in the user's words; the open file and the image stay, and the
// Bank Manager's chooser comes back.
TEST_F(BankManagerSaysTest, BothManagersRefuseTwoMossBanksANinthExpansionBankAndAProgramOfNoTriton) {
  const Bytes moss = Named(MakeInitialMossProgram(), "Moss", 2);
  const Bytes programs = Named(MakeInitialProgram(kModelTriton), "Prog", 2);
  const fs::path good = Write("good.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, programs))));
  Bytes fourth = Named(MakeInitialProgram(kModelTriton), "Prog", 4);
  rec::Set(fourth, 3 * 540 + 33, 120);
  const std::string effect = ": the type of insert effect 1 is 120 (effect types run to 102).";
  struct Case {
    fs::path file;
    std::string place;
  };
  std::vector<Case> cases{
      {Write("two-moss.pcg", Pcg(Chunk("PRG1", BankChunk("MBK1", 0x8000, 604, moss) + BankChunk("MBK1", 0x8001, 604, moss)))),
       "The file holds Program Bank F (the MOSS bank) twice."},
      {Write("ninth.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, programs) + BankChunk("PBK1", 0x20008, 540, programs)))),
       "A Program Bank has the number of an expansion bank past EXB-H, which no Triton has."},
      {Write("effect.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, fourth)))), "Program Bank A, A003" + effect},
  };
  if (const fs::path factory = test::InstrumentFile("Factory_Triton.PCG"); !factory.empty()) {
    Bytes text;
    ASSERT_TRUE(ReadWholeFile(factory, text));
    const Bytes changed = test::WithPcgItemByte(text, "PBK1", 0, 0, 33, 120);
    ASSERT_FALSE(changed == text);
    cases.push_back({Write("Factory_Triton.PCG", changed), "Program Bank A, A000" + effect});
  }
  Cnt_PCG* pcg = OpenInPcgManager(good);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(prompts.Messages, std::vector<std::string>{});
  const Bytes opened = app.PcgDocument().Records().FileText;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    prompts.Messages.clear();
    OpenInPcgManager(c.file);
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.file.string() + "\nThis PCG File is damaged!\n" + c.place +
                                                         "\nThis file cannot be loaded."});
    EXPECT_TRUE(app.PcgDocument().Records().FileText == opened);
    EXPECT_EQ(pcg->windowTitle().toStdString(), "PCG Manager - " + good.string());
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
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{c.file.string() + "\nThis PCG File is damaged!\n" + c.place +
                                                         "\nThis file cannot be loaded."});
    EXPECT_EQ(chooser.Shown.size(), 2u) << "the chooser comes back";
    EXPECT_TRUE(ImageFile() == before);
    EXPECT_FALSE(Changed());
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
  EXPECT_TRUE(Image().ProgramBankPresent(kMossBank));
}

// A program bank file of the bank's length, raw or dumped, holding one
// program of another form (C005's insert effect 1 of type 117), chosen or
// dropped for bank C on every road that loads a bank: the message names the
// slot as the windows number it and the field, and never calls the file's
// length wrong; nothing changes, and a chooser comes back.
TEST_F(BankManagerSaysTest, ABankFileHoldingOneBadProgramNamesItsSlotOnEveryRoad) {
  Bytes programs = Named(MakeInitialProgram(kModelTriton), "Bad", 128);
  rec::Set(programs, 5 * 540 + 33, 117);
  const fs::path raw = Write("bad.tpb", programs);
  const fs::path dumped = Write("bad.syx", BuildSysExMessage(app.Profile(), kFnProgramBank, rec::Of({0, 1, 0}), programs));
  const std::string fault = "the type of insert effect 1 is 117 (effect types run to 102)";
  const auto cannot = [&](const fs::path& file) {
    return file.string() + "\nThis file cannot be loaded: in program C005, " + fault + ".";
  };

  BankManagerWithEveryPart();
  QTest::mouseClick(Bank()->BnCom[2], Qt::LeftButton);  // bank C
  ASSERT_EQ(Image().ShownProgramBank, 2);
  const auto links = InstallBankWindows(app, window.get(), commands.Links());
  window->ToolbarButton("PRGmode")->trigger();
  auto* banks = dynamic_cast<BankWindow*>(app.Windows().Loaded(WindowId::BANKS_Prg));
  ASSERT_NE(banks, nullptr);
  Cnt_PCG* pcg = OpenInPcgManager(
      Write("c.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 2, 540, Named(MakeInitialProgram(kModelTriton), "Prog", 128))))));
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(app.PcgDocument().Records().SelectedBank, 2);
  pcg->hide();
  prompts.Messages.clear();

  struct Road {
    std::string name;
    std::function<void(const fs::path&)> run;
    bool chooser;  // a chooser that comes back after the refusal
  };
  const auto chosen = [this](const std::function<void()>& command) {
    return [this, command](const fs::path& file) {
      chooser.Answers = {file.string(), std::nullopt};
      command();
    };
  };
  const std::vector<Road> roads{
      {"File > Load Program Bank To > C", chosen([&] { banks->mnuloSB[2]->trigger(); }), true},
      {"a drop on the bank window's column C",
       [&](const fs::path& file) { EXPECT_TRUE(test::DropFileFromDesktop(banks->PrGrid(2)->viewport(), file)); }, false},
      {"the tool bar's Open", chosen([&] {
         app.State().Edit.CurrentProgramBank = 2;
         window->ToolbarButton("Open")->trigger();
       }),
       true},
      {"the Bank Manager's Load Bank > From File", chosen([&] { ChoosePanelItem(1, {"&Load Bank", "&From File"}); }),
       true},
      {"a drop on the Bank Manager's program grid",
       [&](const fs::path& file) { EXPECT_TRUE(test::DropFileFromDesktop(Bank()->TRMGrid[0]->viewport(), file)); },
       false},
  };
  const std::vector<Bytes> editorC = app.Image().ProgramBank(2);
  const Bytes image = ImageFile();
  for (const Road& road : roads)
    for (const fs::path& file : {raw, dumped}) {
      SCOPED_TRACE(road.name + ", " + file.filename().string());
      prompts.Messages.clear();
      chooser.Shown.clear();
      road.run(file);
      EXPECT_EQ(prompts.Messages, std::vector<std::string>{cannot(file)});
      EXPECT_EQ(chooser.Shown.size(), road.chooser ? 2u : 0u);
      EXPECT_TRUE(prompts.Questions.empty());
      EXPECT_TRUE(app.Image().ProgramBank(2) == editorC);
      EXPECT_TRUE(ImageFile() == image);
    }

  // The PCG Manager's file names the slot as its list does.
  pcg->show();
  const Bytes opened = app.PcgDocument().Records().FileText;
  for (const fs::path& file : {raw, dumped}) {
    SCOPED_TRACE(file.filename().string());
    prompts.Messages.clear();
    chooser.Shown.clear();
    chooser.Answers = {file.string(), std::nullopt};
    QAction* load = test::PoppedUpItem(pcg->mnpFile[1], {"&Load to PCG Bank C from", "&From File"});
    ASSERT_NE(load, nullptr);
    load->trigger();
    EXPECT_EQ(prompts.Messages, std::vector<std::string>{file.string() + "\nProgram Bank C, C005: " + fault +
                                                         ".\nNothing was placed in this PCG File."});
    EXPECT_EQ(chooser.Shown.size(), 2u);
    EXPECT_TRUE(app.PcgDocument().Records().FileText == opened);
  }
  CloseWindows();  // before the bank windows' links go
}

// With bank F shown, the PCG Manager's "Load to PCG Bank F from" and "Send
// To" offer the editor's bank F alone, and only while the editor holds one;
// the combination list's frame names no bank and its panel opens no menu.
// With a regular bank shown, every editor bank but F is offered. The Bank
// Manager's lists follow the same rule.
TEST_F(BankManagerSaysTest, BankFsListsOfferTheEditorsBankFAlone) {
  const fs::path file = Write("a-and-f.pcg", Pcg(Chunk("PRG1", BankChunk("PBK1", 0, 540, Named(MakeInitialProgram(kModelTriton), "Prog", 128)) +
                                                             BankChunk("MBK1", 0, 604, Named(MakeInitialMossProgram(), "Moss", 128)))));
  Cnt_PCG* pcg = OpenInPcgManager(file);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(app.PcgDocument().Records().SelectedBank, 0);
  pcg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(pcg));
  ASSERT_TRUE(app.Image().ProgramBankPresent(kMossBank));
  const std::vector<std::string> entries = ProgramMenuItems(app.Profile());
  // Which entries of a submenu of a manager's Program panel are enabled, by
  // editor bank.
  const auto enabledIn = [&](QToolButton* panel, const QString& submenu) {
    std::vector<int> out;
    for (std::size_t n = 0; n < entries.size(); ++n) {
      if (entries[n].empty()) continue;
      QAction* a = test::PoppedUpItem(panel, {submenu, QString::fromStdString(entries[n])});
      EXPECT_NE(a, nullptr) << entries[n];
      if (a && a->isEnabled()) out.push_back(static_cast<int>(n));
    }
    return out;
  };
  const auto enabled = [&](const QString& submenu) { return enabledIn(pcg->mnpFile[1], submenu); };
  std::vector<int> regular;
  for (std::size_t n = 0; n < entries.size(); ++n)
    if (!entries[n].empty() && n != static_cast<std::size_t>(kMossBank)) regular.push_back(static_cast<int>(n));
  EXPECT_EQ(enabled("&Load to PCG Bank A from"), regular);
  EXPECT_EQ(enabled("Send To"), regular);
  EXPECT_EQ(pcg->Frames[0]->title(), "Program Bank A");
  EXPECT_EQ(pcg->Frames[1]->title(), "Combination Bank A");

  QToolButton* bankF = nullptr;
  for (QToolButton* b : pcg->BnCom)
    if (b->property("bank").toInt() == kPcgMossBankIndex) bankF = b;
  ASSERT_NE(bankF, nullptr);
  QTest::mouseClick(bankF, Qt::LeftButton);
  ASSERT_EQ(app.PcgDocument().Records().SelectedBank, kPcgMossBankIndex);
  EXPECT_EQ(enabled("&Load to PCG Bank F from"), std::vector<int>{kMossBank});
  EXPECT_EQ(enabled("Send To"), std::vector<int>{kMossBank});
  EXPECT_EQ(pcg->Frames[0]->title(), "Program Bank F");
  EXPECT_EQ(pcg->Frames[1]->title(), "Combination Bank");
  QTest::mouseClick(pcg->mnpFile[2], Qt::LeftButton);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no combination bank F";

  // The entry offered loads the editor's bank F, saying nothing.
  prompts.Messages.clear();
  QAction* editorF = test::PoppedUpItem(pcg->mnpFile[1], {"&Load to PCG Bank F from", "Program Bank &F"});
  ASSERT_NE(editorF, nullptr);
  editorF->trigger();
  EXPECT_TRUE(prompts.Messages.empty());
  EXPECT_EQ(GetPcgProgram(app.PcgDocument().Records(), 3), app.Image().Program(kMossBank, 3));

  pcg->hide();

  // The Bank Manager's bank F.
  BankManagerWithEveryPart();
  EXPECT_EQ(enabledIn(Bank()->mnpFile[1], "&Load Bank"), regular);
  EXPECT_EQ(enabledIn(Bank()->mnpFile[1], "Send To"), regular);
  QTest::mouseClick(Bank()->BnCom[kMossBank], Qt::LeftButton);
  ASSERT_EQ(Image().ShownProgramBank, kMossBank);
  EXPECT_EQ(enabledIn(Bank()->mnpFile[1], "&Load Bank"), std::vector<int>{kMossBank});
  EXPECT_EQ(enabledIn(Bank()->mnpFile[1], "Send To"), std::vector<int>{kMossBank});
  EXPECT_EQ(Bank()->TRMFrame[1]->title(), "Combination Bank");

  // An editor that holds no bank F offers none.
  app.Image().DropProgramBank(kMossBank);
  EXPECT_EQ(enabledIn(Bank()->mnpFile[1], "&Load Bank"), std::vector<int>{});
  EXPECT_EQ(enabledIn(Bank()->mnpFile[1], "Send To"), std::vector<int>{});
  pcg->show();
  EXPECT_EQ(enabled("&Load to PCG Bank F from"), std::vector<int>{});
  EXPECT_EQ(enabled("Send To"), std::vector<int>{});
  pcg->hide();
}

class LeBankManagerSaysTest : public BankManagerSaysTest {
 protected:
  LeBankManagerSaysTest() : BankManagerSaysTest(3) {}
};

// The Triton LE has no bank F: the PCG Manager's send of a file's MOSS bank
// (no bank button shows it on the LE, but the command is open) says so and
// sends nothing.
TEST_F(LeBankManagerSaysTest, SendingAMossBankToTheLeSaysWhyNothingIsSent) {
  ASSERT_EQ(app.Profile().ModelCode, kModelTritonLE);
  const fs::path file = Write("f.pcg", Pcg(Chunk("PRG1", BankChunk("MBK1", 0, 604, Named(MakeInitialMossProgram(), "Moss", 128)))));
  ASSERT_NE(OpenInPcgManager(file), nullptr);
  PcgManager manager(app);
  manager.BnComClick(kPcgMossBankIndex);
  ASSERT_EQ(manager.Slot().SelectedBank, kPcgMossBankIndex);
  const std::vector<Bytes> before = app.Image().ProgramBank(0);
  prompts.Messages.clear();
  manager.SEND_Component(kPcgPartProgramBank, kPcgMossBankIndex, 0);
  EXPECT_EQ(prompts.Messages, std::vector<std::string>{"Program Bank F of " + file.string() +
                                                       "\nThis bank holds MOSS programs; the Triton LE has no bank F "
                                                       "to take them.\nNothing was sent."});
  EXPECT_TRUE(prompts.Questions.empty());
  EXPECT_TRUE(app.Image().ProgramBank(0) == before);
}

// Each bank save proposes the name of its own kind: the editor's Save Program
// Bank > F (and the tool bar's Save with bank F current) never the regular
// bank file last saved or loaded, and Save Program Bank > A never the MOSS
// one.
TEST_F(BankManagerSaysTest, EachBankSaveProposesANameOfItsOwnKind) {
  const auto links = InstallBankWindows(app, window.get(), commands.Links());
  window->ToolbarButton("PRGmode")->trigger();
  auto* banks = dynamic_cast<BankWindow*>(app.Windows().Loaded(WindowId::BANKS_Prg));
  ASSERT_NE(banks, nullptr);
  const fs::path regular = dir.path() / "mine.tpb", moss = dir.path() / "bank F._mb";
  const auto saveA = [&] { banks->mnusvSB[0]->trigger(); };
  const auto saveF = [&] { banks->mnusvSB[kMossBank]->trigger(); };
  Chosen(saveA, regular);
  ASSERT_EQ(fs::file_size(regular), 69120u);
  FileChooserRequest f = Chosen(saveF, std::nullopt);
  EXPECT_EQ(f.ProposedName, "");
  EXPECT_EQ(f.DefaultExtension, "_mb");
  EXPECT_EQ(fs::file_size(regular), 69120u);
  Chosen(saveF, moss);
  ASSERT_EQ(fs::file_size(moss), 77312u);
  EXPECT_EQ(Chosen(saveA, std::nullopt).ProposedName, regular.string());
  // A regular bank loaded is no MOSS bank's name either.
  chooser.Answers = {regular.string()};
  banks->mnuloSB[0]->trigger();
  ASSERT_TRUE(prompts.Messages.empty());
  f = Chosen(saveF, std::nullopt);
  EXPECT_EQ(f.ProposedName, moss.string());
  EXPECT_EQ(f.DefaultExtension, "_mb");
  app.State().Edit.CurrentProgramBank = kMossBank;
  f = Chosen([&] { window->ToolbarButton("Save")->trigger(); }, std::nullopt);
  EXPECT_EQ(f.ProposedName, moss.string());
  EXPECT_EQ(f.DefaultExtension, "_mb");
  CloseWindows();  // before the bank windows' links go
}

// The Bank Manager's bank saves likewise; the PCG Manager's "Save PCG Bank F
// As..." and its "From File" for bank F use the MOSS bank's chooser.
TEST_F(BankManagerSaysTest, EachBankSaveOfTheManagersProposesANameOfItsOwnKind) {
  BankManagerWithEveryPart();
  const fs::path regular = dir.path() / "bm.tpb", moss = dir.path() / "bm._mb";
  const auto saveShown = [&] { ChoosePanelItem(1, {"&Save " + Bank()->TRMFrame[0]->title() + " As"}); };
  Chosen(saveShown, regular);
  ASSERT_EQ(fs::file_size(regular), 69120u);
  QTest::mouseClick(Bank()->BnCom[kMossBank], Qt::LeftButton);
  FileChooserRequest f = Chosen(saveShown, moss);
  EXPECT_EQ(f.ProposedName, "");
  EXPECT_EQ(f.DefaultExtension, "_mb");
  ASSERT_EQ(fs::file_size(moss), 77312u);
  QTest::mouseClick(Bank()->BnCom[0], Qt::LeftButton);
  EXPECT_EQ(Chosen(saveShown, std::nullopt).ProposedName, regular.string());
  QTest::mouseClick(Bank()->BnCom[kMossBank], Qt::LeftButton);
  EXPECT_EQ(Chosen(saveShown, std::nullopt).ProposedName, moss.string());
  Bank()->hide();

  const fs::path file = Write("f.pcg", Pcg(Chunk("PRG1", BankChunk("MBK1", 0, 604, Named(MakeInitialMossProgram(), "Moss", 128)))));
  Cnt_PCG* pcg = OpenInPcgManager(file);
  ASSERT_NE(pcg, nullptr);
  ASSERT_EQ(app.PcgDocument().Records().SelectedBank, kPcgMossBankIndex);
  const auto item = [&](const std::vector<QString>& path) {
    return [&, path] {
      QAction* a = test::PoppedUpItem(pcg->mnpFile[1], path);
      ASSERT_NE(a, nullptr) << path.back().toStdString();
      a->trigger();
    };
  };
  f = Chosen(item({"&Save PCG Bank F As..."}), dir.path() / "pcg F._mb");
  EXPECT_EQ(f.DefaultExtension, "_mb");
  EXPECT_EQ(f.Title, "Save Moss Program Bank [Triton Studio]");
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "pcg F._mb", saved));
  EXPECT_EQ(saved.size(), 77312u);
  // Its load offers the MOSS bank files, the bank dumps the program writes among them.
  f = Chosen(item({"&Load to PCG Bank F from", "&From File"}), std::nullopt);
  EXPECT_EQ(f.Title, "Load Moss Program Bank [Triton Studio]");
  EXPECT_NE(f.Filter.find("*.syx"), std::string::npos) << f.Filter;
  pcg->hide();
}

class KeyboardBankManagerSaysTest : public BankManagerSaysTest {
 protected:
  KeyboardBankManagerSaysTest() : BankManagerSaysTest(0) {}
};

// The keyboard Triton has no combination bank E or F: with either button
// chosen, the combination frame names no bank (not the one shown before) and
// the Combi panel opens no menu; bank D's has its own.
TEST_F(KeyboardBankManagerSaysTest, AButtonOfNoCombinationBankNamesNone) {
  ASSERT_EQ(app.Profile().ModelCode, kModelTriton);
  BankManagerWithEveryPart();
  for (const int button : {4, kMossBank}) {
    SCOPED_TRACE(button);
    QTest::mouseClick(Bank()->BnCom[3], Qt::LeftButton);
    EXPECT_EQ(Bank()->TRMFrame[1]->title(), "Combination Bank D");
    EXPECT_NE(test::PoppedUpItem(Bank()->mnpFile[2], "&Load Bank"), nullptr);
    QTest::mouseClick(Bank()->BnCom[static_cast<std::size_t>(button)], Qt::LeftButton);
    EXPECT_EQ(Bank()->TRMFrame[1]->title(), "Combination Bank");
    QTest::mouseClick(Bank()->mnpFile[2], Qt::LeftButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
}

}  // namespace
}  // namespace pel
