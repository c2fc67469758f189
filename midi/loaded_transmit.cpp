/*
 * Builds the words a transmission gives when loaded data did not fully reach the instrument. One
 * function per kind of data describes what was loaded and the command that sends it;
 * TransmitLoaded stores that description in the transmitter as a callback, then opens the window.
 * The callback receives the extent of the lack and the reason, and LoadedDataWords joins them with
 * the description.
 */
#include "midi/loaded_transmit.h"

#include <utility>

#include "app/triton_image.h"

namespace pel {

namespace {

// "The drum kits of x.pcg" inside a sentence.
std::string Inside(std::string text) {
  // Only a leading "The " is lowered, so "Program Bank A" or a path keeps its capitals.
  if (text.rfind("The ", 0) == 0) text[0] = 't';
  return text;
}

}  // namespace

std::string LoadedDataWords(const std::string& model, const LoadedData& data, BulkTransmitter::Lack lack,
                            const std::string& why) {
  const std::string it = data.Plural ? "them" : "it";
  std::string text = "The editor holds " + data.What + "; the " + model + " ";
  switch (lack) {
    case BulkTransmitter::Lack::Nothing: text += "does not"; break;
    case BulkTransmitter::Lack::All: text += "holds none of " + it; break;
    case BulkTransmitter::Lack::Some: text += "does not hold all of " + it; break;
    case BulkTransmitter::Lack::Uncertain: text += "may not hold all of " + it; break;
  }
  // Where nothing went, nothing is sent "again".
  const std::string again = lack == BulkTransmitter::Lack::Nothing ? "" : " again";
  return text + ": " + why + ".\nTo send " + it + again + ", choose " + data.Command + ".";
}

LoadedData LoadedBank(const ModelProfile& p, bool programs, int target, const std::string& source) {
  const std::string name = ImageBankName(p, programs, target);
  const std::string bank = (programs ? "Program " : "Combi ") + name;
  // Plural stays false here, so the message calls a bank "it".
  LoadedData data;
  data.What = Inside(source) + " in its " + (programs ? "Program " : "Combination ") + name;
  data.Command = "Midi > Transmit Bank > " + bank + " in the bank window";
  return data;
}

LoadedData LoadedDrumKits(const std::string& source) {
  return {Inside(source), true, "Midi > Transmit All RAM Drum Kits in the Drum Kits window"};
}

LoadedData LoadedPatterns(const std::string& source) {
  return {Inside(source), true, "MIDI > Transmit All Patterns in the Pattern Edit window"};
}

void TransmitLoaded(BulkTransmitter& tx, const std::string& model, LoadedData data, const std::function<void()>& show) {
  if (!show) return;
  // Model and data are held by value because the callback can run after this function has
  // returned. It is set before show, so the window opens with it in place.
  tx.Loaded = [model, data = std::move(data)](BulkTransmitter::Lack lack, const std::string& why) {
    return LoadedDataWords(model, data, lack, why);
  };
  show();
}

}  // namespace pel
