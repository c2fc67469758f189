/*
 * Builds and fills a read-only panel that sums up one combination, and runs a modal dialog in
 * which the user picks a combination location. For the panel, a record is fetched as bytes, parsed
 * by a Triton_Combi_Class object and copied into labels and lamps that were created beforehand
 * under fixed indices. The building and the filling code must therefore agree on those indices.
 * The dialog keeps a bank and a number as its state; the bank buttons and the list change them,
 * and OK hands them to a callback.
 */
#include "combi/ui/combi_property.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/formatters.h"
#include "app/key_routing.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "app/ui/text.h"
#include "app/ui/window_placement.h"
#include "combi/combi_arranger.h"
#include "files/image_parts.h"

namespace pel {
namespace {

ValueLabel* Label(QWidget* parent, int width) {
  auto* l = new ValueLabel(parent);
  l->setMinimumWidth(width);
  l->setStyleSheet("background: black; color: rgb(0,255,0); padding: 1px;");
  return l;
}

// A style sheet is replaced as a whole, so the background and padding set by Label are repeated
// here; leaving them out would drop them on the first colour change.
void SetColour(ValueLabel* l, int r, int g, int b) {
  l->setStyleSheet(QString("background: black; color: rgb(%1,%2,%3); padding: 1px;").arg(r).arg(g).arg(b));
}

}  // namespace

// Row 0 holds name and category, rows 1 to 8 the eight timbres, and the effect controls follow
// from row 9. The widget passes itself twice to AddCombiEffectControls: as parent of the new
// controls and as the structure that stores their pointers.
CombiSummary::CombiSummary(Application& app, QWidget* parent) : QWidget(parent), pictures_(LoadInterfacePictures()) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  CmbPname = Label(this, 200);
  CmbPname->setText("---");
  CmbPCat = Label(this, 140);
  CmbPCat->setText("---");
  grid->addWidget(CmbPname, 0, 0);
  grid->addWidget(CmbPCat, 0, 1);
  for (int i = 0; i < 8; ++i) {
    CMBLab[static_cast<std::size_t>(i)] = Label(this, 260);
    CHProgram[static_cast<std::size_t>(i)] = Label(this, 140);
    grid->addWidget(CMBLab[static_cast<std::size_t>(i)], 1 + i, 0);
    grid->addWidget(CHProgram[static_cast<std::size_t>(i)], 1 + i, 1);
  }
  int row = 9;
  AddCombiEffectControls(app, this, grid, row, pictures_, *this);
}

// Appends the effect and arpeggiator rows to a caller's grid. The row counter is a reference and
// moves on with every line added: starting at 9, the captions land on 9, 15 and 18, the last
// arpeggiator on 21, and the caller gets 22 back. ShowCombiEffects later writes to the controls by
// the indices given here.
void AddCombiEffectControls(Application& app, QWidget* parent, QGridLayout* grid, int& row,
                            const InterfacePictures& pictures, CombiPanelControls& c) {
  auto lamp = [&](const std::array<QPixmap, 2>& set, const char* tip) {
    auto* s = new SwitchImage(SwitchKind::Lamp, parent);
    s->SetPictures({set[0], set[1]});
    s->setToolTip(tip);
    return s;
  };
  // The text label and the lamp take separate indices, v and sIndex, though the callers here pass
  // the same number for both.
  auto effectRow = [&](int v, int sIndex, const std::array<QPixmap, 2>& set, const char* tip) {
    auto* box = new QHBoxLayout;
    c.ParS[sIndex] = lamp(set, tip);
    c.ParV[v] = Label(parent, 220);
    box->addWidget(c.ParS[sIndex]);
    box->addWidget(c.ParV[v], 1);
    grid->addLayout(box, row++, 0, 1, 2);
  };
  auto caption = [&](const char* text) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet("font-weight: bold;");
    grid->addWidget(l, row++, 0, 1, 2);
  };
  caption("Inserts");
  const bool le = app.Profile().IsLE();
  // All five insert rows are created on every model, so their indices exist everywhere; on an LE,
  // rows 1 to 4 are merely hidden.
  for (int i = 0; i < 5; ++i) {
    effectRow(i, i, pictures.MagentaLed, "Insert FX ON/OFF");
    if (le && i > 0) {
      c.ParS[i]->hide();
      c.ParV[i]->hide();
    }
  }
  caption("Multi FX");
  effectRow(5, 5, pictures.GreenLed, "FX 1 ON/OFF");
  effectRow(6, 6, pictures.GreenLed, "FX 2 ON/OFF");
  caption("Arpeggios");
  auto* arp = new QHBoxLayout;
  c.ArpS[0] = lamp(pictures.RedLed, "Arp ON/OFF");
  c.bpm = Label(parent, 60);
  c.bpm->setToolTip("Tempo");
  arp->addWidget(c.ArpS[0]);
  arp->addWidget(c.bpm);
  arp->addStretch(1);
  grid->addLayout(arp, row++, 0, 1, 2);
  for (int k = 0; k < 2; ++k) {
    auto* box = new QHBoxLayout;
    c.ArpS[static_cast<std::size_t>(1 + k)] = lamp(pictures.OnOff, k == 0 ? "Arp A ON/OFF" : "Arp B ON/OFF");
    // Gives index 98 for the first arpeggiator and 108 for the second, the same numbers
    // ShowCombiEffects uses. Their lamps are ArpS 1 and 2, because ArpS 0 is the common switch.
    c.ParV[98 + 10 * k] = Label(parent, 200);
    box->addWidget(c.ArpS[static_cast<std::size_t>(1 + k)]);
    box->addWidget(c.ParV[98 + 10 * k], 1);
    grid->addLayout(box, row++, 0, 1, 2);
  }
}

