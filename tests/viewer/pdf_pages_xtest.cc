/*
 * pdf_pages_xtest.cc: PDF pages that turn themselves (/Rotate) look in
 * the viewer as Ghostscript itself draws them, in every orientation the
 * user picks, with the viewer inside the test process and the real
 * interpreter.
 */
#include "support/xserver.h"

#include <X11/Xutil.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/ps.h"
#include "support/viewer_support.h"
#include "widgets/xaw.h"
#include "viewer/scale_orient.h"
#include "viewer/viewer_start.h"

namespace {

int widthOf(Widget w) {
  Dimension d = 0;
  XtVaGetValues(w, XtNwidth, &d, nullptr);
  return d;
}
int heightOf(Widget w) {
  Dimension d = 0;
  XtVaGetValues(w, XtNheight, &d, nullptr);
  return d;
}

// A page of 300 x 400 points: heavy text, a thick diagonal and a block in
// one corner, all turned by `turn` degrees, so that the text decides how
// the PDF writer rotates the page.
std::string turnedPage(int n, int turn) {
  char buf[1024];
  snprintf(buf, sizeof buf,
           "%%%%Page: %d %d\n<< /PageSize [300 400] >> setpagedevice\n"
           "gsave %s\n/Helvetica-Bold findfont 30 scalefont setfont\n"
           "20 %d moveto (Page %d text) show 20 %d moveto (more words) show\n"
           "20 %d moveto (and more) show\n"
           "12 setlinewidth 0 0 moveto %d %d lineto stroke\n"
           "0 0 60 30 rectfill grestore\nshowpage\n",
           n, n,
           turn == 90 ? "300 0 translate 90 rotate" : turn == -90 ? "0 400 translate -90 rotate"
                                                              : "",
           turn ? 240 : 340, n, turn ? 200 : 300, turn ? 160 : 260, turn ? 400 : 300,
           turn ? 300 : 400);
  return buf;
}

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned> px;  // 0xRRGGBB
  unsigned at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// A binary PPM file as an image.
Image readPpm(const std::string &path) {
  Image img;
  std::string data = readFile(path);
  // "P6", width, height, maximum: white space apart, "#" comments between.
  std::vector<int> fields;
  size_t at = 2;
  while (fields.size() < 3 && at < data.size()) {
    if (data[at] == '#') {
      at = data.find('\n', at);
      if (at == std::string::npos) return {};
    } else if (isdigit(static_cast<unsigned char>(data[at]))) {
      fields.push_back(atoi(data.c_str() + at));
      while (at < data.size() && isdigit(static_cast<unsigned char>(data[at]))) ++at;
      continue;
    }
    ++at;
  }
  if (data.compare(0, 2, "P6") != 0 || fields.size() < 3) return {};
  img.w = fields[0];
  img.h = fields[1];
  const int maxval = fields[2];
  ++at;  // the one white space after the maximum
  if (maxval != 255 || data.size() < at + 3u * img.w * img.h) return {};
  for (int i = 0; i < img.w * img.h; ++i, at += 3)
    img.px.push_back((unsigned char)data[at] << 16 | (unsigned char)data[at + 1] << 8 |
                     (unsigned char)data[at + 2]);
  return img;
}

// `img` turned clockwise by `degrees` (0, 90, 180, 270).
Image turned(const Image &img, int degrees) {
  Image t;
  const bool swap = degrees == 90 || degrees == 270;
  t.w = swap ? img.h : img.w;
  t.h = swap ? img.w : img.h;
  for (int y = 0; y < t.h; ++y)
    for (int x = 0; x < t.w; ++x)
      t.px.push_back(degrees == 90    ? img.at(y, img.h - 1 - x)
                     : degrees == 180 ? img.at(img.w - 1 - x, img.h - 1 - y)
                     : degrees == 270 ? img.at(img.w - 1 - y, x)
                                      : img.at(x, y));
  return t;
}

bool dark(unsigned p) { return ((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff)) < 3 * 128; }

// Share of the pixels that are dark in one image and light in the other,
// over both images laid on each other at their top left corners; a
// difference in size counts as difference.
double mismatch(const Image &a, const Image &b) {
  if (abs(a.w - b.w) > 2 || abs(a.h - b.h) > 2) return 1.0;
  const int w = std::min(a.w, b.w), h = std::min(a.h, b.h);
  long differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) differ += dark(a.at(x, y)) != dark(b.at(x, y));
  return static_cast<double>(differ) / (static_cast<double>(w) * h);
}

double ink(const Image &a) {
  long n = 0;
  for (unsigned p : a.px) n += dark(p);
  return a.px.empty() ? 0 : static_cast<double>(n) / static_cast<double>(a.px.size());
}

class PdfPagesTest : public viewer_support::DirTest {
 protected:
  PdfPagesTest() : DirTest("pdfpages") {}

