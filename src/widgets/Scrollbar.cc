/*
 * Scrollbar.cc: the three-dimensional scrollbar.
 *
 * All drawing is written for a vertical bar in (across, along)
 * coordinates and swapped for a horizontal one.  The thumb is repainted
 * only where it changed so that dragging does not flicker.
 */
#include "widgets/ScrollbarP.h"

ZQ_XAW_BEGIN
#include <X11/Xmu/Drawing.h>
ZQ_XAW_END

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zq {

/* Class methods */
static void ScrollbarClassInitialize() noexcept;
static void ScrollbarInitialize(Widget request, Widget cnew, ArgList args,
                                Cardinal *num_args) noexcept;
static void ScrollbarRealize(Widget w, XtValueMask *mask,
                             XSetWindowAttributes *attributes) noexcept;
static void ScrollbarDestroy(Widget w) noexcept;
static void ScrollbarResize(Widget w) noexcept;
static void ScrollbarRedisplay(Widget w, XEvent *event, Region region) noexcept;
static Boolean ScrollbarSetValues(Widget current, Widget request, Widget cnew,
                                  ArgList args, Cardinal *num_args) noexcept;

/* Actions */
static void HandleThumb(Widget w, XEvent *event, String *params,
                        Cardinal *num_params) noexcept;
static void HandleAutoscroll(Widget w, XEvent *event, String *params,
                             Cardinal *num_params) noexcept;
static void MoveThumb(Widget w, XEvent *event, String *params,
                      Cardinal *num_params) noexcept;
static void NotifyThumb(Widget w, XEvent *event, String *params,
                        Cardinal *num_params) noexcept;
static void NotifyScroll(Widget w, XEvent *event, String *params,
                         Cardinal *num_params) noexcept;
static void EndScroll(Widget w, XEvent *event, String *params,
                      Cardinal *num_params) noexcept;

/* Private helpers */
static void SetDimensions(ScrollbarWidget sbw);
static void CreateGC(ScrollbarWidget sbw);
static void ReleaseGC(ScrollbarWidget sbw);
static void PaintThumb(ScrollbarWidget sbw);
static void PaintArrows(ScrollbarWidget sbw, int which, bool pressed);
static void RepeatNotify(XtPointer client_data, XtIntervalId *id) noexcept;

// The arrow values are separate bits, so PaintArrows can take either one or both or'ed together.
#define ARROW_UPPER 1
#define ARROW_LOWER 2
// Marks shadow_base as not yet known; ScrollbarComputeGeometry then adopts the current shadow
// width as the wanted one.
#define SHADOW_BASE_UNSET 9999

// Float defaults are given by address, because an immediate default travels in a pointer-sized
// integer slot and cannot carry a float portably.
static float float_zero = 0.0f;

#define offset(field) XtOffsetOf(ScrollbarRec, field)
// The length and thickness resources serve as the initial size in ScrollbarInitialize. After that
// SetDimensions overwrites both fields from the widget's real size.
static XtResource resources[] = {
  {XtNforeground, XtCForeground, XtRPixel, sizeof(Pixel),
   offset(scrollbar.foreground), XtRString, (XtPointer)XtDefaultForeground},
  {XtNorientation, XtCOrientation, XtROrientation, sizeof(XtOrientation),
   offset(scrollbar.orientation), XtRImmediate, (XtPointer)XtorientVertical},
  {XtNscrollProc, XtCCallback, XtRCallback, sizeof(XtPointer),
   offset(scrollbar.scrollProc), XtRCallback, (XtPointer)NULL},
  {XtNthumbProc, XtCCallback, XtRCallback, sizeof(XtPointer),
   offset(scrollbar.thumbProc), XtRCallback, (XtPointer)NULL},
  {XtNjumpProc, XtCCallback, XtRCallback, sizeof(XtPointer),
   offset(scrollbar.jumpProc), XtRCallback, (XtPointer)NULL},
  {XtNthumb, XtCThumb, XtRBitmap, sizeof(Pixmap), offset(scrollbar.thumb),
   XtRImmediate, (XtPointer)None},
  {XtNtopOfThumb, XtCTopOfThumb, XtRFloat, sizeof(float),
   offset(scrollbar.top), XtRFloat, (XtPointer)&float_zero},
  {XtNshown, XtCShown, XtRFloat, sizeof(float), offset(scrollbar.shown),
   XtRFloat, (XtPointer)&float_zero},
  {XtNlength, XtCLength, XtRDimension, sizeof(Dimension),
   offset(scrollbar.length), XtRImmediate, (XtPointer)1},
  {XtNthickness, XtCThickness, XtRDimension, sizeof(Dimension),
   offset(scrollbar.thickness), XtRImmediate, (XtPointer)14},
  {XtNminimumThumb, XtCMinimumThumb, XtRDimension, sizeof(Dimension),
   offset(scrollbar.min_thumb), XtRImmediate, (XtPointer)7},
  {XtNthumbTopIndent, XtCThumbTopIndent, XtRDimension, sizeof(Dimension),
   offset(scrollbar.thumb_top_indent), XtRImmediate, (XtPointer)1},
  {XtNthumbSideIndent, XtCThumbSideIndent, XtRDimension, sizeof(Dimension),
   offset(scrollbar.thumb_side_indent), XtRImmediate, (XtPointer)0},
  {XtNshowArrows, XtCShowArrows, XtRBoolean, sizeof(Boolean),
   offset(scrollbar.show_arrows), XtRImmediate, (XtPointer)True},
  {XtNarrowTopIndent, XtCArrowTopIndent, XtRDimension, sizeof(Dimension),
   offset(scrollbar.arrow_top_indent), XtRImmediate, (XtPointer)0},
  {XtNarrowSideIndent, XtCArrowSideIndent, XtRDimension, sizeof(Dimension),
   offset(scrollbar.arrow_side_indent), XtRImmediate, (XtPointer)0},
  {XtNinterval, XtCInterval, XtRInt, sizeof(int), offset(scrollbar.interval),
   XtRImmediate, (XtPointer)100},
  {XtNdelay, XtCDelay, XtRInt, sizeof(int), offset(scrollbar.delay),
   XtRImmediate, (XtPointer)300},
  {XtNuseDynamic, XtCUseDynamic, XtRBoolean, sizeof(Boolean),
   offset(scrollbar.use_dynamic), XtRImmediate, (XtPointer)True},
};
#undef offset

static XtActionsRec actions[] = {
  {(String) "HandleThumb", HandleThumb},
  {(String) "HandleAutoscroll", HandleAutoscroll},
  {(String) "MoveThumb", MoveThumb},
  {(String) "NotifyThumb", NotifyThumb},
  {(String) "NotifyScroll", NotifyScroll},
  {(String) "EndScroll", EndScroll},
};

// Button 1 motion can run two actions because their modes exclude each other: HandleThumb works
// when idle or dragging, HandleAutoscroll while an arrow is held. A press on the thumb leaves
// NotifyScroll idle, so the following motion can begin a drag.
static const char defaultTranslations[] =
    "<Btn1Down>:   NotifyScroll()\n"
    "     <Btn2Down>:   MoveThumb() NotifyThumb() \n"
    "     <Btn3Down>:   NotifyScroll()\n"
    "     <Btn1Motion>: HandleThumb() HandleAutoscroll() \n"
    "     <Btn2Motion>: MoveThumb() NotifyThumb() \n"
    "     <Btn3Motion>: HandleThumb() \n"
    "     <BtnUp>:      EndScroll()";

// Initialize, destroy and set_values are chained by Xt, so they deal with the Scrollbar part
// alone. Realize is not chained, which is why ScrollbarRealize calls the ThreeD version itself.
ScrollbarClassRec scrollbarClassRec = {
  /* core */
  {
    (WidgetClass)&threeDClassRec,     /* superclass */
    "Scrollbar",                      /* class_name */
    sizeof(ScrollbarRec),             /* widget_size */
    ScrollbarClassInitialize,         /* class_initialize */
    NULL,                             /* class_part_initialize */
    False,                            /* class_inited */
    ScrollbarInitialize,              /* initialize */
    NULL,                             /* initialize_hook */
    ScrollbarRealize,                 /* realize */
    actions,                          /* actions */
    XtNumber(actions),                /* num_actions */
    resources,                        /* resources */
    XtNumber(resources),              /* num_resources */
    NULLQUARK,                        /* xrm_class */
    True,                             /* compress_motion */
    True,                             /* compress_exposure */
    True,                             /* compress_enterleave */
    False,                            /* visible_interest */
    ScrollbarDestroy,                 /* destroy */
    ScrollbarResize,                  /* resize */
    ScrollbarRedisplay,               /* expose */
    ScrollbarSetValues,               /* set_values */
    NULL,                             /* set_values_hook */
    XtInheritSetValuesAlmost,         /* set_values_almost */
    NULL,                             /* get_values_hook */
    NULL,                             /* accept_focus */
    XtVersion,                        /* version */
    NULL,                             /* callback_private */
    defaultTranslations,              /* tm_table */
    XtInheritQueryGeometry,           /* query_geometry */
    XtInheritDisplayAccelerator,      /* display_accelerator */
    NULL                              /* extension */
  },
  /* simple */
  {
    XtInheritChangeSensitive          /* change_sensitive */
  },
  /* threeD */
  {
    XtInheritXaw3dShadowDraw          /* shadowdraw */
  },
  /* scrollbar */
  {
    0                                 /* empty */
  }
};

WidgetClass scrollbarWidgetClass = (WidgetClass)&scrollbarClassRec;

/****************************************************************
 * Arithmetic
 ****************************************************************/

ScrollbarGeometry ScrollbarComputeGeometry(const ScrollbarGeometryInput &in)
{
  // Works on plain numbers without a display. With thickness 14, length 100, shadow 2, minimum
  // thumb 7, thumb top indent 1 and the other indents 0, the arrows come out 10 wide and 9 high,
  // and the thumb starts at row 12.
  ScrollbarGeometry g;
  // The wanted shadow is kept apart from the one in use, so a bar that shrinks and grows again
  // gets its full shadow back. Base 4 on a bar 10 thick gives 10 / 4 = 2; at 16 thick it is 4
  // again.
  int base = in.shadow_base == SHADOW_BASE_UNSET ? in.shadow_width : in.shadow_base;
  int sw = base;
  int m = std::min(in.thickness, in.length);
  if (m < 4 * sw) sw = m >= 4 ? m / 4 : m / 2;
  g.shadow_base = base;
  g.shadow_width = sw;

  if (in.show_arrows) {
    int atb = sw + in.arrow_side_indent;
    int attb = sw + in.arrow_top_indent;
    int aw = in.thickness - 2 * atb;
    // Each arrow may use half of what the minimum thumb leaves over, less the gap to the thumb and
    // the distance to the edge.
    int ah = (in.length - in.min_thumb) / 2 - in.thumb_top_indent - attb;
    // On a thin bar the side indent is given up pixel by pixel until the arrow is 5 wide or the
    // indent is gone. The shadow itself is not taken.
    if (aw < 5 && in.arrow_side_indent != 0) {
      while (aw < 5 && atb > sw) {
        atb--;
        aw = in.thickness - 2 * atb;
      }
    }
    // The top indent is given up the same way on a short bar, but growth stops at a height of 5.
    if (ah < aw && in.arrow_top_indent != 0) {
      while (ah < 5 && attb > sw) {
        attb--;
        ah = (in.length - in.min_thumb) / 2 - in.thumb_top_indent - attb;
      }
    }
    // A bar too short for arrows gives a negative height here. It must become 0 before the width
    // is limited by it.
    if (ah < 0) ah = 0;
    aw = std::min(aw, ah);
    if ((aw + in.thickness) % 2 != 0) aw--;  // keeps the arrow centred
    // The height follows the width and is made odd when it is not zero: widths 10 and 9 both give
    // 9. With an odd thickness a zero width has just become -1, so users of arrow_width must test
    // for values of 0 or less.
    ah = aw;
    if (aw % 2 == 0) ah--;
    if (ah < 0) ah = 0;
    g.arrow_width = aw;
    g.arrow_height = ah;
    g.arrow_top_to_border = attb;
    g.arrow_to_border = (in.thickness - aw) / 2;
    // The bevel takes at most about a third of the width, so that some face remains: width 5
    // allows 1 pixel, width 10 allows 3, and the bar's own shadow may lower that further.
    g.arrow_shadow = std::max(0, std::min((aw - 1) / 3, sw));
  } else {
    // Without arrows the distance to the edge is still the shadow, so the offset sums used
    // elsewhere need no special case.
    g.arrow_top_to_border = g.arrow_to_border = sw;
    g.arrow_width = g.arrow_height = 0;
    g.arrow_shadow = 0;
  }

  g.thumb_shadow = sw;
  g.thumb_to_border = in.thumb_side_indent + sw;
  g.thumb_to_arrow = in.thumb_top_indent;
  // The side indent shrinks when the thumb would be under 5 pixels wide. Thickness 10, shadow 2
  // and indent 2 would leave 2 pixels; the border distance drops from 4 to 2 and leaves 6. The
  // shadow is the lower limit, even if the thumb stays narrower than 5.
  if (in.thickness - 2 * g.thumb_to_border < 5)
    g.thumb_to_border = std::max((in.thickness - 5) / 2, sw);
  // The gap between arrow and thumb is given up last, when the track cannot hold the minimum
  // thumb. Without arrows, at length 10, shadow 2, gap 1 and minimum 7, only 4 rows are left, so
  // the gap becomes 0.
  if (in.length - 2 * (g.arrow_top_to_border + g.arrow_height + g.thumb_to_arrow) <
          in.min_thumb &&
      g.thumb_to_arrow != 0)
    g.thumb_to_arrow = std::max(0, (in.length - in.min_thumb) / 2 -
                                       g.arrow_top_to_border - g.arrow_height);
  return g;
}

// Rows at either end of the bar that the thumb may not enter. NewThumbLocation and MoveThumb form
// the same sum from the widget's fields, so a change here must be made there too.
int ScrollbarThumbOffset(const ScrollbarGeometry &g)
{
  return g.arrow_top_to_border + g.arrow_height + g.thumb_to_arrow;
}

// The distance the start of a minimum-size thumb can travel, which is what a top of 1.0 stands
// for. Length 100, offset 12 and minimum 7 give 68. The result can be zero or negative on a short
// bar, so callers must check before dividing by it.
int ScrollbarScrollLength(int length, int off, int min_thumb)
{
  return length - 2 * off - 1 - min_thumb;
}

void ScrollbarThumbLocation(int length, int off, int min_thumb, float top,
                            float shown, int *first, int *last)
{
  // A bar too short for its thumb keeps the thumb at the start.
  int sl = std::max(0, ScrollbarScrollLength(length, off, min_thumb));
  int end = length - 1 - off;
  int a = off + (int)((float)sl * top);
  if (a > end) a = end;
  int b = a + (int)((float)sl * shown);
  // The minimum is applied before the limit at the end of the track, so near the end the track
  // wins. Top 1.0 and shown 0 give 80 to 87 in the example above, which just fits.
  if (b < a + min_thumb) b = a + min_thumb;
  if (b > end) b = end;
  *first = a;
  *last = b;
}

// Arrows are tested first, then the track on either side of the thumb. With arrows 9 high at
// distance 2 on a bar of 100, rows 2 to 10 and 89 to 97 are the arrows. A press on the thumb or on
// the outer shadow gives idle.
int ScrollbarPressMode(int pos, int length, const ScrollbarGeometry &g,
                       bool show_arrows, int thumb_first, int thumb_last)
{
  int t = g.arrow_top_to_border, h = g.arrow_height;
  int upper_end = t + h - 1;        // last pixel of the upper arrow
  int lower_start = length - t - h; // first pixel of the lower arrow
  if (show_arrows && h > 0) {
    if (pos >= t && pos <= upper_end) return SCROLL_UPPER_ARROW;
    if (pos >= lower_start && pos <= length - t - 1) return SCROLL_LOWER_ARROW;
  }
  if (pos > upper_end && pos < thumb_first) return SCROLL_PAGE_BACK;
  if (pos < lower_start && pos > thumb_last) return SCROLL_PAGE_FORWARD;
  return SCROLL_IDLE;
}

// Amounts are in pixels along the bar, negative towards the start. An arrow step is a twentieth of
// the length but at least 5, so 300 gives 15 and 50 gives 5; a page is the full length.
int ScrollbarScrollAmount(int mode, int length)
{
  int step = std::max(length, 100) / 20;
  switch (mode) {
    case SCROLL_UPPER_ARROW: return -step;
    case SCROLL_LOWER_ARROW: return step;
    case SCROLL_PAGE_BACK: return -length;
    case SCROLL_PAGE_FORWARD: return length;
    default: return 0;
  }
}

// Turns a pointer distance into a repeat time; beyond 40 pixels either way it changes no further.
// From an interval of 100, a diff of 20 goes halfway to 800 and gives 450, while -20 goes halfway
// to 8 and gives 54.
int ScrollbarDynamicInterval(int interval, int diff, bool use_dynamic)
{
  if (!use_dynamic) return interval;
  float r = (float)diff / 40.0f;
  r = std::max(-1.0f, std::min(1.0f, r));
  if (r > 0) return interval + (int)((float)(800 - interval) * r);
  return interval + (int)((float)(8 - interval) * -r);
}

/****************************************************************
 * Class methods
 ****************************************************************/

static void ScrollbarClassInitialize() noexcept
{
  XawInitializeWidgetSet();
  // Registered in the class initializer so that the converter exists before Xt fetches the
  // orientation of the first scrollbar.
  XtAddConverter(XtRString, XtROrientation, XmuCvtStringToOrientation, NULL, 0);
}

static bool Vertical(ScrollbarWidget sbw)
{
  return sbw->scrollbar.orientation == XtorientVertical;
}

static void ScrollbarInitialize(Widget, Widget cnew, ArgList, Cardinal *) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)cnew;
  // CreateGC sets the stipple only when it makes one, so the field must hold None beforehand or
  // ReleaseGC would release garbage.
  sbw->scrollbar.stipple = None;
  CreateGC(sbw);
  // A size of 0 means that neither the resources nor the creator gave one; an explicit size wins
  // over length and thickness.
  if (sbw->core.width == 0)
    sbw->core.width = Vertical(sbw) ? sbw->scrollbar.thickness : sbw->scrollbar.length;
  if (sbw->core.height == 0)
    sbw->core.height = Vertical(sbw) ? sbw->scrollbar.length : sbw->scrollbar.thickness;
  sbw->scrollbar.shadow_base = SHADOW_BASE_UNSET;
  sbw->scrollbar.topLoc = 0;
  sbw->scrollbar.shownLength = 1;
  // Values below 9 become 8, the same floor that ScrollbarDynamicInterval speeds up towards.
  if (sbw->scrollbar.interval < 9) sbw->scrollbar.interval = 8;
  if (sbw->scrollbar.delay < 10) sbw->scrollbar.delay = 10;
  sbw->scrollbar.scroll_mode = SCROLL_IDLE;
  sbw->scrollbar.timer_id = 0;
  sbw->scrollbar.dynamic = 0;
  sbw->scrollbar.press_pos = sbw->scrollbar.drag_pos = 0;
  // Has to come after the size and the unset shadow base are in place, as it derives the whole
  // geometry from them.
  SetDimensions(sbw);
}

