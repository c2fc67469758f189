// A file chooser for tests: answers from a script instead of a dialog.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialog.h"

namespace pel {

// Answers from a script: each answer is a path, or nullopt for Cancel; an
// empty script cancels. Records every request it was shown.
class ScriptedFileChooser : public FileChooser {
 public:
  bool Choose(const FileChooserRequest& request, std::string& path) override;
  std::deque<std::optional<std::string>> Answers;
  std::vector<FileChooserRequest> Shown;
  // Called while the chooser is "open" (tests look at the world then).
  std::function<void()> WhileOpen;
};

}  // namespace pel
