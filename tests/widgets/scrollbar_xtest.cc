// The scrollbar on a real server: the thumb after XawScrollbarSetThumb,
// partial repaints against full ones, autoscroll timing while an arrow is
// held, paging and dragging; and libXaw3d's own scrollbar, which must
// stay the library's.
#include "widget_xfixture.h"

#include "widgets/Frame.h"
#include "widgets/Scrollbar.h"

// Drives one scrollbar widget with synthetic button and motion events and checks what comes back:
// callback values and times, the top-of-thumb resource and pixels read from the window. The
// fixture builds the bar and registers its callbacks against a shared record, so each test sends
// input, pumps, and then inspects that record or the picture. Pumping between the two matters,
// because events make a round trip through the server before the widget acts on them. The last
// test sets the widget beside the library's own class of the same name.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/AsciiText.h>
#include <X11/Xaw3d/TextP.h>
#include <X11/Xaw3d/Scrollbar.h>
ZQ_XAW_END

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned long kLite = 0xc0c0c0, kDark = 0x404040;

// Scroll calls append to amounts and times together, so index i in both vectors describes the same
// call.
struct Calls {
  std::vector<int> amounts;
  std::vector<std::chrono::steady_clock::time_point> times;
  std::vector<float> thumb, jump;
  static void scroll(Widget, XtPointer client, XtPointer call)
  {
    Calls *c = (Calls *)client;
    // The scroll distance is the pointer word itself, not something it points to; going through
    // intptr_t keeps the sign of backward amounts.
    c->amounts.push_back((int)(intptr_t)call);
    c->times.push_back(std::chrono::steady_clock::now());
  }
  static void onThumb(Widget, XtPointer client, XtPointer call)
  {
    float f;
    // Here the float's bits sit in the pointer variable's own bytes, so they are copied out of it.
    // The jump callback differs: it gets the address of a float.
    memcpy(&f, &call, sizeof f);
    ((Calls *)client)->thumb.push_back(f);
  }
  static void onJump(Widget, XtPointer client, XtPointer call)
  {
    ((Calls *)client)->jump.push_back(*(float *)call);
  }
};

class ScrollbarX : public XtWidgetTest {
 protected:
  Widget sb = nullptr;
  Calls calls;

  // With the default 14 by 100 size the thumb's range starts at offset 12 and its scroll length is
  // 68; the coordinates in the tests rest on these two numbers.
  void build(int width = 14, int height = 100, bool vertical = true)
  {
    sb = XtVaCreateManagedWidget(
        "scroll", zq::scrollbarWidgetClass, top, XtNwidth, width, XtNheight, height,
        XtNorientation, vertical ? XtorientVertical : XtorientHorizontal,
        XtNshadowWidth, 2, XtNbackground, kGray, XtNforeground, kBlue,
        XtNtopShadowPixel, kLite, XtNbottomShadowPixel, kDark, NULL);
    XtAddCallback(sb, XtNscrollProc, Calls::scroll, &calls);
    XtAddCallback(sb, XtNthumbProc, Calls::onThumb, &calls);
    XtAddCallback(sb, XtNjumpProc, Calls::onJump, &calls);
    show(sb);
  }
  float top_of_thumb()
  {
    float f;
    XtVaGetValues(sb, XtNtopOfThumb, &f, NULL);
    return f;
  }
  // Float resources travel in the argument word as their bits.
  void setTop(float f)
  {
    int bits;
    memcpy(&bits, &f, sizeof bits);
    Arg arg;
    XtSetArg(arg, XtNtopOfThumb, (XtArgVal)bits);
    XtSetValues(sb, &arg, 1);
  }
  // Serves motion events too, since XButtonEvent and XMotionEvent share their layout up to the
  // state field.
  void send(int type, int button, unsigned state, int x, int y)
  {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xbutton.type = type;
    ev.xbutton.display = xdpy;
    ev.xbutton.window = XtWindow(sb);
    ev.xbutton.root = RootWindowOfScreen(XtScreen(sb));
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.state = state;
    ev.xbutton.button = button;
    ev.xbutton.same_screen = True;
    ev.xbutton.time = CurrentTime;
    if (type == MotionNotify) ev.xmotion.is_hint = NotifyNormal;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events that client selected.
    XSendEvent(xdpy, XtWindow(sb), False, NoEventMask, &ev);
    XFlush(xdpy);
  }
};

