/*
 * interp_xtest.cc: zq-interp on its own, driven through the raw protocol:
 * window, properties, PAGE/NEXT/DONE, pixels in window and pixmaps, in all
 * four orientations and with every palette, on TrueColor and PseudoColor
 * servers.
 */
#include "support/xserver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>

#include "pageview/fixture_page.h"

namespace {

struct Interp {
  pid_t pid = -1;
  pid_t parent = -1;  // a process between us and it, -1 when none
  int in = -1;   // its standard input
  int out = -1;  // its standard output and error
  std::string output;

  void collect() {
    char buf[4096];
    ssize_t n;
    while (out >= 0 && (n = read(out, buf, sizeof buf)) > 0) output.append(buf, n);
  }
  int wait() {
    if (in >= 0) close(in);
    in = -1;
    int st = 0;
    for (int i = 0; i < 500; i++) {
      if (waitpid(pid, &st, WNOHANG) == pid) {
        collect();
        return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      }
      usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    return -1;
  }
  ~Interp() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    for (pid_t p : {parent, pid})
      if (p > 0 && waitpid(p, nullptr, WNOHANG) == 0) {
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
      }
  }
};

class InterpTest : public XServerTest {
 protected:
  Window makeWindow(int w, int h) {
    Window win = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, w, h, 0, 0,
                                     WhitePixel(dpy, DefaultScreen(dpy)));
    XSelectInput(dpy, win, ExposureMask | StructureNotifyMask);
    XMapWindow(dpy, win);
    XEvent ev;
    do XNextEvent(dpy, &ev);
    while (ev.type != MapNotify);
    return win;
  }

  void setProperties(Window win, Pixmap bpix, int orientation, double xres, double yres,
                     const char *palette, unsigned long fg, unsigned long bg,
                     const BoxPage &box = BoxPage{kLlx, kLly, kUrx, kUry}) {
    char buf[512];
    snprintf(buf, sizeof buf, "%ld %d %d %d %d %d %g %g %d %d %d %d", (long)bpix, orientation,
             box.llx, box.lly, box.urx, box.ury, xres, yres, 0, 0, 0, 0);
    XChangeProperty(dpy, win, XInternAtom(dpy, "QUARNET", False), XA_STRING, 8, PropModeReplace,
                    (unsigned char *)buf, strlen(buf));
    snprintf(buf, sizeof buf, "%s %lu %lu", palette, fg, bg);
    XChangeProperty(dpy, win, XInternAtom(dpy, "QUARNET_COLORS", False), XA_STRING, 8,
                    PropModeReplace, (unsigned char *)buf, strlen(buf));
    XSync(dpy, False);
  }

  // Starts the interpreter; with `via_parent` as the child of a process
  // of its own, ip.parent, which holds the pipes' ends too.
  void start(Interp &ip, const std::string &quarnet, const std::vector<std::string> &args,
             bool via_parent = false) {
    int in[2], out[2], report[2] = {-1, -1};
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    if (via_parent) {
      ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
      ip.parent = fork();
      if (ip.parent == 0) {
        pid_t child = fork();
        if (child == 0) execInterp(in[0], out[1], quarnet, args);
        if (write(report[1], &child, sizeof child) != sizeof child) _exit(1);
        for (;;) pause();
      }
      close(report[1]);
      ASSERT_EQ(read(report[0], &ip.pid, sizeof ip.pid), (ssize_t)sizeof ip.pid);
      close(report[0]);
    } else {
      ip.pid = fork();
      if (ip.pid == 0) execInterp(in[0], out[1], quarnet, args);
    }
    close(in[0]);
    close(out[1]);
    ip.in = in[1];
    ip.out = out[0];
    fcntl(ip.out, F_SETFL, O_NONBLOCK);
  }

