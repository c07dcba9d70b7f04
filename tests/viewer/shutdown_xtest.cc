/*
 * shutdown_xtest.cc: quitting and the orderly end of the program, and the
 * presentation instance.
 *
 * Most tests run the real zq and watch it from outside: its windows, its
 * exit status, what it leaves in its scratch directory and which of its
 * child processes survive it.  The ways out that need the viewer's inside
 * (zoom page widgets, an X error, a running job) run the viewer in a
 * child of the test process, or in the test process when nothing exits.
 */
#include "support/xserver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "jobs/process.h"
#include "app/zq_signal.h"
#include "menus/zoom.h"
#include "support/viewer_support.h"
#include "viewer/confirm.h"
#include "viewer/shutdown.h"
#include "viewer/viewer_docs.h"
#include "viewer/viewer_start.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
ZQ_XAW_END

namespace {

using viewer_start::labelOf;
using viewer_start::nowMs;
using viewer_start::pump;

using viewer_support::sleepMs;

struct Proc {
  pid_t pid = 0, ppid = 0, pgrp = 0;
  char state = '?';
  std::vector<std::string> argv;
};

std::vector<Proc> processes() {
  std::vector<Proc> list;
  DIR *d = opendir("/proc");
  if (!d) return list;
  while (dirent *e = readdir(d)) {
    char *end;
    long pid = strtol(e->d_name, &end, 10);
    if (*end || pid <= 0) continue;
    std::string base = std::string("/proc/") + e->d_name;
    std::ifstream stat(base + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    Proc p;
    p.pid = static_cast<pid_t>(pid);
    std::istringstream rest(line.substr(close + 2));
    rest >> p.state >> p.ppid >> p.pgrp;
    std::ifstream cmd(base + "/cmdline");
    std::string word;
    while (std::getline(cmd, word, '\0')) p.argv.push_back(word);
    list.push_back(p);
  }
  closedir(d);
  return list;
}

std::vector<Proc> childrenOf(pid_t parent) {
  std::vector<Proc> out;
  for (const Proc &p : processes())
    if (p.ppid == parent) out.push_back(p);
  return out;
}

bool alive(pid_t pid) {
  for (const Proc &p : processes())
    if (p.pid == pid) return p.state != 'Z';
  return false;
}

// The running members of process group `pgrp`.
std::vector<Proc> groupMembers(pid_t pgrp) {
  std::vector<Proc> out;
  for (const Proc &p : processes())
    if (p.pgrp == pgrp && p.state != 'Z') out.push_back(p);
  return out;
}

std::string joined(const std::vector<std::string> &v) {
  std::string s;
  for (auto &w : v) s += w + " ";
  return s;
}

// Waits for `pid` (our child) to exit; its status as runCommand gives it.
int waitExit(pid_t pid, int timeout_ms) {
  long end = nowMs() + timeout_ms;
  int status;
  while (true) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0 || nowMs() > end) return -1;
    sleepMs(20);
  }
}

class ShutdownTest : public viewer_support::DirTest {
 protected:
  ShutdownTest() : DirTest("shutdown") {}

  static void SetUpTestSuite() {
    XServerTest::SetUpTestSuite();
    // Orphans (a presentation instance) come to the test, which reaps them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
  }

  void SetUp() override {
    DirTest::SetUp();
    scratch = dir + "/scratch";
    mkdir(scratch.c_str(), 0700);
  }

  void TearDown() override {
    for (pid_t p : started)
      if (alive(p)) kill(p, SIGKILL);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    DirTest::TearDown();
  }

  // Starts zq with the extra resource lines `resources` and `args`; waits
  // for its window and the first page.
  // With `display`, on that server (watched through `watch`) instead of
  // the shared one.
  void startZq(const std::string &resources, const std::vector<std::string> &args,
               const std::string &display = "") {
    errfile = dir + "/zq.err";
    std::string ad = dir + "/test.ad";
    writeFile(ad, "ZQ.scratchDir: " + scratch + "/\n" + resources);
    std::vector<std::string> argv = {"--ad=" + ad};
    if (!display.empty()) argv.insert(argv.end(), {"-display", display});
    argv.insert(argv.end(), args.begin(), args.end());
    pid = viewer_support::spawnZq(argv, errfile, home);
    ASSERT_GT(pid, 0);
    started.push_back(pid);
    long end = nowMs() + 15000;
    while (nowMs() < end && (windows().empty() || shownPage(windows()[0]) < 0)) sleepMs(50);
    ASSERT_FALSE(windows().empty()) << "no zq window; stderr: " << readFile(errfile);
    win = windows()[0];
  }

