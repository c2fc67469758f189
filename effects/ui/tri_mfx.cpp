#include "effects/ui/tri_mfx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/formatters.h"
#include "app/record_forms.h"
#include "app/key_codes.h"
#include "app/key_routing.h"
#include "app/popup_menus.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "app/ui/key_event_router.h"
#include "app/ui/menus_window.h"
#include "app/ui/pictures.h"
#include "app/ui/text.h"
#include "app/ui/value_controls.h"
#include "app/virtual_keyboard.h"
#include "banks/copy_buffers.h"
#include "banks/file_commands.h"
#include "combi/combi_editor.h"
#include "effects/effect_formatters.h"
#include "effects/effect_system.h"
#include "effects/effect_windows.h"
#include "effects/mfx_slot.h"
#include "midi/midi_sender.h"
#include "program/program_editor.h"

namespace pel {
namespace {

constexpr int kMfxFileOpenKind = 13;

const InterfacePictures& Pics() {
  static const InterfacePictures p = LoadInterfacePictures();
  return p;
}

std::vector<QPixmap> Lamp(Pictures set) {
  const InterfacePictures& p = Pics();
  switch (set) {
    case Pictures::GreenLed: return {p.GreenLed[0], p.GreenLed[1]};
    case Pictures::MagentaLed: return {p.MagentaLed[0], p.MagentaLed[1]};
    default: return {p.RedLed[0], p.RedLed[1]};
  }
}

QLabel* ValueBox(QWidget* parent, int width = 70) {
  auto* l = new ValueLabel(parent);
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setMinimumWidth(width);
  return l;
}

}  // namespace

TRI_MFX::TRI_MFX(Application& app, int slot, QWidget* parent)
    : QWidget(parent),
      FrameWindow(this, app.Windows(),
                  {.Id = EffectWindowId(slot),
                   .Esc = EscAction::Unload,
                   .Show = ShowState::Normal,
                   .Open = OpenFlag::Visible,
                   .ShortcutNumber = kShortcutEffect}),
      app_(app),
      slot_(slot) {
  Unloading = [this] { Attach(false); };
  setWindowTitle(" ");
  SetWindowOwnKeys(this, {Qt::Key_Escape});
  setObjectName("TRI_MFX");
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet("#TRI_MFX { background: #2b3440; } QLabel { color: #e8e8e8; }");
  resize(1000, 600);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);

  // SSPan: type caption, File, library and Edit buttons, lamp.
  auto* ssPan = new QHBoxLayout;
  mfxType_ = new QLabel(this);
  mfxType_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  mfxType_->setMinimumWidth(260);
  mfxType_->setStyleSheet("color: #ffe080; font-weight: bold;");
  const char* buttons[] = {"File", "Library", "Edit"};
  ssPan->addWidget(mfxType_, 1);
  for (int i = 0; i < 3; ++i) {
    mnpFile_[i] = new QPushButton(buttons[i], this);
    mnpFile_[i]->setFocusPolicy(Qt::NoFocus);
    ssPan->addWidget(mnpFile_[i]);
  }
  sCi_ = new SwitchImage(SwitchKind::Lamp, this);
  sCi_->SetPictures(Lamp(Pictures::RedLed));
  ssPan->addWidget(sCi_);
  top->addLayout(ssPan);

  auto* body = new QHBoxLayout;
  fxList_ = new QListWidget(this);
  fxList_->setFixedWidth(230);
  const auto& names = app_.State().Names.EffectTypeNames;
  const int highest = app_.Profile().HighestEffectType > 0 ? app_.Profile().HighestEffectType : kHighestMfxType;
  for (int t = 0; t <= highest; ++t) {
    const std::string name = static_cast<std::size_t>(t) < names.size() ? names[static_cast<std::size_t>(t)] : "";
    fxList_->addItem(ui::TextFromBytes(Digits3(t) + " " + name));
  }
  body->addWidget(fxList_);

