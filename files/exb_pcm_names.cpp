/*
 * Builds the names a sample board adds to the multisample and drum sample tables. Board n owns
 * column n + 2; boards 0-3 get plain numbered names up to a fixed last number, while later boards
 * start from numbered names that the listed rows then overwrite. The bounds written to the profile
 * come from the same pass, so a change to a list moves its bound too.
 */
#include "files/exb_pcm_names.h"

#include <cstdio>
#include <initializer_list>

#include "app/model_profile.h"
#include "app/name_tables.h"
#include "app/text_helpers.h"

namespace pel {
namespace {

#include "files/data/exb_pcm_names.inc"

// Indexed by board from 0, while the displayed number is one higher: entry 5 gives "EXB-PCM06
// Orchestral Collection 1".
const char* const kBoardTitles[kExbPcmBoardCount] = {
    "Piano/Classic Keyb", "Studio Essentials",       "Future Loop Const",       "Dance Extreme",
    "Vintage Archives",   "Orchestral Collection 1", "Orchestral Collection 2", "Piano",
    "Synth",              "Best",                    "New 2",                   "New 1",
};

// Highest multisample number of the numbered boards 0-3.
constexpr int kNumberedBoardLast[4] = {31, 38, 500, 500};
constexpr int kFirstListedBoard = 4;
constexpr int kFirstDrumBoard = 4;
constexpr int kLastDrumBoard = 9;

std::string NumberedName(int k, const std::string& boardName) { return Digits3(k) + " " + boardName; }

// Writes a listed column: every number below the count, by its row or in the
// numbered form. Returns the count.
int FillListed(SampleNameTable& table, int column, const ListedNames& list, const std::string& boardName) {
  // The numbered names go in first so that numbers without a row keep one; in the other order this
  // loop would wipe out the listed names.
  for (int k = 0; k < list.Count; ++k) table.Set(k, column, NumberedName(k, boardName));
  for (const ListedRow& row : list.Rows) table.Set(row.Number, column, row.Text);
  return list.Count;
}

}  // namespace

std::string ExbPcmBoardName(int board) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", board + 1);
  std::string name = std::string("EXB-PCM") + digits + " ";
  if (board >= 0 && board < kExbPcmBoardCount) name += kBoardTitles[board];
  return name;
}

void FillExbPcmNameTables(NameTables& names, ModelProfile& profile) {
  for (int n = 0; n < kExbPcmBoardCount; ++n) {
    const int column = n + 2;
    const std::string boardName = ExbPcmBoardName(n);
    if (n < kFirstListedBoard) {
      const int last = kNumberedBoardLast[n];
      for (int k = 0; k <= last; ++k) names.MultisampleNames.Set(k, column, NumberedName(k, boardName));
      profile.MultisampleLastIndex[static_cast<std::size_t>(column)] = last;
      continue;
    }
    const int count = FillListed(names.MultisampleNames, column, kExbMultisampleLists[n - kFirstListedBoard], boardName);
    profile.MultisampleLastIndex[static_cast<std::size_t>(column)] = count - 1;
    if (n >= kFirstDrumBoard && n <= kLastDrumBoard) {
      const int drums = FillListed(names.DrumSampleNames, column, kExbDrumSampleLists[n - kFirstDrumBoard], boardName);
      // Drum samples are bounded by their count, multisamples above by their last index: 100 names
      // give 100 here but 99 there.
      profile.DrumSampleCounts[static_cast<std::size_t>(column)] = drums;
    }
  }
}

}  // namespace pel
