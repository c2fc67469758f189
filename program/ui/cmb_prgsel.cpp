/*
 * Offers programs in one grid and passes the picked one on according to a stored target. ChooseRow
 * relies on hidden columns 3 and 4 holding a bank code and a program number, whichever way the
 * grid was filled. A target below 1 sends the program over MIDI to the current timbre or track,
 * while the ranges 1 to 8 and 100 to 107 go to callbacks that the opener has to set. The channel
 * menu ignores that target: it copies and replaces blocks in the edit buffer that the current mode
 * selects.
 */
#include "program/ui/cmb_prgsel.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/initial_records.h"
#include "app/text_helpers.h"
#include "app/ui/grid_routines.h"
#include "app/ui/hand_grid.h"
#include "app/ui/menus_window.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"
#include "app/ui/window_placement.h"
#include "combi/combi_editor.h"
#include "combi/combi_state.h"
#include "files/gm_banks.h"
#include "midi/midi_sender.h"

namespace pel {

// The order of construction matters: the closing ChooseBank(0) reads an entry of BNList, writes
// its text to PBnCom and fills CatGrid, so all three must exist and the list must be filled by
// then.
Cmb_PrgSel::Cmb_PrgSel(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::Cmb_PrgSel,
                   .Close = ClosePolicy::DeleteOnClose,
                   .Open = OpenFlag::Shown,
                   .ShortcutNumber = 0}),
      app_(app),
      homeOwner_(parent) {
  setObjectName("Cmb_PrgSel");
  setWindowTitle("Program Select");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  auto* tool = new QHBoxLayout;
  PBnCom = new QPushButton("BANK A", this);
  PBnCom->setObjectName("PBnCom");
  PBnCom->setToolTip("Show Program Banks");
  SSPanel1 = new QPushButton("Category", this);
  SSPanel1->setObjectName("SSPanel1");
  SSPanel1->setToolTip("Select by Category");
  SSTool = new QLabel(this);
  SSTool->setObjectName("SSTool");
  SSTool->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  tool->addWidget(PBnCom);
  tool->addWidget(SSPanel1);
  tool->addWidget(SSTool, 1);
  v->addLayout(tool);
  auto* rows = new HandGrid(128, 5, this);
  CatGrid = rows;
  CatGrid->setObjectName("CatGrid");
  CatGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CatGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  CatGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  CatGrid->verticalHeader()->hide();
  CatGrid->horizontalHeader()->hide();
  CatGrid->setColumnWidth(0, 680 / kTwipsPerPixel);
  CatGrid->setColumnWidth(1, 1900 / kTwipsPerPixel);
  CatGrid->setColumnWidth(2, 1900 / kTwipsPerPixel);
  // ChooseRow parses the text of these two cells, so the columns are hidden rather than left out.
  CatGrid->setColumnHidden(3, true);
  CatGrid->setColumnHidden(4, true);
  // An item view receives its mouse events on the viewport, so a filter on CatGrid itself would
  // not see the right button.
  CatGrid->viewport()->installEventFilter(this);
  v->addWidget(CatGrid, 1);
  // The keys are where the eye is: on the row chosen, when the window takes
  // them (none chosen: where Qt puts them, and no key on the grid chooses).
  keys_ = new ShownSlotKeys(this);
  keys_->Add(rows);

  BNList = new QListWidget(this);
  BNList->setObjectName("BNList");
  BNList->hide();
  BNList->installEventFilter(this);
  CatlList = new QListWidget(this);
  CatlList->setObjectName("CatlList");
  CatlList->hide();
  CatlList->installEventFilter(this);
  CloseOnEsc(BNList);
  CloseOnEsc(CatlList);

  const ModelProfile& p = app_.Profile();
  // Row numbers are the bank keys of ChooseBank: rows below ProgramBankCount are internal banks,
  // the row equal to it opens the GM menu, and later rows are expansion banks. Reordering the
  // entries here changes which bank a click loads.
  for (const std::string& n : p.ProgramBankNames) BNList->addItem(ui::TextFromBytes(n));
  // The loop counts from 1, so the first extra bank reads "Bank H" (71 + 1 = 72) on an Extreme
  // profile and "EXB-A" (64 + 1 = 65) otherwise.
  if (p.ModelCode == kModelTritonRack || p.ModelCode == kModelTritonStudio)
    for (int i = 1; i <= p.ExbBankCount; ++i)
      BNList->addItem(p.IsExtreme ? QString("Bank %1").arg(QChar(71 + i)) : QString("EXB-%1").arg(QChar(64 + i)));

  mnuEditCH = new QMenu("EditCh", this);
  mnuCopyCh = mnuEditCH->addAction("&Copy Ch", this, [this] { CopyChannel(); });
  mnuPasteCh = mnuEditCH->addAction("&Paste Channel", this, [this] { PasteChannel(); });
  mnuInitCh = mnuEditCH->addAction("Initialize Ch", this, [this] { InitializeChannel(); });
  // Stays disabled until CopyChannel has stored a block.
  mnuPasteCh->setEnabled(false);

  connect(PBnCom, &QPushButton::clicked, this, [this] {
    if (app_.Profile().ModelCode == kModelTritonRack || app_.Profile().ModelCode == kModelTritonStudio)
      BNList->setFixedHeight(3000 / kTwipsPerPixel);
    CatlList->hide();
    BNList->setGeometry(CatGrid->x(), CatGrid->y(), 160, std::min(BNList->maximumHeight(), CatGrid->height()));
    BNList->show();
    BNList->raise();
    BNList->setFocus();
  });
  connect(SSPanel1, &QPushButton::clicked, this, [this] {
    BNList->hide();
    CatlList->clear();
    for (const std::string& n : app_.Profile().ProgramCategoryNames) CatlList->addItem(ui::NameFromBytes(n));
    CatlList->setGeometry(CatGrid->x(), CatGrid->y(), 180, std::min(260, CatGrid->height()));
    CatlList->show();
    CatlList->raise();
    CatlList->setFocus();
  });
  // A single click fills the grid and leaves the list open for another choice; a double click
  // closes it. The GM entry differs, because FillGmSelector hides the list itself.
  connect(BNList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ChooseBank(BNList->row(item)); });
  connect(BNList, &QListWidget::itemDoubleClicked, this, [this] { BNList->hide(); });
  connect(CatlList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    ChooseCategory(CatlList->row(item));
  });
  connect(CatlList, &QListWidget::itemDoubleClicked, this, [this] { CatlList->hide(); });
  // A program is chosen by the hand only (a click, a key on the grid): the
  // grid's rows filled anew or its focus choose nothing.
  connect(rows, &HandGrid::CellPicked, this, [this](int row, int) {
    // The old bold row must be reset before ChooseRow runs, since that call overwrites boldRow_
    // and the earlier row could no longer be found.
    if (boldRow_ >= 0 && boldRow_ != row)
      for (int c = 0; c < 3; ++c)
        if (QTableWidgetItem* it = CatGrid->item(boldRow_, c)) {
          QFont f = it->font();
          f.setBold(false);
          it->setFont(f);
        }
    ChooseRow(row);
  });

  // Only marks the entry: the list is connected through itemClicked, which a change made by code
  // does not emit, so the grid needs the explicit ChooseBank call.
  BNList->setCurrentRow(0);
  ChooseBank(0);
  resize(6200 / kTwipsPerPixel, 6000 / kTwipsPerPixel);
}

