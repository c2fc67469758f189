#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "banks/working_store.h"
#include "files/all_data_file.h"
#include "files/bank_manager.h"
#include "files/bank_manager_images.h"
#include "files/editor_part_sends.h"
#include "files/image_parts.h"
#include "files/pcg_manager.h"
#include "midi/bulk_transmitter.h"
#include "midi/transfers.h"
#include "support/records.h"
#include "support/standin_session.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::StandInSession;

// The transmit dialog's part: start the bulk transmission and run its timer
// until it is done, the stand-in answering every element.
void RunTransmit(StandInSession& s, int kind, int number) {
  BulkTransmitter& tx = s.app.Transfer().Transmit();
  tx.TransmitKind = kind;
  tx.Number = number;
  tx.Start(false);
  auto& timer = static_cast<ManualTimer&>(tx.SendTimer());
  for (int ticks = 0; timer.IsActive() && ticks < 5000; ++ticks) {
    timer.Tick();
    s.Pump();
  }
}

TEST(FileManagerSends, GlobalOfTheFactoryFileReachesTheInstrumentWithItsAudioInputs) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  StandInSession s(kModelTriton);
  PcgManager manager(s.app);
  ASSERT_TRUE(manager.OpenPcgFile(path.string()));
  manager.SEND_Component(kPcgPartGlobal, 0, 0);
  s.Pump();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Send Global to Triton KBD?");
  ASSERT_EQ(s.SentWith(0x51).size(), 1u);
  EXPECT_EQ(rec::Mid(s.standIn.Image.GlobalData(), 841, 10), rec::Of({0x7F, 0, 0, 0, 0x0C, 0x7F, 0x7F, 0, 0, 0x0C}));
  EXPECT_EQ(s.app.Image().GlobalData(), s.standIn.Image.GlobalData());
}

// The send asks before it replaces anything: Cancel leaves the editor's
// bank as it was and sends nothing; OK places the bank and sends it.
TEST(FileManagerSends, ProgramBankSendAsksFirstAndCancelReplacesNothing) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  StandInSession s(kModelTriton);
  PcgManager manager(s.app);
  ASSERT_TRUE(manager.OpenPcgFile(path.string()));
  int shownKind = 0, shownTag = -1;
  s.app.SendHooks().ShowTransmit = [&](int kind, int tag) { shownKind = kind, shownTag = tag; };
  const Bytes before = s.app.Image().Program(3, 7);
  const Bytes sent = GetPcgProgramOfBank(s.app.PcgDocument().Records(), 1, 7);
  ASSERT_NE(before, sent);
  s.prompts.Answers = {false};
  manager.BnComClick(1);
  manager.SEND_Component(kPcgPartProgramBank, 1, 3);
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Send bank to Triton KBD?");
  EXPECT_EQ(s.app.Image().Program(3, 7), before);
  EXPECT_EQ(shownKind, 0);  // cancelled: nothing sent
  s.prompts.Answers = {true};
  manager.SEND_Component(kPcgPartProgramBank, 1, 3);
  EXPECT_EQ(s.prompts.Questions.size(), 2u);
  EXPECT_EQ(s.app.Image().Program(3, 7), sent);
  EXPECT_EQ(shownKind, kTransmitProgramBank);
  EXPECT_EQ(shownTag, 3);
  EXPECT_TRUE(s.prompts.Messages.empty());
}

