// The DSC scanner: sections, comments and the rules that make it forgiving.
#include "doc_testutil.h"

#include <cstring>

#include "document/media.h"

namespace {

// gtest builds a new fixture object for every test, so no two tests share a TestDir object. A test
// hands the directory and a text to Scanned, then checks the document's offsets against that same
// text.
class PsScan : public ::testing::Test {
 protected:
  TestDir dir{"psscan"};
};

// One document with a header, prolog, setup, two pages and a trailer, so that a single scan can
// check where each range starts and stops. Some values need more than copying: a fractional box,
// escaped parentheses in the title, and a page order given only by the second number of
// "%%Pages:".
const char kBasic[] =
    "%!PS-Adobe-3.0\n"
    "%%Title: (A \\(nested\\) title)\n"
    "%%CreationDate: Mon Jan  1 2024\n"
    "%%BoundingBox: 0 0 612.4 791.6\n"
    "%%Orientation: Landscape\n"
    "%%Pages: 2 -1\n"
    "%%EndComments\n"
    "%%BeginProlog\n"
    "/p { pop } def\n"
    "%%EndProlog\n"
    "%%BeginSetup\n"
    "%%PageOrientation: Portrait\n"
    "%%EndSetup\n"
    "%%Page: one 1\n"
    "%%PageBoundingBox: 10 10 100 100\n"
    "showpage\n"
    "%%Page: (two words) 2\n"
    "showpage\n"
    "%%Trailer\n"
    "%%EOF\n";

TEST_F(PsScan, SectionsAndHeaderComments) {
  Scanned s(dir, kBasic);
  Document d = s.doc;
  ASSERT_NE(d, nullptr);
  expectConsistent(d, s.text.size());
  EXPECT_STREQ(d->title, "A (nested) title");
  EXPECT_STREQ(d->date, "Mon Jan  1 2024");
  // The upper corner is rounded up, not to the nearest point: 612.4 must give 613, where rounding
  // to nearest would give 612. The other value, 791.6, becomes 792 either way.
  EXPECT_EQ(d->boundingbox[2], 613);
  EXPECT_EQ(d->boundingbox[3], 792);
  EXPECT_EQ(d->orientation, ORIENT_LANDSCAPE);
  // There is no "%%PageOrder:" line in the text; the -1 in "%%Pages: 2 -1" alone makes the order
  // descending.
  EXPECT_EQ(d->pageorder, ORDER_DESCEND);
  // "%%Orientation:" in the header sets the document's own value, while "%%PageOrientation:" in
  // the setup sets the default for pages, so the two fields must differ here.
  EXPECT_EQ(d->default_page_orientation, ORIENT_PORTRAIT);
  EXPECT_EQ(d->epsf, 0);
  ASSERT_EQ(d->numpages, 2);
  // Equal offsets prove two things at once. The header starts at byte 0, since a later start would
  // make the offset within the slice smaller, and it reaches past "%%EndComments", since otherwise
  // find() would return npos.
  EXPECT_EQ(slice(s.text, d->beginheader, d->lenheader).find("%%EndComments\n"),
            s.text.find("%%EndComments\n"));
  // A section's range includes the comments that open and close it, so in this document the
  // header, prolog, setup, pages and trailer follow one another without a gap.
  EXPECT_EQ(slice(s.text, d->beginprolog, d->lenprolog),
            "%%BeginProlog\n/p { pop } def\n%%EndProlog\n");
  EXPECT_EQ(slice(s.text, d->beginsetup, d->lensetup),
            "%%BeginSetup\n%%PageOrientation: Portrait\n%%EndSetup\n");
  EXPECT_EQ(s.page(0), "%%Page: one 1\n%%PageBoundingBox: 10 10 100 100\nshowpage\n");
  EXPECT_EQ(s.page(1), "%%Page: (two words) 2\nshowpage\n");
  EXPECT_STREQ(d->pages[0].label, "one");
  // The parentheses only quote a label that contains a blank; they are not part of the stored
  // label, though the page's byte range above keeps them.
  EXPECT_STREQ(d->pages[1].label, "two words");
  EXPECT_EQ(d->pages[0].boundingbox[2], 100);
  EXPECT_EQ(slice(s.text, d->begintrailer, d->lentrailer), "%%Trailer\n%%EOF\n");
  EXPECT_EQ((size_t)d->endtrailer, s.text.size());
}

TEST_F(PsScan, NotScanned) {
  // Each text must give a null document for a reason of its own. The fourth has the DSC magic line
  // and a page, so there it is the style flag that makes the difference.
  struct {
    const char *text;
    int style;
  } cases[] = {
      {"", 0},                                  // empty: a warning, no document
      {"just text\n%%Page: 1 1\n", 0},          // not DSC
      {"%PDF-1.4\n", 0},                        // PDF without a scan command
      {"%!PS-Adobe-3.0\n%%Page: 1 1\n", SCANSTYLE_IGNORE_DSC},
      {"%\n", 0},
  };
  for (const auto &c : cases) {
    Scanned s(dir, c.text, c.style);
    EXPECT_EQ(s.doc, nullptr) << c.text;
  }
  // One leading byte before the magic is tolerated.  Without
  // "%%EndComments" every "%%" line is still a header line.
  Scanned s(dir, "\x04%!PS-Adobe-3.0\n%%Page: 0 0\nX\n%%Page: 1 1\nshowpage\n");
  ASSERT_NE(s.doc, nullptr);
  // The "%%Page: 0 0" line directly follows the magic line and so goes to the header. Only the one
  // after X starts a page, hence one page and not two.
  EXPECT_EQ(s.doc->numpages, 1);
}

// Ordinals out of sequence merge into the page before; a document whose
// first page is not numbered 1 is never checked.
TEST_F(PsScan, PageOrdinals) {
  const char *head = "%!PS-Adobe-3.0\n%%EndComments\n";
  {
    Scanned s(dir, std::string(head) + "%%Page: a 1\nA\n%%Page: b 3\nB\n%%Page: c 2\nC\n");
    // After page 1 the scanner waits for ordinal 2. The 3 does not match, so b is absorbed by page
    // a and the expected number stays 2; c then matches and becomes the second page.
    ASSERT_EQ(s.doc->numpages, 2);
    EXPECT_EQ(s.page(0), "%%Page: a 1\nA\n%%Page: b 3\nB\n");
    EXPECT_EQ(s.page(1), "%%Page: c 2\nC\n");
    EXPECT_STREQ(s.doc->pages[0].label, "a");
    expectConsistent(s.doc, s.text.size());
  }
  {
    Scanned s(dir, std::string(head) + "%%Page: a 5\nA\n%%Page: b 3\nB\n%%Page: c 99999999999999\n");
    // The first ordinal is 5, which turns the sequence check off, so the step back to 3 and a
    // number too big for a 32-bit int both still start a page.
    ASSERT_EQ(s.doc->numpages, 3);
    EXPECT_EQ(s.page(1), "%%Page: b 3\nB\n");
  }
}

TEST_F(PsScan, BlankLinesBeforeFirstPage) {
  // With PostScript after the prolog the blank lines belong to the setup.
  {
    Scanned s(dir,
              "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndProlog\n"
              "save\n\n% comment\n%%Page: 1 1\nP\n");
    Document d = s.doc;
    ASSERT_EQ(d->numpages, 1);
    // No "%%BeginSetup" is needed: what lies between the end of the prolog and the first page
    // becomes the setup as soon as it holds a PostScript line, here "save".
    EXPECT_EQ(slice(s.text, d->beginsetup, d->lensetup), "save\n\n% comment\n");
    EXPECT_EQ(s.page(0), "%%Page: 1 1\nP\n");
    expectConsistent(d, s.text.size());
  }
  // Without any, they belong to the first page.
  {
    Scanned s(dir, "%!PS-Adobe-3.0\n%%EndComments\n%%BeginProlog\n%%EndProlog\n\n\n%%Page: 1 1\nP\n");
    Document d = s.doc;
    ASSERT_EQ(d->numpages, 1);
    EXPECT_EQ(d->lensetup, 0);
    // The page's range now begins two bytes before its "%%Page:" line, so code using it must not
    // assume that a page's first byte is that comment.
    EXPECT_EQ(s.page(0), "\n\n%%Page: 1 1\nP\n");
    expectConsistent(d, s.text.size());
  }
}

// A trailer of an embedded document inside page 2, then page 3.
TEST_F(PsScan, EmbeddedTrailer) {
  Scanned s(dir,
            "%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\nA\n%%Page: 2 2\nB\n"
            "%%Trailer\nembedded\n%%Page: 3 3\nC\n%%Trailer\n%%EOF\n");
  Document d = s.doc;
  ASSERT_EQ(d->numpages, 3);
  // The first "%%Trailer" cannot be judged when it is met. Only the "%%Page: 3 3" after it shows
  // that it was text of page 2, so its bytes have to go back to that page.
  EXPECT_EQ(s.page(1), "%%Page: 2 2\nB\n%%Trailer\nembedded\n");
  EXPECT_EQ(s.page(2), "%%Page: 3 3\nC\n");
  EXPECT_EQ(slice(s.text, d->begintrailer, d->lentrailer), "%%Trailer\n%%EOF\n");
  expectConsistent(d, s.text.size());
}

TEST_F(PsScan, EndOfFileComment) {
  // An "%%EOF" stands inside the first page and another in the trailer, each with more text behind
  // it, so the style flag decides both how many pages are found and where the trailer ends.
  const std::string text =
      "%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\nA\n%%EOF\nB\n%%Page: 2 2\nC\n"
      "%%Trailer\nT\n%%EOF\nafter\n";
  {
    Scanned s(dir, text, 0);
    ASSERT_EQ(s.doc->numpages, 1);
    // The "%%EOF" line ends the scan and is not counted in the page, so B and the second page are
    // not seen at all.
    EXPECT_EQ(s.page(0), "%%Page: 1 1\nA\n");
    expectConsistent(s.doc, text.size());
  }
  {
    Scanned s(dir, text, SCANSTYLE_IGNORE_EOF);
    ASSERT_EQ(s.doc->numpages, 2);
    // With the flag set, "%%EOF" is ordinary text: it stays in the page it stands in, and the
    // trailer below runs on to the last byte.
    EXPECT_EQ(s.page(0), "%%Page: 1 1\nA\n%%EOF\nB\n");
    EXPECT_EQ(slice(s.text, s.doc->begintrailer, s.doc->lentrailer),
              "%%Trailer\nT\n%%EOF\nafter\n");
    expectConsistent(s.doc, text.size());
  }
  // With EOF ignored a later trailer replaces an embedded one.
  {
    Scanned s(dir,
              "%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\nA\n%%Trailer\ninner\n%%EOF\nB\n%%Trailer\nouter\n",
              SCANSTYLE_IGNORE_EOF);
    ASSERT_EQ(s.doc->numpages, 1);
    // The inner trailer, its "%%EOF" and the B after it all return to page 1 once "outer" turns up
    // as the later trailer.
    EXPECT_EQ(s.page(0), "%%Page: 1 1\nA\n%%Trailer\ninner\n%%EOF\nB\n");
    EXPECT_EQ(slice(s.text, s.doc->begintrailer, s.doc->lentrailer), "%%Trailer\nouter\n");
  }
}

TEST_F(PsScan, AtEndValues) {
  // In the header "(atend)" leaves a value open, and the comment of the same name in the trailer
  // supplies it. For a page the value comes later within the page itself: "1 2 3 4" follows the
  // postponed box, so index 3 must be 4.
  Scanned s(dir,
            "%!PS-Adobe-3.0\n%%BoundingBox: (atend)\n%%Orientation: (atend)\n"
            "%%PageOrder: (atend)\n%%Pages: (atend)\n%%EndComments\n"
            "%%Page: 1 1\n%%PageBoundingBox: (atend)\nA\n%%PageBoundingBox: 1 2 3 4\n"
            "%%Trailer\n%%BoundingBox: 0 0 612 792\n%%Orientation: Landscape\n"
            "%%PageOrder: Descend\n%%Pages: 1\n%%EOF\n");
  Document d = s.doc;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->boundingbox[0], 0);
  EXPECT_EQ(d->boundingbox[2], 612);
  EXPECT_EQ(d->boundingbox[3], 792);
  EXPECT_EQ(d->orientation, ORIENT_LANDSCAPE);
  EXPECT_EQ(d->pageorder, ORDER_DESCEND);
  EXPECT_EQ(d->pages[0].boundingbox[3], 4);
}

