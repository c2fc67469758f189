// The program engine as the receive side and the update road see it: the
// program part of the editor pages. The calls for the other editors go to the
// page object plugged in as `Others` (nothing when there is none).
#pragma once

#include "midi/receive_links.h"
#include "program/program_editor.h"

namespace pel {

class ProgramPages : public EditorPages {
 public:
  explicit ProgramPages(ProgramEditor& editor, EditorPages* others = nullptr) : editor_(editor), others_(others) {}
  void SetOthers(EditorPages* others) { others_ = others; }

  void UpdateProgram(const Bytes& body) override { editor_.UpdateProgram(body); }
  void LoadProgramIntoEditor(const EditLoadKey& key, const Bytes& program) override {
    editor_.LoadProgramIntoEditor(key, program);
  }
  Bytes BuildCurrentProgram() override { return editor_.BuildCurrentProgram(); }

  void UpdateCombi(const Bytes& body) override { Others().UpdateCombi(body); }
  void UpdateSeq(const Bytes& body) override { Others().UpdateSeq(body); }
  void ApplyDrumKitParameterChange(const Bytes& body) override { Others().ApplyDrumKitParameterChange(body); }
  void ApplyPatternParameterChange(const Bytes& body) override { Others().ApplyPatternParameterChange(body); }
  void LoadCombiIntoEditor(const EditLoadKey& key, const Bytes& combi) override {
    Others().LoadCombiIntoEditor(key, combi);
  }
  Bytes BuildCurrentCombi() override { return Others().BuildCurrentCombi(); }
  void ReceiveAllDrumKitsDump(const Bytes& m, bool fromInstrument) override {
    Others().ReceiveAllDrumKitsDump(m, fromInstrument);
  }
  void ReceiveDrumKitDump(int kit, const Bytes& record, bool fromInstrument) override {
    Others().ReceiveDrumKitDump(kit, record, fromInstrument);
  }
  void ReceiveAllPatternsDump(const Bytes& m, bool fromInstrument) override {
    Others().ReceiveAllPatternsDump(m, fromInstrument);
  }
  void ReceivePatternDump(int pattern, const Bytes& record, bool fromInstrument) override {
    Others().ReceivePatternDump(pattern, record, fromInstrument);
  }

 private:
  EditorPages& Others() { return others_ ? *others_ : none_; }

  ProgramEditor& editor_;
  EditorPages* others_;
  EditorPages none_;
};

}  // namespace pel
