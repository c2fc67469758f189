// The mixer windows: "Combination Mixer" (Cmb_Mix, the eight timbres of the
// combination being edited) and "Sequencer Mixer" (Seq_Mix, the sixteen
// tracks of the song set-up). One channel strip per timbre or track
// (program, category, MIDI channel, sends, pan, level, bus), the five insert
// effects, the two master effects with their chain and returns, the master
// EQ and the routing diagram under them.
//
// The window keeps no mix of its own: showing it (the page's "Mixer" button)
// fills it from the edit buffer, the update road writes single values while
// it is loaded, and every gesture goes out as a parameter change through
// ChangeMix or the effect and EQ senders; the controls change when the
// change comes back.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "app/ui/frame_window.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "combi/combi_view.h"
#include "combi/routing_diagram.h"

class QScrollBar;

namespace pel {

class Application;
class RoutingView;

class MixerWindow : public QWidget, public FrameWindow, public CombiView {
  Q_OBJECT
 public:
  MixerWindow(Application& app, bool song, QWidget* parent = nullptr);
  ~MixerWindow() override;

  bool IsSong() const { return song_; }
  int Strips() const { return song_ ? 16 : 8; }

  // ManagedWindow: showing runs the full refresh first.

  // CombiView: what the update road writes.
  void SetText(CombiCtl c, int index, const std::string& text) override;
  void SetValue(CombiCtl c, int index, int value) override;
  void SetPicture(CombiCtl c, int index, Pictures set, int state) override;
  void DrawBusLines(int channel, int bus) override { SetBusLines(channel, bus); }
  void DrawIfxBusLines(int slot, int bus) override { SetIFXLines(slot, bus); }
  void DrawChain(bool on) override { SetChainOn(on); }
  void DrawChainDirection(int direction) override { SetChainValue(direction); }
  void Act(CombiAction a) override;

  // Public members.
  void ChangeMix(int stype, int sindex, int value);
  void UpdateEQ();
  // UpdateCmb_Mixer / UpdateSeq_Mixer: fills every control from the buffer.
  void UpdateMixer();
  void SetBusLines(int row, int bus);
  void SetIFXLines(int effect, int bus);
  void SetChainOn(bool visible);
  void SetChainValue(int direction);

  // Events.
  void InstClicked(int i);
  void BusClicked(int i);
  void ChannelClicked(int i);
  void EffectClicked(int k);
  void LampClicked(int k);
  void ChainLampClicked(int k);
  void ChainClicked();
  void DirectionClicked();

