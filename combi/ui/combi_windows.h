// The windows around the combination and song-set-up pages:
//  * BANKS_Cmb (banks/ui/bank_window.h): its factory, for the combination
//    page's own use without the main window.
//  * BANKS_Seq: "Sequencer Setup", the sequencer mode's window with the song
//    page, its menus and the initial song set-up.
//  * Song_Sel: the song chooser over the last sequence data.
//  * SeqKZ / SeqVL: the sequencer's key-zone and velocity-zone windows.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/ui/frame_window.h"
#include "banks/ui/bank_window.h"
#include "combi/combi_view.h"
#include "midi/receive_links.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pel {

class Application;
class CombiPage;
class KeyZoneStrips;
class VelZoneStrips;

class BANKS_Seq : public QMainWindow, public FrameWindow, public CombiView {
  Q_OBJECT
 public:
  explicit BANKS_Seq(Application& app, QWidget* parent = nullptr);
  ~BANKS_Seq() override;

  void MenuShort(int key) override;

  void SetText(CombiCtl c, int index, const std::string& text) override;

  CombiPage* Page() const { return page_; }
  QLabel* CurMltT() const { return curMltT_; }
  QAction* MnuCopyC() const { return mnuCopyC_; }
  QAction* MnuPasteC() const { return mnuPasteC_; }
  QAction* MnuPasteS() const { return mnuPasteS_; }
  QAction* MnuTAll() const { return mnuTAll_; }
  QAction* MnuAch() const { return mnuAch_; }
  QAction* MnuTCh(int i) const { return mnuTCh_[static_cast<std::size_t>(i)]; }
  QAction* MnuTrn(int i) const { return mnuTrn_[static_cast<std::size_t>(i)]; }
  int TrnCount() const { return static_cast<int>(mnuTrn_.size()); }

 private:
  void LoadSongSetup();
  void SaveSongSetup();
  void Transmit(int allGroups, int group);
  Application& app_;
  CombiPage* page_ = nullptr;
  QLabel* curMltT_ = nullptr;
  QAction* mnuCopyC_ = nullptr;
  QAction* mnuPasteC_ = nullptr;
  QAction* mnuPasteS_ = nullptr;
  QAction* mnuTAll_ = nullptr;
  QAction* mnuAch_ = nullptr;
  std::vector<QAction*> mnuTCh_, mnuTrn_;
};

class Song_Sel : public QDialog, public FrameWindow {
  Q_OBJECT
 public:
  explicit Song_Sel(Application& app, QWidget* parent = nullptr);

  void ShowWindow() override;  // modal

  void Search();       // Command1
  void OkClicked();    // Command2
  void CancelClicked();  // Command3

  QLineEdit* Text1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Application& app_;
  Bytes found_;
};

// The sequencer's zone windows. They are the song engine's KeyZone/VelZone
// views while loaded.
class SeqZoneWindow : public QWidget, public FrameWindow, public CombiView {
  Q_OBJECT
 public:
  SeqZoneWindow(Application& app, bool velocity, QWidget* parent = nullptr);
  ~SeqZoneWindow() override;

  void SetZoneLines(int which, int channel, int value) override;
  void SetVelLines(int which, int channel, int value) override;

  KeyZoneStrips* Keys() const { return keys_; }
  VelZoneStrips* Vels() const { return vels_; }
  // The velocity value list (the window has no handling for a choice).
  QWidget* Scroller() const { return scroller_; }

 private:
  void Fill();
  Application& app_;
  bool velocity_;
  KeyZoneStrips* keys_ = nullptr;
  VelZoneStrips* vels_ = nullptr;
  QWidget* scroller_ = nullptr;
};

class SeqKZ : public SeqZoneWindow {
  Q_OBJECT
 public:
  explicit SeqKZ(Application& app, QWidget* parent = nullptr) : SeqZoneWindow(app, false, parent) {}
};

class SeqVL : public SeqZoneWindow {
  Q_OBJECT
 public:
  explicit SeqVL(Application& app, QWidget* parent = nullptr) : SeqZoneWindow(app, true, parent) {}
};

// Installs the factories of these windows, and the receive side's calls they
// answer (ShowSongChooser, RefreshCombiProperty): those stay plugged in while
// the returned object lives.
std::unique_ptr<ReceiveWindows> InstallCombiWindows(Application& app, QWidget* owner);

}  // namespace pel
