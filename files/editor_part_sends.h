// Whole parts brought into the editor's image and offered to the instrument:
// the common road of the Bank Manager's and the PCG Manager's send commands.
//
// Each bank, kit or pattern send stores the part into EditorImage first,
// then (unless `ask` is false) asks whether to send it and, on OK, starts its
// transmission; Cancel keeps the stored part and sends nothing. The global
// send asks first (SendGlobalToEditor).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/bytes.h"

namespace pel {

class Application;
struct TritonImage;

// What the sends need of windows and models built elsewhere; each is plugged
// in where that piece is built. An empty member does nothing (patterns:
// stored into the editor's image and the store file without the windows).
struct PartSendHooks {
  // The transmit dialog, modal, for a data kind and its tag (a bank number).
  std::function<void(int kind, int tag)> ShowTransmit;
  // Shows the current drum kit again (called with ApplyingReceivedData set).
  std::function<void()> ShowDrumKit;
  // Stores a block of user patterns (320 bytes each from user pattern 0),
  // writes the store file and refreshes the pattern windows.
  std::function<void(const Bytes& block)> StoreAllPatterns;
  // The property windows of a program or combination of an image (bank -1:
  // the image's current item); kind 1 = the Bank Manager's shown image.
  std::function<void(const TritonImage& image, int bank, int number, int kind)> ShowProgramProperty;
  std::function<void(const TritonImage& image, int bank, int number, int kind)> ShowCombiProperty;
};

// 128 full programs (69120 bytes, or 77312 of MOSS programs for bank F) into
// editor bank `target`, fitted to the model's records. A send of its own
// (`ask`) asks one question: over an edit not written of the edit buffer
// whose slot the bank holds, the edit buffer's (MayReplaceSlots) stands for
// the send question, and its Cancel changes nothing; a send of everything
// asks that once for all its banks before it starts.
void SendProgramBankToEditor(Application& app, int target, const Bytes& data, bool ask);
void SendCombiBankToEditor(Application& app, int target, const Bytes& data, bool ask);
// Global data into the editor at the model's size (TakeGlobalData: a
// shorter block keeps the editor's bytes past its end, a longer one is cut,
// and a message says so, naming what held them by `source`, as
// "<path>\nThis file holds"), with the category names, and the store
// written. A send of its own (`ask`) asks "Send Global to ...?" first:
// Cancel replaces nothing and writes nothing; OK sends the global dump.
void SendGlobalToEditor(Application& app, const Bytes& global, bool ask, const std::string& source);
// Kits / user patterns by number: only the numbers given (below the model's
// user count) are replaced.
void SendDrumKitsToEditor(Application& app, const std::map<int, Bytes>& kits, bool ask);
void SendPatternsToEditor(Application& app, const std::map<int, Bytes>& patterns, bool ask);
// The question before a send of everything: "Dump all Data to ...?"; none
// off-line, where nothing can be sent.
void OfferTransmitAll(Application& app);

}  // namespace pel