// Parses the record into the caller's object first, since every getter below reads from it. Data
// must hold a complete enough record; both ShowCombiProperty functions check the length before
// calling.
void FillCombiProperty(Application& app, CombiPanelControls& w, Triton_Combi_Class& o, std::string_view data) {
  o.Initialize(data);
  for (int i = 0; i < 8; ++i) {
    ValueLabel* lab = w.CMBLab[static_cast<std::size_t>(i)];
    ValueLabel* cat = w.CHProgram[static_cast<std::size_t>(i)];
    lab->setText(ui::NameFromBytes(" " + o.BankName(i) + ":" + o.ProgramNo(i) + "  " + o.ProgramName(i)));
    cat->setText(ui::NameFromBytes(" " + o.ProgramCat(i)));
    // A timbre whose status is on is drawn in dark green in both columns; the others get the
    // brighter greens.
    if (o.StatusOn(i) != 0) {
      SetColour(lab, 0, 128, 0);
      SetColour(cat, 0, 128, 0);
    } else {
      SetColour(lab, 0, 255, 0);
      SetColour(cat, 0, 192, 0);
    }
  }
  w.CmbPname->setText(ui::NameFromBytes(o.Name));
  w.CmbPCat->setText(ui::NameFromBytes(o.Category()));
  ShowCombiEffects(app, w, o);
}

// Refreshes the effect part alone from an object that is already initialised. The controls must
// have been made by AddCombiEffectControls.
void ShowCombiEffects(Application& app, CombiPanelControls& w, const Triton_Combi_Class& o) {
  for (int m = 0; m < 2; ++m) {
    w.ParV[5 + m]->SetText(" " + o.MultiFX(m));
    w.ParS[5 + m]->SetState(o.MultiFXOn(m));
  }
  // An LE shows one insert, matching the rows left visible when the panel was built; the hidden
  // ones are not written.
  const int inserts = app.Profile().IsLE() ? 1 : 5;
  for (int i = 0; i < inserts; ++i) {
    w.ParV[i]->SetText(" " + o.InsertFX(i));
    w.ParS[i]->SetState(o.InsertFXOn(i));
  }
  w.ParV[98]->SetText(" " + o.Arpeggio(0));
  w.ArpS[1]->SetState(o.ArpeggioOn(0));
  w.ParV[108]->SetText(" " + o.Arpeggio(1));
  w.ArpS[2]->SetState(o.ArpeggioOn(1));
  w.ArpS[0]->SetState(o.ArpeggioABOn());
  w.bpm->SetText(o.ArpBpm());
}

// ---------------------------------------------------------------------------

