/*
 * menus_xtest.cc: zoom windows, the magnifier and the miscellaneous menu,
 * with the real program and interpreter under a private X server.
 *
 * The document's page is white with a red square; the tests drag and
 * click on it with xdotool and read the pixels of the main window, the
 * zoom windows and the menus.
 */
#include "support/xserver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

void sleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

// Checks `done` every 20 ms until it holds or `timeout_ms` have passed;
// returns whether it held.
template <typename F>
bool until(F done, int timeout_ms = 3000) {
  for (long end = nowMs() + timeout_ms;; sleepMs(20)) {
    if (done()) return true;
    if (nowMs() > end) return false;
  }
}

const unsigned long kRed = 0xff0000, kWhite = 0xffffff, kBlue = 0x0000ff;
const char *kMarkColour = "#2020e0";
const unsigned long kMark = 0x2020e0;

// Two pages of 200 x 200 points; page 1 has a 40-point red square at
// (80, 80), page 2 is blue.
const char *kDocument =
    "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 200 200\n%%Pages: 2\n%%PageOrder: Ascend\n"
    "%%EndComments\n%%BeginProlog\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n"
    "%%Page: 1 1\n1 1 1 setrgbcolor 0 0 200 200 rectfill\n"
    "1 0 0 setrgbcolor 80 80 40 40 rectfill\nshowpage\n"
    "%%Page: 2 2\n0 0 1 setrgbcolor 0 0 200 200 rectfill\nshowpage\n"
    "%%Trailer\n%%EOF\n";

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

class MenusTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    // Windows of zq come and go while the tests look at them.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    dir = makeTestDir("menus");
    home = dir + "/home";
    mkdir(home.c_str(), 0700);
    doc = dir + "/square.ps";
    writeFile(doc, kDocument);
  }

  void TearDown() override {
    stopZq();
    removeTree(dir);
    XServerTest::TearDown();
  }

  // Starts zq on `file` (none when empty) with extra resource lines;
  // waits until the window shows pixels of colour `drawn`.
  void startZq(const std::string &resources = "", const std::string &file = "USE_DOC",
               unsigned long drawn = kRed) {
    const std::string shown = file == "USE_DOC" ? doc : file;
    errfile = dir + "/zq.err";
    std::string ad = dir + "/test.ad";
    // Its scratch files in the test's directory: gone with it, however zq
    // ends.
    writeFile(ad, "ZQ.scratchDir: " + dir + "/\n" + "ZQ*Quarnet.background: white\n" +
                      "ZQ*newtoc.markBackground: " + kMarkColour + "\n" + resources);
    pid = fork();
    if (pid == 0) {
      FILE *e = freopen(errfile.c_str(), "w", stderr);
      (void)e;
      std::string path = std::string(ZQ_BIN_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
      setenv("PATH", path.c_str(), 1);
      setenv("HOME", home.c_str(), 1);
      std::string adarg = "--ad=" + ad;
      execl(zqBinary().c_str(), zqBinary().c_str(), adarg.c_str(),
            shown.empty() ? static_cast<char *>(nullptr) : shown.c_str(),
            static_cast<char *>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    long end = nowMs() + 15000;
    while (nowMs() < end && (!(win = topWindow("zq")) || areaOf(win, drawn).empty()))
      sleepMs(50);
    ASSERT_NE(win, 0u) << "no zq window; stderr: " << readFile(errfile);
    ASSERT_FALSE(areaOf(win, drawn).empty()) << "page not drawn; stderr: " << readFile(errfile);
  }

  // Ends zq with SIGTERM unless it ended already.
  void stopZq() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status;
      waitFor(&status, 3000);
    }
    pid = -1;
    win = 0;
  }

  // Waits for zq to end; false (and zq killed) when it does not.
  bool waitFor(int *status, int timeout_ms) {
    long end = nowMs() + timeout_ms;
    while (waitpid(pid, status, WNOHANG) == 0) {
      if (nowMs() > end) {
        kill(pid, SIGKILL);
        waitpid(pid, status, 0);
        pid = -1;
        return false;
      }
      sleepMs(20);
    }
    pid = -1;
    return true;
  }

  // The viewable top-level windows of class ZQ named `name`.
  std::vector<Window> topWindows(const char *name) {
    std::vector<Window> found;
    Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &n)) return found;
    for (unsigned i = 0; i < n; ++i) {
      XClassHint hint;
      if (!XGetClassHint(dpy, children[i], &hint)) continue;
      XWindowAttributes a;
      if (hint.res_class && !strcmp(hint.res_class, "ZQ") && hint.res_name &&
          !strcmp(hint.res_name, name) && XGetWindowAttributes(dpy, children[i], &a) &&
          a.map_state == IsViewable)
        found.push_back(children[i]);
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
    if (children) XFree(children);
    return found;
  }
  Window topWindow(const char *name) {
    std::vector<Window> w = topWindows(name);
    return w.empty() ? 0 : w[0];
  }

  // Waits until `count` zoom windows are shown and their pages drawn
  // (pixels of colour `rgb` seen).
  std::vector<Window> waitZooms(size_t count, int timeout_ms = 10000,
                                unsigned long rgb = kRed) {
    long end = nowMs() + timeout_ms;
    std::vector<Window> z;
    while (nowMs() < end) {
      z = topWindows("zoomPopup");
      bool drawn = z.size() == count;
      for (Window w : z) drawn = drawn && !areaOf(w, rgb).empty();
      if (drawn) return z;
      sleepMs(50);
    }
    return z;
  }

  // Mapped override-redirect windows: the popup menus.
  std::vector<Rect> menus() {
    std::vector<Rect> found;
    Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &n)) return found;
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable &&
          a.override_redirect)
        found.push_back({a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width});
    }
    if (children) XFree(children);
    return found;
  }
  std::vector<Rect> waitMenus(size_t count, int timeout_ms = 3000) {
    long end = nowMs() + timeout_ms;
    std::vector<Rect> m = menus();
    while (m.size() != count && nowMs() < end) {
      sleepMs(30);
      m = menus();
    }
    return m;
  }

  // The bounding box of the pixels of colour `rgb` in window `w`, in
  // root coordinates; also their number.
  Rect areaOf(Window w, unsigned long rgb, long *count = nullptr) {
    Rect r;
    if (count) *count = 0;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) return r;
    XImage *img = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!img) return r;
    int x0 = img->width, y0 = img->height, x1 = -1, y1 = -1;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x)
        if ((XGetPixel(img, x, y) & 0xffffff) == rgb) {
          if (count) ++*count;
          if (x < x0) x0 = x;
          if (y < y0) y0 = y;
          if (x > x1) x1 = x;
          if (y > y1) y1 = y;
        }
    XDestroyImage(img);
    if (x1 < 0) return r;
    int rx, ry;
    Window child;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x0, y0, &rx, &ry, &child);
    return {rx, ry, x1 - x0 + 1, y1 - y0 + 1};
  }
  Rect redArea(Window w) { return areaOf(w, kRed); }

  // Black pixels inside the white page around the square: the outline
  // of a rectangle being chosen.
  long outlinePixels(const Rect &page_area) {
    XImage *img = XGetImage(dpy, DefaultRootWindow(dpy), page_area.x, page_area.y,
                            static_cast<unsigned>(page_area.w),
                            static_cast<unsigned>(page_area.h), AllPlanes, ZPixmap);
    long n = 0;
    if (!img) return -1;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x)
        if ((XGetPixel(img, x, y) & 0xffffff) == 0) ++n;
    XDestroyImage(img);
    return n;
  }

  void xdotool(const std::vector<std::string> &args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandResult r = runCommand(argv);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  void move(int x, int y) { xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }

  // Drags with `button` from (x1, y1) to (x2, y2) in root coordinates.
  void drag(int button, int x1, int y1, int x2, int y2) {
    const std::string b = std::to_string(button);
    move(x1, y1);
    xdotool({"mousedown", b});
    move((x1 + x2) / 2, (y1 + y2) / 2);
    move(x2, y2);
    xdotool({"mouseup", b});
  }

  // Picks the menu entry under the pointer (the menu opens with the
  // pointer over its first entry).
  void pickEntryUnderPointer(int x, int y) {
    move(x + 1, y);
    sleepMs(100);
    xdotool({"click", "1"});
  }

  // Opens a zoom window of the rectangle (x1, y1)-(x2, y2) with the
  // magnifier's first entry.
  void zoom(int x1, int y1, int x2, int y2) {
    drag(2, x1, y1, x2, y2);
    ASSERT_EQ(waitMenus(1).size(), 1u) << "no magnifier menu";
    pickEntryUnderPointer(x2, y2);
  }

  // The interpreter processes zq runs now.
  int interpreters() {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                     "/children");
    int n = 0;
    std::string word;
    while (in >> word) ++n;
    return n;
  }

  void sendDeleteWindow(Window w) {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &ev);
    XFlush(dpy);
  }

  std::string dir, home, doc, errfile;
  pid_t pid = -1;
  Window win = 0;
};

