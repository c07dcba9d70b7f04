/*
 * actions.cc: the action table, and the actions of page navigation, page
 * marks and the page list.
 */
#include "viewer/actions.h"
#include "viewer/find.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "settings/main_resources.h"
#include "document/doc_misc.h"
#include "pageview/Quarnet.h"
#include "viewer/callbacks.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/page_params.h"
#include "viewer/wheel.h"
#include "widgets/Button.h"
#include "widgets/Clip.h"
#include "widgets/MButton.h"
#include "widgets/Vlist.h"

// Binds the ZQ_* action names to their handlers, and carries out those for page steps, page marks
// and the page list. The handlers find the widget or pointer position concerned, leave parsing and
// arithmetic largely to the page_* helpers, and act through the cb_* callbacks, the clip or the
// list widget. A page step may leave the rest of its parameters in old_params for a short timer,
// which calls action_page again. The page list keeps its drag state between events, so "scrollon"
// must come before "scroll", and "toggleon" and "toggleoff" enclose a sweep.
XtActionsRec main_actions[] = {
    {const_cast<char *>("ZQ_Antialias"), action_antialias},
    {const_cast<char *>("ZQ_CheckFile"), action_checkFile},
    {const_cast<char *>("ZQ_ConfigureNotify"), action_shellConfigureNotify},
    {const_cast<char *>("ZQ_DeleteWindow"), action_deleteWindow},
    {const_cast<char *>("ZQ_DismissPopup"), action_dismissPopup},
    {const_cast<char *>("ZQ_EraseLocator"), action_eraseLocator},
    {const_cast<char *>("ZQ_Find"), action_find},
    {const_cast<char *>("ZQ_HandleDSC"), action_handleDSC},
    {const_cast<char *>("ZQ_MenuPopdown"), action_menuPopdown},
    {const_cast<char *>("ZQ_MovePage"), action_movePage},
    {const_cast<char *>("ZQ_OnButton"), action_onButton},
    {const_cast<char *>("ZQ_Open"), action_open},
    {const_cast<char *>("ZQ_OtherPage"), action_otherPage},
    {const_cast<char *>("ZQ_Page"), action_page},
    {const_cast<char *>("ZQ_Panner"), action_panner},
    {const_cast<char *>("ZQ_Print"), action_print},
    {const_cast<char *>("ZQ_PrintPos"), action_print_pos},
    {const_cast<char *>("ZQ_Quit"), action_quit},
    {const_cast<char *>("ZQ_Reopen"), action_reopen},
    {const_cast<char *>("ZQ_SavePos"), action_savepos},
    {const_cast<char *>("ZQ_Presentation"), action_presentation},
    {const_cast<char *>("ZQ_Resizing"), action_autoResize},
    {const_cast<char *>("ZQ_Save"), action_save},
    {const_cast<char *>("ZQ_SetScale"), action_setScale},
    {const_cast<char *>("ZQ_SetOrientation"), action_setOrientation},
    {const_cast<char *>("ZQ_SetPageMark"), action_setPageMark},
    {const_cast<char *>("ZQ_SetPageMedia"), action_setPagemedia},
    {const_cast<char *>("ZQ_Toc"), action_toc},
    {const_cast<char *>("ZQ_TogDialPrefBut"), action_preferDialogPopupButton},
    {const_cast<char *>("ZQ_TogConfPrefBut"), action_preferConfirmPopupButton},
    {const_cast<char *>("ZQ_WatchFile"), action_watchFile},
};
const Cardinal main_num_actions = XtNumber(main_actions);

