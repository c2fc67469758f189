// The program window BANKS_Prg ("Program") and the combination window
// BANKS_Cmb ("Combi Banks"): one design over BankWindowModel.
//
// In the play modes every bank stands as a column, a caption panel over a
// 128-row grid of slot numbers and names, scrolled sideways by MoreB; a click
// on a caption collapses or widens its column. In the edit modes the grid of
// the current bank stands at the left and the editor pages beside it (the
// program page with the oscillator page or the MOSS area; the combination
// page). Selecting a slot makes it the current item; dragging a slot onto
// another exchanges them; files dropped on a grid load banks; a right click
// opens the slot's popup menu.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_services.h"
#include "app/popup_menus.h"
#include "app/ui/frame_window.h"
#include "app/ui/hand_grid.h"
#include "banks/bank_window_model.h"
#include "combi/combi_view.h"
#include "midi/receive_links.h"

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollBar;

namespace pel {

// The MIME format of a slot dragged from a bank grid. A window that takes
// the drop (a library, a phantom bank) accepts it and files the records of
// AppState::DraggedPrograms / DraggedCombis.
inline constexpr const char* kBankSlotMimeType = "application/x-pelmoranth-bank-slot";

class Application;
class BankWindow;
class CombiPage;
class MossPanel;
class ProgramEditPane;

// A caption panel that reports clicks.
class BankPanel : public QLabel {
  Q_OBJECT
 public:
  explicit BankPanel(QWidget* parent = nullptr);
 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// One bank's grid PrGrid(i): a slot the hand picks, slot drags and file
// drops go to its window.
class BankGrid : public HandGrid {
  Q_OBJECT
 public:
  BankGrid(BankWindow& window, int bank, QWidget* parent);
  int Bank() const { return bank_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FitColumns();
  BankWindow& window_;
  int bank_;
  QPoint pressAt_;
  bool pressed_ = false;
};

class BankWindow : public QMainWindow, public FrameWindow {
  Q_OBJECT
 public:
  BankWindow(Application& app, BankKind kind, MainCommandLinks commands, QWidget* parent);
  ~BankWindow() override;

  BankWindowModel& Model() { return model_; }

  // ManagedWindow (beside the frame).
  void MeShow(int mode) override;
  void MenuShort(int key) override;

  // Switches to the mode when it is not the current one, then lays the
  // window out for it.
  void PlaceBanks(int mode);
  // Makes a slot the current program or combination.
  void Change_Selection(int bank, int number);
  // The mode button: "BANKS" back to the play mode, else the edit mode.
  void SEditClicked();
  // A click on a caption panel: the column collapses to 720 twips or widens
  // to 2355 again.
  void CollapseColumn(int bank);
  // Rewrites the names of a bank's grid, or one row.
  void RefreshBankGrid(int bank);
  void RefreshGridRow(int bank, int number);
  // The current item's name panel (CurSndT / CurMltT).
  void ShowCurrentName(const std::string& name);
  void ShowCurrentName();
  // The slot label names the current slot.
  void ShowCurrentSlot();

  // Grid events (rows from 0). A slot picked by the user's hand (a click,
  // a key on the grid) selects it in the play layout; nothing else does.
  void GridPicked(int bank, int row);
  void GridDoubleClicked(int bank, int row);
  // The popup's record is the slot's as the grid shows it, or that of image
  // bank `shownBank` when given (a row of the category listing).
  void GridRightPressed(int bank, int row, const QPoint& globalPos, int shownBank = -1);
  // A grid took the focus: clicked (byHand), or left it by a box hidden, a
  // popup closed, its window activated.
  void GridFocused(int bank, bool byHand);

  // Slot drags: the start (false when the slot holds no record the bank
  // takes), passing over a slot, and the drop on a slot.
  bool StartSlotDrag(int bank, int row);
  // The registry that counts the drag's own event loop as a modal run.
  WindowRegistry& Registry() const;
  void DragOverSlot(int bank, int row);
  void DropOnSlot(int bank, int row);
  void EndSlotDrag();
  bool Dragging() const { return dragging_; }
  // A file dropped on a grid.
  void FileDropped(int bank, const std::string& path);

  // The slot popup: filled for a slot (its captions and enabling), and its
  // commands on the slot it was filled for.
  void PreparePopup(int bank, int row, int shownBank = -1);
  void PopupCopy();
  void PopupPaste();
  void PopupSave();
  void PopupLoad();
  void PopupInsertInitial();
  void PopupProperty();

