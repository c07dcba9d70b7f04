// Frame border polygons and child placement, the clip's clamping and the
// menu button's menu placement: the containers' arithmetic.
#include <gtest/gtest.h>

#include "widgets/Clip.h"
#include "widgets/Frame.h"
#include "widgets/MButton.h"

#include <utility>
#include <vector>

namespace {

using Pts = std::vector<std::pair<int, int>>;

Pts points(const FrameBorderPolygon &p)
{
  Pts v;
  for (const XPoint &pt : p.points) v.push_back({pt.x, pt.y});
  return v;
}

TEST(FramePolygons, RaisedAndSunkenHalves)
{
  FrameBorderPolygon p[4];
  ASSERT_EQ(FramePolygons(1, 2, 20, 10, XawRAISED, 3, p), 2);
  EXPECT_EQ(points(p[0]), (Pts{{1, 2}, {21, 2}, {18, 5}, {4, 5}, {4, 9}, {1, 12}}));
  EXPECT_TRUE(p[0].light);
  EXPECT_EQ(points(p[1]), (Pts{{21, 12}, {1, 12}, {4, 9}, {18, 9}, {18, 5}, {21, 2}}));
  EXPECT_FALSE(p[1].light);

  ASSERT_EQ(FramePolygons(1, 2, 20, 10, XawSUNKEN, 3, p), 2);
  EXPECT_FALSE(p[0].light);
  EXPECT_TRUE(p[1].light);
}

TEST(FramePolygons, SplitStyles)
{
  struct Case {
    XawFrameType type;
    int thickness;
    int count;
    // inset and thickness of the inner border's top-left half, light?
    bool outer_light;
    int inner_inset, inner_t;
  } cases[] = {
      {XawCHISELED, 4, 4, false, 2, 2},
      {XawCHISELED, 3, 4, false, 1, 2},  // odd: the inner half is thicker
      {XawLEDGED, 5, 4, true, 2, 3},
      {XawFrameMassiveRaised, 5, 4, true, 4, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type * 100 + c.thickness);
    FrameBorderPolygon p[4];
    ASSERT_EQ(FramePolygons(0, 0, 30, 30, c.type, c.thickness, p), c.count);
    EXPECT_EQ(p[0].light, c.outer_light);
    EXPECT_EQ(p[2].light, !c.outer_light);
    // The inner top-left half starts at the inset corner and is inner_t
    // thick.
    EXPECT_EQ(p[2].points[0].x, c.inner_inset);
    EXPECT_EQ(p[2].points[3].x - p[2].points[0].x, c.inner_t);
  }
}

TEST(FramePolygons, DegenerateBordersDrawNothing)
{
  FrameBorderPolygon p[4];
  EXPECT_EQ(FramePolygons(0, 0, 30, 30, XawFrameMassiveRaised, 2, p), 0);
  EXPECT_EQ(FramePolygons(0, 0, 30, 30, XawRAISED, 0, p), 0);
  // Thickness 1 chiseled: the outer half is empty, only the inner drawn.
  ASSERT_EQ(FramePolygons(0, 0, 30, 30, XawCHISELED, 1, p), 2);
  EXPECT_TRUE(p[0].light);
  EXPECT_EQ(FramePolygons(0, 0, 0, 30, XawSUNKEN, 2, p), 0);
}

TEST(FrameChildLayout, SpacingGivesWayBeforeShadow)
{
  struct Case {
    int w, h, hs, vs, sw, bw;
    FrameChildGeometry want;
  } cases[] = {
      // Plenty of room: everything as asked.
      {100, 50, 4, 4, 2, 1, {4, 4, 2, 5, 5, 88, 38}},
      // 10 x 10, spacing 4, shadow 2: both spacings drop to 1.
      {10, 10, 4, 4, 2, 0, {1, 1, 2, 3, 3, 4, 4}},
      {10, 10, 4, 4, 2, 1, {1, 1, 2, 2, 2, 4, 4}},
      // 2 x 2 without spacing: the shadow goes entirely.
      {2, 2, 0, 0, 2, 1, {0, 0, 0, -1, -1, 2, 2}},
      // Nothing left for the child: 1 x 1 out of sight.
      {0, 5, 0, 0, 1, 2, {0, 0, 0, -5, -5, 1, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " hs" << c.hs);
    FrameChildGeometry g = FrameChildLayout(c.w, c.h, c.hs, c.vs, c.sw, c.bw);
    EXPECT_EQ(g.h_space, c.want.h_space);
    EXPECT_EQ(g.v_space, c.want.v_space);
    EXPECT_EQ(g.shadow_width, c.want.shadow_width);
    EXPECT_EQ(g.x, c.want.x);
    EXPECT_EQ(g.y, c.want.y);
    EXPECT_EQ(g.width, c.want.width);
    EXPECT_EQ(g.height, c.want.height);
  }
}

TEST(ClipClampPosition, NeverLeavesAGap)
{
  EXPECT_EQ(ClipClampPosition(-250, 100, 300), -200);
  EXPECT_EQ(ClipClampPosition(20, 100, 300), 0);
  EXPECT_EQ(ClipClampPosition(-50, 100, 300), -50);
  EXPECT_EQ(ClipClampPosition(-50, 100, 80), 0);
  EXPECT_EQ(ClipClampPosition(30, 100, 80), 0);
}

TEST(MButtonMenuPosition, StaysOnScreen)
{
  int x, y;
  MButtonMenuPosition(100, 50, 20, 80, 200, 1280, 1024, false, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 70);  // below the button
  MButtonMenuPosition(100, 50, 20, 80, 200, 1280, 1024, true, &x, &y);
  EXPECT_EQ(y, 50);  // over the button
  MButtonMenuPosition(1250, 900, 20, 80, 200, 1280, 1024, false, &x, &y);
  EXPECT_EQ(x, 1200);
  EXPECT_EQ(y, 824);
  MButtonMenuPosition(-10, 10, 20, 2000, 50, 1280, 1024, false, &x, &y);
  EXPECT_EQ(x, 0);
}

}  // namespace
