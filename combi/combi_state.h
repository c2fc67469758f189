// The combination and the song set-up being edited: their edit buffers (one
// string per section of the record) and the display state kept beside them,
// which the loaders and the update road write and the pages and windows read.
#pragma once

#include <array>
#include <vector>

#include "app/bytes.h"
#include "app/edit_buffer.h"

namespace pel {

class CombiEditor;

inline constexpr int kCombiTimbres = 8;
inline constexpr int kSongTracks = 16;
inline constexpr int kChannelBlockLength = 28;

// One string per named section of a combination; each is empty until a
// record has been loaded. Channels holds the timbre blocks.
struct CombiSections {
  explicit CombiSections(int channels = kCombiTimbres) : Channels(static_cast<std::size_t>(channels)) {}
  Bytes Name;                   // 16
  std::array<Bytes, 7> Effects; // insert effects 1-5 (24 each), master effects 1, 2 (20 each)
  Bytes MasterFxRouting;        // 4
  Bytes MasterEq;               // 12
  Bytes ArpCommon;              // 2
  Bytes ArpA;                   // 10
  Bytes ArpB;                   // 10
  Bytes Common;                 // 10
  std::vector<Bytes> Channels;  // 28 each (ChannelBlock)
};

// A song set-up: the same sections with sixteen track blocks.
struct SongSetupSections : CombiSections {
  SongSetupSections() : CombiSections(kSongTracks) {}
};

// The open-flag indexes of the mode's windows.
enum CombiWindowFlag : int {
  kCommonWindowFlag = 0,
  kFlowWindowFlag = 2,
  kMixerWindowFlag = 5,
};

struct CombiEditing {
  // Written only by their editors (the combination page's and the song-set-up
  // page's), each through its checked operations.
  EditBuffer<CombiSections, CombiEditor> CombiEditBuffer;
  EditBuffer<SongSetupSections, CombiEditor> SongSetupEditBuffer;
  // The song set-up last accepted by SetSongSetup.
  Bytes CurrentSongSetup;
  // Selected timbre (0-7) and track (0-15) of the pages.
  int CurrentTimbre = 0;
  int CurrentTrack = 0;
  // The copied timbre or track block; empty when nothing is copied.
  Bytes TimbreCopyBuffer;
  // On/off of the seven effect slots, chain of the insert effects and the
  // arpeggiator switches (on, run A, run B) of the item being edited.
  std::array<int, 7> CombiEffectOnFlags{};
  std::array<int, 5> InsertChainFlags{};
  std::array<int, 3> CombiArpSwitches{};
  // Switch states of the Common window by parameter number.
  std::array<int, 16> CommonSwitchStates{};
  // Arpeggiator switch states by parameter (6-9) and column (1 A, 2 B).
  std::array<std::array<int, 3>, 14> ArpSwitchStates{};
};

}  // namespace pel
