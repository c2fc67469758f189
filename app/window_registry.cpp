#include "app/window_registry.h"

namespace pel {

void WindowRegistry::Register(WindowId id, ManagedWindow* window) {
  if (id == WindowId::kCount) return;
  slot(id).window = window;
}

void WindowRegistry::Unregister(WindowId id, ManagedWindow* window) {
  if (id == WindowId::kCount) return;
  Slot& s = slot(id);
  if (s.window == window) {
    s.window = nullptr;
    s.open = false;
  }
}

void WindowRegistry::SetFactory(WindowId id, Factory factory) {
  if (id == WindowId::kCount) return;
  slot(id).factory = std::move(factory);
}

ManagedWindow* WindowRegistry::Loaded(WindowId id) const {
  if (id == WindowId::kCount) return nullptr;
  return slot(id).window;
}

ManagedWindow* WindowRegistry::Get(WindowId id) {
  if (id == WindowId::kCount) return nullptr;
  Slot& s = slot(id);
  if (!s.window && s.factory) {
    ManagedWindow* w = s.factory();
    if (!s.window) s.window = w;  // the window may have registered itself
  }
  return s.window;
}

void WindowRegistry::ClearAllOpenFlags() {
  for (Slot& s : slots_) s.open = false;
}

void WindowRegistry::Show(WindowId id) {
  if (ManagedWindow* w = Get(id)) w->ShowWindow();
}

void WindowRegistry::ShowOnTop(WindowId id) {
  if (ManagedWindow* w = Get(id)) w->ShowOnTop();
}

void WindowRegistry::Hide(WindowId id) {
  if (ManagedWindow* w = Loaded(id)) w->HideWindow();
}

void WindowRegistry::Unload(WindowId id) {
  if (id == WindowId::kCount) return;
  Slot& s = slot(id);
  ManagedWindow* w = s.window;
  s.open = false;
  if (!w) return;
  s.window = nullptr;
  w->UnloadWindow();
}

void WindowRegistry::MenuShort(WindowId id, int key) {
  if (ManagedWindow* w = Loaded(id)) w->MenuShort(key);
}

void WindowRegistry::MeShow(WindowId id, int mode, const std::function<void()>& fallback) {
  if (ManagedWindow* w = Get(id)) {
    w->MeShow(mode);
  } else if (fallback) {
    fallback();
  }
}

}  // namespace pel
