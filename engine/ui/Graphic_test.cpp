/*
 * Checks the fill geometry of Image, access to widget fields through a Describer, and what a
 * cloned object keeps. The fill tests run tables of cases on one image, writing its fields and
 * reading the result back through the out parameters. The widget tests put an Image and a Text on
 * the same object, so fields both inherit from Graphic are reached separately on each.
 */
#include "engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace eng {
namespace {

TEST(ImageFill, LinearSpansGrowFromTheirOrigin) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    vec2 min, max;
  };
  // min and max are fractions of the rect. An empty fill still has its full extent across the fill
  // direction: from the left at 0 it is {0, 0} to {0, 1}, a line on the origin edge.
  const Case cases[] = {
      {"not filled", FillMethod::None, 0, 0.3f, {0, 0}, {1, 1}},
      {"from the left", FillMethod::Horizontal, int(FillOrigin::Left), 0.25f, {0, 0}, {0.25f, 1}},
      {"from the right", FillMethod::Horizontal, int(FillOrigin::Right), 0.25f, {0.75f, 0}, {1, 1}},
      {"from the bottom", FillMethod::Vertical, int(FillOrigin::Bottom), 0.6f, {0, 0}, {1, 0.6f}},
      {"from the top", FillMethod::Vertical, int(FillOrigin::Top), 0.6f, {0, 0.4f}, {1, 1}},
      {"empty", FillMethod::Horizontal, 0, 0.0f, {0, 0}, {0, 1}},
      {"over 1 is full", FillMethod::Vertical, 0, 1.7f, {0, 0}, {1, 1}},
      {"below 0 is empty", FillMethod::Vertical, 1, -0.5f, {0, 1}, {1, 1}},
  };
  World w;
  Image* img = w.create("bar")->add<Image>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The image is shared by the cases, so method, origin and amount are all written before each
    // call.
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    vec2 mn, mx;
    img->fillSpan(mn, mx);
    // The tolerance is needed because 1 - 0.6f is not exactly 0.4f in float.
    EXPECT_NEAR(mn.x, c.min.x, 1e-6f);
    EXPECT_NEAR(mn.y, c.min.y, 1e-6f);
    EXPECT_NEAR(mx.x, c.max.x, 1e-6f);
    EXPECT_NEAR(mx.y, c.max.y, 1e-6f);
  }
}

TEST(ImageFill, RadialSweepStartsAtItsEdge) {
  World w;
  Image* img = w.create("dial")->add<Image>();
  img->fillMethod = FillMethod::Radial;
  // A quarter of 360 gives 90 degrees in each case; only the sign changes with the direction.
  img->fillAmount = 0.25f;
  float start = 0, sweep = 0;
  const struct {
    RadialOrigin origin;
    bool clockwise;
    float start, sweep;
  } cases[] = {
      {RadialOrigin::Top, true, 90, -90},
      {RadialOrigin::Bottom, false, 270, 90},
      {RadialOrigin::Left, true, 180, -90},
      {RadialOrigin::Right, false, 0, 90},
  };
  for (const auto& c : cases) {
    img->fillOrigin = int(c.origin);
    img->fillClockwise = c.clockwise;
    img->radialSweep(start, sweep);
    EXPECT_FLOAT_EQ(start, c.start);
    EXPECT_FLOAT_EQ(sweep, c.sweep);
  }
}

TEST(Widgets, FieldsAreReadAndWrittenByName) {
  World w;
  Object* o = w.create("fill");
  Image* img = o->add<Image>();
  Text* txt = o->add<Text>();
  txt->text = "$120";

  Json j;
  Describer d = Describer::toJson(j, 0);
  img->describe(d);
  for (const char* f : {"color", "raycastTarget", "sprite", "fillMethod", "fillAmount",
                        "fillOrigin", "cornerRadius"})
    EXPECT_TRUE(j.contains(f)) << f;

  // A finder runs through the same describe() as the JSON writer but looks for one field, leaving
  // a pointer to it and the operations for its type.
  Describer find = Describer::finder("fillAmount");
  img->describe(find);
  // Ends the test if the name wasn't found, since the next step writes through the pointer.
  ASSERT_TRUE(find.found());
  std::string err;
  EXPECT_TRUE(find.found().ops->set(find.found().ptr, Json(0.4), err));
  EXPECT_FLOAT_EQ(img->fillAmount, 0.4f);

  Describer colour = Describer::finder("color");
  txt->describe(colour);
  ASSERT_TRUE(colour.found());
  // The array is in r, g, b, a order, so the last value is what alpha() returns.
  EXPECT_TRUE(colour.found().ops->set(colour.found().ptr, Json::parse("[1, 0.5, 0, 0.25]"), err));
  EXPECT_FLOAT_EQ(txt->alpha(), 0.25f);
  Json t;
  Describer dt = Describer::toJson(t, 0);
  txt->describe(dt);
  EXPECT_EQ(t["text"], "$120");
  EXPECT_EQ(t["raycastTarget"], false);  // labels let touches through by default
}

TEST(Widgets, CopiesKeepTheirLook) {
  World w;
  Object* src = w.create("btn");
  Image* img = src->add<Image>();
  img->color = vec4(0.1f, 0.2f, 0.3f, 0.4f);
  img->fillMethod = FillMethod::Radial;
  img->fillAmount = 0.3f;
  src->add<Text>()->text = "Go";
  Object* copy = w.clone(*src);
  ASSERT_TRUE(copy->get<Image>());
  EXPECT_EQ(copy->get<Image>()->color, img->color);
  EXPECT_EQ(copy->get<Image>()->fillMethod, FillMethod::Radial);
  // runs() on the copy must give the copied text, whether or not the source was ever parsed.
  EXPECT_EQ(copy->get<Text>()->runs().plain, "Go");
}

}  // namespace
}  // namespace eng
