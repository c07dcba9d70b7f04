/*
 * files_xtest.cc: opening, reloading and watching documents with the real
 * program, interpreter, gzip, bzip2 and compress under a private X server.
 *
 * Documents fill each page with a colour that names it (viewer_docs.h);
 * a rewritten document uses other colours, so the pixels tell which
 * version and which page is shown.  Temporary files and the interpreter's
 * safe working directory go to a scratch directory of the test's own, so
 * that what the program leaves behind can be counted.
 */
#include "support/xserver.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/viewer_support.h"
#include "viewer/viewer_docs.h"

namespace {

using viewer_support::listDir;
using viewer_support::nowMs;
using viewer_support::sleepMs;

// A DSC document whose page j has the colour of file page j + offset.
std::string makeDoc(int pages, int offset) {
  return viewer_docs::makeDocument(pages, false, 200, "", offset);
}

// Watches the command lines of every process for any of `secrets` while
// it lives.
class CmdlineWatch {
 public:
  explicit CmdlineWatch(std::vector<std::string> secrets) : secrets_(std::move(secrets)) {
    thread_ = std::thread([this] {
      while (!stop_) {
        scan();
        sleepMs(2);
      }
    });
  }
  ~CmdlineWatch() { finish(); }
  void finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::string seen() const { return seen_; }
  int scans() const { return scans_; }

 private:
  void scan() {
    for (const std::string &pid : listDir("/proc")) {
      if (pid.empty() || pid[0] < '0' || pid[0] > '9') continue;
      std::string cmd = readFile("/proc/" + pid + "/cmdline");
      for (char &c : cmd)
        if (!c) c = ' ';
      for (const std::string &s : secrets_)
        if (cmd.find(s) != std::string::npos && seen_.empty() && descendant(pid)) seen_ = cmd;
    }
    ++scans_;
  }
  // Whether process `pid` descends from this test (other test programs on
  // the machine may use the same passwords).
  static bool descendant(const std::string &pid) {
    const std::string self = std::to_string(getpid());
    std::string p = pid;
    for (int depth = 0; depth < 64 && p != "0" && p != "1"; ++depth) {
      const std::string stat = readFile("/proc/" + p + "/stat");
      const size_t close = stat.rfind(')');
      if (close == std::string::npos) return false;
      std::istringstream rest(stat.substr(close + 2));
      char state;
      long ppid = 0;
      if (!(rest >> state >> ppid)) return false;
      p = std::to_string(ppid);
      if (p == self) return true;
    }
    return false;
  }
  std::vector<std::string> secrets_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::string seen_;
  std::atomic<int> scans_{0};
};

class FilesTest : public viewer_support::DirTest {
 protected:
  FilesTest() : DirTest("files") {}

  void SetUp() override {
    DirTest::SetUp();
    scratch = dir + "/scratch";
    mkdir(scratch.c_str(), 0700);
  }

  void TearDown() override {
    stopZq();
    DirTest::TearDown();
  }

  // Starts zq in the test directory with `args` (and `input` as its
  // standard input when given); waits for its window.
  void startZq(const std::vector<std::string> &args, const std::string &input = "") {
    errfile = dir + "/zq.err";
    std::string ad = dir + "/test.ad";
    writeFile(ad, "ZQ*Quarnet.background: white\n"
                  "ZQ.scratchDir: " + scratch + "/\n"
                  "ZQ.watchFileFrequency: 500\n");
    std::vector<std::string> argv = {"--ad=" + ad};
    argv.insert(argv.end(), args.begin(), args.end());
    pid = viewer_support::spawnZq(argv, errfile, home, dir, input);
    ASSERT_GT(pid, 0);
    viewer_support::waitFor([&] { return (win = findTop("zq")) != 0; }, 15000, 50);
    ASSERT_NE(win, 0u) << "no zq window; stderr: " << readFile(errfile);
  }

  // Ends zq with SIGTERM; returns its exit status (-1 when killed).
  int stopZq() {
    int result = viewer_support::endProcess(pid, 5000);
    pid = -1;
    win = 0;
    return result;
  }

  // A mapped top-level window whose instance name is `name`.
  Window findTop(const char *name) { return viewer_support::zqWindowNamed(dpy, name); }

