/*
 * Holds the program being edited as separate sections and converts between that form and a whole
 * record. A load checks the record, cuts it up by the model's layout, stores the sections,
 * refreshes the views and then tells the services; BuildCurrentProgram joins the sections back in
 * record order. Later edits run inside ProgramEditBuffer.Change, whose hook passes them on to the
 * services. Captions depend on the oscillator mode and multisample memory, so those are stored
 * before the numbers that need them. Views are optional pointers, so the state is updated even
 * when there is no window to show it.
 */
#include "program/program_editor.h"

#include "app/record_forms.h"
#include "app/record_rules.h"

namespace pel {
namespace {

// Blue is the high byte here, so full blue and green without red is cyan; read as RRGGBB the same
// number would be yellow.
constexpr int kCyan = 0xFFFF00;  // BBGGRR
constexpr int kBlack = 0;
// The voice block is the tail of a MOSS record: 604 bytes less these 400 leaves 204 for the name,
// effects, EQ and arpeggiator sections before it.
constexpr int kMossVoiceLength = 400;
constexpr std::size_t kNameLength = 16;

// An envelope level byte as the graphs draw it: the byte read as signed
// (a byte above 99 stands for byte - 256), minus 99.
int GraphLevel(int b) { return b <= 99 ? b - 99 : b - 355; }

}  // namespace

int DrumKitOfSampleNumber(int modelCode, int n) {
  // Numbers 64 to 72 are lifted out to 144-152, and the rest close the gap they leave: 72 gives
  // 152, while 73 gives 64 and so carries on from 63.
  if ((modelCode == kModelTritonStudio || modelCode == kModelTritonRack) && n > 63) return n <= 72 ? n + 80 : n - 9;
  return n;
}

// Without services the editor uses its own do-nothing object, so services_ is never null and is
// called without a test. The hook reads services_ when it runs, so a later SetServices takes
// effect without hooking again.
ProgramEditor::ProgramEditor(AppState& state, const ProgramTexts& texts, ProgramServices* services)
    : state_(state), texts_(texts), services_(services ? services : &noServices_) {
  // Every change of the buffer on its road is told to its document.
  state_.Program.ProgramEditBuffer.Hook(this,
                                       [this](EditPace pace) { services_->EditBufferChanged(pace, EditBufferKey()); });
}

// The hook captured this editor, so it has to be removed before the editor is gone.
ProgramEditor::~ProgramEditor() { state_.Program.ProgramEditBuffer.Unhook(this); }

void ProgramEditor::UpdateProgram(std::string_view body) {
  // ApplyParameterChange reaches the sections through Sections(), so the lambda's argument is
  // unused. Running it inside Change is what gets the edit reported through the hook.
  state_.Program.ProgramEditBuffer.Change([&](ProgramSections&) { ApplyParameterChange(body); }, EditPace::ThisTurn);
}

bool ProgramEditor::IsWholeRecordLength(std::size_t n) const {
  const ModelProfile& p = state_.Profile;
  if (n == static_cast<std::size_t>(p.ProgramRecordLength())) return true;
  // The MOSS length is accepted beside the model's own length, except on the LE, which takes only
  // its own.
  return !p.IsLE() && n == static_cast<std::size_t>(form::kMossProgram);
}

bool ProgramEditor::OutputMixShown() const { return views_.OutputMix && views_.OutputMix->IsVisible(); }
// A hidden window counts as closed and is not updated, so callers test the returned pointer rather
// than views_.Arp.
ProgramView* ProgramEditor::ArpWindow() const {
  return views_.Arp && views_.Arp->IsVisible() ? views_.Arp : nullptr;
}
ProgramView* ProgramEditor::EqWindow() const { return views_.Eq && views_.Eq->IsVisible() ? views_.Eq : nullptr; }
ProgramView* ProgramEditor::OscPageFor(int o) const {
  // The page shows one oscillator at a time, so a change to the other one gets null and must not
  // be drawn on it.
  return o == state_.Program.CurrentOscillator ? views_.OscPage : nullptr;
}

// ---------------------------------------------------------------------------
// Loading and building

std::string ProgramEditor::RecordFault(std::string_view record) const {
  const ModelProfile& p = state_.Profile;
  // The length is tested first, so the form check only sees records of a length the editor knows.
  if (!IsWholeRecordLength(record.size()))
    return "it is " + std::to_string(record.size()) + " bytes long; the " + p.ModelName + " edits programs of " +
           std::to_string(p.ProgramRecordLength()) + " bytes" +
           (p.IsLE() ? "" : " (MOSS programs of " + std::to_string(form::kMossProgram) + ")");
  return ProgramRecordFault(record);
}

bool ProgramEditor::LoadProgramIntoEditor(const EditLoadKey&, std::string_view record, std::string* why) {
  // The whole check comes before the first write, which is why a refused record leaves the buffer
  // and the views as they were.
  if (std::string fault = RecordFault(record); !fault.empty()) {
    if (why) *why = std::move(fault);
    return false;
  }
  // Built before any section is overwritten, because the services are told what the buffer held
  // earlier. It is empty on the first load.
  const Bytes before = BuildCurrentProgram();
  const ProgramLayout& L = state_.Profile.Program;
  ProgramEditing& E = state_.Program;
  // Stays set through all the redraws below and is cleared on the last lines. A return added in
  // between would have to clear it too.
  state_.Run.ApplyingReceivedData = true;

  // Positions in a record count from 1, so this takes its first 16 bytes.
  PP_Name_Par(rec::Mid(record, 1, 16));
  for (int slot = 0; slot < 5; ++slot) PP_InsertFX_Par(slot, rec::Mid(record, L.IfxStarts[static_cast<std::size_t>(slot)], 24));
  PP_MasterFX1_Par(rec::Mid(record, L.MfxStarts[0], 20));
  PP_MasterFX2_Par(rec::Mid(record, L.MfxStarts[1], 20));
  PP_MasterFXO_Par(rec::Mid(record, L.MfxRouting.start, L.MfxRouting.length));
  // The effect windows are shown only once all the effect blocks and the routing are stored, so
  // none of them draws a mix of the old and new program.
  for (ProgramView* w : views_.Effect)
    if (w) w->Act(ViewAction::ShowMe);
  if (state_.Run.ExtremeFeatures && views_.Valve) views_.Valve->Act(ViewAction::ShowValve);
  Sections().Eq = rec::Mid(record, L.Eq.start, L.Eq.length);
  if (ProgramView* w = EqWindow()) w->Act(ViewAction::UpdateEQ);
  PP_ArpPar_Par(rec::Mid(record, L.ArpSettings.start, L.ArpSettings.length));
  PP_Arp_Par(rec::Mid(record, L.Arp.start, L.Arp.length));

  // The length alone tells the two kinds of program apart. The flag set here later decides which
  // sections BuildCurrentProgram joins.
  if (record.size() == static_cast<std::size_t>(form::kMossProgram)) {
    E.BufferHoldsMoss = true;
    state_.Edit.CurrentProgramIsMoss = true;
    PP_Moss_Par(record);
  } else {
    E.BufferHoldsMoss = false;
    // Cleared before the common section is applied: PROGRAMMODE can call ChangeOSC, which reads
    // this flag and would otherwise label a regular program "MOSS".
    state_.Edit.CurrentProgramIsMoss = false;
    ProgramSections& B = Sections();
    // The common section first: the multisample captions depend on its mode.
    PP_Common_Par(rec::Mid(record, L.Common.start, L.Common.length));
    PP_PitchEG_Par(rec::Mid(record, L.PitchEg.start, L.PitchEg.length));
    for (int o = 0; o < 2; ++o) {
      const auto u = static_cast<std::size_t>(o);
      auto mid = [&](const SectionRange& r) { return rec::Mid(record, r.start, r.length); };
      PP_Osc_Par(o, mid(L.Multisample[u]));
      // Sections without a summary to show or a value to derive are stored directly; the others go
      // through their PP_ method.
      B.Lfo[u][0] = mid(L.Lfo1[u]);
      B.Lfo[u][1] = mid(L.Lfo2[u]);
      PP_OscPitch_Par(o, mid(L.Pitch[u]));
      B.Filter[u] = mid(L.Filter[u]);
      B.FilterAB[u][0] = mid(L.FilterA[u]);
      B.FilterAB[u][1] = mid(L.FilterB[u]);
      PP_OscFilterEG_Par(o, mid(L.FilterEg[u]));
      B.FilterKeyTrack[u] = mid(L.FilterKeyTrack[u]);
      PP_OscAMP_Par(o, mid(L.Amp[u]));
      PP_OscAMPEG_Par(o, mid(L.AmpEg[u]));
      B.AmpKeyTrack[u] = mid(L.AmpKeyTrack[u]);
      PP_OscOUT_Par(o, mid(L.Output[u]));
    }
    PP_EndRes_Par(rec::Mid(record, L.Trailer.start, L.Trailer.length));
    // Refreshed once, after both oscillators are stored, so the page never draws from a
    // half-loaded program.
    if (views_.OscPage) views_.OscPage->Act(ViewAction::RefreshOscillatorPage);
  }
  // Set only when all sections are in, and before the services are told, so that a
  // BuildCurrentProgram call made from there yields the new record instead of nothing.
  E.BufferLoaded = true;
  services_->EditBufferLoaded(before, EditBufferKey());
  state_.Run.ApplyingReceivedData = false;
  return true;
}

Bytes ProgramEditor::BuildCurrentProgram() const {
  const ProgramEditing& E = state_.Program;
  // Empty means "no valid record" throughout this method, so callers must not take an empty result
  // for a program.
  if (!E.BufferLoaded) return {};
  const ProgramSections& B = Buffer();
  const bool le = state_.Profile.IsLE();
  // Built on every edit (the edit buffer's changed mark follows it): one
  // allocation, and the record is moved out, not copied.
  Bytes out;
  // The MOSS length is the larger of the sizes built here, so one reservation serves both kinds.
  out.reserve(static_cast<std::size_t>(form::kMossProgram));
  // The appends must follow the record's own order without gaps, since no positions are written
  // here. A section added to the load needs its matching place in this sequence.
  out += B.Name;
  // An LE record has a single insert effect block, so slots 1 to 4 are left out of it. Slots 5 and
  // 6, the master effects, follow on each model.
  for (int slot = 0; slot < (le ? 1 : 5); ++slot) out += B.Effect[static_cast<std::size_t>(slot)];
  out += B.Effect[5];
  out += B.Effect[6];
  out += B.MfxRouting;
  out += B.Eq;
  out += B.ArpSettings;
  out += B.Arp;
  if (E.BufferHoldsMoss) {
    // A MOSS program whose voice block is not held is not built: nothing
    // made up stands in for it.
    if (B.MossVoice.empty()) return {};
    out += B.MossVoice;
    // Catches a section of the wrong size anywhere before the voice block as well as in it.
    if (out.size() != static_cast<std::size_t>(form::kMossProgram)) return {};
    return out;
  }
  out += B.Common;
  out += B.PitchEg;
  for (int o = 0; o < 2; ++o) {
    const auto u = static_cast<std::size_t>(o);
    out += B.Osc[u];
    out += B.Lfo[u][0];
    out += B.Lfo[u][1];
    out += B.Pitch[u];
    out += B.Filter[u];
    out += B.FilterAB[u][0];
    out += B.FilterAB[u][1];
    out += B.FilterEg[u];
    out += B.FilterKeyTrack[u];
    out += B.Amp[u];
    out += B.AmpEg[u];
    out += B.AmpKeyTrack[u];
    out += B.Output[u];
  }
  out += B.EndRes;
  // A section of the wrong size would shift every later byte: build nothing.
  if (out.size() != static_cast<std::size_t>(state_.Profile.ProgramRecordLength())) return {};
  return out;
}

// ---------------------------------------------------------------------------
// Parts put in

bool ProgramEditor::HoldsWholeProgram() const { return state_.Program.BufferLoaded; }

std::string ProgramEditor::PutEffects(const EffectPatch& patch) {
  if (!HoldsWholeProgram()) return "no program is being edited";
  // The patch is tried on copies, and these replace the buffer's blocks only when it is accepted.
  // A patch that fails halfway therefore leaves no trace.
  std::array<Bytes, 7> effects = Buffer().Effect;
  Bytes routing = Buffer().MfxRouting;
  if (std::string why = PatchEffects(effects, routing, patch, state_.Profile.IsLE()); !why.empty()) return why;
  state_.Program.ProgramEditBuffer.Change([&](ProgramSections& b) {
    b.Effect = std::move(effects);
    b.MfxRouting = std::move(routing);
  });
  return {};
}

std::string ProgramEditor::PutName(std::string_view name) {
  if (!HoldsWholeProgram()) return "no program is being edited";
  if (std::string why = SectionFault(name, Buffer().Name, kNameLength, "the name", "program"); !why.empty()) return why;
  state_.Program.ProgramEditBuffer.Change([&](ProgramSections& b) { b.Name = Bytes(name); });
  return {};
}

std::string ProgramEditor::SetCategory(int category) {
  // The category is judged first, so an invalid one is reported as such even while no program is
  // held.
  if (std::string why = CategoryFault(category); !why.empty()) return why;
  const SectionRange& c = state_.Profile.Program.Common;
  if (!HoldsWholeProgram() || Buffer().Common.size() != static_cast<std::size_t>(c.length))
    return "no program is being edited";
  // The category takes bits 0-3 of its byte; the other bits stay.
  const int at = state_.Profile.Program.CategoryOffset - c.start + 1;
  // Both offsets count from 1, hence the + 1 above: a section starting at 101 with its category at
  // 103 would give byte 3, the one PP_Common_Par reads. Setting category 2 in a byte of 0x35
  // leaves 0x32.
  state_.Program.ProgramEditBuffer.Change([&](ProgramSections& b) { rec::SetBits(b.Common, at, 0, 4, category); });
  return {};
}

void ProgramEditor::TakeMossVoice() {
  const ProgramEditing& E = state_.Program;
  // A copy of the wrong size is ignored and the held voice block stays, since a short block would
  // make BuildCurrentProgram return nothing.
  if (!E.BufferHoldsMoss || E.CurrentMossProgram.size() != static_cast<std::size_t>(form::kMossProgram)) return;
  // Only the voice block is taken over; the name, effects and arpeggiator stay as the buffer has
  // them.
  Sections().MossVoice = rec::Mid(E.CurrentMossProgram, state_.Profile.Program.Common.start, kMossVoiceLength);
}

// ---------------------------------------------------------------------------
// Sections by start

Bytes* ProgramEditor::SectionAt(int start) {
  // Shares the const lookup. The cast only drops the const added for that call, as the sections
  // belong to the non-const state_. The pointer leads into the live buffer, so writes through it
  // belong inside Change.
  return const_cast<Bytes*>(static_cast<const ProgramEditor*>(this)->SectionAt(start));
}

const Bytes* ProgramEditor::SectionAt(int start) const {
  const ProgramLayout& L = state_.Profile.Program;
  const ProgramSections& B = Buffer();
  // Keeps a start of 0 from matching a layout range that is itself 0.
  if (start <= 0) return nullptr;
  if (start == L.Common.start) return &B.Common;
  if (start == L.PitchEg.start) return &B.PitchEg;
  for (std::size_t o = 0; o < 2; ++o) {
    if (start == L.Multisample[o].start) return &B.Osc[o];
    if (start == L.Lfo1[o].start) return &B.Lfo[o][0];
    if (start == L.Lfo2[o].start) return &B.Lfo[o][1];
    if (start == L.Pitch[o].start) return &B.Pitch[o];
    if (start == L.Filter[o].start) return &B.Filter[o];
    if (start == L.FilterA[o].start) return &B.FilterAB[o][0];
    if (start == L.FilterB[o].start) return &B.FilterAB[o][1];
    if (start == L.FilterEg[o].start) return &B.FilterEg[o];
    if (start == L.FilterKeyTrack[o].start) return &B.FilterKeyTrack[o];
    if (start == L.Amp[o].start) return &B.Amp[o];
    if (start == L.AmpEg[o].start) return &B.AmpEg[o];
    if (start == L.AmpKeyTrack[o].start) return &B.AmpKeyTrack[o];
    if (start == L.Output[o].start) return &B.Output[o];
  }
  return nullptr;
}

namespace {
// Must know the same starts as SectionAt: a section added there but not here would get length 0,
// and SetProgramSection would refuse its proper text.
int SectionLength(const ProgramLayout& L, int start) {
  if (start == L.Common.start) return L.Common.length;
  if (start == L.PitchEg.start) return L.PitchEg.length;
  for (std::size_t o = 0; o < 2; ++o)
    for (const SectionRange* r : {&L.Multisample[o], &L.Lfo1[o], &L.Lfo2[o], &L.Pitch[o], &L.Filter[o], &L.FilterA[o],
                                  &L.FilterB[o], &L.FilterEg[o], &L.FilterKeyTrack[o], &L.Amp[o], &L.AmpEg[o],
                                  &L.AmpKeyTrack[o], &L.Output[o]})
      if (r->start == start) return r->length;
  return 0;
}
}  // namespace

Bytes ProgramEditor::GetProgramSection(int start) const {
  const Bytes* s = SectionAt(start);
  return s ? *s : Bytes{};
}

bool ProgramEditor::SetProgramSection(int start, std::string_view text) {
  Bytes* s = SectionAt(start);
  // A text of another length would shift the later bytes of the joined record, and
  // BuildCurrentProgram would then return nothing.
  if (!s || text.size() != static_cast<std::size_t>(SectionLength(state_.Profile.Program, start))) return false;
  state_.Program.ProgramEditBuffer.Change([&](ProgramSections&) { *s = Bytes(text); });
  return true;
}

void ProgramEditor::MirrorSectionClipboard(int start) {
  const ProgramLayout& L = state_.Profile.Program;
  auto& clip = state_.Program.SectionClipboard;
  const int off = L.Osc2SectionOffset;
  // Copied by value because the writes below go into the same container.
  const Bytes entry = clip[start];
  // The two oscillators' sections lie a fixed distance apart, so adding or subtracting it finds
  // the twin. The ranges run from the multisample to the output section, so the common and pitch
  // EG sections are not mirrored.
  if (start >= L.Multisample[0].start && start <= L.Output[0].start) clip[start + off] = entry;
  if (start >= L.Multisample[1].start && start <= L.Output[1].start) clip[start - off] = entry;
  const int lfos[] = {L.Lfo1[0].start, L.Lfo2[0].start, L.Lfo1[1].start, L.Lfo2[1].start};
  const int filters[] = {L.FilterA[0].start, L.FilterB[0].start, L.FilterA[1].start, L.FilterB[1].start};
  // A copied LFO is offered to all four LFOs and a copied filter A or B to all four filters,
  // across both oscillators. The loops count on exactly four starts in each list.
  for (const auto* group : {lfos, filters}) {
    bool member = false;
    for (int i = 0; i < 4; ++i) member = member || group[i] == start;
    if (member)
      for (int i = 0; i < 4; ++i) clip[group[i]] = entry;
  }
}

// ---------------------------------------------------------------------------
// Page properties

void ProgramEditor::PP_Name_Par(std::string_view s) { Sections().Name = Bytes(s); }

void ProgramEditor::PP_InsertFX_Par(int slot, std::string_view s) {
  if (slot < 0 || slot > 4) return;
  ProgramEditing& E = state_.Program;
  const auto u = static_cast<std::size_t>(slot);
  Bytes& block = Sections().Effect[u];
  block = Bytes(s);
  // Byte 17 holds the effect type and bit 6 of byte 18 the on switch, so a byte 18 of 64 means on.
  const int type = rec::Get(block, 17) % 128;
  const int on = rec::GetBits(block, 18, 6, 1);
  E.ProgramEffectOn[u] = on;
  if (ProgramView* page = views_.Page) {
    page->SetText(Ctl::ParV, 32 + slot, T(TextKind::EffectTypeName, type));
    page->SetPicture(Ctl::ParS, 33 + slot, Pictures::MagentaLed, on);
    for (int k = 0; k < 2; ++k) {
      // Bytes 23 and 24 go to a pair of controls for each slot: slot 3 fills controls 6 and 7.
      const int v = rec::Get(block, 23 + k);
      page->SetText(Ctl::InsertV, 2 * slot + k, Decimal(v));
      page->SetValue(Ctl::InsertS, 2 * slot + k, v);
    }
  }
  if (state_.Run.ExtremeFeatures) {
    ValveSettings& V = E.Valve;
    const int b19 = rec::Get(block, 19), b20 = rec::Get(block, 20);
    // The valve settings are spread over bytes 19 and 20 of the five insert blocks. Slot 0 packs
    // two switches into byte 19, so a value of 3 sets both; the other slots hold one value a byte.
    // The default case is slot 4, as the range was checked on entry.
    switch (slot) {
      case 0: V.ValveOn = b19 & 1; V.ValvePlacement = (b19 >> 1) & 1; break;
      case 1: V.ValveInputTrim = b19; V.ValveUltraBoost = b20; break;
      case 2: V.ValveGain = b19; V.ValveOutputLevel = b20; break;
      case 3: V.ValveUltraPan = b19; V.ValveBusSelect = b20; break;
      default: V.ValveSend1Level = b19; V.ValveSend2Level = b20; break;
    }
  }
  // Outside the page test, because an effect window is a view of its own and must follow the block
  // even without the page.
  if (ProgramView* w = views_.Effect[u]) w->SetPicture(Ctl::S_Ci, kNoIndex, Pictures::RedLed, on);
  services_->ShowMfxType(block, slot, type);
}

namespace {
// What differs between the two master effects: the slot in the effect array and the page's control
// numbers for its type text and its lamp.
struct MfxPlace {
  int slot, typeLabel, switchPicture;
};
constexpr MfxPlace kMfx1{5, 56, 57};
constexpr MfxPlace kMfx2{6, 76, 77};
}  // namespace

// Stores and shows a master effect block. Type and on switch sit where an insert block has them,
// but there are no send values or valve settings to handle.
static void ShowMasterBlock(ProgramEditing& E, ProgramSections& B, ProgramViews& views, const ProgramTexts& texts,
                            ProgramServices& services, const MfxPlace& m, std::string_view s) {
  const auto u = static_cast<std::size_t>(m.slot);
  Bytes& block = B.Effect[u];
  block = Bytes(s);
  const int type = rec::Get(block, 17) % 128;
  const int on = rec::GetBits(block, 18, 6, 1);
  E.ProgramEffectOn[u] = on;
  if (views.Page) {
    views.Page->SetText(Ctl::ParV, m.typeLabel, texts.Text(TextKind::EffectTypeName, type));
    views.Page->SetPicture(Ctl::ParS, m.switchPicture, Pictures::GreenLed, on);
  }
  if (ProgramView* w = views.Effect[u]) w->SetPicture(Ctl::S_Ci, kNoIndex, Pictures::RedLed, on);
  services.ShowMfxType(block, m.slot, type);
}

void ProgramEditor::PP_MasterFX1_Par(std::string_view s) { ShowMasterBlock(state_.Program, Sections(), views_, texts_, *services_, kMfx1, s); }
void ProgramEditor::PP_MasterFX2_Par(std::string_view s) { ShowMasterBlock(state_.Program, Sections(), views_, texts_, *services_, kMfx2, s); }

void ProgramEditor::PP_MasterFXO_Par(std::string_view s) {
  Bytes& r = Sections().MfxRouting;
  r = Bytes(s);
  if (ProgramView* page = views_.Page) {
    for (int k = 0; k < 2; ++k) {
      page->SetText(Ctl::ParV, 80 + k, Decimal(rec::Get(r, 1 + k)));
      page->SetValue(Ctl::TPs, 80 + k, rec::Get(r, 1 + k));
    }
  }
  // Both master effect windows show the same chain controls, so each one that exists gets all of
  // them.
  for (int slot : {5, 6}) {
    ProgramView* w = views_.Effect[static_cast<std::size_t>(slot)];
    if (!w) continue;
    // Byte 3 packs three fields: bits 0-1 the chain output, bit 2 the direction and bit 3 the
    // chain switch. A value of 14 reads as output 2, direction 1, chain on.
    const int chainOn = rec::GetBits(r, 3, 3, 1);
    const int out = rec::GetBits(r, 3, 0, 2);
    w->SetValue(Ctl::CHainON, kNoIndex, chainOn);
    w->SetPicture(Ctl::CHainON, kNoIndex, Pictures::MagentaLed, chainOn);
    w->SetText(Ctl::ChainDir, kNoIndex, T(TextKind::MfxRouting, rec::GetBits(r, 3, 2, 1)));
    w->SetText(Ctl::CHainOutV, kNoIndex, T(TextKind::MfxChainOutput, out));
    w->SetValue(Ctl::CHainOutS, kNoIndex, out);
    w->SetText(Ctl::CHainLvV, kNoIndex, Decimal(rec::Get(r, 4)));
    w->SetValue(Ctl::CHainLvS, kNoIndex, rec::Get(r, 4));
  }
}

void ProgramEditor::PP_ArpPar_Par(std::string_view s) {
  Bytes& a = Sections().ArpSettings;
  a = Bytes(s);
  state_.Program.ProgramArpOn = rec::GetBits(a, 4, 0, 1);
  if (views_.Page) views_.Page->SetPicture(Ctl::ArpS, 97, Pictures::RedLed, state_.Program.ProgramArpOn);
  if (ProgramView* w = ArpWindow()) w->Act(ViewAction::UpdateArpPar);
}

void ProgramEditor::PP_Arp_Par(std::string_view s) {
  Bytes& a = Sections().Arp;
  a = Bytes(s);
  // A nine-bit number: byte 1 gives the low eight bits and bit 5 of byte 2 adds 256, so 10 with
  // that bit set is pattern 266.
  const int pattern = rec::Get(a, 1) + 256 * rec::GetBits(a, 2, 5, 1);
  if (views_.Page) views_.Page->SetText(Ctl::ParV, 98, T(TextKind::PatternName, pattern));
  if (ProgramView* w = ArpWindow()) w->Act(ViewAction::UpdateArp);
}

void ProgramEditor::PP_Common_Par(std::string_view s) {
  Bytes& c = Sections().Common;
  c = Bytes(s);
  // The mode is the low two bits, so a byte of 6 gives mode 2. It is applied before the views
  // below are told, as they are to show the new mode.
  PROGRAMMODE(rec::Get(c, 1) % 4);
  if (views_.Page) views_.Page->SetText(Ctl::Cat, kNoIndex, T(TextKind::ProgramCategoryName, rec::Get(c, 3) % 16));
  if (views_.Common) views_.Common->Act(ViewAction::UpDateMe);
  if (OutputMixShown()) views_.OutputMix->Act(ViewAction::SwitchMode);
}

void ProgramEditor::PP_PitchEG_Par(std::string_view s) {
  Bytes& p = Sections().PitchEg;
  p = Bytes(s);
  for (int i = 0; i < 6; ++i) {
    const int b = rec::Get(p, i + 1);
    // Points 0, 2 and 5 are signed levels and the others stay as stored. A level byte of 206
    // stands for -50 and is drawn at -149.
    state_.Program.PitchEgGraph[static_cast<std::size_t>(i)] = (i == 0 || i == 2 || i == 5) ? GraphLevel(b) : b;
  }
  if (views_.PitchEg) views_.PitchEg->Act(ViewAction::UpDateMe);
}

void ProgramEditor::PP_Osc_Par(int o, std::string_view s) {
  if (o < 0 || o > 1) return;
  ProgramEditing& E = state_.Program;
  Bytes& b = Sections().Osc[static_cast<std::size_t>(o)];
  b = Bytes(s);
  // Stored before oVoiceH runs, which picks the caption by this memory; the low multisample
  // follows the same order.
  E.MultisampleMemory[0][o] = rec::Get(b, 3);
  // Six bits of byte 1 are the high part of the number: bytes 65 and 5 give 1 * 256 + 5 = 261.
  // Bytes 5 and 6 do the same for the low multisample.
  oVoiceH(o, (rec::Get(b, 1) % 64) * 256 + rec::Get(b, 2));
  E.MultisampleMemory[1][o] = rec::Get(b, 7);
  oVoiceL(o, (rec::Get(b, 5) % 64) * 256 + rec::Get(b, 6));
  oLevelH(o, rec::Get(b, 4));
  oLevelL(o, rec::Get(b, 8));
}

void ProgramEditor::PP_OscPitch_Par(int o, std::string_view s) {
  if (o < 0 || o > 1) return;
  Bytes& b = Sections().Pitch[static_cast<std::size_t>(o)];
  b = Bytes(s);
  // Only the first oscillator sets the audition octave. Its byte is signed, with 100 and above
  // negative: 244 gives -12.
  if (o == 0) {
    const int v = rec::Get(b, 1);
    state_.Program.DrumAuditionOctave = v >= 100 ? v - 256 : v;
  }
}

void ProgramEditor::PP_OscFilterEG_Par(int o, std::string_view s) {
  if (o < 0 || o > 1) return;
  Bytes& b = Sections().FilterEg[static_cast<std::size_t>(o)];
  b = Bytes(s);
  auto& graph = state_.Program.FilterEgGraph[static_cast<std::size_t>(o)];
  // Levels and plain values alternate, starting with a level, so of the nine points the even
  // indexes are shifted for the graph and the odd ones are not.
  for (int i = 0; i < 9; ++i) graph[static_cast<std::size_t>(i)] = i % 2 == 0 ? GraphLevel(rec::Get(b, i + 1)) : rec::Get(b, i + 1);
}

void ProgramEditor::PP_OscAMP_Par(int o, std::string_view s) {
  if (o < 0 || o > 1) return;
  Bytes& b = Sections().Amp[static_cast<std::size_t>(o)];
  b = Bytes(s);
  oVolume(o, rec::Get(b, 1));
}

void ProgramEditor::PP_OscAMPEG_Par(int o, std::string_view s) {
  if (o < 0 || o > 1) return;
  Bytes& b = Sections().AmpEg[static_cast<std::size_t>(o)];
  b = Bytes(s);
  auto& graph = state_.Program.AmpEgGraph[static_cast<std::size_t>(o)];
  // The same alternation as in the filter EG, but with eight points, so the last one is a plain
  // value.
  for (int i = 0; i < 8; ++i) graph[static_cast<std::size_t>(i)] = i % 2 == 0 ? GraphLevel(rec::Get(b, i + 1)) : rec::Get(b, i + 1);
}

void ProgramEditor::PP_OscOUT_Par(int o, std::string_view s) {
  if (o < 0 || o > 1) return;
  Bytes& b = Sections().Output[static_cast<std::size_t>(o)];
  b = Bytes(s);
  // The top bit of the byte is not part of the pan and is dropped: 131 shows as pan 3.
  oPan(o, rec::Get(b, 2) % 128);
  if (OutputMixShown()) views_.OutputMix->Act(ViewAction::UpDateMe);
}

void ProgramEditor::PP_EndRes_Par(std::string_view s) { Sections().EndRes = Bytes(s); }

void ProgramEditor::PP_Moss_Par(std::string_view record) {
  ProgramEditing& E = state_.Program;
  Sections().MossVoice = rec::Mid(record, state_.Profile.Program.Common.start, kMossVoiceLength);
  // The whole record is kept beside the voice block: the oscillator texts below are read from it,
  // and TakeMossVoice later carries its voice part back to the buffer.
  E.CurrentMossProgram = Bytes(record);
  if (views_.Page)
    for (int o = 0; o < 2; ++o) views_.Page->SetText(Ctl::VoiceH, o, services_->MossOscTypeText(E.CurrentMossProgram, o));
  // The MOSS page opens only in program edit mode; in other modes the load just stores the data.
  if (views_.Moss && state_.Edit.CurrentMode == state_.Profile.Modes.ProgramEdit)
    views_.Moss->Act(ViewAction::ShowMossPage);
}

// ---------------------------------------------------------------------------
// Display properties

std::string ProgramEditor::SampleCaption(int memory, int n) const {
  return MultisampleCaption(texts_, state_.Profile.MultisampleLastIndex, memory, n);
}

void ProgramEditor::oVoiceH(int o, int n) {
  if (o < 0 || o > 1) return;
  ProgramEditing& E = state_.Program;
  // Stored whatever the mode, and before the page is tested, so the number is right even when
  // nothing is shown.
  E.MultisampleNumbers[0][o] = n;
  const int mode = E.ProgramOscMode;
  ProgramView* page = views_.Page;
  if (mode == 0 || mode == 1) {
    if (page) page->SetText(Ctl::VoiceH, o, SampleCaption(E.MultisampleMemory[0][o], n));
  } else if (mode == 2) {
    if (page) page->SetText(Ctl::VoiceH, o, "");
    // In mode 2 the first oscillator's number names a drum kit instead of a multisample.
    // CurrentDrumKit is set even without a page; the second oscillator only has its caption
    // blanked.
    if (o == 0) {
      const int kit = DrumKitOfSampleNumber(state_.Profile.ModelCode, n);
      state_.Edit.CurrentDrumKit = kit;
      if (page) page->SetText(Ctl::DrumName, kNoIndex, T(TextKind::DrumKitName, kit));
    }
  }
}

void ProgramEditor::oVoiceL(int o, int n) {
  if (o < 0 || o > 1) return;
  ProgramEditing& E = state_.Program;
  E.MultisampleNumbers[1][o] = n;
  ProgramView* page = views_.Page;
  if (!page) return;
  const int memory = E.MultisampleMemory[1][o];
  const int mode = E.ProgramOscMode;
  // Tested before the mode, so a number past the last multisample is shown in drum modes too.
  // Otherwise mode 2 blanks the caption and mode 3 leaves it as it was.
  if (BeyondLastMultisample(state_.Profile.MultisampleLastIndex, memory, n))
    page->SetText(Ctl::VoiceL, o, SampleCaption(memory, n));
  else if (mode == 0 || mode == 1)
    page->SetText(Ctl::VoiceL, o, SampleCaption(memory, n));
  else if (mode == 2)
    page->SetText(Ctl::VoiceL, o, "");
}

// This and the next three methods only write text. They keep no state and do not check o, so the
// caller passes 0 or 1.
void ProgramEditor::oLevelH(int o, int v) {
  if (views_.Page) views_.Page->SetText(Ctl::LevHV, o, Decimal(v));
}
void ProgramEditor::oLevelL(int o, int v) {
  if (views_.Page) views_.Page->SetText(Ctl::LevLV, o, Decimal(v));
}
void ProgramEditor::oVolume(int o, int v) {
  if (views_.Page) views_.Page->SetText(Ctl::VolV, o, Decimal(v));
}
void ProgramEditor::oPan(int o, int v) {
  if (views_.Page) views_.Page->SetText(Ctl::PanV, o, T(TextKind::Pan, v));
}

void ProgramEditor::VoiceHCap(int o, const std::string& text) {
  if (views_.Page) views_.Page->SetText(Ctl::VoiceH, o, text);
}

void ProgramEditor::ChangeOSC(int o) {
  if (o < 0 || o > 1) return;
  state_.Program.CurrentOscillator = o;
  if (ProgramView* page = views_.Page) {
    // The label counts from 1, so oscillator 0 shows "OSC 1"; a MOSS program shows "MOSS" for
    // either one.
    page->SetText(Ctl::LMode, kNoIndex, state_.Edit.CurrentProgramIsMoss ? "MOSS" : "OSC " + Decimal(o + 1));
    page->SetVisible(Ctl::LMode, kNoIndex, true);
  }
}

void ProgramEditor::PROGRAMMODE(int m) {
  state_.Program.ProgramOscMode = m;
  ProgramView* page = views_.Page;
  if (page) {
    // All three mode captions are reset first, since the earlier mode is not known here. Mode 3
    // then highlights none.
    for (int i = 0; i < 3; ++i) page->SetTextColour(Ctl::GrpBMd, i, kBlack);
    if (m >= 0 && m <= 2) page->SetTextColour(Ctl::GrpBMd, m, kCyan);
  }
  // The selector and the volume are switched for the second oscillator only, so those of the first
  // stay usable in the drum modes.
  auto oscControls = [&](int o, bool on) {
    if (!page) return;
    if (o == 1) page->SetEnabled(Ctl::OSCIL, 1, on);
    for (Ctl c : {Ctl::VoiceH, Ctl::VoiceL, Ctl::LevHV, Ctl::LevLV, Ctl::PanV}) page->SetEnabled(c, o, on);
    if (o == 1) page->SetEnabled(Ctl::VolV, 1, on);
  };
  switch (m) {
    case 0:
      // Only the first oscillator is in use in this mode, so the page must not stay on the second.
      // Mode 1 has both and keeps the current choice.
      ChangeOSC(0);
      if (page) page->Act(ViewAction::HideMultisampleChooser);
      oscControls(1, false);
      oscControls(0, true);
      break;
    case 1:
      oscControls(0, true);
      oscControls(1, true);
      break;
    case 2:
      ChangeOSC(0);
      if (page) page->Act(ViewAction::HideMultisampleChooser);
      oscControls(0, false);
      oscControls(1, false);
      break;
    default:  // 3 and anything else: as drums, keeping the oscillator and the chooser
      oscControls(0, false);
      oscControls(1, false);
      break;
  }
  if (page) {
    // Has to come after the switch: ChangeOSC makes the LMode label visible, and for mode 2 that
    // must be undone here.
    const bool drums = m >= 2;
    page->SetVisible(Ctl::SSEdit, kNoIndex, drums);
    page->SetVisible(Ctl::DrumName, kNoIndex, drums);
    page->SetVisible(Ctl::LMode, kNoIndex, !drums);
    page->SetVisible(Ctl::BNList, kNoIndex, false);
  }
}

}  // namespace pel
