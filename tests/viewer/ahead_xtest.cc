/*
 * ahead_xtest.cc: pages drawn ahead, in the viewer started inside the
 * test process the way zq's main() starts it, with the real interpreter.
 *
 * A page shown from the pixmap drawn ahead is counted by
 * ahead_pagesShown(); what it shows is compared, pixel for pixel, with
 * the same page drawn again by the main view's own interpreter.
 */
#include "support/xserver.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/ps.h"
#include "document/scale.h"
#include "pageview/QuarnetP.h"
#include "settings/main_resources.h"
#include "support/viewer_support.h"
#include "viewer/ahead.h"
#include "viewer/callbacks.h"
#include "viewer/info.h"
#include "viewer/misc.h"
#include "viewer/scale_orient.h"
#include "viewer/toggles.h"
#include "viewer/viewer_start.h"

namespace {

using viewer_start::pages_drawn;
using viewer_start::pump;

// Text in several sizes over a square whose place tells the pages apart:
// antialiasing shows at every glyph edge.
std::string textDocument(int pages) {
  std::string s = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 300 300\n%%Pages: " +
                  std::to_string(pages) +
                  "\n%%EndComments\n%%BeginProlog\n"
                  "/F { /Times-Roman findfont exch scalefont setfont } bind def\n"
                  "%%EndProlog\n%%BeginSetup\n%%EndSetup\n";
  for (int j = 0; j < pages; ++j) {
    const std::string n = std::to_string(j + 1);
    s += "%%Page: " + n + " " + n + "\n";
    s += "0.2 0.4 0.8 setrgbcolor " + std::to_string(10 + 25 * (j % 10)) + " 250 20 20 rectfill\n";
    s += "0 setgray\n";
    for (int line = 0; line < 12; ++line)
      s += std::to_string(9 + line % 5) + " F 10 " + std::to_string(230 - 18 * line) +
           " moveto (Page " + n + ", line " + std::to_string(line) +
           ": the quick brown fox jumps) show\n";
    s += "showpage\n";
  }
  return s + "%%Trailer\n%%EOF\n";
}

// The pixels of the page widget's backing pixmap (all of the page, unlike
// the part of the window in view), or of its window when it has none.
std::vector<unsigned char> pagePixels() {
  QuarnetWidget q = reinterpret_cast<QuarnetWidget>(page);
  XSync(zq_display, False);
  Drawable p = q->core.background_pixmap;
  if (p == None || p == XtUnspecifiedPixmap) p = XtWindow(page);
  XImage *img = XGetImage(zq_display, p, 0, 0, q->core.width, q->core.height, AllPlanes, ZPixmap);
  if (!img) return {};
  std::vector<unsigned char> out;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) {
      unsigned long v = XGetPixel(img, x, y);
      out.push_back(static_cast<unsigned char>(v >> 16));
      out.push_back(static_cast<unsigned char>(v >> 8));
      out.push_back(static_cast<unsigned char>(v));
    }
  XDestroyImage(img);
  return out;
}

// zq-interp processes that are children of this test process.
int interpreters() {
  int n = 0;
  const std::string self = std::to_string(getpid());
  DIR *d = opendir("/proc");
  while (dirent *e = d ? readdir(d) : nullptr) {
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    size_t close = line.rfind(')');
    if (close == std::string::npos || line.find("zq-interp") == std::string::npos) continue;
    char state = '?';
    long ppid = 0;
    sscanf(line.c_str() + close + 2, "%c %ld", &state, &ppid);
    if (state != 'Z' && std::to_string(ppid) == self) ++n;
  }
  if (d) closedir(d);
  return n;
}

// The nice value of process `pid`, -100 when it cannot be read.
int niceOf(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -100;
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 19 && rest >> field;) ++i;  // fields 3 to 18
  int nice = -100;
  rest >> nice;
  return nice;
}

class AheadTest : public viewer_support::DirTest {
 protected:
  AheadTest() : DirTest("ahead") {}

