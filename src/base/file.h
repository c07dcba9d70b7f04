/*
 * file.h: file name services, temporary files and the interpreter's safe
 * working directory.
 *
 * Free of X: the document model links these too.  Strings returned as "a
 * new string" are allocated with malloc and released by the caller with
 * free (XtFree does the same).  No function here keeps a pointer to its
 * arguments.
 */
#ifndef ZQ_CONFIG_FILE_H
#define ZQ_CONFIG_FILE_H

#include <string>

/* Process-wide state of temporary files and the safe working directory. */

/*
 * The directory the interpreter is started in when "safe dir" is on.
 * Points at a constant or at a buffer owned by start-up; never freed.
 */
extern const char *zq_safe_gs_workdir;

/* 1 when this process created zq_safe_gs_workdir and must remove it. */
extern int zq_safe_gs_tempdir;

/*
 * The scratch directory for temporary files, with a trailing "/".
 * "/tmp/" until start-up sets it from the scratchDir setting; not owned.
 */
extern const char *zq_scratch_dir;

/*
 * clean_safe_tempdir():
 * When this process created the safe working directory, changes the
 * working directory to "/" and removes that (empty) directory.  Safe to
 * call more than once and on every exit path, including fatal ones.
 */
void clean_safe_tempdir(void);

/* File names. */

/*
 * file_getDirOfPath(path):
 * Returns a new string holding `path` up to and including its last "/";
 * a path without "/" is copied whole.  NULL gives NULL.
 */
char *file_getDirOfPath(const char *path);

/*
 * file_locateFilename(path):
 * Returns a pointer into `path` just after its last "/", or `path` itself
 * when it has none (borrowed).  NULL gives NULL.
 */
char *file_locateFilename(char *path);
const char *file_locateFilename(const char *path);

/*
 * file_getTmpFilename(baseDirectory, baseFilename, filed):
 * Creates a new, empty file readable and writable by its owner only, named
 * "<dir>/zq_<base>_<ext>.XXXXXX" with mkstemp.  <dir> is `baseDirectory`
 * up to its last "/", or the scratch directory when `baseDirectory` is
 * NULL or has no "/".  <base> and <ext> come from the last component of
 * `baseFilename` (NULL means "."), split at its last period and cut to 23
 * characters together; every byte outside [A-Za-z0-9._+-] becomes "_", so
 * the name never carries quotes, blanks or control characters of a
 * document's name.  A leading "~" of the result is expanded.
 * Returns the name as a new string, or NULL when the name does not fit in
 * 255 characters or the file cannot be created (errno tells why).  When
 * `filed` is given it receives the open descriptor (the caller closes
 * it); otherwise the file is closed.
 */
char *file_getTmpFilename(const char *baseDirectory, const char *baseFilename,
                          int *filed);

/*
 * file_translateTildeInPath(path, size):
 * Replaces a leading "~" (the whole path "~" or a path starting with "~/")
 * by the value of HOME, in place within the `size` bytes of `path`.  The
 * path stays unchanged when HOME is unset, for "~user" forms, and when the
 * expanded path would not be shorter than size - 1.  Returns `path`.
 */
char *file_translateTildeInPath(char *path, int size);

/*
 * file_fileIsDir(path):
 * 1 when `path` ends with "/", when the character after its last "/" is
 * white space, or when it names a directory; else 0 (also for NULL).
 */
int file_fileIsDir(const char *path);

/*
 * file_fileIsNotUseful(path):
 * 1 when `path` cannot serve as a resource or document file: NULL (errno
 * EINVAL), stat fails (errno from stat), a directory (errno EISDIR) or
 * empty (errno ENODATA); else 0 with errno untouched.
 */
int file_fileIsNotUseful(const char *path);

/*
 * file_pdfname2psname(name):
 * When `name` ends in ".pdf" (any case), replaces that ending by ".ps" in
 * place.  Returns `name`.
 */
char *file_pdfname2psname(char *name);

/*
 * file_getUsefulName(name):
 * Turns a document's file name into the name it is shown and saved under,
 * in place: a last suffix starting with ".gz", ".bz2" or ".z" (any case) is
 * dropped, one starting with ".ps" or ".pdf" is cut to that length, any
 * other is kept.  Only the last path component is looked at; a component
 * that is only a suffix stays.  Returns `name`.
 */
char *file_getUsefulName(char *name);

/*
 * absoluteName(name):
 * `name` as an absolute path (the working directory in front of a
 * relative one), for commands that run in another directory.  Null gives
 * "".
 */
std::string absoluteName(const char *name);

/*
 * file_readAll(path, data, st, limit):
 * Appends the whole of the regular file `path` to *data and fills *st.
 * Reading stops once more than `limit` bytes are in (the caller sees the
 * size).  False with errno set when the file cannot be opened or read or
 * is not a regular file (EISDIR, EINVAL).
 */
bool file_readAll(const std::string &path, std::string *data, struct stat *st,
                  size_t limit = static_cast<size_t>(-1));

/*
 * file_writeAll(fd, data):
 * Writes all of `data` to the descriptor `fd`, going on after signals and
 * short writes.  False with errno set when a write fails.
 */
bool file_writeAll(int fd, const std::string &data);

/*
 * file_writeReplacing(path, data, mode):
 * Writes `data` to a new file beside `path` with permissions `mode`,
 * flushes it to disk and renames it over `path`, then flushes the
 * directory: a reader sees the old file or the new one, never a part.
 * False with errno set on any failure; `path` is then untouched and the
 * new file gone.
 */
bool file_writeReplacing(const std::string &path, const std::string &data, mode_t mode);

#endif
