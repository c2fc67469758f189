// Every document the user changes (a library, a Bank Manager image, a phantom
// set, the PCG file open in the PCG Manager) is kept or asked for before any
// road drops it: New, a load or a drop that replaces it, the program's quit
// and a model change. The question is always the same one:
//   Yes      saves it through the document's own save road; a save that did
//            not happen (the chooser cancelled, a failed write, a document too
//            large for its file) stops the road, and the changes stay;
//   No       goes on without saving;
//   Cancel   (and Esc) stops the road and changes nothing.
// A document that lives for the run registers its question once with
// WindowRegistry::AddQuitQuestion, so the quit and the model change ask it
// whether its window is loaded or not.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/prompts.h"

namespace pel {

class FileDialog;

// The question above, asked only when `changed`. True when the road may go
// on: nothing was changed, the save happened, or the user answered No.
inline bool MayDropChanges(Prompts& prompts, bool changed, const std::string& question,
                           const std::function<bool()>& save) {
  if (!changed) return true;
  switch (prompts.AskToSave(question)) {
    case SaveAnswer::Save: return save();
    case SaveAnswer::Discard: return true;
    case SaveAnswer::Cancel: break;
  }
  return false;
}

// True when a file name ends in ".ext" (any case) after at least one
// character of its own.
bool HasExtension(const std::string& path, const std::string& extension);

// The save chooser of a document kept in files of its own kind (a library,
// a Bank Manager image), starting at `path` (a name of another kind with the
// first of `extensions` instead): a name without an extension takes the
// first of `extensions`; a name of another kind brings the chooser back with
// that name in the document's kind. False on Cancel; otherwise `path` is the
// file to write.
bool ChooseSavePath(FileDialog& dialogs, int kind, const std::vector<std::string>& extensions, std::string& path);

}  // namespace pel
