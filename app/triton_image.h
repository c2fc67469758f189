// One whole instrument memory: program and combination banks, drum kits,
// user arpeggio patterns and global data, with their present flags.
//
// The image keeps its records to itself. Anyone may read them; a record
// enters only through the image's gate (the Put members), which checks it
// against the form of the slot it goes into before anything is placed:
// - the record size that bank holds on this model in this image: programs
//   of the model's size (444 bytes on the Triton LE in the editor's image,
//   540 in a full image), MOSS programs (604 bytes) in bank F of the
//   five-IFX models and only there, combinations of 448 bytes (352 on the
//   LE's editor image), kits of 4112 bytes, patterns of 320;
// - the record rule of its part (app/record_rules.h);
// - global data: the model's size in the editor's image, 850 or 870 bytes
//   (as their file held them) in a full image.
// A bank goes in whole or not at all; so do the slots given together for a
// bank held in part (a PCG file's bank of fewer than 128 programs): the
// slots not given keep what they held, and a slot that held nothing still
// holds nothing. A refusal says why (the slot as the windows number it and
// what is wrong) and leaves the image as it was; the road that brought the
// record says it, once.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/bytes.h"
#include "app/model_profile.h"
#include "app/record_forms.h"

namespace pel {

// How an image holds its records: Full for the Bank Manager's images (and
// what the files hold: 540-byte programs and 448-byte combinations on every
// model), Model for the editor's image (the served model's own records,
// the compact 444/352-byte forms on the Triton LE).
enum class RecordWidth { Full, Model };

class TritonImage {
 public:
  // Program banks: internal 0 .. ProgramBankCount - 1, the GM bank at
  // ProgramBankCount, the EXB banks after it (up to eight: 7-14 on the Rack),
  // then the nine GM variation banks and the GM drum bank (15-24). Use the
  // bank index functions below rather than numbers.
  static constexpr int kProgramBanks = 25;
  // Combination banks: internal, then the EXB banks from CombiBankCount.
  static constexpr int kCombiBanks = 21;
  static constexpr int kSlots = form::kBankSlots;
  static constexpr int kMaxDrumKits = 1000;
  static constexpr int kMaxPatterns = 1000;

  // An image of the model that holds nothing yet: no bank, kit, pattern or
  // global data present. The image keeps its own copy of the profile: the
  // form of its slots is the form of the model it was made for, for its
  // whole life, whatever becomes of the profile it was made from.
  TritonImage(const ModelProfile& p, RecordWidth width);
  TritonImage(const TritonImage&) = default;
  TritonImage(TritonImage&&) noexcept = default;
  // An image is replaced whole only by one of its own form (TakeWhole).
  TritonImage& operator=(const TritonImage&) = delete;
  TritonImage& operator=(TritonImage&&) = delete;

  // The model the image was made for: what its slots hold and how the
  // windows name them. (Its header and category names are those of the
  // moment it was made: what goes to the instrument takes the program's own.)
  const ModelProfile& Profile() const { return profile_; }
  RecordWidth Width() const { return width_; }
  // True while no slot, kit, pattern or global data holds anything.
  bool HoldsNothing() const;
  // An image that holds nothing yet is made anew for `p` (the model chosen
  // at start-up, after the image was built); one that holds records keeps
  // its form: false, and nothing changes.
  bool TakeModel(const ModelProfile& p);

  // --- What it holds ----------------------------------------------------------
  // Bounds-checked: a bank or slot outside the image reads empty.
  const Bytes& Program(int bank, int slot) const;
  const Bytes& Combi(int bank, int slot) const;
  // A whole bank's 128 slots; an empty list for a bank outside the image.
  const std::vector<Bytes>& ProgramBank(int bank) const;
  const std::vector<Bytes>& CombiBank(int bank) const;
  bool ProgramBankPresent(int bank) const;
  bool CombiBankPresent(int bank) const;
  // Kits by number from 0 (the user kits, then on the editor's image the
  // ROM kits after them); empty for a number that holds none.
  const Bytes& DrumKit(int kit) const;
  // The last user kit place: the model's, for the image's whole life (no
  // file read or dump moves it). A place may hold nothing.
  int LastDrumKit() const { return profile_.LastUserDrumKit; }
  int DrumKitPlaces() const { return profile_.UserDrumKitCount(); }
  bool DrumKitsPresent() const { return drumKitsPresent_; }
  // Patterns by absolute number (user pattern n at FirstUserPattern + n).
  const Bytes& Pattern(int pattern) const;
  // The last user pattern place, the model's likewise.
  int LastPattern() const { return profile_.LastUserPattern; }
  int PatternPlaces() const { return profile_.UserPatternCount(); }
  bool PatternsPresent() const { return patternsPresent_; }
  const Bytes& GlobalData() const { return global_; }
  bool GlobalPresent() const { return globalPresent_; }

