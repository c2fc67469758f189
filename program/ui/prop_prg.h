// PROP_PRG, the program property window: one program summarised (number,
// name, category, effects, arpeggiator, oscillator mode and multisamples),
// with the list of the combinations that use it.
//
// ShowProgramProperty fills and shows it for a program of an image (the
// editor's or one of the Bank Manager's); while it is open a received current
// program refreshes it. InstallProgramProperty registers the window.
#pragma once

#include <QWidget>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/frame_window.h"
#include "app/ui/pictures.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace pel {

class Application;
class SwitchImage;
class ValueLabel;
class TritonImage;

class PROP_PRG : public QWidget, public FrameWindow {
  Q_OBJECT
 public:
  explicit PROP_PRG(Application& app, QWidget* parent = nullptr);
  ~PROP_PRG() override;

  // Where the program lies: 0 the editor's image, 1 the Bank Manager's shown
  // image; its bank and number.
  int ProP_TYPE = 0;
  int ProP_Bn = 0;
  int ProP_Pn = 0;
  // The image the "used in Combinations" search looks through.
  void SetSearchImage(const TritonImage* image) { searchImage_ = image; }
  // The window that owns it unless the Bank Manager does.
  QWidget* HomeOwner() const { return homeOwner_; }

  // "used in Combinations": lists the combinations of the image that use
  // the program shown.
  void ListCombinations();

  ValueLabel* PrgPNo = nullptr;
  ValueLabel* PrgPname = nullptr;
  ValueLabel* PrgPCat = nullptr;
  ValueLabel* InCmb = nullptr;
  ValueLabel* bpm = nullptr;
  std::map<int, ValueLabel*> ParV;  // 0-4 inserts, 5-6 master effects, 10 mode, 98 pattern
  std::array<SwitchImage*, 7> ParS{};
  std::array<SwitchImage*, 1> ArpS{};
  std::array<ValueLabel*, 2> VoiceH{}, VoiceL{};
  QPushButton* SSComb = nullptr;
  QListWidget* List1 = nullptr;
  // The last search's items ("bbbnnn name Chn . t ...").
  std::vector<std::string> CombisUsingProgram;

 private:
  // Unplugs the refresh the instrument's program changes run, if still its own.
  void LetGoOfRefresh();
  Application& app_;
  InterfacePictures pictures_;
  const TritonImage* searchImage_ = nullptr;
  QWidget* homeOwner_ = nullptr;
};

// Copies the program's summary into the window: number, name, category,
// effects, arpeggiator, mode and multisample lines (shown by the oscillator
// mode), and ProP_Bn/ProP_Pn.
void FillProgramProperty(Application& app, PROP_PRG& w, std::string_view program, int bank, int number);

// The program (bank, number) of an image in the property window; bank -1 is
// the current program (the editor's image only) and hides "used in
// Combinations". kind 1: the image is the Bank Manager's, the window is owned
// by it. A record too short for a category shows nothing.
void ShowProgramProperty(Application& app, const TritonImage& image, int bank, int number, int kind);

// The line the combination list shows for one search item: the combination
// bank's letter (EXB banks "EXB-A".., on the Extreme "H"..), ":" and the
// item from its fourth character; empty for a bank outside 0-20.
std::string CombiUseLine(const Application& app, const std::string& item);

void InstallProgramProperty(Application& app, QWidget* owner);

}  // namespace pel
