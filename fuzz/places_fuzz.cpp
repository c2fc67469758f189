// Collections of numbered items entering holders that are full: every
// program and combination slot, drum kit and user pattern of the editor's
// image and of a Bank Manager image holds a record of its own (a valid
// record with a name no other place and no made-up record has) before the
// first road. The roads: Korg PCG files of any bank chunks (program and
// combination banks of 0 to 128 items, a MOSS bank, a kit chunk and a
// pattern chunk of any bank number and count) opened in the Bank Manager and
// transferred whole to the editor, opened in the PCG Manager and sent to the
// editor part by part, or saved from the PCG Manager as part files and
// loaded into the editor; all-data files of any model, whole or without some
// of their parts, opened in the Bank Manager and transferred; drum kit and
// pattern bank files of any count loaded into the editor or dropped on the
// Bank Manager; kit and pattern bank dumps of any count received; program
// and combination bank files; and acts that wait for the instrument, asked
// on-line while nothing answers.
//
// After each road, for the editor's image and the Bank Manager's:
// - every place the road did not name holds byte for byte what it held
//   before (a file opened as the Bank Manager's image replaces it whole: a
//   place the file does not name holds what it held or nothing; a part file
//   the PCG Manager saved reaches the places it holds when loaded, whatever
//   the save wrote: there only the next rule is looked at);
// - no place that held a record holds an initial or empty record
//   (MakeInitialProgram / Combi / MossProgram, MakeEmptyDrumKitData,
//   MakeInitialPattern, in any form), nor nothing, after a road that did
//   not replace its holder whole;
// - each image keeps its model's counts: its last kit and last user pattern
//   are the model's, and it holds no program or combination bank the model
//   lacks;
// - no act is left waiting for an answer once time has passed without one,
//   and each act asked was ended aloud (a message for each).
// After a PCG file taken by the Bank Manager or the PCG Manager:
// - every kit and pattern of the file the model has a place for is in the
//   editor at its number, whatever chunk held it (an expansion chunk too);
// - what the model has no place for (a program or combination bank, kits
//   or patterns past its last) is said, naming the file;
// - the two roads of one file (the Bank Manager's Load and Transfer All,
//   the PCG Manager's sends) give the editor the same kits and patterns.
//
// Input: a byte choosing the model (modulo 5); then roads, each a road byte
// and the choices it reads (see each road below). At most eight roads.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/codec.h"
#include "app/file_dialog.h"
#include "app/initial_records.h"
#include "app/record_forms.h"
#include "app/timer.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "drums_arp_global/drum_kits.h"
#include "files/all_data_file.h"
#include "files/bank_manager.h"
#include "files/bank_manager_images.h"
#include "files/image_parts.h"
#include "files/part_files.h"
#include "files/pcg_chunks.h"
#include "files/pcg_manager.h"
#include "files/pcg_slot.h"
#include "fuzz_support.h"
#include "midi/pending_act.h"
#include "midi/transfers.h"
#include "midi/midi_ports.h"
#include "midi/midi_sender.h"
#include "midi/sysex_messages.h"

namespace {

using namespace pel;

// --- Time that passes ---------------------------------------------------------

// Every timer the application makes, so that time may pass: the clock the
// deadlines count by moves on, and each running timer fires, as it would
// when its interval ends with nothing answering.
std::vector<ManualTimer*>& Timers() {
  static std::vector<ManualTimer*> timers;
  return timers;
}

class ClockTimer : public ManualTimer {
 public:
  ClockTimer() { Timers().push_back(this); }
  ~ClockTimer() override { Timers().erase(std::find(Timers().begin(), Timers().end(), this)); }
};

void TimePasses(Application& app) {
  for (int round = 0; round < 4; ++round) {
    // Past any deadline (the longest, sequence data's, is under a minute)
    // and the time a late entry lingers.
    if (auto* clock = dynamic_cast<ManualClock*>(&app.Time())) clock->Advance(10 * 60 * 1000);
    const std::vector<ManualTimer*> now = Timers();
    bool fired = false;
    for (ManualTimer* t : now)
      if (std::find(Timers().begin(), Timers().end(), t) != Timers().end() && t->IsActive()) fired = t->Tick() || fired;
    if (!fired) return;
  }
}

// --- The user's answers -----------------------------------------------------------

// Messages counted, questions answered OK; a changed document is given up.
class Answers : public fuzz::CountingPrompts {
 public:
  void ShowMessage(const std::string& text) override {
    CountingPrompts::ShowMessage(text);
    Said.push_back(text);
  }
  SaveAnswer AskToSave(const std::string&) override {
    ++Questions;
    return SaveAnswer::Discard;
  }
  // True when a message said since the last Forget holds every one of the texts.
  bool SaidAll(const std::vector<std::string>& texts) const {
    return std::any_of(Said.begin(), Said.end(), [&](const std::string& m) {
      return std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return m.find(t) != std::string::npos; });
    });
  }
  void Forget() { Said.clear(); }
  std::vector<std::string> Said;
};

// The file chooser gives the path it was told once, then cancels (a road
// that asks again after a refusal ends there).
class OneChoice : public FileChooser {
 public:
  bool Choose(const FileChooserRequest&, std::string& path) override {
    if (Next.empty()) return false;
    path = std::exchange(Next, {});
    return true;
  }
  std::string Next;
};

// --- Records of their own -------------------------------------------------------------

