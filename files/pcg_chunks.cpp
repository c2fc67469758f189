#include "files/pcg_chunks.h"

#include <algorithm>

#include "app/bytes.h"

namespace pel {

namespace {

constexpr int kChunkHeader = 8;
constexpr int kBankHeader = 12;  // count, item size, bank id
constexpr int kMaxDepth = 8;     // deeper nesting than any real file; stops a crafted loop

void Walk(std::string_view text, int from, int end, int depth, std::vector<PcgChunk>& out) {
  // from and end are 1-based; end is the last byte of the region.
  int pos = from;
  while (pos + kChunkHeader - 1 <= end) {
    PcgChunk c;
    c.Id = std::string(text.substr(static_cast<std::size_t>(pos - 1), 4));
    c.Position = pos;
    c.Size = ReadBigEndian32(text, pos + 4);
    c.DataStart = pos + kChunkHeader;
    c.Depth = depth;
    const long long available = static_cast<long long>(end) - c.DataStart + 1;
    c.Truncated = static_cast<long long>(c.Size) > available;
    c.DataLength = static_cast<int>(std::max(0LL, std::min<long long>(c.Size, available)));
    if (IsPcgBankChunk(c.Id) && c.DataLength >= kBankHeader) {
      c.IsBank = true;
      c.ItemCount = ReadBigEndian32(text, c.DataStart);
      c.ItemSize = ReadBigEndian32(text, c.DataStart + 4);
      c.BankId = ReadBigEndian32(text, c.DataStart + 8);
      c.ItemsStart = c.DataStart + kBankHeader;
    }
    out.push_back(c);
    if (IsPcgContainer(c.Id) && depth < kMaxDepth)
      Walk(text, c.DataStart, c.DataStart + c.DataLength - 1, depth + 1, out);
    if (c.Truncated) break;
    pos = c.DataStart + c.DataLength;
  }
}

}  // namespace

int PcgChunk::WholeItems() const {
  if (!IsBank || ItemSize == 0) return 0;
  const long long room = (static_cast<long long>(DataLength) - kBankHeader) / ItemSize;
  return static_cast<int>(std::max(0LL, std::min<long long>(room, ItemCount)));
}

std::uint32_t ReadBigEndian32(std::string_view text, int pos) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint32_t>(rec::Get(text, pos + i));
  return v;
}

bool IsPcgContainer(std::string_view id) {
  return id == "PCG1" || id == "PRG1" || id == "CMB1" || id == "DKT1" || id == "ARP1";
}

bool IsPcgBankChunk(std::string_view id) {
  return id == "PBK1" || id == "MBK1" || id == "CBK1" || id == "DBK1" || id == "ABK1";
}

std::vector<PcgChunk> WalkPcgChunks(std::string_view text) {
  std::vector<PcgChunk> out;
  if (text.size() <= static_cast<std::size_t>(kPcgHeaderSize)) return out;
  Walk(text, kPcgHeaderSize + 1, static_cast<int>(text.size()), 0, out);
  return out;
}

}  // namespace pel
