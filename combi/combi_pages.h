// The combination and song-set-up engines as the receive side and the update
// road see them: the combination and sequencer part of the editor pages. The
// calls for the other editors (drum kits, patterns) go to the page object
// plugged in as `Others` (nothing when there is none).
#pragma once

#include "combi/combi_editor.h"
#include "midi/receive_links.h"

namespace pel {

class CombiPages : public EditorPages {
 public:
  CombiPages(CombiEditor& combi, CombiEditor& song, EditorPages* others = nullptr)
      : combi_(combi), song_(song), others_(others) {}
  void SetOthers(EditorPages* others) { others_ = others; }

  void UpdateCombi(const Bytes& body) override { combi_.UpdateCombi(body); }
  void UpdateSeq(const Bytes& body) override { song_.UpdateSeq(body); }
  void LoadCombiIntoEditor(const EditLoadKey& key, const Bytes& combi) override {
    combi_.LoadCombiIntoEditor(key, combi);
  }
  Bytes BuildCurrentCombi() override { return combi_.BuildCurrentCombi(); }

  void UpdateProgram(const Bytes& body) override { Others().UpdateProgram(body); }
  void LoadProgramIntoEditor(const EditLoadKey& key, const Bytes& program) override {
    Others().LoadProgramIntoEditor(key, program);
  }
  Bytes BuildCurrentProgram() override { return Others().BuildCurrentProgram(); }
  void ApplyDrumKitParameterChange(const Bytes& body) override { Others().ApplyDrumKitParameterChange(body); }
  void ApplyPatternParameterChange(const Bytes& body) override { Others().ApplyPatternParameterChange(body); }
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

  CombiEditor& combi_;
  CombiEditor& song_;
  EditorPages* others_;
  EditorPages none_;
};

}  // namespace pel
