/*
 * peer_bench: what a user sees of one document viewer process, timed
 * from the screen alone, so that any viewer can be measured the same way
 * (zq and the peer viewers that bench/run sets beside it).
 *
 *   peer_bench [--size WxH] [--area X,Y,WxH] [--turns N] [--key KEYSYM] [--open-settle MS]
 *              [--turn-settle MS] [--timeout S] [--trace 1] [--shot PREFIX]
 *              -- PROGRAM [ARG]...
 *
 * Starts a private Xvfb at 96 dpi, then PROGRAM in a process group of its
 * own.  There is no window manager: this program takes that place only
 * to the extent of placing every top-level window at 0,0 with the size
 * WxH (default 835x1000), so that all viewers get the same window from
 * their first map on.  It then polls the pixels of that rectangle of the
 * root window with MIT-SHM about every millisecond and keeps a checksum
 * of the page area of each frame: the part X,Y,WxH of the window given
 * by --area, by default the middle of the window that every viewer
 * measured covers with its page at 100 % (from 21 % to 96 % of the width
 * and 6 % to 99 % of the height), without tool bars, page lists and
 * scroll bars, whose own animations (a fading scroll bar) are no part
 * of showing the page:
 *
 *   open   from just before the fork to the first frame of the content
 *          that then stays unchanged for --open-settle ms (default 700),
 *          differs from the screen before the start and has ink (dark
 *          pixels) in the page area;
 *   turn   N times (default 4): the key KEYSYM (default Next) pressed and
 *          released through XTest, then the time to the first frame of
 *          the content that differs from the one before the key and then
 *          stays unchanged for --turn-settle ms (default 300).
 *
 * Intermediate pictures (a blank window, a spinner, a half-drawn page)
 * do not end a wait, since they change again; only the content that
 * stays counts, from its first frame.  The settle time is not part of
 * the figure.
 *
 * Prints one line
 *   peer open_ms=A turn_ms=T turns=T1,T2,... hwm_kb=K
 * where T is the mean of the turns (what a reader waits per page over
 * the whole sequence, the first turn included) and K the sum of the peak resident sizes
 * (VmHWM) of PROGRAM and every process below it, read after the turns.
 * --trace 1 prints every change of the frame with the box of pixels that
 * changed on standard error.  --shot PREFIX writes the settled frames as PREFIX-open.ppm and
 * PREFIX-turnN.ppm, to check by eye what was measured.  Exits 1 with a
 * message when the viewer does not show a page within --timeout s
 * (default 120), exits, or a turn changes nothing.  Everything started
 * is ended before exit.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

const char kProgram[] = "peer_bench";

int width = 835, height = 1000;
// The page area: the part of the window that is watched (see --area).
int area_x = -1, area_y, area_w, area_h;
pid_t xvfb_pid = -1, viewer_pid = -1;

double nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Ends the viewer's process group (politely first) and the server.
void endAll() {
  if (viewer_pid > 0) {
    kill(-viewer_pid, SIGTERM);
    double end = nowMs() + 3000;
    int status;
    while (waitpid(viewer_pid, &status, WNOHANG) == 0 && nowMs() < end) usleep(5000);
    kill(-viewer_pid, SIGKILL);  // whatever of the group is left
    waitpid(viewer_pid, &status, WNOHANG);
    viewer_pid = -1;
  }
  if (xvfb_pid > 0) {
    kill(xvfb_pid, SIGTERM);
    waitpid(xvfb_pid, nullptr, 0);
    xvfb_pid = -1;
  }
}

[[noreturn]] void fail(const char *what) {
  fprintf(stderr, "%s: %s\n", kProgram, what);
  endAll();
  exit(1);
}

void onSignal(int) {
  if (viewer_pid > 0) kill(-viewer_pid, SIGKILL);
  if (xvfb_pid > 0) kill(xvfb_pid, SIGTERM);
  _exit(1);
}

/* The screen side: the placing of windows and the frames. */
Display *dpy;
Window root;
XImage *img;
XShmSegmentInfo shm;
std::vector<Window> placed;
bool trace;                   // --trace: each change of the frame on stderr
double trace_t0;              // the start of the current wait
std::vector<char> previous;   // the frame before, for --trace

