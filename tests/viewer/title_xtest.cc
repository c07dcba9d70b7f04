/*
 * title_xtest.cc: the window and icon titles and the version panel, with
 * the viewer inside the test process.
 *
 * Titles are read back from the shell window's four properties through a
 * connection of the test's own, as a window manager would; the locale is
 * C.UTF-8, so WM_NAME decodes to the same text as _NET_WM_NAME.
 */
#include "support/xserver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <clocale>

#include "settings/resource.h"
#include "base/version.h"
#include "support/viewer_support.h"
#include "viewer/title.h"
#include "viewer/versionp.h"
#include "viewer/viewer_start.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
ZQ_XAW_END

namespace {

using viewer_start::labelOf;
using viewer_start::pump;

const char kTitle[] = "Gr\xc3\xbc\xc3\x9f" "e \xe2\x80\x93 \xc3\xb1";  // "Grüße – ñ"

std::string document(const char *title) {
  std::string s = "%!PS-Adobe-3.0\n";
  if (title) s += std::string("%%Title: ") + title + "\n";
  s += "%%BoundingBox: 0 0 100 100\n%%Pages: 1\n%%EndComments\n"
       "%%Page: 1 1\n0 0 1 setrgbcolor 0 0 100 100 rectfill showpage\n%%EOF\n";
  return s;
}

bool started = false;

class TitleTest : public viewer_support::DirTest {
 protected:
  TitleTest() : DirTest("title") {}

  // Starts the viewer once per process, in the C.UTF-8 locale.
  bool start(const std::vector<std::string> &options) {
    if (started) return false;
    started = true;
    setenv("LC_ALL", "C.UTF-8", 1);
    return viewer_start::start(options, home);
  }

  std::string textProperty(const char *name) {
    XSync(zq_display, False);
    XTextProperty prop;
    if (!XGetTextProperty(dpy, XtWindow(toplevel), &prop, XInternAtom(dpy, name, False)))
      return "<none>";
    std::string text;
    char **list = nullptr;
    int count = 0;
    if (prop.encoding == XInternAtom(dpy, "UTF8_STRING", False)) {
      text.assign(reinterpret_cast<char *>(prop.value), prop.nitems);
    } else if (XmbTextPropertyToTextList(dpy, &prop, &list, &count) >= Success && count > 0) {
      text = list[0];
      XFreeStringList(list);
    }
    XFree(prop.value);
    return text;
  }

  struct Titles {
    std::string name, net_name, icon, net_icon;
  };
  Titles titles() {
    return {textProperty("WM_NAME"), textProperty("_NET_WM_NAME"), textProperty("WM_ICON_NAME"),
            textProperty("_NET_WM_ICON_NAME")};
  }

