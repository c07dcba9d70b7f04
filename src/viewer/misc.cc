/*
 * misc.cc: the viewer's document state, show_page() and what it rests
 * on: document set-up, window layout and rendering.
 */
#include "viewer/misc.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "document/ps.h"
#include "document/scale.h"
#include "base/error.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "settings/main_resources.h"
#include "document/doc_input.h"
#include "document/doc_misc.h"
#include "pageview/Quarnet.h"
#include "viewer/ahead.h"
#include "viewer/callbacks.h"
#include "viewer/info.h"
#include "viewer/dialog.h"
#include "viewer/find.h"
#include "viewer/main_window.h"
#include "viewer/misc_file.h"
#include "viewer/misc_setup.h"
#include "viewer/scale_orient.h"
#include "viewer/page_params.h"
#include "viewer/reopen.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/Clip.h"
#include "widgets/Scrollbar.h"
#include "widgets/Vlist.h"

char *zq_filename = nullptr, *zq_filename_unc = nullptr, *zq_filename_dsc = nullptr,
     *zq_filename_old = nullptr, *zq_filename_raw = nullptr;
int zq_pending_page_request = -1;

Document doc = nullptr;
Document olddoc = nullptr;
int current_page = -1;
char *toc_text = nullptr;
int toc_entry_length = 1;
FILE *zq_psfile = nullptr;
time_t mtime = 0;

namespace {

Widget datemenu = nullptr;

// The remembered page position (misc_savePagePosition).
int pagepos_x, pagepos_y, pagepos_saved;

// Content fingerprint of the prolog and setup last set up, so that a
// reload keeps its interpreter only when those bytes are really the same
// (equal byte ranges alone say nothing once the file was rewritten).
struct HeaderPrint {
  bool valid;
  uint64_t hash;
};
HeaderPrint last_header = {false, 0};

void hashRange(FILE *fp, zq_off_t begin, zq_off_t len, uint64_t *h) {
  if (len <= 0) return;
  if (fseeko(fp, static_cast<off_t>(begin), SEEK_SET) != 0) {
    *h ^= 0xdeadbeefULL;  // unreadable: never equal to a readable header
    return;
  }
  char buf[8192];
  while (len > 0) {
    size_t want = len > static_cast<zq_off_t>(sizeof buf) ? sizeof buf : static_cast<size_t>(len);
    size_t got = fread(buf, 1, want, fp);
    if (got == 0) {
      *h ^= 0xdeadbeefULL;
      return;
    }
    for (size_t i = 0; i < got; ++i) {
      *h ^= static_cast<unsigned char>(buf[i]);
      *h *= 1099511628211ULL;
    }
    len -= static_cast<zq_off_t>(got);
  }
}

HeaderPrint headerPrint(Document d, FILE *fp) {
  HeaderPrint p = {false, 0};
  if (!d || !fp) return p;
  p.hash = 1469598103934665603ULL;
  hashRange(fp, d->beginprolog, d->lenprolog, &p.hash);
  hashRange(fp, d->beginsetup, d->lensetup, &p.hash);
  p.valid = true;
  return p;
}

void scanMessage(const char *text, void *) { NotePopupShowMessage(text); }

// Keeps the control row readable: the panel is not made narrower than the
// width at which each menu button, the title and the date get the width
// they ask for (within the panel's maximum).  A window that resizes itself
// grows to it at once (at the height it has, so once it has been laid out);
// the window manager is told it as the smallest size.
void keepControlRowReadable() {
  if (!main_control) return;
  const Widget row[] = {fileButton,      stateButton,
                        pageButton,      orientationButton,
                        scaleButton,     pagemediaButton,
                        processButton,   show_title ? titlebutton : nullptr,
                        show_date ? datebutton : nullptr};
  int need = std::max(app_res.minimum_width, 1);
  for (Widget w : row)
    if (w) need = std::max(need, static_cast<int>(AaaWidgetGetFittingWidth(main_control, w)));
  Dimension maxw = 0;
  XtVaGetValues(main_control, XtNmaximumWidth, &maxw, nullptr);
  if (maxw && need > maxw) need = maxw;
  const Dimension minw = static_cast<Dimension>(std::min(need, 32767));
  XtVaSetValues(main_control, XtNminimumWidth, minw, nullptr);
  static Dimension told = 0;
  if (minw != told) {
    XtVaSetValues(toplevel, XtNminWidth, minw, nullptr);
    told = minw;
  }
  if (app_res.auto_resize && XtWidth(main_control) < minw)
    XtVaSetValues(main_control, XtNwidth, minw, nullptr);
}

/* The document last scanned is a PDF file that waits for its password:
 * there is nothing to draw until the user gives one. */
bool awaiting_password = false;

/* The scan's request for a password.  The locked file is not handed to
 * the interpreter (it would only complain, in as many error texts as it
 * likes), so no complaint is left to pass over quietly. */
void scanNeedsPassword(void *client) {
  awaiting_password = true;
  dialog_passwordNeeded(client);
  zq_infoSkipErrors = 0;
}

// Sensitivity of a menu entry that may not exist (yet).
void setEntrySensitive(Widget w, Boolean b) {
  if (w) XtSetSensitive(w, b);
}

void setPagemediaBBoxSensitivity() {
  const int nummedia = doc ? doc->nummedia : 0;
  if (!pagemediaEntry || !pagemediaEntry[nummedia]) return;
  int fp = current_page >= 0 ? page_fileIndex(doc, current_page) : current_page;
  XtSetSensitive(pagemediaEntry[nummedia], doc_mediaIsOk(doc, fp, nummedia) ? True : False);
}

}  // namespace

