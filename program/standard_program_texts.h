// The program engine's texts and neighbouring services as the program runs
// them: the shared formatters, the name tables of the state, pattern and
// drum kit names, and the effect subsystem's default blocks and parameter
// setting.
#pragma once

#include "app/app_state.h"
#include "program/program_editor.h"
#include "program/program_texts.h"

namespace pel {

class StandardProgramTexts : public ProgramTexts {
 public:
  explicit StandardProgramTexts(const AppState& state) : state_(state) {}
  std::string Text(TextKind kind, int value) const override;
  std::string MultisampleName(int n, int memory) const override;

 private:
  const AppState& state_;
};

class Application;

// The effect slot road of the application (effects/mfx_slot.h) and its MOSS
// editor.
class StandardProgramServices : public ProgramServices {
 public:
  explicit StandardProgramServices(Application& app) : app_(app) {}
  Bytes GetDefaultMfxBlock(int type) const override;
  void SetMfxParameter(Bytes& block, int slot, int p, int hi, int lo) override;
  void ShowMfxType(std::string_view block, int slot, int type) override;
  void UpdateMossPar(int group, int p, int hi, int lo) override;
  std::string MossOscTypeText(std::string_view mossProgram, int osc) const override;
  // The program page drives the same MOSS pages as the MOSS panel's buttons.
  void ShowMossPage(int page) override;
  void MossShowPopUp(int entry) override;
  int GetMossPar(int entry) const override;
  void SetMossSelectedOsc(int o) override;
  void MossAmpEnvelope() override;
  void MossEgEnvelopes() override;

 private:
  Application& app_;
};

}  // namespace pel
