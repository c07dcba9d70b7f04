/*
 * view_test.cc: the arithmetic of scale, orientation, paper size and
 * panning, without a display.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "document/doc_misc.h"
#include "document/media.h"
#include "document/ps.h"
#include "viewer/view_calc.h"

namespace {

TEST(ViewMagnification, KindsOfScale) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char *what;
    float v, ascale, W, H, dx, dy, xdpi, ydpi;
    int ok;
    float m;
  } cases[] = {
      // A 600 x 800 page in a 300 x 600 view, one pixel per point.
      {"fit to window", 0.0f, 1.0f, 300, 600, 600, 800, 72, 72, 1, 0.5f},
      {"fit width", -1.0f, 1.0f, 300, 600, 600, 800, 72, 72, 1, 0.5f},
      {"fit height", -3.0f, 1.0f, 300, 600, 600, 800, 72, 72, 1, 0.75f},
      // A landscape page arrives with its extents exchanged.
      {"fit width, landscape", -1.0f, 1.0f, 400, 600, 800, 600, 72, 72, 1, 0.5f},
      {"arbitrary", -2.0f, 1.5f, 300, 600, 600, 800, 72, 72, 1, 1.5f},
      {"fixed", 1.414f, 1.0f, 300, 600, 600, 800, 72, 72, 1, 1.414f},
      {"screen base", 0.0f, 1.0f, 300, 600, 600, 800, 54, 54, 1, 0.375f},
      {"view of no width", 0.0f, 1.0f, 0, 600, 600, 800, 72, 72, 0, 0},
      {"view of no height", -3.0f, 1.0f, 300, 0, 600, 800, 72, 72, 0, 0},
      {"page of no size", -1.0f, 1.0f, 300, 600, 0, 800, 72, 72, 0, 0},
      {"negative arbitrary", -2.0f, -1.0f, 300, 600, 600, 800, 72, 72, 0, 0},
      {"NaN arbitrary", -2.0f, nan, 300, 600, 600, 800, 72, 72, 0, 0},
      {"no base resolution", 0.0f, 1.0f, 300, 600, 600, 800, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    float m = -7.0f;
    EXPECT_EQ(view_magnification(c.v, c.ascale, c.W, c.H, c.dx, c.dy, c.xdpi, c.ydpi, &m), c.ok)
        << c.what;
    if (c.ok)
      EXPECT_FLOAT_EQ(m, c.m) << c.what;
    else
      EXPECT_EQ(m, -7.0f) << c.what << ": left alone";
  }
  // The page widget's resolution in thousandths for the first case.
  float m = 0;
  ASSERT_TRUE(view_magnification(0.0f, 1.0f, 300, 600, 600, 800, 72, 72, &m));
  EXPECT_EQ(static_cast<long>(72.0f / m * 1000.0f), 144000);
}

TEST(ViewOrientationChoice, PickAutomaticAndFallback) {
  struct Case {
    const char *what;
    int chosen, old, automatic, doc, fallback;
    int want, from_doc, automatic_after;
  } cases[] = {
      {"a pick turns automatic off", ORIENT_LANDSCAPE, ORIENT_PORTRAIT, 1, ORIENT_PORTRAIT,
       ORIENT_PORTRAIT, ORIENT_LANDSCAPE, 0, 0},
      {"automatic follows the page", ORIENT_PORTRAIT, ORIENT_PORTRAIT, 1, ORIENT_LANDSCAPE,
       ORIENT_PORTRAIT, ORIENT_LANDSCAPE, 1, 1},
      {"page says nothing: kept", ORIENT_SEASCAPE, ORIENT_SEASCAPE, 1, 0, ORIENT_PORTRAIT,
       ORIENT_SEASCAPE, 0, 1},
      {"automatic off ignores the page", ORIENT_UPSIDEDOWN, ORIENT_UPSIDEDOWN, 0,
       ORIENT_LANDSCAPE, ORIENT_PORTRAIT, ORIENT_UPSIDEDOWN, 0, 0},
      {"nothing valid: fallback", 0, 0, 1, 0, ORIENT_LANDSCAPE, ORIENT_LANDSCAPE, 0, 1},
  };
  for (const Case &c : cases) {
    ViewOrientation r = view_chooseOrientation(c.chosen, c.old, c.automatic, c.doc, c.fallback);
    EXPECT_EQ(r.orientation, c.want) << c.what;
    EXPECT_EQ(r.from_doc, c.from_doc) << c.what;
    EXPECT_EQ(r.automatic, c.automatic_after) << c.what;
  }
}

class ViewMediaChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    zq_medias = media_parseMedias("A4, 595 842\nA5, 420 595\n# A0, 2384 3370");
    memset(&d, 0, sizeof d);
    memset(pages, 0, sizeof pages);
    letter.name = const_cast<char *>("Letter");
    letter.width = 612;
    letter.height = 792;
    d.structured = 1;
    d.nummedia = 1;
    d.media = &letter;
    d.numpages = 2;
    d.pages = pages;
    pages[0].media = &letter;  // page 0 names the document's paper
    int box[4] = {10, 20, 300, 400};
    memcpy(pages[1].boundingbox, box, sizeof box);  // page 1 has a box of its own
  }
  void TearDown() override {
    media_freeMedias(zq_medias);
    zq_medias = nullptr;
  }
  document d;
  page pages[2];
  documentmedia letter;
};

TEST_F(ViewMediaChoice, WhereThePaperComesFrom) {
  // Combined numbering: 0 Letter (document), 1 BBox, 2 A4, 3 A5, 4 A0.
  const int A4 = 2, A5 = 3, BBOX = 1;
  struct Case {
    const char *what;
    Document doc;
    int page, chosen, old, automatic, fallback;
    int want, from_doc, automatic_after;
  } cases[] = {
      {"a pick turns automatic off", &d, 0, A5, A4, 1, 1, A5, 0, 0},
      {"automatic: the page's paper", &d, 0, A4, A4, 1, 1, 0, 1, 1},
      {"automatic: the page's own box", &d, 1, A4, A4, 1, 1, BBOX, 1, 1},
      {"fixed box where there is one", &d, 1, BBOX, BBOX, 0, 1, BBOX, 0, 0},
      {"fixed box where there is none: fallback", &d, 0, BBOX, BBOX, 0, 1, A4, 0, 0},
      {"picked box where there is none", &d, 0, BBOX, A4, 0, 1, A4, 0, 0},
      {"fixed paper stays", &d, 0, A5, A5, 0, 1, A5, 0, 0},
      {"nothing at all: fallback behind the document's media", &d, 0, MEDIA_ID_INVALID,
       MEDIA_ID_INVALID, 0, 1, A4, 0, 0},
      {"no document: fallback of the list", nullptr, 0, MEDIA_ID_INVALID, MEDIA_ID_INVALID, 1, 2,
       2, 0, 1},
  };
  for (const Case &c : cases) {
    int from_doc = -1, automatic = -1;
    EXPECT_EQ(view_chooseMedia(c.doc, c.page, c.chosen, c.old, c.automatic, c.fallback, &from_doc,
                               &automatic),
              c.want)
        << c.what;
    EXPECT_EQ(from_doc, c.from_doc) << c.what;
    EXPECT_EQ(automatic, c.automatic_after) << c.what;
  }
}

TEST_F(ViewMediaChoice, Boxes) {
  int b[4] = {-1, -1, -1, -1};
  ASSERT_TRUE(view_mediaBox(&d, 0, 0, &b[0], &b[1], &b[2], &b[3]));
  EXPECT_EQ(b[2], 611);
  EXPECT_EQ(b[3], 791);
  ASSERT_TRUE(view_mediaBox(&d, 1, 1, &b[0], &b[1], &b[2], &b[3]));
  EXPECT_EQ(b[0], 10);
  EXPECT_EQ(b[3], 400);
  ASSERT_TRUE(view_mediaBox(&d, 0, 3, &b[0], &b[1], &b[2], &b[3]));
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(b[2], 419);
  EXPECT_EQ(b[3], 594);
  // No box on page 0, an index past both lists, no index at all.
  int c[4] = {7, 7, 7, 7};
  EXPECT_FALSE(view_mediaBox(&d, 0, 1, &c[0], &c[1], &c[2], &c[3]));
  EXPECT_FALSE(view_mediaBox(&d, 0, 5, &c[0], &c[1], &c[2], &c[3]));
  EXPECT_FALSE(view_mediaBox(&d, 0, MEDIA_ID_INVALID, &c[0], &c[1], &c[2], &c[3]));
  EXPECT_EQ(c[0] + c[1] + c[2] + c[3], 28);
}

TEST(ViewPanner, SliderFollowsTheView) {
  ViewRect s;
  // Half of a 600 x 400 canvas visible, scrolled to the right end.
  ASSERT_TRUE(view_sliderGeometry(50, 50, 600, 400, 300, 400, 300, 0, &s));
  EXPECT_EQ(s.width, 25);
  EXPECT_EQ(s.height, 50);
  EXPECT_EQ(s.x, 25);
  EXPECT_EQ(s.y, 0);
  // A tiny view of a huge canvas still gets a visible slider.
  ASSERT_TRUE(view_sliderGeometry(50, 50, 100000, 100000, 10, 10, 0, 0, &s));
  EXPECT_GE(s.width, 1);
  EXPECT_GE(s.height, 1);
  // A canvas of no size is never divided by.
  EXPECT_FALSE(view_sliderGeometry(50, 50, 0, 400, 0, 400, 0, 0, &s));
  EXPECT_FALSE(view_sliderGeometry(50, 50, 600, 0, 300, 0, 0, 0, &s));

  // The slider at the end of its range shows the far edge of the page.
  EXPECT_EQ(view_pannerToLayout(25, 25, 300), -300);
  EXPECT_EQ(view_pannerToLayout(0, 25, 300), 0);
  EXPECT_EQ(view_pannerToLayout(12, 25, 300), -144);
  EXPECT_EQ(view_pannerToLayout(5, 0, 300), 0);
}

TEST(ViewDrag, SmoothedMovement) {
  ViewDragAxis a;
  view_dragStart(&a, 100);
  // Steady motion: the average is the step.
  EXPECT_EQ(view_dragStep(&a, 110, 0), 10);
  EXPECT_EQ(view_dragStep(&a, 120, 0), 10);
  EXPECT_EQ(view_dragStep(&a, 140, 0), 13);  // (140 - 100) / 3
  // A reversal forgets the way there.
  EXPECT_EQ(view_dragStep(&a, 135, 0), -5);
  // After a rest the next move counts alone.
  EXPECT_EQ(view_dragStep(&a, 130, 0), -5);
  EXPECT_EQ(view_dragStep(&a, 100, 1), -30);
  // The history keeps at most ten steps.
  view_dragStart(&a, 0);
  for (int i = 1; i <= 10; ++i) view_dragStep(&a, i, 0);
  EXPECT_EQ(view_dragStep(&a, 31, 0), 3);  // (31 - 1) / 10
}

TEST(ViewDrag, TargetsAndFactors) {
  // Relative: a pointer move across a view showing half the page moves
  // the page by twice as much (the clip stops it at the edge).
  EXPECT_EQ(view_dragTarget(0, 300, 1.0, 0.0, 600, 300), -600);
  // Absolute: pixel for pixel against the pointer.
  EXPECT_EQ(view_dragTarget(-50, 7, 0.0, 1.0, 600, 300), -57);
  EXPECT_EQ(view_dragTarget(-50, -7, 0.0, 1.0, 600, 300), -43);
  EXPECT_EQ(view_clampRelative(500), 100);
  EXPECT_EQ(view_clampAbsolute(-3), 0);
  EXPECT_EQ(view_clampAbsolute(250), 200);
  EXPECT_EQ(view_clampRelative(std::nan("")), 0);
}

TEST(ViewEyeGuide, OldVisibleArea) {
  ViewRect r;
  // A page at (0, 0) of its layout, view 300 x 200 at (0, -100) before
  // scrolling: the rectangle is the old view, left edge pushed out.
  view_eyeGuideRect(0, -100, 0, 0, 300, 200, 600, 800, &r);
  EXPECT_EQ(r.x, -1);
  EXPECT_EQ(r.y, 100);
  EXPECT_EQ(r.width, 300);   // to x 299
  EXPECT_EQ(r.height, 199);  // to y 299
  // A page narrower than the view, 20 pixels in: the sides lie on its
  // edges and are pushed out of sight.
  view_eyeGuideRect(0, -100, 20, 0, 300, 200, 260, 800, &r);
  EXPECT_EQ(r.x, -1);
  EXPECT_EQ(r.x + r.width, 260);
}

}  // namespace
