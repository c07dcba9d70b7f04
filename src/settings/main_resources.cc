/*
 * main_resources.cc: the application settings, the settings read by name
 * and the values start-up derives from them.
 */
#include "settings/main_resources.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/media.h"
#include "document/ps.h"
#include "document/scale.h"
#include "base/error.h"
#include "base/file.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "settings/resource.h"
#include "widgets/widgets_misc.h"
#include "document/doc_misc.h"

/* The built-in bitmaps. */
#include "settings/zq_current.xbm"
#include "settings/zq_doc.xbm"
#include "settings/zq_empty.xbm"
#include "settings/zq_even.xbm"
#include "settings/zq_icon.xbm"
#include "settings/zq_odd.xbm"
#include "settings/zq_selected.xbm"
#include "settings/zq_unmark.xbm"

// Gathers the settings and turns them into the values the program works with.
// main_readAppResources fills app_res through the main_resources table, while
// main_setGhostscriptResources and main_setCommandResources read further settings by name into
// globals. main_setDerivedSettings then corrects app_res in place, parses the paper and scale
// lists and picks the first scale. main_setStartOrientationAndMedia searches the paper list, so it
// belongs after that step, and main_createBitmaps fills the bitmaps that app_res still lacks.
AppResources app_res;

/* Every class is spelled like its resource name. */
#define offset(field) XtOffsetOf(AppResources, field)
// With XtRImmediate the default is the value itself, carried in the pointer, not an address to
// read from.
#define BOOL_RES(name, field, def) \
  {(String)name, (String)name, XtRBoolean, sizeof(Boolean), offset(field), XtRImmediate, (XtPointer)def}
#define INT_RES(name, field, def) \
  {(String)name, (String)name, XtRInt, sizeof(int), offset(field), XtRImmediate, (XtPointer)def}
// Here the default is the address of the text, and as source and target type are both XtRString,
// no conversion takes place. A field may therefore point at a literal and must not be freed.
#define STRING_RES(name, field, def) \
  {(String)name, (String)name, XtRString, sizeof(String), offset(field), XtRString, (XtPointer)def}
// None marks a bitmap that was not configured; main_createBitmaps looks for it.
#define PIXMAP_RES(name, field) \
  {(String)name, (String)name, XtRPixmap, sizeof(Pixmap), offset(field), XtRImmediate, (XtPointer)None}

// The defaults count only where the database has no entry. The type in each row must match the
// field in AppResources, because the toolkit writes that many bytes at its offset. The "?" of
// scratchDir means not set: main_setDerivedSettings then leaves zq_scratch_dir as it is.
XtResource main_resources[] = {
    BOOL_RES("autoCenter", auto_center, True),
    INT_RES("scale", scale, 0),
    INT_RES("scaleBase", scale_base, 1),
    STRING_RES("orientation", default_orientation, "Automatic"),
    STRING_RES("fallbackOrientation", fallback_orientation, "Portrait"),
    STRING_RES("page", page, nullptr),
    STRING_RES("pageMedia", default_pagemedia, "Automatic"),
    STRING_RES("fallbackPageMedia", fallback_pagemedia, "A4"),
    BOOL_RES("swapLandscape", swap_landscape, False),
    STRING_RES("scratchDir", scratch_dir, "?"),
    STRING_RES("defaultSaveDir", default_save_dir, "?"),
    BOOL_RES("confirmPrint", confirm_print, True),
    STRING_RES("version", version, "?"),
    STRING_RES("maximumWidth", maximum_width, "screen-20"),
    STRING_RES("maximumHeight", maximum_height, "screen-44"),
    INT_RES("minimumWidth", minimum_width, 400),
    INT_RES("minimumHeight", minimum_height, 400),
    BOOL_RES("autoResize", auto_resize, True),
    PIXMAP_RES("documentBitmap", document_bitmap),
    PIXMAP_RES("selectedBitmap", selected_bitmap),
    PIXMAP_RES("toggleOddBitmap", mark_odd_bitmap),
    PIXMAP_RES("toggleEvenBitmap", mark_even_bitmap),
    PIXMAP_RES("toggleCurrentBitmap", mark_current_bitmap),
    PIXMAP_RES("unmarkAllBitmap", mark_unmark_bitmap),
    PIXMAP_RES("markEmptyBitmap", mark_empty_bitmap),
    STRING_RES("locatorFormat", locator_format, "%d x %d"),
    BOOL_RES("antialias", antialias, False),
    STRING_RES("magMenu", mag_menu, nullptr),
    BOOL_RES("reverseScrolling", reverse_scrolling, False),
    BOOL_RES("scrollingEyeGuide", scrolling_eye_guide, True),
    BOOL_RES("respectDSC", respect_dsc, True),
    INT_RES("confirmQuit", confirm_quit, 1),
    BOOL_RES("ignoreEOF", ignore_eof, True),
    BOOL_RES("watchFile", watch_file, False),
    INT_RES("watchFileFrequency", watch_file_frequency, 1000),
    STRING_RES("style", style, ""),
    STRING_RES("ad", ad, ""),
    STRING_RES("miscMenu", misc_menu, "update"),
    INT_RES("titleStyle", title_style, 1),
    BOOL_RES("useBackingPixmap", use_bpixmap, True),
    BOOL_RES("rememberPage", remember_page, True),
    {(String) "drawAhead", (String) "DrawAhead", XtRBoolean, sizeof(Boolean), offset(draw_ahead),
     XtRImmediate, (XtPointer)True},
};
const Cardinal main_num_resources = XtNumber(main_resources);

