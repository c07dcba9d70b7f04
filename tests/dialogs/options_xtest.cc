// The four settings dialogs with the viewer inside the test process and
// the real interpreter: Apply changes the view and leaves the settings
// file alone, Save writes the file and leaves the view alone, a fresh
// start reads what was saved, Dismiss pops down.
#include "support/xserver.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "document/ps.h"
#include "document/scale.h"
#include "dialogs/options_fs.h"
#include "dialogs/options_gs.h"
#include "dialogs/options_setup.h"
#include "dialogs/options_zq.h"
#include "viewer/callbacks.h"
#include "viewer/viewer_start.h"
#include "widgets/FileSel.h"
#include "widgets/Switch.h"
#include "widgets/widgets_misc.h"
#include "widgets/xaw.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/Text.h>
ZQ_XAW_END

namespace {

using viewer_start::pump;

int pages_drawn = 0;

void countPages(Widget, XtPointer, XtPointer call_data) {
  if (call_data && !strcmp(static_cast<const char *>(call_data), "Page")) ++pages_drawn;
}

// A page taller than wide, so the orientation shows in the widget's size.
const char kTall[] =
    "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 200 300\n%%Pages: 1\n%%EndComments\n"
    "%%Page: 1 1\n0 0 1 setrgbcolor 0 0 200 300 rectfill showpage\n%%EOF\n";

const char kUserFile[] = "! my own settings\nZQ.orientation:\t\tPortrait\n";

class OptionsDialogs : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    dir = makeTestDir("optionsx");
    home = dir + "/home";
    mkdir(home.c_str(), 0700);
    docfile = dir + "/tall.ps";
    writeFile(docfile, kTall);
  }
  void TearDown() override {
    removeTree(dir);
    XServerTest::TearDown();
  }

  bool start(const std::string &home_dir, const std::string &doc) {
    if (!viewer_start::start({doc}, home_dir)) return false;
    XtAddCallback(page, XtNmessageCallback, countPages, nullptr);
    return viewer_start::waitDrawn();
  }

  // Nothing more is drawn for a while.
  bool quietFor(int ms) {
    const int before = pages_drawn;
    pump([] { return false; }, ms);
    return pages_drawn == before;
  }

  bool newPage(int before) {
    return pump([&] { return pages_drawn > before && QuarnetIsInterpreterReady(page); }, 15000);
  }

  static Widget child(OptionPopup op, const char *path) {
    Widget w = XtNameToWidget(op->popup, (std::string("optionControl.") + path).c_str());
    EXPECT_TRUE(w) << path;
    return w;
  }
  // The text widget of a labelled field.
  static Widget field(OptionPopup op, const char *name) {
    return child(op, (std::string(name) + "Frame." + name).c_str());
  }
  static void press(Widget w) { XtCallCallbacks(w, XtNcallback, nullptr); }
  // Chooses the entry `entry` of the labelled menu `menu`.
  static void choose(OptionPopup op, const char *menu, const char *entry) {
    press(child(op, (std::string(menu) + "Button.menu." + entry).c_str()));
  }
  static std::string label(Widget w) {
    String s = nullptr;
    XtVaGetValues(w, XtNlabel, &s, nullptr);
    return s ? s : "";
  }
  static bool mapped(OptionPopup op) {
    XWindowAttributes a;
    return op->popup && XtIsRealized(op->popup) &&
           XGetWindowAttributes(zq_display, XtWindow(op->popup), &a) &&
           a.map_state != IsUnmapped;
  }

  std::string dir, home, docfile;
};

