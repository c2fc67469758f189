#include "midi/dump_receivers.h"

#include <algorithm>
#include <string>

#include "app/application.h"
#include "app/codec.h"
#include "app/initial_records.h"
#include "midi/sysex_messages.h"

namespace pel {
namespace {

constexpr int kMossProgramLength = 604;
constexpr int kFiveIfxProgramLength = 540;
constexpr int kLastSlot = 127;

// Request kinds that start the next part of a receive run.
constexpr int kKindPrograms = sysex::kRequestProgram;
constexpr int kKindCombis = sysex::kRequestCombi;
constexpr int kKindDrumKits = sysex::kRequestDrumKit;

std::string RecordName(const Bytes& record) { return rec::Mid(record, 1, 16); }

// The Receive window's name of EXB bank exb: "EXB-A" and on, or "H" and on
// on the Triton Extreme.
std::string ExbLetter(const ModelProfile& p, int exb) {
  return p.IsExtreme ? std::string(1, char('H' + exb)) : std::string("EXB-") + char('A' + exb);
}

// The data of a bank or slot dump: from byte 9 up to the closing F7.
Bytes DecodeDumpData(const Bytes& message) {
  if (message.size() < 10) return {};
  return DecodeSysexData(std::string_view(message).substr(8, message.size() - 9));
}

}  // namespace

DumpReceivers::DumpReceivers(Application& app, ReceiveParts& parts) : app_(app), parts_(parts) {}

// ---- sizes and bank numbers ----

bool DumpReceivers::IsCurrentProgramLength(std::size_t n) const {
  if (app_.Profile().IsLE()) return n == static_cast<std::size_t>(app_.Profile().ProgramRecordLength());
  return n == kFiveIfxProgramLength || n == kMossProgramLength;
}

bool DumpReceivers::IsCurrentCombiLength(std::size_t n) const {
  return n == static_cast<std::size_t>(app_.Profile().CombiRecordLength());
}

int DumpReceivers::ProgramBankRecordSize(int imageBank) const {
  return pel::ProgramBankRecordSize(app_.Profile(), imageBank);
}

int DumpReceivers::CombiBankRecordSize(int imageBank) const {
  return pel::CombiBankRecordSize(app_.Profile(), imageBank);
}

int DumpReceivers::ProgramImageBankOf(int sysexBank) const {
  const ModelProfile& p = app_.Profile();
  if (sysexBank < 0) return -1;
  if (sysexBank < p.ProgramBankCount) return sysexBank;
  return ExbProgramImageBank(p, sysexBank - p.ProgramBankCount);
}

int DumpReceivers::CombiImageBankOf(int sysexBank) const {
  const ModelProfile& p = app_.Profile();
  if (sysexBank < 0) return -1;
  if (sysexBank < p.CombiBankCount) return sysexBank;
  return ExbCombiImageBank(p, sysexBank - p.CombiBankCount);
}

// ---- current items ----

void DumpReceivers::ReceiveCurrentProgram(const Bytes& program) {
  if (!IsCurrentProgramLength(program.size())) return;
  AppState& s = app_.State();
  s.Edit.CurrentProgram = program;
  parts_.Windows().ShowCurrentProgramName(RecordName(program));
  const bool applying = s.Run.ApplyingReceivedData;
  s.Run.ApplyingReceivedData = true;
  parts_.Pages().LoadProgramIntoEditor(program);
  s.Run.ApplyingReceivedData = applying;
  parts_.Windows().RefreshProgramProperty();

  int& action = s.Transfers.PendingReceiveAction;
  switch (action) {
    case 1:
      action = 0;
      parts_.Services().WriteToTriton();
      break;
    case 2:
      action = 0;
      parts_.Services().AddToMossLibrary(parts_.Pages().BuildCurrentProgram());
      break;
    case 3:
      action = 0;
      parts_.Services().PutIntoMossCopyBuffer(parts_.Pages().BuildCurrentProgram());
      break;
    default:
      break;
  }
}

void DumpReceivers::ReceiveCurrentCombi(const Bytes& combi) {
  if (!IsCurrentCombiLength(combi.size())) return;
  AppState& s = app_.State();
  s.Edit.CurrentCombi = combi;
  parts_.Windows().ShowCurrentCombiName(RecordName(combi));
  s.Run.ApplyingReceivedData = true;
  parts_.Pages().LoadCombiIntoEditor(combi);
  s.Run.ApplyingReceivedData = false;
  parts_.Windows().RefreshCombiProperty();
  if (s.Transfers.PendingReceiveAction == 1) {
    s.Transfers.PendingReceiveAction = 0;
    parts_.Services().WriteToTriton();
  }
}

// ---- whole banks ----

void DumpReceivers::StoreProgramBank(int imageBank, const Bytes& data) {
  const int size = ProgramBankRecordSize(imageBank);
  if (size == 0) return;
  const int model = app_.Profile().ModelCode;
  const bool moss = size == kMossProgramLength;
  const bool wholeMossBank = data.size() == static_cast<std::size_t>(kMossProgramLength * TritonImage::kSlots);
  for (int a = 0; a < TritonImage::kSlots; ++a) {
    Bytes& cell = app_.Image().Program(imageBank, a);
    const std::size_t from = static_cast<std::size_t>(a) * static_cast<std::size_t>(size);
    if (moss && !wholeMossBank)
      cell = MakeInitialMossProgram();
    else if (from + static_cast<std::size_t>(size) <= data.size())
      cell = data.substr(from, static_cast<std::size_t>(size));
    else
      cell = moss ? MakeInitialMossProgram() : MakeInitialProgram(model);
  }
  parts_.Windows().RefreshProgramBankGrid(imageBank);
}

void DumpReceivers::StoreCombiBank(int imageBank, const Bytes& data) {
  const int size = CombiBankRecordSize(imageBank);
  if (size == 0) return;
  const int model = app_.Profile().ModelCode;
  for (int a = 0; a < TritonImage::kSlots; ++a) {
    Bytes& cell = app_.Image().Combi(imageBank, a);
    const std::size_t from = static_cast<std::size_t>(a) * static_cast<std::size_t>(size);
    if (from + static_cast<std::size_t>(size) <= data.size())
      cell = data.substr(from, static_cast<std::size_t>(size));
    else
      cell = MakeInitialCombi(model);
  }
  parts_.Windows().RefreshCombiBankGrid(imageBank);
}

void DumpReceivers::ReceiveProgramBank(int bank, const Bytes& message) {
  const int image = ProgramImageBankOf(bank);
  if (image < 0) return;
  StoreProgramBank(image, DecodeDumpData(message));
  TransferState& t = app_.State().Transfers;
  if (!t.ReceiveEverything) {
    CloseReceiveRun();
    return;
  }
  if (bank + 1 == app_.Profile().ProgramBankCount)
    ReceiveNextBank(kKindCombis, 0);
  else
    ReceiveNextBank(kKindPrograms, bank + 1);
}

void DumpReceivers::ReceiveCombiBank(int bank, const Bytes& message) {
  const int image = CombiImageBankOf(bank);
  if (image < 0) return;
  StoreCombiBank(image, DecodeDumpData(message));
  // Outside a receive-everything run the Receive window stays open.
  if (!app_.State().Transfers.ReceiveEverything) return;
  if (bank + 1 == app_.Profile().CombiBankCount)
    ReceiveNextBank(kKindDrumKits, 0);
  else
    ReceiveNextBank(kKindCombis, bank + 1);
}

// ---- single slots ----

bool DumpReceivers::StoreSlot(bool programs, int imageBank, int number, const Bytes& message) {
  if (imageBank < 0 || number < 0 || number > kLastSlot) return false;
  const Bytes data = DecodeDumpData(message);
  const int size = programs ? ProgramBankRecordSize(imageBank) : CombiBankRecordSize(imageBank);
  if (data.size() != static_cast<std::size_t>(size)) return false;
  if (programs) {
    app_.Image().Program(imageBank, number) = data;
    parts_.Windows().RefreshProgramGridRow(imageBank, number);
  } else {
    app_.Image().Combi(imageBank, number) = data;
    parts_.Windows().RefreshCombiGridRow(imageBank, number);
  }
  return true;
}

void DumpReceivers::ReceiveProgramSlot(int bank, int number, const Bytes& message) {
  if (bank >= app_.Profile().ProgramBankCount) {
    ReceiveExbProgramSlot(bank, number, message);
    return;
  }
  if (StoreSlot(true, ProgramImageBankOf(bank), number, message)) ProgramSlotRunStep(bank, number);
}

void DumpReceivers::ReceiveExbProgramSlot(int bank, int number, const Bytes& message) {
  if (StoreSlot(true, ProgramImageBankOf(bank), number, message)) ExbProgramSlotRunStep(bank, number);
}

void DumpReceivers::ReceiveCombiSlot(int bank, int number, const Bytes& message) {
  if (bank >= app_.Profile().CombiBankCount) {
    ReceiveExbCombiSlot(bank, number, message);
    return;
  }
  if (StoreSlot(false, CombiImageBankOf(bank), number, message)) CombiSlotRunStep(bank, number, false);
}

void DumpReceivers::ReceiveExbCombiSlot(int bank, int number, const Bytes& message) {
  if (StoreSlot(false, CombiImageBankOf(bank), number, message)) CombiSlotRunStep(bank, number, true);
}

// ---- the one-by-one receive run ----

bool DumpReceivers::InBankRun() const {
  const TransferState& t = app_.State().Transfers;
  return t.ReceiveEverything || t.ReceiveAllBanksOfKind;
}

void DumpReceivers::CloseReceiveRun() {
  parts_.Windows().CloseReceiveWindow();
  app_.State().Transfers.ClearReceiveRun();
}

void DumpReceivers::ReceiveNextBank(int kind, int bank) {
  app_.State().Transfers.RecBank = bank;
  parts_.Windows().StartReceive(kind);
}

void DumpReceivers::RequestNextSlot(bool programs, int bank, int number, const std::string& letter) {
  parts_.Sender().RequestDump(programs ? kKindPrograms : kKindCombis, bank, number + 1);
  parts_.Windows().SetReceiveStatus(std::string(programs ? "Program - Bn: " : "Combi - Bn: ") + letter +
                                    (programs ? " Pr: " : " Cm: ") + std::to_string(number + 1) + " received...");
  parts_.Windows().SetReceiveProgress(number + 1);
}

void DumpReceivers::ProgramSlotRunStep(int bank, int number) {
  const TransferState& t = app_.State().Transfers;
  const ModelProfile& p = app_.Profile();
  if (!t.OneByOneReceive) return;
  if (number < kLastSlot) {
    RequestNextSlot(true, bank, number, std::string(1, char('A' + bank)));
    return;
  }
  if (!InBankRun()) {
    CloseReceiveRun();
    return;
  }
  const bool hasExb = p.ExbBankCount > 0;
  int n = bank + 1;
  if (n == kMossBank && !p.IsLE()) {
    if (app_.Config().MossBoardPresent == 0) n = kMossBank + 1;
    if (n == kMossBank || hasExb) {
      ReceiveNextBank(kKindPrograms, n);
    } else if (t.ReceiveEverything) {
      ReceiveNextBank(kKindCombis, 0);
    }  // an all-program-banks run stops here, its window left open
    return;
  }
  if (n == kMossBank + 1 && !p.IsLE()) {
    if (hasExb) {
      ReceiveNextBank(kKindPrograms, n);
    } else if (t.ReceiveEverything) {
      ReceiveNextBank(kKindCombis, 0);
    }
    return;
  }
  if (n == p.ProgramBankCount) {
    if (t.ReceiveEverything)
      ReceiveNextBank(kKindCombis, 0);
    else
      CloseReceiveRun();
    return;
  }
  ReceiveNextBank(kKindPrograms, n);
}

void DumpReceivers::ExbProgramSlotRunStep(int bank, int number) {
  const TransferState& t = app_.State().Transfers;
  const ModelProfile& p = app_.Profile();
  if (!t.OneByOneReceive) return;
  if (number < kLastSlot) {
    RequestNextSlot(true, bank, number, ExbLetter(p, bank - p.ProgramBankCount));
    return;
  }
  if (!InBankRun()) {
    CloseReceiveRun();
    return;
  }
  if (bank + 1 < p.ProgramBankCount + p.ExbBankCount)
    ReceiveNextBank(kKindPrograms, bank + 1);
  else if (t.ReceiveEverything)
    ReceiveNextBank(kKindCombis, 0);
  else
    CloseReceiveRun();
}

void DumpReceivers::CombiSlotRunStep(int bank, int number, bool exb) {
  const TransferState& t = app_.State().Transfers;
  const ModelProfile& p = app_.Profile();
  if (!t.OneByOneReceive) return;
  if (number < kLastSlot) {
    RequestNextSlot(false, bank, number,
                    exb ? ExbLetter(p, bank - p.CombiBankCount) : std::string(1, char('A' + bank)));
    return;
  }
  if (!InBankRun()) {
    CloseReceiveRun();
    return;
  }
  if (bank + 1 < p.CombiBankCount + std::max(0, p.ExbBankCount))
    ReceiveNextBank(kKindCombis, bank + 1);
  else if (t.ReceiveEverything)
    ReceiveNextBank(kKindDrumKits, 0);
  else
    CloseReceiveRun();
}

// ---- sending the current items ----

void DumpReceivers::SendCurrentProgram() {
  const Bytes program = parts_.Pages().BuildCurrentProgram();
  if (!IsCurrentProgramLength(program.size())) return;
  const EditState& e = app_.State().Edit;
  if (program.size() == static_cast<std::size_t>(ProgramBankRecordSize(e.CurrentProgramBank))) {
    app_.Image().Program(e.CurrentProgramBank, e.CurrentProgramNumber) = program;
    parts_.Windows().RefreshProgramGridRow(e.CurrentProgramBank, e.CurrentProgramNumber);
  }
  parts_.Sender().SendCurrentProgramDump(program);
}

void DumpReceivers::SendCurrentCombi() {
  const Bytes combi = parts_.Pages().BuildCurrentCombi();
  if (!IsCurrentCombiLength(combi.size())) return;
  const EditState& e = app_.State().Edit;
  app_.Image().Combi(e.CurrentCombiBank, e.CurrentCombiNumber) = combi;
  parts_.Windows().RefreshCombiGridRow(e.CurrentCombiBank, e.CurrentCombiNumber);
  parts_.Sender().SendCurrentCombiDump(combi);
}

}  // namespace pel
