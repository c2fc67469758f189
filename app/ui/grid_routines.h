// The Qt side of the shared list and grid routines: category grids, the
// rename box over a grid cell, a frame laid over a control, and keeping a
// window on top.
#pragma once

#include <QString>

class QLineEdit;
class QTableWidget;
class QWidget;

namespace pel {

struct ModelProfile;
class TritonImage;

// Lists the programs (five columns: number, name, category name, bank code,
// program number) or combinations (four columns) of category c.
void FillProgramCategoryGrid(QTableWidget* grid, const TritonImage& image, const ModelProfile& profile, int c);
void FillCombiCategoryGrid(QTableWidget* grid, const TritonImage& image, const ModelProfile& profile, int c);

// Places the box over the grid's current cell with the text, tags it with
// the current row ("tag" property) and gives it the focus.
void ShowRenameBox(QLineEdit* box, QTableWidget* grid, const QString& text);

}  // namespace pel
