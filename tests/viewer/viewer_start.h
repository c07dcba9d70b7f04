/*
 * viewer_start.h: the viewer started inside a test process the way zq's
 * main() starts it, the main loop run until a condition holds, and the
 * viewer's widgets read back.
 *
 * The viewer is process-wide state and starts once per process (ctest
 * runs every test in a process of its own).  Include after
 * support/xserver.h.
 */
#ifndef ZQ_TESTS_VIEWER_START_H
#define ZQ_TESTS_VIEWER_START_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "viewer/shutdown.h"
#include "viewer/viewer_launch.h"

namespace viewer_start {

using viewer_launch::countMainPages;
using viewer_launch::nowMs;
using viewer_launch::pages_drawn;

// Runs the main loop until `done` or the timeout; returns `done`.
inline bool pump(const std::function<bool()> &done, int timeout_ms = 10000) {
  long end = nowMs() + timeout_ms;
  while (!done()) {
    if (nowMs() > end) return false;
    if (XtAppPending(app_con))
      XtAppProcessEvent(app_con, XtIMAll);
    else
      usleep(1000);
  }
  return true;
}

// What the end of the program would have done, for the viewer started in
// this process, once the tests are done: its interpreter stopped, its
// temporary files, jobs and safe working directory gone.
inline void stop() {
  if (!app_con || zq_exiting) return;
  if (page) QuarnetDisableInterpreter(page);
  shutdown_removeLeftovers();
}

// A HOME for the viewer of this test process, made at the first call and
// removed once the tests are done.
inline const std::string &processHome() {
  static std::string home;
  if (home.empty()) {
    home = makeTestDir("home");
    atServerEnd([] { removeTree(processHome()); });
  }
  return home;
}

// Starts the viewer with the command-line words `options` (a document
// name last, if any), HOME set to `home` and zq-interp found on PATH;
// `after_build` as for viewer_launch::launch.  Returns false when a step
// failed (reported through gtest).
inline bool start(const std::vector<std::string> &options, const std::string &home,
                  void (*after_build)() = nullptr) {
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_STATE_HOME");  // what the viewer remembers stays under `home`
  std::string path = std::string(ZQ_BIN_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);

  static bool stop_registered = false;
  if (!stop_registered) {
    stop_registered = true;
    atServerEnd(stop);
  }

  static std::vector<std::string> words;
  words = {"zq"};
  words.insert(words.end(), options.begin(), options.end());
  static std::vector<char *> argv;
  argv.clear();
  for (auto &w : words) argv.push_back(const_cast<char *>(w.c_str()));
  argv.push_back(nullptr);
  if (const char *failed =
          viewer_launch::launch(static_cast<int>(words.size()), argv.data(), after_build)) {
    ADD_FAILURE() << failed;
    return false;
  }
  pump([] { return false; }, 200);
  return true;
}

// As start(), with HOME `home` made first, for a test program whose tests
// each need their own start: the first call starts the viewer; later ones
// return whether that start had the same `options`.
inline bool startOnce(const std::vector<std::string> &options, const std::string &home,
                      void (*after_build)() = nullptr) {
  static std::string started_with;  // the options of this process's start, "" before
  std::string key;
  for (auto &o : options) key += o + " ";
  key += "|";
  if (!started_with.empty()) return started_with == key;
  started_with = key;
  mkdir(home.c_str(), 0700);
  start(options, home, after_build);
  return true;
}

// Waits until the main page widget's interpreter has drawn and is idle.
inline bool waitDrawn(int timeout_ms = 15000) {
  return pump([] { return QuarnetIsInterpreterReady(page); }, timeout_ms);
}

// Opens `file` through the open path and waits until the main page
// widget, counted with countMainPages, has drawn a page and is idle.
inline bool openDocument(const std::string &file) {
  const int before = pages_drawn;
  show_page(SHOW_NEW_FILE, const_cast<char *>(file.c_str()));
  return pump([&] { return pages_drawn > before && !QuarnetIsBusy(page); });
}

// The label of `w`; of its descendant `name` ("<missing>" when there is
// none).
inline std::string labelOf(Widget w) {
  String l = nullptr;
  XtVaGetValues(w, XtNlabel, &l, nullptr);
  return l ? l : "";
}
inline std::string labelOf(Widget parent, const char *name) {
  Widget w = parent ? XtNameToWidget(parent, name) : nullptr;
  return w ? labelOf(w) : "<missing>";
}

}  // namespace viewer_start

#endif
