// The store keeps up with every road that changes a record of the editor's
// image: each copy the keeper takes checksums again only the records whose
// stamps changed, so no road may change a record without its stamp. The
// writer compares a part's file by the checksum its copy gave it, and a
// file of the store it has not yet written or found holding what it is to
// hold is read and compared with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/file_write_counts.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "banks/bank_window_model.h"
#include "banks/copy_buffers.h"
#include "banks/slot_writes.h"
#include "banks/store_keeper.h"
#include "banks/working_store.h"
#include "drums_arp_global/global_data.h"
#include "midi/dump_receivers.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_run.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "support/edit_load_key.h"
#include "support/records.h"
#include "support/standin_session.h"
#include "support/test_paths.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// An application on line to the stand-in, its image the instrument's and
// the store holding it, the keeper started and its first copy taken (which
// checksums every record: only the later ones look at the stamps).
struct KeptSession {
  KeptSession() {
    EXPECT_EQ(s.app.Image().TakeWhole(s.standIn.Image), "");
    s.app.Image().SettleAll();
    EXPECT_TRUE(SaveStoreAtExit(s.app));
    s.prompts.Messages.clear();
    keeper = std::make_unique<StoreKeeper>(s.app, std::make_unique<ManualTimer>());
    s.app.Image().SettleAll();  // (a change of no record: the first copy)
    EXPECT_EQ(Ticks(), 0u);
  }
  // The keeper's ticks until the act rests and is written; the files they
  // wrote.
  std::uint64_t Ticks() {
    const std::uint64_t before = FileWritesSoFar().Files;
    for (int t = 0; t < 3; ++t) {
      EXPECT_TRUE(static_cast<ManualTimer&>(keeper->TickTimer()).Tick());
      keeper->WaitForWrites();
    }
    return FileWritesSoFar().Files - before;
  }

  test::StandInSession s;
  std::unique_ptr<StoreKeeper> keeper;
};

