// The program's help window: the shipped topics, opened at a context number,
// and the guide with the other documents built into the program.
#pragma once

#include <QUrl>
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
  // Shows the guide at the heading of `section` (a heading anchor; "" for
  // its top).
  void ShowGuide(const QString& section = {});
  // The context number shown, or kGuideContext while a document is shown.
  int CurrentContext() const { return context_; }
  static constexpr int kGuideContext = -1;
  QTextBrowser* Browser() const { return browser_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // Esc closes the window

 private:
  // A link: a topic ("topic:N"), the guide ("guide:section"), another
  // document built in or a heading of one, or an outside address (opened by
  // the desktop).
  void FollowLink(const QUrl& url);
  void ShowDocument(const QUrl& url);
  void ScrollToHeading(const QString& anchor);
  void SelectListEntry(int context);

  QListWidget* list_;
  QTextBrowser* browser_;
  int context_ = 0;
  QUrl document_;  // the document shown, empty while a topic is
};

// Opens the help window (one for the whole program) at the topic of a context
// number; 0 opens the contents.
HelpWindow* ShowHelpTopic(int context);
// Opens the help window at the guide, at the heading of `section` (a
// heading anchor, "" for its top): Help - On-Line Tutorial.
HelpWindow* ShowGuide(const std::string& section = {});
// A window's tutorial button ("?"): the guide at the section of its topic
// (GuideSection).
void HelpOnLine(const std::string& topic);
// Where the guide is built into the program.
extern const char* const kGuideAddress;

}  // namespace pel
