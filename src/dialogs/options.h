/*
 * options.h: what the four settings dialogs share.
 *
 * Every dialog is an OptionPopup: made on first use, filled from the
 * settings at every popup, kept until exit.  Their Save buttons rewrite
 * the file named by zq_user_defaults_file (settings/options_file.h).
 */
#ifndef ZQ_DIALOGS_OPTIONS_H
#define ZQ_DIALOGS_OPTIONS_H

#include <cstdio>
#include <vector>

#include "settings/options_file.h"
#include "widgets/callback.h"
#include "widgets/xaw.h"

/* One settings dialog. */
typedef struct OptionPopupStruct_ {
  Widget popup;          /* the dialog's shell, null until created */
  void (*create)(void);  /* builds the dialog and sets popup */
  void (*update)(void);  /* loads the current settings into the fields */
  Boolean visible;       /* the dialog is popped up */
} OptionPopupStruct, *OptionPopup;

/*
 * options_cb_popup(w, option_popup, call_data):
 * Creates the dialog on first use; when it is up already nothing else
 * happens; otherwise fills it (update), places it next to the page view
 * and pops it up without a grab.
 * options_cb_popdown(w, option_popup, call_data):
 * Pops down the note popup, if it is up, and the dialog, if it is.
 */
ZQ_CALLBACK(options_cb_popup);
ZQ_CALLBACK(options_cb_popdown);

/*
 * options_cb_changeMenuLabel(entry, client_data, call_data):
 * The callback of the entries of a labelled option menu: puts the
 * entry's label on the menu button owning the menu (the entry's
 * parent's parent).  The choice is read back from that label.
 */
ZQ_CALLBACK(options_cb_changeMenuLabel);

/*
 * options_createLabeledMenu(name, parent, labelP, buttonP, menuP):
 * Creates in `parent` a managed label "<name>Label" and a managed menu
 * button "<name>Button" (both resizing to their text) and the button's
 * popup "menu" (an empty simple menu); stores the three widgets.
 */
void options_createLabeledMenu(const char *name, Widget parent, Widget *labelP,
                               Widget *buttonP, Widget *menuP);

/*
 * options_addMenuEntry(menu, name, label):
 * Adds to a labelled option menu an entry named `name`, showing `label`
 * (the name when null), with options_cb_changeMenuLabel as callback.
 * Returns the entry.
 */
Widget options_addMenuEntry(Widget menu, const char *name, const char *label);

/*
 * options_getMenuLabel(button): the label the menu button shows, owned
 * by the widget; "" when it has none.
 * options_setMenuLabel(button, label): shows `label` (null: nothing).
 */
const char *options_getMenuLabel(Widget button);
void options_setMenuLabel(Widget button, const char *label);

/*
 * options_createShell(name, controlP): a dialog's shell `name` (transient
 * for the main window, resizable) and in it its layout widget
 * "optionControl" (*controlP).  Returns the shell.
 * options_createSwitch(parent, name): a managed switch.
 * options_createButton(parent, name, proc, data): a managed button
 * calling proc(data), with its accelerators installed on `parent`.
 * options_setSqueezed(w, text): the text field shows `text` squeezed line
 * by line (text_squeezeLines).
 */
Widget options_createShell(const char *name, Widget *controlP);
Widget options_createSwitch(Widget parent, const char *name);
Widget options_createButton(Widget parent, const char *name, XtCallbackProc proc, XtPointer data);
void options_setSqueezed(Widget w, const char *text);

/*
 * options_realize(popup, control):
 * Realizes the dialog shell, gives it the natural size of its layout
 * widget `control` as minimum (maximum width unspecified) and makes the
 * window manager's close request reach ZQ_DeleteWindow.
 */
void options_realize(Widget popup, Widget control);

/*
 * options_textApply(w, changedP, stringP):
 * Replaces *stringP by a new copy (XtMalloc) of the text widget's text.
 * The former string is freed only when `changedP` is null or *changedP
 * is already True: a string still owned by the resource database is
 * left alone the first time.  Then *changedP (when given) becomes True.
 */
void options_textApply(Widget w, Boolean *changedP, char **stringP);

/*
 * options_setArg(argnP, argvP, resource, prefix, value):
 * *argnP = "<prefix>.<resource>:" ("<prefix><resource>:" when `resource`
 * starts with "*") and *argvP = a copy of `value` ("" for null); both
 * new strings (XtFree).
 */
void options_setArg(char **argnP, char **argvP, const char *resource, const char *prefix,
                    const char *value);

/*
 * options_save(n, specs, values):
 * options_saveFile on zq_user_defaults_file; a failure is shown in the
 * note popup.  Nothing happens for n == 0.
 */
void options_save(int n, char *const *specs, char *const *values);

/*
 * OptionSaveList: what a settings dialog's Save writes, in order.  It
 * starts with the version line; add() appends "ZQ.<resource>:" (or
 * "ZQ<resource>:" for a resource starting with "*") with a copy of
 * `value`, addFlag() "True" or "False" from a switch, addSqueezed() the
 * squeezed text of a text field.  save() writes them all to the user's
 * resource file (options_save); the strings go with the list.
 */
class OptionSaveList {
 public:
  OptionSaveList();
  ~OptionSaveList();
  OptionSaveList(const OptionSaveList &) = delete;
  OptionSaveList &operator=(const OptionSaveList &) = delete;
  void add(const char *resource, const char *value);
  void addFlag(const char *resource, Widget toggle);
  void addSqueezed(const char *resource, Widget text);
  void save() const;

 private:
  std::vector<char *> specs_, values_;
};

/*
 * options_applied(restart, redraw):
 * The end of every Apply: with `restart` and a document open, the
 * interpreter is stopped and the document reloaded; otherwise, with
 * `redraw`, the page view is set up and drawn anew.
 */
void options_applied(bool restart, bool redraw);

#endif