  auto* rows = new QGridLayout;
  rows->setVerticalSpacing(1);
  for (int i = 0; i < 24; ++i) {
    auto u = static_cast<std::size_t>(i);
    mfxL_[u] = new QLabel(this);
    mfxL_[u]->setMinimumWidth(150);
    mfxS_[u] = new ValueSlider(Qt::Horizontal, this);
    mfxS_[u]->SetIndex(i);
    mfxS_[u]->setMinimumWidth(200);
    mfxV_[u] = new ValueLabel(this);
    mfxV_[u]->SetIndex(i);
    mfxV_[u]->setMinimumWidth(110);
    rows->addWidget(mfxL_[u], i, 0);
    rows->addWidget(mfxS_[u], i, 1);
    rows->addWidget(mfxV_[u], i, 2);
    connect(mfxS_[u], &ValueSlider::Changed, this, [this, i](int v) {
      if (Applying()) return;
      app_.Midi().SendEffectSlotParameter(slot_, i, v);
    });
    connect(mfxV_[u], &ValueLabel::DoubleClicked, this, [this, i] { CycleSliderValue(*MFXS(i)); });
    connect(mfxV_[u], &ValueLabel::MouseUp, this, [this, i](Qt::MouseButton, QPoint) { OpenPicker(i); });
  }
  body->addLayout(rows, 1);
  body->addStretch(0);  // keeps the type list at the left while no rows show

  // Wet/dry level, control source and amount, slot panels.
  auto* side = new QVBoxLayout;
  tplLevel_ = new QLabel("Level", this);
  wfxH_ = new ValueSlider(Qt::Vertical, this);
  wfxH_->setMinimumHeight(140);
  wfxP_ = new ValueLabel(this);
  wfxP_->setMinimumWidth(90);
  side->addWidget(tplLevel_);
  side->addWidget(wfxH_, 0, Qt::AlignHCenter);
  side->addWidget(wfxP_);
  connect(wfxH_, &ValueSlider::Changed, this, [this](int v) {
    if (Applying()) return;
    app_.Midi().SendEffectSlotParameter(slot_, wfxH_->TagValue(), v);
  });
  connect(wfxP_, &ValueLabel::DoubleClicked, this, [this] { CycleSliderValue(*wfxH_); });
  connect(wfxP_, &ValueLabel::MouseUp, this, [this](Qt::MouseButton, QPoint) { OpenPicker(-1); });

  qSd_ = new QWidget(this);
  auto* qsd = new QVBoxLayout(qSd_);
  qsd->setContentsMargins(0, 0, 0, 0);
  sourceLabel_ = new QLabel("Control Source", qSd_);
  wfxL_ = new QPushButton(qSd_);
  wfxL_->setFocusPolicy(Qt::NoFocus);
  wfxS_ = new ValueSlider(Qt::Horizontal, qSd_);
  wfxV_ = new ValueLabel(qSd_);
  qsd->addWidget(sourceLabel_);
  qsd->addWidget(wfxL_);
  qsd->addWidget(wfxS_);
  qsd->addWidget(wfxV_);
  side->addWidget(qSd_);
  connect(wfxS_, &ValueSlider::Changed, this, [this](int v) {
    if (Applying()) return;
    app_.Midi().SendEffectSlotParameter(slot_, wfxS_->TagValue(), v);
  });
  connect(wfxV_, &ValueLabel::Clicked, this, [this] { CycleSliderValue(*wfxS_); });
  connect(wfxL_, &QPushButton::clicked, this, [this] {
    if (Applying()) return;
    MENUS* menus = MENUS::Of(app_);
    if (!menus) return;
    const EffectWindowView* view = app_.State().EffectWindows.Existing(slot_);
    const int param = view ? std::atoi(view->Params.wetDry.sourceTag.c_str()) : 0;
    menus->Model().SetTag(PopupMenu::Tempo, std::string{static_cast<char>(slot_), static_cast<char>(param)});
    menus->Popup(PopupMenu::Tempo, wfxL_->mapToGlobal(QPoint(0, wfxL_->height())));
  });

