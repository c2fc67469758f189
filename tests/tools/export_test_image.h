// A deterministic image for the export tests: the same rule made the
// fixtures in tests/tools/fixtures.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/file_io.h"
#include "app/model_profile.h"
#include "app/triton_image.h"
#include "support/test_paths.h"

namespace pel::test {

inline std::string PadName(std::string s) {
  s.resize(16, ' ');
  return s;
}

inline std::string ExportProgramName(int b, int n) {
  if (b == 1 && n == 5) return PadName(std::string("Zero\0Name", 9));
  char buf[32];
  std::snprintf(buf, sizeof buf, "Prg%02d%03d", b, n);
  return PadName(buf);
}

inline std::string ExportCombiName(int b, int n) {
  if (b == 2 && n == 3) return PadName(std::string("Cm\0b", 4));
  char buf[32];
  std::snprintf(buf, sizeof buf, "Cmb%02d%03d", b, n);
  return PadName(buf);
}

// Every slot of every bank named by its place, with a category byte that
// runs past 15 (read modulo 16), and category names "PCatnn" / "CCatnn  ".
// Each record has the size its bank holds in the image (MOSS programs in
// bank F of the five-IFX models). "" when the image took every record, else
// why it refused one.
inline std::string FillExportImage(TritonImage& image, ModelProfile& p) {
  for (int b = 0; b < TritonImage::kProgramBanks; ++b)
    for (int n = 0; n < 128; ++n) {
      std::string r = ExportProgramName(b, n);
      r.resize(static_cast<std::size_t>(image.ProgramSlotSize(b)), '\0');
      r[static_cast<std::size_t>(p.Program.CategoryOffset - 1)] = static_cast<char>((b * 7 + n) % 40);
      if (std::string why = image.PutProgram(b, n, r); !why.empty()) return why;
    }
  for (int b = 0; b < TritonImage::kCombiBanks; ++b)
    for (int n = 0; n < 128; ++n) {
      std::string r = ExportCombiName(b, n);
      r.resize(static_cast<std::size_t>(image.CombiSlotSize(b)), '\0');
      r[static_cast<std::size_t>(p.Combi.CategoryOffset - 1)] = static_cast<char>((b * 5 + n) % 40);
      if (std::string why = image.PutCombi(b, n, r); !why.empty()) return why;
    }
  for (int c = 0; c < 16; ++c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "PCat%02d", c);
    p.ProgramCategoryNames[c] = PadName(buf);
    std::snprintf(buf, sizeof buf, "CCat%02d  ", c);
    p.CombiCategoryNames[c] = PadName(buf);
  }
  return {};
}

// Low- and high-layer sample texts of the fixture kit.
inline std::string FixtureLowText(int r) {
  char buf[48];
  if (r % 10 == 0) std::snprintf(buf, sizeof buf, " ROM:%d", r);
  else std::snprintf(buf, sizeof buf, " ROM:%03d Sample%d", r, r);
  return buf;
}
inline std::string FixtureHighText(int r) {
  char buf[48];
  if (r % 7 == 0) std::snprintf(buf, sizeof buf, " ROM:%d", r);
  else std::snprintf(buf, sizeof buf, " RAM:%03d Snd%d Long Name", r, r);
  return buf;
}

inline std::string ReadFixture(const std::string& name) {
  Bytes data;
  ReadWholeFile(SourceDir() / "tests" / "tools" / "fixtures" / name, data);
  return data;
}

}  // namespace pel::test
