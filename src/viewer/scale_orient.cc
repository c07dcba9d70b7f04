/*
 * scale_orient.cc: magnification, orientation and paper size of the page
 * view, their menus and the callbacks and actions that change them.
 */
#include "viewer/scale_orient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Turns requests for a scale, orientation or paper into resources of the page widget and keeps
// menu marks and button labels in step. Callbacks and actions record the wanted values in shared
// globals such as zq_scale and zq_orientation, then call show_page. The set_new_ functions compare
// those values with the ones last applied, update the widget and report whether it changed.
// set_new_scale reads the page box and orientation that the other two settle, so it has to run
// after them to fit a new page. Papers use one combined index: the document's own first, then the
// standard list.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
#include <X11/Xaw3d/SmeLine.h>
ZQ_XAW_END

#include "settings/main_resources.h"
#include "document/doc_misc.h"
#include "document/media.h"
#include "document/scale.h"
#include "pageview/Quarnet.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/misc_setup.h"
#include "viewer/page_params.h"
#include "viewer/view_calc.h"
#include "widgets/Aaa.h"

namespace {

// A checked scale request carries these flags beside the list index, so masking them off leaves
// the plain index.
constexpr int kScaleFlags = SCALE_RELATIVE | SCALE_MAGNIFICATION | SCALE_BASE | SCALE_NEGATIVE;
constexpr int kScaleIndexMax = 0xff;  // the index bits of a scale request

// Slots can be null, for papers that are not offered. This count bounds the lookups in mediaEntry
// and must change together with the array.
int num_pagemedia_entries;          // slots of pagemediaEntry
// Kept only to compare addresses and counts: a different list, or a different length, forces a
// rebuild of the menu.
Media *menu_medias;                 // the paper list the menu was built from
int menu_num_medias;

// Packs an integer code into callback data. The callbacks unpack it through intptr_t as well, so
// the value survives the round trip, negative codes included.
#define CD(v) reinterpret_cast<XtPointer>(static_cast<intptr_t>(v))

// The room the page has in the view: the clip less what the view's layout
// puts around the page (its margins and the page's border), so that a
// page fitted to it shows whole without anything to scroll.
void viewRoom(float *W, float *H) {
  // Leaves *W and *H untouched when a widget is missing, so the caller must preset them;
  // set_new_scale presets 0.
  if (!viewClip || !viewControl || !page) return;
  Dimension nw = 0, nh = 0;
  AaaWidgetGetNaturalSize(viewControl, &nw, &nh);
  // The surroundings are the natural size of the layout less the present page size. With a natural
  // width of 620, a page of 600 and a clip of 500, 20 pixels are around the page and 480 remain
  // for it.
  const int around_w = std::max(0, static_cast<int>(nw) - static_cast<int>(XtWidth(page)));
  const int around_h = std::max(0, static_cast<int>(nh) - static_cast<int>(XtHeight(page)));
  *W = static_cast<float>(std::max(0, static_cast<int>(XtWidth(viewClip)) - around_w));
  *H = static_cast<float>(std::max(0, static_cast<int>(XtHeight(viewClip)) - around_h));
}

// Counts up to the null pointer that ends the list; a missing list counts as 0, which makes index
// checks against it fail.
int numScales() {
  int n = 0;
  while (zq_scales && zq_scales[n]) ++n;
  return n;
}

// For plain on/off marks. Choices taken from the document get document_bitmap instead, set
// directly by the callers.
void setSelected(Widget w, int on) {
  set_newBitmapIfChanged(w, on ? app_res.selected_bitmap : None);
}

Widget scaleEntryOf(int i) { return scaleEntry && i >= 0 && i < numScales() ? scaleEntry[i] : nullptr; }

// The menu entry of an orientation; any other value names seascape's.
Widget orientationEntry(int o) {
  switch (o) {
    case ORIENT_PORTRAIT: return portraitEntry;
    case ORIENT_LANDSCAPE: return landscapeEntry;
    case ORIENT_UPSIDEDOWN: return upsidedownEntry;
    default: return seascapeEntry;
  }
}

bool validOrientation(int o) { return o >= ORIENT_PORTRAIT && o <= ORIENT_UPSIDEDOWN; }

// The label read here still belongs to the source widget, so it is not freed.
void copyLabel(Widget from, Widget to) {
  if (!from || !to) return;
  String label = nullptr;
  XtVaGetValues(from, XtNlabel, &label, nullptr);
  if (label) XtVaSetValues(to, XtNlabel, label, nullptr);
}

// The menu entry of a combined media index: its own slot, or the one
// before it when that paper is not offered (never before the first).
Widget mediaEntry(int i) {
  if (!pagemediaEntry || i < 0 || i >= num_pagemedia_entries) return nullptr;
  // Looks back one slot only, and that slot may be null too; copyLabel and set_newBitmapIfChanged
  // both accept a null entry.
  if (pagemediaEntry[i]) return pagemediaEntry[i];
  return i > 0 ? pagemediaEntry[i - 1] : nullptr;
}

void set_orientationButton_label(int o) { copyLabel(orientationEntry(o), orientationButton); }

void set_pagemediaButton_label(int i) {
  if (!pagemediaButton) return;
  // A negative index means that no paper is known, so there is no entry to copy a label from.
  if (i < 0) {
    XtVaSetValues(pagemediaButton, XtNlabel, "?", nullptr);
    return;
  }
  copyLabel(mediaEntry(i), pagemediaButton);
}

// Display order can differ from file order, and the per-page document queries here take file
// indices. Without a document the number passes unchanged.
int fileIndex(int display_page) { return doc ? page_fileIndex(doc, display_page) : display_page; }

// The combined index where the standard list starts. With 2 document papers, 0 and 1 are the
// document's, 2 is the first standard entry and 3 the next. The first standard entry needs a check
// against the page before it may be chosen.
int bboxIndex() { return doc ? doc->nummedia : 0; }

// Orientation and paper size requests are shown with a full set-up when
// the scale depends on the window that the turned or resized page needs.
int requestForPageChange() {
  const bool fixed = zq_scales && zq_scale >= 0 && zq_scale < numScales() &&
                     !view_isWindowScale(zq_scales[zq_scale]->scale);
  return fixed || app_res.auto_resize ? 0 : 1;
}

}  // namespace

