/*
 * toggles_xtest.cc: the State menu's toggles, their keys and check marks,
 * and the position file, with the viewer inside the test process and the
 * real interpreter.
 */
#include "support/xserver.h"

#include <X11/Xutil.h>

#include <fstream>
#include <sstream>

#include "document/ps.h"
#include "support/viewer_support.h"
#include "viewer/callbacks.h"
#include "viewer/toggles.h"
#include "viewer/viewer_start.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

namespace {

using viewer_start::pages_drawn;
using viewer_start::pump;

// Set for the whole process, not per test: the first test to call start() gets the viewer, and a
// later one in the same process gets false and skips. Each test wants its own command line
// options, so a running viewer can't be shared between them.
bool started = false;

// A black disc on white: antialiasing shows as grey levels on its edge.
const char kDisc[] =
    "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 200 200\n%%Pages: 2\n%%EndComments\n"
    "%%Page: 1 1\n1 setgray 0 0 200 200 rectfill 0 setgray 100 100 80 0 360 arc fill showpage\n"
    "%%Page: 2 2\n0 setgray 0 0 200 200 rectfill showpage\n%%EOF\n";

class TogglesTest : public viewer_support::DirTest {
 protected:
  TogglesTest() : DirTest("toggles") {}

  // The flag is set before the attempt, so a start that failed is not tried again in this process.
  // Page counting begins only once the viewer is up.
  bool start(const std::vector<std::string> &options) {
    if (started) return false;
    started = true;
    if (!viewer_start::start(options, home)) return false;
    viewer_start::countMainPages();
    return true;
  }

  // Waits for the next page the main page widget draws.
  bool waitNewPage(int before) {
    // Take `before` from pages_drawn ahead of the toggle; read afterwards, it could already
    // include the awaited page. The counter alone is not enough: the interpreter must also be
    // ready again before the test goes on.
    return pump([&] { return pages_drawn > before && QuarnetIsInterpreterReady(page); }, 15000);
  }

  bool marked(Widget entry) {
    Pixmap pm = None;
    XtVaGetValues(entry, XtNleftBitmap, &pm, nullptr);
    // The None test keeps an entry without a bitmap from counting as marked if selected_bitmap is
    // None too.
    return pm != None && pm == app_res.selected_bitmap;
  }

  // Pixels of the page widget's window that are neither black nor white
  // nor of a colour: the grey steps of an antialiased edge.
  size_t greyPixels() {
    XSync(zq_display, False);
    // XGetImage needs a viewable window whose requested area lies on the screen, otherwise the
    // server answers with BadMatch.
    XImage *img = XGetImage(zq_display, XtWindow(page), 0, 0, XtWidth(page), XtHeight(page),
                            AllPlanes, ZPixmap);
    if (!img) return 0;
    size_t grey = 0;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x) {
        const unsigned long p = XGetPixel(img, x, y);
        // Takes pixels as 8 bits per channel with red on top. 0x808080 splits into three times 128
        // and counts as grey; 0x8080ff fails the equality, and 0x101010 and 0xf0f0f0 fall just
        // outside the band.
        const unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (r == g && g == b && r > 0x10 && r < 0xf0) ++grey;
      }
    XDestroyImage(img);
    return grey;
  }

  // Runs the action by its registered name, with no event and no parameters, so the key
  // translations are not exercised.
  void callAction(const char *name) { XtCallActionProc(page, name, nullptr, nullptr, 0); }
};

