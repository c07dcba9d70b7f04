/*
 * resource.cc: assembly of the resource database and access to single
 * resources.
 */
#include "settings/resource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "settings/class_resources.h"
#include "base/config.h"
#include "base/error.h"
#include "base/file.h"
#include "settings/cmdline.h"
#include "settings/zq-i18n.h"

// Builds one Xrm database out of built-in lines, files, toolkit settings and command-line options,
// and gives callers checked access to single entries. resource_buildDatabase runs the merge steps
// in a fixed order, because later ones read what earlier ones stored: the label set depends on
// "international", and the style and ad files are named by resources that the options may have
// set. While it runs, it records in the globals below which files were used and why a user file
// could not be read. resource_checkResources and resource_userDefaultsFile rely on those globals,
// so they give useful answers only after a build.
char *resource_system_file = nullptr;
char *resource_user_file = nullptr;
const char *resource_user_file_symb = nullptr;
int haveXUSERFILESEARCHPATH = 0;
int resource_user_file_errno = 0;
char *resource_style_file = nullptr;
char *resource_ad_file = nullptr;

const char *orientations[5];
const char *popupVerb[5];
const char *confirm_quit_styles[4];
const char *title_styles[4];
const char *automaticLabel;
const char *saveCurrentPageLabel, *saveMarkedPagesLabel, *saveDocumentLabel, *saveAsPDFLabel,
    *openFileLabel, *passwordPromptLabel, *passwordRequiredLabel, *quitConfirmLabel,
    *putTexCommandLabel, *texCommandLabel, *stillInProgressLabel, *execOfFailedLabel,
    *copyrightTranslationLabel;

/* Composed resource names and file names live in buffers of this size. */
#define RES_BUF 256

/* The style names that are built in and never read from a file. */
#define SPARTAN_NAME "zq_spartan.dat"
#define WIDGETLESS_NAME "zq_widgetless.dat"

/* ---------------------------------------------------------------------- */
/* Single resources                                                        */
/* ---------------------------------------------------------------------- */

const char *resource_getResource(XrmDatabase db, const char *app_class, const char *app_name,
                                 const char *resource, const char *Class) {
  // An app_name, app_class or resource that is null counts as "not found", so callers can pass on
  // the result of an earlier failed lookup without testing it first.
  if (!db || !app_class || !app_name || !resource) return nullptr;
  if (!Class) Class = resource;
  char name[RES_BUF], cls[RES_BUF];
  int n = snprintf(name, sizeof name, "%s.%s", app_name, resource);
  int c = snprintf(cls, sizeof cls, "%s.%s", app_class, Class);
  // snprintf returns the length it needed, so a result of 256 or more means the name was cut. A
  // cut name could match some other resource, so the lookup is given up instead.
  if (n < 0 || c < 0 || n >= RES_BUF || c >= RES_BUF) return nullptr;
  char *type = nullptr;
  XrmValue value;
  if (!XrmGetResource(db, name, cls, &type, &value)) return nullptr;
  // The size counts the terminating null byte, so a size of 1 is an empty string. Treating it as
  // missing lets callers fall back to a default with one null test.
  if (!value.addr || value.size <= 1) return nullptr;
  return value.addr;
}

void resource_putResource(XrmDatabase *db, const char *prefix, const char *spec,
                          const char *value) {
  if (!db || !value) return;
  char line[RES_BUF];
  // The spec brings its own binding: "zq" with ".antialias" gives the tight "zq.antialias", while
  // "zq" with "*Quarnet.palette" gives a loose name that matches at any depth below the instance.
  int n = snprintf(line, sizeof line, "%s%s", prefix ? prefix : "", spec ? spec : "");
  if (n < 0 || n >= RES_BUF) return;
  // The value is stored as it stands, unlike in XrmPutLineResource, which parses a whole "name:
  // value" line and its backslash escapes. Command-line arguments therefore keep their
  // backslashes.
  XrmPutStringResource(db, line, value);
}

