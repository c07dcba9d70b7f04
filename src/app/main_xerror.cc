/*
 * main_xerror.cc: the X error handler and the widget set's start-up.
 */
#include "app/main_xerror.h"

#include "settings/session.h"
#include "viewer/shutdown.h"

/* Raised by the handler, served by the main loop. */
static XtSignalId xerror_signal;

/* Runs in the main loop after an X error: the orderly shutdown starts
   with the destruction of the shell. */
static void shutdownAfterXError(XtPointer, XtSignalId *) {
  if (toplevel) XtDestroyWidget(toplevel);
}

int catch_Xerror(Display *dpy, XErrorEvent *event) {
  if (event->error_code == BadImplementation) {
    if (old_Xerror) old_Xerror(dpy, event);
    return 0;
  }
  if (dying) return 0;
  dying = True;
  bomb = *event;
  XtNoticeSignal(xerror_signal);
  return 0;
}

Boolean dummyCvtStringToPixmap(Display *, XrmValue *, Cardinal *, XrmValue *, XrmValue *,
                               XtPointer *) {
  return False;
}

void main_initWidgetSetAndErrors(XtAppContext app) {
  XawInitializeWidgetSet();
  XtAppSetTypeConverter(app, XtRString, XtRPixmap, dummyCvtStringToPixmap, nullptr, 0,
                        XtCacheNone, nullptr);
  xerror_signal = XtAppAddSignal(app, shutdownAfterXError, nullptr);
  old_Xerror = XSetErrorHandler(catch_Xerror);
  wm_delete_window = XInternAtom(zq_display, "WM_DELETE_WINDOW", False);
}
