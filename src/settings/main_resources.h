/*
 * main_resources.h: the application settings.
 *
 * The settings record app_res is filled by the toolkit from the resource
 * database (main_resources, 41 resources); further settings are read by
 * name into globals, and start-up derives the values the viewer works
 * with from both.  Strings of app_res belong to the database.
 */
#ifndef ZQ_CONFIG_MAIN_RESOURCES_H
#define ZQ_CONFIG_MAIN_RESOURCES_H

#include "document/doc_types.h"
#include "widgets/xaw.h"

typedef struct {
  Boolean auto_center;        /* centre the page in the view when shown */
  int scale;                  /* initial scale: a step from 1.0, or -1000 to -1003 */
  int scale_base;             /* initial base scale, counted from 1 */
  String default_orientation; /* initial orientation, a word or "Automatic" */
  String fallback_orientation;/* orientation when the document gives none */
  String page;                /* label or number of the first page shown */
  String default_pagemedia;   /* initial paper size */
  String fallback_pagemedia;  /* paper size when the document gives none */
  Boolean swap_landscape;     /* exchange landscape and seascape */
  String scratch_dir;         /* directory for temporary files, ends with "/" */
  String default_save_dir;    /* initial directory of the save dialogs */
  Boolean confirm_print;      /* ask before printing */
  String version;             /* version of the resources */
  String maximum_width;       /* largest window width, e.g. "screen-20" */
  String maximum_height;      /* largest window height */
  int minimum_width;          /* smallest window width, at least 300 */
  int minimum_height;         /* smallest window height, at least 300 */
  Boolean auto_resize;        /* fit the window to the page */
  Pixmap document_bitmap;     /* check mark of menu entries that are on, 11 x 11 */
  Pixmap selected_bitmap;     /* mark of the selected menu entry, 11 x 11 */
  Pixmap mark_odd_bitmap;     /* icons of the page-mark buttons, 23 x 13 each */
  Pixmap mark_even_bitmap;
  Pixmap mark_current_bitmap;
  Pixmap mark_unmark_bitmap;
  Pixmap mark_empty_bitmap;
  String locator_format;      /* pointer position display, two integers */
  Boolean antialias;          /* render with the antialiasing device */
  String mag_menu;            /* the magnifier menu (read again by name) */
  Boolean reverse_scrolling;  /* invert the direction of drag scrolling */
  Boolean scrolling_eye_guide;/* show the eye guide while scrolling */
  Boolean respect_dsc;        /* use the document structure comments */
  int confirm_quit;           /* 0 never, 1 when processing, 2 always */
  Boolean ignore_eof;         /* ignore end-of-file comments while scanning */
  Boolean watch_file;         /* check the document file for changes */
  int watch_file_frequency;   /* interval of that check in ms, at least 500 */
  String style;               /* style resource file */
  String ad;                  /* additional resource file */
  String misc_menu;           /* (the miscellaneous menu is read by name) */
  int title_style;            /* 0 no title, 1 document title, 2 file name */
  Boolean filename_as_title;  /* not a resource; stays False */
  Boolean use_bpixmap;        /* let the page widget keep a backing pixmap */
  Boolean remember_page;      /* reopen documents where they were left */
  Boolean draw_ahead;         /* draw the page likely wanted next off screen */
} AppResources;

/* Written only here (settings); the rest of the program reads it and
   changes it through the setters below. */
extern AppResources app_res;

/* main_readAppResources(toplevel): app_res from the resource database. */
void main_readAppResources(Widget toplevel);

/* settings_setBoolean(&AppResources::field, value), and so on: sets one
   field of app_res.  A string set is not copied. */
void settings_setBoolean(Boolean AppResources::*field, Boolean value);
void settings_setInt(int AppResources::*field, int value);
void settings_setString(String AppResources::*field, String value);

/* The resource table XtGetApplicationResources reads app_res with. */
extern XtResource main_resources[];
extern const Cardinal main_num_resources;

/* Interpreter and command settings (main_setGhostscriptResources and
   main_setCommandResources).  Strings are XtMalloc'ed copies. */
extern char *zq_gs_interpreter;       /* the interpreter program */
extern char *zq_gs_cmd_scan_pdf;      /* PDF scan command template */
extern char *zq_gs_cmd_conv_pdf;      /* PDF to PostScript command template */
extern char *zq_gs_x11_device;        /* device arguments */
extern char *zq_gs_x11_alpha_device;  /* device arguments with antialiasing */
extern int zq_gs_safeDir, zq_gs_safer, zq_gs_quiet; /* 1 or 0 */
extern int zq_infoVerbose;            /* 0 silent, 1 errors, 2 all */
extern int zq_xinerama;               /* 0 off, 1 on, -1 automatic */
extern char *zq_print_command;        /* print command template */
extern char zq_savepos_filename[256]; /* position file, "~" expanded */
extern char *zq_uncompress_command;   /* uncompress command template */
extern char *zq_user_defaults_file;   /* the file settings are saved to */

