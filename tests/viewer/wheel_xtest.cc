/*
 * wheel_xtest.cc: the pointer's wheel in the viewer inside the test
 * process, with the real interpreter: the page view scrolls, turns pages
 * at its edges and scales; the page list, the file list of the open
 * dialog, the info window and a zoom window scroll.
 *
 * Wheel steps come from xdotool like a user's (buttons 4 to 7, Shift and
 * Control held with keydown); the effects are read from the widgets
 * (positions, first visible lines) and from the pixels of the page.  The
 * viewer starts once per process (ctest runs each test in its own).
 */
#include "support/xserver.h"

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/scale.h"
#include "menus/zoom.h"
#include "support/viewer_support.h"
#include "viewer/callbacks.h"
#include "viewer/info.h"
#include "viewer/misc_file.h"
#include "viewer/scale_orient.h"
#include "viewer/viewer_docs.h"
#include "viewer/viewer_start.h"
#include "widgets/Clip.h"
#include "widgets/FileSel.h"
#include "widgets/Vlist.h"
#include "widgets/xaw.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/Text.h>
ZQ_XAW_END

namespace {

using viewer_start::pump;

int scaleIndex(const char *name) {
  for (int i = 0; zq_scales && zq_scales[i]; ++i)
    if (!strcmp(zq_scales[i]->name, name)) return i;
  return -1;
}

class WheelTest : public viewer_support::DirTest {
 protected:
  WheelTest() : DirTest("wheel") {}

  bool start() {
    if (!viewer_start::startOnce({"-geometry", "700x700"}, home, viewer_start::countMainPages))
      return false;
    return pump([] { return XtIsRealized(toplevel); });
  }

  void open(const std::string &file) {
    ASSERT_TRUE(viewer_start::openDocument(file)) << "no page drawn for " << file;
  }

  // Whether the main page is drawn and idle, nothing else pending.
  static bool idle() { return !QuarnetIsBusy(page) && zq_pending_page_request == -1; }

  // The pointer to the middle of widget w (of a list: of its clip).
  void pointerOn(Widget w) {
    Position rx = 0, ry = 0;
    XtTranslateCoords(w, static_cast<Position>(XtWidth(w) / 2),
                      static_cast<Position>(XtHeight(w) / 2), &rx, &ry);
    viewer_support::xdotool({"mousemove", std::to_string(rx), std::to_string(ry)});
  }

  // One wheel step (button 4 to 7) with `modifier` ("shift", "ctrl" or
  // ""), or a key, as xdotool gives it to the window under the pointer.
  void wheel(int button, const std::string &modifier = "") {
    std::vector<std::string> args;
    if (!modifier.empty()) args = {"keydown", modifier};
    args.insert(args.end(), {"click", std::to_string(button)});
    if (!modifier.empty()) args.insert(args.end(), {"keyup", modifier});
    viewer_support::xdotool(args);
  }
  void key(const std::string &k) { viewer_support::xdotool({"key", k}); }

  // Shell `w` above the other windows (there is no window manager).
  static void raise(Widget w) {
    XRaiseWindow(zq_display, XtWindow(w));
    XSync(zq_display, False);
  }

  // The page layout's position in the main view.
  struct At {
    int x, y;
    bool operator==(const At &o) const { return x == o.x && y == o.y; }
    bool operator!=(const At &o) const { return !(*this == o); }
  };
  static At at() { return {XtX(viewControl), XtY(viewControl)}; }
  static void moveTo(At a) { ClipWidgetSetCoordinates(viewClip, a.x, a.y); }
  // The far corner: the clip keeps the layout in range.
  static At farCorner() {
    return {XtWidth(viewClip) - XtWidth(viewControl), XtHeight(viewClip) - XtHeight(viewControl)};
  }

  // One pixel per point.
  void pixelBased() {
    const int i = scaleIndex("Pixel based");
    ASSERT_GE(i, 0);
    const int flag = zq_scales[i]->is_base ? SCALE_BASE : SCALE_MAGNIFICATION;
    cb_setScale(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(i | flag)), nullptr);
  }

  // The file page the main window shows, by its colour.
  int shown() {
    XSync(zq_display, False);
    return viewer_docs::shownPage(zq_display, XtWindow(toplevel));
  }
};

