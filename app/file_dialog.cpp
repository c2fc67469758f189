/*
 * Finds the dialog settings of a file kind in tables, runs the chooser with them and hands back
 * the chosen path. ShowFileDialog fills settings_ and checks the mode, then Choose, which a
 * window's own dialog also enters, does the run itself. LastFileFolder links one run to the next:
 * the chooser opens there, and a relative answer is resolved against it.
 */
#include "app/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "app/model_profile.h"
#include "app/window_registry.h"

namespace pel {

namespace {

#include "app/data/file_kinds.inc"

// The table holds every kind from the first to kLastFileKind, in order: a
// kind added to the table and not to kLastFileKind breaks the build.
constexpr bool EveryKindInOrder() {
  int kind = kFirstFileKind;
  for (const FileKindRow& r : kFileKinds)
    if (r.Kind != kind++) return false;
  // After the last row, kind stands one past it: rows 1 to 47 leave 48, and 48 - 1 matches. A gap
  // or a repeated kind has already failed in the loop.
  return kind - 1 == kLastFileKind;
}
static_assert(EveryKindInOrder(), "kFileKinds holds the kinds kFirstFileKind to kLastFileKind in order");

// For an LE model its own table is searched first and so overrides the common one; kinds it lacks
// fall through to the common rows.
const FileKindRow* FindRow(int kind, bool le) {
  if (le)
    for (const FileKindRow& r : kLeFileKinds)
      if (r.Kind == kind) return &r;
  for (const FileKindRow& r : kFileKinds)
    if (r.Kind == kind) return &r;
  return nullptr;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

bool GetFileKindInfo(int kind, const ModelProfile& p, FileKindInfo& out) {
  const FileKindRow* r = FindRow(kind, p.IsLE());
  if (!r) return false;
  out.Extension = r->Extension;
  out.Filter = r->Filter;
  out.Title = r->Title;
  out.TitleWithModel = r->TitleWithModel;
  return true;
}

std::string FileDialogTitle(const FileKindInfo& entry, const ModelProfile& p) {
  return entry.TitleWithModel ? entry.Title + p.ModelName + "]" : entry.Title;
}

std::vector<FileFilterEntry> SplitFileFilter(std::string_view filter) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // A closing bar adds no empty item: "A|*.a|B|" gives A, *.a and B, so the entries become A with
  // *.a and B with an empty pattern.
  while (start < filter.size()) {
    std::size_t bar = filter.find('|', start);
    if (bar == std::string_view::npos) bar = filter.size();
    items.emplace_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<FileFilterEntry> entries;
  for (std::size_t i = 0; i < items.size(); i += 2)
    entries.push_back({items[i], i + 1 < items.size() ? items[i + 1] : std::string()});
  return entries;
}

FileDialog::FileDialog(const ModelProfile& profile, FileChooser* chooser, WindowRegistry* windows)
    : profile_(profile), chooser_(chooser), windows_(windows) {
  // Given the error_code, current_path reports a failure without throwing, and the folder then
  // starts empty.
  std::error_code ec;
  LastFileFolder = std::filesystem::current_path(ec);
}

bool FileDialog::ShowFileDialog(int kind, std::string& fileName, std::string_view mode) {
  FileKindInfo entry;
  if (GetFileKindInfo(kind, profile_, entry)) {
    settings_.DefaultExtension = entry.Extension;
    settings_.Filter = entry.Filter;
    settings_.Title = FileDialogTitle(entry, profile_);
  }
  settings_.FilterIndex = 0;

  const std::string m = Lower(mode);
  if (m != "open" && m != "save") return false;
  if (!chooser_) return false;
  settings_.Save = m == "save";
  // The file chosen to read replaces what a window shows: what is typed in
  // an open edit box is committed first, as the chooser taking the focus
  // would commit it.
  if (!settings_.Save && windows_) windows_->CommitOpenEdits();
  return Choose(settings_, fileName);
}

bool FileDialog::Choose(FileChooserRequest& request, std::string& fileName) {
  if (!chooser_) return false;
  request.ProposedName = fileName;
  request.InitialFolder = LastFileFolder;
  if (SetMidiInputsEnabled) SetMidiInputsEnabled(false);
  std::string chosen;
  bool ok = false;
  {
    // The modal scope ends before the MIDI inputs come back on. It is optional because there may
    // be no registry.
    std::optional<ModalScope> modal;
    if (windows_) modal.emplace(*windows_);
    ok = chooser_->Choose(request, chosen) && !chosen.empty();
  }
  if (SetMidiInputsEnabled) SetMidiInputsEnabled(true);
  if (!ok) return false;
  std::filesystem::path path(chosen);
  // Must precede the folder update: with LastFileFolder at /data, the answer sub/kit.bin becomes
  // /data/sub/kit.bin and the next dialog opens in /data/sub.
  if (path.is_relative()) path = LastFileFolder / path;
  fileName = path.string();
  if (path.has_parent_path()) LastFileFolder = path.parent_path();
  return true;
}

}  // namespace pel
