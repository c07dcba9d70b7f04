/*
 * options_file.cc: the rewrite of the user's resource file.
 */
#include "settings/options_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/file.h"
#include "widgets/widgets_misc.h"

namespace {

// Column at which values start when the file gives none.
constexpr int kValueColumn = 24;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads one physical line, newline included; false at the end of the
// file or on a read error.
bool readPhysical(FILE *f, std::string *out) {
  out->clear();
  int c;
  while ((c = getc(f)) != EOF) {
    out->push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
  return !out->empty() && !ferror(f);
}

// A physical line continues onto the next when an odd number of
// backslashes stands right before its newline.
bool continues(const std::string &s) {
  if (s.size() < 2 || s.back() != '\n') return false;
  size_t k = 0;
  for (size_t i = s.size() - 1; i > 0 && s[i - 1] == '\\'; --i) ++k;
  return k % 2 == 1;
}

// One logical line (see options_readline), every byte kept.
bool readLogical(FILE *f, std::string *line) {
  std::string piece;
  if (!readPhysical(f, line)) return false;
  while (continues(*line) && readPhysical(f, &piece)) *line += piece;
  return true;
}

bool startsWith(const std::string &line, const char *prefix) {
  size_t n = strlen(prefix);
  return n > 0 && line.size() >= n && !memcmp(line.data(), prefix, n);
}

// One line of a value in the resource syntax: backslashes doubled, and on
// the first line a leading blank or tab (which the database would skip)
// escaped.
void appendEscaped(std::string *out, const char *text, size_t len, bool first) {
  for (size_t i = 0; i < len; ++i) {
    const char c = text[i];
    if (c == '\\')
      *out += "\\\\";
    else if (first && i == 0 && c == ' ')
      *out += "\\ ";
    else if (first && i == 0 && c == '\t')
      *out += "\\011";
    else
      out->push_back(c);
  }
}

// Pads a line of length *len to `column`: tabs while at least eight
// columns are missing, then blanks.
void pad(std::string *out, int *len, int column) {
  while (*len < column) {
    if (column >= *len + 8) {
      out->push_back('\t');
      *len = (*len / 8 + 1) * 8;
    } else {
      out->push_back(' ');
      ++*len;
    }
  }
}

bool onlyWhiteSpace(const char *s) {
  for (; *s; ++s)
    if (!isspace(static_cast<unsigned char>(*s))) return false;
  return true;
}

// The text of options_writeline.
std::string resourceLines(const char *spec, const char *value) {
  std::string head(spec ? spec : "");
  int column = kValueColumn;
  const size_t colon = head.rfind(':');
  if (colon != std::string::npos && colon + 1 < head.size()) {
    column = static_cast<int>(colon + 1);
    for (size_t i = colon + 1; i < head.size() && isBlank(head[i]); ++i)
      column = head[i] == '\t' ? (column / 8 + 1) * 8 : column + 1;
    head.erase(colon + 1);
  }
  if (!value) value = "";
  std::string out;
  bool first = true;
  const char *p = value;
  for (;;) {
    const char *nl = strchr(p, '\n');
    const size_t len = nl ? static_cast<size_t>(nl - p) : strlen(p);
    int width = 0;
    if (first) {
      out += head;
      width = static_cast<int>(head.size());
    }
    pad(&out, &width, column);
    appendEscaped(&out, p, len, first);
    first = false;
    if (!nl || onlyWhiteSpace(nl + 1)) {
      out += '\n';
      break;
    }
    out += "\\n\\\n";
    p = nl + 1;
  }
  return out;
}

// Where a save writes to: the target of a symbolic link, else the name.
std::string saveTarget(const char *filename) {
  struct stat st;
  if (lstat(filename, &st) != 0 || !S_ISLNK(st.st_mode)) return filename;
  if (char *r = realpath(filename, nullptr)) {
    std::string t(r);
    free(r);
    return t;
  }
  // A dangling link: the file it names is made.
  char buf[PATH_MAX];
  ssize_t k = readlink(filename, buf, sizeof buf - 1);
  if (k <= 0) return filename;
  buf[k] = '\0';
  if (buf[0] == '/') return buf;
  std::string t(filename);
  const size_t slash = t.rfind('/');
  t.erase(slash == std::string::npos ? 0 : slash + 1);
  return t + buf;
}

std::string message(const char *format, const std::string &a, const std::string &b = "") {
  // Our own formats, with at most two "%s".
  std::string s(format);
  size_t at = s.find("%s");
  if (at != std::string::npos) {
    s.replace(at, 2, a);
    at = s.find("%s", at + a.size());
    if (at != std::string::npos) s.replace(at, 2, b);
  }
  return s;
}

bool writeAll(FILE *f, const std::string &s) {
  return s.empty() || fwrite(s.data(), 1, s.size(), f) == s.size();
}

}  // namespace

char *options_readline(FILE *file, char **lineP) {
  std::string line;
  if (!file || !readLogical(file, &line)) return nullptr;
  char *buf = static_cast<char *>(realloc(*lineP, line.size() + 1));
  if (!buf) return nullptr;
  memcpy(buf, line.data(), line.size() + 1);
  *lineP = buf;
  return buf;
}

int options_writeline(FILE *file, const char *spec, const char *value) {
  return writeAll(file, resourceLines(spec, value)) ? 0 : -1;
}

char *options_saveFile(const char *filename, int n, char *const *specs, char *const *values) {
  if (n <= 0) return nullptr;
  if (!filename || !*filename) return XtNewString("Save aborted: \nUndefined destination file.");

  const std::string target = saveTarget(filename);
  FILE *in = fopen(target.c_str(), "r");
  if (!in && errno != ENOENT)
    return newString(message("Save aborted: \nCannot read '%s'", target));
  struct stat st;
  const bool keep_mode = in && fstat(fileno(in), &st) == 0;

  int fd = -1;
  char *tmp = file_getTmpFilename(target.c_str(), target.c_str(), &fd);
  FILE *out = tmp ? fdopen(fd, "w") : nullptr;
  if (!out) {
    if (tmp) {
      close(fd);
      unlink(tmp);
      free(tmp);
    }
    if (in) fclose(in);
    return XtNewString("Save aborted: \nCannot create temporary file");
  }

  std::vector<bool> written(static_cast<size_t>(n), false);
  int remaining = n;
  bool ok = true, ends_with_newline = true;
  std::string line;
  while (ok && in && readLogical(in, &line)) {
    int match = -1;
    bool duplicate = false;
    for (int i = 0; i < n && match < 0 && !duplicate; ++i) {
      if (!startsWith(line, specs[i])) continue;
      if (written[static_cast<size_t>(i)])
        duplicate = true;
      else
        match = i;
    }
    if (duplicate) continue;  // the database would keep it over the new value
    if (match < 0) {
      ok = writeAll(out, line);
      ends_with_newline = line.back() == '\n';
      continue;
    }
    size_t keep = strlen(specs[match]);
    while (keep < line.size() && isBlank(line[keep])) ++keep;
    ok = options_writeline(out, line.substr(0, keep).c_str(), values[match]) == 0;
    ends_with_newline = true;
    written[static_cast<size_t>(match)] = true;
    --remaining;
  }
  if (in) {
    if (ferror(in)) ok = false;
    fclose(in);
  }
  if (ok && remaining > 0) {
    ok = writeAll(out, ends_with_newline ? "\n" : "\n\n");
    for (int i = n - 1; ok && i >= 0; --i)
      if (!written[static_cast<size_t>(i)]) ok = options_writeline(out, specs[i], values[i]) == 0;
  }
  if (ok && fflush(out) != 0) ok = false;
  if (ok && keep_mode && fchmod(fileno(out), st.st_mode & 07777) != 0) ok = false;
  if (ok && fsync(fileno(out)) != 0) ok = false;
  if (fclose(out) != 0) ok = false;

  std::string error;
  if (!ok)
    error = message("Save aborted: \nCannot write temporary file '%s'", tmp);
  else if (rename(tmp, target.c_str()) != 0)
    error = message("Save aborted: \nCannot rename temporary '%s'\n to '%s'", tmp, target);
  if (!error.empty()) unlink(tmp);
  free(tmp);
  return error.empty() ? nullptr : newString(error);
}

