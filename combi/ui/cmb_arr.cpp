/*
 * Lets the user rearrange a combination: the left side shows the source, the right side an
 * editable destination, and both records live in arranger_. A source arrives through ShowMe or
 * from a file through Load, and ">>" makes the destination from it. Each edit goes to arranger_
 * first and is then drawn again from there, so the labels are a view and not the data. The
 * exception is the write ticks, which live in the check boxes and are collected when Write runs.
 * New locations come back from shared picker windows through callbacks that are set just before
 * each picker opens.
 */
#include "combi/ui/cmb_arr.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/text_helpers.h"
#include "app/ui/help_window.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "app/ui/value_controls.h"
#include "banks/file_commands.h"
#include "combi/ui/cmb_default.h"
#include "program/ui/cmb_prgsel.h"

namespace pel {

namespace {

// Lies outside the timbre numbers 0 to 7, so one rename box and one integer tag can serve both the
// timbre names and the combination's name.
constexpr int kCombiNameTag = 100;

// The default green marks the source side. Callers pass cyan for the destination and yellow for
// the location panels.
ValueLabel* Panel(QWidget* parent, int width, const char* colour = "rgb(0,255,0)") {
  auto* l = new ValueLabel(parent);
  l->setMinimumWidth(width);
  l->setStyleSheet(QString("background: black; color: %1; padding: 1px;").arg(colour));
  return l;
}

}  // namespace

// Builds the whole window once, top to bottom. pictures_ must be loaded before the body runs,
// because the effect controls are given it while they are created.
CmbArr::CmbArr(Application& app, QWidget* parent)
    : QWidget(parent),
      // Stays loaded while its flag is set; the exit clears the flag first.
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::CmbArr,
                   .Close = ClosePolicy::HideWhileOpen,
                   .Esc = EscAction::Hide,
                   .Open = OpenFlag::Loaded,
                   .ReturnAsEsc = true,
                   .ShortcutNumber = kNoShortcutWindow}),
      app_(app),
      pictures_(LoadInterfacePictures()),
      arranger_(app) {
  setObjectName("CmbArr");
  setWindowTitle("Combination Arranger");
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);

  // SSPan: the file menu button, the write button and the help button.
  auto* pan = new QHBoxLayout;
  mnpFile[0] = new QPushButton("&File", this);
  mnpFile[1] = new QPushButton(" Write Combination and Programs", this);
  mnpFile[1]->setToolTip("Write the destination Combi and associated Programs to the Triton");
  SSHelp = new QPushButton("?", this);
  SSHelp->setFixedWidth(28);
  for (QPushButton* b : {mnpFile[0], mnpFile[1], SSHelp}) b->setAutoDefault(false);
  pan->addWidget(mnpFile[0]);
  pan->addWidget(mnpFile[1]);
  pan->addStretch(1);
  pan->addWidget(SSHelp);
  top->addLayout(pan);

  mnuF = new QMenu(this);
  mnuF->addAction("Save Combination + Programs", this, [this] { SaveSource(); })->setObjectName("mnuSS");
  mnuF->addAction("Save Destination Combination + Programs", this, [this] { SaveDestination(); })
      ->setObjectName("mnuSD");
  mnuF->addSeparator();
  mnuF->addAction("Load Combination + Programs", this, [this] { Load(); })->setObjectName("mnuL");
  mnuF->addSeparator();
  // The default-programs window, for the combination on the source side.
  mnuF->addAction("Set Default Program Test Locations ", this, [this] {
        // With no source loaded CData is empty and the menu entry does nothing, so the defaults
        // window is not opened on an empty record.
        if (!arranger_.Combi_Type_Arr.CData.empty()) ShowCombiDefaultPrograms(app_, arranger_.Combi_Type_Arr.CData);
      })->setObjectName("mnuSetDef");
  mnuF->addAction("&Exit", this, [this] { hide(); })->setObjectName("mnuEx");
  // The point (0, button height) is the button's lower left corner. Mapped to the screen, it makes
  // the menu drop down directly below the button.
  connect(mnpFile[0], &QPushButton::clicked, this,
          [this] { mnuF->popup(mnpFile[0]->mapToGlobal(QPoint(0, mnpFile[0]->height()))); });
  connect(mnpFile[1], &QPushButton::clicked, this, [this] { Write(); });
  connect(SSHelp, &QPushButton::clicked, this, [] { HelpOnLine("cmb_arr"); });

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  top->addLayout(grid);
  auto bold = [this](const char* text) {
    auto* l = new QLabel(text, this);
    l->setStyleSheet("font-weight: bold;");
    return l;
  };
  grid->addWidget(bold("Source:"), 0, 0, 1, 2);
  grid->addWidget(bold("Destination:"), 0, 3, 1, 2);
  SSCommand1 = new QPushButton(">>", this);
  SSCommand1->setToolTip("Reset destination Combination");
  SSCommand1->setAutoDefault(false);
  SSCommand1->setFixedWidth(36);
  connect(SSCommand1, &QPushButton::clicked, this, [this] { ResetDestination(); });
  grid->addWidget(SSCommand1, 1, 2);

  CmbPname = Panel(this, 160);
  CmbPCat = Panel(this, 120);
  CmbPnameN = Panel(this, 160, "rgb(0,255,255)");
  CmbPnameN->setToolTip("DblClick to rename Combination");
  CmbPCatN = Panel(this, 120, "rgb(0,255,255)");
  CNbn = Panel(this, 30, "rgb(255,255,0)");
  CNpr = Panel(this, 36, "rgb(255,255,0)");
  // Bank and number change together as one location, so a click on either panel opens the same
  // picker.
  for (ValueLabel* l : {CNbn, CNpr}) {
    l->setToolTip("Change Combination Location");
    l->setCursor(Qt::PointingHandCursor);
    connect(l, &ValueLabel::Clicked, this, [this] { OpenCombiPicker(); });
  }
  connect(CmbPnameN, &ValueLabel::DoubleClicked, this, [this] { StartRename(kCombiNameTag); });
  grid->addWidget(CmbPname, 1, 0);
  grid->addWidget(CmbPCat, 1, 1);
  grid->addWidget(CmbPnameN, 1, 3);
  grid->addWidget(CmbPCatN, 1, 4);
  auto* location = new QHBoxLayout;
  location->addWidget(CNbn);
  location->addWidget(CNpr);
  location->addStretch(1);
  grid->addLayout(location, 1, 5);

  // One row for each timbre. Grid rows 0 and 1 hold the titles and the combination's name, so
  // timbre 0 sits in row 2 and timbre 7 in row 9. The lambdas take i by value, which ties each
  // button and label to its own timbre after the loop has ended.
  for (int i = 0; i < 8; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const int row = 2 + i;
    CMBLab[u] = Panel(this, 230);
    CHProgram[u] = Panel(this, 110);
    ConArr[u] = new QPushButton(QString::fromUtf8("\u2192"), this);
    ConArr[u]->setToolTip("Change Location");
    ConArr[u]->setFixedWidth(36);
    ConArr[u]->setAutoDefault(false);
    connect(ConArr[u], &QPushButton::clicked, this, [this, i] { OpenProgramSelect(i); });
    CMBLabN[u] = Panel(this, 230, "rgb(0,255,255)");
    CMBLabN[u]->setToolTip("DblClick to rename, click to show where it is used. ");
    CMBLabN[u]->SetIndex(i);
    CHProgramN[u] = Panel(this, 110, "rgb(0,255,255)");
    CHProgramN[u]->SetIndex(i);
    connect(CMBLabN[u], &ValueLabel::Clicked, this, [this, i] { ShowCombisUsing(i); });
    connect(CHProgramN[u], &ValueLabel::Clicked, this, [this, i] { ShowCombisUsing(i); });
    connect(CMBLabN[u], &ValueLabel::DoubleClicked, this, [this, i] { StartRename(i); });
    Check1[u] = new QCheckBox("Enable Write", this);
    grid->addWidget(CMBLab[u], row, 0);
    grid->addWidget(CHProgram[u], row, 1);
    grid->addWidget(ConArr[u], row, 2);
    grid->addWidget(CMBLabN[u], row, 3);
    grid->addWidget(CHProgramN[u], row, 4);
    grid->addWidget(Check1[u], row, 5);
  }

  // Below the rows: the effects and arpeggiators (left) and where a
  // destination program is used (right).
  auto* lower = new QHBoxLayout;
  top->addLayout(lower, 1);
  auto* effects = new QGridLayout;
  int row = 0;
  AddCombiEffectControls(app, this, effects, row, pictures_, *this);
  effects->setRowStretch(row, 1);
  lower->addLayout(effects, 1);
  auto* used = new QVBoxLayout;
  SSComb = new QLabel("Used in Combinations:", this);
  List1 = new QListWidget(this);
  List1->setMinimumSize(320, 160);
  List1->setFont(QFont("Monospace"));
  InCmb = new QLabel(this);
  used->addWidget(SSComb);
  used->addWidget(List1, 1);
  used->addWidget(InCmb);
  lower->addLayout(used, 1);

  // Belongs to no layout: it floats above the grid, and StartRename places it over the label being
  // renamed.
  ReText = new QLineEdit(this);
  ReText->setToolTip("Press ENTER to finish");
  // Also cuts longer text that StartRename puts in, so a name leaves the box with at most 16
  // characters.
  ReText->setMaxLength(16);
  ReText->hide();
  SetOwnsKeys(ReText);
  ReText->installEventFilter(this);
  EditBox(ReText, BoxEnds::EditingFinished, [this] { FinishRename(); });

  // Gives the location panels a first value before any combination has been loaded.
  ChangeCMB(0, 0);
}

