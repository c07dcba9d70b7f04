// The database assembly against a real display: the order of the eight
// sources, the label sets chosen by the locale, the user file through
// XUSERFILESEARCHPATH, styles; and that the bindings and fonts of the
// built-in set are accepted by the toolkit and the server.
#include "support/xserver.h"

#include <sys/stat.h>
#include <X11/Xproto.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "settings/class_resources.h"
#include "base/error.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "viewer/shutdown.h"
#include "app/main_xerror.h"
#include "settings/resource.h"
#include "settings/scale_screen.h"
#include "support/viewer_support.h"
#include "widgets/MButton.h"
#include "widgets/xaw.h"
// The tests check how the resource database is put together, partly inside the test process and
// partly by running zq as a child and reading its exit status and standard error. An in-process
// test writes files into a throwaway home, sets LANG and the option globals, calls build() and
// reads values back with get(). Options and results such as orientations and resource_style_file
// are process-wide, so the fixture resets the options after each test. A test that builds more
// than once destroys the application context in between. Further tests use the database to create
// widgets, parse bindings, load fonts and find the screen size.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

namespace {

// Option flags a test sets; cleared again afterwards.
int *const kOptionFlags[] = {&antialias_p, &noantialias_p, &monochrome_p, &color_p,
                             &scale_p,     &magstep_p,     &style_p,      &ad_p,
                             &spartan_p,   &widgetless_p};

// Gives each in-process test an empty home, a neutral environment and at most one open application
// context at a time.
class ResourceDb : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    home = makeTestDir("resource-home");
    // getenv may return NULL, which a std::string must not be built from.
    saved_home = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    // Variables inherited from the shell that runs the tests would change the label set or add
    // sources, so a test starts without them and sets only what it needs.
    for (const char *v : {"LC_ALL", "LC_MESSAGES", "LANG", "XUSERFILESEARCHPATH", "XAPPLRESDIR",
                          "XENVIRONMENT"})
      unsetenv(v);
    // The same class and name that build() and get() pass, so lookups through these globals and
    // through arguments agree.
    zq_class = "ZQ";
    zq_name = "zq";
  }
  void TearDown() override {
    // Destroying the context also closes xdpy, which was opened in it. Tests that destroy it
    // themselves set app to null, so that it is not destroyed twice.
    if (app) XtDestroyApplicationContext(app);
    // The flags are globals of the code under test; one left set would add a source or an option
    // to the next test's database.
    for (int *f : kOptionFlags) *f = 0;
    style_value = ad_value = scale_value = magstep_value = nullptr;
    unsetenv("LANG");
    unsetenv("XUSERFILESEARCHPATH");
    setenv("HOME", saved_home.c_str(), 1);
    removeTree(home);
    XServerTest::TearDown();
  }

  // Opens the display as start-up does (the toolkit's own user file
  // masked) with the given toolkit options, and builds the database.
  XrmDatabase build(std::vector<std::string> args = {}) {
    // Leaves its results in app, xdpy and db. It overwrites app without looking at it, so a second
    // call needs the earlier context destroyed first.
    XtToolkitInitialize();
    app = XtCreateApplicationContext();
    // The toolkit wants a writable, null-terminated argv. The pointers go into zq and into args,
    // which is taken by value, so the strings are private to this call and outlive both uses
    // below.
    std::vector<char *> argv;
    std::string zq = "zq";
    argv.push_back(&zq[0]);
    for (std::string &a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    // The closing null is not counted: for {"-xrm", "x"} argv holds four entries and argc is 3.
    int argc = (int)argv.size() - 1;
    const char *search = getenv("XUSERFILESEARCHPATH");
    // The value is copied because the setenv below may invalidate the pointer getenv gave; after
    // that, search only tells whether the variable was set.
    std::string saved = search ? search : "";
    // A search path that names no real file keeps XtOpenDisplay from loading a user file itself.
    // The true value is put back before resource_buildDatabase, which has to see it.
    setenv("XUSERFILESEARCHPATH", "___", 1);
    xdpy = XtOpenDisplay(app, nullptr, nullptr, "ZQ", nullptr, 0, &argc, argv.data());
    if (search) setenv("XUSERFILESEARCHPATH", saved.c_str(), 1);
    else unsetenv("XUSERFILESEARCHPATH");
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot stand
    // in a function that returns one.
    EXPECT_NE(xdpy, nullptr);
    // XtOpenDisplay has taken the options it knows out of argv and lowered argc, so only the
    // remaining words arrive here.
    db = resource_buildDatabase(xdpy, "ZQ", "zq", &argc, argv.data());
    return db;
  }
  std::string get(const char *name, const char *cls = nullptr) {
    const char *v = resource_getResource(db, "ZQ", "zq", name, cls);
    // A missing resource becomes readable text, so a failed comparison shows "(none)" and no
    // string is built from NULL.
    return v ? v : "(none)";
  }

  std::string home, saved_home;
  XtAppContext app = nullptr;
  // A second connection besides the fixture's dpy; it belongs to app and is closed with it.
  Display *xdpy = nullptr;
  XrmDatabase db = nullptr;
};

