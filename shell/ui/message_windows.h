// The program's message window (Mesx) and OK/Cancel question window (MsOK),
// and the Prompts that shows them. Both take the application title as caption
// and beep when they appear; each is built when shown and gone when closed.
#pragma once

#include <QDialog>
#include <string>

#include "app/prompts.h"
#include "app/ui/window_placement.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace pel {

inline constexpr const char* kApplicationTitle = "Pelmoranth";
// The tallest a message window's text gets before it scrolls, in pixels.
inline constexpr int kMessageMaxHeight = 420;

class Mesx : public QDialog {
  Q_OBJECT
 public:
  explicit Mesx(const std::string& text, QWidget* owner = nullptr);
  QLabel* Label = nullptr;
  QScrollArea* Scroll = nullptr;  // holds Label; scrolls a long message
  QPushButton* cmdOK = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

class MsOK : public QDialog {
  Q_OBJECT
 public:
  MsOK(const std::string& text, const QuestionOptions& options, QWidget* owner = nullptr);
  // -1 OK, 0 Cancel (also Esc and closing the window).
  int ConfirmAnswer() const { return answer_; }
  // The "Do not show this again" box as the window closed.
  bool DoNotShowAgain() const { return doNotShowAgain_; }

  QLabel* label = nullptr;
  QCheckBox* DoNotSh = nullptr;
  QPushButton* cmdOK[2] = {nullptr, nullptr};  // 0 Cancel, 1 OK

  void done(int r) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int answer_ = 0;
  bool doNotShowAgain_ = false;
};

// Shows the windows above, owned by the window that asks
// (AskingWindowTracker), or by `owner` (the main window once it exists) when
// none of the program's windows asks.
class QtPrompts : public Prompts {
 public:
  explicit QtPrompts(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // The tracker shared with the file chooser (else one of its own).
  void ShareAskingWindows(AskingWindowTracker& tracker) { asking_ = &tracker; }

  void ShowMessage(const std::string& text) override;
  bool ShowConfirm(const std::string& text, bool offerDoNotShowAgain, bool* doNotShowAgain) override;
  bool ShowQuestion(const std::string& text, const QuestionOptions& options,
                    bool* doNotShowAgain = nullptr) override;
  // The system's Yes/No/Cancel question window with the application title.
  SaveAnswer AskToSave(const std::string& text) override;
  void Beep() override;

 private:
  QWidget* owner_;
  AskingWindowTracker ownTracker_;
  AskingWindowTracker* asking_ = &ownTracker_;
};

}  // namespace pel
