// Shadow colours shared between widgets of one background: the pixels are
// those the widget set allocates itself, later widgets ask the server for
// nothing, and what is remembered goes with its display.
#include "widget_xfixture.h"

#include "widgets/shadows.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
#include <X11/Xaw3d/ThreeD.h>
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

#include <utility>

namespace {

using Shadows = std::pair<Pixel, Pixel>;

class ShadowsX : public XtWidgetTest {
 protected:
  // A label (a ThreeD widget) on `background`, and the X requests its
  // creation sent.
  Widget makeLabel(Widget parent, Pixel background, unsigned long *requests = nullptr)
  {
    const unsigned long before = NextRequest(XtDisplay(parent));
    Widget w = XtVaCreateWidget("l", labelWidgetClass, parent, XtNbackground, background,
                                XtNlabel, "", NULL);
    if (requests) *requests = NextRequest(XtDisplay(parent)) - before;
    return w;
  }
  // A menu on `background` with `n` entries (SmeThreeD objects).
  Widget makeMenu(Pixel background, int n)
  {
    Widget menu = XtVaCreatePopupShell("m", simpleMenuWidgetClass, top, XtNbackground,
                                       background, NULL);
    for (int i = 0; i < n; i++) XtVaCreateManagedWidget("e", smeBSBObjectClass, menu, NULL);
    return menu;
  }
  static Shadows shadows(Widget w)
  {
    Pixel t = 0, b = 0;
    XtVaGetValues(w, XtNtopShadowPixel, &t, XtNbottomShadowPixel, &b, NULL);
    return {t, b};
  }
  Pixel colour(const char *spec)
  {
    XColor c;
    EXPECT_TRUE(XParseColor(xdpy, DefaultColormap(xdpy, DefaultScreen(xdpy)), spec, &c));
    EXPECT_TRUE(XAllocColor(xdpy, DefaultColormap(xdpy, DefaultScreen(xdpy)), &c));
    return c.pixel;
  }
};

TEST_F(ShadowsX, WidgetsOfOneBackgroundGetTheWidgetSetsPixelsWithoutAsking)
{
  const Pixel tan = colour("#c8a070"), teal = colour("#308080");
  // What the widget set allocates on its own, before any sharing.
  const Shadows own_label = shadows(makeLabel(top, tan));
  const Shadows own_entry = shadows(XtNameToWidget(makeMenu(tan, 1), "e"));
  ASSERT_NE(own_label.first, own_label.second);

  shadows_shareColors();
  shadows_shareColors();  // a second call changes nothing
  const int known = shadows_remembered();

  unsigned long first = 0, second = 0;
  Widget a = makeLabel(top, tan, &first);
  Widget b = makeLabel(top, tan, &second);
  EXPECT_EQ(shadows(a), own_label);
  EXPECT_EQ(shadows(b), own_label);
  // The first asked for the background and two colours, twice over; the
  // second nothing of that.
  EXPECT_LE(second + 4, first) << "first " << first << " second " << second;

  Widget menu = makeMenu(tan, 3);
  WidgetList children;
  Cardinal n = 0, entries = 0;
  XtVaGetValues(menu, XtNchildren, &children, XtNnumChildren, &n, NULL);
  for (Cardinal i = 0; i < n; i++) {
    if (!XtIsSubclass(children[i], smeBSBObjectClass)) continue;  // the menu's own frame
    EXPECT_EQ(shadows(children[i]), own_entry) << "entry " << entries;
    entries++;
  }
  EXPECT_EQ(entries, 3u);

  // Another background has shadows of its own, shared in turn.
  Widget c = makeLabel(top, teal), d = makeLabel(top, teal);
  EXPECT_NE(shadows(c), own_label);
  EXPECT_EQ(shadows(c), shadows(d));
  // The tan label and entry, the teal label, the menu's frame.
  EXPECT_EQ(shadows_remembered(), known + 4);

  // Shadows given as resources stay as given.
  Widget e = XtVaCreateWidget("l", labelWidgetClass, top, XtNbackground, tan,
                              XtNtopShadowPixel, kWhite, XtNbottomShadowPixel, kBlack, NULL);
  EXPECT_EQ(shadows(e), Shadows(kWhite, kBlack));
  EXPECT_EQ(shadows_remembered(), known + 4);
}

TEST_F(ShadowsX, ADisplaysPixelsGoWithIt)
{
  shadows_shareColors();
  const Pixel olive = colour("#808040");
  makeLabel(top, olive);
  const int known = shadows_remembered();

  int argc = 0;
  Display *other = XtOpenDisplay(app, NULL, "zqtest", "ZQTest", NULL, 0, &argc, NULL);
  ASSERT_NE(other, nullptr);
  XrmDatabase db = XtDatabase(other);
  XrmPutStringResource(&db, "*beNiceToColormap", "False");
  Widget shell = XtVaAppCreateShell("zqtest", "ZQTest", applicationShellWidgetClass, other, NULL);
  unsigned long requests = 0;
  // Same background and colormap id, but another connection: asked anew.
  makeLabel(shell, olive, &requests);
  EXPECT_GE(requests, 4u);
  EXPECT_EQ(shadows_remembered(), known + 1);
  XtDestroyWidget(shell);
  XtCloseDisplay(other);
  EXPECT_EQ(shadows_remembered(), known);

  // The display that stays keeps its own.
  makeLabel(top, olive, &requests);
  EXPECT_LT(requests, 4u);
}

}  // namespace