  static bool ValidProgramCell(int bank, int slot) { return bank >= 0 && bank < kProgramBanks && slot >= 0 && slot < kSlots; }
  static bool ValidCombiCell(int bank, int slot) { return bank >= 0 && bank < kCombiBanks && slot >= 0 && slot < kSlots; }
  static bool ValidDrumKit(int kit) { return kit >= 0 && kit < kMaxDrumKits; }
  static bool ValidPattern(int pattern) { return pattern >= 0 && pattern < kMaxPatterns; }

  // --- The form of its slots ------------------------------------------------------
  // The record size every slot of a bank holds in this image; 0 outside.
  int ProgramSlotSize(int bank) const;
  int CombiSlotSize(int bank) const;
  // "" when the bank's slots take the record; else what is wrong with it,
  // e.g. "the type of insert effect 2 is 117 (effect types run to 102)" or
  // "it is a program of 540 bytes; Bank F holds MOSS programs of 604 bytes".
  std::string ProgramFault(int bank, std::string_view record) const;
  std::string CombiFault(int bank, std::string_view record) const;
  // "" when a bank's slots hold records of `recordSize` bytes, else what a
  // bank of such records is: "it holds programs of 540 bytes; Bank F holds
  // MOSS programs of 604 bytes".
  std::string BankSizeFault(bool programs, int bank, std::size_t recordSize) const;
  // What PutProgramBank / PutCombiBank would refuse in `records`, "" when
  // nothing: a road checks before it asks its question.
  std::string ProgramBankFault(int bank, const std::vector<Bytes>& records) const { return BankFault(true, bank, records); }
  std::string CombiBankFault(int bank, const std::vector<Bytes>& records) const { return BankFault(false, bank, records); }
  // What PutProgramSlots / PutCombiSlots would refuse in `records`, "" when nothing.
  std::string ProgramSlotsFault(int bank, const std::map<int, Bytes>& records) const {
    return SlotsFault(true, bank, records);
  }
  std::string CombiSlotsFault(int bank, const std::map<int, Bytes>& records) const {
    return SlotsFault(false, bank, records);
  }
  static std::string DrumKitFault(std::string_view kit);
  static std::string PatternFault(std::string_view pattern);
  std::string GlobalFault(std::string_view global) const;