// Reads the bitmap first and sets it only when different, which spares the menu needless updates.
// None removes the mark, and a null widget is ignored, so callers need not test for entries that
// do not exist.
void set_newBitmapIfChanged(Widget w, Pixmap bitmap) {
  if (!w) return;
  Pixmap old = None;
  XtVaGetValues(w, XtNleftBitmap, &old, nullptr);
  if (old != bitmap) XtVaSetValues(w, XtNleftBitmap, bitmap, nullptr);
}

/*----------------------------------------------------------------------
 * Scale
 */

Boolean set_new_scale(void) {
  const int n = numScales();
  // Nothing can be computed without a page widget and valid indices for both scale and base; False
  // leaves widget and marks as they were.
  if (!page || n == 0) return False;
  if (zq_scale < 0 || zq_scale >= n || zq_scale_base < 0 || zq_scale_base >= n) return False;
  Boolean changed = False;
  bool base_changed = false;

  /* 1. The base: resolution values of magnification 1. */
  if (default_xdpi == 0.0f || default_ydpi == 0.0f || zq_scale_base != zq_scale_base_current) {
    Scale b = zq_scales[zq_scale_base];
    const bool screen = (b->is_base & SCALE_IS_SCREEN) != 0;
    // The base picks the measured screen resolution or the pixel one, then multiplies it by its
    // own factor: 75 with a factor of 1.2 gives 90. Changing the base forces step 2 even when the
    // chosen scale is the same.
    default_xdpi = (screen ? zq_real_xdpi : zq_pixel_xdpi) * b->scale;
    default_ydpi = (screen ? zq_real_ydpi : zq_pixel_ydpi) * b->scale;
    if (zq_scale_base_current >= 0 && zq_scale_base_current != zq_scale_base)
      setSelected(scaleEntryOf(zq_scale_base_current), 0);
    setSelected(scaleEntryOf(zq_scale_base), 1);
    zq_scale_base_current = zq_scale_base;
    base_changed = true;
    changed = True;
  }

  /* 2. The magnification; window-dependent kinds every time. */
  Scale s = zq_scales[zq_scale];
  if (base_changed || zq_scale != zq_scale_current || view_isWindowScale(s->scale)) {
    // Both corners count, so a box from 0 to 612 is 613 wide and equal corners still give 1. For
    // landscape and seascape the sides are swapped, because the fit must use the page as it
    // appears in the view.
    float dx = static_cast<float>(current_urx - current_llx + 1);
    float dy = static_cast<float>(current_ury - current_lly + 1);
    if (zq_orientation == ORIENT_LANDSCAPE || zq_orientation == ORIENT_SEASCAPE) {
      const float t = dx;
      dx = dy;
      dy = t;
    }
    float W = 0.0f, H = 0.0f;
    viewRoom(&W, &H);
    float m = 0.0f;
    // A view or page without size gives no magnification: the widget
    // keeps the resolution it has rather than an infinite one.
    if (view_magnification(s->scale, zq_ascale, W, H, dx, dy, default_xdpi, default_ydpi, &m)) {
      const float xdpi = default_xdpi / m;
      const float ydpi = default_ydpi / m;
      // Truncating could make a fitted page one pixel too large.
      const bool fit = view_isFitScale(s->scale);
      // The widget takes thousandths, and a larger value gives a smaller page: 75 at magnification
      // 1.5 becomes 50, passed as 50000. For fitted pages 43210.5 is rounded up to 43211, so the
      // page errs on the small side.
      const long lx = static_cast<long>(fit ? std::ceil(xdpi * 1000.0f) : xdpi * 1000.0f);
      const long ly = static_cast<long>(fit ? std::ceil(ydpi * 1000.0f) : ydpi * 1000.0f);
      if (lx > 0 && ly > 0) {
        // The interpreter is disabled before the resolution changes; the orientation and page box
        // updates keep the same order.
        QuarnetDisableInterpreter(page);
        XtVaSetValues(page, XtNlxdpi, lx, XtNlydpi, ly, nullptr);
        // Set even when the new values equal the old ones, so a window-dependent scale reports a
        // change whenever its magnification can be computed.
        changed = True;
      }
    }
    if (scaleButton) XtVaSetValues(scaleButton, XtNlabel, s->name, nullptr);
    if (zq_scale_current >= 0 && zq_scale_current != zq_scale)
      setSelected(scaleEntryOf(zq_scale_current), 0);
    setSelected(scaleEntryOf(zq_scale), 1);
    zq_scale_current = zq_scale;
  }
  return changed;
}

