/*
 * options_zq.cc: the viewer settings dialog.
 */
#include "dialogs/options_zq.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Edits the display settings: antialiasing, scanning switches, scale, paper size, orientation,
// message level and overall magnification. Labels on the menu buttons hold the pending choices;
// the helpers translate between those labels, list indexes and the fixed words used in resources.
// Filling the dialog also remembers the paper size and orientation shown, so Apply can tell a new
// choice from an untouched one. Apply updates the settings, runs the viewer's callbacks and
// reports one combined restart and redraw request, while Save writes the shown choices in resource
// form. The scale and paper menus can be renewed separately when their lists change.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/SimpleMenu.h>
ZQ_XAW_END

#include "base/text.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "settings/resource.h"
#include "base/version.h"
#include "document/doc_misc.h"
#include "document/media.h"
#include "document/ps.h"
#include "document/scale.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/misc_file.h"
#include "viewer/misc_setup.h"
#include "viewer/scale_orient.h"
#include "viewer/toggles.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/Switch.h"

OptionPopupStruct zq_options_zq_struct = {
    nullptr,                      /* popup */
    options_zq_create,            /* create */
    options_zq_setOptionsAtEntry, /* update */
    False,                        /* visible */
};
OptionPopup zq_options_zq = &zq_options_zq_struct;

// These words run parallel to orientations: the same index must mean the same direction in both
// arrays. The labels may differ from them, but resource values are taken from here.
const char *const orientationsExtern[5] = {"Portrait", "Landscape", "Upside-Down", "Seascape",
                                           nullptr};
// Parallel to popupVerb in the same way, with the index being the verbosity level.
const char *const popupVerbExtern[4] = {"Silent", "Errors", "All", nullptr};

