// The PCG Manager's commands over the open PCG file (AppState::Pcg): opening
// a file, choosing a bank, the list texts, copy and paste through the copy
// buffers, loading banks of the editor's image or of part files into the
// file, saving the file or one of its parts, and sending parts into the
// editor's image and the instrument. The window (files/ui) only shows the
// controls and calls these.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "app/changed_documents.h"
#include "files/pcg_chunks.h"
#include "files/pcg_slot.h"

namespace pel {

class Application;

inline constexpr const char* kPcgEmptyFileMessage = "This PCG File is Empty!\nThis file cannot be loaded.";
inline constexpr const char* kPcgMossSyxMessage = "Moss in SYX format is not supported right now in PCG Manager!";
inline constexpr int kKindPcgOpen = 31;
inline constexpr const char* kPcgSaveQuestion = "Save PCG File?";

inline constexpr const char* kPcgBankNotWholeMessage =
    "This PCG bank does not hold whole programs!\nIt cannot be saved or sent.";
inline constexpr const char* kPcgCombiBankNotWholeMessage =
    "This PCG bank does not hold whole combinations!\nIt cannot be saved or sent.";

// Why a program paste wrote nothing: the selected bank (its button caption)
// takes records of bankSize bytes, the copy holds records of copiedSize.
std::string PcgProgramPasteRefusal(const std::string& bankCaption, int bankSize, int copiedSize);

// A bank of programs of recordSize bytes (the size its chunk gives, 540 or
// 604) brought to expectedLength: a shorter bank is completed with initial
// programs of that size, a longer one cut. Empty when the data are empty or
// do not make whole records of that size.
Bytes FitPcgProgramBank(std::string_view data, int recordSize, int expectedLength);
// The same for a bank of combinations (recordSize 448, the size its chunk
// gives), completed with initial combinations.
Bytes FitPcgCombiBank(std::string_view data, int recordSize, int expectedLength);
// The data when they have exactly that length, else empty text.
Bytes TakeExactLength(std::string_view data, int length);
// The .syx form of a program (4Ch) or combination (4Dh) bank.
Bytes PcgBankSysExFile(const Bytes& header, int function, std::string_view bank);

// The data of a part file for the PCG Manager's load of `kind` (5 program
// bank, 7 combination bank, 27 drum kits, 21 patterns, 17 global data): the
// part's raw length on the model, or its dump (function 4Ch, 4Dh, 52h or
// 69h) of the model's length, decoded. The kind decides, never the length
// alone: a bank file that looks like another part (PartFileLooksLike) is
// refused, and kits and patterns are taken only when every record is of its
// kind's form (PartRecordsFault, which `fault` takes). False, data empty,
// when the file is not that part.
bool ParsePcgPartFile(const ModelProfile& p, int kind, std::string_view file, Bytes& data,
                      std::string* fault = nullptr);

// BuildCombiWithProgramsFromPcg lives in files/combi_from_pcg.h.

// The editor-image bank items of the program and combination menus of the
// PCG Manager and the Bank Manager: caption by editor bank (empty: the
// hidden GM item).
std::vector<std::string> ProgramMenuItems(const ModelProfile& p);
std::vector<std::string> CombiMenuItems(const ModelProfile& p);

// The PCG file open in the PCG Manager (AppState::Pcg) as a document the user
// changes, made with the application and living as long
// (Application::PcgDocument), so the quit and a model change ask for it
// whether the PCG Manager is built or not. It is changed when it differs from
// the file as opened or last saved (pastes, loads and inserts change it),
// which it alone keeps. It tells what shows it (MarkOrNameChanged) when its
// mark or its name changes, and only then.
// Save PCG File always asks where; the chooser takes a ".pcg" name.
class PcgFileDocument : public FileDocument {
 public:
  explicit PcgFileDocument(Application& app);

  // The file's path.
  std::string DocumentName() const override { return title_; }
  bool IsChanged() const override;
  // The file at `path` was just read whole into the open file: it is that
  // file's, unchanged.
  void Opened(const std::string& path);
  // A command may have written into the open file: its mark follows.
  void Edited();

