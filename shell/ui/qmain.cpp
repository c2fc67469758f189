/*
 * Builds the main window with its menus, tool bar, status line and tips panel, and turns what the
 * user does there into calls on the main commands. A table pairs actions with conditions, and it
 * is gone through again whenever the window registry changes, a menu with such entries opens or
 * the mode's tools are set. The marks on mode buttons and menu entries are set from the
 * application's state rather than from the click. Leaving runs through one stage variable shared
 * by the close event and the model change, so that questions are asked and files written once per
 * exit. The application and the commands are held by reference and must outlive the window.
 */
#include "shell/ui/qmain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/help_topics.h"
#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/mode_buttons.h"
#include "app/settings.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "app/ui/window_placement.h"
#include "drums_arp_global/drum_kits.h"
#include "midi/midi_ports.h"
#include "moss/ui/moss_window.h"
#include "shell/ui/message_windows.h"

namespace pel {
namespace {

// A toolbar picture: a rounded badge with a short text.
QIcon BadgeIcon(const QString& text, QColor colour) {
  QPixmap p(36, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(colour.darker(160), 1));
  g.setBrush(colour);
  // The half-pixel start puts the one-pixel outline on whole pixels: from 0.5 a width of 35 ends
  // at 35.5, so the stroke covers 0 to 36, the full width of the pixmap.
  g.drawRoundedRect(QRectF(0.5, 2.5, 35, 19), 4, 4);
  QFont f = g.font();
  // A text of more than three letters takes the smaller font to fit the badge: SEND and WRITE get
  // 9 pixels, PRG gets 11.
  f.setPixelSize(text.size() > 3 ? 9 : 11);
  f.setBold(true);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(QRectF(0, 2, 36, 20), Qt::AlignCenter, text);
  return QIcon(p);
}

QIcon PianoIcon() {
  QPixmap p(36, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QColor(60, 60, 60));
  g.setBrush(Qt::white);
  for (int i = 0; i < 6; ++i) g.drawRect(3 + i * 5, 3, 5, 18);
  g.setBrush(Qt::black);
  // Each black key sits over the line between two white ones: key 0 covers x 6 to 9 around the
  // line at 8. Place 2 is left out, as between E and F, so the six white keys read C to A.
  for (int i : {0, 1, 3, 4}) g.drawRect(6 + i * 5, 3, 3, 11);
  return QIcon(p);
}

QIcon JoystickIcon() {
  QPixmap p(36, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(40, 40, 40), 2));
  // The stick is drawn first, so that the ball and the base painted after it cover its two ends.
  g.drawLine(18, 16, 22, 5);
  g.setBrush(QColor(200, 40, 40));
  g.drawEllipse(QPointF(22, 5), 3.5, 3.5);
  g.setBrush(QColor(80, 80, 90));
  g.drawRoundedRect(QRectF(8, 15, 20, 7), 2, 2);
  return QIcon(p);
}

// Qt shows the text after the tab in the menu's shortcut column but binds no key to it. An entry
// made here therefore reacts to its key only if the key is handled elsewhere or a shortcut is set
// on the action.
QAction* AddEntry(QMenu* menu, const QString& caption, const QString& shortcutText = {}) {
  return menu->addAction(shortcutText.isEmpty() ? caption : caption + "\t" + shortcutText);
}

}  // namespace

