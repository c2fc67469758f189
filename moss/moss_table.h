// The MOSS parameter table: one descriptor per heading or parameter of the
// 400 MOSS bytes of a MossProgramRecord (bytes 205-604), with its name, range,
// parameter-change address, byte and bit field, control kind and place on the
// MOSS editor page. Entries 0-392 are the nine fixed pages; 393-399 stay
// empty; from 400 the oscillator-type page built last.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pel {

enum class MossControlKind : char {
  None = 0,
  Title = 'T',
  GroupCaption = 'G',
  PopupList = 'M',
  HorizontalSlider = 'H',
  VerticalSlider = 'V',
  Switch = 'S',
};

inline constexpr int kMossTableSize = 451;
inline constexpr int kMossFixedEntries = 393;   // 0-392
inline constexpr int kMossTypeFirstEntry = 400;
inline constexpr int kMossTypeCount = 13;
inline constexpr int kMossPopupColour = 12632319;  // C0C0FF

struct MossParamDescriptor {
  std::string Label;               // 0
  int MinValue = 0;                // 1
  int MaxValue = 0;                // 2
  int Group = 0;                   // 3
  int Index = 0;                   // 4
  int ByteOffset = 0;              // 5: from 0 in the 604-byte record
  int LowBit = 0;                  // 6
  int BitWidth = 0;                // 7: 0 = the whole byte
  MossControlKind Kind = MossControlKind::None;  // 8
  int LabelLeft = 0;               // 9
  int LabelTop = 0;                // 10
  int LabelWidth = 0;              // 11
  int ValueLeft = 0;               // 12
  int ValueTop = 0;                // 13
  int ValueWidth = 0;              // 14
  int ValueColor = 0;              // 15 (popup lists)
  int SliderLeft = 0;              // 15 (sliders)
  int SliderTop = 0;               // 16
  int SliderLength = 0;            // 17

  bool Empty() const { return Kind == MossControlKind::None; }
  bool IsHeading() const { return Kind == MossControlKind::Title || Kind == MossControlKind::GroupCaption; }
  bool IsParameter() const { return !Empty() && !IsHeading(); }
  bool operator==(const MossParamDescriptor&) const = default;
};

using MossParamTable = std::array<MossParamDescriptor, kMossTableSize>;

// Page figures of an oscillator-type page.
struct MossTypeFigures {
  int ControlCount = 0;    // entries after the title
  int PageHeight = 0;      // pixels
  int Osc2IndexOffset = 0; // n of types 0-8; 0 for the physical models
};

// The page-building state the type builders write (a part of MossEditing).
struct MossPageState {
  int MossShownPage = 0;
  int MossPageFirstEntry = 0;
  int MossPageControlCount = 0;
  int MossPageHeight = 0;
  int MossSelectedOsc = 0;
  int MossOsc2IndexOffset = 0;
};

// Fill entries 0-186, then 187-392 (BuildMossOscTable).
void BuildMossParTable(MossParamTable& table);
void BuildMossOscTable(MossParamTable& table);
// Types 0-8 here, anything else through BuildMossModelTable (9-12); other
// values build nothing.
void BuildMossTypeTable(MossParamTable& table, MossPageState& page, int type);
void BuildMossModelTable(MossParamTable& table, MossPageState& page, int type);

// The descriptor of a type's parameter by its OSC 1 index, for the oscillator
// osc (0 or 1), whatever page is built: what UpdateMossPar writes through. An
// empty descriptor when the type has no such index.
MossParamDescriptor MossTypeParameter(int type, int index, int osc);

// 363 for OSC 1, 415 for any other value.
inline int MossOscBase(int selectedOsc) { return selectedOsc == 0 ? 363 : 415; }

}  // namespace pel
