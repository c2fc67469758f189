/*
 * Dialogs for MIDI set-up, receiving, transmitting and writing to the instrument. They hold little
 * state of their own: clicks go to a controller or model, and Refresh copies its fields back into
 * the widgets. A dialog that hangs callbacks on a shared controller does so in its constructor and
 * takes them off in its destructor, unless a newer window has replaced them. The transfer,
 * progress and write dialogs report their closing from done(), to the controller or to the
 * instrument waits. InstallTransferWindows registers the factories, and the two Show functions set
 * what is to be transferred before the window appears.
 */
#include "midi/ui/transfer_windows.h"

#include <algorithm>
#include <utility>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "midi/port_choice.h"
#include "midi/transfers.h"

namespace pel {
namespace {

using ui::TextFromBytes;

constexpr int kMidiSetupHelpTopic = 5;

QString Q(const std::string& s) { return TextFromBytes(s); }

// What the sequence data's wait waits for, as its window's title says it.
std::string SequenceWaitTitle(const ModelProfile& p) { return "Waiting for the " + p.ModelName + "'s sequencer data"; }

QLabel* Panel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setMinimumHeight(22);
  return l;
}

void SetTextColour(QWidget* w, const char* colour) {
  // This replaces the widget's whole style sheet, so any other style set on the same widget that
  // way is lost.
  w->setStyleSheet(QString("color: %1;").arg(colour));
}

const char* ColourOf(MidiSetupController::Colour c) {
  switch (c) {
    case MidiSetupController::Colour::Green: return "rgb(0, 128, 0)";
    case MidiSetupController::Colour::DarkRed: return "rgb(192, 0, 0)";
    default: return "black";
  }
}

// A transfer dialog's frame: Esc is the dialog's own (its reject); no
// shortcut window takes its keys.
FrameOptions DialogFrame(WindowId id, int helpTopic = -1) {
  return {.Id = id,
          .Close = ClosePolicy::HideOnly,
          .Esc = EscAction::None,
          .Show = ShowState::AsIs,
          .ShortcutNumber = kNoShortcutWindow,
          .HelpTopic = helpTopic};
}

// The small progress windows: Esc, Return and Enter close them.
FrameOptions ProgressFrame(WindowId id) {
  FrameOptions o = DialogFrame(id);
  o.Esc = EscAction::Close;
  o.ReturnAsEsc = true;
  return o;
}

}  // namespace

// ---- the common frame ----

TransferDialog::TransferDialog(Application& app, const FrameOptions& options, QWidget* parent)
    : QDialog(parent), FrameWindow(this, app.Windows(), options), app_(app) {}

// ---- MIDI set-up ----