Qmain::Qmain(Application& app, MainCommands& commands, QWidget* parent)
    : QMainWindow(parent), app_(app), commands_(commands) {
  setWindowTitle(kApplicationTitle);
  setAcceptDrops(true);
  SetShortcutWindowNumber(this, kShortcutMain);
  if (QScreen* screen = QApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    // The margins are in twips and are turned into pixels before they are taken off the free
    // screen area. The size asked for never goes below 640 by 480, even on a smaller screen.
    resize(std::max(640, r.width() - 240 / kTwipsPerPixel), std::max(480, r.height() - 1000 / kTwipsPerPixel));
  }

  auto* central = new QWidget(this);
  centralLayout_ = new QVBoxLayout(central);
  centralLayout_->setContentsMargins(0, 0, 0, 0);
  centralLayout_->setSpacing(0);
  mdi_ = new QMdiArea(central);
  mdi_->setBackground(QColor(0x80, 0x80, 0x80));
  centralLayout_->addWidget(mdi_, 1);
  setCentralWidget(central);
  // The windows it owns open below its tool bar; every window stays on the screen.
  placer_ = new WindowPlacer(this);

  // The widgets come before everything below: SetModeTools uses the mode entries and tool buttons
  // without testing them, and the availability table copies the action pointers as they are when
  // it is filled.
  BuildMenus();
  BuildToolbar();
  BuildStatusLine();
  BuildTipsPanel();

  const int entry = ModelMenuEntryOf(app_.Profile().ModelCode, app_.Profile().IsExtreme);
  // A negative entry means that the menu has no line for the model; then none is checked.
  if (entry >= 0) mnuModel[static_cast<std::size_t>(entry)]->setChecked(true);
  if (const auto tools = ToolsForMode(app_.Profile().Modes, app_.State().Edit.CurrentMode)) SetModeTools(*tools);

  app_.Modes().ShowTools = [this](const ModeTools& t) { SetModeTools(t); };
  app_.Keyboard().StatusShown = [this] { RefreshStatusLine(); };
  app_.Ports().ShowExtKeyboardNote = [this](int, int, int velocity) {
    app_.State().Status.Velocity = velocity;
    RefreshStatusLine();
  };
  commands_.Services.CloseMainWindow = [this] { close(); };
  app_.Windows().Register(WindowId::Qmain, this);

  // What each entry and button needs: a window registered under its id (or
  // a service plugged in). Windows that land later enable theirs by
  // registering.
  auto windowThere = [this](WindowId id) { return [this, id] { return app_.Windows().Available(id); }; };
  // The member pointer is looked up in the services each time the condition is asked, so a service
  // plugged in after this window was built counts from the next update on.
  auto service = [this](auto member) { return [this, member] { return static_cast<bool>(commands_.Services.*member); }; };
  // A tool bar button that does nothing in the current mode is disabled there.
  auto inMode = [this](std::size_t button, std::function<bool()> available) {
    // The number is the button's place in the mode's list of acting tools, 0 for Open to 4 for
    // Write. Mode and state are read at each call, so the condition follows a mode change without
    // being rebuilt.
    return [this, button, available] {
      return ModeToolsActing(app_.Profile().Modes, app_.State().Edit.CurrentMode)[button] && available();
    };
  };
  // Only actions listed here are ever enabled or disabled by UpdateAvailability; others, such as
  // Exit and the mode entries, stay as they were made. The Receive and Transmit entries need both
  // their service and their window, since the service alone would have nothing to open.
  availability_ = {
      {mnuLoadA, service(&MainServices::BankManagerAutoShow)},
      {mnuSaveA, service(&MainServices::SavePartToFile)},
      {mnuTBM, service(&MainServices::BankManagerAutoShow)},
      {mnuPCG, windowThere(WindowId::Cnt_PCG)},
      {mnuPW, windowThere(WindowId::PatchView)},
      {mnuMidi, windowThere(WindowId::MIDI_IO)},
      {mnuGS, windowThere(WindowId::A_Cnt_Glb)},
      {mnuRecAll, [this] { return commands_.Services.ShowReceive && app_.Windows().Available(WindowId::M_REC); }},
      {mnuTrnAll, [this] { return commands_.Services.ShowTransmit && app_.Windows().Available(WindowId::M_TRN); }},
      {mnutcnt, windowThere(WindowId::CntCnt)},
      {mnuJoy, windowThere(WindowId::jsk)},
      {buttons_["Open"], inMode(0, service(&MainServices::LoadPartFromFile))},
      {buttons_["Save"], inMode(1, service(&MainServices::SavePartToFile))},
      {buttons_["GETdump"], inMode(2, service(&MainServices::RequestDump))},
      {buttons_["SENDdump"],
       inMode(3, [this] { return commands_.Services.SendCurrentProgram || commands_.Services.SendCurrentCombi; })},
      {buttons_["Write"], inMode(4, windowThere(WindowId::WRITE_Edit))},
      {buttons_["globalPL"], windowThere(WindowId::A_Cnt_Glb)},
      {buttons_["midisetPL"], windowThere(WindowId::MIDI_IO)},
      {buttons_["joystick"], windowThere(WindowId::jsk)},
  };
  registryListener_ = app_.Windows().AddChangeListener([this] { UpdateAvailability(); });
  for (QMenu* m : {mnuFile, mnuMidiMenu, mnuTools}) connect(m, &QMenu::aboutToShow, this, [this] { UpdateAvailability(); });
  // The listener hears only of later changes, so the first state has to be worked out here.
  UpdateAvailability();

  statusTimer_ = new QTimer(this);
  // The status line is read once per refresh, and only while it is shown:
  // the SysEx bytes sent meanwhile are made into text only here.
  connect(statusTimer_, &QTimer::timeout, this, [this] {
    if (StatA->isVisible()) RefreshStatusLine();
  });
  // Ten refreshes a second. The close event stops this timer before the exit writes anything and
  // starts it again if the user stays.
  statusTimer_->start(100);
}

