/*
 * xserver.cc: private X servers and child commands for the tests.
 */
#include "support/xserver.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <ftw.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

// Test support built on child processes. An X server is forked and reports its display number
// through a pipe; the first test suite creates it, later suites reuse it, and a global GoogleTest
// environment runs the registered end hooks before deleting it. Commands run through three pipes
// served by one poll loop, so input, output, errors and the time limit are handled together. The
// remaining helpers make, probe and remove test directories and read or write whole files.
extern char **environ;

namespace {

// Monotonic, so a change of the wall clock cannot stretch or cut a deadline.
long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// The pointers lead into the strings of `v`, which must stay alive and unchanged until exec.
std::vector<char *> cArgv(std::vector<std::string> &v) {
  std::vector<char *> out;
  for (auto &s : v) out.push_back(&s[0]);
  out.push_back(nullptr);
  return out;
}

}  // namespace

XServer::XServer(const std::string &screen, const std::vector<std::string> &extra_args) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    perror("pipe");
    abort();
  }
  std::vector<std::string> args = {"Xvfb", "-displayfd", "", "-nolisten", "tcp",
                                   "-screen", "0", screen, "-nocursor", "-noreset"};
  for (const auto &a : extra_args) args.push_back(a);
  pid_ = fork();
  if (pid_ == 0) {
    // Both pipe ends vanish at exec; only this copy stays open in Xvfb, and its number fills the
    // empty argument after -displayfd.
    int fd = dup(fds[1]);  // without close-on-exec
    args[2] = std::to_string(fd);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // In its own process group the server misses signals sent to the test's group, such as Ctrl-C
    // at the terminal.
    setpgid(0, 0);
    auto av = cArgv(args);
    execvp("Xvfb", av.data());
    _exit(127);
  }
  // With the parent's write end closed, a child that dies or fails to exec gives end of file at
  // once instead of using up the ten seconds.
  close(fds[1]);
  std::string number;
  long deadline = nowMs() + 10000;
  while (nowMs() < deadline) {
    pollfd p = {fds[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char c;
    ssize_t n = read(fds[0], &c, 1);
    // The newline ends the number: "99\n" becomes ":99".
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    fprintf(stderr, "XServer: Xvfb did not start\n");
    abort();
  }
  name_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int st;
    // 100 polls of 20 ms give the server about two seconds to end before SIGKILL.
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, &st, WNOHANG) == pid_) return;
      usleep(20000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &st, 0);
  }
}

std::string XServerTest::screen_geometry = "1280x1024x24";
XServer *XServerTest::server = nullptr;

void XServerTest::SetUpTestSuite() {
  if (!server) {
    server = new XServer(screen_geometry);
    setenv("DISPLAY", server->name().c_str(), 1);
  }
}

// Empty because the server must survive for the next suite; Reaper ends it.
void XServerTest::TearDownTestSuite() {}

void XServerTest::SetUp() {
  dpy = XOpenDisplay(server->name().c_str());
  ASSERT_NE(dpy, nullptr) << "cannot connect to " << server->name();
}

void XServerTest::TearDown() {
  // TearDown also runs after a failed SetUp, when dpy is null.
  if (dpy) XCloseDisplay(dpy);
  dpy = nullptr;
}

// The shared server goes with the test program; XServerTest::server is
// protected, so the reaper reaches it as a derived class.
namespace {
struct ReaperAccess : XServerTest {
  static void reap() {
    delete server;
    server = nullptr;
  }
  void TestBody() override {}
};
// A function-local static exists from its first use, so hooks can be registered even during static
// initialization.
std::vector<void (*)()> &endHooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
struct Reaper : ::testing::Environment {
  void TearDown() override {
    auto &hooks = endHooks();
    while (!hooks.empty()) {
      void (*fn)() = hooks.back();
      // Removed before the call, so a hook may register another, which then runs too.
      hooks.pop_back();
      fn();
    }
    ReaperAccess::reap();
  }
};
const auto *reaper_registered = ::testing::AddGlobalTestEnvironment(new Reaper);
}  // namespace

void atServerEnd(void (*fn)()) { endHooks().push_back(fn); }

