/*
 * process.h: background jobs of the viewer.
 *
 * A job is a shell command ("sh -c COMMAND") that runs while the viewer
 * goes on, e.g. converting a PDF document to PostScript for saving.  Each
 * running job has a record in a list, newest last, and an entry
 * "Stop NAME" in the menu of the control panel's process button; the
 * button shows a running "processing" label while any job runs.  The
 * child is polled every 500 ms without blocking, and the job's owner is
 * told once, through its notify procedure, how the job ended.
 *
 * Each job runs in a process group of its own, so stopping it reaches the
 * shell and everything the shell started.  Children inherit no descriptor
 * of the viewer but standard output and error (standard input is
 * /dev/null), and start with the default signal dispositions.
 */
#ifndef ZQ_JOBS_PROCESS_H
#define ZQ_JOBS_PROCESS_H

#include <sys/types.h>

#include "widgets/xaw.h"

/* How a job ended, as passed to its notify procedure. */
#define PROCESS_ENDED 1  /* the command exited with status 0 */
#define PROCESS_KILLED 2 /* stopped by the user or at shutdown */
#define PROCESS_FAILED 3 /* non-zero status, killed by a signal, or lost */

typedef void (*ProcessNotifyProc)(XtPointer data, int type);

typedef struct ProcessDataStruct_ *ProcessData;
struct ProcessDataStruct_ {
  int type;                      /* always 0 */
  pid_t pid;                     /* the child: the shell, leader of its group */
  XtIntervalId timer;            /* the pending poll, or 0 */
  ProcessNotifyProc notify_proc; /* told once how the job ended */
  XtPointer data;                /* passed to notify_proc */
  ProcessData next;              /* next (newer) job */
  Widget menuentry;              /* "Stop NAME" in the process menu, or NULL */
  char *name;                    /* the job's name shown to the user (owned) */
  int status;                    /* wait status once ended, else 0 */
};

/* The running jobs, oldest first; NULL when none. */
extern ProcessData gpd;

/*
 * process_fork(name, command, notify_proc, data):
 * Starts `command` through "sh -c" as a job called `name` and returns its
 * record.  Returns NULL when no process could be made (the reason is on
 * standard error); the job is then not listed and `notify_proc` is never
 * called.  Once started, `notify_proc(data, type)` is called exactly
 * once with PROCESS_ENDED, PROCESS_FAILED or PROCESS_KILLED, after which
 * the record is gone.  The job runs in a process group of its own, led
 * by a process of ours that runs the shell and ends with its status; when
 * the viewer dies without stopping the job (killed, crashed), the leader
 * kills the whole group.
 */
ProcessData process_fork(const char *name, const char *command, ProcessNotifyProc notify_proc,
                         XtPointer data);

/*
 * process_kill_process(pd):
 * Stops the job: SIGTERM to its process group, then, when the shell has
 * not ended within two seconds, SIGKILL to the group; waits for the
 * job's leader, tells the owner PROCESS_KILLED and removes the record.
 */
void process_kill_process(ProcessData pd);

/* process_kill_all_processes(): stops every job, oldest first (shutdown). */
void process_kill_all_processes(void);

/*
 * process_disallow_quit():
 * NULL when no job runs; else the quit report: stillInProgressLabel
 * followed by one line per job name, ended by "\n..." when more names
 * would not fit.  A static buffer of 512 bytes, valid until the next call.
 */
const char *process_disallow_quit(void);

/*
 * process_setMenuProc(proc):
 * `proc` is told of every job: PROCESS_MENU_ADD once it runs,
 * PROCESS_MENU_ANIMATE at every poll that finds it running and
 * PROCESS_MENU_REMOVE once it is gone (the list no longer holds it).
 * Null tells no one.
 */
#define PROCESS_MENU_HIDE 1
#define PROCESS_MENU_SHOW 2
#define PROCESS_MENU_ADD 3
#define PROCESS_MENU_REMOVE 4
#define PROCESS_MENU_ANIMATE 5
typedef void (*ProcessMenuProc)(ProcessData pd, int request);
void process_setMenuProc(ProcessMenuProc proc);

#endif
