/*
 * misc_file.h: opening the document file and noticing that it changed.
 *
 * These are the file services show_page() relies on: making a named file
 * the current document and comparing its modification time.  The name
 * "-" stands for the standard input: it is never opened, tested or
 * canonicalised here.  Error texts are allocated with XtMalloc and freed
 * by the caller.
 */
#ifndef ZQ_VIEWER_MISC_FILE_H
#define ZQ_VIEWER_MISC_FILE_H

#include <cstdio>

/*
 * misc_openFile(name, fpP):
 * Opens `name` for reading.  Returns NULL on success (the stream through
 * `fpP`, or closed again when `fpP` is NULL; no stream for "-") or an
 * error text: "Invalid file: %s" for a name that cannot be a document,
 * else the open failure with the system's reason.
 */
char *misc_openFile(const char *name, FILE **fpP);

/* misc_testFile(name): misc_openFile(name, NULL). */
char *misc_testFile(const char *name);

/*
 * misc_changeFile(name):
 * Makes `name` the current file, trying `name`.ps and `name`.pdf when the
 * plain name is no usable file, and using its canonical absolute form.
 * On success the file name variables, zq_psfile and mtime are updated,
 * the previous temporary copies are removed and NULL is returned; on
 * failure the current file stays and the error text is returned.
 */
char *misc_changeFile(const char *name);

/*
 * close_file(file, name):
 * Closes `file` (NULL is accepted).  NULL on success, else the text
 * "Cannot close file %s\n".
 */
char *close_file(FILE *file, const char *name);

/*
 * check_file(mode):
 * 1 when the current file's modification time differs from mtime, -1
 * when there is no file name or the file cannot be reached (the user is
 * told), 0 otherwise (also for "-").  `mode` selects nothing.
 */
int check_file(int mode);

#endif
