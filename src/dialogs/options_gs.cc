/*
 * options_gs.cc: the interpreter settings dialog.
 */
#include "dialogs/options_gs.h"

#include <cstring>
#include <string>

// Edits the interpreter's switches, program, arguments and PDF commands, which live in the zq_gs_
// globals. Creation builds the widgets once and then uses the same fill function that later
// updates and the defaults button use. Apply compares each widget with its global, stores what
// differs and notes whether the running interpreter is affected; if so it stops it, hands the new
// values to the page widget and reloads the open file. Save reads the widgets alone, so it does
// not depend on a preceding Apply.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/AsciiText.h>
ZQ_XAW_END

#include "base/text.h"
#include "settings/class_resources.h"
#include "settings/session.h"
#include "settings/cmdline.h"
#include "settings/main_resources.h"
#include "base/version.h"
#include "pageview/Quarnet.h"
#include "viewer/callbacks.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/Switch.h"

OptionPopupStruct zq_options_gs_struct = {
    nullptr,                      /* popup */
    options_gs_create,            /* create */
    options_gs_setOptionsAtEntry, /* update */
    False,                        /* visible */
};
OptionPopup zq_options_gs = &zq_options_gs_struct;

// The list reaches beyond the fields of this dialog: infoVerbose, xinerama, uncompressCommand and
// printCommand have no widget here, yet their built-in lines are collected by the defaults button
// as well.
const char *const intern_resources[] = {
    "gsInterpreter", "gsCmdScanPDF", "gsCmdConvPDF", "gsX11Device", "gsX11AlphaDevice",
    "gsSafeDir",     "gsSafer",      "gsQuiet",      "infoVerbose", "xinerama",
    "gsArguments",   "uncompressCommand", "printCommand", nullptr,
};

namespace {

Widget optionControl;
Widget safeDirToggle, saferToggle, quietToggle;
Widget gs, x11dev, x11alphadev, arguments, scan, conv;

// A command field that wraps at words and grows in height instead of
// scrolling.
Widget createCommandField(const char *name) {
  Widget w = widgets_createLabeledTextField(name, optionControl);
  // XtVaSetValues is variadic, so each enum value is cast to XtArgVal to give it the width the
  // toolkit reads.
  XtVaSetValues(w, XtNwrap, static_cast<XtArgVal>(XawtextWrapWord), XtNresize,
                static_cast<XtArgVal>(XawtextResizeHeight), XtNscrollVertical,
                static_cast<XtArgVal>(XawtextScrollNever), nullptr);
  return w;
}

}  // namespace

void options_gs_create(void) {
  if (zq_options_gs->popup) return;
  Widget popup = options_createShell("optiongsPopup", &optionControl);

  safeDirToggle = options_createSwitch(optionControl, "safeDir");
  saferToggle = options_createSwitch(optionControl, "safer");
  quietToggle = options_createSwitch(optionControl, "quiet");
  gs = widgets_createLabeledLineTextField("gs", optionControl);
  x11dev = widgets_createLabeledLineTextField("x11dev", optionControl);
  x11alphadev = widgets_createLabeledLineTextField("x11alphadev", optionControl);
  arguments = widgets_createLabeledLineTextField("arguments", optionControl);
  scan = createCommandField("scan");
  conv = createCommandField("conv");

  options_createButton(optionControl, "apply", options_gs_cb_apply, nullptr);
  options_createButton(optionControl, "save", options_gs_cb_save, nullptr);
  options_createButton(optionControl, "dismiss", options_cb_popdown, zq_options_gs);
  options_createButton(optionControl, "defaults", options_gs_cb_defaults, nullptr);

  // The popup is recorded only after all widgets exist, and it is what makes a second call return
  // at once.
  zq_options_gs->popup = popup;
  options_gs_setOptionsAtEntry();
  options_realize(popup, optionControl);
}

void options_gs_setOptionsAtEntry(void) {
  // Before creation the toggles and fields are null, so there is nothing to update.
  if (!optionControl) return;
  widgets_setToggle(safeDirToggle, zq_gs_safeDir);
  widgets_setToggle(saferToggle, zq_gs_safer);
  widgets_setToggle(quietToggle, zq_gs_quiet);
  widgets_setText(gs, zq_gs_interpreter ? zq_gs_interpreter : "");
  widgets_setText(x11dev, zq_gs_x11_device ? zq_gs_x11_device : "");
  widgets_setText(x11alphadev, zq_gs_x11_alpha_device ? zq_gs_x11_alpha_device : "");
  widgets_setText(arguments, zq_gs_arguments ? zq_gs_arguments : "");
  widgets_setText(scan, zq_gs_cmd_scan_pdf ? zq_gs_cmd_scan_pdf : "");
  widgets_setText(conv, zq_gs_cmd_conv_pdf ? zq_gs_cmd_conv_pdf : "");
}