void misc_setSensitive(Widget w, Boolean s, Boolean b) {
  if (!s || !w) return;
  if (!b) ButtonReset(w, nullptr, nullptr, nullptr);
  XtSetSensitive(w, b);
}

void misc_setBitmap(Widget w, Boolean s, Pixmap b) {
  if (!s || !w || b == None) return;
  XtVaSetValues(w, XtNbitmap, toc_text ? b : app_res.mark_empty_bitmap, nullptr);
}

/*----------------------------------------------------------------------
 * show_page
 */

namespace {

// A page asked for could not be shown: the view keeps its page, and the
// page list goes back to it; a request still waiting for the interpreter
// is given up too, so that relative moves count from the page shown.
void keepShownPage() {
  zq_pending_page_request = -1;
  if (toc_text) misc_setPageMarker(current_page, 0, nullptr, True);
}

}  // namespace

void show_page(int number, XtPointer data1) {
  Boolean need_layout = False, need_setup = False, need_render = False;
  const int initial = number;
  int request = number;

  /* 1. The file may have changed on disk. */
  if (zq_filename && request != SHOW_NEW_FILE && request != SHOW_RELOAD &&
      request != SHOW_RELAYOUT && request != SHOW_SETUP) {
    int r = check_file(1);
    if (r == -1) {
      if (initial >= -1) keepShownPage();
      return;
    }
    if (r == 1) {
      request = SHOW_NEW_FILE;
      if (number < -1) number = current_page;
      data1 = nullptr;
    }
  }

  /* 2. An unstructured document can only be shown again whole. */
  if (!toc_text && request == SHOW_REDISPLAY) request = SHOW_NEW_FILE;

  if (request >= -1) {
    /* 3. A page. */
    if (QuarnetIsBusy(page)) {
      if (toc_text) zq_pending_page_request = doc_putPageInRange(doc, number);
      return;
    }
    Boolean o = set_new_orientation(number);
    Boolean m = set_new_pagemedia(number);
    need_setup = o || m;
    need_layout = need_setup;
    if (need_layout && !app_res.auto_resize && zq_scales && zq_scales[zq_scale]->scale <= 0.0f)
      set_new_scale();
    need_render = True;
  } else {
    /* 4. Request codes. */
    switch (request) {
      case SHOW_OPTIONS: {
        cb_popdownNotePopup(nullptr, nullptr, nullptr);
        number = doc_putPageInRange(doc, current_page);
        Boolean o = set_new_orientation(number);
        Boolean m = set_new_pagemedia(number);
        Boolean s = set_new_scale();
        need_render = need_layout = need_setup = o || m || s;
        break;
      }
      case SHOW_RELAYOUT:
        number = current_page;
        need_layout = True;
        break;
      case SHOW_REDISPLAY:
        number = current_page;
        need_render = True;
        break;
      case SHOW_SETUP: {
        number = current_page;
        Boolean o = set_new_orientation(number);
        Boolean m = set_new_pagemedia(number);
        Boolean s = set_new_scale();
        need_layout = o || m || s;
        need_setup = need_render = True;
        break;
      }
      case SHOW_NEW_SCALE:
        number = current_page;
        need_layout = need_setup = need_render = set_new_scale();
        if (!need_render) return;
        break;
      case SHOW_NEW_PAGEMEDIA:
        number = current_page;
        need_layout = need_setup = need_render = set_new_pagemedia(number);
        if (!need_render) return;
        break;
      case SHOW_NEW_ORIENTATION:
        number = current_page;
        need_layout = need_setup = need_render = set_new_orientation(number);
        if (!need_render) return;
        break;
      case SHOW_NEW_FILE:
      case SHOW_RELOAD: {
        const char *name = data1 ? static_cast<const char *>(data1) : zq_filename;
        if (initial == SHOW_NEW_FILE) reopen_rememberShown();
        if (char *error = misc_changeFile(name)) {
          NotePopupShowMessage(error);
          XtFree(error);
          if (initial >= -1) keepShownPage();
          return;
        }
        if (request == SHOW_RELOAD) number = current_page;
        need_layout = setup_quarnet();
        if (initial == SHOW_NEW_FILE) reopen_recallOnOpen(&number);
        number = doc_putPageInRange(doc, number);
        Boolean o = set_new_orientation(number);
        Boolean m = set_new_pagemedia(number);
        Boolean s = set_new_scale();
        need_layout = need_layout || o || m || s;
        need_setup = need_render = True;
        break;
      }
      default:
        fprintf(stderr, "  %s: Unknown request in show_page\n", zq_name);
        return;
    }
  }

  /* 5. A bare interpreter run is always set up from scratch. */
  if (!zq_psfile && need_render) need_setup = need_layout = True;

  /* 6. */
  if (need_layout)
    layout_quarnet();
  else if (need_setup)
    keepControlRowReadable();  // a new title or date
  if (need_setup) QuarnetSetup(page);
  if (need_setup || need_layout) ahead_lookChanged();
  if (!zq_filename || awaiting_password) need_render = False;
  if (toc_text) current_page = doc_putPageInRange(doc, number);

  /* 7. */
  if (need_render) {
    render_page(page);
    misc_drawEyeGuide(page, 4, 0, 0);
    if (initial == SHOW_NEW_FILE && !need_layout) cb_positionPage(page, nullptr, nullptr);
  }

  /* 8. */
  zq_pending_page_request = -1;
}

