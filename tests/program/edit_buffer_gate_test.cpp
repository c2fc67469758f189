// The edit buffers' gate: what each part of a record must be to go into the
// program, combination or song set-up being edited, on each form (the full
// models, the Triton LE), taken or refused; a refusal says why and leaves the
// buffer as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/application.h"
#include "app/edit_buffer.h"
#include "app/initial_records.h"
#include "app/record_forms.h"
#include "combi/combi_editor.h"
#include "combi/combi_sections.h"
#include "combi/song_setup_files.h"
#include "program/program_editor.h"
#include "support/records.h"
#include "support/test_paths.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

// A record with one effect type byte (1-based) set.
Bytes WithType(Bytes record, int at, int type) {
  // The record comes in by value, so the caller's copy keeps its type. The cases below hit insert
  // effect 3 of a full program at byte 81 and master effect 2 of an LE program at byte 77.
  rec::Set(record, at, type);
  return record;
}

// Slots 0 to 4 are insert effects 1 to 5, slots 5 and 6 master effects 1 and 2; on the LE slot 0
// is its one insert effect. The other blocks and the routing stay empty, and an empty part is not
// judged.
EffectPatch Block(int slot, Bytes bytes) {
  EffectPatch patch;
  patch.Blocks[static_cast<std::size_t>(slot)] = std::move(bytes);
  return patch;
}

// The first 20 bytes of an effect block with its type (byte 17).
Bytes TypedBlock(int type, std::size_t size = 20) {
  // Index 16 is byte 17 counted from 1, so a size below 17 would write past the end. The cases
  // keep types at 127 or less, which fit a char.
  Bytes b(size, '\x01');
  b[16] = static_cast<char>(type);
  return b;
}

// Names the one buffer filled before the put. With Nothing all three stay unfilled, which tests
// both a first load and a put that has nothing to write over.
enum class Holds { Nothing, Program, Combi, Song };

// One row of the table: the set-up, the put and its expected answer. An empty answer means "taken"
// and also decides which buffer check follows, so a single field drives both.
struct GateCase {
  // Only labels the failure trace; the put does not see it.
  const char* road;
  int model;
  Holds holds;
  std::function<std::string(Application&)> put;  // "" when taken, else why
  // Compared whole with what the put returns, so a changed wording or number in a refusal fails
  // the row.
  std::string why;
};

// What the buffers build: the program, the combination, the song set-up.
std::string Built(Application& app) {
  // All three are joined so that a refused put which disturbed a buffer other than its own would
  // show as well.
  return app.Program().BuildCurrentProgram() + "|" + app.Combi().BuildCurrentCombi() + "|" +
         app.Song().BuildCurrentCombi();
}

