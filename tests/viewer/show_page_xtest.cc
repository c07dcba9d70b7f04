/*
 * show_page_xtest.cc: the viewer inside the test process, started the way
 * zq's main() starts it, with the real interpreter.
 *
 * What the screen cannot tell is checked on the viewer's state: pending
 * page requests while the interpreter is busy, the sensitivity of the
 * navigation controls, page marks across reloads, which optional widgets
 * a layout creates, and whether a reload keeps the interpreter.
 *
 * The viewer is process-wide state and starts once per process; ctest runs
 * every test in a process of its own.  A test that needs another start
 * than the one already made in this process is skipped.
 */
#include "support/xserver.h"

#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/ps.h"
#include "pageview/QuarnetP.h"
#include "support/viewer_support.h"
#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "viewer/viewer_docs.h"
#include "viewer/viewer_start.h"
#include "widgets/Clip.h"
#include "widgets/Vlist.h"

namespace {

using viewer_start::pump;

class ShowPageTest : public viewer_support::DirTest {
 protected:
  ShowPageTest() : DirTest("show_page") {}

  // Starts the viewer as main() does (without a document) with `options`;
  // false when this process already started it otherwise.
  bool start(const std::vector<std::string> &options) {
    return viewer_start::startOnce(options, home, viewer_start::countMainPages);
  }

  // Opens a document through the open path and waits for its first page.
  void open(const std::string &file) {
    ASSERT_TRUE(viewer_start::openDocument(file)) << "no page drawn for " << file;
  }

  void waitIdle() {
    ASSERT_TRUE(pump([] { return !QuarnetIsBusy(page); }));
  }

  std::string writeDoc(const std::string &name, int pages, const std::string &setup = "") {
    return DirTest::writeDoc(name, viewer_docs::makeDocument(pages, false, 200, setup));
  }

  // A later modification time, so that the file counts as changed.
  void touchLater(const std::string &path) {
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    utimbuf t = {st.st_atime + 5, st.st_mtime + 5};
    ASSERT_EQ(utime(path.c_str(), &t), 0);
  }

  int interpreterPid() { return reinterpret_cast<QuarnetWidget>(page)->quarnet.interpreter_pid; }

  std::string marks() { return VlistVlist(newtoc) ? VlistVlist(newtoc) : ""; }
};

TEST_F(ShowPageTest, BusyRequestsWaitAndAreClamped) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("ten.ps", 10));
  ASSERT_EQ(current_page, 0);

  show_page(1, nullptr);
  ASSERT_TRUE(QuarnetIsBusy(page));
  show_page(5000, nullptr);
  EXPECT_EQ(zq_pending_page_request, 9);
  EXPECT_EQ(current_page, 1);
  show_page(3, nullptr);  // a newer request replaces the older
  EXPECT_EQ(zq_pending_page_request, 3);
  ASSERT_TRUE(pump([] { return current_page == 3 && !QuarnetIsBusy(page); }));
  EXPECT_EQ(zq_pending_page_request, -1);

  // Relative moves count from the pending request.
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  EXPECT_EQ(zq_pending_page_request, 6);
  ASSERT_TRUE(pump([] { return current_page == 6 && !QuarnetIsBusy(page); }));

  // Going back to the page being drawn drops the request still waiting.
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  ASSERT_TRUE(QuarnetIsBusy(page));
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  EXPECT_EQ(zq_pending_page_request, 8);
  cb_page(nullptr, const_cast<char *>("8"), nullptr);
  EXPECT_EQ(zq_pending_page_request, -1);
  ASSERT_TRUE(pump([] { return !QuarnetIsBusy(page); }));
  pump([] { return false; }, 300);
  EXPECT_EQ(current_page, 7);
  show_page(6, nullptr);
  ASSERT_TRUE(pump([] { return current_page == 6 && !QuarnetIsBusy(page); }));

  // An unknown request changes nothing.
  testing::internal::CaptureStderr();
  show_page(-11, nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Unknown request in show_page"), std::string::npos) << err;
  EXPECT_EQ(current_page, 6);
}

TEST_F(ShowPageTest, NavigationControlsFollowThePage) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("one.ps", 1));
  ASSERT_TRUE(show_prevPage && show_nextPage);
  EXPECT_FALSE(XtIsSensitive(w_prevPage));
  EXPECT_FALSE(XtIsSensitive(w_nextPage));
  EXPECT_FALSE(XtIsSensitive(prevEntry));
  EXPECT_FALSE(XtIsSensitive(nextEntry));

  open(writeDoc("three.ps", 3));
  EXPECT_FALSE(XtIsSensitive(w_prevPage));
  EXPECT_TRUE(XtIsSensitive(w_nextPage));
  show_page(2, nullptr);
  waitIdle();
  EXPECT_TRUE(XtIsSensitive(w_prevPage));
  EXPECT_FALSE(XtIsSensitive(w_nextPage));
  EXPECT_FALSE(XtIsSensitive(nextEntry));
  EXPECT_EQ(VlistSelected(newtoc), 2);
}

