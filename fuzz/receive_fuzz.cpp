// The receive side with whole SysEx streams: what arrives on the instrument's
// input (dumps, requests, parameter changes, answers) and on the external
// keyboard's input, for every model. Whatever arrives, every SysEx message
// the program sends in answer is whole and carries no data byte with bit 7
// set, the program serves the model it started with (an identity reply of
// another model changes none), and the editor's image keeps that model's form
// and holds only records of the form of their slots.
//
// Input: a stream as a MIDI file of SysEx holds it (F0 ... F7, then the next
// message), taken as the Triton's or the Triton LE's by its first message's
// model id; or, when the first byte is not F0, that byte chooses the model
// (modulo 5) and the inputs (instrument, keyboard, or both in turn) and the
// rest is the stream.
#include <memory>
#include <vector>

#include "app/application.h"
#include "fuzz_support.h"
#include "midi/midi_ports.h"
#include "midi/receive_dispatcher.h"

namespace {

using namespace pel;

// Splits a byte stream into messages as a MIDI input delivers them: F0 up to
// and including F7 (or the end), or a status byte with the data bytes after it.
std::vector<Bytes> SplitStream(std::string_view s) {
  std::vector<Bytes> out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = i + 1;
    if (static_cast<unsigned char>(s[i]) == 0xF0) {
      while (j < s.size() && static_cast<unsigned char>(s[j - 1]) != 0xF7) ++j;
    } else {
      while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80 && j - i < 3) ++j;
    }
    out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

void DrainRoad(Application& app) {
  for (Timer* t : {&app.Receive().Road().ParTmr(), &app.Receive().Road().DmParTmr(),
                   &app.Receive().Road().ArParTmr()}) {
    auto* manual = dynamic_cast<ManualTimer*>(t);
    for (int n = 0; manual && n < 64 && manual->Tick();) ++n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  int model = 1, inputs = 0;
  std::string_view stream;
  if (size > 0 && data[0] == 0xF0) {
    model = size > 3 && data[3] == 0x63 ? 0 : 1;
    stream = in.Rest();
  } else {
    const int choice = in.Byte();
    model = choice % fuzz::kModels;
    inputs = choice / fuzz::kModels % 3;
    stream = in.Rest();
  }

  fuzz::ClearScratchFolder();
  fuzz::CountingPrompts prompts;
  Application app(fuzz::ScratchFolder(), [] { return std::make_unique<ManualTimer>(); }, &prompts,
                  std::make_unique<ManualClock>());
  app.ChooseModel(fuzz::ModelCodeOf(model), fuzz::IsExtremeOf(model));
  // Every SysEx message the program sends in answer is whole and clean; the
  // keyboard's own is passed on as it came, not the program's answer.
  fuzz::FakeMidiSystem system;
  bool passingThrough = false;
  system.OnSend = [&passingThrough](const Bytes& message) {
    if (!message.empty() && static_cast<unsigned char>(message[0]) == 0xF0 && !passingThrough)
      PEL_FUZZ_CHECK(fuzz::IsCleanSysEx(message));
  };
  app.Ports().Attach(&system);
  app.RunFlags().OfflineMode = false;

  int k = 0;
  for (const Bytes& m : SplitStream(stream)) {
    const bool keyboard = inputs == 1 || (inputs == 2 && k++ % 2 == 1);
    if (keyboard) {
      passingThrough = true;
      app.Ports().OnKeyboardMessage(m);
      passingThrough = false;
    } else {
      app.Ports().OnInstrumentMessage(m);
    }
    DrainRoad(app);
  }
  // Whatever arrived, the model and the image's form are the started one's,
  // and the editor's image holds only records of their form: a dump of
  // another form was refused.
  const auto started = [&](const ModelProfile& p) {
    return p.ModelCode == fuzz::ModelCodeOf(model) && p.IsExtreme == fuzz::IsExtremeOf(model);
  };
  PEL_FUZZ_CHECK(started(app.Profile()) && started(app.Image().Profile()));
  PEL_FUZZ_CHECK(app.Image().FormFault().empty());
  app.Ports().Attach(nullptr);
  return 0;
}
