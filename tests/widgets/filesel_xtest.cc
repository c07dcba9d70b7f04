// The file selection widget under a real X server: scanning, choosing
// directories and files with the pointer and the keyboard, filtering,
// dragging and paging the lists, the double click, the menus and the
// refusals of paths the widget cannot hold.
#include "support/xserver.h"

#include "widgets/Clip.h"
#include "widgets/FileSel.h"
#include "widgets/Scrollbar.h"
#include "widgets/Vlist.h"
#include "widgets/xaw.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/AsciiText.h>
#include <X11/Xaw3d/SmeBSB.h>
#include <X11/keysym.h>
ZQ_XAW_END

#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

const char *kLayout =
    "*fileSel.layout: |v{ bs = 8 s = 4 hs2 =(|height button2) hs3 =(|height button3) "
    "hs4 =(|height button4) bs2 =($bs*($hs2/($hs2+1))) bs3 =($bs*($hs3/($hs3+1))) "
    "bs4 =($bs*($hs4/($hs4+1))) $bs |h{ $bs pathframe<+[1]-95%*> $bs } $bs "
    "|h{ $bs |v{ topframe<+200-95%*-90%> 2 subframe<+[1]-[1]*+[1]-[1]> } $s "
    "|v{ |h{ |v{ |h{ rescan<+[1]-100%*> $s dirs<+[1]-100%*> } $s "
    "|h{ filters $s filterframe<+[1]-95%*> } } } $s "
    "|h{ subscroll<*+[1]-[1]> $s curframe<+[1]-[1]*+[1]-[1]> $s curscroll<*+[1]-[1]> } } $bs } "
    "$bs |h{ 0<+[1]> (6*$bs)<-95%> button2 0<+[1]> $bs2<+($bs2)-90%> button3 0<+[1]> "
    "$bs3<+($bs3)-90%> button4 0<+[1]> $bs4<+($bs3)-90%> button1 0<+[1]> (6*$bs)<-95%> } $bs }";

String fallback[] = {
    (String)kLayout,
    (String) "*fileSel*Clip*Aaa.layout: |v{ list<+[1]*> 0<+[1]> }",
    (String) "*fileSel*topframe.forcedWidth: 150",
    (String) "*fileSel*subframe.forcedWidth: 150",
    (String) "*fileSel*Scrollbar.width: 14",
    (String) "*fileSel.minimumWidth: 520",
    (String) "*fileSel.height: 420",
    (String) "*font: fixed",
    (String) "*button1.label: Cancel",
    (String) "*button2.label: Open File",
    (String) "*rescan.label: Rescan Directory",
    (String) "*filters.label: Filters:",
    (String) "*dirs.label: Directories",
    nullptr,
};

