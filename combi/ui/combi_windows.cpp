/*
 * Builds the sequencer set-up window, its song chooser and its two zone windows, and registers the
 * factories that create these and the combination windows on demand. Two pieces of state tie them
 * together: CurrentSongSetup, the accepted set-up, and SongSetupEditBuffer, which saving and the
 * zone windows read. SetSongSetup hands a set-up to the song editor, both for the accepted one and
 * for a song the chooser is only previewing. The sequencer and zone windows enter themselves as
 * views of the song editor when built and withdraw when destroyed. InstallCombiWindows has to run
 * before a window is asked for by its id, and the object it returns links received data back to
 * the open windows.
 */
#include "combi/ui/combi_windows.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/formatters.h"
#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/text_helpers.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "combi/combi_editor.h"
#include "combi/combi_page_model.h"
#include "combi/song_setup_files.h"
#include "combi/ui/cmb_common.h"
#include "combi/ui/cmb_default.h"
#include "combi/ui/combi_page.h"
#include "combi/ui/combi_property.h"
#include "combi/ui/zone_strips.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "param_lists/ui/list_par.h"

namespace pel {
namespace {

QLabel* Panel(QWidget* parent, int width) {
  auto* l = new QLabel(parent);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setMinimumWidth(width);
  return l;
}

// The scroll area takes ownership of the page. With widgetResizable off the page keeps its own
// size, so a small window gets scroll bars instead of a squeezed page.
QScrollArea* Scrolled(QWidget* page, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setWidget(page);
  area->setWidgetResizable(false);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}

// The captions of the song list's header rows 0-19 (the Transmit items).
const char* const kSongListHeaders[20] = {
    "ARPEGGIO SETTINGS", "ARPEGGIO A",        "ARPEGGIO B",       "COMMON PARAMETERS", "MASTER FX 1 PARAMETERS",
    "MASTER FX 1",       "MASTER FX 2 PARAMETERS", "MASTER FX 2", "MFX ROUTING",       "MASTER EQ",
    "IFX 1 PARAMETERS",  "INSERT FX 1",       "IFX 2 PARAMETERS", "INSERT FX 2",       "IFX 3 PARAMETERS",
    "INSERT FX 3",       "IFX 4 PARAMETERS",  "INSERT FX 4",      "IFX 5 PARAMETERS",  "INSERT FX 5"};

}  // namespace

// ---------------------------------------------------------------------------
// BANKS_Seq

BANKS_Seq::BANKS_Seq(Application& app, QWidget* parent)
    : QMainWindow(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::BANKS_Seq,
                   .Close = ClosePolicy::HideClearingOpen,
                   .Esc = EscAction::None,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Shown,
                   .ShortcutNumber = kShortcutBanksSeq}),
      app_(app) {
  setWindowTitle("Sequencer Setup");
  QMenuBar* bar = menuBar();
  auto* file = bar->addMenu("&File");
  auto* load = file->addAction("&Load Sequence Setup");
  load->setShortcut(QKeySequence("Ctrl+O"));
  connect(load, &QAction::triggered, this, [this] { LoadSongSetup(); });
  auto* save = file->addAction("&Save Sequence Setup As");
  save->setShortcut(QKeySequence("Ctrl+S"));
  connect(save, &QAction::triggered, this, [this] { SaveSongSetup(); });
  file->addSeparator();
  connect(file->addAction("&Exit"), &QAction::triggered, this, [this] { hide(); });

  // The song set-up and its channels are not copied nor pasted: the
  // entries are there, disabled.
  auto* edit = bar->addMenu("&Edit");
  QAction* copyS = edit->addAction("&Copy Sequence Setup");
  copyS->setShortcut(QKeySequence("Ctrl+C"));
  mnuPasteS_ = edit->addAction("&Paste Sequence Setup");
  mnuPasteS_->setShortcut(QKeySequence("Ctrl+P"));
  edit->addSeparator();
  mnuCopyC_ = edit->addAction("Copy C&hannel 1");
  mnuPasteC_ = edit->addAction("Paste to Channel 1");
  // Qt does not fire the shortcut of a disabled action, so Ctrl+C and Ctrl+P trigger nothing from
  // this menu.
  for (QAction* a : {copyS, mnuPasteS_, mnuCopyC_, mnuPasteC_}) a->setEnabled(false);
  edit->addSeparator();
  connect(edit->addAction("Parameter List"), &QAction::triggered, this, [this] { ShowParameterListWindow(app_); });

  auto* display = bar->addMenu("&Display");
  auto* flow = display->addAction("Signal Flow");
  flow->setShortcut(QKeySequence("Ctrl+F"));
  auto* mixer = display->addAction("Mixer");
  mixer->setShortcut(QKeySequence("Ctrl+M"));

  auto* midi = bar->addMenu("&Midi");
  // The receive window opens only if the request reports success.
  connect(midi->addAction("&Receive Sequence Data"), &QAction::triggered, this, [this] {
    if (RequestSequenceData(app_)) app_.Windows().Show(WindowId::REC_SM);
  });
  auto* trn = midi->addMenu("&Transmit");
  mnuTAll_ = trn->addAction("All Parameters");
  connect(mnuTAll_, &QAction::triggered, this, [this] { Transmit(-1, 0); });
  trn->addSeparator();
  auto* chn = trn->addMenu("Channel");
  mnuAch_ = chn->addAction("All Channels");
  connect(mnuAch_, &QAction::triggered, this, [this] { Transmit(-1, 50); });
  chn->addSeparator();
  // Channel groups start at 50: Channel 1 transmits group 50 and Channel 16 group 65. The lambda
  // copies i, because the loop variable is gone by the time the entry is chosen.
  for (int i = 0; i < 16; ++i) {
    QAction* a = chn->addAction(QString("Channel %1").arg(i + 1));
    connect(a, &QAction::triggered, this, [this, i] { Transmit(0, 50 + i); });
    mnuTCh_.push_back(a);
  }
  trn->addSeparator();
  // The position of a caption in kSongListHeaders is also the group number sent, so "ARPEGGIO B"
  // at index 2 transmits group 2. Reordering the captions alone would make the entries send other
  // groups.
  for (int i = 0; i < 20; ++i) {
    QAction* a = trn->addAction(kSongListHeaders[i]);
    connect(a, &QAction::triggered, this, [this, i] { Transmit(0, i); });
    mnuTrn_.push_back(a);
  }
  midi->addSeparator();
  auto* ms = midi->addAction("Midi Setup");
  connect(ms, &QAction::triggered, this, [this] { app_.Windows().Show(WindowId::MIDI_IO); });

  auto* tools = bar->addMenu("&Tools");
  connect(tools->addAction("Mouse &Piano"), &QAction::triggered, this, [this] { app_.Keyboard().TogglePianoPanel(); });
  // As Ctrl+F6.
  connect(tools->addAction("Triton CC\tCtrl+F6"), &QAction::triggered, this,
          [this] { app_.Keys().OpenContinuousControlsKey(vk::kF6); });
  connect(tools->addAction("CC Joystick"), &QAction::triggered, this, [this] { app_.Windows().Show(WindowId::jsk); });
  // Tested once, while the menu is built; a later change of the flag does not add or remove the
  // entry in an existing window.
  if (app_.State().Run.ExtremeFeatures) {
    tools->addSeparator();
    connect(tools->addAction("Valve Settings"), &QAction::triggered, this, [this] {
      app_.Windows().Show(WindowId::ValveSet);
    });
  }
  auto* help = bar->addMenu("&Help");
  connect(help->addAction("Help - Sequencer"), &QAction::triggered, this, [] { ShowHelpTopic(37); });
  connect(help->addAction("&Help Contents"), &QAction::triggered, this, [] { ShowHelpTopic(0); });

  auto* central = new QWidget(this);
  auto* top = new QVBoxLayout(central);
  top->setContentsMargins(2, 2, 2, 2);
  curMltT_ = Panel(central, 180);
  top->addWidget(curMltT_, 0, Qt::AlignLeft);
  page_ = new TritonLE_Seq(app, central);
  // The track number goes into both captions unchanged, so 3 gives "Copy Channel 3". Only the text
  // changes; the entries stay disabled.
  page_->ChannelSelected = [this](int track) {
    mnuCopyC_->setText(QString("Copy Channel %1").arg(track));
    mnuPasteC_->setText(QString("Paste to Channel %1").arg(track));
  };
  top->addWidget(Scrolled(page_, central), 1);
  setCentralWidget(central);
  connect(flow, &QAction::triggered, this, [this] { page_->ShowFlow(); });
  connect(mixer, &QAction::triggered, this, [this] { page_->ShowMixer(); });
  // Registered before the set-up is handed to the editor below, so that text the editor sends to
  // its host during that call can reach this window through SetText.
  app_.Song().Views().Host = this;

  // The sequencer side starts from the initial song set-up.
  app_.State().Combi.CurrentSongSetup = BuildInitialSongSetup(app_.Profile());
  // CurrentSongSetup stays behind as the accepted copy, which Song_Sel goes back to when a search
  // is cancelled. Building this window replaces whatever was there.
  app_.Song().SetSongSetup(app_.State().Combi.CurrentSongSetup);
  // Leaves 30 by 90 pixels around the page and caps the window at 1560 by 980. A page of 1000 by
  // 700 gives 1030 by 790; one of 1600 by 1000 hits both caps and is scrolled.
  resize(std::min(page_->width() + 30, 1560), std::min(page_->height() + 90, 980));
}

