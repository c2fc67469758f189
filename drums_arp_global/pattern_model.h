// The user arpeggio patterns: the record (a common part and 48 steps of six
// bytes), the pattern parameter change (6Dh) and where each parameter lands,
// the step view that mirrors the pattern shown in the Pattern Edit window,
// and the operations every pattern window uses. The windows are views: the
// model draws into the Pattern Edit window through PatternEditView and tells
// the pattern lists when names change.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "app/parameter_changes.h"
#include "app/record_forms.h"
#include "midi/receive_links.h"
#include "program/program_view.h"

namespace pel {

class Application;


// Bars of the Pattern Edit window (TP0-TP3).
enum PatternBar : int { kBarPitch = 0, kBarGate = 1, kBarVelocity = 2, kBarFlam = 3 };

// The step view: what the Pattern Edit window draws of the shown pattern.
struct PatternStepView {
  int CurrentStep = 0;
  int FixedNoteFlag = 0;
  std::array<std::array<int, kPatternTones>, kPatternSteps> StepTones{};  // [step][tone]
  std::array<bool, kPatternSteps> StepLegato{};
  std::array<std::array<int, kPatternSteps>, 4> StepBars{};  // [bar][step]: pitch, gate, velocity, flam
};

// The Pattern Edit window as the model draws on it (BANKS_Arp controls).
class PatternEditView {
 public:
  virtual ~PatternEditView() = default;
  // ComSP(i): 0 type, 1 octave motion, 2 length, 4 mode. ComTV(i): sliders 0, 1, 4.
  virtual void SetComSP(int index, const std::string& text) {}
  virtual void SetComTV(int index, int value) {}
  // ComTP(i): step value labels 0 pitch, 1 gate, 2 velocity, 3 flam.
  virtual void SetComTP(int index, const std::string& text) {}
  virtual void SetToneName(int tone, const std::string& text) {}
  // The fixed-note switch: FixN picture, and the tone labels, mode label,
  // mode slider and "Mode" caption enabled exactly when it is on.
  virtual void SetFixedNote(int value) {}
  // Cell of (tone, step): OnOff pictures on a legato step, else green LEDs.
  virtual void SetCell(int tone, int step, Pictures set, int state) {}
  virtual void SetPatternLeng(int length) {}
  virtual void SetStepNo(int stepFrom1) {}
  virtual void SetDesc(const std::string& text) {}
  virtual void DrawBar(int bar, int step, int value) {}
  // The tone map's labels follow the Pattern Edit window's.
  virtual std::string ToneLabel(int tone) const { return {}; }
};

class PatternModel : public EditorPages {
 public:
  explicit PatternModel(Application& app);
  PatternModel(const PatternModel&) = delete;
  PatternModel& operator=(const PatternModel&) = delete;

  // The Pattern Edit window while it is loaded (null otherwise).
  void SetEditView(PatternEditView* view) { view_ = view; }
  PatternEditView* EditView() const { return view_; }
  // Pattern lists (Pattern Edit, arpeggiator, libraries): told which absolute
  // patterns were renamed or replaced. Returns an id for RemoveNamesListener.
  int AddNamesListener(std::function<void(int first, int last)> listener);
  void RemoveNamesListener(int id);
  // The samples of a drum kit's key (the drum kit model plugs it in); used by
  // GetToneKeyName when tones are named by a drum kit.
  std::function<std::string(int kit, int key)> KeySampleNames;
  // The editor pages that take everything but patterns.
  void SetNext(EditorPages* next) { next_ = next; }

  PatternStepView& Steps() { return steps_; }
  const PatternStepView& Steps() const { return steps_; }
  // The user pattern last shown (-1 before the first).
  int ShownPattern() const { return shown_; }

  // The record of user pattern n (empty outside the image).
  const Bytes& UserPattern(int n) const;
  // User pattern n replaced through the image's gate: "" when taken, else
  // why not (a record of no pattern's form), and the pattern stays.
  std::string PutUserPattern(int n, Bytes record);
  // User pattern n written into the instrument's memory as an act: the
  // editor's pattern takes `record` (as its looped-back dump: the image,
  // the store, the pages) once the instrument acknowledged it, at once off
  // line or with no output; refused or unanswered it keeps what it held,
  // said once. False when the road would not send it (said).
  bool WriteUserPattern(int n, const Bytes& record);
  std::string PatternName(int absolute) const;

