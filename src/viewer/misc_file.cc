/*
 * misc_file.cc: opening, reloading and watching the document file.
 */
#include "viewer/misc_file.h"

#include "viewer/find.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/error.h"
#include "base/file.h"
#include "settings/session.h"
#include "settings/main_resources.h"
#include "settings/resource.h"
#include "pageview/Quarnet.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/popup.h"
#include "widgets/widgets_misc.h"
#include "widgets/FileSel.h"

char *open_directory = nullptr;

namespace {

// The pending file-watch timer, 0 when none.
XtIntervalId watch_timer = 0;

// An XtMalloc'ed copy of a malloc'ed text (the error module allocates
// with malloc; the viewer's callers free with XtFree).
char *toXtString(char *text) {
  if (!text) return nullptr;
  char *copy = XtNewString(text);
  free(text);
  return copy;
}

char *formatError(const char *format, const char *arg) {
  size_t n = strlen(format) + strlen(arg ? arg : "") + 1;
  char *text = XtMalloc(static_cast<Cardinal>(n));
  snprintf(text, n, format, arg ? arg : "");
  return text;
}

bool isStdin(const char *name) { return name && !strcmp(name, "-"); }

// Removes a temporary copy of the document and forgets its name.
void removeTemporary(char **name) {
  if (!*name) return;
  unlink(*name);
  XtFree(*name);
  *name = nullptr;
}

intptr_t clientInt(XtPointer p) { return reinterpret_cast<intptr_t>(p); }

}  // namespace

/*----------------------------------------------------------------------
 * Opening
 */

char *misc_openFile(const char *name, FILE **fpP) {
  if (!name) name = "";
  if (fpP) *fpP = nullptr;
  if (isStdin(name)) return nullptr;
  if (file_fileIsNotUseful(name)) return formatError("Invalid file: %s", name);
  FILE *fp = fopen(name, "r");
  if (!fp) return toXtString(open_fail_error(errno, "Cannot open file", name, 0));
  if (fpP)
    *fpP = fp;
  else
    fclose(fp);
  return nullptr;
}

char *misc_testFile(const char *name) { return misc_openFile(name, nullptr); }

char *misc_changeFile(const char *name) {
  if (!name) name = "";
  char *p = XtMalloc(static_cast<Cardinal>(strlen(name) + 5));
  strcpy(p, name);
  if (!isStdin(p)) {
    if (file_fileIsNotUseful(p)) {
      strcat(p, ".ps");
      if (file_fileIsNotUseful(p)) {
        strcpy(p, name);
        strcat(p, ".pdf");
        if (file_fileIsNotUseful(p)) strcpy(p, name);
      }
    }
    if (char *canonical = canonicalize_file_name(p)) {
      XtFree(p);
      p = XtNewString(canonical);
      free(canonical);
    }
  }

  // The scan that follows may run outside commands (gzip, bzip2, the PDF
  // conversion); none of them may inherit the X connection.
  if (zq_display) {
    const int xfd = ConnectionNumber(zq_display);
    fcntl(xfd, F_SETFD, fcntl(xfd, F_GETFD) | FD_CLOEXEC);
  }

  FILE *fp = nullptr;
  if (char *error = misc_openFile(p, &fp)) {
    XtFree(p);
    return error;
  }

  find_documentChanged();
  XtFree(zq_filename_old);
  XtFree(zq_filename_raw);
  zq_filename_old = zq_filename;
  removeTemporary(&zq_filename_dsc);
  removeTemporary(&zq_filename_unc);
  // The page widget may still hold queued sections of the old stream;
  // they must be dropped before the stream goes.  An interpreter that has
  // read everything may stay: a reload with the same header keeps it.
  if (zq_psfile && page) {
    Boolean input_empty = True;
    QuarnetState(page, nullptr, nullptr, &input_empty);
    if (!input_empty) QuarnetDisableInterpreter(page);
  }
  if (zq_psfile) fclose(zq_psfile);
  zq_filename = XtNewString(p);
  zq_filename_raw = file_getUsefulName(XtNewString(p));
  zq_psfile = fp;
  if (!isStdin(p)) {
    struct stat sbuf;
    if (fp && fstat(fileno(fp), &sbuf) == 0) mtime = sbuf.st_mtime;
  }
  XtFree(p);
  return nullptr;
}

char *close_file(FILE *file, const char *name) {
  if (!file) return nullptr;
  if (fclose(file) != 0) return formatError("Cannot close file %s\n", name);
  return nullptr;
}

int check_file(int /*mode*/) {
  if (!zq_filename) return -1;
  if (isStdin(zq_filename)) return 0;
  struct stat sbuf;
  if (stat(zq_filename, &sbuf) != 0) {
    char *text = formatError("Unable to access file '%s'\n", zq_filename);
    NotePopupShowMessage(text);
    XtFree(text);
    return -1;
  }
  return sbuf.st_mtime != mtime ? 1 : 0;
}

/*----------------------------------------------------------------------
 * Shell words
 */

/*----------------------------------------------------------------------
 * The open dialog
 */

