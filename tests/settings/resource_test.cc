// The built-in resource set, the label sets and style files, and the
// parts of the database assembly and settings that need no display.
#include "support/xserver.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/media.h"
#include "document/ps.h"
#include "document/scale.h"
#include "settings/class_resources.h"
#include "base/config.h"
#include "base/error.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "settings/main_resources.h"
#include "settings/resource.h"
#include "settings/zq-i18n.h"
#include "widgets/Aaa_intern.h"

namespace {

using ResourceMap = std::map<std::string, std::string>;

// XrmEnumerateDatabase calls this for each entry, and the name is rebuilt as a resource file
// writes it. A loose binding gives "*" even before the first part, a tight one gives a dot only
// between parts, so "ZQ*landscape.Label" comes back unchanged.
Bool collect(XrmDatabase *, XrmBindingList bindings, XrmQuarkList quarks, XrmRepresentation *,
             XrmValue *value, XPointer closure) {
  std::string spec;
  for (int i = 0; quarks[i] != NULLQUARK; i++) {
    if (bindings[i] == XrmBindLoosely) spec += "*";
    else if (i > 0) spec += ".";
    spec += XrmQuarkToString(quarks[i]);
  }
  (*(ResourceMap *)closure)[spec] = std::string(value->addr, value->size ? value->size - 1 : 0);
  // False lets the enumeration go on; True would end it after the first entry.
  return False;
}

// The two empty prefixes together with XrmEnumAllLevels reach the whole database, and a null
// database gives an empty map. Since the map is sorted by name, two results compare equal whatever
// the order of their lines.
ResourceMap entries(XrmDatabase db) {
  ResourceMap m;
  XrmQuark empty[] = {NULLQUARK};
  if (db) XrmEnumerateDatabase(db, empty, empty, XrmEnumAllLevels, collect, (XPointer)&m);
  return m;
}

// The array must end with a null pointer and must not be null itself, so the result of getI18N is
// checked before it comes here. A repeated name leaves one entry, with the later value.
ResourceMap entriesOfLines(const char *const *lines) {
  XrmDatabase db = nullptr;
  for (; *lines; lines++) XrmPutLineResource(&db, *lines);
  ResourceMap m = entries(db);
  XrmDestroyDatabase(db);
  return m;
}

ResourceMap entriesOfFile(const std::string &path) {
  XrmDatabase db = XrmGetFileDatabase(path.c_str());
  EXPECT_NE(db, nullptr) << path;
  ResourceMap m = entries(db);
  XrmDestroyDatabase(db);
  return m;
}

// The value a resource line stands for: the text after the colon, with
// the escapes of the resource file syntax applied.
std::string expectedValue(const std::string &line) {
  // A colon is required: without one, find gives npos, adding 1 wraps to 0, and the whole line
  // would count as the value.
  size_t colon = line.find(':');
  size_t i = colon + 1;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
  std::string v;
  for (; i < line.size(); i++) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      char n = line[++i];
      // A backslash before "n" becomes a newline, and any other escaped character stands for
      // itself, so two backslashes give one. Octal escapes are not converted, so lines compared
      // through this function must not use them.
      v += n == 'n' ? '\n' : n;
    } else {
      v += line[i];
    }
  }
  return v;
}

std::string specOf(const std::string &line) { return line.substr(0, line.find(':')); }

int count(const char *const *lines) {
  int n = 0;
  while (lines[n]) n++;
  return n;
}

// The endings are compared with their case, which is why "label" and "Label" are both listed.
// ZQ.scales belongs here because its entries contain names to translate. The length test keeps the
// subtraction from wrapping on names shorter than the ending.
bool isLabelSpec(const std::string &spec) {
  auto ends = [&](const char *s) {
    size_t n = strlen(s);
    return spec.size() >= n && spec.compare(spec.size() - n, n, s) == 0;
  };
  return ends("label") || ends("Label") || ends("title") || spec.rfind("ZQ*strings.", 0) == 0 ||
         spec == "ZQ.scales";
}

bool validUtf8(const std::string &s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // n is the number of bytes that must follow the lead byte, or -1 for a byte that cannot lead.
    // For example, 0xC3 shifted right by 5 is 6, so it needs one follower.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string is refused: with only the lead byte left and n =
    // 1, i + 1 reaches the size. The loop below then wants the top bits 10 in each follower.
    if (n < 0 || i + n >= s.size() + (n ? 0 : 1)) return false;
    for (int k = 1; k <= n; k++)
      if (i + k >= s.size() || ((unsigned char)s[i + k] >> 6) != 2) return false;
    i += n + 1;
  }
  return true;
}

