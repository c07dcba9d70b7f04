/*
 * misc_file.cc: opening the document file and noticing that it changed.
 */
#include "viewer/misc_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "config/error.h"
#include "config/file.h"
#include "config/main.h"
#include "pageview/Quarnet.h"
#include "viewer/callbacks.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"

namespace {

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

}  // namespace

char *misc_openFile(const char *name, FILE **fpP) {
  if (!name) name = "";
  if (fpP) *fpP = nullptr;
  if (!strcmp(name, "-")) return nullptr;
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
  if (strcmp(p, "-") != 0) {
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

  FILE *fp = nullptr;
  if (char *error = misc_openFile(p, &fp)) {
    XtFree(p);
    return error;
  }

  XtFree(zq_filename_old);
  XtFree(zq_filename_raw);
  zq_filename_old = zq_filename;
  if (zq_filename_dsc) {
    unlink(zq_filename_dsc);
    XtFree(zq_filename_dsc);
    zq_filename_dsc = nullptr;
  }
  if (zq_filename_unc) {
    unlink(zq_filename_unc);
    XtFree(zq_filename_unc);
    zq_filename_unc = nullptr;
  }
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
  if (strcmp(p, "-") != 0) {
    struct stat sbuf;
    if (stat(p, &sbuf) == 0) mtime = sbuf.st_mtime;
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
  if (!strcmp(zq_filename, "-")) return 0;
  struct stat sbuf;
  if (stat(zq_filename, &sbuf) != 0) {
    char *text = formatError("Unable to access file '%s'\n", zq_filename);
    NotePopupShowMessage(text);
    XtFree(text);
    return -1;
  }
  return sbuf.st_mtime != mtime ? 1 : 0;
}
