/*
 * Runs the drum kit editor: the kit grid, the page of one key and the chooser of drum samples, on
 * top of the kits held in the editor's image. Slider, lamp and sample choices leave as MIDI
 * parameter changes, while incoming changes and dumps go into the image and onto the page. The
 * ApplyingReceivedData flag ties the two directions together: while it is set, showing a record
 * sends nothing. Pasted kits and keys must be accepted by the image before they are sent or
 * offered for sending. The current kit number and CurrentDrumKey select what grid and page show.
 */
#include "drums_arp_global/drum_kits.h"

#include <algorithm>
#include <cctype>

#include "app/application.h"
#include "app/codec.h"
#include "app/formatters.h"
#include "app/item_names.h"
#include "app/text_helpers.h"
#include "app/virtual_keyboard.h"
#include "banks/copy_buffers.h"
#include "banks/file_commands.h"
#include "banks/working_store.h"
#include "drums_arp_global/drum_kit_records.h"
#include "files/editor_part_sends.h"
#include "files/exb_pcm_names.h"
#include "files/part_files.h"
#include "midi/loaded_transmit.h"
#include "midi/receive_dispatcher.h"
#include "midi/small_transfers.h"
#include "midi/transfers.h"
#include "program/name_tables.h"
#include "program/program_state.h"
#include "tools/drum_kit_texts.h"
#include "tools/export_services.h"

namespace pel {

// FirstSample is a position in the chooser's list in number order and becomes its top line: Snare
// puts entry 40 at the top.
const std::array<DrumCategory, 18> kDrumCategories = {{
    {"Bass Drum", 0},   {"Snare", 40},    {"Tom", 101},       {"High Hat", 118},    {"Crash Cymbal", 152},
    {"Ride", 160},      {"Timpani", 169}, {"88-99", 173},     {"DJ", 208},          {"Hit", 222},
    {"Conga", 232},     {"Bongo", 242},   {"Castanet", 252},  {"Baya - Tabla", 260}, {"Timbale", 279},
    {"Tambourine", 288}, {"CompuVoice", 330}, {"SFX", 354},
}};

namespace {

constexpr int kDrumKitReceiveKind = 269;
constexpr int kDrumKitTransmitKind = 82;
constexpr const char* kRomKitMessage = "Current Drum Kit is ROM Drumkit!";

// Sets ApplyingReceivedData for a scope and puts the old value back.
class ApplyingScope {
 public:
  // The old value is kept because scopes nest: Select_Drum opens one while a received change may
  // already be applied under another. Clearing the flag at the inner end would let the rest of the
  // outer work send values back to the instrument.
  explicit ApplyingScope(Flags& flags) : flags_(flags), old_(flags.ApplyingReceivedData) {
    flags_.ApplyingReceivedData = true;
  }
  ~ApplyingScope() { flags_.ApplyingReceivedData = old_; }

 private:
  Flags& flags_;
  bool old_;
};

std::string Padded(std::string text, std::size_t width) {
  // resize cuts as well as pads: at width 16, a text of 20 characters loses its last four.
  text.resize(width, ' ');
  return text;
}

// The leading decimal number of a text (0 when it has none), as a list entry
// holds it.
int LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long v = 0;
  bool any = false;
  // The bound on v stops the loop once it has six digits, so the result fits an int however long
  // the number is: "012 " gives 12 and "1234567" gives 123456.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && v < 100000) {
    v = v * 10 + (text[i] - '0');
    ++i;
    any = true;
  }
  return any ? static_cast<int>(v) : 0;
}

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// ---------------------------------------------------------------- key page

DrumKeyPage::DrumKeyPage(DrumKits& owner) : owner_(owner) {
  // Sliders start at 0, or at their lowest value when that is higher: parameter 31, whose range
  // begins at 1, starts at 1. The owner is only stored here, since DrumKits builds this page while
  // it is itself under construction.
  for (int p = 0; p <= kLastDrumParameter; ++p)
    if (DrumControlOf(p) == DrumControl::Slider) Slider[static_cast<std::size_t>(p)] = std::max(0, DrumSliderRangeOf(p).Min);
}

void DrumKeyPage::Notify() {
  if (Changed) Changed();
}

// Moves a slider to a value taken from a record or an incoming change. An unchanged value ends
// here, and a changed one is sent unless received data is being applied, so a record shown outside
// an ApplyingScope sends just the sliders that differ.
void DrumKeyPage::Assign(int p, int value) {
  const DrumSliderRange r = DrumSliderRangeOf(p);
  value = std::clamp(value, r.Min, r.Max);
  int& slot = Slider[static_cast<std::size_t>(p)];
  if (slot == value) return;
  slot = value;
  if (!owner_.app_.RunFlags().ApplyingReceivedData)
    owner_.app_.Midi().SendDrumParameter(owner_.app_.State().Edit.CurrentDrumKit, owner_.CurrentDrumKey, p, value);
}

// Unlike Assign this has no test for an unchanged state: with sendUnlessApplying set, the state
// goes out on each call made while the flag is clear.
void DrumKeyPage::ShowLamp(int p, int state, bool sendUnlessApplying) {
  Lamp[static_cast<std::size_t>(p)] = state;
  if (sendUnlessApplying && !owner_.app_.RunFlags().ApplyingReceivedData)
    owner_.app_.Midi().SendDrumParameter(owner_.app_.State().Edit.CurrentDrumKit, owner_.CurrentDrumKey, p, state);
}

