/*
 * Converts counting records between the full and compact forms of programs, combinations and song
 * set-ups, and checks which bytes survive. Both forms share the first 40 bytes and the tail; the
 * full form has 96 more bytes between them, four effect blocks of 24. Refused conversions must
 * give the exact fault text and leave the output as it was. A last test ties the record sizes of
 * each model profile to the same table of forms.
 */
#include "app/record_conversion.h"

#include <gtest/gtest.h>

#include "app/initial_records.h"
#include "app/model_profile.h"
#include "app/record_forms.h"

namespace pel {
namespace {

// A record whose every byte tells its position, so that a conversion that
// cuts or pads in the wrong place shows.
Bytes Counting(int size) {
  Bytes r(static_cast<std::size_t>(size), '\0');
  // Since 96 is no multiple of 101, a tail taken from the wrong side of the blocks shows: byte 40
  // holds 40, byte 136 holds 35.
  for (int i = 0; i < size; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>(i % 101);
  return r;
}

TEST(RecordConversionTest, FullAndCompactConvertBothWaysKeepingEveryByteTheyShare) {
  struct Case {
    int full, compact;
    // Takes the record, the size wanted and the output; an empty string returned means success.
    std::string (*convert)(std::string_view, int, Bytes&);
  };
  for (const Case& c : {Case{form::kProgram, form::kLeProgram, &ConvertProgramRecord},
                        Case{form::kCombi, form::kLeCombi, &ConvertCombiRecord},
                        Case{form::kSongSetup, form::kLeSongSetup, &ConvertSongSetupRecord}}) {
    SCOPED_TRACE(c.full);
    const Bytes full = Counting(c.full);
    Bytes compact;
    ASSERT_EQ(c.convert(full, c.compact, compact), "");
    // Must stop the test here, as substr(40) throws on a record shorter than 40 bytes.
    ASSERT_EQ(compact.size(), static_cast<std::size_t>(c.compact));
    EXPECT_EQ(compact.substr(0, 40), full.substr(0, 40));
    EXPECT_EQ(compact.substr(40), full.substr(40 + 96));

    Bytes wide;
    ASSERT_EQ(c.convert(compact, c.full, wide), "");
    ASSERT_EQ(wide.size(), static_cast<std::size_t>(c.full));
    EXPECT_EQ(wide.substr(0, 40), full.substr(0, 40));
    // Narrowing lost these bytes, so widening fills in initial blocks; the last runs from 112 to
    // 135.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(wide.substr(40 + 24 * k, 24), MakeInitialIfxBlock()) << k;
    EXPECT_EQ(wide.substr(136), full.substr(136));
    // Narrowed again, it is the compact record it was widened from.
    Bytes again;
    ASSERT_EQ(c.convert(wide, c.compact, again), "");
    EXPECT_EQ(again, compact);

    Bytes same;
    ASSERT_EQ(c.convert(full, c.full, same), "");
    EXPECT_EQ(same, full);
  }
}

TEST(RecordConversionTest, WhatHasNoOtherFormIsRefusedAndLeavesTheOutputAlone) {
  // Shared by every call below, so the one check at the end catches a write by any of them.
  Bytes out = "untouched";
  EXPECT_EQ(ConvertProgramRecord(Counting(form::kMossProgram), form::kProgram, out),
            "it is a MOSS program of 604 bytes, which has no other form");
  EXPECT_EQ(ConvertProgramRecord(Counting(100), form::kProgram, out),
            "it is a record of 100 bytes, which has no form of 540 bytes");
  EXPECT_EQ(ConvertCombiRecord(Counting(form::kProgram), form::kCombi, out),
            "it is a record of 540 bytes, which has no form of 448 bytes");
  // The source is a valid combination here; only the size asked for is wrong, and the wording
  // changes accordingly.
  EXPECT_EQ(ConvertCombiRecord(Counting(form::kCombi), 500, out),
            "it is a combination of 448 bytes, which has no form of 500 bytes");
  // A set-up string with what follows its tracks is no set-up: it is cut by
  // the reader that knows its form.
  EXPECT_EQ(ConvertSongSetupRecord(Counting(form::kSongSetup + form::kSongSetupTail), form::kLeSongSetup, out),
            "it is a record of 972 bytes, which has no form of 576 bytes");
  EXPECT_EQ(ConvertSongSetupRecord(Counting(form::kCombi), form::kSongSetup, out),
            "it is a record of 448 bytes, which has no form of 672 bytes");
  EXPECT_EQ(out, "untouched");
}

TEST(RecordFormsTest, TheModelProfileTakesItsSizesFromTheTable) {
  for (int code : {kModelTritonLE, kModelTriton, kModelTritonRack, kModelTritonStudio}) {
    // A new profile for each code, so that no size is left over from the model before.
    ModelProfile p;
    SelectModel(p, code, 0);
    EXPECT_TRUE(form::IsProgramSize(static_cast<std::size_t>(p.ProgramRecordLength())));
    EXPECT_TRUE(form::IsCombiSize(static_cast<std::size_t>(p.CombiRecordLength())));
    EXPECT_TRUE(form::IsGlobalSize(static_cast<std::size_t>(p.GlobalDataSize)));
  }
}

}  // namespace
}  // namespace pel
