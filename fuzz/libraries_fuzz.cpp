// Library files: the drum sound and pattern libraries (load, browse, sort,
// save), effect files and the effect library. A library read and saved
// unchanged is the same file; sorting keeps every item.
//
// Input: which library (modulo 4), a fit flag (an effect file is fitted to
// the all-data effect file's length), then the file.
#include <algorithm>
#include <vector>

#include "app/application.h"
#include "app/file_io.h"
#include "drums_arp_global/item_library.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "fuzz_support.h"
#include "program/name_tables.h"

namespace {

using namespace pel;

Application& App() {
  static fuzz::CountingPrompts prompts;
  static Application app(fuzz::ScratchFolder() / "app", {}, &prompts);
  return app;
}

void CheckItemLibrary(const LibraryKind& kind, std::string_view text) {
  const std::filesystem::path path = fuzz::ScratchFolder() / (std::string("library.") + kind.Extension);
  fuzz::WriteFile(path, text);
  ItemLibrary library(App(), kind);
  if (!library.FileCommands().LoadFile(path.string())) return;
  PEL_FUZZ_CHECK(library.Items().size() * static_cast<std::size_t>(kind.ItemSize) == text.size());
  library.HeaderText();
  for (const Bytes& item : library.Items()) library.NameOf(item);
  library.FileCommands().Save();
  Bytes saved;
  PEL_FUZZ_CHECK(ReadWholeFile(path, saved) && saved == text);
  std::vector<Bytes> before = library.Items();
  library.Sort();
  std::vector<Bytes> after = library.Items();
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  PEL_FUZZ_CHECK(before == after);
}

void CheckEffectLibrary(std::string_view text) {
  const std::filesystem::path path = fuzz::ScratchFolder() / "library.lfx";
  fuzz::WriteFile(path, text);
  EffectLibrary& library = App().EffectLib();
  if (!library.FileCommands().LoadFile(path.string())) return;
  PEL_FUZZ_CHECK(library.List().size() * kEffectLibraryRecordSize == text.size());
  PEL_FUZZ_CHECK(library.FileCommands().Save());
  Bytes saved;
  PEL_FUZZ_CHECK(ReadWholeFile(path, saved) && saved == text);
  std::vector<Bytes> before = library.List();
  library.Sort();
  std::vector<Bytes> after = library.List();
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  PEL_FUZZ_CHECK(before == after);
  // The library lives for the run: kept as sorted, the next file loads
  // without the question before a changed library is replaced.
  PEL_FUZZ_CHECK(library.FileCommands().Save());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int which = in.Below(4);
  const bool fit = in.Byte() & 1;
  Bytes text(in.Rest());
  fuzz::ClearScratchFolder();
  switch (which) {
    case 0: CheckItemLibrary(DrumLibraryKind(), text); break;
    case 1: CheckItemLibrary(PatternLibraryKind(), text); break;
    case 2: {
      NameTables names;
      LoadEffectTypeNames(names);
      if (fit) text.resize(kAllDataEffectFileSize, '\0');
      const auto items = ParseEffectFile(names.EffectTypeNames, text);
      if (items) PEL_FUZZ_CHECK(items->RowTexts.size() == items->Items.size());
      break;
    }
    default: CheckEffectLibrary(text); break;
  }
  return 0;
}
