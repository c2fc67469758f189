#include "files/editor_part_sends.h"

#include "app/application.h"
#include "app/bank_files.h"
#include "app/global_fit.h"
#include "app/initial_records.h"
#include "banks/slot_writes.h"
#include "banks/working_store.h"
#include "files/image_parts.h"
#include "midi/bulk_transmitter.h"
#include "midi/dump_receivers.h"
#include "midi/receive_dispatcher.h"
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

void Transmit(Application& app, int kind, int tag) {
  if (app.SendHooks().ShowTransmit) app.SendHooks().ShowTransmit(kind, tag);
}

// Records of `size` bytes each, fitted to the width the editor's image holds.
Bytes FitRecords(const ModelProfile& p, const Bytes& data, int size, bool programs) {
  if (!p.IsLE()) return data;
  Bytes out;
  for (std::size_t at = 0; at + static_cast<std::size_t>(size) <= data.size(); at += static_cast<std::size_t>(size)) {
    const std::string_view record = std::string_view(data).substr(at, static_cast<std::size_t>(size));
    out += programs ? FitProgramRecord(p, record, RecordWidth::Model) : FitCombiRecord(p, record, RecordWidth::Model);
  }
  return out;
}

// The slots of image bank `bank`.
std::function<bool(int, int)> InBank(int bank) {
  return [bank](int b, int) { return b == bank; };
}

}  // namespace

void SendProgramBankToEditor(Application& app, int target, const Bytes& data, bool ask) {
  const ModelProfile& p = app.Profile();
  const bool moss = data.size() == static_cast<std::size_t>(kMossProgramBankSize);
  if (moss) target = kMossBank;
  const bool editAsks = ask && EditQuestionDue(app, BankKind::Programs, InBank(target));
  if (editAsks && !MayReplaceBank(app, BankKind::Programs, SlotRoad::Send, target)) return;
  app.Receive().Receivers().StoreProgramBank(target, moss ? data : FitRecords(p, data, kFullProgramSize, true));
  CurrentBankReplaced(app, BankKind::Programs, target);
  if (!ask) return;
  if (editAsks || AskToSend(app, std::string(moss ? "Send MOSS bank to " : "Send bank to ") + p.ModelName + "?"))
    Transmit(app, kTransmitProgramBank, target);
}

void SendCombiBankToEditor(Application& app, int target, const Bytes& data, bool ask) {
  const ModelProfile& p = app.Profile();
  const bool editAsks = ask && EditQuestionDue(app, BankKind::Combis, InBank(target));
  if (editAsks && !MayReplaceBank(app, BankKind::Combis, SlotRoad::Send, target)) return;
  app.Receive().Receivers().StoreCombiBank(target, FitRecords(p, data, kFullCombiSize, false));
  CurrentBankReplaced(app, BankKind::Combis, target);
  if (!ask) return;
  if (editAsks || AskToSend(app, "Send bank to " + p.ModelName + "?")) Transmit(app, kTransmitCombiBank, target);
}

void SendGlobalToEditor(Application& app, const Bytes& global, bool ask, const std::string& source) {
  ModelProfile& p = app.Profile();
  // The question comes first: Cancel replaces nothing and writes no store.
  if (ask && !AskToSend(app, "Send Global to " + p.ModelName + "?")) return;
  TritonImage& image = app.Image();
  const GlobalTaken taken = TakeGlobalData(global, image.GlobalPresent ? image.GlobalData : Bytes(), p.GlobalDataSize);
  image.GlobalData = taken.Data;
  image.GlobalPresent = true;
  ApplyGlobalCategoryNames(p, image.GlobalData);
  SaveGlobalToStore(app);
  if (const auto& show = app.Transfer().WindowLinks().ShowGlobals) show(image.GlobalData);
  if (taken.OtherSize()) app.Ui().ShowMessage(GlobalSizeMessage(source, "the " + p.ModelName + " has", taken));
  // The editor holds them and the store is written: the dump goes to the
  // instrument only, so that its loop-back does not store and write them
  // again (a failed write would be said twice).
  if (ask) app.Midi().SendGlobalDump(image.GlobalData, false);
}

void SendDrumKitsToEditor(Application& app, const std::map<int, Bytes>& kits, bool ask) {
  const ModelProfile& p = app.Profile();
  TritonImage& image = app.Image();
  if (image.DrumKits.size() < static_cast<std::size_t>(p.UserDrumKitCount()))
    image.DrumKits.resize(static_cast<std::size_t>(p.UserDrumKitCount()));
  for (const auto& [number, kit] : kits)
    if (number >= 0 && number < p.UserDrumKitCount() && kit.size() == static_cast<std::size_t>(kDrumKitSize))
      image.DrumKits[static_cast<std::size_t>(number)] = kit;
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
  if (!ask) return;
  if (AskToSend(app, "Send bank to " + p.ModelName + "?")) Transmit(app, kTransmitDrumKits, 0);
}

void SendPatternsToEditor(Application& app, const std::map<int, Bytes>& patterns, bool ask) {
  const ModelProfile& p = app.Profile();
  TritonImage& image = app.Image();
  Bytes block;
  for (int n = 0; n < p.UserPatternCount(); ++n) {
    const auto it = patterns.find(n);
    if (it != patterns.end() && it->second.size() == static_cast<std::size_t>(kPatternSize)) {
      block += it->second;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(p.FirstUserPattern + n);
    const bool held = at < image.Patterns.size() && image.Patterns[at].size() == static_cast<std::size_t>(kPatternSize);
    block += held ? image.Patterns[at] : MakeInitialPattern();
  }
  if (app.SendHooks().StoreAllPatterns) {
    app.SendHooks().StoreAllPatterns(block);
  } else {
    SetImagePatterns(p, image, block, p.LastUserPattern);
    SaveAllPatternsToStore(app);
  }
  if (!ask) return;
  if (AskToSend(app, "Send bank to " + p.ModelName + "?")) Transmit(app, kTransmitPatterns, 0);
}

void OfferTransmitAll(Application& app) {
  // Off-line nothing can be sent: no question, as the transmit window sends nothing then.
  if (app.State().Run.OfflineMode) return;
  if (!AskToSend(app, "Dump all Data to " + app.Profile().ModelName + "?")) return;
  // The user has just said yes to replacing everything: the transmit window
  // does not ask the same again.
  app.Transfer().Transmit().AllDataConfirmed = true;
  Transmit(app, kTransmitAllData, 0);
}

}  // namespace pel
