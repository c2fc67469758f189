/*
 * Brings the editor from its start to a filled working state. RunEntryProcedure reads the
 * settings, settles the model and marks which banks are present. LoadWorkingData then fills the
 * image from the working folder, putting initial records where a file does not load; it takes file
 * names and bank counts from the model's profile, so the model must be chosen first. StartupSteps
 * spreads the slower steps over the ticks of a timer.
 */
#include "app/startup.h"

#include "app/application.h"
#include "app/initial_records.h"
#include "app/model_profile.h"

namespace pel {

// Buttons 2 and 4 share the Triton Studio's code and differ only in the Extreme flag.
ModelChoice ModelChoiceOfButton(int index) {
  switch (index) {
    case 0: return {kModelTriton, false};
    case 1: return {kModelTritonRack, false};
    case 2: return {kModelTritonStudio, false};
    case 3: return {kModelTritonLE, false};
    case 4: return {kModelTritonStudio, true};
    default: return {};
  }
}

void RunEntryProcedure(Application& app, const std::function<ModelChoice()>& chooser) {
  app.ReadSettingsAndRecentFiles();

  bool extreme = false;
  int code = app.ModelFromSettings(&extreme);
  // The user is asked only when the settings name no model.
  if (code == 0 && chooser) {
    const ModelChoice c = chooser();
    code = c.code;
    extreme = c.extreme;
  }
  // Also catches a chooser that returned no known model. The flag is cleared with the code, so it
  // can't cling to the plain Triton.
  if (!IsKnownModelCode(code)) {
    code = kModelTriton;
    extreme = false;
  }
  app.ChooseModel(code, extreme);

  AppState& s = app.State();
  s.Config.NoteVelocity = 100;
  // The editor mode comes back from the settings without telling the instrument.
  s.Edit.CurrentMode = s.Config.CurrentMode;

  const ModelProfile& p = s.Profile;
  TritonImage& image = s.EditorImage;
  for (int b = 0; b < p.ProgramBankCount && b < TritonImage::kProgramBanks; ++b) image.ProgramBankPresent[b] = true;
  for (int b = 0; b < p.CombiBankCount && b < TritonImage::kCombiBanks; ++b) image.CombiBankPresent[b] = true;
  if (!p.IsLE()) {
    for (int i = 0; i < p.ExbBankCount; ++i) {
      // Program bank number ProgramBankCount is the GM bank, so the EXB banks start one past it,
      // while the combi banks follow on directly. With counts of 6 and 5, i = 0 would mark program
      // bank 7 and combi bank 5.
      const int pb = p.ProgramBankCount + i + 1;
      const int cb = p.CombiBankCount + i;
      if (pb < TritonImage::kProgramBanks) image.ProgramBankPresent[pb] = true;
      if (cb < TritonImage::kCombiBanks) image.CombiBankPresent[cb] = true;
    }
  }
  image.PatternsPresent = true;
  image.DrumKitsPresent = true;
  image.GlobalPresent = true;
}

namespace {

// Calling an empty std::function throws, so a reader that was not given counts as a failed load
// and the caller's fallback applies.
bool Run(const std::function<bool(const std::filesystem::path&)>& f, const std::filesystem::path& path) {
  return f ? f(path) : false;
}

bool Run(const std::function<bool(const std::filesystem::path&, int)>& f, const std::filesystem::path& path,
         int bank) {
  return f ? f(path, bank) : false;
}

void FillProgramBank(TritonImage& image, int bank, const Bytes& record) {
  if (!TritonImage::ValidProgramCell(bank, 0)) return;
  for (int slot = 0; slot < TritonImage::kSlots; ++slot) image.Program(bank, slot) = record;
}

}  // namespace

void LoadWorkingData(Application& app, const WorkingStoreReaders& r) {
  AppState& s = app.State();
  ModelProfile& p = s.Profile;
  TritonImage& image = s.EditorImage;
  const std::filesystem::path& folder = s.WorkingFolder;
  const std::string tag = p.ModelTag;
  const int model = p.ModelCode;

  if (!Run(r.LoadGlobalFile, folder / (tag + "glb.dat"))) {
    image.GlobalData = MakeInitialGlobal(model);
    ApplyGlobalCategoryNames(p, image.GlobalData);
  }

  if (!Run(r.LoadPatternBankFile, folder / (tag + "arp.dat"))) {
    // LastUserPattern is inclusive and counted from FirstUserPattern: with 2 and 5, entries 5, 6
    // and 7 are filled. Patterns before the first user one are left alone.
    for (int n = 0; n <= p.LastUserPattern; ++n) {
      const std::size_t i = static_cast<std::size_t>(p.FirstUserPattern + n);
      if (i < image.Patterns.size()) image.Patterns[i] = MakeInitialPattern();
    }
  }

  if (!Run(r.LoadDrumKitBankFile, folder / (tag + "drk.dat"))) {
    for (int k = 0; k <= p.LastUserDrumKit; ++k)
      if (static_cast<std::size_t>(k) < image.DrumKits.size()) image.DrumKits[static_cast<std::size_t>(k)] = MakeEmptyDrumKitData();
  }

  // The result is ignored: there is no fallback for the ROM kits. The name carries no model tag,
  // so every model reads the same file.
  Run(r.LoadRomDrumKits, folder / "romdrk.dat");

  for (int n = 0; n < p.ProgramBankCount; ++n)
    if (!Run(r.LoadProgramBankFile, folder / (tag + "prg" + std::to_string(n) + ".dat"), n))
      FillProgramBank(image, n, MakeInitialProgram(model));

  bool gmLoaded = false;
  // The LE keeps its GM bank in a bank file of its own, numbered after the last ordinary bank; the
  // other models share one GM file.
  if (p.IsLE()) {
    gmLoaded = Run(r.LoadProgramBankFile, folder / (tag + "prg" + std::to_string(p.ProgramBankCount) + ".dat"),
                   p.ProgramBankCount);
  } else {
    constexpr int kMossBank = 5;
    // Must follow the bank loop, since it judges what that left in the bank. Only slot 0 is looked
    // at: if its record is not 604 bytes, all slots are replaced.
    if (image.Program(kMossBank, 0).size() != 604) FillProgramBank(image, kMossBank, MakeInitialMossProgram());
    gmLoaded = Run(r.LoadGmBanks, folder / "tritongm.dat", p.ProgramBankCount);
    if (!gmLoaded) app.Ui().ShowMessage(kMissingGmFileMessage);
  }
  if (!gmLoaded) FillProgramBank(image, p.ProgramBankCount, MakeInitialProgram(model));

  for (int n = 0; n < p.CombiBankCount; ++n) {
    if (Run(r.LoadCombiBankFile, folder / (tag + "cmb" + std::to_string(n) + ".dat"), n)) continue;
    // A profile may count more banks than the image has room for; those are skipped.
    if (!TritonImage::ValidCombiCell(n, 0)) continue;
    const Bytes initial = MakeInitialCombi(model);
    for (int slot = 0; slot < TritonImage::kSlots; ++slot) image.Combi(n, slot) = initial;
  }
}

StartupSteps::StartupSteps(std::unique_ptr<Timer> timer) : timer_(std::move(timer)) {
  // The callback holds this, so the object must stay at its address while the timer can tick.
  timer_->OnTick = [this] { Tick(); };
}

void StartupSteps::Start() {
  counter_ = 0;
  timer_->Start(kIntervalMs);
}

// The first tick, count 0, does nothing; the steps run at counts 1, 2, 5 and 7. The counter moves
// on before the step runs, so a tick arriving during a step would not start that step again.
void StartupSteps::Tick() {
  const int c = counter_++;
  switch (c) {
    case 1:
      if (LoadWorkingData) LoadWorkingData();
      break;
    case 2:
      if (LoadPicturesAndMainWindow) LoadPicturesAndMainWindow();
      break;
    case 5:
      if (OpenMidiPorts) OpenMidiPorts();
      break;
    case 7:
      timer_->Stop();
      if (EnableStartButton) EnableStartButton();
      break;
    default:
      break;
  }
}

}  // namespace pel