  // The viewable top-level windows of class ZQ, oldest first.
  std::vector<Window> windows() {
    return viewer_support::zqWindows(watch ? watch : dpy, [](const char *name,
                                                             const XWindowAttributes &a) {
      return name && strcmp(name, "confirmPopup") && a.width > 150;
    });
  }

  // The mapped window whose WM_NAME is `title`, or 0.
  Window windowTitled(const char *title) {
    Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
      char *name = nullptr;
      XWindowAttributes a;
      if (XFetchName(dpy, children[i], &name) && name) {
        if (!strcmp(name, title) && XGetWindowAttributes(dpy, children[i], &a) &&
            a.map_state == IsViewable)
          found = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
    return found;
  }

  int shownPage(Window w) { return viewer_docs::shownPage(watch ? watch : dpy, w); }

  void xdotool(const std::vector<std::string> &args) { viewer_support::xdotool(args); }

  void pointerInto(Window w) { viewer_support::pointerAt(dpy, w, 30, 30); }

  void sendDeleteWindow(Window w) { viewer_support::sendDeleteWindow(dpy, w); }

  std::string gzippedDocument(int pages) {
    std::string file = dir + "/doc.ps";
    writeFile(file, viewer_docs::makeDocument(pages));
    CommandResult r = runCommand({"gzip", "-f", file});
    EXPECT_EQ(r.status, 0) << r.err;
    return file + ".gz";
  }

  // After the end of a viewer: nothing of it in the scratch directory,
  // none of `children` left running.
  void expectNothingLeft(const std::vector<Proc> &children, const char *what) {
    EXPECT_EQ(joined(viewer_support::listDir(scratch)), "") << what;
    for (const Proc &c : children) EXPECT_FALSE(alive(c.pid)) << what << ": " << joined(c.argv);
  }

  std::string scratch, errfile;
  pid_t pid = -1;
  Window win = 0;
  Display *watch = nullptr;  // the server watched, when not the shared one
  std::vector<pid_t> started;
};

/*----------------------------------------------------------------------
 * The ways out of the real program
 */

TEST_F(ShutdownTest, EveryWayOutCleansUpAndExitsZero) {
  enum How { KEY, WM_CLOSE, SIGNAL };
  struct Case {
    const char *name;
    const char *confirm;
    How how;
  } cases[] = {
      {"key Q, never confirm", "0", KEY},
      {"key Q, confirm while processing, nothing runs", "1", KEY},
      {"window manager close", "0", WM_CLOSE},
      {"SIGTERM despite confirm always", "2", SIGNAL},
  };
  std::string file = gzippedDocument(3);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    startZq(std::string("ZQ.confirmQuit: ") + c.confirm + "\n", {file});
    if (HasFatalFailure()) return;
    // The uncompressed copy and the safe working directory are there while
    // it runs, and so is the interpreter.
    std::string during = joined(viewer_support::listDir(scratch));
    EXPECT_NE(during.find("zq-safe-workdir-"), std::string::npos) << during;
    EXPECT_NE(during.find("zq_"), std::string::npos) << during;
    std::vector<Proc> children = childrenOf(pid);
    EXPECT_FALSE(children.empty());
    switch (c.how) {
      case KEY:
        pointerInto(win);
        xdotool({"key", "Q"});
        break;
      case WM_CLOSE:
        sendDeleteWindow(win);
        break;
      case SIGNAL:
        kill(pid, SIGTERM);
        break;
    }
    EXPECT_EQ(waitExit(pid, 10000), 0) << readFile(errfile);
    expectNothingLeft(children, c.name);
    if (c.how == SIGNAL) {
      EXPECT_NE(readFile(errfile).find("zq: terminated by signal 15"), std::string::npos);
    }
  }
}