static void ScrollbarRealize(Widget w, XtValueMask *mask,
                             XSetWindowAttributes *attributes) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  // The default cursor is set before the superclass creates the window, and a cursor name chosen
  // by the user is left alone.
  if (sbw->simple.cursor_name == NULL)
    XtVaSetValues(w, XtNcursorName, "top_left_arrow", NULL);
  (*threeDClassRec.core_class.realize)(w, mask, attributes);
}

static void ScrollbarDestroy(Widget w) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  // A timer left running would call RepeatNotify with a widget record that has been freed.
  if (sbw->scrollbar.timer_id) XtRemoveTimeOut(sbw->scrollbar.timer_id);
  sbw->scrollbar.timer_id = 0;
  ReleaseGC(sbw);
}

static void ScrollbarResize(Widget w) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  SetDimensions(sbw);
  if (XtIsRealized(w)) {
    // A new size can move the arrows and the thumb together, so the window is emptied and drawn
    // whole. The null event tells ScrollbarRedisplay not to limit itself to an exposed range.
    XClearWindow(XtDisplay(w), XtWindow(w));
    ScrollbarRedisplay(w, NULL, NULL);
  }
}

static bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

static Boolean ScrollbarSetValues(Widget current, Widget, Widget cnew, ArgList,
                                  Cardinal *) noexcept
{
  ScrollbarWidget cur = (ScrollbarWidget)current, sbw = (ScrollbarWidget)cnew;
  Boolean redraw = False;
  // Written so that not-a-number is out of range too.
  if (!InUnitRange(sbw->scrollbar.top) || !InUnitRange(sbw->scrollbar.shown)) {
    // One bad value puts both back, so top and shown stay a matching pair.
    sbw->scrollbar.top = cur->scrollbar.top;
    sbw->scrollbar.shown = cur->scrollbar.shown;
  }
  if (sbw->scrollbar.top != cur->scrollbar.top ||
      sbw->scrollbar.shown != cur->scrollbar.shown)
    redraw = True;
  if (sbw->scrollbar.foreground != cur->scrollbar.foreground ||
      sbw->core.background_pixel != cur->core.background_pixel ||
      sbw->scrollbar.thumb != cur->scrollbar.thumb) {
    // The old GC and stipple belong to the current record.
    Pixmap stipple = cur->scrollbar.stipple;
    GC gc = cur->scrollbar.gc;
    // The new record began as a copy of the old one and still names the old stipple. Clearing the
    // field first keeps one pixmap from being released twice when CreateGC does not make a new
    // one.
    sbw->scrollbar.stipple = None;
    CreateGC(sbw);
    XtReleaseGC(cnew, gc);
    if (stipple != None) XmuReleaseStippledPixmap(XtScreen(cnew), stipple);
    redraw = True;
  }
  if (sbw->threeD.shadow_width != cur->threeD.shadow_width ||
      sbw->scrollbar.show_arrows != cur->scrollbar.show_arrows ||
      sbw->scrollbar.arrow_top_indent != cur->scrollbar.arrow_top_indent ||
      sbw->scrollbar.arrow_side_indent != cur->scrollbar.arrow_side_indent ||
      sbw->scrollbar.thumb_top_indent != cur->scrollbar.thumb_top_indent ||
      sbw->scrollbar.thumb_side_indent != cur->scrollbar.thumb_side_indent ||
      sbw->scrollbar.min_thumb != cur->scrollbar.min_thumb) {
    // Forgetting the base lets a changed shadow width take effect; otherwise the remembered one
    // would replace it in SetDimensions.
    sbw->scrollbar.shadow_base = SHADOW_BASE_UNSET;
    SetDimensions(sbw);
    redraw = True;
  }
  if (sbw->scrollbar.interval < 9) sbw->scrollbar.interval = 8;
  if (sbw->scrollbar.delay < 10) sbw->scrollbar.delay = 10;
  // Returning True makes Xt clear the window and send an expose, so nothing is painted here. An
  // unrealized widget has no window to redraw.
  return redraw && XtIsRealized(cnew);
}

