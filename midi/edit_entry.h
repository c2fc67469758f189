// A whole record on its way into the program or combination edit buffer, as
// the buffer's one door takes it (EditBufferDocument::Enter): what it is,
// where it comes from, the say it carries and the load the door lets run.
#pragma once

#include <functional>
#include <string>

#include "app/bytes.h"
#include "app/edit_buffer.h"
#include "midi/say_gate.h"

namespace pel {

struct EditEntry {
  enum class Road {
    // The instrument's current item: the answer its request took
    // (Matched), or one no request takes (a late answer, one it sent of
    // itself).
    Answer,
    // The loop-back of a current dump the program sent: what a put let
    // through, or the buffer's own record sent (SEND, a section sent).
    LoopBack,
    // The program's own put: the record goes out as the instrument's
    // current item and comes back as its loop-back (an audition, a file
    // loaded, the current slot replaced, a slot's put that waited for
    // another act's answer).
    Put,
    // Loaded into the editor alone, nothing sent (a slot chosen off line, a
    // window's first load, the edit put back at the start).
    Load,
  };
  Road Of = Road::Put;
  Bytes Record;
  // The user's say it carries (midi/say_gate.h): given when its road
  // began, for the buffer as it was then, and kept while the road waited
  // (a request's answer, a write's ACK, another act's answer); a change
  // made since is asked for.
  Say Said;
  // Said just now: the user's own road brings it at once (a slot chosen,
  // an audition, a paste over the current slot once its question let it),
  // which drops the edit, as on the instrument.
  bool SaidNow = false;
  // An answer its request took.
  bool Matched = false;
  // A put's or a load's words: what it is ("the program \"Grand\"") and
  // what brings it ("A000 was replaced").
  std::string What, Cause;
  // What is left undone when it is not loaded ("the program \"Grand\" is
  // not auditioned").
  std::string NotDone;
  // A put that waits for the edit's owed write: a later one of the same
  // owner takes its place; once the write landed its road runs once more
  // (Again: it reads what it puts then; none: the same put comes to the
  // door again).
  const void* Owner = nullptr;
  std::function<void()> Again;
  // The load, given the key: now, or, for a put that waited for the edit's
  // write, once that write landed (it then holds what it uses).
  std::function<void(const EditLoadKey&)> Load;
  // An answer's load after a Yes, once the instrument took the edit.
  std::function<void(const EditLoadKey&)> LoadLater;
};

}  // namespace pel
