// What other windows ask of the category libraries: filing a list of
// programs (the genetics window's kids, dropped programs). The program
// library plugs in here when it loads; until then nothing is filed.
#pragma once

#include <vector>

#include "app/bytes.h"

namespace pel {

class LibraryLinks {
 public:
  virtual ~LibraryLinks() = default;
  // Lib_PRG.SortItOut: files every program of the list into its category.
  virtual void SortProgramsIntoLibrary(const std::vector<Bytes>& programs) {}
};

}  // namespace pel
