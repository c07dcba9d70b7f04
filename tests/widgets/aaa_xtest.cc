// The Aaa widget on a real server: children converted from a layout
// string end up where the layout says, the widget follows a resize of its
// shell, and child geometry requests are negotiated.
#include "widget_xfixture.h"

#include "widgets/Aaa.h"
#include "widgets/AaaP.h"

#include <cstring>
#include <string>

namespace {

// left is 40x30; top 20x10 inside a border of 1; bottom 30x20.
const char kLayout[] =
    "|h{ 5 left<+[1]*+[1]> 5 |v{ top<+[1]*> 3 bottom<+2[1]*+[1]> } 5 }";

class AaaX : public XtWidgetTest {
 protected:
  Widget makeAaa(const char *layout, Widget parent = nullptr) {
    return XtVaCreateManagedWidget("aaa", aaaWidgetClass, parent ? parent : top, XtVaTypedArg,
                                   XtNlayout, XtRString, layout, (int)strlen(layout) + 1, NULL);
  }
  Widget child(Widget aaa, const char *name, int w, int h, unsigned long colour, int bw = 0) {
    return XtVaCreateManagedWidget(name, widgetClass, aaa, XtNwidth, w, XtNheight, h,
                                   XtNborderWidth, bw, XtNbackground, colour, NULL);
  }
  // Geometry of w's window as the server has it.
  void expectWindow(Widget w, int x, int y, int width, int height, int bw = 0) {
    Window root;
    int wx, wy;
    unsigned ww, wh, wb, depth;
    ASSERT_TRUE(XGetGeometry(xdpy, XtWindow(w), &root, &wx, &wy, &ww, &wh, &wb, &depth));
    EXPECT_EQ(wx, x) << XtName(w);
    EXPECT_EQ(wy, y) << XtName(w);
    EXPECT_EQ((int)ww, width) << XtName(w);
    EXPECT_EQ((int)wh, height) << XtName(w);
    EXPECT_EQ((int)wb, bw) << XtName(w);
  }
  // Resizes the shell's window as a window manager would and waits.
  void resizeShell(int width, int height) {
    XResizeWindow(xdpy, XtWindow(top), width, height);
    for (int i = 0; i < 200 && (top->core.width != width || top->core.height != height); i++)
      pump(5);
    pump(20);
  }
};

TEST_F(AaaX, PlacesChildrenAndFollowsTheShell) {
  Widget aaa = makeAaa(kLayout);
  Widget left = child(aaa, "left", 40, 30, kRed);
  Widget topw = child(aaa, "top", 20, 10, kGreen, 1);
  Widget bottom = child(aaa, "bottom", 30, 20, kBlue);
  show(aaa);

  // Natural size: 5 + 40 + 5 + 30 + 5 across, the right column 12 + 3 + 20.
  Dimension nw, nh;
  AaaWidgetGetNaturalSize(aaa, &nw, &nh);
  EXPECT_EQ(nw, 85);
  EXPECT_EQ(nh, 35);
  EXPECT_EQ(top->core.width, 85);
  EXPECT_EQ(top->core.height, 35);
  expectWindow(left, 5, 0, 40, 35);
  expectWindow(topw, 50, 0, 28, 10, 1);
  expectWindow(bottom, 50, 15, 30, 20);
  EXPECT_EQ(pixel(aaa, 20, 20), kRed);
  EXPECT_EQ(pixel(aaa, 60, 25), kBlue);

  // 40 more across go half to left, half to the column (its least
  // stretchable item has weight 1); 40 more down all to bottom.
  resizeShell(125, 75);
  EXPECT_EQ(aaa->core.width, 125);
  EXPECT_EQ(aaa->core.height, 75);
  expectWindow(left, 5, 0, 60, 75);
  expectWindow(topw, 70, 0, 48, 10, 1);
  expectWindow(bottom, 70, 15, 50, 60);
  EXPECT_EQ(pixel(aaa, 100, 70), kBlue);
  EXPECT_EQ(pixel(aaa, 66, 40), 0xffffffu & aaa->core.background_pixel);

  // Smaller than natural: nothing here shrinks, so everything keeps its
  // natural width and the column runs off the edge.
  resizeShell(40, 35);
  expectWindow(left, 5, 0, 40, 35);
  expectWindow(bottom, 50, 15, 30, 20);
}

TEST_F(AaaX, ChildRequestsAreNegotiated) {
  Widget aaa = makeAaa("|h{ a b<+[1]*> }");
  Widget a = child(aaa, "a", 30, 20, kRed);
  Widget b = XtVaCreateManagedWidget("b", widgetClass, aaa, XtNwidth, 10, XtNheight, 20,
                                     XtNborderWidth, 0, "resizable", False, NULL);
  show(aaa);
  EXPECT_EQ(top->core.width, 40);

  // Same geometry: granted without a new layout.
  Dimension rw, rh;
  EXPECT_EQ(XtMakeResizeRequest(a, 30, 20, &rw, &rh), XtGeometryYes);
  // A bigger a: the widget asks the shell for more and places a itself
  // (its Done reaches the child as Yes).
  EXPECT_EQ(XtMakeResizeRequest(a, 50, 25, &rw, &rh), XtGeometryYes);
  pump(20);
  EXPECT_EQ(top->core.width, 60);
  EXPECT_EQ(top->core.height, 25);
  expectWindow(a, 0, 0, 50, 25);
  // b said it is not resizable.
  EXPECT_EQ(XtMakeResizeRequest(b, 30, 20, &rw, &rh), XtGeometryNo);
  // A query-only request is refused.
  XtWidgetGeometry req = {}, reply;
  req.request_mode = CWWidth | XtCWQueryOnly;
  req.width = 70;
  EXPECT_EQ(XtMakeGeometryRequest(a, &req, &reply), XtGeometryNo);
}

TEST_F(AaaX, ForcedSizesAndResizeLimits) {
  Widget aaa = XtVaCreateManagedWidget("aaa", aaaWidgetClass, top, XtNmaximumWidth, 100,
                                       XtVaTypedArg, XtNlayout, XtRString, "|h{ a b }", 10, NULL);
  Widget a = XtVaCreateManagedWidget("a", widgetClass, aaa, XtNwidth, 30, XtNheight, 20,
                                     XtNborderWidth, 0, XtNforcedWidth, 70, NULL);
  Widget b = child(aaa, "b", 60, 10, kRed);
  show(aaa);
  // 70 + 60 natural, limited to 100 across.
  EXPECT_EQ(aaa->core.width, 100);
  EXPECT_EQ(aaa->core.height, 20);
  expectWindow(a, 0, 0, 70, 20);
  expectWindow(b, 70, 0, 60, 20);

  // With resizing off the widget keeps its width whatever the children.
  AaaWidgetAllowResize(aaa, False, True);
  Dimension rw, rh;
  XtMakeResizeRequest(b, 90, 30, &rw, &rh);
  pump(20);
  EXPECT_EQ(aaa->core.width, 100);
  EXPECT_EQ(aaa->core.height, 30);
}

TEST_F(AaaX, QueryGeometryOffersTheNaturalSize) {
  Widget aaa = makeAaa("|v{ a 4 }");
  child(aaa, "a", 30, 20, kRed);
  show(aaa);
  XtWidgetGeometry pref;
  EXPECT_EQ(XtQueryGeometry(aaa, nullptr, &pref), XtGeometryYes);
  EXPECT_EQ(pref.width, 30);
  EXPECT_EQ(pref.height, 24);
  XtWidgetGeometry narrow = {};
  narrow.request_mode = CWWidth;
  narrow.width = 10;
  EXPECT_EQ(XtQueryGeometry(aaa, &narrow, &pref), XtGeometryNo);
}

TEST_F(AaaX, NewLayoutThroughSetValues) {
  Widget aaa = makeAaa("|h{ a b }");
  Widget a = child(aaa, "a", 30, 20, kRed);
  Widget b = child(aaa, "b", 10, 20, kBlue);
  show(aaa);
  expectWindow(b, 30, 0, 10, 20);
  const char *swapped = "|v{ b 2 a }";
  XtVaSetValues(aaa, XtVaTypedArg, XtNlayout, XtRString, swapped, (int)strlen(swapped) + 1, NULL);
  pump(20);
  EXPECT_EQ(top->core.width, 30);
  EXPECT_EQ(top->core.height, 42);
  expectWindow(b, 0, 0, 30, 20);
  expectWindow(a, 0, 22, 30, 20);
}

TEST_F(AaaX, BadLayoutLeavesTheWidgetEmpty) {
  testing::internal::CaptureStderr();
  Widget aaa = makeAaa("|h{ a ");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("|h{ a <EOF>\n      ^\nparse error\n"), std::string::npos) << err;
  EXPECT_EQ(((AaaWidget)aaa)->aaa.layout, nullptr);
  child(aaa, "a", 30, 20, kRed);
  show(aaa);  // no layout, nothing placed, nothing breaks
}

}  // namespace
