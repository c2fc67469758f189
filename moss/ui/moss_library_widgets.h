// Pieces the MOSS library and phantom windows share: sizes in twips, the
// panel buttons that look pressed while held, the picture of the Send column
// and the drag format of programs dragged between windows.
#pragma once

#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QString>

#include "app/ui/ui_helpers.h"
#include "banks/ui/bank_window.h"

namespace pel {

// Programs dragged out of a window travel in DraggedPrograms; the drag itself
// carries this format so drop targets know what it is.
inline constexpr const char* kProgramDragMime = "application/x-pelmoranth-programs";
// A drag that carries programs in DraggedPrograms: out of the genetics
// window, or a slot out of a bank window.
inline bool CarriesPrograms(const QMimeData* mime) {
  return mime->hasFormat(kProgramDragMime) || mime->hasFormat(kBankSlotMimeType);
}

// A panel button: flat, sunken while the mouse button is held on it.
QPushButton* MakePanelButton(const QString& caption, QWidget* parent);

// The picture of a Send cell: an arrow into a box.
QPixmap SendCellPicture();

}  // namespace pel
