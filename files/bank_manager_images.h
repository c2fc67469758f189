// The Bank Manager's whole-instrument images: two working images beside the
// editor's own, each made empty when first asked for, and what the program
// keeps of each as a document the user changes (files/bank_manager_files.h).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/triton_image.h"

namespace pel {

struct BankManagerImages {
  // What the program keeps of a working image as a document.
  struct Document {
    // Set by every edit of the image; cleared by a whole open and a save.
    bool Changed = false;
    // The all-data file the image was opened from whole or last saved to:
    // Save writes there without asking. Empty: Save asks where (a new image,
    // one opened from a PCG file or a raw image, or taken from the editor).
    std::string File;
    // The file last opened into the image as the user chose it (a PCG by its
    // own name) and the title reading gave the image: the image's name for
    // the user while the title is still that one.
    std::string OpenedPath, OpenedTitle;
  };

  // Working image 0 or 1 (every flag false, every string empty, every number
  // 0 until something is put in it); nullptr for any other number.
  TritonImage* Image(int n) { return Made(n); }
  const TritonImage* Image(int n) const { return Made(n); }
  // Whether image is one of the working images made so far.
  bool IsWorkingImage(const TritonImage* image) const {
    for (const auto& i : images_)
      if (i && i.get() == image) return true;
    return false;
  }
  // Empties working image n; it is no file's and unchanged.
  void Reset(int n) {
    if (TritonImage* image = Image(n)) *image = TritonImage{};
    if (Document* d = Doc(n)) *d = Document{};
  }

  // The document of working image n; nullptr for any other number.
  Document* Doc(int n) { return n == 0 || n == 1 ? &docs_[static_cast<std::size_t>(n)] : nullptr; }
  const Document* Doc(int n) const { return n == 0 || n == 1 ? &docs_[static_cast<std::size_t>(n)] : nullptr; }
  bool IsChanged(int n) const { return Doc(n) && Doc(n)->Changed; }
  // The image's name for the user: the file opened into it (a PCG by its own
  // name) while its title is the one that opening gave it, else its title.
  std::string ShownName(int n) const {
    const TritonImage* image = images_[static_cast<std::size_t>(n == 0 ? 0 : 1)].get();
    const Document* d = Doc(n);
    if (!image || !d) return {};
    return !d->OpenedPath.empty() && d->OpenedTitle == image->FileTitle ? d->OpenedPath : image->FileTitle;
  }

  // Runs when an image's mark or name changed outside the Bank Manager's own
  // commands (a save asked for at quit): the window shows it. Set by the
  // window while it is loaded.
  std::function<void()> MarksChanged;

 private:
  TritonImage* Made(int n) const {
    if (n != 0 && n != 1) return nullptr;
    auto& image = images_[static_cast<std::size_t>(n)];
    if (!image) image = std::make_unique<TritonImage>();
    return image.get();
  }
  // Made on first use: nothing the user has not opened costs memory.
  mutable std::array<std::unique_ptr<TritonImage>, 2> images_;
  std::array<Document, 2> docs_;
};

}  // namespace pel
