/*
 * misc_file.h: opening, reloading and watching the document file.
 *
 * These make a named file the current document, offer the open dialog,
 * reload the current file, compare its modification time on request, when
 * the main window is mapped and periodically while file watching is on,
 * and quote file names for shell command lines.  Every path that changes
 * what is shown ends in show_page().
 *
 * The name "-" stands for the standard input: it is never opened, tested
 * or canonicalised here, zq_psfile stays NULL for it and the interpreter
 * reads the viewer's own standard input.  Error texts are allocated with
 * XtMalloc and freed by the caller.
 */
#ifndef ZQ_VIEWER_MISC_FILE_H
#define ZQ_VIEWER_MISC_FILE_H

#include <cstdio>

#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "base/text.h" /* quote_filename */
#include "widgets/xaw.h"

/* Directory of the last file chosen in the open dialog (XtMalloc'ed);
   NULL until then. */
extern char *open_directory;

/*
 * misc_openFile(name, fpP):
 * Opens `name` (NULL counts as "") for reading.  Returns NULL on success
 * (the stream through `fpP`, or closed again when `fpP` is NULL; no
 * stream for "-") or an error text: "Invalid file: %s" for a name that
 * cannot be a document (missing, a directory, empty), else the open
 * failure with the system's reason.
 */
char *misc_openFile(const char *name, FILE **fpP);

/* misc_testFile(name): misc_openFile(name, NULL). */
char *misc_testFile(const char *name);

/*
 * misc_changeFile(name):
 * Makes `name` (NULL counts as "") the current file, trying `name`.ps and
 * then `name`.pdf when the plain name is no usable file, and using its
 * canonical absolute form.  On success the file name variables, zq_psfile
 * and mtime are updated, the previous document's temporary copies
 * (uncompressed file, PDF description) are removed and NULL is returned;
 * on failure nothing changes and the error text is returned.
 */
char *misc_changeFile(const char *name);

/*
 * close_file(file, name):
 * Closes `file` (NULL is accepted).  NULL on success, else the text
 * "Cannot close file %s\n" with `name`.
 */
char *close_file(FILE *file, const char *name);

/*
 * check_file(mode):
 * 1 when the current file's modification time differs from mtime (until
 * the file is reloaded), -1 when there is no file name or the file cannot
 * be reached (the user is told "Unable to access file '%s'"), 0
 * otherwise, also for "-".  `mode` selects nothing.
 */
int check_file(int mode);

/*
 * watch_file(client_data, id):
 * The file watch.  Called by its own timer (client data 1) while
 * watchFile is on, it reloads a file whose modification time changed and
 * lies before the current second (a file still being written is left to
 * settle).  Always re-arms the timer for watchFileFrequency ms while
 * watchFile is on and removes it otherwise.
 */
void watch_file(XtPointer client_data, XtIntervalId *id);

/*
 * Callbacks:
 *   cb_openFile      pops up the open dialog (the file selection popup);
 *   cb_doOpenFile    its "Open File" button: opens the chosen file, or
 *                    rescans the directory and stays up when the file is
 *                    not usable;
 *   cb_reopen        reloads the current file, staying on its page;
 *   cb_checkFile     client data: 1 check, 2 update, 3 watch (all the
 *                    same): reloads the file when it changed on disk;
 *   cb_watchFile     client data non-zero toggles watchFile; (re)starts
 *                    or stops the watch timer, sets the menu check mark.
 * cb_openFile, cb_reopen, cb_checkFile and cb_watchFile are declared in
 * callbacks.h.
 */
ZQ_CALLBACK(cb_doOpenFile);

/*
 * Actions (declared in actions.h):
 *   ZQ_Open()           action_open: the open dialog;
 *   ZQ_Reopen()         action_reopen: reload, while a file is open;
 *   ZQ_CheckFile(word)  action_checkFile: "date" checks, "version"
 *                       updates; other words and counts do nothing;
 *   ZQ_WatchFile()      action_watchFile: toggles file watching.
 */

#endif
