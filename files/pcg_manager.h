// The PCG Manager's commands over the open PCG file (PcgFileDocument): opening
// a file, choosing a bank, the list texts, copy and paste through the copy
// buffers, loading banks of the editor's image or of part files into the
// file, saving the file or one of its parts, and sending parts into the
// editor's image and the instrument. The window (files/ui) only shows the
// controls and calls these.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/bytes.h"
#include "app/changed_documents.h"
#include "files/pcg_chunks.h"
#include "files/pcg_slot.h"

namespace pel {

class Application;
class TritonImage;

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

// The items a drum kit or pattern bank file takes of items held by number.
// Such a file holds its items in a row from 000, and no made-up item stands
// in a place not held: the items are those from 000 up to the last one held
// below `places` (the model's count) when none is lacking between; else
// there are none and `Lacking` names the numbers missing. `NoPlace` are the
// numbers held at `places` and past.
struct HeldRun {
  Bytes Data;
  int Count = 0;
  std::vector<int> Lacking;
  std::vector<int> NoPlace;
};
HeldRun HeldRunFromZero(const std::map<int, Bytes>& held, int places, int itemSize);
// What a drum kit (or pattern) bank save of the PCG File says of the run of
// its `held` items: why nothing is saved ("" when the run is saved) ...
std::string PcgItemsSaveRefusal(const std::map<int, Bytes>& held, const HeldRun& run, bool kits,
                                const ModelProfile& p);
// ... and, once saved, what had no place ("" when every item had one).
std::string PcgItemsLeftOutMessage(const std::map<int, Bytes>& held, const HeldRun& run, bool kits,
                                   const ModelProfile& p);
// Why a program (combination) bank of the PCG File holding `held` records of
// `recordSize` bytes is not saved as a bank file: a bank file holds all 128
// (its length tells its records' form; every road that loads one takes a
// whole bank), and no made-up record stands in for one the bank lacks. ""
// when it holds 128.
std::string PcgShortBankSaveRefusal(bool programs, int recordSize, const std::string& bankCaption, int held);
// The data when they have exactly that length, else empty text.
Bytes TakeExactLength(std::string_view data, int length);
// The .syx form of a program (4Ch) or combination (4Dh) bank.
Bytes PcgBankSysExFile(const Bytes& header, int function, std::string_view bank);

// BuildCombiWithProgramsFromPcg lives in files/combi_from_pcg.h.

// Whether PCG bank index `index` (A-F, then the expansion banks) is a
// program (`programs`) or combination bank of the model: the Triton KBD has
// program banks A-F and combination banks A-D, the Triton LE A-D and A-C, the
// Triton Studio and Rack A-F and A-E and their expansion banks of both. A
// file's bank the model has none of is named when the file opens, and kept.
bool PcgBankOfModel(const ModelProfile& p, bool programs, int index);

// The editor-image bank items of the program and combination menus of the
// PCG Manager and the Bank Manager: caption by editor bank (empty: the
// hidden GM item).
std::vector<std::string> ProgramMenuItems(const ModelProfile& p);
std::vector<std::string> CombiMenuItems(const ModelProfile& p);
// Whether program item n (editor bank n) fits the bank a manager shows, for
// both managers' "Load" and "Send To" lists: while bank F (the MOSS bank,
// `shownBankF`) is shown only the editor's bank F does, and only when the
// editor holds one; while any other bank is shown every editor bank but F.
bool ProgramMenuEntryFits(const ModelProfile& p, const TritonImage& editor, bool shownBankF, int n);

// The PCG file open in the PCG Manager as a document the user changes, made
// with the application and living as long (Application::PcgDocument), so the
// quit and a model change ask for it whether the PCG Manager is built or not.
// It holds the file's records: they are read through Records(), and written
// only through its gate below. It is changed when it differs from the file as
// opened or last saved (pastes, loads and inserts change it), which it alone
// keeps. It tells what shows it (MarkOrNameChanged) when its mark or its name
// changes, and only then.
// Save PCG File always asks where; the chooser takes a ".pcg" name.
class PcgFileDocument : public FileDocument {
 public:
  explicit PcgFileDocument(Application& app);

  const PcgSlot& Records() const { return slot_; }
  // The file's path.
  std::string DocumentName() const override { return title_; }
  bool IsChanged() const override;
  // The file text read whole from `path` replaces the open file, which is
  // then that file's, unchanged; a changed file is asked for first
  // (MayDrop), and Cancel leaves it, its mark and its name as they were. A
  // refused text says why and changes nothing (LoadPcgText). False when not
  // replaced.
  bool Open(const std::string& path, std::string_view text);