// Takes back what the constructor put into the application and the commands, which live on: those
// callbacks hold this window's pointer and would reach a dead object. The piano panel is a child
// widget and is deleted after this body has run, so the keyboard must let go of its view here.
Qmain::~Qmain() {
  app_.Windows().RemoveChangeListener(registryListener_);
  app_.Windows().Unregister(WindowId::Qmain, this);
  if (app_.Keyboard().View() && piano_) app_.Keyboard().SetPianoView(nullptr);
  app_.Modes().ShowTools = nullptr;
  app_.Keyboard().StatusShown = nullptr;
  app_.Ports().ShowExtKeyboardNote = nullptr;
  commands_.Services.CloseMainWindow = nullptr;
}

void Qmain::BuildMenus() {
  QMenuBar* bar = menuBar();
  mnuFile = bar->addMenu("&File");
  mnuLoadA = AddEntry(mnuFile, "&Load All Triton Data", "Ctrl+L");
  mnuSaveA = AddEntry(mnuFile, "&Save All Triton Data", "Ctrl+S");
  mnuTBM = AddEntry(mnuFile, "&Triton Bank Manager", "Ctrl+B");
  mnuPCG = AddEntry(mnuFile, "&PCG Manager", "Ctrl+W");
  mnuPW = AddEntry(mnuFile, "P&atch View");
  mnuFile->addSeparator();
  mnuEX = AddEntry(mnuFile, "E&xit", "Ctrl+Q");
  connect(mnuLoadA, &QAction::triggered, this, [this] { commands_.LoadAllData(); });
  connect(mnuSaveA, &QAction::triggered, this, [this] { commands_.SaveAllData(); });
  connect(mnuTBM, &QAction::triggered, this, [this] { commands_.BanksManager(); });
  connect(mnuPCG, &QAction::triggered, this, [this] { commands_.PcgManager(); });
  connect(mnuPW, &QAction::triggered, this, [this] { commands_.PatchViewer(); });
  connect(mnuEX, &QAction::triggered, this, [this] { commands_.Exit(); });

  mnuMode = bar->addMenu("&Mode");
  const char* modes[3] = {"&PROGRAM", "&COMBINATION", "&SEQUENCER"};
  const char* modeKeys[3] = {"F3", "F4", "F5"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = AddEntry(mnuMode, modes[i], modeKeys[i]);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] {
      // The check marks follow the mode, not the click.
      for (QAction* m : mnuModes) m->setChecked(false);
      // Marks the mode still in force before the new one is asked for. If the switch does not come
      // about, the old mark is already back; if it does, the ShowTools hook moves the mark.
      // SelectMode must therefore stay last.
      if (const auto t = ToolsForMode(app_.Profile().Modes, app_.State().Edit.CurrentMode)) SetModeTools(*t);
      app_.Modes().SelectMode(i);
    });
    mnuModes[static_cast<std::size_t>(i)] = a;
  }

  mnuMidiMenu = bar->addMenu("M&idi");
  mnuMidi = AddEntry(mnuMidiMenu, "&Midi Setup", "F2");
  mnuGS = AddEntry(mnuMidiMenu, "&Global Settings", "Ctrl+G");
  mnuMidiMenu->addSeparator();
  mnuRecAll = AddEntry(mnuMidiMenu, "&Receive All Data");
  mnuTrnAll = AddEntry(mnuMidiMenu, "&Transmit All Data");
  connect(mnuMidi, &QAction::triggered, this, [this] { commands_.MidiSetup(); });
  connect(mnuGS, &QAction::triggered, this, [this] { commands_.GlobalSettings(); });
  connect(mnuRecAll, &QAction::triggered, this, [this] { commands_.ReceiveAllData(); });
  connect(mnuTrnAll, &QAction::triggered, this, [this] { commands_.TransmitAllData(); });

  mnuOptions = bar->addMenu("&Options");
  mnuOL = AddEntry(mnuOptions, "OFF-LINE Editing");
  mnuOL->setCheckable(true);
  // The flag can change without this entry, so the check mark is read from it each time the menu
  // opens.
  connect(mnuOptions, &QMenu::aboutToShow, this, [this] { mnuOL->setChecked(app_.RunFlags().OfflineMode); });
  connect(mnuOL, &QAction::triggered, this, [this] {
    commands_.ToggleOffline();
    // Qt has flipped the check mark by itself on the click; setting it from the flag keeps it
    // right even when the toggle did not take.
    mnuOL->setChecked(app_.RunFlags().OfflineMode);
  });

  mnuTools = bar->addMenu("&Tools");
  mnuPiano = AddEntry(mnuTools, "&Mouse Piano", "F6");
  mnutcnt = AddEntry(mnuTools, "&Triton CC", "Ctrl+F6");
  mnuJoy = AddEntry(mnuTools, "CC &Joystick", "Shift+F6");
  connect(mnuPiano, &QAction::triggered, this, [this] { TogglePiano(); });
  connect(mnutcnt, &QAction::triggered, this, [this] { commands_.TritonCc(); });
  connect(mnuJoy, &QAction::triggered, this, [this] { commands_.CcJoystick(); });
  mnuTools->addSeparator();
  mnuTools->addAction("Controller &Mixer", this, [this] { commands_.ControllerMixer(); });

  mnuModelMenu = bar->addMenu("Synth Mo&del");
  // The order differs from that of the start-up chooser, where 0 is the KBD and 3 the LE; here 0
  // is the LE and 1 the KBD. The index must go through ModelChoiceOfMenuEntry, not
  // ModelChoiceOfButton.
  const char* models[5] = {"Triton LE", "Triton KBD", "Triton Rack", "Triton Studio", "Triton Extreme"};
  for (int i = 0; i < 5; ++i) {
    QAction* a = mnuModelMenu->addAction(models[i]);
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { ChooseModel(i); });
    mnuModel[static_cast<std::size_t>(i)] = a;
  }

  mnuHelp = bar->addMenu("&Help");
  mnuHC = AddEntry(mnuHelp, "&Help Contents");
  mnuHC->setShortcut(QKeySequence(Qt::Key_F1));
  // With the application-wide context F1 also works while another of the program's windows is the
  // active one.
  mnuHC->setShortcutContext(Qt::ApplicationShortcut);
  mnuOT = AddEntry(mnuHelp, "On-Line Tutorial");
  mnuhkb = AddEntry(mnuHelp, "Keyboard Assignment");
  mnuFly = AddEntry(mnuHelp, "Help Tips ON/OFF");
  mnuFly->setCheckable(true);
  mnuHelp->addSeparator();
  mnuver = AddEntry(mnuHelp, "Ver. ");
  connect(mnuHC, &QAction::triggered, this, [] { ShowHelpTopic(0); });
  // The guide, built into the program, in the help window.
  connect(mnuOT, &QAction::triggered, this, [] { ShowGuide(); });
  connect(mnuhkb, &QAction::triggered, this, [] { ShowHelpTopic(16); });
  // The entry shows the version as its caption; chosen, it says it with the
  // program's name.
  connect(mnuver, &QAction::triggered, this,
          [this] { app_.Ui().ShowMessage(std::string(kApplicationTitle) + "\n" + VersionText()); });
  // The tips panel is built after the menus, so FLY is not set yet at this point. The lambda reads
  // the member only when the entry is toggled, by which time it exists.
  connect(mnuFly, &QAction::toggled, this, [this](bool on) { FLY->setVisible(on); });
  connect(mnuHelp, &QMenu::aboutToShow, this,
          [this] { mnuver->setText(QString::fromStdString(VersionText())); });
}

