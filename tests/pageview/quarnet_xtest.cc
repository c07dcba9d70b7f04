/*
 * quarnet_xtest.cc: the page view widget with real interpreters under a
 * real X server: pages in every orientation and drawing mode, the
 * PAGE/NEXT/DONE protocol, the text queue, the argument vector and the
 * failures.
 */
#include "support/xserver.h"

#include <X11/Xutil.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "pageview/QuarnetP.h"
#include "pageview/fixture_page.h"
#include "support/viewer_support.h"

namespace {

// Uses the monotonic clock, so setting the wall clock cannot stretch or cut a deadline. 12 s and
// 345678901 ns give 12345.
long nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

// Xt drops a timeout once it has fired, so the id is spent. Zeroing it lets processOne arm a new
// one and keeps TearDown from removing a timer that is gone.
void tickDone(XtPointer id, XtIntervalId *) { *static_cast<XtIntervalId *>(id) = 0; }

// Works with two connections: the widgets live on xdpy, while rgbAt reads pixels through dpy. The
// server keeps order only within one connection, so drawing on xdpy must be synced before dpy
// looks at it.
class QuarnetTest : public XServerTest {
 protected:
  static void SetUpTestSuite() {
    XServerTest::SetUpTestSuite();
    // The suite setup can run again in one process, for example when the tests are repeated. The
    // flag keeps the toolkit initialisation and the held connection to a single time.
    static bool inited = false;
    if (!inited) {
      XtToolkitInitialize();
      // Held for the whole program: without a client the server resets and
      // forgets the atoms that Xmu keeps cached per connection address.
      XOpenDisplay(server->name().c_str());
    }
    inited = true;
  }

  void SetUp() override {
    XServerTest::SetUp();
    app = XtCreateApplicationContext();
    int argc = 1;
    char name[] = "quarnet_xtest";
    char *argv[] = {name, nullptr};
    xdpy = XtOpenDisplay(app, server->name().c_str(), "test", "Test", nullptr, 0, &argc, argv);
    ASSERT_NE(xdpy, nullptr);
    newShell();
    dir = makeTestDir("quarnet");
    // An all-zero structure replaces whatever the test before installed, so its main view,
    // password and antialias pointers no longer apply.
    QuarnetApplication none;
    memset(&none, 0, sizeof none);
    QuarnetSetApplication(&none);
  }

  void TearDown() override {
    // The shell is still null if SetUp stopped at the failed display connection.
    if (shell) XtDestroyWidget(shell);
    pump([] { return false; }, 20);  // lets the destruction finish
    // A pending timer holds the address of a member of this object, so it is removed before the
    // object goes.
    if (tick) XtRemoveTimeOut(tick);
    // This also closes xdpy, which therefore has no closing call of its own.
    XtDestroyApplicationContext(app);
    removeTree(dir);
    XServerTest::TearDown();
  }

  // Gives the next case an empty shell. Destroying the old one takes its page widget along, so a
  // Widget kept from makePage is stale after this call. The short pump lets the destruction be
  // carried out before the new shell appears.
  void newShell() {
    if (shell) {
      XtDestroyWidget(shell);
      pump([] { return false; }, 20);
    }
    shell = XtVaAppCreateShell("test", "Test", applicationShellWidgetClass, xdpy, nullptr);
  }

  // Creates the page widget for the fixture box at `scale` pixels per point.
  Widget makePage(int orientation, double scale, std::vector<Arg> extra = {}) {
    std::vector<Arg> args(6);
    // The resolution falls as the scale grows: scale 1 gives 72000, 1.5 gives 48000 and 2 gives
    // 36000, which doubles the pixels per point.
    long dpi = static_cast<long>(72000 / scale);
    XtSetArg(args[0], XtNlxdpi, dpi);
    XtSetArg(args[1], XtNlydpi, dpi);
    XtSetArg(args[2], XtNllx, kLlx);
    XtSetArg(args[3], XtNlly, kLly);
    XtSetArg(args[4], XtNurx, kUrx);
    XtSetArg(args[5], XtNury, kUry);
    Arg a;
    XtSetArg(a, XtNorientation, orientation);
    args.push_back(a);
    XtSetArg(a, XtNinterpreter, interp_path.c_str());
    args.push_back(a);
    XtSetArg(a, XtNbackground, WhitePixel(xdpy, 0));
    args.push_back(a);
    XtSetArg(a, XtNforeground, BlackPixel(xdpy, 0));
    args.push_back(a);
    // Appended last, so a resource named again by the caller, such as XtNinterpreter, takes the
    // place of the default set above.
    args.insert(args.end(), extra.begin(), extra.end());
    Widget w = XtCreateManagedWidget("page", quarnetWidgetClass, shell, args.data(), args.size());
    XtAddCallback(w, XtNmessageCallback, onMessage, this);
    XtAddCallback(w, XtNoutputCallback, onOutput, this);
    XtRealizeWidget(shell);
    // Realizing only asks for the window to be mapped. Reading pixels from a window that is not
    // viewable is an X error, so wait until the server reports it viewable.
    pump([&] {
      XWindowAttributes wa;
      return XGetWindowAttributes(xdpy, XtWindow(w), &wa) && wa.map_state == IsViewable;
    });
    return w;
  }

