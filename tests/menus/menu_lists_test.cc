// The magnifier and miscellaneous menu lists as parsed from their
// settings, and the rectangle and scale a zoom window is given.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menus/magmenu.h"
#include "menus/miscmenu.h"
#include "menus/zoom.h"

namespace {

// Setting texts go through the two menu parsers and zoom requests through zoom_computeGeometry,
// and the results are compared with tables of expected values. parseMag and parseMisc copy what
// the tests need out of the returned list, which ends with a null entry, and then free it. The
// test of the miscellaneous records walks such a list itself, because it needs the callbacks and
// data that parseMisc leaves out. For the geometry, request fills in the rectangle and resolution
// asked for, and the tests look at the corners, margins and resolution that come back.
struct Mag {
  std::string name;
  float scale;
};

// The const is cast away although callers pass string literals, so the parser must not write into
// its text. The names are copied before the list that holds them is freed. A null text is allowed,
// and the list is expected to exist even then.
std::vector<Mag> parseMag(const char *text) {
  MagMenuEntry *list = magmenu_parseMagMenuEntries(const_cast<char *>(text));
  std::vector<Mag> out;
  for (MagMenuEntry *e = list; *e; ++e) {
    EXPECT_EQ((*e)->is_base, 0);
    EXPECT_EQ((*e)->is_center, 0);
    out.push_back({(*e)->name, (*e)->scale});
  }
  magmenu_freeMagMenuEntries(list);
  return out;
}

std::vector<std::string> parseMisc(const char *text) {
  MiscMenuEntry *list = miscmenu_parseMiscMenuEntries(const_cast<char *>(text));
  std::vector<std::string> out;
  for (MiscMenuEntry *e = list; *e; ++e) out.push_back((*e)->name);
  miscmenu_freeMiscMenuEntries(list);
  return out;
}

TEST(MagMenuList, DefaultListGivesSquareRootScales) {
  std::vector<Mag> m = parseMag("2, 2\n4, 4\n8, 8\n16, 16\n32, 32\n64, 64");
  ASSERT_EQ(m.size(), 6u);
  // The number after the comma says how much the area grows; the scale for lengths is its square
  // root, so "8, 8" gives about 2.83.
  const float want[] = {std::sqrt(2.0f), 2.0f, std::sqrt(8.0f), 4.0f, std::sqrt(32.0f), 8.0f};
  // The half size of the square a click zooms.
  const int half[] = {176, 125, 88, 62, 44, 31};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(m[i].scale, want[i]) << i;
    // The cast drops the fraction instead of rounding: 250 / 2.83 is 88.39 and gives 88, while 250
    // / 4 is 62.5 and gives 62.
    EXPECT_EQ(static_cast<int>(250.0f / m[i].scale), half[i]) << i;
  }
  EXPECT_EQ(m[0].name, "2");
  EXPECT_EQ(m[5].name, "64");
}

TEST(MagMenuList, LinesThatMakeNoEntry) {
  // A line needs a name, a comma and a finite number above zero; lines starting with # or ! are
  // skipped. When no line qualifies, the list still gets one entry, named "  2  ", so the menu is
  // never empty.
  struct Case {
    const char *text;
    std::vector<std::string> names;
  } cases[] = {
      {nullptr, {"  2  "}},
      {"", {"  2  "}},
      {"\n \n\t\n", {"  2  "}},
      {"# 4, 4\n! 8, 8", {"  2  "}},
      {"zero, 0\nminus, -3\nnocomma 4\nnonumber, x\n, 4", {"  2  "}},
      {"inf, inf\nnan, nan", {"  2  "}},
      // Leading blanks of a name go, blanks before the comma stay.
      {"   big one  , 9", {"big one  "}},
      {"a, 4\n# b, 4\nc,1e1\nd , 0.5", {"a", "c", "d "}},
      {"x, 4 trailing words", {"x"}},
  };
  for (const Case &c : cases) {
    std::vector<Mag> m = parseMag(c.text);
    std::vector<std::string> names;
    for (const Mag &e : m) names.push_back(e.name);
    EXPECT_EQ(names, c.names) << (c.text ? c.text : "(null)");
  }
  // The fallback entry doubles the area, so its scale is the root of 2. Numbers below 1 are valid
  // and shrink: 0.25 gives 0.5.
  EXPECT_FLOAT_EQ(parseMag("")[0].scale, std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(parseMag("d , 0.25")[0].scale, 0.5f);
}

// Of the 150 characters 99 are kept, and the number behind the comma is still read: 4 gives a
// scale of 2.
TEST(MagMenuList, LongNamesAreCut) {
  std::string line(150, 'n');
  line += ", 4";
  std::vector<Mag> m = parseMag(line.c_str());
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].name, std::string(99, 'n'));
  EXPECT_FLOAT_EQ(m[0].scale, 2.0f);
}