#undef BOOL_RES
#undef INT_RES
#undef STRING_RES
#undef PIXMAP_RES
#undef offset

// The strings read through main_setInternResource are null until first read, then owned copies
// that the next read frees. Do not point them at literals.
char *zq_gs_interpreter = nullptr;
char *zq_gs_cmd_scan_pdf = nullptr;
char *zq_gs_cmd_conv_pdf = nullptr;
char *zq_gs_x11_device = nullptr;
char *zq_gs_x11_alpha_device = nullptr;
int zq_gs_safeDir = 0, zq_gs_safer = 0, zq_gs_quiet = 0;
int zq_infoVerbose = 1;
int zq_xinerama = 0;
char *zq_print_command = nullptr;
// A fixed buffer: a longer name is cut to 255 characters.
char zq_savepos_filename[256] = "";
char *zq_uncompress_command = nullptr;
char *zq_user_defaults_file = nullptr;

char *zq_medias_res = nullptr;
int zq_num_std_pagemedia = 0;
char *zq_scales_res = nullptr;
Scale *zq_scales = nullptr;
char *zq_magmenu_entries_res = nullptr;
char *zq_miscmenu_entries_res = nullptr;

int zq_scanstyle = 0;
int zq_scale = 0, zq_scale_base = 0;
int zq_scale_current = -1, zq_scale_base_current = -1;
float zq_ascale = 1.0f;
int zq_screen_width = 0, zq_screen_height = 0;
float zq_real_xdpi = 72.0f, zq_real_ydpi = 72.0f, zq_pixel_xdpi = 72.0f, zq_pixel_ydpi = 72.0f,
      default_xdpi = 72.0f, default_ydpi = 72.0f;
int zq_orientation = 0, zq_orientation_auto = 0, zq_orientation_old = 0,
    zq_orientation_auto_old = 0;
int zq_fallback_orientation = ORIENT_PORTRAIT, zq_fallback_pagemedia = 0;
int zq_pagemedia = MEDIA_ID_INVALID;
// The old value -1 equals neither 0 nor 1, the values the setting takes, so a comparison of the
// two finds a difference at first.
int zq_swap_landscape = 0, zq_swap_landscape_old = -1;
int zq_exiting = 0;

/* The bits of a scale number that are flags, not the number. */
#define SCALE_FLAG_BITS 0xf00

/* ---------------------------------------------------------------------- */
/* Settings read by name                                                   */
/* ---------------------------------------------------------------------- */

void main_setInternResource(XrmDatabase db, char **target, const char *name) {
  /* The class stands for the instance name too, so only what is written
     for the class (or with a wildcard) counts. */
  const char *v = resource_getResource(db, zq_class, zq_class, name, nullptr);
  // The new copy is made before the old text is freed, so the order holds even if the value found
  // is the old text. *target must be null or come from the toolkit's allocator. A missing setting
  // becomes an empty string, so the target is not null afterwards.
  char *old = *target;
  *target = XtNewString(v ? v : "");
  XtFree(old);
}

// Unlike main_setInternResource, this passes the real instance name, so an entry written for that
// name counts.
static const char *instanceResource(XrmDatabase db, const char *name, const char *Class) {
  return resource_getResource(db, zq_class, zq_name, name, Class);
}

