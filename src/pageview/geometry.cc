/*
 * geometry.cc: page geometry of the page view, free of X.
 */
#include "pageview/geometry.h"

#include <cstdlib>

namespace {

// Callers add 0.5 before the call, so the truncating cast rounds to nearest: 441.14 becomes 441.
// Infinity, from a division by a zero scale, ends as 65535.
int clampDimension(double v) {
  if (!(v >= 1.0)) return 1;  // also catches NaN from a zero scale
  // Both limits must be applied before the cast, because converting a double that does not fit an
  // int is undefined.
  if (v > 65535.0) return 65535;
  return static_cast<int>(v);
}

}  // namespace

// The degrees are matched exactly and not reduced modulo 360, so 360 and -90 both give portrait.
// geometry_extents tests 90 and 270 itself; a new angle has to be added in both places.
int geometry_orientCode(int orientation) {
  switch (orientation) {
    case 90: return GEOMETRY_LANDSCAPE;
    case 180: return GEOMETRY_UPSIDEDOWN;
    case 270: return GEOMETRY_SEASCAPE;
    default: return GEOMETRY_PORTRAIT;
  }
}

// Both edges of the box count, hence the + 1: llx 0 and urx 611 give 612 points. An empty or
// reversed box gives 1, which lets callers divide by the result.
void geometry_extents(const PageGeometry *g, int *horizontal, int *vertical) {
  int h, v;
  if (g->orientation == 90 || g->orientation == 270) {
    h = g->ury - g->lly + 1;
    v = g->urx - g->llx + 1;
  } else {
    h = g->urx - g->llx + 1;
    v = g->ury - g->lly + 1;
  }
  *horizontal = h < 1 ? 1 : h;
  *vertical = v < 1 ? 1 : v;
}

// A window 850 pixels wide over an extent of 612 points gives 850 * 72 / 612 = 100 dpi. The two
// axes are computed apart, so they differ when the window does not have the proportions of the
// box.
void geometry_resolution(const PageGeometry *g, int width, int height, float *xres, float *yres) {
  int h, v;
  geometry_extents(g, &h, &v);
  *xres = static_cast<float>(width) * 72.0f / static_cast<float>(h);
  *yres = static_cast<float>(height) * 72.0f / static_cast<float>(v);
}

// With both dimensions free the scale stays and the size follows: 612 points at 100 dpi give 441
// pixels. With only the width free, a window 1188 high over 792 points sets ydpi to 48; equal
// resolutions make xdpi 48 too, and 612 points then need 918 pixels. With both fixed, the proposed
// size is kept and only the scale changes.
bool geometry_computeSize(PageGeometry *g, bool xfree, bool yfree, int core_width, int core_height,
                          int *width, int *height) {
  int h, v;
  geometry_extents(g, &h, &v);
  // Starting from the proposed sizes lets a fixed dimension go back to the caller as it came in.
  int w = *width, ht = *height;
  if (xfree && yfree) {
    w = clampDimension(h * 72.0 / g->xdpi + 0.5);
    ht = clampDimension(v * 72.0 / g->ydpi + 0.5);
  } else {
    // A fixed dimension takes its scale from the window as it is now.
    double cw = core_width > 0 ? core_width : 1, ch = core_height > 0 ? core_height : 1;
    // The 72.0 of a free axis is a placeholder; the branch below replaces it with a value derived
    // from the other axis.
    double x = xfree ? 72.0 : h * 72.0 / cw;
    double y = yfree ? 72.0 : v * 72.0 / ch;
    if (xfree) {
      // This needs the old xdpi and ydpi for their ratio, so g must not be updated before this
      // point.
      x = y * g->xdpi / g->ydpi;
      w = clampDimension(h * 72.0 / x + 0.5);
    } else if (yfree) {
      y = x * g->ydpi / g->xdpi;
      ht = clampDimension(v * 72.0 / y + 0.5);
    }
    g->xdpi = static_cast<float>(x);
    g->ydpi = static_cast<float>(y);
  }
  // The comparison has to come before the results overwrite *width and *height, which still hold
  // the proposal here.
  bool changed = w != *width || ht != *height;
  *width = w;
  *height = ht;
  return changed;
}

// The first axis returned is the one along which PostScript x runs: window x for portrait and
// upside-down, window y for the other two. geometry_cornersPS uses the same convention, so the two
// must change together.
void geometry_orientCoords(const PageGeometry *g, int win_width, int win_height, int x, int y,
                           int *xo, int *yo, int *wo, int *ho, int *o) {
  int code = geometry_orientCode(g->orientation);
  bool swap = code == GEOMETRY_LANDSCAPE || code == GEOMETRY_SEASCAPE;
  // The last pixel index, not the size, is the divisor in the conversions, so the last pixel falls
  // exactly on the far edge of the box. The minimum of 1 set below keeps a window one pixel wide
  // from causing a division by zero.
  int w = (swap ? win_height : win_width) - 1, h = (swap ? win_width : win_height) - 1;
  if (xo) *xo = swap ? y : x;
  if (yo) *yo = swap ? x : y;
  if (wo) *wo = w < 1 ? 1 : w;
  if (ho) *ho = h < 1 ? 1 : h;
  if (o) *o = code;
}