// "double" (area 4) doubles lengths; "triple" (area 9) triples them.
const char *kMagMenu = "ZQ.magMenu: double, 4\\n\\\n  triple, 9\n";

TEST_F(MenusTest, ZoomWindowsShowTheRectangleMagnified) {
  startZq(kMagMenu);
  const Rect sq = redArea(win);
  ASSERT_GT(sq.w, 20);

  // A rectangle dragged around the square, first entry: twice the size.
  zoom(sq.x - 8, sq.y - 8, sq.x + sq.w + 8, sq.y + sq.h + 8);
  std::vector<Window> z = waitZooms(1);
  ASSERT_EQ(z.size(), 1u) << readFile(errfile);
  Rect big = redArea(z[0]);
  EXPECT_NEAR(big.w, 2 * sq.w, 3);
  EXPECT_NEAR(big.h, 2 * sq.h, 3);
  // Centred over the part of the page it magnifies.
  EXPECT_NEAR(big.x + big.w / 2, sq.x + sq.w / 2, 4);
  EXPECT_NEAR(big.y + big.h / 2, sq.y + sq.h / 2, 20);
  // Its interpreter stopped after the one page; only the main one runs,
  // and the one that draws the next page ahead.
  long end = nowMs() + 5000;
  while (interpreters() > 2 && nowMs() < end) sleepMs(50);
  EXPECT_EQ(interpreters(), 2);

  // A second window at once: a click (no drag) on the square's left
  // edge, second entry; it shows the square three times larger.
  Window first = z[0];
  // Out of the first window's way: it covers the square's middle.
  const int cx = sq.x + 2, cy = sq.y + sq.h - 2;
  XWindowAttributes a;
  XGetWindowAttributes(dpy, first, &a);
  if (cx >= a.x && cx < a.x + a.width && cy >= a.y && cy < a.y + a.height)
    XMoveWindow(dpy, first, 700, 600);
  XSync(dpy, False);
  sleepMs(200);
  move(cx, cy);
  xdotool({"mousedown", "2"});
  xdotool({"mouseup", "2"});
  std::vector<Rect> m = waitMenus(1);
  ASSERT_EQ(m.size(), 1u);
  // The second of two magnifications (a line and "Copy Text" follow).
  move(cx + 1, m[0].y + m[0].h / 2);
  sleepMs(100);
  xdotool({"click", "1"});
  z = waitZooms(2);
  ASSERT_EQ(z.size(), 2u) << readFile(errfile);
  Window second = z[0] == first ? z[1] : z[0];
  Rect tri = redArea(second);
  EXPECT_NEAR(tri.h, 3 * sq.h, 4);

  // Dismissed by Q and by the window manager's close request; the main
  // window stays.
  XGetWindowAttributes(dpy, second, &a);
  move(a.x + a.width / 2, a.y + a.height / 3);
  xdotool({"key", "Q"});
  sendDeleteWindow(first);
  end = nowMs() + 5000;
  while (!topWindows("zoomPopup").empty() && nowMs() < end) sleepMs(50);
  EXPECT_TRUE(topWindows("zoomPopup").empty());
  EXPECT_NE(topWindow("zq"), 0u);
  int status;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "zq ended with its zoom windows";

  // The dismiss button closes a window too.
  sleepMs(300);
  zoom(sq.x - 8, sq.y - 8, sq.x + sq.w + 8, sq.y + sq.h + 8);
  z = waitZooms(1);
  ASSERT_EQ(z.size(), 1u);
  XGetWindowAttributes(dpy, z[0], &a);
  move(a.x + a.width / 2, a.y + a.height / 3);
  xdotool({"key", "Escape"});
  end = nowMs() + 5000;
  while (!topWindows("zoomPopup").empty() && nowMs() < end) sleepMs(50);
  EXPECT_TRUE(topWindows("zoomPopup").empty());
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0);
}

