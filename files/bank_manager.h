// The Bank Manager's commands over one of its whole-instrument images: which
// image and banks are shown, the grid texts, renaming, copy and paste,
// loading and saving parts, sending parts into the editor's image and the
// instrument, Transfer All, dropped files, the recent-files entries and the
// contents window's texts. The window (files/ui) shows the controls and
// calls these; what must happen on screen comes back through the callbacks.
//
// Every edit goes through one road that marks the shown image changed when it
// changed something; before New, a whole-image file (Load from File, a
// recent-files entry, a drop, Load All Triton Data) or the editor's banks
// replace a changed image, its question is asked (files/bank_manager_files.h),
// and Cancel leaves everything as it was.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "files/bank_manager_files.h"

namespace pel {

class Application;
class Timer;
class TritonImage;

inline constexpr const char* kBankManagerCaption = "Triton Bank Manager";

class BankManager {
 public:
  explicit BankManager(Application& app);
  ~BankManager();

  // What the window does for the commands.
  struct View {
    std::function<void()> ShowModal;      // returns when the window is hidden again
    std::function<void()> ShowModeless;   // owned by the main window
    std::function<void()> Hide;
    std::function<void()> RefreshGrids;   // frames, captions, grids and bank buttons
    std::function<void(bool modal)> ShowContents;
  };
  View Window;

  int CurrentImage = 1;        // CurrentBankManagerImage
  bool TransferAllFlag = false;

  // The shown image, to read: it is written only through the commands.
  const TritonImage& Image() const;
  // The shown image as a document: its mark, question and saves.
  BankManagerImageFile& ImageFile();
  // The window's caption: the image shown, its name and its changed mark.
  std::string Caption() const;
  // The window was built: the shown image anew, as New leaves it, unless it
  // holds changes (then it is shown as it is).
  void Start();

  // Public members of the window.
  void AutoShow(int n);
  void AutoLoad(int kind, const std::string& path);
  void BnComClick(int bank);  // EXB button k passes ProgramBankCount + k
  Bytes EnCodeKorgBankData(std::string_view data) const;
  // The first tick of the timer AutoShow(0) starts.
  void TimerTick();
  Timer& LoadTimer() { return *timer_; }

  // Buttons: internal banks, then the EXB buttons (value passed to BnComClick).
  std::vector<int> BankButtons() const;
  std::string BankButtonCaption(int value) const;
  int ChosenButton = 0;

  // Frames and grids.
  std::string ProgramFrameCaption, CombiFrameCaption = "Combination Bank";
  bool CombiGridShown() const;
  bool GridShown(int grid) const;
  // Rows: column 0, 1 and 2 (grid 4 has column 1 only).
  std::vector<std::array<std::string, 3>> GridRows(int grid) const;

  // Renaming: the row may take a name (grid 4: rows 1-16 and 19-34 only).
  bool CanRename(int grid, int row) const;
  void CommitRename(int grid, int row, const std::string& text);

  // Popup.
  std::string CopyCaption(int grid, int row) const;
  std::string PasteCaption(int grid) const;
  bool PasteEnabled(int grid) const;
  void Copy(int grid, int row);
  void Paste(int grid, int row);
  // A click on a row: audition / property.
  void GridClick(int grid, int row, bool audition, bool showProperty);

  // File menu.
  void New();
  void LoadAllUserBanks();
  void SaveAs();
  void LoadFromFile();
  void TransferAllToEditor();
  void SendAllToTriton();
  // Recent entries: the shown texts (empty: hidden) and the command.
  std::vector<std::string> HistoryEntries() const;
  void OpenHistory(int entry);

  // Part menus: the kind menus of programs (0), combinations (1), kits (2),
  // patterns (3) and global (4).
  void LoadEditorBank(int menu, int editorBank);
  void LoadPartFile(int menu);
  void SavePart(int menu);
  void SendPart(int menu, int target);
  void RemovePart(int menu);
  void InsertCurrentGlobal();
  bool PartPresent(int menu) const;
  // The bank F rule of the program lists (ProgramMenuEntryFits): entry n
  // enabled when it fits the shown program bank.
  bool BankEntryEnabled(int n) const;

  void SendImagePart(int kind, int source, int target);
  // A file dropped on grid `index`: a whole-image file replaces the image
  // (asked for first); otherwise it is read as the grid's part (program or
  // combination bank shown, drum kits, patterns, global data). A file taken
  // by neither changes nothing and says why once.
  void LoadDroppedFile(const std::string& path, int index);

  // Contents window.
  std::array<std::string, 3> ContentsTexts() const;

 private:
  void SelectBankA() { BnComClick(0); }
  // Where a part sent from the shown image comes from, for a refusal: "Bank
  // A of <the image's file>" ("of Bank Manager image 0" for an image of no file).
  std::string PartSource(const std::string& part) const;
  // What a message says the shown image holds: "<the file it was read
  // from>\nThis image holds", or "Bank Manager image 1 holds" for an image
  // of no file.
  std::string ImageHoldsText();
  void Refresh() const;
  // A program (or combination) bank file into the image's bank; false when
  // it is not taken (the bank unchanged).
  // `why` (when given) takes what to say of a file that could not be read, is
  // of no bank's form or holds a record the bank does not take (naming its
  // slot); bank F's two situations say so themselves (MossBankSituationMessage).
  // `partForm` (when given) is set when the file is of one of the bank's forms
  // (a refusal then concerns what it holds, never its name).
  bool LoadBankFile(bool programs, int bank, const std::string& path, std::string* why = nullptr,
                    bool* partForm = nullptr);
  bool LoadBankFromDialog(bool programs, int bank, int kind);
  void ShowPropertyWindow();
  // Empties the shown image, with no question.
  void Empty();
  // The image read whole from `path` replaces the shown one, the file goes
  // first on the recent list, and the first bank it holds is shown.
  void TakeOpened(TritonImage&& read, const std::string& path);
  void SelectFirstBank();
  // The chooser of a whole-image file for the shown image, already asked for.
  void ChooseImageFile();
  // The one road that writes the shown image: `edit` runs on it and says
  // whether it changed what the image holds; then the image is marked
  // changed. Returns what the edit said.
  template <typename F>
  bool EditImage(F&& edit) {
    const bool changed = edit(WritableImage());
    if (changed) ImageFile().MarkChanged();
    return changed;
  }
  // Which banks the grids show: not content, so it marks nothing.
  void ShowBanks(int programBank, int combiBank);
  // The shown image, for those two alone.
  TritonImage& WritableImage();

  Application& app_;
  std::unique_ptr<Timer> timer_;
  // While Transfer All runs: where what its sends placed and refused is
  // said, for one message at its end (null otherwise: each send says its own).
  std::string* transferNote_ = nullptr;
};

}  // namespace pel
