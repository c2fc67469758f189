#include "combi/combi_pages.h"

#include "app/application.h"
#include "effects/mfx_default_blocks.h"
#include "effects/mfx_slot.h"
#include "midi/transfers.h"

namespace pel {

Bytes StandardCombiServices::GetDefaultMfxBlock(int type) const { return pel::GetDefaultMfxBlock(type); }

void StandardCombiServices::SetMfxParameter(Bytes& block, int slot, int p, int hi, int lo) {
  pel::SetMfxParameter(app_, block, slot, p, hi, lo);
}

void StandardCombiServices::ShowMfxType(std::string_view block, int slot, int type) {
  pel::ShowMfxType(app_, block, slot, type);
}

bool StandardCombiServices::TransmitAllRunning() const {
  // The parameter-list window's transmission: paced by its timer, or by the
  // instrument's ACKs while "Sync to Triton" is on.
  ListTransmit& list = app_.Transfer().ListTransmitWindow();
  return list.TransmitAllMode != 0 && (list.Timer1().IsActive() || app_.State().Transfers.ListTransmitSync);
}

void StandardCombiServices::ShowMessage(const std::string& text) { app_.Ui().ShowMessage(text); }

}  // namespace pel
