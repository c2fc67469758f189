/*
 * Works out what an effect window shows after a parameter change. The type and parameter select a
 * row, taken from the descriptor list or, for hidden parameters, from the exception table. The
 * row's rule turns the hi and lo bytes into a number, and its kind picks the text format and the
 * part of the window to update. Nothing is drawn or stored here: the caller gets the update as a
 * value, or nothing when there is no such row.
 */
#include "effects/mfx_refresh.h"

#include <algorithm>

#include "effect_tables/mfx_descriptor.h"
#include "effects/effect_formatters.h"

namespace pel {
namespace {

// Rows that the descriptor lists do not give.
struct RowException {
  int type;
  int param;
  std::string_view keyword;  // non-empty: a keyword row with no descriptor (a hidden row)
  MfxValueRule rule;
};

// An entry works in two ways: its rule replaces the one derived from a descriptor's range, and, if
// it has a keyword, it supplies the row itself when the parameter has no descriptor.
constexpr RowException kExceptions[] = {
    // One-bit parameters that no descriptor shows: their row stays hidden,
    // but a change still writes its text and moves its slider.
    {13, 10, "RES5", MfxValueRule::None},
    {16, 9, "RES4", MfxValueRule::None},
    {17, 9, "RES4", MfxValueRule::None},
    {20, 11, "RES4", MfxValueRule::None},
    {21, 14, "RES4", MfxValueRule::None},
    {23, 10, "RES4", MfxValueRule::None},
    {24, 13, "RES4", MfxValueRule::None},
    {30, 9, "RES4", MfxValueRule::None},
    {32, 10, "RES4", MfxValueRule::None},
    {35, 9, "RES4", MfxValueRule::None},
    {36, 6, "RES4", MfxValueRule::None},
    {36, 15, "RES4", MfxValueRule::None},
    {39, 9, "RES4", MfxValueRule::None},
    {49, 1, "RES6", MfxValueRule::None},
    {50, 1, "RES6", MfxValueRule::None},
    {51, 1, "RES6", MfxValueRule::None},
    // Values beyond one 7-bit byte on both sides of zero.
    {14, 3, {}, MfxValueRule::Signed9},
    {50, 4, {}, MfxValueRule::NineBit},
    {50, 8, {}, MfxValueRule::NineBit},
    {101, 4, {}, MfxValueRule::SignedWide},
    {101, 8, {}, MfxValueRule::SignedWide},
    // Rows whose value the instrument sends under another rule than the
    // descriptor's range gives.
    {15, 7, {}, MfxValueRule::Signed},
    {33, 2, {}, MfxValueRule::Signed},
    {58, 14, {}, MfxValueRule::Wide},
    {71, 5, {}, MfxValueRule::Wide},
};

const RowException* FindException(int type, int param) {
  for (const RowException& e : kExceptions)
    if (e.type == type && e.param == param) return &e;
  return nullptr;
}

// The rule that restores a descriptor's whole range.
MfxValueRule RuleForRange(int min, int max) {
  // The test for both sides has to come first, or a range such as -200..200 would be taken as
  // Signed, which cannot reach 200. A range of -100..100 gives Signed, 0..200 Wide and 0..127
  // None.
  if (min < 0 && max > 127) return MfxValueRule::SignedWide;
  if (min < 0) return MfxValueRule::Signed;
  if (max > 127) return MfxValueRule::Wide;
  return MfxValueRule::None;
}

// The descriptor that the window shows in row `param`: the last one of the
// list with that number.
const MfxParamDescriptor* ShownDescriptor(int type, int param) {
  const MfxParamDescriptor* found = nullptr;
  // The loop runs on after a match so that a later descriptor replaces an earlier one. The pointer
  // outlives the loop, so the list must not be a temporary copy.
  for (const MfxParamDescriptor& d : MfxDescriptorsOf(type))
    if (d.param == param) found = &d;
  return found;
}

// Wet/dry level, source and amount are recognised by name, and only in descriptors that are not
// three-part; the rest become keyword rows. The wet/dry branches return early, so the exception
// table affects keyword rows alone.
std::optional<MfxRefreshRow> RowFromDescriptor(int type, const MfxParamDescriptor& d) {
  MfxRefreshRow row;
  row.param = d.param;
  if (!d.ThreePart() && d.name == kMfxWetDryLevel) {
    if (d.keyword == "-Wet~Wet") {
      row.kind = MfxRowKind::LevelSigned;
      row.rule = MfxValueRule::Signed;
    } else {
      row.kind = d.keyword == "N" ? MfxRowKind::LevelNumber : MfxRowKind::Level;
    }
    return row;
  }
  if (!d.ThreePart() && d.name == kMfxWetDrySource) {
    row.kind = MfxRowKind::Source;
    return row;
  }
  if (!d.ThreePart() && d.name == kMfxWetDryAmount) {
    row.kind = MfxRowKind::Amount;
    row.rule = MfxValueRule::Signed;
    return row;
  }
  row.kind = MfxRowKind::Keyword;
  row.keyword = d.keyword;
  row.rule = RuleForRange(d.min, d.max);
  if (const RowException* e = FindException(type, d.param)) row.rule = e->rule;
  return row;
}

}  // namespace

int MfxRuleValue(MfxValueRule rule, int hi, int lo) {
  switch (rule) {
    case MfxValueRule::None:
      return lo;
    case MfxValueRule::Signed:
      // Any hi above 0 counts as negative: 127 and 100 give -28.
      return hi > 0 ? lo - 128 : lo;
    case MfxValueRule::Wide:
      return lo + 128 * hi;
    case MfxValueRule::Signed9:
    case MfxValueRule::NineBit:
      // These two rules cover -256..255: hi 127 with lo 28 gives -100, hi 1 with lo 44 gives 172.
      // They differ only for an unexpected hi, where Signed9 falls back to lo and NineBit to 0.
      switch (hi) {
        case 0: return lo;
        case 1: return lo + 128;
        case 127: return lo - 128;
        case 126: return lo - 256;
        default: return rule == MfxValueRule::Signed9 ? lo : 0;
      }
    case MfxValueRule::SignedWide:
      // One step wider on each side, -384..383: hi 125 with lo 0 gives -384, hi 2 with lo 127
      // gives 383.
      switch (hi) {
        case 1:
        case 2: return lo + 128 * hi;
        case 127: return lo - 128;
        case 126: return lo - 256;
        case 125: return lo - 384;
        default: return lo;
      }
  }
  return lo;
}

std::optional<MfxRefreshRow> FindMfxRefreshRow(int type, int param) {
  if (type < 1 || type > kHighestMfxType) return std::nullopt;
  if (const MfxParamDescriptor* d = ShownDescriptor(type, param)) return RowFromDescriptor(type, *d);
  // An exception without a keyword only corrects a rule, so on its own it makes no row.
  if (const RowException* e = FindException(type, param); e && !e->keyword.empty())
    return MfxRefreshRow{param, MfxRowKind::Keyword, e->keyword, e->rule};
  return std::nullopt;
}

std::vector<MfxRefreshRow> MfxRefreshRowsOf(int type) {
  std::vector<MfxRefreshRow> rows;
  // Rows come out in ascending parameter order, at most one for each, with gaps where the type has
  // no row.
  for (int param = 0; param < 24; ++param)
    if (auto row = FindMfxRefreshRow(type, param)) rows.push_back(*row);
  return rows;
}

std::optional<MfxRefreshUpdate> RefreshMfxParameter(int type, int param, int hi, int lo,
                                                    bool applyingReceivedData) {
  const std::optional<MfxRefreshRow> row = FindMfxRefreshRow(type, param);
  if (!row) return std::nullopt;
  MfxRefreshUpdate u;
  u.param = param;
  u.value = MfxRuleValue(row->rule, hi, lo);
  // The slider is moved only for received data; otherwise just the text and value change.
  u.moveSlider = applyingReceivedData;
  switch (row->kind) {
    case MfxRowKind::Keyword:
      u.target = MfxRefreshTarget::Row;
      u.text = FormatMfxValue(row->keyword, u.value);
      break;
    case MfxRowKind::Level:
      u.target = MfxRefreshTarget::Level;
      u.text = FormatMfxDryWet(u.value);
      break;
    case MfxRowKind::LevelSigned:
      u.target = MfxRefreshTarget::Level;
      u.text = FormatMfxDryWetSigned(u.value);
      break;
    case MfxRowKind::LevelNumber:
      u.target = MfxRefreshTarget::Level;
      u.text = std::to_string(u.value);
      break;
    case MfxRowKind::Source:
      u.target = MfxRefreshTarget::Source;
      u.text = FormatMfxModSource(u.value);
      // Overrides the general setting above, so a source change never asks for a slider move, even
      // for received data.
      u.moveSlider = false;
      break;
    case MfxRowKind::Amount:
      u.target = MfxRefreshTarget::Amount;
      u.text = std::to_string(u.value);
      break;
  }
  return u;
}

}  // namespace pel
