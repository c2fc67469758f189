/*
 * Moves banks, drum kits, patterns and globals between an image and flat byte strings or a second
 * image, changing record widths on the way. Reading out widens compact records to full ones;
 * storing hands records to the image's Put methods, whose returned text is the reason for a
 * refusal and is empty on success. Programs and combinations travel as whole banks of 128 or
 * singly, while kits and patterns are numbered items that pass through a placement step or a
 * direct copy. The last part words the messages for parts an image lacks.
 */
#include "files/image_parts.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "app/bank_files.h"
#include "app/file_dialog.h"
#include "app/initial_records.h"
#include "app/item_placement.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/record_conversion.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "files/bank_order.h"
#include "files/combi_with_programs.h"

namespace pel {

namespace {

// Joins pieces of one string in a few partial strings, so a bank is never
// built by growing one string record by record.
Bytes JoinRecords(int count, int size, const std::function<Bytes(int)>& record) {
  Bytes out;
  out.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(std::max(size, 0)));
  for (int k = 0; k < count; ++k) out += record(k);
  return out;
}

// The widening / narrowing of a whole bank of `count` records.
Bytes ConvertBankRecords(std::string_view data, int from, Bytes (*fit)(std::string_view)) {
  Bytes out;
  // Callers pass a string whose length is exactly one bank, so the division leaves no remainder; a
  // partial record at the end would be dropped.
  const std::size_t n = data.size() / static_cast<std::size_t>(from);
  for (std::size_t k = 0; k < n; ++k) out += fit(data.substr(k * static_cast<std::size_t>(from), static_cast<std::size_t>(from)));
  return out;
}

}  // namespace

// Through the one conversion of each part (app/record_forms.h); a record
// that has no form of the size stays as it is, for its gate to refuse.
Bytes ConvertProgramToFull(std::string_view record) {
  // The copy is the answer for records that are not compact, so full and MOSS programs come back
  // unchanged and widening twice does no harm.
  Bytes out(record);
  if (record.size() == static_cast<std::size_t>(form::kLeProgram)) ConvertProgramRecord(record, form::kProgram, out);
  return out;
}

Bytes ConvertCombiToFull(std::string_view record) {
  Bytes out(record);
  if (record.size() == static_cast<std::size_t>(form::kLeCombi)) ConvertCombiRecord(record, form::kCombi, out);
  return out;
}

Bytes ConvertProgramToCompact(std::string_view record) {
  Bytes out(record);
  if (record.size() == static_cast<std::size_t>(form::kProgram)) ConvertProgramRecord(record, form::kLeProgram, out);
  return out;
}

Bytes ConvertCombiToCompact(std::string_view record) {
  Bytes out(record);
  if (record.size() == static_cast<std::size_t>(form::kCombi)) ConvertCombiRecord(record, form::kLeCombi, out);
  return out;
}

Bytes ConvertProgramForWidth(const ModelProfile& p, std::string_view record, RecordWidth width) {
  if (width == RecordWidth::Model && p.IsLE()) return ConvertProgramToCompact(record);
  return ConvertProgramToFull(record);
}

Bytes ConvertCombiForWidth(const ModelProfile& p, std::string_view record, RecordWidth width) {
  if (width == RecordWidth::Model && p.IsLE()) return ConvertCombiToCompact(record);
  return ConvertCombiToFull(record);
}

// --- Into a slot's form -------------------------------------------------------

std::string ConvertProgramForSlot(const TritonImage& image, int bank, std::string_view record, Bytes& out) {
  const int size = image.ProgramSlotSize(bank);
  // Empty text from the converter means success, with the fitted record in out. A bank without a
  // slot size skips the conversion and goes straight to the image for the reason.
  if (size > 0 && ConvertProgramRecord(record, size, out).empty()) return {};
  // The bank says what it holds (a record of its size has converted).
  return image.ProgramFault(bank, record);
}

