/*
 * Writes one changed valve setting into its effect block, then reloads the shared field from the
 * stored byte, so the field follows what the block holds.
 */
#include "program/valve_store.h"

namespace pel {

void StoreValveChange(std::array<Bytes, 7>& effects, int index, int value, ValveSettings& v) {
  auto store = [&](int slot, int byte, int& setting) {
    Bytes& b = effects[static_cast<std::size_t>(slot)];
    if (!rec::Has(b, byte)) return;
    rec::Set(b, byte, value);
    setting = rec::Get(b, byte);
  };
  switch (index) {
    case 0:
    case 1: {
      Bytes& b = effects[0];
      if (!rec::Has(b, 19)) return;
      // The index doubles as the bit position: index 1 writes bit 1, which is read back below as
      // ValvePlacement.
      rec::SetBits(b, 19, index, 1, value);
      v.ValveOn = rec::GetBits(b, 19, 0, 1);
      v.ValvePlacement = rec::GetBits(b, 19, 1, 1);
      break;
    }
    case 2: store(1, 19, v.ValveInputTrim); break;
    case 3: store(1, 20, v.ValveUltraBoost); break;
    case 4: store(2, 19, v.ValveGain); break;
    case 5: store(2, 20, v.ValveOutputLevel); break;
    case 6: store(3, 19, v.ValveUltraPan); break;
    case 7: store(3, 20, v.ValveBusSelect); break;
    case 8: store(4, 19, v.ValveSend1Level); break;
    case 9: store(4, 20, v.ValveSend2Level); break;
    // Returns to block 0, beside the switch byte, unlike the pairs in blocks 1 to 4.
    case 10: store(0, 20, v.ValveMidiChannel); break;
    default: break;
  }
}

}  // namespace pel