// Anything but "true" in any case is false, including null, "on" and "1".
static int isTrue(const char *v) { return v && strcasecmp(v, "true") == 0; }

/* A Boolean setting, then its option form ("safer", "quiet") over it. */
static int booleanSetting(XrmDatabase db, const char *name, const char *option,
                          const char *option_class) {
  int value = isTrue(instanceResource(db, name, nullptr));
  if (option) {
    // The option form decides only if it reads "true" or "false". With gsSafer "false", a safer of
    // "true" gives 1, while "maybe" leaves 0.
    const char *o = instanceResource(db, option, option_class);
    if (o && strcasecmp(o, "true") == 0) value = 1;
    else if (o && strcasecmp(o, "false") == 0) value = 0;
  }
  return value;
}

// Can be called again after the database changes: strings are freed and replaced, numbers simply
// overwritten.
void main_setGhostscriptResources(XrmDatabase db) {
  main_setInternResource(db, &zq_gs_interpreter, "gsInterpreter");
  main_setInternResource(db, &zq_gs_cmd_scan_pdf, "gsCmdScanPDF");
  main_setInternResource(db, &zq_gs_cmd_conv_pdf, "gsCmdConvPDF");
  main_setInternResource(db, &zq_gs_x11_device, "gsX11Device");
  main_setInternResource(db, &zq_gs_x11_alpha_device, "gsX11AlphaDevice");
  main_setInternResource(db, &zq_gs_arguments, "gsArguments");
  // Read after gsArguments because it replaces that text as a whole; the two are not joined.
  if (const char *args = instanceResource(db, "arguments", "Arguments")) {
    /* A copy, like the setting it replaces, so that it can be freed. */
    XtFree(zq_gs_arguments);
    zq_gs_arguments = XtNewString(args);
  }

  zq_gs_safeDir = booleanSetting(db, "gsSafeDir", nullptr, nullptr);
  zq_gs_safer = booleanSetting(db, "gsSafer", "safer", "Safer");
  zq_gs_quiet = booleanSetting(db, "gsQuiet", "quiet", "Quiet");

  // "Errors", a missing entry and an unknown word all give 1. The numbers agree with
  // infoverbose_p: 0 silent, 1 errors, 2 all.
  const char *v = instanceResource(db, "infoVerbose", nullptr);
  if (v && strcasecmp(v, "Silent") == 0) zq_infoVerbose = 0;
  else if (v && strcasecmp(v, "All") == 0) zq_infoVerbose = 2;
  else zq_infoVerbose = 1;

  // -1 stands for "Auto"; a missing or unknown word gives 0.
  v = instanceResource(db, "xinerama", nullptr);
  if (v && strcasecmp(v, "On") == 0) zq_xinerama = 1;
  else if (v && strcasecmp(v, "Auto") == 0) zq_xinerama = -1;
  else zq_xinerama = 0;
}

void main_setCommandResources(XrmDatabase db) {
  main_setInternResource(db, &zq_print_command, "printCommand");
  // Must start as null, since main_setInternResource frees what the target held.
  char *savepos = nullptr;
  main_setInternResource(db, &savepos, "saveposFilename");
  // Copied into the buffer first because the tilde is expanded in place there.
  snprintf(zq_savepos_filename, sizeof zq_savepos_filename, "%s", savepos);
  XtFree(savepos);
  file_translateTildeInPath(zq_savepos_filename, sizeof zq_savepos_filename);
  main_setInternResource(db, &zq_uncompress_command, "uncompressCommand");
  // The previous result is owned here and released before a new one is asked for.
  XtFree(zq_user_defaults_file);
  zq_user_defaults_file = resource_userDefaultsFile();
}