// The interpreter that draws the next page ahead ends with the viewer, by
// a key and by a signal alike.
TEST_F(ShutdownTest, TheInterpreterDrawingAheadEndsWithTheViewer) {
  auto interpreters = [this] {
    std::vector<Proc> out;
    for (const Proc &c : childrenOf(pid))
      if (!c.argv.empty() && c.argv[0].find("zq-interp") != std::string::npos && c.state != 'Z')
        out.push_back(c);
    return out;
  };
  for (bool by_signal : {false, true}) {
    SCOPED_TRACE(by_signal ? "SIGTERM" : "key Q");
    startZq("ZQ.confirmQuit: 0\nZQ.drawAhead: True\n", {gzippedDocument(3)});
    if (HasFatalFailure()) return;
    long end = nowMs() + 15000;
    while (interpreters().size() < 2 && nowMs() < end) sleepMs(20);
    std::vector<Proc> both = interpreters();
    ASSERT_EQ(both.size(), 2u) << "no interpreter drawing ahead";
    if (by_signal) {
      kill(pid, SIGTERM);
    } else {
      pointerInto(win);
      xdotool({"key", "Q"});
    }
    EXPECT_EQ(waitExit(pid, 10000), 0) << readFile(errfile);
    expectNothingLeft(both, by_signal ? "SIGTERM" : "key Q");
  }
}

TEST_F(ShutdownTest, InterruptAndLostServerStillCleanUp) {
  enum How { INTERRUPT, SERVER_GONE };
  struct Case {
    const char *name;
    How how;
    int status;
  } cases[] = {
      {"SIGINT", INTERRUPT, 0},
      {"the X server goes away", SERVER_GONE, 1},
  };
  std::string file = gzippedDocument(3);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A server of its own, to be taken away from under the viewer.
    XServer own;
    watch = XOpenDisplay(own.name().c_str());
    ASSERT_NE(watch, nullptr);
    startZq("", {file}, own.name());
    if (HasFatalFailure()) {
      XCloseDisplay(watch);
      watch = nullptr;
      return;
    }
    std::string during = joined(viewer_support::listDir(scratch));
    EXPECT_NE(during.find("zq-safe-workdir-"), std::string::npos) << during;
    EXPECT_NE(during.find("zq_"), std::string::npos) << during;
    std::vector<Proc> children = childrenOf(pid);
    if (c.how == INTERRUPT) {
      kill(pid, SIGINT);
    } else {
      XCloseDisplay(watch);
      watch = nullptr;
      kill(own.pid(), SIGTERM);  // Xvfb removes its lock and socket
    }
    EXPECT_EQ(waitExit(pid, 10000), c.status) << readFile(errfile);
    // The interpreter is ours to end too.
    EXPECT_TRUE(viewer_support::waitFor(
        [&] {
          for (const Proc &p : children)
            if (alive(p.pid)) return false;
          return true;
        },
        5000));
    expectNothingLeft(children, c.name);
    if (c.how == INTERRUPT) {
      EXPECT_NE(readFile(errfile).find("zq: terminated by signal 2\n"), std::string::npos);
    }
    if (watch) XCloseDisplay(watch);
    watch = nullptr;
  }
}

TEST_F(ShutdownTest, ConfirmationAlwaysAsksAndEscapeCancels) {
  startZq("ZQ.confirmQuit: 2\n", {gzippedDocument(2)});
  if (HasFatalFailure()) return;
  pointerInto(win);
  xdotool({"key", "Q"});
  long end = nowMs() + 5000;
  Window confirm = 0;
  while (nowMs() < end && !(confirm = windowTitled("Confirm"))) sleepMs(50);
  ASSERT_NE(confirm, 0u) << "no confirmation";

  pointerInto(confirm);
  xdotool({"key", "Escape"});
  end = nowMs() + 3000;
  while (nowMs() < end && windowTitled("Confirm")) sleepMs(50);
  EXPECT_EQ(windowTitled("Confirm"), 0u) << "Escape left the confirmation up";
  sleepMs(300);
  EXPECT_TRUE(alive(pid)) << "Escape quit";

  // Asked again, Tab moves the preference to "Quit" and Return quits.
  std::vector<Proc> children = childrenOf(pid);
  pointerInto(win);
  xdotool({"key", "Q"});
  end = nowMs() + 5000;
  while (nowMs() < end && !(confirm = windowTitled("Confirm"))) sleepMs(50);
  ASSERT_NE(confirm, 0u);
  pointerInto(confirm);
  xdotool({"key", "Tab"});
  xdotool({"key", "Return"});
  EXPECT_EQ(waitExit(pid, 10000), 0) << readFile(errfile);
  expectNothingLeft(children, "quit after confirming");
}