  void expectTitles(const std::string &window, const std::string &icon, const char *what) {
    Titles t = titles();
    EXPECT_EQ(t.name, window) << what;
    EXPECT_EQ(t.net_name, window) << what;
    EXPECT_EQ(t.icon, icon) << what;
    EXPECT_EQ(t.net_icon, icon) << what;
    if (show_title && titlebutton) {
      String label = nullptr;
      XtVaGetValues(titlebutton, XtNlabel, &label, nullptr);
      EXPECT_STREQ(label, icon.c_str()) << what;
    }
  }
};

TEST_F(TitleTest, StylesWithADocumentTitle) {
  std::string file = dir + "/titled.ps";
  writeFile(file, document(kTitle));
  if (!start({file})) GTEST_SKIP() << "viewer already started in this process";
  ASSERT_TRUE(viewer_start::waitDrawn());

  const std::string version = versionIdentification[0];
  struct Case {
    int style;
    std::string window, icon;
  } cases[] = {
      {0, version, version},
      {1, std::string("zq: ") + kTitle, kTitle},
      {2, "zq: " + file, file},
      {1, std::string("zq: ") + kTitle, kTitle},
  };
  for (const Case &c : cases) {
    app_res.title_style = c.style;
    cb_showTitle(toplevel, nullptr, nullptr);
    expectTitles(c.window, c.icon, ("style " + std::to_string(c.style)).c_str());
  }
  // The title field's menu is rebuilt with each title, the old one gone.
  if (show_title) {
    ASSERT_NE(titlemenu, nullptr);
    Widget before = titlemenu;
    cb_showTitle(toplevel, nullptr, nullptr);
    EXPECT_NE(titlemenu, before);
  }
}

TEST_F(TitleTest, FollowsTheDocumentAndFallsBack) {
  if (!start({})) GTEST_SKIP() << "viewer already started in this process";
  app_res.title_style = 1;
  const std::string version = versionIdentification[0];
  expectTitles(version, version, "no document");

  // A new document brings its title along: without "%%Title:" its name.
  std::string file = dir + "/untitled.ps";
  writeFile(file, document(nullptr));
  show_page(SHOW_NEW_FILE, const_cast<char *>(file.c_str()));
  ASSERT_TRUE(viewer_start::waitDrawn());
  ASSERT_NE(zq_filename, nullptr);
  expectTitles(std::string("zq: ") + zq_filename, zq_filename, "untitled document");
}

TEST(TitleConversion, CutsAtTheBufferAndAtBadCharacters) {
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  char buffer[4096];

  EXPECT_EQ(title_toUTF8(kTitle, buffer, sizeof buffer), strlen(kTitle));
  EXPECT_STREQ(buffer, kTitle);

  // 3000 two-byte characters: only whole characters, within 4095 bytes.
  std::string long_title;
  for (int i = 0; i < 3000; ++i) long_title += "\xc3\xa9";
  size_t n = title_toUTF8(long_title.c_str(), buffer, sizeof buffer);
  EXPECT_EQ(n, 4094u);
  EXPECT_EQ(strlen(buffer), n);

  // An invalid sequence ends the title where it starts.
  EXPECT_EQ(title_toUTF8("abc\xff" "def", buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "abc");

  EXPECT_EQ(title_toUTF8("", buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
}

/*----------------------------------------------------------------------
 * The version panel
 */

TEST_F(TitleTest, VersionPanel) {
  if (!start({})) GTEST_SKIP() << "viewer already started in this process";

  cb_popupVersionPopup(nullptr, nullptr, nullptr);
  ASSERT_NE(versionpopup, nullptr);
  Widget first = versionpopup;
  EXPECT_TRUE(version_up);
  EXPECT_EQ(labelOf(versionpopup, "*versionTexta"), "zq 3.7.3.90");
  EXPECT_EQ(labelOf(versionpopup, "*versionTextb"), "March 2011");
  std::string license = labelOf(versionpopup, "*license");
  EXPECT_NE(license.find("GNU General Public License"), std::string::npos) << license;
  EXPECT_NE(license.find("either version 3"), std::string::npos) << license;
  EXPECT_EQ(labelOf(versionpopup, "*authora").find("Translation:"), std::string::npos);
  EXPECT_NE(labelOf(versionpopup, "*authorb"), "<missing>");
  EXPECT_NE(XtNameToWidget(versionpopup, "*versionDone"), nullptr);

  // Popping up again while up changes nothing; popping down destroys it.
  cb_popupVersionPopup(nullptr, nullptr, nullptr);
  EXPECT_EQ(versionpopup, first);
  cb_popdownVersionPopup(nullptr, nullptr, nullptr);
  EXPECT_EQ(versionpopup, nullptr);
  EXPECT_FALSE(version_up);
  EXPECT_FALSE(versionPanelCreated);
  pump([] { return false; }, 100);

  // Built anew at the next popup, with the current translation credit.
  const char *saved = copyrightTranslationLabel;
  copyrightTranslationLabel = "A. Translator";
  cb_popupVersionPopup(nullptr, nullptr, nullptr);
  ASSERT_NE(versionpopup, nullptr);
  EXPECT_NE(labelOf(versionpopup, "*authora").find("Translation:         A. Translator"),
            std::string::npos)
      << labelOf(versionpopup, "*authora");
  copyrightTranslationLabel = saved;

  // The window manager's close request dismisses it like the button.
  pump([] { return false; }, 200);
  viewer_support::sendDeleteWindow(dpy, XtWindow(versionpopup));
  EXPECT_TRUE(pump([] { return versionpopup == nullptr; }, 3000));
  EXPECT_FALSE(version_up);
}

TEST(VersionCredit, TranslationInPlaceOfItsMark) {
  EXPECT_EQ(version_creditText("a %s b", "N/A"), "a  b");
  EXPECT_EQ(version_creditText("a %s b", nullptr), "a  b");
  EXPECT_EQ(version_creditText("a\n%s", "Jo %d %s"), "a\nTranslation:         Jo %d %s");
}

}  // namespace
