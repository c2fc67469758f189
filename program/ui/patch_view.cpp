/*
 * Shows bank listings and exported patch scripts as text in one box, which can then be restyled or
 * printed. Menu entries carry a bank index to a listing method, which builds the text and replaces
 * the contents of the box. Exports take their target paths from the shared settings; when a path
 * is empty, the matching create method asks for one and then exports itself. The Cubase options
 * must be copied to the export service before each Cubase export, because the service reads them
 * from its own fields.
 */
#include "program/ui/patch_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QCloseEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <filesystem>

#include "app/application.h"
#include "app/file_dialog.h"
#include "app/ui/text.h"
#include "program/patch_list.h"
#include "tools/export_services.h"

namespace pel {

PatchView::PatchView(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::PatchView, .Close = ClosePolicy::DeleteOnClose, .ShortcutNumber = 0}),
      app_(app) {
  setObjectName("PatchView");
  setWindowTitle("Patch View");
  const ModelProfile& p = app_.Profile();
  const bool exbModel = p.ModelCode == kModelTritonRack || p.ModelCode == kModelTritonStudio;

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  Bar = new QMenuBar(this);
  v->setMenuBar(Bar);
  mnuFile = Bar->addMenu("&File");
  mnuFnt = mnuFile->addAction("Fo&nt", this, [this] { ChooseFont(); });
  mnuPS = mnuFile->addAction("Print Setup", this, [this] { PrintSetup(); });
  mnuP = mnuFile->addAction("&Print", this, [this] { Print(); });
  mnuCCP = mnuFile->addAction("Create Cubase Patchname file", this, [this] { CreateCubaseFile(); });
  mnuWCC = mnuFile->addAction("Create Cakewalk Instrument file", this, [this] { CreateCakewalkFile(); });
  mnuE = mnuFile->addAction("E&xit", this, [this] { UnloadWindow(); });

  mnuPrograms = Bar->addMenu("&Programs");
  auto addProgram = [this](const QString& caption, int b) {
    mnuPrograms->addAction(caption, this, [this, b] { ListProgramBank(b); });
  };
  // An action's position in this menu must equal its bank index, since ListProgramBank looks up
  // the caption with items[b]. GM therefore sits at ProgramBankCount and the extra banks follow
  // from one higher: with a count of 5, GM is 5 and the first extra bank is 6.
  for (int b = 0; b < p.ProgramBankCount; ++b) addProgram(QString("Program Bank &%1").arg(QChar('A' + b)), b);
  addProgram("Program Bank G&M", p.ProgramBankCount);
  if (exbModel)
    for (int i = 0; i < p.ExbBankCount; ++i)
      addProgram(p.IsExtreme ? QString("Program Bank %1").arg(QChar('H' + i)) : QString("Program Bank EXB-%1").arg(QChar('A' + i)),
                 p.ProgramBankCount + 1 + i);
  mnuCombis = Bar->addMenu("&Combinations");
  auto addCombi = [this](const QString& caption, int b) {
    mnuCombis->addAction(caption, this, [this, b] { ListCombiBank(b); });
  };
  // There is no GM entry among the combinations, so the extra banks start directly at
  // CombiBankCount and positions still equal indexes.
  for (int b = 0; b < p.CombiBankCount; ++b) addCombi(QString("Combi Bank &%1").arg(QChar('A' + b)), b);
  if (exbModel)
    for (int i = 0; i < p.ExbBankCount; ++i)
      addCombi(p.IsExtreme ? QString("Combi Bank %1").arg(QChar('H' + i)) : QString("Combi Bank EXB-%1").arg(QChar('A' + i)),
               p.CombiBankCount + i);
  // Not attached to the menu bar; ListProgramBank pops it up at the mouse pointer when the GM
  // entry is chosen.
  mnuGMPopup = new QMenu("GM", this);
  mnuGMPopup->addAction("GM", this, [this] { ListGmBank(0); });
  for (int g = 1; g <= 9; ++g) mnuGMPopup->addAction(QString("Bank g %1").arg(g), this, [this, g] { ListGmBank(g); });
  mnuGMPopup->addAction("Bank g d", this, [this] { ListGmBank(10); });

  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  // A fixed-pitch font without wrapping keeps text that is aligned with spaces in its columns.
  Text1->setFont(QFont("Monospace", 9));
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  v->addWidget(Text1, 1);
  auto* row = new QHBoxLayout;
  CatCheck = new QCheckBox("Display Categories", this);
  row->addWidget(CatCheck);
  auto* frame = new QGroupBox("Script Options", this);
  auto* f = new QHBoxLayout(frame);
  Check1 = new QCheckBox("Banks", frame);
  Check2 = new QCheckBox("Categories", frame);
  Check3 = new QCheckBox(p.IsExtreme ? "Include H...N Banks" : "Include EXP Banks", frame);
  Check3->setVisible(exbModel);
  Check4 = new QCheckBox("Include All GM Banks", frame);
  Command1 = new QPushButton("Cubase", frame);
  Command2 = new QPushButton("Cakewalk", frame);
  LabelMP = new QLabel("()", frame);
  for (QWidget* w : std::initializer_list<QWidget*>{Check1, Check2, Check3, Check4, Command1, Command2, LabelMP})
    f->addWidget(w);
  row->addWidget(frame, 1);
  v->addLayout(row);

  // The two boxes exclude each other by hand. The clicked signal comes from the user only, so the
  // setChecked calls here and in showEvent do not write the setting again. Unticking a box leaves
  // the stored grouping as it is.
  connect(Check1, &QCheckBox::clicked, this, [this](bool on) {
    if (!on) return;
    Check2->setChecked(false);
    app_.Config().PatchScriptGrouping = 0;
  });
  connect(Check2, &QCheckBox::clicked, this, [this](bool on) {
    if (!on) return;
    Check1->setChecked(false);
    app_.Config().PatchScriptGrouping = 1;
  });
  connect(Command1, &QPushButton::clicked, this, [this] { ExportCubase(); });
  connect(Command2, &QPushButton::clicked, this, [this] { ExportCakewalk(); });

  resize(720, 560);
}

