/*
 * zoom.h: zoom windows.
 *
 * A zoom window shows a rectangle of the page that the main window
 * shows, magnified, in a top-level window of its own.  It has its own
 * page widget and interpreter, which draws that one page once and is
 * then stopped (the message callback does that on "Page"); what was drawn
 * stays until the window is closed by its "dismiss" button, the Q key or
 * the window manager.  Zoom windows do not follow the main window's page,
 * scale or file changes.  Any number may be open at once; each counts in
 * num_quarnets while its page widget lives.
 */
#ifndef ZQ_MENUS_ZOOM_H
#define ZQ_MENUS_ZOOM_H

#include "pageview/Quarnet.h"
#include "widgets/xaw.h"

/* Widget names of a zoom window, for resource files. */
extern const char *zoom_popup;   /* "zoomPopup", the top-level shell */
extern const char *zoom_control; /* "zoomControl", its layout widget */
extern const char *zoom_page;    /* "page", the page widget */
extern const char *zoom_dismiss; /* "dismiss", the close button */

/*
 * zoom_createZoom(w, p):
 * Opens a zoom window.  In *p, psx and psy are the lower left corner and
 * width and height the extent (points) of the rectangle of the current
 * page, xdpi and ydpi the zoom view's scale (page widget convention: P
 * points are shown as P * 72 / xdpi pixels).  `w`, the page widget the
 * rectangle was chosen on, is not used.  Nothing happens when no
 * document is open, when the document file cannot be examined or has
 * changed on disk since it was read, or when p is NULL.  The window appears centred over the part of
 * the main page it magnifies.
 */
void zoom_createZoom(Widget w, QuarnetReturnStruct *p);

/* The rectangle and page widget settings of one zoom window. */
typedef struct {
  int llx, lly, urx, ury;                     /* points, inside the page box */
  int bottom_margin, left_margin, right_margin, top_margin; /* to the page box */
  long lxdpi, lydpi;                          /* thousandths */
} ZoomGeometry;

/*
 * zoom_computeGeometry(p, bbox, orientation, g):
 * The rectangle of *p (see zoom_createZoom) moved into the page box
 * bbox = {llx, lly, urx, ury} of the main page widget (a rectangle
 * larger than the box becomes the box), the margins from it to the box,
 * and the scale p->xdpi, p->ydpi in thousandths, raised or lowered where
 * needed so that the page widget's size at `orientation` (degrees, the
 * page widget's) stays within 1 to 32767 pixels each way.  The rectangle
 * is at least one point wide and high.  No display needed.
 */
void zoom_computeGeometry(const QuarnetReturnStruct *p, const int bbox[4], int orientation,
                          ZoomGeometry *g);

#endif