  bool start(const std::vector<std::string> &options) {
    return viewer_start::startOnce(options, home, viewer_start::countMainPages);
  }

  void open(int pages) {
    ASSERT_TRUE(viewer_start::openDocument(writeDoc("text.ps", textDocument(pages))));
  }

  // Waits until the main view's interpreter has drawn all asked of it.
  bool idle() { return pump([] { return !QuarnetIsBusy(page); }, 15000); }

  bool readyFor(int display) {
    return pump([display] { return ahead_readyPage() == display; }, 15000);
  }

  // The page shown now, drawn once more by the main view's interpreter.
  std::vector<unsigned char> drawnNormally() {
    const int before = pages_drawn;
    show_page(SHOW_REDISPLAY, nullptr);
    EXPECT_TRUE(pump([&] { return pages_drawn > before && !QuarnetIsBusy(page); }, 15000));
    return pagePixels();
  }

  // Shows `display`, which must come from the page drawn ahead; returns
  // its pixels.
  std::vector<unsigned char> showFromAhead(int display) {
    const int shown = ahead_pagesShown(), drawn = pages_drawn;
    show_page(display, nullptr);
    EXPECT_EQ(current_page, display);
    EXPECT_EQ(ahead_pagesShown(), shown + 1) << "page " << display << " not from the pixmap";
    // Nothing was left for the main view's interpreter to draw.
    EXPECT_FALSE(QuarnetIsBusy(page));
    EXPECT_EQ(pages_drawn, drawn);
    return pagePixels();
  }
};

TEST_F(AheadTest, NextAndPreviousPagesComeReadyAndEqualNormalDrawing) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  ASSERT_TRUE(app_res.draw_ahead);
  ASSERT_TRUE(app_res.antialias);
  open(8);
  ASSERT_TRUE(readyFor(1)) << "the next page was not drawn ahead";

  const std::vector<unsigned char> ahead = showFromAhead(1);
  ASSERT_FALSE(ahead.empty());
  const std::vector<unsigned char> normal = drawnNormally();
  EXPECT_TRUE(ahead == normal) << "the page drawn ahead differs from the page drawn in view";

  // The key Next turns to the page drawn meanwhile.
  ASSERT_TRUE(readyFor(2));
  const int shown = ahead_pagesShown();
  viewer_support::keyInWindow(zq_display, XtWindow(toplevel), "Next");
  EXPECT_TRUE(pump([] { return current_page == 2; }));
  EXPECT_EQ(ahead_pagesShown(), shown + 1);
  EXPECT_TRUE(pagePixels() != normal);

  // A jump is drawn in view; going back from there makes the previous
  // page the one drawn ahead.
  show_page(5, nullptr);
  ASSERT_TRUE(idle());
  show_page(4, nullptr);
  ASSERT_TRUE(idle());
  ASSERT_TRUE(readyFor(3)) << "after going back the previous page is not the one drawn";
  const std::vector<unsigned char> back = showFromAhead(3);
  EXPECT_TRUE(back == drawnNormally());

  // Two interpreters at most, however the pages were turned; when both
  // draw, the one of the page asked for comes first.
  EXPECT_EQ(interpreters(), 2);
  EXPECT_EQ(niceOf(reinterpret_cast<QuarnetWidget>(ahead_widget())->quarnet.interpreter_pid),
            niceOf(getpid()) + 10);
  EXPECT_EQ(niceOf(reinterpret_cast<QuarnetWidget>(page)->quarnet.interpreter_pid), niceOf(getpid()));
}

