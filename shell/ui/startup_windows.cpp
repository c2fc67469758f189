/*
 * Builds the two windows shown at start-up. The chooser runs its modal dialog again and again
 * until one of five model buttons is pressed, then turns that button's index into a model choice.
 * The start-up window takes ownership of the caller's step object, adds its own button handling to
 * that object's hook and only then starts the steps. Its button stays disabled until the hook
 * runs; a press then calls OnStart and closes the window.
 */
#include "shell/ui/startup_windows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/ui/pictures.h"
#include "app/ui/text.h"
#include "shell/main_commands.h"
#include "shell/ui/message_windows.h"

namespace pel {

Model_sel::Model_sel(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Select Triton Model");
  setModal(true);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const char* captions[5] = {"Triton KBD", "Triton Rack", "Triton Studio", "Triton LE", "Triton Extreme"};
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel("Which Triton do you use?", this);
  layout->addWidget(label);
  for (int i = 0; i < 5; ++i) {
    SSCommand1[static_cast<std::size_t>(i)] = new QPushButton(captions[i], this);
    // Qt makes push buttons in a dialog auto-default, so Enter would press one of them; with this
    // off, Enter picks no model by accident.
    SSCommand1[static_cast<std::size_t>(i)]->setAutoDefault(false);
    SSCommand1[static_cast<std::size_t>(i)]->setMinimumHeight(32);
    layout->addWidget(SSCommand1[static_cast<std::size_t>(i)]);
    connect(SSCommand1[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] { SSCommand1_Click(i); });
  }
  setMinimumWidth(260);
}

ModelChoice Model_sel::Ask() {
  while (mustAnswer_) exec();
  return ModelChoiceOfButton(chosen_);
}

void Model_sel::SSCommand1_Click(int index) {
  // This flag ends the loop in Ask: accept() alone would only end the current exec(), and the
  // dialog would come up again.
  mustAnswer_ = false;
  chosen_ = index;
  accept();
}

void Model_sel::reject() {
  if (!mustAnswer_) QDialog::reject();
}

void Model_sel::closeEvent(QCloseEvent* event) {
  if (mustAnswer_)
    event->ignore();
  else
    QDialog::closeEvent(event);
}

intr::intr(Application& app, std::unique_ptr<StartupSteps> steps, QWidget* parent)
    : QWidget(parent), steps_(std::move(steps)) {
  setWindowTitle(kApplicationTitle);
  background_ = PictureById(200);
  setFixedSize(background_.size());
  const ModelProfile& p = app.Profile();

  Image1 = new QLabel(this);
  Image1->setPixmap(PictureById(p.IsExtreme ? 500 : 600));
  auto* title = new QLabel(kApplicationTitle, this);
  QFont big = title->font();
  big.setPointSize(22);
  big.setBold(true);
  title->setFont(big);
  ModLab = new QLabel(ui::TextFromBytes(p.ModelName), this);
  QFont mid = ModLab->font();
  mid.setPointSize(13);
  ModLab->setFont(mid);
  Labver = new QLabel(QString::fromStdString(VersionText()), this);
  StartButton = new QPushButton("Start", this);
  StartButton->setEnabled(false);
  StartButton->setMinimumWidth(120);
  for (QLabel* l : {title, ModLab, Labver}) l->setStyleSheet("color: white; background: transparent;");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->addWidget(title, 0, Qt::AlignHCenter);
  layout->addWidget(Image1, 0, Qt::AlignHCenter);
  layout->addWidget(ModLab, 0, Qt::AlignHCenter);
  layout->addStretch();
  layout->addWidget(Labver, 0, Qt::AlignHCenter);
  layout->addWidget(StartButton, 0, Qt::AlignHCenter);

  // The caller's action is copied before the hook is replaced, so it still runs, ahead of the
  // button being enabled.
  const auto enable = steps_->EnableStartButton;
  steps_->EnableStartButton = [this, enable] {
    if (enable) enable();
    StartButton->setEnabled(true);
    StartButton->setDefault(true);
    StartButton->setFocus();
  };
  connect(StartButton, &QPushButton::clicked, this, [this] {
    if (OnStart) OnStart();
    close();
  });
  // Start comes last because the hook uses StartButton and must be in place before a step can call
  // it.
  steps_->Start();
}

void intr::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.drawPixmap(rect(), background_);
}

}  // namespace pel
