// The page list on a real server: bars and mark boxes read back, their
// painting order where they meet, scrolling and its reports.
#include "widget_xfixture.h"

#include "widgets/Clip.h"
#include "widgets/Frame.h"
#include "widgets/Vlist.h"

#include <string>

namespace {

// Not white: on a white or black background the shadows are stipples.
constexpr unsigned long kLight = 0xe0e0e0;
// Nor black: black and white shadows are drawn as gray stipples.
constexpr unsigned long kDark = 0x404040;

class VlistX : public XtWidgetTest {
 protected:
  Widget list = nullptr;
  int reports = 0;
  static void onReport(Widget, XtPointer client, XtPointer) { ++*(int *)client; }

  void build(int entries = 10)
  {
    std::string text, marks(entries, ' ');
    for (int i = 0; i < entries; i++) text += std::to_string(i + 1) + "\n";
    list = XtVaCreateManagedWidget(
        "list", vlistWidgetClass, top, XtNlabel, text.c_str(), XtNvlist, marks.c_str(),
        XtNwidth, 80, XtNbackground, kLight, XtNforeground, kBlack,
        XtNtopShadowPixel, kGray, XtNbottomShadowPixel, kDark,
        XtNhighlightedBackground, kGreen, XtNselectedBackground, kRed,
        XtNmarkBackground, kYellow, NULL);
    XtAddCallback(list, XtNreportCallback, onReport, &reports);
    show(list);
  }
  int top_of(int e)
  {
    int yu, yl;
    VlistPositionOfEntry(list, e, &yu, &yl);
    return yu;
  }
  int ydelta()
  {
    int yu, yl;
    VlistPositionOfEntry(list, VlistGetFirstVisible(list), &yu, &yl);
    return yl - yu;
  }
  // A point inside the bars, right of the text.
  unsigned long bar(int e) { return pixel(list, 60, top_of(e) + ydelta() / 2); }
  unsigned long box(int e) { return pixel(list, 6, top_of(e) + ydelta() / 2); }
};

TEST_F(VlistX, BarsAndMarksShowTheirColours)
{
  build();
  ASSERT_GT(ydelta(), 6);
  EXPECT_EQ(VlistEntries(list), 10);
  VlistChangeSelected(list, 2, 1);
  VlistChangeHighlighted(list, 5, 1);
  EXPECT_EQ(bar(2), kRed);
  EXPECT_EQ(bar(5), kGreen);
  EXPECT_EQ(bar(3), kLight);

  VlistChangeMark(list, VLIST_EVEN, VLIST_TOGGLE);
  EXPECT_STREQ(VlistVlist(list), " * * * * *");
  EXPECT_EQ(box(1), kYellow);
  EXPECT_EQ(box(2), kLight);
  // Unmarking the highlighted entry's box gives the highlight colour back.
  VlistChangeMark(list, 5, VLIST_UNMARK);
  EXPECT_EQ(box(5), kGreen);
  VlistChangeMark(list, 3, VLIST_UNMARK);
  EXPECT_EQ(box(3), kLight);

  // Moving and removing bars.
  VlistChangeSelected(list, 7, 1);
  EXPECT_EQ(bar(2), kLight);
  EXPECT_EQ(bar(7), kRed);
  VlistChangeHighlighted(list, 0, 2);
  EXPECT_EQ(bar(5), kLight);
  EXPECT_EQ(VlistHighlighted(list), -1);
  VlistChangeSelected(list, 42, 1);  // out of range: just removed
  EXPECT_EQ(VlistSelected(list), -1);
  EXPECT_EQ(bar(7), kLight);

  // An exposure repaints the same picture.
  VlistChangeSelected(list, 4, 1);
  auto before = image(list);
  reexpose(list);
  EXPECT_EQ(image(list), before);
}

TEST_F(VlistX, NeighbouringBarsKeepTheLaterOnesEdge)
{
  build();
  VlistChangeSelected(list, 5, 1);
  // The highlight just above: painted first, the selection's top frame
  // line stays on top of the highlight's overhang.
  Pixel dark;
  XtVaGetValues(list, XtNbottomShadowPixel, &dark, NULL);
  ASSERT_NE(dark, kGreen);
  VlistChangeHighlighted(list, 4, 1);
  EXPECT_EQ(pixel(list, 60, top_of(5)), dark);  // sunken: dark top edge
  EXPECT_EQ(bar(4), kGreen);
  // And the highlight just below: it is painted after the selection.
  VlistChangeHighlighted(list, 6, 1);
  EXPECT_EQ(pixel(list, 60, top_of(6)), dark);
  EXPECT_EQ(bar(5), kRed);
  EXPECT_EQ(bar(4), kLight);

  // Both bars on one line; taking one away leaves the other.
  VlistChangeHighlighted(list, 5, 1);
  VlistChangeSelected(list, 5, 2);
  EXPECT_EQ(bar(5), kGreen);
  VlistChangeSelected(list, 5, 1);
  VlistChangeHighlighted(list, 5, 2);
  EXPECT_EQ(bar(5), kRed);
}

TEST_F(VlistX, ScrollingRedrawsAndReports)
{
  build();
  VlistChangeMark(list, 6, VLIST_MARK);
  EXPECT_EQ(box(6), kYellow);
  int line6 = top_of(6);
  VlistSetFirstVisible(list, 5);
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(VlistGetFirstVisible(list), 5);
  EXPECT_EQ(pixel(list, 6, top_of(6) + ydelta() / 2), kYellow);  // now line 1
  EXPECT_EQ(pixel(list, 6, line6 + ydelta() / 2), kLight);
  EXPECT_FLOAT_EQ(VlistScrollPosition(list), 0.5f);

  // Positions count from the first visible entry.
  EXPECT_EQ(VlistEntryOfPosition(list, top_of(7) + 1), 7);
  EXPECT_EQ(VlistEntryOfPosition(list, 5000), 9);
  EXPECT_EQ(VlistEntryOfPosition(list, top_of(5) - 1), -1);

  VlistSetFirstVisible(list, 5);  // unchanged: no redraw, no report
  EXPECT_EQ(reports, 1);
  VlistSetFirstVisible(list, 99);
  EXPECT_EQ(VlistGetFirstVisible(list), 9);
  VlistMoveFirstVisible(list, 9, -3);
  EXPECT_EQ(VlistGetFirstVisible(list), 8);
  EXPECT_EQ(reports, 3);
}

// However long the list, its window stays within X's 16-bit coordinates,
// its first entry starts at the top, and every entry can be scrolled into
// view and painted there.
TEST_F(VlistX, LongListsKeepEveryEntryInReach)
{
  for (int entries : {3000, 100000}) {
    SCOPED_TRACE(entries);
    std::string text, marks(entries, ' ');
    for (int i = 0; i < entries; i++) text += std::to_string(i + 1) + "\n";
    Widget clip = XtVaCreateManagedWidget("clip", clipWidgetClass, top, XtNwidth, 80,
                                          XtNheight, 200, NULL);
    list = XtVaCreateManagedWidget(
        "list", vlistWidgetClass, clip, XtNlabel, text.c_str(), XtNvlist, marks.c_str(),
        XtNbackground, kLight, XtNforeground, kBlack, XtNselectedBackground, kRed, NULL);
    show(list);
    Dimension ih = 0, sw = 0;
    XtVaGetValues(list, XtNinternalHeight, &ih, XtNshadowWidth, &sw, NULL);
    const int margin = ih + sw, line = ydelta();
    ASSERT_GT(line, 6);
    EXPECT_LE(list->core.height, 16383);
    EXPECT_EQ(VlistListHeight(list), entries * line + 2 * margin);
    EXPECT_EQ(top_of(0), margin);
    EXPECT_EQ(VlistEntryOfPosition(list, margin + 1), 0);

    // Ink in the band of the line shown first.
    auto inked = [&](int row) {
      for (int y = margin + row * line; y < margin + (row + 1) * line; y++)
        for (int x = 0; x < 80; x++)
          if (pixel(list, x, y) == kBlack) return true;
      return false;
    };
    EXPECT_TRUE(inked(0));
    const int middle = entries / 2;
    VlistSetFirstVisible(list, middle - 1);
    VlistChangeSelected(list, middle, 1);
    EXPECT_EQ(top_of(middle), margin + line);
    EXPECT_EQ(bar(middle), kRed);
    EXPECT_EQ(VlistEntryOfPosition(list, margin + line + 1), middle);
    VlistSetFirstVisible(list, entries);
    EXPECT_EQ(VlistGetFirstVisible(list), entries - 1);
    EXPECT_TRUE(inked(0));
    EXPECT_FALSE(inked(1));
    VlistSetFirstVisible(list, 0);
    EXPECT_EQ(VlistEntryOfPosition(list, margin + 1), 0);
    EXPECT_TRUE(inked(1));

    XtDestroyWidget(clip);
    list = nullptr;
    pump(20);
  }
}

TEST_F(VlistX, EmptyMarkStringHidesTheSelection)
{
  build();
  VlistChangeSelected(list, 2, 1);
  XtVaSetValues(list, XtNvlist, "", NULL);
  pump(20);
  EXPECT_EQ(VlistEntries(list), -1);
  EXPECT_EQ(bar(2), kLight);
  EXPECT_FLOAT_EQ(VlistVisibleLength(list, 100), 1.0f);
  EXPECT_FLOAT_EQ(VlistScrollPosition(list), 0.0f);
  // A new string takes effect and is the widget's own copy.
  char marks[] = "*  *";
  XtVaSetValues(list, XtNvlist, marks, NULL);
  marks[0] = ' ';
  EXPECT_EQ(VlistEntries(list), 4);
  EXPECT_STREQ(VlistVlist(list), "*  *");
}

}  // namespace