namespace {

// Pointer position of an event: in the event window and on the root.
bool eventPosition(const XEvent *event, int *x, int *y, int *rx, int *ry) {
  // On false the four outputs are left untouched. Key events have no case here, so an action that
  // relies on this does nothing when bound to a key.
  if (!event) return false;
  switch (event->type) {
    case ButtonPress:
    case ButtonRelease:
      *x = event->xbutton.x; *y = event->xbutton.y;
      *rx = event->xbutton.x_root; *ry = event->xbutton.y_root;
      return true;
    case MotionNotify:
      *x = event->xmotion.x; *y = event->xmotion.y;
      *rx = event->xmotion.x_root; *ry = event->xmotion.y_root;
      return true;
    case EnterNotify:
    case LeaveNotify:
      *x = event->xcrossing.x; *y = event->xcrossing.y;
      *rx = event->xcrossing.x_root; *ry = event->xcrossing.y_root;
      return true;
    default:
      return false;
  }
}

/*----------------------------------------------------------------------
 * ZQ_Page
 */

// The unprocessed rest of a parameter list after a page change, run from
// a short timer once the new page has been requested.  The timer holds the
// widget the action ran on; if that widget goes first, the rest goes with
// it.
std::vector<std::string> old_params;
// Nonzero exactly while a rest is waiting. page_timer_widget is set along with it and carries the
// destroy callback, so whoever cancels the timer must also call forget_page_timer_widget.
XtIntervalId page_timer = 0;
Widget page_timer_widget = nullptr;

void page_timer_widget_destroyed(Widget, XtPointer, XtPointer) {
  if (page_timer) XtRemoveTimeOut(page_timer);
  page_timer = 0;
  page_timer_widget = nullptr;
  old_params.clear();
}

void forget_page_timer_widget() {
  if (!page_timer_widget) return;
  // Xt removes a callback only when both procedure and client data match those registered, so the
  // null here must stay the same as in action_page.
  XtRemoveCallback(page_timer_widget, XtNdestroyCallback, page_timer_widget_destroyed, nullptr);
  page_timer_widget = nullptr;
}

void catch_timer(XtPointer client_data, XtIntervalId *) {
  page_timer = 0;
  forget_page_timer_widget();
  Widget w = static_cast<Widget>(client_data);
  // The destroy callback that would have emptied old_params has just been removed, so for a dying
  // widget it is done here; otherwise the next action_page would run the stale rest.
  if (w->core.being_destroyed) {
    old_params.clear();
    return;
  }
  Cardinal zero = 0;
  // With no parameters of its own, the call runs just old_params. The null event keeps a further
  // page change from arming another timer: the list then simply ends at that success.
  action_page(w, nullptr, nullptr, &zero);
}

// Moves the layout widget when the clip really lets it move on a judged
// axis; draws the eye guide around where the view was.
bool scroll_success(Widget pw, Widget clip, int axes, int x, int y, int nx, int ny) {
  // tx and ty receive the position the clip would grant. Only the axes in the mask count: with
  // PP_AXIS_X alone, a request that could change just y is a failure and moves nothing, so the
  // caller goes on to its next parameter.
  int tx = x, ty = y;
  ClipWidgetCheckCoordinates(clip, nx, ny, &tx, &ty);
  const bool ok = ((axes & PP_AXIS_X) && tx != x) || ((axes & PP_AXIS_Y) && ty != y);
  if (ok) {
    ClipWidgetSetCoordinates(clip, nx, ny);
    if (!QuarnetIsBusy(pw)) misc_drawEyeGuide(pw, 1, x, y);
  }
  return ok;
}

bool insideZoomWindow(Widget w) {
  for (; w; w = XtParent(w))
    if (!strcmp(XtName(w), "zoomControl")) return true;
  return false;
}

}  // namespace