TEST_F(PsScan, PageCounts) {
  // "%%Pages: 0" allocates nothing; a huge count is only a guess.
  for (const char *count : {"0", "2147483647 1", "99999999999999999999", "-5"}) {
    std::string text = std::string("%!PS-Adobe-3.0\n%%Pages: ") + count +
                       "\n%%EndComments\n%%Page: 1 1\nA\n%%Page: 2 2\nB\n";
    Scanned s(dir, text);
    ASSERT_NE(s.doc, nullptr) << count;
    EXPECT_EQ(s.doc->numpages, 2) << count;
    EXPECT_EQ(s.page(1), "%%Page: 2 2\nB\n");
  }
  // Many more pages than announced.
  std::string text = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n";
  for (int i = 1; i <= 3000; i++)
    text += "%%Page: " + std::to_string(i) + " " + std::to_string(i) + "\nX\n";
  Scanned s(dir, text);
  ASSERT_EQ(s.doc->numpages, 3000);
  // Only one page was announced, so the page array has to grow far beyond that. The loop counts
  // from 1, which puts label "3000" at index 2999.
  EXPECT_STREQ(s.doc->pages[2999].label, "3000");
  expectConsistent(s.doc, text.size());
}

TEST_F(PsScan, Media) {
  // The media list is a global that scans look names up in, so the old pointer is kept here and
  // put back at the end of the test.
  Media *saved = zq_medias;
  zq_medias = media_parseMedias("Letter, 612 792\nA4, 595 842\n#A3, 842 1191");
  {
    Scanned s(dir,
              "%!PS-Adobe-3.0\n%%DocumentPaperSizes: letter a3\n%%+ nonsense A4\n"
              "%%EndComments\n%%Page: 1 1\n%%PaperSize: A4\nA\n");
    Document d = s.doc;
    // "%%DocumentPaperSizes:" gives names only, and the sizes come from the list above. "letter"
    // and "a3" match without regard to case, and are stored under the list's spelling, A3 without
    // its "#". "nonsense" is unknown and dropped, so three of the four names remain.
    ASSERT_EQ(d->nummedia, 3);
    EXPECT_STREQ(d->media[0].name, "Letter");
    EXPECT_EQ(d->media[0].width, 612);
    EXPECT_STREQ(d->media[1].name, "A3");
    EXPECT_EQ(d->media[1].height, 1191);
    EXPECT_STREQ(d->media[2].name, "A4");
    // Without a defaults section the document's first medium serves as the default. Both pointers
    // here lead into the document's own media array, which is why addresses are compared.
    EXPECT_EQ(d->default_page_media, &d->media[0]);
    EXPECT_EQ(d->pages[0].media, &d->media[2]);
    expectConsistent(d, s.text.size());
  }
  {
    Scanned s(dir,
              "%!PS-Adobe-3.0\n%%DocumentMedia: Plain 612 792 0 () ()\n%%+ Zero 0 0 0 () ()\n"
              "%%+ (Big One) 1000.4 2000.6 0\n%%+ Huge 1e300 1e300\n%%Title: t\n%%EndComments\n"
              "%%BeginDefaults\n%%PageMedia: Big One\n%%PageMedia: (Big One)\n"
              "%%PageOrientation: Landscape\n%%PageBoundingBox: 1 1 50 50\n%%EndDefaults\n"
              "%%Page: 1 1\n%%PageMedia: plain\n%%PageMedia: Plain\n%%PageOrientation: Portrait\nA\n");
    Document d = s.doc;
    // "%%DocumentMedia:" entries bring their own sizes. Zero has no area and Huge does not fit an
    // integer, so both are dropped and only Plain and Big One stay.
    ASSERT_EQ(d->nummedia, 2);
    EXPECT_STREQ(d->media[1].name, "Big One");
    // Media sizes go to the nearest point: 1000.4 gives 1000 and 2000.6 gives 2001. The bounding
    // box corner differs, as 612.4 became 613 there.
    EXPECT_EQ(d->media[1].width, 1000);
    EXPECT_EQ(d->media[1].height, 2001);
    EXPECT_STREQ(d->title, "t");  // the line after the list is still a header line
    EXPECT_EQ(d->default_page_media, &d->media[1]);
    EXPECT_EQ(d->default_page_orientation, ORIENT_LANDSCAPE);
    EXPECT_EQ(d->default_page_boundingbox[2], 50);
    EXPECT_EQ(d->pages[0].media, &d->media[0]);  // case matters for PageMedia
    // The page's own comment wins over the Landscape set between "%%BeginDefaults" and
    // "%%EndDefaults".
    EXPECT_EQ(d->pages[0].orientation, ORIENT_PORTRAIT);
    EXPECT_NE(d->lendefaults, 0);
    expectConsistent(d, s.text.size());
  }
  // Both Scanned objects have ended with their blocks by now, before the list they were scanned
  // against is freed.
  media_freeMedias(zq_medias);
  zq_medias = saved;
}

