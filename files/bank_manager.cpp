#include "files/bank_manager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "app/application.h"
#include "app/bank_files.h"
#include "app/codec.h"
#include "app/file_dialog.h"
#include "app/file_io.h"
#include "app/record_layouts.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "banks/file_commands.h"
#include "banks/slot_writes.h"
#include "banks/working_store.h"
#include "files/bank_manager_images.h"
#include "files/bank_order.h"
#include "files/editor_part_sends.h"
#include "files/image_parts.h"
#include "files/part_files.h"
#include "files/pcg_manager.h"
#include "midi/bulk_transmitter.h"

namespace pel {

namespace {

constexpr int kRows = 128;
constexpr int kLoadTimerMs = 1000;

std::string Letter(char first, int k) { return std::string(1, static_cast<char>(first + k)); }

Bytes Name16(const std::string& text) {
  Bytes name = text.substr(0, 16);
  name.resize(16, ' ');
  return name;
}

bool ExbModel(const ModelProfile& p) { return p.ModelCode == kModelTritonStudio || p.ModelCode == kModelTritonRack; }

// The records a bank of the image holds, by slot; a slot that holds
// nothing is not among them.
std::map<int, Bytes> HeldSlots(const TritonImage& image, bool programs, int bank) {
  std::map<int, Bytes> out;
  for (int k = 0; k < TritonImage::kSlots; ++k)
    if (const Bytes& r = programs ? image.Program(bank, k) : image.Combi(bank, k); !r.empty()) out.emplace(k, r);
  return out;
}

// Category bytes of the full records the Bank Manager's images hold.
int ProgramCategoryByte(const ModelProfile& p) { return p.Program.CategoryOffset + (p.IsLE() ? 96 : 0); }
int CombiCategoryByte(const ModelProfile& p) { return p.Combi.CategoryOffset + (p.IsLE() ? 96 : 0); }

}  // namespace

BankManager::BankManager(Application& app) : app_(app), timer_(app.MakeTimer()) {
  timer_->OnTick = [this] { TimerTick(); };
}

BankManager::~BankManager() = default;

const TritonImage& BankManager::Image() const { return *app_.State().BankManager.Image(CurrentImage == 0 ? 0 : 1); }

TritonImage& BankManager::WritableImage() { return ImageFile().Writable(); }

BankManagerImageFile& BankManager::ImageFile() { return app_.BankManagerFile(CurrentImage); }

std::string BankManager::Caption() const {
  const int n = CurrentImage == 0 ? 0 : 1;
  const std::string name = app_.BankManagerFile(n).DocumentName();
  return std::string(kBankManagerCaption) + " - image " + std::to_string(n) + (name.empty() ? "" : " - " + name) +
         app_.BankManagerFile(n).ChangedMark();
}

void BankManager::Start() {
  if (ImageFile().IsChanged()) SelectBankA();
  else Empty();
}

void BankManager::Refresh() const {
  if (Window.RefreshGrids) Window.RefreshGrids();
}

// --- Public members -------------------------------------------------------------

void BankManager::AutoShow(int n) {
  // A new image 0 takes the place of a changed one only when the user says
  // so; Cancel leaves the window and both images as they were.
  if (n == 0 && !app_.BankManagerFile(0).MayDrop()) return;
  if (Window.Hide) Window.Hide();
  CurrentImage = n == 0 ? 0 : 1;
  if (n != 0) {
    if (Window.ShowModeless) Window.ShowModeless();
    SelectBankA();
    return;
  }
  // Image 0 stays as it is until a file is taken: Cancel at the chooser
  // leaves it as it was.
  SelectBankA();
  timer_->Start(kLoadTimerMs);
  if (Window.ShowModal) Window.ShowModal();
}

void BankManager::TimerTick() {
  timer_->Stop();
  // Image 0 was asked for before the window opened.
  ChooseImageFile();
}

void BankManager::AutoLoad(int kind, const std::string& path) {
  if (kind != kKindImageLoad) {
    if (Window.Hide) Window.Hide();
    return;
  }
  // The file is read and checked before image 0 is asked for, and a file
  // refused leaves the window as it was. A file no reader takes is dropped
  // quietly unless it is named as a file the program reads (it need not be
  // Triton data); an empty one, or one that cannot be read, says why, as it
  // says in the file chooser.
  TritonImage read(app_.Profile(), RecordWidth::Full);
  const ImageFileRead result = ReadImagePartFile(app_, read, path);
  if (result != ImageFileRead::Taken) {
    if (result != ImageFileRead::NotSupported || NamedAsImageFile(app_.Profile(), path))
      SayImageFileRefused(app_, path, result);
    return;
  }
  if (!app_.BankManagerFile(0).MayDrop()) return;
  if (Window.Hide) Window.Hide();
  CurrentImage = 0;
  TakeOpened(std::move(read), path);
  if (Window.ShowContents) Window.ShowContents(true);
  if (Window.ShowModal) Window.ShowModal();
}

Bytes BankManager::EnCodeKorgBankData(std::string_view data) const { return EncodeBankData(data); }

std::vector<int> BankManager::BankButtons() const {
  const ModelProfile& p = app_.Profile();
  std::vector<int> out;
  for (int b = 0; b < p.ProgramBankCount; ++b) out.push_back(b);
  if (ExbModel(p))
    for (int k = 0; k < p.ExbBankCount; ++k) out.push_back(p.ProgramBankCount + k);
  return out;
}

std::string BankManager::BankButtonCaption(int value) const {
  const ModelProfile& p = app_.Profile();
  if (value < p.ProgramBankCount) return Letter('A', value);
  const int k = value - p.ProgramBankCount;
  if (p.IsExtreme) return Letter('H', k);
  return k == 0 ? "x A" : "x " + Letter('A', k);
}

void BankManager::BnComClick(int bank) {
  const ModelProfile& p = app_.Profile();
  ChosenButton = bank;
  const bool exb = bank >= p.ProgramBankCount;
  const int k = bank - p.ProgramBankCount;
  int programBank = bank, combiBank = -1;  // -1: no combination bank of this number: the grid stays hidden
  if (!exb) {
    ProgramFrameCaption = "Program Bank " + Letter('A', bank);
  } else {
    ProgramFrameCaption = p.IsExtreme ? "Program Bank " + Letter('H', k) : "Program Bank EXP-" + Letter('A', k);
    programBank = p.ProgramBankCount + 1 + k;
  }
  // A button of no combination bank (bank F, or E on the keyboard Triton)
  // names none.
  CombiFrameCaption = "Combination Bank";
  if (!exb && bank < p.CombiBankCount) {
    CombiFrameCaption = "Combination Bank " + Letter('A', bank);
    combiBank = bank;
  } else if (exb) {
    CombiFrameCaption = p.IsExtreme ? "Combination Bank " + Letter('H', k) : "Combination Bank EXP-" + Letter('A', k);
    combiBank = p.CombiBankCount + k;
  }
  ShowBanks(programBank, combiBank);
  Refresh();
}

void BankManager::ShowBanks(int programBank, int combiBank) {
  TritonImage& image = WritableImage();
  image.ShownProgramBank = programBank;
  image.ShownCombiBank = combiBank;
}

// --- Grids ----------------------------------------------------------------------

bool BankManager::CombiGridShown() const {
  const TritonImage& image = Image();
  return TritonImage::ValidCombiCell(image.ShownCombiBank, 0) &&
         image.CombiBankPresent(image.ShownCombiBank);
}

bool BankManager::GridShown(int grid) const {
  const TritonImage& image = Image();
  switch (grid) {
    case 0:
      return TritonImage::ValidProgramCell(image.ShownProgramBank, 0) &&
             image.ProgramBankPresent(image.ShownProgramBank);
    case 1: return CombiGridShown();
    case 2: return image.DrumKitsPresent();
    case 3: return image.PatternsPresent();
    case 4: return image.GlobalPresent();
    default: return false;
  }
}

std::vector<std::array<std::string, 3>> BankManager::GridRows(int grid) const {
  const ModelProfile& p = app_.Profile();
  std::vector<std::array<std::string, 3>> rows;
  if (!GridShown(grid)) return rows;
  const TritonImage& image = Image();
  const Bytes& g = image.GlobalData();
  switch (grid) {
    case 0:
    case 1:
      for (int r = 0; r < kRows; ++r) {
        const Bytes& record = grid == 0 ? image.Program(image.ShownProgramBank, r) : image.Combi(image.ShownCombiBank, r);
        const int cat = rec::Get(record, grid == 0 ? ProgramCategoryByte(p) : CombiCategoryByte(p)) % 16;
        rows.push_back({Digits3(r), rec::Mid(record, 1, 16), GlobalCategoryName(g, grid == 1, cat)});
      }
      break;
    case 2:
      for (int r = 0; r <= image.LastDrumKit() && TritonImage::ValidDrumKit(r); ++r)
        rows.push_back({Digits3(r), rec::Mid(image.DrumKit(r), 1, 16), ""});
      break;
    case 3:
      for (int r = 0; r <= image.LastPattern(); ++r)
        rows.push_back({Digits3(r), rec::Mid(image.Pattern(p.FirstUserPattern + r), 1, 16), ""});
      break;
    case 4:
      rows.push_back({"", "  Program Category", ""});
      for (int k = 0; k < 16; ++k) rows.push_back({"", GlobalCategoryName(g, false, k), ""});
      rows.push_back({"", "", ""});
      rows.push_back({"", "  Combi Category", ""});
      for (int k = 0; k < 16; ++k) rows.push_back({"", GlobalCategoryName(g, true, k), ""});
      break;
    default: break;
  }
  return rows;
}

bool BankManager::CanRename(int grid, int row) const {
  if (!GridShown(grid) || row < 0) return false;
  if (grid == 4) return (row >= 1 && row <= 16) || (row >= 19 && row <= 34);
  return row < static_cast<int>(GridRows(grid).size());
}

void BankManager::CommitRename(int grid, int row, const std::string& text) {
  if (!CanRename(grid, row)) return;
  const ModelProfile& p = app_.Profile();
  const Bytes name = Name16(text);
  EditImage([&](TritonImage& image) {
    // The record (or global data) the name goes into, at `at`, renamed and
    // put back through the image's gate.
    const auto renamed = [&](Bytes record, int at) {
      const Bytes before = record;
      rec::Put(record, at, name);
      return std::pair<Bytes, bool>(std::move(record), record != before);
    };
    switch (grid) {
      case 0: {
        auto [record, changed] = renamed(image.Program(image.ShownProgramBank, row), 1);
        return changed && image.PutProgram(image.ShownProgramBank, row, std::move(record)).empty();
      }
      case 1: {
        auto [record, changed] = renamed(image.Combi(image.ShownCombiBank, row), 1);
        return changed && image.PutCombi(image.ShownCombiBank, row, std::move(record)).empty();
      }
      case 2: {
        auto [record, changed] = renamed(image.DrumKit(row), 1);
        return changed && image.PutDrumKit(row, std::move(record)).empty();
      }
      case 3: {
        auto [record, changed] = renamed(image.Pattern(p.FirstUserPattern + row), 1);
        return changed && image.PutPattern(p.FirstUserPattern + row, std::move(record)).empty();
      }
      case 4: {
        auto [global, changed] = renamed(image.GlobalData(), row <= 16 ? GlobalCategoryNameByte(false, row - 1)
                                                                     : GlobalCategoryNameByte(true, row - 19));
        return changed && image.PutGlobal(std::move(global)).empty();
      }
      default: return false;
    }
  });
  Refresh();
}

// --- Copy and paste -------------------------------------------------------------

std::string BankManager::CopyCaption(int grid, int row) const {
  if (grid == 4) return "&Copy Global";
  const auto rows = GridRows(grid);
  if (row < 0 || row >= static_cast<int>(rows.size())) return "&Copy";
  return "&Copy " + rows[static_cast<std::size_t>(row)][1];
}

std::string BankManager::PasteCaption(int grid) const {
  const CopyBuffers& b = app_.State().Copies;
  switch (grid) {
    case 0:
      return "&Paste " +
             Trimmed(Image().ShownProgramBank == kMossBank ? GetMossCopyName(b, false) : GetProgramCopyName(b, false));
    case 1: return "&Paste " + Trimmed(GetCombiCopyName(b, false));
    case 2: return "&Paste " + Trimmed(GetDrumKitCopyName(b, false));
    case 3: return "&Paste " + Trimmed(b.PatternName());
    default: return "&Paste Global";
  }
}

bool BankManager::PasteEnabled(int grid) const {
  const CopyBuffers& b = app_.State().Copies;
  switch (grid) {
    case 0: return Image().ShownProgramBank == kMossBank ? b.Moss().Filled() : b.Programs().Filled();
    case 1: return b.Combis().Filled();
    case 2: return b.DrumKits().Filled();
    case 3: return b.PatternFilled();
    default: return false;
  }
}

void BankManager::Copy(int grid, int row) {
  const TritonImage& image = Image();
  const ModelProfile& p = app_.Profile();
  switch (grid) {
    case 0: {
      const Bytes program = GetImageProgram(image, image.ShownProgramBank, row);
      if (!program.empty()) CopyProgramToBuffer(app_, program, 0);
      break;
    }
    case 1: {
      const Bytes combi = GetImageCombi(image, image.ShownCombiBank, row);
      if (!combi.empty()) CopyCombiToBuffer(app_, combi, 0);
      break;
    }
    case 2: CopyDrumKitToBuffer(app_, GetImageDrumKit(image, row), 0); break;
    case 3: CopyPatternToBuffer(app_, GetImagePattern(image, p.FirstUserPattern + row)); break;
    default: break;
  }
}

void BankManager::Paste(int grid, int row) {
  const ModelProfile& p = app_.Profile();
  const CopyBuffers& b = app_.State().Copies;
  if (!PasteEnabled(grid) || row < 0) return;
  std::string why;
  EditImage([&](TritonImage& image) {
    switch (grid) {
      case 0: {
        const SlottedCopyBuffer& buffer = image.ShownProgramBank == kMossBank ? b.Moss() : b.Programs();
        why = SetImageProgram(image, image.ShownProgramBank, row, buffer.Slot(0));
        break;
      }
      case 1:
        // A combination copied with its programs goes in as its record, in
        // the image's form.
        why = SetImageCombi(image, image.ShownCombiBank, row, b.Combis().Slot(0));
        break;
      case 2: why = SetImageDrumKit(image, row, b.DrumKits().Slot(0)); break;
      case 3: why = SetImagePattern(image, p.FirstUserPattern + row, b.Pattern()); break;
      default: return false;
    }
    return why.empty();
  });
  // What the image's gate refused is said once; the image is as it was.
  if (!why.empty()) app_.Ui().ShowMessage("Not pasted: " + why + ".");
  Refresh();
}

void BankManager::GridClick(int grid, int row, bool audition, bool showProperty) {
  const TritonImage& image = Image();
  if (row < 0) return;
  auto& hooks = app_.SendHooks();
  if (grid == 0) {
    if (audition) {
      const Bytes program = GetImageProgram(image, image.ShownProgramBank, row);
      if (!program.empty()) AuditionCurrentProgram(app_, program, false);
    }
    if (showProperty && hooks.ShowProgramProperty) hooks.ShowProgramProperty(image, image.ShownProgramBank, row, 1);
  } else if (grid == 1 && showProperty && hooks.ShowCombiProperty) {
    hooks.ShowCombiProperty(image, image.ShownCombiBank, row, 1);
  }
}

// --- File menu ------------------------------------------------------------------

void BankManager::New() {
  if (!ImageFile().MayDrop()) return;
  Empty();
}

void BankManager::Empty() {
  ImageFile().Emptied();
  SelectBankA();
}

void BankManager::LoadAllUserBanks() {
  // The editor's banks replace the whole image: an image of no file, changed.
  if (!ImageFile().MayDrop()) return;
  ImageFile().Emptied();
  EditImage([this](TritonImage& image) { return image.TakeWhole(MakeImageFromEditor(app_.Image())).empty(); });
  SelectBankA();
}

void BankManager::SaveAs() { ImageFile().SaveAs(); }

void BankManager::ShowPropertyWindow() {
  if (Window.ShowContents) Window.ShowContents(false);
}

void BankManager::LoadFromFile() {
  if (!ImageFile().MayDrop()) return;
  ChooseImageFile();
}

void BankManager::ChooseImageFile() {
  // The dialog starts at the image's title; a file taken replaces the image
  // whole and becomes its title (a PCG's as its .tri name). A file refused,
  // or Cancel, leaves the image and its title, so that a later Save As never
  // proposes a file that was not read.
  TritonImage read(app_.Profile(), RecordWidth::Full);
  std::string chosen = Image().FileTitle;
  const bool taken = LoadPartFromFile(app_, read, 0, kKindImageLoad, chosen);
  if (taken) {
    TakeOpened(std::move(read), chosen);
    if (Window.ShowContents) Window.ShowContents(true);
  } else if (CurrentImage == 0 && Window.Hide) {
    Window.Hide();
  }
}

void BankManager::TransferAllToEditor() {
  const ModelProfile& p = app_.Profile();
  const TritonImage& image = Image();
  // The banks sent: the image's internal and EXB program banks, its
  // combination banks.
  std::vector<int> programBanks, combiBanks;
  for (int n = 0; n < p.ProgramBankCount; ++n)
    if (image.ProgramBankPresent(n)) programBanks.push_back(n);
  for (int k = 0; ExbModel(p) && k < p.ExbBankCount; ++k) {
    const int bank = p.ProgramBankCount + 1 + k;
    if (TritonImage::ValidProgramCell(bank, 0) && image.ProgramBankPresent(bank))
      programBanks.push_back(bank);
  }
  for (int n = 0; n < p.CombiBankCount + (ExbModel(p) ? p.ExbBankCount : 0); ++n)
    if (TritonImage::ValidCombiCell(n, 0) && image.CombiBankPresent(n)) combiBanks.push_back(n);
  // An edit not written in a slot about to be replaced (one the image's bank
  // holds) is asked for once, before anything is replaced.
  const auto among = [&image](const std::vector<int>& banks, bool programs) {
    return [&banks, &image, programs](int bank, int number) {
      return std::find(banks.begin(), banks.end(), bank) != banks.end() &&
             !(programs ? image.Program(bank, number) : image.Combi(bank, number)).empty();
    };
  };
  if (!MayReplaceSlots(app_, BankKind::Programs, SlotRoad::Transfer, among(programBanks, true)) ||
      !MayReplaceSlots(app_, BankKind::Combis, SlotRoad::Transfer, among(combiBanks, false)))
    return;
  TransferAllFlag = true;
  // What the parts placed (banks held in part, kits and patterns by number,
  // global data of another size) and what they refused are said together,
  // in one message, once all is sent.
  std::string placed;
  transferNote_ = &placed;
  // The kits, the patterns and the global data each write their store file:
  // those that fail are said in one message.
  SayStoreFailuresOnce(app_, [&] {
    for (int bank : programBanks) SendImagePart(kKindProgramBankSave, bank, bank);
    for (int bank : combiBanks) SendImagePart(kKindCombiBankSave, bank, bank);
    if (image.DrumKitsPresent()) SendImagePart(kKindDrumKitsSave, 0, 0);
    if (image.PatternsPresent()) SendImagePart(kKindPatternsSave, 0, 0);
    if (image.GlobalPresent()) SendImagePart(kKindGlobalSave, 0, 0);
  });
  transferNote_ = nullptr;
  TransferAllFlag = false;
  if (!placed.empty()) app_.Ui().ShowMessage(placed);
  const BankManagerImageFile& file = ImageFile();
  OfferTransmitAll(app_, file.DocumentName().empty() ? file.NameForUser() : file.DocumentName());
}

void BankManager::SendAllToTriton() {
  if (app_.SendHooks().ShowTransmit) app_.SendHooks().ShowTransmit(kTransmitAllData, 0);
}

std::vector<std::string> BankManager::HistoryEntries() const {
  std::vector<std::string> out;
  const auto& recent = app_.State().RecentFiles;
  for (std::size_t i = 0; i < 10; ++i) {
    if (i >= recent.size() || recent[i].empty()) {
      out.emplace_back();
      continue;
    }
    const std::string& path = recent[i];
    out.push_back(path.size() < 50 ? path : "..." + path.substr(path.size() - 50));
  }
  return out;
}

void BankManager::OpenHistory(int entry) {
  auto& recent = app_.State().RecentFiles;
  if (entry < 0 || entry >= static_cast<int>(recent.size())) return;
  const std::string path = recent[static_cast<std::size_t>(entry)];
  TritonImage image(app_.Profile(), RecordWidth::Full);
  const ImageFileRead read = ReadImagePartFile(app_, image, path);
  if (read == ImageFileRead::Missing) {
    app_.Ui().ShowMessage("Cannot find " + path + " file\nReference will be removed.");
    recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
    SaveRecentFiles(app_);
    return;
  }
  // A file that is there but refused keeps its entry: the reason is said,
  // and the image, caption and titles stay as they were.
  if (read != ImageFileRead::Taken) {
    SayImageFileRefused(app_, path, read);
    return;
  }
  if (!ImageFile().MayDrop()) return;
  TakeOpened(std::move(image), path);
  ShowPropertyWindow();
}

void BankManager::TakeOpened(TritonImage&& read, const std::string& path) {
  // The banks of the file the image has no place for are named once, under
  // the file's name, as its refusals are.
  const std::string note = std::exchange(read.LeftOutNote, {});
  ImageFile().Opened(std::move(read), path);
  AddRecentFile(app_, path);
  SelectFirstBank();
  if (!note.empty()) app_.Ui().ShowMessage(path + "\n" + note);
}

void BankManager::SelectFirstBank() {
  // The first bank button whose program or combination bank the image
  // holds; bank A when it holds none.
  const ModelProfile& p = app_.Profile();
  const TritonImage& image = Image();
  for (const int value : BankButtons()) {
    const bool exb = value >= p.ProgramBankCount;
    const int program = exb ? value + 1 : value;
    const int combi = exb ? p.CombiBankCount + value - p.ProgramBankCount : value;
    const bool programs = TritonImage::ValidProgramCell(program, 0) && image.ProgramBankPresent(program);
    const bool combis = (exb || value < p.CombiBankCount) && TritonImage::ValidCombiCell(combi, 0) &&
                        image.CombiBankPresent(combi);
    if (programs || combis) {
      BnComClick(value);
      return;
    }
  }
  SelectBankA();
}

// --- Part menus -------------------------------------------------------------------

bool BankManager::BankEntryEnabled(int n) const {
  const ModelProfile& p = app_.Profile();
  return ProgramMenuEntryFits(p, app_.Image(), IsMossBank(p, Image().ShownProgramBank), n);
}

bool BankManager::PartPresent(int menu) const {
  return GridShown(menu);
}

void BankManager::LoadEditorBank(int menu, int editorBank) {
  const ModelProfile& p = app_.Profile();
  // Bank F's two situations in their own words, before anything changes.
  if (menu == 0) {
    const int size = ProgramBankRecordSize(p, editorBank) == form::kMossProgram ? form::kMossProgram : form::kProgram;
    const std::string source = "Program " + ImageBankName(p, true, editorBank) + " of the editor";
    if (const std::string refusal = ProgramBankOfferRefusal(Image(), Image().ShownProgramBank, size, source);
        !refusal.empty()) {
      app_.Ui().ShowMessage(refusal);
      return;
    }
  }
  std::string why;
  const bool loaded = EditImage([&](TritonImage& image) {
    switch (menu) {
      case 0: why = CopyEditorProgramBank(app_.Image(), image, editorBank, image.ShownProgramBank); break;
      case 1:
        if (!TritonImage::ValidCombiCell(image.ShownCombiBank, 0)) return false;
        why = CopyEditorCombiBank(app_.Image(), image, editorBank, image.ShownCombiBank);
        break;
      case 2: why = CopyEditorDrumKits(app_.Image(), image, p.LastUserDrumKit); break;
      case 3: why = CopyEditorPatterns(app_.Image(), image, p.LastUserPattern); break;
      default: return false;
    }
    return why.empty();
  });
  if (!why.empty()) {
    const std::string what = menu == 0 ? "Program " + ImageBankName(p, true, editorBank) + " of the editor"
                             : menu == 1 ? "Combination " + ImageBankName(p, false, editorBank) + " of the editor"
                                         : "The editor's " + std::string(menu == 2 ? "drum kits" : "patterns");
    app_.Ui().ShowMessage(what + "\n" + why + ".\nNot loaded.");
  }
  if (loaded) Refresh();
}

void BankManager::InsertCurrentGlobal() {
  std::string why;
  EditImage([&](TritonImage& image) {
    why = CopyEditorGlobal(app_.Image(), image);
    return why.empty();
  });
  if (!why.empty()) app_.Ui().ShowMessage("The editor's global data\n" + why + ".\nNot loaded.");
  Refresh();
}

bool BankManager::LoadBankFile(bool programs, int bank, const std::string& path, std::string* why, bool* partForm) {
  const ModelProfile& p = app_.Profile();
  Bytes file, data;
  if (!ReadFileText(path, file)) {
    if (why) *why = FileUnreadableMessage(path);
    return false;
  }
  const int kind = programs ? kKindProgramBankLoad : kKindCombiBankLoad;
  std::string fault;
  const auto otherForm = [&] {
    if (why) *why = PartFileRefusedMessage(p, path, kind, file, fault);
    return false;
  };
  // The part's one reader: full, MOSS or compact records, raw or dumped;
  // compact ones are widened. What a record holds is the image's gate's to
  // judge: it names the slot as the grid does.
  int size = 0;
  if (!ReadPartRecords(kind, file, data, size)) return otherForm();
  if (partForm) *partForm = true;
  std::vector<Bytes> records = ImageBankRecords(Image(), programs, data);
  if (records.empty()) return otherForm();
  // Bank F takes MOSS programs only, the other banks regular ones only: each
  // situation in its own words, said here.
  if (programs)
    if (const std::string refusal = ProgramBankOfferRefusal(Image(), bank, static_cast<int>(records[0].size()), path);
        !refusal.empty()) {
      app_.Ui().ShowMessage(refusal);
      return false;
    }
  const bool taken = EditImage([&](TritonImage& image) {
    fault = programs ? image.PutProgramBank(bank, std::move(records)) : image.PutCombiBank(bank, std::move(records));
    if (!fault.empty()) return false;
    BankFileTitle(image, programs, bank) = path;
    return true;
  });
  return taken || otherForm();
}

bool BankManager::LoadBankFromDialog(bool programs, int bank, int kind) {
  std::string path = BankFileTitle(Image(), programs, bank);
  for (;;) {
    if (!app_.FileDialogs().ShowFileDialog(kind, path, "open")) return false;
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) == 0 && !ec) {
      app_.Ui().ShowMessage(FileEmptyMessage(path));
      continue;
    }
    // A file not taken says why before the chooser comes back.
    std::string why;
    if (LoadBankFile(programs, bank, path, &why)) return true;
    if (!why.empty()) app_.Ui().ShowMessage(why);
  }
}

