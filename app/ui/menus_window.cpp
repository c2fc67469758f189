#include "app/ui/menus_window.h"

#include <QMenu>

#include "app/application.h"
#include "app/ui/text.h"

namespace pel {

MENUS::MENUS(Application& app) : app_(app), model_(app.State(), app.PopupChoices()) {
  setObjectName("MENUS");
  model_.Load(app.State().Names);
  for (int k = 0; k < kPopupMenuCount; ++k) {
    const auto m = static_cast<PopupMenu>(k);
    auto* menu = new QMenu(ui::TextFromBytes(PopupMenus::Caption(m)), this);
    menu->setObjectName(ui::TextFromBytes(PopupMenus::Caption(m)));
    menus_[static_cast<std::size_t>(k)] = menu;
    Fill(m);
  }
  app_.Windows().Register(WindowId::MENUS, this);
}

MENUS::~MENUS() { app_.Windows().Unregister(WindowId::MENUS, this); }

MENUS* MENUS::Of(Application& app) {
  if (auto* loaded = dynamic_cast<MENUS*>(app.Windows().Loaded(WindowId::MENUS))) return loaded;
  return new MENUS(app);
}

void MENUS::Fill(PopupMenu m) {
  QMenu* menu = Menu(m);
  menu->clear();
  const auto& entries = model_.Entries(m);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    QAction* action = menu->addAction(ui::TextFromBytes(entries[i]));
    const int index = static_cast<int>(i);
    connect(action, &QAction::triggered, this, [this, m, index] { model_.Choose(m, index); });
  }
}

void MENUS::Popup(PopupMenu m, const QPoint& globalPos) {
  if (m == PopupMenu::kCount) return;
  if (m == PopupMenu::MossMenu) Fill(m);
  Menu(m)->popup(globalPos);
}

void MENUS::UnloadWindow() {
  app_.Windows().Unregister(WindowId::MENUS, this);
  deleteLater();
}

}  // namespace pel