// Shows one key record on the page. Whether it also sends depends on ApplyingReceivedData:
// Select_Drum and the callers of ShowDrumKit set the flag, while PasteDrumKey leaves it alone and
// has the pasted switches and sliders sent from here.
void DrumKeyPage::Show_Drum(const Bytes& r) {
  KeyLabel = FormatNoteName(owner_.CurrentDrumKey);
  if (r.empty()) {
    // A kit not held: the page shows nothing of it and sends nothing.
    for (std::string& l : Label) l.clear();
    // Lamps are cleared directly, since ShowLamp could send them. The sliders keep their last
    // positions.
    Lamp.fill(0);
    Notify();
    return;
  }
  auto b = [&r](int j) { return rec::Get(r, j); };
  auto s = [&r](int j) { return DrumSignedValue(rec::Get(r, j)); };
  // Byte 2 holds two switches of the high layer in its lowest bits: a value of 2 lights lamp 3 and
  // leaves lamp 2 dark. Byte 14 does the same for lamps 13 and 14 of the low layer.
  ShowLamp(2, b(2) & 1, true);
  ShowLamp(3, (b(2) >> 1) & 1, true);
  // The stored sample number is two full bytes, high byte first: 1 and 44 give 300.
  Label[1] = owner_.SampleText(b(1), 256 * b(3) + b(4));
  const int high[7] = {4, 5, 6, 7, 8, 9, 10};
  // Byte positions run ahead of the parameter numbers by a growing distance: one byte for
  // parameters 4 to 10, two for 15 to 21 and three for 22 to 26. Parameter 15 is therefore read
  // from byte 17 and parameter 22 from byte 25.
  for (int p : high) Assign(p, s(p + 1));
  for (int p : high) Label[static_cast<std::size_t>(p)] = std::to_string(s(p + 1));
  ShowLamp(13, b(14) & 1, true);
  ShowLamp(14, (b(14) >> 1) & 1, true);
  Label[12] = owner_.SampleText(b(13), 256 * b(15) + b(16));
  for (int p = 15; p <= 21; ++p) Assign(p, s(p + 2));
  // These five values are unsigned and skip the sign rule: 100 stays 100, where s would give -156.
  for (int p = 22; p <= 26; ++p) Assign(p, b(p + 3));
  for (int p = 15; p <= 21; ++p) Label[static_cast<std::size_t>(p)] = std::to_string(s(p + 2));
  for (int p : {24, 25, 26}) Label[static_cast<std::size_t>(p)] = std::to_string(b(p + 3));
  Label[22] = FormatPan(b(25));
  Label[23] = FormatOutputBus(b(26));
  // Four switches share byte 30, from bit 0 for parameter 27 to bit 3 for parameter 30: a value of
  // 5 lights lamps 27 and 29.
  for (int p = 27; p <= 30; ++p) ShowLamp(p, (b(30) >> (p - 27)) & 1, true);
  Assign(31, b(31));
  Label[31] = std::to_string(b(31));
  Notify();
}

// Shows one changed parameter of the current kit, its value given in two parts, high and low. A
// change for another key first moves the selection there, which redraws the page from the stored
// record before the new value is put on top.
void DrumKeyPage::Update_Drm(int kit, int key, int p, int high, int low) {
  if (key != owner_.CurrentDrumKey) owner_.Select_Drum(key);
  const Bytes r = owner_.CurrentKeyRecord();
  if (r.empty()) return;
  const bool applying = owner_.app_.RunFlags().ApplyingReceivedData;
  const std::size_t i = static_cast<std::size_t>(p);
  switch (p) {
    case 0:
    case 1:
    case 11:
    case 12: {
      const bool highLayer = p <= 1;
      const int at = highLayer ? 1 : 13;
      // A change carries either the memory or the number, but the text needs both, so the missing
      // half comes from the stored record.
      const int memory = (p == 0 || p == 11) ? low : rec::Get(r, at);
      // An incoming number counts its high part in steps of 128, the stored one in steps of 256:
      // here 2 and 44 give 300.
      const int sample = (p == 0 || p == 11) ? rec::GetWordBE(r, at + 2) : 128 * high + low;
      const std::string text = owner_.SampleText(memory, sample);
      Label[highLayer ? 1 : 12] = text;
      owner_.SetGridCell(key, highLayer ? 2 : 3, text);
      break;
    }
    default:
      switch (DrumControlOf(p)) {
        case DrumControl::Switch: Lamp[i] = low & 1; break;
        case DrumControl::Slider: {
          // A negative value arrives with a nonzero high part and its low seven bits: high 1 and
          // low 100 mean 100 - 128 = -28. Parameters 22 and 23 have no negative values and take
          // low as it is.
          const int value = (p == 22 || p == 23) ? low : low - (high > 0 ? 128 : 0);
          // With the flag clear only the label follows, because Assign would send a differing
          // value out again.
          if (applying) Assign(p, value);
          Label[i] = p == 22 ? FormatPan(low) : p == 23 ? FormatOutputBus(low) : std::to_string(value);
          break;
        }
        default: return;
      }
  }
  Notify();
}

// Scroll position and marker move together; a key outside the keyboard's range leaves both where
// they were.
void DrumKeyPage::Up_KeyP(int key) {
  if (key < kFirstKey || key > kLastKey) return;
  KeyScroll = key;
  MarkedKey = key;
  Notify();
}

void DrumKeyPage::SetEnabled(bool enabled) {
  Enabled = enabled;
  Notify();
}

// Handles a slider moved by the user. Unlike Assign it also sends a value equal to the old one,
// and it leaves the label to Update_Drm.
void DrumKeyPage::SliderMoved(int p, int value) {
  if (DrumControlOf(p) != DrumControl::Slider) return;
  const DrumSliderRange r = DrumSliderRangeOf(p);
  value = std::clamp(value, r.Min, r.Max);
  Slider[static_cast<std::size_t>(p)] = value;
  if (!owner_.app_.RunFlags().ApplyingReceivedData)
    owner_.app_.Midi().SendDrumParameter(owner_.app_.State().Edit.CurrentDrumKit, owner_.CurrentDrumKey, p, value);
  Notify();
}

// Sends the opposite of the shown state without touching the lamp; Update_Drm sets the lamp when
// the change is applied.
void DrumKeyPage::LampClicked(int p) {
  if (DrumControlOf(p) != DrumControl::Switch) return;
  owner_.app_.Midi().SendDrumParameter(owner_.app_.State().Edit.CurrentDrumKit, owner_.CurrentDrumKey, p,
                                       Lamp[static_cast<std::size_t>(p)] ? 0 : 1);
}

