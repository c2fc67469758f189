/*
 * Builds an effect type's 20-byte starting block from its row of 16 stored bytes plus four
 * appended ones.
 */
#include "effects/mfx_default_blocks.h"

#include <array>
#include <cstdint>

namespace pel {
namespace {

constexpr int kTypes = 103;

constexpr std::array<std::array<std::uint8_t, 16>, kTypes> kDefaultBytes = {{
#include "effects/data/mfx_default_blocks.inc"
}};

}  // namespace

Bytes GetDefaultMfxBlock(int type) {
  // The check comes before the lookup because the type is the table index.
  if (type < 0 || type >= kTypes) return {};
  Bytes b;
  b.reserve(20);
  for (std::uint8_t v : kDefaultBytes[static_cast<std::size_t>(type)]) b.push_back(static_cast<char>(v));
  b.push_back(static_cast<char>(type));
  b.push_back(static_cast<char>(80));
  b.push_back('\0');
  b.push_back('\0');
  return b;
}

}  // namespace pel
