/*
 * view_calc.h: the arithmetic behind scale, orientation, paper size and
 * panning, kept free of widgets so that it can be checked without a
 * display.
 *
 * Units: lengths of the page are in points, of windows in pixels.  The
 * page widget's resolution values follow its convention: an extent of P
 * points is shown as P * 72 / xdpi pixels.
 */
#ifndef ZQ_VIEWER_VIEW_CALC_H
#define ZQ_VIEWER_VIEW_CALC_H

#include "document/ps.h"

/*
 * view_magnification(v, ascale, W, H, dx, dy, default_xdpi, default_ydpi, mP):
 * The magnification of a scale entry with value `v`: 0 fits the page of
 * dx x dy points into the view of W x H pixels, -1 fits its width, -3
 * its height, -2 is `ascale`, anything else is v itself.  default_xdpi
 * and default_ydpi are the resolution values of magnification 1.
 * Returns 1 and stores the magnification in *mP when it is a finite
 * positive number; returns 0 (and leaves *mP alone) otherwise, e.g. for
 * a view or page of no size, so that the caller keeps the scale it has.
 */
int view_magnification(float v, float ascale, float W, float H, float dx, float dy,
                       float default_xdpi, float default_ydpi, float *mP);

/*
 * view_isWindowScale(v): whether a scale value depends on the window
 * (fit to window, width or height, and the arbitrary magnification,
 * which is recomputed like them).
 */
inline int view_isWindowScale(float v) { return v <= 0.0f; }

/*
 * view_isFitScale(v): whether a scale value fits the page to the view
 * (to window, width or height); its resolution values are rounded up so
 * that the page never comes out a pixel larger than the room it fits.
 */
int view_isFitScale(float v);

/*
 * The orientation the page widget is given: `chosen` is zq_orientation,
 * `old` what is shown, `automatic` whether the document decides and
 * `doc_orientation` what it says for the page (0 when nothing).
 */
typedef struct {
  int orientation; /* ORIENT_PORTRAIT .. ORIENT_UPSIDEDOWN */
  int from_doc;    /* 1 when the document gave it */
  int automatic;   /* the automatic flag afterwards: a user's pick turns it off */
} ViewOrientation;

ViewOrientation view_chooseOrientation(int chosen, int old, int automatic,
                                       int doc_orientation, int fallback);

/*
 * view_chooseMedia(d, filepage, chosen, old, automatic, fallback):
 * The combined media index for file page `filepage` of `d` (NULL: no
 * document): a new pick of the user (`chosen` differs from `old`) when the
 * page can use it; else the bounding box while it is fixed; else the
 * document's wish when `automatic`; else `old` when usable; else
 * `fallback`, an index of the program's paper list (shifted behind the
 * document's own media).  Returns the index; *from_docP and
 * *automaticP tell where it came from and the automatic flag afterwards.
 */
int view_chooseMedia(Document d, int filepage, int chosen, int old, int automatic,
                     int fallback, int *from_docP, int *automaticP);

/*
 * view_mediaBox(d, filepage, media, llxP, llyP, urxP, uryP):
 * The PostScript box of combined media index `media` for the page: the
 * page's bounding box for the bounding-box entry, else 0 0 width-1
 * height-1 of the paper.  Returns 0 and leaves the outputs alone when
 * there is none (no bounding box, index outside both lists).
 */
int view_mediaBox(Document d, int filepage, int media, int *llxP, int *llyP, int *urxP,
                  int *uryP);

/*
 * The panner's slider for a clip report: canvas pw x ph, visible part
 * pvw x pvh at pvx, pvy, in a panner of cw x ch pixels.  Returns 0 when
 * the canvas has no size (nothing to show); sizes are at least 1.
 */
typedef struct {
  int x, y, width, height;
} ViewRect;

int view_sliderGeometry(int cw, int ch, int pw, int ph, int pvw, int pvh, int pvx, int pvy,
                        ViewRect *slider);

/*
 * view_pannerToLayout(pos, range, extent):
 * Where the layout widget goes for a slider at `pos` of its free range
 * `range` when the page is `extent` pixels larger than the view: the
 * negated, rounded share; 0 for a range of 0.
 */
int view_pannerToLayout(int pos, int range, int extent);

/*
 * The pointer history of a page drag along one axis: up to 11 positions,
 * entry 0 the oldest, pos[newest] the last.
 */
typedef struct {
  int pos[11];
  int newest;
} ViewDragAxis;

/* view_dragStart(a, pos): a fresh history holding `pos` only. */
void view_dragStart(ViewDragAxis *a, int pos);

/*
 * view_dragStep(a, pos, stale):
 * Adds the pointer position `pos` and returns the average movement per
 * event over the history (integer division).  The history restarts from
 * its newest entry first when `stale` (the pointer rested) or when the
 * movement reverses, so that old motion does not carry on.
 */
int view_dragStep(ViewDragAxis *a, int pos, int stale);

/*
 * view_dragTarget(p, d, relative, absolute, canvas, visible):
 * The layout position after a drag movement of d pixels: moved by
 * relative * canvas / visible (scrollbar-like) plus absolute (pixel for
 * pixel) times d, against the pointer.  `visible` must not be 0.
 */
int view_dragTarget(int p, int d, double relative, double absolute, int canvas, int visible);

/* Clamped speed factors of a drag: relative 0..100, absolute 0..200. */
double view_clampRelative(double f);
double view_clampAbsolute(double f);

/*
 * view_eyeGuideRect(x, y, nx, ny, clipw, cliph, pagew, pageh, r):
 * The area that was visible before a scroll, in page widget coordinates:
 * (x, y) is the layout widget's position in the clip before the scroll,
 * (nx, ny) the page widget's position in the layout plus its border,
 * clipw x cliph the clip and pagew x pageh the page widget.  Edges that
 * coincide with the page's own are pushed just outside it.
 */
void view_eyeGuideRect(int x, int y, int nx, int ny, int clipw, int cliph, int pagew, int pageh,
                       ViewRect *r);

#endif
