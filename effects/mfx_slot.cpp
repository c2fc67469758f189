/*
 * Connects changes of an effect slot's block with the slot's effect window. The block is always
 * dealt with first and the window second, so a closed window costs nothing but the drawing. A
 * parameter change redraws one control from the refresh it gets back, while a type change refills
 * the whole window from the block.
 */
#include "effects/mfx_slot.h"

#include "app/application.h"
#include "effects/effect_windows.h"
#include "effects/mfx_setting.h"

namespace pel {
namespace {

bool WindowOpen(Application& app, int slot) {
  return slot >= 0 && slot < kEffectSlots && app.Windows().IsOpen(EffectWindowId(slot));
}

}  // namespace

void ApplyMfxRefresh(MfxWindowModel& window, const MfxRefreshUpdate& u) {
  MfxWetDryControls& wd = window.wetDry;
  switch (u.target) {
    case MfxRefreshTarget::Row:
      // The window model may hold fewer rows than the parameter number asks for; such a refresh is
      // dropped.
      if (u.param < 0 || u.param >= static_cast<int>(window.rows.size())) return;
      window.rows[static_cast<std::size_t>(u.param)].valueText = u.text;
      if (u.moveSlider) window.rows[static_cast<std::size_t>(u.param)].value = u.value;
      break;
    case MfxRefreshTarget::Level:
      wd.levelText = u.text;
      if (u.moveSlider) wd.levelValue = u.value;
      break;
    case MfxRefreshTarget::Source:
      wd.sourceCaption = u.text;
      break;
    case MfxRefreshTarget::Amount:
      if (u.moveSlider) wd.amountValue = u.value;
      wd.amountText = u.text;
      break;
  }
}

void SetMfxParameter(Application& app, Bytes& block, int slot, int param, int hi, int lo) {
  // The window is drawn on only when it is open and has been built.
  EffectWindowView* window =
      WindowOpen(app, slot) ? app.State().EffectWindows.Existing(slot) : nullptr;
  const MfxSetOutcome out = SetMfxParameter(block, param, hi, lo, window != nullptr,
                                            app.RunFlags().ApplyingReceivedData);
  if (out.unknownType) app.Ui().Beep();
  if (window && out.refresh) {
    ApplyMfxRefresh(window->Params, *out.refresh);
    app.State().EffectWindows.Changed(slot);
  }
}

void ShowMfxType(Application& app, std::string_view block, int slot, int type) {
  if (!WindowOpen(app, slot)) return;
  EffectWindowView* window = app.State().EffectWindows.Get(slot);
  FillMfxWindow(window->Params, block, type, EffectValueFormatters());
  window->TypeCaption = MfxTypeCaption(app.State().Names.EffectTypeNames, type);
  window->EffectShown = type >= 1 && type <= kHighestMfxType;
  app.State().EffectWindows.Changed(slot);
}

void ApplyMfxTypeChange(Application& app, Bytes& block, int slot, int type,
                        bool transmitAllRunning) {
  // For slots 5 and 6 this stays false, so their bytes 19 and 20 take the new type's defaults.
  const bool valve = slot >= 0 && slot < 5 && app.RunFlags().ExtremeFeatures;
  if (!ChangeMfxType(block, type, transmitAllRunning, valve)) return;
  // The type is read back from the block, so the window shows what was stored.
  ShowMfxType(app, block, slot, MfxBlockType(block));
}

}  // namespace pel
