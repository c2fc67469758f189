/*
 * Builds PCG texts from the inside out: items go into a bank chunk, bank chunks into "PCG1", and
 * that behind the file header, with each chunk's size taken from its finished data.
 */
#include "support/pcg_texts.h"

#include "files/pcg_chunks.h"

namespace pel::test {

Bytes Be32(std::uint32_t v) {
  return rec::Of({static_cast<int>(v >> 24), static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF),
                  static_cast<int>(v & 0xFF)});
}

Bytes Chunk(const std::string& id, const Bytes& data) { return id + Be32(static_cast<std::uint32_t>(data.size())) + data; }

Bytes BankChunk(const std::string& id, std::uint32_t count, std::uint32_t size, std::uint32_t bankId, const Bytes& items) {
  // Count and size are written as given, not checked against the items.
  return Chunk(id, Be32(count) + Be32(size) + Be32(bankId) + items);
}

Bytes PcgFile(const Bytes& chunks, int product) {
  return "KORG" + rec::Of({product, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}) + Chunk("PCG1", chunks);
}

Bytes WithPcgItemByte(Bytes text, const std::string& id, std::uint32_t bankId, int item, int byte, int value) {
  // Every matching chunk is changed. With 540-byte items, item 2, byte 1 lies 1080 bytes after
  // ItemsStart.
  for (const PcgChunk& c : WalkPcgChunks(text))
    if (c.IsBank && c.Id == id && c.BankId == bankId && item < c.WholeItems())
      rec::Set(text, c.ItemsStart + item * static_cast<int>(c.ItemSize) + byte - 1, value);
  return text;
}

}  // namespace pel::test
