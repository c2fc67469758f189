/*
 * Builds the windows that edit the instrument's global data: the general settings, the audio
 * inputs and the user scales, plus a popup that picks a category by name. The windows keep no copy
 * of the record: a moved control writes its byte or bit through GlobalData, and a refresh reads
 * the record back into the controls. Because moving a slider from code could write the value
 * straight back, refreshes run under a flag that the change handlers test first. The settings
 * window also renames categories, loads, saves and initializes the record, and sends it to the
 * instrument. The audio and scale windows are opened from it and prefer it as their parent. The
 * factories at the end must be installed before the window registry can create these windows.
 */
#include "drums_arp_global/ui/global_windows.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/application.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/sent_acts.h"
#include "app/ui/key_event_router.h"
#include "app/ui/pictures.h"
#include "app/ui/text.h"
#include "app/ui/value_controls.h"
#include "midi/place_sends.h"
#include "banks/working_store.h"
#include "drums_arp_global/arp_eq_valve.h"
#include "drums_arp_global/arp_state.h"
#include "drums_arp_global/global_data.h"
#include "files/part_files.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"

namespace pel {
namespace {

// Returns a read-only grid of 16 rows: column 0 holds the numbers 001 to 016, column 1 starts with
// empty items. Those items must exist, because Display_Globals and StartRename use item(row, 1)
// without testing for null. Editing in place is off, so a name changes only through the window's
// own edit box.
QTableWidget* CategoryGrid(const QString& title, QWidget* parent) {
  auto* g = new QTableWidget(16, 2, parent);
  g->setHorizontalHeaderLabels({"", title});
  g->verticalHeader()->hide();
  // The names' column shows its header and a 16-character name whole.
  const QFontMetrics header(g->horizontalHeader()->font());
  // The widest of three wins: 1800 / 15 = 120 pixels, the title with 16 to spare, or sixteen
  // capitals with 12 to spare. With a font that makes the title 170 pixels wide, the column gets
  // at least 186.
  const int names = std::max({1800 / 15, header.horizontalAdvance(title) + 16,
                              g->fontMetrics().horizontalAdvance("ABCDEFGHIJKLMNOP") + 12});
  g->setColumnWidth(0, 515 / 15);
  g->setColumnWidth(1, names);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setMinimumWidth(515 / 15 + names + 24);
  // Sixteen rows of 20 pixels plus 26 for the header and frame give 346, enough to show the list
  // without scrolling.
  g->setMinimumHeight(16 * 20 + 26);
  for (int i = 0; i < 16; ++i) {
    auto* n = new QTableWidgetItem(QString("%1").arg(i + 1, 3, 10, QChar('0')));
    n->setTextAlignment(Qt::AlignCenter);
    g->setItem(i, 0, n);
    g->setItem(i, 1, new QTableWidgetItem);
    g->setRowHeight(i, 20);
  }
  return g;
}

}  // namespace

// ---------------------------------------------------------------------------
// Global Settings

A_Cnt_Glb::A_Cnt_Glb(Application& app, QWidget* owner)
    : QWidget(owner),
      FrameWindow(this, app.Windows(), {.Id = WindowId::A_Cnt_Glb}, &app.Keys()),
      app_(app) {
  setObjectName("toolwindow");
  setStyleSheet(kToolWindowStyle);
  setWindowTitle("Global Settings");
  app_.State().Arp.GlobalSettingsWindowOpen = true;

  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  top->addLayout(bar);
  FILEM = new QMenu(this);
  FILEM->addAction("Load Global Settings", this, [this] { LoadGlobalSettings(); });
  FILEM->addAction("Save Global Settings", this, [this] { SaveGlobalSettings(); });
  FILEM->addAction("Initialize Global Settings", this, [this] { InitializeGlobalSettings(); });
  MidiMenu = new QMenu(this);
  MidiMenu->addAction("RECEIVE", this, [this] { Receive(); });
  MidiMenu->addAction("SEND", this, [this] { Send(); });
  // The menus pop up under their panels.
  auto* filePanel = new CommandPanel(" File", this, nullptr);
  // The panel is created with a null click and gets its handler afterwards, because the handler
  // needs the panel's own pointer to place the menu at its lower edge.
  filePanel->SetClick([filePanel, this] { FILEM->popup(filePanel->mapToGlobal(QPoint(0, filePanel->height()))); });
  bar->addWidget(filePanel);
  auto* midiPanel = new CommandPanel("Midi", this, nullptr);
  midiPanel->SetClick([midiPanel, this] { MidiMenu->popup(midiPanel->mapToGlobal(QPoint(0, midiPanel->height()))); });
  bar->addWidget(midiPanel);
  bar->addWidget(new CommandPanel("USER SCALE OCTAVE", this, [this] {
    // Both scale commands use the same window and differ only in the mode passed. DisplayScale
    // also shows the window, so no separate Show call is needed here.
    if (auto* s = dynamic_cast<A_Cnt_Scale*>(app_.Windows().Get(WindowId::ScaleWindow))) s->DisplayScale(0);
  }));
  bar->addWidget(new CommandPanel("USER SCALE ALL", this, [this] {
    if (auto* s = dynamic_cast<A_Cnt_Scale*>(app_.Windows().Get(WindowId::ScaleWindow))) s->DisplayScale(1);
  }));
  bar->addWidget(new CommandPanel("AUDIO INPUT", this, [this] { app_.Windows().Show(WindowId::AudioInput); }));
  bar->addStretch();

  auto* body = new QHBoxLayout;
  top->addLayout(body);
  auto* form = new QGridLayout;
  body->addLayout(form);
  int row = 0;
  form->addWidget(Caption("Master Tune", this), row, 0);
  GlV0 = MakeSlider(Qt::Horizontal, -50, 50, this, 0);
  form->addWidget(GlV0, row, 1);
  GlP0 = MakeValue(this, 0, 90);
  form->addWidget(GlP0, row, 2);
  auto* mst = new QPushButton("440.00 Hz", this);
  form->addWidget(mst, row++, 3);
  // Puts the slider at the middle of its range: -50 + (50 - -50) / 2 = 0, the value for standard
  // pitch.
  connect(mst, &QPushButton::clicked, this, [this] { GlV0->SetValue(GlV0->Min() + (GlV0->Max() - GlV0->Min()) / 2); });
  connect(GlV0, &ValueSlider::Changed, this, [this](int v) {
    // While received data is being applied, nothing is written back and the label stays untouched.
    // Display_Globals therefore sets each label itself, next to its slider.
    if (app_.State().Run.ApplyingReceivedData) return;
    GlobalData(app_).Set(kGlobalMasterTune, v);
    GlP0->SetText(FormatMasterTune(v));
  });
  const std::array<const char*, 6> captions = {"Transpose",           "Velocity Curve",  "After Touch Curve",
                                                "Foot Switch Polarity", "Damper Polarity", "Convert position"};
  // Ranges, captions, the switch in the handler below and the loops in Display_Globals share the
  // index i. Moving an entry here means changing all of them together.
  const std::array<std::pair<int, int>, 6> ranges = {{{-12, 12}, {0, 7}, {0, 7}, {0, 1}, {0, 1}, {0, 1}}};
  for (int i = 0; i < 6; ++i) {
    form->addWidget(Caption(captions[static_cast<std::size_t>(i)], this), row, 0);
    auto* s = MakeSlider(Qt::Horizontal, ranges[static_cast<std::size_t>(i)].first, ranges[static_cast<std::size_t>(i)].second, this, i);
    TPs[static_cast<std::size_t>(i)] = s;
    form->addWidget(s, row, 1);
    auto* l = MakeValue(this, i);
    TPv[static_cast<std::size_t>(i)] = l;
    form->addWidget(l, row++, 2);
    if (i <= 2) CycleOnClick(l, s);
    connect(s, &ValueSlider::Changed, this, [this, i, l](int v) {
      if (app_.State().Run.ApplyingReceivedData) return;
      GlobalDataAccess g = GlobalData(app_);
      switch (i) {
        case 0: g.Set(kGlobalTranspose, v); l->SetText(NumberText(v)); break;
        // The two curves lie in neighbouring bytes, so i = 1 gives offset 0 and i = 2 gives offset
        // 1. The stored value counts from 0 and the label from 1: a stored 7 reads as 8.
        case 1: case 2: g.Set(kGlobalVelocityCurve + i - 1, v); l->SetText(NumberText(v + 1)); break;
        // Rows 3, 4 and 5 share the one switches byte, as bits 0, 1 and 2. SetBit is used so that
        // the neighbouring settings, including the two lamps' bits, are kept.
        case 3: case 4: g.SetBit(kGlobalSwitches, i - 3, v); l->SetText(FormatSign(v)); break;
        case 5: g.SetBit(kGlobalSwitches, 2, v); l->SetText(FormatPrePostMidi(v)); break;
        default: break;
      }
    });
  }
  const std::array<const char*, 2> lamps = {"Program Auto Arp", "Combi Auto Arp"};
  for (int i = 0; i < 2; ++i) {
    form->addWidget(Caption(lamps[static_cast<std::size_t>(i)], this), row, 0);
    auto* sw = new SwitchImage(SwitchKind::Lamp, this);
    sw->SetIndex(i);
    sw->SetPictures(LampPictures(119));
    ComS[static_cast<std::size_t>(i)] = sw;
    form->addWidget(sw, row++, 1, Qt::AlignLeft);
    connect(sw, &SwitchImage::Clicked, this, [this, sw, i] {
      const int on = sw->State() == 0 ? 1 : 0;
      // The lamps continue in the same switches byte after the three slider bits: bit 3 for
      // Program, bit 4 for Combi.
      GlobalData(app_).SetBit(kGlobalSwitches, 3 + i, on);
      sw->SetState(on);
    });
  }
  // The entry's index is the stored byte, so the order of the texts must match the instrument's
  // numbering. TPv[6] and TPv[7] are created further down; the actions read them only when chosen,
  // by which time they exist.
  Ass31 = new QMenu(this);
  for (int n = 0; n < 11; ++n)
    Ass31->addAction(FootSwitchAssignTexts()[static_cast<std::size_t>(n)], this, [this, n] {
      GlobalData(app_).Set(kGlobalFootSwitchAssign, n);
      TPv[6]->SetText(FootSwitchAssignTexts()[static_cast<std::size_t>(n)]);
    });
  ass32 = new QMenu(this);
  for (int n = 0; n < 12; ++n)
    ass32->addAction(PedalAssignTexts()[static_cast<std::size_t>(n)], this, [this, n] {
      GlobalData(app_).Set(kGlobalPedalAssign, n);
      TPv[7]->SetText(PedalAssignTexts()[static_cast<std::size_t>(n)]);
    });
  form->addWidget(Caption("Foot Switch Assign", this), row, 0);
  TPv[6] = MakeValue(this, 6, 180);
  form->addWidget(TPv[6], row++, 1, 1, 2);
  form->addWidget(Caption("Pedal Assign", this), row, 0);
  TPv[7] = MakeValue(this, 7, 180);
  form->addWidget(TPv[7], row++, 1, 1, 2);
  connect(TPv[6], &ValueLabel::Clicked, this, [this] { Ass31->popup(TPv[6]->mapToGlobal(QPoint(0, TPv[6]->height()))); });
  connect(TPv[7], &ValueLabel::Clicked, this, [this] { ass32->popup(TPv[7]->mapToGlobal(QPoint(0, TPv[7]->height()))); });
  form->setRowStretch(row, 1);

  PrGrid = CategoryGrid("Program Category Names", this);
  CmGrid = CategoryGrid("Combination Category Names", this);
  body->addWidget(PrGrid);
  body->addWidget(CmGrid);
  // One edit box serves both grids. It stays hidden until StartRename lays it over the clicked
  // cell.
  ReText = new QLineEdit(this);
  ReText->hide();
  SetOwnsKeys(ReText);
  ReText->installEventFilter(this);
  connect(PrGrid, &QTableWidget::cellClicked, this, [this](int r, int c) {
    // Only the name column opens the edit box; a click on the number column does nothing.
    if (c == 1) StartRename(0, r);
  });
  connect(CmGrid, &QTableWidget::cellClicked, this, [this](int r, int c) {
    if (c == 1) StartRename(1, r);
  });
  EditBox(ReText, BoxEnds::EditingFinished, [this] { CommitRename(); });

  auto* done = new QPushButton("Done", this);
  connect(done, &QPushButton::clicked, this, [this] { close(); });
  top->addWidget(done, 0, Qt::AlignRight);

  // The hook lets code outside the window hand it a new global record to draw. It captures this,
  // so the destructor has to take it out again. The first drawing comes last because it touches
  // the grids, sliders, lamps and labels built above.
  app_.Transfer().WindowLinks().ShowGlobals = [this](const Bytes& g) { Display_Globals(g); };
  Display_Globals(app_.Image().GlobalData());
}

A_Cnt_Glb::~A_Cnt_Glb() {
  // A newer window plugged in its own by now: it stays.
  if (OwnsItsHooks()) app_.Transfer().WindowLinks().ShowGlobals = nullptr;
}

// Limits the indexes to the last text of each list, 10 and 11, so a record with a larger byte
// cannot read past the end: a foot byte of 200 shows entry 10. Only the label is limited; the
// record keeps its byte.
void A_Cnt_Glb::SetAssignLabels(int foot, int pedal) {
  TPv[6]->SetText(FootSwitchAssignTexts()[static_cast<std::size_t>(std::min(foot, 10))]);
  TPv[7]->SetText(PedalAssignTexts()[static_cast<std::size_t>(std::min(pedal, 11))]);
}

// Draws a record into the window. The category names come from the model profile, not from the
// record, so they are redrawn even when only the settings changed. Reading goes through a local
// copy, which leaves the caller's const record alone.
void A_Cnt_Glb::Display_Globals(const Bytes& record) {
  const ModelProfile& p = app_.Profile();
  for (int i = 0; i < 16; ++i) {
    PrGrid->item(i, 1)->setText(ui::NameFromBytes(p.ProgramCategoryNames[static_cast<std::size_t>(i)]));
    CmGrid->item(i, 1)->setText(ui::NameFromBytes(p.CombiCategoryNames[static_cast<std::size_t>(i)]));
  }
  Bytes copy = record;
  GlobalDataAccess g(copy);
  const int tune = MasterTuneOf(g);
  GlV0->SetValue(tune);
  GlP0->SetText(FormatMasterTune(tune));
  // Transpose runs from -12 to 12 and is read as a signed byte, while the curves below are read
  // unsigned.
  const int transpose = g.Signed(kGlobalTranspose);
  TPs[0]->SetValue(transpose);
  TPv[0]->SetText(NumberText(transpose));
  for (int i = 1; i <= 2; ++i) {
    const int v = g.Byte(kGlobalVelocityCurve + i - 1);
    TPs[static_cast<std::size_t>(i)]->SetValue(v);
    TPv[static_cast<std::size_t>(i)]->SetText(NumberText(v + 1));
  }
  for (int i = 3; i <= 5; ++i) {
    const int v = g.Bit(kGlobalSwitches, i - 3);
    TPs[static_cast<std::size_t>(i)]->SetValue(v);
    TPv[static_cast<std::size_t>(i)]->SetText(i == 5 ? FormatPrePostMidi(v) : FormatSign(v));
  }
  ComS[0]->SetState(g.Bit(kGlobalSwitches, 3));
  ComS[1]->SetState(g.Bit(kGlobalSwitches, 4));
  SetAssignLabels(g.Byte(kGlobalFootSwitchAssign), g.Byte(kGlobalPedalAssign));
}

// Opens the edit box over a name cell, with kind 0 for programs and any other value for
// combinations. Kind and row are remembered because CommitRename runs later, from the box's own
// signal, and has no other way to know the cell.
void A_Cnt_Glb::StartRename(int kind, int row) {
  QTableWidget* grid = kind == 0 ? PrGrid : CmGrid;
  if (row < 0 || row > 15) return;
  const QRect cell = grid->visualItemRect(grid->item(row, 1));
  // The cell's rectangle is in the coordinates of the grid's viewport, but the edit box is a child
  // of the window, so the corner is mapped before it is used.
  const QPoint at = grid->viewport()->mapTo(this, cell.topLeft());
  renameKind_ = kind;
  renameRow_ = row;
  ReText->setGeometry(QRect(at, cell.size()));
  ReText->setText(grid->item(row, 1)->text());
  ReText->raise();
  ReText->show();
  ReText->setFocus();
  ReText->selectAll();
}

void A_Cnt_Glb::CommitRename() {
  // The finishing signal can arrive with no rename open, or a second time for the same one; both
  // end here.
  if (renameKind_ < 0 || !ReText->isVisible()) return;
  const int kind = renameKind_, row = renameRow_;
  // Cleared before the rename and before hide(): hiding a focused line edit takes its focus away,
  // which can raise the finishing signal again. That nested call then finds -1 and returns instead
  // of renaming twice.
  renameKind_ = renameRow_ = -1;
  const QByteArray text = ReText->text().toLatin1();
  // The name is passed on as Latin-1 bytes with its explicit length. The cell then shows what
  // RenameCategory returns rather than the typed text, so grid and stored name agree if the two
  // differ.
  const std::string name = RenameCategory(app_, kind, row, std::string(text.constData(), static_cast<std::size_t>(text.size())));
  (kind == 0 ? PrGrid : CmGrid)->item(row, 1)->setText(ui::NameFromBytes(name));
  ReText->hide();
}

void A_Cnt_Glb::LoadGlobalSettings() {
  // The rule of every global settings load: a file of the other model's size
  // is taken at this model's size and says so.
  std::string path = app_.Image().GlobalTitle;
  // A load that returns false ends here, so nothing is sent and the windows are not redrawn.
  if (!LoadPartFromFile(app_, app_.Image(), 0, kKindGlobalLoad, path)) return;
  Send();
}

void A_Cnt_Glb::SaveGlobalSettings() {
  SavePartToFile(app_, app_.Image(), 0, kKindGlobalSave);
}

void A_Cnt_Glb::InitializeGlobalSettings() {
  // PutGlobal answers with an empty string on success and otherwise with the reason. On a refusal
  // the reason is shown and Send is skipped.
  if (const std::string why = app_.Image().PutGlobal(MakeInitialGlobal(app_.Profile().ModelCode)); !why.empty()) {
    app_.Ui().ShowMessage("The global settings were not initialized: " + why + ".");
    return;
  }
  Send();
}

void A_Cnt_Glb::Receive() { RequestGlobalData(app_); }

// Besides serving the SEND command, this is the last step of loading and initializing. Neither of
// those redraws anything itself; they rely on the update made here before the transfer starts.
void A_Cnt_Glb::Send() {
  // The windows show what the editor holds now (a file loaded, the initial
  // settings), whatever the instrument answers the send.
  app_.Receive().Road().UpdateFromGlobalData(app_.Image().GlobalData());
  // The global data the editor holds, taken (and settled) on the
  // instrument's ACK.
  SendHeldPlace(app_, HeldPlace::Global, 0);
}

// ---------------------------------------------------------------------------
// Category menus

void PopupCategoryMenu(Application& app, bool combi, const std::string& tag, QPoint globalPos) {
  // The tag is stored before the menu opens so that it is in place while Choose runs, which
  // happens inside exec. It is cleared afterwards whether an entry was picked or the menu was
  // dismissed; a dismissed menu never calls Choose.
  CategoryMenus& menus = app.State().Arp.Categories;
  (combi ? menus.CombiTag : menus.ProgramTag) = tag;
  QMenu menu;
  const auto& names = combi ? app.Profile().CombiCategoryNames : app.Profile().ProgramCategoryNames;
  for (int n = 0; n < 16; ++n)
    menu.addAction(QLatin(names[static_cast<std::size_t>(n)]), [&app, combi, n] {
      app.State().Arp.Categories.Choose(app, combi, n);
    });
  {
    // The inner block keeps the modal state just as long as the menu is open; it ends before the
    // tag is cleared.
    ModalScope modal(app.Windows());
    menu.exec(globalPos);
  }
  (combi ? menus.CombiTag : menus.ProgramTag).clear();
}

// ---------------------------------------------------------------------------
// Audio inputs

A_Cnt_Audio::A_Cnt_Audio(Application& app, QWidget* owner)
    : QWidget(owner),
      FrameWindow(this, app.Windows(), {.Id = WindowId::AudioInput}, &app.Keys()),
      app_(app) {
  setObjectName("toolwindow");
  setStyleSheet(kToolWindowStyle);
  setWindowTitle("Audio Inputs");
  // The number of inputs depends on the model, and it also bounds the lookups in Slider and Label.
  // The controls get no values here; showEvent fills them.
  columns_ = AudioInputColumns(app_.Profile());
  auto* grid = new QGridLayout(this);
  grid->addWidget(Caption("Level", this), 1, 0);
  grid->addWidget(Caption("Send 1", this), 3, 0);
  grid->addWidget(Caption("Send 2", this), 5, 0);
  grid->addWidget(Caption("PAN", this), 7, 0);
  grid->addWidget(Caption("Bus Select", this), 9, 0);
  for (int j = 0; j < columns_; ++j) {
    const int c = j + 1;
    grid->addWidget(Caption(AudioInputCaptions()[static_cast<std::size_t>(j)], this), 0, c, Qt::AlignCenter);
    // The index k follows the order of the bytes, not of the screen: level, pan, send 1, send 2,
    // bus. This table turns it into a grid row, so k = 1 (pan) goes to row 7 and its value label
    // to row 8.
    const std::array<int, 5> rowOf = {1, 7, 3, 5, 9};
    for (int k = 0; k < 5; ++k) {
      const int pos = AudioInputByte(j, k);
      const bool horizontal = k == 1 || k == 4;
      // Bus select has 14 choices, 0 to 13; the other four run from 0 to 127.
      auto* s = MakeSlider(horizontal ? Qt::Horizontal : Qt::Vertical, 0, k == 4 ? 13 : 127, this, pos);
      if (!horizontal) s->setMinimumHeight(90);
      auto* l = MakeValue(this, pos, 60);
      // Controls are stored by input and parameter, while Slider and Label find them by byte
      // position less kGlobalAudioInputs. The two agree only as long as each input takes five
      // consecutive bytes: input 1, parameter 2 is index 7 either way.
      const std::size_t at = static_cast<std::size_t>(5 * j + k);
      sliders_[at] = s;
      labels_[at] = l;
      grid->addWidget(s, rowOf[static_cast<std::size_t>(k)], c, Qt::AlignCenter);
      grid->addWidget(l, rowOf[static_cast<std::size_t>(k)] + 1, c, Qt::AlignCenter);
      connect(s, &ValueSlider::Changed, this, [this, pos](int v) { Moved(pos, v); });
      CycleOnClick(l, s);
    }
  }
}

// Turns a byte position into its slider, or null when the position lies outside the columns this
// model has.
ValueSlider* A_Cnt_Audio::Slider(int pos) const {
  const int i = pos - kGlobalAudioInputs;
  return i >= 0 && i < 5 * columns_ ? sliders_[static_cast<std::size_t>(i)] : nullptr;
}

ValueLabel* A_Cnt_Audio::Label(int pos) const {
  const int i = pos - kGlobalAudioInputs;
  return i >= 0 && i < 5 * columns_ ? labels_[static_cast<std::size_t>(i)] : nullptr;
}

// Values are read again at each showing, so changes made to the record while the window was hidden
// appear.
void A_Cnt_Audio::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
}

