// The program editing engine: the edit buffer of the program being edited,
// how a record is split into it and joined back, and the parameter-change
// handlers that patch one field of one section and tell every open view.
#pragma once

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/program_texts.h"
#include "program/program_state.h"
#include "program/program_view.h"

namespace pel {

// What the engine needs of the effect and MOSS subsystems. The defaults do
// nothing, so the engine runs before those subsystems are plugged in.
class ProgramServices {
 public:
  virtual ~ProgramServices() = default;
  // The default block of an effect type: 16 parameter bytes, the type, 80, 0
  // (at least 19 bytes); empty for a type without one.
  virtual Bytes GetDefaultMfxBlock(int type) const { return {}; }
  // Stores an effect parameter change (p, hi, lo) into a slot's block and
  // shows it on the slot's effect window when that is open.
  virtual void SetMfxParameter(Bytes& block, int slot, int p, int hi, int lo) {}
  // Redraws the slot's effect window for the block and type, when it is open.
  virtual void ShowMfxType(std::string_view block, int slot, int type) {}
  // A MOSS parameter change (groups 40-74).
  virtual void UpdateMossPar(int group, int p, int hi, int lo) {}
  // The text of the oscillator type of MOSS oscillator 0 or 1 of a MOSS program.
  virtual std::string MossOscTypeText(std::string_view mossProgram, int osc) const { return {}; }
  // The MOSS editor as the program page drives it: pages by number, the
  // popup of one MOSS entry, a MOSS parameter's value, the oscillator chosen,
  // and the envelope redraws of the amp EG and of EG 1-4.
  virtual void ShowMossPage(int page) {}
  virtual void MossShowPopUp(int entry) {}
  virtual int GetMossPar(int entry) const { return 0; }
  virtual void SetMossSelectedOsc(int o) {}
  virtual void MossAmpEnvelope() {}
  virtual void MossEgEnvelopes() {}
  // The edit buffer took a whole record (`before`: what it built before), or
  // changed (EditBuffer::Change): the document it is told as.
  virtual void EditBufferLoaded(const Bytes& before, EditBufferKey key) {}
  virtual void EditBufferChanged(EditPace pace, EditBufferKey key) {}
};

// The drum kit a drum program's high multisample number names: on the Triton
// Studio, Extreme and Rack 64-72 are the GM kits 144-152 and 73 and above
// stand for n - 9; on the other models the number is the kit.
int DrumKitOfSampleNumber(int modelCode, int n);

class ProgramEditor {
 public:
  ProgramEditor(AppState& state, const ProgramTexts& texts, ProgramServices* services = nullptr);
  ~ProgramEditor();
  ProgramEditor(const ProgramEditor&) = delete;
  ProgramEditor& operator=(const ProgramEditor&) = delete;

  ProgramViews& Views() { return views_; }
  const ProgramTexts& Texts() const { return texts_; }
  ProgramEditing& Edit() { return state_.Program; }
  const ProgramEditing& Edit() const { return state_.Program; }
  const ProgramSections& Buffer() const { return *state_.Program.ProgramEditBuffer; }
  void SetServices(ProgramServices* services) { services_ = services ? services : &noServices_; }
  ProgramServices& Services() const { return *services_; }

  // Why the editor would not load a whole record ("" when it would): it holds
  // a program of the model's size (540, 444 on the Triton LE) or, on the
  // other models, a 604-byte MOSS program, of its part's form (an effect type
  // of 0 to 102 in each effect slot: ProgramRecordFault).
  std::string RecordFault(std::string_view record) const;
  // Splits a whole program record into the buffer and shows it. A record
  // RecordFault refuses changes nothing (false; `why`, when given, says why).
  // ApplyingReceivedData is set during the load and cleared after. The key
  // is the buffer's door's (EditBufferDocument::Enter): nothing else
  // replaces the buffer.
  bool LoadProgramIntoEditor(const EditLoadKey& key, std::string_view record, std::string* why = nullptr);
  // The record joined from the buffer: the model's length, or 604 bytes for a
  // MOSS program. Empty while the buffer holds no whole record.
  Bytes BuildCurrentProgram() const;

  // The parts of a record that the roads bring into the buffer, each checked
  // by its part's rule and form before it goes in (and the document is told):
  // "" when it went in; otherwise why not, and the buffer is as it was.
  // Effect blocks and the master-effect routing written over (PatchEffects:
  // each block held whole, of its size and an effect type of 0 to 102), the
  // name (16 bytes) and the category (0-15, bits 0-3 of its byte; the other
  // bits stay). Nothing goes in while no whole program is held.
  std::string PutEffects(const EffectPatch& patch);
  std::string PutName(std::string_view name);
  std::string SetCategory(int category);

