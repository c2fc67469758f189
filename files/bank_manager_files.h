// A Bank Manager image as a document the user changes: its changed mark, the
// question before anything drops it, Save and Save As. None of it needs the
// window, so the quit and the model change ask for a changed image whether
// the Bank Manager is loaded or not (registered in shell/engines.cpp).
//
// The rules are the libraries' (app/library_files.h):
// - A file is read whole into an empty image first; only a file that is taken
//   replaces the image, and then whole: what the file does not hold is empty,
//   as after New. A file refused leaves the image, its name and its mark.
// - The question is the shared Yes/No/Cancel one (app/changed_documents.h):
//   Yes saves, and a save that did not happen stops the road.
// - An image names a file it may write without asking only once it was
//   opened whole from that all-data file or written there; an image opened
//   from a PCG file or a raw image proposes its all-data name, and Save asks.
// - Save writes to that file when its name is an all-data file's (".tri" or
//   ".tle"); otherwise Save As asks, adds the model's extension to a name
//   without one and brings the chooser back for a name of another kind.
#pragma once

#include <string>
#include <vector>

namespace pel {

class Application;
struct ModelProfile;

// The extensions of all-data files, the model's own first ("tle" on the
// Triton LE, "tri" on the others).
std::vector<std::string> AllDataExtensions(const ModelProfile& p);

class BankManagerImageFile {
 public:
  // Working image n (0 or 1).
  BankManagerImageFile(Application& app, int n);

  bool IsChanged() const;
  // "Save Bank Manager image n?", a line break and the image's name.
  std::string Question() const;
  // Asked before a road drops the image, when it is changed: true when the
  // road may go on (unchanged, saved, or No).
  bool MayDrop();
  bool Save();
  bool SaveAs();

  // An edit of the image.
  void MarkChanged();
  // The image was just read whole from `path`: unchanged, named after the
  // file; a file of the all-data form is its own.
  void Opened(const std::string& path);

 private:
  bool WriteTo(const std::string& path);
  void Shown() const;

  Application& app_;
  int n_;
};

}  // namespace pel