// In the page view the wheel moves the page as the arrow keys do: buttons
// 4 and 5 vertically, with Shift and buttons 6 and 7 horizontally.
TEST_F(WheelTest, PageViewScrollsAsTheArrowKeys) {
  if (!start()) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("big.ps", viewer_docs::makeDocument(3, false, 1999)));
  pixelBased();
  ASSERT_TRUE(pump([] { return idle() && XtWidth(viewControl) > 2 * XtWidth(viewClip); }));
  ASSERT_GT(XtHeight(viewControl), 2 * XtHeight(viewClip));
  pointerOn(viewClip);
  const At middle = {-600, -600};

  struct Case {
    int button;
    const char *modifier, *key;
  } cases[] = {
      {5, "", "Down"},       {4, "", "Up"},          {5, "shift", "Right"},
      {4, "shift", "Left"},  {7, "", "Right"},       {6, "", "Left"},
      {7, "shift", "Right"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + " " + c.modifier);
    moveTo(middle);
    ASSERT_TRUE(pump([&] { return at() == middle; }));
    key(c.key);
    ASSERT_TRUE(pump([&] { return at() != middle; })) << "the key " << c.key << " did not move";
    const At by_key = at();
    moveTo(middle);
    ASSERT_TRUE(pump([&] { return at() == middle; }));
    wheel(c.button, c.modifier);
    ASSERT_TRUE(pump([&] { return at() != middle; })) << "the wheel did not move";
    EXPECT_EQ(at().x, by_key.x);
    EXPECT_EQ(at().y, by_key.y);
    EXPECT_EQ(current_page, 0);
  }
}

// At the page's edges the wheel goes on as the space bar and BackSpace
// do: on to the next page at its top left corner, back to the previous
// one at its bottom right corner; Control scales.
TEST_F(WheelTest, PageViewTurnsPagesAtItsEdgesAndScales) {
  if (!start()) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("big.ps", viewer_docs::makeDocument(3, false, 1999)));
  pixelBased();
  ASSERT_TRUE(pump([] { return idle() && XtWidth(viewControl) > 2 * XtWidth(viewClip); }));
  pointerOn(viewClip);
  ASSERT_EQ(shown(), 0);

  // Down at the bottom: right and back to the top; at the bottom right
  // corner the next page, from its top left corner.
  const At bottom = {0, farCorner().y};
  moveTo(bottom);
  ASSERT_TRUE(pump([&] { return at() == bottom; }));
  wheel(5);
  ASSERT_TRUE(pump([&] { return at() != bottom; }));
  EXPECT_LT(at().x, 0);
  EXPECT_EQ(at().y, 0);
  EXPECT_EQ(current_page, 0);

  moveTo(farCorner());
  ASSERT_TRUE(pump([&] { return at() == farCorner(); }));
  wheel(5);
  ASSERT_TRUE(pump([&] { return current_page == 1 && idle() && at() == At{0, 0}; }));
  EXPECT_TRUE(pump([&] { return shown() == 1; }));

  // Up at the top left corner: the previous page, at its far corner.
  wheel(4);
  ASSERT_TRUE(pump([&] { return current_page == 0 && idle() && at() == farCorner(); }));
  EXPECT_TRUE(pump([&] { return shown() == 0; }));

  // Control: one scale step larger, then back.
  const int scale = zq_scale, width = XtWidth(page);
  wheel(4, "ctrl");
  ASSERT_TRUE(pump([&] { return zq_scale == scale + 1 && idle() && XtWidth(page) > width; }));
  wheel(5, "ctrl");
  ASSERT_TRUE(pump([&] { return zq_scale == scale && idle() && XtWidth(page) == width; }));
  EXPECT_EQ(current_page, 0);
}

