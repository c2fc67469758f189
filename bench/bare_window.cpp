// The reference the program's start-up and memory are measured against: a
// bare QMainWindow of 800 x 600 pixels, shown.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}