// The target has to be stored before the caption is set, because the caption is derived from it.
// The owner changes only when a different, non-null one is given; ShowWindow later returns the
// window to homeOwner_.
void Cmb_PrgSel::ShowMe(int modX, QWidget* owner) {
  target_ = modX;
  if (owner && owner != parentWidget()) SetWindowOwner(this, owner);
  SetCaptionForTarget();
  Present();
}

// Targets outside the handled ranges, such as 50, leave the previous caption standing. For a
// target below 1 the zero-based track or timbre is shown from 1, so timbre 0 reads "Inst. 1".
void Cmb_PrgSel::SetCaptionForTarget() {
  const int t = target_;
  if (t < 1) {
    const bool song = app_.State().Edit.CurrentMode == app_.Profile().Modes.Sequencer;
    const int n = song ? app_.State().Combi.CurrentTrack : app_.State().Combi.CurrentTimbre;
    SSTool->setText(QString(" Inst. %1").arg(n + 1));
  } else if (t <= 8) {
    SSTool->setText(QString(" Arranger Inst. %1").arg(t));
  } else if (t >= 100 && t <= 107) {
    SSTool->setText(QString(" Select default Chn. %1").arg(t - 100));
  }
}

void Cmb_PrgSel::ShowWindow() {
  // Shown by name (the pages, mixers and signal-flow windows): for the
  // current timbre or track, owned by the main window again.
  target_ = 0;
  if (parentWidget() != homeOwner_) SetWindowOwner(this, homeOwner_);
  SetCaptionForTarget();
  Present();
}

