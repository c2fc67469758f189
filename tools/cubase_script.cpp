/*
 * Builds a Cubase patch-name script as one string. BuildCubaseScriptText works out the bank select
 * MSB once, writes the header, then takes one of two paths: by bank, where records become items
 * and CubaseBankBlock lays them out in groups of 32, or by category, where records are first
 * sorted into sixteen lists and CategorySection writes these. In both, the bracket before a name
 * carries the program number, MSB and LSB that call it up. Record names and NUL blanking come from
 * the Cakewalk export helpers.
 */
#include "tools/cubase_script.h"

#include <array>

#include "app/bytes.h"
#include "app/model_profile.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "tools/cakewalk_export.h"

namespace pel {
namespace {

// The four groups of 32 a bank block splits into.
const char* const kGroupStarts[] = {":001 - ", ":033 - ", ":065 - ", ":097 - "};
// Starts and ends are paired by index and each gets the bank code in front: code A and group 0
// give "A:001 - A:032".
const char* const kGroupEnds[] = {":032", ":064", ":096", ":128"};

std::string Str(int n) { return std::to_string(n); }

const Bytes& ProgramAt(const TritonImage& image, int bank, int n) { return image.Program(bank, n); }
const Bytes& CombiAt(const TritonImage& image, int bank, int n) { return image.Combi(bank, n); }

// Each item has the form "005  name". NUL bytes are still in it; CubaseBankBlock blanks them once
// the block is complete.
std::vector<std::string> BankItems(const TritonImage& image, int bank, bool programs) {
  std::vector<std::string> items;
  for (int n = 0; n < 128; ++n)
    items.push_back(Digits3(n) + "  " + ExportRecordName(programs ? ProgramAt(image, bank, n) : CombiAt(image, bank, n)));
  return items;
}

// The GM-style block: four groups of 32 under a "[g1]" line.
std::string GmStyleBlock(const std::string& g1, const std::string& code, const std::string& entryCode,
                         const TritonImage& image, int bank) {
  std::string out = g1 + kCrLf;
  for (int g = 0; g < 4; ++g) {
    out += "[g2] " + code + kGroupStarts[g] + code + kGroupEnds[g] + kCrLf;
    // The program number sent counts from 0 while the displayed one counts from 1: n = 32 opens
    // the second group as 033, matching its caption.
    for (int n = 32 * g; n < 32 * g + 32; ++n)
      out += "[p3, " + Str(n) + ", 56, 0] " + entryCode + Digits3(n + 1) + " " +
             ExportRecordName(ProgramAt(image, bank, n)) + kCrLf;
  }
  return out;
}

// The offset counts from 1. An offset of 0 or one past the end of the record puts the entry in
// category 0. The remainder keeps the result within the sixteen lists, so a byte of 35 gives 3,
// and the unsigned cast prevents a negative index for bytes above 127.
int CategoryOf(const Bytes& record, int offset) {
  if (offset < 1 || static_cast<std::size_t>(offset) > record.size()) return 0;
  return static_cast<unsigned char>(record[static_cast<std::size_t>(offset - 1)]) % 16;
}

// A category section: "[mode] <kind>", then per category its group line and
// its entries, cut at the limit after a warning.
std::string CategorySection(const std::string& mode, const std::string& groupTag, const std::string& kindWord,
                            const std::array<std::string, 16>& categoryNames,
                            const std::array<std::vector<std::string>, 16>& lists,
                            const CubaseCategoryWarning& warn) {
  std::string out = mode + kCrLf;
  for (int c = 0; c < 16; ++c) {
    // The group line is written for an empty category as well, so all sixteen appear in the
    // script.
    out += groupTag + categoryNames[c] + kCrLf;
    const auto& list = lists[c];
    const int count = static_cast<int>(list.size());
    // The warning starts at the limit itself: 384 entries are reported but written in full, while
    // 385 lose the last one. Without a callback the list is cut silently.
    if (count >= kCubaseCategoryLimit && warn)
      warn(std::string("Warning: ") + kCrLf + "There are " + Str(count) + kindWord + TrimmedRight(categoryNames[c]) +
           " - category!");
    // Entries are kept in the order they were added, so the cut falls on those added last, which
    // are expansion entries if there are any.
    for (int i = 0; i < count && i < kCubaseCategoryLimit; ++i) out += list[i] + kCrLf;
  }
  return out;
}

std::string CombiBanksSection(const TritonImage& image, const ModelProfile& p, int msb) {
  std::string out = std::string("[mode] Combinations") + kCrLf;
  for (int b = 0; b < p.CombiBankCount; ++b)
    out += CubaseBankBlock("Combinations " + LetterText('A' + b), LetterText('A' + b), msb, b, BankItems(image, b, false));
  // Seven expansion blocks whatever the model; each under the LSB that
  // selects expansion bank k (8 + k).
  for (int k = 0; k < 7; ++k) {
    // Two numbers are in play: i is the place of the bank in the image, 8 + k the LSB the
    // instrument is sent. Only the first depends on the number of internal banks.
    const int i = p.CombiBankCount + k;
    // On the Extreme the letter follows from the image index: i = 5 gives 72, the letter H.
    const std::string code = p.IsExtreme ? LetterText(i + 67) : "EXB-" + LetterText('A' + k);
    const std::string group = p.IsExtreme ? "Combinations " + code : "Combinations " + code;
    out += CubaseBankBlock(group, code, msb, 8 + k, BankItems(image, i, false));
  }
  return out;
}

std::string ProgramBanksSection(const TritonImage& image, const ModelProfile& p, const CubaseScriptOptions& o,
                                int msb) {
  std::string out = std::string("[mode] Programs") + kCrLf;
  for (int b = 0; b < p.ProgramBankCount; ++b)
    out += CubaseBankBlock("Programs " + LetterText('A' + b), LetterText('A' + b), msb, b, BankItems(image, b, true));
  if (o.IncludeExpBanks) {
    for (int k = 0; k < 7; ++k) {
      // One image slot after the internal banks is passed over, unlike for combinations. The
      // letter offset below is smaller to suit: i = 7 gives H here.
      const int i = p.ProgramBankCount + 1 + k;
      const std::string code = p.IsExtreme ? LetterText(i + 65) : "EXB-" + LetterText('A' + k);
      out += CubaseBankBlock("Programs " + code, code, msb, 8 + k, BankItems(image, i, true));
    }
  }
  return out;
}

// Expansion entries join the category lists on these two models only, and only when the option is
// on; both category sections ask here so that they agree.
bool ExpansionByCategory(const ModelProfile& p, const CubaseScriptOptions& o) {
  return (p.ModelCode == kModelTritonRack || p.ModelCode == kModelTritonStudio) && o.IncludeExpBanks;
}

std::string CombiCategorySection(const TritonImage& image, const ModelProfile& p, const CubaseScriptOptions& o,
                                 int msb, const CubaseCategoryWarning& warn) {
  std::array<std::vector<std::string>, 16> lists;
  // Combination 5 of bank B with MSB 0 becomes "[p2, 5, 0, 1] B005  name". The tag is p2 because
  // these entries sit directly under a [g1] line; bank blocks have a [g2] level between and use
  // p3.
  auto add = [&](const Bytes& rec, const std::string& head, const std::string& code, int n) {
    std::string name = ExportRecordName(rec);
    BlankZeros(name);
    lists[CategoryOf(rec, p.Combi.CategoryOffset)].push_back(head + code + Digits3(n) + "  " + name);
  };
  for (int b = 0; b < p.CombiBankCount; ++b)
    for (int n = 0; n < 128; ++n)
      add(CombiAt(image, b, n), "[p2, " + Str(n) + ", " + Str(msb) + ", " + Str(b) + "] ", LetterText('A' + b), n);
  if (ExpansionByCategory(p, o))
    for (int k = 0; k < p.ExbBankCount; ++k) {
      const int bank = ExbCombiImageBank(p, k);
      // A missing bank is skipped, but k still counts it, so the LSB and letter of later banks do
      // not shift.
      if (bank < 0) continue;
      for (int n = 0; n < 128; ++n)
        add(CombiAt(image, bank, n), "[p2, " + Str(n) + ", " + Str(msb) + ", " + Str(k + 8) + "] ",
            "x" + LetterText('A' + k), n);
    }
  return CategorySection("[mode] Combinations", "[g1]        ", " Combinations in - ", p.CombiCategoryNames, lists,
                         warn);
}

std::string ProgramCategorySection(const TritonImage& image, const ModelProfile& p, const CubaseScriptOptions& o,
                                   int msb, const CubaseCategoryWarning& warn) {
  std::array<std::vector<std::string>, 16> lists;
  auto add = [&](const Bytes& rec, const std::string& entry) {
    std::string name = ExportRecordName(rec);
    BlankZeros(name);
    // Only the name is blanked, as the rest of the entry is composed here and holds no NULs.
    lists[CategoryOf(rec, p.Program.CategoryOffset)].push_back(entry + "  " + name);
  };
  for (int b = 0; b < p.ProgramBankCount; ++b)
    for (int n = 0; n < 128; ++n)
      add(ProgramAt(image, b, n),
          "[p2, " + Str(n) + ", " + Str(msb) + ", " + Str(b) + "] " + LetterText('A' + b) + Digits3(n));
  const int gm = GmBankImageIndex(p);
  // GM programs are sorted by their own category byte like the others, but keep their fixed bank
  // select 56, 0 whatever the bank map, and are numbered from 001.
  for (int n = 0; n < 128; ++n) add(ProgramAt(image, gm, n), "[p2, " + Str(n) + ", 56, 0] GM" + Digits3(n + 1));
  if (ExpansionByCategory(p, o))
    for (int k = 0; k < p.ExbBankCount; ++k) {
      const int bank = ExbProgramImageBank(p, k);
      if (bank < 0) continue;
      const std::string code = p.IsExtreme ? LetterText(72 + k) : "x" + LetterText('A' + k);
      for (int n = 0; n < 128; ++n)
        add(ProgramAt(image, bank, n),
            "[p2, " + Str(n) + ", " + Str(msb) + ", " + Str(k + 8) + "] " + code + Digits3(n));
    }
  return CategorySection("[mode] Programs", "[g1] ", " Programs in - ", p.ProgramCategoryNames, lists, warn);
}

}  // namespace

// Any value other than 1 is treated as the GM map.
int PatchScriptBankMsb(int bankSelectMap) { return bankSelectMap == 1 ? 0 : 63; }

std::string CubaseScriptHeader(const ModelProfile& p) {
  std::string out;
  // A braced list in a range-for needs elements of one type, hence the std::string around each
  // literal. The empty strings become blank lines.
  for (const std::string& line :
       {std::string("[cubase parse file]"), std::string("[parser version 0001]"), std::string(),
        std::string("[creators first name]Quillmarsh Pelmoranth"), std::string("[creators last name]"),
        std::string("[device manufacturer]Korg"), "[device name]" + p.ModelName, "[script name]" + p.ModelName,
        std::string("[script version]version 1.03"), std::string(), std::string("[define patchnames]"),
        std::string()})
    out += line + kCrLf;
  return out;
}

std::string CubaseBankBlock(const std::string& group, const std::string& code, int msb, int lsb,
                            const std::vector<std::string>& items) {
  std::string out = "[g1] " + group + kCrLf;
  for (int g = 0; g < 4; ++g) {
    // The first group line of a bank has wider padding than the other three.
    out += std::string(g == 0 ? "[g2]        " : "[g2] ") + code + kGroupStarts[g] + code + kGroupEnds[g] + kCrLf;
    for (int n = 32 * g; n < 32 * g + 32; ++n) {
      // A list shorter than 128 is allowed; the remaining entries are written with the bank code
      // alone.
      const std::string item = n < static_cast<int>(items.size()) ? items[n] : std::string();
      out += "[p3, " + Str(n) + ", " + Str(msb) + ", " + Str(lsb) + "] " + code + item + kCrLf;
    }
  }
  BlankZeros(out);
  return out;
}

std::string CubaseGmBlock(const TritonImage& image, const ModelProfile& p) {
  return GmStyleBlock("[g1]        Programs GM", "G", "GM:", image, GmBankImageIndex(p));
}

std::string CubaseGmVariationBlock(const TritonImage& image, const ModelProfile& p, int v) {
  // For v = 3 the group caption starts "g(3):001" and the entries carry the same code.
  const std::string g = "g(" + Str(v) + ")";
  return GmStyleBlock("[g1]        Programs  " + g, g, g + ":", image, GmImageBank(p, v));
}

std::string CubaseGmDrumKitBlock() {
  // The second number is the program that selects the kit and 62 the bank select MSB; they match
  // the kit keys and Patch[7936] in the Cakewalk export.
  static const char* const kLines[] = {
      "[g1] GM DRUM KITS",
      "[p2, 0, 62, 0] 00  STANDART Kit", "[p2, 10, 62, 0] 01  ROOM Kit",      "[p2, 16, 62, 0] 02  POWER Kit",
      "[p2, 24, 62, 0] 03  ELECTRONIC Kit", "[p2, 25, 62, 0] 04  ANALOG Kit", "[p2, 32, 62, 0] 05  JAZZ Kit",
      "[p2, 40, 62, 0] 06  BRUSH Kit",    "[p2, 48, 62, 0] 07  ORCHESTRA Kit", "[p2, 56, 62, 0] 08  SFX Kit"};
  std::string out;
  for (const char* l : kLines) out += std::string(l) + kCrLf;
  return out;
}

std::string BuildCubaseScriptText(const TritonImage& image, const ModelProfile& p, const CubaseScriptOptions& o,
                                  const CubaseCategoryWarning& warn) {
  const int msb = PatchScriptBankMsb(o.BankSelectMap);
  std::string out = CubaseScriptHeader(p);
  // The two layouts differ in content too: by category there are no drum kits or GM variation
  // banks, and the GM programs are spread over the categories. Any grouping value other than 1
  // means by banks.
  if (o.PatchScriptGrouping == 1) {
    out += CombiCategorySection(image, p, o, msb, warn);
    out += ProgramCategorySection(image, p, o, msb, warn);
  } else {
    out += CombiBanksSection(image, p, msb);
    out += ProgramBanksSection(image, p, o, msb);
    out += CubaseGmBlock(image, p);
    if (o.IncludeAllGmBanks)
      for (int v = 1; v <= 9; ++v) out += CubaseGmVariationBlock(image, p, v);
    out += CubaseGmDrumKitBlock();
  }
  // The closing mark has to stay last, after whichever layout was written.
  out += std::string("[end]") + kCrLf;
  return out;
}

}  // namespace pel
