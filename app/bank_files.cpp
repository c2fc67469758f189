/*
 * Turns part files (single items, whole banks, drum kits, patterns, global data) into plain
 * records and back, each either as raw bytes or, where the part has one, as a SysEx dump. Reading
 * recognises a raw file by its exact length alone and otherwise tries to decode a dump; single
 * programs and combinations then pass a record check and are converted to the model's own form.
 * Writing goes the other way: the records of a TritonImage are joined in slot order, then wrapped
 * by the message builder. The lengths come from the ModelProfile, so the same file can be taken
 * for one model and refused for another. Refusals come back as false or as empty bytes, some with
 * a text saying why.
 */
#include "app/bank_files.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <system_error>

#include "app/codec.h"
#include "app/file_io.h"
#include "app/global_fit.h"
#include "app/model_profile.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/record_rules.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"

namespace pel {

namespace fs = std::filesystem;

// DataStart counts from 1, so DataStart - 1 bytes come before the encoded data; the last + 1 is
// the closing F7. With data from byte 9 that makes 8 + encoded length + 1.
int SysExForm::FileLength() const { return DataStart - 1 + EncodedLength(RawLength) + 1; }

// Accepts a dump only when its length, model, function and closing byte all fit the form; `data`
// is empty after every refusal, so a caller can try one form after another with the same buffer.
bool DecodeSysExFile(std::string_view file, const ModelProfile& p, const SysExForm& form, Bytes& data) {
  data.clear();
  const int n = static_cast<int>(file.size());
  // The exact length is settled first, so the byte positions read below lie inside the file.
  if (form.RawLength <= 0 || n != form.FileLength()) return false;
  // Only the high four bits of byte 3 are compared: the low four, the MIDI channel, may be
  // anything, so a dump saved on another channel is still read.
  if (rec::Get(file, 1) != 0xF0 || rec::Get(file, 2) != 0x42 || (rec::Get(file, 3) & 0xF0) != 0x30 ||
      rec::Get(file, 4) != p.ModelId || rec::Get(file, 5) != form.Function || rec::Get(file, n) != 0xF7)
    return false;
  // Takes what lies between the head and F7. For DataStart 9 and a file of n bytes, that is n - 9
  // bytes from offset 8.
  DecodeSysexData(file.substr(static_cast<std::size_t>(form.DataStart - 1),
                              static_cast<std::size_t>(n - form.DataStart)),
                  data);
  // The decoded length is checked too, since callers cut or judge the data on the strength of
  // RawLength.
  if (static_cast<int>(data.size()) != form.RawLength) {
    data.clear();
    return false;
  }
  return true;
}

// Looser than DecodeSysExFile: the model byte is not compared and no length is expected, so the
// caller must judge the size of `data` itself. The minimum of 10 is 8 head bytes, one data byte
// and F7.
bool DecodeBankDumpFile(std::string_view file, int function, Bytes& data) {
  data.clear();
  const int n = static_cast<int>(file.size());
  if (n < 10 || rec::Get(file, 1) != 0xF0 || rec::Get(file, 2) != 0x42 || (rec::Get(file, 3) & 0xF0) != 0x30 ||
      rec::Get(file, 5) != function || rec::Get(file, n) != 0xF7)
    return false;
  // Drops the 8 head bytes and the final F7: a 10-byte file leaves exactly one byte to decode.
  DecodeBankData(file.substr(8, file.size() - 9), data);
  return true;
}

// The length of `head` decides where the data starts. Behind a four-byte header and the function
// byte, one head byte puts the data at byte 7 and three put it at byte 9, the two places the
// single-item reader looks.
Bytes BuildSysExMessage(const ModelProfile& p, int function, std::string_view head, std::string_view data) {
  Bytes m = p.SysExHeader;
  m.push_back(static_cast<char>(function));
  m += head;
  m += EncodeSysexData(data);
  m.push_back(static_cast<char>(0xF7));
  return m;
}

bool IsSysExPath(const fs::path& path) {
  std::string ext = path.extension().string();
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 7Fh can be.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".syx";
}

int DrumKitStoreSize(const ModelProfile& p) { return p.UserDrumKitCount() * form::kDrumKit; }

// The model's own user-kit size comes first; the profile's bank size is added only when it differs
// and divides into whole kits, so that the data can be cut without a remainder.
std::vector<int> DrumKitBankRawSizes(const ModelProfile& p) {
  std::vector<int> sizes{DrumKitStoreSize(p)};
  if (p.DrumKitBankSize > 0 && p.DrumKitBankSize != sizes[0] && p.DrumKitBankSize % form::kDrumKit == 0)
    sizes.push_back(p.DrumKitBankSize);
  return sizes;
}

namespace {

// `index` counts from 0 while rec::Mid counts from 1: for size 100, index 2 starts at byte 201.
Bytes Piece(std::string_view data, int index, int size) {
  return rec::Mid(data, 1 + index * size, size);
}

// The caller must have checked that `data` holds count * size bytes.
std::vector<Bytes> Cut(std::string_view data, int count, int size) {
  std::vector<Bytes> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) out.push_back(Piece(data, k, size));
  return out;
}

// Raw data of a file that is either raw (one of rawSizes) or a SysEx dump of
// the function with data from byte 9 carrying one of rawSizes.
bool RawOrSysExData(std::string_view file, const ModelProfile& p, int function, const std::vector<int>& rawSizes,
                    Bytes& data) {
  // Raw sizes are all tried before any dump. A length match is enough here; the content is not
  // looked at.
  for (int size : rawSizes)
    if (static_cast<int>(file.size()) == size) {
      data.assign(file);
      return true;
    }
  for (int size : rawSizes)
    if (DecodeSysExFile(file, p, SysExForm{function, 9, size}, data)) return true;
  data.clear();
  return false;
}

// A single item: raw, current-item dump (data from byte 7) or slot dump (from byte 9).
// The record a single-item file carries, of one of `sizes` bytes, raw or in
// a current-item or slot dump, when `rule` finds nothing in it.
bool ParseSingleItem(std::string_view file, const ModelProfile& p, int currentFunction, int slotFunction,
                     const std::vector<int>& sizes, std::string (*rule)(std::string_view), Bytes& record,
                     std::string* fault) {
  record.clear();
  if (fault) fault->clear();
  // The first size that can be read decides. If the rule then finds a fault, the search ends there
  // and no later size is tried.
  for (int size : sizes) {
    // The comma expression fills `record` and yields true for a raw file. Otherwise the
    // current-item form is tried, then the slot form; a failed attempt leaves `record` empty for
    // the next.
    const bool read = static_cast<int>(file.size()) == size ? (record.assign(file), true)
                      : DecodeSysExFile(file, p, SysExForm{currentFunction, 7, size}, record) ||
                          DecodeSysExFile(file, p, SysExForm{slotFunction, 9, size}, record);
    if (!read) continue;
    std::string why = rule(record);
    if (why.empty()) return true;
    record.clear();
    if (fault) *fault = std::move(why);
    return false;
  }
  // No size fitted, so `fault` stays empty: that is how a caller tells an unrecognised file from a
  // recognised one whose record was refused.
  return false;
}

}  // namespace

