/*
 * process_xtest.cc: the process button and its menu while background jobs
 * come and go, on a real display.
 *
 * A layout widget with the menu button and a label stands in for the
 * control panel (a hidden button is placed 1 x 1 outside it); the jobs
 * are real shell commands polled by the toolkit's timers.
 */
#include "support/xserver.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/session.h"
#include "viewer/process_menu.h"
#include "viewer/main_window.h"
#include "widgets/Aaa.h"
#include "widgets/MButton.h"

// A small widget tree is built by hand, jobs are started with process_fork, and the test checks
// that the menu's entries and the button's width follow them. process_followJobs is called in
// SetUp, before any job exists. While the test waits, spinUntil handles the toolkit's events, and
// with them the job polls and layout changes. entries and label read the menu back from the live
// widgets, and a Notice records what a job's owner is told. X errors are counted instead of ending
// the process, and the test expects none.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
#include <X11/Xaw3d/XawInit.h>
ZQ_XAW_END

namespace {

// The monotonic clock keeps a change of the system time from stretching or cutting short the
// waits.
long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

int x_errors = 0;
int countErrors(Display *, XErrorEvent *) {
  ++x_errors;
  return 0;
}

struct Notice {
  int count = 0, type = 0;
};
void notifyProc(XtPointer data, int type) {
  Notice *n = static_cast<Notice *>(data);
  n->count++;
  n->type = type;
}

// A process that is gone leaves no file to read; the empty text has no ")" and so counts as not
// running, like a zombie.
bool running(pid_t pid) {
  std::string s = readFile("/proc/" + std::to_string(pid) + "/stat");
  size_t close = s.rfind(')');
  return close != std::string::npos && close + 2 < s.size() && s[close + 2] != 'Z';
}

class ProcessMenuTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    dir = makeTestDir("procmenu");
    XtToolkitInitialize();
    app_con = XtCreateApplicationContext();
    int argc = 0;
    // With no display name and no arguments, Xt takes the display from the environment variable
    // DISPLAY.
    zq_display = XtOpenDisplay(app_con, nullptr, "zq", "ZQ", nullptr, 0, &argc, nullptr);
    ASSERT_NE(zq_display, nullptr);
    XSetErrorHandler(countErrors);
    XawInitializeWidgetSet();
    // Without XtNallowShellResize the shell turns down size requests from below, and the button
    // could not get room when it is shown again.
    toplevel = XtVaAppCreateShell("zq", "ZQ", applicationShellWidgetClass, zq_display,
                                  XtNallowShellResize, True, nullptr);
    const char *layout = "|h{ processButton other }";
    // XtVaTypedArg has Xt convert the layout text to the resource's own type; the size passed must
    // include the terminating null.
    Widget control = XtVaCreateManagedWidget("control", aaaWidgetClass, toplevel, XtVaTypedArg,
                                             XtNlayout, XtRString, layout,
                                             static_cast<int>(strlen(layout)) + 1, nullptr);
    processButton = XtVaCreateManagedWidget("processButton", mbuttonWidgetClass, control,
                                            XtNlabel, " processing", XtNresize, False, nullptr);
    XtVaCreateManagedWidget("other", labelWidgetClass, control, XtNlabel, "other", nullptr);
    processMenu = nullptr;
    process_followJobs();
    XtRealizeWidget(toplevel);
    process_menu(nullptr, PROCESS_MENU_HIDE);
    spin(200);
  }

  void TearDown() override {
    // Jobs are ended while the context and the widgets still exist, since menu and button follow
    // them. Destroying the context also closes its display, so the globals are cleared afterwards.
    process_kill_all_processes();
    XtDestroyApplicationContext(app_con);
    app_con = nullptr;
    zq_display = nullptr;
    toplevel = processButton = processMenu = nullptr;
    removeTree(dir);
    XServerTest::TearDown();
  }

  // Runs the toolkit for `ms`, or until `done`.
  template <typename Done>
  bool spinUntil(Done done, int ms) {
    long end = nowMs() + ms;
    while (nowMs() < end) {
      while (XtAppPending(app_con)) XtAppProcessEvent(app_con, XtIMAll);
      // done is asked only when all pending events are handled, so it sees the widgets after the
      // toolkit has caught up.
      if (done()) return true;
      usleep(10000);
    }
    // Asked once more, so that a change during the last sleep still counts.
    return done();
  }
  void spin(int ms) {
    spinUntil([] { return false; }, ms);
  }

  std::vector<Widget> entries() {
    std::vector<Widget> list;
    if (!processMenu) return list;
    WidgetList children = nullptr;
    Cardinal n = 0;
    XtVaGetValues(processMenu, XtNchildren, &children, XtNnumChildren, &n, nullptr);
    // A destroyed widget can stay in its parent's child list until Xt finishes the destruction, so
    // such children are left out. The array belongs to the menu widget, hence the copy.
    for (Cardinal i = 0; i < n; ++i)
      if (XtIsManaged(children[i]) && !children[i]->core.being_destroyed) list.push_back(children[i]);
    return list;
  }

  std::string label(Widget w) {
    String s = nullptr;
    XtVaGetValues(w, XtNlabel, &s, nullptr);
    return s ? s : "";
  }

  std::string dir;
};