  // The gate: the one road that writes the open file (pcg_slot.h's writes).
  // Each checks every record entering against the form of the slot it goes
  // into before anything is written, and places a bank whole or not at all.
  // Each returns "" when taken, otherwise why nothing was (the file, its
  // mark and its name as they were), for the road to say once. Then the
  // mark follows what the file holds (the bank shown is no content: choosing
  // it marks nothing) and is told when it or the name changed.
  std::string ShowBank(int bankIndex);
  std::string PutPrograms(const std::map<int, Bytes>& programs);
  std::string PutCombis(const std::map<int, Bytes>& combis);
  std::string PutDrumKit(int row, std::string_view kit);
  std::string PutPattern(int row, std::string_view pattern);
  // A load taken tells `placement` what it placed (pcg_slot.h).
  std::string LoadProgramBank(std::string_view data, const std::string& path = {}, PcgPlacement* placement = nullptr);
  std::string LoadCombiBank(std::string_view data, const std::string& path = {}, PcgPlacement* placement = nullptr);
  std::string LoadDrumKits(std::string_view data, const std::string& path = {}, PcgPlacement* placement = nullptr);
  std::string LoadPatterns(std::string_view data, const std::string& path = {}, PcgPlacement* placement = nullptr);
  std::string InsertGlobal(std::string_view global, GlobalTaken* taken = nullptr);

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
  // The PCG Manager's open roads ask for the changed file before they read
  // the new one, and then replace it with this.
  friend class PcgManager;
  bool Replace(const std::string& path, std::string_view text);
  // Runs one write of the gate on the records, then tells.
  template <typename F>
  std::string Write(F&& write) {
    std::string refusal = write(slot_);
    Tell();
    return refusal;
  }
  // Tells what shows the document when its mark or name is not what it
  // last told.
  void Tell();

  Application& app_;
  PcgSlot slot_;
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

  // The open file's records, read only: the commands change them through
  // the document's gate.
  const PcgSlot& Slot() const;

  // Told when the lists must be filled again (after opening, bank choice,
  // loads and pastes).
  std::function<void()> RefreshLists;

  // "&Load PCG File": the question for a changed file, the dialog, then the
  // file (ReadPcgFile).
  void OpenPCG();
  // Opens the file at path after the question for a changed file (Cancel:
  // false, nothing changed); true when taken (ReadPcgFile).
  bool OpenPcgFile(const std::string& path);
  void BnComClick(int index);

  // The bank indexes the window shows buttons for (model's internal banks,
  // then its EXB banks: each a program or a combination bank of the model,
  // PcgBankOfModel) and their captions.
  std::vector<int> BankButtons() const;
  std::string BankButtonCaption(int index) const;
  // The program lists' item n (editor bank n) fits the selected bank
  // (ProgramMenuEntryFits).
  bool ProgramEntryEnabled(int n) const;
  // Whether the selected bank index is a combination bank of the model
  // (bank F, the MOSS bank, is none, nor is bank E on the keyboard Triton or
  // bank D on the Triton LE: the Combi panel then has no menu and the
  // combination list stays hidden).
  bool HoldsCombiBank() const;
  // The captions of the program and combination lists' frames: "Program Bank
  // C", "Combination Bank C"; "Combination Bank" alone while bank F is shown.
  std::string ProgramFrameCaption() const;
  std::string CombiFrameCaption() const;

  // List texts (0 programs, 1 combinations, 2 kits, 3 patterns, 4 global).
  std::vector<std::string> ListItems(int list) const;
  bool ListVisible(int list) const;

  // Popup captions for the rows selected in a list (in order).
  std::string CopyCaption(int list, const std::vector<int>& selectedRows) const;
  std::string PasteCaption(int list) const;
  bool PasteEnabled(int list) const;
  void Copy(int list, const std::vector<int>& selectedRows, int currentRow);
  // Programs go into the selected bank only, each copied record by its own
  // length: those of the bank's item size are offered to the file's gate,
  // the others skipped; when none fits, a message says why (regular programs
  // for bank F: PcgRegularProgramsForBankFMessage). Copies past the bank's
  // last item have no place, which one message says (SayPastedPastTheBank).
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
  // Reads a chosen file as the part the command names (ParsePartFile);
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
  // The file at path replaces the open one (asked for already): a file of
  // no bytes, one that cannot be read and one LoadPcgText refuses say why,
  // once, and change nothing. A file taken shows the first bank it holds,
  // and its program and combination banks no bank button reaches are named
  // in one message (the file keeps them).
  bool ReadPcgFile(const std::string& path);
  // Global data into the file's global chunk (InsertPcgGlobal); what was
  // done to global data of another size is said (GlobalSizeMessage, naming
  // what held them by `source`), a refusal too. True when taken.
  bool InsertGlobal(std::string_view global, const std::string& source);
  // What the file's gate answered a command: a refusal is said once; when
  // taken, the lists are filled again. True when taken.
  bool Took(const std::string& refusal);
  // After a paste of `pasted` (records by the number of the place they were
  // offered) into the selected bank of `places` items: those offered past
  // its last item had no place, and one message says so with the places
  // pasted ("4 of the 10 copied programs were pasted into A060-A063; the
  // other 6 had no place and were left out.").
  void SayPastedPastTheBank(const std::map<int, Bytes>& pasted, int places, const std::string& what);
  // The editor's program (or combination) bank into the selected bank.
  void LoadEditorBank(bool programs, int editorBank);
  // A bank (`programs`, else combinations) offered to the selected bank
  // from `source` (a file's path, or "Program Bank A of the editor"), whose
  // records `offeredName` names: taken, or refused, said once; a bank of
  // another count than the selected bank's says which slots were replaced,
  // which kept what they held and which records had no place. True when
  // taken.
  bool LoadBankInto(bool programs, std::string_view data, const std::string& source, bool fromFile,
                    const std::function<std::string(int)>& offeredName);
  // Kits (or patterns) by number from 000 offered from `source`: taken, or
  // refused, said once; when they do not fill the file's kits (patterns)
  // one message says which were taken, which kept and which had no place.
  bool LoadItemsInto(bool kits, std::string_view data, const std::string& source, bool fromFile);
  // The editor's drum kits (or user patterns) into the file's, by number.
  void LoadEditorItems(bool kits);

  Application& app_;
};

}  // namespace pel
