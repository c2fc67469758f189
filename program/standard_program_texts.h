// The program engine's texts as the program runs them: the shared
// formatters, the name tables of the state, pattern and drum kit names.
#pragma once

#include "app/app_state.h"
#include "app/program_texts.h"
#include "program/program_editor.h"

namespace pel {

class StandardProgramTexts : public ProgramTexts {
 public:
  explicit StandardProgramTexts(const AppState& state) : state_(state) {}
  std::string Text(TextKind kind, int value) const override;
  std::string MultisampleName(int n, int memory) const override;

 private:
  const AppState& state_;
};

}  // namespace pel