TEST(BuiltinSet, EveryLineParsesAndReadsBack) {
  // The count pins the table, so adding a line to class_resources or removing one means changing
  // this number too.
  EXPECT_EQ(count(class_resources), 514);
  std::set<std::string> specs;
  for (const char *const *l = class_resources; *l; l++) {
    std::string line = *l;
    std::string spec = specOf(line);
    EXPECT_TRUE(spec.rfind("ZQ.", 0) == 0 || spec.rfind("ZQ*", 0) == 0) << line;
    EXPECT_TRUE(specs.insert(spec).second) << "twice: " << spec;
    const char *one[] = {*l, nullptr};
    ResourceMap m = entriesOfLines(one);
    ASSERT_EQ(m.size(), 1u) << line;
    EXPECT_EQ(m.begin()->first, spec);
    EXPECT_EQ(m.begin()->second, expectedValue(line)) << line;
  }
  for (const char *const *set : {fallback_style_1, fallback_style_2})
    for (const char *const *l = set; *l; l++) {
      const char *one[] = {*l, nullptr};
      ResourceMap m = entriesOfLines(one);
      ASSERT_EQ(m.size(), 1u) << *l;
      EXPECT_EQ(m.begin()->second, expectedValue(*l));
    }
  EXPECT_EQ(count(fallback_style_1), 5);
  EXPECT_EQ(count(fallback_style_2), 14);
}

TEST(BuiltinSet, EveryLayoutParses) {
  std::vector<std::string> layouts;
  for (const char *const *set : {class_resources, fallback_style_1, fallback_style_2})
    for (const char *const *l = set; *l; l++) {
      std::string spec = specOf(*l);
      if (spec.size() > 6 && spec.compare(spec.size() - 6, 6, "layout") == 0)
        layouts.push_back(*l);
    }
  EXPECT_EQ(layouts.size(), 18u);
  for (const std::string &line : layouts) {
    LayoutPtr tree = AaaParseLayout(expectedValue(line).c_str());
    EXPECT_NE(tree, nullptr) << line;
    if (tree) AaaFreeLayout(tree);
  }
}

TEST(BuiltinSet, ListsParseToTheShippedEntries) {
  ResourceMap m = entriesOfLines(class_resources);
  Scale *scales = scale_parseScales(m["ZQ.scales"].c_str());
  int n = 0;
  while (scales[n]) n++;
  EXPECT_EQ(n, 17);
  EXPECT_STREQ(scales[0]->name, "Natural size");
  EXPECT_STREQ(scales[1]->name, "Pixel based");
  scale_freeScales(scales);

  Media *medias = media_parseMedias(m["ZQ.medias"].c_str());
  int used = 0, known = 0;
  // Entry 0 is "BBox", as ClampsListsAndScanStyle checks, and not a paper from the resource, so
  // counting starts at 1. The conditional picks which of the two counters is raised.
  for (int i = 1; medias[i]; i++) (medias[i]->used ? used : known)++;
  EXPECT_EQ(used, 14);
  EXPECT_EQ(known, 43);
  media_freeMedias(medias);
}

