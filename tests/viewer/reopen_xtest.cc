/*
 * reopen_xtest.cc: documents open where they were left.
 *
 * zq runs as a program with a state directory of the test's own: it is
 * left on a page (and a scale) and closed, and started again on the same
 * file; what it shows is read from the pixels.  The setting, the option
 * and --page turn the memory off or win over it, a changed file starts
 * on its first page, and a damaged list costs one line on standard error.
 * The open dialog's path is driven inside the test process.
 */
#include "support/xserver.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <algorithm>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/viewer_support.h"
#include "viewer/last_read.h"
#include "viewer/viewer_docs.h"
#include "viewer/viewer_start.h"

namespace {

using viewer_support::listDir;
using viewer_support::waitFor;

constexpr int kPages = 9;

class ReopenTest : public viewer_support::DirTest {
 protected:
  ReopenTest() : DirTest("reopen") {}

  void SetUp() override {
    DirTest::SetUp();
    old_handler = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    state = dir + "/state";
    listfile = state + "/zq/last-read";
    scratch = dir + "/scratch/";
    mkdir(scratch.c_str(), 0700);
    doc = writeDoc("nine pages\n.ps", viewer_docs::makeDocument(kPages));
  }

  void TearDown() override {
    XSetErrorHandler(old_handler);
    viewer_support::endProcess(pid, 3000);
    EXPECT_EQ(listDir(scratch), std::vector<std::string>{});
    DirTest::TearDown();
  }

  // Starts zq on `args` with `resources` in its additional resource file
  // and waits for its window and a page.
  void start(const std::vector<std::string> &args, const std::string &resources = "",
             const std::string &input = "") {
    std::string ad = dir + "/test.ad";
    writeFile(ad, "ZQ*Quarnet.background: white\nZQ.scratchDir: " + scratch + "\n" + resources);
    std::vector<std::string> argv = {"--ad=" + ad};
    argv.insert(argv.end(), args.begin(), args.end());
    errfile = dir + "/zq.err." + std::to_string(++runs);
    pid = viewer_support::spawnZq(argv, errfile, home, dir, input, {"XDG_STATE_HOME=" + state});
    ASSERT_GT(pid, 0);
    win = 0;
    waitFor([&] { return (win = viewer_support::zqWindow(dpy)) != 0 || exited(); }, 20000, 50);
    ASSERT_NE(win, 0u) << "no zq window; stderr: " << readFile(errfile);
  }

  bool exited() { return viewer_support::reaped(&pid, &status); }

  void key(const std::string &k) { viewer_support::keyInWindow(dpy, win, k); }

  int shown(int want) { return viewer_support::waitPage(dpy, win, want, 20000); }

  // Turns pages with the Next key from page 0 up to `target`.
  void goTo(int target) {
    for (int p = 1; p <= target; ++p) {
      key("Next");
      ASSERT_EQ(shown(p), p) << readFile(errfile);
    }
  }

