// Pelmoranth's benchmarks. Figures against the MIDI wire are printed as
// "wire%": the time measured as a percentage of the time the same bytes take
// on a MIDI cable (3,125 bytes/s). The PCG Manager, store, grid and library
// figures are absolute times; the store writes of an act also count the
// files, megabytes and syncs written. Run through ./bench.sh.
//
//   pelmoranth_bench [benchmark options]       the benchmarks
//   pelmoranth_bench --prepare-folder DIR [--later]
//                                              writes a working folder for the
//                                              start-up probe: settings naming
//                                              the Triton, a whole store and a
//                                              GM bank file; a first start
//                                              (the MIDI set-up window shows)
//                                              or with --later a later one
//   pelmoranth_bench --drum-library-memory     prints the resident memory of
//                                              the drum sound library window
//                                              open on an empty library and on
//                                              one at the library file's cap
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/codec.h"
#include "app/file_io.h"
#include "app/file_write_counts.h"
#include "app/initial_records.h"
#include "app/settings.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "app/ui/value_controls.h"
#include "app/window_registry.h"
#include "banks/category_library.h"
#include "banks/ui/banks_prg.h"
#include "banks/ui/lib_windows.h"
#include "banks/store_keeper.h"
#include "banks/working_store.h"
#include "combi/triton_combi_class.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/item_library.h"
#include "drums_arp_global/ui/drum_windows.h"
#include "drums_arp_global/ui/library_windows.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "effects/ui/phan_fx.h"
#include "effects/ui/tri_mfx.h"
#include "files/gm_banks.h"
#include "files/ui/pcg_manager_window.h"
#include "midi/midi_ports.h"
#include "midi/bulk_transmitter.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_run.h"
#include "midi/transfers.h"
#include "moss/moss_library.h"
#include "moss/ui/lib_moss.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/x_progedit.h"
#include "shell/startup.h"
#include "support/instrument_standin.h"