void cb_setScale(Widget, XtPointer client_data, XtPointer) {
  // The check returns a negative value for a request it rejects. Otherwise the SCALE_BASE flag
  // decides whether the index becomes the base or the magnification.
  const int r = scale_checkScaleNum(zq_scales, static_cast<int>(reinterpret_cast<intptr_t>(client_data)));
  if (r < 0) return;
  if (r & SCALE_BASE)
    zq_scale_base = r & ~kScaleFlags;
  else
    zq_scale = r & ~kScaleFlags;
  // The position must be saved before show_page changes the layout and restored only afterwards.
  misc_savePagePosition();
  show_page(SHOW_NEW_SCALE, nullptr);
  misc_resetPagePosition();
}

void action_setScale(Widget w, XEvent *, String *params, Cardinal *num_params) {
  if (!num_params || *num_params < 1 || !params[0]) return;
  // A zoom window keeps the scale it was made with.
  if (w && w != page && XtIsSubclass(w, quarnetWidgetClass)) return;
  const char *arg = params[0];
  int request;
  // A bare "+" or "-" asks for the neighbouring index, while a number is a count of steps: "-3"
  // becomes 3 with the relative and negative flags, and "+2" becomes 2 relative steps.
  if (!strcmp(arg, "+") || !strcmp(arg, "-")) {
    const int i = zq_scale + (arg[0] == '+' ? 1 : -1);
    if (i < 0 || i > kScaleIndexMax) return;  // before the first or past any list
    request = SCALE_MAGNIFICATION | i;
  } else {
    long steps = atoi(arg);
    const bool negative = steps < 0;
    if (negative) steps = -steps;
    // More than 255 would spill out of the index bits of the request, so 300 is sent as 255.
    if (steps > kScaleIndexMax) steps = kScaleIndexMax;  // the steps stop at the list's ends anyway
    request = SCALE_RELATIVE | static_cast<int>(steps) | (negative ? SCALE_NEGATIVE : 0);
  }
  cb_setScale(w, CD(request), nullptr);
}