/****************************************************************
 * Painting
 ****************************************************************/

/* Fills along [a0, a1] x across [c0, c1] (inclusive); nothing if empty. */
static void FillAlong(ScrollbarWidget sbw, GC gc, int a0, int a1, int c0, int c1)
{
  // Xlib takes unsigned sizes, so a negative span that got past this test would turn into a huge
  // rectangle.
  if (a1 < a0 || c1 < c0) return;
  Widget w = (Widget)sbw;
  unsigned la = (unsigned)(a1 - a0 + 1), lc = (unsigned)(c1 - c0 + 1);
  if (Vertical(sbw))
    XFillRectangle(XtDisplay(w), XtWindow(w), gc, c0, a0, lc, la);
  else
    XFillRectangle(XtDisplay(w), XtWindow(w), gc, a0, c0, la, lc);
}

static void ClearAlong(ScrollbarWidget sbw, int a0, int a1, int c0, int c1)
{
  if (a1 < a0 || c1 < c0) return;
  Widget w = (Widget)sbw;
  unsigned la = (unsigned)(a1 - a0 + 1), lc = (unsigned)(c1 - c0 + 1);
  // The False argument asks for no expose events; otherwise each partial clear would trigger a
  // further redraw.
  if (Vertical(sbw))
    XClearArea(XtDisplay(w), XtWindow(w), c0, a0, lc, la, False);
  else
    XClearArea(XtDisplay(w), XtWindow(w), a0, c0, la, lc, False);
}