void cb_openFile(Widget, XtPointer, XtPointer) {
  if (!FileSel || !FileSel_popup) return;
  Widget button = XtNameToWidget(FileSel, "button2");
  XawFileSelectionRemoveButton(FileSel, 3);
  XtVaSetValues(FileSel_popup, XtNtitle, openFileLabel, nullptr);
  if (button) {
    XtVaSetValues(button, XtNlabel, openFileLabel, nullptr);
    XtRemoveAllCallbacks(button, XtNcallback);
    XtAddCallback(button, XtNcallback, cb_doOpenFile, nullptr);
  }
  XawFileSelectionSetPath(FileSel, const_cast<char *>(open_directory ? open_directory : "."));
  XawFileSelectionScan(FileSel, 1);
  XawFileSelectionPreferButton(FileSel, 2);
  popup_positionPopup(FileSel_popup, viewFrame, POPUP_AT_OFFSET, 4, 4);
  cb_popupPopup(nullptr, FileSel_popup, nullptr);
}

void cb_doOpenFile(Widget, XtPointer, XtPointer) {
  if (!FileSel) return;
  // A name without a directory is one of the directory shown.
  char *path = XawFileSelectionGetChosenPath(FileSel);
  if (char *dir = file_getDirOfPath(path)) {
    XtFree(open_directory);
    open_directory = XtNewString(dir);
    free(dir);
  }
  if (char *error = misc_testFile(path)) {
    // A directory is entered; any other refusal is said.
    if (file_fileIsDir(path))
      cb_popdownNotePopup(nullptr, nullptr, nullptr);
    else
      NotePopupShowMessage(error);
    XtFree(error);
    XawFileSelectionScan(FileSel, 1);
  } else {
    cb_popdownNotePopup(nullptr, nullptr, nullptr);
    XtPopdown(FileSel_popup);
    show_page(SHOW_NEW_FILE, path);
  }
  XtFree(path);
}

void action_open(Widget, XEvent *, String *, Cardinal *) {
  cb_openFile(nullptr, nullptr, nullptr);
}

/*----------------------------------------------------------------------
 * Reload and change check
 */

void cb_reopen(Widget, XtPointer, XtPointer) {
  if (char *error = misc_testFile(zq_filename)) {
    NotePopupShowMessage(error);
    XtFree(error);
    return;
  }
  cb_popdownNotePopup(nullptr, nullptr, nullptr);
  show_page(SHOW_RELOAD, nullptr);
}

void action_reopen(Widget, XEvent *, String *, Cardinal *) {
  if (reopenEntry && XtIsSensitive(reopenEntry)) cb_reopen(nullptr, nullptr, nullptr);
}

void cb_checkFile(Widget, XtPointer client_data, XtPointer) {
  if (check_file(static_cast<int>(clientInt(client_data))) != 1) return;
  cb_stopInterpreter(nullptr, nullptr, nullptr);
  // show_page notices the change itself and reloads on the same page.
  show_page(current_page, nullptr);
}

void action_checkFile(Widget, XEvent *, String *params, Cardinal *num_params) {
  if (!num_params || *num_params != 1 || !params || !params[0]) return;
  if (!strcmp(params[0], "date"))
    cb_checkFile(nullptr, reinterpret_cast<XtPointer>(1), nullptr);
  else if (!strcmp(params[0], "version"))
    cb_checkFile(nullptr, reinterpret_cast<XtPointer>(2), nullptr);
}

/*----------------------------------------------------------------------
 * File watching
 */

void watch_file(XtPointer client_data, XtIntervalId *id) {
  // Called by the timer: that timer has fired and must not be removed.
  if (id && *id == watch_timer) watch_timer = 0;

  if (clientInt(client_data) == 1 && app_res.watch_file && zq_filename &&
      !file_fileIsNotUseful(zq_filename)) {
    char *name = XtNewString(zq_filename);
    struct stat sbuf;
    if (stat(name, &sbuf) == 0 && sbuf.st_mtime != mtime && sbuf.st_mtime < time(nullptr))
      cb_checkFile(nullptr, reinterpret_cast<XtPointer>(3), nullptr);
    XtFree(name);
  }

  if (watch_timer) {
    XtRemoveTimeOut(watch_timer);
    watch_timer = 0;
  }
  if (app_res.watch_file && app_con) {
    unsigned long interval =
        app_res.watch_file_frequency < 500 ? 500UL
                                           : static_cast<unsigned long>(app_res.watch_file_frequency);
    watch_timer = XtAppAddTimeOut(app_con, interval, watch_file, reinterpret_cast<XtPointer>(1));
  }
}

void cb_watchFile(Widget, XtPointer client_data, XtPointer) {
  if (client_data) settings_setBoolean(&AppResources::watch_file, app_res.watch_file ? False : True);
  watch_file(nullptr, nullptr);
  if (watchFileEntry) widgets_setSelectedBitmap(watchFileEntry, app_res.watch_file ? 1 : 0);
}

void action_watchFile(Widget, XEvent *, String *, Cardinal *) {
  cb_watchFile(nullptr, reinterpret_cast<XtPointer>(1), nullptr);
}