/*----------------------------------------------------------------------
 * Orientation
 */

Boolean set_new_orientation(int pagenumber) {
  Boolean changed = False;
  // The document is asked only in automatic mode and when the wanted orientation still equals the
  // applied one. A difference means the user has just picked another, and then 0 is passed as the
  // document's preference.
  const int doc_orient = (zq_orientation == zq_orientation_old && zq_orientation_auto)
                             ? doc_preferredOrientationOfPage(doc, fileIndex(pagenumber))
                             : 0;
  ViewOrientation r = view_chooseOrientation(zq_orientation, zq_orientation_old,
                                             zq_orientation_auto, doc_orient,
                                             zq_fallback_orientation);
  const int o = r.orientation;
  zq_orientation_auto = r.automatic;
  zq_orientation = o;

  // The widget's rotation depends on both the orientation and the landscape swap, so either can
  // change it. Old and new are each converted with their own swap setting; using the new one for
  // both would miss a toggled swap.
  const int xo_new = doc_convDocOrientToXtOrient(o, zq_swap_landscape);
  const int xo_old = doc_convDocOrientToXtOrient(zq_orientation_old, zq_swap_landscape_old);
  const bool entry_changed = o != zq_orientation_old;
  // The old entry loses its mark also when the widget's rotation stays
  // (landscape swapped and seascape look alike), so one entry is marked.
  if ((xo_new != xo_old || entry_changed) && validOrientation(zq_orientation_old))
    set_newBitmapIfChanged(orientationEntry(zq_orientation_old), None);
  if (xo_new != xo_old) {
    QuarnetDisableInterpreter(page);
    XtVaSetValues(page, XtNorientation, xo_new, nullptr);
    changed = True;
  }
  if (xo_new != xo_old || entry_changed) set_orientationButton_label(o);

  set_newBitmapIfChanged(orientationEntry(o),
                         r.from_doc ? app_res.document_bitmap : app_res.selected_bitmap);
  if (zq_swap_landscape != zq_swap_landscape_old) setSelected(swapEntry, zq_swap_landscape);
  if (zq_orientation_auto != zq_orientation_auto_old)
    setSelected(autoOrientEntry, zq_orientation_auto);

  // Stored last, since the comparisons above need the previous values. The result reports a
  // changed widget rotation only, not changed menu marks.
  zq_orientation_old = o;
  zq_orientation_auto_old = zq_orientation_auto;
  zq_swap_landscape_old = zq_swap_landscape;
  return changed;
}

