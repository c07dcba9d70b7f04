/*
 * viewer_docs.h: generated documents whose pages can be told apart by
 * their pixels, and reading them back from a window.
 *
 * File page j is filled with the colour (16 + 32 (j mod 8), 16 + 32
 * ((j / 8) mod 8), 200); pageOfImage() finds the page whose colour covers
 * most of an image; shownPage() reads the page a window shows.  Header
 * only, shared by the viewer tests and their support code.
 */
#ifndef ZQ_TESTS_VIEWER_DOCS_H
#define ZQ_TESTS_VIEWER_DOCS_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace viewer_docs {

inline void pageColour(int j, int *r, int *g, int *b) {
  *r = 16 + 32 * (j % 8);
  *g = 16 + 32 * ((j / 8) % 8);
  *b = 200;
}

// A DSC document of `pages` pages of `size` x `size` points.  `descend`
// writes "%%PageOrder: Descend"; `setup` is extra text of the setup
// section (so a test can change the header without changing its length);
// page j has the colour of file page j + `first_colour` (so that a
// rewritten document can be told from the old one).
inline std::string makeDocument(int pages, bool descend = false, int size = 200,
                                const std::string &setup = "", int first_colour = 0) {
  std::string s;
  char buf[256];
  s += "%!PS-Adobe-3.0\n";
  snprintf(buf, sizeof buf, "%%%%BoundingBox: 0 0 %d %d\n", size, size);
  s += buf;
  snprintf(buf, sizeof buf, "%%%%Pages: %d\n", pages);
  s += buf;
  s += descend ? "%%PageOrder: Descend\n" : "%%PageOrder: Ascend\n";
  s += "%%EndComments\n%%BeginProlog\n/fillpage { setrgbcolor 0 0 ";
  snprintf(buf, sizeof buf, "%d %d", size, size);
  s += buf;
  s += " rectfill } bind def\n%%EndProlog\n%%BeginSetup\n";
  s += setup;
  s += "%%EndSetup\n";
  for (int j = 0; j < pages; ++j) {
    int r, g, b;
    pageColour(j + first_colour, &r, &g, &b);
    snprintf(buf, sizeof buf, "%%%%Page: %d %d\n%.6f %.6f %.6f fillpage\nshowpage\n", j + 1,
             j + 1, r / 255.0, g / 255.0, b / 255.0);
    s += buf;
  }
  s += "%%Trailer\n%%EOF\n";
  return s;
}

// The file page whose colour covers most pixels of `image` (at least
// `min_pixels` of them), or -1.
inline int pageOfImage(XImage *image, int min_pixels = 100) {
  std::map<int, int> count;
  for (int y = 0; y < image->height; y += 2)
    for (int x = 0; x < image->width; x += 2) {
      unsigned long p = XGetPixel(image, x, y);
      int r = static_cast<int>((p >> 16) & 0xff), g = static_cast<int>((p >> 8) & 0xff),
          b = static_cast<int>(p & 0xff);
      if (abs(b - 200) > 2) continue;
      int ri = (r - 16 + 2) / 32, gi = (g - 16 + 2) / 32;
      if (r < 14 || g < 14 || abs(r - (16 + 32 * ri)) > 2 || abs(g - (16 + 32 * gi)) > 2) continue;
      count[gi * 8 + ri]++;
    }
  int best = -1, n = 0;
  for (auto &c : count)
    if (c.second > n) {
      best = c.first;
      n = c.second;
    }
  return n * 4 >= min_pixels ? best : -1;
}

// The whole of window `w` as an image (caller destroys it), or nullptr.
inline XImage *grabWindow(Display *dpy, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, w, &a)) return nullptr;
  return XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                   AllPlanes, ZPixmap);
}

// The file page shown in window `w` (pageOfImage of all of it), or -1.
inline int shownPage(Display *dpy, Window w) {
  XImage *img = grabWindow(dpy, w);
  if (!img) return -1;
  int p = pageOfImage(img);
  XDestroyImage(img);
  return p;
}

}  // namespace viewer_docs

#endif
