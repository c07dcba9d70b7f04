/*
 * zq_signal.cc: SIGHUP, SIGINT, SIGQUIT and SIGTERM, turned into work of
 * the main loop.
 */
#include "app/zq_signal.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "settings/session.h"
#include "viewer/misc.h"
#include "viewer/misc_file.h"
#include "viewer/shutdown.h"
#include "widgets/xaw.h"

pid_t zq_pid = 0;

namespace {

XtSignalId sid_updateFile = 0;
XtSignalId sid_terminate = 0;
volatile sig_atomic_t block_updateFile = 0;
volatile sig_atomic_t block_terminate = 0;

// "zq: terminated by signal N\n" with write(2) alone: stdio is not safe
// in a signal handler.
void writeTerminated(int sig) {
  char buf[48] = "zq: terminated by signal ";
  size_t n = strlen(buf);
  char digits[12];
  int d = 0;
  unsigned v = sig < 0 ? 0u : static_cast<unsigned>(sig);
  do {
    digits[d++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v && d < 11);
  while (d) buf[n++] = digits[--d];
  buf[n++] = '\n';
  ssize_t w = write(2, buf, n);
  (void)w;
}

// A child between fork and exec that still has our handlers: it must not
// touch what belongs to the viewer (the safe working directory, the X
// connection), so it only ends.
bool inOtherProcess() { return zq_pid && getpid() != zq_pid; }

void signal_sh_terminate(int sig) {
  const int saved = errno;
  if (inOtherProcess()) _exit(1);
  if (!block_terminate) {
    block_terminate = 1;
    writeTerminated(sig);
    if (sid_terminate) XtNoticeSignal(sid_terminate);
  }
  errno = saved;
}

void signal_sh_updateFile(int) {
  const int saved = errno;
  if (inOtherProcess()) _exit(1);
  if (!block_updateFile) {
    block_updateFile = 1;
    if (sid_updateFile) XtNoticeSignal(sid_updateFile);
  }
  errno = saved;
}

void signal_scb_terminate(XtPointer, XtSignalId *) { cb_doQuit(nullptr, nullptr, nullptr); }

void signal_scb_updateFile(XtPointer, XtSignalId *) {
  if (zq_filename) {
    char *name = XtNewString(zq_filename);
    struct stat sbuf;
    if (stat(name, &sbuf) == 0 && sbuf.st_mtime != mtime)
      cb_checkFile(nullptr, reinterpret_cast<XtPointer>(2), nullptr);
    XtFree(name);
  }
  block_updateFile = 0;
}

void setHandler(int sig, void (*handler)(int)) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void signal_setSignalHandlers(int install) {
  if (install) {
    if (!zq_pid) zq_pid = getpid();
    if (app_con) {
      if (!sid_updateFile) sid_updateFile = XtAppAddSignal(app_con, signal_scb_updateFile, nullptr);
      if (!sid_terminate) sid_terminate = XtAppAddSignal(app_con, signal_scb_terminate, nullptr);
    }
    setHandler(SIGHUP, signal_sh_updateFile);
    setHandler(SIGINT, signal_sh_terminate);
    setHandler(SIGQUIT, signal_sh_terminate);
    setHandler(SIGTERM, signal_sh_terminate);
  } else {
    setHandler(SIGHUP, SIG_DFL);
    setHandler(SIGINT, SIG_DFL);
    setHandler(SIGQUIT, SIG_DFL);
    setHandler(SIGTERM, SIG_DFL);
    if (sid_updateFile) XtRemoveSignal(sid_updateFile);
    if (sid_terminate) XtRemoveSignal(sid_terminate);
    sid_updateFile = sid_terminate = 0;
  }
}