/* Points given as (across, along) pairs. */
static void Polygon(ScrollbarWidget sbw, GC gc, const int (*pts)[2], int n,
                    bool outline)
{
  Widget w = (Widget)sbw;
  // Room for four corners and the point that closes the outline, so n must not exceed 4.
  XPoint p[5];
  for (int i = 0; i < n; i++) {
    int x = Vertical(sbw) ? pts[i][0] : pts[i][1];
    int y = Vertical(sbw) ? pts[i][1] : pts[i][0];
    p[i].x = (short)x;
    p[i].y = (short)y;
  }
  // XFillPolygon leaves out pixels on the right and lower boundary. The outline adds them, which
  // matters for the small arrow shapes; the corners must form a convex shape, as promised to the
  // server.
  XFillPolygon(XtDisplay(w), XtWindow(w), gc, p, n, Convex, CoordModeOrigin);
  if (outline) {
    p[n] = p[0];
    XDrawLines(XtDisplay(w), XtWindow(w), gc, p, n + 1, CoordModeOrigin);
  }
}

struct ThumbBox {
  int a, b;  // along, inclusive
  int c, e;  // across, inclusive
  int s;     // shadow
};

// Reads the stored thumb shadow, so AdjustThumbShadow must have run for the same a and b.
// Thickness 14 with border distance 2 gives columns 2 to 11.
static ThumbBox CurrentThumb(ScrollbarWidget sbw, int a, int b)
{
  ThumbBox t;
  t.a = a;
  t.b = b;
  t.c = sbw->scrollbar.thumb_to_border;
  t.e = (int)sbw->scrollbar.thickness - 1 - sbw->scrollbar.thumb_to_border;
  t.s = sbw->scrollbar.thumb_shadow;
  return t;
}

/* The side shadows and the body of the thumb, in rows [r0, r1] only. */
static void PaintThumbBand(ScrollbarWidget sbw, const ThumbBox &t, int r0, int r1)
{
  // Callers may pass rows beyond the thumb, such as a whole exposed range; they are cut to the
  // thumb here.
  r0 = std::max(r0, t.a);
  r1 = std::min(r1, t.b);
  if (r1 < r0) return;
  if (t.s > 0) {
    // The lit side is one column wider than the shadow, and the body then covers that extra
    // column. In the first s rows and the last s rows, where no body is drawn, the end bevels go
    // on top.
    FillAlong(sbw, sbw->threeD.top_shadow_GC, r0, r1, t.c, t.c + t.s);
    FillAlong(sbw, sbw->threeD.bot_shadow_GC, r0, r1, t.e - t.s + 1, t.e);
  }
  // The body stays s rows away from both ends, which belong to PaintThumbEnds.
  FillAlong(sbw, sbw->scrollbar.gc, std::max(r0, t.a + t.s),
            std::min(r1, t.b - t.s), t.c + t.s, t.e - t.s);
}

/* The bevelled ends of the thumb; they go over the side shadows. */
static void PaintThumbEnds(ScrollbarWidget sbw, const ThumbBox &t, bool top,
                           bool bottom)
{
  int c = t.c, e = t.e, s = t.s, a = t.a, b = t.b;
  if (s <= 0) return;
  if (top) {
    // The slanted sides make mitred corners. The extra 1 on the right makes up for the boundary
    // pixels that XFillPolygon omits: with columns 2 to 11, shadow 2 and a = 46, the corners at 12
    // and at row 48 fill rows 46 and 47 up to column 11.
    const int pts[4][2] = {{c + s, a + s}, {e - s + 1, a + s}, {e + 1, a}, {c, a}};
    Polygon(sbw, sbw->threeD.top_shadow_GC, pts, 4, false);
  }
  if (bottom) {
    // The lower bevel needs the extra 1 on its rows as well, so that row b itself is filled.
    const int pts[4][2] = {
        {c, b + 1}, {e + 1, b + 1}, {e - s + 1, b - s + 1}, {c + s, b - s + 1}};
    Polygon(sbw, sbw->threeD.bot_shadow_GC, pts, 4, false);
  }
}

/* Sets the thumb shadow for a thumb along [a, b]; true when it changed. */
static bool AdjustThumbShadow(ScrollbarWidget sbw, int a, int b)
{
  // The shadow may take at most half of the smaller side of the thumb. A thumb from 46 to 63 on a
  // bar 14 thick allows 9 / 2 = 4, then the bar's shadow of 2 limits it; a thumb with b - a = 3
  // gets 1.
  int breadth = (int)sbw->scrollbar.thickness - 1 - 2 * sbw->scrollbar.thumb_to_border;
  int s = std::min(b - a, breadth) / 2;
  s = std::max(0, std::min(s, (int)sbw->threeD.shadow_width));
  bool changed = s != sbw->scrollbar.thumb_shadow;
  sbw->scrollbar.thumb_shadow = s;
  return changed;
}

