/*
 * Checks parameter and type changes made through the application, where a change reaches both the
 * effect block and the view of an open effect window. A test usually opens a slot, calls
 * ShowMfxType so that the slot gets a view, makes a change and then compares the view with a
 * second model filled afresh from the block. The order matters, since the open flag alone creates
 * no view. The ApplyingReceivedData flag decides whether slider values follow a change; the texts
 * follow either way.
 */
#include "effects/mfx_slot.h"

#include <gtest/gtest.h>

#include "app/application.h"
#include "effect_tables/mfx_descriptor.h"
#include "effects/effect_windows.h"
#include "effects/mfx_default_blocks.h"
#include "program/name_tables.h"
#include "support/test_paths.h"

namespace pel {
namespace {

// For example, -240 becomes 16144, which is sent as hi 126 and lo 16.
std::pair<int, int> Pair(int v) {
  const int u = v < 0 ? v + 16384 : v;
  return {u / 128, u % 128};
}

// Gives 24 bytes; tests on slots 5 and 6 use the bare 20-byte default block of a master effect
// instead.
Bytes InsertBlock(int type) { return GetDefaultMfxBlock(type) + rec::Of({64, 2, 90, 100}); }

class MfxSlotRoad : public ::testing::Test {
 protected:
  // The type names are loaded here because the caption tests expect them, as in "  047 St. Dynamic
  // Delay".
  MfxSlotRoad() : app(dir.path(), {}, &prompts) { LoadEffectTypeNames(app.State().Names); }

  // Sets the open flag only; Window(slot) stays null until ShowMfxType has run for the slot.
  void Open(int slot) { app.Windows().SetOpen(EffectWindowId(slot), true); }
  EffectWindowView* Window(int slot) { return app.State().EffectWindows.Existing(slot); }
  void Set(Bytes& block, int slot, int param, int value) {
    const auto [hi, lo] = Pair(value);
    SetMfxParameter(app, block, slot, param, hi, lo);
  }

