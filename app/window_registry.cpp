/*
 * Keeps one slot per window id, holding the window pointer, the factory and the open flag, and
 * routes each request to show, hide or unload through that slot. Showing goes through Get, which
 * may build the window, while hiding and menu keys go through Loaded, which only looks.
 * Registering and dropping compare Available before and after, and tell the listeners when the
 * answer has flipped. The same object asks the documents before they are dropped, counts running
 * dialogs so that work can wait for the last to end, and unloads the windows in a fixed order.
 */
#include "app/window_registry.h"

namespace pel {

void WindowRegistry::Changed() {
  // A listener may remove itself (a window going away): walk a copy.
  const auto listeners = listeners_;
  // A listener removed during this walk is still called from the copy; one added during it first
  // hears the next change.
  for (const auto& l : listeners)
    if (l.second) l.second();
}

int WindowRegistry::AddChangeListener(std::function<void()> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Handles count up from 1, so removing one a second time matches no entry.
  return nextListener_++;
}

void WindowRegistry::RemoveChangeListener(int handle) {
  std::erase_if(listeners_, [handle](const auto& l) { return l.first == handle; });
}

bool WindowRegistry::Available(WindowId id) const {
  // kCount would index one past the last slot, so it is turned away before slot() is used.
  if (id == WindowId::kCount) return false;
  const Slot& s = slot(id);
  return s.window != nullptr || static_cast<bool>(s.factory);
}

void WindowRegistry::Register(WindowId id, ManagedWindow* window) {
  if (id == WindowId::kCount) return;
  const bool was = Available(id);
  slot(id).window = window;
  // With a factory set, Available is true before and after, so a window that the factory builds
  // and that registers itself causes no call to the listeners.
  if (was != Available(id)) Changed();
}

void WindowRegistry::Unregister(WindowId id, ManagedWindow* window) {
  if (id == WindowId::kCount) return;
  Slot& s = slot(id);
  // Only the window still in the slot can clear it: a late call from one already replaced or
  // unloaded changes nothing.
  if (s.window == window) {
    const bool was = Available(id);
    s.window = nullptr;
    s.open = false;
    if (was != Available(id)) Changed();
  }
}

void WindowRegistry::SetFactory(WindowId id, Factory factory) {
  if (id == WindowId::kCount) return;
  const bool was = Available(id);
  slot(id).factory = std::move(factory);
  if (was != Available(id)) Changed();
}

ManagedWindow* WindowRegistry::Loaded(WindowId id) const {
  if (id == WindowId::kCount) return nullptr;
  return slot(id).window;
}

ManagedWindow* WindowRegistry::Get(WindowId id) {
  if (id == WindowId::kCount) return nullptr;
  Slot& s = slot(id);
  // A factory that returns null leaves the slot empty, so the next Get tries it again.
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
  if (ManagedWindow* w = Get(id))
    w->ShowWindow();
  else if (Unavailable)
    Unavailable(id);
}

void WindowRegistry::ShowOnTop(WindowId id) {
  if (ManagedWindow* w = Get(id))
    w->ShowOnTop();
  else if (Unavailable)
    Unavailable(id);
}

void WindowRegistry::Hide(WindowId id) {
  if (ManagedWindow* w = Loaded(id)) w->HideWindow();
}

void WindowRegistry::Unload(WindowId id) {
  if (id == WindowId::kCount) return;
  Slot& s = slot(id);
  ManagedWindow* w = s.window;
  // The flag is cleared even when no window is loaded.
  s.open = false;
  if (!w) return;
  // The slot is emptied before the window closes: lookups made during the closing find null, and
  // an Unregister from there no longer matches.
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

void WindowRegistry::CommitOpenEdits() {
  // A commit may refresh other windows: each is looked up again.
  for (int i = 0; i < kWindowCount; ++i)
    if (ManagedWindow* w = Loaded(static_cast<WindowId>(i))) w->CommitEdits();
}

bool WindowRegistry::MayDropDocuments(const DropRoad& road) {
  for (const auto& mayDrop : documents_)
    if (!mayDrop(road)) return false;
  return true;
}

void WindowRegistry::LeaveModal() {
  // The test keeps an unmatched call from taking the count below zero. With two dialogs nested,
  // the inner one's end takes 2 to 1 and the queued work goes on waiting.
  if (modalDepth_ > 0) --modalDepth_;
  if (modalDepth_ > 0) return;
  // What runs may ask again (and queue more): take the list first.
  while (modalDepth_ == 0 && !afterModal_.empty()) {
    std::vector<std::function<void()>> due;
    due.swap(afterModal_);
    // If one of these opens a dialog, work queued meanwhile runs when that dialog ends, ahead of
    // the rest of this batch.
    for (auto& f : due)
      if (f) f();
  }
}

void WindowRegistry::WhenNoModal(std::function<void()> then) {
  if (!then) return;
  if (modalDepth_ == 0) {
    then();
    return;
  }
  afterModal_.push_back(std::move(then));
}

namespace {

// The close order names each window once but the main window and the MIDI
// set-up (closed with the MIDI ports, after the others): a window added to
// WindowId and not to the order breaks the build instead of staying open.
template <std::size_t N>
constexpr bool ClosesEveryWindowOnce(const WindowId (&order)[N]) {
  for (int i = 0; i < kWindowCount; ++i) {
    const auto id = static_cast<WindowId>(i);
    int times = 0;
    for (WindowId o : order) times += o == id ? 1 : 0;
    // A missing window counts 0 and a doubled one 2, and both fail; the two exempt ids fail as
    // soon as they are listed.
    if (times != (id == WindowId::Qmain || id == WindowId::MIDI_IO ? 0 : 1)) return false;
  }
  return true;
}

}  // namespace

void WindowRegistry::CloseAllWindows() {
  // This also resets the flags of the two windows that the order leaves out, which no Unload below
  // reaches.
  ClearAllOpenFlags();
  static constexpr WindowId kOrder[] = {
      WindowId::CmbArr,      WindowId::Cmb_Sel,        WindowId::CmbDefault,  WindowId::Seq_Mix,
      WindowId::Cmb_Mix,     WindowId::A_Cnt_Arp,      WindowId::AudioInput,  WindowId::A_Cnt_EQ,
      WindowId::A_Cnt_Glb,   WindowId::PatternToneMap, WindowId::ScaleWindow, WindowId::A_Snd_Voice,
      WindowId::A_Drm_Voice, WindowId::BANKS_Arp,      WindowId::BANKS_Drm,   WindowId::BANKS_Prg,
      WindowId::BANKS_Cmb,   WindowId::BANKS_Seq,      WindowId::Cmb_Common,  WindowId::Cmb_PrgSel,
      WindowId::Cmb_Flow,    WindowId::Seq_Flow,       WindowId::SeqKZ,
      WindowId::SeqVL,       WindowId::CntCnt,         WindowId::GENE,        WindowId::jsk,
      WindowId::Lib_PRG,     WindowId::Lib_MOSS,       WindowId::Lib_CMB,     WindowId::PROP_CMB,
      WindowId::RPQ,         WindowId::MENUS,          WindowId::PatchView,   WindowId::Cnt_PCG,
      WindowId::Phan_CMB,    WindowId::Phan_PRG,       WindowId::Phan_MOSS,   WindowId::PhanArp,
      WindowId::PhanDrm,     WindowId::PhanFX,         WindowId::Prg_Common,  WindowId::Prg_Out,
      WindowId::Prg_PitchEG, WindowId::PROP_PRG,       WindowId::CC_Cnt,      WindowId::SNAP,
      WindowId::EffectWindow0, WindowId::EffectWindow1, WindowId::EffectWindow2, WindowId::EffectWindow3,
      WindowId::EffectWindow4, WindowId::EffectWindow5, WindowId::EffectWindow6, WindowId::TRI_MFX,
      WindowId::Tri_Load,    WindowId::WRITE_Edit,     WindowId::ListPar,     WindowId::Song_Sel,
      WindowId::CubDrmMap,   WindowId::M_REC,          WindowId::M_TRN,       WindowId::REC_SM,
      WindowId::ValveSet,    WindowId::TRN_SMALL,      WindowId::TRM_Z,
  };
  static_assert(ClosesEveryWindowOnce(kOrder), "each window but Qmain and MIDI_IO goes once in the close order");
  for (WindowId id : kOrder) Unload(id);
}

}  // namespace pel