/*----------------------------------------------------------------------
 * setup_quarnet
 */

Boolean setup_quarnet(void) {
  /* 1. Forget the previous document. */
  ahead_documentChanged();
  psfree(olddoc);
  olddoc = doc;
  doc = nullptr;
  current_page = -1;
  XtFree(toc_text);
  toc_text = nullptr;
  const int old_toc_entry_length = toc_entry_length;
  zq_filename_unc = nullptr;
  zq_filename_dsc = nullptr;

  /* 2.-3. Scan. */
  char *scan_pdf = doc_pdfScanCommand(zq_gs_cmd_scan_pdf, zq_gs_safer);
  awaiting_password = false;
  DocScanEnv env = {zq_pdf_password, scanMessage, scanNeedsPassword, nullptr};
  doc_scanFile(&zq_psfile, &doc, zq_filename, zq_filename_raw, &zq_filename_dsc, scan_pdf,
               &zq_filename_unc, zq_uncompress_command, zq_scanstyle, zq_gs_safeDir, &env);
  free(scan_pdf);

  /* 4. The chosen paper size in the new document's numbering. */
  int m = zq_pagemedia;
  if (olddoc && olddoc->nummedia && m >= 0) {
    if (m < olddoc->nummedia)
      m = MEDIA_ID_INVALID;
    else
      m -= olddoc->nummedia;
  }
  if (doc && doc->nummedia && m >= 0) m += doc->nummedia;
  if (m != zq_pagemedia) zq_pagemedia = zq_pagemedia_old = m;
  if (zq_pagemedia == MEDIA_ID_INVALID) {
    zq_pagemedia_old = MEDIA_ID_INVALID;
    int r = doc_convStringToPageMedia(doc, app_res.default_pagemedia);
    if (r == MEDIA_ID_AUTO) {
      zq_pagemedia_auto = 1;
      zq_pagemedia_auto_old = 0;
      zq_pagemedia = MEDIA_ID_INVALID;
    } else {
      zq_pagemedia_auto = 0;
      zq_pagemedia_auto_old = 1;
      zq_pagemedia = r;
    }
  }

  /* 5. Titles. */
  cb_showTitle(toplevel, nullptr, nullptr);

  /* 6. The date field. */
  if (show_date && datebutton) {
    const char *text = "";
    Pixmap icon = None;
    char timebuf[64] = "";
    if (doc && doc->date) {
      text = doc->date;
      icon = app_res.document_bitmap;
    } else if (zq_psfile) {
      if (ctime_r(&mtime, timebuf)) text = timebuf;
    }
    XtVaSetValues(datebutton, XtNlabel, text, nullptr);
    if (datemenu) XtDestroyWidget(datemenu);
    datemenu = build_label_menu(datebutton, "date", text, icon);
  }

  /* 7. Paper size menu. */
  misc_buildPagemediaMenu();
  setPagemediaBBoxSensitivity();

  /* 8. Keep the interpreter only for the same file with the same header. */
  HeaderPrint header = headerPrint(doc, zq_psfile);
  const bool same_header =
      olddoc && doc && zq_filename_old && zq_filename && !strcmp(zq_filename_old, zq_filename) &&
      !zq_filename_dsc && !zq_filename_unc && olddoc->beginprolog == doc->beginprolog &&
      olddoc->endprolog == doc->endprolog && olddoc->beginsetup == doc->beginsetup &&
      olddoc->endsetup == doc->endsetup && last_header.valid && header.valid &&
      last_header.hash == header.hash;
  if (!same_header) {
    QuarnetDisableInterpreter(page);
    cb_popdownInfoPopup(nullptr, nullptr, nullptr);
    cb_resetInfoPopup(nullptr, nullptr, nullptr);
  }
  last_header = header;

  /* 9. The page list text. */
  if (doc && doc->structured) {
    int len = 1;
    char *text = page_tocText(doc, &len);
    if (text) {
      toc_text = XtNewString(text);
      free(text);
      toc_entry_length = len;
    } else {
      toc_entry_length = 1;
    }
  } else {
    toc_entry_length = 1;
  }
  if (toc_text)
    XtVaSetValues(page, XtNfilename, nullptr, nullptr);
  else
    XtVaSetValues(page, XtNfilename, zq_filename_unc ? zq_filename_unc : zq_filename, nullptr);

  /* 10. The page list widget; marks survive a reload of the same file
         with the same page count. */
  if (toc_text) {
    const bool keep_marks = zq_filename_old && olddoc && zq_filename &&
                            !strcmp(zq_filename_old, zq_filename) &&
                            olddoc->numpages == doc->numpages && VlistVlist(newtoc) &&
                            static_cast<int>(strlen(VlistVlist(newtoc))) == doc->numpages;
    if (keep_marks) {
      XtVaSetValues(newtoc, XtNlabel, toc_text, nullptr);
    } else {
      char *marks = XtMalloc(static_cast<Cardinal>(doc->numpages + 1));
      memset(marks, 'p', static_cast<size_t>(doc->numpages));
      marks[doc->numpages] = '\0';
      XtVaSetValues(newtoc, XtNlabel, toc_text, XtNvlist, marks, nullptr);
      XtFree(marks);
    }
  } else {
    XtVaSetValues(newtoc, XtNlabel, "", XtNvlist, "", nullptr);
  }
  ClipWidgetSetCoordinates(newtocClip, 0, 0);
  VlistSetFirstVisible(newtoc, 0);
  zq::XawScrollbarSetThumb(newtocScroll, VlistScrollPosition(newtoc),
                           VlistVisibleLength(newtoc, XtHeight(newtocClip)));

  /* 11. Mark button icons. */
  misc_setBitmap(w_toggleCurrentPage, show_toggleCurrentPage, app_res.mark_current_bitmap);
  misc_setBitmap(w_toggleEvenPages, show_toggleEvenPages, app_res.mark_even_bitmap);
  misc_setBitmap(w_toggleOddPages, show_toggleOddPages, app_res.mark_odd_bitmap);
  misc_setBitmap(w_unmarkAllPages, show_unmarkAllPages, app_res.mark_unmark_bitmap);

  /* 12. Sensitivity of the controls. */
  const Boolean list = toc_text ? True : False;
  misc_setSensitive(w_saveMarkedPages, show_saveMarkedPages, list);
  misc_setSensitive(w_printMarkedPages, show_printMarkedPages, list);
  misc_setSensitive(w_prevPage, show_prevPage, list);
  misc_setSensitive(w_toggleCurrentPage, show_toggleCurrentPage, list);
  misc_setSensitive(w_toggleEvenPages, show_toggleEvenPages, list);
  misc_setSensitive(w_toggleOddPages, show_toggleOddPages, list);
  misc_setSensitive(w_unmarkAllPages, show_unmarkAllPages, list);
  setEntrySensitive(printMarkedEntry, list);
  setEntrySensitive(saveMarkedEntry, list);
  setEntrySensitive(prevEntry, list);
  setEntrySensitive(currentEntry, list);
  setEntrySensitive(oddEntry, list);
  setEntrySensitive(evenEntry, list);
  setEntrySensitive(unmarkEntry, list);

  const Boolean open = zq_psfile ? True : False;
  misc_setSensitive(w_saveAllPages, show_saveAllPages, open);
  misc_setSensitive(w_printAllPages, show_printAllPages, open);
  setEntrySensitive(reopenEntry, open);
  setEntrySensitive(saveposEntry, open);
  setEntrySensitive(presentationEntry, open);
  setEntrySensitive(printAllEntry, open);
  setEntrySensitive(saveAllEntry, open);

  const Boolean named = zq_filename ? True : False;
  misc_setSensitive(w_checkFile, show_checkFile, named);
  misc_setSensitive(w_updateFile, show_updateFile, named);
  misc_setSensitive(w_nextPage, show_nextPage, named);
  setEntrySensitive(nextEntry, named);

  const Boolean redisplay = (zq_psfile || (zq_gs_arguments && *zq_gs_arguments)) ? True : False;
  misc_setSensitive(w_showThisPage, show_showThisPage, redisplay);
  setEntrySensitive(redisplayEntry, redisplay);

  /* 13. */
  return toc_entry_length != old_toc_entry_length ? True : False;
}

