// What the fuzz targets share: reading the input as a series of choices, the
// five instrument models, a scratch folder for readers that take a path, a
// message window that only counts, and the property check that stops the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bytes.h"
#include "app/model_profile.h"
#include "app/prompts.h"
#include "midi/midi_ports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace pel {
class Application;
}

namespace pel::fuzz {

// A broken property: prints what broke and aborts, so libFuzzer keeps the
// input and the replay fails.
[[noreturn]] void Fail(const char* what, const char* file, int line);
#define PEL_FUZZ_CHECK(cond)                                   \
  do {                                                         \
    if (!(cond)) ::pel::fuzz::Fail(#cond, __FILE__, __LINE__); \
  } while (0)
// The same, saying what broke in words built only when it broke (the place
// whose record changed, what it holds now).
#define PEL_FUZZ_CHECK_SAID(cond, text)                                            \
  do {                                                                             \
    if (!(cond)) ::pel::fuzz::Fail(std::string(text).c_str(), __FILE__, __LINE__); \
  } while (0)

// The input read front to back: a few choice bytes first, the rest as data.
// Past the end every choice reads 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : text_(reinterpret_cast<const char*>(data), size) {}
  int Byte() { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : 0; }
  int Below(int n) { return n > 0 ? Byte() % n : 0; }
  std::string_view Take(std::size_t n) {
    n = std::min(n, text_.size() - pos_);
    std::string_view s = text_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::string_view Rest() { return Take(text_.size() - pos_); }
  bool Empty() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The served models: 0 Triton LE, 1 Triton, 2 Triton Rack, 3 Triton Studio,
// 4 Triton Extreme.
inline constexpr int kModels = 5;
int ModelCodeOf(int which);
bool IsExtremeOf(int which);
// A profile filled for one of the five models (built once per model).
const ModelProfile& Profile(int which);
// The application serving one of the five models, made on first use and kept
// for the process (a run serves one model, so each model has an application
// of its own), its working folder "app<which>" in the scratch folder, its
// messages going to `prompts` (the same for every call).
Application& ModelApp(int which, Prompts& prompts);

// A folder of this process's own (in memory, /dev/shm, where there is one),
// created on first use and removed at exit.
const std::filesystem::path& ScratchFolder();
// Writes a file whole (aborts when it cannot: the scratch folder must work).
void WriteFile(const std::filesystem::path& path, std::string_view text);
// Removes every file of the scratch folder.
void ClearScratchFolder();

// Message windows that answer OK and keep only counts (a fuzz run shows
// millions of messages).
class CountingPrompts : public Prompts {
 public:
  void ShowMessage(const std::string&) override { ++Messages; }
  bool ShowConfirm(const std::string&, bool, bool* doNotShowAgain) override {
    ++Questions;
    if (doNotShowAgain) *doNotShowAgain = false;
    return Answer;
  }
  int Messages = 0;
  int Questions = 0;
  bool Answer = true;
};

// True when no byte between a message's F0 and its F7 has bit 7 set, and the
// message starts with F0 and ends with F7 (a SysEx message the program sends).
bool IsCleanSysEx(std::string_view message);

// The MIDI devices of a target that runs the program on-line: the
// instrument's input and the keyboard's, one output, every port open. What
// the program sends goes to OnSend; nothing answers.
class FakeMidiSystem : public MidiSystem {
 public:
  std::vector<std::string> InputDevices() override { return {"In", "Keyboard"}; }
  std::vector<std::string> OutputDevices() override { return {"Out"}; }
  void OpenInput(MidiInput which, int) override { open_[which] = true; }
  void CloseInput(MidiInput which) override { open_[which] = false; }
  bool IsInputOpen(MidiInput which) const override { return open_[which]; }
  void OpenOutput(int) override { outputOpen_ = true; }
  void CloseOutput() override { outputOpen_ = false; }
  bool IsOutputOpen() const override { return outputOpen_; }
  void Send(const Bytes& message) override {
    if (OnSend) OnSend(message);
  }
  std::function<void(const Bytes& message)> OnSend;

 private:
  bool open_[2] = {true, true};
  bool outputOpen_ = true;
};

}  // namespace pel::fuzz