TEST_F(OptionsDialogs, ViewerSettingsApplySaveDismiss) {
  const std::string rc = home + "/.zq";
  writeFile(rc, kUserFile);
  ASSERT_TRUE(start(home, docfile));
  ASSERT_LT(XtWidth(page), XtHeight(page));

  // Opened from the State menu; a second popup shows the same dialog.
  press(optionzqEntry);
  ASSERT_TRUE(zq_options_zq->popup);
  press(optionzqEntry);
  ASSERT_TRUE(pump([] { return mapped(zq_options_zq); }));
  Widget orient = child(zq_options_zq, "orientButton");
  EXPECT_EQ(label(orient), "Portrait");
  // The fallback paper size menu never offers the bounding box.
  EXPECT_FALSE(XtNameToWidget(zq_options_zq->popup, "optionControl.fmediaButton.menu.BBox"));
  EXPECT_TRUE(XtNameToWidget(zq_options_zq->popup, "optionControl.mediaButton.menu.BBox"));

  // Save without Apply: the file changes, the view does not.
  choose(zq_options_zq, "orient", "Landscape");
  EXPECT_EQ(label(orient), "Landscape");
  press(child(zq_options_zq, "save"));
  const std::string saved = readFile(rc);
  EXPECT_EQ(saved.rfind("! my own settings\nZQ.orientation:\t\tLandscape\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("ZQ.version:\t\tzq 3.6.7.90\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("ZQ.pageMedia:\t\tAutomatic\n"), std::string::npos) << saved;
  EXPECT_TRUE(quietFor(500));
  EXPECT_LT(XtWidth(page), XtHeight(page));

  // Apply: the view changes, the file does not.
  const int before = pages_drawn;
  widgets_setText(field(zq_options_zq, "ascale"), " 2 ");
  press(child(zq_options_zq, "apply"));
  ASSERT_TRUE(newPage(before));
  EXPECT_GT(XtWidth(page), XtHeight(page));
  EXPECT_EQ(zq_orientation, 2);
  EXPECT_FLOAT_EQ(zq_ascale * zq_ascale, 2.0f);
  EXPECT_EQ(readFile(rc), saved);

  // An unapplied choice is gone at the next popup.
  choose(zq_options_zq, "orient", "Seascape");
  press(child(zq_options_zq, "dismiss"));
  EXPECT_FALSE(zq_options_zq->visible);
  EXPECT_TRUE(pump([] { return !mapped(zq_options_zq); }));
  press(optionzqEntry);
  EXPECT_EQ(label(orient), "Landscape");
  EXPECT_EQ(widgets_getText(field(zq_options_zq, "ascale")), std::string("2.000"));

  // Only the file watch changed: no redraw.
  widgets_setToggle(child(zq_options_zq, "watch"), !app_res.watch_file);
  const Boolean watch = app_res.watch_file;
  press(child(zq_options_zq, "apply"));
  EXPECT_NE(app_res.watch_file, watch);
  EXPECT_TRUE(quietFor(500));

  // A fresh start reads the saved file.
  CommandResult r = runCommand({"/proc/self/exe",
                                "--gtest_filter=OptionsDialogs.FreshStartReadsSavedSettings"},
                               {"ZQ_OPTIONS_FRESH_HOME=" + home, "ZQ_OPTIONS_FRESH_DOC=" + docfile},
                               "", 60000);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

// Run by the test above in a process of its own.
TEST_F(OptionsDialogs, FreshStartReadsSavedSettings) {
  const char *fresh_home = getenv("ZQ_OPTIONS_FRESH_HOME");
  if (!fresh_home) GTEST_SKIP() << "started by ViewerSettingsApplySaveDismiss";
  ASSERT_TRUE(start(fresh_home, getenv("ZQ_OPTIONS_FRESH_DOC")));
  EXPECT_STREQ(app_res.default_orientation, "Landscape");
  EXPECT_EQ(zq_orientation, 2);
  EXPECT_GT(XtWidth(page), XtHeight(page));
  press(optionzqEntry);
  EXPECT_EQ(label(child(zq_options_zq, "orientButton")), "Landscape");
}

TEST_F(OptionsDialogs, InterpreterSettingsRestartOnlyWhenNeeded) {
  ASSERT_TRUE(start(home, docfile));
  press(optiongsEntry);
  ASSERT_TRUE(zq_options_gs->popup);
  Widget apply = child(zq_options_gs, "apply");

  // The conversion command and blank space around the interpreter do not
  // concern a running interpreter.
  const std::string interpreter = zq_gs_interpreter;
  widgets_setText(field(zq_options_gs, "conv"), "gs -q -sOutputFile=%s -f %s");
  widgets_setText(field(zq_options_gs, "gs"), (interpreter + "  ").c_str());
  press(apply);
  EXPECT_STREQ(zq_gs_cmd_conv_pdf, "gs -q -sOutputFile=%s -f %s");
  EXPECT_EQ(zq_gs_interpreter, interpreter);
  EXPECT_TRUE(quietFor(800));
  EXPECT_TRUE(QuarnetIsInterpreterReady(page));

  // Quiet mode does.
  int before = pages_drawn;
  widgets_setToggle(child(zq_options_gs, "quiet"), !zq_gs_quiet);
  const int quiet = zq_gs_quiet;
  press(apply);
  EXPECT_NE(zq_gs_quiet, quiet);
  EXPECT_TRUE(newPage(before));
  Boolean q = !zq_gs_quiet;
  XtVaGetValues(page, XtNquiet, &q, nullptr);
  EXPECT_EQ(q ? 1 : 0, zq_gs_quiet);

  // System Defaults fill the fields; a following Apply leaves the
  // interpreter running.
  press(child(zq_options_gs, "defaults"));
  EXPECT_EQ(widgets_getText(field(zq_options_gs, "conv")),
            std::string(zq_gs_cmd_conv_pdf));
  EXPECT_NE(std::string(zq_gs_cmd_conv_pdf), "gs -q -sOutputFile=%s -f %s");
  EXPECT_EQ(zq_gs_quiet, 1);
  press(apply);
  EXPECT_TRUE(quietFor(800));

  // Save writes the squeezed fields and the switches.
  const std::string rc = home + "/.zq";
  widgets_setText(field(zq_options_gs, "arguments"), "  -dFIXEDMEDIA   -dNOSAFER ");
  press(child(zq_options_gs, "save"));
  const std::string saved = readFile(rc);
  EXPECT_NE(saved.find("ZQ.gsArguments:\t\t-dFIXEDMEDIA -dNOSAFER\n"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("ZQ.gsQuiet:\t\tTrue\n"), std::string::npos) << saved;
  struct stat st;
  ASSERT_EQ(stat(rc.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  press(child(zq_options_gs, "dismiss"));
  EXPECT_FALSE(zq_options_gs->visible);
}

TEST_F(OptionsDialogs, FileSelectionSettings) {
  ASSERT_TRUE(start(home, docfile));
  press(optionfsEntry);
  ASSERT_TRUE(zq_options_fs->popup);
  widgets_setText(field(zq_options_fs, "filters"), "None\n*.ps\n  *.pdf  ");
  widgets_setText(field(zq_options_fs, "filter"), "*.ps");
  press(child(zq_options_fs, "apply"));
  String filter = nullptr, filters = nullptr;
  XtVaGetValues(FileSel, XtNfilter, &filter, XtNfilters, &filters, nullptr);
  EXPECT_STREQ(filter, "*.ps");
  EXPECT_STREQ(filters, "None\n*.ps\n  *.pdf  ");
  EXPECT_FALSE(access((home + "/.zq").c_str(), F_OK) == 0);

  press(child(zq_options_fs, "save"));
  const std::string saved = readFile(home + "/.zq");
  EXPECT_NE(saved.find("ZQ*filters:\t\tNone\\n\\\n\t\t\t*.ps\\n\\\n\t\t\t  *.pdf  \n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("ZQ*filter:\t\t*.ps\n"), std::string::npos) << saved;

  // The next popup shows the lists trimmed.
  press(child(zq_options_fs, "dismiss"));
  press(optionfsEntry);
  EXPECT_EQ(widgets_getText(field(zq_options_fs, "filters")), std::string("None\n*.ps\n*.pdf"));
}

TEST_F(OptionsDialogs, SetupListsRebuildTheirMenus) {
  ASSERT_TRUE(start(home, docfile));
  press(optionsetupEntry);
  ASSERT_TRUE(zq_options_setup->popup);
  Widget apply = child(zq_options_setup, "apply");

  // Nothing changed: the menus stay, nothing is drawn.
  Widget old_menu = scaleMenu;
  press(apply);
  EXPECT_EQ(scaleMenu, old_menu);
  EXPECT_TRUE(quietFor(500));

  // Only blank space changed: still nothing.
  std::string scales = widgets_getText(field(zq_options_setup, "scales"));
  widgets_setText(field(zq_options_setup, "scales"), ("\n  " + scales + "  \n\n").c_str());
  press(apply);
  EXPECT_EQ(scaleMenu, old_menu);

  // A new list: a new main scale menu with its entries, the view at the
  // centre entry.
  int before = pages_drawn;
  widgets_setText(field(zq_options_setup, "scales"),
                  "Natural size, 1.0, screen\n0.500, 0.25\n1.000, 1.0\nDouble, 4.0\n");
  press(apply);
  EXPECT_NE(scaleMenu, old_menu);
  ASSERT_TRUE(scaleMenu);
  EXPECT_TRUE(XtNameToWidget(scaleMenu, "Double"));
  EXPECT_FALSE(XtNameToWidget(scaleMenu, "2.000"));
  EXPECT_STREQ(zq_scales[zq_scale]->name, "1.000");
  EXPECT_TRUE(newPage(before));

  // The title style is saved as a number, never as the label shown.
  choose(zq_options_setup, "title", title_styles[2]);
  press(child(zq_options_setup, "save"));
  const std::string saved = readFile(home + "/.zq");
  EXPECT_NE(saved.find("ZQ.titleStyle:\t\t2\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("ZQ.scales:\t\tNatural size, 1.0, screen\\n\\\n"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("ZQ.screenSize_"), std::string::npos) << saved;
  press(child(zq_options_setup, "dismiss"));
  EXPECT_FALSE(zq_options_setup->visible);
}

// The lists open at their first line, however long they are.
TEST_F(OptionsDialogs, SetupListsOpenAtTheTop) {
  ASSERT_TRUE(start(home, docfile));
  press(optionsetupEntry);
  ASSERT_TRUE(zq_options_setup->popup);
  pump([] { return false; }, 200);
  for (const char *name : {"medias", "scales", "magmenu", "miscmenu"}) {
    Widget w = field(zq_options_setup, name);
    ASSERT_TRUE(w);
    EXPECT_EQ(XawTextTopPosition(w), 0) << name;
    XawTextPosition at = -1;
    XtVaGetValues(w, XtNinsertPosition, &at, nullptr);
    EXPECT_EQ(at, 0) << name;
  }
  // Shown again after a scroll: from the top once more.
  Widget medias = field(zq_options_setup, "medias");
  XtVaSetValues(medias, XtNdisplayPosition, static_cast<XawTextPosition>(40), nullptr);
  press(child(zq_options_setup, "dismiss"));
  press(optionsetupEntry);
  pump([] { return false; }, 200);
  EXPECT_EQ(XawTextTopPosition(medias), 0);
}

// A title style the program does not know is the built-in one: the dialog
// shows it, and Apply without a choice changes nothing.
TEST_F(OptionsDialogs, UnknownTitleStyleIsTheBuiltInOne) {
  writeFile(home + "/.zq", "ZQ.titleStyle: 7\n");
  ASSERT_TRUE(start(home, docfile));
  EXPECT_EQ(app_res.title_style, 1);
  String title_before = nullptr;
  XtVaGetValues(toplevel, XtNtitle, &title_before, nullptr);
  const std::string before = title_before ? title_before : "";

  press(optionsetupEntry);
  ASSERT_TRUE(zq_options_setup->popup);
  EXPECT_EQ(viewer_start::labelOf(child(zq_options_setup, "titleButton")),
            std::string(title_styles[1]));
  press(child(zq_options_setup, "apply"));
  EXPECT_EQ(app_res.title_style, 1);
  String title_after = nullptr;
  XtVaGetValues(toplevel, XtNtitle, &title_after, nullptr);
  EXPECT_EQ(std::string(title_after ? title_after : ""), before);
}

}  // namespace
