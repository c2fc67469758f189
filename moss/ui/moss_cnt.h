// MossCnt (instance MossC): the MOSS editor control. It shows one MOSS page
// at a time, made from the page model's control descriptions: titles, captions,
// names, value texts, sliders and lamps, and on the EG and Amp pages the
// envelope graphs with their group sliders. Every edit is sent as a parameter
// change; what it shows changes when the change comes back.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <map>

#include "moss/moss_envelopes.h"
#include "moss/moss_page.h"
#include "moss/moss_state.h"

namespace pel {

class Application;
class GraphControl;
class SwitchImage;
class ValueLabel;
class ValueSlider;

class MossCnt : public QWidget, public MossEditorControl {
  Q_OBJECT

 public:
  explicit MossCnt(Application& app, QWidget* parent = nullptr);
  ~MossCnt() override;

  // MossEditorControl.
  void SetVisible(bool on) override { setVisible(on); }
  void SetHeightTwips(int twips) override;
  void DispControls(int first) override;
  void ChangeMossPar(int entry, int value) override;
  void ChangeMossMltPar(int entry, int osc, int value) override;
  void EGenvel(int n) override;
  void AmpEenvel() override;

  // Fills the MOSS popup menu with a popup-list entry's values and pops it up
  // at the mouse (nothing for another kind).
  void ShowPopUp(int entry) override;

  const MossPageModel& Page() const { return model_; }
  // The controls of index i (null where none is loaded).
  QLabel* ParT(int i) const;
  QLabel* ParG(int i) const;
  ValueLabel* ParL(int i) const;
  ValueLabel* ParX(int i) const;
  ValueSlider* ParH(int i) const;
  ValueSlider* ParV(int i) const;
  SwitchImage* ParS(int i) const;
  int LoadedCount() const { return static_cast<int>(rows_.size()); }
  GraphControl* EGEV(int i) const { return egev_[static_cast<std::size_t>(i)]; }
  ValueSlider* HS_EG(int n) const { return hsEg_[static_cast<std::size_t>(n - 1)]; }
  ValueSlider* VS_EG(int n) const { return vsEg_[static_cast<std::size_t>(n - 1)]; }
  int DraggedHandle() const { return draggedHandle_; }
  // A handle of picture `from` dragged to a point of this control: the
  // envelope under the point (or, outside every picture, that of `from`)
  // takes the values the handle sets there.
  void DragHandleTo(int from, QPoint controlPos);

 signals:
  // A page was built or a shown value changed.
  void Shown();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Row {
    QLabel* heading = nullptr;  // ParT / ParG
    ValueLabel* name = nullptr;
    ValueLabel* value = nullptr;
    ValueSlider* slider = nullptr;
    SwitchImage* lamp = nullptr;
  };
  void ClearMossControls();
  void BuildRow(const MossControlDesc& control);
  void SetUpEnvelopeArea();
  void ShowControlText(int index);
  void GroupSliderDown(int n, bool times);
  void GroupSliderMoved(int n, bool times, int value);
  void WriteSliders(const std::vector<std::pair<int, int>>& writes);
  const Row* RowAt(int i) const;

  Application& app_;
  MossPageModel model_;
  QLabel* title_ = nullptr;  // ParT(0)
  std::map<int, Row> rows_;
  std::array<GraphControl*, 4> egev_{};
  std::array<ValueSlider*, 4> hsEg_{};
  std::array<ValueSlider*, 4> vsEg_{};
  int draggedHandle_ = 0;
  QPixmap background_;
};

}  // namespace pel
