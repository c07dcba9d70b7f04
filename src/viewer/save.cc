/*
 * save.cc: save and print jobs, the save, print and positioning dialogs
 * and their actions.
 */
#include "viewer/save.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/error.h"
#include "base/file.h"
#include "settings/main_resources.h"
#include "settings/session.h"
#include "widgets/widgets_misc.h"
#include "settings/cmdline.h"
#include "jobs/process.h"
#include "settings/resource.h"
#include "document/doc_misc.h"
#include "document/ps.h"
#include "viewer/confirm.h"
#include "viewer/dialog.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/page_params.h"
#include "viewer/popup.h"
#include "viewer/save_job.h"
#include "widgets/FileSel.h"

int zq_print_kills_file = 0;

int zq_save_mode = 0;
int zq_print_mode = 0;
char *save_directory = nullptr;

namespace {

const char CANNOT_CREATE_TMP[] = "Cannot create temporary file!";
const char NOTHING_SAVED[] = "No page is marked:\nnothing was saved.";
const char NOTHING_PRINTED[] = "No page is marked:\nnothing was printed.";
const char REPLACE_QUESTION[] = "exists already. Replace it ?";
const char REPLACE_LABEL[] = "Replace";

std::string execFailed(const char *command) {
  return std::string("Execution of\n") + (command ? command : "") + "\nfailed.";
}

/* A temporary file in the scratch directory named after the document
 * `name` as it is presented, with ".pdf" turned into ".ps". */
char *tmpFileFor(const char *name) {
  char *copy = XtNewString(name ? name : "");
  file_getUsefulName(copy);
  file_pdfname2psname(copy);
  char *tmp = file_getTmpFilename(nullptr, copy, nullptr);
  XtFree(copy);
  return tmp;
}

/* The copy with the viewer's own document files protected. */
char *copyProtected(const char *save_fn, const char *src_fn, const char *pagelist,
                    int scanstyle, time_t expect_mtime) {
  const char *protect[] = {zq_filename, zq_filename_unc, zq_filename_dsc};
  return save_copyFile(save_fn, src_fn, pagelist, scanstyle, expect_mtime, protect, 3);
}

/* Whether `path` would be refused as a destination. */
bool isProtected(const char *path) {
  const char *protect[] = {zq_filename, zq_filename_unc, zq_filename_dsc};
  for (const char *p : protect)
    if (p && save_sameFile(path, p)) return true;
  return false;
}

/* The file the document is read from and the modification time its page
 * selection belongs to. */
void setSource(SaveData sd) {
  sd->src_fn = XtNewString(zq_filename_unc ? zq_filename_unc : zq_filename);
  if (!zq_filename_unc) {
    sd->src_mtime = mtime;
  } else {
    /* The uncompressed copy is the viewer's own and only changes with a
     * reload. */
    struct stat st;
    if (stat(sd->src_fn, &st) == 0) sd->src_mtime = st.st_mtime;
  }
}

/* Whether the converted file holds PostScript with pages.  The pages
 * are looked for even while the structure is ignored for viewing (the
 * setting may have been switched while the conversion ran): ignoring it
 * would find none and take a good conversion for a failed one. */
bool conversionGavePages(const char *conv_fn, int scanstyle) {
  FILE *f = fopen(conv_fn, "r");
  if (!f) return false;
  Document d = nullptr;
  doc_scanFile(&f, &d, conv_fn, conv_fn, nullptr, nullptr, nullptr, nullptr,
               scanstyle & ~SCANSTYLE_IGNORE_DSC, zq_gs_safeDir, nullptr);
  bool ok = d && d->numpages > 0;
  psfree(d);
  if (f) fclose(f);
  return ok;
}

void showAndFree(char *error) {
  if (!error) return;
  NotePopupShowMessage(error);
  XtFree(error);
}

/* The destination waiting for the user's consent to be replaced. */
std::string pending_path;
int pending_as_pdf = 0;

void doSave(const std::string &path, int as_pdf);

void cb_confirmReplace(Widget w, XtPointer, XtPointer) {
  cb_popdownConfirmPopup(w, nullptr, nullptr);
  std::string path = pending_path;
  pending_path.clear();
  if (!path.empty()) doSave(path, pending_as_pdf);
}

void cb_cancelReplace(Widget w, XtPointer, XtPointer) {
  pending_path.clear();
  cb_popdownConfirmPopup(w, nullptr, nullptr);
}

void askReplace(const std::string &path, int as_pdf) {
  pending_path = path;
  pending_as_pdf = as_pdf;
  ConfirmPopupSetMessage("1", nullptr);
  ConfirmPopupSetMessage("2", path.c_str());
  ConfirmPopupSetMessage("3", REPLACE_QUESTION);
  ConfirmPopupSetButton(1, cb_confirmReplace);
  ConfirmPopupSetButton(2, cb_cancelReplace);
  ConfirmPopupSetInitialButton(2);
  /* The popup is made afresh for each use with the label of quitting. */
  if (confirmpopup)
    if (Widget done = XtNameToWidget(confirmpopup, "*done"))
      XtVaSetValues(done, XtNlabel, REPLACE_LABEL, nullptr);
  cb_popupConfirmPopup(toplevel, nullptr, nullptr);
}

void doSave(const std::string &path, int as_pdf) {
  XtFree(save_directory);
  save_directory = file_getDirOfPath(path.c_str());
  char *pagelist = get_pagelist(&zq_save_mode);
  if (zq_save_mode == PAGELIST_NONE || !zq_filename) {
    /* The marks went while the dialog was up. */
    XtPopdown(FileSel_popup);
    NotePopupShowMessage(NOTHING_SAVED);
    return;
  }
  SaveData sd = save_allocSaveData();
  sd->save_fn = newString(path);
  setSource(sd);
  sd->pagelist = pagelist ? XtNewString(pagelist) : nullptr;
  sd->convert = zq_filename_dsc && !as_pdf;
  sd->save_to_file = 1;
  sd->print_kills_file = zq_print_kills_file;
  sd->scanstyle = zq_scanstyle;
  char *error = save_saveFile(sd);
  if (error)
    showAndFree(error);
  else
    XtPopdown(FileSel_popup);
  XtFree(pagelist);
}

/* Button 1 of the print dialog: the command is the dialog's text. */
void cb_printFromDialog(Widget w, XtPointer, XtPointer) { cb_doPrint(w, nullptr, nullptr); }

}  // namespace