  insPanel_ = new QWidget(this);
  auto* ins = new QGridLayout(insPanel_);
  ins->setContentsMargins(0, 0, 0, 0);
  auto addRow = [&](QGridLayout* g, int row, const char* caption, ValueSlider*& s, QLabel*& v, int min, int max) {
    g->addWidget(new QLabel(caption, g->parentWidget()), row, 0);
    s = new ValueSlider(Qt::Horizontal, g->parentWidget());
    s->SetRange(min, max);
    s->setMinimumWidth(110);
    v = ValueBox(g->parentWidget());
    g->addWidget(s, row, 1);
    g->addWidget(v, row, 2);
  };
  addRow(ins, 0, "Pan", insPanS_, insPanV_, 0, 127);
  addRow(ins, 1, "Bus", insBusS_, insBusV_, 0, 7);
  addRow(ins, 2, "Send 1", insertS_[0], insertV_[0], 0, 127);
  addRow(ins, 3, "Send 2", insertS_[1], insertV_[1], 0, 127);
  ins->addWidget(new QLabel("Chain", insPanel_), 4, 0);
  insChain_ = new SwitchImage(SwitchKind::Lamp, insPanel_);
  insChain_->SetPictures(Lamp(Pictures::GreenLed));
  ins->addWidget(insChain_, 4, 1);
  side->addWidget(insPanel_);
  connect(insPanS_, &ValueSlider::Changed, this, [this](int v) {
    if (!Applying()) app_.Midi().SendEffectSettingParameter(slot_, 5, v);
  });
  connect(insBusS_, &ValueSlider::Changed, this, [this](int v) {
    if (!Applying()) app_.Midi().SendEffectSettingParameter(slot_, 6, v);
  });
  for (int k = 0; k < 2; ++k) {
    connect(insertS_[static_cast<std::size_t>(k)], &ValueSlider::Changed, this, [this, k](int v) {
      if (!Applying()) app_.Midi().SendEffectSettingParameter(slot_, 7 + k, v);
    });
  }
  connect(insChain_, &SwitchImage::Clicked, this, [this] {
    if (slot_ > 4) return;
    const std::optional<ModeEffectBuffer> b = ShownEffectBuffer(app_);
    int& flag = b ? (*b->ChainFlags)[static_cast<std::size_t>(slot_)]
                  : app_.State().Program.InsertChainFlags[static_cast<std::size_t>(slot_)];
    flag = flag == 0 ? 1 : 0;
    app_.Midi().SendEffectSettingParameter(slot_, 3, flag);
  });

  mfxChL_ = new QLabel("MFX Chain", this);
  side->addWidget(mfxChL_);
  mxChP_ = new QWidget(this);
  auto* ch = new QGridLayout(mxChP_);
  ch->setContentsMargins(0, 0, 0, 0);
  chainOn_ = new SwitchImage(SwitchKind::Lamp, mxChP_);
  chainOn_->SetPictures(Lamp(Pictures::MagentaLed));
  chainDir_ = new QPushButton("MFX 1 -> MFX 2", mxChP_);
  chainDir_->setFocusPolicy(Qt::NoFocus);
  ch->addWidget(chainOn_, 0, 0);
  ch->addWidget(chainDir_, 0, 1, 1, 2);
  addRow(ch, 1, "Output", chainOutS_, chainOutV_, 0, 3);
  addRow(ch, 2, "Level", chainLvS_, chainLvV_, 0, 127);
  side->addWidget(mxChP_);
  mnuChain_ = new QMenu("Chain", this);
  for (int i = 0; i < 2; ++i) {
    QAction* a = mnuChain_->addAction(i == 0 ? "MFX 1 -> MFX 2" : "MFX 2 -> MFX 1");
    connect(a, &QAction::triggered, this, [this, i] { app_.Midi().SendMfxGroupParameter(7, i); });
  }
  connect(chainDir_, &QPushButton::clicked, this,
          [this] { mnuChain_->popup(chainDir_->mapToGlobal(QPoint(0, chainDir_->height()))); });
  connect(chainOn_, &SwitchImage::Clicked, this, &TRI_MFX::ChainOnClicked);
  connect(chainOutS_, &ValueSlider::Changed, this, [this](int v) {
    if (!Applying()) app_.Midi().SendMfxGroupParameter(8, v);
  });
  connect(chainLvS_, &ValueSlider::Changed, this, [this](int v) {
    if (!Applying()) app_.Midi().SendMfxGroupParameter(9, v);
  });
  // A click on a value box steps its slider.
  const std::pair<QLabel*, ValueSlider*> cycled[] = {
      {insPanV_, insPanS_}, {insertV_[0], insertS_[0]}, {insertV_[1], insertS_[1]},
      {chainOutV_, chainOutS_}, {chainLvV_, chainLvS_}};
  for (const auto& [label, slider] : cycled) {
    ValueSlider* s = slider;
    connect(static_cast<ValueLabel*>(label), &ValueLabel::Clicked, this, [s] { CycleSliderValue(*s); });
  }

