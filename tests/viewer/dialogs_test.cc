/*
 * dialogs_test.cc: the display-free rules of the popups: where a popup
 * lands on the screen, when the info window opens, how a masked field
 * takes keys, and which texts the dialog can hand out.
 */
#include <gtest/gtest.h>

#include <string>

#include "viewer/dialog.h"
#include "viewer/info.h"
#include "viewer/popup.h"

ZQ_XAW_BEGIN
#include <X11/keysym.h>
ZQ_XAW_END

namespace {

TEST(PopupPlacement, ClampsToTheScreen) {
  struct Case {
    int x, y, w, h;      // proposed place and popup size
    int ex, ey;          // expected place on a 1000 x 800 screen
  } cases[] = {
      {10, 20, 100, 50, 10, 20},        // inside: unchanged
      {950, 780, 100, 50, 900, 750},    // crosses right and bottom: ends at them
      {900, 750, 100, 50, 900, 750},    // touching the edge counts as crossing
      {-30, -5, 100, 50, 0, 0},         // off the top-left corner
      {10, 10, 1200, 900, 0, 0},        // larger than the screen: starts at 0
  };
  for (const Case &c : cases) {
    int x = c.x, y = c.y;
    popup_placeOnScreen(&x, &y, c.w, c.h, 1000, 800);
    EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
    EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
  }
}

TEST(InfoWindowRule, VerbosityAndSkipCount) {
  struct Case {
    int verbose;
    int skip;
    const char *text;
    bool visible;
    bool opens;
    int skip_after;
  } cases[] = {
      {0, 0, "Error: /undefined in foo\n", false, false, 0},  // silent never opens
      {1, 0, "Loading font Times\n", false, false, 0},        // errors only
      {1, 0, "Error: /undefined in foo\n", false, true, 0},
      {1, 0, "GPL Ghostscript: ERROR: bad\n", false, true, 0},
      {1, 0, "some error: here\n", false, true, 0},
      {2, 0, "Loading font Times\n", false, true, 0},         // all output
      {2, 0, "Loading font Times\n", true, false, 0},         // already up
      {1, 1, "Error: /invalidfileaccess\n", false, false, 0}, // used up the skip
      {2, 1, "plain output\n", false, false, 1},              // skip pending: stays shut
      {1, 2, "Error: one\n", false, false, 1},
  };
  for (const Case &c : cases) {
    int skip = c.skip;
    EXPECT_EQ(info_shouldPopup(c.visible, c.verbose, &skip, c.text), c.opens)
        << c.verbose << " " << c.skip << " " << c.text;
    EXPECT_EQ(skip, c.skip_after) << c.text;
  }
}

TEST(MaskedField, KeysEditTheSecretOnly) {
  char buf[8] = "";
  int len = 0;
  for (char c : std::string("abc")) {
    char s[2] = {c, 0};
    EXPECT_EQ(dialog_maskedKey(buf, &len, sizeof buf, static_cast<KeySym>(c), s, 1), 1);
  }
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(dialog_maskedKey(buf, &len, sizeof buf, XK_BackSpace, "\b", 1), 1);
  EXPECT_STREQ(buf, "ab");
  // Keys that belong to the dialog, and control characters, change nothing.
  EXPECT_EQ(dialog_maskedKey(buf, &len, sizeof buf, XK_Return, "\r", 1), 0);
  EXPECT_EQ(dialog_maskedKey(buf, &len, sizeof buf, XK_Escape, "\033", 1), 0);
  EXPECT_EQ(dialog_maskedKey(buf, &len, sizeof buf, XK_Tab, "\t", 1), 0);
  EXPECT_EQ(dialog_maskedKey(buf, &len, sizeof buf, XK_Shift_L, "", 0), 0);
  EXPECT_EQ(dialog_maskedKey(buf, &len, sizeof buf, XK_a, "\001", 1), 0);
  EXPECT_STREQ(buf, "ab");
  // Full: refused, not cut or wrapped.
  for (char c : std::string("cdefg")) {
    char s[2] = {c, 0};
    dialog_maskedKey(buf, &len, sizeof buf, static_cast<KeySym>(c), s, 1);
  }
  EXPECT_EQ(len, 7);
  EXPECT_EQ(dialog_maskedKey(buf, &len, sizeof buf, XK_z, "z", 1), -1);
  EXPECT_STREQ(buf, "abcdefg");
  // Emptying never goes below nothing.
  for (int i = 0; i < 7; ++i) dialog_maskedKey(buf, &len, sizeof buf, XK_Delete, "", 0);
  EXPECT_EQ(dialog_maskedKey(buf, &len, sizeof buf, XK_BackSpace, "\b", 1), 0);
  EXPECT_EQ(len, 0);
  EXPECT_STREQ(buf, "");
}

TEST(DialogText, LongTextsAreRefusedNotCut) {
  EXPECT_TRUE(dialog_textFits(""));
  EXPECT_TRUE(dialog_textFits(std::string(DIALOG_TEXT_SIZE - 1, 'x').c_str()));
  EXPECT_FALSE(dialog_textFits(std::string(DIALOG_TEXT_SIZE, 'x').c_str()));
}

}  // namespace
