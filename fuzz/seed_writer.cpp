// Writes seeds for the fuzz targets from the program's own writers, one
// folder per target under the folder named on the command line: what this
// program saves is what its readers see most.
//
//   pelmoranth_fuzz_seeds DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/settings.h"
#include "app/triton_image.h"
#include "banks/category_library.h"
#include "banks/phantom_banks.h"
#include "banks/working_store.h"
#include "combi/combi_arranger.h"
#include "combi/song_setup_files.h"
#include "files/all_data_file.h"
#include "fuzz_support.h"
#include "tools/drum_map.h"

namespace {

using namespace pel;
namespace fs = std::filesystem;

void Put(const fs::path& dir, const std::string& name, std::string_view data) {
  fs::create_directories(dir);
  std::string error;
  if (!WriteWholeFile(dir / name, data, &error)) std::fprintf(stderr, "%s\n", error.c_str());
}

std::string Choice(int b) { return std::string(1, static_cast<char>(b)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  for (int m = 0; m < fuzz::kModels; ++m) {
    ModelProfile p = fuzz::Profile(m);
    fuzz::CountingPrompts prompts;
    const fs::path empty = fuzz::ScratchFolder() / "empty";
    fs::create_directories(empty);
    TritonImage image(p, RecordWidth::Model);
    LoadWorkingStore(empty, p, image, prompts);
    const std::string tag = std::to_string(m);

    // Whole images: the all-data file (read on the Triton and the Extreme as
    // it stands, on the others after a model byte).
    const Bytes all = BuildAllDataFile(p, image, AllDataStamp{"1.0.0", "2026-01-01", "12:00:00"});
    Put(out / "all_data", "all-data-" + tag, m == 1 || m == 4 ? all : Choice(m) + all);

    // Single items and banks, raw and as SysEx.
    const fs::path items = out / "item_files";
    Put(items, "program-" + tag + ".syx", BuildSingleProgramFile(p, image.Program(0, 0), true));
    Put(items, "combi-" + tag + ".syx", BuildSingleCombiFile(p, image.Combi(0, 0), true));
    const Bytes programBank = BankDataFile(p, true, ProgramBankData(p, image, 0), true);
    Put(items, "program-bank-" + tag + ".syx", programBank);
    Put(items, "combi-bank-" + tag + ".syx", BankDataFile(p, false, CombiBankData(p, image, 0), true));
    // The instrument's drum kit and pattern bank dumps (52h, 69h).
    Put(items, "drum-kits-" + tag + ".syx",
        BuildSysExMessage(p, kFnDrumKits, rec::Of({0, 0, 0}), DrumKitBankData(p, image)));
    const int patternKind = p.ModelCode == kModelTritonStudio ? 0x60 : p.ModelCode == kModelTritonRack ? 0x20 : 0x00;
    Put(items, "patterns-" + tag + ".syx",
        BuildSysExMessage(p, kFnPatterns, rec::Of({patternKind, 0, 0}), PatternBankData(p, image)));

    // Song set-ups after their model byte, and after the byte of a model of
    // the other form (the Triton LE's on the Triton, the Triton's on the LE).
    Put(out / "song_setup", "song-setup-" + tag, Choice(m) + BuildInitialSongSetup(p));
    Put(out / "song_setup", "song-setup-" + tag + "-other-form", Choice(m == 0 ? 1 : 0) + BuildInitialSongSetup(p));

    // The receive side: the dumps the program sends of its own items.
    Put(out / "receive", "bank-" + tag, Choice(m) + programBank);
    // An instrument of the other family answering the identify, then a
    // current program dump of the model's own form.
    const Bytes reply = rec::Of({0xF0, 0x7E, 0, 0x06, 0x02, 0x42, p.IsLE() ? 0x50 : 0x63, 0, 1, 0, 3, 0, 1, 0, 0xF7});
    Put(out / "receive", "other-model-" + tag, Choice(m) + reply + BuildSingleProgramFile(p, image.Program(0, 0), true));
  }

  // Settings after their file choice (0).
  Settings settings;
  std::string text;
  for (const std::string& line : SettingsFileLines(settings)) text += line + "\r\n";
  Put(out / "settings", "settings", Choice(0) + text);

  // Drum maps of the three kinds.
  for (int k = 0; k < 3; ++k) {
    DrumMapState s;
    Put(out / "drum_map", "map-" + std::to_string(k), BuildDrumMap(s, static_cast<DrumMapKind>(k)));
  }
  // Category libraries, phantom banks and an arrangement on the Triton, after
  // their model, kind and fit bytes.
  {
    fuzz::CountingPrompts prompts;
    Application app(fuzz::ScratchFolder() / "app", {}, &prompts);
    app.ChooseModel(kModelTriton, false);
    TritonImage& image = app.Image();
    LoadWorkingStore(fuzz::ScratchFolder() / "app", app.Profile(), image, prompts);
    const fs::path libraries = out / "category_libraries";
    CategoryLibrary programs(app, CategoryLibraryKind::Programs);
    programs.SortItOut({image.Program(0, 0), image.Program(0, 1)});
    Put(libraries, "programs", Choice(1) + Choice(0) + Choice(0) + programs.BytesToSave());
    CategoryLibrary combis(app, CategoryLibraryKind::Combis);
    combis.SortItOut({image.Combi(0, 0)});
    Put(libraries, "combis", Choice(1) + Choice(1) + Choice(0) + combis.BytesToSave());
    PhantomBanks phantoms(app, PhantomKind::Programs);
    Put(libraries, "phantom-bank", Choice(1) + Choice(3) + Choice(0) + phantoms.BankFileData(0, true));
    Put(libraries, "arrangement",
        Choice(1) + Choice(5) + Choice(0) + ArrangementFileText(image.Combi(0, 0) + image.Program(0, 0)));
  }
  std::printf("seeds written to %s\n", out.string().c_str());
  return 0;
}
