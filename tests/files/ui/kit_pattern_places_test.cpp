// Kits and patterns of another count than the model's, through the user's
// roads, over an editor whose every kit and pattern is distinct: a PCG file
// whose kit and pattern chunks are bank 2, and an all-data file of the
// Triton Extreme, each opened in the Bank Manager by Load from File and
// given to the editor by Transfer All to Editor. The places the file holds
// are replaced, every other place keeps what it held (the kits after the
// user kits too), the count of places stays the model's, what has no place
// is named, and the store written at exit holds the kept kits.
#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "banks/store_keeper.h"
#include "banks/working_store.h"
#include "files/all_data_file.h"
#include "files/ui/bank_manager_window.h"
#include "shell/main_commands.h"
#include "shell/startup.h"
#include "shell/ui/qmain.h"
#include "shell/ui/window_hooks.h"
#include "support/model_profiles.h"
#include "support/records.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"
#include "support/ui/popup_menus.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

Bytes Be32(std::uint32_t v) {
  return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
Bytes Chunk(const std::string& id, const Bytes& data) { return id + Be32(static_cast<std::uint32_t>(data.size())) + data; }
Bytes BankChunk(const std::string& id, std::uint32_t bankId, int size, const std::vector<Bytes>& items) {
  Bytes data = Be32(static_cast<std::uint32_t>(items.size())) + Be32(static_cast<std::uint32_t>(size)) + Be32(bankId);
  for (const Bytes& item : items) data += item;
  return Chunk(id, data);
}
Bytes Pcg(const Bytes& chunks) { return "KORG" + Bytes{0x50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0} + Chunk("PCG1", chunks); }

std::vector<Bytes> Kits(int count, int seed) {
  std::vector<Bytes> out;
  for (int k = 0; k < count; ++k) out.push_back(test::FormedDrumKit(seed + k));
  return out;
}
std::vector<Bytes> Patterns(int count, int seed) {
  std::vector<Bytes> out;
  for (int n = 0; n < count; ++n) out.push_back(test::FormedPattern(seed + n));
  return out;
}

class KitPatternPlacesTest : public ::testing::Test {
 protected:
  KitPatternPlacesTest() : app(dir.path(), TimerFactory{}, &prompts), commands(app) {
    RunEntryProcedure(app, [] { return ModelChoiceOfButton(0); });  // the Triton: 64 kits, 232 patterns
    LoadWorkingData(app);
    app.FileDialogs().SetChooser(&chooser);
    window = std::make_unique<Qmain>(app, commands);
    app.Windows().Register(WindowId::Qmain, window.get());
    InstallBankManagerWindow(app, window.get());
    HookBankManagerWindow(app, commands.Services);
    // Every user kit and pattern of the editor distinct, and a kit after
    // the user kits (where the ROM kits are kept).
    EXPECT_EQ(app.Image().PutDrumKits(Kits(64, 1000)), "");
    EXPECT_EQ(app.Image().PutPatterns(Patterns(232, 2000)), "");
    EXPECT_EQ(app.Image().PutDrumKit(64, test::FormedDrumKit(3000)), "");
    prompts.Messages.clear();
  }
  ~KitPatternPlacesTest() override {
    delete dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::Tri_Load));
    app.Windows().Unregister(WindowId::Qmain, window.get());
  }
  Tri_Load* Bank() { return dynamic_cast<Tri_Load*>(app.Windows().Get(WindowId::Tri_Load)); }
  void ChooseFileItem(const QString& text) {
    QAction* item = test::PoppedUpItem(Bank()->mnpFile[0], text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    item->trigger();
  }
  // The file opened in the Bank Manager through Load from File, then
  // Transfer All to Editor (off-line: nothing asked).
  void OpenAndTransfer(const fs::path& file) {
    commands.BanksManager();
    ASSERT_TRUE(Bank()->isVisible());
    chooser.Answers = {file.string()};
    QTimer::singleShot(0, [&] { Bank()->Contents->accept(); });
    ChooseFileItem("&Load from File\tCtrl+O");
    ASSERT_EQ(Bank()->Manager().Image().FileTitle.substr(0, dir.path().string().size()), dir.path().string());
    opened = prompts.Messages;
    prompts.Messages.clear();
    ChooseFileItem("Transfer All to &Editor");
    transferred = prompts.Messages;
    Bank()->hide();
  }
  // The editor's user kits 0 .. 63 / patterns 0 .. 231 as they are now.
  std::vector<Bytes> EditorKits() {
    std::vector<Bytes> out;
    for (int k = 0; k < 64; ++k) out.push_back(app.Image().DrumKit(k));
    return out;
  }
  std::vector<Bytes> EditorPatterns() {
    std::vector<Bytes> out;
    for (int n = 0; n < 232; ++n) out.push_back(app.Image().Pattern(app.Profile().FirstUserPattern + n));
    return out;
  }
  static bool Said(const std::vector<std::string>& messages, const std::string& sentence) {
    for (const std::string& m : messages)
      if (m.find(sentence) != std::string::npos) return true;
    return false;
  }

  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  MainCommands commands;
  ScriptedFileChooser chooser;
  std::unique_ptr<Qmain> window;
  std::vector<std::string> opened, transferred;
};

