// The program's help window: the shipped topics, opened at a context number.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QTextBrowser;
class QListWidget;

namespace pel {

class Prompts;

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
// Opens a web tutorial page (the on-line tutorial or a topic's page) in the
// user's web browser; when nothing opens it, the message window says so,
// naming the address. True when it opened.
bool OpenTutorialPage(const std::string& address, Prompts& prompts);
// Opens a topic's web tutorial page so (nothing for an unknown topic).
void HelpOnLine(const std::string& topic, Prompts& prompts);
// What opens a web address: the desktop's (QDesktopServices::openUrl) unless
// another is set; an empty one puts the desktop's back. Tests set one.
using WebAddressOpener = std::function<bool(const std::string& address)>;
void SetWebAddressOpener(WebAddressOpener opener);

}  // namespace pel
