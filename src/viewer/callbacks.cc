/*
 * callbacks.cc: callbacks of page navigation, page marks, the page list
 * and the page widgets' reports.
 */
#include "viewer/callbacks.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "settings/main_resources.h"
#include "widgets/label.h"
#include "document/doc_misc.h"
#include "pageview/Quarnet.h"
#include "viewer/ahead.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/page_params.h"
#include "widgets/Clip.h"
#include "widgets/Scrollbar.h"
#include "widgets/Vlist.h"

int last_psx, last_psy;

/*----------------------------------------------------------------------
 * Navigation
 */

void cb_page(Widget, XtPointer client_data, XtPointer) {
  const char *spec = static_cast<const char *>(client_data);
  if (!zq_filename || !spec) return;
  PageSpec s = page_parseSpec(spec);
  if (s.kind == PS_NONE) return;

  if (!toc_text) {
    // The interpreter reads an unstructured file itself and can only go on.
    if (s.kind == PS_RELATIVE && s.n > 0) show_page(s.n, nullptr);
    return;
  }
  int target;
  if (s.kind == PS_RELATIVE) {
    // Repeated presses add up while the interpreter is still busy.
    int base = zq_pending_page_request >= 0 ? zq_pending_page_request : VlistSelected(newtoc);
    target = base + s.n;
  } else if (s.kind == PS_HIGHLIGHTED) {
    int h = VlistHighlighted(newtoc);
    if (h < 0) return;
    VlistChangeHighlighted(newtoc, h, 2);
    target = h;
  } else if (s.kind == PS_LAST) {
    target = doc ? doc->numpages - 1 : 0;
  } else {
    target = s.n;
  }
  target = doc_putPageInRange(doc, target);
  misc_setPageMarker(target, 0, nullptr, True);
  if (target != current_page)
    show_page(target, nullptr);
  else
    // Back to the page being drawn: an older request waiting for the
    // interpreter must not be shown after it.
    zq_pending_page_request = -1;
}

void cb_positionPage(Widget w, XtPointer client_data, XtPointer) {
  Widget pw, layout, clip;
  if (w && XtIsSubclass(w, quarnetWidgetClass)) {
    pw = w;
    layout = XtParent(w);
    clip = XtParent(layout);
  } else {
    pw = page;
    layout = viewControl;
    clip = viewClip;
  }
  if (!pw || !layout || !clip) return;
  Boolean center = client_data ? True : False;
  int px = 0, py = 0;
  const Boolean restored = center ? False : misc_restorePagePosition(&px, &py);
  if (app_res.auto_center) center = True;

  if (restored) {
    int cx = XtWidth(clip) / 2 - XtX(layout) - XtX(page);
    int cy = XtHeight(clip) / 2 - XtY(layout) - XtY(page);
    QuarnetReturnStruct r;
    memset(&r, 0, sizeof r);
    QuarnetGetAreaOfBB(pw, px, py, px, py, &r);
    ClipWidgetSetCoordinates(clip, XtX(layout) + cx - r.psx, XtY(layout) + cy - r.psy);
  } else if (center) {
    ClipWidgetSetCoordinates(clip, -((XtWidth(layout) - XtWidth(clip)) / 2),
                             -((XtHeight(layout) - XtHeight(clip)) / 2));
  }
}

void cb_setPageMark(Widget, XtPointer client_data, XtPointer) {
  if (!toc_text) return;
  int entry, change;
  page_markRequest(static_cast<int>(reinterpret_cast<intptr_t>(client_data)), &entry, &change);
  VlistChangeMark(newtoc, entry, change);
}

void cb_redisplay(Widget w, XtPointer, XtPointer) {
  if (!w || !XtIsSubclass(w, quarnetWidgetClass) || w == page) show_page(SHOW_REDISPLAY, nullptr);
}

void cb_stopInterpreter(Widget, XtPointer, XtPointer) {
  QuarnetDisableInterpreter(page);
  ahead_drop();
}

/*----------------------------------------------------------------------
 * The page list and its scrollbar
 */

void cb_newtocScrollbar(Widget, XtPointer client_data, XtPointer call_data) {
  if (!newtoc) return;
  if (reinterpret_cast<intptr_t>(client_data) == 1) {
    int dy = static_cast<int>(reinterpret_cast<intptr_t>(call_data));
    int yu = 0, yl = 0;
    const int first = VlistGetFirstVisible(newtoc);
    VlistPositionOfEntry(newtoc, first, &yu, &yl);
    VlistMoveFirstVisible(newtoc, first, page_tocScrollDelta(dy, yl - yu));
  } else {
    const float pos = call_data ? *static_cast<float *>(call_data) : 0.0f;
    const int entries = VlistEntries(newtoc);
    int e = static_cast<int>(floor(entries * pos + 0.5));
    if (e >= entries) e = entries - 1;  // the bottom end of the bar is the last entry
    if (e < 0) e = 0;
    VlistSetFirstVisible(newtoc, e);
  }
}