namespace {

Widget optionControl;
Widget antialiasToggle, autoResizeToggle, swapLandscapeToggle, dscToggle, eofToggle, watchToggle;
Widget scalesLabel, scalesButton, scalesMenu;
Widget scaleBaseLabel, scaleBaseButton, scaleBaseMenu;
Widget mediaLabel, mediaButton, mediaMenu;
Widget fmediaLabel, fmediaButton, fmediaMenu;
Widget orientLabel, orientButton, orientMenu;
Widget forientLabel, forientButton, forientMenu;
Widget infoPopupLabel, infoPopupButton, infoPopupMenu;
Widget ascale;

// What the dialog showed when it was filled.
int opt_orientation, opt_pagemedia;

// True once Apply replaced the app_res string with a copy of its own
// (before that the string belongs to the resource database).
Boolean s_media, s_fmedia, s_orient, s_forient;

// Carries an integer in a callback's pointer argument; the step through intptr_t gives it pointer
// width first.
#define CD(v) reinterpret_cast<XtPointer>(static_cast<intptr_t>(v))

// A null on either side never matches, not even another null, so a missing label cannot select an
// entry.
bool same(const char *a, const char *b) { return a && b && !strcmp(a, b); }

bool sameNoCase(const char *a, const char *b) {
  return a && b && !doc_compareISOLatin1(a, b);
}

// Replaces an app_res string by a copy of `value`; the old string is ours
// only once `owned` is set.
void setAppString(String AppResources::*field, Boolean *owned, const char *value) {
  // The copy of value is made before the old string is freed, so value may be the old string
  // itself. On the first call the old string still belongs to the resource database and must not
  // be freed; from then on each replaced string is.
  char *old = const_cast<char *>(app_res.*field);
  settings_setString(field, XtNewString(value ? value : ""));
  if (*owned) XtFree(old);
  *owned = True;
}

// Replaces the popup menu of a labelled menu by a new empty one.
void renewMenu(Widget button, Widget *menu) {
  // Destroying the shell takes its entries with it, while the button and its label stay in place.
  if (*menu) XtDestroyWidget(*menu);
  *menu = XtCreatePopupShell("menu", simpleMenuWidgetClass, button, nullptr, 0);
}

// The index of an orientation label among the four, or -1.
int orientationIndex(const char *label) {
  for (int i = 0; i < 4 && orientations[i]; ++i)
    if (same(label, orientations[i])) return i;
  return -1;
}

// The orientation code of a label shown on an orientation button.
int orientationCode(const char *label) {
  // The label is first turned into its fixed word, so the conversion does not depend on how the
  // label is worded.
  return doc_convStringToDocOrient(orientation2extern(label));
}

bool isUsable(int i) { return zq_medias && zq_medias[i] && zq_medias[i]->used; }

// The usable paper size named `name` (any case), or -1.
int usableMedia(const char *name, int first) {
  // The search starts at first, which lets the fallback lookup pass 1 and leave out entry 0.
  // Unused sizes are skipped even when their name fits.
  for (int i = first; zq_medias && zq_medias[i]; ++i)
    if (zq_medias[i]->used && sameNoCase(zq_medias[i]->name, name)) return i;
  return -1;
}

// The paper size index of a label shown on a paper size button.
int mediaIndex(const char *label) {
  // The automatic label is no paper name, so it is handled before the list is searched.
  if (same(label, automaticLabel)) return MEDIA_ID_AUTO;
  return doc_convStringToPageMedia(nullptr, label);
}

// The resource value of a paper size label.
const char *media2extern(const char *label) {
  return same(label, automaticLabel) ? "Automatic" : label;
}

int verbosityIndex(const char *label) {
  for (int i = 0; i < 3 && popupVerb[i]; ++i)
    if (same(label, popupVerb[i])) return i;
  // Unlike the other lookups this one has no failure value: an unknown label becomes level 0,
  // which is always a valid index into the words.
  return 0;
}

void showScaleLabels() {
  // A negative current number means that no scale is in force, and the configured number is shown
  // instead.
  const int base = zq_scale_base_current >= 0 ? zq_scale_base_current : zq_scale_base;
  const int scale = zq_scale_current >= 0 ? zq_scale_current : zq_scale;
  int nb = 0;
  for (int i = 0; zq_scales && zq_scales[i]; ++i) {
    if (zq_scales[i]->is_base) {
      // Bases are numbered among themselves, whereas a scale is identified by its position in the
      // whole list. With two bases at 0 and 1, base 1 is the second entry and scale 3 is the
      // second entry that is not a base.
      if (nb == base) options_setMenuLabel(scaleBaseButton, zq_scales[i]->name);
      ++nb;
    } else if (i == scale) {
      options_setMenuLabel(scalesButton, zq_scales[i]->name);
    }
  }
}

void showMediaLabels() {
  // A default size that is missing or not usable is shown as automatic. The index kept in
  // opt_pagemedia always matches the label just set, which is what Apply compares against.
  int m = usableMedia(app_res.default_pagemedia, 0);
  options_setMenuLabel(mediaButton, m >= 0 ? zq_medias[m]->name : automaticLabel);
  opt_pagemedia = m >= 0 ? m : MEDIA_ID_AUTO;
  int f = usableMedia(app_res.fallback_pagemedia, 1);
  // The fallback has no automatic choice, so an unusable name is replaced by the first usable size
  // after entry 0. With none, the label is left unchanged.
  if (f < 0)
    for (int i = 1; zq_medias && zq_medias[i] && f < 0; ++i)
      if (isUsable(i)) f = i;
  if (f >= 0) options_setMenuLabel(fmediaButton, zq_medias[f]->name);
}

}  // namespace

const char *orientation2extern(const char *label) {
  if (same(label, automaticLabel)) return "Automatic";
  const int i = orientationIndex(label);
  // A label that is not among the four is returned as it came, so the result may point to the
  // caller's own string.
  return i >= 0 ? orientationsExtern[i] : label;
}

void options_zq_createScaleMenus(void) {
  // The setup dialog calls this after a change of the scale list, possibly before this dialog
  // exists; there is then nothing to renew.
  if (!optionControl) return;
  // The first call creates label, button and menu; later calls replace only the menus, so the
  // widgets around them keep their places.
  if (!scalesButton) {
    options_createLabeledMenu("scales", optionControl, &scalesLabel, &scalesButton, &scalesMenu);
    options_createLabeledMenu("scaleBase", optionControl, &scaleBaseLabel, &scaleBaseButton,
                              &scaleBaseMenu);
  } else {
    renewMenu(scalesButton, &scalesMenu);
    renewMenu(scaleBaseButton, &scaleBaseMenu);
  }
  for (int i = 0; zq_scales && zq_scales[i]; ++i)
    options_addMenuEntry(zq_scales[i]->is_base ? scaleBaseMenu : scalesMenu, zq_scales[i]->name,
                         nullptr);
  showScaleLabels();
}

