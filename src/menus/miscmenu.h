/*
 * miscmenu.h: the miscellaneous (context) menu of the main page view.
 *
 * A click with the right button (or Shift and the middle button) that
 * does not move the pointer opens a popup menu of frequent commands
 * where the user clicked; the same buttons pan the page when dragged.
 * The entries are chosen from a fixed built-in set by the
 * "miscMenuEntries" setting, one entry name per line.
 */
#ifndef ZQ_MENUS_MISCMENU_H
#define ZQ_MENUS_MISCMENU_H

#include "widgets/xaw.h"

/* One entry of the miscellaneous menu: a copy of a row of the built-in
   table. */
typedef struct MiscMenuEntryStruct_ {
  String name;          /* points into the built-in table (not owned); the
                           entry's widget name, its label is the resource
                           ZQ*miscMenu.<name>.label */
  XtCallbackProc cb;    /* called when the entry is chosen; NULL for "line" */
  XtPointer client_data;/* passed to cb */
  int sensitivity_type; /* 0 always sensitive; 1 with a page list; 2 with a
                           file name; other: with a document file open or
                           interpreter arguments */
} MiscMenuEntryStruct, *MiscMenuEntry;

/*
 * The menu in force: a NULL-terminated array, never empty once start-up
 * parsed zq_miscmenu_entries_res (main_resources.h).  Replaced together
 * with that text; NULL before start-up.
 */
extern MiscMenuEntry *zq_miscmenu_entries;

/*
 * miscmenu_parseMiscMenuEntries(s):
 * Parses the text of the "miscMenuEntries" setting (NULL counts as
 * empty).  Lines beginning with "#" or "!" are comments; of every other
 * line the first word (cut to 99 characters) names an entry of the
 * built-in set, compared without regard to case ("update", "redisplay",
 * "toggle_current", "toggle_even", "toggle_odd", "unmark", "stop",
 * "print_all", "print_marked", "save_all", "save_marked", "line"); a name
 * may come again.  Words that name no entry are skipped.  Without any
 * entry the result holds the single entry "update".
 * Returns a NULL-terminated array the caller frees with
 * miscmenu_freeMiscMenuEntries.
 */
MiscMenuEntry *miscmenu_parseMiscMenuEntries(String s);

/*
 * miscmenu_freeMiscMenuEntries(entries):
 * Frees every record and the array (the names belong to the table).
 * NULL is accepted.
 */
void miscmenu_freeMiscMenuEntries(MiscMenuEntry *entries);

/* miscmenu_mallocMiscMenuEntry(): a new record with every field zero. */
MiscMenuEntry miscmenu_mallocMiscMenuEntry(void);

/*
 * miscmenu_a_miscMenu (the action ZQ_MiscMenu):
 * The menu's state machine; the first parameter names the step: "init"
 * (button press on the main page widget; on any other widget nothing
 * opens), "popup" (the release: the menu opens unless the pointer moved
 * more than 1 pixel since the press), "check" (the menu was mapped:
 * withdrawn when the pointer is not in it) and "reset" (close it).  A
 * step that the current state does not accept is ignored; a NULL event
 * resets everything.  The menu is built anew each time, so the
 * sensitivity of its entries reflects the moment it opens.
 */
void miscmenu_a_miscMenu(Widget w, XEvent *event, String *params, Cardinal *num_params);

#endif
