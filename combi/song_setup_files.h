// Song set-up files ("Triton Sequencer Setup", .tsq): the song set-up string
// as it stands, one byte per character, no header, in the form of the model
// that wrote it (app/record_forms.h). And the initial song set-up the
// sequencer side starts from.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/bytes.h"
#include "combi/combi_state.h"

namespace pel {

struct ModelProfile;
class CombiEditor;
class FileDialog;
class Prompts;

inline constexpr int kLoadSongSetupKind = 44;
inline constexpr int kSaveSongSetupKind = 45;

// The sections joined in record order (the single insert effect on the
// Triton LE): 672 bytes, 576 on the LE. Empty while the buffer holds no
// whole song set-up.
Bytes SerializeSongSetup(const ModelProfile& p, const SongSetupSections& buffer);

// "INITIAL SEQUENCE", the initial insert-effect block five times (once on the
// LE), the fixed sections and sixteen tracks, then 300 zero bytes: 972 bytes
// (876 on the LE).
Bytes BuildInitialSongSetup(const ModelProfile& p);

// "Save Sequence Setup As": asks for a path (kind 45, the trimmed name
// proposed) and writes the song set-up whole. A name ending in ".syx" writes
// nothing and says so; a buffer holding no whole song set-up, or a failed
// write, says so too. True when the file was written.
bool SaveSongSetupFile(FileDialog& dialog, Prompts& prompts, const ModelProfile& p, const SongSetupSections& buffer);

// The song set-up a set-up file holds, in the served model's form. The
// file's length tells its form: 672 bytes (the set-up as a save writes it)
// or 972 (the set-up and the 300 bytes that follow it, as in the initial
// set-up) are a five-IFX model's set-up, 576 or 876 the Triton LE's; a
// set-up of the other form is converted (ConvertSongSetupRecord: the LE's
// widened with four initial insert effects, a five-IFX model's narrowed to
// its first). "" with `setup` set; otherwise why not, `setup` untouched: a
// file of any other length ("it is 700 bytes long; a song set-up file holds
// 672 or 972 bytes, 576 or 876 on the Triton LE"), a set-up that breaks its
// own form ("the type of insert effect 2 is 117 (effect types run to 102)").
std::string SongSetupFromFile(const ModelProfile& p, std::string_view text, Bytes& setup);

// Reads a song set-up file into the song page (not as the current song
// set-up), through SongSetupFromFile. A file that cannot be read, is larger
// than any song set-up file (refused with its message before it is read) or
// that SongSetupFromFile refuses changes nothing: FileEmptyMessage for one of
// no bytes, otherwise the path and why, once.
bool ReadSongSetupFile(const std::filesystem::path& path, CombiEditor& song, Prompts& prompts);

// "Load Sequence Setup": asks for a path (kind 44) and reads it. True only
// when a file was chosen and loaded.
bool LoadSongSetupFile(FileDialog& dialog, Prompts& prompts, CombiEditor& song);

}  // namespace pel