// Makes sure zq_safe_gs_workdir names a directory that can be read and entered, creating a private
// one if needed. Returns 0 on success and -1 with errno set on failure. Once a directory works,
// later calls return at the first test.
int main_makeSafeWorkdir(void) {
  if (access(zq_safe_gs_workdir, R_OK | X_OK) == 0) return 0;
  /* Lives as long as the process: zq_safe_gs_workdir points at it. */
  static char dir[512];
  // scratch_dir is used as a plain prefix: "/tmp/" gives "/tmp/zq-safe-workdir-XXXXXX". No slash
  // is added between the two.
  int n = snprintf(dir, sizeof dir, "%szq-safe-workdir-XXXXXX",
                   app_res.scratch_dir ? app_res.scratch_dir : "");
  // snprintf returns the length it needed. A cut name would lose the final X characters that
  // mkdtemp requires, so it is refused.
  if (n < 0 || n >= (int)sizeof dir) {
    errno = ENAMETOOLONG;
    return -1;
  }
  file_translateTildeInPath(dir, sizeof dir);
  // mkdtemp replaces the X characters in dir itself, so dir then holds the real name. The globals
  // change only after it has succeeded.
  if (!mkdtemp(dir)) return -1;
  zq_safe_gs_workdir = dir;
  zq_safe_gs_tempdir = 1;
  return 0;
}

/* ---------------------------------------------------------------------- */
/* Derived settings                                                        */
/* ---------------------------------------------------------------------- */

/* A copy of a list resource read with the instance name, or null. */
static char *listResource(XrmDatabase db, const char *name, const char *Class) {
  // Null means the setting is absent, which the parsers called below receive as such.
  const char *v = instanceResource(db, name, Class);
  return v ? XtNewString(v) : nullptr;
}

/* The built-in locator format, used instead of one from the database
   whose conversions are not exactly two integers. */
static const char kLocatorFormat[] = "%d x %d";

/* The entry of `scales` whose value is `target` (within 0.001), or -1. */
static int findSpecialScale(Scale *scales, float target) {
  // Takes a null list as empty and returns the first match.
  for (int i = 0; scales && scales[i]; i++)
    if (std::fabs(scales[i]->scale - target) < 0.001f) return i;
  return -1;
}

/* The centre entry's index, or 0 when the list has none. */
static int centreScale(Scale *scales) {
  // SCALE_RELATIVE with no number bits asks for relative position 0, the centre. The flag bits are
  // removed from the answer to leave a plain index.
  int r = scale_checkScaleNum(scales, SCALE_RELATIVE);
  return r < 0 ? 0 : (r & ~SCALE_FLAG_BITS);
}

