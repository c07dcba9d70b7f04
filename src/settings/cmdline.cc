/*
 * cmdline.cc: the program's own command-line options.
 */
#include "settings/cmdline.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/version.h"
#include "settings/zq_message.h"

// Records the command line in globals that later code reads, and prepares the argument vector and
// the locale environment for that. main_parseOptions builds one getopt table from kActions and
// kSpecial; the code that comes back tells which of the two matched, and so whether a flag and
// value are stored or the switch acts. When the display could not be opened,
// main_removeToolkitOptions has to run first, or the toolkit's words would count as errors.
// main_normaliseLocale touches nothing but the environment, so it has an effect on a later
// setlocale that reads it.
char *zq_gs_arguments = nullptr;
char *zq_pdf_password = nullptr;
// Stays 1 unless --scale has an argument with a dot: --scale=1.5 stores 1.5 here, and scale_value
// still points at the text "1.5".
float ascale_p = 1.0f;
int infoverbose_p = -1;
int debug_p = 0;

// Zero at start, and the parser does not clear them. An option and its opposite have separate
// flags, so "--eof --noeof" sets both and their order is lost.
int antialias_p, noantialias_p, safer_p, nosafer_p, safedir_p, nosafedir_p, pixmap_p,
    nopixmap_p, color_p, grayscale_p, monochrome_p, quiet_p, noquiet_p, media_p,
    orientation_p, page_p, spartan_p, widgetless_p, center_p, nocenter_p, scale_p,
    magstep_p, scalebase_p, resize_p, noresize_p, swap_p, noswap_p, dsc_p, nodsc_p,
    eof_p, noeof_p, watch_p, nowatch_p, ad_p, style_p, arguments_p, fullscreen_p,
    remember_p, noremember_p;

// Null until the option is given; a repeated option replaces the pointer, so the last one wins.
// scale_value can also point at a string literal, so these must not be freed or written through.
const char *media_value, *orientation_value, *page_value, *scale_value, *magstep_value,
    *scalebase_value, *ad_value, *style_value, *arguments_value;

namespace {

// What an option does once getopt_long_only has found it.
struct OptionAction {
  const char *name;
  int has_arg;
  int *flag;            // set to 1
  // Null for the entries with no_argument; the required_argument entries all have a target.
  const char **value;   // receives the argument
};

// Starting at 1000 keeps these codes apart from the letters and the '?' that getopt returns.
// OPT_TABLE must stay last, since table indexes are added to it: it is 1008, so "monochrome"
// (index 0) returns 1008 and "grayscale" 1009.
enum { OPT_HELP = 1000, OPT_USAGE, OPT_VERSION, OPT_PASSWORD, OPT_PRESENTATION,
       OPT_INFO_SILENT, OPT_INFO_ERRORS, OPT_INFO_ALL, OPT_TABLE };

// Options that only set a flag or record a value; their index in this
// table (plus OPT_TABLE) is what the parser returns for them.
const OptionAction kActions[] = {
    {"monochrome", no_argument, &monochrome_p, nullptr},
    {"grayscale", no_argument, &grayscale_p, nullptr},
    {"color", no_argument, &color_p, nullptr},
    {"safer", no_argument, &safer_p, nullptr},
    {"nosafer", no_argument, &nosafer_p, nullptr},
    {"safedir", no_argument, &safedir_p, nullptr},
    {"nosafedir", no_argument, &nosafedir_p, nullptr},
    {"quiet", no_argument, &quiet_p, nullptr},
    {"noquiet", no_argument, &noquiet_p, nullptr},
    {"arguments", required_argument, &arguments_p, &arguments_value},
    {"page", required_argument, &page_p, &page_value},
    {"center", no_argument, &center_p, nullptr},
    {"nocenter", no_argument, &nocenter_p, nullptr},
    {"media", required_argument, &media_p, &media_value},
    {"orientation", required_argument, &orientation_p, &orientation_value},
    {"scale", required_argument, &scale_p, &scale_value},
    {"magstep", required_argument, &magstep_p, &magstep_value},
    {"scalebase", required_argument, &scalebase_p, &scalebase_value},
    {"swap", no_argument, &swap_p, nullptr},
    {"noswap", no_argument, &noswap_p, nullptr},
    {"antialias", no_argument, &antialias_p, nullptr},
    {"noantialias", no_argument, &noantialias_p, nullptr},
    {"dsc", no_argument, &dsc_p, nullptr},
    {"nodsc", no_argument, &nodsc_p, nullptr},
    {"eof", no_argument, &eof_p, nullptr},
    {"noeof", no_argument, &noeof_p, nullptr},
    {"pixmap", no_argument, &pixmap_p, nullptr},
    {"nopixmap", no_argument, &nopixmap_p, nullptr},
    {"watch", no_argument, &watch_p, nullptr},
    {"nowatch", no_argument, &nowatch_p, nullptr},
    {"resize", no_argument, &resize_p, nullptr},
    {"noresize", no_argument, &noresize_p, nullptr},
    {"lastread", no_argument, &remember_p, nullptr},
    {"nolastread", no_argument, &noremember_p, nullptr},
    {"ad", required_argument, &ad_p, &ad_value},
    {"style", required_argument, &style_p, &style_value},
    {"spartan", no_argument, &spartan_p, nullptr},
    {"widgetless", no_argument, &widgetless_p, nullptr},
    {"fullscreen", no_argument, &fullscreen_p, nullptr},
    {"debug", no_argument, &debug_p, nullptr},
};
constexpr int kNumActions = sizeof kActions / sizeof kActions[0];

// Options that need more than one flag and one value. The null flag pointer makes getopt return
// the code in the last column, which the switch in main_parseOptions handles.
const struct option kSpecial[] = {
    {"infoSilent", no_argument, nullptr, OPT_INFO_SILENT},
    {"infoErrors", no_argument, nullptr, OPT_INFO_ERRORS},
    {"infoAll", no_argument, nullptr, OPT_INFO_ALL},
    {"password", required_argument, nullptr, OPT_PASSWORD},
    {"presentation", no_argument, nullptr, OPT_PRESENTATION},
    {"help", no_argument, nullptr, OPT_HELP},
    {"usage", no_argument, nullptr, OPT_USAGE},
    {"version", no_argument, nullptr, OPT_VERSION},
};
constexpr int kNumSpecial = sizeof kSpecial / sizeof kSpecial[0];

// A positive decimal number, as --scale=f.f must give.
bool parseArbitraryScale(const char *text, float *out) {
  char *end = nullptr;
  // strtof follows LC_NUMERIC, so "1.5" is read whole only where the decimal separator is a point;
  // main_normaliseLocale sets up the environment for that.
  float f = strtof(text, &end);
  // Rejects text without a number, trailing characters as in "1.5x", and values out of range.
  // Written as !(f > 0), the test also catches NaN, and the upper bound catches infinity. *out is
  // left alone on failure.
  if (end == text || *end != '\0' || !(f > 0.0f) || f > 1e6f) return false;
  *out = f;
  return true;
}

}  // namespace

