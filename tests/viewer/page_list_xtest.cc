/*
 * page_list_xtest.cc: the page list of the viewer inside the test
 * process, with the real interpreter: lists of any length, the list
 * against the page shown, and its scrollbar.
 *
 * Keys go to the page widget as the server would deliver them, clicks
 * through xdotool; what is checked is the list's state and its pixels.
 * The viewer starts once per process (ctest runs each test in its own);
 * a test that needs another start than the one made is skipped.
 */
#include "support/xserver.h"

#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <string>
#include <vector>

#include "pageview/Quarnet.h"
#include "support/viewer_support.h"
#include "viewer/callbacks.h"
#include "viewer/viewer_docs.h"
#include "viewer/viewer_start.h"
#include "widgets/Scrollbar.h"
#include "widgets/Vlist.h"

namespace {

using viewer_start::pump;

class PageListTest : public viewer_support::DirTest {
 protected:
  PageListTest() : DirTest("page_list") {}

  // Starts the viewer in a window tall enough for a page list of some
  // 30 lines, with `file` when given.
  bool start(const std::string &file = "") {
    std::vector<std::string> options = {"-geometry", "500x800"};
    if (!file.empty()) options.push_back(file);
    return viewer_start::startOnce(options, home, viewer_start::countMainPages);
  }

  std::string writeDoc(const std::string &name, int pages) {
    return DirTest::writeDoc(name, viewer_docs::makeDocument(pages));
  }

  void open(const std::string &file) {
    ASSERT_TRUE(viewer_start::openDocument(file)) << "no page drawn for " << file;
  }

  // Presses and releases `keysym` in the main window as a focused window
  // gets it.
  void key(KeySym keysym) {
    Widget control = XtNameToWidget(toplevel, "control");
    ASSERT_NE(control, nullptr);
    XKeyEvent ev = viewer_launch::keyEvent(zq_display, XtWindow(control), keysym);
    XSendEvent(zq_display, ev.window, True, KeyPressMask, reinterpret_cast<XEvent *>(&ev));
    ev.type = KeyRelease;
    XSendEvent(zq_display, ev.window, True, KeyReleaseMask, reinterpret_cast<XEvent *>(&ev));
    XFlush(zq_display);
  }

  // Waits until page `want` is the current one, drawn, and selected.
  bool reached(int want) {
    return pump([want] {
      return current_page == want && !QuarnetIsBusy(page) && zq_pending_page_request == -1;
    });
  }

  int lineHeight() {
    int top = 0, bottom = 0;
    VlistPositionOfEntry(newtoc, VlistGetFirstVisible(newtoc), &top, &bottom);
    return bottom - top;
  }
  int topOf(int entry) {
    int top = 0, bottom = 0;
    VlistPositionOfEntry(newtoc, entry, &top, &bottom);
    return top;
  }

  // Whether the selection bar is painted on `entry`, within the view.
  bool selectionShownOn(int entry) {
    const int line = lineHeight(), top = topOf(entry);
    if (entry < VlistGetFirstVisible(newtoc) || top < 0 || top + line > XtHeight(newtocClip))
      return false;
    Pixel want = 0;
    XtVaGetValues(newtoc, XtNselectedBackground, &want, nullptr);
    int width = XtWidth(newtoc) < XtWidth(newtocClip) ? XtWidth(newtoc) : XtWidth(newtocClip);
    XImage *img = XGetImage(zq_display, XtWindow(newtoc), width - 6, top + line / 2, 1, 1,
                            AllPlanes, ZPixmap);
    if (!img) return false;
    const bool ok = XGetPixel(img, 0, 0) == want;
    XDestroyImage(img);
    return ok;
  }