void BankManager::LoadPartFile(int menu) {
  const TritonImage& image = Image();
  // The chooser starts at the part's title; a file read names the part, one
  // refused (or Cancel) leaves its name as it was.
  const auto fromFile = [this](int kind, std::string title) {
    return EditImage([&](TritonImage& edited) { return LoadPartFromFile(app_, edited, 0, kind, title); });
  };
  bool taken = false;
  switch (menu) {
    case 0: taken = LoadBankFromDialog(true, image.ShownProgramBank,
                                      image.ShownProgramBank == kMossBank ? kKindMossBankLoad : kKindProgramBankLoad); break;
    case 1:
      taken = TritonImage::ValidCombiCell(image.ShownCombiBank, 0) && LoadBankFromDialog(false, image.ShownCombiBank, kKindCombiBankLoad);
      break;
    case 2: taken = fromFile(kKindDrumKitsLoad, image.DrumKitTitle); break;
    case 3: taken = fromFile(kKindPatternsLoad, image.PatternTitle); break;
    case 4: taken = fromFile(kKindGlobalLoad, image.GlobalTitle); break;
    default: break;
  }
  if (taken) Refresh();
}

void BankManager::SavePart(int menu) {
  const TritonImage& image = Image();
  const ModelProfile& p = app_.Profile();
  // A part saved is named after its file: no image file keeps that name, so
  // it is no change of the image and marks nothing.
  switch (menu) {
    case 0:
    case 1: {
      const bool programs = menu == 0;
      const int bank = programs ? image.ShownProgramBank : image.ShownCombiBank;
      const bool moss = programs && bank == kMossBank;
      const int kind = programs ? (moss ? kKindMossBankSave : kKindProgramBankSave) : kKindCombiBankSave;
      if (CheckPartPresent(p, image, kind, bank, app_.Ui())) return;
      // A bank held in part (read from a PCG file) is no bank file: said
      // before the chooser, and nothing is written.
      std::string why;
      Bytes data = programs ? ProgramBankPartData(image, bank, &why) : CombiBankPartData(image, bank, &why);
      if (data.empty()) {
        app_.Ui().ShowMessage(BankNotSavedMessage(p, programs, bank, why));
        return;
      }
      std::string path = BankFileTitle(image, programs, bank);
      if (!app_.FileDialogs().ShowFileDialog(kind, path, "save")) return;
      if (IsSysExPath(path)) {
        if (data.size() != static_cast<std::size_t>(programs ? form::kProgramBank : form::kCombiBank)) {
          app_.Ui().ShowMessage(kPcgMossSyxMessage);
          return;
        }
        data = PcgBankSysExFile(p.SysExHeader, programs ? 0x4C : 0x4D, data);
      }
      if (!SaveFileReporting(path, data, app_.Ui())) return;
      EditImage([&](TritonImage& edited) {
        BankFileTitle(edited, programs, bank) = path;
        return false;
      });
      break;
    }
    case 2:
    case 3:
    case 4:
      EditImage([&](TritonImage& edited) {
        SavePartToFile(app_, edited, 0, menu == 2 ? kKindDrumKitsSave : menu == 3 ? kKindPatternsSave : kKindGlobalSave);
        return false;
      });
      break;
    default: break;
  }
}

