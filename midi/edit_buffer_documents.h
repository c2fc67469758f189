// The program and combination edit buffers as documents the user changes.
// Choosing another program or combination drops the buffer without a
// question, as on the instrument; the quit, a model change and a road that
// replaces only the current slot the buffer would be reloaded from ask for a
// buffer holding an edit not written: Yes stores it in its slot of the
// editor's image as WRITE does (a slot dump, sent on line too), so the store
// keeps it; No goes on without it; Cancel keeps it. A road that replaces the
// slot the buffer belongs to would replace that write too: it asks instead
// whether to go on and lose the edit (the road's verb) or Cancel, which keeps
// the edit and the slot, so that the edit can be written elsewhere first. A
// MOSS program is edited in the program edit buffer and is asked for with
// it. A current item the instrument sends that no request takes (a late
// answer past its late time, one it sent of itself) asks the same question
// before it replaces an edit not written. The buffer is never saved to a
// file: no chooser opens for it.
//
// Yes goes on only once the instrument took the write (its ACK; at once
// where nothing reaches an instrument): only then is what came loaded, the
// request sent, the load made, the program left (the road's DropRoad::Then).
// A write refused or unanswered keeps the edit in the buffer, does nothing
// of the road, and its one message says so. While that write is owed,
// nothing replaces the buffer: a road that would (GET, a load, the quit, a
// slot selected) is not asked for again but waits for the write, going on
// only once the instrument took it; one that cannot wait (a paste over the
// current slot) is not made, said. Once the write landed, what came (the
// answer the question was over) goes in first, then the program's own puts
// that waited for the write, then the roads of the user's, the Yes's own
// first: no put older than a road's request or load ends or replaces what
// the road brings. A question over the edit whose subject
// went while it was up (the buffer loaded another item, or belongs to
// another slot) is not acted on: it ends, said. Yes is not offered where the
// write cannot go (the GM bank, a record the slot's bank does not hold, a
// selection whose item the editor may not hold, no slot loaded yet): the
// question then offers going on without the edit, or Cancel.
//
// The document keeps where the buffer belongs: the slot that was current
// when a record was last loaded into the buffer whole, or the slot a WRITE
// last stored it in, and what the buffer built right after that load or
// write. The buffer holds an edit not written while it builds a record other
// than both that one and the one in that slot of the editor's image. The
// editors tell the document of every load and every change on the buffer's
// road, WRITE of every store; the document tells its windows when its mark or
// its name changed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/changed_documents.h"
#include "app/edit_buffer.h"
#include "midi/edit_entry.h"

namespace pel {

class WriteOperation;

// A road of the user's that replaces slots of the editor's image, as the
// edit buffer's question names it: "this load replaces A000", "Load anyway".
enum class SlotRoad { Load, Paste, Initialize, Exchange, Copy, Send, Transfer, Write };
inline constexpr SlotRoad kSlotRoads[] = {SlotRoad::Load,     SlotRoad::Paste, SlotRoad::Initialize,
                                          SlotRoad::Exchange, SlotRoad::Copy,  SlotRoad::Send,
                                          SlotRoad::Transfer, SlotRoad::Write};
// A road's words in the question: its noun ("initialization"), its verb
// ("Initialize") and the button that goes on, with an Alt letter that is
// never Cancel's C ("C&opy").
struct SlotRoadWords {
  const char* Noun;
  const char* Verb;
  const char* Button;
};
SlotRoadWords WordsOf(SlotRoad road);

class EditBufferDocument : public ChangedDocument {
 public:
  // The program edit buffer (programs) or the combination edit buffer.
  EditBufferDocument(Application& app, WriteOperation& write, bool programs);

  // The slot and the edited name: "A000 Noisy Stabber".
  std::string DocumentName() const override;
  bool IsChanged() const override;
  // Writes the buffer into its slot; a slot that cannot be written (the GM
  // bank) says why and returns false. SaveFor's write goes on line and lands
  // on the instrument's ACK, when the road goes on; refused or unanswered,
  // its one message says the edit is kept and what the road left undone.
  bool Save() override;
  Saving SaveFor(const DropRoad& road) override;
  // Why the buffer cannot be written into its slot, "" when it can.
  std::string SaveFault() const override;

