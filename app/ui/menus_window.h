// MENUS: the hidden window whose popup menus the editor pages pop up over
// themselves. It is loaded when a window first asks for it and stays loaded
// until the windows are closed; its menus are filled at load, the MOSS menu
// before each use.
#pragma once

#include <QPoint>
#include <QWidget>
#include <array>

#include "app/popup_menus.h"
#include "app/window_registry.h"

class QMenu;

namespace pel {

class Application;

class MENUS : public QWidget, public ManagedWindow {
  Q_OBJECT
 public:
  explicit MENUS(Application& app);
  ~MENUS() override;

  // The loaded MENUS window of the application, loaded on first use.
  static MENUS* Of(Application& app);

  PopupMenus& Model() { return model_; }
  // Replaces what the choices reach (the default: the application's
  // PopupChoices, which reach the MIDI sender and the virtual keyboard).
  void SetActions(PopupActions& actions) { model_.SetActions(actions); }

  QMenu* Menu(PopupMenu menu) const { return menus_[static_cast<std::size_t>(menu)]; }
  // Pops a menu up at a screen position; the MOSS menu is rebuilt first from
  // the entries the MOSS editor set.
  void Popup(PopupMenu menu, const QPoint& globalPos);

  // Never shown.
  void ShowWindow() override {}
  void HideWindow() override {}
  void UnloadWindow() override;

 private:
  void Fill(PopupMenu menu);

  Application& app_;
  PopupMenus model_;
  std::array<QMenu*, kPopupMenuCount> menus_{};
};

}  // namespace pel