void BankManager::SendPart(int menu, int target) {
  const TritonImage& image = Image();
  switch (menu) {
    case 0: SendImagePart(kKindProgramBankSave, image.ShownProgramBank, target); break;
    case 1: SendImagePart(kKindCombiBankSave, image.ShownCombiBank, target); break;
    case 2: SendImagePart(kKindDrumKitsSave, 0, 0); break;
    case 3: SendImagePart(kKindPatternsSave, 0, 0); break;
    case 4: SendImagePart(kKindGlobalSave, 0, 0); break;
    default: break;
  }
}

void BankManager::RemovePart(int menu) {
  if (menu < 0 || menu > 4) return;
  if (PartPresent(menu))
    EditImage([menu](TritonImage& image) {
      switch (menu) {
        case 0: image.DropProgramBank(image.ShownProgramBank); break;
        case 1: image.DropCombiBank(image.ShownCombiBank); break;
        case 2: image.DropDrumKits(); break;
        case 3: image.DropPatterns(); break;
        default: image.DropGlobal(); break;
      }
      return true;
    });
  Refresh();
}

std::string BankManager::PartSource(const std::string& part) const {
  const BankManagerImageFile& file = app_.BankManagerFile(CurrentImage);
  return part + " of " + (file.DocumentName().empty() ? file.NameForUser() : file.DocumentName());
}

