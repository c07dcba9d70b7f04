/*
 * viewer_support.cc: zq run as a program and watched from outside.
 */
#include "support/viewer_support.h"

#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "viewer/viewer_docs.h"

namespace viewer_support {

// The base class goes first, as the display must be up before the test uses it. home is made empty
// and private to the user, ready to be the HOME of a child.
void DirTest::SetUp() {
  XServerTest::SetUp();
  dir = makeTestDir(prefix_);
  home = dir + "/home";
  mkdir(home.c_str(), 0700);
}

void DirTest::TearDown() {
  // home lies inside dir and goes with it.
  removeTree(dir);
  XServerTest::TearDown();
}

std::string DirTest::writeDoc(const std::string &name, const std::string &text) {
  std::string path = dir + "/" + name;
  writeFile(path, text);
  return path;
}

// The monotonic clock does not jump when the system time is set, so deadlines built on it hold. 12
// s and 345678901 ns give 12345.
long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

void sleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

// The condition is checked before the first sleep, so one that already holds costs no delay. With
// a timeout of 0 it is not called at all and the result is false.
bool waitFor(const std::function<bool()> &done, int timeout_ms, int poll_ms) {
  long end = nowMs() + timeout_ms;
  while (nowMs() < end) {
    if (done()) return true;
    sleepMs(poll_ms);
  }
  return false;
}

// The names come in the directory's own order, unsorted.
std::vector<std::string> listDir(const std::string &path) {
  std::vector<std::string> names;
  if (DIR *d = opendir(path.c_str())) {
    while (dirent *e = readdir(d))
      if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

bool exists(const std::string &path) {
  struct stat st;
  // lstat does not follow links, which is why a dangling one counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

pid_t spawnZq(const std::vector<std::string> &args, const std::string &errfile,
              const std::string &home, const std::string &cwd, const std::string &input,
              const std::vector<std::string> &env) {
  // Built before the fork, so parent and child each have their own copy.
  std::vector<std::string> argv = {zqBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    // _exit skips the exit handlers and stream buffers inherited from the test process, which
    // would otherwise run or be written twice. 126 stands for a failed chdir, 127 for a failed
    // exec.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    FILE *e = freopen(errfile.c_str(), "w", stderr);
    (void)e;
    if (!input.empty()) {
      FILE *i = freopen(input.c_str(), "r", stdin);
      (void)i;
    }
    std::string path = std::string(ZQ_BIN_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_STATE_HOME");
    // putenv keeps the pointer instead of copying; the strings live in the child's memory until
    // the exec. Coming last, they override the settings above.
    for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
    std::vector<char *> v;
    for (auto &a : argv) v.push_back(const_cast<char *>(a.c_str()));
    v.push_back(nullptr);
    execv(v[0], v.data());
    _exit(127);
  }
  return pid;
}

int endProcess(pid_t pid, int timeout_ms) {
  // For kill, 0 and -1 mean a group or every process, so a failed spawn must not get that far.
  if (pid <= 0) return -1;
  kill(pid, SIGTERM);
  long end = nowMs() + timeout_ms;
  int status = 0;
  pid_t r;
  // While the child runs, waitpid gives 0. If the deadline passes, r is still 0 after the SIGKILL,
  // so the result is -1 whatever status was reaped. A child that dies from SIGTERM gives -1 too,
  // as WIFEXITED is false.
  while ((r = waitpid(pid, &status, WNOHANG)) == 0) {
    if (nowMs() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    sleepMs(20);
  }
  return r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<Window> zqWindows(Display *dpy, const WindowMatch &match) {
  std::vector<Window> found;
  Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
  unsigned n = 0;
  // Only direct children of the root are looked at, which X lists from bottom to top.
  if (!XQueryTree(dpy, root, &root, &parent, &children, &n)) return found;
  for (unsigned i = 0; i < n; ++i) {
    XClassHint hint;
    if (!XGetClassHint(dpy, children[i], &hint)) continue;
    XWindowAttributes a;
    // The tests run from left to right, so a is filled before its map state is read and before
    // match sees it.
    if (hint.res_class && !strcmp(hint.res_class, "ZQ") &&
        XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable &&
        (!match || match(hint.res_name, a)))
      found.push_back(children[i]);
    // Both strings belong to the caller, whether or not the window was accepted.
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  if (children) XFree(children);
  return found;
}

Window zqWindow(Display *dpy, const WindowMatch &match) {
  std::vector<Window> all = zqWindows(dpy, match);
  return all.empty() ? 0 : all[0];
}

Window zqWindowNamed(Display *dpy, const char *name) {
  return zqWindow(dpy, [name](const char *n, const XWindowAttributes &) {
    return n && !strcmp(n, name);
  });
}

// After a timeout the last page seen is returned, so a failed comparison in the caller shows where
// the viewer stood.
int waitPage(Display *dpy, Window w, int want, int timeout_ms) {
  long end = nowMs() + timeout_ms;
  int p = -1;
  while (nowMs() < end) {
    p = viewer_docs::shownPage(dpy, w);
    if (p == want) return p;
    sleepMs(40);
  }
  return p;
}

void xdotool(const std::vector<std::string> &args) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  CommandResult r = runCommand(argv);
  // ASSERT leaves only this function; the calling test goes on unless it checks for a fatal
  // failure.
  ASSERT_EQ(r.status, 0) << r.err;
}

void pointerAt(Display *dpy, Window w, int x, int y) {
  int rx, ry;
  Window child;
  // xdotool moves to positions on the screen, so the window's coordinates are converted to the
  // root's first.
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rx, &ry, &child);
  xdotool({"mousemove", std::to_string(rx), std::to_string(ry)});
}

void keyInWindow(Display *dpy, Window w, const std::string &key) {
  // Zeroed, so that a failed query aims at the window's corner instead of at random values.
  XWindowAttributes a = {};
  XGetWindowAttributes(dpy, w, &a);
  pointerAt(dpy, w, a.width / 2, a.height / 3);
  xdotool({"key", key});
}

bool reaped(pid_t *pid, int *status) {
  if (*pid <= 0) return true;
  // With WNOHANG a running child gives 0, which is not its pid, so the answer is false and *pid is
  // kept for the next call.
  if (waitpid(*pid, status, WNOHANG) != *pid) return false;
  *pid = -1;
  return true;
}

void sendDeleteWindow(Display *dpy, Window w) {
  XEvent ev;
  memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  // Format 32 means the data is read as longs, the protocol atom first and the time second.
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window.
  XSendEvent(dpy, w, False, NoEventMask, &ev);
  XFlush(dpy);
}

}  // namespace viewer_support