  // The sections known by their start in the record: common, pitch EG and the
  // thirteen sections of each oscillator. Any other start gives "" / stores
  // nothing; a text of another length than the section's is refused.
  Bytes GetProgramSection(int start) const;
  bool SetProgramSection(int start, std::string_view text);
  // After a section was copied into SectionClipboard(start), offers the copy
  // to the other oscillator and to the other LFOs or filters.
  void MirrorSectionClipboard(int start);

  // Display properties of the program page.
  void oVoiceH(int o, int n);
  void oVoiceL(int o, int n);
  void oLevelH(int o, int v);
  void oLevelL(int o, int v);
  void oVolume(int o, int v);
  void oPan(int o, int v);
  void PROGRAMMODE(int m);
  void ChangeOSC(int o);
  void VoiceHCap(int o, const std::string& text);

  // Parameter changes: the 7-byte body of a 41h message (mode, 0, group, 0,
  // parameter, hi, lo), on the edit buffer's road. A shorter body is ignored.
  void UpdateProgram(std::string_view body);

 private:
  // The writers of the buffer's sections, private so that they run only on
  // one of the buffer's roads: the whole load (LoadProgramIntoEditor, which
  // tells the document of the load) or a parameter change (UpdateProgram, on
  // EditBuffer::Change).
  //
  // Page properties: each stores its section and shows its summary.
  void PP_Name_Par(std::string_view s);
  void PP_InsertFX_Par(int slot, std::string_view s);
  void PP_MasterFX1_Par(std::string_view s);
  void PP_MasterFX2_Par(std::string_view s);
  void PP_MasterFXO_Par(std::string_view s);
  void PP_ArpPar_Par(std::string_view s);
  void PP_Arp_Par(std::string_view s);
  void PP_Common_Par(std::string_view s);
  void PP_PitchEG_Par(std::string_view s);
  void PP_Osc_Par(int o, std::string_view s);
  void PP_OscPitch_Par(int o, std::string_view s);
  void PP_OscFilterEG_Par(int o, std::string_view s);
  void PP_OscAMP_Par(int o, std::string_view s);
  void PP_OscAMPEG_Par(int o, std::string_view s);
  void PP_OscOUT_Par(int o, std::string_view s);
  void PP_EndRes_Par(std::string_view s);
  void PP_Moss_Par(std::string_view record);

  // The parameter-change handlers of the groups, each patching one field.
  void SetProgramCommonParameter(int p, int lo);
  void SetPitchEgParameter(int p, int hi, int lo);
  void SetOscParameter(int o, int g, int p, int hi, int lo);
  void SetLfoParameter(int o, int l, int g, int p, int hi, int lo);
  void SetPitchParameter(int o, int g, int p, int hi, int lo);
  void SetFilterParameter(int o, int g, int p, int hi, int lo);
  void SetFilterAbParameter(int o, int f, int g, int p, int hi, int lo);
  void SetFilterEgParameter(int o, int g, int p, int hi, int lo);
  void SetFilterKeyTrackParameter(int o, int g, int p, int hi, int lo);
  void SetAmpParameter(int o, int g, int p, int hi, int lo);
  void SetAmpEgParameter(int o, int g, int p, int hi, int lo);
  void SetAmpKeyTrackParameter(int o, int g, int p, int hi, int lo);
  void SetOutputParameter(int o, int g, int p, int hi, int lo);

  void UpdateArpPar(int g, int p, int hi, int lo);
  void UpdateArp(int g, int p, int hi, int lo);
  void UpdateIFX(int g, int p, int hi, int lo);
  void UpdateMasterFXs(int g, int p, int hi, int lo);
  void UpdateValve(int g, int p, int hi, int lo);
  void UpdatePrgEQ(int g, int p, int hi, int lo);

  // The sections whole, as the loads and the parameter changes write them.
  ProgramSections& Sections() { return state_.Program.ProgramEditBuffer.sections_; }
  void ApplyParameterChange(std::string_view body);
  Bytes* SectionAt(int start);
  const Bytes* SectionAt(int start) const;
  // True when the record length is one the editor loads whole.
  bool IsWholeRecordLength(std::size_t n) const;
  // A regular program's sections are whole (a MOSS program's first part).
  bool HoldsWholeProgram() const;
  // The MOSS editor writes the MOSS program being edited (CurrentMossProgram)
  // on the parameter road: its MOSS part is carried into the buffer.
  void TakeMossVoice();
  std::string T(TextKind k, int v) const { return texts_.Text(k, v); }
  std::string SampleCaption(int memory, int n) const;
  // The views that count as open.
  bool OutputMixShown() const;
  ProgramView* ArpWindow() const;
  ProgramView* EqWindow() const;
  // The oscillator page, when it shows oscillator o.
  ProgramView* OscPageFor(int o) const;
  // A slot's effect type changed by a parameter change; false (nothing
  // changed) for a type no program or combination holds (past 102).
  bool ChangeEffectType(int slot, int type);

  AppState& state_;
  const ProgramTexts& texts_;
  ProgramServices noServices_;
  ProgramServices* services_;
  ProgramViews views_;
};

}  // namespace pel