void Qmain::BuildToolbar() {
  Toolbar1 = addToolBar("Toolbar");
  Toolbar1->setObjectName("Toolbar1");
  Toolbar1->setMovable(false);
  Toolbar1->setIconSize(QSize(36, 24));
  // A null key makes a separator. Any other key serves as object name, as index into buttons_ and
  // as the word handed to the tool bar command, so renaming one means changing the availability
  // table and the mode handling too.
  struct Button {
    const char* key;
    const char* tip;
    QIcon icon;
    bool checkable;
  };
  QStyle* st = style();
  const Button buttons[] = {
      {"PRGmode", "Change to Program Mode", BadgeIcon("PRG", QColor(40, 110, 190)), true},
      {"CMBmode", "Change to Combination Mode", BadgeIcon("CMB", QColor(190, 110, 30)), true},
      {"SEQmode", "Sequencer Mode", BadgeIcon("SEQ", QColor(50, 150, 70)), true},
      {nullptr, nullptr, {}, false},
      {"Open", "", st->standardIcon(QStyle::SP_DialogOpenButton), false},
      {"Save", "", st->standardIcon(QStyle::SP_DialogSaveButton), false},
      {"GETdump", "", BadgeIcon("GET", QColor(90, 90, 100)), false},
      {"SENDdump", "", BadgeIcon("SEND", QColor(90, 90, 100)), false},
      {"Write", "Write Sound To Triton", BadgeIcon("WRITE", QColor(170, 40, 40)), false},
      {nullptr, nullptr, {}, false},
      {"globalPL", "Triton Global Settings", BadgeIcon("GLB", QColor(110, 70, 150)), false},
      {"midisetPL", "Editor's Midi Setup and Test", BadgeIcon("MIDI", QColor(30, 120, 130)), false},
      {"joystick", "Continuous Controllers & PC Joystick", JoystickIcon(), false},
      {"piano", "Mouse Piano", PianoIcon(), false},
  };
  for (const Button& b : buttons) {
    if (!b.key) {
      Toolbar1->addSeparator();
      continue;
    }
    QAction* a = Toolbar1->addAction(b.icon, b.key);
    a->setObjectName(b.key);
    a->setToolTip(b.tip);
    a->setCheckable(b.checkable);
    const QString key = b.key;
    buttons_[key] = a;
    connect(a, &QAction::triggered, this, [this, key] {
      if (key == "piano") {
        TogglePiano();
        return;
      }
      // Of the keys above, just the three mode buttons end this way; a new key with the same
      // ending would be treated as a mode button.
      if (key.endsWith("mode")) {
        // The pressed button follows the mode, not the click.
        for (const char* k : {"PRGmode", "CMBmode", "SEQmode"}) buttons_[k]->setChecked(false);
        if (const auto t = ToolsForMode(app_.Profile().Modes, app_.State().Edit.CurrentMode)) SetModeTools(*t);
      }
      commands_.ToolbarButton(key.toStdString());
    });
  }
}