Bytes WithName(Bytes record, const std::string& name) {
  std::string text = name.substr(0, 16);
  text.resize(16, ' ');
  record.replace(0, 16, text);
  return record;
}

// "<tag><part><bank>.<number>": no two places and no made-up record share one.
std::string PlaceName(char tag, char part, int bank, int number) {
  char text[17];
  std::snprintf(text, sizeof text, "%c%c%02d.%04d", tag, part, bank % 100, number % 10000);
  return text;
}

Bytes ProgramOfSize(int size, const std::string& name) {
  Bytes r = size == form::kMossProgram ? MakeInitialMossProgram()
            : size == form::kLeProgram ? MakeInitialProgram(kModelTritonLE)
                                       : MakeInitialProgram(kModelTriton);
  return WithName(std::move(r), name);
}

Bytes CombiOfSize(int size, const std::string& name) {
  return WithName(MakeInitialCombi(size == form::kLeCombi ? kModelTritonLE : kModelTriton), name);
}

Bytes KitNamed(const std::string& name) { return WithName(MakeEmptyDrumKitData(), name); }
Bytes PatternNamed(const std::string& name) { return WithName(MakeInitialPattern(), name); }

// Every record made up to stand for one not held, in every form.
bool MadeUp(const Bytes& r) {
  static const std::vector<Bytes> madeUp = [] {
    std::vector<Bytes> all;
    for (const int code : {kModelTritonLE, kModelTriton}) {
      const Bytes program = MakeInitialProgram(code), combi = MakeInitialCombi(code);
      for (const Bytes& p : {program, ConvertProgramToFull(program), ConvertProgramToCompact(program)}) all.push_back(p);
      for (const Bytes& c : {combi, ConvertCombiToFull(combi), ConvertCombiToCompact(combi)}) all.push_back(c);
    }
    all.push_back(MakeInitialMossProgram());
    all.push_back(MakeEmptyDrumKitData());
    all.push_back(MakeInitialPattern());
    return all;
  }();
  return std::find(madeUp.begin(), madeUp.end(), r) != madeUp.end();
}

// --- The banks a model has ---------------------------------------------------------

bool ModelProgramBank(const ModelProfile& p, int bank) {
  if (bank >= 0 && bank < p.ProgramBankCount) return true;
  for (int k = 0; k < p.ExbBankCount; ++k)
    if (ExbProgramImageBank(p, k) == bank) return true;
  return false;
}

bool ModelCombiBank(const ModelProfile& p, int bank) {
  if (bank >= 0 && bank < p.CombiBankCount) return true;
  for (int k = 0; k < p.ExbBankCount; ++k)
    if (ExbCombiImageBank(p, k) == bank) return true;
  return false;
}

// An image of the model and width whose every place holds a record of its own.
TritonImage FilledImage(const ModelProfile& p, RecordWidth width, char tag) {
  TritonImage image(p, width);
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) {
    const int size = image.ProgramSlotSize(b);
    if (size <= 0 || !ModelProgramBank(p, b)) continue;
    std::vector<Bytes> records;
    for (int n = 0; n < TritonImage::kSlots; ++n) records.push_back(ProgramOfSize(size, PlaceName(tag, 'P', b, n)));
    PEL_FUZZ_CHECK(image.PutProgramBank(b, std::move(records)).empty());
  }
  for (int b = 0; b < TritonImage::kCombiBanks; ++b) {
    const int size = image.CombiSlotSize(b);
    if (size <= 0 || !ModelCombiBank(p, b)) continue;
    std::vector<Bytes> records;
    for (int n = 0; n < TritonImage::kSlots; ++n) records.push_back(CombiOfSize(size, PlaceName(tag, 'C', b, n)));
    PEL_FUZZ_CHECK(image.PutCombiBank(b, std::move(records)).empty());
  }
  std::vector<Bytes> kits, patterns;
  for (int k = 0; k < p.UserDrumKitCount(); ++k) kits.push_back(KitNamed(PlaceName(tag, 'K', 0, k)));
  for (int n = 0; n < p.UserPatternCount(); ++n) patterns.push_back(PatternNamed(PlaceName(tag, 'A', 0, n)));
  PEL_FUZZ_CHECK(image.PutDrumKits(std::move(kits)).empty());
  PEL_FUZZ_CHECK(image.PutPatterns(std::move(patterns)).empty());
  Bytes global = MakeInitialGlobal(p.ModelCode);
  global[0] = tag;
  PEL_FUZZ_CHECK(image.PutGlobal(std::move(global)).empty());
  image.GlobalSize = p.GlobalDataSize;
  return image;
}

// The filled image of a model and width, made once.
const TritonImage& Filled(int model, RecordWidth width) {
  static std::vector<std::unique_ptr<TritonImage>> images(2 * fuzz::kModels);
  auto& image = images[static_cast<std::size_t>(2 * model + (width == RecordWidth::Full ? 1 : 0))];
  if (!image)
    image = std::make_unique<TritonImage>(
        FilledImage(fuzz::Profile(model), width, width == RecordWidth::Full ? 'B' : 'E'));
  return *image;
}

// --- What a road names ------------------------------------------------------------

struct RoadPlaces {
  std::set<std::pair<int, int>> Programs, Combis;  // image bank, slot
  std::set<int> Kits, Patterns;                    // kit number; pattern by absolute number
  bool Global = false;
  // The holder was replaced whole by a file (the Bank Manager's open): a
  // place the file does not name holds what it held or nothing.
  bool Whole = false;
  // A file saved and loaded back: its places are named by what it holds,
  // whatever the road wrote; only the made-up records are looked for.
  bool AnyPlace = false;
};

