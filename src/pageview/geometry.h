/*
 * geometry.h: page geometry of the page view, free of X.
 *
 * A page view shows the PostScript rectangle (llx, lly)-(urx, ury), in
 * points, turned by an orientation in degrees, at a scale given as xdpi and
 * ydpi: an extent of P points takes P * 72 / xdpi pixels (72 shows one
 * point per pixel).  These functions turn that into a window size and
 * convert between window pixels (origin top left) and PostScript points
 * (origin bottom left).  The page widget calls them with its resources and
 * its window size; they keep no state.
 */
#ifndef ZQ_PAGEVIEW_GEOMETRY_H
#define ZQ_PAGEVIEW_GEOMETRY_H

/* What the geometry depends on; mirrors the widget's resources. */
struct PageGeometry {
  int orientation;          /* degrees: 0, 90, 180, 270; others count as 0 */
  float xdpi, ydpi;         /* scale, see above */
  int llx, lly, urx, ury;   /* shown box, points */
};

/* Orientation codes of the coordinate functions. */
enum {
  GEOMETRY_PORTRAIT = 1,     /* 0 degrees */
  GEOMETRY_UPSIDEDOWN = 2,   /* 180 */
  GEOMETRY_LANDSCAPE = 4,    /* 90: window axes exchanged */
  GEOMETRY_SEASCAPE = 8      /* 270: window axes exchanged */
};

/* The code of an orientation in degrees; anything unknown is portrait. */
int geometry_orientCode(int orientation);

/*
 * Horizontal and vertical extent of the box in points as it lies in the
 * window (swapped for 90 and 270), each at least 1.
 */
void geometry_extents(const PageGeometry *g, int *horizontal, int *vertical);

/*
 * Resolution in dots per inch that shows the box in a window of the given
 * size, as the interpreter is told: size * 72 / extent, in single precision.
 */
void geometry_resolution(const PageGeometry *g, int width, int height, float *xres, float *yres);

/*
 * The window size for the box.  *width and *height come in as the sizes
 * proposed for the window and go out as the result, clamped to 1..65535.
 * A free dimension is computed from the scale; when a dimension is fixed,
 * the scale follows the window's current size (core_width, core_height)
 * along it, and a free dimension keeps the ratio of xdpi to ydpi, so g's
 * xdpi and ydpi may change.  Returns whether either dimension differs from
 * what came in.
 */
bool geometry_computeSize(PageGeometry *g, bool xfree, bool yfree, int core_width, int core_height,
                          int *width, int *height);

/*
 * The orientation code *o, the window point (x, y) with its axes exchanged
 * for codes 4 and 8 (*xo, *yo), and the last pixel index along each of the
 * exchanged axes (*wo, *ho), each at least 1.  Any output pointer may be
 * null.
 */
void geometry_orientCoords(const PageGeometry *g, int win_width, int win_height, int x, int y,
                           int *xo, int *yo, int *wo, int *ho, int *o);

/*
 * PostScript values at the window's edges along the (exchanged) axes for
 * code o: left and right along the first axis, top and bottom along the
 * second.
 */
void geometry_cornersPS(const PageGeometry *g, int o, int *left, int *right, int *top, int *bottom);

/* Window pixel to PostScript point, for a window of the given size. */
void geometry_coordsXtoPS(const PageGeometry *g, int win_width, int win_height, int x, int y,
                          int *psx, int *psy);

/*
 * PostScript point to window pixel.  A box without width or height along
 * an axis maps every point to 0 on that axis.
 */
void geometry_coordsPStoX(const PageGeometry *g, int win_width, int win_height, int psx, int psy,
                          int *x, int *y);

/*
 * The PostScript box of the window rectangle with corners (x1, y1) and
 * (x2, y2): its smaller corner in *psx, *psy and its size in points
 * (|difference| + 1) in *width, *height.
 */
void geometry_bbOfArea(const PageGeometry *g, int win_width, int win_height, int x1, int y1, int x2,
                       int y2, int *psx, int *psy, int *width, int *height);

/*
 * The window rectangle of the PostScript box with corners (psx1, psy1) and
 * (psx2, psy2): its smaller corner in *x, *y and its size in pixels in
 * *width, *height.
 */
void geometry_areaOfBB(const PageGeometry *g, int win_width, int win_height, int psx1, int psy1,
                       int psx2, int psy2, int *x, int *y, int *width, int *height);

#endif