namespace {

using namespace pel;
namespace fs = std::filesystem;

constexpr double kWireBytesPerSecond = 3125.0;

// The bytes whose wire time a benchmark is measured against (the summary
// prints the ratio).
benchmark::Counter WirePercent(double bytes) { return benchmark::Counter(bytes); }

fs::path InstrumentFile(const char* name) { return fs::path(PELMORANTH_TESTDATA_DIR) / "instrument" / name; }

Bytes ReadInstrumentFile(const char* name) {
  Bytes text;
  ReadWholeFile(InstrumentFile(name), text);
  return text;
}

class NullOutput : public MidiOutput {
 public:
  void SendMessage(const Bytes&) override { ++Sent; }
  long Sent = 0;
};

// A fresh folder under the temporary folder, removed with the object.
struct Scratch {
  Scratch() {
    static int n = 0;
    path = fs::temp_directory_path() / ("pelmoranth-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(path);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// An application on line on a Triton keyboard, its image loaded from an
// empty store (initial records), sending into nothing.
struct OnLineApp {
  explicit OnLineApp(int model = kModelTriton, bool extreme = false) : app(folder.path, {}, &prompts) {
    app.ChooseModel(model, extreme);
    LoadWorkingData(app);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&output);
  }
  Scratch folder;
  RecordingPrompts prompts;
  Application app;
  NullOutput output;
};

// --- The receive side against the wire ----------------------------------------------

void BM_ProgramBankReceived(benchmark::State& state) {
  const Bytes dump = ReadInstrumentFile("bank1-korgtriton-midiox2.syx");
  if (dump.empty()) return state.SkipWithError("bank1-korgtriton-midiox2.syx is absent");
  OnLineApp s;
  (void)s.app.Image().PutProgram(0, 0, Bytes(540, '\0'));
  s.app.Ports().LastSysExReceived.clear();
  s.app.Receive().ReceiveSysEx(dump);
  if (s.app.Image().Program(0, 0).substr(0, 13) != "Noisy Stabber") return state.SkipWithError("bank not applied");
  for (auto _ : state) s.app.Receive().ReceiveSysEx(dump);
  state.counters["wire_bytes"] = WirePercent(static_cast<double>(dump.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dump.size()));
}
BENCHMARK(BM_ProgramBankReceived)->Unit(benchmark::kMicrosecond);

// The all-data capture as the instrument sends it to this program, one dump
// per part: the global data, the four combination banks and the five
// program banks it holds, each named.
struct CaptureDump {
  std::string Name;
  Bytes Message;
};
std::vector<CaptureDump> AllDataCaptureDumps(const ModelProfile& p) {
  const Bytes capture = ReadInstrumentFile("full-korgtriton-midiox.syx");
  if (capture.size() < 12) return {};
  const Bytes data = DecodeSysexData(std::string_view(capture).substr(11, capture.size() - 12));
  constexpr std::size_t kGlobal = 0, kCombis = 338258, kPrograms = 567634;
  std::vector<CaptureDump> dumps;
  dumps.push_back({"the global data", BuildSysExMessage(p, 0x51, rec::Of({0}), data.substr(kGlobal, 850))});
  for (int b = 0; b < 4; ++b)
    dumps.push_back({std::string("combination bank ") + static_cast<char>('A' + b),
                     BuildSysExMessage(p, 0x4D, rec::Of({0, 0x10 + b, 0}),
                                       data.substr(kCombis + static_cast<std::size_t>(b) * 128 * 448, 128 * 448))});
  for (int b = 0; b < 5; ++b)
    dumps.push_back({std::string("program bank ") + static_cast<char>('A' + b),
                     BuildSysExMessage(p, 0x4C, rec::Of({0, 0x10 + b, 0}),
                                       data.substr(kPrograms + static_cast<std::size_t>(b) * 128 * 540, 128 * 540))});
  return dumps;
}

// The dumps of the all-data capture the program takes, received and applied.
// A dump it refuses is checked and dropped before anything is placed, so it
// is left out of the figure rather than counted as a receive; which were
// refused is said beside the figure (the capture's program banks C-E hold
// effect types no Triton has).
void BM_AllDataCaptureReceived(benchmark::State& state) {
  OnLineApp s;
  const std::vector<CaptureDump> dumps = AllDataCaptureDumps(s.app.Profile());
  if (dumps.empty()) return state.SkipWithError("full-korgtriton-midiox.syx is absent");
  std::vector<Bytes> taken;
  std::string refused;
  for (const CaptureDump& d : dumps) {
    // A refusal is said: the dump is taken when nothing was.
    const std::size_t said = s.prompts.Messages.size();
    s.app.Receive().ReceiveSysEx(d.Message);
    if (s.prompts.Messages.size() == said)
      taken.push_back(d.Message);
    else
      refused += (refused.empty() ? "" : ", ") + d.Name;
  }
  if (taken.empty()) return state.SkipWithError("the program took none of the capture's dumps");
  std::size_t bytes = 0;
  for (const Bytes& d : taken) bytes += d.size();
  const std::size_t said = s.prompts.Messages.size();
  for (auto _ : state)
    for (const Bytes& d : taken) s.app.Receive().ReceiveSysEx(d);
  if (s.prompts.Messages.size() != said) return state.SkipWithError("a dump taken once was refused when it came again");
  state.counters["wire_bytes"] = WirePercent(static_cast<double>(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.SetLabel(std::to_string(taken.size()) + " of " + std::to_string(dumps.size()) + " dumps taken" +
                 (refused.empty() ? std::string() : "; refused: " + refused));
}
BENCHMARK(BM_AllDataCaptureReceived)->Unit(benchmark::kMillisecond);

// --- The edit round trip --------------------------------------------------------------

// A slider of the program edit page moved: the parameter change is built,
// entered in the conversation and sent, applied to the edit buffer through
// the update road, and every open view of the program is told. Answered: the
// instrument's ACK to each change is taken by the receive side before the
// next move. Silent: the instrument never answers and the record is at its
// cap (65,536 entries owed an ACK), the oldest making room for each change.
void EditRoundTrip(benchmark::State& state, bool silent) {
  OnLineApp s;
  InstallProgramBankWindow(s.app, nullptr);
  s.app.Modes().SelectMode(0);
  auto* window = dynamic_cast<BANKS_Prg*>(s.app.Windows().Loaded(WindowId::BANKS_Prg));
  if (!window) return state.SkipWithError("no program window");
  window->SEditClicked();
  ValueSlider* slider = window->Pane()->XPE()->ParSH(41);
  if (!slider) return state.SkipWithError("no slider");
  // The user moves the slider on a page whose opening the event loop has
  // already handled.
  QCoreApplication::processEvents();
  const Bytes ack = s.app.Profile().SysExHeader + rec::Of({0x23, 0xF7});
  int v = 0;
  if (silent) {
    while (s.app.Talk().Entries().size() < Conversation::kMaxEntries) slider->SetValue(v++ & 7);
    if (s.app.Talk().HeldCount() != 0) return state.SkipWithError("changes held");
  }
  const long before = s.output.Sent;
  for (auto _ : state) {
    slider->SetValue(v++ & 7);
    if (!silent) s.app.Receive().ReceiveSysEx(ack);
  }
  if (s.output.Sent - before < static_cast<long>(state.iterations())) state.SkipWithError("changes not sent");
  if (silent && s.app.Talk().Entries().size() != Conversation::kMaxEntries) state.SkipWithError("record not at its cap");
  state.counters["wire_bytes"] = WirePercent(13);  // F0 42 3n 50 41 + 7 bytes + F7
  delete window;
}
void BM_EditRoundTrip(benchmark::State& state) { EditRoundTrip(state, false); }
void BM_EditRoundTripRecordAtCap(benchmark::State& state) { EditRoundTrip(state, true); }
BENCHMARK(BM_EditRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditRoundTripRecordAtCap)->Unit(benchmark::kMicrosecond);

// --- Files -------------------------------------------------------------------------------

// A PCG file opened in the PCG Manager and its lists filled.
void BM_PcgManagerOpen(benchmark::State& state, const char* name, int model, bool extreme) {
  const fs::path path = InstrumentFile(name);
  if (!fs::exists(path)) return state.SkipWithError("instrument file absent");
  OnLineApp s(model, extreme);
  Cnt_PCG window(s.app, nullptr);
  for (auto _ : state)
    if (!window.Manager().OpenPcgFile(path.string())) return state.SkipWithError("not opened");
}
BENCHMARK_CAPTURE(BM_PcgManagerOpen, GUITAR, "GUITAR.PCG", kModelTriton, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PcgManagerOpen, Factory_Triton, "Factory_Triton.PCG", kModelTriton, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PcgManagerOpen, Factory_TritonExtreme, "Factory_TritonExtreme.PCG", kModelTritonStudio, true)
    ->Unit(benchmark::kMillisecond);

// The GM bank file the program reads at start (not supplied with it): initial
// programs stand in for the instrument's.
void WriteGmBankFile(const fs::path& folder) {
  Bytes data;
  const Bytes program = MakeInitialProgram(kModelTriton);
  for (int k = 0; k < 11 * 128; ++k) data += program;
  WriteWholeFile(folder / kGmBankFileName, data);
}

// A working folder as a Triton user has it: settings naming the Triton, every
// store file and the GM bank file.
void PrepareFolder(const fs::path& folder, bool later = false) {
  fs::create_directories(folder);
  RecordingPrompts prompts;
  Application app(folder, {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingData(app);
  app.Config().FirstRunDone = later ? 1 : 0;
  app.WriteSettingsFile();
  SaveStoreAtExit(app);
  WriteGmBankFile(folder);
}

void BM_StoreLoadedAtStart(benchmark::State& state) {
  Scratch folder;
  PrepareFolder(folder.path);
  RecordingPrompts prompts;
  Application app(folder.path, {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  for (auto _ : state) LoadWorkingData(app);
  if (!prompts.Messages.empty()) state.SkipWithError(prompts.Messages.front().c_str());
}
BENCHMARK(BM_StoreLoadedAtStart)->Unit(benchmark::kMillisecond);

void BM_StoreWrittenAtExit(benchmark::State& state) {
  Scratch folder;
  PrepareFolder(folder.path);
  RecordingPrompts prompts;
  Application app(folder.path, {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingData(app);
  // The exit write writes only the store files that changed: one program of
  // bank A is changed before each write, so each iteration writes and syncs a
  // bank.
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Bytes program = app.Image().Program(0, 0);
    if (!program.empty()) program[0] = static_cast<char>('A' + (n++ % 26));
    (void)app.Image().PutProgram(0, 0, std::move(program));
    state.ResumeTiming();
    if (!SaveStoreAtExit(app)) return state.SkipWithError("store not written");
  }
}
BENCHMARK(BM_StoreWrittenAtExit)->Unit(benchmark::kMillisecond);

// --- The store written once per act ----------------------------------------------

// What the whole-file writers wrote per iteration since `before`: files put in
// place, megabytes written and syncs.
void StoreWriteCounters(benchmark::State& state, const FileWriteCounts& before) {
  const FileWriteCounts now = FileWritesSoFar();
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["files"] = static_cast<double>(now.Files - before.Files) / n;
  state.counters["MB"] = static_cast<double>(now.Bytes - before.Bytes) / n / 1e6;
  state.counters["syncs"] = static_cast<double>(now.Syncs - before.Syncs) / n;
}

// An output that acknowledges every dump sent to it: its ACKs wait until
// Deliver hands them to the receive side.
class AckingOutput : public MidiOutput {
 public:
  explicit AckingOutput(const ModelProfile& p) : ack_(p.SysExHeader + rec::Of({0x23, 0xF7})) {}
  void SendMessage(const Bytes& message) override {
    ++Sent;
    if (message.size() > 5 && (rec::Get(message, 5) == 0x52 || rec::Get(message, 5) == 0x69)) ++owed_;
  }
  void Deliver(Application& app) {
    for (; owed_ > 0; --owed_) app.Receive().ReceiveSysEx(ack_);
  }
  long Sent = 0;

 private:
  Bytes ack_;
  int owed_ = 0;
};

// A synchronised Transmit of every user kit (every user pattern) of the
// Triton, from Start until its first element has gone: the queue built and
// the store file written once, on a working folder holding a whole store.
// (The act is then stopped, outside the time.)
void BM_TransmitSetUp(benchmark::State& state, int kind) {
  Scratch folder;
  PrepareFolder(folder.path);
  RecordingPrompts prompts;
  Application app(folder.path, {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingData(app);
  app.RunFlags().OfflineMode = false;
  AckingOutput output(app.Profile());
  app.Midi().SetOutput(&output);
  BulkTransmitter& tx = app.Transfer().Transmit();
  tx.TransmitKind = kind;
  const FileWriteCounts before = FileWritesSoFar();
  for (auto _ : state) {
    const long sent = output.Sent;
    tx.Start(true);
    state.PauseTiming();
    if (output.Sent != sent + 1) state.SkipWithError("the first element did not go");
    tx.Stop();
    output.Deliver(app);  // its ACK, late: dropped
    state.ResumeTiming();
  }
  StoreWriteCounters(state, before);
  if (!prompts.Messages.empty()) state.SkipWithError(prompts.Messages.front().c_str());
}
BENCHMARK_CAPTURE(BM_TransmitSetUp, kits, kTransmitDrumKits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TransmitSetUp, patterns, kTransmitPatterns)->Unit(benchmark::kMillisecond);

// For comparison: the same store file written once per kit (per pattern),
// as a single kit's send writes it: what a Transmit's set-up cost when it
// wrote the store per element (64 kits, 232 patterns of the Triton).
void BM_StoreWrittenPerItem(benchmark::State& state, bool kits) {
  Scratch folder;
  PrepareFolder(folder.path);
  RecordingPrompts prompts;
  Application app(folder.path, {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingData(app);
  const ModelProfile& p = app.Profile();
  const FileWriteCounts before = FileWritesSoFar();
  for (auto _ : state) {
    const int count = kits ? p.UserDrumKitCount() : p.UserPatternCount();
    for (int n = 0; n < count; ++n)
      if (!(kits ? SaveDrumKitToStore(folder.path, p, app.Image(), n) : SavePatternToStore(folder.path, p, app.Image(), n)))
        return state.SkipWithError("not written");
  }
  StoreWriteCounters(state, before);
}
BENCHMARK_CAPTURE(BM_StoreWrittenPerItem, kits, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_StoreWrittenPerItem, patterns, false)->Unit(benchmark::kMillisecond)->Iterations(3);

// An output to the instrument stand-in: its answers wait until Pump hands
// them to the receive side, one at a time, as the MIDI input does.
class StandInLink : public MidiOutput {
 public:
  explicit StandInLink(test::InstrumentStandIn& standIn) : standIn_(standIn) {}
  void SendMessage(const Bytes& message) override {
    for (Bytes& reply : standIn_.Feed(message)) replies_.push_back(std::move(reply));
  }
  void Pump(Application& app) {
    while (!replies_.empty()) {
      const Bytes m = std::move(replies_.front());
      replies_.pop_front();
      app.Receive().ReceiveSysEx(m);
    }
  }

 private:
  test::InstrumentStandIn& standIn_;
  std::deque<Bytes> replies_;
};

// Receive All Data one item at a time ("Small Dumps") from an instrument
// stand-in answering at once: every program and combination, the 64 kits,
// the 232 user patterns and the global data of the Triton, each a request
// and its answer stored; the store files written on the way (the banks wait
// for the exit write). The time is the program's own work, the wire's
// excluded.
void BM_ReceiveAllDataOneByOne(benchmark::State& state) {
  Scratch folder;
  PrepareFolder(folder.path);
  RecordingPrompts prompts;
  Application app(folder.path, {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingData(app);
  app.RunFlags().OfflineMode = false;
  test::InstrumentStandIn standIn(kModelTriton);
  StandInLink link(standIn);
  app.Midi().SetOutput(&link);
  ReceiveRun& run = app.Transfer().Receive();
  run.SmallDumps = true;
  run.Choose(kReceiveEverything);
  const FileWriteCounts before = FileWritesSoFar();
  for (auto _ : state) {
    run.StartButton();
    link.Pump(app);
    if (run.Running()) return state.SkipWithError("the run did not end");
  }
  StoreWriteCounters(state, before);
  if (!prompts.Messages.empty()) state.SkipWithError(prompts.Messages.front().c_str());
  if (app.Image().DrumKit(5) != standIn.Image.DrumKit(5)) state.SkipWithError("kits not received");
}
BENCHMARK(BM_ReceiveAllDataOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- The store kept up with the editor, seen from the UI thread ------------------


enum class KeptAct { Paste, Exchange, Bank, ReceiveAll };

// The editor's image after a Receive All: every program, combination, kit,
// pattern and the global data other than before.
TritonImage OtherWholeImage(const TritonImage& image) {
  TritonImage other(image);
  const auto flip = [](Bytes record) {
    if (!record.empty()) record[0] = static_cast<char>(record[0] == 'Z' ? 'Y' : 'Z');
    return record;
  };
  for (int b = 0; b < TritonImage::kProgramBanks; ++b)
    if (image.ProgramBankPresent(b))
      for (int k = 0; k < TritonImage::kSlots; ++k) (void)other.PutProgram(b, k, flip(image.Program(b, k)));
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    if (image.CombiBankPresent(b))
      for (int k = 0; k < TritonImage::kSlots; ++k) (void)other.PutCombi(b, k, flip(image.Combi(b, k)));
  for (int k = 0; k < image.DrumKitPlaces(); ++k) (void)other.PutDrumKit(k, flip(image.DrumKit(k)));
  Bytes global = image.GlobalData();
  rec::Set(global, 1, rec::Get(global, 1) ^ 1);
  (void)other.PutGlobal(global);
  other.SettleAll();
  return other;
}

// The longest the UI thread is held by the store keeper after an act on a
// whole Triton image (every bank, kit and pattern held, the store holding
// it): a program pasted into a slot, two programs of two banks exchanged
// (a bank window's drag), a program bank received or loaded, a Receive All
// (the image replaced whole by the instrument's). The keeper's timer is
// ticked by hand until the act's files are written; the time of an
// iteration is its longest tick. `writeHere`: the same act's write of the
// store run on the calling thread instead (SaveStoreAtExit: the comparison
// and the writes), as the keeper ran it on the UI thread before it had a
// thread of its own.
void StoreKeptAfterAct(benchmark::State& state, KeptAct act, bool writeHere) {
  Scratch folder;
  PrepareFolder(folder.path);
  RecordingPrompts prompts;
  Application app(folder.path, {}, &prompts);
  app.ChooseModel(kModelTriton, false);
  LoadWorkingData(app);
  test::InstrumentStandIn standIn(kModelTriton);
  if (!app.Image().TakeWhole(standIn.Image).empty()) return state.SkipWithError("image not taken");
  app.Image().SettleAll();
  if (!SaveStoreAtExit(app)) return state.SkipWithError("store not written");
  const TritonImage first(app.Image());
  const TritonImage second = OtherWholeImage(first);
  std::unique_ptr<StoreKeeper> keeper;
  if (!writeHere) keeper = std::make_unique<StoreKeeper>(app, std::make_unique<ManualTimer>());
  int n = 0;
  const FileWriteCounts before = FileWritesSoFar();
  for (auto _ : state) {
    const bool odd = n++ % 2 == 0;  // (the first act changes what the store holds)
    std::string fault;
    switch (act) {
      case KeptAct::Paste:
        fault = app.Image().PutProgram(0, 12, (odd ? second : first).Program(0, 12));
        break;
      case KeptAct::Exchange: {
        // A000 and C064 change places (and back at the next act).
        const Bytes a = app.Image().Program(0, 0), c = app.Image().Program(2, 64);
        fault = app.Image().PutProgram(0, 0, c) + app.Image().PutProgram(2, 64, a);
        break;
      }
      case KeptAct::Bank:
        fault = app.Image().PutProgramBank(1, (odd ? second : first).ProgramBank(1));
        break;
      case KeptAct::ReceiveAll:
        fault = app.Image().TakeWhole(odd ? second : first);
        app.Image().SettleAll();
        break;
    }
    if (!fault.empty()) return state.SkipWithError(fault.c_str());
    const std::uint64_t files = FileWritesSoFar().Files;
    double longest = 0;
    for (int t = 0; t < (writeHere ? 1 : 3); ++t) {
      const auto start = std::chrono::steady_clock::now();
      if (writeHere)
        (void)SaveStoreAtExit(app);
      else
        static_cast<ManualTimer&>(keeper->TickTimer()).Tick();
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (keeper) keeper->WaitForWrites();  // the keeper's thread, outside the time
    if (FileWritesSoFar().Files == files) return state.SkipWithError("nothing written");
    state.SetIterationTime(longest);
  }
  StoreWriteCounters(state, before);
  if (!prompts.Messages.empty()) state.SkipWithError(prompts.Messages.front().c_str());
}
void BM_StoreKeptAfterAct(benchmark::State& state, KeptAct act) { StoreKeptAfterAct(state, act, false); }
void BM_StoreWrittenOnTheUiThreadAfterAct(benchmark::State& state, KeptAct act) { StoreKeptAfterAct(state, act, true); }
BENCHMARK_CAPTURE(BM_StoreKeptAfterAct, paste, KeptAct::Paste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StoreKeptAfterAct, exchange, KeptAct::Exchange)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StoreKeptAfterAct, bank, KeptAct::Bank)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StoreKeptAfterAct, receive_all, KeptAct::ReceiveAll)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_StoreWrittenOnTheUiThreadAfterAct, paste, KeptAct::Paste)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StoreWrittenOnTheUiThreadAfterAct, exchange, KeptAct::Exchange)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StoreWrittenOnTheUiThreadAfterAct, bank, KeptAct::Bank)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_StoreWrittenOnTheUiThreadAfterAct, receive_all, KeptAct::ReceiveAll)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A 128-row bank grid filled: number, name and category of every program of
// bank A.
void BM_BankGridFilled(benchmark::State& state) {
  OnLineApp s;
  QTableWidget grid(128, 3);
  for (auto _ : state) {
    for (int k = 0; k < 128; ++k) {
      const Bytes& program = s.app.Image().Program(0, k);
      const QString number = QString("A%1").arg(k, 3, 10, QChar('0'));
      grid.setItem(k, 0, new QTableWidgetItem(number));
      grid.setItem(k, 1, new QTableWidgetItem(QString::fromLatin1(program.data(), 16)));
      grid.setItem(k, 2, new QTableWidgetItem(QString::number(rec::Get(program, 529))));
    }
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_BankGridFilled)->Unit(benchmark::kMillisecond);

// --- Libraries filled to the file cap ------------------------------------------------

// `count` records made from one, each named by its number (so that none is a
// copy of another) and given category n % 16.
std::vector<Bytes> NumberedRecords(const Bytes& record, int categoryOffset, int count) {
  std::vector<Bytes> records;
  records.reserve(static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    Bytes r = record;
    std::string name = "Bench " + std::to_string(n);
    name.resize(16, ' ');
    rec::Put(r, 1, name);
    rec::Set(r, categoryOffset, n % 16);
    records.push_back(std::move(r));
  }
  return records;
}

// The largest MOSS library a user can build: 111,202 MOSS programs (past the
// 64 MB a library file holds, as drops and pastes reach), filed into the
// MOSS library with its window open, spread over the sixteen categories
// ("Auto Sorting" on) or all into the category shown (off, the grid then
// showing every one).
constexpr int kLargestMossLibrary = 111202;

void BM_MossLibraryFilled(benchmark::State& state, bool oneCategory) {
  OnLineApp s(kModelTritonStudio);
  s.app.State().Edit.CurrentProgramBank = kMossBank;
  InstallMossLibraryWindows(s.app, nullptr);
  s.app.Windows().Show(WindowId::Lib_MOSS);
  auto* window = dynamic_cast<QWidget*>(s.app.Windows().Loaded(WindowId::Lib_MOSS));
  if (!window || !window->isVisible()) return state.SkipWithError("no MOSS library window");
  MossLibrary& lib = s.app.MossLib();
  lib.SetAutoSorting(!oneCategory);
  const std::vector<Bytes> records =
      NumberedRecords(MakeInitialMossProgram(), s.app.Profile().Program.CategoryOffset, kLargestMossLibrary);
  for (auto _ : state) {
    state.PauseTiming();
    lib.Clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    lib.SortItOut(records);  // the drop's road
    QCoreApplication::processEvents();
  }
  if (lib.TotalCount() != kLargestMossLibrary) state.SkipWithError("not every program was filed");
  delete window;
}
BENCHMARK_CAPTURE(BM_MossLibraryFilled, sorted, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MossLibraryFilled, one_category, true)->Unit(benchmark::kMillisecond);

// The program and combination libraries filled to the library file's 64 MB
// (124,275 programs; 13,618 combinations with the programs of their eight
// timbres) with their windows open, "Auto Sorting" off: every record in the
// category shown.
void BM_CategoryLibraryFilled(benchmark::State& state, bool combis) {
  OnLineApp s;
  InstallLibraryWindows(s.app, nullptr);
  const WindowId id = combis ? WindowId::Lib_CMB : WindowId::Lib_PRG;
  s.app.Windows().Show(id);
  auto* window = dynamic_cast<QWidget*>(s.app.Windows().Loaded(id));
  if (!window) return state.SkipWithError("no library window");
  CategoryLibrary& lib = combis ? s.app.CombiLibrary() : s.app.ProgramLibrary();
  lib.SetAutoSorting(false);
  const ModelProfile& p = s.app.Profile();
  Bytes record = combis ? MakeInitialCombi(kModelTriton) : MakeInitialProgram(kModelTriton);
  if (combis) {
    // A combination carries its timbres' programs.
    Triton_Combi_Class withPrograms(s.app.State());
    withPrograms.Initialize(record);
    record = withPrograms.CData;
  }
  const int count = static_cast<int>(kLibraryFileCap.Max / record.size());
  const std::vector<Bytes> records =
      NumberedRecords(record, combis ? p.Combi.CategoryOffset : p.Program.CategoryOffset, count);
  for (auto _ : state) {
    state.PauseTiming();
    lib.Clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    lib.SortItOut(records);
    QCoreApplication::processEvents();
  }
  if (lib.TotalCount() != count) state.SkipWithError("not every record was filed");
  state.counters["records"] = count;
  delete window;
}
BENCHMARK_CAPTURE(BM_CategoryLibraryFilled, programs, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategoryLibraryFilled, combinations, true)->Unit(benchmark::kMillisecond);

// The pattern library filled to the library file's 64 MB (209,715
// patterns) with its window open: the whole range pasted before row 1 of a
// library that holds one pattern.
void BM_PatternLibraryFilled(benchmark::State& state) {
  OnLineApp s;
  InstallDrumWindows(s.app, nullptr);
  s.app.Windows().Show(WindowId::PhanArp);
  auto* window = dynamic_cast<QWidget*>(s.app.Windows().Loaded(WindowId::PhanArp));
  if (!window) return state.SkipWithError("no pattern library window");
  ItemLibrary& lib = s.app.Libraries().Patterns;
  const Bytes pattern = MakeInitialPattern();
  const std::vector<Bytes> patterns(kLibraryFileCap.Max / pattern.size(), pattern);
  for (auto _ : state) {
    state.PauseTiming();
    lib.Clear();
    lib.AddLibraryItem(pattern);
    lib.CurrentRow = lib.SelectionEnd = 1;
    QCoreApplication::processEvents();
    state.ResumeTiming();
    lib.AddLibraryItems(patterns);
    QCoreApplication::processEvents();
  }
  if (lib.Items().size() != patterns.size() + 1) state.SkipWithError("not every pattern was added");
  delete window;
}
BENCHMARK(BM_PatternLibraryFilled)->Unit(benchmark::kMillisecond);

// --- Edits on a library at the file cap ----------------------------------------------

// A library file of `count` records made by `record(n)`, written whole.
template <typename Make>
fs::path WriteLibraryFile(const fs::path& path, int count, Make record) {
  Bytes data;
  for (int n = 0; n < count; ++n) data += record(n);
  WriteWholeFile(path, data);
  return path;
}

// The effect library at the library file's 64 MB (453,438 effect systems),
// loaded with its window open, row 2 current: one edit through the window
// and the window shown again (the event loop run), each time. Rename gives
// row 2 another name; Paste adds the copied row before the current one (the
// library grows by one a time); Delete removes the current row.
enum class LibraryEdit { Rename, Paste, Delete };

void BM_EffectLibraryEdit(benchmark::State& state, LibraryEdit edit) {
  OnLineApp s;
  InstallEffectLibraryWindow(s.app, nullptr);
  s.app.Windows().Show(WindowId::PhanFX);
  auto* window = dynamic_cast<PhanFX*>(s.app.Windows().Loaded(WindowId::PhanFX));
  if (!window || !window->isVisible()) return state.SkipWithError("no effect library window");
  const int count = static_cast<int>(kLibraryFileCap.Max / kEffectLibraryRecordSize);
  const fs::path file = WriteLibraryFile(s.folder.path / "cap.lfx", count, [](int n) {
    return FitText("Effect " + std::to_string(n), kEffectLabelSize) + Bytes(68, '\0');
  });
  if (!s.app.EffectLib().FileCommands().LoadFile(file.string())) return state.SkipWithError("library not loaded");
  fs::remove(file);
  window->GridX()->setCurrentCell(1, 1);
  if (edit == LibraryEdit::Paste) window->Copy();
  QCoreApplication::processEvents();
  int n = 0;
  for (auto _ : state) {
    switch (edit) {
      case LibraryEdit::Rename: window->Rename(2, (n++ % 2) ? "Renamed" : "Named again"); break;
      case LibraryEdit::Paste: window->PasteAdd(); break;
      case LibraryEdit::Delete: window->Delete(); break;
    }
    QCoreApplication::processEvents();
  }
  const auto size = static_cast<int>(s.app.EffectLib().List().size());
  if (window->GridX()->rowCount() != size) state.SkipWithError("the grid lost count of the rows");
  state.counters["records"] = size;
  delete window;
}
BENCHMARK_CAPTURE(BM_EffectLibraryEdit, rename, LibraryEdit::Rename)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EffectLibraryEdit, paste, LibraryEdit::Paste)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EffectLibraryEdit, del, LibraryEdit::Delete)->Unit(benchmark::kMillisecond);

// The resident memory of this process (VmRSS), in kB.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Runs the event loop for a while, so that the windows shown are painted.
void Settle() {
  for (int k = 0; k < 20; ++k) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
}

// The drum sound library window open on an empty library, then the library
// at the library file's 64 MB (599,186 drum sounds) loaded into it: the
// resident memory of each ("rss_empty_kb", "rss_kb").
int DrumLibraryMemory() {
  OnLineApp s;
  InstallDrumWindows(s.app, nullptr);
  s.app.Windows().Show(WindowId::PhanDrm);
  auto* window = dynamic_cast<LibraryWindow*>(s.app.Windows().Loaded(WindowId::PhanDrm));
  if (!window || !window->isVisible()) {
    std::fprintf(stderr, "no drum sound library window\n");
    return 1;
  }
  Settle();
  const long empty = ResidentKb();
  const int count = static_cast<int>(kLibraryFileCap.Max / form::kDrumLibraryRecord);
  const fs::path file = WriteLibraryFile(s.folder.path / "cap.dtl", count, [](int n) {
    return MakeDrumLibraryRecord(Bytes(form::kDrumKey, '\0'), "Sound " + std::to_string(n));
  });
  ItemLibrary& lib = s.app.Libraries().Drums;
  if (!lib.FileCommands().LoadFile(file.string()) || static_cast<int>(lib.Items().size()) != count ||
      window->GridX->rowCount() != count) {
    std::fprintf(stderr, "the drum sound library was not loaded whole\n");
    return 1;
  }
  fs::remove(file);
  Settle();
  std::printf("drum_sounds %d\nrss_empty_kb %ld\nrss_kb %ld\n", count, empty, ResidentKb());
  delete window;
  return 0;
}

// The console report, then a summary of the figures: each time against its
// goal, as a percentage of the wire time where it has one.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred) runs_.push_back(r);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-42s %14s %16s %12s\n", "figure", "time", "of wire time", "thousandths");
    for (const Run& r : runs_) {
      const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      const auto wire = r.counters.find("wire_bytes");
      char time[32], ratio[32] = "-", permille[32] = "-";
      if (seconds < 1e-3) std::snprintf(time, sizeof time, "%.2f us", seconds * 1e6);
      else std::snprintf(time, sizeof time, "%.2f ms", seconds * 1e3);
      if (wire != r.counters.end() && wire->second.value > 0) {
        const double share = seconds / (wire->second.value / kWireBytesPerSecond);
        std::snprintf(ratio, sizeof ratio, "%.5f %%", 100.0 * share);
        std::snprintf(permille, sizeof permille, "%.3f", 1000.0 * share);
      }
      std::printf("%-42s %14s %16s %12s\n", r.benchmark_name().c_str(), time, ratio, permille);
    }
  }

 private:
  std::vector<Run> runs_;
};

void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type >= QtCriticalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--prepare-folder") == 0) {
    PrepareFolder(argv[2], argc == 4 && std::strcmp(argv[3], "--later") == 0);
    return 0;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--drum-library-memory") == 0) {
    qInstallMessageHandler(QuietQt);
    return DrumLibraryMemory();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qInstallMessageHandler(QuietQt);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
