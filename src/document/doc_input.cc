/*
 * doc_input.cc: compressed and PDF input.
 *
 * Outside commands run in a child of their own: the viewer's working
 * directory, file creation mask and standard error stay as they are, and
 * the child's standard input is /dev/null, so that a command never reads
 * what the viewer may be reading from its own standard input.
 */
#include "document/doc_input.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/error.h"
#include "base/file.h"
#include "base/text.h"
#include "document/pdf_scan.h"
#include "document/ps_io.h"

namespace {

const char CANNOT_CREATE_TMP[] = "Cannot create temporary file!";

void show(const DocScanEnv *env, const std::string &text) {
  if (env && env->message)
    env->message(text.c_str(), env->client);
  else
    fprintf(stderr, "%s: %s\n", zq_name ? zq_name : "zq", text.c_str());
}

std::string execFailed(const std::string &command) {
  return "Execution of\n" + command + "\nfailed.";
}

char *dupString(const std::string &s) {
  char *p = strdup(s.c_str());
  if (!p) ps_dynMemExhaust();
  return p;
}

/*
 * Runs argv[0] with `argv`, its standard output on `out_fd` and its
 * standard error on `err_fd` (each -1 to keep the viewer's), in the
 * directory `dir_fd` (-1: the viewer's), with file creation mask 077.
 * Returns the exit status, or -1 when the command could not be run.
 */
int runCommand(const char *const *argv, int out_fd, int err_fd, int dir_fd) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0 && in != 0) {
      dup2(in, 0);
      close(in);
    }
    if (out_fd >= 0 && out_fd != 1) dup2(out_fd, 1);
    if (err_fd >= 0 && err_fd != 2) dup2(err_fd, 2);
    umask(077);
    signal(SIGPIPE, SIG_DFL);
    if (dir_fd >= 0 && fchdir(dir_fd) != 0) _exit(126);
    execvp(argv[0], (char *const *)argv);
    _exit(127);
  }
  int status;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

/* The password as one argument in an interpreter argument file: bare when
 * it has no white space, else in double quotes with '"' escaped. */
std::string passwordArgument(const char *password) {
  std::string value = password;
  bool space = false;
  for (char c : value)
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') space = true;
  if (!space) return "-sPDFPassword=" + value + "\n";
  std::string out = "\"-sPDFPassword=";
  for (char c : value) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"\n";
}

/* Whether the captured error output holds a password message. */
bool needsPassword(int fd) {
  if (lseek(fd, 0, SEEK_SET) < 0) return false;
  int copy = dup(fd);
  if (copy < 0) return false;
  FILE *f = fdopen(copy, "r");
  if (!f) {
    close(copy);
    return false;
  }
  char line[999];
  bool found = false;
  while (!found && fgets(line, sizeof line, f))
    found = strstr(line, "This file requires a password for access.") ||
            strstr(line, "Password did not work.");
  fclose(f);
  return found;
}

/* Quarter turns clockwise that the description gives a page in its
 * "%%PageOrientation:" line (the PDF page's rotation), or -1 for none. */
int pageTurns(const std::string &page) {
  static const char key[] = "%%PageOrientation:";
  static const char *const names[] = {"Portrait", "Landscape", "UpsideDown", "Seascape"};
  for (size_t at = 0; at < page.size();) {
    size_t eol = page.find_first_of("\r\n", at);
    if (eol == std::string::npos) eol = page.size();
    if (page.compare(at, sizeof key - 1, key) == 0) {
      size_t v = page.find_first_not_of(" \t", at + sizeof key - 1);
      for (int q = 0; q < 4 && v < eol; q++) {
        size_t n = strlen(names[q]);
        if (page.compare(v, n, names[q]) == 0 && (v + n == eol || strchr(" \t", page[v + n])))
          return q;
      }
      return -1;
    }
    at = eol + 1;
  }
  return -1;
}

