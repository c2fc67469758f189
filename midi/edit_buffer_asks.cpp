#include "midi/edit_buffer_asks.h"

#include <cctype>

#include "app/application.h"
#include "midi/edit_buffer_documents.h"
#include "midi/receive_dispatcher.h"

namespace pel {

bool AskOverEditBuffer(Application& app, bool programs, const std::string& notDone,
                       const std::function<void(PlaceLeave leave)>& request) {
  EditBufferDocument& buffer = app.EditBuffer(programs);
  // What the user says is said for the edit as it is when the request goes:
  // one changed after that is asked for again when the answer comes.
  const auto said = [&app, programs] {
    if (!app.EditBuffer(programs).IsChanged()) return PlaceLeave{};
    EditorPages& pages = app.Receive().Parts().Pages();
    return LeaveOverEdit(programs, programs ? pages.BuildCurrentProgram() : pages.BuildCurrentCombi());
  };
  const DropRoad road{DocumentDrop::Replace, [request, said] { request(said()); }, notDone};
  switch (buffer.Ask(road)) {
    case DropAnswer::GoOn: request(said()); return true;
    case DropAnswer::Later: return false;
    case DropAnswer::Stop: break;
  }
  std::string word = notDone;
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  app.State().Status.StatC = " " + word;
  return false;
}

}  // namespace pel
