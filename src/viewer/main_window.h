/*
 * main_window.h: the widget tree of the main window.
 *
 * The control panel "control" (a layout widget under the top-level shell)
 * holds the menus, the optional buttons, the page list with its
 * scrollbar, the panner and the page view with the page widget "page".
 * Which of the optional widgets exist is decided by the control panel's
 * layout string: a widget is made only when its name occurs in it; its
 * show_ flag tells the rest of the viewer whether it exists.  Everything
 * is created before the shell is realized; the panel's children are
 * managed together in one call (main_manageControl).
 */
#ifndef ZQ_VIEWER_MAIN_WINDOW_H
#define ZQ_VIEWER_MAIN_WINDOW_H

#include "widgets/xaw.h"

/* The control panel and its menus. */
extern Widget main_control;
extern Widget fileButton, fileMenu, openEntry, reopenEntry, saveposEntry, updateEntry,
    printAllEntry, printMarkedEntry, saveAllEntry, saveMarkedEntry, copyrightEntry, quitEntry;
extern Widget stateButton, stateMenu, stopEntry, dscEntry, eofEntry, antialiasEntry,
    watchFileEntry, sizeEntry, optionzqEntry, optiongsEntry, optionfsEntry, optionsetupEntry,
    presentationEntry;
extern Widget pageButton, pageMenu, nextEntry, redisplayEntry, prevEntry, centerEntry,
    currentEntry, oddEntry, evenEntry, unmarkEntry;
extern Widget orientationButton, orientationMenu, autoOrientEntry, portraitEntry,
    landscapeEntry, upsidedownEntry, seascapeEntry, swapEntry;
extern Widget pagemediaButton, processButton, processMenu, scaleButton, scaleMenu;
extern Widget *scaleEntry; /* one per entry of zq_scales */

/* The optional buttons, and whether each exists. */
extern Widget w_nextPage, w_prevPage, w_toggleCurrentPage, w_toggleEvenPages,
    w_toggleOddPages, w_unmarkAllPages, w_printMarkedPages, w_printAllPages,
    w_saveMarkedPages, w_saveAllPages, w_openFile, w_autoResize, w_showThisPage,
    w_updateFile, w_checkFile;
extern int show_nextPage, show_prevPage, show_toggleCurrentPage, show_toggleEvenPages,
    show_toggleOddPages, show_unmarkAllPages, show_printMarkedPages, show_printAllPages,
    show_saveMarkedPages, show_saveAllPages, show_openFile, show_autoResize,
    show_showThisPage, show_updateFile, show_checkFile;

/* Labels, panner, page list and page view. */
extern Widget titlebutton, datebutton, locator;
extern int show_title, show_date, show_locator, show_panner;
extern Widget pannerFrame, panner, slider;
extern Widget newtocFrame, newtocClip, newtocControl, newtoc, newtocScroll;
extern Widget viewFrame, viewClip, viewControl, page;
extern int num_quarnets; /* live page widgets */

/* The file selection popup and copies of its settings. */
extern Widget FileSel;
extern char *zq_filters, *zq_dirs, *zq_filter;

/* One record of a menu table (main_createMenu). */
struct menu_entry {
  Widget *widgetP;         /* where the created widget is stored, or NULL */
  const char *name;        /* widget name; NULL ends the table */
  XtCallbackProc callback; /* or NULL */
  XtPointer client_data;
};

/*
 * main_createMenu(table, children, count):
 * Creates the menu button of the first record as a child of main_control
 * and appends it to children[*count]; the popup "menu" of the second
 * record under it; then one entry per further record ("line" is a
 * separator and stores nothing).  `children` holds at most 50 widgets.
 */
void main_createMenu(const menu_entry *table, Widget *children, Cardinal *count);

/*
 * main_createScaleMenu():
 * The popup "menu" of scaleButton with one entry per scale of zq_scales
 * (a separator before the first ordinary scale); fills scaleEntry.
 */
void main_createScaleMenu(void);

/*
 * main_setResolutions(query):
 * Computes zq_real_xdpi/ydpi (the values that show a page at its physical
 * size) and zq_pixel_xdpi/ydpi from the screen size in millimetres
 * (asked anew when `query` is nonzero) and the screen's pixels (those of
 * the first Xinerama screen when the millimetres look like one monitor's,
 * or as the xinerama setting says).
 */
void main_setResolutions(int query);

/*
 * main_createMainWindow():
 * Builds the control panel and everything in it (start-up step 16),
 * ending with the page widget and its callbacks.  The children of the
 * control panel are collected for main_manageControl().
 */
void main_createMainWindow(void);

/*
 * main_manageControl():
 * Manages the collected children of the control panel in one call and
 * the panel itself (start-up step 21, before the shell is realized).
 */
void main_manageControl(void);

/*
 * main_createFileSelection():
 * The file selection popup "fileSelPopup" (after the shell is realized)
 * and the final adjustments of the optional buttons and the locator
 * (start-up step 22).
 */
void main_createFileSelection(void);

extern Widget FileSel_popup;   /* made on first use */
extern Widget *pagemediaEntry; /* one per paper size */

#endif
