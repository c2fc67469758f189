// The two decoders of the effect parameter table: one fills the model of an
// effect window (24 parameter rows and the wet/dry group), the other the
// effect rows and header row of an effect slot in a parameter list. Both read
// every parameter through its descriptor (effect_tables/mfx_descriptor.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/model_profile.h"
#include "effect_tables/mfx_descriptor.h"
#include "param_lists/parameter_list.h"

namespace pel {

// The value texts the decoders use; the effect value formatters provide them.
struct MfxTextFormatters {
  // The text of a parameter row's value for its format keyword (" ?" for a
  // keyword the formatters do not know).
  std::string (*value)(std::string_view keyword, int value) = nullptr;
  std::string (*dryWet)(int value) = nullptr;        // "D~W" level rows
  std::string (*dryWetSigned)(int value) = nullptr;  // "-Wet~Wet" level rows
  std::string (*modSource)(int value) = nullptr;     // control-source names
};

// The program's effect value formatters (effects/effect_formatters.h).
const MfxTextFormatters& EffectValueFormatters();

// --- The effect window ---------------------------------------------------

// One of the 24 parameter rows: label, slider and value text.
struct MfxWindowRow {
  bool visible = false;
  std::string label;
  std::string valueText;
  int min = 0;
  int max = 0;
  int value = 0;
  // Tick marks of the row's slider: the number of values when fewer than 21, else 13.
  int marks = 0;
};

// The wet/dry group: level slider and text, control source, control amount
// slider and number. Each tag is the parameter number its control sends under.
struct MfxWetDryControls {
  std::string levelTag;
  int levelMin = 0, levelMax = 0, levelValue = 0;
  std::string levelText;
  std::string sourceCaption;
  std::string sourceTag;
  std::string amountTag;
  int amountMin = 0, amountMax = 0, amountValue = 0;
  std::string amountText;
};

struct MfxWindowModel {
  std::array<MfxWindowRow, 24> rows{};
  MfxWetDryControls wetDry;
};

// Hides and blanks the 24 rows and blanks the level and amount texts; the
// wet/dry sliders and the source keep their settings.
void ClearMfxParameterRows(MfxWindowModel& window);

// Shows one descriptor read from the block: a "WL", "WS" or "WA" two-part
// descriptor on the wet/dry group, any other on the row of its number.
void ShowMfxParameter(MfxWindowModel& window, std::string_view block,
                      const MfxParamDescriptor& d, const MfxTextFormatters& fmt);

// Shows every descriptor of the type, in list order (nothing for type 0 or a
// type outside 0-102).
void ShowMfxParams(MfxWindowModel& window, std::string_view block, int type,
                   const MfxTextFormatters& fmt);

// Clears the rows, then shows the type's descriptors.
void FillMfxWindow(MfxWindowModel& window, std::string_view block, int type,
                   const MfxTextFormatters& fmt);

// --- Parameter-list rows -------------------------------------------------

// First list row of effect slot 0-6 (1000 + 100 × slot).
inline constexpr int MfxFirstListRow(int slot) { return 1000 + 100 * slot; }

// Row number of a slot's header row in the list of that kind (slots 0-4
// "INSERT FX 1".."INSERT FX 5", 5 and 6 "MASTER FX 1" and "2"); -1 for any
// other slot.
int MfxHeaderRow(ParameterListKind kind, int slot);
std::string_view MfxHeaderTitle(int slot);

// The list that a mode writes: program edit the program list, combination
// edit the combination list, the sequencer the song list; none in other modes.
std::optional<ParameterListKind> ParameterListKindOfMode(const ModeNumbers& modes, int mode);

// Writes the rows of effect slot `slot` (0-6) of `list`: blanks its 24 rows
// (group cell `group`), writes one row per descriptor of the type in list
// order, and writes the slot's header row with the last row written (first
// row - 1 when the type has none). A slot outside 0-6 writes nothing.
void UpdateMfxParameterRows(ParameterList& list, ParameterListKind kind, int group,
                            std::string_view block, int slot, int type,
                            const MfxTextFormatters& fmt);

// The cells of one entry row for a descriptor read from the block.
ParameterListRow MfxListRow(std::string_view block, const MfxParamDescriptor& d, int group,
                            const MfxTextFormatters& fmt);

}  // namespace pel
