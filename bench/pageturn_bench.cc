/*
 * pageturn_bench.cc: a page turn on a waiting interpreter, from "NEXT" sent
 * to "PAGE" received, over a generated 200-page text document at 100 dpi,
 * without and with antialiasing.  The baseline is bare gs rendering the same
 * pages to a raster device at the same resolution, in the same run; its
 * start-up is taken out by also timing it on the first page alone.
 *
 * Starts a private Xvfb; the page widget is the main view, so every turn
 * includes the copy from the page pixmap into the window.
 *
 * pageturn_bench [off|on] [PAGES]
 *
 * "off" or "on" measures only that mode; PAGES (at least 3) makes the
 * document shorter or longer than 200 pages, for a quicker run.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

#include "bench_util.h"
#include "pageview/Quarnet.h"

extern char **environ;

namespace {

int num_pages = 200; /* the PAGES argument */
const int kReps = 3;
const double kDpi = 100.0;

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

std::string exeDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string s(buf);
  return s.substr(0, s.rfind('/'));
}

/* Text pages in DSC form; returns the byte offset where page 2 starts. */
long generate(const std::string &path, int pages) {
  FILE *f = fopen(path.c_str(), "w");
  if (!f) {
    perror(path.c_str());
    exit(1);
  }
  fprintf(f, "%%!PS-Adobe-3.0\n%%%%BoundingBox: 0 0 612 792\n%%%%Pages: %d\n%%%%EndComments\n"
             "%%%%BeginProlog\n/F /Times-Roman findfont 10 scalefont def\n"
             "/s { moveto show } bind def\n%%%%EndProlog\n",
          pages);
  long second = 0;
  unsigned seed = 1;
  for (int p = 1; p <= pages; p++) {
    if (p == 2) second = ftell(f);
    fprintf(f, "%%%%Page: %d %d\nF setfont\n", p, p);
    for (int line = 0; line < 60; line++) {
      seed = seed * 1103515245u + 12345u;
      fprintf(f, "(%u The quick brown fox jumps over the lazy dog; page %d, line %d, "
                 "pack my box with five dozen liquor jugs.) 56 %d s\n",
              seed % 100000, p, line, 740 - line * 11);
    }
    fprintf(f, "showpage\n");
  }
  fprintf(f, "%%%%Trailer\n%%%%EOF\n");
  fclose(f);
  return second;
}

/* Seconds gs takes to render the file to ppmraw at kDpi. */
double gsPass(const std::string &file, bool antialias) {
  std::vector<std::string> a = {"gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=ppmraw",
                                "-r100", "-g850x1100", "-dFIXEDMEDIA", "-sOutputFile=/dev/null"};
  if (antialias) {
    for (const char *w : {"-dTextAlphaBits=4", "-dGraphicsAlphaBits=2", "-dMaxBitmap=10000000",
                          "-dNOPLATFONTS"})
      a.push_back(w);
  }
  a.push_back(file);
  std::vector<char *> av;
  for (auto &s : a) av.push_back(&s[0]);
  av.push_back(nullptr);
  double t0 = now();
  pid_t pid;
  if (posix_spawnp(&pid, "gs", nullptr, nullptr, av.data(), environ) != 0) {
    perror("gs");
    exit(1);
  }
  int st;
  waitpid(pid, &st, 0);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    fprintf(stderr, "pageturn_bench: gs failed\n");
    exit(1);
  }
  return now() - t0;
}

pid_t xvfb_pid = -1;

/* The widget side. */
XtAppContext app;
Widget shell, page_widget;
std::string doc_path, interp_path;
long doc_size;
int pages_seen;
bool done_seen, failed;
Boolean antialias;

void onMessage(Widget, XtPointer, XtPointer msg) {
  const char *m = static_cast<const char *>(msg);
  if (!strcmp(m, "Page")) pages_seen++;
  else if (!strcmp(m, "Done")) done_seen = true;
  else failed = true;
}

void onOutput(Widget, XtPointer, XtPointer text) { fputs(static_cast<const char *>(text), stderr); }

void sendDocument() {
  QuarnetEnableInterpreter(page_widget);
  FILE *fp = fopen(doc_path.c_str(), "r");
  QuarnetSendPS(page_widget, fp, 0, doc_size, True);
}

void tick(XtPointer, XtIntervalId *) {}

void pumpUntil(int pages) {
  double deadline = now() + 60;
  while (pages_seen < pages && !failed) {
    if (now() > deadline) {
      fprintf(stderr, "pageturn_bench: no page from the interpreter\n");
      exit(1);
    }
    if (!XtAppPending(app)) XtAppAddTimeOut(app, 50, tick, nullptr);
    XtAppProcessEvent(app, XtIMAll);
  }
  if (failed) {
    fprintf(stderr, "pageturn_bench: interpreter failed\n");
    exit(1);
  }
}