TEST_F(ShowPageTest, MarksAndReloads) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  std::string file = writeDoc("five.ps", 5);
  open(file);
  EXPECT_EQ(marks(), "ppppp");

  String odd_toggle[] = {const_cast<char *>("odd"), const_cast<char *>("toggle")};
  Cardinal two = 2;
  action_setPageMark(page, nullptr, odd_toggle, &two);
  EXPECT_EQ(marks(), "*p*p*");
  cb_setPageMark(nullptr, reinterpret_cast<XtPointer>(0x12), nullptr);  // toggle even
  EXPECT_EQ(marks(), "*****");
  cb_setPageMark(nullptr, reinterpret_cast<XtPointer>(0x18), nullptr);  // toggle current
  EXPECT_EQ(marks()[0], ' ');
  cb_setPageMark(nullptr, reinterpret_cast<XtPointer>(0x41), nullptr);  // unmark all
  EXPECT_EQ(marks().find('*'), std::string::npos);

  // Marks survive a reload of the same file with the same page count.
  cb_setPageMark(nullptr, reinterpret_cast<XtPointer>(0x14), nullptr);
  std::string before = marks();
  show_page(SHOW_RELOAD, nullptr);
  waitIdle();
  EXPECT_EQ(marks(), before);

  // With another page count they are cleared.
  writeFile(file, viewer_docs::makeDocument(6));
  show_page(SHOW_RELOAD, nullptr);
  waitIdle();
  EXPECT_EQ(marks(), "pppppp");

  // Selections for saving and printing.
  int mode = 6;
  char *sel = get_pagelist(&mode);
  EXPECT_EQ(mode, 4);
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(std::string(sel).find('*'), static_cast<size_t>(current_page));
  XtFree(sel);
}

TEST_F(ShowPageTest, ReloadKeepsTheInterpreterOnlyForTheSameHeader) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  std::string file = writeDoc("hdr.ps", 4, "/a 1 def\n");
  open(file);
  show_page(1, nullptr);
  waitIdle();
  const int pid = interpreterPid();
  ASSERT_GT(pid, 0);

  // Same header, other page text: the waiting interpreter goes on.
  writeFile(file, viewer_docs::makeDocument(4, false, 200, "/a 1 def\n"));
  show_page(SHOW_RELOAD, nullptr);
  waitIdle();
  EXPECT_EQ(interpreterPid(), pid);
  EXPECT_EQ(current_page, 1);

  // One byte of the setup changed, byte ranges equal: a new interpreter.
  writeFile(file, viewer_docs::makeDocument(4, false, 200, "/a 2 def\n"));
  show_page(SHOW_RELOAD, nullptr);
  waitIdle();
  EXPECT_NE(interpreterPid(), pid);
  EXPECT_EQ(current_page, 1);
}

TEST_F(ShowPageTest, ChangedFileIsReloadedOnTheNextPageRequest) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  std::string file = writeDoc("grow.ps", 3);
  open(file);
  writeFile(file, viewer_docs::makeDocument(12));
  touchLater(file);
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  waitIdle();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->numpages, 12);
  EXPECT_EQ(current_page, 1);
  EXPECT_EQ(VlistEntries(newtoc), 12);
}

TEST_F(ShowPageTest, SpaceScrollsThroughThePageBeforeTurningIt) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  std::string file = dir + "/big.ps";
  writeFile(file, viewer_docs::makeDocument(2, false, 2000));
  open(file);
  ASSERT_GT(XtWidth(viewControl), XtWidth(viewClip));
  ASSERT_GT(XtHeight(viewControl), XtHeight(viewClip));

  // The space bar's chain, run as from a key press.
  String chain[] = {const_cast<char *>("down"), const_cast<char *>("right-top"),
                    const_cast<char *>("!page+1"), const_cast<char *>("top-leftedge")};
  Cardinal four = 4;
  XEvent key;
  memset(&key, 0, sizeof key);
  key.type = KeyPress;
  ClipWidgetSetCoordinates(viewClip, 0, 0);
  int presses = 0, last_x = 0, last_y = 0;
  while (current_page == 0 && presses < 100) {
    action_page(page, &key, chain, &four);
    ++presses;
    if (current_page != 0) break;
    // Each press moves down, or right and back to the top.
    const int x = XtX(viewControl), y = XtY(viewControl);
    EXPECT_TRUE((x == last_x && y < last_y) || (x < last_x && y == 0))
        << "press " << presses << ": " << x << "," << y;
    last_x = x;
    last_y = y;
  }
  ASSERT_EQ(current_page, 1);
  EXPECT_GT(presses, 2);
  // The page was turned at the bottom right corner; the rest of the chain
  // brings the view to the top left of the new page.
  waitIdle();
  ASSERT_TRUE(pump([] { return XtX(viewControl) == 0 && XtY(viewControl) == 0; }, 3000))
      << XtX(viewControl) << "," << XtY(viewControl);

  // On the last page at the bottom right the chain stops at "!page+1".
  String bottom_right[] = {const_cast<char *>("bottom-rightedge")};
  Cardinal one = 1;
  action_page(page, &key, bottom_right, &one);
  const int x = XtX(viewControl), y = XtY(viewControl);
  ASSERT_LT(x, 0);
  action_page(page, &key, chain, &four);
  pump([] { return false; }, 100);
  EXPECT_EQ(current_page, 1);
  EXPECT_EQ(XtX(viewControl), x);
  EXPECT_EQ(XtY(viewControl), y);
}