MIDI_IO::MIDI_IO(Application& app, QWidget* parent)
    : TransferDialog(app, DialogFrame(WindowId::MIDI_IO, kMidiSetupHelpTopic), parent), c_(app.Transfer().MidiSetup()) {
  setWindowTitle(" Midi Setup ");
  auto* grid = new QGridLayout(this);

  auto* inBox = new QGroupBox(kInstrumentInputBox, this);
  cbi = new QComboBox(inBox);
  cbi->setToolTip("Select MIDI port which will receive data from Triton");
  (new QVBoxLayout(inBox))->addWidget(cbi);
  auto* outBox = new QGroupBox(kOutputBox, this);
  cbo = new QComboBox(outBox);
  cbo->setToolTip("Select MIDI port which will transmit data to Triton");
  (new QVBoxLayout(outBox))->addWidget(cbo);

  auto* kbdBox = new QGroupBox(kKeyboardInputBox, this);
  auto* kbdLayout = new QGridLayout(kbdBox);
  cbk = new QComboBox(kbdBox);
  cbk->setToolTip("Select MIDI port from which Pelmoranth will remap keyboard data (for auditioning)");
  ChKbd = new QCheckBox("Activate", kbdBox);
  ChKbd->setToolTip("Enable remapping of keyboard data to the Triton");
  Check1 = new QCheckBox("Midi Channel Thru", kbdBox);
  Check2 = new QCheckBox("Status", kbdBox);
  Check2->setToolTip("Notes played will be displayed on Status Bar - Disable if you have slow interface.");
  kbdLayout->addWidget(cbk, 0, 0, 1, 3);
  kbdLayout->addWidget(ChKbd, 1, 0);
  kbdLayout->addWidget(Check1, 1, 1);
  kbdLayout->addWidget(Check2, 1, 2);

  LocalCheck = new QCheckBox("Keyboard LOCAL ON-OFF", this);
  LocalCheck->setToolTip(
      "If Triton- Global setting LOCAL is OFF use the editor to route the notes and controllers From Midi IN "
      "(Triton) to Midi OUT (Triton) ");
  Check3 = new QCheckBox("MOSS BOARD present", this);
  // The Triton LE takes no EXB-MOSS board.
  if (!c_.MossBoxOffered) Check3->hide();

  okwc = new QPushButton("Enable ", this);
  okwc->setToolTip("Enable Pelmoranth to access the MIDI port");
  cex2 = new QPushButton("Disable", this);
  cex2->setToolTip("Release the MIDI port (for use by non-multitasking MIDI software)");
  Gtt = new QPushButton("Poll Triton", this);
  Gtt->setToolTip("Sends a device inquiry to the Triton. Reply includes OS rev.");
  SSTest = new QPushButton("TEST", this);
  SSTest->setToolTip("Sends a MODE REQUEST to check communication.");
  BankM = new QPushButton("Korg", this);
  BankM->setToolTip(
      "Use to change Bank map to correspond with Triton's Global Bank Map setting for a proper bank switching.");
  welcl = new QPushButton("Close", this);
  welcl->setToolTip("Closes this window");
  GLOBAL_LABEL = Panel("1", this);
  GLOBAL_LABEL->setAlignment(Qt::AlignCenter);
  Label4 = new QLabel(this);
  Label4->setWordWrap(true);
  SetTextColour(Label4, "rgb(192, 0, 0)");

  grid->addWidget(inBox, 0, 0, 1, 2);
  grid->addWidget(outBox, 0, 2, 1, 2);
  grid->addWidget(kbdBox, 1, 0, 1, 4);
  grid->addWidget(LocalCheck, 2, 0, 1, 2);
  grid->addWidget(Check3, 2, 2, 1, 2);
  grid->addWidget(new QLabel(" Use BANK MAP ", this), 3, 0);
  grid->addWidget(BankM, 3, 1);
  grid->addWidget(new QLabel(" Global Midi Channel ", this), 3, 2);
  grid->addWidget(GLOBAL_LABEL, 3, 3);
  grid->addWidget(okwc, 4, 0);
  grid->addWidget(cex2, 4, 1);
  grid->addWidget(Gtt, 4, 2);
  grid->addWidget(SSTest, 4, 3);
  grid->addWidget(Label4, 5, 0, 1, 4);
  grid->addWidget(welcl, 6, 3);

  // A port chosen in a box is held at once, so that nothing the window
  // shows meanwhile (a reply's caption) puts the box back; Enable, Disable,
  // Poll and Activate take it.
  for (auto [box, selection] : {std::pair{cbi, &c_.InputSelection}, std::pair{cbo, &c_.OutputSelection},
                                std::pair{cbk, &c_.KeyboardSelection}})
    connect(box, &QComboBox::currentIndexChanged, this, [this, selection = selection](int index) {
      // While Refresh refills a box, clear() and the first addItem() change its index to -1 and
      // then 0. Without this test those passing values would overwrite the selection the
      // controller holds. selection is a pointer to the controller's field, copied into the lambda
      // because the loop's own variable is gone after each turn.
      if (!refreshing_) *selection = index;
    });
  // Hands all three choices over in one go just before an action uses them. It captures nothing
  // but `this`, so the slots below can keep copies of it after the constructor has returned.
  auto take = [this] {
    c_.InputSelection = cbi->currentIndex();
    c_.OutputSelection = cbo->currentIndex();
    c_.KeyboardSelection = cbk->currentIndex();
  };
  connect(okwc, &QPushButton::clicked, this, [this, take] {
    take();
    c_.EnableClicked();
  });
  connect(cex2, &QPushButton::clicked, this, [this, take] {
    take();
    c_.DisableClicked();
  });
  connect(Gtt, &QPushButton::clicked, this, [this, take] {
    take();
    c_.PollClicked();
  });
  connect(SSTest, &QPushButton::clicked, this, [this] { c_.TestClicked(); });
  connect(BankM, &QPushButton::clicked, this, [this] { c_.BankMapClicked(); });
  connect(welcl, &QPushButton::clicked, this, [this] { c_.CloseClicked(); });
  connect(ChKbd, &QCheckBox::toggled, this, [this, take](bool on) {
    // Refresh sets this box with setChecked, which emits toggled as a click does. Without the
    // test, redrawing the window would switch the keyboard input on or off.
    if (refreshing_) return;
    take();
    c_.ActivateClicked(on);
  });
  connect(Check1, &QCheckBox::toggled, this, [this](bool on) { c_.ChannelThruClicked(on); });
  // "Status" takes its value when the mouse is released.
  connect(Check2, &QCheckBox::clicked, this, [this](bool on) { c_.StatusClicked(on); });
  // Guarded for the same reason as Activate; "Status" above needs no guard, because clicked is not
  // emitted by setChecked.
  connect(LocalCheck, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) c_.LocalClicked(on);
  });
  connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) c_.MossClicked(on);
  });

  // The controller loaded the ports and settings at start; the window shows
  // what it holds from then on.
  c_.Changed = [this] { Refresh(); };
  // The window is hidden on the controller's word: Close and Esc both go to CloseClicked, and
  // hiding is left to this hook.
  c_.HideRequested = [this] { hide(); };
  Refresh();
}

