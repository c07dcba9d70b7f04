// Frames and clips on a real server: the border of every style read back
// pixel by pixel, the child's placement and the clip's scrolling.
#include "widget_xfixture.h"

#include "widgets/Clip.h"
#include "widgets/Frame.h"

#include <cstring>
#include <vector>

namespace {

// Gives the tests below their shared setup. They build a small widget tree under top and call
// show() before reading anything back: server pixels in the border test, core geometry in the
// other two, plus recorded callback reports for the clip. After a later resize they pump events
// before checking the result.
class FrameX : public XtWidgetTest {};

// A point in the frame's own coordinates and the colour expected there.
struct Probe {
  int x, y;
  unsigned long colour;
};

TEST_F(FrameX, EveryStyleDrawsItsBorder)
{
  // Frames are 40 x 30, so at thickness 3 the probes at x 1 and 38 and y 1 and 28 hit the middle
  // of each side, clear of the corners. At thickness 4 the split styles put the outer half at x 0
  // and 39 and the inner half at 2 and 37.
  struct Case {
    const char *style;
    int thickness;
    std::vector<Probe> probes;
  } cases[] = {
      {"raised", 3, {{1, 15, kWhite}, {15, 1, kWhite}, {38, 15, kBlack}, {15, 28, kBlack}}},
      {"SUNKEN", 3, {{1, 15, kBlack}, {15, 1, kBlack}, {38, 15, kWhite}, {15, 28, kWhite}}},
      // outer half sunken, inner half raised
      {"chiseled", 4, {{0, 15, kBlack}, {2, 15, kWhite}, {39, 15, kWhite}, {37, 15, kBlack}}},
      {"ledged", 4, {{0, 15, kWhite}, {2, 15, kBlack}, {39, 15, kBlack}, {37, 15, kWhite}}},
      // a raised line outside, a sunken line inset by t-1, nothing between
      {"massiveRaised", 4,
       {{0, 15, kWhite}, {1, 15, kGray}, {2, 15, kGray}, {3, 15, kBlack},
        {39, 15, kBlack}, {38, 15, kGray}, {36, 15, kWhite}}},
      {"massiveRaised", 2, {{0, 15, kGray}, {39, 15, kGray}}},
      {"nonsense", 3, {{1, 15, kWhite}, {38, 15, kBlack}}},  // taken as raised
  };
  // Composite does no layout of its own, so the frames keep their x. Seven of them at steps of 45
  // end at 6 * 45 + 40 = 310, within the 400.
  Widget box = XtVaCreateManagedWidget("box", compositeWidgetClass, top, XtNwidth, 400,
                                       XtNheight, 40, NULL);
  std::vector<Widget> frames;
  int i = 0;
  for (Case &c : cases) {
    // The size counts the terminating NUL, as Xt expects of an XtRString value: 7 for "raised".
    XrmValue from = {(unsigned)strlen(c.style) + 1, (XPointer)c.style};
    XawFrameType type;
    XrmValue to = {sizeof type, (XPointer)&type};
    Widget f = XtVaCreateWidget("frame", frameWidgetClass, box, XtNx, 45 * i,
                                XtNwidth, 40, XtNheight, 30, XtNresize, False,
                                XtNshadowWidth, c.thickness, XtNbackground, kGray,
                                XtNtopShadowPixel, kWhite, XtNbottomShadowPixel, kBlack,
                                NULL);
    // The conversion has to succeed for "nonsense" as well, since its probes expect a drawn
    // border.
    ASSERT_TRUE(XtConvertAndStore(f, XtRString, &from, XtRFrameType, &to));
    XtVaSetValues(f, XtNframeType, type, NULL);
    // No size is given here. Xt will not create a window of zero width or height, so the frame
    // must have sized the child by the time show() realizes it.
    XtVaCreateManagedWidget("child", widgetClass, f, XtNbackground, kGray, NULL);
    XtManageChild(f);
    frames.push_back(f);
    i++;
  }
  show(box);
  // frames[k] was built from cases[k], so both must stay in the same order.
  for (size_t k = 0; k < frames.size(); k++) {
    for (const Probe &p : cases[k].probes)
      EXPECT_EQ(pixel(frames[k], p.x, p.y), p.colour)
          << cases[k].style << " " << cases[k].thickness << " at " << p.x << "," << p.y;
  }
}

TEST_F(FrameX, ChildSitsInsideSpacingAndGrowsTheFrame)
{
  Widget f = XtVaCreateManagedWidget("frame", frameWidgetClass, top, XtNhSpace, 5,
                                     XtNvSpace, 3, XtNshadowWidth, 2, NULL);
  Widget child = XtVaCreateManagedWidget("child", widgetClass, f, XtNwidth, 60,
                                         XtNheight, 20, XtNborderWidth, 1, NULL);
  show(f);
  EXPECT_EQ(f->core.width, 60 + 2 * 2 + 2 * 5);
  EXPECT_EQ(f->core.height, 20 + 2 * 2 + 2 * 3);
  // The child's border lies over the shadow: x is the border's outer corner, 6, and the interior
  // starts at 7, just past spacing and shadow. That is why the frame's width, 74, has no term for
  // the border.
  EXPECT_EQ(child->core.x, 5 + 2 - 1);
  EXPECT_EQ(child->core.y, 3 + 2 - 1);

  // The child asks for more: the frame asks its parent and follows.
  XtVaSetValues(child, XtNwidth, 100, NULL);
  pump(20);
  EXPECT_EQ(f->core.width, 100 + 2 * 2 + 2 * 5);
  EXPECT_EQ(child->core.width, 100);

  // A parent that refuses leaves frame and child as they were.
  XtVaSetValues(top, XtNallowShellResize, False, NULL);
  XtVaSetValues(child, XtNwidth, 150, NULL);
  pump(20);
  EXPECT_EQ(f->core.width, 100 + 2 * 2 + 2 * 5);
  EXPECT_EQ(child->core.width, 100);
}

struct Reports {
  std::vector<XawPannerReport> list;
  // Stores a copy, so a report can be read after the callback has returned.
  static void cb(Widget, XtPointer client, XtPointer call)
  {
    ((Reports *)client)->list.push_back(*(XawPannerReport *)call);
  }
};

TEST_F(FrameX, ClipScrollsAndReportsTheVisiblePart)
{
  Widget form = XtVaCreateManagedWidget("form", compositeWidgetClass, top, XtNwidth, 300,
                                        XtNheight, 300, NULL);
  Widget clip = XtVaCreateManagedWidget("clip", clipWidgetClass, form, XtNwidth, 100,
                                        XtNheight, 50, NULL);
  Widget child = XtVaCreateManagedWidget("child", widgetClass, clip, XtNwidth, 300,
                                         XtNheight, 200, NULL);
  Reports rep;
  XtAddCallback(clip, XtNreportCallback, Reports::cb, &rep);
  show(clip);

  int x, y;
  // The lowest x is 100 - 300 = -200, where the child's right edge meets the clip's; 20 would open
  // a gap on the left and becomes 0.
  ClipWidgetCheckCoordinates(clip, -250, 20, &x, &y);
  EXPECT_EQ(x, -200);
  EXPECT_EQ(y, 0);
  ClipWidgetSetCoordinates(clip, -250, -30);
  EXPECT_EQ(child->core.x, -200);
  EXPECT_EQ(child->core.y, -30);
  // Fatal on failure, because back() on an empty vector is undefined.
  ASSERT_FALSE(rep.list.empty());
  // Refers into the list, so it must not be used after the clear() below.
  const XawPannerReport &r = rep.list.back();
  EXPECT_EQ(r.changed, (unsigned)(XawPRSliderX | XawPRSliderY));
  // The slider is the child's position negated, and the canvas is the child's size.
  EXPECT_EQ(r.slider_x, 200);
  EXPECT_EQ(r.slider_y, 30);
  EXPECT_EQ(r.slider_width, 100);
  EXPECT_EQ(r.canvas_width, 300);

  // Wider than the child: the child is widened and put back at 0.
  rep.list.clear();
  // 280 - 300 = -20 is now the lowest x.
  XtResizeWidget(clip, 280, 50, 0);
  pump();
  EXPECT_EQ(child->core.width, 300);
  EXPECT_EQ(child->core.x, -20);  // the remembered -200 re-clamped
  XtResizeWidget(clip, 320, 50, 0);
  pump();
  EXPECT_EQ(child->core.width, 320);
  EXPECT_EQ(child->core.x, 0);
  ASSERT_FALSE(rep.list.empty());
  // Both canvas bits are set although only the clip's width changed, and no slider bit comes with
  // them.
  EXPECT_EQ(rep.list.back().changed, (unsigned)(XawPRCanvasWidth | XawPRCanvasHeight));
  EXPECT_EQ(rep.list.back().canvas_width, 320);
}

}  // namespace
