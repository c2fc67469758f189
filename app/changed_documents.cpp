#include "app/changed_documents.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "app/file_dialog.h"
#include "app/prompts.h"
#include "app/window_registry.h"

namespace pel {
namespace {

// The extension of a path's file name (after its last dot), lower case;
// empty when the name has none.
std::string ExtensionOf(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {};
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool HasNoExtension(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  return !name.empty() && (dot == std::string::npos || dot == 0);
}

// A file name of another kind with the document's extension instead of its
// own; any other name as it is.
std::string NameOfKind(const std::string& path, const std::string& extension) {
  if (std::filesystem::path(path).filename().empty() || HasNoExtension(path) || ExtensionOf(path) == extension)
    return path;
  return std::filesystem::path(path).replace_extension("." + extension).string();
}

}  // namespace

bool HasExtension(const std::string& path, const std::string& extension) {
  return !extension.empty() && ExtensionOf(path) == extension;
}

namespace {

// Every document added to a window registry, in the order added, which is
// the order the registry asks for them at the quit and at a model change
// (each with its own registry: one per application). Never destroyed: a
// document held by a static object (a test's or a fuzz target's
// application) leaves the list at the program's end, after this file's
// statics would be gone.
std::vector<const ChangedDocument*>& AddedDocuments() {
  static auto* documents = new std::vector<const ChangedDocument*>;
  return *documents;
}

// The button that goes on without the document, by the road (`next`:
// another question follows on a road that leaves the program).
const char* GoOnButton(const DropRoad& road, bool next) {
  if (next) return "&Go on";
  switch (road.Drop) {
    case DocumentDrop::New: return "&New";
    case DocumentDrop::Replace: return "&Load";
    case DocumentDrop::Quit: break;
  }
  return "&Quit";
}

}  // namespace

DropAnswer ChangedDocument::Ask(const DropRoad& road) {
  // What is typed in an open box may change the document: it is committed
  // before the mark is read.
  CommitOpenEdits();
  if (!IsChanged()) return DropAnswer::GoOn;
  if (const std::optional<DropAnswer> saving = WhileSaving(road)) return *saving;
  const QuestionUp up(*this);
  QuestionFor(road);
  questionFollows_ = !road.Leaving.empty() && ChangedDocumentAfter();
  if (const std::string fault = SaveFault(); !fault.empty()) {
    QuestionOptions options;
    options.goOn = GoOnButton(road, questionFollows_);
    const bool goOn = prompts_.ShowQuestion(LoseQuestion(road, fault), options);
    const bool still = StillAsked();
    return goOn && still ? DropAnswer::GoOn : DropAnswer::Stop;
  }
  const std::string no = WhatNoDoes(road);
  const SaveAnswer answer = prompts_.AskToSave(no.empty() ? DropQuestion(road.Drop) : DropQuestion(road.Drop) + "\n" + no);
  if (!StillAsked()) return DropAnswer::Stop;
  switch (answer) {
    case SaveAnswer::Save:
      switch (SaveFor(road)) {
        case Saving::Done: return DropAnswer::GoOn;
        case Saving::Going: return road.Then ? DropAnswer::Later : DropAnswer::Stop;
        case Saving::Not: break;
      }
      return DropAnswer::Stop;
    case SaveAnswer::Discard: return DropAnswer::GoOn;
    case SaveAnswer::Cancel: break;
  }
  return DropAnswer::Stop;
}

std::string ChangedDocument::LoseQuestion(const DropRoad& road, const std::string& fault) const {
  const std::string name = DocumentName();
  const std::string lines = fault + "\n" + (name.empty() ? std::string() : name + "\n");
  if (QuestionFollows())
    return lines + "Go on to the next question anyway, and lose the changes when Pelmoranth " + road.Leaving + "?";
  std::string verb = GoOnButton(road, false);
  std::erase(verb, '&');
  return lines + verb + " anyway and lose the changes?";
}

ChangedDocument::~ChangedDocument() { std::erase(AddedDocuments(), this); }

void ChangedDocument::CommitEditsIn(WindowRegistry& windows) {
  windows_ = &windows;
  std::erase(AddedDocuments(), this);
  AddedDocuments().push_back(this);
}

bool ChangedDocument::ChangedDocumentAfter() const {
  const std::vector<const ChangedDocument*>& documents = AddedDocuments();
  auto at = std::find(documents.begin(), documents.end(), this);
  if (at == documents.end()) return false;
  for (++at; at != documents.end(); ++at)
    if ((*at)->windows_ == windows_ && (*at)->IsChanged()) return true;
  return false;
}

void ChangedDocument::CommitOpenEdits() {
  if (windows_) windows_->CommitOpenEdits();
}

std::string ChangedDocument::DropQuestion(DocumentDrop road) const {
  // A document with no name yet (a library never saved) is named by its
  // question alone: no empty line.
  const std::string name = DocumentName();
  return name.empty() ? Question(road) : Question(road) + "\n" + name;
}

std::string ChangedDocument::WhatNoDoes(const DropRoad& road) const {
  if (road.Leaving.empty()) return {};
  const std::string cancel = "Cancel keeps it" + (road.NotDone.empty() ? std::string() : ", and " + road.NotDone) + ".";
  if (QuestionFollows())
    return "No goes on to the next question without saving it, and its changes are lost when Pelmoranth " +
           road.Leaving + "; " + cancel;
  return "No " + road.Leaving + " without saving it, and its changes are lost; " + cancel;
}

bool FileDocument::Save() {
  const std::string file = OwnFile();
  for (const std::string& extension : SaveChooser().Extensions)
    if (HasExtension(file, extension)) return WriteTo(file);
  return SaveAs();
}

bool FileDocument::SaveAs() {
  if (!ReadyToSave()) return false;
  DocumentSaveChooser chooser = SaveChooser();
  if (!ChooseSavePath(dialogs_, chooser.Kind, chooser.Extensions, chooser.Proposed)) return false;
  return WriteTo(chooser.Proposed);
}

void ChangedDocument::Listen(const void* owner, std::function<void()> shown) {
  listeners_.emplace_back(owner, std::move(shown));
}

void ChangedDocument::StopListening(const void* owner) {
  std::erase_if(listeners_, [owner](const auto& l) { return l.first == owner; });
}

void ChangedDocument::MarkOrNameChanged() const {
  // A listener may stop listening while it is told: walk a copy.
  const auto listeners = listeners_;
  for (const auto& l : listeners)
    if (l.second) l.second();
}

bool ChooseSavePath(FileDialog& dialogs, int kind, const std::vector<std::string>& extensions, std::string& path) {
  if (extensions.empty()) return dialogs.ShowFileDialog(kind, path, "save");
  const auto ofKind = [&extensions](const std::string& name) {
    for (const std::string& extension : extensions)
      if (HasExtension(name, extension)) return true;
    return false;
  };
  // The chooser proposes a name Save takes: a document named after a file of
  // another kind ("bankA.tpb") proposes "bankA" with its own extension.
  if (!ofKind(path)) path = NameOfKind(path, extensions.front());
  while (true) {
    if (!dialogs.ShowFileDialog(kind, path, "save")) return false;
    // A name without an extension takes the document's; a name of another
    // kind brings the chooser back, proposing that name with the document's
    // extension.
    if (HasNoExtension(path)) path += "." + extensions.front();
    if (ofKind(path)) return true;
    path = NameOfKind(path, extensions.front());
  }
}

}  // namespace pel
