// Records of every form on the roads between the program's holders, for
// every model, on-line and off-line: the edit buffers' own roads (whole
// records, effect files and their effects, pastes of parts), identity
// replies of every family (the Triton LE's, the five-effect Tritons', other
// makers', replies cut short), dumps received (current program and
// combination, program and combination slots), copies into the copy buffers
// (programs of 540, 444 and 604 bytes, combinations of 448 and 352 bytes,
// combinations carried with their programs of either form), and pastes
// across forms into the editor's banks (the bank windows' slot popup and
// current slot), the phantom banks, the category libraries and a Bank
// Manager image, with copies and auditions from these; and the acts that
// wait for the instrument (Add Current Program, Copy Program of bank F, a
// Write with and without the WRITE command) with what ends them (another
// act, a mode change, the time-out, an answer, an ACK or ERR, late or in
// time) and the program's own sends of a current program between (a slot
// selected, an audition, Load Single, a paste into the current slot); and
// the waits of the other kinds (the drag exchange, the drum kit request, the
// synchronised bulk and list sends, a poll) with what ends them (their
// time-outs, their windows closed, an ERR) and ACKs that come late.
//
// After each step: the program serves the model it started with and every
// image keeps that model's form; each edit buffer holding a record holds one
// of its form; every image, copy buffer, phantom set and library holds only
// records of its form; nothing sent to the instrument is a record the
// editor's image would refuse at its place; every act that waited for the
// instrument is waiting still, completed, or ended with a word said; no
// send of the program's own completes an act (one that goes out ends the
// act waiting on the current item of its kind, and no act of the other);
// every other wait started is answered, ended with its words, dropped by its
// own road, or waiting; and an ACK that finds no wait sends nothing.
//
// Input: a byte choosing the model (modulo 5) and, above that, whether the
// program is on-line; then steps: a road byte, a choice byte, a length byte
// and that many bytes (some roads read one more choice byte first).
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/codec.h"
#include "app/initial_records.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "banks/bank_window_model.h"
#include "banks/category_library.h"
#include "banks/copy_buffers.h"
#include "banks/phantom_banks.h"
#include "banks/slot_writes.h"
#include "banks/working_store.h"
#include "edit_buffer_roads.h"
#include "files/bank_manager.h"
#include "files/bank_manager_images.h"
#include "files/combi_with_programs.h"
#include "form_checks.h"
#include "fuzz_support.h"
#include "midi/bulk_transmitter.h"
#include "midi/dump_receivers.h"
#include "midi/midi_ports.h"
#include "midi/pending_act.h"
#include "midi/small_transfers.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"

