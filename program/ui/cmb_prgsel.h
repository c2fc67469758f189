// Cmb_PrgSel, "Program Select": chooses a program of the editor's image, bank
// by bank or category by category, for the current timbre or track, an
// arranger timbre or a default program location. It also owns the EditCh
// menu (copy, paste, initialise one timbre or track) that the combination and
// song-setup pages pop up.
#pragma once

#include <QWidget>
#include <functional>

#include "app/bytes.h"
#include "app/popup_menus.h"
#include "app/ui/frame_window.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;

namespace pel {

class Application;
class ShownSlotKeys;

class Cmb_PrgSel : public QWidget, public FrameWindow, public GmMenuWindow {
  Q_OBJECT
 public:
  explicit Cmb_PrgSel(Application& app, QWidget* parent = nullptr);

  // Stores ModX as the target and shows the window (owned by `owner` when given).
  void ShowMe(int modX, QWidget* owner = nullptr);
  int PickerTarget() const { return target_; }

  void ShowWindow() override;

  // What the combination arranger and the default-programs window do with a
  // choice (targets 1-8 and 100-107); unset, such a choice does nothing.
  std::function<void(int timbre, int bank, int program)> SetNewProgramDes;
  std::function<void(int location, int bank, int program)> SetDefault;

  // Lists bank list entry k (internal banks, the GM entry, the EXB banks).
  void ChooseBank(int k);
  // Lists the programs of one category.
  void ChooseCategory(int c);
  // Lists GM bank g (0 GM, 1-9 variations, 10 drums).
  void FillGmSelector(int g) override;
  // Applies the choice of a grid row.
  void ChooseRow(int row);

  // The EditCh menu, its captions set by the page that pops it up.
  QMenu* mnuEditCH = nullptr;
  QAction* mnuCopyCh = nullptr;
  QAction* mnuPasteCh = nullptr;
  QAction* mnuInitCh = nullptr;
  void CopyChannel();
  void PasteChannel();
  void InitializeChannel();

  QListWidget* BNList = nullptr;
  QListWidget* CatlList = nullptr;
  QTableWidget* CatGrid = nullptr;
  QLabel* SSTool = nullptr;
  QPushButton* PBnCom = nullptr;
  QPushButton* SSPanel1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetCaptionForTarget();
  void Present();
  void FillRow(int row, const std::string& number, const std::string& name, const std::string& category, int bank,
               int program);
  const Bytes* ChannelBlock() const;
  // Puts a block into the selected timbre (and sends the combination) or
  // track, through the page's buffer; what it refuses is said naming
  // `source`.
  void PasteBlock(const Bytes& block, const std::string& source);

  Application& app_;
  int target_ = 0;
  int boldRow_ = -1;
  ShownSlotKeys* keys_ = nullptr;
  QWidget* homeOwner_ = nullptr;
};

void InstallProgramPicker(Application& app, QWidget* owner);

}  // namespace pel