/* Seconds per page turn over pages 2..num_pages. */
double widgetPass(bool aa) {
  antialias = aa;
  pages_seen = 0;
  QuarnetSetup(page_widget);
  sendDocument();
  static bool first = true;
  pumpUntil(1);
  if (first) pumpUntil(2);  // the first page made the page pixmap and started again
  first = false;
  int base = pages_seen;
  double total = 0;
  for (int i = 1; i < num_pages; i++) {
    double t0 = now();
    if (!QuarnetNextPage(page_widget)) {
      fprintf(stderr, "pageturn_bench: interpreter not waiting\n");
      exit(1);
    }
    pumpUntil(base + i);
    total += now() - t0;
  }
  QuarnetDisableInterpreter(page_widget);
  return total / (num_pages - 1);
}

}  // namespace

int main(int argc_main, char **argv_main) {
  // "off" or "on" measures only that mode (for profiling one of them).
  const char *only = nullptr;
  for (int i = 1; i < argc_main; i++) {
    if (!strcmp(argv_main[i], "off") || !strcmp(argv_main[i], "on")) {
      only = argv_main[i];
    } else if (atoi(argv_main[i]) >= 3) {
      num_pages = atoi(argv_main[i]);
    } else {
      fprintf(stderr, "usage: pageturn_bench [off|on] [PAGES]\n");
      return 2;
    }
  }
  std::string dir = exeDir();
  doc_path = dir + "/pageturn_bench.ps";
  std::string first_path = dir + "/pageturn_bench1.ps";
  interp_path = dir + "/../bin/zq-interp";
  long second = generate(doc_path, num_pages);
  {
    // The same prolog and first page alone: gs's start-up and first page.
    std::string all;
    FILE *f = fopen(doc_path.c_str(), "r");
    all.resize(static_cast<size_t>(second));
    if (fread(&all[0], 1, all.size(), f) != all.size()) exit(1);
    fclose(f);
    FILE *o = fopen(first_path.c_str(), "w");
    fputs(all.c_str(), o);
    fputs("%%EOF\n", o);
    fclose(o);
  }
  struct stat st;
  stat(doc_path.c_str(), &st);
  doc_size = st.st_size;

  std::string display = bench_util::startXvfb("pageturn_bench", &xvfb_pid, "1280x1200x24");
  setenv("DISPLAY", display.c_str(), 1);
  XtToolkitInitialize();
  app = XtCreateApplicationContext();
  int argc = 1;
  char name[] = "pageturn_bench";
  char *argv[] = {name, nullptr};
  Display *dpy = XtOpenDisplay(app, display.c_str(), "bench", "Bench", nullptr, 0, &argc, argv);
  if (!dpy) {
    fprintf(stderr, "pageturn_bench: cannot open %s\n", display.c_str());
    return 1;
  }
  shell = XtVaAppCreateShell("bench", "Bench", applicationShellWidgetClass, dpy, nullptr);
  long dpi = static_cast<long>(72.0 / kDpi * 72.0 * 1000);  // 100 pixels per inch of paper
  page_widget = XtVaCreateManagedWidget(
      "page", quarnetWidgetClass, shell, XtNlxdpi, dpi, XtNlydpi, dpi, XtNllx, 0, XtNlly, 0, XtNurx,
      611, XtNury, 791, XtNinterpreter, interp_path.c_str(), XtNsafeDir, False, XtNbackground,
      WhitePixel(dpy, 0), XtNforeground, BlackPixel(dpy, 0), nullptr);
  XtAddCallback(page_widget, XtNmessageCallback, onMessage, nullptr);
  XtAddCallback(page_widget, XtNoutputCallback, onOutput, nullptr);
  static Widget main_view = page_widget;
  QuarnetApplication a;
  memset(&a, 0, sizeof a);
  a.main_view = &main_view;
  a.antialias = &antialias;
  a.redisplay = sendDocument;
  QuarnetSetApplication(&a);
  XtRealizeWidget(shell);
  for (int i = 0; i < 50; i++) {
    XWindowAttributes wa;
    XGetWindowAttributes(dpy, XtWindow(page_widget), &wa);
    if (wa.map_state == IsViewable) break;
    usleep(10000);
  }
  Dimension w, h;
  XtVaGetValues(page_widget, XtNwidth, &w, XtNheight, &h, nullptr);

  for (bool aa : {false, true}) {
    if (only && strcmp(only, aa ? "on" : "off")) continue;
    std::vector<double> ours, gs;
    for (int r = 0; r < kReps; r++) {
      ours.push_back(widgetPass(aa));
      double all = gsPass(doc_path, aa), one = gsPass(first_path, aa);
      gs.push_back((all - one) / (num_pages - 1));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(gs.begin(), gs.end());
    double o = ours[kReps / 2], g = gs[kReps / 2];
    printf("pageturn antialias=%s size=%ux%u ms_per_turn=%.2f gs_ms_per_page=%.2f ratio=%.2f\n",
           aa ? "on" : "off", w, h, o * 1000, g * 1000, o / g);
  }
  kill(xvfb_pid, SIGTERM);
  waitpid(xvfb_pid, nullptr, 0);
  return 0;
}
