/*
 * Fakes for a program editor's view, texts and services that let a test check behaviour as plain
 * lines of text. The view and the services add a line to Calls for each request they record, in
 * the order made, and the view also keeps the latest text of each control. The texts fake answers
 * with the kind's name and the number, so an expected line shows which text was picked and for
 * what value.
 */
#include "support/program_fakes.h"

#include <algorithm>
#include <cstdio>

#include "support/view_names.h"

namespace pel::test {

Bytes PatternedRecord(int n) {
  Bytes b(static_cast<std::size_t>(n), '\0');
  // Gives 3, 10, 17 and so on, wrapping from 255 (i = 36) to 6. As 7 is odd, no value comes back
  // within 256 bytes, so a byte copied from a nearby wrong place shows up.
  for (int i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + 3) & 0xFF);
  return b;
}

// The one spelling of a control in both Calls and Texts: the bare name without an index, else the
// name with it, as in "(3)".
std::string ControlKey(Ctl c, int index) {
  std::string s(CtlName(c));
  if (index != kNoIndex) s += "(" + std::to_string(index) + ")";
  return s;
}

void RecordingProgramView::SetText(Ctl c, int index, const std::string& text) {
  Calls.push_back(ControlKey(c, index) + "=" + text);
  // Calls keeps each text set, while this keeps only the last one.
  Texts[ControlKey(c, index)] = text;
}
void RecordingProgramView::SetValue(Ctl c, int index, int value) {
  // The ":=" keeps a value apart from a text: value 5 ends in ":=5", text "5" in "=5".
  Calls.push_back(ControlKey(c, index) + ":=" + std::to_string(value));
}
void RecordingProgramView::SetPicture(Ctl c, int index, Pictures set, int state) {
  Calls.push_back(ControlKey(c, index) + "=" + std::string(PicturesName(set)) + "(" + std::to_string(state) + ")");
}
void RecordingProgramView::SetEnabled(Ctl c, int index, bool on) {
  Calls.push_back(ControlKey(c, index) + ".Enabled=" + (on ? "1" : "0"));
}
void RecordingProgramView::SetVisible(Ctl c, int index, bool on) {
  Calls.push_back(ControlKey(c, index) + ".Visible=" + (on ? "1" : "0"));
}
void RecordingProgramView::SetTextColour(Ctl c, int index, int bbggrr) {
  char hex[16];
  // Always at least six digits, blue first: 255 gives "0000FF", which is pure red.
  std::snprintf(hex, sizeof hex, "%06X", bbggrr);
  Calls.push_back(ControlKey(c, index) + ".Colour=" + hex);
}
void RecordingProgramView::Act(ViewAction a) { Calls.emplace_back(ViewActionName(a)); }
void RecordingProgramView::UpdateCon(int control, int value, const std::string& text) {
  Calls.push_back("UpdateCon(" + std::to_string(control) + "," + std::to_string(value) + "," + text + ")");
}
// The line must match whole, and the answer says nothing about how often or in what order it was
// recorded.
bool RecordingProgramView::Has(const std::string& line) const {
  return std::find(Calls.begin(), Calls.end(), line) != Calls.end();
}
std::string RecordingProgramView::TextOf(Ctl c, int index) const {
  auto it = Texts.find(ControlKey(c, index));
  // A control never set and one last set to an empty text both give "". Has, with the line ending
  // in "=", tells them apart.
  return it == Texts.end() ? std::string() : it->second;
}

namespace {
// The switch has no default, so a compiler can warn when a new kind lacks a case; until it gets
// one, its texts read "?(value)".
std::string_view TextKindName(TextKind k) {
  switch (k) {
    case TextKind::Pan: return "Pan";
    case TextKind::BusSelect: return "BusSelect";
    case TextKind::OutputBus: return "OutputBus";
    case TextKind::MfxRouting: return "MfxRouting";
    case TextKind::MfxChainOutput: return "MfxChainOutput";
    case TextKind::MemoryPrefix: return "MemoryPrefix";
    case TextKind::ProgramMode: return "ProgramMode";
    case TextKind::PolyMono: return "PolyMono";
    case TextKind::Priority: return "Priority";
    case TextKind::ToggleMoment: return "ToggleMoment";
    case TextKind::FilterType: return "FilterType";
    case TextKind::KeyName: return "KeyName";
    case TextKind::NoteName: return "NoteName";
    case TextKind::KeyStep: return "KeyStep";
    case TextKind::OctaveFoot: return "OctaveFoot";
    case TextKind::Tenths: return "Tenths";
    case TextKind::LfoResolution: return "LfoResolution";
    case TextKind::DelayTime: return "DelayTime";
    case TextKind::NoteResolution: return "NoteResolution";
    case TextKind::EffectTypeName: return "EffectTypeName";
    case TextKind::LfoWaveName: return "LfoWaveName";
    case TextKind::AmsSourceName: return "AmsSourceName";
    case TextKind::ScaleTypeName: return "ScaleTypeName";
    case TextKind::SwAssignName: return "SwAssignName";
    case TextKind::KnobAssignName: return "KnobAssignName";
    case TextKind::DmodSourceName: return "DmodSourceName";
    case TextKind::ProgramCategoryName: return "ProgramCategoryName";
    case TextKind::PatternName: return "PatternName";
    case TextKind::DrumKitName: return "DrumKitName";
  }
  return "?";
}
}  // namespace

// Kind Pan with value 64 gives "Pan(64)".
std::string NamingProgramTexts::Text(TextKind kind, int value) const {
  return std::string(TextKindName(kind)) + "(" + std::to_string(value) + ")";
}
std::string NamingProgramTexts::MultisampleName(int n, int memory) const {
  // The slash keeps the two numbers apart: 1 and 12 give "MS1/12", 11 and 2 give "MS11/2".
  return "MS" + std::to_string(n) + "/" + std::to_string(memory);
}

Bytes RecordingProgramServices::GetDefaultMfxBlock(int type) const {
  // Types outside 1 to 102 get an empty block, so a caller can be tested on a type without
  // defaults.
  if (type < 1 || type > 102) return {};
  // The block is 19 bytes long. Type 5 gives sixteen bytes of 5, then 5, 80 and 0, so a test can
  // see from the bytes which type's defaults were put in place.
  Bytes b(16, static_cast<char>(type));  // parameters carry the type's number
  b += static_cast<char>(type);
  b += static_cast<char>(80);
  b += '\0';
  return b;
}
// The block is left out of the line, so a test sees only the slot and type here.
void RecordingProgramServices::ShowMfxType(std::string_view block, int slot, int type) {
  Calls.push_back("ShowMfxType(" + std::to_string(slot) + "," + std::to_string(type) + ")");
}
void RecordingProgramServices::SetMfxParameter(Bytes& block, int slot, int p, int hi, int lo) {
  Calls.push_back("SetMfxParameter(" + std::to_string(slot) + "," + std::to_string(p) + "," + std::to_string(hi) + "," +
                  std::to_string(lo) + ")");
  // Leaves a mark in the caller's own block, so a test can see that the changed block is the one
  // kept. The place is the same whichever parameter p names, and hi appears only in the line.
  rec::Set(block, 1, lo);
}
// Only records the request; no data is changed.
void RecordingProgramServices::UpdateMossPar(int group, int p, int hi, int lo) {
  Calls.push_back("UpdateMossPar(" + std::to_string(group) + "," + std::to_string(p) + "," + std::to_string(hi) +
                  "," + std::to_string(lo) + ")");
}

}  // namespace pel::test