std::string ConvertCombiForSlot(const TritonImage& image, int bank, std::string_view text, Bytes& out) {
  const int size = image.CombiSlotSize(bank);
  if (size == 0) return image.CombiFault(bank, text);
  return ConvertBareCombi(text, size, out);
}

// --- Part strings -----------------------------------------------------------

namespace {

// A bank's records as full records (a compact one widened; a MOSS program as
// it is), or "" and `why` for a slot that holds no record of the bank's form.
Bytes BankPartData(const TritonImage& image, bool programs, int bank, std::string* why) {
  if (why) why->clear();
  const int slotSize = programs ? image.ProgramSlotSize(bank) : image.CombiSlotSize(bank);
  if (slotSize == 0) {
    if (why) *why = std::string("the image has no ") + (programs ? "program" : "combination") + " bank " + std::to_string(bank);
    return {};
  }
  const bool moss = slotSize == form::kMossProgram;
  // The size in the part string, not in the image: a compact slot still gives a full record, while
  // a MOSS bank keeps its own size.
  const int size = programs ? (moss ? form::kMossProgram : form::kProgram) : form::kCombi;
  // All slots are checked before any is joined, because a record in the string is found by its
  // offset: one of the wrong size would shift every later one.
  for (int k = 0; k < TritonImage::kSlots; ++k) {
    const Bytes& held = programs ? image.Program(bank, k) : image.Combi(bank, k);
    if (held.size() == static_cast<std::size_t>(slotSize)) continue;
    if (why) *why = BankSlotFault(image.Profile(), programs, bank, k, slotSize, held.size());
    return {};
  }
  return JoinRecords(TritonImage::kSlots, size, [&](int k) {
    if (!programs) return ConvertCombiToFull(image.Combi(bank, k));
    return moss ? image.Program(bank, k) : ConvertProgramToFull(image.Program(bank, k));
  });
}

}  // namespace

Bytes ProgramBankPartData(const TritonImage& image, int bank, std::string* why) {
  return BankPartData(image, true, bank, why);
}

Bytes CombiBankPartData(const TritonImage& image, int bank, std::string* why) {
  return BankPartData(image, false, bank, why);
}

namespace {

// The records places 0 .. count - 1 hold, from place 0 up to the first that
// holds none; `left` names the places held after it.
Bytes HeldFromFirst(int count, int size, const std::function<const Bytes&(int)>& at, NumberedItem kind,
                    std::string* left) {
  if (left) left->clear();
  // A place counts as held only when its record has exactly the item's size, so an empty place and
  // one of another size both end the run.
  const auto held = [&](int n) { return at(n).size() == static_cast<std::size_t>(size); };
  int run = 0;
  while (run < count && held(run)) ++run;
  // With places 0, 1 and 3 held out of 6, run is 2, after is {3} and gap is {2, 4, 5}. Trimming
  // gap to the numbers below 3 leaves {2}, the place that explains why 3 is left out. The trimming
  // cannot empty gap, since place run itself is not held and lies before all of after.
  std::vector<int> after, gap;
  for (int n = run; n < count; ++n) (held(n) ? after : gap).push_back(n);
  if (left && !after.empty()) {
    while (!gap.empty() && gap.back() > after.back()) gap.pop_back();
    const char* word = kind == NumberedItem::DrumKit ? "drum kit" : "user pattern";
    *left = std::string(kind == NumberedItem::DrumKit ? "Drum kit" : "User pattern") + (after.size() == 1 ? " " : "s ") +
            NumberRuns(after) + (after.size() == 1 ? " was" : " were") + " not written: " + NumberRuns(gap) +
            (gap.size() == 1 ? " holds" : " hold") + " nothing, and a file holds " + word + "s from 000 on.";
  }
  // Stops at the first hole because the string carries no numbers: WholeRecords numbers records by
  // position, so a record after a hole would come back under a lower number.
  return JoinRecords(run, size, [&](int n) { return at(n); });
}

}  // namespace