// Each contested resource is given by at least two sources, so its final value shows which one was
// merged later. Resources named by a single source, such as styleOnly, show that the source was
// read at all.
TEST_F(ResourceDb, LaterSourcesWin) {
  // The user file competes with -xrm on userOverXrm, with the German labels on portrait.Label,
  // with the options on antialias, and with the style and ad files on scale.
  writeFile(home + "/.zq",
            "ZQ.version: zq 3.7.3.90\n"
            "ZQ*userOverXrm: user\n"
            "ZQ*portrait.Label: Mine\n"
            "zq.scale: 1\n"
            "zq.antialias: True\n");
  // The scale is 1 in the user file, 3 in the style and 4 in the ad file; the 4 expected below
  // proves the order user, style, ad.
  writeFile(home + "/style.dat", "zq.scale: 3\nzq.styleOnly: style\n");
  writeFile(home + "/ad.dat", "zq.scale: 4\nzq.adOnly: ad\n");
  setenv("LANG", "de_DE.UTF-8", 1);
  // Both options of a pair are set on purpose: monochrome must beat colour, and noantialias must
  // beat antialias, whatever order a user typed them in.
  color_p = monochrome_p = 1;
  antialias_p = noantialias_p = 1;
  style_p = ad_p = 1;
  // The names start with "~/", so the checks on resource_style_file and resource_userDefaultsFile
  // also cover the expansion of the home folder.
  style_value = "~/style.dat";
  ad_value = "~/ad.dat";
  build({"-xrm", "ZQ*userOverXrm: xrm", "-xrm", "ZQ*xrmOverBuiltin: xrm", "-xrm",
         "ZQ.printCommand: lp"});

  EXPECT_EQ(get("printCommand"), "lp");              // -xrm over the built-in set
  EXPECT_EQ(get("xrmOverBuiltin"), "xrm");
  EXPECT_EQ(get("userOverXrm"), "user");             // the user file over -xrm
  EXPECT_EQ(get("portrait.Label"), "Hochformat");    // labels over the user file
  EXPECT_EQ(get("Quarnet.palette"), "Monochrome");   // fixed order, not word order
  EXPECT_EQ(get("antialias"), "False");              // options over the user file
  EXPECT_EQ(get("scale"), "4");                      // ad over style over user
  EXPECT_EQ(get("styleOnly"), "style");
  EXPECT_EQ(get("adOnly"), "ad");
  EXPECT_EQ(std::string(orientations[0]), "Hochformat");
  ASSERT_NE(resource_style_file, nullptr);
  EXPECT_EQ(std::string(resource_style_file), home + "/style.dat");
  ASSERT_NE(resource_ad_file, nullptr);
  // With an ad file in use, this is the file that settings are saved to, not ~/.zq. The string is
  // the caller's to release with XtFree.
  char *saved_to = resource_userDefaultsFile();
  EXPECT_EQ(std::string(saved_to), home + "/ad.dat");
  XtFree(saved_to);
  // The finished database must also be the one attached to the display, because widgets take their
  // resources from there.
  EXPECT_EQ(XrmGetDatabase(xdpy), db);
  EXPECT_EQ(haveXUSERFILESEARCHPATH, 0);
  EXPECT_STREQ(resource_user_file_symb, "~/.zq");
}

