// The question over a changed document at the quit and at a model change:
// the document's own question, then what No does.
#pragma once

#include <string>

namespace pel::test {

inline std::string AtQuit(const std::string& question) {
  return question + "\nNo quits without saving it, and its changes are lost; Cancel keeps it, and Pelmoranth keeps "
                    "running.";
}

inline std::string AtModelChange(const std::string& question) {
  return question + "\nNo changes the model without saving it, and its changes are lost; Cancel keeps it, and the "
                    "model is not changed.";
}

}  // namespace pel::test
