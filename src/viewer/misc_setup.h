/*
 * misc_setup.h: the page view state shared by set-up and the scale,
 * orientation and paper size code (scale_orient.h), and the one-entry
 * label menus of the title and date fields.
 *
 * The "old" paper size variables hold what the page widget shows, so a
 * difference between zq_pagemedia and zq_pagemedia_old is how a user's
 * choice is recognised; document set-up remaps both when the document's
 * own media change.
 */
#ifndef ZQ_VIEWER_MISC_SETUP_H
#define ZQ_VIEWER_MISC_SETUP_H

#include "widgets/xaw.h"

/* Last applied paper size state, and the box last given to the page widget. */
extern int zq_pagemedia_old, zq_pagemedia_auto, zq_pagemedia_auto_old;
extern int current_llx, current_lly, current_urx, current_ury;

/* The paper size menu (rebuilt per document) and its "automatic" entry. */
extern Widget pagemediaMenu, autoMediaEntry;

/*
 * build_label_menu(parent, name, label, bitmap):
 * A popup "menu" under `parent` with one centred entry `name` showing
 * `label`, with `bitmap` in front of it when given.  Returns the menu;
 * the caller destroys it when it builds the next.
 */
Widget build_label_menu(Widget parent, const char *name, const char *label, Pixmap bitmap);

#endif
