// The one conversation with the instrument: what each message sent is owed,
// which request an answer belongs to, the deadlines counted on the wire, the
// late answer and the message that waits behind it.
#include "app/conversation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/model_profile.h"
#include "app/record_forms.h"
#include "midi/sysex_messages.h"
#include "support/model_profiles.h"

namespace pel {
namespace {

using Words = std::vector<std::string>;

class Recorder : public Asker {
 public:
  void Expired(const Lapse& lapse) override { expired.emplace_back(lapse.Ticket, lapse.Why); }
  std::vector<std::pair<std::uint64_t, std::string>> expired;
};

// The tickets of the entries the conversation keeps for `act`.
std::vector<std::uint64_t> TicketsOf(const Conversation& talk, const Asker& act) {
  std::vector<std::uint64_t> tickets;
  for (const Conversation::Owing& o : talk.OwedTo(act)) tickets.push_back(o.Ticket);
  return tickets;
}

class ConversationTest : public ::testing::Test {
 protected:
  ConversationTest() : p(test::Profile(kModelTriton)), talk(p, clock, std::make_unique<ManualTimer>()) {
    p.ModelName = "Triton KBD";
    talk.Output = [this](const Bytes& m) { sent.push_back(m); };
  }
  Bytes Ack() const { return p.SysExHeader + rec::Of({0x23, 0xF7}); }
  Bytes Err() const { return p.SysExHeader + rec::Of({0x24, 0xF7}); }
  Bytes CurrentProgramRequest() const { return sysex::DumpRequest(p, sysex::kRequestCurrentProgram, 0, 0); }
  Bytes CurrentProgram(int fill) const {
    return sysex::CurrentProgramDump(p, Bytes(static_cast<std::size_t>(p.ProgramRecordLength()), char(fill)));
  }
  Bytes KitRequest(int kit) const { return sysex::DumpRequest(p, sysex::kRequestDrumKit, 0, kit); }
  Bytes Kit(int kit) const { return sysex::DrumKitSlotDump(p, Bytes(4112, '\0'), kit); }
  Bytes Change() const { return sysex::ParameterChange(p, 2, 0, 1, 0, 5); }
  Bytes PatternRequest(int n) const { return sysex::DumpRequest(p, sysex::kRequestPattern, n / 128, n % 128); }
  Bytes Pattern(int n) const {
    return sysex::PatternSlotDump(p, Bytes(static_cast<std::size_t>(form::kPattern), '\0'), n);
  }
  void Elapse(std::int64_t ms) {
    clock.Advance(ms);
    talk.RunDue();
  }
  // A message sent between two requests (none when empty): a channel
  // message, or a SysEx message whose ACK comes at once (only what it may
  // have changed counts).
  void SendBetween(Conversation& t, const Bytes& m) const {
    if (m.empty()) return;
    if (static_cast<unsigned char>(m[0]) < 0xF0) {
      t.SendChannel(m);
      return;
    }
    t.Send(m);
    if (OwedFor(p, m).Kind == Answer::Ack) t.Take(Ack());
  }

