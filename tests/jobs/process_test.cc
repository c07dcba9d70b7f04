/*
 * process_test.cc: background jobs without a display: how they end, how
 * they are stopped with everything they started, what they inherit, and
 * the quit report.
 *
 * The jobs are real shell commands; the 500 ms poll runs in an
 * application context of its own (no display is needed for timers).
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/file.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "jobs/process.h"
#include "support/xserver.h"

namespace {

// Jobs are started with process_fork, which gets notifyProc and the address of a Notice; the tests
// then read from that Notice whether and how the owner was told. Where a job has to end by itself,
// runUntil drives the timers of app_con, made once for the suite, until the notice has arrived.
// Files written by the commands bring back what a notice cannot carry, such as a child's pid or
// the list of open descriptors. After each test TearDown kills the remaining jobs and removes the
// directory.
long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// count shows whether the owner was told at all and whether it was told twice; type keeps only the
// latest call's value.
struct Notice {
  int count = 0;
  int type = 0;
};

// data is the Notice handed to process_fork, so that Notice has to stay in place until the job has
// been reported.
void notifyProc(XtPointer data, int type) {
  Notice *n = static_cast<Notice *>(data);
  n->count++;
  n->type = type;
}

void tick(XtPointer, XtIntervalId *) {}

// Runs the toolkit's timers until `done` or the time is up.
template <typename Done>
bool runUntil(Done done, int timeout_ms = 10000) {
  long end = nowMs() + timeout_ms;
  while (!done()) {
    if (nowMs() > end) return false;
    // XtAppProcessEvent blocks until a timer fires. The 20 ms timer bounds that wait; without it
    // the loop could look at done and the deadline only as often as other timers run, and would
    // hang if there were none.
    XtAppAddTimeOut(app_con, 20, tick, nullptr);
    XtAppProcessEvent(app_con, XtIMTimer);
  }
  return true;
}

// Whether the process still runs (a zombie no longer does).
bool running(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  if (!f) return false;
  std::string line;
  std::getline(f, line);
  // The command name stands in parentheses and may itself contain ")" or blanks, so the state is
  // found from the last one: in "42 (a) b) S 1" that is index 8 and the state is at index 10.
  size_t close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return false;
  char state = line[close + 2];
  return state != 'Z' && state != 'X';
}

pid_t waitForPid(const std::string &file, int timeout_ms = 5000) {
  long end = nowMs() + timeout_ms;
  while (nowMs() < end) {
    std::string s = readFile(file);
    // The shell creates the file before echo fills it, so only a text ending in a newline is taken
    // as a whole number. Without one before the deadline the result is 0, which callers must treat
    // as a failure.
    if (!s.empty() && s.back() == '\n') return static_cast<pid_t>(atol(s.c_str()));
    usleep(20000);
  }
  return 0;
}

class ProcessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    XtToolkitInitialize();
    app_con = XtCreateApplicationContext();
  }
  void SetUp() override {
    dir = makeTestDir("process");
    // A test stopped early by an ASSERT can leave this global set, so it is cleared before each
    // test.
    zq_gs_safeDir = 0;
  }
  void TearDown() override {
    // Jobs go first, because a running command could still write into the directory being removed.
    process_kill_all_processes();
    removeTree(dir);
  }
  std::string dir;
};

TEST_F(ProcessTest, OwnerLearnsHowTheJobEnded) {
  // Only exit status 0 counts as ended. "true; false" has the status of its last command, 1, and a
  // shell killed by a signal or unable to exec counts as failed too.
  struct Case {
    const char *command;
    int type;
  } cases[] = {
      {"exit 0", PROCESS_ENDED},
      {"true; false", PROCESS_FAILED},
      {"exit 3", PROCESS_FAILED},
      {"kill -KILL $$", PROCESS_FAILED},
      {"exec /nonexistent/program", PROCESS_FAILED},
  };
  // All at once: each owner hears of its own job only.
  const size_t count = sizeof cases / sizeof cases[0];
  // Sized once at the start: process_fork is given the addresses of the elements, and a growing
  // vector would move them.
  std::vector<Notice> notices(count);
  for (size_t i = 0; i < count; ++i)
    ASSERT_NE(process_fork("job", cases[i].command, notifyProc, &notices[i]), nullptr)
        << cases[i].command;
  ASSERT_TRUE(runUntil([&] {
    for (const Notice &n : notices)
      if (!n.count) return false;
    return true;
  }));
  EXPECT_EQ(gpd, nullptr);
  // Told exactly once.
  long end = nowMs() + 700;
  // Keeps the timers running for 700 ms, longer than the 500 ms poll, so that a second notice for
  // the same job would show up in count.
  runUntil([&] { return nowMs() > end; });
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(notices[i].type, cases[i].type) << cases[i].command;
    EXPECT_EQ(notices[i].count, 1) << cases[i].command;
  }
  EXPECT_EQ(process_disallow_quit(), nullptr);
}

TEST_F(ProcessTest, SafeWorkingDirectory) {
  std::string safe = dir + "/safe";
  mkdir(safe.c_str(), 0700);
  zq_gs_safeDir = 1;
  // The global is pointed at buffers of local strings below, so the old pointer has to be put back
  // before they go out of scope.
  const char *saved = zq_safe_gs_workdir;
  zq_safe_gs_workdir = safe.c_str();
  Notice n;
  std::string out = dir + "/pwd";
  ASSERT_NE(process_fork("pwd", ("pwd > '" + out + "'").c_str(), notifyProc, &n), nullptr);
  ASSERT_TRUE(runUntil([&] { return n.count > 0; }));
  EXPECT_EQ(n.type, PROCESS_ENDED);
  EXPECT_EQ(readFile(out), safe + "\n");

  // A directory that cannot be entered: the job fails.
  std::string missing = dir + "/missing";
  // This directory is never created. The command alone would succeed, so a failure can only come
  // from entering the directory.
  zq_safe_gs_workdir = missing.c_str();
  Notice m;
  ASSERT_NE(process_fork("pwd", "exit 0", notifyProc, &m), nullptr);
  ASSERT_TRUE(runUntil([&] { return m.count > 0; }));
  EXPECT_EQ(m.type, PROCESS_FAILED);
  zq_safe_gs_workdir = saved;
  zq_gs_safeDir = 0;
}

// Stopping reaches everything the shell started, also when the job
// ignores SIGTERM.
TEST_F(ProcessTest, StopEndsTheWholeJob) {
  // An ignored signal stays ignored in the processes a shell starts, so in the second case SIGTERM
  // ends neither the shell nor its sleeps.
  struct Case {
    const char *name, *setup;
  } cases[] = {
      {"polite", ""},
      {"stubborn", "trap '' TERM; "},
  };
  for (const Case &c : cases) {
    std::string pidfile = dir + "/" + c.name + ".pid";
    // The background sleep is the child whose pid is recorded; the second one keeps the shell
    // busy. The closing ":" keeps a shell from replacing itself with its last command, so shell
    // and sleep remain separate processes.
    std::string cmd = std::string(c.setup) + "sleep 60 & echo $! > '" + pidfile + "'; sleep 60; :";
    Notice n;
    ProcessData pd = process_fork(c.name, cmd.c_str(), notifyProc, &n);
    ASSERT_NE(pd, nullptr);
    const pid_t shell = pd->pid;
    pid_t child = waitForPid(pidfile);
    ASSERT_GT(child, 0) << c.name;
    ASSERT_TRUE(running(child));
    long t0 = nowMs();
    // No timers run between this call and the checks, so the owner must be told before it returns.
    process_kill_process(pd);
    EXPECT_LT(nowMs() - t0, 5000) << c.name;
    EXPECT_EQ(n.count, 1) << c.name;
    EXPECT_EQ(n.type, PROCESS_KILLED) << c.name;
    EXPECT_EQ(gpd, nullptr);
    EXPECT_FALSE(running(shell)) << c.name;
    // Once the shell is dead its child belongs to another parent, so its end may be seen slightly
    // later and is waited for.
    long end = nowMs() + 2000;
    while (running(child) && nowMs() < end) usleep(20000);
    EXPECT_FALSE(running(child)) << c.name << ": the shell's child survived";
  }
}

// The child gets /dev/null as input, none of the viewer's descriptors and
// the default signal actions.
TEST_F(ProcessTest, ChildStartsClean) {
  int fd = open("/dev/null", O_RDONLY);  // no FD_CLOEXEC
  ASSERT_GE(fd, 0);
  ASSERT_EQ(dup2(fd, 47), 47);
  close(fd);
  // exec resets handlers to the default but keeps ignored signals ignored, so the job would
  // inherit both settings unless they are reset for it.
  struct sigaction ign, old_term, old_pipe;
  memset(&ign, 0, sizeof ign);
  ign.sa_handler = SIG_IGN;
  sigaction(SIGTERM, &ign, &old_term);
  sigaction(SIGPIPE, &ign, &old_pipe);

  std::string fds = dir + "/fds", in = dir + "/in", alive = dir + "/alive";
  // The shell sends itself SIGTERM before the last echo. With the default action it dies there,
  // the file is never written and the job counts as failed.
  std::string cmd = "ls /proc/self/fd > '" + fds + "'; readlink /proc/self/fd/0 > '" + in +
                    "'; kill -TERM $$; echo yes > '" + alive + "'";
  Notice n;
  ASSERT_NE(process_fork("clean", cmd.c_str(), notifyProc, &n), nullptr);
  sigaction(SIGTERM, &old_term, nullptr);
  sigaction(SIGPIPE, &old_pipe, nullptr);
  ASSERT_TRUE(runUntil([&] { return n.count > 0; }));
  close(47);

  EXPECT_EQ(n.type, PROCESS_FAILED);
  EXPECT_EQ(readFile(alive), "") << "SIGTERM stayed ignored in the job";
  EXPECT_EQ(readFile(in), "/dev/null\n");
  std::istringstream list(readFile(fds));
  std::string line;
  std::vector<std::string> seen;
  while (std::getline(list, line)) seen.push_back(line);
  // With an empty list the loop below would pass without having checked anything.
  EXPECT_FALSE(seen.empty());
  for (const std::string &s : seen) EXPECT_NE(s, "47") << "descriptor 47 was inherited";
}

TEST_F(ProcessTest, QuitReport) {
  Notice a, b;
  process_fork("first job", "sleep 60", notifyProc, &a);
  process_fork("second job", "sleep 60", notifyProc, &b);
  const char *report = process_disallow_quit();
  ASSERT_NE(report, nullptr);
  EXPECT_STREQ(report, "Still in progress:\nfirst job\nsecond job");
  process_kill_all_processes();
  EXPECT_EQ(a.type, PROCESS_KILLED);
  EXPECT_EQ(b.type, PROCESS_KILLED);
  EXPECT_EQ(process_disallow_quit(), nullptr);

  // Many long names: the list is cut with "..." and stays in its buffer.
  std::vector<Notice> notices(12);
  // Twelve names of 60 characters, each with its newline, and the 18-character heading would need
  // 750 characters, well over the limit of 512. The first letters run from a to l, so the list
  // must start with a and lack l.
  std::string name(60, 'n');
  for (int i = 0; i < 12; ++i) {
    name[0] = static_cast<char>('a' + i);
    ASSERT_NE(process_fork(name.c_str(), "sleep 60", notifyProc, &notices[i]), nullptr);
  }
  report = process_disallow_quit();
  ASSERT_NE(report, nullptr);
  const std::string r(report);
  EXPECT_LT(r.size(), 512u);
  EXPECT_EQ(r.substr(r.size() - 4), "\n...");
  EXPECT_EQ(r.find("Still in progress:\na"), 0u);
  EXPECT_EQ(r.find(std::string("\n") + static_cast<char>('a' + 11)), std::string::npos);
  process_kill_all_processes();
  for (const Notice &n : notices) EXPECT_EQ(n.type, PROCESS_KILLED);
}

}  // namespace
