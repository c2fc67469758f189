#include "app/ui/working_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pel {

std::filesystem::path ChooseWorkingFolder() {
  const QString exeDir = QCoreApplication::applicationDirPath();
  QFileInfo info(exeDir);
  if (info.isDir() && info.isWritable()) return std::filesystem::path(exeDir.toStdString());
  QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(data);
  return std::filesystem::path(data.toStdString());
}

}  // namespace pel
