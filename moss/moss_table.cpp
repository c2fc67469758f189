/*
 * Turns the rows of the included data files into MossParamDescriptor entries. Fixed rows land at
 * the table entry equal to their row number, in two steps: 0-186, then the oscillator part from
 * 187. The rows of one oscillator type are picked out by type number and laid down one after
 * another from entry 400. Type rows hold an offset k instead of a record byte, so the oscillator
 * must be chosen before its page is built.
 */
#include "moss/moss_table.h"

#include <iterator>

namespace pel {
namespace {

struct FixedRow {
  const char* label;
  char kind;
  int group, index, byteOffset, lowBit, bitWidth, min, max;
  int labelLeft, labelTop, labelWidth, valueLeft, valueTop, valueWidth, field15, sliderTop, sliderLength;
};

constexpr FixedRow kFixedRows[] = {
#include "moss/data/moss_fixed_pages.inc"
};
// FillFixed takes a row's position as its table entry, so a missing or extra row would shift the
// pages that follow it.
static_assert(std::size(kFixedRows) == kMossFixedEntries);

struct TypeRow {
  int type;
  const char* label;
  char kind;
  int group, index, k, lowBit, bitWidth, min, max;
  int labelLeft, labelTop, labelWidth, valueLeft, valueTop, valueWidth, field15, sliderTop, sliderLength;
};

constexpr TypeRow kTypeRows[] = {
#include "moss/data/moss_type_pages.inc"
};

constexpr MossTypeFigures kTypeFigures[kMossTypeCount] = {
#include "moss/data/moss_type_figures.inc"
};

// A fresh descriptor holding exactly the fields of its kind.
template <typename Row>
MossParamDescriptor MakeDescriptor(const Row& r, int byteOffset) {
  MossParamDescriptor d;
  d.Kind = static_cast<MossControlKind>(r.kind);
  d.Label = r.label;
  d.LabelLeft = r.labelLeft;
  d.LabelTop = r.labelTop;
  d.LabelWidth = r.labelWidth;
  // Headings stop here with Group still 0, which GetMossParText turns into an empty text.
  if (d.IsHeading()) return d;
  d.MinValue = r.min;
  d.MaxValue = r.max;
  d.Group = r.group;
  d.Index = r.index;
  d.ByteOffset = byteOffset;
  d.LowBit = r.lowBit;
  d.BitWidth = r.bitWidth;
  d.ValueLeft = r.valueLeft;
  d.ValueTop = r.valueTop;
  if (d.Kind == MossControlKind::Switch) return d;
  d.ValueWidth = r.valueWidth;
  if (d.Kind == MossControlKind::PopupList) {
    d.ValueColor = r.field15;
    return d;
  }
  // field15 has two meanings: a popup list took it as its colour above, a slider takes it as its
  // left edge.
  d.SliderLeft = r.field15;
  d.SliderTop = r.sliderTop;
  d.SliderLength = r.sliderLength;
  return d;
}

void FillFixed(MossParamTable& table, int first, int last) {
  for (int e = first; e <= last; ++e) {
    const FixedRow& r = kFixedRows[e];
    table[static_cast<std::size_t>(e)] = MakeDescriptor(r, r.byteOffset);
  }
}

// Builds the rows of one type from entry 400 and returns how many it wrote.
int FillType(MossParamTable& table, int type, int selectedOsc) {
  // A row with k = 5 gets byte 363 + 5 = 368 for OSC 1 and 415 + 5 = 420 for OSC 2.
  const int base = MossOscBase(selectedOsc);
  int e = kMossTypeFirstEntry;
  for (const TypeRow& r : kTypeRows) {
    if (r.type != type) continue;
    table[static_cast<std::size_t>(e++)] = MakeDescriptor(r, base + r.k);
  }
  return e - kMossTypeFirstEntry;
}

}  // namespace

void BuildMossParTable(MossParamTable& table) {
  FillFixed(table, 0, 186);
  BuildMossOscTable(table);
}

void BuildMossOscTable(MossParamTable& table) { FillFixed(table, 187, kMossFixedEntries - 1); }

void BuildMossTypeTable(MossParamTable& table, MossPageState& page, int type) {
  if (type < 0 || type > 8) {
    BuildMossModelTable(table, page, type);
    return;
  }
  FillType(table, type, page.MossSelectedOsc);
  const MossTypeFigures& f = kTypeFigures[type];
  page.MossOsc2IndexOffset = f.Osc2IndexOffset;
  page.MossPageControlCount = f.ControlCount;
  page.MossPageHeight = f.PageHeight;
}

// Leaves MossOsc2IndexOffset as it was; a type outside 9-12 changes neither table nor page.
void BuildMossModelTable(MossParamTable& table, MossPageState& page, int type) {
  if (type < 9 || type > 12) return;
  FillType(table, type, page.MossSelectedOsc);
  const MossTypeFigures& f = kTypeFigures[type];
  page.MossPageControlCount = f.ControlCount;
  page.MossPageHeight = f.PageHeight;
}

MossParamDescriptor MossTypeParameter(int type, int index, int osc) {
  for (const TypeRow& r : kTypeRows) {
    // Titles and group captions are passed over by kind, so that their index can't be taken for a
    // parameter's.
    if (r.type != type || r.kind == 'T' || r.kind == 'G' || r.index != index) continue;
    return MakeDescriptor(r, MossOscBase(osc) + r.k);
  }
  return {};
}

}  // namespace pel
