/*
 * view_calc.cc: the arithmetic behind scale, orientation, paper size and
 * panning.
 */
#include "viewer/view_calc.h"

#include <algorithm>
#include <cmath>

#include "document/doc_misc.h"
#include "document/media.h"

// Works back from P * 72 / xdpi pixels for P points. With both default resolutions 72, a 600 x 800
// point page in a 900 x 800 view gives 900 / 600 = 1.5 for the width and 1 for the height: v = -1
// yields 1.5, v = 0 takes the smaller value, 1.
int view_magnification(float v, float ascale, float W, float H, float dx, float dy,
                       float default_xdpi, float default_ydpi, float *mP) {
  double m;
  // W / dx stays a single-precision division, as the rest of the viewer
  // computes page sizes; the result is kept in single precision.
  if (v == 0.0f)
    m = std::min(W / dx / 72.0 * default_xdpi, H / dy / 72.0 * default_ydpi);
  else if (std::fabs(v + 1.0) <= 0.001)
    m = W / dx / 72.0 * default_xdpi;
  else if (std::fabs(v + 3.0) <= 0.001)
    m = H / dy / 72.0 * default_ydpi;
  else if (std::fabs(v + 2.0) <= 0.001)
    m = ascale;
  else
    m = v;
  const float mf = static_cast<float>(m);
  // Tested after the narrowing, since a double can become infinite or 0 as a float. For a width
  // fit, dx = 0 gives infinity (NaN if W is 0 too) and W = 0 gives 0; each of them ends here.
  if (!std::isfinite(mf) || !(mf > 0.0f)) return 0;
  *mP = mf;
  return 1;
}

// Uses the same tolerances as view_magnification, so that both agree on what a fit is. -2 is left
// out: it stands for a given magnification, not for a fit.
int view_isFitScale(float v) {
  return v == 0.0f || std::fabs(v + 1.0) <= 0.001 || std::fabs(v + 3.0) <= 0.001;
}

ViewOrientation view_chooseOrientation(int chosen, int old, int automatic, int doc_orientation,
                                       int fallback) {
  ViewOrientation r = {0, 0, automatic};
  // A difference between chosen and old is what marks a user's pick. It goes before the document's
  // wish, even while automatic is set.
  if (chosen != old) {
    r.orientation = chosen;
    r.automatic = 0;
  } else if (automatic && doc_orientation) {
    r.orientation = doc_orientation;
    r.from_doc = 1;
  }
  // 0 means that nothing was decided; what is shown then stays. The range test comes after this,
  // so an old value out of range is replaced by the fallback too.
  if (!r.orientation) r.orientation = old;
  if (r.orientation < ORIENT_PORTRAIT || r.orientation > ORIENT_UPSIDEDOWN)
    r.orientation = fallback;
  return r;
}

int view_chooseMedia(Document d, int filepage, int chosen, int old, int automatic, int fallback,
                     int *from_docP, int *automaticP) {
  // Combined numbering: the document's own media come first, index B is the bounding box, and
  // higher indexes are zq_medias[index - B]. With two document media, 0 and 1 are the document's,
  // 2 the bounding box and 3 is zq_medias[1].
  const int B = d ? d->nummedia : 0;
  int cand = MEDIA_ID_INVALID;
  *from_docP = 0;
  *automaticP = automatic;
  if (chosen != old) {
    // A pick the page cannot use leaves the automatic flag as it was, and the choice goes on to
    // old below.
    if (doc_mediaIsOk(d, filepage, chosen)) {
      cand = chosen;
      *automaticP = 0;
    }
  } else if (chosen == B && !automatic) {
    if (doc_mediaIsOk(d, filepage, chosen)) cand = chosen;
  } else if (automatic) {
    int llx, lly, urx, ury;
    // The box is needed just to make the call; view_mediaBox works out the coordinates for the
    // index finally chosen.
    cand = doc_preferredMediaOfPage(d, filepage, &llx, &lly, &urx, &ury);
    if (cand != MEDIA_ID_INVALID) *from_docP = 1;
  }
  // Catches a refused pick, a document without a wish and the plain case where nothing changed.
  // The fallback below is not checked against the page.
  if (cand == MEDIA_ID_INVALID && old >= 0 && doc_mediaIsOk(d, filepage, old)) cand = old;
  // The fallback names an entry of the program's list, which comes after
  // the document's own media in the combined numbering.
  if (cand == MEDIA_ID_INVALID) cand = fallback >= 0 ? B + fallback : fallback;
  return cand;
}

