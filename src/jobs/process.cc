/*
 * process.cc: background jobs and their poll.
 */
#include "jobs/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/file.h"
#include "base/text.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "settings/resource.h"

ProcessData gpd = nullptr;

namespace {

constexpr unsigned long kPollInterval = 500;  // ms
constexpr int kStopTimeout = 2000;            // ms from SIGTERM to SIGKILL

// Told of every job added and removed and of every poll.
ProcessMenuProc menuProc = nullptr;

void tellMenu(ProcessData pd, int request) {
  if (menuProc) menuProc(pd, request);
}

// The quit report.
char message[512];

void process_notify(XtPointer client_data, XtIntervalId *id);

bool listed(ProcessData pd) {
  for (ProcessData p = gpd; p; p = p->next)
    if (p == pd) return true;
  return false;
}

void sleepMs(int ms) {
  struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// No descriptor but 0, 1 and 2 may reach the job.
void closeAbove2() {
#ifdef __GLIBC__
  if (close_range(3, ~0U, 0) == 0) return;
#endif
  long max = sysconf(_SC_OPEN_MAX);
  if (max < 0 || max > 65536) max = 65536;
  for (int fd = 3; fd < max; ++fd) close(fd);
}

// The job's first process, the leader of its group: runs the shell as its
// child and ends as the shell ends, with its status.  Should the viewer
// die first (killed, crashed), the leader stops the whole group, so that
// no job outlives its viewer.  A stop sent to the group reaches the shell
// and what it runs; the leader only waits for the shell.
[[noreturn]] void runJob(pid_t viewer, const char *command, const char *exec_failed) {
  sigset_t watched, none;
  sigemptyset(&watched);
  sigaddset(&watched, SIGCHLD);
  sigaddset(&watched, SIGTERM);
  sigaddset(&watched, SIGINT);
  sigaddset(&watched, SIGHUP);
  sigaddset(&watched, SIGQUIT);
  sigaddset(&watched, SIGUSR1);
  sigprocmask(SIG_SETMASK, &watched, nullptr);
  sigemptyset(&none);
  prctl(PR_SET_PDEATHSIG, SIGUSR1);

  const pid_t shell = fork();
  if (shell < 0) {
    perror(exec_failed);
    _exit(1);
  }
  if (shell == 0) {
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execlp("sh", "sh", "-c", command, static_cast<char *>(nullptr));
    perror(exec_failed);
    _exit(1);
  }
  for (;;) {
    // Also the viewer dying before the watch was set.
    if (getppid() != viewer) kill(0, SIGKILL);  // the whole job, this process too
    const int sig = sigwaitinfo(&watched, nullptr);
    if (sig != SIGCHLD) continue;  // stops are the shell's to answer
    int status;
    const pid_t r = waitpid(shell, &status, WNOHANG);
    if (r == shell) {
      if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
      _exit(128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0));
    }
    if (r < 0 && errno != EINTR) _exit(1);
  }
}

// Unlinks the record, updates the menu, cancels its poll and frees it.
void process_remove_pd(ProcessData pd) {
  ProcessData *pp = &gpd;
  while (*pp && *pp != pd) pp = &(*pp)->next;
  if (!*pp) return;
  *pp = pd->next;
  tellMenu(pd, PROCESS_MENU_REMOVE);
  if (pd->timer) XtRemoveTimeOut(pd->timer);
  XtFree(pd->name);
  XtFree(reinterpret_cast<char *>(pd));
}

// Removes the record first, so that the owner, when told, already sees
// the list without this job (and may start another).
void process_finish(ProcessData pd, int type) {
  ProcessNotifyProc proc = pd->notify_proc;
  XtPointer data = pd->data;
  process_remove_pd(pd);
  if (proc) proc(data, type);
}

void process_notify(XtPointer client_data, XtIntervalId *) {
  ProcessData pd = static_cast<ProcessData>(client_data);
  if (!listed(pd)) return;
  pd->timer = 0;  // this one has fired
  int status = 0;
  pid_t r;
  do {
    r = waitpid(pd->pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) {
    if (app_con)
      pd->timer = XtAppAddTimeOut(app_con, kPollInterval, process_notify, pd);
    tellMenu(pd, PROCESS_MENU_ANIMATE);
    return;
  }
  // Ended (r == pid) or lost (a wait error): only a clean exit counts as
  // done.
  pd->status = status;
  const bool ok = r == pd->pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  process_finish(pd, ok ? PROCESS_ENDED : PROCESS_FAILED);
}

// Waits up to timeout_ms for the child; true when it was reaped (or is
// not ours to reap any more).
bool waitChild(pid_t pid, int timeout_ms) {
  for (int waited = 0;; waited += 10) {
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return true;
    if (waited >= timeout_ms) return false;
    sleepMs(10);
  }
}

// Whether a member of the process group still runs.  Zombies do not
// count: orphans whose new parent has not reaped them yet would keep
// kill(-pgid, 0) succeeding.
bool groupAlive(pid_t pgid) {
  if (kill(-pgid, 0) != 0) return false;
  DIR *proc = opendir("/proc");
  if (!proc) return true;
  bool alive = false;
  while (struct dirent *e = readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    char path[300], line[512];
    snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
    FILE *f = fopen(path, "r");
    if (!f) continue;
    size_t n = fread(line, 1, sizeof line - 1, f);
    fclose(f);
    line[n] = '\0';
    // "pid (comm) state ppid pgrp ...": comm may hold anything but ends
    // at the last ")".
    const char *close = strrchr(line, ')');
    char state = 0;
    long ppid = 0, pgrp = 0;
    if (close && sscanf(close + 1, " %c %ld %ld", &state, &ppid, &pgrp) == 3 &&
        pgrp == pgid && state != 'Z' && state != 'X') {
      alive = true;
      break;
    }
  }
  closedir(proc);
  return alive;
}

void signalJob(pid_t pid, int sig) {
  if (kill(-pid, sig) != 0) kill(pid, sig);  // not (yet) a group leader
}

}  // namespace

/*----------------------------------------------------------------------
 * Jobs
 */

ProcessData process_fork(const char *name, const char *command, ProcessNotifyProc notify_proc,
                         XtPointer data) {
  if (!command) return nullptr;
  if (!name) name = "";

  // Everything the child needs is made before the fork.
  std::string exec_failed =
      text_fillTemplate(execOfFailedLabel ? execOfFailedLabel : "Exec of %s failed", "sh");
  const char *safe_dir = zq_gs_safeDir ? zq_safe_gs_workdir : nullptr;
  std::string chdir_failed = text_fillTemplate("Chdir to %s failed", safe_dir ? safe_dir : "");
  if (zq_display) {
    int fd = ConnectionNumber(zq_display);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
  }
  fflush(stdout);
  fflush(stderr);

  const pid_t viewer = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    perror("Cannot start a background job");
    return nullptr;
  }
  if (pid == 0) {
    // The job starts clean: default signal actions, a process group of its
    // own that can be stopped as a whole, nothing of ours open.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    setpgid(0, 0);
    int in = open("/dev/null", O_RDONLY);
    if (in < 0) {
      perror("/dev/null");
    } else if (in != 0) {
      dup2(in, 0);
      close(in);
    }
    closeAbove2();
    if (safe_dir && chdir(safe_dir) != 0) {
      perror(chdir_failed.c_str());
      _exit(1);
    }
    runJob(viewer, command, exec_failed.c_str());
  }
  // Also from this side, so that a stop right away already reaches the
  // group (the child may not have run yet).
  setpgid(pid, pid);

