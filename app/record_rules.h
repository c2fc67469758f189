// What the records of each part hold, as every record the program or the
// instrument writes does: drum kits and their keys, patterns, programs and
// combinations; and the whole-file read of a drum sound or pattern library
// file (a whole number of items, every item of its kind's form). Names,
// labels and the bytes no parameter reaches may hold anything.
//
// The rules stand on their own: the part readers and the libraries use them,
// for what they read and for every item they take in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"

namespace pel {

// The item a library keeps: a drum sound (a 32-byte key record, then its
// 80-character label; 112 bytes) or a pattern (a pattern record, 320 bytes).
enum class LibraryItem { DrumSound, Pattern };

int LibraryItemSize(LibraryItem item);

// A drum sound item names its two samples as a drum parameter can: memory
// codes (key bytes 1 and 13) of 0 to 127, one 7-bit value, and sample
// numbers (bytes 3-4 and 15-16, high byte first) of 0 to 16383, one 14-bit
// value.
bool IsDrumLibraryRecord(std::string_view record);
// A pattern item has a length (byte 18) of at most 48 steps and a gate of at
// most 101 (legato) in each of its 48 steps (byte 34 + 6s), whatever the
// length: the pattern editor and the instrument keep to those, an
// initialized pattern holds 8 and 50, a pattern store made anew all 0.
bool IsPatternLibraryRecord(std::string_view record);
// What an item holds that none of its kind does ("" when nothing), naming
// the field and its value, e.g. "the gate of step 3 is 120 (gates run to
// 101)".
std::string ItemLibraryRecordFault(LibraryItem item, std::string_view record);
// The same rule for a whole drum kit (4112 bytes: its name, then the key
// records of keys 0-127): every key names its samples as a drum sound item
// does. "" when it does, else the key and the field, e.g. "key 36: the high
// sample's memory code is 200 (memory codes run to 127)".
std::string DrumKitRecordFault(std::string_view kit);

// A program (540 bytes, 444 on the Triton LE, a MOSS program 604) and a
// combination (448 bytes, 352 on the LE) keep an effect type of 0 to 102
// (the byte mod 128) in each insert and master effect slot, as the effect
// library's records do; every other byte may hold anything (a bank the
// program cleared holds zero bytes). "" when the record does; else the
// field, e.g. "the type of master effect 2 is 117 (effect types run to
// 102)". The record's size places its fields.
std::string ProgramRecordFault(std::string_view record);
std::string CombiRecordFault(std::string_view record);

// An effect type every program, combination and song set-up may hold: 0 to
// 102 (what a parameter change may set a slot's type to).
bool IsEffectType(int type);
// "" when `type` is one (IsEffectType), else why, the slot named as the
// faults name it: "the type of insert effect 1 is 117 (effect types run to
// 102)".
std::string EffectTypeFault(int type, const std::string& slot);
// An effect block as a program, combination or song set-up holds it: `size`
// bytes (an insert effect 24, a master effect 20) keeping an effect type of 0
// to 102 (byte 17 mod 128). "" when it does; else why, the block named by
// `slot` ("insert effect 2", "master effect 1"): "the type of master effect 1
// is 117 (effect types run to 102)".
std::string EffectBlockFault(std::string_view block, std::size_t size, const std::string& slot);
// The name of effect slot 0-6 as the faults name it: "insert effect 1" to
// "insert effect 5" ("the insert effect" where there is one, `oneInsert`),
// "master effect 1", "master effect 2".
std::string EffectSlotName(int slot, bool oneInsert);
// A song set-up keeps its effect blocks where a combination does (its first
// 448 bytes, 352 on the Triton LE, are laid out as a combination's): the
// same rule for them. `compact` for the Triton LE's set-up.
std::string SongSetupRecordFault(std::string_view setup, bool compact);

// A single effect (the first 20 bytes of an effect block, then its
// 80-character caption; 100 bytes) keeps an effect type of 0 to 102 (the
// byte mod 128) at its byte 17, as the block does in a program or
// combination. "" when it does; else why.
std::string SingleEffectRecordFault(std::string_view record);

// "" when the content is a whole number of records of `size` bytes in each
// of which `fault` finds nothing; otherwise why not, the record named by
// `word` and counted from `first` (three digits when `first` is 0, as the
// windows number kits and user patterns): "its 113 bytes are not a whole
// number of drum sounds of 112 bytes", "in pattern 3 of its 10, the gate of
// step 3 is 120 (gates run to 101)", "in drum kit 000 of its 64, key 0: ...".
std::string RecordsFault(std::string_view content, int size, const std::string& word,
                         const std::function<std::string(std::string_view)>& fault, int first = 1);
// "" when the content is a library file of the kind; otherwise why not
// (RecordsFault with the kind's items).
std::string ItemLibraryFault(LibraryItem item, std::string_view content);
// The items of a library file of the kind, or nothing (`why`, when given,
// says why not).
std::optional<std::vector<Bytes>> ParseItemLibrary(LibraryItem item, std::string_view content,
                                                   std::string* why = nullptr);
// "drum sound" or "pattern".
std::string LibraryItemWord(LibraryItem item);
// The message a refused file shows: the path, "This is not a drum sound
// library file: " (or pattern) and why, "This file cannot be loaded.".
std::string NotAnItemLibraryMessage(LibraryItem item, const std::string& path, const std::string& why);

}  // namespace pel
