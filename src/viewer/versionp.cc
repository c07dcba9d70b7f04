/*
 * versionp.cc: the version panel.
 */
#include "viewer/versionp.h"

#include <cstring>

#include "settings/session.h"
#include "settings/resource.h"
#include "base/version.h"
#include "viewer/main_window.h"
#include "viewer/popup.h"
#include "widgets/Aaa.h"
#include "widgets/widgets_misc.h"
#include "widgets/Button.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
ZQ_XAW_END

Widget versionpopup = nullptr;

// Kept apart from versionPanelCreated because the panel exists before it is up: makeVersionPopup
// sets the other flag, and cb_popupVersionPopup sets this one after XtPopup.
int version_up = 0;
int versionPanelCreated = 0;

namespace {

// All three values go in as creation arguments, which win over the resource database, so a
// resource file cannot change the border, justification or text of these labels. A further
// argument needs a larger args array.
Widget createLabel(const char *name, Widget parent, const char *text) {
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XtNborderWidth, 0); ++n;
  XtSetArg(args[n], XtNjustify, XtJustifyCenter); ++n;
  XtSetArg(args[n], XtNlabel, text); ++n;
  return XtCreateManagedWidget(name, labelWidgetClass, parent, args, n);
}

}  // namespace

std::string version_creditText(const char *format, const char *translation) {
  std::string credit;
  if (translation && strcmp(translation, "N/A")) {
    credit = "Translation:         ";
    credit += translation;
  }
  // The format is ours and has one "%s"; put the credit in without
  // letting anything in it be read as a conversion.
  std::string text(format);
  // Just the first "%s" is replaced, and the text never goes through printf, so any other percent
  // sign in the format stays as written. An empty credit removes the two characters.
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, credit);
  return text;
}

Widget makeVersionPopup(Widget parent, const char *name) {
  Arg args[1];
  XtSetArg(args[0], XtNtitle, "zq: version and licence");
  versionpopup = XtCreatePopupShell(name, transientShellWidgetClass, parent, args, 1);
  Widget control = XtCreateManagedWidget("versionControl", aaaWidgetClass, versionpopup,
                                         nullptr, 0);

  char widget_name[32];
  for (size_t i = 0; i < sizeof versionIdentification / sizeof *versionIdentification; ++i) {
    // Index 0 gives "versionTexta", index 1 "versionTextb". The Aaa widget finds its children by
    // name, so a changed name must also be changed in the layout string.
    snprintf(widget_name, sizeof widget_name, "versionText%c", static_cast<char>('a' + i));
    createLabel(widget_name, control, versionIdentification[i]);
  }
  createLabel("license", control, versionLicense);
  Widget done = XtCreateManagedWidget("versionDone", buttonWidgetClass, control, nullptr, 0);
  XtAddCallback(done, XtNcallback, cb_popdownVersionPopup, nullptr);
  // This list ends at a null entry, unlike versionIdentification above, whose length comes from
  // sizeof.
  for (size_t i = 0; versionCredits[i]; ++i) {
    snprintf(widget_name, sizeof widget_name, "author%c", static_cast<char>('a' + i));
    // The temporary string lives until createLabel returns; that is long enough because the Label
    // widget makes its own copy of the text.
    createLabel(widget_name, control,
                version_creditText(versionCredits[i], copyrightTranslationLabel).c_str());
  }

  widgets_limitShellToNatural(versionpopup, control, true, true);
  // Needs the shell's window, so it has to stay after the shell has been realized; XtWindow has no
  // window to give before that.
  XSetWMProtocols(XtDisplay(versionpopup), XtWindow(versionpopup), &wm_delete_window, 1);
  popup_registerDismiss(versionpopup, cb_popdownVersionPopup, nullptr);
  versionPanelCreated = 1;
  return versionpopup;
}

void cb_popupVersionPopup(Widget, XtPointer, XtPointer) {
  if (version_up) return;
  if (!versionPanelCreated) makeVersionPopup(toplevel, "versionPopup");
  popup_positionPopup(versionpopup, viewFrame, POPUP_AT_OFFSET, 4, 4);
  // Positioned first, so that the panel does not appear elsewhere and then jump. The exclusive
  // grab keeps user input to the panel until it is popped down.
  XtPopup(versionpopup, XtGrabExclusive);
  version_up = 1;
}

void cb_popdownVersionPopup(Widget, XtPointer, XtPointer) {
  if (version_up) {
    XtPopdown(versionpopup);
    version_up = 0;
  }
  // Also clears away a panel that was built but is not up. The toolkit puts off the real
  // destruction while a callback is being dispatched, so the Dismiss button may destroy its own
  // shell; the variables are reset at once and the next popup builds a new one.
  if (versionPanelCreated && versionpopup) {
    XtDestroyWidget(versionpopup);
    versionpopup = nullptr;
    versionPanelCreated = 0;
  }
}
