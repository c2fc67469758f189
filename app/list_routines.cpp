/*
 * Sorts records, collects the rows of the category grids and keeps the small states behind the
 * compare toggle, status line, snapshots and timbre group drag. Both sorts build a text key for
 * each record, order the keys with one shared comparison and append copies of the records to the
 * target, leaving the source as it was. The grid functions walk the image's banks in a fixed
 * order, so rows come out by bank, then by slot. State lives in structs the caller owns: a drag
 * has to be begun before values are offset from it, and a status field turns its stored bytes into
 * text on the first read.
 */
#include "app/list_routines.h"

#include <algorithm>
#include <ostream>

#include "app/formatters.h"
#include "app/model_profile.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"

namespace pel {
namespace {

// Folds A to Z and nothing else, whatever the locale; bytes from 0x80 up keep their value and,
// taken as unsigned, sort after all ASCII.
int LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// The ordering of the hidden sorted list: text without regard to case.
bool CaseBlindLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return LowerAscii(static_cast<unsigned char>(x)) < LowerAscii(static_cast<unsigned char>(y));
  });
}

// Sorts (key, index) entries as the sorted list orders its texts.
void SortEntries(std::vector<std::pair<std::string, std::size_t>>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return CaseBlindLess(a.first, b.first); });
}

const std::string& CategoryName(const std::array<std::string, 16>& names, int c) {
  static const std::string kEmpty;
  if (c < 0 || c > 15) return kEmpty;
  return names[static_cast<std::size_t>(c)];
}

}  // namespace

void SortCollectionByName(const std::vector<Bytes>& source, std::vector<Bytes>& target, std::string_view mode,
                          bool& failed) {
  failed = false;
  if (mode != "S" && mode != "M") return;
  std::vector<std::pair<std::string, std::size_t>> entries;
  entries.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    std::string key = rec::Mid(source[i], 1, 16);
    // The fixed width makes the place digits start in the same column for every name, so they
    // decide only between names that are equal without regard to case.
    key.resize(16, ' ');
    key += std::to_string(i + 1);
    entries.emplace_back(std::move(key), i);
  }
  SortEntries(entries);
  for (const auto& e : entries) target.push_back(source[e.second]);
}

void SortCollectionByByte(const std::vector<Bytes>& source, std::vector<Bytes>& target, int p) {
  std::vector<std::pair<std::string, std::size_t>> entries;
  for (std::size_t k = 0; k < source.size(); ++k) {
    if (!rec::Has(source[k], p)) continue;
    std::string key = std::to_string(rec::Get(source[k], p));
    // Blanks sort below digits, so value 1 ("1    ") comes before 10 ("10   "). Without the
    // padding, value 1 at place 0 and value 10 would both begin "10" and mix.
    key.resize(5, ' ');
    key += std::to_string(k);
    entries.emplace_back(std::move(key), k);
  }
  SortEntries(entries);
  for (const auto& e : entries) target.push_back(source[e.second]);
}

std::vector<CategoryGridRow> ProgramCategoryRows(const TritonImage& image, const ModelProfile& profile, int c) {
  std::vector<CategoryGridRow> rows;
  const int pos = profile.Program.CategoryOffset;
  const int gm = profile.ProgramBankCount;
  auto scan = [&](int bank, const std::string& prefix, int code) {
    for (int n = 0; n < TritonImage::kSlots; ++n) {
      const Bytes& record = image.Program(bank, n);
      // The remainder keeps the low four bits: a byte of 35 (0x23) counts as category 3. A c
      // outside 0 to 15 therefore matches no record.
      if (!rec::Has(record, pos) || rec::Get(record, pos) % 16 != c) continue;
      rows.push_back({prefix + Digits3(n), GetProgramName(record),
                      CategoryName(profile.ProgramCategoryNames, c), code, n});
    }
  };
  for (int b = 0; b < gm; ++b) scan(b, std::string(1, static_cast<char>('A' + b)), b);
  scan(gm, "GM", gm);
  for (int i = 0; i < profile.ExbBankCount; ++i) {
    const int b = ExbProgramImageBank(profile, i);
    // A negative image bank is skipped. The row's code is the image bank plus 10, unlike the
    // internal and GM rows, so a reader of BankCode has to take the 10 off to reach the image
    // again.
    if (b >= 0) scan(b, profile.ExbBankLetters[static_cast<std::size_t>(i) % 8], b + 10);
  }
  return rows;
}