Bytes DrumKitPartData(const TritonImage& image, std::string* left) {
  // The reference return type is needed: a lambda returning a copy would leave the std::function
  // handing out a reference to a destroyed temporary.
  return HeldFromFirst(
      image.DrumKitPlaces(), form::kDrumKit, [&](int k) -> const Bytes& { return image.DrumKit(k); },
      NumberedItem::DrumKit, left);
}

// Places count from the first user pattern, so place 0 is pattern FirstUserPattern, and the
// numbers named in left are places too, not pattern numbers of the image.
Bytes PatternPartData(const ModelProfile& p, const TritonImage& image, std::string* left) {
  return HeldFromFirst(
      image.PatternPlaces(), form::kPattern,
      [&](int n) -> const Bytes& { return image.Pattern(p.FirstUserPattern + n); }, NumberedItem::Pattern, left);
}

Bytes GlobalPartData(const TritonImage& image) { return image.GlobalData(); }

// --- Whole banks to full records ---------------------------------------------

Bytes ConvertProgramBankToFull(std::string_view data, Prompts& prompts) {
  // The length alone decides: a full or MOSS bank is copied as it is, a compact one widened, and
  // anything else shows the message and returns an empty string, which callers must take as a
  // refusal.
  const int n = static_cast<int>(data.size());
  if (n == form::kProgramBank || n == form::kMossProgramBank) return Bytes(data);
  if (n == form::kLeProgramBank) return ConvertBankRecords(data, form::kLeProgram, &ConvertProgramToFull);
  prompts.ShowMessage(kInvalidProgramBankMessage);
  return {};
}

Bytes ConvertCombiBankToFull(std::string_view data, Prompts& prompts) {
  const int n = static_cast<int>(data.size());
  if (n == form::kCombiBank) return Bytes(data);
  if (n == form::kLeCombiBank) return ConvertBankRecords(data, form::kLeCombi, &ConvertCombiToFull);
  prompts.ShowMessage(kInvalidCombiBankMessage);
  return {};
}

// --- Storing ------------------------------------------------------------------

std::vector<Bytes> ImageBankRecords(const TritonImage& image, bool programs, std::string_view data) {
  // A bank of 128 full, MOSS or compact records is told by its length.
  const std::size_t n = data.size();
  const auto is = [n](int bankSize) { return n == static_cast<std::size_t>(bankSize); };
  // Size 0 marks a length that fits no bank. The result is then an empty list rather than 128
  // records, so a caller has to look at the count or let the image judge it.
  const int size = programs ? (is(form::kProgramBank)      ? form::kProgram
                               : is(form::kMossProgramBank)    ? form::kMossProgram
                               : is(form::kLeProgramBank) ? form::kLeProgram
                                                             : 0)
                            : (is(form::kCombiBank)      ? form::kCombi
                               : is(form::kLeCombiBank) ? form::kLeCombi
                                                           : 0);
  std::vector<Bytes> records;
  if (size == 0) return records;
  records.reserve(TritonImage::kSlots);
  // A MOSS program keeps its size whatever the width: only compact and full
  // records are fitted.
  for (int k = 0; k < TritonImage::kSlots; ++k) {
    // Mid counts bytes from 1: with 540-byte programs, record 1 starts at 541.
    const Bytes r = rec::Mid(data, 1 + k * size, size);
    records.push_back(programs ? ConvertProgramForWidth(image.Profile(), r, image.Width())
                               : ConvertCombiForWidth(image.Profile(), r, image.Width()));
  }
  return records;
}

// Takes a snapshot of which places are filled; the returned test owns it and no longer reads the
// image. Placement can thus be decided against the state before the items go in.
PlaceHeld ImageItemPlacesHeld(const TritonImage& image, bool kits) {
  const int first = kits ? 0 : image.Profile().FirstUserPattern;
  std::vector<bool> held(static_cast<std::size_t>(std::max(kits ? image.DrumKitPlaces() : image.PatternPlaces(), 0)));
  for (std::size_t n = 0; n < held.size(); ++n) {
    const int place = first + static_cast<int>(n);
    held[n] = !(kits ? image.DrumKit(place) : image.Pattern(place)).empty();
  }
  return [held = std::move(held)](int n) {
    return n >= 0 && static_cast<std::size_t>(n) < held.size() && held[static_cast<std::size_t>(n)];
  };
}

