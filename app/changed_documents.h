// Every document the user changes (a library, a Bank Manager image, a bank of
// a phantom set, the PCG file open in the PCG Manager, an edit buffer, the
// drum map) is kept or asked for before any road drops it: New, a load or a
// drop that replaces it, the program's quit and a model change. Each is a
// ChangedDocument, and the road around it is written here once:
// - The question is always the same one (MayDrop), asked only when the
//   document is changed, its text the document's own question, a line break
//   and the document's name, and what No does where the road says it (the
//   quit's and the model change's: the program leaves the changes):
//     Yes      saves it (Save); a save that did not happen (the chooser
//              cancelled, a failed write, a document its own load would
//              refuse) stops the road, and the changes stay;
//     No       goes on without saving;
//     Cancel   (and Esc) stops the road and changes nothing.
//   A document that cannot be saved where it belongs (SaveFault) is not
//   offered Yes: its question (LoseQuestion) offers only going on without it
//   (the road's verb) and Cancel.
// - A save may land only later (an edit buffer's write lands on the
//   instrument's ACK). A road that can wait gives what it does next
//   (DropRoad::Then): Yes stops the road now, and it goes on from Then once
//   the save has landed; a save that does not land runs nothing, and its one
//   message says what the road left undone (DropRoad::NotDone). A road that
//   cannot wait stops at such a Yes.
// A document kept in a file is a FileDocument, which adds the file:
// - Save writes to the document's own file when that file's name has one of
//   the document's extensions; otherwise Save As asks where.
// - Save As is the save chooser (ChooseSavePath), then the document written
//   whole to the chosen file. A failed write says so and leaves the
//   document's name and mark as they were.
// A document that lives for the run is registered once with
// WindowRegistry::AddDocument, so the quit and the model change ask for it
// whether a window shows it or not.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/drop_road.h"

namespace pel {

class FileDialog;
class Prompts;
class WindowRegistry;

// What MayDrop's answer lets the road do: go on now, stop, or stop now and
// go on from DropRoad::Then once the save has landed.
enum class DropAnswer { GoOn, Stop, Later };

// The save chooser of a document.
struct DocumentSaveChooser {
  int Kind = 0;  // the file dialog kind
  // The document's extensions, its own first: the chooser takes only a name
  // of these. None: the chooser takes any name (a bank file, raw or SysEx by
  // the name chosen).
  std::vector<std::string> Extensions;
  std::string Proposed;  // the name the chooser proposes
};

// A document with a mark, a name and its question.
class ChangedDocument {
 public:
  explicit ChangedDocument(Prompts& prompts) : prompts_(prompts) {}
  virtual ~ChangedDocument();
  ChangedDocument(const ChangedDocument&) = delete;
  ChangedDocument& operator=(const ChangedDocument&) = delete;

  // The document's name for the user: the file it is kept in, or what it is
  // called while it has none.
  virtual std::string DocumentName() const = 0;
  virtual bool IsChanged() const = 0;

  // Before a road drops the document: true when the road may go on (the
  // document is unchanged, was saved, or the user answered No).
  bool MayDrop(DocumentDrop road = DocumentDrop::Quit) { return MayDrop(DropRoad{road, {}, {}}); }
  bool MayDrop(const DropRoad& road) { return Ask(road) == DropAnswer::GoOn; }
  // The question with its three outcomes.
  DropAnswer Ask(const DropRoad& road);
  // Whether a question over the document is up (MayDrop's, with the save
  // its answer makes, or the document's own): it runs its own event loop,
  // and what comes meanwhile must not change the document under it.
  bool Asking() const { return asking_ > 0; }
  // The question MayDrop asks: the document's question, a line break and
  // its name (a document whose question names it already may say it once;
  // one with no name yet: the question alone).
  virtual std::string DropQuestion(DocumentDrop road = DocumentDrop::Quit) const;
  // Keeps the document where it belongs (its file, its slot); false when
  // nothing was kept.
  virtual bool Save() = 0;
  // How a save for a road went: done, going (it lands later, and then the
  // road goes on from its Then), or not done (said why).
  enum class Saving { Done, Going, Not };
  virtual Saving SaveFor(const DropRoad& road) { return Save() ? Saving::Done : Saving::Not; }
  // Why the document cannot be saved where it belongs ("" when it can): the
  // question then offers no Yes.
  virtual std::string SaveFault() const { return {}; }

  // " (changed)" while the document is changed, else nothing: what follows
  // its name in the caption of the window that shows it.
  std::string ChangedMark() const { return IsChanged() ? " (changed)" : ""; }
  // The one notification of the document: its changed mark or its name
  // changed, whichever road did it (an edit, a load, a save asked for at
  // quit). What shows the document (a window's caption, a list entry) listens
  // under its own key, and removes only what it added.
  void Listen(const void* owner, std::function<void()> shown);
  void StopListening(const void* owner);
  // Called by what changed the mark or the name: every listener shows the
  // document again.
  void MarkOrNameChanged() const;