void BankManager::SendImagePart(int kind, int source, int target) {
  const ModelProfile& p = app_.Profile();
  const TritonImage& image = Image();
  if (CheckPartPresent(p, image, kind, source, app_.Ui())) return;
  const bool ask = !TransferAllFlag;
  switch (kind) {
    // The slots the bank holds (a bank read from a PCG file may hold only
    // some): the editor's others keep what they hold.
    case kKindProgramBankSave:
      SendProgramSlotsToEditor(app_, target, HeldSlots(image, true, source), ask,
                               PartSource("Program " + ImageBankName(p, true, source)), transferNote_);
      break;
    case kKindCombiBankSave:
      SendCombiSlotsToEditor(app_, target, HeldSlots(image, false, source), ask,
                             PartSource("Combination " + ImageBankName(p, false, source)), transferNote_);
      break;
    case kKindGlobalSave:
      // The image holds the global data its file held: those of another
      // size are said of the image, by the file it was read from.
      SendGlobalToEditor(app_, GlobalPartData(image), ask, ImageHoldsText(), transferNote_);
      break;
    case kKindPatternsSave: {
      std::map<int, Bytes> patterns;
      for (int n = 0; n <= image.LastPattern(); ++n) patterns[n] = GetImagePattern(image, p.FirstUserPattern + n);
      SendPatternsToEditor(app_, patterns, ask, PartSource("The patterns"), transferNote_);
      break;
    }
    case kKindDrumKitsSave: {
      std::map<int, Bytes> kits;
      for (int n = 0; n <= image.LastDrumKit(); ++n) kits[n] = GetImageDrumKit(image, n);
      SendDrumKitsToEditor(app_, kits, ask, PartSource("The drum kits"), transferNote_);
      break;
    }
    default: break;
  }
}