  ModelProfile p;
  ManualClock clock;
  Conversation talk;
  std::vector<Bytes> sent;
};

// What the instrument owes for each message the program sends, and what each
// of its messages answers.
TEST_F(ConversationTest, EachMessageIsOwedItsOwnAnswer) {
  const struct {
    const char* name;
    Bytes message;
    Answer owed;
    int number;
  } cases[] = {
      {"current program request", CurrentProgramRequest(), Answer::CurrentProgram, -1},
      {"kit 3 request", KitRequest(3), Answer::DrumKit, 3},
      {"kit 200 request", KitRequest(200), Answer::DrumKit, 200},
      {"pattern 130 request", sysex::DumpRequest(p, sysex::kRequestPattern, 1, 2), Answer::Pattern, 130},
      {"program B005 request", sysex::DumpRequest(p, sysex::kRequestProgram, 1, 5), Answer::ProgramData,
       0x21 * 128 + 5},
      {"bank C request", sysex::BankRequest(p, sysex::kRequestProgram, 2, 0), Answer::ProgramData, 0x12 * 128},
      {"global request", sysex::DumpRequest(p, sysex::kRequestGlobal, 0, 0), Answer::Global, -1},
      {"sequence request", sysex::DumpRequest(p, sysex::kRequestSequenceData, 0, 0), Answer::Sequence, -1},
      {"identity request", rec::Of({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}), Answer::Identity, -1},
      {"parameter change", Change(), Answer::Ack, -1},
      {"program slot dump", sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6), Answer::Ack, -1},
      {"write request", sysex::WriteRequest(p, 0, 6), Answer::Ack, -1},
      {"mode change", sysex::ModeChange(p, 2), Answer::None, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Owed owed = OwedFor(p, c.message);
    EXPECT_EQ(owed.Kind, c.owed);
    EXPECT_EQ(owed.Number, c.number);
  }
  // The answers carry the same numbers as the requests.
  EXPECT_EQ(AnswerIn(Kit(200)).Number, 200);
  EXPECT_EQ(AnswerIn(sysex::PatternSlotDump(p, Bytes(320, '\0'), 130)).Number, 130);
  EXPECT_EQ(AnswerIn(sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 1, 5)).Number, 0x21 * 128 + 5);
  bool refusal = false;
  EXPECT_EQ(AnswerIn(Err(), &refusal).Kind, Answer::Ack);
  EXPECT_TRUE(refusal);
}

// Two selections asked before the instrument answers, then a copy: each
// answer goes to the oldest request that expects it, so the copy takes the
// third answer, never the first.
TEST_F(ConversationTest, AnAnswerGoesToTheOldestRequestThatExpectsIt) {
  Recorder copy;
  const std::uint64_t first = talk.Send(CurrentProgramRequest());
  const std::uint64_t second = talk.Send(CurrentProgramRequest());
  const std::uint64_t own = talk.Ask(copy, [&] { talk.Send(CurrentProgramRequest()); });
  ASSERT_NE(own, 0u);
  EXPECT_EQ(TicketsOf(talk, copy), (std::vector<std::uint64_t>{own}));
  // An ACK owed to a parameter change sent meanwhile is no program.
  talk.Send(Change());
  EXPECT_FALSE(talk.Take(CurrentProgram(1)).By);
  const Conversation::Taken two = talk.Take(CurrentProgram(2));
  EXPECT_EQ(two.Ticket, second);
  EXPECT_EQ(two.By, nullptr);
  const Conversation::Taken three = talk.Take(CurrentProgram(3));
  EXPECT_EQ(three.Ticket, own);
  EXPECT_EQ(three.By, &copy);
  EXPECT_FALSE(talk.Waiting(first));
  // The ACK goes to the parameter change, the one left.
  const Conversation::Taken ack = talk.Take(Ack());
  EXPECT_TRUE(ack.Matched);
  EXPECT_FALSE(ack.Refused);
  EXPECT_TRUE(talk.Entries().empty());
  // An answer nothing asked for is taken by nothing.
  EXPECT_FALSE(talk.Take(Ack()).Matched);
}

// An ERR may refuse any request, and the instrument answers in order: it
// refuses the oldest request sent, of whatever kind (a request for data the
// instrument will not give as well as a parameter change), never an identity
// request; its act is given it, also when that entry is late; with nothing
// sent that it could refuse, it is taken by nothing.
TEST_F(ConversationTest, AnErrRefusesTheOldestRequestSentOfAnyKind) {
  Recorder get;
  const std::uint64_t identity = talk.Send(rec::Of({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
  const std::uint64_t kit = talk.Send(KitRequest(3));
  const std::uint64_t own = talk.Ask(get, [&] { talk.Send(CurrentProgramRequest()); });
  const std::uint64_t change = talk.Send(Change());
  const Conversation::Taken first = talk.Take(Err());
  EXPECT_EQ(first.Ticket, kit);
  EXPECT_TRUE(first.Refused);
  EXPECT_EQ(first.What, "drum kit 003");
  const Conversation::Taken second = talk.Take(Err());
  EXPECT_EQ(second.Ticket, own);
  EXPECT_EQ(second.By, &get);
  EXPECT_EQ(second.Of, &get);
  // The instrument may have ignored the request: the ERR may be the
  // change's, sent after it.
  EXPECT_EQ(second.What, "one of: the current program, a parameter change");
  EXPECT_EQ(talk.Take(Err()).Ticket, change);
  EXPECT_FALSE(talk.Take(Err()).Matched);
  EXPECT_TRUE(talk.Waiting(identity));
  // Past its deadline, the entry's act is still named (Of), not as the one
  // waiting (By).
  const std::uint64_t again = talk.Ask(get, [&] { talk.Send(CurrentProgramRequest()); });
  Elapse(talk.DeadlineMs(again) + 1);
  const Conversation::Taken late = talk.Take(Err());
  EXPECT_EQ(late.Ticket, again);
  EXPECT_TRUE(late.Late);
  EXPECT_EQ(late.By, nullptr);
  EXPECT_EQ(late.Of, &get);
}

// A kit's number tells kits apart: the request for kit 4 is not answered by
// kit 2, which goes to its own request even when it comes second.
// What the receive side asks the book: the newest entry sent (not one held),
// what an ERR may have refused up to it (each name once, the taker's first,
// at most so many), and whether a parameter change may still be answered.
TEST_F(ConversationTest, TheReceiveSideAsksTheBookWhatWasSent) {
  EXPECT_EQ(talk.NewestSent(), 0u);
  EXPECT_FALSE(talk.ParameterChangeOwed());
  const std::uint64_t kit = talk.Send(KitRequest(1));
  const std::uint64_t change = talk.Send(Change());
  const std::uint64_t again = talk.Send(KitRequest(1));
  Recorder act;
  talk.Ask(act, [&] { talk.Send(KitRequest(1)); });
  ASSERT_EQ(talk.HeldCount(), 1u);
  EXPECT_EQ(talk.NewestSent(), again);
  EXPECT_TRUE(talk.ParameterChangeOwed());
  struct Case {
    std::uint64_t upTo;
    std::size_t most;
    Words names;
    bool more;
  };
  for (const Case& c : {Case{kit, 6, {"the global data", "drum kit 001"}, false},
                        Case{again, 6, {"the global data", "drum kit 001", "a parameter change"}, false},
                        Case{again, 2, {"the global data", "drum kit 001"}, true},
                        Case{change, 6, {"drum kit 001", "a parameter change"}, false}}) {
    bool more = false;
    const std::string first = c.names.front();
    EXPECT_EQ(talk.SentUpTo(c.upTo, first, c.most, more), c.names) << c.upTo << " " << c.most;
    EXPECT_EQ(more, c.more) << c.upTo << " " << c.most;
  }
  // The change's ACK: none is owed any more.
  talk.Take(Ack());
  EXPECT_FALSE(talk.ParameterChangeOwed());
  EXPECT_EQ(talk.NewestSent(), again);
}

TEST_F(ConversationTest, AKitAnswersOnlyTheRequestForItsNumber) {
  Recorder two, four;
  const std::uint64_t t2 = talk.Ask(two, [&] { talk.Send(KitRequest(2)); });
  const std::uint64_t t4 = talk.Ask(four, [&] { talk.Send(KitRequest(4)); });
  EXPECT_FALSE(talk.Take(Kit(3)).Matched);
  EXPECT_EQ(talk.Take(Kit(4)).Ticket, t4);
  EXPECT_TRUE(talk.Waiting(t2));
  EXPECT_EQ(talk.Take(Kit(2)).By, &two);
}

// The deadline counts from the request's last byte on the wire (after what
// the output still had to send) and the answers owed before it, plus the
// answer's own bytes, plus the ACK time-out; the act is told at it, not
// before, in words that name the span.
TEST_F(ConversationTest, DeadlinesCountTheWire) {
  // A kit dump of 4,709 bytes is 1.51 s on the wire: a kit request waits
  // that and the time-out.
  Recorder kit;
  const std::uint64_t t = talk.Ask(kit, [&] { talk.Send(KitRequest(0)); });
  const int span = talk.DeadlineMs(t);
  EXPECT_EQ(span, WireMs(KitRequest(0).size()) + WireMs(OwedFor(p, KitRequest(0)).Bytes) + kAckTimeoutMs);
  EXPECT_GT(span, kAckTimeoutMs + 1500);
  Elapse(span - 1);
  EXPECT_TRUE(kit.expired.empty());
  Elapse(1);
  ASSERT_EQ(kit.expired.size(), 1u);
  EXPECT_EQ(kit.expired[0].second, "the Triton KBD did not answer within 4 s");

  // Ten kits asked for just before (each of its own number, so none waits
  // for another): the write request's ACK comes only after their kits.
  Recorder write;
  for (int i = 10; i < 20; ++i) talk.Send(KitRequest(i));
  const std::uint64_t w = talk.Ask(write, [&] { talk.Send(sysex::WriteRequest(p, 0, 6)); });
  EXPECT_GE(talk.DeadlineMs(w), 10 * WireMs(OwedFor(p, KitRequest(0)).Bytes) + kAckTimeoutMs);
  // A large message owed nothing leaves first: the request's deadline counts
  // its time on the wire too.
  Elapse(talk.DeadlineMs(w) * 2);
  const Bytes seq = p.SysExHeader + Bytes(1, char(0x48)) + Bytes(31250, '\0') + Bytes(1, char(0xF7));
  talk.Send(seq);
  const std::uint64_t after = talk.Send(KitRequest(30));
  EXPECT_GE(talk.DeadlineMs(after), WireMs(seq.size()) + kAckTimeoutMs);
}

// The program busy while answers came (the clock moved on, nothing ran):
// each answer is judged as of its arrival. Three changes, their ERRs come
// 1.5 s after each, handed over 5 s later (past the changes' late time):
// each is its own change's, on time; the same ERR handed over with no
// arrival is judged now, its change gone. The timer takes what came before
// it judges a deadline.
TEST_F(ConversationTest, AnAnswerIsJudgedAsOfItsArrival) {
  const struct {
    const char* when;
    bool stamped;  // handed over with its arrival
    bool matched, late;
  } cases[] = {{"with its arrival", true, true, false}, {"with none", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    const std::int64_t start = clock.NowMs();
    std::vector<std::uint64_t> changes;
    for (int k = 0; k < 3; ++k) {
      changes.push_back(talk.Send(Change()));
      clock.Advance(80);
    }
    clock.Advance(5000);
    for (int k = 0; k < 3; ++k) {
      const Conversation::Taken t = talk.Take(Err(), c.stamped ? start + 80 * k + 1500 : Conversation::kNow);
      EXPECT_EQ(t.Matched, c.matched) << k;
      if (c.matched) {
        EXPECT_EQ(t.Ticket, changes[static_cast<std::size_t>(k)]);
        EXPECT_EQ(t.Late, c.late);
        EXPECT_TRUE(t.Refused);
      }
    }
    talk.RunDue();
    EXPECT_TRUE(talk.Entries().empty());
  }
  // What came is taken before the timer judges: the change's ERR came in
  // time, the timer fires late.
  const std::uint64_t change = talk.Send(Change());
  const std::int64_t sentAt = clock.NowMs();
  std::vector<Conversation::Taken> taken;
  talk.TakeArrived = [&] {
    if (taken.empty()) taken.push_back(talk.Take(Err(), sentAt + 1500));
  };
  clock.Advance(10000);
  static_cast<ManualTimer&>(talk.TimeOut()).Tick();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_TRUE(taken[0].Matched);
  EXPECT_EQ(taken[0].Ticket, change);
  EXPECT_FALSE(taken[0].Late);
  EXPECT_TRUE(talk.Entries().empty());
}

// An answer is a request's only when that request had gone out before the
// answer came. The program busy while a dump or an ERR came (stamped with
// its arrival), then a request of its kind sent before the program handed
// it over: no entry takes it (its dump goes as one the instrument sent of
// itself, asked over a changed place), and the request still waits for its
// own answer, which it takes when it comes. Stamped after the request went,
// the same answer is the request's.
TEST_F(ConversationTest, AnAnswerGoesOnlyToARequestSentBeforeItCame) {
  const struct {
    const char* name;
    Bytes request, answer;
  } cases[] = {
      {"the current program", CurrentProgramRequest(), CurrentProgram(3)},
      {"a kit by number", KitRequest(4), Kit(4)},
      {"an ERR to a parameter change", Change(), Err()},
      {"an ERR to a request for data", PatternRequest(9), Err()},
  };
  for (const auto& c : cases) {
    for (const bool before : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (before ? ", stamped before the request" : ", stamped after it"));
      Recorder act;
      clock.Advance(1000);
      const std::int64_t came = clock.NowMs();
      clock.Advance(200);
      const std::uint64_t t = talk.Ask(act, [&] { talk.Send(c.request); });
      ASSERT_NE(t, 0u);
      clock.Advance(300);
      const Conversation::Taken taken = talk.Take(c.answer, before ? came : clock.NowMs() - 100);
      if (before) {
        EXPECT_FALSE(taken.Matched);
        EXPECT_EQ(taken.By, nullptr);
        EXPECT_TRUE(talk.Waiting(t));
        // Its own answer, when it comes, is its.
        const Conversation::Taken own = talk.Take(c.answer, clock.NowMs());
        EXPECT_EQ(own.Ticket, t);
        EXPECT_EQ(own.By, &act);
      } else {
        EXPECT_EQ(taken.Ticket, t);
        EXPECT_EQ(taken.By, &act);
        EXPECT_FALSE(taken.Late);
      }
      EXPECT_TRUE(talk.Entries().empty());
    }
  }
  // Two dumps came together while the program was busy; the second request
  // waited behind the first and went out when the first dump was handed
  // over: the second dump came before it went, and is no request's.
  Recorder first, second;
  const std::uint64_t one = talk.Ask(first, [&] { talk.Send(CurrentProgramRequest()); });
  const std::uint64_t two = talk.Ask(second, [&] { talk.Send(CurrentProgramRequest()); });
  EXPECT_FALSE(talk.Sent(two));
  clock.Advance(500);
  const std::int64_t came = clock.NowMs();
  clock.Advance(500);
  EXPECT_EQ(talk.Take(CurrentProgram(1), came).Ticket, one);
  EXPECT_TRUE(talk.Sent(two));
  EXPECT_FALSE(talk.Take(CurrentProgram(2), came).Matched);
  EXPECT_EQ(talk.Take(CurrentProgram(3)).Ticket, two);
  // An ERR names as what it may have refused only what had gone out when it
  // came: a request for data ignored, then a change sent after the ERR came.
  Recorder pattern;
  const std::uint64_t ignored = talk.Ask(pattern, [&] { talk.Send(PatternRequest(2)); });
  clock.Advance(100);
  const std::int64_t refusedAt = clock.NowMs();
  clock.Advance(100);
  talk.Send(Change());
  const Conversation::Taken refusal = talk.Take(Err(), refusedAt);
  EXPECT_EQ(refusal.Ticket, ignored);
  EXPECT_EQ(refusal.What, "user pattern 002");
  EXPECT_FALSE(talk.Entries().front().MayBeRefused);
}

// A request past its deadline keeps its place one more deadline: its late
// answer is taken by it (as late), and a new request whose answer could not
// be told from it waits, said, until it is answered or gone; a kit of
// another number goes at once.
TEST_F(ConversationTest, ALateRequestKeepsItsPlaceAndHoldsWhatCannotBeToldFromIt) {
  std::string status;
  talk.Status = [&](const std::string& text) { status = text; };
  Recorder first;
  const std::uint64_t late = talk.Ask(first, [&] { talk.Send(CurrentProgramRequest()); });
  const int span = talk.DeadlineMs(late);
  Elapse(span);
  ASSERT_EQ(first.expired.size(), 1u);
  sent.clear();
  const std::uint64_t next = talk.Send(CurrentProgramRequest());
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(talk.Sent(next));
  EXPECT_NE(status.find("late answer"), std::string::npos);
  // What comes after it waits too, in order; a mode change as well.
  talk.Send(sysex::ModeChange(p, 1));
  EXPECT_EQ(talk.HeldCount(), 2u);
  // The late answer comes: taken by the late request, and the held go out.
  const Conversation::Taken taken = talk.Take(CurrentProgram(7));
  EXPECT_EQ(taken.Ticket, late);
  EXPECT_TRUE(taken.Late);
  EXPECT_EQ(taken.By, nullptr);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], CurrentProgramRequest());
  EXPECT_TRUE(talk.Sent(next));
  EXPECT_EQ(talk.Take(CurrentProgram(8)).Ticket, next);

  // No answer at all: the late request goes after one more deadline, and
  // what waited behind it goes out then.
  const std::uint64_t deaf = talk.Send(CurrentProgramRequest());
  Elapse(talk.DeadlineMs(deaf));
  sent.clear();
  talk.Send(CurrentProgramRequest());
  talk.Send(KitRequest(1));
  EXPECT_TRUE(sent.empty());
  Elapse(talk.DeadlineMs(deaf) - 1);
  EXPECT_TRUE(sent.empty());
  Elapse(1);
  EXPECT_EQ(sent.size(), 2u);
  // A kit request with a kit request late: another number goes at once.
  const std::uint64_t k = talk.Send(KitRequest(5));
  Elapse(talk.DeadlineMs(k));
  sent.clear();
  talk.Send(KitRequest(6));
  EXPECT_EQ(sent.size(), 1u);
  talk.Send(KitRequest(5));
  EXPECT_EQ(sent.size(), 1u);
}

// An act that ends before its answer leaves its request in place: the answer
// is taken by it, as late, and reaches no act.
TEST_F(ConversationTest, AnAbandonedRequestTakesItsAnswerAsLate) {
  Recorder write;
  const std::uint64_t t = talk.Ask(write, [&] { talk.Send(sysex::WriteRequest(p, 0, 6)); });
  const std::uint64_t paste = talk.Send(sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 7), "program A007");
  talk.Abandon(t);
  const Conversation::Taken late = talk.Take(Err());
  EXPECT_EQ(late.Ticket, t);
  EXPECT_TRUE(late.Late && late.Owned && late.Refused);
  EXPECT_EQ(late.By, nullptr);
  const Conversation::Taken own = talk.Take(Err());
  EXPECT_EQ(own.Ticket, paste);
  EXPECT_EQ(own.What, "program A007");
  EXPECT_FALSE(own.Late);
  EXPECT_TRUE(write.expired.empty());
}

// An act's request whose answer an earlier one still owed could take waits
// until that one is answered or gone, and everything sent after it waits
// with it; a number (a kit's, a slot's) tells answers apart, so those go at
// once.
TEST_F(ConversationTest, ARequestAnEarlierAnswerCouldTakeWaitsForIt) {
  const Bytes slotA6 = sysex::DumpRequest(p, sysex::kRequestProgram, 0, 6);
  const Bytes slotA7 = sysex::DumpRequest(p, sysex::kRequestProgram, 0, 7);
  const Bytes bankB = sysex::BankRequest(p, sysex::kRequestProgram, 1, 0);
  // answer: the first request's answer (empty: it is lost, and the first
  // request leaves the record at its time).
  const struct {
    const char* name;
    Bytes first, second;
    bool waits;
    Bytes answer;
  } cases[] = {
      {"two current programs", CurrentProgramRequest(), CurrentProgramRequest(), true, CurrentProgram(1)},
      {"two current programs, the first answer lost", CurrentProgramRequest(), CurrentProgramRequest(), true, {}},
      {"two parameter changes", Change(), Change(), true, Ack()},
      {"a slot dump after a parameter change", Change(), sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6), true,
       Err()},
      {"kit 2 then kit 2", KitRequest(2), KitRequest(2), true, Kit(2)},
      {"kit 2 then kit 3", KitRequest(2), KitRequest(3), false, {}},
      {"program A006 then A007", slotA6, slotA7, false, {}},
      {"bank B twice", bankB, bankB, true, {}},
      {"a current program then a kit", CurrentProgramRequest(), KitRequest(1), false, {}},
      {"a current program then a current combination", CurrentProgramRequest(),
       sysex::DumpRequest(p, sysex::kRequestCurrentCombi, 0, 0), false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock2;
    Conversation t(p, clock2, std::make_unique<ManualTimer>());
    std::vector<Bytes> out;
    t.Output = [&](const Bytes& m) { out.push_back(m); };
    Recorder act;
    const std::uint64_t first = t.Send(c.first);
    const std::uint64_t second = t.Ask(act, [&] { t.Send(c.second); });
    EXPECT_EQ(t.Sent(second), !c.waits);
    // A mode change after it waits with it, or goes at once.
    t.Send(sysex::ModeChange(p, 1));
    EXPECT_EQ(out.size(), c.waits ? 1u : 3u);
    if (!c.waits) continue;
    if (!c.answer.empty()) {
      // The first answer is the first request's; the second then goes out.
      EXPECT_EQ(t.Take(c.answer).Ticket, first);
    } else {
      // Lost: past its deadline the first still holds the second (its late
      // answer would be taken by it), until it leaves the record.
      const int span = t.DeadlineMs(first);
      clock2.Advance(span);
      t.RunDue();
      EXPECT_FALSE(t.Sent(second));
      clock2.Advance(span);
      t.RunDue();
    }
    EXPECT_TRUE(t.Sent(second));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2], sysex::ModeChange(p, 1));
  }
}

