/*
 * Decodes the bytes of one program into fields, then answers questions about them as text.
 * Initialize comes first: it resolves the mode and multisample texts at once, while category and
 * effects are kept as numbers and named when asked for. Positions come from the profile's layout,
 * so one decoder serves models with different layouts. Parts that lie beyond the end of the data
 * are skipped and their fields keep their previous values.
 */
#include "program/triton_prog_class.h"

#include "app/bytes.h"
#include "app/text_helpers.h"
#include "program/program_editor.h"

namespace pel {
namespace {

// An index outside the array reads as 0, so a bad slot reports type 0 and switch 0.
template <std::size_t N>
int At(const std::array<int, N>& a, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < N ? a[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

void Triton_Prog_Class::Initialize(std::string_view DataX, int bn, int pat) {
  const ProgramLayout& L = profile_.Program;
  // Data too short to reach the category byte is rejected before any field changes.
  if (static_cast<int>(DataX.size()) < L.CategoryOffset) return;
  auto has = [&](int pos) { return rec::Has(DataX, pos); };

  BankNo = bn;
  ProgNo = pat;
  Name = rec::Mid(DataX, 1, 16);
  Cat = rec::Get(DataX, L.CategoryOffset) % 16;

  const int ifxCount = profile_.IsLE() ? 1 : 5;
  for (int i = 0; i < ifxCount; ++i) {
    const int s = L.IfxStarts[static_cast<std::size_t>(i)];
    // Testing the later byte covers both, so type and switch are updated together or not at all.
    if (!has(s + 17)) continue;
    ifxType_[static_cast<std::size_t>(i)] = rec::Get(DataX, s + 16) % 128;
    ifxOn_[static_cast<std::size_t>(i)] = rec::GetBits(DataX, s + 17, 6, 1);
  }
  for (int i = 0; i < 2; ++i) {
    const int s = L.MfxStarts[static_cast<std::size_t>(i)];
    if (!has(s + 17)) continue;
    mfxType_[static_cast<std::size_t>(i)] = rec::Get(DataX, s + 16) % 128;
    mfxOn_[static_cast<std::size_t>(i)] = rec::GetBits(DataX, s + 17, 6, 1);
  }
  // The pattern number has nine bits: a low byte of 10 with bit 5 set in the next byte gives 266.
  if (has(L.Arp.start + 1)) pattern_ = rec::Get(DataX, L.Arp.start) + 256 * rec::GetBits(DataX, L.Arp.start + 1, 5, 1);
  if (has(L.ArpSettings.start + 2)) bpm = rec::Get(DataX, L.ArpSettings.start + 2);
  if (has(L.ArpSettings.start + 3)) arpOn_ = rec::GetBits(DataX, L.ArpSettings.start + 3, 0, 1);

  if (!has(L.Common.start)) return;
  const int m = rec::Get(DataX, L.Common.start) % 4;
  OScMODE = texts_.Text(TextKind::ProgramMode, m);
  oscMode_ = m;

  for (int j = 0; j < 2; ++j) {
    const int s = L.Multisample[static_cast<std::size_t>(j)].start;
    if (has(s + 2)) {
      // Only the low six bits of the first byte count: bytes 66 and 5 give 2 * 256 + 5 = 517.
      const int n = (rec::Get(DataX, s) % 64) * 256 + rec::Get(DataX, s + 1);
      const int c = rec::Get(DataX, s + 2);
      std::string& text = voiceH_[static_cast<std::size_t>(j)];
      // Modes 0 and 1 show the multisample caption, and so does any mode when the number is beyond
      // the last multisample. Otherwise mode 2 shows a drum kit name, for the first oscillator's
      // high voice only, and mode 3 leaves the text as it was.
      if (m == 0 || m == 1 || BeyondLastMultisample(profile_.MultisampleLastIndex, c, n)) {
        text = MultisampleCaption(texts_, profile_.MultisampleLastIndex, c, n);
      } else if (m == 2) {
        text.clear();
        if (j == 0) {
          text = texts_.Text(TextKind::DrumKitName, DrumKitOfSampleNumber(profile_.ModelCode, n));
        }
      }
    }
    if (has(s + 6)) {
      const int n = (rec::Get(DataX, s + 4) % 64) * 256 + rec::Get(DataX, s + 5);
      const int c = rec::Get(DataX, s + 6);
      std::string& text = voiceL_[static_cast<std::size_t>(j)];
      if (m == 0 || m == 1 || BeyondLastMultisample(profile_.MultisampleLastIndex, c, n))
        text = MultisampleCaption(texts_, profile_.MultisampleLastIndex, c, n);
      else if (m == 2)
        text.clear();
    }
  }
}

// Banks run in order: lettered banks from A, then GM, then the expansion banks. With five lettered
// banks, BankNo 2 is C, 5 is GM and 6 is the first expansion bank, lettered H on the Extreme and A
// elsewhere. GM numbers are shown one higher than stored. A bank outside these ranges leaves
// nothing before the colon.
std::string Triton_Prog_Class::ProgramNum() const {
  const int banks = profile_.ProgramBankCount;
  std::string bank;
  std::string number = Digits3(ProgNo);
  if (BankNo >= 0 && BankNo < banks) {
    bank = std::string(1, static_cast<char>('A' + BankNo));
  } else if (BankNo == banks) {
    bank = "GM";
    number = Digits3(ProgNo + 1);
  } else if (BankNo > banks && BankNo <= banks + profile_.ExbBankCount) {
    bank = std::string(1, static_cast<char>((profile_.IsExtreme ? 'H' : 'A') + BankNo - banks - 1));
  }
  return bank + ":" + number;
}

std::string Triton_Prog_Class::Category() const { return texts_.Text(TextKind::ProgramCategoryName, Cat); }
std::string Triton_Prog_Class::InsertFX(int i) const { return texts_.Text(TextKind::EffectTypeName, At(ifxType_, i)); }
int Triton_Prog_Class::InsertFXOn(int i) const { return At(ifxOn_, i); }
std::string Triton_Prog_Class::MultiFX(int i) const { return texts_.Text(TextKind::EffectTypeName, At(mfxType_, i)); }
int Triton_Prog_Class::MultiFXOn(int i) const { return At(mfxOn_, i); }
// Returns the text fixed by Initialize, so a later change of the name tables does not show here.
std::string Triton_Prog_Class::qVoiceH(int i) const { return i == 0 || i == 1 ? voiceH_[static_cast<std::size_t>(i)] : std::string(); }
std::string Triton_Prog_Class::qVoiceL(int i) const { return i == 0 || i == 1 ? voiceL_[static_cast<std::size_t>(i)] : std::string(); }

}  // namespace pel
