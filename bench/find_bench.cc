/*
 * find_bench: how long a search waits for the text, against the bare
 * interpreter extracting the pages the search needs, under a private
 * Xvfb.
 *
 *   far    Return in the Find dialog to the highlighted match on page
 *          9,000 of a generated 10,000-page document (the viewer opened
 *          on page 1, nothing extracted before), against `gs -sDEVICE=
 *          txtwrite` extracting pages 1-9,000 of it;
 *   near   the same for a word on page 2, against extracting pages 1-2.
 *
 * Prints
 *   find-far   viewer_ms=A gs_ms=B ratio=A/B   (goal <= 1.3)
 *   find-near  viewer_ms=A gs_ms=B ratio=A/B   (goal <= 1.3)
 * with the median of REPS runs of each.  The viewer runs in a child
 * process of its own (`find_bench --viewer FILE WORD PAGE FD`).
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/viewer/viewer_launch.h"
#include "bench_util.h"
#include "base/file.h"
#include "pageview/QuarnetP.h"
#include "viewer/find.h"

ZQ_XAW_BEGIN
#include <X11/keysym.h>
ZQ_XAW_END

namespace {

constexpr int kPages = 10000;
constexpr int kReps = 3;

double nowMs() { return bench_util::now() * 1000.0; }

// Ten lines of text a page; "quokka" only on page 9,000, "wombat" only
// on page 2.
std::string makeDocument() {
  std::string path = bench_util::exeDir() + "/find_bench_10000.ps";
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return path;
  bench_util::generateFile(path, [](FILE *f) {
    fprintf(f, "%%!PS-Adobe-3.0\n%%%%BoundingBox: 0 0 612 792\n%%%%Pages: %d\n"
               "%%%%PageOrder: Ascend\n%%%%EndComments\n%%%%BeginProlog\n"
               "/Helvetica findfont 12 scalefont setfont\n%%%%EndProlog\n"
               "%%%%BeginSetup\n%%%%EndSetup\n", kPages);
    for (int p = 1; p <= kPages; ++p) {
      fprintf(f, "%%%%Page: %d %d\n", p, p);
      for (int l = 0; l < 10; ++l)
        fprintf(f, "72 %d moveto (Page %d line %d of the benchmark) show\n", 700 - 20 * l, p, l);
      if (p == 9000) fprintf(f, "300 100 moveto (quokka) show\n");
      if (p == 2) fprintf(f, "300 100 moveto (wombat) show\n");
      fprintf(f, "showpage\n");
    }
    fprintf(f, "%%%%Trailer\n%%%%EOF\n");
  });
  return path;
}

pid_t xvfb_pid = -1;

void report(int fd, double v) {
  if (write(fd, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) _exit(2);
}

template <typename F>
bool pumpUntil(F done, double timeout_ms = 120000) {
  double end = nowMs() + timeout_ms;
  while (!done()) {
    if (nowMs() > end) return false;
    if (XtAppPending(app_con))
      XtAppProcessEvent(app_con, XtIMAll);
    else
      usleep(200);
  }
  return true;
}

/* --viewer FILE WORD PAGE FD: Return in the dialog to the highlight. */
int runViewer(const char *file, const char *word, int want, int fd) {
  static char arg0[] = "zq";
  char *argv[] = {arg0, const_cast<char *>(file), nullptr};
  if (viewer_launch::launch(2, argv, viewer_launch::countMainPages)) return 1;
  if (!pumpUntil([] { return viewer_launch::pages_drawn > 0 && !QuarnetIsBusy(page); })) return 1;
  String dialog[] = {const_cast<char *>("dialog")};
  XtCallActionProc(page, "ZQ_Find", nullptr, dialog, 1);
  Widget field = XtNameToWidget(toplevel, "findPopup*find_text");
  if (!field) return 1;
  XtVaSetValues(field, "string", word, nullptr);
  pumpUntil([] { return false; }, 200);
  QuarnetPart &q = reinterpret_cast<QuarnetWidget>(page)->quarnet;
  XKeyEvent key = viewer_launch::keyEvent(zq_display, XtWindow(field), XK_Return);
  const double t0 = nowMs();
  XSendEvent(zq_display, key.window, True, KeyPressMask, reinterpret_cast<XEvent *>(&key));
  XFlush(zq_display);
  if (!pumpUntil([&] {
        return current_page == want && !QuarnetIsBusy(page) && q.num_highlights > 0 &&
               q.highlights_drawn;
      }))
    return 1;
  const double t = nowMs() - t0;
  // The job and its files go before the figure, after which the parent
  // ends this process.
  find_documentChanged();
  clean_safe_tempdir();
  report(fd, t);
  return 0;
}

double runChild(const std::string &file, const char *word, int want, const std::string &display) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::string self = bench_util::exeDir() + "/find_bench";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("DISPLAY", display.c_str(), 1);
    std::string path = bench_util::exeDir() + "/../bin:" + (getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    std::string fd = std::to_string(fds[1]), p = std::to_string(want);
    execl(self.c_str(), self.c_str(), "--viewer", file.c_str(), word, p.c_str(), fd.c_str(),
          static_cast<char *>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  double v = -1;
  if (read(fds[0], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) v = -1;
  close(fds[0]);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return v;
}

// The bare interpreter extracting pages 1..last, the way the viewer
// runs it, into a directory of its own.
double bareExtract(const std::string &file, int last) {
  std::string dir = bench_util::exeDir() + "/find_bench_out";
  std::string cmd = "rm -rf '" + dir + "' && mkdir '" + dir + "'";
  if (system(cmd.c_str()) != 0) return -1;
  cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -dNOPROMPT -sDEVICE=txtwrite -dTextFormat=0 -r72 "
        "-dFIXEDMEDIA -dDEVICEWIDTHPOINTS=612 -dDEVICEHEIGHTPOINTS=792 -dLastPage=" +
        std::to_string(last) + " -sOutputFile='" + dir + "/%d.txt' -f '" + file +
        "' </dev/null >/dev/null 2>&1";
  const double t0 = nowMs();
  int rc = system(cmd.c_str());
  const double t = nowMs() - t0;
  cmd = "rm -rf '" + dir + "'";
  if (system(cmd.c_str()) != 0 || rc != 0) return -1;
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 6 && !strcmp(argv[1], "--viewer"))
    return runViewer(argv[2], argv[3], atoi(argv[4]) - 1, atoi(argv[5]));

  const std::string file = makeDocument();
  const std::string display = bench_util::startXvfb("find_bench", &xvfb_pid);
  struct Case {
    const char *name, *word;
    int page;
    std::vector<double> viewer, gs;
  } cases[] = {{"find-far", "quokka", 9000, {}, {}}, {"find-near", "wombat", 2, {}, {}}};
  int status = 0;
  for (Case &c : cases) {
    for (int rep = 0; rep < kReps; ++rep) {
      const double g = bareExtract(file, c.page);
      const double v = runChild(file, c.word, c.page, display);
      if (g <= 0 || v <= 0) {
        fprintf(stderr, "find_bench: %s failed (gs %.1f, viewer %.1f)\n", c.name, g, v);
        status = 1;
        break;
      }
      c.gs.push_back(g);
      c.viewer.push_back(v);
    }
  }
  kill(xvfb_pid, SIGTERM);
  waitpid(xvfb_pid, nullptr, 0);
  for (Case &c : cases) {
    if (c.viewer.empty()) continue;
    const double v = median(c.viewer), g = median(c.gs);
    printf("%s viewer_ms=%.1f gs_ms=%.1f ratio=%.3f\n", c.name, v, g, v / g);
  }
  return status;
}