// Requests no act waits on go at once after each other (their answers may
// go to each other: a selection's program is loaded whichever takes it), but
// wait behind a request an act waits on, and behind one past its deadline;
// a slider's change does not wait behind earlier slider changes past their
// deadline (a drag goes at the hand's pace), whose late answers are still
// theirs.
TEST_F(ConversationTest, ARequestNoActWaitsOnWaitsOnlyForAnActsOrALateOne) {
  talk.Send(Change());
  talk.Send(Change());
  EXPECT_EQ(sent.size(), 2u);
  Recorder write;
  const std::uint64_t own = talk.Ask(write, [&] { talk.Send(sysex::WriteRequest(p, 0, 6)); });
  EXPECT_FALSE(talk.Sent(own));
  talk.Take(Ack());
  EXPECT_FALSE(talk.Sent(own));
  talk.Take(Ack());
  EXPECT_TRUE(talk.Sent(own));
  // A slider's change behind the Write's request waits for its ACK.
  const std::uint64_t change = talk.Send(Change());
  EXPECT_FALSE(talk.Sent(change));
  EXPECT_EQ(talk.Take(Ack()).By, &write);
  EXPECT_TRUE(talk.Sent(change));
  // Past its deadline, it holds no later change: the next goes at once, and
  // the late ACK that comes is the older change's, the next one's its own.
  Elapse(talk.DeadlineMs(change));
  const std::uint64_t next = talk.Send(Change());
  EXPECT_TRUE(talk.Sent(next));
  const Conversation::Taken late = talk.Take(Ack());
  EXPECT_EQ(late.Ticket, change);
  EXPECT_TRUE(late.Late);
  const Conversation::Taken own2 = talk.Take(Ack());
  EXPECT_EQ(own2.Ticket, next);
  EXPECT_FALSE(own2.Late);
  // An act's request past its deadline holds a change until it is gone.
  const std::uint64_t written = talk.Ask(write, [&] { talk.Send(sysex::WriteRequest(p, 0, 7)); });
  ASSERT_TRUE(talk.Sent(written));
  Elapse(talk.DeadlineMs(written));
  const std::uint64_t after = talk.Send(Change());
  EXPECT_FALSE(talk.Sent(after));
  Elapse(talk.DeadlineMs(written));
  EXPECT_TRUE(talk.Sent(after));
}