PROP_CMB::PROP_CMB(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::PROP_CMB,
                   .Esc = EscAction::Unload,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ReturnAsEsc = true,
                   .ShortcutNumber = kNoShortcutWindow}),
      app_(app) {
  setWindowTitle("Combination Property");
  auto* top = new QVBoxLayout(this);
  summary_ = new CombiSummary(app, this);
  top->addWidget(summary_);
}

PROP_CMB::~PROP_CMB() = default;

void ShowCombiProperty(Application& app, int bank, int number) {
  // Bank -1: the current combination, as received, else as the image holds it.
  const EditState& e = app.State().Edit;
  // An explicit bank reads the image. With a negative bank the number argument is ignored: the
  // received edit data wins, and if that is empty the image is read at the current bank and
  // number.
  const Bytes data = bank >= 0                  ? app.Image().Combi(bank, number)
                     : !e.CurrentCombi.empty() ? e.CurrentCombi
                                               : app.Image().Combi(e.CurrentCombiBank, e.CurrentCombiNumber);
  // A record that ends before the category field cannot be summarised, so the function returns
  // before touching the window, and whatever it showed stays.
  if (static_cast<int>(data.size()) < app.Profile().Combi.CategoryOffset) return;
  auto* w = dynamic_cast<PROP_CMB*>(app.Windows().Get(WindowId::PROP_CMB));
  if (!w) return;
  Triton_Combi_Class object(app.State());
  FillCombiProperty(app, *w->Summary(), object, data);
  w->setWindowTitle(ui::NameFromBytes(data.substr(0, 16)) + "   Combination Property");
  w->ShowWindow();
}

// Variant for a record from any image. Bank -1 means the current combination just for the
// application's own image, told apart by address; for other images the cell check decides.
void ShowCombiProperty(Application& app, const TritonImage& image, int bank, int number, int kind) {
  if (&image == &app.Image() && bank == -1) {
    ShowCombiProperty(app, bank, number);
    return;
  }
  if (!TritonImage::ValidCombiCell(bank, number)) return;
  Bytes data = image.Combi(bank, number);
  // Another image may store records in a different width, so its data is converted to the model's
  // layout before the length check and the parsing, which both rely on the profile's offsets.
  if (&image != &app.Image()) data = ConvertCombiForWidth(app.Profile(), data, RecordWidth::Model);
  if (static_cast<int>(data.size()) < app.Profile().Combi.CategoryOffset) return;
  auto* w = dynamic_cast<PROP_CMB*>(app.Windows().Get(WindowId::PROP_CMB));
  if (!w) return;
  Triton_Combi_Class object(app.State());
  FillCombiProperty(app, *w->Summary(), object, data);
  w->setWindowTitle(ui::NameFromBytes(data.substr(0, 16)) + "   Combination Property");
  // For kind 1 the window is re-owned by the Bank Manager if that is loaded and not the owner
  // already. It is hidden for the change, and ShowWindow below brings it back.
  if (kind == 1)
    if (auto* manager = dynamic_cast<QWidget*>(app.Windows().Loaded(WindowId::Tri_Load));
        manager && w->parentWidget() != manager) {
      // Above the Bank Manager, which may hold the input.
      w->hide();
      SetWindowOwner(w, manager);
    }
  w->ShowWindow();
}

// ---------------------------------------------------------------------------