TEST_F(TogglesTest, AntialiasingSmoothsTheEdges) {
  std::string file = dir + "/disc.ps";
  writeFile(file, kDisc);
  if (!start({"--noantialias", file})) GTEST_SKIP() << "viewer already started";
  ASSERT_TRUE(viewer_start::waitDrawn());
  ASSERT_FALSE(app_res.antialias);
  EXPECT_FALSE(marked(antialiasEntry));
  EXPECT_EQ(greyPixels(), 0u);

  int before = pages_drawn;
  callAction("ZQ_Antialias");
  EXPECT_TRUE(app_res.antialias);
  EXPECT_TRUE(marked(antialiasEntry));
  ASSERT_TRUE(waitNewPage(before)) << "no page after the toggle";
  // The disc's radius is 80, so its edge is about 500 points long; at one pixel per point, 100
  // grey pixels is a low bar.
  EXPECT_GT(greyPixels(), 100u) << "no grey steps on the edge";

  before = pages_drawn;
  // Client data 1 flips the setting, here back to off, through the menu's callback instead of the
  // action.
  cb_antialias(antialiasEntry, reinterpret_cast<XtPointer>(1), nullptr);
  EXPECT_FALSE(app_res.antialias);
  EXPECT_FALSE(marked(antialiasEntry));
  ASSERT_TRUE(waitNewPage(before));
  EXPECT_EQ(greyPixels(), 0u);

  // Client data 0 only shows the state.
  cb_antialias(nullptr, nullptr, nullptr);
  EXPECT_FALSE(app_res.antialias);
}

TEST_F(TogglesTest, StructureAndEndOfFileToggles) {
  std::string file = dir + "/disc.ps";
  writeFile(file, kDisc);
  if (!start({file})) GTEST_SKIP() << "viewer already started";
  ASSERT_TRUE(viewer_start::waitDrawn());
  ASSERT_NE(toc_text, nullptr) << "the document should be structured";
  EXPECT_TRUE(marked(dscEntry));
  // Read, not assumed, so the later checks hold for either initial setting. The marks run opposite
  // ways: this entry is marked when its ignore bit is set, dscEntry when its bit is clear.
  const bool eof_at_start = zq_scanstyle & SCANSTYLE_IGNORE_EOF;
  EXPECT_EQ(marked(eofEntry), eof_at_start);

  // Not respecting the structure shows the file whole: no page list.
  int before = pages_drawn;
  callAction("ZQ_HandleDSC");
  EXPECT_TRUE(zq_scanstyle & SCANSTYLE_IGNORE_DSC);
  EXPECT_FALSE(marked(dscEntry));
  ASSERT_TRUE(waitNewPage(before));
  EXPECT_EQ(toc_text, nullptr);

  before = pages_drawn;
  cb_handleDSC(dscEntry, reinterpret_cast<XtPointer>(1), nullptr);
  EXPECT_FALSE(zq_scanstyle & SCANSTYLE_IGNORE_DSC);
  EXPECT_TRUE(marked(dscEntry));
  ASSERT_TRUE(waitNewPage(before));
  EXPECT_NE(toc_text, nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->numpages, 2u);

  cb_handleEOF(eofEntry, reinterpret_cast<XtPointer>(1), nullptr);
  // The cast reduces the masked bit to true or false; a mask value other than 1 would not compare
  // equal to true.
  EXPECT_EQ(static_cast<bool>(zq_scanstyle & SCANSTYLE_IGNORE_EOF), !eof_at_start);
  EXPECT_EQ(marked(eofEntry), !eof_at_start);
  EXPECT_NE(toc_text, nullptr);
}

TEST_F(TogglesTest, WithoutADocumentOnlyTheSettingAndMark) {
  if (!start({"--noantialias"})) GTEST_SKIP() << "viewer already started";
  cb_antialias(nullptr, reinterpret_cast<XtPointer>(1), nullptr);
  EXPECT_TRUE(app_res.antialias);
  EXPECT_TRUE(marked(antialiasEntry));
  cb_handleDSC(nullptr, reinterpret_cast<XtPointer>(1), nullptr);
  EXPECT_FALSE(marked(dscEntry));
  // Gives an interpreter wrongly started by the toggles time to show up before the check that none
  // runs.
  pump([] { return false; }, 300);
  EXPECT_FALSE(QuarnetIsInterpreterRunning(page));
  EXPECT_EQ(zq_filename, nullptr);
}