  midiCnt_ = new ValueLabel(this);
  midiCnt_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  midiCnt_->setFixedWidth(140);
  side->addWidget(midiCnt_);
  connect(static_cast<ValueLabel*>(midiCnt_), &ValueLabel::Clicked, this, &TRI_MFX::MidiCntClicked);
  side->addStretch(1);
  body->addLayout(side);
  top->addLayout(body, 1);

  scroller_ = new QListWidget(this);
  scroller_->hide();
  scroller_->setWindowFlag(Qt::Popup);
  CloseOnEsc(scroller_);
  connect(scroller_, &QListWidget::itemClicked, this, [this] { PickerChosen(); });

  mnuF_ = new QMenu("File", this);
  QAction* load = mnuF_->addAction("&Load MFX");
  load->setShortcut(QKeySequence("Ctrl+O"));
  QAction* save = mnuF_->addAction("&Save Current MFX As");
  save->setShortcut(QKeySequence("Ctrl+S"));
  connect(load, &QAction::triggered, this, &TRI_MFX::LoadMfx);
  connect(save, &QAction::triggered, this, &TRI_MFX::SaveMfx);
  mnuE_ = new QMenu("Edit", this);
  QAction* copy = mnuE_->addAction("&Copy");
  copy->setShortcut(QKeySequence("Ctrl+C"));
  mnuPaste_ = mnuE_->addAction("&Paste");
  mnuPaste_->setShortcut(QKeySequence("Ctrl+V"));
  connect(copy, &QAction::triggered, this, &TRI_MFX::CopyMfx);
  connect(mnuPaste_, &QAction::triggered, this, &TRI_MFX::PasteMfx);
  auto below = [](QPushButton* b) { return b->mapToGlobal(QPoint(0, b->height())); };
  const auto sequencer = [this] { return app_.State().Edit.CurrentMode == app_.Profile().Modes.Sequencer; };
  connect(mnpFile_[0], &QPushButton::clicked, this, [=, this] {
    if (!sequencer()) mnuF_->popup(below(mnpFile_[0]));
  });
  connect(mnpFile_[1], &QPushButton::clicked, this, [=, this] {
    if (!sequencer()) app_.Windows().Show(WindowId::PhanFX);
  });
  connect(mnpFile_[2], &QPushButton::clicked, this, [=, this] {
    if (sequencer()) return;
    mnuPaste_->setEnabled(app_.State().Copies.MfxFilled());
    mnuE_->popup(below(mnpFile_[2]));
  });
  connect(sCi_, &SwitchImage::Clicked, this, &TRI_MFX::LampClicked);
  connect(fxList_, &QListWidget::itemClicked, this, [this] {
    if (Applying() || fxList_->currentRow() < 0) return;
    app_.Midi().SendEffectType(slot_, fxList_->currentRow());
  });

  app_.State().EffectWindows.Redraw[static_cast<std::size_t>(slot_)] = [this] { DrawRows(); };
  DrawRows();
}

TRI_MFX::~TRI_MFX() {
  Attach(false);
  if (OwnsItsHooks()) app_.State().EffectWindows.Redraw[static_cast<std::size_t>(slot_)] = nullptr;
}

bool TRI_MFX::Applying() const { return app_.State().Run.ApplyingReceivedData; }

void TRI_MFX::Attach(bool on) {
  const auto u = static_cast<std::size_t>(slot_);
  ProgramView*& pv = app_.Program().Views().Effect[u];
  if (on) pv = this;
  else if (pv == this) pv = nullptr;
  for (CombiEditor* e : {&app_.Combi(), &app_.Song()}) {
    CombiView*& cv = e->Views().Effect[u];
    if (on) cv = this;
    else if (cv == this) cv = nullptr;
  }
}