// Tries the parameters in order and stops at the first that succeeds. Given a scroll followed by a
// page step, the scroll moves the view until it reaches the edge; there it fails, and the page
// step gets its turn.
void action_page(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  // A page button turns the page, as it calls its callbacks, only when
  // released over it: one the pointer left while pressed is no longer set.
  if (event && event->type == ButtonRelease && XtIsSubclass(w, buttonWidgetClass) &&
      !ButtonWasSet(w))
    return;
  // Cancels only the timer, not the stored parameters: they stay in old_params and are run below,
  // ahead of the new ones.
  if (page_timer) {
    XtRemoveTimeOut(page_timer);
    page_timer = 0;
  }
  forget_page_timer_widget();

  Widget pw = nullptr;
  if (XtIsSubclass(w, quarnetWidgetClass)) {
    pw = w;
  } else {
    Widget shell = w;
    while (shell && !XtIsShell(shell)) shell = XtParent(shell);
    if (shell) pw = XtNameToWidget(shell, "*page");
  }
  // The code below needs the page's parent as the layout and its grandparent as the clip. Without
  // them the stored rest is dropped too, so that it cannot turn up in a later, unrelated action.
  if (!pw || !XtParent(pw) || !XtParent(XtParent(pw))) {
    old_params.clear();
    return;
  }
  Widget layout = XtParent(pw);
  Widget clip = XtParent(layout);
  const bool zoom = insideZoomWindow(pw);

  // The stored rest comes first and is run only once.
  std::vector<std::string> list;
  list.swap(old_params);
  const Cardinal n = num_params ? *num_params : 0;
  for (Cardinal i = 0; i < n; ++i) list.emplace_back(params[i]);

  for (size_t i = 0; i < list.size(); ++i) {
    PageParam p = page_parseParam(list[i].c_str());
    bool ok = false;
    switch (p.kind) {
      case PP_UNKNOWN:
        break;
      case PP_REDISPLAY:
        if (!zoom && redisplayEntry && XtIsSensitive(redisplayEntry))
          cb_redisplay(pw, nullptr, nullptr);
        break;
      case PP_HIGHLIGHT:
        if (!zoom && toc_text && doc) {
          int e = page_highlightTarget(p.rest, VlistHighlighted(newtoc), VlistSelected(newtoc),
                                       doc->numpages);
          misc_setPageMarker(doc_putPageInRange(doc, e), 1, event, False);
        }
        break;
      case PP_PAGE: {
        if (zoom) break;
        const int before = current_page;
        cb_page(w, const_cast<char *>(p.rest), nullptr);
        // With a page list, success means that current_page changed. Without one, cb_page can only
        // go forward, so a positive number counts as success: "+1" gives 1 and ends the list, "-1"
        // gives -1 and lets the next parameter run.
        ok = current_page != before || (!toc_text && atoi(p.rest) > 0);
        if (ok && event) {
          // The rest runs once the new page has been requested.
          old_params.assign(list.begin() + static_cast<long>(i) + 1, list.end());
          if (!old_params.empty()) {
            page_timer = XtAppAddTimeOut(XtWidgetToApplicationContext(w), 10, catch_timer, w);
            page_timer_widget = w;
            // Registered on the same widget the timer holds, so that destroying it cancels the
            // timer before catch_timer can use a dead pointer.
            XtAddCallback(w, XtNdestroyCallback, page_timer_widget_destroyed, nullptr);
          }
          return;
        }
        break;
      }
      default: {
        int nx, ny;
        int axes = page_scrollTarget(p.kind, XtX(layout), XtY(layout), XtWidth(layout),
                                     XtHeight(layout), XtWidth(clip), XtHeight(clip), &nx, &ny);
        if (axes) ok = scroll_success(pw, clip, axes, XtX(layout), XtY(layout), nx, ny);
        break;
      }
    }
    // An inverted parameter ends the list when it fails and lets it go on when it succeeds.
    // Redisplay and highlight leave ok False, so inverted they always end it.
    if (p.invert) ok = !ok;
    if (ok) return;
  }
}

/*----------------------------------------------------------------------
 * ZQ_OtherPage
 */