/*----------------------------------------------------------------------
 * Job records
 */

SaveData save_allocSaveData(void) {
  return reinterpret_cast<SaveData>(XtCalloc(1, sizeof(struct SaveDataStruct_)));
}

void save_freeSaveData(SaveData sd) {
  if (!sd) return;
  save_dropArgFile(sd->argfile);
  XtFree(sd->save_fn);
  XtFree(sd->src_fn);
  XtFree(sd->conv_fn);
  XtFree(sd->pagelist);
  XtFree(sd->print_cmd);
  XtFree(sd->argfile);
  XtFree(sd->conv_cmd);
  XtFree(reinterpret_cast<char *>(sd));
}

/*----------------------------------------------------------------------
 * The job
 */

char *save_saveFile(SaveData sd) {
  if (!sd) return nullptr;
  if (!sd->save_fn && !sd->print_cmd && sd->save_to_file) {
    save_freeSaveData(sd);
    return nullptr;
  }

  if (sd->convert && !sd->conv_fn) {
    if (sd->pagelist && sd->src_mtime) {
      /* The selection belongs to the file as it was shown. */
      struct stat st;
      if (stat(sd->src_fn, &st) != 0 || st.st_mtime != sd->src_mtime) {
        std::string e = std::string("Failed to scan file ") + sd->src_fn + "\n";
        save_freeSaveData(sd);
        return newString(e);
      }
    }
    sd->conv_fn = tmpFileFor(sd->save_fn ? sd->save_fn : sd->src_fn);
    if (zq_pdf_password && sd->conv_fn) {
      sd->argfile = save_writeArgFile(zq_pdf_password);
      if (!sd->argfile) {
        unlink(sd->conv_fn);
        XtFree(sd->conv_fn);
        sd->conv_fn = nullptr;
      }
    }
    if (!sd->conv_fn) {
      save_freeSaveData(sd);
      return XtNewString(CANNOT_CREATE_TMP);
    }
    return save_forkPDFToPSConversion(sd);
  }

  char *error = nullptr;
  if (sd->conv_fn && !conversionGavePages(sd->conv_fn, sd->scanstyle))
    error = newString(execFailed(sd->conv_cmd));

  const char *file = sd->conv_fn ? sd->conv_fn : sd->src_fn;
  if (!error && sd->save_to_file) {
    if (!sd->save_fn) {
      sd->save_fn = tmpFileFor(sd->src_fn);
      sd->save_fn_is_tmp = 1;
    }
    if (sd->save_fn) {
      error = copyProtected(sd->save_fn, file, sd->pagelist, sd->scanstyle,
                            file == sd->src_fn ? sd->src_mtime : 0);
      file = sd->save_fn;
    } else {
      error = XtNewString(CANNOT_CREATE_TMP);
    }
  }
  bool removed = false;
  if (!error && sd->save_to_printer) {
    error = print_file(sd->print_cmd, file);
    if (file != sd->src_fn && !sd->print_kills_file) unlink(file);
    removed = true;
  }
  if (error && sd->save_fn_is_tmp && !removed) unlink(sd->save_fn);
  if (sd->conv_fn) unlink(sd->conv_fn);
  save_freeSaveData(sd);
  return error;
}

