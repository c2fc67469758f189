// The Write dialog's logic: the bank panels by model and mode, the 128
// locations of the chosen bank, the combinations that use the program at the
// chosen location, and the write itself (WriteOperation).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "midi/write_to_triton.h"

namespace pel {

// Panel geometry in twips.
inline constexpr int kWritePanelWidth = 540;
inline constexpr int kWritePanelGap = 30;

inline constexpr const char* kWriteNoLocationMessage = "Choose the location to write to first (a bank, then a row).";

struct WriteBankPanel {
  int Bank = 0;  // EditorImage bank index
  std::string Caption;
  bool Visible = true;
  int Left = 0;
};

class WriteDialogModel {
 public:
  WriteDialogModel(Application& app, WriteOperation& write) : app_(app), write_(write) {}

  // Loads the panels for the model and mode and opens on the current bank
  // and location.
  // False in a mode other than program or combination (plain or edit): the
  // dialog closes at once.
  bool Open();
  // A bank panel was clicked. False when the mode no longer allows the dialog.
  bool ChooseBank(int bank);
  // A row of the location list.
  void ChooseLocation(int number);
  // "used in Combinations": lists the combinations that use the program at
  // the chosen location (program modes).
  void ListCombisUsingProgram();
  void UpdateCubaseScriptClicked(bool checked);
  // The write button; without a chosen location it says so.
  void WriteClicked();
  // Closing the dialog in any way.
  void Closed();

  bool ProgramModes = true;
  std::vector<WriteBankPanel> Panels;
  int ChosenBank = -1;
  int ChosenNumber = -1;
  std::string Caption = "Write";
  std::string ItemName;       // scnam
  std::vector<std::string> Rows;  // Combo1
  std::string LocationText;   // Label2
  bool ShowCombiPanel = true;  // SSComb and List1
  std::vector<std::string> CombiRows;  // List1
  int CombiCount = 0;          // InCmb
  bool UseWriteCommand = false;
  bool UpdateCubaseScript = false;

  const WriteBankPanel* Panel(int bank) const;

 private:
  std::string BankLabel(int bank) const;
  void BuildPanels();

  Application& app_;
  WriteOperation& write_;
};

}  // namespace pel