namespace {

// The one placement of numbered items into an image's kit or pattern places.
std::string PlaceImageItems(TritonImage& image, bool kits, std::map<int, Bytes> items, std::string* sentence) {
  ItemPlacement placed = PlaceNumberedItems(std::move(items), kits ? image.DrumKitPlaces() : image.PatternPlaces(),
                                            ImageItemPlacesHeld(image, kits));
  // The sentence has to be made while the placement is still whole, since Taken is moved out of it
  // below.
  const std::string said = ItemPlacementSentence(kits ? NumberedItem::DrumKit : NumberedItem::Pattern, placed);
  // Cleared first and filled only at the end, so after a refusal the caller gets the reason as the
  // return value and an empty sentence.
  if (sentence) sentence->clear();
  if (!placed.Taken.empty())
    if (std::string why = kits ? image.PutNumberedDrumKits(std::move(placed.Taken))
                                          : image.PutNumberedPatterns(std::move(placed.Taken));
        !why.empty())
      return why;
  if (sentence) *sentence = said;
  return {};
}

// The whole records of `size` bytes in data, numbered from 0.
std::map<int, Bytes> WholeRecords(std::string_view data, int size) {
  std::map<int, Bytes> out;
  // Bytes after the last whole record are ignored: two and a half records give items 0 and 1, and
  // empty data gives no items.
  const std::size_t n = data.size() / static_cast<std::size_t>(size);
  for (std::size_t k = 0; k < n; ++k)
    out.emplace(static_cast<int>(k), Bytes(data.substr(k * static_cast<std::size_t>(size), static_cast<std::size_t>(size))));
  return out;
}

}  // namespace

std::string PlaceImageDrumKits(TritonImage& image, std::map<int, Bytes> kits, std::string* sentence) {
  return PlaceImageItems(image, true, std::move(kits), sentence);
}

std::string PlaceImagePatterns(TritonImage& image, std::map<int, Bytes> patterns, std::string* sentence) {
  return PlaceImageItems(image, false, std::move(patterns), sentence);
}

std::string SetImageDrumKits(TritonImage& image, std::string_view data, std::string* sentence) {
  return PlaceImageDrumKits(image, WholeRecords(data, form::kDrumKit), sentence);
}

std::string SetImagePatterns(TritonImage& image, std::string_view data, std::string* sentence) {
  return PlaceImagePatterns(image, WholeRecords(data, form::kPattern), sentence);
}

std::string SetImageGlobal(TritonImage& image, std::string_view data) { return image.PutGlobal(Bytes(data)); }

// --- Single items -------------------------------------------------------------

Bytes GetImageProgram(const TritonImage& image, int bank, int slot) {
  const Bytes& r = image.Program(bank, slot);
  // A MOSS-sized record is handed out only from the MOSS bank; held elsewhere it reads as empty.
  if (r.size() == static_cast<std::size_t>(form::kMossProgram)) return bank == kMossBank ? r : Bytes();
  Bytes wide = ConvertProgramToFull(r);
  // Widening leaves a record that is not compact as it was, so this size test turns an empty slot
  // or an odd record into an empty result.
  return wide.size() == static_cast<std::size_t>(form::kProgram) ? wide : Bytes();
}

std::string SetImageProgram(TritonImage& image, int bank, int slot, std::string_view record) {
  Bytes fitted;
  // A record of no form the slot holds goes to the gate as it is, which
  // says why, naming the slot.
  if (!ConvertProgramForSlot(image, bank, record, fitted).empty()) fitted = Bytes(record);
  return image.PutProgram(bank, slot, std::move(fitted));
}

