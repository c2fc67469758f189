// The 7-bit SysEx data codec: every 7 data bytes travel as one byte of top
// bits followed by the 7 bytes with bit 7 cleared; a last group of n bytes
// travels as n + 1 bytes.
#pragma once

#include "app/bytes.h"
#include "app/sysex_length.h"

namespace pel {

Bytes EncodeSysexData(std::string_view data);
void DecodeSysexData(std::string_view encoded, Bytes& out);
Bytes DecodeSysexData(std::string_view encoded);

// The bank pair gives the same results as the pair above; it exists under its
// own name for the bank callers. Both run in linear time for any length.
Bytes EncodeBankData(std::string_view data);
void DecodeBankData(std::string_view encoded, Bytes& out);

}  // namespace pel