  // EditorPages: the pattern part; the rest goes on to the next pages.
  void ApplyPatternParameterChange(const Bytes& body) override;
  void ReceiveAllPatternsDump(const Bytes& message, bool fromInstrument) override;
  void ReceivePatternDump(int n, const Bytes& record, bool fromInstrument) override;
  void UpdateProgram(const Bytes& body) override { next().UpdateProgram(body); }
  void UpdateCombi(const Bytes& body) override { next().UpdateCombi(body); }
  void UpdateSeq(const Bytes& body) override { next().UpdateSeq(body); }
  void ApplyDrumKitParameterChange(const Bytes& body) override { next().ApplyDrumKitParameterChange(body); }
  void LoadProgramIntoEditor(const EditLoadKey& k, const Bytes& p) override { next().LoadProgramIntoEditor(k, p); }
  void LoadCombiIntoEditor(const EditLoadKey& k, const Bytes& c) override { next().LoadCombiIntoEditor(k, c); }
  Bytes BuildCurrentProgram() override { return next().BuildCurrentProgram(); }
  Bytes BuildCurrentCombi() override { return next().BuildCurrentCombi(); }
  void ReceiveAllDrumKitsDump(const Bytes& m, bool fromInstrument) override {
    next().ReceiveAllDrumKitsDump(m, fromInstrument);
  }
  void ReceiveDrumKitDump(int kit, const Bytes& record, bool fromInstrument) override {
    next().ReceiveDrumKitDump(kit, record, fromInstrument);
  }

  // The per-parameter stores (pattern = user number).
  void SetPatternCommonParameter(int pattern, int parameter, int tone, int value);
  void SetStepPitch(int pattern, int step, int hi, int lo);
  void SetStepGate(int pattern, int step, int hi, int lo);
  void SetStepVelocity(int pattern, int step, int hi, int lo);
  void SetStepFlam(int pattern, int step, int hi, int lo);
  void SetStepTone(int pattern, int tone, int step, int hi, int lo);

  // Shows a record (user pattern n) and fills the step view; callers set
  // ApplyingReceivedData around it.
  void ShowPattern(const Bytes& record, int n);
  // The bar properties TP0-TP3: store, draw and (unless applying) send.
  void TP(int bar, int step, int value);
  void ToggleStepTone(int tone, int step);
  void RotateToneRow(int tone, int length);
  void SetCurrentStep(int step);
  std::string GetToneKeyName(int note) const;
  // "a" the whole pattern, "s" tones, "p" pitch, "v" velocity, "g" gate, "f" flam.
  void InitializePattern(const std::string& what);
  // Stores user patterns by number (each in its place; the other places
  // keep what they hold) through the image's gate, writes the store file
  // and refreshes the lists. "" when taken, else why not, and nothing
  // changed.
  std::string StoreAllPatterns(const std::map<int, Bytes>& patterns);

  // Sends the fixed note switch of the shown pattern with its present value
  // between a switch to global mode and back (ResetGlb).
  void ResetGlb();
  // Choosing user pattern n in the Pattern Edit window's list; send false
  // where the choice was sent already (the Arpeggiator's list, followed).
  void ChoosePattern(int n, bool send = true);
  // The user number of CurrentPattern, or -1 for a preset.
  int CurrentUserPattern() const;

 private:
  EditorPages& next() { return next_ ? *next_ : none_; }
  bool Applying() const;
  bool ShowsPattern(int n) const { return view_ && n == shown_; }
  // A step parameter of user pattern `pattern` written (WritePatternParameter)
  // through the image's gate; false when it was refused.
  bool SetStepParameter(int pattern, int parameter, int step, int tone, int hi, int lo);
  void NamesChanged(int first, int last);
  void ShowStepValues(int step);  // the four labels from the step view
  // An applied step value: the step view and the bar follow it.
  void FollowBar(int bar, int step, int value);
  void DrawCells(int step);
  std::string StepValueText(int bar, int value) const;

  Application& app_;
  PatternEditView* view_ = nullptr;
  EditorPages* next_ = nullptr;
  EditorPages none_;
  PatternStepView steps_;
  int shown_ = -1;
  std::vector<std::pair<int, std::function<void(int, int)>>> listeners_;
  int nextListener_ = 1;
};

}  // namespace pel
