/*
 * viewer_xtest.cc: the zq program end to end under a private X server.
 *
 * zq runs on generated documents whose pages are filled with distinct
 * colours; the test finds its window, reads the pixels to tell which page
 * is shown, and drives it with xdotool like a user: keys, clicks in the
 * page list, double clicks on the page.
 */
#include "support/xserver.h"

#include <X11/Xutil.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/viewer_support.h"
#include "viewer/viewer_docs.h"

namespace {

using viewer_support::nowMs;
using viewer_support::sleepMs;

// Colours given to the page list so that its parts can be found on screen.
const char *kTocBackground = "#30c050";
const char *kTocSelected = "#e02020";
const char *kTocMark = "#2020e0";

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

class ViewerTest : public viewer_support::DirTest {
 protected:
  ViewerTest() : DirTest("viewer") {}

  void TearDown() override {
    stopZq();
    DirTest::TearDown();
  }

  // Starts zq with `args`; waits for its window.
  void startZq(const std::vector<std::string> &args) {
    errfile = dir + "/zq.err";
    std::string ad = dir + "/test.ad";
    writeFile(ad, std::string("ZQ*newtocFrame*newtoc.background: ") + kTocBackground + "\n" +
                      "ZQ*newtoc.selectedBackground: " + kTocSelected + "\n" +
                      "ZQ*newtoc.markBackground: " + kTocMark + "\n" +
                      "ZQ*Quarnet.background: white\n");
    std::vector<std::string> argv = {"--ad=" + ad};
    argv.insert(argv.end(), args.begin(), args.end());
    pid = viewer_support::spawnZq(argv, errfile, home);
    ASSERT_GT(pid, 0);
    viewer_support::waitFor([&] { return (win = viewer_support::zqWindow(dpy)) != 0; }, 15000,
                            50);
    ASSERT_NE(win, 0u) << "no zq window; stderr: " << readFile(errfile);
  }

  void stopZq() {
    viewer_support::endProcess(pid, 3000);
    pid = -1;
    win = 0;
  }

  XImage *grab() { return viewer_docs::grabWindow(dpy, win); }

  int shownPage() { return viewer_docs::shownPage(dpy, win); }

  // Waits until file page `want` is shown; returns the page shown last.
  int waitPage(int want, int timeout_ms = 10000) {
    return viewer_support::waitPage(dpy, win, want, timeout_ms);
  }

  // Waits for the page shown to stay the same for `quiet_ms`.
  int settledPage(int quiet_ms = 700, int timeout_ms = 10000) {
    long end = nowMs() + timeout_ms;
    int p = shownPage();
    long since = nowMs();
    while (nowMs() < end) {
      sleepMs(40);
      int q = shownPage();
      if (q != p) {
        p = q;
        since = nowMs();
      } else if (nowMs() - since >= quiet_ms) {
        break;
      }
    }
    return p;
  }

  void xdotool(const std::vector<std::string> &args) { viewer_support::xdotool(args); }

  // Pointer to window position (x, y) of zq's window.
  void pointerTo(int x, int y) { viewer_support::pointerAt(dpy, win, x, y); }

  // The 24-bit pixel value of `colour`.
  unsigned long rgbOf(const char *colour) {
    XColor c;
    XParseColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), colour, &c);
    return ((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8);
  }