char *resource_mergeFileIntoDatabase(XrmDatabase *db, const char *filename) {
  if (!filename) return nullptr;
  char path[RES_BUF];
  snprintf(path, sizeof path, "%s", filename);
  file_translateTildeInPath(path, sizeof path);
  // The test comes after the tilde is expanded, so "~/x" passes once the home directory is filled
  // in. A relative name would depend on the directory the program was started from.
  if (path[0] != '/') {
    fprintf(stderr, "Ignoring resource file '%s'='%s' as no absolute path!\n", filename, path);
    return nullptr;
  }
  if (file_fileIsNotUseful(path)) return nullptr;
  // True lets the file's entries replace those with the same specifier. Entries with different
  // specifiers stay side by side, and then the more specific one wins at lookup, whatever the
  // merge order.
  if (!XrmCombineFileDatabase(path, db, True)) return nullptr;
  return XtNewString(path);
}

// The ad file comes first because it is merged last: a setting saved to the user file could be
// hidden by the same entry in the ad file. The literal "~/.zq", with its tilde unexpanded, is
// reached only while no build has set resource_user_file.
char *resource_userDefaultsFile(void) {
  if (resource_ad_file) return XtNewString(resource_ad_file);
  if (resource_user_file) return XtNewString(resource_user_file);
  return XtNewString("~/.zq");
}

// Walks the format and the expected letters side by side. "Page %3d of %d" against "dd" skips the
// width 3, matches the first d, then the second, and ends with no letter left, giving 1. "%*d" and
// "%ld" fail because "*" and "l" are not skipped.
int resource_formatMatches(const char *format, const char *conversions) {
  if (!format || !conversions) return 0;
  const char *want = conversions;
  for (const char *p = format; *p; p++) {
    if (*p != '%') continue;
    p++;
    if (*p == '%') continue;
    while (*p && strchr("-+ #0", *p)) p++;
    while (isdigit((unsigned char)*p)) p++;
    if (*p == '.') {
      p++;
      while (isdigit((unsigned char)*p)) p++;
    }
    // A lone "%" at the end leaves p on the null byte, so returning here also keeps the loop's p++
    // from stepping past the string. A surplus directive fails too, since *want is then the null
    // byte and equals no letter.
    if (!*p || *p != *want) return 0;
    want++;
  }
  // Letters left over mean the format has fewer directives than the caller has arguments, which
  // counts as no match.
  return *want == '\0';
}

/* ---------------------------------------------------------------------- */
/* Geometry and version                                                    */
/* ---------------------------------------------------------------------- */

int resource_checkGeometryResource(XrmDatabase *db, const char *app_class, const char *app_name) {
  if (!db) return 0;
  const char *geometry = resource_getResource(*db, app_class, app_name, "geometry", "Geometry");
  if (!geometry) return 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0;
  int flags = XParseGeometry(geometry, &x, &y, &width, &height);
  /* Below this the control panel cannot be laid out; a zero size would
     not even make a shell. */
  const unsigned int kMinimum = 300;
  if ((flags & WidthValue) && width <= kMinimum) width = kMinimum;
  if ((flags & HeightValue) && height <= kMinimum) height = kMinimum;

  char buf[RES_BUF];
  size_t len = 0;
  buf[0] = '\0';
  // The buffer size minus len is unsigned and would wrap to a huge number if len passed the end,
  // so nothing more is appended once the buffer is full.
  auto append = [&](const char *fmt, int v) {
    if (len < sizeof buf) {
      int n = snprintf(buf + len, sizeof buf - len, fmt, v);
      if (n > 0) len += (size_t)n;
    }
  };
  if (flags & WidthValue) append("%d", (int)width);
  if (flags & HeightValue) append("x%d", (int)height);
  if (flags & XValue) {
    // "-0" means flush with the right edge, but as an integer it is just 0 and would lose its
    // sign, so the minus is written by hand. A value such as -5 already prints its own. The y part
    // needs the same care for the bottom edge.
    if (flags & XNegative) append(x == 0 ? "-%d" : "%d", x);
    else append("+%d", x);
  }
  if (flags & YValue) {
    if (flags & YNegative) append(y == 0 ? "-%d" : "%d", y);
    else append("+%d", y);
  }
  // The entry uses the instance name, which outranks one written with the class name, so later
  // lookups find the corrected text even if the original came from a class-wide line.
  if (buf[0]) resource_putResource(db, app_name, ".geometry", buf);
  return (flags & (WidthValue | HeightValue)) ? 1 : 0;
}