void DrumKeyPage::LabelClicked(int p) {
  if (p == 1 || p == 12) {
    owner_.OpenVoiceFor(std::to_string(p));
    return;
  }
  // The level labels do nothing; the other value labels cycle their slider.
  if (p == 4 || p == 15 || DrumControlOf(p) != DrumControl::Slider) return;
  const DrumSliderRange r = DrumSliderRangeOf(p);
  // Going through SliderMoved sends the cycled value just as a movement of the slider would.
  SliderMoved(p, CycledSliderValue(r.Min, r.Max, Slider[static_cast<std::size_t>(p)]));
}

// Selects the key scrolled to, or pressed on the piano. While received data is applied only the
// scroll position is taken, so a move caused by showing a key does not select again.
void DrumKeyPage::KeyScrolled(int value) {
  value = std::clamp(value, kFirstKey, kLastKey);
  KeyScroll = value;
  if (owner_.app_.RunFlags().ApplyingReceivedData) return;
  MarkedKey = value;
  owner_.window_.GridColumn = 2;
  owner_.Select_Drum(value);
  // Select_Drum notified the window before this row was set, so a second notification has to
  // follow.
  owner_.window_.GridTopRow = value;
  owner_.NotifyWindow();
  Notify();
}

void DrumKeyPage::PianoDown(int key) { KeyScrolled(key); }

void DrumKeyPage::PianoRightUp(int key) {
  const Settings& c = owner_.app_.Config();
  // 0x80 plus the channel is a MIDI note-off: a PlayChannel of 2 gives 0x82.
  owner_.app_.Midi().SendShortMessage(0x80 + c.PlayChannel, key, c.NoteVelocity);
}

void DrumKeyPage::BeatMe() { owner_.Audition(); }

void DrumKeyPage::AuditionOctaveMoved(int value) { owner_.app_.State().Program.DrumAuditionOctave = value; }

void DrumKeyPage::BackToProgramEdit() {
  WindowRegistry& w = owner_.app_.Windows();
  w.Hide(WindowId::BANKS_Drm);
  w.MeShow(WindowId::BANKS_Prg, owner_.app_.Profile().Modes.ProgramEdit);
}

// ---------------------------------------------------------------- the model

DrumKits::DrumKits(Application& app) : app_(app), page_(*this) {
  // The number and note name columns are the same for each kit and are filled once; FillGrid
  // writes only columns 2 and 3.
  for (int k = 0; k < kDrumKeyCount; ++k) {
    window_.Grid[static_cast<std::size_t>(k)][0] = Digits3(k);
    window_.Grid[static_cast<std::size_t>(k)][1] = FormatNoteName(k);
  }
}

// User kits run from 0 to LastUserDrumKit and the ROM kits follow directly: with a last user kit
// of 63, the first ROM kit is 64.
bool DrumKits::IsUserKit(int kit) const { return kit >= 0 && kit <= app_.Profile().LastUserDrumKit; }

bool DrumKits::CurrentIsUserKit() const { return IsUserKit(app_.State().Edit.CurrentDrumKit); }

bool DrumKits::KitHeld(int kit) const { return DrumKitHeld(app_.State(), kit); }

bool DrumKits::CurrentIsEditable() const {
  const int kit = app_.State().Edit.CurrentDrumKit;
  return IsUserKit(kit) && KitHeld(kit);
}

std::string DrumKits::KitNotHeldText(int kit) const { return DrumKitNotHeldText(app_.State(), kit); }

Bytes DrumKits::CurrentKit() const {
  const int kit = app_.State().Edit.CurrentDrumKit;
  // An empty result means the kit is not held, which callers test before they use it. A held kit
  // is returned as a copy, so edits to it have no effect until PutCurrentKit stores them.
  return KitHeld(kit) ? app_.State().EditorImage.DrumKit(kit) : Bytes();
}

// Returns the image's reason for refusing the record, or an empty string when it was stored.
std::string DrumKits::PutCurrentKit(Bytes record) {
  return app_.Image().PutDrumKit(app_.State().Edit.CurrentDrumKit, std::move(record));
}

Bytes DrumKits::CurrentKeyRecord() const {
  const Bytes kit = CurrentKit();
  if (kit.empty()) return {};
  Bytes key = DrumKeyRecordOf(kit, CurrentDrumKey);
  // With the length fixed here, emptiness alone tells the cases apart: empty for a kit not held,
  // otherwise exactly kDrumKey bytes.
  key.resize(form::kDrumKey, '\0');
  return key;
}

std::string DrumKits::SampleText(int memory, int n) const {
  return DrumSampleText(app_.State().Names, app_.Profile(), memory, n);
}

std::string DrumKits::GetKeySampleNames(const Bytes& key) const {
  // The pel:: prefix is needed because this member hides the free function of the same name.
  return pel::GetKeySampleNames(app_.State().Names, app_.Profile(), key);
}

void DrumKits::NotifyWindow() {
  if (WindowChanged) WindowChanged();
}

void DrumKits::NotifyVoice() {
  if (VoiceChanged) VoiceChanged();
}

// Changes one cell and reports just its row, so a single parameter change need not refill the
// grid. A position outside the grid is ignored.
void DrumKits::SetGridCell(int row, int column, const std::string& text) {
  if (row < 0 || row >= kDrumKeyCount || column < 0 || column >= DrumKitsWindowState::kColumns) return;
  window_.Grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
  if (GridRowChanged) GridRowChanged(row);
}

