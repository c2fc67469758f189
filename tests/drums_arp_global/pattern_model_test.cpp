// The arpeggio pattern model: parameter changes into the record, the step
// view, tone rows, resets, whole-bank stores and the 69h receivers.
#include "drums_arp_global/pattern_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/application.h"
#include "app/file_io.h"
#include "app/initial_records.h"
#include "app/item_names.h"
#include "banks/working_store.h"
#include "midi/receive_run.h"
#include "midi/sysex_messages.h"
#include "midi/transfers.h"
#include "support/hex_bytes.h"
#include "support/instrument_standin.h"
#include "support/standin_session.h"
#include "support/records.h"
#include "support/test_paths.h"

namespace pel {
namespace {

class RecordingOutput : public MidiOutput {
 public:
  void SendMessage(const Bytes& m) override { Sent.push_back(m); }
  std::vector<Bytes> Sent;
};

// A Pattern Edit window that keeps what the model draws.
class RecordingEditView : public PatternEditView {
 public:
  void SetComSP(int i, const std::string& t) override { ComSP[i] = t; }
  void SetComTV(int i, int v) override { ComTV[i] = v; }
  void SetComTP(int i, const std::string& t) override { ComTP[i] = t; }
  void SetToneName(int tone, const std::string& t) override { Tones[tone] = t; }
  void SetFixedNote(int v) override { Fixed = v; }
  void SetCell(int tone, int step, Pictures set, int state) override { Cells[{tone, step}] = {set, state}; }
  void SetPatternLeng(int n) override { Length = n; }
  void SetStepNo(int n) override { StepNo = n; }
  void SetDesc(const std::string& t) override { Desc = t; }
  void DrawBar(int bar, int step, int v) override { Bars[{bar, step}] = v; }
  std::map<int, std::string> ComSP, ComTP, Tones;
  std::map<int, int> ComTV;
  // Keyed by tone first and step second, while Bars is keyed by bar and step. Reading a key that
  // was never drawn with [] adds an empty entry instead of failing.
  std::map<std::pair<int, int>, std::pair<Pictures, int>> Cells;
  std::map<std::pair<int, int>, int> Bars;
  // -1 marks a value the model has not drawn yet.
  int Fixed = -1, Length = -1, StepNo = -1;
  std::string Desc;
};

class PatternModelTest : public ::testing::Test {
 protected:
  // Fills every user pattern of the chosen model with the initial pattern, so each test starts
  // from known bytes and changes only what it names. The output is attached in the body, when the
  // member out already exists.
  explicit PatternModelTest(int code = kModelTritonStudio) : app(dir.path(), {}, &prompts) {
    app.ChooseModel(code, false);
    app.RunFlags().OfflineMode = false;
    app.Midi().SetOutput(&out);
    const ModelProfile& p = app.Profile();
    for (int n = 0; n <= p.LastUserPattern; ++n) EXPECT_EQ(model().PutUserPattern(n, MakeInitialPattern()), "") << n;
  }
  PatternModel& model() { return app.Patterns(); }
  // Byte `pos` of user pattern n set, through the image's gate.
  void SetByte(int n, int pos, int value) {
    // Works on a copy, because the image takes a whole record and answers with an error text,
    // empty on success.
    Bytes r = model().UserPattern(n);
    rec::Set(r, pos, value);
    ASSERT_EQ(model().PutUserPattern(n, std::move(r)), "");
  }
  // Every pattern the image holds, by absolute number.
  std::vector<Bytes> Patterns() {
    std::vector<Bytes> all;
    for (int n = 0; n < TritonImage::kMaxPatterns; ++n) all.push_back(app.Image().Pattern(n));
    return all;
  }
  // Applies a change as the update road does (ApplyingReceivedData set).
  void Apply(int n, int step, int tone, int p, int hi, int lo) {
    app.RunFlags().ApplyingReceivedData = true;
    // The body has nine bytes: the pattern number in two 7-bit halves at bytes 2 and 3, then step,
    // tone, a zero, the parameter and the value's two halves. Pattern 300 travels as 2 and 44.
    model().ApplyPatternParameterChange(rec::Of({0, n / 128, n % 128, step, tone, 0, p, hi, lo}));
    app.RunFlags().ApplyingReceivedData = false;
  }
  void Show(int n) {
    app.State().Edit.CurrentPattern = 5 + n;
    app.RunFlags().ApplyingReceivedData = true;
    // CurrentPattern takes the absolute number, but ShowPattern takes the user number, so both
    // must be set from the same n.
    model().ShowPattern(model().UserPattern(n), n);
    app.RunFlags().ApplyingReceivedData = false;
  }
  // The 6Dh messages sent, as (step, tone, parameter, value).
  std::vector<std::array<int, 4>> PatternChanges() const {
    std::vector<std::array<int, 4>> r;
    for (const Bytes& m : out.Sent)
      if (rec::Get(m, 5) == 0x6D)
        r.push_back({rec::Get(m, 9), rec::Get(m, 10), rec::Get(m, 12), rec::Get(m, 13) * 128 + rec::Get(m, 14)});
    return r;
  }