  // The bank list of the edit layout (a click on PBnCom) and its choice: a
  // bank chosen there is shown beside the editor; the item being edited
  // keeps its slot (a slot of the bank shown is selected by a double click).
  void ShowBankList();
  void BankListClicked(int index);
  // Category grid: double-click and right button on a row.
  void CatGridDoubleClicked(int row);
  // Renaming the current item over the name panel, and its end.
  void StartRename();
  void EndRename();

  // Menu bar commands shared by both windows.
  void CopyCurrent();
  void PasteCurrent();
  void InitializeCurrent();
  void ShowProperty();
  void InitializeBank(int bank);
  void LoadBank(int bank);
  void SaveBank(int bank);
  void ReceiveBank(int item, bool allBanks = false);
  void TransmitBank(int item);
  void LoadSingle();
  // The chooser of Load Single and the record it loads.
  void LoadSingleFile();
  void SaveSingle();
  // Runs the menu's update rules (as opening the menu does).
  void UpdateMenus();

  // Controls (the names the window's design gives them).
  int ColumnCount() const { return static_cast<int>(grids_.size()); }
  BankPanel* BnPanel(int i) const { return panels_[static_cast<std::size_t>(i)]; }
  BankGrid* PrGrid(int i) const { return grids_[static_cast<std::size_t>(i)]; }
  int ColumnWidth(int i) const { return columnWidths_[static_cast<std::size_t>(i)]; }
  QLabel* PBnCom = nullptr;
  QLabel* CurSndN = nullptr;
  BankPanel* CurSndT() const { return curSndT_; }  // CurMltT in the combination window
  QPushButton* SEdit() const { return sEdit_; }
  QPushButton* Cat() const { return cat_; }
  QLineEdit* ReText = nullptr;
  QScrollBar* MoreB = nullptr;
  QPushButton* SSnap = nullptr;
  QPushButton* SSCommandmx = nullptr;
  QPushButton* SSCommandPh = nullptr;
  QPushButton* SSHelp = nullptr;
  QPushButton* RecMen = nullptr;
  QPushButton* GMPanel = nullptr;
  QListWidget* BNList = nullptr;
  QTableWidget* CatGrid = nullptr;
  QWidget* SSTool = nullptr;
  // Menus and items.
  QMenu* mnuFile = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuMode = nullptr;
  QMenu* mnuMidi = nullptr;
  QMenu* mnuSnap = nullptr;
  QMenu* mnuOptions = nullptr;
  QMenu* mnuTools = nullptr;
  QMenu* mnuHelp = nullptr;
  QMenu* mnuDisplay = nullptr;
  QMenu* mnuPOP = nullptr;
  std::vector<QAction*> mnuiSB, mnuloSB, mnusvSB, mnuRB, mnuTr;
  QAction* mnuRSA = nullptr;
  QAction* mnuTRA = nullptr;
  QAction* mnuPaste = nullptr;
  QAction* mnuPar = nullptr;
  QAction* mnuDRAGP = nullptr;
  QAction* mnuOL = nullptr;
  QAction* mnuValve = nullptr;
  QAction* mnuPrgLib = nullptr;
  QAction* mnuPhS = nullptr;
  QAction* mnuFlow = nullptr;
  QAction* mnuMixer = nullptr;
  QAction* mnuProperty = nullptr;
  std::vector<QAction*> mnuTransmit;  // the combination window's Transmit items
  QAction* mnuCopyP = nullptr;
  QAction* mnuPasteP = nullptr;
  QAction* mnuSaveP = nullptr;
  QAction* mnuLoadP = nullptr;
  QAction* mnuIniP = nullptr;
  QAction* mnuPROP = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // However it is shown (its mode chosen, or brought back in its mode), the
  // window marks the current slot.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The editor pages beside the grid in the edit mode.
  virtual QWidget* EditPages() const = 0;
  // Selecting a slot's bank as the current one (the program page's
  // ChangeBank; the combination window only sets the bank).
  virtual void ChangeBank(int bank) = 0;
  // The end of loading: the initial item into the editor.
  virtual void LoadEnd() = 0;
  bool Loading() const { return loading_; }
  // GM bank g chosen from the GM bank menu: shown in the GM column, and in
  // the edit layout made the bank on show (the current slot stays).
  void GmChosen(int g, bool editLayout);

  Application& app_;
  BankWindowModel model_;
  MainCommandLinks commands_;
  int playMode_ = 0, editMode_ = 0;

