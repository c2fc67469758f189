// Song set-up files ("Triton Sequencer Setup", .tsq): the song set-up string
// as it stands, one byte per character, no header. And the initial song
// set-up the sequencer side starts from.
#pragma once

#include <filesystem>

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

// Reads a song set-up file into the song page (not as the current song
// set-up). A file that cannot be read, is larger than any song set-up file
// (refused with its message before it is read), is shorter than a song
// set-up or holds one of another form changes nothing: FileEmptyMessage for
// one of no bytes, "Invalid Data!" for a short one, the path and the field
// for one of another form ("the type of insert effect 2 is 117 (effect types
// run to 102)"). A longer one loads its song set-up; the rest is ignored.
bool ReadSongSetupFile(const std::filesystem::path& path, CombiEditor& song, Prompts& prompts);

// "Load Sequence Setup": asks for a path (kind 44) and reads it. True only
// when a file was chosen and loaded.
bool LoadSongSetupFile(FileDialog& dialog, Prompts& prompts, CombiEditor& song);

}  // namespace pel