void cb_setOrientation(Widget, XtPointer client_data, XtPointer call_data) {
  const int code = static_cast<int>(reinterpret_cast<intptr_t>(client_data));
  bool changed = false;
  if (validOrientation(code)) {
    // Picking the orientation already in use changes nothing and causes no redisplay, whereas the
    // two toggles always count as a change.
    changed = zq_orientation != code;
    zq_orientation = code;
  } else if (code == ORIENT_AUTOMATIC) {
    zq_orientation_auto = !zq_orientation_auto;
    changed = true;
  } else if (code == ORIENT_SWAP_LANDSCAPE) {
    zq_swap_landscape = !zq_swap_landscape;
    changed = true;
  }
  // A non-null call_data stores the new setting without showing the page; the action passes null
  // to have it shown at once.
  if (!changed || call_data) return;
  misc_savePagePosition();
  show_page(requestForPageChange() ? SHOW_SETUP : SHOW_NEW_ORIENTATION, nullptr);
  misc_resetPagePosition();
}

void action_setOrientation(Widget w, XEvent *, String *params, Cardinal *num_params) {
  if (!num_params || *num_params != 1) return;
  const int code = doc_convStringToDocOrient(params[0]);
  // A code of 0 stands for a word that was not recognised, and the action then does nothing.
  if (code) cb_setOrientation(w, CD(code), nullptr);
}

/*----------------------------------------------------------------------
 * Paper size
 */

Boolean set_new_pagemedia(int pagenumber) {
  Boolean changed = False;
  const int fp = fileIndex(pagenumber);
  int from_doc = 0, automatic = zq_pagemedia_auto;
  // The choice gets both the wanted and the applied paper, so it can tell a new request from an
  // unchanged one. It reports through from_doc whether the document supplied the paper, which
  // selects the kind of mark below.
  const int cand = view_chooseMedia(doc, fp, zq_pagemedia, zq_pagemedia_old, zq_pagemedia_auto,
                                    zq_fallback_pagemedia, &from_doc, &automatic);
  zq_pagemedia_auto = automatic;
  zq_pagemedia = cand;

  if (cand != zq_pagemedia_old) {
    if (zq_pagemedia_old >= 0) set_newBitmapIfChanged(mediaEntry(zq_pagemedia_old), None);
    set_pagemediaButton_label(cand);
  }
  if (cand >= 0)
    set_newBitmapIfChanged(mediaEntry(cand),
                           from_doc ? app_res.document_bitmap : app_res.selected_bitmap);
  if (zq_pagemedia_auto != zq_pagemedia_auto_old) setSelected(autoMediaEntry, zq_pagemedia_auto);

  int llx = 0, lly = 0, urx = 0, ury = 0;
  // The box is compared apart from the paper index, because pages can have different boxes under
  // one index. When no box is available the current one stays.
  if (view_mediaBox(doc, fp, cand, &llx, &lly, &urx, &ury) &&
      (llx != current_llx || lly != current_lly || urx != current_urx || ury != current_ury)) {
    QuarnetDisableInterpreter(page);
    current_llx = llx;
    current_lly = lly;
    current_urx = urx;
    current_ury = ury;
    XtVaSetValues(page, XtNllx, llx, XtNlly, lly, XtNurx, urx, XtNury, ury, nullptr);
    changed = True;
  }
  zq_pagemedia_old = cand;
  zq_pagemedia_auto_old = zq_pagemedia_auto;
  return changed;
}

// Compares names in order, and two missing names count as equal. Sizes are not compared, since the
// menu entries hold only a name and an index.
Boolean same_document_media(void) {
  if (!olddoc && !doc) return True;
  if (!olddoc || !doc) return False;
  if (olddoc->nummedia != doc->nummedia) return False;
  for (int i = 0; i < doc->nummedia; ++i) {
    const char *a = olddoc->media[i].name, *b = doc->media[i].name;
    if ((a == nullptr) != (b == nullptr) || (a && strcmp(a, b))) return False;
  }
  return True;
}

