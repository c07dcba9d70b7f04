// `cmake --install` into a prefix below the build tree, then the
// installed programs at work: the man page lists every option, the
// desktop entry names the document types, an outdated ~/.zq is refused
// and mended by the installed zq-update-userconfig, and the installed zq
// shows a document with the installed interpreter, found beside it and
// not on PATH.
#include "support/xserver.h"

#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "viewer/viewer_docs.h"

namespace {

// Milliseconds on the monotonic clock, so a change of the wall clock can't stretch or cut short
// the deadlines below. 2 s and 500000000 ns give 2500.
long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// The regular-file test matters because a directory can also pass the X_OK check.
bool isExecutable(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// An empty file counts as absent, so an install that only creates the name fails.
bool isFile(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// The programs whose parent is `pid`, by the file they run.
std::vector<std::string> childExes(pid_t pid) {
  std::vector<std::string> out;
  DIR *d = opendir("/proc");
  if (!d) return out;
  while (dirent *e = readdir(d)) {
    std::string stat = readFile(std::string("/proc/") + e->d_name + "/stat");
    // The command name stands in parentheses and may itself contain spaces or ')', so fields are
    // read after the last ')'. From "42 (a) b) S 7" the scan gets state S and parent 7. Entries of
    // /proc that aren't processes have no such text and are skipped.
    size_t paren = stat.rfind(')');
    if (paren == std::string::npos) continue;
    char state;
    int ppid = 0;
    if (sscanf(stat.c_str() + paren + 1, " %c %d", &state, &ppid) != 2 || ppid != pid) continue;
    char exe[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // process that has ended meanwhile gives no link and is left out.
    ssize_t n = readlink((std::string("/proc/") + e->d_name + "/exe").c_str(), exe, sizeof exe - 1);
    if (n > 0) out.push_back(std::string(exe, static_cast<size_t>(n)));
  }
  closedir(d);
  return out;
}

// One installation serves the whole suite, while a started zq belongs to a single test and is
// ended after it.
class InstallTest : public XServerTest {
 protected:
  static void SetUpTestSuite() {
    XServerTest::SetUpTestSuite();
    dir = new std::string(makeTestDir("install"));
    prefix = new std::string(*dir + "/prefix");
    // The result is kept rather than checked here, so each test first asserts status 0 before it
    // relies on the installed files.
    install = new CommandResult(
        runCommand({"cmake", "--install", ZQ_BUILD_DIR, "--prefix", *prefix}, {}, "", 120000));
  }
  static void TearDownTestSuite() {
    removeTree(*dir);
    delete dir;
    delete prefix;
    delete install;
    XServerTest::TearDownTestSuite();
  }

  // Runs even when an ASSERT has left the test early, so no zq outlives its test. waitpid returns
  // 0 while the child still runs; after 3 s of that, SIGKILL is sent and a blocking wait reaps it.
  void TearDown() override {
    // The guard is essential: kill with -1 would signal every process the user may signal.
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status;
      long end = nowMs() + 3000;
      while (waitpid(pid, &status, WNOHANG) == 0) {
        if (nowMs() > end) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          break;
        }
        usleep(20000);
      }
    }
    XServerTest::TearDown();
  }

  // The environment of a user of the installed programs: no build
  // directory on PATH.
  static std::vector<std::string> userEnv(const std::string &home) {
    return {"HOME=" + home, "PATH=/usr/local/bin:/usr/bin:/bin"};
  }

  // Looks only at direct children of the root window and returns 0 if none fits. Requiring
  // IsViewable keeps out a window that exists but isn't mapped yet, which XGetImage could not
  // read.
  Window findZqWindow() {
    Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
      XClassHint hint;
      XWindowAttributes a;
      if (XGetClassHint(dpy, children[i], &hint)) {
        if (hint.res_name && !strcmp(hint.res_name, "zq") && hint.res_class &&
            !strcmp(hint.res_class, "ZQ") && XGetWindowAttributes(dpy, children[i], &a) &&
            a.map_state == IsViewable)
          found = children[i];
        // XGetClassHint allocates both strings for the caller, so they are freed whether or not
        // the window matched.
        XFree(hint.res_name);
        XFree(hint.res_class);
      }
    }
    if (children) XFree(children);
    return found;
  }

  // Reads the window's pixels back from the server and lets pageOfImage name the page. -1 means
  // the window could not be read, which callers can treat as "not yet".
  int shownPage(Window win) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, win, &a)) return -1;
    XImage *img = XGetImage(dpy, win, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!img) return -1;
    int p = viewer_docs::pageOfImage(img);
    XDestroyImage(img);
    return p;
  }

  static std::string *dir, *prefix;
  static CommandResult *install;
  // -1 means no program was started, and TearDown then has nothing to end.
  pid_t pid = -1;
};