Bytes GetImageCombi(const TritonImage& image, int bank, int slot) {
  Bytes wide = ConvertCombiToFull(image.Combi(bank, slot));
  return wide.size() == static_cast<std::size_t>(form::kCombi) ? wide : Bytes();
}

std::string SetImageCombi(TritonImage& image, int bank, int slot, std::string_view text) {
  Bytes fitted;
  // An invalid cell goes straight to the image for its refusal, since the steps below use the
  // bank's slot size and the slot's name.
  if (!TritonImage::ValidCombiCell(bank, slot)) return image.PutCombi(bank, slot, Bytes(text));
  if (std::string why = ConvertCombiForSlot(image, bank, text, fitted); !why.empty())
    return "in combination " + ImageSlotName(image.Profile(), false, bank, slot) + ", " + why;
  return image.PutCombi(bank, slot, std::move(fitted));
}

Bytes GetImageDrumKit(const TritonImage& image, int kit) {
  if (!image.DrumKitsPresent()) return {};
  return image.DrumKit(kit);
}

std::string SetImageDrumKit(TritonImage& image, int kit, std::string_view record) {
  if (!image.DrumKitsPresent()) return "the image holds no drum kits";
  return image.PutDrumKit(kit, Bytes(record));
}

Bytes GetImagePattern(const TritonImage& image, int pattern) {
  if (!image.PatternsPresent()) return {};
  return image.Pattern(pattern);
}

std::string SetImagePattern(TritonImage& image, int pattern, std::string_view record) {
  if (!image.PatternsPresent()) return "the image holds no patterns";
  return image.PutPattern(pattern, Bytes(record));
}

// --- Copies -------------------------------------------------------------------

namespace {

// Widens each record whatever the width of the source; a MOSS or empty record is passed on
// unchanged, and it is up to the target's Put method to accept or refuse the bank.
std::vector<Bytes> WidenedBank(const TritonImage& from, bool programs, int bank) {
  std::vector<Bytes> records;
  records.reserve(TritonImage::kSlots);
  for (int k = 0; k < TritonImage::kSlots; ++k)
    records.push_back(programs ? ConvertProgramToFull(from.Program(bank, k)) : ConvertCombiToFull(from.Combi(bank, k)));
  return records;
}

}  // namespace

std::string CopyEditorProgramBank(const TritonImage& from, TritonImage& to, int sourceBank, int targetBank) {
  return to.PutProgramBank(targetBank, WidenedBank(from, true, sourceBank));
}

std::string CopyEditorCombiBank(const TritonImage& from, TritonImage& to, int sourceBank, int targetBank) {
  return to.PutCombiBank(targetBank, WidenedBank(from, false, sourceBank));
}

std::string CopyEditorDrumKits(const TritonImage& from, TritonImage& to, int n) {
  // n is the highest kit number, not a count: 5 covers kits 0 to 5, and empty ones among them are
  // skipped. It is cut to the last place an image can have.
  n = std::min(n, TritonImage::kMaxDrumKits - 1);
  if (n < 0) return "no drum kits";
  std::map<int, Bytes> kits;
  for (int k = 0; k <= n; ++k)
    if (!from.DrumKit(k).empty()) kits.emplace(k, from.DrumKit(k));
  return to.PutNumberedDrumKits(std::move(kits));
}

std::string CopyEditorPatterns(const TritonImage& from, TritonImage& to, int n) {
  const int first = from.Profile().FirstUserPattern;
  // Here n counts from the first user pattern, and so do the map's keys: with first 10, key 3
  // stands for pattern 13. The limit keeps first + n at kMaxPatterns - 1 or below.
  n = std::min(n, TritonImage::kMaxPatterns - first - 1);
  if (n < 0) return "no patterns";
  std::map<int, Bytes> patterns;
  for (int k = 0; k <= n; ++k)
    if (!from.Pattern(first + k).empty()) patterns.emplace(k, from.Pattern(first + k));
  return to.PutNumberedPatterns(std::move(patterns));
}

