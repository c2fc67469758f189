// Files of other forms that the library loaders refuse: the instrument's
// own PCG files and the bank files the program writes from their programs
// and combinations; and the images those PCG files give, whose records the
// libraries take.
#pragma once

#include <string>
#include <vector>

#include "app/bytes.h"
#include "app/model_profile.h"
#include "app/triton_image.h"

namespace pel::test {

struct NamedBytes {
  std::string name;
  Bytes data;
};

// Every PCG file of the instrument folder, as it is (none when absent).
std::vector<NamedBytes> InstrumentPcgFiles();

// Bank A of Factory_Triton.PCG written as program and combination bank
// files, raw and in SysEx form, by the keyboard and by the Triton LE (whose
// records are the compact ones). None when the file is absent.
std::vector<NamedBytes> FactoryBankFiles();

// A bank's data (128 records of any Triton's size) cut as every road cuts it
// (ImageBankRecords) and offered to the image's gate: "" when placed, else
// why not (data of no bank's length included).
std::string PutBankData(bool programs, TritonImage& image, int bank, std::string_view data);

// Bytes of no form, the same on every run.
Bytes RandomBytes(std::size_t size, unsigned seed);

// An instrument PCG file read into a full image with the project's PCG
// reader, and the profile of the model that wrote it (one that lives as long
// as the program).
struct PcgImage {
  std::string name;
  const ModelProfile& profile;
  TritonImage image;
};
std::vector<PcgImage> InstrumentPcgImages();

}  // namespace pel::test