void DrumKits::FillGrid() {
  // A kit not held shows blank sample cells.
  const Bytes k = CurrentKit();
  for (int key = 0; key < kDrumKeyCount; ++key) {
    const int at = DrumKeyStart(key);
    auto& row = window_.Grid[static_cast<std::size_t>(key)];
    // The high layer has its memory at the key's first byte and its sample number two bytes on;
    // the low layer repeats this 12 bytes later.
    row[2] = k.empty() ? std::string() : SampleText(rec::Get(k, at), rec::GetWordBE(k, at + 2));
    row[3] = k.empty() ? std::string() : SampleText(rec::Get(k, at + 12), rec::GetWordBE(k, at + 14));
  }
  if (GridRowChanged) GridRowChanged(-1);
}

// Refreshes grid, name and key page from the current kit. Call it inside an ApplyingScope, as the
// callers here do: Show_Drum would otherwise send the lamps and changed sliders of a kit that is
// merely being shown.
void DrumKits::ShowDrumKit() {
  FillGrid();
  window_.GridTopRow = 24;
  window_.KitName = GetDrumKitName(app_.Image(), app_.Profile(), app_.State().Edit.CurrentDrumKit);
  NotifyWindow();
  page_.Show_Drum(CurrentKeyRecord());
  page_.Up_KeyP(CurrentDrumKey);
}

void DrumKits::ApplyDrumKitParameterChange(const Bytes& body) {
  // Positions count from 1, so reading the low part at position 6 takes a body of at least six
  // bytes.
  if (body.size() < 6) return;
  const int kit = rec::Get(body, 1), key = rec::Get(body, 2), p = rec::Get(body, 4);
  const int high = rec::Get(body, 5), low = rec::Get(body, 6);
  // A change the kits would not take (a kit not held, a value no kit holds)
  // changes nothing: the sender asks the same rule before it sends one. A
  // change of a kit not held is not stored into a made-up kit: it is said.
  if (!DrumParameterChangeFault(app_.Image(), body).empty()) {
    // Only a user kit that is not held is reported; other refused changes are dropped without a
    // message.
    if (IsUserKit(kit) && !KitHeld(kit))
      app_.Ui().ShowMessage(KitNotHeldText(kit) + ": the change of its key " + FormatNoteName(key) + " was not stored.");
    return;
  }
  // The page shows the current kit only; a change of another kit is stored.
  if (kit == app_.State().Edit.CurrentDrumKit) page_.Update_Drm(kit, key, p, high, low);
  StoreDrumKitParameter(kit, key, p, high, low);
}

void DrumKits::StoreDrumKitParameter(int kit, int key, int parameter, int high, int low) {
  if (!IsUserKit(kit) || !KitHeld(kit)) return;
  // The change is made on a copy, so a refusal cannot leave the stored kit half changed.
  Bytes record = app_.Image().DrumKit(kit);
  StoreDrumKeyParameter(record, key, parameter, high, low);
  // A value no kit holds (a memory code past 127) is refused by the image's
  // gate: the kit keeps what it held.
  (void)app_.Image().PutDrumKit(kit, std::move(record));
}

// Takes a bank dump in a fixed order: decode, split into kits, store, settle, show, save. A
// refusal while splitting or storing ends it with a message, before anything is shown or saved.
void DrumKits::ReceiveAllDrumKitsDump(const Bytes& message, bool fromInstrument) {
  Bytes data;
  // Decoding skips the first eight bytes of the message and its last one. A message shorter than
  // ten bytes leaves data empty, and TakeItemBankDump gets it like that.
  if (message.size() >= 10) DecodeBankData(rec::Mid(message, 9, static_cast<int>(message.size()) - 9), data);
  // Only the whole kits the dump holds replace the editor's; a dump of
  // another length than the model's says what it held and what was taken.
  ItemBankDump dump = TakeItemBankDump(app_, data, true);
  DumpReceivers& receivers = app_.Receive().Receivers();
  if (!dump.Refusal.empty()) {
    receivers.SayRefusedDump("drum kit bank dump", dump.Refusal);
    return;
  }
  std::vector<int> taken;
  // The kit numbers are noted now because the items are moved away in the next step, while
  // settling still needs the numbers.
  for (const auto& [kit, record] : dump.Items) taken.push_back(kit);
  if (const std::string why = app_.Image().PutNumberedDrumKits(std::move(dump.Items)); !why.empty()) {
    receivers.SayRefusedDump("drum kit bank dump", why);
    return;
  }
  // What the instrument holds now: none of them is edited (off line it is
  // not known to hold them, and the kits stay changed).
  if (fromInstrument && app_.Midi().Reaches())
    for (const int kit : taken) app_.Image().SettleDrumKit(kit);
  {
    ApplyingScope applying(app_.RunFlags());
    ShowDrumKit();
  }
  SaveAllDrumKitsToStore(app_);
  if (!dump.Note.empty()) app_.Ui().ShowMessage(dump.Note);
}

void DrumKits::ReceiveDrumKitDump(int kit, const Bytes& data, bool fromInstrument) {
  if (!IsUserKit(kit)) return;
  // Only a whole kit of a kit's form replaces the stored one; any other is
  // said, and the request's window closes all the same. A kit that is not
  // the answer to the kit request waiting (another kit the instrument sent
  // of itself, or a receive run's) leaves that request's window up.
  const bool closeWindow = !app_.Waits().Waiting(WaitFor::DrumKit);
  if (const std::string why = app_.Image().PutDrumKit(kit, data); !why.empty()) {
    if (closeWindow) app_.Windows().Hide(WindowId::RPQ);
    app_.Receive().Receivers().SayRefusedDump("drum kit dump", why);
    return;
  }
  // The instrument's own kit: it holds what it sent (on line). What the
  // program told back of its own send settles nothing (TakeOnAck does).
  if (fromInstrument && app_.Midi().Reaches()) app_.Image().SettleDrumKit(kit);
  // (A receive run's own kit is written with the run's others, once.)
  if (!app_.Transfer().Store().TakeDrumKit(kit)) SaveDrumKitToStore(app_, kit);
  if (closeWindow) app_.Windows().Hide(WindowId::RPQ);
  // The window shows the current kit: only its own dump changes it.
  if (kit != app_.State().Edit.CurrentDrumKit) return;
  ApplyingScope applying(app_.RunFlags());
  ShowDrumKit();
}

