/*
 * note.h: the note popup "Message", the viewer's one window for error
 * texts of its own.
 *
 * One message at a time: a new message replaces the shown one in place
 * (an open popup is neither moved nor raised).  Built on first use and
 * kept.  NotePopupShowMessage is declared in callbacks.h.
 */
#ifndef ZQ_VIEWER_NOTE_H
#define ZQ_VIEWER_NOTE_H

#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/*
 * makeNotePopup(): builds the transient shell "notePopup" with the label
 * "message" and the button "done" in the layout "noteAaa", unless it
 * exists.
 */
void makeNotePopup(void);

/*
 * cb_popupNotePopup: shows the popup centred over the main window with
 * "done" as the button Return activates; nothing when it is up already.
 * cb_popdownNotePopup (callbacks.h): hides it.
 */
ZQ_CALLBACK(cb_popupNotePopup);

/* note_isVisible(): whether the note popup is up. */
bool note_isVisible(void);

extern Widget notepopup; /* made on first use */

#endif