// Files from CR LF producers keep their values.
TEST_F(PsScan, CrLf) {
  Scanned s(dir,
            "%!PS-Adobe-3.0\r\n%%Title: Report\r\n%%BoundingBox: (atend)\r\n"
            "%%Orientation: Portrait\r\n%%Pages: (atend)\r\n%%EndComments\r\n"
            "%%Page: i 1\r\nA\r\n%%Page: ii 2\r\nB\r\n%%Trailer\r\n"
            "%%BoundingBox: 0 0 595 842\r\n%%Pages: 2\r\n%%EOF\r\n");
  Document d = s.doc;
  ASSERT_NE(d, nullptr);
  // The CR must not end up in the value. It must not hide "(atend)" either, or the box in the
  // trailer would not be taken and the 842 below would fail.
  EXPECT_STREQ(d->title, "Report");
  EXPECT_EQ(d->orientation, ORIENT_PORTRAIT);
  EXPECT_EQ(d->boundingbox[3], 842);
  ASSERT_EQ(d->numpages, 2);
  EXPECT_STREQ(d->pages[1].label, "ii");
  // Values lose the CR, but byte ranges keep it, since a range has to match the file exactly.
  EXPECT_EQ(s.page(1), "%%Page: ii 2\r\nB\r\n");
  expectConsistent(d, s.text.size());
}

