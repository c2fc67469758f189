#include "banks/file_commands.h"

#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/model_profile.h"
#include "app/triton_image.h"

namespace pel {

namespace {

// Shows the open dialog until parse accepts the chosen file or it is cancelled.
template <typename Parse>
bool AskUntilAccepted(FileDialog& dialog, int kind, Parse parse) {
  for (;;) {
    std::string path;
    if (!dialog.ShowFileDialog(kind, path, "open")) return false;
    Bytes text;
    if (ReadFileText(path, text) && parse(text)) return true;
  }
}

bool SaveRecord(FileDialog& dialog, Prompts& prompts, int kind, std::string_view record,
                const std::function<Bytes(bool)>& build) {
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
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|')
      c = '_';
  }
  return name;
}

bool LoadSingleProgramFile(FileDialog& dialog, const ModelProfile& p, bool isMoss, Bytes& record) {
  return AskUntilAccepted(dialog, isMoss ? 38 : 1,
                          [&](const Bytes& text) { return ParseSingleProgramFile(text, p, record); });
}

bool LoadSingleCombiFile(FileDialog& dialog, const ModelProfile& p, Bytes& record) {
  return AskUntilAccepted(dialog, 3, [&](const Bytes& text) { return ParseSingleCombiFile(text, p, record); });
}

bool LoadSingleDrumKitFile(FileDialog& dialog, TritonImage& image, int kit) {
  if (kit < 0 || kit >= static_cast<int>(image.DrumKits.size())) return false;
  std::string path;
  if (!dialog.ShowFileDialog(23, path, "open")) return false;
  Bytes text, record;
  if (!ReadFileText(path, text) || !ParseSingleDrumKitFile(text, record)) return false;
  image.DrumKits[static_cast<std::size_t>(kit)] = std::move(record);
  return true;
}

bool SaveSingleProgramFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, const Bytes& record) {
  const bool moss = !p.IsLE() && record.size() == static_cast<std::size_t>(kMossProgramSize);
  return SaveRecord(dialog, prompts, moss ? 39 : 2, record,
                    [&](bool sysex) { return BuildSingleProgramFile(p, record, sysex); });
}

bool SaveSingleCombiFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, const Bytes& record) {
  return SaveRecord(dialog, prompts, 4, record, [&](bool sysex) { return BuildSingleCombiFile(p, record, sysex); });
}

}  // namespace pel