  // What the editors and WRITE tell the document (EditBufferKey):
  // A record was loaded whole into the buffer; `before` is what the buffer
  // built before the load. The buffer now belongs to the current slot,
  // unedited, unless the load left an edit not written as it was (the edit
  // itself coming back, sent as the current item by a section paste or on
  // its way to WRITE): that keeps its slot and stays an edit.
  void Loaded(EditBufferKey, const Bytes& before);
  // WRITE stored the buffer at bank and number (EditorImage bank index): the
  // buffer belongs there now, unedited.
  void Written(EditBufferKey, int bank, int number);
  // The buffer changed on its road (EditBuffer::Change): the windows are told
  // when the mark or the name changed, at once or, for a parameter change,
  // once the changes of this turn of the event loop are in, so that a burst
  // of changes builds the record once, not once each.
  void Changed(EditBufferKey, EditPace pace);
  // Slots of the editor's image changed (a receive, a paste, a load): the
  // slot the buffer belongs to may now hold what it builds, and the mark
  // follows whether a quit would ask.
  void SlotsChanged() { ShowAgainIfChanged(); }
  // Before a road of the user's replaces slots of the editor's image
  // (`replaced` names them), an edit not written is asked for: when the slot
  // it belongs to is among them, whether the road goes on without it (the
  // road's verb) or stops (Cancel); when only the current slot the buffer
  // would be reloaded from is, the document's own question. False when the
  // road must stop (Cancel, or a Yes whose write did not happen); nothing
  // has changed then.
  bool MayReplace(const std::function<bool(int bank, int number)>& replaced, SlotRoad road);
  // Whether MayReplace over `replaced` would ask (what is typed in an open
  // edit box is committed first). A road with a question of its own asks
  // this one instead when it is due, so that one act asks once.
  bool AsksBeforeReplacing(const std::function<bool(int bank, int number)>& replaced);
  // The one door by which a whole record replaces what the buffer holds,
  // whatever road brings it (EditEntry: an answer, a loop-back, the
  // program's own put, a load): only here is the key made that the
  // editors' whole load, the receive side's current item and the sender's
  // put take. The record goes in (the entry's Load runs, given the key)
  // when it replaces no change the instrument does not hold (the buffer
  // holds no edit not written, or builds the record already), or when the
  // say it carries covers the buffer as it builds now (midi/say_gate.h;
  // SaidNow: the user's road brings it at once); a record the editor
  // refuses goes to its load, which says why. Otherwise:
  // - an answer asks as every road that replaces the buffer asks (Ask, a
  //   DocumentDrop::Replace), naming what came. Yes writes the edit into its
  //   slot, and LoadLater loads the record once the instrument took it ("
  //   until the edit is written"); No loads it; Cancel keeps the edit (",
  //   the edit is kept"). One that comes while this question or any other
  //   over the edit is up (GET's, a load's, the quit's: the answer is for
  //   the edit as the question showed it) is not loaded (" while the edit
  //   is asked for"), nor one while a Yes writes it (" while the edit is
  //   written"). When the editor loaded another item while the question
  //   was up (the answer to a slot chosen before), the edit it asked for is
  //   gone: whatever the answer, nothing is written and the record is not
  //   loaded (", the editor loaded another program while the edit was
  //   asked for"). `Matched`: what came answers a request that carries no
  //   say for the edit as it builds now (the bank window's Edit button; a
  //   load asked for before it was changed again): the question says it
  //   came as asked.
  // - a put, a loop-back or a load asks "Load" or Cancel, naming the edit,
  //   what would replace it and what brings it; Cancel (and a question up
  //   over the edit meanwhile) keeps the edit, sends nothing and says so on
  //   the status line (", the edit is kept"). While the write a Yes started
  //   is owed, a put waits for it and passes the door again once the
  //   instrument took it (a later put of the same owner takes its place;
  //   refused or unanswered, the write's one message says its NotDone); a
  //   load is not made (" while the edit is written"). The loop-back of
  //   what a put let through goes in with it.
  // Returns "" when the record went in now; else the words of why not, as
  // they follow "not loaded".
  std::string Enter(EditEntry entry);
  // While the write a Yes started is owed, a road of the user's that would
  // replace the buffer waits for it rather than replace the edit: `then`
  // runs once the instrument took the write (after the puts that waited,
  // and after what that Yes's own road does); refused, unanswered, or with the buffer changed meanwhile, it
  // never runs, and the write's one message says `notDone` with the rest
  // ("program A010 is not selected"). A later wait of the same `owner` takes
  // the place of its earlier one. False when no such write is owed: the road
  // goes on now.
  bool WaitsForWrite(const void* owner, std::function<void()> then, std::string notDone);
  bool WriteOwed() const { return owed_ != nullptr; }

  // The edit not written, as the working store keeps it over a run that
  // does not end: false while the buffer holds none (or no whole record);
  // else the slot the buffer belongs to (-1, -1: none) and the record it
  // builds.
  bool EditToKeep(int& bank, int& number, Bytes& record) const;
  // The start after a run that did not end puts such an edit back: the slot
  // becomes the current one, the record loads into the buffer, which then
  // belongs to that slot (none for -1) and holds the edit, marked changed
  // as any edit (the quit asks for it). It comes in by the door (Enter, a
  // load with no say: over an edit made since the start it asks). "" when
  // it went in; else why not, and the buffer is as it was.
  std::string PutBack(int bank, int number, const Bytes& record);