// Puts a copied key record over the current key and passes the change on as single parameters:
// memories and sample numbers from here, switches and sliders from Show_Drum.
void DrumKits::PasteDrumKey(const Bytes& record) {
  if (record.size() != static_cast<std::size_t>(form::kDrumKey)) return;
  if (!CurrentIsUserKit()) {
    app_.Ui().ShowMessage("Current Drum Kit is not a User Drum Kit!\nSelect User Drum Kit first.");
    return;
  }
  const int kit = app_.State().Edit.CurrentDrumKit;
  // The kit with the pasted key goes through the image's gate before
  // anything is sent.
  Bytes changed = CurrentKit();
  if (changed.empty()) {
    app_.Ui().ShowMessage("Not pasted: " + KitNotHeldText(kit) + ".");
    return;
  }
  rec::Put(changed, DrumKeyStart(CurrentDrumKey), record);
  if (const std::string why = PutCurrentKit(std::move(changed)); !why.empty()) {
    app_.Ui().ShowMessage("Not pasted: " + why + ".");
    return;
  }
  MidiSender& midi = app_.Midi();
  // Show_Drum turns the memory and number of both layers into text without sending them, so these
  // four go out separately.
  midi.SendDrumParameter(kit, CurrentDrumKey, 0, rec::Get(record, 1));
  midi.SendDrumParameter(kit, CurrentDrumKey, 1, rec::GetWordBE(record, 3));
  midi.SendDrumParameter(kit, CurrentDrumKey, 11, rec::Get(record, 13));
  midi.SendDrumParameter(kit, CurrentDrumKey, 12, rec::GetWordBE(record, 15));
  // With no ApplyingScope around it, this call sends the lamps and the sliders that differ from
  // the page. Adding one would leave the instrument with only the four sample parameters.
  page_.Show_Drum(record);
}

// ---------------------------------------------------------------- BANKS_Drm

void DrumKits::Select_Drum(int key) {
  if (key < 0 || key >= kDrumKeyCount) return;
  // Choosing a key only shows it, so the whole step runs under the flag and sends nothing.
  ApplyingScope applying(app_.RunFlags());
  // Must come before the record is read: CurrentKeyRecord and the page's note label both depend on
  // it.
  CurrentDrumKey = key;
  window_.GridRow = key;
  NotifyWindow();
  page_.Show_Drum(CurrentKeyRecord());
  page_.Up_KeyP(key);
}

// Rebuilds the list on each press, so a renamed kit appears with its new name. Pressing the button
// of the list already open hides it; pressing the other button swaps the list and keeps it open.
void DrumKits::KitListButton(int which) {
  const ModelProfile& p = app_.Profile();
  window_.KitList.clear();
  if (which == 0) {
    for (int n = 0; n <= p.LastUserDrumKit; ++n) window_.KitList.push_back(GetDrumKitName(app_.Image(), p, n));
  } else {
    for (int g = 0; g < p.GmDrumKitCount; ++g)
      window_.KitList.push_back(GetDrumKitName(app_.Image(), p, p.LastUserDrumKit + 1 + g));
  }
  window_.KitListVisible = window_.KitListTag == which ? !window_.KitListVisible : true;
  window_.KitListTag = which;
  NotifyWindow();
}

void DrumKits::HideKitList() {
  window_.KitListVisible = false;
  NotifyWindow();
}

void DrumKits::SendProgramKit(int kit) {
  const ModelProfile& p = app_.Profile();
  int value = kit;
  // Numbers above 63 are rearranged for the program parameter: ROM kits take the places from 64
  // and the later user kits follow them. With a last user kit of 143 and nine ROM kits, kit 144 is
  // sent as 64 and user kit 64 as 73.
  if (kit > 63) value = kit > p.LastUserDrumKit ? 64 + (kit - p.LastUserDrumKit - 1) : kit + p.GmDrumKitCount;
  const auto named = app_.Midi().From("the program's drum kit", "drum kit page");
  app_.Midi().SendProgramParameter(p.Modes.ProgramEdit, 2, 1, value, true);
}

void DrumKits::KitChosen(int index) {
  if (app_.RunFlags().ApplyingReceivedData || index < 0 || index >= static_cast<int>(window_.KitList.size())) return;
  const ModelProfile& p = app_.Profile();
  // The index counts within the open list, so a ROM entry is shifted past the user kits: with a
  // last user kit of 63, ROM entry 2 is kit 66.
  const int kit = window_.KitListTag == 1 ? p.LastUserDrumKit + 1 + index : index;
  app_.State().Edit.CurrentDrumKit = kit;
  {
    ApplyingScope applying(app_.RunFlags());
    ShowDrumKit();
  }
  SendProgramKit(kit);
  // Has to follow the change of CurrentDrumKit, because a ROM kit or a kit not held disables the
  // page.
  page_.SetEnabled(CurrentIsEditable());
  HideKitList();
}

// The first four characters of the shown name are left out of the text to edit; a name of four or
// fewer gives an empty text.
std::string DrumKits::RenameText() const { return window_.KitName.size() > 4 ? window_.KitName.substr(4) : ""; }

void DrumKits::RenameDone(const std::string& text) {
  if (Bytes kit = CurrentKit(); !kit.empty()) {
    // The name takes the first 16 characters of the kit record; the blanks after a short one
    // overwrite what is left of the old name.
    rec::Put(kit, 1, Padded(text, 16));
    (void)PutCurrentKit(std::move(kit));
  } else if (CurrentIsUserKit()) {
    app_.Ui().ShowMessage("Not renamed: " + KitNotHeldText(app_.State().Edit.CurrentDrumKit) + ".");
  }
  // Read back from the image, so a refused rename shows the name still in force.
  window_.KitName = GetDrumKitName(app_.Image(), app_.Profile(), app_.State().Edit.CurrentDrumKit);
  NotifyWindow();
}