CmbArr::~CmbArr() = default;

// When SetSource refuses the data, the method stops before it touches a panel, and the window is
// not brought up.
void CmbArr::ShowMe(std::string_view c) {
  if (!arranger_.SetSource(c)) return;
  FillCombiProperty(app_, *this, arranger_.Combi_Type_Arr, c);
  // Has to follow SetSource, so that the number read here belongs to the combination just taken
  // in. A combination numbered 45 therefore starts at bank 0, number 45.
  ChangeCMB(0, arranger_.Combi_Type_New.CombiPr);
  ShowWindow();
}

// Reached from ShowMe, from the constructor and from the combination picker. The panels change
// only after the arranger has accepted the location, so they keep showing the last accepted one
// when it refuses.
void CmbArr::ChangeCMB(int bn, int pr) {
  if (!arranger_.ChangeCMB(bn, pr)) return;
  CNpr->SetText(Digits3(pr));
  CNbn->SetText(CombiLocationBankLabel(app_.Profile(), app_.State().Run.ExtremeFeatures, bn));
}

// Called back by the program picker. A refused location leaves the display as it was, while an
// accepted one redraws the whole destination, since name, category and default tick may all differ
// afterwards.
void CmbArr::SetNewProgramDes(int i, int bn, int pr) {
  if (arranger_.SetNewProgramDes(i, bn, pr)) ShowDestination();
}

