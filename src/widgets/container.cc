/*
 * container.cc: geometry handling shared by the one-child containers.
 */
#include "widgets/container.h"

#include <cstdio>

// Answers the geometry questions a one-child container meets: what to reply to a size query, what
// a child's request changes, and how to get a new size from the parent. The functions keep no
// state of their own; results go back through return values and the caller's pointers.
XtGeometryResult container_queryAnswer(Widget w, const XtWidgetGeometry *proposed,
                                       const XtWidgetGeometry *answer)
{
  // Both bits are needed, since a field whose bit is clear holds no meaningful value.
  if ((proposed->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) &&
      proposed->width == answer->width && proposed->height == answer->height) {
    if (answer->width == w->core.width && answer->height == w->core.height)
      return XtGeometryNo;
    return XtGeometryYes;
  }
  return XtGeometryAlmost;
}

bool container_takeRequest(Widget child, const XtWidgetGeometry *request,
                           Dimension *border_width, Dimension *width,
                           Dimension *height, Position *x, Position *y)
{
  // Fields absent from the mask leave the caller's stored values untouched.
  XtGeometryMask mode = request->request_mode;
  bool changed = false;
  if (mode & CWBorderWidth) {
    *border_width = request->border_width;
    changed |= request->border_width != child->core.border_width;
  }
  if (mode & CWWidth) {
    *width = request->width;
    changed |= request->width != child->core.width;
  }
  if (mode & CWHeight) {
    *height = request->height;
    changed |= request->height != child->core.height;
  }
  if (x && (mode & CWX)) {
    *x = request->x;
    changed |= request->x != child->core.x;
  }
  if (y && (mode & CWY)) {
    *y = request->y;
    changed |= request->y != child->core.y;
  }
  return changed;
}

XtGeometryResult container_resizeTo(Widget w, Dimension width, Dimension height,
                                    XtWidgetProc resize, const char *who)
{
  Dimension rw, rh;
  switch (XtMakeResizeRequest(w, width, height, &rw, &rh)) {
    case XtGeometryYes:
      // On Yes, Xt has changed the size but not called w's own resize method, so the layout is
      // done here.
      resize(w);
      return XtGeometryDone;
    case XtGeometryAlmost:
      // A compromise takes effect only when it is asked for again with exactly the size offered.
      if (XtMakeResizeRequest(w, rw, rh, NULL, NULL) != XtGeometryYes) {
        fprintf(stderr, "%s: Warning, parent didn't accept the size he proposed.", who);
        return XtGeometryNo;
      }
      resize(w);
      return XtGeometryDone;
    case XtGeometryDone:
      return XtGeometryDone;
    case XtGeometryNo:
    default:
      return XtGeometryNo;
  }
}