namespace {

// A record read in any form of its part, brought into the model's own
// through the part's one conversion (a MOSS program keeps its form where the
// model has a bank of them); what has no form the model holds is refused
// naming both.
bool IntoModelForm(const ModelProfile& p, bool programs, Bytes& record, std::string* fault) {
  // A MOSS program is known by its record length alone. On an LE it is not returned as it is but
  // goes through the conversion like any other program.
  const bool moss = programs && record.size() == static_cast<std::size_t>(form::kMossProgram);
  if (moss && !p.IsLE()) return true;
  Bytes own;
  const std::string why = programs ? ConvertProgramRecord(record, p.ProgramRecordLength(), own)
                                   : ConvertCombiRecord(record, p.CombiRecordLength(), own);
  if (why.empty()) {
    record = std::move(own);
    return true;
  }
  // The text is built before the clear because it needs the size of the record refused. The
  // converter's own reason serves only as the sign of failure.
  if (fault) *fault = OtherModelFormFault(p, programs, record.size());
  record.clear();
  return false;
}

std::vector<int> SizesOf(const auto& sizes) { return std::vector<int>(sizes.begin(), sizes.end()); }

}  // namespace

// The && keeps the order: conversion sees only a record that passed ProgramRecordFault, and a
// fault from the first step is not overwritten by the second.
bool ParseSingleProgramFile(std::string_view file, const ModelProfile& p, Bytes& record, std::string* fault) {
  return ParseSingleItem(file, p, kFnCurrentProgram, kFnProgramBank, SizesOf(form::kProgramSizes),
                         &ProgramRecordFault, record, fault) &&
         IntoModelForm(p, true, record, fault);
}