// Clears the host entry only if it still points here, so a window that registered later is not cut
// off, and the editor is not left with a dangling pointer.
BANKS_Seq::~BANKS_Seq() {
  if (app_.Song().Views().Host == this) app_.Song().Views().Host = nullptr;
}

// Does the same as the menu's Ctrl+O, Ctrl+S, Ctrl+F and Ctrl+M, in either letter case; other keys
// are ignored. std::tolower requires a key that fits an unsigned char, or EOF.
void BANKS_Seq::MenuShort(int key) {
  switch (std::tolower(key)) {
    case 'o': LoadSongSetup(); break;
    case 's': SaveSongSetup(); break;
    case 'f': page_->ShowFlow(); break;
    case 'm': page_->ShowMixer(); break;
    default: break;
  }
}

// The host has a single text of its own, the label above the page; text for other controls is
// dropped here.
void BANKS_Seq::SetText(CombiCtl c, int, const std::string& text) {
  if (c == CombiCtl::CurMltT) curMltT_->setText(ui::NameFromBytes(text));
}

void BANKS_Seq::LoadSongSetup() { LoadSongSetupFile(app_.FileDialogs(), app_.Ui(), app_.Song()); }

// Saves the edit buffer rather than CurrentSongSetup, so the file holds what is being edited. The
// buffer pointer must be set, as it is dereferenced without a test.
void BANKS_Seq::SaveSongSetup() {
  SaveSongSetupFile(app_.FileDialogs(), app_.Ui(), app_.Profile(), *app_.State().Combi.SongSetupEditBuffer);
}

