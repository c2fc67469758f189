/*
 * Records the request, then runs WhileOpen before looking at Answers, so the hook can still queue
 * the answer.
 */
#include "support/scripted_file_chooser.h"

namespace pel {

bool ScriptedFileChooser::Choose(const FileChooserRequest& request, std::string& path) {
  Shown.push_back(request);
  if (WhileOpen) WhileOpen();
  if (Answers.empty()) return false;
  const std::optional<std::string> answer = Answers.front();
  Answers.pop_front();
  if (!answer) return false;
  path = *answer;
  return true;
}

}  // namespace pel
