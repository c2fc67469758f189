#include "files/combi_from_pcg.h"

#include "app/app_state.h"
#include "app/initial_records.h"
#include "combi/triton_combi_class.h"
#include "files/combi_with_programs.h"
#include "files/pcg_slot.h"

namespace pel {

namespace {
constexpr int kFirstExbTimbreBank = 17;
constexpr int kFullProgram = 540;
}  // namespace

int PcgBankIndexOfTimbreBank(int b) {
  if (b >= 0 && b <= 5) return b;
  if (b >= kFirstExbTimbreBank && b - kFirstExbTimbreBank + 6 < kPcgBankIndexes) return b - kFirstExbTimbreBank + 6;
  return -1;
}

Bytes BuildCombiWithProgramsFromPcg(AppState& state, const PcgSlot& slot, const Bytes& combination) {
  Triton_Combi_Class combi(state);
  combi.Initialize(combination);
  combi.CData = combi.COMBI_DATA();
  for (int t = 0; t < 8; ++t) {
    const int bank = PcgBankIndexOfTimbreBank(combi.GetBn(t));
    Bytes program = bank >= 0 ? GetPcgProgramOfBank(slot, bank, combi.GetPr(t)) : Bytes();
    if (program.size() != static_cast<std::size_t>(kFullProgram)) program = MakeInitialProgram(kModelTriton);
    combi.CData += EmbeddedProgramOpenTag(t) + program + EmbeddedProgramCloseTag(t);
  }
  combi.Initialize(combi.CData);
  return combi.CData;
}

}  // namespace pel
