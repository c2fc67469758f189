// The global settings record: one accessor over the editor's global data
// (bytes, signed bytes, bits, names) that every global window uses, the texts
// of its fields, category renaming, the audio inputs and the user scales.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/bytes.h"

namespace pel {

class Application;
struct ModelProfile;
class TritonImage;

// Field positions (1-based).
inline constexpr int kGlobalMasterTune = 1;
inline constexpr int kGlobalTranspose = 2;
inline constexpr int kGlobalVelocityCurve = 3;
inline constexpr int kGlobalAfterTouchCurve = 4;
inline constexpr int kGlobalSwitches = 5;  // bits 0 foot switch, 1 damper, 2 convert, 3 / 4 auto arpeggiator
inline constexpr int kGlobalFootSwitchAssign = 6;
inline constexpr int kGlobalPedalAssign = 7;
inline constexpr int kGlobalProgramCategories = 329;
inline constexpr int kGlobalCombiCategories = 585;
inline constexpr int kGlobalAudioInputs = 841;
// Byte 1 of the 16-character name of category `row` (0-15) of the programs
// or, `combis`, of the combinations.
inline constexpr int GlobalCategoryNameByte(bool combis, int row) {
  return (combis ? kGlobalCombiCategories : kGlobalProgramCategories) + 16 * row;
}
// User octave scale n (0-15), note k (0-11); all-note scale note m (0-127).
inline constexpr int OctaveScaleByte(int n, int k) { return 9 + 12 * n + k; }
inline constexpr int AllNoteScaleByte(int m) { return 201 + m; }
// Byte k (0 level, 1 pan, 2 send 1, 3 send 2, 4 bus) of audio input j (0-5).
inline constexpr int AudioInputByte(int j, int k) { return kGlobalAudioInputs + 5 * j + k; }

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

// A 16-character category name: cut, or filled with blanks.
std::string CategoryNameText(std::string_view text);
// Category `row`'s name (GlobalCategoryNameByte) as a global record holds it;
// shorter, or empty, past the record's end.
std::string GlobalCategoryName(std::string_view global, bool combis, int row);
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
