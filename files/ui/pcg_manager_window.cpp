/*
 * Shows the parts of a PCG file in five lists, with menus and bank buttons that hand each command
 * to a PcgManager held by the window. Control runs both ways: clicks and menu entries call the
 * manager, and the manager calls back through a refresh hook that rebuilds the frame titles, the
 * bank marking and the lists. The popup menu works on a remembered list number, so it has to be
 * prepared for a list before its Copy or Paste can act on the right one. Panel menus are built
 * anew at each opening, so their enabled entries match the file at that moment.
 */
#include "files/ui/pcg_manager_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "app/ui/ui_helpers.h"

namespace pel {

namespace {

QString Q(const std::string& s) { return ui::TextFromBytes(s); }

}  // namespace

// ---- Contents window ----

PCG_Prop::PCG_Prop(PcgManager& manager, QWidget* parent) : QDialog(parent), manager_(manager) {
  setWindowTitle("PCG Contents");
  setModal(true);
  SetShortcutWindowNumber(this, kNoShortcutWindow);
  auto* v = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  // The loop goes through the addresses of the label members, so it both sets the pointers and
  // fixes the order of the columns from left to right.
  for (QLabel** l : {&LabelP, &LabelC, &LabelD, &LabelA}) {
    *l = new QLabel("-", this);
    (*l)->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    (*l)->setMinimumWidth(180);
    h->addWidget(*l);
  }
  v->addLayout(h);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  v->addWidget(ok, 0, Qt::AlignHCenter);
}

// An empty text is skipped and leaves its label unchanged, so a label keeps the dash from the
// constructor until its first non-empty text.
void PCG_Prop::Fill() {
  const PcgManager::Contents c = manager_.PcgContents();
  if (!c.Programs.empty()) LabelP->setText(Q(c.Programs));
  if (!c.Combis.empty()) LabelC->setText(Q(c.Combis));
  if (!c.DrumKits.empty()) LabelD->setText(Q(c.DrumKits));
  if (!c.PatternsAndGlobal.empty()) LabelA->setText(Q(c.PatternsAndGlobal));
}

// The texts are fetched before the base class handles the event, so each showing asks the manager
// again and no caller has to call Fill first.
void PCG_Prop::showEvent(QShowEvent* event) {
  Fill();
  QDialog::showEvent(event);
}

// ---- PCG Manager ----

Cnt_PCG::Cnt_PCG(Application& app, QWidget* parent)
    : QDialog(parent, Qt::Window),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::Cnt_PCG,
                   .Close = ClosePolicy::HideOnly,
                   .Esc = EscAction::None,
                   .ShortcutNumber = kShortcutCntPcg}),
      app_(app),
      manager_(app) {
  Showing = [this] { EnableAutoAudition(); };
  setWindowTitle("PCG Manager");
  setObjectName("Cnt_PCG");

  auto* v = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  const char* captions[6] = {" P C &G", " &Program", " &Combi", " &Drum Kit", " P&atterns", " &Global"};
  for (int i = 0; i < 6; ++i) {
    auto* b = new QToolButton(this);
    b->setText(captions[i]);
    b->setAutoRaise(false);
    mnpFile[static_cast<std::size_t>(i)] = b;
    tools->addWidget(b);
    // The number and the button are captured by value because the loop variables are gone when the
    // click comes. PanelMenu may return null, and then nothing opens. Otherwise the menu opens at
    // the button's lower left corner.
    connect(b, &QToolButton::clicked, this, [this, i, b] {
      if (QMenu* menu = PanelMenu(i)) menu->popup(b->mapToGlobal(QPoint(0, b->height())));
    });
  }
  tools->addSpacing(20);
  for (int index : manager_.BankButtons()) {
    auto* b = new QToolButton(this);
    b->setText(Q(manager_.BankButtonCaption(index)));
    // MarkButton reads this property back to find the button of the selected bank, so it must hold
    // the same index that is passed to BnComClick.
    b->setProperty("bank", index);
    b->setMinimumWidth(28);
    BnCom.push_back(b);
    tools->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, index] { manager_.BnComClick(index); });
  }
  tools->addStretch(1);
  v->addLayout(tools);
  AutoP = new QCheckBox("Auto Program Audition (In Program mode only)", this);
  AutoP->setToolTip("Enable Sending of selected program to buffer for audition");
  v->addWidget(AutoP);

  auto* lists = new QHBoxLayout;
  const char* frames[5] = {"Program Bank", "Combination Bank", "Drum Kits", "Patterns", "Globals-Categories"};
  for (int i = 0; i < 5; ++i) {
    auto* frame = new QGroupBox(frames[i], this);
    auto* list = new QListWidget(frame);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setFont(QFont("Monospace", 9));
    // Mouse events of an item view arrive at its viewport, not at the list widget, so both the
    // filter and the number that eventFilter reads belong on the viewport.
    list->viewport()->installEventFilter(this);
    list->viewport()->setProperty("list", i);
    (new QVBoxLayout(frame))->addWidget(list);
    Frames[static_cast<std::size_t>(i)] = frame;
    PCGList[static_cast<std::size_t>(i)] = list;
    lists->addWidget(frame, i == 4 ? 1 : 2);
    list->hide();
  }
  connect(PCGList[0], &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // The enabled state is tested as well because disabling the box leaves its tick in place;
    // outside the program modes a ticked box must not send anything.
    if (AutoP->isChecked() && AutoP->isEnabled()) manager_.AuditionProgram(PCGList[0]->row(item));
  });
  v->addLayout(lists, 1);

  mnuPOP = new QMenu("Menu", this);
  QAction* copy = mnuPOP->addAction("&Copy");
  copy->setObjectName("mnuCopyI");
  QAction* paste = mnuPOP->addAction("&Paste");
  paste->setObjectName("mnuPasteI");
  connect(copy, &QAction::triggered, this, [this] {
    // The list number is read when the entry is triggered, not when the menu is built, so one menu
    // serves whichever list PreparePopup was last called for.
    QListWidget* list = PCGList[static_cast<std::size_t>(popupList_)];
    manager_.Copy(popupList_, SelectedRows(popupList_), list->currentRow());
  });
  connect(paste, &QAction::triggered, this, [this] {
    QListWidget* list = PCGList[static_cast<std::size_t>(popupList_)];
    // RefreshLists clears the lists and with them the current row, so the row is read before the
    // paste and set again after it.
    const int row = list->currentRow();
    manager_.Paste(popupList_, row);
    list->setCurrentRow(row);
  });

  // Qt deletes this child in the base class destructor, after manager_ has already been destroyed,
  // so the contents window must not use its manager reference while being destroyed.
  Contents = new PCG_Prop(manager_, this);
  manager_.RefreshLists = [this] { RefreshLists(); };
  FollowDocument(manager_.File(), [this] {
    const std::string name = manager_.File().DocumentName();
    setWindowTitle(Q(name.empty() ? std::string("PCG Manager") : "PCG Manager - " + name + manager_.File().ChangedMark()));
  });
  resize(11850 / kTwipsPerPixel, 7000 / kTwipsPerPixel);
}

