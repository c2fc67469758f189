// The category library windows: "Triton Program Library" (Lib_PRG) and
// "Triton Combination Library" (Lib_CMB). Each shows its library
// (banks/category_library.h) beside a view of the image's banks: records move
// between banks and categories, a click on the send column plays a record on
// the instrument or writes it into the current slot, and a selection of the
// library is written into consecutive slots of the bank shown. The
// combination window also previews the combination under the cursor with its
// timbre programs and leads to the arranger and the default-programs window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <QWidget>

#include "app/bytes.h"
#include "app/ui/frame_window.h"
#include "app/ui/library_frame.h"
#include "app/window_registry.h"
#include "combi/triton_combi_class.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace pel {

class Application;
class CategoryLibrary;
class CombiSummary;
class ArrowStrip;
class ShownRows;
class SketchCnt;

class CategoryLibraryWindow : public QWidget, public FrameWindow {
  Q_OBJECT

 public:
  CategoryLibraryWindow(Application& app, bool combi, QWidget* parent = nullptr);
  ~CategoryLibraryWindow() override;

  void ShowWindow() override;
  void MenuShort(int key) override { MENUSHORT(key); }

  // "o" Load Library, "i" Import, "s" Save, "c" Copy, "v" Paste Add, "x" Cut.
  void MENUSHORT(int key);
  void Set_Bar();
  void Lib_PBnCom_Click();
  void Lib_BNList_Click(int ListI);
  // Files the records of bank-view rows (slots) from the smaller to the larger.
  void AddSelectionToLib(int XRow, int xRsel);
  // Writes the library grid's selection into the bank shown from its current
  // row on (WriteSelectionPrg / WriteSelectionCmb).
  void WriteSelection();
  void changecategory(int NewCat);
  void ShowCategory(int category);
  void HighLightCat(int category);
  // A click on library row r (from 1), column c.
  void LibraryGridClicked(int row, int column);
  void BankGridClicked(int row, int column);
  void Exchange(int a, int b);
  // Moves the library selection to the category at the arrow.
  void MoveToArrow();
  void SetArrowCategory(int category);
  void PasteToLib();
  // A "Load Programs From" (or Combis) menu item: the image bank is filed.
  void LoadFromBank(int bank);

  CategoryLibrary& Library() const { return lib_; }
  QTableWidget* GridX() const { return gridX_; }
  QTableWidget* PrGrid() const { return prGrid_; }
  QCheckBox* SortC() const { return sortC_; }
  QCheckBox* AutoWrite() const { return autoWrite_; }
  QLabel* Stat() const { return stat_; }
  QListWidget* BNList() const { return bnList_; }
  QPushButton* PBnCom() const { return pbnCom_; }
  QLabel* CatN(int i) const { return catN_[static_cast<std::size_t>(i)]; }
  QLabel* CatNu(int i) const { return catNu_[static_cast<std::size_t>(i)]; }
  QLabel* CatLabel() const { return catLabel_; }
  QLineEdit* ReText() const { return reText_; }
  QMenu* EditMenu() const { return edit_.Menu; }
  QMenu* FileMenu() const { return fileMenu_; }
  QPushButton* Panel(int i) const { return mnpFile_[static_cast<std::size_t>(i)]; }
  CombiSummary* Preview() const { return preview_; }
  // The model picture (SketchCnt1; the program library only).
  SketchCnt* SketchCnt1() const { return sketch_; }
  const std::vector<QAction*>& BankItems() const { return bankItems_; }
  bool ViewShowsBank() const { return viewBank_ >= 0; }
  int ViewBank() const { return viewBank_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void RefreshFromLibrary();
  void RefreshCounts();
  void RefreshEditMenu();
  // Writes library grid row t (from 0): its cells formed, or its name set.
  void WriteRow(int t);
  void FillBankRow(int row, const Bytes& record, const std::string& number, int bank, int slot);
  // The rows of the bank grid that show the slot show what the editor's
  // slot holds now.
  void ShowSlotRow(int bank, int number);
  void ShowBank(int bank, const std::string& caption);
  void ShowCategoryList(int category);
  void SelectionEnds(int& row, int& end) const;
  void FillPreview(const Bytes& record);
  void TimbreClicked(int i);
  void Activated();
  std::string Model() const;
  const Bytes* RecordAtRow(int row) const;
  std::string DestinationText(int row) const;

  Application& app_;
  bool combi_;
  CategoryLibrary& lib_;
  QTableWidget* gridX_ = nullptr;
  ShownRows* rows_ = nullptr;
  QTableWidget* prGrid_ = nullptr;
  QCheckBox* sortC_ = nullptr;
  QCheckBox* autoWrite_ = nullptr;
  QLabel* stat_ = nullptr;
  QLabel* catLabel_ = nullptr;
  std::array<QLabel*, 16> catN_{};
  std::array<QLabel*, 16> catNu_{};
  ArrowStrip* arrow_ = nullptr;
  QPushButton* ssArr_ = nullptr;
  std::array<QPushButton*, 5> mnpFile_{};
  QPushButton* pbnCom_ = nullptr;
  QListWidget* bnList_ = nullptr;
  QLineEdit* reText_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  LibraryEditItems edit_;
  QMenu* loadFromMenu_ = nullptr;
  std::vector<QAction*> bankItems_;  // "Load ... From" items; data(): image bank
  QMenu* timbreMenu_ = nullptr;
  QAction* timbreCopyAct_ = nullptr;
  CombiSummary* preview_ = nullptr;
  SketchCnt* sketch_ = nullptr;
  Triton_Combi_Class combiLib_;  // Combi_Type_LIB
  int timbre_ = 0;
  // What each bank-list entry shows: a bank (>= 0), category -(c + 1), or
  // nothing (kNoEntry: blanked entries and the separator).
  std::vector<int> listTargets_;
  int viewBank_ = 0;  // the bank shown in the bank view; -1 for a category list
  int dragFrom_ = -1;
  // The write into the bank's slots the window started (Write), while it
  // waits for the instrument (SentActs; 0: none).
  std::uint64_t writing_ = 0;
};

class Lib_PRG : public CategoryLibraryWindow {
  Q_OBJECT
 public:
  explicit Lib_PRG(Application& app, QWidget* parent = nullptr) : CategoryLibraryWindow(app, false, parent) {}
};

class Lib_CMB : public CategoryLibraryWindow {
  Q_OBJECT
 public:
  explicit Lib_CMB(Application& app, QWidget* parent = nullptr) : CategoryLibraryWindow(app, true, parent) {}
};

void InstallLibraryWindows(Application& app, QWidget* owner);

}  // namespace pel