// A window may go before a request about it arrives (the focus given to
// a window already unmapped): no error ends the measurement.
int ignoreError(Display *, XErrorEvent *) { return 0; }

// Answers the requests that come to us as the only redirecting client:
// every top-level window goes to 0,0 at the common size.
void serveRequests() {
  while (XPending(dpy)) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == MapRequest) {
      Window w = ev.xmaprequest.window;
      XMoveResizeWindow(dpy, w, 0, 0, width, height);
      XMapWindow(dpy, w);
      if (std::find(placed.begin(), placed.end(), w) == placed.end()) placed.push_back(w);
    } else if (ev.type == ConfigureRequest) {
      XConfigureRequestEvent &r = ev.xconfigurerequest;
      XWindowChanges c;
      c.x = 0;
      c.y = 0;
      c.width = width;
      c.height = height;
      c.border_width = 0;
      c.sibling = r.above;
      c.stack_mode = r.detail;
      XConfigureWindow(dpy, r.window,
                       CWX | CWY | CWWidth | CWHeight | CWBorderWidth |
                           (r.value_mask & (CWSibling | CWStackMode)),
                       &c);
      // The geometry asked for may not be the one given: say which it is.
      XEvent n;
      memset(&n, 0, sizeof n);
      n.xconfigure.type = ConfigureNotify;
      n.xconfigure.display = dpy;
      n.xconfigure.event = r.window;
      n.xconfigure.window = r.window;
      n.xconfigure.width = width;
      n.xconfigure.height = height;
      n.xconfigure.above = None;
      XSendEvent(dpy, r.window, False, StructureNotifyMask, &n);
    } else if (ev.type == MapNotify && ev.xmap.event == root && !ev.xmap.override_redirect) {
      // What a window manager would do: the new window gets the keyboard.
      XSetInputFocus(dpy, ev.xmap.window, RevertToPointerRoot, CurrentTime);
    }
  }
  XFlush(dpy);
}

struct Frame {
  uint64_t sum;
  double t;  // when it was asked for
};

Frame grab() {
  Frame f;
  f.t = nowMs();
  if (!XShmGetImage(dpy, root, img, 0, 0, AllPlanes)) fail("XShmGetImage failed");
  uint64_t h = 1469598103934665603ull;
  for (int y = area_y; y < area_y + area_h; ++y) {
    const uint64_t *row =
        reinterpret_cast<const uint64_t *>(img->data + y * img->bytes_per_line + area_x * 4);
    for (int x = 0; x < area_w / 2; ++x) h = (h ^ (row[x] & 0x00ffffff00ffffffull)) * 1099511628211ull;
  }
  f.sum = h;
  return f;
}

// Dark pixels in the page area (of the last frame grabbed): a page is
// shown, not only an empty view.
bool hasInk() {
  long dark = 0;
  for (int y = area_y; y < area_y + area_h; ++y) {
    const uint32_t *row =
        reinterpret_cast<const uint32_t *>(img->data + y * img->bytes_per_line) + area_x;
    for (int x = 0; x < area_w; ++x) {
      const uint32_t p = row[x];
      if (((p >> 16) & 0xff) < 100 && ((p >> 8) & 0xff) < 100 && (p & 0xff) < 100) ++dark;
    }
  }
  return dark >= 200;
}

void writeShot(const std::string &path) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return;
  fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                              static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)};
      fwrite(rgb, 1, 3, f);
    }
  fclose(f);
}

