// The combination arranger's logic: a source combination with its programs
// (as the combination library keeps it) and an editable destination copy,
// whose timbres are pointed at new program locations, renamed, given a
// combination location and written to the instrument with their programs.
// Also the arrangement files (.tcpr): one numbered block 0 holding a
// combination with its programs.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "combi/triton_combi_class.h"

namespace pel {

class Application;
struct ModelProfile;
class Prompts;

// Block 0 of an arrangement file's text, or empty text when there is none or
// when it does not hold a whole combination record followed only by whole
// timbre program blocks (540 bytes, 604 for a MOSS program on the models
// that have the board).
Bytes ArrangementOfText(std::string_view text, const ModelProfile& p);
// Reads an arrangement file whole and gives its block 0 (as above); empty
// when the file cannot be read, is empty or holds no arrangement, each of
// which the message window says.
Bytes Load_Arr_Files(const std::filesystem::path& FileXName, const ModelProfile& p, Prompts& prompts);
// The content of an arrangement file holding `data`.
Bytes ArrangementFileText(std::string_view data);

// The caption of a combination location's bank: A.. for the internal banks,
// then H, I, .. on the Triton Extreme and xA, xB, .. elsewhere.
std::string CombiLocationBankLabel(const ModelProfile& p, bool extreme, int bank);
// The bank label of an entry of the used-in list: A.., then H, I, .. on the
// Triton Extreme and EXB-A, EXB-B, .. elsewhere.
std::string UsedInBankLabel(const ModelProfile& p, bool extreme, int bank);

// The model has combination bank `bank` of EditorImage: an internal bank or
// one of its EXB banks.
bool ModelHasCombiBank(const ModelProfile& p, int bank);
// The refusal of a combination location in a bank the model does not have.
std::string MissingCombiBankMessage(const ModelProfile& p, bool extreme, int bank);
// True, after the message, when the model does not have combination bank
// `bank`.
bool RefuseMissingCombiBank(Application& app, int bank);

class CombiArranger {
 public:
  explicit CombiArranger(Application& app);

  Triton_Combi_Class Combi_Type_Arr;  // the source
  Triton_Combi_Class Combi_Type_New;  // the destination; empty until first reset

  bool HasDestination() const { return !Combi_Type_New.CData.empty(); }

  // The source (a combination of at least a record's length, normally with
  // its programs). Shorter data leave the arranger as it was (false).
  bool SetSource(std::string_view data);
  // "Reset destination Combination": the destination becomes the source.
  void ResetDestination();
  // Redraws the destination from its own data (after a change).
  void RefreshDestination();
  // The destination combination's location; a bank the model does not have
  // is refused with the message (false) and the location stays.
  bool ChangeCMB(int bn, int pr);
  // Points destination timbre i at bank byte bn, number pr; the GM bank, its
  // variations and g d are refused with the message (false).
  bool SetNewProgramDes(int i, int bn, int pr);
  // Renames destination timbre i's program, and every other timbre pointing
  // at the same location with it.
  void RenameTimbre(int i, std::string_view name);
  void RenameCombi(std::string_view name);
  // "Enable Write" of a timbre as a redraw of the destination sets it: ticked
  // for the status INT when the timbre carries a program to write (one whose
  // copy could not read its program has nothing to write into its slot).
  bool DefaultWriteTick(int i) const {
    return Combi_Type_New.StatusOn(i) == 0 && !Combi_Type_New.Program_Data(i).empty();
  }
  // The destination timbre's location text ("B:005").
  std::string LocationText(int i) const;
  // The lines of the used-in list for destination timbre i: bank label, ":",
  // number, name and the timbres that use the program.
  std::vector<std::string> CombisUsing(int i) const;
  // Writes the destination to its combination location and the ticked
  // timbres' programs to their locations, one element per ACK. A location in
  // a bank the model does not have is refused with the message: nothing is
  // written or sent (false).
  bool Write(const std::array<bool, 8>& ticks);

 private:
  Application& app_;
};

}  // namespace pel