void NameBank(std::set<std::pair<int, int>>& places, int bank, int count) {
  for (int n = 0; n < std::min(count, TritonImage::kSlots); ++n) places.emplace(bank, n);
}

void NameKits(const ModelProfile& p, RoadPlaces& named, int first, int count) {
  for (int k = first; k >= 0 && k < first + count && k < p.UserDrumKitCount(); ++k) named.Kits.insert(k);
}

void NamePatterns(const ModelProfile& p, RoadPlaces& named, int first, int count) {
  for (int n = first; n >= 0 && n < first + count && n < p.UserPatternCount(); ++n)
    named.Patterns.insert(p.FirstUserPattern + n);
}

// --- The checks -------------------------------------------------------------------------

// One place of a holder: unnamed, unchanged; a record held, never replaced by
// a made-up one (nor by nothing, but where the holder was replaced whole).
// `where` names the place, only when a check breaks.
template <typename Where>
void CheckPlace(const Where& where, const Bytes& before, const Bytes& after, bool named, const RoadPlaces& road) {
  if (after == before) return;
  if (!before.empty()) {
    PEL_FUZZ_CHECK_SAID(!MadeUp(after), where() + " held a record and now holds an initial or empty record made up in its place");
    PEL_FUZZ_CHECK_SAID(road.Whole || !after.empty(), where() + " held a record and now holds nothing");
  }
  if (named || road.AnyPlace) return;
  PEL_FUZZ_CHECK_SAID(road.Whole, where() + " was not named by the road, yet its record changed");
  PEL_FUZZ_CHECK_SAID(after.empty(), where() + " was not named by the file opened, yet holds another record than before");
}

std::string Three(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

void CheckImage(const std::string& holder, const TritonImage& before, const TritonImage& after, const RoadPlaces& road) {
  const ModelProfile& p = after.Profile();
  PEL_FUZZ_CHECK_SAID(p.ModelCode == before.Profile().ModelCode && p.IsExtreme == before.Profile().IsExtreme,
               holder + " changed its model");
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) {
    PEL_FUZZ_CHECK_SAID(!after.ProgramBankPresent(b) || ModelProgramBank(p, b),
                 holder + " holds " + ImageBankName(p, true, b) + ", a program bank the " + p.ModelName + " lacks");
    for (int n = 0; n < TritonImage::kSlots; ++n)
      CheckPlace([&] { return holder + ": program " + ImageSlotName(p, true, b, n); }, before.Program(b, n),
                 after.Program(b, n), road.Programs.count({b, n}) > 0, road);
  }
  for (int b = 0; b < TritonImage::kCombiBanks; ++b) {
    PEL_FUZZ_CHECK_SAID(!after.CombiBankPresent(b) || ModelCombiBank(p, b),
                 holder + " holds " + ImageBankName(p, false, b) + ", a combination bank the " + p.ModelName + " lacks");
    for (int n = 0; n < TritonImage::kSlots; ++n)
      CheckPlace([&] { return holder + ": combination " + ImageSlotName(p, false, b, n); }, before.Combi(b, n),
                 after.Combi(b, n), road.Combis.count({b, n}) > 0, road);
  }
  for (int k = 0; k < TritonImage::kMaxDrumKits; ++k)
    CheckPlace([&] { return holder + ": drum kit " + Three(k); }, before.DrumKit(k), after.DrumKit(k),
               road.Kits.count(k) > 0, road);
  for (int n = 0; n < TritonImage::kMaxPatterns; ++n)
    CheckPlace([&] { return holder + ": user pattern " + Three(n - p.FirstUserPattern); }, before.Pattern(n),
               after.Pattern(n), road.Patterns.count(n) > 0, road);
  if (!road.Global && !road.AnyPlace) {
    const bool kept = after.GlobalData() == before.GlobalData() && after.GlobalPresent() == before.GlobalPresent();
    PEL_FUZZ_CHECK_SAID(kept || (road.Whole && !after.GlobalPresent()),
                 holder + ": the global data were not named by the road, yet they changed");
  }
  // The counts are the model's, whatever the road brought.
  if (after.DrumKitsPresent())
    PEL_FUZZ_CHECK_SAID(after.LastDrumKit() == p.LastUserDrumKit, holder + ": its last drum kit is " +
                                                               Three(after.LastDrumKit()) + "; the " + p.ModelName +
                                                               "'s is " + Three(p.LastUserDrumKit));
  if (after.PatternsPresent())
    PEL_FUZZ_CHECK_SAID(after.LastPattern() == p.LastUserPattern, holder + ": its last user pattern is " +
                                                               Three(after.LastPattern()) + "; the " + p.ModelName +
                                                               "'s is " + Three(p.LastUserPattern));
}

// --- Files the roads bring ---------------------------------------------------------------

Bytes BigEndian32(std::uint32_t v) {
  return rec::Of({static_cast<int>(v >> 24), static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF),
                  static_cast<int>(v & 0xFF)});
}

Bytes ChunkText(const std::string& id, const Bytes& data) { return id + BigEndian32(static_cast<std::uint32_t>(data.size())) + data; }

// A bank chunk of a PCG file as the planner chose it.
struct PcgBank {
  std::string Id;  // PBK1, MBK1, CBK1, DBK1, ABK1
  std::uint32_t BankId = 0;
  int Count = 0;
};

