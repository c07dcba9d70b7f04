/*
 * container.h: geometry handling shared by the one-child containers (Clip,
 * Frame).  Private to the widget set.
 */
#ifndef ZQ_WIDGETS_CONTAINER_H
#define ZQ_WIDGETS_CONTAINER_H

#include "widgets/xaw.h"

/*
 * container_queryAnswer: the result of a query_geometry method once
 * `answer` holds the container's preferred width and height: Yes when
 * `proposed` asks for exactly those, No when w already has them too,
 * Almost otherwise.
 */
XtGeometryResult container_queryAnswer(Widget w, const XtWidgetGeometry *proposed,
                                       const XtWidgetGeometry *answer);

/*
 * container_takeRequest: stores what a geometry request of `child` asks
 * for (border width, width, height and, where `x` and `y` are given, the
 * position) as the child's natural geometry.  Returns whether any of it
 * differs from the child's present geometry.
 */
bool container_takeRequest(Widget child, const XtWidgetGeometry *request,
                           Dimension *border_width, Dimension *width,
                           Dimension *height, Position *x = NULL,
                           Position *y = NULL);

/*
 * container_resizeTo: asks the parent of w to make it width x height,
 * taking the parent's compromise when it offers one, and lays out w with
 * `resize` once the size is granted.  Returns XtGeometryDone when w has
 * been laid out (by the parent or here), XtGeometryNo when the parent
 * refused; a compromise the parent then does not accept is also warned
 * about on standard error under the name `who`.
 */
XtGeometryResult container_resizeTo(Widget w, Dimension width, Dimension height,
                                    XtWidgetProc resize, const char *who);

#endif
