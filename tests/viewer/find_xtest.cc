/*
 * find_xtest.cc: finding text and copying it, in the viewer started
 * inside the test process with the real interpreter: the keys of the
 * main window and of the Find dialog, the page a match takes the view
 * to, the highlight over the word's own pixels in portrait and
 * landscape, in a PostScript and a PDF document, the case rule, the
 * locator, "not found", and Copy Text read back with xclip.
 */
#include "support/xserver.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "base/file.h"
#include "settings/cmdline.h"
#include "settings/session.h"
#include "jobs/process.h"
#include "pageview/QuarnetP.h"
#include "support/viewer_support.h"
#include "menus/zoom.h"
#include "viewer/callbacks.h"
#include "viewer/find.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/note.h"
#include "viewer/viewer_docs.h"
#include "viewer/viewer_start.h"

ZQ_XAW_BEGIN
#include <X11/ShellP.h>
#include <X11/keysym.h>
ZQ_XAW_END

namespace {

using viewer_start::labelOf;
using viewer_start::pump;

// Three pages with one word each where the page can be told from the
// others: "Alpha", then "zebra" small at the top left, then "Zebra" big
// at the bottom right.
std::string wordsDocument(bool descend = false) {
  std::string s =
      std::string("%!PS-Adobe-3.0\n%%BoundingBox: 0 0 612 792\n%%Pages: 3\n%%PageOrder: ") +
      (descend ? "Descend" : "Ascend") + "\n"
      "%%EndComments\n%%BeginProlog\n/w { exch findfont exch scalefont setfont moveto show } "
      "bind def\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n";
  const char *pages[] = {"(Alpha) 100 500 /Helvetica 30 w",
                         "(zebra) 90 640 /Helvetica 28 w",
                         "(Zebra) 330 150 /Times-Roman 40 w"};
  for (int i = 0; i < 3; i++) {
    s += "%%Page: " + std::to_string(i + 1) + " " + std::to_string(i + 1) + "\n";
    s += pages[i];
    s += "\nshowpage\n";
  }
  return s + "%%Trailer\n%%EOF\n";
}

struct Box {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
  void add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool contains(const Box &b) const { return x0 <= b.x0 && y0 <= b.y0 && x1 >= b.x1 && y1 >= b.y1; }
  long area() const { return empty() ? 0 : long(x1 - x0 + 1) * (y1 - y0 + 1); }
};

class FindTest : public viewer_support::DirTest {
 protected:
  FindTest() : DirTest("find") {}

  void TearDown() override {
    // The extraction job and its directory go with the document.
    find_documentChanged();
    // The viewer's own temporary files stay while its document is shown.
    if (zq_filename_dsc) unlink(zq_filename_dsc);
    if (zq_filename_unc) unlink(zq_filename_unc);
    clean_safe_tempdir();
    for (auto &n : viewer_support::listDir(scratch)) ADD_FAILURE() << "left behind: " << n;
    DirTest::TearDown();
  }

  bool start(const std::string &file) {
    scratch = dir + "/scratch";
    mkdir(scratch.c_str(), 0700);
    std::string ad = dir + "/test.ad";
    writeFile(ad, "ZQ.scratchDir: " + scratch + "/\nZQ.autoCenter: False\n");
    return viewer_start::start({"--ad=" + ad, file}, home,
                               viewer_start::countMainPages) &&
           viewer_start::waitDrawn();
  }

  static QuarnetPart &pagePart() { return reinterpret_cast<QuarnetWidget>(page)->quarnet; }

  // A key in window `w` as a focused window gets it.
  void keyIn(Widget w, KeySym keysym, unsigned state = 0) {
    ASSERT_TRUE(w && XtIsRealized(w));
    XKeyEvent ev = viewer_launch::keyEvent(zq_display, XtWindow(w), keysym, state);
    XSendEvent(zq_display, ev.window, True, KeyPressMask, reinterpret_cast<XEvent *>(&ev));
    ev.type = KeyRelease;
    XSendEvent(zq_display, ev.window, True, KeyReleaseMask, reinterpret_cast<XEvent *>(&ev));
    XFlush(zq_display);
    pump([] { return false; }, 30);
  }
  void key(KeySym keysym, unsigned state = 0) {
    keyIn(XtNameToWidget(toplevel, "control"), keysym, state);
  }

