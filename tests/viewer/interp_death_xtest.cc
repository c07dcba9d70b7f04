/*
 * interp_death_xtest.cc: the main view's interpreter dying while pages
 * are asked for, with the viewer inside the test process and the real
 * interpreter.
 *
 * A page asked for just as the interpreter died (before or after the
 * viewer noticed), and a page waiting while the dead one was drawing,
 * must still be shown by a fresh interpreter; an interpreter that dies at
 * every start must not be started again and again.
 *
 * The viewer starts once per process; ctest runs every test in a process
 * of its own.
 */
#include "support/xserver.h"

#include <signal.h>

#include <cstring>
#include <fstream>
#include <string>

#include "viewer/misc.h"
#include "viewer/info.h"
#include "pageview/QuarnetP.h"
#include "support/viewer_support.h"
#include "viewer/callbacks.h"
#include "viewer/viewer_docs.h"
#include "viewer/viewer_start.h"

namespace {

using viewer_start::pump;

int failures = 0;  // "Failed" reports of the main page widget

void countFailures(Widget, XtPointer, XtPointer call_data) {
  if (call_data && !strcmp(static_cast<const char *>(call_data), "Failed")) ++failures;
}

void afterBuild() {
  viewer_start::countMainPages();
  XtAddCallback(page, XtNmessageCallback, countFailures, nullptr);
}

// A document whose pages each keep the interpreter busy for a while
// (`loops` empty loop rounds) before they are filled.
std::string slowDocument(int pages, int loops) {
  std::string s = viewer_docs::makeDocument(pages);
  const std::string slow = "1 1 " + std::to_string(loops) + " { pop } for\n";
  for (size_t at = s.find("%%Page: "); at != std::string::npos; at = s.find("%%Page: ", at)) {
    at = s.find('\n', at) + 1;
    s.insert(at, slow);
  }
  return s;
}

class InterpDeathTest : public viewer_support::DirTest {
 protected:
  InterpDeathTest() : DirTest("interp_death") {}

  bool start() { return viewer_start::startOnce({}, home, afterBuild); }

  void open(const std::string &file) {
    ASSERT_TRUE(viewer_start::openDocument(file)) << "no page drawn for " << file;
  }

  pid_t interpreterPid() {
    return reinterpret_cast<QuarnetWidget>(page)->quarnet.interpreter_pid;
  }

  // Kills the interpreter and waits until it is dead (not reaped: the
  // viewer must find that out itself).
  void killInterpreter(int sig) {
    const pid_t pid = interpreterPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, sig), 0);
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    ASSERT_TRUE(viewer_support::waitFor(
        [&] {
          std::ifstream f(stat);
          std::string pidword, comm, state;
          f >> pidword >> comm >> state;
          return !f || state == "Z";
        },
        5000, 5));
  }

  // Waits until the main view shows file page `want` with its interpreter
  // idle.  The info window, which an interpreter failure opens, must not
  // cover the pixels read (there is no window manager to move it).
  bool waitShown(int want, int timeout_ms = 15000) {
    return pump(
        [&] {
          cb_popdownInfoPopup(nullptr, nullptr, nullptr);
          return current_page == want && QuarnetIsInterpreterReady(page) &&
                 viewer_docs::shownPage(XtDisplay(page), XtWindow(page)) == want;
        },
        timeout_ms);
  }

  std::string infoText() {
    Widget text = infopopup ? XtNameToWidget(infopopup, "form.text") : nullptr;
    if (!text) return "";
    String s = nullptr;
    XtVaGetValues(text, XtNstring, &s, nullptr);
    return s ? s : "";
  }
};

// The interpreter dies while it waits after a page; the next page is asked
// for before the viewer has read the end of its pipes.  Right after the
// death the interpreter's window may still exist (NEXT is taken, the page
// text is not); a little later it is gone (NEXT fails).
TEST_F(InterpDeathTest, PageAskedForRightAfterAnIdleDeathIsShown) {
  if (!start()) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("idle.ps", viewer_docs::makeDocument(20)));
  struct {
    int sig;
    int wait_ms;  // between the death and the request, without the main loop
  } cases[] = {{SIGTERM, 0}, {SIGKILL, 0}, {SIGKILL, 300}, {SIGSEGV, 300}};
  int want = 0;
  for (auto &c : cases) {
    SCOPED_TRACE("signal " + std::to_string(c.sig) + ", " + std::to_string(c.wait_ms) + " ms");
    ASSERT_TRUE(waitShown(want));
    const int failed_before = failures;
    killInterpreter(c.sig);
    viewer_support::sleepMs(c.wait_ms);
    cb_page(nullptr, const_cast<char *>("+1"), nullptr);
    ++want;
    EXPECT_TRUE(waitShown(want)) << "shown: " << viewer_docs::shownPage(dpy, XtWindow(page))
                                 << ", current " << current_page;
    EXPECT_EQ(failures, failed_before + 1);
  }
  EXPECT_NE(infoText().find("Error: PostScript interpreter failed in main window."),
            std::string::npos)
      << infoText();
}

// The interpreter dies while drawing: the page waiting for it, or else the
// page it was drawing, is shown by a new interpreter.
TEST_F(InterpDeathTest, PageOfADeathWhileDrawingIsShown) {
  if (!start()) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("slow.ps", slowDocument(10, 3000000)));
  for (bool pending : {true, false}) {
    SCOPED_TRACE(pending ? "with a pending request" : "without a pending request");
    ASSERT_TRUE(waitShown(current_page));
    const int from = current_page;
    cb_page(nullptr, const_cast<char *>("+1"), nullptr);
    ASSERT_TRUE(QuarnetIsBusy(page));
    if (pending) {
      cb_page(nullptr, const_cast<char *>("+1"), nullptr);
      ASSERT_EQ(zq_pending_page_request, from + 2);
    }
    killInterpreter(SIGKILL);
    const int want = from + (pending ? 2 : 1);
    EXPECT_TRUE(waitShown(want)) << "shown: " << viewer_docs::shownPage(dpy, XtWindow(page))
                                 << ", current " << current_page;
    EXPECT_EQ(zq_pending_page_request, -1);
  }
}

// An interpreter that exits at once fails every start: each request gets
// one more try at most, and nothing keeps starting new ones.  A working
// interpreter afterwards shows pages again, with its retries back.
TEST_F(InterpDeathTest, InterpreterDyingAtEveryStartIsNotRestartedForEver) {
  if (!start()) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("doc.ps", viewer_docs::makeDocument(10)));
  String real = nullptr;
  XtVaGetValues(page, XtNinterpreter, &real, nullptr);
  const std::string real_interpreter = real ? real : "";
  XtVaSetValues(page, XtNinterpreter, "/bin/false", nullptr);
  QuarnetDisableInterpreter(page);

  const int failed_before = failures;
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  pump([] { return false; }, 2000);
  EXPECT_EQ(failures, failed_before + 2) << "one start and one retry";
  EXPECT_FALSE(QuarnetIsInterpreterRunning(page));

  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  pump([] { return false; }, 2000);
  EXPECT_LE(failures, failed_before + 4);
  const int settled = failures;
  pump([] { return false; }, 1000);
  EXPECT_EQ(failures, settled);

  XtVaSetValues(page, XtNinterpreter, real_interpreter.c_str(), nullptr);
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  ASSERT_TRUE(waitShown(current_page));
  const int shown = current_page;
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  killInterpreter(SIGKILL);
  EXPECT_TRUE(waitShown(shown + 1));
}

}  // namespace