  // --- The gate ---------------------------------------------------------------------
  // Each returns "" when the records were placed, else why not, the slot
  // named as the windows number it: "in program A002, the type of insert
  // effect 1 is 120 (effect types run to 102)", "in drum kit 003, key 36:
  // ...", or for a bank of records of another size "it holds programs of
  // 540 bytes; Bank F holds MOSS programs of 604 bytes". A refusal changes
  // nothing.
  std::string PutProgram(int bank, int slot, Bytes record);
  // Exactly 128 records; marks the bank present (but a GM bank: the GM
  // banks are the instrument's own, held but never present).
  std::string PutProgramBank(int bank, std::vector<Bytes> records);
  std::string PutCombi(int bank, int slot, Bytes record);
  std::string PutCombiBank(int bank, std::vector<Bytes> records);
  // Records for some slots of one bank, by slot number (at least one): each
  // replaces its slot, every slot not given keeps what it held (one that
  // held nothing still holds nothing: the bank is then held in part). All or
  // none are placed; marks the bank present as PutProgramBank does.
  std::string PutProgramSlots(int bank, std::map<int, Bytes> records);
  std::string PutCombiSlots(int bank, std::map<int, Bytes> records);
  // One kit by number (0 .. kMaxDrumKits - 1).
  std::string PutDrumKit(int kit, Bytes record);
  // User kits by number (0 .. LastDrumKit): each replaces its place, every
  // other place keeps what it holds (the ROM kits after the user kits too),
  // and the kits are present. A number that is no user kit place, or a
  // kit of no kit's form, is refused and nothing changes; so is no kit at
  // all. (Roads place through PlaceNumberedItems, app/item_placement.h,
  // which names what has no place.)
  std::string PutNumberedDrumKits(std::map<int, Bytes> kits);
  // Kits 0 .. n - 1, the same way.
  std::string PutDrumKits(std::vector<Bytes> kits);
  // One pattern by absolute number.
  std::string PutPattern(int pattern, Bytes record);
  // User patterns by number (0 .. LastPattern), the same way.
  std::string PutNumberedPatterns(std::map<int, Bytes> patterns);
  // User patterns 0 .. n - 1.
  std::string PutPatterns(std::vector<Bytes> patterns);
  std::string PutGlobal(Bytes global);
  // The image holds no more of a part (the Bank Manager's Remove, a file
  // read without it): its records go and its flag is cleared.
  void DropProgramBank(int bank);
  void DropCombiBank(int bank);
  void DropDrumKits();
  void DropPatterns();
  void DropGlobal();
  // --- Places edited since the instrument's ---------------------------------
  // A program or combination slot, a kit, a pattern or the global data
  // counts as edited from the moment a record other than the one it holds
  // enters it, by any road (a paste, Insert Initial, an exchange, a file or
  // library loaded, a dump sent in), until it is settled: by the receive
  // road once the instrument's dump of it is taken, by a write's road once
  // the instrument acknowledged the slot's write. The working store keeps
  // the marks over a restart. A dump no request owns asks before it
  // replaces an edited place. Entering the record a place holds marks
  // nothing, and a place brought back to what it held before its first
  // change (a slider dragged and let go where it was) is no longer edited;
  // a place dropped holds nothing to lose: it is settled. The GM banks are
  // the instrument's own: never edited.
  bool ProgramEdited(int bank, int slot) const { return editedPrograms_.count({bank, slot}) != 0; }
  bool CombiEdited(int bank, int slot) const { return editedCombis_.count({bank, slot}) != 0; }
  bool DrumKitEdited(int kit) const { return editedKits_.count(kit) != 0; }
  bool PatternEdited(int pattern) const { return editedPatterns_.count(pattern) != 0; }  // absolute number
  bool GlobalEdited() const { return !editedGlobal_.empty(); }
  void SettleProgram(int bank, int slot) { Count(editedPrograms_.erase(std::pair{bank, slot})); }
  void SettleCombi(int bank, int slot) { Count(editedCombis_.erase(std::pair{bank, slot})); }
  void SettleDrumKit(int kit) { Count(editedKits_.erase(kit)); }
  void SettlePattern(int pattern) { Count(editedPatterns_.erase(pattern)); }
  void SettleGlobal() { Count(std::exchange(editedGlobal_, {}).size()); }
  void SettleAll();
  // Every mark at once, for the store: slots as (image bank, slot), kits by
  // number, patterns by absolute number.
  struct EditedPlaces {
    std::set<std::pair<int, int>> Programs, Combis;
    std::set<int> Kits, Patterns;
    bool Global = false;
    bool operator==(const EditedPlaces&) const = default;
  };
  EditedPlaces Edited() const;
  // The marks given replace the image's (a place outside the image, or in
  // a GM bank, is left out); what those places held before is not known.
  void TakeEdited(const EditedPlaces& places);
  // "" when every slot of every bank, kit and pattern the image holds, and
  // its global data, is of the form its slot holds; else the first that is
  // not (a slot that holds nothing, of a bank held in part too, is no
  // fault). What the gate keeps true, for the checks of every road.
  std::string FormFault() const;
  // Another image of the same model and width replaces this one whole
  // (every record, flag and title); one of another form is refused.
  std::string TakeWhole(TritonImage other);

  // How many times a record or a mark of the image changed (a record
  // placed, a part dropped, a place marked or settled): the working store
  // keeps up with the editor's image by it (banks/store_keeper.h).
  std::uint64_t Changes() const { return changes_; }
  // Each record place's stamp: it changes whenever the record the place
  // holds changes, by whatever road (every record enters through the gate,
  // which stamps it), and only then. Stamps are drawn from one count shared
  // by every image of the program, so two places, of one image or of two,
  // hold the same stamp only where one's record is the other's copy. A
  // place that never held a record holds stamp 0. The working store
  // checksums again only the records whose stamps changed
  // (banks/working_store.h).
  // Outside the image: 0.
  std::uint64_t ProgramStamp(int bank, int slot) const;
  std::uint64_t CombiStamp(int bank, int slot) const;
  std::uint64_t DrumKitStamp(int kit) const;
  std::uint64_t PatternStamp(int pattern) const;  // absolute number
  std::uint64_t GlobalStamp() const { return globalStamp_; }

  // --- What the image was read from and shows (no records) --------------------
  int DrumKitSectionLength = 0;
  int PatternSectionLength = 0;
  int GlobalSize = 0;
  int ShownProgramBank = 0, ShownCombiBank = 0;
  std::string FileTitle, ProgramBankTitle, CombiBankTitle, DrumKitTitle, PatternTitle, GlobalTitle;
  // The last MOSS bank file (bank F) read or written: a save of each kind
  // proposes a name of its own kind.
  std::string MossBankTitle;
  // What the file the image was just read from held that it has no place for
  // (banks of another model), for the one message said when the image is
  // taken; empty when it held nothing of the kind.
  std::string LeftOutNote;