Cnt_PCG::~Cnt_PCG() = default;

void Cnt_PCG::EnableAutoAudition() {
  const int mode = app_.State().Edit.CurrentMode;
  AutoP->setEnabled(mode == app_.Profile().Modes.Program || mode == app_.Profile().Modes.ProgramEdit);
}

void Cnt_PCG::changeEvent(QEvent* event) {
  // The activation event comes on both gaining and losing the focus; the second test keeps the
  // gain. The mode may have changed while another window was active.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) EnableAutoAudition();
  QDialog::changeEvent(event);
}

void Cnt_PCG::MenuShort(int key) {
  if (key == 'O') manager_.OpenPCG();
  // Saving by key needs an open file, the same condition that enables the save entry in the file
  // menu.
  if (key == 'S' && PcgPartPresent(manager_.Slot(), kPcgPartFile)) manager_.SavePcgPart(kPcgPartFile);
}

void Cnt_PCG::resizeEvent(QResizeEvent* event) {
  // Resizing here raises another resize event, but by then the width equals the limit and the test
  // fails, so it ends there. The height stays free.
  if (width() > 11850 / kTwipsPerPixel) resize(11850 / kTwipsPerPixel, height());
  QDialog::resizeEvent(event);
}

std::vector<int> Cnt_PCG::SelectedRows(int list) const {
  std::vector<int> rows;
  QListWidget* l = PCGList[static_cast<std::size_t>(list)];
  for (int r = 0; r < l->count(); ++r)
    if (l->item(r)->isSelected()) rows.push_back(r);
  return rows;
}