  // Closes the window as a window manager does, or with Shift+Q, and
  // waits for a clean exit.
  void quit(bool by_key = false) {
    if (by_key)
      key("shift+q");
    else
      viewer_support::sendDeleteWindow(dpy, win);
    ASSERT_TRUE(waitFor([&] { return exited(); }, 15000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    waitFor([&] { return viewer_support::zqWindow(dpy) == 0; }, 5000);
  }

  // Pixels of the colour of file page `p` in the window.
  long pageArea(int p) {
    XImage *img = viewer_docs::grabWindow(dpy, win);
    if (!img) return -1;
    int r, g, b;
    viewer_docs::pageColour(p, &r, &g, &b);
    long n = 0;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x) {
        unsigned long px = XGetPixel(img, x, y);
        if (static_cast<int>((px >> 16) & 0xff) == r && static_cast<int>((px >> 8) & 0xff) == g &&
            static_cast<int>(px & 0xff) == b)
          ++n;
      }
    XDestroyImage(img);
    return n;
  }

  // The remembered entries.
  std::vector<LastReadEntry> remembered() {
    std::vector<LastReadEntry> entries;
    EXPECT_EQ(last_read_load(listfile, &entries, "test", stderr), LAST_READ_OK);
    return entries;
  }

  XErrorHandler old_handler = nullptr;
  pid_t pid = -1;
  int status = -1, runs = 0;
  Window win = 0;
  std::string state, listfile, scratch, doc, errfile;
};

// Left on page 5 at another scale, by either way of quitting, the
// document comes back on page 5 at that scale; the list is private and
// names the document by its whole name.
TEST_F(ReopenTest, OpensWhereItWasLeft) {
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Shift+Q" : "WM_DELETE_WINDOW");
    removeTree(state);
    ASSERT_NO_FATAL_FAILURE(start({doc}));
    ASSERT_EQ(shown(0), 0) << readFile(errfile);
    const long natural = pageArea(0);
    ASSERT_GT(natural, 100);
    ASSERT_NO_FATAL_FAILURE(goTo(4));
    key("2");  // two scale steps up
    ASSERT_TRUE(waitFor([&] { return pageArea(4) > natural * 3 / 2; }, 20000));
    // The window may still be growing to the new page: take the area once
    // two looks a moment apart agree.
    long larger = pageArea(4);
    ASSERT_TRUE(waitFor([&] {
      long now = pageArea(4);
      bool same = now == larger && now > natural * 3 / 2;
      larger = now;
      return same;
    }, 20000, 200));
    ASSERT_NO_FATAL_FAILURE(quit(by_key));
    EXPECT_EQ(readFile(errfile), "");

    struct stat st;
    ASSERT_EQ(stat(listfile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((state + "/zq").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::vector<LastReadEntry> entries = remembered();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, doc);
    EXPECT_EQ(entries[0].view.page, 4);

    ASSERT_NO_FATAL_FAILURE(start({doc}));
    EXPECT_EQ(shown(4), 4) << readFile(errfile);
    // The same scale: the same area, give or take an edge pixel (a scale
    // step changes it by far more).
    EXPECT_TRUE(waitFor([&] { return std::labs(pageArea(4) - larger) <= larger / 100; }, 10000))
        << pageArea(4) << " pixels, left with " << larger;
    ASSERT_NO_FATAL_FAILURE(quit());
  }
}

// The setting and the option (both spellings) keep the viewer from
// reading or writing the list; --page wins over it.
TEST_F(ReopenTest, SettingOptionAndPageWin) {
  ASSERT_NO_FATAL_FAILURE(start({doc}));
  ASSERT_EQ(shown(0), 0);
  ASSERT_NO_FATAL_FAILURE(goTo(4));
  ASSERT_NO_FATAL_FAILURE(quit());

  struct Case {
    std::vector<std::string> args;
    std::string resources;
    int first, leave;
    bool remembers;
  } cases[] = {
      {{"--nolastread", doc}, "", 0, 1, false},
      {{"-nolastread", doc}, "", 0, 1, false},
      {{doc}, "ZQ.rememberPage: False\n", 0, 1, false},
      {{"--lastread", doc}, "ZQ.rememberPage: False\n", 4, 6, true},
      {{"--page=3", doc}, "", 2, 1, true},
  };
  int left = 4;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.resources);
    ASSERT_NO_FATAL_FAILURE(start(c.args, c.resources));
    EXPECT_EQ(shown(c.first), c.first) << readFile(errfile);
    // Leave it elsewhere; only a viewer that remembers records that.
    key("Home");
    ASSERT_EQ(shown(0), 0);
    ASSERT_NO_FATAL_FAILURE(goTo(c.leave));
    ASSERT_NO_FATAL_FAILURE(quit());
    if (c.remembers) left = c.leave;
    std::vector<LastReadEntry> entries = remembered();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].view.page, left);
  }
}

