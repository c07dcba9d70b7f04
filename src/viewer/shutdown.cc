/*
 * shutdown.cc: quitting, the orderly end of the program, and starting a
 * second viewer in presentation mode.
 */
#include "viewer/shutdown.h"

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "jobs/process.h"
#include "settings/resource.h"
#include "pageview/Quarnet.h"
#include "viewer/ahead.h"
#include "viewer/confirm.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/reopen.h"

XErrorHandler old_Xerror = nullptr;
Boolean dying = False;
XErrorEvent bomb;

/*----------------------------------------------------------------------
 * Quitting
 */

void cb_quitQuarnet(Widget w, XtPointer, XtPointer) {
  if (app_res.confirm_quit > 0) {
    const char *jobs = process_disallow_quit();
    if (jobs || app_res.confirm_quit == 2) {
      ConfirmPopupSetMessage("2", jobs);
      ConfirmPopupSetMessage("3", quitConfirmLabel);
      ConfirmPopupSetButton(1, cb_doQuit);
      ConfirmPopupSetButton(2, cb_cancelQuit);
      ConfirmPopupSetInitialButton(2);
      cb_popupConfirmPopup(w, nullptr, nullptr);
      return;
    }
  }
  cb_doQuit(w, nullptr, nullptr);
}

void cb_doQuit(Widget w, XtPointer, XtPointer) {
  cb_popdownConfirmPopup(w, nullptr, nullptr);
  // A second quit while the shell goes (a signal, a key pressed twice)
  // has nothing left to do.
  if (!toplevel || toplevel->core.being_destroyed || zq_exiting) return;
  if (XtIsRealized(toplevel)) XtUnmapWidget(toplevel);
  XtDestroyWidget(toplevel);
}

void cb_cancelQuit(Widget w, XtPointer, XtPointer) { cb_popdownConfirmPopup(w, nullptr, nullptr); }

void action_quit(Widget w, XEvent *, String *, Cardinal *) { cb_quitQuarnet(w, nullptr, nullptr); }

/*----------------------------------------------------------------------
 * The end
 */

void cb_destroyQuarnet(Widget, XtPointer client_data, XtPointer) {
  Widget pw = static_cast<Widget>(client_data);
  if (pw) QuarnetDisableInterpreter(pw);
  if (zq_exiting) return;
  if (--num_quarnets > 0) return;
  zq_exiting = 1;
  // The shutdown runs from the destroy callback of a shell made for the
  // purpose: the toolkit calls it only once the destruction in progress
  // (the top-level shell and all it held) is complete.
  Widget shell = XtAppCreateShell("shutdown", zq_class, applicationShellWidgetClass, zq_display,
                                  nullptr, 0);
  toplevel = shell;
  XtAddCallback(shell, XtNdestroyCallback, cb_shutdown, nullptr);
  XtDestroyWidget(shell);
}

void shutdown_removeLeftovers(void) {
  // No job's end may touch the widgets from here on.
  zq_exiting = 1;
  ahead_stop();
  if (zq_psfile) {
    fclose(zq_psfile);
    zq_psfile = nullptr;
  }
  if (zq_filename_dsc) unlink(zq_filename_dsc);
  if (zq_filename_unc) unlink(zq_filename_unc);
  process_kill_all_processes();
  clean_safe_tempdir();
}

void cb_shutdown(Widget, XtPointer, XtPointer) {
  reopen_rememberShown();
  shutdown_removeLeftovers();
  // The former handler (Xlib's prints the error and exits with status 1)
  // hears of the error only now that nothing is left behind.
  if (dying && old_Xerror) old_Xerror(zq_display, &bomb);
  XtDestroyApplicationContext(app_con);
  exit(dying ? 1 : 0);
}

void cb_destroy(Widget, XtPointer client_data, XtPointer) {
  if (client_data) XtDestroyWidget(static_cast<Widget>(client_data));
}

/*----------------------------------------------------------------------
 * Presentation mode
 */