// A user file that gives no version must not inherit the built-in one, or an old file would look
// current. It reads as 0.0.0 instead.
TEST_F(ResourceDb, UserFileWithoutVersionIsOld) {
  writeFile(home + "/.zq", "ZQ*thing: 1\n");
  build();
  EXPECT_EQ(get("version"), "zq 0.0.0");
  EXPECT_EQ(std::string(resource_user_file), home + "/.zq");
}

// A ~/.zq of zero length counts as absent, so the search path is tried next. The toolkit's %N
// stands for the class name, which turns dir/%N into dir/ZQ. The file found there falls under the
// same version rule as ~/.zq.
TEST_F(ResourceDb, EmptyUserFileFallsBackToTheSearchPath) {
  writeFile(home + "/.zq", "");
  std::string dir = home + "/appdefaults";
  mkdir(dir.c_str(), 0755);
  writeFile(dir + "/ZQ", "ZQ*fromSearchPath: yes\n");
  setenv("XUSERFILESEARCHPATH", (dir + "/%N").c_str(), 1);
  build();
  EXPECT_EQ(get("fromSearchPath"), "yes");
  EXPECT_EQ(haveXUSERFILESEARCHPATH, 1);
  ASSERT_NE(resource_user_file_symb, nullptr);
  EXPECT_EQ(std::string(resource_user_file_symb), dir + "/ZQ");
  EXPECT_EQ(get("version"), "zq 0.0.0");
}

// Without any user file there is nothing to call outdated, so the built-in version stays.
// resource_user_file still names ~/.zq although it does not exist.
TEST_F(ResourceDb, NoUserFileKeepsTheBuiltInVersion) {
  build();
  EXPECT_EQ(get("version"), "zq 3.6.7.90");
  EXPECT_EQ(std::string(resource_user_file), home + "/.zq");
  EXPECT_EQ(std::string(orientations[1]), "Landscape");
  // The list holds four labels and ends with a null.
  EXPECT_EQ(orientations[4], nullptr);
}

// German has a label set that works without the international switch; French falls back to English
// until the switch is on. The cases also cover "yes" beside "True" and "utf8" beside "UTF-8".
TEST_F(ResourceDb, LocaleChoosesTheLabelSet) {
  struct Case {
    const char *lang, *user_file, *landscape;
  } cases[] = {
      {"de_DE.UTF-8", "", "Querformat"},
      {"fr_FR.UTF-8", "", "Landscape"},
      {"fr_FR.UTF-8", "ZQ.international: True\n", "Paysage"},
      {"de_DE.UTF-8", "ZQ.international: True\n", "Querformat"},
      {"es_ES.utf8", "ZQ.international: yes\n", "Horizontal"},
      {"ja_JP.UTF-8", "ZQ.international: True\n", "横向き"},
      {"de_DE.UTF-8", "ZQ.international: false\n", "Querformat"},
      {"C", "", "Landscape"},
  };
  for (const Case &c : cases) {
    // Every case rewrites the whole file, so no switch carries over from the case before.
    writeFile(home + "/.zq", std::string("ZQ.version: zq 3.7.3.90\n") + c.user_file);
    setenv("LANG", c.lang, 1);
    build();
    EXPECT_EQ(std::string(orientations[1]), c.landscape) << c.lang << " " << c.user_file;
    XtDestroyApplicationContext(app);
    app = nullptr;
  }
  // LC_MESSAGES comes before LANG.
  setenv("LANG", "C", 1);
  // The territory differs from the de_DE cases above: de_AT must still lead to the German labels.
  setenv("LC_MESSAGES", "de_AT", 1);
  build();
  // TearDown does not clear this variable, so it is removed here, before the check that could
  // fail.
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(std::string(orientations[1]), "Querformat");
}