MIDI_IO::~MIDI_IO() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  // The hooks capture `this`, while the controller belongs to Transfers. Left in place, they would
  // call into a destroyed window at the next change.
  c_.Changed = nullptr;
  c_.HideRequested = nullptr;
}

// Copies the controller's state into the widgets and reads nothing back. refreshing_ has to be set
// before the first widget changes and cleared after the last, since the slots use it to tell a
// redraw from a user's action.
void MIDI_IO::Refresh() {
  refreshing_ = true;
  setWindowTitle(Q(c_.Caption));
  // Rebuilds a box only when the number of entries or one of their texts differs; with equal lists
  // just the index is set. A selection of -1 leaves the box with nothing chosen.
  auto fill = [](QComboBox* box, const std::vector<std::string>& items, int selection) {
    bool same = box->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < box->count(); ++i) same = box->itemText(i) == Q(items[static_cast<std::size_t>(i)]);
    if (!same) {
      box->clear();
      for (const std::string& s : items) box->addItem(Q(s));
    }
    box->setCurrentIndex(selection);
  };
  fill(cbi, c_.InputList, c_.InputSelection);
  fill(cbo, c_.OutputList, c_.OutputSelection);
  fill(cbk, c_.KeyboardList, c_.KeyboardSelection);
  ChKbd->setChecked(c_.ActivateBox);
  Check1->setChecked(c_.ChannelThruBox);
  Check2->setChecked(c_.StatusBox);
  LocalCheck->setChecked(c_.LocalBox);
  Check3->setChecked(c_.MossBox);
  Label4->setText(Q(c_.HintText));
  GLOBAL_LABEL->setText(Q(c_.GlobalLabel));
  BankM->setText(Q(c_.BankMapCaption));
  SetTextColour(okwc, ColourOf(c_.EnableColour));
  SetTextColour(cex2, ColourOf(c_.DisableColour));
  refreshing_ = false;
}

void MIDI_IO::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The ports listed now (an interface plugged in since shows).
  c_.Load();
  c_.Activated();
}

// The frame leaves Esc to the dialog, and QDialog would answer it by hiding at once. Going through
// the controller gives Esc the same effect as the Close button.
void MIDI_IO::reject() { c_.CloseClicked(); }

// ---- Receive ----

M_REC::M_REC(Application& app, QWidget* parent)
    : TransferDialog(app, DialogFrame(WindowId::M_REC), parent), run_(app.Transfer().Receive()) {
  setWindowTitle("Receive");
  setWindowModality(Qt::ApplicationModal);
  auto* v = new QVBoxLayout(this);
  SmallDumps = new QCheckBox("Small Dumps", this);
  Status = Panel("", this);
  Status->setMinimumWidth(300);
  StartButton = new QPushButton("Start", this);
  StopButton = new QPushButton("Stop", this);
  StopButton->setToolTip("Stops receiving");
  Progress = new QProgressBar(this);
  v->addWidget(SmallDumps);
  v->addWidget(Status);
  v->addWidget(Progress);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(StartButton);
  buttons->addWidget(StopButton);
  v->addLayout(buttons);
  // Set before the connection is made, so taking over the run's present value is not reported back
  // to it as a change.
  SmallDumps->setChecked(run_.SmallDumps);
  connect(SmallDumps, &QCheckBox::toggled, this, [this](bool on) { run_.SmallDumps = on; });
  connect(StartButton, &QPushButton::clicked, this, [this] {
    // The redraw after the call does not depend on the run having called Changed: the buttons
    // agree with Running() even when nothing was started.
    run_.StartButton();
    Refresh();
  });
  connect(StopButton, &QPushButton::clicked, this, [this] {
    run_.StopButton();
    Refresh();
  });
  run_.Changed = [this] { Refresh(); };
  // Closing the visible dialog leads through done(), so the run gets its Closed() call also when
  // it asked for the closing itself.
  run_.CloseRequested = [this] { close(); };
  Refresh();
}

M_REC::~M_REC() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  run_.Changed = nullptr;
  run_.CloseRequested = nullptr;
}

void M_REC::Refresh() {
  Status->setText(Q(run_.Status));
  // A ProgressMax of 0 gives the range 0..0, which Qt draws as a moving busy bar. M_TRN::Refresh
  // avoids that range and shows an empty bar instead.
  Progress->setRange(0, run_.ProgressMax);
  Progress->setValue(run_.Progress);
  const bool running = run_.Running();
  // Start and Stop exclude each other, and "Small Dumps" is locked during a run, so the way of
  // asking cannot be switched halfway through from this window.
  StartButton->setEnabled(!running);
  StopButton->setEnabled(running);
  SmallDumps->setEnabled(!running);
}

