// Buttons, switches and menu buttons on a real server: fill and frame of
// each state read back, the toggle, and where menus open.
#include "widget_xfixture.h"

#include "widgets/Button.h"
#include "widgets/MButton.h"
#include "widgets/Switch.h"

// Drives button, switch and menu button widgets on an X server and judges them by single pixels
// read back, by the set flag and by the popup state of a menu. A test builds its widget with
// makeButton or build, shows it so that it has a window, and then triggers actions by direct call,
// by name or through real pointer input.
ZQ_XAW_BEGIN
#include <X11/ShellP.h>
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

namespace {

class ButtonX : public XtWidgetTest {
 protected:
  // Gives each fill and shadow its own colour, so one pixel identifies what painted it. Resizing
  // is off so that the widget keeps the size the pixel positions are computed from.
  Widget makeButton(WidgetClass cls, int width = 60, int height = 24, int shadow = 2,
                    Widget parent = nullptr, int x = 0)
  {
    return XtVaCreateManagedWidget("b", cls, parent ? parent : top, XtNx, x,
                                   XtNlabel, "", XtNwidth, width,
                                   XtNheight, height, XtNresize, False,
                                   XtNshadowWidth, shadow, XtNbackground, kBlue,
                                   XtNsetBackground, kRed, XtNhighlightedBackground, kGreen,
                                   XtNtopShadowPixel, kWhite, XtNbottomShadowPixel, kBlack,
                                   NULL);
  }
  // The fill in the middle and the left edge of the frame.
  void expectLook(Widget b, unsigned long fill, unsigned long left, const char *what)
  {
    EXPECT_EQ(pixel(b, b->core.width / 2, b->core.height / 2), fill) << what;
    EXPECT_EQ(pixel(b, 0, b->core.height / 2), left) << what;
  }
};

TEST_F(ButtonX, EachStateHasItsFillAndFrame)
{
  Widget b = makeButton(buttonWidgetClass);
  show(b);
  expectLook(b, kBlue, kWhite, "initially raised on the background");
  ButtonHighlight(b, NULL, NULL, NULL);
  expectLook(b, kGreen, kWhite, "highlighted");
  // Set wins over highlight for the fill, but the highlight is remembered: the unset below shows
  // green again, not blue.
  ButtonSet(b, NULL, NULL, NULL);
  expectLook(b, kRed, kBlack, "set: sunken");
  EXPECT_TRUE(SwitchIsSet(b));
  ButtonUnset(b, NULL, NULL, NULL);
  expectLook(b, kGreen, kWhite, "unset but still highlighted");
  ButtonSet(b, NULL, NULL, NULL);
  ButtonReset(b, NULL, NULL, NULL);
  expectLook(b, kBlue, kWhite, "reset");
  EXPECT_FALSE(SwitchIsSet(b));
  // An exposure repaints the current state.
  ButtonSet(b, NULL, NULL, NULL);
  reexpose(b);
  expectLook(b, kRed, kBlack, "set after an exposure");
}

TEST_F(ButtonX, SetTwiceDoesNotRepaint)
{
  Widget b = makeButton(buttonWidgetClass);
  show(b);
  ButtonSet(b, NULL, NULL, NULL);
  GC gc = XCreateGC(xdpy, XtWindow(b), 0, NULL);
  XSetForeground(xdpy, gc, kYellow);
  // The patch covers x 20 to 23 and y 8 to 11, inside the fill. A repaint by the second ButtonSet
  // would cover it with red.
  XFillRectangle(xdpy, XtWindow(b), gc, 20, 8, 4, 4);
  XFreeGC(xdpy, gc);
  ButtonSet(b, NULL, NULL, NULL);
  XSync(xdpy, False);
  EXPECT_EQ(pixel(b, 21, 9), kYellow);
}

TEST_F(ButtonX, NoFrameWhenTheShadowDoesNotFit)
{
  // Two edges of 6 need 12 pixels, more than the height 10 of the first case or the width 10 of
  // the second; the third has no shadow at all.
  struct Case {
    int w, h, shadow;
  } cases[] = {{20, 10, 6}, {10, 20, 6}, {20, 20, 0}};
  Widget box = XtVaCreateManagedWidget("box", compositeWidgetClass, top, XtNwidth, 100,
                                       XtNheight, 30, NULL);
  Widget b[3];
  for (int i = 0; i < 3; i++)
    b[i] = makeButton(buttonWidgetClass, cases[i].w, cases[i].h, cases[i].shadow, box, 30 * i);
  show(box);
  // Set buttons have a sunken frame; without it the edge is not dark.
  for (int i = 0; i < 3; i++) {
    ButtonSet(b[i], NULL, NULL, NULL);
    EXPECT_NE(pixel(b[i], 0, cases[i].h / 2), kBlack)
        << cases[i].w << "x" << cases[i].h << " shadow " << cases[i].shadow;
  }
  EXPECT_EQ(pixel(b[2], 0, 10), kRed);
}

TEST_F(ButtonX, SwitchTogglesAndShowsChiseledWhenUnset)
{
  // A shadow of 4 splits into two bands of 2: the outer covers x 0 and 1, the inner x 2 and 3.
  Widget s = makeButton(switchWidgetClass, 60, 24, 4);
  show(s);
  // Chiseled: the outer half sunken (dark at the left), the inner raised.
  EXPECT_EQ(pixel(s, 0, 12), kBlack);
  EXPECT_EQ(pixel(s, 2, 12), kWhite);
  XtCallActionProc(s, "toggle", NULL, NULL, 0);
  EXPECT_TRUE(SwitchIsSet(s));
  expectLook(s, kRed, kBlack, "switch set");
  XtCallActionProc(s, "highlight", NULL, NULL, 0);
  // This toggle unsets a highlighted switch, yet blue is expected and not the green that
  // ButtonUnset leaves on a highlighted button.
  XtCallActionProc(s, "toggle", NULL, NULL, 0);
  EXPECT_FALSE(SwitchIsSet(s));
  EXPECT_EQ(pixel(s, 30, 12), kBlue) << "unset and not highlighted";
  EXPECT_EQ(pixel(s, 0, 12), kBlack);
}

// An action bound after notify() unset(), as the page buttons bind theirs.
int releases_seen;
Boolean release_was_over;
void SeeRelease(Widget w, XEvent *, String *, Cardinal *) noexcept
{
  releases_seen++;
  release_was_over = ButtonWasSet(w);
}

TEST_F(ButtonX, ReleasedOverItOrAfterLeavingIt)
{
  static XtActionsRec see[] = {{(String) "seeRelease", SeeRelease}};
  XtAppAddActions(app, see, XtNumber(see));
  XtVaSetValues(top, XtNx, 100, XtNy, 100, NULL);
  Widget b = makeButton(buttonWidgetClass);
  // The order matters: notify() has to run while the button is still set, and seeRelease() after
  // unset().
  XtOverrideTranslations(b, XtParseTranslationTable("<Btn1Up>: notify() unset() seeRelease()"));
  int calls = 0;
  XtAddCallback(b, XtNcallback, [](Widget, XtPointer n, XtPointer) noexcept { ++*(int *)n; }, &calls);
  show(b);
  Position rx = 0, ry = 0;
  XtTranslateCoords(b, 30, 12, &rx, &ry);
  auto xdotool = [](const std::vector<std::string> &args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_EQ(runCommand(argv).status, 0);
  };
  struct {
    const char *what;
    bool leave;
  } cases[] = {{"released over it", false}, {"dragged off and released elsewhere", true}};
  for (auto &c : cases) {
    xdotool({"mousemove", std::to_string(rx), std::to_string(ry)});
    xdotool({"mousedown", "1"});
    if (c.leave) xdotool({"mousemove", "5", "5"});
    // Both counters run on across the cases, so each is compared with its value just before the
    // release: calls goes from 0 to 1, then stays 1.
    const int seen = releases_seen, before = calls;
    xdotool({"mouseup", "1"});
    // The release reaches the widget through the server, so events are pumped until the action has
    // run. The bound turns a lost event into a failure instead of a hang.
    for (int i = 0; i < 2000 && releases_seen == seen; i++) pump(1);
    ASSERT_EQ(releases_seen, seen + 1) << c.what;
    EXPECT_EQ(release_was_over, !c.leave) << c.what;
    EXPECT_EQ(calls, before + (c.leave ? 0 : 1)) << c.what;
    EXPECT_FALSE(SwitchIsSet(b)) << c.what;
  }
}

class MButtonX : public ButtonX {
 protected:
  Widget menu = nullptr, button = nullptr;
  // The popup shell is named "menu", while menu_name is what the button is told to look for; the
  // two differ in the unknown menu test.
  void build(int x, const char *menu_name, const char *entry = "an entry long enough to pass the edge")
  {
    XtVaSetValues(top, XtNx, x, XtNy, 100, NULL);
    button = makeButton(mbuttonWidgetClass, 120, 24);
    XtVaSetValues(button, XtNmenuName, menu_name, NULL);
    menu = XtVaCreatePopupShell("menu", simpleMenuWidgetClass, top, NULL);
    XtVaCreateManagedWidget("entry", smeBSBObjectClass, menu, XtNlabel, entry, NULL);
    show(button);
  }
  bool poppedUp() { return ((ShellWidget)menu)->shell.popped_up; }
};

TEST_F(MButtonX, MenuOpensBelowAndKeepsToTheScreen)
{
  int sw = WidthOfScreen(XtScreen(top));
  // The button starts 60 pixels from the right of the screen. On a screen 1000 wide, a menu 200
  // wide opened at 940 would run off by 140, so it has to move left to x 800.
  build(sw - 60, "menu");
  XtCallActionProc(button, "PopupMenu", NULL, NULL, 0);
  pump(20);
  ASSERT_TRUE(poppedUp());
  int outer_w = menu->core.width + 2 * menu->core.border_width;
  EXPECT_EQ(menu->core.x, sw - outer_w);
  Position bx, by;
  XtTranslateCoords(button, 0, 0, &bx, &by);
  EXPECT_EQ(menu->core.y, by + 24);
  XtPopdown(menu);
}

TEST_F(MButtonX, WithAParameterItOpensOverTheButtonAsWide)
{
  build(100, "menu", "a");
  // A menu already 120 wide would pass the width check below without having been widened.
  ASSERT_LT(menu->core.width, 120);
  String params[] = {"over"};
  XtCallActionProc(button, "PopupMenu", NULL, params, 1);
  pump(20);
  ASSERT_TRUE(poppedUp());
  Position bx, by;
  XtTranslateCoords(button, 0, 0, &bx, &by);
  EXPECT_EQ(menu->core.y, by);
  EXPECT_EQ(menu->core.width + 2 * menu->core.border_width, 120);
  XtPopdown(menu);
}

TEST_F(MButtonX, UnknownMenuDoesNothing)
{
  build(100, "nothing");
  XtCallActionProc(button, "PopupMenu", NULL, NULL, 0);
  pump(20);
  EXPECT_FALSE(poppedUp());
}

}  // namespace
