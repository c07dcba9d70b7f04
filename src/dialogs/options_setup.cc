/*
 * options_setup.cc: the setup dialog.
 */
#include "dialogs/options_setup.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "settings/resource.h"
#include "settings/scale_screen.h"
#include "base/version.h"
#include "dialogs/options_zq.h"
#include "document/doc_misc.h"
#include "document/media.h"
#include "document/scale.h"
#include "menus/magmenu.h"
#include "menus/miscmenu.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/misc_setup.h"
#include "viewer/scale_orient.h"
#include "viewer/toggles.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/FileSel.h"
#include "widgets/Switch.h"

// Edits the viewer's general switches, styles, screen size and four list texts, and rebuilds what
// is derived from them. Creation and update fill the widgets from app_res and the zq_ globals;
// Apply goes the other way and collects two flags, redraw and restart, which it passes to
// options_applied once at the end. Changed scales or paper sizes make stored list indexes stale,
// so Apply reparses the list, recreates its menu, resets the indexes and has the viewer settings
// dialog renew its own menus, in that order. Save writes the widget contents without applying
// them.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
#include <X11/Xaw3d/Text.h>
ZQ_XAW_END

OptionPopupStruct zq_options_setup_struct = {
    nullptr,                         /* popup */
    options_setup_create,            /* create */
    options_setup_setOptionsAtEntry, /* update */
    False,                           /* visible */
};
OptionPopup zq_options_setup = &zq_options_setup_struct;

namespace {

// Masks the flag bits out of a scale number and leaves the plain list index. An index must
// therefore stay below 256, since bits 8 to 11 are removed.
constexpr int kFlagBits = 0xf00;

Widget optionControl;
Widget miscLabel;
Widget confirmPrintToggle, reverseScrollingToggle, eyeGuideToggle, autoCenterToggle,
    pixmapToggle;
Widget titleLabel, titleButton, titleMenu;
Widget confirmLabel, confirmButton, confirmMenu;
Widget miscmenu, magmenu, medias, print_command, scales, screenSize;

// A list is shown from its first line, with the caret there.
void showList(Widget w, const char *text) {
  options_setSqueezed(w, text);
  if (w) {
    XawTextSetInsertionPoint(w, 0);
    // The position is cast because a bare 0 would travel through the variadic call as an int,
    // narrower than the type the widget expects on many platforms.
    XtVaSetValues(w, XtNdisplayPosition, static_cast<XawTextPosition>(0), nullptr);
  }
}

// The index of a style label among the three, or -1.
int styleIndex(const char *const *labels, const char *label) {
  for (int i = 0; i < 3 && labels[i]; ++i)
    if (label && !strcmp(label, labels[i])) return i;
  // Callers rely on -1 for an unknown or null label: Apply then leaves the setting alone, and Save
  // writes the number in force.
  return -1;
}

// A list text changed when it differs from the text in force after both
// are trimmed line by line.  On a change the trimmed text replaces
// *resP and true is returned.
bool takeList(Widget w, char **resP) {
  const std::string now = text_squeezeLines(widgets_getText(w));
  // Trimming both sides keeps an edit of mere surrounding blanks from triggering a costly rebuild
  // of menus and indexes.
  if (now == text_squeezeLines(*resP)) return false;
  // The old text can be freed first because now holds its own copy.
  XtFree(*resP);
  *resP = newString(now);
  return true;
}

// The scale of the start-up setting, counted from the new list's centre.
int startScale() {
  // An offset of zero from the centre asks for the centre itself. If the list has none, index 0
  // serves, and this value is also the fallback for the lookups below.
  int centre = scale_checkScaleNum(zq_scales, SCALE_RELATIVE);
  centre = centre < 0 ? 0 : (centre & ~kFlagBits);
  const int s = app_res.scale;
  // Settings from -1000 to -1003 select an entry by its scale value instead of its distance from
  // the centre. For example, -1002 gives -1002 + 1000 = -2, so the entry whose scale is within
  // 0.001 of -2.0 is returned, or the centre if there is none.
  if (s <= -1000 && s >= -1003) {
    for (int i = 0; zq_scales && zq_scales[i]; ++i)
      if (std::fabs(zq_scales[i]->scale - static_cast<float>(s + 1000)) < 0.001f) return i;
    return centre;
  }
  // Other settings are distances. A negative one is coded as its magnitude plus a flag, so -2
  // becomes 2 | SCALE_NEGATIVE and 3 stays 3. Bits that would mark another kind of number are
  // cleared before SCALE_RELATIVE is added.
  int n = s < 0 ? ((-s) | SCALE_NEGATIVE) : s;
  n &= ~(SCALE_RELATIVE | SCALE_MAGNIFICATION | SCALE_BASE);
  const int r = scale_checkScaleNum(zq_scales, n | SCALE_RELATIVE);
  return r < 0 ? centre : (r & ~kFlagBits);
}

int startScaleBase() {
  // The setting counts bases from 1 while the lookup counts from 0: a setting of 3 asks for base
  // 2. Values below 1 are taken as 1, and a failed lookup yields the first entry.
  const int base = app_res.scale_base < 1 ? 1 : (app_res.scale_base & ~kFlagBits);
  const int r = scale_checkScaleNum(zq_scales, (base - 1) | SCALE_BASE);
  return r < 0 ? 0 : (r & ~kFlagBits);
}

}  // namespace

