/*
 * shadows.h: shadow colours allocated once per background.
 *
 * Every three-dimensional widget and menu entry of the widget set works
 * out its two shadow colours when it is created: it asks the server for
 * the colour of its background and then allocates a lighter and a darker
 * one, four round trips a widget.  A window of a hundred widgets on a few
 * backgrounds thus waits for the server several hundred times before it
 * appears.
 */
#ifndef ZQ_WIDGETS_SHADOWS_H
#define ZQ_WIDGETS_SHADOWS_H

#include "widgets/xaw.h"

/*
 * shadows_shareColors():
 * From now on the first widget (or menu entry) with a given background
 * pixel, colormap and pair of shadow contrasts allocates its shadow
 * colours as before, and every later one with the same four takes that
 * widget's pixels without asking the server.  The pixels are the ones
 * the allocation would give: a read-only colour of the same value in the
 * same colormap is the same cell.  Widgets whose shadows are given as
 * resources, drawn with stipples, or changed later by set-values are not
 * affected.  Remembered pixels are forgotten when their display closes.
 * Call once the widget set is initialised; further calls do nothing.
 */
void shadows_shareColors(void);

/*
 * shadows_remembered(): how many colour pairs are remembered, over all
 * displays (for tests).
 */
int shadows_remembered(void);

#endif
