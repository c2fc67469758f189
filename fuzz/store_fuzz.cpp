// The working-image store: whichever store file holds the input (at its own
// length or fitted to the length the store writes), the start-up load never
// fails, and a file it took is written back byte for byte; but the list of
// the places edited, which is read as marks (its lines in any order, a place
// twice, one outside the image left out): a list it took marks, written
// back and read again, the same places; and the file of the edits not
// written, whose edits taken read back the same once written.
//
// Input: model, file choice, fit flag, then the file's content.
#include <algorithm>
#include <array>
#include <vector>

#include "app/bank_files.h"
#include "app/triton_image.h"
#include "banks/working_store.h"
#include "files/exb_banks.h"
#include "files/gm_banks.h"
#include "fuzz_support.h"

namespace {

using namespace pel;
namespace fs = std::filesystem;

// Every file of the store (into an empty folder, every file differs).
void SaveEverything(const fs::path& folder, const ModelProfile& p, const TritonImage& image) {
  PEL_FUZZ_CHECK(SaveChangedStoreFiles(folder, p, image));
}

// As the program's start loads it: what the store holds is no edit, and
// the list of the places edited marks them.
TritonImage LoadEverything(const fs::path& folder, ModelProfile& p, fuzz::CountingPrompts& prompts) {
  TritonImage image(p, RecordWidth::Model);
  LoadWorkingStore(folder, p, image, prompts);
  LoadExbBanksFromStore(folder, p, image);
  image.SettleAll();
  std::vector<std::string> damaged;
  (void)LoadEditedPlaces(folder, p, image, &damaged);
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int model = in.Byte();
  const int choice = in.Byte();
  const bool fit = in.Byte() & 1;
  const std::string_view content = in.Rest();

  fuzz::ClearScratchFolder();
  const fs::path folder = fuzz::ScratchFolder() / "store";
  const fs::path again = fuzz::ScratchFolder() / "again";
  fs::create_directories(folder);
  fs::create_directories(again);
  fuzz::CountingPrompts prompts;

  // The files the store writes for the model, at their lengths, and the two
  // it only reads (found once per model).
  static std::array<std::vector<std::pair<std::string, std::uintmax_t>>, fuzz::kModels> known;
  auto& files = known[static_cast<std::size_t>(model % fuzz::kModels)];
  if (files.empty()) {
    ModelProfile p = fuzz::Profile(model);
    SaveEverything(folder, p, LoadEverything(folder, p, prompts));
    for (const auto& entry : fs::directory_iterator(folder))
      files.emplace_back(entry.path().filename().string(), entry.file_size());
    std::sort(files.begin(), files.end());
    files.emplace_back(kRomDrumKitFileName, kRomDrumKitFileSize);
    files.emplace_back(kGmBankFileName, kGmBankFileSize);
    files.emplace_back(KeptEditsStorePath(folder, p).filename().string(), 1100);
    fuzz::ClearScratchFolder();
    fs::create_directories(folder);
    fs::create_directories(again);
  }
  const auto& [name, length] = files[static_cast<std::size_t>(choice) % files.size()];
  const fs::path path = folder / name;

  Bytes text(content);
  if (fit) text.resize(length, '\0');
  fuzz::WriteFile(path, text);

  ModelProfile loaded = fuzz::Profile(model);
  const TritonImage image = LoadEverything(folder, loaded, prompts);
  // Whatever the files held, every slot holds a record of its form: a file
  // holding one of another form was damaged (kept as NAME.bad).
  PEL_FUZZ_CHECK(image.FormFault().empty());
  SaveEverything(again, loaded, image);
  const fs::path written = again / path.filename();
  fs::path bad = path;
  bad += ".bad";
  std::error_code ec;
  if (path == KeptEditsStorePath(folder, loaded)) {
    // The edits not written, as the start reads them: what it takes is
    // written back as the same edits.
    std::vector<KeptEdit> edits, again, lost;
    if (ParseKeptEdits(text, edits)) {
      PEL_FUZZ_CHECK(ParseKeptEdits(KeptEditsText(edits), again));
      PEL_FUZZ_CHECK(again == edits);
    }
    // A file cut short reads what it holds whole and names the rest, none
    // of them with a record.
    edits.clear();
    if (ReadKeptEdits(text, edits, &lost) == KeptEditsFile::Cut) {
      PEL_FUZZ_CHECK(edits.size() + lost.size() <= 2);
      for (const KeptEdit& e : lost) PEL_FUZZ_CHECK(e.Record.empty());
    }
  } else if (path == EditedPlacesStorePath(folder, loaded)) {
    // Taken or not (then kept as NAME.bad), the list written marks what the
    // image marks.
    TritonImage reread(image);
    reread.SettleAll();
    Bytes out;
    PEL_FUZZ_CHECK(ReadFileText(EditedPlacesStorePath(again, loaded), out));
    PEL_FUZZ_CHECK(ParseEditedPlaces(out, reread));
    PEL_FUZZ_CHECK(reread.Edited() == image.Edited());
  } else if (text.size() == length && fs::exists(written, ec) && !fs::exists(bad, ec)) {
    Bytes out;
    PEL_FUZZ_CHECK(ReadFileText(written, out));
    PEL_FUZZ_CHECK(out == text);
  }
  return 0;
}
