/*
 * ScrollbarP.h: private definitions of the three-dimensional scrollbar.
 * Everything is in namespace zq; see Scrollbar.h.
 */
#ifndef ZQ_WIDGETS_SCROLLBARP_H
#define ZQ_WIDGETS_SCROLLBARP_H

#include "widgets/Scrollbar.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/ThreeDP.h>
ZQ_XAW_END

namespace zq {

/* Scrollbar adds nothing to the class record. */
typedef struct {
  int empty;
} ScrollbarClassPart;

typedef struct _ScrollbarClassRec {
  CoreClassPart core_class;
  SimpleClassPart simple_class;
  ThreeDClassPart threeD_class;
  ScrollbarClassPart scrollbar_class;
} ScrollbarClassRec;

extern ScrollbarClassRec scrollbarClassRec;

typedef struct {
  /* resources */
  Pixel foreground;
  XtOrientation orientation;
  XtCallbackList scrollProc;
  XtCallbackList thumbProc;
  XtCallbackList jumpProc;
  Pixmap thumb;
  float top;
  float shown;
  Dimension length;
  Dimension thickness;
  Dimension min_thumb;
  Dimension thumb_top_indent;
  Dimension thumb_side_indent;
  Boolean show_arrows;
  Dimension arrow_top_indent;
  Dimension arrow_side_indent;
  int interval;
  int delay;
  Boolean use_dynamic;

  /* autoscroll state */
  Dimension dynamic;         // current repeat interval in ms
  XtIntervalId timer_id;
  char scroll_mode;          // SCROLL_ modes
  int press_pos;             // where the arrow was pressed, for the speed
  int drag_pos;              // last pointer position of a drag

  /* painting state */
  GC gc;                     // thumb and arrow faces
  Pixmap stipple;            // our 50% stipple, released with the GC
  Dimension topLoc, shownLength;  // the thumb as last painted
  Dimension shadow_base;     // 9999: take the shadow width resource again

  /* derived geometry */
  int arrow_width, arrow_height, arrow_top_to_border, arrow_to_border;
  int arrow_shadow, thumb_shadow, thumb_to_arrow, thumb_to_border;
} ScrollbarPart;

typedef struct _ScrollbarRec {
  CorePart core;
  SimplePart simple;
  ThreeDPart threeD;
  ScrollbarPart scrollbar;
} ScrollbarRec;

}  // namespace zq

#endif
