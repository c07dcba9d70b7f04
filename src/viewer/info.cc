/*
 * info.cc: the info window "Ghostscript Messages".
 */
#include "viewer/info.h"

#include <cstring>

#include "settings/session.h"
#include "settings/main_resources.h"
#include "widgets/Button.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/AsciiText.h>
#include <X11/Xaw3d/Form.h>
ZQ_XAW_END

Widget infopopup = nullptr;
// Number of error texts still to pass without opening the window; a password request sets it to 1
// so that the interpreter's complaint does not pop up beside the dialog.
int zq_infoSkipErrors = 0;

namespace {

Widget infoform = nullptr, infotext = nullptr, infodismiss = nullptr;
// Length of the text in the widget, kept by hand: it is both the position for the next append and
// the end of the range a reset deletes, so each change of the text must update it.
XawTextPosition info_length = 0;
int infoPopupCreated = 0;
int infoPopupVisible = 0;

// Size of the text area, in characters.
const int kColumns = 80;
const int kLines = 22;

}  // namespace

/*----------------------------------------------------------------------
 * The pop-up rule
 */

bool info_isErrorText(const char *text) {
  // The colon is part of each pattern and case matters: "Error: x" matches, "Error x" does not.
  // NULL counts as no error.
  return text && (strstr(text, "Error:") || strstr(text, "ERROR:") || strstr(text, "error:"));
}

// The count is read before it is lowered, so the error that uses it up is still held back: with 1,
// the first error gives skip == 1 and no window, the next one gives 0 and may open it. Other texts
// leave the count alone but open nothing while it is above 0, even at verbose 2. An error lowers
// it also when the window is already up.
bool info_shouldPopup(bool visible, int verbose, int *skip_errors, const char *text) {
  const bool error = info_isErrorText(text);
  const int skip = *skip_errors;
  if (skip > 0 && error) --*skip_errors;
  return !visible && verbose != 0 && skip == 0 && (verbose == 2 || error);
}

/*----------------------------------------------------------------------
 * Building the window
 */

int FontSetWidth(XFontSet fnt) {
  if (!fnt) return 0;
  XRectangle ink, logical;
  XmbTextExtents(fnt, "A", 1, &ink, &logical);
  return logical.width;
}

void makeInfoPopup(void) {
  if (infoPopupCreated) return;
  infopopup = XtCreatePopupShell("infoPopup", topLevelShellWidgetClass, toplevel, nullptr, 0);
  infoform = XtCreateManagedWidget("form", formWidgetClass, infopopup, nullptr, 0);
  infotext = XtVaCreateManagedWidget(
      "text", asciiTextWidgetClass, infoform,
      XtNfromVert, static_cast<Widget>(nullptr),
      XtNfromHoriz, static_cast<Widget>(nullptr),
      XtNtop, XtArgVal(XawChainTop),
      XtNbottom, XtArgVal(XawChainBottom),
      XtNleft, XtArgVal(XawChainLeft),
      XtNright, XtArgVal(XawChainRight),
      XtNscrollHorizontal, XtArgVal(XawtextScrollWhenNeeded),
      XtNscrollVertical, XtArgVal(XawtextScrollWhenNeeded),
      XtNdisplayCaret, XtArgVal(False),
      nullptr);
  // Both edges are chained to the bottom, so on a resize the button keeps its height and the text
  // area takes the change.
  infodismiss = XtVaCreateManagedWidget(
      "dismiss", buttonWidgetClass, infoform,
      XtNfromVert, infotext,
      XtNtop, XtArgVal(XawChainBottom),
      XtNbottom, XtArgVal(XawChainBottom),
      XtNleft, XtArgVal(XawChainLeft),
      XtNright, XtArgVal(XawChainRight),
      nullptr);
  XtAddCallback(infodismiss, XtNcallback, cb_popdownInfoPopup, nullptr);
  // The button's accelerators then also work while the pointer or focus is in the form or the
  // text.
  XtInstallAccelerators(infoform, infodismiss);
  XtInstallAccelerators(infotext, infodismiss);

  // 80 columns by 22 lines of the text's own font.
  Boolean international = False;
  XtVaGetValues(infodismiss, XtNinternational, &international, nullptr);
  Position lm = 0, rm = 0, tm = 0, bm = 0;
  XtVaGetValues(infotext, XtNleftMargin, &lm, XtNrightMargin, &rm, XtNtopMargin, &tm,
                XtNbottomMargin, &bm, nullptr);
  // Used when no font can be had: 80 * 8 = 640 by 22 * 14 = 308 pixels, plus margins.
  int char_width = 8, line_height = 14;
  if (international) {
    XFontSet fs = nullptr;
    XtVaGetValues(infotext, XtNfontSet, &fs, nullptr);
    if (fs) {
      char_width = FontSetWidth(fs);
      line_height = XExtentsOfFontSet(fs)->max_logical_extent.height;
    }
  } else {
    XFontStruct *font = nullptr;
    XtVaGetValues(infotext, XtNfont, &font, nullptr);
    if (font) {
      char_width = font->max_bounds.width;
      line_height = font->ascent + font->descent;
    }
  }
  const int width = kColumns * char_width + lm + rm;
  const int height = kLines * line_height + tm + bm;
  XtVaSetValues(infodismiss, XtNwidth, XtArgVal(width), nullptr);
  XtVaSetValues(infotext, XtNwidth, XtArgVal(width), XtNheight, XtArgVal(height), nullptr);

  // Must come before XSetWMProtocols, since XtWindow has no window to give until the shell is
  // realized.
  XtRealizeWidget(infopopup);
  info_length = 0;
  XSetWMProtocols(XtDisplay(infopopup), XtWindow(infopopup), &wm_delete_window, 1);
  infoPopupCreated = 1;
  infoPopupVisible = 0;
}

