/*
 * misc_setup.h: the scale, orientation and paper size the page widget is
 * given for a page.
 *
 * The chosen values (zq_scale, zq_orientation, zq_pagemedia and their
 * automatic flags, main_resources.h) are turned into the effective ones
 * for a page and pushed into the page widget; the "old" variables hold
 * what the widget shows now, so a difference between a chosen and an old
 * value is how a user's choice is recognised.  show_page() decides from
 * the results how much to redo.
 */
#ifndef ZQ_VIEWER_MISC_SETUP_H
#define ZQ_VIEWER_MISC_SETUP_H

#include "widgets/xaw.h"

/* Last applied paper size state, and the box last given to the page widget. */
extern int zq_pagemedia_old, zq_pagemedia_auto, zq_pagemedia_auto_old;
extern int current_llx, current_lly, current_urx, current_ury;
extern Widget pagemediaMenu, autoMediaEntry;

/*
 * set_new_scale(), set_new_orientation(page), set_new_pagemedia(page):
 * Apply the chosen magnification, orientation or paper size for display
 * page `page` to the main page widget.  True when the widget's
 * magnification, orientation or bounding box changed (its interpreter
 * has then been stopped).
 */
Boolean set_new_scale(void);
Boolean set_new_orientation(int page);
Boolean set_new_pagemedia(int page);

/*
 * misc_buildPagemediaMenu():
 * (Re)builds the paper size menu for doc, unless the document's media are
 * the same as the previous document's.
 */
void misc_buildPagemediaMenu(void);

/*
 * build_label_menu(parent, name, label, bitmap):
 * A popup "menu" under `parent` with one centred entry `name` showing
 * `label`, with `bitmap` in front of it when given.  Returns the menu.
 */
Widget build_label_menu(Widget parent, const char *name, const char *label, Pixmap bitmap);

#endif