TEST_F(ShutdownTest, PresentationOpensAFullScreenSecondViewer) {
  // No window manager here: the viewer asks for full screen only when the
  // state atom exists, as it would with one.
  XInternAtom(dpy, "_NET_WM_STATE", False);
  const Atom fullscreen = XInternAtom(dpy, "_NET_WM_STATE_FULLSCREEN", False);
  std::string file = dir + "/-present.ps";  // looks like an option
  writeFile(file, viewer_docs::makeDocument(3));
  startZq("", {"--", file});
  if (HasFatalFailure()) return;
  pointerInto(win);
  xdotool({"key", "shift+p"});

  long end = nowMs() + 15000;
  std::vector<Window> wins;
  while (nowMs() < end && (wins = windows()).size() < 2) sleepMs(50);
  ASSERT_EQ(wins.size(), 2u) << readFile(errfile);
  Window second = wins[0] == win ? wins[1] : wins[0];
  end = nowMs() + 15000;
  while (nowMs() < end && shownPage(second) != 0) sleepMs(50);
  EXPECT_EQ(shownPage(second), 0) << "the second viewer shows another document";

  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char *data = nullptr;
  ASSERT_EQ(XGetWindowProperty(dpy, second, XInternAtom(dpy, "_NET_WM_STATE", False), 0, 4,
                               False, XA_ATOM, &type, &format, &n, &after, &data),
            Success);
  ASSERT_EQ(n, 1u);
  EXPECT_EQ(reinterpret_cast<Atom *>(data)[0], fullscreen);
  XFree(data);

  // The second viewer runs the real executable on the same file, and is
  // no child of the first.
  Proc presenter;
  for (const Proc &p : processes())
    for (const std::string &a : p.argv)
      if (a == "--presentation") presenter = p;
  ASSERT_GT(presenter.pid, 0);
  ASSERT_FALSE(presenter.argv.empty());
  EXPECT_EQ(presenter.argv[0], zqBinary());
  EXPECT_EQ(joined(presenter.argv), zqBinary() + " --presentation -- " + file + " ");
  EXPECT_NE(presenter.ppid, pid);

  // Ending it leaves no zombie with the first viewer.
  kill(presenter.pid, SIGTERM);
  end = nowMs() + 5000;
  while (nowMs() < end && alive(presenter.pid)) sleepMs(50);
  EXPECT_FALSE(alive(presenter.pid));
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  sleepMs(200);
  for (const Proc &c : childrenOf(pid)) EXPECT_NE(c.state, 'Z') << joined(c.argv);
  EXPECT_TRUE(alive(pid));
}

/*----------------------------------------------------------------------
 * Inside the viewer, in a child process
 */

// Runs `body` in a child process that has started the viewer with
// `options` (its scratch directory `scratch`), the child's standard error
// going to `errfile`.  The child ends through the viewer's shutdown; a
// body that returns ends it with status 99, a failed start with 98.
pid_t inChild(const std::vector<std::string> &options, const std::string &home,
              const std::string &errfile, const std::function<void()> &body) {
  pid_t child = fork();
  if (child != 0) return child;
  FILE *e = freopen(errfile.c_str(), "w", stderr);
  (void)e;
  if (!viewer_start::start(options, home)) _exit(98);
  body();
  _exit(99);
}