void TRI_MFX::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Activate();
}

void TRI_MFX::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  Attach(false);
}

std::string TRI_MFX::Caption() const {
  return slot_ < 5 ? "MFX-Insert " + std::to_string(slot_ + 1) : "MFX-" + std::to_string(slot_ - 4);
}

void TRI_MFX::Activate() {
  if (y() < 0) move(x(), 0);
  Attach(true);
  setWindowTitle(QString::fromStdString(Caption()));
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  const bool master = slot_ >= 5;
  const bool combiModes = mode == m.CombiEdit || mode == m.Sequencer;
  mxChP_->setVisible(master);
  midiCnt_->setVisible(combiModes);
  mfxChL_->setVisible(master);
  insPanel_->setVisible(!master);
  const EffectWindowView* view = app_.State().EffectWindows.Existing(slot_);
  if (!view || !view->Params.rows[0].visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{mxChP_, mfxChL_, insPanel_, midiCnt_, wfxH_, wfxP_, qSd_,
                                                       tplLevel_, sourceLabel_})
      w->setVisible(false);
  }
  if (combiModes) midiCnt_->setVisible(slot_ == 0 || slot_ >= 5);
}

void TRI_MFX::DrawRows() {
  const EffectWindowView* view = app_.State().EffectWindows.Existing(slot_);
  if (!view) return;
  const MfxWindowModel& m = view->Params;
  for (std::size_t i = 0; i < 24; ++i) {
    const MfxWindowRow& r = m.rows[i];
    mfxL_[i]->setText(ui::TextFromBytes(r.label));
    mfxV_[i]->SetText(r.valueText);
    mfxS_[i]->SetRange(r.min, r.max);
    mfxS_[i]->SetMarkCount(r.marks);
    mfxS_[i]->SetValueQuietly(r.value);
    mfxL_[i]->setVisible(r.visible);
    mfxS_[i]->setVisible(r.visible);
    mfxV_[i]->setVisible(r.visible);
  }
  const MfxWetDryControls& wd = m.wetDry;
  wfxH_->SetTag(wd.levelTag);
  wfxH_->SetRange(wd.levelMin, wd.levelMax);
  wfxH_->SetValueQuietly(wd.levelValue);
  wfxP_->SetText(wd.levelText);
  wfxL_->setText(ui::TextFromBytes(wd.sourceCaption));
  wfxS_->SetTag(wd.amountTag);
  wfxS_->SetRange(wd.amountMin, wd.amountMax);
  wfxS_->SetValueQuietly(wd.amountValue);
  wfxV_->SetText(wd.amountText);
  mfxType_->setText(ui::TextFromBytes(view->TypeCaption));
  for (QWidget* w : std::initializer_list<QWidget*>{wfxH_, wfxP_, qSd_, tplLevel_, sourceLabel_})
    w->setVisible(view->EffectShown);
  const bool master = slot_ >= 5;
  insPanel_->setVisible(view->EffectShown && !master);
  mxChP_->setVisible(view->EffectShown && master);
  mfxChL_->setVisible(view->EffectShown && master);
  if (!view->EffectShown) midiCnt_->setVisible(false);
  const int type = rec::Get(view->TypeCaption, 1) == ' ' ? std::atoi(view->TypeCaption.c_str() + 2) : 0;
  if (fxList_->currentRow() != type) {
    const bool was = app_.State().Run.ApplyingReceivedData;
    app_.State().Run.ApplyingReceivedData = true;
    fxList_->setCurrentRow(type);
    app_.State().Run.ApplyingReceivedData = was;
  }
}

