/*
 * view_xtest.cc: scale, orientation, paper size, panning and the eye
 * guide, with the viewer inside the test process (started as zq's main()
 * starts it) and the real interpreter.
 *
 * Keys and drags come from xdotool like a user's; the effects are read
 * from the widgets (sizes, positions, labels, check marks) and from the
 * pixels the interpreter drew.  Each test starts the viewer once in its
 * process (ctest runs every test in a process of its own); a test that
 * needs another start than the one already made is skipped.
 */
#include "support/xserver.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/ps.h"
#include "document/scale.h"
#include "document/doc_misc.h"
#include "support/viewer_support.h"
#include "viewer/viewer_docs.h"
#include "viewer/misc_setup.h"
#include "viewer/panning.h"
#include "viewer/scale_orient.h"
#include "viewer/viewer_start.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/Clip.h"
#include "widgets/Switch.h"
#include "widgets/xaw.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

namespace {

using viewer_start::labelOf;
using viewer_start::nowMs;

// A document of white `size` x `size` point pages with a red square of
// 40 points at the PostScript origin; `orientations` gives each page's
// "%%PageOrientation:" (empty: none); without `bbox` no bounding box.
std::string markDocument(int size, const std::vector<std::string> &orientations,
                         bool bbox = true) {
  char buf[256];
  std::string s = "%!PS-Adobe-3.0\n";
  if (bbox) {
    snprintf(buf, sizeof buf, "%%%%BoundingBox: 0 0 %d %d\n", size, size);
    s += buf;
  }
  snprintf(buf, sizeof buf, "%%%%Pages: %zu\n", orientations.size());
  s += buf;
  s += "%%PageOrder: Ascend\n%%EndComments\n%%BeginProlog\n";
  snprintf(buf, sizeof buf,
           "/markpage { 1 1 1 setrgbcolor 0 0 %d %d rectfill 1 0 0 setrgbcolor 0 0 40 40 "
           "rectfill } bind def\n",
           size, size);
  s += buf;
  s += "%%EndProlog\n%%BeginSetup\n%%EndSetup\n";
  for (size_t j = 0; j < orientations.size(); ++j) {
    snprintf(buf, sizeof buf, "%%%%Page: %zu %zu\n", j + 1, j + 1);
    s += buf;
    if (!orientations[j].empty()) s += "%%PageOrientation: " + orientations[j] + "\n";
    s += "markpage\nshowpage\n";
  }
  s += "%%Trailer\n%%EOF\n";
  return s;
}

int scaleIndex(const char *name) {
  for (int i = 0; zq_scales && zq_scales[i]; ++i)
    if (!strcmp(zq_scales[i]->name, name)) return i;
  return -1;
}

Pixmap mark(Widget w) {
  Pixmap p = None;
  XtVaGetValues(w, XtNleftBitmap, &p, nullptr);
  return p;
}

int orientationOfPage() {
  XtPageOrientation o = XtPageOrientationUnspecified;
  XtVaGetValues(page, XtNorientation, &o, nullptr);
  return static_cast<int>(o);
}

class ViewTest : public viewer_support::DirTest {
 protected:
  ViewTest() : DirTest("view") {}

  // Starts the viewer with `options`, counting the main window's pages;
  // false when this process already started it otherwise.
  bool start(const std::vector<std::string> &options) {
    if (!viewer_start::startOnce(options, home, viewer_start::countMainPages))
      return false;
    pumpFor(100);
    return true;
  }

  bool pump(const std::function<bool()> &done, int timeout_ms = 10000) {
    return viewer_start::pump(done, timeout_ms);
  }

  void pumpFor(int ms) { pump([] { return false; }, ms); }

  // Lets queued requests and their redrawing settle.
  void settle() {
    pumpFor(150);
    ASSERT_TRUE(pump([] { return !QuarnetIsBusy(page); }));
    pumpFor(150);
  }

  // Opens a document and waits for its first page.
  void open(const std::string &file) {
    ASSERT_TRUE(viewer_start::openDocument(file)) << "no page drawn for " << file;
    pumpFor(150);
  }