// QPrinter is a complete type at this point, which destroying the object held by printer_
// requires.
PatchView::~PatchView() = default;

// Reads the settings anew at each show, so changes made elsewhere while the window was hidden
// appear in the boxes, tooltips and bank map label. A grouping other than 0 or 1 leaves both boxes
// clear.
void PatchView::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  const Settings& s = app_.Config();
  Check1->setChecked(s.PatchScriptGrouping == 0);
  Check2->setChecked(s.PatchScriptGrouping == 1);
  Command1->setToolTip(ui::TextFromBytes(s.CubaseScriptPath));
  Command2->setToolTip(ui::TextFromBytes(s.CakewalkScriptPath));
  LabelMP->setText(s.BankSelectMap == 1 ? "(Using KORG Bank Map)" : "(Using GM Bank Map)");
}

void PatchView::SetText(const std::string& text) {
  Text1->clear();
  Text1->setPlainText(ui::TextFromBytes(text));
}

void PatchView::ListProgramBank(int b) {
  const QList<QAction*> items = mnuPrograms->actions();
  const QString caption = b < items.size() ? items[b]->text() : QString();
  // The bank letter is the last character of the caption: "Program Bank &A" and "Program Bank
  // EXB-A" both give A. Renaming a menu entry so that it ends differently changes the title and
  // the letter passed to the listing.
  const QChar letter = caption.isEmpty() ? QChar(' ') : caption.back();
  setWindowTitle("Patch View - Program Bank " + QString(letter));
  // For GM only the title changes at once; the text stays until an entry of the popup calls
  // ListGmBank.
  if (b == app_.Profile().ProgramBankCount) {
    mnuGMPopup->popup(QCursor::pos());
    return;
  }
  SetText(ProgramBankListing(app_.Image(), app_.Profile(), b, static_cast<char>(letter.toLatin1()), CatCheck->isChecked()));
}

// Works like ListProgramBank, with the caption's last character as the letter, but each index
// leads straight to a listing.
void PatchView::ListCombiBank(int b) {
  const QList<QAction*> items = mnuCombis->actions();
  const QString caption = b < items.size() ? items[b]->text() : QString();
  const QChar letter = caption.isEmpty() ? QChar(' ') : caption.back();
  setWindowTitle("Patch View - Combi Bank " + QString(letter));
  SetText(CombiBankListing(app_.Image(), app_.Profile(), b, static_cast<char>(letter.toLatin1()), CatCheck->isChecked()));
}

void PatchView::ListGmBank(int g) {
  setWindowTitle("Patch View - " + ui::TextFromBytes(GmBankTitle(g)));
  SetText(GmBankListing(app_.Image(), app_.Profile(), g, CatCheck->isChecked()));
}

void PatchView::ShowExport(const std::string& text) {
  Text1->setEnabled(true);
  SetText(ShownExportText(text));
}

void PatchView::TakeScriptOptions() {
  // isVisibleTo asks whether the box would show if this window did, so the answer does not depend
  // on the window being open. On models where the box is hidden the option is off whatever its
  // tick.
  app_.Exports().IncludeExpBanks = Check3->isVisibleTo(this) && Check3->isChecked();
  app_.Exports().IncludeAllGmBanks = Check4->isChecked();
}

void PatchView::ExportCubase() {
  // CreateCubaseFile exports by itself once a path is chosen, so returning here avoids a second
  // export.
  if (app_.Config().CubaseScriptPath.empty()) {
    CreateCubaseFile();
    return;
  }
  TakeScriptOptions();
  ShowExport(app_.Exports().ExportCubaseScript(true));
}