namespace {

using namespace pel;

// Whether a message the program sends is a record dump the editor's own
// image would refuse at its place ("" when it is none, or one it takes).
std::string SentRecordFault(Application& app, const Bytes& m) {
  const ModelProfile& p = app.Profile();
  const std::size_t header = p.SysExHeader.size();
  if (m.size() < header + 3 || m.compare(0, 2, p.SysExHeader, 0, 2) != 0 || m[3] != p.SysExHeader[3]) return {};
  const TritonImage& image = app.Image();
  const DumpReceivers& receivers = app.Receive().Receivers();
  const int function = rec::Get(m, 5);
  // The data after `address` address bytes, up to F7.
  const auto data = [&](std::size_t address) {
    const std::size_t at = header + 1 + address;
    return at < m.size() ? DecodeSysexData(std::string_view(m).substr(at, m.size() - at - 1)) : Bytes();
  };
  switch (function) {
    case sysex::kCurrentProgramDump: {
      const Bytes program = data(1);
      const bool moss = rec::Get(m, 6) == 1;
      if (moss && (p.IsLE() || program.size() != static_cast<std::size_t>(form::kMossProgram)))
        return "a MOSS program dump of another form";
      if (!moss && program.size() != static_cast<std::size_t>(p.ProgramRecordLength()))
        return "a current program of another size";
      return image.ProgramFault(moss ? kMossBank : 0, program);
    }
    case sysex::kCurrentCombiDump: return image.CombiFault(0, data(1));
    case sysex::kProgramBankDump:
    case sysex::kCombiBankDump: {
      const bool programs = function == sysex::kProgramBankDump;
      const int b = rec::Get(m, 7);
      const int bank = programs ? receivers.ProgramImageBankOf(b % 16) : receivers.CombiImageBankOf(b % 16);
      if (b / 16 == 2) return programs ? image.ProgramFault(bank, data(3)) : image.CombiFault(bank, data(3));
      if (b / 16 != 1) return {};
      // A whole bank: 128 records of the bank's size.
      const Bytes all = data(3);
      const int size = programs ? receivers.ProgramBankRecordSize(bank) : receivers.CombiBankRecordSize(bank);
      if (size <= 0 || all.size() != static_cast<std::size_t>(form::BankSize(size))) return "a bank of another length";
      for (int n = 0; n < form::kBankSlots; ++n) {
        const Bytes r = rec::Mid(all, 1 + n * size, size);
        if (std::string why = programs ? image.ProgramFault(bank, r) : image.CombiFault(bank, r); !why.empty())
          return why;
      }
      return {};
    }
    case sysex::kDrumKitDump: return rec::Get(m, 6) == 1 ? TritonImage::DrumKitFault(data(3)) : std::string();
    case sysex::kPatternDump: return rec::Get(m, 6) == 0x40 ? TritonImage::PatternFault(data(3)) : std::string();
    case sysex::kGlobalDump: return image.GlobalFault(data(1));
    default: return {};
  }
}

// A record of one of the forms the roads meet, made from an initial record
// of that form with bytes of the input written into it (each three bytes: a
// position, its byte), so that most stay of their part's rule and some do
// not; or the bytes as they came.
Bytes RecordOf(const ModelProfile& p, int which, std::string_view bytes) {
  const Bytes full = MakeInitialProgram(kModelTriton), le = MakeInitialProgram(kModelTritonLE);
  const Bytes fullCombi = MakeInitialCombi(kModelTriton), leCombi = MakeInitialCombi(kModelTritonLE);
  const int t = which / 16 % 8;
  Bytes r;
  switch (which % 11) {
    case 0: r = full; break;
    case 1: r = le; break;
    case 2: r = MakeInitialMossProgram(); break;
    case 3: r = fullCombi; break;
    case 4: r = leCombi; break;
    case 5: r = SetEmbeddedProgram(fullCombi, which & 0x80 ? MakeInitialMossProgram() : full, t, form::kCombi); break;
    case 6: r = SetEmbeddedProgram(leCombi, le, t, form::kLeCombi); break;
    case 7: r = SetEmbeddedProgram(fullCombi, le, t, form::kCombi); break;  // programs of the other form
    case 8: r = MakeInitialProgram(p.ModelCode); break;
    case 9: r = MakeInitialCombi(p.ModelCode); break;
    default: return Bytes(bytes);
  }
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    const std::size_t at = (static_cast<unsigned char>(bytes[i]) * 256u + static_cast<unsigned char>(bytes[i + 1])) % r.size();
    r[at] = bytes[i + 2];
  }
  return r;
}

// A universal identity reply: 0 the Triton LE's, 1 a five-effect Triton's,
// 2 another maker's, 3 one cut short, 4 one with bytes after its layout.
Bytes IdentityReply(int kind, std::string_view bytes) {
  const auto at = [&](std::size_t i, int otherwise) {
    return i < bytes.size() ? static_cast<char>(bytes[i] & 0x7F) : static_cast<char>(otherwise);
  };
  const char maker = kind == 2 ? static_cast<char>(at(0, 0x41) == 0x42 ? 0x41 : at(0, 0x41)) : char{0x42};
  const char family = kind == 0 ? char{0x63} : kind == 1 ? char{0x50} : at(1, 0x50);
  Bytes m = rec::Of({0xF0, 0x7E});
  m += at(2, 0);  // the channel (7Fh: all call)
  m += rec::Of({0x06, 0x02});
  m += maker;
  m += family;
  m += '\0';
  m += at(3, 0);  // member
  m += '\0';
  for (std::size_t i = 4; i < 8; ++i) m += at(i, 1);  // version
  if (kind == 3) m.resize(static_cast<std::size_t>(at(8, 5)) % m.size());
  if (kind == 4) m += Bytes(bytes.substr(std::min(bytes.size(), std::size_t{8})));
  m += static_cast<char>(0xF7);
  return m;
}

