// Whole-image files: all-data files, raw images and PCG imports, for every
// model. Whatever the file, the image keeps its shape, an image read from a
// file gives the same all-data file when written, read and written again, a
// Korg PCG file cut short is never taken, and a PCG file replaces only the
// slots it holds. The image's global data, of the
// size the file gave them, are taken into the editor's by the one rule of
// every road: at the model's size, a shorter block keeping the editor's
// bytes past its end.
//
// Input: model, then the file.
#include <algorithm>
#include <array>
#include <memory>

#include "app/global_fit.h"
#include "app/triton_image.h"
#include "banks/working_store.h"
#include "files/all_data_file.h"
#include "fuzz_support.h"

namespace {

using namespace pel;

// The image a fresh start holds for each model (initial records).
const TritonImage& InitialImage(int model) {
  // Each image keeps its profile, which lives as long.
  static std::array<ModelProfile, fuzz::kModels> profiles;
  static std::array<std::unique_ptr<TritonImage>, fuzz::kModels> images;
  auto& image = images[static_cast<std::size_t>(model)];
  if (!image) {
    ModelProfile& p = profiles[static_cast<std::size_t>(model)];
    p = fuzz::Profile(model);
    image = std::make_unique<TritonImage>(p, RecordWidth::Model);
    fuzz::CountingPrompts prompts;
    const std::filesystem::path empty = fuzz::ScratchFolder() / "empty-store";
    std::filesystem::create_directories(empty);
    LoadWorkingStore(empty, p, *image, prompts);
  }
  return *image;
}

}  // namespace

namespace {

// Global data of any size into the editor's (`held`, the model's size).
void CheckGlobalTaken(const ModelProfile& p, const Bytes& global, const Bytes& held) {
  const auto size = static_cast<std::size_t>(p.GlobalDataSize);
  PEL_FUZZ_CHECK(held.size() == size);
  const GlobalTaken taken = TakeGlobalData(global, held, p.GlobalDataSize);
  PEL_FUZZ_CHECK(taken.Data.size() == size);
  const std::size_t n = std::min(size, global.size());
  PEL_FUZZ_CHECK(taken.Data.compare(0, n, global, 0, n) == 0);
  PEL_FUZZ_CHECK(taken.Kept == (global.size() < size));
  PEL_FUZZ_CHECK(taken.Data.compare(n, size - n, held, n, size - n) == 0);
  PEL_FUZZ_CHECK(taken.OtherSize() == (global.size() != size));
  if (taken.OtherSize()) PEL_FUZZ_CHECK(!GlobalSizeMessage("file", "the model has", taken).empty());
}

// A PCG file replaces only the slots it holds: read into an image of
// nothing, the slots it does not hold stay holding nothing (its banks then
// held in part, which no all-data file is built of); read over the initial
// image, those slots keep what they held, and the others hold what the
// file does.
void CheckPcgKeepsWhatItDoesNotHold(const ModelProfile& p, int model, const TritonImage& read, std::string_view text,
                                    const AllDataStamp& stamp) {
  if (p.AllDataFileSize > 0 && text.size() == static_cast<std::size_t>(p.AllDataFileSize)) return;  // a raw image
  TritonImage fresh(p, RecordWidth::Model);
  if (!ImportPcgFile(p, fresh, text)) return;
  PEL_FUZZ_CHECK(fresh.FormFault().empty());
  PEL_FUZZ_CHECK(AllDataFileFault(p, fresh).empty() != BuildAllDataFile(p, fresh, stamp).empty());
  const TritonImage& initial = InitialImage(model);
  for (int b = 0; b < TritonImage::kProgramBanks; ++b)
    for (int k = 0; k < TritonImage::kSlots; ++k) {
      const Bytes& file = fresh.Program(b, k);
      PEL_FUZZ_CHECK(read.Program(b, k) == (file.empty() ? initial.Program(b, k) : file));
    }
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    for (int k = 0; k < TritonImage::kSlots; ++k) {
      const Bytes& file = fresh.Combi(b, k);
      PEL_FUZZ_CHECK(read.Combi(b, k) == (file.empty() ? initial.Combi(b, k) : file));
    }
}

void Check(int model, std::string_view text) {
  const ModelProfile& p = fuzz::Profile(model);
  fuzz::CountingPrompts prompts;
  const AllDataStamp stamp{"1.0.0", "2026-01-01", "12:00:00"};
  TritonImage image = InitialImage(model);
  if (!ReadImageFile(p, image, text, prompts)) return;
  PEL_FUZZ_CHECK(CutShortPcgMessage(p, text).empty());  // a PCG file cut short is never taken
  PEL_FUZZ_CHECK(image.FormFault().empty());  // every slot holds a record of its form
  const Bytes once = BuildAllDataFile(p, image, stamp);
  TritonImage again = InitialImage(model);
  PEL_FUZZ_CHECK(ReadImageFile(p, again, once, prompts));
  PEL_FUZZ_CHECK(BuildAllDataFile(p, again, stamp) == once);
  if (image.GlobalPresent()) CheckGlobalTaken(p, image.GlobalData(), InitialImage(model).GlobalData());
  CheckPcgKeepsWhatItDoesNotHold(p, model, image, text, stamp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The file as it stands on the Triton and the Extreme (the seeds are the
  // instrument's own files), then with its first byte choosing the model.
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  Check(1, whole);
  Check(4, whole);
  fuzz::Input in(data, size);
  const int model = in.Byte() % fuzz::kModels;
  Check(model, in.Rest());
  return 0;
}
