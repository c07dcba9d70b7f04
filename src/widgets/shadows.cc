/*
 * shadows.cc: shadow colours allocated once per background.
 *
 * The widget set's ThreeD and SmeThreeD initialize methods allocate the
 * shadow colours exactly when the top and bottom shadow pixels are still
 * equal (both resources at their common default) and the shadows are
 * solid (no stipples: not "beNiceToColormap" and not a one-bit screen).
 * Their initialize methods are wrapped here: when the widget would
 * allocate and an earlier one with the same background, colormap and
 * contrasts did, its pixels are filled in first, the pixels then differ
 * and the widget set allocates nothing; otherwise the widget allocates
 * and its result is remembered.
 */
#include "widgets/shadows.h"

#include <vector>

ZQ_XAW_BEGIN
#include <X11/Xaw3d/ThreeDP.h>
#include <X11/Xaw3d/SmeThreeDP.h>
#include <X11/Xlibint.h>
ZQ_XAW_END

namespace {

/* What the widget set derives the shadow colours from. */
struct ShadowKey {
  Display *dpy;
  bool menu_entry;  // the two classes work them out separately
  Colormap colormap;
  Pixel background;
  int top_contrast, bottom_contrast;

  bool operator==(const ShadowKey &o) const {
    return dpy == o.dpy && menu_entry == o.menu_entry && colormap == o.colormap &&
           background == o.background && top_contrast == o.top_contrast &&
           bottom_contrast == o.bottom_contrast;
  }
};

struct ShadowPair {
  ShadowKey key;
  Pixel top, bottom;
};

std::vector<ShadowPair> remembered;
std::vector<Display *> watched;  // displays whose closing we hear of

XtInitProc threeD_initialize = nullptr;
XtInitProc sme_threeD_initialize = nullptr;

int ForgetDisplay(Display *dpy, XExtCodes *) {
  for (size_t i = remembered.size(); i-- > 0;)
    if (remembered[i].key.dpy == dpy) remembered.erase(remembered.begin() + static_cast<long>(i));
  for (size_t i = watched.size(); i-- > 0;)
    if (watched[i] == dpy) watched.erase(watched.begin() + static_cast<long>(i));
  return 0;
}

/* A closed display's pixels must not serve a later one at its address. */
void WatchDisplay(Display *dpy) {
  for (Display *d : watched)
    if (d == dpy) return;
  XExtCodes *codes = XAddExtension(dpy);
  if (!codes) return;
  XESetCloseDisplay(dpy, codes->extension, ForgetDisplay);
  watched.push_back(dpy);
}

const ShadowPair *Find(const ShadowKey &key) {
  for (const ShadowPair &p : remembered)
    if (p.key == key) return &p;
  return nullptr;
}

void Remember(const ShadowKey &key, Pixel top, Pixel bottom) {
  WatchDisplay(key.dpy);
  for (Display *d : watched)
    if (d == key.dpy) {
      remembered.push_back({key, top, bottom});
      return;
    }
  // Without word of its closing, the display's pixels are not kept.
}

/*
 * The shared part of both wrappers: `top` and `bottom` are the instance's
 * shadow pixel fields, `allocates` whether the widget set is about to
 * allocate them, `initialize` its own method.
 */
void InitializeShared(const ShadowKey &key, bool allocates, Pixel *top, Pixel *bottom,
                      XtInitProc initialize, Widget request, Widget cnew, ArgList args,
                      Cardinal *num_args) {
  const ShadowPair *known = allocates ? Find(key) : nullptr;
  if (known) {
    *top = known->top;
    *bottom = known->bottom;
  }
  initialize(request, cnew, args, num_args);
  if (allocates && !known) Remember(key, *top, *bottom);
}

void ThreeDInitialize(Widget request, Widget cnew, ArgList args, Cardinal *num_args) noexcept {
  ThreeDPart *p = &reinterpret_cast<ThreeDWidget>(cnew)->threeD;
  const bool allocates = !p->be_nice_to_cmap && DefaultDepthOfScreen(XtScreen(cnew)) != 1 &&
                         p->top_shadow_pixel == p->bot_shadow_pixel;
  const ShadowKey key = {XtDisplay(cnew), false, cnew->core.colormap,
                         cnew->core.background_pixel, p->top_shadow_contrast,
                         p->bot_shadow_contrast};
  InitializeShared(key, allocates, &p->top_shadow_pixel, &p->bot_shadow_pixel, threeD_initialize,
                   request, cnew, args, num_args);
}

/* A menu entry has no window: its shadows follow its menu's background. */
void SmeThreeDInitialize(Widget request, Widget cnew, ArgList args, Cardinal *num_args) noexcept {
  SmeThreeDPart *p = &reinterpret_cast<SmeThreeDObject>(cnew)->sme_threeD;
  Widget menu = XtParent(cnew);
  const bool allocates = !p->be_nice_to_cmap && DefaultDepthOfScreen(XtScreenOfObject(cnew)) != 1 &&
                         p->top_shadow_pixel == p->bot_shadow_pixel;
  const ShadowKey key = {XtDisplayOfObject(cnew), true, menu->core.colormap,
                         menu->core.background_pixel, p->top_shadow_contrast,
                         p->bot_shadow_contrast};
  InitializeShared(key, allocates, &p->top_shadow_pixel, &p->bot_shadow_pixel,
                   sme_threeD_initialize, request, cnew, args, num_args);
}

}  // namespace

void shadows_shareColors(void) {
  if (threeD_initialize) return;
  threeD_initialize = threeDClassRec.core_class.initialize;
  sme_threeD_initialize = smeThreeDClassRec.rect_class.initialize;
  if (!threeD_initialize || !sme_threeD_initialize) {
    threeD_initialize = sme_threeD_initialize = nullptr;  // not the widget set we know
    return;
  }
  threeDClassRec.core_class.initialize = ThreeDInitialize;
  smeThreeDClassRec.rect_class.initialize = SmeThreeDInitialize;
}

int shadows_remembered(void) { return static_cast<int>(remembered.size()); }
