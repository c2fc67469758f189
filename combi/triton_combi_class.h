// One combination together with the programs of its eight timbres, and the
// questions the arranger, the default-programs window, the combination
// library's preview and the property panels ask of it: program, bank and
// category names per timbre, effect types and switches, arpeggiator patterns
// and tempo. CData holds the combination record, then the timbres' programs
// in tagged blocks (files/combi_with_programs.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/bytes.h"

namespace pel {

struct AppState;

class Triton_Combi_Class {
 public:
  // Reads the model profile, the name tables and the program banks of the
  // editor's image; holds no window.
  explicit Triton_Combi_Class(const AppState& state) : state_(&state) {}

  Bytes CData;
  std::string Name;
  int CombiBn = 0;  // where the combination is to be written
  int CombiPr = 0;

  // Parses a combination. Data no longer than a combination record gets the
  // programs of its timbres from the image appended (none for a timbre whose
  // bank names no bank of the model or whose slot is empty); longer data
  // keeps its embedded programs and is taken as it stands (a timbre without
  // a block carries no program). A timbre without a program shows no name
  // and its program is never written.
  void Initialize(std::string_view DataX);

  std::string ProgramCat(int i) const;
  std::string ProgramNo(int i) const;
  std::string ProgramName(int i) const;
  std::string BankName(int i) const;
  std::string Category() const;
  std::string InsertFX(int i) const;
  int InsertFXOn(int i) const;
  int StatusOn(int i) const;
  std::string MultiFX(int i) const;
  int MultiFXOn(int i) const;
  std::string Arpeggio(int i) const;
  int ArpeggioOn(int i) const;
  int ArpeggioABOn() const { return arpSwitch_; }
  std::string ArpBpm() const;
  // The combination record without the embedded programs.
  Bytes COMBI_DATA() const;
  Bytes Program_Data(int i) const;
  // Renames timbre i's program (16 characters, blank-padded) in its block;
  // nothing for a timbre that carries none.
  void RenameProgram(int i, std::string_view NewName);
  int GetBn(int i) const;
  int GetPr(int i) const;
  // Points timbre i at another bank and number; its program data stay.
  void SetChProgram(int i, int bn, int pr);
  // Renames the combination (16 characters, blank-padded); nothing on empty data.
  void Rename(std::string_view NewName);

 private:
  static bool Timbre(int i) { return i >= 0 && i < 8; }
  int CombiLength() const;

  const AppState* state_;
  std::array<int, 8> chPr_{}, chBn_{}, chStatus_{}, chPrgCat_{};
  std::array<Bytes, 8> chPrgData_;
  std::array<std::string, 8> chPrgName_, chBankName_;
  std::array<int, 5> insType_{}, insOn_{};
  std::array<int, 2> masterType_{}, masterOn_{}, arpRun_{}, arpPattern_{};
  int arpTempo_ = 0, arpSwitch_ = 0, catNo_ = 0;
};

}  // namespace pel