  void xdotool(const std::vector<std::string> &args) {
    viewer_support::xdotool(args);
    if (HasFatalFailure()) return;
    pumpFor(30);
  }

  // The pointer to (x, y) of widget w.
  void pointerTo(Widget w, int x, int y) {
    Position rx = 0, ry = 0;
    XtTranslateCoords(w, static_cast<Position>(x), static_cast<Position>(y), &rx, &ry);
    xdotool({"mousemove", std::to_string(rx), std::to_string(ry)});
  }

  void pointerOnView() { pointerTo(viewClip, XtWidth(viewClip) / 2, XtHeight(viewClip) / 2); }

  void key(const std::string &k) { xdotool({"key", k}); }

  // Where the red mark of the page lies in the page widget: 'T' or 'B'
  // followed by 'L' or 'R', or "" when no mark is seen.
  std::string markCorner() {
    XSync(zq_display, False);
    const int w = XtWidth(page), h = XtHeight(page);
    XImage *img = XGetImage(zq_display, XtWindow(page), 0, 0, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) return "";
    long sx = 0, sy = 0, n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned long p = XGetPixel(img, x, y);
        if (((p >> 16) & 0xff) > 200 && ((p >> 8) & 0xff) < 60 && (p & 0xff) < 60) {
          sx += x;
          sy += y;
          ++n;
        }
      }
    XDestroyImage(img);
    if (n < 50) return "";
    std::string c;
    c += sy / n < h / 2 ? 'T' : 'B';
    c += sx / n < w / 2 ? 'L' : 'R';
    return c;
  }

  // The visible part of the page widget, as pixels.
  std::vector<unsigned long> visiblePixels() {
    XSync(zq_display, False);
    const int bw = XtBorderWidth(page);
    const int x0 = std::max(0, -XtX(viewControl) - XtX(page) - bw);
    const int y0 = std::max(0, -XtY(viewControl) - XtY(page) - bw);
    const int w = std::min<int>(XtWidth(viewClip), XtWidth(page) - x0);
    const int h = std::min<int>(XtHeight(viewClip), XtHeight(page) - y0);
    std::vector<unsigned long> px;
    if (w <= 0 || h <= 0) return px;
    XImage *img = XGetImage(zq_display, XtWindow(page), x0, y0, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) return px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px.push_back(XGetPixel(img, x, y) & 0xffffff);
    XDestroyImage(img);
    return px;
  }

  static int nonWhite(const std::vector<unsigned long> &px) {
    int n = 0;
    for (unsigned long p : px) n += p != 0xffffff;
    return n;
  }

  void setScale(const char *name) {
    const int i = scaleIndex(name);
    ASSERT_GE(i, 0) << name;
    const int flag = zq_scales[i]->is_base ? SCALE_BASE : SCALE_MAGNIFICATION;
    cb_setScale(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(i | flag)), nullptr);
    settle();
  }

  // Along `axis` (0 across, 1 down): whether the page lies whole in the
  // view with nothing to scroll, and whether it takes all the room there
  // is (its size with border and margins, the view's natural size, is
  // the clip's).
  struct Fit {
    bool whole, tight;
    std::string text;
  };
  Fit fitAlong(int axis) {
    Dimension nw = 0, nh = 0;
    AaaWidgetGetNaturalSize(viewControl, &nw, &nh);
    const int need = axis ? nh : nw;
    const int room = axis ? XtHeight(viewClip) : XtWidth(viewClip);
    const int layout = axis ? XtHeight(viewControl) : XtWidth(viewControl);
    const int at = axis ? XtY(viewControl) + XtY(page) : XtX(viewControl) + XtX(page);
    const int outer = (axis ? XtHeight(page) : XtWidth(page)) + 2 * XtBorderWidth(page);
    Fit f;
    f.whole = layout == room && at >= 0 && at + outer <= room;
    f.tight = need <= room && need >= room - 1;
    f.text = "page " + std::to_string(outer) + " at " + std::to_string(at) + " needing " +
             std::to_string(need) + " in a layout of " + std::to_string(layout) +
             " in a view of " + std::to_string(room);
    return f;
  }

  void setScaleAction(const char *arg) {
    String params[1] = {arg};
    Cardinal one = 1;
    action_setScale(page, nullptr, params, &one);
    settle();
  }
};