void action_otherPage(Widget w, XEvent *event, String *, Cardinal *) {
  static int xo = -10000, yo = -10000;
  static Time to = 0;
  if (w != page || !event || event->type != ButtonRelease) return;
  Position vx = 0, vy = 0;
  // Positions are taken relative to the clip, not the page, because the page moves inside the clip
  // when scrolled.
  XtTranslateCoords(viewClip, 0, 0, &vx, &vy);
  const int x = event->xbutton.x_root - vx + 1;
  const int y = event->xbutton.y_root - vy + 1;
  const long dt = static_cast<long>(event->xbutton.time - to);
  // The left half goes back, the right half forward: in a clip 600 wide, x = 299 gives 598 < 600
  // and "-1", x = 300 gives "+1". Zero in `to` means no earlier click. Each release is stored
  // afterwards, so a third click is judged against the second.
  if (to != 0 && page_isDoubleClick(dt, x - xo, y - yo))
    cb_page(w, const_cast<char *>(2 * x < XtWidth(viewClip) ? "-1" : "+1"), nullptr);
  xo = x;
  yo = y;
  to = event->xbutton.time;
}

/*----------------------------------------------------------------------
 * ZQ_SetPageMark
 */

void action_setPageMark(Widget, XEvent *, String *params, Cardinal *num_params) {
  if (!num_params || *num_params < 2) return;
  // The two words travel as bits inside the pointer value itself; cb_setPageMark unpacks them with
  // page_markRequest, so nothing is allocated or freed.
  cb_setPageMark(nullptr, reinterpret_cast<XtPointer>(static_cast<intptr_t>(
                              page_markBits(params[0], params[1]))),
                 nullptr);
}

/*----------------------------------------------------------------------
 * ZQ_Toc
 */

namespace {

Boolean scroll_initialized = False;
Boolean scrolling = False;
// For the drag, toc_xf and toc_yf keep the press position, toc_xo and toc_yo the latest one.
// toc_xp is the list's x in its clip, while toc_yp is an offset from the entry startvisible.
int toc_xo, toc_yo, toc_xf, toc_yf, toc_xp, toc_yp, startvisible, dyo;
int entryo = -1;

// Toggles the marks of every entry from the last one swept up to the one
// under the pointer.
void sweepStep(int y) {
  scroll_initialized = False;
  const int entry = VlistEntryOfPosition(newtoc, y);
  if (entry < 0) return;
  // Stepping back one makes the loop toggle the entry itself. A sweep starting at 5 sets entryo to
  // 4 and toggles 5; moving on to 8 toggles 6, 7 and 8.
  if (entryo == -1 || entryo == entry) entryo = entry - 1;
  while (entryo != entry) {
    entryo += entry > entryo ? 1 : -1;
    if (entryo >= 0) VlistChangeMark(newtoc, entryo, 3);
  }
}

}  // namespace

