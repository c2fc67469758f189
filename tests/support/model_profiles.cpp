/*
 * Builds model profiles for tests and the fixed table of models to loop over.
 */
#include "support/model_profiles.h"

namespace pel::test {

ModelProfile Profile(int code, bool extreme, int channel) {
  ModelProfile p;
  // Studio and Extreme share one code, so only this flag tells them apart.
  p.IsExtreme = extreme;
  SelectModel(p, code, channel);
  return p;
}

const std::vector<NamedModel>& AllModels() {
  static const std::vector<NamedModel> models = {
      {"LE", kModelTritonLE, false},          {"KBD", kModelTriton, false},
      {"Rack", kModelTritonRack, false},      {"Studio", kModelTritonStudio, false},
      {"Extreme", kModelTritonStudio, true},
  };
  return models;
}

}  // namespace pel::test