// The qualified call bypasses virtual dispatch. A plain ShowWindow() would enter this class's
// override, which resets target_ to 0 and calls Present again without end.
void Cmb_PrgSel::Present() { FrameWindow::ShowWindow(); }

// Bank and program are stored as decimal text that ChooseRow turns back into numbers. The grid
// takes ownership of each new item and deletes the one it replaces, so any bold font set on the
// old row goes with it.
void Cmb_PrgSel::FillRow(int row, const std::string& number, const std::string& name, const std::string& category,
                         int bank, int program) {
  const std::string cells[5] = {number, name, category, std::to_string(bank), std::to_string(program)};
  for (int c = 0; c < 5; ++c) {
    auto* it = new QTableWidgetItem(ui::NameFromBytes(cells[c]));
    it->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    CatGrid->setItem(row, c, it);
  }
}

void Cmb_PrgSel::ChooseBank(int k) {
  if (k < 0 || k >= BNList->count()) return;
  const ModelProfile& p = app_.Profile();
  const TritonImage& image = app_.Image();
  PBnCom->setText(BNList->item(k)->text());
  // The GM entry does not fill the grid here. It opens a second menu beside the list, and the rows
  // arrive later through FillGmSelector.
  if (k == p.ProgramBankCount) {
    MENUS* menus = MENUS::Of(app_);
    if (!menus) return;
    // The menu's table fills this grid with the chosen bank (FillGmSelector).
    menus->Model().SetTag(PopupMenu::mnuGM, "Cmb");
    menus->Popup(PopupMenu::mnuGM, BNList->mapToGlobal(QPoint(BNList->width(), 0)));
    return;
  }
  const bool exb = k > p.ProgramBankCount;
  if (exb && k > 20) return;
  // Repainting is held back while 640 cells are replaced. An early return added before updates are
  // enabled again would leave the grid frozen.
  CatGrid->setUpdatesEnabled(false);
  CatGrid->setRowCount(128);
  // The new items are not bold, so there is no row left to reset at the next pick.
  boldRow_ = -1;
  // The image is read with the list index k, but the hidden bank cell gets this code. With a
  // ProgramBankCount of 5, entry 6 is the first expansion bank: it reads image bank 6, takes
  // letter entry 0 and stores bank code 16.
  const int code = exb ? k + 10 : k;
  const std::string label = exb ? p.ExbBankLetters[static_cast<std::size_t>(std::clamp(k - p.ProgramBankCount - 1, 0, 7))]
                                : std::string(1, static_cast<char>('A' + k));
  for (int i = 0; i < 128; ++i) {
    const Bytes& r = image.Program(k, i);
    // A record shorter than the category position counts as category 0. The remainder keeps the
    // index within sixteen names, so a stored 35 selects name 3.
    const int category = r.size() >= static_cast<std::size_t>(p.Program.CategoryOffset)
                             ? rec::Get(r, p.Program.CategoryOffset) % 16
                             : 0;
    FillRow(i, label + Digits3(i), r.substr(0, 16), Trimmed(p.ProgramCategoryNames[static_cast<std::size_t>(category)]),
            code, i);
  }
  CatGrid->setUpdatesEnabled(true);
}