  // The folder and the prompts are declared before the application, which is built from them, so
  // they also outlive it when the fixture is destroyed.
  test::TempDir dir;
  RecordingPrompts prompts;
  Application app;
};

// The value text that a window shows for a descriptor.
std::string ShownText(const MfxWindowModel& w, const MfxParamDescriptor& d) {
  // The wet/dry parameters have a panel of their own, and the rest use the row of their parameter
  // number. ThreePart is tested first, so a three-part descriptor goes to its row whatever its
  // name.
  if (!d.ThreePart() && d.name == kMfxWetDryLevel) return w.wetDry.levelText;
  if (!d.ThreePart() && d.name == kMfxWetDrySource) return w.wetDry.sourceCaption;
  if (!d.ThreePart() && d.name == kMfxWetDryAmount) return w.wetDry.amountText;
  return w.rows[d.param].valueText;
}
// The wet/dry source has no case here, since the view holds a caption for it and no number;
// callers must leave it out.
int ShownValue(const MfxWindowModel& w, const MfxParamDescriptor& d) {
  if (!d.ThreePart() && d.name == kMfxWetDryLevel) return w.wetDry.levelValue;
  if (!d.ThreePart() && d.name == kMfxWetDryAmount) return w.wetDry.amountValue;
  return w.rows[d.param].value;
}

TEST_F(MfxSlotRoad, AChangeIsPackedAndShownWithItsValueText) {
  Open(2);
  Bytes block = InsertBlock(14);
  ShowMfxType(app, block, 2, 14);
  ASSERT_TRUE(Window(2));
  // A reference to the live view, so each later change can be read through it without fetching the
  // window again.
  const MfxWindowModel& w = Window(2)->Params;

  // Without this flag the texts would change but the value checks below would fail.
  app.RunFlags().ApplyingReceivedData = true;
  Set(block, 2, 0, 1);  // one bit
  EXPECT_EQ(w.rows[0].valueText, "ON");
  Set(block, 2, 1, 448);  // two bytes
  EXPECT_EQ(w.rows[1].valueText, "44.8 KHz");
  EXPECT_EQ(w.rows[1].value, 448);
  Set(block, 2, 8, -100);  // signed
  EXPECT_EQ(w.rows[8].valueText, "-100");
  Set(block, 2, 3, -240);  // nine bits, signed
  EXPECT_EQ(w.rows[3].valueText, "-48.0 KHz");
  EXPECT_EQ(w.rows[3].value, -240);
  Set(block, 2, 9, 30);
  EXPECT_EQ(w.wetDry.levelText, "30:70");
  EXPECT_EQ(w.wetDry.levelValue, 30);
  Set(block, 2, 10, 31);
  EXPECT_EQ(w.wetDry.sourceCaption, "Tempo");
  Set(block, 2, 11, -50);
  EXPECT_EQ(w.wetDry.amountText, "-50");
  EXPECT_EQ(w.wetDry.amountValue, -50);

  // Filled again from the block, the window shows the same.
  MfxWindowModel refilled;
  // This second road starts from the packed bytes alone, so a text that was shown but never stored
  // would differ here.
  FillMfxWindow(refilled, block, 14, EffectValueFormatters());
  for (int r : {0, 1, 3, 8}) EXPECT_EQ(refilled.rows[r].valueText, w.rows[r].valueText) << r;
  EXPECT_EQ(refilled.wetDry.levelText, "30:70");
  EXPECT_EQ(refilled.wetDry.sourceCaption, "Tempo");
  EXPECT_EQ(refilled.wetDry.amountText, "-50");
}

TEST_F(MfxSlotRoad, SlidersFollowOnlyWhileReceivedDataAreApplied) {
  Open(5);
  Bytes block = GetDefaultMfxBlock(14);
  ShowMfxType(app, block, 5, 14);
  const MfxWindowModel& w = Window(5)->Params;
  // Copied as numbers, because w refers to the live view and would change along with it.
  const int rowBefore = w.rows[3].value;
  const int amountBefore = w.wetDry.amountValue;
  app.RunFlags().ApplyingReceivedData = false;
  Set(block, 5, 3, 228);
  Set(block, 5, 11, -10);
  EXPECT_EQ(w.rows[3].valueText, "45.6 KHz");
  EXPECT_EQ(w.rows[3].value, rowBefore);
  EXPECT_EQ(w.wetDry.amountText, "-10");
  EXPECT_EQ(w.wetDry.amountValue, amountBefore);
  // The source caption follows even with the flag off, as the value texts do.
  Set(block, 5, 10, 6);
  EXPECT_EQ(w.wetDry.sourceCaption, "Velocity");
}

// For every descriptor of every type, a change through the road shows the
// same text and value as the window filled again from the packed block.
TEST_F(MfxSlotRoad, EveryParameterShowsWhatTheBlockThenHolds) {
  Open(0);
  app.RunFlags().ApplyingReceivedData = true;
  for (int type = 1; type <= kHighestMfxType; ++type) {
    for (const MfxParamDescriptor& d : MfxDescriptorsOf(type)) {
      // Both ends and the middle are tried, so a range of -100 to 100 gives -100, 100 and 0; the
      // ends would show a sign or width error.
      for (int v : {int(d.min), int(d.max), (d.min + d.max) / 2}) {
        // A new block for each value keeps an earlier change from hiding a wrong one.
        Bytes block = InsertBlock(type);
        ShowMfxType(app, block, 0, type);
        Set(block, 0, d.param, v);
        const MfxWindowModel& w = Window(0)->Params;
        MfxWindowModel refilled;
        FillMfxWindow(refilled, block, type, EffectValueFormatters());
        EXPECT_EQ(ShownText(w, d), ShownText(refilled, d))
            << "type " << type << " p" << int(d.param) << " value " << v;
        if (!(d.name == kMfxWetDrySource)) {
          EXPECT_EQ(ShownValue(w, d), v) << "type " << type << " p" << int(d.param);
        }
      }
    }
  }
}

TEST_F(MfxSlotRoad, AClosedWindowLeavesTheViewAlone) {
  Bytes block = InsertBlock(14);
  Open(1);
  ShowMfxType(app, block, 1, 14);
  // Closing clears the flag but keeps the view, so the old text can still be compared below.
  app.Windows().SetOpen(EffectWindowId(1), false);
  const std::string before = Window(1)->Params.rows[1].valueText;
  Set(block, 1, 1, 448);
  EXPECT_EQ(Window(1)->Params.rows[1].valueText, before);
  MfxWindowModel refilled;
  FillMfxWindow(refilled, block, 14, EffectValueFormatters());
  EXPECT_EQ(refilled.rows[1].valueText, "44.8 KHz");
}

TEST_F(MfxSlotRoad, AnOpenFlagWithoutAWindowWritesNowhere) {
  // No ShowMfxType follows, so the slot is marked open but has no view to write to.
  Open(3);
  Bytes block = InsertBlock(14);
  Set(block, 3, 1, 448);
  EXPECT_EQ(Window(3), nullptr);
  MfxWindowModel refilled;
  FillMfxWindow(refilled, block, 14, EffectValueFormatters());
  EXPECT_EQ(refilled.rows[1].valueText, "44.8 KHz");
  // A slot outside 0-6 still takes the value into its block.
  Set(block, 9, 1, 100);
  // The 100 just sent to slot 9 reads back as 10.0 KHz, which shows that the block took it.
  FillMfxWindow(refilled, block, 14, EffectValueFormatters());
  EXPECT_EQ(refilled.rows[1].valueText, "10.0 KHz");
}

TEST_F(MfxSlotRoad, AnUnknownTypeBeeps) {
  Open(0);
  Bytes block = InsertBlock(14);
  ShowMfxType(app, block, 0, 14);
  // A full copy, not a reference, so that it still holds the old texts and values after the
  // refused change.
  const MfxWindowModel before = Window(0)->Params;
  // The type is altered behind the window's back: the view still shows type 14 while the block now
  // says 110.
  rec::Set(block, 17, 110);
  const Bytes blockBefore = block;
  app.RunFlags().ApplyingReceivedData = true;
  Set(block, 0, 1, 448);
  EXPECT_EQ(prompts.Beeps, 1);
  EXPECT_EQ(block, blockBefore);
  EXPECT_EQ(Window(0)->Params.rows[1].valueText, before.rows[1].valueText);
  EXPECT_EQ(Window(0)->Params.rows[1].value, before.rows[1].value);
}

TEST_F(MfxSlotRoad, ATypeChangeTakesTheDefaultsAndFillsTheWindow) {
  Open(0);
  Bytes block = InsertBlock(14);
  ShowMfxType(app, block, 0, 14);
  ApplyMfxTypeChange(app, block, 0, 47, false);
  EXPECT_EQ(rec::Mid(block, 1, 20), GetDefaultMfxBlock(47));
  EXPECT_EQ(rec::Mid(block, 21, 4), rec::Of({64, 2, 90, 100}));
  const EffectWindowView& w = *Window(0);
  EXPECT_EQ(w.TypeCaption, "  047 St. Dynamic Delay");
  EXPECT_TRUE(w.EffectShown);
  MfxWindowModel expected;
  FillMfxWindow(expected, block, 47, EffectValueFormatters());
  // Comparing visibility as well as text catches rows of type 14 left showing under the new type.
  for (int r = 0; r < 24; ++r) {
    EXPECT_EQ(w.Params.rows[r].visible, expected.rows[r].visible) << r;
    EXPECT_EQ(w.Params.rows[r].valueText, expected.rows[r].valueText) << r;
  }

  ApplyMfxTypeChange(app, block, 0, 0, false);
  EXPECT_EQ(Window(0)->TypeCaption, "  000 -----");
  EXPECT_FALSE(Window(0)->EffectShown);
  for (const MfxWindowRow& r : Window(0)->Params.rows) EXPECT_FALSE(r.visible);
}

// On the Extreme the valve settings in bytes 19 and 20 of an insert effect
// survive a type change; a master effect takes all 20 bytes.
TEST_F(MfxSlotRoad, ATypeChangeOnTheExtremeKeepsAnInsertEffectsValveSettings) {
  app.RunFlags().ExtremeFeatures = true;
  Bytes block = InsertBlock(14);
  rec::Set(block, 19, 3);
  rec::Set(block, 20, 5);
  ApplyMfxTypeChange(app, block, 0, 47, false);
  EXPECT_EQ(rec::Mid(block, 1, 18), GetDefaultMfxBlock(47).substr(0, 18));
  // Bytes 19 and 20 keep 3 and 5, followed by the four routing bytes in 21 to 24.
  EXPECT_EQ(rec::Mid(block, 19, 6), rec::Of({3, 5, 64, 2, 90, 100}));

  Bytes master = GetDefaultMfxBlock(14);
  rec::Set(master, 19, 3);
  ApplyMfxTypeChange(app, master, 5, 47, false);
  EXPECT_EQ(master, GetDefaultMfxBlock(47));
}

TEST_F(MfxSlotRoad, TypesPastTheTableShowAnEmptyName) {
  Open(6);
  Bytes block = GetDefaultMfxBlock(14);
  rec::Set(block, 17, 120);
  ShowMfxType(app, block, 6, 120);
  EXPECT_EQ(Window(6)->TypeCaption, "  120 ");
  EXPECT_FALSE(Window(6)->EffectShown);
  for (const MfxWindowRow& r : Window(6)->Params.rows) EXPECT_FALSE(r.visible);
  // A type change to such a type is refused and the window stays.
  Bytes ok = GetDefaultMfxBlock(5);
  // 103 is refused before the block or the view is touched, so the caption still reads 120.
  ApplyMfxTypeChange(app, ok, 6, 103, false);
  EXPECT_EQ(ok, GetDefaultMfxBlock(5));
  EXPECT_EQ(Window(6)->TypeCaption, "  120 ");
}

TEST_F(MfxSlotRoad, AClosedWindowIsNotFilled) {
  Bytes block = InsertBlock(14);
  ShowMfxType(app, block, 4, 14);
  ApplyMfxTypeChange(app, block, 4, 20, false);
  EXPECT_EQ(Window(4), nullptr);
  // The block takes the new type even though the slot has no window.
  EXPECT_EQ(rec::Get(block, 17), 20);
}

}  // namespace
}  // namespace pel