// Tests the source and not the destination, because the source is what the new copy is made from.
// The redraw then replaces what the right side showed before.
void CmbArr::ResetDestination() {
  if (arranger_.Combi_Type_Arr.CData.empty()) return;
  arranger_.ResetDestination();
  ShowDestination();
}

// Redraws the right side from Combi_Type_New. It also sets each check box back to the arranger's
// default, so ticks changed by hand last until the next redraw. Anything that must survive a
// redraw has to be kept in the arranger.
void CmbArr::ShowDestination() {
  const Triton_Combi_Class& d = arranger_.Combi_Type_New;
  for (int i = 0; i < 8; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // Bank "B", number "012" and name "Strings" give " B:012  Strings". The name is only one part
    // of the label, which is why StartRename does not read it back from here.
    CMBLabN[u]->setText(ui::NameFromBytes(" " + d.BankName(i) + ":" + d.ProgramNo(i) + "  " + d.ProgramName(i)));
    CHProgramN[u]->setText(ui::NameFromBytes(" " + d.ProgramCat(i)));
    // One answer decides both the tick and the colour: bright cyan for a program that is written
    // by default, dark cyan for one that is not. Clicking the box later does not recolour the row.
    const bool on = arranger_.DefaultWriteTick(i);
    const QString style = QString("background: black; color: %1; padding: 1px;")
                              .arg(on ? "rgb(0,255,255)" : "rgb(0,128,128)");
    CMBLabN[u]->setStyleSheet(style);
    CHProgramN[u]->setStyleSheet(style);
    Check1[u]->setChecked(on);
  }
  CmbPnameN->setText(ui::NameFromBytes(Trimmed(d.Name)));
  CmbPCatN->setText(ui::NameFromBytes(d.Category()));
  ShowCombiEffects(app_, *this, d);
}