void M_REC::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Clears the words and progress of the run before. What is to be received was set by
  // ShowReceiveWindow before the window was shown and must not be reset here.
  run_.Status.clear();
  run_.Progress = 0;
  Refresh();
}

void M_REC::done(int r) {
  // Accepting, rejecting and closing the visible dialog all pass through done(), so the run hears
  // of each. It is told while the window is still showing; the progress windows further down do it
  // the other way round.
  run_.Closed();
  QDialog::done(r);
}

// ---- Transmit ----

M_TRN::M_TRN(Application& app, QWidget* parent)
    : TransferDialog(app, DialogFrame(WindowId::M_TRN), parent), tx_(app.Transfer().Transmit()) {
  setWindowTitle("Transmit");
  setWindowModality(Qt::ApplicationModal);
  auto* v = new QVBoxLayout(this);
  SyncBox = new QCheckBox("Sync to Triton", this);
  Status = Panel("", this);
  Status->setMinimumWidth(320);
  StartButton = new QPushButton("Start", this);
  StopButton = new QPushButton("Stop", this);
  StopButton->setToolTip("Stops transmitting");
  Progress = new QProgressBar(this);
  SetIntervals = new QPushButton("Set Intervals", this);
  v->addWidget(SyncBox);
  v->addWidget(Status);
  v->addWidget(Progress);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(StartButton);
  buttons->addWidget(StopButton);
  buttons->addWidget(SetIntervals);
  v->addLayout(buttons);

  intervals_ = new QWidget(this);
  auto* g = new QGridLayout(intervals_);
  g->setContentsMargins(0, 0, 0, 0);
  const char* names[4] = {"Programs", "Combinations", "Drum Kits", "Patterns"};
  // Index i ties a name, a kind, a bar, a value and a default button together. showEvent repeats
  // this list in the same order, so a change here has to be made there too.
  const int kinds[4] = {kBulkPrograms, kBulkCombis, kBulkDrumKits, kBulkPatterns};
  for (int i = 0; i < 4; ++i) {
    const int kind = kinds[i];
    g->addWidget(new QLabel(names[i], intervals_), i, 0);
    IntervalBars[i] = new QScrollBar(Qt::Horizontal, intervals_);
    // The bar counts steps of 50 ms: 1..100 stands for 50 to 5000 ms, and an interval of zero
    // cannot be chosen.
    IntervalBars[i]->setRange(1, 100);
    IntervalBars[i]->setMinimumWidth(160);
    IntervalValues[i] = Panel("", intervals_);
    IntervalValues[i]->setMinimumWidth(70);
    IntervalDefaults[i] = new QPushButton(QString::number(DefaultBulkInterval(kind)) + " mS", intervals_);
    IntervalDefaults[i]->setToolTip("Default");
    g->addWidget(IntervalBars[i], i, 1);
    g->addWidget(IntervalValues[i], i, 2);
    g->addWidget(IntervalDefaults[i], i, 3);
    // Each movement is shown and stored in the configuration at once, with no separate
    // confirmation: position 6 stores 300. i and kind are captured by value because both end with
    // the loop's turn.
    connect(IntervalBars[i], &QScrollBar::valueChanged, this, [this, i, kind](int value) {
      IntervalValues[i]->setText(QString::number(value * 50) + " mS");
      app_.Config().SetBulkInterval(kind, value * 50);
    });
    // Moves the bar and leaves showing and storing to the handler above. When the bar already
    // stands at the default, nothing is emitted and nothing needs to change.
    connect(IntervalDefaults[i], &QPushButton::clicked, this,
            [this, i, kind] { IntervalBars[i]->setValue(DefaultBulkInterval(kind) / 50); });
  }
  v->addWidget(intervals_);
  ShowIntervals(false);

  connect(SetIntervals, &QPushButton::clicked, this, [this] { ShowIntervals(!intervals_->isVisible()); });
  connect(StartButton, &QPushButton::clicked, this, [this] {
    // The choice is handed over once, as the argument of Start, so the box is locked for the
    // length of the run. A disabled check box still reports its state, so locking it first does
    // not affect the value passed on.
    SyncBox->setEnabled(false);
    tx_.Start(SyncBox->isChecked());
    if (!tx_.Running()) SyncBox->setEnabled(true);  // nothing started (off-line, nothing to send) or all done
    Refresh();
  });
  connect(StopButton, &QPushButton::clicked, this, [this] {
    tx_.Stop();
    SyncBox->setEnabled(true);
    Refresh();
  });
  tx_.Changed = [this] { Refresh(); };
  // Finished closes the dialog, which reaches tx_.Close() through done() just as a user's closing
  // does.
  tx_.Finished = [this] { close(); };
}