int main_parseOptions(int argc, char **argv, int *next) {
  struct option longopts[kNumActions + kNumSpecial + 1];
  // The flag pointer stays null here, so getopt returns the code instead of storing it and the
  // loop below can record the argument too.
  for (int i = 0; i < kNumActions; ++i)
    longopts[i] = {kActions[i].name, kActions[i].has_arg, nullptr, OPT_TABLE + i};
  for (int i = 0; i < kNumSpecial; ++i) longopts[kNumActions + i] = kSpecial[i];
  // getopt finds the end of the table by this all-zero entry.
  longopts[kNumActions + kNumSpecial] = {nullptr, 0, nullptr, 0};

  optind = 1;
  int c;
  // Long options are accepted with one dash or two, and may be shortened while unambiguous:
  // "-mono" is --monochrome.
  while ((c = getopt_long_only(argc, argv, "vhu", longopts, nullptr)) != -1) {
    // A lone -v, -h or -u comes back as its letter (the parser prefers the
    // short option), but means --version, --help or --usage; the same
    // letter from a group such as -vh is an error.
    if ((c == 'v' || c == 'h' || c == 'u') && optind > 0 && argv[optind - 1][0] == '-' &&
        argv[optind - 1][1] == c && argv[optind - 1][2] == '\0')
      c = c == 'v' ? OPT_VERSION : c == 'h' ? OPT_HELP : OPT_USAGE;
    if (c >= OPT_TABLE && c < OPT_TABLE + kNumActions) {
      const OptionAction &a = kActions[c - OPT_TABLE];
      *a.flag = 1;
      if (a.value) *a.value = optarg;
      // An argument without a dot is not checked here: "--scale=2" leaves ascale_p at 1 and is
      // passed on as text. Since --scale requires an argument, optarg is not null.
      if (a.flag == &scale_p && strchr(optarg, '.') &&
          !parseArbitraryScale(optarg, &ascale_p)) {
        fprintf(stderr, "%s: invalid scale '%s'\n", argv[0], optarg);
        printf("%s\n", message_usage);
        return 2;
      }
      // Skips the switch, whose default case would report the table code as an option error.
      continue;
    }
    switch (c) {
      case OPT_INFO_SILENT: infoverbose_p = 0; break;
      case OPT_INFO_ERRORS: infoverbose_p = 1; break;
      case OPT_INFO_ALL: infoverbose_p = 2; break;
      case OPT_PASSWORD:
        // Keep a copy and blank the original, so the password does not
        // stay readable in the process's command line.
        free(zq_pdf_password);
        // The copy has to be taken before the next line overwrites the argument; overwriting keeps
        // its length and terminator.
        zq_pdf_password = strdup(optarg);
        memset(optarg, '*', strlen(optarg));
        break;
      // Shorthand for several options at once. It replaces an earlier --scale, and a later --scale
      // replaces it. For a scale setting of -1000, main_setDerivedSettings looks for the list
      // entry whose value is 0.
      case OPT_PRESENTATION:
        fullscreen_p = 1;
        noresize_p = 1;
        widgetless_p = 1;
        scale_p = 1;
        scale_value = "-1000";
        break;
      // Returns at once: later words are not parsed and *next is not written.
      case OPT_HELP:
      case OPT_USAGE:
        printf("%s\n", message_usage);
        return 1;
      case OPT_VERSION:
        printf("%s\n", versionIdentification[0]);
        return 1;
      default:  // '?', ':' or a bare letter from a group like -vh
        printf("%s\n", message_usage);
        return 2;
    }
  }
  *next = optind;
  return 0;
}

