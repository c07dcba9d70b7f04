/*
 * menu_popup.cc: placing the page view's popup menus.
 */
#include "menus/menu_popup.h"

#include <cstring>

namespace {

// Forgets a menu that its parent took with it.
void menuGone(Widget w, XtPointer client_data, XtPointer) {
  MenuMachine *m = static_cast<MenuMachine *>(client_data);
  // An older menu that was replaced without a reset may die later; the comparison keeps it from
  // clearing its successor.
  if (m->menu == w) m->menu = nullptr;
}

}  // namespace

Position menu_position(int v) {
  if (v < -32768) return -32768;
  if (v > 32767) return 32767;
  // A bare cast would wrap: 40000 would become -25536 instead of 32767.
  return static_cast<Position>(v);
}

int menu_takeWord(MenuMachine *m, const MenuWord *words, int n, const char *word) {
  if (!word) return -1;
  for (int i = 0; i < n; ++i) {
    if (strcmp(words[i].word, word) != 0) continue;
    // The first row with the word decides; a later row with the same word is not tried.
    if (!(m->state & words[i].from)) return -1;
    // The state moves before the caller acts, so a caller that then declines the step must put the
    // state back itself.
    m->state = words[i].to;
    return words[i].step;
  }
  return -1;
}

void menu_own(MenuMachine *m, Widget menu) {
  m->menu = menu;
  if (menu) XtAddCallback(menu, XtNdestroyCallback, menuGone, m);
}

void menu_reset(MenuMachine *m) {
  if (m->menu) {
    // Xt may defer the destruction until the current event is dispatched, so the callback comes
    // off first and cannot touch m later.
    XtRemoveCallback(m->menu, XtNdestroyCallback, menuGone, m);
    XtDestroyWidget(m->menu);
  }
  m->menu = nullptr;
  m->state = MENU_IDLE;
}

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
  XtTranslateCoords(w, menu_position(px), menu_position(py), &bx, &by);
  // With bx 500, width 100 and border 1, x is 449 and the inside spans 450 to 550.
  int x = bx - width / 2 - border;
  int y = by - entry_height / 2;
  const int sw = WidthOfScreen(XtScreen(w)), sh = HeightOfScreen(XtScreen(w));
  // On a 1000 pixel screen, a menu 100 wide at 950 moves to 900; one as wide as the screen stays
  // put.
  if (x + width > sw && width < sw) x = sw - width;
  if (y + height > sh && height < sh) y = sh - height;

  XtSetArg(args[0], XtNx, menu_position(x));
  XtSetArg(args[1], XtNy, menu_position(y));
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
  // Both corners become root coordinates, to compare with the root position px, py.
  XtTranslateCoords(menu, menu_position(width), menu_position(height), &lrx, &lry);
  Window root, child;
  int px, py, wx, wy;
  unsigned int mask;
  if (!XQueryPointer(XtDisplay(menu), XtWindow(menu), &root, &child, &px, &py, &wx, &wy, &mask))
    return false;
  return ulx < px && px < lrx && uly < py && py < lry;
}
