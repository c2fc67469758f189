/*
 * Chooses the program locations that a combination's eight programs are sent to for an audition.
 * The locations live in the application's settings, so they are kept apart from the combination;
 * scroll bar and program picker both change them through SetDefault. ShowMe has to load the
 * combination before the window appears, and showEvent then fills the labels from the settings.
 * Send puts the locations into the loaded combination, starts the transfer, and the window
 * unloads.
 */
#include "combi/ui/cmb_default.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "app/application.h"
#include "app/key_routing.h"
#include "app/text_helpers.h"
#include "app/ui/value_controls.h"
#include "files/bank_order.h"
#include "files/combi_with_programs_send.h"
#include "program/ui/cmb_prgsel.h"

namespace pel {

// The labels have to exist before the first-use defaults at the end, because setting those already
// writes to them.
CmbDefault::CmbDefault(Application& app, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = WindowId::CmbDefault,
                   .Esc = EscAction::Unload,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Loaded,
                   .ReturnAsEsc = true,
                   .ShortcutNumber = kNoShortcutWindow}),
      app_(app),
      combi_(app.State()) {
  // Program Select, owned by this window while it chooses a location, goes
  // with it.
  Unloading = [this] {
    if (auto* picker = findChild<Cmb_PrgSel*>(QString(), Qt::FindDirectChildrenOnly)) picker->UnloadWindow();
  };
  setWindowTitle("Set Combi - Programs Default");
  auto* grid = new QGridLayout(this);
  CMBLabCMB = new QLabel(this);
  CMBLabCMB->setStyleSheet("font-weight: bold;");
  grid->addWidget(CMBLabCMB, 0, 0, 1, 3);
  for (int i = 0; i < 8; ++i) {
    grid->addWidget(new QLabel(QString(" %1").arg(i + 1), this), 1 + i, 0);
    auto* l = new ValueLabel(this);
    l->SetIndex(i);
    l->setMinimumWidth(90);
    l->setStyleSheet("background: black; color: rgb(0,255,255);");
    l->setCursor(Qt::PointingHandCursor);
    connect(l, &ValueLabel::Clicked, this, [this, i] { OpenProgramSelect(i); });
    CMBLab[static_cast<std::size_t>(i)] = l;
    grid->addWidget(l, 1 + i, 1);
    auto* c = new QCheckBox("Enable Write", this);
    c->setChecked(true);
    Check1[static_cast<std::size_t>(i)] = c;
    grid->addWidget(c, 1 + i, 2);
  }
  VScroll1 = new QScrollBar(Qt::Vertical, this);
  // The scroll value is the first of eight consecutive programs, so 120 is the highest start: the
  // last timbre then gets 127.
  VScroll1->setRange(0, 120);
  grid->addWidget(VScroll1, 1, 3, 8, 1);
  connect(VScroll1, &QScrollBar::valueChanged, this, &CmbDefault::Scrolled);
  auto* note = new ValueLabel(this);
  note->SetIndex(8);
  note->setWordWrap(true);
  note->setMaximumWidth(320);
  note->setText(
      "This option sets default locations for Programs associated with the Combi for a test or audition purpose. "
      "Select locations that you normally do not use - those Programs will be overwritten each time you audition "
      "Combinations using this feature. Suggested Locations are for example: D:120....D127");
  note->setCursor(Qt::PointingHandCursor);
  connect(note, &ValueLabel::Clicked, this, [this] { OpenProgramSelect(8); });
  CMBLab[8] = note;
  grid->addWidget(note, 9, 0, 1, 4);
  Cancel = new QPushButton("Cancel", this);
  SendButton = new QPushButton("SEND", this);
  grid->addWidget(Cancel, 10, 1);
  grid->addWidget(SendButton, 10, 2);
  connect(Cancel, &QPushButton::clicked, this, [this] { UnloadWindow(); });
  // Send reads the check boxes and combi_, both of which belong to this window, so it has to run
  // before the unload.
  connect(SendButton, &QPushButton::clicked, this, [this] {
    Send();
    UnloadWindow();
  });

  // First use: bank C, programs 120-127.
  Settings& s = app_.Config();
  // No stored program number above 0 is taken to mean that nothing has been chosen yet.
  bool any = false;
  for (int p : s.CombiDefaultPrograms) any = any || p > 0;
  if (!any) {
    // Must come before setValue: the scroll bar's signal runs Scrolled, which reads this bank.
    // Moving from 0 to 120 then stores bank 2 with programs 120 to 127 for timbres 0 to 7.
    s.CombiDefaultBanks[0] = 2;
    VScroll1->setValue(120);
  }
}