int resource_versionIsCompatible(const char *version, const char *compatibility) {
  if (!version || !compatibility) return 0;
  int v[4] = {0, 0, 0, 0}, c[4] = {0, 0, 0, 0};
  // "%*s" skips the program name and is not counted, so nv is the number of version fields read.
  // At least two are required; those left out stay 0, so "zq 3.7" compares like 3.7.0.0.
  int nv = sscanf(version, "%*s %d.%d.%d.%d", &v[0], &v[1], &v[2], &v[3]);
  int nc = sscanf(compatibility, "%*s %d.%d.%d.%d", &c[0], &c[1], &c[2], &c[3]);
  if (nv < 2 || nc < 2) return 0;
  for (int i = 0; i < 4; i++) {
    if (v[i] > c[i]) return 1;
    if (v[i] < c[i]) return 0;
  }
  return 1;
}

int resource_checkResources(const char *name, const char *version, const char *compatibility) {
  // This comes before the version test because an unreadable user file leaves the placeholder
  // version 0.0.0 in the database, and the user would be told that the file is outdated when the
  // real trouble is access to it.
  if (resource_user_file_errno) {
    open_fail_error(resource_user_file_errno, "Cannot read the resource file", resource_user_file,
                    1);
    return 0;
  }
  if (resource_versionIsCompatible(version, compatibility)) return 1;

  fprintf(stderr, "%s Error: incompatible resources.\n", name ? name : "zq");
  fprintf(stderr, "One of the files\n");
  // Unused sources are null and are skipped when printing, so the list names just the files that
  // could have supplied the wrong version.
  const char *files[] = {resource_system_file, resource_user_file, resource_style_file,
                         resource_ad_file};
  for (const char *f : files)
    if (f) fprintf(stderr, "    %s\n", f);
  fprintf(stderr, "belongs to an older version of zq and cannot be used.\n");
  fprintf(stderr, "Quite probably your %s is too old.\n",
          resource_user_file_symb ? resource_user_file_symb
                                  : (resource_user_file ? resource_user_file : "~/.zq"));
  // The advice depends on where the user file came from. Without the search path it can only be
  // ~/.zq, which the update tool handles by default; a writable file found through the path is
  // named to the tool; otherwise the installation itself has to be explained.
  if (!haveXUSERFILESEARCHPATH) {
    fprintf(stderr, "Please remove or update the outdated file.\n");
    fprintf(stderr,
            "Running zq-update-userconfig should help\n"
            "by removing all incompatible resources.\n");
  } else if (resource_user_file && access(resource_user_file, W_OK) == 0) {
    fprintf(stderr, "Please remove or update the outdated file.\n");
    fprintf(stderr,
            "Running zq-update-userconfig %s should help\n"
            "by removing all incompatible resources.\n",
            resource_user_file);
    fprintf(stderr,
            "Another option for non-administrators is to create the file ~/.zq\n"
            "and to run zq-update-userconfig on it.\n");
  } else {
    fprintf(stderr, "For a correct installation the following restrictions must be met:\n\n");
    fprintf(stderr,
            "* Every directory contained in XUSERFILESEARCHPATH where the system also\n"
            "searches for app-defaults does not contain a file 'ZQ'.\n\n");
    fprintf(stderr,
            "* ZQ is contained just in direectories of XUSERFILESEARCHPATH where the system\n"
            "does not search for app-defaults, and the ZQ.version resource is contained in\n"
            "this ZQ file (this file is used instead of ~/.zq if ~/.zq is not present).\n\n");
    fprintf(stderr,
            "* The systems app-defaults directories which are not comntained in\n"
            "XUSERFILESEARCHPATH may contain a ZQ file.If so, it SHOULD not contain a\n"
            "'ZQ.version' resource.\n\n");
    fprintf(stderr, "If necessary, ask your system administrator for assistence.\n\n");
    fprintf(stderr,
            "A workaround is to create the file ~/.zq\n"
            "and to run zq-update-userconfig on it.\n");
  }
  return 0;
}