// One answer lost: the request asked after it waits, so that the answer to
// it is never taken by the one lost, and each act takes its own.
TEST_F(ConversationTest, OneLostAnswerShiftsNothing) {
  Recorder selection, copy;
  const std::uint64_t lost = talk.Ask(selection, [&] { talk.Send(CurrentProgramRequest()); });
  const std::uint64_t own = talk.Ask(copy, [&] { talk.Send(CurrentProgramRequest()); });
  EXPECT_FALSE(talk.Sent(own));
  // The first request's answer never comes: it ends at its deadline, and the
  // second, the same request, goes out then, beside it (not after the first
  // one's late time): the first answer that comes is the second's,
  // whichever of the two it answers.
  Elapse(talk.DeadlineMs(lost));
  ASSERT_EQ(selection.expired.size(), 1u);
  EXPECT_TRUE(talk.Sent(own));
  const Conversation::Taken taken = talk.Take(CurrentProgram(6));
  EXPECT_EQ(taken.Ticket, own);
  EXPECT_EQ(taken.By, &copy);
  EXPECT_FALSE(taken.Late);
  EXPECT_TRUE(copy.expired.empty());
  // The other answer, should it still come, changes nothing.
  EXPECT_TRUE(talk.Take(CurrentProgram(6)).Late);
  EXPECT_TRUE(talk.Entries().empty());
}

// Bank selects and program changes wait behind the held messages, in the
// order the user made them; notes and other controllers go at once.
TEST_F(ConversationTest, ChannelMessagesWaitBehindHeldMessagesInOrder) {
  const Bytes bankSelect = rec::Of({0xB0, 0x00, 0x00}), bankLsb = rec::Of({0xB0, 0x20, 0x01});
  const Bytes programChange = rec::Of({0xC0, 0x03}), noteOn = rec::Of({0x90, 0x3C, 0x64});
  const Bytes volume = rec::Of({0xB0, 0x07, 0x64});
  // Nothing held: all at once.
  talk.SendChannel(programChange);
  EXPECT_EQ(sent.size(), 1u);
  sent.clear();
  talk.Send(CurrentProgramRequest());
  const Bytes mode = sysex::ModeChange(p, 1);
  Recorder copy;
  talk.Ask(copy, [&] { talk.Send(CurrentProgramRequest()); });  // held behind the first
  talk.Send(mode);
  for (const Bytes& m : {bankSelect, bankLsb, programChange, noteOn, volume}) talk.SendChannel(m);
  EXPECT_EQ(sent, (std::vector<Bytes>{CurrentProgramRequest(), noteOn, volume}));
  EXPECT_EQ(talk.HeldCount(), 5u);
  talk.Take(CurrentProgram(1));
  EXPECT_EQ(sent, (std::vector<Bytes>{CurrentProgramRequest(), noteOn, volume, CurrentProgramRequest(), mode,
                                      bankSelect, bankLsb, programChange}));
}

// A change of ports ends what was owed through the old ones: each act told
// once in words naming the change, the held messages not sent (said); what
// went out stays as ended for its late time: its answer, coming through the
// reopened ports, is taken by it as late, never by a new request, which
// waits for it (or for its late time to pass) only where the answers could
// not be told apart.
TEST_F(ConversationTest, APortChangeEndsWhatWasOwedAndClearsTheRecord) {
  std::vector<std::string> status;
  talk.Status = [&](const std::string& text) { status.push_back(text); };
  Recorder kit, write;
  talk.Ask(kit, [&] { talk.Send(KitRequest(5)); });
  talk.Send(Change());
  talk.Ask(write, [&] { talk.Send(sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6)); });  // held
  talk.SendChannel(rec::Of({0xC0, 0x03}));                                                         // held
  ASSERT_EQ(talk.HeldCount(), 2u);
  sent.clear();
  talk.Reset("the MIDI ports changed");
  ASSERT_EQ(kit.expired.size(), 1u);
  ASSERT_EQ(write.expired.size(), 1u);
  EXPECT_EQ(kit.expired[0].second, "the MIDI ports changed before the Triton KBD answered");
  EXPECT_EQ(talk.Entries().size(), 2u);  // the kit request and the change, ended
  for (const Conversation::Entry& e : talk.Entries()) EXPECT_TRUE(e.ActEnded() && e.PortsChanged() && !e.Held());
  EXPECT_EQ(talk.HeldCount(), 0u);
  EXPECT_TRUE(sent.empty());
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.back(), " 2 messages to the Triton KBD not sent: the MIDI ports changed");
  // Another kit goes at once; the same kit waits for the old request's
  // answer, taken by it as late, and then takes its own.
  Recorder other, again;
  talk.Ask(other, [&] { talk.Send(KitRequest(6)); });
  EXPECT_EQ(sent.size(), 1u);
  const std::uint64_t t = talk.Ask(again, [&] { talk.Send(KitRequest(5)); });
  EXPECT_FALSE(talk.Sent(t));
  const Conversation::Taken old = talk.Take(Kit(5));
  EXPECT_TRUE(old.Matched && old.Late && old.Owned);
  EXPECT_EQ(old.By, nullptr);
  EXPECT_TRUE(talk.Sent(t));
  EXPECT_EQ(talk.Take(Kit(5)).By, &again);
  EXPECT_EQ(talk.Take(Kit(6)).By, &other);
  // The old change's ACK never comes: a new one goes once its late time
  // is over.
  const std::uint64_t change = talk.Send(Change());
  EXPECT_FALSE(talk.Sent(change));
  Elapse(60000);
  EXPECT_TRUE(talk.Sent(change));
  EXPECT_EQ(talk.Take(Ack()).Ticket, change);
  EXPECT_EQ(kit.expired.size(), 1u);
  EXPECT_TRUE(talk.Entries().empty());
}

