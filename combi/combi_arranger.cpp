/*
 * Parses and wraps the text of an arrangement file, and keeps a source combination beside a
 * destination copy that can be edited and sent. Data enters through SetSource, and
 * ResetDestination copies it to the destination; until then the destination edits and Write do
 * nothing or return false. Program edits change the destination's data and then run Initialize
 * over it again through RefreshDestination. The bank helpers share one numbering, internal banks
 * first and the EXB banks after them, and Write checks the bank again before handing the
 * destination to the sender.
 */
#include "combi/combi_arranger.h"

#include <algorithm>
#include <cstdlib>

#include "app/application.h"
#include "app/file_io.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "app/record_forms.h"
#include "app/triton_image.h"
#include "files/bank_order.h"
#include "files/combi_with_programs.h"
#include "files/combi_with_programs_send.h"
#include "files/combis_using_program.h"

namespace pel {

Bytes ArrangementOfText(std::string_view text, const ModelProfile& p) {
  // Block 0 opens the file; its end is found by position: the record, then
  // whole program blocks of timbres 0-7 in order (a block's size comes from
  // its own program data), then the closing tag. Records may hold any text,
  // a tag's too, so no tag is searched for.
  const std::string open = ">c_arr" + ArrangementBlockNumber(0), close = "<c_arr" + ArrangementBlockNumber(0);
  if (!text.starts_with(open)) return {};
  const std::string_view body = text.substr(open.size());
  const std::size_t head = static_cast<std::size_t>(p.CombiRecordLength());
  // The shortest body is a record and the closing tag. This also keeps the first compare below in
  // range, as compare throws for a position past the end.
  if (body.size() < head + close.size()) return {};
  std::size_t at = head;
  int next = 0;
  // The position never passes the end of the body, since a block is accepted only with its whole
  // closing tag inside it.
  while (body.compare(at, close.size(), close) != 0) {
    if (at >= body.size()) return {};
    int t = next;
    while (t < 8 && body.compare(at, 10, EmbeddedProgramOpenTag(t)) != 0) ++t;
    // Timbres may be left out, but one repeated or out of order finds no tag from `next` on and
    // the whole text is refused.
    if (t == 8) return {};
    // The block's size is the program's: a full program, a MOSS program
    // (not on the Triton LE), or the Triton LE's own compact program; the
    // block's closing tag stands right after it.
    std::size_t end = 0;
    for (const int size : form::kProgramSizes) {
      if ((size == form::kMossProgram && p.IsLE()) || (size == form::kLeProgram && !p.IsLE())) continue;
      const std::size_t after = at + 10 + static_cast<std::size_t>(size);
      if (body.size() >= after + 10 && body.compare(after, 10, EmbeddedProgramCloseTag(t)) == 0) {
        end = after;
        break;
      }
    }
    if (end == 0) return {};
    // Steps over the closing tag: a 540-byte program moves the position on by 560, its two 10-byte
    // tags included.
    at = end + 10;
    next = t + 1;
  }
  // The outer tags are left off, and whatever follows the closing one is ignored.
  return Bytes(body.substr(0, at));
}

Bytes Load_Arr_Files(const std::filesystem::path& FileXName, const ModelProfile& p, Prompts& prompts) {
  Bytes text;
  if (!ReadFileReporting(FileXName, text, kArrangementFileCap, prompts)) return {};
  if (text.empty()) {
    prompts.ShowMessage(FileEmptyMessage(FileXName));
    return {};
  }
  // An empty block means refusal here, because an accepted one holds at least the combination
  // record.
  Bytes block = ArrangementOfText(text, p);
  if (block.empty())
    prompts.ShowMessage(FileXName.string() + "\nThis file is not a combination arrangement of the " + p.ModelName +
                        ".\nNot loaded.");
  return block;
}

Bytes ArrangementFileText(std::string_view data) { return WrapArrangementBlock(0, data); }

std::string CombiLocationBankLabel(const ModelProfile& p, bool extreme, int bank) {
  const int c = p.CombiBankCount;
  if (bank < c) return std::string(1, static_cast<char>('A' + std::max(bank, 0)));
  // 72 is 'H'. With four internal banks, bank 5 gives "I" on the Extreme and "xB" elsewhere.
  if (extreme) return std::string(1, static_cast<char>(72 + bank - c));
  return "x" + std::string(1, static_cast<char>('A' + bank - c));
}

std::string UsedInBankLabel(const ModelProfile& p, bool extreme, int bank) {
  const int c = p.CombiBankCount;
  if (bank < c) return std::string(1, static_cast<char>('A' + std::max(bank, 0)));
  if (extreme) return std::string(1, static_cast<char>(72 + bank - c));
  return "EXB-" + std::string(1, static_cast<char>('A' + bank - c));
}

bool ModelHasCombiBank(const ModelProfile& p, int bank) {
  return (bank >= 0 && bank < p.CombiBankCount) || ExbNumberOfCombiImageBank(p, bank) >= 0;
}

bool RefuseMissingCombiBank(Application& app, int bank) {
  if (ModelHasCombiBank(app.Profile(), bank)) return false;
  app.Ui().ShowMessage(MissingCombiBankMessage(app.Profile(), app.State().Run.ExtremeFeatures, bank));
  return true;
}

std::string MissingCombiBankMessage(const ModelProfile& p, bool extreme, int bank) {
  std::string text = "The " + p.ModelName + " has no Combination Bank " + CombiLocationBankLabel(p, extreme, bank) +
                     "!\nChoose one of its banks A to " + std::string(1, static_cast<char>('A' + p.CombiBankCount - 1));
  if (p.ExbBankCount > 0) text += " or its EXB banks";
  return text + ".";
}

CombiArranger::CombiArranger(Application& app)
    : Combi_Type_Arr(app.State()), Combi_Type_New(app.State()), app_(app) {}

bool CombiArranger::SetSource(std::string_view data) {
  // Refused before Initialize, so the former source survives; an accepted one leaves the
  // destination alone until ResetDestination.
  if (data.size() < static_cast<std::size_t>(app_.Profile().CombiRecordLength())) return false;
  Combi_Type_Arr.Initialize(data);
  return true;
}

void CombiArranger::ResetDestination() {
  if (Combi_Type_Arr.CData.empty()) return;
  Combi_Type_New.Initialize(Combi_Type_Arr.CData);
}

void CombiArranger::RefreshDestination() {
  if (HasDestination()) Combi_Type_New.Initialize(Combi_Type_New.CData);
}

bool CombiArranger::ChangeCMB(int bn, int pr) {
  // Checked before either field is set, so a refusal keeps bank and number together as they were.
  if (RefuseMissingCombiBank(app_, bn)) return false;
  Combi_Type_New.CombiBn = bn;
  Combi_Type_New.CombiPr = pr;
  return true;
}

bool CombiArranger::SetNewProgramDes(int i, int bn, int pr) {
  const int gm = app_.Profile().ProgramBankCount;
  // Eleven bank bytes are refused: with five program banks, 5 to 15. The message comes even when
  // there is no destination.
  if (bn >= gm && bn <= gm + 10) {
    app_.Ui().ShowMessage("GM Bank cannot be selected to Write Programs!");
    return false;
  }
  if (!HasDestination() || i < 0 || i > 7) return false;
  Combi_Type_New.SetChProgram(i, bn, pr);
  RefreshDestination();
  return true;
}

std::string CombiArranger::LocationText(int i) const {
  return Combi_Type_New.BankName(i) + ":" + Combi_Type_New.ProgramNo(i);
}

void CombiArranger::RenameTimbre(int i, std::string_view name) {
  if (!HasDestination() || i < 0 || i > 7) return;
  const std::string where = LocationText(i);
  Combi_Type_New.RenameProgram(i, name);
  // Timbres on one location each hold their own copy of the program, so all copies must get the
  // name or they would differ for the same slot.
  for (int j = 0; j < 8; ++j)
    if (j != i && LocationText(j) == where) Combi_Type_New.RenameProgram(j, name);
  RefreshDestination();
}

void CombiArranger::RenameCombi(std::string_view name) {
  if (HasDestination()) Combi_Type_New.Rename(name);
}

std::vector<std::string> CombiArranger::CombisUsing(int i) const {
  std::vector<std::string> lines;
  if (!HasDestination() || i < 0 || i > 7) return lines;
  const ModelProfile& p = app_.Profile();
  // Turns the timbre's bank byte into the bank order the search takes; a negative result gives an
  // empty list.
  const int bank = BankOrder(p, Combi_Type_New.GetBn(i));
  if (bank < 0) return lines;
  const bool extreme = app_.State().Run.ExtremeFeatures;
  for (const std::string& item : FindCombisUsingProgram(app_.Image(), p, bank, Combi_Type_New.GetPr(i))) {
    // The first three characters are the combination's bank number: an item starting "001" becomes
    // a line starting "B:".
    const int h = std::atoi(item.substr(0, 3).c_str());
    lines.push_back(UsedInBankLabel(p, extreme, h) + ":" + item.substr(3));
  }
  return lines;
}

bool CombiArranger::Write(const std::array<bool, 8>& ticks) {
  if (!HasDestination()) return false;
  // CombiBn is reachable through a public member, so it may not have passed ChangeCMB.
  if (RefuseMissingCombiBank(app_, Combi_Type_New.CombiBn)) return false;
  return StartCombiWithProgramsSend(app_, Combi_Type_New, ticks, true);
}

}  // namespace pel
