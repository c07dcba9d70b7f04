/*
 * stubs.cc: callbacks and actions whose modules do not exist yet.
 *
 * The main window and the action table name them so that every menu
 * entry, button and binding is wired; until their modules replace these
 * definitions they do nothing.  Two route text to standard error instead
 * of a window: messages of the viewer's own (NotePopupShowMessage) and,
 * in callbacks.cc, interpreter output (cb_appendInfoPopup).
 */
#include <cstdio>

#include "viewer/actions.h"
#include "viewer/callbacks.h"

#define INERT_CALLBACK(name) \
  void name(Widget, XtPointer, XtPointer) {}
#define INERT_ACTION(name) \
  void name(Widget, XEvent *, String *, Cardinal *) {}

INERT_CALLBACK(cb_openFile)
INERT_CALLBACK(cb_reopen)
INERT_CALLBACK(cb_savepos)
INERT_CALLBACK(cb_checkFile)
INERT_CALLBACK(cb_print)
INERT_CALLBACK(cb_save)
INERT_CALLBACK(cb_popupVersionPopup)
INERT_CALLBACK(cb_quitQuarnet)
INERT_CALLBACK(cb_handleDSC)
INERT_CALLBACK(cb_handleEOF)
INERT_CALLBACK(cb_antialias)
INERT_CALLBACK(cb_watchFile)
INERT_CALLBACK(cb_autoResize)
INERT_CALLBACK(cb_presentation)
INERT_CALLBACK(cb_setOrientation)
INERT_CALLBACK(cb_setScale)
INERT_CALLBACK(cb_setPagemedia)
INERT_CALLBACK(cb_destroyQuarnet)
INERT_CALLBACK(cb_adjustSlider)
INERT_CALLBACK(cb_pageAdjustNotify)
INERT_CALLBACK(cb_popdownPopup)
INERT_CALLBACK(cb_popdownNotePopup)
INERT_CALLBACK(cb_showTitle)
INERT_CALLBACK(cb_popdownInfoPopup)
INERT_CALLBACK(cb_resetInfoPopup)

INERT_ACTION(action_antialias)
INERT_ACTION(action_checkFile)
INERT_ACTION(action_shellConfigureNotify)
INERT_ACTION(action_deleteWindow)
INERT_ACTION(action_dismissPopup)
INERT_ACTION(action_handleDSC)
INERT_ACTION(magmenu_a_magMenu)
INERT_ACTION(miscmenu_a_miscMenu)
INERT_ACTION(action_movePage)
INERT_ACTION(action_open)
INERT_ACTION(action_panner)
INERT_ACTION(action_print)
INERT_ACTION(action_print_pos)
INERT_ACTION(action_quit)
INERT_ACTION(action_reopen)
INERT_ACTION(action_savepos)
INERT_ACTION(action_presentation)
INERT_ACTION(action_autoResize)
INERT_ACTION(action_save)
INERT_ACTION(action_setScale)
INERT_ACTION(action_setOrientation)
INERT_ACTION(action_setPagemedia)
INERT_ACTION(action_preferDialogPopupButton)
INERT_ACTION(action_preferConfirmPopupButton)
INERT_ACTION(action_watchFile)

void NotePopupShowMessage(const char *message) {
  if (!message) return;
  fprintf(stderr, "%s", message);
  fflush(stderr);
}

void misc_drawEyeGuide(Widget, int, int, int) {}