void options_zq_createMediaMenus(void) {
  if (!optionControl) return;
  if (!mediaButton) {
    options_createLabeledMenu("media", optionControl, &mediaLabel, &mediaButton, &mediaMenu);
    options_createLabeledMenu("fmedia", optionControl, &fmediaLabel, &fmediaButton, &fmediaMenu);
  } else {
    renewMenu(mediaButton, &mediaMenu);
    renewMenu(fmediaButton, &fmediaMenu);
  }
  // Only the default size offers the automatic choice. The fallback menu has neither that nor
  // entry 0, in line with the lookup that sets its label.
  options_addMenuEntry(mediaMenu, "automatic", automaticLabel);
  for (int i = 0; zq_medias && zq_medias[i]; ++i) {
    if (!zq_medias[i]->used) continue;
    options_addMenuEntry(mediaMenu, zq_medias[i]->name, nullptr);
    if (i > 0) options_addMenuEntry(fmediaMenu, zq_medias[i]->name, nullptr);
  }
  showMediaLabels();
}

void options_zq_getScales(int *baseP, int *scaleP) {
  const char *base = options_getMenuLabel(scaleBaseButton);
  const char *scale = options_getMenuLabel(scalesButton);
  *baseP = *scaleP = -1;
  // Uses the same two numberings as the labels: with entries base, base, scale, choosing the
  // second base yields 1 and choosing the scale yields 2. Where names repeat, the first match
  // wins, and a label without a match leaves -1.
  int nb = 0;
  for (int i = 0; zq_scales && zq_scales[i]; ++i) {
    if (zq_scales[i]->is_base) {
      if (*baseP < 0 && same(base, zq_scales[i]->name)) *baseP = nb;
      ++nb;
    } else if (*scaleP < 0 && same(scale, zq_scales[i]->name)) {
      *scaleP = i;
    }
  }
}

void options_zq_create(void) {
  if (zq_options_zq->popup) return;
  Widget popup = options_createShell("optionzqPopup", &optionControl);

  antialiasToggle = options_createSwitch(optionControl, "antialias");
  autoResizeToggle = options_createSwitch(optionControl, "autoResize");
  swapLandscapeToggle = options_createSwitch(optionControl, "swapLandscape");
  dscToggle = options_createSwitch(optionControl, "respectDSC");
  eofToggle = options_createSwitch(optionControl, "eof");
  watchToggle = options_createSwitch(optionControl, "watch");

  // Both functions need the control widget created above, and on this first call they make the
  // labels and buttons as well.
  options_zq_createScaleMenus();
  options_zq_createMediaMenus();

  options_createLabeledMenu("orient", optionControl, &orientLabel, &orientButton, &orientMenu);
  options_addMenuEntry(orientMenu, "automatic", automaticLabel);
  options_createLabeledMenu("forient", optionControl, &forientLabel, &forientButton,
                            &forientMenu);
  // Each entry is named by its fixed word and labelled from orientations. Only the first of the
  // two menus also has the automatic entry.
  for (int i = 0; i < 4 && orientations[i]; ++i) {
    options_addMenuEntry(orientMenu, orientationsExtern[i], orientations[i]);
    options_addMenuEntry(forientMenu, orientationsExtern[i], orientations[i]);
  }
  options_createLabeledMenu("infoVerbose", optionControl, &infoPopupLabel, &infoPopupButton,
                            &infoPopupMenu);
  for (int i = 0; i < 3 && popupVerb[i]; ++i)
    options_addMenuEntry(infoPopupMenu, popupVerbExtern[i], popupVerb[i]);

  ascale = widgets_createLabeledLineTextField("ascale", optionControl);

  options_createButton(optionControl, "apply", options_zq_cb_apply, nullptr);
  options_createButton(optionControl, "save", options_zq_cb_save, nullptr);
  options_createButton(optionControl, "dismiss", options_cb_popdown, zq_options_zq);

  zq_options_zq->popup = popup;
  options_zq_setOptionsAtEntry();
  options_realize(popup, optionControl);
}

