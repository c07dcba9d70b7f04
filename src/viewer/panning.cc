/*
 * panning.cc: page drags, the panner, the eye guide and main window
 * resizes.
 */
#include "viewer/panning.h"

#include <cstdlib>
#include <cstring>

#include "document/ps.h"
#include "document/scale.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "pageview/Quarnet.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/view_calc.h"
#include "widgets/Clip.h"
#include "widgets/Scrollbar.h"
#include "widgets/Vlist.h"

// Turns pointer motion into positions of the layout widget inside its clip, and feeds the clip's
// reports back into the drag state and the panner's slider. A page drag begins by recording clip
// and pointer and asking the clip for the position it already has; the report this yields supplies
// the sizes without which later motion is ignored. zq_scroll_mode decides who listens to reports:
// the page drag in mode 2, the slider in any mode but 1. The eye guide keeps one heap record tied
// to its page widget and a timer. A resize of the main window refits the page and then updates the
// page list.
int zq_scroll_mode = 0;

namespace {

constexpr unsigned long kDragRestMs = 200;  // a longer pause starts a fresh average
constexpr unsigned long kEyeGuideMs = 1000;

// Root coordinates are used because the dragged widget moves under the pointer, which would shift
// window-relative coordinates along with it. On false, x and y are left unset, so callers must
// test the result first.
bool rootPosition(const XEvent *event, int *x, int *y) {
  if (!event) return false;
  switch (event->type) {
    case ButtonPress:
    case ButtonRelease:
      *x = event->xbutton.x_root;
      *y = event->xbutton.y_root;
      return true;
    case MotionNotify:
      *x = event->xmotion.x_root;
      *y = event->xmotion.y_root;
      return true;
    default:
      return false;
  }
}

/*----------------------------------------------------------------------
 * Page drag state
 */

struct PageDrag {
  Widget clip;       // the clip of the page being dragged
  // The position last asked for or last reported, 0 or negative when the layout is larger than the
  // view.
  int xp, yp;        // the layout widget's position in the clip
  int pw, ph;        // the layout widget's size at the last report
  int pvw, pvh;      // the visible part's size at the last report
  int initialized;   // a report arrived since the drag started
  ViewDragAxis ax, ay;
  Time to;           // time of the previous motion
};
PageDrag drag;

// Leaves the clip, position and sizes as they were; with both flags at 0, further motion and clip
// reports are ignored until the next "start" overwrites them.
void endPageDrag() {
  drag.initialized = 0;
  zq_scroll_mode = 0;
}

// The report describes the view as a slider on a canvas, so the signs flip: slider_x 120 means the
// layout widget sits at -120. Taking the position from here makes the next step start from where
// the clip says the page is.
void movePageAdjusted(const XawPannerReport *r) {
  drag.xp = -r->slider_x;
  drag.yp = -r->slider_y;
  drag.pw = r->canvas_width;
  drag.ph = r->canvas_height;
  drag.pvw = r->slider_width;
  drag.pvh = r->slider_height;
  drag.initialized = 1;
}

/*----------------------------------------------------------------------
 * Panner drag state
 */

struct PannerDrag {
  int xp, yp;  // slider position
  // Moves along with xp, yp after an accepted step, so the next step is measured from the last one
  // and not from the button press.
  int xo, yo;  // pointer position on the root window
  int initialized;
};
PannerDrag pdrag;

struct LastReport {
  bool valid;
  XawPannerReport r;
};
// Static storage starts zeroed, so valid is false and the first usable report is applied.
LastReport last_slider_report;

// Compares the geometry field by field and leaves out the report's changed mask, which may differ
// between reports of the same geometry.
bool sameReport(const XawPannerReport &a, const XawPannerReport &b) {
  return a.slider_x == b.slider_x && a.slider_y == b.slider_y &&
         a.slider_width == b.slider_width && a.slider_height == b.slider_height &&
         a.canvas_width == b.canvas_width && a.canvas_height == b.canvas_height;
}

/*----------------------------------------------------------------------
 * Eye guide state
 */

struct EyeGuideData {
  // There is at most one record; it lives from the first draw until the guide is erased, forgotten
  // or its widget destroyed. A timer of 0 means none is pending.
  Widget w;
  int drawn;
  int x, y, width, height;
  XtIntervalId timer;
};
EyeGuideData *eye_guide;

// Declared ahead because freeEyeGuide and this callback refer to each other.
void eyeGuideDestroyed(Widget, XtPointer, XtPointer);

// Cancels the timer and frees the record; `detach` also removes the
// destroy callback (not while that callback itself runs).
void freeEyeGuide(bool detach) {
  if (!eye_guide) return;
  // A timer left pending would later fire with a page widget that may already be gone.
  if (eye_guide->timer) XtRemoveTimeOut(eye_guide->timer);
  if (detach) XtRemoveCallback(eye_guide->w, XtNdestroyCallback, eyeGuideDestroyed, nullptr);
  XtFree(reinterpret_cast<char *>(eye_guide));
  eye_guide = nullptr;
}

void eyeGuideDestroyed(Widget, XtPointer, XtPointer) { freeEyeGuide(false); }

// The same call draws and erases: misc_drawEyeGuide repeats it with the stored rectangle to remove
// the guide, so these fields must not change while drawn is set. Needs an existing record.
void drawEyeGuideRect() {
  QuarnetDrawRectangle(eye_guide->w, eye_guide->x, eye_guide->y, eye_guide->width,
                       eye_guide->height);
}

}  // namespace

