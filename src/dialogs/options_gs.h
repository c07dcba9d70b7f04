/*
 * options_gs.h: the interpreter settings dialog "optiongsPopup".
 *
 * Switches for the safe working directory, safe mode and quiet mode;
 * fields for the interpreter program, its two device argument strings,
 * its extra arguments and the PDF scan and conversion commands.  Apply
 * restarts the interpreter only when something it is started with
 * changed; "System Defaults" fills the dialog with the built-in values.
 */
#ifndef ZQ_CONFIG_OPTIONS_GS_H
#define ZQ_CONFIG_OPTIONS_GS_H

#include "dialogs/options.h"

/* The dialog's record. */
extern OptionPopupStruct zq_options_gs_struct;
extern OptionPopup zq_options_gs;

/*
 * The names of the built-in interpreter and command settings that the
 * "System Defaults" button restores (their lines are taken from the
 * built-in resource set), NULL-terminated.
 */
extern const char *const intern_resources[];

/* options_gs_create(): builds, fills and realizes the dialog (once). */
void options_gs_create(void);

/* options_gs_setOptionsAtEntry(): fills the dialog from the settings. */
void options_gs_setOptionsAtEntry(void);

/* The Apply, Save and System Defaults buttons. */
ZQ_CALLBACK(options_gs_cb_apply);
ZQ_CALLBACK(options_gs_cb_save);
ZQ_CALLBACK(options_gs_cb_defaults);

/*
 * options_gs_change(w, stringP, oldP):
 * Squeezes the text of `w` (text_squeeze).  When it equals *stringP
 * it is dropped and 0 returned; otherwise *oldP receives the former
 * string (the caller frees it), *stringP the squeezed text, and 1 is
 * returned.
 */
int options_gs_change(Widget w, char **stringP, char **oldP);

#endif