void options_zq_setOptionsAtEntry(void) {
  if (!optionControl) return;
  widgets_setToggle(antialiasToggle, app_res.antialias);
  widgets_setToggle(autoResizeToggle, app_res.auto_resize);
  widgets_setToggle(swapLandscapeToggle, zq_swap_landscape);
  // The DSC switch is the inverse of its bit: it is on while SCANSTYLE_IGNORE_DSC is clear. The
  // EOF switch follows its bit directly.
  widgets_setToggle(dscToggle, !(zq_scanstyle & SCANSTYLE_IGNORE_DSC));
  widgets_setToggle(eofToggle, zq_scanstyle & SCANSTYLE_IGNORE_EOF);
  widgets_setToggle(watchToggle, app_res.watch_file);

  showScaleLabels();
  showMediaLabels();

  // The automatic label stands unless the setting matches one of the four fixed words, in any case
  // of letters.
  const char *orient = automaticLabel;
  for (int i = 0; i < 4 && orientations[i]; ++i)
    if (sameNoCase(orientationsExtern[i], app_res.default_orientation)) orient = orientations[i];
  options_setMenuLabel(orientButton, orient);
  // Apply compares the chosen orientation with this code to see whether the user picked another
  // one since the dialog was filled.
  opt_orientation = orientationCode(orient);

  const char *forient = orientations[0];
  for (int i = 0; i < 4 && orientations[i]; ++i)
    if (sameNoCase(orientationsExtern[i], app_res.fallback_orientation)) forient = orientations[i];
  options_setMenuLabel(forientButton, forient);

  // A level outside 0 to 2 has no label, so level 1 is shown.
  const int verbose = zq_infoVerbose >= 0 && zq_infoVerbose <= 2 ? zq_infoVerbose : 1;
  options_setMenuLabel(infoPopupButton, popupVerb[verbose]);

  char buf[64];
  // The magnification is kept as its square root and shown squared: a stored 2 appears as 4.000,
  // and Apply turns an entered 4 back into 2.
  snprintf(buf, sizeof buf, "%.3f", static_cast<double>(zq_ascale * zq_ascale));
  widgets_setText(ascale, buf);
}

void options_zq_cb_apply(Widget, XtPointer, XtPointer) {
  bool redraw = false, restart = false;

  const Boolean antialias = SwitchIsSet(antialiasToggle);
  // The comparison must come before the setting is overwritten, or no restart would be requested.
  if (antialias != app_res.antialias) restart = true;
  settings_setBoolean(&AppResources::antialias, antialias);
  cb_antialias(nullptr, CD(0), nullptr);

  const int swap = SwitchIsSet(swapLandscapeToggle) ? 1 : 0;
  if (swap != zq_swap_landscape) redraw = true;
  zq_swap_landscape = swap;

  // The setting is not written here: on a difference the change is left to the callback. File
  // watching below works the same way, whereas the two scan switches flip their bit before
  // calling.
  if (SwitchIsSet(autoResizeToggle) != app_res.auto_resize) cb_autoResize(nullptr, CD(1), nullptr);

  if (SwitchIsSet(dscToggle) != !(zq_scanstyle & SCANSTYLE_IGNORE_DSC)) {
    // The exclusive or sets the right value only because the test has just shown that switch and
    // bit disagree.
    zq_scanstyle ^= SCANSTYLE_IGNORE_DSC;
    cb_handleDSC(nullptr, CD(0), nullptr);
    restart = true;
  }

  if (SwitchIsSet(watchToggle) != app_res.watch_file) cb_watchFile(nullptr, CD(1), nullptr);

  // The masked bit is reduced to 0 or 1 so that it can be compared with a switch state.
  if (SwitchIsSet(eofToggle) != ((zq_scanstyle & SCANSTYLE_IGNORE_EOF) != 0)) {
    zq_scanstyle ^= SCANSTYLE_IGNORE_EOF;
    cb_handleEOF(nullptr, CD(0), nullptr);
    restart = true;
  }

  // Paper size: the label names a usable paper size or the automatic
  // choice; the setting keeps the canonical word, never a translation.
  const char *media = options_getMenuLabel(mediaButton);
  const int m = mediaIndex(media);
  if (m != MEDIA_ID_INVALID) {
    setAppString(&AppResources::default_pagemedia, &s_media, media2extern(media));
    // The callback runs only for a choice that differs from the one remembered, so applying an
    // unrelated edit does not override a paper size selected elsewhere in the meantime.
    if (m != opt_pagemedia) {
      opt_pagemedia = m;
      const int auto_before = zq_pagemedia_auto, media_before = zq_pagemedia;
      zq_pagemedia_auto = 0;
      // The name is looked up a second time, now with the open document, because the index found
      // without one need not be valid for it.
      const int in_doc = doc_convStringToPageMedia(doc, media2extern(media));
      if (in_doc != MEDIA_ID_INVALID) cb_setPagemedia(nullptr, CD(in_doc), nullptr);
      // A redraw depends on the values left after the callback, compared with those saved before
      // the automatic flag was cleared.
      if (zq_pagemedia_auto != auto_before || zq_pagemedia != media_before) redraw = true;
    }
  }

  const char *fmedia = options_getMenuLabel(fmediaButton);
  const int f = doc_convStringToPageMedia(nullptr, fmedia);
  if (f >= 0) {
    setAppString(&AppResources::fallback_pagemedia, &s_fmedia, fmedia);
    zq_fallback_pagemedia = f;
  }

  const char *orient = options_getMenuLabel(orientButton);
  if (same(orient, automaticLabel) || orientationIndex(orient) >= 0) {
    setAppString(&AppResources::default_orientation, &s_orient, orientation2extern(orient));
    // The code is derived from the string just stored, so it agrees with what the setting now
    // says.
    const int code = doc_convStringToDocOrient(app_res.default_orientation);
    if (code != opt_orientation) {
      opt_orientation = code;
      const int auto_before = zq_orientation_auto, orient_before = zq_orientation;
      zq_orientation_auto = 0;
      cb_setOrientation(nullptr, CD(code), nullptr);
      if (zq_orientation_auto != auto_before || zq_orientation != orient_before) redraw = true;
    }
  }

  const char *forient = options_getMenuLabel(forientButton);
  // Automatic is not accepted here, since the fallback has to name a definite orientation.
  if (orientationIndex(forient) >= 0) {
    setAppString(&AppResources::fallback_orientation, &s_forient, orientation2extern(forient));
    zq_fallback_orientation = doc_convStringToDocOrient(app_res.fallback_orientation);
  }

  int base, scale;
  options_zq_getScales(&base, &scale);
  // While no scale is in force the current number is -1, so a matched label counts as a change. A
  // result of -1 from the lookup leaves the configured number alone.
  if (base >= 0 && base != zq_scale_base_current) {
    zq_scale_base = base;  // base entries lead the list: their number is their index
    redraw = true;
  }
  if (scale >= 0 && scale != zq_scale_current) {
    zq_scale = scale;
    redraw = true;
  }

  zq_infoVerbose = verbosityIndex(options_getMenuLabel(infoPopupButton));

  // A magnification that is no positive number is refused: the viewer
  // divides by it.
  const std::string text = text_squeeze(widgets_getText(ascale));
  float value = 0.0f;
  // The %f conversion also accepts "inf" and "nan", hence the separate test for a finite value.
  // Rejected input leaves the magnification unchanged.
  if (sscanf(text.c_str(), "%f", &value) == 1 && std::isfinite(value) && value > 0.0f) {
    const float root = std::sqrt(value);
    if (root != zq_ascale) {
      zq_ascale = root;
      redraw = true;
    }
  }

  options_applied(restart, redraw);
}

