// Korg PCG file texts built for tests: the file header, chunks and bank
// chunks (see files/pcg_chunks.h for the form), and a record of a file
// text changed in place.
#pragma once

#include <cstdint>
#include <string>

#include "app/bytes.h"

namespace pel::test {

// A 32-bit number, high byte first.
Bytes Be32(std::uint32_t v);
// A chunk: its four-character id, its size, its data.
Bytes Chunk(const std::string& id, const Bytes& data);
// A bank chunk: item count, item size and bank id, then the items.
Bytes BankChunk(const std::string& id, std::uint32_t count, std::uint32_t size, std::uint32_t bankId, const Bytes& items);
// A PCG file: the 16-byte header (product byte `product`), then a "PCG1"
// chunk holding the chunks.
Bytes PcgFile(const Bytes& chunks, int product = 0x50);

// The text with byte `byte` (1-based) of item `item` of the bank chunk of
// that id and bank id set to `value`; the text as it was when it holds no
// such item.
Bytes WithPcgItemByte(Bytes text, const std::string& id, std::uint32_t bankId, int item, int byte, int value);

}  // namespace pel::test
