/*
 * save_job.h: the pieces of saving and printing that need no display:
 * the name a save dialog offers, the command lines built from the print
 * and conversion settings, and the copy of a document (whole, or chosen
 * pages) into a file.
 *
 * Command settings are templates: their "%s" (or "%pdf" and "%ps") are
 * replaced as plain text, never used as printf formats, and every file
 * name inserted is one single-quoted shell word, so that no character of
 * a name (blank, quote, "$(...)", newline) changes what the shell runs.
 *
 * Strings returned as "a new string" are allocated with XtMalloc (the
 * same allocator as malloc) and released by the caller with XtFree.
 */
#ifndef ZQ_VIEWER_SAVE_JOB_H
#define ZQ_VIEWER_SAVE_JOB_H

#include <ctime>

/*
 * save_defaultPath(dir, name, mode, current_page, is_pdf):
 * The path the save dialog offers: the directory `dir` (as the file
 * selection normalised it, normally ending in "/"), the last component
 * of the presented document name `name`, and a suffix by the page
 * selection mode: 2 (marked pages) "_pages"; 4 (current page)
 * "_page_N" with N = current_page + 1 while 0 <= current_page <= 9998,
 * else "_page"; 1 none.  With a suffix, a PDF document's ".pdf" ending
 * becomes ".ps" (its pages are saved as PostScript).  When the three
 * together would not stay below 255 characters the directory alone is
 * offered.  Returns a new string.
 */
char *save_defaultPath(const char *dir, const char *name, int mode, int current_page,
                       int is_pdf);

/*
 * save_printCommandLine(print_command, filename):
 * The shell command that prints `filename`: every "%s" of the template
 * replaced by the quoted name (other "%" stay as they are); a template
 * without "%s" gets a blank and the quoted name appended.  Returns a new
 * string.
 */
char *save_printCommandLine(const char *print_command, const char *filename);

/*
 * save_convCommandLine(setting, pdf_name, ps_name, safer, argfile):
 * The command that turns the PDF file `pdf_name` into the PostScript
 * file `ps_name`.  When the setting holds both "%pdf" and "%ps", their
 * first occurrences receive the quoted names, in whatever order they
 * stand; otherwise its first "%s" receives the output name and its
 * second the PDF name (further "%" stay text).  Any "%" of the output
 * name is doubled first: the interpreter reads its output name as a
 * pattern.  When `safer` is set and the setting has no word beginning
 * with "-P" (doc_hasPathOption; the names do not count),
 * "-P- -dSAFER " is put after its first blank.  A given `argfile` (an
 * interpreter argument file holding the PDF password) is put after the
 * first blank as " @FILE"-style argument, before everything else, so
 * that it applies to the input.  A command without a blank gets
 * neither.  Returns a new string.
 */
char *save_convCommandLine(const char *setting, const char *pdf_name, const char *ps_name,
                           int safer, const char *argfile);

/*
 * save_sameFile(a, b): 1 when the files named `a` and `b` both exist and
 * are the same file (device and inode), else 0.  NULL names give 0.
 */
int save_sameFile(const char *a, const char *b);

/*
 * save_copyFile(save_filename, src_filename, pagelist, scanstyle,
 *               expect_mtime, protect, nprotect):
 * Writes the document `src_filename` to `save_filename`: the whole file
 * byte for byte when `pagelist` is NULL, else the pages it selects (one
 * character per page in display order, "*" selected), from a fresh scan
 * of the file made without any conversion.
 *
 * The source is opened first.  A destination that is the source itself
 * or one of the `nprotect` files of `protect` (NULL entries skipped) is
 * refused.  The copy is written to a new file in the destination's
 * directory and renamed over the destination only when every write, the
 * flush and the close succeeded; the destination keeps its permissions
 * when it existed (one the user may not write to is refused), a new one
 * gets those of the file creation mask.  On
 * any failure nothing is left behind and an existing destination is
 * unchanged.  A destination that is a symbolic link stands for the file
 * it points to, which is written (beside it, in its directory) and the
 * link kept.  A destination with more than one hard link is overwritten
 * in place from the complete copy, so that every name shows the new
 * text; when that write fails the destination may be damaged and the
 * error names the copy, which is then kept.
 *
 * With a selection the scan must find exactly strlen(pagelist) pages,
 * and when `expect_mtime` is not 0 the source's modification time must
 * still be `expect_mtime`: a selection made for another state of the
 * file fails with "Failed to scan file %s\n".
 *
 * Returns NULL on success, else a new string describing the first
 * failure ("Cannot open file NAME: reason", "Cannot write file NAME:
 * reason", "Cannot read file NAME: reason", "Cannot close file %s\n",
 * "Failed to scan file %s\n", or the refusal).
 */
char *save_copyFile(const char *save_filename, const char *src_filename, const char *pagelist,
                    int scanstyle, time_t expect_mtime, const char *const *protect,
                    int nprotect);

/*
 * save_writeArgFile(password):
 * An interpreter argument "file" holding the one argument that gives
 * `password` for a PDF file, so that the password never shows on a
 * command line: a pipe of this process (doc_argumentPipe), so nothing
 * with the password outlives the process, even when it is killed.
 * Returns its name as a new string (malloc), or NULL when `password` is
 * NULL or the pipe cannot be made.  The caller hands the name to
 * save_dropArgFile once the job is over, then frees it.
 */
char *save_writeArgFile(const char *password);
void save_dropArgFile(const char *argfile);

/* Text of the refusal to write over a file being read: one "%s". */
extern const char save_refuseFormat[];

#endif
