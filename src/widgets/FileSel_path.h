/*
 * FileSel_path.h: the display-free part of the file selection widget.
 *
 * Path buffers, the filter pattern list and its matcher, reading a
 * directory into the subdirectory and file lists, the menu description
 * format and the escaping of names for display.  Nothing here needs an X
 * display; strings are allocated with the toolkit allocator (XtMalloc),
 * like every string the widget keeps.
 *
 * Paths are held in buffers of FS_PATH_BUFSIZE bytes, so a path has at
 * most FS_PATH_MAXLEN characters.  Functions that could overflow a buffer
 * report it instead of cutting the path: a cut path may name another,
 * existing file.
 */
#ifndef ZQ_WIDGETS_FILESEL_PATH_H
#define ZQ_WIDGETS_FILESEL_PATH_H

#include <dirent.h>

#define FS_PATH_BUFSIZE 255
#define FS_PATH_MAXLEN (FS_PATH_BUFSIZE - 1)

/* Contents of one list: entry[0 .. num_of_entries-1] are owned strings;
 * an empty list keeps a null pointer in its first slot. */
typedef struct {
  char **entry;
  int num_of_entries;
} FSDir;

/* ---- path buffers (dst has FS_PATH_BUFSIZE bytes) ---- */

/* Copies src (null counts as "") into dst, which is always terminated.
 * Returns 1 when all of src fitted; 0 when it was longer than
 * FS_PATH_MAXLEN, dst then holds the first FS_PATH_MAXLEN characters and
 * must not be used as a path. */
int savestrcpy(char *dst, const char *src);

/* Appends src to dst with the same limit and result as savestrcpy. */
int savestrcat(char *dst, const char *src);

/* Appends "/" to s unless s is empty, already ends in "/", or is longer
 * than FS_PATH_BUFSIZE - 2 characters. */
void appendDirEndSeparator(char *s);

/* Replaces a leading "~" of s by the value of HOME.  Only a leading "~"
 * counts, so a backup name like "x.ps~" is left alone.  Without HOME, or
 * without a leading "~", s is unchanged.  Returns 0 (and leaves s
 * unchanged) when the result would be longer than FS_PATH_MAXLEN, else 1. */
int translateTildeInPath(char *s);

/* Splits path at its last "/": dir gets everything up to and including it,
 * file the rest.  Without a "/", dir is the whole path and file is empty.
 * dir and file have FS_PATH_BUFSIZE bytes; a path longer than
 * FS_PATH_MAXLEN is cut. */
void SplitPath(const char *path, char *dir, char *file);

/* dst = dir followed by file.  Returns 0 (dst then unusable) when the
 * result would be longer than FS_PATH_MAXLEN, else 1. */
int CombineToPath(char *dst, const char *dir, const char *file);

/* ---- the filter ---- */

/* Turns the text of the filter field into a comma-separated pattern list
 * for strwild: a leading "n" gets a blank in front, runs of white space
 * become one blank, every " no " becomes ",!" and every remaining blank a
 * comma ("no .*" -> ",!.*", "*.ps no .*" -> "*.ps,!.*").  Returns a new
 * string (XtFree it); null text counts as "". */
char *FSPatternList(const char *filter_text);

/* Matches name against a comma-separated pattern list.  A pattern may
 * start with "!", which turns exclusion on for it and every later pattern;
 * "*" stands for any run of characters, with the matcher's own rules (a
 * later piece is searched from the start of the name, and the last piece
 * must end the name at its first occurrence).  An empty pattern matches
 * every name.  Returns 0 for a null name, 1 for a null list; otherwise 1
 * when some including pattern matched and no excluding pattern did. */
int strwild(const char *name, const char *patterns);

/* ---- lists ---- */

/* Makes d an empty list with `slots` slots (XtMalloc). */
void FSDirInit(FSDir *d, int slots);

/* Adds a copy of name, doubling *alloc (and the array) when the count
 * plus one reaches it. */
void FSDirAdd(FSDir *d, int *alloc, const char *name);

/* Frees every entry; the list becomes empty (the array stays). */
void FSDirClear(FSDir *d);

/* Frees the entries and the array. */
void FSDirFree(FSDir *d);

/* Sorts the entries by byte value (strcmp). */
void FSDirSort(FSDir *d);

/* Reads every entry of the open directory dir (from its current
 * position) into the two lists, which are added to, not cleared: a
 * directory (stat follows links) whose name does not begin with "."
 * goes into sub, as does ".."; "." is skipped; everything else (files of
 * any kind, entries stat cannot read, hidden directories) goes into cur,
 * when patterns is null or strwild accepts the name.  Both lists are
 * sorted afterwards.  Names are looked up relative to dir itself, not to
 * the working directory. */
void FSReadDirectory(DIR *dir, const char *patterns, FSDir *sub, int *sub_alloc,
                     FSDir *cur, int *cur_alloc);

/* Fills top with the components of an absolute directory path: "/",
 * then every name between two separators ("/usr/local/" gives "/",
 * "usr", "local").  top is cleared first. */
void FSPathComponents(const char *dir, FSDir *top, int *top_alloc);

/* ---- text ---- */

/* Normalises a menu description: white space at the start and end of
 * every line is removed (so empty lines go), inside a line every run of
 * white space is reduced to its last character.  Returns a new string
 * (XtFree it), "" when nothing is left; null counts as "". */
char *FSNormalizeMenu(const char *description);

/* A name as it is shown in a list, one line per name: control characters
 * are written as C escapes ("\n", "\t", "\r", else "\ooo").  Returns a new
 * string (XtFree it). */
char *FSDisplayName(const char *name);

/* The label text and mark string that show the entries in a list:
 * every displayed name followed by a newline, and one blank per entry.
 * Both are new strings (XtFree them). */
void FSListText(const FSDir *d, char **label, char **marks);

#endif
