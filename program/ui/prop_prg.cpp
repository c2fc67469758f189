/*
 * Builds the property window for one program, fills it from a raw program record and lists the
 * combinations that use that program. ShowProgramProperty is the way in: it fetches the record,
 * has FillProgramProperty decode it into the labels and lamps, then records where the program came
 * from and settles owner and modality before showing. The bank, number, kind and image left in the
 * window are what ListCombinations later searches with, so they must be set together. The
 * constructor also plugs a refresh into the transfer links, and closing the window takes it out
 * again.
 */
#include "program/ui/prop_prg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "app/application.h"
#include "app/ui/text.h"
#include "app/ui/value_controls.h"
#include "app/ui/window_placement.h"
#include "files/bank_manager.h"
#include "files/bank_manager_images.h"
#include "files/combis_using_program.h"
#include "files/image_parts.h"
#include "files/ui/bank_manager_window.h"
#include "midi/transfers.h"
#include "program/program_editor.h"
#include "program/triton_prog_class.h"

namespace pel {
namespace {

constexpr const char* kPanelStyle = "background: black; color: rgb(0,255,0); padding: 1px;";

ValueLabel* Panel(QWidget* parent, int width, const char* text = "") {
  auto* l = new ValueLabel(parent);
  l->setMinimumWidth(width);
  l->setStyleSheet(kPanelStyle);
  l->setText(text);
  return l;
}

QLabel* Caption(QWidget* parent, const char* text) {
  auto* l = new QLabel(text, parent);
  l->setStyleSheet("font-weight: bold;");
  return l;
}

// The Bank Manager's images and the editor's: the only images a search may
// look through.
bool KnownImage(Application& app, const TritonImage* image) {
  // ListCombinations calls this before it dereferences the stored image pointer. The window
  // doesn't own that image, so a pointer that matches none of the current images must not be
  // followed.
  if (!image) return false;
  return image == &app.Image() || app.State().BankManager.IsWorkingImage(image);
}

}  // namespace

PROP_PRG::PROP_PRG(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::PROP_PRG,
                   .Close = ClosePolicy::DeleteOnClose,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ReturnAsEsc = true,
                   .ShortcutNumber = 0}),
      app_(app),
      pictures_(LoadInterfacePictures()),
      homeOwner_(parent) {
  // The hook is dropped both on unloading and in the destructor, because its lambda captures this
  // window. Running LetGoOfRefresh twice does no harm.
  Unloading = [this] { LetGoOfRefresh(); };
  setObjectName("PROP_PRG");
  setWindowTitle("Program Property");
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  auto* grid = new QGridLayout;
  top->addLayout(grid);

  PrgPNo = Panel(this, 70, "---");
  PrgPname = Panel(this, 170, "---");
  PrgPCat = Panel(this, 140, "---");
  auto* head = new QHBoxLayout;
  head->addWidget(PrgPNo);
  head->addWidget(PrgPname, 1);
  head->addWidget(PrgPCat);
  int row = 0;
  grid->addLayout(head, row++, 0, 1, 2);

  auto lamp = [this](const std::array<QPixmap, 2>& set, const char* tip) {
    auto* s = new SwitchImage(SwitchKind::Lamp, this);
    s->SetPictures({set[0], set[1]});
    s->setToolTip(tip);
    return s;
  };
  // Puts lamp and text on the same grid row. The shared row counter is captured by reference and
  // moves on once, with the second widget, so the calls must be made in display order.
  auto effectRow = [&](int i, const std::array<QPixmap, 2>& set, const char* tip) {
    ParS[static_cast<std::size_t>(i)] = lamp(set, tip);
    ParV[i] = Panel(this, 240);
    grid->addWidget(ParS[static_cast<std::size_t>(i)], row, 0);
    grid->addWidget(ParV[i], row++, 1);
  };
  grid->addWidget(Caption(this, "Inserts"), row++, 0, 1, 2);
  for (int i = 0; i < 5; ++i) effectRow(i, pictures_.MagentaLed, "Insert FX ON/OFF");
  // Every model but the Triton LE shows its five insert effects.
  if (app_.Profile().IsLE())
    for (int i = 1; i < 5; ++i) {
      ParS[static_cast<std::size_t>(i)]->hide();
      ParV[i]->hide();
    }
  grid->addWidget(Caption(this, "Multi FX"), row++, 0, 1, 2);
  // Slots 5 and 6 follow the five insert slots; FillProgramProperty reaches them as 5 + i.
  effectRow(5, pictures_.GreenLed, "FX 1 ON/OFF");
  effectRow(6, pictures_.GreenLed, "FX 2 ON/OFF");

  grid->addWidget(Caption(this, "Mode"), row++, 0, 1, 2);
  ParV[10] = Panel(this, 240);
  grid->addWidget(ParV[10], row++, 1);
  for (int k = 0; k < 2; ++k) {
    VoiceH[static_cast<std::size_t>(k)] = Panel(this, 240);
    VoiceL[static_cast<std::size_t>(k)] = Panel(this, 240);
    VoiceH[static_cast<std::size_t>(k)]->setToolTip(QString("Oscillator %1 High").arg(k + 1));
    VoiceL[static_cast<std::size_t>(k)]->setToolTip(QString("Oscillator %1 Low").arg(k + 1));
    grid->addWidget(VoiceH[static_cast<std::size_t>(k)], row++, 1);
    grid->addWidget(VoiceL[static_cast<std::size_t>(k)], row++, 1);
  }

  grid->addWidget(Caption(this, "Arpeggio"), row++, 0, 1, 2);
  ArpS[0] = lamp(pictures_.OnOff, "Arpeggiator ON/OFF");
  ParV[98] = Panel(this, 240);
  grid->addWidget(ArpS[0], row, 0);
  grid->addWidget(ParV[98], row++, 1);
  bpm = Panel(this, 70);
  bpm->setToolTip("Tempo");
  grid->addWidget(bpm, row++, 1, Qt::AlignLeft);

  auto* comb = new QHBoxLayout;
  SSComb = new QPushButton("- used in Combinations", this);
  SSComb->setObjectName("SSComb");
  SSComb->setAutoDefault(false);
  InCmb = Panel(this, 40);
  InCmb->setAlignment(Qt::AlignCenter);
  comb->addWidget(SSComb, 1);
  comb->addWidget(InCmb);
  top->addLayout(comb);
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setFont(QFont("Monospace", 9));
  List1->setMinimumHeight(160);
  List1->hide();
  top->addWidget(List1, 1);
  connect(SSComb, &QPushButton::clicked, this, &PROP_PRG::ListCombinations);

  // Bank -1 makes ShowProgramProperty read the current program afresh. The open check keeps an
  // incoming program from bringing up a window the user has closed.
  app_.Transfer().WindowLinks().ProgramProperty = [this] {
    if (app_.Windows().IsOpen(WindowId::PROP_PRG)) ShowProgramProperty(app_, app_.Image(), -1, 0, 0);
  };
}