Cmb_Cmb_Sel::Cmb_Cmb_Sel(Application& app, QWidget* parent)
    : QDialog(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::Cmb_Sel, .Esc = EscAction::None, .ShortcutNumber = kNoShortcutWindow}),
      app_(app) {
  setWindowTitle("Select new Combi location");
  setModal(true);
  auto* top = new QVBoxLayout(this);
  auto* banks = new QHBoxLayout;
  const ModelProfile& p = app.Profile();
  const int c = p.CombiBankCount, e = p.ExbBankCount;
  // The index captured by each button is also its position in SSbnk, which SelectBank relies on,
  // so buttons must be added in bank order. With four normal banks, A to D are 0 to 3, xA is 4 and
  // xB is 5.
  auto add = [&](const QString& caption, int index, int gap) {
    auto* b = new QPushButton(caption, this);
    b->setFixedWidth(34);
    // Push buttons in a QDialog are auto-default, so without this Return could press a focused
    // bank button.
    b->setAutoDefault(false);
    if (gap) banks->addSpacing(gap);
    banks->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, index] { SelectBank(index); });
    SSbnk.push_back(b);
  };
  for (int i = 0; i < c; ++i) add(QString(QChar('A' + i)), i, 0);
  const bool extreme = app.State().Run.ExtremeFeatures;
  add(extreme ? "H" : "xA", c, 8);
  for (int j = 1; j < e; ++j) add(extreme ? QString(QChar(72 + j)) : "x" + QString(QChar('A' + j)), c + j, 0);
  banks->addStretch(1);
  top->addLayout(banks);
  Combo1 = new QListWidget(this);
  Combo1->setMinimumSize(300, 300);
  top->addWidget(Combo1);
  // Row -1 means no current item and must not overwrite the chosen number.
  connect(Combo1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) number_ = row;
  });
  auto* buttons = new QHBoxLayout;
  Command1 = new QPushButton("&Cancel", this);
  Command2 = new QPushButton("&OK", this);
  buttons->addStretch(1);
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  top->addLayout(buttons);
  connect(Command1, &QPushButton::clicked, this, [this] { done(0); UnloadWindow(); });
  connect(Command2, &QPushButton::clicked, this, &Cmb_Cmb_Sel::OkClicked);
}

// Blocks until the dialog closes. The visibility test prevents a nested exec. The owner is fetched
// beforehand because the buttons unload this window while exec is still running, and QPointer
// becomes null if the owner is deleted meanwhile. The inner braces end the modal scope before
// focus returns to the owner.
void Cmb_Cmb_Sel::ShowWindow() {
  if (isVisible()) return;
  const QPointer<QWidget> owner = parentWidget();
  {
    ModalScope modal(app_.Windows());
    exec();
  }
  ReturnToWindow(owner);
}

// Sets the state before SelectBank, which carries number_ over while filling the list. Mode 0
// makes OK report the choice through ChangeCMB.
void Cmb_Cmb_Sel::ShowMe(int mode, int bank, int number, QWidget* owner) {
  if (owner && owner != parentWidget()) SetWindowOwner(this, owner);
  mode_ = mode;
  bank_ = bank;
  number_ = number;
  SelectBank(bank);
  ShowWindow();
}

// Switches the list to bank i while keeping the number: with 5 chosen in bank A, a click on B
// leads to B and 5. An index without a button is ignored, and a refused bank returns before the
// highlight or the list changes.
void Cmb_Cmb_Sel::SelectBank(int i) {
  if (i < 0 || i >= static_cast<int>(SSbnk.size())) return;
  // The "xA" button stands on every model; a model without EXB banks has
  // no such bank to write to.
  if (RefuseMissingCombiBank(app_, i)) return;
  for (std::size_t k = 0; k < SSbnk.size(); ++k)
    SSbnk[k]->setStyleSheet(static_cast<int>(k) == i ? "color: rgb(255,0,0); font-weight: bold;" : "color: black;");
  bank_ = i;
  const int keep = number_;
  Combo1->hide();
  // Clearing and refilling can move the current row; blocked signals keep that from reaching the
  // handler that writes number_.
  Combo1->blockSignals(true);
  Combo1->clear();
  const ModelProfile& p = app_.Profile();
  // Normal banks get their letter from the index, the rest from the profile's table, counted from
  // the first EXB bank. With four normal banks, index 5 reads entry 1; the clamp keeps the entry
  // within 0 to 7.
  const std::string label = i < p.CombiBankCount ? std::string(1, static_cast<char>('A' + i))
                                                 : p.ExbBankLetters[static_cast<std::size_t>(
                                                       std::clamp(i - p.CombiBankCount, 0, 7))];
  for (int n = 0; n < 128; ++n) {
    Combo1->addItem(ui::NameFromBytes(label + Digits3(n) + " " + GetCombiName(app_.Image().Combi(i, n))));
  }
  Combo1->blockSignals(false);
  number_ = keep;
  Combo1->show();
}

// The callback runs before the dialog closes, so it still executes inside the modal scope. In
// other modes, or with no callback set, OK just closes with result 1.
void Cmb_Cmb_Sel::OkClicked() {
  if (mode_ == 0 && ChangeCMB) ChangeCMB(bank_, number_);
  done(1);
  UnloadWindow();
}

}  // namespace pel
