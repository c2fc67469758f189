/*
 * Keeps the EXB banks of an image filled from the store and translates between image banks and
 * MIDI bank selects. Loading goes bank by bank: the store file's records pass through the image's
 * gate, and when they don't get in, the bank is filled with named initial records, so a bank the
 * model has doesn't depend on its file being good. The select half has pure functions that build
 * message lists, thin senders that pass those lists on in order, and a reverse lookup from
 * received select bytes to an image bank. The model profile decides throughout which banks exist.
 */
#include "files/exb_banks.h"

#include "app/bank_files.h"
#include "app/initial_records.h"
#include "app/model_profile.h"
#include "app/record_forms.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/working_store.h"

namespace pel {

namespace fs = std::filesystem;

namespace {

// Pads to exactly 16 characters because Named puts the name in place of a record's first 16 bytes;
// another length would shift all the bytes after it. Prefix "EXB-", letter C and slot 5 give
// "EXB-C 005" and seven blanks.
std::string SlotName(const std::string& prefix, char letter, int k) {
  std::string name = prefix + letter + " " + Digits3(k);
  name.resize(16, ' ');
  return name;
}

// Initial record with its first 16 bytes replaced by the name.
Bytes Named(const std::string& name, const Bytes& initial) { return name + rec::MidToEnd(initial, 17); }

}  // namespace

// On an Extreme model the letters start at H, so i = 2 gives "Bn-J"; on the others they start at A
// and the same i gives "EXB-C".
std::string InitialExbProgramName(const ModelProfile& p, int i, int k) {
  return p.IsExtreme ? SlotName("Bn-", static_cast<char>('H' + i), k) : SlotName("EXB-", static_cast<char>('A' + i), k);
}

// Unlike the programs, combinations start at A on both kinds of model; only the prefix differs.
std::string InitialExbCombiName(const ModelProfile& p, int i, int k) {
  return SlotName(p.IsExtreme ? "Bn-" : "EXB-", static_cast<char>('A' + i), k);
}

void FillInitialExbProgramBank(const ModelProfile& p, TritonImage& image, int i) {
  const int bank = ExbProgramImageBank(p, i);
  // A negative bank means the model has no EXB bank i, and the image stays untouched.
  if (bank < 0) return;
  const Bytes initial = MakeInitialProgram(p.ModelCode);
  std::vector<Bytes> records;
  for (int k = 0; k < TritonImage::kSlots; ++k) records.push_back(Named(InitialExbProgramName(p, i, k), initial));
  (void)image.PutProgramBank(bank, std::move(records));
}

void FillInitialExbCombiBank(const ModelProfile& p, TritonImage& image, int i) {
  const int bank = ExbCombiImageBank(p, i);
  if (bank < 0) return;
  const Bytes initial = MakeInitialCombi(p.ModelCode);
  std::vector<Bytes> records;
  for (int k = 0; k < TritonImage::kSlots; ++k) records.push_back(Named(InitialExbCombiName(p, i, k), initial));
  (void)image.PutCombiBank(bank, std::move(records));
}

namespace {

// EXB bank i of the store, raw only (the exact size of 128 records), into its
// image bank through the image's gate; a file that is there but not taken is
// kept as NAME.bad, naming the record of another form when that was why, and
// the bank holds initial records.
bool LoadExbBankFromStore(const fs::path& folder, const ModelProfile& p, TritonImage& image, bool programs, int i,
                          std::vector<std::string>* damaged) {
  // False covers two outcomes: the model has no such bank and nothing was touched, or the bank now
  // holds initial records. True means the file's own records were placed.
  const int bank = programs ? ExbProgramImageBank(p, i) : ExbCombiImageBank(p, i);
  if (bank < 0) return false;
  const fs::path path = programs ? ExbProgramStorePath(folder, p, i) : ExbCombiStorePath(folder, p, i);
  const int size = programs ? ProgramBankRecordSize(p, bank) : CombiBankRecordSize(p, bank);
  Bytes text;
  std::vector<Bytes> records;
  std::string why;
  // The length is compared before parsing, so a file in another form or cut short never reaches
  // the parser.
  if (ReadFileText(path, text) && text.size() == static_cast<std::size_t>(form::BankSize(size)) &&
      (programs ? ParseProgramBankFile(text, p, bank, records) : ParseCombiBankFile(text, p, bank, records))) {
    why = programs ? image.PutProgramBank(bank, std::move(records)) : image.PutCombiBank(bank, std::move(records));
    if (why.empty()) return true;
    why = RecordRefusedText(why, TritonImage::kSlots, programs ? "programs of the bank" : "combinations of the bank",
                            programs ? "initial programs" : "initial combinations");
  }
  // Also reached when the file could not be read, has another length or did not parse; `why` is
  // then still empty, since only a refusal by the image sets it.
  KeepDamagedStoreFile(path, damaged, why);
  if (programs)
    FillInitialExbProgramBank(p, image, i);
  else
    FillInitialExbCombiBank(p, image, i);
  return false;
}

}  // namespace

bool LoadExbProgramBankFromStore(const fs::path& folder, const ModelProfile& p, TritonImage& image, int i,
                                 std::vector<std::string>* damaged) {
  return LoadExbBankFromStore(folder, p, image, true, i, damaged);
}

bool LoadExbCombiBankFromStore(const fs::path& folder, const ModelProfile& p, TritonImage& image, int i,
                               std::vector<std::string>* damaged) {
  return LoadExbBankFromStore(folder, p, image, false, i, damaged);
}

void LoadExbBanksFromStore(const fs::path& folder, const ModelProfile& p, TritonImage& image,
                           std::vector<std::string>* damaged) {
  // The results are not looked at: one bank falling back to initial records does not stop the
  // others from loading.
  for (int i = 0; i < p.ExbBankCount; ++i) {
    LoadExbProgramBankFromStore(folder, p, image, i, damaged);
    LoadExbCombiBankFromStore(folder, p, image, i, damaged);
  }
}

// --- Bank select ---------------------------------------------------------------

namespace {

// Map 1 sends bank select MSB 0 and map 0 sends 63. With another map value nothing is added, so
// the caller's list holds the program change alone.
void MapSelect(std::vector<ShortMessage>& out, int map, int status, int value32) {
  if (map != 0 && map != 1) return;
  out.push_back({status, 0, map == 1 ? 0 : 63});
  out.push_back({status, 32, value32});
}

}  // namespace

std::vector<ShortMessage> ProgramBankSelectMessages(const ModelProfile& p, int map, int channel, int bank, int number,
                                                    int gmVariation) {
  std::vector<ShortMessage> out;
  // An empty list is the answer for a number or bank that can't be selected, and the sender then
  // sends nothing.
  if (number < 0 || number > 127 || !TritonImage::ValidProgramCell(bank, 0)) return out;
  // Only the low four bits of the channel are used, so channels count from 0: channel 3 gives
  // status 0xB3.
  const int cc = 0xB0 + (channel & 0x0F);
  const int gm = GmBankNumberOfImageBank(p, bank);
  const int exb = ExbNumberOfProgramImageBank(p, bank);
  if (bank < p.ProgramBankCount) {
    MapSelect(out, map, cc, bank);
  } else if (gm >= 0) {
    // GM banks ignore `map`, as they have MSBs of their own: 121 with the variation as LSB, or 120
    // with LSB 0 for the drum bank.
    const int g = gm == 0 ? gmVariation : gm;  // the GM bank shows the chosen variation
    if (g >= 0 && g < kGmDrumBank) {
      out.push_back({cc, 0, 121});
      out.push_back({cc, 32, g});
    } else {
      out.push_back({cc, 0, 120});
      out.push_back({cc, 32, 0});
    }
  } else if (exb >= 0) {
    // EXB banks start at LSB 8: EXB number 2 goes out as 10, and ImageBankOfBankSelect takes the 8
    // off again.
    MapSelect(out, map, cc, 8 + exb);
  } else {
    return out;  // a bank the model does not have
  }
  // The program change must come last, because a MIDI bank select takes effect only with the
  // program change that follows it.
  out.push_back({0xC0 + (channel & 0x0F), number, 0});
  return out;
}

std::vector<ShortMessage> CombiBankSelectMessages(const ModelProfile& p, int map, int channel, int bank, int number) {
  std::vector<ShortMessage> out;
  if (number < 0 || number > 127 || bank < 0 || bank >= p.CombiBankCount) return out;
  MapSelect(out, map, 0xB0 + (channel & 0x0F), bank);
  out.push_back({0xC0 + (channel & 0x0F), number, 0});
  return out;
}

// Reverse of the select messages, giving -1 for a pair that names no bank. Both MSB 0 and 63 are
// accepted, so the caller need not know which map the sender uses.
int ImageBankOfBankSelect(const ModelProfile& p, bool programs, int msb, int lsb) {
  if (lsb < 0) return -1;
  if (msb == 0 || msb == 63) {
    if (lsb < (programs ? p.ProgramBankCount : p.CombiBankCount)) return lsb;
    // LSBs between the model's own bank count and 8 belong to no bank; without this check the EXB
    // lookup would get a negative index.
    if (lsb < 8) return -1;
    return programs ? ExbProgramImageBank(p, lsb - 8) : ExbCombiImageBank(p, lsb - 8);
  }
  // From here on only GM selects are left, and those exist for programs alone.
  if (!programs) return -1;
  if (msb == 121 && lsb < kGmDrumBank) return GmImageBank(p, lsb);
  if (msb == 120 && lsb == 0) return GmImageBank(p, kGmDrumBank);
  return -1;
}

void SendProgramBankSelect(ShortMessageSender& out, const ModelProfile& p, int map, int channel, int bank, int number,
                           int gmVariation) {
  for (const ShortMessage& m : ProgramBankSelectMessages(p, map, channel, bank, number, gmVariation))
    out.SendShortMessage(m.Status, m.Data1, m.Data2);
}

void SendCombiBankSelect(ShortMessageSender& out, const ModelProfile& p, int map, int channel, int bank, int number) {
  for (const ShortMessage& m : CombiBankSelectMessages(p, map, channel, bank, number))
    out.SendShortMessage(m.Status, m.Data1, m.Data2);
}

}  // namespace pel
