#include "midi/edit_buffer_asks.h"

#include <cctype>
#include <memory>
#include <utility>

#include "app/application.h"
#include "midi/edit_buffer_documents.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"

namespace pel {

std::string CurrentItemOf(const Application& app, bool programs) {
  return "the " + app.State().Profile.ModelName + "'s current " + (programs ? "program" : "combination");
}

bool AskOverEditBuffer(Application& app, bool programs, const std::string& notDone,
                       const std::function<void(const Say& say)>& request) {
  EditBufferDocument& buffer = app.EditBuffer(programs);
  // What the user says is said for the edit as it is when the request goes:
  // one changed after that is asked for again when the answer comes.
  const DropRoad road{DocumentDrop::Replace, [&app, programs, request] { request(SayOverEditNow(app, programs)); },
                      notDone, CurrentItemOf(app, programs)};
  switch (buffer.Ask(road)) {
    case DropAnswer::GoOn: request(SayOverEditNow(app, programs)); return true;
    case DropAnswer::Later: return false;
    case DropAnswer::Stop: break;
  }
  std::string word = notDone;
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  app.State().Status.StatC = " " + word;
  return false;
}

Say SayOverEditNow(Application& app, bool programs) {
  if (!app.EditBuffer(programs).IsChanged()) return {};
  EditorPages& pages = app.Receive().Parts().Pages();
  return SayOverEdit(programs, programs ? pages.BuildCurrentProgram() : pages.BuildCurrentCombi());
}

bool PutIntoEditBuffer(Application& app, bool programs, EditEntry put) {
  put.Of = EditEntry::Road::Put;
  auto went = std::make_shared<bool>(false);
  put.Load = [&app, programs, record = put.Record, cause = put.Cause, went](const EditLoadKey& key) {
    // The current item is the record put only when the sender took it (one
    // it refuses, said by it, leaves the item as it was).
    Bytes& current = programs ? app.State().Edit.CurrentProgram : app.State().Edit.CurrentCombi;
    Bytes before = current;
    current = record;
    *went = programs ? app.Midi().PutCurrentProgram(key, record, cause) : app.Midi().PutCurrentCombi(key, record, cause);
    if (!*went) current = std::move(before);
  };
  (void)app.EditBuffer(programs).Enter(std::move(put));
  return *went;
}

bool LoadIntoEditBuffer(Application& app, bool programs, EditEntry load) {
  load.Of = EditEntry::Road::Load;
  bool went = false;
  load.Load = [&app, programs, &went, &record = load.Record](const EditLoadKey& key) {
    DumpReceivers& receivers = app.Receive().Receivers();
    went = (programs ? receivers.ReceiveCurrentProgram(key, record) : receivers.ReceiveCurrentCombi(key, record))
               .empty();
  };
  (void)app.EditBuffer(programs).Enter(load);
  return went;
}

}  // namespace pel