void options_setup_screenResourceName(char *name) {
  // The name is emptied first so that a missing display, or a lookup that writes nothing, is
  // recognized below and replaced by the general name.
  name[0] = '\0';
  if (zq_display) scale_getScreenResourceName(zq_display, name);
  if (!name[0]) snprintf(name, 256, "%s", "screenSize");
}

void options_setup_create(void) {
  if (zq_options_setup->popup) return;
  Widget popup = options_createShell("optionsetupPopup", &optionControl);

  miscLabel = XtCreateManagedWidget("misc", labelWidgetClass, optionControl, nullptr, 0);
  confirmPrintToggle = options_createSwitch(optionControl, "confirmPrint");
  reverseScrollingToggle = options_createSwitch(optionControl, "scrolling");
  eyeGuideToggle = options_createSwitch(optionControl, "eyeGuide");
  autoCenterToggle = options_createSwitch(optionControl, "autoCenter");
  pixmapToggle = options_createSwitch(optionControl, "pixmap");

  options_createLabeledMenu("title", optionControl, &titleLabel, &titleButton, &titleMenu);
  for (int i = 0; i < 3 && title_styles[i]; ++i)
    options_addMenuEntry(titleMenu, title_styles[i], title_styles[i]);
  options_createLabeledMenu("confirm", optionControl, &confirmLabel, &confirmButton,
                            &confirmMenu);
  for (int i = 0; i < 3 && confirm_quit_styles[i]; ++i)
    options_addMenuEntry(confirmMenu, confirm_quit_styles[i], confirm_quit_styles[i]);

  options_createButton(optionControl, "apply", options_setup_cb_apply, nullptr);
  options_createButton(optionControl, "save", options_setup_cb_save, nullptr);
  options_createButton(optionControl, "dismiss", options_cb_popdown, zq_options_setup);

  miscmenu = widgets_createLabeledTextField("miscmenu", optionControl);
  magmenu = widgets_createLabeledTextField("magmenu", optionControl);
  medias = widgets_createLabeledTextField("medias", optionControl);
  print_command = widgets_createLabeledLineTextField("printCommand", optionControl);
  scales = widgets_createLabeledTextField("scales", optionControl);
  screenSize = widgets_createLabeledLineTextField("screenSize", optionControl);

  // The popup is recorded after all widgets exist, because the fill that follows touches every
  // toggle, menu button and field.
  zq_options_setup->popup = popup;
  options_setup_setOptionsAtEntry();
  options_realize(popup, optionControl);
}

