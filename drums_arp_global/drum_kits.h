// The drum kits of the editor's image and the views over them: the model
// (showing a kit, applying drum parameter changes, receiving kit dumps,
// pasting a key), the key page TritonLE_Drm, the Drum Kits window BANKS_Drm
// and the drum voice window A_Drm_Voice, each as plain state that its Qt
// widget draws and whose events it calls. The model writes into the views
// whether or not their windows are open; a window shows what they hold.
//
// It is the drum part of the editor pages: 53h changes and 52h dumps reach
// it on every model; every other call goes on to the pages behind it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "midi/receive_links.h"

namespace pel {

class Application;
class DrumKits;

// TritonLE_Drm: the page of one drum key. Arrays are indexed by drum
// parameter number.
class DrumKeyPage {
 public:
  explicit DrumKeyPage(DrumKits& owner);

  static constexpr int kFirstKey = 21;
  static constexpr int kLastKey = 108;

  std::array<int, 32> Slider{};      // DrmH / DrmV values
  std::array<int, 32> Lamp{};        // DrmS states (0 off, 1 on)
  std::array<std::string, 32> Label; // DrmP texts
  std::string KeyLabel = "C#-1";     // KeyL
  int KeyScroll = kFirstKey;         // KeyP
  int MarkedKey = 100;               // the piano key with the border
  bool Enabled = false;

  void Show_Drum(const Bytes& record);
  void Update_Drm(int kit, int key, int parameter, int high, int low);
  void Up_KeyP(int key);
  void SetEnabled(bool enabled);

  // Control events.
  void SliderMoved(int parameter, int value);  // a user move (either event)
  void LampClicked(int parameter);
  void LabelClicked(int parameter);
  void KeyScrolled(int value);
  void PianoDown(int key);
  void PianoRightUp(int key);
  void BeatMe();
  void AuditionOctaveMoved(int value);
  void BackToProgramEdit();

  std::function<void()> Changed;

 private:
  // A slider set from code: its change event runs when the value changes.
  void Assign(int parameter, int value);
  void ShowLamp(int parameter, int state, bool sendUnlessApplying);
  void Notify();

  DrumKits& owner_;
};

// BANKS_Drm, "Drum Kits".
struct DrumKitsWindowState {
  static constexpr int kColumns = 5;
  std::array<std::array<std::string, kColumns>, 128> Grid;  // RKGrid
  int GridRow = 0;
  int GridColumn = 2;
  int GridTopRow = 0;
  std::string KitName;  // Desc
  std::vector<std::string> KitList;  // BNList
  int KitListTag = -1;
  bool KitListVisible = false;
};

// A menu entry as a window shows it.
struct MenuEntry {
  std::string Caption;
  bool Enabled = true;
};

// The Edit and Midi menus as prepared for the current kit.
struct DrumEditMenu {
  MenuEntry CopySound, PasteSound, CopyKit, PasteKit, CopyFromRom;
};
struct DrumMidiMenu {
  MenuEntry ReceiveAll, TransmitAll, ReceiveCurrent, TransmitCurrent;
};

// A_Drm_Voice: the sample chooser of one layer.
struct DrumVoiceState {
  int Memory = 0;      // 0 ROM, 1 RAM, 2 + n board n
  bool SortedAZ = false;
  std::vector<std::string> Entries;  // oscList
  std::vector<std::string> Boards;   // EXBList
  bool BoardListVisible = false;
  bool BoardButtonVisible = false;   // SSRec(5)
  bool CategoryButtonEnabled = true; // SSRec(4)
  int ChosenButton = 0;              // SSRec index marked as chosen
  int TopIndex = 0;                  // first line shown
  std::string Desc;
  std::string Tag = "1";  // "1" high layer, "12" low layer
};

// The "Ins" categories of the ROM drum samples.
struct DrumCategory {
  const char* Caption;
  int FirstSample;
};
extern const std::array<DrumCategory, 18> kDrumCategories;

class DrumKits : public EditorPages {
 public:
  explicit DrumKits(Application& app);

  // ---- the model ----
  int CurrentDrumKey = 0;
  bool IsUserKit(int kit) const;
  bool CurrentIsUserKit() const;
  // The current kit's record (4112 bytes); empty when the editor holds no
  // kit there (a ROM kit whose file was not read, a number outside the image).
  Bytes CurrentKit() const;
  // A kit the editor does not hold is shown blank and is not edited: its
  // key page is disabled, the commands that would copy or change it are
  // disabled, and one reached all the same changes nothing and says which
  // kit is not held. Nothing stands in for it.
  bool KitHeld(int kit) const;
  // A user kit the editor holds: what the key page and the Edit menu edit.
  bool CurrentIsEditable() const;
  // What a command that needs kit `kit` says when it is not held: "Drum kit
  // 005 is not held by the editor", or for a ROM kit the ROM kit file not read
  // and why.
  std::string KitNotHeldText(int kit) const;
  // The current kit replaced through the image's gate: "" when taken, else
  // why not (a kit of no kit's form), and the kit stays.
  std::string PutCurrentKit(Bytes record);
  // The current key of the current kit; empty when the kit is not held.
  Bytes CurrentKeyRecord() const;
  std::string GetKeySampleNames(const Bytes& key) const;
  std::string SampleText(int memory, int n) const;