// Called back by the GM menu that ChooseBank opened. The bank and slot come as text, and atoi
// turns text without leading digits into 0.
void Cmb_PrgSel::FillGmSelector(int g) {
  if (g < 0 || g > 10) return;
  BNList->hide();
  CatGrid->setRowCount(128);
  boldRow_ = -1;
  for (int k = 0; k < 128; ++k) {
    const GmSelectorRow r = MakeGmSelectorRow(app_.Profile(), app_.Image(), g, k);
    FillRow(k, r.Number, r.Name, r.Category, std::atoi(r.BankValue.c_str()), std::atoi(r.Slot.c_str()));
  }
}

void Cmb_PrgSel::ChooseCategory(int c) {
  if (c < 0 || c > 15) return;
  boldRow_ = -1;
  FillProgramCategoryGrid(CatGrid, app_.Image(), app_.Profile(), c);
  // Hidden again after the fill, so the two number columns stay out of sight whatever the filling
  // routine did to the column layout.
  CatGrid->setColumnHidden(3, true);
  CatGrid->setColumnHidden(4, true);
}

void Cmb_PrgSel::ChooseRow(int row) {
  if (CatGrid->rowCount() == 0 || row < 0 || row >= CatGrid->rowCount()) return;
  QTableWidgetItem* bankItem = CatGrid->item(row, 3);
  QTableWidgetItem* numberItem = CatGrid->item(row, 4);
  // Without both hidden cells there is no program to identify, so the pick is dropped.
  if (!bankItem || !numberItem) return;
  const int bank = bankItem->text().toInt();
  const int program = numberItem->text().toInt();
  const int t = target_;
  if (t < 1) {
    const ModeNumbers& m = app_.Profile().Modes;
    const int mode = app_.State().Edit.CurrentMode;
    const CombiEditing& c = app_.State().Combi;
    // Stays -1 in modes other than combination edit and sequencer; then nothing is sent and the
    // caption keeps its text.
    int n = -1;
    if (mode == m.CombiEdit) {
      n = c.CurrentTimbre;
      // Bank and program travel as one value: bank 2, program 5 gives 2 * 128 + 5 = 261. The
      // timbre is zero-based in the state and passed counted from 1.
      app_.Midi().SendCombiParameter(mode, n + 1, 0, bank * 128 + program, true);
    } else if (mode == m.Sequencer) {
      n = c.CurrentTrack;
      app_.Midi().SendSongParameter(mode, n + 1, 0, bank * 128 + program, true);
    }
    if (n >= 0) {
      const QTableWidgetItem* num = CatGrid->item(row, 0);
      const QTableWidgetItem* name = CatGrid->item(row, 1);
      SSTool->setText(QString(" Inst. %1-%2: %3").arg(n + 1).arg(num ? num->text() : "").arg(name ? name->text() : ""));
    }
    for (int col = 0; col < 3; ++col)
      if (QTableWidgetItem* it = CatGrid->item(row, col)) {
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
      }
    boldRow_ = row;
  } else if (t <= 8) {
    if (SetNewProgramDes) SetNewProgramDes(t - 1, bank, program);
  } else if (t >= 100 && t <= 107) {
    if (SetDefault) SetDefault(t - 100, bank, program);
  }
}

// ---------------------------------------------------------------- EditCh

const Bytes* Cmb_PrgSel::ChannelBlock() const {
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  const CombiEditing& c = app_.State().Combi;
  if (mode == m.CombiEdit) {
    const auto& ch = c.CombiEditBuffer->Channels;
    // A negative index becomes a huge unsigned value here, so the single size comparison below
    // rejects it as well.
    const auto t = static_cast<std::size_t>(c.CurrentTimbre);
    return t < ch.size() ? &ch[t] : nullptr;
  }
  if (mode == m.Sequencer) {
    const auto& ch = c.SongSetupEditBuffer->Channels;
    const auto t = static_cast<std::size_t>(c.CurrentTrack);
    return t < ch.size() ? &ch[t] : nullptr;
  }
  return nullptr;
}

