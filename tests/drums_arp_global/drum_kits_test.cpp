#include "drums_arp_global/drum_kits.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/codec.h"
#include "app/initial_records.h"
#include "app/item_names.h"
#include "drums_arp_global/drum_kit_records.h"
#include "midi/receive_dispatcher.h"
#include "midi/receive_run.h"
#include "midi/transfers.h"
#include "support/records.h"
#include "support/hex_bytes.h"
#include "support/standin_session.h"
#include "support/test_paths.h"

namespace pel {
namespace {

using test::Hex;
using test::StandInSession;
using test::ToHex;

// A kit whose key bytes are all zero but for a name.
Bytes NamedKit(const std::string& name) {
  // Positions in rec:: calls count from 1, so the name fills bytes 1-16. It is padded with spaces
  // because the whole field is compared and shown, as in "001 One             "; a longer name
  // would be cut to 16.
  Bytes kit = MakeEmptyDrumKitData();
  std::string padded = name;
  padded.resize(16, ' ');
  rec::Put(kit, 1, padded);
  return kit;
}

// Byte j (1-32) of key k of kit n.
int KeyByte(Application& app, int kit, int key, int j) {
  // DrumKeyStart gives the position of the key's first byte and j also counts from 1, hence the
  // -1.
  return rec::Get(app.Image().DrumKit(kit), DrumKeyStart(key) - 1 + j);
}

// Every kit the image holds, by number.
std::vector<Bytes> Kits(const TritonImage& image) {
  // The vector holds copies, so a snapshot taken before a call stays as it was and can be compared
  // with the image afterwards. It walks up to kMaxDrumKits whatever the model is.
  std::vector<Bytes> kits;
  for (int k = 0; k < TritonImage::kMaxDrumKits; ++k) kits.push_back(image.DrumKit(k));
  return kits;
}

// The drum parameter changes (function 53h) the program sent, as
// (parameter, value) pairs.
std::vector<std::pair<int, int>> SentDrumChanges(const StandInSession& s) {
  // A value travels as two 7-bit halves, and 8192 and above stand for negatives: 7F 7D is 127 *
  // 128 + 125 = 16381, less 16384 gives -3.
  std::vector<std::pair<int, int>> out;
  for (const Bytes& m : s.SentWith(0x53)) {
    int v = rec::Get(m, 10) * 128 + rec::Get(m, 11);
    if (v >= 8192) v -= 16384;
    out.emplace_back(rec::Get(m, 9), v);
  }
  return out;
}

// One call must do both halves of an edit. The message carries kit 03, key 24h (36), parameter 05
// and -3 as 7F 7D, while the image keeps the same -3 as the single byte FD, in key byte 6.
TEST(DrumKitModel, SendDrumParameterSendsAndStores) {
  StandInSession s(kModelTriton);
  ASSERT_EQ(s.app.Image().PutDrumKit(3, NamedKit("Three")), "");
  s.app.Midi().SendDrumParameter(3, 36, 5, -3);
  ASSERT_EQ(s.SentWith(0x53).size(), 1u);
  EXPECT_EQ(ToHex(s.SentWith(0x53)[0]), "F0 42 30 50 53 03 24 00 05 7F 7D F7");
  EXPECT_EQ(KeyByte(s.app, 3, 36, 6), 0xFD);
}

TEST(DrumKitModel, BodiesWriteTheirFieldsOnly) {
  struct Case {
    // The value under test is high * 128 + low, as it comes in the message.
    int parameter, high, low;
    int before;  // the key byte's value before the change
    int byte;    // key byte written
    int after;
    int byte2 = 0, after2 = 0;  // a second byte (sample numbers)
  };
  // Sample numbers split into two bytes, high one first: 2 * 128 + 44 = 300 = 012Ch gives 01 in
  // byte 15 and 2C in byte 16. Switches share a byte, so their rows start from other bits already
  // set: F2 becomes F3 for parameter 2, and FF becomes FD when parameter 3 clears bit 1. Parameter
  // numbers and byte numbers do not run in step, so each row names its byte.
  const Case cases[] = {
      {12, 2, 44, 0, 15, 0x01, 16, 0x2C},  // 300
      {12, 7, 104, 0, 15, 0x03, 16, 0xE8},  // 1000
      {1, 2, 5, 0, 3, 0x01, 4, 0x05},       // 261
      {0, 0, 3, 0, 1, 3},
      {11, 0, 7, 0, 13, 7},
      {2, 0, 1, 0xF2, 2, 0xF3},
      {3, 0, 0, 0xFF, 2, 0xFD},
      {13, 0, 1, 0x00, 14, 0x01},
      {14, 0, 1, 0x01, 14, 0x03},
      {28, 0, 1, 0x05, 30, 0x07},
      {28, 0, 0, 0x07, 30, 0x05},
      {30, 0, 1, 0xF0, 30, 0xF8},
      {9, 0x7F, 0x6C, 0, 10, 0xEC},  // -20
      {18, 0, 12, 0, 20, 12},
      {22, 0, 64, 0, 25, 64},
      {26, 0, 127, 0, 29, 127},
      {31, 0, 100, 0, 31, 100},
  };
  for (const Case& c : cases) {
    StandInSession s(kModelTriton);
    Bytes kit = NamedKit("K");
    rec::Set(kit, DrumKeyStart(40) - 1 + c.byte, c.before);
    ASSERT_EQ(s.app.Image().PutDrumKit(2, kit), "");
    // Copied after the starting value is written, so the count below sees only what the call
    // changed.
    const Bytes untouched = kit;
    // The body starts after the function byte: kit, key, a zero, parameter, high half, low half.
    s.app.Drums().ApplyDrumKitParameterChange(rec::Of({2, 40, 0, c.parameter, c.high, c.low}));
    EXPECT_EQ(KeyByte(s.app, 2, 40, c.byte), c.after) << c.parameter;
    if (c.byte2) {
      EXPECT_EQ(KeyByte(s.app, 2, 40, c.byte2), c.after2) << c.parameter;
    }
    // Nothing else moved.
    int changed = 0;
    const Bytes& now = s.app.Image().DrumKit(2);
    for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] != untouched[i];
    // An upper bound is enough here, because the target bytes are already checked for their exact
    // values; this catches a write that spills into a neighbour.
    EXPECT_LE(changed, c.byte2 ? 2 : 1) << c.parameter;
  }
}

TEST(DrumKitModel, OutOfRangeBodiesChangeNothing) {
  StandInSession s(kModelTritonLE);
  // Fills the 24 user kits, 0-23, and the nine GM kits, 24-32, so that a write to either kind
  // would show in the comparison.
  for (int k = 0; k <= 32; ++k) ASSERT_EQ(s.app.Image().PutDrumKit(k, NamedKit("K")), "");
  const std::vector<Bytes> before = Kits(s.app.Image());
  const Bytes bodies[] = {
      rec::Of({24, 36, 0, 4, 0, 5}),   // a GM kit of the LE
      rec::Of({5, 128, 0, 4, 0, 5}),   // key above 127
      rec::Of({5, 36, 0, 32, 0, 5}),   // parameter above 31
      rec::Of({5, 36, 0, 4, 0}),       // short body
  };
  // The bodies run one after another against one snapshot, so the single comparison below covers
  // them all.
  for (const Bytes& b : bodies) s.app.Drums().ApplyDrumKitParameterChange(b);
  EXPECT_TRUE(Kits(s.app.Image()) == before);
}

TEST(DrumKitModel, FactoryKitsLoadAndName) {
  const auto path = test::InstrumentFile("Factory_Triton.PCG");
  if (path.empty()) GTEST_SKIP() << "instrument files absent";
  std::ifstream in(path, std::ios::binary);
  in.seekg(575224);
  Bytes data(16 * 4112, '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  // A read that comes up short sets the stream's fail state, which ends the test before
  // half-filled data reaches the image.
  ASSERT_TRUE(in);
  StandInSession s(kModelTriton);
  // Mid counts from 1, so kit k begins at 1 + 4112 * k; kit 1 begins at 4113.
  for (int k = 0; k < 16; ++k) ASSERT_EQ(s.app.Image().PutDrumKit(k, rec::Mid(data, 1 + 4112 * k, 4112)), "");
  EXPECT_EQ(GetDrumKitName(s.app.Image(), s.app.Profile(), 0), "000 Standard Kit    ");
  EXPECT_EQ(GetDrumKitName(s.app.Image(), s.app.Profile(), 15), "015 01/W Producer's ");
  const Bytes key36 = DrumKeyRecordOf(s.app.Image().DrumKit(0), 36);
  const std::string rom0 = " ROM:" + s.app.State().Names.DrumSampleNames.Name(0, 0);
  // Both samples of this key are ROM number 0, so the same text stands on each side of the bar.
  EXPECT_EQ(s.app.Drums().GetKeySampleNames(key36), rom0 + " | " + rom0);
  EXPECT_EQ(rom0.substr(0, 9), " ROM:000 ");
  // Shown: the grid names the samples, the kit name panel the kit.
  s.app.State().Edit.CurrentDrumKit = 15;
  s.app.RunFlags().ApplyingReceivedData = true;
  s.app.Drums().ShowDrumKit();
  EXPECT_EQ(s.app.Drums().Window().KitName, "015 01/W Producer's ");
  EXPECT_EQ(s.app.Drums().Window().GridTopRow, 24);
}

// SampleText takes the memory first, then the number. An expansion board's memory is its number
// plus 2, so board 7 is memory 9; its four samples are 0-3, and 4 is the first number without a
// name. A number or memory outside the tables must still give a text, the bare number with no
// trailing space, up to the largest values one and two bytes can hold.
TEST(DrumKitModel, SampleTextsKeepToTheTables) {
  StandInSession s(kModelTritonStudio);
  DrumKits& d = s.app.Drums();
  EXPECT_EQ(d.SampleText(0, 412).substr(0, 9), " ROM:412 ");   // the last ROM number has its name
  EXPECT_EQ(d.SampleText(0, 413), " ROM:413");
  EXPECT_EQ(d.SampleText(10, 138), " EXB:138 Conga02-Hs-EX9 2\"");
  EXPECT_EQ(d.SampleText(9, 4), " EXB:4");      // board 7 has four
  EXPECT_EQ(d.SampleText(2, 0), " EXB:0");      // board 0 has no drum samples
  EXPECT_EQ(d.SampleText(14, 5), " EXB:5");     // no such memory
  EXPECT_EQ(d.SampleText(255, 65535), " EXB:65535");
}

TEST(DrumKitModel, OneByOneReceiveAsksForEveryUserKitAndEnds) {
  for (int model : {kModelTritonLE, kModelTritonStudio}) {
    StandInSession s(model);
    ReceiveRun& run = s.app.Transfer().Receive();
    int closed = 0;
    // A counter rather than a flag, so that a run asking to close twice fails the test.
    run.CloseRequested = [&closed] { ++closed; };
    run.SmallDumps = true;
    run.Start_Receive(kReceiveDrumKits);
    s.Pump();
    const auto requests = s.SentWith(0x0D);
    // Number of the last kit asked for; numbering starts at 0, so 24 requests are expected for the
    // LE and 127 for the Studio.
    const int last = model == kModelTritonLE ? 23 : 126;
    ASSERT_EQ(static_cast<int>(requests.size()), last + 1) << model;
    for (int k = 0; k <= last; ++k) EXPECT_EQ(rec::Get(requests[static_cast<std::size_t>(k)], 7), k) << model;
    EXPECT_EQ(closed, 1) << model;
    EXPECT_FALSE(run.Running());
    EXPECT_TRUE(s.app.Image().DrumKit(last) == s.standIn.Image.DrumKit(last));
    // The Studio's kits past 126 cannot be asked for one at a time: said,
    // never passed over as received.
    if (model == kModelTritonStudio) {
      ASSERT_EQ(s.prompts.Messages.size(), 1u);
      EXPECT_EQ(s.prompts.Messages[0],
                "Drum kits 127-143 were not received: one kit at a time, the Triton Studio is asked for kits up to "
                "126 only.\nReceive the drum kits without Small Dumps to get them all.");
    } else {
      // The text after << is evaluated only when the check fails, and then the list has a first
      // message, so the index is valid.
      EXPECT_TRUE(s.prompts.Messages.empty()) << s.prompts.Messages[0];
    }
  }
}

TEST(DrumKitModel, AllKitsReceiveFillsShowsAndStores) {
  StandInSession s(kModelTritonStudio);
  ReceiveRun& run = s.app.Transfer().Receive();
  run.SmallDumps = false;
  // The last user kit is made current before the run, so the window can show its new name only if
  // the receive reached the end of the bank and refreshed the display.
  s.app.State().Edit.CurrentDrumKit = 143;
  run.Start_Receive(kReceiveDrumKits);
  s.Pump();
  for (int k : {0, 100, 143})
    EXPECT_TRUE(s.app.Image().DrumKit(k) == s.standIn.Image.DrumKit(k)) << k;
  EXPECT_EQ(s.app.Drums().Window().KitName, GetDrumKitName(s.app.Image(), s.app.Profile(), 143));
  Bytes store;
  std::ifstream in(s.dir.path() / "tstdrk.dat", std::ios::binary);
  store.assign(std::istreambuf_iterator<char>(in), {});
  // The store holds all 144 user kits back to back, not just those compared above.
  EXPECT_EQ(store.size(), 144u * 4112u);
  // A flag left set would keep later displays and edits from being sent.
  EXPECT_FALSE(s.app.RunFlags().ApplyingReceivedData);
}

TEST(DrumKitModel, ShortAllKitsDumpReplacesOnlyTheKitsItHolds) {
  StandInSession s(kModelTriton);
  for (int k = 0; k < 64; ++k) ASSERT_EQ(s.app.Image().PutDrumKit(k, NamedKit("Old")), "");
  // Two whole kits and a tail too short to be a third: 2 * 4112 + 100 = 8324 bytes.
  const Bytes data = s.standIn.Image.DrumKit(0) + s.standIn.Image.DrumKit(1) + Bytes(100, 'x');
  Bytes message = s.app.Profile().SysExHeader + rec::Of({0x52, 0, 0, 0}) + EncodeBankData(data) + rec::Of({0xF7});
  s.app.Receive().ReceiveSysEx(message);
  EXPECT_TRUE(s.app.Image().DrumKit(1) == s.standIn.Image.DrumKit(1));
  // Kit 2 is where the 100 loose bytes would land, so it shows that a partial kit is not written;
  // kit 63 checks the far end of the bank.
  EXPECT_TRUE(s.app.Image().DrumKit(2) == NamedKit("Old"));
  EXPECT_TRUE(s.app.Image().DrumKit(63) == NamedKit("Old"));
  EXPECT_EQ(s.prompts.Messages, std::vector<std::string>{
                                    "The received drum kit bank dump holds 2 drum kits and 100 bytes more; the Triton "
                                    "KBD has 64.\nDrum kits 000-001 were taken; 002-063 were left as they were; the 100 "
                                    "bytes after them were left out."});
}

// Starts each test with user kit 4 shown at key 38 and an empty record of sent messages, so
// whatever is sent later comes from the test's own call.
class PasteTest : public ::testing::Test {
 protected:
  PasteTest() : s(kModelTriton) {
    // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_EQ(s.app.Image().PutDrumKit(4, NamedKit("Paste")), "");
    s.app.State().Edit.CurrentDrumKit = 4;
    s.app.Drums().CurrentDrumKey = 38;
    // Set only while the kit is shown, which would otherwise send the key's switches, then cleared
    // so that the edits under test do go out.
    s.app.RunFlags().ApplyingReceivedData = true;
    s.app.Drums().ShowDrumKit();
    s.app.RunFlags().ApplyingReceivedData = false;
    s.link.Sent.clear();
  }
  StandInSession s;
};

// The order of the messages is checked as well as their content. Samples and switches are sent
// even when their value is 0, while a slider is sent only when it moves: transpose and pan appear
// in the list, and the levels, left at 0, do not.
TEST_F(PasteTest, SendsSamplesThenSwitchesAndChangedSliders) {
  Bytes key(32, '\0');
  rec::Set(key, 1, 1);      // RAM
  rec::Set(key, 3, 0x01);
  rec::Set(key, 4, 0x05);   // sample 261
  rec::Set(key, 13, 0);
  rec::Set(key, 16, 40);
  rec::Set(key, 6, 0xFD);   // transpose -3
  rec::Set(key, 25, 64);    // pan CNT
  rec::Set(key, 31, 1);     // velocity switch at its minimum: no change
  s.app.Drums().PasteDrumKey(key);
  const std::vector<std::pair<int, int>> expected = {
      {0, 1}, {1, 261}, {11, 0}, {12, 40},          // the samples
      {2, 0}, {3, 0}, {5, -3},                      // high layer: switches, changed sliders
      {13, 0}, {14, 0}, {22, 64},                   // low layer and pan
      {27, 0}, {28, 0}, {29, 0}, {30, 0},           // key switches
  };
  EXPECT_EQ(SentDrumChanges(s), expected);
  // The image must take the whole 32-byte key, including bytes such as 31 for which no message was
  // sent.
  EXPECT_EQ(DrumKeyRecordOf(s.app.Image().DrumKit(4), 38), key);
  EXPECT_EQ(s.app.Drums().Page().Label[1], " RAM:" + s.app.State().Names.DrumSampleNames.Name(261, 1));
  EXPECT_EQ(s.app.Drums().Page().Label[5], "-3");
}

// A key of 31 or 33 bytes is dropped without a word, while a key of the right size pasted onto GM
// kit 64 brings a message. The last check covers all three calls: none sends anything.
TEST_F(PasteTest, RefusedForGmKitsAndWrongSizes) {
  s.app.Drums().PasteDrumKey(Bytes(31, '\0'));
  s.app.Drums().PasteDrumKey(Bytes(33, '\0'));
  EXPECT_TRUE(s.prompts.Messages.empty());
  s.app.State().Edit.CurrentDrumKit = 64;
  s.app.Drums().PasteDrumKey(Bytes(32, '\0'));
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], "Current Drum Kit is not a User Drum Kit!\nSelect User Drum Kit first.");
  EXPECT_TRUE(s.SentWith(0x53).empty());
}

