#include "shell/ui/window_hooks.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>

#include "app/application.h"
#include "app/keyboard_service.h"
#include "app/main_services.h"
#include "app/window_registry.h"
#include "banks/category_library.h"
#include "banks/slot_writes.h"
#include "banks/ui/bank_window.h"
#include "combi/ui/combi_property.h"
#include "drums_arp_global/drum_kits.h"
#include "drums_arp_global/pattern_model.h"
#include "files/editor_part_sends.h"
#include "files/ui/bank_manager_window.h"
#include "midi/receive_dispatcher.h"
#include "midi/transfers.h"
#include "midi/ui/transfer_windows.h"
#include "program/ui/prop_prg.h"
#include "tools/ui/snapshots_window.h"

namespace pel {

void HookTransferWindows(Application& app, WindowRegistry& w) {
  // The engines reach their windows through the registry (built on first use).
  Transfers& t = app.Transfer();
  app.Waits().WindowText = [&w](WindowId id, const std::string& text) {
    if (id != WindowId::REC_SM) return;
    if (auto* rec = dynamic_cast<REC_SM*>(w.Loaded(WindowId::REC_SM))) rec->Label->setText(QString::fromStdString(text));
  };
  t.FinishTransmittingWindow = [&w] {
    if (auto* trm = dynamic_cast<TRM_Z*>(w.Loaded(WindowId::TRM_Z))) trm->Finish();
  };
  t.ShowTransmittingProgress = [&w](int maximum, int value) {
    if (auto* trm = dynamic_cast<TRM_Z*>(w.Get(WindowId::TRM_Z))) trm->ShowProgress(maximum, value);
  };
  t.CloseTransmittingWindow = [&w] {
    if (ManagedWindow* trm = w.Loaded(WindowId::TRM_Z)) trm->HideWindow();
  };
  // A drag's refusals wait until its control is let go: a mouse button held,
  // or the slider that has the focus still held down (its own word, should
  // the window system not tell the buttons while the hand is still).
  app.Receive().Held = [] {
    const auto* slider = qobject_cast<const QAbstractSlider*>(QApplication::focusWidget());
    return QGuiApplication::mouseButtons() != Qt::NoButton || (slider && slider->isSliderDown());
  };
  // Their engines show them (ShowMe, SendDatas).
  t.ListTransmitWindow().ShowRequested = [&w] { w.Show(WindowId::TRN_SMALL); };
  t.DrumKitWindow().ShowRequested = [&w] {
    if (auto* rpq = dynamic_cast<RPQ*>(w.Get(WindowId::RPQ))) {
      rpq->Label->clear();
      rpq->ShowWindow();
    }
  };
}

void HookDrumWindows(Application& app) {
  DrumKits& d = app.Drums();
  d.ShowReceive = [&app](int kind) { ShowReceiveWindow(app, kind); };
  d.ShowTransmit = [&app](int kind) { ShowTransmitWindow(app, kind, 0); };
  // Kits sent in from the Bank Manager or the PCG Manager show at once.
  app.SendHooks().ShowDrumKit = [&app] { app.Drums().ShowDrumKit(); };
}

void HookBankManagerWindow(Application& app, MainServices& services) {
  auto manager = [&app]() -> BankManager* {
    auto* window = dynamic_cast<Tri_Load*>(app.Windows().Get(WindowId::Tri_Load));
    return window ? &window->Manager() : nullptr;
  };
  services.BankManagerAutoShow = [manager](int n) {
    if (BankManager* m = manager()) m->AutoShow(n);
  };
  services.BankManagerAutoLoad = [manager](int kind, const std::string& path) {
    if (BankManager* m = manager()) m->AutoLoad(kind, path);
  };
}

void HookBankWindows(Application& app, MainServices& services) {
  // A bank file opened from the tool bar replaced the bank: the views that
  // follow it, and the editor when the current slot lies in it.
  services.RefreshProgramBankGrid = [&app](int bank) { BankReplaced(app, BankKind::Programs, bank); };
  services.RefreshCombiBankGrid = [&app](int bank) { BankReplaced(app, BankKind::Combis, bank); };
}

void HookProgramProperty(Application& app) {
  PartSendHooks& hooks = app.SendHooks();
  hooks.ShowProgramProperty = [&app](const TritonImage& image, int bank, int number, int kind) {
    ShowProgramProperty(app, image, bank, number, kind);
  };
  if (!hooks.ShowCombiProperty)
    hooks.ShowCombiProperty = [&app](const TritonImage& image, int bank, int number, int kind) {
      ShowCombiProperty(app, image, bank, number, kind);
    };
}

void HookToolWindows(Application& app) {
  // A snapshot taken shows in the grid only while the window exists.
  auto previous = app.Keyboard().SnapshotAdded;
  app.Keyboard().SnapshotAdded = [&app, previous](bool dropped) {
    if (auto* snap = dynamic_cast<SNAP*>(app.Windows().Loaded(WindowId::SNAP))) snap->SnapshotAdded(dropped);
    if (previous) previous(dropped);
  };
}

void HookPatternWindows(Application& app) {
  // Patterns sent in from the Bank Manager or the PCG Manager go through the
  // model, so the pattern lists and the Pattern Edit window follow.
  app.SendHooks().StoreAllPatterns = [&app](const std::map<int, Bytes>& patterns) {
    app.Patterns().StoreAllPatterns(patterns);
  };
}

void HookLibraryWindows(Application& app) {
  // Filing from another window loads the program library window (hidden),
  // so that its exit question covers what was filed.
  if (auto* links = dynamic_cast<ProgramLibraryLinks*>(&app.CategoryLibraries()))
    links->BeforeFiling = [&app] { app.Windows().Get(WindowId::Lib_PRG); };
}

}  // namespace pel
