/*
 * Loads the eleven GM program banks from one file and formats them for the program selector. The
 * loader cuts the file into blocks, fits each to the image's record width and asks the image for
 * faults, and only then starts a second pass that stores the banks. The row builder reads its
 * programs from the image, so it shows the file's contents only after a successful load.
 */
#include "files/gm_banks.h"

#include <vector>

#include "app/bank_files.h"
#include "app/model_profile.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "files/image_parts.h"

namespace pel {

bool LoadGmBanks(const std::filesystem::path& path, const ModelProfile& p, TritonImage& image, std::string* why) {
  const auto refused = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (p.IsLE()) return refused("the Triton LE has no GM variation banks");
  Bytes text;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return refused(kGmFileMissing);
  if (!ReadFileText(path, text)) return refused("it cannot be read");
  // The exact size keeps each block cut below in range: block 10 starts at byte 691200 and ends at
  // 760320.
  if (text.size() != static_cast<std::size_t>(kGmBankFileSize))
    return refused("it is " + std::to_string(text.size()) + " bytes long");
  constexpr int kBlock = form::BankSize(form::kProgram);
  // Every bank is checked before any is placed: the file is taken whole or not at all.
  std::vector<std::vector<Bytes>> banks;
  for (int g = 0; g <= kGmDrumBank; ++g) {
    const int bank = GmImageBank(p, g);
    std::vector<Bytes> records =
        ImageBankRecords(image, true, std::string_view(text).substr(static_cast<std::size_t>(g * kBlock), kBlock));
    if (bank < 0) return refused("the model has no GM bank " + std::to_string(g));
    if (std::string fault = image.ProgramBankFault(bank, records); !fault.empty())
      return refused(ImageBankName(p, true, bank) + ", " + fault);
    banks.push_back(std::move(records));
  }
  for (int g = 0; g <= kGmDrumBank; ++g)
    if (std::string fault = image.PutProgramBank(GmImageBank(p, g), std::move(banks[static_cast<std::size_t>(g)]));
        !fault.empty())
      return refused(fault);
  return true;
}

std::string GmSelectorNumberText(int g, int k) {
  // Shown numbers count from 1 while k counts from 0: g 3 with k 5 gives "g3 006", and g 10 gives
  // "gd 006".
  std::string prefix = g == 0 ? "GM" : g >= kGmDrumBank ? "gd " : "g" + std::to_string(g) + " ";
  return prefix + Digits3(k + 1);
}

int GmTimbreBankValue(const ModelProfile& p, int g) { return p.ProgramBankCount + g; }

GmSelectorRow MakeGmSelectorRow(const ModelProfile& p, const TritonImage& image, int g, int k) {
  const Bytes& program = image.Program(GmImageBank(p, g), k);
  GmSelectorRow row;
  row.Number = GmSelectorNumberText(g, k);
  row.Name = rec::Mid(program, 1, 16);
  // A program without a byte at the category offset leaves Category empty; the remainder keeps the
  // index within 0-15, so 18 picks name 2.
  if (rec::Has(program, p.Program.CategoryOffset))
    row.Category = p.ProgramCategoryNames[static_cast<std::size_t>(rec::Get(program, p.Program.CategoryOffset) % 16)];
  row.BankValue = std::to_string(GmTimbreBankValue(p, g));
  row.Slot = std::to_string(k);
  return row;
}

}  // namespace pel
