// The roads into the edit buffers, in any order and with any bytes: whole
// records loaded or received, effect files and their effects sent from the
// effect library's source list, single effects applied to a slot, timbre,
// track, common and name pastes, section pastes, parameter changes. Whatever
// came, each buffer that holds a record holds one of its form (the size the
// served model edits, an effect type of 0 to 102 in every effect slot), and
// the editor's image holds only records of the form of their slots.
//
// Input: the model (modulo 5), then steps: a road byte, a length byte and
// that many bytes for the road (a few roads read one more choice byte first).
#include <memory>
#include <vector>

#include "app/application.h"
#include "combi/combi_editor.h"
#include "combi/combi_sections.h"
#include "effects/effect_system.h"
#include "fuzz_support.h"
#include "midi/dump_receivers.h"
#include "midi/receive_dispatcher.h"
#include "program/program_editor.h"

namespace {

using namespace pel;

// A record of the served model's form built from the bytes: a program,
// combination or song set-up of the length the editor takes, the bytes
// repeated to fill it (so that short inputs reach the whole loads too).
Bytes Filled(std::string_view bytes, std::size_t size) {
  Bytes out(size, '\0');
  for (std::size_t i = 0; i < size && !bytes.empty(); ++i) out[i] = bytes[i % bytes.size()];
  return out;
}

// Each buffer holding a record holds one of its form.
void CheckBuffers(Application& app, bool combiHeld, bool songHeld) {
  if (app.State().Program.BufferLoaded) {
    const Bytes program = app.Program().BuildCurrentProgram();
    PEL_FUZZ_CHECK(!program.empty());
    PEL_FUZZ_CHECK(app.Program().RecordFault(program).empty());
  }
  const Bytes combi = app.Combi().BuildCurrentCombi();
  PEL_FUZZ_CHECK(combi.empty() ? !combiHeld : app.Combi().RecordFault(combi).empty());
  const Bytes song = app.Song().BuildCurrentCombi();
  PEL_FUZZ_CHECK(song.empty() ? !songHeld : app.Song().RecordFault(song).empty());
  PEL_FUZZ_CHECK(app.Image().FormFault().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int model = in.Below(fuzz::kModels);
  fuzz::ClearScratchFolder();
  fuzz::CountingPrompts prompts;
  Application app(fuzz::ScratchFolder(), [] { return std::make_unique<ManualTimer>(); }, &prompts);
  app.ChooseModel(fuzz::ModelCodeOf(model), fuzz::IsExtremeOf(model));
  const ModelProfile& p = app.Profile();
  const ModeNumbers& modes = p.Modes;
  const int songLength = SongSetupLength(p);
  bool combiHeld = false, songHeld = false;

  for (int steps = 0; !in.Empty() && steps < 64; ++steps) {
    const int road = in.Below(12);
    const int choice = in.Byte();
    const std::string_view bytes = in.Take(static_cast<std::size_t>(in.Byte()));
    const bool combiMode = choice % 2 == 1;
    app.State().Edit.CurrentMode = combiMode ? modes.CombiEdit : modes.ProgramEdit;
    switch (road) {
      case 0:  // a whole program, of the model's length or as it came
        app.Program().LoadProgramIntoEditor(choice < 128 ? Filled(bytes, static_cast<std::size_t>(p.ProgramRecordLength()))
                                                         : Bytes(bytes));
        break;
      case 1:  // a whole combination
        app.Combi().LoadCombiIntoEditor(choice < 128 ? Filled(bytes, static_cast<std::size_t>(p.CombiRecordLength()))
                                                     : Bytes(bytes));
        break;
      case 2:  // a song set-up
        app.Song().LoadSongSetupIntoEditor(Filled(bytes, static_cast<std::size_t>(songLength)));
        break;
      case 3:  // a current program or combination received
        if (combiMode)
          app.Receive().Receivers().ReceiveCurrentCombi(Filled(bytes, static_cast<std::size_t>(p.CombiRecordLength())));
        else
          app.Receive().Receivers().ReceiveCurrentProgram(
              Filled(bytes, static_cast<std::size_t>(p.ProgramRecordLength())));
        break;
      case 4:  // a single effect applied to a slot
        ApplyMfxBlock(app, bytes, choice % 7, "fuzz");
        break;
      case 5: {  // an effect file read into the source list, one of its items sent
        const std::optional<EffectFileItems> items = ParseEffectFile(app.State().Names.EffectTypeNames, bytes);
        if (items && !items->Items.empty()) {
          const Bytes& item = items->Items[static_cast<std::size_t>(choice) % items->Items.size()];
          SendEffectSystem(app, rec::Mid(item, 81, 68), choice % 10, "fuzz");
        }
        break;
      }
      case 6:  // an effect system (a library row) sent to a target
        SendEffectSystem(app, bytes, choice % 10, "fuzz");
        break;
      case 7:  // a timbre or track pasted
        (choice % 4 < 2 ? app.Combi() : app.Song()).PutChannel(choice / 4 % 17, bytes);
        break;
      case 8:  // a common section, a name pasted
        if (choice % 3 == 0) app.Combi().PutCommon(bytes);
        else if (choice % 3 == 1) app.Combi().PutName(bytes);
        else app.Program().PutName(bytes);
        break;
      case 9:  // a section pasted by its start
        app.Program().SetProgramSection(1 + choice + (bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0])),
                                        bytes.substr(bytes.empty() ? 0 : 1));
        break;
      case 10: {  // a parameter change
        const Bytes body = Filled(bytes, 7);
        if (choice % 3 == 0) app.Program().UpdateProgram(body);
        else if (choice % 3 == 1) app.Combi().UpdateCombi(body);
        else app.Song().UpdateSeq(body);
        break;
      }
      default:  // a category chosen
        if (combiMode) app.Combi().SetCategory(choice % 20);
        else app.Program().SetCategory(choice % 20);
        break;
    }
    combiHeld = combiHeld || !app.Combi().BuildCurrentCombi().empty();
    songHeld = songHeld || !app.Song().BuildCurrentCombi().empty();
    CheckBuffers(app, combiHeld, songHeld);
  }
  return 0;
}