TEST(LabelSets, CoverTheEnglishLabelsInEveryLanguage) {
  ResourceMap english;
  // The English labels are the yardstick: with equal sizes and every English name found, a
  // language has exactly the same names. The count check has to come before the access by index,
  // which would add an absent name to the map.
  for (auto &e : entriesOfLines(class_resources))
    if (isLabelSpec(e.first)) english.insert(e);
  const char *names[] = {"noint:de", "de.UTF-8",  "fr.UTF-8",    "it.UTF-8", "nl.UTF-8",
                         "es.UTF-8", "es.utf8",   "ja_JP.UTF-8", "ko_KR.UTF-8"};
  for (const char *name : names) {
    const char *const *set = getI18N(name);
    ASSERT_NE(set, nullptr) << name;
    ResourceMap m = entriesOfLines(set);
    EXPECT_EQ(m.size(), english.size()) << name;
    for (auto &e : english) {
      ASSERT_TRUE(m.count(e.first)) << name << " lacks " << e.first;
      const std::string &t = m[e.first];
      EXPECT_EQ(t.empty(), e.second.empty()) << name << " " << e.first;
      EXPECT_TRUE(validUtf8(t)) << name << " " << e.first;
      // This set must be plain ASCII. The unsigned type matters: as signed values, bytes from 0x80
      // up would be negative and pass the comparison.
      if (strcmp(name, "noint:de") == 0) {
        for (unsigned char c : t) EXPECT_LT(c, 0x80) << e.first << ": " << t;
      }
    }
    EXPECT_TRUE(resource_formatMatches(m["ZQ*strings.execOfFailed"].c_str(), "s")) << name;
    // Translated scale names, same values.
    Scale *mine = scale_parseScales(m["ZQ.scales"].c_str());
    Scale *orig = scale_parseScales(english["ZQ.scales"].c_str());
    // The loop runs until both lists have ended. If one is shorter, the ASSERT leaves the test
    // before a null entry is read.
    for (int i = 0; orig[i] || mine[i]; i++) {
      ASSERT_TRUE(orig[i] && mine[i]) << name;
      EXPECT_FLOAT_EQ(mine[i]->scale, orig[i]->scale) << name;
      EXPECT_EQ(mine[i]->is_base, orig[i]->is_base) << name;
    }
    scale_freeScales(mine);
    scale_freeScales(orig);
  }
  EXPECT_EQ(getI18N("C"), nullptr);
  EXPECT_EQ(getI18N("de"), nullptr);
  EXPECT_EQ(getI18N(nullptr), nullptr);
  EXPECT_EQ(entriesOfLines(getI18N("noint:de"))["ZQ*landscape.Label"], "Querformat");
}

TEST(LabelSets, InstalledFilesEqualTheBuiltInCopies) {
  const std::string data = std::string(ZQ_SOURCE_DIR) + "/data/";
  // Comparing maps leaves out line order, comments and spacing, so the files may be laid out
  // freely as long as names and values agree.
  EXPECT_EQ(entriesOfFile(data + "zq_spartan.dat"), entriesOfLines(fallback_style_1));
  EXPECT_EQ(entriesOfFile(data + "zq_widgetless.dat"), entriesOfLines(fallback_style_2));
  // i18n_setName returns null after the last set, which ends the loop. The name of a set is also
  // the name of its file under data/nls.
  for (int i = 0; const char *name = i18n_setName(i); i++)
    EXPECT_EQ(entriesOfFile(data + "nls/" + name + ".dat"), entriesOfLines(getI18N(name)))
        << name;
  // The system file sets nothing by default.
  EXPECT_TRUE(entriesOfFile(data + "zq_system.ad").empty());
}

TEST(Locale, SplitsAndNamesTheCandidates) {
  // Candidates run from the most exact name to the most general: "fr_FR.UTF-8@euro" loses first
  // its modifier, then its territory. With the second argument false, the codeset is left out,
  // "noint:" goes in front and plain "C" comes last. Absent parts make candidates equal, as with
  // "es.utf8".
  struct Case {
    const char *locale;
    const char *language, *territory, *codeset, *modifier;
    const char *intl[3], *noint[3];
  } cases[] = {
      {"de_DE.UTF-8", "de", "_DE", ".UTF-8", "",
       {"de_DE.UTF-8", "de_DE.UTF-8", "de.UTF-8"}, {"noint:de_DE", "noint:de", "C"}},
      {"fr_FR.UTF-8@euro", "fr", "_FR", ".UTF-8", "@euro",
       {"fr_FR.UTF-8@euro", "fr_FR.UTF-8", "fr.UTF-8"}, {"noint:fr_FR", "noint:fr", "C"}},
      {"es.utf8", "es", "", ".utf8", "", {"es.utf8", "es.utf8", "es.utf8"},
       {"noint:es", "noint:es", "C"}},
      {"C", "C", "", "", "", {"C", "C", "C"}, {"noint:C", "noint:C", "C"}},
      // A second separator of a kind starts its part again.
      {"a_b_c.d.e", "a", "_c", ".e", "", {"a_b_c.d.e", "a_c.e", "a.e"}, {"noint:a_c", "noint:a", "C"}},
  };
  for (const Case &c : cases) {
    ResourceLocale p = resource_splitLocale(c.locale);
    EXPECT_EQ(p.language, c.language) << c.locale;
    EXPECT_EQ(p.territory, c.territory) << c.locale;
    EXPECT_EQ(p.codeset, c.codeset) << c.locale;
    EXPECT_EQ(p.modifier, c.modifier) << c.locale;
    std::string intl[3], noint[3];
    resource_localeCandidates(c.locale, true, intl);
    resource_localeCandidates(c.locale, false, noint);
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(intl[i], c.intl[i]) << c.locale;
      EXPECT_EQ(noint[i], c.noint[i]) << c.locale;
    }
  }
  // Parts are cut, never overrun.
  std::string huge(500, 'x');
  EXPECT_EQ(resource_splitLocale(huge.c_str()).language.size(), 99u);

  EXPECT_TRUE(resource_localeIsSafe("de_DE.UTF-8@euro"));
  EXPECT_TRUE(resource_localeIsSafe("noint:de"));
  EXPECT_FALSE(resource_localeIsSafe("../../etc/x"));
  EXPECT_FALSE(resource_localeIsSafe("de DE"));
  EXPECT_FALSE(resource_localeIsSafe(nullptr));
}

