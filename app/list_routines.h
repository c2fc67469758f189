// Small routines many windows share: sorting records by name or by one byte,
// the rows of the category grids, the compare toggle of a section, the SysEx
// bytes of the status line, the snapshots list and the group drag of the
// eight combination timbres. The Qt parts (rename box, frame, keep-on-top)
// are in app/ui/list_routines.h.
#pragma once

#include <array>
#include <deque>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"

namespace pel {

struct ModelProfile;
class TritonImage;

// Adds the records of source to target in the order of their first 16
// characters (blank-padded), compared without regard to letter case; equal
// names follow the text of their 1-based place (1, 10, 11, 2, ...). Mode "S"
// or "M"; any other mode adds nothing. Every record is placed (a zero byte in
// a name included), so failed ends false unless the mode is unknown.
void SortCollectionByName(const std::vector<Bytes>& source, std::vector<Bytes>& target, std::string_view mode,
                          bool& failed);

// Adds the records of source to target in the order of the byte at 1-based
// position p written in decimal and compared as text (0, 1, 10, 11 .. 2 ..);
// equal bytes follow the text of their 0-based place. Records too short to
// hold the byte are left out.
void SortCollectionByByte(const std::vector<Bytes>& source, std::vector<Bytes>& target, int p);

// One row of a category grid.
struct CategoryGridRow {
  std::string NumberText;  // "A000", "GM127", "x-A005"
  std::string Name;        // the record's first 16 characters
  std::string CategoryName;
  int BankCode = 0;
  int ProgramNumber = 0;  // programs only
};

// Programs of the image whose category byte (mod 16) is c, over the internal
// banks, the GM bank and the EXB banks; records too short to hold the byte
// are skipped.
std::vector<CategoryGridRow> ProgramCategoryRows(const TritonImage& image, const ModelProfile& profile, int c);
// The same for combinations over the internal and EXB combination banks.
std::vector<CategoryGridRow> CombiCategoryRows(const TritonImage& image, const ModelProfile& profile, int c);

// The compare toggle of a section: the stored and the edited version.
struct CompareRecord {
  std::string Stored;
  std::string Edited;
  bool Comparing = false;
};
// Swaps the section text between the edited and the stored version.
void ToggleCompareText(CompareRecord& record, std::string& text);

// The first 15 bytes of a message in upper-case hex without leading zeros,
// joined by "," ("F0,42,30,50,41,3,0,27").
std::string SysExStatusText(std::string_view message);

// The text of a status field. A SysEx message put on it keeps only the bytes
// it shows, and their hex text is made when the field is read (the status
// line reads it on its refresh), not for every message sent meanwhile.
class StatusText {
 public:
  StatusText() = default;
  StatusText(std::string text) : text_(std::move(text)) {}
  StatusText& operator=(std::string text) {
    text_ = std::move(text);
    pending_ = 0;
    return *this;
  }
  void SetSysEx(std::string_view message);
  const std::string& Text() const;
  operator std::string_view() const { return Text(); }
  bool empty() const { return pending_ == 0 && text_.empty(); }
  void clear() { *this = std::string(); }
  friend bool operator==(const StatusText& a, std::string_view b) { return a.Text() == b; }

 private:
  static constexpr std::size_t kShownBytes = 15;
  mutable std::string text_;
  mutable std::size_t pending_ = 0;  // bytes of a SysEx message not yet written as text
  std::array<unsigned char, kShownBytes> bytes_{};
};
std::ostream& operator<<(std::ostream& out, const StatusText& text);

// The main window's three-field status line.
struct StatusLine {
  StatusText StatA;  // keyboard, learned controller and SysEx bytes
  std::string StatB;  // receive texts such as " SYSEX SIZE: "
  std::string StatC;  // " ACK", " ERR"
  int Velocity = 0;   // progress bar: velocity of the last external-keyboard note (0-127)
};

void ShowSysExOnStatusLine(StatusLine& status, std::string_view message);

inline constexpr int kMaxSnapshots = 127;

// Program snapshots, newest first.
struct SnapshotList {
  std::deque<Bytes> Snapshots;
  bool SnapshotsWindowOpen = false;
};
// Puts a program first; when that makes 128, the oldest goes. Returns true
// when the oldest was dropped (the snapshots grid then drops its row 127).
bool AddSnapshot(SnapshotList& list, Bytes program);

// The group slider's drag over the eight timbres.
struct TimbreGroupDrag {
  int TimbreGroupStart = 0;
  std::array<int, 8> TimbreGroupValues{};
};
void BeginTimbreGroupDrag(TimbreGroupDrag& drag, int groupValue, const std::array<int, 8>& values);
// Timbre t's (0-7) value for group value g: its start value moved by the
// group's change, limited to max and then raised to min.
int OffsetTimbreValue(const TimbreGroupDrag& drag, int min, int max, int groupValue, int timbre);

}  // namespace pel