// The documented switch puts the widgets on font sets too: the menu
// button and the menu entries of every UTF-8 label set draw with one.
TEST_F(ResourceDb, InternationalLabelsUseFontSets) {
  // Font sets are made for the C library's current locale, which LANG alone does not change, so a
  // UTF-8 locale is set explicitly.
  ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr);
  struct Case {
    const char *lang, *user_file, *open;
    Boolean international;
  } cases[] = {
      {"de_DE.UTF-8", "ZQ.international: True\n", "Öffnen ...", True},
      {"fr_FR.UTF-8", "ZQ.international: True\n", nullptr, True},
      {"it_IT.UTF-8", "ZQ.international: True\n", nullptr, True},
      {"nl_NL.UTF-8", "ZQ.international: True\n", nullptr, True},
      {"es_ES.utf8", "ZQ.international: True\n", nullptr, True},
      {"ja_JP.UTF-8", "ZQ.international: True\n", nullptr, True},
      {"ko_KR.UTF-8", "ZQ.international: True\n", "열기 ...", True},
      // Plain ASCII labels keep the core fonts; so does a widget its own
      // file leaves out.
      {"de_DE.UTF-8", "", "Oeffnen ...", False},
      {"ja_JP.UTF-8", "ZQ.international: True\nZQ*open.international: False\n", nullptr, False},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.user_file);
    writeFile(home + "/.zq", std::string("ZQ.version: zq 3.7.3.90\n") + c.user_file);
    setenv("LANG", c.lang, 1);
    build();
    zq_display = xdpy;
    main_initWidgetSetAndErrors(app);  // as start-up does

    // The widgets are created without arguments, so their label, switch and fonts come from the
    // database. The names fileButton, menu and open matter, since resource lines match on them.
    Widget top = XtAppCreateShell("zq", "ZQ", applicationShellWidgetClass, xdpy, nullptr, 0);
    Widget button = XtCreateManagedWidget("fileButton", mbuttonWidgetClass, top, nullptr, 0);
    Widget menu = XtCreatePopupShell("menu", simpleMenuWidgetClass, button, nullptr, 0);
    Widget open = XtCreateManagedWidget("open", smeBSBObjectClass, menu, nullptr, 0);
    // Starting from the opposite of the expected value makes the check fail if XtVaGetValues
    // leaves the variable alone.
    Boolean intl_button = !c.international, intl_open = !c.international;
    XFontSet fs_button = nullptr, fs_open = nullptr;
    const char *label = nullptr;
    XtVaGetValues(button, XtNinternational, &intl_button, XtNfontSet, &fs_button, nullptr);
    XtVaGetValues(open, XtNinternational, &intl_open, XtNfontSet, &fs_open, XtNlabel, &label,
                  nullptr);
    EXPECT_EQ(intl_open, c.international);
    if (c.international) {
      EXPECT_TRUE(intl_button);
      EXPECT_NE(fs_button, nullptr);
      EXPECT_NE(fs_open, nullptr);
    }
    ASSERT_NE(label, nullptr);
    // "Open ..." is the English text, so any other label proves that the locale's set reached the
    // widget. Where the case names the exact text, that is compared too.
    EXPECT_STRNE(label, "Open ...");
    if (c.open) {
      EXPECT_STREQ(label, c.open);
    }
    // Errors from requests still queued must arrive while the program's handler is installed; only
    // then is the former handler put back and the flag cleared for the next case.
    XSync(xdpy, False);
    XSetErrorHandler(old_Xerror);
    dying = False;
    XtDestroyApplicationContext(app);
    app = nullptr;
  }
  setlocale(LC_ALL, "C");
}

// A label file in the home folder named after the locale replaces the built-in set as a whole:
// landscape comes from the file, while portrait is English again and not "Hochformat".
TEST_F(ResourceDb, OwnLabelFileBeatsTheBuiltInSet) {
  writeFile(home + "/.zq-noint:de_DE", "ZQ*landscape.Label: Quer\n");
  setenv("LANG", "de_DE.UTF-8", 1);
  build();
  EXPECT_EQ(std::string(orientations[1]), "Quer");
  EXPECT_EQ(std::string(orientations[0]), "Portrait");  // nothing else of the set
}

