/*
 * Reads an effect block through the descriptors of its effect type and turns the values into text
 * and numbers for two targets: the window model and the parameter list. Both paths decode with
 * DecodeMfxValue, pick a target with RouteOf and take their texts from the same helpers. The
 * window places a parameter by its number, while the list packs rows in descriptor order. Each
 * refill blanks the old rows before writing, because types differ in how many parameters they
 * have.
 */
#include "effect_tables/mfx_decoders.h"

#include "effects/effect_formatters.h"

namespace pel {
namespace {

// A formatter left null gives an empty text, so a default-constructed MfxTextFormatters can be
// passed.
std::string Call(std::string (*f)(int), int v) { return f ? f(v) : std::string(); }

// The level text by the level row's keyword; nullopt leaves the text as it is.
std::optional<std::string> LevelText(const MfxParamDescriptor& d, int v,
                                     const MfxTextFormatters& fmt) {
  if (d.keyword == "D~W") return Call(fmt.dryWet, v);
  if (d.keyword == "-Wet~Wet") return Call(fmt.dryWetSigned, v);
  if (d.keyword == "N") return std::to_string(v);
  return std::nullopt;
}

std::string ValueText(const MfxParamDescriptor& d, int v, const MfxTextFormatters& fmt) {
  return fmt.value ? fmt.value(d.keyword, v) : std::string();
}

enum class Route { Row, Level, Source, Amount };

// The kind is tested before the name, so a three-part descriptor gets an ordinary row even if its
// name is "WL", "WS" or "WA".
Route RouteOf(const MfxParamDescriptor& d) {
  if (d.ThreePart()) return Route::Row;
  if (d.name == kMfxWetDryLevel) return Route::Level;
  if (d.name == kMfxWetDrySource) return Route::Source;
  if (d.name == kMfxWetDryAmount) return Route::Amount;
  return Route::Row;
}

constexpr std::string_view kHeaderTitles[7] = {"INSERT FX 1", "INSERT FX 2", "INSERT FX 3",
                                               "INSERT FX 4", "INSERT FX 5", "MASTER FX 1",
                                               "MASTER FX 2"};
constexpr int kProgramHeaderRows[7] = {10, 12, 14, 16, 18, 4, 6};

}  // namespace

const MfxTextFormatters& EffectValueFormatters() {
  static constexpr MfxTextFormatters kFormatters{&FormatMfxValue, &FormatMfxDryWet,
                                                 &FormatMfxDryWetSigned, &FormatMfxModSource};
  return kFormatters;
}

void ClearMfxParameterRows(MfxWindowModel& window) {
  for (MfxWindowRow& r : window.rows) {
    r.visible = false;
    r.label.clear();
    r.valueText.clear();
  }
  window.wetDry.levelText.clear();
  window.wetDry.amountText.clear();
}

void ShowMfxParameter(MfxWindowModel& window, std::string_view block,
                      const MfxParamDescriptor& d, const MfxTextFormatters& fmt) {
  const int v = DecodeMfxValue(block, d);
  const std::string tag = std::to_string(d.param);
  MfxWetDryControls& w = window.wetDry;
  switch (RouteOf(d)) {
    case Route::Level:
      w.levelTag = tag;
      w.levelMin = d.min;
      w.levelMax = d.max;
      // With an unknown keyword the earlier text stays. After FillMfxWindow that is the empty
      // text, but a direct call can leave the text of the previous value beside the new slider
      // position.
      if (auto text = LevelText(d, v, fmt)) w.levelText = *text;
      w.levelValue = v;
      return;
    case Route::Source:
      w.sourceCaption = Call(fmt.modSource, v);
      w.sourceTag = tag;
      return;
    case Route::Amount:
      w.amountMin = d.min;
      w.amountMax = d.max;
      w.amountValue = v;
      w.amountTag = tag;
      w.amountText = std::to_string(v);
      return;
    case Route::Row: break;
  }
  // Guards the array index: a parameter number of 24 or more shows nothing.
  if (d.param >= window.rows.size()) return;
  MfxWindowRow& r = window.rows[d.param];
  r.min = d.min;
  r.max = d.max;
  r.valueText = ValueText(d, v, fmt);
  // A range 0 to 19 gets 20 marks, one per value; 0 to 20 already falls back to 13.
  r.marks = d.max - d.min < 20 ? d.max - d.min + 1 : 13;
  r.value = v;
  r.label = std::string(d.name);
  r.visible = true;
}

void ShowMfxParams(MfxWindowModel& window, std::string_view block, int type,
                   const MfxTextFormatters& fmt) {
  for (const MfxParamDescriptor& d : MfxDescriptorsOf(type)) ShowMfxParameter(window, block, d, fmt);
}

void FillMfxWindow(MfxWindowModel& window, std::string_view block, int type,
                   const MfxTextFormatters& fmt) {
  ClearMfxParameterRows(window);
  ShowMfxParams(window, block, type, fmt);
}

int MfxHeaderRow(ParameterListKind kind, int slot) {
  if (slot < 0 || slot > 6) return -1;
  // Each slot owns two neighbouring rows, the program list using the first and the combination and
  // song lists the second. Slot 0 gives row 10 for a program and 11 for the others; slot 5 gives 4
  // and 5.
  const int row = kProgramHeaderRows[slot];
  return kind == ParameterListKind::Program ? row : row + 1;
}

std::string_view MfxHeaderTitle(int slot) {
  if (slot < 0 || slot > 6) return {};
  return kHeaderTitles[slot];
}

std::optional<ParameterListKind> ParameterListKindOfMode(const ModeNumbers& modes, int mode) {
  if (mode == modes.ProgramEdit) return ParameterListKind::Program;
  if (mode == modes.CombiEdit) return ParameterListKind::Combi;
  if (mode == modes.Sequencer) return ParameterListKind::Song;
  return std::nullopt;
}

ParameterListRow MfxListRow(std::string_view block, const MfxParamDescriptor& d, int group,
                            const MfxTextFormatters& fmt) {
  const int v = DecodeMfxValue(block, d);
  std::string name(d.name), minimum = MfxMinimumText(d), maximum = MfxMaximumText(d), text;
  switch (RouteOf(d)) {
    case Route::Level:
      name = "Level";
      // Unlike the window, a list row is built from nothing, so an unknown level keyword gives an
      // empty cell.
      text = LevelText(d, v, fmt).value_or(std::string());
      break;
    case Route::Source:
      name = "Control Source";
      // The source is a choice of names, so its range cells are fixed at "0" instead of taken from
      // the descriptor.
      minimum = maximum = "0";
      text = Call(fmt.modSource, v);
      break;
    case Route::Amount:
      name = "Control Amount";
      text = std::to_string(v);
      break;
    case Route::Row:
      text = ValueText(d, v, fmt);
      break;
  }
  return ParameterListRow{{std::move(name), std::move(minimum), std::move(maximum),
                           std::to_string(group), std::to_string(d.param), std::to_string(v),
                           std::move(text)}};
}

void UpdateMfxParameterRows(ParameterList& list, ParameterListKind kind, int group,
                            std::string_view block, int slot, int type,
                            const MfxTextFormatters& fmt) {
  if (slot < 0 || slot > 6) return;
  // The blanking covers 24 rows, the most that one type's list may hold, so a short type leaves no
  // rows of a longer one behind.
  const int first = MfxFirstListRow(slot);
  for (int k = 0; k < 24; ++k)
    list.Set(first + k, ParameterListRow{{"", "0", "0", std::to_string(group), "", "", ""}});
  int row = first;
  for (const MfxParamDescriptor& d : MfxDescriptorsOf(type)) list.Set(row++, MfxListRow(block, d, group, fmt));
  // Written last because it needs the end of the written rows. Five descriptors in slot 0 fill
  // rows 1000 to 1004, and the header holds "1000" and "1004"; with none it holds "1000" and
  // "999".
  list.Set(MfxHeaderRow(kind, slot),
           ParameterListRow{{std::string(MfxHeaderTitle(slot)), std::to_string(first),
                             std::to_string(row - 1), "0", ""}});
}

}  // namespace pel