TEST_F(ViewTest, ScaleStepsAndBases) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("mark.ps", markDocument(199, {""})));
  ASSERT_EQ(labelOf(scaleButton), "1.000");
  const int center = zq_scale;

  // Natural size: 200 points at the screen's own millimetres.
  Screen *scr = zq_screen;
  const double px_per_mm = static_cast<double>(WidthOfScreen(scr)) / WidthMMOfScreen(scr);
  const double natural = 200.0 / 72.0 * 25.4 * px_per_mm;
  const int w0 = XtWidth(page);
  EXPECT_NEAR(w0, natural, 1.5);
  EXPECT_EQ(mark(scaleEntry[center]), app_res.selected_bitmap);
  EXPECT_EQ(mark(scaleEntry[scaleIndex("Natural size")]), app_res.selected_bitmap);

  // "=" and "-" step through the list; the button names the entry.
  pointerOnView();
  key("equal");
  settle();
  EXPECT_EQ(labelOf(scaleButton), "1.414");
  EXPECT_NEAR(XtWidth(page), w0 * std::sqrt(1.414), 1.5);
  EXPECT_EQ(mark(scaleEntry[center]), static_cast<Pixmap>(None));
  EXPECT_EQ(mark(scaleEntry[center + 1]), app_res.selected_bitmap);
  key("minus");
  settle();
  key("minus");
  settle();
  EXPECT_EQ(labelOf(scaleButton), "0.707");
  EXPECT_NEAR(XtWidth(page), w0 * std::sqrt(0.707), 1.5);

  // Relative requests from the 1.000 entry, clamped at both ends of the
  // magnifications.
  struct {
    const char *arg;
    const char *want;
  } steps[] = {{"0", "1.000"}, {"2", "2.000"},          {"6", "10.00"}, {"+", "10.00"},
               {"-", "8.000"}, {"-6", "Fit to window"}, {"-100", "Fit height to window"}};
  for (auto &s : steps) {
    setScaleAction(s.arg);
    EXPECT_EQ(labelOf(scaleButton), s.want) << "ZQ_SetScale(" << s.arg << ")";
  }

  // The pixel base shows one pixel per point.
  setScaleAction("0");
  setScale("Pixel based");
  EXPECT_EQ(XtWidth(page), 200);
  EXPECT_EQ(XtHeight(page), 200);
  EXPECT_EQ(mark(scaleEntry[scaleIndex("Pixel based")]), app_res.selected_bitmap);
  EXPECT_EQ(mark(scaleEntry[scaleIndex("Natural size")]), static_cast<Pixmap>(None));
  EXPECT_EQ(markCorner(), "BL");
}

TEST_F(ViewTest, FitToWindowFollowsTheWindow) {
  if (!start({"--noresize", "-geometry", "600x500"}))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("tall.ps", markDocument(300, {""})));
  setScale("Fit to window");
  EXPECT_EQ(labelOf(scaleButton), "Fit to window");

  auto fits = [this](const char *when) {
    const Fit x = fitAlong(0), y = fitAlong(1);
    EXPECT_TRUE(x.whole) << when << ": across " << x.text;
    EXPECT_TRUE(y.whole) << when << ": down " << y.text;
    EXPECT_TRUE(x.tight || y.tight) << when << ": across " << x.text << "; down " << y.text;
  };
  fits("at start");

  // Wider than high: the height decides; then the other way round.
  for (auto size : {std::make_pair(1000, 700), std::make_pair(500, 900)}) {
    const int before = XtWidth(page);
    XResizeWindow(zq_display, XtWindow(toplevel), static_cast<unsigned>(size.first),
                  static_cast<unsigned>(size.second));
    ASSERT_TRUE(pump([&] { return XtWidth(page) != before; }))
        << "page not refitted for " << size.first << "x" << size.second;
    settle();
    fits(size.first > size.second ? "wide window" : "high window");
  }
}