// A document whose size or modification time changed opens on its first
// page, and the standard input is never remembered.
TEST_F(ReopenTest, ChangedFileStartsOnTheFirstPage) {
  for (int change = 0; change < 2; ++change) {
    SCOPED_TRACE(change == 0 ? "size" : "time");
    ASSERT_NO_FATAL_FAILURE(start({doc}));
    ASSERT_EQ(shown(0), 0);
    ASSERT_NO_FATAL_FAILURE(goTo(3));
    ASSERT_NO_FATAL_FAILURE(quit());
    if (change == 0) {
      std::ofstream(doc, std::ios::app) << "%% one more line\n";
    } else {
      struct stat st;
      ASSERT_EQ(stat(doc.c_str(), &st), 0);
      utimbuf t = {st.st_atime, st.st_mtime + 7};
      ASSERT_EQ(utime(doc.c_str(), &t), 0);
    }
    ASSERT_NO_FATAL_FAILURE(start({doc}));
    EXPECT_EQ(shown(0), 0);
    // Still page 0 once everything settled.
    waitFor([&] { return false; }, 500);
    EXPECT_EQ(viewer_docs::shownPage(dpy, win), 0);
    ASSERT_NO_FATAL_FAILURE(quit());
  }

  removeTree(state);
  const std::string input = writeDoc("input.ps", viewer_docs::makeDocument(3));
  ASSERT_NO_FATAL_FAILURE(start({"-"}, "", input));
  EXPECT_EQ(shown(0), 0) << readFile(errfile);
  ASSERT_NO_FATAL_FAILURE(quit());
  EXPECT_FALSE(viewer_support::exists(state));
}

// A damaged list is reported once, the document opens on its first page,
// and the list written at the end is whole again.
TEST_F(ReopenTest, DamagedListCostsOneLine) {
  mkdir(state.c_str(), 0700);
  mkdir((state + "/zq").c_str(), 0700);
  writeFile(listfile, "# zq last-read 1\nnot a line\n\x01\x02\n");
  ASSERT_NO_FATAL_FAILURE(start({doc}));
  ASSERT_EQ(shown(0), 0);
  ASSERT_NO_FATAL_FAILURE(goTo(2));
  ASSERT_NO_FATAL_FAILURE(quit());
  const std::string err = readFile(errfile);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(listfile), std::string::npos) << err;

  std::vector<LastReadEntry> entries = remembered();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].view.page, 2);
  ASSERT_NO_FATAL_FAILURE(start({doc}));
  EXPECT_EQ(shown(2), 2);
  ASSERT_NO_FATAL_FAILURE(quit());
  EXPECT_EQ(readFile(errfile), "");
}

}  // namespace

namespace {

// The open path, inside the test process: opening another document
// records the one shown, opening it again shows it where it was left; a
// compressed document is known by its own name, never by its copy.
class ReopenOpenTest : public viewer_support::DirTest {
 protected:
  ReopenOpenTest() : DirTest("reopen_open") {}
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    DirTest::TearDown();
  }
};

TEST_F(ReopenOpenTest, OpenShowsWhereItWasLeft) {
  const std::string scratch = dir + "/scratch";
  mkdir(scratch.c_str(), 0700);
  const std::string ad = writeDoc("test.ad", "ZQ.scratchDir: " + scratch + "/\n");
  if (!viewer_start::startOnce({"--ad=" + ad}, home, viewer_start::countMainPages))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  const std::string state = dir + "/state";
  setenv("XDG_STATE_HOME", state.c_str(), 1);

  const std::string a = writeDoc("a.ps", viewer_docs::makeDocument(kPages));
  writeDoc("b.ps", viewer_docs::makeDocument(kPages, false, 200, "", 1));
  ASSERT_EQ(runCommand({"gzip", dir + "/b.ps"}).status, 0);
  const std::string b = dir + "/b.ps.gz";
  auto go = [](int p) {
    show_page(p, nullptr);
    return viewer_start::pump([p] { return current_page == p && !QuarnetIsBusy(page); });
  };

  ASSERT_TRUE(viewer_start::openDocument(a));
  EXPECT_EQ(current_page, 0);
  ASSERT_TRUE(go(5));
  ASSERT_TRUE(viewer_start::openDocument(b));
  EXPECT_EQ(current_page, 0);
  ASSERT_TRUE(go(2));
  ASSERT_TRUE(viewer_start::openDocument(a));
  EXPECT_EQ(current_page, 5);
  ASSERT_TRUE(viewer_start::openDocument(b));
  EXPECT_EQ(current_page, 2);
  ASSERT_TRUE(viewer_start::openDocument(a));

  std::vector<LastReadEntry> entries;
  ASSERT_EQ(last_read_load(state + "/zq/last-read", &entries, "test", stderr), LAST_READ_OK);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, b);
  EXPECT_EQ(entries[0].view.page, 2);
  EXPECT_EQ(entries[1].path, a);
  EXPECT_EQ(entries[1].view.page, 5);
  EXPECT_FALSE(viewer_support::exists(home + "/.local"));
}

}  // namespace
