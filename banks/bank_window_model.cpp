#include "banks/bank_window_model.h"

#include <cctype>
#include <utility>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "combi/combi_editor.h"
#include "files/exb_banks.h"
#include "files/image_parts.h"
#include "files/part_files.h"
#include "midi/edit_buffer_asks.h"
#include "midi/edit_buffer_documents.h"
#include "midi/midi_sender.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "program/program_editor.h"

namespace pel {
namespace {

const Bytes kNoRecord;

}  // namespace

const ModelProfile& BankWindowModel::Profile() const { return app_.State().Profile; }

int BankWindowModel::ColumnCount() const {
  const ModelProfile& p = Profile();
  const int exb = p.ExbBankCount > 0 ? p.ExbBankCount : 0;
  return Programs() ? p.ProgramBankCount + 1 + exb : p.CombiBankCount + exb;
}

bool BankWindowModel::IsGm(int bank) const { return Programs() && bank == Profile().ProgramBankCount; }

bool BankWindowModel::IsMoss(int bank) const { return Programs() && IsMossBank(Profile(), bank); }

int BankWindowModel::ExbNumber(int bank) const {
  return Programs() ? ExbNumberOfProgramImageBank(Profile(), bank) : ExbNumberOfCombiImageBank(Profile(), bank);
}

bool BankWindowModel::IsExb(int bank) const { return bank >= 0 && bank < ColumnCount() && ExbNumber(bank) >= 0; }

char BankWindowModel::BankLetter(int bank) const {
  const int k = ExbNumber(bank);
  if (k >= 0) return static_cast<char>((Profile().IsExtreme ? 'H' : 'A') + k);
  return static_cast<char>('A' + bank);
}

std::string BankWindowModel::PanelCaption(int bank) const {
  const ModelProfile& p = Profile();
  if (IsGm(bank)) return p.ProgramBankNames.empty() ? "Bank GM " : p.ProgramBankNames.back() + " ";
  if (IsExb(bank)) return p.IsExtreme ? std::string("Bank ") + BankLetter(bank) : std::string("EXB-") + BankLetter(bank);
  if (IsMoss(bank)) return "Bank F - MOSS";
  const auto& names = Programs() ? p.ProgramBankNames : p.CombiBankNames;
  if (bank >= 0 && bank < static_cast<int>(names.size())) return names[static_cast<std::size_t>(bank)];
  return std::string("Bank ") + BankLetter(bank);
}

std::string BankWindowModel::SlotText(int bank, int number) const {
  if (IsGm(bank)) return "g" + Digits3(number + 1);
  return std::string(1, BankLetter(bank)) + Digits3(number);
}

std::string BankWindowModel::SlotName(int bank, int number, int gmVariation) const {
  int imageBank = bank;
  if (IsGm(bank)) {
    imageBank = GmImageBank(Profile(), gmVariation);
    if (imageBank < 0) imageBank = bank;
  }
  const Bytes& record = Programs() ? app_.Image().Program(imageBank, number) : app_.Image().Combi(imageBank, number);
  return record.substr(0, 16);
}

std::string BankWindowModel::GmPanelCaption(int gmVariation) {
  if (gmVariation == 0) return " Bank GM g";
  if (gmVariation == kGmDrumBank) return " Bank GM d";
  return " Bank GM g" + std::to_string(gmVariation);
}

std::vector<BankWindowModel::MenuItem> BankWindowModel::BankMenuItems() const {
  const ModelProfile& p = Profile();
  const std::string prefix = Programs() ? "Program Bank " : "Combi Bank ";
  const int internal = Programs() ? p.ProgramBankCount : p.CombiBankCount;
  std::vector<MenuItem> items;
  for (int i = 0; i < internal; ++i) items.push_back({prefix + "&" + static_cast<char>('A' + i), true});
  if (p.ExbBankCount > 0) {
    if (Programs()) items.push_back({"GM", false});
    for (int k = 0; k < p.ExbBankCount; ++k) {
      const int bank = Programs() ? ExbProgramImageBank(p, k) : ExbCombiImageBank(p, k);
      if (bank < 0) continue;
      items.push_back({p.IsExtreme ? prefix + "&" + BankLetter(bank) : prefix + "EXB-" + BankLetter(bank), true});
    }
  }
  return items;
}

std::vector<std::string> BankWindowModel::BankListEntries() const {
  const ModelProfile& p = Profile();
  std::vector<std::string> entries;
  if (Programs())
    entries = p.ProgramBankNames;
  else
    entries = p.CombiBankNames;
  for (int k = 0; k < p.ExbBankCount; ++k) {
    const int bank = Programs() ? ExbProgramImageBank(p, k) : ExbCombiImageBank(p, k);
    if (bank < 0) continue;
    entries.push_back(p.IsExtreme ? std::string("Bank ") + BankLetter(bank) : std::string("Bank EXB-") + BankLetter(bank));
  }
  entries.push_back("--------------");
  const auto& categories = Programs() ? p.ProgramCategoryNames : p.CombiCategoryNames;
  for (const std::string& c : categories) entries.push_back(c);
  return entries;
}

BankWindowModel::ListEntry BankWindowModel::BankListEntry(int index) const {
  const int count = static_cast<int>(BankListEntries().size());
  if (index < 0 || index >= count) return {};
  const int separator = count - 17;
  if (index == separator) return {ListEntry::Separator, 0};
  if (index > separator) return {ListEntry::Category, index - count + 16};
  // Programs: internal banks, GM, then the EXB banks at their image index;
  // combinations: internal banks then EXB banks, the entry index being the bank.
  if (IsGm(index)) return {ListEntry::Gm, index};
  return {ListEntry::Bank, index};
}

int BankWindowModel::SlotSize(int bank) const {
  if (bank < 0 || bank >= ColumnCount()) return 0;
  return Programs() ? ProgramBankRecordSize(Profile(), bank) : CombiBankRecordSize(Profile(), bank);
}

int BankWindowModel::ShownBank(int bank) const {
  if (!IsGm(bank)) return bank;
  const int shown = GmImageBank(Profile(), app_.State().Edit.CurrentGmVariation);
  return shown < 0 ? bank : shown;
}

const Bytes& BankWindowModel::Record(int bank, int number) const {
  if (bank < 0 || bank >= ColumnCount()) return kNoRecord;
  return ImageRecord(ShownBank(bank), number);
}

const Bytes& BankWindowModel::ImageRecord(int imageBank, int number) const {
  return Programs() ? app_.Image().Program(imageBank, number) : app_.Image().Combi(imageBank, number);
}

bool BankWindowModel::ValidSlot(int bank, int number) const { return FitsSlot(bank, Record(bank, number)); }

bool BankWindowModel::FitsSlot(int bank, const Bytes& record) const {
  const int size = SlotSize(bank);
  if (size <= 0 || (Programs() && size < 205)) return false;
  return record.size() == static_cast<std::size_t>(size);
}

Bytes BankWindowModel::ConvertForSlot(int bank, const Bytes& record, std::string* why) const {
  if (SlotSize(bank) == 0) return {};
  Bytes fitted;
  std::string fault = Programs() ? ConvertProgramForSlot(app_.Image(), bank, record, fitted)
                                 : ConvertCombiForSlot(app_.Image(), bank, record, fitted);
  if (why) *why = std::move(fault);
  return fitted;
}

Bytes BankWindowModel::InitialRecord(int bank) const {
  const ModelProfile& p = Profile();
  if (!Programs()) return MakeInitialCombi(p.ModelCode);
  if (IsMoss(bank)) return MakeInitialMossProgram();
  return MakeInitialProgram(p.ModelCode, 0);
}

namespace {

// The selection's request, unless its own entry took its answer while it
// was sent (an output that answers at once): then the editor loaded it, and
// nothing is owed.
std::uint64_t UnansweredIn(const Conversation& talk, std::uint64_t ticket) {
  return talk.Waiting(ticket) ? ticket : 0;
}

}  // namespace

void BankWindowModel::SendSelection(int bank, int number) {
  AppState& s = app_.State();
  const int channel = s.Config.GlobalChannel;
  // Choosing a slot drops the edit, as on the instrument: the answer
  // replaces the edit buffer as the user saw it when choosing (the say its
  // request carries); a change made after that is asked for when it comes.
  const Say say = SayOverEditNow(app_, Programs());
  if (Programs()) {
    SendProgramBankSelect(app_.Midi(), Profile(), s.Config.BankSelectMap, channel, bank, number,
                          s.Edit.CurrentGmVariation);
    s.Edit.CurrentProgramBank = bank;
    s.Edit.CurrentProgramNumber = number;
    const std::uint64_t asked = app_.Midi().Gate().Send(say, [&] {
      return app_.Midi().RequestDump(sysex::kRequestCurrentProgram, bank, number,
                                     ImageSlotName(Profile(), true, bank, number) + " was selected");
    });
    app_.Midi().Selections().Asked(true, UnansweredIn(app_.Talk(), asked));
  } else {
    app_.Midi().SendCombiChange(channel, bank, number);
    s.Edit.CurrentCombiBank = bank;
    s.Edit.CurrentCombiNumber = number;
    const std::uint64_t asked = app_.Midi().Gate().Send(say, [&] {
      return app_.Midi().RequestDump(sysex::kRequestCurrentCombi, bank, number,
                                     "combination " + ImageSlotName(Profile(), false, bank, number) + " was selected");
    });
    app_.Midi().Selections().Asked(false, UnansweredIn(app_.Talk(), asked));
  }
}

bool BankWindowModel::SelectionWaitsForWrite(int bank, int number, std::function<void()> select) {
  return app_.EditBuffer(Programs())
      .WaitsForWrite(this, std::move(select),
                     std::string(Programs() ? "program " : "combination ") +
                         ImageSlotName(Profile(), Programs(), bank, number) + " is not selected");
}

void BankWindowModel::LoadSelectionWhenOffline(int bank, int number, bool chosen) {
  if (!app_.State().Run.OfflineMode || !ValidSlot(bank, number)) return;
  const Bytes record = Record(bank, number);
  const EditState& e = app_.State().Edit;
  EditEntry load;
  load.Record = record;
  load.SaidNow = chosen;
  load.What = std::string(Programs() ? "program " : "combination ") + ImageSlotName(Profile(), Programs(), bank, number);
  load.Cause = "the slot is loaded off line";
  if (!LoadIntoEditBuffer(app_, Programs(), std::move(load))) return;
  // The editor holds the slot's own item now.
  if (Programs() ? e.CurrentProgram == record && bank == e.CurrentProgramBank && number == e.CurrentProgramNumber
                 : e.CurrentCombi == record && bank == e.CurrentCombiBank && number == e.CurrentCombiNumber)
    app_.Midi().Selections().SlotLoaded(Programs());
}

void LoadCurrentSlotsWhenOffline(Application& app) {
  const AppState& s = app.State();
  if (!s.Run.OfflineMode) return;
  const int model = s.Profile.ModelCode;
  if (app.Program().BuildCurrentProgram() == MakeInitialProgram(model, 0))
    BankWindowModel(app, BankKind::Programs)
        .LoadSelectionWhenOffline(s.Edit.CurrentProgramBank, s.Edit.CurrentProgramNumber, false);
  if (app.Combi().BuildCurrentCombi() == MakeInitialCombi(model))
    BankWindowModel(app, BankKind::Combis)
        .LoadSelectionWhenOffline(s.Edit.CurrentCombiBank, s.Edit.CurrentCombiNumber, false);
}

std::string BankWindowModel::DragStatusText(int sourceBank, int sourceNumber, int targetBank, int targetNumber) const {
  if (Programs()) {
    if (IsGm(targetBank)) return {};
    if (IsMoss(targetBank) && !IsMoss(sourceBank)) return {};
  }
  return " Exchange: " + SlotText(sourceBank, sourceNumber) + " <-> " + SlotText(targetBank, targetNumber);
}

bool BankWindowModel::DropExchanges(bool dragDropEnabled, int sourceBank, int sourceNumber, int targetBank,
                                    int targetNumber) const {
  if (sourceBank == targetBank && sourceNumber == targetNumber) return false;
  if (targetBank < 0 || targetBank >= ColumnCount() || sourceBank < 0 || sourceBank >= ColumnCount()) return false;
  if (!Programs()) return true;
  return dragDropEnabled && !IsGm(sourceBank) && !IsGm(targetBank);
}

void BankWindowModel::SendSlot(const Bytes& record, int bank, int number) {
  if (Programs())
    app_.Midi().SendProgramBankSlot(record, bank, number, true);
  else
    app_.Midi().SendCombiBankSlot(record, bank, number, true);
}

bool BankWindowModel::WaitForExchange(int sourceBank, int sourceNumber, int targetBank, int targetNumber) {
  // The target goes out on the source's ACK. With no ACK the instrument is
  // left in between: the source's new record went to it, the target's did
  // not, so it holds that record in both slots.
  const bool programs = Programs();
  const ModelProfile& p = Profile();
  const Bytes sent = Record(sourceBank, sourceNumber);
  const std::string name = TrimmedRight(programs ? GetProgramName(sent) : GetCombiName(sent));
  const std::string source = ImageSlotName(p, programs, sourceBank, sourceNumber);
  const std::string target = ImageSlotName(p, programs, targetBank, targetNumber);
  WaitEnding ending;
  ending.Window = WindowId::TRM_Z;
  // The model may be gone when the wait ends: the ending holds the
  // application. On the source's own ACK the target goes out.
  // The second half is an act of its own: refused or unanswered, the
  // instrument may hold one record in both slots, and the editor keeps the
  // two exchanged (keeping it as the instrument is would lose one of the
  // user's records): the words say which slot differs and how to send it.
  const std::string kind = programs ? "program " : "combination ";
  const std::string again = "To send the editor's " + target + " again: Copy it and Paste it onto " + target +
                            " (the slot's popup), or Transmit the bank.";
  SentActs::Act second;
  second.Refused = [kind, name, source, target, again, model = p.ModelName](const std::string&) {
    return "The " + model + " refused " + kind + target + ", the second half of the exchange of " + source + " and " +
           target + ".\nThe " + model + " holds " + name + " in both " + source + " and " + target +
           "; the editor keeps the two exchanged, so its " + target + " differs from the " + model + "'s.\n" + again;
  };
  second.Unanswered = [name, source, target, again, model = p.ModelName,
                       lead = std::string(programs ? "Program " : "Combination ")](const std::string& why) {
    return lead + target + ", the second half of the exchange of " + source + " and " + target +
           ", may not have reached the " + model + ": " + why + ".\nIf it did not, the " + model + " holds " + name +
           " in both " + source + " and " + target + "; the editor keeps the two exchanged.\n" + again;
  };
  // Each half the instrument acknowledged holds what the instrument holds.
  second.Acknowledged = [&app = app_, programs, targetBank, targetNumber] {
    if (programs)
      app.Image().SettleProgram(targetBank, targetNumber);
    else
      app.Image().SettleCombi(targetBank, targetNumber);
  };
  ending.Answered = [&app = app_, programs, sourceBank, sourceNumber, targetBank, targetNumber, second](const Reply&) {
    if (programs)
      app.Image().SettleProgram(sourceBank, sourceNumber);
    else
      app.Image().SettleCombi(sourceBank, sourceNumber);
    app.Sends().Send(second, [&] {
      if (programs)
        app.Midi().SendProgramBankSlot(app.Image().Program(targetBank, targetNumber), targetBank, targetNumber, true);
      else
        app.Midi().SendCombiBankSlot(app.Image().Combi(targetBank, targetNumber), targetBank, targetNumber, true);
    });
    app.Receive().Parts().Windows().FinishTransmittingWindow();
  };
  // However the exchange ends before its second half goes, the window
  // closes and the target's row shows what the editor holds there (its
  // name changes on line only then, since the editor holds it already).
  const auto finish = [&app = app_, kind = kind_, targetBank, targetNumber] {
    app.Receive().Parts().Windows().FinishTransmittingWindow();
    ImageSlotChanged(app, kind, targetBank, targetNumber);
  };
  ending.Close = finish;
  // Unanswered, whether the instrument took the source cannot be told: it
  // holds the one record in both slots, or both as they were.
  ending.Words = [programs, name, source, target, model = p.ModelName](const std::string& why) {
    return std::string(programs ? "Program " : "Combination ") + target + " was not sent to the " + model + ": " +
           why + ".\nWhether the " + model + " took " + source + ", which went to it first, cannot be told: it " +
           "holds " + name + " in both " + source + " and " + target + ", or both as they were. The editor holds " +
           "the two exchanged.\nTo send them again: Copy and Paste each onto itself (the slot's popup), or " +
           "Transmit the bank.";
  };
  // Refused, the exchange ends there: the target is not sent.
  ending.Refused = [&app = app_, finish, programs, source, target, model = p.ModelName](const std::string&) {
    finish();
    const std::string kind = programs ? "program " : "combination ";
    app.Ui().ShowMessage("The " + model + " refused the exchange: " + kind + source + " was not taken, and " + kind +
                         target + " was not sent to it.\nThe editor keeps the two exchanged, so its " + source +
                         " and " + target + " differ from the " + model + "'s. To send them again: Copy and Paste " +
                         "each onto itself (the slot's popup), or Transmit the bank.\n" +
                         MemoryProtectCause("the " + model));
  };
  return app_.Waits().Start(WaitFor::Exchange, std::move(ending), [&] { SendSlot(sent, sourceBank, sourceNumber); });
}

BankWindowModel::Exchange BankWindowModel::ExchangeSlots(int sourceBank, int sourceNumber, int targetBank,
                                                         int targetNumber) {
  // Only records of the banks' own sizes change places, so a MOSS program
  // never lands in another bank nor a program in bank F.
  if (!ValidSlot(sourceBank, sourceNumber) || !ValidSlot(targetBank, targetNumber)) return Exchange::Refused;
  if (SlotSize(sourceBank) != SlotSize(targetBank)) return Exchange::Refused;
  TritonImage& image = app_.Image();
  const Bytes source = Record(sourceBank, sourceNumber), target = Record(targetBank, targetNumber);
  // Both go through the image's gate, each checked before either moves.
  const auto fault = [&](int bank, const Bytes& r) {
    return Programs() ? image.ProgramFault(bank, r) : image.CombiFault(bank, r);
  };
  if (!fault(sourceBank, target).empty() || !fault(targetBank, source).empty()) return Exchange::Refused;
  // An exchange steps on the instrument's ACK: while another act that does
  // waits for its own, nothing changes places (an ACK names no request).
  if (!app_.State().Run.OfflineMode) {
    if (const std::string busy = app_.Talk().BusyWith(); !busy.empty()) {
      app_.Ui().ShowMessage("The exchange of " + ImageSlotName(Profile(), Programs(), sourceBank, sourceNumber) +
                            " and " + ImageSlotName(Profile(), Programs(), targetBank, targetNumber) +
                            " was not made: " + busy + ".");
      return Exchange::Refused;
    }
  }
  const auto put = [&](int bank, int number, const Bytes& r) {
    (void)(Programs() ? image.PutProgram(bank, number, r) : image.PutCombi(bank, number, r));
  };
  put(sourceBank, sourceNumber, target);
  put(targetBank, targetNumber, source);
  AppState& s = app_.State();
  if (s.Run.OfflineMode) {
    SendSlot(Record(sourceBank, sourceNumber), sourceBank, sourceNumber);
    SendSlot(Record(targetBank, targetNumber), targetBank, targetNumber);
    return Exchange::Done;
  }
  // Nothing waits (the sender said why, or no output is open): no ACK will
  // send the target, and its row shows what the editor holds.
  if (!WaitForExchange(sourceBank, sourceNumber, targetBank, targetNumber)) {
    ImageSlotChanged(app_, kind_, targetBank, targetNumber);
    return Exchange::Done;
  }
  return app_.Waits().Waiting(WaitFor::Exchange) ? Exchange::TargetPending : Exchange::Done;
}

BankWindowModel::Drop BankWindowModel::DropAction(int bank, std::uintmax_t fileSize) const {
  if (bank < 0 || bank >= ColumnCount()) return Drop::Nothing;
  // A file of any bank form of the window's part (any Triton's records, raw
  // or as a bank dump) is a bank file: the bank's one reader takes it or
  // says why (bank F takes MOSS programs only). Anything else opens as an
  // all-data file.
  for (const PartForm& form : PartForms(Programs() ? kKindProgramBankLoad : kKindCombiBankLoad)) {
    const int raw = form.RecordSize * form.Count;
    const auto dump = static_cast<std::uintmax_t>(SysExForm{form.Function, 9, raw}.FileLength());
    if (fileSize == static_cast<std::uintmax_t>(raw) || fileSize == dump)
      return IsGm(bank) ? Drop::Nothing : Drop::LoadBank;
  }
  return Drop::AllData;
}

Bytes BankWindowModel::PasteRecord(int bank, std::string* why) const {
  const CopyBuffers& b = app_.State().Copies;
  if (Programs() && IsGm(bank)) return {};
  const SlottedCopyBuffer& buffer = !Programs() ? b.Combis() : IsMoss(bank) ? b.Moss() : b.Programs();
  // A slot takes the copy's first record; a copy of rows whose first was
  // empty has none to give, as an empty buffer has none.
  const Bytes& first = buffer.Slot(0);
  return first.empty() ? Bytes() : ConvertForSlot(bank, first, why);
}

BankWindowModel::Popup BankWindowModel::PopupFor(int bank, int number, int shownBank) const {
  const CopyBuffers& b = app_.State().Copies;
  Popup m;
  const Bytes& record = bank >= 0 && bank < ColumnCount() ? ImageRecord(shownBank, number) : kNoRecord;
  m.Valid = FitsSlot(bank, record);
  const std::string name = record.substr(0, 16);
  m.Copy = "&Copy: " + name;
  m.Save = "&Save: " + name;
  if (Programs()) {
    m.Paste = "&Paste:" + (IsMoss(bank) ? GetMossCopyName(b, false) : GetProgramCopyName(b, false));
    m.Load = "&Load Single Program";
    m.Insert = "&Insert Initial";
    m.Property = "Pr&ogram Property";
    m.InsertEnabled = m.Valid && !IsGm(bank);
  } else {
    m.Paste = "&Paste:" + GetCombiCopyName(b, false);
    m.Load = "&Load";
    m.Insert = "&Insert INITIAL";
    m.Property = "C&ombination Property";
    m.InsertEnabled = m.Valid;
  }
  m.PasteEnabled = !PasteRecord(bank).empty();
  return m;
}

BankWindowModel::Command BankWindowModel::ShortcutCommand(int key) const {
  switch (std::tolower(key)) {
    case 'l': return Command::LoadAll;
    case 's': return Command::SaveAll;
    case 'b': return Command::BanksManager;
    case 'w': return Command::PcgManager;
    case 'c': return Command::Copy;
    case 'v': return Command::Paste;
    case 'i': return Command::Initialize;
    case 'p': return Command::Property;
    case 'f':
    case 'm':
      if (Programs() || app_.State().Edit.CurrentMode != Profile().Modes.CombiEdit) return Command::None;
      return std::tolower(key) == 'f' ? Command::SignalFlow : Command::Mixer;
    default: return Command::None;
  }
}

}  // namespace pel
