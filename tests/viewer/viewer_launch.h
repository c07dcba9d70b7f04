/*
 * viewer_launch.h: the viewer's start-up steps run inside the calling
 * process the way zq's main() runs them, and what a caller needs around
 * them: a clock, a count of drawn pages and synthetic key events.
 *
 * Free of GoogleTest, so that the benchmark starts the viewer exactly as
 * the tests do; the tests reach it through viewer_start.h, which reports
 * a failed step to the test.
 */
#ifndef ZQ_TESTS_VIEWER_LAUNCH_H
#define ZQ_TESTS_VIEWER_LAUNCH_H

#include <time.h>

#include <cstring>

#include "base/error.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "settings/main_resources.h"
#include "app/main_xerror.h"
#include "settings/resource.h"
#include "pageview/Quarnet.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "app/startup.h"

namespace viewer_launch {

// Milliseconds of the monotonic clock.
inline long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// "Page" reports of the page widgets countPages() was added to.
inline int pages_drawn = 0;

// An XtNmessageCallback that counts the "Page" reports.
inline void countPages(Widget, XtPointer, XtPointer call_data) {
  if (call_data && !strcmp(static_cast<const char *>(call_data), "Page")) ++pages_drawn;
}

// Counts the pages of the main page widget from now on.
inline void countMainPages() { XtAddCallback(page, XtNmessageCallback, countPages, nullptr); }

// Runs the start-up steps of main() on the command line argc/argv (kept
// by the caller for the life of the viewer), up to and including mapping
// the main window; the main loop is the caller's.  `after_build`, when
// given, runs as soon as the main window's widgets exist, before the
// first document is opened.  Returns nullptr, or the name of the step
// that failed.
inline const char *launch(int argc, char **argv, void (*after_build)() = nullptr) {
  zq_bin = "zq";
  main_normaliseLocale();
  XtSetLanguageProc(nullptr, nullptr, nullptr);
  XtToolkitInitialize();
  app_con = XtCreateApplicationContext();
  main_registerActions(app_con);
  zq_display = XtOpenDisplay(app_con, nullptr, nullptr, zq_class, nullptr, 0, &argc, argv);
  if (!zq_display) return "no display";
  const char *name, *cls;
  XtGetApplicationNameAndClass(zq_display, &name, &cls);
  zq_name = name;
  zq_class = cls;
  int first_word = argc;
  if (main_parseOptions(argc, argv, &first_word) != 0) return "options";
  zq_database = resource_buildDatabase(zq_display, zq_class, zq_name, &argc, argv);
  main_initWidgetSetAndErrors(app_con);
  int fixes = resource_checkGeometryResource(&zq_database, zq_class, zq_name);
  Arg args[1];
  XtSetArg(args[0], XtNallowShellResize, fixes ? False : True);
  toplevel = XtAppCreateShell(nullptr, zq_class, applicationShellWidgetClass, zq_display, args, 1);
  XtGetApplicationResources(toplevel, &app_res, main_resources, main_num_resources, nullptr, 0);
  if (main_makeSafeWorkdir() != 0) return "safe workdir";
  main_setGhostscriptResources(zq_database);
  main_setCommandResources(zq_database);
  zq_screen = XtScreen(toplevel);
  main_setDerivedSettings(zq_database, fixes);
  main_setResolutions(1);
  default_xdpi = zq_real_xdpi;
  default_ydpi = zq_real_ydpi;
  main_createBitmaps(zq_screen);
  main_buildMainWindow();
  if (after_build) after_build();
  if (main_openFirstDocument(argc, argv, first_word) != 0) return "first document";
  main_setupPageView();
  main_setStartOrientationAndMedia();
  const int start_page = main_startPage(doc);
  main_realizeMainWindow();
  main_createFileSelection();
  setup_layout_quarnet();
  main_showFirstPage(start_page);
  main_fullscreen();
  main_mapMainWindow();
  return nullptr;
}

// A key press of `keysym` with modifiers `state` on window `w` of `dpy`,
// as the server delivers it to a focused window; sent with XSendEvent
// (set type to KeyRelease for the release).
inline XKeyEvent keyEvent(Display *dpy, Window w, KeySym keysym, unsigned state = 0) {
  XKeyEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.type = KeyPress;
  ev.display = dpy;
  ev.window = w;
  ev.root = DefaultRootWindow(dpy);
  ev.time = CurrentTime;
  ev.state = state;
  ev.keycode = XKeysymToKeycode(dpy, keysym);
  ev.same_screen = True;
  return ev;
}

}  // namespace viewer_launch

#endif
