// The text extraction parser and the search over its pages: any split of
// the stream gives the same pages, references and broken lines are read
// or dropped, boxes become PostScript points, matches respect the case
// rule, and the text of a rectangle keeps its lines.  One case runs the
// real interpreter on a generated document.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/text.h"
#include "support/xserver.h"

namespace {

const char kTwoPages[] =
    "<page>\n"
    "<span bbox=\"100 142 221 142\" font=\"Times-Roman\" size=\"20.0000\">\n"
    "<char bbox=\"100 142 110 142\" c=\"H\"/>\n"
    "<char bbox=\"110 142 120 142\" c=\"&amp;\"/>\n"
    "<char bbox=\"120 142 130 142\" c=\"&#x2026;\"/>\n"
    "<char bbox=\"130 142 140 142\" c=\"\xc3\xa9\"/>\n"
    "<char bbox=\"140 142 150 142\" c=\"&quot;\"/>\n"
    "</span>\n"
    "<span bbox=\"100 172 221 172\" font=\"Times-Roman\" size=\"10\">\n"
    "<char bbox=\"100 172 110 172\" c=\"x\"/>\n"
    "</span>\n"
    "</page>\n"
    "<page>\n"
    "</page>\n";

std::vector<TextPage> parseInPieces(const std::string &s, size_t piece) {
  TextParser p(792);
  for (size_t i = 0; i < s.size(); i += piece) p.feed(s.data() + i, std::min(piece, s.size() - i));
  p.finish();
  std::vector<TextPage> out;
  while (p.hasPage()) out.push_back(p.takePage());
  return out;
}

TEST(TextParser, AnySplitGivesTheSamePagesCharactersAndBoxes) {
  for (size_t piece : {size_t(1), size_t(3), size_t(64), size_t(100000)}) {
    SCOPED_TRACE(piece);
    std::vector<TextPage> pages = parseInPieces(kTwoPages, piece);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].text, U"H&\u2026\u00e9\"\nx");
    ASSERT_EQ(pages[0].boxes.size(), pages[0].text.size());
    // Baseline 792 - 142 = 650, widened by the size 20: 0.25 below, 0.8 above.
    const TextBox &h = pages[0].boxes[0];
    EXPECT_FLOAT_EQ(h.x0, 100);
    EXPECT_FLOAT_EQ(h.x1, 110);
    EXPECT_FLOAT_EQ(h.y0, 645);
    EXPECT_FLOAT_EQ(h.y1, 666);
    const TextBox &brk = pages[0].boxes[5];
    EXPECT_EQ(brk.x0 + brk.x1 + brk.y0 + brk.y1, 0.0f);
    EXPECT_TRUE(pages[1].text.empty());
  }
}

// Kerned text comes in spans that go on where the last one ended; a
// span further along the line is the next word; ligatures are letters.
TEST(TextParser, SpansJoinWordsAndLigaturesBecomeLetters) {
  auto ch = [](int x0, int x1, int y, const char *c) {
    return "<char bbox=\"" + std::to_string(x0) + " " + std::to_string(y) + " " +
           std::to_string(x1) + " " + std::to_string(y) + "\" c=\"" + c + "\"/>\n";
  };
  const std::string span = "<span bbox=\"0 0 0 0\" font=\"F\" size=\"10\">\n";
  std::string s = "<page>\n" + span + ch(72, 80, 100, "&#xfb01;") + ch(80, 85, 100, "n") +
                  "</span>\n" + span + ch(84, 90, 100, "d") + "</span>\n" + span +
                  ch(100, 105, 100, "x") + "</span>\n" + span + ch(72, 77, 120, "y") +
                  "</span>\n</page>\n";
  std::vector<TextPage> pages = parseInPieces(s, 9);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].text, U"find x\ny");
  ASSERT_EQ(pages[0].boxes.size(), pages[0].text.size());
  EXPECT_FLOAT_EQ(pages[0].boxes[0].x1, 76);  // "f", half of the ligature
  EXPECT_FLOAT_EQ(pages[0].boxes[1].x0, 76);
  EXPECT_EQ(text_findAll(pages[0], U"find", true), (std::vector<size_t>{0}));
}

TEST(TextParser, BrokenInputIsDroppedNotMisread) {
  const std::string cases[] = {
      "<char bbox=\"1 2 3 4\" c=\"a\"/>\n",                       // outside a page
      "<page>\n<char bbox=\"1 2 3\" c=\"a\"/>\n</page>\n",         // three numbers
      "<page>\n<char bbox=\"1 2 3 4\" c=\"&bogus;\"/>\n</page>\n",  // unknown reference
      "<page>\n<char bbox=\"1 2 3 4\" c=\"&#xD800;\"/>\n</page>\n", // surrogate
      "<page>\n<char bbox=\"1 2 3 4\" c=\"\xc3\"/>\n</page>\n",     // cut UTF-8
      "<page>\n<char bbox=\"nan 2 3 4\" c=\"a\"/>\n</page>\n",      // not a number
      "<page>\n<char bbox=\"1 2 3 4\" c=\"ab\"/>\n</page>\n",       // two characters
  };
  for (const std::string &c : cases) {
    SCOPED_TRACE(c);
    std::vector<TextPage> pages = parseInPieces(c, 7);
    for (const TextPage &p : pages) EXPECT_TRUE(p.text.empty());
  }
  // A page the stream ends inside is complete at the end; an overlong
  // line is dropped whole.
  std::string cut = "<page>\n<char bbox=\"1 2 3 4\" c=\"a\"/>\n<char bbox=\"1 2 3 4\" c=\"" +
                    std::string(TEXT_MAX_LINE + 10, 'b') + "\"/>\n";
  std::vector<TextPage> pages = parseInPieces(cut, 4096);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].text, U"a");
}

