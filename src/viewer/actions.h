/*
 * actions.h: the viewer's actions, registered with the toolkit under the
 * names ZQ_* and bound by the translation tables of the settings.
 *
 * All take the standard Xt action arguments.  Page navigation, page marks
 * and the page list are implemented in actions.cc; the actions of
 * opening, saving, printing, scaling, panning, menus and dialogs are
 * defined by their modules.
 */
#ifndef ZQ_VIEWER_ACTIONS_H
#define ZQ_VIEWER_ACTIONS_H

#include "widgets/callback.h"
#include "widgets/xaw.h"


/* The action table: 30 entries, for XtAppAddActions. */
extern XtActionsRec main_actions[];
extern const Cardinal main_num_actions;

/* Navigation, marks and the page list. */
ZQ_ACTION(action_page);        /* ZQ_Page(step, ...) */
ZQ_ACTION(action_otherPage);   /* ZQ_OtherPage(): double click turns pages */
ZQ_ACTION(action_setPageMark); /* ZQ_SetPageMark(pages, change) */
ZQ_ACTION(action_toc);         /* ZQ_Toc(word [, lines]) */
ZQ_ACTION(action_eraseLocator);/* ZQ_EraseLocator() */
ZQ_ACTION(action_menuPopdown); /* ZQ_MenuPopdown(): unset the menu button */

/* Defined by other modules. */
ZQ_ACTION(action_antialias);
ZQ_ACTION(action_checkFile);
ZQ_ACTION(action_shellConfigureNotify);
ZQ_ACTION(action_deleteWindow);
ZQ_ACTION(action_dismissPopup);
ZQ_ACTION(action_handleDSC);
ZQ_ACTION(action_movePage);
ZQ_ACTION(action_open);
ZQ_ACTION(action_panner);
ZQ_ACTION(action_print);
ZQ_ACTION(action_print_pos);
ZQ_ACTION(action_quit);
ZQ_ACTION(action_reopen);
ZQ_ACTION(action_savepos);
ZQ_ACTION(action_presentation);
ZQ_ACTION(action_autoResize);
ZQ_ACTION(action_save);
ZQ_ACTION(action_setScale);
ZQ_ACTION(action_setOrientation);
ZQ_ACTION(action_setPagemedia);
ZQ_ACTION(action_preferDialogPopupButton);
ZQ_ACTION(action_preferConfirmPopupButton);
ZQ_ACTION(action_watchFile);

#endif
