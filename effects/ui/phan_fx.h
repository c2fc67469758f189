// The effect library window "Triton MFX Library": the library grid (the
// effect system library, effects/effect_library.h, which keeps the records
// and does every edit) beside a source grid that lists the effect systems of
// a bank of the image or of a dropped effect file; rows are sent to the
// program or combination being edited.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "app/bytes.h"
#include "app/grid_utilities.h"
#include "app/ui/frame_window.h"
#include "app/ui/library_frame.h"
#include "app/window_registry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QTableWidget;

namespace pel {

class Application;
class EffectLibrary;
class ShownRows;

class PhanFX : public QWidget, public FrameWindow {
  Q_OBJECT

 public:
  explicit PhanFX(Application& app, QWidget* parent = nullptr);
  ~PhanFX() override;

  void MenuShort(int key) override { MENUSHORT(key); }
  void MENUSHORT(int key);

  // Reads an effect file into the source grid.
  void Load_FX_Files(const std::string& path);
  // Lists the programs (or combinations) of an image bank in the source grid.
  void ListBank(int bank, bool combi);
  // Sends a row's system to the target chosen in the "Dest" menu; what the
  // edit buffer refuses is said naming `source` (the row and its list).
  void SendEffectSystem(const std::string& system, const std::string& source);
  void SetSendTarget(int target);
  int SendTarget() const { return target_; }

  // Menu commands.
  void NewLibrary();
  void LoadLibrary();
  bool Save();
  bool SaveAs();
  void Copy();
  void PasteAdd();
  void Cut();
  void Delete();
  void Sort();
  // Exchanges library rows a and b (1-based).
  void Exchange(int a, int b);
  // Renames library row r (1-based).
  void Rename(int row, const std::string& text);
  // A click on a cell of the library (grid 0) or the source grid (1), table
  // coordinates.
  void GridClicked(int grid, int row, int column);

  QTableWidget* GridX() const { return gridX_; }
  QTableWidget* GridY() const { return gridY_; }
  QLabel* FXLab(int i) const { return fxLab_[i]; }
  QLabel* SourceLabel() const { return label_; }
  QPushButton* DestButton() const { return mnpFile_[1]; }
  QLabel* Stat() const { return stat_; }
  QCheckBox* PlayKeys() const { return playKeys_; }
  int ActiveGrid() const { return activeGrid_; }
  // What a drag from the source grid (its current cell's text) or from the
  // "Multi Effects:" label (its caption) carries.
  static constexpr const char* kGridDragFormat = "application/x-pelmoranth-effect-source-row";
  static constexpr const char* kLabelDragFormat = "application/x-pelmoranth-effect-source-list";
  bool LibraryChanged() const;
  std::string LibraryFileName() const;
  const std::vector<Bytes>& SourceList() const { return sourceList_; }
  void SetActiveGrid(int g) { activeGrid_ = g; }
  std::vector<QPushButton*> SourceButtons() const { return sourceButtons_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetBar();
  void SetBarBk();
  // Writes library row `row` (from 1): its cells formed, or its label set.
  void WriteLibraryRow(int row);
  // Shows the rows an edit of the library changed.
  void ShowLibraryRows(const ChangedRows& changed);
  // Adds records to the library before the current row, which moves on.
  void AddRecords(const std::vector<Bytes>& records);
  // The other end of a table's selection from `row` (table rows).
  int SelectionEnd(QTableWidget* t, int row) const;
  void ShowTypes(const std::string& record);
  std::string Model() const;
  QTableWidget* ActiveTable() const;
  void FillSource(const std::vector<std::string>& texts, std::vector<Bytes> items);
  void CellEntered(int grid, int row, int column, int oldRow, int oldColumn);
  void GridFocused(int grid);
  bool LibraryMouse(QEvent* event);
  bool SourceMouse(QObject* watched, QEvent* event);
  void DropOnLibrary(const QMimeData* mime);
  void StartDrag(QWidget* from, const char* format, const QString& text);

  Application& app_;
  EffectLibrary& lib_;
  QTableWidget* gridX_ = nullptr;
  QTableWidget* gridY_ = nullptr;
  ShownRows* libraryRows_ = nullptr;
  QLabel* fxLab_[3]{};
  QLabel* label_ = nullptr;
  QLabel* stat_ = nullptr;
  QPushButton* mnpFile_[3]{};
  QMenu* fileMenu_ = nullptr;
  LibraryEditItems edit_;
  QMenu* destMenu_ = nullptr;
  QLineEdit* reText_ = nullptr;
  QCheckBox* playKeys_ = nullptr;
  std::vector<QPushButton*> sourceButtons_;
  std::vector<Bytes> sourceList_;
  // The image bank the source grid lists (-1: a file or nothing).
  int listedBank_ = -1;
  bool listedCombi_ = false;
  std::string sourceName_;  // the file the source list was read from
  int activeGrid_ = 0;
  Bytes copyFx_;
  std::vector<Bytes> copyItems_;
  int target_ = 0;
  std::string cpFxx_;
  int pressRow_ = 1;        // library row remembered by a mouse press (1-based)
  bool exchanging_ = false;  // the left button went down on the library grid
  QWidget* dragFrom_ = nullptr;
  QPoint dragStart_;
};

}  // namespace pel