TEST_F(ViewTest, FittedPagesShowWholeWithNothingToScroll) {
  if (!start({"--noresize", "-geometry", "600x500"}))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  // Higher than wide, for the view as for the page's proportions.
  open(writeDoc("tall.ps", "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 299 699\n%%Pages: 1\n"
                           "%%EndComments\n%%Page: 1 1\n0 0 1 setrgbcolor 0 0 300 700 "
                           "rectfill showpage\n%%EOF\n"));
  if (XtWidth(toplevel) != 600 || XtHeight(toplevel) != 500) {  // after another test here
    XResizeWindow(zq_display, XtWindow(toplevel), 600, 500);
    ASSERT_TRUE(pump([] { return XtWidth(toplevel) == 600 && XtHeight(toplevel) == 500; }));
  }
  struct {
    const char *scale;
    int axis;        // the one fitted
    bool other_too;  // the other one shows whole as well
  } cases[] = {
      {"Fit width to window", 0, false},
      {"Fit height to window", 1, true},
      {"Fit to window", 1, true},
  };
  for (auto &c : cases) {
    setScale(c.scale);
    ASSERT_EQ(labelOf(scaleButton), c.scale);
    const Fit f = fitAlong(c.axis);
    EXPECT_TRUE(f.whole) << c.scale << ": " << f.text;
    EXPECT_TRUE(f.tight) << c.scale << ": " << f.text;
    if (c.other_too) {
      const Fit o = fitAlong(!c.axis);
      EXPECT_TRUE(o.whole) << c.scale << ", the other way: " << o.text;
    }
  }
}

TEST_F(ViewTest, WidgetlessWindowFollowsThePage) {
  if (!start({"--widgetless"})) GTEST_SKIP() << "viewer already started otherwise in this process";
  ASSERT_TRUE(app_res.auto_resize);
  // Wider than the row of menus, narrower, and wide again.
  int widths[3] = {0, 0, 0};
  const int sizes[3] = {612, 150, 700};
  for (int i = 0; i < 3; ++i) {
    open(writeDoc("page" + std::to_string(i) + ".ps", markDocument(sizes[i], {""})));
    settle();
    const Fit f = fitAlong(0);
    EXPECT_TRUE(f.whole) << sizes[i] << " points: " << f.text;
    widths[i] = XtWidth(toplevel);
  }
  EXPECT_LT(widths[1], widths[0]) << "the window did not shrink with the page";
  EXPECT_GT(widths[2], widths[0]);
}

TEST_F(ViewTest, ControlRowStaysReadable) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  ASSERT_TRUE(show_title && show_date);
  struct {
    int size;
    const char *scale;
  } cases[] = {{612, "0.125"}, {612, "0.100"}, {60, "1.000"}, {612, "1.000"}};
  for (auto &c : cases) {
    open(writeDoc("doc" + std::to_string(c.size) + ".ps", markDocument(c.size, {""})));
    setScale(c.scale);
    const Widget row[] = {fileButton,  stateButton, pageButton, orientationButton,
                          scaleButton, pagemediaButton, titlebutton, datebutton};
    for (Widget w : row) {
      XtWidgetGeometry pref;
      XtQueryGeometry(w, nullptr, &pref);
      EXPECT_GE(XtWidth(w), pref.width)
          << XtName(w) << " squeezed, " << c.size << " points at " << c.scale;
      EXPECT_GE(XtX(w), 0) << XtName(w) << " hidden, " << c.size << " points at " << c.scale;
    }
    EXPECT_LE(XtX(datebutton) + XtWidth(datebutton), XtWidth(main_control))
        << c.size << " points at " << c.scale;
  }
}

