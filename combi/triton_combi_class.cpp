/*
 * Decodes a combination record once and then answers questions from the decoded fields. Initialize
 * fills those fields and, for a bare record, appends the timbres' programs to CData. The query
 * methods mostly read the fields, while the renaming and reassigning methods must update both the
 * fields and CData, or the answers and the bytes to be written would drift apart. The object keeps
 * a pointer to the application state, which must outlive it.
 */
#include "combi/triton_combi_class.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/item_names.h"
#include "app/text_helpers.h"
#include "combi/combi_editor.h"
#include "files/bank_order.h"
#include "files/combi_with_programs.h"

namespace pel {

namespace {

// Cuts or pads to the fixed field width: "Bass" becomes 4 letters and 12 blanks. This overwrites
// all of a longer old name and leaves the bytes after the field in place.
std::string Field16(std::string_view name) {
  std::string f(name.substr(0, 16));
  f.resize(16, ' ');
  return f;
}

}  // namespace

int Triton_Combi_Class::CombiLength() const { return state_->Profile.CombiRecordLength(); }

void Triton_Combi_Class::Initialize(std::string_view data) {
  // The data may be this object's own CData: work on a copy.
  const Bytes copy(data);
  const std::string_view DataX = copy;
  const AppState& s = *state_;
  const ModelProfile& p = s.Profile;
  const CombiLayout& L = p.Combi;
  // Length alone decides: one byte beyond the record means the programs are taken from the data
  // and not from the image.
  const bool embedded = DataX.size() > static_cast<std::size_t>(CombiLength());
  CData = Bytes(DataX);
  Name = rec::Mid(DataX, 1, 16);
  // Keeps the low four bits, so the value is 0-15 and can index the category names directly; a
  // byte of 53 gives 5.
  catNo_ = rec::Get(DataX, L.CategoryOffset) % 16;
  for (int t = 0; t < 8; ++t) {
    const auto u = static_cast<std::size_t>(t);
    const int start = L.Timbre.start + t * L.Timbre.length;
    chPr_[u] = rec::Get(DataX, start);
    chBn_[u] = rec::Get(DataX, start + 1);
    // The status is the top three bits, 0-7: a byte of 69 gives 2.
    chStatus_[u] = rec::Get(DataX, start + 2) / 32;
    // Negative when the timbre's bank is not one of the model's, in which case the image must not
    // be asked.
    const int x = BankOrder(p, chBn_[u]);
    // A combination carried with its programs has those it carries; a bare
    // one those the editor holds at its timbres' slots. A timbre whose
    // program is not held carries none: nothing made up stands in for it.
    Bytes program = embedded ? GetEmbeddedProgram(DataX, t, CombiLength())
                    : x >= 0 ? s.EditorImage.Program(x, chPr_[u])
                             : Bytes();
    chPrgData_[u] = program;
    // Appending the block gives CData the same form as data that came with its programs. Embedded
    // data already has its blocks, so adding them again would duplicate them.
    if (!embedded && !program.empty()) CData += EmbeddedProgramOpenTag(t) + program + EmbeddedProgramCloseTag(t);
    chPrgName_[u] = rec::Mid(program, 1, 16);
    chBankName_[u] = TimbreBankName(p, chBn_[u]);
    chPrgCat_[u] = rec::Get(program, p.Program.CategoryOffset) % 16;
  }
  const int slots = p.IsLE() ? 1 : 5;
  for (int k = 0; k < slots; ++k) {
    const int at = L.IfxStarts[static_cast<std::size_t>(k)];
    // The switch is bit 6 of its byte: 200 / 64 = 3, and 3 % 2 = 1, so on. The type drops the top
    // bit of its own byte, giving 0-127.
    insOn_[static_cast<std::size_t>(k)] = rec::Get(DataX, at + 17) / 64 % 2;
    insType_[static_cast<std::size_t>(k)] = rec::Get(DataX, at + 16) % 128;
  }
  for (int m = 0; m < 2; ++m) {
    const int at = L.MfxStarts[static_cast<std::size_t>(m)];
    masterOn_[static_cast<std::size_t>(m)] = rec::Get(DataX, at + 17) / 64 % 2;
    masterType_[static_cast<std::size_t>(m)] = rec::Get(DataX, at + 16) % 128;
  }
  const int arp = L.ArpCommon.start;
  // Three switches share this byte: bit 0 is the common switch, bits 1 and 2 the two arpeggiators.
  // A value of 5 means common on, first off, second on.
  arpSwitch_ = rec::Get(DataX, arp + 1) % 2;
  arpRun_[0] = rec::Get(DataX, arp + 1) / 2 % 2;
  arpRun_[1] = rec::Get(DataX, arp + 1) / 4 % 2;
  arpTempo_ = rec::Get(DataX, arp);
  for (int k = 0; k < 2; ++k) {
    const int at = k == 0 ? L.ArpA.start : L.ArpB.start;
    // The pattern number has nine bits: the low eight in the first byte and the ninth in bit 5 of
    // the next. Bytes 10 and 32 give 10 + 256 = 266.
    arpPattern_[static_cast<std::size_t>(k)] = rec::Get(DataX, at) + (rec::Get(DataX, at + 1) / 32 % 2) * 256;
  }
}

std::string Triton_Combi_Class::ProgramCat(int i) const {
  if (!Timbre(i)) return {};
  return state_->Profile.ProgramCategoryNames[static_cast<std::size_t>(chPrgCat_[static_cast<std::size_t>(i)])];
}

std::string Triton_Combi_Class::ProgramNo(int i) const {
  if (!Timbre(i)) return {};
  const int gm = state_->Profile.ProgramBankCount;
  const int bn = chBn_[static_cast<std::size_t>(i)], pr = chPr_[static_cast<std::size_t>(i)];
  // Banks from ProgramBankCount to ten above it count their programs from 1, the others from 0, so
  // slot 0 shows as 1 or 0 by bank. The max keeps a negative number from being shown.
  return Digits3(std::max(0, bn >= gm && bn <= gm + 10 ? pr + 1 : pr));
}

std::string Triton_Combi_Class::ProgramName(int i) const {
  return Timbre(i) ? chPrgName_[static_cast<std::size_t>(i)] : std::string();
}
std::string Triton_Combi_Class::BankName(int i) const {
  return Timbre(i) ? chBankName_[static_cast<std::size_t>(i)] : std::string();
}
std::string Triton_Combi_Class::Category() const {
  return state_->Profile.CombiCategoryNames[static_cast<std::size_t>(catNo_)];
}
std::string Triton_Combi_Class::InsertFX(int i) const {
  if (i < 0 || i > 4) return {};
  return NameAt(state_->Names.EffectTypeNames, insType_[static_cast<std::size_t>(i)]);
}
int Triton_Combi_Class::InsertFXOn(int i) const { return i >= 0 && i <= 4 ? insOn_[static_cast<std::size_t>(i)] : 0; }
int Triton_Combi_Class::StatusOn(int i) const { return Timbre(i) ? chStatus_[static_cast<std::size_t>(i)] : 0; }
std::string Triton_Combi_Class::MultiFX(int i) const {
  if (i < 0 || i > 1) return {};
  return NameAt(state_->Names.EffectTypeNames, masterType_[static_cast<std::size_t>(i)]);
}
int Triton_Combi_Class::MultiFXOn(int i) const { return i >= 0 && i <= 1 ? masterOn_[static_cast<std::size_t>(i)] : 0; }
std::string Triton_Combi_Class::Arpeggio(int i) const {
  if (i < 0 || i > 1) return {};
  // Looked up in the image at each call, unlike program names, which are kept from Initialize; a
  // pattern renamed in the image shows at once.
  return GetPatternName(state_->EditorImage, arpPattern_[static_cast<std::size_t>(i)]);
}
int Triton_Combi_Class::ArpeggioOn(int i) const { return i >= 0 && i <= 1 ? arpRun_[static_cast<std::size_t>(i)] : 0; }
std::string Triton_Combi_Class::ArpBpm() const { return std::to_string(arpTempo_) + " bpm"; }

// The record always comes first in CData, so cutting at its length drops the program blocks.
Bytes Triton_Combi_Class::COMBI_DATA() const { return CData.substr(0, static_cast<std::size_t>(CombiLength())); }

Bytes Triton_Combi_Class::Program_Data(int i) const {
  return Timbre(i) ? chPrgData_[static_cast<std::size_t>(i)] : Bytes();
}

void Triton_Combi_Class::RenameProgram(int i, std::string_view NewName) {
  if (!Timbre(i) || chPrgData_[static_cast<std::size_t>(i)].empty()) return;
  const auto u = static_cast<std::size_t>(i);
  const std::string field = Field16(NewName);
  chPrgName_[u] = field;
  // The name lives in three places: the cached name, the program's own bytes and its block in
  // CData. The program bytes must change before the next line, which copies them into the block.
  rec::Put(chPrgData_[u], 1, field);
  CData = SetEmbeddedProgram(CData, chPrgData_[u], i, CombiLength());
}

int Triton_Combi_Class::GetBn(int i) const { return Timbre(i) ? chBn_[static_cast<std::size_t>(i)] : 0; }
int Triton_Combi_Class::GetPr(int i) const { return Timbre(i) ? chPr_[static_cast<std::size_t>(i)] : 0; }

// Writes the number and bank to the same two bytes Initialize reads. The cached program name and
// category stay with the old program data, so ProgramName and ProgramCat still describe that
// program while BankName and ProgramNo give the new slot.
void Triton_Combi_Class::SetChProgram(int i, int bn, int pr) {
  if (!Timbre(i)) return;
  const CombiLayout& L = state_->Profile.Combi;
  const int at = L.Timbre.start + i * L.Timbre.length;
  rec::Set(CData, at, pr);
  rec::Set(CData, at + 1, bn);
  chBn_[static_cast<std::size_t>(i)] = bn;
  chPr_[static_cast<std::size_t>(i)] = pr;
  chBankName_[static_cast<std::size_t>(i)] = TimbreBankName(state_->Profile, bn);
}

void Triton_Combi_Class::Rename(std::string_view NewName) {
  // Empty data has no name field to overwrite, so Name is left alone too and the two stay in step.
  if (CData.empty()) return;
  const std::string field = Field16(NewName);
  rec::Put(CData, 1, field);
  Name = field;
}

}  // namespace pel