// Gives null for an unknown key. The lookup uses find, as indexing the map would add an empty
// entry for it.
QAction* Qmain::ToolbarButton(const QString& key) const {
  const auto it = buttons_.find(key);
  return it == buttons_.end() ? nullptr : it->second;
}

void Qmain::BuildStatusLine() {
  auto* panel = new QWidget(this);
  panel->setObjectName("SSPanel1");
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(2, 0, 2, 0);
  auto field = [panel](int minWidth) {
    auto* l = new QLabel(panel);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(minWidth);
    // Plain text keeps Qt from reading a status text with angle brackets as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
  };
  StatA = field(360);
  StatB = field(180);
  StatC = field(60);
  OfflineField = field(70);
  OfflineField->setObjectName("OfflineField");
  OfflineField->setText("OFF-LINE");
  OfflineField->setAlignment(Qt::AlignCenter);
  OfflineField->setStyleSheet("color: rgb(192, 0, 0); font-weight: bold;");
  OfflineField->setToolTip("Nothing is sent to the Triton nor received from it (Options - OFF-LINE Editing)");
  OfflineField->setVisible(app_.RunFlags().OfflineMode);
  pbar = new QProgressBar(panel);
  pbar->setRange(0, 127);
  pbar->setValue(0);
  pbar->setTextVisible(false);
  pbar->setMaximumWidth(140);
  pbar->setToolTip("External keyboard velocity");
  RebuildMossTableOnPress(app_, pbar);
  layout->addWidget(StatA, 3);
  layout->addWidget(StatB, 2);
  layout->addWidget(StatC, 1);
  layout->addWidget(OfflineField, 0);
  layout->addWidget(pbar, 1);
  statusBar()->addWidget(panel, 1);
  statusBar()->setSizeGripEnabled(true);
}