// The actions are addressed by position, 0 for Copy and 1 for Paste, so the order in which the
// constructor adds them must stay. Setting popupList_ is what directs both actions to this list.
void Cnt_PCG::PreparePopup(int list) {
  QList<QAction*> actions = mnuPOP->actions();
  actions[0]->setText(Q(manager_.CopyCaption(list, SelectedRows(list))));
  actions[1]->setText(Q(manager_.PasteCaption(list)));
  actions[1]->setEnabled(manager_.PasteEnabled(list));
  popupList_ = list;
  mnuPOP->setProperty("tag", list);
}

// The release is used because the press has by then moved the current row. Any button prepares the
// popup, but it opens on the right button and for lists 0 to 3. With no current row nothing is
// prepared. The event is passed on, so the list still handles it.
bool Cnt_PCG::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const int list = watched->property("list").toInt();
    auto* me = static_cast<QMouseEvent*>(event);
    if (PCGList[static_cast<std::size_t>(list)]->currentRow() >= 0) {
      PreparePopup(list);
      if (me->button() == Qt::RightButton && list < 4) mnuPOP->popup(me->globalPosition().toPoint());
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Cnt_PCG::MarkButton() {
  for (QToolButton* b : BnCom) {
    const bool chosen = b->property("bank").toInt() == manager_.Slot().SelectedBank;
    b->setStyleSheet(chosen ? "color: rgb(255, 0, 0); font-weight: bold;" : "");
  }
}

// Each list is emptied and filled again, which drops its selection and current row. It stays
// hidden while it fills, and the manager then decides whether it is shown.
void Cnt_PCG::RefreshLists() {
  Frames[0]->setTitle(Q(manager_.ProgramFrameCaption()));
  Frames[1]->setTitle(Q(manager_.CombiFrameCaption()));
  MarkButton();
  for (int i = 0; i < 5; ++i) {
    QListWidget* list = PCGList[static_cast<std::size_t>(i)];
    list->hide();
    list->clear();
    // The item is taken by value because its control characters are overwritten below.
    for (std::string item : manager_.ListItems(i)) {
      // Without the unsigned cast, a platform with signed char would turn high bytes into spaces
      // too: 0xE9 would count as -23, which is below 0x20.
      for (char& c : item)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
      list->addItem(Q(item));
    }
    list->setVisible(manager_.ListVisible(i));
  }
}

// The window owns the returned menu, and the next call destroys it, so callers must not keep the
// pointer. Null is returned for the combination panel when the bank holds no combinations.
QMenu* Cnt_PCG::PanelMenu(int panel) {
  panelMenu_ = std::make_unique<QMenu>();
  QMenu* m = panelMenu_.get();
  const PcgSlot& s = manager_.Slot();
  const bool open = PcgPartPresent(s, kPcgPartFile);
  const std::string x = manager_.BankButtonCaption(s.SelectedBank);
  auto bankItems = [&](QMenu* sub, const std::vector<std::string>& items, bool send, bool programs) {
    // The position of an entry is its bank number, so an empty name is hidden rather than left
    // out: if entry 2 is empty, entry 3 still stands for bank 3.
    for (std::size_t n = 0; n < items.size(); ++n) {
      QAction* a = sub->addAction(Q(items[n]));
      a->setVisible(!items[n].empty());
      const int bank = static_cast<int>(n);
      if (programs) a->setEnabled(manager_.ProgramEntryEnabled(bank));
      // These values are copied because the action fires after PanelMenu has returned. When
      // sending, the selected bank is the source and the entry's bank the target.
      connect(a, &QAction::triggered, this, [this, bank, send, programs] {
        if (send) manager_.SEND_Component(programs ? kPcgPartProgramBank : kPcgPartCombiBank, manager_.Slot().SelectedBank, bank);
        else if (programs) manager_.LoadEditorProgramBank(bank);
        else manager_.LoadEditorCombiBank(bank);
      });
    }
  };
  switch (panel) {
    case 0: {
      m->setTitle("&File");
      connect(m->addAction("&Load PCG File\tCtrl+O"), &QAction::triggered, this, [this] { manager_.OpenPCG(); });
      QAction* save = m->addAction("&Save PCG File\tCtrl+S");
      save->setEnabled(open);
      connect(save, &QAction::triggered, this, [this] { manager_.SavePcgPart(kPcgPartFile); });
      m->addAction("Send To Triton")->setEnabled(false);
      connect(m->addAction("PCG Properties"), &QAction::triggered, this, [this] {
        // exec() blocks until the contents window closes, so the scope covers exactly the time it
        // is open.
        ModalScope modal(app_.Windows());
        Contents->exec();
      });
      m->addSeparator();
      connect(m->addAction("E&xit\tEsc"), &QAction::triggered, this, [this] { hide(); });
      break;
    }
    case 1:
    case 2: {
      const bool programs = panel == 1;
      // Bank F holds no combinations: no menu names a combination bank F.
      if (!programs && !manager_.HoldsCombiBank()) return nullptr;
      const bool present = PcgPartPresent(s, programs ? kPcgPartProgramBank : kPcgPartCombiBank);
      m->setTitle(programs ? "Program Bank" : "Combi Bank");
      QMenu* load = m->addMenu(Q("&Load to PCG Bank " + x + " from"));
      // Programs can be loaded as soon as a file is open, while combinations need the bank to be
      // present in it.
      load->setEnabled(programs ? open : present);
      bankItems(load, programs ? ProgramMenuItems(app_.Profile()) : CombiMenuItems(app_.Profile()), false, programs);
      load->addSeparator();
      connect(load->addAction("&From File"), &QAction::triggered, this,
              [this, programs] { manager_.LoadPcgPartFromFile(programs ? kKindProgramBankLoad : kKindCombiBankLoad); });
      QAction* save = m->addAction(Q("&Save PCG Bank " + x + " As..."));
      save->setEnabled(present);
      connect(save, &QAction::triggered, this,
              [this, programs] { manager_.SavePcgPart(programs ? kPcgPartProgramBank : kPcgPartCombiBank); });
      QMenu* send = m->addMenu("Send To");
      send->setEnabled(present);
      bankItems(send, programs ? ProgramMenuItems(app_.Profile()) : CombiMenuItems(app_.Profile()), true, programs);
      break;
    }
    case 3:
    case 4: {
      const bool kits = panel == 3;
      const bool present = PcgPartPresent(s, kits ? kPcgPartDrumKits : kPcgPartPatterns);
      m->setTitle(kits ? "Drum Kit Bank" : "Pattern Bank");
      QMenu* load = m->addMenu("&Load Bank");
      load->setEnabled(present);
      connect(load->addAction(kits ? "User Drum Kits" : "&User Patterns"), &QAction::triggered, this, [this, kits] {
        if (kits) manager_.LoadEditorDrumKits();
        else manager_.LoadEditorPatterns();
      });
      connect(load->addAction("&From File"), &QAction::triggered, this,
              [this, kits] { manager_.LoadPcgPartFromFile(kits ? kKindDrumKitsLoad : kKindPatternsLoad); });
      QAction* save = m->addAction("&Save As Bank");
      save->setEnabled(present);
      connect(save, &QAction::triggered, this,
              [this, kits] { manager_.SavePcgPart(kits ? kPcgPartDrumKits : kPcgPartPatterns); });
      QAction* send = m->addAction(kits ? "Send to Drum Kit Bank" : "Send to Pattern Bank");
      send->setEnabled(present);
      connect(send, &QAction::triggered, this,
              [this, kits] { manager_.SEND_Component(kits ? kPcgPartDrumKits : kPcgPartPatterns, 0, 0); });
      break;
    }
    case 5: {
      const bool present = PcgPartPresent(s, kPcgPartGlobal);
      m->setTitle("Global");
      QAction* insert = m->addAction("&Insert Current Global");
      connect(insert, &QAction::triggered, this, [this] { manager_.InsertCurrentGlobal(); });
      QAction* load = m->addAction("Load from &File");
      connect(load, &QAction::triggered, this, [this] { manager_.LoadPcgPartFromFile(kKindGlobalLoad); });
      QAction* save = m->addAction("&Save");
      connect(save, &QAction::triggered, this, [this] { manager_.SavePcgPart(kPcgPartGlobal); });
      QAction* send = m->addAction("Send to &Triton");
      connect(send, &QAction::triggered, this, [this] { manager_.SEND_Component(kPcgPartGlobal, 0, 0); });
      // One flag governs all four entries, so even inserting the current global needs a file that
      // already has a global part.
      for (QAction* a : {insert, load, save, send}) a->setEnabled(present);
      break;
    }
    // A number outside 0 to 5 gives an empty menu, not null.
    default: break;
  }
  return m;
}

void InstallPcgManagerWindow(Application& app, QWidget* owner) {
  // The factory keeps a reference to the application and the owner pointer, so both must live as
  // long as the factory can be called.
  app.Windows().SetFactory(WindowId::Cnt_PCG, [&app, owner]() -> ManagedWindow* { return new Cnt_PCG(app, owner); });
}

}  // namespace pel