void TRI_MFX::ShowMe() {
  const std::optional<ModeEffectBuffer> b = ShownEffectBuffer(app_);
  if (!b || slot_ < 0 || slot_ > 6) return;
  const auto u = static_cast<std::size_t>(slot_);
  const Bytes& block = (*b->Effects)[u];
  const auto& channels = app_.State().Names.ControlChannelNames;
  auto channelName = [&](int v) -> std::string {
    return v >= 0 && static_cast<std::size_t>(v) < channels.size() && v <= 17 ? channels[static_cast<std::size_t>(v)]
                                                                                : std::string();
  };
  sCi_->SetState((*b->OnFlags)[u]);
  if (slot_ < 5) {
    const int b18 = rec::Get(block, 18);
    static_cast<ValueLabel*>(midiCnt_)->SetText(channelName(b18 % 32));
    const int chain = (b18 >> 7) & 1;
    (*b->ChainFlags)[u] = chain;
    insChain_->SetState(chain);
    insPanS_->SetValueQuietly(rec::Get(block, 21));
    static_cast<ValueLabel*>(insPanV_)->SetText(FormatPan(rec::Get(block, 21)));
    static_cast<ValueLabel*>(insBusV_)->SetText(FormatBusSelect(rec::Get(block, 22)));
    insBusS_->SetValueQuietly(rec::Get(block, 22));
    for (int k = 0; k < 2; ++k) {
      static_cast<ValueLabel*>(insertV_[static_cast<std::size_t>(k)])->SetText(std::to_string(rec::Get(block, 23 + k)));
      insertS_[static_cast<std::size_t>(k)]->SetValueQuietly(rec::Get(block, 23 + k));
    }
    return;
  }
  if (b->kind != ModeEffectBuffer::Kind::Program)
    static_cast<ValueLabel*>(midiCnt_)->SetText(channelName(rec::Get(block, 18) % 32));
  const int r3 = rec::Get(*b->Routing, 3);
  const int on = (r3 >> 3) & 1;
  chainOnTag_ = std::to_string(on);
  chainOn_->SetState(on);
  chainDir_->setText((r3 >> 2) & 1 ? "MFX 2 -> MFX 1" : "MFX 1 -> MFX 2");
  static_cast<ValueLabel*>(chainOutV_)->SetText(FormatMfxChainOutput(r3 % 4));
  chainOutS_->SetValueQuietly(r3 % 4);
  const int level = rec::Get(*b->Routing, 4);
  static_cast<ValueLabel*>(chainLvV_)->SetText(std::to_string(level));
  chainLvS_->SetValueQuietly(level);
}

void TRI_MFX::ChainOnClicked() {
  chainOnTag_ = chainOnTag_ == "1" ? "0" : "1";
  app_.Midi().SendMfxGroupParameter(6, chainOnTag_ == "1" ? 1 : 0);
}

void TRI_MFX::LampClicked() {
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  const auto u = static_cast<std::size_t>(slot_);
  int* flag = nullptr;
  if (mode == m.ProgramEdit) flag = &app_.State().Program.ProgramEffectOn[u];
  if (mode == m.CombiEdit || mode == m.Sequencer) flag = &app_.State().Combi.CombiEffectOnFlags[u];
  if (!flag) return;
  *flag = *flag == 0 ? 1 : 0;
  if (slot_ < 5)
    app_.Midi().SendEffectSettingParameter(slot_, 1, *flag);
  else
    app_.Midi().SendMfxSwitch(slot_, 1, *flag);
}

void TRI_MFX::MidiCntClicked() {
  MENUS* menus = MENUS::Of(app_);
  if (!menus) return;
  menus->Model().SetTag(PopupMenu::MidiCnt, std::to_string(slot_));
  if (QMenu* menu = menus->Menu(PopupMenu::MidiCnt)) {
    const QList<QAction*> actions = menu->actions();
    if (actions.size() > 17) actions[17]->setVisible(slot_ == 0);
  }
  menus->Popup(PopupMenu::MidiCnt, midiCnt_->mapToGlobal(QPoint(0, midiCnt_->height())));
}

void TRI_MFX::OpenPicker(int row) {
  ValueSlider* s = row >= 0 ? MFXS(row) : wfxH_;
  bool& applying = app_.State().Run.ApplyingReceivedData;
  applying = true;
  scroller_->clear();
  for (int v = s->Min(); v <= s->Max(); ++v) scroller_->addItem(QString::number(v));
  scrollerTag_ = row >= 0 ? "m" : "w";
  if (row >= 0) pickerRow_ = row;
  const int at = s->Value() - s->Min();
  if (at >= 0 && at < scroller_->count()) scroller_->setCurrentRow(at);
  QWidget* label = row >= 0 ? static_cast<QWidget*>(MFXV(row)) : wfxP_;
  scroller_->setGeometry(QRect(label->mapToGlobal(QPoint(0, label->height())), QSize(110, 200)));
  scroller_->show();
  scroller_->setFocus();
  applying = false;
}