bool ParseSingleCombiFile(std::string_view file, const ModelProfile& p, Bytes& record, std::string* fault) {
  return ParseSingleItem(file, p, kFnCurrentCombi, kFnCombiBank, SizesOf(form::kCombiSizes), &CombiRecordFault,
                         record, fault) &&
         IntoModelForm(p, false, record, fault);
}

// Raw files only, with no dump form. The kit is checked in the file's own bytes, so `record` stays
// empty unless it passes.
bool ParseSingleDrumKitFile(std::string_view file, Bytes& record, std::string* fault) {
  record.clear();
  if (fault) fault->clear();
  if (file.size() != static_cast<std::size_t>(form::kDrumKit)) return false;
  std::string why = DrumKitRecordFault(file);
  if (!why.empty()) {
    if (fault) *fault = std::move(why);
    return false;
  }
  record.assign(file);
  return true;
}

// The bank decides the record size expected. The head bytes of a dump that follow the function
// byte are not read, so the records belong to the bank the caller names, whatever the file says.
bool ParseProgramBankFile(std::string_view file, const ModelProfile& p, int bank, std::vector<Bytes>& records) {
  records.clear();
  const int size = ProgramBankRecordSize(p, bank);
  if (size <= 0) return false;
  Bytes data;
  if (!RawOrSysExData(file, p, kFnProgramBank, {form::BankSize(size)}, data)) return false;
  records = Cut(data, TritonImage::kSlots, size);
  return true;
}

bool ParseCombiBankFile(std::string_view file, const ModelProfile& p, int bank, std::vector<Bytes>& records) {
  records.clear();
  const int size = CombiBankRecordSize(p, bank);
  if (size <= 0) return false;
  Bytes data;
  if (!RawOrSysExData(file, p, kFnCombiBank, {form::BankSize(size)}, data)) return false;
  records = Cut(data, TritonImage::kSlots, size);
  return true;
}

bool ParseDrumKitBankFile(std::string_view file, const ModelProfile& p, std::vector<Bytes>& kits) {
  kits.clear();
  Bytes data;
  if (!RawOrSysExData(file, p, kFnDrumKits, DrumKitBankRawSizes(p), data)) return false;
  // The file may hold more or fewer kits than the model has user places. With 48 places, a file of
  // 64 kits gives the first 48, and one of 16 gives 16.
  kits = Cut(data, std::min(p.UserDrumKitCount(), static_cast<int>(data.size()) / form::kDrumKit), form::kDrumKit);
  return true;
}

bool ParsePatternBankFile(std::string_view file, const ModelProfile& p, std::vector<Bytes>& patterns) {
  patterns.clear();
  Bytes data;
  if (!RawOrSysExData(file, p, kFnPatterns, {p.UserPatternCount() * form::kPattern}, data)) return false;
  patterns = Cut(data, p.UserPatternCount(), form::kPattern);
  return true;
}

// Only the length is checked, and only the raw form is read; a profile with no global size refuses
// every file.
bool ParseGlobalFile(std::string_view file, const ModelProfile& p, Bytes& global) {
  global.clear();
  if (p.GlobalDataSize <= 0 || file.size() != static_cast<std::size_t>(p.GlobalDataSize)) return false;
  global.assign(file);
  return true;
}

// Any outcome other than a full read within the cap, kPartFileCap, comes back as plain false.
bool ReadFileText(const fs::path& path, Bytes& text) {
  return ReadFileUpTo(path, text, kPartFileCap) == CappedRead::Read;
}

// --- Writers ----------------------------------------------------------------