TEST_F(PsScan, EncapsulatedWithPreview) {
  Scanned s(dir,
            "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EndComments\n"
            "%%BeginPreview: 1 1 1 1\n%FF\n%%EndPreview\n%%Page: 1 1\nX\n");
  Document d = s.doc;
  // The "EPSF-3.0" at the end of the magic line sets this; kBasic has the same line without it and
  // gives 0.
  EXPECT_EQ(d->epsf, 1);
  EXPECT_EQ(slice(s.text, d->beginpreview, d->lenpreview),
            "%%BeginPreview: 1 1 1 1\n%FF\n%%EndPreview\n");
  expectConsistent(d, s.text.size());
}

// Untrusted input: deep nesting, a last line without a line end, and
// embedded blocks whose "%%" lines are not comments of the document.
TEST_F(PsScan, HostileAndTruncatedInput) {
  {
    Scanned s(dir, "%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\nA\n%%Page: 2 2\nB showpage");
    ASSERT_EQ(s.doc->numpages, 2);
    // The last page runs to the last byte of the file although no line end follows.
    EXPECT_EQ(s.page(1), "%%Page: 2 2\nB showpage");
  }
  {
    std::string text = "%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\n";
    // None of these blocks is closed, so the "%%Page: 2 2" after them lies inside the innermost
    // and must not count. The depth also rules out spending a stack frame on each level without
    // limit.
    for (int i = 0; i < 100000; i++) text += "%%BeginDocument: x\n";
    text += "%%Page: 2 2\n";
    Scanned s(dir, text);
    ASSERT_NE(s.doc, nullptr);
    EXPECT_EQ(s.doc->numpages, 1);
    expectConsistent(s.doc, text.size());
  }
  {
    // The first block covers two lines, which hides two page comments. The negative count must not
    // move the scan backwards. The last block covers exactly the 12 bytes of "%%Page: 4 4" and its
    // line end, so "%%EndBinary" is the next line read.
    std::string text =
        "%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\n%%BeginData: 2 Binary Lines\n"
        "%%Page: 2 2\n%%Page: 3 3\n%%EndData\n%%BeginData: -7 Binary Bytes\n%%EndData\n"
        "%%BeginBinary: 12\n%%Page: 4 4\n%%EndBinary\n%%Page: 2 2\nB\n";
    Scanned s(dir, text);
    ASSERT_EQ(s.doc->numpages, 2);
    EXPECT_EQ(s.page(1), "%%Page: 2 2\nB\n");
  }
}