/*
 * The interpreter draws a PDF page turned by its own rotation, on a page
 * of the turned size.  The description names the rotation as the page's
 * orientation and gives the page's unturned paper, so that showing it
 * would turn it a second time onto paper of the wrong shape.  Each such
 * page becomes an upright page on the turned paper, with its bounding box
 * turned alike: the viewer then shows it as the interpreter draws it, and
 * any orientation the user picks turns that.
 */
void uprightRotatedPages(Document doc, FILE *dsc) {
  std::string text;
  char buf[8192];
  rewind(dsc);
  for (size_t n; (n = fread(buf, 1, sizeof buf, dsc)) > 0;) text.append(buf, n);
  rewind(dsc);
  for (int i = 0; i < doc->numpages; i++) {
    struct page *pg = &doc->pages[i];
    if (pg->begin < 0 || (size_t)pg->end > text.size() || pg->begin > pg->end) continue;
    int q = pageTurns(text.substr((size_t)pg->begin, (size_t)(pg->end - pg->begin)));
    if (q < 0) continue;
    pg->orientation = ORIENT_PORTRAIT;
    if (q == 0 || !pg->media) continue;
    const int w = pg->media->width, h = pg->media->height;
    int *bb = pg->boundingbox;
    if (bb[0] || bb[1] || bb[2] || bb[3]) {
      int x0 = bb[0], y0 = bb[1], x1 = bb[2], y1 = bb[3];
      if (q == 1) {
        bb[0] = y0, bb[1] = w - x1, bb[2] = y1, bb[3] = w - x0;
      } else if (q == 2) {
        bb[0] = w - x1, bb[1] = h - y1, bb[2] = w - x0, bb[3] = h - y0;
      } else {
        bb[0] = h - y1, bb[1] = x0, bb[2] = h - y0, bb[3] = x1;
      }
    }
    if (q == 2 || w == h) continue;
    /* Paper of the turned size, named the way the description names its
     * papers ("y" height "x" width). */
    std::string name = "y" + std::to_string(w) + "x" + std::to_string(h);
    int found = -1;
    for (int m = 0; m < doc->nummedia && found < 0; m++)
      if (doc->media[m].width == h && doc->media[m].height == w &&
          strcmp(doc->media[m].name, name.c_str()) == 0)
        found = m;
    if (found < 0) {
      /* The array moves: every pointer into it is taken along. */
      std::vector<ptrdiff_t> at((size_t)doc->numpages, -1);
      for (int k = 0; k < doc->numpages; k++)
        if (doc->pages[k].media) at[(size_t)k] = doc->pages[k].media - doc->media;
      ptrdiff_t def = doc->default_page_media ? doc->default_page_media - doc->media : -1;
      Media grown =
          (Media)realloc(doc->media, (size_t)(doc->nummedia + 1) * sizeof(struct documentmedia));
      if (!grown) ps_dynMemExhaust();
      doc->media = grown;
      for (int k = 0; k < doc->numpages; k++)
        if (at[(size_t)k] >= 0) doc->pages[k].media = grown + at[(size_t)k];
      if (def >= 0) doc->default_page_media = grown + def;
      found = doc->nummedia++;
      Media m = &doc->media[found];
      m->name = dupString(name);
      m->width = h;
      m->height = w;
      m->used = 0;
    }
    pg->media = &doc->media[found];
  }
}

}  // namespace

char *doc_argumentPipe(const char *text) {
  int p[2];
  if (!text || pipe2(p, O_CLOEXEC) != 0) return nullptr;
  std::string s = text;
#ifdef F_SETPIPE_SZ
  if (s.size() > 4096) fcntl(p[1], F_SETPIPE_SZ, (int)s.size());
#endif
  /* The write must not wait for a reader that comes only later. */
  bool ok = fcntl(p[1], F_SETFL, O_NONBLOCK) == 0 && file_writeAll(p[1], s);
  close(p[1]);
  if (!ok) {
    close(p[0]);
    return nullptr;
  }
  return dupString("/proc/" + std::to_string((long)getpid()) + "/fd/" + std::to_string(p[0]));
}