  [[noreturn]] static void execInterp(int in, int out, const std::string &quarnet,
                                      const std::vector<std::string> &args) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    setenv("QUARNET", quarnet.c_str(), 1);
    std::vector<std::string> a = {interpBinary()};
    a.insert(a.end(), args.begin(), args.end());
    std::vector<char *> av;
    for (auto &s : a) av.push_back(&s[0]);
    av.push_back(nullptr);
    execv(av[0], av.data());
    _exit(127);
  }

  void send(Interp &ip, const std::string &text) {
    std::string s = text + std::string(1023, '\n');
    ASSERT_EQ(write(ip.in, s.data(), s.size()), (ssize_t)s.size());
  }

  // Waits for a client message of the given type on win; returns its first
  // data word, or 0 after the timeout.
  long waitMessage(Window win, const char *type, int timeout_ms = 15000) {
    Atom a = XInternAtom(dpy, type, False);
    for (int waited = 0; waited < timeout_ms;) {
      while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == ClientMessage && ev.xclient.window == win && ev.xclient.message_type == a)
          return ev.xclient.data.l[0] ? ev.xclient.data.l[0] : -1;
      }
      pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, 50);
      waited += 50;
    }
    return 0;
  }

  void sendNext(Window comm) {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = comm;
    ev.xclient.message_type = XInternAtom(dpy, "NEXT", False);
    ev.xclient.format = 32;
    XSendEvent(dpy, comm, False, 0, &ev);
    XFlush(dpy);
  }

  // The 0xRRGGBB colour of a pixel of a drawable.
  unsigned long rgbAt(Drawable d, int x, int y) {
    XImage *img = XGetImage(dpy, d, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0xdeadbeef;
    XColor c;
    c.pixel = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    XQueryColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), &c);
    return ((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8);
  }

  void expectMarks(Drawable d, int orientation, double scale, const Mark *marks, size_t n,
                   unsigned long (*expect)(unsigned long) = nullptr) {
    for (size_t i = 0; i < n; i++) {
      int x, y;
      fixtureToWindow(orientation, marks[i].px, marks[i].py, scale, &x, &y);
      unsigned long want = expect ? expect(marks[i].rgb) : marks[i].rgb;
      EXPECT_EQ(rgbAt(d, x, y), want) << "orientation " << orientation << " mark " << i
                                      << " at " << x << "," << y;
    }
  }

  // Page 1's marks in a monochrome palette: the paper in `bg`, every
  // other mark in `fg` but red, which lies near the middle of the gray
  // scale and may go either way.
  void expectMonochromeMarks(Drawable d, int orientation, double scale, unsigned long fg,
                             unsigned long bg) {
    for (const Mark &m : kPage1Marks) {
      if (m.rgb == 0xff0000) continue;
      int x, y;
      fixtureToWindow(orientation, m.px, m.py, scale, &x, &y);
      EXPECT_EQ(rgbAt(d, x, y), m.rgb == 0xffffff ? bg : fg) << std::hex << m.rgb;
    }
  }

  // Compares every pixel of a drawable with the page; returns how many
  // differ and describes the first of them in `first`.
  int countWrong(Drawable d, const BoxPage &page, int orientation, unsigned long black,
                 unsigned long white, std::string *first) {
    int w, h;
    page.windowSize(orientation, &w, &h);
    XImage *img = XGetImage(dpy, d, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) {
      *first = "no image";
      return w * h;
    }
    int wrong = 0;
    for (int v = 0; v < h; v++)
      for (int u = 0; u < w; u++) {
        int ink = page.ink(orientation, u, v);
        if (ink < 0) continue;
        unsigned long want = ink ? black : white, got = XGetPixel(img, u, v);
        if (got == want) continue;
        if (!wrong++) {
          char buf[128];
          snprintf(buf, sizeof buf, "pixel %d,%d is %#lx, not %#lx", u, v, got, want);
          *first = buf;
        }
      }
    XDestroyImage(img);
    return wrong;
  }

  // Extent of the box in window pixels for an orientation at 1 px/pt.
  static void windowSize(int orientation, int *w, int *h) {
    int bw = kUrx - kLlx + 1, bh = kUry - kLly + 1;
    bool swap = orientation == 90 || orientation == 270;
    *w = swap ? bh : bw;
    *h = swap ? bw : bh;
  }
};

// Checks `done` every 10 ms until it holds or `timeout_ms` have passed.
bool waitUntil(const std::function<bool()> &done, int timeout_ms) {
  for (int waited = 0; !done(); waited += 10) {
    if (waited >= timeout_ms) return false;
    usleep(10000);
  }
  return true;
}

// The exit status of child `pid` (128 + signal when killed), or -1 when it
// is still running after `timeout_ms`.
int exitStatus(pid_t pid, int timeout_ms) {
  int st = 0;
  if (!waitUntil([&] { return waitpid(pid, &st, WNOHANG) == pid; }, timeout_ms)) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// A field of /proc/<pid>/status in kB, -1 when there is none.
long statusKb(pid_t pid, const std::string &field) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.compare(0, field.size() + 1, field + ":") == 0) return atol(line.c_str() + field.size() + 1);
  return -1;
}

// Whether the thread of `pid` called `name` sleeps on a lock or condition
// rather than in a read.
bool threadWaitsOnCondition(pid_t pid, const std::string &name) {
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR *d = opendir(tasks.c_str());
  if (!d) return false;
  bool waits = false;
  while (dirent *e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    std::string comm, call;
    std::getline(std::ifstream(tasks + "/" + e->d_name + "/comm"), comm);
    if (comm != name) continue;
    std::ifstream(tasks + "/" + e->d_name + "/syscall") >> call;
    waits = call == std::to_string(SYS_futex);
  }
  closedir(d);
  return waits;
}

const std::vector<std::string> kArgs = {"-sDEVICE=x11", "-dNOPROMPT", "-dNOPAUSE", "-dQUIET",
                                        "-P-", "-dSAFER", "-"};

