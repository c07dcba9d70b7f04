/*
 * magmenu_xtest.cc: the magnifier's state machine inside the test process,
 * where what it keeps of a page widget can be seen.
 */
#include "support/xserver.h"

#include <cstring>

#include "menus/magmenu.h"

namespace {

class MagMenuTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    static bool inited = false;
    if (!inited) XtToolkitInitialize();
    inited = true;
    app = XtCreateApplicationContext();
    int argc = 1;
    char name[] = "magmenu_xtest";
    char *argv[] = {name, nullptr};
    xdpy = XtOpenDisplay(app, server->name().c_str(), "test", "Test", nullptr, 0, &argc, argv);
    ASSERT_NE(xdpy, nullptr);
    shell = XtVaAppCreateShell("test", "Test", applicationShellWidgetClass, xdpy, XtNwidth, 50,
                               XtNheight, 50, nullptr);
  }

  void TearDown() override {
    zq_magmenu_entries = nullptr;
    if (shell) XtDestroyWidget(shell);
    XtDestroyApplicationContext(app);
    XServerTest::TearDown();
  }

  void step(Widget w, const char *name) {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.type = ButtonPress;
    ev.xbutton.x = ev.xbutton.y = 5;
    String params[] = {const_cast<char *>(name)};
    Cardinal one = 1;
    magmenu_a_magMenu(w, &ev, params, &one);
  }

  // The destroy callbacks on w: the magnifier's, when it keeps w, among
  // whatever the toolkit put there.
  static int destroyCallbacks(Widget w) {
    XtCallbackList list = nullptr;
    XtVaGetValues(w, XtNdestroyCallback, &list, nullptr);
    int n = 0;
    for (; list && list[n].callback; ++n) {
    }
    return n;
  }

  XtAppContext app = nullptr;
  Display *xdpy = nullptr;
  Widget shell = nullptr;
};

// When the menu cannot open, the choice ends and the page widget is let go:
// nothing of the magnifier stays on it.
TEST_F(MagMenuTest, FailedChoiceLetsThePageWidgetGo) {
  MagMenuEntry no_entries[] = {nullptr};
  struct Case {
    const char *what;
    bool realized;
    MagMenuEntry *entries;
  } cases[] = {
      {"widget not realized", false, no_entries},
      {"no magnifier list", true, nullptr},
  };
  for (const Case &c : cases) {
    Widget w = XtVaCreateManagedWidget("page", coreWidgetClass, shell, XtNwidth, 50, XtNheight, 50,
                                       nullptr);
    if (c.realized) XtRealizeWidget(shell);
    zq_magmenu_entries = c.entries;
    const int before = destroyCallbacks(w);
    step(w, "begin");
    EXPECT_EQ(destroyCallbacks(w), before + 1) << c.what;
    step(w, "choose");
    EXPECT_EQ(destroyCallbacks(w), before) << c.what;
    // Back at the start: a new choice begins.
    step(w, "begin");
    EXPECT_EQ(destroyCallbacks(w), before + 1) << c.what;
    magmenu_a_magMenu(w, nullptr, nullptr, nullptr);
    XtDestroyWidget(w);
  }
}

}  // namespace