int ItemSizeOf(const std::string& id) {
  if (id == "PBK1") return form::kProgram;
  if (id == "MBK1") return form::kMossProgram;
  if (id == "CBK1") return form::kCombi;
  if (id == "DBK1") return form::kDrumKit;
  return form::kPattern;
}

Bytes ItemOf(const std::string& id, const std::string& name) {
  if (id == "PBK1" || id == "MBK1") return ProgramOfSize(ItemSizeOf(id), name);
  if (id == "CBK1") return CombiOfSize(form::kCombi, name);
  if (id == "DBK1") return KitNamed(name);
  return PatternNamed(name);
}

// A Korg PCG file of a Triton holding the banks, each in its container.
Bytes PcgFileOf(const std::vector<PcgBank>& banks, int road) {
  Bytes programs, combis, kits, patterns;
  for (std::size_t c = 0; c < banks.size(); ++c) {
    const PcgBank& b = banks[c];
    Bytes items;
    for (int k = 0; k < b.Count; ++k)
      items += ItemOf(b.Id, PlaceName('F', static_cast<char>('0' + road % 10), static_cast<int>(c), k));
    const Bytes chunk = ChunkText(b.Id, BigEndian32(static_cast<std::uint32_t>(b.Count)) +
                                        BigEndian32(static_cast<std::uint32_t>(ItemSizeOf(b.Id))) + BigEndian32(b.BankId) + items);
    (b.Id == "CBK1" ? combis : b.Id == "DBK1" ? kits : b.Id == "ABK1" ? patterns : programs) += chunk;
  }
  Bytes body;
  if (!programs.empty()) body += ChunkText("PRG1", programs);
  if (!combis.empty()) body += ChunkText("CMB1", combis);
  if (!kits.empty()) body += ChunkText("DKT1", kits);
  if (!patterns.empty()) body += ChunkText("ARP1", patterns);
  return "KORG" + rec::Of({0x50, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}) + ChunkText("PCG1", body);
}

constexpr std::uint32_t kExpansionId = 0x20000;

// The banks of a PCG file, from the input: up to two program banks (A-E) of
// 0-128 programs, a MOSS bank, up to two combination banks, a kit chunk of
// bank 0-16 holding 0-32 kits, a pattern chunk of bank 0-16 holding 0-216
// patterns. With the shape's top bit the program and combination banks are
// expansion banks (EXB-A to EXB-H), and so are the kit and pattern chunks,
// each followed by a second chunk of bank 0-5 (whose numbers may meet the
// first's: such a file is damaged).
std::vector<PcgBank> PlanPcg(fuzz::Input& in) {
  const int shape = in.Byte();
  const bool expansion = (shape & 0x80) != 0;
  const auto bankId = [&](int internal) {
    return expansion ? kExpansionId + static_cast<std::uint32_t>(in.Below(8)) : static_cast<std::uint32_t>(in.Below(internal));
  };
  std::vector<PcgBank> banks;
  for (int c = 0; c < shape % 3; ++c) {
    const std::uint32_t id = bankId(5);
    banks.push_back({"PBK1", id, in.Byte() % 129});
  }
  if (shape & 0x08) banks.push_back({"MBK1", 0, in.Byte() % 129});
  for (int c = 0; c < shape / 3 % 3; ++c) {
    const std::uint32_t id = bankId(5);
    banks.push_back({"CBK1", id, in.Byte() % 129});
  }
  for (const auto& [bit, id, most] : {std::tuple{0x20, "DBK1", 33}, std::tuple{0x40, "ABK1", 217}}) {
    if (!(shape & bit)) continue;
    const std::uint32_t first = bankId(17);
    banks.push_back({id, first, in.Byte() % most});
    if (expansion) {
      const auto second = static_cast<std::uint32_t>(in.Below(6));
      banks.push_back({id, second, in.Byte() % most});
    }
  }
  return banks;
}

// The image bank of the model a program or combination chunk goes to, -1
// when the model has no place for it.
int PlaceOfBank(const ModelProfile& p, const PcgBank& b) {
  if (b.Id == "MBK1") return IsMossBank(p, kMossBank) && kMossBank < p.ProgramBankCount ? kMossBank : -1;
  const bool programs = b.Id == "PBK1";
  if (b.BankId >= kExpansionId) {
    const int n = static_cast<int>(b.BankId - kExpansionId);
    return programs ? ExbProgramImageBank(p, n) : ExbCombiImageBank(p, n);
  }
  const int bank = static_cast<int>(b.BankId);
  return bank < (programs ? p.ProgramBankCount : p.CombiBankCount) ? bank : -1;
}

// The kits (or patterns) of the file by number, as PcgFileOf writes them.
std::map<int, Bytes> NumberedItemsOf(const std::vector<PcgBank>& banks, bool kits, int road) {
  std::map<int, Bytes> out;
  for (std::size_t c = 0; c < banks.size(); ++c) {
    const PcgBank& b = banks[c];
    if (b.Id != (kits ? "DBK1" : "ABK1")) continue;
    const int first = kits ? PcgDrumKitStart(b.BankId) : PcgPatternStart(b.BankId);
    for (int k = 0; first >= 0 && k < b.Count; ++k)
      out[first + k] = ItemOf(b.Id, PlaceName('F', static_cast<char>('0' + road % 10), static_cast<int>(c), k));
  }
  return out;
}