TEST_F(ProcessMenuTest, EntriesFollowTheJobs) {
  EXPECT_LE(XtWidth(processButton), 1) << "hidden at start";

  std::string pidfile = dir + "/one.pid";
  Notice one, two;
  // The shell waits for a background sleep whose pid goes into the file, so stopping this job has
  // to reach a second process as well.
  ProcessData pd1 = process_fork(
      "slow one", ("sleep 60 & echo $! > '" + pidfile + "'; wait").c_str(), notifyProc, &one);
  ProcessData pd2 = process_fork("slow two", "sleep 1", notifyProc, &two);
  ASSERT_NE(pd1, nullptr);
  ASSERT_NE(pd2, nullptr);
  spin(100);
  ASSERT_NE(processMenu, nullptr);
  std::vector<Widget> list = entries();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(label(list[0]), "Stop slow one");
  EXPECT_EQ(label(list[1]), "Stop slow two");
  EXPECT_STREQ(XtName(list[0]), "aaa");
  EXPECT_GT(XtWidth(processButton), 10) << "shown while jobs run";

  // "Stop slow one" ends that job and what it started; the other stays.
  ASSERT_TRUE(spinUntil([&] { return !readFile(pidfile).empty(); }, 5000));
  pid_t child = static_cast<pid_t>(atol(readFile(pidfile).c_str()));
  // Runs the entry's callbacks directly, as choosing it would, without popping up the menu. The
  // list is not used after this, because the entry may be destroyed; entries() is asked anew.
  XtCallCallbacks(list[0], XtNcallback, nullptr);
  spin(50);
  EXPECT_EQ(one.count, 1);
  EXPECT_EQ(one.type, PROCESS_KILLED);
  EXPECT_TRUE(spinUntil([&] { return !running(child); }, 2000)) << "its child survived";
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(label(entries()[0]), "Stop slow two");
  EXPECT_GT(XtWidth(processButton), 10);

  // The last job ends by itself: menu gone, button hidden.
  ASSERT_TRUE(spinUntil([&] { return two.count > 0; }, 5000));
  EXPECT_EQ(two.type, PROCESS_ENDED);
  // Leaves the toolkit time to take down the menu and lay out the hidden button after the notice.
  spin(100);
  EXPECT_EQ(processMenu, nullptr);
  EXPECT_LE(XtWidth(processButton), 1);
  EXPECT_EQ(gpd, nullptr);

  // Shown again, with the natural size of its label, for the next job.
  Notice three;
  ASSERT_NE(process_fork("again", "sleep 30", notifyProc, &three), nullptr);
  spin(600);  // one poll: the label runs
  EXPECT_GT(XtWidth(processButton), 10);
  ASSERT_EQ(entries().size(), 1u);
  process_kill_all_processes();
  EXPECT_EQ(three.type, PROCESS_KILLED);
  spin(100);
  // The counter is never reset, so this covers the setup and each time the menu was built or
  // removed.
  EXPECT_EQ(x_errors, 0);
}

}  // namespace
