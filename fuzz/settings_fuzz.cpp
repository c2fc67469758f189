// The settings file, the recent-files list, the list files of the libraries,
// the joystick's controller names and the sample name lists: any text reads
// without harm, settings read and written read back the same, and a list
// read and written reads back the same items.
//
// Input: which file (modulo 6), then its text.
#include <vector>

#include "app/grid_utilities.h"
#include "app/name_tables.h"
#include "app/prompts.h"
#include "app/settings.h"
#include "fuzz_support.h"
#include "program/name_tables.h"
#include "tools/joystick.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pel;
  namespace fs = std::filesystem;
  fuzz::Input in(data, size);
  const int which = in.Below(6);
  const std::string_view text = in.Rest();
  fuzz::ClearScratchFolder();
  const fs::path& folder = fuzz::ScratchFolder();

  switch (which) {
    case 0: {
      fuzz::WriteFile(folder / kSettingsFileName, text);
      Settings s;
      ReadSettings(folder, s);
      const std::vector<std::string> lines = SettingsFileLines(s);
      PEL_FUZZ_CHECK(WriteSettings(folder, s));
      Settings again;
      PEL_FUZZ_CHECK(ReadSettings(folder, again));
      PEL_FUZZ_CHECK(SettingsFileLines(again) == lines);
      break;
    }
    case 1: {
      fuzz::WriteFile(folder / kRecentFilesName, text);
      // Written again as the Bank Manager writes it, the list reads back the same.
      const std::vector<std::string> recent = ReadRecentFiles(folder);
      std::string again;
      for (const std::string& e : recent) again += e + "\r\n";
      fuzz::WriteFile(folder / kRecentFilesName, again);
      PEL_FUZZ_CHECK(ReadRecentFiles(folder) == recent);
      break;
    }
    case 2: {
      const fs::path list = folder / "tpr_lib.ini";
      fuzz::WriteFile(list, text);
      std::vector<std::string> items;
      LoadListFile(list, items);
      RecordingPrompts prompts;
      PEL_FUZZ_CHECK(SaveListFile(list, items, prompts) && prompts.Messages.empty());
      std::vector<std::string> again;
      LoadListFile(list, again);
      // Items are lines: one holding a line end of its own cannot come back whole.
      bool plain = true;
      for (const std::string& item : items) plain = plain && item.find_first_of("\r\n") == std::string::npos;
      if (plain) PEL_FUZZ_CHECK(again == items);
      break;
    }
    case 3: {
      fuzz::WriteFile(folder / "joycnt.ini", text);
      PEL_FUZZ_CHECK(LoadJoystickControllerList(folder).size() == 128);
      break;
    }
    default: {
      const fs::path list = folder / "names.txt";
      fuzz::WriteFile(list, text);
      NameTables names;
      if (which == 4) ReadMultisampleNames(names, list);
      else ReadDrumSampleNames(names, list);
      break;
    }
  }
  return 0;
}