void action_toc(Widget, XEvent *event, String *params, Cardinal *num_params) {
  if (!num_params || *num_params < 1 || !newtoc) return;
  int x = 0, y = 0, rx = 0, ry = 0;
  if (!eventPosition(event, &x, &y, &rx, &ry)) return;
  const char *word = params[0];
  if (toc_scrollLines(word, *num_params > 1 ? params[1] : nullptr)) return;

  if (!strcmp(word, "scrollon")) {
    scroll_initialized = True;
    scrolling = False;
    toc_xp = XtX(newtocControl);
    toc_xo = toc_xf = rx;
    toc_yp = 0;
    toc_yo = toc_yf = ry;
    startvisible = VlistGetFirstVisible(newtoc);
  } else if (!strcmp(word, "scroll")) {
    // Motion counts only after "scrollon"; a mark sweep clears the flag as well, so one drag
    // cannot both mark and scroll.
    if (!scroll_initialized) return;
    int ph = XtHeight(newtocClip) > 0 ? XtHeight(newtocClip) : 1;
    int d = ry - toc_yo;
    if (!app_res.reverse_scrolling) d = -d;
    // The gain counts the whole list, not only the part in its window.
    int line_top = 0, line_bottom = 0;
    VlistPositionOfEntry(newtoc, VlistGetFirstVisible(newtoc), &line_top, &line_bottom);
    // Swaps the height of the list's window for that of the whole list: a control of 400 with a
    // window of 380 and a list of 2000 gives 2020.
    const int content = XtHeight(newtocControl) - XtHeight(newtoc) + VlistListHeight(newtoc);
    const int new_yp =
        toc_yp - static_cast<int>(page_listDragGain(content, ph, line_bottom - line_top) * d);
    toc_yo = ry;
    int pw = XtWidth(newtocClip) > 0 ? XtWidth(newtocClip) : 1;
    int dx = rx - toc_xo;
    if (!app_res.reverse_scrolling) dx = -dx;
    int nx = toc_xp + static_cast<int>(page_dragGain(XtWidth(newtocControl), pw) * dx);
    const int lo = pw - XtWidth(newtocControl);
    // The order of the two limits matters. A control 300 wide in a clip of 100 may range from -200
    // to 0; one 80 wide gives lo = 20, and the second test brings it back to 0.
    if (nx < lo) nx = lo;
    if (nx > 0) nx = 0;
    toc_xo = rx;
    if (nx != toc_xp) {
      ClipWidgetSetCoordinates(newtocClip, nx, 0);
      toc_xp = nx;
    }
    if (new_yp != toc_yp) {
      toc_yp = new_yp;
      VlistMoveFirstVisible(newtoc, startvisible, toc_yp);
    }
    // Measured from the press, so small jitters still count as a click. Once set, the flag stays
    // even if the pointer returns, and "select" ignores the release; a binding with both words
    // must therefore put "select" before "scrolloff".
    if (abs(toc_xf - toc_xo) > 6 || abs(toc_yf - toc_yo) > 6) scrolling = True;
  } else if (!strcmp(word, "scrolloff")) {
    scroll_initialized = False;
    scrolling = False;
  } else if (!strcmp(word, "select")) {
    if (scrolling || !toc_text || !doc) return;
    const int entry = VlistEntryOfPosition(newtoc, y);
    if (entry < 0 || entry >= doc->numpages) return;
    int yu = 0, yl = 0;
    VlistPositionOfEntry(newtoc, entry, &yu, &yl);
    if (y >= yl) return;  // below the last entry
    misc_setPageMarker(entry, 0, event, True);
    show_page(entry, nullptr);
  } else if (!strcmp(word, "highlight")) {
    if (!toc_text) return;
    const int entry = VlistEntryOfPosition(newtoc, y);
    if (entry >= 0 && entry != VlistHighlighted(newtoc)) VlistChangeHighlighted(newtoc, entry, 1);
  } else if (!strcmp(word, "unhighlight")) {
    if (!toc_text) return;
    VlistChangeHighlighted(newtoc, VlistEntryOfPosition(newtoc, y), 2);
  } else if (!strcmp(word, "toggleon")) {
    if (!toc_text) return;
    dyo = 0;
    toc_yo = ry;
    sweepStep(y);
  } else if (!strcmp(word, "toggleextend")) {
    if (!toc_text) return;
    const int entry = VlistEntryOfPosition(newtoc, y);
    const int dy = toc_yo - ry;
    // A negative product means the pointer reversed: from 100 to 90 gives dy = 10, then to 95
    // gives -5. The entry under it is then toggled again even though it has not changed.
    if (dy * dyo < 0 || entry != entryo) sweepStep(y);
    dyo = dy;
    toc_yo = ry;
  } else if (!strcmp(word, "toggleoff")) {
    // Without this reset the next "toggleon" would sweep from the old entry to the new one and
    // toggle everything between.
    entryo = -1;
  }
}

/*----------------------------------------------------------------------
 * Small actions of the control panel
 */

void action_eraseLocator(Widget, XEvent *, String *, Cardinal *) {
  if (show_locator && locator) XtVaSetValues(locator, XtNlabel, "", nullptr);
}

void action_menuPopdown(Widget w, XEvent *event, String *, Cardinal *) {
  Cardinal zero = 0;
  // Starts at the parent and unsets just the nearest menu button above the widget; with none
  // above, nothing happens.
  for (Widget p = w ? XtParent(w) : nullptr; p; p = XtParent(p))
    if (XtIsSubclass(p, mbuttonWidgetClass)) {
      ButtonUnset(p, event, nullptr, &zero);
      return;
    }
}
