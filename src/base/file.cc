/*
 * file.cc: file name services, temporary files and the interpreter's safe
 * working directory.
 */
#include "base/file.h"

#include "base/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Provides path helpers, private temporary files and whole-file reading and writing on plain POSIX
// calls. The name helpers either return pointers into their argument or edit it in place, while
// others allocate a new string. Failures are reported through the return value, with errno carried
// past the clean-up calls where those could overwrite it. The safe directory's path and its
// ownership flag are process-wide state, which clean_safe_tempdir uses to remove the directory at
// most once for each time the flag is set.
const char *zq_safe_gs_workdir = ZQ_DATADIR "/safe-gs-workdir";
int zq_safe_gs_tempdir = 0;
const char *zq_scratch_dir = "/tmp/";

void clean_safe_tempdir(void) {
  if (!zq_safe_gs_tempdir) return;
  // Cleared before the work, so a second call returns at once.
  zq_safe_gs_tempdir = 0;
  if (chdir("/") != 0) { /* rmdir below works on an absolute name anyway */
  }
  rmdir(zq_safe_gs_workdir);
}

/* ---------------------------------------------------------------------- */
/* File names                                                              */
/* ---------------------------------------------------------------------- */

char *file_getDirOfPath(const char *path) {
  if (!path) return nullptr;
  const char *slash = strrchr(path, '/');
  // Counts the slash itself: "/a/b" gives 3 and the result "/a/".
  size_t n = slash ? (size_t)(slash - path) + 1 : strlen(path);
  char *dir = (char *)malloc(n + 1);
  if (!dir) return nullptr;
  memcpy(dir, path, n);
  dir[n] = '\0';
  return dir;
}

char *file_locateFilename(char *path) {
  if (!path) return nullptr;
  char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

const char *file_locateFilename(const char *path) {
  return file_locateFilename(const_cast<char *>(path));
}

/* Bytes a temporary file name may take over from a document's name. */
static void sanitizeNamePart(char *s) {
  for (; *s; s++) {
    unsigned char c = (unsigned char)*s;
    if (!(isascii(c) && (isalnum(c) || c == '.' || c == '_' || c == '+' || c == '-')))
      *s = '_';
  }
}

char *file_getTmpFilename(const char *baseDirectory, const char *baseFilename,
                          int *filed) {
  /* Directory, without its trailing "/". */
  const char *dir;
  int dirlen;
  const char *slash = baseDirectory ? strrchr(baseDirectory, '/') : nullptr;
  if (slash) {
    dir = baseDirectory;
    // The slash is left out because the template below adds one; "/tmp/" gives 4, and "/" gives 0,
    // which still yields "/zq_...".
    dirlen = (int)(slash - baseDirectory);
  } else {
    dir = zq_scratch_dir ? zq_scratch_dir : "";
    dirlen = (int)strlen(dir);
    if (dirlen > 0 && dir[dirlen - 1] == '/') dirlen--;
  }

  /* Base and extension from the last component of the file name. */
  char base[256], ext[256];
  const char *name = file_locateFilename(baseFilename ? baseFilename : ".");
  // A name of 300 bytes loses its first 45, so that 255 bytes and the NUL fit base and ext.
  if (strlen(name) > 255) name += strlen(name) - 255; /* the tail carries the extension */
  const char *dot = strrchr(name, '.');
  if (dot) {
    size_t bl = (size_t)(dot - name);
    memcpy(base, name, bl);
    base[bl] = '\0';
    strcpy(ext, dot + 1);
  } else {
    strcpy(base, name);
    ext[0] = '\0';
  }
  size_t bl = strlen(base), el = strlen(ext);
  // The extension is cut first, to 11 at most, and the base takes what is left. Lengths 20 and 15
  // become 12 and 11; lengths 30 and 4 become 19 and 4.
  if (bl + el > 23) {
    if (el > 11) {
      el = 11;
      ext[el] = '\0';
    }
    if (bl + el > 23) {
      bl = 23 - el;
      base[bl] = '\0';
    }
  }
  sanitizeNamePart(base);
  sanitizeNamePart(ext);

  char tempname[256];
  int n = snprintf(tempname, sizeof tempname, "%.*s/zq_%s_%s.XXXXXX", dirlen, dir,
                   base, ext);
  // snprintf returns the full length even when it cuts the text, and a cut name would have lost
  // the X's that mkstemp needs at its end.
  if (n < 0 || n > 255) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  // Has to happen before mkstemp, which takes "~" as an ordinary character.
  file_translateTildeInPath(tempname, sizeof tempname);

  mode_t old_mask = umask(077);
  int fd = mkstemp(tempname);
  // Saved because umask and later calls may touch errno.
  int saved = errno;
  umask(old_mask);
  if (fd < 0) {
    errno = saved;
    return nullptr;
  }
  char *result = strdup(tempname);
  if (!result) {
    close(fd);
    unlink(tempname);
    return nullptr;
  }
  if (filed)
    *filed = fd;
  else
    close(fd);
  return result;
}

char *file_translateTildeInPath(char *path, int size) {
  if (!path || path[0] != '~' || (path[1] != '\0' && path[1] != '/')) return path;
  const char *home = getenv("HOME");
  if (!home) return path;
  size_t hl = strlen(home), pl = strlen(path);
  // With HOME "/home/u" and path "~/x" the result has 9 characters, so size must be at least 11.
  if (size < 1 || hl + pl - 1 >= (size_t)size - 1) return path;
  // The tail moves first, since copying HOME would overwrite it; memmove is needed because the two
  // ranges overlap.
  memmove(path + hl, path + 1, pl); /* the rest and its NUL */
  memcpy(path, home, hl);
  return path;
}

int file_fileIsDir(const char *path) {
  if (!path) return 0;
  size_t len = strlen(path);
  if (len > 0 && path[len - 1] == '/') return 1;
  const char *slash = strrchr(path, '/');
  if (slash && isspace((unsigned char)slash[1])) return 1;
  struct stat st;
  if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) return 1;
  return 0;
}