void DrumKits::Audition() {
  const Settings& c = app_.Config();
  // 0x90 plus the channel is a MIDI note-on. Each octave step adds 12 to the note: key 36 with
  // octave 1 plays note 48.
  app_.Midi().SendShortMessage(0x90 + c.PlayChannel, CurrentDrumKey + 12 * app_.State().Program.DrumAuditionOctave,
                               c.NoteVelocity);
}

void DrumKits::GridCellEntered(int row, int column) {
  if (app_.RunFlags().ApplyingReceivedData || row < 0 || row >= kDrumKeyCount) return;
  window_.GridColumn = column;
  // Column 4 plays the row's key and leaves the selected key as it was; entering another column
  // selects the row.
  if (column == 4) {
    const Settings& c = app_.Config();
    app_.Midi().SendShortMessage(0x90 + c.PlayChannel, row + 12 * app_.State().Program.DrumAuditionOctave,
                                 c.NoteVelocity);
    return;
  }
  Select_Drum(row);
}

void DrumKits::OpenFromProgramEditor() {
  {
    ApplyingScope applying(app_.RunFlags());
    ShowDrumKit();
  }
  app_.Windows().Show(WindowId::BANKS_Drm);
  // A ROM kit is shown with its page disabled and no dump is requested. For a user kit the window
  // opens with what the editor holds, then the same request goes out that ReceiveCurrentDrumKit
  // makes.
  if (!CurrentIsUserKit()) {
    app_.Ui().ShowMessage(std::string(kRomKitMessage) + "\nSelect User Drum Kit to edit.");
    page_.SetEnabled(false);
    return;
  }
  page_.SetEnabled(CurrentIsEditable());
  app_.Transfer().DrumKitWindow().SendDatas("RDRM", 0);
}

void DrumKits::OpenDrumKitsWindow() {
  {
    ApplyingScope applying(app_.RunFlags());
    ShowDrumKit();
  }
  page_.SetEnabled(CurrentIsEditable());
  app_.Windows().Show(WindowId::BANKS_Drm);
}

std::vector<std::string> DrumKits::RomKitEntries() const {
  // The position of an entry is the g that CopyFromRomKit takes, so both must count the ROM kits
  // alike.
  std::vector<std::string> entries;
  const ModelProfile& p = app_.Profile();
  for (int g = 0; g < p.GmDrumKitCount; ++g)
    entries.push_back(GetDrumKitName(app_.Image(), p, p.LastUserDrumKit + 1 + g));
  return entries;
}

DrumMidiMenu DrumKits::PrepareMidiMenu() const {
  DrumMidiMenu m;
  const bool user = CurrentIsUserKit();
  const int kit = app_.State().Edit.CurrentDrumKit;
  m.ReceiveAll = {"R&eceive All RAM Drum Kits", true};
  m.TransmitAll = {"Tr&ansmit All RAM Drum Kits", true};
  // A kit above 127 cannot be asked for alone: it comes with all the kits.
  m.ReceiveCurrent = {"&Receive Current Drum Kit", user && kit <= 127};
  m.TransmitCurrent = {"&Transmit " + GetDrumKitName(app_.Image(), app_.Profile(), kit) + " Drum Kit", user};
  return m;
}

DrumEditMenu DrumKits::PrepareEditMenu() const {
  DrumEditMenu m;
  // The commands that copy or change the current kit need it held.
  const bool user = CurrentIsEditable();
  const bool held = KitHeld(app_.State().Edit.CurrentDrumKit);
  const CopyBuffers& c = app_.State().Copies;
  m.CopyFromRom = {"Copy From ROM Kit", user};
  m.CopyKit = {"Copy <" + GetDrumKitName(app_.Image(), app_.Profile(), app_.State().Edit.CurrentDrumKit) + "> Drum &Kit",
               user};
  const Bytes key = CurrentKeyRecord();
  // A sound can be copied from a ROM kit too, as long as it is held; pasting needs an editable
  // user kit and a filled buffer.
  m.CopySound = {held ? "Copy <" + GetKeySampleNames(key) + "> Drum Sound" : "Copy Drum Sound", held};
  m.PasteSound = {c.DrumKeyFilled() ? "&Paste <" + c.DrumKeyName() + "> Drum Sound" : "&Paste Drum Sound",
                  user && c.DrumKeyFilled()};
  m.PasteKit = {c.DrumKits().Filled() ? "Paste <" + rec::Mid(c.DrumKits().Slot(0), 1, 16) + "> &Drum Kit" : "Paste Drum Kit",
                user && c.DrumKits().Filled()};
  return m;
}

// ---------------------------------------------------------------- commands

void DrumKits::SaveCurrentDrumKit() {
  if (CurrentKit().empty()) {
    app_.Ui().ShowMessage("Not saved: " + KitNotHeldText(app_.State().Edit.CurrentDrumKit) + ".");
    return;
  }
  SaveSingleDrumKit(app_);
}

void DrumKits::LoadSingleDrumKit() {
  // A kit file loaded where the editor holds no kit is a kit it holds from
  // then on.
  const int kit = app_.State().Edit.CurrentDrumKit;
  const ModelProfile& p = app_.Profile();
  // The highest number allowed is the last ROM kit: a last user kit of 63 and nine ROM kits give
  // 72.
  if (kit < 0 || kit > p.LastUserDrumKit + p.GmDrumKitCount || !TritonImage::ValidDrumKit(kit)) return;
  if (!LoadSingleDrumKitFile(app_.FileDialogs(), app_.Ui(), app_.Profile(), app_.Image(),
                             app_.State().Edit.CurrentDrumKit))
    return;
  ApplyingScope applying(app_.RunFlags());
  ShowDrumKit();
}

void DrumKits::SaveDrumKitBank() { SavePartToFile(app_, app_.Image(), 0, kKindDrumKitsSave); }

