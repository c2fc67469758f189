// The Bank Manager's whole-instrument images: two working images beside the
// editor's own, and the blank image that resets them.
#pragma once

#include <array>

#include "app/triton_image.h"

namespace pel {

struct BankManagerImages {
  // Every flag false, every string empty, every number 0: never shown or
  // written; an image is reset by copying it.
  const TritonImage BlankImage{};
  std::array<TritonImage, 2> Images{};

  // Working image 0 or 1; nullptr for any other number.
  TritonImage* Image(int n) { return n == 0 || n == 1 ? &Images[static_cast<std::size_t>(n)] : nullptr; }
  const TritonImage* Image(int n) const {
    return n == 0 || n == 1 ? &Images[static_cast<std::size_t>(n)] : nullptr;
  }
  void Reset(int n) {
    if (TritonImage* image = Image(n)) *image = BlankImage;
  }
};

}  // namespace pel