TEST_F(PasteTest, ReceivedChangeForAnotherKeyMovesThePage) {
  s.app.Receive().ReceiveSysEx(s.app.Profile().SysExHeader + rec::Of({0x53, 4, 50, 0, 9, 0x7F, 0x6C, 0xF7}));
  // Receiving only queues the change; the timer's tick applies it, so without this call the page
  // would still stand at key 38.
  s.app.Receive().Road().DmParTmr().OnTick();
  EXPECT_EQ(s.app.Drums().CurrentDrumKey, 50);
  EXPECT_EQ(s.app.Drums().Window().GridRow, 50);
  EXPECT_EQ(s.app.Drums().Page().Slider[9], -20);
  EXPECT_EQ(s.app.Drums().Page().Label[9], "-20");
  // Key 36 is C2, so 50, fourteen semitones higher, is D3.
  EXPECT_EQ(s.app.Drums().Page().KeyLabel, "D3");
  EXPECT_TRUE(s.SentWith(0x53).empty());
}

// This is why callers set ApplyingReceivedData around a display: without it, merely showing a key
// sends its on/off parameters back to the instrument. Sliders stay silent because their values do
// not change.
TEST_F(PasteTest, ShowingAKeyWithTheFlagClearSendsTheEightSwitches) {
  s.app.Drums().Page().Show_Drum(s.app.Drums().CurrentKeyRecord());
  const auto sent = SentDrumChanges(s);
  std::vector<int> parameters;
  for (const auto& p : sent) parameters.push_back(p.first);
  EXPECT_EQ(parameters, (std::vector<int>{2, 3, 13, 14, 27, 28, 29, 30}));
}