// The rest of a chain after a page turn runs from a short timer that holds
// the widget the action ran on; a widget destroyed before it fires takes
// the rest with it.
TEST_F(ShowPageTest, ChainRestGoesWithItsWidget) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  open(writeDoc("chain.ps", 6));
  waitIdle();
  ASSERT_EQ(current_page, 0);
  String chain[] = {const_cast<char *>("page+1"), const_cast<char *>("page+1")};
  Cardinal two = 2;
  XEvent key;
  memset(&key, 0, sizeof key);
  key.type = KeyPress;

  Widget probe = XtCreateWidget("probe", coreWidgetClass, toplevel, nullptr, 0);
  action_page(probe, &key, chain, &two);
  EXPECT_EQ(current_page, 1);
  EXPECT_TRUE(pump([] { return current_page == 2 && !QuarnetIsBusy(page); }));

  probe = XtCreateWidget("probe", coreWidgetClass, toplevel, nullptr, 0);
  action_page(probe, &key, chain, &two);
  EXPECT_EQ(current_page, 3);
  XtDestroyWidget(probe);
  pump([] { return false; }, 300);
  waitIdle();
  pump([] { return false; }, 100);
  EXPECT_EQ(current_page, 3);
}

// The optional widgets exist exactly as their names occur in the layout.
void expectWidgetsOfLayout() {
  const char *layout =
      resource_getResource(zq_database, zq_class, zq_name, "control.layout", "Aaa.Layout");
  ASSERT_NE(layout, nullptr);
  struct {
    const char *name;
    int shown;
  } optional[] = {
      {"nextPage", show_nextPage},         {"prevPage", show_prevPage},
      {"toggleCurrent", show_toggleCurrentPage}, {"toggleEven", show_toggleEvenPages},
      {"toggleOdd", show_toggleOddPages},  {"unmarkAll", show_unmarkAllPages},
      {"printMarked", show_printMarkedPages}, {"printAll", show_printAllPages},
      {"saveMarked", show_saveMarkedPages}, {"saveAll", show_saveAllPages},
      {"openFile", show_openFile},         {"autoResize", show_autoResize},
      {"redisplay", show_showThisPage},    {"updateFile", show_updateFile},
      {"checkFile", show_checkFile},       {"titleButton", show_title},
      {"dateButton", show_date},           {"locator", show_locator},
      {"pannerFrame", show_panner},
  };
  for (auto &o : optional) {
    const bool named = strstr(layout, o.name) != nullptr;
    EXPECT_EQ(o.shown != 0, named) << o.name;
    EXPECT_EQ(XtNameToWidget(main_control, o.name) != nullptr, named) << o.name;
  }
  for (const char *always : {"fileButton", "stateButton", "pageButton", "orientationButton",
                             "scaleButton", "pagemediaButton", "processButton", "newtocFrame",
                             "newtocScroll", "viewFrame"})
    EXPECT_NE(XtNameToWidget(main_control, always), nullptr) << always;
  EXPECT_NE(XtNameToWidget(main_control, "viewFrame.viewClip.viewControl.page"), nullptr);
  EXPECT_NE(XtNameToWidget(main_control, "newtocFrame.newtocClip.newtocControl.newtoc"), nullptr);
}

TEST_F(ShowPageTest, BuiltInLayoutWidgets) {
  if (!start({})) GTEST_SKIP() << "viewer already started otherwise in this process";
  expectWidgetsOfLayout();
  // The built-in layout has these and not the file check buttons.
  EXPECT_TRUE(show_autoResize && show_openFile && show_printAllPages && show_nextPage &&
              show_toggleOddPages && show_locator && show_panner && show_title && show_date);
  EXPECT_FALSE(show_updateFile || show_checkFile);
}

TEST_F(ShowPageTest, SpartanLayoutWidgets) {
  if (!start({std::string("--style=") + ZQ_SOURCE_DIR + "/data/zq_spartan.dat"}))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  expectWidgetsOfLayout();
  EXPECT_FALSE(show_openFile);
  EXPECT_TRUE(show_title && show_panner);
}

TEST_F(ShowPageTest, WidgetlessLayoutWidgets) {
  if (!start({std::string("--style=") + ZQ_SOURCE_DIR + "/data/zq_widgetless.dat"}))
    GTEST_SKIP() << "viewer already started otherwise in this process";
  expectWidgetsOfLayout();
  EXPECT_FALSE(show_title || show_date || show_locator || show_panner || show_nextPage);
  // Without the buttons the page is still reached through the menus and keys.
  open(writeDoc("two.ps", 2));
  cb_page(nullptr, const_cast<char *>("+1"), nullptr);
  waitIdle();
  EXPECT_EQ(current_page, 1);
}

}  // namespace
