// PatchView, "Patch View": lists the names of one program, combination or GM
// bank of the image as text, and starts the two patch-list exports.
#pragma once

#include <QWidget>

#include "app/window_registry.h"

class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace pel {

class Application;

class PatchView : public QWidget, public ManagedWindow {
  Q_OBJECT
 public:
  explicit PatchView(Application& app, QWidget* parent = nullptr);
  ~PatchView() override;

  void ShowWindow() override;
  void HideWindow() override { hide(); }
  void UnloadWindow() override;

  void ListProgramBank(int b);
  void ListCombiBank(int b);
  void ListGmBank(int g);
  void ShowExport(const std::string& text);
  void ExportCubase();
  void ExportCakewalk();

  QMenuBar* Bar = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuPrograms = nullptr;
  QMenu* mnuCombis = nullptr;
  QMenu* mnuGMPopup = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QCheckBox* CatCheck = nullptr;
  QCheckBox* Check1 = nullptr;
  QCheckBox* Check2 = nullptr;
  QCheckBox* Check3 = nullptr;
  QCheckBox* Check4 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QLabel* LabelMP = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void SetText(const std::string& text);
  Application& app_;
};

void InstallPatchView(Application& app, QWidget* owner);

}  // namespace pel
