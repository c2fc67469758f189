// The EXB program and combination banks: their store files, their initial
// records, and the bank-select messages that choose a program or combination
// on the instrument.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/bytes.h"

namespace pel {

struct ModelProfile;
class TritonImage;

// Name of slot k of EXB bank i: "EXB-A 000" on the Studio and Rack; on the
// Extreme "Bn-H 000" for programs and "Bn-A 000" for combinations.
std::string InitialExbProgramName(const ModelProfile& p, int i, int k);
std::string InitialExbCombiName(const ModelProfile& p, int i, int k);

// Fill the image bank of EXB bank i with its 128 initial records.
void FillInitialExbProgramBank(const ModelProfile& p, TritonImage& image, int i);
void FillInitialExbCombiBank(const ModelProfile& p, TritonImage& image, int i);

// Fill the image bank of EXB bank i from its store file, or with initial
// records when the file is missing or not exactly a bank. True when read.
// A file that is there but damaged is kept as NAME.bad and named in `damaged`.
bool LoadExbProgramBankFromStore(const std::filesystem::path& folder, const ModelProfile& p, TritonImage& image,
                                 int i, std::vector<std::string>* damaged = nullptr);
bool LoadExbCombiBankFromStore(const std::filesystem::path& folder, const ModelProfile& p, TritonImage& image, int i,
                               std::vector<std::string>* damaged = nullptr);
// Every EXB bank of the model (none on the Triton LE and keyboard); the banks
// are marked present.
void LoadExbBanksFromStore(const std::filesystem::path& folder, const ModelProfile& p, TritonImage& image,
                           std::vector<std::string>* damaged = nullptr);

// --- Bank select ---------------------------------------------------------------

struct ShortMessage {
  int Status = 0, Data1 = 0, Data2 = 0;
  bool operator==(const ShortMessage&) const = default;
};

// The channel messages that select program `number` of image bank `bank`:
// bank select by the map (1 Korg, 0 GM, other values: none) for internal and
// EXB banks; 121/variation or 120/0 for the GM banks (gmVariation 0-10 when
// the GM bank is given; a GM variation bank selects its own variation); then
// the program change. Nothing for a number outside 0-127 or a bank outside
// the image.
std::vector<ShortMessage> ProgramBankSelectMessages(const ModelProfile& p, int bankSelectMap, int channel, int bank,
                                                    int number, int gmVariation);
// The same for an internal combination bank.
std::vector<ShortMessage> CombiBankSelectMessages(const ModelProfile& p, int bankSelectMap, int channel, int bank,
                                                  int number);

// The image bank a bank select names (CC0 `msb`, CC32 `lsb`), as the
// instrument sends it before a program change of its panel: the internal
// and EXB banks under either map (0 or 63), for programs also the GM banks
// (121/variation, 120/0); -1 for one that names no bank of the model (or
// was not sent: a negative byte).
int ImageBankOfBankSelect(const ModelProfile& p, bool programs, int msb, int lsb);

// Where short messages go (the MIDI output, which sends nothing off-line).
class ShortMessageSender {
 public:
  virtual ~ShortMessageSender() = default;
  virtual void SendShortMessage(int status, int data1, int data2) = 0;
};

void SendProgramBankSelect(ShortMessageSender& out, const ModelProfile& p, int bankSelectMap, int channel, int bank,
                           int number, int gmVariation);
void SendCombiBankSelect(ShortMessageSender& out, const ModelProfile& p, int bankSelectMap, int channel, int bank,
                         int number);

}  // namespace pel
