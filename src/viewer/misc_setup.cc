/*
 * misc_setup.cc: the scale, orientation and paper size the page widget is
 * given for a page.
 */
#include "viewer/misc_setup.h"

#include <cmath>
#include <cstdint>
#include <cstring>

ZQ_XAW_BEGIN
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
#include <X11/Xaw3d/SmeLine.h>
ZQ_XAW_END

#include "config/main.h"
#include "config/main_resources.h"
#include "document/doc_misc.h"
#include "document/media.h"
#include "pageview/Quarnet.h"
#include "viewer/callbacks.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/page_params.h"

int zq_pagemedia_old = MEDIA_ID_INVALID;
int zq_pagemedia_auto = 0;
int zq_pagemedia_auto_old = 0;
int current_llx, current_lly, current_urx, current_ury;
Widget pagemediaMenu, autoMediaEntry;

namespace {

int num_pagemedia_entries; /* slots of pagemediaEntry */

// The check mark of a menu entry, set only when it changes (a set-values
// on a menu entry redraws the whole menu).
void setMark(Widget w, Pixmap bitmap) {
  if (!w) return;
  Pixmap old = None;
  XtVaGetValues(w, XtNleftBitmap, &old, nullptr);
  if (old != bitmap) XtVaSetValues(w, XtNleftBitmap, bitmap, nullptr);
}

void setSelected(Widget w, int on) { setMark(w, on ? app_res.selected_bitmap : None); }

Widget orientationEntry(int o) {
  switch (o) {
    case ORIENT_PORTRAIT: return portraitEntry;
    case ORIENT_LANDSCAPE: return landscapeEntry;
    case ORIENT_UPSIDEDOWN: return upsidedownEntry;
    default: return seascapeEntry;
  }
}

void copyLabel(Widget from, Widget to) {
  if (!from || !to) return;
  String label = nullptr;
  XtVaGetValues(from, XtNlabel, &label, nullptr);
  if (label) XtVaSetValues(to, XtNlabel, label, nullptr);
}

// The menu entry of a combined media index: its own slot, or the one
// before when the paper is not offered.
Widget mediaEntry(int i) {
  if (!pagemediaEntry || i < 0 || i >= num_pagemedia_entries) return nullptr;
  if (pagemediaEntry[i]) return pagemediaEntry[i];
  return i > 0 ? pagemediaEntry[i - 1] : nullptr;
}

void setPagemediaButtonLabel(int i) {
  if (!pagemediaButton) return;
  if (i < 0) {
    XtVaSetValues(pagemediaButton, XtNlabel, "?", nullptr);
    return;
  }
  copyLabel(mediaEntry(i), pagemediaButton);
}

int fileIndex(int page) { return doc ? page_fileIndex(doc, page) : page; }

bool sameDocumentMedia() {
  if (!olddoc && !doc) return true;
  if (!olddoc || !doc) return false;
  if (olddoc->nummedia != doc->nummedia) return false;
  for (int i = 0; i < doc->nummedia; ++i) {
    const char *a = olddoc->media[i].name, *b = doc->media[i].name;
    if ((a == nullptr) != (b == nullptr) || (a && strcmp(a, b))) return false;
  }
  return true;
}

#define CD(v) reinterpret_cast<XtPointer>(static_cast<intptr_t>(v))

}  // namespace