int view_mediaBox(Document d, int filepage, int media, int *llxP, int *llyP, int *urxP,
                  int *uryP) {
  const int B = d ? d->nummedia : 0;
  if (media < 0) return 0;
  // Must come before the paper list lookup, because index B would otherwise be read as the size of
  // zq_medias[0].
  if (media == B) return doc_boundingBoxOfPage(d, filepage, llxP, llyP, urxP, uryP) != MEDIA_ID_INVALID;
  int width, height;
  if (media < B) {
    width = d->media[media].width;
    height = d->media[media].height;
  } else if (media - B < media_numMedias(zq_medias)) {
    width = zq_medias[media - B]->width;
    height = zq_medias[media - B]->height;
  } else {
    return 0;
  }
  if (width < 1 || height < 1) return 0;
  *llxP = 0;
  *llyP = 0;
  *urxP = width - 1;
  *uryP = height - 1;
  return 1;
}

int view_sliderGeometry(int cw, int ch, int pw, int ph, int pvw, int pvh, int pvx, int pvy,
                        ViewRect *s) {
  if (pw <= 0 || ph <= 0) return 0;
  // Adding half the divisor rounds to nearest. For cw 100, pw 1000, pvw 500 and pvx 250 the width
  // is 50500 / 1000 = 50, and x is (50 * 250 + 250) / 500 = 25: the slider's free 50 pixels stand
  // for the 500 hidden ones.
  s->width = std::max(1, (cw * pvw + pw / 2) / pw);
  s->height = std::max(1, (ch * pvh + ph / 2) / ph);
  s->x = pw > pvw ? ((cw - s->width) * pvx + (pw - pvw) / 2) / (pw - pvw) : 0;
  s->y = ph > pvh ? ((ch - s->height) * pvy + (ph - pvh) / 2) / (ph - pvh) : 0;
  return 1;
}

int view_pannerToLayout(int pos, int range, int extent) {
  if (range == 0) return 0;
  // The reverse of the slider's x: pos 25 of range 50 with extent 500 gives -12525 / 50 = -250,
  // the visible offset that led to 25.
  return -(pos * extent + range / 2) / range;
}

void view_dragStart(ViewDragAxis *a, int pos) {
  for (int &p : a->pos) p = 0;
  a->pos[0] = pos;
  a->newest = 0;
}

int view_dragStep(ViewDragAxis *a, int pos, int stale) {
  const int n = a->newest;
  // Opposite signs of the new and the last movement give a negative product. After 10 and 14,
  // position 12 gives -2 * 4 = -8, so the history restarts at 14 and the result is -2; the old
  // history would have given (12 - 10) / 2 = 1, the wrong direction.
  const bool reverses =
      n >= 1 && static_cast<long>(pos - a->pos[n]) * (a->pos[n] - a->pos[n - 1]) < 0;
  if (stale || reverses) {
    a->pos[0] = a->pos[n];
    a->newest = 0;
  }
  // When full, the oldest entry drops out and newest stays 10. In both branches newest ends up at
  // least 1, so the division below has a divisor.
  if (a->newest == 10) {
    for (int i = 0; i < 10; ++i) a->pos[i] = a->pos[i + 1];
  } else {
    a->newest++;
  }
  a->pos[a->newest] = pos;
  return (a->pos[a->newest] - a->pos[0]) / a->newest;
}

int view_dragTarget(int p, int d, double relative, double absolute, int canvas, int visible) {
  // With p 0, d 10, relative 1, absolute 0, canvas 1000 and visible 500 the result is -20. The
  // product is formed in double, and the cast cuts towards zero.
  return static_cast<int>(p - d * absolute - relative * canvas * d / visible);
}

// std::max keeps its first argument when a comparison fails, so a NaN comes out as 0 here and in
// view_clampAbsolute.
double view_clampRelative(double f) { return std::min(100.0, std::max(0.0, f)); }
double view_clampAbsolute(double f) { return std::min(200.0, std::max(0.0, f)); }

void view_eyeGuideRect(int x, int y, int nx, int ny, int clipw, int cliph, int pagew, int pageh,
                       ViewRect *r) {
  int x1 = std::max(0, -x - nx);
  int y1 = std::max(0, -y - ny);
  // While the page's left edge is in view, the margin nx takes up part of the clip and is
  // subtracted. With nx 10, clipw 400 and a wide page, x = 0 gives x2 = 389, and x = -100 gives x1
  // = 90 and x2 = 489.
  int x2 = x1 + clipw - 1 - (-x < nx ? nx : 0);
  int y2 = y1 + cliph - 1 - (-y < ny ? ny : 0);
  x2 = std::min(x2, pagew);
  y2 = std::min(y2, pageh);
  // Done after x2 and y2 are known, since both are computed from x1 and y1; earlier, the far edges
  // would shift by a pixel as well.
  if (x1 == 0) x1 = -1;
  if (y1 == 0) y1 = -1;
  r->x = x1;
  r->y = y1;
  r->width = x2 - x1;
  r->height = y2 - y1;
}