// Section and page comments at and around the ends of the reader's reads,
// with each kind of line end, between plain lines that the scanner steps
// over: every range is where the document was built to have it.
TEST_F(PsScan, CommentsAtReadBoundaries) {
  const size_t kRead = PS_IO_READ;
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    // Each comment under test starts between two bytes before and two bytes after a multiple of
    // the read size. With CR LF and shift 1, the line before it has its CR as the last byte of one
    // read and its LF as the first of the next.
    for (int shift = -2; shift <= 2; shift++) {
      SCOPED_TRACE(std::to_string(eol.size()) + " " + std::to_string(eol[0]) + " shift " +
                   std::to_string(shift));
      std::string t;
      auto line = [&](const std::string &l) { t += l + eol; };
      // Plain lines, and comments that end nothing, up to offset `at`.
      auto fillTo = [&](size_t at) {
        const char *fill[] = {"0 0 moveto", "% a comment", "%%PageTrailer", " %%Page: 9 9",
                              "%x"};
        // A filler line takes at most 65 bytes and is added only while more than 100 are left, so
        // the loop cannot pass `at`. The padding line after it then ends exactly there, and the
        // size subtraction does not wrap.
        for (int i = 0; t.size() + 100 < at; i++) line(fill[i % 5] + std::string(50, 'q'));
        line(std::string(at - t.size() - eol.size(), 'y'));
      };
      line("%!PS-Adobe-3.0");
      line("%%Pages: 3");
      line("%%EndComments");
      const size_t prolog = t.size();
      line("%%BeginProlog");
      fillTo(kRead + shift);
      line("%%EndProlog");
      const size_t setup = t.size();
      line("%%BeginSetup");
      line("%%EndSetup");
      fillTo(2 * kRead + shift); /* still the setup's */
      // Three page starts and, last, the start of the trailer, so that page[p + 1] is the end of
      // page p for the third page too.
      size_t page[4];
      for (int p = 0; p < 3; p++) {
        page[p] = t.size();
        line("%%Page: " + std::to_string(p + 1) + " " + std::to_string(p + 1));
        line("%%PageBoundingBox: 0 0 10 " + std::to_string(p + 1));
        // Page 1 starts at 2 * kRead + shift; with p = 0 this fills up to 3 * kRead + shift, where
        // page 2 starts. The trailer therefore lands at 5 * kRead + shift.
        fillTo((3 + p) * kRead + shift);
      }
      page[3] = t.size();
      line("%%Trailer");
      line("%%EOF");
      Scanned s(dir, t);
      Document d = s.doc;
      ASSERT_NE(d, nullptr);
      expectConsistent(d, t.size());
      EXPECT_EQ(d->beginprolog, (zq_off_t)prolog);
      EXPECT_EQ(d->endprolog, (zq_off_t)setup);
      EXPECT_EQ(d->beginsetup, (zq_off_t)setup);
      EXPECT_EQ(d->endsetup, (zq_off_t)page[0]);
      ASSERT_EQ(d->numpages, 3);
      for (int p = 0; p < 3; p++) {
        EXPECT_EQ(d->pages[p].begin, (zq_off_t)page[p]) << p;
        EXPECT_EQ(d->pages[p].end, (zq_off_t)page[p + 1]) << p;
        EXPECT_EQ(d->pages[p].boundingbox[3], p + 1) << p;
      }
      EXPECT_EQ(d->begintrailer, (zq_off_t)page[3]);
      EXPECT_EQ(d->endtrailer, (zq_off_t)t.size());
    }
  }
}