/* ---------------------------------------------------------------------- */
/* Locale                                                                  */
/* ---------------------------------------------------------------------- */

ResourceLocale resource_splitLocale(const char *locale) {
  ResourceLocale parts;
  std::string *cur = &parts.language;
  /* Each part holds at most this many characters. */
  const size_t kPart = 99;
  // The part is switched before the character is stored, so the separator opens the new part:
  // "de_AT.UTF-8@euro" gives "de", "_AT", ".UTF-8" and "@euro". A repeated separator clears its
  // part and starts it again. Null gives four empty parts.
  for (const char *p = locale ? locale : ""; *p; p++) {
    switch (*p) {
      case '_': cur = &parts.territory; cur->clear(); break;
      case '.': cur = &parts.codeset; cur->clear(); break;
      case '@': cur = &parts.modifier; cur->clear(); break;
      default: break;
    }
    if (cur->size() < kPart) cur->push_back(*p);
  }
  return parts;
}

void resource_localeCandidates(const char *locale, bool international, std::string names[3]) {
  ResourceLocale p = resource_splitLocale(locale);
  // Because the parts keep their separators, plain joining gives valid names. "de_AT.UTF-8@euro"
  // leads to itself, "de_AT.UTF-8" and "de.UTF-8", or without international text to "noint:de_AT",
  // "noint:de" and "C".
  if (international) {
    names[0] = locale ? locale : "";
    names[1] = p.language + p.territory + p.codeset;
    names[2] = p.language + p.codeset;
  } else {
    names[0] = "noint:" + p.language + p.territory;
    names[1] = "noint:" + p.language;
    names[2] = "C";
  }
}

int resource_localeIsSafe(const char *locale) {
  if (!locale) return 0;
  for (const unsigned char *p = (const unsigned char *)locale; *p; p++) {
    // isascii is tested first because isalnum may accept bytes above 127 in some locales. A slash
    // is in neither set, so an accepted name cannot lead into another directory.
    if (isascii(*p) && isalnum(*p)) continue;
    if (strchr("_.@:-", *p)) continue;
    return 0;
  }
  return 1;
}

/* The locale the labels follow: the first non-empty of LC_ALL, LC_MESSAGES
   and LANG, else "C". */
static const char *labelLocale(void) {
  const char *vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // A variable that is set but empty counts as unset, so LC_ALL="" lets LC_MESSAGES or LANG
  // decide.
  for (const char *v : vars) {
    const char *s = getenv(v);
    if (s && *s) return s;
  }
  return "C";
}