/*----------------------------------------------------------------------
 * ZQ_MovePage
 */

void action_movePage(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  const Cardinal n = num_params ? *num_params : 0;
  if (n < 1 || !params[0]) return;
  const char *mode = params[0];

  if (!strcmp(mode, "adjusted")) {
    // Only the clip's report handed on by cb_pageAdjustNotify; a key or
    // button binding (which always comes with an event) cannot give one.
    if (event || n < 2 || !params[1]) return;
    movePageAdjusted(reinterpret_cast<const XawPannerReport *>(params[1]));
    return;
  }

  if (!strcmp(mode, "start")) {
    int rx, ry;
    Widget layout = w ? XtParent(w) : nullptr;
    Widget clip = layout ? XtParent(layout) : nullptr;
    // The press must fall on a page widget whose grandparent is a clip; anything else also cancels
    // a drag still in progress.
    if (!event || event->type != ButtonPress || !XtIsSubclass(w, quarnetWidgetClass) || !clip ||
        !XtIsSubclass(clip, clipWidgetClass) || !rootPosition(event, &rx, &ry)) {
      endPageDrag();
      return;
    }
    // Sizes left from an earlier drag may belong to another page, so motion waits until a new
    // report sets this again.
    drag.initialized = 0;
    // The mode and drag.clip must be set before the ClipWidgetSetCoordinates call below, since
    // cb_pageAdjustNotify drops a report when either does not match.
    zq_scroll_mode = 2;
    drag.clip = clip;
    drag.xp = XtX(layout);
    drag.yp = XtY(layout);
    view_dragStart(&drag.ax, rx);
    view_dragStart(&drag.ay, ry);
    drag.to = event->xbutton.time;
    // The clip's report of this (non-)move initialises the drag.
    ClipWidgetSetCoordinates(clip, drag.xp, drag.yp);
    return;
  }

  if (!strcmp(mode, "move")) {
    int rx, ry;
    if (!event || event->type != MotionNotify || !rootPosition(event, &rx, &ry)) {
      endPageDrag();
      return;
    }
    // The visible sizes divide the canvas sizes in the drag ratio, so a view of no width or height
    // cannot be dragged.
    if (!drag.initialized || !drag.pvw || !drag.pvh || !drag.clip) return;
    const Time t = event->xmotion.time;
    // With the previous motion at 1000 ms, one at 1150 continues the average, while one at 1250 is
    // 250 ms later and restarts it.
    const int stale = t - drag.to > kDragRestMs ? 1 : 0;
    int dx = view_dragStep(&drag.ax, rx, stale);
    int dy = view_dragStep(&drag.ay, ry, stale);
    // Stored before the early return, so that motion too small to give a step still counts as
    // activity.
    drag.to = t;
    if (dx == 0 && dy == 0) return;
    // Text that is not a number reads as 0, which switches the relative part off; the default of
    // 1.0 applies only when the parameter is absent.
    double relative = n >= 2 ? atof(params[1]) : 1.0;
    double absolute = n >= 3 ? atof(params[2]) : 0.0;
    relative = view_clampRelative(relative);
    absolute = view_clampAbsolute(absolute);
    // Reversed after smoothing, so the averages in ax and ay keep following the true pointer
    // direction.
    if (app_res.reverse_scrolling) {
      dx = -dx;
      dy = -dy;
    }
    // The target is stored first; the clip's report of the move then overwrites it through
    // movePageAdjusted.
    drag.xp = view_dragTarget(drag.xp, dx, relative, absolute, drag.pw, drag.pvw);
    drag.yp = view_dragTarget(drag.yp, dy, relative, absolute, drag.ph, drag.pvh);
    ClipWidgetSetCoordinates(drag.clip, drag.xp, drag.yp);
    return;
  }

  if (!strcmp(mode, "stop")) endPageDrag();
}

