/*
 * Reads and writes the editor's global record and supplies the texts shown for its fields. A write
 * to the editor's record changes a copy that PutBack hands to the image whole, while a caller's
 * own record is changed in place. Renaming a category writes the record first and then the model
 * profile's name table, with the same text in both.
 */
#include "drums_arp_global/global_data.h"

#include <algorithm>

#include "app/application.h"
#include "app/formatters.h"

namespace pel {

void GlobalDataAccess::SetName(int pos, std::string_view text) {
  Write([&](Bytes& r) { rec::Put(r, pos, CategoryNameText(text)); });
}

const Bytes& GlobalDataAccess::Record() const { return own_ ? *own_ : image_->GlobalData(); }

// A byte or a name written changes no record's size: the gate takes it.
void GlobalDataAccess::PutBack(Bytes record) { (void)image_->PutGlobal(std::move(record)); }

GlobalDataAccess GlobalData(Application& app) { return GlobalDataAccess(app.Image()); }

const std::array<const char*, 11>& FootSwitchAssignTexts() {
  static const std::array<const char*, 11> k = {
      "OFF",         "FOOT SW:CC#82", "PORTAMENTO SW:CC#65", "SOSTENUTO:CC#66",   "SOFT:CC#67",        "ARPEGGIO SW",
      "PROGRAM UP",  "PROGRAM DOWN",  "SONG START/STOP",     "SONG PUNCH IN/OUT", "CUE REPEAT CONTROL"};
  return k;
}

const std::array<const char*, 12>& PedalAssignTexts() {
  static const std::array<const char*, 12> k = {
      "OFF",         "MASTER VOLUME",      "FOOT PEDAL:CC#04",   "PORTAMENTO TIME:CC#05",
      "VOLUME:CC#07", "POST IFX PAN:CC#08", "PAN:CC#10",          "EXPRESSION:CC#11",
      "FX CONTROL 1:CC#12", "FX CONTROL 2:CC#13", "MFX SEND 1:CC#93", "MFX SEND 2:CC#91"};
  return k;
}

// A stored 206 reads as 206 - 256 = -50; a stored 100 reads as -156 and is raised to -50.
int MasterTuneOf(const GlobalDataAccess& g) { return std::clamp(g.Signed(kGlobalMasterTune), -50, 50); }

std::string RenameCategory(Application& app, int kind, int row, std::string_view text) {
  // Row indexes the table below, so it is checked before anything is written.
  if (row < 0 || row > 15 || (kind != 0 && kind != 1)) return {};
  const std::string name = CategoryNameText(text);
  GlobalData(app).SetName(GlobalCategoryNameByte(kind == 1, row), name);
  auto& table = kind == 0 ? app.Profile().ProgramCategoryNames : app.Profile().CombiCategoryNames;
  table[static_cast<std::size_t>(row)] = name;
  return name;
}

int AudioInputColumns(const ModelProfile& p) {
  // IsExtreme counts only under the Studio model code; other models give 2 whatever it says.
  if (p.ModelCode != kModelTritonStudio) return 2;
  return p.IsExtreme ? 4 : 6;
}

const std::array<const char*, 6>& AudioInputCaptions() {
  static const std::array<const char*, 6> k = {" AUDIO INPUT 1",  " AUDIO INPUT 2", " S/P DIF INPUT 1",
                                               " S/P DIF INPUT 2", " mLAN INPUT 1",  " mLAN INPUT 2"};
  return k;
}

std::string AudioValueText(int k, int v) {
  // Pan is formatted one higher than stored: byte 0 goes to FormatPan as 1.
  if (k == 1) return FormatPan(v + 1);
  if (k == 4) return FormatOutputBus(v);
  return NumberText(v);
}

}  // namespace pel
