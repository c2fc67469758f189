// The drag format of programs dragged between the MOSS library and phantom
// windows and the windows they come from.
#pragma once

#include <QMimeData>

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

}  // namespace pel
