// The road that would drop a changed document (ChangedDocument::MayDrop),
// apart from the document, so that the window registry, which runs the road
// over every document it holds, needs no more of them.
#pragma once

#include <functional>
#include <string>

namespace pel {

// The road that would drop a changed document: a document may ask its
// question in other words on each.
enum class DocumentDrop {
  New,      // New empties it
  Replace,  // a load or a dropped file replaces it
  Quit,     // the program quits or changes model
};

// A road that would drop a changed document, as MayDrop asks for it.
struct DropRoad {
  DocumentDrop Drop = DocumentDrop::Quit;
  // What the road does once a save that lands later has landed. Empty: the
  // road cannot wait.
  std::function<void()> Then;
  // What the road leaves undone when the save does not land, as it follows
  // "The edit is kept in the edit buffer, and ": "GET does not ask for the
  // current program". Empty: nothing more is said.
  std::string NotDone;
  // What replaces the document when the user answers No, as the question
  // names it: "the Triton KBD's current program". Empty: not named.
  std::string Replacement = {};
  // A road that leaves the program (its quit, a model change): what No
  // does, as it follows "No " in the question ("quits", "changes the
  // model"), which then says that the changes are lost. Empty: the road
  // does not leave the program.
  std::string Leaving = {};
};

}  // namespace pel
