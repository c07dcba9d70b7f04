/*
 * main_xerror.cc: the X error handler and the widget set's start-up.
 */
#include "app/main_xerror.h"

#include <unistd.h>

#include "protocol/protocol.h"
#include "settings/session.h"
#include "viewer/shutdown.h"
#include "widgets/shadows.h"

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

/*
 * The atoms that the start-up, the shell and the first page would each
 * intern with a round trip of its own, interned in one: the X library
 * keeps every atom it has learned, so the later requests for them cost
 * nothing.  Returns WM_DELETE_WINDOW.
 */
Atom internStartupAtoms(Display *dpy) {
  static const char *const names[] = {
      "WM_DELETE_WINDOW", "WM_PROTOCOLS",   "WM_CLIENT_LEADER", "WM_LOCALE_NAME",
      "FIGURE_WIDTH",     QUARNET_ATOM,     QUARNET_COLORS_ATOM, QUARNET_NEXT,
      QUARNET_PAGE,       QUARNET_DONE,     "_NET_WM_NAME",     "_NET_WM_ICON_NAME",
      "UTF8_STRING"};
  Atom atoms[XtNumber(names)];
  if (!XInternAtoms(dpy, const_cast<char **>(names), static_cast<int>(XtNumber(names)), False,
                    atoms))
    return XInternAtom(dpy, names[0], False);
  return atoms[0];
}
}  // namespace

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
  shadows_shareColors();
  XtAppSetTypeConverter(app, XtRString, XtRPixmap, dummyCvtStringToPixmap, nullptr, 0,
                        XtCacheNone, nullptr);
  xerror_signal = XtAppAddSignal(app, shutdownAfterXError, nullptr);
  old_Xerror = XSetErrorHandler(catch_Xerror);
  old_XIOerror = XSetIOErrorHandler(catch_XIOerror);
  wm_delete_window = internStartupAtoms(zq_display);
}