namespace {

// The records of a bank joined in slot order, each at the bank's record size
// on the model; a slot holding nothing or a record of another size is not
// written in another's place: "" and `why` names it.
Bytes BankData(const ModelProfile& p, const TritonImage& image, bool programs, int bank, std::string* why) {
  if (why) why->clear();
  const int size = programs ? ProgramBankRecordSize(p, bank) : CombiBankRecordSize(p, bank);
  // A bank with no record size gives "" with `why` left empty, unlike a bad slot, which is named.
  if (size <= 0) return {};
  Bytes out;
  out.reserve(static_cast<std::size_t>(form::BankSize(size)));
  for (int k = 0; k < TritonImage::kSlots; ++k) {
    const Bytes& r = programs ? image.Program(bank, k) : image.Combi(bank, k);
    // Equal sizes are what keep slot k at offset k * size, where the bank readers cut it out
    // again. One bad slot therefore drops the whole bank.
    if (static_cast<int>(r.size()) != size) {
      if (why) *why = BankSlotFault(p, programs, bank, k, size, r.size());
      return {};
    }
    out += r;
  }
  return out;
}

// The `count` numbered items places 0 .. count - 1 hold (`at`), joined, each
// of `size` bytes; "" and `why` at the first place that holds none.
Bytes NumberedItemsData(int count, int size, const std::function<const Bytes&(int)>& at, const char* word,
                        const char* whole, std::string* why) {
  if (why) why->clear();
  Bytes out;
  out.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(size));
  for (int n = 0; n < count; ++n) {
    const Bytes& item = at(n);
    if (item.size() != static_cast<std::size_t>(size)) {
      if (why) *why = std::string(word) + " " + Digits3(n) + " holds nothing: " + whole + " are not held whole";
      return {};
    }
    out += item;
  }
  return out;
}

}  // namespace

// Separates an empty slot from one holding a record of another size, as the two need different
// words.
std::string BankSlotFault(const ModelProfile& p, bool programs, int bank, int slot, int slotSize, std::size_t held) {
  if (held == 0)
    return std::string(programs ? "program " : "combination ") + ImageSlotName(p, programs, bank, slot) +
           " holds nothing: " + ImageBankName(p, programs, bank) + " is not held whole";
  return OtherSizeSlotFault(p, programs, bank, slot, slotSize, held);
}

Bytes ProgramBankData(const ModelProfile& p, const TritonImage& image, int bank, std::string* why) {
  return BankData(p, image, true, bank, why);
}

Bytes CombiBankData(const ModelProfile& p, const TritonImage& image, int bank, std::string* why) {
  return BankData(p, image, false, bank, why);
}

Bytes DrumKitBankData(const ModelProfile& p, const TritonImage& image, std::string* why) {
  // The lambda spells out its reference return type: without it the kit would be returned as a
  // copy, and the reference std::function hands on would point to a destroyed object.
  return NumberedItemsData(
      p.UserDrumKitCount(), form::kDrumKit, [&](int k) -> const Bytes& { return image.DrumKit(k); }, "drum kit",
      "the drum kits", why);
}

// Place n of the file is pattern FirstUserPattern + n of the image, so patterns before the first
// user one are left out.
Bytes PatternBankData(const ModelProfile& p, const TritonImage& image, std::string* why) {
  return NumberedItemsData(
      p.UserPatternCount(), form::kPattern,
      [&](int n) -> const Bytes& { return image.Pattern(p.FirstUserPattern + n); }, "user pattern",
      "the user patterns", why);
}

Bytes GlobalDataAtModelSize(const ModelProfile& p, std::string_view global) {
  return TakeGlobalData(global, {}, p.GlobalDataSize).Data;
}

// A record that is neither the model's length nor a MOSS program on a model other than the LE
// gives empty bytes. In a dump the single head byte is 1 for MOSS and 0 otherwise.
Bytes BuildSingleProgramFile(const ModelProfile& p, std::string_view record, bool sysex) {
  const int n = static_cast<int>(record.size());
  const bool moss = !p.IsLE() && n == form::kMossProgram;
  if (n != p.ProgramRecordLength() && !moss) return {};
  if (!sysex) return Bytes(record);
  return BuildSysExMessage(p, kFnCurrentProgram, rec::Of({moss ? 1 : 0}), record);
}

Bytes BuildSingleCombiFile(const ModelProfile& p, std::string_view record, bool sysex) {
  if (static_cast<int>(record.size()) != p.CombiRecordLength()) return {};
  if (!sysex) return Bytes(record);
  return BuildSysExMessage(p, kFnCurrentCombi, rec::Of({0}), record);
}

namespace {
// The three bytes after the function byte of the bank files this program saves.
Bytes BankFileHead() { return rec::Of({0x00, 0x01, 0x00}); }
}  // namespace

// Empty data passes through unwrapped, so a bank refused by BankData stays empty instead of
// becoming a dump with no records. The three head bytes are the same for every bank and put the
// data at byte 9, where the bank readers expect it.
Bytes BankDataFile(const ModelProfile& p, bool programs, Bytes data, bool sysex) {
  if (data.empty() || !sysex) return data;
  return BuildSysExMessage(p, programs ? kFnProgramBank : kFnCombiBank, BankFileHead(), data);
}

}  // namespace pel
