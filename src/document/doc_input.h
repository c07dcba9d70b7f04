/*
 * doc_input.h: compressed and PDF input, turned into PostScript that the
 * DSC scanner understands.
 *
 * Free of X.  psscan() decides which of these steps a file needs before
 * the DSC scanner (ps.h) reads it; the viewer only supplies a DocScanEnv
 * and builds the PDF scan command with doc_pdfScanCommand().
 *
 * No outside command sees the viewer's working directory change or the
 * password on its command line:
 *  - uncompressing runs "gzip -dc NAME" or "bzip2 -dc NAME" directly
 *    (fork and execvp, no shell), its output on the temporary file;
 *  - the PDF scan command comes from a setting and is run by "sh -c" with
 *    every file name single-quoted; it runs in the safe working directory
 *    (changed in the child only), with its standard error captured in a
 *    temporary file that is read for the interpreter's password messages;
 *  - a known PDF password reaches the interpreter through an argument file
 *    ("@FILE", mode 0600) that is removed as soon as the command ends.
 */
#ifndef ZQ_DOCUMENT_DOC_INPUT_H
#define ZQ_DOCUMENT_DOC_INPUT_H

#include <cstdio>

#include "document/ps.h"

/*
 * What the conversions need from the viewer.  The viewer fills one before
 * each scan:
 *   pdf_password    = zq_pdf_password (NULL when none is known);
 *   message         = a function showing its text in the message popup
 *                     (NotePopupShowMessage); NULL prints the text on
 *                     standard error;
 *   password_needed = a function that sets zq_infoSkipErrors to 1 and calls
 *                     cb_askPassword; NULL does nothing;
 *   client          = passed to both functions.
 * The safe working directory is zq_safe_gs_workdir (base/file.h).
 */
struct DocScanEnv {
  const char *pdf_password;
  void (*message)(const char *text, void *client);
  void (*password_needed)(void *client);
  void *client;
};

/*
 * The built-in "gsCmdScanPDF" setting: the interpreter's PDF-to-DSC
 * procedure.  The scan does its work itself when the command is this one
 * (doc_pdfScanIsBuiltin).
 */
#define DOC_PDF_SCAN_COMMAND \
  "gs -dNODISPLAY -dQUIET -sPDFname=%s -sDSCname=%s %s pdf2dsc.ps -c quit"

/*
 * doc_pdfScanIsBuiltin(command):
 * Whether `command` is doc_pdfScanCommand(DOC_PDF_SCAN_COMMAND, safer)
 * for either value of safer.  0 for NULL.
 */
int doc_pdfScanIsBuiltin(const char *command);

/*
 * doc_pdfScanCommand(setting, safer):
 * The PDF scan command for the "gsCmdScanPDF" setting.  A setting with a
 * word beginning with "-P" (doc_hasPathOption) is taken as it is; file
 * names that merely contain "-P" do not count.  Otherwise, directly after its first
 * blank, "-P- -dSAFER -dDELAYSAFER " is inserted when `safer` is set and
 * "-dNOSAFER " when it is not (the interpreter is safe by default, so
 * leaving the option out would not switch it off).  A setting without a
 * blank is copied unchanged.
 * Returns a malloc'ed string the caller frees; NULL for a NULL setting.
 */
char *doc_pdfScanCommand(const char *setting, int safer);

/*
 * doc_argumentPipe(text):
 * Hands `text` (interpreter argument file contents, e.g. a PDF password
 * argument) to a child without a file: `text` is written into a pipe whose
 * read end this process keeps open (close-on-exec), and the name under
 * which a child of this process opens that read end, "/proc/PID/fd/N", is
 * returned (malloc'ed), to be given as "@NAME".  Nothing outlives this
 * process, and the pipe is empty once the child has read it.  NULL when
 * the pipe cannot be made or `text` does not fit into it.
 *
 * doc_closeArgumentPipe(name):
 * Closes the read end behind a name doc_argumentPipe returned; does
 * nothing for NULL or any other name.  The name stays the caller's.
 */
char *doc_argumentPipe(const char *text);
void doc_closeArgumentPipe(const char *name);

/*
 * doc_passwordArgFile(password):
 * doc_argumentPipe of the one argument "-sPDFPassword=PASSWORD", written
 * as the interpreter reads argument files: bare, or in double quotes with
 * '"' escaped when it has white space (a backslash stays as it is).  NULL
 * for a NULL password or when the pipe cannot be made.
 */
char *doc_passwordArgFile(const char *password);

/*
 * doc_hasPathOption(command):
 * Whether `command` has a word beginning with "-P" (an interpreter path
 * option), which means the command chose its own safety options.  File
 * names that merely contain "-P" do not count.
 */
int doc_hasPathOption(const char *command);

