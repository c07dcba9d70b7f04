/*
 * viewer_start.h: the viewer started inside a test process the way zq's
 * main() starts it, and the main loop run until a condition holds.
 *
 * The viewer is process-wide state and starts once per process (ctest
 * runs every test in a process of its own).  Include after
 * support/xserver.h.
 */
#ifndef ZQ_TESTS_VIEWER_START_H
#define ZQ_TESTS_VIEWER_START_H

#include <time.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/error.h"
#include "config/main.h"
#include "config/main_resources.h"
#include "config/main_xerror.h"
#include "config/resource.h"
#include "pageview/Quarnet.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/startup.h"

namespace viewer_start {

inline long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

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

// Starts the viewer with the command-line words `options` (a document
// name last, if any), HOME set to `home` and zq-interp found on PATH.
// Returns false when a step failed (reported through gtest).
inline bool start(const std::vector<std::string> &options, const std::string &home) {
  setenv("HOME", home.c_str(), 1);
  std::string path = std::string(ZQ_BIN_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);

  static std::vector<std::string> words;
  words = {"zq"};
  words.insert(words.end(), options.begin(), options.end());
  static std::vector<char *> argv;
  argv.clear();
  for (auto &w : words) argv.push_back(const_cast<char *>(w.c_str()));
  argv.push_back(nullptr);
  int argc = static_cast<int>(words.size());

  zq_bin = "zq";
  main_normaliseLocale();
  XtSetLanguageProc(nullptr, nullptr, nullptr);
  XtToolkitInitialize();
  app_con = XtCreateApplicationContext();
  main_registerActions(app_con);
  zq_display = XtOpenDisplay(app_con, nullptr, nullptr, zq_class, nullptr, 0, &argc, argv.data());
  if (!zq_display) {
    ADD_FAILURE() << "no display";
    return false;
  }
  const char *name, *cls;
  XtGetApplicationNameAndClass(zq_display, &name, &cls);
  zq_name = name;
  zq_class = cls;
  int first_word = argc;
  if (main_parseOptions(argc, argv.data(), &first_word) != 0) {
    ADD_FAILURE() << "options";
    return false;
  }
  zq_database = resource_buildDatabase(zq_display, zq_class, zq_name, &argc, argv.data());
  main_initWidgetSetAndErrors(app_con);
  int fixes = resource_checkGeometryResource(&zq_database, zq_class, zq_name);
  Arg args[1];
  XtSetArg(args[0], XtNallowShellResize, fixes ? False : True);
  toplevel = XtAppCreateShell(nullptr, zq_class, applicationShellWidgetClass, zq_display, args, 1);
  XtGetApplicationResources(toplevel, &app_res, main_resources, main_num_resources, nullptr, 0);
  if (main_makeSafeWorkdir() != 0) {
    ADD_FAILURE() << "safe workdir";
    return false;
  }
  main_setGhostscriptResources(zq_database);
  main_setCommandResources(zq_database);
  zq_screen = XtScreen(toplevel);
  main_setDerivedSettings(zq_database, fixes);
  main_setResolutions(1);
  default_xdpi = zq_real_xdpi;
  default_ydpi = zq_real_ydpi;
  main_createBitmaps(zq_screen);
  main_buildMainWindow();
  if (main_openFirstDocument(argc, argv.data(), first_word) != 0) {
    ADD_FAILURE() << "first document";
    return false;
  }
  main_setupPageView();
  main_setStartOrientationAndMedia();
  const int start_page = main_startPage(doc);
  main_realizeMainWindow();
  main_createFileSelection();
  setup_layout_quarnet();
  main_showFirstPage(start_page);
  main_fullscreen();
  main_mapMainWindow();
  pump([] { return false; }, 200);
  return true;
}

// Waits until the main page widget's interpreter has drawn and is idle.
inline bool waitDrawn(int timeout_ms = 15000) {
  return pump([] { return QuarnetIsInterpreterReady(page); }, timeout_ms);
}

}  // namespace viewer_start

#endif