 protected:
  // "Save PCG File?"
  std::string Question(DocumentDrop road) const override;
  std::string OwnFile() const override { return {}; }
  DocumentSaveChooser SaveChooser() const override;
  // A file is open.
  bool ReadyToSave() override;
  // The file takes its new checksums only once it is written: a save
  // cancelled or failed leaves it as it was.
  bool WriteTo(const std::string& path) override;

 private:
  // Tells what shows the document when its mark or name is not what it
  // last told.
  void Tell();

  Application& app_;
  std::string title_;  // the path of the open file
  Bytes saved_;        // the file as opened or last saved
  std::string toldName_;
  bool toldChanged_ = false;
};

class PcgManager {
 public:
  explicit PcgManager(Application& app);
  ~PcgManager();
  PcgManager(const PcgManager&) = delete;
  PcgManager& operator=(const PcgManager&) = delete;

  PcgSlot& Slot();
  const PcgSlot& Slot() const;

  // Told when the lists must be filled again (after opening, bank choice,
  // loads and pastes).
  std::function<void()> RefreshLists;

  // "&Load PCG File": the dialog, then the file.
  void OpenPCG();
  // Opens the file at path; true when taken. A file taken shows the first
  // bank it holds, and its program and combination banks no bank button
  // reaches are named in one message (the file keeps them).
  bool OpenPcgFile(const std::string& path);
  void BnComClick(int index);

  // The bank indexes the window shows buttons for (model's internal banks,
  // then its EXB banks) and their captions.
  std::vector<int> BankButtons() const;
  std::string BankButtonCaption(int index) const;

  // List texts (0 programs, 1 combinations, 2 kits, 3 patterns, 4 global).
  std::vector<std::string> ListItems(int list) const;
  bool ListVisible(int list) const;

  // Popup captions for the rows selected in a list (in order).
  std::string CopyCaption(int list, const std::vector<int>& selectedRows) const;
  std::string PasteCaption(int list) const;
  bool PasteEnabled(int list) const;
  void Copy(int list, const std::vector<int>& selectedRows, int currentRow);
  // Programs go into the selected bank only, each copied record by its own
  // length: those of the bank's item size are written, the others skipped;
  // when none fits, a message says why.
  void Paste(int list, int row);
  // Auto audition of a program row.
  void AuditionProgram(int row);

  // Load commands: editor bank n into the selected bank, and the rest.
  void LoadEditorProgramBank(int editorBank);
  void LoadEditorCombiBank(int editorBank);
  void LoadEditorDrumKits();
  void LoadEditorPatterns();
  void InsertCurrentGlobal();

  // Part files and part saves and sends.
  void LoadPcgPartFromFile(int fileKind);
  // Reads a chosen file as the part the command names (ParsePcgPartFile);
  // false (the chooser comes back) when it is not taken: a folder or a file
  // that cannot be read, one of no bytes and one that is not that part say
  // why first (PartFileRefusedMessage). The open file is then as it was.
  bool ReadPcgPartFile(int fileKind, const std::string& path);
  bool SavePcgPart(int code);
  void SEND_Component(int kind, int source, int target);
  Bytes EnCodeKorgBankData(std::string_view data) const;

  // Contents window texts: programs, combinations, kits, patterns and global.
  struct Contents {
    std::string Programs, Combis, DrumKits, PatternsAndGlobal;
  };
  Contents PcgContents() const;

  // The open file as a document (Application::PcgDocument): its changed
  // mark, the question before another file replaces it, Save PCG File.
  PcgFileDocument& File();

 private:
  // The open file's program and combination bank chunks no bank button shows.
  std::vector<PcgChunk> BanksWithoutButton() const;
  // After a command that may have changed the open file: its mark is told,
  // and the lists are filled again.
  void Refresh();

  Application& app_;
};

}  // namespace pel