std::string BankManager::ImageHoldsText() {
  if (ImageFile().DocumentName().empty()) return ImageFile().NameForUser() + " holds";
  return ImageFile().DocumentName() + "\nThis image holds";
}

void BankManager::LoadDroppedFile(const std::string& path, int index) {
  // A whole-image file is read and checked before the shown image is asked for.
  TritonImage read(app_.Profile(), RecordWidth::Full);
  const ImageFileRead whole = ReadImagePartFile(app_, read, path);
  if (whole == ImageFileRead::Taken) {
    if (!ImageFile().MayDrop()) return;
    TakeOpened(std::move(read), path);
    return;
  }
  // A file that cannot be read, an empty one (it never empties a part), one
  // too large or a PCG file cut short is no part file either: said once.
  if (whole != ImageFileRead::NotSupported) {
    SayImageFileRefused(app_, path, whole);
    return;
  }
  // Perhaps a part file of the grid. One no part reader takes says why once:
  // "not supported" when it is named as a file the program reads, otherwise
  // what the grid's reader says it is not.
  const TritonImage& image = Image();
  std::string why;
  bool taken = false, partForm = false;
  switch (index) {
    case 0: taken = LoadBankFile(true, image.ShownProgramBank, path, &why, &partForm); break;
    case 1:
      taken = TritonImage::ValidCombiCell(image.ShownCombiBank, 0) &&
              LoadBankFile(false, image.ShownCombiBank, path, &why, &partForm);
      break;
    case 2:
    case 3:
    case 4: {
      const int kind = index == 2 ? kKindDrumKitsLoad : index == 3 ? kKindPatternsLoad : kKindGlobalLoad;
      taken = EditImage([&](TritonImage& edited) { return ReadPartFile(app_, edited, 0, kind, path, &why, &partForm); });
      break;
    }
    default: break;
  }
  if (taken) {
    Refresh();
  } else if (!why.empty()) {  // (a refusal the reader made itself is said already)
    // The grid's own part refused for what it holds says so, whatever its name.
    if (NamedAsImageFile(app_.Profile(), path) && !partForm) SayImageFileRefused(app_, path, whole);
    else app_.Ui().ShowMessage(why);
  }
}