std::string *InstallTest::dir = nullptr;
std::string *InstallTest::prefix = nullptr;
CommandResult *InstallTest::install = nullptr;

TEST_F(InstallTest, EverythingLandsInItsPlaceUnderThePrefix) {
  ASSERT_EQ(install->status, 0) << install->out << install->err;
  // Nothing goes outside the prefix.
  std::istringstream lines(install->out);
  std::string line;
  int installed = 0;
  while (std::getline(lines, line)) {
    for (const char *tag : {"-- Installing: ", "-- Up-to-date: "})
      if (line.rfind(tag, 0) == 0) {
        ++installed;
        // The slash belongs to the comparison: without it a sibling such as "prefix2/bin" would
        // pass as lying under "prefix".
        EXPECT_EQ(line.compare(strlen(tag), prefix->size() + 1, *prefix + "/"), 0) << line;
      }
  }
  // If no line carried either tag, the loop would check nothing and still pass; this count
  // prevents that.
  EXPECT_GT(installed, 10) << install->out;

  const std::string &p = *prefix;
  for (const char *prog : {"zq", "zq-interp", "zq-update-userconfig"})
    EXPECT_TRUE(isExecutable(p + "/bin/" + prog)) << prog;
  for (const char *f : {"share/zq/zq_system.ad", "share/zq/zq_spartan.dat",
                        "share/zq/zq_widgetless.dat", "share/man/man1/zq.1",
                        "share/man/man1/zq-update-userconfig.1", "share/applications/zq.desktop",
                        "share/icons/hicolor/scalable/apps/zq.svg", "share/pixmaps/zq.xpm"})
    EXPECT_TRUE(isFile(p + "/" + f)) << f;
  // Every label set of the source tree.
  DIR *d = opendir((std::string(ZQ_SOURCE_DIR) + "/data/nls").c_str());
  ASSERT_TRUE(d);
  int sets = 0;
  while (dirent *e = readdir(d)) {
    std::string name = e->d_name;
    // The length test comes first so that size() - 4 can't wrap around, and it leaves out a file
    // named just ".dat".
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0) {
      ++sets;
      EXPECT_EQ(readFile(p + "/share/zq/nls/" + name),
                readFile(std::string(ZQ_SOURCE_DIR) + "/data/nls/" + name));
    }
  }
  closedir(d);
  EXPECT_GE(sets, 8);
}

