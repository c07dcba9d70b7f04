/*
 * Clip.h: a window onto one child that may be larger than the clip.
 *
 * Resources (besides those of Composite):
 *
 * Name                 Class              RepType     Default Value
 * ----                 -----              -------     -------------
 * reportCallback       reportCallback     Callback    NULL
 *
 * The child is at least as large as the clip and is moved under it to
 * show another part; it never leaves a gap at the right or bottom edge.
 * reportCallback gets an XawPannerReport (slider = the visible part in
 * child coordinates, canvas = the child's size) whenever the visible
 * part or the child's size may have changed, so a panner can follow.
 */
#ifndef ZQ_WIDGETS_CLIP_H
#define ZQ_WIDGETS_CLIP_H

#include "widgets/xaw.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/Reports.h>
ZQ_XAW_END

#ifndef XtNreportCallback
#define XtNreportCallback "reportCallback"
#endif
#ifndef XtCReportCallback
#define XtCReportCallback "reportCallback"
#endif

typedef struct _ClipClassRec *ClipWidgetClass;
typedef struct _ClipRec *ClipWidget;

extern WidgetClass clipWidgetClass;

/*
 * ClipWidgetCheckCoordinates: the position the child would take when
 * asked to go to x, y; written to *xP, *yP.  A child larger than the
 * clip can show any part of itself; a smaller one stays at 0.
 */
void ClipWidgetCheckCoordinates(Widget clip, int x, int y, int *xP, int *yP);

/*
 * ClipWidgetSetCoordinates: moves the child to the checked position,
 * remembers it across resizes and reports (mask XawPRSliderX|Y).
 */
void ClipWidgetSetCoordinates(Widget clip, int x, int y);

/*
 * ClipClampPosition: the checked coordinate along one axis, without a
 * display: pos raised to clip - child when below it, then lowered to 0.
 */
int ClipClampPosition(int pos, int clip_size, int child_size);

#endif