  // The list shows `entry` as its first line, from the top of its view.
  void expectFirstAtTop(int entry) {
    EXPECT_EQ(VlistGetFirstVisible(newtoc), entry);
    EXPECT_GE(topOf(entry), 0);
    EXPECT_LT(topOf(entry), lineHeight());
    EXPECT_EQ(VlistEntryOfPosition(newtoc, topOf(entry) + 1), entry);
  }
};

// Every entry of a long list can be reached: it starts at entry 1, End
// and Home bring the last and the first entry into view, and a click on
// an entry deep inside shows that page.
TEST_F(PageListTest, LongListsReachEveryEntry) {
  if (!start()) GTEST_SKIP() << "viewer already started otherwise in this process";
  for (int pages : {1700, 3400, 100000}) {
    SCOPED_TRACE(pages);
    open(writeDoc("long" + std::to_string(pages) + ".ps", pages));
    ASSERT_EQ(current_page, 0);
    EXPECT_LE(XtHeight(newtoc), 16383);
    expectFirstAtTop(0);
    EXPECT_TRUE(selectionShownOn(0));

    key(XK_End);
    ASSERT_TRUE(pump([] {
      return current_page > 0 && !QuarnetIsBusy(page) && zq_pending_page_request == -1;
    }));
    // The key's binding may stop at page 99,999.
    const int last = current_page;
    EXPECT_TRUE(last == pages - 1 || (pages > 99999 && last == 99998)) << last;
    EXPECT_EQ(VlistSelected(newtoc), last);
    EXPECT_TRUE(selectionShownOn(last));
    key(XK_Home);
    ASSERT_TRUE(reached(0));
    expectFirstAtTop(0);
    EXPECT_TRUE(selectionShownOn(0));
  }

  // The scrollbar brings entry 50,000 into view; a click there shows it.
  const int entry = 49999;
  float position = 49990.0f / 100000.0f;
  XtCallCallbacks(newtocScroll, XtNjumpProc, &position);
  ASSERT_EQ(VlistGetFirstVisible(newtoc), 49990);
  ASSERT_LE(topOf(entry) + lineHeight(), XtHeight(newtocClip));
  Position rx = 0, ry = 0;
  XtTranslateCoords(newtoc, 30, static_cast<Position>(topOf(entry) + lineHeight() / 2), &rx,
                    &ry);
  CommandResult r = runCommand({"xdotool", "mousemove", std::to_string(rx), std::to_string(ry),
                                "click", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(reached(entry));
  EXPECT_EQ(VlistSelected(newtoc), entry);
  EXPECT_TRUE(selectionShownOn(entry));
  EXPECT_EQ(viewer_docs::shownPage(zq_display, XtWindow(page)), entry % 64);

  // A drag by one pixel scrolls, but by less than the lines in view, so
  // that no entry can be skipped.
  const int before = VlistGetFirstVisible(newtoc);
  const int rows = XtHeight(newtocClip) / lineHeight();
  r = runCommand({"xdotool", "mousedown", "1", "mousemove_relative", "--", "0", "-1", "mouseup",
                  "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(pump([before] { return VlistGetFirstVisible(newtoc) != before; }));
  const int moved = before - VlistGetFirstVisible(newtoc);
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, rows);
  pump([] { return !QuarnetIsBusy(page); });
}

// A page change that fails (file gone, file replaced by something that
// cannot be read) leaves the view on its page, and the list with it:
// the next relative move counts from the page shown.
TEST_F(PageListTest, FailedPageChangeKeepsTheListOnTheShownPage) {
  if (!start()) GTEST_SKIP() << "viewer already started otherwise in this process";
  const std::string file = writeDoc("ten.ps", 10);
  const std::string text = viewer_docs::makeDocument(10);
  open(file);
  show_page(3, nullptr);
  ASSERT_TRUE(reached(3));

  struct {
    const char *what;
    void (*spoil)(const std::string &);
  } cases[] = {
      {"deleted", [](const std::string &f) { unlink(f.c_str()); }},
      {"replaced by a directory",
       [](const std::string &f) {
         unlink(f.c_str());
         mkdir(f.c_str(), 0755);
         struct stat st;
         stat(f.c_str(), &st);
         utimbuf later = {st.st_atime + 5, st.st_mtime + 5};  // a change on disk
         utime(f.c_str(), &later);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil(file);
    cb_page(nullptr, const_cast<char *>("+1"), nullptr);
    pump([] { return false; }, 100);
    EXPECT_EQ(current_page, 3);
    EXPECT_EQ(VlistSelected(newtoc), 3);
    EXPECT_EQ(zq_pending_page_request, -1);
    cb_page(nullptr, const_cast<char *>("+1"), nullptr);
    EXPECT_EQ(VlistSelected(newtoc), 3);
    rmdir(file.c_str());
    unlink(file.c_str());
  }
  // With the file back the next move goes on from page 4.
  writeFile(file, text);
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  ASSERT_TRUE(reached(4));
  EXPECT_EQ(VlistSelected(newtoc), 4);
}

// On the last page, moves that stay there do not scroll the list.
TEST_F(PageListTest, NoDriftAtTheEnd) {
  if (!start()) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("hundred.ps", 100));
  key(XK_End);
  ASSERT_TRUE(reached(99));
  const int first = VlistGetFirstVisible(newtoc);
  ASSERT_GT(first, 0);
  EXPECT_LE(topOf(99) + lineHeight(), XtHeight(newtocClip));
  for (KeySym k : {XK_End, XK_Next, XK_space, XK_End, XK_Next, XK_space}) {
    key(k);
    pump([] { return false; }, 60);
    EXPECT_EQ(VlistGetFirstVisible(newtoc), first) << XKeysymToString(k);
  }
  EXPECT_TRUE(selectionShownOn(99));
  // Back up into the view and down again: still no scrolling needed.
  key(XK_Prior);
  ASSERT_TRUE(reached(98));
  key(XK_Next);
  ASSERT_TRUE(reached(99));
  EXPECT_EQ(VlistGetFirstVisible(newtoc), first);
}

// The list's thumb shows the part of the list in view, from start-up on.
TEST_F(PageListTest, ThumbMatchesTheViewFromTheStart) {
  const std::string file = writeDoc("hundred.ps", 100);
  if (!start(file)) GTEST_SKIP() << "viewer already started otherwise in this process";
  ASSERT_TRUE(viewer_start::waitDrawn());
  auto thumb = [] {
    float top = -1, shown = -1;
    XtVaGetValues(newtocScroll, XtNtopOfThumb, &top, XtNshown, &shown, nullptr);
    return std::make_pair(top, shown);
  };
  const float visible = VlistVisibleLength(newtoc, XtHeight(newtocClip));
  EXPECT_GT(visible, 0.05f);
  EXPECT_FLOAT_EQ(thumb().second, visible);
  EXPECT_FLOAT_EQ(thumb().first, 0.0f);
  key(XK_End);
  ASSERT_TRUE(reached(99));
  EXPECT_FLOAT_EQ(thumb().first, VlistScrollPosition(newtoc));
  EXPECT_FLOAT_EQ(thumb().second, visible);
}

}  // namespace