 protected:
  // "Write the edited program into its slot?"
  std::string Question(DocumentDrop road) const override;
  std::string LoseQuestion(const DropRoad& road, const std::string& fault) const override;
  // Before what replaces the edit (GET's answer, a load over the current
  // slot), and at the quit, the question also says what No and Cancel do,
  // naming what replaces the edit where the road names it ("No replaces
  // the edit with the Triton KBD's current program without writing it").
  std::string WhatNoDoes(const DropRoad& road) const override;
  void QuestionFor(const DropRoad& road) override;
  bool StillAsked() override;
  std::optional<DropAnswer> WhileSaving(const DropRoad& road) override;

 private:
  struct Landing;
  // The door's two questions: over an answer (the document's own, with
  // Yes), and over a put, a loop-back or a load (Load or Cancel).
  std::string AskOverAnswer(EditEntry entry);
  std::string AskOverPut(const EditEntry& entry);
  // A put, a loop-back or a load as its words name it ("program A000
  // (Grand)"), and kept out `why`, said on the status line.
  std::string WhatOf(const EditEntry& entry) const;
  std::string KeptOut(const EditEntry& entry, const std::string& why);
  // Lets the entry in: its Load runs with the key (the put's loop-back
  // goes in with it; an answer that is the user's own edit coming back
  // keeps the buffer's slot).
  void Let(const EditEntry& entry);
  Bytes Built() const;
  bool ChangedFrom(const Bytes& built) const;
  std::string SlotLabel() const;
  std::string NameFrom(const Bytes& built) const;
  std::string Kind() const;
  // What the instrument sent, while the door asks over it: "MOSS program",
  // its name.
  std::string SentKind() const;
  std::string SentName() const;
  // How it came: ", as asked", or " that no request waits for, ...".
  std::string SentHow() const;
  // "The edit is kept in the edit buffer, and GET does not ask for ...".
  std::string Kept(const DropRoad& road) const;
  // What an owed write's one message says after the write's own words,
  // read as the write ends: the edit kept (or what the buffer holds now)
  // and every road left undone.
  std::string KeptAfter(const Landing& landing) const;
  // WaitsForWrite, for a road of the user's or (`put`) the program's own
  // put at the door, which goes before the roads once the write landed.
  bool Wait(const void* owner, std::function<void()> then, std::string notDone, bool put);
  // The owed write ended (landed or not): it no longer holds roads back.
  void WriteEnded(const std::shared_ptr<Landing>& landing);
  // A road that cannot wait for the owed write is not made, said.
  void SayNotMadeWhileOwed(const std::string& notDone);
  // The status line's words about an item sent unasked, once they are no
  // longer true: what ends them replaces them with `now`.
  void StatusNowSays(const std::string& now);
  // Tells the windows when the mark or the name is no longer what they show.
  void ShowAgainIfChanged();

  Application& app_;
  WriteOperation& write_;
  bool programs_;
  // Where the buffer belongs (EditorImage bank index; -1 before the first
  // load) and what it built then.
  int bank_ = -1;
  int number_ = -1;
  Bytes loaded_;
  // What the windows were last shown: the mark, the slot and the name bytes.
  bool shownChanged_ = false;
  int shownBank_ = -1;
  int shownNumber_ = -1;
  Bytes shownName_;
  std::unique_ptr<Timer> soon_;  // runs while parameter changes wait to be shown
  // While a question over the edit is up: the road it asks for, and where
  // the buffer belonged when it went up; whether the editor loaded another
  // item under it. While the door asks over an answer: what came, which its
  // question names.
  DropRoad askedRoad_;
  Bytes unasked_;
  bool askedFor_ = false;
  int askedBank_ = -1;
  int askedNumber_ = -1;
  Bytes askedLoaded_;
  bool lostUnder_ = false;
  // A change on the buffer's road before any load.
  bool unplacedEdit_ = false;
  // A load is the user's own edit coming back from the instrument (the
  // program it made of a MOSS oscillator type chosen: an answer whose say
  // is Say::OwnEdit, which the door lets in so): the buffer keeps the slot
  // it belongs to, and holds an edit not written while it builds other than
  // that slot's record.
  bool ownEdit_ = false;
  // While a put the door let in goes out: its record, whose loop-back
  // goes in with it.
  const Bytes* admitted_ = nullptr;
  // The writes a Yes started that have not ended, and the newest of them
  // while it is owed.
  int writes_ = 0;
  std::shared_ptr<Landing> owed_;
  // The words that follow "not loaded" on the status line, said for an item
  // sent unasked while they are true (" until the edit is written", ", the
  // edit is kept"), as "not loaded..."; empty when none are.
  std::string statusWords_;
};

}  // namespace pel