  // The bounding box of the pixels of zq's window that `wanted` accepts.
  Rect areaWhere(const std::function<bool(unsigned long)> &wanted) {
    Rect r;
    XImage *img = grab();
    if (!img) return r;
    int x0 = img->width, y0 = img->height, x1 = -1, y1 = -1;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x)
        if (wanted(XGetPixel(img, x, y))) {
          if (x < x0) x0 = x;
          if (y < y0) y0 = y;
          if (x > x1) x1 = x;
          if (y > y1) y1 = y;
        }
    XDestroyImage(img);
    if (x1 >= 0) r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return r;
  }

  // The bounding box of the pixels of one colour in zq's window.
  Rect areaOf(const char *colour) {
    const unsigned long want = rgbOf(colour);
    return areaWhere([want](unsigned long p) { return (p & 0xffffff) == want; });
  }

  // The page area: the page-coloured region of the window.
  Rect pageArea() {
    return areaWhere([](unsigned long p) {
      return abs(static_cast<int>(p & 0xff) - 200) <= 2 && ((p >> 16) & 0xff) % 32 >= 14 &&
             ((p >> 16) & 0xff) % 32 <= 18;
    });
  }

  // The page list's geometry on screen: its area, the top of entry 0 and
  // the line height, found from the selection bar of the current entry.
  struct TocGeometry {
    Rect list;
    int top0 = 0;
    int line = 0;
  };
  TocGeometry tocGeometry(int current) {
    TocGeometry g;
    g.list = areaOf(kTocBackground);
    Rect sel = areaOf(kTocSelected);
    if (sel.h > 1) {
      g.line = sel.h - 1;  // the bar reaches one pixel into the next line
      g.top0 = sel.y - current * g.line;
    }
    return g;
  }

  // Entries whose page-mark box is drawn.
  // markedEntries once it shows `want`, or what it showed last after
  // `timeout_ms`.
  std::string waitMarks(int current, int entries, const std::string &want,
                        int timeout_ms = 3000) {
    long end = nowMs() + timeout_ms;
    std::string seen = markedEntries(current, entries);
    while (seen != want && nowMs() < end) {
      sleepMs(40);
      seen = markedEntries(current, entries);
    }
    return seen;
  }

  std::string markedEntries(int current, int entries) {
    TocGeometry g = tocGeometry(current);
    std::string marks(static_cast<size_t>(entries), '.');
    if (!g.line) return marks;
    const unsigned long want = rgbOf(kTocMark);
    XImage *img = grab();
    for (int e = 0; e < entries; ++e) {
      int y = g.top0 + e * g.line + g.line / 2;
      for (int x = g.list.x; x < g.list.x + 12 && y < img->height; ++x)
        if ((XGetPixel(img, x, y) & 0xffffff) == want) marks[static_cast<size_t>(e)] = '*';
    }
    XDestroyImage(img);
    return marks;
  }

  void pointerOnPage() {
    Rect p = pageArea();
    pointerTo(p.x + p.w / 2, p.y + p.h / 2);
  }

  void key(const std::string &k) { xdotool({"key", k}); }

  std::string errfile;
  pid_t pid = -1;
  Window win = 0;
};

TEST_F(ViewerTest, KeysTurnPages) {
  std::string file = writeDoc("ten.ps", viewer_docs::makeDocument(10));
  startZq({file});
  ASSERT_EQ(waitPage(0), 0) << readFile(errfile);
  pointerOnPage();

  struct Step {
    const char *key;
    int want;
  } steps[] = {
      {"Next", 1},   {"Next", 2},   {"Prior", 1}, {"End", 9},     {"Next", 9},
      {"Home", 0},   {"Prior", 0},  {"space", 1}, {"BackSpace", 0}, {"Delete", 5},
      {"Insert", 0}, {"F", 1},      {"B", 0},
  };
  for (const Step &s : steps) {
    key(s.key);
    EXPECT_EQ(waitPage(s.want), s.want) << "after " << s.key;
  }
  // Keypad digits build a page number in the page list, KP_Enter shows it.
  key("KP_1");
  key("KP_0");
  key("KP_Enter");
  EXPECT_EQ(waitPage(9), 9) << "keypad 1 0";
  key("KP_7");
  key("KP_Enter");
  EXPECT_EQ(waitPage(6), 6) << "keypad 7";
}

TEST_F(ViewerTest, QuickPressesAddUpWhileBusy) {
  std::string file = writeDoc("ten.ps", viewer_docs::makeDocument(10));
  startZq({file});
  ASSERT_EQ(waitPage(0), 0);
  pointerOnPage();
  xdotool({"key", "--delay", "5", "Next", "Next", "Next"});
  EXPECT_EQ(settledPage(), 3);
}