void TRI_MFX::PickerChosen() {
  if (Applying() || !scroller_->currentItem()) return;
  bool ok = false;
  const int v = scroller_->currentItem()->text().toInt(&ok);
  scroller_->hide();
  if (!ok) return;
  ValueSlider* s = scrollerTag_ == "m" ? MFXS(pickerRow_) : scrollerTag_ == "w" ? wfxH_ : nullptr;
  if (s && v >= s->Min() && v <= s->Max()) s->SetValue(v);
}

void TRI_MFX::fn(int key) {
  const char c = static_cast<char>(std::tolower(key & 0xFF));
  if (c == 'c') CopyMfx();
  if (c == 'v') PasteMfx();
  if (c == 'o') LoadMfx();
  if (c == 's') SaveMfx();
}

void TRI_MFX::LoadMfx() {
  Bytes data;
  std::string path, why;
  const std::string what = "single MFX of the " + app_.Profile().ModelName;
  // A single effect of another form is refused as the file is read, naming
  // the field (a file of another length by its length); the chooser comes
  // back.
  if (!LoadSingleItemFile(
          app_.FileDialogs(), app_.Ui(), kMfxFileOpenKind, what,
          [&](const Bytes& file) {
            why.clear();
            if (file.size() != static_cast<std::size_t>(form::kSingleEffect)) return false;
            why = SingleEffectRecordFault(file);
            if (!why.empty()) return false;
            data = file;
            return true;
          },
          &path, nullptr, &why))
    return;
  ApplyMfxBlock(app_, data, slot_, "The effect of " + path);
}

void TRI_MFX::SaveMfx() {
  SaveSingleMfx(app_, ui::BytesFromText(mfxType_->text()), slot_);
}

void TRI_MFX::CopyMfx() {
  const ModeNumbers& m = app_.Profile().Modes;
  const int mode = app_.State().Edit.CurrentMode;
  if (mode != m.ProgramEdit && mode != m.CombiEdit) return;
  const std::optional<ModeEffectBuffer> b = ShownEffectBuffer(app_);
  if (!b) return;
  CopyMfxToBuffer(app_, SingleMfxRecord((*b->Effects)[static_cast<std::size_t>(slot_)],
                                        ui::BytesFromText(mfxType_->text())));
}

void TRI_MFX::PasteMfx() {
  if (!app_.State().Copies.MfxFilled()) return;
  ApplyMfxBlock(app_, app_.State().Copies.Mfx(), slot_, "The copied effect");
}

void TRI_MFX::mouseDoubleClickEvent(QMouseEvent*) {
  move(x(), 0);
  hide();
}

// ---------------------------------------------------------------- views

void TRI_MFX::SetText(Ctl c, int index, const std::string& text) {
  switch (c) {
    case Ctl::InsPanV: static_cast<ValueLabel*>(insPanV_)->SetText(text); break;
    case Ctl::InsBusV: static_cast<ValueLabel*>(insBusV_)->SetText(text); break;
    case Ctl::InsertV:
      if (index == 0 || index == 1) static_cast<ValueLabel*>(insertV_[static_cast<std::size_t>(index)])->SetText(text);
      break;
    case Ctl::ChainDir: chainDir_->setText(ui::TextFromBytes(text)); break;
    case Ctl::CHainOutV: static_cast<ValueLabel*>(chainOutV_)->SetText(text); break;
    case Ctl::CHainLvV: static_cast<ValueLabel*>(chainLvV_)->SetText(text); break;
    default: break;
  }
}

void TRI_MFX::SetValue(Ctl c, int index, int value) {
  switch (c) {
    case Ctl::InsPanS: insPanS_->SetValueQuietly(value); break;
    case Ctl::InsBusS: insBusS_->SetValueQuietly(value); break;
    case Ctl::InsertS:
      if (index == 0 || index == 1) insertS_[static_cast<std::size_t>(index)]->SetValueQuietly(value);
      break;
    case Ctl::CHainON:
      chainOnTag_ = std::to_string(value);
      chainOn_->SetState(value);
      break;
    case Ctl::CHainOutS: chainOutS_->SetValueQuietly(value); break;
    case Ctl::CHainLvS: chainLvS_->SetValueQuietly(value); break;
    default: break;
  }
}