// LANG holds a slash here. Pasted into a file name it would lead to the file x inside the
// directory made below, whose label "Elsewhere" would then show up.
TEST_F(ResourceDb, UnsafeLocaleNeverReachesAFileName) {
  mkdir((home + "/.zq-noint:de_DE").c_str(), 0755);
  writeFile(home + "/.zq-noint:de_DE/x", "ZQ*landscape.Label: Elsewhere\n");
  struct stat st;
  // Makes sure the bait file is really there; otherwise the test would pass for the wrong reason.
  ASSERT_EQ(stat((home + "/.zq-noint:de_DE/x").c_str(), &st), 0);
  setenv("LANG", "de_DE/x", 1);
  build();
  EXPECT_EQ(std::string(orientations[1]), "Querformat");  // the built-in "noint:de"
}

// Runs four builds in one test, changing only the option globals that differ and destroying the
// context after each of the first three.
TEST_F(ResourceDb, StylesWithAndWithoutFiles) {
  style_p = 1;
  // This name is a built-in style, so it needs no file and resource_style_file stays null.
  style_value = "zq_spartan.dat";
  build();
  EXPECT_NE(get("control.layout", "Aaa.Layout").find("titleButton<+200-[1]*-100%>"),
            std::string::npos);
  EXPECT_EQ(get("upsidedown.Label"), "Up-Down");
  EXPECT_EQ(std::string(orientations[2]), "Upside-Down");  // read before the style
  EXPECT_EQ(resource_style_file, nullptr);
  XtDestroyApplicationContext(app);
  app = nullptr;

  widgetless_p = 1;
  style_p = 0;
  build();
  // rfind with position 0 can match only at the start, so this checks that the layout begins with
  // the given text.
  EXPECT_EQ(get("control.layout", "Aaa.Layout").rfind("|v{ |h{ fileButton", 0), 0u);
  XtDestroyApplicationContext(app);
  app = nullptr;

  // A style option wins over --spartan.
  writeFile(home + "/mine.dat", "ZQ*control.layout: |v{ page }\n");
  spartan_p = 1;
  widgetless_p = 0;
  style_p = 1;
  style_value = "~/mine.dat";
  build();
  EXPECT_EQ(get("control.layout", "Aaa.Layout"), "|v{ page }");
  XtDestroyApplicationContext(app);
  app = nullptr;

  // "my.dat" is neither a built-in style nor an absolute path, and the ad file does not exist.
  // Both are reported and ignored, and the build still completes.
  spartan_p = 0;
  style_value = "my.dat";
  ad_p = 1;
  ad_value = "/nonexistent/ad.dat";
  // Capturing starts just before build(), so the comparison covers every line the build prints, in
  // order.
  testing::internal::CaptureStderr();
  build();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Ignoring resource file 'my.dat'='my.dat' as no absolute path!\n"
            "zq: Style file 'my.dat' not found - ignored\n"
            "zq: ad file '/nonexistent/ad.dat' not found - ignored\n");
  EXPECT_EQ(resource_style_file, nullptr);
  EXPECT_EQ(resource_ad_file, nullptr);
}

// A size below the minimum is raised while the offsets are kept: 200x100+0-0 becomes 300x300+0-0.
// The database goes in by address and is read again afterwards to see the change.
TEST_F(ResourceDb, GeometryOnTheCommandLineIsNormalised) {
  build({"-geometry", "200x100+0-0"});
  EXPECT_EQ(resource_checkGeometryResource(&db, "ZQ", "zq"), 1);
  EXPECT_EQ(get("geometry", "Geometry"), "300x300+0-0");
}

// Collects the toolkit's warnings.
std::string warnings;
// A plain function with a global string, because the toolkit's handler takes no closure.
// Parameters are added in brackets, so a failed check shows which token was refused.
void collectWarning(String name, String, String, String def, String *params, Cardinal *np) {
  warnings += def ? def : name;
  for (Cardinal i = 0; i < *np; i++) warnings += std::string(" [") + params[i] + "]";
  warnings += "\n";
}