std::vector<std::string> childOptions(const std::string &dir, const std::string &scratch,
                                      const std::string &file) {
  std::string ad = dir + "/child.ad";
  writeFile(ad, "ZQ.scratchDir: " + scratch + "/\nZQ.confirmQuit: 2\n");
  return {"--ad=" + ad, file};
}

// Opens a zoom window on the middle of the page; returns its shell.
Widget openZoom() {
  QuarnetReturnStruct r;
  memset(&r, 0, sizeof r);
  r.psx = 50;
  r.psy = 50;
  r.width = 100;
  r.height = 100;
  r.xdpi = r.ydpi = default_xdpi / 2;
  zoom_createZoom(page, &r);
  Widget shell = nullptr;
  for (Cardinal i = 0; i < toplevel->core.num_popups; ++i)
    if (!strcmp(XtName(toplevel->core.popup_list[i]), "zoomPopup") &&
        !toplevel->core.popup_list[i]->core.being_destroyed)
      shell = toplevel->core.popup_list[i];
  return shell;
}

TEST_F(ShutdownTest, QuitWithZoomWindowsOpenEndsOnceWithZero) {
  std::string file = dir + "/doc.ps";
  writeFile(file, viewer_docs::makeDocument(2));
  std::string marks = dir + "/marks";
  std::string err = dir + "/child.err";
  pid_t child = inChild(childOptions(dir, scratch, file), home, err, [&] {
    viewer_start::waitDrawn();
    Widget z1 = openZoom();
    openZoom();
    openZoom();
    pump([] { return false; }, 1000);
    // Closing one zoom window leaves the program running.
    cb_destroy(nullptr, z1, nullptr);
    pump([] { return false; }, 300);
    std::string text = "after close: " + std::to_string(num_quarnets) +
                       (zq_exiting ? " exiting" : " running") + "\n";
    for (const Proc &c : childrenOf(getpid())) text += std::to_string(c.pid) + "\n";
    writeFile(marks, text);
    cb_doQuit(nullptr, nullptr, nullptr);
    cb_doQuit(nullptr, nullptr, nullptr);  // a second quit while going
    pump([] { return false; }, 10000);
  });
  ASSERT_GT(child, 0);
  EXPECT_EQ(waitExit(child, 20000), 0) << readFile(err);
  std::istringstream lines(readFile(marks));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "after close: 3 running");
  while (std::getline(lines, line)) EXPECT_FALSE(alive(atoi(line.c_str()))) << "child " << line;
  EXPECT_EQ(joined(viewer_support::listDir(scratch)), "");
}

TEST_F(ShutdownTest, XErrorShutsDownInOrderAndIsReported) {
  std::string file = dir + "/doc.ps";
  writeFile(file, viewer_docs::makeDocument(2));
  std::string err = dir + "/child.err";
  pid_t child = inChild(childOptions(dir, scratch, file), home, err, [&] {
    viewer_start::waitDrawn();
    XMapWindow(zq_display, 0x1fffff0);  // no such window
    XSync(zq_display, False);
    pump([] { return false; }, 10000);
  });
  ASSERT_GT(child, 0);
  // Xlib's handler reports the error and ends with status 1, now only
  // after the cleanup.
  EXPECT_EQ(waitExit(child, 20000), 1) << readFile(err);
  EXPECT_NE(readFile(err).find("BadWindow"), std::string::npos) << readFile(err);
  EXPECT_EQ(joined(viewer_support::listDir(scratch)), "");
}