void doc_closeArgumentPipe(const char *name) {
  if (!name) return;
  std::string prefix = "/proc/" + std::to_string((long)getpid()) + "/fd/";
  if (strncmp(name, prefix.c_str(), prefix.size()) != 0) return;
  const char *digits = name + prefix.size();
  char *end = nullptr;
  errno = 0;
  long fd = strtol(digits, &end, 10);
  if (end == digits || *end || errno || fd < 3 || fd > INT_MAX) return;
  struct stat st;
  if (fstat((int)fd, &st) == 0 && S_ISFIFO(st.st_mode)) close((int)fd);
}

int doc_hasPathOption(const char *command) {
  for (const char *p = command ? command : ""; (p = strstr(p, "-P")) != nullptr; p += 2)
    if (p == command || p[-1] == ' ' || p[-1] == '\t') return 1;
  return 0;
}

char *doc_pdfScanCommand(const char *setting, int safer) {
  if (!setting) return nullptr;
  std::string s = setting;
  size_t blank = s.find(' ');
  if (!doc_hasPathOption(setting) && blank != std::string::npos)
    s.insert(blank + 1, safer ? "-P- -dSAFER -dDELAYSAFER " : "-dNOSAFER ");
  return dupString(s);
}

int doc_inputIsCompressed(FILE *file) {
  unsigned char b[3];
  rewind(file);
  size_t n = fread(b, 1, 3, file);
  rewind(file);
  if (n < 3) return 0;
  if (b[0] == 0x1F && (b[1] == 0x9D || b[1] == 0x8B)) return 'z';
  if (b[0] == 'B' && b[1] == 'Z' && b[2] == 'h') return 'b';
  return 0;
}

char *doc_uncompressInput(FILE **fileP, const char *filename, const char *filename_raw,
                          int kind, const DocScanEnv *env) {
  int fd = -1;
  char *tmp = file_getTmpFilename(nullptr, filename_raw, &fd);
  if (!tmp) {
    show(env, CANNOT_CREATE_TMP);
    return nullptr;
  }
  const char *prog = kind == 'b' ? "bzip2" : "gzip";
  const char *argv[] = {prog, "-dc", "--", filename ? filename : "", nullptr};
  std::string shown =
      std::string(prog) + " -dc " + quoted_filename(filename) + " >" + quoted_filename(tmp);

  int status = runCommand(argv, fd, -1, -1);
  close(fd);
  FILE *f = nullptr;
  if (status == 0 && !file_fileIsNotUseful(tmp)) f = fopen(tmp, "r");
  if (!f) {
    show(env, execFailed(shown));
    unlink(tmp);
    free(tmp);
    return nullptr;
  }
  fclose(*fileP);
  *fileP = f;
  return tmp;
}

int doc_pdfScanIsBuiltin(const char *command) {
  if (!command) return 0;
  for (int safer : {1, 0}) {
    char *builtin = doc_pdfScanCommand(DOC_PDF_SCAN_COMMAND, safer);
    const bool same = strcmp(builtin, command) == 0;
    free(builtin);
    if (same) return 1;
  }
  return 0;
}

namespace {

/* The tail of a PDF scan: the description open as `f` is scanned, its
 * turned pages set upright, and `f` replaces *fileP.  False (nothing
 * changed, `f` closed) when it has no pages or cannot be scanned;
 * *unscannable tells which. */
bool takeDescription(FILE **fileP, FILE *f, int scanstyle, Document *doc, bool *unscannable) {
  /* The description is PostScript: no conversion of it is wanted. */
  Document d = ps_scanDSC(f, scanstyle);
  *unscannable = !d;
  if (d && d->numpages == 0) {
    /* Unreadable or damaged input still gives a description, with
     * "%%Pages: 0": the conversion failed. */
    psfree(d);
    d = nullptr;
  }
  if (!d) {
    fclose(f);
    return false;
  }
  uprightRotatedPages(d, f);
  fclose(*fileP);
  *fileP = f;
  *doc = d;
  return true;
}

}  // namespace

