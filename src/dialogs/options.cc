/*
 * options.cc: the settings dialogs' common routines.
 */
#include "dialogs/options.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Gives the settings dialogs their shared life cycle: options_cb_popup creates a dialog once,
// refills it at each popup and tracks its visibility, and options_cb_popdown takes it down again.
// Helpers build the shells, switches, buttons and option menus, where the button's label itself
// holds the current choice. For saving, an OptionSaveList gathers pairs of resource name and value
// and passes them through options_save to the user's settings file. options_applied then brings
// the page view up to date after an Apply.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

#include "base/text.h"
#include "base/file.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "base/version.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/note.h"
#include "viewer/popup.h"
#include "widgets/widgets_misc.h"
#include "widgets/Aaa.h"
#include "widgets/Button.h"
#include "widgets/MButton.h"
#include "widgets/Switch.h"


/*----------------------------------------------------------------------
 * Text helpers
 */

void options_setArg(char **argnP, char **argvP, const char *resource, const char *prefix,
                    const char *value) {
  std::string name(prefix ? prefix : "");
  if (!resource) resource = "";
  // A leading "*" already separates the prefix from the name, so no dot is added.
  if (resource[0] != '*') name += '.';
  name += resource;
  name += ':';
  *argnP = newString(name);
  *argvP = XtNewString(value ? value : "");
}

// Added first, the version line heads the file, and save() always has at least one entry to write.
OptionSaveList::OptionSaveList() { add("version", versionResource); }

OptionSaveList::~OptionSaveList() {
  for (char *s : specs_) XtFree(s);
  for (char *s : values_) XtFree(s);
}

void OptionSaveList::add(const char *resource, const char *value) {
  char *spec, *copy;
  options_setArg(&spec, &copy, resource, zq_class, value);
  // Both lists grow together: entry i of one belongs to entry i of the other, and save() passes a
  // single count for both.
  specs_.push_back(spec);
  values_.push_back(copy);
}

void OptionSaveList::addFlag(const char *resource, Widget toggle) {
  add(resource, SwitchIsSet(toggle) ? "True" : "False");
}

void OptionSaveList::addSqueezed(const char *resource, Widget text) {
  // text_squeeze builds its own string, and add() copies that before the temporary goes away.
  add(resource, text_squeeze(widgets_getText(text)).c_str());
}

void OptionSaveList::save() const {
  options_save(static_cast<int>(specs_.size()), specs_.data(), values_.data());
}

void options_applied(bool restart, bool redraw) {
  // A reload takes precedence over a redraw. With no document open, `restart` has no effect and
  // `redraw` still counts.
  if (restart && zq_filename) {
    cb_stopInterpreter(page, nullptr, nullptr);
    show_page(SHOW_RELOAD, nullptr);
  } else if (redraw) {
    show_page(SHOW_OPTIONS, nullptr);
  }
}

void options_save(int n, char *const *specs, char *const *values) {
  if (n <= 0) return;
  // A null result means success; an error message belongs to this function and is freed once
  // shown.
  char *error = options_saveFile(zq_user_defaults_file, n, specs, values);
  if (error) {
    NotePopupShowMessage(error);
    XtFree(error);
  }
}

/*----------------------------------------------------------------------
 * Dialog plumbing
 */

void options_cb_popup(Widget, XtPointer client_data, XtPointer) {
  OptionPopup op = static_cast<OptionPopup>(client_data);
  if (!op) return;
  if (!op->popup) {
    if (op->create) op->create();
    // create() reports success only by setting `popup`; if it did not, the next call tries again.
    if (!op->popup) return;
    // Done only right after creation, so the dismiss callback is registered once per dialog.
    popup_registerDismiss(op->popup, options_cb_popdown, op);
  }
  // Leaving before update() keeps entries not yet applied in an open dialog from being
  // overwritten.
  if (op->visible) return;
  if (op->update) op->update();
  popup_positionPopup(op->popup, viewFrame, POPUP_AT_OFFSET, 4, 4);
  XtPopup(op->popup, XtGrabNone);
  op->visible = True;
}

void options_cb_popdown(Widget, XtPointer client_data, XtPointer) {
  OptionPopup op = static_cast<OptionPopup>(client_data);
  if (!op || !op->visible) return;
  // Reached only for a visible dialog; for a hidden one the note popup stays as it is.
  if (note_isVisible()) cb_popdownNotePopup(nullptr, nullptr, nullptr);
  XtPopdown(op->popup);
  op->visible = False;
}