TEST(FileManagerSends, TransferAllAsksOnceAndTheInstrumentThenHoldsTheImage) {
  PEL_REQUIRE_INSTRUMENT_FILE(path, "Factory_Triton.PCG");
  StandInSession s(kModelTriton);
  s.app.Config().MossBoardPresent = 0;
  BankManager manager(s.app);
  manager.CurrentImage = 1;
  TritonImage read(s.app.Profile(), RecordWidth::Full);
  ASSERT_TRUE(ReadImageFile(s.app.Profile(), read, [&] {
    Bytes text;
    ReadFileText(path, text);
    return text;
  }(), s.prompts));
  s.app.BankManagerFile(1).Opened(std::move(read), path.string());
  int shownKind = 0;
  s.app.SendHooks().ShowTransmit = [&](int kind, int tag) {
    shownKind = kind;
    RunTransmit(s, kind, tag);
  };
  manager.TransferAllToEditor();
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  EXPECT_EQ(s.prompts.Questions[0], "Dump all Data to Triton KBD?");
  EXPECT_EQ(shownKind, kTransmitAllData);
  const TritonImage& image = manager.Image();
  EXPECT_EQ(s.app.Image().Program(2, 9), image.Program(2, 9));
  EXPECT_EQ(s.standIn.Image.Program(2, 9), image.Program(2, 9));
  EXPECT_EQ(s.standIn.Image.Combi(3, 127), image.Combi(3, 127));
  EXPECT_EQ(s.standIn.Image.DrumKit(5), image.DrumKit(5));
  EXPECT_EQ(s.standIn.Image.Pattern(s.app.Profile().FirstUserPattern + 10), image.Pattern(s.app.Profile().FirstUserPattern + 10));
  EXPECT_EQ(s.standIn.Image.GlobalData(), s.app.Image().GlobalData());
}

// Drum kits and patterns sent into the editor are written to their stores at
// once (the exit write leaves them out). A store that cannot be written (its
// name taken by a folder) is named in a message; the image keeps what was
// sent, and a later send that can write it stores it.
TEST(FileManagerSends, DrumKitAndPatternSendsReportAStoreThatCannotBeWritten) {
  namespace fs = std::filesystem;
  StandInSession s(kModelTriton);
  const fs::path kits = DrumKitStorePath(s.app.WorkingFolder(), s.app.Profile());
  const fs::path patterns = PatternStorePath(s.app.WorkingFolder(), s.app.Profile());
  fs::create_directories(kits / "inside");
  fs::create_directories(patterns / "inside");
  const Bytes kit = test::FormedDrumKit(3);
  const Bytes pattern = test::FormedPattern(4);
  struct Case {
    const char* what;
    std::function<void()> send;
    fs::path store;
  };
  const Case cases[] = {
      {"drum kits", [&] { SendDrumKitsToEditor(s.app, {{2, kit}}, false, "kits.pcg"); }, kits},
      {"patterns", [&] { SendPatternsToEditor(s.app, {{1, pattern}}, false, "patterns.pcg"); }, patterns},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.prompts.Messages.clear();
    c.send();
    // The failed write, then what the one item sent took and kept.
    ASSERT_EQ(s.prompts.Messages.size(), 2u);
    EXPECT_EQ(s.prompts.Messages[0].rfind("Cannot write " + c.store.string(), 0), 0u) << s.prompts.Messages[0];
    EXPECT_NE(s.prompts.Messages[1].find(" taken; "), std::string::npos) << s.prompts.Messages[1];
    EXPECT_TRUE(fs::exists(c.store / "inside"));
  }
  EXPECT_EQ(s.app.Image().DrumKit(2), kit);
  EXPECT_EQ(s.app.Image().Pattern(s.app.Profile().FirstUserPattern + 1), pattern);

  fs::remove_all(kits);
  s.prompts.Messages.clear();
  SendDrumKitsToEditor(s.app, {{2, kit}}, false, "kits.pcg");
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"kits.pcg\nDrum kit 002 was taken; 000-001 and 003-063 were left as they were."});
  Bytes store;
  ASSERT_TRUE(ReadWholeFile(kits, store));
  ASSERT_EQ(store.size(), static_cast<std::size_t>(DrumKitStoreSize(s.app.Profile())));
  EXPECT_EQ(rec::Mid(store, 1 + 2 * kDrumKitSize, kDrumKitSize), kit);
}

}  // namespace
}  // namespace pel