 private:
  std::string BankFault(bool programs, int bank, const std::vector<Bytes>& records) const;
  std::string SlotsFault(bool programs, int bank, const std::map<int, Bytes>& records) const;

  ModelProfile profile_;
  RecordWidth width_;
  std::vector<std::vector<Bytes>> programs_;  // [bank][slot]
  std::vector<bool> programPresent_;
  std::vector<std::vector<Bytes>> combis_;
  std::vector<bool> combiPresent_;
  std::vector<Bytes> drumKits_;
  bool drumKitsPresent_ = false;
  std::vector<Bytes> patterns_;
  bool patternsPresent_ = false;
  Bytes global_;
  bool globalPresent_ = false;
  std::uint64_t changes_ = 0;
  // The stamps of the places above, place for place.
  std::vector<std::vector<std::uint64_t>> programStamps_, combiStamps_;
  std::vector<std::uint64_t> drumKitStamps_, patternStamps_;
  std::uint64_t globalStamp_ = 0;
  // The one door by which a place takes a record: `record` replaces what
  // the place `at` holds, and its `stamp` changes when they differ.
  static void Enter(Bytes& at, std::uint64_t& stamp, Bytes record);
  // Counts a change when `n` (places settled) is not 0.
  void Count(std::size_t n) { changes_ += n != 0 ? 1 : 0; }
  // (A slot that takes another record is marked here, at the gate.)
  void MarkSlot(bool programs, int bank, int slot, const Bytes& held, const Bytes& coming);
  // Each edited place with what it held before its first change (none when
  // the marks came from the store). The global data are place 0 of theirs.
  using Before = std::optional<Bytes>;
  std::map<std::pair<int, int>, Before> editedPrograms_, editedCombis_;
  std::map<int, Before> editedKits_, editedPatterns_, editedGlobal_;
};

// Where the banks lie in a TritonImage: the one place that maps bank kinds to
// image bank indexes.
//
// GM bank number g: 0 the GM bank, 1-9 the variation banks, 10 the GM drum bank.
inline constexpr int kGmDrumBank = 10;
inline constexpr int kFirstGmVariationImageBank = 15;  // GM variation 1

int GmBankImageIndex(const ModelProfile& p);             // the GM bank
int GmImageBank(const ModelProfile& p, int g);           // GM bank g (0-10), -1 outside
int GmBankNumberOfImageBank(const ModelProfile& p, int bank);  // g, or -1 for a non-GM bank
int ExbProgramImageBank(const ModelProfile& p, int i);   // EXB program bank i, -1 outside
int ExbCombiImageBank(const ModelProfile& p, int i);     // EXB combination bank i, -1 outside
int ExbNumberOfProgramImageBank(const ModelProfile& p, int bank);  // i, or -1
int ExbNumberOfCombiImageBank(const ModelProfile& p, int bank);    // i, or -1
// The image bank of a bank as dumps and requests number it: the internal
// banks as they are, the EXB banks after them; -1 for a bank the model does
// not have.
int ProgramImageBankOfSysex(const ModelProfile& p, int sysexBank);
int CombiImageBankOfSysex(const ModelProfile& p, int sysexBank);
inline constexpr int kMossBank = 5;                      // bank F on the five-IFX models
bool IsMossBank(const ModelProfile& p, int bank);

// The record size every slot of the editor's image bank holds: 444 / 352 on
// the Triton LE, 604 in the MOSS bank F, else 540 / 448; 0 for a bank
// outside the image.
int ProgramBankRecordSize(const ModelProfile& p, int bank);
int CombiBankRecordSize(const ModelProfile& p, int bank);
// What slot `slot` of a bank of `slotSize`-byte records says of a record of
// `size` bytes: "in program A005, it is a program of 444 bytes; Bank A holds
// programs of 540 bytes".
std::string OtherSizeSlotFault(const ModelProfile& p, bool programs, int bank, int slot, int slotSize,
                               std::size_t size);
// What the model says of a program (combination) of `size` bytes that has no
// form it holds: "it is a MOSS program of 604 bytes; the Triton LE holds
// programs of 444 bytes".
std::string OtherModelFormFault(const ModelProfile& p, bool programs, std::size_t size);

// A bank as the windows name it in a sentence: "Bank A", "Bank F" (MOSS),
// "Bank EXB-A" ("Bank H" on the Triton Extreme), "Bank GM", "GM variation
// bank 3", "GM drum bank".
std::string ImageBankName(const ModelProfile& p, bool programs, int bank);
// A slot as the bank windows number it: "A000", "F127", "A000" of an EXB
// bank as "EXB-A000" ("H000" on the Triton Extreme), "g001" in a GM bank.
std::string ImageSlotName(const ModelProfile& p, bool programs, int bank, int slot);

}  // namespace pel