TEST_F(MenusTest, QuitWithAZoomWindowOpenExitsOnce) {
  startZq(kMagMenu + std::string("ZQ.confirmQuit: 0\n"));
  const Rect sq = redArea(win);
  const Rect page_area = areaOf(win, kWhite);
  zoom(sq.x - 8, sq.y - 8, sq.x + sq.w + 8, sq.y + sq.h + 8);
  ASSERT_EQ(waitZooms(1).size(), 1u);
  sleepMs(300);
  move(page_area.x + 3, page_area.y + 3);  // on the main page, clear of the zoom window
  xdotool({"key", "Q"});
  int status = -1;
  ASSERT_TRUE(waitFor(&status, 5000)) << "zq did not quit; " << readFile(errfile);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(errfile), "");
}

TEST_F(MenusTest, MagnifierResetAndLeavingEndTheChoice) {
  startZq(kMagMenu);
  const Rect sq = redArea(win);
  Rect page_area = areaOf(win, kWhite);
  ASSERT_EQ(outlinePixels(page_area), 0);

  // The outline follows the drag; the left button abandons it.
  move(sq.x - 10, sq.y - 10);
  xdotool({"mousedown", "2"});
  move(sq.x + sq.w + 10, sq.y + sq.h + 10);
  EXPECT_TRUE(until([&] { return outlinePixels(page_area) > 100; })) << outlinePixels(page_area);
  xdotool({"mousedown", "1"});
  EXPECT_TRUE(until([&] { return outlinePixels(page_area) == 0; })) << outlinePixels(page_area);
  xdotool({"mouseup", "1"});
  xdotool({"mouseup", "2"});
  sleepMs(200);
  EXPECT_TRUE(menus().empty());

  // Leaving the menu without a press ends the choice without a window.
  drag(2, sq.x - 10, sq.y - 10, sq.x + sq.w + 10, sq.y + sq.h + 10);
  std::vector<Rect> m = waitMenus(1);
  ASSERT_EQ(m.size(), 1u);
  // Centred horizontally on the pointer, which is over the first entry.
  EXPECT_NEAR(m[0].x + m[0].w / 2, sq.x + sq.w + 10, 2);
  EXPECT_GT(sq.y + sq.h + 10, m[0].y);
  EXPECT_LT(sq.y + sq.h + 10, m[0].y + m[0].h / 2);
  move(m[0].x + m[0].w + 30, m[0].y + m[0].h + 30);
  EXPECT_TRUE(waitMenus(0).empty());
  sleepMs(500);
  EXPECT_TRUE(topWindows("zoomPopup").empty());
  EXPECT_EQ(outlinePixels(page_area), 0);
}

// A rectangle being chosen in a zoom window ends with the window; the
// magnifier then works on the main page again.
TEST_F(MenusTest, ClosingAZoomWindowEndsTheChoiceMadeInIt) {
  startZq(kMagMenu);
  const Rect sq = redArea(win);
  zoom(sq.x - 8, sq.y - 8, sq.x + sq.w + 8, sq.y + sq.h + 8);
  std::vector<Window> z = waitZooms(1);
  ASSERT_EQ(z.size(), 1u);
  Rect big = redArea(z[0]);
  move(big.x + 5, big.y + 5);
  xdotool({"mousedown", "2"});
  move(big.x + big.w - 5, big.y + big.h - 5);
  sleepMs(100);
  sendDeleteWindow(z[0]);
  long end = nowMs() + 5000;
  while (!topWindows("zoomPopup").empty() && nowMs() < end) sleepMs(50);
  ASSERT_TRUE(topWindows("zoomPopup").empty());
  move(big.x + big.w, big.y + big.h);
  xdotool({"mouseup", "2"});
  sleepMs(300);
  EXPECT_TRUE(menus().empty());

  zoom(sq.x - 8, sq.y - 8, sq.x + sq.w + 8, sq.y + sq.h + 8);
  EXPECT_EQ(waitZooms(1).size(), 1u);
  int status;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << readFile(errfile);
}