// Parses every accelerator and translation table of the built-in set on its own, so that a failure
// names the line at fault.
TEST_F(ResourceDb, BindingsParseWithoutWarnings) {
  build();
  XtAppSetWarningMsgHandler(app, collectWarning);
  int tables = 0;
  for (const char *const *l = class_resources; *l; l++) {
    std::string line = *l;
    std::string spec = line.substr(0, line.find(':'));
    // A suffix test on the part before the colon: "accelerators" has 12 letters and
    // "baseTranslations" 16. The length check comes first because size() is unsigned and the
    // subtraction would wrap on a shorter name.
    bool accel = spec.size() > 12 && spec.compare(spec.size() - 12, 12, "accelerators") == 0;
    bool trans = spec.size() > 16 && spec.compare(spec.size() - 16, 16, "baseTranslations") == 0;
    if (!accel && !trans) continue;
    tables++;
    // With a single line in the database no other entry can answer the query.
    XrmDatabase one = nullptr;
    XrmPutLineResource(&one, *l);
    char *type;
    XrmValue value;
    // A query has to be a full name without wildcards, so ZQ*page.accelerators is asked for as
    // ZQ.page.accelerators, which the loose binding matches.
    std::string query = spec;
    for (char &ch : query)
      if (ch == '*' || ch == '?') ch = '.';
    ASSERT_TRUE(XrmGetResource(one, query.c_str(), query.c_str(), &type, &value)) << spec;
    warnings.clear();
    if (accel) EXPECT_NE(XtParseAcceleratorTable(value.addr), nullptr) << spec;
    else EXPECT_NE(XtParseTranslationTable(value.addr), nullptr) << spec;
    // The parser can skip a faulty line with a warning and still return a table, so a non-null
    // result alone proves too little.
    EXPECT_EQ(warnings, "") << spec;
    // value.addr points into this database, so it may only go after the parsing.
    XrmDestroyDatabase(one);
  }
  // Guards the filter above: if it matched nothing, the loop would pass without testing anything.
  // The number changes whenever a table is added or removed.
  EXPECT_EQ(tables, 29);
}

// Looks up each font named by the built-in set and the fallback style on the server, so a missing
// font package shows here.
TEST_F(ResourceDb, EveryFontIsInstalled) {
  build();
  // The character sets a font set needs depend on the locale, so font sets are tried in both.
  for (const char *locale : {"C", "C.UTF-8"}) {
    ASSERT_NE(setlocale(LC_ALL, locale), nullptr);
    ASSERT_TRUE(XSupportsLocale());
    for (const char *const *set : {class_resources, fallback_style_1})
      for (const char *const *l = set; *l; l++) {
        std::string line = *l;
        std::string spec = line.substr(0, line.find(':'));
        if (line.find(": ") == std::string::npos) continue;
        std::string value = line.substr(line.find(": ") + 2);
        if (spec.size() > 7 && spec.compare(spec.size() - 7, 7, "fontSet") == 0) {
          // Walks the comma-separated names: for "a,b" it takes [0,1), then [2,3), and stops with
          // a at 4. Checking names singly tells which one is missing, where the whole set would
          // hide it.
          for (size_t a = 0, b; a < value.size(); a = b + 1) {
            b = value.find(',', a);
            if (b == std::string::npos) b = value.size();
            int n = 0;
            char **names = XListFonts(dpy, value.substr(a, b - a).c_str(), 1, &n);
            EXPECT_GE(n, 1) << value.substr(a, b - a);
            if (names) XFreeFontNames(names);
          }
          char **missing = nullptr, *def = nullptr;
          int nmissing = 0;
          XFontSet fs = XCreateFontSet(dpy, value.c_str(), &missing, &nmissing, &def);
          EXPECT_NE(fs, nullptr) << spec << " in " << locale;
          // A font set can be created and still lack fonts for some character sets, so the missing
          // list must be empty as well.
          EXPECT_EQ(nmissing, 0) << spec << " in " << locale << ": " << (nmissing ? missing[0] : "");
          if (missing) XFreeStringList(missing);
          if (fs) XFreeFontSet(dpy, fs);
        } else if (spec.size() > 4 && spec.compare(spec.size() - 4, 4, "font") == 0 &&
                   strcmp(locale, "C") == 0) {
          XFontStruct *f = XLoadQueryFont(dpy, value.c_str());
          EXPECT_NE(f, nullptr) << spec << ": " << value;
          if (f) XFreeFont(dpy, f);
        }
      }
  }
  setlocale(LC_ALL, "C");
}

