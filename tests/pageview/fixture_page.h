/*
 * fixture_page.h: a two-page document with marks that tell every
 * orientation apart, and where those marks must land in a window.
 *
 * Header-only, shared by the X tests of the page view.
 */
#ifndef ZQ_TESTS_PAGEVIEW_FIXTURE_PAGE_H
#define ZQ_TESTS_PAGEVIEW_FIXTURE_PAGE_H

#include <string>
#include <vector>

// The box does not start at 0 0, so a missing offset shows.
constexpr int kLlx = 100, kLly = 200, kUrx = 299, kUry = 449;

// Page 1: black square at the lower left, red bar at the lower right, blue
// bar at the upper left.  Page 2: a green square in the middle.
inline const char *fixtureDocument() {
  return "%!PS-Adobe-3.0\n"
         "%%BoundingBox: 100 200 299 449\n"
         "%%Pages: 2\n"
         "%%EndComments\n"
         "%%Page: 1 1\n"
         "0 0 0 setrgbcolor 100 200 40 40 rectfill\n"
         "1 0 0 setrgbcolor 250 200 50 30 rectfill\n"
         "0 0 1 setrgbcolor 100 400 30 50 rectfill\n"
         "showpage\n"
         "%%Page: 2 2\n"
         "0 1 0 setrgbcolor 150 300 100 100 rectfill\n"
         "showpage\n"
         "%%EOF\n";
}

struct Mark {
  double px, py;        // a point inside the mark, PostScript points
  unsigned long rgb;    // its colour as 0xRRGGBB
};

// Points of page 1, one per mark plus one on the white paper.
constexpr Mark kPage1Marks[] = {
    {120, 220, 0x000000}, {275, 215, 0xff0000}, {115, 425, 0x0000ff}, {200, 325, 0xffffff}};
constexpr Mark kPage2Marks[] = {{200, 350, 0x00ff00}, {120, 220, 0xffffff}};

// Window pixel of a PostScript point for a window that shows the box at
// `scale` pixels per point, worked out by hand for each orientation.
inline void fixtureToWindow(int orientation, double px, double py, double scale, int *wx, int *wy) {
  double x = px - kLlx, y = py - kLly;
  double w = kUrx - kLlx + 1, h = kUry - kLly + 1;
  double u, v;
  switch (orientation) {
    case 90: u = y; v = x; break;            // PostScript y to the right, x down
    case 180: u = w - x; v = y; break;       // upside down
    case 270: u = h - y; v = w - x; break;   // y to the left, x up
    default: u = x; v = h - y; break;
  }
  *wx = static_cast<int>(u * scale);
  *wy = static_cast<int>(v * scale);
}

// A one-page document for any box: black marks that tell every orientation
// apart and reach the edges of the box, among them a thin vertical line, so
// that a wrong row stride, a cut column or an offset shows anywhere on the
// page.  Sizes are in window pixels at one pixel per point.
struct BoxPage {
  int llx, lly, urx, ury;
  int width() const { return urx - llx + 1; }
  int height() const { return ury - lly + 1; }

  struct Rect { int x0, y0, x1, y1; };  // relative to the box, points
  std::vector<Rect> marks() const {
    int w = width(), h = height();
    return {{0, 0, 40, 40},            // lower left square
            {w - 20, h - 20, w, h},    // upper right square
            {w - 60, 0, w, 12},        // bar along the lower right
            {0, h - 10, 50, h},        // bar along the upper left
            {w / 2 - 1, 0, w / 2 + 2, h}};  // the line that shows a shear
  }

  std::string document() const {
    std::string s = "%!PS-Adobe-3.0\n%%BoundingBox: " + std::to_string(llx) + " " +
                    std::to_string(lly) + " " + std::to_string(urx) + " " + std::to_string(ury) +
                    "\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n0 setgray\n";
    for (const Rect &r : marks())
      s += std::to_string(llx + r.x0) + " " + std::to_string(lly + r.y0) + " " +
           std::to_string(r.x1 - r.x0) + " " + std::to_string(r.y1 - r.y0) + " rectfill\n";
    return s + "showpage\n%%EOF\n";
  }

  // The window's size in an orientation.
  void windowSize(int orientation, int *w, int *h) const {
    bool swap = orientation == 90 || orientation == 270;
    *w = swap ? height() : width();
    *h = swap ? width() : height();
  }

  // Whether window pixel (u, v) is black (1) or white (0); -1 within a
  // pixel of a mark's edge, where rounding may go either way.
  int ink(int orientation, int u, int v) const {
    double cu = u + 0.5, cv = v + 0.5, x, y;
    int w = width(), h = height();
    switch (orientation) {  // the inverse of fixtureToWindow
      case 90: x = cv; y = cu; break;
      case 180: x = w - cu; y = cv; break;
      case 270: x = w - cv; y = h - cu; break;
      default: x = cu; y = h - cv; break;
    }
    int result = 0;
    for (const Rect &r : marks()) {
      // Edges on the border of the box are exact: the page ends there.
      double x0 = r.x0 == 0 ? -2 : r.x0, x1 = r.x1 == w ? w + 2 : r.x1;
      double y0 = r.y0 == 0 ? -2 : r.y0, y1 = r.y1 == h ? h + 2 : r.y1;
      bool in_x = x > x0 + 1 && x < x1 - 1, in_y = y > y0 + 1 && y < y1 - 1;
      bool near_x = x > x0 - 1 && x < x1 + 1, near_y = y > y0 - 1 && y < y1 + 1;
      if (in_x && in_y) return 1;
      if (near_x && near_y) result = -1;
    }
    return result;
  }
};

#endif
