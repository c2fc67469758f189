/*
 * Builds Cakewalk instrument definitions as strings in memory. BuildCakewalkInstrumentText joins
 * the pieces in order: the patch name sections first, then the definitions whose Patch[...] lines
 * refer to those sections by title. NamesSection and AppendDefinitions compose these titles
 * separately, so a change of wording has to be made in both or the references no longer match.
 * BuildCakewalkDrumKitText stands apart and makes the note-name text of one kit from sample texts
 * handed in by the caller.
 */
#include "tools/cakewalk_export.h"

#include "app/model_profile.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"

namespace pel {
namespace {

// The image bank of expansion section k (0-6): the EXB bank where the model
// has one, else the slot the image keeps at the same place.
int ExbProgramSection(const ModelProfile& p, int k) {
  // A negative result means the model has no such bank, and the fallback index is used. For
  // programs it leaves one slot free after the internal banks, for combinations none: with 6
  // internal program banks, k = 0 gives 7.
  const int b = ExbProgramImageBank(p, k);
  return b >= 0 ? b : p.ProgramBankCount + 1 + k;
}
int ExbCombiSection(const ModelProfile& p, int k) {
  const int b = ExbCombiImageBank(p, k);
  return b >= 0 ? b : p.CombiBankCount + k;
}

// The letter code of expansion section k (0-6) of a kind: "EXB-A".. or, on
// the Extreme, "H"..
std::string ExbSectionCode(const ModelProfile& p, int k) {
  return p.IsExtreme ? LetterText('H' + k) : "EXB-" + LetterText('A' + k);
}

// One bank of names: header, 128 lines "n=<code>nnn name", an empty line.
void AppendBank(std::string& out, const std::string& header, const std::string& code,
                const std::vector<Bytes>* bank) {
  out += "[" + header + "]" + kCrLf;
  for (int n = 0; n < 128; ++n) {
    // A null or short bank still yields all 128 lines, just without names. Entry 5 of bank A
    // starts "5=A005 ".
    const std::string name = bank && n < static_cast<int>(bank->size()) ? ExportRecordName((*bank)[n]) : "";
    out += std::to_string(n) + "=" + code + Digits3(n) + " " + name + kCrLf;
  }
  out += kCrLf;
}

std::string NamesSection(const TritonImage& image, const ModelProfile& p, bool programs) {
  const std::string m = p.ModelName;
  const std::string kind = programs ? " Program Bank " : " Combination Bank ";
  const int internal = programs ? p.ProgramBankCount : p.CombiBankCount;
  // An empty bank becomes null here, so its section is still written and the definition that
  // points to it finds its title.
  auto bankAt = [&](int b) -> const std::vector<Bytes>* {
    const std::vector<Bytes>& bank = programs ? image.ProgramBank(b) : image.CombiBank(b);
    return bank.empty() ? nullptr : &bank;
  };
  std::string out = kCrLf;
  for (int b = 0; b < internal; ++b) AppendBank(out, "Korg " + m + kind + LetterText('A' + b), LetterText('A' + b), bankAt(b));
  for (int k = 0; k < 7; ++k) {
    const int b = programs ? ExbProgramSection(p, k) : ExbCombiSection(p, k);
    const std::string code = ExbSectionCode(p, k);
    AppendBank(out, "Korg " + m + kind + code, code, bankAt(b));
  }
  // Names are copied byte for byte and may hold NULs, so one pass over the finished text turns
  // them into blanks.
  BlankZeros(out);
  out += kCrLf;
  return out;
}

void AppendDefinitions(std::string& out, const ModelProfile& p, bool programs) {
  const std::string m = p.ModelName;
  const std::string kind = programs ? " Program Bank " : " Combination Bank ";
  out += "[Korg " + m + (programs ? " Programs]" : " Combinations]") + kCrLf;
  // Each bank under the number that selects it: MSB 0, LSB = internal bank,
  // 8 + k for expansion bank k.
  const int internal = programs ? p.ProgramBankCount : p.CombiBankCount;
  for (int b = 0; b < internal; ++b)
    out += "Patch[" + std::to_string(b) + "]=Korg " + m + kind + LetterText('A' + b) + kCrLf;
  // Expansion numbers start at 8 however many internal banks there are, so the first expansion
  // bank is Patch[8] on each model.
  for (int k = 0; k < 7; ++k)
    out += "Patch[" + std::to_string(8 + k) + "]=Korg " + m + kind + ExbSectionCode(p, k) + kCrLf;
}

}  // namespace

std::string LetterText(int code) { return std::string(1, static_cast<char>(code)); }

void BlankZeros(std::string& s) {
  for (char& c : s)
    if (c == '\0') c = ' ';
}

// An empty record gives an empty name, as substr accepts position 0 there. NUL bytes inside the 16
// characters are kept; BlankZeros has to follow.
std::string ExportRecordName(const std::string& record) { return record.substr(0, 16); }

const std::vector<std::string>& GmProgramNames() {
  static const std::vector<std::string> names = {
#include "tools/data/gm_program_names.inc"
  };
  return names;
}

std::string CakewalkSeparatorLine() { return "; " + std::string(70, '-'); }

std::string CakewalkProgramBankNames(const TritonImage& image, const ModelProfile& p) {
  return NamesSection(image, p, true);
}

std::string CakewalkCombiBankNames(const TritonImage& image, const ModelProfile& p) {
  return NamesSection(image, p, false);
}

std::string CakewalkGmProgramNames(const ModelProfile& p) {
  std::string out = "[Korg " + p.ModelName + " GM]" + kCrLf;
  const auto& names = GmProgramNames();
  // Keys count from 0 and the displayed numbers from 1, so the first line starts "0=GM:001 ". The
  // index runs to 127, so the table must hold at least 128 names.
  for (int n = 0; n < 128; ++n) out += std::to_string(n) + "=GM:" + Digits3(n + 1) + " " + names[n] + kCrLf;
  out += kCrLf;
  return out;
}

std::string CakewalkGmDrumKitNames(const ModelProfile& p) {
  // The number before "=" is the program number that selects the kit, hence the gaps; the one
  // after "GMK:" merely counts the kits.
  static const char* const kLines[] = {"0=GMK:00  STANDART Kit",   "10=GMK:01  ROOM Kit",   "16=GMK:02  POWER Kit",
                                       "24=GMK:03  ELECTRONIC Kit", "25=GMK:04  ANALOG Kit", "32=GMK:05  JAZZ Kit",
                                       "40=GMK:06  BRUSH Kit",      "48=GMK:07  ORCHESTRA Kit", "56=GMK:08  SFX Kit"};
  std::string out = "[Korg " + p.ModelName + " GM Drum Kits]" + kCrLf;
  for (const char* l : kLines) out += std::string(l) + kCrLf;
  out += kCrLf;
  return out;
}

std::string CakewalkInstrumentDefinitions(const ModelProfile& p) {
  const std::string m = p.ModelName;
  std::string out = std::string(".Instrument Definitions") + kCrLf + kCrLf;
  AppendDefinitions(out, p, true);
  // The bank number is MSB * 128 + LSB: 56 * 128 = 7168 for the GM programs and 62 * 128 = 7936
  // for the drum kits, both with LSB 0.
  out += "Patch[7168]=Korg " + m + " GM" + kCrLf;
  out += "Patch[7936]=Korg " + m + " GM Drum Kits" + kCrLf;
  out += kCrLf;
  AppendDefinitions(out, p, false);
  out += kCrLf;
  return out;
}

std::string BuildCakewalkInstrumentText(const TritonImage& image, const ModelProfile& p) {
  std::string out = CakewalkSeparatorLine() + kCrLf;
  // The first operand must be a std::string, since two character pointers cannot be added.
  out += std::string(kCrLf) + kCrLf + ".Patch Names" + kCrLf;
  out += CakewalkProgramBankNames(image, p);
  out += CakewalkCombiBankNames(image, p);
  out += CakewalkGmProgramNames(p);
  out += CakewalkGmDrumKitNames(p);
  out += CakewalkSeparatorLine() + kCrLf;
  out += std::string(kCrLf) + kCrLf;
  out += CakewalkInstrumentDefinitions(p);
  out += kCrLf;
  return out;
}

std::string BuildCakewalkDrumKitText(const std::string& caption, const std::vector<std::string>& lowLayerTexts) {
  const std::string n = "Triton " + TrimmedRight(caption) + " Drums";
  const std::string sep = CakewalkSeparatorLine() + kCrLf;
  std::string out = sep + kCrLf + ".Patch Names" + kCrLf + kCrLf;
  out += sep + kCrLf + ".Note Names" + kCrLf + kCrLf;
  out += "[" + n + "]" + kCrLf;
  for (int r = 0; r < 128; ++r) {
    const std::string text = r < static_cast<int>(lowLayerTexts.size()) ? lowLayerTexts[r] : "";
    // Nine characters precede the name: a five-character memory prefix, three digits and a blank.
    // A text of nine or fewer leaves the note unnamed, but its line is still written.
    out += std::to_string(r) + "=" + (text.size() > 9 ? text.substr(9) : "") + kCrLf;
  }
  out += std::string(kCrLf) + sep + kCrLf + ".Instrument Definitions" + kCrLf + kCrLf;
  // Key[*,*] refers to the note name section by its title, so both must use the same n.
  out += "[" + n + "]" + kCrLf + "Patch[*]=1..128" + kCrLf + "Key[*,*]=" + n + kCrLf + "Drum[*,*]=1" + kCrLf + kCrLf + kCrLf;
  return out;
}

std::string DrumKitFileNameOfCaption(const std::string& caption) {
  std::string out;
  for (char ch : TrimmedRight(caption)) {
    const auto u = static_cast<unsigned char>(ch);
    // The unsigned copy keeps bytes above 127 from comparing as negative and being dropped as
    // control characters. "Jazz/Brush " becomes "JazzBrush"; a caption of nothing but skipped
    // characters gives an empty name.
    if (u < 32 || u == 127 || ch == '/' || ch == '\\') continue;
    out += ch;
  }
  return out;
}

}  // namespace pel