TEST_F(ScrollbarX, ThumbFollowsSetThumb)
{
  build();
  // Half of the 68 pixels is 34 and a quarter is 17, so the thumb runs from 12 + 34 = 46 to 46 +
  // 17 = 63.
  zq::XawScrollbarSetThumb(sb, 0.5, 0.25);
  pump();
  // Thumb along [46, 63], across [2, 11], shadow 2.
  struct Probe {
    int x, y;
    unsigned long colour;
  } probes[] = {
      {7, 55, kBlue}, {7, 40, kGray}, {7, 64, kGray}, {2, 55, kLite}, {3, 55, kLite},
      {11, 55, kDark}, {10, 55, kDark}, {7, 46, kLite}, {7, 63, kDark},
      {0, 30, kDark}, {13, 30, kLite},  // the bar's own sunken border
      {7, 8, kBlue}, {7, 91, kBlue},    // the arrow faces
  };
  for (const Probe &p : probes)
    EXPECT_EQ(pixel(sb, p.x, p.y), p.colour) << p.x << "," << p.y;

  zq::XawScrollbarSetThumb(sb, 1.5, 0.25);  // limited: the thumb at the end
  pump();
  EXPECT_FLOAT_EQ(top_of_thumb(), 1.0f);
  // Top 1.0 starts the thumb at 12 + 68 = 80, which puts 85 on its face and 70 in the trough.
  EXPECT_EQ(pixel(sb, 7, 85), kBlue);
  EXPECT_EQ(pixel(sb, 7, 70), kGray);
  zq::XawScrollbarSetThumb(sb, 0.2, NAN);
  EXPECT_FLOAT_EQ(top_of_thumb(), 0.2f);
  // A NaN top replaces the earlier 0.2 with 1.0, whereas a NaN shown above still let the new top
  // through.
  zq::XawScrollbarSetThumb(sb, NAN, 0.1);
  EXPECT_FLOAT_EQ(top_of_thumb(), 1.0f);
  // Out-of-range values set as resources are refused.
  setTop(3.0f);
  EXPECT_FLOAT_EQ(top_of_thumb(), 1.0f);
  setTop(NAN);
  EXPECT_FLOAT_EQ(top_of_thumb(), 1.0f);
  setTop(0.25f);
  EXPECT_FLOAT_EQ(top_of_thumb(), 0.25f);
}

TEST_F(ScrollbarX, PartialRepaintsMatchFullOnes)
{
  // Order matters, as each step repaints from the one before: moves of about a pixel, overlapping
  // moves both ways, growing and shrinking in place, and long jumps. At length 150 the scroll
  // length is 118, so 0.0 to 0.01 moves the thumb by one pixel.
  struct Step {
    double top, shown;
  } steps[] = {{0.0, 0.2}, {0.01, 0.2}, {0.05, 0.2}, {0.3, 0.2}, {0.29, 0.2},
               {0.25, 0.2}, {0.25, 0.5}, {0.25, 0.1}, {0.27, 0.12}, {0.9, 0.0},
               {0.88, 0.05}, {0.0, 1.0}, {0.5, 0.0}};
  for (bool vertical : {true, false}) {
    build(vertical ? 14 : 150, vertical ? 150 : 14, vertical);
    for (const Step &s : steps) {
      zq::XawScrollbarSetThumb(sb, s.top, s.shown);
      pump();
      // Must be read before the re-exposure, which paints over the incremental result.
      auto partial = image(sb);
      reexpose(sb);
      EXPECT_EQ(partial, image(sb)) << (vertical ? "vertical" : "horizontal")
                                    << " top " << s.top << " shown " << s.shown;
    }
    XtDestroyWidget(sb);
    pump();
  }
}

TEST_F(ScrollbarX, HeldArrowRepeatsFasterWhenDragged)
{
  build();
  using ms = std::chrono::milliseconds;
  send(ButtonPress, 1, 0, 7, 95);  // on the lower arrow
  // One call on the press, a delay near 300 ms and an interval near 100 ms give calls at about 0,
  // 300, 400, 500 and 600 ms: five, with one either way allowed.
  pump(650);
  ASSERT_GE(calls.amounts.size(), 4u);
  EXPECT_LE(calls.amounts.size(), 6u);
  for (int a : calls.amounts) EXPECT_EQ(a, 5);  // max(100, 100) / 20
  // Needs i of at least 1; the assertion on four calls above covers the indices used.
  auto gap = [&](size_t i) {
    return std::chrono::duration_cast<ms>(calls.times[i] - calls.times[i - 1]).count();
  };
  EXPECT_GE(gap(1), 280);  // the delay
  EXPECT_LT(gap(1), 450);
  EXPECT_GE(gap(2), 90);   // then the interval
  EXPECT_LT(gap(2), 200);
  // Drag 40 pixels further down, the scrolling direction: every 8 ms.
  size_t before = calls.amounts.size();
  send(MotionNotify, 0, Button1Mask, 7, 135);
  pump(250);
  EXPECT_GT(calls.amounts.size() - before, 12u);
  send(ButtonRelease, 1, Button1Mask, 7, 135);
  // Lets the release take effect before the count is taken, so that a last repeat is not mistaken
  // for one after it.
  pump(30);
  before = calls.amounts.size();
  pump(200);
  EXPECT_EQ(calls.amounts.size(), before);
}

