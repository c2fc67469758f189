// The file chooser of the program: a Qt file dialog set up from the file
// kind's settings (title, filters with their real patterns, default
// extension, initial folder, proposed name).
#pragma once

#include <QStringList>

#include "app/file_dialog.h"
#include "app/ui/window_placement.h"

class QWidget;

namespace pel {

class QtFileChooser : public FileChooser {
 public:
  explicit QtFileChooser(QWidget* parent = nullptr) : parent_(parent) {}
  bool Choose(const FileChooserRequest& request, std::string& path) override;
  // The window the dialog is shown over when no window of the program asks
  // (the main window once it exists); otherwise the asking window
  // (AskingWindowTracker).
  void SetParent(QWidget* parent) { parent_ = parent; }
  // The tracker shared with the message windows (else one of its own).
  void ShareAskingWindows(AskingWindowTracker& tracker) { asking_ = &tracker; }

  // The dialog's name filters for a filter text: each description shown with
  // the pattern the entry really uses ("Triton Sequencer Setup (*.tsq)" for
  // the entry that says "(*.tqs)" but matches "*.tsq").
  static QStringList NameFilters(const std::string& filter);

 private:
  QWidget* Owner() const;
  QWidget* parent_;
  AskingWindowTracker ownTracker_;
  AskingWindowTracker* asking_ = &ownTracker_;
};

}  // namespace pel