TEST(Version, ComparesFourNumbers) {
  struct Case {
    const char *version;
    int ok;
  } cases[] = {
      {"zq 3.6.7.90", 1}, {"zq 3.7.3.90", 1}, {"zq 4.0", 1},     {"zq 3.6.7.91", 1},
      {"zq 3.6.7", 0},    {"zq 3", 0},        {"zq 0.0.0", 0},   {"zq 3.6.7.89", 0},
      {"", 0},            {"?", 0},           {nullptr, 0},      {"zq 3.5.99.99", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(resource_versionIsCompatible(c.version, "zq 3.6.7.90"), c.ok)
        << (c.version ? c.version : "(null)");
}

TEST(Version, ExplainsIncompatibleResources) {
  // The check reads these globals. The file names come from XtNewString because the test releases
  // them with XtFree; resource_user_file_symb points to a literal and must not be freed. Names
  // that are null do not appear in the message.
  resource_system_file = nullptr;
  resource_user_file = XtNewString("/home/u/.zq");
  resource_user_file_symb = "~/.zq";
  resource_style_file = XtNewString("/home/u/style.dat");
  resource_ad_file = nullptr;
  haveXUSERFILESEARCHPATH = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(resource_checkResources("zq", "zq 0.0.0", "zq 3.6.7.90"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zq Error: incompatible resources.\n"
            "One of the files\n"
            "    /home/u/.zq\n"
            "    /home/u/style.dat\n"
            "belongs to an older version of zq and cannot be used.\n"
            "Quite probably your ~/.zq is too old.\n"
            "Please remove or update the outdated file.\n"
            "Running zq-update-userconfig should help\n"
            "by removing all incompatible resources.\n");

  // Through the search path, to a file the user cannot change.
  haveXUSERFILESEARCHPATH = 1;
  resource_user_file_symb = nullptr;
  XtFree(resource_user_file);
  resource_user_file = XtNewString("/nonexistent/app-defaults/ZQ");
  testing::internal::CaptureStderr();
  EXPECT_EQ(resource_checkResources("zq", "zq 3", "zq 3.6.7.90"), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Quite probably your /nonexistent/app-defaults/ZQ is too old.\n"),
            std::string::npos);
  EXPECT_NE(err.find("For a correct installation the following restrictions must be met:\n\n"),
            std::string::npos);
  EXPECT_NE(err.find("ask your system administrator for assistence.\n\n"), std::string::npos);

  testing::internal::CaptureStderr();
  // The file names are still set here, so the silence comes from the version alone.
  EXPECT_EQ(resource_checkResources("zq", "zq 3.7.3.90", "zq 3.6.7.90"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  XtFree(resource_user_file);
  XtFree(resource_style_file);
  resource_user_file = resource_style_file = nullptr;
  haveXUSERFILESEARCHPATH = 0;
}

TEST(Formats, OnlyTheExpectedConversionsPass) {
  struct Case {
    // The conversions string lists the wanted letters in order. A width or a minus flag may be
    // added, and "%%" takes no argument; "%ld", "%*d" and "%1$s" are refused, since they change
    // how the arguments are read.
    const char *format, *conversions;
    int ok;
  } cases[] = {
      {"%d x %d", "dd", 1},     {"(%4d,%-4d)", "dd", 1}, {"%d %% %d", "dd", 1},
      {"%d", "dd", 0},          {"%s x %d", "dd", 0},    {"%d x %d %n", "dd", 0},
      {"%ld x %d", "dd", 0},    {"%*d x %d", "dd", 0},   {"Exec of %s failed", "s", 1},
      {"%s: %s", "s", 0},       {"Exec failed", "s", 0}, {"%1$s", "s", 0},
      {nullptr, "s", 0},        {"%", "s", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(resource_formatMatches(c.format, c.conversions), c.ok)
        << (c.format ? c.format : "(null)");
}

TEST(Geometry, SmallSizesGrowAndOffsetsKeepTheirSigns) {
  // The fixes result is 1 when the geometry gives a size, even one that needs no change such as
  // "300x301", and 0 when it has offsets only. The width missing before "x50" stays missing. "-0"
  // must survive, as it means the far edge and "+0" the near one.
  struct Case {
    const char *geometry, *stored;
    int fixes;
  } cases[] = {
      {"200x100+0-0", "300x300+0-0", 1},
      {"+10+10", "+10+10", 0},
      {"-0-0", "-0-0", 0},
      {"800x600-10+20", "800x600-10+20", 1},
      {"300x301", "300x301", 1},
      {"x50", "x300", 1},
      // A zero size would make no shell at all.
      {"0x0", "300x300", 1},
      {"0x400", "300x400", 1},
      {"500x0-10+20", "500x300-10+20", 1},
  };
  for (const Case &c : cases) {
    XrmDatabase db = nullptr;
    XrmPutStringResource(&db, "zq.geometry", c.geometry);
    EXPECT_EQ(resource_checkGeometryResource(&db, "ZQ", "zq"), c.fixes) << c.geometry;
    const char *v = resource_getResource(db, "ZQ", "zq", "geometry", "Geometry");
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v, c.stored) << c.geometry;
    XrmDestroyDatabase(db);
  }
  XrmDatabase db = nullptr;
  XrmPutStringResource(&db, "zq.other", "1");
  EXPECT_EQ(resource_checkGeometryResource(&db, "ZQ", "zq"), 0);
  XrmDestroyDatabase(db);
}

TEST(Access, EmptyValuesCountAsMissingAndLongNamesAreRefused) {
  XrmDatabase db = nullptr;
  XrmPutLineResource(&db, "ZQ*empty:");
  XrmPutLineResource(&db, "ZQ*full: x");
  EXPECT_EQ(resource_getResource(db, "ZQ", "zq", "empty", nullptr), nullptr);
  EXPECT_STREQ(resource_getResource(db, "ZQ", "zq", "full", nullptr), "x");
  std::string longname(300, 'a');
  EXPECT_EQ(resource_getResource(db, "ZQ", "zq", longname.c_str(), nullptr), nullptr);
  resource_putResource(&db, "zq", longname.c_str(), "y");  // refused, no overrun
  // The name brings its own binding: "zq" and ".put" join to "zq.put", which the lookup below
  // finds as plain "put".
  resource_putResource(&db, "zq", ".put", "z");
  EXPECT_STREQ(resource_getResource(db, "ZQ", "zq", "put", nullptr), "z");
  XrmDestroyDatabase(db);
}

class MergeFile : public ::testing::Test {
 protected:
  void SetUp() override { dir = makeTestDir("resource-merge"); }
  void TearDown() override { removeTree(dir); }
  std::string dir;
};

TEST_F(MergeFile, OnlyAbsoluteUsefulFilesAreMerged) {
  writeFile(dir + "/good.dat", "ZQ*thing: merged\n");
  writeFile(dir + "/empty.dat", "");
  XrmDatabase db = nullptr;
  // The refused files must leave this value in place. The good file sets the same resource, so its
  // merge shows as a change.
  XrmPutLineResource(&db, "ZQ*thing: before");

  testing::internal::CaptureStderr();
  EXPECT_EQ(resource_mergeFileIntoDatabase(&db, "relative.dat"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Ignoring resource file 'relative.dat'='relative.dat' as no absolute path!\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(resource_mergeFileIntoDatabase(&db, (dir + "/missing.dat").c_str()), nullptr);
  EXPECT_EQ(resource_mergeFileIntoDatabase(&db, (dir + "/empty.dat").c_str()), nullptr);
  EXPECT_EQ(resource_mergeFileIntoDatabase(&db, dir.c_str()), nullptr);
  EXPECT_EQ(resource_mergeFileIntoDatabase(&db, nullptr), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_STREQ(resource_getResource(db, "ZQ", "zq", "thing", nullptr), "before");

  // The value is copied because setenv may invalidate the pointer from getenv. HOME is put back
  // before the ASSERT below, so a failure there cannot leave the test directory in it.
  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", dir.c_str(), 1);
  char *merged = resource_mergeFileIntoDatabase(&db, "~/good.dat");
  setenv("HOME", saved_home.c_str(), 1);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(std::string(merged), dir + "/good.dat");
  XtFree(merged);
  EXPECT_STREQ(resource_getResource(db, "ZQ", "zq", "thing", nullptr), "merged");
  XrmDestroyDatabase(db);
}

// The settings of app_res as the built-in set gives them, for tests that
// derive from them without a toolkit.
void builtinAppResources() {
  // Wiping first undoes what an earlier case or main_setDerivedSettings has changed, so each case
  // starts alike. The strings set below are literals and must not be freed.
  memset(&app_res, 0, sizeof app_res);
  app_res.scale = 0;
  app_res.scale_base = 1;
  app_res.minimum_width = 400;
  app_res.minimum_height = 430;
  app_res.confirm_quit = 1;
  app_res.watch_file_frequency = 1000;
  app_res.ignore_eof = True;
  app_res.respect_dsc = True;
  app_res.auto_resize = True;
  app_res.locator_format = "%d x %d";
  app_res.scratch_dir = "/tmp/";
  app_res.default_orientation = "Automatic";
  app_res.fallback_orientation = "Portrait";
  app_res.fallback_pagemedia = "A4";
}

XrmDatabase builtinDatabase() {
  XrmDatabase db = nullptr;
  for (const char *const *l = class_resources; *l; l++) XrmPutLineResource(&db, *l);
  return db;
}

TEST(DerivedSettings, InitialScaleAndBase) {
  XrmDatabase db = builtinDatabase();
  // A small scale counts steps from the natural size: -1 gives 0.707, 2 gives 2.000, and steps
  // past an end stop there. Values from -1000 to -1003 pick the fitting and arbitrary entries
  // directly. scale_base counts from 1, and a number outside the bases gives the natural size.
  struct Case {
    int scale, scale_base;
    float ascale_in;
    const char *scale_name, *base_name;
    float ascale;
  } cases[] = {
      {0, 1, 1.0f, "1.000", "Natural size", 1.0f},
      {-1, 1, 1.0f, "0.707", "Natural size", 1.0f},
      {2, 2, 1.0f, "2.000", "Pixel based", 1.0f},
      {99, 0, 1.0f, "10.00", "Natural size", 1.0f},     // stops at the end
      {-99, -5, 1.0f, "Fit height to window", "Natural size", 1.0f},  // not into the bases
      {5, 7, 1.0f, "10.00", "Natural size", 1.0f},      // no seventh base
      {-1000, 1, 1.0f, "Fit to window", "Natural size", 1.0f},
      {-1001, 1, 4.0f, "Fit width to window", "Natural size", 2.0f},
      {-1002, 1, 2.25f, "Arbitrary magnification", "Natural size", 1.5f},
      {-1003, 1, 1.0f, "Fit height to window", "Natural size", 1.0f},
  };
  for (const Case &c : cases) {
    builtinAppResources();
    app_res.scale = c.scale;
    app_res.scale_base = c.scale_base;
    // zq_ascale becomes the square root of this input, so 4 gives 2 and 2.25 gives 1.5.
    ascale_p = c.ascale_in;
    main_setDerivedSettings(db, 0);
    EXPECT_STREQ(zq_scales[zq_scale]->name, c.scale_name) << c.scale;
    EXPECT_STREQ(zq_scales[zq_scale_base]->name, c.base_name) << c.scale_base;
    EXPECT_FLOAT_EQ(zq_ascale, c.ascale) << c.scale;
    EXPECT_EQ(zq_scale_current, -1);
    EXPECT_EQ(zq_scale_base_current, -1);
  }
  ascale_p = 1.0f;
  XrmDestroyDatabase(db);
}

TEST(DerivedSettings, ClampsListsAndScanStyle) {
  XrmDatabase db = builtinDatabase();
  builtinAppResources();
  // Values beyond a limit are moved to it: 100 becomes 300, 10 becomes 500, and confirm_quit ends
  // up between 0 and 2, from 7 as well as from -3.
  app_res.minimum_width = 100;
  app_res.minimum_height = 100;
  app_res.watch_file_frequency = 10;
  app_res.confirm_quit = 7;
  // respect_dsc is the reverse of its scan bit: False sets SCANSTYLE_IGNORE_DSC, while ignore_eof
  // sets its bit when True. The second round turns both settings round, which leaves no bit set.
  app_res.respect_dsc = False;
  app_res.locator_format = "%s at %d";
  main_setDerivedSettings(db, 1);
  EXPECT_EQ(app_res.minimum_width, 300);
  EXPECT_EQ(app_res.minimum_height, 300);
  EXPECT_EQ(app_res.watch_file_frequency, 500);
  EXPECT_EQ(app_res.confirm_quit, 2);
  EXPECT_FALSE(app_res.auto_resize);  // the geometry fixed a size
  EXPECT_EQ(zq_scanstyle, SCANSTYLE_IGNORE_EOF | SCANSTYLE_IGNORE_DSC);
  EXPECT_STREQ(app_res.locator_format, "%d x %d");
  // One entry for "BBox", then the 14 used and 43 known papers counted in
  // ListsParseToTheShippedEntries.
  EXPECT_EQ(zq_num_std_pagemedia, 1 + 14 + 43);
  EXPECT_STREQ(zq_medias[0]->name, "BBox");
  ASSERT_NE(zq_magmenu_entries_res, nullptr);
  EXPECT_EQ(std::string(zq_magmenu_entries_res).substr(0, 5), "2, 2\n");
  ASSERT_NE(zq_miscmenu_entries_res, nullptr);
  EXPECT_EQ(std::string(zq_miscmenu_entries_res).substr(0, 10), "redisplay\n");

  builtinAppResources();
  app_res.confirm_quit = -3;
  app_res.ignore_eof = False;
  main_setDerivedSettings(db, 0);
  EXPECT_EQ(app_res.confirm_quit, 0);
  EXPECT_TRUE(app_res.auto_resize);
  EXPECT_EQ(zq_scanstyle, 0);
  XrmDestroyDatabase(db);
}

TEST(DerivedSettings, OrientationAndFallbackPaper) {
  XrmDatabase db = builtinDatabase();
  // Orientations are numbered 1 for portrait, 2 for landscape, 3 for seascape and 4 for
  // upside-down; 0 goes with the automatic choice. An unknown name gives 1 with the automatic
  // choice off. As a fallback, "Automatic" and "Swap-Landscape" give 1 too.
  struct Case {
    const char *orientation, *fallback, *paper;
    int orient, orient_auto, forient;
    const char *fpaper;
  } cases[] = {
      {"Automatic", "Portrait", "A4", 0, 1, 1, "A4"},
      {"landscape", "Seascape", "Letter", 2, 0, 3, "Letter"},
      {"Upside-Down", "Automatic", "Nonsense", 4, 0, 1, "A4"},
      {"bogus", "Swap-Landscape", "A0", 1, 0, 1, "A4"},  // A0 is known, not used
  };
  for (const Case &c : cases) {
    builtinAppResources();
    app_res.default_orientation = c.orientation;
    app_res.fallback_orientation = c.fallback;
    app_res.fallback_pagemedia = c.paper;
    app_res.swap_landscape = True;
    // This call fills zq_medias, in which the next one looks for the fallback paper, so the two
    // cannot change places.
    main_setDerivedSettings(db, 0);
    main_setStartOrientationAndMedia();
    EXPECT_EQ(zq_orientation, c.orient) << c.orientation;
    EXPECT_EQ(zq_orientation_auto, c.orient_auto) << c.orientation;
    // The old flag is the opposite of the new one, and the old swap value of -1 is neither 0 nor
    // 1, so a comparison of either pair finds a change.
    EXPECT_EQ(zq_orientation_auto_old, 1 - c.orient_auto) << c.orientation;
    EXPECT_EQ(zq_orientation_old, 0);
    EXPECT_EQ(zq_fallback_orientation, c.forient) << c.fallback;
    ASSERT_GE(zq_fallback_pagemedia, 0) << c.paper;
    EXPECT_STREQ(zq_medias[zq_fallback_pagemedia]->name, c.fpaper) << c.paper;
    EXPECT_EQ(zq_swap_landscape, 1);
    EXPECT_EQ(zq_swap_landscape_old, -1);
  }
  // Neither the name nor A4 in the list: the first paper after BBox.
  builtinAppResources();
  app_res.fallback_pagemedia = "A4";
  // The name is the same, so this line replaces the built-in list. The "#" marks A4 as known but
  // not used, which leaves Legal as the only choice.
  XrmPutLineResource(&db, "ZQ.medias: # A4, 595 842\\nLegal, 612 1008");
  main_setDerivedSettings(db, 0);
  main_setStartOrientationAndMedia();
  EXPECT_STREQ(zq_medias[zq_fallback_pagemedia]->name, "Legal");

  app_res.page = "7";
  EXPECT_EQ(main_startPage(nullptr), 0);
  XrmDestroyDatabase(db);
}

TEST(NamedSettings, InterpreterSettingsAndClassOnlyLookup) {
  zq_class = "ZQ";
  zq_name = "zq";
  XrmDatabase db = builtinDatabase();
  main_setGhostscriptResources(db);
  EXPECT_STREQ(zq_gs_arguments, "-dFIXEDMEDIA");
  EXPECT_EQ(zq_gs_safeDir, 1);
  EXPECT_EQ(zq_gs_safer, 1);
  EXPECT_EQ(zq_gs_quiet, 1);
  EXPECT_EQ(zq_infoVerbose, 1);  // "Warnings" behaves like "Errors"
  EXPECT_EQ(zq_xinerama, -1);
  EXPECT_STREQ(zq_gs_cmd_conv_pdf,
               "gs -dNOPAUSE -dQUIET -dBATCH -sDEVICE=ps2write -sOutputFile=%s -f %s -c save pop "
               "quit");

  // The lines mix class and instance names. gsInterpreter and printCommand are looked up by class
  // only, so their "zq." lines have no effect, while arguments and safer obey theirs. An unclear
  // value such as "maybe" turns xinerama to 0.
  const char *lines[] = {
      "zq.gsInterpreter: not-for-the-instance",
      "ZQ.gsX11Device: -sDEVICE=class",
      "zq.arguments: -dOne -dTwo",
      "zq.safer: FALSE",
      "zq.gsQuiet: no",
      "zq.quiet: True",
      "zq.infoVerbose: all",
      "zq.xinerama: maybe",
      "ZQ.gsSafeDir: TRUE",
      "zq.printCommand: instance-only",
      "ZQ.saveposFilename: ~/pos.tex",
  };
  for (const char *l : lines) XrmPutLineResource(&db, l);
  main_setGhostscriptResources(db);
  EXPECT_STREQ(zq_gs_interpreter, ZQ_INTERPRETER);
  EXPECT_STREQ(zq_gs_x11_device, "-sDEVICE=class");
  EXPECT_STREQ(zq_gs_arguments, "-dOne -dTwo");
  XtFree(zq_gs_arguments);  // a copy, not the database's string
  zq_gs_arguments = nullptr;
  EXPECT_EQ(zq_gs_safer, 0);
  EXPECT_EQ(zq_gs_quiet, 1);
  EXPECT_EQ(zq_gs_safeDir, 1);
  EXPECT_EQ(zq_infoVerbose, 2);
  EXPECT_EQ(zq_xinerama, 0);

  std::string saved_home = getenv("HOME") ? getenv("HOME") : "";
  // main_setCommandResources expands the "~" while it runs, so HOME can be restored before the
  // result is checked.
  setenv("HOME", "/home/someone", 1);
  main_setCommandResources(db);
  setenv("HOME", saved_home.c_str(), 1);
  EXPECT_STREQ(zq_print_command, "lpr");
  EXPECT_STREQ(zq_savepos_filename, "/home/someone/pos.tex");
  EXPECT_STREQ(zq_uncompress_command, "gzip -d -c %s > %s");

  XrmDestroyDatabase(db);
  // In a database with just two lines, "*gsInterpreter" matches the lookup by class, but
  // "zq.gsX11Device" does not and the result is an empty string. Settings without an entry fall
  // back to their defaults: safer to 0, infoVerbose to 1.
  db = nullptr;
  XrmPutLineResource(&db, "*gsInterpreter: wild");
  XrmPutLineResource(&db, "zq.gsX11Device: instance-only");
  main_setGhostscriptResources(db);
  EXPECT_STREQ(zq_gs_interpreter, "wild");
  EXPECT_STREQ(zq_gs_x11_device, "");
  EXPECT_EQ(zq_gs_safer, 0);
  EXPECT_EQ(zq_infoVerbose, 1);
  EXPECT_EQ(zq_xinerama, 0);
  XrmDestroyDatabase(db);
}

}  // namespace
