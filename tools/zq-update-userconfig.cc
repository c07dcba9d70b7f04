/*
 * zq-update-userconfig.cc: brings a user's resource file up to date.
 *
 * zq refuses to start when the user's resource file carries the version
 * line of a release whose resources it can no longer use, and tells the
 * user to run this program.  It reads the file (by default ~/.zq), keeps
 * a copy of it beside it with the suffix ".bak", removes every resource
 * that this version does not know or cannot use, writes the current
 * "ZQ.version" line and says, one line each, what it changed.
 *
 * What counts as known: the application settings (the toolkit's table of
 * the program and the settings read by name), the screen size entries of
 * the setup dialog, the page view's palette that the colour options set,
 * and every resource name that the built-in resource set and its two
 * styles give a value.  Comments, blank lines, include directives and
 * lines that are no resource are copied unchanged, byte for byte, like
 * every resource that stays.
 */
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/class_resources.h"
#include "settings/main_resources.h"
#include "base/file.h"
#include "base/version.h"

namespace {

const char kProgram[] = "zq-update-userconfig";

/* ---------------------------------------------------------------------- */
/* What the program knows                                                  */
/* ---------------------------------------------------------------------- */

enum SettingType { kAny, kBoolean, kInt, kPixmap };

/* Settings that are read from the database by name, not through the
   toolkit's table, with their classes; any value is usable. */
const char *const kNamedSettings[] = {
    "gsInterpreter", "gsCmdScanPDF", "gsCmdConvPDF", "gsX11Device", "gsX11AlphaDevice",
    "gsArguments", "arguments", "Arguments", "gsSafeDir", "gsSafer", "safer", "Safer", "gsQuiet",
    "quiet", "Quiet", "infoVerbose", "xinerama", "printCommand", "saveposFilename",
    "uncompressCommand", "medias", "Medias", "magMenu", "MagMenu", "miscMenuEntries",
    "MiscMenuEntries", "scales", "Scales", "international", "geometry", "Geometry", "style",
    "Style", "ad", "Ad", "screenSize",
};

/* Settings that are looked up with the class standing for the instance
   name too: an entry written for the instance name "zq" never reaches
   them. */
const char *const kClassOnly[] = {
    "gsInterpreter", "gsCmdScanPDF", "gsCmdConvPDF", "gsX11Device", "gsX11AlphaDevice",
    "gsArguments", "printCommand", "saveposFilename", "uncompressCommand",
};

/* Widget resources that the command-line options set (--monochrome,
   --grayscale, --color) without the built-in set giving them a value. */
const char *const kOptionWidgetResources[] = {"palette"};

/* The setup dialog saves the screen size under a name of its own for
   every host, display and screen. */
const char kScreenSizePrefix[] = "screenSize_";

struct Known {
  std::map<std::string, SettingType> settings;  // application level
  std::set<std::string> app_names;              // "ZQ.name" of the built-in set
  std::set<std::string> widget_names;           // last component of any built-in entry
};

/* One component of a resource specification and the binding before it:
   '.' tight, '*' loose. */
struct Component {
  char binding;
  std::string name;
};

/* Splits a specification (blanks already removed) into components.  A
   run of bindings is loose when it holds a '*'. */
std::vector<Component> splitSpec(const std::string &spec) {
  std::vector<Component> out;
  size_t i = 0;
  while (i < spec.size()) {
    char binding = 0;
    while (i < spec.size() && (spec[i] == '.' || spec[i] == '*')) {
      if (spec[i] == '*' || binding == 0) binding = spec[i];
      ++i;
    }
    size_t start = i;
    while (i < spec.size() && spec[i] != '.' && spec[i] != '*') ++i;
    if (i > start || binding) out.push_back({binding, spec.substr(start, i - start)});
  }
  return out;
}

std::string stripBlanks(const std::string &s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

void addBuiltin(Known &k, const char *const *lines) {
  for (; *lines; ++lines) {
    const char *colon = strchr(*lines, ':');
    if (!colon) continue;
    std::vector<Component> c = splitSpec(stripBlanks(std::string(*lines, colon)));
    if (c.size() < 2 || c.back().name.empty()) continue;
    k.widget_names.insert(c.back().name);
    if (c.size() == 2) k.app_names.insert(c.back().name);
  }
}

const Known &known() {
  static Known k;
  static bool made = false;
  if (made) return k;
  made = true;
  for (Cardinal i = 0; i < main_num_resources; ++i) {
    const XtResource &r = main_resources[i];
    SettingType t = kAny;
    if (!strcmp(r.resource_type, XtRBoolean)) t = kBoolean;
    else if (!strcmp(r.resource_type, XtRInt)) t = kInt;
    else if (!strcmp(r.resource_type, XtRPixmap)) t = kPixmap;
    k.settings[r.resource_name] = t;
    k.settings.emplace(r.resource_class, t);
  }
  for (const char *n : kNamedSettings) k.settings.emplace(n, kAny);
  for (const char *n : kOptionWidgetResources) k.widget_names.insert(n);
  addBuiltin(k, class_resources);
  addBuiltin(k, fallback_style_1);
  addBuiltin(k, fallback_style_2);
  return k;
}

/* ---------------------------------------------------------------------- */
/* Values                                                                  */
/* ---------------------------------------------------------------------- */

/* The value as the resource manager reads it: continuations removed and
   the escapes \n, \\, "\ " and \ooo resolved. */
std::string unescape(const std::string &raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\' || i + 1 >= raw.size()) {
      out += c;
      continue;
    }
    char n = raw[i + 1];
    if (n == '\n') {
      ++i;
    } else if (n == 'n') {
      out += '\n';
      ++i;
    } else if (n == '\\' || n == ' ' || n == '\t') {
      out += n;
      ++i;
    } else if (i + 3 < raw.size() && n >= '0' && n <= '7' && raw[i + 2] >= '0' &&
               raw[i + 2] <= '7' && raw[i + 3] >= '0' && raw[i + 3] <= '7') {
      out += static_cast<char>(((n - '0') << 6) | ((raw[i + 2] - '0') << 3) | (raw[i + 3] - '0'));
      i += 3;
    } else {
      out += c;
    }
  }
  return out;
}