void TRI_MFX::SetPicture(Ctl c, int, Pictures, int state) {
  if (c == Ctl::S_Ci) sCi_->SetState(state);
  if (c == Ctl::InsChain) insChain_->SetState(state);
  if (c == Ctl::CHainON) chainOn_->SetState(state);
}

void TRI_MFX::Act(ViewAction a) {
  if (a == ViewAction::ShowMe) ShowMe();
}

void TRI_MFX::Act(CombiAction a) {
  if (a == CombiAction::ShowMe) ShowMe();
}

void TRI_MFX::SetText(CombiCtl c, int index, const std::string& text) {
  switch (c) {
    case CombiCtl::InsPanV: SetText(Ctl::InsPanV, index, text); break;
    case CombiCtl::InsBusV: SetText(Ctl::InsBusV, index, text); break;
    case CombiCtl::InsertV: SetText(Ctl::InsertV, index, text); break;
    case CombiCtl::ChainDir: SetText(Ctl::ChainDir, index, text); break;
    case CombiCtl::CHainOutV: SetText(Ctl::CHainOutV, index, text); break;
    case CombiCtl::CHainLvV: SetText(Ctl::CHainLvV, index, text); break;
    case CombiCtl::MidiCnt: static_cast<ValueLabel*>(midiCnt_)->SetText(text); break;
    default: break;
  }
}

void TRI_MFX::SetValue(CombiCtl c, int index, int value) {
  switch (c) {
    case CombiCtl::InsPanS: SetValue(Ctl::InsPanS, index, value); break;
    case CombiCtl::InsBusS: SetValue(Ctl::InsBusS, index, value); break;
    case CombiCtl::InsertS: SetValue(Ctl::InsertS, index, value); break;
    case CombiCtl::CHainON: SetValue(Ctl::CHainON, index, value); break;
    case CombiCtl::CHainOutS: SetValue(Ctl::CHainOutS, index, value); break;
    case CombiCtl::CHainLvS: SetValue(Ctl::CHainLvS, index, value); break;
    default: break;
  }
}

void TRI_MFX::SetPicture(CombiCtl c, int index, Pictures set, int state) {
  if (c == CombiCtl::S_Ci) SetPicture(Ctl::S_Ci, index, set, state);
  if (c == CombiCtl::InsChain) SetPicture(Ctl::InsChain, index, set, state);
  if (c == CombiCtl::CHainON) SetPicture(Ctl::CHainON, index, set, state);
}

// ---------------------------------------------------------------- opening

void OpenEffectWindow(Application& app, int slot) {
  if (slot < 0 || slot > 6) return;
  const std::optional<ModeEffectBuffer> b = ShownEffectBuffer(app);
  if (!b) return;
  bool& applying = app.State().Run.ApplyingReceivedData;
  const bool was = applying;
  applying = true;
  const WindowId id = EffectWindowId(slot);
  auto* w = dynamic_cast<TRI_MFX*>(app.Windows().Get(id));
  // The type's rows fill the window about to show.
  if (w) w->OpenBeforeShow();
  const Bytes& block = (*b->Effects)[static_cast<std::size_t>(slot)];
  ShowMfxType(app, block, slot, rec::Get(block, 17) % 128);
  if (w) {
    w->SetPicture(Ctl::S_Ci, kNoIndex, Pictures::RedLed, (*b->OnFlags)[static_cast<std::size_t>(slot)]);
    w->ShowMe();
    w->DrawRows();
  }
  app.Windows().Show(id);
  applying = was;
}

}  // namespace pel

namespace pel {

void InstallEffectWindows(Application& app, QWidget* owner) {
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    app.Windows().SetFactory(EffectWindowId(slot), [&app, owner, slot]() -> ManagedWindow* {
      auto* w = new TRI_MFX(app, slot, owner);
      w->setWindowFlag(Qt::Window);
      return w;
    });
  }
  InstallEffectLibraryWindow(app, owner);
}

}  // namespace pel
