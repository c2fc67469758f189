// The GM banks: the GM bank, nine GM variation banks and the GM drum bank,
// loaded once at start-up from "tritongm.dat" (never written back), and the
// texts the program selector shows.
#pragma once

#include <filesystem>
#include <string>

#include "app/record_forms.h"

namespace pel {

struct ModelProfile;
class TritonImage;

// 11 blocks of 128 programs of 540 bytes: the GM bank, variations 1-9, drums.
inline constexpr int kGmBankFileSize = 11 * form::BankSize(form::kProgram);  // 760320

// Reads "tritongm.dat" into the GM bank and the ten GM variation banks. False
// (no bank touched) when the file is missing, cannot be read, is not exactly
// 760320 bytes or holds a program of another form, or on the Triton LE,
// which has no GM variation banks; `why` then says which ("it is missing",
// "it is 1000 bytes long", "GM variation bank 3, in program g006, the type
// of insert effect 1 is 117 (effect types run to 102)").
bool LoadGmBanks(const std::filesystem::path& path, const ModelProfile& p, TritonImage& image,
                 std::string* why = nullptr);
inline constexpr const char* kGmFileMissing = "it is missing";

// Program selector number column of slot k (0-127) of GM bank g: "GM001",
// "g3 001", "gd 001".
std::string GmSelectorNumberText(int g, int k);
// The bank value a combination timbre carries for GM bank g:
// ProgramBankCount + g.
int GmTimbreBankValue(const ModelProfile& p, int g);

// One row of the program selector for slot k of GM bank g: number text, name,
// category name, then the bank value and slot number the selector passes on.
struct GmSelectorRow {
  std::string Number, Name, Category, BankValue, Slot;
};
GmSelectorRow MakeGmSelectorRow(const ModelProfile& p, const TritonImage& image, int g, int k);

}  // namespace pel