namespace {

char executable[PATH_MAX];  // "" until presentation_setExecutable finds it

bool isExecutableFile(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

// Looks a bare command name up on PATH, into `out`.
bool searchPath(const char *name, char *out, size_t size) {
  const char *path = getenv("PATH");
  if (!path || !*name) return false;
  for (const char *p = path;; ++p) {
    const char *end = strchr(p, ':');
    const size_t len = end ? static_cast<size_t>(end - p) : strlen(p);
    char candidate[PATH_MAX];
    int n = len ? snprintf(candidate, sizeof candidate, "%.*s/%s", static_cast<int>(len), p, name)
                : snprintf(candidate, sizeof candidate, "./%s", name);
    if (n > 0 && static_cast<size_t>(n) < sizeof candidate && isExecutableFile(candidate) &&
        realpath(candidate, out) && strlen(out) < size)
      return true;
    if (!end) return false;
    p = end;
  }
}

void closeDescriptorsFrom(int first) {
#ifdef __GLIBC__
  if (close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return;
#endif
  long max = sysconf(_SC_OPEN_MAX);
  if (max < 0 || max > 65536) max = 65536;
  for (int fd = first; fd < max; ++fd) close(fd);
}

// In the copies of the viewer made for the second one: none of our
// signal handling may run there or survive into it.
void resetSignalDispositions() {
  static const int sigs[] = {SIGCHLD, SIGPIPE, SIGHUP, SIGQUIT, SIGTERM, SIGINT};
  for (int s : sigs) signal(s, SIG_DFL);
}

void unblockAllSignals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void writeCannotExec() {
  char line[PATH_MAX + 32];
  const int n = snprintf(line, sizeof line, "Cannot exec %s\n", zq_bin ? zq_bin : "zq");
  if (n <= 0) return;
  const size_t len = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;
  const ssize_t written = write(STDOUT_FILENO, line, len);
  (void)written;
}

}  // namespace

void presentation_setExecutable(const char *argv0) {
  executable[0] = '\0';
  ssize_t n = readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (n > 0 && n < static_cast<ssize_t>(sizeof executable) - 1) {
    executable[n] = '\0';
    if (isExecutableFile(executable)) return;
  }
  executable[0] = '\0';
  if (!argv0 || !*argv0) return;
  if (strchr(argv0, '/')) {
    char resolved[PATH_MAX];
    if (realpath(argv0, resolved) && isExecutableFile(resolved))
      snprintf(executable, sizeof executable, "%s", resolved);
    return;
  }
  if (!searchPath(argv0, executable, sizeof executable)) executable[0] = '\0';
}

const char *presentation_executable(void) { return executable; }

void presentation_argv(const char *exe, const char *filename, const char *argv[5]) {
  int n = 0;
  argv[n++] = exe;
  argv[n++] = "--presentation";
  if (filename) {
    argv[n++] = "--";  // a file name starting with "-" is not an option
    argv[n++] = filename;
  }
  argv[n] = nullptr;
}

void cb_presentation(Widget, XtPointer, XtPointer) {
  reopen_rememberShown();  // the presentation opens where this view is
  const char *exe = executable[0] ? executable : zq_bin;
  const char *argv[5];
  presentation_argv(exe, zq_filename, argv);

  // The second viewer is started through a short-lived middle process, so
  // that it is nobody's child here: it never becomes a zombie of ours and
  // the job and interpreter bookkeeping never sees it.  Signals stay
  // blocked across the forks so that none of our handlers runs in a copy
  // of the viewer.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  const pid_t middle = fork();
  if (middle == 0) {
    resetSignalDispositions();
    const pid_t viewer = fork();
    if (viewer != 0) _exit(viewer < 0 ? 1 : 0);
    closeDescriptorsFrom(3);
    unblockAllSignals();
    if (executable[0])
      execv(exe, const_cast<char *const *>(argv));
    else
      execvp(exe, const_cast<char *const *>(argv));
    writeCannotExec();
    _exit(1);
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (middle > 0)
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void action_presentation(Widget w, XEvent *, String *, Cardinal *) {
  if (presentationEntry && XtIsSensitive(presentationEntry)) cb_presentation(w, nullptr, nullptr);
}
