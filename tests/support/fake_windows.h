// Windows that record what the program asks of them, for tests of the window
// registry, mode switching and key routing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/window_registry.h"

namespace pel::test {

struct WindowLog {
  std::vector<std::string> Calls;  // "Show BANKS_Prg", "MenuShort Lib_PRG 81", ...
};

class FakeWindow : public ManagedWindow {
 public:
  // (The registry and the id as a window is made with them.)
  FakeWindow(WindowRegistry&, WindowId, std::string name, WindowLog& log) : name_(std::move(name)), log_(log) {}
  void ShowWindow() override { log_.Calls.push_back("Show " + name_); }
  void HideWindow() override { log_.Calls.push_back("Hide " + name_); }
  void UnloadWindow() override { log_.Calls.push_back("Unload " + name_); }
  void ShowOnTop() override { log_.Calls.push_back("ShowOnTop " + name_); }
  void MenuShort(int key) override { log_.Calls.push_back("MenuShort " + name_ + " " + std::to_string(key)); }
  void MeShow(int mode) override { log_.Calls.push_back("MeShow " + name_ + " " + std::to_string(mode)); }

 private:
  std::string name_;
  WindowLog& log_;
};

// A name for each window id ("BANKS_Prg", ...).
std::string WindowName(WindowId id);

// Registers a recording window for every id; `open` sets every open flag.
class FakeWindowSet {
 public:
  FakeWindowSet(WindowRegistry& registry, bool open);
  WindowLog Log;

 private:
  std::vector<std::unique_ptr<FakeWindow>> windows_;
};

}  // namespace pel::test