std::string CopyEditorGlobal(const TritonImage& from, TritonImage& to) { return to.PutGlobal(from.GlobalData()); }

TritonImage MakeImageFromEditor(const TritonImage& editor) {
  const ModelProfile& p = editor.Profile();
  // The new image is made for full records even when the editor's are compact. The copies below
  // ignore their returned reasons, so a part that is refused does not stop the others.
  TritonImage image(p, RecordWidth::Full);
  // Every bank the editor holds whole goes over widened; the internal and
  // EXB banks are the image's own.
  for (int b = 0; b < TritonImage::kProgramBanks; ++b)
    if (editor.ProgramBankPresent(b) || b < p.ProgramBankCount || ExbNumberOfProgramImageBank(p, b) >= 0)
      (void)CopyEditorProgramBank(editor, image, b, b);
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    if (editor.CombiBankPresent(b) || b < p.CombiBankCount || ExbNumberOfCombiImageBank(p, b) >= 0)
      (void)CopyEditorCombiBank(editor, image, b, b);
  (void)CopyEditorDrumKits(editor, image, p.LastUserDrumKit);
  (void)CopyEditorPatterns(editor, image, p.LastUserPattern);
  (void)CopyEditorGlobal(editor, image);
  image.GlobalSize = p.GlobalDataSize;
  image.FileTitle = editor.FileTitle;
  return image;
}

// --- Presence -------------------------------------------------------------------

std::string MissingPartMessage(const ModelProfile& p, const TritonImage& image, int kind, int index) {
  switch (kind) {
    case kKindProgramBankSave:
    case kKindMossBankSave: {
      // The cell test comes first so that an index outside the image does not reach the presence
      // test or the letter arithmetic below.
      if (!TritonImage::ValidProgramCell(index, 0)) return "There is no Program Bank Loaded!";
      if (image.ProgramBankPresent(index)) return {};
      // The bank right after the internal ones is the GM bank and has no letter, hence the extra 1
      // taken off below: with 5 internal banks, index 5 is GM, 6 is EXP-A and 7 is EXP-B.
      if (index == p.ProgramBankCount) return "Cannot send to GM Bank";
      if (index > p.ProgramBankCount)
        return std::string("There is no Program Bank EXP-") + static_cast<char>('A' + index - p.ProgramBankCount - 1) +
               " Loaded!";
      if (kind == kKindMossBankSave) return "There is no Moss F Program Bank Loaded!";
      return std::string("There is no Program Bank ") + static_cast<char>('A' + index) + " Loaded!";
    }
    case kKindCombiBankSave: {
      if (!TritonImage::ValidCombiCell(index, 0)) return "There is no Combination Bank Loaded!";
      if (image.CombiBankPresent(index)) return {};
      // Combinations have no GM bank in between, so nothing extra is taken off: with 5 internal
      // banks, index 5 is already EXP-A.
      if (index >= p.CombiBankCount)
        return std::string("There is no Combination Bank EXP-") + static_cast<char>('A' + index - p.CombiBankCount) +
               "  Loaded!";
      return std::string("There is no Combination Bank ") + static_cast<char>('A' + index) + "  Loaded!";
    }
    case kKindGlobalSave: return image.GlobalPresent() ? "" : "There is no -Globals- Data in current TRM!";
    case kKindPatternsSave: return image.PatternsPresent() ? "" : "There is no Arp Data in current TRM!";
    case kKindDrumKitsSave: return image.DrumKitsPresent() ? "" : "There is no Drumkit Data in current TRM!";
    default: return {};
  }
}

bool CheckPartPresent(const ModelProfile& p, const TritonImage& image, int kind, int index, Prompts& prompts) {
  // True means the part is missing and the message has been shown, so the caller should give up;
  // false means there was nothing to report.
  const std::string message = MissingPartMessage(p, image, kind, index);
  if (message.empty()) return false;
  prompts.ShowMessage(message);
  return true;
}

}  // namespace pel
