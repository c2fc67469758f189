// The Cubase drum map editor window: makes a drum map from the current drum
// kit, shows it, edits names, levels, channels and outputs, auditions notes
// and saves the map as a .drm file. The map is a document the user changes
// (tools/drum_map_document.h): the caption shows its mark, and closing the
// window (Esc, the close box, File > Exit) or Create asks for a map not saved.
#pragma once

#include <array>
#include <vector>

#include "tools/drum_map_document.h"
#include "tools/ui/tool_frame.h"

class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTableWidget;

namespace pel {

class Application;

class CubDrmMap : public QWidget, public FrameWindow {
  Q_OBJECT
  Application& app_;

 public:
  CubDrmMap(Application& app, QWidget* owner);

  void MenuShort(int key) override;  // MENUSHORT: Ctrl+S saves
  void Display_DrumM();
  void Create(DrumMapKind kind);
  void Save();
  // Plays a note on the instrument; no note-off follows.
  void AuditionDrumMapNote(int channel, int note, int velocity);

  const DrumMapEditor& Editor() const { return map_.Map(); }

  QTableWidget* GL = nullptr;    // the column titles, one row
  QTableWidget* Grid = nullptr;  // the map, one row per shown record
  QLineEdit* ReText = nullptr;
  QScrollBar* VScroll = nullptr;
  QMenu* mnuFile = nullptr;
  QMenu* mnuCreate = nullptr;
  QMenu* mnuOut = nullptr;
  QMenu* mnuCH = nullptr;
  QMenu* mnuOutAll = nullptr;  // "Apply to All from "
  QMenu* mnuApl = nullptr;     // "Apl"
  std::array<QAction*, 3> CreateItems{};
  int EditRow = 0, EditCol = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fills grid row `row` from the record it shows.
  void ShowDrumMapRecord(int row);
  void OpenEditor(int row, int column);
  // Return, a click away, a scroll and the menus: the box closes keeping
  // what was typed (each keystroke is stored as it is typed).
  void HideEditor();
  // Esc in the box: the cell and its record as they were when it opened.
  void CancelEditor();
  // The Create items' checks: the builder of the map shown.
  void ShowCreateChecks();
  void EditorChanged(const QString& text);
  void GridClicked(int row, int column);
  void Audition(int row, int column);
  void SetChannel(int channel, bool toEnd);
  void SetOutput(int port, bool toEnd);
  DrumMapDocument& map_;
  bool filling_ = false;
};

}  // namespace pel