int file_fileIsNotUseful(const char *path) {
  if (!path) {
    errno = EINVAL;
    return 1;
  }
  struct stat st;
  if (stat(path, &st) != 0) return 1;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return 1;
  }
  if (st.st_size == 0) {
    errno = ENODATA;
    return 1;
  }
  return 0;
}

char *file_pdfname2psname(char *name) {
  if (!name) return name;
  size_t len = strlen(name);
  // The new ending is shorter, so it fits in the caller's buffer.
  if (len >= 4 && strcasecmp(name + len - 4, ".pdf") == 0) strcpy(name + len - 4, ".ps");
  return name;
}

char *file_getUsefulName(char *name) {
  if (!name) return name;
  /* A period in a directory name is no suffix of the document. */
  char *last = file_locateFilename(name);
  char *dot = strrchr(last, '.');
  if (!dot) return name;
  static const struct {
    const char *prefix;
    size_t keep; /* characters of the suffix kept */
  } rules[] = {{".gz", 0}, {".bz2", 0}, {".z", 0}, {".ps", 3}, {".pdf", 4}};
  // One suffix is handled per call: "doc.ps.gz" becomes "doc.ps", and "doc.pdf~" becomes
  // "doc.pdf".
  for (const auto &r : rules) {
    if (strncasecmp(dot, r.prefix, strlen(r.prefix)) != 0) continue;
    if (r.keep == 0 && dot == last) return name; /* would leave nothing */
    dot[r.keep] = '\0';
    return name;
  }
  return name;
}

std::string absoluteName(const char *name) {
  if (!name || name[0] == '/') return name ? name : "";
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return name;
  std::string s = cwd;
  // The root directory already ends in a slash.
  if (s.empty() || s.back() != '/') s += '/';
  return s + name;
}

bool file_readAll(const std::string &path, std::string *data, struct stat *st, size_t limit) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the type check below then
  // rejects it.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  int e = 0;
  if (fstat(fd, st) != 0) e = errno;
  else if (!S_ISREG(st->st_mode)) e = S_ISDIR(st->st_mode) ? EISDIR : EINVAL;
  const size_t start = data->size();
  char buf[65536];
  // Only bytes added by this call count towards the limit. The test runs between reads, so the
  // data can pass the limit by up to one buffer.
  while (!e && data->size() - start <= limit) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) {
      // An interrupted read leaves e at 0 and is tried again; other errors end the loop.
      if (errno != EINTR) e = errno;
      continue;
    }
    if (n == 0) break;
    data->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  errno = e;
  return !e;
}

bool file_writeAll(int fd, const std::string &data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool file_writeReplacing(const std::string &path, const std::string &data, mode_t mode) {
  // The same directory means the same file system, which rename requires.
  std::string tmpl = path + ".XXXXXX";
  int fd = mkostemp(&tmpl[0], O_CLOEXEC);
  if (fd < 0) return false;
  // mkostemp creates the file for its owner only; fchmod then sets the exact mode, unaffected by
  // the umask.
  bool ok = fchmod(fd, mode & 07777) == 0 && file_writeAll(fd, data);
  // The contents must reach the disk before the rename, or a crash could leave the final name on
  // incomplete data.
  if (ok && fsync(fd) != 0) ok = false;
  int e = errno;
  // A close failure counts only if nothing failed earlier, so errno keeps the first cause.
  if (close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && rename(tmpl.c_str(), path.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    unlink(tmpl.c_str());
    errno = e;
    return false;
  }
  // The rename itself is on disk once the directory is.
  const size_t slash = path.find_last_of('/');
  // "a.txt" gives ".", "/a" gives "/" and "/d/a" gives "/d".
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so a failure to open or flush the directory does not
  // change the result.
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}