TEST_F(ScrollbarX, TroughPagesAndDraggingMovesTheThumb)
{
  build();
  zq::XawScrollbarSetThumb(sb, 0.0, 0.25);
  pump();
  // The thumb covers 12 to 29 and the lower arrow starts at 89, so 70 is trough. Releasing after
  // some 20 ms, well within the repeat delay, leaves exactly one page.
  send(ButtonPress, 1, 0, 7, 70);  // below the thumb
  pump(20);
  send(ButtonRelease, 1, Button1Mask, 7, 70);
  pump(20);
  ASSERT_EQ(calls.amounts.size(), 1u);
  EXPECT_EQ(calls.amounts[0], 100);

  // Button 2 jumps the thumb to the pointer, then drags it.
  send(ButtonPress, 2, 0, 7, 46);
  pump(20);
  // The thumb's top goes to the pointer: 46 is 34 pixels past the offset, and 34 / 68 = 0.5.
  float expect = (46.0f - 12.0f) / 68.0f;
  EXPECT_NEAR(top_of_thumb(), expect, 1e-6);
  ASSERT_EQ(calls.jump.size(), 1u);
  EXPECT_FLOAT_EQ(calls.jump[0], top_of_thumb());
  ASSERT_EQ(calls.thumb.size(), 1u);
  EXPECT_FLOAT_EQ(calls.thumb[0], top_of_thumb());
  zq::XawScrollbarSetThumb(sb, 0.0, 0.25);  // ignored while dragging
  EXPECT_NEAR(top_of_thumb(), expect, 1e-6);
  send(MotionNotify, 0, Button2Mask, 7, 56);
  pump(20);
  EXPECT_NEAR(top_of_thumb(), expect + 10.0f / 68.0f, 1e-5);
  // The top is now 44 / 68, so the thumb starts near 56; 8 more pixels pass its light edge and
  // land on the face.
  EXPECT_EQ(pixel(sb, 7, 12 + (int)(68 * top_of_thumb()) + 8), kBlue);
  send(ButtonRelease, 2, Button2Mask, 7, 56);
  pump(20);
  zq::XawScrollbarSetThumb(sb, 0.0, 0.25);
  EXPECT_FLOAT_EQ(top_of_thumb(), 0.0f);

  // Dragged far past the end the thumb stops at 1 - shown.
  send(ButtonPress, 2, 0, 7, 50);
  send(MotionNotify, 0, Button2Mask, 7, 400);
  pump(20);
  send(ButtonRelease, 2, Button2Mask, 7, 400);
  pump(20);
  // A drag keeps the whole shown part in range, 1 - 0.25, while XawScrollbarSetThumb accepts a top
  // up to 1.0.
  EXPECT_FLOAT_EQ(top_of_thumb(), 0.75f);
}

TEST_F(ScrollbarX, LibraryScrollbarStaysTheLibrarys)
{
  build();
  // The library's symbols are its own, not ours.
  EXPECT_NE((void *)::scrollbarWidgetClass, (void *)zq::scrollbarWidgetClass);
  Dl_info info;
  // Looks the plain C name up across the loaded objects; dladdr then tells which file the found
  // address belongs to.
  void *sym = dlsym(RTLD_DEFAULT, "XawScrollbarSetThumb");
  ASSERT_NE(sym, nullptr);
  ASSERT_NE(dladdr(sym, &info), 0);
  EXPECT_NE(strstr(info.dli_fname, "libXaw3d"), nullptr) << info.dli_fname;

  std::string text;
  for (int i = 0; i < 200; i++) text += "line " + std::to_string(i) + "\n";
  Widget shell = XtVaCreatePopupShell("textShell", topLevelShellWidgetClass, top,
                                     XtNx, 400, XtNy, 400, NULL);  // not over ours
  Widget t = XtVaCreateManagedWidget("text", asciiTextWidgetClass, shell, XtNstring,
                                     text.c_str(), XtNscrollVertical, XawtextScrollAlways,
                                     XtNwidth, 200, XtNheight, 100, NULL);
  XtPopup(shell, XtGrabNone);
  pump(50);
  // The text widget's scrollbar is reached through its private record, hence TextP.h and the cast.
  Widget vbar = ((TextWidget)t)->text.vbar;
  ASSERT_NE(vbar, nullptr);
  EXPECT_EQ(XtClass(vbar), ::scrollbarWidgetClass);
  // Moving the insertion point to the end of 200 lines makes the 100-pixel window scroll, which
  // must move the library's thumb past the middle.
  XawTextSetInsertionPoint(t, (XawTextPosition)text.size());
  pump(50);
  float top = 0;
  XtVaGetValues(vbar, XtNtopOfThumb, &top, NULL);
  EXPECT_GT(top, 0.5f);
  // Ours beside it still works.
  zq::XawScrollbarSetThumb(sb, 0.5, 0.25);
  pump();
  EXPECT_EQ(pixel(sb, 7, 55), kBlue);
}

}  // namespace
