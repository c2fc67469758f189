#include "support/records.h"

#include <algorithm>
#include <vector>

#include "app/record_forms.h"

namespace pel::test {

Bytes PatternedRecord(int size, int seed) {
  Bytes r(static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + seed * 31 + (i >> 8)) & 0xFF);
  return r;
}

Bytes FormedDrumKit(int seed) {
  Bytes kit = PatternedRecord(4112, seed);
  for (int key = 0; key < 128; ++key) {
    const std::size_t at = 16 + 32 * static_cast<std::size_t>(key);  // byte 1 of the key, from 0
    for (const std::size_t memory : {at, at + 12}) kit[memory] = static_cast<char>(kit[memory] & 0x7F);
    for (const std::size_t high : {at + 2, at + 14}) kit[high] = static_cast<char>(kit[high] & 0x3F);
  }
  return kit;
}

Bytes FormedPattern(int seed) {
  Bytes pattern = PatternedRecord(320, seed);
  pattern[17] = static_cast<char>(static_cast<unsigned char>(pattern[17]) % 49);  // the length, byte 18
  for (std::size_t step = 0; step < 48; ++step) {
    char& gate = pattern[33 + 6 * step];  // byte 34 + 6s
    gate = static_cast<char>(static_cast<unsigned char>(gate) % 102);
  }
  return pattern;
}

namespace {

// Effect type bytes (from 0) of a program or combination, full or compact.
void FormEffectTypes(Bytes& r, bool compact) {
  const std::vector<std::size_t> types = compact ? std::vector<std::size_t>{32, 56, 76}
                                                 : std::vector<std::size_t>{32, 56, 80, 104, 128, 152, 172};
  for (const std::size_t at : types) r[at] = static_cast<char>(static_cast<unsigned char>(r[at]) % 103);
}
void FormEffectTypes(Bytes& r) {
  const auto n = static_cast<int>(r.size());
  FormEffectTypes(r, n == form::kLeProgram || n == form::kLeCombi);
}

}  // namespace

Bytes WithFormedEffectTypes(Bytes record) {
  FormEffectTypes(record);
  return record;
}

Bytes FormedProgram(int size, int seed) {
  Bytes r = PatternedRecord(size, seed);
  FormEffectTypes(r);
  return r;
}

Bytes FormedCombi(int size, int seed) {
  Bytes r = PatternedRecord(size, seed);
  FormEffectTypes(r);
  return r;
}

Bytes FormedSongSetup(int size, int seed) {
  Bytes r = PatternedRecord(size, seed);
  FormEffectTypes(r, size == form::kLeSongSetup);
  return r;
}

Bytes WithName(Bytes record, const std::string& name) {
  Bytes padded = name.substr(0, 16);
  padded.resize(16, ' ');
  record.replace(0, std::min<std::size_t>(16, record.size()), padded.substr(0, std::min<std::size_t>(16, record.size())));
  return record;
}

}  // namespace pel::test
