/*
 * Turns the instrument's PCG files on disk into test data: their raw bytes, bank files written
 * back from them, and loaded images. A file that is missing, empty or not importable is left out
 * without failing the test, so a caller must expect short or empty lists. Only a bank that the LE
 * image refuses is reported as a test failure.
 */
#include "support/other_form_files.h"

#include <random>

#include <gtest/gtest.h>

#include "app/bank_files.h"
#include "app/file_io.h"
#include "app/prompts.h"
#include "files/all_data_file.h"
#include "files/image_parts.h"
#include "support/bank_file_fixtures.h"
#include "support/model_profiles.h"
#include "support/test_paths.h"

namespace pel::test {
namespace {

Bytes ReadInstrument(const std::string& name) {
  const std::filesystem::path path = InstrumentFile(name);
  Bytes text;
  // Missing, unreadable and empty files all give the same empty result, which the callers test
  // with empty().
  if (path.empty() || !ReadWholeFile(path, text)) return {};
  return text;
}

constexpr const char* kPcgFiles[] = {"Factory_Triton.PCG", "Factory_TritonExtreme.PCG", "GUITAR.PCG"};

// The models that wrote them, for as long as the program runs.
const ModelProfile& PcgProfile(bool extreme) {
  // PcgImage holds its profile by reference, so these are statics: a profile local to the loading
  // function would be gone before the returned images are used.
  static const ModelProfile keyboard = Profile(kModelTriton);
  static const ModelProfile theExtreme = Profile(kModelTritonStudio, true);
  return extreme ? theExtreme : keyboard;
}

}  // namespace

std::vector<NamedBytes> InstrumentPcgFiles() {
  std::vector<NamedBytes> out;
  for (const char* name : kPcgFiles) {
    Bytes text = ReadInstrument(name);
    if (!text.empty()) out.push_back({name, std::move(text)});
  }
  return out;
}

std::vector<NamedBytes> FactoryBankFiles() {
  const Bytes text = ReadInstrument("Factory_Triton.PCG");
  if (text.empty()) return {};
  const ModelProfile kbd = Profile(kModelTriton);
  const ModelProfile le = Profile(kModelTritonLE);
  TritonImage full(kbd, RecordWidth::Full);
  if (!ImportPcgFile(kbd, full, text)) return {};
  TritonImage compact(le, RecordWidth::Model);
  // Both banks are put before the first answer is looked at, since the list is built whole before
  // the loop starts.
  for (const std::string& why : {PutBankData(true, compact, 0, ProgramBankPartData(full, 0)),
                                 PutBankData(false, compact, 0, CombiBankPartData(full, 0))})
    if (!why.empty()) {
      ADD_FAILURE() << "bank A of Factory_Triton.PCG as the Triton LE's: " << why;
      return {};
    }
  std::vector<NamedBytes> out;
  // Two passes of four files each: the four raw ones come first, then the same four in SysEx form.
  for (const bool sysex : {false, true}) {
    const std::string form = sysex ? " in SysEx form" : " raw";
    out.push_back({"program bank" + form, test::SavedProgramBankFile(kbd, full, 0, sysex)});
    out.push_back({"combination bank" + form, test::SavedCombiBankFile(kbd, full, 0, sysex)});
    out.push_back({"LE program bank" + form, test::SavedProgramBankFile(le, compact, 0, sysex)});
    out.push_back({"LE combination bank" + form, test::SavedCombiBankFile(le, compact, 0, sysex)});
  }
  return out;
}

std::string PutBankData(bool programs, TritonImage& image, int bank, std::string_view data) {
  std::vector<Bytes> records = ImageBankRecords(image, programs, data);
  // An empty answer means "placed", so data that cannot be cut needs words of its own, such as
  // "its 5 bytes are no bank".
  if (records.empty()) return "its " + std::to_string(data.size()) + " bytes are no bank";
  return programs ? image.PutProgramBank(bank, std::move(records)) : image.PutCombiBank(bank, std::move(records));
}

Bytes RandomBytes(std::size_t size, unsigned seed) {
  // The fixed seed repeats the bytes from run to run, but the standard leaves the distribution's
  // method to the library, so don't compare them with literal values.
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes out(size, '\0');
  for (char& c : out) c = static_cast<char>(byte(gen));
  return out;
}

std::vector<PcgImage> InstrumentPcgImages() {
  std::vector<PcgImage> out;
  for (const char* name : kPcgFiles) {
    const Bytes text = ReadInstrument(name);
    if (text.empty()) continue;
    const bool extreme = std::string(name) == "Factory_TritonExtreme.PCG";
    const ModelProfile& p = PcgProfile(extreme);
    PcgImage one{name, p, TritonImage(p, RecordWidth::Full)};
    RecordingPrompts prompts;
    // A file that can't be read as an image is skipped, and what the prompts recorded goes with
    // it.
    if (!ReadImageFile(one.profile, one.image, text, prompts)) continue;
    out.push_back(std::move(one));
  }
  return out;
}

}  // namespace pel::test