void cb_pageAdjustNotify(Widget w, XtPointer, XtPointer call_data) {
  // Reports from other clips, or outside a page drag, must not overwrite the drag's position and
  // sizes.
  if (zq_scroll_mode != 2 || !call_data || w != drag.clip) return;
  // The report travels as a string parameter, and the null event is what tells action_movePage to
  // accept it.
  String params[2] = {"adjusted", static_cast<String>(call_data)};
  Cardinal two = 2;
  action_movePage(page, nullptr, params, &two);
}

/*----------------------------------------------------------------------
 * ZQ_Panner and the slider
 */

void action_panner(Widget, XEvent *event, String *params, Cardinal *num_params) {
  if (!num_params || *num_params < 1 || !params[0] || !panner || !slider) return;
  const char *mode = params[0];
  int rx, ry;

  if (!strcmp(mode, "on")) {
    if (!rootPosition(event, &rx, &ry)) return;
    zq_scroll_mode = 1;
    pdrag.initialized = 1;
    pdrag.xp = XtX(slider);
    pdrag.yp = XtY(slider);
    pdrag.xo = rx;
    pdrag.yo = ry;
  } else if (!strcmp(mode, "move")) {
    if (!pdrag.initialized || !rootPosition(event, &rx, &ry)) return;
    // The room the slider has to travel: a panner 100 pixels wide with a slider of 30 lets x run
    // from 0 to 70.
    const int rw = XtWidth(panner) - XtWidth(slider);
    const int rh = XtHeight(panner) - XtHeight(slider);
    int x = pdrag.xp + rx - pdrag.xo;
    int y = pdrag.yp + ry - pdrag.yo;
    x = rw > 0 ? (x < 0 ? 0 : x > rw ? rw : x) : 0;
    y = rh > 0 ? (y < 0 ? 0 : y > rh ? rh : y) : 0;
    // While neither coordinate changes, the pointer origin stays too, so a pointer that wandered
    // on past the edge must come back to that origin before the slider leaves it.
    if (x == pdrag.xp && y == pdrag.yp) return;
    // The slider is placed directly here, because cb_adjustSlider ignores the clip's reports in
    // mode 1.
    XtMoveWidget(slider, static_cast<Position>(x), static_cast<Position>(y));
    const int dw = XtWidth(viewControl) - XtWidth(viewClip);
    const int dh = XtHeight(viewControl) - XtHeight(viewClip);
    ClipWidgetSetCoordinates(viewClip, view_pannerToLayout(x, rw > 0 ? rw : 0, dw),
                             view_pannerToLayout(y, rh > 0 ? rh : 0, dh));
    pdrag.xp = x;
    pdrag.yp = y;
    pdrag.xo = rx;
    pdrag.yo = ry;
  } else if (!strcmp(mode, "off")) {
    zq_scroll_mode = 0;
    pdrag.initialized = 0;
  }
}

void cb_adjustSlider(Widget, XtPointer, XtPointer call_data) {
  // During a slider drag the pointer decides the slider's place; applying the report of the drag's
  // own move would compete with it.
  if (zq_scroll_mode == 1 || !show_panner || !panner || !slider || !call_data) return;
  const XawPannerReport &r = *static_cast<const XawPannerReport *>(call_data);
  if (last_slider_report.valid && sameReport(r, last_slider_report.r)) return;
  ViewRect s;
  // A canvas of no size has nothing to show (and nothing to divide by).
  if (!view_sliderGeometry(XtWidth(panner), XtHeight(panner), r.canvas_width, r.canvas_height,
                           r.slider_width, r.slider_height, r.slider_x, r.slider_y, &s))
    return;
  XtConfigureWidget(slider, static_cast<Position>(s.x), static_cast<Position>(s.y),
                    static_cast<Dimension>(s.width), static_cast<Dimension>(s.height),
                    XtBorderWidth(panner));
  // Recorded only after the slider was configured, so a rejected report does not become the one
  // later reports are compared with.
  last_slider_report.valid = true;
  last_slider_report.r = r;
}

