// The MIDI set-up window, the bulk receive and transmit dialogs, the small
// transfer windows and the Write dialog: thin Qt windows over the engines of
// midi/transfers.h and midi/write_dialog.h.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "app/ui/frame_window.h"
#include "midi/transfers.h"
#include "midi/write_dialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace pel {

class Application;
class MidiSetupController;
class ReceiveRun;
class BulkTransmitter;
class ListTransmit;
class DrumKitSendRequest;

// A transfer dialog on the window frame: closing and unloading only hide it,
// and its keys stay with it.
class TransferDialog : public QDialog, public FrameWindow {
  Q_OBJECT
 public:
  TransferDialog(Application& app, const FrameOptions& options, QWidget* parent);

 protected:
  Application& app_;
};

class MIDI_IO : public TransferDialog {
  Q_OBJECT
 public:
  MIDI_IO(Application& app, QWidget* parent);
  ~MIDI_IO() override;
  void Refresh();

  QComboBox* cbi = nullptr;
  QComboBox* cbo = nullptr;
  QComboBox* cbk = nullptr;
  QCheckBox* ChKbd = nullptr;
  QCheckBox* Check1 = nullptr;
  QCheckBox* Check2 = nullptr;
  QCheckBox* LocalCheck = nullptr;
  QCheckBox* Check3 = nullptr;
  QPushButton* okwc = nullptr;
  QPushButton* cex2 = nullptr;
  QPushButton* Gtt = nullptr;
  QPushButton* SSTest = nullptr;
  QPushButton* BankM = nullptr;
  QPushButton* welcl = nullptr;
  QLabel* GLOBAL_LABEL = nullptr;
  QLabel* Label4 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;  // Esc: the Close button's action

 private:
  MidiSetupController& c_;
  bool refreshing_ = false;
};

class M_REC : public TransferDialog {
  Q_OBJECT
 public:
  M_REC(Application& app, QWidget* parent);
  ~M_REC() override;
  void Refresh();
  QCheckBox* SmallDumps = nullptr;
  QLabel* Status = nullptr;
  QPushButton* StartButton = nullptr;
  QPushButton* StopButton = nullptr;  // ends the run
  QProgressBar* Progress = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  ReceiveRun& run_;
};

class M_TRN : public TransferDialog {
  Q_OBJECT
 public:
  M_TRN(Application& app, QWidget* parent);
  ~M_TRN() override;
  void Refresh();
  QCheckBox* SyncBox = nullptr;
  QLabel* Status = nullptr;
  QPushButton* StartButton = nullptr;  // disabled while a transmission runs
  QPushButton* StopButton = nullptr;
  QProgressBar* Progress = nullptr;
  QPushButton* SetIntervals = nullptr;
  std::array<QScrollBar*, 4> IntervalBars{};
  std::array<QLabel*, 4> IntervalValues{};
  std::array<QPushButton*, 4> IntervalDefaults{};

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  void ShowIntervals(bool show);
  QWidget* intervals_ = nullptr;
  BulkTransmitter& tx_;
};

class TRN_SMALL : public TransferDialog {
  Q_OBJECT
 public:
  TRN_SMALL(Application& app, QWidget* parent);
  ~TRN_SMALL() override;
  void Refresh();
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;
  QCheckBox* SyncBox = nullptr;
  QProgressBar* Progress = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  ListTransmit& list_;
};

class RPQ : public TransferDialog {
  Q_OBJECT
 public:
  RPQ(Application& app, QWidget* parent);
  ~RPQ() override;
  QLabel* Label = nullptr;
  QProgressBar* Progress = nullptr;
  QPushButton* CloseButton = nullptr;

 protected:
  // Closed by the user (Esc, the "x" button): a request waiting ends, said.
  void done(int r) override;

 private:
  DrumKitSendRequest& kit_;
};

class REC_SM : public TransferDialog {
  Q_OBJECT
 public:
  REC_SM(Application& app, QWidget* parent);
  QLabel* Label = nullptr;

 protected:
  // Closed by the user (Esc): the request waiting ends, said.
  void done(int r) override;
  // Each wait starts with "Receiving...".
  void showEvent(QShowEvent* event) override;
};

class TRM_Z : public TransferDialog {
  Q_OBJECT
 public:
  TRM_Z(Application& app, QWidget* parent);
  void Finish();  // progress 100, then closed
  // Shown modeless at value of maximum.
  void ShowProgress(int maximum, int value);
  QProgressBar* Progress = nullptr;

 protected:
  // Closed by the user (Esc, Return, the close box): the wait it shows ends, said.
  void done(int r) override;
};

class WRITE_Edit : public TransferDialog {
  Q_OBJECT
 public:
  WRITE_Edit(Application& app, QWidget* parent);
  ~WRITE_Edit() override;
  void ShowWindow() override;  // modal; closes at once in other modes
  void Refresh();

  std::vector<QLabel*> SSbnk;
  QComboBox* Combo1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* scnam = nullptr;
  QPushButton* SSComb = nullptr;
  QListWidget* List1 = nullptr;
  QLabel* InCmb = nullptr;
  QCheckBox* WriteType = nullptr;
  QCheckBox* UCSChek = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command1 = nullptr;
  WriteDialogModel& Model() { return model_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int r) override;

 private:
  void BuildPanels();
  // A slot of the image was written (a write waiting for the instrument
  // completed): the rows show it.
  void SlotWritten();
  WriteDialogModel model_;
  std::unique_ptr<ReceiveWindowLink> link_;
  QWidget* panelRow_ = nullptr;
  bool refreshing_ = false;
};

// Loads the MIDI set-up (ports and settings) and registers the windows with the
// application's window registry (each built when first shown).
void InstallTransferWindows(Application& app, QWidget* owner);

// The Receive window for a kind (ReceiveRun's kinds; for program and
// combination banks the SysEx bank, and whether every bank of the kind from
// it on), and the Transmit window for a kind and its number (the bank of a
// one-bank transmission).
void ShowReceiveWindow(Application& app, int kind, int bank = 0, bool allBanks = false);
void ShowTransmitWindow(Application& app, int kind, int number);

}  // namespace pel