long nowMs()
{
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

std::string cwd()
{
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? buf : "";
}

class FileSelTest : public XServerTest {
 protected:
  void SetUp() override
  {
    XServerTest::SetUp();
    dir = makeTestDir("filesel");
    // realpath: the widget shows the directory as the system names it.
    char real[PATH_MAX];
    ASSERT_NE(realpath(dir.c_str(), real), nullptr);
    dir = real;
    mkdir((dir + "/alpha").c_str(), 0755);
    mkdir((dir + "/beta").c_str(), 0755);
    mkdir((dir + "/.hidden").c_str(), 0755);
    for (const char *f : {"a.ps", "b.pdf", ".profile", "new\nline.ps"}) writeFile(dir + "/" + f, "x");
    for (int i = 0; i < 60; i++) {
      char name[16];
      snprintf(name, sizeof name, "alpha/f%03d.ps", i);
      writeFile(dir + "/" + name, "x");
    }
    start_cwd = cwd();

    // One toolkit connection for the whole program: Xmu caches pixmaps
    // per screen, and a connection that stays keeps the server from
    // resetting between tests.
    if (!app) {
      XtToolkitInitialize();
      app = XtCreateApplicationContext();
      XtAppSetFallbackResources(app, fallback);
      int argc = 0;
      xdpy = XtOpenDisplay(app, nullptr, "filesel", "ZQ", nullptr, 0, &argc, nullptr);
    }
    ASSERT_NE(xdpy, nullptr);
    shell = XtVaAppCreateShell("filesel", "ZQ", applicationShellWidgetClass, xdpy, nullptr);
    fs = XtVaCreateManagedWidget("fileSel", file_selectionWidgetClass, shell, XtNbuttons, 2,
                                 XtNpreferredButton, 2, nullptr);
    XtAddCallback(child("button2"), XtNcallback, countCall, this);
    XtRealizeWidget(shell);
    pump(200);
  }

  void TearDown() override
  {
    if (shell) XtDestroyWidget(shell);
    pump(20);
    EXPECT_EQ(cwd(), start_cwd);
    removeTree(dir);
    XServerTest::TearDown();
  }

  static void countCall(Widget, XtPointer closure, XtPointer call_data)
  {
    auto *t = static_cast<FileSelTest *>(closure);
    t->calls.push_back((int)(long)call_data);
  }

  Widget child(const char *name)
  {
    Widget w = XtNameToWidget(fs, name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  Widget list(const char *which)
  {
    std::string n = std::string(which) + "frame." + which + "clip." + which + "aaa.list";
    return child(n.c_str());
  }

  void pump(int ms)
  {
    long end = nowMs() + ms;
    do {
      XSync(xdpy, False);
      while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
      usleep(2000);
    } while (nowMs() < end);
  }

  std::string text(const char *field)
  {
    String s = nullptr;
    XtVaGetValues(child(field), XtNstring, &s, nullptr);
    return s ? s : "";
  }
  std::string label(Widget w)
  {
    String s = nullptr;
    XtVaGetValues(w, XtNlabel, &s, nullptr);
    return s ? s : "";
  }

  void scan(const std::string &path)
  {
    XawFileSelectionSetPath(fs, path.c_str());
    XawFileSelectionScan(fs, 1);
    pump(20);
  }

  // Pointer events made here and dispatched as the server would deliver them.
  void pointer(Widget w, int type, unsigned button, int x, int y, unsigned state)
  {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    Position rx, ry;
    XtTranslateCoords(w, (Position)x, (Position)y, &rx, &ry);
    now += 10;
    if (type == MotionNotify) {
      XMotionEvent &m = ev.xmotion;
      m.type = MotionNotify;
      m.display = xdpy;
      m.window = XtWindow(w);
      m.root = RootWindowOfScreen(XtScreen(w));
      m.time = now;
      m.x = x, m.y = y, m.x_root = rx, m.y_root = ry;
      m.state = state;
      m.same_screen = True;
    } else {
      XButtonEvent &b = ev.xbutton;
      b.type = type;
      b.display = xdpy;
      b.window = XtWindow(w);
      b.root = RootWindowOfScreen(XtScreen(w));
      b.time = now;
      b.x = x, b.y = y, b.x_root = rx, b.y_root = ry;
      b.state = state;
      b.button = button;
      b.same_screen = True;
    }
    XtDispatchEvent(&ev);
  }
  int entryY(Widget l, int e)
  {
    int yu, yl;
    VlistPositionOfEntry(l, e, &yu, &yl);
    return (yu + yl) / 2;
  }
  void click(Widget l, int e)
  {
    int y = entryY(l, e);
    pointer(l, ButtonPress, 1, 20, y, 0);
    pointer(l, ButtonRelease, 1, 20, y, Button1Mask);
  }
  void key(Widget w, KeySym sym, unsigned state = 0)
  {
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    XKeyEvent &k = ev.xkey;
    k.type = KeyPress;
    k.display = xdpy;
    k.window = XtWindow(w);
    k.root = RootWindowOfScreen(XtScreen(w));
    k.time = (now += 10);
    k.keycode = XKeysymToKeycode(xdpy, sym);
    k.state = state;
    k.same_screen = True;
    XtDispatchEvent(&ev);
    k.type = KeyRelease;
    XtDispatchEvent(&ev);
  }
  void type(Widget w, const std::string &s)
  {
    for (char c : s) {
      if (c == ' ')
        key(w, XK_space);
      else if (c == '/')
        key(w, XK_slash);
      else if (c == '.')
        key(w, XK_period);
      else
        key(w, XStringToKeysym(std::string(1, c).c_str()));
    }
  }

  std::string dir, start_cwd;
  static XtAppContext app;
  static Display *xdpy;
  Widget shell = nullptr, fs = nullptr;
  Time now = 1000;
  std::vector<int> calls;
};

XtAppContext FileSelTest::app = nullptr;
Display *FileSelTest::xdpy = nullptr;

// The entries of a menu, in order.
std::vector<Widget> menuEntries(Widget menu)
{
  WidgetList kids;
  Cardinal n;
  XtVaGetValues(menu, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  std::vector<Widget> v;
  for (Cardinal i = 0; i < n; i++)
    if (XtClass(kids[i]) == smeBSBObjectClass && !kids[i]->core.being_destroyed) v.push_back(kids[i]);
  return v;
}

TEST_F(FileSelTest, ScansAndChoosesDirectoriesWithClicks)
{
  Widget sub = list("sub"), cur = list("cur"), top = list("top");
  EXPECT_EQ(label(cur), "");  // nothing is read before the first scan

  scan(dir);
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/");
  EXPECT_EQ(label(sub), "..\nalpha\nbeta\n");
  EXPECT_EQ(label(cur), ".hidden\n.profile\na.ps\nb.pdf\nnew\\nline.ps\n");
  EXPECT_EQ(VlistEntries(cur), 5);
  EXPECT_EQ(cwd(), start_cwd);

  // The components of the path, then "alpha" chosen with a click.
  std::string comps = "/\n";
  std::string rest = dir.substr(1) + "/";
  for (size_t q; (q = rest.find('/')) != std::string::npos; rest.erase(0, q + 1))
    comps += rest.substr(0, q) + "\n";
  EXPECT_EQ(label(top), comps);
  click(sub, 1);
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/alpha/");
  EXPECT_EQ(VlistEntries(cur), 60);
  EXPECT_EQ(VlistSelected(sub), -1);  // the bar goes with the release
  EXPECT_EQ(cwd(), start_cwd);

  // ".." and a path component lead back.
  click(sub, 0);
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/");
  click(top, VlistEntries(top) - 2);
  std::string parent = dir.substr(0, dir.rfind('/') + 1);
  EXPECT_EQ(text("pathframe.pathtext"), parent);
  click(top, 0);
  EXPECT_EQ(text("pathframe.pathtext"), "/");
  EXPECT_EQ(label(top), "/\n");
  EXPECT_NE(label(sub).find("..\n"), std::string::npos);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(cwd(), start_cwd);
}

TEST_F(FileSelTest, KeysRelativePathsFiltersAndFailures)
{
  scan(dir);
  Widget path = child("pathframe.pathtext"), filter = child("filterframe.filtertext");
  Widget cur = list("cur");

  // Typing: BackSpace removes the separator, then a relative path is
  // read relative to the directory shown.
  XawFileSelectionSetPath(fs, "beta/");
  key(path, XK_BackSpace);
  EXPECT_EQ(text("pathframe.pathtext"), "beta");
  type(path, "/../alpha");
  EXPECT_EQ(text("pathframe.pathtext"), "beta/../alpha");
  XtCallCallbacks(child("rescan"), XtNcallback, nullptr);
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/alpha/");
  scan(dir);

  // Filters typed into the filter field.
  // The keyboard goes to the field last clicked.
  pointer(filter, ButtonPress, 1, 2, 2, 0);
  pointer(filter, ButtonRelease, 1, 2, 2, Button1Mask);
  type(filter, "no .");
  key(filter, XK_asterisk, ShiftMask);
  EXPECT_EQ(text("filterframe.filtertext"), "no .*");
  XawFileSelectionScan(fs, 1);
  EXPECT_EQ(label(cur), "a.ps\nb.pdf\nnew\\nline.ps\n");
  XtVaSetValues(fs, XtNfilter, "*.ps no .*", nullptr);
  XawFileSelectionScan(fs, 1);
  EXPECT_EQ(label(cur), "a.ps\nnew\\nline.ps\n");
  EXPECT_EQ(label(list("sub")), "..\nalpha\nbeta\n");  // directories are never filtered

  // A file: its directory is shown and the name kept.
  scan(dir + "/a.ps");
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/a.ps");
  EXPECT_EQ(std::string(XawFileSelectionGetPath(fs)), dir + "/a.ps");

  // Nothing there: the lists stay, the file list says why, the text stays.
  scan(dir + "/nowhere/x.ps");
  EXPECT_EQ(label(cur), "<cannot enter directory>\n");
  EXPECT_EQ(label(list("sub")), "..\nalpha\nbeta\n");
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/nowhere/x.ps");
  click(cur, 0);  // the notice is no file
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/nowhere/x.ps");

  // A leading "~" only.
  std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", dir.c_str(), 1);
  XawFileSelectionSetPath(fs, "~/b.pdf");
  EXPECT_EQ(std::string(XawFileSelectionGetPath(fs)), dir + "/b.pdf");
  XawFileSelectionSetPath(fs, "x.ps~");
  EXPECT_EQ(std::string(XawFileSelectionGetPath(fs)), "x.ps~");
  setenv("HOME", old_home.c_str(), 1);
  EXPECT_EQ(cwd(), start_cwd);
}

TEST_F(FileSelTest, DoubleClickWithin400ms)
{
  scan(dir + "/alpha/");
  Widget cur = list("cur");
  click(cur, 3);
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/alpha/f003.ps");
  pump(150);
  click(cur, 5);  // the entries need not be the same
  ASSERT_EQ(calls, std::vector<int>{5});
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/alpha/f005.ps");

  pump(600);
  calls.clear();
  click(cur, 1);
  pump(600);
  click(cur, 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/alpha/f002.ps");

  // The odd name is shown escaped but chosen as it is.
  scan(dir);
  click(cur, 4);
  EXPECT_EQ(std::string(XawFileSelectionGetPath(fs)), dir + "/new\nline.ps");
  pump(600);
}

TEST_F(FileSelTest, DraggingAndPagingTheFileList)
{
  scan(dir + "/alpha/");
  Widget cur = list("cur");
  Widget clip = child("curframe.curclip");
  ASSERT_EQ(VlistGetFirstVisible(cur), 0);
  int y = entryY(cur, 2);
  // The thumb shows where the list is after every kind of move.
  auto thumbFollows = [&] {
    float top = -1;
    XtVaGetValues(child("curscroll"), XtNtopOfThumb, &top, nullptr);
    EXPECT_FLOAT_EQ(top, VlistScrollPosition(cur)) << "first " << VlistGetFirstVisible(cur);
  };

  // Button 1: a drag down moves on through the list and chooses nothing.
  pointer(cur, ButtonPress, 1, 20, y, 0);
  for (int i = 1; i <= 5; i++) pointer(cur, MotionNotify, 0, 20, y + 3 * i, Button1Mask);
  pointer(cur, ButtonRelease, 1, 20, y + 15, Button1Mask);
  int after_drag = VlistGetFirstVisible(cur);
  EXPECT_GT(after_drag, 0);
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/alpha/");
  EXPECT_EQ(VlistSelected(cur), -1);
  thumbFollows();

  // Button 2 released in the upper half pages forward, lower half back.
  int h = clip->core.height;
  pointer(cur, ButtonPress, 2, 20, 5, 0);
  pointer(cur, ButtonRelease, 2, 20, 5, Button2Mask);
  int paged = VlistGetFirstVisible(cur);
  EXPECT_GT(paged, after_drag);
  thumbFollows();
  pointer(cur, ButtonPress, 3, 20, h - 5, 0);
  pointer(cur, ButtonRelease, 3, 20, h - 5, Button3Mask);
  EXPECT_LT(VlistGetFirstVisible(cur), paged);
  thumbFollows();
  EXPECT_TRUE(calls.empty());

  // A scrollbar step keeps the list and the thumb in step.
  VlistSetFirstVisible(cur, 0);
  XtCallCallbacks(child("curscroll"), XtNscrollProc, (XtPointer)(long)200);
  EXPECT_GT(VlistGetFirstVisible(cur), 0);
  float top = 0.5f;
  XtCallCallbacks(child("curscroll"), XtNjumpProc, (XtPointer)&top);
  EXPECT_EQ(VlistGetFirstVisible(cur), 30);
  pump(20);
}

TEST_F(FileSelTest, MenusButtonsAndPreferredCycle)
{
  // Entries of the menus, normalised.
  XtVaSetValues(fs, XtNdirs, "  Home \n\n  Tmp  \n /  ", XtNtmpDir, "", nullptr);
  std::vector<Widget> kids = menuEntries(child("dirs.menu"));
  std::vector<std::string> names;
  for (Widget k : kids) names.push_back(XtName(k));
  ASSERT_EQ(names, (std::vector<std::string>{"Home", "Tmp", "/"}));

  // "Tmp" with an empty tmpDir rescans the directory shown; "/" goes there.
  scan(dir + "/alpha");
  XtCallCallbacks(kids[1], XtNcallback, nullptr);
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/alpha/");
  XtCallCallbacks(kids[2], XtNcallback, nullptr);
  EXPECT_EQ(text("pathframe.pathtext"), "/");

  // The filters menu: "None" empties the filter, "no .*" puts itself there.
  kids = menuEntries(child("filters.menu"));
  ASSERT_EQ(kids.size(), 2u);
  scan(dir);
  XtCallCallbacks(kids[1], XtNcallback, nullptr);
  EXPECT_EQ(text("filterframe.filtertext"), "no .*");
  EXPECT_EQ(label(list("cur")), "a.ps\nb.pdf\nnew\\nline.ps\n");
  XtCallCallbacks(kids[0], XtNcallback, nullptr);
  EXPECT_EQ(text("filterframe.filtertext"), "");

  // Tab in a text field moves the preference on to the next button.
  Widget path = child("pathframe.pathtext");
  int pref = -1;
  key(path, XK_Tab);
  XtVaGetValues(fs, XtNpreferredButton, &pref, nullptr);
  EXPECT_EQ(pref, 1);
  key(path, XK_Tab);
  XtVaGetValues(fs, XtNpreferredButton, &pref, nullptr);
  EXPECT_EQ(pref, 2);
  XawFileSelectionAddButton(fs, 3, nullptr, nullptr);
  ASSERT_NE(XtNameToWidget(fs, "button3"), nullptr);
  key(path, XK_Tab);
  XtVaGetValues(fs, XtNpreferredButton, &pref, nullptr);
  EXPECT_EQ(pref, 3);
  XawFileSelectionPreferButton(fs, 2);
  XawFileSelectionRemoveButton(fs, 3);
  XawFileSelectionRemoveButton(fs, 1);
  pump(50);
  EXPECT_EQ(XtNameToWidget(fs, "button3"), nullptr);
  key(path, XK_Tab);  // only button 2 is left
  XtVaGetValues(fs, XtNpreferredButton, &pref, nullptr);
  EXPECT_EQ(pref, 2);
  pump(50);
}

TEST_F(FileSelTest, PathsTooLongAreRefusedNotCut)
{
  // A directory whose full name fits, with a file whose name makes the
  // path too long: choosing it shows the notice and activates nothing.
  std::string deep = dir;
  while (deep.size() < 200) {
    deep += "/dddddddddddddddddddd";
    mkdir(deep.c_str(), 0755);
  }
  std::string name(60, 'n');
  writeFile(deep + "/" + name, "x");
  scan(deep);
  Widget cur = list("cur");
  ASSERT_EQ(VlistEntries(cur), 1);
  click(cur, 0);
  EXPECT_EQ(text("pathframe.pathtext"), "<path too long>");
  click(cur, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_STREQ(XawFileSelectionGetPath(fs), "");

  // A typed path longer than the widget holds.
  std::string too_long = deep + "/" + name;
  XawFileSelectionSetPath(fs, too_long.c_str());
  EXPECT_STREQ(XawFileSelectionGetPath(fs), "");
  XawFileSelectionScan(fs, 1);
  EXPECT_EQ(label(cur), "<path too long>\n");
  EXPECT_EQ(text("pathframe.pathtext"), too_long);
  EXPECT_EQ(cwd(), start_cwd);
  pump(500);
}

TEST_F(FileSelTest, RealPointerChoosesSubdirectoryAndFile)
{
  scan(dir);
  Widget sub = list("sub"), cur = list("cur");
  auto clickAt = [&](Widget w, int y) {
    Position rx, ry;
    XtTranslateCoords(w, 20, (Position)y, &rx, &ry);
    CommandResult r = runCommand({"xdotool", "mousemove", std::to_string(rx), std::to_string(ry),
                                  "click", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    pump(150);
  };
  clickAt(sub, entryY(sub, 2));  // "beta"
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/beta/");
  clickAt(sub, entryY(sub, 0));  // ".."
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/");
  clickAt(cur, entryY(cur, 2));  // "a.ps"
  EXPECT_EQ(text("pathframe.pathtext"), dir + "/a.ps");
  // Hovering highlights the entry under the pointer.
  Position rx, ry;
  XtTranslateCoords(cur, 20, (Position)entryY(cur, 3), &rx, &ry);
  runCommand({"xdotool", "mousemove", std::to_string(rx), std::to_string(ry)});
  pump(150);
  EXPECT_EQ(VlistHighlighted(cur), 3);
  EXPECT_TRUE(calls.empty());
  pump(400);
}

TEST_F(FileSelTest, ListIsDrawn)
{
  Widget cur = list("cur");
  // Pixels inside the list's border that differ from its commonest colour.
  auto marked = [&]() {
    int w = cur->core.width - 12, h = (cur->core.height < 60 ? cur->core.height : 60) - 12;
    XImage *img = XGetImage(xdpy, XtWindow(cur), 6, 6, w, h, AllPlanes, ZPixmap);
    EXPECT_NE(img, nullptr);
    std::map<unsigned long, int> count;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) count[XGetPixel(img, x, y)]++;
    XDestroyImage(img);
    int most = 0;
    for (auto &c : count) most = std::max(most, c.second);
    return w * h - most;
  };
  pump(50);
  EXPECT_EQ(marked(), 0);
  scan(dir);
  pump(100);
  EXPECT_GT(marked(), 20);
}

}  // namespace
