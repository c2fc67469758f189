// What the whole-file writers (app/file_io.h) of this process have done so
// far: files put in place, bytes written to their temporaries, and syncs (of
// the temporaries and of the folders after the renames). Read by the
// benchmarks and the tests that count what an act writes.
#pragma once

#include <cstdint>

namespace pel {

struct FileWriteCounts {
  std::uint64_t Files = 0, Bytes = 0, Syncs = 0;
};
FileWriteCounts FileWritesSoFar();

}  // namespace pel