void Qmain::BuildTipsPanel() {
  FLY = new QDockWidget("Help Tips", this);
  FLY->setObjectName("FLY");
  // Without dock features the panel has no close button, so the menu entry stays the one control
  // that shows or hides it and its check mark cannot fall out of step.
  FLY->setFeatures(QDockWidget::NoDockWidgetFeatures);
  auto* tips = new QLabel(FLY);
  tips->setWordWrap(true);
  tips->setTextFormat(Qt::RichText);
  tips->setMargin(8);
  tips->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  tips->setText(
      "<b>Tips</b><ul>"
      "<li>F3, F4, F5 switch to Program, Combination and Sequencer mode.</li>"
      "<li>The letter keys play notes; Q to O choose the octave; Space silences all notes.</li>"
      "<li>F6 shows the mouse piano; Shift+F6 the joystick, Ctrl+F6 the Triton CC window.</li>"
      "<li>Ctrl+G opens the Global Settings from any window.</li>"
      "<li>Drop an all-data file on this window to open it in the Bank Manager.</li>"
      "<li>Options - OFF-LINE Editing stops all sending.</li>"
      "<li>F1 opens the help.</li></ul>");
  FLY->setWidget(tips);
  FLY->setMinimumWidth(220);
  addDockWidget(Qt::RightDockWidgetArea, FLY);
  FLY->setVisible(false);
}

// Takes the panel into the central layout below the window area, which makes it a child of this
// window. The sync function is kept and runs each time the main window becomes active. A null
// panel adds nothing to the layout.
void Qmain::SetPianoPanel(QWidget* panel, std::function<void()> sync) {
  piano_ = panel;
  syncPiano_ = std::move(sync);
  if (!panel) return;
  // The panel hands its sliders' keys on by itself.
  SetOwnsKeys(panel);
  centralLayout_->addWidget(panel, 0);
}

// A view known to the keyboard is toggled through the keyboard; a panel without one is shown or
// hidden directly. With neither, nothing happens.
void Qmain::TogglePiano() {
  if (app_.Keyboard().View()) {
    app_.Keyboard().TogglePianoPanel();
  } else if (piano_) {
    piano_->setVisible(!piano_->isVisible());
  }
}

// Asks every condition in the table afresh. Null actions are skipped, since indexing buttons_ with
// a key that has no button puts a null pointer into the table.
void Qmain::UpdateAvailability() {
  for (const auto& [action, available] : availability_)
    if (action) action->setEnabled(available());
}

