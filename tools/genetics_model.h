// The Genetics window's side of program breeding: the parents picked from
// the banks of the editor's image, the kids of the last breeding, the Top
// Offspring, and where kids go next (the instrument, the copy buffer, the
// program library, a library file). Every audition goes through the dump
// senders, whose loop-back updates the editor.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/bytes.h"
#include "tools/genetics.h"

namespace pel {

class Application;

// What lives for the whole run: the kids, the RAM switch, the Top Offspring
// and the one random sequence of the run.
struct GeneticsState {
  std::array<Bytes, kKidCount> KidPrograms;
  bool UseRamSamples = false;
  std::vector<Bytes> TopOffspring;
  GeneticsRandom Random;
};

class GeneticsModel {
 public:
  explicit GeneticsModel(Application& app);

  // A window load: both parents the initial program (the MOSS one while the
  // current bank is F), bank A listed for both.
  void Load();

  struct BankEntry {
    std::string Caption;
    int Bank = 0;  // image bank index
    bool Enabled = true;
  };
  // The entries of the "Mommy Bank" and "Daddy Bank" menus.
  std::vector<BankEntry> BankEntries() const;

  // Lists a bank of the image for mommy (side 0) or daddy (side 1).
  void ListBank(int side, int bank);
  int ListedBank(int side) const { return listed_[static_cast<std::size_t>(side & 1)]; }
  std::vector<std::string> ParentRows(int side) const;
  // A click on a parent row: a program of the model's length becomes that
  // parent and is sent as the current program. False when ignored.
  bool PickParent(int side, int row);
  const Bytes& Parent(int side) const { return parents_[static_cast<std::size_t>(side & 1)]; }

  // A breeding button (0-5).
  void Breed(int mode, const std::array<bool, kBreedingSteps>& excluded, const std::function<void(int)>& progress = {});

  std::vector<std::string> KidRows() const;
  std::vector<std::string> TopRows() const;

  // Auto write is offered while the current bank is A-D.
  bool AutoWriteAllowed() const;
  std::string AutoWriteCaption() const;

  // Clicks on a kid or a Top Offspring row. False when nothing was sent.
  bool AuditionKid(int kid, bool autoWrite);
  bool AuditionTop(int row, bool autoWrite);

  bool AddToTop(int kid);  // "<<" and a kid dropped on the Top Offspring list
  void ClearTop();
  // The Top Offspring joined as a program library file.
  Bytes TopOffspringFile() const;

  bool CopyKid(int kid);  // to slot 0 of the program copy buffer
  bool SendKidToLibrary(int kid);
  void SendAllKidsToLibrary();
  void CopyMommyToKids();
  // Every whole kid named text (cut or padded to 13) + its number.
  void RenameKids(const std::string& text);
  // A kid a drag or a command can take: a program of the model's length.
  bool IsWholeKid(int kid) const;

 private:
  bool IsWhole(const Bytes& program) const;
  bool Audition(const Bytes& program, bool autoWrite, bool notesOff);

  Application& app_;
  std::array<Bytes, 2> parents_;
  std::array<std::array<Bytes, kKidCount>, 2> bankPrograms_;
  std::array<int, 2> listed_{0, 0};
};

}  // namespace pel