/*----------------------------------------------------------------------
 * layout_quarnet
 */

void layout_quarnet(void) {
  static Boolean first_time = True;

  if (!first_time) {
    Boolean allow = False;
    XtVaGetValues(toplevel, XtNallowShellResize, &allow, nullptr);
    if (allow != app_res.auto_resize) {
      XtVaSetValues(toplevel, XtNallowShellResize, app_res.auto_resize, nullptr);
      if (!app_res.auto_resize) return;
      XtVaSetValues(newtocFrame, XtNheight, 30, nullptr);
    }
  }

  Dimension pw = 0, ph = 0, w = 0, h = 0;
  XtVaGetValues(page, XtNpreferredWidth, &pw, XtNpreferredHeight, &ph, XtNwidth, &w, XtNheight,
                &h, nullptr);
  if (pw != w || ph != h) XtVaSetValues(page, XtNwidth, pw, XtNheight, ph, nullptr);
  keepControlRowReadable();

  cb_positionPage(page, nullptr, nullptr);

  if (first_time) {
    XtVaSetValues(toplevel, XtNminHeight, app_res.minimum_height, nullptr);
    if (!app_res.auto_resize) XtVaSetValues(toplevel, XtNallowShellResize, False, nullptr);
    first_time = False;
  }
}

void setup_layout_quarnet(void) {}

