/*
 * Tests the Util helpers that need no running game: colours, vectors, the countdown carry, random
 * integers, date parsing and the clock. The random generator and the installed clock are shared by
 * the whole process, so the tests that change them put them back before they end.
 */
#include "game/core/Util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/Random.h"

namespace sr {
namespace {

using namespace std::chrono_literals;

// Compares with a tolerance of a few float steps, since channels such as 71/255 have no exact
// float value.
void ExpectColor(const glm::vec4& c, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(c.r, r);
  EXPECT_FLOAT_EQ(c.g, g);
  EXPECT_FLOAT_EQ(c.b, b);
  EXPECT_FLOAT_EQ(c.a, a);
}

TEST(Util, GetColorFromHex) {
  ExpectColor(Util::GetColor("FF47B2"), 1.0f, 71 / 255.0f, 178 / 255.0f, 1.0f);
  ExpectColor(Util::GetColor("000000", 0.5), 0.0f, 0.0f, 0.0f, 0.5f);
  ExpectColor(Util::GetColor("ff47b2", 0.25), 1.0f, 71 / 255.0f, 178 / 255.0f, 0.25f);
  ExpectColor(Util::GetColor("FFFFFF", 0.0), 1.0f, 1.0f, 1.0f, 0.0f);
  ExpectColor(Util::GetColor("0A1B2C"), 10 / 255.0f, 27 / 255.0f, 44 / 255.0f, 1.0f);
}

TEST(Util, GetColorReplacesAnyAlphaInTheText) {
  // Short and long forms with their own alpha digits: the argument always wins.
  ExpectColor(Util::GetColor("F0A"), 1.0f, 0.0f, 170 / 255.0f, 1.0f);
  // The final 8 would mean an alpha of 136/255 if it were used; the argument 0.3 replaces it.
  ExpectColor(Util::GetColor("F0A8", 0.3), 1.0f, 0.0f, 170 / 255.0f, 0.3f);
  ExpectColor(Util::GetColor("FF47B200", 0.75), 1.0f, 71 / 255.0f, 178 / 255.0f, 0.75f);
}

TEST(Util, GetColorOfBadTextIsBlackWithTheAlpha) {
  // "GG0000" and "FF 7B2" have an accepted length but a character that is not hex; the others fail
  // on their length of 0, 5, 7 or 10, where the "#" counts as a character.
  for (const char* bad : {"", "GG0000", "#FF47B2", "FF47B", "FF47B2F", "FF 7B2", "FF47B2FF00"}) {
    ExpectColor(Util::GetColor(bad, 0.6), 0.0f, 0.0f, 0.0f, 0.6f);
  }
}

TEST(Util, Vect) {
  EXPECT_EQ(Util::vect(2.5f), glm::vec3(2.5f, 2.5f, 2.5f));
  EXPECT_EQ(Util::vect(-1.0f), glm::vec3(-1.0f));
}

TEST(Util, FixDateStringCarriesSixtyUpToEighteen) {
  auto text = [](int a, int b) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", a, b);
    return std::string(buf);
  };
  for (int h = 0; h <= 18; ++h) {
    // The expected text comes from arithmetic, not a second table: 9 gives "09:60" and must become
    // "10:00".
    EXPECT_EQ(Util::FixDateString(text(h, 60)), text(h + 1, 0)) << h;
  }
  // Outside the table nothing changes, not even text that looks like it needs carrying.
  for (const char* same : {"19:60", "20:60", "99:60", "18:59", "00:00", "04:07", "", "7:60",
                           "01:60 ", " 01:60", "01:60:00", "01:61", "00:6"}) {
    // The match is on the whole string, so a missing leading zero, a stray space or a seconds
    // field is enough to leave the text alone.
    EXPECT_EQ(Util::FixDateString(same), same);
  }
}

TEST(Util, RandCoversZeroToAmountMinusOne) {
  // The fixed seed makes the draws repeatable, and the saved state goes back at the end so that
  // later tests see the sequence they would have had.
  const auto saved = eng::random().state();
  eng::random().reseed(7);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) {
    const int r = Util::Rand(5);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 5);
    seen.insert(r);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Util::Rand(1), 0);
  // An amount of 0 leaves an empty range, and the result is still 0.
  EXPECT_EQ(Util::Rand(0), 0);
  eng::random().setState(saved);
}

TEST(Util, ConvertStringToDateTime) {
  const DateTime expected = DateTime{} + 1'709'647'629s;  // 2024-03-05 14:07:09
  EXPECT_EQ(Util::ConvertStringToDateTime("2024-03-05 14:07:09"), expected);
  EXPECT_EQ(Util::ConvertStringToDateTime("2024-03-05T14:07:09"), expected);
  // 25 March is 20 days after 5 March, and 25 cannot be a month, so this passes only when the
  // month is read first.
  EXPECT_EQ(Util::ConvertStringToDateTime("03/25/2024 14:07:09"), expected + 20 * 24h);
  // A date without a time means midnight, hence the 14:07:09 taken off.
  EXPECT_EQ(Util::ConvertStringToDateTime("2024-03-05"), expected - 14h - 7min - 9s);
  for (const char* bad : {"", "tomorrow", "2024-02-30", "2024-13-01", "2024-03-05 25:00:00",
                          "2024-03-05 14:07:09 and more"}) {
    EXPECT_FALSE(Util::ConvertStringToDateTime(bad).has_value()) << bad;
  }
}

TEST(Util, ClockCanBeReplacedAndRestored) {
  const DateTime fixed = DateTime{} + 1000s;
  // Both lambdas hold a reference to the local variable fixed, so ResetClock() has to run before
  // this test returns.
  Util::SetClock([&] { return fixed; }, [&] { return fixed + 1h; });
  EXPECT_EQ(Util::UtcNow(), fixed);
  EXPECT_EQ(Util::LocalNow(), fixed + 1h);
  Util::ResetClock();
  const auto now = std::chrono::system_clock::now();
  // The two clock readings are taken at slightly different moments; 5 s leaves room for a slow
  // machine.
  EXPECT_LT(std::chrono::abs(Util::UtcNow() - now), 5s);
  // Local time is within a day of UTC in every time zone.
  EXPECT_LT(std::chrono::abs(Util::LocalNow() - now), 15h);
}

}  // namespace
}  // namespace sr
