// Showing one effect parameter change on the effect window.
//
// When a parameter change has been packed into an effect block and the slot's
// effect window is open, the window shows the new value exactly as it arrived
// (the two 7-bit bytes hi and lo of the parameter change), without decoding
// the block again. Each effect type has one refresh row per parameter number
// it shows: a keyword row (the parameter's own row of the window) or one of
// the three rows of the wet/dry group (level, control source, control amount).
//
// The rows follow the type's parameter descriptors: same parameter numbers,
// same keywords, the wet/dry rows at the descriptors named "WL", "WS" and "WA",
// and a value rule that restores the descriptor's whole range from hi and lo.
// A short table in mfx_refresh.cpp holds the few rows that the descriptors do
// not give: rows without a descriptor (shown on a hidden row) and the nine-bit
// rules of the three types whose values reach past -128..255.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

// How a refresh row turns hi and lo back into the value it shows.
enum class MfxValueRule : std::uint8_t {
  None,        // lo; hi is ignored
  Signed,      // lo - 128 when hi > 0, else lo (-128..127)
  Wide,        // lo + 128 * hi (0..16383)
  Signed9,     // by hi: 1 lo + 128, 127 lo - 128, 126 lo - 256, any other lo
  NineBit,     // by hi: 0 lo, 1 lo + 128, 127 lo - 128, 126 lo - 256, any other 0
  SignedWide,  // by hi: 1, 2 lo + 128 * hi; 127, 126, 125 lo - 128, - 256, - 384; any other lo
};

enum class MfxRowKind : std::uint8_t {
  Keyword,      // the parameter row: value text by keyword, row slider
  Level,        // wet/dry level shown as a dry:wet ratio
  LevelSigned,  // wet/dry level from -100 (-WET) to 100 (WET), value by Signed
  LevelNumber,  // wet/dry level shown as a plain number
  Source,       // wet/dry control source, shown by name
  Amount,       // wet/dry control amount, value by Signed
};

struct MfxRefreshRow {
  int param = 0;
  MfxRowKind kind = MfxRowKind::Keyword;
  std::string_view keyword;  // keyword rows only
  MfxValueRule rule = MfxValueRule::None;

  friend bool operator==(const MfxRefreshRow&, const MfxRefreshRow&) = default;
};

// The value that `rule` restores from the two 7-bit bytes of a change.
int MfxRuleValue(MfxValueRule rule, int hi, int lo);

// The refresh row of parameter `param` of effect type `type`, if it has one.
// Type 0 and types outside 1-102 have none.
std::optional<MfxRefreshRow> FindMfxRefreshRow(int type, int param);

// Every refresh row of a type, by ascending parameter number.
std::vector<MfxRefreshRow> MfxRefreshRowsOf(int type);

// The controls of the effect window that one refresh draws.
enum class MfxRefreshTarget : std::uint8_t {
  Row,     // value text and slider of parameter row `param`
  Level,   // wet/dry level text and slider
  Source,  // control-source panel (text only)
  Amount,  // control-amount slider and text
};

struct MfxRefreshUpdate {
  MfxRefreshTarget target = MfxRefreshTarget::Row;
  int param = 0;
  std::string text;         // written in every case
  int value = 0;            // the slider's new value
  bool moveSlider = false;  // true only while received data are applied (never for Source)
};

// What the window shows for a change of parameter `param` of an effect of
// type `type`; nothing for a parameter number the type does not show.
// Sliders move only while applyingReceivedData is set: a slider moved by the
// user has already sent its change and keeps its own position.
std::optional<MfxRefreshUpdate> RefreshMfxParameter(int type, int param, int hi, int lo,
                                                    bool applyingReceivedData);

}  // namespace pel
