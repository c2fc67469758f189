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
#include "support/model_profiles.h"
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

// A file of the edits cut short (a power loss before the disk held it
// whole) is told from a whole one by the edits its first line names: it is
// kept beside the store, the edits it holds whole go back, and one
// sentence names those it lacks. Cut before it named them, it loses them
// all, and says so; nothing is said to be a run that kept no edit.
TEST(StoreKill, AFileOfEditsCutShortIsNamedAndKeptAsBad) {
  const std::vector<KeptEdit> both = {KeptEdit{true, 1, 5, test::FormedProgram(540, 5)},
                                      KeptEdit{false, 0, 7, test::FormedCombi(448, 7)}};
  const std::string whole = KeptEditsText(both);
  const std::size_t header = whole.find('\n') + 1;
  const std::size_t second = whole.find("combination 0 7 448\n");
  ASSERT_NE(second, std::string::npos);
  const std::string bothLost =
      "The edit not written in the program edit buffer (B005) and the one in the combination edit buffer (A007) are "
      "lost: the file that kept the edits not written, tkbedit.dat (kept as tkbedit.dat.bad), was cut short before "
      "them.";
  const std::string combiLost =
      "The edit not written in the combination edit buffer (A007) is lost: the file that kept the edits not written, "
      "tkbedit.dat (kept as tkbedit.dat.bad), was cut short before it.";
  const std::string allLost =
      "The edits of the program and combination edit buffers not written into their slots are lost: the file that "
      "kept them, tkbedit.dat (kept as tkbedit.dat.bad), was cut short before it named them.";
  struct Case {
    const char* Name;
    std::size_t Length;  // of the whole file's text, kept
    const std::string& Said;
    bool ProgramBack;
  };
  const std::vector<Case> cases = {
      {"after its first line", header, bothLost, false},
      {"in the first edit's head", header + 5, bothLost, false},
      {"in the first edit's record", header + 100, bothLost, false},
      {"after the first edit", second, combiLost, true},
      {"in the second edit's record", whole.size() - 40, combiLost, true},
      {"before the last line's end", whole.size() - 1, combiLost, true},
      {"in its first line", 30, allLost, false},
      {"empty", 0, allLost, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TempDir dir;
    WriteStartingStore(dir.path());
    Start layout(dir.path(), false);
    const fs::path file = KeptEditsStorePath(dir.path(), layout.app.Profile());
    const std::string cut = whole.substr(0, c.Length);
    ASSERT_TRUE(WriteWholeFile(file, cut));
    Start next(dir.path(), true);
    const std::string said = next.Said();
    EXPECT_NE(said.find(c.Said), std::string::npos) << said;
    EXPECT_EQ(said.find("keeps no edit"), std::string::npos) << said;
    EXPECT_EQ(said.find("replaced by initial data"), std::string::npos) << said;
    EXPECT_EQ(said.find("not a file of edits"), std::string::npos) << said;
    // What the file holds whole goes back.
    EXPECT_EQ(next.app.EditBuffer(true).IsChanged(), c.ProgramBack);
    EXPECT_EQ(said.find("puts back its edit not written into B005") != std::string::npos, c.ProgramBack) << said;
    EXPECT_FALSE(next.app.EditBuffer(false).IsChanged());
    // Kept as it was, out of the way of the next write of the edits.
    fs::path bad = file;
    bad += ".bad";
    Bytes kept;
    ASSERT_TRUE(ReadWholeFile(bad, kept));
    EXPECT_EQ(kept, cut);
    EXPECT_FALSE(fs::exists(file));
  }
}

// A file of the edits as earlier versions wrote it (its first line names
// no edit, and no end can be told) is read as before: its edits go back,
// and one holding none keeps none.
TEST(StoreKill, AFileOfEditsInItsEarlierFormIsStillRead) {
  const Bytes program = test::FormedProgram(540, 5), combi = test::FormedCombi(448, 7);
  const std::string head = "Pelmoranth: the edits in the edit buffers not written into their slots\n";
  struct Case {
    const char* Name;
    std::string Text;
    bool ProgramBack, CombiBack;
  };
  const std::vector<Case> cases = {
      {"two edits", head + "program 1 5 540\n" + program + "\ncombination 0 7 448\n" + combi + "\n", true, true},
      {"an edit of a buffer of no slot", head + "combination - - 448\n" + combi + "\n", false, true},
      {"none", head, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TempDir dir;
    WriteStartingStore(dir.path());
    Start layout(dir.path(), false);
    const fs::path file = KeptEditsStorePath(dir.path(), layout.app.Profile());
    ASSERT_TRUE(WriteWholeFile(file, c.Text));
    Start next(dir.path(), true);
    const std::string said = next.Said();
    EXPECT_EQ(next.app.EditBuffer(true).IsChanged(), c.ProgramBack) << said;
    EXPECT_EQ(next.app.EditBuffer(false).IsChanged(), c.CombiBack) << said;
    if (c.ProgramBack) {
      EXPECT_NE(said.find("puts back its edit not written into B005"), std::string::npos) << said;
      EXPECT_TRUE(next.app.EditBuffer(true).DocumentName().rfind("B005 ", 0) == 0)
          << next.app.EditBuffer(true).DocumentName();
    }
    if (!c.ProgramBack && !c.CombiBack) {
      EXPECT_NE(said.find("It keeps no edit of the program or combination edit buffer not written into its slot."),
                std::string::npos)
          << said;
    }
    EXPECT_EQ(said.find("lost"), std::string::npos) << said;
    fs::path bad = file;
    bad += ".bad";
    EXPECT_FALSE(fs::exists(bad));
  }
}

// The places of the image a start holds that are not what the instrument
// holds (`instrument`) and are not marked changed.
std::vector<std::string> UnmarkedChanges(Start& start, const TritonImage& instrument) {
  const TritonImage& image = start.app.Image();
  const ModelProfile& p = start.app.Profile();
  std::vector<std::string> unmarked;
  for (int b = 0; b < TritonImage::kProgramBanks; ++b)
    for (int k = 0; k < TritonImage::kSlots; ++k)
      if (instrument.ProgramBankPresent(b) && image.Program(b, k) != instrument.Program(b, k) &&
          !image.ProgramEdited(b, k))
        unmarked.push_back(ImageSlotName(p, true, b, k));
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    for (int k = 0; k < TritonImage::kSlots; ++k)
      if (instrument.CombiBankPresent(b) && image.Combi(b, k) != instrument.Combi(b, k) && !image.CombiEdited(b, k))
        unmarked.push_back("combination " + ImageSlotName(p, false, b, k));
  for (int k = 0; k < p.UserDrumKitCount(); ++k)
    if (image.DrumKit(k) != instrument.DrumKit(k) && !image.DrumKitEdited(k))
      unmarked.push_back("kit " + std::to_string(k));
  return unmarked;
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
    EXPECT_EQ(UnmarkedChanges(next, standIn.Image), std::vector<std::string>{});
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

// The store as a run left it: the instrument's image, with A000 changed
// and marked. The next run takes the instrument's A000 back (settled: its
// mark goes) and changes combination B003; the write of the store cannot
// put the file of bank A in place (its temporary is gone at the rename),
// and the run is killed before any write of it succeeds. The list of the
// marks went in place, but the next start still finds A000 as the store
// holds it (the changed record) marked changed, and B003 written and
// marked. So for the store keeper's write during the run and for the
// exit's.
TEST(StoreKill, APlaceWhoseFileWasNotWrittenKeepsItsMarkOverAKill) {
  test::InstrumentStandIn standIn(kModelTriton);
  test::TempDir base;
  {
    Start first(base.path(), false);
    ASSERT_EQ(first.app.Image().TakeWhole(standIn.Image), "");
    first.app.Image().SettleAll();
    ASSERT_EQ(first.app.Image().PutProgram(0, 0, test::FormedProgram(540, 1)), "");
    ASSERT_TRUE(SaveStoreAtExit(first.app));
  }
  for (const bool keeper : {true, false}) {
    SCOPED_TRACE(keeper ? "the store keeper's write" : "the exit's write");
    test::TempDir dir;
    for (const fs::directory_entry& f : fs::directory_iterator(base.path()))
      fs::copy_file(f.path(), dir.path() / f.path().filename());
    const fs::path bank = ProgramBankStorePath(dir.path(), test::Profile(kModelTriton), 0);
    const fs::path list = EditedPlacesStorePath(dir.path(), test::Profile(kModelTriton));
    ASSERT_TRUE(KilledAfter([&] {
      Start run(dir.path(), false);
      run.prompts.Messages.clear();  // (the GM file's, missing here)
      std::unique_ptr<StoreKeeper> kept;
      if (keeper) kept = std::make_unique<StoreKeeper>(run.app, std::make_unique<ManualTimer>());
      TritonImage& image = run.app.Image();
      if (!image.ProgramEdited(0, 0) || !image.PutProgram(0, 0, standIn.Image.Program(0, 0)).empty()) return false;
      image.SettleProgram(0, 0);
      if (image.ProgramEdited(0, 0) || !image.PutCombi(1, 3, test::FormedCombi(448, 3)).empty()) return false;
      int listRenames = 0;
      WatchWholeFileRenames([&](const fs::path& path) {
        if (path == list) ++listRenames;
        if (path != bank) return;
        for (const fs::directory_entry& f : fs::directory_iterator(dir.path()))
          if (IsWriteTemporaryOf(f.path().filename().string(), bank.filename().string())) fs::remove(f.path());
      });
      bool failed = false;
      if (kept) {
        auto& timer = static_cast<ManualTimer&>(kept->TickTimer());
        timer.Tick();
        timer.Tick();
        kept->WaitForWrites();
        failed = run.prompts.Messages.size() == 1 &&
                 run.prompts.Messages[0].rfind("The program banks could not be written", 0) == 0;
      } else {
        failed = !SaveStoreAtExit(run.app);
      }
      WatchWholeFileRenames(nullptr);
      // (The list went in place before the records: the write reached it.)
      return failed && listRenames >= 1;
    }));
    Start next(dir.path(), true);
    const TritonImage& image = next.app.Image();
    EXPECT_TRUE(image.Program(0, 0) == test::FormedProgram(540, 1)) << "the file of bank A was not written";
    EXPECT_TRUE(image.ProgramEdited(0, 0)) << "A000 holds the changed record, unmarked";
    EXPECT_TRUE(image.Combi(1, 3) == test::FormedCombi(448, 3));
    EXPECT_TRUE(image.CombiEdited(1, 3));
    EXPECT_EQ(UnmarkedChanges(next, standIn.Image), std::vector<std::string>{});
    EXPECT_NE(next.Said().find("It marks these places as changed in the editor"), std::string::npos) << next.Said();
  }
}

}  // namespace
}  // namespace pel