TEST_F(TogglesTest, ResizingKeyTwiceReturnsAndRelabels) {
  std::string file = dir + "/disc.ps";
  writeFile(file, kDisc);
  if (!start({"--resize", file})) GTEST_SKIP() << "viewer already started";
  ASSERT_TRUE(viewer_start::waitDrawn());
  auto label = []() -> std::string {
    // A label that should be shown but has no widget gives "", which fails the comparison instead
    // of passing a null widget to labelOf.
    return show_autoResize && w_autoResize ? viewer_start::labelOf(w_autoResize) : "";
  };
  ASSERT_TRUE(app_res.auto_resize);
  EXPECT_TRUE(marked(sizeEntry));
  if (show_autoResize) {
    EXPECT_EQ(label(), "Variable Size");
  }

  callAction("ZQ_Resizing");
  EXPECT_FALSE(app_res.auto_resize);
  EXPECT_FALSE(marked(sizeEntry));
  if (show_autoResize) {
    EXPECT_EQ(label(), "Fixed Size");
  }
  // Lets the viewer handle the events of the first switch before the second one.
  pump([] { return false; }, 200);

  callAction("ZQ_Resizing");
  EXPECT_TRUE(app_res.auto_resize);
  EXPECT_TRUE(marked(sizeEntry));
  if (show_autoResize) {
    EXPECT_EQ(label(), "Variable Size");
  }
}

TEST_F(TogglesTest, BackingPixmapRequestsAndPositionFile) {
  std::string file = dir + "/disc.ps";
  writeFile(file, kDisc);
  if (!start({"--nopixmap", file})) GTEST_SKIP() << "viewer already started";
  ASSERT_TRUE(viewer_start::waitDrawn());
  auto widgetValue = [] {
    // XtVaGetValues writes a value of the resource's own type through the pointer, so this must be
    // a Boolean and is converted only on return.
    Boolean b = False;
    XtVaGetValues(page, XtNuseBackingPixmap, &b, nullptr);
    return static_cast<bool>(b);
  };
  ASSERT_FALSE(app_res.use_bpixmap);
  cb_useBackingPixmap(nullptr, reinterpret_cast<XtPointer>(BPIXMAP_TOGGLE), nullptr);
  EXPECT_TRUE(app_res.use_bpixmap);
  EXPECT_FALSE(widgetValue()) << "bit 1 alone leaves the widget";
  cb_useBackingPixmap(nullptr, reinterpret_cast<XtPointer>(BPIXMAP_APPLY), nullptr);
  EXPECT_TRUE(widgetValue());
  int before = pages_drawn;
  // With the bits combined, the toggle has to come before the apply: the setting goes from true to
  // false, and the widget must end up with the new value.
  cb_useBackingPixmap(nullptr, reinterpret_cast<XtPointer>(BPIXMAP_TOGGLE | BPIXMAP_APPLY |
                                                          BPIXMAP_RELOAD),
                      nullptr);
  EXPECT_FALSE(app_res.use_bpixmap);
  EXPECT_FALSE(widgetValue());
  EXPECT_TRUE(waitNewPage(before));

  // The position file gets one line per request, appended.
  std::string pos = dir + "/positions";
  snprintf(zq_savepos_filename, sizeof zq_savepos_filename, "%s", pos.c_str());
  last_psx = 12;
  last_psy = -34;
  callAction("ZQ_SavePos");
  // Only the x value changes, so the second line repeats -34. The first line comes from the action
  // and the second from the callback, which shows that both append to the same file.
  last_psx = 5;
  cb_savepos(nullptr, nullptr, nullptr);
  EXPECT_EQ(readFile(pos), "12 -34\n5 -34\n");
  snprintf(zq_savepos_filename, sizeof zq_savepos_filename, "%s", (dir + "/no/such/file").c_str());
  cb_savepos(nullptr, nullptr, nullptr);  // silently nothing
}

}  // namespace