// Needs app_res filled and the command line parsed, since ascale_p is used. The steps depend on
// their order: the scale list is parsed in step 4 and searched in steps 6 and 7. Corrections are
// written back to app_res, so other readers see them too. Lists from an earlier call are freed, so
// pointers into them end here.
void main_setDerivedSettings(XrmDatabase db, int geometry_fixes_size) {
  /* 1. The scanner's style. */
  zq_scanstyle = 0;
  if (app_res.ignore_eof) zq_scanstyle |= SCANSTYLE_IGNORE_EOF;
  // The setting says the opposite of the flag, hence the negation.
  if (!app_res.respect_dsc) zq_scanstyle |= SCANSTYLE_IGNORE_DSC;

  /* 2. A size the user fixed is not changed behind the user's back. */
  if (geometry_fixes_size) app_res.auto_resize = False;

  /* 3. Below this the control panel cannot be laid out. */
  if (app_res.minimum_width < 300) app_res.minimum_width = 300;
  if (app_res.minimum_height < 300) app_res.minimum_height = 300;

  /* 4. The lists.  The menus parse their own two from the texts. */
  XtFree(zq_medias_res);
  zq_medias_res = listResource(db, "medias", "Medias");
  media_freeMedias(zq_medias);
  zq_medias = media_parseMedias(zq_medias_res);
  zq_num_std_pagemedia = media_numMedias(zq_medias);
  XtFree(zq_magmenu_entries_res);
  zq_magmenu_entries_res = listResource(db, "magMenu", "MagMenu");
  XtFree(zq_miscmenu_entries_res);
  zq_miscmenu_entries_res = listResource(db, "miscMenuEntries", "MiscMenuEntries");
  XtFree(zq_scales_res);
  zq_scales_res = listResource(db, "scales", "Scales");
  scale_freeScales(zq_scales);
  zq_scales = scale_parseScales(zq_scales_res);

  /* 5. No scale is in force before the first page is shown. */
  zq_scale_base_current = zq_scale_current = -1;
  zq_ascale = 1.0f;

  /* 6. The initial scale. */
  int s = app_res.scale;
  // These four values ask for the list entry whose own value is 0, -1, -2 or -3: -1002 looks for
  // -2. Without such an entry the centre one stays.
  if (s <= -1000 && s >= -1003) {
    zq_scale = centreScale(zq_scales);
    int found = findSpecialScale(zq_scales, (float)(s + 1000));
    if (found >= 0) zq_scale = found;
    // With --scale=2.25 the factor is 1.5. Without a dotted --scale, ascale_p is 1 and so is its
    // root. For -1000 the factor stays 1.
    if (s != -1000) zq_ascale = std::sqrt(ascale_p);
  } else {
    int n = s;
    // The sign moves into a flag, because the low bits hold only the size: -2 becomes 2 with
    // SCALE_NEGATIVE.
    if (n < 0) n = (-n) | SCALE_NEGATIVE;
    // Clears kind bits that a large number could bring along, so that the lookup sees
    // SCALE_RELATIVE alone. The sign flag is kept.
    n &= ~(SCALE_RELATIVE | SCALE_MAGNIFICATION | SCALE_BASE);
    int r = scale_checkScaleNum(zq_scales, n | SCALE_RELATIVE);
    zq_scale = r < 0 ? centreScale(zq_scales) : (r & ~SCALE_FLAG_BITS);
  }

  /* 7. The scale base, counted from 1. */
  if (app_res.scale_base < 1) app_res.scale_base = 1;
  {
    // The setting counts from 1 and the lookup from 0, so scaleBase 1 asks for base number 0. A
    // base that is not in the list gives 0.
    int r = scale_checkScaleNum(zq_scales,
                                ((app_res.scale_base & ~SCALE_FLAG_BITS) - 1) | SCALE_BASE);
    zq_scale_base = r < 0 ? 0 : (r & ~SCALE_FLAG_BITS);
  }

  /* 8. Clamps. */
  if (app_res.confirm_quit < 0) app_res.confirm_quit = 0;
  if (app_res.confirm_quit > 2) app_res.confirm_quit = 2;
  // A setting of 200 becomes 500; the default of 1000 is kept.
  if (app_res.watch_file_frequency < 500) app_res.watch_file_frequency = 500;
  /* A title style the program does not know is the built-in one, both in
   * the window title and in the setup dialog. */
  if (app_res.title_style < 0 || app_res.title_style > 2) app_res.title_style = 1;

  /* Temporary files go where the user said. */
  if (app_res.scratch_dir && app_res.scratch_dir[0] && strcmp(app_res.scratch_dir, "?") != 0) {
    // Static because zq_scratch_dir keeps pointing at it after the return. On a repeated call the
    // old copy is freed, so the global must be set again straight away, as it is below.
    static char *scratch_dir; /* a copy: the database's strings may be replaced */
    XtFree(scratch_dir);
    scratch_dir = XtNewString(app_res.scratch_dir);
    zq_scratch_dir = scratch_dir;
  }

  /* The locator is printed with this format and two integers. */
  if (!app_res.locator_format || !resource_formatMatches(app_res.locator_format, "dd"))
    app_res.locator_format = kLocatorFormat;
}

/* ---------------------------------------------------------------------- */
/* Bitmaps                                                                 */
/* ---------------------------------------------------------------------- */

static Pixmap makeBitmap(Screen *screen, const unsigned char *bits, unsigned w, unsigned h) {
  // Gives a one-bit-deep pixmap, which belongs to the caller; the root window only selects the
  // screen.
  return XCreateBitmapFromData(DisplayOfScreen(screen), RootWindowOfScreen(screen),
                               (const char *)bits, w, h);
}

// Run after app_res has been read: a bitmap set by the user is kept, and the built-in one is made
// where the field is None. A second call therefore creates nothing that is already there.
void main_createBitmaps(Screen *screen) {
  struct {
    Pixmap *field;
    const unsigned char *bits;
    unsigned width, height;
  } const kBitmaps[] = {
      {&app_res.mark_odd_bitmap, odd_bits, odd_width, odd_height},
      {&app_res.mark_even_bitmap, even_bits, even_width, even_height},
      {&app_res.mark_current_bitmap, current_bits, current_width, current_height},
      {&app_res.mark_unmark_bitmap, unmark_bits, unmark_width, unmark_height},
      {&app_res.mark_empty_bitmap, empty_bits, empty_width, empty_height},
      {&app_res.selected_bitmap, DOT_bits, DOT_width, DOT_height},
      {&app_res.document_bitmap, DOC_bits, DOC_width, DOC_height},
  };
  for (const auto &b : kBitmaps)
    if (*b.field == None) *b.field = makeBitmap(screen, b.bits, b.width, b.height);
  // After the loop, so that the selected bitmap is the final one, configured or built in.
  widgets_useSelectedBitmap(app_res.selected_bitmap);
}