// The places of the model a PCG file's banks name.
RoadPlaces NamedByPcg(const ModelProfile& p, const std::vector<PcgBank>& banks) {
  RoadPlaces named;
  for (const PcgBank& b : banks) {
    if ((b.Id == "PBK1" || b.Id == "MBK1") && PlaceOfBank(p, b) >= 0) NameBank(named.Programs, PlaceOfBank(p, b), b.Count);
    if (b.Id == "CBK1" && PlaceOfBank(p, b) >= 0) NameBank(named.Combis, PlaceOfBank(p, b), b.Count);
    if (b.Id == "DBK1") NameKits(p, named, PcgDrumKitStart(b.BankId), b.Count);
    if (b.Id == "ABK1") NamePatterns(p, named, PcgPatternStart(b.BankId), b.Count);
  }
  return named;
}

// --- The session ----------------------------------------------------------------------------

// The working folder of the input's application, made anew (the stores
// the roads write go there).
std::filesystem::path WorkingFolder() {
  const std::filesystem::path folder = fuzz::ScratchFolder() / "app";
  std::filesystem::create_directories(folder);
  return folder;
}

struct Session {
  explicit Session(int which)
      : model(which),
        app(WorkingFolder(), [] { return std::make_unique<ClockTimer>(); }, &answers, std::make_unique<ManualClock>()) {
    app.ChooseModel(fuzz::ModelCodeOf(model), fuzz::IsExtremeOf(model));
    app.Ports().Attach(&midi);
    app.RunFlags().OfflineMode = true;
    app.FileDialogs().SetChooser(&chooser);
    PEL_FUZZ_CHECK(app.Image().TakeWhole(Filled(model, RecordWidth::Model)).empty());
    manager.CurrentImage = 1;
    app.BankManagerFile(1).Opened(TritonImage(Filled(model, RecordWidth::Full)), "filled.tri");
    PEL_FUZZ_CHECK(BankImage().HoldsNothing() == false);
  }
  ~Session() {
    app.FileDialogs().SetChooser(nullptr);
    app.Ports().Attach(nullptr);
  }
  const TritonImage& BankImage() const { return *app.State().BankManager.Image(1); }
  const ModelProfile& P() { return app.Profile(); }
  std::filesystem::path Write(const std::string& name, std::string_view text) {
    const std::filesystem::path path = fuzz::ScratchFolder() / name;
    fuzz::WriteFile(path, text);
    return path;
  }

  int model;
  Answers answers;
  Application app;
  fuzz::FakeMidiSystem midi;
  OneChoice chooser;
  BankManager manager{app};
};

// What a road named in each holder.
struct RoadNames {
  RoadPlaces Editor, Bank;
};

// The editor's kits and patterns, every place.
std::vector<Bytes> EditorKitsAndPatterns(const TritonImage& image) {
  std::vector<Bytes> out;
  for (int k = 0; k < TritonImage::kMaxDrumKits; ++k) out.push_back(image.DrumKit(k));
  for (int n = 0; n < TritonImage::kMaxPatterns; ++n) out.push_back(image.Pattern(n));
  return out;
}

// After a PCG file was taken by a road: every kit and pattern of the file
// the model has a place for is in the editor at its number, and the ones
// past its places were said left out, naming the file; with `banks`, the
// program and combination banks the model has no place for were said too.
void CheckPcgTaken(Session& s, const std::vector<PcgBank>& plan, int road, const std::string& file, bool banks,
                   const char* how) {
  const ModelProfile& p = s.P();
  for (const bool kits : {true, false}) {
    const char* what = kits ? "drum kit " : "user pattern ";
    const int places = kits ? p.UserDrumKitCount() : p.UserPatternCount();
    bool past = false;
    for (const auto& [n, record] : NumberedItemsOf(plan, kits, road)) {
      if (n >= places) {
        past = true;
        continue;
      }
      const Bytes held = kits ? s.app.Image().DrumKit(n) : s.app.Image().Pattern(p.FirstUserPattern + n);
      PEL_FUZZ_CHECK_SAID(held == record, std::string(how) + ": the file's " + what + Three(n) + " has a place in the " +
                                              p.ModelName + ", yet the editor does not hold it there");
    }
    if (past)
      PEL_FUZZ_CHECK_SAID(s.answers.SaidAll({file, "left out"}),
                          std::string(how) + ": the file's " + what + "s past the " + p.ModelName +
                              "'s places were not said to be left out, naming the file");
  }
  if (!banks) return;
  for (const PcgBank& b : plan)
    if (b.Id != "DBK1" && b.Id != "ABK1" && PlaceOfBank(p, b) < 0)
      PEL_FUZZ_CHECK_SAID(s.answers.SaidAll({file, "has no place for"}),
                          std::string(how) + ": a " + b.Id + " chunk the " + p.ModelName +
                              " has no place for was not named, with the file");
}

// The file opened in the PCG Manager and its kits and patterns sent to the
// editor, as its panels' "Send to Drum Kit Bank" and "Send to Pattern Bank"
// do. False when the file was refused.
bool SendPcgKitsAndPatterns(Session& s, PcgManager& pcg, const std::string& file) {
  if (!pcg.OpenPcgFile(file)) return false;
  pcg.SEND_Component(kPcgPartDrumKits, 0, 0);
  pcg.SEND_Component(kPcgPartPatterns, 0, 0);
  return true;
}