// The flag stays up during the whole loop, so a slider moved here cannot write to the record
// through Moved. The lookups are used without a null test because the positions come from the same
// columns that were built.
void A_Cnt_Audio::Refresh() {
  updating_ = true;
  GlobalDataAccess g = GlobalData(app_);
  for (int j = 0; j < columns_; ++j)
    for (int k = 0; k < 5; ++k) {
      const int pos = AudioInputByte(j, k);
      const int v = g.Byte(pos);  // a missing byte counts as 0
      Slider(pos)->SetValue(v);
      Label(pos)->SetText(AudioValueText(k, v));
    }
  updating_ = false;
}

void A_Cnt_Audio::Moved(int pos, int value) {
  GlobalDataAccess g = GlobalData(app_);
  // A byte the record lacks is drawn as 0 by Refresh but is not written: the move leaves both
  // record and label as they were.
  if (updating_ || !g.Has(pos)) return;
  g.Set(pos, value);
  // The remainder recovers the parameter from the position: offset 7 gives 7 % 5 = 2, so the value
  // is formatted as send 1.
  Label(pos)->SetText(AudioValueText((pos - kGlobalAudioInputs) % 5, value));
}

// ---------------------------------------------------------------------------
// User scales

A_Cnt_Scale::A_Cnt_Scale(Application& app, QWidget* owner)
    : QWidget(owner),
      FrameWindow(this, app.Windows(), {.Id = WindowId::ScaleWindow}, &app.Keys()),
      app_(app) {
  setObjectName("toolwindow");
  setStyleSheet(kToolWindowStyle);
  auto* top = new QVBoxLayout(this);
  auto* octaves = new QHBoxLayout;
  octaves->setSpacing(0);
  top->addLayout(octaves);
  for (int o = 0; o < 11; ++o) {
    auto* img = new ValueLabel(this);
    img->SetIndex(o);
    img->setPixmap(PictureById(152).isNull() ? QPixmap() : PictureById(152));
    // Without the picture, the label falls back to text, "Oct 1" to "Oct 11".
    if (img->pixmap().isNull()) img->SetText("Oct " + std::to_string(o + 1));
    img->setAlignment(Qt::AlignCenter);
    img->setMinimumSize(70, 40);
    img->setStyleSheet("QLabel { background: #f4f4f4; color: black; border: 1px solid #808080; }");
    Octaves[static_cast<std::size_t>(o)] = img;
    octaves->addWidget(img);
    connect(img, &ValueLabel::Clicked, this, [this, o] { ChooseOctave(o); });
  }
  auto* row = new QHBoxLayout;
  top->addLayout(row);
  userOctave_ = Caption("User Octave", this);
  row->addWidget(userOctave_);
  HS = MakeSlider(Qt::Horizontal, 0, 15, this);
  row->addWidget(HS);
  ValueO = MakeValue(this, -1, 40);
  row->addWidget(ValueO);
  row->addStretch();
  connect(HS, &ValueSlider::Changed, this, [this](int v) {
    ValueO->SetText(NumberText(v + 1));
    // In mode 0 this slider selects which of the 16 user octaves the note sliders edit, so they
    // must be redrawn. In mode 1 the notes depend on octave_ instead.
    if (mode_ == 0) ShowNotes();
  });
  auto* notes = new QGridLayout;
  top->addLayout(notes);
  for (int k = 0; k < 12; ++k) {
    notes->addWidget(Caption(QString::fromLatin1(FormatKeyName(k).c_str()), this), 0, k, Qt::AlignCenter);
    auto* s = MakeSlider(Qt::Vertical, -99, 99, this, k);
    auto* l = MakeValue(this, k, 44);
    VS[static_cast<std::size_t>(k)] = s;
    SSP[static_cast<std::size_t>(k)] = l;
    notes->addWidget(s, 1, k, Qt::AlignCenter);
    notes->addWidget(l, 2, k, Qt::AlignCenter);
    connect(s, &ValueSlider::Changed, this, [this, k](int v) { Moved(k, v); });
    CycleOnClick(l, s);
  }
}