static void NewThumbLocation(ScrollbarWidget sbw, int *a, int *b)
{
  int off = sbw->scrollbar.arrow_top_to_border + sbw->scrollbar.arrow_height +
            sbw->scrollbar.thumb_to_arrow;
  ScrollbarThumbLocation(sbw->scrollbar.length, off, sbw->scrollbar.min_thumb,
                         sbw->scrollbar.top, sbw->scrollbar.shown, a, b);
}

/*
 * PaintThumb: moves the painted thumb to the position of top and shown.
 * Only the rows that differ are touched: the uncovered part of the old
 * thumb is cleared, newly covered rows and the rows of end shadows that
 * moved are painted.
 */
static void PaintThumb(ScrollbarWidget sbw)
{
  Widget w = (Widget)sbw;
  // Nothing is recorded in this case either; the first expose works out the position from top and
  // shown again.
  if (!XtIsRealized(w) || sbw->core.width == 0 || sbw->core.height == 0) return;
  int na, nb;
  NewThumbLocation(sbw, &na, &nb);
  // Like na and nb, these are inclusive rows; shownLength is the last row minus the first, not a
  // count of rows.
  int oa = sbw->scrollbar.topLoc, ob = sbw->scrollbar.topLoc + sbw->scrollbar.shownLength;
  bool shadow_changed = AdjustThumbShadow(sbw, na, nb);
  ThumbBox t = CurrentThumb(sbw, na, nb);
  int s = t.s;
  // With a different bevel the old rows cannot be reused, and with no overlap there are none to
  // reuse, so the thumb is redrawn whole.
  if (shadow_changed || nb < oa || na > ob) {
    ClearAlong(sbw, oa, ob, t.c, t.e);
    PaintThumbBand(sbw, t, na, nb);
    PaintThumbEnds(sbw, t, true, true);
  } else {
    if (na > oa) ClearAlong(sbw, oa, na - 1, t.c, t.e);
    if (nb < ob) ClearAlong(sbw, nb + 1, ob, t.c, t.e);
    int bands[2][2];
    int n = 0;
    // Moving from 46-63 to 50-67 with shadow 2 clears 46 to 49 and paints 50 to 51 as the new
    // start. When the thumb grows upwards, the band reaches s rows into the old thumb to paint
    // over its old bevel.
    if (na < oa) bands[n][0] = na, bands[n][1] = oa + s - 1, n++;
    else if (na > oa) bands[n][0] = na, bands[n][1] = na + s - 1, n++;
    // At the other end the same move paints 62 to 67: two rows of old bevel and four newly covered
    // rows. When the end moves back, only the s rows of the new bevel are painted.
    if (nb > ob) bands[n][0] = ob - s + 1, bands[n][1] = nb, n++;
    else if (nb < ob) bands[n][0] = nb - s + 1, bands[n][1] = nb, n++;
    bool top = false, bottom = false;
    for (int i = 0; i < n; i++) {
      PaintThumbBand(sbw, t, bands[i][0], bands[i][1]);
      // A band's side shadows overwrite the bevel wherever they touch it, so an end is redrawn
      // only if some band reached its rows.
      top |= bands[i][0] <= na + s && bands[i][1] >= na;
      bottom |= bands[i][0] <= nb && bands[i][1] >= nb - s;
    }
    PaintThumbEnds(sbw, t, top, bottom);
  }
  // What is on the screen now is the starting point for the next partial repaint and for the hit
  // tests in the actions.
  sbw->scrollbar.topLoc = (Dimension)na;
  sbw->scrollbar.shownLength = (Dimension)(nb - na);
}

/*
 * PaintArrows: draws the upper, the lower or both arrows, raised or
 * pressed.  The shapes are those of the upper arrow of a vertical bar;
 * the lower arrow is its mirror image.
 */
static void PaintArrows(ScrollbarWidget sbw, int which, bool pressed)
{
  Widget w = (Widget)sbw;
  if (!XtIsRealized(w) || !sbw->scrollbar.show_arrows ||
      sbw->scrollbar.arrow_width <= 0 || sbw->scrollbar.arrow_height <= 0)
    return;
  int t = sbw->scrollbar.arrow_top_to_border, h = sbw->scrollbar.arrow_height;
  int aw = sbw->scrollbar.arrow_width, x0 = sbw->scrollbar.arrow_to_border;
  // The face is drawn in by k at its two base corners, half as much again as the shadow, since the
  // slanted sides need more room there: shadow 2 gives 3.
  int m = sbw->scrollbar.arrow_shadow, k = (int)(m * 1.5);
  // The tip is two pixels wide for an even width and one for an odd width. With x0 = 2 and width
  // 10 the tip columns are 6 and 7.
  int xl = x0 + (aw - 1) / 2, xr = x0 + aw / 2;
  const int face[4][2] = {{xr, t + 2 * m}, {x0 + aw - 1 - k, t + h - 1 - m},
                          {x0 + k, t + h - 1 - m}, {xl, t + 2 * m}};
  const int left[4][2] = {{xl, t}, {x0, t + h - 1}, {x0 + k, t + h - 1 - m},
                          {xl, t + 2 * m}};
  const int right[4][2] = {{xr, t}, {x0 + aw - 1, t + h - 1},
                           {x0 + aw - 1 - k, t + h - 1 - m}, {xr, t + 2 * m}};
  // The outer edge of the base lies on row t + h, one past the arrow's height. ScrollbarRedisplay
  // therefore counts the gap below the upper arrow as part of it.
  const int base[4][2] = {{x0, t + h}, {x0 + aw - 1, t + h},
                          {x0 + aw - 1 - m, t + h - m}, {x0 + m, t + h - m}};
  // Swapping the two shadow colours is all that makes an arrow look pressed; the shapes stay the
  // same.
  GC light = pressed ? sbw->threeD.bot_shadow_GC : sbw->threeD.top_shadow_GC;
  GC dark = pressed ? sbw->threeD.top_shadow_GC : sbw->threeD.bot_shadow_GC;
  int length = sbw->scrollbar.length;
  for (int arrow = ARROW_UPPER; arrow <= ARROW_LOWER; arrow++) {
    if (!(which & arrow)) continue;
    bool lower = arrow == ARROW_LOWER;
    int f[4][2], l[4][2], r[4][2], b[4][2];
    for (int i = 0; i < 4; i++) {
      f[i][0] = face[i][0], l[i][0] = left[i][0];
      r[i][0] = right[i][0], b[i][0] = base[i][0];
      // Mirroring changes the position along the bar only: on a bar of 100, row 2 becomes row 97.
      f[i][1] = lower ? length - 1 - face[i][1] : face[i][1];
      l[i][1] = lower ? length - 1 - left[i][1] : left[i][1];
      r[i][1] = lower ? length - 1 - right[i][1] : right[i][1];
      b[i][1] = lower ? length - 1 - base[i][1] : base[i][1];
    }
    // The base faces away from the light on the upper arrow, towards it
    // on the lower one; the left (top) bevel is always lit.
    GC base_gc = lower ? light : dark;
    // With no shadow the arrow is a flat face.
    if (m == 0) {
      Polygon(sbw, sbw->scrollbar.gc, f, 4, true);
    } else if (m == 1) {
      Polygon(sbw, base_gc, b, 4, true);
      // A bevel one pixel wide is little more than a line, so the side bevels go over the face
      // here. With wider shadows the face comes last and trims their inner edges.
      Polygon(sbw, sbw->scrollbar.gc, f, 4, true);
      Polygon(sbw, light, l, 4, true);
      Polygon(sbw, dark, r, 4, true);
    } else {
      Polygon(sbw, base_gc, b, 4, true);
      Polygon(sbw, light, l, 4, true);
      Polygon(sbw, dark, r, 4, true);
      Polygon(sbw, sbw->scrollbar.gc, f, 4, true);
    }
  }
}

