/*
 * options_fs.h: the file selection settings dialog "optionfsPopup".
 *
 * Fields for the scratch directory, the initial directory of the save
 * dialogs, and the file selection widget's default filter, filter list
 * and directory list.  Apply hands them to the file selection widget.
 */
#ifndef ZQ_CONFIG_OPTIONS_FS_H
#define ZQ_CONFIG_OPTIONS_FS_H

#include "dialogs/options.h"

/* The dialog's record. */
extern OptionPopupStruct zq_options_fs_struct;
extern OptionPopup zq_options_fs;

/* options_fs_create(): builds, fills and realizes the dialog (once). */
void options_fs_create(void);

/* options_fs_setOptionsAtEntry(): fills the dialog from the settings. */
void options_fs_setOptionsAtEntry(void);

/* The Apply and Save buttons. */
ZQ_CALLBACK(options_fs_cb_apply);
ZQ_CALLBACK(options_fs_cb_save);

#endif
