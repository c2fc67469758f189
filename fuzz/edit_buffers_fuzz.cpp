// The roads into the edit buffers, in any order and with any bytes: whole
// records loaded or received, effect files and their effects sent from the
// effect library's source list, single effects applied to a slot, timbre,
// track, common and name pastes, section pastes, parameter changes. Whatever
// came, each buffer that holds a record holds one of its form (the size the
// served model edits, an effect type of 0 to 102 in every effect slot), and
// the editor's image holds only records of the form of their slots.
//
// Input: the model (modulo 5), then steps: a road byte, a choice byte, a
// length byte and that many bytes for the road.
#include <memory>

#include "app/application.h"
#include "edit_buffer_roads.h"
#include "form_checks.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pel;
  fuzz::Input in(data, size);
  const int model = in.Below(fuzz::kModels);
  fuzz::ClearScratchFolder();
  fuzz::CountingPrompts prompts;
  Application app(fuzz::ScratchFolder(), [] { return std::make_unique<ManualTimer>(); }, &prompts,
                  std::make_unique<ManualClock>());
  app.ChooseModel(fuzz::ModelCodeOf(model), fuzz::IsExtremeOf(model));
  fuzz::HeldEditBuffers held;
  for (int steps = 0; !in.Empty() && steps < 64; ++steps) {
    const int road = in.Below(fuzz::kEditBufferRoads);
    const int choice = in.Byte();
    const std::string_view bytes = in.Take(static_cast<std::size_t>(in.Byte()));
    fuzz::RunEditBufferRoad(app, road, choice, bytes);
    fuzz::CheckEditBuffers(app, held);
  }
  return 0;
}