Boolean set_new_scale(void) {
  Boolean changed = False;
  bool base_changed = false;
  if (!zq_scales || !zq_scales[0]) return False;
  if (default_xdpi == 0.0f || default_ydpi == 0.0f || zq_scale_base != zq_scale_base_current) {
    Scale b = zq_scales[zq_scale_base];
    const bool screen = (b->is_base & SCALE_IS_SCREEN) != 0;
    default_xdpi = (screen ? zq_real_xdpi : zq_pixel_xdpi) * b->scale;
    default_ydpi = (screen ? zq_real_ydpi : zq_pixel_ydpi) * b->scale;
    if (scaleEntry) {
      if (zq_scale_base_current >= 0) setSelected(scaleEntry[zq_scale_base_current], 0);
      setSelected(scaleEntry[zq_scale_base], 1);
    }
    zq_scale_base_current = zq_scale_base;
    base_changed = true;
    changed = True;
  }
  Scale s = zq_scales[zq_scale];
  const float v = s->scale;
  if (base_changed || zq_scale != zq_scale_current || v <= 0.0f) {
    QuarnetDisableInterpreter(page);
    float dx = static_cast<float>(current_urx - current_llx + 1);
    float dy = static_cast<float>(current_ury - current_lly + 1);
    if (zq_orientation == ORIENT_LANDSCAPE || zq_orientation == ORIENT_SEASCAPE) {
      float t = dx;
      dx = dy;
      dy = t;
    }
    if (dx < 1.0f) dx = 1.0f;
    if (dy < 1.0f) dy = 1.0f;
    const float W = viewClip ? static_cast<float>(XtWidth(viewClip)) : 1.0f;
    const float H = viewClip ? static_cast<float>(XtHeight(viewClip)) : 1.0f;
    double m;
    if (v == 0.0f)
      m = std::min(W / dx / 72.0 * default_xdpi, H / dy / 72.0 * default_ydpi);
    else if (fabs(v + 1.0) <= 0.001)
      m = W / dx / 72.0 * default_xdpi;
    else if (fabs(v + 3.0) <= 0.001)
      m = H / dy / 72.0 * default_ydpi;
    else if (fabs(v + 2.0) <= 0.001)
      m = zq_ascale;
    else
      m = v;
    if (!(m > 0.0)) m = 1.0;  // an empty view must not give an infinite resolution
    const float xdpi = static_cast<float>(default_xdpi / m);
    const float ydpi = static_cast<float>(default_ydpi / m);
    if (scaleButton) XtVaSetValues(scaleButton, XtNlabel, s->name, nullptr);
    XtVaSetValues(page, XtNlxdpi, static_cast<long>(xdpi * 1000.0f), XtNlydpi,
                  static_cast<long>(ydpi * 1000.0f), nullptr);
    if (scaleEntry) {
      if (zq_scale_current >= 0) setSelected(scaleEntry[zq_scale_current], 0);
      setSelected(scaleEntry[zq_scale], 1);
    }
    zq_scale_current = zq_scale;
    changed = True;
  }
  return changed;
}

Boolean set_new_orientation(int pagenumber) {
  Boolean changed = False;
  int o = 0;
  bool from_doc = false;
  if (zq_orientation != zq_orientation_old) {
    o = zq_orientation;
    zq_orientation_auto = 0;
  } else if (zq_orientation_auto) {
    int d = doc_preferredOrientationOfPage(doc, fileIndex(pagenumber));
    if (d) {
      o = d;
      from_doc = true;
    }
  }
  if (!o) o = zq_orientation_old;
  if (o < 1 || o > 4) o = zq_fallback_orientation;
  zq_orientation = o;

  int xo_new = doc_convDocOrientToXtOrient(o, zq_swap_landscape);
  int xo_old = doc_convDocOrientToXtOrient(zq_orientation_old, zq_swap_landscape_old);
  if (xo_new != xo_old) {
    if (zq_orientation_old >= 1 && zq_orientation_old <= 4)
      setMark(orientationEntry(zq_orientation_old), None);
    QuarnetDisableInterpreter(page);
    XtVaSetValues(page, XtNorientation, xo_new, nullptr);
    copyLabel(orientationEntry(o), orientationButton);
    changed = True;
  }
  if (zq_orientation_old != o && zq_orientation_old >= 1 && zq_orientation_old <= 4)
    setMark(orientationEntry(zq_orientation_old), None);
  setMark(orientationEntry(o), from_doc ? app_res.document_bitmap : app_res.selected_bitmap);
  if (zq_swap_landscape != zq_swap_landscape_old) setSelected(swapEntry, zq_swap_landscape);
  if (zq_orientation_auto != zq_orientation_auto_old)
    setSelected(autoOrientEntry, zq_orientation_auto);
  zq_orientation_old = o;
  zq_orientation_auto_old = zq_orientation_auto;
  zq_swap_landscape_old = zq_swap_landscape;
  return changed;
}

