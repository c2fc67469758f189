// Every kind of document the user changes tells what shows it, through its
// one notification, whenever its changed mark or its name changes, whichever
// road changed it: an edit, and the save asked for at the quit. What a window
// caption shows of it (its name, then " (changed)" while it is changed)
// follows without the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/application.h"
#include "app/bytes.h"
#include "app/changed_documents.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/library_files.h"
#include "app/prompts.h"
#include "banks/category_library.h"
#include "banks/phantom_banks.h"
#include "drums_arp_global/drum_kit_records.h"
#include "drums_arp_global/item_library.h"
#include "effects/effect_library.h"
#include "effects/effect_system.h"
#include "files/bank_manager.h"
#include "moss/moss_library.h"
#include "moss/moss_phantom.h"
#include "support/scripted_file_chooser.h"
#include "support/test_paths.h"

namespace pel {
namespace {

struct DocumentCase {
  const char* name;
  const char* file;  // where the save asked for at quit writes it
  std::function<ChangedDocument&(Application&)> document;
  std::function<void(Application&)> edit;  // an edit, as the document's own commands make it
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

Bytes Named(Bytes record, const std::string& name) {
  std::string sixteen = name;
  sixteen.resize(16, ' ');
  rec::Put(record, 1, sixteen);
  return record;
}

const DocumentCase kDocuments[] = {
    {"ProgramLibrary", "kept.tlp", [](Application& a) -> ChangedDocument& { return a.ProgramLibrary().FileCommands(); },
     [](Application& a) {
       Bytes r = Named(MakeInitialProgram(a.Profile().ModelCode), "Marked");
       a.ProgramLibrary().AddToCategory(r, FilingPolicy::OwnCategory);
     }},
    {"CombiLibrary", "kept.tlc", [](Application& a) -> ChangedDocument& { return a.CombiLibrary().FileCommands(); },
     [](Application& a) {
       Bytes r = Named(MakeInitialCombi(a.Profile().ModelCode), "Marked");
       a.CombiLibrary().AddToCategory(r, FilingPolicy::OwnCategory);
     }},
    {"MossLibrary", "kept._ml", [](Application& a) -> ChangedDocument& { return a.MossLib().FileCommands(); },
     [](Application& a) { a.MossLib().PasteAdd(Named(MakeInitialMossProgram(), "Marked")); }},
    {"DrumSoundLibrary", "kept.dtl",
     [](Application& a) -> ChangedDocument& { return a.Libraries().Drums.FileCommands(); },
     [](Application& a) { a.Libraries().Drums.AddLibraryItems({MakeDrumLibraryRecord(Bytes(32, '\0'), "Kick")}); }},
    {"PatternLibrary", "kept.ptl",
     [](Application& a) -> ChangedDocument& { return a.Libraries().Patterns.FileCommands(); },
     [](Application& a) { a.Libraries().Patterns.AddLibraryItems({MakeInitialPattern()}); }},
    {"EffectLibrary", "kept.lfx", [](Application& a) -> ChangedDocument& { return a.EffectLib().FileCommands(); },
     [](Application& a) {
       a.EffectLib().AddRecords({Bytes(80, ' ') + Bytes(kEffectLibraryRecordSize - 80, '\x01')}, 1);
     }},
    {"BankManagerImage", "kept.tri", [](Application& a) -> ChangedDocument& { return a.BankManagerFile(1); },
     [](Application& a) {
       // The editor's global data (a start loads them from the store).
       (void)a.Image().PutGlobal(MakeInitialGlobal(a.Profile().ModelCode));
       BankManager manager(a);
       manager.InsertCurrentGlobal();
     }},
    {"ProgramPhantomBank", "kept.pcg",
     [](Application& a) -> ChangedDocument& { return a.ProgramPhantoms().BankDocument(3); },
     [](Application& a) { a.ProgramPhantoms().SetPhantomSlot(3, 0, MakeInitialProgram(a.Profile().ModelCode)); }},
    {"MossPhantomBank", "kept._mb", [](Application& a) -> ChangedDocument& { return a.MossPhantom().BankDocument(2); },
     [](Application& a) {
       a.MossPhantom().ShowPhantomBank(2);
       a.MossPhantom().StorePhantomSlot(0, Named(MakeInitialMossProgram(), "Marked"));
     }},
};

class DocumentMarksTest : public ::testing::TestWithParam<DocumentCase> {
 protected:
  DocumentMarksTest() {
    app.ChooseModel(kModelTritonStudio, false);
    app.FileDialogs().SetChooser(&chooser);
  }
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app{dir.path(), {}, &prompts};
  ScriptedFileChooser chooser;
};

// The edit tells the document's listeners that it is changed; the save asked
// for at the quit tells them the file's name and that it is no more. A
// listener that stopped hears nothing.
TEST_P(DocumentMarksTest, TheNotificationFollowsAnEditAndTheSaveAskedForAtQuit) {
  ChangedDocument& document = GetParam().document(app);
  std::vector<std::string> shown;  // the caption's part, at each notification
  document.Listen(&shown, [&] { shown.push_back(document.DocumentName() + document.ChangedMark()); });
  const std::string unnamed = document.DocumentName();
  ASSERT_FALSE(document.IsChanged());

  GetParam().edit(app);
  ASSERT_TRUE(document.IsChanged());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), unnamed + " (changed)");

