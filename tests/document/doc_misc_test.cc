// Document queries: structure, ranges, paper sizes, orientations, labels.
#include "doc_testutil.h"

#include "document/doc_misc.h"
#include "document/media.h"

namespace {

// Each test runs against the small paper list set in SetUp rather than the program's own, so the
// medium numbers expected below depend on the order of these four entries.
class DocMisc : public ::testing::Test {
 protected:
  TestDir dir{"docmisc"};
  // Holds the global list while a test runs; TearDown must put it back after freeing the test's
  // list, or later code would use freed memory.
  Media *saved = nullptr;
  void SetUp() override {
    saved = zq_medias;
    // Later results show the numbering: place 0 is the bounding box entry, Letter is 1, A4 is 2,
    // the entry marked "#" keeps place 3 but cannot be chosen by name, and the second "letter" is
    // 4.
    zq_medias = media_parseMedias("Letter, 612 792\nA4, 595 842\n#Tiny, 100 100\nletter, 1 1");
  }
  void TearDown() override {
    media_freeMedias(zq_medias);
    zq_medias = saved;
  }
  // Writes the text to a file and scans it with no callbacks or options. The caller owns the
  // returned document and releases it with psfree; the result may be null, so tests check it
  // before reading fields.
  Document scan(const std::string &text) {
    std::string p = dir.file("d.ps", text);
    FILE *f = fopen(p.c_str(), "r");
    Document d = nullptr;
    doc_scanFile(&f, &d, p.c_str(), "d.ps", nullptr, nullptr, nullptr, nullptr, 0, 0);
    fclose(f);
    return d;
  }
};

// Builds a minimal document with one page per label and ordinals counting from 1: {"i"} gives
// "%%Page: i 1" followed by a body line "X". Text in header lands before %%EndComments and must
// end with its own newline, whereas first gets one added.
std::string pages(const std::vector<std::string> &labels, const std::string &first = "%!PS-Adobe-3.0",
                  const std::string &header = "") {
  std::string t = first + "\n" + header + "%%EndComments\n";
  int i = 1;
  for (const auto &l : labels) t += "%%Page: " + l + " " + std::to_string(i++) + "\nX\n";
  return t;
}

TEST_F(DocMisc, StructuredAndLabels) {
  struct {
    std::string text;
    int structured, labels_useful;
  } cases[] = {
      {pages({"a"}, "%!PS-Adobe-3.0 EPSF-3.0"), 0, 0},
      {pages({"a", "b"}, "%!PS-Adobe-3.0 EPSF-3.0"), 1, 1},
      {pages({"a"}), 1, 1},
      {pages({"x", "x", "x"}), 1, 0},
      {pages({"x", "x", "y"}), 1, 1},
      {pages({}), 0, 0},
  };
  // Calls doc_scanFile directly instead of scan(), because its return value must agree with the
  // structured field. An unstructured file still yields a document, hence the null check before
  // the fields are read.
  for (const auto &c : cases) {
    std::string p = dir.file("d.ps", c.text);
    FILE *f = fopen(p.c_str(), "r");
    Document d = nullptr;
    EXPECT_EQ(doc_scanFile(&f, &d, p.c_str(), "d.ps", nullptr, nullptr, nullptr, nullptr, 0, 0),
              c.structured);
    fclose(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->structured, c.structured) << c.text;
    EXPECT_EQ(d->labels_useful, c.labels_useful) << c.text;
    psfree(d);
  }
  // No file or no name: no document.
  Document d = (Document)1;
  // d starts out non-null, so the next check proves that the scan itself clears the output.
  EXPECT_EQ(doc_scanFile(nullptr, &d, "x", "x", nullptr, nullptr, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(d, nullptr);
}

TEST_F(DocMisc, PagesAndLabels) {
  Document d = scan(pages({"i", "ii", "iii", "iv", "v"}, "%!PS-Adobe-3.0", "%%PageOrder: Descend\n"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(doc_convStringToPage(d, "i"), 4);  // file page 0 is shown last
  EXPECT_EQ(doc_convStringToPage(d, "v"), 0);
  // No label reads "7", so the text counts as a page number from 1 and becomes index 6. It is not
  // limited to the five pages; doc_putPageInRange does that separately.
  EXPECT_EQ(doc_convStringToPage(d, "7"), 6);
  EXPECT_EQ(doc_convStringToPage(d, "0"), 0);
  EXPECT_EQ(doc_convStringToPage(d, "abc"), 0);
  EXPECT_EQ(doc_convStringToPage(d, "-5"), 0);
  // Overflowing input saturates at the largest int, 2147483647, before the 1 is taken off;
  // negative input ends at 0.
  EXPECT_EQ(doc_convStringToPage(d, "99999999999999999999"), 2147483646);
  EXPECT_EQ(doc_convStringToPage(d, "-99999999999999999999"), 0);
  EXPECT_EQ(doc_convStringToPage(d, nullptr), 0);
  EXPECT_EQ(doc_putPageInRange(d, -3), 0);
  EXPECT_EQ(doc_putPageInRange(d, 2), 2);
  EXPECT_EQ(doc_putPageInRange(d, 9), 4);
  EXPECT_EQ(doc_putPageInRange(nullptr, 9), 0);
  psfree(d);
}

TEST_F(DocMisc, PaperSizesAndBoxes) {
  Document d = scan(
      "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 612 792\n%%DocumentMedia: Odd 300 400 0 () ()\n"
      "%%+ Odd 301 401 0 () ()\n%%EndComments\n"
      "%%Page: 1 1\nX\n"
      "%%Page: 2 2\n%%PageBoundingBox: 10 10 600 780\n%%PageMedia: Odd\nX\n"
      "%%Page: 3 3\n%%PageBoundingBox: 0 0 301 401\nX\n"
      "%%Page: 4 4\n%%PageBoundingBox: 0 0 100 100\nX\n");
  ASSERT_NE(d, nullptr);
  // Media numbers run through the document's own media first, 0 to nm - 1, then the paper list
  // shifted by nm. So nm itself is the bounding box entry.
  const int nm = d->nummedia;
  ASSERT_EQ(nm, 2);
  int b[4] = {-1, -1, -1, -1};
  // Page 1: only the default medium (the document's first).
  EXPECT_EQ(doc_preferredMediaOfPage(d, 0, &b[0], &b[1], &b[2], &b[3]), 0);
  // A medium's upper corner is its size less one, 300 becoming 299, while a real bounding box is
  // returned unchanged, as 780 and 612 show below.
  EXPECT_EQ(b[2], 299);
  // Page 2: its own box wins over the medium it names.
  EXPECT_EQ(doc_preferredMediaOfPage(d, 1, &b[0], &b[1], &b[2], &b[3]), nm);
  EXPECT_EQ(b[0], 10);
  EXPECT_EQ(b[3], 780);
  // Page 3: a box at the origin takes a medium: the page has none, the
  // default one is taken first.
  EXPECT_EQ(doc_preferredMediaOfPage(d, 2, &b[0], &b[1], &b[2], &b[3]), 0);
  // The bounding box entry is usable; page boxes first.
  EXPECT_EQ(doc_boundingBoxOfPage(d, 3, &b[0], &b[1], &b[2], &b[3]), nm);
  EXPECT_EQ(b[2], 100);
  EXPECT_EQ(doc_boundingBoxOfPage(d, 0, &b[0], &b[1], &b[2], &b[3]), nm);
  EXPECT_EQ(b[2], 612);
  EXPECT_EQ(doc_mediaIsOk(d, 0, nm), 1);
  EXPECT_EQ(doc_mediaIsOk(d, 0, MEDIA_ID_INVALID), 0);
  // Paper words: the later of two equal document media; used list entries.
  EXPECT_EQ(doc_convStringToPageMedia(d, "odd"), 1);
  // Case is ignored and the later duplicate wins here too: place 4 of the list, so 2 + 4 = 6.
  EXPECT_EQ(doc_convStringToPageMedia(d, "LETTER"), nm + 4);
  EXPECT_EQ(doc_convStringToPageMedia(d, "tiny"), MEDIA_ID_INVALID);
  EXPECT_EQ(doc_convStringToPageMedia(d, "automatic"), MEDIA_ID_AUTO);
  EXPECT_EQ(doc_convStringToPageMedia(nullptr, "A4"), 2);
  psfree(d);

  // A page box of 0 0 612 792 (or one more) and no medium: the paper list.
  for (const char *box : {"0 0 612 792", "0 0 613 793"}) {
    // With no document media nm is 0, so Letter is plain number 1. Both boxes give 611 and 791,
    // the corner of the matched medium rather than of the box.
    d = scan(std::string("%!PS-Adobe-3.0\n%%EndComments\n%%Page: 1 1\n%%PageBoundingBox: ") + box +
             "\nX\n%%Page: 2 2\nX\n");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(doc_preferredMediaOfPage(d, 0, &b[0], &b[1], &b[2], &b[3]), 1) << box;
    EXPECT_EQ(b[2], 611);
    EXPECT_EQ(b[3], 791);
    // Page 2 has nothing at all.
    b[0] = -7;
    EXPECT_EQ(doc_preferredMediaOfPage(d, 1, &b[0], &b[1], &b[2], &b[3]), MEDIA_ID_INVALID);
    // The marker survives: when no medium is found, the output arguments are left untouched.
    EXPECT_EQ(b[0], -7);
    // Number 0 is the bounding box entry here, and it is refused because neither page 2 nor the
    // document has a box.
    EXPECT_EQ(doc_mediaIsOk(d, 1, 0), 0);
    psfree(d);
  }
  EXPECT_EQ(doc_preferredMediaOfPage(nullptr, 0, &b[0], &b[1], &b[2], &b[3]), MEDIA_ID_INVALID);
  EXPECT_EQ(doc_mediaIsOk(nullptr, 0, 0), 0);
  // Without a document a paper list entry such as Letter is still usable, but the bounding box
  // entry is not.
  EXPECT_EQ(doc_mediaIsOk(nullptr, 0, 1), 1);
}

TEST_F(DocMisc, Orientations) {
  Document d = scan(
      "%!PS-Adobe-3.0\n%%Orientation: Portrait\n%%EndComments\n%%BeginSetup\n"
      "%%PageOrientation: Landscape\n%%EndSetup\n%%Page: 1 1\nX\n"
      "%%Page: 2 2\n%%PageOrientation: Portrait\nX\n");
  // The page orientation given in the setup section outranks the header's Portrait for pages
  // without their own. Page index 7 does not exist and gets the same default.
  EXPECT_EQ(doc_preferredOrientationOfPage(d, 0), ORIENT_LANDSCAPE);
  EXPECT_EQ(doc_preferredOrientationOfPage(d, 1), ORIENT_PORTRAIT);
  EXPECT_EQ(doc_preferredOrientationOfPage(d, 7), ORIENT_LANDSCAPE);
  EXPECT_EQ(doc_preferredOrientationOfPage(nullptr, 0), DSC_NONE);
  psfree(d);

  struct {
    int o, plain, swapped;
  } xt[] = {{ORIENT_PORTRAIT, 0, 0},     {ORIENT_LANDSCAPE, 90, 270}, {ORIENT_SEASCAPE, 270, 90},
            {ORIENT_UPSIDEDOWN, 180, 180}, {ORIENT_AUTOMATIC, -1, -1}, {0, -1, -1}};
  for (const auto &c : xt) {
    // The swap flag only exchanges 90 and 270; values with no fixed angle give -1 either way.
    EXPECT_EQ(doc_convDocOrientToXtOrient(c.o, 0), c.plain);
    EXPECT_EQ(doc_convDocOrientToXtOrient(c.o, 1), c.swapped);
  }
  struct {
    const char *word;
    int o;
  } words[] = {{"automatic", ORIENT_AUTOMATIC},  {"PORTRAIT", ORIENT_PORTRAIT},
               {"Landscape", ORIENT_LANDSCAPE},  {"seascape", ORIENT_SEASCAPE},
               {"upside-down", ORIENT_UPSIDEDOWN}, {"Swap-Landscape", ORIENT_SWAP_LANDSCAPE},
               {"sideways", ORIENT_PORTRAIT},    {nullptr, ORIENT_PORTRAIT}};
  // Unknown words and null fall back to portrait.
  for (const auto &w : words) EXPECT_EQ(doc_convStringToDocOrient(w.word), w.o);
  EXPECT_EQ(doc_compareISOLatin1("\xC4rger", "\xE4RGER"), 0);
  // Both pairs differ by 0x20, but only the first is an upper and lower case letter; D7 and F7 are
  // the multiplication and division signs and must stay distinct.
  EXPECT_NE(doc_compareISOLatin1("\xD7", "\xF7"), 0);
}

}  // namespace
