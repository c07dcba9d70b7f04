/*
 * cmdline.h: the program's own command-line options.
 *
 * Options are only recorded while parsing: a flag per option and, for
 * options with an argument, the argument (a pointer into the argument
 * vector, not a copy).  They take effect later, as entries of the
 * resource database.
 */
#ifndef ZQ_SETTINGS_CMDLINE_H
#define ZQ_SETTINGS_CMDLINE_H

#include "widgets/xaw.h"

/* Values of options that are not resources. */
extern char *zq_gs_arguments;         /* extra interpreter arguments */
extern char *zq_pdf_password;         /* from --password; see main_parseOptions */
extern float ascale_p;                /* the f.f of --scale=f.f */
extern int infoverbose_p;             /* -1 not given; 0, 1, 2 */
extern int debug_p;

/* One flag per option, 1 when given. */
extern int antialias_p, noantialias_p, safer_p, nosafer_p, safedir_p, nosafedir_p,
    pixmap_p, nopixmap_p, color_p, grayscale_p, monochrome_p, quiet_p, noquiet_p,
    media_p, orientation_p, page_p, spartan_p, widgetless_p, center_p, nocenter_p,
    scale_p, magstep_p, scalebase_p, resize_p, noresize_p, swap_p, noswap_p, dsc_p,
    nodsc_p, eof_p, noeof_p, watch_p, nowatch_p, ad_p, style_p, arguments_p,
    fullscreen_p, remember_p, noremember_p;

/* The option arguments, pointers into the argument vector. */
extern const char *media_value, *orientation_value, *page_value, *scale_value,
    *magstep_value, *scalebase_value, *ad_value, *style_value, *arguments_value;

/*
 * main_parseOptions(argc, argv, &next):
 * Parses the program's own options (what the toolkit left of the argument
 * vector) with getopt_long_only and records them in the globals above.
 * The parser moves the non-option words behind the options; *next receives
 * the index of the first of them.
 * Returns 0 to go on; otherwise the program must exit with the returned
 * status minus one: --help, --usage and --version print their text and
 * give 1 (exit 0), an option error prints the parser's diagnostic on
 * standard error and the usage text on standard output and gives 2
 * (exit 1).  A --scale=f.f that is not a positive number is an option
 * error.
 */
int main_parseOptions(int argc, char **argv, int *next);

/*
 * main_removeToolkitOptions(&argc, argv):
 * Removes the toolkit's standard options (-display, -name, -xrm, -geometry,
 * -iconic, ... with their arguments, abbreviations as the toolkit takes
 * them) from the argument vector, as opening the display does when it
 * succeeds.  For the case that it failed: the program's own parser then
 * sees only its own options, so the failure is reported as what it is and
 * --help and --version still work.
 */
void main_removeToolkitOptions(int *argc, char **argv);

/*
 * main_normaliseLocale():
 * Moves LC_ALL into every locale category but LC_NUMERIC, which is always
 * "POSIX", so numbers are read and written with a decimal point while
 * messages and character sets follow the user.
 */
void main_normaliseLocale(void);

#endif