bool equalsNoCase(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

/* What the toolkit's string-to-Boolean conversion accepts. */
bool isBoolean(const std::string &v) {
  for (const char *w : {"true", "yes", "on", "1", "false", "no", "off", "0"})
    if (equalsNoCase(v, w)) return true;
  return false;
}

/* What the toolkit's string-to-int conversion accepts: blanks around one
   optionally signed decimal number. */
bool isInteger(const std::string &v) {
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  size_t digits = i;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
  if (i == digits) return false;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  return i == v.size();
}

/* The value shown in a message: one line, at most 40 characters. */
std::string shown(const std::string &v) {
  std::string out;
  for (char c : v) {
    if (out.size() >= 40) {
      out += "...";
      break;
    }
    out += (c == '\n') ? ' ' : c;
  }
  return out;
}

/* ---------------------------------------------------------------------- */
/* The file                                                                */
/* ---------------------------------------------------------------------- */

/* One logical line: its bytes as in the file (with the line end and any
   continued lines) and its first line number. */
struct Line {
  std::string text;
  int number;
};

/* A physical line continues when it ends in an odd number of
   backslashes. */
bool continues(const std::string &physical) {
  size_t end = physical.size();
  if (end && physical[end - 1] == '\n') --end;
  size_t n = 0;
  while (n < end && physical[end - 1 - n] == '\\') ++n;
  return n % 2 == 1;
}

/* Comments and directives end at their line end; only resources
   continue. */
bool isCommentOrDirective(const std::string &physical) {
  size_t i = physical.find_first_not_of(" \t");
  return i != std::string::npos && (physical[i] == '!' || physical[i] == '#');
}

std::vector<Line> splitLines(const std::string &data) {
  std::vector<Line> lines;
  size_t pos = 0;
  int number = 1;
  while (pos < data.size()) {
    Line l{std::string(), number};
    for (;;) {
      size_t nl = data.find('\n', pos);
      size_t end = nl == std::string::npos ? data.size() : nl + 1;
      std::string physical = data.substr(pos, end - pos);
      bool first = l.text.empty();
      l.text += physical;
      pos = end;
      ++number;
      if ((first && isCommentOrDirective(physical)) || !continues(physical) || pos >= data.size())
        break;
    }
    lines.push_back(l);
  }
  return lines;
}

/* What becomes of one line. */
enum Verdict { kKeep, kRemove, kVersion };

struct Judgement {
  Verdict verdict = kKeep;
  std::string spec;    // as written, blanks removed
  std::string reason;  // why it is removed
  std::string value;   // the value, unescaped
  size_t value_at = 0; // where the value begins in the line's text
};

Judgement judge(const std::string &text) {
  Judgement j;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // Blank lines, comments, include directives and lines without a colon
  // are no resources.
  if (i >= text.size() || text[i] == '\n' || text[i] == '!' || text[i] == '#') return j;
  // The resource name ends at the colon on the first line.
  size_t colon = text.find(':', i);
  if (colon == std::string::npos || colon > text.find('\n', i)) return j;

  j.spec = stripBlanks(text.substr(i, colon - i));
  size_t v = colon + 1;
  while (v < text.size() && (text[v] == ' ' || text[v] == '\t')) ++v;
  j.value_at = v;
  std::string raw = text.substr(v);
  if (!raw.empty() && raw.back() == '\n') raw.pop_back();
  j.value = unescape(raw);

  const Known &k = known();
  std::vector<Component> c = splitSpec(j.spec);
  // The first component names the program: its class, its usual instance
  // name or any program; everything else is meant for other programs.
  bool for_zq = !c.empty() && (c[0].binding == '*' ||
                               (c[0].binding == 0 && (c[0].name == "ZQ" || c[0].name == "zq" ||
                                                      c[0].name == "?")));
  if (for_zq && c[0].binding == '*') c.insert(c.begin(), Component{0, "ZQ"});
  if (!for_zq || c.size() < 2 || c.back().name.empty()) {
    j.verdict = kRemove;
    j.reason = "not a resource of zq";
    return j;
  }
  const std::string &name = c.back().name;
  if (c.size() == 2) {
    if (name == "version") {
      j.verdict = kVersion;
      return j;
    }
    auto s = k.settings.find(name);
    if (s == k.settings.end() && name.compare(0, strlen(kScreenSizePrefix), kScreenSizePrefix) == 0)
      s = k.settings.find("screenSize");
    if (s != k.settings.end()) {
      bool class_only = false;
      for (const char *n : kClassOnly) class_only = class_only || name == n;
      if (class_only && c[0].name == "zq") {
        j.verdict = kRemove;
        j.reason = "read only as ZQ." + name;
      } else if (s->second == kBoolean && !isBoolean(j.value)) {
        j.verdict = kRemove;
        j.reason = "\"" + shown(j.value) + "\" is not True or False";
      } else if (s->second == kInt && !isInteger(j.value)) {
        j.verdict = kRemove;
        j.reason = "\"" + shown(j.value) + "\" is not a whole number";
      } else if (s->second == kPixmap) {
        j.verdict = kRemove;
        j.reason = "bitmaps are built in and cannot be given in a resource file";
      }
      return j;
    }
    if (k.app_names.count(name)) return j;
    if (c[1].binding == '*' && k.widget_names.count(name)) return j;
  } else if (k.widget_names.count(name)) {
    return j;
  }
  j.verdict = kRemove;
  j.reason = "unknown to this version";
  return j;
}

void usage(FILE *f) {
  fprintf(f,
          "Usage: %s [FILE]\n"
          "Brings the zq resource file FILE (by default ~/.zq) up to date for %s:\n"
          "keeps a copy of it as FILE.bak, removes the resources this version does\n"
          "not know or cannot use, writes the current ZQ.version line and says\n"
          "what it changed.\n"
          "  -h, --help      print this help and exit\n"
          "  -v, --version   print the version and exit\n",
          kProgram, versionIdentification[0]);
}

}  // namespace

