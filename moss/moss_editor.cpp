/*
 * Joins the MOSS parameter functions to the shared application state and the attached control,
 * which may be null. BuildMossParTable fills the table that Entry looks descriptors up in, so it
 * must run before those lookups. A popup choice goes through ParXCHANGE and SendParameter to the
 * send callback; nothing here stores the value.
 */
#include "moss/moss_editor.h"

#include <vector>

#include "app/app_state.h"
#include "app/initial_records.h"
#include "moss/moss_model.h"
#include "moss/moss_texts.h"
#include "program/program_state.h"

namespace pel {

// An index outside the table yields a shared default descriptor, so the reference is valid for
// every entry.
const MossParamDescriptor& MossEditor::Entry(int entry) const {
  static const MossParamDescriptor none{};
  return entry >= 0 && entry < kMossTableSize ? state_.Moss.Table[static_cast<std::size_t>(entry)] : none;
}

void MossEditor::BuildMossParTable() { pel::BuildMossParTable(state_.Moss.Table); }

int MossEditor::GetMossPar(int entry) const { return pel::GetMossPar(state_, entry); }

std::string MossEditor::GetMossParText(int entry, int value) { return pel::GetMossParText(state_, control_, entry, value); }

void MossEditor::ShowMossPage(int page) { pel::ShowMossPage(state_, control_, page); }

void MossEditor::ShowOscillatorPage(int osc) {
  state_.Moss.Page.MossSelectedOsc = osc;
  // Entry 188 holds the type of oscillator 0 and 204 that of the other; type 3 opens page 103.
  ShowMossPage(100 + GetMossPar(osc == 0 ? 188 : 204));
}

void MossEditor::UpdateMossPar(int group, int index, int hi, int lo) {
  pel::UpdateMossPar(state_, control_, group, index, hi, lo);
}

std::string MossEditor::OscTypeText(std::string_view mossProgram, int osc) {
  const int entry = osc == 0 ? 188 : 204;
  return pel::GetMossParText(state_, control_, entry, ReadMossValue(mossProgram, Entry(entry)));
}

void MossEditor::SendParameter(int group, int parameter, int value, std::string_view control) {
  if (send_) send_(state_.Profile.Modes.ProgramEdit, group, parameter, value, control);
}

std::vector<std::string> MossEditor::PopupTexts(int entry) {
  const MossParamDescriptor& d = Entry(entry);
  if (d.Kind != MossControlKind::PopupList) return {};
  std::vector<std::string> out;
  // Values count from 0, not MinValue: a range of 2 to 5 gives four texts, for 0 to 3.
  for (int k = 0; k <= d.MaxValue - d.MinValue; ++k) out.push_back(GetMossParText(entry, k));
  return out;
}

void MossEditor::ParXCHANGE(int entry, int value) {
  const MossParamDescriptor& d = Entry(entry);
  if (!d.IsParameter()) return;
  const MossPageState& p = state_.Moss.Page;
  int parameter = d.Index;
  // Groups 62 to 74 serve both oscillators: with an offset of 10, index 5 stays 5 for oscillator 0
  // and becomes 15 for oscillator 1.
  if (d.Group >= 62 && d.Group <= 74) parameter += p.MossOsc2IndexOffset * p.MossSelectedOsc;
  SendParameter(d.Group, parameter, value, d.Label);
}

void MossEditor::EnsureProgram() {
  if (state_.Program.CurrentMossProgram.empty()) state_.Program.CurrentMossProgram = MakeInitialMossProgram();
}

void MossEditor::Act(ViewAction a) {
  if (a != ViewAction::ShowMossPage) return;
  ShowOscillatorPage(state_.Moss.Page.MossSelectedOsc);
  if (ProgramShown) ProgramShown();
}

}  // namespace pel