TEST_F(ViewTest, AFailingPageShowsNothingOfThePageBefore) {
  // The messages window would cover the page read back.
  if (!start({"--infoSilent"}))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  std::string text = viewer_docs::makeDocument(3);
  const std::string second = "%%Page: 2 2\n";
  text.insert(text.find(second) + second.size(), "nosuchoperator\n");
  open(writeDoc("failing.ps", text));
  auto shown = [] { return viewer_docs::shownPage(zq_display, XtWindow(page)); };
  ASSERT_TRUE(pump([&] { return shown() == 0; })) << "first page not shown";
  show_page(1, nullptr);
  EXPECT_TRUE(pump([&] { return shown() != 0; }, 15000)) << "the first page stayed in view";
  EXPECT_EQ(shown(), -1);
  EXPECT_EQ(current_page, 1);
  // The next page draws as usual.
  settle();
  show_page(2, nullptr);
  EXPECT_TRUE(pump([&] { return shown() == 2; }, 15000)) << "shows " << shown();
}

TEST_F(ViewTest, PageButtonsTurnOnlyWhenReleasedOverThem) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("three.ps", viewer_docs::makeDocument(3)));
  ASSERT_TRUE(show_nextPage && show_prevPage);
  struct {
    Widget *button;
    bool leave;
    int want;
  } cases[] = {{&w_nextPage, true, 1}, {&w_nextPage, false, 2}, {&w_prevPage, true, 2},
               {&w_prevPage, false, 1}};
  show_page(1, nullptr);
  settle();
  for (auto &c : cases) {
    const char *what = c.leave ? " dragged off" : " released over it";
    pointerTo(*c.button, XtWidth(*c.button) / 2, XtHeight(*c.button) / 2);
    xdotool({"mousedown", "1"});
    if (c.leave) pointerOnView();
    xdotool({"mouseup", "1"});
    settle();
    EXPECT_EQ(current_page, c.want) << XtName(*c.button) << what;
    EXPECT_FALSE(SwitchIsSet(*c.button)) << XtName(*c.button) << what;
  }
}

TEST_F(ViewTest, OrientationKeysTurnThePage) {
  if (!start({"--orientation=portrait"}))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("mark.ps", markDocument(199, {""})));
  setScale("Pixel based");
  ASSERT_EQ(markCorner(), "BL");
  pointerOnView();
  struct {
    const char *key;
    int orientation;
    const char *corner;
    Widget *entry;
  } keys[] = {{"8", 90, "TL", &landscapeEntry},
              {"9", 180, "TR", &upsidedownEntry},
              {"0", 270, "BR", &seascapeEntry},
              {"7", 0, "BL", &portraitEntry}};
  for (auto &k : keys) {
    key(k.key);
    settle();
    EXPECT_EQ(orientationOfPage(), k.orientation) << "key " << k.key;
    EXPECT_EQ(markCorner(), k.corner) << "key " << k.key;
    EXPECT_EQ(mark(*k.entry), app_res.selected_bitmap) << "key " << k.key;
    EXPECT_EQ(labelOf(orientationButton), labelOf(*k.entry)) << "key " << k.key;
  }
  // Only the shown orientation is marked.
  EXPECT_EQ(mark(landscapeEntry), static_cast<Pixmap>(None));
  EXPECT_EQ(mark(seascapeEntry), static_cast<Pixmap>(None));
}

TEST_F(ViewTest, AutomaticOrientationAndSwap) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("turn.ps", markDocument(199, {"Portrait", "Landscape", ""})));
  setScale("Pixel based");
  ASSERT_TRUE(zq_orientation_auto);
  EXPECT_EQ(zq_orientation, ORIENT_PORTRAIT);
  EXPECT_EQ(mark(portraitEntry), app_res.document_bitmap);
  EXPECT_EQ(mark(autoOrientEntry), app_res.selected_bitmap);

  show_page(1, nullptr);
  settle();
  EXPECT_EQ(zq_orientation, ORIENT_LANDSCAPE);
  EXPECT_EQ(orientationOfPage(), 90);
  EXPECT_EQ(markCorner(), "TL");
  EXPECT_EQ(mark(landscapeEntry), app_res.document_bitmap);
  EXPECT_EQ(mark(portraitEntry), static_cast<Pixmap>(None));

  // Swapping shows landscape pages the other way round.
  cb_setOrientation(nullptr, reinterpret_cast<XtPointer>(ORIENT_SWAP_LANDSCAPE), nullptr);
  settle();
  EXPECT_EQ(orientationOfPage(), 270);
  EXPECT_EQ(markCorner(), "BR");
  EXPECT_EQ(mark(swapEntry), app_res.selected_bitmap);

  // A page that says nothing keeps the orientation shown.
  show_page(2, nullptr);
  settle();
  EXPECT_EQ(zq_orientation, ORIENT_LANDSCAPE);

  // A pick of the user turns automatic off.
  show_page(0, nullptr);
  settle();
  EXPECT_EQ(zq_orientation, ORIENT_PORTRAIT);
  String upside[1] = {"upside-down"};
  Cardinal one = 1;
  action_setOrientation(page, nullptr, upside, &one);
  settle();
  EXPECT_EQ(orientationOfPage(), 180);
  EXPECT_FALSE(zq_orientation_auto);
  EXPECT_EQ(mark(autoOrientEntry), static_cast<Pixmap>(None));
  EXPECT_EQ(mark(upsidedownEntry), app_res.selected_bitmap);
  show_page(1, nullptr);
  settle();
  EXPECT_EQ(orientationOfPage(), 180);
}

