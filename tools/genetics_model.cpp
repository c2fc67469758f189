/*
 * Connects program breeding to the rest of the application. ListBank copies a bank of the image
 * for one side, PickParent takes a parent from that copy, and Breed turns the parents into kids.
 * Listings and parents belong to the model, while the kids, the Top Offspring and the random
 * sequence sit in the application state, where reloading the model does not touch them. Commands
 * on a single kid first check that it is a whole record, because a slot may be empty or hold
 * another size.
 */
#include "tools/genetics_model.h"

#include <cstdio>

#include "app/application.h"
#include "app/formatters.h"
#include "app/initial_records.h"
#include "app/text_helpers.h"
#include "app/triton_image.h"
#include "banks/copy_buffers.h"
#include "banks/library_links.h"
#include "banks/slot_writes.h"
#include "midi/midi_sender.h"

namespace pel {
namespace {

// Starting at position 0, substr accepts a short or empty program and returns what there is.
std::string First16(const Bytes& program) { return program.substr(0, 16); }

}  // namespace

// Load reads the profile, the edit state and the image, so these must be ready before the model is
// built.
GeneticsModel::GeneticsModel(Application& app) : app_(app) { Load(); }

void GeneticsModel::Load() {
  const AppState& s = app_.State();
  const Bytes initial = MakeInitialProgram(s.Profile.ModelCode, s.Edit.CurrentProgramBank);
  parents_ = {initial, initial};
  // Listing a bank picks no parent: both stay the initial program until PickParent succeeds.
  ListBank(0, 0);
  ListBank(1, 0);
}

std::vector<GeneticsModel::BankEntry> GeneticsModel::BankEntries() const {
  const ModelProfile& p = app_.State().Profile;
  std::vector<BankEntry> entries;
  for (int i = 0; i < p.ProgramBankCount; ++i)
    entries.push_back({std::string("Program Bank &") + char('A' + i), i, !(p.ProgramBankCount == 6 && i == kMossBank)});
  if (p.ModelCode == kModelTritonRack || p.ModelCode == kModelTritonStudio) {
    for (int k = 0;; ++k) {
      const int bank = ExbProgramImageBank(p, k);
      if (bank < 0) break;
      const std::string caption = p.IsExtreme ? std::string("Program Bank &") + char('H' + k)
                                              : std::string("Program Bank EXB-") + char('A' + k);
      entries.push_back({caption, bank, true});
    }
  }
  return entries;
}

// The programs are copied, so later changes to the image show only after the bank is listed again.
// Side 0 also supplies the two wizards and CopyMommyToKids.
void GeneticsModel::ListBank(int side, int bank) {
  const std::size_t c = static_cast<std::size_t>(side & 1);
  listed_[c] = bank;
  for (int n = 0; n < kKidCount; ++n) bankPrograms_[c][static_cast<std::size_t>(n)] = app_.State().EditorImage.Program(bank, n);
}

std::vector<std::string> GeneticsModel::ParentRows(int side) const {
  const std::size_t c = static_cast<std::size_t>(side & 1);
  std::vector<std::string> rows;
  for (int n = 0; n < kKidCount; ++n)
    rows.push_back(std::string(1, char('A' + listed_[c])) + Digits3(n) + " " +
                   First16(bankPrograms_[c][static_cast<std::size_t>(n)]));
  return rows;
}

// The match is exact, so a longer record fails as well as a shorter one.
bool GeneticsModel::IsWhole(const Bytes& program) const {
  return program.size() == static_cast<std::size_t>(app_.State().Profile.ProgramRecordLength());
}

bool GeneticsModel::IsWholeKid(int kid) const {
  return kid >= 0 && kid < kKidCount && IsWhole(app_.State().Genetics.KidPrograms[static_cast<std::size_t>(kid)]);
}

bool GeneticsModel::PickParent(int side, int row) {
  if (row < 0 || row >= kKidCount) return false;
  const std::size_t c = static_cast<std::size_t>(side & 1);
  const Bytes& program = bankPrograms_[c][static_cast<std::size_t>(row)];
  if (!IsWhole(program)) return false;
  // The parent is stored before the send, whose result is dropped, so the choice stands whatever
  // PutAuditioned reports. A row refused above keeps the earlier parent.
  parents_[c] = program;
  (void)PutAuditioned(app_, true, program, "a parent program was auditioned");
  app_.Keyboard().Keyboard().SendAllNotesOff();
  return true;
}

void GeneticsModel::Breed(int mode, const std::array<bool, kBreedingSteps>& excluded,
                          const std::function<void(int)>& progress) {
  AppState& s = app_.State();
  GeneticsState& g = s.Genetics;
  // The wizards draw from the listed mommy bank, not from the picked parent, and change the
  // existing kids in place; the exclusion switches play no part.
  if (mode == kMfxWiz || mode == kArpWiz) {
    std::vector<Bytes> mommyBank(bankPrograms_[0].begin(), bankPrograms_[0].end());
    ApplyBlockWizard(mode, mommyBank, s.Profile.Program, s.Profile.ProgramRecordLength(), g.Random, g.KidPrograms,
                     progress);
    return;
  }
  BreedingRun run;
  run.Mode = mode;
  run.Excluded = excluded;
  run.UseRamSamples = g.UseRamSamples;
  // The limit must come from the same memory as UseRamSamples, since numbers above it are bred as
  // 0.
  run.MultisampleLast = s.Profile.MultisampleLastIndex[g.UseRamSamples ? 1 : 0];
  // The random sequence goes on from the last run, so outside Morph the same button with the same
  // settings gives new kids.
  BreedKids(parents_[0], parents_[1], s.Profile.Program, run, g.Random, g.KidPrograms, progress);
}

// Empty kids get a row too, so a row's index is always the kid's number.
std::vector<std::string> GeneticsModel::KidRows() const {
  std::vector<std::string> rows;
  for (const Bytes& kid : app_.State().Genetics.KidPrograms) rows.push_back(First16(kid));
  return rows;
}

std::vector<std::string> GeneticsModel::TopRows() const {
  std::vector<std::string> rows;
  const auto& top = app_.State().Genetics.TopOffspring;
  // The label counts from 1 while AuditionTop counts rows from 0, so row 0 is labelled 1.
  for (std::size_t i = 0; i < top.size(); ++i) rows.push_back(Digits3(static_cast<int>(i) + 1) + "  " + First16(top[i]));
  return rows;
}

bool GeneticsModel::AutoWriteAllowed() const { return app_.State().Edit.CurrentProgramBank < 4; }

std::string GeneticsModel::AutoWriteCaption() const {
  const EditState& e = app_.State().Edit;
  return std::string("Auto write to Bn: ") + char('A' + e.CurrentProgramBank) + " Pr: " + Digits3(e.CurrentProgramNumber);
}

// Where auto write is not allowed, only the write is dropped and the audition still goes ahead.
// Notes are switched off only after a successful audition.
bool GeneticsModel::Audition(const Bytes& program, bool autoWrite, bool notesOff) {
  if (!AuditionCurrentProgram(app_, program, autoWrite && AutoWriteAllowed())) return false;
  if (notesOff) app_.Keyboard().Keyboard().SendAllNotesOff();
  return true;
}

bool GeneticsModel::AuditionKid(int kid, bool autoWrite) {
  if (!IsWholeKid(kid)) return false;
  return Audition(app_.State().Genetics.KidPrograms[static_cast<std::size_t>(kid)], autoWrite, true);
}

bool GeneticsModel::AuditionTop(int row, bool autoWrite) {
  const auto& top = app_.State().Genetics.TopOffspring;
  if (row < 0 || row >= static_cast<int>(top.size())) return false;
  return Audition(top[static_cast<std::size_t>(row)], autoWrite, false);
}

// Stores a copy, so later breeding does not alter it; adding the same kid twice gives two entries.
bool GeneticsModel::AddToTop(int kid) {
  if (!IsWholeKid(kid)) return false;
  GeneticsState& g = app_.State().Genetics;
  g.TopOffspring.push_back(g.KidPrograms[static_cast<std::size_t>(kid)]);
  return true;
}

void GeneticsModel::ClearTop() { app_.State().Genetics.TopOffspring.clear(); }

// The records follow each other with no header or separator, so a reader needs the record length
// to split them; an empty list gives an empty file.
Bytes GeneticsModel::TopOffspringFile() const {
  Bytes file;
  for (const Bytes& p : app_.State().Genetics.TopOffspring) file += p;
  return file;
}

bool GeneticsModel::CopyKid(int kid) {
  if (!IsWholeKid(kid)) return false;
  CopyProgramToBuffer(app_, app_.State().Genetics.KidPrograms[static_cast<std::size_t>(kid)], 0);
  return true;
}

bool GeneticsModel::SendKidToLibrary(int kid) {
  if (!IsWholeKid(kid)) return false;
  AppState& s = app_.State();
  // Whatever the drag list held is replaced, and the list is emptied again once the library has
  // taken the kid.
  s.DraggedPrograms = {s.Genetics.KidPrograms[static_cast<std::size_t>(kid)]};
  app_.CategoryLibraries().SortProgramsIntoLibrary(s.DraggedPrograms);
  s.DraggedPrograms.clear();
  return true;
}

void GeneticsModel::SendAllKidsToLibrary() {
  AppState& s = app_.State();
  s.DraggedPrograms.clear();
  for (const Bytes& kid : s.Genetics.KidPrograms)
    if (IsWhole(kid)) s.DraggedPrograms.push_back(kid);
  app_.CategoryLibraries().SortProgramsIntoLibrary(s.DraggedPrograms);
  s.DraggedPrograms.clear();
}

// Programs are copied as listed, even short or empty ones, which the later checks for whole kids
// then pass over.
void GeneticsModel::CopyMommyToKids() {
  auto& kids = app_.State().Genetics.KidPrograms;
  for (int i = 0; i < kKidCount; ++i) kids[static_cast<std::size_t>(i)] = bankPrograms_[0][static_cast<std::size_t>(i)];
}

void GeneticsModel::RenameKids(const std::string& text) {
  std::string name = text.substr(0, 13);
  // 13 characters and a three-digit number fill exactly the 16 bytes replaced below; any other
  // length would shift the rest of the record and the kid would no longer be whole.
  name.resize(13, ' ');
  auto& kids = app_.State().Genetics.KidPrograms;
  for (int i = 0; i < kKidCount; ++i) {
    Bytes& kid = kids[static_cast<std::size_t>(i)];
    if (IsWhole(kid)) kid.replace(0, 16, name + Digits3(i));
  }
}

}  // namespace pel
