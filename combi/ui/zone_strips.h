// The key-zone and velocity-zone strips of the combination page and of the
// sequencer's zone windows: one strip per timbre or track, drawn from the
// zones that SetZoneLines / SetVelLines give them. Dragging a handle asks
// for a new edge (SendEdge); the strip itself moves only when the echo of
// the change comes back.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pel {

// Key zones: a keyboard of 128 keys along the top, then one strip per
// channel with its bottom and top handles and the bar between them.
class KeyZoneStrips : public QWidget {
  Q_OBJECT
 public:
  KeyZoneStrips(int channels, QWidget* parent = nullptr);

  void SetZoneLines(int which, int channel, int key);
  int Zone(int channel, int which) const;
  // Note names of bottom and top (TKLv / TKUv).
  std::string BottomText(int channel) const;
  std::string TopText(int channel) const;
  // Left edge of key k's picture, and the key under x (pixels).
  int KeyLeft(int k) const;
  int KeyAt(int x) const;
  // Strip geometry: the rectangle of strip i and of its handles.
  QRect StripRect(int channel) const;
  QRect HandleRect(int channel, int which) const;
  int HeldHandle() const { return handle_; }
  bool GuideShown() const { return guide_ >= 0; }

  // (channel, which 1 top / 0 bottom, key): send a new edge.
  std::function<void(int channel, int which, int key)> SendEdge;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int StripAt(int y) const;
  int channels_;
  std::vector<std::array<int, 2>> zones_;
  int zoneIndex_ = 0;
  int handle_ = -1;  // -1 none, 0 bottom, 1 top
  int guide_ = -1;   // x of the guide line, -1 hidden
};

// Velocity zones: one vertical strip per channel, 127 at the top.
class VelZoneStrips : public QWidget {
  Q_OBJECT
 public:
  VelZoneStrips(int channels, QWidget* parent = nullptr);

  void SetVelLines(int which, int channel, int velocity);
  int Zone(int channel, int which) const;
  // The numbers the value panels show (TVLv / TVUv): the values as given.
  int Shown(int channel, int which) const;
  QRect StripRect(int channel) const;
  QRect HandleRect(int channel, int which) const;
  int HeldHandle() const { return handle_; }
  // A velocity chosen from a value list: as a drag of that handle to it.
  void ChooseVelocity(int channel, int which, int velocity);
  // Bottom (TVLv) or top (TVUv) clicked: the value list (channel, which).
  std::function<void(int channel, int which)> OpenValueList;
  std::function<void(int channel, int which, int velocity)> SendEdge;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int StripAt(int x) const;
  int ScaleTop() const { return 18; }
  int ScaleHeight() const { return height() - ScaleTop() - 18; }
  int YOf(int velocity) const;
  void DragTo(int channel, double yPixels);
  int channels_;
  std::vector<std::array<int, 2>> zones_, shown_;
  int zoneIndex_ = 0;
  int handle_ = -1;
  int guide_ = -1;
};

}  // namespace pel
