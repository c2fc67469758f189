#include "banks/ui/qt_file_chooser.h"

#include <QFile>
#include <QFileDialog>
#include <QPointer>

#include "app/ui/window_placement.h"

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

QWidget* QtFileChooser::Owner() const {
  // The window that asks (a menu or key of the window now active, or the
  // window a message just before went back to), so that closing the chooser
  // brings that window back on top; the main window when none of the
  // program's windows is active.
  if (QWidget* asking = asking_->AskingWindow()) return asking;
  return parent_;
}

bool QtFileChooser::Choose(const FileChooserRequest& request, std::string& path) {
  // On the heap: a window closed while the chooser is open takes the chooser
  // with it, and the answer is then Cancel.
  const QPointer<QWidget> owner = Owner();
  QPointer<QFileDialog> dialog = new QFileDialog(owner);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setWindowTitle(QString::fromStdString(request.Title));
  dialog->setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(request.Filter);
  if (!filters.isEmpty()) {
    dialog->setNameFilters(filters);
    if (request.FilterIndex >= 0 && request.FilterIndex < filters.size())
      dialog->selectNameFilter(filters[request.FilterIndex]);
  }
  dialog->setDefaultSuffix(QString::fromStdString(request.DefaultExtension));
  if (!request.InitialFolder.empty()) dialog->setDirectory(QFile::decodeName(request.InitialFolder.c_str()));
  if (!request.ProposedName.empty()) dialog->selectFile(QFile::decodeName(request.ProposedName.c_str()));
  const bool accepted = dialog->exec() == QDialog::Accepted;
  if (!dialog) return false;
  const QStringList chosen = dialog->selectedFiles();
  delete dialog.data();
  asking_->GiveBack(owner);
  if (!accepted || chosen.isEmpty() || chosen.front().isEmpty()) return false;
  path = QFile::encodeName(chosen.front()).toStdString();
  return true;
}

}  // namespace pel
