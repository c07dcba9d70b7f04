/*
 * widgets_misc.cc: menu marks, toggles, preferred buttons and labelled
 * text fields.
 */
#include "widgets/widgets_misc.h"

#include <cstdio>
#include <cstring>

#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/Frame.h"

// Builds labelled text fields and gives dialogs short calls for common widget changes. One local
// helper creates both kinds of field and keeps a parsed translation table for each kind; button
// states go through the button's action procedures, and text goes in and out through the string
// resource. The menu mark is a file-wide pixmap that has to be set before entries are marked, as
// marking reads its current value.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/AsciiText.h>
#include <X11/Xaw3d/Label.h>
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

namespace {

// Only the id is held: replacing it neither frees the former pixmap nor changes entries already
// marked.
Pixmap selectedBitmap = None;

// Keys of every text field: commands that would change more than the
// text typed do nothing, and the caret shows only while the pointer is in
// the field.
#define FIELD_KEYS                                                     \
  "Ctrl<Key>J: no-op()\n"                                              \
  "Ctrl<Key>M: no-op()\n"                                              \
  "Ctrl<Key>N: no-op()\n"                                              \
  "Ctrl<Key>O: no-op()\n"                                              \
  "Ctrl<Key>P: no-op()\n"                                              \
  "Ctrl<Key>R: no-op()\n"                                              \
  "Ctrl<Key>S: no-op()\n"                                              \
  "Ctrl<Key>V: no-op()\n"                                              \
  "Ctrl<Key>Z: no-op()\n"                                              \
  "Meta<Key>V: no-op()\n"                                              \
  "Meta<Key>Z: no-op()\n"                                              \
  "<Key>BackSpace: delete-previous-character()\n"                      \
  "<Key>Delete: delete-next-character()\n"                             \
  "<Key>Right: forward-character()\n"                                  \
  "<Key>Left: backward-character()\n"                                  \
  "<MapNotify>: display-caret(on,always) display-caret(off,always)\n"  \
  "<EnterNotify>: display-caret(on,always)\n"                          \
  "<LeaveNotify>: display-caret(off,always)"

// A field of one line also ignores the keys that move between lines.
const char kLineTextTr[] =
    "#override\n"
    "<Key>Return: no-op()\n"
    "<Key>Escape: no-op()\n"
    "<Key>Down: no-op()\n"
    "<Key>Up: no-op()\n"
    "<Key>Linefeed: no-op()\n"
    FIELD_KEYS;

// Return, Linefeed, Up and Down are not overridden here, so they keep their usual editing actions.
const char kTextTr[] =
    "#override\n"
    "<Key>Escape: no-op()\n"
    FIELD_KEYS;

#undef FIELD_KEYS

// Varargs lists are read as XtArgVal: enums and Booleans are widened
// explicitly.

// Parsed once; translation tables live as long as the process.
XtTranslations line_text_tr = nullptr, text_tr = nullptr;

Widget createLabeledField(const char *name, Widget parent, bool line) {
  char buf[256];
  // snprintf cuts the result at 255 characters, so a name that is too long would lose its suffix
  // and no longer match its resources.
  snprintf(buf, sizeof buf, "%sLabel", name);
  XtVaCreateManagedWidget(buf, labelWidgetClass, parent, XtNresize, XtArgVal(False), nullptr);
  snprintf(buf, sizeof buf, "%sFrame", name);
  Widget frame = XtVaCreateManagedWidget(buf, frameWidgetClass, parent, nullptr);

  // The text widget is a child of the frame, so XtParent of the returned widget is the frame and
  // not `parent`.
  Widget text = XtVaCreateManagedWidget(
      name, asciiTextWidgetClass, frame,
      XtNtype, XtArgVal(XawAsciiString),
      XtNuseStringInPlace, XtArgVal(False),
      XtNscrollHorizontal, XtArgVal(XawtextScrollNever),
      XtNscrollVertical, XtArgVal(line ? XawtextScrollNever : XawtextScrollWhenNeeded),
      XtNdisplayCaret, XtArgVal(False),
      XtNeditType, XtArgVal(XawtextEdit),
      XtNresize, XtArgVal(XawtextResizeWidth),
      nullptr);
  // A reference, so that the first field of each kind stores its parsed table for the later ones.
  XtTranslations &tr = line ? line_text_tr : text_tr;
  if (!tr) tr = XtParseTranslationTable(line ? kLineTextTr : kTextTr);
  XtOverrideTranslations(text, tr);
  return text;
}

}  // namespace