Document doc_scanPdfInput(FILE **fileP, const char *filename, const char *filename_raw,
                          char **filename_dscP, const char *cmd_scan_pdf, int scanstyle,
                          int zq_gs_safeDir, const DocScanEnv *env) {
  char *dsc = file_getTmpFilename(nullptr, filename_raw, nullptr);
  if (!dsc) {
    show(env, CANNOT_CREATE_TMP);
    return nullptr;
  }
  Document doc = nullptr;
  char *argfile = nullptr;
  char *errname = nullptr;
  int errfd = -1, dirfd = -1;
  std::string command;
  bool described = false;

  /* The command runs in the safe directory: names must not depend on
   * where the viewer stands.  The description names the PDF file the
   * same way, and so does the one read here. */
  std::string pdf_name = zq_gs_safeDir ? absoluteName(filename) : filename ? filename : "";
  std::string dsc_name = zq_gs_safeDir ? absoluteName(dsc) : dsc;
  std::string qpdf = quoted_filename(pdf_name.c_str());
  std::string qdsc = quoted_filename(dsc_name.c_str());
  const bool templated = strstr(cmd_scan_pdf, "%pdf") && strstr(cmd_scan_pdf, "%dsc");

  if (zq_gs_safeDir) {
    /* The interpreter that draws the pages runs there too. */
    const char *dir = zq_safe_gs_workdir ? zq_safe_gs_workdir : "";
    dirfd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) {
      show(env, std::string("Chdir to ") + dir + " failed");
      goto give_up;
    }
  }

  /* The built-in command is done here, without the interpreter, unless the
   * file needs what only the interpreter has (a password, repairs). */
  if (doc_pdfScanIsBuiltin(cmd_scan_pdf) &&
      pdf_describeFile(fileno(*fileP), pdf_name.c_str(), dsc)) {
    if (FILE *f = fopen(dsc, "r")) {
      bool unscannable;
      described = takeDescription(fileP, f, scanstyle, &doc, &unscannable);
    }
  }

  if (!described) {
    if (templated) {
      /* Replace both in one pass, so a name holding "%dsc" stays intact. */
      const TemplateField fields[] = {{"%pdf", qpdf.c_str(), -1}, {"%dsc", qdsc.c_str(), -1}};
      command = text_expandTemplate(cmd_scan_pdf, fields, 2);
    } else {
      std::string password_param;
      const char *pw = env ? env->pdf_password : nullptr;
      if (pw) {
        argfile = doc_passwordArgFile(pw);
        if (!argfile) {
          show(env, CANNOT_CREATE_TMP);
          goto give_up;
        }
        password_param = " @" + quoted_filename(argfile);
      }
      const TemplateField fields[] = {{"%s", qpdf.c_str(), 1},
                                      {"%s", qdsc.c_str(), 1},
                                      {"%s", password_param.c_str(), 1}};
      command = text_expandTemplate(cmd_scan_pdf, fields, 3);
    }

    errname = file_getTmpFilename(nullptr, filename_raw, &errfd);
    if (!errname) {
      show(env, CANNOT_CREATE_TMP);
      goto give_up;
    }

    const char *argv[] = {"sh", "-c", command.c_str(), nullptr};
    int status = runCommand(argv, -1, errfd, dirfd);
    if (argfile) {
      doc_closeArgumentPipe(argfile);
      free(argfile);
      argfile = nullptr;
    }
    bool password = needsPassword(errfd);
    close(errfd);
    errfd = -1;
    unlink(errname);
    free(errname);
    errname = nullptr;
    if (password) {
      /* The interpreter exits 0 here and writes a description without
       * pages: its message is the only sign. */
      if (env && env->password_needed) env->password_needed(env->client);
      goto give_up;
    }
    FILE *f = nullptr;
    if (status == 0 && !file_fileIsNotUseful(dsc)) f = fopen(dsc, "r");
    if (!f) {
      show(env, execFailed(command));
      goto give_up;
    }
    bool unscannable;
    if (!takeDescription(fileP, f, scanstyle, &doc, &unscannable)) {
      if (unscannable)
        show(env, std::string("Scanning\n") + dsc + "\nfailed.");
      else
        show(env, execFailed(command));
      goto give_up;
    }
  }
  if (filename_dscP) {
    *filename_dscP = dsc;
    dsc = nullptr;
  }
  /* else nobody could name the file: it goes now, the stream stays. */

