// The Cubase drum map image: only maps this program built reach the parse,
// but whatever image it is given, a map it takes is assembled again into the
// same image, and a refused one leaves the state as it was.
#include "fuzz_support.h"
#include "tools/drum_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pel;
  const Bytes image(reinterpret_cast<const char*>(data), size);
  DrumMapState state;
  const Bytes before = AssembleDrumMapImage(state);
  if (!ParseDrumMapImage(image, state)) {
    PEL_FUZZ_CHECK(AssembleDrumMapImage(state) == before);
    return 0;
  }
  DrumMapState again;
  PEL_FUZZ_CHECK(ParseDrumMapImage(AssembleDrumMapImage(state), again));
  PEL_FUZZ_CHECK(AssembleDrumMapImage(again) == AssembleDrumMapImage(state));
  return 0;
}