TEST_F(MenusTest, DescendingDocumentZoomsThePageShown) {
  std::string text = kDocument;
  text.replace(text.find("Ascend"), 6, "Descend");
  writeFile(doc, text);
  startZq(kMagMenu, doc, kBlue);  // file page 2 comes first
  Rect page_area = areaOf(win, kBlue);
  zoom(page_area.x + 10, page_area.y + 10, page_area.x + 60, page_area.y + 60);
  std::vector<Window> z = waitZooms(1, 10000, kBlue);
  ASSERT_EQ(z.size(), 1u) << readFile(errfile);
  EXPECT_TRUE(redArea(z[0]).empty());
}

// No window, and no crash, when there is nothing the zoom window could
// show again: no document, a file changed on disk, a file gone.
TEST_F(MenusTest, NoZoomWithoutAnExaminableDocument) {
  startZq(kMagMenu);
  const Rect sq = redArea(win);
  struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) + 100, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, doc.c_str(), times, 0), 0);
  // Each refusal is explained in the note popup.
  auto waitNote = [&](bool shown) {
    long end = nowMs() + 5000;
    while ((topWindow("notePopup") != 0) != shown && nowMs() < end) sleepMs(30);
    return (topWindow("notePopup") != 0) == shown;
  };
  auto refused = [&](const char *what) {
    zoom(sq.x - 8, sq.y - 8, sq.x + sq.w + 8, sq.y + sq.h + 8);
    EXPECT_TRUE(waitNote(true)) << what << ": not said why";
    EXPECT_TRUE(topWindows("zoomPopup").empty()) << what << " zoomed";
    if (Window note = topWindow("notePopup")) sendDeleteWindow(note);
    EXPECT_TRUE(waitNote(false));
  };
  refused("changed file");
  unlink(doc.c_str());
  refused("missing file");
  int status;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0);
  stopZq();

  startZq(kMagMenu, "", 0xffffff);
  Rect page_area = areaOf(win, kWhite);
  ASSERT_GT(page_area.w, 20);
  zoom(page_area.x + 10, page_area.y + 10, page_area.x + 60, page_area.y + 60);
  sleepMs(1000);
  EXPECT_TRUE(topWindows("zoomPopup").empty());
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << readFile(errfile);
}

TEST_F(MenusTest, MiscMenuOpensOnAClickAndItsEntriesAct) {
  startZq(kMagMenu + std::string("ZQ.miscMenuEntries: toggle_current\\n\\\n line\\n\\\n stop\n"));
  const Rect sq = redArea(win);
  const int x = sq.x + sq.w + 20, y = sq.y + sq.h + 20;  // on white page

  // A 5-pixel move between press and release pans instead.
  move(x, y);
  xdotool({"mousedown", "3"});
  move(x + 5, y);
  xdotool({"mouseup", "3"});
  sleepMs(400);
  EXPECT_TRUE(menus().empty());

  // One pixel is still a click.
  move(x, y);
  xdotool({"mousedown", "3"});
  move(x + 1, y);
  xdotool({"mouseup", "3"});
  std::vector<Rect> m = waitMenus(1);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(m[0].x + m[0].w / 2, x + 1, 2);

  // "Toggle Current" marks the page, the next time unmarks it.
  EXPECT_TRUE(areaOf(win, kMark).empty());
  pickEntryUnderPointer(x + 1, y);
  EXPECT_TRUE(waitMenus(0).empty());
  long end = nowMs() + 3000;
  while (areaOf(win, kMark).empty() && nowMs() < end) sleepMs(50);
  EXPECT_FALSE(areaOf(win, kMark).empty()) << "page not marked";
  move(x, y);
  xdotool({"click", "3"});
  ASSERT_EQ(waitMenus(1).size(), 1u);
  pickEntryUnderPointer(x, y);
  end = nowMs() + 3000;
  while (!areaOf(win, kMark).empty() && nowMs() < end) sleepMs(50);
  EXPECT_TRUE(areaOf(win, kMark).empty()) << "page still marked";

  // No menu in a zoom window.
  zoom(sq.x - 8, sq.y - 8, sq.x + sq.w + 8, sq.y + sq.h + 8);
  std::vector<Window> z = waitZooms(1);
  ASSERT_EQ(z.size(), 1u);
  Rect big = redArea(z[0]);
  move(big.x + big.w / 2, big.y + big.h / 2);
  xdotool({"click", "3"});
  sleepMs(500);
  EXPECT_TRUE(menus().empty());
}

}  // namespace
