/*
 * Moves values between the bytes of the MOSS program and the editor's pages. Descriptors say where
 * a parameter lies and what it may hold, and an entry number picks one from the table.
 * UpdateMossPar joins the two parts of a change, maps group and index to an entry, checks the
 * value, writes the program and only then tells the control, if the page concerned is on show.
 * ShowMossPage rebuilds the table for the type it shows, so a type change looks up its own
 * descriptor instead. In the group maps entry 0 means no parameter.
 */
#include "moss/moss_model.h"

#include "app/app_state.h"
#include "program/program_state.h"

namespace pel {
namespace {

// ReadMossValue and WriteMossValue treat the bytes at these offsets as the value plus one, so 3 is
// stored as 4.
bool StoredPlusOne(int offset) { return offset == 507 || offset == 534 || offset == 566 || offset == 575; }

// The range alone is not enough: a field of 3 bits takes 0 to 7 even if MaxValue is higher. A
// whole byte takes -128 to 255, which covers both signed and unsigned parameters.
bool FitsDescriptor(const MossParamDescriptor& d, int value) {
  if (value < d.MinValue || value > d.MaxValue) return false;
  if (d.BitWidth > 0) return value >= 0 && value < (1 << d.BitWidth);
  return value >= -128 && value <= 255;
}

// Indexes lo to hi, both included, map to the entry index + add. A higher add in the next span
// skips entries that no index reaches.
struct Span {
  int lo, hi, add;
};

int FromSpans(std::initializer_list<Span> spans, int i) {
  for (const Span& sp : spans)
    if (i >= sp.lo && i <= sp.hi) return sp.add + i;
  return 0;
}

// Count leaves out the first entry: page 0 covers entries 0 to 27 and page 1 starts at 28. Page 8
// is out of order, its entries 235 to 243 lying between those of pages 4 and 5.
constexpr MossPageEntry kDirectory[9] = {
    {0, 27, 240},   {28, 79, 536},  {108, 63, 320}, {172, 14, 126}, {187, 47, 330},
    {244, 47, 430}, {292, 62, 608}, {355, 37, 410}, {235, 8, 190},
};

}  // namespace

int ReadMossValue(std::string_view record, const MossParamDescriptor& d) {
  const int b = rec::Get(record, d.ByteOffset + 1);
  if (StoredPlusOne(d.ByteOffset)) {
    int v = b - 1;
    // At these two offsets a stored 0, or a byte above 5, reads as 4.
    if ((d.ByteOffset == 566 || d.ByteOffset == 575) && (v > 4 || v < 0)) v = 4;
    return v;
  }
  // A byte above MaxValue is taken as negative: with MaxValue 99, 157 reads as -99. A parameter
  // whose MaxValue is 255 therefore never reads as negative.
  if (d.BitWidth == 0) return b > d.MaxValue ? b - 256 : b;
  // With LowBit 4 and BitWidth 3, a byte of 0x50 reads as 5.
  return (b >> d.LowBit) & ((1 << d.BitWidth) - 1);
}

bool WriteMossValue(Bytes& record, const MossParamDescriptor& d, int value) {
  // The descriptor counts bytes from 0 and the rec functions from 1, hence the + 1 wherever a
  // ByteOffset is passed to them.
  if (!d.IsParameter() || !FitsDescriptor(d, value) || !rec::Has(record, d.ByteOffset + 1)) return false;
  const int pos = d.ByteOffset + 1;
  if (d.BitWidth == 0) {
    int n = value < 0 ? value + 256 : value;
    if (StoredPlusOne(d.ByteOffset)) n += 1;
    rec::Set(record, pos, n);
  } else {
    rec::SetBits(record, pos, d.LowBit, d.BitWidth, value);
  }
  return true;
}

int GetMossPar(const AppState& s, int entry) {
  // An entry outside the table reads as 0, which a caller cannot tell from a stored 0.
  if (entry < 0 || entry >= kMossTableSize) return 0;
  return ReadMossValue(s.Program.CurrentMossProgram, s.Moss.Table[static_cast<std::size_t>(entry)]);
}

bool SetMossPar(AppState& s, int entry, int value) {
  if (entry < 0 || entry >= kMossTableSize) return false;
  const MossParamDescriptor& d = s.Moss.Table[static_cast<std::size_t>(entry)];
  return WriteMossValue(s.Program.CurrentMossProgram, d, value);
}

void SetMossByte(AppState& s, int offset, int value) {
  // No descriptor takes part here, so the caller has to check the range. A negative value is moved
  // up by 256: -1 becomes 255.
  rec::Set(s.Program.CurrentMossProgram, offset + 1, value < 0 ? value + 256 : value);
}

int MossCommonParEntry(int index, int& updatePage) {
  updatePage = 0;
  // Index 0 maps to entry 0, which UpdateMossPar takes as no parameter, just like an index outside
  // 0 to 24.
  static constexpr int kMap[25] = {0,  3,  2,  1,  22, 23, 25, 26, 27, 4,  6,  7,  8,
                                   9,  12, 11, 14, 10, 13, 15, 17, 19, 20, 16, 18};
  return index >= 0 && index < 25 ? kMap[index] : 0;
}

int MossOscCommonParEntry(int index, int& updatePage) {
  // These two belong to the group but are shown on page 4, among the entries of the pitch groups.
  if (index == 0 || index == 1) {
    updatePage = 4;
    return index == 0 ? 188 : 204;
  }
  updatePage = 3;
  switch (index) {
    case 2: return 179;
    case 3: return 180;
    case 4: return 174;
    case 5: return 175;
    case 6: return 177;
    case 7: return 178;
    default: return index >= 8 && index <= 12 ? index + 174 : 0;
  }
}

int MossPitchParEntry(int group, int index, int& updatePage) {
  updatePage = 4;
  const int base = group == 42 ? 189 : group == 43 ? 205 : group == 44 ? 221 : 0;
  if (base == 0) return 0;
  if (index >= 0 && index <= 3) return base + index;
  // One entry is skipped after the first four: in group 42 index 3 gives 192 and index 4 gives
  // 194.
  if (index >= 4 && index <= 12) return base + index + 1;
  return 0;
}

int MossNoiseParEntry(int index, int& updatePage) {
  if (index == 0) {
    updatePage = 4;
    return 220;
  }
  // Indexes 1 to 8 give entries 236 to 243 but name no page, so UpdateMossPar writes the program
  // without looking for a page to refresh.
  updatePage = -1;
  return index >= 1 && index <= 8 ? 235 + index : 0;
}

int MossMixerParEntry(int index, int& updatePage) {
  updatePage = 5;
  // Every fourth entry is skipped: index 2 gives 248, index 3 gives 250 and index 29 gives 284.
  return index >= 0 && index <= 29 ? 246 + index + index / 3 : 0;
}

int MossFilterParEntry(int group, int index, int& updatePage) {
  updatePage = 6;
  switch (group) {
    case 47: return FromSpans({{0, 1, 293}}, index);
    // Groups 48 and 49 have the same layout 30 entries apart, as have 50 and 51, so a change to
    // one of a pair usually concerns the other.
    case 48: return FromSpans({{0, 2, 296}, {3, 15, 297}}, index);
    case 49: return FromSpans({{0, 2, 326}, {3, 15, 327}}, index);
    case 50: return FromSpans({{0, 1, 313}, {2, 10, 314}}, index);
    case 51: return FromSpans({{0, 1, 343}, {2, 10, 344}}, index);
    default: return 0;
  }
}

int MossAmpParEntry(int index, int& updatePage) {
  // Indexes 16 to 21 give entries 286 to 291, the last ones of page 5, while the rest are on page
  // 7.
  updatePage = index >= 16 ? 5 : 7;
  if (index == 0) return 356;
  if (index == 8) return 366;
  return FromSpans({{1, 7, 357}, {9, 15, 359}, {16, 21, 270}}, index);
}

int MossAmpEgParEntry(int group, int index, int& updatePage) {
  updatePage = 7;
  return group == 53 ? FromSpans({{0, 16, 376}}, index) : 0;
}

int MossEgParEntry(int group, int index, int& updatePage) {
  updatePage = 1;
  if (group < 54 || group > 57 || index < 0 || index > 18) return 0;
  // Each group has a block of 20 entries and uses 19: group 54 ends at 47 and group 55 starts at
  // 49.
  return 29 + 20 * (group - 54) + index;
}

int MossLfoParEntry(int group, int index, int& updatePage) {
  updatePage = 2;
  if (group < 58 || group > 61) return 0;
  const int base = 108 + 16 * (group - 58);
  if (index >= 0 && index <= 10) return base + 1 + index;
  // The last three run backwards: in group 58 indexes 11, 12 and 13 give entries 123, 122 and 121.
  if (index == 11) return base + 15;
  if (index == 12) return base + 14;
  if (index == 13) return base + 13;
  return 0;
}

int MossOsc2SplitPoint(int group) {
  static constexpr int kSplit[9] = {22, 14, 25, 32, 9, 8, 3, 25, 14};
  return group >= 62 && group <= 70 ? kSplit[group - 62] : 0;
}

int MossOsc2Split(int group, int index) {
  const int split = MossOsc2SplitPoint(group);
  // The groups from 71 on have a split point of 0; without the first test all their indexes would
  // count as OSC 2.
  return split > 0 && index >= split ? 1 : 0;
}

int MossTypeParEntry(int group, int index, int& updatePage) {
  if (group < 62 || group > 74) return 0;
  updatePage = 100 + group - 62;
  // Both oscillators share the same entries: in group 62, with its split at 22, index 25 becomes 3
  // and gives entry 405, as index 3 does. The caller has to keep the oscillator apart.
  const int i = MossOsc2Split(group, index) ? index - MossOsc2SplitPoint(group) : index;
  switch (group) {
    case 62: return FromSpans({{0, 5, 402}, {6, 10, 403}, {11, 21, 404}}, i);
    case 63: return FromSpans({{0, 5, 402}, {6, 10, 403}, {11, 13, 404}}, i);
    case 64: return FromSpans({{0, 12, 402}, {13, 24, 403}}, i);
    case 65:
      // Entries need not rise with the index: 30 and 31 give 409 and 410, inside the gap between
      // 407 for index 5 and 412 for index 6.
      return FromSpans({{0, 5, 402}, {6, 11, 406}, {12, 17, 407}, {18, 23, 408}, {24, 29, 409}, {30, 31, 379}}, i);
    case 66: return FromSpans({{0, 1, 402}, {2, 8, 403}}, i);
    case 67: return FromSpans({{0, 1, 402}, {2, 7, 403}}, i);
    case 68: return FromSpans({{0, 2, 402}}, i);
    case 69: return FromSpans({{0, 6, 402}, {7, 13, 403}, {14, 20, 404}, {21, 24, 405}}, i);
    case 70: return FromSpans({{0, 3, 402}, {4, 5, 407}, {6, 8, 408}, {9, 11, 398}, {12, 13, 406}}, i);
    case 71:
      return FromSpans({{0, 0, 401}, {1, 2, 402}, {3, 8, 403}, {9, 11, 404}, {12, 14, 405}, {15, 18, 406}}, i);
    case 72:
      return FromSpans(
          {{0, 0, 401}, {1, 2, 402}, {3, 9, 403}, {10, 11, 404}, {12, 13, 405}, {14, 16, 412}, {17, 21, 403}}, i);
    case 73: return FromSpans({{0, 7, 402}, {8, 20, 403}, {21, 23, 404}, {24, 27, 405}, {28, 30, 406}}, i);
    case 74: return FromSpans({{0, 6, 402}, {7, 11, 403}, {12, 15, 404}, {16, 26, 405}, {27, 29, 406}}, i);
    default: return 0;
  }
}

int MossFixedParEntry(int group, int index, int& updatePage) {
  if (group == 40) return MossCommonParEntry(index, updatePage);
  if (group == 41) return MossOscCommonParEntry(index, updatePage);
  if (group >= 42 && group <= 44) return MossPitchParEntry(group, index, updatePage);
  if (group == 45) return MossNoiseParEntry(index, updatePage);
  if (group == 46) return MossMixerParEntry(index, updatePage);
  if (group >= 47 && group <= 51) return MossFilterParEntry(group, index, updatePage);
  if (group == 52) return MossAmpParEntry(index, updatePage);
  if (group == 53) return MossAmpEgParEntry(group, index, updatePage);
  if (group >= 54 && group <= 57) return MossEgParEntry(group, index, updatePage);
  if (group >= 58 && group <= 61) return MossLfoParEntry(group, index, updatePage);
  return 0;
}

bool MossFixedPage(int page, MossPageEntry* out) {
  // A page outside 0 to 8 leaves out untouched, and out may be null when only the answer is
  // wanted.
  if (page < 0 || page > 8) return false;
  if (out) *out = kDirectory[page];
  return true;
}

int MossChangeValue(int hi, int lo) {
  if (hi == 0) return lo;
  if (hi == 1 || hi == 2) return lo + 128 * hi;
  // A high part of 127 marks a negative value: 127 and 29 give -99. High parts from 3 to 126 give
  // 0.
  if (hi == 127) return lo - 128;
  return 0;
}

void ShowMossPage(AppState& s, MossEditorControl* control, int page) {
  // The page's controls are built from the program: nothing they raise is
  // sent. The flag is put back as it was, so a page shown while a program is
  // being loaded leaves the rest of the load quiet too.
  const bool applying = s.Run.ApplyingReceivedData;
  s.Run.ApplyingReceivedData = true;
  MossPageState& p = s.Moss.Page;
  p.MossShownPage = page;
  p.MossOsc2IndexOffset = 0;
  // Hidden while its controls are replaced. Without a control the page state and the table are
  // still brought up to date.
  if (control) control->SetVisible(false);
  MossPageEntry dir;
  if (MossFixedPage(page, &dir)) {
    p.MossPageFirstEntry = dir.First;
    p.MossPageControlCount = dir.Count;
    p.MossPageHeight = dir.Height;
  } else if (page >= 100 && page <= 112) {
    p.MossPageFirstEntry = kMossTypeFirstEntry;
    // The types share one stretch of the table, so its rows describe the type built last. This has
    // to come before DispControls, which starts from that first entry.
    BuildMossTypeTable(s.Moss.Table, p, page - 100);
  }
  if (control) {
    // Twips are 1/1440 inch, so 15 of them make one pixel at 96 dpi.
    control->SetHeightTwips(p.MossPageHeight * 15);
    control->DispControls(p.MossPageFirstEntry);
    control->SetVisible(true);
  }
  s.Run.ApplyingReceivedData = applying;
}

void UpdateMossPar(AppState& s, MossEditorControl* control, int group, int index, int hi, int lo) {
  const int value = MossChangeValue(hi, lo);
  MossEditing& m = s.Moss;
  // Cleared first, so that no page from an earlier change remains if the group is not handled.
  m.MossUpdatePage = -1;
  if (group >= 40 && group <= 61) {
    const int entry = MossFixedParEntry(group, index, m.MossUpdatePage);
    if (entry == 0) return;
    // A value the entry cannot hold is ignored.
    if (!SetMossPar(s, entry, value)) return;
    // The program has been written by now; a page that is not on show needs no call.
    if (control && m.Page.MossShownPage == m.MossUpdatePage) control->ChangeMossPar(entry, value);
    return;
  }
  if (group < 62 || group > 74) return;
  const int type = group - 62;
  const int osc = MossOsc2Split(group, index);
  const int entry = MossTypeParEntry(group, index, m.MossUpdatePage);
  m.MossUpdatePage = 100 + type;
  if (entry == 0) return;
  const int i = osc ? index - MossOsc2SplitPoint(group) : index;
  // The type's own row for the index, whatever page is built now.
  const MossParamDescriptor d = MossTypeParameter(type, i, osc);
  // Checked against the descriptor of the type that the change names, since the table may hold the
  // rows of another type at this moment.
  if (!d.IsParameter() || !FitsDescriptor(d, value)) return;
  if (d.BitWidth == 0) {
    SetMossByte(s, d.ByteOffset, value);
  } else {
    WriteMossValue(s.Program.CurrentMossProgram, d, value);
  }
  // Both oscillators use the same controls, so a change to the one not selected goes into the
  // program but must not alter what is shown.
  if (control && m.Page.MossShownPage == m.MossUpdatePage && osc == m.Page.MossSelectedOsc)
    control->ChangeMossMltPar(entry, osc, value);
}

}  // namespace pel