  static Widget findShell() {
    Widget w = XtNameToWidget(toplevel, "findPopup");
    return w;
  }
  static bool findShown() {
    Widget s = findShell();
    return s && reinterpret_cast<ShellWidget>(s)->shell.popped_up;
  }
  static Widget findField() { return XtNameToWidget(findShell(), "*find_text"); }

  // Opens the dialog with "/", types `text` and presses Return (Shift+
  // Return when `backward`).
  void findWithDialog(const std::string &text, bool backward = false) {
    key(XK_slash);
    ASSERT_TRUE(pump(findShown));
    Widget f = findField();
    ASSERT_NE(f, nullptr);
    XtVaSetValues(f, "string", text.c_str(), nullptr);
    keyIn(f, XK_Return, backward ? ShiftMask : 0);
  }

  // Waits until page `want` (display index) is shown, drawn and
  // highlighted.
  bool reachedHighlighted(int want) {
    return pump(
        [want] {
          return current_page == want && !QuarnetIsBusy(page) && zq_pending_page_request == -1 &&
                 pagePart().num_highlights > 0 && pagePart().highlights_drawn;
        },
        20000);
  }

  // What the page view shows (the page window may reach beyond the
  // screen, where it cannot be read).
  static XImage *grabPage(Widget view = nullptr) {
    if (!view) view = viewClip;
    XSync(zq_display, False);
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates(zq_display, XtWindow(view), DefaultRootWindow(zq_display), 0, 0, &rx,
                          &ry, &child);
    const int sw = DisplayWidth(zq_display, DefaultScreen(zq_display));
    const int sh = DisplayHeight(zq_display, DefaultScreen(zq_display));
    const int w = std::min<int>(view->core.width, sw - std::max(rx, 0));
    const int h = std::min<int>(view->core.height, sh - std::max(ry, 0));
    if (w <= 0 || h <= 0 || rx < 0 || ry < 0) return nullptr;
    return XGetImage(zq_display, XtWindow(view), 0, 0, static_cast<unsigned>(w),
                     static_cast<unsigned>(h), AllPlanes, ZPixmap);
  }
  static bool dark(unsigned long p) {
    return ((p >> 16) & 0xff) < 100 && ((p >> 8) & 0xff) < 100 && (p & 0xff) < 100;
  }

  // With the page highlighted now: the pixels that change when the
  // highlights go (Escape) must cover every dark pixel of the plain page
  // (the word is all there is on it), and not much more.
  void expectHighlightCoversWord(const char *what, Widget pw = nullptr) {
    SCOPED_TRACE(what);
    if (!pw) pw = page;
    Widget view = XtParent(XtParent(pw));  // the clip around the page
    QuarnetPart &part = reinterpret_cast<QuarnetWidget>(pw)->quarnet;
    XImage *lit = grabPage(view);
    ASSERT_NE(lit, nullptr);
    key(XK_Escape);
    ASSERT_TRUE(pump([&] { return part.num_highlights == 0; }));
    XImage *plain = grabPage(view);
    ASSERT_NE(plain, nullptr);
    // Only the page itself counts, not the view around it.
    Window child;
    int px = 0, py = 0;
    XTranslateCoordinates(zq_display, XtWindow(pw), XtWindow(view), 0, 0, &px, &py, &child);
    Box changed, word;
    for (int y = std::max(0, py); y < std::min<int>(plain->height, py + pw->core.height); y++)
      for (int x = std::max(0, px); x < std::min<int>(plain->width, px + pw->core.width); x++) {
        const unsigned long p = XGetPixel(plain, x, y);
        if (XGetPixel(lit, x, y) != p) changed.add(x, y);
        if (dark(p)) word.add(x, y);
      }
    if (getenv("FIND_DUMP")) {
      FILE *f = fopen(getenv("FIND_DUMP"), "w");
      fprintf(f, "P6 %d %d 255\n", plain->width, plain->height);
      for (int y = 0; y < plain->height; y++)
        for (int x = 0; x < plain->width; x++) {
          unsigned long p = XGetPixel(plain, x, y);
          fputc((p >> 16) & 255, f); fputc((p >> 8) & 255, f); fputc(p & 255, f);
        }
      fclose(f);
    }
    XDestroyImage(lit);
    XDestroyImage(plain);
    ASSERT_FALSE(word.empty()) << "no word drawn";
    ASSERT_FALSE(changed.empty()) << "no highlight";
    EXPECT_TRUE(changed.contains(word))
        << "highlight " << changed.x0 << "," << changed.y0 << " - " << changed.x1 << ","
        << changed.y1 << " word " << word.x0 << "," << word.y0 << " - " << word.x1 << ","
        << word.y1;
    EXPECT_LT(changed.area(), 3 * word.area()) << "highlight far larger than the word";
  }

