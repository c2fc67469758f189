// Song set-up files read into the song page, for every model: a file taken
// gives back its song set-up when the buffer is written again, in the served
// model's form: every byte the two forms share is the file's, the four insert
// effects the Triton LE lacks are initial ones when its set-up is widened; a
// file refused changes nothing.
//
// Input: model, then the file.
#include "app/application.h"
#include "app/initial_records.h"
#include "app/record_forms.h"
#include "combi/combi_editor.h"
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

  const Bytes before = app.Song().BuildCurrentCombi();
  const int messages = prompts.Messages;
  if (!ReadSongSetupFile(path, app.Song(), prompts)) {
    PEL_FUZZ_CHECK(app.Song().BuildCurrentCombi() == before);
    PEL_FUZZ_CHECK(prompts.Messages == messages + 1);
    return 0;
  }
  PEL_FUZZ_CHECK(prompts.Messages == messages);
  const Bytes written = SerializeSongSetup(app.Profile(), *app.State().Combi.SongSetupEditBuffer);
  const auto n = text.size();
  const auto split = static_cast<std::size_t>(form::kCompactSplit);
  const auto gap = static_cast<std::size_t>(form::kCompactGap);
  const bool fileLe = n == static_cast<std::size_t>(form::kLeSongSetup) ||
                      n == static_cast<std::size_t>(form::kLeSongSetup + form::kSongSetupTail);
  PEL_FUZZ_CHECK(fileLe || n == static_cast<std::size_t>(form::kSongSetup) ||
                 n == static_cast<std::size_t>(form::kSongSetup + form::kSongSetupTail));
  if (app.Profile().IsLE()) {
    PEL_FUZZ_CHECK(written.size() == static_cast<std::size_t>(form::kLeSongSetup));
    const Bytes shared = fileLe ? Bytes(text.substr(0, written.size()))
                                : Bytes(text.substr(0, split)) + Bytes(text.substr(split + gap, written.size() - split));
    PEL_FUZZ_CHECK(written == shared);
  } else {
    PEL_FUZZ_CHECK(written.size() == static_cast<std::size_t>(form::kSongSetup));
    if (!fileLe) {
      PEL_FUZZ_CHECK(text.substr(0, written.size()) == written);
    } else {
      PEL_FUZZ_CHECK(written.substr(0, split) == text.substr(0, split));
      for (std::size_t k = 0; k < 4; ++k) PEL_FUZZ_CHECK(written.substr(split + 24 * k, 24) == MakeInitialIfxBlock());
      PEL_FUZZ_CHECK(written.substr(split + gap) == text.substr(split, written.size() - split - gap));
    }
  }
  return 0;
}
