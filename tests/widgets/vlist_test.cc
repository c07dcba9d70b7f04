// The page list's arithmetic: positions and entries, scrolling by a
// pixel distance or by wheel lines, visible fractions and the ranges of
// mark codes.
#include <gtest/gtest.h>

#include "widgets/Vlist.h"
#include "widgets/VlistWheel.h"

#include <vector>

namespace {

TEST(VlistComputeEntry, PositionsToEntries)
{
  // 10 entries of 14 pixels from y 5, shown from entry 5.
  EXPECT_EQ(VlistComputeEntry(5 + 2 * 14 + 3, 5, 14, 5, 10), 7);
  EXPECT_EQ(VlistComputeEntry(5 + 30 * 14, 5, 14, 5, 10), 9);  // below the last
  EXPECT_EQ(VlistComputeEntry(5, 5, 14, 5, 10), 5);
  EXPECT_EQ(VlistComputeEntry(4, 5, 14, 5, 10), -1);  // above the first line
  EXPECT_EQ(VlistComputeEntry(100, 5, 0, 0, 10), -1);  // no line height
  EXPECT_EQ(VlistComputeEntry(100, 5, 14, 0, 0), -1);  // no entries
}

TEST(VlistComputeMove, AnyMovementScrollsAtLeastOneEntry)
{
  struct Case {
    int start, ydiff, ly, want;
  } cases[] = {
      {10, 3, 14, 11},  {10, 20, 14, 11}, {10, 22, 14, 12}, {10, -3, 14, 9},
      {10, -22, 14, 8}, {10, 0, 14, 10},  {10, 14, 14, 11}, {0, 186, 14, 13},
      {10, 50, 0, 10},  // no line height: stays
  };
  for (const Case &c : cases)
    EXPECT_EQ(VlistComputeMove(c.start, c.ydiff, c.ly), c.want)
        << "ydiff " << c.ydiff << " ly " << c.ly;
}

TEST(VlistComputeLineScroll, StopsWhereTheLastEntryShows)
{
  struct Case {
    int first, lines, entries, fit, want;
  } cases[] = {
      {0, 3, 100, 20, 3},     {3, -3, 100, 20, 0},  {1, -3, 100, 20, 0},   // back to the first
      {78, 3, 100, 20, 80},   {80, 3, 100, 20, 80},                        // the last shows
      {95, 3, 100, 20, 95},   {95, -3, 100, 20, 92},  // beyond the end: never forward
      {0, 3, 10, 20, 0},      {0, -3, 10, 20, 0},     // all of it fits
      {0, 3, 100, 0, 3},      {98, 3, 100, 0, 99},    // no whole line fits: one
      {0, 3, 0, 20, 0},       {0, 3, -1, 20, 0},      // no entries
      {5, 0, 100, 20, 5},     {0, 2000000000, 100, 20, 80},
  };
  for (const Case &c : cases)
    EXPECT_EQ(VlistComputeLineScroll(c.first, c.lines, c.entries, c.fit), c.want)
        << "first " << c.first << " lines " << c.lines << " entries " << c.entries << " fit "
        << c.fit;
  EXPECT_EQ(VlistLineCount("3"), 3);
  EXPECT_EQ(VlistLineCount(nullptr), 1);
  for (const char *bad : {"0", "-2", "x", "", "999999999999"}) EXPECT_EQ(VlistLineCount(bad), 1) << bad;
}

TEST(VlistFractions, EmptyListsAndZeroLinesStaySane)
{
  EXPECT_FLOAT_EQ(VlistComputeVisibleLength(140, 14, 40), 0.25f);
  EXPECT_FLOAT_EQ(VlistComputeVisibleLength(1400, 14, 40), 1.0f);  // at most all
  EXPECT_FLOAT_EQ(VlistComputeVisibleLength(140, 0, 40), 1.0f);
  EXPECT_FLOAT_EQ(VlistComputeVisibleLength(140, 14, 0), 1.0f);
  EXPECT_FLOAT_EQ(VlistComputeVisibleLength(140, 14, -1), 1.0f);
  EXPECT_FLOAT_EQ(VlistComputeScrollPosition(10, 40), 0.25f);
  EXPECT_FLOAT_EQ(VlistComputeScrollPosition(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(VlistComputeScrollPosition(0, -1), 0.0f);
}

std::vector<int> range(int code, int entries, int selected)
{
  int first, last, step;
  std::vector<int> v;
  if (!VlistMarkRange(code, entries, selected, &first, &last, &step)) return v;
  for (int e = first; e <= last; e += step) v.push_back(e);
  return v;
}

TEST(VlistMarkRange, Codes)
{
  EXPECT_EQ(range(VLIST_EVEN, 5, -1), (std::vector<int>{1, 3}));
  EXPECT_EQ(range(VLIST_ODD, 5, -1), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(range(VLIST_ALL, 3, -1), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(range(VLIST_SELECTED, 5, 2), (std::vector<int>{2}));
  EXPECT_EQ(range(VLIST_SELECTED, 5, -1), (std::vector<int>{}));
  EXPECT_EQ(range(3, 5, -1), (std::vector<int>{3}));
  EXPECT_EQ(range(5, 5, -1), (std::vector<int>{}));   // past the end
  EXPECT_EQ(range(-9, 5, -1), (std::vector<int>{}));  // unknown code
  EXPECT_EQ(range(VLIST_ALL, 0, -1), (std::vector<int>{}));
  EXPECT_EQ(range(VLIST_EVEN, -1, -1), (std::vector<int>{}));
  EXPECT_EQ(range(VLIST_EVEN, 1, -1), (std::vector<int>{}));
}

}  // namespace
