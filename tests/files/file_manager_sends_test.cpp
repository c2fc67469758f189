#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "banks/copy_buffers.h"
#include "banks/working_store.h"
#include "files/all_data_file.h"
#include "files/bank_manager.h"
#include "files/bank_manager_images.h"
#include "files/editor_part_sends.h"
#include "files/image_parts.h"
#include "files/pcg_manager.h"
#include "midi/bulk_transmitter.h"
#include "midi/transfers.h"
#include "support/model_profiles.h"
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

// What a send of a bank held in part says: the slots replaced and those
// that kept what they held, each by its runs, in one sentence.
TEST(FileManagerSends, ABankHeldInPartIsNamedByItsRuns) {
  const ModelProfile p = test::Profile(kModelTriton);
  struct Case {
    std::vector<int> held;
    std::string said;
  };
  std::vector<int> first127;
  for (int k = 0; k < 127; ++k) first127.push_back(k);
  const Case cases[] = {
      {{0}, "This bank holds 1 program: it replaced B000; B001-B127 kept what they held."},
      {first127, "This bank holds 127 programs: they replaced B000-B126; B127 kept what it held."},
      {{5, 7, 8, 9}, "This bank holds 4 programs: they replaced B005 and B007-B009; B000-B004, B006 and B010-B127 kept "
                     "what they held."},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortBankSentMessage(p, true, 1, c.held, "from"), "from\n" + c.said);
  EXPECT_EQ(ShortBankSentMessage(p, false, 2, {0, 1}, "from"),
            "from\nThis bank holds 2 combinations: they replaced C000-C001; C002-C127 kept what they held.");
}

// A Bank Manager bank held in part (read from a PCG file of 64 programs,
// then a program pasted into A100), sent to the editor's bank B with Send
// To: the one question, then only the slots it holds are replaced and the
// others keep the editor's own; one message names both. The instrument gets
// the editor's bank as the editor holds it: nothing made up.
TEST(FileManagerSends, ABankHeldInPartReplacesOnlyTheEditorsSlotsItHolds) {
  StandInSession s(kModelTriton);
  const ModelProfile& p = s.app.Profile();
  const auto be32 = [](std::uint32_t v) {
    return Bytes{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  Bytes programs;
  for (int k = 0; k < 64; ++k) programs += test::FormedProgram(540, 10 + k);
  const Bytes bank = "PBK1" + be32(12 + static_cast<std::uint32_t>(programs.size())) + be32(64) + be32(540) + be32(0) + programs;
  const Bytes text = "KORG" + Bytes{0x50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0} + "PCG1" + be32(static_cast<std::uint32_t>(bank.size()) + 8) +
                     "PRG1" + be32(static_cast<std::uint32_t>(bank.size())) + bank;
  TritonImage read(p, RecordWidth::Full);
  ASSERT_TRUE(ReadImageFile(p, read, text, s.prompts));
  const std::string path = (s.app.WorkingFolder() / "short.pcg").string();
  s.app.BankManagerFile(1).Opened(std::move(read), path);
  BankManager manager(s.app);
  manager.CurrentImage = 1;
  manager.BnComClick(0);
  const Bytes pasted = test::FormedProgram(540, 999);
  ASSERT_TRUE(CopyProgramToBuffer(s.app, pasted, 0));
  manager.Paste(0, 100);
  ASSERT_EQ(manager.Image().Program(0, 100), pasted);
  ASSERT_TRUE(manager.Image().Program(0, 99).empty());

  std::vector<Bytes> own;
  for (int k = 0; k < 128; ++k) own.push_back(test::FormedProgram(540, 300 + k));
  ASSERT_EQ(s.app.Image().PutProgramBank(1, own), "");
  s.app.SendHooks().ShowTransmit = [&](int kind, int tag) { RunTransmit(s, kind, tag); };
  s.prompts.Messages.clear();
  s.prompts.Answers = {true};
  manager.SendPart(0, 1);
  EXPECT_EQ(s.prompts.Questions, std::vector<std::string>{"Send bank to Triton KBD?"});
  EXPECT_EQ(s.prompts.Messages,
            std::vector<std::string>{"Program Bank A of " + path +
                                     "\nThis bank holds 65 programs: they replaced B000-B063 and B100; B064-B099 and "
                                     "B101-B127 kept what they held."});
  for (int k = 0; k < 128; ++k) {
    const Bytes expected = k < 64 ? test::FormedProgram(540, 10 + k) : k == 100 ? pasted : own[static_cast<std::size_t>(k)];
    EXPECT_EQ(s.app.Image().Program(1, k), expected) << k;
    EXPECT_EQ(s.standIn.Image.Program(1, k), expected) << k;
  }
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
            std::vector<std::string>{"kits.pcg\nDrum kit 002 was taken; 000-001 and 003-063 held nothing."});
  Bytes store;
  ASSERT_TRUE(ReadWholeFile(kits, store));
  ASSERT_EQ(store.size(), static_cast<std::size_t>(DrumKitStoreSize(s.app.Profile())));
  EXPECT_EQ(rec::Mid(store, 1 + 2 * form::kDrumKit, form::kDrumKit), kit);
}

}  // namespace
}  // namespace pel