// A PCG file opened as the Bank Manager's image (dropped on it), then
// Transfer All to Editor. The same file then reaches the editor as it was
// before by the PCG Manager's sends of its kits and patterns: the two roads
// give the editor the same kits and patterns.
RoadNames PcgThroughBankManager(Session& s, fuzz::Input& in, int road) {
  const std::vector<PcgBank> banks = PlanPcg(in);
  const auto path = s.Write("file" + std::to_string(road) + ".pcg", PcgFileOf(banks, road));
  RoadNames named{NamedByPcg(s.P(), banks), NamedByPcg(s.P(), banks)};
  named.Bank.Whole = true;
  const std::string before = s.app.BankManagerFile(1).DocumentName();
  const TritonImage editor = s.app.Image();
  s.answers.Forget();
  s.manager.LoadDroppedFile(path.string(), 0);
  // Only a file taken is transferred: another leaves the editor's banks.
  if (s.app.BankManagerFile(1).DocumentName() == before) return named;
  s.manager.TransferAllToEditor();
  CheckPcgTaken(s, banks, road, path.string(), true, "the Bank Manager's Load and Transfer All");
  const std::vector<Bytes> transferred = EditorKitsAndPatterns(s.app.Image());
  // The other road from the editor as it was: the PCG Manager's sends.
  PEL_FUZZ_CHECK(s.app.Image().TakeWhole(editor).empty());
  PcgManager pcg(s.app);
  s.answers.Forget();
  PEL_FUZZ_CHECK_SAID(SendPcgKitsAndPatterns(s, pcg, path.string()),
                      "the Bank Manager took a PCG file the PCG Manager refused");
  CheckPcgTaken(s, banks, road, path.string(), false, "the PCG Manager's sends");
  PEL_FUZZ_CHECK_SAID(EditorKitsAndPatterns(s.app.Image()) == transferred,
                      "one PCG file gave the editor other kits or patterns through the PCG Manager's sends than "
                      "through the Bank Manager's Transfer All");
  return named;
}

// A PCG file opened in the PCG Manager and its parts sent to the editor,
// each bank to the editor's bank of its kind and number.
RoadNames PcgThroughPcgManager(Session& s, fuzz::Input& in, int road) {
  const std::vector<PcgBank> banks = PlanPcg(in);
  const auto path = s.Write("file" + std::to_string(road) + ".pcg", PcgFileOf(banks, road));
  RoadNames named{NamedByPcg(s.P(), banks), {}};
  PcgManager pcg(s.app);
  s.answers.Forget();
  if (!pcg.OpenPcgFile(path.string())) return named;
  const PcgSlot& slot = pcg.Slot();
  // Each bank is shown before its send, as the window's bank button does.
  for (int i = 0; i < kPcgBankIndexes; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    const auto placeOf = [&](const char* id, std::uint32_t bankId) { return PlaceOfBank(s.P(), PcgBank{id, bankId, 0}); };
    const int program = slot.Programs.Present[at] ? placeOf(i == kPcgMossBankIndex ? "MBK1" : "PBK1", slot.Programs.BankIdValue[at]) : -1;
    const int combi = slot.Combis.Present[at] ? placeOf("CBK1", slot.Combis.BankIdValue[at]) : -1;
    if (program >= 0 || combi >= 0) pcg.BnComClick(i);
    if (program >= 0) pcg.SEND_Component(kPcgPartProgramBank, i, program);
    if (combi >= 0) pcg.SEND_Component(kPcgPartCombiBank, i, combi);
  }
  pcg.SEND_Component(kPcgPartDrumKits, 0, 0);
  pcg.SEND_Component(kPcgPartPatterns, 0, 0);
  CheckPcgTaken(s, banks, road, path.string(), false, "the PCG Manager's sends");
  return named;
}

// A PCG file opened in the PCG Manager, one of its parts saved as a part
// file (kits, patterns, or the first program or combination bank), and that
// file loaded into the editor as the user loads a part file.
RoadNames PcgSavedAndLoaded(Session& s, fuzz::Input& in, int road) {
  const int part = in.Below(4);
  const std::vector<PcgBank> banks = PlanPcg(in);
  const auto path = s.Write("file" + std::to_string(road) + ".pcg", PcgFileOf(banks, road));
  RoadNames named;
  named.Editor.AnyPlace = true;
  PcgManager pcg(s.app);
  if (!pcg.OpenPcgFile(path.string())) return named;
  const std::string saved = (fuzz::ScratchFolder() / "saved.bin").string();
  std::error_code ec;
  std::filesystem::remove(saved, ec);
  int bank = -1;
  const char* id = part == 0 ? "PBK1" : "CBK1";
  for (const PcgBank& b : banks)
    if (bank < 0 && b.Id == id) bank = static_cast<int>(b.BankId);
  s.chooser.Next = saved;
  switch (part) {
    case 0:
    case 1:
      if (bank < 0 || (part == 0 ? !ModelProgramBank(s.P(), bank) : !ModelCombiBank(s.P(), bank))) break;
      pcg.BnComClick(bank);
      pcg.SavePcgPart(part == 0 ? kPcgPartProgramBank : kPcgPartCombiBank);
      break;
    case 2: pcg.SavePcgPart(kPcgPartDrumKits); break;
    default: pcg.SavePcgPart(kPcgPartPatterns); break;
  }
  s.chooser.Next.clear();
  if (!std::filesystem::exists(saved, ec)) return named;
  s.chooser.Next = saved;
  std::string title;
  switch (part) {
    case 0: LoadPartFromFile(s.app, s.app.Image(), bank, kKindProgramBankLoad, title); break;
    case 1: LoadPartFromFile(s.app, s.app.Image(), bank, kKindCombiBankLoad, title); break;
    case 2: s.app.Drums().LoadDrumKitBank(); break;
    default: LoadPartFromFile(s.app, s.app.Image(), 0, kKindPatternsLoad, title); break;
  }
  s.chooser.Next.clear();
  return named;
}

