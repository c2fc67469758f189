// The Bank Manager's whole-instrument images: two working images beside the
// editor's own, each made empty when first asked for. Anyone may read them;
// each is written only by its document (files/bank_manager_files.h: its
// open, New and save, and the Bank Manager's edits through it, which mark
// it).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/triton_image.h"

namespace pel {

class BankManagerImageFile;

struct BankManagerImages {
  // Images of the model `p` describes (the program's own profile, which
  // outlives them): each is made for the model of the moment it is first
  // asked for, and keeps that form while it holds records.
  explicit BankManagerImages(const ModelProfile& p) : profile_(&p) {}

  // Working image 0 or 1 (a full image holding nothing until something is
  // put in it); nullptr for any other number.
  const TritonImage* Image(int n) const { return Made(n); }
  // Whether image is one of the working images made so far.
  bool IsWorkingImage(const TritonImage* image) const {
    for (const auto& i : images_)
      if (i && i.get() == image) return true;
    return false;
  }

 private:
  friend class BankManagerImageFile;
  TritonImage* Made(int n) const {
    if (n != 0 && n != 1) return nullptr;
    auto& image = images_[static_cast<std::size_t>(n)];
    if (!image)
      image = std::make_unique<TritonImage>(*profile_, RecordWidth::Full);
    else if (image->Profile().ModelCode != profile_->ModelCode || image->Profile().IsExtreme != profile_->IsExtreme)
      (void)image->TakeModel(*profile_);  // only while it holds nothing
    return image.get();
  }
  const ModelProfile* profile_;
  // Made on first use: nothing the user has not opened costs memory.
  mutable std::array<std::unique_ptr<TritonImage>, 2> images_;
};

}  // namespace pel
