/*
 * main_xerror.cc: the X error handler and the widget set's start-up.
 */
#include "app/main_xerror.h"

#include <unistd.h>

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

namespace {
XIOErrorHandler old_XIOerror = nullptr;
}

int catch_XIOerror(Display *dpy) {
  // Xlib ends the process once this returns; nothing of the viewer may
  // stay behind.  A second loss while cleaning up (a job's end touching
  // the connection) only ends.
  static int entered = 0;
  if (entered++) _exit(1);
  shutdown_removeLeftovers();
  if (old_XIOerror) return old_XIOerror(dpy);
  _exit(1);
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
  old_XIOerror = XSetIOErrorHandler(catch_XIOerror);
  wm_delete_window = XInternAtom(zq_display, "WM_DELETE_WINDOW", False);
}