/* The list settings, as read (XtMalloc'ed copies, null when missing) and,
   where this module parses them, as lists.  zq_medias is in media.h. */
extern char *zq_medias_res;
extern int zq_num_std_pagemedia;      /* entries of zq_medias, "BBox" included */
extern char *zq_scales_res;
extern Scale *zq_scales;
extern char *zq_magmenu_entries_res;
extern char *zq_miscmenu_entries_res;

/* Derived settings. */
extern int zq_scanstyle;              /* SCANSTYLE_* bits for the scanner */
extern int zq_scale, zq_scale_base;   /* indexes into zq_scales */
extern int zq_scale_current, zq_scale_base_current; /* -1: none in force yet */
extern float zq_ascale;               /* square root of the arbitrary magnification */
extern int zq_screen_width, zq_screen_height; /* physical screen size in mm */
extern float zq_real_xdpi, zq_real_ydpi, zq_pixel_xdpi, zq_pixel_ydpi, default_xdpi,
    default_ydpi;                     /* resolutions, 72 x 72 / dots per inch */
extern int zq_orientation, zq_orientation_auto, zq_orientation_old, zq_orientation_auto_old;
extern int zq_fallback_orientation, zq_fallback_pagemedia;
extern int zq_pagemedia;              /* -3 until one is chosen */
extern int zq_swap_landscape, zq_swap_landscape_old;
extern int zq_exiting;

/*
 * main_setInternResource(db, target, name):
 * Sets *target to a new copy (XtMalloc) of the resource `name` as written
 * for the class "ZQ" or with a wildcard (an entry for the instance name
 * alone is not seen), or of "" when it is missing.  The former value of
 * *target (null or an XtMalloc'ed string the global owns) is freed.
 */
void main_setInternResource(XrmDatabase db, char **target, const char *name);

/*
 * main_setGhostscriptResources(db):
 * Reads the interpreter settings: the program, the PDF commands, the two
 * device argument strings and the extra arguments (the "arguments"
 * option replaces the latter), safe directory, safe mode, quiet mode,
 * the info window's level and the Xinerama choice.
 */
void main_setGhostscriptResources(XrmDatabase db);

/*
 * main_setCommandResources(db):
 * Reads the print command, the position file (into zq_savepos_filename,
 * "~" expanded, cut to the buffer) and the uncompress command, and names
 * the file settings are saved to (zq_user_defaults_file).
 */
void main_setCommandResources(XrmDatabase db);

/*
 * main_makeSafeWorkdir():
 * When zq_safe_gs_workdir cannot be read and searched, creates a new
 * directory "<scratchDir>zq-safe-workdir-XXXXXX" ("~" expanded) for the
 * interpreter, makes it zq_safe_gs_workdir and records that it must be
 * removed at exit.  Returns 0, or -1 with errno set when the directory
 * cannot be created.
 */
int main_makeSafeWorkdir(void);

/*
 * main_setDerivedSettings(db, geometry_fixes_size):
 * Derives the start-up values from app_res and the database, in order:
 * the scanner's style, the auto-resize veto when the user's geometry
 * fixes a size, the minimum size clamps, the paper size, magnifier menu,
 * miscellaneous menu and scale lists, the initial scale and scale base,
 * and the clamps of confirmQuit and watchFileFrequency.  Also makes the
 * scratch directory the one of temporary files and replaces a locator
 * format with other conversions than two integers by the built-in one.
 * The screen resolutions are computed separately.
 */
void main_setDerivedSettings(XrmDatabase db, int geometry_fixes_size);

/*
 * main_createBitmaps(screen):
 * Makes the built-in bitmaps for every bitmap setting still None, on the
 * root window of `screen`.
 */
void main_createBitmaps(Screen *screen);

/*
 * main_setIcon(shell):
 * Gives `shell` the built-in 50 x 50 icon when its iconPixmap is not set.
 */
void main_setIcon(Widget shell);

/*
 * main_setStartOrientationAndMedia():
 * Orientation (automatic or the one named), fallback orientation,
 * fallback paper size, landscape swap and zq_exiting, once the main
 * window and the paper list exist.
 */
void main_setStartOrientationAndMedia(void);

/*
 * main_putOrientation(o):
 * Puts orientation `o` into force as the start-up setting does:
 * ORIENT_AUTOMATIC chooses per page, 1 to 4 fix it.
 */
void main_putOrientation(int o);

/*
 * main_startPage(doc):
 * The page shown first: the page labelled app_res.page in `doc`, else the
 * number in it minus one, put into the document's range (0 without a
 * document).
 */
int main_startPage(Document doc);

#endif
