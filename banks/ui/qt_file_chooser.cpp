#include "banks/ui/qt_file_chooser.h"

#include <QFile>
#include <QFileDialog>

namespace pel {

QStringList QtFileChooser::NameFilters(const std::string& filter) {
  QStringList out;
  for (const FileFilterEntry& e : SplitFileFilter(filter)) {
    QString description = QString::fromStdString(e.Description).trimmed();
    QString pattern = QString::fromStdString(e.Pattern).trimmed();
    pattern.replace(';', ' ');
    if (pattern.isEmpty()) {
      out << description;  // a description with no pattern of its own
      continue;
    }
    const qsizetype open = description.lastIndexOf('(');
    if (description.endsWith(')') && open >= 0) description = description.left(open).trimmed();
    out << description + " (" + pattern + ")";
  }
  return out;
}

bool QtFileChooser::Choose(const FileChooserRequest& request, std::string& path) {
  QFileDialog dialog(parent_);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowTitle(QString::fromStdString(request.Title));
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(request.Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    if (request.FilterIndex >= 0 && request.FilterIndex < filters.size())
      dialog.selectNameFilter(filters[request.FilterIndex]);
  }
  dialog.setDefaultSuffix(QString::fromStdString(request.DefaultExtension));
  if (!request.InitialFolder.empty()) dialog.setDirectory(QFile::decodeName(request.InitialFolder.c_str()));
  if (!request.ProposedName.empty()) dialog.selectFile(QFile::decodeName(request.ProposedName.c_str()));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
  path = QFile::encodeName(chosen.front()).toStdString();
  return true;
}

}  // namespace pel