void options_setup_setOptionsAtEntry(void) {
  if (!optionControl) return;
  widgets_setToggle(confirmPrintToggle, app_res.confirm_print);
  widgets_setToggle(reverseScrollingToggle, app_res.reverse_scrolling);
  widgets_setToggle(eyeGuideToggle, app_res.scrolling_eye_guide);
  widgets_setToggle(pixmapToggle, app_res.use_bpixmap);
  widgets_setToggle(autoCenterToggle, app_res.auto_center);

  widgets_setText(print_command, zq_print_command ? zq_print_command : "");
  showList(scales, zq_scales_res);
  showList(medias, zq_medias_res);
  showList(magmenu, zq_magmenu_entries_res);
  showList(miscmenu, zq_miscmenu_entries_res);

  char buf[64];
  // This is the form that Apply reads back with sscanf, so the two formats have to stay
  // compatible. Two ints and the separator need at most 25 characters, well within the buffer.
  snprintf(buf, sizeof buf, "%d x %d", zq_screen_width, zq_screen_height);
  widgets_setText(screenSize, buf);

  // A value outside 0 to 2 would index past the three style labels, so style 1 is shown instead.
  const int cq = app_res.confirm_quit >= 0 && app_res.confirm_quit <= 2 ? app_res.confirm_quit : 1;
  // Out of range is the built-in style, as at start-up.
  const int ts = app_res.title_style >= 0 && app_res.title_style <= 2 ? app_res.title_style : 1;
  options_setMenuLabel(confirmButton, confirm_quit_styles[cq]);
  options_setMenuLabel(titleButton, title_styles[ts]);
}

void options_setup_cb_apply(Widget, XtPointer, XtPointer) {
  bool redraw = false, restart = false;

  settings_setBoolean(&AppResources::confirm_print, SwitchIsSet(confirmPrintToggle));
  settings_setBoolean(&AppResources::reverse_scrolling, SwitchIsSet(reverseScrollingToggle));
  settings_setBoolean(&AppResources::scrolling_eye_guide, SwitchIsSet(eyeGuideToggle));
  settings_setBoolean(&AppResources::auto_center, SwitchIsSet(autoCenterToggle));

  // The comparison is made after the callback has run, so a restart depends on the value the
  // setting holds then and not merely on the switch.
  const Boolean pixmap_before = app_res.use_bpixmap;
  settings_setBoolean(&AppResources::use_bpixmap, SwitchIsSet(pixmapToggle));
  cb_useBackingPixmap(nullptr, reinterpret_cast<XtPointer>(BPIXMAP_APPLY), nullptr);
  if (app_res.use_bpixmap != pixmap_before) restart = true;

  const int ts = styleIndex(title_styles, options_getMenuLabel(titleButton));
  // An unknown label or an unchanged style skips the title callback.
  if (ts >= 0 && ts != app_res.title_style) {
    settings_setInt(&AppResources::title_style, ts);
    // With the shell the window manager's title properties follow too.
    cb_showTitle(toplevel, nullptr, nullptr);
  }

  options_textApply(print_command, nullptr, &zq_print_command);

  options_textApply(magmenu, nullptr, &zq_magmenu_entries_res);
  // The parsed entries are rebuilt on each Apply, with no test for a change, and the old ones are
  // released before the pointer is overwritten. The miscellaneous menu below is treated the same
  // way.
  magmenu_freeMagMenuEntries(zq_magmenu_entries);
  zq_magmenu_entries = magmenu_parseMagMenuEntries(zq_magmenu_entries_res);
  options_textApply(miscmenu, nullptr, &zq_miscmenu_entries_res);
  miscmenu_freeMiscMenuEntries(zq_miscmenu_entries);
  zq_miscmenu_entries = miscmenu_parseMiscMenuEntries(zq_miscmenu_entries_res);

  int w = 0, h = 0;
  const char *size = widgets_getText(screenSize);
  // Blanks in the format match any amount of white space, including none, so "300x200" and "300 x
  // 200" are equal. Missing numbers, values of zero or less, and an unchanged size leave the
  // screen settings as they are.
  if (sscanf(size ? size : "", " %d x %d ", &w, &h) == 2 &&
      w > 0 && h > 0 && (w != zq_screen_width || h != zq_screen_height)) {
    // Both dimensions are stored before main_setResolutions is called.
    zq_screen_width = w;
    zq_screen_height = h;
    main_setResolutions(0);
    default_xdpi = default_ydpi = 0.0f;
    redraw = true;
  }

  const int cq = styleIndex(confirm_quit_styles, options_getMenuLabel(confirmButton));
  if (cq >= 0) settings_setInt(&AppResources::confirm_quit, cq);

  if (takeList(scales, &zq_scales_res)) {
    // From here until the indexes are recomputed, the scale numbers still refer to the freed list,
    // so the steps of this block must stay together and in order.
    scale_freeScales(zq_scales);
    zq_scales = scale_parseScales(zq_scales_res);
    if (scaleMenu) XtDestroyWidget(scaleMenu);
    // The pointer is cleared before the menu is created again, so it does not refer to the
    // destroyed widget.
    scaleMenu = nullptr;
    main_createScaleMenu();  // frees and rebuilds scaleEntry too
    zq_scale = startScale();
    zq_scale_base = startScaleBase();
    // The dialog's labels prefer the current numbers when they are not negative. Setting them to
    // the new start-up values keeps the menu creation below from looking up old indexes in the new
    // list.
    zq_scale_base_current = zq_scale_base;
    zq_scale_current = zq_scale;
    options_zq_createScaleMenus();
    // Once the labels are set, -1 marks that no scale of the new list is in force yet.
    zq_scale_base_current = zq_scale_current = -1;
    redraw = true;
  }

  if (takeList(medias, &zq_medias_res)) {
    media_freeMedias(zq_medias);
    zq_medias = media_parseMedias(zq_medias_res);
    zq_num_std_pagemedia = media_numMedias(zq_medias);
    if (pagemediaMenu) {
      XtDestroyWidget(pagemediaMenu);
      pagemediaMenu = nullptr;
    }
    // Three steps find a fallback size in the new list: the configured name, then "A4", then the
    // first used entry from index 1 on. Entry 0 is not considered in the last step, and with no
    // used entry the result remains MEDIA_ID_INVALID.
    zq_fallback_pagemedia = doc_convStringToPageMedia(nullptr, app_res.fallback_pagemedia);
    if (zq_fallback_pagemedia == MEDIA_ID_INVALID)
      zq_fallback_pagemedia = doc_convStringToPageMedia(nullptr, "A4");
    if (zq_fallback_pagemedia == MEDIA_ID_INVALID)
      for (int i = 1; zq_medias[i]; ++i)
        if (zq_medias[i]->used) {
          zq_fallback_pagemedia = i;
          break;
        }
    // The remembered sizes are indexes into the freed list and would now name other entries.
    zq_pagemedia_old = MEDIA_ID_INVALID;
    zq_pagemedia = MEDIA_ID_INVALID;
    zq_pagemedia_auto_old = -1;
    misc_buildPagemediaMenu();
    // This returns at once if the viewer settings dialog was never created, so no check is needed
    // here.
    options_zq_createMediaMenus();
    redraw = true;
  }

  if (FileSel)
    XtVaSetValues(FileSel, XtNreverseScrolling, static_cast<XtArgVal>(app_res.reverse_scrolling),
                  nullptr);

  options_applied(restart, redraw);
}

