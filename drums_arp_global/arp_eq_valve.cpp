/*
 * Finds, formats and sends the parameters of the item in use, with the mode number in the
 * application state as the switch. The section readers return pointers into the live edit buffers,
 * so a result has to be fetched again after the mode or CurrentArpeggiator changes. Senders cover
 * fewer modes than readers: in the plain program and combination modes a section can be shown, but
 * nothing is sent. The category menus stand apart and pass a chosen number either to a tagged
 * window or to an editor.
 */
#include "drums_arp_global/arp_eq_valve.h"

#include "app/application.h"
#include "app/formatters.h"
#include "app/item_names.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "drums_arp_global/arp_state.h"
#include "midi/midi_sender.h"
#include "program/program_editor.h"
#include "program/program_state.h"

namespace pel {
namespace {

// Tenths with exactly one decimal ("0.0", "-3.0").
std::string OneDecimal(int tenths) {
  // The sign is taken off first because -5 / 10 is 0 and would lose it; -5 comes out as "-0.5".
  const int a = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

// Tenths without a trailing zero ("0.5", "1", "10").
std::string TenthsNumber(int tenths) {
  std::string s = std::to_string(tenths / 10);
  if (tenths % 10) s += "." + std::to_string(tenths % 10);
  return s;
}

// A number with a leading blank where the sign would be (" 64", "-3").
std::string SignedText(int v) { return (v >= 0 ? " " : "") + std::to_string(v); }

bool InMode(const Application& app, int mode) { return app.State().Edit.CurrentMode == mode; }

}  // namespace

// The mode numbers come from the model profile at run time, so they are compared in turn; a switch
// would need constant labels.
SectionOwner SectionOwnerOf(const Application& app) {
  const ModeNumbers& m = app.State().Profile.Modes;
  const int mode = app.State().Edit.CurrentMode;
  if (mode == m.Program || mode == m.ProgramEdit) return SectionOwner::Program;
  if (mode == m.Combi || mode == m.CombiEdit) return SectionOwner::Combi;
  if (mode == m.Sequencer) return SectionOwner::Song;
  return SectionOwner::None;
}

namespace {
// Precondition: the edit buffer of the current mode is filled, as it is dereferenced at once.
// Program and None both give null, so callers deal with Program first.
const CombiSections* CombiOwnerSections(Application& app, SectionOwner o) {
  if (o == SectionOwner::Combi) return &*app.State().Combi.CombiEditBuffer;
  if (o == SectionOwner::Song) return &*app.State().Combi.SongSetupEditBuffer;
  return nullptr;
}
}  // namespace

const Bytes* ArpSectionOf(Application& app) {
  const SectionOwner o = SectionOwnerOf(app);
  if (o == SectionOwner::Program) return &app.State().Program.ProgramEditBuffer->Arp;
  const CombiSections* c = CombiOwnerSections(app, o);
  if (!c) return nullptr;
  // Any value but 1 means A, here as in the caption and the senders.
  return app.State().Arp.CurrentArpeggiator == 1 ? &c->ArpB : &c->ArpA;
}

const Bytes* ArpSettingsSectionOf(Application& app) {
  const SectionOwner o = SectionOwnerOf(app);
  if (o == SectionOwner::Program) return &app.State().Program.ProgramEditBuffer->ArpSettings;
  const CombiSections* c = CombiOwnerSections(app, o);
  return c ? &c->ArpCommon : nullptr;
}

const Bytes* EqSectionOf(Application& app) {
  const SectionOwner o = SectionOwnerOf(app);
  if (o == SectionOwner::Program) return &app.State().Program.ProgramEditBuffer->Eq;
  const CombiSections* c = CombiOwnerSections(app, o);
  return c ? &c->MasterEq : nullptr;
}

ArpCaption ArpCaptionOf(const Application& app) {
  const SectionOwner o = SectionOwnerOf(app);
  if (o == SectionOwner::Program) return {"Program Arpeggiator", 0};
  if (o == SectionOwner::None) return {"", 0};
  if (app.State().Arp.CurrentArpeggiator == 1) return {"Arpeggiator B", 2};
  return {"Arpeggiator A", 1};
}

// With 44 in byte 1 and bit 5 of byte 2 set, the pattern is 44 + 256 = 300.
int ArpPatternOf(std::string_view arp) { return rec::Get(arp, 1) + 256 * rec::GetBits(arp, 2, 5, 1); }

// Byte 2 is shared by three values: bits 0-1 hold parameter 2, bits 2-4 parameter 1, and bit 5 the
// high part of the pattern. A byte of 0x2D therefore reads as 1, 3 and 256. Parameters 6 to 9 are
// bits 0 to 3 of byte 6, and 10 to 13 are bytes 7 to 10.
int ArpValueOf(std::string_view arp, int p) {
  switch (p) {
    case 0: return ArpPatternOf(arp);
    case 1: return rec::GetBits(arp, 2, 2, 3);
    case 2: return rec::GetBits(arp, 2, 0, 2);
    case 3: return rec::Get(arp, 3);
    case 4: return rec::Get(arp, 4);
    case 5: return SignedSwing(rec::Get(arp, 5));
    case 6: case 7: case 8: case 9: return rec::GetBits(arp, 6, p - 6, 1);
    case 10: case 11: case 12: case 13: return rec::Get(arp, p - 3);
    default: return 0;
  }
}

std::string ArpValueText(Application& app, int p, int v) {
  switch (p) {
    case 0: {
      // A pattern number beyond the patterns of the model shows as a number.
      const ModelProfile& pr = app.Profile();
      if (v < 0 || v > pr.FirstUserPattern + pr.LastUserPattern) return NumberText(v);
      return GetPatternName(app.Image(), v);
    }
    case 1: {
      const std::string r = FormatNoteResolution(v);
      return r.empty() ? NumberText(v) : r;
    }
    case 2: return NumberText(v + 1);
    case 3: return v == 101 ? "STEP" : NumberText(v) + "%";
    case 4: return FormatKeyStep(v);
    case 10: case 11: return FormatNoteName(v);
    default: return NumberText(v);
  }
}

void SendArpParameter(Application& app, int p, int value) {
  const ModeNumbers& m = app.Profile().Modes;
  const GroupNumbers& g = app.Profile().Groups;
  // Combinations and songs have a parameter group for each arpeggiator; a program has a single
  // one, so ab plays no part there.
  const int ab = app.State().Arp.CurrentArpeggiator == 1 ? 1 : 0;
  if (InMode(app, m.ProgramEdit))
    app.Midi().SendProgramParameter(m.ProgramEdit, g.Program.Arp, p, value);
  else if (InMode(app, m.CombiEdit))
    app.Midi().SendCombiParameter(m.CombiEdit, ab ? g.Combi.ArpB : g.Combi.Arp, p, value);
  else if (InMode(app, m.Sequencer))
    app.Midi().SendSongParameter(m.Sequencer, ab ? g.Song.ArpB : g.Song.Arp, p, value);
}

// A and B share one settings group per mode, so CurrentArpeggiator is not consulted.
void SendArpSettingsParameter(Application& app, int p, int value) {
  const ModeNumbers& m = app.Profile().Modes;
  const GroupNumbers& g = app.Profile().Groups;
  if (InMode(app, m.ProgramEdit))
    app.Midi().SendProgramParameter(m.ProgramEdit, g.Program.ArpSettings, p, value);
  else if (InMode(app, m.CombiEdit))
    app.Midi().SendCombiParameter(m.CombiEdit, g.Combi.ArpSettings, p, value);
  else if (InMode(app, m.Sequencer))
    app.Midi().SendSongParameter(m.Sequencer, g.Song.ArpSettings, p, value);
}

int* ArpSwitchState(Application& app, int p) {
  if (p < 0 || p > 13) return nullptr;
  // Column 1 or 2 picks A or B in a table that combinations and songs share. Programs keep a table
  // of their own, which also answers when the mode has no owner.
  const int column = ArpCaptionOf(app).Column;
  if (column == 0) return &app.State().Program.ArpSwitchStates[static_cast<std::size_t>(p)];
  return &app.State().Combi.ArpSwitchStates[static_cast<std::size_t>(p)][static_cast<std::size_t>(column)];
}

std::string EqChannelText(int v) { return v >= 0 && v <= 16 ? FormatChannel(v) : NumberText(v); }

std::string EqValueText(Application& app, int byte, int v) {
  switch (byte) {
    // Half-decibel steps, already signed by the caller: -6 becomes -30 tenths, shown as -3.0 dB.
    case 1: case 2: case 3: return OneDecimal(v * 5) + " dB ";
    // Each frequency byte has its own start and step: 49 here gives 1000 Hz, while the next byte
    // reaches that at 7.
    case 4: return NumberText(v * 20 + 20) + " Hz ";
    case 5: return NumberText(v * 100 + 300) + " Hz ";
    case 6: return NumberText(v * 100 + 500) + " Hz ";
    case 7: return TenthsNumber(5 + v);
    case 8: case 9: {
      // A source beyond the table shows as a number.
      const auto& names = app.State().Names.DmodSourceNames;
      return v >= 0 && v < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(v)] : NumberText(v);
    }
    case 10: return EqChannelText(v);
    default: return {};
  }
}

// The case order must match ValveLabel and the parameter offsets in Send_Korg_Valve, since one
// index serves all three. The pointer leads into the application state, so writing through it
// changes the shared value.
int* ValveValue(Application& app, int index) {
  ValveSettings& v = app.State().Program.Valve;
  switch (index) {
    case 0: return &v.ValveOn;
    case 1: return &v.ValvePlacement;
    case 2: return &v.ValveInputTrim;
    case 3: return &v.ValveUltraBoost;
    case 4: return &v.ValveGain;
    case 5: return &v.ValveOutputLevel;
    case 6: return &v.ValveUltraPan;
    case 7: return &v.ValveBusSelect;
    case 8: return &v.ValveSend1Level;
    case 9: return &v.ValveSend2Level;
    case 10: return &v.ValveMidiChannel;
    default: return nullptr;
  }
}

std::string ValveLabel(int index, int value) {
  switch (index) {
    case 0: return value ? "ON" : "OFF";
    case 1: return value == 0 ? "Insert" : value == 1 ? "Final" : SignedText(value);
    case 7:
      if (value == 0) return "L/R";
      if (value >= 1 && value <= 5) return "IFX " + SignedText(value);
      if (value == 6) return "OUT 1";
      if (value == 7) return "OUT 2";
      if (value == 8) return "1/2";
      if (value == 9) return "OFF";
      return SignedText(value);
    case 10: return value == 16 ? "GLB CHN" : "Chn. " + SignedText(value);
    default: return SignedText(value);
  }
}

void Send_Korg_Valve(Application& app, int index, int value) {
  const ModeNumbers& m = app.Profile().Modes;
  const int mode = app.State().Edit.CurrentMode;
  if (mode == m.ProgramEdit) {
    // Index 4 goes out as parameter 14 here and as 17 in combination edit. Index 10, the MIDI
    // channel, is sent only there.
    if (index < 0 || index > 9) return;
    app.Midi().SendModeParameter(mode, app.State().Edit.CurrentProgramIsMoss ? 78 : 36, 10 + index, value, true);
  } else if (mode == m.CombiEdit) {
    if (index < 0 || index > 10) return;
    app.Midi().SendModeParameter(mode, 18, 13 + index, value, true);
  }
}

void CategoryMenus::Choose(Application& app, bool combi, int n) {
  // A number out of range leaves the tag in place for the next choice.
  if (n < 0 || n > 15) return;
  std::string& tag = combi ? CombiTag : ProgramTag;
  const std::string who = tag;
  // The tag counts for one choice; it is copied and cleared before any callback runs, so a
  // callback may set a new one.
  tag.clear();
  auto& targets = combi ? CombiTargets : ProgramTargets;
  // The MOSS tags and the library tags reach their windows only once those
  // have registered; until then they do nothing.
  if (who == "l" || who == "p" || (!combi && (who == "m" || who == "moss"))) {
    auto it = targets.find(who);
    if (it != targets.end() && it->second) it->second(n);
    return;
  }
  if (combi) {
    // A non-empty result from SetCategory skips the display callback.
    if (!app.Combi().SetCategory(n).empty()) return;
    if (ShowCombiCategory) ShowCombiCategory(n);
  } else {
    if (!app.Program().SetCategory(n).empty()) return;
    if (ShowProgramCategory) ShowProgramCategory(n);
  }
}

}  // namespace pel
