#include "shell/ui/message_windows.h"

#include <QApplication>

#include <algorithm>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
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

QLabel* MessageLabel(const std::string& text, QWidget* parent) {
  auto* l = new QLabel(ui::TextFromBytes(text), parent);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  l->setMinimumWidth(280);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// The window active before a message window (owned by the main window)
// opened gets the focus back when it closes: a window manager would give it
// to the main window.
class FocusReturn {
 public:
  FocusReturn() : window_(QApplication::activeWindow()) {}
  ~FocusReturn() { ReturnToWindow(window_); }
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;

 private:
  QPointer<QWidget> window_;
};

}  // namespace

Mesx::Mesx(const std::string& text, QWidget* owner) : QDialog(owner) {
  setWindowTitle(kApplicationTitle);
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
  label = MessageLabel(text, this);
  DoNotSh = new QCheckBox("Do not show this again", this);
  DoNotSh->setVisible(options.offerDoNotShowAgain);
  cmdOK[1] = new QPushButton("OK", this);
  cmdOK[0] = new QPushButton("Cancel", this);
  cmdOK[1]->setDefault(true);
  cmdOK[1]->setAutoDefault(true);
  cmdOK[0]->setAutoDefault(false);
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

SaveAnswer QtPrompts::AskToSave(const std::string& text) {
  Up up(*this);
  const FocusReturn back;
  QMessageBox w(QMessageBox::Question, kApplicationTitle, ui::TextFromBytes(text),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner_);
  w.setDefaultButton(QMessageBox::Yes);
  w.setEscapeButton(QMessageBox::Cancel);
  QApplication::beep();
  switch (w.exec()) {
    case QMessageBox::Yes: return SaveAnswer::Save;
    case QMessageBox::No: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
  }
}

void QtPrompts::ShowMessage(const std::string& text) {
  Up up(*this);
  const FocusReturn back;
  Mesx w(text, owner_);
  w.exec();
}

bool QtPrompts::ShowConfirm(const std::string& text, bool offerDoNotShowAgain, bool* doNotShowAgain) {
  QuestionOptions o;
  o.offerDoNotShowAgain = offerDoNotShowAgain;
  return ShowQuestion(text, o, doNotShowAgain);
}

bool QtPrompts::ShowQuestion(const std::string& text, const QuestionOptions& options, bool* doNotShowAgain) {
  if (!options.modal) {
    auto* w = new MsOK(text, options, owner_);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return false;
  }
  Up up(*this);
  const FocusReturn back;
  MsOK w(text, options, owner_);
  w.setModal(true);
  w.exec();
  if (doNotShowAgain) *doNotShowAgain = w.DoNotShowAgain();
  return w.ConfirmAnswer() == -1;
}

}  // namespace pel
