// BANKS_Prg: the program window. In program mode it shows the current
// program; in program edit mode it hosts the editor pane (the program page
// above the oscillator page or the MOSS area). Its mode button SEdit
// ("Edit" / "Banks") switches between the two.
#pragma once

#include <QWidget>

#include "app/window_registry.h"

class QLabel;
class QPushButton;

namespace pel {

class Application;
class ProgramEditPane;

class BANKS_Prg : public QWidget, public ManagedWindow {
  Q_OBJECT
 public:
  explicit BANKS_Prg(Application& app, QWidget* parent = nullptr);
  ~BANKS_Prg() override;

  void ShowWindow() override;
  void HideWindow() override { hide(); }
  void UnloadWindow() override;
  void MeShow(int mode) override;
  void MenuShort(int key) override;

  // Sets the editor's mode when it differs, then lays the window out for it.
  void PlaceBanks(int mode);
  // The mode button: "Banks" back to program mode; "Edit" into program edit
  // mode, with the current program requested from the instrument.
  void SEditClicked();

  ProgramEditPane* Pane() const { return pane_; }
  QPushButton* SEdit() const { return sEdit_; }
  QLabel* CurSndT() const { return curSndT_; }
  QLabel* Cat() const { return cat_; }

 private:
  void LayOutFor(int mode);
  void ShowCurrentName();

  Application& app_;
  QPushButton* sEdit_ = nullptr;
  QLabel* curSndT_ = nullptr;
  QLabel* cat_ = nullptr;
  ProgramEditPane* pane_ = nullptr;
};

// Installs the program window's factory.
void InstallProgramBankWindow(Application& app, QWidget* owner);

}  // namespace pel
