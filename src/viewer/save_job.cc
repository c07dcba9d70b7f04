/*
 * save_job.cc: default save names, print and conversion command lines,
 * and the copy of a document into a file.
 */
#include "viewer/save_job.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "base/error.h"
#include "base/file.h"
#include "base/text.h"
#include "settings/main_resources.h"
#include "document/doc_input.h"
#include "document/doc_misc.h"
#include "document/ps.h"
#include "document/pscopy.h"
#include "widgets/widgets_misc.h"
#include "widgets/xaw.h"

const char save_refuseFormat[] = "Cannot save over the file being read:\n%s";

namespace {

/* A malloc'ed error text from open_fail_error as an XtMalloc'ed one. */
char *failText(int err, const char *what, const char *name) {
  char *t = open_fail_error(err, what, name, 0);
  std::string s = t ? t : what;
  free(t);
  return newString(s);
}

char *formatText(const char *format, const char *arg) {
  std::string s;
  for (const char *p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      s += arg ? arg : "";
      ++p;
    } else {
      s += *p;
    }
  }
  return newString(s);
}

/* Puts `insert` directly after the first blank of `command`; a command
 * without a blank stays as it is. */
std::string insertAfterFirstBlank(const std::string &command, const std::string &insert) {
  size_t blank = command.find(' ');
  if (blank == std::string::npos) return command;
  return command.substr(0, blank + 1) + insert + command.substr(blank + 1);
}

/* Writes the bytes of `from` to `to` until the end of `from`.  Returns
 * 0, or the errno of the first read (*read_error set) or write error. */
int copyBytes(FILE *from, FILE *to, bool *read_error) {
  char buf[1024];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, from)) > 0) {
    if (fwrite(buf, 1, n, to) != n) return errno ? errno : EIO;
  }
  if (ferror(from)) {
    *read_error = true;
    return errno ? errno : EIO;
  }
  return 0;
}

/* The file `name` finally stands for when it is a symbolic link (a
 * chain of them followed to its end, also to a target that does not exist
 * yet); `name` itself otherwise.  A loop gives `name`. */
std::string linkTarget(const char *name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    ssize_t n = readlink(path.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0 || static_cast<size_t>(n) >= buf.size() - 1) return name;
    std::string to(buf.data(), static_cast<size_t>(n));
    if (to[0] != '/') {
      size_t slash = path.rfind('/');
      to = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + to;
    }
    path = to;
  }
  return name;
}

/* Writes the complete file `from` over `to` in place (a file with more
 * than one name, which a rename would split).  0 or an errno value. */
int overwriteWith(const char *from, const char *to) {
  FILE *in = fopen(from, "r");
  if (!in) return errno ? errno : EIO;
  FILE *out = fopen(to, "r+");
  if (!out) {
    int e = errno ? errno : EIO;
    fclose(in);
    return e;
  }
  bool read_error = false;
  int err = 0;
  if (ftruncate(fileno(out), 0) != 0) err = errno ? errno : EIO;
  if (!err) err = copyBytes(in, out, &read_error);
  if (!err && fflush(out) != 0) err = errno ? errno : EIO;
  if (fclose(out) != 0 && !err) err = errno ? errno : EIO;
  fclose(in);
  return err;
}

}  // namespace

char *save_defaultPath(const char *dir, const char *name, int mode, int current_page,
                       int is_pdf) {
  std::string d = dir ? dir : "";
  std::string base = file_locateFilename(name ? name : "");
  char suffix[32] = "";
  if (mode == 2) {
    strcpy(suffix, "_pages");
  } else if (mode == 4) {
    if (current_page >= 0 && current_page <= 9998)
      snprintf(suffix, sizeof suffix, "_page_%d", current_page + 1);
    else
      strcpy(suffix, "_page");
  }
  if (suffix[0] && is_pdf) {
    std::string copy = base;
    std::vector<char> buf(copy.begin(), copy.end());
    buf.push_back('\0');
    file_pdfname2psname(buf.data());
    base = buf.data();
  }
  if (d.size() + base.size() + strlen(suffix) < 255) return newString(d + base + suffix);
  return newString(d);
}

char *save_printCommandLine(const char *print_command, const char *filename) {
  std::string cmd = print_command ? print_command : "";
  std::string quoted = quoted_filename(filename);
  if (cmd.find("%s") == std::string::npos) return newString(cmd + " " + quoted);
  const TemplateField field = {"%s", quoted.c_str(), -1};
  return newString(text_expandTemplate(cmd.c_str(), &field, 1));
}

char *save_convCommandLine(const char *setting, const char *pdf_name, const char *ps_name,
                           int safer, const char *argfile) {
  std::string t = setting ? setting : "";
  std::string out_name;
  for (const char *p = ps_name ? ps_name : ""; *p; ++p) {
    out_name += *p;
    if (*p == '%') out_name += '%';
  }
  std::string qpdf = quoted_filename(pdf_name), qps = quoted_filename(out_name.c_str());

  /* One pass over the template, so that a name holding "%ps" is not
   * taken for the second place holder.  Without both named place holders
   * the first "%s" is the output, the second the input. */
  std::string cmd;
  if (t.find("%pdf") != std::string::npos && t.find("%ps") != std::string::npos) {
    const TemplateField fields[] = {{"%pdf", qpdf.c_str(), 1}, {"%ps", qps.c_str(), 1}};
    cmd = text_expandTemplate(t.c_str(), fields, 2);
  } else {
    const TemplateField fields[] = {{"%s", qps.c_str(), 1}, {"%s", qpdf.c_str(), 1}};
    cmd = text_expandTemplate(t.c_str(), fields, 2);
  }
  /* The setting chooses its own safety options, whatever the names hold. */
  if (safer && !doc_hasPathOption(t.c_str()))
    cmd = insertAfterFirstBlank(cmd, "-P- -dSAFER ");
  if (argfile) cmd = insertAfterFirstBlank(cmd, "@" + quoted_filename(argfile) + " ");
  return newString(cmd);
}

