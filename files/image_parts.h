// The parts of a whole-instrument image as byte strings, the conversion of
// every bank or block on its way into an image (the Convert* family, all
// through app/record_conversion.h), and single items in and out of an image.
//
// Record widths (RecordWidth, app/triton_image.h): the Bank Manager's images
// and the all-data files hold full records on every model (540-byte
// programs, 604 in the MOSS bank F, 448-byte combinations). The editor's
// image holds the served model's own records, which on the Triton LE are the
// compact 444/352-byte forms. A compact record
// is widened on its way into a full image (four initial insert-effect blocks
// after byte 40) and narrowed on its way into the LE editor's image (bytes
// 41-136 dropped): ConvertProgramForWidth / ConvertCombiForWidth choose the way.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/item_placement.h"
#include "app/record_forms.h"
#include "app/triton_image.h"

namespace pel {

struct ModelProfile;
class Prompts;


inline constexpr const char* kInvalidProgramBankMessage = "Invalid Program bank data!";
inline constexpr const char* kInvalidCombiBankMessage = "Invalid Combi bank data!";

// --- The conversion between widths ---------------------------------------------

// A compact record widened to its full size; any other record unchanged.
Bytes ConvertProgramToFull(std::string_view record);
Bytes ConvertCombiToFull(std::string_view record);
// A full record narrowed to the compact size; any other record unchanged.
Bytes ConvertProgramToCompact(std::string_view record);
Bytes ConvertCombiToCompact(std::string_view record);
// The record in the width an image of that kind holds on the model.
Bytes ConvertProgramForWidth(const ModelProfile& p, std::string_view record, RecordWidth width);
Bytes ConvertCombiForWidth(const ModelProfile& p, std::string_view record, RecordWidth width);

// --- Into a slot's form ---------------------------------------------------------
// A program or combination from elsewhere (a copy buffer, a file, another
// image) in the form image bank `bank`'s slots hold, through its part's one
// conversion (app/record_forms.h): a full record narrowed for the Triton LE
// editor's image, a compact one widened for a full image; a combination
// carried with the programs of its timbres gives its bare record
// (files/combi_with_programs.h). "" with `out` set; else why not, `out`
// untouched: a program by the bank's own words ("it is a MOSS program of 604
// bytes; Bank A holds programs of 540 bytes"). The image's gate still judges
// the record by its part's rule.
std::string ConvertProgramForSlot(const TritonImage& image, int bank, std::string_view record, Bytes& out);
std::string ConvertCombiForSlot(const TritonImage& image, int bank, std::string_view text, Bytes& out);

// --- Part strings (always full records) ---------------------------------------

// The 128 records of a program bank joined in slot order: 69120 bytes, or
// 77312 of the MOSS programs of bank F. Compact records are widened. A bank
// whose slots do not all hold a record of its form (a bank the image does
// not hold) is not cut: "" and `why` names the slot ("program F000 holds
// nothing: Bank F is not held whole").
Bytes ProgramBankPartData(const TritonImage& image, int bank, std::string* why = nullptr);
// The 128 combinations joined (57344 bytes), likewise.
Bytes CombiBankPartData(const TritonImage& image, int bank, std::string* why = nullptr);
// The user kits the image holds, joined from kit 000 on up to the first
// place that holds none: a kit file numbers its kits from 000, and nothing
// made up stands in for a place not held (a file shorter than the model's
// count replaces only what it holds wherever it is loaded). `left` (when
// given) gets the sentence naming the kits held past that place, which are
// not written ("Drum kits 032-047 were not written: 000-031 hold nothing,
// and a file holds drum kits from 000 on."); "" when every kit held is.
Bytes DrumKitPartData(const TritonImage& image, std::string* left = nullptr);
// The user patterns (entries FirstUserPattern on) the same way.
Bytes PatternPartData(const ModelProfile& p, const TritonImage& image, std::string* left = nullptr);
Bytes GlobalPartData(const TritonImage& image);

// --- Whole banks to full records -----------------------------------------------

// 69120 / 77312 bytes unchanged, 56832 (compact) widened record by record;
// any other length shows "Invalid Program bank data!" and gives "".
Bytes ConvertProgramBankToFull(std::string_view data, Prompts& prompts);
// 57344 unchanged, 45056 widened; else "Invalid Combi bank data!" and "".
Bytes ConvertCombiBankToFull(std::string_view data, Prompts& prompts);

// --- Storing into an image ------------------------------------------------------
// Each cuts the data into records, fits them to the image's width and hands
// them to the image's gate (app/triton_image.h): "" when they were placed,
// else why not, and the image is unchanged.

// The 128 records of a program (or combination) bank's data, told by its
// length: 69120 bytes of 540-byte programs, 77312 of 604-byte MOSS programs,
// 56832 of the LE's compact ones (57344 and 45056 for combinations), each
// fitted to the width `image` holds (a MOSS program stays as it is). None
// for data of any other length.
std::vector<Bytes> ImageBankRecords(const TritonImage& image, bool programs, std::string_view data);
// Which of the image's user kit (pattern) places hold something now: what a
// placement into them says of the places it does not take, asked even after
// the image has changed.
PlaceHeld ImageItemPlacesHeld(const TritonImage& image, bool kits);
// Kits by number into the image's user kit places, the one placement of
// numbered items (app/item_placement.h): the kits it has a place for
// replace what their places held, every other place keeps what it holds,
// and kits past the model's places are left out, never placed over the
// kits after the user kits. "" when placed, `sentence` (when given) then
// says what was taken, kept, held nothing and was left out ("" when the
// kits filled every place); else the gate's refusal, and nothing changes.
std::string PlaceImageDrumKits(TritonImage& image, std::map<int, Bytes> kits, std::string* sentence = nullptr);
std::string PlaceImagePatterns(TritonImage& image, std::map<int, Bytes> patterns, std::string* sentence = nullptr);
// The whole 4112-byte kits of `data` as kits 000 on, placed so (bytes past
// the last whole kit are no kit and are not read).
std::string SetImageDrumKits(TritonImage& image, std::string_view data, std::string* sentence = nullptr);
// The whole 320-byte patterns of `data` as user patterns 000 on, placed so.
std::string SetImagePatterns(TritonImage& image, std::string_view data, std::string* sentence = nullptr);
// The global data, as they are: an image holds the global data its file
// holds (TakeGlobalData brings them to the size of the place they go into).
std::string SetImageGlobal(TritonImage& image, std::string_view data);

// --- Single items ---------------------------------------------------------------

// The program as a full record (a compact one widened; 604 bytes only in bank
// F); "" for a slot holding no program.
Bytes GetImageProgram(const TritonImage& image, int bank, int slot);
// Stores a program in the form of the image's slot (ConvertProgramForSlot); "" when
// it was placed, else why not, the slot named ("in program A005, ...").
std::string SetImageProgram(TritonImage& image, int bank, int slot, std::string_view record);
Bytes GetImageCombi(const TritonImage& image, int bank, int slot);
// A combination, bare or carried with its programs, as its bare record in
// the slot's form (ConvertCombiForSlot).
std::string SetImageCombi(TritonImage& image, int bank, int slot, std::string_view text);
// Drum kits and patterns, when the image holds them; patterns by absolute number.
Bytes GetImageDrumKit(const TritonImage& image, int kit);
std::string SetImageDrumKit(TritonImage& image, int kit, std::string_view record);
Bytes GetImagePattern(const TritonImage& image, int pattern);
std::string SetImagePattern(TritonImage& image, int pattern, std::string_view record);

// --- Copies from the editor's image into a full image -------------------------

std::string CopyEditorProgramBank(const TritonImage& from, TritonImage& to, int sourceBank, int targetBank);
std::string CopyEditorCombiBank(const TritonImage& from, TritonImage& to, int sourceBank, int targetBank);
// The kits 0 .. n / user patterns 0 .. n the editor holds, placed by number.
std::string CopyEditorDrumKits(const TritonImage& from, TritonImage& to, int n);
std::string CopyEditorPatterns(const TritonImage& from, TritonImage& to, int n);
std::string CopyEditorGlobal(const TritonImage& from, TritonImage& to);
// The whole editor's image as a full image: every internal and EXB bank,
// the kits, patterns and global data marked present.
TritonImage MakeImageFromEditor(const TritonImage& editor);

// --- Presence of the part a save or send needs ---------------------------------

// True, after showing the part's message, when the image lacks the part a
// save of that kind (6, 41, 8, 18, 22, 28) needs; any other kind: false.
bool CheckPartPresent(const ModelProfile& p, const TritonImage& image, int kind, int index, Prompts& prompts);
// The message CheckPartPresent shows, or "" when the part is there.
std::string MissingPartMessage(const ModelProfile& p, const TritonImage& image, int kind, int index);

}  // namespace pel