std::array<std::string, 3> BankManager::ContentsTexts() const {
  const ModelProfile& p = app_.Profile();
  std::array<std::string, 3> out;
  const TritonImage& image = Image();
  std::string& a = out[0];
  std::string& b = out[1];
  for (int n = 0; n < p.ProgramBankCount; ++n)
    if (image.ProgramBankPresent(n)) a += "Program Bank INT-" + Letter('A', n) + "\n";
  for (int k = 0; ExbModel(p) && k < p.ExbBankCount; ++k) {
    const int bank = p.ProgramBankCount + 1 + k;
    if (TritonImage::ValidProgramCell(bank, 0) && image.ProgramBankPresent(bank))
      a += p.IsExtreme ? "Program Bank INT-" + Letter('H', k) + "\n" : "Program Bank EXP-" + Letter('A', k) + "\n";
  }
  for (int n = 0; n < p.CombiBankCount; ++n)
    if (image.CombiBankPresent(n)) b += "Combi Bank INT-" + Letter('A', n) + "\n";
  for (int k = 0; ExbModel(p) && k < p.ExbBankCount; ++k) {
    const int bank = p.CombiBankCount + k;
    if (TritonImage::ValidCombiCell(bank, 0) && image.CombiBankPresent(bank))
      b += p.IsExtreme ? "Combi Bank INT-" + Letter('H', k) + "\n" : "Combi Bank EXP-" + Letter('A', k) + "\n";
  }
  // The parts of neither kind, once, under the combination banks.
  b += "\n";
  if (image.DrumKitsPresent()) b += "   Drum Kit Bank\n";
  if (image.PatternsPresent()) b += "   Patterns Bank\n";
  if (image.GlobalPresent()) b += "   Global Data\n";
  // The file the user opened (a PCG by its own name), not the name it would be
  // saved as; once the title changes (a save, a new image) the title itself.
  out[2] = app_.BankManagerFile(CurrentImage).DocumentName();
  return out;
}

}  // namespace pel
