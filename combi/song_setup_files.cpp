/*
 * Moves song set-ups between files and the editor, and builds the initial one. Saving goes from
 * dialog to joined sections to a whole-file write. Loading reads the bytes, recognises the form by
 * length, checks and converts the record, and only then hands it to the editor. A cancelled dialog
 * returns false silently, while other failures give the user a message.
 */
#include "combi/song_setup_files.h"

#include <algorithm>
#include <cctype>

#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "combi/combi_editor.h"
#include "combi/combi_sections.h"

namespace pel {

namespace {

bool EndsWithSyx(const std::string& name) {
  // Without this test, size() - 4 would wrap around for a short name and substr would throw.
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char above 127 can become.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".syx";
}

// Zero bytes are stripped from the end only, along with white space, because a record's name field
// may be padded with either.
std::string TrimmedName(std::string_view name) {
  std::size_t b = 0, e = name.size();
  while (b < e && std::isspace(static_cast<unsigned char>(name[b]))) ++b;
  while (e > b && (std::isspace(static_cast<unsigned char>(name[e - 1])) || name[e - 1] == '\0')) --e;
  return std::string(name.substr(b, e - b));
}

}  // namespace

Bytes SerializeSongSetup(const ModelProfile& p, const SongSetupSections& buffer) { return JoinSections(p, buffer); }

Bytes BuildInitialSongSetup(const ModelProfile& p) {
  // Exactly 16 characters, filling the name field. The appends below follow record order, so
  // changing the length of one shifts every section after it.
  Bytes s = "INITIAL SEQUENCE";
  const int slots = p.IsLE() ? 1 : 5;
  for (int k = 0; k < slots; ++k) s += MakeInitialIfxBlock();
  s += rec::Of({20, 6, 115, 110, 61, 38, 0, 4, 18, 81, 57, 74, 36, 200, 120, 4, 16, 64, 0, 15});
  s += rec::Of({23, 26, 60, 20, 0, 0, 54, 0, 0, 8, 19, 25, 0, 0, 0, 0, 53, 64, 0, 0});
  s += rec::Of({0, 0, 0, 127});
  s += rec::Of({0, 0, 1, 24, 48, 98, 48, 0, 0, 16, 0, 8});
  s += rec::Of({120, 0});
  s += rec::Of({0, 20, 100, 52, 0, 10, 59, 0, 127, 1});
  s += rec::Of({0, 12, 100, 120, 39, 3, 59, 0, 127, 1});
  s += rec::Of({0, 0, 0, 0, 4, 7, 144, 2, 3, 4});
  for (int t = 1; t <= kSongTracks; ++t) {
    // Track 1 gets 16 and tracks 2-16 get 1-15, so each value is used once. The next two lines
    // single out track 2 and track 10.
    const int c = t == 1 ? 16 : t - 1;
    const int d = t == 2 ? 5 : 0;
    const int b = t == 10 ? 0 : 1;
    s += rec::Of({0, 0, c, 0, 0, 100, 0, 0, 0, d, 0, 64, 0, 0, 91, 104, b, 255, 255, 64, 0, 127, 0, 0, 127, 1, 0, 0});
  }
  // With this tail the result has the longer of the two lengths SongSetupFromFile accepts for a
  // form.
  s += Bytes(static_cast<std::size_t>(form::kSongSetupTail), '\0');
  return s;
}

bool SaveSongSetupFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, const SongSetupSections& buffer) {
  // `path` goes in as the proposed name and comes back as the chosen path, so the ending can be
  // tested only after the dialog.
  std::string path = TrimmedName(buffer.Name);
  if (!dialog.ShowFileDialog(kSaveSongSetupKind, path, "save")) return false;
  if (EndsWithSyx(path)) {
    prompts.ShowMessage("A song set-up cannot be saved as a SysEx file: nothing was written.");
    return false;
  }
  const Bytes data = SerializeSongSetup(p, buffer);
  // Tested before writing, so an incomplete buffer never replaces an existing file with an empty
  // one.
  if (data.empty()) {
    prompts.ShowMessage("There is no whole song set-up to save: nothing was written.");
    return false;
  }
  std::string error;
  if (!WriteWholeFile(path, data, &error)) {
    prompts.ShowMessage("The song set-up could not be saved: " + error);
    return false;
  }
  return true;
}

std::string SongSetupFromFile(const ModelProfile& p, std::string_view text, Bytes& setup) {
  const auto sized = [&](int record) {
    return text.size() == static_cast<std::size_t>(record) ||
           text.size() == static_cast<std::size_t>(record + form::kSongSetupTail);
  };
  // The four accepted lengths, 672, 972, 576 and 876, all differ, so a length fits one form at
  // most; 0 means neither.
  const int record = sized(form::kSongSetup) ? form::kSongSetup : sized(form::kLeSongSetup) ? form::kLeSongSetup : 0;
  if (record == 0)
    return "it is " + std::to_string(text.size()) + " bytes long; a song set-up file holds " +
           std::to_string(form::kSongSetup) + " or " + std::to_string(form::kSongSetup + form::kSongSetupTail) +
           " bytes, " + std::to_string(form::kLeSongSetup) + " or " +
           std::to_string(form::kLeSongSetup + form::kSongSetupTail) + " on the Triton LE";
  // Any tail is cut off here: a 972-byte file is checked and converted as its first 672 bytes.
  const std::string_view own = text.substr(0, static_cast<std::size_t>(record));
  // The check runs against the file's own form, before conversion, so a faulty record leaves
  // `setup` untouched.
  if (std::string why = SongSetupRecordFault(own, record == form::kLeSongSetup); !why.empty()) return why;
  return ConvertSongSetupRecord(own, SongSetupLength(p), setup);
}

bool ReadSongSetupFile(const std::filesystem::path& path, CombiEditor& song, Prompts& prompts) {
  Bytes text;
  // ReadFileReporting has already told the user, so a second message here would repeat it.
  if (!ReadFileReporting(path, text, kSongSetupFileCap, prompts)) return false;
  if (text.empty()) {
    prompts.ShowMessage(FileEmptyMessage(path));
    return false;
  }
  Bytes setup;
  std::string why = SongSetupFromFile(song.Profile(), text, setup);
  // The editor is tried only when the conversion gave no reason. Either step leaves its reason in
  // `why`, so one message covers both.
  if (!why.empty() || !song.LoadSongSetupIntoEditor(setup, &why)) {
    prompts.ShowMessage(path.string() + "\nThis song set-up was not loaded: " + why + ".");
    return false;
  }
  return true;
}

bool LoadSongSetupFile(FileDialog& dialog, Prompts& prompts, CombiEditor& song) {
  std::string path;
  if (!dialog.ShowFileDialog(kLoadSongSetupKind, path, "open")) return false;
  return ReadSongSetupFile(path, song, prompts);
}

}  // namespace pel
