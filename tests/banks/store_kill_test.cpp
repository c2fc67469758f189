// Runs killed for real (SIGKILL, in a child process) in their working
// folder: the edits in the edit buffers not written into their slots come
// back at the next start, marked changed; and a kill at any point between
// the renames of one write of the store leaves no record without its mark.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "app/file_write_counts.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "banks/store_keeper.h"
#include "banks/working_store.h"
#include "combi/combi_editor.h"
#include "midi/edit_buffer_documents.h"
#include "program/program_editor.h"
#include "shell/exit_sequence.h"
#include "shell/startup.h"
#include "support/instrument_standin.h"
#include "support/records.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Runs `run` in a child process, which then tells the parent through a pipe
// and waits; the parent kills it with SIGKILL. True when `run` returned
// true and the child ended by the kill.
bool KilledAfter(const std::function<bool()>& run) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(pipeEnds[0]);
    const char ready = run() ? 'y' : 'n';
    if (::write(pipeEnds[1], &ready, 1) != 1) ::_exit(3);
    for (;;) ::pause();
  }
  ::close(pipeEnds[1]);
  pollfd ready{pipeEnds[0], POLLIN, 0};
  char said = 0;
  const bool came = ::poll(&ready, 1, 120000) == 1 && ::read(pipeEnds[0], &said, 1) == 1 && said == 'y';
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeEnds[0]);
  return came && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A start of the program on the folder: the store loaded, the run before
// it ended or not.
struct Start {
  Start(const fs::path& folder, bool unended) : app(folder, {}, &prompts) {
    app.ChooseModel(kModelTriton, false);
    app.State().EarlierRunUnended = unended;
    LoadWorkingData(app);
  }
  // The message of the start after a run that did not end.
  std::string Said() const {
    for (const std::string& m : prompts.Messages)
      if (m.rfind("The last run of Pelmoranth", 0) == 0) return m;
    return {};
  }
  RecordingPrompts prompts;
  Application app;
};

void WriteStartingStore(const fs::path& folder) {
  Start first(folder, false);
  ASSERT_TRUE(SaveStoreAtExit(first.app));
}

