/*
 * resource.h: assembly of the resource database and access to single
 * resources.
 *
 * Every setting, label, layout and binding of the program is a resource
 * of class "ZQ".  resource_buildDatabase merges, lowest priority first:
 * the built-in set, the system file, the toolkit's database (server
 * resources, -xrm), the user's file, a localised label set, the
 * command-line options, a style file and an additional ("ad") file.
 */
#ifndef ZQ_CONFIG_RESOURCE_H
#define ZQ_CONFIG_RESOURCE_H

#include <string>

#include "widgets/xaw.h"

/* The files merged by resource_buildDatabase (heap copies, or null). */
extern char *resource_system_file;      /* the system file, when it was read */
extern char *resource_user_file;        /* the user file, or the expanded "~/.zq" */
extern const char *resource_user_file_symb; /* the user file as shown to the user */
extern int haveXUSERFILESEARCHPATH;     /* 1 when XUSERFILESEARCHPATH was tried */
extern int resource_user_file_errno;    /* why the user file found cannot be read, or 0 */
extern char *resource_style_file;       /* the style file merged, or null */
extern char *resource_ad_file;          /* the additional file merged, or null */

/*
 * Labels read back from the database after the label set was merged.
 * They are copies taken before style and ad files are merged (the
 * built-in English text when the database has none or an empty one);
 * never null, not to be freed.  execOfFailedLabel always holds exactly
 * one "%s" and no other directive.  The arrays
 * end with a null pointer.
 */
extern const char *orientations[5];         /* portrait, landscape, upside-down, seascape */
extern const char *popupVerb[5];            /* info window levels: none, errors, all */
extern const char *confirm_quit_styles[4];  /* never, when processing, always */
extern const char *title_styles[4];         /* no title, document title, file name */
extern const char *automaticLabel;
extern const char *saveCurrentPageLabel, *saveMarkedPagesLabel, *saveDocumentLabel,
    *saveAsPDFLabel, *openFileLabel, *passwordPromptLabel, *passwordRequiredLabel,
    *quitConfirmLabel, *putTexCommandLabel, *texCommandLabel, *stillInProgressLabel,
    *execOfFailedLabel, *copyrightTranslationLabel;

/*
 * resource_buildDatabase(display, class, name, argc, argv):
 * Builds the program's database from its eight sources (see above) and
 * makes it the display's database.  The command-line options recorded by
 * main_parseOptions are applied as resources of the instance `name`.
 * `argc` and `argv` are not used.  Prints a line on standard error for a
 * style or ad file that cannot be read; never fails.
 * Returns the database, owned by the display.
 */
XrmDatabase resource_buildDatabase(Display *dpy, const char *app_class, const char *app_name,
                                   int *argc, char **argv);

/*
 * resource_getResource(db, class, name, resource, Class):
 * Looks up "<name>.<resource>" of class "<class>.<Class>" (`Class` null
 * means the class is spelled like `resource`).  Returns the value, which
 * belongs to the database, or null when it is missing or empty or a
 * composed name would exceed 255 characters.
 */
const char *resource_getResource(XrmDatabase db, const char *app_class, const char *app_name,
                                 const char *resource, const char *Class);

/*
 * resource_putResource(db, prefix, spec, value):
 * Stores `value` under the resource name `prefix` followed by `spec`
 * (for example the instance name and ".antialias").  Does nothing when
 * the name would exceed 255 characters or `value` is null.
 */
void resource_putResource(XrmDatabase *db, const char *prefix, const char *spec,
                          const char *value);

/*
 * resource_checkGeometryResource(db, class, name):
 * Normalises the instance's "geometry" resource: a given width or height
 * from 1 to 300 becomes 300.  Returns 1 when the geometry gives a width or
 * a height (the window's size is then fixed by the user), else 0.
 */
int resource_checkGeometryResource(XrmDatabase *db, const char *app_class, const char *app_name);

/*
 * resource_checkResources(name, version, compatibility):
 * Compares the version of the resources ("zq 3.7.3.90") with the oldest
 * compatible one.  Returns 1 when `version` is at least `compatibility`;
 * otherwise prints why the resources cannot be used and what to do on
 * standard error and returns 0.  A null or malformed version is too old.
 * A user file that exists but cannot be read is reported as such (the
 * file and the system's reason, in the form of open_fail_error) and
 * gives 0 as well: its settings must not be lost to the next save.
 */
int resource_checkResources(const char *name, const char *version, const char *compatibility);

/*
 * resource_versionIsCompatible(version, compatibility):
 * The comparison of resource_checkResources, without any output.
 */
int resource_versionIsCompatible(const char *version, const char *compatibility);

/*
 * resource_userDefaultsFile():
 * The file that changed settings are saved to: the ad file if one was
 * merged, else the user file, else "~/.zq".  A new string (XtFree).
 */
char *resource_userDefaultsFile(void);

/*
 * resource_mergeFileIntoDatabase(db, filename):
 * Merges the file `filename` (a leading "~" expanded) into *db, replacing
 * values already there.  A name that is not absolute after expansion is
 * refused with a line on standard error; a missing, empty or directory
 * file is skipped silently.  Returns the expanded name as a new string
 * (XtFree) when the file was merged, else null (also for a null name).
 */
char *resource_mergeFileIntoDatabase(XrmDatabase *db, const char *filename);

/*
 * resource_formatMatches(format, conversions):
 * 1 when the printf directives of `format` are exactly the conversion
 * letters of `conversions`, in order ("dd" for two ints, "s" for one
 * string), with only flags, a field width and a precision between "%"
 * and the letter; "%%" is text.  Else 0 (also for null).  A format taken
 * from the database is used only when this holds.
 */
int resource_formatMatches(const char *format, const char *conversions);

/*
 * The parts of a locale name "language_territory.codeset@modifier"; each
 * separator stays the first character of the part it starts.
 */
struct ResourceLocale {
  std::string language, territory, codeset, modifier;
};

/*
 * resource_splitLocale(locale):
 * Splits a locale name into its parts, each cut to 99 characters.
 */
ResourceLocale resource_splitLocale(const char *locale);

/*
 * resource_localeCandidates(locale, international, names):
 * The three names under which a label set is looked for, in order: with
 * `international` the whole name, language+territory+codeset and
 * language+codeset; without it "noint:" + language + territory,
 * "noint:" + language and "C".
 */
void resource_localeCandidates(const char *locale, bool international, std::string names[3]);

/*
 * resource_localeIsSafe(locale):
 * 1 when the name consists only of letters, digits and "_ . @ : -", so
 * that it may become part of a file name; else 0.
 */
int resource_localeIsSafe(const char *locale);

#endif
