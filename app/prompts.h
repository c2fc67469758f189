// The program's own message and question windows, behind an interface so the
// logic can show them and tests can script the answers.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/window_registry.h"

namespace pel {

// The question window in full: without Cancel only OK shows (Esc still
// answers Cancel); a modeless question returns at once, and its answer (false)
// means nothing.
struct QuestionOptions {
  bool modal = true;
  bool showCancel = true;
  bool offerDoNotShowAgain = false;
  // The OK button's text when going on loses something ("&Load"); Cancel is
  // then the default button. Empty: "OK", the default.
  std::string goOn;
};

// The answer to a question before changed work is left: Yes saves it, No
// goes on without saving, Cancel stays where the user was.
enum class SaveAnswer { Save, Discard, Cancel };

class Prompts {
 public:
  virtual ~Prompts() = default;
  // Modal message window with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // OK/Cancel question; true for OK. With offerDoNotShowAgain the window shows
  // a "Do not show this again" box, whose state is returned in *doNotShowAgain.
  virtual bool ShowConfirm(const std::string& text, bool offerDoNotShowAgain = false,
                           bool* doNotShowAgain = nullptr) = 0;
  virtual bool ShowQuestion(const std::string& text, const QuestionOptions& options,
                            bool* doNotShowAgain = nullptr) {
    return ShowConfirm(text, options.offerDoNotShowAgain, doNotShowAgain);
  }
  // Yes/No/Cancel: whether to save changed work before it is left.
  virtual SaveAnswer AskToSave(const std::string& text) {
    return ShowConfirm(text) ? SaveAnswer::Save : SaveAnswer::Cancel;
  }
  // The system beep (a short alert sound).
  virtual void Beep() {}

  // The window registry where each modal message or question counts as a
  // modal run while it is up (the application sets it; null: none counts).
  void CountModalRunsIn(WindowRegistry* windows) { modalRuns_ = windows; }

 protected:
  // Counts a modal message or question for as long as it lives.
  class Up {
   public:
    explicit Up(const Prompts& prompts) : windows_(prompts.modalRuns_) {
      if (windows_) windows_->EnterModal();
    }
    ~Up() {
      if (windows_) windows_->LeaveModal();
    }
    Up(const Up&) = delete;
    Up& operator=(const Up&) = delete;

   private:
    WindowRegistry* windows_;
  };

 private:
  WindowRegistry* modalRuns_ = nullptr;
};

// The messages of a reader that knows nothing of where its bytes came from,
// said naming their source (a file's path) on the line before them;
// questions go on as they are.
class SourceNamingPrompts : public Prompts {
 public:
  SourceNamingPrompts(Prompts& inner, std::string source) : inner_(inner), source_(std::move(source)) {}
  void ShowMessage(const std::string& text) override { inner_.ShowMessage(source_ + "\n" + text); }
  bool ShowConfirm(const std::string& text, bool offer, bool* doNotShowAgain) override {
    return inner_.ShowConfirm(text, offer, doNotShowAgain);
  }
  bool ShowQuestion(const std::string& text, const QuestionOptions& options, bool* doNotShowAgain) override {
    return inner_.ShowQuestion(text, options, doNotShowAgain);
  }
  SaveAnswer AskToSave(const std::string& text) override { return inner_.AskToSave(text); }
  void Beep() override { inner_.Beep(); }

 private:
  Prompts& inner_;
  std::string source_;
};

// Records every prompt and answers questions from a script (OK when empty).
class RecordingPrompts : public Prompts {
 public:
  void ShowMessage(const std::string& text) override {
    Up up(*this);
    Messages.push_back(text);
    if (WhileUp) WhileUp();
  }
  void Beep() override { ++Beeps; }
  bool ShowConfirm(const std::string& text, bool offer, bool* doNotShowAgain) override {
    Up up(*this);
    Questions.push_back(text);
    if (WhileUp) WhileUp();
    bool answer = true;
    if (!Answers.empty()) {
      answer = Answers.front();
      Answers.pop_front();
    }
    if (doNotShowAgain) *doNotShowAgain = offer && TickDoNotShowAgain;
    return answer;
  }
  // Recorded with the other questions; answered from SaveAnswers (Yes when empty).
  SaveAnswer AskToSave(const std::string& text) override {
    Up up(*this);
    Questions.push_back(text);
    if (WhileUp) WhileUp();
    if (SaveAnswers.empty()) return SaveAnswer::Save;
    const SaveAnswer answer = SaveAnswers.front();
    SaveAnswers.pop_front();
    return answer;
  }
  std::vector<std::string> Messages;
  std::vector<std::string> Questions;
  std::deque<bool> Answers;
  std::deque<SaveAnswer> SaveAnswers;
  int Beeps = 0;
  bool TickDoNotShowAgain = false;
  // Called while a message or question is up, before it is answered: what
  // happens meanwhile (a message from the instrument in the window's own
  // event loop).
  std::function<void()> WhileUp;
};

}  // namespace pel