// B005 and combination A007 edited in their edit buffers (their names
// typed) and not written; the store keeper's timer ticks until it rests,
// and the run is killed. The next start holds both edits again, each in its
// buffer, belonging to its slot, marked changed (the quit asks for them),
// and says so; a start after a run that ended does not.
TEST(StoreKill, TheEditsNotWrittenComeBackAfterAKill) {
  test::TempDir dir;
  WriteStartingStore(dir.path());
  Bytes program, combi;
  ASSERT_TRUE(KilledAfter([&] {
    Start run(dir.path(), false);
    run.prompts.Messages.clear();  // (the GM file's, missing here)
    Application& app = run.app;
    StoreKeeper keeper(app, std::make_unique<ManualTimer>());
    EditState& e = app.State().Edit;
    e.CurrentProgramBank = 1;
    e.CurrentProgramNumber = 5;
    e.CurrentCombiBank = 0;
    e.CurrentCombiNumber = 7;
    if (!app.Program().LoadProgramIntoEditor(test::LoadKey(), app.Image().Program(1, 5)) ||
        !app.Combi().LoadCombiIntoEditor(test::LoadKey(), app.Image().Combi(0, 7)))
      return false;
    if (!app.Program().PutName("KEPT OVER A KILL").empty() || !app.Combi().PutName("COMBI KEPT      ").empty())
      return false;
    if (!app.EditBuffer(true).IsChanged() || !app.EditBuffer(false).IsChanged()) return false;
    auto& timer = static_cast<ManualTimer&>(keeper.TickTimer());
    timer.Tick();
    timer.Tick();
    keeper.WaitForWrites();
    return run.prompts.Messages.empty();
  }));

  {
    Start next(dir.path(), true);
    EditBufferDocument& programs = next.app.EditBuffer(true);
    EditBufferDocument& combis = next.app.EditBuffer(false);
    EXPECT_TRUE(programs.IsChanged());
    EXPECT_TRUE(combis.IsChanged());
    EXPECT_EQ(programs.DocumentName(), "B005 KEPT OVER A KILL");
    EXPECT_EQ(combis.DocumentName(), "A007 COMBI KEPT");
    EXPECT_EQ(next.app.State().Edit.CurrentProgramBank, 1);
    EXPECT_EQ(next.app.State().Edit.CurrentProgramNumber, 5);
    EXPECT_NE(next.app.Image().Program(1, 5).substr(0, 16), "KEPT OVER A KILL") << "the slot holds what it held";
    const std::string said = next.Said();
    // One sentence for the marks: no place, but the two edit buffers; what
    // becomes of the edits on line after it.
    EXPECT_NE(said.find("It marks no place as changed in the editor since it last came from the instrument but the "
                        "program edit buffer, into which it puts back its edit not written into B005 (KEPT OVER A "
                        "KILL), and the combination edit buffer, into which it puts back its edit not written into "
                        "A007 (COMBI KEPT), each marked changed: the quit asks for them. Once the program is on line, "
                        "they go to the Triton KBD, program B005 and combination A007 selected first, so that the "
                        "Triton KBD plays what the editor shows; they are not written into their slots there."),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("keeps no edit"), std::string::npos) << said;
    EXPECT_EQ(said.find("It marks no place as changed in the editor since it last came from the instrument."),
              std::string::npos)
        << said;
    // This run ends: its exit keeps what the buffers hold, as any write of
    // the store does.
    ASSERT_TRUE(SaveStoreAtExit(next.app));
  }
  // The run before ended, and its exit asked for its edits: the next start
  // puts none back, and the file of the edits goes.
  Start after(dir.path(), false);
  EXPECT_FALSE(after.app.EditBuffer(true).IsChanged());
  EXPECT_FALSE(after.app.EditBuffer(false).IsChanged());
  EXPECT_FALSE(fs::exists(KeptEditsStorePath(dir.path(), after.app.Profile())));
  EXPECT_TRUE(after.prompts.Messages.empty() ||
              after.prompts.Messages[0].find(kGmBankFileName) != std::string::npos);
}

// The quit while a copy holding a newer edit waits behind the keeper's
// write under way (a slow disk): the exit's write, which the keeper makes,
// cannot write the file of the edits (a folder stands in its place), the
// quit asks, and the user cancels it. The newer edit is still owed: once
// the file can be written, the next rest writes it with nothing changed
// meanwhile, and a kill after that puts back the newer edit.
TEST(StoreKill, AnEditTheCancelledExitCouldNotWriteIsWrittenAtTheNextRest) {
  test::TempDir dir;
  WriteStartingStore(dir.path());
  ASSERT_TRUE(KilledAfter([&] {
    Start run(dir.path(), false);
    run.prompts.Messages.clear();  // (the GM file's, missing here)
    Application& app = run.app;
    std::atomic<bool> slow{false};
    StoreKeeper keeper(app, std::make_unique<ManualTimer>());
    auto& timer = static_cast<ManualTimer&>(keeper.TickTimer());
    const fs::path edits = KeptEditsStorePath(dir.path(), app.Profile());
    const auto kept = [&edits] {
      Bytes text;
      std::vector<KeptEdit> read;
      return ReadWholeFile(edits, text) && ParseKeptEdits(text, read) && read.size() == 1 ? read[0].Record.substr(0, 16)
                                                                                           : std::string();
    };
    EditState& e = app.State().Edit;
    e.CurrentProgramBank = 1;
    e.CurrentProgramNumber = 5;
    if (!app.Program().LoadProgramIntoEditor(test::LoadKey(), app.Image().Program(1, 5)) ||
        !app.Program().PutName("FIRST EDIT      ").empty())
      return false;
    timer.Tick();
    timer.Tick();
    keeper.WaitForWrites();
    if (kept() != "FIRST EDIT      ") return false;
    // A slow disk: a slot pasted is being written while the newer edit is
    // handed on behind it.
    slow = true;
    WatchWholeFileRenames([&slow](const fs::path&) {
      if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    });
    if (!app.Image().PutProgram(0, 12, test::FormedProgram(540, 12)).empty()) return false;
    timer.Tick();
    timer.Tick();
    if (!app.Program().PutName("NEWER EDIT      ").empty()) return false;
    timer.Tick();
    timer.Tick();
    if (!fs::remove(edits) || !fs::create_directories(edits / "in the way")) return false;
    run.prompts.Answers = {false};  // Cancel
    if (RunExitSequence(app, CoreExitSteps(app))) return false;
    WatchWholeFileRenames(nullptr);
    if (run.prompts.Questions.size() != 1 ||
        run.prompts.Questions[0].find("The edits not written of the edit buffers could not be written") != 0)
      return false;
    // The folder goes; the next rest writes the edit still owed.
    fs::remove_all(edits);
    timer.Tick();
    keeper.WaitForWrites();
    return kept() == "NEWER EDIT      " && run.prompts.Messages.empty();
  }));
  Start next(dir.path(), true);
  EXPECT_TRUE(next.app.EditBuffer(true).IsChanged());
  EXPECT_EQ(next.app.EditBuffer(true).DocumentName(), "B005 NEWER EDIT");
}