/* Merges the first label set found for the locale. */
static void mergeLabelSet(XrmDatabase *db, const char *app_class, const char *app_name) {
  const char *locale = labelLocale();
  const char *intl = resource_getResource(*db, app_class, app_name, "international", nullptr);
  // A missing resource means no international text, and any value other than "False", in any case,
  // switches it on. The result is kept as a bool because the text belongs to the database, which
  // is changed a few lines below.
  bool international = intl && strcasecmp(intl, "False") != 0;
  /* The widgets' own switch: without it they draw the UTF-8 labels with
     their core fonts, byte by byte.  Label sets, styles and ad files
     merged later can still turn it off for single widgets. */
  if (international) {
    std::string spec = std::string(app_class) + "*international";
    XrmPutStringResource(db, spec.c_str(), "True");
  }
  std::string names[3];
  resource_localeCandidates(locale, international, names);
  if (debug_p) {
    printf("Locale1=%s\n", names[0].c_str());
    printf("Locale2=%s\n", names[1].c_str());
    printf("Locale3=%s\n", names[2].c_str());
  }
  /* The environment's locale must not steer file names elsewhere. */
  bool files_ok = resource_localeIsSafe(locale);
  // All places are tried for one name before the next name: the home directory, the data
  // directory, then the built-in sets. A built-in set for the exact locale therefore beats a file
  // for a more general one. If nothing matches, the English defaults in kLabels apply.
  for (const std::string &name : names) {
    struct stat st;
    char path[RES_BUF];
    if (files_ok) {
      int n = snprintf(path, sizeof path, "~/.zq-%s", name.c_str());
      if (n > 0 && n < RES_BUF) {
        file_translateTildeInPath(path, sizeof path);
        if (stat(path, &st) == 0) {
          XrmCombineFileDatabase(path, db, True);
          return;
        }
      }
      n = snprintf(path, sizeof path, "%s/nls/%s.dat", ZQ_DATADIR, name.c_str());
      if (n > 0 && n < RES_BUF && stat(path, &st) == 0) {
        XrmCombineFileDatabase(path, db, True);
        return;
      }
    }
    // The built-in sets are looked up by name in memory, so they are tried even when the locale
    // was refused for use in file names.
    if (const char *const *set = getI18N(name.c_str())) {
      for (; *set; set++) XrmPutLineResource(db, *set);
      return;
    }
  }
}

/* ---------------------------------------------------------------------- */
/* Labels read back after the label set                                    */
/* ---------------------------------------------------------------------- */

