// What a popup menu choice reaches in the running program: the MIDI sender
// for the parameter changes and requests, the virtual keyboard for the play
// mode, the mixers, the MOSS editor and the windows the GM bank menu acts on.
#pragma once

#include "app/popup_menus.h"

namespace pel {

class Application;
struct Say;

class AppPopupActions : public PopupActions {
 public:
  explicit AppPopupActions(Application& app) : app_(app) {}

  void SendProgramParameter(int mode, int group, int parameter, int value) override;
  void SendCombiParameter(int mode, int group, int parameter, int value) override;
  void SendSongParameter(int mode, int group, int parameter, int value) override;
  void SendEffectSlotParameter(int slot, int parameter, int value) override;
  void SendEffectSettingParameter(int slot, int kind, int value) override;
  void SendMfxGroupParameter(int parameter, int value) override;
  void ChangeCombiMix(int kind, int row, int value) override;
  void ChangeSongMix(int kind, int row, int value) override;
  void SetPlayMode(int mode) override;
  int CurrentOscillator() const override;
  void SendEditFirst(const std::string& choice, std::function<void()> choose) override;
  void FetchBackProgram(int bank, int number) override;
  // The GM bank menu: the program bank window and the program selector.
  void ShowGmPanel(int bank) override;
  void SwitchGmBank(int bank) override;
  void FillGmSelector(int bank) override;
  // The MOSS editor.
  void MossParXCHANGE(int entry, int value) override;
  std::string MossEntryLabel(int entry) const override;
  int MossEntryIndex(int entry) const override;
  int MossPageFirstEntry() const override;
  void VoiceHCap(int index, const std::string& caption) override;
  void ShowMossPage(int page) override;
  void SetMossSelectedOsc(int osc) override;

 protected:
  Application& app_;

 private:
  // While a choice SendEditFirst held back is made over a buffer changed
  // since its edit was sent: the say its fetch-back carries (none).
  const Say* fetchSay_ = nullptr;
};

}  // namespace pel
