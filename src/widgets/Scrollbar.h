/*
 * Scrollbar.h: the three-dimensional scrollbar, with a bevelled thumb
 * and a bevelled arrow at each end.
 *
 * libXaw3d has a scrollbar class under the same C names, which its own
 * Text and Viewport widgets create and call.  Ours lives in namespace
 * zq (C++ linkage) so that neither class record nor function interposes
 * on the library's: use zq::scrollbarWidgetClass and
 * zq::XawScrollbarSetThumb.  The class name is "Scrollbar" for both, so
 * resource lines for *Scrollbar apply to either.
 *
 * Resources (besides those of ThreeD):
 *
 * Name             Class            RepType      Default Value
 * ----             -----            -------      -------------
 * foreground       Foreground       Pixel        XtDefaultForeground
 * orientation      Orientation      Orientation  vertical
 * scrollProc       Callback         Callback     NULL
 * thumbProc        Callback         Callback     NULL
 * jumpProc         Callback         Callback     NULL
 * thumb            Thumb            Bitmap       None
 * topOfThumb       TopOfThumb       Float        0.0
 * shown            Shown            Float        0.0
 * length           Length           Dimension    1
 * thickness        Thickness        Dimension    14
 * minimumThumb     MinimumThumb     Dimension    7
 * thumbTopIndent   ThumbTopIndent   Dimension    1
 * thumbSideIndent  ThumbSideIndent  Dimension    0
 * showArrows       ShowArrows       Boolean      True
 * arrowTopIndent   ArrowTopIndent   Dimension    0
 * arrowSideIndent  ArrowSideIndent  Dimension    0
 * interval         Interval         Int          100
 * delay            Delay            Int          300
 * useDynamic       UseDynamic       Boolean      True
 *
 * foreground colours the thumb and the arrow faces; thumb is an optional
 * pattern for the thumb (the value 2 asks for a 50% stipple).  Along
 * means in the scrolling direction, across in the other.
 *
 * Button 1 on an arrow scrolls a step (scrollProc gets -/+ max(length,
 * 100) / 20 pixels) after every `delay`, then every `interval`
 * milliseconds while held; with useDynamic, dragging the pointer 40
 * pixels further in the scrolling direction speeds that up to every 8
 * ms, 40 pixels against it slows it to every 800 ms.  Button 1 or 3 in
 * the trough pages (scrollProc gets -/+ length), repeating likewise.
 * Button 1 or 3 dragged from the thumb, or button 2 anywhere, moves the
 * thumb: thumbProc gets the new top as a float stored in the call-data
 * word, jumpProc a pointer to a float with the new top.
 *
 * Actions: HandleThumb, HandleAutoscroll, MoveThumb, NotifyThumb,
 * NotifyScroll, EndScroll.  Default translations:
 *   <Btn1Down>: NotifyScroll()          <Btn3Down>: NotifyScroll()
 *   <Btn2Down>: MoveThumb() NotifyThumb()
 *   <Btn1Motion>: HandleThumb() HandleAutoscroll()
 *   <Btn2Motion>: MoveThumb() NotifyThumb()
 *   <Btn3Motion>: HandleThumb()         <BtnUp>: EndScroll()
 */
#ifndef ZQ_WIDGETS_SCROLLBAR_H
#define ZQ_WIDGETS_SCROLLBAR_H

#include "widgets/xaw.h"

ZQ_XAW_BEGIN
#include <X11/Xmu/Converters.h>
ZQ_XAW_END