/*----------------------------------------------------------------------
 * render_page
 */

void render_page(Widget w) {
  if (!zq_filename) return;

  bool from_ahead = false;
  if (toc_text && w == page) ahead_pageAsked(current_page);
  if (toc_text && w == page && ahead_show(current_page)) {
    // Drawn already, off screen; the interpreter stays where it is.
    from_ahead = true;
  } else if (toc_text) {
    Boolean running = False, idle = False, empty = False;
    QuarnetState(w, &running, &idle, &empty);
    Boolean resumed = False;
    if (running && idle) {
      // One killed before its end was noticed is found gone here; the
      // page then goes to a new interpreter instead of being dropped.
      QuarnetNextPage(w);
      QuarnetState(w, &resumed, nullptr, nullptr);
    }
    if (!resumed) {
      QuarnetEnableInterpreter(w);
      QuarnetSendPS(w, zq_psfile, doc->beginprolog, doc->lenprolog, False);
      QuarnetSendPS(w, zq_psfile, doc->beginsetup, doc->lensetup, False);
    }
    const int i = page_fileIndex(doc, current_page);
    if (i >= 0 && i < doc->numpages)
      QuarnetSendPS(w, zq_psfile, doc->pages[i].begin, doc->pages[i].len, False);
  } else {
    if (!QuarnetIsInterpreterRunning(w)) {
      QuarnetEnableInterpreter(w);
    } else if (QuarnetIsInterpreterReady(w)) {
      QuarnetNextPage(w);
    } else {
      XBell(XtDisplay(w), 0);
    }
  }

  find_pageRendered(w, toc_text ? current_page : -1);
  if (w != page) return;
  if (toc_text) {
    const Boolean not_first = current_page != 0 ? True : False;
    const Boolean not_last = current_page != doc->numpages - 1 ? True : False;
    misc_setSensitive(w_prevPage, show_prevPage, not_first);
    misc_setSensitive(w_nextPage, show_nextPage, not_last);
    setEntrySensitive(prevEntry, not_first);
    setEntrySensitive(nextEntry, not_last);
  }
  setPagemediaBBoxSensitivity();
  if (toc_text) misc_setPageMarker(current_page, 0, nullptr, True);
  if (from_ahead) ahead_pageShown();
}