void options_zq_cb_save(Widget, XtPointer, XtPointer) {
  OptionSaveList list;
  list.addFlag("respectDSC", dscToggle);
  list.addFlag("ignoreEOF", eofToggle);
  list.addFlag("watchFile", watchToggle);
  list.addFlag("antialias", antialiasToggle);
  list.addFlag("autoResize", autoResizeToggle);
  list.addFlag("swapLandscape", swapLandscapeToggle);
  // Labels are converted to their fixed words before saving, so the saved value does not depend on
  // the wording of the menus.
  list.add("pageMedia", media2extern(options_getMenuLabel(mediaButton)));
  list.add("fallbackPageMedia", options_getMenuLabel(fmediaButton));
  list.add("orientation", orientation2extern(options_getMenuLabel(orientButton)));
  list.add("fallbackOrientation", orientation2extern(options_getMenuLabel(forientButton)));

  int base, scale;
  options_zq_getScales(&base, &scale);
  char buf[32];
  if (base >= 0) {
    // Saved bases count from 1, so the first base is written as "1"; the setup dialog subtracts 1
    // again when it reads the setting.
    snprintf(buf, sizeof buf, "%d", base + 1);
    list.add("scaleBase", buf);
  }
  if (scale >= 0) {
    // A scale is saved as its distance from the centre entry: with the centre at 5, index 7 is
    // written as "2" and index 3 as "-2". If no entry is marked as centre, the distance is counted
    // from 0.
    int center = 0;
    for (int i = 0; zq_scales && zq_scales[i]; ++i)
      if (zq_scales[i]->is_center) {
        center = i;
        break;
      }
    snprintf(buf, sizeof buf, "%d", scale - center);
    list.add("scale", buf);
  }
  // The level is saved as a word, and the lookup's result always lies within the three words.
  list.add("infoVerbose", popupVerbExtern[verbosityIndex(options_getMenuLabel(infoPopupButton))]);
  list.save();
}