char *save_copyToFile(const char *save_filename, const char *src_filename,
                     const char *pagelist, int scanstyle) {
  return copyProtected(save_filename, src_filename, pagelist, scanstyle, 0);
}

char *print_file(const char *print_command, const char *print_filename) {
  char *command = save_printCommandLine(print_command, print_filename);
  int status = system(command);
  char *error = nullptr;
  if (status != 0) error = newString(std::string("Printing via\n '") + command + "'\nfailed.");
  XtFree(command);
  return error;
}

/*----------------------------------------------------------------------
 * Conversion of PDF to PostScript in the background
 */

char *save_forkPDFToPSConversion(SaveData sd) {
  std::string name = file_locateFilename(sd->src_fn);
  name += " conversion";
  if (name.size() > 255) name.resize(255);

  /* The job may run in the interpreter's safe directory. */
  std::string pdf = zq_gs_safeDir ? absoluteName(sd->src_fn) : sd->src_fn;
  std::string ps = zq_gs_safeDir ? absoluteName(sd->conv_fn) : sd->conv_fn;
  std::string arg;
  if (sd->argfile) arg = zq_gs_safeDir ? absoluteName(sd->argfile) : sd->argfile;
  sd->conv_cmd = save_convCommandLine(zq_gs_cmd_conv_pdf, pdf.c_str(), ps.c_str(), zq_gs_safer,
                                      sd->argfile ? arg.c_str() : nullptr);
  ProcessData pd = process_fork(name.c_str(), sd->conv_cmd, save_forkPDFToPSConversionDone,
                                reinterpret_cast<XtPointer>(sd));
  if (!pd) {
    std::string e = execFailed(sd->conv_cmd);
    unlink(sd->conv_fn);
    save_freeSaveData(sd);
    return newString(e);
  }
  return nullptr;
}

void save_forkPDFToPSConversionDone(XtPointer client_data, int type) {
  SaveData sd = reinterpret_cast<SaveData>(client_data);
  if (!sd) return;
  if (type == PROCESS_ENDED) {
    showAndFree(save_saveFile(sd));
  } else if (type == PROCESS_FAILED) {
    /* Nothing of a failed conversion is copied or printed. */
    NotePopupShowMessage(execFailed(sd->conv_cmd).c_str());
    if (sd->conv_fn) unlink(sd->conv_fn);
    save_freeSaveData(sd);
  } else {
    if (sd->conv_fn) unlink(sd->conv_fn);
    save_freeSaveData(sd);
  }
}

/*----------------------------------------------------------------------
 * The save dialog
 */

