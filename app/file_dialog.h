// The file dialog by file kind. Every command that reads or writes a file asks
// for its path here: the kind (kFirstFileKind to kLastFileKind) fixes the
// default extension, the filter list and the title; the caller says whether
// the dialog opens or saves.
// While the chooser is open both MIDI inputs are switched off.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

struct ModelProfile;
class WindowRegistry;

inline constexpr int kFirstFileKind = 1;
inline constexpr int kLastFileKind = 47;

// File kinds the file commands name.
inline constexpr int kKindProgramBankLoad = 5;
inline constexpr int kKindProgramBankSave = 6;
inline constexpr int kKindCombiBankLoad = 7;
inline constexpr int kKindCombiBankSave = 8;
inline constexpr int kKindGlobalLoad = 17;
inline constexpr int kKindGlobalSave = 18;
inline constexpr int kKindPatternsLoad = 21;
inline constexpr int kKindPatternsSave = 22;
inline constexpr int kKindSingleDrumKitLoad = 23;
inline constexpr int kKindSingleDrumKitSave = 24;
inline constexpr int kKindDrumKitsLoad = 27;
inline constexpr int kKindDrumKitsSave = 28;
inline constexpr int kKindImageLoad = 29;
inline constexpr int kKindImageSave = 30;
inline constexpr int kKindMossBankLoad = 40;
inline constexpr int kKindMossBankSave = 41;

// What a kind sets: default extension (no dot), filter text (description and
// pattern pairs, each item followed by "|") and title text. With
// TitleWithModel the dialog title is the text, the model's name and "]".
struct FileKindInfo {
  std::string Extension;
  std::string Filter;
  std::string Title;
  bool TitleWithModel = true;
};

// The settings of a kind for the model; false for a kind outside
// kFirstFileKind to kLastFileKind.
bool GetFileKindInfo(int kind, const ModelProfile& p, FileKindInfo& out);
// The dialog title of a kind's settings.
std::string FileDialogTitle(const FileKindInfo& entry, const ModelProfile& p);

// One entry of a filter text.
struct FileFilterEntry {
  std::string Description;
  std::string Pattern;  // may be empty (a description with no pattern)
  bool operator==(const FileFilterEntry&) const = default;
};
std::vector<FileFilterEntry> SplitFileFilter(std::string_view filter);

// What the chooser is asked to show.
struct FileChooserRequest {
  bool Save = false;  // open: the file must exist; save: confirm overwriting
  std::string DefaultExtension;
  std::string Filter;
  std::string Title;
  int FilterIndex = 0;  // the preselected filter entry
  std::string ProposedName;
  std::filesystem::path InitialFolder;
};

// The platform's file chooser (a Qt dialog in the program, a script in tests).
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // Shows the chooser modally; the chosen full path, or false on Cancel.
  virtual bool Choose(const FileChooserRequest& request, std::string& path) = 0;
};

class FileDialog {
 public:
  // The profile gives the model name of the titles and the model-dependent
  // kinds; it must outlive the dialog. Without a chooser every call cancels.
  // With `windows`, the chooser counts as a modal run there while it is open.
  explicit FileDialog(const ModelProfile& profile, FileChooser* chooser = nullptr, WindowRegistry* windows = nullptr);

  void SetChooser(FileChooser* chooser) { chooser_ = chooser; }

  // Asks for a path. mode is "open" or "save" (any case). On success
  // fileName becomes the chosen full path and LastFileFolder its folder.
  // Cancel, or any other mode, returns false and leaves fileName as it was.
  // A kind outside the table keeps the settings of the kind shown last. Before
  // an open chooser, the open edit boxes of the registry's windows commit.
  bool ShowFileDialog(int kind, std::string& fileName, std::string_view mode);
  // A dialog of a window's own (extension, filter, title and mode in
  // `request`), run like the others: fileName proposed and, on success,
  // replaced by the chosen path; MIDI inputs off meanwhile.
  bool ShowOwnFileDialog(FileChooserRequest request, std::string& fileName) { return Choose(request, fileName); }

  // The folder the chooser opens in: the current folder at start, then the
  // folder of the last chosen file.
  std::filesystem::path LastFileFolder;
  // Switches both MIDI inputs off (false) and on again (true) around the
  // chooser; the MIDI ports connect here.
  std::function<void(bool)> SetMidiInputsEnabled;

  const FileChooserRequest& Settings() const { return settings_; }

 private:
  // Runs the chooser on a request, the one road of both dialogs above.
  bool Choose(FileChooserRequest& request, std::string& fileName);

  const ModelProfile& profile_;
  FileChooser* chooser_;
  WindowRegistry* windows_;
  FileChooserRequest settings_;
};

}  // namespace pel
