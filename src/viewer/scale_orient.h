/*
 * scale_orient.h: magnification, orientation and paper size of the page
 * view.
 *
 * Each of the three is chosen by the user (menus, keys, settings) or,
 * for orientation and paper size, automatically per page from the
 * document.  The chosen values live in zq_scale, zq_scale_base,
 * zq_orientation, zq_pagemedia and their automatic flags
 * (config/main_resources.h, viewer/misc_setup.h); the "old" and
 * "current" variables hold what the page widget shows, so a difference
 * between a chosen and an old value is how a user's pick is recognised.
 * The menus' check marks and the labels of the three menu buttons follow
 * what is in force.
 */
#ifndef ZQ_VIEWER_SCALE_ORIENT_H
#define ZQ_VIEWER_SCALE_ORIENT_H

#include "widgets/xaw.h"

/*
 * set_new_scale(), set_new_orientation(page), set_new_pagemedia(page):
 * Apply the chosen magnification, orientation or paper size for display
 * page `page` to the main page widget.  Return True when the widget's
 * magnification, orientation or bounding box changed; its interpreter
 * has then been stopped.  A window-dependent scale (fit to window, width
 * or height) is recomputed at every call; when the view or the page has
 * no size yet the resolution is left as it is.
 */
Boolean set_new_scale(void);
Boolean set_new_orientation(int page);
Boolean set_new_pagemedia(int page);

/*
 * misc_buildPagemediaMenu():
 * (Re)builds the paper size menu of pagemediaButton for doc: "automatic",
 * the document's own media, then the offered entries of the program's
 * paper list.  Nothing is rebuilt while the document's media and the
 * paper list are those the menu was built for.  The bounding-box entry
 * is sensitive only when the document has a bounding box.
 */
void misc_buildPagemediaMenu(void);

/*
 * same_document_media():
 * True when olddoc and doc name the same media in the same order (or
 * both are NULL).
 */
Boolean same_document_media(void);

/*
 * set_newBitmapIfChanged(w, bitmap):
 * Gives the menu entry `w` the check mark `bitmap` (None: no mark) unless
 * it has it already; NULL does nothing.
 */
void set_newBitmapIfChanged(Widget w, Pixmap bitmap);

/* Callbacks: client data is a scale request (SCALE_* flags and an index),
   an orientation code (1-4, ORIENT_AUTOMATIC toggles automatic,
   ORIENT_SWAP_LANDSCAPE toggles the swap) or a combined media index
   (MEDIA_ID_AUTO toggles automatic).  A non-NULL call data of
   cb_setOrientation only records the choice without showing it. */
void cb_setScale(Widget w, XtPointer client_data, XtPointer call_data);
void cb_setOrientation(Widget w, XtPointer client_data, XtPointer call_data);
void cb_setPagemedia(Widget w, XtPointer client_data, XtPointer call_data);

/* ZQ_SetScale("+" | "-" | steps from 1.0), ZQ_SetOrientation(name),
   ZQ_SetPageMedia(name). */
void action_setScale(Widget w, XEvent *event, String *params, Cardinal *num_params);
void action_setOrientation(Widget w, XEvent *event, String *params, Cardinal *num_params);
void action_setPagemedia(Widget w, XEvent *event, String *params, Cardinal *num_params);

#endif