TEST_F(AheadTest, ChangesOfLookDropThePageDrawnAhead) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(30);
  struct Case {
    const char *name;
    void (*change)();
  } cases[] = {
      {"larger scale",
       [] { cb_setScale(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(SCALE_RELATIVE | 1)), nullptr); }},
      {"landscape",
       [] { cb_setOrientation(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(ORIENT_LANDSCAPE)), nullptr); }},
      {"antialiasing off", [] { cb_antialias(nullptr, reinterpret_cast<XtPointer>(1), nullptr); }},
      {"reload", [] { show_page(SHOW_RELOAD, nullptr); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const int next = current_page + 1;
    ASSERT_TRUE(readyFor(next));
    const std::vector<unsigned char> before = pagePixels();
    c.change();
    // Dropped at once: nothing stale can be shown, its interpreter is gone.
    EXPECT_EQ(ahead_readyPage(), -1);
    Boolean running = True;
    QuarnetState(ahead_widget(), &running, nullptr, nullptr);
    EXPECT_FALSE(running);
    ASSERT_TRUE(idle());
    if (strcmp(c.name, "reload")) {
      EXPECT_TRUE(pagePixels() != before) << "the change shows no change";
    }
    // Drawn ahead again with the new look, which the page shown has.
    ASSERT_TRUE(readyFor(next));
    const std::vector<unsigned char> ahead = showFromAhead(next);
    EXPECT_TRUE(ahead == drawnNormally());
  }
}

TEST_F(AheadTest, SettingOffDrawsOnlyThePageAskedFor) {
  if (!start({"-xrm", "ZQ.drawAhead: False"}))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  ASSERT_FALSE(app_res.draw_ahead);
  open(5);
  for (int p : {1, 2, 1}) {
    const int drawn = pages_drawn;
    show_page(p, nullptr);
    EXPECT_TRUE(QuarnetIsBusy(page));
    EXPECT_TRUE(pump([&] { return pages_drawn > drawn && !QuarnetIsBusy(page); }, 15000));
  }
  viewer_start::pump([] { return false; }, 300);
  EXPECT_EQ(ahead_widget(), nullptr);
  EXPECT_EQ(ahead_pagesShown(), 0);
  EXPECT_EQ(interpreters(), 1);
}

TEST_F(AheadTest, WithoutABackingPixmapTheViewsPagePixmapTakesThePage) {
  if (!start({"--nopixmap"})) GTEST_SKIP() << "viewer already started otherwise in this process";
  ASSERT_FALSE(app_res.use_bpixmap);
  open(4);
  for (int p : {1, 2}) {
    ASSERT_TRUE(readyFor(p));
    const std::vector<unsigned char> ahead = showFromAhead(p);
    ASSERT_FALSE(ahead.empty());
    EXPECT_TRUE(ahead == drawnNormally()) << "page " << p;
  }
}

// A page whose drawing prints is not shown from the pixmap: drawn in
// view, its message reaches the messages window as ever.
TEST_F(AheadTest, APageThatPrintsIsDrawnInViewForItsMessage) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  std::string text = textDocument(4);
  const std::string second = "%%Page: 2 2\n";
  text.insert(text.find(second) + second.size(), "(note from page two) print flush\n");
  ASSERT_TRUE(viewer_start::openDocument(writeDoc("printing.ps", text)));
  // The interpreter drawing ahead has drawn page 2 and waits at it.
  ASSERT_TRUE(pump([] {
    Widget a = ahead_widget();
    return a && QuarnetIsInterpreterReady(a);
  }, 15000));
  const int shown = ahead_pagesShown(), drawn = pages_drawn;
  show_page(1, nullptr);
  EXPECT_EQ(ahead_pagesShown(), shown);
  EXPECT_TRUE(pump([&] { return pages_drawn > drawn && !QuarnetIsBusy(page); }, 15000));
  auto info = [] {
    Widget t = infopopup ? XtNameToWidget(infopopup, "form.text") : nullptr;
    String s = nullptr;
    if (t) XtVaGetValues(t, XtNstring, &s, nullptr);
    return std::string(s ? s : "");
  };
  EXPECT_TRUE(pump([&] { return info().find("note from page two") != std::string::npos; }))
      << info();
  // The page after it is drawn ahead as usual.
  ASSERT_TRUE(readyFor(2));
  showFromAhead(2);
}

}  // namespace