/*
 * doc_inputIsCompressed(file):
 * Reads the first three bytes of `file` and rewinds it.  Returns 'z' for
 * compress (1F 9D) or gzip (1F 8B) data, 'b' for bzip2 ("BZh"), 0 for
 * anything else, also for files shorter than three bytes.
 */
int doc_inputIsCompressed(FILE *file);

/*
 * doc_uncompressInput(fileP, filename, filename_raw, kind, env):
 * Uncompresses the file `filename` (compressed as doc_inputIsCompressed
 * said) into a new temporary file named after `filename_raw`.
 * On success replaces *fileP (closing it) by a stream on the temporary
 * file and returns its malloc'ed name.  On failure shows "Cannot create
 * temporary file!" or "Execution of\n%s\nfailed." (with the command)
 * through `env`, removes the temporary file, leaves *fileP alone and
 * returns NULL.
 */
char *doc_uncompressInput(FILE **fileP, const char *filename, const char *filename_raw,
                          int kind, const DocScanEnv *env);

/*
 * doc_scanPdfInput(fileP, filename, filename_raw, filename_dscP,
 *                  cmd_scan_pdf, scanstyle, zq_gs_safeDir, env):
 * Turns the PDF file `filename` (open as *fileP) into a DSC description
 * and scans the description.
 *
 * When `cmd_scan_pdf` is the built-in command (doc_pdfScanIsBuiltin), the
 * description is first made without the interpreter (pdf_scan.h); only
 * when that declines (an encrypted or damaged file, anything unusual) is
 * the command run.  Any other command is always run.
 *
 * The command is a template: when it holds both "%pdf" and "%dsc" they are
 * replaced by the quoted PDF and description names and no password is
 * passed; otherwise its first three "%s" are the PDF name, the
 * description name and the password parameter (" @NAME" of a
 * doc_argumentPipe when a password is known, else empty).  With
 * `zq_gs_safeDir` set the command runs in zq_safe_gs_workdir, and relative
 * names are made absolute first (in the description too).
 *
 * The interpreter signals a missing or wrong password and unreadable input
 * only in its messages and by a description without pages, so both are
 * checked whatever its exit status: a password message calls
 * env->password_needed without a further message; any other failure shows
 * "Execution of\n%s\nfailed." with the command.  "Chdir to DIR failed"
 * (also checked when the command is not needed: the pages are drawn
 * there) and "Cannot create temporary file!" report the other failures.
 *
 * On success *fileP (closed) is replaced by a stream on the description,
 * its malloc'ed name is stored through filename_dscP (without it the file
 * is removed at once, the stream still reads it) and the document is
 * returned.  On
 * failure the description is removed, *fileP stays and NULL is returned.
 */
Document doc_scanPdfInput(FILE **fileP, const char *filename, const char *filename_raw,
                          char **filename_dscP, const char *cmd_scan_pdf, int scanstyle,
                          int zq_gs_safeDir, const DocScanEnv *env);

/*
 * psscan(fileP, filename, filename_raw, filename_dscP, cmd_scan_pdf,
 *        filename_uncP, cmd_uncompress, scanstyle, zq_gs_safeDir, env):
 * Scans the open document *fileP (positioned anywhere; it is rewound):
 * compressed data is uncompressed first, PDF converted, then the result
 * is read by ps_scanDSC.
 *
 * `filename` is the name the file was opened under, `filename_raw` the
 * name temporary files are named after.  When `cmd_uncompress` is not
 * NULL, gzip, compress and bzip2 data is first uncompressed into a
 * temporary file; when `cmd_scan_pdf` is not NULL, a PDF file is turned
 * into a DSC description by that command (doc_input.h).  Then *fileP is
 * replaced by a stream on the temporary file (the old stream is closed),
 * and the temporary file's name is stored, as a malloc'ed string the
 * caller frees, through `filename_uncP` or `filename_dscP` (either may be
 * NULL).  `env` supplies what those steps need from the viewer (password,
 * safe directory, message and password callbacks); NULL means none.
 * `zq_gs_safeDir` set runs the PDF command in env->safe_workdir.
 *
 * `scanstyle` holds SCANSTYLE_* bits.
 *
 * Returns the document (the caller frees it with psfree), or NULL for an
 * empty file ("Warning: empty file." on standard error), a file that is
 * neither DSC PostScript nor convertible, SCANSTYLE_IGNORE_DSC, or a
 * failed conversion (reported through env).  Memory exhaustion ends the
 * program (ps_dynMemExhaust).
 */
Document psscan(FILE **fileP, const char *filename, const char *filename_raw,
                char **filename_dscP, const char *cmd_scan_pdf, char **filename_uncP,
                const char *cmd_uncompress, int scanstyle, int zq_gs_safeDir,
                const DocScanEnv *env = nullptr);


#endif