// An answer to a request sent before a port change that comes through the
// reopened ports with nothing new owed is taken by that request, late: the
// act it belonged to ended, and the answer is stored as nobody's.
TEST_F(ConversationTest, AnAnswerThroughTheReopenedPortsIsTheOldRequestsLate) {
  Recorder kit;
  const std::uint64_t t = talk.Ask(kit, [&] { talk.Send(KitRequest(2)); });
  talk.Reset("the MIDI ports changed");
  talk.Reset("the MIDI ports changed");  // reopened twice: told once
  ASSERT_EQ(kit.expired.size(), 1u);
  const Conversation::Taken late = talk.Take(Kit(2));
  EXPECT_EQ(late.Ticket, t);
  EXPECT_TRUE(late.Late && late.Owned);
  EXPECT_TRUE(talk.Entries().empty());
  // Unanswered, it is gone past its deadline and its late time.
  const std::uint64_t silent = talk.Ask(kit, [&] { talk.Send(KitRequest(3)); });
  const int span = talk.DeadlineMs(silent);
  talk.Reset("the MIDI ports changed");
  Elapse(span);
  EXPECT_EQ(talk.Entries().size(), 1u);
  Elapse(span);
  EXPECT_TRUE(talk.Entries().empty());
  EXPECT_FALSE(talk.Take(Kit(3)).Matched);
}

// A held request whose act ended is not sent; a held dump of the user's data
// or a parameter change still goes, in order.
TEST_F(ConversationTest, AHeldRequestWhoseActEndedIsNotSent) {
  Recorder first, second;
  talk.Send(CurrentProgramRequest());
  const std::uint64_t asked = talk.Ask(first, [&] { talk.Send(CurrentProgramRequest()); });
  const std::uint64_t kit = talk.Ask(second, [&] { talk.Send(KitRequest(3)); });
  talk.Send(Change());
  ASSERT_EQ(talk.HeldCount(), 3u);
  sent.clear();
  talk.Abandon(kit);
  EXPECT_EQ(talk.HeldCount(), 2u);
  EXPECT_FALSE(talk.Sent(kit));
  // The first held ended too: the change behind it waits for nothing now.
  talk.Abandon(asked);
  EXPECT_EQ(talk.HeldCount(), 0u);
  EXPECT_EQ(sent, (std::vector<Bytes>{Change()}));
  talk.Take(CurrentProgram(1));
  talk.Take(Ack());
  EXPECT_TRUE(talk.Entries().empty());
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_TRUE(first.expired.empty());
  EXPECT_TRUE(second.expired.empty());
  // A held parameter change or dump of the user's data whose act ended
  // still goes, in order.
  talk.Send(Change());
  const std::uint64_t dump =
      talk.Ask(first, [&] { talk.Send(sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6)); });
  talk.Abandon(dump);
  EXPECT_EQ(talk.HeldCount(), 1u);
  talk.Take(Ack());
  EXPECT_TRUE(talk.Sent(dump));
}

// Every entry is named as the windows name it.
TEST_F(ConversationTest, EntriesAreNamedAsTheWindowsNameThem) {
  const struct {
    Bytes message;
    const char* name;
  } cases[] = {
      {CurrentProgramRequest(), "the current program"},
      {CurrentProgram(0), "the current program"},
      {sysex::DumpRequest(p, sysex::kRequestCurrentCombi, 0, 0), "the current combination"},
      {KitRequest(2), "drum kit 002"},
      {Kit(2), "drum kit 002"},
      {sysex::DumpRequest(p, sysex::kRequestAllDrumKits, 0, 0), "the user drum kits"},
      {sysex::DumpRequest(p, sysex::kRequestPattern, 0, 10), "user pattern 010"},
      {sysex::BankRequest(p, sysex::kRequestProgram, 1, 0), "program bank B"},
      {sysex::BankRequest(p, sysex::kRequestCombi, 2, 0), "combination bank C"},
      {sysex::DumpRequest(p, sysex::kRequestProgram, 0, 6), "program A006"},
      {sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6), "program A006"},
      {sysex::CombiBankSlotDump(p, Bytes(static_cast<std::size_t>(p.CombiRecordLength()), '\0'), 1, 10),
       "combination B010"},
      {sysex::DumpRequest(p, sysex::kRequestGlobal, 0, 0), "the global data"},
      {sysex::DumpRequest(p, sysex::kRequestSequenceData, 0, 0), "the sequence data"},
      {Change(), "a parameter change"},
      {rec::Of({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}), "the identity request"},
  };
  for (const auto& c : cases) EXPECT_EQ(talk.NameOf(c.message), c.name) << c.name;
}

// The status line: the held messages' word names what they wait for and is
// cleared once they went; a late answer dropped names its request; a
// request no act waits on (a selection's) left unanswered is said.
TEST_F(ConversationTest, TheStatusLineSaysWhatWaitsAndWhatWentUnanswered) {
  std::vector<std::string> said, gone;
  talk.Status = [&](const std::string& text) { said.push_back(text); };
  talk.StatusGone = [&](const std::string& text) { gone.push_back(text); };
  const std::uint64_t kit = talk.Send(KitRequest(2));
  Recorder receive;
  talk.Ask(receive, [&] { talk.Send(KitRequest(2)); });
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), " Drum kit 002: waiting for its answer (1 to send)");
  Elapse(talk.DeadlineMs(kit));
  EXPECT_EQ(said.back(), " Drum kit 002 not received");
  talk.Take(Kit(2));
  EXPECT_EQ(said.back(), " Drum kit 002: late answer dropped");
  EXPECT_EQ(gone, (Words{" Drum kit 002: waiting for its answer (1 to send)"}));
  EXPECT_EQ(talk.HeldCount(), 0u);
}

// The record is kept at its cap where the instrument never answers: the
// oldest entry no act waits on makes room, a held message among them not
// sent and said; an act's entries stay.
TEST_F(ConversationTest, TheRecordStaysAtItsCap) {
  std::string status;
  talk.Status = [&](const std::string& text) { status = text; };
  Recorder act;
  talk.Ask(act, [&] { talk.Send(Change()); });
  for (std::size_t i = 1; i < Conversation::kMaxEntries; ++i) talk.Send(Change());
  ASSERT_EQ(talk.Entries().size(), Conversation::kMaxEntries);
  EXPECT_EQ(sent.size(), 1u);
  talk.Send(Change());
  EXPECT_EQ(talk.Entries().size(), Conversation::kMaxEntries);
  EXPECT_EQ(talk.Entries().front().By, &act);
  EXPECT_EQ(status, " A parameter change: waiting for its answer (65535 to send, 1 not sent: no answer came)");
  // Answered, the act's entry goes and the changes held behind it go out
  // (no act waits on them), all but the one not sent.
  EXPECT_EQ(talk.Take(Ack()).By, &act);
  EXPECT_EQ(talk.HeldCount(), 0u);
  EXPECT_EQ(sent.size(), Conversation::kMaxEntries);
}

// The acts that step on ACKs run one at a time: the one running is named.
TEST_F(ConversationTest, OneActThatStepsOnAcksAtATime) {
  struct Act : Recorder {
    bool writing = false;
    std::string AckActName() const override { return writing ? "the Write into A006" : std::string(); }
  } write, other;
  talk.Enrol(write);
  talk.Enrol(other);
  EXPECT_EQ(talk.BusyWith(), "");
  write.writing = true;
  EXPECT_EQ(talk.BusyWith(), "the Triton KBD has not yet answered the Write into A006");
  EXPECT_EQ(talk.BusyWith(&write), "");
  EXPECT_EQ(talk.BusyWith(&other), "the Triton KBD has not yet answered the Write into A006");
  talk.Forget(write);
  EXPECT_EQ(talk.BusyWith(), "");
}