/*----------------------------------------------------------------------
 * The eye guide
 */

void misc_drawEyeGuide(Widget w, int d, int x, int y) {
  if (!w) return;
  // A guide of another page widget goes first; erasing and forgetting
  // concern only the guide of `w`.  They work even after the setting was
  // switched off, so that no guide outlives it.
  if (eye_guide && eye_guide->w != w) {
    if (!(d & 1)) return;
    if (eye_guide->drawn) drawEyeGuideRect();
    freeEyeGuide(true);
  }

  if ((d & 1) && app_res.scrolling_eye_guide && XtIsRealized(w)) {
    if (!eye_guide) {
      // The zeroed record means not drawn and no timer yet; freeEyeGuide releases it with the
      // matching XtFree.
      eye_guide = reinterpret_cast<EyeGuideData *>(XtCalloc(1, sizeof(EyeGuideData)));
      eye_guide->w = w;
      XtAddCallback(w, XtNdestroyCallback, eyeGuideDestroyed, nullptr);
    }
    // Repeated scrolls push the erase back by a full period, while a guide already drawn keeps its
    // first rectangle.
    if (eye_guide->timer) XtRemoveTimeOut(eye_guide->timer);
    eye_guide->timer = XtAppAddTimeOut(XtWidgetToApplicationContext(w), kEyeGuideMs,
                                       misc_catchEyeGuideTimer, w);
    if (!eye_guide->drawn) {
      Widget clip = XtParent(XtParent(w));
      ViewRect r;
      // x and y place the layout before the scroll, whereas the page's offset inside the layout is
      // read now, with the border added to reach the window's interior.
      view_eyeGuideRect(x, y, XtX(w) + XtBorderWidth(w), XtY(w) + XtBorderWidth(w),
                        XtWidth(clip), XtHeight(clip), XtWidth(w), XtHeight(w), &r);
      eye_guide->x = r.x;
      eye_guide->y = r.y;
      eye_guide->width = r.width;
      eye_guide->height = r.height;
      drawEyeGuideRect();
      eye_guide->drawn = 1;
    }
  }

  if (!eye_guide) return;
  // Erasing comes before freeing because the rectangle lives in the record. Bit 4 alone frees it
  // without touching the pixels.
  if ((d & 2) && eye_guide->drawn) drawEyeGuideRect();
  if (d & (2 | 4)) freeEyeGuide(true);
}

// The widget still exists here, since eyeGuideDestroyed cancels the timer when it goes.
void misc_catchEyeGuideTimer(XtPointer client_data, XtIntervalId *) {
  if (eye_guide) eye_guide->timer = 0;  // it has fired: not to be removed again
  misc_drawEyeGuide(static_cast<Widget>(client_data), 2, 0, 0);
}

/*----------------------------------------------------------------------
 * ZQ_ConfigureNotify
 */

void action_shellConfigureNotify(Widget w, XEvent *event, String *, Cardinal *) {
  // Start at 0, and events with a zero size return early, so the first one that gets past that
  // check counts as a change.
  static int last_width, last_height;
  if (w != toplevel || !event || event->type != ConfigureNotify) return;
  const int width = event->xconfigure.width, height = event->xconfigure.height;
  if (width == 0 || height == 0) return;

  int n = 0;
  while (zq_scales && zq_scales[n]) ++n;
  // The index is checked against the counted list before use. This step does not depend on a
  // changed size, so a configure event for a mere window move runs it as well.
  if (zq_scale >= 0 && zq_scale < n && view_isWindowScale(zq_scales[zq_scale]->scale) &&
      !app_res.auto_resize) {
    // The position must be saved before show_page applies the new scale and restored after it.
    misc_savePagePosition();
    show_page(SHOW_NEW_SCALE, nullptr);
    misc_resetPagePosition();
  }
  // Configure events also arrive when the window only moves; the comparison leaves the page marker
  // alone then.
  if (width != last_width || height != last_height) {
    misc_setPageMarker(0, 2, event, True);
    last_width = width;
    last_height = height;
  }
  if (newtocScroll && newtoc && newtocClip)
    zq::XawScrollbarSetThumb(newtocScroll, VlistScrollPosition(newtoc),
                             VlistVisibleLength(newtoc, XtHeight(newtocClip)));
}
