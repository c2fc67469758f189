#include "files/editor_part_sends.h"

#include <algorithm>
#include <optional>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/global_fit.h"
#include "app/item_placement.h"
#include "app/record_forms.h"
#include "app/sent_acts.h"
#include "app/text_helpers.h"
#include "banks/slot_takes.h"
#include "banks/slot_writes.h"
#include "banks/working_store.h"
#include "files/image_parts.h"
#include "files/part_files.h"
#include "midi/bulk_transmitter.h"
#include "midi/dump_receivers.h"
#include "midi/loaded_transmit.h"
#include "midi/midi_sender.h"
#include "midi/place_sends.h"
#include "midi/receive_dispatcher.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"

namespace pel {

namespace {

// Asks the send question (modal, OK and Cancel, no "Do not show this again").
bool AskToSend(Application& app, const std::string& text) {
  QuestionOptions options;
  options.modal = true;
  options.showCancel = true;
  options.offerDoNotShowAgain = false;
  return app.Ui().ShowQuestion(text, options);
}

// Says `text` at once; or, with `note` (a send of everything), adds it to
// the act's one message as a paragraph of its own.
void Tell(Application& app, std::string* note, const std::string& text) {
  if (note) *note += (note->empty() ? "" : "\n\n") + text;
  else app.Ui().ShowMessage(text);
}

// The Transmit window for what was just placed: the editor holds it now,
// and a transmission that leaves the instrument without it says so.
void Transmit(Application& app, int kind, int tag, LoadedData loaded) {
  const auto& show = app.SendHooks().ShowTransmit;
  if (!show) return;
  TransmitLoaded(app.Transfer().Transmit(), app.Profile().ModelName, std::move(loaded),
                 [&show, kind, tag] { show(kind, tag); });
}

// What the editor's bank `target` says of the records, "" when it takes
// them: bank F's two situations in their own words (ProgramBankOfferRefusal),
// else the gate's.
std::string BankRefusal(const TritonImage& editor, bool programs, int target, const std::map<int, Bytes>& records,
                        const std::string& source) {
  if (records.empty()) return source + "\nThis is no bank of 128 " + (programs ? "programs." : "combinations.");
  if (programs)
    if (std::string offer =
            ProgramBankOfferRefusal(editor, target, static_cast<int>(records.begin()->second.size()), source);
        !offer.empty())
      return offer;
  const std::string fault = programs ? editor.ProgramSlotsFault(target, records) : editor.CombiSlotsFault(target, records);
  return fault.empty() ? std::string() : source + "\n" + fault + ".\nNot loaded.";
}

// The one road of both bank sends: checked first (a refusal is said once and
// nothing changes), then asked (the send question, or in its stead the edit
// buffer's over an edit not written in a slot replaced), then placed through
// the receive road's gate and shown, then sent. Only the slots given are
// replaced; a bank held in part says so.
bool SendSlotsToEditor(Application& app, bool programs, int target, const std::map<int, Bytes>& slots, bool ask,
                       const std::string& source, std::string* note) {
  const ModelProfile& p = app.Profile();
  // The records in the editor's width (a MOSS program stays as it is).
  std::map<int, Bytes> records;
  for (const auto& [n, r] : slots)
    records.emplace(n, programs ? ConvertProgramForWidth(p, r, RecordWidth::Model) : ConvertCombiForWidth(p, r, RecordWidth::Model));
  if (const std::string why = BankRefusal(app.Image(), programs, target, records, source); !why.empty()) {
    Tell(app, note, why);
    return false;
  }
  const bool moss = programs && IsMossBank(p, target);
  const BankKind kind = programs ? BankKind::Programs : BankKind::Combis;
  const auto replaced = [target, &records](int b, int n) { return b == target && records.count(n) > 0; };
  // One question: over an edit not written in a slot replaced, the edit
  // buffer's stands for the send question.
  if (ask) {
    const bool editAsks = EditQuestionDue(app, kind, replaced);
    if (editAsks ? !MayReplaceSlots(app, kind, SlotRoad::Send, replaced)
                 : !AskToSend(app, std::string(moss ? "Send MOSS bank to " : "Send bank to ") + p.ModelName + "?"))
      return false;
  }
  std::vector<int> held;
  for (const auto& entry : records) held.push_back(entry.first);
  if (const std::string why = app.Receive().Receivers().PlaceSlots(programs, target, std::move(records)); !why.empty()) {
    Tell(app, note, source + "\n" + why + ".\nNot loaded.");
    return false;
  }
  for (const int n : held) CurrentSlotReplaced(app, kind, target, n);
  if (held.size() < static_cast<std::size_t>(TritonImage::kSlots))
    Tell(app, note, ShortBankSentMessage(p, programs, target, held, source));
  if (ask)
    Transmit(app, programs ? kTransmitProgramBank : kTransmitCombiBank, target,
             LoadedBank(p, programs, target, source));
  return true;
}

// A whole bank's data as its records by slot; none for data of no bank's length.
std::map<int, Bytes> BankSlots(const TritonImage& editor, bool programs, const Bytes& data) {
  std::map<int, Bytes> slots;
  std::vector<Bytes> records = ImageBankRecords(editor, programs, data);
  for (std::size_t k = 0; k < records.size(); ++k) slots.emplace(static_cast<int>(k), std::move(records[k]));
  return slots;
}

}  // namespace

std::string ShortBankSentMessage(const ModelProfile& p, bool programs, int target, const std::vector<int>& held,
                                 const std::string& from) {
  return from + "\nThis bank " +
         HeldSlotsSentence(held, programs ? "program" : "combination",
                           [&p, programs, target](int n) { return ImageSlotName(p, programs, target, n); });
}

bool SendProgramBankToEditor(Application& app, int target, const Bytes& data, bool ask, const std::string& source) {
  return SendSlotsToEditor(app, true, target, BankSlots(app.Image(), true, data), ask, source, nullptr);
}

bool SendCombiBankToEditor(Application& app, int target, const Bytes& data, bool ask, const std::string& source) {
  return SendSlotsToEditor(app, false, target, BankSlots(app.Image(), false, data), ask, source, nullptr);
}

bool SendProgramSlotsToEditor(Application& app, int target, const std::map<int, Bytes>& slots, bool ask,
                              const std::string& source, std::string* note) {
  return SendSlotsToEditor(app, true, target, slots, ask, source, note);
}

bool SendCombiSlotsToEditor(Application& app, int target, const std::map<int, Bytes>& slots, bool ask,
                            const std::string& source, std::string* note) {
  return SendSlotsToEditor(app, false, target, slots, ask, source, note);
}

void SendGlobalToEditor(Application& app, const Bytes& global, bool ask, const std::string& source, std::string* note) {
  ModelProfile& p = app.Profile();
  // The question comes first: Cancel replaces nothing and writes no store.
  if (ask && !AskToSend(app, "Send Global to " + p.ModelName + "?")) return;
  TritonImage& image = app.Image();
  const GlobalTaken taken = TakeGlobalData(global, image.GlobalPresent() ? image.GlobalData() : Bytes(), p.GlobalDataSize);
  if (const std::string why = image.GlobalFault(taken.Data); !why.empty()) {
    Tell(app, note, source + " " + why + ".\nNot loaded.");
    return;
  }
  if (taken.OtherSize()) Tell(app, note, GlobalSizeMessage(source, "the " + p.ModelName + " has", taken));
  // Only loaded (a send of everything goes on with the Transmit window), the
  // editor takes them at once and writes the store once.
  if (!ask) {
    TritonImage& editor = app.Image();
    if (const std::string why = editor.PutGlobal(taken.Data); !why.empty()) {
      app.Ui().ShowMessage(source + " " + why + ".\nNot loaded.");
      return;
    }
    ApplyGlobalCategoryNames(app.Profile(), editor.GlobalData());
    SaveGlobalToStore(app);
    if (const auto& show = app.Transfer().WindowLinks().ShowGlobals) show(editor.GlobalData());
    return;
  }
  // The dump goes to the instrument without its loop-back: the editor takes
  // them when the instrument acknowledged them (at once off line or with no
  // output), as every send into its memory (TakeOnAck).
  SentActs::Items act;
  SentActs::Item item;
  item.Name = "the global data";
  item.Send = [&app, data = taken.Data] { return app.Midi().SendGlobalDump(data, false); };
  item.Acknowledged = [&app, write = PlaceWrite{HeldPlace::Global, 0, taken.Data, image.GlobalData()}] {
    TakeOnAck(app, write);
  };
  act.List.push_back(std::move(item));
  // The global settings are no memory the Memory Protect guards.
  act.IntoMemory = false;
  act.Said = [model = p.ModelName](const SentActs::Ending& ending) {
    const std::string kept = "\nThe editor keeps the global data it held.";
    if (!ending.Refused.empty()) return "The " + model + " refused the global data sent to it." + kept;
    // Held behind an earlier answer when the ports changed, it never went.
    if (ending.Unanswered.empty())
      return "The global data were not sent to the " + model + ": " + ending.NotSent.front().second + "." + kept;
    return "The global data may not have reached the " + model + ": " + ending.Unanswered.front().second + "." + kept;
  };
  app.Sends().SendEach(std::move(act));
}

ItemBankDump TakeItemBankDump(Application& app, std::string_view data, bool kits) {
  const ModelProfile& p = app.Profile();
  const int count = kits ? p.UserDrumKitCount() : p.UserPatternCount();
  const std::size_t size = static_cast<std::size_t>(kits ? form::kDrumKit : form::kPattern);
  const int held = static_cast<int>(data.size() / size);
  const std::size_t rest = data.size() % size;
  ItemBankDump dump;
  if (held == 0) {
    dump.Refusal = "its " + std::to_string(data.size()) + " bytes hold no whole " + (kits ? "drum kit" : "pattern") +
                   " of " + std::to_string(size) + " bytes";
    return dump;
  }
  std::map<int, Bytes> items;
  for (int n = 0; n < held; ++n) items[n] = Bytes(data.substr(static_cast<std::size_t>(n) * size, size));
  dump.Items = PlaceNumberedItems(std::move(items), count).Taken;
  if (held != count || rest != 0)
    dump.Note = PartDumpCountMessage(p, kits ? kKindDrumKitsLoad : kKindPatternsLoad, held, rest,
                                     ImageItemPlacesHeld(app.Image(), kits));
  return dump;
}

namespace {

// What the editor's gate says of the items, "" when it takes them all.
std::string ItemsRefusal(const std::map<int, Bytes>& items, bool kits, const std::string& source) {
  for (const auto& [n, item] : items) {
    const std::string fault = kits ? TritonImage::DrumKitFault(item) : TritonImage::PatternFault(item);
    if (!fault.empty())
      return source + "\nin " + (kits ? "drum kit " : "user pattern ") + Digits3(n) + ", " + fault + ".\nNot loaded.";
  }
  return {};
}

// The items sent that the editor has a place for, once they are checked (a
// refusal is said once) and, for a send of its own, the send question
// answered OK; nothing otherwise, and nothing changed. A number the source
// holds nothing for sends nothing; `sentence` gets what was taken, kept and
// left out ("" when the items fill every place).
std::optional<std::map<int, Bytes>> ItemsToSend(Application& app, const std::map<int, Bytes>& items, bool kits, bool ask,
                                                const std::string& source, std::string& sentence, std::string* note) {
  const ModelProfile& p = app.Profile();
  std::map<int, Bytes> held;
  for (const auto& [n, item] : items)
    if (!item.empty()) held.emplace(n, item);
  ItemPlacement placed = PlaceNumberedItems(std::move(held), kits ? p.UserDrumKitCount() : p.UserPatternCount(),
                                            ImageItemPlacesHeld(app.Image(), kits));
  if (const std::string why = ItemsRefusal(placed.Taken, kits, source); !why.empty()) {
    Tell(app, note, why);
    return std::nullopt;
  }
  sentence = ItemPlacementSentence(kits ? NumberedItem::DrumKit : NumberedItem::Pattern, placed);
  if (placed.Taken.empty()) {
    Tell(app, note, source + "\n" + sentence);
    return std::nullopt;
  }
  // The question comes first: Cancel replaces nothing and writes no store.
  if (ask && !AskToSend(app, "Send bank to " + p.ModelName + "?")) return std::nullopt;
  return std::move(placed.Taken);
}

}  // namespace

void SendDrumKitsToEditor(Application& app, const std::map<int, Bytes>& kits, bool ask, const std::string& source,
                          std::string* note) {
  std::string sentence;
  std::optional<std::map<int, Bytes>> taken = ItemsToSend(app, kits, true, ask, source, sentence, note);
  if (!taken) return;
  if (const std::string why = app.Image().PutNumberedDrumKits(std::move(*taken)); !why.empty()) {
    Tell(app, note, source + "\n" + why + ".\nNot loaded.");
    return;
  }
  {
    bool& applying = app.RunFlags().ApplyingReceivedData;
    const bool was = applying;
    applying = true;
    if (app.SendHooks().ShowDrumKit) app.SendHooks().ShowDrumKit();
    applying = was;
  }
  // The exit write leaves the drum kits out: the store is written now, and
  // a failure is shown.
  SaveAllDrumKitsToStore(app);
  if (!sentence.empty()) Tell(app, note, source + "\n" + sentence);
  if (ask) Transmit(app, kTransmitDrumKits, 0, LoadedDrumKits(source));
}

void SendPatternsToEditor(Application& app, const std::map<int, Bytes>& patterns, bool ask, const std::string& source,
                          std::string* note) {
  std::string sentence;
  std::optional<std::map<int, Bytes>> taken = ItemsToSend(app, patterns, false, ask, source, sentence, note);
  if (!taken) return;
  if (app.SendHooks().StoreAllPatterns) {
    app.SendHooks().StoreAllPatterns(*taken);
  } else {
    if (const std::string why = app.Image().PutNumberedPatterns(std::move(*taken)); !why.empty()) {
      Tell(app, note, source + "\n" + why + ".\nNot loaded.");
      return;
    }
    SaveAllPatternsToStore(app);
  }
  if (!sentence.empty()) Tell(app, note, source + "\n" + sentence);
  if (ask) Transmit(app, kTransmitPatterns, 0, LoadedPatterns(source));
}

void OfferTransmitAll(Application& app, const std::string& source) {
  // Off-line nothing can be sent: no question, as the transmit window sends nothing then.
  if (app.State().Run.OfflineMode) return;
  if (!AskToSend(app, "Dump all Data to " + app.Profile().ModelName + "?")) return;
  // The user has just agreed (OK) to replacing everything: the transmit window
  // does not ask the same again.
  app.Transfer().Transmit().AllDataConfirmed = true;
  Transmit(app, kTransmitAllData, 0,
           {"the data transferred from " + source, true, "Midi > Transmit All Data in the main window"});
}

}  // namespace pel
