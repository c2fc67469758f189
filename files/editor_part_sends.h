// Whole parts brought into the editor's image and offered to the instrument:
// the common road of the Bank Manager's and the PCG Manager's send commands.
//
// Each send checks what it brings against the editor's image first (the
// image's gate): a part it would refuse is said once, naming where it comes
// from (`source`: a file's path, or "Bank A of <file>"), and nothing
// changes. Then a send of its own (`ask`) asks whether to send it, before
// anything is replaced: Cancel replaces nothing and writes nothing. OK
// places the part and starts its transmission. A send of everything (`ask`
// false) asks nothing of its own.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"

namespace pel {

class Application;
class TritonImage;
struct ModelProfile;

// What the sends need of windows and models built elsewhere; each is plugged
// in where that piece is built. An empty member does nothing (patterns:
// stored into the editor's image and the store file without the windows).
struct PartSendHooks {
  // The transmit dialog, modal, for a data kind and its tag (a bank number).
  std::function<void(int kind, int tag)> ShowTransmit;
  // Shows the current drum kit again (called with ApplyingReceivedData set).
  std::function<void()> ShowDrumKit;
  // Stores user patterns by number (each in its place, the others kept),
  // writes the store file and refreshes the pattern windows.
  std::function<void(const std::map<int, Bytes>& patterns)> StoreAllPatterns;
  // The property windows of a program or combination of an image (bank -1:
  // the image's current item); kind 1 = the Bank Manager's shown image.
  std::function<void(const TritonImage& image, int bank, int number, int kind)> ShowProgramProperty;
  std::function<void(const TritonImage& image, int bank, int number, int kind)> ShowCombiProperty;
};

// 128 full programs (69120 bytes, or 77312 of MOSS programs) into editor
// bank `target`, fitted to the model's records: MOSS programs go into bank
// F only and regular programs never into bank F (NotAMossBankMessage,
// MossBankElsewhereMessage). A send of its own (`ask`) asks one question
// before anything is replaced: over an edit not written of the edit buffer
// whose slot the bank holds, the edit buffer's (MayReplaceBank) stands for
// the send question; Cancel changes nothing. A send of everything asks that
// once for all its banks before it starts. True when the bank was placed.
bool SendProgramBankToEditor(Application& app, int target, const Bytes& data, bool ask, const std::string& source);
bool SendCombiBankToEditor(Application& app, int target, const Bytes& data, bool ask, const std::string& source);
// A bank held in part (a PCG file's bank of fewer than 128 records, a Bank
// Manager image's bank read from one), its full records by slot number,
// into editor bank `target` the same way: only the slots given are
// replaced, every other slot keeps what the editor's bank holds, and the
// edit buffer's question is asked only over a slot given. When fewer than
// 128 are given, ShortBankSentMessage is said once they are placed; or,
// with `note`, added to it (a paragraph of its own), as a refusal is, for
// the caller to say once with the others of a send of everything.
bool SendProgramSlotsToEditor(Application& app, int target, const std::map<int, Bytes>& slots, bool ask,
                              const std::string& source, std::string* note = nullptr);
bool SendCombiSlotsToEditor(Application& app, int target, const std::map<int, Bytes>& slots, bool ask,
                            const std::string& source, std::string* note = nullptr);
// What a send of a bank holding only some of its 128 slots (`held`, by
// number) into editor bank `target` says once it is placed, naming where
// it comes from (`from`): "<from>\nThis bank holds 20 programs: they
// replaced B000-B019; B020-B127 kept what they held."
std::string ShortBankSentMessage(const ModelProfile& p, bool programs, int target, const std::vector<int>& held,
                                 const std::string& from);
// Global data into the editor at the model's size (TakeGlobalData: a
// shorter block keeps the editor's bytes past its end, a longer one is cut,
// and a message says so, naming what held them by `source`, as
// "<path>\nThis file holds"), with the category names, and the store
// written. A send of its own (`ask`) asks "Send Global to ...?" first:
// Cancel replaces nothing and writes nothing; OK sends the global dump.
// With `note`, what it says (its refusal or the sizes) is added to it
// instead, as the bank sends' is.
void SendGlobalToEditor(Application& app, const Bytes& global, bool ask, const std::string& source,
                        std::string* note = nullptr);
// Kits / user patterns by number, the one placement of numbered items
// (app/item_placement.h): the numbers given that the editor has a place for
// (its model's user kits or patterns) replace what their places held, every
// other place keeps what it holds, a number given no record (a place the
// source holds nothing in) sends nothing, and one message, naming the
// source, says what was taken, kept and left out when the items did not
// fill every place; with `note`, added to it instead, as the bank sends' is.
void SendDrumKitsToEditor(Application& app, const std::map<int, Bytes>& kits, bool ask, const std::string& source,
                          std::string* note = nullptr);
void SendPatternsToEditor(Application& app, const std::map<int, Bytes>& patterns, bool ask, const std::string& source,
                          std::string* note = nullptr);

// A drum kit (`kits`) or pattern bank dump's data as items by number from
// 000: the whole ones it holds that the model has a place for. A dump
// holding no whole one gives no items and `Refusal` says why ("its 10 bytes
// hold no whole drum kit of 4112 bytes"); one of another length than the
// model's gives `Note`, the message to say once they are placed
// (PartDumpCountMessage).
struct ItemBankDump {
  std::map<int, Bytes> Items;
  std::string Refusal;
  std::string Note;
};
ItemBankDump TakeItemBankDump(Application& app, std::string_view data, bool kits);

// The question before a send of everything: "Dump all Data to ...?"; none
// off-line, where nothing can be sent. The editor holds what was
// transferred from `source` (an image's name) already: a transmission that
// leaves the instrument without it says so.
void OfferTransmitAll(Application& app, const std::string& source);

}  // namespace pel