  void ShowDrumKit();
  void ApplyDrumKitParameterChange(const Bytes& body) override;
  void StoreDrumKitParameter(int kit, int key, int parameter, int high, int low);
  void ReceiveAllDrumKitsDump(const Bytes& message, bool fromInstrument) override;
  void ReceiveDrumKitDump(int kit, const Bytes& record, bool fromInstrument) override;
  void PasteDrumKey(const Bytes& record);

  // ---- the editor pages behind this one ----
  void SetNext(EditorPages* next) { next_ = next; }
  void UpdateProgram(const Bytes& b) override { Next().UpdateProgram(b); }
  void UpdateCombi(const Bytes& b) override { Next().UpdateCombi(b); }
  void UpdateSeq(const Bytes& b) override { Next().UpdateSeq(b); }
  void ApplyPatternParameterChange(const Bytes& b) override { Next().ApplyPatternParameterChange(b); }
  void LoadProgramIntoEditor(const EditLoadKey& k, const Bytes& p) override { Next().LoadProgramIntoEditor(k, p); }
  void LoadCombiIntoEditor(const EditLoadKey& k, const Bytes& c) override { Next().LoadCombiIntoEditor(k, c); }
  Bytes BuildCurrentProgram() override { return Next().BuildCurrentProgram(); }
  Bytes BuildCurrentCombi() override { return Next().BuildCurrentCombi(); }
  void ReceiveAllPatternsDump(const Bytes& m, bool fromInstrument) override {
    Next().ReceiveAllPatternsDump(m, fromInstrument);
  }
  void ReceivePatternDump(int pattern, const Bytes& record, bool fromInstrument) override {
    Next().ReceivePatternDump(pattern, record, fromInstrument);
  }

  // ---- the views ----
  DrumKeyPage& Page() { return page_; }
  DrumKitsWindowState& Window() { return window_; }
  DrumVoiceState& Voice() { return voice_; }
  std::function<void()> WindowChanged;   // kit name, kit list, grid position
  std::function<void(int row)> GridRowChanged;
  std::function<void()> VoiceChanged;

  // BANKS_Drm
  void Select_Drum(int key);
  void KitListButton(int which);  // PBnCom(0) user kits, PBnCom(1) GM kits
  void KitChosen(int index);      // BNList click
  void HideKitList();
  std::string RenameText() const;  // what the rename box opens with
  void RenameDone(const std::string& text);
  void GridCellEntered(int row, int column);
  DrumEditMenu PrepareEditMenu() const;
  DrumMidiMenu PrepareMidiMenu() const;
  std::vector<std::string> RomKitEntries() const;  // "Copy From ROM Kit"
  // The program editor's drum kit button: shows the current kit with the page
  // enabled for a user kit; a GM kit gets the message.
  void OpenFromProgramEditor();
  // The main window's entry: the current kit shown in the Drum Kits window,
  // its page enabled for a user kit.
  void OpenDrumKitsWindow();

  // Menu commands (A_Drm_Voice menus).
  void SaveCurrentDrumKit();
  void LoadSingleDrumKit();
  void SaveDrumKitBank();
  void LoadDrumKitBank();
  void MakeCakewalkDrumMap();
  void CubaseDrumMapEditor();
  void ExitDrumKits();
  void CopyDrumSound();
  void PasteDrumSound();
  void CopyDrumKit();
  void PasteDrumKit();
  void CopyFromRomKit(int g);
  void ReceiveAllRamDrumKits();
  void TransmitAllRamDrumKits();
  void ReceiveCurrentDrumKit();
  void TransmitCurrentDrumKit();

  // A_Drm_Voice
  void VoiceLoaded();
  std::string VoiceCaption() const;
  bool VoiceMayShow() const;  // the current program is in drum mode
  void OpenVoiceFor(const std::string& tag);
  void FillByNumber();
  void FillAZ();
  void ChooseEntry(int index);
  void VoiceButton(int index);  // SSRec(0..5); 3 and 2 only do the button part
  void LoadRamNamesFrom(const std::string& path);
  void ChooseBoard(int board);
  void ChooseCategory(int entry);
  void Audition();

  // The receive and transmit windows (modal), by kind.
  std::function<void(int kind)> ShowReceive;
  std::function<void(int kind)> ShowTransmit;

  Application& App() { return app_; }

 private:
  friend class DrumKeyPage;
  EditorPages& Next() { return next_ ? *next_ : none_; }
  void SetGridCell(int row, int column, const std::string& text);
  void FillGrid();
  void SendProgramKit(int kit);
  void AfterKitReplaced(bool ask);
  void NotifyWindow();
  void NotifyVoice();

  Application& app_;
  DrumKeyPage page_;
  DrumKitsWindowState window_;
  DrumVoiceState voice_;
  EditorPages* next_ = nullptr;
  EditorPages none_;
};

}  // namespace pel