// A dump of `record` as the instrument sends it: 0 the current program, 1
// the current combination, 2 a program slot, 3 a combination slot of the
// image bank `bank`.
Bytes Dump(const ModelProfile& p, int kind, int bank, int number, const Bytes& record) {
  Bytes m = p.SysExHeader;
  const auto put = [&m](std::initializer_list<int> bytes) {
    for (const int b : bytes) m += static_cast<char>(sysex::Data7(b));
  };
  switch (kind % 4) {
    case 0: put({sysex::kCurrentProgramDump, record.size() == static_cast<std::size_t>(form::kMossProgram) ? 1 : 0}); break;
    case 1: put({sysex::kCurrentCombiDump, 0}); break;
    case 2: {
      int cc = 0, bb = 0;
      sysex::ProgramSlotAddress(p, bank, cc, bb);
      put({sysex::kProgramBankDump, cc, bb, number});
      break;
    }
    default: put({sysex::kCombiBankDump, 0, 0x20 + bank, number}); break;
  }
  m += EncodeSysexData(record);
  m += static_cast<char>(0xF7);
  return m;
}

// Every wait for the instrument started is answered, ended with its words
// said, dropped by its own road, or waits still.
void CheckWaits(Application& app) {
  const InstrumentWaits& waits = app.Waits();
  int waiting = 0;
  for (int i = 0; i < kWaitKinds; ++i) waiting += waits.Waiting(static_cast<WaitFor>(i)) ? 1 : 0;
  PEL_FUZZ_CHECK(waits.StartedCount() == waits.AnsweredCount() + waits.SaidCount() + waits.DroppedCount() + waiting);
}

// Everything a step may reach, made for each input.
struct Session {
  Session(int model, bool online)
      : app(fuzz::ScratchFolder() / "app", [] { return std::make_unique<ManualTimer>(); }, &prompts,
            std::make_unique<ManualClock>()) {
    app.ChooseModel(fuzz::ModelCodeOf(model), fuzz::IsExtremeOf(model));
    (void)LoadWorkingStore(app);
    // What the program sends: whole, and no record its slot would refuse.
    system.OnSend = [this](const Bytes& message) {
      if (message.empty() || static_cast<unsigned char>(message[0]) != 0xF0) return;
      PEL_FUZZ_CHECK(fuzz::IsCleanSysEx(message));
      PEL_FUZZ_CHECK(SentRecordFault(app, message).empty());
    };
    app.Ports().Attach(&system);
    app.RunFlags().OfflineMode = !online;
    started = model;
  }
  ~Session() { app.Ports().Attach(nullptr); }

  void Check() {
    const auto served = [this](const ModelProfile& p) {
      return p.ModelCode == fuzz::ModelCodeOf(started) && p.IsExtreme == fuzz::IsExtremeOf(started);
    };
    PEL_FUZZ_CHECK(served(app.Profile()) && served(app.Image().Profile()));
    fuzz::CheckEditBuffers(app, held);
    for (const int n : {0, 1}) {
      const TritonImage* image = app.State().BankManager.Image(n);
      PEL_FUZZ_CHECK(image && served(image->Profile()) && image->FormFault().empty());
    }
    fuzz::CheckCopyBuffers(app);
    const ModelProfile& p = app.Profile();
    fuzz::CheckPhantomSlots(app.ProgramPhantoms(),
                            [&](std::string_view r) { return fuzz::ProgramOfForm(r, {p.ProgramRecordLength()}); });
    fuzz::CheckPhantomSlots(app.CombiPhantoms(), [&](std::string_view r) {
      return fuzz::Sized(r, {p.CombiRecordLength()}) && CombiRecordFault(r).empty();
    });
    fuzz::CheckPhantomSlots(app.MossPhantom(),
                            [](std::string_view r) { return fuzz::ProgramOfForm(r, {form::kMossProgram}); });
    fuzz::CheckCategories(app, app.ProgramLibrary());
    fuzz::CheckCategories(app, app.CombiLibrary());
    fuzz::CheckCategories(app, app.MossLib());
    // Every act armed has completed, ended with its word, or waits still;
    // each word said was shown.
    const PendingAct& pending = app.Transfer().Pending();
    PEL_FUZZ_CHECK(pending.ArmedCount() ==
                   pending.CompletedCount() + pending.SaidCount() + (pending.Waiting() != kPendingNothing ? 1 : 0));
    PEL_FUZZ_CHECK(prompts.Messages - messagesBefore >= pending.SaidCount() - saidBefore);
    messagesBefore = prompts.Messages;
    saidBefore = pending.SaidCount();
    CheckWaits(app);
  }

