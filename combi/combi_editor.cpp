/*
 * Cuts a whole combination or song set-up record into the sections of its edit buffer, shows each
 * section in the views that are open, and joins the sections into a record again. A load checks
 * the size and form first; then LoadSections hands each slice to a CP_ member, which stores it
 * before it shows it, because several views and helpers read the buffer back. The Put members and
 * SetCategory replace single parts through ChangeBuffer, and only while a whole record is held.
 * The free functions at the top turn channel bytes into grid texts and slider values. Byte
 * positions count from 1 throughout.
 */
#include "combi/combi_editor.h"

#include <algorithm>

#include "app/formatters.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "combi/combi_sections.h"
#include "files/bank_order.h"
#include "program/program_state.h"

namespace pel {
namespace {

constexpr int kNameLength = 16;

// Detune: bytes 9 and 10 as one signed 16-bit number, high byte first.
int Detune(std::string_view b) {
  // Values up to 32767 stay as they are and the upper half wraps to negative: bytes 255 and 246
  // give 65526, which becomes -10.
  const int v = rec::GetWordBE(b, 9);
  return v >= 32768 ? v - 65536 : v;
}

}  // namespace

// ---------------------------------------------------------------------------
// Texts of the grid

std::string TimbreBankName(const ModelProfile& p, int bank) {
  // ProgramBankCount is also the byte of the GM bank, so the tests must run in rising order. With
  // a count of 6, byte 6 reads "GM", 9 reads "g 3", 16 reads "g d", and higher bytes are looked up
  // among the EXB banks. The letter comes from the place x that BankOrder gives, not from the byte
  // itself.
  const int gm = p.ProgramBankCount;
  const int x = BankOrder(p, bank);
  if (x < 0) return {};
  if (bank < gm) return std::string(1, static_cast<char>('A' + x));
  if (bank == gm) return "GM";
  if (bank < gm + 10) return "g " + std::to_string(bank - gm);
  if (bank == gm + 10) return "g d";
  const int exb = ExbNumberOfProgramImageBank(p, x);
  return exb >= 0 ? p.ExbBankLetters[static_cast<std::size_t>(exb)] : std::string();
}

// Looks the program up in the editor's image, by the bank's place in the model's order and not by
// the raw bank byte. A byte that names no bank asks for bank -1 instead. With an empty record the
// category text stays empty.
TimbreProgramTexts MakeTimbreProgramTexts(const AppState& state, int bank, int program) {
  const ModelProfile& p = state.Profile;
  TimbreProgramTexts t;
  const int x = BankOrder(p, bank);
  const Bytes& record = x >= 0 ? state.EditorImage.Program(x, program) : state.EditorImage.Program(-1, 0);
  t.Name = rec::Mid(record, 1, kNameLength);
  t.Bank = TimbreBankName(p, bank);
  // The GM bank and the ten banks after it count their programs from 1, the others from 0: program
  // 0 is numbered 1 there and 0 elsewhere.
  const bool gmFamily = bank >= p.ProgramBankCount && bank <= p.ProgramBankCount + 10;
  t.Number = Digits3(std::max(0, gmFamily ? program + 1 : program));
  if (!record.empty()) {
    // The remainder keeps only the low four bits, so a byte of 53 gives category 5 and the index
    // stays within 0 to 15. The model's name table must have 16 entries.
    const int cat = rec::Get(record, p.Program.CategoryOffset) % 16;
    t.Category = p.ProgramCategoryNames[static_cast<std::size_t>(cat)];
  }
  return t;
}

// Several bytes hold more than one field. Byte 3 has the channel in its low five bits and the
// clock source in the top three, so 69 splits into 5 and 2. Byte 20 packs columns 12, 13, 21 and
// 22. Columns 0 to 4 are not made here, since they need the program image as well as the block.
std::string ChannelColumnText(std::string_view b, int column) {
  if (b.empty()) return {};
  auto g = [&](int n) { return rec::Get(b, n); };
  auto bit = [&](int n, int k) { return rec::GetBits(b, n, k, 1); };
  switch (column) {
    case 5: return FormatGateChannel(g(3) % 32);
    case 6: return NumberText(g(6));
    case 7: return FormatPan(g(12));
    case 8: return FormatDelayTime(g(11));
    case 9: return FormatClockSource(g(3) / 32);
    case 10: return NumberText(g(4));
    case 11: return NumberText(g(5));
    case 12: return FormatVoiceAssign(g(20) % 4);
    case 13: return FormatOscSelect((g(20) / 4) % 4);
    case 14: return NumberText(g(13));
    case 15: return NumberText(g(14));
    case 16: return FormatDrumBus(g(17));
    case 17: return FormatLrIfx(g(16) % 8);
    case 18: return FormatTranspose(g(8));
    case 19: return NumberText(Detune(b));
    case 20: return FormatTranspose(g(7));
    case 21: return FormatAB((g(20) / 16) % 4);
    case 22: return FormatDisEna(bit(20, 6));
    case 23: return FormatPrgOff(g(21));
    case 24: return FormatOctaveRange(g(24) % 16);
    case 25: return FormatOctaveRange(g(24) / 16);
    // A four-bit field shown in steps of 8, so 5 reads 40 and the highest value, 15, reads 120.
    // TimbreRowValue returns the bare 0 to 15 for the same field.
    case 26: return NumberText((g(27) % 16) * 8);
    case 27: return NumberText((g(27) / 16) * 8);
    default:
      // Bytes 18 and 19 hold one switch per bit, lowest bit first: column 30 is bit 2 of byte 18,
      // and column 36 is bit 0 of byte 19.
      if (column >= 28 && column <= 35) return FormatDisEna(bit(18, column - 28));
      if (column >= 36 && column <= 43) return FormatDisEna(bit(19, column - 36));
      return {};
  }
}

// Row r reads the same field as grid column r + 5, but as a number for a slider: row 14 and column
// 19 are both the detune. A field moved in one switch must be moved in the other as well.
int TimbreRowValue(std::string_view b, int row) {
  if (b.empty()) return 0;
  auto g = [&](int n) { return rec::Get(b, n); };
  // Transpose is a signed byte that runs from -24 to 24, so whatever lies above 24 is taken as
  // negative: 244 becomes -12, while 24 stays 24.
  auto signedAbove24 = [](int v) { return v > 24 ? v - 256 : v; };
  switch (row) {
    case 0: return g(3) % 32;
    case 1: return g(6);
    case 2: return g(12);
    case 3: return g(11);
    case 4: return g(3) / 32;
    case 5: return g(4);
    case 6: return g(5);
    case 7: return g(20) % 4;
    case 8: return (g(20) % 16) / 4;
    case 9: return g(13);
    case 10: return g(14);
    case 11: return g(17);
    case 12: return g(16) % 8;
    case 13: return signedAbove24(g(8));
    case 14: return Detune(b);
    case 15: return signedAbove24(g(7));
    case 16: return (g(20) / 16) % 4;
    case 17: return g(20) / 64;
    case 18: return g(21) == 255 ? -1 : g(21);  // 255: the program's own ("PRG")
    case 19: return g(24) % 16;
    case 20: return g(24) / 16;
    case 21: return g(27) % 16;
    case 22: return g(27) / 16;
    default:
      if (row >= 23 && row <= 30) return rec::GetBits(b, 18, row - 23, 1);
      if (row >= 31 && row <= 38) return rec::GetBits(b, 19, row - 31, 1);
      return 0;
  }
}

// The table is indexed by row, in the row order of TimbreRowValue, and the two must be kept in
// step. Row 0 sends parameter 4, row 9 sends 41, and the sixteen switch rows 23 to 38 send 15 to
// 30.
std::optional<int> CombiRowToParameter(int row) {
  static constexpr int kMap[39] = {4,  2,  1,  13, 3,  5,  6,  7,  8,  41, 42, 40, 43, 10, 11, 12, 39, 14, 9,  32,
                                   33, 36, 37, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  if (row < 0 || row > 38) return std::nullopt;
  return kMap[row];
}

std::optional<int> SeqRowToParameter(int row) { return CombiRowToParameter(row); }

// ---------------------------------------------------------------------------
// The editor

CombiEditor::CombiEditor(Kind kind, AppState& state, const ProgramTexts& texts, CombiServices* services)
    : kind_(kind), state_(state), texts_(texts), services_(services ? services : &noServices_) {
  // Every change of the combination buffer on its road is told to its
  // document (the song set-up is no document).
  if (IsSong()) return;
  // The lambda reads services_ when it runs, not when it is hooked, so services set later through
  // SetServices receive the changes too.
  state_.Combi.CombiEditBuffer.Hook(this, [this](EditPace pace) { services_->EditBufferChanged(pace, EditBufferKey()); });
}

// The hook captured this editor, and the buffer belongs to the state, which can outlive it.
// Without the removal a later change would call into a destroyed object.
CombiEditor::~CombiEditor() { state_.Combi.CombiEditBuffer.Unhook(this); }

// Hands out the buffer's own sections for writing, past ChangeBuffer, so nothing is announced by
// the write itself. The casts bring both branches to the common base type; without them the
// conditional could not yield one reference.
CombiSections& CombiEditor::Sections() {
  return IsSong() ? static_cast<CombiSections&>(state_.Combi.SongSetupEditBuffer.sections_)
                  : state_.Combi.CombiEditBuffer.sections_;
}
const CombiSections& CombiEditor::Buffer() const {
  return IsSong() ? static_cast<const CombiSections&>(*state_.Combi.SongSetupEditBuffer)
                  : *state_.Combi.CombiEditBuffer;
}

bool CombiEditor::ChannelSelected(int channel) const {
  return channel == (IsSong() ? state_.Combi.CurrentTrack : state_.Combi.CurrentTimbre);
}

// One window pointer serves both arpeggiators, and its tag tells which one it shows. A null tag
// accepts either; "A" or "B" gives null while the window is on the other one, so a change to
// arpeggio A does not refresh a window that shows B.
CombiView* CombiEditor::ArpWindow(const char* tag) const {
  CombiView* w = views_.Arp;
  if (!w || !w->IsVisible()) return nullptr;
  if (tag && w->Tag() != tag) return nullptr;
  return w;
}

CombiView* CombiEditor::EqWindow() const { return views_.Eq && views_.Eq->IsVisible() ? views_.Eq : nullptr; }

const char* CombiEditor::ItemWord() const { return IsSong() ? "song set-up" : "combination"; }

// The length is compared before the form is examined, so the form checks get a record of the
// model's exact size. The first test catches a state with no model, whose layout gives no length
// to compare with.
std::string CombiEditor::RecordFault(std::string_view data) const {
  const ModelProfile& p = state_.Profile;
  if (p.Combi.RecordLength <= 0) return "no model is served";
  if (IsSong()) {
    const int length = SongSetupLength(p);
    if (data.size() != static_cast<std::size_t>(length))
      return "it is " + std::to_string(data.size()) + " bytes long; a song set-up of the " + p.ModelName + " is " +
             std::to_string(length);
    return SongSetupRecordFault(data, p.IsLE());
  }
  if (data.size() != static_cast<std::size_t>(p.CombiRecordLength()))
    return "it is " + std::to_string(data.size()) + " bytes long; the " + p.ModelName + " edits combinations of " +
           std::to_string(p.CombiRecordLength()) + " bytes";
  return CombiRecordFault(data);
}

namespace {
// Turns a fault text into a yes or no. The caller's string is written only on a refusal, so after
// a success it still holds whatever it held before.
bool Refused(std::string fault, std::string* why) {
  if (fault.empty()) return false;
  if (why) *why = std::move(fault);
  return true;
}
}  // namespace

// The old record must be built before LoadSections overwrites the buffer, and the services are
// told only once the new one is in. On a first load the old record is empty, because no whole
// record was held. On the song page the call goes to the song loader, which reports to no
// document.
bool CombiEditor::LoadCombiIntoEditor(const EditLoadKey&, std::string_view data, std::string* why) {
  if (IsSong()) return LoadSongSetupIntoEditor(data, why);
  if (Refused(RecordFault(data), why)) return false;
  const Bytes before = BuildCurrentCombi();
  // The Triton LE has one insert effect: slots 1-4 keep what they held.
  LoadSections(data, state_.Profile.IsLE() ? 1 : 5);
  services_->EditBufferLoaded(before, EditBufferKey());
  return true;
}

bool CombiEditor::LoadSongSetupIntoEditor(std::string_view data, std::string* why) {
  // Refusal for the wrong page leaves the reason text unwritten; only a faulty record fills it.
  if (!IsSong()) return false;
  if (Refused(RecordFault(data), why)) return false;
  // Every slot, also on the Triton LE, where all five read the single insert effect.
  LoadSections(data, 5);
  return true;
}

// ---------------------------------------------------------------------------
// Parts put in

std::string CombiEditor::HeldFault() const {
  // Joining the sections is itself the test: the result is empty as soon as the buffer does not
  // hold a whole record.
  return BuildCurrentCombi().empty() ? std::string("no ") + ItemWord() + " is being edited" : std::string();
}

// The patch is applied to copies of the seven effect blocks and the routing. If any part of it is
// refused, the buffer has not been touched; only a patch that passed whole is moved in, as a
// single change.
std::string CombiEditor::PutEffects(const EffectPatch& patch) {
  if (std::string why = HeldFault(); !why.empty()) return why;
  const CombiSections& b = Buffer();
  std::array<Bytes, 7> effects = b.Effects;
  Bytes routing = b.MasterFxRouting;
  if (std::string why = PatchEffects(effects, routing, patch, state_.Profile.IsLE()); !why.empty()) return why;
  ChangeBuffer([&](CombiSections& s) {
    s.Effects = std::move(effects);
    s.MasterFxRouting = std::move(routing);
  });
  return {};
}

std::string CombiEditor::PutName(std::string_view name) {
  if (std::string why = HeldFault(); !why.empty()) return why;
  if (std::string why = SectionFault(name, Buffer().Name, kNameLength, "the name", ItemWord()); !why.empty())
    return why;
  ChangeBuffer([&](CombiSections& s) { s.Name = Bytes(name); });
  return {};
}

std::string CombiEditor::PutChannel(int channel, std::string_view block) {
  if (std::string why = HeldFault(); !why.empty()) return why;
  // This test has to come before the block is indexed below. The message counts from 1, as the
  // pages do: channel 8 on the combination page is refused as timbre 9.
  if (channel < 0 || channel >= ChannelCount())
    return "there is no " + std::string(IsSong() ? "track " : "timbre ") + std::to_string(channel + 1);
  const auto u = static_cast<std::size_t>(channel);
  const std::string what = IsSong() ? "a track" : "a timbre";
  if (std::string why = SectionFault(block, Buffer().Channels[u], kChannelBlockLength, what, ItemWord()); !why.empty())
    return why;
  ChangeBuffer([&](CombiSections& s) { s.Channels[u] = Bytes(block); });
  return {};
}

std::string CombiEditor::PutCommon(std::string_view common) {
  if (std::string why = HeldFault(); !why.empty()) return why;
  // The size comes from the model's layout, unlike the name and the channel block, whose lengths
  // are constants.
  const auto size = static_cast<std::size_t>(state_.Profile.Combi.Common.length);
  if (std::string why = SectionFault(common, Buffer().Common, size, "the common section", ItemWord()); !why.empty())
    return why;
  ChangeBuffer([&](CombiSections& s) { s.Common = Bytes(common); });
  return {};
}

std::string CombiEditor::SetCategory(int category) {
  if (std::string why = CategoryFault(category); !why.empty()) return why;
  if (std::string why = HeldFault(); !why.empty()) return why;
  const CombiLayout& L = state_.Profile.Combi;
  // CategoryOffset is a position in the whole record, while s.Common holds only its own slice, so
  // the start is taken off and 1 added back. If the section started at 100, an offset of 100 would
  // be byte 1 of it.
  ChangeBuffer([&](CombiSections& s) { rec::Set(s.Common, L.CategoryOffset - L.Common.start + 1, category); });
  return {};
}

// Expects data that RecordFault has accepted, since the slices are cut here without a further
// check. Insert slots from insertSlots upwards are neither written nor cleared.
void CombiEditor::LoadSections(std::string_view data, int insertSlots) {
  const ModelProfile& p = state_.Profile;
  const CombiLayout& L = p.Combi;
  // Raised before the first control is set and lowered after the last window action, so that code
  // running in between can tell a load from an edit by hand.
  state_.Run.ApplyingReceivedData = true;
  auto mid = [&](const SectionRange& r) { return rec::Mid(data, r.start, r.length); };
  CP_Name_Par(rec::Mid(data, 1, kNameLength));
  for (int k = 0; k < insertSlots; ++k)
    CP_InsertFX_Par(k, rec::Mid(data, L.IfxStarts[static_cast<std::size_t>(k)], form::kInsertEffect));
  CP_MasterFX1_Par(rec::Mid(data, L.MfxStarts[0], form::kMasterEffect));
  CP_MasterFX2_Par(rec::Mid(data, L.MfxStarts[1], form::kMasterEffect));
  CP_MasterFXO_Par(mid(L.MfxRouting));
  // Comes after all effect blocks and the routing are stored, so the effect windows do not show a
  // mix of the old and the new record.
  ShowEffectSlots();
  CP_MasterEQ_Par(mid(L.Eq));
  CP_ArpPar_Par(mid(L.ArpCommon));
  CP_ArpA_Par(mid(L.ArpA));
  CP_ArpB_Par(mid(L.ArpB));
  CP_Common_Par(mid(L.Common));
  for (int i = 0; i < ChannelCount(); ++i) CP_Channel_Par(i, rec::Mid(data, ChannelStart(p, i), L.Timbre.length));
  // The flow and mixer windows are refreshed once at the end, when every section is in place, and
  // not once per section.
  if (views_.Flow) views_.Flow->Act(CombiAction::UpdateCMBFlow);
  if (views_.Mixer) views_.Mixer->Act(CombiAction::UpdateMixer);
  state_.Run.ApplyingReceivedData = false;
}

bool CombiEditor::SetSongSetup(std::string_view setup) {
  if (!IsSong()) return false;
  // A string of the served instrument's own (or its initial set-up): the
  // set-up in the served form, then whatever the string holds past it.
  const auto length = static_cast<std::size_t>(SongSetupLength(state_.Profile));
  // Tested first because the calls below cut the string at this length. A longer string is fine:
  // only its first part is checked and loaded.
  if (setup.size() < length) {
    services_->ShowMessage("Invalid Data!");
    return false;
  }
  if (std::string why = RecordFault(setup.substr(0, length)); !why.empty()) {
    services_->ShowMessage("The song set-up \"" + Trimmed(GetCombiName(setup)) + "\" was not taken: " + why + ".");
    return false;
  }
  // The set-up may be CurrentSongSetup itself: copy it before replacing that.
  const Bytes copy(setup);
  // Keeps the string whole, with whatever follows the set-up; the editor below gets only the
  // set-up itself.
  state_.Combi.CurrentSongSetup = copy;
  if (views_.Host) views_.Host->SetText(CombiCtl::CurMltT, kNoIndex, GetCombiName(copy));
  // The result needs no test, as the page and these same bytes have already passed the checks
  // above.
  LoadSongSetupIntoEditor(std::string_view(copy).substr(0, length));
  state_.Run.ApplyingReceivedData = false;
  return true;
}

void CombiEditor::ShowEffectSlots() {
  for (CombiView* w : views_.Effect)
    if (w) w->Act(CombiAction::ShowMe);
  if (state_.Run.ExtremeFeatures && views_.Valve) views_.Valve->Act(CombiAction::ShowValve);
}

Bytes CombiEditor::BuildCurrentCombi() const { return JoinSections(state_.Profile, Buffer()); }

// ---------------------------------------------------------------------------
// Page properties

void CombiEditor::CP_Name_Par(std::string_view s) {
  Sections().Name = Bytes(s);
  // The sequencer window's name panel names the set-up being edited, whichever
  // road brought it (a file, the song search, the current set-up).
  if (IsSong() && views_.Host) views_.Host->SetText(CombiCtl::CurMltT, kNoIndex, Bytes(s));
}

// The valve's settings have no section of their own: they are spread over bytes 19 and 20 of the
// five insert effect blocks. In slot 0 byte 19 holds two switches, so a value of 2 means off with
// placement 1; in the other slots each byte is one value. A block too short for byte 20 leaves the
// settings as they were.
void CombiEditor::ReadValveSettings(int slot) {
  if (!state_.Run.ExtremeFeatures || slot < 0 || slot > 4) return;
  const Bytes& b = Buffer().Effects[static_cast<std::size_t>(slot)];
  if (!rec::Has(b, 20)) return;
  ValveSettings& V = state_.Program.Valve;
  const int b19 = rec::Get(b, 19), b20 = rec::Get(b, 20);
  switch (slot) {
    case 0:
      V.ValveOn = b19 & 1;
      V.ValvePlacement = (b19 >> 1) & 1;
      V.ValveMidiChannel = b20;
      break;
    case 1: V.ValveInputTrim = b19; V.ValveUltraBoost = b20; break;
    case 2: V.ValveGain = b19; V.ValveOutputLevel = b20; break;
    case 3: V.ValveUltraPan = b19; V.ValveBusSelect = b20; break;
    default: V.ValveSend1Level = b19; V.ValveSend2Level = b20; break;
  }
}

// Stores the block even when it is short, but then leaves the on flag and the views as they were.
// The type is the low seven bits of byte 17 and the on switch is bit 6 of byte 18.
void CombiEditor::CP_InsertFX_Par(int index, std::string_view s) {
  if (index < 0 || index > 4) return;
  const auto u = static_cast<std::size_t>(index);
  Bytes& block = Sections().Effects[u];
  block = Bytes(s);
  if (!rec::Has(block, form::kInsertEffect)) return;
  const int on = rec::GetBits(block, 18, 6, 1);
  const int type = rec::Get(block, 17) % 128;
  state_.Combi.CombiEffectOnFlags[u] = on;
  if (CombiView* page = views_.Page) {
    page->SetText(CombiCtl::ParV, 32 + index, T(TextKind::EffectTypeName, type));
    page->SetPicture(CombiCtl::ParS, 33 + index, Pictures::MagentaLed, on);
    for (int k = 0; k < 2; ++k) {
      // Bytes 23 and 24 are shown in pairs of controls, two to a slot: slot 3 fills controls 6 and
      // 7.
      const int v = rec::Get(block, 23 + k);
      page->SetText(CombiCtl::InsertV, 2 * index + k, Decimal(v));
      page->SetValue(CombiCtl::InsertS, 2 * index + k, v);
    }
  }
  ReadValveSettings(index);
  if (CombiView* w = views_.Effect[u]) w->SetPicture(CombiCtl::S_Ci, kNoIndex, Pictures::RedLed, on);
  services_->ShowMfxType(block, index, type);
}

namespace {
// The shared body of the two master effect loaders. Type and switch sit in the same bytes as in an
// insert effect, but there are no bytes 23 and 24 to show and no valve settings to read, so 18
// bytes are enough to go on.
void LoadMaster(CombiSections& sections, CombiViews& views, AppState& state, const ProgramTexts& texts,
                CombiServices& services, int slot, std::string_view s) {
  const auto u = static_cast<std::size_t>(slot);
  Bytes& block = sections.Effects[u];
  block = Bytes(s);
  if (!rec::Has(block, 18)) return;
  const int type = rec::Get(block, 17) % 128;
  const int on = rec::GetBits(block, 18, 6, 1);
  state.Combi.CombiEffectOnFlags[u] = on;
  if (views.Page) {
    views.Page->SetText(CombiCtl::ParV, slot == 5 ? 56 : 76, texts.Text(TextKind::EffectTypeName, type));
    views.Page->SetPicture(CombiCtl::ParS, slot == 5 ? 57 : 77, Pictures::GreenLed, on);
  }
  if (CombiView* w = views.Effect[u]) w->SetPicture(CombiCtl::S_Ci, kNoIndex, Pictures::RedLed, on);
  services.ShowMfxType(block, slot, type);
}
}  // namespace

// The master effects follow the five insert effects in the same array, as slots 5 and 6.
void CombiEditor::CP_MasterFX1_Par(std::string_view s) { LoadMaster(Sections(), views_, state_, texts_, *services_, 5, s); }
void CombiEditor::CP_MasterFX2_Par(std::string_view s) { LoadMaster(Sections(), views_, state_, texts_, *services_, 6, s); }

void CombiEditor::CP_MasterFXO_Par(std::string_view s) {
  Bytes& r = Sections().MasterFxRouting;
  r = Bytes(s);
  if (!rec::Has(r, 4)) return;
  if (CombiView* page = views_.Page) {
    for (int k = 0; k < 2; ++k) {
      page->SetText(CombiCtl::ParV, 80 + k, Decimal(rec::Get(r, 1 + k)));
      page->SetValue(CombiCtl::TPs, 80 + k, rec::Get(r, 1 + k));
    }
  }
  // Both master effect windows show the one routing, so each gets the same values. Byte 3 packs
  // them: bits 0 and 1 the chain output, bit 2 the direction, bit 3 the chain switch. A byte of 13
  // means output 1, direction 1, chain on. Byte 4 is the level.
  for (std::size_t slot : {5u, 6u}) {
    CombiView* w = views_.Effect[slot];
    if (!w) continue;
    const int on = rec::GetBits(r, 3, 3, 1);
    w->SetValue(CombiCtl::CHainON, kNoIndex, on);
    w->SetPicture(CombiCtl::CHainON, kNoIndex, Pictures::MagentaLed, on);
    w->SetText(CombiCtl::ChainDir, kNoIndex, FormatMfxRouting(rec::GetBits(r, 3, 2, 1)));
    w->SetText(CombiCtl::CHainOutV, kNoIndex, T(TextKind::MfxChainOutput, rec::GetBits(r, 3, 0, 2)));
    w->SetValue(CombiCtl::CHainOutS, kNoIndex, rec::GetBits(r, 3, 0, 2));
    w->SetText(CombiCtl::CHainLvV, kNoIndex, Decimal(rec::Get(r, 4)));
    w->SetValue(CombiCtl::CHainLvS, kNoIndex, rec::Get(r, 4));
  }
}

void CombiEditor::CP_MasterEQ_Par(std::string_view s) {
  // The section is stored before the window is told, because the update action carries no values
  // with it.
  Sections().MasterEq = Bytes(s);
  if (CombiView* w = EqWindow()) w->Act(CombiAction::UpdateEQ);
}

void CombiEditor::CP_ArpPar_Par(std::string_view s) {
  Bytes& a = Sections().ArpCommon;
  a = Bytes(s);
  if (!rec::Has(a, 2)) return;
  const int tempo = rec::Get(a, 1);
  auto& sw = state_.Combi.CombiArpSwitches;
  // The three low bits of byte 2 are the arpeggiator switches. They are copied to the state even
  // when no page is open.
  for (int k = 0; k < 3; ++k) sw[static_cast<std::size_t>(k)] = rec::GetBits(a, 2, k, 1);
  if (CombiView* page = views_.Page) {
    page->SetText(CombiCtl::ParV, 96, Decimal(tempo) + " bpm");
    page->SetValue(CombiCtl::TPs, 96, tempo);
    page->SetPicture(CombiCtl::ArpS, 0, Pictures::RedLed, sw[0]);
    page->SetPicture(CombiCtl::ArpS, 1, Pictures::OnOff, sw[1]);
    page->SetPicture(CombiCtl::ArpS, 2, Pictures::OnOff, sw[2]);
  }
  if (CombiView* w = ArpWindow(nullptr)) w->Act(CombiAction::UpdateArpPar);
}

void CombiEditor::CP_ArpA_Par(std::string_view s) {
  Bytes& a = Sections().ArpA;
  a = Bytes(s);
  if (!rec::Has(a, 2)) return;
  // The pattern number has nine bits: byte 1 holds the low eight and bit 5 of byte 2 adds 256.
  // With 44 in byte 1 and that bit set, it is pattern 300.
  const int n = rec::Get(a, 1) + 256 * rec::GetBits(a, 2, 5, 1);
  if (views_.Page) views_.Page->SetText(CombiCtl::ParV, 98, T(TextKind::PatternName, n));
  if (CombiView* w = ArpWindow("A")) w->Act(CombiAction::UpdateArp);
}

void CombiEditor::CP_ArpB_Par(std::string_view s) {
  Bytes& a = Sections().ArpB;
  a = Bytes(s);
  if (!rec::Has(a, 2)) return;
  // Split over two bytes in the same way as the pattern number of arpeggio A.
  const int n = rec::Get(a, 1) + 256 * rec::GetBits(a, 2, 5, 1);
  if (views_.Page) views_.Page->SetText(CombiCtl::ParV, 108, T(TextKind::PatternName, n));
  if (CombiView* w = ArpWindow("B")) w->Act(CombiAction::UpdateArp);
}

void CombiEditor::CP_Common_Par(std::string_view s) {
  Bytes& c = Sections().Common;
  c = Bytes(s);
  if (!rec::Has(c, 1)) return;
  if (!IsSong() && views_.Host) {
    // Only the low four bits are the category, so a byte of 37 names category 5 and the index
    // cannot pass 15.
    const int cat = rec::Get(c, 1) % 16;
    views_.Host->SetText(CombiCtl::Cat, kNoIndex, state_.Profile.CombiCategoryNames[static_cast<std::size_t>(cat)]);
  }
  if (views_.Common) views_.Common->Act(CombiAction::UpDateMe);
}

// Returns the texts as well as showing them, so that ShowChannelProgram can fill the labels of the
// selected channel without a second lookup. They are made even when no page is open.
TimbreProgramTexts CombiEditor::ShowTimbreProgram(int row, int bank, int program) {
  TimbreProgramTexts t = MakeTimbreProgramTexts(state_, bank, program);
  if (CombiView* page = views_.Page) {
    page->SetGridText(row + 1, 1, t.Bank);
    page->SetGridText(row + 1, 2, t.Number);
    page->SetGridText(row + 1, 3, t.Name);
    page->SetGridText(row + 1, 4, t.Category);
  }
  return t;
}

namespace {
// Column 0 of the program grid: "01".."08" on the combination page, "1".."16"
// on the song page.
std::string RowLabel(bool song, int channel) {
  const std::string n = std::to_string(channel + 1);
  return song || n.size() > 1 ? n : "0" + n;
}
}  // namespace

// The block must be stored before ShowChannelProgram runs, as that reads it back from the buffer
// to fill columns 1 to 4. The remaining columns are filled here from the block alone.
void CombiEditor::CP_Channel_Par(int index, std::string_view s) {
  if (index < 0 || index >= ChannelCount()) return;
  Bytes& c = Sections().Channels[static_cast<std::size_t>(index)];
  c = Bytes(s);
  if (!rec::Has(c, kChannelBlockLength)) return;
  ShowChannelProgram(index);
  CombiView* page = views_.Page;
  if (page)
    for (int col = 5; col <= 43; ++col) page->SetGridText(index + 1, col, ChannelColumnText(c, col));
  CombiView* zone = IsSong() ? views_.KeyZone : page;
  CombiView* vel = IsSong() ? views_.VelZone : page;
  if (zone) {
    zone->SetZoneLines(0, index, rec::Get(c, 23));
    zone->SetZoneLines(1, index, rec::Get(c, 22));
  }
  if (vel) {
    vel->SetVelLines(0, index, rec::Get(c, 26));
    vel->SetVelLines(1, index, rec::Get(c, 25));
  }
}

void CombiEditor::ShowChannelProgram(int index) {
  if (index < 0 || index >= ChannelCount()) return;
  const Bytes& c = Buffer().Channels[static_cast<std::size_t>(index)];
  // A channel with no full block is passed over, which lets ShowTimbrePrograms run through all
  // channels even before anything has been loaded.
  if (!rec::Has(c, kChannelBlockLength)) return;
  const TimbreProgramTexts t = ShowTimbreProgram(index, rec::Get(c, 2), rec::Get(c, 1));
  CombiView* page = views_.Page;
  // The labels describe one channel only, the current timbre or track, so loading the others must
  // not overwrite them.
  if (page && ChannelSelected(index)) {
    const std::string cells[5] = {RowLabel(IsSong(), index), t.Bank, t.Number, t.Name, t.Category};
    for (int i = 0; i < 5; ++i) page->SetText(CombiCtl::PartLab, i, " " + cells[i]);
  }
}

void CombiEditor::ShowTimbrePrograms() {
  for (int i = 0; i < ChannelCount(); ++i) ShowChannelProgram(i);
}

}  // namespace pel
