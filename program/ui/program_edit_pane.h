// The editor pane of the program bank window: the program page on top, below
// it the oscillator page or, for a MOSS program, the MOSS area. The vertical
// scroll bar VScroll1 slides the lower page up under the program page: its
// top is the program page's bottom minus 30 twips per unit.
#pragma once

#include <QWidget>

class QScrollBar;
#include <QLabel>

namespace pel {

class Application;
class TritonLE_Prg;
class X_ProgEdit;

class ProgramEditPane : public QWidget {
  Q_OBJECT
 public:
  explicit ProgramEditPane(Application& app, QWidget* parent = nullptr);

  TritonLE_Prg* Page() const { return page_; }
  X_ProgEdit* XPE() const { return xpe_; }
  QWidget* MossArea() const { return moss_; }
  QScrollBar* VScroll1() const { return scroll_; }

  // Shows the program page and, by CurrentProgramIsMoss, the oscillator page
  // or the MOSS area (edit mode); or hides the lower pages (play mode).
  void ShowEditor(bool edit);
  // Places the pages after the program page's height changed.
  void LayOut();
  // The top of the lower pages for a scroll value, in pixels.
  int LowerTop(int scroll) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Scrolled(int value);

  Application& app_;
  QWidget* area_ = nullptr;
  TritonLE_Prg* page_ = nullptr;
  X_ProgEdit* xpe_ = nullptr;
  QLabel* moss_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  bool edit_ = false;
};

}  // namespace pel