// Lets XrmParseCommand do the work: it takes the words it recognises out of argv, closes the gaps
// and lowers *argc. For example "zq -display :0 --help" goes from four words to "zq --help", two
// words.
void main_removeToolkitOptions(int *argc, char **argv) {
  // The toolkit's own table of standard options; the resources they set
  // do not matter here, only which words they take.
  static XrmOptionDescRec kToolkitOptions[] = {
      {(char *)"+rv", (char *)"*reverseVideo", XrmoptionNoArg, (XPointer) "off"},
      {(char *)"+synchronous", (char *)"*synchronous", XrmoptionNoArg, (XPointer) "off"},
      {(char *)"-background", (char *)"*background", XrmoptionSepArg, nullptr},
      {(char *)"-bd", (char *)"*borderColor", XrmoptionSepArg, nullptr},
      {(char *)"-bg", (char *)"*background", XrmoptionSepArg, nullptr},
      {(char *)"-bordercolor", (char *)"*borderColor", XrmoptionSepArg, nullptr},
      {(char *)"-borderwidth", (char *)".borderWidth", XrmoptionSepArg, nullptr},
      {(char *)"-bw", (char *)".borderWidth", XrmoptionSepArg, nullptr},
      {(char *)"-display", (char *)".display", XrmoptionSepArg, nullptr},
      {(char *)"-fg", (char *)"*foreground", XrmoptionSepArg, nullptr},
      {(char *)"-fn", (char *)"*font", XrmoptionSepArg, nullptr},
      {(char *)"-font", (char *)"*font", XrmoptionSepArg, nullptr},
      {(char *)"-foreground", (char *)"*foreground", XrmoptionSepArg, nullptr},
      {(char *)"-geometry", (char *)".geometry", XrmoptionSepArg, nullptr},
      {(char *)"-iconic", (char *)".iconic", XrmoptionNoArg, (XPointer) "on"},
      {(char *)"-name", (char *)".name", XrmoptionSepArg, nullptr},
      {(char *)"-reverse", (char *)"*reverseVideo", XrmoptionNoArg, (XPointer) "on"},
      {(char *)"-rv", (char *)"*reverseVideo", XrmoptionNoArg, (XPointer) "on"},
      {(char *)"-selectionTimeout", (char *)".selectionTimeout", XrmoptionSepArg, nullptr},
      {(char *)"-synchronous", (char *)"*synchronous", XrmoptionNoArg, (XPointer) "on"},
      {(char *)"-title", (char *)".title", XrmoptionSepArg, nullptr},
      {(char *)"-xnllanguage", (char *)".xnlLanguage", XrmoptionSepArg, nullptr},
      {(char *)"-xrm", nullptr, XrmoptionResArg, nullptr},
      {(char *)"-xtsessionID", (char *)".sessionID", XrmoptionSepArg, nullptr},
  };
  XrmDatabase scratch = nullptr;
  // The "zq" only prefixes the names stored in the scratch database, which is then thrown away.
  // The database can still be null when no option matched.
  XrmParseCommand(&scratch, kToolkitOptions, XtNumber(kToolkitOptions), "zq", argc, argv);
  if (scratch) XrmDestroyDatabase(scratch);
}

// LC_ALL outranks the single categories, so it must be removed before LC_NUMERIC can differ. With
// LC_ALL=de_DE.UTF-8, LC_TIME becomes de_DE.UTF-8 and LC_NUMERIC becomes POSIX.
void main_normaliseLocale(void) {
  static const char *const kCategories[] = {
      "LC_CTYPE",   "LC_NUMERIC", "LC_TIME",      "LC_COLLATE",
      "LC_MONETARY", "LC_MESSAGES", "LC_PAPER",   "LC_NAME",
      "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};
  const char *all = getenv("LC_ALL");
  if (all) {
    // Copied because the pointer from getenv may not survive the changes to the environment that
    // follow.
    char *value = strdup(all);
    unsetenv("LC_ALL");
    for (const char *cat : kCategories) setenv(cat, value, 1);
    free(value);
  }
  // Must come after the loop, which writes LC_NUMERIC as well. It also runs when LC_ALL is not
  // set.
  setenv("LC_NUMERIC", "POSIX", 1);
}
