#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "effect_tables/mfx_descriptor.h"
#include "effects/mfx_refresh.h"

namespace pel {
namespace {

using K = MfxRowKind;
using R = MfxValueRule;

struct ListedRow {
  int type;
  int param;
  MfxRowKind kind;
  const char* keyword;
  MfxValueRule rule;
};

// The refresh rows of every type as the effect editor's documentation lists them.
const ListedRow kListedRows[] = {
#include "mfx_refresh_rows_fixture.inc"
};

TEST(MfxRefreshRows, RuleValues) {
  struct Case {
    MfxValueRule rule;
    int hi, lo, value;
  };
  const Case cases[] = {
      {R::None, 0, 55, 55},        {R::None, 127, 5, 5},
      {R::Signed, 0, 5, 5},        {R::Signed, 0, 127, 127},     {R::Signed, 127, 123, -5},
      {R::Signed, 127, 0, -128},   {R::Signed, 127, 28, -100},   {R::Signed, 127, 127, -1},
      {R::Wide, 7, 104, 1000},     {R::Wide, 1, 0, 128},         {R::Wide, 1, 72, 200},
      {R::Wide, 53, 16, 6800},     {R::Wide, 127, 127, 16383},
      {R::Signed9, 1, 100, 228},   {R::Signed9, 127, 127, -1},   {R::Signed9, 126, 16, -240},
      {R::Signed9, 0, 5, 5},       {R::Signed9, 2, 5, 5},
      {R::NineBit, 0, 5, 5},       {R::NineBit, 1, 122, 250},    {R::NineBit, 126, 6, -250},
      {R::NineBit, 127, 127, -1},  {R::NineBit, 2, 77, 0},
      {R::SignedWide, 126, 6, -250}, {R::SignedWide, 1, 122, 250}, {R::SignedWide, 0, 5, 5},
      {R::SignedWide, 3, 5, 5},    {R::SignedWide, 2, 127, 383}, {R::SignedWide, 125, 0, -384},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MfxRuleValue(c.rule, c.hi, c.lo), c.value)
        << "rule " << int(c.rule) << " hi " << c.hi << " lo " << c.lo;
}

// Rows whose listed rule differs from what their descriptor's range gives:
// the refresh keeps the listed rule.
const std::set<std::pair<int, int>> kListedRuleOverrides = {{15, 7}, {33, 2}, {58, 14}, {71, 5}};

// The rows derived from the descriptor table equal the listed rows of every
// type. Rows whose range lies within 0..127 restore the same value under
// every rule, so only their keyword and kind are compared.
TEST(MfxRefreshRows, DerivedRowsEqualTheListedRowsOfEveryType) {
  std::map<int, std::vector<MfxRefreshRow>> listed;
  for (const ListedRow& r : kListedRows) listed[r.type].push_back({r.param, r.kind, r.keyword, r.rule});

  for (int type = 0; type <= 102; ++type) {
    const std::vector<MfxRefreshRow> derived = MfxRefreshRowsOf(type);
    const std::vector<MfxRefreshRow>& want = listed[type];
    std::set<int> derivedParams, wantParams;
    for (const auto& r : derived) derivedParams.insert(r.param);
    for (const auto& r : want) wantParams.insert(r.param);
    EXPECT_EQ(derivedParams, wantParams) << "type " << type;

    for (const MfxRefreshRow& w : want) {
      const auto row = FindMfxRefreshRow(type, w.param);
      if (!row) continue;
      EXPECT_EQ(row->kind, w.kind) << "type " << type << " p" << w.param;
      const MfxParamDescriptor* d = FindMfxDescriptor(type, w.param);
      // Every row keeps its listed keyword, those of the fields narrower than
      // their stored range (60/16-17, 61/16-17, 65/9 and 12, 68/6, 88/9) too.
      EXPECT_EQ(row->keyword, w.keyword) << "type " << type << " p" << w.param;
      if (d && row->kind == K::Keyword) {
        EXPECT_EQ(d->keyword, w.keyword) << "type " << type << " p" << w.param;
      }
      // The kind of a wet/dry row implies its rule.
      if (row->kind != K::Keyword) continue;
      const bool byteRange = d && d->min >= 0 && d->max <= 127;
      if (!byteRange || kListedRuleOverrides.count({type, w.param})) {
        EXPECT_EQ(row->rule, w.rule) << "type " << type << " p" << w.param;
      }
    }
  }
}

TEST(MfxRefreshRows, TypeZeroAndUnknownTypesHaveNoRows) {
  EXPECT_TRUE(MfxRefreshRowsOf(0).empty());
  EXPECT_TRUE(MfxRefreshRowsOf(103).empty());
  EXPECT_TRUE(MfxRefreshRowsOf(-1).empty());
  EXPECT_FALSE(FindMfxRefreshRow(1, 4));    // type 1 has parameters 0-3
  EXPECT_FALSE(FindMfxRefreshRow(2, 12));
  EXPECT_FALSE(FindMfxRefreshRow(9, 14));   // a gap inside a list
  EXPECT_FALSE(FindMfxRefreshRow(47, 9));
  EXPECT_FALSE(FindMfxRefreshRow(100, 1));
  EXPECT_FALSE(FindMfxRefreshRow(14, 24));
  EXPECT_FALSE(FindMfxRefreshRow(14, -1));
}

struct RefreshCase {
  int type, param, hi, lo;
  MfxRefreshTarget target;
  int value;
  const char* text;
};

TEST(MfxRefresh, ShowsTheValueAsItArrived) {
  using T = MfxRefreshTarget;
  const RefreshCase cases[] = {
      // Stereo Decimator: every kind of row.
      {14, 1, 3, 64, T::Row, 448, "44.8 KHz"},
      {14, 3, 126, 16, T::Row, -240, "-48.0 KHz"},
      {14, 3, 1, 100, T::Row, 228, "45.6 KHz"},
      {14, 3, 127, 127, T::Row, -1, "-0.2 KHz"},
      {14, 0, 0, 1, T::Row, 1, "ON"},
      {14, 8, 127, 28, T::Row, -100, "-100"},
      {14, 9, 0, 30, T::Level, 30, "30:70"},
      {14, 10, 0, 12, T::Source, 12, "FX Ctrl1 :#12"},
      {14, 11, 127, 78, T::Amount, -50, "-50"},
      // Signed, wide and the nine-bit rules.
      {15, 6, 127, 28, T::Row, -100, "-100"},
      {15, 7, 0, 55, T::Row, 55, "55"},
      {28, 9, 1, 72, T::Row, 200, "200"},
      {29, 19, 127, 123, T::Row, -5, "-50 c"},
      {38, 4, 127, 28, T::Row, -100, "-100 cent"},
      {36, 2, 1, 0, T::Row, 128, "2.00 kHz"},
      {7, 8, 1, 0, T::Row, 128, "6.45 kHz"},
      {41, 1, 7, 104, T::Row, 1000, "9100 mS"},
      {40, 8, 1, 72, T::Row, 200, "2.00"},
      {50, 4, 1, 122, T::Row, 250, "2.50 %"},
      {50, 8, 126, 6, T::Row, -250, "-2.50 %"},
      {50, 4, 2, 9, T::Row, 0, "0.00 %"},
      {101, 4, 126, 6, T::Row, -250, "-2.50 %"},
      {101, 8, 3, 5, T::Row, 5, "0.05 %"},
      {80, 13, 1, 102, T::Row, 230, "20.00 Hz"},
      // Hidden one-bit rows.
      {16, 9, 0, 1, T::Row, 1, "1"},
      {49, 1, 0, 0, T::Row, 0, "0"},
      // The wet/dry level in its three forms.
      {46, 16, 127, 70, T::Level, -58, "-58:42"},
      {47, 7, 0, 30, T::Level, 30, "30"},
      {44, 2, 0, 100, T::Level, 100, "WET"},
      {83, 9, 5, 40, T::Level, 40, "40:60"},
      // Control sources above 31 have no name; the amount ignores nothing but hi's sign.
      {59, 22, 0, 32, T::Source, 32, ""},
      {1, 3, 127, 28, T::Amount, -100, "-100"},
      {102, 9, 0, 100, T::Amount, 100, "100"},
      // A keyword that the table does not know.
      {63, 10, 0, 1, T::Row, 1, " ?"},
      // Parameters that share a name with another type's: 41 and 97.
      {97, 1, 0, 99, T::Row, 99, "99"},
  };
  for (const RefreshCase& c : cases) {
    for (bool applying : {false, true}) {
      const auto u = RefreshMfxParameter(c.type, c.param, c.hi, c.lo, applying);
      ASSERT_TRUE(u) << "type " << c.type << " p" << c.param;
      EXPECT_EQ(u->target, c.target) << "type " << c.type << " p" << c.param;
      EXPECT_EQ(u->param, c.param);
      EXPECT_EQ(u->value, c.value) << "type " << c.type << " p" << c.param;
      EXPECT_EQ(u->text, c.text) << "type " << c.type << " p" << c.param;
      EXPECT_EQ(u->moveSlider, applying && c.target != T::Source) << "type " << c.type << " p" << c.param;
    }
  }
}

TEST(MfxRefresh, ParametersWithoutARowShowNothing) {
  EXPECT_FALSE(RefreshMfxParameter(0, 0, 0, 1, true));
  EXPECT_FALSE(RefreshMfxParameter(1, 4, 0, 1, true));
  EXPECT_FALSE(RefreshMfxParameter(14, 18, 0, 1, true));
  EXPECT_FALSE(RefreshMfxParameter(83, 12, 0, 1, true));
  EXPECT_FALSE(RefreshMfxParameter(110, 0, 0, 1, true));
}

TEST(MfxRefresh, TypesWithTheSameRowsRefreshAlike) {
  for (int param = 0; param < 24; ++param) {
    for (int lo : {0, 5, 100, 127}) {
      for (auto [a, b] : {std::pair{52, 55}, std::pair{56, 57}}) {
        const auto ua = RefreshMfxParameter(a, param, 127, lo, true);
        const auto ub = RefreshMfxParameter(b, param, 127, lo, true);
        ASSERT_EQ(ua.has_value(), ub.has_value());
        if (ua) {
          EXPECT_EQ(ua->text, ub->text);
          EXPECT_EQ(ua->value, ub->value);
        }
      }
    }
  }
}

}  // namespace
}  // namespace pel