// The two "All" entries pass -1 as allGroups, with group 0 for all parameters and 50 for all
// channels. A single item passes 0 and its own group: 0-19 for the header rows, 50-65 for the
// channels.
void BANKS_Seq::Transmit(int allGroups, int group) {
  app_.Transfer().ListTransmitWindow().ShowMe(allGroups, group);
}

// ---------------------------------------------------------------------------
// Song_Sel

Song_Sel::Song_Sel(Application& app, QWidget* parent)
    : QDialog(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::Song_Sel,
                   .Esc = EscAction::None,
                   .ShortcutNumber = kNoShortcutWindow,
                   .HelpTopic = 38}),
      app_(app) {
  setWindowTitle("Select Song");
  setModal(true);
  auto* top = new QVBoxLayout(this);
  Label1 = new QLabel("Enter the exact name of the song you want to edit:", this);
  Text1 = new QLineEdit(this);
  // Sixteen is the length of a song name: Search refuses longer text and reads the name of a found
  // set-up from its first 16 bytes.
  Text1->setMaxLength(16);
  SetOwnsKeys(Text1);
  Label2 = new QLabel("Example:.\" NEW SONG\" - case sensitive and as it is displayed on Triton's LCD.", this);
  // QLabel has no clicked signal, so clicks on the example text are caught in eventFilter.
  Label2->installEventFilter(this);
  Label2->setCursor(Qt::PointingHandCursor);
  auto* buttons = new QHBoxLayout;
  Command1 = new QPushButton("Search", this);
  Command2 = new QPushButton("OK", this);
  Command3 = new QPushButton("Cancel", this);
  for (QPushButton* b : {Command1, Command2, Command3}) {
    // Push buttons in a QDialog are auto-default, and Enter in the name field would otherwise
    // press one of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  top->addWidget(Label1);
  top->addWidget(Text1);
  top->addWidget(Label2);
  top->addLayout(buttons);
  connect(Command1, &QPushButton::clicked, this, &Song_Sel::Search);
  connect(Command2, &QPushButton::clicked, this, &Song_Sel::OkClicked);
  connect(Command3, &QPushButton::clicked, this, &Song_Sel::CancelClicked);
}

// The visibility test keeps a second request from starting a nested exec() on the same dialog. The
// ModalScope lives until exec() returns, so it covers the whole time the dialog is open.
void Song_Sel::ShowWindow() {
  if (isVisible()) return;
  ModalScope modal(app_.Windows());
  exec();
}

void Song_Sel::showEvent(QShowEvent* e) {
  // The current song's name.
  Text1->setText(ui::NameFromBytes(Trimmed(GetCombiName(app_.State().Combi.CurrentSongSetup))));
  QDialog::showEvent(e);
}

// A click on the example copies NEW SONG into the field without starting a search. The event is
// still passed on to the base class.
bool Song_Sel::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Label2 && e->type() == QEvent::MouseButtonRelease) Text1->setText("NEW SONG");
  return QDialog::eventFilter(watched, e);
}

