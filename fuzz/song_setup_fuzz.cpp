// Song set-up files read into the song page, for every model: a file taken
// gives back its song set-up, byte for byte, when the buffer is written again.
//
// Input: model, then the file.
#include "app/application.h"
#include "combi/song_setup_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pel;
  static fuzz::CountingPrompts prompts;
  fuzz::Input in(data, size);
  Application& app = fuzz::ModelApp(in.Byte(), prompts);
  const std::string_view text = in.Rest();
  const std::filesystem::path path = fuzz::ScratchFolder() / "setup.tsq";
  fuzz::WriteFile(path, text);

  if (!ReadSongSetupFile(path, app.Song(), prompts)) return 0;
  const Bytes written = SerializeSongSetup(app.Profile(), *app.State().Combi.SongSetupEditBuffer);
  PEL_FUZZ_CHECK(!written.empty() && text.substr(0, written.size()) == written);
  return 0;
}
