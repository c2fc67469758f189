// What the combination and song-set-up pages know without any window: the
// 39 parameter rows of the slider bank, the program grid's columns, the zone
// geometry of the key and velocity strips, and the song search of the song
// chooser.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"

namespace pel {

struct ModelProfile;

inline constexpr int kTimbreParamRows = 39;
inline constexpr int kProgramGridColumns = 44;

// Row r (0-38) of the parameter list: long name, short name (the program
// grid's header of column r + 5), range, slider mark count and style. Rows
// outside the table: "" names, 0..1, 2 marks, style 3 (1 for rows 17 and 27
// on).
std::string TimbreParamLongName(int row);
std::string TimbreParamShortName(int row);
int RowMinimum(int row);
int RowMaximum(int row);
int RowMarks(int row);
int RowStyle(int row);

// Program grid: header text, width (twips) and whether the column is centred.
std::string ProgramGridHeader(int column);
int ProgramGridColumnWidth(int column);
bool ProgramGridColumnCentred(int column);
// Column 0 of grid row row + 1: "01".."08" on the combination page,
// "1".."16" on the song page.
std::string ChannelRowLabel(bool song, int channel);

// The value list of a slider range: one item per whole number, as text.
std::vector<std::string> ValueListItems(int min, int max);

// Velocity of a point y (twips from the strip's top) on a velocity strip of
// `scale` twips per step: 127 - y / scale, held in 1..127, halves to even.
int VelocityAtY(double y, double scale);
// Key under a position p given the left edges of the 128 key pictures (in
// increasing order): the first j with left(j) <= p < left(j + 1), else 127.
int KeyAtPosition(int p, const std::vector<int>& keyLefts);

// What a key-zone or velocity-zone drag sends: the parameter (31 key top, 34
// key bottom, 35 velocity top, 38 velocity bottom), or -1 when the new edge
// would cross the other one.
int KeyZoneDragParameter(int handle, int key, int bottom, int top);
int VelZoneDragParameter(int handle, int velocity, int bottom, int top);

// The group fader's start over the sixteen tracks of the song page (the
// combination page keeps its eight in TimbreGroupDrag).
struct TrackGroupDrag {
  int TrackGroupStart = 0;
  std::array<int, 16> TrackGroupValues{};
};
void BeginTrackGroupDrag(TrackGroupDrag& drag, int groupValue, const std::array<int, 16>& values);
// Track t's (0-15) value for group value g: its start value moved by the
// group's change, lowered to max and then raised to min.
int OffsetTrackValue(const TrackGroupDrag& drag, int min, int max, int groupValue, int track);

// The song chooser's search of a sequence dump (48h).
struct SongSearchResult {
  enum Outcome { TooShort, NoSearch, NoData, Found, NotFound, Invalid } Result = NoData;
  Bytes Setup;  // the found song set-up (up to 3992 bytes)
};
// dump: the whole message; text: the search text. A dump under 11 bytes, or a
// found set-up shorter than the model's song set-up, is Invalid.
SongSearchResult SearchSongSetup(const ModelProfile& p, std::string_view dump, std::string_view text);

}  // namespace pel
