// The program with its built-in bindings and its start-up checks, as a
// user meets them: keys pressed with xdotool on a long document, and
// window sizes that leave no room for the window.
#include "support/xserver.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/viewer_support.h"
#include "viewer/viewer_docs.h"

namespace {

using viewer_support::listDir;
using viewer_support::waitFor;

class KeysTest : public viewer_support::DirTest {
 protected:
  KeysTest() : DirTest("keys") {}

  void SetUp() override {
    DirTest::SetUp();
    // A window of a viewer that ended unexpectedly fails the test, not
    // the test program.
    old_handler = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
  }

  void TearDown() override {
    XSetErrorHandler(old_handler);
    viewer_support::endProcess(pid, 3000);
    // The safe working directory went with the program.
    EXPECT_EQ(listDir(scratch), std::vector<std::string>{});
    DirTest::TearDown();
  }

  // Starts zq with `args` (its scratch directory in the test's folder)
  // and waits for its main window.
  void start(const std::vector<std::string> &args) {
    scratch = dir + "/scratch/";
    mkdir(scratch.c_str(), 0700);
    std::string ad = dir + "/test.ad";
    writeFile(ad, "ZQ*Quarnet.background: white\nZQ.scratchDir: " + scratch + "\n");
    std::vector<std::string> argv = {"--ad=" + ad};
    argv.insert(argv.end(), args.begin(), args.end());
    errfile = dir + "/zq.err";
    pid = viewer_support::spawnZq(argv, errfile, home, dir);
    ASSERT_GT(pid, 0);
    waitFor([&] { return (win = viewer_support::zqWindow(dpy)) != 0 || exited(); }, 20000, 50);
    ASSERT_NE(win, 0u) << "no zq window; stderr: " << readFile(errfile);
  }

  // Whether zq has ended (its status is then in `status`).
  bool exited() { return viewer_support::reaped(&pid, &status); }

  void key(const std::string &k) { viewer_support::keyInWindow(dpy, win, k); }

  XErrorHandler old_handler = nullptr;
  pid_t pid = -1;
  int status = -1;
  Window win = 0;
  std::string scratch, errfile;
};

// File page j shows colour j mod 64.
constexpr int kPages = 100001;
int colourOf(int page) { return page % 64; }

TEST_F(KeysTest, EndReachesTheLastPageAndOnlyShiftQQuits) {
  std::string file = writeDoc("long.ps", viewer_docs::makeDocument(kPages));
  ASSERT_NO_FATAL_FAILURE(start({file}));
  ASSERT_EQ(viewer_support::waitPage(dpy, win, 0, 20000), 0) << readFile(errfile);

  key("End");
  EXPECT_EQ(viewer_support::waitPage(dpy, win, colourOf(kPages - 1), 20000),
            colourOf(kPages - 1));
  // Lower-case q is no Quit: the viewer still turns pages after it.
  key("q");
  key("Home");
  EXPECT_EQ(viewer_support::waitPage(dpy, win, 0, 20000), 0);
  EXPECT_FALSE(exited());

  key("shift+q");
  EXPECT_TRUE(waitFor([&] { return exited(); }, 10000));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A geometry without room for the window is raised to the smallest
// usable size instead of ending start-up.
TEST_F(KeysTest, ZeroGeometryGivesTheSmallestWindow) {
  std::string file = writeDoc("one.ps", viewer_docs::makeDocument(1));
  for (const char *geometry : {"0x0", "0x400"}) {
    SCOPED_TRACE(geometry);
    ASSERT_NO_FATAL_FAILURE(start({"-geometry", geometry, file}));
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(dpy, win, &a));
    EXPECT_GE(a.width, 300);
    EXPECT_GE(a.height, 300);
    EXPECT_EQ(readFile(errfile), "");
    EXPECT_EQ(viewer_support::endProcess(pid, 5000), 0);
    pid = -1;
    EXPECT_EQ(listDir(scratch), std::vector<std::string>{});
    win = 0;
    waitFor([&] { return viewer_support::zqWindow(dpy) == 0; }, 5000);
  }
}

}  // namespace