  std::string locatorText() { return find_locatorText(); }

  std::string scratch;
};

// Runs `argv` while the main loop goes on (the program may be talking to
// us); returns its standard output, or "<failed>".
std::string runPumping(const std::vector<std::string> &argv, const std::string &outfile) {
  pid_t pid = fork();
  if (pid == 0) {
    FILE *f = freopen(outfile.c_str(), "w", stdout);
    (void)f;
    std::vector<char *> av;
    for (auto &a : argv) av.push_back(const_cast<char *>(a.c_str()));
    av.push_back(nullptr);
    execvp(av[0], av.data());
    _exit(127);
  }
  int status = -1;
  bool ended = pump([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return "<failed>";
  }
  std::string out;
  if (FILE *f = fopen(outfile.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
  }
  unlink(outfile.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "<failed>";
}

TEST_F(FindTest, PostScriptMatchesCaseRuleKeysAndHighlightInTwoOrientations) {
  ASSERT_TRUE(start(writeDoc("words.ps", wordsDocument())));
  ASSERT_EQ(current_page, 0);

  // Lower case finds both, from the page shown on.
  findWithDialog("zebra");
  ASSERT_TRUE(reachedHighlighted(1));
  EXPECT_EQ(pagePart().num_highlights, 1);
  EXPECT_TRUE(pump([&] { return locatorText() == "1 of 2, page 2"; })) << locatorText();

  // Return again in the dialog goes on; the dialog goes with Escape and
  // "n" goes on from there, round to the first match again.
  keyIn(findField(), XK_Return);
  ASSERT_TRUE(reachedHighlighted(2));
  EXPECT_EQ(locatorText(), "2 of 2, page 3");
  keyIn(findField(), XK_Escape);
  ASSERT_TRUE(pump([] { return !findShown(); }));
  key(XK_n);
  ASSERT_TRUE(reachedHighlighted(1));
  // F3 forward, Shift+F3 back.
  key(XK_F3);
  ASSERT_TRUE(reachedHighlighted(2));
  key(XK_F3, ShiftMask);
  ASSERT_TRUE(reachedHighlighted(1));

  expectHighlightCoversWord("portrait");

  // Without highlights "n" starts from the page shown: its own match.
  // Landscape: highlighted where the word now is.
  key(XK_n);
  ASSERT_TRUE(reachedHighlighted(1));
  key(XK_8);
  ASSERT_TRUE(pump([] { return page->core.width > page->core.height; }));
  ASSERT_TRUE(reachedHighlighted(1));
  expectHighlightCoversWord("landscape");

  // An upper-case letter makes the case count: only "Zebra" on page 3,
  // from page 1 too (Shift+Return searches backward, round the end).
  key(XK_Home);
  ASSERT_TRUE(pump([] { return current_page == 0 && !QuarnetIsBusy(page); }));
  findWithDialog("Zebra", true);
  ASSERT_TRUE(reachedHighlighted(2));
  EXPECT_TRUE(pump([&] { return locatorText() == "1 of 1, page 3"; })) << locatorText();
  keyIn(findField(), XK_Return);
  ASSERT_TRUE(reachedHighlighted(2));

  // Nothing found: said in the note popup; the view stays.
  findWithDialog("ZEBRA");
  ASSERT_TRUE(pump([] { return note_isVisible(); }));
  EXPECT_NE(labelOf(notepopup, "*message").find("Not found: ZEBRA"), std::string::npos);
  EXPECT_EQ(current_page, 2);
}

TEST_F(FindTest, PdfMatchOnLaterPageIsHighlightedOverTheWord) {
  const std::string ps = writeDoc("words.ps", wordsDocument());
  const std::string pdf = dir + "/words.pdf";
  const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile='" +
                          pdf + "' '" + ps + "' >/dev/null 2>&1";
  ASSERT_EQ(system(cmd.c_str()), 0);
  ASSERT_TRUE(start(pdf));
  ASSERT_NE(zq_filename_dsc, nullptr);
  findWithDialog("zebra");
  ASSERT_TRUE(reachedHighlighted(1));
  keyIn(findField(), XK_Escape);
  ASSERT_TRUE(pump([] { return !findShown(); }));
  expectHighlightCoversWord("pdf portrait");
  key(XK_n);
  ASSERT_TRUE(reachedHighlighted(1));
  key(XK_n);
  ASSERT_TRUE(reachedHighlighted(2));
  key(XK_8);
  ASSERT_TRUE(pump([] { return page->core.width > page->core.height; }));
  ASSERT_TRUE(reachedHighlighted(2));
  expectHighlightCoversWord("pdf landscape");
}

TEST_F(FindTest, CopyTextPutsTheWordsOfTheRectangleOnBothSelections) {
  std::string s =
      "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 612 792\n%%Pages: 1\n%%EndComments\n"
      "%%Page: 1 1\n/Helvetica findfont 20 scalefont setfont\n"
      "72 700 moveto (left top) show 72 670 moveto (second line) show\n"
      "400 100 moveto (far away) show\nshowpage\n%%EOF\n";
  ASSERT_TRUE(start(writeDoc("copy.ps", s)));
  // The rectangle around the two lines at the top left, in PostScript
  // points, made into the window rectangle the magnifier would give.
  QuarnetReturnStruct a;
  QuarnetGetAreaOfBB(page, 60, 660, 300, 730, &a);
  QuarnetReturnStruct r;
  QuarnetGetBBofArea(page, a.psx, a.psy, a.psx + a.width - 1, a.psy + a.height - 1, &r);
  find_copyText(page, &r);
  const std::string out = dir + "/xclip.out";
  std::string got;
  ASSERT_TRUE(pump(
      [&] {
        got = runPumping({"xclip", "-o", "-selection", "clipboard"}, out);
        return got != "<failed>";
      },
      20000));
  EXPECT_EQ(got, "left top\nsecond line");
  EXPECT_EQ(runPumping({"xclip", "-o", "-selection", "primary"}, out), "left top\nsecond line");
  EXPECT_EQ(runPumping({"xclip", "-o", "-selection", "clipboard", "-t", "STRING"}, out),
            "left top\nsecond line");
  std::string targets = runPumping({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, out);
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
}

// A document made by groff: its second page's word is found and
// highlighted where it is drawn.
TEST_F(FindTest, GroffDocumentWordOnTheSecondPage) {
  const std::string ps = dir + "/groff.ps";
  const std::string cmd = "printf 'Some text on the first page of a groff document.\\n.bp\\n"
                          "findme\\n' | groff -Tps > '" + ps + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
  ASSERT_TRUE(start(ps));
  ASSERT_NE(toc_text, nullptr);
  findWithDialog("FindMe");  // upper case: no match
  ASSERT_TRUE(pump([] { return note_isVisible(); }));
  EXPECT_EQ(current_page, 0);
  cb_popdownNotePopup(nullptr, nullptr, nullptr);
  XtVaSetValues(findField(), "string", "findme", nullptr);
  keyIn(findField(), XK_Return);
  ASSERT_TRUE(reachedHighlighted(1));
  keyIn(findField(), XK_Escape);
  ASSERT_TRUE(pump([] { return !findShown(); }));
  expectHighlightCoversWord("groff");
}

// A zoom window of the page with the match shows the match highlighted
// at its own scale.
TEST_F(FindTest, ZoomWindowOfTheMatchPageIsHighlightedToo) {
  ASSERT_TRUE(start(writeDoc("words.ps", wordsDocument())));
  findWithDialog("zebra");
  ASSERT_TRUE(reachedHighlighted(1));
  keyIn(findField(), XK_Escape);
  ASSERT_TRUE(pump([] { return !findShown(); }));
  // Twice the main view's scale, around the word.
  QuarnetReturnStruct r;
  memset(&r, 0, sizeof r);
  r.psx = 60;
  r.psy = 600;
  r.width = 200;
  r.height = 100;
  r.xdpi = reinterpret_cast<QuarnetWidget>(page)->quarnet.xdpi / 2;
  r.ydpi = reinterpret_cast<QuarnetWidget>(page)->quarnet.ydpi / 2;
  zoom_createZoom(page, &r);
  Widget zshell = XtNameToWidget(toplevel, "zoomPopup");
  ASSERT_NE(zshell, nullptr);
  Widget zpage = XtNameToWidget(zshell, "*page");
  ASSERT_NE(zpage, nullptr);
  QuarnetPart &z = reinterpret_cast<QuarnetWidget>(zpage)->quarnet;
  ASSERT_TRUE(pump([&] { return !QuarnetIsInterpreterRunning(zpage) && z.highlights_drawn; }, 20000));
  pump([] { return false; }, 200);
  expectHighlightCoversWord("zoom window", zpage);
  XtDestroyWidget(zshell);
  pump([] { return false; }, 100);
}

TEST_F(FindTest, DescendingDocumentsCountPagesFromTheEnd) {
  ASSERT_TRUE(start(writeDoc("down.ps", wordsDocument(true))));
  // Display page 1 is the last page of the file, "Zebra"; "Alpha", first
  // in the file, is display page 3.
  findWithDialog("Alpha");
  ASSERT_TRUE(reachedHighlighted(2));
  EXPECT_TRUE(pump([&] { return locatorText() == "1 of 1, page 3"; })) << locatorText();
  keyIn(findField(), XK_Escape);
  key(XK_Escape);
  key(XK_Home);
  ASSERT_TRUE(pump([] { return current_page == 0 && !QuarnetIsBusy(page); }));
  key(XK_n);
  ASSERT_TRUE(reachedHighlighted(2));
}

// A long document: the viewer answers keys while the extraction runs, and
// the job with its files goes when another document is opened.
TEST_F(FindTest, ExtractionRunsInTheBackgroundAndEndsWithTheDocument) {
  std::string s = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 612 792\n%%Pages: 4000\n%%EndComments\n"
                  "%%BeginProlog\n/Helvetica findfont 10 scalefont setfont\n%%EndProlog\n";
  for (int p = 1; p <= 4000; p++) {
    s += "%%Page: " + std::to_string(p) + " " + std::to_string(p) + "\n";
    for (int l = 0; l < 20; l++)
      s += "72 " + std::to_string(700 - 20 * l) + " moveto (line " + std::to_string(l) +
           " of a long document page " + std::to_string(p) + ") show\n";
    if (p == 4000) s += "300 100 moveto (needle) show\n";
    s += "showpage\n";
  }
  s += "%%EOF\n";
  const std::string other = writeDoc("other.ps", wordsDocument());
  ASSERT_TRUE(start(writeDoc("long.ps", s)));
  findWithDialog("needle");
  keyIn(findField(), XK_Escape);
  ASSERT_NE(gpd, nullptr) << "no extraction job";
  const pid_t job = gpd->pid;
  // Keys work while the search waits for the last page.
  key(XK_Next);
  ASSERT_TRUE(pump([] { return current_page == 1 && !QuarnetIsBusy(page); }));
  ASSERT_FALSE(text_extractionDone()) << "the document was extracted too fast to tell";
  bool has_dir = false;
  for (auto &n : viewer_support::listDir(scratch)) has_dir |= n.compare(0, 8, "zq_text.") == 0;
  EXPECT_TRUE(has_dir);
  ASSERT_TRUE(viewer_start::openDocument(other));
  EXPECT_NE(kill(job, 0), 0) << "the extraction outlived its document";
  EXPECT_EQ(gpd, nullptr);
  for (auto &n : viewer_support::listDir(scratch)) EXPECT_NE(n.compare(0, 8, "zq_text."), 0) << n;
  EXPECT_EQ(locatorText(), "");
}

}  // namespace
