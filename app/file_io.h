// Whole-file reading and writing. Files are always written whole: the data go
// to a temporary file in the same folder, which then replaces the old file, so
// a failed write leaves the previous file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

class Prompts;

// Reads the whole file into out. False (out emptied) when it cannot be read
// or is not a regular file (a folder, a FIFO or a device is never opened for
// reading, so a reader cannot wait forever for a writer).
bool ReadWholeFile(const std::filesystem::path& path, Bytes& out);

// Reads the file only when its length is exactly `expected` bytes.
bool ReadFileOfSize(const std::filesystem::path& path, Bytes& out, std::uintmax_t expected);

// The largest file a loader of one kind reads whole: some headroom above the
// largest real file of the kind. A larger file is refused before anything is
// read, so a wrong file (a video, a disk image) cannot exhaust the memory.
struct FileKindCap {
  const char* Kind;     // for the message: "PCG", "pattern library" ...
  std::uintmax_t Max;   // bytes
};
// Whole-instrument files: a Triton Extreme PCG file is about 2.4 MB, an
// all-data file of the Extreme with every bank about 2.3 MB.
inline constexpr FileKindCap kPcgFileCap{"PCG", 8u << 20};
inline constexpr FileKindCap kImageFileCap{"Triton data", 8u << 20};
// The category, effect, drum sound and pattern libraries: any number of
// records. A library the user builds past this size is not saved (see
// SaveFileReporting with a cap), so every library file written loads again:
// some 12,000 combinations with their programs, 120,000 programs.
inline constexpr FileKindCap kLibraryFileCap{"library", 64u << 20};
// Bank, single-item and working-store files: a bank is at most 128 records
// of a few kilobytes (the largest, a drum kit bank, under 1 MB).
inline constexpr FileKindCap kPartFileCap{"part", 16u << 20};
// A combination with its timbre programs: a few kilobytes.
inline constexpr FileKindCap kArrangementFileCap{"arrangement", 1u << 20};
// A song set-up: a few kilobytes.
inline constexpr FileKindCap kSongSetupFileCap{"song set-up", 1u << 20};
// The program's own small text files (settings, lists, name tables, effect lists).
inline constexpr FileKindCap kTextFileCap{"text", 1u << 20};

enum class CappedRead { Read, Failed, TooLarge };
// Reads the whole file when it is no larger than cap.Max (out emptied otherwise).
CappedRead ReadFileUpTo(const std::filesystem::path& path, Bytes& out, const FileKindCap& cap);
// The message a refused file gets: its name, that it is larger than any file of
// its kind, and that it is not loaded.
std::string FileTooLargeMessage(const std::filesystem::path& path, const FileKindCap& cap);
// The message of a file that cannot be read (missing, not a regular file, a
// read error): its name, and that it is not loaded.
std::string FileUnreadableMessage(const std::filesystem::path& path);
// A chosen file of no bytes (a transfer that broke off leaves one) is never
// taken, whatever it was chosen for. Its message: the file's name, then
// kFileEmptyMessage.
inline constexpr const char* kFileEmptyMessage = "This File is Empty!\nNot loaded.";
std::string FileEmptyMessage(const std::filesystem::path& path);
// ReadFileUpTo for a file the user chose; one that is refused says why in the
// message window: FileTooLargeMessage or FileUnreadableMessage. True when the
// file was read.
bool ReadFileReporting(const std::filesystem::path& path, Bytes& out, const FileKindCap& cap, Prompts& prompts);

// Writes data to path through a temporary file beside it and a rename; the
// folder is synced after the rename. A path that is a symbolic link is
// written through to the file it points to, and a file replaced keeps its
// permission bits. On failure the old file is untouched, the temporary file
// is removed, and `error` (when given) says what went wrong. A file-size
// limit is a write error like a full disk (see IgnoreFileSizeLimitSignal).
// A write cut short before its rename (the program killed, a power loss)
// leaves its temporary: every write of a file first removes the temporaries
// of that file (IsWriteTemporaryOf) that an earlier run left beside it.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);

// Writes a file whole, as WriteWholeFile does; on failure the old file stays
// as it was and the message window says which file and why.
bool SaveFileReporting(const std::filesystem::path& path, std::string_view data, Prompts& prompts);
// The same for a file of a kind read under `cap`: data larger than the cap
// would make a file its own reader refuses, so it is not written and the
// message window says so (FileTooLargeToSaveMessage). False then, the old
// file untouched.
bool SaveFileReporting(const std::filesystem::path& path, std::string_view data, const FileKindCap& cap,
                       Prompts& prompts);
// The message of a save refused for its size: the file, how large the data
// are, the largest file of the kind, and that nothing was written.
std::string FileTooLargeToSaveMessage(const std::filesystem::path& path, std::uintmax_t size, const FileKindCap& cap);

// True when the file reads back as exactly these bytes: a writer that keeps
// state across runs leaves such a file alone.
bool FileHolds(const std::filesystem::path& path, std::string_view data);

struct WholeFile {
  std::filesystem::path Path;
  std::string_view Data;
};
// Writes several files whole at once: every temporary is written and synced
// first, then each replaces its file, then the folders are synced. A file
// that fails keeps its old contents and adds one line to `error`; the others
// are written all the same. Returns, per file, whether it was written.
std::vector<bool> WriteWholeFiles(const std::vector<WholeFile>& files, std::string* error = nullptr);

// A whole-file write in two steps, for a file that may be called off after
// its data are ready: the constructor writes and syncs the temporary beside
// the file (the file itself untouched), Commit lets it replace the file.
// A write never committed removes its temporary, so the file stays as it
// was. A default-constructed StagedFile has nothing to write: its Commit
// succeeds and changes nothing.
class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(const std::filesystem::path& path, std::string_view data);
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile();

  // False when the temporary could not be written; Error() says why, as
  // WriteWholeFile does ("Cannot write <path>: <why>").
  bool Ready() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  // Replaces the file with the temporary and syncs its folder. False (the
  // old file untouched, `error` set) when the temporary was not ready or the
  // rename failed. Once is enough: a second Commit writes nothing.
  bool Commit(std::string* error = nullptr);

 private:
  void Discard();
  std::filesystem::path path_, target_, temporary_;
  std::string error_;
};

// The file a path names once its symbolic links are followed (the path
// itself when it is no link, or a link that cannot be read).
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// True for a name the write routine gives its temporaries: a dot, the file's
// name, ".tmp" and digits.
bool IsWriteTemporaryName(const std::string& name);
// True for a name the write routine gives the temporaries of the file named
// `fileName` (no folder): "." + fileName + ".tmp" and digits. The
// temporaries of "a.pcg.bak" are not those of "a.pcg".
bool IsWriteTemporaryOf(const std::string& name, const std::string& fileName);

// Makes a file-size limit (ulimit -f, a quota) end a write with an error
// (EFBIG) instead of ending the program: the signal it raises is ignored.
void IgnoreFileSizeLimitSignal();

// Splits text into lines (LF or CR LF); a last line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace pel
