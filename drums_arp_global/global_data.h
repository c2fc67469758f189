// The global settings record: one accessor over the editor's global data
// (bytes, signed bytes, bits, names) that every global window uses, the texts
// of its fields, category renaming, the audio inputs and the user scales.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/bytes.h"
#include "app/record_layouts.h"

namespace pel {

class Application;
struct ModelProfile;
class TritonImage;

// The field positions are app/record_layouts.h.

// Reads and writes one global record: a record of the caller's own, or the
// editor's global data, whose every write goes through the image's gate.
// Positions outside the record read as 0 and take no writes.
class GlobalDataAccess {
 public:
  explicit GlobalDataAccess(Bytes& record) : own_(&record) {}
  explicit GlobalDataAccess(TritonImage& image) : image_(&image) {}
  bool Has(int pos) const { return rec::Has(Record(), pos); }
  int Byte(int pos) const { return rec::Get(Record(), pos); }
  // Signed fields: a byte above 99 reads as the byte minus 256.
  int Signed(int pos) const {
    const int v = Byte(pos);
    return v > 99 ? v - 256 : v;
  }
  // Stores a value; a negative one as value + 256.
  void Set(int pos, int value) {
    Write([&](Bytes& r) { rec::Set(r, pos, value < 0 ? value + 256 : value); });
  }
  int Bit(int pos, int bit) const { return rec::GetBits(Record(), pos, bit, 1); }
  void SetBit(int pos, int bit, int on) {
    Write([&](Bytes& r) { rec::SetBits(r, pos, bit, 1, on ? 1 : 0); });
  }
  // A 16-character name (blank-padded or cut).
  std::string Name(int pos) const { return rec::Mid(Record(), pos, 16); }
  void SetName(int pos, std::string_view text);
  const Bytes& Record() const;

 private:
  template <typename F>
  void Write(F&& write) {
    if (own_) {
      write(*own_);
      return;
    }
    Bytes record = Record();
    write(record);
    PutBack(std::move(record));
  }
  void PutBack(Bytes record);

  Bytes* own_ = nullptr;
  TritonImage* image_ = nullptr;
};

// The editor's global record.
GlobalDataAccess GlobalData(Application& app);

// Texts of the fields.
const std::array<const char*, 11>& FootSwitchAssignTexts();
const std::array<const char*, 12>& PedalAssignTexts();
// Master tune: clamped to -50..+50 after the signed read.
int MasterTuneOf(const GlobalDataAccess& g);

// Renames category `row` (0-15) of the program (kind 0) or combination
// (kind 1) categories: the record and the name table. Returns the stored
// name; an unknown kind or row changes nothing and gives "".
std::string RenameCategory(Application& app, int kind, int row, std::string_view text);

// Audio inputs shown by the model: 2 (850-byte records), 4 on the Extreme,
// 6 on the Studio.
int AudioInputColumns(const ModelProfile& p);
const std::array<const char*, 6>& AudioInputCaptions();
// The text of audio byte k (0-4) with value v.
std::string AudioValueText(int k, int v);

}  // namespace pel
