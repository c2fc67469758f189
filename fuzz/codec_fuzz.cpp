// The 7-bit SysEx data codec: any data survive the round trip, the 7-bit form
// has no byte with bit 7 set and the length the codec announces, and any
// received 7-bit text decodes to the length announced for it.
#include "app/codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const Bytes encoded = EncodeSysexData(text);
  PEL_FUZZ_CHECK(static_cast<int>(encoded.size()) == EncodedLength(static_cast<int>(size)));
  for (const char c : encoded) PEL_FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
  PEL_FUZZ_CHECK(DecodeSysexData(encoded) == text);
  PEL_FUZZ_CHECK(EncodeBankData(text) == encoded);
  Bytes bank;
  DecodeBankData(encoded, bank);
  PEL_FUZZ_CHECK(bank == text);

  // The input as a received 7-bit text (what a sender left in it).
  const Bytes decoded = DecodeSysexData(text);
  PEL_FUZZ_CHECK(static_cast<int>(decoded.size()) == DecodedLength(static_cast<int>(size)));
  Bytes again;
  DecodeBankData(text, again);
  PEL_FUZZ_CHECK(again == decoded);
  return 0;
}
