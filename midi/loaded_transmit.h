// The Transmit window offered for data just placed in the editor (a bank,
// the drum kits or the user patterns, loaded from a file or sent from a
// manager): the editor holds them at once, and a transmission that leaves
// the instrument without them says so, naming what the editor holds, what
// the instrument lacks and the command that sends them again.
#pragma once

#include <functional>
#include <string>

#include "app/model_profile.h"
#include "midi/bulk_transmitter.h"

namespace pel {

struct LoadedData {
  // What the editor now holds: "Program Bank A of x.pcg in its Program
  // Bank B", "the drum kits of x.pcg".
  std::string What;
  bool Plural = false;  // "them" rather than "it"
  // The command that sends them: "Midi > Transmit Bank > Program Bank B in
  // the bank window".
  std::string Command;
};

// "The editor holds <What>; the Triton KBD does not hold all of it: it
// refused Program B005.\nTo send it again, choose <Command>."; where it
// refused everything sent: "holds none of it"; where nothing was sent: "To
// send it, choose <Command>."
std::string LoadedDataWords(const std::string& model, const LoadedData& data, BulkTransmitter::Lack lack,
                            const std::string& why);

// A bank of the editor (`target`), the user drum kits, the user patterns,
// placed from `source` ("Program Bank A of x.pcg", "the drum kits of x.pcg",
// a file's path).
LoadedData LoadedBank(const ModelProfile& p, bool programs, int target, const std::string& source);
LoadedData LoadedDrumKits(const std::string& source);
LoadedData LoadedPatterns(const std::string& source);

// Opens the Transmit window (`show`) with the transmission's words of the
// loaded data set; without `show` nothing is set.
void TransmitLoaded(BulkTransmitter& tx, const std::string& model, LoadedData data, const std::function<void()>& show);

}  // namespace pel
