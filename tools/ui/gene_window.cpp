/*
 * Shows two parent lists, the bred kids, a Top Offspring list and the switches for parameters that
 * breeding should leave out. The lists hold plain text rows: a click or command passes a row
 * number or mode to model_, and the affected list is then refilled from the model, so a row and
 * its index in the model have to stay the same. A kid reaches the top list through the "<<" button
 * or by dragging, and both paths end in AddToTop() with the selected kid. Activate() brings the
 * option boxes up to date when the window is shown or becomes active.
 */
#include "tools/ui/gene_window.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"

namespace pel {
namespace {

// Marks a drag as coming from a kid list. The drop side tests for this format and for the source
// widget but takes the kid from the selection, so the number stored under the format is not read
// there.
constexpr const char* kKidMime = "application/x-pelmoranth-programs";

QString Q(const std::string& s) { return ui::TextFromBytes(s); }

// Replaces all rows of a list. Updates are off and the list is hidden meanwhile, so a long list is
// not laid out and painted row by row. clear() also drops the selection, so after a refill
// SelectedKid() gives -1 until a row is selected again.
void Fill(QListWidget* list, const std::vector<std::string>& rows) {
  list->setUpdatesEnabled(false);
  list->hide();
  list->clear();
  for (const std::string& r : rows) list->addItem(Q(r));
  list->show();
  list->setUpdatesEnabled(true);
}

// The exclusion rows: caption, oscillator 1 switch, oscillator 2 switch.
struct ExclusionRow {
  // Shown beside the second box only; the first box has no text, so the pair reads as one row.
  const char* caption;
  // Indexes into EXCL, which are also the step numbers that Breed() hands to the model.
  int osc1, osc2;
};
// Together with the three entries of `column` in the constructor this covers 0 to 30 with no gap
// or repeat. Breed() reads EXCL without a null test, so a step left out here would be a null
// pointer there. Example: "Osc Pitch" puts step 5 in the left box and step 17 in the right one.
constexpr ExclusionRow kExclusionRows[] = {
    {"Osc Samples", 29, 30}, {"Osc Main Set", 2, 14},  {"Osc LFO 1", 3, 15},    {"Osc LFO 2", 4, 16},
    {"Osc Pitch", 5, 17},    {"Osc Filter", 6, 18},    {"Osc Filter A", 7, 19}, {"Osc Filter B", 8, 20},
    {"Osc Filter AG", 27, 28}, {"Osc Filter KT", 9, 21}, {"Osc Amp", 10, 22},     {"Osc Amp EG", 11, 23},
    {"Osc Amp KT ", 12, 24}, {"Osc Output", 13, 25},
};

}  // namespace

GENE::GENE(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(
          this, app.Windows(),
          {.Id = WindowId::GENE,
           .Esc = EscAction::Unload,
           .Show = ShowState::Normal,
           .Open = OpenFlag::Visible,
           .ShortcutNumber = kShortcutGene}),
      app_(app),
      model_(app) {
  // A QWidget with a parent is normally embedded in it; the flag makes this a window of its own,
  // while the parent still owns it.
  setWindowFlag(Qt::Window);
  setWindowTitle("Genetics");
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* top = new QGridLayout(this);
  auto* parents = new QVBoxLayout;
  const char* parentLabels[2] = {"Mommy:", "Daddy:"};
  const char* parentTips[2] = {"Source 1", "Source 2"};
  for (int side = 0; side < 2; ++side) {
    parents->addWidget(new QLabel(parentLabels[side], this));
    auto* list = new QListWidget(this);
    list->setToolTip(parentTips[side]);
    list->setMinimumWidth(190);
    // side and list are captured by value because both are locals of the loop, which has ended
    // long before a click comes.
    connect(list, &QListWidget::itemClicked, this, [this, side, list] { model_.PickParent(side, list->currentRow()); });
    PrList[static_cast<std::size_t>(side)] = list;
    parents->addWidget(list);
  }
  top->addLayout(parents, 0, 0, 3, 1);

  auto* kidsBox = new QVBoxLayout;
  kidsBox->addWidget(new QLabel("The Kids:", this));
  Kids = new QListWidget(this);
  Kids->setToolTip("Resultant Offspring");
  Kids->setFlow(QListView::TopToBottom);
  Kids->setWrapping(true);
  Kids->setResizeMode(QListView::Adjust);
  Kids->setMinimumSize(420, 300);
  // An item view receives its mouse events at the viewport, not at the list itself, so the filter
  // that starts drags has to sit there.
  Kids->viewport()->installEventFilter(this);
  connect(Kids, &QListWidget::itemClicked, this,
          [this] { model_.AuditionKid(SelectedKid(), AutoWrite->isChecked()); });
  kidsBox->addWidget(Kids);
  top->addLayout(kidsBox, 0, 1, 3, 1);

  auto* topBox = new QVBoxLayout;
  auto* topHead = new QHBoxLayout;
  topHead->addWidget(new QLabel("Top Offspring:", this));
  SSPanel3 = new QPushButton("<<", this);
  SSPanel3->setToolTip("Move Selected Kid to Top Offspring");
  BankFL = new QPushButton("File", this);
  BankFL->setToolTip("Save or clear the Top Offspring");
  topHead->addWidget(SSPanel3);
  topHead->addWidget(BankFL);
  topBox->addLayout(topHead);
  TopList = new QListWidget(this);
  TopList->setToolTip("Top Kids");
  TopList->setMinimumWidth(190);
  TopList->setAcceptDrops(true);
  TopList->viewport()->setAcceptDrops(true);
  TopList->viewport()->installEventFilter(this);
  connect(TopList, &QListWidget::itemClicked, this,
          [this] { model_.AuditionTop(TopList->currentRow(), AutoWrite->isChecked()); });
  connect(SSPanel3, &QPushButton::clicked, this, [this] {
    // The top list is refilled only when the model reports that it took the kid.
    if (model_.AddToTop(SelectedKid())) RefreshTopList();
  });
  topBox->addWidget(TopList);
  top->addLayout(topBox, 0, 2, 3, 1);

  auto* excl = new QGridLayout;
  excl->addWidget(new QLabel("Exclude Parameters:", this), 0, 0, 1, 3);
  int row = 1;
  for (const ExclusionRow& r : kExclusionRows) {
    auto* osc1 = new QCheckBox(this);
    osc1->setToolTip("Osc 1");
    auto* osc2 = new QCheckBox(r.caption, this);
    osc2->setToolTip("Osc 2");
    EXCL[static_cast<std::size_t>(r.osc1)] = osc1;
    EXCL[static_cast<std::size_t>(r.osc2)] = osc2;
    excl->addWidget(osc1, row, 0);
    excl->addWidget(osc2, row, 1);
    ++row;
  }
  // Switches that are not split by oscillator, placed in the third column. row restarts at 1 and
  // ends at 4, where the RAM Samples box goes.
  const std::pair<const char*, int> column[] = {{"Name", 26}, {"Common", 0}, {"Pitch EG", 1}};
  row = 1;
  for (const auto& [caption, n] : column) {
    auto* box = new QCheckBox(caption, this);
    EXCL[static_cast<std::size_t>(n)] = box;
    excl->addWidget(box, row++, 2);
  }
  EXCLRR = new QCheckBox("RAM Samples", this);
  EXCLRR->setToolTip("Will assign RAM samples to oscillators");
  // clicked is not emitted by setChecked(), so Activate() can set this box from the state without
  // writing the state back.
  connect(EXCLRR, &QCheckBox::clicked, this, [this](bool on) { app_.State().Genetics.UseRamSamples = on; });
  excl->addWidget(EXCLRR, row, 2);
  top->addLayout(excl, 0, 3, 3, 1);

  auto* buttons = new QHBoxLayout;
  const char* captions[6] = {"Mix", "Morph", "Mutate", "Random", "MFX Wiz", "ARP Wiz"};
  const char* tips[6] = {"Randomly mix parent parameters",
                         "Blend from mother to father",
                         "Randomly mix from range between parent parameters",
                         "",
                         "Randomly assign MFX system from Mommy to Kids",
                         "Randomly assign Arp system from Mommy to Kids"};
  for (int i = 0; i < 6; ++i) {
    auto* b = new QPushButton(captions[i], this);
    b->setToolTip(tips[i]);
    // The button's position is the mode number given to the model: Mix is 0 and ARP Wiz is 5.
    // Reordering the captions alone would change what a button does.
    connect(b, &QPushButton::clicked, this, [this, i] { Breed(i); });
    GenR[static_cast<std::size_t>(i)] = b;
    buttons->addWidget(b);
  }
  buttons->addStretch();
  AutoWrite = new QCheckBox("Auto write", this);
  AutoWrite->setToolTip("Checking this allows you to write when you click send");
  mnpFile[0] = new QPushButton("&Parent", this);
  mnpFile[1] = new QPushButton("&Kids", this);
  SSHelp = new QPushButton("?", this);
  buttons->addWidget(AutoWrite);
  buttons->addWidget(mnpFile[0]);
  buttons->addWidget(mnpFile[1]);
  buttons->addWidget(SSHelp);
  top->addLayout(buttons, 3, 0, 1, 4);

  ReText = new QLineEdit(this);
  ReText->setToolTip("Rename All Kids");
  SetOwnsKeys(ReText);
  OKText = new QPushButton("OK", this);
  auto* rename = new QHBoxLayout;
  rename->addWidget(ReText);
  rename->addWidget(OKText);
  rename->addStretch();
  top->addLayout(rename, 4, 0, 1, 4);
  ReText->hide();
  OKText->hide();
  connect(OKText, &QPushButton::clicked, this, [this] {
    model_.RenameKids(ui::BytesFromText(ReText->text()));
    RefreshKidList();
    ReText->hide();
    OKText->hide();
  });

  PBar = new QProgressBar(this);
  PBar->setRange(0, kKidCount - 1);
  PBar->setValue(0);
  PBar->setTextVisible(false);
  top->addWidget(PBar, 5, 0, 1, 4);

  BuildMenus();
  // (0, height) is the button's lower left corner, turned into screen coordinates because popup()
  // expects them.
  connect(mnpFile[0], &QPushButton::clicked, this, [this] { Par->popup(mnpFile[0]->mapToGlobal(QPoint(0, mnpFile[0]->height()))); });
  connect(mnpFile[1], &QPushButton::clicked, this, [this] { KidsMenu->popup(mnpFile[1]->mapToGlobal(QPoint(0, mnpFile[1]->height()))); });
  connect(BankFL, &QPushButton::clicked, this, [this] { Top->popup(BankFL->mapToGlobal(QPoint(0, BankFL->height()))); });
  connect(SSHelp, &QPushButton::clicked, this, [] { ShowHelpTopic(22); });

  ListBank(0, 0);
  ListBank(1, 0);
  // The kids and the Top Offspring outlive the window: a window opened again
  // lists them, so a click auditions the row it shows.
  const auto& kids = app_.State().Genetics.KidPrograms;
  // Stored kids can be empty byte strings; when all of them are, the list is left blank.
  if (std::any_of(kids.begin(), kids.end(), [](const Bytes& k) { return !k.empty(); })) RefreshKidList();
  RefreshTopList();
}

GENE::~GENE() = default;

// The bank entries are read once, here, so the menus of an open window keep the banks found at
// that moment. The text after a tab is shown as a key hint and binds no shortcut; the keys arrive
// through MenuShort().
void GENE::BuildMenus() {
  Par = new QMenu(this);
  QMenu* mommy = Par->addMenu("Mommy Bank");
  QMenu* daddy = Par->addMenu("Daddy Bank");
  for (const GeneticsModel::BankEntry& e : model_.BankEntries()) {
    for (int side = 0; side < 2; ++side) {
      QAction* a = (side == 0 ? mommy : daddy)->addAction(Q(e.Caption));
      a->setEnabled(e.Enabled);
      // The bank number is copied because e refers to an entry of the loop, and the action may
      // fire at any later time.
      connect(a, &QAction::triggered, this, [this, side, bank = e.Bank] { ListBank(side, bank); });
    }
  }
  KidsMenu = new QMenu(this);
  connect(KidsMenu->addAction("&Copy\tCtrl+C"), &QAction::triggered, this, [this] { CopyKid(); });
  connect(KidsMenu->addAction("&Rename Kids\tCtrl+N"), &QAction::triggered, this, [this] { RenameKids(); });
  QMenu* library = KidsMenu->addMenu("Send to Library ");
  connect(library->addAction("Selected kid\tCtrl+K"), &QAction::triggered, this, [this] { SendSelectedKidToLibrary(); });
  connect(library->addAction("All kids"), &QAction::triggered, this, [this] { SendAllKidsToLibrary(); });
  connect(KidsMenu->addAction("Copy &Mommy to Kids\tCtrl+M"), &QAction::triggered, this, [this] { CopyMommyToKids(); });
  Top = new QMenu(this);
  connect(Top->addAction("Save Top Offspring As"), &QAction::triggered, this, [this] { SaveTopOffspringAs(); });
  connect(Top->addAction("Clear Top Offspring"), &QAction::triggered, this, [this] { ClearTopOffspring(); });
}

// The model changes bank first, since the rows are read from it afterwards.
void GENE::ListBank(int side, int bank) {
  model_.ListBank(side, bank);
  Fill(PrList[static_cast<std::size_t>(side & 1)], model_.ParentRows(side));
}

// Returns the kid's row, or -1 for none. The current row alone is not enough: Qt can keep an item
// current that is not selected, and a command would then act on a kid that does not look chosen.
int GENE::SelectedKid() const {
  const QListWidgetItem* item = Kids->currentItem();
  return item && item->isSelected() ? Kids->currentRow() : -1;
}

void GENE::RefreshKidList() { Fill(Kids, model_.KidRows()); }
void GENE::RefreshTopList() { Fill(TopList, model_.TopRows()); }

// Takes a snapshot of the switches, then breeds in one blocking call, with the callback moving the
// bar. Override cursors form a stack in Qt, so a new early return here would also need its own
// restore.
void GENE::Breed(int mode) {
  std::array<bool, kBreedingSteps> excluded{};
  for (int i = 0; i < kBreedingSteps; ++i) excluded[static_cast<std::size_t>(i)] = EXCL[static_cast<std::size_t>(i)]->isChecked();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  model_.Breed(mode, excluded, [this](int kid) { PBar->setValue(kid); });
  PBar->setValue(0);
  RefreshKidList();
  QApplication::restoreOverrideCursor();
}

void GENE::CopyKid() { model_.CopyKid(SelectedKid()); }

// Offers up to 16 bytes of the first parent's text as the new name. Nothing is renamed yet: the OK
// button hands the text to the model and hides both controls again.
void GENE::RenameKids() {
  ReText->setText(Q(model_.Parent(0).substr(0, 16)));
  ReText->show();
  OKText->show();
  ReText->setFocus();
}

void GENE::SendSelectedKidToLibrary() { model_.SendKidToLibrary(SelectedKid()); }
void GENE::SendAllKidsToLibrary() { model_.SendAllKidsToLibrary(); }

void GENE::CopyMommyToKids() {
  model_.CopyMommyToKids();
  RefreshKidList();
}

// The file's bytes are built before the dialog opens, so the wait cursor covers that work alone.
// Cancelling the dialog returns before anything is written.
void GENE::SaveTopOffspringAs() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Bytes data = model_.TopOffspringFile();
  QApplication::restoreOverrideCursor();
  showMinimized();
  std::string path;
  if (!app_.FileDialogs().ShowFileDialog(10, path, "save")) return;
  SaveFileReporting(path, data, app_.Ui());
}

void GENE::ClearTopOffspring() {
  model_.ClearTop();
  TopList->clear();
}

// Folding to lower case makes 'C' and 'c' the same command. A character outside Latin-1 becomes 0
// and falls to the default. 't' acts like 'k', although the menu names just Ctrl+K.
void GENE::MenuShort(int key) {
  switch (QChar(key).toLower().toLatin1()) {
    case 'c': CopyKid(); break;
    case 'n': RenameKids(); break;
    case 'k':
    case 't': SendSelectedKidToLibrary(); break;
    case 'm': CopyMommyToKids(); break;
    default: break;
  }
}

void GENE::Activate() {
  EXCLRR->setChecked(app_.State().Genetics.UseRamSamples);
  AutoWrite->setEnabled(model_.AutoWriteAllowed());
  // Disabling is not enough: a greyed box can still be checked, and the audition handlers read
  // isChecked().
  if (!model_.AutoWriteAllowed()) AutoWrite->setChecked(false);
  AutoWrite->setText(Q(model_.AutoWriteCaption()));
}

void GENE::changeEvent(QEvent* event) {
  // Qt sends ActivationChange on losing activation too, hence the second test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activate();
  QWidget::changeEvent(event);
}

void GENE::showEvent(QShowEvent* event) {
  Activate();
  QWidget::showEvent(event);
}

void GENE::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }

void GENE::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

bool GENE::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Kids->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      // The press is only noted and then passed on, so the list still selects the item; the move
      // branch relies on that selection.
      dragStart_ = static_cast<QMouseEvent*>(event)->pos();
    } else if (event->type() == QEvent::MouseMove) {
      auto* me = static_cast<QMouseEvent*>(event);
      const int kid = SelectedKid();
      // A move shorter than Qt's drag distance stays a click. With a distance of 10, going from
      // (50, 50) to (54, 57) counts 4 + 7 = 11 and starts a drag. IsWholeKid() has to refuse -1,
      // because kid indexes KidPrograms below.
      if ((me->buttons() & Qt::LeftButton) && model_.IsWholeKid(kid) &&
          (me->pos() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
        AppState& s = app_.State();
        // The program travels in the application state, replacing what an earlier drag left. It
        // must be set before exec(), which returns when the drag is over.
        s.DraggedPrograms = {s.Genetics.KidPrograms[static_cast<std::size_t>(kid)]};
        auto* drag = new QDrag(Kids);
        auto* mime = new QMimeData;
        mime->setData(kKidMime, QByteArray::number(kid));
        drag->setMimeData(mime);
        ModalScope modal(app_.Windows());
        drag->exec(Qt::CopyAction);
        return true;
      }
    }
  } else if (watched == TopList->viewport()) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      // Enter and move events both derive from QDropEvent, so one cast serves them. A drag from
      // elsewhere falls through to the list's own handling.
      auto* de = static_cast<QDropEvent*>(event);
      if (de->mimeData()->hasFormat(kKidMime) && de->source() == Kids) {
        de->acceptProposedAction();
        return true;
      }
    } else if (event->type() == QEvent::Drop) {
      auto* de = static_cast<QDropEvent*>(event);
      if (de->mimeData()->hasFormat(kKidMime) && de->source() == Kids && model_.AddToTop(SelectedKid())) {
        RefreshTopList();
        de->acceptProposedAction();
      }
      // A refused drop is consumed as well, which keeps the list widget from inserting a row of
      // its own that the model does not know.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The lambda keeps a reference to app and runs when the window is asked for, so app must outlive
// the registered factory.
void InstallGeneticsWindow(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::GENE, [&app, owner]() -> ManagedWindow* { return new GENE(app, owner); });
}

}  // namespace pel