void widgets_useSelectedBitmap(Pixmap bitmap) {
  selectedBitmap = bitmap;
}

void widgets_setSelectedBitmap(Widget w, int flag) {
  if (!w) return;
  XtVaSetValues(w, XtNleftBitmap, flag ? selectedBitmap : None, nullptr);
}

void widgets_setToggle(Widget w, int flag) {
  if (!w) return;
  // Action procedures take their parameter count by address, so a zero is needed even though no
  // parameters are passed.
  Cardinal zero = 0;
  if (flag)
    ButtonSet(w, nullptr, nullptr, &zero);
  else
    ButtonUnset(w, nullptr, nullptr, &zero);
}

void widgets_preferButton(Widget w, int flag) {
  if (!w) return;
  Cardinal zero = 0;
  if (flag)
    ButtonHighlight(w, nullptr, nullptr, &zero);
  else
    ButtonReset(w, nullptr, nullptr, &zero);
}

Widget widgets_createLabeledLineTextField(const char *name, Widget parent) {
  return createLabeledField(name, parent, true);
}

Widget widgets_createLabeledTextField(const char *name, Widget parent) {
  return createLabeledField(name, parent, false);
}

const char *widgets_getText(Widget w) {
  // Stays null when w is null, so callers must be ready for a null result.
  String s = nullptr;
  if (w) XtVaGetValues(w, XtNstring, &s, nullptr);
  return s;
}

void widgets_setText(Widget w, const char *text) {
  if (!w || !text) return;
  XtVaSetValues(w, XtNstring, text, nullptr);
  // The caret is set after the string because the position refers to the new text: "abc" puts it
  // at 3, behind the c.
  XtVaSetValues(w, XtNinsertPosition, static_cast<XawTextPosition>(strlen(text)), nullptr);
}

void widgets_setOnlyCallback(Widget w, XtCallbackProc proc) {
  // Everything on the list goes, whoever added it.
  XtRemoveAllCallbacks(w, XtNcallback);
  XtAddCallback(w, XtNcallback, proc, nullptr);
}

void widgets_limitShellToNatural(Widget shell, Widget control, bool fixed_width,
                                 bool fixed_height) {
  // Realizing runs the managed-children layout through the tree, so the natural size is asked for
  // only afterwards.
  XtRealizeWidget(shell);
  Dimension width = 0, height = 0;
  AaaWidgetGetNaturalSize(control, &width, &height);
  // Without `fixed_width` the maximum width is reset to unspecified, whereas without
  // `fixed_height` the maximum height is left as it was. A natural size of 300x200 with only the
  // width fixed gives a minimum of 300x200 and a maximum width of 300.
  XtVaSetValues(shell, XtNminWidth, static_cast<XtArgVal>(width), XtNminHeight,
                static_cast<XtArgVal>(height), XtNmaxWidth,
                static_cast<XtArgVal>(fixed_width ? width : XtUnspecifiedShellInt), nullptr);
  if (fixed_height) XtVaSetValues(shell, XtNmaxHeight, static_cast<XtArgVal>(height), nullptr);
}

char *newString(const std::string &s) {
  // The extra byte is for the terminating null. XtMalloc reports failure through Xt's error
  // handler instead of returning null, so the result is not checked.
  char *p = XtMalloc(static_cast<Cardinal>(s.size() + 1));
  memcpy(p, s.c_str(), s.size() + 1);
  return p;
}