CommandResult runCommand(const std::vector<std::string> &argv_in,
                         const std::vector<std::string> &env, const std::string &input,
                         int timeout_ms) {
  CommandResult r;
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // putenv keeps the pointer itself, hence the copy. A PATH given here also steers the execvp
    // lookup.
    for (const auto &e : env) putenv(strdup(e.c_str()));
    std::vector<std::string> a = argv_in;
    auto av = cArgv(a);
    execvp(av[0], av.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  size_t written = 0;
  if (input.empty()) {
    close(in[1]);
    in[1] = -1;
  } else {
    // A blocking write of large input could stall while the child itself waits for its full output
    // pipe to be read.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
  }
  long deadline = nowMs() + timeout_ms;
  bool out_open = true, err_open = true;
  // Ends when both outputs reach end of file, so a descendant holding them open keeps the loop
  // going until the timeout.
  while (out_open || err_open) {
    long left = deadline - nowMs();
    if (left <= 0) {
      r.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd p[3];
    int n = 0;
    if (out_open) p[n++] = {out[0], POLLIN, 0};
    if (err_open) p[n++] = {err[0], POLLIN, 0};
    if (in[1] >= 0) p[n++] = {in[1], POLLOUT, 0};
    if (poll(p, n, left > 200 ? 200 : left) <= 0) continue;
    for (int i = 0; i < n; ++i) {
      if (!p[i].revents) continue;
      if (p[i].fd == in[1]) {
        ssize_t w = write(in[1], input.data() + written, input.size() - written);
        if (w > 0) written += w;
        if (w < 0 && errno != EAGAIN) written = input.size();
        if (written >= input.size()) {
          close(in[1]);
          in[1] = -1;
        }
        continue;
      }
      char buf[4096];
      ssize_t got = read(p[i].fd, buf, sizeof buf);
      if (got <= 0) {
        if (p[i].fd == out[0]) out_open = false;
        else err_open = false;
      } else {
        (p[i].fd == out[0] ? r.out : r.err).append(buf, got);
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  close(err[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  // A child killed by SIGKILL (9) gives 137.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}

std::string makeTestDir(const std::string &prefix) {
  std::string tmpl = std::string(ZQ_TEST_WORKDIR) + "/" + prefix + "-XXXXXX";
  mkdir(ZQ_TEST_WORKDIR, 0755);
  if (!mkdtemp(&tmpl[0])) {
    perror("mkdtemp");
    abort();
  }
  // mkdtemp creates the directory with mode 0700; other users need to enter it.
  chmod(tmpl.c_str(), 0755);
  return tmpl;
}

namespace {
// Whether user `uid` (group `gid`) may enter and list `dir`, tried in a
// child that becomes that user.
bool reachableBy(const std::string &dir, uid_t uid, gid_t gid) {
  pid_t pid = fork();
  if (pid == 0) {
    // Groups go first: once the user ID is dropped, the right to change them is gone. A caller
    // without that right gets "not reachable".
    if (setgroups(0, nullptr) || setresgid(gid, gid, gid) || setresuid(uid, uid, uid)) _exit(2);
    _exit(access(dir.c_str(), R_OK | X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

std::string makeTestDirReachableBy(const std::string &prefix, uid_t uid, gid_t gid) {
  // The build tree when the user reaches it (the checkout may lie below a
  // private home directory), else a public place that is not /tmp.
  for (const std::string &base : {std::string(ZQ_TEST_WORKDIR), std::string("/var/tmp")}) {
    std::string tmpl = base + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(&tmpl[0])) continue;
    chmod(tmpl.c_str(), 0755);
    if (reachableBy(tmpl, uid, gid)) return tmpl;
    rmdir(tmpl.c_str());
  }
  return "";
}

void removeTree(const std::string &path) {
  // Depth first, so directories are empty when removed; symbolic links are removed, not followed.
  nftw(path.c_str(),
       [](const char *p, const struct stat *, int, struct FTW *) { return remove(p); }, 16,
       FTW_DEPTH | FTW_PHYS);
}

void writeFile(const std::string &path, const std::string &contents) {
  std::ofstream f(path, std::ios::binary);
  f << contents;
}

// A file that cannot be opened reads as "", just like an empty one.
std::string readFile(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string zqBinary() { return std::string(ZQ_BIN_DIR) + "/zq"; }
std::string interpBinary() { return std::string(ZQ_BIN_DIR) + "/zq-interp"; }
