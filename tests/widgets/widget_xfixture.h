// widget_xfixture.h: an Xt application on the test program's Xvfb, with
// helpers to let the toolkit catch up and to read back pixels.
#ifndef ZQ_TESTS_WIDGET_XFIXTURE_H
#define ZQ_TESTS_WIDGET_XFIXTURE_H

#include "support/xserver.h"

#include "widgets/xaw.h"

#include <chrono>
#include <cstdlib>
#include <thread>

class XtWidgetTest : public XServerTest {
 protected:
  // One application and display serve the whole test program, as in the
  // program itself (Xmu caches stipples per screen, so a second display
  // at a reused address would get stale pixmaps); every test gets a shell
  // of its own.
  void SetUp() override
  {
    XServerTest::SetUp();
    if (!app) {
      XtToolkitInitialize();
      app = XtCreateApplicationContext();
      int argc = 0;
      xdpy = XtOpenDisplay(app, NULL, "zqtest", "ZQTest", NULL, 0, &argc, NULL);
      ASSERT_NE(xdpy, nullptr);
      if (getenv("ZQ_XSYNC")) XSynchronize(xdpy, True);  // to find X errors
      // Solid shadow colours, so that pixels can be compared.
      XrmDatabase db = XtDatabase(xdpy);
      XrmPutStringResource(&db, "*beNiceToColormap", "False");
    }
    top = XtVaAppCreateShell("zqtest", "ZQTest", applicationShellWidgetClass,
                             xdpy, XtNx, 0, XtNy, 0, XtNborderWidth, 0,
                             XtNallowShellResize, True, NULL);
  }
  void TearDown() override
  {
    if (top) XtDestroyWidget(top);
    top = nullptr;
    pump();
    XServerTest::TearDown();
  }

  // Handles every event the server has for us, for at least ms.
  void pump(int ms = 0)
  {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      XSync(xdpy, False);
      while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
      if (ms) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < until);
  }

  // Realizes the shell and waits until w's window is drawn.
  void show(Widget w)
  {
    XtRealizeWidget(top);
    XSync(xdpy, False);
    for (int i = 0; i < 200; i++) {
      XWindowAttributes wa;
      XGetWindowAttributes(xdpy, XtWindow(w), &wa);
      pump();
      if (wa.map_state == IsViewable) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pump(30);
  }

  unsigned long pixel(Widget w, int x, int y)
  {
    XImage *im = XGetImage(xdpy, XtWindow(w), x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = XGetPixel(im, 0, 0);
    XDestroyImage(im);
    return p & 0xffffff;
  }

  // The whole window as pixel values, row by row.
  std::vector<unsigned long> image(Widget w)
  {
    XImage *im = XGetImage(xdpy, XtWindow(w), 0, 0, w->core.width, w->core.height,
                           AllPlanes, ZPixmap);
    std::vector<unsigned long> v;
    for (int y = 0; y < (int)w->core.height; y++)
      for (int x = 0; x < (int)w->core.width; x++)
        v.push_back(XGetPixel(im, x, y) & 0xffffff);
    XDestroyImage(im);
    return v;
  }

  // Has the server expose all of w and lets it redraw.
  void reexpose(Widget w)
  {
    XClearArea(xdpy, XtWindow(w), 0, 0, 0, 0, True);
    pump(20);
  }

  static inline XtAppContext app = nullptr;
  static inline Display *xdpy = nullptr;
  Widget top = nullptr;
};

// Colours of a 24-bit TrueColor screen are their pixel values.
constexpr unsigned long kWhite = 0xffffff, kBlack = 0x000000, kGray = 0x808080;
constexpr unsigned long kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff;
constexpr unsigned long kYellow = 0xffff00;

#endif
