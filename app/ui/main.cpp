#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/application.h"
#include "app/ui/qt_timer.h"
#include "app/ui/working_folder.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("Pelmoranth");
  pel::Application app(pel::ChooseWorkingFolder(), pel::QtTimerFactory());
  app.ReadSettingsAndRecentFiles();
  bool extreme = false;
  int code = app.ModelFromSettings(&extreme);
  if (code == 0) {
    const QStringList names = {"Triton Keyboard", "Triton Rack", "Triton Studio", "Triton LE", "Triton Extreme"};
    const int codes[] = {pel::kModelTriton, pel::kModelTritonRack, pel::kModelTritonStudio, pel::kModelTritonLE,
                         pel::kModelTritonStudio};
    bool ok = false;
    QString pick;
    while (!ok) pick = QInputDialog::getItem(nullptr, "Select Triton Model", "Model:", names, 0, false, &ok);
    const int i = static_cast<int>(names.indexOf(pick));
    code = codes[i];
    extreme = i == 4;
  }
  app.ChooseModel(code, extreme);
  app.WriteSettingsFile();

  QWidget w;
  w.setWindowTitle("Pelmoranth");
  auto* layout = new QVBoxLayout(&w);
  layout->addWidget(new QLabel(QString("Model: %1").arg(QString::fromStdString(app.Profile().ModelName))));
  layout->addWidget(
      new QLabel(QString("Working folder: %1").arg(QString::fromStdString(app.WorkingFolder().string()))));
  w.resize(480, 120);
  w.show();
  return QApplication::exec();
}