PROP_PRG::~PROP_PRG() { LetGoOfRefresh(); }

void PROP_PRG::LetGoOfRefresh() {
  // A newer window plugged in its own refresh by now: it stays.
  if (OwnsItsHooks()) app_.Transfer().WindowLinks().ProgramProperty = nullptr;
}

// Searches again on each click for kinds 0 and 1, using the bank and number that
// FillProgramProperty stored. The search runs under a wait cursor, and the list stays hidden until
// it is refilled.
void PROP_PRG::ListCombinations() {
  List1->hide();
  List1->clear();
  // Another kind of owner lists the previous result again.
  if ((ProP_TYPE == 0 || ProP_TYPE == 1) && KnownImage(app_, searchImage_)) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CombisUsingProgram = FindCombisUsingProgram(*searchImage_, app_.Profile(), ProP_Bn, ProP_Pn);
    QApplication::restoreOverrideCursor();
  }
  for (const std::string& item : CombisUsingProgram) {
    const std::string line = CombiUseLine(app_, item);
    if (!line.empty()) List1->addItem(ui::TextFromBytes(line));
  }
  // This counts the search's items, including those CombiUseLine turned into an empty line and the
  // list left out.
  InCmb->SetText(std::to_string(CombisUsingProgram.size()));
  List1->show();
  adjustSize();
}

