// The question over a changed document at the quit and at a model change:
// the document's own question, then what No does. At the last question No
// quits (or changes the model); where another document's question follows,
// No goes on to it.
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

// The same where another question follows this one.
inline std::string AtQuitBeforeNext(const std::string& question) {
  return question + "\nNo goes on to the next question without saving it, and its changes are lost when Pelmoranth "
                    "quits; Cancel keeps it, and Pelmoranth keeps running.";
}

inline std::string AtModelChangeBeforeNext(const std::string& question) {
  return question + "\nNo goes on to the next question without saving it, and its changes are lost when Pelmoranth "
                    "changes the model; Cancel keeps it, and the model is not changed.";
}

}  // namespace pel::test