// Both ranges are inclusive, so sharing a single row counts as meeting.
static bool Meets(int s0, int s1, int r0, int r1) { return s0 <= r1 && s1 >= r0; }

static void ScrollbarRedisplay(Widget w, XEvent *event, Region region) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  if (!XtIsRealized(w) || sbw->core.width == 0 || sbw->core.height == 0) return;
  if (region && XRectInRegion(region, 0, 0, sbw->core.width, sbw->core.height) ==
                    RectangleOut)
    return;
  int length = sbw->scrollbar.length;
  int s0 = 0, s1 = length - 1;
  // Expose compression gives an event that bounds the damaged area, of which the extent along the
  // bar is enough. For other events, or none, the full length is kept.
  if (event && (event->type == Expose || event->type == GraphicsExpose)) {
    if (Vertical(sbw)) {
      s0 = event->xexpose.y;
      s1 = event->xexpose.y + event->xexpose.height - 1;
    } else {
      s0 = event->xexpose.x;
      s1 = event->xexpose.x + event->xexpose.width - 1;
    }
  }
  if (sbw->scrollbar.show_arrows) {
    int t = sbw->scrollbar.arrow_top_to_border, h = sbw->scrollbar.arrow_height;
    // Whether an arrow looks pressed comes from the scroll mode, so an expose during a held press
    // does not make it pop up again.
    if (Meets(s0, s1, t, t + h + sbw->scrollbar.thumb_to_arrow - 1))
      PaintArrows(sbw, ARROW_UPPER, sbw->scrollbar.scroll_mode == SCROLL_UPPER_ARROW);
    if (Meets(s0, s1, length - t - h, length - t - 1))
      PaintArrows(sbw, ARROW_LOWER, sbw->scrollbar.scroll_mode == SCROLL_LOWER_ARROW);
  }
  int na, nb;
  NewThumbLocation(sbw, &na, &nb);
  // Must come before CurrentThumb, which copies the shadow that is set here.
  AdjustThumbShadow(sbw, na, nb);
  ThumbBox t = CurrentThumb(sbw, na, nb);
  if (Meets(s0, s1, na, nb)) {
    PaintThumbBand(sbw, t, s0, s1);
    // An end is drawn after the band whenever the exposed rows touch it, since the band has just
    // painted side shadows there.
    PaintThumbEnds(sbw, t, Meets(s0, s1, na, na + t.s), Meets(s0, s1, nb - t.s, nb));
  }
  sbw->scrollbar.topLoc = (Dimension)na;
  sbw->scrollbar.shownLength = (Dimension)(nb - na);
  // Taken from the widget's own class rather than from ThreeD, so a subclass can replace the outer
  // shadow.
  auto shadowdraw = (void (*)(Widget, XEvent *, Region, XtRelief, Boolean))
                        ((ThreeDWidgetClass)XtClass(w))->threeD_class.shadowdraw;
  if (shadowdraw) (*shadowdraw)(w, event, region, sbw->threeD.relief, False);
}

/****************************************************************
 * Private helpers
 ****************************************************************/

static void SetDimensions(ScrollbarWidget sbw)
{
  ScrollbarGeometryInput in;
  // Everything after this point works with length and thickness, so the orientation matters here
  // for the geometry and elsewhere just for coordinates.
  if (Vertical(sbw)) {
    sbw->scrollbar.length = sbw->core.height;
    sbw->scrollbar.thickness = sbw->core.width;
  } else {
    sbw->scrollbar.length = sbw->core.width;
    sbw->scrollbar.thickness = sbw->core.height;
  }
  in.length = sbw->scrollbar.length;
  in.thickness = sbw->scrollbar.thickness;
  in.shadow_width = sbw->threeD.shadow_width;
  in.shadow_base = sbw->scrollbar.shadow_base;
  in.show_arrows = sbw->scrollbar.show_arrows;
  in.arrow_top_indent = sbw->scrollbar.arrow_top_indent;
  in.arrow_side_indent = sbw->scrollbar.arrow_side_indent;
  in.min_thumb = sbw->scrollbar.min_thumb;
  in.thumb_top_indent = sbw->scrollbar.thumb_top_indent;
  in.thumb_side_indent = sbw->scrollbar.thumb_side_indent;
  ScrollbarGeometry g = ScrollbarComputeGeometry(in);
  sbw->scrollbar.shadow_base = (Dimension)g.shadow_base;
  // The reduced width goes into the ThreeD part, where the outer shadow drawing and
  // AdjustThumbShadow find it. The wanted width survives in shadow_base for the next resize.
  sbw->threeD.shadow_width = (Dimension)g.shadow_width;
  sbw->scrollbar.arrow_width = g.arrow_width;
  sbw->scrollbar.arrow_height = g.arrow_height;
  sbw->scrollbar.arrow_top_to_border = g.arrow_top_to_border;
  sbw->scrollbar.arrow_to_border = g.arrow_to_border;
  sbw->scrollbar.arrow_shadow = g.arrow_shadow;
  sbw->scrollbar.thumb_shadow = g.thumb_shadow;
  sbw->scrollbar.thumb_to_arrow = g.thumb_to_arrow;
  sbw->scrollbar.thumb_to_border = g.thumb_to_border;
}

// Gathers the stored fields into the form ScrollbarPressMode takes, without computing the layout
// anew.
static ScrollbarGeometry GeometryOf(ScrollbarWidget sbw)
{
  ScrollbarGeometry g;
  g.shadow_width = sbw->threeD.shadow_width;
  g.shadow_base = sbw->scrollbar.shadow_base;
  g.arrow_width = sbw->scrollbar.arrow_width;
  g.arrow_height = sbw->scrollbar.arrow_height;
  g.arrow_top_to_border = sbw->scrollbar.arrow_top_to_border;
  g.arrow_to_border = sbw->scrollbar.arrow_to_border;
  g.arrow_shadow = sbw->scrollbar.arrow_shadow;
  g.thumb_shadow = sbw->scrollbar.thumb_shadow;
  g.thumb_to_arrow = sbw->scrollbar.thumb_to_arrow;
  g.thumb_to_border = sbw->scrollbar.thumb_to_border;
  return g;
}

