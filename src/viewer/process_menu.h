/*
 * process_menu.h: the process button and its menu, which follow the
 * background jobs.
 */
#ifndef ZQ_VIEWER_PROCESS_MENU_H
#define ZQ_VIEWER_PROCESS_MENU_H

#include "jobs/process.h"
#include "widgets/xaw.h"

/* cb_processKillProcess(w, pd, call_data): the "Stop NAME" menu entry. */
void cb_processKillProcess(Widget w, XtPointer client_data, XtPointer call_data);

/*
 * process_menu(pd, request):
 * Keeps the process button and its menu in step: 1 hide the button,
 * 2 show it, 3 job `pd` was added, 4 job `pd` was removed, 5 advance the
 * label's animation.  Does nothing to widgets that do not exist.
 */
void process_menu(ProcessData pd, int request);

/*
 * process_set_shell_resize(flag):
 * Sets the top-level shell's allowShellResize directly in its instance
 * record (no geometry request follows) and returns the previous state.
 */
Boolean process_set_shell_resize(Boolean flag);

/*
 * process_followJobs():
 * Makes process_menu the one the jobs tell of their changes.
 */
void process_followJobs(void);

#endif