// QDialog would answer Escape with reject(), which bypasses CancelClicked and would leave a
// previewed song in the editor.
void Song_Sel::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    CancelClicked();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Looks the typed name up in the last sequencer dump and, when found, loads that song into the
// editor as a preview. CurrentSongSetup is not touched until OK. found_ is emptied first, so after
// a search without a result OK keeps the accepted set-up.
void Song_Sel::Search() {
  found_.clear();
  const std::string text = ui::BytesFromText(Text1->text());
  TransferState& t = app_.State().Transfers;
  if (text.size() == 1) {
    app_.Ui().ShowMessage("Too Short!");
    return;
  }
  if (text.size() >= 17) return;
  if (t.LastSequencerDump.empty()) {
    if (!app_.Ui().ShowConfirm("No Sequencer data loaded!\nRequest the Sequencer data?", false, nullptr)) return;
    // Data may not be there yet when this returns, so the dump is tested again below. If it is
    // still empty the search ends, and Search has to be pressed again once the data has arrived.
    if (RequestSequenceData(app_)) app_.Windows().Show(WindowId::REC_SM);
  }
  Label2->clear();
  if (t.LastSequencerDump.empty()) return;
  const SongSearchResult r = SearchSongSetup(app_.Profile(), t.LastSequencerDump, text);
  switch (r.Result) {
    case SongSearchResult::Found:
      found_ = r.Setup;
      // If the editor refuses the set-up, found_ is emptied again so that OK cannot accept it.
      if (!app_.Song().SetSongSetup(found_)) {
        found_.clear();
        return;
      }
      Label2->setText(ui::NameFromBytes("Found: " + found_.substr(0, 16)));
      break;
    case SongSearchResult::NotFound: {
      app_.Ui().ShowMessage(Trimmed(text) + " not found!");
      break;
    }
    case SongSearchResult::Invalid: app_.Ui().ShowMessage("Invalid Data!"); break;
    default: break;
  }
}

// Accepts the found song by storing it first. CancelClicked then reloads CurrentSongSetup, which
// is now that song, so both buttons share one way of closing.
void Song_Sel::OkClicked() {
  if (!found_.empty()) app_.State().Combi.CurrentSongSetup = found_;
  CancelClicked();
}

// Drops a preview by giving the editor the accepted set-up again. done(0) ends the modal loop
// started in ShowWindow, and then the window is unloaded.
void Song_Sel::CancelClicked() {
  app_.Song().SetSongSetup(app_.State().Combi.CurrentSongSetup);
  done(0);
  UnloadWindow();
}

// ---------------------------------------------------------------------------
// SeqKZ / SeqVL

