#include "edit_buffer_roads.h"

#include <optional>

#include "app/application.h"
#include "combi/combi_editor.h"
#include "combi/combi_sections.h"
#include "effects/effect_system.h"
#include "midi/dump_receivers.h"
#include "midi/receive_dispatcher.h"
#include "program/program_editor.h"
#include "support/edit_load_key.h"

namespace pel::fuzz {

Bytes Filled(std::string_view bytes, std::size_t size) {
  Bytes out(size, '\0');
  for (std::size_t i = 0; i < size && !bytes.empty(); ++i) out[i] = bytes[i % bytes.size()];
  return out;
}

void RunEditBufferRoad(Application& app, int road, int choice, std::string_view bytes) {
  const ModelProfile& p = app.Profile();
  const bool combiMode = choice % 2 == 1;
  app.State().Edit.CurrentMode = combiMode ? p.Modes.CombiEdit : p.Modes.ProgramEdit;
  switch (road) {
    case 0:  // a whole program, of the model's length or as it came
      app.Program().LoadProgramIntoEditor(test::LoadKey(), choice < 128 ? Filled(bytes, static_cast<std::size_t>(p.ProgramRecordLength()))
                                                       : Bytes(bytes));
      break;
    case 1:  // a whole combination
      app.Combi().LoadCombiIntoEditor(test::LoadKey(), choice < 128 ? Filled(bytes, static_cast<std::size_t>(p.CombiRecordLength()))
                                                   : Bytes(bytes));
      break;
    case 2:  // a song set-up
      app.Song().LoadSongSetupIntoEditor(Filled(bytes, static_cast<std::size_t>(SongSetupLength(p))));
      break;
    case 3:  // a current program or combination received
      if (combiMode)
        app.Receive().Receivers().ReceiveCurrentCombi(test::LoadKey(), Filled(bytes, static_cast<std::size_t>(p.CombiRecordLength())));
      else
        app.Receive().Receivers().ReceiveCurrentProgram(test::LoadKey(), Filled(bytes, static_cast<std::size_t>(p.ProgramRecordLength())));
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
}

}  // namespace pel::fuzz
