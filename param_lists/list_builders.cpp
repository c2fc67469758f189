/*
 * Builds the parameter lists of programs, combinations and songs as numbered rows of text cells. A
 * header row names a range of entry rows, and an entry row holds a name, a range, a group and
 * parameter number, and the current value. The builders walk constant tables and take the group
 * numbers from ListGroupsFor, so one table serves several models and lists. The program and
 * combination lists are built at once and only the first time, while the song list is handed over
 * as a function to QueueSongListBuild. SetRowValue and RowValue then work on the finished rows.
 */
#include "param_lists/list_builders.h"

namespace pel {

namespace {

// Names a section without its group number, which differs by model and by list; GroupOf looks the
// number up when a row is written.
enum class Sec { ArpSettings, Arp, ArpB, Common, Mfx, Eq, Ifx };

// One entry row before its group is known. The parameter number counts within the section's group,
// so the same number turns up in several sections.
struct RowDef {
  int row;
  const char* name;
  int min, max;
  Sec sec;
  int parameter;
};

// Rows 100-216 as the combination and song-set-up lists have them.
constexpr RowDef kSharedRows[] = {
    {100, "TEMPO", 40, 240, Sec::ArpSettings, 0},
    {101, "SWITCH", 0, 1, Sec::ArpSettings, 1},
    {102, "ARPEGGIATOR RUN A", 0, 1, Sec::ArpSettings, 2},
    {103, "ARPEGGIATOR RUN B", 0, 1, Sec::ArpSettings, 3},
    {104, "PATTERN NO", 0, 511, Sec::Arp, 0},
    {105, "OCTAVE", 0, 3, Sec::Arp, 2},
    {106, "RESOLUTION", 0, 5, Sec::Arp, 1},
    {107, "GATE", 0, 100, Sec::Arp, 3},
    {108, "VELOCITY", 1, 127, Sec::Arp, 4},
    {109, "SWING", -100, 100, Sec::Arp, 5},
    {110, "SORT", 0, 1, Sec::Arp, 6},
    {111, "LATCH", 0, 1, Sec::Arp, 7},
    {112, "KEY SYNC.", 0, 1, Sec::Arp, 8},
    {113, "KEYBOARD", 0, 1, Sec::Arp, 9},
    {114, "TOP KEY", 0, 127, Sec::Arp, 10},
    {115, "BOTTOM KEY", 0, 127, Sec::Arp, 11},
    {116, "TOP VELOCITY", 1, 127, Sec::Arp, 12},
    {117, "BOTTOM VELOCITY", 1, 127, Sec::Arp, 13},
    {118, "PATTERN NO", 0, 237, Sec::ArpB, 0},
    {119, "OCTAVE", 0, 3, Sec::ArpB, 2},
    {120, "RESOLUTION", 0, 5, Sec::ArpB, 1},
    {121, "GATE", 0, 100, Sec::ArpB, 3},
    {122, "VELOCITY", 1, 127, Sec::ArpB, 4},
    {123, "SWING", -100, 100, Sec::ArpB, 5},
    {124, "SORT", 0, 1, Sec::ArpB, 6},
    {125, "LATCH", 0, 1, Sec::ArpB, 7},
    {126, "KEY SYNC.", 0, 1, Sec::ArpB, 8},
    {127, "KEYBOARD", 0, 1, Sec::ArpB, 9},
    {128, "TOP KEY", 0, 127, Sec::ArpB, 10},
    {129, "BOTTOM KEY", 0, 127, Sec::ArpB, 11},
    {130, "TOP VELOCITY", 1, 127, Sec::ArpB, 12},
    {131, "BOTTOM VELOCITY", 1, 127, Sec::ArpB, 13},
    {132, "CATEGORY", 0, 15, Sec::Common, 0},
    {133, "MOSS BUS SELECT", 0, 7, Sec::Common, 15},
    {134, "SCALE TYPE", 0, 26, Sec::Common, 1},
    {135, "SCALE KEY", 0, 11, Sec::Common, 2},
    {136, "RANDOM INTENSITY", 0, 7, Sec::Common, 3},
    {137, "SW 1 ASSIGN TYPE", 0, 12, Sec::Common, 4},
    {138, "SW1 TOGGLE/MOMENTARY", 0, 1, Sec::Common, 8},
    {139, "SW 1 ON/OFF", 0, 1, Sec::Common, 6},
    {140, "SW 2 ASSIGN TYPE", 0, 12, Sec::Common, 5},
    {141, "SW2 TOGGLE/MOMENTARY", 0, 1, Sec::Common, 9},
    {142, "SW 2 ON/OFF", 0, 1, Sec::Common, 7},
    {143, "REALTIME CONTROLS", 0, 3, Sec::Common, 14},
    {144, "KNOB 1 ASSIGN TYPE", 0, 124, Sec::Common, 10},
    {145, "KNOB 2 ASSIGN TYPE", 0, 124, Sec::Common, 11},
    {146, "KNOB 3 ASSIGN TYPE", 0, 124, Sec::Common, 12},
    {147, "KNOB 4 ASSIGN TYPE", 0, 124, Sec::Common, 13},
    {148, "MFX1 Effect Type", 0, 89, Sec::Mfx, 0},
    {149, "MFX1 ON/OFF", 0, 1, Sec::Mfx, 2},
    {150, "MFX1 Return Level", 0, 127, Sec::Mfx, 4},
    {151, "Control Channel", 0, 16, Sec::Mfx, 10},
    {152, "MFX2 Effect Type", 0, 89, Sec::Mfx, 1},
    {153, "MFX2 ON/OFF", 0, 1, Sec::Mfx, 3},
    {154, "MFX2 Return Level", 0, 127, Sec::Mfx, 5},
    {155, "Control Channel", 0, 16, Sec::Mfx, 11},
    {156, "MFX Chain Signal", 0, 2, Sec::Mfx, 8},
    {157, "MFX Chain Direction", 0, 1, Sec::Mfx, 7},
    {158, "MFX Chain ON/OFF", 0, 1, Sec::Mfx, 6},
    {159, "MFX Chain Level", 0, 127, Sec::Mfx, 9},
    {160, "Mst.EQ Ctrl.Channel", 0, 16, Sec::Mfx, 12},
    {161, "Master EQ Low Gain", -36, 36, Sec::Eq, 0},
    {162, "Master EQ Mid Gain", -36, 36, Sec::Eq, 1},
    {163, "Master EQ High Gain", -36, 36, Sec::Eq, 2},
    {164, "Master EQ Low Fc", 0, 49, Sec::Eq, 3},
    {165, "Master EQ Mid Fc", 0, 97, Sec::Eq, 4},
    {166, "Master EQ High Fc", 0, 195, Sec::Eq, 5},
    {167, "Master EQ Mid Q", 0, 95, Sec::Eq, 6},
    {168, "Master EQ Low DMod", 0, 31, Sec::Eq, 7},
    {169, "Master EQ High DMod", 0, 31, Sec::Eq, 8},
    {170, "Effect Type", 0, 89, Sec::Ifx, 0},
    {171, "Control Channel", 0, 17, Sec::Ifx, 34},
    {172, "ON/OFF", 0, 1, Sec::Ifx, 5},
    {173, "CHAIN", 0, 1, Sec::Ifx, 30},
    {174, "PAN", 0, 127, Sec::Ifx, 10},
    {175, "BUS Select", 0, 7, Sec::Ifx, 15},
    {176, "Send 1 Level", 0, 127, Sec::Ifx, 20},
    {177, "Send 2 Level", 0, 127, Sec::Ifx, 25},
    {206, "VALVE ON/OFF", 0, 1, Sec::Mfx, 13},
    {207, "VALVE Placement", 0, 1, Sec::Mfx, 14},
    {208, "VALVE MIDI CHANNEL", 0, 16, Sec::Mfx, 23},
    {209, "VALVE INPUT TRIM", 0, 127, Sec::Mfx, 15},
    {210, "VALVE ULTRA BOOST", 0, 127, Sec::Mfx, 16},
    {211, "VALVE GAIN", 0, 127, Sec::Mfx, 17},
    {212, "VALVE OUTPUT LEVEL", 0, 127, Sec::Mfx, 18},
    {213, "VALVE PAN", 0, 127, Sec::Mfx, 19},
    {214, "VALVE BUS SELECT", 0, 9, Sec::Mfx, 20},
    {215, "VALVE SEND 1 LEVEL", 0, 127, Sec::Mfx, 21},
    {216, "VALVE SEND 2 LEVEL", 0, 127, Sec::Mfx, 22},
};

// Insert effects 2-5 (rows 178-205): one column per slot.
constexpr const char* kIfxRowNames[7] = {"Effect Type", "ON/OFF", "CHAIN", "PAN", "BUS Select", "Send 1 Level",
                                         "Send 2 Level"};
// Distance to the parameter of slot 0, in the order of kIfxRowNames. Neighbouring slots have
// neighbouring numbers, so PAN of insert effect 3 (slot 2) is 10 + 2 = 12.
constexpr int kIfxRowOffsets[7] = {0, 5, 30, 10, 15, 20, 25};

// A track row has no group of its own, because the group is the track's number. The parameter
// alone does not identify a row either: Bank and Program both carry 0.
struct TrackDef {
  const char* name;
  int min, max, parameter;
};
// The position in this table is the row's offset in a track block, so reordering it moves rows in
// the finished lists. The length 49 is also written out in WriteTrackBlocks.
constexpr TrackDef kTrackRows[49] = {
    {"Bank", 0, 20, 0},
    {"Program", 0, 127, 0},
    {"Midi Channel", 0, 16, 4},
    {"Level", 0, 127, 2},
    {"Pan", 0, 127, 1},
    {"Delay Start", 0, 97, 13},
    {"Status", 0, 3, 3},
    {"EXT2 Bank Sel MSB", 0, 127, 5},
    {"EXT2 Bank Sel LSB", 0, 127, 6},
    {"Force Osc Mode", 0, 3, 7},
    {"Osc Select", 0, 2, 8},
    {"Send 1 Level", 0, 127, 41},
    {"Send 2 Level", 0, 127, 42},
    {"Bus Select", 0, 13, 40},
    {"Drumkit IFX1 Patch", 0, 5, 43},
    {"Drumkit IFX2 Patch", 0, 5, 44},
    {"Drumkit IFX3 Patch", 0, 5, 45},
    {"Drumkit IFX4 Patch", 0, 5, 46},
    {"Drumkit IFX5 Patch", 0, 5, 47},
    {"Transpose", -24, 24, 10},
    {"Detune", -1200, 1200, 11},
    {"Pitch Bend Range", -25, 24, 12},
    {"Arpeggiator Assign", 0, 2, 39},
    {"User Program's Scale", 0, 1, 14},
    {"Portament Time", -1, 127, 9},
    {"Key Zone Top", 0, 127, 31},
    {"Key Zone Bottom", 0, 127, 34},
    {"Key Zone Top Slope", 0, 15, 32},
    {"Key Zone Bott Slope", 0, 15, 33},
    {"Vel Zone Top", 0, 127, 35},
    {"Vel Zone Bottom", 0, 127, 38},
    {"Vel Zone Top Slope", 0, 15, 36},
    {"Vel Zone Bott Slope", 0, 15, 37},
    {"Program Change Filter", 0, 1, 15},
    {"After Touch Filter", 0, 1, 16},
    {"Damper Filter", 0, 1, 17},
    {"Portamento Filter", 0, 1, 18},
    {"JS(X) Filter", 0, 1, 19},
    {"JS(Y+) Filter", 0, 1, 20},
    {"JS(Y-) Filter", 0, 1, 21},
    {"Ribbon Filter", 0, 1, 22},
    {"Assign Knob 1 Filter", 0, 1, 23},
    {"Assign Knob 2 Filter", 0, 1, 24},
    {"Assign Knob 3 Filter", 0, 1, 25},
    {"Assign Knob 4 Filter", 0, 1, 26},
    {"Assign Switch 1 Filter", 0, 1, 27},
    {"Assign Switch 2 Filter", 0, 1, 28},
    {"Foot Pedal/SW Filter", 0, 1, 29},
    {"Other Control Filter", 0, 1, 30},
};

// Common is group 0 in every list and so is not part of SectionGroups. The -1 is reached only by a
// value outside the enumeration.
int GroupOf(const SectionGroups& g, Sec sec) {
  switch (sec) {
    case Sec::ArpSettings: return g.ArpSettings;
    case Sec::Arp: return g.Arp;
    case Sec::ArpB: return g.ArpB;
    case Sec::Common: return 0;
    case Sec::Mfx: return g.Mfx;
    case Sec::Eq: return g.Eq;
    case Sec::Ifx: return g.Ifx;
  }
  return -1;
}

// The range is inclusive. A last of 0 goes with the effect blocks starting at 1000 to 1600, whose
// rows the builders here do not write; only the first row is fixed.
struct HeaderDef {
  const char* caption;
  int first, last;
};

// Each track gets a header from row 50 and a block of its own from row 2000, 100 rows apart. Track
// 3 (n = 2) has header 52, rows 2200 to 2248 and group 3. With 16 tracks the headers end at 65,
// clear of the entry rows from 100.
void WriteTrackBlocks(ParameterList& list, int count) {
  for (int n = 0; n < count; ++n) {
    const int base = 2000 + 100 * n;
    list.Set(50 + n, HeaderRow("TRACK " + std::to_string(n + 1), base, base + 48));
    for (int k = 0; k < 49; ++k) {
      const TrackDef& t = kTrackRows[k];
      list.Set(base + k, EntryRow(t.name, t.min, t.max, n + 1, t.parameter));
    }
  }
}

// Rows 170-205 of the insert effects. The Triton LE has insert effect 1
// alone, addressed by its own parameter numbers and without a chain.
void WriteIfxRows(ParameterList& list, const SectionGroups& g, bool le, bool controlChannel) {
  // On this model the six parameters are numbered 0 to 5 in a row, so the shared table can't be
  // used. The return leaves rows 171, 173 and 178 to 205 unset.
  if (le) {
    const RowDef rows[6] = {{170, "Effect Type", 0, 89, Sec::Ifx, 0}, {172, "ON/OFF", 0, 1, Sec::Ifx, 1},
                            {174, "PAN", 0, 127, Sec::Ifx, 2},        {175, "BUS Select", 0, 7, Sec::Ifx, 3},
                            {176, "Send 1 Level", 0, 127, Sec::Ifx, 4}, {177, "Send 2 Level", 0, 127, Sec::Ifx, 5}};
    for (const RowDef& r : rows) list.Set(r.row, EntryRow(r.name, r.min, r.max, g.Ifx, r.parameter));
    return;
  }
  // Insert effect 1 comes from the shared table. Its control channel, row 171, is written only
  // when the caller asks for it, which the program list does not.
  for (const RowDef& r : kSharedRows)
    if (r.sec == Sec::Ifx && (r.row != 171 || controlChannel))
      list.Set(r.row, EntryRow(r.name, r.min, r.max, g.Ifx, r.parameter));
  // Slot 1 is insert effect 2, since slot 0 was written above. Seven rows per slot give bases 178,
  // 185, 192 and 199, which must agree with the IFX header ranges of the callers.
  for (int slot = 1; slot <= 4; ++slot) {
    const int base = 178 + 7 * (slot - 1);
    for (int k = 0; k < 7; ++k) {
      // Effect types go up to 102 for insert effects 2 to 4 but only to 89 for insert effect 5,
      // the limit insert effect 1 has too. Pan and both sends end at 127, the bus at 7, and the
      // two switches at 1.
      const int max = k == 0 ? (slot == 4 ? 89 : 102) : (k == 3 || k == 5 || k == 6 ? 127 : k == 4 ? 7 : 1);
      list.Set(base + k, EntryRow(kIfxRowNames[k], 0, max, g.Ifx, slot + kIfxRowOffsets[k]));
    }
  }
}

}  // namespace

// Makes five cells, two fewer than an entry; IsEntryRow tells the kinds apart by this count, so a
// header must stay below seven cells.
ParameterListRow HeaderRow(const std::string& caption, int first, int last) {
  return ParameterListRow{{caption, std::to_string(first), std::to_string(last), "0", ""}};
}

// Cell 5 is the value and cell 6 its text, starting as "0" and empty. SetRowValue and RowValue
// address them by position, so the order of the cells is fixed.
ParameterListRow EntryRow(const std::string& name, int min, int max, int group, int parameter) {
  return ParameterListRow{
      {name, std::to_string(min), std::to_string(max), std::to_string(group), std::to_string(parameter), "0", ""}};
}

// False for a missing row as well, so the result of Row can be passed in unchecked.
bool IsEntryRow(const ParameterListRow* row) { return row && row->cells.size() >= 7; }

// Row gives read-only access, so the row is copied, changed and set again. A missing row or a
// header is left as it is, and the value is stored without a check against the row's minimum and
// maximum.
void SetRowValue(ParameterList& list, int r, int value, const std::string& text) {
  const ParameterListRow* row = list.Row(r);
  if (!IsEntryRow(row)) return;
  ParameterListRow copy = *row;
  copy.cells[5] = std::to_string(value);
  copy.cells[6] = text;
  list.Set(r, std::move(copy));
}

// A missing row reads as 0, the same as a stored 0; a caller who needs the difference has to ask
// IsEntryRow.
int RowValue(const ParameterList& list, int r) {
  const ParameterListRow* row = list.Row(r);
  return row ? ParameterListNumber(row->Cell(5)) : 0;
}

// Takes the groups from the model profile, except for the program list of the Triton LE, which has
// its own numbers.
SectionGroups ListGroupsFor(const ModelProfile& p, ParameterListKind kind) {
  switch (kind) {
    case ParameterListKind::Program:
      if (p.IsLE()) {
        // The program page's own numbers on the Triton LE.
        SectionGroups g;
        g.ArpSettings = 28;
        g.Arp = 29;
        g.Ifx = 30;
        // One insert effect exists here, so only the first place has a group and the other four
        // are marked with -1.
        g.IfxParams = {31, -1, -1, -1, -1};
        g.Mfx = 32;
        g.MfxParams = {33, 34};
        g.Eq = 35;
        return g;
      }
      return p.Groups.Program;
    case ParameterListKind::Combi: return p.Groups.Combi;
    case ParameterListKind::Song: return p.Groups.Song;
  }
  return {};
}

// Gives the header rows in display order: 0 to 19 for a program, 0 to 20 and then the tracks from
// 50 for the others. That makes 20 rows for a program, 29 for a combination and 37 for a song.
std::vector<int> ListHeaderOrder(ParameterListKind kind) {
  std::vector<int> order;
  const int last = kind == ParameterListKind::Program ? 19 : 20;
  for (int i = 0; i <= last; ++i) order.push_back(i);
  if (kind != ParameterListKind::Program)
    for (int n = 0; n < TrackCount(kind); ++n) order.push_back(50 + n);
  return order;
}

// The last header is 50 + TrackCount - 1, so 65 for 16 tracks and 57 for 8; the two functions have
// to change together. A program is treated like a combination.
int LastTrackHeader(ParameterListKind kind) { return kind == ParameterListKind::Song ? 65 : 57; }
int TrackCount(ParameterListKind kind) { return kind == ParameterListKind::Song ? 16 : 8; }

// Does nothing once the list is built, so values already stored in it survive a second call. It
// also means that a different profile has no effect while the flag is set.
void BuildProgramParameterList(ParameterListState& s, const ModelProfile& p) {
  if (s.ProgramParameterListBuilt) return;
  s.ProgramParameterListBuilt = true;
  ParameterList& list = s.ProgramParameterList;
  const SectionGroups g = ListGroupsFor(p, ParameterListKind::Program);
  const bool le = p.IsLE();
  // The index is the header's row number, and ListHeaderOrder counts on there being 20. A range
  // may have gaps: 170 to 177 covers row 171, which the program list does not write.
  const HeaderDef headers[20] = {
      {"ARPEGGIO SETTINGS", 100, 101}, {"ARPEGGIO", 104, 117},          {"COMMON PARAMETERS", 134, 147},
      {"MASTER FX 1 PARAMETERS", 148, 150}, {"MASTER FX 1", 1500, 0},   {"MASTER FX 2 PARAMETERS", 152, 154},
      {"MASTER FX 2", 1600, 0},      {"MFX ROUTING", 156, 159},         {"MASTER EQ", 161, 169},
      {"IFX 1 PARAMETERS", 170, 177}, {"INSERT FX 1", 1000, 0},         {"IFX 2 PARAMETERS", 178, 184},
      {"INSERT FX 2", 1100, 0},      {"IFX 3 PARAMETERS", 185, 191},    {"INSERT FX 3", 1200, 0},
      {"IFX 4 PARAMETERS", 192, 198}, {"INSERT FX 4", 1300, 0},         {"IFX 5 PARAMETERS", 199, 205},
      {"INSERT FX 5", 1400, 0},      {"VALVE", 206, 216}};
  for (int i = 0; i < 20; ++i) list.Set(i, HeaderRow(headers[i].caption, headers[i].first, headers[i].last));

  // The program's own parameters: two arpeggio settings, the common group's
  // numbering and the valve as master-effect parameters 10-19.
  list.Set(100, EntryRow("TEMPO", 40, 240, g.ArpSettings, 0));
  list.Set(101, EntryRow("SWITCH", 0, 1, g.ArpSettings, 1));
  // These two sections have the same parameter numbers in all the lists, so only the group
  // differs. The rows of the second arpeggiator are passed over.
  for (const RowDef& r : kSharedRows)
    if (r.sec == Sec::Arp || (r.sec == Sec::Eq)) list.Set(r.row, EntryRow(r.name, r.min, r.max, GroupOf(g, r.sec), r.parameter));
  // The program numbers its common parameters differently, so names and ranges come from the
  // shared rows and the numbers from here. Row 138, for one, is parameter 16 here and 8 in a
  // combination.
  const int commonParameters[14] = {9, 10, 11, 12, 16, 14, 13, 17, 15, 25, 18, 19, 20, 21};
  for (int k = 0; k < 14; ++k) {
    // Relies on rows 100 to 147 standing in kSharedRows without a gap: index 34 is row 134 and
    // index 47 is row 147. A row inserted or removed before them would shift names against
    // numbers.
    const RowDef& r = kSharedRows[34 + k];  // rows 134-147
    list.Set(r.row, EntryRow(r.name, r.min, r.max, 0, commonParameters[k]));
  }
  // Rows 151 and 155, the control channels, are left out. The upper limit matters as well, since
  // row 160 and the valve rows belong to the same section but must not be written with these
  // numbers.
  for (const RowDef& r : kSharedRows)
    if (r.sec == Sec::Mfx && r.row >= 148 && r.row <= 159 && r.row != 151 && r.row != 155)
      list.Set(r.row, EntryRow(r.name, r.min, r.max, g.Mfx, r.parameter));
  WriteIfxRows(list, g, le, false);
  if (!le) {
    // The position in this array gives the parameter number: row 209 has k = 2 and becomes
    // parameter 12, where a combination has 15. Row 208, the MIDI channel, is left out, so the
    // numbers run on without a gap.
    const int valveRows[10] = {206, 207, 209, 210, 211, 212, 213, 214, 215, 216};
    for (int k = 0; k < 10; ++k) {
      const int row = valveRows[k];
      for (const RowDef& r : kSharedRows)
        if (r.row == row) list.Set(row, EntryRow(r.name, r.min, r.max, g.Mfx, 10 + k));
    }
  }
  WriteTrackBlocks(list, 8);
}

namespace {

// Serves both kinds, which differ only in their group numbers and in the number of tracks. Here
// the second arpeggiator has a header at row 2, so the headers after it stand one row lower than
// in the program list.
void BuildCombiOrSong(ParameterList& list, const SectionGroups& g, bool le, ParameterListKind kind) {
  const HeaderDef headers[21] = {
      {"ARPEGGIO SETTINGS", 100, 103}, {"ARPEGGIO A", 104, 117},         {"ARPEGGIO B", 118, 131},
      {"COMMON PARAMETERS", 132, 147}, {"MASTER FX 1 PARAMETERS", 148, 151}, {"MASTER FX 1", 1500, 0},
      {"MASTER FX 2 PARAMETERS", 152, 155}, {"MASTER FX 2", 1600, 0},   {"MFX ROUTING", 156, 159},
      {"MASTER EQ", 160, 169},       {"IFX 1 PARAMETERS", 170, 177},    {"INSERT FX 1", 1000, 0},
      {"IFX 2 PARAMETERS", 178, 184}, {"INSERT FX 2", 1100, 0},         {"IFX 3 PARAMETERS", 185, 191},
      {"INSERT FX 3", 1200, 0},      {"IFX 4 PARAMETERS", 192, 198},    {"INSERT FX 4", 1300, 0},
      {"IFX 5 PARAMETERS", 199, 205}, {"INSERT FX 5", 1400, 0},         {"VALVE", 206, 216}};
  for (int i = 0; i < 21; ++i) list.Set(i, HeaderRow(headers[i].caption, headers[i].first, headers[i].last));
  // Parameter numbers are taken from the table unchanged. Insert effects are skipped because
  // WriteIfxRows numbers them by model.
  for (const RowDef& r : kSharedRows)
    if (r.sec != Sec::Ifx && !(le && r.row >= 206))  // no valve on the Triton LE
      list.Set(r.row, EntryRow(r.name, r.min, r.max, GroupOf(g, r.sec), r.parameter));
  WriteIfxRows(list, g, le, true);
  WriteTrackBlocks(list, TrackCount(kind));
}

}  // namespace

// Built once, like the program list; later calls leave the rows and their values untouched.
void BuildCombiParameterList(ParameterListState& s, const ModelProfile& p) {
  if (s.CombiParameterListBuilt) return;
  s.CombiParameterListBuilt = true;
  BuildCombiOrSong(s.CombiParameterList, ListGroupsFor(p, ParameterListKind::Combi), p.IsLE(),
                   ParameterListKind::Combi);
}

void BuildSeqParameterList(ParameterListState& s, const ModelProfile& p) {
  const bool le = p.IsLE();
  // The groups and the model flag are captured by value, so the function does not depend on the
  // profile still being there when it runs.
  s.QueueSongListBuild(le, [g = ListGroupsFor(p, ParameterListKind::Song), le](ParameterList& list) {
    BuildCombiOrSong(list, g, le, ParameterListKind::Song);
  });
}

}  // namespace pel