  ProcessData pd = reinterpret_cast<ProcessData>(XtCalloc(1, sizeof(struct ProcessDataStruct_)));
  pd->type = 0;
  pd->pid = pid;
  pd->notify_proc = notify_proc;
  pd->data = data;
  pd->name = XtNewString(name);
  ProcessData *pp = &gpd;
  while (*pp) pp = &(*pp)->next;
  *pp = pd;
  if (app_con) pd->timer = XtAppAddTimeOut(app_con, kPollInterval, process_notify, pd);
  tellMenu(pd, PROCESS_MENU_ADD);
  return pd;
}

void process_kill_process(ProcessData pd) {
  if (!listed(pd)) return;
  const pid_t pid = pd->pid;
  signalJob(pid, SIGTERM);
  if (!waitChild(pid, kStopTimeout)) {
    signalJob(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  } else {
    // The shell is gone; what it started may still be shutting down.
    for (int waited = 0; groupAlive(pid) && waited < kStopTimeout; waited += 10) sleepMs(10);
  }
  if (groupAlive(pid)) kill(-pid, SIGKILL);
  process_finish(pd, PROCESS_KILLED);
}

void process_kill_all_processes(void) {
  while (gpd) process_kill_process(gpd);
}

const char *process_disallow_quit(void) {
  if (!gpd) return nullptr;
  const char *label = stillInProgressLabel ? stillInProgressLabel : "Still in progress:";
  snprintf(message, 400, "%s", label);
  size_t length = strlen(message);
  size_t used = length;
  for (ProcessData pd = gpd; pd; pd = pd->next) {
    const size_t n = strlen(pd->name);
    length += n + 1;
    if (length + 10 >= sizeof message) {
      memcpy(message + used, "\n...", 5);
      break;
    }
    message[used++] = '\n';
    memcpy(message + used, pd->name, n + 1);
    used += n;
  }
  return message;
}

void process_setMenuProc(ProcessMenuProc proc) {
  menuProc = proc;
}
