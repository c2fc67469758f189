// The single entry for system-exclusive messages: what the instrument input
// hands on and every dump the program loops back. It checks that a message
// comes from the instrument and is whole, switches on the function byte,
// passes dumps to their receivers, queues parameter changes for the update
// road, and answers the acknowledgement protocol.
#pragma once

#include "app/bytes.h"
#include "midi/dump_receivers.h"
#include "midi/receive_links.h"
#include "midi/update_road.h"

namespace pel {

class Application;

class ReceiveDispatcher {
 public:
  explicit ReceiveDispatcher(Application& app, const ReceiveLinks& links = {});
  ReceiveDispatcher(const ReceiveDispatcher&) = delete;
  ReceiveDispatcher& operator=(const ReceiveDispatcher&) = delete;

  // Plugs in the parts of the program the receive side calls: all four, or
  // one at a time through Parts() (PlugPages, PlugWindows, ...).
  void Plug(const ReceiveLinks& links) { parts_.Plug(links); }

  // Where a message comes from: the instrument (its MIDI input), or the
  // program itself (the loop-back of a dump it sent).
  enum class Source { Instrument, Program };

  // Handles one message. A step may enter again through the loop-back of a
  // dump it sends; the inner call is handled completely first. Only what the
  // instrument sent answers the act waiting for it (the links' pending act).
  void ReceiveSysEx(const Bytes& message, Source from = Source::Instrument);

  // True for a message the dispatcher takes: F0 42 3n with the profile's model
  // id, or a universal identity reply; whole (ends with F7) and long enough for
  // every field its function byte says it carries.
  bool Accepts(const Bytes& message) const;

  UpdateRoad& Road() { return road_; }
  DumpReceivers& Receivers() { return receivers_; }
  ReceiveParts& Parts() { return parts_; }

 private:
  // An ACK: the act waiting for one takes it (the write), else the steps
  // that wait for it go on.
  void Acknowledge();
  // An ERR: the act waiting for an ACK ends with it, said; else what waited
  // for the instrument's ACK ends with its refusal (the second slot of an
  // exchange is not sent, said once), and the services hear of it.
  void Refused();
  void ReceiveGlobalData(const Bytes& message);

  Application& app_;
  ReceiveParts parts_;
  UpdateRoad road_;
  DumpReceivers receivers_;
};

}  // namespace pel
