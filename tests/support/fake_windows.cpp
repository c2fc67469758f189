/*
 * Gives each window id a text name and fills a registry with recording windows under those names.
 * The windows of one set write to the same Log, so it shows their calls in the order they came.
 */
#include "support/fake_windows.h"

#include <array>

namespace pel::test {

std::string WindowName(WindowId id) {
  // Indexed by the id's number, so the order must follow WindowId. A list one name short would
  // still compile and leave a null pointer at its end.
  static const std::array<const char*, kWindowCount> names = {
      "Qmain",       "MIDI_IO",     "MENUS",       "BANKS_Prg",   "BANKS_Cmb",  "BANKS_Seq",     "BANKS_Drm",
      "BANKS_Arp",   "Prg_Common",  "Prg_PitchEG", "Prg_Out",     "A_Snd_Voice", "A_Drm_Voice", "A_Cnt_EQ",
      "A_Cnt_Arp",   "PROP_PRG",    "EffectWindow0", "EffectWindow1", "EffectWindow2", "EffectWindow3",
      "EffectWindow4", "EffectWindow5", "EffectWindow6", "TRI_MFX",     "Lib_PRG",    "Lib_MOSS",      "Lib_CMB",
      "Phan_PRG",    "Phan_MOSS",   "Phan_CMB",    "PhanArp",     "PhanDrm",    "PhanFX",        "Cmb_Common",
      "Cmb_PrgSel",  "Cmb_Flow",    "Cmb_Mix",     "Cmb_Sel",     "CmbArr",     "CmbDefault",    "PROP_CMB",
      "Seq_Flow",    "Seq_Mix",     "SeqKZ",       "SeqVL",       "Song_Sel",   "CC_Cnt",        "ListPar",
      "A_Cnt_Glb",   "AudioInput",  "ScaleWindow", "PatternToneMap", "RPQ",     "Tri_Load",      "Cnt_PCG",
      "PatchView",   "CubDrmMap",   "GENE",        "SNAP",        "jsk",        "CntCnt",        "WRITE_Edit",
      "M_REC",       "M_TRN",       "REC_SM",      "TRN_SMALL",   "TRM_Z",
      "ValveSet"};
  const int i = static_cast<int>(id);
  return i >= 0 && i < kWindowCount ? names[static_cast<std::size_t>(i)] : "?";
}

FakeWindowSet::FakeWindowSet(WindowRegistry& registry, bool open) {
  for (int i = 0; i < kWindowCount; ++i) {
    const auto id = static_cast<WindowId>(i);
    // The registry gets plain pointers: growth of windows_ moves the owners, not the windows, but
    // the set must outlive the registry's use of them.
    windows_.push_back(std::make_unique<FakeWindow>(registry, id, WindowName(id), Log));
    registry.Register(id, windows_.back().get());
    registry.SetOpen(id, open);
  }
}

}  // namespace pel::test