  void BuildWindow();
  // Ends the watching of the application's focus changes: a window's own
  // destructor calls it first, before any of its pages can go.
  void StopFollowingFocus();

 private:
  QMetaObject::Connection focusWatch_;
  void BuildMenus();
  void BuildToolbar();
  void BuildColumns();
  void FillGrid(int bank);
  void LayOutFor(int mode);
  // The current slot's cell is the current cell of its bank's grid, and bold.
  void HighlightCurrentSlot();
  // The current slot in its bank's grid, when the grid is shown: where the
  // window's keys go (ShownSlotKeys).
  HandGrid::ShownSlot ShownSlot() const;
  // Hides the name panel's rename box: the keys go back to the current
  // slot's grid, unless the hand put them on another control.
  void HideRenameBox();
  // Only the slot of `bank`'s grid shows chosen.
  void ShowOnlyChoice(int bank);
  void FitEditSize();
  void SetBold(int bank, int row);
  void ShowGmMenu(const QPoint& globalPos, const char* tag);
  int CurrentBank() const;
  int CurrentNumber() const;
  // The bank whose grid the edit layout shows: the one chosen from its list,
  // else the current slot's.
  int ShownEditBank() const;
  // Shows bank `bank`'s grid in the edit layout, named by the bank field.
  void ShowEditBank(int bank, const QString& caption);
  void ShowWindowOfId(WindowId id);
  std::string& BankFilePath();

  QWidget* body_ = nullptr;
  BankPanel* curSndT_ = nullptr;
  QPushButton* sEdit_ = nullptr;
  QPushButton* cat_ = nullptr;
  std::vector<BankPanel*> panels_;
  std::vector<BankGrid*> grids_;
  ShownSlotKeys* keys_ = nullptr;
  std::vector<int> columnWidths_;
  int boldBank_ = -1, boldRow_ = -1;
  int listedBank_ = -1;  // the bank chosen from the edit layout's list (-1: none since a selection)
  int popupBank_ = 0, popupNumber_ = 0;
  int popupShownBank_ = 0;  // the image bank of the record the popup acts on
  bool dragging_ = false;
  // Options - "Enable Drag-Drop between banks" checked: a slot dropped on
  // another exchanges them.
  bool exchangeOnDrop_ = false;
  int dragSourceBank_ = 0, dragSourceNumber_ = 0, dragTargetBank_ = 0, dragTargetNumber_ = 0;
  bool loading_ = true;
  std::string ownBankFilePath_;
};

class BANKS_Prg : public BankWindow, public GmMenuWindow {
  Q_OBJECT
 public:
  explicit BANKS_Prg(Application& app, MainCommandLinks commands = {}, QWidget* parent = nullptr);
  ~BANKS_Prg() override;

  // The GM bank menu's choice: from the GM panel, from the bank list.
  void ShowGmPanel(int g) override { GmChosen(g, false); }
  void SwitchGmBank(int g) override { GmChosen(g, true); }

  ProgramEditPane* Pane() const { return pane_; }
  MossPanel* MossArea() const { return moss_; }

 protected:
  QWidget* EditPages() const override;
  void ChangeBank(int bank) override;
  void LoadEnd() override;

 private:
  ProgramEditPane* pane_ = nullptr;
  MossPanel* moss_ = nullptr;
};

class BANKS_Cmb : public BankWindow, public CombiView {
  Q_OBJECT
 public:
  explicit BANKS_Cmb(Application& app, MainCommandLinks commands = {}, QWidget* parent = nullptr);
  ~BANKS_Cmb() override;

  CombiPage* Page() const { return page_; }
  BankPanel* CurMltT() const { return CurSndT(); }
  QAction* MnuFlow() const { return mnuFlow; }
  QAction* MnuMixer() const { return mnuMixer; }
  QAction* MnuProperty() const { return mnuProperty; }
  // CombiView: the host's panels.
  void SetText(CombiCtl c, int index, const std::string& text) override;

 protected:
  QWidget* EditPages() const override;
  void ChangeBank(int bank) override;
  void LoadEnd() override;

 private:
  CombiPage* page_ = nullptr;
  QWidget* pageArea_ = nullptr;
};

// Installs both windows' factories and the receive side's window calls they
// answer (names, grids, rows); those stay plugged in while the returned
// object lives. commands: the main window's commands the File menus share
// (empty: the windows reach the managers through the registry).
std::unique_ptr<ReceiveWindows> InstallBankWindows(Application& app, QWidget* owner, MainCommandLinks commands = {});

}  // namespace pel
