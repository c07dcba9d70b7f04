/*
 * main_xerror.h: the X error handler and the widget set's start-up.
 *
 * An X protocol error ends the program in order: the handler only
 * records the error (Xlib forbids requests from inside it) and the main
 * loop destroys the top-level shell, which leads to the shutdown.
 */
#ifndef ZQ_CONFIG_MAIN_XERROR_H
#define ZQ_CONFIG_MAIN_XERROR_H

#include "widgets/xaw.h"

/*
 * main_initWidgetSetAndErrors(app):
 * Initialises the widget set, replaces its String-to-Pixmap converter by
 * one that converts nothing (pixmap resources given as strings keep their
 * defaults), installs catch_Xerror (the former handler goes to
 * old_Xerror) and catch_XIOerror, shares the shadow colours of widgets
 * of one background (shadows_shareColors) and interns WM_DELETE_WINDOW
 * into wm_delete_window, with the other atoms of the start-up in the same
 * round trip.
 */
void main_initWidgetSetAndErrors(XtAppContext app);

/*
 * catch_Xerror(display, event):
 * BadImplementation goes to the former handler.  Any other error, the
 * first time: sets `dying`, copies the event into `bomb` and has the main
 * loop destroy `toplevel`; later ones are ignored.  Returns 0.
 */
int catch_Xerror(Display *dpy, XErrorEvent *event);

/*
 * catch_XIOerror(display):
 * The connection to the X server is lost: removes what the process leaves
 * behind (shutdown_removeLeftovers), then lets the former handler report
 * the loss and end the process (status 1).
 */
int catch_XIOerror(Display *dpy);

/*
 * dummyCvtStringToPixmap: a String-to-Pixmap converter that converts
 * nothing and says nothing.
 */
Boolean dummyCvtStringToPixmap(Display *dpy, XrmValue *args, Cardinal *num_args, XrmValue *from,
                               XrmValue *to, XtPointer *converter_data);

#endif
