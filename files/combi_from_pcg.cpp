#include "files/combi_from_pcg.h"

#include "app/app_state.h"
#include "app/bytes.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "files/combi_with_programs.h"
#include "files/pcg_slot.h"

namespace pel {

namespace {
constexpr int kFirstExbTimbreBank = 17;
}  // namespace

int PcgBankIndexOfTimbreBank(int b) {
  if (b >= 0 && b <= 5) return b;
  if (b >= kFirstExbTimbreBank && b - kFirstExbTimbreBank + 6 < kPcgBankIndexes) return b - kFirstExbTimbreBank + 6;
  return -1;
}

Bytes BuildCombiWithProgramsFromPcg(AppState& state, const PcgSlot& slot, const Bytes& combination) {
  // The file holds full records, and the text keeps them so on every model:
  // the timbres are read where the model's own form of the combination (its
  // one conversion) holds them, so that the Triton LE reads them too.
  const ModelProfile& p = state.Profile;
  Bytes own;
  if (!ConvertCombiRecord(combination, p.CombiRecordLength(), own).empty()) return {};
  Bytes text = combination;
  for (int t = 0; t < 8; ++t) {
    const int at = p.Combi.TimbreStart(t + 1);
    const int bank = PcgBankIndexOfTimbreBank(rec::Get(own, at + 1));
    const Bytes program = bank >= 0 ? GetPcgProgramOfBank(slot, bank, rec::Get(own, at)) : Bytes();
    // A program the file does not hold is not made up: the timbre carries none.
    if (program.size() != static_cast<std::size_t>(form::kProgram)) continue;
    text += EmbeddedProgramOpenTag(t) + program + EmbeddedProgramCloseTag(t);
  }
  return text;
}

}  // namespace pel
