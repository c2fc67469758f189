// Triton_Prog_Class: one program record turned into the texts and switch
// states that the summary panels and the program property window show.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/model_profile.h"
#include "app/program_texts.h"

namespace pel {

class Triton_Prog_Class {
 public:
  Triton_Prog_Class(const ModelProfile& profile, const ProgramTexts& texts) : profile_(profile), texts_(texts) {}

  // Parses a program string of bank bn, number pat. A string shorter than the
  // category position leaves the object as it was; a step whose bytes lie
  // beyond the end of the string leaves its fields as they were.
  void Initialize(std::string_view DataX, int bn, int pat);

  std::string Name;
  int BankNo = 0;
  int ProgNo = 0;
  int Cat = 0;
  int bpm = 0;
  std::string OScMODE;
  // The oscillator mode number behind OScMODE (0 single, 1 double, 2 drums,
  // 3 MOSS); -1 until a record with a common section was parsed.
  int OscModeNumber() const { return oscMode_; }

  std::string ProgramNum() const;  // "A:000", "GM:001", "H:127"
  std::string BankName() const { return std::to_string(BankNo); }
  std::string Category() const;
  std::string ProgramCat() const { return Category(); }
  std::string InsertFX(int i) const;
  int InsertFXOn(int i) const;
  std::string MultiFX(int i) const;
  int MultiFXOn(int i) const;
  std::string Arpeggio() const { return texts_.Text(TextKind::PatternName, pattern_); }
  int ArpeggioOn() const { return arpOn_; }
  std::string ArpBpm() const { return std::to_string(bpm) + " bpm"; }
  std::string qVoiceH(int i) const;
  std::string qVoiceL(int i) const;

 private:
  const ModelProfile& profile_;
  const ProgramTexts& texts_;
  std::array<int, 5> ifxType_{}, ifxOn_{};
  std::array<int, 2> mfxType_{}, mfxOn_{};
  int pattern_ = 0;
  int arpOn_ = 0;
  int oscMode_ = -1;
  std::array<std::string, 2> voiceH_, voiceL_;
};

}  // namespace pel
