/*
 * Converts between drum map state and the bytes of a drum map file. The builders turn DrumMapNames
 * into records and a display order, and Finish wraps them into an image; they leave the state's
 * record list, order list and image alone, so the image must be stored and parsed before records
 * can be edited. After edits, AssembleDrumMapImage joins the state's header, records and order
 * block again.
 */
#include "tools/drum_map.h"

#include "app/file_io.h"
#include "app/text_helpers.h"

namespace pel {
namespace {

char B(int v) { return static_cast<char>(static_cast<unsigned char>(v & 0xFF)); }
int U(char c) { return static_cast<unsigned char>(c); }

Bytes Header(const char* tag, int n) {
  Bytes h = tag;
  h += B(0);
  h += B(n);
  h += B(0);
  h += B(0);
  h += B(0);
  h += B(kDrumMapRecordLength);
  return h;
}

// These 10 bytes, the 10 of the header and the 10 that open the order block are the fixed 30 of 30
// + 25n; each record adds 24 bytes and one order entry.
Bytes Trailer() { return Bytes("S000") + Bytes(6, '\0'); }

std::string Fit(const std::string& name, std::size_t n) {
  std::string s = name.substr(0, n);
  s.resize(n, ' ');
  return s;
}

// Sets header, count and order block together so that they agree. The image is returned only, not
// put in the state.
Bytes Finish(DrumMapState& s, const char* tag, const std::vector<Bytes>& records, const std::vector<int>& order) {
  const int n = static_cast<int>(records.size());
  s.DrumMapHeader = Header(tag, n);
  s.DrumMapCount = n;
  s.DrumMapOrderBlock = MakeDrumMapOrderBlock(order);
  Bytes image = s.DrumMapHeader;
  for (const Bytes& r : records) image += r;
  image += s.DrumMapOrderBlock;
  image += Trailer();
  return image;
}

}  // namespace

std::string DrumMapQuantizeText(int index) {
  static const char* const kTexts[] = {"Off",  "",   "",   "128T", "128", "128.", "64T", "64", "64.",
                                       "32T",  "32", "32.", "16T", "16",  "16.",  "8T",  "8",  "8.",
                                       "4T",   "4",  "4.", "2T",  "2",   "2.",   "1T",  "1",  "1."};
  // The table has 27 entries, 0 to 26; indices 1 and 2 are valid but have blank texts.
  if (index < 0 || index > 26) return "";
  return kTexts[index];
}

std::string DrumMapNoteName(int note) {
  if (note == 127) return "off";
  static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  if (note < 0) return "";
  // Octaves start at -2: note 61 gives 61 % 12 = 1 and 61 / 12 - 2 = 3, so "C#3".
  return std::string(kNames[note % 12]) + std::to_string(note / 12 - 2);
}

std::array<std::string, 128> DrumMapNamesFromKit(const std::vector<std::string>& highLayerTexts) {
  std::array<std::string, 128> names;
  // Carries the latest name forward, so a note without a usable text takes the name of the nearest
  // lower note that had one.
  std::string last(kDrumMapNameLength, '\0');
  for (int k = 0; k < 128; ++k) {
    const std::string text = k < static_cast<int>(highLayerTexts.size()) ? highLayerTexts[k] : "";
    // Prefix, number and blank fill 9 characters: " ROM:012 Kick" leaves "Kick", padded with 7
    // blanks.
    if (text.size() > 10) last = Fit(text.substr(9), kDrumMapNameLength);
    names[k] = last;
  }
  return names;
}

std::array<std::string, 128> InitialDrumMapNames() {
  std::array<std::string, 128> names;
  for (int k = 0; k < 128; ++k) names[k] = "Sound : " + Digits3(k);
  return names;
}

// The bytes are appended in the order of DrumMapByte, with level 4 ahead of level 1, so moving a
// line shifts the fields after it. The sum must stay 12 + 11 + 1 = 24, the record length the
// parser steps by.
Bytes MakeDrumMapRecord(int note, int inst, const std::string& name) {
  Bytes r;
  r += B(0);     // output
  r += B(0);     // channel
  r += B(note);  // output note
  r += B(7);     // length "64"
  r += B(10);    // quantize "32"
  r += B(120);   // level 4
  r += B(70);    // level 1
  r += B(90);    // level 2
  r += B(110);   // level 3
  r += B(note);  // input note
  r += B(inst);
  r += B(0);
  r += Fit(name, kDrumMapNameLength);
  r += B(0);
  return r;
}

Bytes BuildDrumMapGm64(DrumMapState& s) {
  std::vector<Bytes> records;
  std::vector<int> order;
  // Notes run downwards, from 98 in record 0 to 35 in record 63; the reversed order below shows
  // them from 35 upwards.
  for (int i = 0; i < 64; ++i) records.push_back(MakeDrumMapRecord(98 - i, i + 15, s.DrumMapNames[98 - i]));
  for (int i = 63; i >= 0; --i) order.push_back(i);
  return Finish(s, "D101", records, order);
}

Bytes BuildDrumMapGm88(DrumMapState& s) {
  const std::string blanks(kDrumMapNameLength, ' ');
  std::vector<Bytes> records;
  for (int i = 0; i < 128; ++i) {
    // Records 0-42 are notes 63 down to 21 and records 64-108 are notes 64 to 108: 43 + 45 = 88
    // named notes. The other 40 records have blank names.
    if (i <= 42) records.push_back(MakeDrumMapRecord(63 - i, i + 15, s.DrumMapNames[63 - i]));
    else if (i <= 63) records.push_back(MakeDrumMapRecord(63 - i, i + 15, blanks));
    else if (i <= 108) records.push_back(MakeDrumMapRecord(i, i, s.DrumMapNames[i]));
    else records.push_back(MakeDrumMapRecord(i, i, blanks));
  }
  std::vector<int> order;
  // The three runs give 43 + 21 + 64 = 128 entries and name each record once. The editor's GM 88
  // view takes its first 43 rows from the start of this order, so the run from 42 down to 0 must
  // come first.
  for (int i = 42; i >= 0; --i) order.push_back(i);
  for (int i = 127; i >= 107; --i) order.push_back(i);
  for (int i = 43; i <= 106; ++i) order.push_back(i);
  return Finish(s, "D102", records, order);
}

Bytes BuildDrumMapExpanded(DrumMapState& s) {
  std::vector<Bytes> records;
  for (int i = 0; i < 128; ++i)
    records.push_back(i < 64 ? MakeDrumMapRecord(63 - i, i + 15, s.DrumMapNames[63 - i])
                             : MakeDrumMapRecord(i, i, s.DrumMapNames[i]));
  std::vector<int> order;
  // Records 63 down to 0 hold notes 0 to 63, so the whole order shows the notes ascending from 0
  // to 127.
  for (int i = 63; i >= 0; --i) order.push_back(i);
  for (int i = 64; i <= 127; ++i) order.push_back(i);
  return Finish(s, "D102", records, order);
}

Bytes BuildDrumMap(DrumMapState& s, DrumMapKind kind) {
  switch (kind) {
    case DrumMapKind::Gm64: return BuildDrumMapGm64(s);
    case DrumMapKind::Gm88: return BuildDrumMapGm88(s);
    case DrumMapKind::Expanded: return BuildDrumMapExpanded(s);
  }
  // A value outside the enum gives an empty image, which the parser refuses.
  return {};
}

Bytes MakeDrumMapOrderBlock(const std::vector<int>& order) {
  Bytes b = "D200";
  b += B(0);
  b += B(1);
  b += B(0);
  b += B(0);
  b += B(0);
  b += B(static_cast<int>(order.size()));
  for (int i : order) b += B(i);
  return b;
}

Bytes AssembleDrumMapImage(const DrumMapState& s) {
  Bytes image = s.DrumMapHeader;
  // Bounded by the count and by the list, so a list shorter than the count is not read past its
  // end.
  for (int r = 0; r < s.DrumMapCount && r < static_cast<int>(s.DrumMapRecords.size()); ++r) image += s.DrumMapRecords[r];
  image += s.DrumMapOrderBlock;
  image += Trailer();
  return image;
}

bool ParseDrumMapImage(const Bytes& image, DrumMapState& s) {
  if (image.size() < 30) return false;
  const Bytes tag = image.substr(0, 4);
  if (tag != "D101" && tag != "D102") return false;
  const int n = U(image[5]);
  if (n == 0) return false;
  const std::size_t p = 10 + kDrumMapRecordLength * static_cast<std::size_t>(n);  // 0-based "D200"
  // This exact length test must come before the reads below: it keeps "D200" and all n order
  // entries inside the image. For n = 64 the order block starts at 10 + 1536 = 1546 and the length
  // is 1630.
  if (image.size() != 30 + 25 * static_cast<std::size_t>(n)) return false;
  if (image.compare(p, 4, "D200") != 0) return false;
  std::vector<int> order;
  for (int k = 0; k < n; ++k) {
    const int v = U(image[p + 10 + k]);
    // Entries serve later as record indices, so one at or above n is refused; repeated entries are
    // accepted.
    if (v >= n) return false;
    order.push_back(v);
  }
  // The state is written only from here on, after the last test that can fail. The editor passes
  // the state's own DrumMapImage as the image, so that field must not be altered before the other
  // parts are cut from it.
  s.DrumMapHeader = image.substr(0, 10);
  s.DrumMapCount = n;
  s.DrumMapRecords.clear();
  for (int r = 0; r < n; ++r) s.DrumMapRecords.push_back(image.substr(10 + kDrumMapRecordLength * r, kDrumMapRecordLength));
  s.DrumMapOrder = std::move(order);
  s.DrumMapOrderBlock = image.substr(p, 10 + n);
  s.DrumMapImage = image;
  return true;
}

bool WriteDrumMapFile(const std::string& path, const Bytes& data, std::string* error) {
  // This refusal leaves the error text untouched, so a caller can tell it from a failed write.
  if (data.empty() || path.size() < 3) return false;
  return WriteWholeFile(path, data, error);
}

}  // namespace pel
