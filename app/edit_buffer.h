// An edit buffer: the sections of the program or combination being edited.
// Anyone reads them; a change goes through Change, which runs it and then
// tells the buffer's document, so no caller tells it by hand. The editor
// that loads the buffer and builds its record (`Editor`) holds the sections
// whole: it tells the document of a load itself, and hooks Change to the
// document.
#pragma once

#include <functional>
#include <utility>

namespace pel {

// How soon the document looks at a change: a parameter change (a slider
// moved, a change received) is one of a burst, compared once the changes of
// this turn of the event loop are in; any other change at once.
enum class EditPace { Now, ThisTurn };

// What an edit buffer's document is told with: only the editors (a load, a
// change) and WRITE (where the buffer now belongs) make one.
class EditBufferKey {
  friend class ProgramEditor;
  friend class CombiEditor;
  friend class WriteOperation;
  EditBufferKey() = default;
};

template <class Sections, class Editor>
class EditBuffer {
 public:
  const Sections& operator*() const { return sections_; }
  const Sections* operator->() const { return &sections_; }

  template <class F>
  void Change(F&& change, EditPace pace = EditPace::Now) {
    std::forward<F>(change)(sections_);
    if (told_) told_(pace);
  }

 private:
  friend Editor;
  // The editor hooks Change to the document, and lets go of only its own hook.
  void Hook(const void* editor, std::function<void(EditPace)> told) {
    told_ = std::move(told);
    teller_ = editor;
  }
  void Unhook(const void* editor) {
    if (teller_ != editor) return;
    told_ = nullptr;
    teller_ = nullptr;
  }

  Sections sections_;
  std::function<void(EditPace)> told_;
  const void* teller_ = nullptr;  // the editor that hooked told_
};

}  // namespace pel