  const std::string file = (dir.path() / GetParam().file).string();
  prompts.SaveAnswers = {SaveAnswer::Save};
  chooser.Answers = {file};
  shown.clear();
  EXPECT_TRUE(app.Windows().MayDropDocuments());
  EXPECT_EQ(prompts.Questions.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(document.IsChanged());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), file);

  document.StopListening(&shown);
  shown.clear();
  GetParam().edit(app);
  EXPECT_TRUE(shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Documents, DocumentMarksTest, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

// The libraries hold their mark and name and change them only through their
// own edits and file commands, telling their listeners once whenever either
// changes and never else: an edit marks the library (an edit of a marked
// library tells nothing more); a failed save, Cancel at the question and a
// refused file change and tell nothing; Save names the file and clears the
// mark (again, with nothing changed, it tells nothing); New leaves the
// library nameless and unmarked; a load names the file, unmarked. Through
// all of it the caption is one base text: the mark is the window's to add.
class LibraryMarksTest : public DocumentMarksTest {
 protected:
  LibraryFile& LibraryOf(ChangedDocument& document) {
    LibraryFile* const libraries[] = {&app.ProgramLibrary(),    &app.CombiLibrary(),       &app.MossLib(),
                                      &app.Libraries().Drums, &app.Libraries().Patterns, &app.EffectLib()};
    for (LibraryFile* lib : libraries)
      if (&lib->FileCommands() == &document) return *lib;
    ADD_FAILURE() << "not a library";
    return app.ProgramLibrary();
  }
};

TEST_P(LibraryMarksTest, TheMarkAndTheNameChangeOnlyThroughTheLibrarysEditsAndFileCommandsAndAreToldOnce) {
  LibraryFile& lib = LibraryOf(GetParam().document(app));
  LibraryFileCommands& files = lib.FileCommands();
  int told = 0;
  files.Listen(&told, [&] { ++told; });
  auto now = [&] { return std::make_tuple(lib.BytesToSave(), lib.FileName(), lib.IsChanged(), lib.Caption()); };
  const std::string start = lib.Caption();
  ASSERT_FALSE(lib.IsChanged());

  GetParam().edit(app);
  EXPECT_TRUE(lib.IsChanged());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(lib.Caption(), start);
  GetParam().edit(app);
  EXPECT_EQ(told, 1);
  const auto edited = now();

  // A save that fails says so and leaves everything as it was.
  const std::filesystem::path file = dir.path() / GetParam().file;
  chooser.Answers = {(dir.path() / "absent" / GetParam().file).string()};
  EXPECT_FALSE(files.SaveAs());
  EXPECT_EQ(prompts.Messages.size(), 1u);
  EXPECT_TRUE(now() == edited);
  // Cancel at the question of New, of Load Library and at the quit.
  prompts.SaveAnswers = {SaveAnswer::Cancel, SaveAnswer::Cancel, SaveAnswer::Cancel};
  EXPECT_FALSE(files.New());
  EXPECT_FALSE(files.LoadLibrary());
  EXPECT_FALSE(app.Windows().MayDropDocuments());
  EXPECT_EQ(prompts.Questions.size(), 3u);
  EXPECT_EQ(chooser.Shown.size(), 1u);
  EXPECT_TRUE(now() == edited);
  EXPECT_EQ(told, 1);

  chooser.Answers = {file.string()};
  EXPECT_TRUE(files.SaveAs());
  EXPECT_FALSE(lib.IsChanged());
  EXPECT_EQ(lib.FileName(), file.string());
  EXPECT_EQ(told, 2);
  const std::string saved = lib.Caption();
  EXPECT_TRUE(saved.ends_with(" - " + file.string())) << saved;
  EXPECT_TRUE(files.Save());
  EXPECT_EQ(told, 2);

  // A refused file says why and changes nothing.
  const auto named = now();
  const std::filesystem::path odd = dir.path() / ("odd" + file.extension().string());
  ASSERT_TRUE(WriteWholeFile(odd, "x"));
  EXPECT_FALSE(files.LoadFile(odd.string()));
  EXPECT_EQ(prompts.Messages.size(), 2u);
  EXPECT_TRUE(now() == named);
  EXPECT_EQ(told, 2);

  EXPECT_TRUE(files.New());
  EXPECT_EQ(lib.FileName(), "");
  EXPECT_FALSE(lib.IsChanged());
  EXPECT_EQ(told, 3);
  EXPECT_TRUE(files.LoadFile(file.string()));
  EXPECT_EQ(lib.FileName(), file.string());
  EXPECT_FALSE(lib.IsChanged());
  EXPECT_EQ(lib.BytesToSave(), std::get<0>(named));
  EXPECT_EQ(told, 4);
  files.StopListening(&told);
}

std::vector<DocumentCase> Libraries() {
  std::vector<DocumentCase> out;
  for (const DocumentCase& c : kDocuments)
    if (std::string_view(c.name).ends_with("Library")) out.push_back(c);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryMarksTest, ::testing::ValuesIn(Libraries()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pel
