/*
 * startup.h: the viewer's start-up steps, from the main window to the
 * first page.
 *
 * main() calls these in order once the settings are in place: build the
 * main window, open the first document, set up the page view, realize
 * and map the window, show the first page, then run the main loop.
 */
#ifndef ZQ_VIEWER_STARTUP_H
#define ZQ_VIEWER_STARTUP_H

#include "widgets/xaw.h"

/*
 * main_registerActions(app):
 * Registers the viewer's 31 actions with the application context.
 */
void main_registerActions(XtAppContext app);

/*
 * main_buildMainWindow():
 * The built-in bitmaps and icon where the settings leave them unset, the
 * page widget's view of the application, and the main window's widget
 * tree ending with the page widget.
 */
void main_buildMainWindow(void);

/*
 * main_openFirstDocument(argc, argv, next):
 * With exactly one word left after the options (argv[next], next being
 * argc - 1) it becomes zq_filename and, unless it is "-", is opened.
 * Returns 0 to go on; 1 when the file cannot be opened (the reason is on
 * standard error and the safe directory removed): exit with status 1.
 */
int main_openFirstDocument(int argc, char **argv, int next);

/*
 * main_setupPageView():
 * Keeps the interpreter from starting, chooses no paper size yet and sets
 * the page view up for the document (or none).
 */
void main_setupPageView(void);

/*
 * main_realizeMainWindow():
 * Manages the control panel, realizes the shell unmapped and registers
 * WM_DELETE_WINDOW as its only protocol.
 */
void main_realizeMainWindow(void);

/*
 * main_showFirstPage(start_page):
 * Shows `start_page` of the document (or nothing), applies the file
 * watch setting and lets the control panel resize both ways.
 */
void main_showFirstPage(int start_page);

/*
 * main_fullscreen():
 * Asks the window manager for full screen (when --fullscreen was given
 * and the window manager knows _NET_WM_STATE).
 */
void main_fullscreen(void);

/* main_mapMainWindow(): maps the shell window and sets its title. */
void main_mapMainWindow(void);

#endif
