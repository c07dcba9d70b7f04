/*
 * shutdown.h: quitting, the orderly end of the program, and starting a
 * second viewer in presentation mode.
 *
 * Every way out (the quit control, the window manager's close, the
 * terminating signals, an X protocol error) destroys the top-level shell.
 * That destroys the main page widget and, with their shells, those of the
 * zoom windows; each page widget's destroy callback counts num_quarnets
 * down, and only the last one starts the shutdown: once the toolkit has
 * finished the destruction, the document is closed, its temporary files
 * removed, background jobs killed, the interpreter's safe working
 * directory removed and the process ends.  It happens exactly once.
 */
#ifndef ZQ_VIEWER_SHUTDOWN_H
#define ZQ_VIEWER_SHUTDOWN_H

#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/*
 * cb_quitQuarnet: the quit control.  With the confirmQuit setting 2, or 1
 * while background jobs run, the confirmation asks first (listing the
 * running jobs, the "cancel" button preferred); otherwise it quits at
 * once through cb_doQuit.
 * cb_doQuit: takes the confirmation down, unmaps the main window and
 * destroys the top-level shell (quits without asking; the terminating
 * signals use it too).
 * cb_cancelQuit: takes the confirmation down.
 */
ZQ_CALLBACK(cb_quitQuarnet);
ZQ_CALLBACK(cb_doQuit);
ZQ_CALLBACK(cb_cancelQuit);

/* ZQ_Quit: cb_quitQuarnet. */
ZQ_ACTION(action_quit);

/*
 * cb_destroyQuarnet(w, page_widget, call_data): the destroy callback of
 * every page widget (client data: that widget).  Stops its interpreter
 * and counts num_quarnets down; the last one sets zq_exiting and has
 * cb_shutdown run once the current destruction is complete.
 */
ZQ_CALLBACK(cb_destroyQuarnet);

/*
 * cb_shutdown: ends the process.  Closes the document, removes its
 * temporary copies, kills the background jobs, removes the safe working
 * directory made at start-up, reports an X error that started the
 * shutdown through the former X error handler, destroys the application
 * context and exits: 0, or 1 after an X error.
 */
ZQ_CALLBACK(cb_shutdown);

/*
 * shutdown_removeLeftovers():
 * What every end of the process owes the system, without a request to the
 * X server: sets zq_exiting, closes the document, removes its temporary
 * copies, kills the background jobs and removes the safe working
 * directory.  cb_shutdown runs it, and so does an end after the X
 * connection was lost.  Running it again does nothing more.
 */
void shutdown_removeLeftovers(void);

/* cb_destroy(w, widget, call_data): destroys the widget given as client
   data (a zoom window's shell, from its dismiss button). */
ZQ_CALLBACK(cb_destroy);

/*
 * cb_presentation: starts a second viewer on the open document in
 * presentation mode (full screen, fit to window, no controls) and returns
 * at once; the second viewer runs on its own, is not our child, and is
 * not waited for.  ZQ_Presentation does the same while the "presentation"
 * entry is sensitive.  A second viewer that cannot be started prints
 * "Cannot exec %s" on standard output.
 */
ZQ_CALLBACK(cb_presentation);
ZQ_ACTION(action_presentation);

/*
 * presentation_setExecutable(argv0):
 * Records the program's own executable for cb_presentation, at start-up,
 * while `argv0` (the command as invoked) still means what it meant:
 * the running image (/proc/self/exe), else `argv0` resolved against the
 * working directory or PATH.  Without either, cb_presentation looks the
 * command up on PATH.
 */
void presentation_setExecutable(const char *argv0);

/* The executable recorded, "" when none. */
const char *presentation_executable(void);

/*
 * presentation_argv(exe, filename, argv):
 * Fills argv (at least 5 entries) with the second viewer's arguments:
 * `exe`, "--presentation", and when `filename` is given "--" and it;
 * NULL-terminated.
 */
void presentation_argv(const char *exe, const char *filename, const char *argv[5]);

/* What the X error handler leaves for the shutdown: the handler it
   replaced, whether a fatal error came, and that error. */
extern XErrorHandler old_Xerror;
extern Boolean dying;
extern XErrorEvent bomb;

#endif