// Turns an item such as "005012 name" into a list line. With four internal banks, bank 5 is the
// second one after them, giving "EXB-B:012 name", or "I:012 name" on the Extreme; bank 2 gives
// "C:012 name".
std::string CombiUseLine(const Application& app, const std::string& item) {
  if (item.size() < 3) return {};
  const std::string digits = item.substr(0, 3);
  // Without this test atoi would read a non-numeric prefix as 0 and the item would pass for bank
  // A.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return {};
  const int b = std::atoi(digits.c_str());
  const ModelProfile& p = app.State().Profile;
  const int internal = p.CombiBankCount;
  std::string bank;
  if (b >= 0 && b < internal) {
    bank = std::string(1, static_cast<char>('A' + b));
  } else if (b >= internal && b <= 20) {
    // The Extreme letters its EXB combination banks on from its last
    // internal letter's neighbour H, like its program banks.
    bank = p.IsExtreme ? std::string(1, static_cast<char>('H' + b - internal))
                       : "EXB-" + std::string(1, static_cast<char>('A' + b - internal));
  } else {
    return {};
  }
  return bank + ":" + item.substr(3);
}

// Decodes the record through a temporary Triton_Prog_Class and copies the results into the
// widgets. It makes no length check of its own; ShowProgramProperty turns short records away
// first.
void FillProgramProperty(Application& app, PROP_PRG& w, std::string_view program, int bank, int number) {
  Triton_Prog_Class o(app.Profile(), app.Program().Texts());
  o.Initialize(program, bank, number);
  w.PrgPNo->SetText(o.ProgramNum());
  w.SSComb->setText(ui::TextFromBytes(o.ProgramNum() + " - used in Combinations"));
  w.PrgPname->setText(ui::NameFromBytes(o.Name));
  w.PrgPCat->setText(ui::NameFromBytes(o.Category()));
  // These come from the decoder rather than from the arguments, and they are what the combination
  // search uses.
  w.ProP_Bn = o.BankNo;
  w.ProP_Pn = o.ProgNo;
  for (int i = 0; i < 2; ++i) {
    w.ParV[5 + i]->SetText(" " + o.MultiFX(i));
    w.ParS[static_cast<std::size_t>(5 + i)]->SetState(o.MultiFXOn(i));
  }
  // The Triton LE has one insert effect. Its other four rows exist but are hidden, so they are
  // simply not filled.
  const int inserts = app.Profile().IsLE() ? 1 : 5;
  for (int i = 0; i < inserts; ++i) {
    w.ParV[i]->SetText(" " + o.InsertFX(i));
    w.ParS[static_cast<std::size_t>(i)]->SetState(o.InsertFXOn(i));
  }
  w.ParV[98]->SetText(" " + o.Arpeggio());
  w.ArpS[0]->SetState(o.ArpeggioOn());
  w.bpm->SetText(o.ArpBpm());
  w.ParV[10]->SetText(" " + o.OScMODE);
  // A kit or sample name never received holds zero bytes: shown as blanks.
  auto blanked = [](std::string t) {
    std::replace(t.begin(), t.end(), '\0', ' ');
    return t;
  };
  for (std::size_t k = 0; k < 2; ++k) {
    w.VoiceH[k]->SetText(" " + blanked(o.qVoiceH(static_cast<int>(k))));
    w.VoiceL[k]->SetText(" " + blanked(o.qVoiceL(static_cast<int>(k))));
  }
  // The sample lines the oscillator mode uses; any other mode keeps them.
  switch (o.OscModeNumber()) {
    case 0:
      w.VoiceH[0]->setVisible(true);
      w.VoiceL[0]->setVisible(true);
      w.VoiceH[1]->setVisible(false);
      w.VoiceL[1]->setVisible(false);
      break;
    case 1:
      for (std::size_t k = 0; k < 2; ++k) {
        w.VoiceH[k]->setVisible(true);
        w.VoiceL[k]->setVisible(true);
      }
      break;
    // In this mode a single name is shown, in the first oscillator's High line.
    case 2:
      w.VoiceH[0]->setVisible(true);
      w.VoiceL[0]->setVisible(false);
      w.VoiceH[1]->setVisible(false);
      w.VoiceL[1]->setVisible(false);
      break;
    default: break;
  }
}

