/*
 * VlistWheel.h: scrolling a list by whole lines, as the pointer's wheel
 * does.
 *
 * A wheel never scrolls a list further than to the point where its last
 * entry shows at the bottom of the view; dragging and the scrollbar can
 * still go on to show the last entry alone.
 */
#ifndef ZQ_WIDGETS_VLISTWHEEL_H
#define ZQ_WIDGETS_VLISTWHEEL_H

#include <X11/Intrinsic.h>

/*
 * VlistScrollLines: scrolls list w by `lines` entries, towards its end
 * when positive, towards its first entry when negative; the list is
 * shown in a view `height` pixels high.  The report callbacks run when
 * the first visible entry changed.
 */
void VlistScrollLines(Widget w, int lines, int height);

/*
 * VlistComputeLineScroll: the first visible entry after scrolling by
 * `lines` from `first` in a list of `entries` entries of which `fit`
 * whole lines fit into the view.  A scroll never moves against its
 * direction, so a list already scrolled beyond the wheel's end stays.
 */
int VlistComputeLineScroll(int first, int lines, int entries, int fit);

/* The count of a wheel step parameter: a positive number, 1 otherwise. */
int VlistLineCount(const char *param);

#endif
