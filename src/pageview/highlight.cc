/*
 * highlight.cc: boxes of the page shown inverted over it.
 *
 * The boxes are kept in PostScript points and turned into window pixels
 * each time they are drawn, so they follow every scale and orientation.
 * They are inverted (exclusive-or) into the window only, never into the
 * page's pixmap: taking them away is repainting the window from that
 * pixmap, or inverting again where there is none.
 */
#include <cmath>
#include <cstring>

#include "pageview/QuarnetP.h"

namespace {

// The window rectangle of a box, one pixel of margin around it.
bool boxArea(QuarnetWidget q, const QuarnetBox &b, XRectangle *r) {
  QuarnetReturnStruct a;
  QuarnetGetAreaOfBB((Widget)q, static_cast<int>(std::floor(b.llx)),
                     static_cast<int>(std::floor(b.lly)), static_cast<int>(std::ceil(b.urx)),
                     static_cast<int>(std::ceil(b.ury)), &a);
  int x = a.psx - 1, y = a.psy - 1, w = a.width + 2, h = a.height + 2;
  const int cw = q->core.width, ch = q->core.height;
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (x + w > cw) w = cw - x;
  if (y + h > ch) h = ch - y;
  if (w <= 0 || h <= 0) return false;
  r->x = static_cast<short>(x);
  r->y = static_cast<short>(y);
  r->width = static_cast<unsigned short>(w);
  r->height = static_cast<unsigned short>(h);
  return true;
}

// Inverts every box, within the clip when its width is not 0.
void invert(QuarnetWidget q, const XRectangle *clip) {
  Widget w = (Widget)q;
  Display *dpy = XtDisplay(w);
  // A GC of our own: the widget's are shared and must not be clipped.
  XGCValues values;
  values.function = GXxor;
  values.foreground = q->core.background_pixel;
  values.graphics_exposures = False;
  GC gc = XCreateGC(dpy, XtWindow(w), GCFunction | GCForeground | GCGraphicsExposures, &values);
  // Boxes that overlap would cancel out where they meet: each pixel is
  // inverted once, through a region of their union.
  Region region = XCreateRegion();
  for (int i = 0; i < q->quarnet.num_highlights; i++) {
    XRectangle r;
    if (boxArea(q, q->quarnet.highlights[i], &r)) XUnionRectWithRegion(&r, region, region);
  }
  Region clipped = XCreateRegion();
  if (clip) {
    XUnionRectWithRegion(const_cast<XRectangle *>(clip), clipped, clipped);
    XIntersectRegion(region, clipped, region);
  }
  XSetRegion(dpy, gc, region);
  XFillRectangle(dpy, XtWindow(w), gc, 0, 0, q->core.width, q->core.height);
  XFreeGC(dpy, gc);
  XDestroyRegion(clipped);
  XDestroyRegion(region);
}

}  // namespace

void QuarnetHighlightsRefresh(QuarnetWidget q, int x, int y, unsigned width, unsigned height) {
  Widget w = (Widget)q;
  QuarnetPart *p = &q->quarnet;
  if (!XtIsRealized(w) || !p->num_highlights || p->busy) return;
  if (width && height) {
    XRectangle clip = {static_cast<short>(x), static_cast<short>(y),
                       static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
    invert(q, &clip);
  } else {
    invert(q, nullptr);
  }
  p->highlights_drawn = True;
}

void QuarnetHighlightsFree(QuarnetWidget q) {
  XtFree(reinterpret_cast<char *>(q->quarnet.highlights));
  q->quarnet.highlights = nullptr;
  q->quarnet.num_highlights = 0;
  q->quarnet.highlights_drawn = False;
}

void QuarnetSetHighlights(Widget w, const QuarnetBox *boxes, int n) {
  QuarnetWidget q = (QuarnetWidget)w;
  QuarnetPart *p = &q->quarnet;
  if (n < 0) n = 0;
  if (!n && !p->num_highlights) return;
  if (p->highlights_drawn && XtIsRealized(w)) {
    if (!QuarnetRestoreWindow(q, 0, 0, q->core.width, q->core.height)) invert(q, nullptr);
  }
  QuarnetHighlightsFree(q);
  if (n) {
    p->highlights = reinterpret_cast<QuarnetBox *>(XtMalloc(static_cast<Cardinal>(n * sizeof(QuarnetBox))));
    memcpy(p->highlights, boxes, static_cast<size_t>(n) * sizeof(QuarnetBox));
    p->num_highlights = n;
    QuarnetHighlightsRefresh(q, 0, 0, 0, 0);
  }
}