// A record changed by each road a user takes reaches the store once the act
// rests: afterwards a write of the whole image by a writer that knows
// nothing of the folder (it reads every file) finds nothing to write.
TEST(StoreKeeperRoads, ARecordChangedByEachRoadReachesTheStore) {
  const struct {
    const char* road;
    std::function<void(KeptSession&)> act;
  } cases[] = {
      {"a program pasted into a slot",
       [](KeptSession& k) {
         Application& app = k.s.app;
         ASSERT_EQ(app.State().Copies.Put(CopyBufferKind::Programs, app.Profile(), 0, {test::FormedProgram(540, 3)}),
                   "");
         BankWindowModel model(app, BankKind::Programs);
         ASSERT_TRUE(PasteIntoSlot(app, model, 1, 20));
         k.s.Pump();
         ASSERT_EQ(app.Image().Program(1, 20), test::FormedProgram(540, 3));
       }},
      {"two programs of two banks exchanged",
       [](KeptSession& k) {
         Application& app = k.s.app;
         const Bytes a = app.Image().Program(0, 1), c = app.Image().Program(2, 7);
         ASSERT_NE(a, c);
         ASSERT_NE(BankWindowModel(app, BankKind::Programs).ExchangeSlots(0, 1, 2, 7),
                   BankWindowModel::Exchange::Refused);
         k.s.Pump();
         ASSERT_EQ(app.Image().Program(0, 1), c);
         ASSERT_EQ(app.Image().Program(2, 7), a);
       }},
      {"a program bank received",
       [](KeptSession& k) {
         ASSERT_EQ(k.s.standIn.Image.PutProgram(3, 5, test::FormedProgram(540, 5)), "");
         k.s.app.Midi().RequestBank(sysex::kRequestProgram, 3, 0);
         k.s.Pump();
         ASSERT_EQ(k.s.app.Image().Program(3, 5), test::FormedProgram(540, 5));
       }},
      {"a program edited and written into its slot",
       [](KeptSession& k) {
         Application& app = k.s.app;
         app.State().Edit.CurrentProgramBank = 2;
         app.State().Edit.CurrentProgramNumber = 33;
         ASSERT_TRUE(app.Program().LoadProgramIntoEditor(test::LoadKey(), app.Image().Program(2, 33)));
         ASSERT_EQ(app.Program().PutName("ONE EDIT        "), "");
         app.Receive().Receivers().SendCurrentProgram("the program being edited was sent");
         k.s.Pump();
         ASSERT_EQ(rec::Mid(app.Image().Program(2, 33), 1, 8), "ONE EDIT");
       }},
      {"a global setting edited",
       [](KeptSession& k) {
         const int value = GlobalData(k.s.app).Byte(1) == 7 ? 8 : 7;
         GlobalData(k.s.app).Set(1, value);
         ASSERT_EQ(rec::Get(k.s.app.Image().GlobalData(), 1), value);
       }},
      {"everything received",
       [](KeptSession& k) {
         TritonImage& theirs = k.s.standIn.Image;
         const ModelProfile& p = k.s.app.Profile();
         ASSERT_EQ(theirs.PutCombi(1, 2, test::FormedCombi(448, 2)), "");
         ASSERT_EQ(theirs.PutDrumKit(4, test::FormedDrumKit(4)), "");
         ASSERT_EQ(theirs.PutPattern(p.FirstUserPattern + 5, test::FormedPattern(5)), "");
         ReceiveRun& run = k.s.app.Transfer().Receive();
         run.SmallDumps = false;
         run.Start_Receive(kReceiveEverything);
         k.s.Pump();
         ASSERT_FALSE(run.Running());
         ASSERT_EQ(k.s.app.Image().Combi(1, 2), test::FormedCombi(448, 2));
         ASSERT_EQ(k.s.app.Image().DrumKit(4), test::FormedDrumKit(4));
         ASSERT_EQ(k.s.app.Image().Pattern(p.FirstUserPattern + 5), test::FormedPattern(5));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.road);
    KeptSession k;
    c.act(k);
    if (testing::Test::HasFatalFailure()) continue;
    EXPECT_GT(k.Ticks(), 0u);
    EXPECT_TRUE(k.s.prompts.Messages.empty()) << k.s.prompts.Messages.front();
    const FileWriteCounts before = FileWritesSoFar();
    StoreWriteFailure failure;
    EXPECT_TRUE(SaveChangedStoreFiles(k.s.dir.path(), k.s.app.Profile(), k.s.app.Image(), &failure)) << failure.Why;
    EXPECT_EQ(FileWritesSoFar().Files - before.Files, 0u) << "the store did not hold the editor's image";
  }
}

// A copy is built of the parts whose records changed since the last copy,
// whatever changed them, and of those only; a record changed and brought
// back before the next copy builds nothing, and neither does another image
// holding the same records.
TEST(StoreKeeperRoads, ACopyBuildsThePartsWhoseRecordsChangedSinceTheLast) {
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app(dir.path(), {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingStore(app);
  const ModelProfile& p = app.Profile();
  TritonImage& image = app.Image();
  StoreSnapshotTaker taker(dir.path(), p);
  const auto built = [&](const TritonImage& from) {
    std::vector<std::size_t> parts;
    const StoreSnapshot copy = taker.Take(from);
    for (std::size_t i = 0; i < copy.Files.size(); ++i)
      if (copy.Files[i]) parts.push_back(i);
    return parts;
  };
  const std::vector<std::size_t> all = built(image);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(p.ProgramBankCount + p.CombiBankCount + 3)) << "the first builds all";
  const std::size_t kits = all.size() - 3, patterns = kits + 1, global = kits + 2;
  const auto combis = [&](int bank) { return static_cast<std::size_t>(p.ProgramBankCount + bank); };
  EXPECT_TRUE(built(image).empty());

  const Bytes held = image.Program(2, 5);
  ASSERT_EQ(image.PutProgram(2, 5, test::FormedProgram(540, 5)), "");
  EXPECT_EQ(built(image), std::vector<std::size_t>{2});
  ASSERT_EQ(image.PutProgram(2, 5, held), "");
  ASSERT_EQ(image.PutProgram(2, 5, test::FormedProgram(540, 5)), "");
  EXPECT_TRUE(built(image).empty()) << "changed and back";
  ASSERT_EQ(image.PutProgram(2, 5, held), "");
  EXPECT_EQ(built(image), std::vector<std::size_t>{2}) << "back to what an earlier copy held";

  ASSERT_EQ(image.PutCombiSlots(1, {{3, test::FormedCombi(448, 3)}}), "");
  ASSERT_EQ(image.PutDrumKit(6, test::FormedDrumKit(6)), "");
  EXPECT_EQ(built(image), (std::vector<std::size_t>{combis(1), kits}));
  ASSERT_EQ(image.PutNumberedPatterns({{7, test::FormedPattern(7)}}), "");
  Bytes g = image.GlobalData();
  rec::Set(g, 1, rec::Get(g, 1) ^ 1);
  ASSERT_EQ(image.PutGlobal(g), "");
  EXPECT_EQ(built(image), (std::vector<std::size_t>{patterns, global}));

  TritonImage whole(image);
  ASSERT_EQ(whole.PutProgramBank(4, std::vector<Bytes>(TritonImage::kSlots, test::FormedProgram(540, 4))), "");
  ASSERT_EQ(whole.PutCombi(0, 0, test::FormedCombi(448, 0)), "");
  ASSERT_EQ(image.TakeWhole(whole), "");
  EXPECT_EQ(built(image), (std::vector<std::size_t>{4, combis(0)}));
  image.DropPatterns();
  EXPECT_EQ(built(image), std::vector<std::size_t>{patterns});

  // Another image made apart, holding the same records under stamps of
  // its own.
  TritonImage apart(p, image.Width());
  ASSERT_EQ(apart.TakeWhole(image), "");
  EXPECT_TRUE(built(apart).empty());
}

// A file of the store changed or removed behind the program's back before
// a writer has written it or found it holding what it is to hold is read
// and compared with it: the exit without the keeper, and the keeper's first
// write (the exit's here, nothing changed in the run), write it again.
TEST(StoreKeeperRoads, AFileChangedBehindTheWritersBackBeforeItKnowsItIsWritten) {
  const struct {
    const char* what;
    std::function<void(const fs::path&, const Bytes&)> change;
  } changes[] = {
      {"a byte changed at its size",
       [](const fs::path& f, const Bytes& held) {
         Bytes other = held;
         other[held.size() / 2] = static_cast<char>(other[held.size() / 2] ^ 1);
         ASSERT_TRUE(WriteWholeFile(f, other));
       }},
      {"cut short", [](const fs::path& f, const Bytes& held) { ASSERT_TRUE(WriteWholeFile(f, held.substr(0, 500))); }},
      {"removed", [](const fs::path& f, const Bytes&) { ASSERT_TRUE(fs::remove(f)); }},
  };
  for (const bool keeper : {false, true}) {
    for (const auto& c : changes) {
      SCOPED_TRACE(std::string(c.what) + (keeper ? ", the keeper's first write" : ", the exit without the keeper"));
      test::TempDir dir;
      RecordingPrompts prompts;
      Application app(dir.path(), {}, &prompts);
      app.ChooseModel(kModelTriton, false);
      LoadWorkingStore(app);
      ASSERT_TRUE(SaveStoreAtExit(app));
      const fs::path bank = CombiBankStorePath(dir.path(), app.Profile(), 1);
      const fs::path kitFile = DrumKitStorePath(dir.path(), app.Profile());
      Bytes heldBank, heldKits;
      ASSERT_TRUE(ReadWholeFile(bank, heldBank));
      ASSERT_TRUE(ReadWholeFile(kitFile, heldKits));
      c.change(bank, heldBank);
      c.change(kitFile, heldKits);
      std::unique_ptr<StoreKeeper> kept;
      if (keeper) {
        kept = std::make_unique<StoreKeeper>(app, std::make_unique<ManualTimer>());
        EXPECT_TRUE(static_cast<ManualTimer&>(kept->TickTimer()).Tick());
        kept->WaitForWrites();
      }
      ASSERT_TRUE(SaveStoreAtExit(app));
      Bytes now;
      EXPECT_TRUE(ReadWholeFile(bank, now));
      EXPECT_EQ(now, heldBank);
      EXPECT_TRUE(ReadWholeFile(kitFile, now));
      EXPECT_EQ(now, heldKits);
    }
  }
}

}  // namespace
}  // namespace pel