TEST_F(ViewTest, PaperSizes) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  std::string a4 = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 595 842\n%%Pages: 1\n"
                   "%%DocumentMedia: A4 595 842 0 () ()\n%%EndComments\n"
                   "%%Page: 1 1\n0 0 1 setrgbcolor 0 0 595 842 rectfill showpage\n%%EOF\n";
  open(writeDoc("a4.ps", a4));
  setScale("Pixel based");
  const int w = XtWidth(page), h = XtHeight(page);
  EXPECT_NEAR(w, 595, 1);
  EXPECT_NEAR(h, 842, 1);
  const int bbox = doc->nummedia;
  ASSERT_NE(pagemediaEntry[bbox], nullptr);
  EXPECT_TRUE(XtIsSensitive(pagemediaEntry[bbox]));

  String a5[1] = {"A5"};
  Cardinal one = 1;
  action_setPagemedia(page, nullptr, a5, &one);
  settle();
  EXPECT_EQ(XtWidth(page), 420);
  EXPECT_EQ(XtHeight(page), 595);
  EXPECT_EQ(labelOf(pagemediaButton), "A5");
  EXPECT_FALSE(zq_pagemedia_auto);
  EXPECT_EQ(mark(autoMediaEntry), static_cast<Pixmap>(None));

  // Automatic again: the document's own paper, marked as the document's.
  cb_setPagemedia(nullptr, reinterpret_cast<XtPointer>(MEDIA_ID_AUTO), nullptr);
  settle();
  EXPECT_NEAR(XtHeight(page), 842, 1);
  EXPECT_EQ(mark(autoMediaEntry), app_res.selected_bitmap);
  ASSERT_GE(zq_pagemedia, 0);
  EXPECT_EQ(mark(pagemediaEntry[zq_pagemedia]), app_res.document_bitmap);

  // Without a bounding box the bounding-box entry is off and refused.
  open(writeDoc("nobox.ps", markDocument(200, {""}, false)));
  const int nobox = doc ? doc->nummedia : 0;
  ASSERT_NE(pagemediaEntry[nobox], nullptr);
  EXPECT_FALSE(XtIsSensitive(pagemediaEntry[nobox]));
  const int before = zq_pagemedia;
  const int bw = XtWidth(page), bh = XtHeight(page);
  cb_setPagemedia(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(nobox)), nullptr);
  settle();
  EXPECT_EQ(zq_pagemedia, before);
  EXPECT_EQ(XtWidth(page), bw);
  EXPECT_EQ(XtHeight(page), bh);
}

