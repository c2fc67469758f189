#include "banks/ui/banks_prg.h"

#include <QMenu>
#include <QMenuBar>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/ui/key_event_router.h"
#include "app/ui/text.h"
#include "midi/sysex_messages.h"
#include "program/ui/program_edit_pane.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_progedit.h"

namespace pel {

BANKS_Prg::BANKS_Prg(Application& app, QWidget* parent) : QWidget(parent), app_(app) {
  setWindowTitle("Programs");
  SetShortcutWindowNumber(this, kShortcutBanksPrg);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(2, 2, 2, 2);
  auto* menus = new QMenuBar(this);
  QMenu* options = menus->addMenu("&Options");
  QAction* genetics = options->addAction("&PROGRAM GENETICS\tCtrl+E");
  connect(genetics, &QAction::triggered, this, [this] { MenuShort('E'); });
  if (app_.State().Run.ExtremeFeatures) {
    options->addSeparator();
    connect(options->addAction("Valve Settings"), &QAction::triggered, this,
            [this] { app_.Windows().Show(WindowId::ValveSet); });
  }
  top->setMenuBar(menus);
  auto* bar = new QHBoxLayout;
  sEdit_ = new QPushButton("Edit", this);
  sEdit_->setToolTip("Program edit / program banks");
  sEdit_->setFocusPolicy(Qt::NoFocus);
  curSndT_ = new QLabel(this);
  curSndT_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  curSndT_->setMinimumWidth(180);
  cat_ = new QLabel(this);
  cat_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  cat_->setMinimumWidth(140);
  bar->addWidget(sEdit_);
  bar->addWidget(curSndT_);
  bar->addWidget(cat_);
  bar->addStretch(1);
  top->addLayout(bar);
  pane_ = new ProgramEditPane(app, this);
  top->addWidget(pane_, 1);
  connect(sEdit_, &QPushButton::clicked, this, &BANKS_Prg::SEditClicked);
  pane_->Page()->ShowCategory = [this](const std::string& text) { cat_->setText(ui::TextFromBytes(text)); };
  pane_->Page()->ShowDrumKitEditor = [this] { hide(); };
  app_.Windows().Register(WindowId::BANKS_Prg, this);
}

BANKS_Prg::~BANKS_Prg() { app_.Windows().Unregister(WindowId::BANKS_Prg, this); }

void BANKS_Prg::MenuShort(int key) {
  // The genetics window, owned by the main window, in normal state.
  if (key == 'E') app_.Windows().Show(WindowId::GENE);
}

void BANKS_Prg::ShowWindow() {
  showNormal();
  raise();
  activateWindow();
}

void BANKS_Prg::UnloadWindow() {
  app_.Windows().Unregister(WindowId::BANKS_Prg, this);
  hide();
  deleteLater();
}

void BANKS_Prg::MeShow(int mode) {
  if (mode != app_.State().Edit.CurrentMode) app_.Modes().SetMode(mode);
  LayOutFor(mode);
  ShowWindow();
}

void BANKS_Prg::PlaceBanks(int mode) {
  if (mode != app_.State().Edit.CurrentMode) app_.Modes().SetMode(mode);
  LayOutFor(mode);
}

void BANKS_Prg::LayOutFor(int mode) {
  const bool edit = mode == app_.Profile().Modes.ProgramEdit;
  ShowCurrentName();
  sEdit_->setText(edit ? "Banks" : "Edit");
  pane_->setVisible(edit);
  pane_->ShowEditor(edit);
  if (edit) {
    resize(std::max(width(), pane_->minimumWidth() + 8), std::max(height(), 720));
    if (app_.State().Program.BufferLoaded) pane_->XPE()->RefreshOscillatorPage();
  } else {
    setMinimumSize(0, 0);
    resize(420, 60);
  }
}

void BANKS_Prg::ShowCurrentName() {
  // The name of the program being edited, else the current program's.
  const AppState& s = app_.State();
  const ProgramEditing& e = s.Program;
  const Bytes& name = e.BufferLoaded              ? e.ProgramEditBuffer.Name
                      : !s.Edit.CurrentProgram.empty() ? s.Edit.CurrentProgram
                                                      : s.EditorImage.Program(s.Edit.CurrentProgramBank,
                                                                              s.Edit.CurrentProgramNumber);
  curSndT_->setText(ui::TextFromBytes(name.substr(0, std::min<std::size_t>(16, name.size()))));
}

void BANKS_Prg::SEditClicked() {
  const ModeNumbers& m = app_.Profile().Modes;
  if (sEdit_->text().toLower() == "banks") {
    PlaceBanks(m.Program);
    return;
  }
  PlaceBanks(m.ProgramEdit);
  pane_->Page()->ChangeBank(app_.State().Edit.CurrentProgramBank);
  app_.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
  ShowCurrentName();
}

void InstallProgramBankWindow(Application& app, QWidget* owner) {
  app.Windows().SetFactory(WindowId::BANKS_Prg, [&app, owner]() -> ManagedWindow* {
    auto* w = new BANKS_Prg(app, owner);
    w->setWindowFlag(Qt::Window);
    return w;
  });
}

}  // namespace pel
