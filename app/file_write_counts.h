// What the whole-file writers (app/file_io.h) of this process have done so
// far: files put in place, bytes written to their temporaries, and syncs (of
// the temporaries and of the folders after the renames). Read by the
// benchmarks and the tests that count what an act writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace pel {

struct FileWriteCounts {
  std::uint64_t Files = 0, Bytes = 0, Syncs = 0;
};
FileWriteCounts FileWritesSoFar();

// For the tests that look at the moment a file written whole replaces its
// old file: `watch` runs just before each such rename, on the thread that
// writes, with the file's path (null: nothing runs). Set it while no write
// is under way.
void WatchWholeFileRenames(std::function<void(const std::filesystem::path&)> watch);

}  // namespace pel
