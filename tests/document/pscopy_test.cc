// The copier: chosen pages written as a new DSC document that scans again
// to the same pages.
#include "doc_testutil.h"

#include <cerrno>
#include <cstring>

#include "document/doc_misc.h"
#include "document/pscopy.h"

namespace {

class PsCopy : public ::testing::Test {
 protected:
  TestDir dir{"pscopy"};

  // Scans `text`, copies the pages `pagelist` selects and returns the copy.
  std::string copy(const std::string &text, const char *pagelist, Document *docP = nullptr) {
    // Writes the source, scans it, copies to a second file and reads that back. With `docP` the
    // caller receives the document and must psfree() it; without it the document is freed here. If
    // the scan fails, `docP` is left untouched and the result is empty.
    std::string src = dir.file("src.ps", text);
    FILE *f = fopen(src.c_str(), "r");
    Document d = nullptr;
    doc_scanFile(&f, &d, src.c_str(), "src.ps", nullptr, nullptr, nullptr, nullptr, 0, 0);
    // The stream can be closed before the copy, as pscopydoc() is given the source by name and not
    // as a stream.
    fclose(f);
    EXPECT_NE(d, nullptr);
    if (!d) return "";
    std::string dst = dir.path + "/dst.ps";
    FILE *out = fopen(dst.c_str(), "w");
    EXPECT_EQ(pscopydoc(out, src.c_str(), d, pagelist), 0);
    // Closing flushes the stdio buffer; without it readFile() could miss the end of the copy.
    fclose(out);
    if (docP)
      *docP = d;
    else
      psfree(d);
    return readFile(dst);
  }
};

std::string document(int pages, const std::string &pages_comment, const char *order = "") {
  std::string t = "%!PS-Adobe-3.0\n%%Title: t\n" + pages_comment + order +
                  "%%EndComments\n%%BeginProlog\n/x 1 def\n%%EndProlog\n";
  // Page i has the label "Li", the ordinal i and the body "(page i) show", so a test can tell old
  // label, new number and content apart.
  for (int i = 1; i <= pages; i++)
    t += "%%Page: L" + std::to_string(i) + " " + std::to_string(i) + "\n(page " +
         std::to_string(i) + ") show\n";
  return t + "%%Trailer\n%%EOF\n";
}

TEST_F(PsCopy, SelectedPagesRescanToTheSamePages) {
  std::string text = document(10, "%%Pages: 10 1\n");
  Document src = nullptr;
  // The list has one character for each page and "*" selects, so this picks pages 2 and 5 of ten.
  std::string out = copy(text, "-*--*-----", &src);
  EXPECT_NE(out.find("%%Pages: 2 1\n"), std::string::npos);
  // Labels stay but ordinals are counted anew from 1. If pages 1 and 3 were copied with their old
  // ordinals, the scanner would merge the second into the first.
  EXPECT_NE(out.find("%%Page: L2 1\n(page 2) show\n%%Page: L5 2\n(page 5) show\n"),
            std::string::npos);
  TestDir d2("pscopy2");
  Scanned again(d2, out);
  ASSERT_NE(again.doc, nullptr);
  ASSERT_EQ(again.doc->numpages, 2);
  EXPECT_STREQ(again.doc->pages[0].label, "L2");
  EXPECT_STREQ(again.doc->pages[1].label, "L5");
  // Everything but the page comment is copied byte for byte.
  auto body = [](const std::string &page) { return page.substr(page.find('\n') + 1); };
  EXPECT_EQ(body(again.page(1)), body(slice(text, src->pages[4].begin, src->pages[4].len)));
  EXPECT_EQ(slice(out, again.doc->beginprolog, again.doc->lenprolog),
            slice(text, src->beginprolog, src->lenprolog));
  psfree(src);
}

TEST_F(PsCopy, PagesComment) {
  // The count is rewritten where the source has it. With "(atend)" the header keeps that word and
  // the trailer gets the number; of two counts in the header one remains; where there is none,
  // none is added. A null expectation means the comment must be absent.
  struct {
    std::string header, trailer;
    const char *expect_header, *expect_trailer;
  } cases[] = {
      {"%%Pages: (atend)\n", "%%Pages: 3\n", "%%Pages: (atend)\n", "%%Pages: 1\n"},
      {"%%Pages: 3\n%%Pages: 7\n", "", "%%Pages: 1\n", nullptr},
      {"", "", nullptr, nullptr},
  };
  for (const auto &c : cases) {
    std::string text = document(3, c.header);
    text.insert(text.find("%%EOF"), c.trailer);
    std::string out = copy(text, "--*");
    size_t end = out.find("%%EndComments");
    std::string head = out.substr(0, end), tail = out.substr(out.find("%%Trailer"));
    if (c.expect_header) {
      EXPECT_NE(head.find(c.expect_header), std::string::npos) << head;
      EXPECT_EQ(head.find("%%Pages:"), head.rfind("%%Pages:")) << "one count only";
    } else {
      EXPECT_EQ(head.find("%%Pages:"), std::string::npos) << head;
    }
    if (c.expect_trailer)
      EXPECT_NE(tail.find(c.expect_trailer), std::string::npos) << tail;
    else
      EXPECT_EQ(tail.find("%%Pages:"), std::string::npos) << tail;
  }
}

TEST_F(PsCopy, BinaryDataIsCopiedUnchanged) {
  // The length is needed because the data holds NUL bytes, and a plain C string would stop after
  // "ab". The 19 bytes end at "z" with no line end, so "%%EndBinary" is found only if exactly that
  // many are taken.
  std::string data("ab\0%%Page: 9 9\n\0\r\nz", 19);
  std::string text = "%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\n%%BeginBinary: 19\n" + data +
                     "%%EndBinary\n%%Page: 2 2\n%%BeginData: 2 Hex Lines\n%%Page: x 7\n"
                     "%%Page: y 8\n%%EndData\nB\n%%Trailer\n";
  std::string out = copy(text, "**");
  // Full equality is possible because both pages are selected and already numbered 1 and 2, so
  // even the page comments the copier writes come out the same.
  EXPECT_EQ(out, text);
}

// The lines the copier writes itself end the way the document's lines do,
// whichever ending it uses, also after a "%%Page:" line longer than a piece.
TEST_F(PsCopy, WrittenLinesKeepTheDocumentsLineEnds) {
  const std::string long_label = "L" + longText(1 << 20);
  for (const char *eol : {"\r\n", "\r", "\n"}) {
    for (const char *pages : {"%%Pages: 3 1", "%%Pages: (atend)"}) {
      std::string e = eol;
      std::string text = "%!PS-Adobe-3.0" + e + pages + e + "%%EndComments" + e +
                         "%%Page: " + long_label + " 1" + e + "A" + e + "%%Page: b 2" + e + "B" +
                         e + "%%Page: c 3" + e + "C" + e + "%%Trailer" + e + "%%Pages: 3" + e +
                         "%%EOF" + e;
      std::string out = copy(text, "**-");
      SCOPED_TRACE(testing::Message() << "ending " << (e == "\n" ? "LF" : e == "\r" ? "CR" : "CR LF")
                                      << ", " << pages);
      // "%%Pages: " is nine characters long, so index 9 holds either "(" or the count. Two of
      // three pages are copied, which turns "3 1" into "2 1".
      EXPECT_NE(out.find(e + "%%Pages: " + (pages[9] == '(' ? "(atend)" : "2 1") + e),
                std::string::npos);
      EXPECT_NE(out.find(e + "%%Page: b 2" + e), std::string::npos);
      // No line of the copy ends otherwise.
      std::string other;
      for (size_t i = 0; i < out.size(); i++) {
        bool cr = out[i] == '\r', lf = out[i] == '\n';
        if (!cr && !lf) continue;
        // A CR directly followed by LF counts as one line end, and the step below then skips the
        // LF so that it is not taken for an end of its own.
        std::string end = cr && i + 1 < out.size() && out[i + 1] == '\n' ? "\r\n" : out.substr(i, 1);
        if (end != e) other = out.substr(i > 20 ? i - 20 : 0, 24);
        i += end.size() - 1;
      }
      EXPECT_EQ(other, "") << "a line ending otherwise";
      TestDir d2("pscopy2");
      Scanned again(d2, out);
      ASSERT_NE(again.doc, nullptr);
      EXPECT_EQ(again.doc->numpages, 2);
    }
  }
}

TEST_F(PsCopy, DescendingDocument) {
  std::string text = document(3, "%%Pages: 3 -1\n");
  // The list follows the order of showing, not of the file, so its first "*" selects L3, which
  // gets ordinal 1. The -1 after the count stays.
  std::string out = copy(text, "*--");  // the first shown page is the file's last
  EXPECT_NE(out.find("%%Page: L3 1\n(page 3)"), std::string::npos);
  EXPECT_EQ(out.find("(page 1)"), std::string::npos);
  EXPECT_NE(out.find("%%Pages: 1 -1\n"), std::string::npos);
}

TEST_F(PsCopy, LabelsNeedingQuotes) {
  // In the file the second label reads (a\(b\)\\c), which stands for a(b)\c, and the \t in the
  // fourth stands for a tab. The copier has to quote them again so that a second scan gives the
  // same labels.
  std::string text =
      "%!PS-Adobe-3.0\n%%EndComments\n%%Page: (two words) 1\nA\n%%Page: (a\\(b\\)\\\\c) 2\nB\n"
      "%%Page: (\\(x) 3\nC\n%%Page: (tab\\there) 4\nD\n%%Page:\nE\n%%Trailer\n";
  std::string out = copy(text, "*****");
  TestDir d2("pscopy2");
  Scanned again(d2, out);
  ASSERT_NE(again.doc, nullptr);
  ASSERT_EQ(again.doc->numpages, 4);  // the unlabelled page had ordinal 0: part of page 4
  EXPECT_STREQ(again.doc->pages[0].label, "two words");
  EXPECT_STREQ(again.doc->pages[1].label, "a(b)\\c");
  EXPECT_STREQ(again.doc->pages[2].label, "(x");
  EXPECT_STREQ(again.doc->pages[3].label, "tab\there");

  // A page without a label is numbered.
  std::string t2 = "%!PS-Adobe-3.0\n%%EndComments\n%%Page:\nA\n%%Trailer\n";
  EXPECT_NE(copy(t2, "*").find("%%Page: 1 1\nA\n"), std::string::npos);
}

TEST_F(PsCopy, Failures) {
  std::string src = dir.file("src.ps", document(2, ""));
  FILE *f = fopen(src.c_str(), "r");
  Document d = psscan(&f, src.c_str(), "src.ps", nullptr, nullptr, nullptr, nullptr, 0, 0);
  fclose(f);
  ASSERT_NE(d, nullptr);
  // A full disk is not a success.
  FILE *full = fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  // Writes to /dev/full fail with "no space left", but stdio may hold a text this short in its
  // buffer. The copier therefore has to flush and check before it returns, not leave the error to
  // fclose().
  EXPECT_EQ(pscopydoc(full, src.c_str(), d, "**"), -1);
  fclose(full);
  // Nor is a source that went away.
  FILE *out = fopen((dir.path + "/o.ps").c_str(), "w");
  // Cleared first, so that ENOENT can only come from the call below.
  errno = 0;
  EXPECT_EQ(pscopydoc(out, (dir.path + "/missing.ps").c_str(), d, "**"), -1);
  EXPECT_EQ(errno, ENOENT);
  fclose(out);
  psfree(d);
}

// Lines longer than the reader's piece size are copied whole, and only
// their start counts as a comment: the rest of a long "%%Page:" line goes
// with the comment it belongs to, pieces that look like comments are text.
TEST_F(PsCopy, LinesLongerThanAPiece) {
  const std::string title = "T" + longText(1 << 20), label = "L" + longText(1 << 20),
                    ps = "(" + longText(1 << 20) + ") pop\n";
  std::string text = "%!PS-Adobe-3.0\n%%Title: " + title + "\n%%Pages: 4\n%%EndComments\n" +
                     "%%BeginProlog\n/x 1 def\n%%EndProlog\n%%Page: " + label +
                     " 1\n(page 1) show\n%%Page: b 2\n" + ps + "(page 2) show\n" +
                     "%%Page: c 3\n(page 3) show\n%%Page: d 4\n(page 4) show\n%%Trailer\n";
  size_t at = text.find(title);
  // A piece taken for a comment would do visible harm: here a second page count in the header, and
  // in the PostScript line below a binary block that swallows 99999 bytes.
  markPieces(dir, text, at, at + title.size(), "%%Pages: 7 ");
  at = text.find(ps);
  markPieces(dir, text, at, at + ps.size(), "%%BeginBinary: 99999 ");
  Document src = nullptr;
  std::string out = copy(text, "**-*", &src);
  ASSERT_NE(src, nullptr);
  ASSERT_EQ(src->numpages, 4);
  EXPECT_EQ(out.find("(page 3)"), std::string::npos);
  std::string head = slice(text, src->beginheader, src->lenheader);
  // The 11 bytes of "%%Pages: 4" and its line end are the only part of the header that may differ,
  // since three pages are copied.
  head.replace(head.find("%%Pages: 4\n"), 11, "%%Pages: 3\n");
  EXPECT_EQ(out.compare(0, head.size(), head), 0) << "the header is copied whole";

  TestDir d2("pscopy2");
  Scanned again(d2, out);
  ASSERT_NE(again.doc, nullptr);
  ASSERT_EQ(again.doc->numpages, 3);
  auto body = [](const std::string &page) { return page.substr(page.find('\n') + 1); };
  // Maps a page of the copy to its index in the source; index 2, page c, was not selected.
  const int from[] = {0, 1, 3};
  for (int i = 0; i < 3; i++) {
    const struct page &pg = src->pages[from[i]];
    EXPECT_EQ(body(again.page(i)), body(slice(text, pg.begin, pg.len))) << i;
    EXPECT_STREQ(again.doc->pages[i].label, pg.label) << i;
  }
  EXPECT_EQ(strlen(again.doc->pages[0].label), 255u);
  psfree(src);
}

}  // namespace
