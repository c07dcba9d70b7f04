/*
 * menu_popup.cc: placing the page view's popup menus.
 */
#include "menus/menu_popup.h"

namespace {

Position toPosition(int v) {
  if (v < -32768) return -32768;
  if (v > 32767) return 32767;
  return static_cast<Position>(v);
}

}  // namespace

void menu_popupAt(Widget w, Widget menu, Widget last, int px, int py) {
  Dimension entry_height = 0, width = 0, height = 0, border = 0;
  Arg args[3];
  if (last) {
    XtSetArg(args[0], XtNheight, &entry_height);
    XtGetValues(last, args, 1);
  }
  XtSetArg(args[0], XtNwidth, &width);
  XtSetArg(args[1], XtNheight, &height);
  XtSetArg(args[2], XtNborderWidth, &border);
  XtGetValues(menu, args, 3);

  Position bx, by;
  XtTranslateCoords(w, toPosition(px), toPosition(py), &bx, &by);
  int x = bx - width / 2 - border;
  int y = by - entry_height / 2;
  const int sw = WidthOfScreen(XtScreen(w)), sh = HeightOfScreen(XtScreen(w));
  if (x + width > sw && width < sw) x = sw - width;
  if (y + height > sh && height < sh) y = sh - height;

  XtSetArg(args[0], XtNx, toPosition(x));
  XtSetArg(args[1], XtNy, toPosition(y));
  XtSetValues(menu, args, 2);
  XtPopup(menu, XtGrabExclusive);
}

bool menu_pointerInside(Widget menu) {
  if (!menu || !XtIsRealized(menu)) return true;
  Dimension width = 0, height = 0;
  Arg args[2];
  XtSetArg(args[0], XtNwidth, &width);
  XtSetArg(args[1], XtNheight, &height);
  XtGetValues(menu, args, 2);
  Position ulx, uly, lrx, lry;
  XtTranslateCoords(menu, 0, 0, &ulx, &uly);
  XtTranslateCoords(menu, toPosition(width), toPosition(height), &lrx, &lry);
  Window root, child;
  int px, py, wx, wy;
  unsigned int mask;
  if (!XQueryPointer(XtDisplay(menu), XtWindow(menu), &root, &child, &px, &py, &wx, &wy, &mask))
    return false;
  return ulx < px && px < lrx && uly < py && py < lry;
}
