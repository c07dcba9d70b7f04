// The PDF description made from the file itself: cross-reference forms,
// the page tree with inherited attributes, page labels, the title, what is
// declined, and agreement with the interpreter's own procedure.
#include "doc_testutil.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#include "document/pdf_scan.h"

namespace {

// A PDF file written object by object.
struct PdfText {
  // The bytes above 127 in the second line mark the file as binary, as the PDF format advises.
  std::string text = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
  std::map<int, size_t> at;  // object number -> offset, of this revision
  size_t last_xref = 0;

  void obj(int num, const std::string &body) {
    // Taken before the text grows, so it points at the object's number. Writing the same number
    // again replaces the offset, and the later text wins.
    at[num] = text.size();
    text += std::to_string(num) + " 0 obj\n" + body + "\nendobj\n";
  }
  void stream(int num, const std::string &dict, const std::string &data) {
    // /Length counts the data alone; the line end before "endstream" is not part of it. Counting
    // bytes lets the data hold anything, compressed data included.
    obj(num, "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                 "\nendstream");
  }
  // A classic table of the objects written since the last one, and its
  // trailer.
  void table(const std::string &trailer) {
    // The table starts where the text ends now, so a caller can work out its offset beforehand
    // from text.size().
    size_t offset = text.size();
    text += "xref\n0 1\n0000000000 65535 f \n";
    char line[32];
    // Each object gets a subsection of its own, "NUM 1", so the numbers may have gaps.
    for (const auto &[num, off] : at) {
      snprintf(line, sizeof line, "%d 1\n%010zu 00000 n \n", num, off);
      text += line;
    }
    text += "trailer\n<< " + trailer + " >>\nstartxref\n" + std::to_string(offset) + "\n%%EOF\n";
    // The next table then lists only objects written after this one, as an appended update does;
    // older ones have to be reached through /Prev.
    at.clear();
    last_xref = offset;
  }
};

std::string deflate(const std::string &data) {
  // compressBound() gives the largest size the result can have. compress() then sets `n` to the
  // real size, to which the string is cut.
  uLongf n = compressBound(data.size());
  std::string out(n, '\0');
  EXPECT_EQ(compress((Bytef *)&out[0], &n, (const Bytef *)data.data(), data.size()), Z_OK);
  out.resize(n);
  return out;
}

// An object stream holding `objects` (number -> text), as "/Type /ObjStm"
// dictionary keys and its decoded data.
std::pair<std::string, std::string> objectStream(const std::map<int, std::string> &objects) {
  // `head` holds pairs of object number and offset, and the offsets count from the start of
  // `body`. /First is the length of `head` with its line end. The map sorts by number, so objects
  // 2, 3 and 4 get the indexes 0, 1 and 2 that the type 2 rows have to name.
  std::string head, body;
  for (const auto &[num, text] : objects) {
    head += std::to_string(num) + " " + std::to_string(body.size()) + " ";
    body += text + "\n";
  }
  head += "\n";
  return {"/Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
              std::to_string(head.size()),
          head + body};
}

// Cross-reference stream rows (type, field 2, field 3) with widths 1 4 2,
// PNG "Up" predicted as most writers do.
std::string xrefRows(const std::vector<std::array<unsigned, 3>> &rows) {
  // The row before the first counts as all zeros, so the first row is stored unchanged.
  std::string out, prev(7, '\0');
  for (const auto &r : rows) {
    std::string row = {(char)r[0],         (char)(r[1] >> 24), (char)(r[1] >> 16),
                       (char)(r[1] >> 8),  (char)r[1],         (char)(r[2] >> 8),
                       (char)r[2]};
    // Each row starts with a filter byte, 2 for "Up", followed by the differences to the row
    // above, modulo 256. That makes 8 bytes stored for the 7 that /Columns names.
    out += '\x02';
    for (size_t k = 0; k < 7; k++) out += (char)(row[k] - prev[k]);
    prev = row;
  }
  return out;
}

// The same rows unpredicted.
std::string rawRows(const std::vector<std::array<unsigned, 3>> &rows) {
  // There is no filter byte here, so the stream's dictionary must not name a predictor.
  std::string out;
  for (const auto &r : rows)
    out += {(char)r[0], (char)(r[1] >> 24), (char)(r[1] >> 16), (char)(r[1] >> 8), (char)r[1],
            (char)(r[2] >> 8), (char)r[2]};
  return out;
}

std::string describe(const std::string &pdf, int *ok, const char *name = "in.pdf") {
  std::string out;
  *ok = pdf_describe(pdf.data(), pdf.size(), name, &out);
  return out;
}

// What the scanner reads from a description, one line per page:
// "LABEL|MEDIA|BBOX|ORIENTATION".
struct Read {
  std::vector<std::string> pages;
  std::string title, default_media;
};

Read readBack(const TestDir &dir, const std::string &description) {
  // Goes through a real file and the document scanner, so it checks that the description is a
  // valid DSC document as well as what it says.
  Read r;
  Scanned s(dir, description);
  // ASSERT_NE needs a void function, so the failure is recorded here and an empty Read returned by
  // hand.
  EXPECT_NE(s.doc, nullptr);
  if (!s.doc) return r;
  expectConsistent(s.doc, description.size());
  if (s.doc->title) r.title = s.doc->title;
  if (s.doc->default_page_media) r.default_media = s.doc->default_page_media->name;
  for (int i = 0; i < s.doc->numpages; i++) {
    const struct page &p = s.doc->pages[i];
    std::string line = std::string(p.label ? p.label : "-") + "|" +
                       (p.media ? p.media->name : "-") + "|";
    // A box of four zeros stands for no box and leaves the field empty.
    if (p.boundingbox[0] || p.boundingbox[1] || p.boundingbox[2] || p.boundingbox[3])
      line += std::to_string(p.boundingbox[0]) + " " + std::to_string(p.boundingbox[1]) + " " +
              std::to_string(p.boundingbox[2]) + " " + std::to_string(p.boundingbox[3]);
    // The rotation, as the scan's caller reads it from the page.
    std::string text = s.page(i);
    // Looks at the page's own text only; 19 is the length of "%%PageOrientation: ", so what
    // follows up to the line end is the value.
    size_t o = text.find("%%PageOrientation: ");
    line += "|" + (o == std::string::npos ? "" : text.substr(o + 19, text.find('\n', o) - o - 19));
    r.pages.push_back(line);
    // Each page draws its own page of the file.
    EXPECT_NE(s.page(i).find("\n" + std::to_string(i + 1) + " DoPDFPage\n"), std::string::npos);
  }
  return r;
}

// A classic file: objects 1..N, catalog 1, trailer extras.
std::string classic(const std::vector<std::string> &objects, const std::string &extra = "") {
  // Objects are numbered from 1 in the order given, and /Size is one more than their count because
  // object 0 is included. The first one has to be the catalog.
  PdfText t;
  for (size_t k = 0; k < objects.size(); k++) t.obj((int)k + 1, objects[k]);
  t.table("/Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " + extra);
  return t.text;
}

TEST(PdfScan, PageTreeWithInheritedAttributes) {
  TestDir dir("pdfscan");
  // Pages inherit from both levels; the nearer node wins; corners may come
  // in any order; reals are written as the interpreter writes them.
  std::string pdf = classic({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 5 /MediaBox [0 0 595.28 841.89]"
      " /Rotate 90 >>",
      "<< /Type /Page /Parent 2 0 R >>",
      "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 7 0 R 8 0 R] /Count 3"
      " /CropBox [10.5 20 300 400.25] /Rotate 180 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [612 792 0 0] /Rotate -90 /CropBox 9 0 R >>",
      "<< /Type /Page /Parent 4 0 R >>",
      "<< /Type /Page /Parent 4 0 R /Rotate 270 /MediaBox [0 0 100 200] >>",
      "<< /Type /Page /Parent 4 0 R /Rotate 10 0 R /CropBox [50 60 10 20] >>",
      "[1 2 3 4]",
      "450",
  });
  int ok;
  // The name holds parentheses, a backslash and a line end, each of which must come out escaped in
  // the PostScript string checked below.
  std::string d = describe(pdf, &ok, "dir (1)/a\\b\n.pdf");
  ASSERT_TRUE(ok);
  EXPECT_EQ(d.compare(0, 15, "%!PS-Adobe-3.0\n"), 0);
  EXPECT_NE(d.find("\n(dir \\(1\\)/a\\\\b\\n.pdf) (r) file { DELAYSAFER { .setsafe } if }"
                   " stopped pop\n runpdfbegin\n process_trailer_attrs\n%%EndSetup\n"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("\n%%Pages: 5\n"), std::string::npos);
  // Papers are named by height and then width, and each size is listed once even when several
  // pages use it.
  EXPECT_NE(d.find("%%DocumentMedia: y841.89x595.28 595.28 841.89 70 white ()\n"
                   "%%+ y200x100 100 200 70 white ()\n%%+ y792x612 612 792 70 white ()\n"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("%%PageBoundingBox: 10.5 20 300 400.25 \n"), std::string::npos);
  EXPECT_NE(d.find("%%Trailer\nrunpdfend\n%%EOF\n"), std::string::npos);
  // Rotations are taken modulo 360: 450 is 90 (Landscape) and -90 is 270 (Seascape). The scanner
  // widens a box to whole numbers, so 10.5 20 300 400.25 reads as 10 20 300 401, and the corners
  // 50 60 10 20 are put in order as 10 20 50 60.
  Read r = readBack(dir, d);
  EXPECT_EQ(r.default_media, "y841.89x595.28");
  // File order: 3, then 6 7 8 under 4, then 5.
  EXPECT_EQ(r.pages, (std::vector<std::string>{
                         "1|y841.89x595.28||Landscape",
                         "2|y841.89x595.28|10 20 300 401|UpsideDown",
                         "3|y200x100|10 20 300 401|Seascape",
                         "4|y841.89x595.28|10 20 50 60|Landscape",
                         "5|y792x612|1 2 3 4|Seascape",
                     }));
}

TEST(PdfScan, PageLabelsAndTitle) {
  TestDir dir("pdfscan");
  // Ranges out of order in two leaves of a number tree; styles r, D with a
  // prefix and start, A past Z, a, a prefix alone, and a UTF-16 prefix.
  std::string pdf;
  {
    PdfText t;
    t.obj(1, "<< /Type /Catalog /Pages 2 0 R /PageLabels 4 0 R >>");
    std::string kids;
    // Objects 10 to 21 are the twelve pages, so page index i is object 10 + i.
    for (int i = 0; i < 12; i++) kids += std::to_string(10 + i) + " 0 R ";
    t.obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count 12 /MediaBox [0 0 300 400] >>");
    t.obj(3, "<< /Title <FEFF004D00FC006C006C0065007220AC> >>");
    t.obj(4, "<< /Kids [5 0 R 6 0 R] >>");
    // Page 0 starts lower-case roman numerals and page 3 starts "A-" with 7, giving i, ii, iii,
    // A-7, A-8. The ranges are written in reverse order on purpose.
    t.obj(5, "<< /Limits [0 3] /Nums [3 << /S /D /P (A-) /St 7 >> 0 << /S /r >>] >>");
    t.obj(6, "<< /Limits [5 11] /Nums [5 << /S /A /St 25 >> 8 << /S /a /St 53 >> 9 7 0 R"
             " 10 << /S /R /P <FEFF00DF002D> /St 4000 >>] >>");
    // Has a prefix but no style, so page 9 is labelled by the prefix alone, without a number.
    t.obj(7, "<< /P (x\\(y\\)\\\\) >>");
    for (int i = 0; i < 12; i++) t.obj(10 + i, "<< /Type /Page /Parent 2 0 R >>");
    t.table("/Size 22 /Root 1 0 R /Info 3 0 R");
    pdf = t.text;
  }
  int ok;
  std::string d = describe(pdf, &ok);
  ASSERT_TRUE(ok);
  Read r = readBack(dir, d);
  // The UTF-16 title comes out as one byte per character; the last one, 20AC, does not fit in a
  // byte and becomes "?".
  EXPECT_EQ(r.title, "M\xFCller?");
  std::vector<std::string> labels;
  for (const std::string &p : r.pages) labels.push_back(p.substr(0, p.find('|')));
  // Letters repeat after Z: 25, 26 and 27 give Y, Z and AA, and 53 = 2 * 26 + 1 gives "aaa". Roman
  // 4000 and 4001 are written in digits.
  EXPECT_EQ(labels, (std::vector<std::string>{"i", "ii", "iii", "A-7", "A-8", "Y", "Z", "AA",
                                              "aaa", "x(y)\\", "\xDF-4000", "\xDF-4001"}));

  // Without labels the pages are numbered; a broken label tree costs only
  // the labels.
  for (const char *tree : {"", "/PageLabels << /Nums [0 << /S /D >> 1] >>",
                           "/PageLabels 1 0 R"}) {
    // The three cases are no label tree, a number list whose last key has no value, and a label
    // entry that points at the catalog.
    PdfText t;
    t.obj(1, std::string("<< /Type /Catalog /Pages 2 0 R ") + tree + " >>");
    t.obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 400] >>");
    t.obj(3, "<< /Type /Page /Parent 2 0 R >>");
    t.obj(4, "<< /Type /Page /Parent 2 0 R >>");
    t.table("/Size 5 /Root 1 0 R");
    std::string plain = describe(t.text, &ok);
    ASSERT_TRUE(ok) << tree;
    EXPECT_NE(plain.find("\n%%Page: 1 1\n"), std::string::npos) << tree;
    EXPECT_NE(plain.find("\n%%Page: 2 2\n"), std::string::npos) << tree;
    EXPECT_EQ(plain.find("%%Title"), std::string::npos);
  }
}

TEST(PdfScan, CrossReferenceStreamsObjectStreamsAndUpdates) {
  TestDir dir("pdfscan");
  // Everything but the catalog in an object stream, found through a
  // predicted cross-reference stream.
  PdfText t;
  t.obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  auto [keys, data] = objectStream({
      {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 500 700] >>"},
      {3, "<< /Type /Page /Parent 2 0 R >>"},
      {4, "<< /Type /Page /Parent 2 0 R /Rotate 90 >>"},
  });
  t.stream(5, keys + " /Filter /FlateDecode", deflate(data));
  // Object 6 is written next, so this is both the offset for startxref and the one in its own row.
  size_t xref = t.text.size();
  // Row k describes object k: type 0 is free, type 1 gives an offset, and type 2 gives the object
  // stream (5) and the index in it.
  std::string rows = xrefRows({{0, 0, 65535},
                               {1, (unsigned)t.at[1], 0},
                               {2, 5, 0},
                               {2, 5, 1},
                               {2, 5, 2},
                               {1, (unsigned)t.at[5], 0},
                               {1, (unsigned)xref, 0}});
  // /Columns 7 is the sum of the widths 1 + 4 + 2, so prediction works on whole rows.
  t.stream(6,
           "/Type /XRef /Size 7 /W [1 4 2] /Root 1 0 R /Filter /FlateDecode"
           " /DecodeParms << /Predictor 12 /Columns 7 >>",
           deflate(rows));
  t.text += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
  int ok;
  Read r = readBack(dir, describe(t.text, &ok));
  ASSERT_TRUE(ok);
  EXPECT_EQ(r.pages, (std::vector<std::string>{"1|y700x500||", "2|y700x500||Landscape"}));

  // An update appended to it: a page changed, a page added, the old
  // cross-reference reached through /Prev.
  PdfText u = t;
  // Without this the new table would list the old objects again, and nothing would prove that
  // /Prev is followed.
  u.at.clear();
  u.obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 7 0 R] /Count 3 /MediaBox [0 0 500 700] >>");
  u.obj(4, "<< /Type /Page /Parent 2 0 R /Rotate 180 >>");
  u.obj(7, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>");
  // The table lists 2, 4 and 7, which win over their older versions; the catalog and page 3 are
  // still found through the old stream.
  u.table("/Size 8 /Root 1 0 R /Prev " + std::to_string(xref));
  r = readBack(dir, describe(u.text, &ok));
  ASSERT_TRUE(ok);
  EXPECT_EQ(r.pages, (std::vector<std::string>{"1|y700x500||", "2|y700x500||UpsideDown",
                                               "3|y300x200||"}));

  // A hybrid file: the table lists the compressed objects as free, its
  // /XRefStm stream says where they are.
  PdfText h;
  h.obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  h.obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  auto [hkeys, hdata] =
      objectStream({{3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 20] >>"}});
  h.stream(4, hkeys, hdata);  // unfiltered
  size_t stm = h.text.size();
  // A single row is enough because /Index [3 1] says that it describes object 3: index 0 of object
  // stream 4.
  std::string hrows = xrefRows({{2, 4, 0}});
  h.stream(5, "/Type /XRef /Size 6 /Index [3 1] /W [1 4 2] /DecodeParms << /Predictor 12"
              " /Columns 7 >> /Filter [/FlateDecode]",
           deflate(hrows));
  size_t table = h.text.size();
  char line[64];
  // Written by hand because table() has no way to list an object as free.
  h.text += "xref\n0 6\n0000000000 65535 f \n";
  for (int k : {1, 2}) {
    snprintf(line, sizeof line, "%010zu 00000 n \n", h.at[k]);
    h.text += line;
  }
  // The fourth entry is object 3. A reader that trusts the table alone would find no page here.
  h.text += "0000000000 00000 f \n";
  snprintf(line, sizeof line, "%010zu 00000 n \n", h.at[4]);
  h.text += line;
  snprintf(line, sizeof line, "%010zu 00000 n \n", h.at[5]);
  h.text += line;
  // startxref names the table, not the stream; the stream is reached only through /XRefStm.
  h.text += "trailer\n<< /Size 6 /Root 1 0 R /XRefStm " + std::to_string(stm) +
            " >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  r = readBack(dir, describe(h.text, &ok));
  ASSERT_TRUE(ok);
  EXPECT_EQ(r.pages, (std::vector<std::string>{"1|y20x10||"}));
}

TEST(PdfScan, DeclinesWhatItCannotVouchFor) {
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  const std::string page = "<< /Type /Page /Parent 2 0 R >>";
  // `more` is put inside the node, so a case can replace or drop the default /MediaBox.
  auto tree = [](const std::string &kids, int count,
                 const std::string &more = " /MediaBox [0 0 1 1]") {
    return "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + more + " >>";
  };
  auto two = [&](const std::string &pages, const std::string &extra = "") {
    return classic({catalog, pages, page, page}, extra);
  };
  // The accepted model that many of the cases below differ from in one point.
  const std::string good = two(tree("3 0 R 4 0 R", 2));
  std::string swapped;  // two offsets exchanged
  {
    PdfText t;
    t.obj(1, catalog);
    t.obj(2, tree("3 0 R 4 0 R", 2));
    t.obj(3, page);
    t.obj(4, "<< /Type /Page /Parent 2 0 R /Rotate 90 >>");
    // Entry 3 now leads to the text "4 0 obj" and entry 4 to "3 0 obj". Only checking the number
    // found at each offset tells, as both are sound page objects.
    std::swap(t.at[3], t.at[4]);
    t.table("/Size 5 /Root 1 0 R");
    swapped = t.text;
  }
  // Half of the file loses the table, the trailer and startxref at its end.
  std::string cut = good.substr(0, good.size() / 2);
  // Object 2 names itself as its only kid.
  std::string loop = classic({catalog, tree("2 0 R", 1)});
  std::string deep;
  {
    std::vector<std::string> objs = {catalog};
    // Nodes 2 to 399 each have the next one as their only kid, and object 400 is the page. All
    // counts are right, so only the depth can be the reason to decline.
    for (int k = 2; k < 400; k++) objs.push_back(tree(std::to_string(k + 1) + " 0 R", 1, ""));
    objs.push_back("<< /Type /Page /MediaBox [0 0 1 1] >>");
    deep = classic(objs);
  }
  std::string nested =
      classic({catalog, tree("3 0 R", 1, " /MediaBox [0 0 1 1] /X " + std::string(5000, '[')),
               page});
  // The page tree in an object stream of the given filter.
  auto packed = [&](bool flate) {
    PdfText t;
    t.obj(1, catalog);
    auto [keys, data] = objectStream({{2, tree("4 0 R", 1)}});
    if (flate)
      t.stream(3, keys + " /Filter /FlateDecode", deflate(data));
    else
      t.stream(3, keys + " /Filter /LZWDecode", data);
    t.obj(4, page);
    size_t x = t.text.size();
    // Rows without prediction, so there is no /DecodeParms here. Object 2, the page tree, is index
    // 0 of stream 3.
    t.stream(5, "/Type /XRef /Size 6 /Root 1 0 R /W [1 4 2]",
             rawRows({{0, 0, 65535},
                      {1, (unsigned)t.at[1], 0},
                      {2, 3, 0},
                      {1, (unsigned)t.at[3], 0},
                      {1, (unsigned)t.at[4], 0},
                      {1, (unsigned)x, 0}}));
    t.text += "startxref\n" + std::to_string(x) + "\n%%EOF\n";
    return t.text;
  };
  struct {
    const char *why;
    std::string pdf;
  } cases[] = {
      {"encrypted", two(tree("3 0 R 4 0 R", 2), "/Encrypt << /Filter /Standard >>")},
      {"offsets point elsewhere", swapped},
      {"no cross-reference", "%PDF-1.4\n1 0 obj << >> endobj\n"},
      {"cut short", cut},
      {"not PDF", "%!PS-Adobe-3.0\nstartxref\n0\n"},
      {"counts do not add up", two(tree("3 0 R 4 0 R", 3))},
      {"no paper", two(tree("3 0 R 4 0 R", 2, ""))},
      {"a bad box", two(tree("3 0 R 4 0 R", 2, " /MediaBox [0 0 1]"))},
      {"a page twice", two(tree("3 0 R 3 0 R", 2))},
      {"a kid that is no page", two(tree("3 0 R 9 0 R", 2))},
      {"a loop", loop},
      {"absurd depth", deep},
      {"absurd nesting", nested},
      {"an unknown filter", packed(false)},
      {"no pages", two(tree("", 0))},
  };
  int ok;
  // The Flate version must be accepted, or declining the LZW one would say nothing about the
  // filter.
  describe(packed(true), &ok);
  EXPECT_TRUE(ok);
  // Likewise for the model: if it were declined, the cases built from it would pass for the wrong
  // reason.
  describe(good, &ok);
  EXPECT_TRUE(ok);
  for (const auto &c : cases) {
    describe(c.pdf, &ok);
    EXPECT_FALSE(ok) << c.why;
  }
  // A /Prev chain that loops ends; a file with a line of garbage after its
  // end still reads.
  PdfText self;
  self.obj(1, catalog);
  self.obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 1 1] >>");
  self.obj(3, page);
  // The argument is worked out before table() adds anything, so /Prev holds the offset of this
  // very table.
  self.table("/Size 4 /Root 1 0 R /Prev " + std::to_string(self.text.size()));
  describe(self.text, &ok);
  EXPECT_TRUE(ok);
  describe(good + "garbage\r\n", &ok);
  EXPECT_TRUE(ok);
}

// On files the interpreter writes, the description says what the
// interpreter's own procedure says (the order of the paper list aside,
// which it leaves to chance).
TEST(PdfScan, AgreesWithTheInterpretersProcedure) {
  TestDir dir("pdfscan");
  std::string ps = "%!PS\n";
  const char *const setups[] = {
      "<< /PageSize [612 792] >> setpagedevice",
      "<< /PageSize [595.28 841.89] >> setpagedevice",
      "<< /PageSize [300 400] >> setpagedevice [ /CropBox [10 20 290 380] /PAGE pdfmark",
      "<< /PageSize [300 400] >> setpagedevice 300 0 translate 90 rotate",
      "<< /PageSize [300 400] >> setpagedevice 0 400 translate -90 rotate",
      "<< /PageSize [300 400] >> setpagedevice 300 400 translate 180 rotate",
  };
  // Each of the six setups draws two pages, so every paper and rotation is used more than once.
  for (const char *s : setups)
    for (int k = 0; k < 2; k++)
      ps += std::string(s) + " /Helvetica findfont 30 scalefont setfont 20 100 moveto"
                             " (Some text on the page) show 20 150 moveto (more text) show"
                             " showpage\n";
  std::string src = dir.file("agree.ps", ps);
  // A hand-written file with reals, inheritance and odd rotations too.
  std::string hand = dir.file(
      "hand.pdf",
      classic({"<< /Type /Catalog /Pages 2 0 R >>",
               "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3"
               " /MediaBox [0.1 0.2 595.38 842.09] /Rotate 450 >>",
               "<< /Type /Page /Parent 2 0 R /CropBox [0 0 612.5 1000.0] >>",
               "<< /Type /Page /Parent 2 0 R /Rotate 45 /MediaBox [0 0 612.0 792] >>",
               "<< /Type /Page /Parent 2 0 R /Rotate -180 >>"}));
  // The second round has pdfwrite leave the page contents uncompressed; the hand-written file
  // takes part in both.
  for (const std::string options : {"", "-dCompressPages=false"}) {
    std::string pdf = dir.path + "/agree.pdf";
    std::vector<std::string> argv = {"gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER",
                                     "-sDEVICE=pdfwrite", "-sOutputFile=" + pdf};
    if (!options.empty()) argv.push_back(options);
    argv.push_back(src);
    CommandResult w = runCommand(argv);
    ASSERT_EQ(w.status, 0) << w.err;
    for (const std::string &file : {pdf, hand}) {
      std::string theirs = dir.path + "/theirs.dsc";
      CommandResult g = runCommand({"gs", "-dNOSAFER", "-dNODISPLAY", "-dQUIET",
                                    "-sPDFname=" + file, "-sDSCname=" + theirs, "pdf2dsc.ps",
                                    "-c", "quit"});
      ASSERT_EQ(g.status, 0) << g.err;
      int ok;
      // The description contains the file name, so it has to be the very one given to the
      // interpreter as PDFname.
      std::string mine = describe(readFile(file), &ok, file.c_str());
      ASSERT_TRUE(ok) << file;
      // Takes the paper lines out, strips their 17 or 4 characters of keyword, sorts them and puts
      // them at the end. Which paper stands on the first line, and so carries the other keyword,
      // then no longer matters, while the other lines keep their order.
      auto lines = [](const std::string &text) {
        std::vector<std::string> out, media;
        size_t at = 0;
        while (at < text.size()) {
          size_t end = text.find('\n', at);
          // For a last line without a line end `end` is npos, and substr() then takes all that is
          // left.
          std::string line = text.substr(at, end - at);
          if (line.rfind("%%DocumentMedia: ", 0) == 0)
            media.push_back(line.substr(17));
          else if (line.rfind("%%+ ", 0) == 0)
            media.push_back(line.substr(4));
          else
            out.push_back(line);
          at = end == std::string::npos ? text.size() : end + 1;
        }
        std::sort(media.begin(), media.end());
        out.insert(out.end(), media.begin(), media.end());
        return out;
      };
      EXPECT_EQ(lines(mine), lines(readFile(theirs))) << file << " " << options;
    }
  }
}

TEST(PdfScan, WritesTheDescriptionFile) {
  TestDir dir("pdfscan");
  std::string pdf = dir.file(
      "w.pdf", classic({"<< /Type /Catalog /Pages 2 0 R >>",
                        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 10 20] >>",
                        "<< /Type /Page /Parent 2 0 R >>"}));
  // Longer than the new description, so a write that did not cut the file first would leave old
  // text behind and fail the comparison.
  std::string dsc = dir.file("w.dsc", "old contents that are longer than a description would be"
                                      + std::string(4000, 'x'));
  int fd = open(pdf.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(pdf_describeFile(fd, "w.pdf", dsc.c_str()), 1);
  // The caller's descriptor still stands at the start of the file after the call.
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
  int ok;
  // The file must hold just what pdf_describe() gives for the same bytes and name.
  EXPECT_EQ(readFile(dsc), describe(readFile(pdf), &ok, "w.pdf"));
  close(fd);
  // The description written above serves as the input that is not a PDF, for which the result is
  // 0.
  fd = open(dsc.c_str(), O_RDONLY);  // no PDF
  EXPECT_EQ(pdf_describeFile(fd, "w.dsc", dsc.c_str()), 0);
  close(fd);
}

}  // namespace