void DrumKits::LoadDrumKitBank() {
  std::string title = app_.Image().DrumKitTitle;
  if (!LoadPartFromFile(app_, app_.Image(), 0, kKindDrumKitsLoad, title)) return;
  {
    ApplyingScope applying(app_.RunFlags());
    ShowDrumKit();
  }
  // The loaded kits are already in the editor. Declining, or having no ShowTransmit handler, keeps
  // them there and sends nothing.
  if (!app_.Ui().ShowConfirm("Send Loaded bank to " + app_.Profile().ModelName + "?") || !ShowTransmit) return;
  // The editor holds the kits now: a transmission that leaves the
  // instrument without them says so.
  TransmitLoaded(app_.Transfer().Transmit(), app_.Profile().ModelName,
                 LoadedDrumKits("the drum kits loaded from " + title), [this] { ShowTransmit(kDrumKitTransmitKind); });
}

void DrumKits::MakeCakewalkDrumMap() { app_.Exports().ExportCakewalkDrumKit(); }

void DrumKits::CubaseDrumMapEditor() { app_.Windows().Show(WindowId::CubDrmMap); }

void DrumKits::ExitDrumKits() { app_.Windows().Hide(WindowId::BANKS_Drm); }

// Last step after a kit was pasted or copied from ROM: shows what the image now holds, then offers
// to send it. Declining keeps the new kit in the editor.
void DrumKits::AfterKitReplaced(bool) {
  {
    ApplyingScope applying(app_.RunFlags());
    ShowDrumKit();
  }
  const std::string name = GetDrumKitName(app_.Image(), app_.Profile(), app_.State().Edit.CurrentDrumKit);
  if (app_.Ui().ShowConfirm("Send Drum Kit " + name + " to " + app_.Profile().ModelName + "?"))
    app_.Transfer().DrumKitWindow().SendDatas("SDRM", 0);
}

void DrumKits::CopyDrumSound() {
  const Bytes key = CurrentKeyRecord();
  if (key.empty()) {
    app_.Ui().ShowMessage("Not copied: " + KitNotHeldText(app_.State().Edit.CurrentDrumKit) + ".");
    return;
  }
  const std::string names = GetKeySampleNames(key);
  // The buffer gets the library form: the key bytes, then the two sample names as the label.
  CopyDrumKeyToBuffer(app_, MakeDrumLibraryRecord(key, names), names);
}

void DrumKits::PasteDrumSound() {
  const CopyBuffers& c = app_.State().Copies;
  if (!CurrentIsUserKit() || !c.DrumKeyFilled()) return;
  // Cuts the key part out of the library form again, since PasteDrumKey accepts exactly kDrumKey
  // bytes.
  PasteDrumKey(rec::Mid(c.DrumKey(), 1, form::kDrumKey));
}

void DrumKits::CopyDrumKit() {
  if (!CurrentIsUserKit()) return;
  const Bytes kit = CurrentKit();
  if (kit.empty()) {
    app_.Ui().ShowMessage("Not copied: " + KitNotHeldText(app_.State().Edit.CurrentDrumKit) + ".");
    return;
  }
  CopyDrumKitToBuffer(app_, kit, 0);
}

void DrumKits::PasteDrumKit() {
  const CopyBuffers& c = app_.State().Copies;
  if (!CurrentIsUserKit() || !c.DrumKits().Filled()) return;
  // PutCurrentKit takes its own copy of this record, so the buffer stays filled and can be pasted
  // again.
  const Bytes& copied = c.DrumKits().Slot(0);
  if (copied.size() != static_cast<std::size_t>(form::kDrumKit)) return;
  if (CurrentKit().empty()) {
    app_.Ui().ShowMessage("Not pasted: " + KitNotHeldText(app_.State().Edit.CurrentDrumKit) + ".");
    return;
  }
  if (const std::string why = PutCurrentKit(copied); !why.empty()) {
    app_.Ui().ShowMessage("Not pasted: " + why + ".");
    return;
  }
  AfterKitReplaced(false);
}

void DrumKits::CopyFromRomKit(int g) {
  const ModelProfile& p = app_.Profile();
  if (!CurrentIsUserKit() || g < 0 || g >= p.GmDrumKitCount) return;
  const int rom = p.LastUserDrumKit + 1 + g;
  // Both kits must be held: nothing made up takes the user's kit's place.
  for (const int kit : {app_.State().Edit.CurrentDrumKit, rom})
    if (!KitHeld(kit)) {
      app_.Ui().ShowMessage("Not copied: " + KitNotHeldText(kit) + ".");
      return;
    }
  // The record is taken whole, so the ROM kit's name replaces the user kit's name as well.
  if (const std::string why = PutCurrentKit(app_.Image().DrumKit(rom)); !why.empty()) {
    app_.Ui().ShowMessage("Not copied: " + why + ".");
    return;
  }
  AfterKitReplaced(true);
}

void DrumKits::ReceiveAllRamDrumKits() {
  if (ShowReceive) ShowReceive(kDrumKitReceiveKind);
}

void DrumKits::TransmitAllRamDrumKits() {
  if (ShowTransmit) ShowTransmit(kDrumKitTransmitKind);
}

void DrumKits::ReceiveCurrentDrumKit() {
  if (!CurrentIsUserKit() || app_.State().Edit.CurrentDrumKit > 127) return;
  app_.Transfer().DrumKitWindow().SendDatas("RDRM", 0);
}

void DrumKits::TransmitCurrentDrumKit() { app_.Transfer().DrumKitWindow().SendDatas("SDRM", 0); }

// ---------------------------------------------------------------- A_Drm_Voice

void DrumKits::VoiceLoaded() {
  voice_.Boards.clear();
  voice_.BoardButtonVisible = !app_.Profile().IsLE();
  // When IsLE is true the board list stays empty and its button hidden, and VoiceButton then never
  // opens the list.
  if (voice_.BoardButtonVisible)
    for (int b = 0; b < kExbPcmBoardCount; ++b) voice_.Boards.push_back(ExbPcmBoardName(b));
  FillByNumber();
}