int main(int argc, char **argv) {
  static const struct option options[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'v'},
      {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "hv", options, nullptr)) != -1) {
    switch (opt) {
      case 'h':
        usage(stdout);
        return 0;
      case 'v':
        printf("%s (%s)\n", kProgram, versionIdentification[0]);
        return 0;
      default:
        usage(stderr);
        return 1;
    }
  }
  if (argc - optind > 1) {
    fprintf(stderr, "%s: only one file at a time\n", kProgram);
    usage(stderr);
    return 1;
  }

  std::string name;
  if (optind < argc) {
    name = argv[optind];
  } else {
    const char *home = getenv("HOME");
    if (!home || !*home) {
      fprintf(stderr, "%s: HOME is not set; name the file to update\n", kProgram);
      return 1;
    }
    name = std::string(home) + (home[strlen(home) - 1] == '/' ? "" : "/") + ".zq";
  }

  std::string data;
  struct stat st;
  if (!file_readAll(name, &data, &st)) {
    fprintf(stderr, "%s: cannot read '%s' (%s)\n", kProgram, name.c_str(), strerror(errno));
    return 1;
  }
  // A link stays a link: the file it points to is the one replaced.
  char real[PATH_MAX];
  std::string target = realpath(name.c_str(), real) ? std::string(real) : name;

  const std::string current = versionIdentification[0];
  std::vector<std::string> report;
  std::string out;
  bool version_done = false;
  for (const Line &line : splitLines(data)) {
    Judgement j = judge(line.text);
    char where[32];
    snprintf(where, sizeof where, "line %d: ", line.number);
    if (j.verdict == kRemove) {
      report.push_back(std::string(where) + "removed " + j.spec + " (" + j.reason + ")");
      continue;
    }
    if (j.verdict == kVersion) {
      if (version_done) {
        report.push_back(std::string(where) + "removed " + j.spec + " (a second version line)");
        continue;
      }
      version_done = true;
      std::string value = j.value;
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
      if (value == current) {
        out += line.text;
      } else {
        out += line.text.substr(0, j.value_at) + current + "\n";
        report.push_back(std::string(where) + "version \"" + shown(j.value) + "\" changed to \"" +
                         current + "\"");
      }
      continue;
    }
    out += line.text;
  }
  if (!version_done) {
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += (out.empty() ? "" : "\n") + std::string("ZQ.version:\t\t") + current + "\n";
    report.push_back("added ZQ.version: " + current);
  }

  if (report.empty()) {
    printf("%s is up to date for %s; nothing changed.\n", name.c_str(), current.c_str());
    return 0;
  }
  std::string backup = target + ".bak";
  struct stat lst;
  std::string backup_shown =
      lstat(name.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) ? backup : name + ".bak";
  if (!file_writeReplacing(backup, data, st.st_mode)) {
    fprintf(stderr, "%s: cannot write the copy '%s' (%s); '%s' is unchanged\n", kProgram,
            backup.c_str(), strerror(errno), name.c_str());
    return 1;
  }
  if (!file_writeReplacing(target, out, st.st_mode)) {
    fprintf(stderr, "%s: cannot write '%s' (%s); it is unchanged\n", kProgram, target.c_str(),
            strerror(errno));
    return 1;
  }
  printf("Updated %s for %s:\n", name.c_str(), current.c_str());
  for (const std::string &r : report) printf("  %s\n", r.c_str());
  printf("The previous contents are kept in %s.\n", backup_shown.c_str());
  return 0;
}