TEST(TextSearch, CaseRuleFoldingAndMatchesThatDoNotOverlap) {
  EXPECT_EQ(text_fold(U'A'), U'a');
  EXPECT_EQ(text_fold(U'\u00c9'), U'\u00e9');
  EXPECT_EQ(text_fold(U'\u00d7'), U'\u00d7');  // the multiplication sign
  EXPECT_EQ(text_fold(U'\u0416'), U'\u0436');
  EXPECT_FALSE(text_hasUpper(U"zebra 42"));
  EXPECT_TRUE(text_hasUpper(U"zEbra"));
  TextPage p;
  p.text = U"Zebra zebra ZEBRA aaaa";
  p.boxes.assign(p.text.size(), TextBox{1, 1, 2, 2});
  EXPECT_EQ(text_findAll(p, U"zebra", true), (std::vector<size_t>{0, 6, 12}));
  EXPECT_EQ(text_findAll(p, U"Zebra", false), (std::vector<size_t>{0}));
  EXPECT_EQ(text_findAll(p, U"aa", true), (std::vector<size_t>{18, 20}));
  EXPECT_TRUE(text_findAll(p, U"", true).empty());
  EXPECT_TRUE(text_findAll(p, U"Zebra zebra ZEBRA aaaa!", true).empty());
  EXPECT_EQ(text_decode("\xe9t\xe9"), U"\u00e9t\u00e9");  // Latin-1
  EXPECT_EQ(text_decode("\xc3\xa9t\xc3\xa9"), U"\u00e9t\u00e9");
  EXPECT_EQ(text_utf8(U"\u00e9\u2026"), "\xc3\xa9\xe2\x80\xa6");
}

// Two lines of two words: "ab cd" over "ef gh", each character 10 points
// wide and 10 high.
TextPage twoLines() {
  TextPage p;
  auto add = [&p](char32_t c, float x, float y) {
    p.text.push_back(c);
    p.boxes.push_back(c == U'\n' ? TextBox{0, 0, 0, 0} : TextBox{x, y, x + 10, y + 10});
  };
  const char32_t *l1 = U"ab cd", *l2 = U"ef gh";
  for (int i = 0; l1[i]; i++) add(l1[i], 100 + 10.0f * i, 500);
  add(U'\n', 0, 0);
  for (int i = 0; l2[i]; i++) add(l2[i], 100 + 10.0f * i, 480);
  return p;
}

TEST(TextSearch, MatchBoxesFollowLinesAndRectanglesKeepThem) {
  TextPage p = twoLines();
  std::vector<TextBox> one = text_matchBoxes(p, 0, 2);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FLOAT_EQ(one[0].x0, 100);
  EXPECT_FLOAT_EQ(one[0].x1, 120);
  // "cd\nef" covers two lines: two boxes.
  std::vector<TextBox> two = text_matchBoxes(p, 3, 5);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_FLOAT_EQ(two[0].y0, 500);
  EXPECT_FLOAT_EQ(two[1].y0, 480);
  EXPECT_TRUE(text_matchBoxes(p, 100, 3).empty());

  struct Case {
    TextBox box;
    const char *text;
  } cases[] = {
      {{90, 470, 200, 520}, "ab cd\nef gh"},
      {{125, 470, 200, 520}, "cd\ngh"},
      {{90, 495, 200, 520}, "ab cd"},
      {{90, 400, 200, 450}, ""},
  };
  for (const Case &c : cases) EXPECT_EQ(text_inBox(p, c.box), c.text);
}

// The real interpreter's output for a generated page parses into the
// words at the places they were drawn.
TEST(TextParser, InterpreterOutputGivesWordsWhereTheyWereDrawn) {
  const std::string dir = makeTestDir("text");
  const std::string ps = dir + "/t.ps", out = dir + "/t.txt";
  writeFile(ps, "%!PS\n/Helvetica findfont 20 scalefont setfont\n"
                "72 700 moveto (Find me) show 300 100 moveto (there) show showpage\n");
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -dTextFormat=0 -r72 "
                          "-dFIXEDMEDIA -dDEVICEWIDTHPOINTS=612 -dDEVICEHEIGHTPOINTS=792 "
                          "-sOutputFile='" + out + "' '" + ps + "' >/dev/null 2>&1";
  ASSERT_EQ(system(cmd.c_str()), 0);
  std::string text = readFile(out);
  removeTree(dir);
  std::vector<TextPage> pages = parseInPieces(text, 5);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<size_t> at = text_findAll(pages[0], U"me", true);
  ASSERT_EQ(at.size(), 1u);
  std::vector<TextBox> b = text_matchBoxes(pages[0], at[0], 2);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_GT(b[0].x0, 72);
  EXPECT_LT(b[0].x1, 160);
  EXPECT_LE(b[0].y0, 700);
  EXPECT_GE(b[0].y1, 710);
  EXPECT_EQ(text_inBox(pages[0], TextBox{250, 90, 400, 130}), "there");
}

}  // namespace