// Runs the real program against a throwaway home, for checks that end the process and so cannot be
// made in-process.
class ResourceProgram : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    home = makeTestDir("resource-program");
  }
  void TearDown() override {
    removeTree(home);
    XServerTest::TearDown();
  }
  CommandResult runZq(const std::vector<std::string> &args = {}, int timeout_ms = 10000) {
    // env -u removes the inherited variables in the child only, leaving the test process as it is.
    std::vector<std::string> argv = {"env", "-u", "XUSERFILESEARCHPATH", "-u", "LC_ALL",
                                     "-u", "LC_MESSAGES", "-u", "LANG", zqBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, {"HOME=" + home}, "", timeout_ms);
  }
  std::string home;
};

// The whole of standard error is compared, so any further message also fails the test.
TEST_F(ResourceProgram, UserFileWithoutVersionStopsStartUp) {
  writeFile(home + "/.zq", "ZQ*antialias: False\n");
  CommandResult r = runZq();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "zq Error: incompatible resources.\n"
            "One of the files\n"
            "    " + home + "/.zq\n"
            "belongs to an older version of zq and cannot be used.\n"
            "Quite probably your ~/.zq is too old.\n"
            "Please remove or update the outdated file.\n"
            "Running zq-update-userconfig should help\n"
            "by removing all incompatible resources.\n");
}

// A user file that cannot be read is no file of an old version.  Only a
// user other than root is refused the file; that user must reach the
// program, the home folder and the X server.
TEST_F(ResourceProgram, UnreadableUserFileIsReportedAsSuch) {
  // The home folder is opened to other users while .zq stays with its owner alone; probe is a
  // readable file in the same place, to tell a closed folder from a closed file.
  ASSERT_EQ(chmod(home.c_str(), 0755), 0);
  writeFile(home + "/probe", "");
  ASSERT_EQ(chmod((home + "/probe").c_str(), 0644), 0);
  writeFile(home + "/.zq", "ZQ.version: zq 3.7.3.90\n");
  ASSERT_EQ(chmod((home + "/.zq").c_str(), 0600), 0);
  const std::vector<std::string> as_nobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                              "--clear-groups", "env", "-u", "XUSERFILESEARCHPATH",
                                              "-u", "LANG", "-u", "LC_ALL", "HOME=" + home};
  std::vector<std::string> probe = as_nobody;
  // sh -c puts the words after the script into $0, $1 and $2: the program must be executable,
  // probe readable and .zq not.
  probe.insert(probe.end(), {"sh", "-c", "test -x \"$0\" && test -r \"$1\" && test ! -r \"$2\"",
                             zqBinary(), home + "/probe", home + "/.zq"});
  CommandResult reach = runCommand(probe);
  // This also covers a test run without root, where setpriv itself fails.
  if (reach.status != 0)
    GTEST_SKIP() << "an unprivileged user cannot reach " << home << " or " << zqBinary() << " "
                 << reach.err;
  std::vector<std::string> argv = as_nobody;
  argv.push_back(zqBinary());
  CommandResult r = runCommand(argv);
  EXPECT_EQ(r.status, 1);
  // The reason must be the failed read, not the message about incompatible resources.
  EXPECT_EQ(r.err, "zq: Cannot read the resource file " + home + "/.zq (Permission denied)\n");
}

TEST_F(ResourceProgram, CurrentVersionPassesTheCheck) {
  // It starts: its window comes up, and it is ended in order.
  writeFile(home + "/.zq", "ZQ.version: zq 3.7.3.90\nZQ.scratchDir: " + home + "/\n");
  const std::string err = home + "/zq.err";
  pid_t pid = viewer_support::spawnZq({}, err, home);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(viewer_support::waitFor([&] { return viewer_support::zqWindow(dpy) != 0; }, 10000))
      << readFile(err);
  // Zero means that zq left by itself after SIGTERM; endProcess gives -1 when a signal ended it.
  EXPECT_EQ(viewer_support::endProcess(pid, 5000), 0);
  EXPECT_EQ(readFile(err).find("incompatible"), std::string::npos) << readFile(err);
  // Having a version line is not enough: 3.6.7 is refused with the same message as a file without
  // one.
  writeFile(home + "/.zq", "ZQ.version: zq 3.6.7\n");
  CommandResult r = runZq();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("zq Error: incompatible resources."), std::string::npos);
}

