// A file dragged from the desktop onto a viewport, for the window tests.
#pragma once

#include <filesystem>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace pel::test {

// The events sent in the platform's order: enter, move, and the drop only
// when the move was taken (otherwise the platform shows "no drop" and lets go
// of nothing). True when the drop was taken.
inline bool DropFileFromDesktop(QWidget* viewport, const std::filesystem::path& path) {
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
  const QPoint at = viewport->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  if (!move.isAccepted() || move.dropAction() == Qt::IgnoreAction) return false;
  QDropEvent drop(QPointF(at), move.dropAction(), &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return drop.isAccepted();
}

}  // namespace pel::test