void Qmain::ShowWindow() {
  // Services plugged in since the last registry change have not been counted yet, so the table is
  // gone through before the window appears.
  UpdateAvailability();
  // A plain show would leave a minimized window minimized.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

// Runs at each activation of the window. The first one that finds FirstRunDone at 0 opens the MIDI
// setup; with the flag then at 1, later activations pass it over, as do later starts once the
// settings are saved.
void Qmain::Activate() {
  if (syncPiano_) syncPiano_();
  if (app_.Config().FirstRunDone == 0) commands_.MidiSetup();
  app_.Config().FirstRunDone = 1;
}

// Runs the exit in two parts: the questions and the writing happen here, the rest in closeEvent,
// which the final close reaches with the stage at Written. A refusal at either question leaves the
// stage at Running and the program as it was.
void Qmain::ChooseModel(int index) {
  // The program closes for the new model. What is typed in an open box is
  // committed and changed work is asked for first, and the settings (naming
  // the chosen model) and the store are written while every window is still
  // there, so that a write that failed can still keep the program running.
  app_.Windows().CommitOpenEdits();
  const ModelChoice c = ModelChoiceOfMenuEntry(index);
  // An edit buffer written after Yes lets the change go on once the
  // instrument took it (out of the ACK's own handling).
  const QPointer<Qmain> self(this);
  const DropRoad road{DocumentDrop::Quit,
                      [self, index] {
                        // The window can go away before the instrument answers or before the zero
                        // timer fires, so the pointer is tested at both moments. The second call
                        // starts again from the top with the same menu index.
                        if (self) QTimer::singleShot(0, self, [self, index] {
                            if (self) self->ChooseModel(index);
                          });
                      },
                      "the model is not changed", {}, "changes the model"};
  // The order matters: when the open documents may not be dropped, the second test is not reached
  // and nothing is written.
  if (!app_.Windows().MayDropDocuments(road) ||
      !WriteOrAskToGoOn(app_, WindowExitSteps(), ExitRoad::ModelChange, &c)) {
    // The click has already changed the chosen entry's mark, so all marks are set again from the
    // model the program is running with.
    const int entry = ModelMenuEntryOf(app_.Profile().ModelCode, app_.Profile().IsExtreme);
    for (int i = 0; i < static_cast<int>(mnuModel.size()); ++i) mnuModel[static_cast<std::size_t>(i)]->setChecked(i == entry);
    return;
  }
  // Set before the windows close: from here on a close of the main window takes the Written road
  // and does not ask or write a second time.
  exit_ = ExitStage::Written;
  app_.Windows().CloseAllWindows();
  // The chosen model is the next start's: this run serves the model it
  // started with to its end, and nothing it holds is judged by another.
  SetModelOfNextStart(app_.Config(), c.code, c.extreme);
  app_.Ui().ShowMessage("Please restart Pelmoranth!");
  close();
}

// The tips and kModeToolKeys run in parallel, tip i belonging to key i, so the key list must be at
// least as long as the tips, and each key must have a button.
void Qmain::SetModeTools(const ModeTools& t) {
  for (const char* k : {"PRGmode", "CMBmode", "SEQmode"}) buttons_[k]->setChecked(t.PressedButton == k);
  for (std::size_t i = 0; i < t.Tips.size(); ++i)
    buttons_[kModeToolKeys[i]]->setToolTip(QString::fromStdString(t.Tips[i]));
  for (int i = 0; i < 3; ++i) mnuModes[static_cast<std::size_t>(i)]->setChecked(i == t.CheckedMenuEntry);
  // The conditions read the current mode from the application's state and not from the tools
  // passed in, so the state must already hold the new mode when this is called.
  UpdateAvailability();
}

void Qmain::RefreshStatusLine() {
  const StatusLine& s = app_.State().Status;
  const QString a = ui::TextFromBytes(s.StatA), b = ui::TextFromBytes(s.StatB), c = ui::TextFromBytes(s.StatC);
  // A field narrower than its words shows the whole of them as its tip.
  const auto show = [](QLabel* field, const QString& text) {
    // Most refreshes find nothing new; leaving then spares setting text and tip ten times a
    // second.
    if (field->text() == text) return;
    field->setText(text);
    field->setToolTip(text.trimmed());
  };
  show(StatA, a);
  show(StatB, b);
  show(StatC, c);
  // Equal values mean a mismatch: hidden while off line, or shown while on line. isHidden is used
  // because isVisible would also be false for a field whose window is not on screen yet.
  if (OfflineField->isHidden() == app_.RunFlags().OfflineMode) OfflineField->setVisible(app_.RunFlags().OfflineMode);
  // QProgressBar ignores a value outside its range and would keep the old one; clamped, 200 shows
  // as a full bar.
  const int v = std::clamp(s.Velocity, 0, 127);
  if (pbar->value() != v) pbar->setValue(v);
}

// Adds to the core steps the two that need a window. The steps hold this window's pointer, so they
// must be used while it exists.
ExitSteps Qmain::WindowExitSteps() {
  ExitSteps steps = CoreExitSteps(app_);
  steps.RecordWindowPlacement = [this] {
    Settings& c = app_.Config();
    // The normal geometry is the size and place the window has when neither maximized nor
    // minimized, so the settings do not record a full-screen size. Pixels are multiplied into
    // twips, the reverse of the constructor's division.
    const QRect g = normalGeometry();
    c.WindowTop = g.top() * kTwipsPerPixel;
    c.WindowLeft = g.left() * kTwipsPerPixel;
    c.WindowWidth = g.width() * kTwipsPerPixel;
    c.WindowHeight = g.height() * kTwipsPerPixel;
  };
  steps.BusyPointer = [](bool busy) {
    // Qt keeps override cursors on a stack, so each call with true needs one with false, or the
    // wait cursor stays.
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  return steps;
}

// The stage decides what a close does. Running goes to Asking while questions and writing are
// under way, then to Ended, or back to Running if the user stays. Written comes from the model
// change and leads to Ended with no way back. Only a close that gets past the switch is accepted.
void Qmain::closeEvent(QCloseEvent* event) {
  switch (exit_) {
    case ExitStage::Asking:
      // A close while the exit's own questions are up waits for their answers.
      event->ignore();
      return;
    case ExitStage::Written: {
      // The model change asked and wrote everything before it closed the windows.
      exit_ = ExitStage::Asking;
      statusTimer_->stop();
      const ExitSteps steps = WindowExitSteps();
      // This road does not go through RunExitSequence, so the notes are silenced and the closing
      // steps run directly. The step may be empty and is tested first.
      if (steps.SendAllNotesOff) steps.SendAllNotesOff();
      CloseForExit(app_, steps);
      exit_ = ExitStage::Ended;
      break;
    }
    case ExitStage::Running: {
      exit_ = ExitStage::Asking;
      // What is typed in an open box is an edit: committed before anything
      // is asked or written. Windows holding changed work ask first; Cancel
      // keeps the program running.
      app_.Windows().CommitOpenEdits();
      // An edit buffer written after Yes lets the quit go on once the
      // instrument took it (out of the ACK's own handling).
      const QPointer<Qmain> self(this);
      const DropRoad road{DocumentDrop::Quit,
                          [self] {
                            if (self) QTimer::singleShot(0, self, [self] {
                                if (self) self->close();
                              });
                          },
                          "Pelmoranth keeps running", {}, "quits"};
      if (!app_.Windows().MayDropDocuments(road)) {
        // Without this the stage would stay at Asking and every later close would be ignored,
        // among them the one that the road above queues after the instrument's answer.
        exit_ = ExitStage::Running;
        event->ignore();
        return;
      }
      statusTimer_->stop();
      if (!RunExitSequence(app_, WindowExitSteps())) {
        // A file could not be written and the user stays.
        exit_ = ExitStage::Running;
        // Started without a number, the timer keeps its 100 ms interval.
        statusTimer_->start();
        event->ignore();
        return;
      }
      exit_ = ExitStage::Ended;
      break;
    }
    // A close that arrives after the end passes without new questions or writing; it is accepted
    // and calls EndProgram again.
    case ExitStage::Ended: break;
  }
  event->accept();
  if (EndProgram) EndProgram();
}

void Qmain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Qt sends this event when activation is lost as well as gained; the second test keeps only the
  // gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
}

void Qmain::dragEnterEvent(QDragEnterEvent* event) {
  // Any dragged address is let in at this point; whether it is a local file is tested at the drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Qmain::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only the first of several dropped files is looked at; if it is not a local one, the drop is
  // left unaccepted and the others are not tried.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  commands_.FileDropped(urls.first().toLocalFile().toStdString());
}

}  // namespace pel