// Opens the box over the label that belongs to the tag.
void CmbArr::StartRename(int tag) {
  if (!arranger_.HasDestination()) return;
  // Tags 0 to 7 choose a timbre's label and kCombiNameTag the combination's name. Any other tag
  // gives null, and the next line gives up without opening the box.
  ValueLabel* over = tag == kCombiNameTag ? CmbPnameN : (tag >= 0 && tag < 8 ? CMBLabN[static_cast<std::size_t>(tag)] : nullptr);
  if (!over) return;
  ReText->hide();
  const QRect r = over->geometry();
  // Label and box are both children of this window, so the label's geometry needs no conversion.
  // The box is at least as tall as its own size hint: a label 18 high with a hint of 24 gives a
  // box 24 high.
  ReText->setGeometry(r.x(), r.y() - 2, r.width(), std::max(r.height(), ReText->sizeHint().height()));
  // Remembers on the box itself which name is being edited; FinishRename reads it back.
  ReText->setProperty("tag", tag);
  // The combination's panel holds just the name and can be copied. A timbre's label also holds
  // bank and number, so its name is taken from the record.
  ReText->setText(tag == kCombiNameTag ? over->text()
                                       : ui::NameFromBytes(arranger_.Combi_Type_New.ProgramName(tag)));
  ReText->show();
  ReText->raise();
  ReText->setFocus();
  ReText->selectAll();
}

// Can run twice for one rename, once for Enter and once when the box loses the focus. The hidden
// box marks the rename as done, so the second call returns at once.
void CmbArr::FinishRename() {
  if (ReText->isHidden()) return;
  const int tag = ReText->property("tag").toInt();
  const std::string text = ui::BytesFromText(ReText->text());
  ReText->hide();  // before the redraw: hiding moves the focus, which finishes again
  if (tag == kCombiNameTag) {
    arranger_.RenameCombi(text);
    CmbPnameN->setText(ui::NameFromBytes(arranger_.Combi_Type_New.Name));
  } else if (tag >= 0 && tag < 8) {
    // A timbre's new name is part of a longer label, so the destination is drawn again instead of
    // patching the text.
    arranger_.RenameTimbre(tag, text);
    ShowDestination();
  }
}

// Lists the combinations that use the program at timbre i's destination location, with their count
// below. The list is hidden while it is filled, so it is not repainted for each added line. No
// match leaves an empty list and the count 0.
void CmbArr::ShowCombisUsing(int i) {
  if (!arranger_.HasDestination()) return;
  List1->hide();
  List1->clear();
  const Triton_Combi_Class& d = arranger_.Combi_Type_New;
  SSComb->setText(ui::NameFromBytes(d.BankName(i) + ":" + d.ProgramNo(i)) + "\nUsed in Combinations:");
  const std::vector<std::string> lines = arranger_.CombisUsing(i);
  for (const std::string& line : lines) List1->addItem(ui::NameFromBytes(line));
  InCmb->setText(QString::number(lines.size()));
  List1->show();
}