TEST_F(ShutdownTest, BackgroundJobsDoNotOutliveTheViewer) {
  // A job of two levels, a shell and what it runs, the way a conversion
  // runs.
  struct Case {
    const char *name;
    int sig;
    int status;
  } cases[] = {
      {"SIGINT: the orderly end", SIGINT, 0},
      {"SIGKILL: no end of its own", SIGKILL, 128 + SIGKILL},
  };
  std::string file = dir + "/doc.ps";
  writeFile(file, viewer_docs::makeDocument(1));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string marks = dir + "/marks", err = dir + "/child.err";
    unlink(marks.c_str());
    pid_t child = inChild(childOptions(dir, scratch, file), home, err, [&] {
      signal_setSignalHandlers(1);
      viewer_start::waitDrawn();
      ProcessData job = process_fork("slow conversion", "sleep 300; true", nullptr, nullptr);
      writeFile(marks, job ? std::to_string(job->pid) + "\n" : "none\n");
      pump([] { return false; }, 60000);
    });
    ASSERT_GT(child, 0);
    started.push_back(child);
    ASSERT_TRUE(viewer_support::waitFor([&] { return !readFile(marks).empty(); }, 15000))
        << readFile(err);
    const pid_t job = atoi(readFile(marks).c_str());
    ASSERT_GT(job, 0);
    // The job runs (its shell and the sleep) before the viewer goes.
    ASSERT_TRUE(viewer_support::waitFor(
        [&] {
          for (const Proc &p : groupMembers(job))
            if (!p.argv.empty() && p.argv[0] == "sleep") return true;
          return false;
        },
        5000));
    kill(child, c.sig);
    EXPECT_EQ(waitExit(child, 10000), c.status) << readFile(err);
    // Orphans come to the test: reap them while waiting.
    EXPECT_TRUE(viewer_support::waitFor(
        [&] {
          while (waitpid(-1, nullptr, WNOHANG) > 0) {
          }
          return groupMembers(job).empty();
        },
        5000))
        << [&] {
             std::string left;
             for (const Proc &p : groupMembers(job)) left += joined(p.argv) + "; ";
             return left;
           }();
    kill(-job, SIGKILL);  // what a failure left
    if (c.sig == SIGINT) {
      EXPECT_EQ(joined(viewer_support::listDir(scratch)), "");
    }
    removeTree(scratch);
    mkdir(scratch.c_str(), 0700);
  }
}

/*----------------------------------------------------------------------
 * Inside the viewer, in the test process (nothing exits)
 */

bool in_process_started = false;

void jobEnded(XtPointer data, int type) { *static_cast<int *>(data) = type; }

TEST_F(ShutdownTest, RunningJobIsListedBeforeQuitting) {
  if (in_process_started) GTEST_SKIP() << "viewer already started";
  in_process_started = true;
  std::string ad = dir + "/inproc.ad";
  writeFile(ad, "ZQ.scratchDir: " + scratch + "/\nZQ.confirmQuit: 1\n");
  ASSERT_TRUE(viewer_start::start({"--ad=" + ad}, home));

  int ended = 0;
  ProcessData job = process_fork("slow conversion", "sleep 30", jobEnded, &ended);
  ASSERT_NE(job, nullptr);
  cb_quitQuarnet(nullptr, nullptr, nullptr);
  pump([] { return false; }, 200);
  ASSERT_TRUE(confirm_isVisible()) << "quit did not ask with a job running";
  EXPECT_EQ(labelOf(confirmpopup, "*message2"), "Still in progress:\nslow conversion");
  EXPECT_EQ(labelOf(confirmpopup, "*message3"), "Do you really want to quit ?");

  cb_cancelQuit(nullptr, nullptr, nullptr);
  EXPECT_FALSE(confirm_isVisible());
  EXPECT_FALSE(zq_exiting);
  EXPECT_NE(gpd, nullptr) << "cancel stopped the job";

  process_kill_all_processes();
  EXPECT_EQ(ended, PROCESS_KILLED);
}

TEST(PresentationArguments, FileNameAfterTheOptionsEnd) {
  const char *argv[5];
  presentation_argv("/opt/zq/bin/zq", "-file.ps", argv);
  EXPECT_STREQ(argv[0], "/opt/zq/bin/zq");
  EXPECT_STREQ(argv[1], "--presentation");
  EXPECT_STREQ(argv[2], "--");
  EXPECT_STREQ(argv[3], "-file.ps");
  EXPECT_EQ(argv[4], nullptr);
  presentation_argv("zq", nullptr, argv);
  EXPECT_STREQ(argv[1], "--presentation");
  EXPECT_EQ(argv[2], nullptr);

  // The running image, whatever the command looked like.
  presentation_setExecutable("surely-not-on-path");
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = '\0';
  EXPECT_STREQ(presentation_executable(), self);
}

}  // namespace