namespace {

struct LabelEntry {
  const char **target;
  const char *resource;
  const char *english; /* used when the database has no (or an empty) text */
};

// Each row ties a label variable to its resource and its English text. Rows and label_copies share
// their index, so a new label needs just a new row here; array slots without a row must be set to
// null in readBackLabels.
const LabelEntry kLabels[] = {
    {&orientations[0], "portrait.Label", "Portrait"},
    {&orientations[1], "landscape.Label", "Landscape"},
    {&orientations[2], "upsidedown.Label", "Upside-Down"},
    {&orientations[3], "seascape.Label", "Seascape"},
    {&popupVerb[0], "gs.errors.none.Label", "None"},
    {&popupVerb[1], "gs.errors.errors.Label", "Errors"},
    {&popupVerb[2], "gs.errors.all.Label", "All"},
    {&confirm_quit_styles[0], "quitstyle.never.Label", "Never"},
    {&confirm_quit_styles[1], "quitstyle.whenprocessing.Label", "When processing"},
    {&confirm_quit_styles[2], "quitstyle.always.Label", "Always"},
    {&title_styles[0], "title.notitle.Label", "No Title"},
    {&title_styles[1], "title.documenttitle.Label", "Document Title"},
    {&title_styles[2], "title.filename.Label", "Filename"},
    {&automaticLabel, "automatic.Label", "Automatic"},
    {&saveCurrentPageLabel, "strings.saveCurrentPage", "Save Current Page"},
    {&saveMarkedPagesLabel, "strings.saveMarkedPages", "Save Marked Pages"},
    {&saveDocumentLabel, "strings.saveDocument", "Save Document"},
    {&saveAsPDFLabel, "strings.saveAsPDF", "Save as PDF"},
    {&openFileLabel, "strings.openFile", "Open File"},
    {&passwordPromptLabel, "strings.passwordPrompt", "Password:"},
    {&passwordRequiredLabel, "strings.passwordRequired", "Password required"},
    {&quitConfirmLabel, "strings.quitConfirm", "Do you really want to quit ?"},
    {&putTexCommandLabel, "strings.putTexCommand", "Put a TeX command at the current position"},
    {&texCommandLabel, "strings.texCommand", "TeX command"},
    {&stillInProgressLabel, "strings.stillInProgress", "Still in progress:"},
    {&execOfFailedLabel, "strings.execOfFailed", "Exec of %s failed"},
    {&copyrightTranslationLabel, "strings.copyrightTranslation", "N/A"},
};

/* The labels are copies: a style or ad file merged later may replace the
   very entry a label was read from, and with it the value's memory. */
char *label_copies[sizeof kLabels / sizeof kLabels[0]];

void readBackLabels(XrmDatabase db, const char *app_class, const char *app_name) {
  for (size_t i = 0; i < sizeof kLabels / sizeof kLabels[0]; i++) {
    const LabelEntry &e = kLabels[i];
    const char *v = resource_getResource(db, app_class, app_name, e.resource, nullptr);
    // On a second build this frees the previous copy, so label pointers that other code took
    // earlier do not outlive a rebuild. On the first build the slot is null, which XtFree accepts.
    XtFree(label_copies[i]);
    label_copies[i] = XtNewString(v ? v : e.english);
    *e.target = label_copies[i];
  }
  /* The text is used as a format with one string: a translation with any
     other directive would read arguments that are not there. */
  if (!resource_formatMatches(execOfFailedLabel, "s")) execOfFailedLabel = "Exec of %s failed";
  // Code that walks these arrays stops at the null, so the slots behind the last label are filled
  // by hand; popupVerb has three labels and two spare slots.
  orientations[4] = nullptr;
  popupVerb[3] = popupVerb[4] = nullptr;
  confirm_quit_styles[3] = nullptr;
  title_styles[3] = nullptr;
}

/* One command-line option as a resource of the instance. */
struct OptionEntry {
  const int *given;
  const char *spec;
  const char *value;              /* a fixed value, or */
  const char *const *value_from;  /* the option's argument */
};

#define TRUE_OPT(flag, spec) {&flag, spec, "True", nullptr}
#define FALSE_OPT(flag, spec) {&flag, spec, "False", nullptr}
#define VALUE_OPT(flag, spec, value) {&flag, spec, nullptr, &value}

void applyOptions(XrmDatabase *db, const char *app_name) {
  /* Later entries win over earlier ones for the same resource, whatever
     the order of the words on the command line. */
  static const OptionEntry kBefore[] = {
      TRUE_OPT(antialias_p, ".antialias"),
      FALSE_OPT(noantialias_p, ".antialias"),
      TRUE_OPT(safer_p, ".gsSafer"),
      FALSE_OPT(nosafer_p, ".gsSafer"),
      TRUE_OPT(safedir_p, ".gsSafeDir"),
      FALSE_OPT(nosafedir_p, ".gsSafeDir"),
      TRUE_OPT(pixmap_p, ".useBackingPixmap"),
      FALSE_OPT(nopixmap_p, ".useBackingPixmap"),
      {&color_p, "*Quarnet.palette", "Color", nullptr},
      {&grayscale_p, "*Quarnet.palette", "Grayscale", nullptr},
      {&spartan_p, ".style", ZQ_DATADIR "/" SPARTAN_NAME, nullptr},
      {&widgetless_p, ".style", ZQ_DATADIR "/" WIDGETLESS_NAME, nullptr},
      TRUE_OPT(quiet_p, ".gsQuiet"),
  };
  static const OptionEntry kAfter[] = {
      {&monochrome_p, "*Quarnet.palette", "Monochrome", nullptr},
      FALSE_OPT(noquiet_p, ".gsQuiet"),
      VALUE_OPT(media_p, ".pageMedia", media_value),
      VALUE_OPT(orientation_p, ".orientation", orientation_value),
      VALUE_OPT(page_p, ".page", page_value),
      TRUE_OPT(center_p, ".autoCenter"),
      FALSE_OPT(nocenter_p, ".autoCenter"),
      VALUE_OPT(scale_p, ".scale", scale_value),
      VALUE_OPT(magstep_p, ".scale", magstep_value),
      VALUE_OPT(scalebase_p, ".scaleBase", scalebase_value),
      TRUE_OPT(resize_p, ".autoResize"),
      FALSE_OPT(noresize_p, ".autoResize"),
      TRUE_OPT(swap_p, ".swapLandscape"),
      FALSE_OPT(noswap_p, ".swapLandscape"),
      TRUE_OPT(dsc_p, ".respectDSC"),
      FALSE_OPT(nodsc_p, ".respectDSC"),
      TRUE_OPT(eof_p, ".ignoreEOF"),
      FALSE_OPT(noeof_p, ".ignoreEOF"),
      TRUE_OPT(watch_p, ".watchFile"),
      FALSE_OPT(nowatch_p, ".watchFile"),
      TRUE_OPT(remember_p, ".rememberPage"),
      FALSE_OPT(noremember_p, ".rememberPage"),
      VALUE_OPT(ad_p, ".ad", ad_value),
      VALUE_OPT(style_p, ".style", style_value),
      VALUE_OPT(arguments_p, ".arguments", arguments_value),
  };
  // Entries are stored in table order and the same name is overwritten, so with both antialias_p
  // and noantialias_p set, "False" remains. In the same way magstep_p wins over scale_p, and
  // style_p over spartan_p.
  auto put = [&](const OptionEntry &e) {
    if (!*e.given) return;
    const char *value = e.value ? e.value : *e.value_from;
    /* An arbitrary magnification f.f selects its own scale entry; the
       number itself is kept in ascale_p. */
    if (e.value_from == &scale_value && value && strchr(value, '.')) value = "-1002";
    resource_putResource(db, app_name, e.spec, value);
  };
  for (const OptionEntry &e : kBefore) put(e);
  static const char *const kVerbose[] = {"Silent", "Errors", "All"};
  // The range test keeps the index inside the three names; any other level leaves ".infoVerbose"
  // as the files set it.
  if (infoverbose_p >= 0 && infoverbose_p <= 2)
    resource_putResource(db, app_name, ".infoVerbose", kVerbose[infoverbose_p]);
  for (const OptionEntry &e : kAfter) put(e);
}

#undef TRUE_OPT
#undef FALSE_OPT
#undef VALUE_OPT

void putLines(XrmDatabase *db, const char *const *lines) {
  for (; *lines; lines++) XrmPutLineResource(db, *lines);
}

// Both the bare name and the full path are accepted, because the command-line switches store the
// path under ZQ_DATADIR while a resource file may give just the name.
bool isStyleName(const char *style, const char *name) {
  return strcmp(style, name) == 0 || strcmp(style, (std::string(ZQ_DATADIR) + "/" + name).c_str()) == 0;
}

}  // namespace

