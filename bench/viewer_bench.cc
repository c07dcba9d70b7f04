/*
 * viewer_bench: the viewer's two user-visible delays against what they
 * cannot avoid, measured side by side in one run under a private Xvfb.
 *
 *   open   time from exec of a viewer process on a generated 10,000-page
 *          document to its first "Page" report, against the scan of that
 *          document plus the bare page widget's render of page 1 (a fresh
 *          interpreter sent prolog, setup and page 1);
 *   turn   time from a "Next" key press to the "Page" report, through the
 *          full viewer (translation, action, show_page, render_page),
 *          against the bare page widget going on to the next page; with
 *          drawing ahead off, so that every turn is drawn when asked for;
 *   ahead  sequential "Next" turns with time to read each page, from the
 *          key press to the page's pixels in the window (the server has
 *          done the copy), with drawing ahead on against off; and the
 *          peak resident memory of the viewer and its interpreters
 *          together, on against off.
 *
 * Prints
 *   open  viewer_ms=A scan_ms=S bare_ms=B ratio=A/(S+B)   (goal <= 1.2)
 *   turn  viewer_ms=T bare_ms=U ratio=T/U                 (goal <= 1.15)
 *   ahead on_ms=N off_ms=F ratio=N/F rss_on_kb=R rss_off_kb=Q rss_ratio=R/Q
 * with the median of REPS runs of each (of the turns for "ahead").
 *
 * The viewer and the bare widget run in child processes of their own
 * (the viewer's state is process-wide): `viewer_bench --viewer FILE FD`,
 * `viewer_bench --bare FILE FD` and `viewer_bench --ahead FILE FD on|off`
 * report their figures on descriptor FD.  `viewer_bench --document` only
 * makes the document (if missing) and prints its path, for the
 * side-by-side figures of bench/run.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/viewer/viewer_launch.h"
#include "base/file.h"
#include "bench_util.h"
#include "document/doc_misc.h"
#include "viewer/ahead.h"

namespace {

constexpr int kPages = 10000;
constexpr int kReps = 5;
constexpr int kTurns = 100;
constexpr int kAheadTurns = 41;

double nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

std::string selfDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  std::string s(buf);
  return s.substr(0, s.rfind('/'));
}

// A 10,000-page document with a prolog of some substance, as real ones have.
std::string makeDocument(const std::string &dir) {
  std::string path = dir + "/viewer_bench_10000.ps";
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return path;
  FILE *f = fopen(path.c_str(), "w");
  if (!f) {
    perror(path.c_str());
    exit(1);
  }
  fprintf(f, "%%!PS-Adobe-3.0\n%%%%BoundingBox: 0 0 612 792\n%%%%Pages: %d\n"
             "%%%%PageOrder: Ascend\n%%%%EndComments\n%%%%BeginProlog\n", kPages);
  for (int i = 0; i < 200; ++i) fprintf(f, "/proc%d { %d %d moveto (text) show } bind def\n", i, i, i);
  fprintf(f, "/Helvetica findfont 24 scalefont setfont\n%%%%EndProlog\n%%%%BeginSetup\n%%%%EndSetup\n");
  for (int p = 0; p < kPages; ++p) {
    fprintf(f, "%%%%Page: %d %d\n", p + 1, p + 1);
    fprintf(f, "%.3f 0.5 0.7 setrgbcolor 0 0 612 792 rectfill 0 setgray\n", (p % 10) / 10.0);
    for (int l = 0; l < 30; ++l) fprintf(f, "72 %d moveto (Page %d line %d of the benchmark) show\n", 700 - 20 * l, p + 1, l);
    fprintf(f, "showpage\n");
  }
  fprintf(f, "%%%%Trailer\n%%%%EOF\n");
  fclose(f);
  return path;
}

pid_t xvfb_pid = -1;

/* Children report doubles on a descriptor. */
void report(int fd, double v) {
  if (write(fd, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) _exit(2);
}

bool receive(int fd, double *v) {
  size_t got = 0;
  char *p = reinterpret_cast<char *>(v);
  while (got < sizeof *v) {
    ssize_t n = read(fd, p + got, sizeof *v - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

using viewer_launch::countPages;
using viewer_launch::pages_drawn;

template <typename F>
bool pumpUntil(XtAppContext app, F done, double timeout_ms = 60000) {
  double end = nowMs() + timeout_ms;
  while (!done()) {
    if (nowMs() > end) return false;
    XtAppProcessEvent(app, XtIMAll);
  }
  return true;
}

/* --viewer FILE FD: the viewer started as main() starts it, every page
   drawn when it is asked for. */
int runViewer(const char *file, int fd) {
  static char arg0[] = "zq", xrm[] = "-xrm", off[] = "ZQ.drawAhead: False";
  char *argv[] = {arg0, xrm, off, const_cast<char *>(file), nullptr};
  if (viewer_launch::launch(4, argv, viewer_launch::countMainPages)) return 1;

  if (!pumpUntil(app_con, [] { return pages_drawn > 0 && !QuarnetIsBusy(page); })) return 1;
  report(fd, nowMs());

  // Page turns: a synthetic "Next" key on the control panel each time.
  XKeyEvent key =
      viewer_launch::keyEvent(zq_display, XtWindow(main_control), XStringToKeysym("Next"));
  double total = 0;
  for (int i = 0; i < kTurns; ++i) {
    const int before = pages_drawn;
    const double t0 = nowMs();
    key.time = CurrentTime;
    XSendEvent(zq_display, key.window, True, KeyPressMask, reinterpret_cast<XEvent *>(&key));
    XFlush(zq_display);
    if (!pumpUntil(app_con, [&] { return pages_drawn > before && !QuarnetIsBusy(page); }))
      return 1;
    total += nowMs() - t0;
  }
  // The safe directory goes before the last figure, after which the
  // parent ends this process.
  clean_safe_tempdir();
  report(fd, total / kTurns);
  return 0;
}

/* Peak resident memory in kB of process `pid` ("self" for this one). */
long peakKb(const std::string &pid) {
  FILE *f = fopen(("/proc/" + pid + "/status").c_str(), "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "VmHWM: %ld", &kb) == 1) break;
  fclose(f);
  return kb;
}

/* This process and its children (the interpreters), peak memory in kB. */
long peakKbWithChildren() {
  long kb = peakKb("self");
  const std::string self = std::to_string(getpid());
  FILE *f = fopen(("/proc/" + self + "/task/" + self + "/children").c_str(), "r");
  if (!f) return kb;
  long child;
  while (fscanf(f, "%ld", &child) == 1) kb += peakKb(std::to_string(child));
  fclose(f);
  return kb;
}

/* --ahead FILE FD on|off: sequential turns, each after the reader had the
   page long enough for the next one to be drawn ahead. */
int runAhead(const char *file, int fd, bool on) {
  static char arg0[] = "zq", xrm[] = "-xrm", yes[] = "ZQ.drawAhead: True",
              no[] = "ZQ.drawAhead: False";
  char *argv[] = {arg0, xrm, on ? yes : no, const_cast<char *>(file), nullptr};
  if (viewer_launch::launch(4, argv, viewer_launch::countMainPages)) return 1;
  if (!pumpUntil(app_con, [] { return pages_drawn > 0 && !QuarnetIsBusy(page); })) return 1;
  XKeyEvent key =
      viewer_launch::keyEvent(zq_display, XtWindow(main_control), XStringToKeysym("Next"));
  std::vector<double> turns;
  for (int i = 0; i < kAheadTurns; ++i) {
    // Reading time: the next page drawn ahead (when on), nothing queued.
    if (on && !pumpUntil(app_con, [] { return ahead_readyPage() == current_page + 1; })) return 1;
    const double settle = nowMs() + 20;
    while (nowMs() < settle || XtAppPending(app_con)) {
      if (XtAppPending(app_con)) XtAppProcessEvent(app_con, XtIMAll);
      else usleep(1000);
    }
    const int before = pages_drawn, shown = ahead_pagesShown(), was = current_page;
    const double t0 = nowMs();
    key.time = CurrentTime;
    XSendEvent(zq_display, key.window, True, KeyPressMask, reinterpret_cast<XEvent *>(&key));
    XFlush(zq_display);
    if (!pumpUntil(app_con, [&] {
          return current_page != was && (pages_drawn > before || ahead_pagesShown() > shown) &&
                 !QuarnetIsBusy(page);
        }))
      return 1;
    XSync(zq_display, False);  // the copy is done
    turns.push_back(nowMs() - t0);
  }
  std::sort(turns.begin(), turns.end());
  report(fd, turns[turns.size() / 2]);
  const double peak = static_cast<double>(peakKbWithChildren());
  clean_safe_tempdir();  // as in runViewer
  report(fd, peak);
  return 0;
}

/* --bare FILE FD: the page widget alone in a shell of the viewer's size. */
int runBare(const char *file, int fd) {
  XtToolkitInitialize();
  XtAppContext app = XtCreateApplicationContext();
  int argc = 1;
  static char arg0[] = "bare";
  char *argv[] = {arg0, nullptr};
  Display *dpy = XtOpenDisplay(app, nullptr, "bare", "Bare", nullptr, 0, &argc, argv);
  if (!dpy) return 1;
  FILE *fp = fopen(file, "r");
  Document d = nullptr;
  doc_scanFile(&fp, &d, file, file, nullptr, nullptr, nullptr, nullptr, 1, 0);
  if (!d || d->numpages < kTurns + 1) return 1;
  Widget shell = XtVaAppCreateShell("bare", "Bare", applicationShellWidgetClass, dpy, nullptr);
  // Drawn as the viewer draws with its built-in settings: antialiased.
  static Boolean antialias = True;
  QuarnetApplication qa;
  memset(&qa, 0, sizeof qa);
  qa.antialias = &antialias;
  QuarnetSetApplication(&qa);
  // The viewer's page at its natural size on this screen.
  Screen *scr = DefaultScreenOfDisplay(dpy);
  double dpi = 72.0 * 72.0 * WidthMMOfScreen(scr) / (WidthOfScreen(scr) * 25.4);
  std::string interp = selfDir() + "/../bin/zq-interp";
  Widget w = XtVaCreateManagedWidget(
      "page", quarnetWidgetClass, shell, XtNinterpreter, interp.c_str(), XtNlxdpi,
      static_cast<long>(dpi * 1000), XtNlydpi, static_cast<long>(dpi * 1000), XtNllx, 0, XtNlly,
      0, XtNurx, 611, XtNury, 791, XtNuseBackingPixmap, True, nullptr);
  XtAddCallback(w, XtNmessageCallback, countPages, nullptr);
  XtRealizeWidget(shell);
  QuarnetSetup(w);

  const double t0 = nowMs();
  QuarnetEnableInterpreter(w);
  QuarnetSendPS(w, fp, d->beginprolog, d->lenprolog, False);
  QuarnetSendPS(w, fp, d->beginsetup, d->lensetup, False);
  QuarnetSendPS(w, fp, d->pages[0].begin, d->pages[0].len, False);
  if (!pumpUntil(app, [&] { return pages_drawn > 0 && !QuarnetIsBusy(w); })) return 1;
  report(fd, nowMs() - t0);

  double total = 0;
  for (int i = 1; i <= kTurns; ++i) {
    const int before = pages_drawn;
    const double t = nowMs();
    QuarnetNextPage(w);
    QuarnetSendPS(w, fp, d->pages[i].begin, d->pages[i].len, False);
    if (!pumpUntil(app, [&] { return pages_drawn > before && !QuarnetIsBusy(w); })) return 1;
    total += nowMs() - t;
  }
  report(fd, total / kTurns);
  return 0;
}

// Runs this program in `mode` and collects its two figures; for the
// viewer the first is the absolute time of its first page.
bool runChild(const char *mode, const std::string &file, const std::string &display, double *start,
              double *a, double *b, const char *extra = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::string self = selfDir() + "/viewer_bench";
  *start = nowMs();
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("DISPLAY", display.c_str(), 1);
    std::string path = selfDir() + "/../bin:" + (getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    std::string fd = std::to_string(fds[1]);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execl(self.c_str(), self.c_str(), mode, file.c_str(), fd.c_str(), extra,
          static_cast<char *>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  bool ok = receive(fds[0], a) && receive(fds[0], b);
  close(fds[0]);
  kill(pid, SIGTERM);
  int status;
  waitpid(pid, &status, 0);
  return ok;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  // A viewer that failed leaves its safe directory to this cleaning.
  if (argc == 4 && !strcmp(argv[1], "--viewer")) {
    const int rc = runViewer(argv[2], atoi(argv[3]));
    clean_safe_tempdir();
    return rc;
  }
  if (argc == 4 && !strcmp(argv[1], "--bare")) return runBare(argv[2], atoi(argv[3]));
  if (argc == 2 && !strcmp(argv[1], "--document")) return puts(makeDocument(selfDir()).c_str()) < 0;
  if (argc == 5 && !strcmp(argv[1], "--ahead")) {
    const int rc = runAhead(argv[2], atoi(argv[3]), !strcmp(argv[4], "on"));
    clean_safe_tempdir();
    return rc;
  }

  const std::string file = makeDocument(selfDir());
  const std::string display = bench_util::startXvfb("viewer_bench", &xvfb_pid);
  std::vector<double> open_ms, scan_ms, bare_ms, turn_ms, bare_turn_ms;
  for (int rep = 0; rep < kReps; ++rep) {
    // The scan alone, as the viewer does it at start.
    FILE *fp = fopen(file.c_str(), "r");
    Document d = nullptr;
    const double t0 = nowMs();
    doc_scanFile(&fp, &d, file.c_str(), file.c_str(), nullptr, nullptr, nullptr, nullptr, 1, 0);
    scan_ms.push_back(nowMs() - t0);
    psfree(d);
    if (fp) fclose(fp);

    double start, first, turn;
    if (!runChild("--bare", file, display, &start, &first, &turn)) {
      fprintf(stderr, "viewer_bench: the bare page widget failed\n");
      break;
    }
    bare_ms.push_back(first);
    bare_turn_ms.push_back(turn);
    if (!runChild("--viewer", file, display, &start, &first, &turn)) {
      fprintf(stderr, "viewer_bench: the viewer failed\n");
      break;
    }
    open_ms.push_back(first - start);
    turn_ms.push_back(turn);
  }
  std::vector<double> on_ms, off_ms, on_kb, off_kb;
  for (int rep = 0; rep < kReps; ++rep) {
    double start, turn, kb;
    if (!runChild("--ahead", file, display, &start, &turn, &kb, "on")) break;
    on_ms.push_back(turn);
    on_kb.push_back(kb);
    if (!runChild("--ahead", file, display, &start, &turn, &kb, "off")) break;
    off_ms.push_back(turn);
    off_kb.push_back(kb);
  }
  kill(xvfb_pid, SIGTERM);
  waitpid(xvfb_pid, nullptr, 0);
  if (open_ms.empty() || bare_ms.empty()) return 1;

  const double o = median(open_ms), s = median(scan_ms), b = median(bare_ms);
  const double t = median(turn_ms), u = median(bare_turn_ms);
  printf("open  viewer_ms=%.1f scan_ms=%.1f bare_ms=%.1f ratio=%.3f\n", o, s, b, o / (s + b));
  printf("turn  viewer_ms=%.2f bare_ms=%.2f ratio=%.3f\n", t, u, t / u);
  if (on_ms.empty() || off_ms.empty()) {
    fprintf(stderr, "viewer_bench: the turns drawn ahead failed\n");
    return 1;
  }
  const double n = median(on_ms), f = median(off_ms), rn = median(on_kb), rf = median(off_kb);
  printf("ahead on_ms=%.2f off_ms=%.2f ratio=%.3f rss_on_kb=%.0f rss_off_kb=%.0f rss_ratio=%.3f\n",
         n, f, n / f, rn, rf, rn / rf);
  return 0;
}
