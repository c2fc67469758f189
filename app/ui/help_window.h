// The program's help window: the shipped topics, opened at a context number.
#pragma once

#include <QWidget>
#include <string>

class QTextBrowser;
class QListWidget;

namespace pel {

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);
  void ShowTopic(int context);
  int CurrentContext() const { return context_; }
  QTextBrowser* Browser() const { return browser_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // Esc closes the window

 private:
  QListWidget* list_;
  QTextBrowser* browser_;
  int context_ = 0;
};

// Opens the help window (one for the whole program) at the topic of a context
// number; 0 opens the contents.
HelpWindow* ShowHelpTopic(int context);
// Opens a web tutorial page by topic (nothing for an unknown topic).
void HelpOnLine(const std::string& topic);

}  // namespace pel