// The lists and the other views scroll three lines (or one arrow-key
// step) a wheel step: down with button 5, back up with button 4.
TEST_F(WheelTest, ListsAndWindowsScroll) {
  if (!start()) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("long.ps", viewer_docs::makeDocument(200)));

  // The open dialog on a folder of 100 files.
  const std::string many = dir + "/many";
  mkdir(many.c_str(), 0700);
  for (int i = 0; i < 100; ++i) {
    char name[32];
    snprintf(name, sizeof name, "/f%03d.ps", i);
    writeFile(many + name, "");
  }
  cb_openFile(nullptr, nullptr, nullptr);
  XawFileSelectionSetPath(FileSel, const_cast<char *>((many + "/").c_str()));
  XawFileSelectionScan(FileSel, 1);
  Widget files = XtNameToWidget(FileSel, "curframe.curclip.curaaa.list");
  ASSERT_NE(files, nullptr);
  ASSERT_TRUE(pump([&] { return VlistEntries(files) == 100 && XtIsRealized(files); }));

  // The info window with 200 lines of 9 characters.
  std::string text;
  for (int i = 0; i < 200; ++i) {
    char line[16];
    snprintf(line, sizeof line, "line %03d\n", i);
    text += line;
  }
  cb_appendInfoPopup(nullptr, nullptr, const_cast<char *>(text.c_str()));
  cb_popupInfoPopup(nullptr, nullptr, nullptr);
  Widget info = XtNameToWidget(toplevel, "infoPopup.form.text");
  ASSERT_NE(info, nullptr);

  // A zoom window four times the page's size, larger than its view.
  QuarnetReturnStruct r = {200, 200, 0, 0, 18.0f, 18.0f};
  zoom_createZoom(page, &r);
  Widget zoom = XtNameToWidget(toplevel, "zoomPopup");
  ASSERT_NE(zoom, nullptr);
  Widget zclip = XtNameToWidget(zoom, "*zviewClip"), zlayout = XtNameToWidget(zoom, "*zviewControl");
  ASSERT_TRUE(zclip && zlayout);
  ASSERT_TRUE(pump([&] {
    return XtIsRealized(zclip) && XtHeight(zlayout) > XtHeight(zclip) &&
           viewer_docs::shownPage(zq_display, XtWindow(zoom)) == 0;
  })) << "zoom window not drawn";
  ClipWidgetSetCoordinates(zclip, 0, 0);

  auto viewable = [](Widget w) {
    XWindowAttributes a;
    return XGetWindowAttributes(zq_display, XtWindow(w), &a) && a.map_state == IsViewable;
  };
  ASSERT_TRUE(pump([&] { return viewable(newtoc) && viewable(files) && viewable(info) &&
                                viewable(zclip); }));

  struct Case {
    const char *what;
    Widget shell, under;          // its window, where the pointer is
    std::function<long()> where;  // how far down it shows
    long step;                    // a wheel step down, 0: any forward move
  } cases[] = {
      {"page list", toplevel, newtocClip, [] { return long(VlistGetFirstVisible(newtoc)); }, 3},
      {"file list", FileSel_popup, XtParent(XtParent(files)), [&] { return long(VlistGetFirstVisible(files)); }, 3},
      {"info window", XtNameToWidget(toplevel, "infoPopup"), info,
       [&] { return long(XawTextTopPosition(info)); }, 3 * 9},
      {"zoom window", zoom, zclip, [&] { return long(-XtY(zlayout)); }, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.shell, nullptr);
    raise(c.shell);
    pointerOn(c.under);
    const long top = c.where();
    EXPECT_EQ(top, 0);
    wheel(5);
    ASSERT_TRUE(pump([&] { return c.where() != top; }));
    if (c.step)
      EXPECT_EQ(c.where(), top + c.step);
    else
      EXPECT_GT(c.where(), top);
    wheel(4);
    EXPECT_TRUE(pump([&] { return c.where() == top; }));
  }

  // The page list stops where its last entry shows at the bottom.
  raise(toplevel);
  pointerOn(newtocClip);
  viewer_support::xdotool({"click", "--repeat", "80", "--delay", "1", "5"});
  int last_top = 0, last_bottom = 0;
  ASSERT_TRUE(pump([&] {
    VlistPositionOfEntry(newtoc, 199, &last_top, &last_bottom);
    return VlistGetFirstVisible(newtoc) > 0 && last_top > 0 &&
           last_bottom + XtY(newtoc) + XtY(newtocControl) <= XtHeight(newtocClip);
  }));
  const int first = VlistGetFirstVisible(newtoc);
  EXPECT_GT(last_bottom + (last_bottom - last_top) + XtY(newtoc) + XtY(newtocControl),
            XtHeight(newtocClip))
      << "room for another line below the last";
  wheel(5);
  wheel(4);
  ASSERT_TRUE(pump([&] { return VlistGetFirstVisible(newtoc) == first - 3; }));

  // The zoom window keeps its scale and its page: Control does nothing
  // there, and at its bottom right corner the wheel goes no further.
  raise(zoom);
  pointerOn(zclip);
  const int scale = zq_scale;
  Widget zpage = XtNameToWidget(zoom, "*page");
  ASSERT_NE(zpage, nullptr);
  const int zwidth = XtWidth(zpage);
  ClipWidgetSetCoordinates(zclip, -100000, -100000);
  const int bottom_y = XtY(zlayout);
  wheel(4, "ctrl");
  wheel(5);
  wheel(4);  // moves: everything before it has run
  ASSERT_TRUE(pump([&] { return XtY(zlayout) > bottom_y; }));
  EXPECT_EQ(zq_scale, scale);
  EXPECT_EQ(XtWidth(zpage), zwidth);
  EXPECT_EQ(current_page, 0);
  EXPECT_TRUE(idle());

  XtDestroyWidget(zoom);
  cb_popdownInfoPopup(nullptr, nullptr, nullptr);
  XtPopdown(FileSel_popup);
  pump([] { return XtNameToWidget(toplevel, "zoomPopup") == nullptr; });
}

}  // namespace
