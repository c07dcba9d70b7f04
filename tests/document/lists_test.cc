// The paper size and scale lists and the scale picker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/text.h"
#include "document/media.h"
#include "document/scale.h"

namespace {

// Parses the paper and scale lists from their text settings, and checks which entries survive, in
// what order, and how a choice of scale maps to an index. Both parsers give an allocated array
// that its matching free function releases, and both fill in defaults when the text lacks what
// they need. The scale tests share kShipped, whose sorted order fixes the indexes used in
// CheckScaleNum. The last test covers the screen size text and the resource name made from a
// display and host.
TEST(Medias, Parse) {
  Media *m = media_parseMedias(
      "  Letter, 612 792  \n\n# A0, 2384 3370\n!!Legal ,612 1008\nbroken line\n"
      "Zero, 0 100\nNeg, -5 5\nHuge, 99999999999 1\nA5, 420 595");
  ASSERT_EQ(media_numMedias(m), 5);
  EXPECT_STREQ(m[0]->name, "BBox");
  EXPECT_EQ(m[0]->width, 0);
  EXPECT_EQ(m[0]->used, 1);
  EXPECT_STREQ(m[1]->name, "Letter");
  EXPECT_EQ(m[1]->height, 792);
  EXPECT_EQ(m[1]->used, 1);
  EXPECT_STREQ(m[2]->name, "A0");
  EXPECT_EQ(m[2]->used, 0);
  EXPECT_STREQ(m[3]->name, "Legal ");
  EXPECT_EQ(m[3]->used, 0);
  EXPECT_STREQ(m[4]->name, "A5");
  media_freeMedias(m);

  for (const char *empty : {(const char *)nullptr, "", " \n \n", "nothing here"}) {
    m = media_parseMedias(empty);
    ASSERT_EQ(media_numMedias(m), 2);
    EXPECT_STREQ(m[1]->name, "A4");
    EXPECT_EQ(m[1]->width, 595);
    EXPECT_EQ(m[1]->height, 842);
    EXPECT_EQ(m[1]->used, 1);
    media_freeMedias(m);
  }

  // All unused: the first becomes used.
  m = media_parseMedias("#A, 1 2\n#B, 3 4");
  EXPECT_EQ(m[1]->used, 1);
  EXPECT_EQ(m[2]->used, 0);
  media_freeMedias(m);

  // Over-long names are cut, not written past their field.
  m = media_parseMedias((std::string(300, 'n') + ", 10 10").c_str());
  EXPECT_EQ(std::string(m[1]->name), std::string(99, 'n'));
  media_freeMedias(m);
}

TEST(Medias, Squeeze) {
  // Blanks go from both ends of each line but stay inside it, empty lines vanish, and no line end
  // is left after the last line.
  std::string s = text_squeezeLines("  a b \n\n\t\n c\t \n\n");
  EXPECT_STREQ(s.c_str(), "a b\nc");
}

// Deliberately not in sorted order, so that ParseAndSort has something to prove.
const char kShipped[] =
    "Natural size, 1.000, screen\nPixel based, 1.000, pixel\nArbitrary magnification, -2\n"
    "Fit height to window, -3\nFit width to window, -1\nFit to window, 0.000\n"
    "0.100, 0.100\n0.500, 0.500\n1.000, 1.000\n2.000, 2.000\n10.00, 10.00\n";

TEST(Scales, ParseAndSort) {
  Scale *s = scale_parseScales(kShipped);
  // Base entries come first, then the rest by rising value: -3, -2, -1, 0, 0.1 and so on.
  const char *order[] = {"Natural size",   "Pixel based",         "Fit height to window",
                         "Arbitrary magnification", "Fit width to window", "Fit to window",
                         "0.100",          "0.500",               "1.000",
                         "2.000",          "10.00"};
  int n = 0;
  for (; s[n]; n++) {
    // Stops before order[n] is read past its 11 names if the parser gives more entries.
    ASSERT_LT(n, 11);
    EXPECT_STREQ(s[n]->name, order[n]) << n;
  }
  EXPECT_EQ(n, 11);
  EXPECT_EQ(s[0]->is_base, SCALE_IS_SCREEN);
  EXPECT_EQ(s[1]->is_base, SCALE_IS_PIXEL);
  EXPECT_EQ(s[2]->scale, -3.0f);
  // A positive value is stored as its square root, so 2.000 becomes about 1.414; the negative ones
  // stay as they are.
  EXPECT_NEAR(s[9]->scale, std::sqrt(2.0), 1e-6);
  EXPECT_EQ(s[8]->is_center, 1);
  scale_freeScales(s);

  // Without base or center entries both are added; junk is ignored.
  s = scale_parseScales("# 3.0, 3\nx, -4\ny, nan\nz, inf\n2.0, 2\nweird, 0.5, other");
  ASSERT_NE(s[0], nullptr);
  // Of the text only "weird" and "2.0" survive: the line with "#", -4, nan and inf are dropped.
  // With "Natural size" and "1.000" added and sorted, that makes four entries before the closing
  // null.
  EXPECT_STREQ(s[0]->name, "Natural size");
  EXPECT_EQ(s[0]->is_base, SCALE_IS_SCREEN);
  EXPECT_STREQ(s[1]->name, "weird");
  EXPECT_STREQ(s[2]->name, "1.000");
  EXPECT_EQ(s[2]->is_center, 1);
  EXPECT_STREQ(s[3]->name, "2.0");
  EXPECT_EQ(s[4], nullptr);
  scale_freeScales(s);
}

TEST(Scales, CheckScaleNum) {
  Scale *s = scale_parseScales(kShipped);
  // The index of "1.000" in the sorted list, from which relative numbers count.
  const int center = 8;
  // One step up from 8 gives 9 and two down give 6. Steps that go too far stop at the ends, 10
  // above and 2 below, since 0 and 1 are base entries. Absolute numbers are not clamped: 11 gives
  // -1.
  struct {
    int num, want;
  } cases[] = {
      {SCALE_RELATIVE | 0, center | SCALE_MAGNIFICATION},
      {SCALE_RELATIVE | 1, 9 | SCALE_MAGNIFICATION},
      {SCALE_RELATIVE | 100, 10 | SCALE_MAGNIFICATION},
      {SCALE_RELATIVE | SCALE_NEGATIVE | 2, 6 | SCALE_MAGNIFICATION},
      {SCALE_RELATIVE | SCALE_NEGATIVE | 100, 2 | SCALE_MAGNIFICATION},
      {SCALE_RELATIVE | SCALE_BASE | 0, -1},
      {3, 3 | SCALE_MAGNIFICATION},
      {0, -1},  // a base entry, not asked for
      {SCALE_BASE | 0, 0 | SCALE_BASE},
      {SCALE_BASE | 1, 1 | SCALE_BASE},
      {SCALE_BASE | 2, -1},
      {11, -1},
      {SCALE_NEGATIVE | 1, -1},
  };
  for (const auto &c : cases) EXPECT_EQ(scale_checkScaleNum(s, c.num), c.want) << std::hex << c.num;
  scale_freeScales(s);
}

TEST(Scales, ScreenSize) {
  int w = -1, h = -1;
  EXPECT_EQ(scale_parseScreenSize(" 340 x 270 ", &w, &h), 1);
  EXPECT_EQ(w, 340);
  EXPECT_EQ(h, 270);
  // Set back so that the last check shows that the refused texts wrote nothing.
  w = -1;
  EXPECT_EQ(scale_parseScreenSize("0 x 270", &w, &h), 0);
  EXPECT_EQ(scale_parseScreenSize("340", &w, &h), 0);
  EXPECT_EQ(scale_parseScreenSize(nullptr, &w, &h), 0);
  EXPECT_EQ(w, -1);

  struct {
    const char *display, *ssh, *host, *want;
  } cases[] = {
      {":0.1", "10.0.0.5 51234 22", "box", "screenSize_10-0-0-5_0_1"},
      {":0", nullptr, "box.example.org", "screenSize_box.example_0_0"},
      {"localhost:10.0", "192.168.1.9 1 22", "box", "screenSize_192-168-1-9_10_0"},
      {"far.away.net:2.3", "10.0.0.5 1 22", "box", "screenSize_far.away_2_3"},
      {"unix:1", nullptr, nullptr, ""},
      {"127.0.0.1:0", nullptr, "me", "screenSize_127.0.0_0_0"},
      {":0", "127.0.0.1 1 22", "me", "screenSize_me_0_0"},
      {"decnet::4", nullptr, "me", "screenSize_decnet_4_0"},
  };
  for (const auto &c : cases) {
    // Filled beforehand, so that the empty name expected for "unix:1" has to be written, not just
    // left.
    char name[256] = "x";
    scale_screenResourceName(c.display, c.ssh, c.host, name, sizeof name);
    EXPECT_STREQ(name, c.want) << c.display;
  }
}

}  // namespace
