// "Common": the common section of the combination (combination edit) or the
// song set-up (sequencer) being edited: scale, random intensity, the two
// switches, the four realtime knobs and the realtime control mode. Its Edit
// menu copies, pastes, compares and initialises the combination's common
// section.
#pragma once

#include <QWidget>
#include <map>

#include "app/list_routines.h"
#include "app/ui/frame_window.h"
#include "app/ui/pictures.h"
#include "app/ui/value_controls.h"
#include "combi/combi_view.h"

class QMenu;
class QAction;

namespace pel {

class Application;

// The copy buffer and compare store of the Common window; they outlive it.
struct CommonEditState {
  Bytes CommonCopyBuffer;
  CompareRecord CommonCompareStore;
};

class Cmb_Common : public QWidget, public FrameWindow, public CombiView {
  Q_OBJECT
 public:
  Cmb_Common(Application& app, CommonEditState& edit, QWidget* parent = nullptr);
  ~Cmb_Common() override;

  void Act(CombiAction a) override;
  // What the update road writes: the engine's parameter 14 (realtime
  // controls) lands on control 15; its parameter 15 (the MOSS bus select)
  // and the category have no control here.
  void SetText(CombiCtl c, int index, const std::string& text) override;
  void SetValue(CombiCtl c, int index, int value) override;
  void SetPicture(CombiCtl c, int index, Pictures set, int state) override;

  // Shows the common section of the current mode's edit buffer.
  void UpDateMe();
  void ComPClicked(int i);
  void SwitchClicked(int i);
  void Copy();
  void Paste();
  void Compare();
  void Initialize();

  ValueLabel* ComP(int i) const;
  ValueSlider* ComV(int i) const;
  SwitchImage* ComS(int i) const;
  ValueLabel* GrpL(int i) const;
  QMenu* EditMenu() const { return edit_; }
  QAction* MnuPaste() const { return mnuPaste_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  static int ControlOf(int parameter);
  // Puts a common section into the combination's buffer; what it refuses is
  // said naming `source`.
  bool Put(const Bytes& common, const std::string& source);
  void Send(int parameter, int value);
  void RebuildAndSend();
  Application& app_;
  CommonEditState& state_;
  InterfacePictures pictures_;
  std::map<int, ValueLabel*> comP_, grpL_;
  std::map<int, ValueSlider*> comV_;
  std::map<int, SwitchImage*> comS_;
  QMenu* edit_ = nullptr;
  QAction* mnuPaste_ = nullptr;
};

}  // namespace pel