TEST(EditBufferGate, EachPartOnEachFormIsTakenOrRefusedWithWhy) {
  // The loader's bool result is dropped; the text it leaves in `why` is the answer, and it stays
  // empty when the record is taken.
  const auto program = [](Application& app, Bytes record) {
    std::string why;
    app.Program().LoadProgramIntoEditor(test::LoadKey(), record, &why);
    return why;
  };
  const auto effects = [](Application& app, EffectPatch patch) { return app.Program().PutEffects(patch); };
  // Many rows capture `program` and `effects` by reference, so those two must live as long as the
  // table is used. Both are locals of this same test.
  const GateCase cases[] = {
      // Whole programs: the size the served model edits, the effect rule.
      {"a program", kModelTriton, Holds::Nothing,
       [&](Application& a) { return program(a, test::FormedProgram(form::kProgram, 1)); }, ""},
      {"a MOSS program", kModelTriton, Holds::Nothing,
       [&](Application& a) { return program(a, MakeInitialMossProgram()); }, ""},
      {"an LE program on the Triton", kModelTriton, Holds::Program,
       [&](Application& a) { return program(a, test::FormedProgram(form::kLeProgram, 1)); },
       "it is 444 bytes long; the Triton KBD edits programs of 540 bytes (MOSS programs of 604)"},
      {"a program of another type", kModelTriton, Holds::Program,
       [&](Application& a) { return program(a, WithType(test::FormedProgram(form::kProgram, 1), 81, 117)); },
       "the type of insert effect 3 is 117 (effect types run to 102)"},
      {"an LE program", kModelTritonLE, Holds::Nothing,
       [&](Application& a) { return program(a, test::FormedProgram(form::kLeProgram, 2)); }, ""},
      {"a full program on the LE", kModelTritonLE, Holds::Program,
       [&](Application& a) { return program(a, test::FormedProgram(form::kProgram, 2)); },
       "it is 540 bytes long; the Triton LE edits programs of 444 bytes"},
      {"a MOSS program on the LE", kModelTritonLE, Holds::Program,
       [&](Application& a) { return program(a, MakeInitialMossProgram()); },
       "it is 604 bytes long; the Triton LE edits programs of 444 bytes"},
      {"an LE program of another type", kModelTritonLE, Holds::Program,
       [&](Application& a) { return program(a, WithType(test::FormedProgram(form::kLeProgram, 2), 77, 110)); },
       "the type of master effect 2 is 110 (effect types run to 102)"},
      // Effect blocks and the routing written over a program's.
      {"an insert effect", kModelTriton, Holds::Program,
       [&](Application& a) { return effects(a, Block(0, TypedBlock(5))); }, ""},
      {"an insert effect of another type", kModelTriton, Holds::Program,
       [&](Application& a) { return effects(a, Block(0, TypedBlock(117))); },
       "the type of insert effect 1 is 117 (effect types run to 102)"},
      {"the LE's insert effect of another type", kModelTritonLE, Holds::Program,
       [&](Application& a) { return effects(a, Block(0, TypedBlock(103))); },
       "the type of the insert effect is 103 (effect types run to 102)"},
      {"a master effect longer than its block", kModelTriton, Holds::Program,
       [&](Application& a) { return effects(a, Block(5, TypedBlock(5, 21))); },
       "it is 21 bytes long, more than the 20 of master effect 1"},
      {"a routing longer than its section", kModelTriton, Holds::Program,
       [&](Application& a) {
         // Only the routing is filled, so its length is the single thing left to refuse: 5 bytes
         // against a limit of 4.
         EffectPatch patch;
         patch.Routing = Bytes(5, '\0');
         return effects(a, patch);
       },
       "its routing is 5 bytes long, more than 4"},
      {"a whole system with one block of another type", kModelTriton, Holds::Program,
       [&](Application& a) {
         // Everything here but slot 6 is acceptable, including 24 bytes for an insert effect,
         // where a master effect may have only 20. The refusal must come before slots 0 and 5 or
         // the routing are written, or the check of the built records would find a half-applied
         // patch.
         EffectPatch patch = Block(0, TypedBlock(5, 24));
         patch.Blocks[5] = TypedBlock(6);
         patch.Blocks[6] = TypedBlock(120);
         // Exactly the 4 bytes allowed, so the length of the routing does not hide the type
         // refusal this row is after.
         patch.Routing = Bytes(4, '\0');
         return effects(a, patch);
       },
       "the type of master effect 2 is 120 (effect types run to 102)"},
      {"an effect while no program is held", kModelTriton, Holds::Nothing,
       [&](Application& a) { return effects(a, Block(0, TypedBlock(5))); }, "no program is being edited"},
      // The name, the category and the sections of a program.
      {"a name", kModelTriton, Holds::Program, [](Application& a) { return a.Program().PutName("New Name        "); },
       ""},
      {"a short name", kModelTriton, Holds::Program, [](Application& a) { return a.Program().PutName("Short"); },
       "it is 5 bytes long, not the 16 of the name"},
      {"a category", kModelTriton, Holds::Program, [](Application& a) { return a.Program().SetCategory(15); }, ""},
      {"a category past 15", kModelTriton, Holds::Program, [](Application& a) { return a.Program().SetCategory(16); },
       "the category is 16 (categories run to 15)"},
      {"a section of another size", kModelTriton, Holds::Program,
       [](Application& a) {
         // This call answers with a bool and gives no reason, so the row turns it into text: empty
         // for true, "refused" for false.
         return a.Program().SetProgramSection(a.Profile().Program.Common.start, Bytes(11, '\0')) ? "" : "refused";
       },
       "refused"},
      // Combinations and song set-ups: effects, timbres and tracks, the common
      // section, the name.
      {"a combination's master effect of another type", kModelTriton, Holds::Combi,
       [](Application& a) { return a.Combi().PutEffects(Block(6, TypedBlock(127))); },
       "the type of master effect 2 is 127 (effect types run to 102)"},
      {"an LE combination's insert effect", kModelTritonLE, Holds::Combi,
       [](Application& a) { return a.Combi().PutEffects(Block(0, TypedBlock(89))); }, ""},
      {"a song set-up's insert effect of another type", kModelTriton, Holds::Song,
       [](Application& a) { return a.Song().PutEffects(Block(4, TypedBlock(103))); },
       "the type of insert effect 5 is 103 (effect types run to 102)"},
      {"a timbre", kModelTriton, Holds::Combi, [](Application& a) { return a.Combi().PutChannel(7, Bytes(28, 'x')); },
       ""},
      {"a ninth timbre", kModelTriton, Holds::Combi,
       [](Application& a) { return a.Combi().PutChannel(8, Bytes(28, 'x')); }, "there is no timbre 9"},
      {"a short timbre", kModelTritonLE, Holds::Combi,
       [](Application& a) { return a.Combi().PutChannel(0, Bytes(27, 'x')); },
       "it is 27 bytes long, not the 28 of a timbre"},
      {"a sixteenth track", kModelTriton, Holds::Song, [](Application& a) { return a.Song().PutChannel(15, Bytes(28, 'x')); },
       ""},
      {"a timbre while no combination is held", kModelTriton, Holds::Nothing,
       [](Application& a) { return a.Combi().PutChannel(0, Bytes(28, 'x')); }, "no combination is being edited"},
      {"a long track", kModelTriton, Holds::Song, [](Application& a) { return a.Song().PutChannel(3, Bytes(29, 'x')); },
       "it is 29 bytes long, not the 28 of a track"},
      {"a common section", kModelTriton, Holds::Combi, [](Application& a) { return a.Combi().PutCommon(Bytes(10, 'c')); },
       ""},
      {"a program's common section", kModelTriton, Holds::Combi,
       [](Application& a) { return a.Combi().PutCommon(Bytes(12, 'c')); },
       "it is 12 bytes long, not the 10 of the common section"},
      {"a combination's name", kModelTriton, Holds::Combi,
       [](Application& a) { return a.Combi().PutName(Bytes(17, 'n')); }, "it is 17 bytes long, not the 16 of the name"},
  };
  // Each row gets its own folder and application, so no buffer or model choice carries over from
  // the row before.
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.road);
    test::TempDir dir;
    Application app(dir.path());
    // The model has to be chosen before anything is loaded, since the size of a program that is
    // accepted depends on it: 540 bytes on the Triton, 444 on the LE.
    app.ChooseModel(c.model, false);
    // Read back from the profile, so the initial records are built for the model actually being
    // served.
    const int model = app.Profile().ModelCode;
    // Stays true for rows that hold nothing, so they pass the check below without a load.
    bool held = true;
    if (c.holds == Holds::Program) held = app.Program().LoadProgramIntoEditor(test::LoadKey(), MakeInitialProgram(model));
    if (c.holds == Holds::Combi) held = app.Combi().LoadCombiIntoEditor(test::LoadKey(), MakeInitialCombi(model));
    if (c.holds == Holds::Song) held = app.Song().SetSongSetup(BuildInitialSongSetup(app.Profile()));
    // Had the set-up failed, a row would be answered with "no program is being edited" and blame
    // the wrong thing. An ASSERT leaves the whole test, so the later rows are not run either.
    ASSERT_TRUE(held);
    // Taken after the set-up and before the put; any later and a change made by the put would be
    // part of the reference.
    const std::string before = Built(app);
    EXPECT_EQ(c.put(app), c.why);
    if (!c.why.empty()) {
      // A refusal must leave the built records equal byte for byte, not just report the reason.
      EXPECT_EQ(Built(app), before);
    } else {
      // An empty answer alone could come from a put that did nothing, so the built records must
      // differ too. A new accepted row therefore needs bytes unlike those of the initial record,
      // as the 28 'x' of the timbre row are.
      EXPECT_NE(Built(app), before);
    }
  }
}

}  // namespace
}  // namespace pel