void CmbArr::Write() {
  if (!arranger_.HasDestination()) return;
  // Position in the array is the timbre number: with the boxes of timbres 0 and 3 ticked, only
  // entries 0 and 3 are true. The boxes are read at this moment, so the last clicks count.
  std::array<bool, 8> ticks{};
  for (std::size_t i = 0; i < 8; ++i) ticks[i] = Check1[i]->isChecked();
  arranger_.Write(ticks);
}

// Serves both sides. The record supplies the contents, and the caption panel supplies just the
// suggested file name. An empty record or a cancelled dialog writes nothing.
void CmbArr::Save(const Triton_Combi_Class& combi, ValueLabel* caption) {
  if (combi.CData.empty()) return;
  std::string path = RecordFileName(Trimmed(caption->Text()));
  if (!app_.FileDialogs().ShowFileDialog(47, path, "save")) return;
  SaveFileReporting(path, ArrangementFileText(combi.CData), app_.Ui());
}

void CmbArr::Load() {
  std::string path;
  if (!app_.FileDialogs().ShowFileDialog(46, path, "open")) return;
  // Set before the file is read, so LastLoadedFile names the chosen file even when its contents
  // are then refused.
  lastFile_ = path;
  const Bytes block = Load_Arr_Files(path, app_.Profile(), app_.Ui());
  // An unreadable file or a refused block ends here, with the source panels still showing what
  // they showed before.
  if (block.empty() || !arranger_.SetSource(block)) return;
  FillCombiProperty(app_, *this, arranger_.Combi_Type_Arr, block);
}

void CmbArr::OpenProgramSelect(int i) {
  if (!arranger_.HasDestination()) return;
  // The picker is shared with the default programs window, so its callback is set on every
  // opening. A missing window, or one of another class, makes the cast null and the click does
  // nothing.
  auto* picker = dynamic_cast<Cmb_PrgSel*>(app_.Windows().Get(WindowId::Cmb_PrgSel));
  if (!picker) return;
  // The picker may outlive this window. QPointer turns null when the window is destroyed, and the
  // callback then does nothing instead of calling into a dead object.
  QPointer<CmbArr> self(this);
  picker->SetNewProgramDes = [self](int t, int bn, int pr) {
    if (self) self->SetNewProgramDes(t, bn, pr);
  };
  // Modes 1 to 8 stand for timbres 0 to 7 here; the default programs window uses modes from 100
  // upwards on the same picker.
  picker->ShowMe(i + 1, this);
}

void CmbArr::OpenCombiPicker() {
  if (!arranger_.HasDestination()) return;
  auto* picker = dynamic_cast<Cmb_Cmb_Sel*>(app_.Windows().Get(WindowId::Cmb_Sel));
  if (!picker) return;
  QPointer<CmbArr> self(this);
  // Set on every opening, with the same QPointer guard as in OpenProgramSelect.
  picker->ChangeCMB = [self](int bn, int pr) {
    if (self) self->ChangeCMB(bn, pr);
  };
  picker->ShowMe(0, 0, 0, this);
}

bool CmbArr::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the rename box finishes the rename and goes no further (the
  // window would close); Esc, which gives the old name back, is the box's
  // own (EditBox).
  if (watched == ReText && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Qt reports the main key as Key_Return and the keypad key as Key_Enter, so both are tested.
    // Returning true stops the event here.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FinishRename();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void InstallCombiArranger(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::CmbArr, TopLevelFactory<CmbArr>(app, owner));
}

void ShowCombiArranger(Application& app, std::string_view data) {
  // A null result of Get or of the cast means there is no arranger to open, and the request is
  // dropped.
  if (auto* w = dynamic_cast<CmbArr*>(app.Windows().Get(WindowId::CmbArr))) w->ShowMe(data);
}

}  // namespace pel