// Gives the record position for note slider k, according to the mode and the chosen octave; 0
// means there is none, and callers must test for it. In mode 1 with octave_ 10, k = 7 is note 127
// and has a byte, while k = 8 would be note 128 and gives 0.
int A_Cnt_Scale::ByteOf(int k) const {
  if (mode_ == 0) return OctaveScaleByte(HS->Value(), k);
  const int m = 12 * octave_ + k;
  return m <= 127 ? AllNoteScaleByte(m) : 0;
}

// Loads the twelve sliders from the bytes ByteOf selects, so mode_ and the octave must be set
// before the call. The flag keeps these moves from being written back by Moved.
void A_Cnt_Scale::ShowNotes() {
  updating_ = true;
  GlobalDataAccess g = GlobalData(app_);
  for (int k = 0; k < 12; ++k) {
    const int pos = ByteOf(k);
    auto* s = VS[static_cast<std::size_t>(k)];
    auto* l = SSP[static_cast<std::size_t>(k)];
    // The notes above 127 of the last all-note octave have no byte.
    s->setEnabled(pos != 0);
    if (pos == 0) {
      s->SetValue(0);
      l->SetText("");
      continue;
    }
    const int v = g.Signed(pos);
    s->SetValue(v);
    l->SetText(NumberText(v));
  }
  updating_ = false;
}

