/*
 * xserver.h: a private X server for one test program.
 *
 * XServer starts Xvfb on a free display (the server picks the number and
 * reports it through -displayfd), so test programs run side by side under
 * ctest -j.  The server is killed when the object goes.  XServerTest is a
 * GoogleTest fixture that shares one server among the tests of a program
 * and opens a fresh Display connection for every test.
 */
#ifndef ZQ_TESTS_XSERVER_H
#define ZQ_TESTS_XSERVER_H

// GoogleTest comes before any X header: Xlib's None macro breaks its
// templates.  Test sources include this header first.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <sys/types.h>
#include <string>
#include <vector>

class XServer {
 public:
  // Starts the server; screen is Xvfb's "WxHxD" geometry.  Aborts the
  // test program when the server does not come up within ten seconds.
  explicit XServer(const std::string &screen = "1280x1024x24",
                   const std::vector<std::string> &extra_args = {});
  ~XServer();
  XServer(const XServer &) = delete;
  XServer &operator=(const XServer &) = delete;

  // ":N", suitable for DISPLAY and XOpenDisplay.
  const std::string &name() const { return name_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Fixture: a server for the whole test program (created on first use,
// with DISPLAY set to it), and dpy, a connection made for each test.
class XServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The screen geometry of the shared server; a test program may change
  // it before the first test runs.
  static std::string screen_geometry;
  static XServer *server;
  Display *dpy = nullptr;
};

// Registers `fn` to run once all tests of the program are done, while the
// shared server still runs (last registered, first run): the place to end
// what a test started that must outlive the test, such as a viewer inside
// the test process.
void atServerEnd(void (*fn)());

// Runs a command (argv[0] looked up on PATH) with the given extra
// environment, feeding it `input`, and collects its standard output,
// standard error and exit status.  Gives up (killing the child) after
// `timeout_ms`.
struct CommandResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
  bool timed_out = false;
};
CommandResult runCommand(const std::vector<std::string> &argv,
                         const std::vector<std::string> &env = {},
                         const std::string &input = "", int timeout_ms = 20000);

// A fresh directory below the build tree's test area (never /tmp, where
// the interpreter may read and write even in safe mode), removed by the
// caller with removeTree when the test is done.
std::string makeTestDir(const std::string &prefix);
void removeTree(const std::string &path);

// As makeTestDir, for a directory that user `uid` of group `gid` can
// reach (enter and list), for tests that drop to another user: below the
// test area when that user reaches it, else below /var/tmp.  "" when
// there is no such place.
std::string makeTestDirReachableBy(const std::string &prefix, uid_t uid, gid_t gid);
void writeFile(const std::string &path, const std::string &contents);
std::string readFile(const std::string &path);

// The zq executable and the interpreter program of this build tree.
std::string zqBinary();
std::string interpBinary();

#endif