give_up:
  if (dirfd >= 0) close(dirfd);
  if (errfd >= 0) close(errfd);
  if (errname) {
    unlink(errname);
    free(errname);
  }
  if (argfile) {
    doc_closeArgumentPipe(argfile);
    free(argfile);
  }
  if (dsc) {
    unlink(dsc);
    free(dsc);
  }
  return doc;
}

/*----------------------------------------------------------------------
 * The scan: which conversion a file needs is decided before the DSC
 * scanner reads it.
 */

namespace {

/* What psscan was asked for. */
struct ScanRequest {
  FILE **fileP;
  const char *filename, *filename_raw;
  char **filename_dscP;
  const char *cmd_scan_pdf;
  char **filename_uncP;
  const char *cmd_uncompress;
  int scanstyle, zq_gs_safeDir;
  const DocScanEnv *env;
};

/* The file starts like a PDF file ("%PDF-", any case); it is rewound. */
bool isPdf(FILE *file) {
  char b[6] = "";
  rewind(file);
  size_t n = fread(b, 1, 5, file);
  rewind(file);
  b[n] = '\0';
  return dsc_strncmp(b, "%PDF-", 5) == 0;
}

Document scanRequest(const ScanRequest &r) {
  if (r.scanstyle & SCANSTYLE_IGNORE_DSC) return nullptr;
  if (!r.fileP || !*r.fileP) return nullptr;

  if (r.cmd_uncompress) {
    if (int kind = doc_inputIsCompressed(*r.fileP)) {
      char *unc = doc_uncompressInput(r.fileP, r.filename, r.filename_raw, kind, r.env);
      if (!unc) return nullptr;
      /* The uncompressed copy is what the interpreter reads from now on,
       * so a compressed PDF is converted from it, not from its name. */
      ScanRequest copy = r;
      copy.filename = unc;
      copy.filename_uncP = nullptr;
      copy.cmd_uncompress = nullptr;
      Document d = scanRequest(copy);
      if (r.filename_uncP) {
        *r.filename_uncP = unc;
      } else {
        /* Nobody could remove the copy later; the open stream keeps it
         * readable for as long as it is needed. */
        unlink(unc);
        free(unc);
      }
      return d;
    }
  }
  if (r.cmd_scan_pdf && isPdf(*r.fileP))
    return doc_scanPdfInput(r.fileP, r.filename, r.filename_raw, r.filename_dscP,
                            r.cmd_scan_pdf, r.scanstyle, r.zq_gs_safeDir, r.env);
  return ps_scanDSC(*r.fileP, r.scanstyle);
}

}  // namespace

Document psscan(FILE **fileP, const char *filename, const char *filename_raw,
                char **filename_dscP, const char *cmd_scan_pdf, char **filename_uncP,
                const char *cmd_uncompress, int scanstyle, int zq_gs_safeDir,
                const DocScanEnv *env) {
  const ScanRequest r = {fileP,         filename,       filename_raw, filename_dscP,
                         cmd_scan_pdf,  filename_uncP,  cmd_uncompress, scanstyle,
                         zq_gs_safeDir, env};
  return scanRequest(r);
}

char *doc_passwordArgFile(const char *password) {
  return password ? doc_argumentPipe(passwordArgument(password).c_str()) : nullptr;
}
