/*
 * Checks the colour-tag parser through a table of inputs, then with deep nesting and scrambled
 * markup, and last through the cache in Text. The table compares text and colour run by run; the
 * scrambled input has no expected runs, so only the total length they cover is checked. The label
 * test edits the public fields between calls to runs() and expects the next call to follow.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

const vec4 kWhite{1, 1, 1, 1};
const vec4 kYellow{1, 254 / 255.0f, 0, 1};
const vec4 kRed{1, 0, 0, 1};
const vec4 kBlue{0, 0, 1, 1};

struct Run {
  std::string text;
  vec4 color;
};

// want lists only the runs; the expected plain text is built by joining them, so empty input means
// no runs and an empty string.
struct Case {
  const char* name;
  std::string input;
  std::vector<Run> want;
};

TEST(RichText, ParsesColourSpansIntoRuns) {
  const std::vector<Case> cases = {
      {"plain", "Hello", {{"Hello", kWhite}}},
      {"empty", "", {}},
      {"one span", "You Beat <color=#FFFE00>42% </color>of Players!",
       {{"You Beat ", kWhite}, {"42% ", kYellow}, {"of Players!", kWhite}}},
      {"lower-case hex", "<color=#ff0000>a</color>", {{"a", kRed}}},
      {"quoted value", "<color=\"#0000FF\">b</color>", {{"b", kBlue}}},
      {"alpha given", "<color=#FF000080>c</color>", {{"c", vec4(1, 0, 0, 128 / 255.0f)}}},
      {"nested: innermost wins, outer resumes",
       "a<color=#FF0000>b<color=#0000FF>c</color>d</color>e",
       {{"a", kWhite}, {"b", kRed}, {"c", kBlue}, {"d", kRed}, {"e", kWhite}}},
      {"same colour merges", "<color=#FFFFFF>x</color>y", {{"xy", kWhite}}},
      {"empty span leaves no run", "a<color=#FF0000></color>b", {{"ab", kWhite}}},
      {"unclosed runs to the end", "a<color=#FF0000>bc", {{"a", kWhite}, {"bc", kRed}}},
      {"stray close is text", "a</color>b", {{"a</color>b", kWhite}}},
      {"bad hex is text", "<color=#GG0000>x</color>",
       {{"<color=#GG0000>x</color>", kWhite}}},
      {"short hex is text", "<color=#F00>x", {{"<color=#F00>x", kWhite}}},
      {"no hash is text", "<color=FF0000>x", {{"<color=FF0000>x", kWhite}}},
      {"no closing bracket", "a<color=#FF0000", {{"a<color=#FF0000", kWhite}}},
      {"bracket inside value", "<color=#FF<b>x", {{"<color=#FF<b>x", kWhite}}},
      {"other tags are text", "<b>x</b> 3 < 4", {{"<b>x</b> 3 < 4", kWhite}}},
      {"extra close after balanced", "<color=#FF0000>r</color></color>",
       {{"r", kRed}, {"</color>", kWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RichText r = parseRichText(c.input, kWhite);
    // Must end the test on a mismatch, as the loop below indexes want by the parsed run's
    // position.
    ASSERT_EQ(r.runs.size(), c.want.size());
    std::string joined;
    uint32_t at = 0;
    for (size_t i = 0; i < r.runs.size(); ++i) {
      // Starting at 0, each run must begin where the last one ended, so a gap or an overlap shows
      // up here.
      EXPECT_EQ(r.runs[i].begin, at) << "runs must be contiguous";
      at = r.runs[i].end;
      EXPECT_EQ(std::string(r.runText(r.runs[i])), c.want[i].text);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(r.runs[i].color[k], c.want[i].color[k], 1e-6f);
      joined += c.want[i].text;
    }
    EXPECT_EQ(r.plain, joined);
  }
}

TEST(RichText, TagColoursKeepTheLabelsAlpha) {
  // The tag gives no alpha, so it counts as 1 and the label's 0.5 comes through unchanged.
  const RichText r = parseRichText("a<color=#FF0000>b</color>", vec4(1, 1, 1, 0.5f));
  ASSERT_EQ(r.runs.size(), 2u);
  EXPECT_FLOAT_EQ(r.runs[1].color.a, 0.5f);
}

TEST(RichText, DeepNestingAndGarbageAreSafe) {
  std::string deep;
  // The parser tracks 32 spans: the other 68 opening tags stay as green text before the x. After
  // it, 32 closing tags are consumed and 68 remain as white text.
  for (int i = 0; i < 100; ++i) deep += "<color=#00FF00>";
  deep += "x";
  for (int i = 0; i < 100; ++i) deep += "</color>";
  const RichText r = parseRichText(deep, kWhite);
  // Everything is either consumed as markup or kept as text; the x stays green.
  EXPECT_NE(r.plain.find('x'), std::string::npos);
  for (const TextRun& run : r.runs)
    if (r.runText(run).find('x') != std::string_view::npos) {
      // Exact comparison works because 00 and FF convert to exactly 0 and 1.
      EXPECT_EQ(run.color, vec4(0, 1, 0, 1));
    }

  const std::string_view pattern = "<c</color=#<color=#12345>>#FF00FF<color=#FF00FF</";
  std::string noise;
  // Picks characters by a fixed step, with no random source, so a failure repeats on the next run.
  for (size_t i = 0; i < 2000; ++i) noise += pattern[(i * 7) % pattern.size()];
  const RichText n = parseRichText(noise, kWhite);
  uint32_t covered = 0;
  for (const TextRun& run : n.runs) covered += run.end - run.begin;
  // If the sum falls short, some text has no colour; if it is larger, runs overlap.
  EXPECT_EQ(covered, n.plain.size());
}

TEST(TextLabel, RunsFollowTextAndColourChanges) {
  World w;
  Text* t = w.create("label")->add<Text>();
  t->text = "a<color=#FF0000>b</color>";
  EXPECT_EQ(t->runs().plain, "ab");
  EXPECT_EQ(t->runs().runs.size(), 2u);
  t->text = "plain";
  EXPECT_EQ(t->runs().plain, "plain");
  // Only the colour changes here, and that alone must bring a new parse.
  t->color = kBlue;
  ASSERT_EQ(t->runs().runs.size(), 1u);
  EXPECT_EQ(t->runs().runs[0].color, kBlue);
  // With richText off the tags are ordinary characters, so the plain text equals the input.
  t->richText = false;
  t->text = "<color=#FF0000>b</color>";
  EXPECT_EQ(t->runs().plain, t->text);
}

}  // namespace
}  // namespace eng