void A_Cnt_Scale::Moved(int k, int value) {
  if (updating_) return;
  const int pos = ByteOf(k);
  if (pos == 0) return;
  GlobalData(app_).Set(pos, value);
  SSP[static_cast<std::size_t>(k)]->SetText(NumberText(value));
}

// Selects an octave for mode 1 and marks it with a red border. An octave outside 0 to 10 is
// ignored, leaving the earlier choice. octave_ is stored before ShowNotes, since ByteOf reads it.
void A_Cnt_Scale::ChooseOctave(int octave) {
  if (octave < 0 || octave > 10) return;
  octave_ = octave;
  for (int o = 0; o < 11; ++o)
    Octaves[static_cast<std::size_t>(o)]->setStyleSheet(
        o == octave ? "QLabel { background: #f4f4f4; color: black; border: 2px solid #ff4040; }"
                    : "QLabel { background: #f4f4f4; color: black; border: 1px solid #808080; }");
  ValueO->SetText(NumberText(octave + 1));
  ShowNotes();
}

// Switches the window between the user octave scales (0) and the all-note scale (1), then shows
// it. A mode other than 1 counts as 0. The mode is set first because the visibility, the number
// and the notes all follow from it.
void A_Cnt_Scale::DisplayScale(int mode) {
  mode_ = mode == 1 ? 1 : 0;
  for (auto* o : Octaves) o->setVisible(mode_ == 1);
  userOctave_->setVisible(mode_ == 0);
  HS->setVisible(mode_ == 0);
  if (mode_ == 0) {
    ValueO->SetText(NumberText(HS->Value() + 1));
    ShowNotes();
  } else {
    // Going through ChooseOctave with the octave kept from last time restores its border and
    // number as well as the notes.
    ChooseOctave(octave_);
  }
  setWindowTitle(mode_ == 0 ? "USER SCALE OCTAVE" : "USER SCALE ALL");
  ShowWindow();
}

// ---------------------------------------------------------------------------

void InstallGlobalWindows(Application& app, QWidget* owner) {
  WindowRegistry& w = app.Windows();
  w.SetFactory(WindowId::A_Cnt_Glb, [&app, owner]() -> ManagedWindow* { return new A_Cnt_Glb(app, owner); });
  w.SetFactory(WindowId::AudioInput, [&app, &w, owner]() -> ManagedWindow* {
    // The settings window becomes the parent if the registry returns one, otherwise the general
    // owner does. Qt deletes children with their parent, so a window made this way does not
    // outlive the settings window.
    auto* glb = dynamic_cast<QWidget*>(w.Get(WindowId::A_Cnt_Glb));
    return new A_Cnt_Audio(app, glb ? glb : owner);
  });
  w.SetFactory(WindowId::ScaleWindow, [&app, &w, owner]() -> ManagedWindow* {
    auto* glb = dynamic_cast<QWidget*>(w.Get(WindowId::A_Cnt_Glb));
    return new A_Cnt_Scale(app, glb ? glb : owner);
  });
}

}  // namespace pel
