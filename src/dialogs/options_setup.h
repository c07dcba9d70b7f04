/*
 * options_setup.h: the setup dialog "optionsetupPopup".
 *
 * The viewer's own habits and lists: confirmation of printing, reverse
 * scrolling, the eye guide, automatic centring, the backing pixmap, the
 * title style and quit confirmation, the print command, the physical
 * screen size, and the texts of the miscellaneous menu, the magnifier
 * menu, the paper sizes and the scales.  Applying a changed list
 * rebuilds the menus made from it at once.
 */
#ifndef ZQ_CONFIG_OPTIONS_SETUP_H
#define ZQ_CONFIG_OPTIONS_SETUP_H

#include "dialogs/options.h"

/* The dialog's record. */
extern OptionPopupStruct zq_options_setup_struct;
extern OptionPopup zq_options_setup;

/* options_setup_create(): builds, fills and realizes the dialog (once). */
void options_setup_create(void);

/* options_setup_setOptionsAtEntry(): fills the dialog from the settings. */
void options_setup_setOptionsAtEntry(void);

/* The Apply and Save buttons. */
ZQ_CALLBACK(options_setup_cb_apply);
ZQ_CALLBACK(options_setup_cb_save);

/*
 * options_setup_screenResourceName(name):
 * The resource name the screen size is saved under, into `name` (256
 * bytes): the display's own "screenSize_HOST_D_S", or "screenSize" when
 * no host is known.
 */
void options_setup_screenResourceName(char *name);

#endif