  Window waitTop(const char *name, int timeout_ms = 10000) {
    Window w = 0;
    viewer_support::waitFor([&] { return (w = findTop(name)) != 0; }, timeout_ms);
    return w;
  }

  int shownPage() { return viewer_docs::shownPage(dpy, win); }

  int waitPage(int want, int timeout_ms = 10000) {
    return viewer_support::waitPage(dpy, win, want, timeout_ms);
  }

  // The page shown after `ms` of quiet: nothing may change meanwhile.
  bool staysAt(int want, int ms) {
    return !viewer_support::waitFor([&] { return shownPage() != want; }, ms);
  }

  void xdotool(const std::vector<std::string> &args) { viewer_support::xdotool(args); }

  // A window manager keeps a transient dialog above the main window and
  // the info window; without one the test does.
  void raise(Window w) {
    XRaiseWindow(dpy, w);
    XSync(dpy, False);
  }

  void pointerInto(Window w) {
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(dpy, w, &a));
    viewer_support::pointerAt(dpy, w, a.width / 2, a.height / 2);
  }

  void key(const std::string &k) { xdotool({"key", k}); }
  void type(const std::string &s) { xdotool({"type", "--delay", "20", s}); }
  // Typed from a file, so that the text is on no command line.
  void typeSecret(const std::string &s) {
    std::string file = dir + "/typed";
    writeFile(file, s);
    xdotool({"type", "--delay", "20", "--file", file});
    unlink(file.c_str());
  }

  // The modification time must differ from the one the program recorded:
  // the clock has to move into another second first.
  void rewrite(const std::string &path, const std::string &text) {
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    while (time(nullptr) <= st.st_mtime) sleepMs(50);
    writeFile(path, text);
  }

  std::string scratch, errfile;
  pid_t pid = -1;
  Window win = 0;
};

TEST_F(FilesTest, OpenDialogExtensionsAndReopen) {
  writeDoc("first.ps", makeDoc(3, 0));
  std::string second = writeDoc("second.ps", makeDoc(2, 8));
  // The plain name is tried with ".ps".
  startZq({dir + "/first"});
  ASSERT_EQ(waitPage(0), 0) << readFile(errfile);
  pointerInto(win);

  key("O");
  Window sel = waitTop("fileSelPopup");
  ASSERT_NE(sel, 0u) << "no open dialog";
  pointerInto(sel);
  // A file that does not exist: said in the note; the dialog stays, the
  // document too.
  type("missing.ps");
  key("Return");
  Window note = waitTop("notePopup");
  EXPECT_NE(note, 0u) << "the missing file is not reported";
  EXPECT_NE(findTop("fileSelPopup"), 0u) << "the dialog went away";
  if (note) {
    viewer_support::sendDeleteWindow(dpy, note);
    XFlush(dpy);
    viewer_support::waitFor([&] { return findTop("notePopup") == 0; }, 5000);
  }
  pointerInto(sel);
  for (int i = 0; i < 10; ++i) key("BackSpace");
  type("second.ps");
  key("Return");
  EXPECT_EQ(waitPage(8), 8) << readFile(errfile);
  EXPECT_TRUE(viewer_support::waitFor([&] { return findTop("fileSelPopup") == 0; }, 3000))
      << "the dialog stayed up";

  // Reopen (".") reads the file again.
  pointerInto(win);
  key("Next");
  ASSERT_EQ(waitPage(9), 9);
  rewrite(second, makeDoc(2, 16));
  key("period");
  EXPECT_EQ(waitPage(17), 17) << "reopen stays on the page";
}

TEST_F(FilesTest, WatchingFollowsRewritesAndDeletion) {
  std::string file = writeDoc("watched.ps", makeDoc(4, 0));
  startZq({"--watch", file});
  ASSERT_EQ(waitPage(0), 0) << readFile(errfile);
  pointerInto(win);
  key("Next");
  key("Next");
  ASSERT_EQ(waitPage(2), 2);

  // More pages: the same page number of the new version.
  rewrite(file, makeDoc(6, 10));
  EXPECT_EQ(waitPage(12, 5000), 12) << "not reloaded within the watch period";
  // Fewer pages: the last one.
  rewrite(file, makeDoc(2, 20));
  EXPECT_EQ(waitPage(21, 5000), 21);

  // Gone: the next page change tells so and the page stays.
  ASSERT_EQ(unlink(file.c_str()), 0);
  sleepMs(1200);
  EXPECT_EQ(shownPage(), 21);
  key("Prior");
  EXPECT_NE(waitTop("notePopup", 5000), 0u) << "no message about the vanished file";
  EXPECT_TRUE(staysAt(21, 600));
}

