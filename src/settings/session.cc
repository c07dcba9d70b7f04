/*
 * session.cc: the toolkit session.
 */
#include "settings/session.h"

// Holds the one definition of each session global; all but zq_class start null or zero.
const char *zq_bin = nullptr;
const char *zq_class = "ZQ";
XtAppContext app_con = nullptr;
Display *zq_display = nullptr;
XrmDatabase zq_database = nullptr;
Widget toplevel = nullptr;
Screen *zq_screen = nullptr;
Atom wm_delete_window = 0;
