// PatchView, "Patch View": lists the names of one program, combination or GM
// bank of the image as text, and starts the two patch-list exports.
#pragma once

#include <QWidget>
#include <memory>

#include "app/ui/frame_window.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace pel {

class Application;

class PatchView : public QWidget, public FrameWindow {
  Q_OBJECT
 public:
  explicit PatchView(Application& app, QWidget* parent = nullptr);
  ~PatchView() override;  // out of line: the printer

  void ListProgramBank(int b);
  void ListCombiBank(int b);
  void ListGmBank(int g);
  void ShowExport(const std::string& text);
  // Command1 / Command2: the export to the path set, or its "Create ..."
  // dialog while no path is set.
  void ExportCubase();
  void ExportCakewalk();
  // "Create Cubase Patchname file" / "Create Cakewalk Instrument file": a
  // save dialog for the path, then the export (Cancel: nothing).
  void CreateCubaseFile();
  void CreateCakewalkFile();
  // "Print Setup" chooses the printer; "&Print" prints the text in the text
  // box's font (asking for a printer first when none is set up).
  bool PrintSetup();
  void Print();
  QPrinter* Printer();

  QMenuBar* Bar = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuPrograms = nullptr;
  QMenu* mnuCombis = nullptr;
  QMenu* mnuGMPopup = nullptr;
  QAction* mnuFnt = nullptr;
  QAction* mnuPS = nullptr;
  QAction* mnuP = nullptr;
  QAction* mnuCCP = nullptr;
  QAction* mnuWCC = nullptr;
  QAction* mnuE = nullptr;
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

 private:
  void SetText(const std::string& text);
  void ChooseFont();
  void TakeScriptOptions();
  Application& app_;
  std::unique_ptr<QPrinter> printer_;
};

void InstallPatchView(Application& app, QWidget* owner);

}  // namespace pel