  // Members are built in this order, and app's constructor takes dir and prompts, so those two
  // must stay above it. They also outlive it.
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
  RecordingOutput out;
};

TEST_F(PatternModelTest, ToneSwitchChangeTravelsAndLandsOnItsBit) {
  app.Midi().SendPatternParameter(1, 300, 9, 3, 19, 1);
  ASSERT_EQ(out.Sent.size(), 1u);
  // The call names tone 9 before step 3, but the message carries the step first. Parameter 19
  // (13h) is 10 + tone, the switch of tone 9.
  EXPECT_EQ(out.Sent[0], test::Hex("F0 42 30 50 6D 01 02 2C 03 09 00 13 00 01 F7"));
  // A step takes six bytes from byte 33 on, so step 3 fills 51 to 56. The fifth holds tones 8 to
  // 11 and the sixth tones 0 to 7, which puts tone 9 at bit 1 of byte 55.
  EXPECT_EQ(rec::Get(app.Image().Pattern(305), 55), 0x02);
  // Tone 2 at step 0: bit 2 of byte 38; a value above 1 counts as 1.
  Apply(0, 0, 2, 12, 0, 5);
  EXPECT_EQ(rec::Get(model().UserPattern(0), 38), 0x04);
  Apply(0, 0, 2, 12, 0, 0);
  EXPECT_EQ(rec::Get(model().UserPattern(0), 38), 0x00);
}

TEST_F(PatternModelTest, CommonParametersReplaceOnlyTheirBits) {
  // r is bound once and read after each change, so these checks need UserPattern to return a
  // reference to the stored record, not a copy.
  const Bytes& r = model().UserPattern(4);
  SetByte(4, 17, 0x2C);
  Apply(4, 0, 0, kPatOctaveMotion, 0, 2);
  // Octave motion is the low two bits: 2Ch has 0 there, and 2 makes it 2Eh.
  EXPECT_EQ(rec::Get(r, 17), 0x2E);
  Apply(4, 0, 0, kPatType, 0, 1);
  // Type is bits 2 and 3: going from 3 to 1 clears bit 3, so 2Eh becomes 26h and the motion stays
  // 2.
  EXPECT_EQ(rec::Get(r, 17), 0x26);
  // Values are masked to their fields: type 7 is 3, fixed note 3 is 1.
  Apply(4, 0, 0, kPatType, 0, 7);
  EXPECT_EQ(rec::Get(r, 17), 0x2E);
  SetByte(4, 17, 0);
  Apply(4, 0, 0, kPatFixedNote, 0, 3);
  Apply(4, 0, 0, kPatMode, 0, 1);
  // Fixed note and mode have one bit each, bits 4 and 5, and together give 30h.
  EXPECT_EQ(rec::Get(r, 17), 0x30);
  Apply(4, 0, 7, kPatToneNote, 0, 72);
  EXPECT_EQ(rec::Get(r, 28), 72);
  Apply(4, 0, 0, kPatLength, 0, 16);
  EXPECT_EQ(rec::Get(r, 18), 16);
}

TEST_F(PatternModelTest, StepValuesAndTheirTexts) {
  RecordingEditView view;
  model().SetEditView(&view);
  Show(2);
  const Bytes& r = model().UserPattern(2);
  // Values travel as 14 bits in two's complement: 7Fh 7Fh is 16383, or -1, and the record keeps
  // its low byte, 255.
  Apply(2, 0, 0, kPatPitch, 0x7F, 0x7F);
  EXPECT_EQ(rec::Get(r, 33), 255);
  EXPECT_EQ(view.ComTP[0], "-1");
  Apply(2, 0, 0, kPatPitch, 0, 48);
  EXPECT_EQ(rec::Get(r, 33), 48);
  Apply(2, 0, 0, kPatVelocity, 1, 0);
  EXPECT_EQ(rec::Get(r, 35), 128);
  EXPECT_EQ(view.ComTP[2], "KEY");
  // 7Fh 50h is 127 * 128 + 80 = 16336, which is 16384 - 48, so -48 is stored as 208.
  Apply(2, 0, 0, kPatFlam, 0x7F, 0x50);
  EXPECT_EQ(rec::Get(r, 36), 256 - 48);

  // Gate 101 turns the step's cells to the legato pictures, 100 back.
  Apply(2, 5, 0, kPatGate, 0, 101);
  EXPECT_EQ(rec::Get(r, PatternStepByte(5, 2)), 101);
  EXPECT_EQ(view.ComTP[1], "LGT");
  // The change names tone 0, yet tone 11 is checked: gate belongs to the step, so the whole column
  // of cells changes its pictures.
  EXPECT_EQ((view.Cells[{11, 5}].first), Pictures::OnOff);
  Apply(2, 5, 0, kPatGate, 0, 100);
  EXPECT_EQ(rec::Get(r, PatternStepByte(5, 2)), 100);
  EXPECT_EQ((view.Cells[{11, 5}].first), Pictures::GreenLed);
}

TEST_F(PatternModelTest, OutOfRangeBodiesChangeNothing) {
  const Bytes before = model().UserPattern(0);
  // Copies every pattern, so a rejected change that landed in some other record would show up too.
  const std::vector<Bytes> patterns = Patterns();
  Apply(507, 0, 0, kPatLength, 0, 3);  // above the last user pattern of the Studio (506)
  Apply(0, 48, 0, kPatGate, 0, 3);     // step 48
  Apply(0, 0, 12, kPatToneNote, 0, 3);  // tone 12
  Apply(0, 0, 0, 22, 0, 3);             // no such parameter
  app.RunFlags().ApplyingReceivedData = true;
  model().ApplyPatternParameterChange(rec::Of({0, 0, 0, 0, 0, 0, 2}));  // short
  app.RunFlags().ApplyingReceivedData = false;
  EXPECT_EQ(Patterns(), patterns);
}

TEST_F(PatternModelTest, RotatingAToneRowSendsOneChangePerSwitchedCell) {
  Show(0);
  Apply(0, 7, 4, 14, 0, 1);
  Apply(0, 20, 4, 14, 0, 1);
  Show(0);
  out.Sent.clear();
  // The row turns within its first 8 steps: the switch at step 7 wraps round to step 0, and the
  // one at step 20 stays.
  model().RotateToneRow(4, 8);
  const auto sent = PatternChanges();
  // Only steps 0 and 7 differ after the turn, so two changes go out in step order. The cells that
  // stay off send nothing.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (std::array<int, 4>{0, 4, 14, 1}));
  EXPECT_EQ(sent[1], (std::array<int, 4>{7, 4, 14, 0}));
  EXPECT_EQ(rec::GetBit(model().UserPattern(0), PatternStepByte(0, 6), 4), true);
  EXPECT_EQ(rec::GetBit(model().UserPattern(0), PatternStepByte(7, 6), 4), false);
  EXPECT_EQ(rec::GetBit(model().UserPattern(0), PatternStepByte(20, 6), 4), true);  // beyond the length
}

TEST_F(PatternModelTest, ResetsSendOnlyStepsThatAreNotZero) {
  const Bytes& r = model().UserPattern(1);
  // Written before Show, so that the step view takes the zero from the record as well.
  SetByte(1, PatternStepByte(3, 3), 0);  // velocity 0 stays
  Show(1);
  out.Sent.clear();
  model().InitializePattern("V");
  const auto sent = PatternChanges();
  // 48 steps less the one at velocity 0. The others already hold 128 and are still sent, so the
  // test is whether a step is zero, not whether it would change.
  EXPECT_EQ(sent.size(), 47u);
  for (const auto& c : sent) EXPECT_EQ(c[3], 128);
  EXPECT_EQ(rec::Get(r, PatternStepByte(3, 3)), 0);
  EXPECT_EQ(rec::Get(r, PatternStepByte(4, 3)), 128);
  out.Sent.clear();
  model().InitializePattern("x");
  app.State().Edit.CurrentPattern = 2;  // a preset
  model().InitializePattern("p");
  EXPECT_TRUE(out.Sent.empty());
}

TEST(PatternEditTones, DrumKitNamingUsesTheKitsKeySamples) {
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  PatternModel& m = app.Patterns();
  // Stands in for the lookup of sample names and echoes its arguments, so the text shows which kit
  // and key were asked for.
  m.KeySampleNames = [](int kit, int key) { return "K" + std::to_string(kit) + "/" + std::to_string(key); };
  EXPECT_EQ(m.GetToneKeyName(60), "C4");
  app.State().Config.PatternMapDrumKit = 3;
  // The setting counts kits from 1, with 0 for no kit, so 3 asks for kit 2.
  EXPECT_EQ(m.GetToneKeyName(60), "C4 : K2/60");
  app.State().Config.PatternMapDrumKit = 9 + 63 + 2;  // beyond the last kit
  // With a kit out of range, the result is the bare key number and no note name.
  EXPECT_EQ(m.GetToneKeyName(60), "60");
}

TEST(PatternBank, FactoryPatternsThroughStoreAllPatterns) {
  PEL_REQUIRE_INSTRUMENT_FILE(pcg, "Factory_Triton.PCG");
  Bytes file;
  ASSERT_TRUE(ReadWholeFile(pcg, file));
  // substr counts from 0, unlike the rec helpers. The block is 64000 bytes, 320 for each pattern.
  const Bytes block = file.substr(641044, 200 * 320);
  test::TempDir dir;
  Application app(dir.path());
  app.ChooseModel(kModelTriton, false);
  // Patterns 200-231 hold their own before; the 200 factory patterns
  // replace 000-199 only.
  ASSERT_EQ(app.Image().PutPatterns(std::vector<Bytes>(232, test::FormedPattern(7))), "");
  std::map<int, Bytes> factory;
  for (int n = 0; n < 200; ++n) factory[n] = block.substr(static_cast<std::size_t>(n) * 320, 320);
  ASSERT_EQ(app.Patterns().StoreAllPatterns(factory), "");
  // Absolute number 5 is the first user pattern, hence the 000 in the name.
  EXPECT_EQ(GetPatternName(app.Image(), 5), "000 Guitar Strum 1  ");
  for (int n = 200; n <= 231; ++n) EXPECT_EQ(app.Patterns().UserPattern(n), test::FormedPattern(7));
  // 74240 is 232 * 320: the store is written with all user patterns, not just the 200 passed in.
  EXPECT_EQ(std::filesystem::file_size(PatternStorePath(dir.path(), app.Profile())), 74240u);
}

// One-by-one receive on the Triton LE, and initializing a pattern, against
// the instrument stand-in.
TEST(PatternStandIn, OneByOneReceiveAsksForEveryPatternInTurnAndEnds) {
  test::StandInSession s(kModelTritonLE);
  ReceiveRun& run = s.app.Transfer().Receive();
  int closed = 0;
  run.CloseRequested = [&closed] { ++closed; };
  // Makes the run ask for one pattern at a time, which the list of requests below depends on.
  run.SmallDumps = true;
  run.Start_Receive(kReceivePatterns);
  s.Pump();
  std::vector<int> asked;
  for (const Bytes& m : s.link.Sent)
    if (rec::Get(m, 5) == 0x34 && rec::Get(m, 6) == 0x40) asked.push_back(rec::Get(m, 7) * 128 + rec::Get(m, 8));
  ASSERT_EQ(asked.size(), 216u);
  // Checks the order as well as the count, so a request skipped or repeated would fail here.
  for (int n = 0; n < 216; ++n) EXPECT_EQ(asked[static_cast<std::size_t>(n)], n);
  EXPECT_TRUE(s.SentWith(0x0E).empty()) << "a pattern run asks for no global data";
  EXPECT_EQ(s.app.Patterns().UserPattern(215), s.standIn.Image.Pattern(220));
  // The run asks to be closed once, at its end, not after each pattern.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(run.Running());
}

TEST(PatternStandIn, InitializingAUserPatternSendsAndStoresTheInitialPattern) {
  test::StandInSession s(kModelTriton);
  s.app.State().Edit.CurrentPattern = 8;  // user pattern 3
  // Put into the editor's image only, under its absolute number, so the old name is there for the
  // question to quote.
  ASSERT_EQ(s.app.Image().PutPattern(8, test::InstrumentStandIn::NamedRecord("Old One", 320, 1)), "");
  s.app.Patterns().InitializePattern("a");
  ASSERT_EQ(s.prompts.Questions.size(), 1u);
  // The name is padded to 16 characters and followed by a space, and the number shown is the user
  // number, not the absolute 8.
  EXPECT_EQ(s.prompts.Questions[0], "User Pattern 003 Old One          will be replaced!");
  const auto dumps = s.SentWith(0x69);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(rec::Mid(dumps[0], 5, 4), rec::Of({0x69, 0x40, 0x00, 0x03}));
  s.Pump();
  EXPECT_EQ(s.app.Patterns().UserPattern(3), MakeInitialPattern());
  EXPECT_EQ(s.standIn.Image.Pattern(8), MakeInitialPattern());
  Bytes store;
  ASSERT_TRUE(ReadWholeFile(PatternStorePath(s.dir.path(), s.app.Profile()), store));
  // User pattern 3 starts at byte 961 of the store, counting from 1.
  EXPECT_EQ(rec::Mid(store, 1 + 3 * 320, 320), MakeInitialPattern());
  // Cancel leaves everything alone.
  s.prompts.Answers.push_back(false);
  s.app.Patterns().InitializePattern("A");
  // The list still holds the first dump, so a count of 1 means the refused call sent none.
  EXPECT_EQ(s.SentWith(0x69).size(), 1u);
}

}  // namespace
}  // namespace pel
