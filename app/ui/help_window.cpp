/*
 * Shows help in one window: a list of topics beside a browser that holds either a topic's HTML or
 * a Markdown document from the program's resources. List clicks, links and the free functions at
 * the end all lead to ShowTopic or ShowDocument, which fill the browser and mark the matching list
 * entry. document_ names the Markdown document loaded and is empty while a topic shows; relative
 * links and the choice to reload depend on it.
 */
#include "app/ui/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>

#include "app/help_topics.h"

namespace pel {

// The documents lie under :/doc as in the source tree (CMakeLists.txt).
const char* const kGuideAddress = "qrc:/doc/docs/guide.md";

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Pelmoranth Help");
  setAttribute(Qt::WA_DeleteOnClose);
  list_ = new QListWidget(this);
  for (const HelpTopic& t : HelpTopics()) {
    auto* item = new QListWidgetItem(QString::fromUtf8(t.title), list_);
    item->setData(Qt::UserRole, t.context);
  }
  auto* guide = new QListWidgetItem("Guide", list_);
  // The guide's entry shares the number space of the topics, so no topic may use kGuideContext: a
  // click on it would open the guide.
  guide->setData(Qt::UserRole, kGuideContext);
  browser_ = new QTextBrowser(this);
  // The browser must not follow links itself, or it would change its content without document_ and
  // the list knowing.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { FollowLink(url); });
  // itemClicked comes only from the user's click, so SelectListEntry can move the current row
  // without loading anything again.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int context = item->data(Qt::UserRole).toInt();
    if (context == kGuideContext)
      ShowGuide();
    else
      ShowTopic(context);
  });
  auto* split = new QSplitter(this);
  split->addWidget(list_);
  split->addWidget(browser_);
  split->setStretchFactor(1, 1);
  split->setSizes({170, 530});
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(split);
  resize(720, 520);
}

void HelpWindow::ShowTopic(int context) {
  const HelpTopic& t = FindHelpTopic(context);
  context_ = t.context;
  // The topic replaces the document's text, so the next ShowDocument has to load even the same
  // document again.
  document_.clear();
  browser_->setHtml(QString::fromUtf8(t.html));
  SelectListEntry(t.context);
}

void HelpWindow::ShowGuide(const QString& section) {
  QUrl url(kGuideAddress);
  if (!section.isEmpty()) url.setFragment(section);
  ShowDocument(url);
}

void HelpWindow::ShowDocument(const QUrl& url) {
  QUrl document = url;
  document.setFragment(QString());
  // The fragment is left out of the comparison: a link to another heading of the loaded document
  // only scrolls.
  if (document_ != document) {
    browser_->setSource(document, QTextDocument::MarkdownResource);
    document_ = document;
  }
  context_ = kGuideContext;
  SelectListEntry(kGuideContext);
  ScrollToHeading(url.fragment());
}

// A link topic:12 shows topic 12. In qrc:/doc/docs/guide.md, a link other.md#part resolves to
// qrc:/doc/docs/other.md#part and opens here, at that heading. Web links go to the desktop's
// browser, and other schemes do nothing.
void HelpWindow::FollowLink(const QUrl& url) {
  if (url.scheme() == "topic") {
    ShowTopic(url.path().toInt());
    return;
  }
  if (url.scheme() == "guide") {
    ShowGuide(url.path());
    return;
  }
  // Within a document, its links are read from where it lies.
  const QUrl target = document_.isEmpty() ? url : document_.resolved(url);
  if (target.scheme() == "qrc" && target.path().endsWith(".md")) {
    ShowDocument(target);
    return;
  }
  if (target.scheme() == "http" || target.scheme() == "https") QDesktopServices::openUrl(target);
}

void HelpWindow::ScrollToHeading(const QString& anchor) {
  QTextDocument* doc = browser_->document();
  // An empty or unknown anchor leaves the start of the document as the target; of equal headings
  // the first wins.
  QTextBlock found = doc->begin();
  if (!anchor.isEmpty()) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (b.blockFormat().headingLevel() > 0 && QString::fromStdString(HeadingAnchor(b.text().toStdString())) == anchor) {
        found = b;
        break;
      }
    }
  }
  browser_->setTextCursor(QTextCursor(found));
  const QRectF r = doc->documentLayout()->blockBoundingRect(found);
  // Setting the cursor only brings the heading into view; this moves it to the top, or as near as
  // the scroll range allows.
  browser_->verticalScrollBar()->setValue(static_cast<int>(r.top()));
}

void HelpWindow::SelectListEntry(int context) {
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->data(Qt::UserRole).toInt() == context) list_->setCurrentRow(i);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

namespace {

// The help window of the program, made when first asked for, shown in front.
HelpWindow* OpenHelpWindow() {
  HelpWindow* w = nullptr;
  // The window deletes itself on closing, so it is looked up among the live windows and no pointer
  // is kept that could dangle.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<HelpWindow*>(top)) w = h;
  if (!w) w = new HelpWindow;
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

}  // namespace

HelpWindow* ShowHelpTopic(int context) {
  HelpWindow* w = OpenHelpWindow();
  w->ShowTopic(context);
  return w;
}

HelpWindow* ShowGuide(const std::string& section) {
  HelpWindow* w = OpenHelpWindow();
  w->ShowGuide(QString::fromStdString(section));
  return w;
}

void HelpOnLine(const std::string& topic) { ShowGuide(GuideSection(topic)); }

}  // namespace pel