static void CreateGC(ScrollbarWidget sbw)
{
  Widget w = (Widget)sbw;
  XGCValues values;
  XtGCMask mask = GCForeground | GCBackground;
  values.foreground = sbw->scrollbar.foreground;
  values.background = sbw->core.background_pixel;
  Pixmap thumb = sbw->scrollbar.thumb;
  // This pixmap value selects a stipple made by Xmu. It is remembered in the widget because
  // ReleaseGC has to give it back, whereas a pixmap supplied through the resource is not released
  // here.
  if (thumb == (Pixmap)2) {
    thumb = XmuCreateStippledPixmap(XtScreen(w), 1, 0, 1);
    sbw->scrollbar.stipple = thumb;
  }
  if (thumb != None && thumb != XtUnspecifiedPixmap) {
    Window root;
    int x, y;
    unsigned int width, height, bw, depth;
    // The depth is needed to choose the fill style. A pixmap the server does not know is a fatal
    // application error.
    if (!XGetGeometry(XtDisplay(w), thumb, &root, &x, &y, &width, &height, &bw,
                      &depth))
      XtAppError(XtWidgetToApplicationContext(w),
                 "Scrollbar Widget: Could not get geometry of thumb pixmap.");
    // A bitmap is painted in the foreground and background colours. A deeper pixmap brings its own
    // colours and is used as a tile, which X requires to have the depth of the window.
    if (depth == 1) {
      values.fill_style = FillOpaqueStippled;
      values.stipple = thumb;
      mask |= GCFillStyle | GCStipple;
    } else {
      values.fill_style = FillTiled;
      values.tile = thumb;
      mask |= GCFillStyle | GCTile;
    }
  }
  // XtGetGC may share this GC with other widgets, so it must not be modified; changes go through
  // CreateGC and ReleaseGC.
  sbw->scrollbar.gc = XtGetGC(w, mask, &values);
}

static void ReleaseGC(ScrollbarWidget sbw)
{
  XtReleaseGC((Widget)sbw, sbw->scrollbar.gc);
  if (sbw->scrollbar.stipple != None)
    XmuReleaseStippledPixmap(XtScreen((Widget)sbw), sbw->scrollbar.stipple);
  // Clearing the field keeps a repeated call from releasing the pixmap twice.
  sbw->scrollbar.stipple = None;
}

/* The pointer position along the bar, from events that carry one. */
static int PickLength(ScrollbarWidget sbw, XEvent *event)
{
  // A missing event, or one without a position, counts as the start of the bar.
  if (!event) return 0;
  bool v = Vertical(sbw);
  switch (event->type) {
    case KeyPress:
    case KeyRelease: return v ? event->xkey.y : event->xkey.x;
    case ButtonPress:
    case ButtonRelease: return v ? event->xbutton.y : event->xbutton.x;
    case MotionNotify: return v ? event->xmotion.y : event->xmotion.x;
    case EnterNotify:
    case LeaveNotify: return v ? event->xcrossing.y : event->xcrossing.x;
    default: return 0;
  }
}

// With the pointer on another screen the event's coordinates say nothing about this window, and
// MoveThumb must not use them. The event must not be null.
static bool SameScreen(XEvent *event)
{
  switch (event->type) {
    case KeyPress:
    case KeyRelease: return event->xkey.same_screen;
    case ButtonPress:
    case ButtonRelease: return event->xbutton.same_screen;
    case MotionNotify: return event->xmotion.same_screen;
    case EnterNotify:
    case LeaveNotify: return event->xcrossing.same_screen;
    default: return true;
  }
}

// Position and time are left out on purpose: two motion events of one drag count as equal, so the
// older one can give way to the newer.
static bool EqualEvents(XEvent *a, XEvent *b)
{
  if (a->xany.display != b->xany.display || a->type != b->type ||
      a->xany.window != b->xany.window)
    return false;
  switch (a->type) {
    case KeyPress:
    case KeyRelease:
      return a->xkey.state == b->xkey.state && a->xkey.keycode == b->xkey.keycode;
    case ButtonPress:
    case ButtonRelease:
      return a->xbutton.state == b->xbutton.state &&
             a->xbutton.button == b->xbutton.button;
    case MotionNotify: return a->xmotion.state == b->xmotion.state;
    case EnterNotify:
    case LeaveNotify:
      return a->xcrossing.mode == b->xcrossing.mode &&
             a->xcrossing.detail == b->xcrossing.detail &&
             a->xcrossing.state == b->xcrossing.state;
    default: return true;
  }
}

// Passed through XPeekIfEvent to the predicate; seen counts the events looked at, and queued is
// the number at which to stop.
struct LookAheadState {
  XEvent *current;
  int seen, queued;
};

static Bool PeekPredicate(Display *, XEvent *queued, XPointer arg)
{
  LookAheadState *st = (LookAheadState *)arg;
  // Also true for the last queued event when it does not match. Acceptance alone therefore proves
  // nothing, and LookAhead compares once more.
  return ++st->seen >= st->queued || EqualEvents(st->current, queued);
}

/* True when an event equal to `event` waits in the queue, so a drag step
   can be left to it. */
static bool LookAhead(Widget w, XEvent *event)
{
  if (!event) return false;
  Display *dpy = XtDisplay(w);
  // Counts events that Xlib has already read; nothing is requested from the server.
  int queued = QLength(dpy);
  if (queued == 0) return false;
  LookAheadState st = {event, 0, queued};
  XEvent peeked;
  // Stops at the last queued event at the latest, so it never blocks.
  XPeekIfEvent(dpy, &peeked, PeekPredicate, (XPointer)&st);
  // The peeked event stays in the queue and will be dispatched in its turn.
  return EqualEvents(event, &peeked);
}

// The amount itself is the call data, not a pointer to it; a callback casts it back to a signed
// integer.
static void CallScroll(ScrollbarWidget sbw, int amount)
{
  XtCallCallbacks((Widget)sbw, XtNscrollProc, (XtPointer)(intptr_t)amount);
}

static void StartTimer(ScrollbarWidget sbw, unsigned long ms)
{
  // Replaces a pending timer, so that one scrollbar does not repeat at double speed.
  if (sbw->scrollbar.timer_id) XtRemoveTimeOut(sbw->scrollbar.timer_id);
  sbw->scrollbar.timer_id = XtAppAddTimeOut(
      XtWidgetToApplicationContext((Widget)sbw), ms, RepeatNotify, (XtPointer)sbw);
}

static void RepeatNotify(XtPointer client_data, XtIntervalId *) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)client_data;
  // An Xt timer fires once, so its id is spent and must be cleared before StartTimer or EndScroll
  // could try to remove it.
  sbw->scrollbar.timer_id = 0;
  int mode = sbw->scrollbar.scroll_mode;
  if (mode == SCROLL_IDLE || mode == SCROLL_DRAG) return;
  // The interval is read after this call, so a change made by HandleAutoscroll applies from the
  // next repeat on.
  CallScroll(sbw, ScrollbarScrollAmount(mode, sbw->scrollbar.length));
  // The callback may have ended the scroll (or destroyed nothing we use).
  if (sbw->scrollbar.scroll_mode == mode && !sbw->scrollbar.timer_id)
    StartTimer(sbw, sbw->scrollbar.dynamic);
}

/****************************************************************
 * Actions
 ****************************************************************/

