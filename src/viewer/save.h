/*
 * save.h: saving and printing the document, all of it or chosen pages,
 * and the positioning command file.
 *
 * Saving and printing are one job, a SaveData record carried out by
 * save_saveFile(): an optional conversion of a PDF document to
 * PostScript in a background job, an optional copy (the whole file or
 * the selected pages re-assembled from the document structure), and an
 * optional print command.  The page selection is the one of the page
 * marks (get_pagelist); the save dialog is the file selection popup, the
 * print and positioning dialogs the shared dialog popup.
 *
 * Saving never harms the document being read: the copy is written beside
 * the destination and renamed into place when complete, a destination
 * that is the document, its uncompressed copy or its PDF description is
 * refused, and an existing destination is replaced only after the user
 * confirmed it.  Temporary files of a job are removed on every path.
 */
#ifndef ZQ_VIEWER_SAVE_H
#define ZQ_VIEWER_SAVE_H

#include <ctime>

#include "viewer/actions.h"
#include "viewer/callbacks.h"
#include "widgets/xaw.h"

/*
 * One save or print job.  The five strings belong to the record.
 */
typedef struct SaveDataStruct_ {
  char *save_fn;       /* destination; NULL: a temporary file when a copy is needed */
  char *src_fn;        /* the file the document is read from */
  char *conv_fn;       /* PostScript made from a PDF document; NULL until converting */
  char *pagelist;      /* one character per page, '*' included; NULL: the whole file */
  char *print_cmd;     /* print command template; NULL when not printing */
  int convert;          /* convert the PDF document to PostScript first */
  int save_to_file;     /* write a copy (to save_fn, or to a temporary file) */
  int save_to_printer;  /* run the print command on the result */
  int print_kills_file; /* the print command removes the file itself */
  int scanstyle;        /* SCANSTYLE_* bits for scanning the input again */
  /* Checks of the job's input, kept with it while a conversion runs. */
  time_t src_mtime;     /* modification time the selection was made for; 0: none */
  char *argfile;       /* interpreter argument file with the PDF password, or NULL;
                           removed with the record */
  char *conv_cmd;      /* the conversion command, for its failure message */
  int save_fn_is_tmp;   /* save_fn was made by the job: remove it when it fails */
} *SaveData;

/* Page selection modes of the save and print dialogs in progress
   (PAGELIST_* as resolved by get_pagelist). */
extern int zq_save_mode;
extern int zq_print_mode;

/* Directory of the last successful choice in the save dialog (XtMalloc),
   NULL at start. */
extern char *save_directory;

/* save_allocSaveData(): a new record, every field zero or NULL.
   save_freeSaveData(sd): frees its strings and the record; NULL is fine. */
SaveData save_allocSaveData(void);
void save_freeSaveData(SaveData sd);

/*
 * save_saveFile(sd):
 * Carries out (or, when a PDF must be converted first, starts) the job
 * and takes ownership of `sd`.  Returns NULL or an error text (XtMalloc,
 * the caller shows and frees it).  A conversion goes on in the
 * background; its errors are shown when it ends.
 */
char *save_saveFile(SaveData sd);

/*
 * save_copyToFile(save_filename, src_filename, pagelist, scanstyle):
 * Writes the whole file, or the pages `pagelist` selects, to
 * `save_filename` (see save_copyFile in save_job.h), refusing the
 * viewer's own document files as destination.  NULL or an error text.
 */
char *save_copyToFile(const char *save_filename, const char *src_filename,
                     const char *pagelist, int scanstyle);

/*
 * print_file(print_command, print_filename):
 * Runs the print command (save_printCommandLine) through the shell and
 * waits for it.  NULL, or "Printing via\n '%s'\nfailed." with the
 * command line when it ends with a nonzero status.
 */
char *print_file(const char *print_command, const char *print_filename);

/*
 * save_forkPDFToPSConversion(sd): starts the conversion of sd->src_fn to
 * sd->conv_fn as a background job named after the file; the job goes on
 * in save_forkPDFToPSConversionDone.  Returns NULL, or an error text
 * when the job could not be started (sd is then freed).
 * save_forkPDFToPSConversionDone(sd, type): PROCESS_ENDED, the conversion
 * succeeded (the job continues); PROCESS_FAILED, it failed (the user is
 * told) or PROCESS_KILLED, it was stopped: nothing is written or printed
 * and the job's files are removed.
 */
char *save_forkPDFToPSConversion(SaveData sd);
void save_forkPDFToPSConversionDone(XtPointer client_data, int type);

/* The dialogs.  cb_save, cb_print: client data the page selection mode
   (1 whole document, 6 marked pages or else the current one). */
/* cb_save and cb_print are declared in callbacks.h. */
ZQ_CALLBACK(cb_doSave);      /* client data 1: "Save as PDF", 0: save */
ZQ_CALLBACK(cb_print_pos);   /* the positioning command dialog */
ZQ_CALLBACK(cb_doPrint);     /* call data: the print command, or NULL for the dialog's */
ZQ_CALLBACK(cb_cancelPrint); /* takes the note and the dialog down */
ZQ_CALLBACK(cb_doPrintPos);  /* appends the dialog's text to the position file */

/* action_save (ZQ_Save), action_print (ZQ_Print), action_print_pos
   (ZQ_PrintPos) are declared in actions.h. */

extern int zq_print_kills_file; /* remove the file once printed */

#endif
