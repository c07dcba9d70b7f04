/*
 * find.cc: the Find dialog, the search through the extracted pages and
 * the highlights of the matches.
 *
 * A search runs through the pages in display order from where the user
 * is (after the current match, or from the start of the page shown) and
 * wraps around once.  A page whose text is not there yet holds the
 * search: it goes on each time the extraction brings new pages, so the
 * main loop is never blocked and keys keep working.
 */
#include "viewer/find.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "settings/main_resources.h"
#include "settings/cmdline.h"
#include "settings/session.h"
#include "widgets/label.h"
#include "document/ps.h"
#include "document/text.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/note.h"
#include "viewer/popup.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/Clip.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/AsciiText.h>
#include <X11/Xaw3d/Label.h>
ZQ_XAW_END

namespace {

/*----------------------------------------------------------------------
 * Search state
 */

std::u32string query;  // what is searched for; empty: nothing
bool fold = true;      // letters compared without case
int match_page = -1;   // display page of the current match, or -1
int match_index = -1;  // its number among the matches of that page
bool scroll_to_match = false;

// A search waiting for pages: its direction and where it started.
bool pending = false;
bool pending_forward = true;
int pending_from_page = 0;  // display page the search started on
int pending_from_index = -1;  // the match it goes on from (-1: page start)
int pending_steps = 0;  // pages passed so far

std::map<int, std::vector<size_t>> matches_cache;  // display page -> offsets

// Zoom windows' page widgets and the pages they show.
std::map<Widget, int> zooms;

bool listening = false;
std::string where;  // the locator's text about the current match

const std::vector<size_t> *matchesOf(int display) {
  auto it = matches_cache.find(display);
  if (it != matches_cache.end()) return &it->second;
  const TextPage *p = text_pageOf(display);
  if (!p) return nullptr;
  return &(matches_cache[display] = text_findAll(*p, query, fold));
}

void forgetMatches() {
  matches_cache.clear();
  match_page = match_index = -1;
  pending = false;
  where.clear();
}

/*----------------------------------------------------------------------
 * Highlights
 */

std::vector<QuarnetBox> boxesOf(int display, int only = -1) {
  std::vector<QuarnetBox> out;
  const TextPage *p = text_pageOf(display);
  const std::vector<size_t> *m = query.empty() ? nullptr : matchesOf(display);
  if (!p || !m) return out;
  for (size_t i = 0; i < m->size(); i++) {
    if (only >= 0 && static_cast<int>(i) != only) continue;
    for (const TextBox &b : text_matchBoxes(*p, (*m)[i], query.size()))
      out.push_back(QuarnetBox{b.x0, b.y0, b.x1, b.y1});
  }
  return out;
}

void highlight(Widget w, int display) {
  if (!w) return;
  std::vector<QuarnetBox> boxes;
  if (display >= 0 && display == match_page) boxes = boxesOf(display);
  QuarnetSetHighlights(w, boxes.data(), static_cast<int>(boxes.size()));
}

void highlightZooms() {
  for (auto &z : zooms) highlight(z.first, z.second);
}

// Scrolls the main view so that the current match can be seen.
void scrollToMatch() {
  if (!page || !viewClip || !viewControl || match_page != current_page) return;
  std::vector<QuarnetBox> b = boxesOf(match_page, match_index);
  if (b.empty()) return;
  QuarnetReturnStruct a;
  QuarnetGetAreaOfBB(page, static_cast<int>(b[0].llx), static_cast<int>(b[0].lly),
                     static_cast<int>(b[0].urx), static_cast<int>(b[0].ury), &a);
  Position lx, ly, px, py;
  Dimension cw, ch;
  XtVaGetValues(viewControl, XtNx, &lx, XtNy, &ly, nullptr);
  XtVaGetValues(page, XtNx, &px, XtNy, &py, nullptr);
  XtVaGetValues(viewClip, XtNwidth, &cw, XtNheight, &ch, nullptr);
  // The match in the layout widget's coordinates.
  const int mx = px + a.psx, my = py + a.psy;
  const bool seen = mx + lx >= 0 && mx + a.width + lx <= cw && my + ly >= 0 &&
                    my + a.height + ly <= ch;
  if (seen) return;
  ClipWidgetSetCoordinates(viewClip, -(mx + a.width / 2 - cw / 2), -(my + a.height / 2 - ch / 2));
}

/*----------------------------------------------------------------------
 * The locator
 */

void showWhere() {
  if (match_page < 0) return;
  int before = 0, total = 0;
  const int n = text_numPages();
  for (int i = 0; i < n; i++) {
    const std::vector<size_t> *m = matchesOf(i);
    if (!m) continue;
    total += static_cast<int>(m->size());
    if (i < match_page) before += static_cast<int>(m->size());
  }
  char text[96];
  snprintf(text, sizeof text, "%d of %d%s, page %d", before + match_index + 1, total,
           text_extractionDone() ? "" : "+", match_page + 1);
  where = text;
  if (show_locator && locator) update_label(locator, text);
}

/*----------------------------------------------------------------------
 * Going to a match
 */

void goTo(int display, int index) {
  match_page = display;
  match_index = index;
  scroll_to_match = true;
  if (toc_text && display != current_page) {
    char spec[32];
    snprintf(spec, sizeof spec, "=%d", display + 1);
    cb_page(page, spec, nullptr);  // renders it; find_pageRendered highlights
  } else {
    highlight(page, current_page);
    scrollToMatch();
    scroll_to_match = false;
  }
  highlightZooms();
  showWhere();
}

void notFound() {
  std::string msg = "Not found: " + text_utf8(query);
  NotePopupShowMessage(msg.c_str());
}

/*
 * The search: runs through the pages there are and either finds a match,
 * finds none in the whole document, or waits for a page.  Step 0 is the
 * page it starts from (the matches after, or before, the one it starts
 * at), step n that page again (the matches on the other side).
 */
void runSearch() {
  while (pending) {
    const int n = text_numPages();
    const bool complete = text_extractionDone();
    if (n == 0 || pending_steps > n) {
      if (!complete && n == 0) return;
      pending = false;
      notFound();
      return;
    }
    const int display = pending_forward ? (pending_from_page + pending_steps) % n
                                        : ((pending_from_page - pending_steps) % n + n) % n;
    const std::vector<size_t> *m = matchesOf(display);
    if (!m && !complete) return;  // wait for the page
    const int count = m ? static_cast<int>(m->size()) : 0;
    const int from = pending_from_index;
    int pick = -1;
    if (pending_steps == 0) {
      if (pending_forward)
        pick = from + 1 < count ? from + 1 : -1;
      else
        pick = from < 0 ? count - 1 : from - 1;
    } else if (pending_steps == n) {
      if (from >= 0 && count) pick = pending_forward ? 0 : count - 1;
      if (pick < 0) {
        pending = false;
        notFound();
        return;
      }
    } else if (count) {
      pick = pending_forward ? 0 : count - 1;
    }
    if (pick >= 0) {
      pending = false;
      goTo(display, pick);
      return;
    }
    ++pending_steps;
  }
}

void onProgress() {
  if (zq_exiting) return;
  if (pending) runSearch();
  // The count of matches grows as pages come in.
  if (match_page >= 0) showWhere();
}

void search(const std::u32string &text, bool forward) {
  if (text.empty()) return;
  if (!listening) {
    text_onProgress(onProgress);
    listening = true;
  }
  if (text != query) {
    query = text;
    fold = !text_hasUpper(text);
    forgetMatches();
  }
  if (!toc_text || !doc || (!text_startExtraction() && !text_extractionDone())) {
    NotePopupShowMessage("No text to search in");
    return;
  }
  pending = true;
  pending_forward = forward;
  pending_steps = 0;
  // From the current match while its page is shown; after the user went
  // elsewhere, from the page shown.
  if (match_page >= 0 && match_page == current_page) {
    pending_from_page = match_page;
    pending_from_index = match_index;
  } else {
    // From the start of the page shown: forward its matches first,
    // backward those of the pages before it.
    const int n = text_numPages();
    const int here = current_page < 0 ? 0 : current_page;
    pending_from_page = forward || n <= 0 ? here : (here + n - 1) % n;
    pending_from_index = -1;
  }
  runSearch();
}

void clearHighlights() {
  pending = false;
  match_page = match_index = -1;
  highlight(page, -1);
  for (auto &z : zooms) highlight(z.first, -1);
  where.clear();
  if (show_locator && locator) update_label(locator, "");
}

/*----------------------------------------------------------------------
 * The dialog
 */

Widget findPopup = nullptr, findAaa = nullptr, findText = nullptr;
Widget nextButton = nullptr, previousButton = nullptr, closeButton = nullptr;
bool findVisible = false;

const char kFindTextTr[] =
    "#override\n"
    "~s <Key>Return: ZQ_Find(next)\n"
    "s <Key>Return: ZQ_Find(previous)\n"
    "<Key>KP_Enter: ZQ_Find(next)\n"
    "<Key>Escape: ZQ_Find(close)\n"
    "<Key>F3: ZQ_Find(next)\n"
    "s <Key>F3: ZQ_Find(previous)\n"
    "<EnterNotify>:no-op()\n"
    "<LeaveNotify>:no-op()\n"
    "<MapNotify>:display-caret(on,always)";

std::u32string fieldText() {
  const char *s = findText ? widgets_getText(findText) : nullptr;
  return text_decode(s ? s : "");
}

void popdownFind() {
  if (!findVisible) return;
  XtPopdown(findPopup);
  findVisible = false;
}

void cbNext(Widget, XtPointer, XtPointer) { search(fieldText(), true); }
void cbPrevious(Widget, XtPointer, XtPointer) { search(fieldText(), false); }
void cbClose(Widget, XtPointer, XtPointer) { popdownFind(); }

void makeFindPopup() {
  if (findPopup) return;
  findPopup = XtVaCreatePopupShell("findPopup", transientShellWidgetClass, toplevel,
                                   XtNallowShellResize, XtArgVal(True), nullptr);
  findAaa = XtVaCreateManagedWidget("findAaa", aaaWidgetClass, findPopup, XtNresizeWidth,
                                    XtArgVal(True), XtNresizeHeight, XtArgVal(True),
                                    XtNmaximumWidth, XtArgVal(0), XtNmaximumHeight, XtArgVal(0),
                                    nullptr);
  nextButton = XtCreateManagedWidget("next", buttonWidgetClass, findAaa, nullptr, 0);
  previousButton = XtCreateManagedWidget("previous", buttonWidgetClass, findAaa, nullptr, 0);
  closeButton = XtCreateManagedWidget("dismiss", buttonWidgetClass, findAaa, nullptr, 0);
  XtAddCallback(nextButton, XtNcallback, cbNext, nullptr);
  XtAddCallback(previousButton, XtNcallback, cbPrevious, nullptr);
  XtAddCallback(closeButton, XtNcallback, cbClose, nullptr);
  findText = widgets_createLabeledLineTextField("find_text", findAaa);
  widgets_limitShellToNatural(findPopup, findAaa, false, true);
  XtOverrideTranslations(findText, XtParseTranslationTable(kFindTextTr));
  XtSetKeyboardFocus(findAaa, findText);
  XtVaSetValues(findText, XtNdisplayCaret, XtArgVal(True), nullptr);
  widgets_preferButton(nextButton, 1);
  XSetWMProtocols(XtDisplay(findPopup), XtWindow(findPopup), &wm_delete_window, 1);
  popup_registerDismiss(findPopup, cbClose, nullptr);
}

void popupFind() {
  makeFindPopup();
  if (findVisible) {
    XRaiseWindow(XtDisplay(findPopup), XtWindow(findPopup));
    return;
  }
  popup_positionPopup(findPopup, viewFrame, POPUP_AT_OFFSET, 4, 4);
  XtPopup(findPopup, XtGrabNone);
  XRaiseWindow(XtDisplay(findPopup), XtWindow(findPopup));
  findVisible = true;
}

}  // namespace