TEST_F(InstallTest, ManPageAndDesktopEntry) {
  ASSERT_EQ(install->status, 0);
  std::string man = readFile(*prefix + "/share/man/man1/zq.1");
  EXPECT_EQ(man.find("@ZQ_"), std::string::npos) << "placeholder left in the man page";
  // Every option of the usage text.
  std::string usage = readFile(std::string(ZQ_SOURCE_DIR) + "/tests/program/usage.txt");
  int options = 0;
  // Each "[-]-" in the usage text marks an option, and its name runs up to a space, '=' or line
  // end. "[-]-scale=" would yield "scale", sought in the man page as "\-\-scale", the roff
  // spelling of the dashes.
  for (size_t at = 0; (at = usage.find("[-]-", at)) != std::string::npos; ++options) {
    at += 4;
    size_t end = usage.find_first_of(" =\n", at);
    std::string name = usage.substr(at, end - at);
    EXPECT_NE(man.find("\\-\\-" + name), std::string::npos) << name;
  }
  // An exact count, so it must be changed together with usage.txt when an option is added or
  // removed.
  EXPECT_EQ(options, 46);
  EXPECT_NE(man.find("\\-geometry"), std::string::npos);
  EXPECT_NE(man.find(".SH FILES"), std::string::npos);
  EXPECT_NE(man.find(".SH ENVIRONMENT"), std::string::npos);
  EXPECT_NE(man.find(".SH \"KEY BINDINGS\""), std::string::npos);
  // The page reads without complaints.
  CommandResult r = runCommand({"man", "--warnings", "-l", *prefix + "/share/man/man1/zq.1"},
                               {"MANWIDTH=80", "MANPAGER=cat", "PAGER=cat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");

  std::string desktop = readFile(*prefix + "/share/applications/zq.desktop");
  // The newlines on both sides make this match a whole line, not part of a longer one.
  EXPECT_NE(desktop.find("\nExec=zq %f\n"), std::string::npos);
  EXPECT_NE(desktop.find("\nIcon=zq\n"), std::string::npos);
  for (const char *type : {"application/postscript", "image/x-eps", "application/pdf",
                           "application/x-gzpostscript", "application/x-bzpostscript",
                           "image/x-gzeps", "image/x-bzeps", "application/x-gzpdf",
                           "application/x-bzpdf"})
    EXPECT_NE(desktop.find(std::string(type) + ";"), std::string::npos) << type;
}

TEST_F(InstallTest, InstalledProgramsMendOldSettingsAndShowADocument) {
  ASSERT_EQ(install->status, 0);
  std::string home = *dir + "/home";
  mkdir(home.c_str(), 0700);
  std::string doc = *dir + "/colours.ps";
  writeFile(doc, viewer_docs::makeDocument(3));
  const std::string zq = *prefix + "/bin/zq";

  // Settings of an old release: refused, with the way out named.
  writeFile(home + "/.zq", "ZQ.version: zq 3.5.0\nZQ.antialias: False\nZQ.oldSetting: 1\n");
  CommandResult r = runCommand({zq, doc}, userEnv(home));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("zq Error: incompatible resources."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Running zq-update-userconfig should help"), std::string::npos) << r.err;
  r = runCommand({*prefix + "/bin/zq-update-userconfig"}, userEnv(home));
  EXPECT_EQ(r.status, 0) << r.err;
  // The version line is brought up to date, the known antialias setting keeps its value, and the
  // unknown oldSetting is dropped.
  EXPECT_EQ(readFile(home + "/.zq"), "ZQ.version: zq 3.7.3.90\nZQ.antialias: False\n");

  // Now it starts and draws the first page.
  std::string err = *dir + "/zq.err";
  // Stored in the member, not a local, so TearDown can end the program whichever assertion fails.
  pid = fork();
  if (pid == 0) {
    // stderr goes to a file so the failure messages below can quote what zq said.
    FILE *e = freopen(err.c_str(), "w", stderr);
    (void)e;
    // putenv keeps the pointer it is given, so each string is copied to outlive the temporary
    // vector.
    for (const auto &v : userEnv(home)) putenv(strdup(v.c_str()));
    execl(zq.c_str(), zq.c_str(), doc.c_str(), static_cast<char *>(nullptr));
    // Reached only if execl fails. _exit leaves without running the exit handlers or flushing the
    // buffers inherited from the test process.
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  Window win = 0;
  // Both waits share this deadline: a window that appears after 6 s leaves 9 s for the page to be
  // drawn.
  long end = nowMs() + 15000;
  while (nowMs() < end && !(win = findZqWindow())) usleep(50000);
  ASSERT_NE(win, 0u) << readFile(err);
  // Stays -1 if the time is used up before the first look, so the check for page 0 then fails.
  int page = -1;
  while (nowMs() < end && (page = shownPage(win)) != 0) usleep(50000);
  EXPECT_EQ(page, 0) << readFile(err);
  // ...with the interpreter installed beside it.
  std::vector<std::string> children = childExes(pid);
  bool installed_interp = false;
  for (const auto &c : children) installed_interp = installed_interp || c == *prefix + "/bin/zq-interp";
  EXPECT_TRUE(installed_interp) << "children: " << ::testing::PrintToString(children);
}

}  // namespace