// Kits 032-047 and patterns 216-231 of a PCG file: only those places change,
// in the Bank Manager image and in the editor, each saying so once (the new
// image's other places held nothing, the editor's were left as they were);
// the store written at exit keeps kits 000-031 and 048-063.
TEST_F(KitPatternPlacesTest, APcgOfBankTwoKitsAndPatternsReplacesOnlyThosePlaces) {
  const std::vector<Bytes> kits = Kits(16, 50), patterns = Patterns(16, 60);
  const fs::path file = dir.path() / "bank2.pcg";
  ASSERT_TRUE(WriteWholeFile(file, Pcg(Chunk("DKT1", BankChunk("DBK1", 2, 4112, kits)) +
                                       Chunk("ARP1", BankChunk("ABK1", 2, 320, patterns)))));
  std::vector<Bytes> expectedKits = EditorKits(), expectedPatterns = EditorPatterns();
  for (int k = 0; k < 16; ++k) expectedKits[static_cast<std::size_t>(32 + k)] = kits[static_cast<std::size_t>(k)];
  for (int n = 0; n < 16; ++n) expectedPatterns[static_cast<std::size_t>(216 + n)] = patterns[static_cast<std::size_t>(n)];

  OpenAndTransfer(file);
  const std::string kitSentence = "Drum kits 032-047 were taken; 000-031 and 048-063 were left as they were.";
  const std::string patternSentence = "User patterns 216-231 were taken; 000-215 were left as they were.";
  EXPECT_EQ(opened, std::vector<std::string>{file.string() +
                                             "\nDrum kits 032-047 were taken; 000-031 and 048-063 held nothing.\n"
                                             "User patterns 216-231 were taken; 000-215 held nothing."});
  const TritonImage& image = Bank()->Manager().Image();
  EXPECT_EQ(image.LastDrumKit(), 63);
  EXPECT_EQ(image.LastPattern(), 231);
  EXPECT_TRUE(image.DrumKit(0).empty()) << "nothing made up in the Bank Manager image";
  EXPECT_TRUE(image.Pattern(app.Profile().FirstUserPattern).empty());
  // One act, one message.
  ASSERT_EQ(transferred.size(), 1u);
  EXPECT_TRUE(Said(transferred, kitSentence));
  EXPECT_TRUE(Said(transferred, patternSentence));

  EXPECT_TRUE(EditorKits() == expectedKits);
  EXPECT_TRUE(EditorPatterns() == expectedPatterns);
  EXPECT_EQ(app.Image().DrumKit(64), test::FormedDrumKit(3000));

  ASSERT_TRUE(SaveStoreAtExit(app));
  Bytes storedKits, storedPatterns;
  ASSERT_TRUE(ReadWholeFile(DrumKitStorePath(app.WorkingFolder(), app.Profile()), storedKits));
  ASSERT_TRUE(ReadWholeFile(PatternStorePath(app.WorkingFolder(), app.Profile()), storedPatterns));
  Bytes joinedKits, joinedPatterns;
  for (const Bytes& k : expectedKits) joinedKits += k;
  for (const Bytes& n : expectedPatterns) joinedPatterns += n;
  EXPECT_TRUE(storedKits == joinedKits);
  EXPECT_TRUE(storedPatterns == joinedPatterns);
}

// An all-data file of a Triton Extreme without global data (144 kits, 507
// patterns) on a Triton: the Bank Manager image keeps 64 kit places and 232
// pattern places, the kits and patterns past them are named left out and
// placed nowhere (the places after the user kits hold nothing), and the
// editor's kit after its user kits stays.
TEST_F(KitPatternPlacesTest, AnExtremeAllDataFileKeepsTheTritonsCount) {
  ModelProfile extreme = test::Profile(kModelTritonStudio, true);
  TritonImage source(extreme, RecordWidth::Full);
  ASSERT_EQ(source.PutDrumKits(Kits(144, 70)), "");
  ASSERT_EQ(source.PutPatterns(Patterns(507, 80)), "");
  const fs::path file = dir.path() / "extreme.tri";
  ASSERT_TRUE(WriteWholeFile(file, BuildAllDataFile(extreme, source, AllDataStamp{"1.2.3", "d", "t"})));

  OpenAndTransfer(file);
  EXPECT_EQ(opened, std::vector<std::string>{file.string() + "\nDrum kits 000-063 were taken; 064-143 were left out.\n"
                                             "User patterns 000-231 were taken; 232-506 were left out."});
  const TritonImage& image = Bank()->Manager().Image();
  EXPECT_EQ(image.LastDrumKit(), 63);
  EXPECT_EQ(image.LastPattern(), 231);
  for (int k = 64; k < 64 + 80; ++k) EXPECT_TRUE(image.DrumKit(k).empty()) << k;
  for (int k = 0; k < 64; ++k) EXPECT_EQ(image.DrumKit(k), test::FormedDrumKit(70 + k)) << k;
  EXPECT_TRUE(transferred.empty()) << "every place taken";
  EXPECT_EQ(app.Image().DrumKit(63), test::FormedDrumKit(70 + 63));
  EXPECT_EQ(app.Image().DrumKit(64), test::FormedDrumKit(3000));
}

}  // namespace
}  // namespace pel
