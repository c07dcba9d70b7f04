/*
 * magmenu.h: the magnifier.
 *
 * The user drags out a rectangle on a page widget (an exclusive-or
 * outline follows the pointer), a small popup menu of magnifications
 * opens where the button is released, and the chosen entry opens a zoom
 * window of the rectangle at that magnification (zoom.h).  The list of
 * magnifications comes from the "magMenu" setting, one "name, value"
 * line per entry; the value is an area factor, so the linear scale of an
 * entry is its square root.
 */
#ifndef ZQ_MENUS_MAGMENU_H
#define ZQ_MENUS_MAGMENU_H

#include "widgets/xaw.h"

/* One entry of the magnifier menu. */
typedef struct MagMenuEntryStruct_ {
  String name;   /* XtMalloc'ed; the menu entry's widget name and label */
  float scale;   /* linear magnification, the square root of the value */
  int is_base;   /* always 0 */
  int is_center; /* always 0 */
} MagMenuEntryStruct, *MagMenuEntry;

/*
 * The magnifier menu in force: a NULL-terminated array, never empty once
 * start-up parsed zq_magmenu_entries_res (main_resources.h).  Replaced
 * together with that text; NULL before start-up.
 */
extern MagMenuEntry *zq_magmenu_entries;

/*
 * magmenu_parseMagMenuEntries(s):
 * Parses the text of the "magMenu" setting (NULL counts as empty).  Lines
 * beginning with "#" or "!" are comments; every other line reads as a
 * name (everything before the first comma, leading white space skipped,
 * cut to 99 characters), a comma and a decimal number.  Lines without a
 * comma, without a number, or with a number that is not finite and
 * greater than 0 make no entry.  Without any entry the result holds the
 * single entry "  2  " with the scale square root of 2.
 * Returns a NULL-terminated array the caller frees with
 * magmenu_freeMagMenuEntries.
 */
MagMenuEntry *magmenu_parseMagMenuEntries(String s);

/*
 * magmenu_freeMagMenuEntries(entries):
 * Frees every entry's name, every entry and the array.  NULL is accepted.
 */
void magmenu_freeMagMenuEntries(MagMenuEntry *entries);

/* magmenu_mallocMagMenuEntry(): a new entry with every field zero. */
MagMenuEntry magmenu_mallocMagMenuEntry(void);

/*
 * magmenu_a_magMenu (the action ZQ_MagMenu):
 * The magnifier's state machine; the first parameter names the step:
 * "begin" (button press on a page widget), "extend" (motion), "choose"
 * (release: the menu opens), "check" (the menu was mapped: withdrawn when
 * the pointer is not in it), "show" (button press in the menu: the
 * highlighted entry opens the zoom window) and "reset" (abandon the
 * choice).  A step that the current state does not accept is ignored.
 * With a NULL event everything is reset at once.  Only one rectangle can
 * be chosen at a time; when the page widget it is chosen on is destroyed
 * meanwhile, the choice ends with it.
 */
void magmenu_a_magMenu(Widget w, XEvent *event, String *params, Cardinal *num_params);

#endif