/* ---------------------------------------------------------------------- */
/* Assembly                                                                */
/* ---------------------------------------------------------------------- */

XrmDatabase resource_buildDatabase(Display *dpy, const char *app_class, const char *app_name,
                                   int *, char **) {
  /* 1. What the toolkit read while opening the display. */
  XrmDatabase toolkit_db = XtDatabase(dpy);

  /* 2. The built-in set. */
  XrmDatabase db = nullptr;
  // db is still null here; the first XrmPutLineResource call creates the database.
  putLines(&db, class_resources);

  /* 3. The system file. */
  {
    const char *system_file = ZQ_DATADIR "/zq_system.ad";
    XtFree(resource_system_file);
    resource_system_file = nullptr;
    // The return value is zero when the file cannot be opened, so resource_system_file names the
    // file just when it was really merged.
    if (XrmCombineFileDatabase(system_file, &db, True))
      resource_system_file = XtNewString(system_file);
  }

  /* 4. The toolkit's database on top.  The defaults are merged under it
        rather than it over them: the toolkit keeps the database it made
        as the screen's database and frees it when the display is closed,
        so that object must stay the display's database. */
  if (toolkit_db) {
    // False keeps the toolkit's entries wherever both sides have the same specifier. The call also
    // destroys its source, so the old db handle is dead afterwards and must be replaced by
    // toolkit_db at once.
    XrmCombineDatabase(db, &toolkit_db, False);
    db = toolkit_db;
  }
  XrmSetDatabase(dpy, db);

  /* 5. The user's file: ~/.zq, else the first file XUSERFILESEARCHPATH
        finds. */
  {
    char path[RES_BUF] = "~/.zq";
    file_translateTildeInPath(path, sizeof path);
    char *found = nullptr;
    if (!file_fileIsNotUseful(path)) {
      found = XtNewString(path);
      resource_user_file_symb = "~/.zq";
      haveXUSERFILESEARCHPATH = 0;
    } else {
      haveXUSERFILESEARCHPATH = 0;
      if (const char *search = getenv("XUSERFILESEARCHPATH")) {
        haveXUSERFILESEARCHPATH = 1;
        // The result is a new string or null. With no file name given, the search path itself has
        // to supply the whole name through its substitutions.
        found = XtResolvePathname(dpy, nullptr, nullptr, nullptr, search, nullptr, 0, nullptr);
        resource_user_file_symb = found ? XtNewString(found) : nullptr;
      }
    }
    XtFree(resource_user_file);
    resource_user_file_errno = 0;
    // errno is replaced by EACCES if it is 0, so a failed open always leaves a nonzero code for
    // resource_checkResources to notice.
    if (found) {
      /* A file that is there but cannot be read would merge nothing and
         then pass for one of an old version. */
      if (FILE *probe = fopen(found, "r")) fclose(probe);
      else resource_user_file_errno = errno ? errno : EACCES;
      /* A user file without a version of its own belongs to no version
         that this one can read. */
      std::string line = std::string(app_class) + ".version: zq 0.0.0";
      XrmPutLineResource(&db, line.c_str());
      XrmCombineFileDatabase(found, &db, True);
      resource_user_file = found;
    } else {
      // With no user file present, the expanded ~/.zq is still recorded, so
      // resource_userDefaultsFile has a place to save the first changed settings.
      resource_user_file = XtNewString(path);
    }
  }

  /* 6. The label set of the user's language. */
  mergeLabelSet(&db, app_class, app_name);

  /* 7. The labels that dialogs and messages use, before styles and ad
        files can change them. */
  readBackLabels(db, app_class, app_name);

  /* 8. The command-line options. */
  applyOptions(&db, app_name);

  /* 9. The style. */
  XtFree(resource_style_file);
  resource_style_file = nullptr;
  if (const char *style = resource_getResource(db, app_class, app_name, "style", "Style")) {
    std::string name = style; /* the value goes when the database changes */
    if (isStyleName(name.c_str(), SPARTAN_NAME)) {
      // A built-in style opens no file, so resource_style_file stays null and no style file is
      // listed among the possible causes of a version error.
      putLines(&db, fallback_style_1);
    } else if (isStyleName(name.c_str(), WIDGETLESS_NAME)) {
      putLines(&db, fallback_style_2);
    } else {
      resource_style_file = resource_mergeFileIntoDatabase(&db, name.c_str());
      if (!resource_style_file)
        fprintf(stderr, "%s: Style file '%s' not found - ignored\n", app_name, name.c_str());
    }
  }

  /* 10. The additional file, over the style. */
  XtFree(resource_ad_file);
  resource_ad_file = nullptr;
  // This lookup follows the style merge, so a style file can name an ad file itself. The name is
  // copied first, because merging may release the value it was read from.
  if (const char *ad = resource_getResource(db, app_class, app_name, "ad", "Ad")) {
    std::string name = ad;
    resource_ad_file = resource_mergeFileIntoDatabase(&db, name.c_str());
    if (!resource_ad_file)
      fprintf(stderr, "%s: ad file '%s' not found - ignored\n", app_name, name.c_str());
  }

  // The steps since the first XrmSetDatabase all worked through &db, so the handle is stored again
  // to keep the display and the caller on the same database. The display owns it, and the caller
  // must not destroy it.
  XrmSetDatabase(dpy, db);
  return db;
}