  bool pump(const std::function<bool()> &done, int timeout_ms = 10000) {
    return viewer_start::pump(done, timeout_ms);
  }
  void settle() {
    pump([] { return false; }, 150);
    ASSERT_TRUE(pump([] { return !QuarnetIsBusy(page); }, 15000));
    pump([] { return false; }, 150);
  }

  // What the main page widget shows, whole.
  Image shown() {
    XSync(zq_display, False);
    Image img;
    img.w = widthOf(page);
    img.h = heightOf(page);
    XImage *x = XGetImage(zq_display, XtWindow(page), 0, 0, static_cast<unsigned>(img.w),
                          static_cast<unsigned>(img.h), AllPlanes, ZPixmap);
    if (!x) return {};
    for (int y = 0; y < img.h; ++y)
      for (int i = 0; i < img.w; ++i)
        img.px.push_back(static_cast<unsigned>(XGetPixel(x, i, y) & 0xffffff));
    XDestroyImage(x);
    return img;
  }
};

// Pixels of a page that differ from Ghostscript's own rendering, rotated
// as the orientation picked says: at most this share (edges of strokes
// and glyphs may round either way).
const double kTolerance = 0.01;

TEST_F(PdfPagesTest, TurnedPagesLookAsGhostscriptDrawsThemInEveryOrientation) {
  if (!viewer_start::startOnce({"-xrm", "ZQ*Quarnet.background: white"}, home,
                                 viewer_start::countMainPages))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  struct {
    const char *name;
    std::vector<int> turns;  // of the text of each page
    std::vector<const char *> rotate;  // what the PDF must say
  } docs[] = {
      {"rotated", {90, 90}, {"/Rotate 90"}},
      {"mixed", {0, 90, -90}, {"/Rotate 0", "/Rotate 90", "/Rotate 270"}},
  };
  for (const auto &d : docs) {
    SCOPED_TRACE(d.name);
    std::string ps = "%!PS-Adobe-3.0\n%%Pages: " + std::to_string(d.turns.size()) +
                     "\n%%EndComments\n";
    for (size_t i = 0; i < d.turns.size(); ++i) ps += turnedPage(static_cast<int>(i) + 1, d.turns[i]);
    ps += "%%EOF\n";
    std::string src = writeDoc(std::string(d.name) + ".ps", ps);
    std::string pdf = dir + "/" + d.name + ".pdf";
    CommandResult r = runCommand({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER",
                                  "-sDEVICE=pdfwrite", "-dCompressPages=false",
                                  "-sOutputFile=" + pdf, src});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string bytes = readFile(pdf);
    for (const char *rot : d.rotate) ASSERT_NE(bytes.find(rot), std::string::npos) << rot;

    ASSERT_TRUE(viewer_start::openDocument(pdf)) << "no page drawn for " << pdf;
    settle();
    // Ghostscript at the viewer's resolution: the first page is 300 points wide
    // or, turned, high.
    const bool first_turned = d.turns[0] != 0;
    const double xdpi = 72.0 * widthOf(page) / (first_turned ? 400 : 300);
    const double ydpi = 72.0 * heightOf(page) / (first_turned ? 300 : 400);
    char res[64];
    snprintf(res, sizeof res, "-r%.3fx%.3f", xdpi, ydpi);
    r = runCommand({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=ppmraw", res,
                    "-sOutputFile=" + dir + "/" + d.name + "-%d.ppm", pdf});
    ASSERT_EQ(r.status, 0) << r.err;

    // Automatic first, then each pick of the user (which turns automatic off).
    struct {
      int code, degrees;
      const char *what;
    } picks[] = {{0, 0, "automatic"},
                 {ORIENT_PORTRAIT, 0, "portrait"},
                 {ORIENT_LANDSCAPE, 90, "landscape"},
                 {ORIENT_UPSIDEDOWN, 180, "upside-down"},
                 {ORIENT_SEASCAPE, 270, "seascape"}};
    for (const auto &pick : picks) {
      if (pick.code) {
        cb_setOrientation(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(pick.code)),
                          nullptr);
        settle();
      }
      for (size_t i = 0; i < d.turns.size(); ++i) {
        show_page(static_cast<int>(i), nullptr);
        settle();
        Image want = turned(readPpm(dir + "/" + d.name + "-" + std::to_string(i + 1) + ".ppm"),
                            pick.degrees);
        ASSERT_GT(ink(want), 0.08) << "page " << i + 1;
        Image got = shown();
        EXPECT_LE(mismatch(got, want), kTolerance)
            << pick.what << ", page " << i + 1 << ": shown " << got.w << "x" << got.h
            << ", Ghostscript " << want.w << "x" << want.h;
      }
    }
    // Back to automatic for the next document.
    cb_setOrientation(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(ORIENT_AUTOMATIC)),
                      nullptr);
    settle();
    for (size_t i = 0; i < d.turns.size(); ++i)
      unlink((dir + "/" + d.name + "-" + std::to_string(i + 1) + ".ppm").c_str());
  }
}

}  // namespace
