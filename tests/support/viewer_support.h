/*
 * viewer_support.h: zq run as a program by the X tests, and watched from
 * outside: started with its standard error in a file, its windows found
 * by their class hints, the page it shows read from the pixels, the
 * pointer and keys moved with xdotool, and ended.
 *
 * Documents and the reading of pages from pixels are viewer_docs.h's; the
 * viewer started inside the test process is viewer_start.h's.  Include
 * after support/xserver.h.
 */
#ifndef ZQ_TESTS_VIEWER_SUPPORT_H
#define ZQ_TESTS_VIEWER_SUPPORT_H

#include "support/xserver.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace viewer_support {

// A fixture that gives each test a directory of its own below the test
// area, `dir` (named after `prefix`, removed after the test), with an
// empty directory `home` in it.
class DirTest : public XServerTest {
 protected:
  explicit DirTest(const char *prefix) : prefix_(prefix) {}
  void SetUp() override;
  void TearDown() override;

  // Writes `text` into the file `name` of `dir`; returns its path.
  std::string writeDoc(const std::string &name, const std::string &text);

  std::string dir, home;

 private:
  const char *prefix_;
};

// Milliseconds of the monotonic clock; a sleep of `ms` milliseconds.
long nowMs();
void sleepMs(int ms);

// Checks `done` every `poll_ms` until it holds or `timeout_ms` have
// passed; returns whether it held.
bool waitFor(const std::function<bool()> &done, int timeout_ms, int poll_ms = 40);

// The names in directory `path` but "." and ".." (none when it cannot be
// read); whether `path` exists (a dangling link counts).
std::vector<std::string> listDir(const std::string &path);
bool exists(const std::string &path);

// Runs this build's zq with the words `args` in a child process: its
// standard error into `errfile`, HOME `home`, this build's programs first
// on PATH; in directory `cwd` and with standard input from the file
// `input` when these are not empty.  XDG_STATE_HOME is unset, so that
// what zq remembers stays under `home`, unless `env` ("NAME=value"
// words, put into the child's environment last) sets it.  Returns the
// child's pid (-1 when fork failed).
pid_t spawnZq(const std::vector<std::string> &args, const std::string &errfile,
              const std::string &home, const std::string &cwd = "",
              const std::string &input = "", const std::vector<std::string> &env = {});

// Ends child `pid` with SIGTERM, with SIGKILL after `timeout_ms`, and
// reaps it; returns its exit status, or -1 when it did not exit by
// itself (or `pid` is not positive).
int endProcess(pid_t pid, int timeout_ms);

// The viewable top-level windows of class "ZQ" that `match` (given the
// instance name, which may be NULL, and the attributes) accepts, in
// stacking order from the bottom; the first of them, or 0; the first of
// instance name `name`, or 0.
using WindowMatch = std::function<bool(const char *name, const XWindowAttributes &)>;
std::vector<Window> zqWindows(Display *dpy, const WindowMatch &match = {});
Window zqWindow(Display *dpy, const WindowMatch &match = {});
Window zqWindowNamed(Display *dpy, const char *name);

// Waits until window `w` shows file page `want`; returns the page seen
// last (-1 for none).
int waitPage(Display *dpy, Window w, int want, int timeout_ms = 10000);

// Runs xdotool with `args`; a failure is a fatal failure of the test.
void xdotool(const std::vector<std::string> &args);

// Moves the pointer to (x, y) of window `w`.
void pointerAt(Display *dpy, Window w, int x, int y);

// Presses `key` (xdotool's name) with the pointer in the upper middle of
// `w`: without a window manager the keyboard follows the pointer.
void keyInWindow(Display *dpy, Window w, const std::string &key);

// Whether child `*pid` has ended: reaps it into `*status` and sets `*pid`
// to -1 (a `*pid` <= 0 has ended already).
bool reaped(pid_t *pid, int *status);

// The WM_DELETE_WINDOW message a window manager sends to close `w`.
void sendDeleteWindow(Display *dpy, Window w);

}  // namespace viewer_support

#endif