SeqZoneWindow::SeqZoneWindow(Application& app, bool velocity, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = velocity ? WindowId::SeqVL : WindowId::SeqKZ,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ShortcutNumber = kNoShortcutWindow}),
      app_(app),
      velocity_(velocity) {
  setWindowTitle(velocity ? "Sequencer Velocity Zones" : "Sequencer Keyboard Zones");
  setStyleSheet("background: rgb(24,24,24); color: rgb(255,224,192);");
  auto* top = new QVBoxLayout(this);
  // The SendEdge lambdas below keep a reference to this object, not a copy, so the profile's Modes
  // must outlive the window.
  const ModeNumbers& m = app_.Profile().Modes;
  if (velocity) {
    vels_ = new VelZoneStrips(16, this);
    vels_->setMinimumHeight(260);
    // The strips count channels from 0 and the message from 1. Edge 1 is the top velocity,
    // parameter 35, and edge 0 the bottom, parameter 38: the top of the third channel moved to 100
    // is sent as channel 3, parameter 35, value 100.
    vels_->SendEdge = [this, &m](int channel, int which, int v) {
      app_.Midi().SendSongParameter(m.Sequencer, channel + 1, which == 1 ? 35 : 38, v, true);
    };
    auto* list = new QListWidget(this);
    list->hide();
    CloseOnEsc(list);
    scroller_ = list;
    // A choice sends the chosen velocity, as the combination page's list does.
    auto choice = std::make_shared<std::pair<int, int>>(0, 0);
    // The list does not know which edge it was opened for. OpenValueList stores channel and edge
    // in choice, and this handler reads them; the shared pointer keeps the pair alive after the
    // constructor returns.
    connect(list, &QListWidget::itemClicked, this, [this, choice](QListWidgetItem* item) {
      if (app_.State().Run.ApplyingReceivedData) return;
      bool ok = false;
      const int v = item->text().toInt(&ok);
      if (ok) vels_->ChooseVelocity(choice->first, choice->second, v);
    });
    vels_->OpenValueList = [this, list, choice](int channel, int which) {
      *choice = {channel, which};
      // Raised while the list is refilled, so that handlers testing the flag, like the click
      // handler above, do not take the refill for user input.
      bool& applying = app_.State().Run.ApplyingReceivedData;
      applying = true;
      list->clear();
      const int bottom = vels_->Shown(channel, 0), top = vels_->Shown(channel, 1);
      // Limits the offer so that the edges cannot cross: the bottom edge may go from 1 up to the
      // current top, the top edge from the current bottom up to 127. With bottom 20 and top 100
      // the lists run 1-100 and 20-127.
      const int from = which == 0 ? 1 : std::max(1, bottom), to = which == 0 ? top : 127;
      for (int v = from; v <= to; ++v) list->addItem(QString::number(v));
      // Selects the present value by its distance from the first entry. For bottom 20 and top 100
      // that is row 19 of the bottom list, showing 20, or row 80 of the top list, showing 100.
      list->setCurrentRow(which == 0 ? bottom - 1 : std::max(0, top - bottom));
      list->show();
      list->setFocus();
      applying = false;
    };
    top->addWidget(vels_, 1);
    top->addWidget(list);
    // From here on the song editor can reach this window as its velocity view, through
    // SetVelLines.
    app_.Song().Views().VelZone = this;
  } else {
    keys_ = new KeyZoneStrips(16, this);
    // Same scheme as for velocities, with parameter 31 for edge 1 and 34 for edge 0.
    keys_->SendEdge = [this, &m](int channel, int which, int key) {
      app_.Midi().SendSongParameter(m.Sequencer, channel + 1, which == 1 ? 31 : 34, key, true);
    };
    top->addWidget(keys_, 1);
    app_.Song().Views().KeyZone = this;
  }
  // Comes last because Fill writes into the strips created above.
  Fill();
}

// velocity_ picks the slot the constructor filled. The reference lets one test serve both, and the
// slot is cleared only if it still holds this window.
SeqZoneWindow::~SeqZoneWindow() {
  CombiView*& view = velocity_ ? app_.Song().Views().VelZone : app_.Song().Views().KeyZone;
  if (view == this) view = nullptr;
}

void SeqZoneWindow::Fill() {
  // The zones of the song set-up being edited.
  const auto& tracks = app_.State().Combi.SongSetupEditBuffer->Channels;
  for (int i = 0; i < 16; ++i) {
    const Bytes& c = tracks[static_cast<std::size_t>(i)];
    // A block shorter than the full channel length is skipped, which keeps the reads below inside
    // the data; the strip of that channel stays as it was.
    if (c.size() < static_cast<std::size_t>(kChannelBlockLength)) continue;
    if (keys_) {
      // In the channel block the value for edge 1 stands just before the one for edge 0: 22 and 23
      // for keys, 25 and 26 for velocities.
      keys_->SetZoneLines(0, i, rec::Get(c, 23));
      keys_->SetZoneLines(1, i, rec::Get(c, 22));
    }
    if (vels_) {
      vels_->SetVelLines(0, i, rec::Get(c, 26));
      vels_->SetVelLines(1, i, rec::Get(c, 25));
    }
  }
}