std::string DrumKits::VoiceCaption() const {
  return "Drum Voice " + FormatNoteName(CurrentDrumKey) + " " + (voice_.Tag == "1" ? "[HIGH]" : "[LOW]");
}

bool DrumKits::VoiceMayShow() const { return app_.State().Program.ProgramOscMode == 2; }

void DrumKits::OpenVoiceFor(const std::string& tag) {
  // The tag is the number of the clicked sample label as text, "1" for the high layer or "12" for
  // the low one. VoiceCaption and ChooseEntry read it later to know the layer.
  voice_.Tag = tag;
  NotifyVoice();
  app_.Windows().Show(WindowId::A_Drm_Voice);
}

// The numbers the chooser lists for the current memory: those with a name.
static std::vector<int> ListedSamples(const ModelProfile& p, int memory) {
  std::vector<int> numbers;
  if (memory < 0 || memory >= static_cast<int>(p.DrumSampleCounts.size())) return numbers;
  const int entry = p.DrumSampleCounts[static_cast<std::size_t>(memory)];
  // The loop includes entry itself because memories 0 and 1 count it as named, while
  // DrumSampleHasName drops it for a board: an entry of 5 gives six numbers for memory 0 and five
  // for memory 2.
  for (int n = 0; n <= entry; ++n)
    if (DrumSampleHasName(p, memory, n)) numbers.push_back(n);
  return numbers;
}

void DrumKits::FillByNumber() {
  voice_.Entries.clear();
  // Listing starts at 0 and has no gaps, so an entry's index equals its sample number.
  // ChooseCategory relies on this.
  for (int n : ListedSamples(app_.Profile(), voice_.Memory))
    voice_.Entries.push_back(app_.State().Names.DrumSampleNames.Name(n, voice_.Memory));
  voice_.SortedAZ = false;
  voice_.TopIndex = 0;
  NotifyVoice();
}

void DrumKits::FillAZ() {
  std::vector<std::string> texts;
  for (int n : ListedSamples(app_.Profile(), voice_.Memory)) {
    const std::string& name = app_.State().Names.DrumSampleNames.Name(n, voice_.Memory);
    // Moves the first four characters, where the number stands, behind the name so that sorting
    // goes by name: "012 Kick" becomes "Kick [012 ]".
    texts.push_back((name.size() > 4 ? name.substr(4) : std::string()) + " [" + name.substr(0, 4) + "]");
  }
  std::stable_sort(texts.begin(), texts.end(), LessNoCase);
  voice_.Entries = std::move(texts);
  voice_.SortedAZ = true;
  voice_.TopIndex = 0;
  NotifyVoice();
}

void DrumKits::ChooseEntry(int index) {
  if (app_.RunFlags().ApplyingReceivedData || index < 0 || index >= static_cast<int>(voice_.Entries.size())) return;
  const std::string& entry = voice_.Entries[static_cast<std::size_t>(index)];
  // The number is read from the entry's text, because in the sorted list the index says nothing
  // about it.
  int number = 0;
  if (!voice_.SortedAZ) {
    number = LeadingNumber(std::string_view(entry).substr(0, 4));
  } else {
    // Searching from the end finds the bracket that FillAZ added even if the name contains one:
    // "Kick [012 ]" gives 12.
    const std::size_t open = entry.rfind(" [");
    if (open != std::string::npos) number = LeadingNumber(std::string_view(entry).substr(open + 2, 4));
  }
  const int tag = voice_.Tag == "12" ? 12 : 1;
  const int kit = app_.State().Edit.CurrentDrumKit;
  // The memory parameter is one below the sample parameter: 0 and 1 for the high layer, 11 and 12
  // for the low. Both are sent because a number means a sample only together with its memory.
  app_.Midi().SendDrumParameter(kit, CurrentDrumKey, tag - 1, voice_.Memory);
  app_.Midi().SendDrumParameter(kit, CurrentDrumKey, tag, number);
  voice_.Desc = entry + " ";
  NotifyVoice();
}

void DrumKits::VoiceButton(int index) {
  voice_.BoardListVisible = false;
  // The categories are positions in the list of memory 0, so the other buttons disable them.
  voice_.CategoryButtonEnabled = index == 0;
  switch (index) {
    case 0:
    case 1:
      voice_.ChosenButton = index;
      voice_.Memory = index;
      // FillByNumber notifies by itself, so this case returns and skips the notification at the
      // end.
      FillByNumber();
      return;
    case 5:
      // This button only opens the board list; memory and entries stay as they are until
      // ChooseBoard gets a board.
      voice_.ChosenButton = 5;
      voice_.BoardListVisible = voice_.BoardButtonVisible;
      break;
    default: break;
  }
  NotifyVoice();
}

void DrumKits::LoadRamNamesFrom(const std::string& path) {
  // A list that cannot be read or kept is named in the message window, and
  // the names in use stay.
  const std::filesystem::path target = app_.WorkingFolder() / kUserDrumSampleListFile;
  if (!ImportSampleNameList(path, target, app_.Ui())) return;
  // Reads the imported list in the working folder, not the file at path, so the names in use match
  // the kept list.
  ReadDrumSampleNames(app_.State().Names, target);
  FillByNumber();
}

void DrumKits::ChooseBoard(int board) {
  if (board < 0 || board >= kExbPcmBoardCount) return;
  // Memories 0 and 1 are ROM and RAM, so the boards start at 2: board 3 is memory 5.
  voice_.Memory = 2 + board;
  voice_.BoardListVisible = false;
  FillByNumber();
}

void DrumKits::ChooseCategory(int entry) {
  if (entry < 0 || entry >= static_cast<int>(kDrumCategories.size())) return;
  // A sorted list is put back into number order first, or the position would point at an unrelated
  // name. The top line is set afterwards because refilling resets it to 0.
  if (voice_.SortedAZ) FillByNumber();
  voice_.TopIndex = kDrumCategories[static_cast<std::size_t>(entry)].FirstSample;
  NotifyVoice();
}

}  // namespace pel
