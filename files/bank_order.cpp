/*
 * Turns a timbre's bank byte into an image program bank by testing ranges in rising order, and
 * tells a program record's size from one of its bytes.
 */
#include "files/bank_order.h"

#include "app/bytes.h"
#include "app/model_profile.h"
#include "app/record_forms.h"
#include "app/triton_image.h"

namespace pel {

int BankOrder(const ModelProfile& p, int bankByte) {
  const int gm = p.ProgramBankCount;
  if (bankByte < 0) return -1;
  if (bankByte < gm) return bankByte;
  if (bankByte <= gm + kGmDrumBank) return GmImageBank(p, bankByte - gm);
  // The subtraction makes the first byte after the GM drum bank EXB bank 0.
  return ExbProgramImageBank(p, bankByte - gm - kGmDrumBank - 1);
}

int GetProgramRecordSize(std::string_view text) {
  if (!rec::Has(text, 205)) return -1;
  return rec::Get(text, 205) % 4 == 3 ? form::kMossProgram : form::kProgram;
}

}  // namespace pel
