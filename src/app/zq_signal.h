/*
 * zq_signal.h: the signals the viewer answers.
 *
 * SIGHUP asks for an update of the open document when its file changed
 * on disk; SIGINT, SIGQUIT and SIGTERM print "zq: terminated by signal N" and
 * quit without confirmation, through the orderly shutdown.  The handlers
 * only set a flag and notify the toolkit (XtNoticeSignal); the work runs
 * in the main loop.  Repeated signals while their work is pending are
 * ignored.
 */
#ifndef ZQ_CONFIG_ZQ_SIGNAL_H
#define ZQ_CONFIG_ZQ_SIGNAL_H

#include <sys/types.h>

/* The viewer's own process id, recorded at the first installation. */
extern pid_t zq_pid;

/*
 * signal_setSignalHandlers(install):
 * With 1 registers the toolkit signal callbacks with app_con and
 * installs the handlers of SIGHUP, SIGINT, SIGQUIT and SIGTERM; with 0 removes
 * the callbacks and restores the default action of the four signals.
 */
void signal_setSignalHandlers(int install);

#endif
