// A Bank Manager image as a document the user changes: its changed mark, the
// question before anything drops it, Save and Save As. None of it needs the
// window, so the quit and the model change ask for a changed image whether
// the Bank Manager is loaded or not (registered in shell/engines.cpp).
//
// The rules are the libraries' (app/library_files.h):
// - A file is read whole into an empty image first; only a file that is taken
//   replaces the image, and then whole: what the file does not hold is empty,
//   as after New. A file refused leaves the image, its name and its mark.
// - The question, Save and Save As are every document's
//   (app/changed_documents.h): Yes saves, and a save that did not happen
//   stops the road.
// - An image names a file it may write without asking only once it was
//   opened whole from that all-data file or written there; an image opened
//   from a PCG file or a raw image proposes its all-data name, and Save asks.
// - Its extensions are the all-data files' (".tri" and ".tle", the model's
//   own first): Save writes to its file when that is one, otherwise Save As
//   asks.
#pragma once

#include <string>

#include "app/changed_documents.h"

namespace pel {

class Application;
class BankManager;
class TritonImage;

// Working image n as a document: two of them, made with the application and
// living as long (Application::BankManagerFile).
class BankManagerImageFile : public FileDocument {
 public:
  // Working image n (0 or 1).
  BankManagerImageFile(Application& app, int n);

  // The image's name for the user: the file opened into it (a PCG by its own
  // name) while its title is the one that opening gave it and it was not
  // saved since, else its title.
  std::string DocumentName() const override;
  // The name a message or a window's title gives the image: DocumentName(),
  // or "Bank Manager image n" while it has none (new, or taken from the
  // editor), as its question and the window's caption number it.
  std::string NameForUser() const;
  bool IsChanged() const override;

  // `read`, read whole from `path`, replaces the image: unchanged, named
  // after the file; a file of the all-data form is its own.
  void Opened(TritonImage&& read, const std::string& path);
  // Empties the image (New): it is no file's and unchanged.
  void Emptied();

 protected:
  // "Save Bank Manager image n?"
  std::string Question(DocumentDrop road) const override;
  std::string OwnFile() const override;
  // The chooser proposes the image's title: the file it was opened from, or
  // a PCG file's name with the all-data extension.
  DocumentSaveChooser SaveChooser() const override;
  // An image holding a bank in part (read from a PCG file) is not saved: an
  // all-data file holds whole banks. Said once, nothing written.
  bool ReadyToSave() override;
  bool WriteTo(const std::string& path) override;

 private:
  const TritonImage& Image() const;
  // An edit of the image: only the Bank Manager's road to it
  // (BankManager::EditImage) writes it, and marks it.
  friend class BankManager;
  TritonImage& Writable();
  void MarkChanged();
  // Runs `change` on the document, then tells its listeners when its mark
  // or its name changed, and only then.
  template <typename F>
  void Change(F&& change) {
    const bool wasChanged = changed_;
    const std::string name = DocumentName();
    change();
    if (changed_ != wasChanged || DocumentName() != name) MarkOrNameChanged();
  }

  Application& app_;
  int n_;
  // Set by every edit of the image; cleared by a whole open and a save.
  bool changed_ = false;
  // The all-data file the image was opened from whole or last saved to:
  // Save writes there without asking. Empty: Save asks where (a new image,
  // one opened from a PCG file or a raw image, or taken from the editor).
  std::string file_;
  // The file last opened into the image as the user chose it (a PCG by its
  // own name) and the title reading gave the image.
  std::string openedPath_, openedTitle_;
};

}  // namespace pel