TEST_F(ViewerTest, PageListAndDoubleClicks) {
  std::string file = writeDoc("ten.ps", viewer_docs::makeDocument(10));
  startZq({"-geometry", "500x700", file});  // room for the whole page list
  ASSERT_EQ(waitPage(0), 0);

  TocGeometry g = tocGeometry(0);
  ASSERT_GT(g.line, 4) << "page list selection bar not found";
  // A click on entry 4 shows page 5.
  pointerTo(g.list.x + g.list.w / 2, g.top0 + 4 * g.line + g.line / 2);
  xdotool({"click", "1"});
  EXPECT_EQ(waitPage(4), 4);

  // Double clicks on the page: right half forward, left half back; two
  // clicks far apart in time do nothing.
  Rect p = pageArea();
  ASSERT_GT(p.w, 20);
  pointerTo(p.x + p.w * 3 / 4, p.y + p.h / 2);
  xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_EQ(waitPage(5), 5);
  sleepMs(500);
  pointerTo(p.x + p.w / 4, p.y + p.h / 2);
  xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_EQ(waitPage(4), 4);
  sleepMs(500);
  xdotool({"click", "--repeat", "2", "--delay", "600", "1"});
  EXPECT_EQ(settledPage(), 4);
}

TEST_F(ViewerTest, MarksShowInThePageList) {
  std::string file = writeDoc("five.ps", viewer_docs::makeDocument(5));
  startZq({"-geometry", "500x700", file});
  ASSERT_EQ(waitPage(0), 0);
  pointerOnPage();
  key("M");  // mark the current page
  EXPECT_EQ(waitMarks(0, 5, "*...."), "*....");
  key("Next");
  ASSERT_EQ(waitPage(1), 1);
  key("M");
  EXPECT_EQ(waitMarks(1, 5, "**..."), "**...");
  key("N");  // unmark it again
  EXPECT_EQ(waitMarks(1, 5, "*...."), "*....");

  // Button 2 sweeps marks over the entries it passes.
  TocGeometry g = tocGeometry(1);
  ASSERT_GT(g.line, 4);
  int x = g.list.x + g.list.w / 2;
  pointerTo(x, g.top0 + 2 * g.line + g.line / 2);
  xdotool({"mousedown", "2"});
  pointerTo(x, g.top0 + 3 * g.line + g.line / 2);
  pointerTo(x, g.top0 + 4 * g.line + g.line / 2);
  xdotool({"mouseup", "2"});
  EXPECT_EQ(waitMarks(1, 5, "*.***"), "*.***");
}

TEST_F(ViewerTest, DescendingOrderShowsLastFilePageFirst) {
  std::string file = writeDoc("desc.ps", viewer_docs::makeDocument(6, true));
  startZq({file});
  EXPECT_EQ(waitPage(5), 5);
  pointerOnPage();
  key("Next");
  EXPECT_EQ(waitPage(4), 4);
  key("End");
  EXPECT_EQ(waitPage(0), 0);
}

TEST_F(ViewerTest, StartPageOption) {
  std::string file = writeDoc("ten.ps", viewer_docs::makeDocument(10));
  startZq({"--page=7", file});
  EXPECT_EQ(waitPage(6), 6);
  stopZq();
  startZq({"--page=5000", file});
  EXPECT_EQ(waitPage(9), 9);
}

TEST_F(ViewerTest, MissingFileFailsAtStart) {
  CommandResult r = runCommand({zqBinary(), dir + "/missing.ps"},
                               {"HOME=" + home, "PATH=" + std::string(ZQ_BIN_DIR) + ":/usr/bin:/bin"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Cannot open file"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("missing.ps"), std::string::npos) << r.err;
}

// An unusable name is refused with the reason it is unusable.
TEST_F(ViewerTest, UnusableFileFailsAtStartWithItsReason) {
  mkdir((dir + "/DIR").c_str(), 0755);
  writeFile(dir + "/empty.ps", "");
  struct {
    std::string name;
    const char *line;
  } cases[] = {
      {dir + "/DIR", "Cannot open file %s (Is a directory)\n"},
      {dir + "/empty.ps", "Cannot open file %s (No data available)\n"},
      {dir + "/missing.ps", "Cannot open file %s (No such file or directory)\n"},
  };
  for (const auto &c : cases) {
    CommandResult r =
        runCommand({zqBinary(), c.name},
                   {"HOME=" + home, "PATH=" + std::string(ZQ_BIN_DIR) + ":/usr/bin:/bin"});
    EXPECT_EQ(r.status, 1) << c.name;
    std::string line = c.line;
    line.replace(line.find("%s"), 2, c.name);
    EXPECT_EQ(r.err, "zq: " + line) << c.name;
  }
}

}  // namespace