int options_gs_change(Widget w, char **stringP, char **oldP) {
  const std::string text = text_squeeze(widgets_getText(w));
  *oldP = nullptr;
  // A null former string counts as a change even when the field is empty: *stringP becomes an
  // empty string, *oldP stays null and 1 is returned.
  if (*stringP && text == *stringP) return 0;
  *oldP = *stringP;
  *stringP = newString(text);
  return 1;
}

void options_gs_cb_apply(Widget, XtPointer, XtPointer) {
  bool restart = false;
  // Switch states are reduced to 0 or 1 before the comparison, and the global is stored whether or
  // not it changed.
  auto takeSwitch = [&](Widget w, int *flag) {
    const int v = SwitchIsSet(w) ? 1 : 0;
    if (v != *flag) restart = true;
    *flag = v;
  };
  takeSwitch(safeDirToggle, &zq_gs_safeDir);
  takeSwitch(saferToggle, &zq_gs_safer);
  takeSwitch(quietToggle, &zq_gs_quiet);

  // The former strings are parked here, and an entry stays null where its field did not change.
  // They are freed only at the end, after the page widget has received the new pointers.
  char *old[6] = {};
  // The bitwise |= evaluates its right side even when restart is already true. A short-circuiting
  // || would skip the later fields after the first change and leave their edits unapplied.
  restart |= options_gs_change(gs, &zq_gs_interpreter, &old[0]) != 0;
  restart |= options_gs_change(scan, &zq_gs_cmd_scan_pdf, &old[1]) != 0;
  options_gs_change(conv, &zq_gs_cmd_conv_pdf, &old[2]);  // used only when converting
  restart |= options_gs_change(x11dev, &zq_gs_x11_device, &old[3]) != 0;
  restart |= options_gs_change(x11alphadev, &zq_gs_x11_alpha_device, &old[4]) != 0;
  restart |= options_gs_change(arguments, &zq_gs_arguments, &old[5]) != 0;

  // The interpreter is stopped before its values are replaced. Without a page widget only the
  // globals change.
  if (restart && page) {
    cb_stopInterpreter(page, nullptr, nullptr);
    XtVaSetValues(page, XtNinterpreter, zq_gs_interpreter, XtNsafeDir,
                  static_cast<XtArgVal>(zq_gs_safeDir ? True : False), XtNsafer,
                  static_cast<XtArgVal>(zq_gs_safer ? True : False), XtNquiet,
                  static_cast<XtArgVal>(zq_gs_quiet ? True : False), XtNarguments,
                  zq_gs_arguments, nullptr);
    // With no file open there is nothing to show again.
    if (zq_filename) show_page(SHOW_RELOAD, nullptr);
  }
  for (char *s : old) XtFree(s);
}

void options_gs_cb_save(Widget, XtPointer, XtPointer) {
  OptionSaveList list;
  list.addSqueezed("gsInterpreter", gs);
  list.addSqueezed("gsCmdScanPDF", scan);
  list.addSqueezed("gsCmdConvPDF", conv);
  list.addSqueezed("gsX11Device", x11dev);
  list.addSqueezed("gsX11AlphaDevice", x11alphadev);
  list.addSqueezed("gsArguments", arguments);
  list.addFlag("gsSafeDir", safeDirToggle);
  list.addFlag("gsSafer", saferToggle);
  list.addFlag("gsQuiet", quietToggle);
  list.save();
}

void options_gs_cb_defaults(Widget, XtPointer, XtPointer) {
  // The built-in lines of these settings, from the one built-in set.
  XrmDatabase db = nullptr;
  for (int i = 0; class_resources[i]; ++i) {
    const char *line = class_resources[i];
    if (strncmp(line, "ZQ.", 3)) continue;
    for (int k = 0; intern_resources[k]; ++k) {
      const size_t len = strlen(intern_resources[k]);
      // The colon test demands a whole name, not just a common beginning. For a line starting
      // "ZQ.gsQuiet:" the name has 7 characters, so they are compared from offset 3 and line[10]
      // must be the colon. The read stays inside the string because the 7 characters before it
      // have already matched.
      if (!strncmp(line + 3, intern_resources[k], len) && line[3 + len] == ':') {
        // XrmPutLineResource creates the database on the first call, when db is still null. If no
        // line matches, db stays null, which is why its destruction is conditional.
        XrmPutLineResource(&db, line);
        break;
      }
    }
  }
  main_setGhostscriptResources(db);
  // The dialog is filled from the globals and not from db, so this has to follow the call that
  // receives the database.
  options_gs_setOptionsAtEntry();
  if (db) XrmDestroyDatabase(db);
}