// Fetches the record, fills the window, then sets title, search data, owner and modality.
// ShowWindow comes last so that the window appears complete.
void ShowProgramProperty(Application& app, const TritonImage& image, int bank, int number, int kind) {
  auto* w = dynamic_cast<PROP_PRG*>(app.Windows().Get(WindowId::PROP_PRG));
  if (!w) return;
  const ModelProfile& p = app.Profile();
  Bytes program;
  // The current program is shown under the slot it was chosen from.
  int shownBank = bank, shownNumber = number;
  // Bank -1 with any image but the editor's leaves the record empty, as an invalid bank or number
  // does below; the length test then ends the call.
  if (bank == -1) {
    if (&image == &app.Image()) {
      program = app.State().Edit.CurrentProgram;
      shownBank = app.State().Edit.CurrentProgramBank;
      shownNumber = app.State().Edit.CurrentProgramNumber;
    }
    w->SSComb->hide();
  } else {
    if (TritonImage::ValidProgramCell(bank, number)) {
      program = image.Program(bank, number);
      // The Bank Manager's images hold full records; the summary reads the
      // model's layout.
      if (&image != &app.Image()) program = ConvertProgramForWidth(p, program, RecordWidth::Model);
    }
    w->SSComb->show();
  }
  // Returning here leaves the labels of the previous program in place and doesn't show the window.
  if (static_cast<int>(program.size()) < p.Program.CategoryOffset) return;
  FillProgramProperty(app, *w, program, shownBank, shownNumber);
  // A Bank Manager image is named after the file it was read from.
  std::string file = image.FileTitle;
  for (int n = 0; n < 2; ++n)
    if (&image == app.State().BankManager.Image(n)) file = app.BankManagerFile(n).NameForUser();
  w->setWindowTitle(ui::NameFromBytes(program.substr(0, 16)) + "   " + ui::TextFromBytes(file));
  // The list and the count belong to the program shown before, so both are cleared until a new
  // search is asked for.
  w->List1->hide();
  w->InCmb->SetText("");
  w->ProP_TYPE = kind;
  // Only the address is kept. The image must outlive its use here or fail the KnownImage test in
  // ListCombinations.
  w->SetSearchImage(&image);

  QWidget* owner = w->HomeOwner();
  Qt::WindowModality modality = Qt::NonModal;
  if (kind == 1) {
    auto* manager = dynamic_cast<Tri_Load*>(app.Windows().Loaded(WindowId::Tri_Load));
    if (manager) {
      // The category as the image's own names give it, when the manager
      // shows them.
      QTableWidget* cats = manager->TRMGrid[4];
      // The category is the low four bits of the byte, and names start at grid row 1: a byte of 37
      // gives 37 % 16 + 1 = row 6.
      const int row = rec::Get(program, p.Program.CategoryOffset) % 16 + 1;
      if (cats && cats->isVisible() && row < cats->rowCount())
        if (QTableWidgetItem* item = cats->item(row, 1)) w->PrgPCat->setText(item->text());
      owner = manager;
      if (manager->Manager().CurrentImage == 0) modality = Qt::ApplicationModal;
    }
  }
  // Qt hides a widget that is given a new parent, so a window that was on screen is shown again
  // after the change of owner.
  if (owner && owner != w->parentWidget()) {
    const bool shown = w->isVisible();
    SetWindowOwner(w, owner);
    if (shown) w->show();
  }
  // Qt applies a new modality only when the window is next shown, hence the hide before it is set;
  // ShowWindow at the end brings the window back.
  if (w->windowModality() != modality) {
    const bool shown = w->isVisible();
    if (shown) w->hide();
    w->setWindowModality(modality);
  }
  w->ShowWindow();
}

// Registers how the window is made; nothing is built here.
void InstallProgramProperty(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::PROP_PRG, TopLevelFactory<PROP_PRG>(app, owner));
}

}  // namespace pel
