#include "app/ui/help_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <utility>

#include "app/help_topics.h"
#include "app/prompts.h"

namespace pel {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Pelmoranth Help");
  setAttribute(Qt::WA_DeleteOnClose);
  list_ = new QListWidget(this);
  for (const HelpTopic& t : HelpTopics()) {
    auto* item = new QListWidgetItem(QString::fromUtf8(t.title), list_);
    item->setData(Qt::UserRole, t.context);
  }
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.scheme() == "topic") ShowTopic(url.path().toInt());
  });
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toInt()); });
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
  browser_->setHtml(QString::fromUtf8(t.html));
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->data(Qt::UserRole).toInt() == t.context) list_->setCurrentRow(i);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

HelpWindow* ShowHelpTopic(int context) {
  HelpWindow* w = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<HelpWindow*>(top)) w = h;
  if (!w) w = new HelpWindow;
  w->ShowTopic(context);
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

namespace {

WebAddressOpener& Opener() {
  static WebAddressOpener opener;
  return opener;
}

}  // namespace

void SetWebAddressOpener(WebAddressOpener opener) { Opener() = std::move(opener); }

bool OpenTutorialPage(const std::string& address, Prompts& prompts) {
  const bool opened = Opener() ? Opener()(address)
                               : QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
  if (!opened)
    prompts.ShowMessage("The on-line tutorial could not be opened: no web browser took its address.\n" + address);
  return opened;
}

void HelpOnLine(const std::string& topic, Prompts& prompts) {
  const std::string address = TutorialAddress(topic);
  if (!address.empty()) OpenTutorialPage(address, prompts);
}

}  // namespace pel