// An all-data file of any model (the input chooses which, and which parts
// it lacks) opened as the Bank Manager's image, then Transfer All to Editor.
RoadNames AllDataThroughBankManager(Session& s, fuzz::Input& in, int road) {
  const int other = in.Below(fuzz::kModels);
  const int lacks = in.Byte();
  const ModelProfile& q = fuzz::Profile(other);
  TritonImage file = Filled(other, RecordWidth::Full);
  if (lacks & 1) file.DropGlobal();
  if (lacks & 2) file.DropDrumKits();
  if (lacks & 4) file.DropPatterns();
  for (int b = 0; b < TritonImage::kProgramBanks; ++b)
    if ((lacks & 8) && b % 2 == 1) file.DropProgramBank(b);
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    if ((lacks & 16) && b % 2 == 0) file.DropCombiBank(b);
  // The file's banks are named where the served model has them: the same
  // internal bank, the same expansion bank.
  const ModelProfile& p = s.P();
  RoadNames named;
  RoadPlaces& n = named.Editor;
  // A bank of the file the served model has no place for is said.
  bool noPlace = false;
  for (int b = 0; b < TritonImage::kProgramBanks; ++b) {
    if (!file.ProgramBankPresent(b)) continue;
    const int exb = ExbNumberOfProgramImageBank(q, b);
    const int target = b < q.ProgramBankCount ? (b < p.ProgramBankCount ? b : -1) : exb >= 0 ? ExbProgramImageBank(p, exb) : -1;
    if (target >= 0) NameBank(n.Programs, target, TritonImage::kSlots);
    noPlace = noPlace || target < 0;
  }
  for (int b = 0; b < TritonImage::kCombiBanks; ++b) {
    if (!file.CombiBankPresent(b)) continue;
    const int exb = ExbNumberOfCombiImageBank(q, b);
    const int target = b < q.CombiBankCount ? (b < p.CombiBankCount ? b : -1) : exb >= 0 ? ExbCombiImageBank(p, exb) : -1;
    if (target >= 0) NameBank(n.Combis, target, TritonImage::kSlots);
    noPlace = noPlace || target < 0;
  }
  if (file.DrumKitsPresent()) NameKits(p, n, 0, file.LastDrumKit() + 1);
  if (file.PatternsPresent()) NamePatterns(p, n, 0, file.LastPattern() + 1);
  n.Global = file.GlobalPresent();
  named.Bank = n;
  named.Bank.Whole = true;
  const auto path = s.Write("file" + std::to_string(road) + ".tri", BuildAllDataFile(q, file, AllDataStamp{"1.0.0", "2026-01-01", "12:00:00"}));
  const std::string before = s.app.BankManagerFile(1).DocumentName();
  s.answers.Forget();
  s.manager.LoadDroppedFile(path.string(), 0);
  if (s.app.BankManagerFile(1).DocumentName() == before) return named;
  PEL_FUZZ_CHECK_SAID(!noPlace || s.answers.SaidAll({path.string(), "has no place for"}),
                      "an all-data file of the " + q.ModelName + " holds banks the " + p.ModelName +
                          " has no place for, and its read did not name them with the file");
  s.manager.TransferAllToEditor();
  return named;
}

// Kits (0-159) or patterns (0-511) of their own, as many as the input
// says, one after the other as a bank file or dump holds them; they name
// the first places of the holder, as far as the model has them.
Bytes KitsOrPatterns(const ModelProfile& p, fuzz::Input& in, bool kits, char tag, int road, RoadPlaces& named) {
  const int count = kits ? in.Byte() % 160 : in.Byte() * 2 + in.Below(2);
  Bytes data;
  for (int k = 0; k < count; ++k) {
    const std::string name = PlaceName(tag, static_cast<char>('0' + road % 10), kits ? 50 : 51, k);
    data += kits ? KitNamed(name) : PatternNamed(name);
  }
  if (kits) NameKits(p, named, 0, count);
  else NamePatterns(p, named, 0, count);
  return data;
}

// A drum kit or pattern bank file of any count: loaded into the editor
// (the Drum Kits window's Load Drum Kit Bank, the patterns' load) or
// dropped on the Bank Manager's kit or pattern grid.
RoadNames ItemBankFileRoad(Session& s, fuzz::Input& in, int road) {
  const int choice = in.Byte();
  const bool kits = (choice & 1) == 0;
  const bool bankManager = (choice & 2) != 0;
  RoadNames named;
  const Bytes data = KitsOrPatterns(s.P(), in, kits, 'F', road, bankManager ? named.Bank : named.Editor);
  const auto path = s.Write(kits ? "kits.bin" : "patterns.bin", data);
  if (bankManager) {
    s.manager.LoadDroppedFile(path.string(), kits ? 2 : 3);
  } else {
    s.chooser.Next = path.string();
    std::string title;
    if (kits) s.app.Drums().LoadDrumKitBank();
    else LoadPartFromFile(s.app, s.app.Image(), 0, kKindPatternsLoad, title);
    s.chooser.Next.clear();
  }
  return named;
}

