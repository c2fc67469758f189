// The parameter list window: every parameter of the current program,
// combination or song set-up, group by group, with its value and setting.
// A value picked from the drop-down list over a SETTING cell is sent at once;
// a click in the last column sends the row again.
#pragma once

#include <QWidget>
#include <optional>

#include "app/ui/frame_window.h"
#include "param_lists/parameter_list.h"

class QComboBox;
class QPushButton;
class QTableWidget;

namespace pel {

class Application;

class ListPar : public QWidget, public FrameWindow {
  Q_OBJECT
 public:
  ListPar(Application& app, QWidget* parent);
  ~ListPar() override;

  // Rebuilds the content from the list of the current mode (in program play
  // mode the program's list).
  void Refresh();
  // The caption of the current mode.
  void SetCaption();

  QPushButton* Command1 = nullptr;
  QTableWidget* MGrid = nullptr;
  QTableWidget* PGrid = nullptr;
  QComboBox* ComboX = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void GroupClicked(int line);
  void ParameterClicked(int line, int column);
  void ValueChosen(int index);
  // Sends the current line's row with value v and shows the refilled row.
  void SendRow(int v);
  void Layout();
  Application& app_;
  std::optional<ParameterListKind> shownKind_;
};

// Shows the parameter list window (built on first use) owned by the main
// window, filled from the edit buffer; before any editor page has loaded an
// item, the selected program or combination is loaded first.
void ShowParameterListWindow(Application& app);

// Registers the window's factory.
void InstallParameterListWindows(Application& app, QWidget* owner);

}  // namespace pel
