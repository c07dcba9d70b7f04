/*
 * ahead.cc: the page likely wanted next, drawn off screen by a page
 * widget of its own (see ahead.h).
 */
#include "viewer/ahead.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

ZQ_XAW_BEGIN
#include <X11/Shell.h>
#include <X11/Xaw3d/Xaw3dP.h>
ZQ_XAW_END

#include "document/ps.h"
#include "pageview/Quarnet.h"
#include "settings/main_resources.h"
#include "settings/session.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/page_params.h"

namespace {

// The widget draws; its shell, never popped up, keeps it off the screen.
Widget shell = nullptr;
Widget view = nullptr;

// The document shown: its number, counted up at every set-up, and our own
// open file description of it, so that reading its pages does not move
// the main view's reading position.
unsigned long document_serial = 1;
FILE *file = nullptr;
unsigned long file_serial = 0;
unsigned long interpreter_serial = 0;  // document the running interpreter has the header of

// What the widget holds.  Drawing: it draws `job_page`; Ready: it has
// drawn it (and waits at it); Idle: nothing usable.
enum State { Idle, Drawing, Ready };
State state = Idle;
int job_page = -1;
unsigned long job_serial = 0;
bool job_printed = false;  // the interpreter printed something meanwhile

// The pages asked for last and before it, for the direction of reading.
int last_shown = -1, before_shown = -1;

int pages_shown = 0;
XtIntervalId soon = 0;  // the next choice is due
int failures = 0;  // interpreter ends without a page, since the last page drawn
const int kMaxFailures = 2;

bool enabled() { return app_res.draw_ahead && !zq_exiting; }

void dropFile() {
  if (file) fclose(file);
  file = nullptr;
  file_serial = 0;
}

// Forgets what was drawn and stops the interpreter.
void drop() {
  state = Idle;
  job_page = -1;
  if (view) QuarnetDisableInterpreter(view);
  interpreter_serial = 0;
}

void onMessage(Widget, XtPointer, XtPointer call_data) {
  const char *message = static_cast<const char *>(call_data);
  if (!message) return;
  if (!strcmp(message, QUARNET_REPORT_PAGE)) {
    if (state == Drawing) state = Ready;
    failures = 0;
    // The reader may have moved on while it drew.
    if (page && !QuarnetIsBusy(page)) ahead_pageShown();
  } else if (!strcmp(message, QUARNET_REPORT_BADALLOC)) {
    failures = kMaxFailures;
    drop();
  } else {
    // "Done" or "Failed": the interpreter has gone; the page is not drawn.
    ++failures;
    state = Idle;
    job_page = -1;
    interpreter_serial = 0;
  }
}

void onOutput(Widget, XtPointer, XtPointer) {
  if (state != Idle) job_printed = true;
}

void onDestroy(Widget, XtPointer, XtPointer) {
  view = nullptr;
  shell = nullptr;
  state = Idle;
}

bool makeWidget() {
  if (view) return true;
  if (!toplevel || !XtIsRealized(toplevel) || !page) return false;
  Arg args[5];
  Cardinal n = 0;
  XtSetArg(args[n], XtNallowShellResize, True); ++n;
  XtSetArg(args[n], XtNwidth, XtWidth(page)); ++n;
  XtSetArg(args[n], XtNheight, XtHeight(page)); ++n;
  shell = XtCreatePopupShell("drawAheadShell", overrideShellWidgetClass, toplevel, args, n);
  n = 0;
  XtSetArg(args[n], XtNwidth, XtWidth(page)); ++n;
  XtSetArg(args[n], XtNheight, XtHeight(page)); ++n;
  XtSetArg(args[n], XtNuseBackingPixmap, True); ++n;
  // When both draw, the page asked for comes first.
  XtSetArg(args[n], XtNniceness, 10); ++n;
  view = XtCreateManagedWidget("drawAhead", quarnetWidgetClass, shell, args, n);
  XtAddCallback(view, XtNmessageCallback, onMessage, nullptr);
  XtAddCallback(view, XtNoutputCallback, onOutput, nullptr);
  XtAddCallback(view, XtNdestroyCallback, onDestroy, nullptr);
  XtRealizeWidget(shell);
  return true;
}

// Gives the widget the main view's look and size, and publishes them; a
// change stops its interpreter.
void copyLook() {
  int orientation = 0, llx = 0, lly = 0, urx = 0, ury = 0, lm = 0, bm = 0, rm = 0, tm = 0;
  int palette = 0;
  Pixel fg = 0, bg = 0;
  String interpreter = nullptr, arguments = nullptr;
  Boolean quiet = True, safer = True, safe_dir = True;
  XtVaGetValues(page, XtNorientation, &orientation, XtNllx, &llx, XtNlly, &lly, XtNurx, &urx,
                XtNury, &ury, XtNleftMargin, &lm, XtNbottomMargin, &bm, XtNrightMargin, &rm,
                XtNtopMargin, &tm, XtNpalette, &palette, XtNforeground, &fg, XtNbackground, &bg,
                XtNinterpreter, &interpreter, XtNarguments, &arguments, XtNquiet, &quiet,
                XtNsafer, &safer, XtNsafeDir, &safe_dir, nullptr);
  XtVaSetValues(view, XtNorientation, orientation, XtNllx, llx, XtNlly, lly, XtNurx, urx, XtNury,
                ury, XtNleftMargin, lm, XtNbottomMargin, bm, XtNrightMargin, rm, XtNtopMargin, tm,
                XtNpalette, palette, XtNforeground, fg, XtNbackground, bg, XtNinterpreter,
                interpreter, XtNarguments, arguments, XtNquiet, quiet, XtNsafer, safer,
                XtNsafeDir, safe_dir, XtNfilename, static_cast<XtPointer>(nullptr), nullptr);
  if (XtWidth(view) != XtWidth(page) || XtHeight(view) != XtHeight(page))
    XtVaSetValues(view, XtNwidth, XtWidth(page), XtNheight, XtHeight(page), nullptr);
  QuarnetSetup(view);
}

bool openFile() {
  if (file && file_serial == document_serial) return true;
  dropFile();
  if (!zq_psfile) return false;
  // Only a file can be read twice; a pipe's bytes would be taken away.
  struct stat st;
  if (fstat(fileno(zq_psfile), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // A description of our own: the main view's reads seek its own.
  char name[64];
  snprintf(name, sizeof name, "/proc/self/fd/%d", fileno(zq_psfile));
  file = fopen(name, "r");
  if (!file) return false;
  file_serial = document_serial;
  return true;
}

// Has the widget draw display page `target`.
void draw(int target) {
  if (!makeWidget()) return;
  copyLook();
  if (!openFile()) return;
  Boolean running = False, idle = False;
  QuarnetState(view, &running, &idle, nullptr);
  bool resumed = running && idle && interpreter_serial == document_serial && QuarnetNextPage(view);
  state = Idle;  // a failure reported on the way has been counted
  if (!resumed) {
    QuarnetEnableInterpreter(view);
    if (!QuarnetSendPS(view, file, doc->beginprolog, doc->lenprolog, False)) return;
    QuarnetSendPS(view, file, doc->beginsetup, doc->lensetup, False);
    interpreter_serial = document_serial;
  }
  const int i = page_fileIndex(doc, target);
  if (i < 0 || i >= doc->numpages) return;
  QuarnetSendPS(view, file, doc->pages[i].begin, doc->pages[i].len, False);
  state = Drawing;
  job_page = target;
  job_serial = document_serial;
  job_printed = false;
}

}  // namespace

void ahead_pageAsked(int display) {
  if (display == last_shown) return;
  before_shown = last_shown;
  last_shown = display;
}

Boolean ahead_show(int display) {
  if (!view || state != Ready || job_page != display || job_serial != document_serial ||
      job_printed || !toc_text)
    return False;
  if (QuarnetIsBusy(view) || !QuarnetSameLook(page, view)) return False;
  // Whatever it printed for the page may still wait in its pipes.
  QuarnetTakeOutput(view);
  if (state != Ready || job_printed) return False;
  if (!QuarnetShowDrawnPage(page, view)) return False;
  state = Idle;  // shown; the pixmap may be drawn into again
  ++pages_shown;
  return True;
}

namespace {

// Chooses and starts the next drawing, once the page shown is complete on
// the screen: from the main loop, after whatever reported the page.
void chooseNext(XtPointer, XtIntervalId *) {
  soon = 0;
  if (!enabled() || !toc_text || !doc || !zq_psfile || !page || current_page < 0) return;
  if (QuarnetIsBusy(page) || failures >= kMaxFailures) return;
  const int target = page_aheadTarget(current_page, before_shown, doc->numpages);
  if (target < 0) return;
  if (state == Drawing) return;  // its "Page" brings us back
  if (state == Ready && job_page == target && job_serial == document_serial && !job_printed &&
      QuarnetSameLook(page, view))
    return;
  draw(target);
}

}  // namespace

void ahead_pageShown(void) {
  if (!enabled() || soon || !page) return;
  soon = XtAppAddTimeOut(XtWidgetToApplicationContext(page), 0, chooseNext, nullptr);
}

void ahead_documentChanged(void) {
  ++document_serial;
  failures = 0;
  last_shown = before_shown = -1;
  drop();
  dropFile();
}

void ahead_lookChanged(void) {
  if (!view) return;
  Boolean running = False;
  QuarnetState(view, &running, nullptr, nullptr);
  if (!running) {
    state = Idle;
    return;
  }
  if (!QuarnetSameLook(page, view)) drop();
}

void ahead_drop(void) { drop(); }

void ahead_stop(void) {
  if (soon) XtRemoveTimeOut(soon);
  soon = 0;
  drop();
  dropFile();
}

int ahead_pagesShown(void) { return pages_shown; }

Widget ahead_widget(void) { return view; }

int ahead_readyPage(void) {
  return view && state == Ready && job_serial == document_serial && !job_printed ? job_page : -1;
}
