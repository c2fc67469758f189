// Model profiles for tests, one per instrument the program serves.
#pragma once

#include <string>
#include <vector>

#include "app/model_profile.h"

namespace pel::test {

// A profile set up for the model (code 81 with extreme gives the Extreme).
ModelProfile Profile(int code, bool extreme = false, int channel = 0);

struct NamedModel {
  std::string name;
  int code;
  bool extreme;
};
// The five models: LE, KBD, Rack, Studio, Extreme.
const std::vector<NamedModel>& AllModels();

}  // namespace pel::test
