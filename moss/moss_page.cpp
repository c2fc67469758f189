/*
 * Turns a run of parameter table entries into control descriptions and carries changes between
 * those descriptions and the editor. Build has to come first, because it sets first_, from which
 * the other methods turn an index into a table entry and back. User actions go out through
 * SendParameter; values to show come in through ChangeMossPar and ChangeMossMltPar, which renew
 * the text, lamp or slider value. The envelope methods read the slider values held here by fixed
 * index.
 */
#include "moss/moss_page.h"

#include <algorithm>

#include "app/app_state.h"
#include "moss/moss_editor.h"

namespace pel {

void MossPageModel::Clear() {
  controls_.clear();
  title_ = {};
  envelopeArea_ = 0;
}

void MossPageModel::Build(int first) {
  Clear();
  first_ = first;
  AppState& s = editor_.State();
  const MossParamDescriptor& head = editor_.Entry(first);
  // The title stays outside controls_ and keeps Index 0, so At(0) finds nothing and the Change
  // methods can return 0 for "no control".
  title_.Entry = first;
  title_.Code = MossControlCode::Title;
  title_.Label = head.Label;
  title_.LabelLeft = head.LabelLeft;
  title_.LabelTop = head.LabelTop;
  title_.LabelWidth = head.LabelWidth;
  const int count = std::min(s.Moss.Page.MossPageControlCount, kMossMaxControls);
  for (int i = 1; i <= count; ++i) {
    const int e = first + i;
    if (e >= kMossTableSize) break;
    const MossParamDescriptor& d = editor_.Entry(e);
    MossControlDesc c;
    // Index is the distance from the title entry, not the position in controls_: entries of kind
    // None are passed over but still use up an index. Lookups therefore compare Index instead of
    // subscripting the vector.
    c.Index = i;
    c.Entry = e;
    c.Label = d.Label;
    c.LabelLeft = d.LabelLeft;
    c.LabelTop = d.LabelTop;
    c.LabelWidth = d.LabelWidth;
    switch (d.Kind) {
      case MossControlKind::Title: c.Code = MossControlCode::Title; break;
      case MossControlKind::GroupCaption: c.Code = MossControlCode::Caption; break;
      case MossControlKind::PopupList:
        c.Code = MossControlCode::Popup;
        c.ValueLeft = d.ValueLeft;
        c.ValueTop = d.ValueTop;
        c.ValueWidth = d.ValueWidth;
        c.ValueColour = kMossPopupColour;
        c.Value = editor_.GetMossPar(e);
        c.ValueText = editor_.GetMossParText(e, c.Value);
        break;
      case MossControlKind::HorizontalSlider:
      case MossControlKind::VerticalSlider: {
        const bool horizontal = d.Kind == MossControlKind::HorizontalSlider;
        c.Code = horizontal ? MossControlCode::HSlider : MossControlCode::VSlider;
        c.ValueLeft = d.ValueLeft;
        c.ValueTop = d.ValueTop;
        c.ValueWidth = d.ValueWidth;
        c.ValueColour = kMossSliderTextColour;
        c.SliderLeft = d.SliderLeft;
        c.SliderTop = d.SliderTop;
        c.SliderLength = d.SliderLength;
        c.Min = d.MinValue;
        c.Max = d.MaxValue;
        const int range = d.MaxValue - d.MinValue;
        if (!horizontal) {
          c.MarkCount = 14;
          c.Style = 0;
        } else if (range > 31) {
          c.MarkCount = 14;
          c.Style = 3;
        } else {
          // One mark per value, both ends included: a range of 0 to 10 gets 11 marks.
          c.MarkCount = range + 1;
          c.Style = 2;
        }
        // Range divided by the gaps between marks, rounded to nearest. Range 99 with 14 marks
        // gives (99 + 6) / 13 = 8; range 5 on a vertical slider gives 11 / 13 = 0, which max lifts
        // to 1. A single mark has no gaps, so the test avoids dividing by zero.
        c.TickInterval = c.MarkCount > 1 ? std::max(1, (range + (c.MarkCount - 1) / 2) / (c.MarkCount - 1)) : range;
        c.Value = editor_.GetMossPar(e);
        // The slider is in place before its text is made, so an envelope
        // redrawn for this value reads it.
        controls_.push_back(c);
        controls_.back().ValueText = editor_.GetMossParText(e, c.Value);
        // Already added above, so the shared push_back after the switch must be skipped or the
        // slider would be listed twice.
        continue;
      }
      case MossControlKind::Switch:
        c.Code = MossControlCode::Switch;
        c.ValueLeft = d.ValueLeft;
        c.ValueTop = d.ValueTop;
        c.Value = editor_.GetMossPar(e);
        c.LampState = c.Value;
        break;
      case MossControlKind::None: continue;
    }
    controls_.push_back(std::move(c));
  }
  const int shown = s.Moss.Page.MossShownPage;
  envelopeArea_ = shown == 1 || shown == 7 ? shown : 0;
}

// The pointer goes into controls_, so it must not be kept across a Build or Clear.
const MossControlDesc* MossPageModel::At(int index) const {
  for (const MossControlDesc& c : controls_)
    if (c.Index == index) return &c;
  return nullptr;
}

MossControlDesc* MossPageModel::Find(int index) {
  for (MossControlDesc& c : controls_)
    if (c.Index == index) return &c;
  return nullptr;
}

MossControlCode MossPageModel::LoadedControlKind(int index) const {
  const MossControlDesc* c = At(index);
  return c ? c->Code : MossControlCode::None;
}

void MossPageModel::SliderChanged(int index, int value) {
  AppState& s = editor_.State();
  // Stored before the check below, so the envelope methods see the new value even when nothing is
  // sent.
  if (MossControlDesc* c = Find(index)) c->Value = value;
  if (s.Run.ApplyingReceivedData) return;
  const MossParamDescriptor& d = editor_.Entry(first_ + index);
  if (!d.IsParameter()) return;
  const MossPageState& p = s.Moss.Page;
  // With MossSelectedOsc 0 the table's index is sent as it stands; with 1 it is raised by one
  // MossOsc2IndexOffset.
  editor_.SendParameter(d.Group, d.Index + p.MossOsc2IndexOffset * p.MossSelectedOsc, value, d.Label);
}

void MossPageModel::LampClicked(int index) {
  const MossControlDesc* c = At(index);
  if (!c || c->Code != MossControlCode::Switch) return;
  const MossParamDescriptor& d = editor_.Entry(first_ + index);
  const MossPageState& p = editor_.State().Moss.Page;
  // Any lamp state other than 0 counts as on and sends 0. LampState is left alone here;
  // ChangeMossPar sets it.
  editor_.SendParameter(d.Group, d.Index + p.MossOsc2IndexOffset * p.MossSelectedOsc, c->LampState == 0 ? 1 : 0,
                        d.Label);
}

std::vector<std::string> MossPageModel::ShowPopUp(int entry) { return editor_.PopupTexts(entry); }

int MossPageModel::ChangeMossPar(int entry, int value) {
  MossControlDesc* c = Find(entry - first_);
  if (!c || c->Entry != entry) return 0;
  if (c->Code == MossControlCode::Switch) {
    c->LampState = value;
    return c->Index;
  }
  if (c->Code != MossControlCode::Popup && c->Code != MossControlCode::HSlider && c->Code != MossControlCode::VSlider)
    return 0;
  // Only the text is renewed. A slider's Value is left to SliderChanged, SetSliderValue or
  // ChangeMossMltPar.
  c->ValueText = editor_.GetMossParText(entry, value);
  return c->Index;
}

int MossPageModel::ChangeMossMltPar(int entry, int /*osc*/, int value, bool* sliderMoved) {
  if (sliderMoved) *sliderMoved = false;
  const int index = ChangeMossPar(entry, value);
  MossControlDesc* c = index ? Find(index) : nullptr;
  // Received data reach the page without a slider having been moved, so the new position is stored
  // here and the caller told. At other times just the text changes.
  if (c && (c->Code == MossControlCode::HSlider || c->Code == MossControlCode::VSlider) &&
      editor_.State().Run.ApplyingReceivedData) {
    c->Value = value;
    if (sliderMoved) *sliderMoved = true;
  }
  return index;
}

int MossPageModel::DescribedValue(int index) const {
  const MossControlDesc* c = At(index);
  return c ? c->Value : 0;
}

void MossPageModel::SetSliderValue(int index, int value) {
  if (MossControlDesc* c = Find(index)) c->Value = value;
}

ModEgValues MossPageModel::ModEg(int n) const {
  // Each EG takes a block of 20 indexes, of which the first nine are read: EG 3 has b = 40 and
  // uses 41 to 49. An index with no control reads as 0.
  const int b = 20 * (n - 1);
  return {DescribedValue(b + 1), DescribedValue(b + 2), DescribedValue(b + 3), DescribedValue(b + 4), DescribedValue(b + 5),
          DescribedValue(b + 6), DescribedValue(b + 7), DescribedValue(b + 8), DescribedValue(b + 9)};
}

AmpEgValues MossPageModel::AmpEg() const {
  // Indexes go in swapped pairs, 22 before 21 and so on, to follow the field order of the result.
  // AmpEgWrites pairs the same indexes with the same fields, so the two must be changed together.
  return {DescribedValue(22), DescribedValue(21), DescribedValue(24), DescribedValue(23), DescribedValue(26), DescribedValue(25), DescribedValue(27)};
}

// The reverse of ModEg over the same indexes. It stores nothing itself; the caller has to apply
// the pairs.
std::vector<std::pair<int, int>> MossPageModel::ModEgWrites(int n, const ModEgValues& v) const {
  const int b = 20 * (n - 1);
  return {{b + 1, v.St}, {b + 2, v.Attack}, {b + 3, v.Al},      {b + 4, v.Decay}, {b + 5, v.Bl},
          {b + 6, v.Slope}, {b + 7, v.Su}, {b + 8, v.Release}, {b + 9, v.Rl}};
}

std::vector<std::pair<int, int>> MossPageModel::AmpEgWrites(const AmpEgValues& v) const {
  return {{22, v.At}, {21, v.AttackTime}, {24, v.Bl}, {23, v.DecayTime}, {26, v.Su}, {25, v.SlopeTime}, {27, v.ReleaseTime}};
}

}  // namespace pel
