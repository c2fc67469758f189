// The services the program and combination engines ask of the rest of the
// program: the effect slot road, the MOSS editor and the message windows.
#pragma once

#include <string>
#include <string_view>

#include "app/bytes.h"
#include "combi/combi_editor.h"
#include "program/program_editor.h"

namespace pel {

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
  void EditBufferLoaded(const Bytes& before, EditBufferKey key) override;
  void EditBufferChanged(EditPace pace, EditBufferKey key) override;

 private:
  Application& app_;
};

// The effect slot road and the message windows of the application.
class StandardCombiServices : public CombiServices {
 public:
  explicit StandardCombiServices(Application& app) : app_(app) {}
  Bytes GetDefaultMfxBlock(int type) const override;
  void SetMfxParameter(Bytes& block, int slot, int p, int hi, int lo) override;
  void ShowMfxType(std::string_view block, int slot, int type) override;
  bool TransmitAllRunning() const override;
  void ShowMessage(const std::string& text) override;
  void EditBufferLoaded(const Bytes& before, EditBufferKey key) override;
  void EditBufferChanged(EditPace pace, EditBufferKey key) override;

 private:
  Application& app_;
};

}  // namespace pel