  // Controls by their names.
  ValueLabel* PartTr(int i) const { return at(partTr_, i); }
  ValueLabel* PartBn(int i) const { return at(partBn_, i); }
  ValueLabel* iInst(int i) const { return at(iInst_, i); }
  ValueLabel* PartCat(int i) const { return at(partCat_, i); }
  ValueLabel* PartCh(int i) const { return at(partCh_, i); }
  ValueLabel* iSend1(int i) const { return at(iSend1_, i); }
  ValueLabel* iSend2(int i) const { return at(iSend2_, i); }
  ValueLabel* iPan(int i) const { return at(iPan_, i); }
  ValueLabel* iLev(int i) const { return at(iLev_, i); }
  ValueLabel* iBus(int i) const { return at(iBus_, i); }
  ValueSlider* iSend1Kn(int i) const { return at(iSend1Kn_, i); }
  ValueSlider* iSend2Kn(int i) const { return at(iSend2Kn_, i); }
  ValueSlider* iPanKn(int i) const { return at(iPanKn_, i); }
  ValueSlider* iLevVs(int i) const { return at(iLevVs_, i); }
  ValueSlider* iBushs(int i) const { return at(iBushs_, i); }
  ValueLabel* iIFX(int k) const { return iIFX_[static_cast<std::size_t>(k)]; }
  SwitchImage* ParS(int k) const { return parS_[static_cast<std::size_t>(k)]; }
  SwitchImage* ParChJ(int k) const { return parChJ_[static_cast<std::size_t>(k)]; }
  ValueLabel* iPanIFX1(int k) const { return iPanIFX1_[static_cast<std::size_t>(k)]; }
  ValueSlider* iPanIFX1Kn(int k) const { return iPanIFX1Kn_[static_cast<std::size_t>(k)]; }
  ValueLabel* iSendI1(int k) const { return iSendI1_[static_cast<std::size_t>(k)]; }
  ValueSlider* iSendI1Kn(int k) const { return iSendI1Kn_[static_cast<std::size_t>(k)]; }
  ValueLabel* iSendI2(int k) const { return iSendI2_[static_cast<std::size_t>(k)]; }
  ValueSlider* iSendI2Kn(int k) const { return iSendI2Kn_[static_cast<std::size_t>(k)]; }
  ValueLabel* iBusIFX(int k) const { return iBusIFX_[static_cast<std::size_t>(k)]; }
  ValueSlider* iBusIFXhs(int k) const { return iBusIFXhs_[static_cast<std::size_t>(k)]; }
  ValueLabel* iReturn(int m) const { return iReturn_[static_cast<std::size_t>(m)]; }
  ValueSlider* iReturnKn(int m) const { return iReturnKn_[static_cast<std::size_t>(m)]; }
  SwitchImage* ParCH() const { return parCH_; }
  const std::string& ParCHTag() const { return parCHTag_; }
  ValueLabel* iChainP() const { return iChainP_; }
  ValueLabel* iChainSig() const { return iChainSig_; }
  ValueSlider* iChainSigSv() const { return iChainSigSv_; }
  ValueLabel* iChainLev() const { return iChainLev_; }
  ValueSlider* iChainLevKn() const { return iChainLevKn_; }
  ValueLabel* PGain(int g) const { return pGain_[static_cast<std::size_t>(g)]; }
  ValueSlider* KGain(int g) const { return kGain_[static_cast<std::size_t>(g)]; }
  ValueLabel* PFrq(int f) const { return pFrq_[static_cast<std::size_t>(f)]; }
  ValueSlider* KFrq(int f) const { return kFrq_[static_cast<std::size_t>(f)]; }
  ValueLabel* PQ() const { return pQ_; }
  ValueSlider* KQ() const { return kQ_; }
  QScrollBar* VScroll1() const { return vScroll_; }
  QScrollBar* HScroll1() const { return hScroll_; }
  QWidget* APIC() const { return apic_; }
  const RoutingDiagram& Diagram() const { return diagram_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A program name or category in its strip's label, fitted to the label.
  void ShowNameFitted(ValueLabel* l, const std::string& text, bool elide);
  template <class T>
  static T* at(const std::vector<T*>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : nullptr;
  }
  void Build();
  void Activated();
  bool Applying() const;
  bool ChainOn() const { return diagram_.LineChain[0].visible; }
  WindowId Id() const;
  // A knob or slider that sends mix code `code` for `index` on both of its
  // change events.
  void Wire(ValueSlider* s, int code, int index, bool chainOnly = false);
  void Redraw();

  Application& app_;
  bool song_;
  InterfacePictures pictures_;
  RoutingDiagram diagram_;
  QWidget* apic_ = nullptr;
  RoutingView* routing_ = nullptr;
  QScrollBar* vScroll_ = nullptr;
  QScrollBar* hScroll_ = nullptr;
  ValueLabel* labWidth_ = nullptr;
  ValueLabel* labTop_ = nullptr;

  std::vector<ValueLabel*> partTr_, partBn_, iInst_, partCat_, partCh_, iSend1_, iSend2_, iPan_, iLev_, iBus_;
  std::vector<ValueSlider*> iSend1Kn_, iSend2Kn_, iPanKn_, iLevVs_, iBushs_;
  std::array<ValueLabel*, 7> iIFX_{};
  std::array<SwitchImage*, 7> parS_{};
  std::array<SwitchImage*, 5> parChJ_{};
  std::array<ValueLabel*, 5> iPanIFX1_{}, iSendI1_{}, iSendI2_{}, iBusIFX_{};
  std::array<ValueSlider*, 5> iPanIFX1Kn_{}, iSendI1Kn_{}, iSendI2Kn_{}, iBusIFXhs_{};
  std::array<ValueLabel*, 2> iReturn_{};
  std::array<ValueSlider*, 2> iReturnKn_{};
  SwitchImage* parCH_ = nullptr;
  std::string parCHTag_ = "0";
  ValueLabel* iChainP_ = nullptr;
  ValueLabel* iChainSig_ = nullptr;
  ValueSlider* iChainSigSv_ = nullptr;
  ValueLabel* iChainLev_ = nullptr;
  ValueSlider* iChainLevKn_ = nullptr;
  std::array<ValueLabel*, 3> pGain_{}, pFrq_{};
  std::array<ValueSlider*, 3> kGain_{}, kFrq_{};
  ValueLabel* pQ_ = nullptr;
  ValueSlider* kQ_ = nullptr;
};

class Cmb_Mix : public MixerWindow {
  Q_OBJECT
 public:
  explicit Cmb_Mix(Application& app, QWidget* parent = nullptr) : MixerWindow(app, false, parent) {}
};

class Seq_Mix : public MixerWindow {
  Q_OBJECT
 public:
  explicit Seq_Mix(Application& app, QWidget* parent = nullptr) : MixerWindow(app, true, parent) {}
};

// What a click on a program name of a mixer or flow window does: the timbre
// (or track, with the Sequencer Setup window's channel menu captions)
// becomes the current one and "Program Select" opens for it.
void OpenProgramSelectFor(Application& app, bool song, int i, QWidget* owner);
// An effect type panel or label: the effect window of slot k (0-6); the
// Triton LE refuses slots 1-4.
void OpenMixEffectWindow(Application& app, int k);

}  // namespace pel