/* Spelled as in libXaw3d's header, so either may come first. */
#ifndef XtCMinimumThumb
#define XtCMinimumThumb "MinimumThumb"
#endif
#ifndef XtCShown
#define XtCShown "Shown"
#endif
#ifndef XtCTopOfThumb
#define XtCTopOfThumb "TopOfThumb"
#endif
#ifndef XtNminimumThumb
#define XtNminimumThumb "minimumThumb"
#endif
#ifndef XtNtopOfThumb
#define XtNtopOfThumb "topOfThumb"
#endif
#define XtNthumbTopIndent "thumbTopIndent"
#define XtCThumbTopIndent "ThumbTopIndent"
#define XtNthumbSideIndent "thumbSideIndent"
#define XtCThumbSideIndent "ThumbSideIndent"
#define XtNshowArrows "showArrows"
#define XtCShowArrows "ShowArrows"
#define XtNarrowTopIndent "arrowTopIndent"
#define XtCArrowTopIndent "ArrowTopIndent"
#define XtNarrowSideIndent "arrowSideIndent"
#define XtCArrowSideIndent "ArrowSideIndent"
#define XtNuseDynamic "useDynamic"
#define XtCUseDynamic "UseDynamic"
#ifndef XtNinterval
#define XtNinterval "interval"
#endif
#ifndef XtCInterval
#define XtCInterval "Interval"
#endif
#ifndef XtNdelay
#define XtNdelay "delay"
#endif
#ifndef XtCDelay
#define XtCDelay "Delay"
#endif

namespace zq {

typedef struct _ScrollbarClassRec *ScrollbarWidgetClass;
typedef struct _ScrollbarRec *ScrollbarWidget;

extern WidgetClass scrollbarWidgetClass;

/*
 * XawScrollbarSetThumb: places the thumb at top (0..1) with length
 * shown (0..1), both limited to that range (not-a-number counts as 1),
 * and repaints it.  Ignored while the user drags the thumb, so the
 * thumb then follows only the pointer.
 */
void XawScrollbarSetThumb(Widget w, double top, double shown);

/* Scroll modes: what the pointer is doing with the bar. */
enum {
  SCROLL_IDLE = 0,
  SCROLL_UPPER_ARROW = 1,
  SCROLL_DRAG = 2,
  SCROLL_LOWER_ARROW = 3,
  SCROLL_PAGE_BACK = 4,
  SCROLL_PAGE_FORWARD = 5
};

/*
 * The bar's arithmetic, without a display; all in pixels along or
 * across the bar.
 *
 * ScrollbarComputeGeometry derives shadow, arrow and thumb sizes from
 * the bar's size and resources (shadow_base 9999: take shadow_width).
 */
struct ScrollbarGeometryInput {
  int length, thickness;
  int shadow_width, shadow_base;
  bool show_arrows;
  int arrow_top_indent, arrow_side_indent;
  int min_thumb, thumb_top_indent, thumb_side_indent;
};
struct ScrollbarGeometry {
  int shadow_width, shadow_base;
  int arrow_width, arrow_height, arrow_top_to_border, arrow_to_border;
  int arrow_shadow, thumb_shadow, thumb_to_arrow, thumb_to_border;
};
ScrollbarGeometry ScrollbarComputeGeometry(const ScrollbarGeometryInput &in);

/* The thumb's margin at either end: arrow, its gap and the border. */
int ScrollbarThumbOffset(const ScrollbarGeometry &g);

/* The distance the thumb's top can travel (may be 0 or less). */
int ScrollbarScrollLength(int length, int off, int min_thumb);

/* The thumb's first and last pixel along for top and shown. */
void ScrollbarThumbLocation(int length, int off, int min_thumb, float top,
                            float shown, int *first, int *last);

/* What a button press at pos starts (a SCROLL_ mode; idle on the thumb).
   thumb_first/last: the thumb as painted. */
int ScrollbarPressMode(int pos, int length, const ScrollbarGeometry &g,
                       bool show_arrows, int thumb_first, int thumb_last);

/* The scrollProc amount of a mode (0 for idle and drag). */
int ScrollbarScrollAmount(int mode, int length);

/* The repeat interval after the pointer moved diff pixels against the
   arrow's scrolling direction (negative: with it). */
int ScrollbarDynamicInterval(int interval, int diff, bool use_dynamic);

}  // namespace zq

#endif
