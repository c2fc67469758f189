// The Snapshots window: the snapshots of the edited program, newest first,
// auditioned by a click, renamed, copied and pasted.
#pragma once

#include "app/bytes.h"
#include "tools/ui/tool_frame.h"

class QAction;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTableWidget;

namespace pel {

class Application;

class SNAP : public QWidget, public FrameWindow {
  Q_OBJECT
  Application& app_;

 public:
  SNAP(Application& app, QWidget* owner);

  void MenuShort(int key) override;  // c Copy, v Paste, n Rename
  // AddSnapshot took one: a row at the top while the window has been
  // activated; the last row goes when the oldest snapshot went.
  void SnapshotAdded(bool droppedOldest);
  void Refill();
  void Copy();
  void Paste();
  void Rename();
  void ClearSnaps();
  void CommitRename();

  bool HideOnClose = true;
  QTableWidget* SnGrid = nullptr;
  QLineEdit* RenText = nullptr;
  QStatusBar* StatusBar = nullptr;
  QMenu* mnuOptions = nullptr;
  QMenu* mnuEdit = nullptr;
  QAction* AutoAudition = nullptr;
  QAction* ClearItem = nullptr;
  QAction* CopyItem = nullptr;
  QAction* PasteItem = nullptr;
  QAction* RenameItem = nullptr;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool HasCurrentRow() const;
  void SetRow(int row, const QString& number, const Bytes& snapshot);
  void Audition(int row);
  void EnableEditItems();
  // Options - "Auto Audition" checked: a snapshot chosen is auditioned.
  bool autoAudition_ = true;
};

}  // namespace pel