void cb_save(Widget w, XtPointer client_data, XtPointer) {
  if (!zq_filename || !FileSel || !FileSel_popup) return;
  Widget button2 = XtNameToWidget(FileSel, "button2");
  zq_save_mode = static_cast<int>(reinterpret_cast<long>(client_data));
  XtFree(get_pagelist(&zq_save_mode));
  if (zq_save_mode == PAGELIST_NONE) return;

  const char *dir = save_directory ? save_directory
                    : app_res.default_save_dir ? app_res.default_save_dir
                                               : ".";
  XawFileSelectionSetPath(FileSel, const_cast<char *>(dir));
  XawFileSelectionScan(FileSel, 1);
  std::string shown = XawFileSelectionGetPath(FileSel);

  const bool is_pdf = zq_filename_dsc != nullptr;
  const char *label;
  if (zq_save_mode == PAGELIST_MARKED)
    label = saveMarkedPagesLabel;
  else if (zq_save_mode == PAGELIST_CURRENT)
    label = saveCurrentPageLabel;
  else
    label = saveDocumentLabel;
  /* Button 3 may have served another dialog.  An existing one is taken
   * over rather than made afresh: a button destroyed in this callback is
   * only gone at its end, and a new one of the same name would be the one
   * the layout cannot find. */
  if (zq_save_mode == PAGELIST_ALL && is_pdf) {
    Widget b3 = XtNameToWidget(FileSel, "button3");
    if (!b3) {
      XawFileSelectionAddButton(FileSel, 3, nullptr, nullptr);
      b3 = XtNameToWidget(FileSel, "button3");
    }
    if (b3) {
      XtVaSetValues(b3, XtNlabel, saveAsPDFLabel, nullptr);
      XtRemoveAllCallbacks(b3, XtNcallback);
      XtAddCallback(b3, XtNcallback, cb_doSave, reinterpret_cast<XtPointer>(1L));
    }
  } else {
    XawFileSelectionRemoveButton(FileSel, 3);
  }
  char *path = save_defaultPath(shown.c_str(), zq_filename_raw, zq_save_mode, current_page,
                                is_pdf);
  XawFileSelectionSetPath(FileSel, path);
  XtFree(path);

  XtVaSetValues(FileSel_popup, XtNtitle, "Save", nullptr);
  if (button2) {
    XtVaSetValues(button2, XtNlabel, label, nullptr);
    XtRemoveAllCallbacks(button2, XtNcallback);
    XtAddCallback(button2, XtNcallback, cb_doSave, nullptr);
  }
  XawFileSelectionPreferButton(FileSel, 2);
  popup_positionPopup(FileSel_popup, viewFrame, POPUP_AT_OFFSET, 4, 4);
  cb_popupPopup(w, FileSel_popup, nullptr);
}

void cb_doSave(Widget, XtPointer client_data, XtPointer) {
  if (!FileSel) return;
  /* A name without a directory is one of the directory shown, not of
   * the one zq was started in. */
  char *got = XawFileSelectionGetChosenPath(FileSel);
  std::string path = got;
  XtFree(got);
  /* "" is what the widget gives for a path it cannot hold: no choice. */
  if (path.empty()) return;
  if (file_fileIsDir(path.c_str())) {
    XawFileSelectionScan(FileSel, 1);
    return;
  }
  cb_popdownNotePopup(nullptr, nullptr, nullptr);
  const int as_pdf = client_data != nullptr;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (isProtected(path.c_str())) {
      std::string msg;
      for (const char *p = save_refuseFormat; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
          msg += path;
          ++p;
        } else {
          msg += *p;
        }
      }
      NotePopupShowMessage(msg.c_str());
      return;
    }
    askReplace(path, as_pdf);
    return;
  }
  doSave(path, as_pdf);
}

/*----------------------------------------------------------------------
 * Printing
 */

void cb_print(Widget w, XtPointer client_data, XtPointer) {
  if (!zq_filename) return;
  zq_print_mode = static_cast<int>(reinterpret_cast<long>(client_data));
  XtFree(get_pagelist(&zq_print_mode));
  if (zq_print_mode == PAGELIST_NONE) return;
  if (app_res.confirm_print) {
    DialogPopupSetPrompt("Print Command:");
    DialogPopupSetMessage(zq_print_mode == PAGELIST_MARKED    ? "Print Marked Pages"
                          : zq_print_mode == PAGELIST_CURRENT ? "Print Current Page"
                                                              : "Print Document");
    DialogPopupSetButton(1, "Print", cb_printFromDialog);
    DialogPopupSetButton(2, nullptr, cb_cancelPrint);
    DialogPopupSetText(zq_print_command ? zq_print_command : "");
    cb_popupDialogPopup(w, nullptr, nullptr);
  } else {
    cb_doPrint(w, nullptr, zq_print_command);
  }
}