/*----------------------------------------------------------------------
 * The page list marker
 */

void misc_setPageMarker(int entry, int kind, XEvent *event, Boolean check_toc) {
  if (!toc_text || entry < 0) return;
  if (kind == 0) {
    if (VlistSelected(newtoc) != entry) VlistChangeSelected(newtoc, entry, 1);
  } else if (kind == 1) {
    if (VlistHighlighted(newtoc) != entry) VlistChangeHighlighted(newtoc, entry, 1);
  } else {
    entry = VlistSelected(newtoc);
    if (entry < 0) return;
  }

  // The entry under the bottom edge of the list's view, counted on past
  // the end of the list: at the end, the last entry is not outside the
  // view merely because it is the last.
  const int first = VlistGetFirstVisible(newtoc);
  int top = 0, bottom = 0;
  VlistPositionOfEntry(newtoc, first, &top, &bottom);
  const int last =
      bottom > top ? first + (XtHeight(newtocClip) - top) / (bottom - top) : INT_MAX;
  if (entry < first || (entry == first && entry != 0))
    VlistSetFirstVisible(newtoc, entry > 0 ? entry - 1 : 0);
  else if (entry > first && entry >= last)
    VlistSetFirstVisible(newtoc, entry - (last - first - 1));
  const bool scrolled = VlistGetFirstVisible(newtoc) != first;

  if (scrolled && event && check_toc) {
    int y = 0;
    switch (event->type) {
      case ButtonPress:
      case ButtonRelease: y = event->xbutton.y; break;
      case MotionNotify: y = event->xmotion.y; break;
      case EnterNotify:
      case LeaveNotify: y = event->xcrossing.y; break;
      default: return;
    }
    int e = VlistEntryOfPosition(newtoc, y);
    if (e >= 0 && e != VlistHighlighted(newtoc)) VlistChangeHighlighted(newtoc, e, 1);
  }
}

/*----------------------------------------------------------------------
 * Page selections
 */

char *make_pagelist(int mode) {
  if (!toc_text || !(mode & (PAGELIST_MARKED | PAGELIST_CURRENT))) return nullptr;
  char *s = page_makeSelection(VlistVlist(newtoc), mode, current_page);
  if (!s) return nullptr;
  char *copy = XtNewString(s);
  free(s);
  return copy;
}

char *get_pagelist(int *modep) {
  int mode = *modep;
  char *list = nullptr;
  if (toc_text && (mode & (PAGELIST_MARKED | PAGELIST_CURRENT))) {
    int result = PAGELIST_NONE;
    if ((mode & PAGELIST_MARKED) && (list = make_pagelist(PAGELIST_MARKED)))
      result = PAGELIST_MARKED;
    else if ((mode & PAGELIST_CURRENT) && (list = make_pagelist(PAGELIST_CURRENT)))
      result = PAGELIST_CURRENT;
    mode = result;
  } else if (mode != PAGELIST_ALL) {
    mode = PAGELIST_NONE;
  }
  *modep = mode;
  return list;
}

/*----------------------------------------------------------------------
 * The remembered page position
 */

void misc_savePagePosition(void) {
  if (!page || !viewClip || !viewControl) return;
  int x = XtWidth(viewClip) / 2 - XtX(viewControl) - XtX(page);
  int y = XtHeight(viewClip) / 2 - XtY(viewControl) - XtY(page);
  QuarnetCoordsXtoPS(page, x, y, &pagepos_x, &pagepos_y);
  pagepos_saved = 1;
}

Boolean misc_restorePagePosition(int *x, int *y) {
  if (!pagepos_saved) return False;
  *x = pagepos_x;
  *y = pagepos_y;
  return True;
}

void misc_resetPagePosition(void) { pagepos_saved = 0; }
