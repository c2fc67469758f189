/*
 * Puts the file dialog between the user and single records on disk. Loads share one loop that
 * shows the dialog, reads the chosen file and offers its bytes to a callback, starting over after
 * a refusal until a file is taken or the dialog is cancelled. The program, combination and drum
 * kit loaders supply that callback, a dialog kind and the wording. Saves share a helper that
 * proposes a name taken from the record and builds the data once the path is known.
 */
#include "banks/file_commands.h"

#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/record_rules.h"
#include "app/triton_image.h"

namespace pel {

namespace {

bool SaveRecord(FileDialog& dialog, Prompts& prompts, int kind, std::string_view record,
                const std::function<Bytes(bool)>& build) {
  // The path goes in as the proposed name and comes back as the chosen one, so the builder must
  // wait for the dialog: the chosen name decides between raw and SysEx data.
  std::string path = RecordFileName(record);
  if (!dialog.ShowFileDialog(kind, path, "save")) return false;
  const Bytes data = build(IsSysExPath(path));
  if (data.empty()) return false;
  return SaveFileReporting(path, data, prompts);
}

}  // namespace

std::string RecordFileName(std::string_view record) {
  std::string name(record.substr(0, 16));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  // Runs after the trim, so trailing zero bytes are dropped while one inside the name becomes "_";
  // "A/B:C" followed by blanks gives "A_B_C". The unsigned copy keeps characters from 0x80 up from
  // comparing as negative, and so below 0x20.
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|')
      c = '_';
  }
  return name;
}

std::string SingleItemRefusedMessage(const std::string& path, const std::string& what, std::size_t length,
                                     const std::string& detail) {
  return path + "\nThis file is not a " + what + " (it is " + std::to_string(length) + " bytes long)" +
         (detail.empty() ? "" : "; " + detail) + ".\nNot loaded.";
}

std::string FileRecordRefusedMessage(const std::string& path, const std::string& fault) {
  return path + "\nThis file cannot be loaded: " + fault + ".";
}

bool LoadSingleItemFile(FileDialog& dialog, Prompts& prompts, int kind, const std::string& what,
                        const std::function<bool(const Bytes& file)>& take, std::string* chosen,
                        const std::string* detail, const std::string* fault) {
  for (;;) {
    std::string path;
    if (!dialog.ShowFileDialog(kind, path, "open")) return false;
    Bytes file;
    if (!ReadFileReporting(path, file, kPartFileCap, prompts)) continue;
    // A transfer that broke off leaves a file of no bytes.
    if (file.empty()) {
      prompts.ShowMessage(FileEmptyMessage(path));
      continue;
    }
    if (take(file)) {
      if (chosen) *chosen = path;
      return true;
    }
    // Both texts are passed as pointers because `take` fills them in while it runs. A fault wins
    // over the detail.
    if (fault && !fault->empty()) prompts.ShowMessage(FileRecordRefusedMessage(path, *fault));
    else prompts.ShowMessage(SingleItemRefusedMessage(path, what, file.size(), detail ? *detail : std::string()));
  }
}

bool LoadSingleProgramFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, bool isMoss, Bytes& record) {
  std::string why;
  return LoadSingleItemFile(
      dialog, prompts, isMoss ? 38 : 1, "single program of the " + p.ModelName,
      [&](const Bytes& file) { return ParseSingleProgramFile(file, p, record, &why); }, nullptr, nullptr, &why);
}

bool LoadSingleCombiFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, Bytes& record) {
  std::string why;
  return LoadSingleItemFile(
      dialog, prompts, 3, "single combination of the " + p.ModelName,
      [&](const Bytes& file) { return ParseSingleCombiFile(file, p, record, &why); }, nullptr, nullptr, &why);
}

bool LoadSingleDrumKitFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, TritonImage& image, int kit) {
  // A bad kit number ends the load before the dialog opens and looks like a cancel to the caller.
  if (!TritonImage::ValidDrumKit(kit)) return false;
  // A kit of another form is refused at entry: the reader says what it
  // holds, and the image's gate takes only a kit of its form.
  std::string why;
  return LoadSingleItemFile(
      dialog, prompts, kKindSingleDrumKitLoad, "single drum kit of the " + p.ModelName,
      [&](const Bytes& file) {
        Bytes record;
        if (!ParseSingleDrumKitFile(file, record, &why)) return false;
        // The image's answer doubles as the result: empty text means the kit was placed, other
        // text becomes the message.
        why = image.PutDrumKit(kit, std::move(record));
        return why.empty();
      },
      nullptr, nullptr, &why);
}

bool SaveSingleProgramFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, const Bytes& record) {
  // The record's size tells a MOSS program from an ordinary one.
  const bool moss = !p.IsLE() && record.size() == static_cast<std::size_t>(form::kMossProgram);
  return SaveRecord(dialog, prompts, moss ? 39 : 2, record,
                    [&](bool sysex) { return BuildSingleProgramFile(p, record, sysex); });
}

bool SaveSingleCombiFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, const Bytes& record) {
  return SaveRecord(dialog, prompts, 4, record, [&](bool sysex) { return BuildSingleCombiFile(p, record, sysex); });
}

}  // namespace pel