void misc_buildPagemediaMenu(void) {
  if (!pagemediaButton) return;
  const int nstd = media_numMedias(zq_medias);
  // A menu of another paper list has slots of other meaning.
  if (pagemediaMenu && same_document_media() && menu_medias == zq_medias &&
      menu_num_medias == nstd)
    return;
  // Destroying the shell also destroys its entries, so the widgets in the old array must not be
  // used from here on; the array is replaced below.
  if (pagemediaMenu) XtDestroyWidget(pagemediaMenu);
  pagemediaMenu = XtCreatePopupShell("menu", simpleMenuWidgetClass, pagemediaButton, nullptr, 0);
  autoMediaEntry = XtCreateManagedWidget("automatic", smeBSBObjectClass, pagemediaMenu, nullptr, 0);
  XtAddCallback(autoMediaEntry, XtNcallback, cb_setPagemedia, CD(MEDIA_ID_AUTO));
  setSelected(autoMediaEntry, zq_pagemedia_auto);
  XtCreateManagedWidget("line", smeLineObjectClass, pagemediaMenu, nullptr, 0);

  const int B = bboxIndex();
  XtFree(reinterpret_cast<char *>(pagemediaEntry));
  num_pagemedia_entries = B + nstd;
  // The zeroed memory leaves papers that are not offered as null slots, which mediaEntry relies
  // on. The extra slot keeps index B readable when the standard list is empty: 2 document papers
  // and no others give 2 slots, 3 allocated.
  pagemediaEntry = reinterpret_cast<Widget *>(
      XtCalloc(static_cast<Cardinal>(num_pagemedia_entries + 1), sizeof(Widget)));
  if (B > 0) {
    for (int i = 0; i < B; ++i) {
      const char *name = doc->media[i].name ? doc->media[i].name : "?";
      pagemediaEntry[i] = XtCreateManagedWidget(name, smeBSBObjectClass, pagemediaMenu, nullptr, 0);
      XtAddCallback(pagemediaEntry[i], XtNcallback, cb_setPagemedia, CD(i));
    }
    XtCreateManagedWidget("line", smeLineObjectClass, pagemediaMenu, nullptr, 0);
  }
  for (int i = 0; i < nstd; ++i) {
    // A skipped paper keeps its place in the numbering, so the callback code of an entry stays
    // equal to its combined index.
    if (!zq_medias[i]->used) continue;
    pagemediaEntry[B + i] =
        XtCreateManagedWidget(zq_medias[i]->name, smeBSBObjectClass, pagemediaMenu, nullptr, 0);
    XtAddCallback(pagemediaEntry[B + i], XtNcallback, cb_setPagemedia, CD(B + i));
  }
  menu_medias = zq_medias;
  menu_num_medias = nstd;
  // This reflects the page current when the menu is built; cb_setPagemedia checks again when the
  // entry is chosen.
  if (pagemediaEntry[B])
    XtSetSensitive(pagemediaEntry[B], doc_mediaIsOk(doc, fileIndex(current_page), B) ? True : False);
}

void cb_setPagemedia(Widget, XtPointer client_data, XtPointer) {
  const int index = static_cast<int>(reinterpret_cast<intptr_t>(client_data));
  if (index == MEDIA_ID_AUTO) {
    zq_pagemedia_auto = !zq_pagemedia_auto;
  } else if (index == bboxIndex()) {
    // Repeated here because the page may have changed since the menu was built, and because the
    // action reaches this callback without going through the menu.
    if (!doc_mediaIsOk(doc, fileIndex(current_page), index)) return;
    zq_pagemedia = index;
  } else {
    zq_pagemedia = index;
  }
  show_page(requestForPageChange() ? SHOW_SETUP : SHOW_NEW_PAGEMEDIA, nullptr);
}

void action_setPagemedia(Widget w, XEvent *, String *params, Cardinal *num_params) {
  if (!num_params || *num_params != 1) return;
  // The name is resolved against the present document, so one word can give different indices for
  // different documents. An unknown name is ignored.
  const int index = doc_convStringToPageMedia(doc, params[0]);
  if (index != MEDIA_ID_INVALID) cb_setPagemedia(w, CD(index), nullptr);
}
