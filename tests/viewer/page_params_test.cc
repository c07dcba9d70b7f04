// The arithmetic behind page navigation, marks and the page list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "viewer/page_params.h"

namespace {

// A leading "!" only sets the invert flag and is then dropped, so "!page+1" is matched as "page"
// and leaves "+1" in rest for the specification parser. The flag is kept even when no word
// follows, as for "!" alone.
TEST(PageParams, ParsesWordsPrefixesAndInversion) {
  struct Case {
    const char *word;
    PageParamKind kind;
    int invert;
    const char *rest;
  } cases[] = {
      {"down", PP_DOWN, 0, nullptr},
      {"!page+1", PP_PAGE, 1, "+1"},
      {"page=highlighted", PP_PAGE, 0, "=highlighted"},
      {"highlight=7", PP_HIGHLIGHT, 0, "=7"},
      {"top-leftedge", PP_TOP_LEFTEDGE, 0, nullptr},
      {"bottom-rightedge", PP_BOTTOM_RIGHTEDGE, 0, nullptr},
      {"right-top", PP_RIGHT_TOP, 0, nullptr},
      {"up-rightedge", PP_UP_RIGHTEDGE, 0, nullptr},
      {"center", PP_CENTER, 0, nullptr},
      {"redisplay", PP_REDISPLAY, 0, nullptr},
      {"downward", PP_UNKNOWN, 0, nullptr},  // exact words only
      {"!", PP_UNKNOWN, 1, nullptr},
      {"", PP_UNKNOWN, 0, nullptr},
  };
  for (const Case &c : cases) {
    PageParam p = page_parseParam(c.word);
    EXPECT_EQ(p.kind, c.kind) << c.word;
    EXPECT_EQ(p.invert, c.invert) << c.word;
    // A null rest in the table means that the field is not compared, not that it has to be null.
    if (c.rest) {
      EXPECT_STREQ(p.rest, c.rest) << c.word;
    }
  }
  // A missing parameter gives the same kind as an empty one, so null must not be dereferenced.
  EXPECT_EQ(page_parseParam(nullptr).kind, PP_UNKNOWN);
}

TEST(PageParams, ScrollStepCoversHiddenPartInEqualSteps) {
  // 1000 pixels in a view of 400 hide 600, which three steps of 201 pass by 3 pixels, so no sliver
  // is left for a fourth step. A layout of 500 hides 100, less than its single step of 167. A
  // layout that fits, or a view of size 0, gives no step.
  EXPECT_EQ(page_scrollStep(1000, 400), 201);
  EXPECT_EQ(page_scrollStep(500, 400), 167);
  EXPECT_EQ(page_scrollStep(400, 400), 0);
  EXPECT_EQ(page_scrollStep(300, 400), 0);
  EXPECT_EQ(page_scrollStep(300, 0), 0);
}

TEST(PageParams, ScrollTargets) {
  // Layout 1000 x 500 at (-100, -20) in a 400 x 400 clip.
  struct Case {
    PageParamKind kind;
    // The mask is not a list of the coordinates that changed: PP_RIGHT_TOP also sets y to 0 but
    // reports the x axis alone. That is why nx and ny are both compared in each case.
    int nx, ny, axes;
  } cases[] = {
      {PP_DOWN, -100, -20 - 167, PP_AXIS_Y},
      {PP_UP, -100, -20 + 167, PP_AXIS_Y},
      {PP_RIGHT, -100 - 201, -20, PP_AXIS_X},
      {PP_LEFT, -100 + 201, -20, PP_AXIS_X},
      {PP_TOP, -100, 0, PP_AXIS_Y},
      {PP_BOTTOM, -100, -1500, PP_AXIS_Y},
      {PP_RIGHTEDGE, -2000, -20, PP_AXIS_X},
      {PP_RIGHT_TOP, -301, 0, PP_AXIS_X},
      {PP_LEFT_BOTTOM, 101, -1500, PP_AXIS_X},
      {PP_DOWN_LEFTEDGE, 0, -187, PP_AXIS_Y},
      {PP_UP_RIGHTEDGE, -2000, 147, PP_AXIS_Y},
      {PP_TOP_LEFTEDGE, 0, 0, PP_AXIS_X | PP_AXIS_Y},
      {PP_BOTTOM_RIGHTEDGE, -2000, -1500, PP_AXIS_X | PP_AXIS_Y},
      {PP_CENTER, -300, -50, PP_AXIS_X | PP_AXIS_Y},
      {PP_PAGE, -100, -20, 0},
  };
  for (const Case &c : cases) {
    int nx, ny;
    // Offsets grow more negative as the view moves down or right, and the result is not limited to
    // the layout. PP_BOTTOM gives -1500 although 400 - 500 = -100 already shows the lower edge,
    // and PP_UP gives 147, above the top. Centring is (400 - 1000) / 2 = -300 and (400 - 500) / 2
    // = -50.
    int axes = page_scrollTarget(c.kind, -100, -20, 1000, 500, 400, 400, &nx, &ny);
    EXPECT_EQ(axes, c.axes) << c.kind;
    EXPECT_EQ(nx, c.nx) << c.kind;
    EXPECT_EQ(ny, c.ny) << c.kind;
  }
  // Halves are truncated towards zero, also for a layout smaller than the view.
  int nx, ny;
  // (400 - 391) / 2 is 4.5 and becomes 4; the even difference in height gives exactly 50.
  page_scrollTarget(PP_CENTER, 0, 0, 391, 300, 400, 400, &nx, &ny);
  EXPECT_EQ(nx, 4);
  EXPECT_EQ(ny, 50);
}

// Specifications count pages from 1 and the results from 0, so "5" gives 4. Parsing does not check
// the range: "=0" comes out as -1. Only 99999 itself means the last page, while its neighbours
// 99998 and 100000 stay ordinary numbers.
TEST(PageParams, PageSpecifications) {
  struct Case {
    const char *spec;
    PageSpecKind kind;
    int n;
  } cases[] = {
      {"+1", PS_RELATIVE, 1},   {"-5", PS_RELATIVE, -5}, {"+0", PS_NONE, 0},
      {"=highlighted", PS_HIGHLIGHTED, 0},
      {"=0", PS_ABSOLUTE, -1},  {"=99998", PS_ABSOLUTE, 99997},
      {"=100000", PS_ABSOLUTE, 99999},
      // The end of any document, also in the old spelling of End's binding.
      {"=last", PS_LAST, 0},    {"last", PS_LAST, 0},    {"=99999", PS_LAST, 0},
      {"99999", PS_LAST, 0},
      {"5", PS_ABSOLUTE, 4},    {"=5", PS_ABSOLUTE, 4},  {"", PS_NONE, 0},
  };
  for (const Case &c : cases) {
    PageSpec s = page_parseSpec(c.spec);
    EXPECT_EQ(s.kind, c.kind) << c.spec;
    // For the highlighted page n carries no meaning, so it is left unchecked.
    if (c.kind != PS_HIGHLIGHTED) {
      EXPECT_EQ(s.n, c.n) << c.spec;
    }
  }
  EXPECT_EQ(page_parseSpec(nullptr).kind, PS_NONE);
  // Limiting to the document is a separate step that needs the page count. With no pages the
  // result is still 0, which is then not a valid index.
  EXPECT_EQ(page_inRange(10, 5000), 9);
  EXPECT_EQ(page_inRange(10, -3), 0);
  EXPECT_EQ(page_inRange(0, 4), 0);
}

TEST(PageParams, KeypadHighlightBuildsNumbers) {
  // 30 pages: "=1" then "=2" gives page 12; "=5" next leaves the
  // document (125) and starts again at page 5.
  int h = page_highlightTarget("=1", -1, 3, 30);
  EXPECT_EQ(h, 0);
  // Each call takes the previous result, since the highlight is the only memory of the digits
  // typed: index 0 is page 1, and 1 * 10 + 2 = 12 is index 11.
  h = page_highlightTarget("=2", h, 3, 30);
  EXPECT_EQ(h, 11);
  h = page_highlightTarget("=5", h, 3, 30);
  EXPECT_EQ(h, 4);
  // Relative moves start from the selection when nothing is highlighted.
  EXPECT_EQ(page_highlightTarget("+1", -1, 3, 30), 4);
  // An existing highlight takes precedence over the selection at 3. The two calls after this stop
  // at the first and last page instead of wrapping.
  EXPECT_EQ(page_highlightTarget("-1", 10, 3, 30), 9);
  EXPECT_EQ(page_highlightTarget("-1", -1, 0, 30), 0);
  EXPECT_EQ(page_highlightTarget("+1", 29, 3, 30), 29);
}

TEST(PageParams, DoubleClick) {
  // One pixel of movement either way is still accepted; two are too many, whatever the sign or
  // axis.
  EXPECT_TRUE(page_isDoubleClick(100, 1, -1));
  EXPECT_FALSE(page_isDoubleClick(500, 0, 0));
  EXPECT_FALSE(page_isDoubleClick(100, 3, 0));
  EXPECT_FALSE(page_isDoubleClick(100, 0, 2));
}

// The low four bits choose the pages and the high bits the change. Both halves are needed: 0x0f
// has no change and 0x70 no pages, so each gives -1 for both results.
TEST(PageParams, MarkRequests) {
  struct Case {
    int bits, entry, change;
  } cases[] = {
      {0x18, -10, 3}, {0x12, -12, 3}, {0x14, -11, 3}, {0x41, -13, 2},
      {0x21, -13, 1}, {0x71, -13, 1},  // set wins over clear and toggle
      {0x0f, -1, -1}, {0x70, -1, -1},
  };
  for (const Case &c : cases) {
    int entry, change;
    page_markRequest(c.bits, &entry, &change);
    EXPECT_EQ(entry, c.entry) << c.bits;
    EXPECT_EQ(change, c.change) << c.bits;
  }
  EXPECT_EQ(page_markBits("odd", "toggle"), MARK_ODD | MARK_TOGGLE);
  EXPECT_EQ(page_markBits("current", "mark"), MARK_CURRENT | MARK_SET);
  EXPECT_EQ(page_markBits("all", "unmark"), MARK_ALL | MARK_CLEAR);
  // An unknown action word falls back to clearing.
  EXPECT_EQ(page_markBits("even", "whatever"), MARK_EVEN | MARK_CLEAR);
}

// Mode 2 takes the marked pages and mode 4 the current one, ignoring marks. Mode 6 combines them:
// marks if there are any, otherwise the current page. Nothing to select, or a current page outside
// the document, gives null rather than a string without "*".
TEST(PageParams, Selections) {
  struct Case {
    const char *marks;
    int mode, current;
    const char *want;
  } cases[] = {
      {"p*pp*", 2, 0, "p*pp*"}, {"ppppp", 2, 1, nullptr}, {"ppppp", 6, 1, " *   "},
      {"p*ppp", 6, 3, "p*ppp"}, {"p*ppp", 4, 3, "   * "}, {"ppppp", 1, 0, nullptr},
      {"ppp", 4, 7, nullptr},
  };
  for (const Case &c : cases) {
    char *s = page_makeSelection(c.marks, c.mode, c.current);
    if (c.want) {
      ASSERT_NE(s, nullptr) << c.marks << " " << c.mode;
      EXPECT_STREQ(s, c.want);
    } else {
      EXPECT_EQ(s, nullptr) << c.marks << " " << c.mode;
    }
    // The caller owns the returned string; free() accepts the null cases too.
    free(s);
  }
  EXPECT_EQ(page_makeSelection(nullptr, 2, 0), nullptr);
}

// A structured document of n pages, labels as given (NULL: none).
struct FakeDoc {
  document doc;
  std::vector<page> pages;
  // The page labels point into these strings, and doc.pages into the vector above. Neither may be
  // changed in size after construction, and a copied FakeDoc would still point into the original.
  std::vector<std::string> labels;
  FakeDoc(int n, int useful, int order, const std::vector<std::string> &l = {}) : labels(l) {
    memset(&doc, 0, sizeof doc);
    pages.resize(static_cast<size_t>(n));
    // Zeroing leaves a null label on pages beyond the end of the given list.
    memset(pages.data(), 0, sizeof(page) * pages.size());
    for (size_t i = 0; i < labels.size() && i < pages.size(); ++i)
      pages[i].label = const_cast<char *>(labels[i].c_str());
    doc.structured = 1;
    doc.labels_useful = useful;
    doc.pageorder = order;
    doc.numpages = n;
    doc.pages = pages.data();
  }
};

TEST(PageParams, TocTextWidths) {
  struct Case {
    int pages, length;
  } cases[] = {{9, 2}, {10, 3}, {100, 4}, {1, 2}};
  for (const Case &c : cases) {
    FakeDoc d(c.pages, 0, ORDER_ASCEND);
    int len = 0;
    char *text = page_tocText(&d.doc, &len);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(len, c.length) << c.pages;
    // The length of a line includes its newline, but the last line has none: 9 pages of length 2
    // make 17 characters.
    EXPECT_EQ(strlen(text), static_cast<size_t>(c.pages * c.length - 1)) << c.pages;
    free(text);
  }
  FakeDoc ten(10, 0, ORDER_ASCEND);
  int len = 0;
  char *text = page_tocText(&ten.doc, &len);
  EXPECT_STREQ(text, " 1\n 2\n 3\n 4\n 5\n 6\n 7\n 8\n 9\n10");
  free(text);
}

TEST(PageParams, TocTextLabelsInDisplayOrder) {
  FakeDoc d(3, 1, ORDER_DESCEND, {"iii", "b", "c"});
  int len = 0;
  char *text = page_tocText(&d.doc, &len);
  // The longest label, "iii", sets the width: 3 characters and the newline. Shorter labels are
  // padded on the left.
  EXPECT_EQ(len, 4);
  EXPECT_STREQ(text, "  c\n  b\niii");
  free(text);
  EXPECT_EQ(page_fileIndex(&d.doc, 0), 2);
  d.doc.pageorder = ORDER_ASCEND;
  EXPECT_EQ(page_fileIndex(&d.doc, 0), 0);

  d.doc.structured = 0;
  EXPECT_EQ(page_tocText(&d.doc, &len), nullptr);
  // The length is written even when there is no text, replacing the 4 left by the earlier call.
  EXPECT_EQ(len, 1);
  EXPECT_EQ(page_tocText(nullptr, &len), nullptr);
}

TEST(PageParams, PageListScrollingArithmetic) {
  // A scroll longer than a line is shortened by one line, 200 - 16, keeping its sign; a shorter
  // one is left alone.
  EXPECT_EQ(page_tocScrollDelta(200, 16), 184);
  EXPECT_EQ(page_tocScrollDelta(-200, 16), -184);
  EXPECT_EQ(page_tocScrollDelta(10, 16), 10);
  // The gain is 1.3 * 400 / 200, never below 1. A view of 0 counts as 1, hence 130.
  EXPECT_FLOAT_EQ(page_dragGain(400, 200), 2.6f);
  EXPECT_FLOAT_EQ(page_dragGain(100, 200), 1.0f);
  EXPECT_FLOAT_EQ(page_dragGain(100, 0), 130.0f);
  // A list's drag never skips past a whole view: 100,000 lines of 20
  // pixels in a view of 500 would give 5200.
  EXPECT_FLOAT_EQ(page_listDragGain(400, 200, 20), 2.6f);
  // The limit is the view less one line, 500 - 20. In the next case that limit would be negative,
  // and the minimum of 1 wins.
  EXPECT_FLOAT_EQ(page_listDragGain(2000000, 500, 20), 480.0f);
  EXPECT_FLOAT_EQ(page_listDragGain(2000000, 10, 20), 1.0f);
}

// The page wanted next after a move from `before` to `shown`.
TEST(PageParams, PageDrawnAheadFollowsTheDirectionOfReading) {
  struct {
    // A before of -1 lies below every page and so counts as reading forwards. A wanted -1 means no
    // page.
    int shown, before, pages, want;
  } cases[] = {
      {0, -1, 10, 1},  // the first page shown: onwards
      {4, 3, 10, 5},   // forwards
      {4, 5, 10, 3},   // back
      {4, 9, 10, 3},   // a jump back
      {9, 8, 10, 8},   // the last page: the one before it
      {0, 1, 10, 1},   // back to the first: the one after it
      {0, -1, 1, -1},  // one page: none
      {10, 9, 10, -1}, // outside the document: none
  };
  for (auto &c : cases)
    EXPECT_EQ(page_aheadTarget(c.shown, c.before, c.pages), c.want)
        << c.before << " -> " << c.shown << " of " << c.pages;
}

}  // namespace
