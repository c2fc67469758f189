// Category libraries (programs, combinations, MOSS programs), phantom bank
// files and combination arrangement files, for every model. A library file
// read and written reads back to the same library; a phantom bank file read
// and written reads back to the same bank, raw and as SysEx; an arrangement
// read and written reads back the same. A program library and a phantom
// bank take only records of their part's form (effect types to 102): a
// file of patterns as long as a bank is none, a bank of zero bytes is one.
//
// Input: model, kind (modulo 6), a flags byte (bit 0: phantom banks fitted to
// a raw bank's length; bit 1: the MOSS library window's reader for kind 2 and
// the MOSS phantom banks for kind 3), then the file.
#include "app/application.h"
#include "app/record_rules.h"
#include "banks/category_library.h"
#include "banks/phantom_banks.h"
#include "combi/combi_arranger.h"
#include "fuzz_support.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"

namespace {

using namespace pel;
namespace fs = std::filesystem;

Application& App() {
  static fuzz::CountingPrompts prompts;
  static Application app(fuzz::ScratchFolder() / "app", {}, &prompts);
  return app;
}

void CheckLibrary(CategoryLibraryKind kind, const fs::path& path) {
  CategoryLibrary library(App(), kind);
  if (!library.FileCommands().ImportFile(path.string())) return;
  if (kind != CategoryLibraryKind::Combis)
    for (const auto& category : library.Categories())
      for (const Bytes& r : category) PEL_FUZZ_CHECK(ProgramRecordFault(r).empty());
  const Bytes written = library.BytesToSave();
  const int count = library.TotalCount();
  const fs::path again = fuzz::ScratchFolder() / ("again" + path.extension().string());
  fuzz::WriteFile(again, written);
  CategoryLibrary back(App(), kind);
  PEL_FUZZ_CHECK(back.FileCommands().ImportFile(again.string()));
  PEL_FUZZ_CHECK(back.TotalCount() == count);
  PEL_FUZZ_CHECK(back.BytesToSave() == written);
}

void CheckPhantomBank(PhantomKind kind, const fs::path& path) {
  PhantomBanks banks(App(), kind);
  if (!banks.Load_Phantom_Bank(path, 0)) return;
  for (int s = 0; s < 128; ++s)
    PEL_FUZZ_CHECK((kind == PhantomKind::Combis ? CombiRecordFault(banks.Slot(0, s))
                                                : ProgramRecordFault(banks.Slot(0, s)))
                       .empty());
  const Bytes raw = banks.BankFileData(0, false);
  for (const bool sysex : {false, true}) {
    const fs::path again = fuzz::ScratchFolder() / (sysex ? "again.syx" : "again.bnk");
    fuzz::WriteFile(again, banks.BankFileData(0, sysex));
    PEL_FUZZ_CHECK(banks.Load_Phantom_Bank(again, 1));
    PEL_FUZZ_CHECK(banks.BankFileData(1, false) == raw);
  }
}

void CheckMossLibrary(const fs::path& path) {
  MossLibrary library(App());
  if (!library.FileCommands().ImportFile(path.string())) return;
  for (const auto& category : library.Categories())
    for (const Bytes& r : category) PEL_FUZZ_CHECK(ProgramRecordFault(r).empty());
  const Bytes written = library.BytesToSave();
  const int count = library.TotalCount();
  const fs::path again = fuzz::ScratchFolder() / "again._ml";
  fuzz::WriteFile(again, written);
  MossLibrary back(App());
  PEL_FUZZ_CHECK(back.FileCommands().ImportFile(again.string()));
  PEL_FUZZ_CHECK(back.TotalCount() == count);
  PEL_FUZZ_CHECK(back.BytesToSave() == written);
}

void CheckMossPhantomBank(const fs::path& path) {
  MossPhantomBanks banks(App());
  if (!banks.Load_Phantom_Bank(path, 0)) return;
  const Bytes data = banks.BankFileData(0);
  const fs::path again = fuzz::ScratchFolder() / "again.mbk";
  fuzz::WriteFile(again, data);
  PEL_FUZZ_CHECK(banks.Load_Phantom_Bank(again, 1));
  PEL_FUZZ_CHECK(banks.BankFileData(1) == data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int model = in.Byte() % fuzz::kModels;
  const int kind = in.Below(6);
  const int flags = in.Byte();
  const bool fit = flags & 1;
  const bool moss = flags & 2;
  Bytes text(in.Rest());
  fuzz::ClearScratchFolder();
  Application& app = App();
  app.ChooseModel(fuzz::ModelCodeOf(model), fuzz::IsExtremeOf(model));
  const ModelProfile& p = app.Profile();

  switch (kind) {
    case 0:
    case 1:
    case 2: {
      static const char* kExtensions[] = {".tlp", ".tlc", "._ml"};
      const fs::path path = fuzz::ScratchFolder() / (std::string("library") + kExtensions[kind]);
      fuzz::WriteFile(path, text);
      if (kind == 2 && moss)
        CheckMossLibrary(path);
      else
        CheckLibrary(static_cast<CategoryLibraryKind>(kind), path);
      break;
    }
    case 3:
    case 4: {
      const bool combis = kind == 4;
      if (moss && !combis) {
        if (fit) text.resize(static_cast<std::size_t>(128 * kMossProgramSize), '\0');
        const fs::path path = fuzz::ScratchFolder() / "bank.mbk";
        fuzz::WriteFile(path, text);
        CheckMossPhantomBank(path);
        break;
      }
      if (fit) text.resize(static_cast<std::size_t>(128 * (combis ? p.CombiRecordLength() : p.ProgramRecordLength())), '\0');
      const fs::path path = fuzz::ScratchFolder() / "bank.bnk";
      fuzz::WriteFile(path, text);
      CheckPhantomBank(combis ? PhantomKind::Combis : PhantomKind::Programs, path);
      break;
    }
    default: {
      const Bytes arrangement = ArrangementOfText(text, p);
      if (!arrangement.empty()) PEL_FUZZ_CHECK(ArrangementOfText(ArrangementFileText(arrangement), p) == arrangement);
      break;
    }
  }
  return 0;
}