// Prints when the frame changed and the box of pixels that did.
void traceChange(double t) {
  const size_t size = static_cast<size_t>(img->bytes_per_line) * height;
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  long n = 0;
  if (previous.size() == size) {
    for (int y = area_y; y < area_y + area_h; ++y)
      for (int x = area_x; x < area_x + area_w; ++x) {
        size_t o = static_cast<size_t>(y) * img->bytes_per_line + x * 4;
        if (memcmp(&previous[o], img->data + o, 3)) {
          ++n;
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
      }
  }
  fprintf(stderr, "%s: %.1f ms: %ld pixels changed in %d,%d-%d,%d\n", kProgram, t - trace_t0,
          n, x0, y0, x1, y1);
  previous.assign(img->data, img->data + size);
}

// Polls until the content differs from `before` and has stayed for
// `settle` ms (with ink when `ink`); returns the time of its first frame.
// Fails past `deadline` or when the viewer has exited.
double waitSettled(uint64_t before, double settle, bool ink, double deadline, const char *what,
                   uint64_t *settled) {
  Frame last = grab();
  double since = last.t;
  trace_t0 = since;
  for (;;) {
    serveRequests();
    int status;
    if (waitpid(viewer_pid, &status, WNOHANG) == viewer_pid) {
      viewer_pid = -1;
      fail("the viewer exited");
    }
    double next = nowMs() + 1;
    Frame f = grab();
    if (f.sum != last.sum) {
      if (trace) traceChange(f.t);
      last = f;
      since = f.t;
    } else if (f.sum != before && f.t - since >= settle && (!ink || hasInk())) {
      *settled = f.sum;
      return since;
    }
    if (f.t > deadline) fail(what);
    double wait = next - nowMs();
    if (wait > 0) usleep(static_cast<useconds_t>(wait * 1000));
  }
}

// Peak resident kilobytes of `pid` and every process below it.
long treeHwm(pid_t top) {
  std::vector<pid_t> tree = {top};
  std::vector<std::pair<pid_t, pid_t>> all;  // pid, parent
  if (DIR *d = opendir("/proc")) {
    while (dirent *e = readdir(d)) {
      pid_t pid = atoi(e->d_name);
      if (pid <= 0) continue;
      std::string path = std::string("/proc/") + e->d_name + "/stat";
      FILE *f = fopen(path.c_str(), "r");
      if (!f) continue;
      char buf[1024];
      size_t n = fread(buf, 1, sizeof buf - 1, f);
      fclose(f);
      buf[n] = '\0';
      const char *close = strrchr(buf, ')');  // the name may hold anything
      int ppid;
      char state;
      if (close && sscanf(close + 1, " %c %d", &state, &ppid) == 2) all.push_back({pid, ppid});
    }
    closedir(d);
  }
  for (size_t i = 0; i < tree.size(); ++i)
    for (auto &p : all)
      if (p.second == tree[i]) tree.push_back(p.first);
  long sum = 0;
  for (pid_t pid : tree) {
    std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE *f = fopen(path.c_str(), "r");
    if (!f) continue;
    char line[256];
    long kb;
    while (fgets(line, sizeof line, f))
      if (sscanf(line, "VmHWM: %ld", &kb) == 1) sum += kb;
    fclose(f);
  }
  return sum;
}

[[noreturn]] void usage() {
  fprintf(stderr,
          "usage: peer_bench [--size WxH] [--area X,Y,WxH] [--turns N] [--key KEYSYM] [--open-settle MS]\n"
          "                  [--turn-settle MS] [--timeout S] [--trace 1] [--shot PREFIX]\n"
          "                  -- PROGRAM [ARG]...\n");
  exit(2);
}

}  // namespace