  fuzz::CountingPrompts prompts;
  Application app;
  fuzz::FakeMidiSystem system;
  BankManager manager{app};
  fuzz::HeldEditBuffers held;
  int started = 0;
  int messagesBefore = 0, saidBefore = 0;
};

// A wait of another kind than the pending act's, or what ends it: the drag
// exchange of two slots, the drum kit request, the synchronised bulk and
// list sends, a poll; a time-out, a window closed, an ERR, an ACK. An ACK
// that comes when nothing waits for one sends nothing; every wait ended
// with its words said one message.
void WaitOfAnotherKind(Session& s, int choice, int more, int number, bool programs, int bank) {
  Application& app = s.app;
  InstrumentWaits& waits = app.Waits();
  const ModelProfile& p = app.Profile();
  const int messages = s.prompts.Messages, said = waits.SaidCount();
  switch (choice / 2 % 9) {
    case 0: {  // a slot dragged onto another of the same bank window
      BankWindowModel m(app, programs ? BankKind::Programs : BankKind::Combis);
      const int other = (more / 3) % m.ColumnCount(), target = (number + 1 + more) % form::kBankSlots;
      if (m.ValidSlot(bank, number) && m.ValidSlot(other, target) && (bank != other || number != target))
        m.ExchangeSlots(bank, number, other, target);
      break;
    }
    case 1: {  // Receive in the Drum Kits window
      app.State().Edit.CurrentDrumKit = more % (p.LastUserDrumKit + 1);
      DrumKitSendRequest& kit = app.Transfer().DrumKitWindow();
      kit.SendDatas(choice & 4 ? "SDRM" : "RDRM", 0);
      static_cast<ManualTimer&>(kit.SendTimer()).Tick();
      break;
    }
    case 2: {  // Transmit with "Sync to Triton"
      BulkTransmitter& tx = app.Transfer().Transmit();
      tx.TransmitKind = choice & 4 ? kTransmitDrumKits : programs ? kTransmitProgramBank : kTransmitCombiBank;
      tx.Number = bank;
      tx.Start(true);
      break;
    }
    case 3: {  // the parameter list sent with "Sync to Triton", or its window closed
      ListTransmit& list = app.Transfer().ListTransmitWindow();
      if (choice & 4) {
        list.Closed();
        break;
      }
      list.ShowMe(more & 1 ? -1 : 0, 0);
      list.SyncClicked(true);
      list.OkClicked();
      break;
    }
    case 4: app.Transfer().MidiSetup().PollClicked(); break;
    case 5: {  // time passes: deadlines run out, late requests are dropped
      if (auto* clock = dynamic_cast<ManualClock*>(&app.Time())) clock->Advance(500 + 500 * (more % 8));
      app.Talk().RunDue();
      break;
    }
    case 6: waits.WindowClosed(choice & 4 ? WindowId::TRM_Z : WindowId::RPQ); break;
    case 7: app.Ports().OnInstrumentMessage(p.SysExHeader + rec::Of({0x24, 0xF7})); break;
    default: {  // an ACK
      // Only an act that waits sends on an ACK; else what goes out is what
      // waited behind a late answer the ACK was (sent in order, as asked).
      const bool acked = waits.Waiting(WaitFor::Exchange) || waits.Waiting(WaitFor::BulkSend) ||
                         waits.Waiting(WaitFor::ListSend) || app.Transfer().CombiWithPrograms().Waiting() ||
                         app.Transfer().Pending().Waiting() != kPendingNothing;
      const int held = static_cast<int>(app.Talk().HeldCount());
      int sent = 0;
      const auto send = s.system.OnSend;
      s.system.OnSend = [&sent, &send](const Bytes& m) {
        ++sent;
        if (send) send(m);
      };
      app.Ports().OnInstrumentMessage(p.SysExHeader + rec::Of({0x23, 0xF7}));
      s.system.OnSend = send;
      PEL_FUZZ_CHECK(acked || sent <= held);
      break;
    }
  }
  PEL_FUZZ_CHECK(s.prompts.Messages - messages >= waits.SaidCount() - said);
}

