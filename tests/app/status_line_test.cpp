/*
 * Checks the text of a SysEx message, its bytes in hexadecimal with commas between them, and that
 * ShowSysExOnStatusLine puts this text into StatA.
 */
#include "app/status_line.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(StatusLine, SysExHexShowsTheFirst15BytesWithoutLeadingZeros) {
  EXPECT_EQ(SysExHexText(rec::Of({0xF0, 0x42, 0x30, 0x50, 0x41, 0x03, 0x00, 0x27, 0x00, 0x02, 0x7F, 0x7F, 0xF7})),
            "F0,42,30,50,41,3,0,27,0,2,7F,7F,F7");
  // One byte more than is shown: the sixteenth, which would read 10, is left out.
  Bytes sixteen = rec::Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  EXPECT_EQ(SysExHexText(sixteen), "1,2,3,4,5,6,7,8,9,A,B,C,D,E,F");
  EXPECT_EQ(SysExHexText(""), "");
  StatusLine st;
  ShowSysExOnStatusLine(st, rec::Of({0xF0, 0xF7}));
  EXPECT_EQ(st.StatA, "F0,F7");
}

}  // namespace
}  // namespace pel
