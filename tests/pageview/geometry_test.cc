/*
 * geometry_test.cc: size computation and coordinate conversions of the page
 * view, without a display.
 */
#include <gtest/gtest.h>

#include "pageview/geometry.h"

namespace {

// Box corners are inclusive, so 0 to 611 by 0 to 791 spans 612 by 792 points. A larger `dpi` makes
// a smaller page, as pixels are points * 72 / dpi: 36 gives 1224 by 1584.
PageGeometry letter(int orientation, float dpi = 72) {
  return PageGeometry{orientation, dpi, dpi, 0, 0, 611, 791};
}

TEST(GeometrySize, BothFreeFollowsScaleAndOrientation) {
  // The last row expects 45, which is no quarter turn, to be sized like the upright page.
  struct Case {
    int orientation;
    float dpi;
    int w, h;
  } cases[] = {{0, 72, 612, 792}, {90, 72, 792, 612}, {180, 72, 612, 792},
               {270, 72, 792, 612}, {0, 36, 1224, 1584}, {45, 72, 612, 792}};
  for (const Case &c : cases) {
    PageGeometry g = letter(c.orientation, c.dpi);
    int w = 1, h = 1;
    EXPECT_TRUE(geometry_computeSize(&g, true, true, 1, 1, &w, &h));
    EXPECT_EQ(w, c.w) << c.orientation << " " << c.dpi;
    EXPECT_EQ(h, c.h) << c.orientation << " " << c.dpi;
    // The result tells whether the size changed: w and h now hold the computed size, so the same
    // call must return false.
    EXPECT_FALSE(geometry_computeSize(&g, true, true, 1, 1, &w, &h));  // stable
  }
}

TEST(GeometrySize, FixedDimensionTakesScaleFromWindow) {
  // Only the width named, window at its natural size: the natural height.
  PageGeometry g = letter(0);
  int w = 612, h = 792;
  EXPECT_FALSE(geometry_computeSize(&g, false, true, 612, 792, &w, &h));
  EXPECT_EQ(h, 792);
  EXPECT_FLOAT_EQ(g.xdpi, 72);
  // Fixed width of a window twice as large shows two pixels per point, and
  // the free height keeps the aspect ratio.
  g = letter(0);
  w = 1224;
  h = 10;
  // The scale comes from the width alone, 612 * 72 / 1224 = 36, so the height of 10 is replaced by
  // 792 * 72 / 36 = 1584.
  EXPECT_TRUE(geometry_computeSize(&g, false, true, 1224, 10, &w, &h));
  EXPECT_EQ(w, 1224);
  EXPECT_EQ(h, 1584);
  EXPECT_FLOAT_EQ(g.xdpi, 36);
  EXPECT_FLOAT_EQ(g.ydpi, 36);
  // Height fixed, width free.
  g = letter(90);
  w = 5;
  h = 306;
  // Turned by 90, the window's height shows the 612 points of the box's width: 612 * 72 / 306 =
  // 144, and the free width becomes 792 / 2 = 396.
  EXPECT_TRUE(geometry_computeSize(&g, true, false, 5, 306, &w, &h));
  EXPECT_EQ(w, 396);
  EXPECT_FLOAT_EQ(g.ydpi, 144);
  // Neither free: the page stretches, nothing changes size.
  g = letter(0);
  w = 306;
  h = 1584;
  // Each axis takes its own scale here: 612 * 72 / 306 = 144 across, 792 * 72 / 1584 = 36 down.
  EXPECT_FALSE(geometry_computeSize(&g, false, false, 306, 1584, &w, &h));
  EXPECT_FLOAT_EQ(g.xdpi, 144);
  EXPECT_FLOAT_EQ(g.ydpi, 36);
}

TEST(GeometrySize, ExtremeScalesStayWithinDimension) {
  // Unclamped, the width would be 612 * 72 / 0.01, about 4.4 million pixels.
  PageGeometry g = letter(0, 0.01f);
  int w = 1, h = 1;
  geometry_computeSize(&g, true, true, 1, 1, &w, &h);
  EXPECT_EQ(w, 65535);
  g = letter(0, 1e9f);
  geometry_computeSize(&g, true, true, 1, 1, &w, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
}

// At one pixel per point the corners convert exactly, so each row is checked in both directions.
// Upright, window y runs down while PostScript y runs up: pixel 0,0 is point 0,791.
TEST(GeometryCoords, CornersInEveryOrientation) {
  struct Case {
    int orientation, w, h;
    int x, y, psx, psy;
  } cases[] = {
      {0, 612, 792, 0, 0, 0, 791},     {0, 612, 792, 611, 791, 611, 0},
      {90, 792, 612, 0, 0, 0, 0},      {90, 792, 612, 791, 0, 0, 791},
      {90, 792, 612, 0, 611, 611, 0},  {180, 612, 792, 0, 0, 611, 0},
      {180, 612, 792, 611, 791, 0, 791}, {270, 792, 612, 0, 0, 611, 791},
      {270, 792, 612, 791, 611, 0, 0},
  };
  for (const Case &c : cases) {
    PageGeometry g = letter(c.orientation);
    int psx, psy;
    geometry_coordsXtoPS(&g, c.w, c.h, c.x, c.y, &psx, &psy);
    EXPECT_EQ(psx, c.psx) << c.orientation << " " << c.x << "," << c.y;
    EXPECT_EQ(psy, c.psy) << c.orientation << " " << c.x << "," << c.y;
    int x, y;
    geometry_coordsPStoX(&g, c.w, c.h, c.psx, c.psy, &x, &y);
    EXPECT_EQ(x, c.x) << c.orientation;
    EXPECT_EQ(y, c.y) << c.orientation;
  }
}

TEST(GeometryCoords, RoundTripWithOffsetBoxAndScale) {
  // A box away from the origin at two pixels per point.
  for (int orientation : {0, 90, 180, 270}) {
    PageGeometry g{orientation, 36, 36, 100, 200, 299, 449};
    int w = 1, h = 1;
    geometry_computeSize(&g, true, true, 1, 1, &w, &h);
    // The values include both inclusive edges of the box, which must still land inside the window.
    for (int psx : {100, 150, 299})
      for (int psy : {200, 333, 449}) {
        int x, y, bx, by;
        geometry_coordsPStoX(&g, w, h, psx, psy, &x, &y);
        EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << orientation;
        geometry_coordsXtoPS(&g, w, h, x, y, &bx, &by);
        // Both conversions yield whole numbers, so a round trip may be off by a point.
        EXPECT_NEAR(bx, psx, 1) << orientation;
        EXPECT_NEAR(by, psy, 1) << orientation;
      }
  }
}

TEST(GeometryCoords, AreasAndDegenerateBox) {
  PageGeometry g = letter(0);
  int psx, psy, bw, bh;
  // The corners come in descending order; the result starts at the lower left, y = 791 - 700 = 91,
  // and counts both ends: 100 - 10 + 1 = 91 wide.
  geometry_bbOfArea(&g, 612, 792, 100, 700, 10, 600, &psx, &psy, &bw, &bh);
  EXPECT_EQ(psx, 10);
  EXPECT_EQ(psy, 91);
  EXPECT_EQ(bw, 91);
  EXPECT_EQ(bh, 101);
  int x, y, aw, ah;
  geometry_areaOfBB(&g, 612, 792, 10, 191, 100, 91, &x, &y, &aw, &ah);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 600);
  EXPECT_EQ(aw, 91);
  EXPECT_EQ(ah, 101);

  // Coinciding corners still span one point, so 10 and 20 pixels give 10 * 72 = 720 and 20 * 72 =
  // 1440.
  PageGeometry flat{0, 72, 72, 5, 5, 5, 5};
  geometry_coordsPStoX(&flat, 1, 1, 5, 5, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  float xr, yr;
  geometry_resolution(&flat, 10, 20, &xr, &yr);
  EXPECT_FLOAT_EQ(xr, 720);
  EXPECT_FLOAT_EQ(yr, 1440);
}

}  // namespace