CmbDefault::~CmbDefault() = default;

void CmbDefault::ShowMe(std::string_view data) {
  // A combination of the model's own form, bare or carried with its programs.
  if (data.size() < static_cast<std::size_t>(app_.Profile().CombiRecordLength())) {
    UnloadWindow();
    return;
  }
  combi_.Initialize(data);
  CMBLabCMB->setText(QString::fromLatin1(combi_.Name.c_str()));
  ShowWindow();
}

// SetDefault is used for its label text here; it stores the same values it was given. Picking the
// locations up at each showing makes choices from an earlier window appear again.
void CmbDefault::showEvent(QShowEvent* e) {
  const Settings& s = app_.Config();
  for (int i = 0; i < 8; ++i)
    SetDefault(i, s.CombiDefaultBanks[static_cast<std::size_t>(i)], s.CombiDefaultPrograms[static_cast<std::size_t>(i)]);
  QWidget::showEvent(e);
}

// Puts the eight timbres on consecutive programs in the bank of the first one. A value of 40 gives
// 40 to 47, and differing banks chosen one by one are replaced.
void CmbDefault::Scrolled(int v) {
  const int b = app_.Config().CombiDefaultBanks[0];
  for (int i = 0; i < 8; ++i) SetDefault(i, b, v + i);
}

// The one place that changes a default location. All checks come before the settings are written,
// so a refused choice leaves both the setting and the label as they were.
void CmbDefault::SetDefault(int i, int b, int p) {
  if (i < 0 || i > 7) return;
  const ModelProfile& prof = app_.Profile();
  const int P = prof.ProgramBankCount;
  // Banks from P to P + 10 are refused with a message. With 4 program banks, for example, 0 to 3
  // become A to D, and 4 to 14 are turned down.
  if (b >= P && b <= P + 10) {
    app_.Ui().ShowMessage("GM Bank cannot be selected to Write Programs!");
    return;
  }
  std::string bank;
  if (b >= 0 && b < P) {
    bank = std::string(1, static_cast<char>('A' + b));
  } else {
    // Turns the bank's place in the model's order into an index from 0 to 7 for the letter table:
    // place P + 1 gives 0 and P + 8 gives 7.
    const int exb = BankOrder(prof, b) - P - 1;
    if (exb < 0 || exb > 7) return;  // no bank of this model
    bank = prof.ExbBankLetters[static_cast<std::size_t>(exb)];
  }
  Settings& s = app_.Config();
  s.CombiDefaultBanks[static_cast<std::size_t>(i)] = b;
  s.CombiDefaultPrograms[static_cast<std::size_t>(i)] = p;
  CMBLab[static_cast<std::size_t>(i)]->SetText("  " + bank + ":" + Digits3(p));
}

// All eight timbres are pointed at their default locations, ticked or not. The ticks travel
// separately as flags, indexed by timbre.
void CmbDefault::Send() {
  std::array<bool, 8> flags{};
  const Settings& s = app_.Config();
  for (int i = 0; i < 8; ++i) {
    flags[static_cast<std::size_t>(i)] = Check1[static_cast<std::size_t>(i)]->isChecked();
    combi_.SetChProgram(i, s.CombiDefaultBanks[static_cast<std::size_t>(i)], s.CombiDefaultPrograms[static_cast<std::size_t>(i)]);
  }
  StartCombiWithProgramsSend(app_, combi_, flags, false);
}

void CmbDefault::OpenProgramSelect(int i) {
  auto* picker = dynamic_cast<Cmb_PrgSel*>(app_.Windows().Get(WindowId::Cmb_PrgSel));
  if (!picker) return;
  // Guards the callback in case this window is gone when the picker reports a choice.
  QPointer<CmbDefault> self(this);
  picker->SetDefault = [self](int t, int b, int p) {
    if (self) self->SetDefault(t, b, p);
  };
  // The explanation label gives mode 108, which the picker takes for nothing.
  picker->ShowMe(100 + i, this);
}

void ShowCombiDefaultPrograms(Application& app, std::string_view data) {
  // If the window is not available, the request is dropped without a message.
  if (auto* w = dynamic_cast<CmbDefault*>(app.Windows().Get(WindowId::CmbDefault))) w->ShowMe(data);
}

}  // namespace pel