M_TRN::~M_TRN() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  // The words of data loaded before it opened are not said from a window
  // being destroyed.
  tx_.Loaded = nullptr;
  // Destruction need not go through done(), so the transmitter is closed here as well. Changed and
  // Finished are still set at this point; the widgets exist until the destructor's body has ended,
  // so a Refresh called from Close() still finds them.
  tx_.Close();
  tx_.Changed = nullptr;
  tx_.Finished = nullptr;
}

void M_TRN::ShowIntervals(bool show) {
  // adjustSize lets the dialog grow for the interval rows and shrink again when they are hidden.
  intervals_->setVisible(show);
  adjustSize();
}

void M_TRN::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  const int kinds[4] = {kBulkPrograms, kBulkCombis, kBulkDrumKits, kBulkPatterns};
  for (int i = 0; i < 4; ++i) {
    const int ms = app_.Config().BulkInterval(kinds[i]);
    // Division rounds down to whole steps, and the bar then holds the result to its range. A
    // stored 320 gives 6 and is written back as 300; 30 gives 0, which the bar raises to 1, so 50
    // is stored. Zero or a negative number takes the default.
    const int value = (ms > 0 ? ms : DefaultBulkInterval(kinds[i])) / 50;
    IntervalBars[i]->setValue(value);
    // A bar already at the value sends no change: store and show it here.
    IntervalValues[i]->setText(QString::number(IntervalBars[i]->value() * 50) + " mS");
    app_.Config().SetBulkInterval(kinds[i], IntervalBars[i]->value() * 50);
  }
  // A run that ended by closing the window left this box disabled, as the slots give it back only
  // when Start returns with nothing running or after Stop.
  SyncBox->setEnabled(true);
  tx_.Status.clear();
  tx_.Progress = 0;
  Refresh();
}

void M_TRN::Refresh() {
  Status->setText(Q(tx_.Status));
  // The fallback to 1 keeps the range from becoming 0..0, which Qt would show as busy while
  // nothing is being sent.
  Progress->setRange(0, tx_.ProgressMax > 0 ? tx_.ProgressMax : 1);
  Progress->setValue(tx_.Progress);
  StartButton->setEnabled(!tx_.Running());
  StopButton->setEnabled(tx_.Running());
}

void M_TRN::done(int r) {
  // Closing the window by any route through done() also closes the transmitter, so a run is not
  // left without its window.
  tx_.Close();
  QDialog::done(r);
}

// ---- parameter-list transmission ----