// A line longer than the reader's piece size is one line: its start is what
// the comment rules see, every section keeps exactly its bytes, and the
// pieces of the rest, even where they look like comments, are no lines.
TEST_F(PsScan, LinesLongerThanAPiece) {
  const size_t kLong = 1 << 20;
  const std::string big = "T" + longText(kLong);
  struct {
    const char *what;
    std::string text;  // "@" stands for the long or the short text
    std::string mark;  // written where the reader cuts the long text
  } cases[] = {
      {"title", "%%Title: @\n", "%%EndComments "},
      {"page label", "%%Page: @ 1\n", "%%Trailer "},
      {"PostScript line", "(@) pop\n", "%%EOF "},
  };
  for (const auto &c : cases) {
    // Builds the same document around one case: the case's line replaces its short counterpart,
    // the other lines stay short, and `fill` takes the place of the single "@".
    auto build = [&](const std::string &fill) {
      std::string t = "%!PS-Adobe-3.0\n";
      t += c.text.rfind("%%Title", 0) == 0 ? c.text : "%%Title: short\n";
      t += "%%Pages: 3\n%%EndComments\n%%BeginProlog\n/x 1 def\n%%EndProlog\n"
           "%%BeginSetup\n/y 2 def\n%%EndSetup\n";
      t += c.text.rfind("%%Page:", 0) == 0 ? c.text : "%%Page: a 1\n";
      t += "A\n%%Page: b 2\n";
      t += c.text[0] == '(' ? c.text : "B\n";
      t += "%%Page: c 3\nC\n%%Trailer\n%%EOF\n";
      size_t at = t.find('@');
      return t.replace(at, 1, fill);
    };
    Scanned ref(dir, build("T"));
    std::string text = build(big);
    size_t at = text.find(big);
    markPieces(dir, text, at, at + big.size(), c.mark);
    // Read back after the marks are written, because the long text in the document is no longer
    // equal to `big`. A mark taken for a line would end the header, the pages or the whole scan
    // too early.
    std::string marked = text.substr(at, big.size());
    Scanned s(dir, text);
    Document d = s.doc, r = ref.doc;
    ASSERT_NE(d, nullptr) << c.what;
    expectConsistent(d, s.text.size());
    // Each range holds what it holds in the short document, with the long
    // text in place of the short one.
    auto same = [&](zq_off_t b, zq_off_t l, zq_off_t rb, zq_off_t rl, const char *sec) {
      std::string got = slice(s.text, b, l);
      size_t p = got.find(marked);
      if (p != std::string::npos) got.replace(p, marked.size(), "T");
      EXPECT_EQ(got, slice(ref.text, rb, rl)) << c.what << ": " << sec;
    };
    same(d->beginheader, d->lenheader, r->beginheader, r->lenheader, "header");
    same(d->beginprolog, d->lenprolog, r->beginprolog, r->lenprolog, "prolog");
    same(d->beginsetup, d->lensetup, r->beginsetup, r->lensetup, "setup");
    same(d->begintrailer, d->lentrailer, r->begintrailer, r->lentrailer, "trailer");
    EXPECT_EQ(d->numpages, 3) << c.what;
    // The loop below indexes three pages in both documents. Skipping to the next case, where an
    // ASSERT would leave the test, lets the remaining cases still run.
    if (d->numpages != 3) continue;
    for (int i = 0; i < 3; i++)
      same(d->pages[i].begin, d->pages[i].len, r->pages[i].begin, r->pages[i].len, "page");
    EXPECT_EQ((size_t)d->endtrailer, s.text.size());
    if (c.text[0] == '%' && c.text[2] == 'T') {
      // The title is the line's start, cut near the piece size.
      ASSERT_NE(d->title, nullptr);
      size_t n = strlen(d->title);
      EXPECT_GE(n, 40000u);
      EXPECT_LT(n, 65536u);
      // compare() over the first n bytes shows that the title is an unbroken start of the line,
      // with nothing from a later piece in it.
      EXPECT_EQ(marked.compare(0, n, d->title), 0);
    } else {
      EXPECT_STREQ(d->title, "short");
    }
    if (c.text[2] == 'P') {
      ASSERT_NE(d->pages[0].label, nullptr);
      // A label is cut much shorter than a title, at 255 characters.
      EXPECT_EQ(std::string(d->pages[0].label), marked.substr(0, 255));
    } else {
      EXPECT_STREQ(d->pages[0].label, "a");
    }
    EXPECT_STREQ(d->pages[2].label, "c");
  }
}

}  // namespace