// An X error is only recorded in the handler; the main loop then
// destroys the shell, and later errors are ignored.
TEST_F(ResourceDb, XErrorEndsThroughTheMainLoop) {
  build();
  zq_display = xdpy;
  app_con = app;
  main_initWidgetSetAndErrors(app);
  EXPECT_EQ(wm_delete_window, XInternAtom(xdpy, "WM_DELETE_WINDOW", True));
  toplevel = XtAppCreateShell(nullptr, "ZQ", applicationShellWidgetClass, xdpy, nullptr, 0);
  // Static, because a lambda used as a toolkit callback cannot capture locals. It keeps its value
  // when the test is repeated, hence the reset on the next line.
  static bool destroyed;
  destroyed = false;
  XtAddCallback(toplevel, XtNdestroyCallback, [](Widget, XtPointer, XtPointer) { destroyed = true; },
                nullptr);
  dying = False;
  XMapWindow(xdpy, 0x7fffff);  // no such window: BadWindow
  // Requests are buffered and errors arrive later; the round trip makes sure the handler has run
  // before the checks.
  XSync(xdpy, False);
  EXPECT_TRUE(dying);
  EXPECT_EQ(bomb.error_code, BadWindow);
  EXPECT_FALSE(destroyed);  // not from inside the handler
  // A different kind of request from the first, so the request code below tells which of the two
  // errors was stored.
  XUnmapWindow(xdpy, 0x7ffffe);
  XSync(xdpy, False);
  EXPECT_EQ(bomb.request_code, X_MapWindow);  // the first error is kept
  // XtAppPending keeps the loop from blocking on an empty queue, and the limit of 100 ends it if
  // the shell is never destroyed.
  for (int i = 0; i < 100 && !destroyed && XtAppPending(app); i++)
    XtAppProcessEvent(app, XtIMAll);
  EXPECT_TRUE(destroyed);
  XSetErrorHandler(old_Xerror);
  // The shell is gone by now; the global must not keep pointing at it.
  toplevel = nullptr;
  dying = False;
}

// Adds sources one at a time to the same database: the server's own millimetres first, then
// ZQ.screenSize, then the resource named after this screen.
TEST_F(ResourceDb, ScreenSizeFromTheDatabaseOrTheServer) {
  build();
  Screen *scr = DefaultScreenOfDisplay(xdpy);
  int w = 0, h = 0;
  scale_getScreenSize(xdpy, scr, db, "ZQ", "zq", &w, &h);
  EXPECT_EQ(w, WidthMMOfScreen(scr));
  EXPECT_EQ(h, HeightMMOfScreen(scr));

  XrmPutLineResource(&db, "ZQ.screenSize: 340 x 270");
  scale_getScreenSize(xdpy, scr, db, "ZQ", "zq", &w, &h);
  EXPECT_EQ(w, 340);
  EXPECT_EQ(h, 270);

  char name[256];
  scale_getScreenResourceName(xdpy, name);
  ASSERT_NE(name[0], '\0');
  XrmPutStringResource(&db, (std::string("ZQ.") + name).c_str(), "500 x 400");
  // ZQ.screenSize still says 340 x 270 here, so 500 x 400 shows that the screen's own resource has
  // precedence.
  scale_getScreenSize(xdpy, scr, db, "ZQ", "zq", &w, &h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 400);

  XrmPutLineResource(&db, "ZQ.screenSize: 0 x 270");  // unusable: the screen's own name wins
  scale_getScreenSize(xdpy, scr, db, "ZQ", "zq", &w, &h);
  EXPECT_EQ(w, 500);
}

}  // namespace