  // The text is copied into a string here, so the pointer need not stay valid after the callback.
  static void onMessage(Widget, XtPointer self, XtPointer msg) {
    static_cast<QuarnetTest *>(self)->messages.push_back(static_cast<const char *>(msg));
  }
  static void onOutput(Widget, XtPointer self, XtPointer text) {
    static_cast<QuarnetTest *>(self)->output += static_cast<const char *>(text);
  }

  // Processes one event, input or timer, or waits at most 10 ms for one.
  // Xt runs a due timer before any input, so ready events and input come
  // first, or on a slow machine our tick, always due again, would starve
  // the widget's pipe handlers.
  void processOne(XtInputMask mask) {
    // Asks only about the kinds of work the caller allows, without timers. If something is ready
    // it is handled alone, and the tick below is not touched.
    const XtInputMask ready = XtAppPending(app) & mask & ~XtIMTimer;
    if (ready) {
      XtAppProcessEvent(app, ready);
      return;
    }
    // Bounds the blocking call that follows: with nothing else to do, Xt wakes after 10 ms. A tick
    // still pending from an earlier call is reused, so they do not pile up.
    if (!tick) tick = XtAppAddTimeOut(app, 10, tickDone, &tick);
    XtAppProcessEvent(app, mask);
  }

  // Tests the condition before each step, so one that already holds returns at once without
  // handling events. With a condition that is always false it serves as a pause during which the
  // widget keeps working: pump(false, 300) runs for about 300 ms and returns false.
  bool pump(const std::function<bool()> &done, int timeout_ms = 15000) {
    long deadline = nowMs() + timeout_ms;
    while (!done()) {
      if (nowMs() > deadline) return false;
      processOne(XtIMAll);
    }
    return true;
  }

  // Waits for the next message; "" after the timeout.
  std::string nextMessage(int timeout_ms = 15000) {
    // Messages that came in during earlier pumping count too: with two stored and one consumed,
    // the second is returned at once. A call with a short timeout that expects "" therefore checks
    // that nothing unread is left and nothing more arrives.
    size_t seen = consumed;
    if (!pump([&] { return messages.size() > seen; }, timeout_ms)) return "";
    return messages[consumed++];
  }

  unsigned long rgbAt(Drawable d, int x, int y) {
    XImage *img = XGetImage(dpy, d, x, y, 1, 1, AllPlanes, ZPixmap);
    // A value with a non-zero top byte, which no 24-bit colour can equal, so a failed read shows
    // up as a mismatch.
    if (!img) return 0xdeadbeef;
    XColor c;
    c.pixel = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    XQueryColor(dpy, DefaultColormap(dpy, 0), &c);
    // XQueryColor gives 16 bits per channel and the high byte is kept: red 0, green 0xffff, blue 0
    // become 0x00ff00.
    return ((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8);
  }

  void expectMarks(Drawable d, int orientation, double scale, const Mark *marks, size_t n,
                   const std::string &what) {
    // Makes the server finish what xdpy has sent, such as a copy from a pixmap, before rgbAt reads
    // over the other connection.
    XSync(xdpy, False);
    for (size_t i = 0; i < n; i++) {
      int x, y;
      fixtureToWindow(orientation, marks[i].px, marks[i].py, scale, &x, &y);
      EXPECT_EQ(rgbAt(d, x, y), marks[i].rgb)
          << what << " orientation " << orientation << " mark " << i << " at " << x << "," << y;
    }
  }

  FILE *openDocument(const std::string &text, const std::string &name = "doc.ps") {
    writeFile(dir + "/" + name, text);
    return fopen((dir + "/" + name).c_str(), "r");
  }

  // A shell script as interpreter.
  std::string script(const std::string &name, const std::string &body) {
    std::string path = dir + "/" + name;
    writeFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
  }

  XtAppContext app = nullptr;
  // Id of the pending 10 ms timer, or 0 when none is armed.
  XtIntervalId tick = 0;
  Display *xdpy = nullptr;
  Widget shell = nullptr;
  std::string dir;
  // A member rather than a temporary, because makePage hands its character pointer to the widget.
  std::string interp_path = interpBinary();
  std::vector<std::string> messages;
  // Index of the first message that nextMessage has not handed out yet; it does not pass
  // messages.size().
  size_t consumed = 0;
  std::string output;
};

// Follows one interpreter through its states: not started, busy with a page, idle after "Page",
// busy again after QuarnetNextPage. Requests in the wrong state must be refused by returning
// False.
TEST_F(QuarnetTest, ProtocolAndStatesOverTwoPages) {
  Widget w = makePage(0, 1.0);
  Dimension width, height;
  XtVaGetValues(w, XtNwidth, &width, XtNheight, &height, nullptr);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 250);
  EXPECT_FALSE(QuarnetSendPS(w, nullptr, 0, 0, False));  // nothing started yet
  EXPECT_FALSE(QuarnetNextPage(w));

  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  FILE *fp = openDocument(fixtureDocument());
  ASSERT_TRUE(QuarnetSendPS(w, fp, 0, strlen(fixtureDocument()), True));
  EXPECT_TRUE(QuarnetIsBusy(w));
  EXPECT_TRUE(QuarnetIsInterpreterRunning(w));
  EXPECT_FALSE(QuarnetIsInterpreterReady(w));
  EXPECT_FALSE(QuarnetNextPage(w));  // busy, and no page reported yet