int main(int argc, char **argv) {
  int turns = 4;
  const char *key = "Next";
  double open_settle = 700, turn_settle = 300, timeout = 120;
  std::string shot;
  int i = 1;
  for (; i < argc && strcmp(argv[i], "--"); i += 2) {
    if (i + 1 >= argc) usage();
    const char *v = argv[i + 1];
    if (!strcmp(argv[i], "--size")) {
      if (sscanf(v, "%dx%d", &width, &height) != 2 || width < 200 || height < 200) usage();
    } else if (!strcmp(argv[i], "--turns")) {
      turns = atoi(v);
    } else if (!strcmp(argv[i], "--key")) {
      key = v;
    } else if (!strcmp(argv[i], "--open-settle")) {
      open_settle = atof(v);
    } else if (!strcmp(argv[i], "--turn-settle")) {
      turn_settle = atof(v);
    } else if (!strcmp(argv[i], "--timeout")) {
      timeout = atof(v);
    } else if (!strcmp(argv[i], "--area")) {
      if (sscanf(v, "%d,%d,%dx%d", &area_x, &area_y, &area_w, &area_h) != 4) usage();
    } else if (!strcmp(argv[i], "--trace")) {
      trace = atoi(v) != 0;
    } else if (!strcmp(argv[i], "--shot")) {
      shot = v;
    } else {
      usage();
    }
  }
  if (i + 1 >= argc) usage();
  if (area_x < 0) {  // the middle of the page of every viewer measured
    area_x = width * 21 / 100;
    area_y = height * 6 / 100;
    area_w = width * 96 / 100 - area_x;
    area_h = height * 99 / 100 - area_y;
  }
  area_w &= ~1;  // whole pairs of pixels for the checksum
  if (area_x + area_w > width || area_y + area_h > height || area_w < 2 || area_h < 1) usage();
  char **command = argv + i + 1;

  signal(SIGINT, onSignal);
  signal(SIGTERM, onSignal);
  signal(SIGHUP, onSignal);
  std::string screen = std::to_string(std::max(width, 1280)) + "x" +
                       std::to_string(std::max(height + 24, 1024)) + "x24";
  const std::string display = bench_util::startXvfb(kProgram, &xvfb_pid, screen.c_str(), "96");
  dpy = XOpenDisplay(display.c_str());
  if (!dpy) fail("cannot open the display");
  root = DefaultRootWindow(dpy);
  XSetErrorHandler(ignoreError);
  int ev, er, maj, min;
  if (!XShmQueryExtension(dpy) || !XTestQueryExtension(dpy, &ev, &er, &maj, &min))
    fail("the server lacks MIT-SHM or XTEST");
  XSelectInput(dpy, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(dpy, False);
  Screen *scr = DefaultScreenOfDisplay(dpy);
  img = XShmCreateImage(dpy, DefaultVisualOfScreen(scr), DefaultDepthOfScreen(scr), ZPixmap,
                        nullptr, &shm, width, height);
  if (!img || img->bits_per_pixel != 32) fail("no 32-bit image");
  shm.shmid = shmget(IPC_PRIVATE, img->bytes_per_line * img->height, IPC_CREAT | 0600);
  if (shm.shmid < 0) fail("shmget failed");
  shm.shmaddr = img->data = static_cast<char *>(shmat(shm.shmid, nullptr, 0));
  shm.readOnly = False;
  XShmAttach(dpy, &shm);
  XSync(dpy, False);
  shmctl(shm.shmid, IPC_RMID, nullptr);  // goes when both sides detach
  // The pointer in the middle of the page area, as a reader's would be.
  XTestFakeMotionEvent(dpy, 0, width / 2, height / 2, CurrentTime);
  KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(key));
  if (!code) fail("unknown key");
  const uint64_t blank = grab().sum;

  const double t0 = nowMs();
  viewer_pid = fork();
  if (viewer_pid < 0) fail("fork failed");
  if (viewer_pid == 0) {
    setpgid(0, 0);
    setenv("DISPLAY", display.c_str(), 1);
    execvp(command[0], command);
    perror(command[0]);
    _exit(127);
  }
  setpgid(viewer_pid, viewer_pid);
  uint64_t shown;
  const double open = waitSettled(blank, open_settle, true, t0 + timeout * 1000,
                                  "no page within the time allowed", &shown) - t0;
  if (!shot.empty()) writeShot(shot + "-open.ppm");

  std::vector<double> times;
  for (int n = 1; n <= turns; ++n) {
    const uint64_t before = shown;
    const double t = nowMs();
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
    times.push_back(waitSettled(before, turn_settle, true, t + std::min(timeout, 30.0) * 1000,
                                "a page turn changed nothing", &shown) - t);
    if (!shot.empty()) writeShot(shot + "-turn" + std::to_string(n) + ".ppm");
  }
  const long hwm = treeHwm(viewer_pid);

  std::string list;
  for (double t : times) list += (list.empty() ? "" : ",") + std::to_string(t).substr(0, 6);
  double mean = 0;
  for (double t : times) mean += t / times.size();
  printf("peer open_ms=%.1f turn_ms=%.1f turns=%s hwm_kb=%ld\n", open, mean, list.c_str(), hwm);
  XShmDetach(dpy, &shm);
  shmdt(shm.shmaddr);
  endAll();
  return 0;
}