void options_cb_changeMenuLabel(Widget w, XtPointer, XtPointer) {
  Widget menu = w ? XtParent(w) : nullptr;
  Widget button = menu ? XtParent(menu) : nullptr;
  if (!button) return;
  String label = nullptr;
  // `label` points at the entry's own string and must not be freed.
  XtVaGetValues(w, XtNlabel, &label, nullptr);
  if (label) XtVaSetValues(button, XtNlabel, label, nullptr);
}

void options_createLabeledMenu(const char *name, Widget parent, Widget *labelP, Widget *buttonP,
                               Widget *menuP) {
  std::string n(name);
  Arg args[1];
  // Lets label and button change size with their text, which matters for the button because each
  // choice rewrites its label.
  XtSetArg(args[0], XtNresize, True);
  *labelP = XtCreateManagedWidget((n + "Label").c_str(), labelWidgetClass, parent, args, 1);
  *buttonP = XtCreateManagedWidget((n + "Button").c_str(), mbuttonWidgetClass, parent, args, 1);
  *menuP = XtCreatePopupShell("menu", simpleMenuWidgetClass, *buttonP, nullptr, 0);
}

Widget options_addMenuEntry(Widget menu, const char *name, const char *label) {
  // A label passed at creation overrides one from the resource database; without it the database,
  // or else the entry's name, decides.
  Widget e = label ? XtVaCreateManagedWidget(name, smeBSBObjectClass, menu, XtNlabel, label,
                                             nullptr)
                   : XtCreateManagedWidget(name, smeBSBObjectClass, menu, nullptr, 0);
  XtAddCallback(e, XtNcallback, options_cb_changeMenuLabel, nullptr);
  return e;
}

const char *options_getMenuLabel(Widget button) {
  String label = nullptr;
  if (button) XtVaGetValues(button, XtNlabel, &label, nullptr);
  // The text stays valid only until the button's label changes, so copy it before calling
  // options_setMenuLabel.
  return label ? label : "";
}

void options_setMenuLabel(Widget button, const char *label) {
  if (button && label) XtVaSetValues(button, XtNlabel, label, nullptr);
}

Widget options_createShell(const char *name, Widget *controlP) {
  Arg args[1];
  // Without this the shell would refuse the size changes its children ask for after it is
  // realized.
  XtSetArg(args[0], XtNallowShellResize, True);
  Widget popup = XtCreatePopupShell(name, transientShellWidgetClass, toplevel, args, 1);
  *controlP = XtCreateManagedWidget("optionControl", aaaWidgetClass, popup, nullptr, 0);
  return popup;
}

Widget options_createSwitch(Widget parent, const char *name) {
  return XtCreateManagedWidget(name, switchWidgetClass, parent, nullptr, 0);
}

Widget options_createButton(Widget parent, const char *name, XtCallbackProc proc, XtPointer data) {
  Widget b = XtCreateManagedWidget(name, buttonWidgetClass, parent, nullptr, 0);
  XtAddCallback(b, XtNcallback, proc, data);
  // The button's accelerators are bound to `parent`, so its keys work while the pointer or focus
  // is there.
  XtInstallAccelerators(parent, b);
  return b;
}

void options_setSqueezed(Widget w, const char *text) {
  widgets_setText(w, text_squeezeLines(text).c_str());
}

void options_realize(Widget popup, Widget control) {
  widgets_limitShellToNatural(popup, control, false, false);
  // Must follow the call above: XtWindow gives a window only once the shell is realized.
  XSetWMProtocols(XtDisplay(popup), XtWindow(popup), &wm_delete_window, 1);
}

void options_textApply(Widget w, Boolean *changedP, char **stringP) {
  char *old = *stringP;
  // Asking a text widget for its string again frees the one it gave
  // before: ask once.
  const char *text = widgets_getText(w);
  *stringP = XtNewString(text ? text : "");
  // With *changedP False, the first Apply leaves the old string alone and sets the flag; the
  // second frees the copy made by the first. The new copy is already in place, so *stringP never
  // points at freed memory.
  if (!changedP || *changedP) XtFree(old);
  if (changedP) *changedP = True;
}
