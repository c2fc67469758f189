/*
 * Holds the state behind the Write dialog and turns its clicks into a slot write. Open reads the
 * editor's mode, builds the bank panels and selects where the item came from. Choosing a bank
 * fills the rows from the image and drops the chosen row; choosing a row of programs also looks up
 * the combinations using it. WriteClicked passes the choice to WriteOperation. Open must come
 * first, since later choices rest on ProgramModes and Panels.
 */
#include "midi/write_dialog.h"

#include "app/formatters.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "files/combis_using_program.h"
#include "midi/transfers.h"

namespace pel {
// Searches by bank index, which can differ from the panel's place in the list. The pointer holds
// only until BuildPanels refills Panels.
const WriteBankPanel* WriteDialogModel::Panel(int bank) const {
  for (const WriteBankPanel& p : Panels)
    if (p.Bank == bank) return &p;
  return nullptr;
}

void WriteDialogModel::BuildPanels() {
  const ModelProfile& p = app_.Profile();
  Panels.clear();
  const int internal = ProgramModes ? p.ProgramBankCount : p.CombiBankCount;
  int left = 0;
  for (int b = 0; b < internal; ++b) {
    Panels.push_back({b, std::string(1, char('A' + b)), true, left});
    left += kWritePanelWidth + kWritePanelGap;
  }
  const int lastInternalLeft = Panels.empty() ? 0 : Panels.back().Left;
  auto exbCaption = [&p](int i) {
    return p.IsExtreme ? std::string(1, char('H' + i)) : std::string("x") + char('A' + i);
  };
  if (ProgramModes) {
    // The GM bank's place is held by a hidden panel.
    int placeholderLeft = lastInternalLeft + 120;
    // The hidden panel still pushes the EXB panels on: with four internal banks the last starts at
    // 1710, this one at 1830 and the first EXB panel at 2400.
    Panels.push_back({GmBankImageIndex(p), "GM", false, placeholderLeft});
    left = placeholderLeft + kWritePanelWidth + kWritePanelGap;
    for (int i = 0; i < p.ExbBankCount; ++i) {
      const int bank = ExbProgramImageBank(p, i);
      if (bank < 0) continue;
      Panels.push_back({bank, exbCaption(i), true, left});
      left += kWritePanelWidth + kWritePanelGap;
    }
  } else {
    left = lastInternalLeft + kWritePanelWidth + 120;
    for (int i = 0; i < p.ExbBankCount; ++i) {
      const int bank = ExbCombiImageBank(p, i);
      if (bank < 0) continue;
      Panels.push_back({bank, exbCaption(i), true, left});
      left += kWritePanelWidth + kWritePanelGap;
    }
  }
}

bool WriteDialogModel::Open() {
  const ModelProfile& p = app_.Profile();
  const EditState& e = app_.State().Edit;
  const ModeNumbers& m = p.Modes;
  UpdateCubaseScript = app_.Config().UpdateCubaseScript != 0;
  if (e.CurrentMode == m.Program || e.CurrentMode == m.ProgramEdit) {
    ProgramModes = true;
    ShowCombiPanel = true;
    BuildPanels();
    const Bytes item = write_.CurrentItem(true);
    ItemName = TrimmedBlanksAndTabs(GetProgramName(item));
    int bank = e.CurrentProgramBank;
    // A GM program opens on image bank 0 with no row chosen, because bank then differs from
    // CurrentProgramBank.
    if (GmBankNumberOfImageBank(p, bank) >= 0) bank = 0;
    const bool moss = IsMossBank(p, bank) && e.CurrentProgramIsMoss;
    // Bank F holds MOSS programs only: its panel never shows, and a MOSS
    // program of it is written into it alone.
    for (WriteBankPanel& panel : Panels) panel.Visible = !moss && WriteOffersBank(p, e, true, panel.Bank);
    Caption = (moss ? "Write MOSS " : "Write ") + ItemName;
    if (!ChooseBank(bank)) return false;
    // The dialog opens on the item's own location (the GM bank's items have
    // none here).
    if (bank == e.CurrentProgramBank) ChooseLocation(e.CurrentProgramNumber);
    return true;
  }
  if (e.CurrentMode == m.Combi || e.CurrentMode == m.CombiEdit) {
    ProgramModes = false;
    ShowCombiPanel = false;
    BuildPanels();
    ItemName = TrimmedBlanksAndTabs(GetCombiName(write_.CurrentItem(false)));
    Caption = "Write " + ItemName;
    if (!ChooseBank(e.CurrentCombiBank)) return false;
    // ChooseBank also returns true for a bank without a panel and leaves ChosenBank alone, so it
    // is compared before a row is picked.
    if (ChosenBank == e.CurrentCombiBank) ChooseLocation(e.CurrentCombiNumber);
    return true;
  }
  return false;
}

std::string WriteDialogModel::BankLabel(int bank) const { return WriteBankLabel(app_.Profile(), ProgramModes, bank); }

bool WriteDialogModel::ChooseBank(int bank) {
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  const bool programs = mode == m.Program || mode == m.ProgramEdit;
  const bool combis = mode == m.Combi || mode == m.CombiEdit;
  if ((ProgramModes && !programs) || (!ProgramModes && !combis)) return false;
  if (!Panel(bank)) return true;  // a bank the model does not have: nothing chosen
  ChosenBank = bank;
  // With -1 here WriteClicked refuses to write until a row of this bank is chosen.
  ChosenNumber = -1;
  LocationText.clear();
  Rows.clear();
  const std::string label = BankLabel(bank);
  const TritonImage& image = app_.Image();
  for (int n = 0; n < TritonImage::kSlots; ++n) {
    const std::string name =
        ProgramModes ? GetProgramName(image.Program(bank, n)) : GetCombiName(image.Combi(bank, n));
    Rows.push_back(label + Digits3(n) + " " + name);
  }
  return true;
}

void WriteDialogModel::ChooseLocation(int number) {
  // A number outside the list keeps the earlier choice. Rows is filled in slot order, so the row
  // index is the slot number.
  if (number < 0 || number >= static_cast<int>(Rows.size())) return;
  ChosenNumber = number;
  LocationText = Rows[static_cast<std::size_t>(number)] + "  >>> ";
  if (ProgramModes) ListCombisUsingProgram();
}

void WriteDialogModel::ListCombisUsingProgram() {
  if (!ProgramModes || ChosenBank < 0 || ChosenNumber < 0) return;
  const ModelProfile& p = app_.Profile();
  const std::vector<std::string> found = FindCombisUsingProgram(app_.Image(), p, ChosenBank, ChosenNumber);
  CombiRows.clear();
  for (const std::string& entry : found) {
    const int h = std::stoi(entry.substr(0, 3));
    std::string label;
    if (h < p.CombiBankCount)
      label = std::string(1, char('A' + h));
    else if (h <= 20)
      label = p.IsExtreme ? std::string(1, char('H' + h - p.CombiBankCount))
                          : std::string("EXB-") + char('A' + h - p.CombiBankCount);
    else
      continue;
    CombiRows.push_back(label + ":" + entry.substr(3));
  }
  CombiCount = static_cast<int>(found.size());
}

void WriteDialogModel::UpdateCubaseScriptClicked(bool checked) {
  UpdateCubaseScript = checked;
  // WriteOperation::Completed reads this setting when the write lands, so a change made while the
  // instrument has yet to answer still counts.
  app_.Config().UpdateCubaseScript = checked ? 1 : 0;
}

void WriteDialogModel::WriteClicked() {
  if (ChosenBank < 0 || ChosenNumber < 0) {
    app_.Ui().ShowMessage(kWriteNoLocationMessage);
    return;
  }
  write_.WriteToTriton(ProgramModes, ChosenBank, ChosenNumber, UseWriteCommand);
  // The written item now shows in its row.
  const int keep = ChosenNumber;
  // ChooseBank resets ChosenNumber to -1, hence the copy in keep; ChooseLocation restores it and,
  // for a program, lists its combinations again.
  ChooseBank(ChosenBank);
  ChooseLocation(keep);
}

void WriteDialogModel::Closed() {
  // A write still waiting for the instrument ends with the window; another act
  // waiting for the instrument is none of the window's.
  PendingAct& pending = app_.Transfer().Pending();
  if (pending.Waiting() == kPendingWrite)
    pending.End("the Write window was closed before the " + app_.Profile().ModelName + " answered");
}

}  // namespace pel
