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

#include <atomic>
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
    for (const Mark &m : kPage1Marks) {
      if (m.rgb == 0xff0000) continue;
      int x, y;
      fixtureToWindow(0, m.px, m.py, 1.0, &x, &y);
      EXPECT_EQ(rgbAt(win, x, y), m.rgb == 0xffffff ? bg : fg) << std::hex << m.rgb;
    }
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