// Thirteen lines give twelve entries, because "# update" is a comment. The order is kept, and
// "line" may occur more than once.
TEST(MiscMenuList, DefaultList) {
  std::vector<std::string> m = parseMisc(
      "redisplay\n# update\nstop\nline\ntoggle_current\ntoggle_even\ntoggle_odd\nunmark\n"
      "line\nprint_all\nprint_marked\nsave_all\nsave_marked");
  std::vector<std::string> want = {"redisplay",   "stop",         "line",     "toggle_current",
                                   "toggle_even", "toggle_odd",   "unmark",   "line",
                                   "print_all",   "print_marked", "save_all", "save_marked"};
  EXPECT_EQ(m, want);
}

TEST(MiscMenuList, NamesAndFallback) {
  // Only the first word of a line counts, compared without regard to case and as a whole, so
  // neither "print" nor "print_allx" matches print_all. Unknown words are dropped, and if nothing
  // remains the list is the single entry "update".
  struct Case {
    const char *text;
    std::vector<std::string> names;
  } cases[] = {
      {nullptr, {"update"}},
      {"", {"update"}},
      {"nothing\nat all\n! stop", {"update"}},
      {"STOP\nToggle_Odd extra words\n  unmark  ", {"stop", "toggle_odd", "unmark"}},
      {"line\nline\nline", {"line", "line", "line"}},
      {"print_allx\nprint\nsave_marked", {"save_marked"}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(parseMisc(c.text), c.names) << (c.text ? c.text : "(null)");

  // A word far longer than any entry name must be handled like any other unknown word.
  std::string longword(200, 'u');
  EXPECT_EQ(parseMisc(longword.c_str()), std::vector<std::string>{"update"});
}

TEST(MiscMenuList, RecordsCopyTheTable) {
  MiscMenuEntry *list = miscmenu_parseMiscMenuEntries(
      const_cast<char *>("update\nredisplay\ntoggle_current\ntoggle_even\ntoggle_odd\nunmark\n"
                         "stop\nprint_all\nprint_marked\nsave_all\nsave_marked\nline"));
  // The rows follow the order of the names in the text above: the third belongs to toggle_current,
  // and the last, without a callback, to line.
  struct Want {
    long data;
    int sensitivity;
    bool has_cb;
  } want[] = {{1, 2, true},  {0, 3, true},   {0x18, 1, true}, {0x12, 1, true},
              {0x14, 1, true}, {0x41, 1, true}, {0, 0, true},    {1, 3, true},
              {6, 1, true},  {1, 3, true},   {6, 1, true},    {0, 0, false}};
  size_t i = 0;
  for (MiscMenuEntry *e = list; *e; ++e, ++i) {
    // Stops the test before want is read past its twelve rows if the list is too long; the count
    // after the loop catches one that is too short.
    ASSERT_LT(i, 12u);
    EXPECT_EQ(reinterpret_cast<long>((*e)->client_data), want[i].data) << (*e)->name;
    EXPECT_EQ((*e)->sensitivity_type, want[i].sensitivity) << (*e)->name;
    EXPECT_EQ((*e)->cb != nullptr, want[i].has_cb) << (*e)->name;
  }
  EXPECT_EQ(i, 12u);
  // The two print entries and the mark entries each share one callback.
  EXPECT_EQ(list[7]->cb, list[8]->cb);
  // Indexes 2 and 5 are toggle_current and unmark. As they share a callback, only their client
  // data, 0x18 and 0x41, tells it which of the two was chosen.
  EXPECT_EQ(list[2]->cb, list[5]->cb);
  miscmenu_freeMiscMenuEntries(list);
}

QuarnetReturnStruct request(int psx, int psy, int w, int h, float dpi) {
  QuarnetReturnStruct r;
  r.psx = psx;
  r.psy = psy;
  r.width = w;
  r.height = h;
  r.xdpi = r.ydpi = dpi;
  return r;
}

// Corners are inclusive: 50 points from 10 end at 59. A rectangle moved to an edge of the box has
// its other side a full 50 away, 0 to 50 or 149 to 199. One larger than the box becomes the box.
TEST(ZoomGeometry, RectangleMovesIntoThePageBox) {
  const int box[4] = {0, 0, 199, 299};
  struct Case {
    QuarnetReturnStruct r;
    int llx, lly, urx, ury;
  } cases[] = {
      {request(10, 20, 50, 60, 36), 10, 20, 59, 79},      // inside: unchanged
      {request(-20, 20, 50, 60, 36), 0, 20, 50, 79},     // beyond the left edge
      {request(10, -5, 50, 60, 36), 10, 0, 59, 60},      // below the bottom
      {request(180, 20, 50, 60, 36), 149, 20, 199, 79},  // beyond the right edge
      {request(10, 280, 50, 60, 36), 10, 239, 59, 299},  // above the top
      {request(-50, -50, 400, 500, 36), 0, 0, 199, 299}, // larger than the box
  };
  for (const Case &c : cases) {
    ZoomGeometry g;
    zoom_computeGeometry(&c.r, box, 0, &g);
    EXPECT_EQ(g.llx, c.llx) << c.r.psx << "," << c.r.psy;
    EXPECT_EQ(g.lly, c.lly) << c.r.psx << "," << c.r.psy;
    EXPECT_EQ(g.urx, c.urx) << c.r.psx << "," << c.r.psy;
    EXPECT_EQ(g.ury, c.ury) << c.r.psx << "," << c.r.psy;
    // Each margin is the distance to the box on that side: the rectangle moved in from the right
    // edge has 149 on the left and 0 on the right.
    EXPECT_EQ(g.left_margin, g.llx - box[0]);
    EXPECT_EQ(g.bottom_margin, g.lly - box[1]);
    EXPECT_EQ(g.right_margin, box[2] - g.urx);
    EXPECT_EQ(g.top_margin, box[3] - g.ury);
    // The resolution is returned as a whole number of thousandths, so 36 becomes 36000.
    EXPECT_EQ(g.lxdpi, 36000);
    EXPECT_EQ(g.lydpi, 36000);
  }
}

// The page widget's own size rule.
int pixels(int extent, long l) { return static_cast<int>(extent * 72.0 / (l / 1000.0f) + 0.5); }

TEST(ZoomGeometry, ScaleKeepsTheWidgetSizeInRange) {
  const int box[4] = {0, 0, 611, 791};
  // More dpi means fewer pixels here. For 612 points, 0.5 would give 88128 pixels, above the limit
  // of 32767, and 1e9 would round to 0, so both have to be limited. Zero, negative and non-finite
  // values must end in a usable resolution too.
  const float dpis[] = {0.0f, -5.0f, NAN, 1e-6f, 0.5f, 1e9f, INFINITY};
  const int orientations[] = {0, 90, 180, 270};
  for (float dpi : dpis)
    for (int o : orientations) {
      QuarnetReturnStruct r = request(0, 0, 612, 100, dpi);
      ZoomGeometry g;
      zoom_computeGeometry(&r, box, o, &g);
      // A quarter turn swaps the sides: the rectangle of 612 by 100 points is then 100 across and
      // 612 down, and each resolution has to suit the side it is used for.
      const bool turned = o == 90 || o == 270;
      const int across = turned ? g.ury - g.lly + 1 : g.urx - g.llx + 1;
      const int down = turned ? g.urx - g.llx + 1 : g.ury - g.lly + 1;
      // pixels divides by this value, so it has to be positive before the size checks mean
      // anything.
      ASSERT_GT(g.lxdpi, 0) << dpi << " " << o;
      ASSERT_GT(g.lydpi, 0) << dpi << " " << o;
      EXPECT_GE(pixels(across, g.lxdpi), 1) << dpi << " " << o;
      EXPECT_LE(pixels(across, g.lxdpi), 32767) << dpi << " " << o;
      EXPECT_GE(pixels(down, g.lydpi), 1) << dpi << " " << o;
      EXPECT_LE(pixels(down, g.lydpi), 32767) << dpi << " " << o;
    }
  // A scale within range is passed on as it is.
  QuarnetReturnStruct r = request(0, 0, 100, 100, 12.5f);
  ZoomGeometry g;
  zoom_computeGeometry(&r, box, 0, &g);
  // 100 points at 12.5 dpi make 576 pixels, so no limit applies, and the half survives because the
  // result counts thousandths.
  EXPECT_EQ(g.lxdpi, 12500);
}

}  // namespace