// A kit or pattern bank dump of any count from the instrument.
RoadNames KitOrPatternDumpRoad(Session& s, fuzz::Input& in, int road) {
  const bool kits = (in.Byte() & 1) == 0;
  RoadNames named;
  const Bytes data = KitsOrPatterns(s.P(), in, kits, 'D', road, named.Editor);
  Bytes m = s.P().SysExHeader;
  m += static_cast<char>(kits ? sysex::kDrumKitDump : sysex::kPatternDump);
  m += rec::Of({0, 0, 0});
  m += EncodeBankData(data);
  m += static_cast<char>(0xF7);
  s.app.RunFlags().OfflineMode = false;  // off-line, nothing the instrument sends is read
  s.app.Ports().OnInstrumentMessage(m);
  s.app.RunFlags().OfflineMode = true;
  return named;
}

// A program (or MOSS) or combination bank file of 0-128 records into a bank
// of the editor (the bank window's load) or of the Bank Manager (dropped on
// its grid with the bank shown).
RoadNames BankFileRoad(Session& s, fuzz::Input& in, int road) {
  const int choice = in.Byte();
  const bool programs = (choice & 1) == 0;
  const bool bankManager = (choice & 2) != 0;
  const int bank = in.Below(programs ? s.P().ProgramBankCount : s.P().CombiBankCount);
  const int count = (choice & 4) ? in.Byte() % 129 : TritonImage::kSlots;
  const bool moss = programs && IsMossBank(s.P(), bank);
  const int size = programs ? (moss ? form::kMossProgram : form::kProgram) : form::kCombi;
  Bytes data;
  for (int k = 0; k < count; ++k) {
    const std::string name = PlaceName('F', static_cast<char>('0' + road % 10), 54 + bank, k);
    data += programs ? ProgramOfSize(size, name) : CombiOfSize(size, name);
  }
  RoadNames named;
  NameBank(programs ? (bankManager ? named.Bank : named.Editor).Programs : (bankManager ? named.Bank : named.Editor).Combis,
           bank, count);
  const auto path = s.Write("bank.bin", data);
  if (bankManager) {
    s.manager.BnComClick(bank);
    s.manager.LoadDroppedFile(path.string(), programs ? 0 : 1);
  } else {
    s.chooser.Next = path.string();
    std::string title;
    LoadPartFromFile(s.app, s.app.Image(), bank,
                     programs ? (moss ? kKindMossBankLoad : kKindProgramBankLoad) : kKindCombiBankLoad, title);
    s.chooser.Next.clear();
  }
  return named;
}

// Acts that wait for the instrument's current program, asked on-line, one
// or two of them (the second while the first waits), and then nothing
// answers while time passes. Every act asked has ended aloud: none waits
// any more, and there is a message for each.
void Waits(Session& s, fuzz::Input& in) {
  if (s.P().IsLE()) return;  // no MOSS programs, no act of these
  const int acts = 1 + in.Below(2);
  const int messages = s.answers.Messages;
  s.app.RunFlags().OfflineMode = false;
  for (int a = 0; a < acts; ++a) {
    if (in.Byte() & 1) {
      // GET of the current program.
      s.app.Transfer().Pending().Ask(kPendingGetProgram, [&s] {
        s.app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
        return true;
      });
    } else {
      // A copy of bank F's program being edited asks the instrument for it.
      s.app.State().Edit.CurrentProgramBank = kMossBank;
      CopyProgramToBuffer(s.app, Bytes(), 0);
    }
  }
  TimePasses(s.app);
  s.app.RunFlags().OfflineMode = true;
  PEL_FUZZ_CHECK_SAID(s.app.Transfer().Pending().Waiting() == kPendingNothing,
               "an act waiting for the instrument's current program is still waiting after its time ran out with no "
               "answer");
  PEL_FUZZ_CHECK_SAID(s.answers.Messages - messages >= acts,
               std::to_string(acts) + " acts that waited for the instrument ended, but only " +
                   std::to_string(s.answers.Messages - messages) + " of them said so");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int model = in.Byte() % fuzz::kModels;
  fuzz::ClearScratchFolder();
  Session s(model);
  for (int road = 0; road < 8 && !in.Empty(); ++road) {
    const TritonImage editor = s.app.Image();
    const TritonImage bank = s.BankImage();
    const int messages = s.answers.Messages;
    RoadNames named;
    switch (in.Byte() % 8) {
      case 0: named = PcgThroughBankManager(s, in, road); break;
      case 1: named = PcgThroughPcgManager(s, in, road); break;
      case 2: named = PcgSavedAndLoaded(s, in, road); break;
      case 3: named = AllDataThroughBankManager(s, in, road); break;
      case 4: named = ItemBankFileRoad(s, in, road); break;
      case 5: named = KitOrPatternDumpRoad(s, in, road); break;
      case 6: named = BankFileRoad(s, in, road); break;
      default: Waits(s, in); break;
    }
    CheckImage("the editor's image", editor, s.app.Image(), named.Editor);
    CheckImage("Bank Manager image 1", bank, s.BankImage(), named.Bank);
    // No road but the waits asks the instrument anything: none leaves an
    // act waiting without a word.
    PEL_FUZZ_CHECK_SAID(s.app.Transfer().Pending().Waiting() == kPendingNothing || s.answers.Messages > messages,
                 "a road left an act waiting for the instrument and said nothing");
  }
  return 0;
}
