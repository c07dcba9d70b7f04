/*
 * fixture_page.h: a two-page document with marks that tell every
 * orientation apart, and where those marks must land in a window.
 *
 * Header-only, shared by the X tests of the page view.
 */
#ifndef ZQ_TESTS_PAGEVIEW_FIXTURE_PAGE_H
#define ZQ_TESTS_PAGEVIEW_FIXTURE_PAGE_H

#include <string>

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

#endif