// A parameter change is named only when a word needs its name (a refusal, a
// late answer), through the sender's namer; without one, generically.
TEST_F(ConversationTest, AParameterChangeIsNamedWhenItsRefusalIsSaid) {
  int named = 0;
  talk.Namer = [&named](std::string_view m) {
    ++named;
    return "the change of Cutoff (mode " + std::to_string(static_cast<unsigned char>(m[5])) + ")";
  };
  talk.Send(Change());
  EXPECT_TRUE(talk.Take(Ack()).Matched);
  EXPECT_EQ(named, 0) << "an ACK taken in time needs no name";
  talk.Send(Change());
  const Conversation::Taken refused = talk.Take(Err());
  EXPECT_TRUE(refused.Refused);
  EXPECT_EQ(refused.What, "the change of Cutoff (mode 2)");
  talk.Namer = nullptr;
  talk.Send(Change());
  EXPECT_EQ(talk.Take(Err()).What, "a parameter change");
}

// The user stops an act: nothing it still had held goes out, of whatever
// kind, nor anything else sent in the same Ask; what other acts and the
// user sent goes, in order. Abandon (an act ended by its own road) still
// lets a held dump of the user's data go.
TEST_F(ConversationTest, AStoppedActTakesItsHeldMessagesWithIt) {
  const Bytes dump = sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6);
  const Bytes mode = sysex::ModeChange(p, 1);
  const Bytes programChange = rec::Of({0xC0, 0x03});
  const struct {
    const char* name;
    std::function<void()> send;
    std::vector<Bytes> after;  // what goes out once the first ACK comes
  } cases[] = {
      {"a held dump", [&] { talk.Send(dump); }, {programChange}},
      {"a held request", [&] { talk.Send(CurrentProgramRequest()); }, {programChange}},
      {"a mode change, a program change and a dump of one Ask",
       [&] {
         talk.Send(mode);
         talk.SendChannel(programChange);
         talk.Send(dump);
       },
       {programChange}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder act;
    talk.Send(Change());
    talk.Send(CurrentProgramRequest());
    Recorder blocker;
    talk.Ask(blocker, [&] { talk.Send(Change()); });  // held behind the first change
    const std::uint64_t own = talk.Ask(act, c.send);
    talk.SendChannel(programChange);  // the user's, after it
    sent.clear();
    talk.Cancel(own);
    EXPECT_FALSE(talk.Waiting(own));
    talk.Take(Ack());
    talk.Take(CurrentProgram(1));
    EXPECT_EQ(talk.Take(Ack()).By, &blocker);
    std::vector<Bytes> expected{Change()};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(talk.HeldCount(), 0u);
    EXPECT_TRUE(talk.Entries().empty());
  }
}

// The same request asked again after its act ended (GET, Esc, GET) joins
// the entry still owed: nothing is sent again, nothing waits behind it, and
// its answer is the new act's. Past that entry's deadline it is sent anew at
// once, beside it: the first answer that comes, whichever of the two it
// answers, is the new act's, and a second is late. A request after anything
// that may change the answer waits for the ended entry.
TEST_F(ConversationTest, ARequestAskedAgainJoinsTheOneStillOwed) {
  const Bytes sequence = sysex::DumpRequest(p, sysex::kRequestSequenceData, 0, 0);
  const Bytes sequenceData = p.SysExHeader + rec::Of({0x48, 0x00, 0x00, 0x00, 0xF7});
  enum Outcome { kJoins, kBeside, kWaits };
  const struct {
    const char* name;
    Bytes request, between, second, answer;
    std::int64_t after;  // ms between the first ask and the second
    Outcome outcome;
  } cases[] = {
      {"the sequence data after 1 s", sequence, {}, sequence, sequenceData, 1000, kJoins},
      {"kit 4 again", KitRequest(4), {}, KitRequest(4), Kit(4), 500, kJoins},
      {"the current program again", CurrentProgramRequest(), {}, CurrentProgramRequest(), CurrentProgram(3), 300,
       kJoins},
      {"the current program again past its deadline", CurrentProgramRequest(), {}, CurrentProgramRequest(),
       CurrentProgram(3), 3000, kBeside},
      {"kit 4 again past its deadline", KitRequest(4), {}, KitRequest(4), Kit(4), 5000, kBeside},
      {"the sequence data past their deadline", sequence, {}, sequence, sequenceData, 45000, kBeside},
      {"the current program after a program change", CurrentProgramRequest(), rec::Of({0xC0, 0x05}),
       CurrentProgramRequest(), CurrentProgram(3), 300, kWaits},
      {"the current program after a parameter change", CurrentProgramRequest(), Change(), CurrentProgramRequest(),
       CurrentProgram(3), 300, kWaits},
      {"the current program past its deadline after a program change", CurrentProgramRequest(),
       rec::Of({0xC0, 0x05}), CurrentProgramRequest(), CurrentProgram(3), 3000, kWaits},
      // Only what could change an answer of its kind holds it.
      {"the current program past its deadline after the modulation wheel", CurrentProgramRequest(),
       rec::Of({0xB0, 0x01, 0x40}), CurrentProgramRequest(), CurrentProgram(3), 3000, kWaits},
      {"the sequence data past their deadline after a program change", sequence, rec::Of({0xC0, 0x05}), sequence,
       sequenceData, 45000, kWaits},
      {"the sequence data past their deadline after the modulation wheel", sequence, rec::Of({0xB0, 0x01, 0x40}),
       sequence, sequenceData, 45000, kBeside},
      {"the sequence data past their deadline after pitch bend", sequence, rec::Of({0xE0, 0x00, 0x50}), sequence,
       sequenceData, 45000, kBeside},
      {"the sequence data past their deadline after aftertouch", sequence, rec::Of({0xD0, 0x30}), sequence,
       sequenceData, 45000, kBeside},
      {"the sequence data after a program written", sequence, sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6),
       sequence, sequenceData, 1000, kJoins},
      {"the sequence data past their deadline after a program written", sequence,
       sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6), sequence, sequenceData, 45000, kBeside},
      {"user pattern 3 past its deadline after the damper pedal", PatternRequest(3), rec::Of({0xB0, 0x40, 0x7F}),
       PatternRequest(3), Pattern(3), 3000, kBeside},
      {"user pattern 3 past its deadline after a pattern's parameter change", PatternRequest(3),
       sysex::PatternParameterChange(p, 0, 3, 0, 0, 0, 5), PatternRequest(3), Pattern(3), 3000, kWaits},
      {"kit 4 past its deadline after a program's parameter change", KitRequest(4), Change(), KitRequest(4), Kit(4),
       5000, kWaits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock2;
    Conversation t(p, clock2, std::make_unique<ManualTimer>());
    std::vector<Bytes> out;
    t.Output = [&](const Bytes& m) { out.push_back(m); };
    Recorder first, second;
    const std::uint64_t old = t.Ask(first, [&] { t.Send(c.request); });
    clock2.Advance(c.after);
    t.RunDue();
    t.Abandon(old);  // Esc
    SendBetween(t, c.between);
    const std::size_t before = out.size();
    const std::uint64_t again = t.Ask(second, [&] { t.Send(c.second); });
    t.Send(sysex::ModeChange(p, 2));
    if (c.outcome == kJoins) {
      EXPECT_EQ(again, old);
      EXPECT_EQ(TicketsOf(t, second), (std::vector<std::uint64_t>{old}));
      EXPECT_TRUE(t.Waiting(again));
      // Nothing sent again; the mode change after it goes at once.
      EXPECT_EQ(out.size(), before + 1);
      EXPECT_EQ(out.back(), sysex::ModeChange(p, 2));
      const Conversation::Taken taken = t.Take(c.answer);
      EXPECT_EQ(taken.By, &second);
      EXPECT_FALSE(taken.Late);
    } else if (c.outcome == kBeside) {
      // Sent at once, and the mode change after it.
      EXPECT_NE(again, old);
      EXPECT_TRUE(t.Sent(again));
      EXPECT_EQ(out.size(), before + 2);
      EXPECT_EQ(out[before], c.second);
      // Its own deadline (and the wire time of what went between).
      EXPECT_GE(t.DeadlineMs(again), t.DeadlineMs(old));
      EXPECT_LE(t.DeadlineMs(again), t.DeadlineMs(old) + WireMs(c.between.size()));
      const Conversation::Taken taken = t.Take(c.answer);
      EXPECT_EQ(taken.By, &second);
      EXPECT_EQ(taken.Ticket, again);
      EXPECT_FALSE(taken.Late);
      EXPECT_FALSE(t.Waiting(again));
      // The other answer, should it come, changes nothing.
      const Conversation::Taken other = t.Take(c.answer);
      EXPECT_EQ(other.Ticket, again);
      EXPECT_TRUE(other.Late);
      EXPECT_EQ(other.By, nullptr);
      EXPECT_TRUE(t.Entries().empty());
    } else {
      EXPECT_NE(again, old);
      EXPECT_FALSE(t.Sent(again));
      EXPECT_EQ(t.Take(c.answer).Ticket, old);
      EXPECT_TRUE(t.Sent(again));
    }
  }
}