// Called through the view interface with a single changed edge. A window has either key or
// velocity strips, so the call for the other kind does nothing.
void SeqZoneWindow::SetZoneLines(int which, int channel, int value) {
  if (keys_) keys_->SetZoneLines(which, channel, value);
}

void SeqZoneWindow::SetVelLines(int which, int channel, int value) {
  if (vels_) vels_->SetVelLines(which, channel, value);
}

// ---------------------------------------------------------------------------

std::unique_ptr<ReceiveWindows> InstallCombiWindows(Application& app, QWidget* owner) {
  WindowRegistry& w = app.Windows();
  // The factories run later, when a window is first needed. They hold app by reference and owner
  // as a plain pointer, so both must still exist then.
  w.SetFactory(WindowId::BANKS_Cmb, [&app, owner]() -> ManagedWindow* {
    auto* win = new BANKS_Cmb(app, {}, owner);
    // A plain QWidget with a parent is drawn inside it; the Window flag makes it a separate window
    // that the parent still owns.
    win->setWindowFlag(Qt::Window);
    return win;
  });
  w.SetFactory(WindowId::BANKS_Seq, TopLevelFactory<BANKS_Seq>(app, owner));
  // A QDialog is a top-level window even with a parent, so it needs no flag.
  w.SetFactory(WindowId::Song_Sel, [&app, owner]() -> ManagedWindow* { return new Song_Sel(app, owner); });
  w.SetFactory(WindowId::SeqKZ, TopLevelFactory<SeqKZ>(app, owner));
  w.SetFactory(WindowId::SeqVL, TopLevelFactory<SeqVL>(app, owner));
  w.SetFactory(WindowId::PROP_CMB, TopLevelFactory<PROP_CMB>(app, owner));
  w.SetFactory(WindowId::CmbDefault, TopLevelFactory<CmbDefault>(app, owner));
  w.SetFactory(WindowId::Cmb_Sel, [&app, owner]() -> ManagedWindow* { return new Cmb_Cmb_Sel(app, owner); });
  // The Common window's copy buffer and compare store outlive the window.
  auto common = std::make_shared<CommonEditState>();
  // The lambda's copy of the shared pointer keeps the state alive as long as the factory is
  // registered, and each Cmb_Common built gets the same object.
  w.SetFactory(WindowId::Cmb_Common, [&app, owner, common]() -> ManagedWindow* {
    auto* win = new Cmb_Common(app, *common, owner);
    win->setWindowFlag(Qt::Window);
    return win;
  });
  // The receive side's window calls these windows answer.
  auto link = std::make_unique<ReceiveWindowLink>(app.Transfer());
  link->SongChooser = [&app] { app.Windows().Show(WindowId::Song_Sel); };
  // An open property window follows the new current combination.
  link->CombiProperty = [&app] {
    // ShowCombiProperty brings the window up, so without this test arriving data would open it
    // unasked.
    if (app.Windows().Loaded(WindowId::PROP_CMB)) ShowCombiProperty(app, -1, 0);
  };
  link->CurrentName = [&app](bool combi, const std::string&) {
    if (!combi) return;
    // The cast gives null when the window is not loaded, and the name is then simply not
    // refreshed.
    if (auto* w = dynamic_cast<BANKS_Cmb*>(app.Windows().Loaded(WindowId::BANKS_Cmb))) w->ShowCurrentName();
  };
  // New programs in the image: the pages' timbre and track names follow.
  auto timbres = [&app](bool combi) {
    if (combi) return;
    // Both editors are refreshed, since combination timbres and song tracks alike show program
    // names. An editor without a page is passed over.
    for (CombiEditor* e : {&app.Combi(), &app.Song()})
      if (e->Views().Page) e->ShowTimbrePrograms();
  };
  // Bank and row numbers are dropped: a change to one program refreshes the names of the whole
  // page. Each callback holds its own copy of timbres, which is local to this function.
  link->BankGrid = [timbres](bool combi, int) { timbres(combi); };
  link->GridRow = [timbres](bool combi, int, int) { timbres(combi); };
  return link;
}

}  // namespace pel
