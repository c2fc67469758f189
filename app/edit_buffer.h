// An edit buffer: the sections of the program, combination or song set-up
// being edited. Anyone reads them; only the editor that owns the buffer
// (`Editor`) writes them, and only through its own operations, each of which
// checks what enters: a whole record loaded (by its part's rule and the form
// the served model holds), a part of one put in (an effect block by its type
// rule and size, a timbre, a section or the name by its size), or one field
// patched within its range by a parameter change. Whatever does not fit is
// refused before anything changes. The editor tells the buffer's document of
// every change (Change runs it and then tells), so no caller tells it by hand.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/bytes.h"
#include "app/record_forms.h"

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

// What a whole record needs to replace what an edit buffer holds: the
// editors' whole load, the receive side's current item and the sender's put
// of a whole item take one. Only the buffer's door makes it
// (EditBufferDocument::Enter), once it let the record through, so no other
// road replaces the buffer. It is neither copied nor moved: it lives for the
// one load the door lets through. (The tests' support makes one too, for
// the editors tested alone.)
class EditLoadKey {
 public:
  EditLoadKey(const EditLoadKey&) = delete;
  EditLoadKey& operator=(const EditLoadKey&) = delete;

 private:
  friend class EditBufferDocument;
  friend struct TestEditLoadKey;
  EditLoadKey() = default;
};

template <class Sections, class Editor>
class EditBuffer {
 public:
  const Sections& operator*() const { return sections_; }
  const Sections* operator->() const { return &sections_; }

 private:
  friend Editor;
  // The editor's one road for every write: runs the change on the sections,
  // then tells the document.
  template <class F>
  void Change(F&& change, EditPace pace = EditPace::Now) {
    std::forward<F>(change)(sections_);
    if (told_) told_(pace);
  }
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

// Bytes written over the start of an edit buffer's effect blocks (slots 0-4
// the insert effects, 5 and 6 the master effects) and of its master-effect
// routing: what an effect file, the effect copy buffer or the effect library
// brings. What the patch does not name stays as it is.
struct EffectPatch {
  std::array<std::optional<Bytes>, 7> Blocks;
  std::optional<Bytes> Routing;
};

// The effect part of a buffer with the patch written over it: "" and `effects`
// and `routing` changed when every block named is held whole (an insert effect
// 24 bytes, a master effect 20; the routing 4), takes its bytes without
// growing and keeps an effect type of 0 to 102 with them; otherwise why not,
// naming the slot as the faults do ("the type of master effect 1 is 117
// (effect types run to 102)"), and nothing changed. `oneInsert` names the
// Triton LE's single insert effect.
std::string PatchEffects(std::array<Bytes, 7>& effects, Bytes& routing, const EffectPatch& patch, bool oneInsert);

// The size of the effect routing, and of effect slot k's block (0-4 the
// insert effects, 5 and 6 the master effects), in every program,
// combination and song set-up.
inline constexpr std::size_t kRoutingSize = 4;
constexpr std::size_t EffectBlockSize(int slot) {
  return static_cast<std::size_t>(slot < 5 ? form::kInsertEffect : form::kMasterEffect);
}

// A section put whole in place of another: "" when `text` is of the section's
// `size` and the buffer holds the section (`held` of that size: a record was
// loaded), else why not ("it is 9 bytes long, not the 10 of the common
// section"; "no combination is being edited").
std::string SectionFault(std::string_view text, const Bytes& held, std::size_t size, const std::string& section,
                         const std::string& item);

// A category chosen for the item being edited: 0 to 15. "" when it is one;
// else why ("the category is 16 (categories run to 15)").
std::string CategoryFault(int category);

}  // namespace pel