  ASSERT_EQ(nextMessage(), "Page") << output;
  Boolean running, idle, empty;
  QuarnetState(w, &running, &idle, &empty);
  // Idle means the page is finished, and empty that no text is waiting to be sent, while the
  // process itself lives on for the next page.
  EXPECT_TRUE(running && idle && empty);
  EXPECT_TRUE(QuarnetIsInterpreterReady(w));
  expectMarks(XtWindow(w), 0, 1.0, kPage1Marks, 4, "page 1");

  ASSERT_TRUE(QuarnetNextPage(w));
  EXPECT_TRUE(QuarnetIsBusy(w));
  EXPECT_FALSE(QuarnetNextPage(w));
  ASSERT_EQ(nextMessage(), "Page") << output;
  expectMarks(XtWindow(w), 0, 1.0, kPage2Marks, 2, "page 2");
  EXPECT_EQ(nextMessage(300), "");  // exactly one report each
}

TEST_F(QuarnetTest, NamedFileEndsWithDone) {
  writeFile(dir + "/doc.ps", fixtureDocument());
  std::string file = dir + "/doc.ps";
  Arg a;
  XtSetArg(a, XtNfilename, file.c_str());
  Widget w = makePage(180, 1.0, {a});
  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  EXPECT_FALSE(QuarnetSendPS(w, stdin, 0, 1, False));  // it reads the file itself
  ASSERT_EQ(nextMessage(), "Page") << output;
  expectMarks(XtWindow(w), 180, 1.0, kPage1Marks, 4, "page 1");
  ASSERT_TRUE(QuarnetNextPage(w));
  ASSERT_EQ(nextMessage(), "Page") << output;
  // Page 2 was the last one, so this request is accepted but leads to the end of the file,
  // reported as "Done" instead of another "Page".
  ASSERT_TRUE(QuarnetNextPage(w));
  ASSERT_EQ(nextMessage(), "Done") << output;
  Boolean running, idle;
  QuarnetState(w, &running, &idle, nullptr);
  EXPECT_FALSE(running);
  EXPECT_TRUE(idle);
  EXPECT_EQ(nextMessage(300), "");
  EXPECT_FALSE(QuarnetNextPage(w));
}

TEST_F(QuarnetTest, MarksInEveryOrientationIntoWindowAndBackingPixmap) {
  struct Case {
    int orientation;
    bool backing;
    double scale;
  } cases[] = {{0, false, 1}, {90, false, 1}, {180, false, 1.5}, {270, false, 1},
               {0, true, 1},  {90, true, 2},  {180, true, 1},    {270, true, 1}};
  for (const Case &c : cases) {
    std::string what = c.backing ? "backing pixmap" : "window";
    Arg a;
    XtSetArg(a, XtNuseBackingPixmap, c.backing);
    Widget w = makePage(c.orientation, c.scale, {a});
    QuarnetSetup(w);
    // Core marks a missing background pixmap with XtUnspecifiedPixmap, so this comparison tells
    // whether setup made one exactly when it was asked for.
    EXPECT_EQ(w->core.background_pixmap != XtUnspecifiedPixmap, c.backing) << what;
    QuarnetEnableInterpreter(w);
    ASSERT_TRUE(QuarnetSendPS(w, openDocument(fixtureDocument()), 0, strlen(fixtureDocument()), True));
    ASSERT_EQ(nextMessage(), "Page") << output;
    expectMarks(XtWindow(w), c.orientation, c.scale, kPage1Marks, 4, what);
    // With backing, the picture must be in the pixmap as well as on the screen, since either could
    // be right without the other.
    if (c.backing) expectMarks(w->core.background_pixmap, c.orientation, c.scale, kPage1Marks, 4, what);
    newShell();
  }
  EXPECT_EQ(output, "");
}

// The main view draws through its page pixmap: the first page finds none,
// makes one and asks for the page again; exposures copy it back.
Widget main_view;
std::string main_document;
// Reached through the redisplay pointer while the test waits for messages. It starts the
// interpreter afresh and sends the whole document again, so main_view and main_document must be
// set before the first page is reported.
void redisplayMain() {
  QuarnetEnableInterpreter(main_view);
  FILE *fp = fopen(main_document.c_str(), "r");
  QuarnetSendPS(main_view, fp, 0, strlen(fixtureDocument()), True);
}

TEST_F(QuarnetTest, MainViewRendersThroughPagePixmap) {
  Widget w = makePage(90, 1.0);
  main_view = w;
  // Must name the file that openDocument writes by default, because redisplayMain opens it by this
  // path.
  main_document = dir + "/doc.ps";
  QuarnetApplication a;
  memset(&a, 0, sizeof a);
  a.main_view = &main_view;
  a.redisplay = redisplayMain;
  QuarnetSetApplication(&a);
  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  QuarnetSendPS(w, openDocument(fixtureDocument()), 0, strlen(fixtureDocument()), True);
  ASSERT_EQ(nextMessage(), "Page") << output;  // into the window, then restarted
  ASSERT_EQ(nextMessage(), "Page") << output;  // into the page pixmap
  expectMarks(XtWindow(w), 90, 1.0, kPage1Marks, 4, "copied");
  // Zero width and height reach to the window's edges, and True asks for an Expose event. The
  // marks are wiped, so they can be seen again only if the widget redraws them.
  XClearArea(xdpy, XtWindow(w), 0, 0, 0, 0, True);
  pump([] { return false; }, 100);
  expectMarks(XtWindow(w), 90, 1.0, kPage1Marks, 4, "after expose");
  ASSERT_TRUE(QuarnetNextPage(w));
  ASSERT_EQ(nextMessage(), "Page") << output;
  expectMarks(XtWindow(w), 90, 1.0, kPage2Marks, 2, "page 2 copied");
}

TEST_F(QuarnetTest, SectionsReachInterpreterWithOneLineEndAndPadding) {
  std::string out = dir + "/received";
  std::string interp = script("catter", "cat > '" + out + "'\n");
  Arg a;
  XtSetArg(a, XtNinterpreter, interp.c_str());
  Widget w = makePage(0, 1.0, {a});
  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  writeFile(dir + "/text", "xxAAAyyBBB\n");
  FILE *fp = fopen((dir + "/text").c_str(), "r");
  // In "xxAAAyyBBB\n" the three letters A start at offset 2 and the B section, with its line end,
  // at offset 7 with length 4. The bytes between the sections must not be sent.
  ASSERT_TRUE(QuarnetSendPS(w, fp, 2, 3, False));   // "AAA", no line end
  ASSERT_TRUE(QuarnetSendPS(w, fp, 0, 0, False));   // dropped
  ASSERT_TRUE(QuarnetSendPS(w, fp, 7, 4, True));    // "BBB\n"
  // The first section gains a line end, the second has its own and gets no other, and the padding
  // of PEEK_SIZE line ends follows the last.
  std::string want = "AAA\nBBB\n" + std::string(PEEK_SIZE, '\n');
  pump([&] { return readFile(out).size() >= want.size(); }, 5000);
  EXPECT_EQ(readFile(out), want);
}

TEST_F(QuarnetTest, FullPipeLosesNeitherLineEndNorPadding) {
  // The reader waits, so the pipe fills and writes meet EAGAIN.
  std::string out = dir + "/received";
  std::string interp = script("slow", "sleep 1\ncat > '" + out + "'\n");
  Arg a;
  XtSetArg(a, XtNinterpreter, interp.c_str());
  Widget w = makePage(0, 1.0, {a});
  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  // Far more than a Linux pipe holds by default, 65536 bytes, so it cannot be written in one go
  // while the script sleeps.
  std::string big(300000, 'x');
  big[1000] = '\n';
  writeFile(dir + "/big", big);
  ASSERT_TRUE(QuarnetSendPS(w, fopen((dir + "/big").c_str(), "r"), 0, big.size(), True));
  // The text ends in 'x', so a line end has to be added after it, and then the padding.
  std::string want = big + "\n" + std::string(PEEK_SIZE, '\n');
  // Every check takes as long as on a loaded machine: the writes must go
  // on between the checks all the same.
  pump([&] {
    timespec slow = {0, 2 * 1000 * 1000};
    nanosleep(&slow, nullptr);
    return readFile(out).size() >= want.size();
  }, 30000);
  // Compared as a plain condition so that a failure prints two sizes rather than 300000
  // characters.
  EXPECT_TRUE(readFile(out) == want) << readFile(out).size() << " bytes of " << want.size();
  EXPECT_TRUE(messages.empty());
}

std::string password_value;
String password_ptr;
Boolean antialias_on;

TEST_F(QuarnetTest, ArgumentVectorAndEnvironment) {
  // Prints what it was given, then swallows its input. The expansion without a colon says "unset"
  // only when the variable is absent, so a variable set to nothing would be told apart.
  std::string interp = script("echoer",
                              "echo \"ARGS $*\"\nprintf 'PW %s\\n' \"${ZQ_PDF_PASSWORD-unset}\"\n"
                              "echo \"Q $QUARNET\"\nexec cat >/dev/null\n");
  // Without a file name the vector ends in "-" for standard input. A name starting with a dash
  // gets "./" in front so it is not taken for an option, and "-c quit" follows it. The name "-"
  // adds neither. The blanks and the tab around -dA and -dB only separate words.
  struct Case {
    const char *filename;
    const char *arguments;
    const char *password;
    bool antialias, quiet, safer;
    const char *args;  // what the interpreter is given
  } cases[] = {
      {nullptr, nullptr, nullptr, false, true, true,
       "ARGS -sDEVICE=x11 -dNOPROMPT -dNOPAUSE -dQUIET -P- -dSAFER -"},
      {"-doc.ps", " -dA\t-dB ", nullptr, false, false, false,
       "ARGS -sDEVICE=x11 -dNOPROMPT -dNOPAUSE -dNOSAFER -dA -dB ./-doc.ps -c quit"},
      {"-", nullptr, "se cr\\et$", true, true, false,
       "ARGS -sDEVICE=x11 -dTextAlphaBits=4 -dGraphicsAlphaBits=2 -dMaxBitmap=10000000 "
       "-dNOPLATFONTS -dNOPROMPT -dNOPAUSE -dQUIET -dNOSAFER"},
  };
  QuarnetApplication a;
  memset(&a, 0, sizeof a);
  // The addresses are installed once; the loop changes the variables behind them before each
  // interpreter starts.
  a.pdf_password = &password_ptr;
  a.antialias = &antialias_on;
  QuarnetSetApplication(&a);
  for (const Case &c : cases) {
    password_ptr = c.password;
    antialias_on = c.antialias;
    Arg args[6];
    XtSetArg(args[0], XtNinterpreter, interp.c_str());
    XtSetArg(args[1], XtNfilename, c.filename);
    XtSetArg(args[2], XtNarguments, c.arguments);
    XtSetArg(args[3], XtNquiet, c.quiet);
    XtSetArg(args[4], XtNsafer, c.safer);
    Widget w = makePage(0, 1.0, std::vector<Arg>(args, args + 5));
    QuarnetSetup(w);
    QuarnetEnableInterpreter(w);
    if (c.filename) {
      EXPECT_FALSE(QuarnetSendPS(w, stdin, 0, 10, False)) << c.filename;
    }
    // Drops anything the previous case left. Nothing from the new interpreter can be lost, since
    // its output arrives through the callback during pumping.
    output.clear();
    // The "Q" line is printed last, so once it is complete the other lines are there too.
    pump([&] { return output.find("Q ") != std::string::npos && output.back() == '\n'; }, 5000);
    // The added line end pins the end of the list, so a surplus argument at the end fails the
    // match.
    EXPECT_NE(output.find(std::string(c.args) + "\n"), std::string::npos) << output;
    EXPECT_NE(output.find(std::string("PW ") + (c.password ? c.password : "unset") + "\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("PDFPassword"), std::string::npos);
    // The variable must begin with the window id in decimal and hold nothing after it.
    EXPECT_NE(output.find("Q " + std::to_string(XtWindow(w)) + "\n"), std::string::npos) << output;
    newShell();
  }
}

// A page that reads a file of its own (in the build tree: the interpreter
// may read its temporary directory even in safe mode).
TEST_F(QuarnetTest, FilesAreReadOnlyWithSaferOff) {
  writeFile(dir + "/secret", "sesame");
  // Writing the path as a PostScript hex string avoids escaping characters such as parentheses;
  // "/" becomes 2f.
  std::string hex;
  for (unsigned char c : dir + "/secret") {
    char b[3];
    snprintf(b, sizeof b, "%02x", c);
    hex += b;
  }
  // Fills the page green if the six characters read are "sesame" and red if not, so the colour
  // tells whether the file's content came through.
  const std::string doc = "%!\n/f <" + hex + "> (r) file def\n"
                          "f 6 string readstring pop (sesame) eq { 0 1 0 } { 1 0 0 } ifelse\n"
                          "setrgbcolor 100 200 200 250 rectfill showpage\n";
  for (bool safer : {true, false}) {
    SCOPED_TRACE(safer ? "safer" : "not safer");
    Arg a;
    XtSetArg(a, XtNsafer, safer);
    Widget w = makePage(0, 1.0, {a});
    QuarnetSetup(w);
    QuarnetEnableInterpreter(w);
    output.clear();
    ASSERT_TRUE(QuarnetSendPS(w, openDocument(doc), 0, doc.size(), True));
    if (safer) {
      // The refused open is a PostScript error that stops the program before showpage, so no page
      // is reported and the run ends.
      EXPECT_EQ(nextMessage(), "Done") << output;
      EXPECT_NE(output.find("invalidfileaccess"), std::string::npos) << output;
    } else {
      ASSERT_EQ(nextMessage(), "Page") << output;
      XSync(xdpy, False);
      EXPECT_EQ(rgbAt(XtWindow(w), 100, 100), 0x00ff00UL) << output;
    }
    newShell();
  }
}

// An interpreter that neither reads its input nor watches the viewer must
// still go when the viewer is killed.
TEST_F(QuarnetTest, InterpreterGoesWithAKilledViewer) {
  const std::string pidfile = dir + "/pid", home = dir + "/home";
  mkdir(home.c_str(), 0755);
  // The pid is written under another name and then moved, so the test cannot read a half-written
  // file. With exec, sleep keeps the shell's pid, the one recorded.
  std::string interp = script("deaf", "echo $$ > '" + pidfile + ".new'\nmv '" + pidfile + ".new' '" +
                                          pidfile + "'\nexec sleep 300\n");
  writeFile(dir + "/doc.ps", fixtureDocument());
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // the orphan comes to us
  // Killed, the viewer leaves its scratch directory behind: in ours.
  pid_t zq = viewer_support::spawnZq(
      {"-xrm", "ZQ.gsInterpreter: " + interp, "-xrm", "ZQ.scratchDir: " + dir + "/", dir + "/doc.ps"},
      dir + "/err", home);
  ASSERT_TRUE(viewer_support::waitFor([&] { return !readFile(pidfile).empty(); }, 15000))
      << readFile(dir + "/err");
  const pid_t pid = atoi(readFile(pidfile).c_str());
  // SIGKILL gives the viewer no chance to stop its interpreter itself.
  kill(zq, SIGKILL);
  waitpid(zq, nullptr, 0);
  int st = 0;
  bool gone = viewer_support::waitFor([&] { return waitpid(pid, &st, WNOHANG) == pid; }, 5000);
  // Stops and reaps a survivor, which would otherwise sleep on for up to 300 seconds.
  if (!gone) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // Later tests must not adopt orphans as children.
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_TRUE(gone);
  // The wait status must show SIGTERM as the cause. If the process had to be killed above, st is
  // still 0 and this fails too.
  EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGTERM) << st;
}

TEST_F(QuarnetTest, KilledInterpreterFailsOnceAndANewOneStarts) {
  Widget w = makePage(0, 1.0);
  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  // Counts to 300 million before showing a page, so the interpreter is still busy when it is
  // killed after 300 ms.
  const char *slow = "%!\n0 1 1 300000000 { pop } for showpage\n";
  ASSERT_TRUE(QuarnetSendPS(w, openDocument(slow, "slow.ps"), 0, strlen(slow), True));
  pump([] { return false; }, 300);
  ASSERT_TRUE(QuarnetIsBusy(w));
  kill(reinterpret_cast<QuarnetWidget>(w)->quarnet.interpreter_pid, SIGKILL);
  EXPECT_EQ(nextMessage(), "Failed");
  EXPECT_EQ(nextMessage(500), "");
  EXPECT_FALSE(QuarnetIsBusy(w));
  // After a failure, text is refused until the interpreter is enabled again.
  EXPECT_FALSE(QuarnetSendPS(w, nullptr, 0, 1, False));

  QuarnetEnableInterpreter(w);
  ASSERT_TRUE(QuarnetSendPS(w, openDocument(fixtureDocument()), 0, strlen(fixtureDocument()), True));
  EXPECT_EQ(nextMessage(), "Page") << output;
}

// Messages still queued from an interpreter that was replaced: its "PAGE"
// must not end the new one's page (nor point NEXT at its gone window), a
// "DONE" of its start must not stop the new one.
TEST_F(QuarnetTest, LateMessagesOfAReplacedInterpreterAreIgnored) {
  Widget w = makePage(0, 1.0);
  auto *q = reinterpret_cast<QuarnetWidget>(w);
  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  ASSERT_TRUE(QuarnetSendPS(w, openDocument(fixtureDocument()), 0, strlen(fixtureDocument()), True));

  // The text is fed, but X events are left queued until the first page's
  // "PAGE" has arrived.
  struct Seek {
    // Carries the search into the event predicate below, which gets a single pointer, and brings
    // the result back.
    Atom type;
    Window window;
    bool found;
  } seek = {XInternAtom(xdpy, "PAGE", False), XtWindow(w), false};
  // Returning False for every event means that XCheckIfEvent looks through the queue but removes
  // nothing, so the "PAGE" stays there for later.
  auto peek = [](Display *, XEvent *ev, XPointer arg) -> Bool {
    Seek *s = reinterpret_cast<Seek *>(arg);
    if (ev->type == ClientMessage && ev->xclient.window == s->window &&
        ev->xclient.message_type == s->type)
      s->found = true;
    return False;
  };
  long deadline = nowMs() + 15000;
  while (!seek.found && nowMs() < deadline) {
    // Leaves out X events, so the widget's pipe handlers run and feed the text while no client
    // message is dispatched.
    processOne(XtIMTimer | XtIMAlternateInput);
    // Reads what has arrived on the connection into Xlib's queue, where the predicate can see it,
    // without taking anything out.
    XEventsQueued(xdpy, QueuedAfterReading);
    XEvent ev;
    XCheckIfEvent(xdpy, &ev, peek, reinterpret_cast<XPointer>(&seek));
  }
  ASSERT_TRUE(seek.found) << output;
  const unsigned long old_generation = q->quarnet.generation;
  EXPECT_NE(old_generation, 0u);

  // From here the queued "PAGE" belongs to a replaced interpreter, and the generation number has
  // moved on.
  QuarnetEnableInterpreter(w);  // a new one, given no text yet
  EXPECT_NE(q->quarnet.generation, old_generation);
  XEvent done;
  memset(&done, 0, sizeof done);
  done.xclient.type = ClientMessage;
  done.xclient.window = XtWindow(w);
  done.xclient.message_type = XInternAtom(xdpy, "DONE", False);
  done.xclient.format = 32;
  // The forged message names the current mwin, so only the old generation in the second field
  // marks it as late.
  done.xclient.data.l[0] = static_cast<long>(q->quarnet.mwin);
  done.xclient.data.l[1] = static_cast<long>(old_generation);
  // With an empty event mask the server delivers the event to the client that created the window,
  // which is the widget's own connection.
  XSendEvent(xdpy, XtWindow(w), False, 0, &done);
  // This wait dispatches both the queued "PAGE" and the forged "DONE"; neither may produce a
  // message or change the state.
  EXPECT_EQ(nextMessage(500), "") << output;
  EXPECT_TRUE(QuarnetIsBusy(w));
  EXPECT_TRUE(QuarnetIsInterpreterRunning(w));

  ASSERT_TRUE(QuarnetSendPS(w, openDocument(fixtureDocument()), 0, strlen(fixtureDocument()), True));
  ASSERT_EQ(nextMessage(), "Page") << output;
  // Page 2 can appear only if the request reaches the new interpreter, which a window taken from
  // the late "PAGE" would have prevented.
  ASSERT_TRUE(QuarnetNextPage(w));
  ASSERT_EQ(nextMessage(), "Page") << output;
  expectMarks(XtWindow(w), 0, 1.0, kPage2Marks, 2, "page 2 of the new interpreter");
}

TEST_F(QuarnetTest, MissingInterpreterReportsThroughOutput) {
  Arg a;
  XtSetArg(a, XtNinterpreter, "/nonexistent/zq-nothing");
  Widget w = makePage(0, 1.0, {a});
  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  EXPECT_EQ(nextMessage(), "Failed");
  // The reason for the failed start comes through the output callback, the same way as an
  // interpreter's own text.
  EXPECT_NE(output.find("Exec of /nonexistent/zq-nothing failed: No such file or directory"),
            std::string::npos)
      << output;
}

TEST_F(QuarnetTest, InterpreterIgnoringTermIsKilled) {
  std::string interp = script("stubborn", "trap '' TERM\nwhile :; do sleep 1; done\n");
  Arg a;
  XtSetArg(a, XtNinterpreter, interp.c_str());
  Widget w = makePage(0, 1.0, {a});
  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  // Gives the shell time to install its trap; before that, SIGTERM would end it and the test would
  // prove nothing.
  pump([] { return false; }, 200);
  long start = nowMs();
  // Timed without pumping, so the call itself must get rid of the process and return within three
  // seconds.
  QuarnetDisableInterpreter(w);
  EXPECT_LT(nowMs() - start, 3000);
  EXPECT_FALSE(QuarnetIsInterpreterRunning(w));
}

TEST_F(QuarnetTest, SetValuesMarksChangesAndComputesPreferredSize) {
  Widget w = makePage(0, 1.0);
  QuarnetSetup(w);
  auto *q = reinterpret_cast<QuarnetWidget>(w);
  EXPECT_FALSE(q->quarnet.changed);
  XtVaSetValues(w, XtNwidth, 300, nullptr);  // size only
  EXPECT_FALSE(q->quarnet.changed);
  // Moving the left edge widens the box by 100 points and leaves its height alone, hence the 250
  // below.
  XtVaSetValues(w, XtNllx, kLlx - 100, nullptr);
  EXPECT_TRUE(q->quarnet.changed);
  Dimension pw, ph;
  XtVaGetValues(w, XtNpreferredWidth, &pw, XtNpreferredHeight, &ph, nullptr);
  EXPECT_EQ(ph, 250);
  XtVaSetValues(w, XtNorientation, 90, XtNlxdpi, 36000L, XtNlydpi, 36000L, nullptr);
  XtVaGetValues(w, XtNpreferredWidth, &pw, XtNpreferredHeight, &ph, nullptr);
  // At 36000 a point takes two pixels, and a quarter turn makes the height the width: 250 * 2 =
  // 500.
  EXPECT_EQ(pw, 500);
  long l;
  XtVaGetValues(w, XtNlxdpi, &l, nullptr);
  // The resolution reads back as 0 although 36000 was just set; callers cannot use it to learn the
  // current value.
  EXPECT_EQ(l, 0);
}

TEST_F(QuarnetTest, PaletteConverter) {
  // No page widget is created in this test, so the class is initialised by hand to have its
  // converter registered.
  XtInitializeWidgetClass(quarnetWidgetClass);
  XrmValue from, to;
  XtPalette p;
  for (auto c : {std::make_pair("MonoChrome", XtPaletteMonochrome),
                 std::make_pair("grayscale", XtPaletteGrayscale), std::make_pair("COLOR", XtPaletteColor)}) {
    from.addr = const_cast<char *>(c.first);
    // The size counts the terminating null, as Xt expects for strings; "purple" below is 6 + 1 =
    // 7.
    from.size = strlen(c.first) + 1;
    to.addr = reinterpret_cast<XPointer>(&p);
    // Set anew for each conversion, because XtConvertAndStore writes the size of its result into
    // the same field.
    to.size = sizeof p;
    ASSERT_TRUE(XtConvertAndStore(shell, XtRString, &from, XtRPalette, &to)) << c.first;
    EXPECT_EQ(p, c.second);
  }
  from.addr = const_cast<char *>("purple");
  from.size = 7;
  to.addr = reinterpret_cast<XPointer>(&p);
  to.size = sizeof p;
  EXPECT_FALSE(XtConvertAndStore(shell, XtRString, &from, XtRPalette, &to));
}

TEST_F(QuarnetTest, TooManyArgumentsEndTheProgram) {
  // Interpreter, device, two fixed options, quiet and two safer words take
  // seven entries; 91 more words bring the count to 98.
  auto words = [](int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "-dW" + std::to_string(i) + " ";
    return s;
  };
  std::string interp = script("idle", "exec cat >/dev/null\n");
  // 7 + 90 = 97 entries are still accepted, and one word more reaches the limit, so the pair pins
  // the exact boundary.
  std::string ok = words(90), bad = words(91);
  Arg args[2];
  XtSetArg(args[0], XtNinterpreter, interp.c_str());
  XtSetArg(args[1], XtNarguments, ok.c_str());
  Widget w = makePage(0, 1.0, std::vector<Arg>(args, args + 2));
  QuarnetSetup(w);
  QuarnetEnableInterpreter(w);
  EXPECT_TRUE(QuarnetIsInterpreterRunning(w));
  QuarnetDisableInterpreter(w);
  XtVaSetValues(w, XtNarguments, bad.c_str(), nullptr);
  // In a child of our own: a death test would hand its pipe to the X server
  // it starts, and wait for that server forever.
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  // The child gets a copy of unwritten stdio buffers and would print them a second time if it ends
  // through exit.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], 2);
    QuarnetEnableInterpreter(w);
    // Reached only if the call returns; the status differs from the expected 1, so the check below
    // fails.
    _exit(99);
  }
  // Without this the parent would itself keep the pipe open for writing, and the read loop would
  // not see its end.
  close(err[1]);
  std::string text;
  char buf[256];
  ssize_t n;
  while ((n = read(err[0], buf, sizeof buf)) > 0) text.append(buf, n);
  close(err[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
  // An exact comparison, so anything else the child writes to standard error also fails the test.
  EXPECT_EQ(text, "Too many arguments to interpreter.\n");
}

}  // namespace