/*----------------------------------------------------------------------
 * Callbacks
 */

void cb_appendInfoPopup(Widget, XtPointer, XtPointer call_data) {
  const char *text = static_cast<const char *>(call_data);
  if (!text) return;
  makeInfoPopup();

  const size_t len = strlen(text);
  XawTextBlock block;
  block.firstPos = 0;
  block.length = static_cast<int>(len);
  block.ptr = const_cast<char *>(text);
  block.format = XawFmt8Bit;
  XawTextDisableRedisplay(infotext);
  // The source refuses changes while it is XawtextRead, so it is opened for this insertion only
  // and the user cannot type into it.
  XtVaSetValues(infotext, XtNeditType, XtArgVal(XawtextAppend), nullptr);
  XawTextReplace(infotext, info_length, info_length, &block);
  XtVaSetValues(infotext, XtNeditType, XtArgVal(XawtextRead), nullptr);
  // The view starts at the beginning of what came in.
  XtVaSetValues(infotext, XtNinsertPosition, info_length, nullptr);
  XawTextEnableRedisplay(infotext);
  // Raised only now, because the insert position above needs the old end: with 100 characters
  // present and 20 added, the view starts at 100 and the length becomes 120.
  info_length += static_cast<XawTextPosition>(len);

  // Asked for each text, after it is stored, so a message that opens nothing can still be read
  // later.
  if (info_shouldPopup(infoPopupVisible != 0, zq_infoVerbose, &zq_infoSkipErrors, text))
    cb_popupInfoPopup(nullptr, nullptr, nullptr);
}

void cb_resetInfoPopup(Widget, XtPointer, XtPointer) {
  if (!infoPopupCreated || info_length == 0) return;
  XawTextBlock block;
  block.firstPos = 0;
  block.length = 0;
  block.ptr = const_cast<char *>("");
  block.format = XawFmt8Bit;
  // Append mode would not do here, as existing text is deleted.
  XtVaSetValues(infotext, XtNeditType, XtArgVal(XawtextEdit), nullptr);
  XawTextReplace(infotext, 0, info_length, &block);
  info_length = 0;
  XtVaSetValues(infotext, XtNeditType, XtArgVal(XawtextRead), nullptr);
}

void cb_popupInfoPopup(Widget, XtPointer, XtPointer) {
  makeInfoPopup();
  if (infoPopupVisible) return;
  XtPopup(infopopup, XtGrabNone);
  infoPopupVisible = 1;
}

void cb_popdownInfoPopup(Widget, XtPointer, XtPointer) {
  // Only hides the window: widgets and text stay for the next popup.
  if (!infoPopupCreated || !infoPopupVisible) return;
  XtPopdown(infopopup);
  infoPopupVisible = 0;
}
