/*
 * options_file.h: the rewrite of the user's resource file that the
 * settings dialogs' Save buttons do.
 *
 * The file is rewritten in place: every line is copied, the first line of
 * each saved resource gets its new value in the column the old one began,
 * resources not yet in the file are appended.  The new contents go to a
 * temporary file in the same directory that replaces the file by
 * renaming, so the file is either rewritten completely or left as it was.
 */
#ifndef ZQ_SETTINGS_OPTIONS_FILE_H
#define ZQ_SETTINGS_OPTIONS_FILE_H

#include <cstdio>

/*
 * options_readline(file, lineP):
 * Reads one logical line of a resource file: a physical line of any
 * length, joined with the following ones while it ends in an odd number
 * of backslashes before its newline.  The line keeps its newlines and
 * backslashes.  *lineP is a malloc'ed buffer reused from call to call
 * (null at first; the caller frees it).  Returns *lineP, or null at the
 * end of the file or on a read error (ferror tells which).
 */
char *options_readline(FILE *file, char **lineP);

/*
 * options_writeline(file, spec, value):
 * Writes the resource `spec` (ending in a colon, possibly followed by
 * the blanks and tabs that set the value column; else the column is 24)
 * with `value`: each line of the value padded to the value column,
 * lines joined by "\n" and a backslash-newline, trailing empty lines
 * left out.  Backslashes are doubled and a leading blank or tab of the
 * value escaped, so that the resource database reads back each line's
 * text unchanged (continuation lines keep the padding before their
 * text, which the list settings trim).  Returns 0, or -1 when writing
 * failed.
 */
int options_writeline(FILE *file, const char *spec, const char *value);

/*
 * options_saveFile(filename, n, specs, values):
 * Rewrites the resource file `filename` with the n resources (see the
 * top of this file).  A later line for a resource already replaced is
 * dropped (the database would keep the last one); resources not found
 * are appended after an empty line, the last one first.  A symbolic link
 * is rewritten at its target, and an existing file keeps its permission
 * bits; a new file is readable and writable by its owner only.  Every
 * write is checked and the temporary file synced before the rename; on
 * any failure it is removed and `filename` is untouched.  A file that
 * exists but cannot be read is a failure too.  The arrays are not
 * changed.
 * Returns null, or the message for the user (XtFree).
 */
char *options_saveFile(const char *filename, int n, char *const *specs, char *const *values);

#endif