std::vector<CategoryGridRow> CombiCategoryRows(const TritonImage& image, const ModelProfile& profile, int c) {
  std::vector<CategoryGridRow> rows;
  const int pos = profile.Combi.CategoryOffset;
  const int count = profile.CombiBankCount;
  auto scan = [&](int bank, const std::string& prefix) {
    for (int n = 0; n < TritonImage::kSlots; ++n) {
      const Bytes& record = image.Combi(bank, n);
      if (!rec::Has(record, pos) || rec::Get(record, pos) % 16 != c) continue;
      // Here BankCode is the image bank itself for EXB rows too, without the 10 added for
      // programs.
      rows.push_back(
          {prefix + Digits3(n), GetCombiName(record), CategoryName(profile.CombiCategoryNames, c), bank, n});
    }
  };
  for (int b = 0; b < count; ++b) scan(b, std::string(1, static_cast<char>('A' + b)));
  for (int i = 0; i < profile.ExbBankCount; ++i) {
    const int b = ExbCombiImageBank(profile, i);
    if (b >= 0) scan(b, profile.ExbBankLetters[static_cast<std::size_t>(i) % 8]);
  }
  return rows;
}

// The edited text is saved on the way into comparing and put back on the way out, so anything
// typed into the text while comparing is dropped. Stored is never written here.
void ToggleCompareText(CompareRecord& record, std::string& text) {
  if (!record.Comparing) {
    record.Edited = text;
    text = record.Stored;
  } else {
    text = record.Edited;
  }
  record.Comparing = !record.Comparing;
}

namespace {
// The high digit is left out when it is zero: 0x42 gives "42", 0x03 gives "3" and 0x00 gives "0".
void AppendHex(std::string& out, unsigned char b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (b >= 0x10) out += kDigits[b >> 4];
  out += kDigits[b & 0x0F];
}
}  // namespace

std::string SysExStatusText(std::string_view message) {
  std::string out;
  const std::size_t n = std::min<std::size_t>(message.size(), 15);
  out.reserve(n * 3);
  for (std::size_t i = 0; i < n; ++i) {
    if (i) out += ',';
    AppendHex(out, static_cast<unsigned char>(message[i]));
  }
  return out;
}

// Copies the bytes, so the message need not outlive the call. The old text stays in place but is
// hidden while bytes are pending; an empty message leaves none pending, so the text must be
// cleared here or it would show again.
void StatusText::SetSysEx(std::string_view message) {
  const std::size_t n = std::min(message.size(), kShownBytes);
  std::copy_n(reinterpret_cast<const unsigned char*>(message.data()), n, bytes_.begin());
  pending_ = n;
  if (n == 0) text_.clear();
}

const std::string& StatusText::Text() const {
  if (pending_ > 0) {
    text_.clear();
    for (std::size_t i = 0; i < pending_; ++i) {
      if (i) text_ += ',';
      AppendHex(text_, bytes_[i]);
    }
    pending_ = 0;
  }
  return text_;
}

std::ostream& operator<<(std::ostream& out, const StatusText& text) { return out << text.Text(); }

void ShowSysExOnStatusLine(StatusLine& status, std::string_view message) { status.StatA.SetSysEx(message); }

bool AddSnapshot(SnapshotList& list, Bytes program) {
  list.Snapshots.push_front(std::move(program));
  if (static_cast<int>(list.Snapshots.size()) > kMaxSnapshots) {
    list.Snapshots.pop_back();
    return true;
  }
  return false;
}

void BeginTimbreGroupDrag(TimbreGroupDrag& drag, int groupValue, const std::array<int, 8>& values) {
  drag.TimbreGroupStart = groupValue;
  drag.TimbreGroupValues = values;
}

// Works from the values at the start of the drag, not the last result, so limiting loses nothing:
// with a start value of 100, a group start of 64 and a max of 127, group 100 gives 136, limited to
// 127, and back at 64 the timbre returns to 100.
int OffsetTimbreValue(const TimbreGroupDrag& drag, int min, int max, int groupValue, int timbre) {
  if (timbre < 0 || timbre > 7) return min;
  int value = drag.TimbreGroupValues[static_cast<std::size_t>(timbre)] + groupValue - drag.TimbreGroupStart;
  if (value > max) value = max;
  if (value < min) value = min;
  return value;
}

}  // namespace pel
