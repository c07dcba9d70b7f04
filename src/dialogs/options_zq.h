/*
 * options_zq.h: the viewer settings dialog "optionzqPopup".
 *
 * Switches for antialiasing, automatic resizing, landscape swap, use of
 * the document structure, end-of-file comments and the file watch;
 * labelled menus for scale, scale base, paper size, fallback paper size,
 * orientation, fallback orientation and the info window's verbosity; a
 * field for the arbitrary magnification.  Apply puts the fields into
 * force (restarting the interpreter when scanning or rendering changed),
 * Save writes them to the user's resource file, Dismiss pops down.
 */
#ifndef ZQ_CONFIG_OPTIONS_ZQ_H
#define ZQ_CONFIG_OPTIONS_ZQ_H

#include "dialogs/options.h"

/* The dialog's record. */
extern OptionPopupStruct zq_options_zq_struct;
extern OptionPopup zq_options_zq;

/*
 * Resource values of the orientation and verbosity labels, in the order
 * of the label arrays orientations and popupVerb (resource.h).
 */
extern const char *const orientationsExtern[5];
extern const char *const popupVerbExtern[4];

/* options_zq_create(): builds, fills and realizes the dialog (once). */
void options_zq_create(void);

/*
 * options_zq_setOptionsAtEntry(): fills the dialog from the settings in
 * force, dropping choices that were not applied.
 */
void options_zq_setOptionsAtEntry(void);

/* The Apply and Save buttons. */
ZQ_CALLBACK(options_zq_cb_apply);
ZQ_CALLBACK(options_zq_cb_save);

/*
 * options_zq_createScaleMenus(), options_zq_createMediaMenus():
 * (Re)build the scale and scale base menus from zq_scales, and the paper
 * size and fallback paper size menus from zq_medias, after those lists
 * changed.  Nothing happens before the dialog exists.
 */
void options_zq_createScaleMenus(void);
void options_zq_createMediaMenus(void);

/*
 * options_zq_getScales(baseP, scaleP):
 * The scale base chosen on the dialog's button (its number among the
 * base entries of zq_scales) and the scale (its index in zq_scales);
 * -1 for a label that names none.
 */
void options_zq_getScales(int *baseP, int *scaleP);

/*
 * orientation2extern(label):
 * The resource value of an orientation label: "Automatic" for the
 * automatic label, the word of orientationsExtern for an orientation
 * label, else the label itself.  Borrowed.
 */
const char *orientation2extern(const char *label);

#endif
