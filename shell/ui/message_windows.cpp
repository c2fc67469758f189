#include "shell/ui/message_windows.h"

#include <QApplication>

#include <algorithm>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "app/ui/text.h"
#include "app/ui/window_placement.h"

namespace pel {
namespace {

// A message or question keeps the application's colours whatever window
// owns it. A window's style sheet reaches every widget under it, the
// windows it owns among them: the light label text of a dark tool window
// (the arpeggiator, Pattern Edit, Global Settings, the effect windows) would
// be light text on the light message window. Its own rules take precedence
// over the owner's, so the text, the box and the window's background are
// set here once for every message and question.
void UseApplicationColours(QDialog* w) {
  const QPalette p = QApplication::palette();
  const QString text = p.color(QPalette::Active, QPalette::WindowText).name();
  const QString back = p.color(QPalette::Active, QPalette::Window).name();
  w->setStyleSheet(QString("QDialog { background-color: %2; color: %1; }"
                           " QLabel, QCheckBox { color: %1; background: transparent; border: none; padding: 0px; }"
                           " QScrollArea, QWidget#qt_scrollarea_viewport { background: transparent; border: none; }")
                       .arg(text, back));
}

QLabel* MessageLabel(const std::string& text, QWidget* parent) {
  auto* l = new QLabel(ui::TextFromBytes(text), parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  l->setMinimumWidth(280);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// A message or question is owned by the window that asks for it (the
// active window, or the one a chooser just before went back to), so that the
// window manager keeps it above that window and gives that window the focus
// back when it closes; the main window owns it when none asks. The asking
// window is also given the focus back by the program itself, as a window
// manager may pass it to the main window instead.
class Asker {
 public:
  Asker(AskingWindowTracker& tracker, QWidget* fallback)
      : tracker_(tracker), asking_(tracker.AskingWindow()), owner_(asking_ ? asking_.data() : fallback) {}
  ~Asker() { tracker_.GiveBack(asking_); }
  Asker(const Asker&) = delete;
  Asker& operator=(const Asker&) = delete;
  QWidget* Owner() const { return owner_; }

 private:
  AskingWindowTracker& tracker_;
  QPointer<QWidget> asking_;
  QPointer<QWidget> owner_;
};

}  // namespace

Mesx::Mesx(const std::string& text, QWidget* owner) : QDialog(owner) {
  setWindowTitle(kApplicationTitle);
  UseApplicationColours(this);
  setModal(true);
  Label = MessageLabel(text, this);
  cmdOK = new QPushButton("OK", this);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  // A long message (a list of files) scrolls instead of being cut off.
  Scroll = new QScrollArea(this);
  Scroll->setWidget(Label);
  Scroll->setWidgetResizable(true);
  Scroll->setFrameShape(QFrame::NoFrame);
  Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Label->setMinimumWidth(360);
  const int wanted = Label->heightForWidth(360) + 4;
  Scroll->setMinimumHeight(std::min(wanted, kMessageMaxHeight));
  Scroll->setMaximumHeight(kMessageMaxHeight);
  Scroll->setMinimumWidth(380);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(Scroll, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
}

void Mesx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QApplication::beep();
}

MsOK::MsOK(const std::string& text, const QuestionOptions& options, QWidget* owner) : QDialog(owner) {
  setWindowTitle(kApplicationTitle);
  UseApplicationColours(this);
  label = MessageLabel(text, this);
  DoNotSh = new QCheckBox("Do not show this again", this);
  DoNotSh->setVisible(options.offerDoNotShowAgain);
  cmdOK[1] = new QPushButton(options.goOn.empty() ? QString("OK") : QString::fromStdString(options.goOn), this);
  // Alt+C answers Cancel, as on the Yes/No/Cancel question (Esc answers it too).
  cmdOK[0] = new QPushButton("&Cancel", this);
  // Enter answers OK, or Cancel where going on loses something.
  const bool loses = !options.goOn.empty();
  cmdOK[loses ? 0 : 1]->setDefault(true);
  cmdOK[1]->setAutoDefault(!loses);
  cmdOK[0]->setAutoDefault(loses);
  cmdOK[0]->setVisible(options.showCancel);
  connect(cmdOK[1], &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdOK[0], &QPushButton::clicked, this, &QDialog::reject);
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(label, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DoNotSh);
  buttons->addStretch();
  buttons->addWidget(cmdOK[1]);
  buttons->addWidget(cmdOK[0]);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
}

void MsOK::done(int r) {
  answer_ = r == QDialog::Accepted ? -1 : 0;
  doNotShowAgain_ = DoNotSh->isChecked();
  QDialog::done(r);
}

void MsOK::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QApplication::beep();
}

void QtPrompts::Beep() { QApplication::beep(); }

// The windows are built on the heap: a window closed while one of them is
// up takes it along, and the answer is then Cancel.
SaveAnswer QtPrompts::AskToSave(const std::string& text) {
  Up up(*this);
  const Asker asker(*asking_, owner_);
  QPointer<QMessageBox> w = new QMessageBox(QMessageBox::Question, kApplicationTitle, ui::TextFromBytes(text),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, asker.Owner());
  UseApplicationColours(w);
  w->setDefaultButton(QMessageBox::Yes);
  w->setEscapeButton(QMessageBox::Cancel);
  // Cancel has its Alt letter as Yes and No have theirs (Esc answers it too).
  if (QAbstractButton* cancel = w->button(QMessageBox::Cancel)) cancel->setText("&Cancel");
  QApplication::beep();
  const int answer = w->exec();
  if (!w) return SaveAnswer::Cancel;
  delete w.data();
  switch (answer) {
    case QMessageBox::Yes: return SaveAnswer::Save;
    case QMessageBox::No: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
  }
}

void QtPrompts::ShowMessage(const std::string& text) {
  Up up(*this);
  const Asker asker(*asking_, owner_);
  QPointer<Mesx> w = new Mesx(text, asker.Owner());
  w->exec();
  delete w.data();
}

bool QtPrompts::ShowConfirm(const std::string& text, bool offerDoNotShowAgain, bool* doNotShowAgain) {
  QuestionOptions o;
  o.offerDoNotShowAgain = offerDoNotShowAgain;
  return ShowQuestion(text, o, doNotShowAgain);
}

bool QtPrompts::ShowQuestion(const std::string& text, const QuestionOptions& options, bool* doNotShowAgain) {
  if (!options.modal) {
    QWidget* asking = asking_->AskingWindow();
    auto* w = new MsOK(text, options, asking ? asking : owner_);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return false;
  }
  Up up(*this);
  const Asker asker(*asking_, owner_);
  QPointer<MsOK> w = new MsOK(text, options, asker.Owner());
  w->setModal(true);
  w->exec();
  if (!w) return false;
  if (doNotShowAgain) *doNotShowAgain = w->DoNotShowAgain();
  const bool ok = w->ConfirmAnswer() == -1;
  delete w.data();
  return ok;
}

}  // namespace pel