  // The registry that asks for the document at quit
  // (WindowRegistry::AddDocument): what the user typed in an open edit box is
  // an edit, so the registry commits every open box before the document's
  // question and before a road replaces it. The registry asks for its
  // documents in the order they came here: on a road that leaves the
  // program, a question says whether another changed document's question
  // follows it (QuestionFollows).
  void CommitEditsIn(WindowRegistry& windows);

 protected:
  // The question's first line: "Save Program Library? ".
  virtual std::string Question(DocumentDrop road) const = 0;
  // The question where the document cannot be saved (`fault`): going on
  // without it (true) or Cancel. "Save Program Library? ..." documents never
  // ask it; the default names the fault, the document and the road's verb
  // (with another question after it: going on to that question).
  virtual std::string LoseQuestion(const DropRoad& road, const std::string& fault) const;
  // While the question over the document is up on a road that leaves the
  // program (DropRoad::Leaving): another changed document of the same
  // registry is asked for after this one. Its No then goes on to that
  // question, and only the last question's No leaves.
  bool QuestionFollows() const { return questionFollows_; }
  // What No does on `road`, as the question's last line says it, "" where
  // the road says nothing of it: on a road that leaves the program, "No
  // quits without saving it, and its changes are lost; Cancel keeps it, and
  // Pelmoranth keeps running." at the last question; "No goes on to the
  // next question without saving it, and its changes are lost when
  // Pelmoranth quits; ..." where another follows.
  virtual std::string WhatNoDoes(const DropRoad& road) const;
  // Told as the question goes up, with the road it asks for.
  virtual void QuestionFor(const DropRoad&) {}
  // Checked once the question is answered (it runs its own event loop),
  // whatever the answer: false when what it asked for is no longer there,
  // and the road stops with nothing saved.
  virtual bool StillAsked() { return true; }
  // A document whose save is still on its way (it lands later) answers for
  // a road itself rather than ask a second time: nothing when it asks.
  virtual std::optional<DropAnswer> WhileSaving(const DropRoad&) { return std::nullopt; }
  // What the user typed in an open edit box is committed to its document.
  void CommitOpenEdits();
  Prompts& DocumentPrompts() { return prompts_; }
  // Counts a question over the document as up for as long as it lives.
  class QuestionUp {
   public:
    explicit QuestionUp(ChangedDocument& document) : document_(document) { ++document_.asking_; }
    ~QuestionUp() { --document_.asking_; }
    QuestionUp(const QuestionUp&) = delete;
    QuestionUp& operator=(const QuestionUp&) = delete;

   private:
    ChangedDocument& document_;
  };

 private:
  // Whether a changed document added to the same registry after this one
  // will be asked for next.
  bool ChangedDocumentAfter() const;

  Prompts& prompts_;
  WindowRegistry* windows_ = nullptr;
  bool questionFollows_ = false;
  int asking_ = 0;
  std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

// A document kept in a file: Save writes its own file, Save As asks where.
class FileDocument : public ChangedDocument {
 public:
  FileDocument(Prompts& prompts, FileDialog& dialogs) : ChangedDocument(prompts), dialogs_(dialogs) {}

  // Save and Save As; false when nothing was written.
  bool Save() override;
  bool SaveAs();

 protected:
  // The file Save writes without asking; empty when Save always asks.
  virtual std::string OwnFile() const = 0;
  virtual DocumentSaveChooser SaveChooser() const = 0;
  // Writes the document whole to `path`, then it is that file's and
  // unchanged. A write that failed or was refused says why and returns
  // false, leaving the document as it was.
  virtual bool WriteTo(const std::string& path) = 0;
  // Checked before the save chooser opens: false (having said why) when
  // there is nothing to save.
  virtual bool ReadyToSave() { return true; }

  FileDialog& DocumentDialogs() { return dialogs_; }

 private:
  FileDialog& dialogs_;
};

// True when a file name ends in ".ext" (any case) after at least one
// character of its own.
bool HasExtension(const std::string& path, const std::string& extension);

// The save chooser, starting at `path` (a name of another kind with the first
// of `extensions` instead): a name without an extension takes the first of
// `extensions`; a name of another kind brings the chooser back with that name
// in the document's kind. With no `extensions` the chooser takes any name.
// False on Cancel; otherwise `path` is the file to write.
bool ChooseSavePath(FileDialog& dialogs, int kind, const std::vector<std::string>& extensions, std::string& path);

}  // namespace pel