void cb_doPrint(Widget w, XtPointer, XtPointer call_data) {
  const char *given = static_cast<const char *>(call_data);
  if (!given) {
    /* A text too long for the dialog has been reported; the dialog stays. */
    given = DialogPopupGetText();
    if (!given) return;
  }
  std::string command = given;
  cb_popdownNotePopup(nullptr, nullptr, nullptr);
  char *pagelist = get_pagelist(&zq_print_mode);
  if (zq_print_mode == PAGELIST_NONE || !zq_filename) {
    cb_popdownDialogPopup(w, nullptr, nullptr);
    NotePopupShowMessage(NOTHING_PRINTED);
    return;
  }
  SaveData sd = save_allocSaveData();
  setSource(sd);
  sd->pagelist = pagelist ? XtNewString(pagelist) : nullptr;
  sd->print_cmd = newString(command);
  sd->convert = zq_filename_dsc != nullptr;
  sd->save_to_file = zq_print_kills_file || pagelist;
  sd->save_to_printer = 1;
  sd->print_kills_file = zq_print_kills_file;
  sd->scanstyle = zq_scanstyle;
  char *error = save_saveFile(sd);
  if (error)
    showAndFree(error);
  else
    cb_popdownDialogPopup(w, nullptr, nullptr);
  XtFree(pagelist);
}

void cb_cancelPrint(Widget w, XtPointer, XtPointer) {
  cb_popdownNotePopup(w, nullptr, nullptr);
  cb_popdownDialogPopup(w, nullptr, nullptr);
}

/*----------------------------------------------------------------------
 * The positioning command
 */

void cb_print_pos(Widget w, XtPointer client_data, XtPointer) {
  if (!zq_filename) return;
  zq_print_mode = static_cast<int>(reinterpret_cast<long>(client_data));
  XtFree(get_pagelist(&zq_print_mode));
  DialogPopupSetMessage(putTexCommandLabel);
  DialogPopupSetPrompt(texCommandLabel);
  DialogPopupSetButton(1, "Save", cb_doPrintPos);
  DialogPopupSetButton(2, nullptr, cb_cancelPrint);
  char text[48];
  snprintf(text, sizeof text, "\\PutAtPos(%i,%i){%s}", last_psx, last_psy, "");
  DialogPopupSetText(text);
  cb_popupDialogPopup(w, nullptr, nullptr);
}

void cb_doPrintPos(Widget w, XtPointer, XtPointer) {
  const char *text = DialogPopupGetText();
  if (!text) return; /* too long: reported, the dialog stays */
  std::string line = text;
  FILE *f = fopen(zq_savepos_filename, "a");
  if (!f) return;
  bool ok = fprintf(f, "%s\n", line.c_str()) >= 0;
  ok = fclose(f) == 0 && ok;
  if (!ok) {
    /* Appending can fail on a full disk: the command was not recorded. */
    char *e = open_fail_error(errno, "Cannot write file", zq_savepos_filename, 0);
    if (e) NotePopupShowMessage(e);
    free(e);
    return;
  }
  cb_popdownNotePopup(w, nullptr, nullptr);
  cb_popdownDialogPopup(w, nullptr, nullptr);
}

/*----------------------------------------------------------------------
 * Actions
 */

namespace {

/* The word of a ZQ_Save or ZQ_Print binding as a mode, when its menu
 * entry allows it; 0 otherwise. */
int modeOfParams(String *params, Cardinal *num_params, Widget marked_entry, Widget all_entry) {
  if (!num_params || *num_params < 1 || !params || !params[0]) return 0;
  if (!strcmp(params[0], "marked")) return marked_entry && XtIsSensitive(marked_entry) ? 6 : 0;
  if (!strcmp(params[0], "all")) return all_entry && XtIsSensitive(all_entry) ? 1 : 0;
  return 0;
}

}  // namespace

void action_save(Widget w, XEvent *, String *params, Cardinal *num_params) {
  int mode = modeOfParams(params, num_params, saveMarkedEntry, saveAllEntry);
  if (mode) cb_save(w, reinterpret_cast<XtPointer>(static_cast<long>(mode)), nullptr);
}

void action_print(Widget w, XEvent *, String *params, Cardinal *num_params) {
  int mode = modeOfParams(params, num_params, printMarkedEntry, printAllEntry);
  if (mode) cb_print(w, reinterpret_cast<XtPointer>(static_cast<long>(mode)), nullptr);
}

void action_print_pos(Widget w, XEvent *, String *, Cardinal *) {
  cb_print_pos(w, nullptr, nullptr);
}