/*----------------------------------------------------------------------
 * Public
 */

void cb_find(Widget, XtPointer, XtPointer) { popupFind(); }

void action_find(Widget, XEvent *, String *params, Cardinal *num_params) {
  if (!num_params || *num_params < 1) return;
  const char *word = params[0];
  if (!strcmp(word, "dialog")) {
    popupFind();
  } else if (!strcmp(word, "next") || !strcmp(word, "previous")) {
    const bool forward = word[0] == 'n';
    // From the dialog its text counts; afterwards the last one searched.
    std::u32string text = findVisible ? fieldText() : query;
    if (text.empty()) {
      popupFind();
      return;
    }
    search(text, forward);
  } else if (!strcmp(word, "close")) {
    popdownFind();
  } else if (!strcmp(word, "clear")) {
    clearHighlights();
  }
}

void find_pageRendered(Widget w, int display) {
  if (!w) return;
  if (w != page) {
    highlight(w, display);
    return;
  }
  highlight(w, display);
  if (scroll_to_match && display == match_page) {
    scrollToMatch();
    scroll_to_match = false;
  }
}

namespace {
void zoomGone(Widget w, XtPointer, XtPointer) { zooms.erase(w); }
}  // namespace

void find_zoomCreated(Widget w, int display) {
  if (!w) return;
  zooms[w] = display;
  XtAddCallback(w, XtNdestroyCallback, zoomGone, nullptr);
  highlight(w, display);
}

void find_documentChanged(void) {
  forgetMatches();
  text_dropAll();
  // Zoom windows keep what they show, but it is not this document's.
  for (auto &z : zooms) z.second = -1;
  if (page) QuarnetSetHighlights(page, nullptr, 0);
}

const char *find_locatorText(void) { return where.c_str(); }

int text_displayPageOfWidget(Widget w) {
  auto it = zooms.find(w);
  if (it != zooms.end()) return it->second;
  return current_page < 0 ? 0 : current_page;
}