void main_setIcon(Widget shell) {
  Pixmap icon = None;
  Arg arg;
  // For reading, the argument holds the address that receives the value; for setting, further
  // down, it holds the value itself.
  XtSetArg(arg, XtNiconPixmap, &icon);
  XtGetValues(shell, &arg, 1);
  // An icon already set on the shell is left in place.
  if (icon != None) return;
  icon = makeBitmap(XtScreen(shell), ZQ_bits, ZQ_width, ZQ_height);
  XtSetArg(arg, XtNiconPixmap, icon);
  XtSetValues(shell, &arg, 1);
}

/* ---------------------------------------------------------------------- */
/* Orientation, paper size and first page                                  */
/* ---------------------------------------------------------------------- */

void main_putOrientation(int o) {
  // The old automatic flag is set to the opposite of the new one in both branches, so a comparison
  // of the two reports a change: automatic gives 1 and 0, a fixed orientation 0 and 1.
  zq_orientation_old = 0;
  if (o == ORIENT_AUTOMATIC) {
    zq_orientation_auto = 1;
    zq_orientation_auto_old = 0;
    zq_orientation = 0;
  } else {
    zq_orientation_auto = 0;
    zq_orientation_auto_old = 1;
    zq_orientation = o;
  }
}

// Call after main_setDerivedSettings, because the last resort for the paper size walks zq_medias.
void main_setStartOrientationAndMedia(void) {
  main_putOrientation(doc_convStringToDocOrient(app_res.default_orientation));

  // A fallback has to be a definite orientation, so "Automatic" or an unknown word ends up as
  // portrait.
  zq_fallback_orientation = doc_convStringToDocOrient(app_res.fallback_orientation);
  if (zq_fallback_orientation != ORIENT_PORTRAIT && zq_fallback_orientation != ORIENT_LANDSCAPE &&
      zq_fallback_orientation != ORIENT_SEASCAPE && zq_fallback_orientation != ORIENT_UPSIDEDOWN)
    zq_fallback_orientation = ORIENT_PORTRAIT;

  zq_fallback_pagemedia = doc_convStringToPageMedia(nullptr, app_res.fallback_pagemedia);
  // Tried in turn: the configured size, then A4, then the list itself.
  if (zq_fallback_pagemedia == MEDIA_ID_INVALID)
    zq_fallback_pagemedia = doc_convStringToPageMedia(nullptr, "A4");
  if (zq_fallback_pagemedia == MEDIA_ID_INVALID) {
    /* The first paper offered after the bounding box; with none, the
       bounding box itself. */
    zq_fallback_pagemedia = 0;
    // Entry 0 is the bounding box, so the search starts at 1. If entries 1 and 2 are not used and
    // 3 is, the result is 3.
    for (int i = 1; zq_medias && zq_medias[i]; i++)
      if (zq_medias[i]->used) {
        zq_fallback_pagemedia = i;
        break;
      }
  }

  zq_swap_landscape_old = -1;
  zq_swap_landscape = app_res.swap_landscape ? 1 : 0;
  zq_exiting = 0;
}

int main_startPage(Document d) {
  // The page setting is null unless given. Whatever number comes out of the text is then brought
  // into the document's range.
  return doc_putPageInRange(d, doc_convStringToPage(d, app_res.page));
}

void main_readAppResources(Widget toplevel) {
  // Writes every field named in the table, so it also undoes corrections and bitmaps stored there
  // before. main_setDerivedSettings and main_createBitmaps have to follow it.
  XtGetApplicationResources(toplevel, &app_res, main_resources, main_num_resources, nullptr, 0);
}

// The caller picks the field with a member pointer, as in &AppResources::auto_center. This and the
// two setters below store the value as given, without the limits of main_setDerivedSettings.
void settings_setBoolean(Boolean AppResources::*field, Boolean value) { app_res.*field = value; }

void settings_setInt(int AppResources::*field, int value) { app_res.*field = value; }

// Stores the pointer alone: the text must stay valid while the field refers to it, and the
// previous text is not freed.
void settings_setString(String AppResources::*field, String value) { app_res.*field = value; }