TEST_F(PasteTest, ValueLabelsCycleTheirSliderButLevelsDoNot) {
  DrumKeyPage& page = s.app.Drums().Page();
  page.LabelClicked(4);
  page.LabelClicked(15);
  EXPECT_TRUE(s.SentWith(0x53).empty());
  page.LabelClicked(23);  // bus 0 (its minimum) goes to the middle, 6
  ASSERT_EQ(SentDrumChanges(s).size(), 1u);
  EXPECT_EQ(SentDrumChanges(s)[0], std::make_pair(23, 6));
  EXPECT_EQ(KeyByte(s.app, 4, 38, 26), 6);
  // The panel shows the bus by its name, so stored value 6 reads "1".
  EXPECT_EQ(page.Label[23], "1");
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// The editor holds its user kits, as the store read at a start does: the
// key page edits only a kit the editor holds.
void HoldUserKits(StandInSession& s) {
  // A fatal failure here leaves only this helper; the calling test goes on.
  ASSERT_EQ(s.app.Image().PutDrumKits(
                std::vector<Bytes>(static_cast<std::size_t>(s.app.Profile().UserDrumKitCount()), MakeEmptyDrumKitData())),
            "");
}

// The program parameter changes (41h) sent: group 2, parameter 1 values.
std::vector<int> SentProgramKitValues(const StandInSession& s) {
  // Read without a sign, since kit values are not negative: halves 0 and 109 give 109. Other
  // program parameters sent along the way are skipped.
  std::vector<int> out;
  for (const Bytes& m : s.SentWith(0x41))
    if (rec::Get(m, 8) == 2 && rec::Get(m, 10) == 1) out.push_back(rec::Get(m, 11) * 128 + rec::Get(m, 12));
  return out;
}

TEST(DrumKitsWindow, KitChoiceSendsTheProgramsKitValue) {
  struct Case {
    int model, list, index, kit, value;
    bool enabled;
  };
  // List 0 holds the user kits and list 1 the GM kits, which are numbered after them: LE index 8
  // is kit 24 + 8 = 32. The value sent can differ from the kit number on the Studio, where 64-72
  // mean the nine GM kits: kit 144 sends 64, and user kit 100 moves up by nine to 109.
  const Case cases[] = {
      {kModelTritonStudio, 0, 100, 100, 109, true},
      {kModelTritonStudio, 1, 0, 144, 64, false},
      {kModelTritonStudio, 0, 63, 63, 63, true},
      {kModelTriton, 1, 0, 64, 64, false},
      {kModelTritonLE, 1, 8, 32, 32, false},
  };
  for (const Case& c : cases) {
    StandInSession s(c.model);
    HoldUserKits(s);
    DrumKits& d = s.app.Drums();
    // Must come before KitChosen, which gets only a row number and relies on the list opened here
    // to know which kit it means.
    d.KitListButton(c.list);
    EXPECT_TRUE(d.Window().KitListVisible);
    d.KitChosen(c.index);
    EXPECT_EQ(s.app.State().Edit.CurrentDrumKit, c.kit) << c.model;
    EXPECT_EQ(SentProgramKitValues(s), std::vector<int>{c.value}) << c.model << " " << c.kit;
    EXPECT_EQ(d.Page().Enabled, c.enabled) << c.model;
    EXPECT_FALSE(d.Window().KitListVisible);
    EXPECT_TRUE(s.SentWith(0x53).empty());  // showing the kit sent nothing
  }
}

TEST(DrumKitsWindow, GmListAndRename) {
  StandInSession s(kModelTriton);
  DrumKits& d = s.app.Drums();
  d.KitListButton(1);
  ASSERT_EQ(d.Window().KitList.size(), 9u);
  EXPECT_EQ(d.Window().KitList.front(), "64 (GM) STANDARD");
  EXPECT_EQ(d.Window().KitList.back(), "72 (GM) SFX");
  d.KitListButton(1);  // the same list again toggles it
  EXPECT_FALSE(d.Window().KitListVisible);

  ASSERT_EQ(s.app.Image().PutDrumKit(0, NamedKit("Old Name")), "");
  s.app.State().Edit.CurrentDrumKit = 0;
  s.app.RunFlags().ApplyingReceivedData = true;
  d.ShowDrumKit();
  s.app.RunFlags().ApplyingReceivedData = false;
  EXPECT_EQ(d.RenameText(), "Old Name        ");
  // Twenty characters go in and the first sixteen are kept; an empty name below becomes sixteen
  // spaces, so the field never changes length.
  d.RenameDone("A Twenty Char Name!!");
  EXPECT_EQ(rec::Mid(s.app.Image().DrumKit(0), 1, 16), "A Twenty Char Na");
  EXPECT_EQ(d.Window().KitName, "000 A Twenty Char Na");
  d.RenameDone("");
  EXPECT_EQ(rec::Mid(s.app.Image().DrumKit(0), 1, 16), std::string(16, ' '));
  // Renaming stays in the editor: this looks at all messages, not only drum changes.
  EXPECT_TRUE(s.link.Sent.empty());
}

TEST(DrumVoice, ListsAndChoices) {
  StandInSession s(kModelTriton);
  test::TempDir other;
  DrumKits& d = s.app.Drums();
  ASSERT_EQ(s.app.Image().PutDrumKit(1, test::FormedDrumKit(1)), "");
  s.app.State().Edit.CurrentDrumKit = 1;
  d.CurrentDrumKey = 36;
  d.VoiceLoaded();
  ASSERT_EQ(d.Voice().Entries.size(), 413u);  // ROM 000-412
  EXPECT_EQ(d.Voice().Boards.size(), 12u);
  d.FillAZ();
  // Finds a row by the number at its end, so it works in whichever order the list stands, then
  // returns what choosing that row sent. Numbers are padded to four places, as in "[040 ]" and
  // "[1000]".
  auto chosen = [&](const std::string& tail) {
    // The length test comes first because subtracting a longer tail from a shorter entry would
    // wrap round to a huge position.
    for (std::size_t i = 0; i < d.Voice().Entries.size(); ++i)
      if (d.Voice().Entries[i].size() >= tail.size() &&
          d.Voice().Entries[i].compare(d.Voice().Entries[i].size() - tail.size(), tail.size(), tail) == 0) {
        s.link.Sent.clear();
        d.ChooseEntry(static_cast<int>(i));
        return SentDrumChanges(s);
      }
    // With no such row the result is empty, which fails the caller's comparison.
    return std::vector<std::pair<int, int>>{};
  };
  using Pairs = std::vector<std::pair<int, int>>;
  EXPECT_EQ(chosen("[040 ]"), (Pairs{{0, 0}, {1, 40}}));
  EXPECT_EQ(chosen("[412 ]"), (Pairs{{0, 0}, {1, 412}}));
  // The tag decides which layer a choice goes to: here parameters 11 and 12, the low layer,
  // instead of 0 and 1 as above. The caption's [LOW] follows it too.
  d.Voice().Tag = "12";
  d.VoiceButton(1);  // RAM, by number
  EXPECT_EQ(d.Voice().Entries.size(), 4000u);
  d.FillAZ();
  EXPECT_EQ(chosen("[1000]"), (Pairs{{11, 1}, {12, 1000}}));
  EXPECT_EQ(d.VoiceCaption(), "Drum Voice C2 [LOW]");
  // A board: its named samples only.
  d.ChooseBoard(7);
  EXPECT_EQ(d.Voice().Memory, 9);
  EXPECT_EQ(d.Voice().Entries.size(), 4u);
  // The category button follows the ROM button; the sort button disables it.
  d.VoiceButton(0);
  EXPECT_TRUE(d.Voice().CategoryButtonEnabled);
  d.VoiceButton(2);
  EXPECT_FALSE(d.Voice().CategoryButtonEnabled);
  d.FillAZ();
  // A category is reached by its row in number order, so choosing one drops the alphabetical order
  // and scrolls to row 40, which is sample 040.
  d.ChooseCategory(1);
  EXPECT_FALSE(d.Voice().SortedAZ);
  EXPECT_EQ(d.Voice().TopIndex, 40);
}

// The LE must lack both the way in and the content: the board button is hidden and the list behind
// it is empty.
TEST(DrumVoice, NoBoardsOnTheLe) {
  StandInSession s(kModelTritonLE);
  s.app.Drums().VoiceLoaded();
  EXPECT_FALSE(s.app.Drums().Voice().BoardButtonVisible);
  EXPECT_TRUE(s.app.Drums().Voice().Boards.empty());
}

TEST(DrumKitsWindow, ReceiveCurrentKitOnlyForAddressableUserKits) {
  StandInSession s(kModelTritonStudio);
  DrumKits& d = s.app.Drums();
  // One kit of each kind: 5 can be asked for and sent; 130 is a user kit past 126, so it can be
  // sent but not asked for singly; 144 is the first GM kit and allows neither.
  for (int kit : {5, 130, 144}) {
    s.app.State().Edit.CurrentDrumKit = kit;
    const DrumMidiMenu m = d.PrepareMidiMenu();
    EXPECT_EQ(m.ReceiveCurrent.Enabled, kit == 5) << kit;
    EXPECT_EQ(m.TransmitCurrent.Enabled, kit != 144) << kit;
  }
  s.app.State().Edit.CurrentDrumKit = 5;
  EXPECT_EQ(d.PrepareMidiMenu().TransmitCurrent.Caption, "&Transmit " + GetDrumKitName(s.app.Image(), s.app.Profile(), 5) + " Drum Kit");
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(DrumKitsWindow, EditMenuCopiesAndPastes) {
  StandInSession s(kModelTriton);
  DrumKits& d = s.app.Drums();
  ASSERT_EQ(s.app.Image().PutDrumKit(1, NamedKit("One")), "");
  ASSERT_EQ(s.app.Image().PutDrumKit(2, NamedKit("Two")), "");
  s.app.State().Edit.CurrentDrumKit = 1;
  // The menu is a snapshot of the moment it is prepared, so it is prepared again after each change
  // of kit or clipboard.
  DrumEditMenu m = d.PrepareEditMenu();
  EXPECT_FALSE(m.PasteKit.Enabled);
  EXPECT_FALSE(m.PasteSound.Enabled);
  EXPECT_EQ(m.CopyKit.Caption, "Copy <001 One             > Drum &Kit");
  d.CopyDrumKit();
  d.CopyDrumSound();
  s.app.State().Edit.CurrentDrumKit = 2;
  m = d.PrepareEditMenu();
  EXPECT_TRUE(m.PasteKit.Enabled);
  EXPECT_EQ(m.PasteKit.Caption, "Paste <One             > &Drum Kit");
  EXPECT_TRUE(m.PasteSound.Enabled);
  s.prompts.Answers = {false};  // do not send it
  // The paste changes the image before the question is asked, so refusing to send still leaves kit
  // 2 replaced. The name is copied too, which is why the question already says "002 One".
  d.PasteDrumKit();
  EXPECT_TRUE(s.app.Image().DrumKit(2) == s.app.Image().DrumKit(1));
  EXPECT_EQ(s.prompts.Questions.back(), "Send Drum Kit 002 One              to Triton KBD?");
  // A GM kit takes nothing.
  s.app.State().Edit.CurrentDrumKit = 64;
  m = d.PrepareEditMenu();
  EXPECT_FALSE(m.PasteKit.Enabled);
  EXPECT_FALSE(m.CopyKit.Enabled);
  EXPECT_FALSE(m.CopyFromRom.Enabled);
  // A copy, not a reference, so the comparison would notice a change. The calls are made although
  // the menu disables them, as the model itself must refuse.
  const Bytes gm = s.app.Image().DrumKit(64);
  d.PasteDrumKit();
  d.CopyFromRomKit(0);
  EXPECT_TRUE(s.app.Image().DrumKit(64) == gm);
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST(DrumKitsWindow, ProgramEditorButtonAsksForAUserKitAndRefusesGmKits) {
  StandInSession s(kModelTritonStudio);
  HoldUserKits(s);
  DrumKits& d = s.app.Drums();
  // GM kit 146 is the third after the 144 user kits. It is still shown by name, but its page is
  // locked.
  s.app.State().Edit.CurrentDrumKit = 146;
  d.OpenFromProgramEditor();
  ASSERT_EQ(s.prompts.Messages.size(), 1u);
  EXPECT_EQ(s.prompts.Messages[0], "Current Drum Kit is ROM Drumkit!\nSelect User Drum Kit to edit.");
  EXPECT_FALSE(d.Page().Enabled);
  EXPECT_EQ(d.Window().KitName, "146 (GM) POWER");

  s.app.State().Edit.CurrentDrumKit = 12;
  d.OpenFromProgramEditor();
  EXPECT_TRUE(d.Page().Enabled);
  // Opening a user kit does not ask for it at once: the request goes out when the send timer
  // ticks, here by hand. Exactly one request in the whole session also shows that the GM kit above
  // was never asked for.
  auto& timer = static_cast<ManualTimer&>(s.app.Transfer().DrumKitWindow().SendTimer());
  ASSERT_TRUE(timer.Tick());
  ASSERT_EQ(s.SentWith(0x0D).size(), 1u);
  EXPECT_EQ(rec::Get(s.SentWith(0x0D)[0], 7), 12);
  s.Pump();  // the kit arrives and is shown
  EXPECT_TRUE(s.app.Image().DrumKit(12) == s.standIn.Image.DrumKit(12));
  EXPECT_EQ(d.Window().KitName, GetDrumKitName(s.app.Image(), s.app.Profile(), 12));
  // Still the one message from the GM kit: opening and receiving a user kit adds none.
  EXPECT_TRUE(s.prompts.Messages.size() == 1u);
}

}  // namespace
}  // namespace pel
