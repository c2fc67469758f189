#include "effects/effect_library.h"

#include "app/application.h"
#include "app/file_io.h"
#include "effects/effect_system.h"

namespace pel {

EffectLibrary::EffectLibrary(Application& app) : app_(app), state_(app.State().EffectLibrary) {}

LibraryFileCommands EffectLibrary::FileCommands() { return LibraryFileCommands(*this, app_.FileDialogs(), app_.Ui()); }

void EffectLibrary::Tell() const {
  if (state_.FileChanged) state_.FileChanged();
}

std::string EffectLibrary::Caption() const {
  if (state_.CaptionTail.empty()) return "Triton MFX Library";
  return app_.Profile().ModelName + state_.CaptionTail;
}

LibraryFileForm EffectLibrary::Form() const {
  LibraryFileForm f;
  f.Extension = "lfx";
  f.OpenKind = kEffectLibraryOpenKind;
  f.SaveKind = kEffectLibrarySaveKind;
  f.NewQuestion = f.LoadQuestion = f.QuitQuestion = "Save Effect System Library? ";
  f.RecordsWord = "effect systems";
  f.DropReplaces = true;
  return f;
}

std::string EffectLibrary::FileName() const { return state_.FileName; }

bool EffectLibrary::IsChanged() const { return state_.Changed; }

void EffectLibrary::SetChanged(bool changed) { state_.Changed = changed; }

void EffectLibrary::NameFile(const std::string& path, LibraryNaming how) {
  state_.FileName = path;
  state_.CaptionTail = how == LibraryNaming::None ? " Effect System Library" : " Effect System Library - " + path;
  Tell();
}

std::optional<LibraryFileContents> EffectLibrary::ReadFile(const std::string& path) {
  Bytes content;
  if (!ReadFileReporting(path, content, kLibraryFileCap, app_.Ui())) return std::nullopt;
  std::string why;
  std::optional<std::vector<Bytes>> records = ParseEffectLibrary(content, &why);
  if (!records) {
    app_.Ui().ShowMessage(NotAnEffectLibraryMessage(path, why));
    return std::nullopt;
  }
  LibraryFileContents out;
  out.Records = std::move(*records);
  return out;
}

void EffectLibrary::Clear() {
  state_.List.clear();
  Tell();
}

RecordsTaken EffectLibrary::TakeRecords(const std::vector<Bytes>& records, LibraryTake) {
  state_.List.insert(state_.List.end(), records.begin(), records.end());
  Tell();
  return {};
}

Bytes EffectLibrary::BytesToSave() const {
  Bytes data;
  data.reserve(state_.List.size() * kEffectLibraryRecordSize);
  for (const Bytes& r : state_.List) data += r;
  return data;
}

}  // namespace pel