void PatchView::ExportCakewalk() {
  if (app_.Config().CakewalkScriptPath.empty()) {
    CreateCakewalkFile();
    return;
  }
  ShowExport(app_.Exports().ExportCakewalkInstruments());
}

namespace {

// The path the save dialog proposes: a relative script path lies in the
// working folder.
std::string ProposedScriptPath(const Application& app, const std::string& path) {
  std::filesystem::path p(path);
  // A bare name such as "x.txt" becomes a path inside the working folder, while an absolute path
  // passes unchanged.
  if (p.is_relative()) p = app.WorkingFolder() / p;
  return p.string();
}

}  // namespace

void PatchView::CreateCubaseFile() {
  // A reference into the settings, so assigning to it changes the stored path itself.
  std::string& path = app_.Config().CubaseScriptPath;
  // Five characters is the shortest name with this extension, as in "a.txt"; anything shorter is
  // replaced by the model name.
  if (path.size() < 5) {
    app_.Ui().ShowMessage("Cubase script should be created in \n...\\CubaseXX\\Scripts\\patchnames folder");
    path = app_.Profile().ModelName + ".txt";
  }
  FileChooserRequest r;
  r.Save = true;
  r.Title = "Create Cubase Patchname File";
  r.Filter = "Cubase Patchname File (*.txt)|*.txt|";
  r.DefaultExtension = "txt";
  // The dialog works on a copy, so cancelling it does not touch path and exports nothing.
  std::string chosen = ProposedScriptPath(app_, path);
  if (!app_.FileDialogs().ShowOwnFileDialog(r, chosen)) return;
  path = chosen;
  Command1->setToolTip(ui::TextFromBytes(path));
  TakeScriptOptions();
  // The path must be stored and the options copied before this call, as neither is passed as an
  // argument.
  ShowExport(app_.Exports().ExportCubaseScript(true));
}

void PatchView::CreateCakewalkFile() {
  std::string& path = app_.Config().CakewalkScriptPath;
  // Fewer than four characters cannot even hold ".ins", so the model name supplies a default.
  if (path.size() < 4) path = app_.Profile().ModelName + ".ins";
  FileChooserRequest r;
  r.Save = true;
  r.Title = "Create Cakewalk Instrument file";
  r.Filter = "Cakewalk Instrument File (*.ins)|*.ins|";
  r.DefaultExtension = "ins";
  std::string chosen = ProposedScriptPath(app_, path);
  if (!app_.FileDialogs().ShowOwnFileDialog(r, chosen)) return;
  path = chosen;
  Command2->setToolTip(ui::TextFromBytes(path));
  ShowExport(app_.Exports().ExportCakewalkInstruments());
}

void PatchView::ChooseFont() {
  // Lives until the method returns and so covers the font dialog as well as the colour dialog.
  ModalScope modal(app_.Windows());
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, Text1->font(), this, "Font");
  if (!ok) return;
  Text1->setFont(f);
  // The colour of the text, as the font dialog of old offered with it.
  const QColor now = Text1->palette().color(QPalette::Text);
  const QColor c = QColorDialog::getColor(now, this, "Font Colour");
  // Cancelling the colour dialog yields an invalid colour; the font chosen before it stays
  // applied.
  if (!c.isValid()) return;
  QPalette pal = Text1->palette();
  pal.setColor(QPalette::Text, c);
  Text1->setPalette(pal);
}

// Created on first use and kept, so that what the user picks in PrintSetup still holds when Print
// runs. printer_ keeps ownership; callers must not delete the result.
QPrinter* PatchView::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return printer_.get();
}

bool PatchView::PrintSetup() {
  QPrintDialog dialog(Printer(), this);
  dialog.setWindowTitle("Print Setup");
  ModalScope modal(app_.Windows());
  return dialog.exec() == QDialog::Accepted;
}

void PatchView::Print() {
  QPrinter* printer = Printer();
  // No printer chosen and none on the system: ask for one (or a file).
  if (printer->outputFileName().isEmpty() && (!printer->isValid() || printer->printerName().isEmpty()))
    if (!PrintSetup()) return;
  // Set only after a possible setup dialog, so that dialog does not appear under a wait cursor.
  // Override cursors stack, and a return added before the restore would leave this one in place.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Prints a separate document made from the plain text. Only font family, point size and bold are
  // carried over, so the colour chosen for the box does not reach the paper.
  QTextDocument doc;
  QFont f(Text1->font().family());
  f.setPointSizeF(Text1->font().pointSizeF());
  f.setBold(Text1->font().bold());
  doc.setDefaultFont(f);
  doc.setPlainText(Text1->toPlainText());
  doc.print(printer);
  QApplication::restoreOverrideCursor();
}

// Uses the same window id as the constructor's FrameWindow settings; change both together.
void InstallPatchView(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::PatchView, TopLevelFactory<PatchView>(app, owner));
}

}  // namespace pel
