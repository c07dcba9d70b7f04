/*
 * menu_popup.h: placing the page view's popup menus.
 *
 * The magnifier and the miscellaneous menu both pop up under the pointer
 * and track whether the pointer is still in them.
 */
#ifndef ZQ_MENUS_MENU_POPUP_H
#define ZQ_MENUS_MENU_POPUP_H

#include "widgets/xaw.h"

/*
 * menu_popupAt(w, menu, last, x, y):
 * Pops `menu` (a realized popup shell) up with an exclusive grab at the
 * point (x, y) of widget w, in w's pixels: centred across the point, with
 * the entry `last` (may be NULL: then the menu's top) centred on it, and
 * moved back onto the screen where it would stick out.
 */
void menu_popupAt(Widget w, Widget menu, Widget last, int x, int y);

/*
 * menu_pointerInside(menu):
 * True when the pointer is strictly inside `menu`, or when there is no
 * realized menu to ask; false when the pointer is on another screen.
 */
bool menu_pointerInside(Widget menu);

#endif