void options_setup_cb_save(Widget, XtPointer, XtPointer) {
  OptionSaveList list;
  char buf[32];
  list.add("miscMenuEntries", widgets_getText(miscmenu));
  list.add("magMenu", widgets_getText(magmenu));
  list.add("medias", widgets_getText(medias));
  list.add("scales", widgets_getText(scales));
  list.add("printCommand", widgets_getText(print_command));
  list.addFlag("confirmPrint", confirmPrintToggle);
  list.addFlag("reverseScrolling", reverseScrollingToggle);
  list.addFlag("scrollingEyeGuide", eyeGuideToggle);
  list.addFlag("autoCenter", autoCenterToggle);
  list.addFlag("useBackingPixmap", pixmapToggle);
  const int ts = styleIndex(title_styles, options_getMenuLabel(titleButton));
  // A label that matches no style keeps the number in force, so -1 is not written to the saved
  // settings.
  snprintf(buf, sizeof buf, "%d", ts < 0 ? app_res.title_style : ts);
  list.add("titleStyle", buf);
  const int cq = styleIndex(confirm_quit_styles, options_getMenuLabel(confirmButton));
  snprintf(buf, sizeof buf, "%d", cq < 0 ? app_res.confirm_quit : cq);
  list.add("confirmQuit", buf);
  char name[256];
  // The size is saved under a name made for this display where one can be found, so different
  // screens can keep different sizes.
  options_setup_screenResourceName(name);
  list.add(name, widgets_getText(screenSize));
  list.save();
}