// Reversed directions are expressed by exchanging the low and high edges, so right - left or
// bottom - top may be negative. The conversions rely on that sign and need no case for each
// orientation.
void geometry_cornersPS(const PageGeometry *g, int o, int *left, int *right, int *top, int *bottom) {
  switch (o) {
    // PostScript x grows down the window and y grows to the right, so the lower left corner of the
    // box lies at the window's top left.
    case GEOMETRY_LANDSCAPE:
      *left = g->llx; *right = g->urx; *top = g->lly; *bottom = g->ury;
      break;
    case GEOMETRY_UPSIDEDOWN:
      *left = g->urx; *right = g->llx; *top = g->lly; *bottom = g->ury;
      break;
    // Both directions are the reverse of landscape: the upper right corner of the box lies at the
    // window's top left.
    case GEOMETRY_SEASCAPE:
      *left = g->urx; *right = g->llx; *top = g->ury; *bottom = g->lly;
      break;
    // Window y grows downwards and PostScript y upwards, so the top edge is ury.
    default:
      *left = g->llx; *right = g->urx; *top = g->ury; *bottom = g->lly;
      break;
  }
}

// Interpolates linearly between the edge values. In portrait, a 613 by 793 window over the box (0,
// 0)-(612, 792) maps pixel (100, 92) to the point (100, 700). Pixels outside the window are not
// clamped but extrapolated beyond the box.
void geometry_coordsXtoPS(const PageGeometry *g, int win_width, int win_height, int x, int y,
                          int *psx, int *psy) {
  int xo, yo, w, h, o, left, right, top, bottom;
  geometry_orientCoords(g, win_width, win_height, x, y, &xo, &yo, &w, &h, &o);
  geometry_cornersPS(g, o, &left, &right, &top, &bottom);
  float fx = static_cast<float>(left) + static_cast<float>(xo) * static_cast<float>(right - left) /
                                            static_cast<float>(w);
  float fy = static_cast<float>(top) + static_cast<float>(yo) * static_cast<float>(bottom - top) /
                                           static_cast<float>(h);
  *psx = static_cast<int>(static_cast<double>(fx) + 0.5);
  *psy = static_cast<int>(static_cast<double>(fy) + 0.5);
}

// Runs the interpolation of geometry_coordsXtoPS backwards, then undoes the exchange of axes. Both
// directions round to whole numbers, so a round trip need not return the starting pixel when the
// scale is not one to one.
void geometry_coordsPStoX(const PageGeometry *g, int win_width, int win_height, int psx, int psy,
                          int *x, int *y) {
  int w, h, o, left, right, top, bottom;
  geometry_orientCoords(g, win_width, win_height, 0, 0, nullptr, nullptr, &w, &h, &o);
  geometry_cornersPS(g, o, &left, &right, &top, &bottom);
  int a = 0, b = 0;
  // The differences share their sign for a point inside the box, even on a reversed axis:
  // upside-down with left 612, right 0 and w 612, psx 512 gives -100 * 612 / -612 = 100.
  if (right != left)
    a = static_cast<int>(static_cast<double>(static_cast<float>(psx - left) * static_cast<float>(w) /
                                             static_cast<float>(right - left)) + 0.5);
  if (bottom != top)
    b = static_cast<int>(static_cast<double>(static_cast<float>(psy - top) * static_cast<float>(h) /
                                             static_cast<float>(bottom - top)) + 0.5);
  // a was measured along the first axis, which is window y for these two codes.
  bool swap = o == GEOMETRY_LANDSCAPE || o == GEOMETRY_SEASCAPE;
  *x = swap ? b : a;
  *y = swap ? a : b;
}

// The corners may come in any order, and a turned page can reverse them again, so the smaller
// values are picked after the conversion. Two equal corners give a box of 1 by 1.
void geometry_bbOfArea(const PageGeometry *g, int win_width, int win_height, int x1, int y1, int x2,
                       int y2, int *psx, int *psy, int *width, int *height) {
  int px1, py1, px2, py2;
  geometry_coordsXtoPS(g, win_width, win_height, x1, y1, &px1, &py1);
  geometry_coordsXtoPS(g, win_width, win_height, x2, y2, &px2, &py2);
  *psx = px1 < px2 ? px1 : px2;
  *psy = py1 < py2 ? py1 : py2;
  *width = abs(px1 - px2) + 1;
  *height = abs(py1 - py2) + 1;
}

// Two opposite corners are enough because the page turns in steps of 90 degrees, which keeps the
// sides parallel to the window. In portrait the lower left corner of the box has the larger window
// y, so the minimum has to be taken in pixels.
void geometry_areaOfBB(const PageGeometry *g, int win_width, int win_height, int psx1, int psy1,
                       int psx2, int psy2, int *x, int *y, int *width, int *height) {
  int x1, y1, x2, y2;
  geometry_coordsPStoX(g, win_width, win_height, psx1, psy1, &x1, &y1);
  geometry_coordsPStoX(g, win_width, win_height, psx2, psy2, &x2, &y2);
  *x = x1 < x2 ? x1 : x2;
  *y = y1 < y2 ? y1 : y2;
  *width = abs(x1 - x2) + 1;
  *height = abs(y1 - y2) + 1;
}
