/*
 * reopen.h: opening documents where the user left them.
 *
 * When a document is closed (the viewer ends, another file is opened, a
 * presentation viewer is started for it) its page, scale and orientation
 * are written to the list of last_read.h; when it is opened again and is
 * still the same file (same size and modification time), it is shown as
 * it was left.  The standard input is never remembered; a compressed or
 * PDF document is remembered by the name it was opened by, never by its
 * temporary copy.  Nothing happens while the setting rememberPage is off.
 */
#ifndef ZQ_VIEWER_REOPEN_H
#define ZQ_VIEWER_REOPEN_H

/*
 * reopen_rememberShown():
 * Records the page, scale and orientation of the document shown, unless
 * there is none, it is the standard input, or its file changed since it
 * was loaded.
 */
void reopen_rememberShown(void);

/*
 * reopen_recallAtStart(pageP):
 * For the document named on the command line: when it is remembered,
 * puts its page into *pageP (unless --page was given) and makes its scale
 * and orientation the chosen ones (unless a scale or an orientation was
 * given on the command line).  Call before the first page is shown.
 */
void reopen_recallAtStart(int *pageP);

/*
 * reopen_recallOnOpen(pageP):
 * The same for a document just opened through the open dialog, after its
 * set-up and before its orientation and scale are applied.
 */
void reopen_recallOnOpen(int *pageP);

#endif
