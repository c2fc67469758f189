// Whole-file reading and writing. Files are always written whole: the data go
// to a temporary file in the same folder, which then replaces the old file, so
// a failed write leaves the previous file as it was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

// Reads the whole file into out. False (out emptied) when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, Bytes& out);

// Reads the file only when its length is exactly `expected` bytes.
bool ReadFileOfSize(const std::filesystem::path& path, Bytes& out, std::uintmax_t expected);

// Writes data to path through a temporary file and a rename. On failure the old
// file is untouched, the temporary file is removed, and `error` (when given)
// says what went wrong.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);

// Splits text into lines (LF or CR LF); a last line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace pel