static void NotifyScroll(Widget w, XEvent *event, String *, Cardinal *) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  // A second button pressed during a drag must not turn the drag into a scroll.
  if (sbw->scrollbar.scroll_mode == SCROLL_DRAG) return;
  int pos = PickLength(sbw, event);
  int mode = ScrollbarPressMode(pos, sbw->scrollbar.length, GeometryOf(sbw),
                                sbw->scrollbar.show_arrows, sbw->scrollbar.topLoc,
                                sbw->scrollbar.topLoc + sbw->scrollbar.shownLength);
  // A press on the thumb leaves the mode idle, which HandleThumb needs to start dragging.
  if (mode == SCROLL_IDLE) return;
  if (mode == SCROLL_UPPER_ARROW) PaintArrows(sbw, ARROW_UPPER, true);
  if (mode == SCROLL_LOWER_ARROW) PaintArrows(sbw, ARROW_LOWER, true);
  // The mode is set before the callbacks run, so that a callback can end the scroll and the check
  // below notices it.
  sbw->scrollbar.scroll_mode = (char)mode;
  sbw->scrollbar.press_pos = pos;
  sbw->scrollbar.dynamic = (Dimension)sbw->scrollbar.interval;
  CallScroll(sbw, ScrollbarScrollAmount(mode, sbw->scrollbar.length));
  // The first repeat waits for the delay, later ones for the dynamic interval: by default 300 and
  // then 100 milliseconds.
  if (sbw->scrollbar.scroll_mode == mode) StartTimer(sbw, (unsigned long)sbw->scrollbar.delay);
}

static void HandleAutoscroll(Widget w, XEvent *event, String *, Cardinal *) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  int mode = sbw->scrollbar.scroll_mode;
  if (mode != SCROLL_UPPER_ARROW && mode != SCROLL_LOWER_ARROW) return;
  int pos = PickLength(sbw, event);
  // The sign is chosen so that pulling away from the arrow towards the middle slows the repeat on
  // both arrows. With the upper arrow pressed at row 6 and the pointer at row 26, the difference
  // is 20 and an interval of 100 becomes 450.
  int diff = mode == SCROLL_UPPER_ARROW ? pos - sbw->scrollbar.press_pos
                                        : sbw->scrollbar.press_pos - pos;
  sbw->scrollbar.dynamic = (Dimension)ScrollbarDynamicInterval(
      sbw->scrollbar.interval, diff, sbw->scrollbar.use_dynamic);
}

static void HandleThumb(Widget w, XEvent *event, String *params,
                        Cardinal *num_params) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  int mode = sbw->scrollbar.scroll_mode;
  if (mode != SCROLL_IDLE && mode != SCROLL_DRAG) return;
  // A drag can begin only on the thumb and outside the arrows. Once dragging, the pointer may
  // leave the thumb without ending it.
  if (mode == SCROLL_IDLE) {
    int pos = PickLength(sbw, event);
    int t = sbw->scrollbar.arrow_top_to_border, h = sbw->scrollbar.arrow_height;
    int length = sbw->scrollbar.length;
    int first = sbw->scrollbar.topLoc;
    int last = first + sbw->scrollbar.shownLength;
    if (pos < first || pos > last) return;
    if (pos <= t + h - 1 || pos >= length - t - h) return;
  }
  // Same order as in the default translations: MoveThumb updates top, which NotifyThumb then
  // reports.
  MoveThumb(w, event, params, num_params);
  NotifyThumb(w, event, params, num_params);
}

static void MoveThumb(Widget w, XEvent *event, String *, Cardinal *) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  // When an equal event is waiting, this step is dropped and the later one does the whole move, so
  // a slow application does not trail behind the pointer.
  if (!event || LookAhead(w, event) || !SameScreen(event)) return;
  int length = sbw->scrollbar.length;
  int off = sbw->scrollbar.arrow_top_to_border + sbw->scrollbar.arrow_height +
            sbw->scrollbar.thumb_to_arrow;
  // Keeps the pointer within the track: offset 12 on a bar of 100 allows rows 12 to 87.
  int pos = std::max(off, std::min(PickLength(sbw, event), length - 1 - off));
  int sl = ScrollbarScrollLength(length, off, sbw->scrollbar.min_thumb);
  float top = sbw->scrollbar.top;
  // Keeps the shown part inside the document: with shown 0.25, top stops at 0.75.
  float limit = std::max(0.0f, 1.0f - sbw->scrollbar.shown);
  if (sbw->scrollbar.scroll_mode != SCROLL_DRAG) {
    int first = sbw->scrollbar.topLoc;
    int last = first + sbw->scrollbar.shownLength;
    // The first step on the thumb only notes the pointer, so the thumb does not jump. Off the
    // thumb, its start goes to the pointer: row 46 with offset 12 and travel 68 gives 34 / 68 =
    // 0.5.
    if ((pos < first || pos > last) && sl > 0) top = (float)(pos - off) / (float)sl;
    sbw->scrollbar.scroll_mode = SCROLL_DRAG;
  } else if (sl > 0) {
    // Later steps add the distance moved since the last one, so the thumb keeps its place under
    // the pointer: 17 rows of 68 add 0.25.
    top += (float)(pos - sbw->scrollbar.drag_pos) / (float)sl;
  }
  sbw->scrollbar.top = std::max(0.0f, std::min(top, limit));
  sbw->scrollbar.drag_pos = pos;
  PaintThumb(sbw);
  // Sends the drawing out now, before the application starts on the work that NotifyThumb may
  // cause.
  XFlush(XtDisplay(w));
}

static void NotifyThumb(Widget w, XEvent *event, String *, Cardinal *) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  // Skipped under the same condition as in MoveThumb, so a dropped step is not reported either.
  if (LookAhead(w, event)) return;
  float top = sbw->scrollbar.top;
  XtPointer word = NULL;
  // The thumbProc callbacks get the bits of the float inside the pointer argument and must copy
  // them out the same way; a cast to a number would give nonsense. The jumpProc callbacks get the
  // address of a local, valid only during the call.
  memcpy(&word, &top, sizeof top);
  XtCallCallbacks(w, XtNthumbProc, word);
  XtCallCallbacks(w, XtNjumpProc, (XtPointer)&top);
}

static void EndScroll(Widget w, XEvent *, String *, Cardinal *) noexcept
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  // The arrow is drawn raised while the mode still tells which one was pressed, so this must come
  // before the reset to idle.
  if (sbw->scrollbar.scroll_mode == SCROLL_UPPER_ARROW) PaintArrows(sbw, ARROW_UPPER, false);
  if (sbw->scrollbar.scroll_mode == SCROLL_LOWER_ARROW) PaintArrows(sbw, ARROW_LOWER, false);
  sbw->scrollbar.scroll_mode = SCROLL_IDLE;
  // Stops the repeat at once. During a repeat callback no timer is pending, and the idle mode then
  // keeps RepeatNotify from starting another.
  if (sbw->scrollbar.timer_id) XtRemoveTimeOut(sbw->scrollbar.timer_id);
  sbw->scrollbar.timer_id = 0;
}

/****************************************************************
 * Public functions
 ****************************************************************/

void XawScrollbarSetThumb(Widget w, double top, double shown)
{
  ScrollbarWidget sbw = (ScrollbarWidget)w;
  // While the user drags, the pointer owns the thumb; an update from the application would pull it
  // away.
  if (sbw->scrollbar.scroll_mode == SCROLL_DRAG) return;
  // Tested first because comparisons with not-a-number are false, so the limits below could not be
  // relied on to catch it.
  if (std::isnan(top)) top = 1.0;
  if (std::isnan(shown)) shown = 1.0;
  sbw->scrollbar.top = (float)std::max(0.0, std::min(top, 1.0));
  sbw->scrollbar.shown = (float)std::max(0.0, std::min(shown, 1.0));
  // Paints directly without waiting for an expose. On an unrealized widget only the values are
  // stored, and they show up with the first redisplay.
  PaintThumb(sbw);
}

}  // namespace zq
