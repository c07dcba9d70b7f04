/*
 * session.h: the toolkit session start-up opens and every X part of the
 * program works in.
 */
#ifndef ZQ_SETTINGS_SESSION_H
#define ZQ_SETTINGS_SESSION_H

#include "widgets/xaw.h"

extern const char *zq_bin;      /* the command as invoked */
extern const char *zq_class;    /* resource class, "ZQ" until Xt says */
extern XtAppContext app_con;
extern Display *zq_display;
extern XrmDatabase zq_database;
extern Widget toplevel;
extern Screen *zq_screen;
extern Atom wm_delete_window;

#endif