TEST_F(FilesTest, HangupUpdatesAChangedFile) {
  std::string file = writeDoc("hup.ps", makeDoc(3, 0));
  startZq({file});
  ASSERT_EQ(waitPage(0), 0) << readFile(errfile);

  // Unchanged: nothing happens.
  kill(pid, SIGHUP);
  EXPECT_TRUE(staysAt(0, 600));

  rewrite(file, makeDoc(3, 30));
  EXPECT_TRUE(staysAt(0, 700)) << "reloaded without being asked";
  kill(pid, SIGHUP);
  EXPECT_EQ(waitPage(30), 30);
  kill(pid, SIGHUP);
  EXPECT_TRUE(staysAt(30, 600));
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the program ended";
}

TEST_F(FilesTest, CompressedAndPdfInput) {
  writeDoc("doc.ps", makeDoc(2, 5));
  CommandResult pdf = runCommand({"ps2pdf", dir + "/doc.ps", dir + "/doc.pdf"});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  struct Case {
    const char *file, *command;
  } cases[] = {
      {"doc.ps.gz", "gzip -c doc.ps > doc.ps.gz"},
      {"doc.ps.bz2", "bzip2 -c doc.ps > doc.ps.bz2"},
      {"doc.ps.Z", "compress -c doc.ps > doc.ps.Z"},
      {"doc.pdf", "true"},
      {"doc.pdf.gz", "gzip -c doc.pdf > doc.pdf.gz"},
  };
  for (const Case &c : cases) {
    CommandResult r = runCommand({"sh", "-c", "cd \"$1\" && " + std::string(c.command), "sh", dir});
    ASSERT_EQ(r.status, 0) << c.command << ": " << r.err;
    startZq({dir + "/" + c.file});
    EXPECT_EQ(waitPage(5), 5) << c.file << ": " << readFile(errfile);
    pointerInto(win);
    key("Next");
    EXPECT_EQ(waitPage(6), 6) << c.file;
    EXPECT_EQ(stopZq(), 0) << c.file;
    EXPECT_TRUE(listDir(scratch).empty()) << c.file << ": left " << listDir(scratch)[0];
  }
}

TEST_F(FilesTest, StandardInput) {
  std::string file = writeDoc("in.ps", makeDoc(1, 3));
  startZq({"-"}, file);
  EXPECT_EQ(waitPage(3), 3) << readFile(errfile);
}

TEST_F(FilesTest, PdfPasswordIsAskedForAndNeverOnACommandLine) {
  // Passwords of this run only: the watch sees every process of the machine.
  const std::string tag = dir.substr(dir.size() - 6);
  const std::string right = "S3cretPw" + tag, wrong = "Wr0ngPw" + tag;
  writeDoc("plain.ps", makeDoc(1, 12));
  CommandResult r = runCommand({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                "-sOwnerPassword=0wnerPw", "-sUserPassword=" + right,
                                "-dEncryptionR=3", "-dKeyLength=128", "-sOutputFile=" + dir +
                                "/locked.pdf", dir + "/plain.ps"});
  ASSERT_EQ(r.status, 0) << r.err;

  CmdlineWatch watch({right, wrong});
  startZq({dir + "/locked.pdf"});
  Window dialog = waitTop("dialogPopup");
  ASSERT_NE(dialog, 0u) << "no password dialog; " << readFile(errfile);
  EXPECT_NE(shownPage(), 12);

  // A wrong password: the dialog goes and comes back.
  XSelectInput(dpy, dialog, StructureNotifyMask);
  sleepMs(1500);  // the interpreter's complaints about the locked file come first
  raise(dialog);
  pointerInto(dialog);
  typeSecret(wrong);
  key("Return");
  bool unmapped = false, mapped_again = false;
  long end = nowMs() + 10000;
  while (nowMs() < end && !mapped_again) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == UnmapNotify && ev.xunmap.window == dialog) unmapped = true;
      if (ev.type == MapNotify && ev.xmap.window == dialog && unmapped) mapped_again = true;
    }
    sleepMs(20);
  }
  EXPECT_TRUE(unmapped && mapped_again) << "not asked again";
  EXPECT_NE(shownPage(), 12);

  ASSERT_NE(waitTop("dialogPopup"), 0u);
  sleepMs(1500);  // the interpreter's complaints about the locked file come first
  raise(dialog);
  pointerInto(dialog);
  typeSecret(right);
  key("Return");
  EXPECT_EQ(waitPage(12, 15000), 12) << readFile(errfile);
  EXPECT_TRUE(viewer_support::waitFor([&] { return findTop("dialogPopup") == 0; }, 3000));
  watch.finish();
  EXPECT_GT(watch.scans(), 10);
  EXPECT_EQ(watch.seen(), "") << "a password on a command line";
}

