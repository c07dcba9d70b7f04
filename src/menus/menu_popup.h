/*
 * menu_popup.h: placing the page view's popup menus.
 *
 * The magnifier and the miscellaneous menu both pop up under the pointer
 * and track whether the pointer is still in them, and both are driven by
 * an action whose words move one small state machine.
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

/* menu_position(v): v clamped to the range of a Position. */
Position menu_position(int v);

/*
 * The state of a popup-menu action: idle; a button pressed (the choice
 * begins); the menu up.  `menu` is the popup shell while it exists (its
 * destruction by its parent is noticed).
 */
enum { MENU_IDLE = 1, MENU_PRESSED = 2, MENU_UP = 4, MENU_ANY = 7 };
struct MenuMachine {
  int state;
  Widget menu;
};

/*
 * One word of the action: taken in the states `from` (bits), it moves the
 * machine to `to`, and the action does `step`.
 */
struct MenuWord {
  const char *word;
  int from, to, step;
};

/*
 * menu_takeWord(m, words, n, word):
 * The step of `word` when the machine is in a state that takes it (the
 * machine then moves on); -1 for another word or state (nothing changes).
 */
int menu_takeWord(MenuMachine *m, const MenuWord *words, int n, const char *word);

/*
 * menu_own(m, menu): `menu` is the machine's menu from now on.
 * menu_reset(m): destroys the menu, if any, and the machine is idle.
 */
void menu_own(MenuMachine *m, Widget menu);
void menu_reset(MenuMachine *m);

#endif