// The sequence data asked, Esc, asked again past the deadline (sent beside
// the first) and answered: the entry left for the other answer, which may
// never come, is joined by no request. Asked once more, the request goes out
// at once, beside it, with its own deadline, and takes the first answer;
// a program written meanwhile changes nothing of that, a program change
// (a track's program) holds it until the entry left has gone.
TEST_F(ConversationTest, ARequestAskedAfterAnAnswerTakenBesideGoesOutAtOnce) {
  const Bytes sequence = sysex::DumpRequest(p, sysex::kRequestSequenceData, 0, 0);
  const Bytes data = p.SysExHeader + rec::Of({0x48, 0x00, 0x00, 0x00, 0xF7});
  const struct {
    const char* name;
    Bytes between;
    bool atOnce;
  } cases[] = {
      {"nothing between", {}, true},
      {"a program written between", sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6), true},
      {"a modulation wheel between", rec::Of({0xB0, 0x01, 0x10}), true},
      {"a program change between", rec::Of({0xC0, 0x05}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock2;
    Conversation t(p, clock2, std::make_unique<ManualTimer>());
    std::vector<Bytes> out;
    t.Output = [&](const Bytes& m) { out.push_back(m); };
    Recorder first, second, third;
    const std::uint64_t lost = t.Ask(first, [&] { t.Send(sequence); });
    const int deadline = t.DeadlineMs(lost);
    t.Abandon(lost);  // Esc
    clock2.Advance(deadline + 1);
    t.RunDue();
    const std::uint64_t beside = t.Ask(second, [&] { t.Send(sequence); });
    ASSERT_TRUE(t.Sent(beside));
    EXPECT_EQ(t.Take(data).By, &second);
    SendBetween(t, c.between);
    const std::size_t before = out.size();
    const std::uint64_t again = t.Ask(third, [&] { t.Send(sequence); });
    EXPECT_NE(again, beside);
    if (!c.atOnce) {
      EXPECT_FALSE(t.Sent(again));
      clock2.Advance(2 * deadline + 10);
      t.RunDue();
      EXPECT_TRUE(t.Sent(again));
      EXPECT_EQ(t.Take(data).By, &third);
      continue;
    }
    ASSERT_TRUE(t.Sent(again));
    EXPECT_EQ(out.size(), before + 1);
    // Its own deadline: the other answer, which may never come, is not
    // counted before its own.
    EXPECT_NEAR(t.DeadlineMs(again), deadline, 300);
    clock2.Advance(deadline - 300);
    t.RunDue();
    EXPECT_TRUE(third.expired.empty());
    const Conversation::Taken taken = t.Take(data);
    EXPECT_EQ(taken.By, &third);
    EXPECT_FALSE(taken.Late);
    // The entry kept for the other answer leaves in its late time.
    clock2.Advance(4 * deadline);
    t.RunDue();
    EXPECT_TRUE(t.Entries().empty());
  }
}

// An entry whose act has ended takes no answer a later request is owed: a
// request no act waits on (a selection's, a slider's change) waits behind
// it, so that the late answer is the ended act's and the next is its own.
TEST_F(ConversationTest, ARequestNoActWaitsOnWaitsBehindAnEndedActsEntry) {
  const struct {
    const char* name;
    Bytes ended, request, lateAnswer, ownAnswer;
  } cases[] = {
      {"a selection after a Copy", CurrentProgramRequest(), CurrentProgramRequest(), CurrentProgram(1),
       CurrentProgram(2)},
      {"a slider's change after a Write's item", sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 6), Change(),
       Ack(), Err()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder act;
    // A selection selects before it asks.
    const auto request = [&] {
      if (c.request == CurrentProgramRequest()) talk.SendChannel(rec::Of({0xC0, 0x01}));
      return talk.Send(c.request);
    };
    const std::uint64_t old = talk.Ask(act, [&] { talk.Send(c.ended); });
    talk.Abandon(old);
    const std::uint64_t own = request();
    EXPECT_FALSE(talk.Sent(own));
    const Conversation::Taken late = talk.Take(c.lateAnswer);
    EXPECT_EQ(late.Ticket, old);
    EXPECT_TRUE(late.Late);
    EXPECT_TRUE(talk.Sent(own));
    EXPECT_EQ(talk.Take(c.ownAnswer).Ticket, own);
    // The instrument never answering the ended one: the request goes once
    // its late time is over.
    const std::uint64_t silent = talk.Ask(act, [&] { talk.Send(c.ended); });
    talk.Abandon(silent);
    const std::uint64_t next = request();
    Elapse(talk.DeadlineMs(silent));
    EXPECT_FALSE(talk.Sent(next));
    Elapse(talk.DeadlineMs(silent));
    EXPECT_TRUE(talk.Sent(next));
    EXPECT_EQ(talk.Take(c.ownAnswer).Ticket, next);
    EXPECT_TRUE(talk.Entries().empty());
  }
}

// An act whose answers come in the order sent (a paced Transmit) sends its
// requests without waiting for its own earlier ones, and takes the answers
// in order; another's request of the kind waits for them.
class InOrderRecorder : public Recorder {
 public:
  bool InOrder() const override { return true; }
};
TEST_F(ConversationTest, AnActWhoseAnswersComeInOrderDoesNotWaitForItsOwn) {
  InOrderRecorder transmit;
  std::vector<std::uint64_t> tickets;
  for (int n = 0; n < 10; ++n)
    tickets.push_back(
        talk.Ask(transmit, [&] { talk.Send(sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, n)); }));
  EXPECT_EQ(sent.size(), 10u);
  const std::uint64_t slider = talk.Send(Change());
  EXPECT_FALSE(talk.Sent(slider));
  for (int n = 0; n < 10; ++n) EXPECT_EQ(talk.Take(n == 4 ? Err() : Ack()).Ticket, tickets[static_cast<std::size_t>(n)]);
  EXPECT_TRUE(talk.Sent(slider));
  // An instrument that never answers: each ends at its own deadline, the
  // next ones still sent at once.
  const std::uint64_t a = talk.Ask(transmit, [&] { talk.Send(sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 1)); });
  talk.Take(Ack());  // the slider's
  Elapse(talk.DeadlineMs(a));
  const std::uint64_t b = talk.Ask(transmit, [&] { talk.Send(sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 0, 2)); });
  EXPECT_TRUE(talk.Sent(b));
  EXPECT_EQ(transmit.expired.size(), 1u);
}

// The deadlines' timer is set again only when an earlier due time comes:
// answers taken in turn neither stop nor restart it; fired, it is set for
// what is due next.
class CountingTimer : public ManualTimer {
 public:
  void Start(int intervalMs) override {
    ++starts;
    ManualTimer::Start(intervalMs);
  }
  void Stop() override {
    ++stops;
    ManualTimer::Stop();
  }
  int starts = 0, stops = 0;
};
TEST_F(ConversationTest, TheTimerIsNotRestartedOnEveryAnswer) {
  auto owned = std::make_unique<CountingTimer>();
  CountingTimer& timer = *owned;
  ManualClock clock2;
  Conversation t(p, clock2, std::move(owned));
  t.Output = [](const Bytes&) {};
  t.Send(Change());
  EXPECT_EQ(timer.starts, 1);
  for (int i = 0; i < 100; ++i) {
    t.Send(Change());
    clock2.Advance(1);
    t.Take(Ack());
  }
  EXPECT_EQ(timer.starts, 1);
  EXPECT_EQ(timer.stops, 0);
  // It fires at the first deadline and is set for the next.
  clock2.Advance(kAckTimeoutMs);
  timer.Tick();
  EXPECT_EQ(timer.starts, 2);
  EXPECT_TRUE(timer.IsActive());
  t.Take(Ack());
  // Nothing due: fired once more, it stops.
  clock2.Advance(10 * kAckTimeoutMs);
  while (timer.Tick() && timer.starts < 10) clock2.Advance(10 * kAckTimeoutMs);
  EXPECT_FALSE(timer.IsActive());
  EXPECT_TRUE(t.Entries().empty());
}