// What the start cannot put back is named lost and kept beside the store;
// a run that kept no edit is said to have kept none. A file of the edits
// that is no such file is kept beside the store too, and said in one
// sentence of its own: nothing stands in for it, so it is named neither
// among the files replaced by initial data nor as a run that kept no edit.
TEST(StoreKill, AnEditThatCannotGoBackIsNamedLost) {
  struct Case {
    const char* Name;
    std::vector<KeptEdit> Edits;
    const char* Said;
    bool KeptBad;
    const char* Text = nullptr;  // the file's text, when not the edits'
  };
  const std::vector<Case> cases = {
      {"a program of another size", {KeptEdit{true, 0, 3, Bytes(100, 'x')}},
       "The edit not written in the program edit buffer (A003) could not be put back, and is lost: ",
       true},
      {"a slot past the banks", {KeptEdit{false, 40, 3, test::FormedCombi(448, 2)}},
       "The edit not written in the combination edit buffer", true},
      {"none", {}, "It keeps no edit of the program or combination edit buffer not written into its slot.", false},
      {"no file of edits", {},
       "It marks no place as changed in the editor since it last came from the instrument. The edits of the program "
       "and combination edit buffers not written into their slots are lost: the file that kept them, tkbedit.dat "
       "(kept as tkbedit.dat.bad), is not a file of edits.",
       true, "cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TempDir dir;
    WriteStartingStore(dir.path());
    Start layout(dir.path(), false);
    const fs::path file = KeptEditsStorePath(dir.path(), layout.app.Profile());
    ASSERT_TRUE(WriteWholeFile(file, c.Text ? std::string(c.Text) : KeptEditsText(c.Edits)));
    Start next(dir.path(), true);
    EXPECT_NE(next.Said().find(c.Said), std::string::npos) << next.Said();
    if (c.Text) {
      EXPECT_EQ(next.Said().find("keeps no edit"), std::string::npos) << next.Said();
      EXPECT_EQ(next.Said().find("replaced by initial data"), std::string::npos) << next.Said();
    }
    EXPECT_FALSE(next.app.EditBuffer(true).IsChanged());
    EXPECT_FALSE(next.app.EditBuffer(false).IsChanged());
    fs::path bad = file;
    bad += ".bad";
    EXPECT_EQ(fs::exists(bad), c.KeptBad);
  }
}

// The store as a run left it: the instrument's image, with A000 changed
// and marked. The next run takes the instrument's A000 back (its dump:
// settled, unmarked), changes A001, combination B003 and drum kit 002, and
// writes the store; it is killed just before the first, the second ...
// rename of that write. Whatever the point, the next start finds every
// record that is not the instrument's marked as changed.
TEST(StoreKill, AKillBetweenTheRenamesOfAWriteLeavesNoRecordWithoutItsMark) {
  test::InstrumentStandIn standIn(kModelTriton);
  test::TempDir base;
  {
    Start first(base.path(), false);
    ASSERT_EQ(first.app.Image().TakeWhole(standIn.Image), "");
    first.app.Image().SettleAll();
    ASSERT_EQ(first.app.Image().PutProgram(0, 0, test::FormedProgram(540, 1)), "");
    ASSERT_TRUE(SaveStoreAtExit(first.app));
  }
  int point = 0;
  for (bool killed = true; killed; ++point) {
    SCOPED_TRACE("killed before rename " + std::to_string(point));
    test::TempDir dir;
    for (const fs::directory_entry& f : fs::directory_iterator(base.path()))
      fs::copy_file(f.path(), dir.path() / f.path().filename());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Start run(dir.path(), false);
      TritonImage& image = run.app.Image();
      int rc = 0;
      if (!image.ProgramEdited(0, 0)) rc |= 2;
      if (!image.PutProgram(0, 0, standIn.Image.Program(0, 0)).empty()) rc |= 4;
      image.SettleProgram(0, 0);
      if (!image.PutProgram(0, 1, test::FormedProgram(540, 2)).empty()) rc |= 4;
      if (!image.PutCombi(1, 3, test::FormedCombi(448, 3)).empty()) rc |= 4;
      Bytes kit = image.DrumKit(2);
      rec::Put(kit, 1, "KILLED KIT      ");
      if (!image.PutDrumKit(2, kit).empty()) rc |= 4;
      int renames = 0;
      WatchWholeFileRenames([&renames, point](const fs::path&) {
        if (renames++ == point) ::kill(::getpid(), SIGKILL);
      });
      if (!SaveStoreAtExit(run.app)) rc |= 1;
      ::_exit(rc);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!killed) {
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), 0) << "1: not written, 2: A000 not marked, 4: a change refused";
    }

    Start next(dir.path(), true);
    const TritonImage& image = next.app.Image();
    const ModelProfile& p = next.app.Profile();
    std::vector<std::string> unmarked;
    for (int b = 0; b < TritonImage::kProgramBanks; ++b)
      for (int k = 0; k < TritonImage::kSlots; ++k)
        if (standIn.Image.ProgramBankPresent(b) && image.Program(b, k) != standIn.Image.Program(b, k) &&
            !image.ProgramEdited(b, k))
          unmarked.push_back(ImageSlotName(p, true, b, k));
    for (int b = 0; b < TritonImage::kCombiBanks; ++b)
      for (int k = 0; k < TritonImage::kSlots; ++k)
        if (standIn.Image.CombiBankPresent(b) && image.Combi(b, k) != standIn.Image.Combi(b, k) &&
            !image.CombiEdited(b, k))
          unmarked.push_back("combination " + ImageSlotName(p, false, b, k));
    for (int k = 0; k < p.UserDrumKitCount(); ++k)
      if (image.DrumKit(k) != standIn.Image.DrumKit(k) && !image.DrumKitEdited(k))
        unmarked.push_back("kit " + std::to_string(k));
    EXPECT_EQ(unmarked, std::vector<std::string>{});
    if (!killed) {
      // The write went through whole: each change is in place, A000 is the
      // instrument's again and no longer marked.
      EXPECT_TRUE(image.Program(0, 1) == test::FormedProgram(540, 2));
      EXPECT_TRUE(image.Program(0, 0) == standIn.Image.Program(0, 0));
      EXPECT_FALSE(image.ProgramEdited(0, 0));
      EXPECT_TRUE(image.ProgramEdited(0, 1) && image.CombiEdited(1, 3) && image.DrumKitEdited(2));
    }
  }
  EXPECT_GE(point, 5) << "the list twice, two bank files and the kit file";
}

}  // namespace
}  // namespace pel
