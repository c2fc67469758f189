// The effect system library as its file commands see it: the records of the
// library (EffectLibraryState, kept for the whole run), read from and written
// to ".lfx" files of 148-byte records. A file dropped on the library replaces
// it, as Load Library does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "app/library_files.h"

namespace pel {

class Application;
struct EffectLibraryState;

inline constexpr int kEffectLibraryOpenKind = 15;
inline constexpr int kEffectLibrarySaveKind = 16;

class EffectLibrary : public LibraryFile {
 public:
  explicit EffectLibrary(Application& app);

  // The library's file commands (app/library_files.h).
  LibraryFileCommands FileCommands();
  // The window caption: the model name and what was loaded or saved last.
  std::string Caption() const;

  LibraryFileForm Form() const override;
  std::string FileName() const override;
  bool IsChanged() const override;
  void SetChanged(bool changed) override;
  void NameFile(const std::string& path, LibraryNaming how) override;
  std::optional<LibraryFileContents> ReadFile(const std::string& path) override;
  void Clear() override;
  RecordsTaken TakeRecords(const std::vector<Bytes>& records, LibraryTake how) override;
  Bytes BytesToSave() const override;

 private:
  void Tell() const;

  Application& app_;
  EffectLibraryState& state_;
};

}  // namespace pel