int save_sameFile(const char *a, const char *b) {
  if (!a || !b) return 0;
  struct stat sa, sb;
  if (stat(a, &sa) != 0 || stat(b, &sb) != 0) return 0;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

char *save_copyFile(const char *save_name, const char *src_filename, const char *pagelist,
                    int scanstyle, time_t expect_mtime, const char *const *protect,
                    int nprotect) {
  /* Saving onto a symbolic link updates the file it points to. */
  const std::string target = linkTarget(save_name);
  const char *save_filename = target.c_str();
  /* The source first: a destination that turns out to be the source must
   * not have been truncated by then. */
  FILE *src = fopen(src_filename, "r");
  if (!src) return failText(errno, "Cannot open file", src_filename);

  struct stat src_st, dst_st;
  bool dst_exists = stat(save_filename, &dst_st) == 0;
  if (fstat(fileno(src), &src_st) != 0) {
    char *e = failText(errno, "Cannot read file", src_filename);
    fclose(src);
    return e;
  }
  bool refuse = dst_exists && dst_st.st_dev == src_st.st_dev && dst_st.st_ino == src_st.st_ino;
  for (int i = 0; !refuse && i < nprotect; ++i)
    refuse = protect[i] && save_sameFile(save_filename, protect[i]);
  if (refuse) {
    fclose(src);
    return formatText(save_refuseFormat, save_filename);
  }
  if (dst_exists && S_ISDIR(dst_st.st_mode)) {
    fclose(src);
    return failText(EISDIR, "Cannot open file", save_filename);
  }
  /* Renaming would replace a file the user may not write to. */
  if (dst_exists && access(save_filename, W_OK) != 0) {
    char *e = failText(errno, "Cannot open file", save_filename);
    fclose(src);
    return e;
  }

  /* The new text goes into a file of its own beside the destination and
   * replaces it only when complete. */
  std::string dir = strchr(save_filename, '/') ? std::string(save_filename) : "./";
  int fd = -1;
  char *tmp = file_getTmpFilename(dir.c_str(), save_filename, &fd);
  if (!tmp) {
    char *e = failText(errno, "Cannot open file", save_filename);
    fclose(src);
    return e;
  }
  FILE *dst = fdopen(fd, "w");
  if (!dst) {
    char *e = failText(errno, "Cannot open file", save_filename);
    close(fd);
    unlink(tmp);
    free(tmp);
    fclose(src);
    return e;
  }

  char *error = nullptr;
  if (pagelist) {
    Document d = nullptr;
    char *raw = XtNewString(src_filename);
    file_getUsefulName(raw);
    doc_scanFile(&src, &d, src_filename, raw, nullptr, nullptr, nullptr, nullptr, scanstyle,
                 zq_gs_safeDir, nullptr);
    XtFree(raw);
    struct stat now;
    bool changed = expect_mtime != 0 &&
                   (stat(src_filename, &now) != 0 || now.st_mtime != expect_mtime);
    if (!d || changed || d->numpages != static_cast<int>(strlen(pagelist))) {
      error = formatText("Failed to scan file %s\n", src_filename);
    } else if (pscopydoc(dst, src_filename, d, pagelist) != 0) {
      error = failText(errno ? errno : EIO, "Cannot write file", save_filename);
    }
    psfree(d);
  } else {
    bool read_error = false;
    int err = copyBytes(src, dst, &read_error);
    if (err)
      error = read_error ? failText(err, "Cannot read file", src_filename)
                         : failText(err, "Cannot write file", save_filename);
  }
  if (!error && fflush(dst) != 0) error = failText(errno, "Cannot write file", save_filename);

  if (fclose(src) != 0 && !error) error = formatText("Cannot close file %s\n", src_filename);
  if (!error) {
    mode_t mode;
    if (dst_exists) {
      mode = dst_st.st_mode & 07777;
    } else {
      mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    if (fchmod(fileno(dst), mode) != 0) error = failText(errno, "Cannot write file", save_filename);
  }
  if (fclose(dst) != 0 && !error) error = formatText("Cannot close file %s\n", save_filename);
  if (!error && dst_exists && dst_st.st_nlink > 1 && S_ISREG(dst_st.st_mode)) {
    /* Every name of the file is to show the new text: it is written in
     * place, from the complete copy, which is kept when that fails. */
    if (int err = overwriteWith(tmp, save_filename)) {
      char *t = failText(err, "Cannot write file", save_filename);
      std::string e = std::string(t) + "\nThe complete copy is in " + tmp;
      XtFree(t);
      free(tmp);
      return newString(e);
    }
    unlink(tmp);
  } else if (!error && rename(tmp, save_filename) != 0) {
    error = failText(errno, "Cannot write file", save_filename);
  }
  if (error) unlink(tmp);
  free(tmp);
  return error;
}

char *save_writeArgFile(const char *password) { return doc_passwordArgFile(password); }

void save_dropArgFile(const char *argfile) { doc_closeArgumentPipe(argfile); }