Boolean set_new_pagemedia(int pagenumber) {
  Boolean changed = False;
  const int B = doc ? doc->nummedia : 0;
  const int fp = fileIndex(pagenumber);
  int cand = MEDIA_ID_INVALID;
  bool from_doc = false;
  int llx = 0, lly = 0, urx = 0, ury = 0;

  if (zq_pagemedia != zq_pagemedia_old) {
    if (doc_mediaIsOk(doc, fp, zq_pagemedia)) {
      cand = zq_pagemedia;
      zq_pagemedia_auto = 0;
    }
  } else if (zq_pagemedia == B && !zq_pagemedia_auto) {
    if (doc_mediaIsOk(doc, fp, zq_pagemedia)) cand = zq_pagemedia;
  } else if (zq_pagemedia_auto) {
    cand = doc_preferredMediaOfPage(doc, fp, &llx, &lly, &urx, &ury);
    if (cand != MEDIA_ID_INVALID) from_doc = true;
  }
  if (cand == MEDIA_ID_INVALID && doc_mediaIsOk(doc, fp, zq_pagemedia_old))
    cand = zq_pagemedia_old;
  // The fallback is an index of the program's list; behind a document's
  // own media it is shifted by their number.
  if (cand == MEDIA_ID_INVALID) cand = zq_fallback_pagemedia >= 0 ? B + zq_fallback_pagemedia
                                                                   : zq_fallback_pagemedia;
  zq_pagemedia = cand;

  if (cand != zq_pagemedia_old) {
    if (zq_pagemedia_old >= 0) setMark(mediaEntry(zq_pagemedia_old), None);
    setPagemediaButtonLabel(cand);
  }
  if (cand >= 0)
    setMark(mediaEntry(cand), from_doc ? app_res.document_bitmap : app_res.selected_bitmap);
  if (zq_pagemedia_auto != zq_pagemedia_auto_old) setSelected(autoMediaEntry, zq_pagemedia_auto);

  bool have_box = false;
  if (cand == B) {
    have_box = doc_boundingBoxOfPage(doc, fp, &llx, &lly, &urx, &ury) != MEDIA_ID_INVALID;
  } else if (cand >= 0 && cand < B) {
    llx = lly = 0;
    urx = doc->media[cand].width - 1;
    ury = doc->media[cand].height - 1;
    have_box = true;
  } else if (cand > B && zq_medias && cand - B < media_numMedias(zq_medias)) {
    llx = lly = 0;
    urx = zq_medias[cand - B]->width - 1;
    ury = zq_medias[cand - B]->height - 1;
    have_box = true;
  }
  if (have_box && (llx != current_llx || lly != current_lly || urx != current_urx ||
                   ury != current_ury)) {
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

void misc_buildPagemediaMenu(void) {
  if (!pagemediaButton) return;
  if (pagemediaMenu && sameDocumentMedia()) return;
  if (pagemediaMenu) XtDestroyWidget(pagemediaMenu);
  pagemediaMenu = XtCreatePopupShell("menu", simpleMenuWidgetClass, pagemediaButton, nullptr, 0);
  autoMediaEntry = XtCreateManagedWidget("automatic", smeBSBObjectClass, pagemediaMenu, nullptr, 0);
  XtAddCallback(autoMediaEntry, XtNcallback, cb_setPagemedia, CD(MEDIA_ID_AUTO));
  setSelected(autoMediaEntry, zq_pagemedia_auto);
  XtCreateManagedWidget("line", smeLineObjectClass, pagemediaMenu, nullptr, 0);

  const int B = doc ? doc->nummedia : 0;
  const int nstd = media_numMedias(zq_medias);
  XtFree(reinterpret_cast<char *>(pagemediaEntry));
  num_pagemedia_entries = B + nstd;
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
    if (!zq_medias[i]->used) continue;
    pagemediaEntry[B + i] =
        XtCreateManagedWidget(zq_medias[i]->name, smeBSBObjectClass, pagemediaMenu, nullptr, 0);
    XtAddCallback(pagemediaEntry[B + i], XtNcallback, cb_setPagemedia, CD(B + i));
  }
  if (pagemediaEntry[B])
    XtSetSensitive(pagemediaEntry[B],
                   doc_mediaIsOk(doc, fileIndex(current_page), B) ? True : False);
}

Widget build_label_menu(Widget parent, const char *name, const char *label, Pixmap bitmap) {
  Widget menu = XtCreatePopupShell("menu", simpleMenuWidgetClass, parent, nullptr, 0);
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XtNlabel, label); ++n;
  XtSetArg(args[n], XtNjustify, XtJustifyCenter); ++n;
  if (bitmap != None) {
    XtSetArg(args[n], XtNleftMargin, 20); ++n;
    XtSetArg(args[n], XtNleftBitmap, bitmap); ++n;
  }
  XtCreateManagedWidget(name, smeBSBObjectClass, menu, args, n);
  return menu;
}