// A PDF file waiting for its password shows the dialog and nothing else,
// whether no password or a wrong one was given.  The interpreter works in
// order: had it complained about the locked file, the window would be up
// before the page drawn with the right password.
TEST_F(FilesTest, ALockedPdfBringsOnlyThePasswordDialog) {
  writeDoc("plain.ps", makeDoc(1, 12));
  CommandResult r = runCommand({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                "-sOwnerPassword=0wnerPw", "-sUserPassword=R1ghtPw",
                                "-dEncryptionR=3", "-dKeyLength=128", "-sOutputFile=" + dir +
                                "/locked.pdf", dir + "/plain.ps"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Not a password another test watches for.
  const std::string wrong = "--password=Wr0ng" + dir.substr(dir.size() - 6) + "x";
  for (const std::string &given : {std::string(), wrong}) {
    SCOPED_TRACE(given);
    std::vector<std::string> args = {"-xrm", "ZQ.infoVerbose: Errors"};
    if (!given.empty()) args.push_back(given);
    args.push_back(dir + "/locked.pdf");
    startZq(args);
    Window dialog = waitTop("dialogPopup");
    ASSERT_NE(dialog, 0u) << "no password dialog; " << readFile(errfile);
    raise(dialog);
    pointerInto(dialog);
    typeSecret("R1ghtPw");
    key("Return");
    EXPECT_EQ(waitPage(12, 15000), 12) << readFile(errfile);
    EXPECT_EQ(findTop("infoPopup"), 0u) << "an error window for a locked file";
    stopZq();
  }
}

TEST_F(FilesTest, TerminateCleansUp) {
  writeDoc("t.ps", makeDoc(2, 1));
  ASSERT_EQ(runCommand({"gzip", dir + "/t.ps"}).status, 0);
  startZq({dir + "/t.ps.gz"});
  ASSERT_EQ(waitPage(1), 1) << readFile(errfile);
  auto copies = [&] {
    int n = 0;
    for (const std::string &f : listDir(scratch))
      if (f.compare(0, 3, "zq_") == 0) ++n;
    return n;
  };
  EXPECT_EQ(copies(), 1) << "no uncompressed copy in the scratch directory";
  // A reload replaces the copy.
  pointerInto(win);
  key("period");
  key("period");
  sleepMs(800);
  EXPECT_EQ(waitPage(1), 1);
  EXPECT_EQ(copies(), 1) << "the replaced document's copy stayed";
  kill(pid, SIGTERM);
  kill(pid, SIGTERM);
  int status = -1;
  long end = nowMs() + 5000;
  pid_t w = 0;
  while (nowMs() < end && (w = waitpid(pid, &status, WNOHANG)) == 0) sleepMs(20);
  ASSERT_EQ(w, pid) << "still running";
  pid = -1;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string err = readFile(errfile);
  const std::string line = "zq: terminated by signal 15\n";
  EXPECT_NE(err.find(line), std::string::npos) << err;
  EXPECT_EQ(err.find(line), err.rfind(line)) << "the message came twice: " << err;
  std::vector<std::string> left = listDir(scratch);
  EXPECT_TRUE(left.empty()) << "left behind: " << left[0];
}

}  // namespace