void cb_newtocVisibleAdjust(Widget, XtPointer, XtPointer) {
  if (!newtocScroll || !newtoc || !newtocClip) return;
  if (VlistEntries(newtoc) >= 1)
    zq::XawScrollbarSetThumb(newtocScroll, VlistScrollPosition(newtoc),
                             VlistVisibleLength(newtoc, XtHeight(newtocClip)));
  else
    zq::XawScrollbarSetThumb(newtocScroll, 0.0, 1.0);
}

/*----------------------------------------------------------------------
 * Reports of the page widgets
 */

namespace {

// Deaths of the main view's interpreter, with a page asked for, since it
// last drew a page.  Only the first of them is retried: a document that
// kills every interpreter must not start them for ever.
int failures_without_page = 0;

// The page to show once more with a fresh interpreter, -1 for none.
int retry_page = -1;
XtIntervalId retry_timer = 0;

// Runs from the main loop rather than inside the dead interpreter's
// handlers, which must not see a new interpreter's pipes.
void retryPage(XtPointer, XtIntervalId *) {
  retry_timer = 0;
  const int target = zq_pending_page_request != -1 ? zq_pending_page_request : retry_page;
  retry_page = -1;
  if (target < 0 || !page || !toc_text || failures_without_page != 1) return;
  // A request made in the meantime already started one for its page.
  Boolean running = False;
  QuarnetState(page, &running, nullptr, nullptr);
  if (running) return;
  show_page(target, nullptr);
}

// The main view's interpreter died: when a page was asked for and never
// came (the one it was drawing, or one waiting for it), show that page
// again.
void retryAfterFailure(Widget w) {
  if (!toc_text || !XtIsSubclass(w, quarnetWidgetClass)) return;
  Boolean drawing = False;
  QuarnetState(w, nullptr, &drawing, nullptr);
  drawing = !drawing;
  const int target =
      zq_pending_page_request != -1 ? zq_pending_page_request : (drawing ? current_page : -1);
  if (target < 0) return;
  if (++failures_without_page != 1) return;
  retry_page = target;
  if (!retry_timer)
    retry_timer = XtAppAddTimeOut(XtWidgetToApplicationContext(w), 0, retryPage, nullptr);
}

}  // namespace

void cb_message(Widget w, XtPointer client_data, XtPointer call_data) {
  const char *message = static_cast<const char *>(call_data);
  if (!message) return;
  const bool main_view = static_cast<Widget>(client_data) == page;
  if (!strcmp(message, QUARNET_REPORT_FAILED)) {
    cb_appendInfoPopup(w, nullptr,
                       const_cast<char *>(
                           main_view ? "\nError: PostScript interpreter failed in main window.\n\n"
                                     : "\nError: PostScript interpreter failed in zoom window.\n\n"));
    if (main_view && w == page) retryAfterFailure(w);
  } else if (!strcmp(message, QUARNET_REPORT_BADALLOC)) {
    cb_appendInfoPopup(
        w, nullptr,
        const_cast<char *>(main_view
                               ? "\nWarning: Could not allocate backing pixmap in main window.\n\n"
                               : "\nWarning: Could not allocate backing pixmap in zoom window.\n\n"));
  } else if (!strcmp(message, QUARNET_REPORT_PAGE)) {
    // A zoom window's interpreter ends once its one page is drawn.
    if (w && XtIsSubclass(w, quarnetWidgetClass) && w != page) QuarnetDisableInterpreter(w);
    if (main_view && w == page) failures_without_page = 0;
    if (zq_pending_page_request != -1 && toc_text && main_view)
      show_page(zq_pending_page_request, nullptr);
    if (main_view && w == page) ahead_pageShown();
  }
}

void cb_track(Widget, XtPointer, XtPointer call_data) {
  static int shown_x = -1000000, shown_y = -1000000;
  const QuarnetReturnStruct *p = static_cast<const QuarnetReturnStruct *>(call_data);
  if (!p || p->width || p->height) return;
  if (show_locator && locator && (p->psx != shown_x || p->psy != shown_y)) {
    char text[48];
    snprintf(text, sizeof text, app_res.locator_format ? app_res.locator_format : "%d x %d",
             p->psx, p->psy);
    update_label(locator, text);
  }
  shown_x = p->psx;
  shown_y = p->psy;
  last_psx = p->psx;
  last_psy = p->psy;
}
