// The arpeggiator, master-effect and master EQ sections follow one byte rule
// on the program page and on the combination page: the same change stores
// the same bytes and shows the same texts and values on each page's window.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "combi/combi_editor.h"
#include "program/program_editor.h"
#include "support/program_fakes.h"
#include "support/view_names.h"
#include "support/edit_load_key.h"

namespace pel {
namespace {

using test::CombiCtlName;
using test::PicturesName;
using test::NamingProgramTexts;
using test::PatternedRecord;
using test::RecordingProgramView;

// Records in the program recorder's line form ("ArpP(3)=50%", "ArpV(3):=50",
// "ArpS(7)=MagentaLed(1)").
class LineCombiView : public CombiView {
 public:
  void SetText(CombiCtl c, int i, const std::string& t) override { Calls.push_back(Key(c, i) + "=" + t); }
  void SetValue(CombiCtl c, int i, int v) override { Calls.push_back(Key(c, i) + ":=" + std::to_string(v)); }
  void SetPicture(CombiCtl c, int i, Pictures set, int s) override {
    Calls.push_back(Key(c, i) + "=" + std::string(PicturesName(set)) + "(" + std::to_string(s) + ")");
  }
  std::string Tag() const override { return "A"; }
  std::vector<std::string> Calls;

 private:
  // A control passed with kNoIndex is written without brackets. The form has to match the program
  // recorder's character for character, because the tests compare the two lists directly, order
  // included.
  static std::string Key(CombiCtl c, int i) {
    std::string s(CombiCtlName(c));
    if (i != kNoIndex) s += "(" + std::to_string(i) + ")";
    return s;
  }
};

enum class Section { Arp, Eq, Mfx };

// One change: parameter number p and a value split into two 7-bit bytes, value = hi * 128 + lo.
// Pattern 300 is 2 and 44 (2 * 128 + 44). Negative values wrap at 16384, so swing -10 is 127 and
// 118 (127 * 128 + 118 = 16374 = 16384 - 10).
struct RuleCase {
  const char* what;
  Section section;
  int p, hi, lo;
};

class SharedSectionRulesTest : public ::testing::TestWithParam<RuleCase> {
 protected:
  void SetUp() override {
    SelectModel(state.Profile, kModelTriton, 0);
    // Both pages start from the same bytes, loaded whole.
    const Bytes arp = rec::Of({7, 0x29, 80, 3, 5, 250, 0x0A, 36, 96, 50});
    const Bytes routing = rec::Of({100, 90, 0x05, 80});
    Bytes mfx = PatternedRecord(20);
    // This index counts from 0 while rec::Put's positions count from 1, so the byte lands at
    // MfxStarts[k] + 16.
    mfx[16] = 9;  // an effect type both take
    const ProgramLayout& P = state.Profile.Program;
    Bytes p = PatternedRecord(P.RecordLength);
    rec::Put(p, P.Arp.start, arp);
    rec::Put(p, P.Eq.start, rec::Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    rec::Put(p, P.MfxRouting.start, routing);
    const CombiLayout& C = state.Profile.Combi;
    Bytes c = PatternedRecord(C.RecordLength);
    rec::Put(c, C.ArpA.start, arp);
    // The first ten bytes equal the program's; 11 and 12 exist in the combination's section alone,
    // which is why the test compares ten bytes of it.
    rec::Put(c, C.Eq.start, rec::Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    rec::Put(c, C.MfxRouting.start, routing);
    for (std::size_t k : {0u, 1u}) {
      rec::Put(p, P.MfxStarts[k], mfx);
      rec::Put(c, C.MfxStarts[k], mfx);
    }
    ASSERT_TRUE(program.LoadProgramIntoEditor(test::LoadKey(), p));
    ASSERT_TRUE(combi.LoadCombiIntoEditor(test::LoadKey(), c));
    // The recorders are attached after both loads, so their lists hold what the change draws and
    // nothing from loading.
    program.Views().Arp = &programArp;
    program.Views().Eq = &programEq;
    combi.Views().Arp = &combiArp;
    combi.Views().Eq = &combiEq;
    for (std::size_t s : {5u, 6u}) {
      program.Views().Effect[s] = &programMfx[s - 5];
      combi.Views().Effect[s] = &combiMfx[s - 5];
    }
  }

  // state and texts stand before the editors because the editors are constructed from them.
  AppState state;
  NamingProgramTexts texts;
  ProgramEditor program{state, texts};
  CombiEditor combi{CombiEditor::Kind::Combi, state, texts};
  RecordingProgramView programArp, programEq, programMfx[2];
  LineCombiView combiArp, combiEq, combiMfx[2];
};

// No expected bytes are written down: each page is the other's yardstick, both for the stored
// section and for the calls its window received. Each case runs on a fresh fixture, so changes do
// not build up.
TEST_P(SharedSectionRulesTest, ProgramAndCombinationStoreAndShowTheSame) {
  const RuleCase& c = GetParam();
  // The same change as the update road hands it to each page, at each
  // page's own group of the section.
  const auto send = [&](int programGroup, int combiGroup) {
    // Both pages get the same seven bytes but for mode and group: mode, 0, group, 0, p, hi, lo.
    program.UpdateProgram(rec::Of({state.Profile.Modes.ProgramEdit, 0, programGroup, 0, c.p, c.hi, c.lo}));
    combi.UpdateCombi(rec::Of({state.Profile.Modes.CombiEdit, 0, combiGroup, 0, c.p, c.hi, c.lo}));
  };
  const GroupNumbers& g = state.Profile.Groups;
  switch (c.section) {
    case Section::Arp:
      send(g.Program.Arp, g.Combi.Arp);
      EXPECT_EQ(program.Buffer().Arp, combi.Buffer().ArpA);
      EXPECT_EQ(programArp.Calls, combiArp.Calls);
      break;
    case Section::Eq:
      send(g.Program.Eq, g.Combi.Eq);
      EXPECT_EQ(program.Buffer().Eq, rec::Mid(combi.Buffer().MasterEq, 1, 10));
      EXPECT_EQ(programEq.Calls, combiEq.Calls);
      break;
    case Section::Mfx:
      send(g.Program.Mfx, g.Combi.Mfx);
      EXPECT_EQ(program.Buffer().MfxRouting, combi.Buffer().MasterFxRouting);
      // Both slots are compared in every master-effect case, so a change meant for one that also
      // alters the other on a single page is caught.
      for (std::size_t s : {5u, 6u}) {
        EXPECT_EQ(program.Buffer().Effect[s], combi.Buffer().Effects[s]) << "slot " << s;
        EXPECT_EQ(programMfx[s - 5].Calls, combiMfx[s - 5].Calls) << "slot " << s;
      }
      break;
  }
  // Checked for the Eq and Mfx cases too. The remainder keeps the index within 0 to 13, so arp p
  // 14 looks at entry 0. The combination's states have a further index, of which entry 1 is read.
  EXPECT_EQ(state.Program.ArpSwitchStates[static_cast<std::size_t>(c.p % 14)],
            state.Combi.ArpSwitchStates[static_cast<std::size_t>(c.p % 14)][1]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedSectionRulesTest,
    ::testing::Values(RuleCase{"pattern 300", Section::Arp, 0, 2, 44}, RuleCase{"pattern 12", Section::Arp, 0, 0, 12},
                      RuleCase{"resolution 5", Section::Arp, 1, 0, 5}, RuleCase{"octave 3", Section::Arp, 2, 0, 2},
                      RuleCase{"gate STEP", Section::Arp, 3, 0, 101}, RuleCase{"gate 77", Section::Arp, 3, 0, 77},
                      RuleCase{"velocity STEP", Section::Arp, 4, 1, 1}, RuleCase{"swing -10", Section::Arp, 5, 127, 118},
                      RuleCase{"swing 20", Section::Arp, 5, 0, 20}, RuleCase{"latch on", Section::Arp, 7, 0, 1},
                      RuleCase{"key sync off", Section::Arp, 8, 0, 0}, RuleCase{"top key", Section::Arp, 11, 0, 72},
                      RuleCase{"top velocity", Section::Arp, 13, 0, 99}, RuleCase{"arp p 14", Section::Arp, 14, 0, 1},
                      RuleCase{"low gain -6", Section::Eq, 0, 127, 122}, RuleCase{"high gain 12", Section::Eq, 2, 0, 12},
                      RuleCase{"low frequency", Section::Eq, 3, 0, 9}, RuleCase{"mid frequency", Section::Eq, 4, 0, 17},
                      RuleCase{"high frequency 150", Section::Eq, 5, 1, 22}, RuleCase{"mid Q", Section::Eq, 6, 0, 35},
                      RuleCase{"low modulation", Section::Eq, 7, 0, 4}, RuleCase{"EQ p 9", Section::Eq, 9, 0, 3},
                      RuleCase{"EQ p 10", Section::Eq, 10, 0, 3}, RuleCase{"MFX1 off", Section::Mfx, 2, 0, 0},
                      RuleCase{"MFX2 on", Section::Mfx, 3, 0, 1}, RuleCase{"return 2", Section::Mfx, 5, 0, 33},
                      RuleCase{"chain on", Section::Mfx, 6, 0, 1}, RuleCase{"chain direction", Section::Mfx, 7, 0, 1},
                      RuleCase{"chain output", Section::Mfx, 8, 0, 2}, RuleCase{"chain level", Section::Mfx, 9, 0, 64}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
      std::string name = info.param.what;
      // Googletest wants letters, digits and underscores in a test name, so swing -10 becomes
      // swing__10. Names must also be unique: two texts that differ just in such signs would
      // clash. The cast is needed because isalnum is undefined for a negative char.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace pel
