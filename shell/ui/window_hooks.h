// The hooks through which the engines and the main services reach their
// windows. Each is filled right after the installer that registers the windows
// it reaches.
#pragma once

namespace pel {

class Application;
struct MainServices;
class WindowRegistry;

// The transfer engines close, finish and show their small windows (receiving,
// transmitting, list transmit, drum kit request).
void HookTransferWindows(Application& app, WindowRegistry& w);

// The drum kit model's receive and transmit windows, and kits sent in from the
// file managers shown at once.
void HookDrumWindows(Application& app);

// The Bank Manager behind the main window's services: the "&Triton Banks
// Manager" and "&Load All Triton Data" items and files dropped on the main
// window. The window is built the first time one of them needs it.
void HookBankManagerWindow(Application& app, MainServices& services);

// The main services refresh a bank grid of the program or combination bank
// window when that window exists.
void HookBankWindows(Application& app, MainServices& services);

// The program and combination property shows behind the file managers' hooks
// (a combination show already plugged in is kept).
void HookProgramProperty(Application& app);

// A snapshot taken shows in the Snapshots window's grid while it exists (after
// whatever the hook did before).
void HookToolWindows(Application& app);

// Patterns sent in from the file managers go through the pattern model.
void HookPatternWindows(Application& app);

// Filing into the program library from another window loads its window first.
void HookLibraryWindows(Application& app);

}  // namespace pel
