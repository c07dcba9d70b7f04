// The scrollbar's arithmetic: geometry, thumb location, what a press
// starts, callback amounts and the autoscroll speed.
#include <gtest/gtest.h>

#include "widgets/Scrollbar.h"

namespace {

using namespace zq;

ScrollbarGeometryInput Input(int length, int thickness, int shadow)
{
  ScrollbarGeometryInput in;
  in.length = length;
  in.thickness = thickness;
  in.shadow_width = shadow;
  in.shadow_base = 9999;
  in.show_arrows = true;
  in.arrow_top_indent = in.arrow_side_indent = 0;
  in.min_thumb = 7;
  in.thumb_top_indent = 1;
  in.thumb_side_indent = 0;
  return in;
}

TEST(ScrollbarGeometry, ArrowsAreCentredAndShadowsFit)
{
  ScrollbarGeometry g = ScrollbarComputeGeometry(Input(100, 14, 2));
  EXPECT_EQ(g.shadow_width, 2);
  EXPECT_EQ(g.arrow_width, 10);
  EXPECT_EQ(g.arrow_height, 9);
  EXPECT_EQ(g.arrow_shadow, 2);
  EXPECT_EQ(g.arrow_to_border, 2);
  EXPECT_EQ(g.arrow_top_to_border, 2);
  EXPECT_EQ(g.thumb_to_border, 2);
  EXPECT_EQ(g.thumb_to_arrow, 1);
  EXPECT_EQ(ScrollbarThumbOffset(g), 12);

  // Odd thickness: the arrow width keeps the parity of the thickness.
  g = ScrollbarComputeGeometry(Input(100, 15, 2));
  EXPECT_EQ(g.arrow_width, 11);
  EXPECT_EQ(g.arrow_height, 11);
  EXPECT_EQ(g.arrow_to_border, 2);

  // A thin bar reduces the shadow: 6 < 4 * 2, 6 / 4 = 1.
  g = ScrollbarComputeGeometry(Input(100, 6, 2));
  EXPECT_EQ(g.shadow_width, 1);
  EXPECT_EQ(g.shadow_base, 2);
  g = ScrollbarComputeGeometry(Input(100, 3, 2));
  EXPECT_EQ(g.shadow_width, 1);  // below 4: m / 2
}

TEST(ScrollbarGeometry, WithoutArrowsAndTinyBars)
{
  ScrollbarGeometryInput in = Input(100, 14, 2);
  in.show_arrows = false;
  ScrollbarGeometry g = ScrollbarComputeGeometry(in);
  EXPECT_EQ(g.arrow_width, 0);
  EXPECT_EQ(g.arrow_height, 0);
  EXPECT_EQ(g.arrow_top_to_border, 2);
  EXPECT_EQ(ScrollbarThumbOffset(g), 3);

  // Too short for arrows and thumb: no negative sizes come out.
  for (int length = 0; length < 30; length++) {
    g = ScrollbarComputeGeometry(Input(length, 14, 2));
    EXPECT_GE(g.arrow_height, 0) << length;
    EXPECT_GE(g.thumb_to_arrow, 0) << length;
  }
}

TEST(ScrollbarThumbLocation, TopShownAndLimits)
{
  int a, b;
  // length 100, offset 12, minimum 7: scroll length 100 - 24 - 1 - 7 = 68.
  EXPECT_EQ(ScrollbarScrollLength(100, 12, 7), 68);
  ScrollbarThumbLocation(100, 12, 7, 0.0f, 0.0f, &a, &b);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b - a + 1, 8);  // min_thumb + 1 pixels
  ScrollbarThumbLocation(100, 12, 7, 0.5f, 0.25f, &a, &b);
  EXPECT_EQ(a, 12 + 34);
  EXPECT_EQ(b, 12 + 34 + 17);
  ScrollbarThumbLocation(100, 12, 7, 1.0f, 1.0f, &a, &b);
  EXPECT_EQ(a, 80);
  EXPECT_EQ(b, 87);  // length - 1 - off
  // A bar too short for its thumb keeps it at the start, within bounds.
  ScrollbarThumbLocation(20, 12, 7, 0.7f, 0.5f, &a, &b);
  EXPECT_LE(a, b);
  EXPECT_LE(b, 19);
}

TEST(ScrollbarPressMode, ArrowsTroughAndThumb)
{
  ScrollbarGeometry g = ScrollbarComputeGeometry(Input(100, 14, 2));
  // Upper arrow [2, 10], lower arrow [89, 97]; thumb at [40, 60].
  struct Case {
    int pos, mode;
  } cases[] = {
      {2, SCROLL_UPPER_ARROW},  {10, SCROLL_UPPER_ARROW},
      {11, SCROLL_PAGE_BACK},   {39, SCROLL_PAGE_BACK},
      {40, SCROLL_IDLE},        {60, SCROLL_IDLE},
      {61, SCROLL_PAGE_FORWARD}, {88, SCROLL_PAGE_FORWARD},
      {89, SCROLL_LOWER_ARROW}, {90, SCROLL_LOWER_ARROW},
      {97, SCROLL_LOWER_ARROW}, {99, SCROLL_IDLE},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ScrollbarPressMode(c.pos, 100, g, true, 40, 60), c.mode) << c.pos;
  // Without arrows their places page.
  ScrollbarGeometryInput in = Input(100, 14, 2);
  in.show_arrows = false;
  g = ScrollbarComputeGeometry(in);
  EXPECT_EQ(ScrollbarPressMode(5, 100, g, false, 40, 60), SCROLL_PAGE_BACK);
  EXPECT_EQ(ScrollbarPressMode(95, 100, g, false, 40, 60), SCROLL_PAGE_FORWARD);
}

TEST(ScrollbarAmounts, StepsAndPages)
{
  EXPECT_EQ(ScrollbarScrollAmount(SCROLL_UPPER_ARROW, 80), -5);  // at least 100 / 20
  EXPECT_EQ(ScrollbarScrollAmount(SCROLL_LOWER_ARROW, 300), 15);
  EXPECT_EQ(ScrollbarScrollAmount(SCROLL_PAGE_BACK, 300), -300);
  EXPECT_EQ(ScrollbarScrollAmount(SCROLL_PAGE_FORWARD, 300), 300);
  EXPECT_EQ(ScrollbarScrollAmount(SCROLL_DRAG, 300), 0);
}

TEST(ScrollbarDynamicInterval, DraggingChangesTheSpeed)
{
  EXPECT_EQ(ScrollbarDynamicInterval(100, -20, true), 54);
  EXPECT_EQ(ScrollbarDynamicInterval(100, -40, true), 8);
  EXPECT_EQ(ScrollbarDynamicInterval(100, -400, true), 8);
  EXPECT_EQ(ScrollbarDynamicInterval(100, 40, true), 800);
  EXPECT_EQ(ScrollbarDynamicInterval(100, 20, true), 450);
  EXPECT_EQ(ScrollbarDynamicInterval(100, 0, true), 100);
  EXPECT_EQ(ScrollbarDynamicInterval(100, 40, false), 100);
}

}  // namespace