void Step(Session& s, fuzz::Input& in) {
  Application& app = s.app;
  const ModelProfile& p = app.Profile();
  const int road = in.Below(12);
  const int choice = in.Byte();
  const int more = in.Byte();
  const std::string_view bytes = in.Take(static_cast<std::size_t>(in.Byte()));
  // The questions before a slot is replaced (an edit not written) are
  // answered by the input: going on, or stopping.
  s.prompts.Answer = (choice & 0x80) == 0;
  const bool programs = (choice & 1) == 0;
  BankWindowModel model(app, programs ? BankKind::Programs : BankKind::Combis);
  const int bank = more % model.ColumnCount(), number = (more * 7 + choice) % form::kBankSlots;
  const int phantom = more % kPhantomBankCount;
  switch (road) {
    case 0:  // a road into the edit buffers
      fuzz::RunEditBufferRoad(app, choice % fuzz::kEditBufferRoads, more, bytes);
      break;
    case 1:  // an identity reply
      app.Ports().OnInstrumentMessage(IdentityReply(choice % 5, bytes));
      break;
    case 2: {  // a dump received: the current program or combination, a slot
      const int kind = choice / 2 % 4;
      const BankWindowModel banks(app, kind % 2 == 0 ? BankKind::Programs : BankKind::Combis);
      app.Ports().OnInstrumentMessage(Dump(p, kind, more % banks.ColumnCount(), number, RecordOf(p, more, bytes)));
      break;
    }
    case 3: {  // records copied into the copy buffers
      const Bytes r = RecordOf(p, more, bytes);
      switch (choice / 2 % 4) {
        case 0: CopyProgramToBuffer(app, r, choice / 8 % 4); break;
        case 1: CopyCombiToBuffer(app, r, choice / 8 % 4); break;
        case 2: CopyProgramsToBuffer(app, {r, RecordOf(p, choice, bytes)}); break;
        default: CopyCombisToBuffer(app, {r, RecordOf(p, choice, bytes)}); break;
      }
      break;
    }
    case 4:  // a slot of the editor's banks copied, as the slot popup's Copy
      if (programs) CopyProgramToBuffer(app, app.Image().Program(model.ShownBank(bank), number), 0);
      else CopyCombiToBuffer(app, app.Image().Combi(bank, number), 0);
      break;
    case 5:  // the copy pasted into a slot of the editor's banks
      if (choice & 2) {
        // On the current slot: the slot is chosen first, as a click selects it.
        app.State().Edit.CurrentMode = programs ? p.Modes.Program : p.Modes.Combi;
        model.SendSelection(bank, number);
        model.LoadSelectionWhenOffline(bank, number);
      }
      PasteIntoSlot(app, model, bank, number);
      break;
    case 6:  // the copy pasted into a phantom bank
      if (choice & 2) {
        app.MossPhantom().CurrentRow = number;
        app.MossPhantom().PasteProgram();
      } else {
        (programs ? app.ProgramPhantoms() : app.CombiPhantoms()).Paste(phantom, number);
      }
      break;
    case 7: {  // the copy pasted into a category library
      const FilingPolicy policy = choice & 4 ? FilingPolicy::ShownCategory : FilingPolicy::OwnCategory;
      if (choice & 2) app.MossLib().PasteAddFromBuffer();
      else (programs ? app.ProgramLibrary() : app.CombiLibrary()).PasteAdd(policy);
      break;
    }
    case 8: {  // the Bank Manager's image: its banks, paste, copy, audition
      const std::vector<int> buttons = s.manager.BankButtons();
      if (!buttons.empty()) s.manager.BnComClick(buttons[static_cast<std::size_t>(more) % buttons.size()]);
      // Only a grid the window shows takes a paste or gives a copy.
      const int grid = programs ? 0 : 1;
      switch (choice / 2 % 4) {
        case 0:
          if (s.manager.GridShown(grid)) s.manager.Paste(grid, number);
          break;
        case 1:
          if (s.manager.GridShown(grid)) s.manager.Copy(grid, number);
          break;
        case 2: s.manager.LoadAllUserBanks(); break;
        default: s.manager.GridClick(0, number, true, false); break;
      }
      break;
    }
    case 10: {  // an act that waits for the instrument, and what ends it
      PendingAct& pending = app.Transfer().Pending();
      const int completed = pending.CompletedCount();
      const EditState& e = app.State().Edit;
      // The program's own sends of a current program or combination: none
      // completes an act; one that goes out ends the act waiting on the
      // current item of its kind, and an act waiting on the other kind waits
      // on (a combination selected leaves a copy of bank F's program
      // waiting).
      const PendingReceive waiting = pending.Waiting();
      const bool onPrograms = pending.WaitsOnCurrent(true), onCombis = pending.WaitsOnCurrent(false);
      const auto ownSend = [&](bool ends) {
        PEL_FUZZ_CHECK(pending.CompletedCount() == completed);
        PEL_FUZZ_CHECK(!ends || pending.Waiting() == kPendingNothing);
      };
      const auto sentOfKind = [&](bool ofPrograms) {
        const bool onKind = ofPrograms ? onPrograms : onCombis;
        ownSend(onKind);
        PEL_FUZZ_CHECK(onKind || pending.Waiting() == waiting);
      };
      switch (choice / 2 % 11) {
        case 0:  // GET of the current program
          pending.Ask(kPendingGetProgram, [&app] {
            app.Midi().RequestDump(sysex::kRequestCurrentProgram, 0, 0);
            return true;
          });
          break;
        case 1:
          app.State().Edit.CurrentProgramBank = kMossBank;
          CopyProgramToBuffer(app, {}, 0);
          break;
        case 2:
          if (auto* clock = dynamic_cast<ManualClock*>(&app.Time())) clock->Advance(4000);
          app.Talk().RunDue();
          break;
        case 3: app.Modes().SetMode(more % 5); break;
        case 5: {  // a slot selected in the bank window: its current item asked for
          BankWindowModel banks(app, programs ? BankKind::Programs : BankKind::Combis);
          banks.SendSelection(bank % banks.ColumnCount(), number);
          sentOfKind(programs);
          break;
        }
        case 6:  // an audition
          AuditionCurrentProgram(app, RecordOf(p, more, bytes), false);
          ownSend(false);
          break;
        case 7: {  // File > Load Single
          const bool sent = app.Midi().SendCurrentProgramDump(RecordOf(p, more, bytes), "a program file was loaded");
          if (sent) sentOfKind(true);
          else ownSend(false);
          break;
        }
        case 8:  // the copy pasted into the current slot
          PasteIntoSlot(app, model, programs ? e.CurrentProgramBank : e.CurrentCombiBank,
                        programs ? e.CurrentProgramNumber : e.CurrentCombiNumber);
          ownSend(false);
          break;
        case 9:  // an answer of the instrument's, late or in time: ACK or ERR
          app.Ports().OnInstrumentMessage(p.SysExHeader + Bytes(1, static_cast<char>(more & 1 ? 0x24 : 0x23)) +
                                          Bytes(1, static_cast<char>(0xF7)));
          break;
        case 10:  // the instrument's current program, late or in time
          app.Ports().OnInstrumentMessage(Dump(p, 0, 0, 0, RecordOf(p, more, bytes)));
          break;
        default:
          app.Transfer().Write().WriteToTriton(programs, programs ? model.ShownBank(bank) : bank, number,
                                              (choice & 4) != 0);
          break;
      }
      break;
    }
    case 11:
      WaitOfAnotherKind(s, choice, more, number, programs, bank);
      break;
    default:  // rows of a phantom bank or a library copied
      if (choice & 2) {
        (programs ? app.ProgramPhantoms() : app.CombiPhantoms()).Copy(phantom, number, (number + more) % form::kBankSlots);
      } else if (choice & 4) {
        app.MossPhantom().CurrentRow = number;
        app.MossPhantom().SelectionEnd = (number + more % 4) % form::kBankSlots;
        app.MossPhantom().CopyProgram();
      } else {
        (programs ? app.ProgramLibrary() : app.CombiLibrary()).CopyRows(1, 1 + more % 4);
      }
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int setup = in.Byte();
  fuzz::ClearScratchFolder();
  Session s(setup % fuzz::kModels, setup / fuzz::kModels % 2 == 1);
  s.Check();
  for (int steps = 0; !in.Empty() && steps < 48; ++steps) {
    Step(s, in);
    s.Check();
  }
  return 0;
}