// An ERR while a request for data is owed before a later message owed an
// answer may be either's: the instrument may have ignored the request. The
// request is told the refusal of one of them; each later message that could
// have taken it keeps its own deadline, counted from the ERR (not from when
// the request's answer would have come), and its lapse says the ERR may have
// refused it. Where nothing was sent after the request, or the oldest is
// owed an ACK (answered whatever comes of it), the ERR is certain.
TEST_F(ConversationTest, AnErrThatMayBeALaterMessagesIsSaidAsOneOfThem) {
  const Bytes sequence = sysex::DumpRequest(p, sysex::kRequestSequenceData, 0, 0);
  const Bytes dump = sysex::ProgramBankSlotDump(p, Bytes(540, '\0'), 2, 31);
  const std::string mayBe = " (the ERR before may have refused it)";
  const struct {
    const char* name;
    Bytes first;
    std::vector<Bytes> later;  // each sent after it, by an act of its own
    std::string refused;       // what the first one's act is told
    bool laterMayBe;
  } cases[] = {
      {"the sequence data, then a slot dump", sequence, {dump}, "one of: the sequence data, program C031", true},
      {"the current program, then a change", CurrentProgramRequest(), {Change()},
       "one of: the current program, a parameter change", true},
      {"a kit, the current program, then a slot dump", KitRequest(3), {CurrentProgramRequest(), dump},
       "one of: drum kit 003, the current program, program C031", true},
      {"the request alone", sequence, {}, "the sequence data", false},
      {"a slot dump first", dump, {sequence}, "program C031", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder first;
    std::vector<std::unique_ptr<Recorder>> later;
    talk.Ask(first, [&] { talk.Send(c.first); });
    for (const Bytes& m : c.later) {
      later.push_back(std::make_unique<Recorder>());
      talk.Ask(*later.back(), [&] { talk.Send(m); });
    }
    const Conversation::Taken err = talk.Take(Err());
    EXPECT_EQ(err.By, &first);
    EXPECT_TRUE(err.Refused);
    EXPECT_EQ(err.What, c.refused);
    // Each later one has its own deadline from the ERR on: well within 3 s.
    Elapse(c.laterMayBe ? 3000 : 60000);
    for (const auto& act : later) {
      ASSERT_EQ(act->expired.size(), 1u);
      const std::string& why = act->expired[0].second;
      EXPECT_EQ(why.size() > mayBe.size() && why.compare(why.size() - mayBe.size(), mayBe.size(), mayBe) == 0,
                c.laterMayBe)
          << why;
    }
    Elapse(120000);
    EXPECT_TRUE(talk.Entries().empty());
  }
}

// A change no act waits on that the ERR may have refused says so on the
// status line when its ACK does not come.
TEST_F(ConversationTest, AChangeAnErrMayHaveRefusedSaysSoWhenUnacknowledged) {
  std::vector<std::string> status;
  talk.Status = [&](const std::string& text) { status.push_back(text); };
  Recorder get;
  talk.Ask(get, [&] { talk.Send(CurrentProgramRequest()); });
  talk.Send(Change());
  EXPECT_EQ(talk.Take(Err()).What, "one of: the current program, a parameter change");
  Elapse(3000);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.back(), " A parameter change not acknowledged (the ERR before may have refused it)");
}

// A port change closes the way out before anything ends: an act that ends
// at it (a paced send stopped by the change) lets nothing held behind its
// entries go out through the old ports, neither a slider's change nor a
// click's program change; what is sent while it ends is dropped with them.
TEST_F(ConversationTest, APortChangeLetsNothingHeldOutWhateverEndsFirst) {
  std::vector<std::string> status;
  talk.Status = [&](const std::string& text) { status.push_back(text); };
  Recorder list;
  talk.Send(Change());                                                     // a row owed its ACK
  const std::uint64_t row = talk.Ask(list, [&] { talk.Send(Change()); });  // held behind it
  talk.Send(Change());                                                     // the slider's, after it
  talk.SendChannel(rec::Of({0xC0, 0x05}));                                 // a click's
  ASSERT_EQ(talk.HeldCount(), 3u);
  sent.clear();
  talk.Reset("the MIDI ports changed", [&] {
    talk.Stop(list);
    talk.Send(Change());
  });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(talk.HeldCount(), 0u);
  EXPECT_FALSE(talk.Waiting(row));
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.back(), " 3 messages to the Triton KBD not sent: the MIDI ports changed");
  // Through the new ports messages go again.
  talk.SendChannel(rec::Of({0xC0, 0x06}));
  EXPECT_EQ(sent, std::vector<Bytes>{rec::Of({0xC0, 0x06})});
}

// A sender asks the conversation for its own entry's ticket (Noted): the
// first entry its send made, belonging to no act, held or sent; 0 when
// nothing owed an answer went out. What was entered before or after it is
// never taken for it.
TEST_F(ConversationTest, ASenderIsGivenItsOwnTicket) {
  Recorder blocker;
  talk.Ask(blocker, [&] { talk.Send(Change()); });
  const std::uint64_t own = talk.Noted([&] {
    talk.SendChannel(rec::Of({0xC0, 0x01}));
    talk.Send(Change());
    talk.Send(CurrentProgramRequest());
  });
  const std::uint64_t after = talk.Send(Change());
  ASSERT_NE(own, 0u);
  EXPECT_LT(own, after);
  const auto it = std::find_if(talk.Entries().begin(), talk.Entries().end(),
                               [own](const Conversation::Entry& e) { return e.Ticket == own; });
  ASSERT_NE(it, talk.Entries().end());
  EXPECT_EQ(it->By, nullptr);
  EXPECT_EQ(it->Function, 0x41);
  EXPECT_EQ(talk.Noted([&] { talk.SendChannel(rec::Of({0x90, 0x40, 0x40})); }), 0u);
}

// An act ends all its items' entries in one call (Of::Items), whatever each
// item's mark; another run's items stay. Ended (End), its dumps held behind
// the first still go, in order; stopped (Stop), nothing of it still held
// goes out.
class ActEndingTest : public ConversationTest {
 protected:
  void EndsAllItemsInOneCall(bool stop);
};

void ActEndingTest::EndsAllItemsInOneCall(bool stop) {
  Recorder act;
  // Another run's request; then each item's dump waits behind the one
  // before for its ACK.
  talk.Ask(act, [&] { talk.Send(PatternRequest(4)); }, Conversation::TagOf(2, 0));
  for (const int kit : {1, 2, 3})
    talk.Ask(act, [&] { talk.Send(Kit(kit)); }, Conversation::TagOf(1, static_cast<std::size_t>(kit)));
  ASSERT_EQ(sent, (std::vector<Bytes>{PatternRequest(4), Kit(1)}));
  if (stop)
    talk.Stop(act, Conversation::TagOf(1, 0), Conversation::Of::Items);
  else
    talk.End(act, Conversation::TagOf(1, 0), Conversation::Of::Items);
  const std::vector<Conversation::Owing> owing = talk.OwedTo(act);
  ASSERT_EQ(owing.size(), 1u);
  EXPECT_EQ(owing[0].Tag, Conversation::TagOf(2, 0));
  EXPECT_EQ(Conversation::ActOfTag(owing[0].Tag), 2u);
  for (const Conversation::Entry& e : talk.Entries())
    if (e.By == &act && Conversation::ActOfTag(e.Tag) == 1) {
      EXPECT_TRUE(e.ActEnded());
    }
  for (int s = 0; s < 60; ++s) Elapse(1000);
  EXPECT_EQ(sent, stop ? (std::vector<Bytes>{PatternRequest(4), Kit(1)})
                         : (std::vector<Bytes>{PatternRequest(4), Kit(1), Kit(2), Kit(3)}));
  talk.Forget(act);
}

TEST_F(ActEndingTest, AnActEndsAllItsItemsInOneCall) {
  EndsAllItemsInOneCall(false);
  EXPECT_EQ(Conversation::ItemOfTag(Conversation::TagOf(7, 5)), 5u);
}

TEST_F(ActEndingTest, AnActStopsAllItsItemsInOneCall) { EndsAllItemsInOneCall(true); }

}  // namespace
}  // namespace pel
