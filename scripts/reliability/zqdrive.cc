/*
 * zqdrive.cc: drives a running zq from outside for the reliability
 * scripts: finds its window, presses keys and pointer buttons with the
 * XTest extension, reads which generated page is shown (the colour scheme
 * of tests/viewer/viewer_docs.h) and sends the window manager's delete
 * request.  Built by lib.sh; one subcommand per call:
 *
 *   window TIMEOUT_MS          the main window's id, once it shows
 *   page WIN                   the shown page (file page mod 64), or -1
 *   wait-page WIN N TIMEOUT_MS exit 0 once page N shows; prints the last seen
 *   wait-any WIN TIMEOUT_MS    exit 0 once any page shows; prints it
 *   key WIN KEYSYM [s|c|sc]    pointer into WIN, press KEYSYM (with Shift,
 *                              Control, both)
 *   delete WIN                 WM_PROTOCOLS/WM_DELETE_WINDOW to WIN
 *   titles                     WM_NAME of every viewable top-level window
 *   wait-title TITLE TIMEOUT_MS
 *   menu WIN RRGGBB            press button 1 on the control painted
 *                              RRGGBB, release it on the first entry of the
 *                              menu that pops up
 *   doc PAGES FILE             writes a generated document of PAGES pages
 *   turns WIN N EVERY PAGES PID
 *                              N page turns (Next to the last of PAGES
 *                              pages, then Prior back, and so on), each
 *                              waited for; every EVERY turns prints
 *                              "TURN RSS_KB" of PID
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "viewer/viewer_docs.h"

namespace {

Display *dpy;

long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

void sleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

int ignoreErrors(Display *, XErrorEvent *) { return 0; }

std::vector<Window> topLevels() {
  std::vector<Window> list;
  Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, root, &root, &parent, &children, &n)) return list;
  for (unsigned i = 0; i < n; ++i) list.push_back(children[i]);
  if (children) XFree(children);
  return list;
}

bool viewable(Window w, XWindowAttributes *a) {
  return XGetWindowAttributes(dpy, w, a) && a->map_state == IsViewable;
}

Window mainWindow() {
  for (Window w : topLevels()) {
    XClassHint hint;
    XWindowAttributes a;
    if (!XGetClassHint(dpy, w, &hint)) continue;
    bool ok = hint.res_class && !strcmp(hint.res_class, "ZQ") && hint.res_name &&
              !strcmp(hint.res_name, "zq") && viewable(w, &a) && a.width > 150;
    XFree(hint.res_name);
    XFree(hint.res_class);
    if (ok) return w;
  }
  return 0;
}

XImage *grab(Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, w, &a)) return nullptr;
  return XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                   AllPlanes, ZPixmap);
}

int shownPage(Window w) {
  XImage *img = grab(w);
  if (!img) return -1;
  int p = viewer_docs::pageOfImage(img);
  XDestroyImage(img);
  return p;
}

void rootPoint(Window w, int x, int y, int *rx, int *ry) {
  Window child;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, rx, ry, &child);
}

void moveTo(int rx, int ry) {
  XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rx, ry, CurrentTime);
  XSync(dpy, False);
}

void pointerInto(Window w) {
  int rx, ry;
  rootPoint(w, 30, 30, &rx, &ry);
  moveTo(rx, ry);
}

void pressKey(KeySym sym, bool shift, bool control) {
  KeyCode code = XKeysymToKeycode(dpy, sym);
  if (!code) {
    fprintf(stderr, "zqdrive: no key for keysym %lu\n", sym);
    exit(2);
  }
  if (XkbKeycodeToKeysym(dpy, code, 0, 0) != sym && XkbKeycodeToKeysym(dpy, code, 0, 1) == sym)
    shift = true;
  KeyCode shift_code = XKeysymToKeycode(dpy, XK_Shift_L);
  KeyCode control_code = XKeysymToKeycode(dpy, XK_Control_L);
  if (shift) XTestFakeKeyEvent(dpy, shift_code, True, CurrentTime);
  if (control) XTestFakeKeyEvent(dpy, control_code, True, CurrentTime);
  XTestFakeKeyEvent(dpy, code, True, CurrentTime);
  XTestFakeKeyEvent(dpy, code, False, CurrentTime);
  if (control) XTestFakeKeyEvent(dpy, control_code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(dpy, shift_code, False, CurrentTime);
  XSync(dpy, False);
}

bool waitPage(Window w, int want, int timeout_ms, int *seen) {
  long end = nowMs() + timeout_ms;
  do {
    *seen = shownPage(w);
    if (want < 0 ? *seen >= 0 : *seen == want) return true;
    sleepMs(10);
  } while (nowMs() < end);
  return false;
}

std::string windowName(Window w) {
  char *name = nullptr;
  std::string s;
  if (XFetchName(dpy, w, &name) && name) {
    s = name;
    XFree(name);
  }
  return s;
}

std::set<Window> mappedOverrides() {
  std::set<Window> s;
  for (Window w : topLevels()) {
    XWindowAttributes a;
    if (viewable(w, &a) && a.override_redirect) s.insert(w);
  }
  return s;
}

long rssKb(long pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/status", pid);
  FILE *f = fopen(path, "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (fgets(line, sizeof line, f))
    if (!strncmp(line, "VmRSS:", 6)) kb = atol(line + 6);
  fclose(f);
  return kb;
}

int usage() {
  fprintf(stderr, "usage: zqdrive window|page|wait-page|wait-any|key|delete|titles|wait-title|"
                  "menu|turns ...\n");
  return 2;
}

Window winArg(const char *s) { return static_cast<Window>(strtoul(s, nullptr, 0)); }

int cmdMenu(Window w, const char *colour) {
  unsigned long want = strtoul(colour, nullptr, 16);
  XImage *img = grab(w);
  if (!img) return 1;
  int x0 = img->width, y0 = img->height, x1 = -1, y1 = -1;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x)
      if ((XGetPixel(img, x, y) & 0xffffff) == want) {
        if (x < x0) x0 = x;
        if (y < y0) y0 = y;
        if (x > x1) x1 = x;
        if (y > y1) y1 = y;
      }
  XDestroyImage(img);
  if (x1 < 0) {
    fprintf(stderr, "zqdrive: no control painted %s\n", colour);
    return 1;
  }
  std::set<Window> before = mappedOverrides();
  int rx, ry;
  rootPoint(w, (x0 + x1) / 2, (y0 + y1) / 2, &rx, &ry);
  moveTo(rx, ry);
  sleepMs(50);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XSync(dpy, False);
  Window menu = 0;
  for (long end = nowMs() + 3000; !menu && nowMs() < end; sleepMs(20))
    for (Window m : mappedOverrides())
      if (!before.count(m)) menu = m;
  if (!menu) {
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    fprintf(stderr, "zqdrive: no menu popped up\n");
    return 1;
  }
  sleepMs(100);
  // The first entry is the first band of dark text rows inside the frame.
  img = grab(menu);
  int top = -1, bottom = -1;
  for (int y = 4; img && y < img->height - 4; ++y) {
    bool dark = false;
    for (int x = 6; x < img->width - 6 && !dark; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      dark = ((p >> 16) & 0xff) < 60 && ((p >> 8) & 0xff) < 60 && (p & 0xff) < 60;
    }
    if (dark && top < 0) top = y;
    if (dark) bottom = y;
    if (!dark && top >= 0) break;
  }
  int mw = img ? img->width : 0;
  if (img) XDestroyImage(img);
  if (top < 0) {
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    fprintf(stderr, "zqdrive: menu without entries\n");
    return 1;
  }
  rootPoint(menu, mw / 2, (top + bottom) / 2, &rx, &ry);
  moveTo(rx - 1, ry);
  sleepMs(50);
  moveTo(rx, ry);
  sleepMs(100);
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XSync(dpy, False);
  return 0;
}

int cmdTurns(Window w, long n, long every, int pages, long pid) {
  int page = shownPage(w), seen = -1;
  if (page < 0) {
    fprintf(stderr, "zqdrive: no page shown at the start\n");
    return 1;
  }
  int pos = page, dir = 1;  // file page, valid while pages <= 64
  for (long t = 1; t <= n; ++t) {
    if (pos + dir < 0 || pos + dir >= pages) dir = -dir;
    pointerInto(w);
    pressKey(dir > 0 ? XK_Next : XK_Prior, false, false);
    pos += dir;
    if (!waitPage(w, pos % 64, 10000, &seen)) {
      fprintf(stderr, "zqdrive: turn %ld: page %d not shown (shows %d)\n", t, pos, seen);
      printf("%ld FAILED\n", t);
      return 1;
    }
    if (t % every == 0) {
      printf("%ld %ld\n", t, rssKb(pid));
      fflush(stdout);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return usage();
  if (!strcmp(argv[1], "doc") && argc == 4) {
    std::string text = viewer_docs::makeDocument(atoi(argv[2]));
    FILE *f = fopen(argv[3], "w");
    if (!f || fwrite(text.data(), 1, text.size(), f) != text.size() || fclose(f) != 0) {
      perror(argv[3]);
      return 1;
    }
    return 0;
  }
  dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    fprintf(stderr, "zqdrive: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(ignoreErrors);
  std::string cmd = argv[1];
  if (cmd == "window" && argc == 3) {
    long end = nowMs() + atol(argv[2]);
    do {
      if (Window w = mainWindow()) {
        printf("%lu\n", w);
        return 0;
      }
      sleepMs(20);
    } while (nowMs() < end);
    return 1;
  }
  if (cmd == "page" && argc == 3) {
    printf("%d\n", shownPage(winArg(argv[2])));
    return 0;
  }
  if ((cmd == "wait-page" && argc == 5) || (cmd == "wait-any" && argc == 4)) {
    int seen = -1;
    bool ok = cmd == "wait-page" ? waitPage(winArg(argv[2]), atoi(argv[3]), atoi(argv[4]), &seen)
                                 : waitPage(winArg(argv[2]), -1, atoi(argv[3]), &seen);
    printf("%d\n", seen);
    return ok ? 0 : 1;
  }
  if (cmd == "key" && (argc == 4 || argc == 5)) {
    KeySym sym = XStringToKeysym(argv[3]);
    if (sym == NoSymbol) return usage();
    std::string mods = argc == 5 ? argv[4] : "";
    pointerInto(winArg(argv[2]));
    pressKey(sym, mods.find('s') != std::string::npos, mods.find('c') != std::string::npos);
    return 0;
  }
  if (cmd == "delete" && argc == 3) {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = winArg(argv[2]);
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, ev.xclient.window, False, NoEventMask, &ev);
    XSync(dpy, False);
    return 0;
  }
  if (cmd == "titles" && argc == 2) {
    for (Window w : topLevels()) {
      XWindowAttributes a;
      std::string name = windowName(w);
      if (viewable(w, &a) && !name.empty()) printf("%s\n", name.c_str());
    }
    return 0;
  }
  if (cmd == "wait-title" && argc == 4) {
    long end = nowMs() + atol(argv[3]);
    do {
      for (Window w : topLevels()) {
        XWindowAttributes a;
        if (viewable(w, &a) && windowName(w) == argv[2]) return 0;
      }
      sleepMs(20);
    } while (nowMs() < end);
    return 1;
  }
  if (cmd == "menu" && argc == 4) return cmdMenu(winArg(argv[2]), argv[3]);
  if (cmd == "turns" && argc == 7)
    return cmdTurns(winArg(argv[2]), atol(argv[3]), atol(argv[4]), atoi(argv[5]),
                    atol(argv[6]));
  return usage();
}