TRN_SMALL::TRN_SMALL(Application& app, QWidget* parent)
    : TransferDialog(app, DialogFrame(WindowId::TRN_SMALL), parent), list_(app.Transfer().ListTransmitWindow()) {
  setWindowTitle(Q(list_.Caption));
  setWindowModality(Qt::ApplicationModal);
  auto* v = new QVBoxLayout(this);
  SyncBox = new QCheckBox("Sync to Triton", this);
  Progress = new QProgressBar(this);
  Progress->setMinimumWidth(260);
  OK = new QPushButton("OK", this);
  Cancel = new QPushButton("Cancel", this);
  v->addWidget(SyncBox);
  v->addWidget(Progress);
  auto* h = new QHBoxLayout;
  h->addWidget(OK);
  h->addWidget(Cancel);
  v->addLayout(h);
  // clicked reports a user's click and not the setChecked in showEvent, so showing the window does
  // not call SyncClicked.
  connect(SyncBox, &QCheckBox::clicked, this, [this](bool on) { list_.SyncClicked(on); });
  // Neither button closes the dialog here. The controller decides when it goes and asks for it
  // through CloseRequested.
  connect(OK, &QPushButton::clicked, this, [this] { list_.OkClicked(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { list_.CancelClicked(); });
  list_.Changed = [this] { Refresh(); };
  list_.CloseRequested = [this] { close(); };
}

TRN_SMALL::~TRN_SMALL() {
  // A newer window plugged in its own hooks by now: they stay.
  if (!OwnsItsHooks()) return;
  list_.Changed = nullptr;
  list_.CloseRequested = nullptr;
}

void TRN_SMALL::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The tick is taken from the controller at each showing; Refresh leaves it alone, so progress
  // updates do not touch it.
  SyncBox->setChecked(list_.SyncBox);
  Refresh();
}

void TRN_SMALL::Refresh() {
  setWindowTitle(Q(list_.Caption));
  Progress->setRange(0, list_.ProgressMax > 0 ? list_.ProgressMax : 1);
  Progress->setValue(list_.Progress);
}

void TRN_SMALL::done(int r) {
  // The controller learns of the end whether it asked for the closing itself or the user pressed
  // Esc.
  list_.Closed();
  QDialog::done(r);
}

// ---- drum kit send and request ----

RPQ::RPQ(Application& app, QWidget* parent)
    : TransferDialog(app, ProgressFrame(WindowId::RPQ), parent), kit_(app.Transfer().DrumKitWindow()) {
  setWindowTitle("Drum Kit");
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Label = new QLabel(this);
  Label->setMinimumWidth(240);
  CloseButton = new QPushButton("x", this);
  CloseButton->setFixedWidth(24);
  top->addWidget(Label);
  top->addWidget(CloseButton);
  Progress = new QProgressBar(this);
  Progress->setRange(0, 0);  // busy until the kit is through
  v->addLayout(top);
  v->addWidget(Progress);
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
  // Changed drives the label and nothing else. The bar has no figures to follow, as its range
  // stays 0..0.
  kit_.Changed = [this] { Label->setText(Q(kit_.Label)); };
}

RPQ::~RPQ() {
  // The same ownership rule as in the windows above: a hook set by a newer window is left in
  // place.
  if (OwnsItsHooks()) kit_.Changed = nullptr;
}

void RPQ::done(int r) {
  // The window is hidden before the wait is told, so ending the wait finds it already closed.
  QDialog::done(r);
  app_.Waits().WindowClosed(WindowId::RPQ);
}

// ---- Receiving... ----

REC_SM::REC_SM(Application& app, QWidget* parent) : TransferDialog(app, ProgressFrame(WindowId::REC_SM), parent) {
  setWindowTitle(Q(SequenceWaitTitle(app_.Profile())));
  auto* v = new QVBoxLayout(this);
  Label = new QLabel("Receiving...", this);
  QFont f = Label->font();
  f.setPointSize(f.pointSize() + 4);
  f.setBold(true);
  Label->setFont(f);
  Label->setAlignment(Qt::AlignCenter);
  Label->setMinimumSize(220, 60);
  v->addWidget(Label);
}

void REC_SM::done(int r) {
  QDialog::done(r);
  app_.Waits().WindowClosed(WindowId::REC_SM);
}

void REC_SM::showEvent(QShowEvent* event) {
  // The profile is read again at each showing, so a model changed since the window was built gets
  // its own name in the title. The constructor's title alone would go stale.
  setWindowTitle(Q(SequenceWaitTitle(app_.Profile())));
  Label->setText("Receiving...");
  QDialog::showEvent(event);
}

// ---- Transmitting... ----

TRM_Z::TRM_Z(Application& app, QWidget* parent) : TransferDialog(app, ProgressFrame(WindowId::TRM_Z), parent) {
  setWindowTitle("Transmitting...");
  auto* v = new QVBoxLayout(this);
  Progress = new QProgressBar(this);
  Progress->setRange(0, 100);
  Progress->setMinimumWidth(260);
  v->addWidget(Progress);
}

void TRM_Z::Finish() {
  // Fills the bar for a send counted in hundredths, then closes by way of done(), so the waits
  // hear of this end as they do of a user's closing.
  Progress->setValue(100);
  close();
}

void TRM_Z::done(int r) {
  QDialog::done(r);
  // Hidden first: the wait's ending closes nothing twice.
  app_.Waits().WindowClosed(WindowId::TRM_Z);
}

void TRM_Z::ShowProgress(int maximum, int value) {
  // At least 1 is used as maximum, which avoids Qt's busy bar and gives std::clamp valid bounds.
  // The value is clamped because QProgressBar ignores one outside its range: 12 of 10 shows as 10.
  Progress->setRange(0, std::max(maximum, 1));
  Progress->setValue(std::clamp(value, 0, std::max(maximum, 1)));
  // The first step brings the window up without blocking the caller; later steps just move the
  // bar.
  if (!isVisible()) show();
}

// ---- Write ----

WRITE_Edit::WRITE_Edit(Application& app, QWidget* parent)
    : TransferDialog(app, DialogFrame(WindowId::WRITE_Edit), parent), model_(app, app.Transfer().Write()) {
  setWindowTitle("Write");
  setWindowModality(Qt::ApplicationModal);
  // The link enters the chain of receive windows when it is made and leaves it when destroyed, so
  // it is active as long as this object exists, shown or hidden. SlotWritten therefore checks for
  // itself whether there is something to update.
  link_ = std::make_unique<ReceiveWindowLink>(app.Transfer());
  link_->GridRow = [this](bool, int, int) { SlotWritten(); };
  auto* v = new QVBoxLayout(this);
  panelRow_ = new QWidget(this);
  panelRow_->setMinimumHeight(30);
  v->addWidget(panelRow_);
  Label1 = new QLabel("Select New Location:", this);
  Combo1 = new QComboBox(this);
  Combo1->setMaxVisibleItems(20);
  Label2 = new QLabel(this);
  scnam = new QLineEdit(this);
  scnam->setReadOnly(true);
  auto* where = new QGridLayout;
  where->addWidget(Label1, 0, 0);
  where->addWidget(Combo1, 0, 1);
  where->addWidget(Label2, 1, 0);
  where->addWidget(scnam, 1, 1);
  v->addLayout(where);

  SSComb = new QPushButton("used in Combinations", this);
  List1 = new QListWidget(this);
  List1->setMinimumHeight(90);
  InCmb = Panel("0", this);
  auto* combis = new QGridLayout;
  combis->addWidget(SSComb, 0, 0);
  combis->addWidget(InCmb, 0, 1);
  combis->addWidget(List1, 1, 0, 1, 2);
  v->addLayout(combis);

  WriteType = new QCheckBox("Use WRITE command", this);
  UCSChek = new QCheckBox("Update Cubase Script", this);
  Command2 = new QPushButton("Write", this);
  Command1 = new QPushButton("Close", this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(WriteType);
  bottom->addWidget(UCSChek);
  bottom->addStretch();
  bottom->addWidget(Command2);
  bottom->addWidget(Command1);
  v->addLayout(bottom);

  connect(Combo1, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int row) {
    // Refresh clears, refills and selects in this box, and each of these can emit an index change.
    // Taking them as choices would call Refresh from within itself and move the location; -1 comes
    // from a cleared box.
    if (refreshing_ || row < 0) return;
    model_.ChooseLocation(row);
    Refresh();
  });
  connect(SSComb, &QPushButton::clicked, this, [this] {
    model_.ListCombisUsingProgram();
    Refresh();
  });
  // clicked keeps the setChecked in ShowWindow from reaching the model as a user's choice. The
  // WRITE box can use toggled, since it merely stores the value it shows.
  connect(UCSChek, &QCheckBox::clicked, this, [this](bool on) { model_.UpdateCubaseScriptClicked(on); });
  connect(WriteType, &QCheckBox::toggled, this, [this](bool on) { model_.UseWriteCommand = on; });
  connect(Command2, &QPushButton::clicked, this, [this] {
    model_.WriteClicked();
    Refresh();
  });
  connect(Command1, &QPushButton::clicked, this, [this] { close(); });
}

void WRITE_Edit::BuildPanels() {
  // The old labels are deleted at once, not later, so this must not be called from the event
  // handling of one of them. eventFilter calls Refresh, which restyles the labels but keeps them.
  for (QLabel* l : SSbnk) delete l;
  SSbnk.clear();
  int right = 0;
  for (const WriteBankPanel& p : model_.Panels) {
    auto* l = new QLabel(Q(p.Caption), panelRow_);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setLineWidth(2);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(p.Left / kTwipsPerPixel, 2, kWritePanelWidth / kTwipsPerPixel, 26);
    // Refresh and eventFilter recognise a panel by this property, not by its place in SSbnk, so
    // hidden banks do not shift the others.
    l->setProperty("bank", p.Bank);
    l->setVisible(p.Visible);
    l->installEventFilter(this);
    l->setCursor(Qt::PointingHandCursor);
    if (p.Visible) right = std::max(right, (p.Left + kWritePanelWidth) / kTwipsPerPixel);
    SSbnk.push_back(l);
  }
  // The labels are placed by hand without a layout, so the row cannot work out its own width.
  // right is the furthest edge among the visible panels; hidden ones claim no room.
  panelRow_->setMinimumWidth(right + 4);
}

void WRITE_Edit::ShowWindow() {
  // Open has to come first, as the panels, rows and texts used below are read from the model after
  // it. When it fails, the window is closed and the base ShowWindow is not reached.
  if (!model_.Open()) {
    close();
    return;
  }
  BuildPanels();
  // These two boxes are set here because Refresh does not touch them. The window itself is shown
  // last, when its contents are complete.
  WriteType->setChecked(model_.UseWriteCommand);
  UCSChek->setChecked(model_.UpdateCubaseScript);
  Refresh();
  FrameWindow::ShowWindow();
}

void WRITE_Edit::Refresh() {
  refreshing_ = true;
  setWindowTitle(ui::NameFromBytes(model_.Caption));
  scnam->setText(ui::NameFromBytes(model_.ItemName));
  for (QLabel* l : SSbnk) {
    const bool chosen = l->property("bank").toInt() == model_.ChosenBank;
    l->setStyleSheet(chosen ? "color: rgb(255, 0, 0); font-weight: bold;" : "color: black;");
  }
  // The box is rebuilt when the number of rows or the first row differs; otherwise the texts are
  // replaced in place. The first row is compared only when both counts are equal and above zero,
  // so Rows[0] exists whenever it is read.
  if (Combo1->count() != static_cast<int>(model_.Rows.size()) ||
      (Combo1->count() > 0 && Combo1->itemText(0) != ui::NameFromBytes(model_.Rows[0]))) {
    Combo1->clear();
    for (const std::string& row : model_.Rows) Combo1->addItem(ui::NameFromBytes(row));
  } else {
    for (int i = 0; i < Combo1->count(); ++i)
      Combo1->setItemText(i, ui::NameFromBytes(model_.Rows[static_cast<std::size_t>(i)]));
  }
  // Set after the rows are in place, as an index needs its entry to exist; a ChosenNumber of -1
  // leaves the box without a choice.
  Combo1->setCurrentIndex(model_.ChosenNumber);
  Label2->setText(ui::NameFromBytes(model_.LocationText));
  SSComb->setVisible(model_.ShowCombiPanel);
  List1->setVisible(model_.ShowCombiPanel);
  InCmb->setVisible(model_.ShowCombiPanel);
  List1->clear();
  for (const std::string& row : model_.CombiRows) List1->addItem(ui::NameFromBytes(row));
  InCmb->setText(QString::number(model_.CombiCount));
  refreshing_ = false;
}

bool WRITE_Edit::eventFilter(QObject* watched, QEvent* event) {
  auto* panel = qobject_cast<QLabel*>(watched);
  // Events of objects that are not bank panels take the ordinary way through QDialog.
  if (!panel || !panel->property("bank").isValid()) return QDialog::eventFilter(watched, event);
  // A QLabel has no click signal, so the filter makes a button of it: pressing draws the panel
  // sunken, releasing raises it and chooses the bank. Returning true ends the handling of both
  // events here.
  if (event->type() == QEvent::MouseButtonPress) {
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // A refused bank closes the window; Refresh is skipped, since there is no new choice to show.
    if (!model_.ChooseBank(panel->property("bank").toInt())) {
      close();
      return true;
    }
    Refresh();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The link goes before the other members are destroyed, whatever order they are declared in. Its
// hook calls SlotWritten, which uses the model and the widgets.
WRITE_Edit::~WRITE_Edit() { link_.reset(); }

void WRITE_Edit::SlotWritten() {
  // Nothing to do while hidden or before a bank is chosen: the next ShowWindow opens the model and
  // refreshes in any case.
  if (!isVisible() || model_.ChosenBank < 0) return;
  // The number is put aside first because choosing the bank again may move it. With slot 12
  // chosen, the same bank is taken up anew and slot 12 chosen again, so a write does not lose the
  // user's place.
  const int keep = model_.ChosenNumber;
  model_.ChooseBank(model_.ChosenBank);
  if (keep >= 0) model_.ChooseLocation(keep);
  Refresh();
}

void WRITE_Edit::done(int r) {
  // The model is told while the window is still showing, whichever way it was closed.
  model_.Closed();
  QDialog::done(r);
}

// ---- installing ----

void InstallTransferWindows(Application& app, QWidget* owner) {
  WindowRegistry& w = app.Windows();
  // The settings are read now (the window is built when it is first shown,
  // as the model served asks); the port boxes are filled again each time it
  // opens.
  app.Transfer().MidiSetup().Load();
  // The pointer argument serves just to deduce the window class W; the calls below pass null and
  // it is not used. The factories keep a reference to app and the owner pointer, so both must
  // still exist whenever a window is built.
  auto make = [&app, owner]<typename W>(W*) -> WindowRegistry::Factory {
    return [&app, owner]() -> ManagedWindow* {
      // With owner as its parent, the window is deleted by Qt along with the owner if it still
      // exists then.
      auto* window = new W(app, owner);
      window->setWindowFlag(Qt::Window);
      return window;
    };
  };
  w.SetFactory(WindowId::MIDI_IO, make(static_cast<MIDI_IO*>(nullptr)));
  w.SetFactory(WindowId::M_REC, make(static_cast<M_REC*>(nullptr)));
  w.SetFactory(WindowId::M_TRN, make(static_cast<M_TRN*>(nullptr)));
  w.SetFactory(WindowId::TRN_SMALL, make(static_cast<TRN_SMALL*>(nullptr)));
  w.SetFactory(WindowId::RPQ, make(static_cast<RPQ*>(nullptr)));
  w.SetFactory(WindowId::REC_SM, make(static_cast<REC_SM*>(nullptr)));
  w.SetFactory(WindowId::TRM_Z, make(static_cast<TRM_Z*>(nullptr)));
  w.SetFactory(WindowId::WRITE_Edit, make(static_cast<WRITE_Edit*>(nullptr)));
}

void ShowReceiveWindow(Application& app, int kind, int bank, bool allBanks) {
  // The choice is made before the window is shown, as showEvent draws the run's state and resets
  // only its status and progress.
  app.Transfer().Receive().Choose(kind, bank, allBanks);
  app.Windows().Show(WindowId::M_REC);
}

void ShowTransmitWindow(Application& app, int kind, int number) {
  // Both fields are set ahead of Show; opening the window clears just the status and progress, so
  // they still stand when Start is clicked.
  app.Transfer().Transmit().TransmitKind = kind;
  app.Transfer().Transmit().Number = number;
  app.Windows().Show(WindowId::M_TRN);
}

}  // namespace pel