void Cmb_PrgSel::CopyChannel() {
  const Bytes* b = ChannelBlock();
  if (!b || b->empty()) return;
  // Copied by value into the application state, so later edits of the channel do not alter what
  // will be pasted.
  app_.State().Combi.TimbreCopyBuffer = *b;
  mnuPasteCh->setEnabled(true);
  // Whatever the page put into the last seven characters of the copy caption reappears in the
  // paste entry.
  mnuPasteCh->setText("&Paste Channel " + mnuCopyCh->text().right(7));
}

void Cmb_PrgSel::PasteBlock(const Bytes& block, const std::string& source) {
  // ChannelBlock serves only as a test here: it is null when the mode or the selected index offers
  // no channel to paste into. The writing itself goes through the editor.
  if (!ChannelBlock() || block.empty()) return;
  const CombiEditing& c = app_.State().Combi;
  const bool combiEdit = app_.State().Edit.CurrentMode == app_.Profile().Modes.CombiEdit;
  CombiEditor& editor = combiEdit ? app_.Combi() : app_.Song();
  const int channel = combiEdit ? c.CurrentTimbre : c.CurrentTrack;
  // The page's buffer takes a timbre or track block of its form only.
  if (const std::string why = editor.PutChannel(channel, block); !why.empty()) {
    app_.Ui().ShowMessage(source + " was not pasted into " + (combiEdit ? "timbre " : "track ") +
                          std::to_string(channel + 1) + ": " + why + ".\nNothing was changed.");
    return;
  }
  // A track paste ends in the song editor's buffer. Only a timbre paste goes on to rebuild the
  // whole combination, store it as the current one and send it.
  if (!combiEdit) return;
  Bytes combi = app_.Combi().BuildCurrentCombi();
  if (combi.empty()) return;
  app_.State().Edit.CurrentCombi = combi;
  app_.Midi().SendCurrentCombiDump(combi, source + " was pasted into the combination being edited");
}

void Cmb_PrgSel::PasteChannel() { PasteBlock(app_.State().Combi.TimbreCopyBuffer, "The copied channel"); }

void Cmb_PrgSel::InitializeChannel() {
  const CombiLayout& L = app_.Profile().Combi;
  const Bytes initial = MakeInitialCombi(app_.Profile().ModelCode);
  // The layout counts positions from 1, so start 1 means offset 0. The test below checks start
  // before using the offset, because a start of 0 would wrap to a huge number, and also requires a
  // full block.
  const auto from = static_cast<std::size_t>(L.Timbre.start - 1);
  if (L.Timbre.start < 1 || from + kChannelBlockLength > initial.size()) return;
  PasteBlock(initial.substr(from, kChannelBlockLength), "The initial channel");
}

// ---------------------------------------------------------------- events

void Cmb_PrgSel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int w = width() * kTwipsPerPixel;
  // The window may not become narrower than the right edge of the category list plus 240 twips.
  // Column 2 takes the width left over, but at least 40 pixels.
  const int least = (CatlList->x() + CatlList->width()) * kTwipsPerPixel + 240;
  if (w < least) resize(least / kTwipsPerPixel, height());
  CatGrid->setColumnWidth(2, std::max(40, (w - 2315) / kTwipsPerPixel));
}

bool Cmb_PrgSel::eventFilter(QObject* watched, QEvent* event) {
  // Hiding the list here produces the Hide event handled next, so losing the focus also leads to
  // keys_->Give().
  if ((watched == BNList || watched == CatlList) && event->type() == QEvent::FocusOut) static_cast<QWidget*>(watched)->hide();
  // A list closed: its keys go to the row chosen.
  if ((watched == BNList || watched == CatlList) && event->type() == QEvent::Hide && keys_) keys_->Give();
  if (CatGrid && watched == CatGrid->viewport()) {
    // A program is chosen by the left button; the right button leaves the
    // current cell, and with it the timbre's or track's program, alone.
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
        break;
      case QEvent::MouseMove:
        // A move event reports no single button, so the held buttons are compared instead. The
        // match is exact: a drag with left and right held together passes through.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::RightButton) return true;
        break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Registers under the id that the constructor hands to FrameWindow; the two must stay equal.
void InstallProgramPicker(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::Cmb_PrgSel, TopLevelFactory<Cmb_PrgSel>(app, owner));
}

}  // namespace pel