TEST_F(InterpTest, MarksLandRightInEveryOrientationAndTheProtocolRuns) {
  for (int orientation : {0, 90, 180, 270}) {
    int w, h;
    windowSize(orientation, &w, &h);
    Window win = makeWindow(w, h);
    setProperties(win, 0, orientation, 72, 72, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
    Interp ip;
    start(ip, std::to_string(win), kArgs);
    send(ip, fixtureDocument());
    long comm = waitMessage(win, "PAGE");
    ASSERT_GT(comm, 0) << "no PAGE; output: " << (ip.collect(), ip.output);
    expectMarks(win, orientation, 1.0, kPage1Marks, 4);
    sendNext((Window)comm);
    ASSERT_EQ(waitMessage(win, "PAGE"), comm);
    expectMarks(win, orientation, 1.0, kPage2Marks, 2);
    sendNext((Window)comm);
    close(ip.in);
    ip.in = -1;
    EXPECT_EQ(waitMessage(win, "DONE"), comm);
    EXPECT_EQ(ip.wait(), 0) << ip.output;
    XDestroyWindow(dpy, win);
  }
}

TEST_F(InterpTest, DrawsIntoGivenPixmapAndIntoBackingPixmap) {
  int w, h;
  windowSize(90, &w, &h);
  int depth = DefaultDepth(dpy, 0);
  {
    // Pixmap named in the environment: only the pixmap is drawn.
    Window win = makeWindow(w, h);
    Pixmap pix = XCreatePixmap(dpy, win, w, h, depth);
    setProperties(win, 0, 90, 72, 72, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
    Interp ip;
    start(ip, std::to_string(win) + " " + std::to_string(pix), kArgs);
    send(ip, fixtureDocument());
    ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
    expectMarks(pix, 90, 1.0, kPage1Marks, 4);
    int x, y;
    fixtureToWindow(90, kPage1Marks[1].px, kPage1Marks[1].py, 1.0, &x, &y);
    EXPECT_EQ(rgbAt(win, x, y), 0xffffffUL);  // the window itself is untouched
    kill(ip.pid, SIGTERM);
    EXPECT_EQ(ip.wait(), 128 + SIGTERM);
    XFreePixmap(dpy, pix);
    XDestroyWindow(dpy, win);
  }
  {
    // Backing pixmap in the property: it is drawn and shows in the window.
    Window win = makeWindow(w, h);
    Pixmap bpix = XCreatePixmap(dpy, win, w, h, depth);
    XSetWindowBackgroundPixmap(dpy, win, bpix);
    setProperties(win, bpix, 90, 72, 72, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
    Interp ip;
    start(ip, std::to_string(win), kArgs);
    send(ip, fixtureDocument());
    ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
    expectMarks(bpix, 90, 1.0, kPage1Marks, 4);
    expectMarks(win, 90, 1.0, kPage1Marks, 4);
    kill(ip.pid, SIGTERM);
    ip.wait();
    XDestroyWindow(dpy, win);
    XFreePixmap(dpy, bpix);
  }
}

TEST_F(InterpTest, GrayscaleAndMonochromePalettes) {
  int w, h;
  windowSize(0, &w, &h);
  Window win = makeWindow(w, h);
  {
    setProperties(win, 0, 0, 72, 72, "Grayscale", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
    Interp ip;
    start(ip, std::to_string(win), kArgs);
    send(ip, fixtureDocument());
    ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
    for (const Mark &m : kPage1Marks) {
      int x, y;
      fixtureToWindow(0, m.px, m.py, 1.0, &x, &y);
      unsigned long c = rgbAt(win, x, y);
      unsigned r = c >> 16, g = (c >> 8) & 0xff, b = c & 0xff;
      EXPECT_TRUE(r == g && g == b) << std::hex << c;
      if (m.rgb == 0xff0000 || m.rgb == 0x0000ff) {
        EXPECT_TRUE(r > 0 && r < 200) << std::hex << c;
      } else {
        EXPECT_EQ(r, m.rgb ? 255u : 0u);
      }
    }
    kill(ip.pid, SIGTERM);
    ip.wait();
  }
  {
    // Black and dark colours take the foreground pixel, white the
    // background.  Red lies near the middle of the gray scale and may go
    // either way.
    unsigned long fg = 0x00ff00, bg = 0x0000ff;
    setProperties(win, 0, 0, 72, 72, "Monochrome", fg, bg);
    Interp ip;
    start(ip, std::to_string(win), kArgs);
    send(ip, fixtureDocument());
    ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
    expectMonochromeMarks(win, 0, 1.0, fg, bg);
    kill(ip.pid, SIGTERM);
    ip.wait();
  }
}

TEST_F(InterpTest, ScaleAndAntialiasing) {
  // Two pixels per point, with the alpha options of the antialiasing device.
  int w, h;
  windowSize(270, &w, &h);
  Window win = makeWindow(2 * w, 2 * h);
  setProperties(win, 0, 270, 144, 144, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
  Interp ip;
  start(ip, std::to_string(win),
        {"-sDEVICE=x11", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=2", "-dMaxBitmap=10000000",
         "-dNOPLATFONTS", "-dNOPROMPT", "-dNOPAUSE", "-dQUIET", "-P-", "-dSAFER", "-"});
  send(ip, fixtureDocument());
  ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
  expectMarks(win, 270, 2.0, kPage1Marks, 4);
  kill(ip.pid, SIGTERM);
  ip.wait();

  // Monochrome, from the averaged raster too: dark marks in the
  // foreground, the paper in the background (red may go either way).
  unsigned long fg = 0x00ff00, bg = 0x0000ff;
  setProperties(win, 0, 270, 144, 144, "Monochrome", fg, bg);
  Interp mono;
  start(mono, std::to_string(win),
        {"-sDEVICE=x11", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=2", "-dNOPROMPT", "-dNOPAUSE",
         "-dQUIET", "-P-", "-dSAFER", "-"});
  send(mono, fixtureDocument());
  ASSERT_GT(waitMessage(win, "PAGE"), 0) << (mono.collect(), mono.output);
  expectMonochromeMarks(win, 270, 2.0, fg, bg);
  kill(mono.pid, SIGTERM);
  mono.wait();
}

TEST_F(InterpTest, InlineImageDataLongerThanOneReadOfInput) {
  // Data read with currentfile must follow the program across the pieces
  // the input arrives in.
  std::string hex;
  for (int i = 0; i < 300 * 300; i++) hex += "00";
  std::string doc = "%!\ngsave 100 200 translate 100 100 scale\n/row 300 string def\n"
                    "300 300 8 [300 0 0 300 0 0] { currentfile row readhexstring pop } image\n" +
                    hex + "\ngrestore 1 0 0 setrgbcolor 250 400 20 20 rectfill showpage\n";
  int w, h;
  windowSize(0, &w, &h);
  Window win = makeWindow(w, h);
  setProperties(win, 0, 0, 72, 72, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
  Interp ip;
  start(ip, std::to_string(win), kArgs);
  send(ip, doc);
  ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
  int x, y;
  fixtureToWindow(0, 150, 250, 1.0, &x, &y);
  EXPECT_EQ(rgbAt(win, x, y), 0x000000UL);
  fixtureToWindow(0, 260, 410, 1.0, &x, &y);
  EXPECT_EQ(rgbAt(win, x, y), 0xff0000UL);
  kill(ip.pid, SIGTERM);
  ip.wait();
  EXPECT_EQ(ip.output, "");
}

// A page followed by far more text than the interpreter should hold while
// it waits at the page: what it does not take must stay with the writer,
// and the next page must still come.
TEST_F(InterpTest, ReadAheadStaysBoundedWhileWaitingAtAPage) {
  int w, h;
  windowSize(0, &w, &h);
  Window win = makeWindow(w, h);
  setProperties(win, 0, 0, 72, 72, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
  Interp ip;
  start(ip, std::to_string(win), kArgs);
  send(ip, "%!\n0 0 0 setrgbcolor 100 200 40 40 rectfill showpage\n");
  long comm = waitMessage(win, "PAGE");
  ASSERT_GT(comm, 0) << (ip.collect(), ip.output);
  const long rss0 = statusKb(ip.pid, "VmRSS");
  ASSERT_GT(rss0, 0);

  const size_t kTail = size_t{160} << 20;
  std::atomic<size_t> written{0};
  std::atomic<bool> finished{false};
  struct sigaction ignore = {}, old_pipe;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old_pipe);  // should the interpreter die
  std::thread writer([&] {
    std::string line = "%" + std::string(1022, 'p') + "\n", block;
    for (int i = 0; i < 64; i++) block += line;
    std::string page2 = "0 1 0 setrgbcolor 150 300 100 100 rectfill showpage\n" +
                        std::string(1023, '\n');
    for (size_t done = 0; done < kTail + page2.size();) {
      const std::string &s = done < kTail ? block : page2;
      size_t at = done < kTail ? 0 : done - kTail;
      ssize_t n = write(ip.in, s.data() + at, s.size() - at);
      if (n <= 0) return;
      done += n;
      written = done;
    }
    finished = true;
  });

  // Either the reader stops for room, or it takes everything.
  EXPECT_TRUE(waitUntil([&] { return finished || threadWaitsOnCondition(ip.pid, "zq-readahead"); },
                        20000));
  EXPECT_FALSE(finished);
  EXPECT_LT(written, size_t{16} << 20);
  EXPECT_LT(statusKb(ip.pid, "VmRSS") - rss0, 32 * 1024);

  sendNext((Window)comm);
  EXPECT_EQ(waitMessage(win, "PAGE", 60000), comm) << (ip.collect(), ip.output);
  int x, y;
  fixtureToWindow(0, 200, 350, 1.0, &x, &y);
  EXPECT_EQ(rgbAt(win, x, y), 0x00ff00UL);
  kill(ip.pid, SIGTERM);
  ip.wait();  // ends the writer too, should it still be blocked
  writer.join();
  sigaction(SIGPIPE, &old_pipe, nullptr);
  EXPECT_TRUE(finished);
}

// The viewer may die while its interpreter waits for NEXT: the interpreter
// must end as well, whichever of its links to the viewer goes first.
TEST_F(InterpTest, EndsWhenItsViewerGoesWhileWaiting) {
  enum How { INPUT_CLOSED, WINDOW_DESTROYED, PARENT_KILLED, PARENT_KILLED_INPUT_KEPT };
  const struct Case {
    How how;
    const char *what;
    int status;
  } cases[] = {
      {INPUT_CLOSED, "input closed", 0},
      {WINDOW_DESTROYED, "window destroyed", 1},
      {PARENT_KILLED, "parent killed", -2},
      {PARENT_KILLED_INPUT_KEPT, "parent killed, input held elsewhere", -2},
  };
  // Orphans come to us, so that they can be waited for.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int w, h;
  windowSize(0, &w, &h);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Window win = makeWindow(w, h);
    setProperties(win, 0, 0, 72, 72, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
    Interp ip;
    bool via_parent = c.how == PARENT_KILLED || c.how == PARENT_KILLED_INPUT_KEPT;
    start(ip, std::to_string(win), kArgs, via_parent);
    send(ip, fixtureDocument());
    ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
    switch (c.how) {
      case INPUT_CLOSED:
        close(ip.in);
        ip.in = -1;
        EXPECT_GT(waitMessage(win, "DONE", 5000), 0);
        break;
      case WINDOW_DESTROYED:
        XDestroyWindow(dpy, win);
        XSync(dpy, False);
        win = None;
        break;
      case PARENT_KILLED:
        close(ip.in);  // the parent's copy is the last
        ip.in = -1;
        [[fallthrough]];
      case PARENT_KILLED_INPUT_KEPT:
        kill(ip.parent, SIGKILL);
        EXPECT_EQ(exitStatus(ip.parent, 5000), 128 + SIGKILL);
        ip.parent = -1;
        break;
    }
    int st = exitStatus(ip.pid, 5000);
    EXPECT_NE(st, -1) << "still running";
    if (c.status >= 0) {
      EXPECT_EQ(st, c.status);
    }
    if (st != -1) ip.pid = -1;
    if (win != None) XDestroyWindow(dpy, win);
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Window sizes whose rows are no multiple of eight bytes, with and without
// shared memory, in every palette.
struct OddSizeCase {
  bool shm;
  const char *palette;
};

void PrintTo(const OddSizeCase &c, std::ostream *os) {
  *os << c.palette << (c.shm ? " with" : " without") << " shared memory";
}

class InterpOddSizeTest : public InterpTest, public ::testing::WithParamInterface<OddSizeCase> {
 protected:
  void TearDown() override {
    unsetenv("ZQ_INTERP_NO_SHM");
    InterpTest::TearDown();
  }
};

TEST_P(InterpOddSizeTest, EveryPixelInPlaceInWindowAndPixmaps) {
  const OddSizeCase &c = GetParam();
  if (c.shm) unsetenv("ZQ_INTERP_NO_SHM");
  else setenv("ZQ_INTERP_NO_SHM", "1", 1);
  bool mono = !strcmp(c.palette, "Monochrome");
  unsigned long fg = mono ? 0x336699 : BlackPixel(dpy, 0), bg = mono ? 0xffcc00 : WhitePixel(dpy, 0);
  int depth = DefaultDepth(dpy, 0);
  GC gc = XCreateGC(dpy, DefaultRootWindow(dpy), 0, nullptr);
  XSetForeground(dpy, gc, 0x808080);  // neither colour of the page
  // The first box is the one of the report: 0 0 200 200 shown 201 x 201.
  for (const BoxPage &page : {BoxPage{0, 0, 200, 200}, BoxPage{100, 200, 298, 532}}) {
    for (int orientation : {0, 90, 180, 270}) {
      for (const char *target : {"window", "pixmap", "backing pixmap"}) {
        SCOPED_TRACE(std::to_string(page.width()) + "x" + std::to_string(page.height()) +
                     " orientation " + std::to_string(orientation) + " into the " + target);
        int w, h;
        page.windowSize(orientation, &w, &h);
        Window win = makeWindow(w, h);
        Pixmap pix = None;
        if (strcmp(target, "window")) {
          pix = XCreatePixmap(dpy, win, w, h, depth);
          XFillRectangle(dpy, pix, gc, 0, 0, w, h);
        }
        bool backing = !strcmp(target, "backing pixmap");
        if (backing) XSetWindowBackgroundPixmap(dpy, win, pix);
        setProperties(win, backing ? pix : None, orientation, 72, 72, c.palette, fg, bg, page);
        Interp ip;
        std::string env = std::to_string(win);
        if (pix && !backing) env += " " + std::to_string(pix);
        start(ip, env, kArgs);
        send(ip, page.document());
        ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
        std::string first;
        EXPECT_EQ(countWrong(pix ? pix : win, page, orientation, fg, bg, &first), 0) << first;
        if (backing) {
          EXPECT_EQ(countWrong(win, page, orientation, fg, bg, &first), 0) << first;
        }
        kill(ip.pid, SIGTERM);
        ip.wait();
        if (pix) XFreePixmap(dpy, pix);
        XDestroyWindow(dpy, win);
      }
    }
  }
  XFreeGC(dpy, gc);
}

INSTANTIATE_TEST_SUITE_P(
    , InterpOddSizeTest,
    ::testing::Values(OddSizeCase{true, "Color"}, OddSizeCase{false, "Color"},
                      OddSizeCase{true, "Grayscale"}, OddSizeCase{false, "Grayscale"},
                      OddSizeCase{true, "Monochrome"}, OddSizeCase{false, "Monochrome"}),
    [](const ::testing::TestParamInfo<OddSizeCase> &i) {
      return std::string(i.param.palette) + (i.param.shm ? "Shm" : "NoShm");
    });

// A page of text in several faces and sizes, with thin lines and a disc:
// what antialiasing is for.
const char *kTextDocument =
    "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 299 209\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
    "/Times-Roman findfont 10 scalefont setfont 0 0 0 setrgbcolor\n"
    "0 1 14 { /i exch def 8 196 i 12 mul sub moveto\n"
    "  (The quick brown fox jumps over the lazy dog: 0123456789) show } for\n"
    "/Helvetica-Bold findfont 14 scalefont setfont 8 10 moveto (SYNOPSIS bash [options]) show\n"
    "/Courier findfont 7 scalefont setfont 180 10 moveto (--noprofile -c file) show\n"
    "0.4 setlinewidth 0 0 1 setrgbcolor 8 30 moveto 290 34 lineto stroke\n"
    "1 0 0 setrgbcolor 250 60 24 0 360 arc fill showpage\n%%EOF\n";

// An image of the page: width, height and 0xRRGGBB pixels.
struct Raster {
  int w = 0, h = 0;
  std::vector<unsigned long> px;
};

// Reads a binary PPM or PGM (as gs writes them, one comment allowed).
bool readPnm(const std::string &path, Raster *r) {
  std::ifstream f(path, std::ios::binary);
  std::string magic;
  int max;
  f >> magic;
  f >> std::ws;
  if (f.peek() == '#') f.ignore(1 << 16, '\n');
  f >> r->w >> r->h >> max;
  f.get();
  bool gray = magic == "P5";
  if (!f || (!gray && magic != "P6") || max != 255) return false;
  std::vector<unsigned char> d(static_cast<size_t>(r->w) * r->h * (gray ? 1 : 3));
  f.read(reinterpret_cast<char *>(d.data()), d.size());
  if (!f) return false;
  r->px.resize(static_cast<size_t>(r->w) * r->h);
  for (size_t i = 0; i < r->px.size(); i++)
    r->px[i] = gray ? d[i] * 0x010101UL : (d[3 * i] << 16) | (d[3 * i + 1] << 8) | d[3 * i + 2];
  return true;
}

// How far one rendering of a page is from another.
struct Difference {
  double mean = 0;        // mean absolute difference of a channel, in levels
  double over64 = 0;      // share of pixels with a channel off by more than 64 levels
  double over128 = 0;     // ... by more than 128 levels
  double mean_level = 0;  // mean level of `got` minus that of `want`: lighter or darker
  int partial_got = 0, partial_want = 0;  // pixels neither near black nor near white
};

Difference compare(const Raster &got, const Raster &want) {
  Difference d;
  double sum = 0, level = 0;
  long o64 = 0, o128 = 0;
  for (size_t i = 0; i < got.px.size(); i++) {
    int worst = 0;
    for (int shift : {16, 8, 0}) {
      int a = (got.px[i] >> shift) & 0xff, b = (want.px[i] >> shift) & 0xff;
      sum += abs(a - b);
      level += a - b;
      worst = std::max(worst, abs(a - b));
    }
    o64 += worst > 64;
    o128 += worst > 128;
    auto partial = [](unsigned long p) {
      int g = (p >> 8) & 0xff;
      return g > 24 && g < 232;
    };
    d.partial_got += partial(got.px[i]);
    d.partial_want += partial(want.px[i]);
  }
  double n = static_cast<double>(got.px.size());
  d.mean = sum / n / 3;
  d.mean_level = level / n / 3;
  d.over64 = o64 / n;
  d.over128 = o128 / n;
  return d;
}

// The antialiasing device words, as the viewer passes them by default.
const std::vector<std::string> kAlphaWords = {"-sDEVICE=x11", "-dTextAlphaBits=4",
                                              "-dGraphicsAlphaBits=2", "-dMaxBitmap=10000000",
                                              "-dNOPLATFONTS"};

// Text antialiasing drawn finer and averaged down must look like the
// library's own alpha bits, as gs draws them on its own; words that ask
// for something else get exactly that.
TEST_F(InterpTest, AntialiasedPageLooksLikeGhostscriptsOwn) {
  const struct Case {
    const char *what;
    std::vector<std::string> words;     // device words given to the interpreter
    std::vector<std::string> gs_words;  // gs's own rendering they must match
    const char *palette;
    int orientation;
    bool exact;  // the same drawing as gs's, so the same pixels bar rounding
  } cases[] = {
      {"default words", kAlphaWords, {"-dTextAlphaBits=4", "-dGraphicsAlphaBits=2"}, "Color", 0, false},
      {"default words, turned", kAlphaWords, {"-dTextAlphaBits=4", "-dGraphicsAlphaBits=2"}, "Color",
       90, false},
      {"default words, gray", kAlphaWords, {"-dTextAlphaBits=4", "-dGraphicsAlphaBits=2"},
       "Grayscale", 0, false},
      // Fewer bits are drawn as finely: as gs with four text bits.
      {"two bits each", {"-sDEVICE=x11", "-dTextAlphaBits=2", "-dGraphicsAlphaBits=2"},
       {"-dTextAlphaBits=4", "-dGraphicsAlphaBits=2"}, "Color", 180, false},
      {"factor 1: the library's alpha bits",
       {"-sDEVICE=x11", "-dTextAlphaBits=4", "-dGraphicsAlphaBits=2", "-dDownScaleFactor=1"},
       {"-dTextAlphaBits=4", "-dGraphicsAlphaBits=2"}, "Color", 0, true},
      {"text alpha bits alone", {"-sDEVICE=x11", "-dTextAlphaBits=4"}, {"-dTextAlphaBits=4"}, "Color",
       270, true},
      {"no alpha bits", {"-sDEVICE=x11"}, {}, "Color", 0, true},
  };
  std::string dir = makeTestDir("interp-aa");
  struct Cleanup {
    std::string dir;
    ~Cleanup() { removeTree(dir); }  // also after a failed assertion
  } cleanup{dir};
  writeFile(dir + "/doc.ps", kTextDocument);
  const int ew = 300, ev = 210;  // the box's extents in points
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    bool turned = c.orientation == 90 || c.orientation == 270;
    int w = (turned ? ev : ew) * 4 / 3, h = (turned ? ew : ev) * 4 / 3;  // 96 dpi
    Window win = makeWindow(w, h);
    setProperties(win, 0, c.orientation, 96, 96, c.palette, BlackPixel(dpy, 0), WhitePixel(dpy, 0),
                  BoxPage{0, 0, 299, 209});
    Interp ip;
    std::vector<std::string> args = c.words;
    args.insert(args.end(), {"-dNOPROMPT", "-dNOPAUSE", "-dQUIET", "-P-", "-dSAFER", "-"});
    start(ip, std::to_string(win), args);
    send(ip, kTextDocument);
    ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
    Raster got;
    got.w = w;
    got.h = h;
    XImage *img = XGetImage(dpy, win, 0, 0, w, h, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) got.px.push_back(XGetPixel(img, x, y) & 0xffffff);
    XDestroyImage(img);
    kill(ip.pid, SIGTERM);
    ip.wait();
    XDestroyWindow(dpy, win);

    // gs alone, with the same page set-up.
    const char *rot = c.orientation == 90    ? "0 300 translate -90 rotate"
                      : c.orientation == 180 ? "300 210 translate 180 rotate"
                      : c.orientation == 270 ? "210 0 translate 90 rotate"
                                             : "";
    bool gray = !strcmp(c.palette, "Grayscale");
    auto quote = [](const std::string &word) {
      std::string q = "'";
      for (char ch : word) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
      return q + "'";
    };
    std::string out = dir + "/ref.pnm";
    std::string cmd = std::string("gs -q -dSAFER -dNOPAUSE -dBATCH -dFIXEDMEDIA -sDEVICE=") +
                      (gray ? "pgmraw" : "ppmraw") + " -r96 -g" + std::to_string(w) + "x" +
                      std::to_string(h) + " -sOutputFile=" + quote(out);
    for (const std::string &word : c.gs_words) cmd += " " + word;
    cmd += " -c '<< /Install { " + std::string(rot) + " } bind >> setpagedevice' -f " +
           quote(dir + "/doc.ps");
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    Raster want;
    ASSERT_TRUE(readPnm(out, &want));
    ASSERT_EQ(want.w, w);
    ASSERT_EQ(want.h, h);
    Difference d = compare(got, want);
    printf("%s: mean %.2f levels, >64 %.2f%%, >128 %.3f%%, lighter by %.2f, partial %d/%d\n", c.what,
           d.mean, 100 * d.over64, 100 * d.over128, d.mean_level, d.partial_got, d.partial_want);
    if (c.exact) {
      EXPECT_LT(d.mean, 0.05);
      EXPECT_LT(d.over64, 0.0005);
      continue;
    }
    // Glyphs fall a fraction of a pixel apart, so edges differ; the ink,
    // the shades and the shapes may not.  (This dense page without any
    // antialiasing: mean 14, 11.7 % over 64, 2.8 % over 128, no shades.)
    EXPECT_LT(d.mean, 12.5);
    EXPECT_LT(d.over64, 0.08);
    EXPECT_LT(d.over128, 0.012);
    EXPECT_LT(fabs(d.mean_level), 2.0);
    EXPECT_GT(d.partial_got, d.partial_want * 2 / 3);
    EXPECT_LT(d.partial_got, d.partial_want * 3 / 2);
  }
}

// The finer raster of a large page is kept within its budget: a smaller
// factor, not hundreds of megabytes.
TEST_F(InterpTest, LargeAntialiasedPageStaysWithinItsBudget) {
  const int side = 2000;  // 16 times this in four bytes a pixel would be 256 MB
  Window win = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, side, side, 0, 0,
                                   WhitePixel(dpy, DefaultScreen(dpy)));
  XMapWindow(dpy, win);
  setProperties(win, 0, 0, side * 72.0 / 250, side * 72.0 / 250, "Color", BlackPixel(dpy, 0),
                WhitePixel(dpy, 0), BoxPage{100, 200, 349, 449});
  Interp ip;
  std::vector<std::string> args = kAlphaWords;
  args.insert(args.end(), {"-dNOPROMPT", "-dNOPAUSE", "-dQUIET", "-P-", "-dSAFER", "-"});
  start(ip, std::to_string(win), args);
  send(ip, fixtureDocument());
  ASSERT_GT(waitMessage(win, "PAGE", 60000), 0) << (ip.collect(), ip.output);
  long peak = statusKb(ip.pid, "VmHWM");
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, 200 * 1024) << "kB at the peak";
  // The blue bar at the upper left, on the screen, 8 pixels a point.
  int x, y;
  fixtureToWindow(0, kPage1Marks[2].px, kPage1Marks[2].py, side / 250.0, &x, &y);
  EXPECT_EQ(rgbAt(win, x, y), kPage1Marks[2].rgb);
  kill(ip.pid, SIGTERM);
  ip.wait();
  XDestroyWindow(dpy, win);
}

TEST_F(InterpTest, NamedFileAndMissingProperty) {
  std::string dir = makeTestDir("interp");
  writeFile(dir + "/doc.ps", fixtureDocument());
  int w, h;
  windowSize(180, &w, &h);
  Window win = makeWindow(w, h);
  setProperties(win, 0, 180, 72, 72, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
  {
    Interp ip;
    start(ip, std::to_string(win),
          {"-sDEVICE=x11", "-dNOPROMPT", "-dNOPAUSE", "-dQUIET", dir + "/doc.ps", "-c", "quit"});
    long comm = waitMessage(win, "PAGE");
    ASSERT_GT(comm, 0) << (ip.collect(), ip.output);
    expectMarks(win, 180, 1.0, kPage1Marks, 4);
    sendNext((Window)comm);
    ASSERT_EQ(waitMessage(win, "PAGE"), comm);
    sendNext((Window)comm);
    EXPECT_EQ(waitMessage(win, "DONE"), comm);
    EXPECT_EQ(ip.wait(), 0) << ip.output;
  }
  {
    Window bare = makeWindow(10, 10);
    Interp ip;
    start(ip, std::to_string(bare), kArgs);
    EXPECT_EQ(ip.wait(), 1);
    EXPECT_NE(ip.output.find("zq-interp: window has no QUARNET property"), std::string::npos)
        << ip.output;
  }
  removeTree(dir);
}

}  // namespace

// PseudoColor: the colours come from cells the interpreter allocates.
class InterpPseudoColorTest : public InterpTest {};

TEST_F(InterpPseudoColorTest, EightBitServer) {
  XServer server8("400x400x8");
  Display *d8 = XOpenDisplay(server8.name().c_str());
  ASSERT_NE(d8, nullptr);
  std::swap(dpy, d8);
  setenv("DISPLAY", server8.name().c_str(), 1);
  ASSERT_EQ(DefaultVisual(dpy, 0)->c_class, PseudoColor);
  int w, h;
  windowSize(0, &w, &h);
  Window win = makeWindow(w, h);
  setProperties(win, 0, 0, 72, 72, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0));
  Interp ip;
  start(ip, std::to_string(win), kArgs);
  send(ip, fixtureDocument());
  ASSERT_GT(waitMessage(win, "PAGE"), 0) << (ip.collect(), ip.output);
  expectMarks(win, 0, 1.0, kPage1Marks, 4);
  kill(ip.pid, SIGTERM);
  ip.wait();
  // One byte a pixel: rows of an odd width are padded here too.
  BoxPage odd{0, 0, 200, 200};
  for (bool shm : {true, false}) {
    if (!shm) setenv("ZQ_INTERP_NO_SHM", "1", 1);
    Window w2 = makeWindow(odd.width(), odd.height());
    setProperties(w2, 0, 0, 72, 72, "Color", BlackPixel(dpy, 0), WhitePixel(dpy, 0), odd);
    Interp ip2;
    start(ip2, std::to_string(w2), kArgs);
    send(ip2, odd.document());
    ASSERT_GT(waitMessage(w2, "PAGE"), 0) << (ip2.collect(), ip2.output);
    std::string first;
    EXPECT_EQ(countWrong(w2, odd, 0, BlackPixel(dpy, 0), WhitePixel(dpy, 0), &first), 0)
        << (shm ? "with" : "without") << " shared memory: " << first;
    kill(ip2.pid, SIGTERM);
    ip2.wait();
    unsetenv("ZQ_INTERP_NO_SHM");
  }
  std::swap(dpy, d8);
  XCloseDisplay(d8);
  setenv("DISPLAY", server->name().c_str(), 1);
}