TEST_F(ViewTest, DraggingThePageAndThePanner) {
  if (!start({"-geometry", "700x600"}))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("big.ps", markDocument(1999, {""})));
  setScale("Pixel based");
  ASSERT_TRUE(show_panner);
  const int pw = XtWidth(viewControl), ph = XtHeight(viewControl);
  const int pvw = XtWidth(viewClip), pvh = XtHeight(viewClip);
  ASSERT_GT(pw, pvw);
  ASSERT_GT(ph, pvh);

  // The slider follows the view.
  auto expectSlider = [&](const char *when) {
    const int cw = XtWidth(panner), ch = XtHeight(panner);
    const int sw = (cw * pvw + pw / 2) / pw, sh = (ch * pvh + ph / 2) / ph;
    EXPECT_EQ(XtWidth(slider), sw) << when;
    EXPECT_EQ(XtHeight(slider), sh) << when;
    const int vx = -XtX(viewControl), vy = -XtY(viewControl);
    EXPECT_EQ(XtX(slider), ((cw - sw) * vx + (pw - pvw) / 2) / (pw - pvw)) << when;
    EXPECT_EQ(XtY(slider), ((ch - sh) * vy + (ph - pvh) / 2) / (ph - pvh)) << when;
  };
  expectSlider("at start");

  // Button 1: the page moves by the pointer's way times canvas / view.
  pointerOnView();
  int x0 = XtX(viewControl), y0 = XtY(viewControl);
  xdotool({"mousedown", "1"});
  xdotool({"mousemove_relative", "--", "30", "20"});
  xdotool({"mouseup", "1"});
  settle();
  EXPECT_EQ(XtX(viewControl), static_cast<int>(x0 - 1.0 * pw * 30 / pvw));
  EXPECT_EQ(XtY(viewControl), static_cast<int>(y0 - 1.0 * ph * 20 / pvh));
  EXPECT_EQ(zq_scroll_mode, 0);
  expectSlider("after a button 1 drag");

  // The slider dragged to its right end shows the right edge of the page.
  pointerTo(slider, XtWidth(slider) / 2, XtHeight(slider) / 2);
  xdotool({"mousedown", "1"});
  xdotool({"mousemove_relative", "--", "200", "0"});
  xdotool({"mouseup", "1"});
  settle();
  EXPECT_EQ(XtX(viewControl), pvw - pw);
  EXPECT_EQ(XtX(slider), XtWidth(panner) - XtWidth(slider));
  EXPECT_EQ(zq_scroll_mode, 0);

  // Button 3: pixel for pixel against the pointer.
  pointerOnView();
  x0 = XtX(viewControl);
  y0 = XtY(viewControl);
  xdotool({"mousedown", "3"});
  xdotool({"mousemove_relative", "--", "-25", "15"});
  xdotool({"mouseup", "3"});
  settle();
  EXPECT_EQ(XtX(viewControl), x0 + 25);
  EXPECT_EQ(XtY(viewControl), y0 - 15);
  expectSlider("after a button 3 drag");
}

TEST_F(ViewTest, EyeGuideAfterAKeyboardScroll) {
  if (!start({"-geometry", "700x600"}))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("big.ps", markDocument(1999, {""})));
  setScale("Pixel based");
  pointerOnView();
  // Up to the top first, so that "Down" has room.
  ClipWidgetSetCoordinates(viewClip, XtX(viewControl), 0);
  settle();

  const int y_before = XtY(viewControl);
  key("Down");
  const long t0 = nowMs();
  pumpFor(200 - static_cast<int>(nowMs() - t0));
  ASSERT_LT(XtY(viewControl), y_before) << "the view did not scroll";
  // The top of the page is plain white: anything else is the guide, a
  // line across the view where the old view ended.
  std::vector<unsigned long> shown = visiblePixels();
  ASSERT_FALSE(shown.empty());
  EXPECT_GE(nonWhite(shown), XtWidth(viewClip) / 2) << "no eye guide at 200 ms";
  pumpFor(1500 - static_cast<int>(nowMs() - t0));
  EXPECT_EQ(nonWhite(visiblePixels()), 0) << "eye guide still there at 1500 ms";

  // Switched off, nothing is drawn.
  app_res.scrolling_eye_guide = False;
  const int y_second = XtY(viewControl);
  key("Down");
  pumpFor(200);
  ASSERT_LT(XtY(viewControl), y_second) << "the view did not scroll";
  EXPECT_EQ(nonWhite(visiblePixels()), 0);
  app_res.scrolling_eye_guide = True;
}

}  // namespace
