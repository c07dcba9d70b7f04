/*
 * pscopy.cc: the document copier.
 */
#include "document/pscopy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/secscanf.h"

namespace {

const int PIECE = 4096;

inline bool isKey(const char *line, const char *k, size_t n) {
  return line[0] == '%' && line[1] == '%' && dsc_strncmp(line + 2, k, n) == 0;
}
#define IS(line, k) isKey((line), (k), sizeof(k) - 1)

bool isWord(const char *value, const char *w) {
  size_t n = strlen(w);
  if (strncmp(value, w, n) != 0) return false;
  char c = value[n];
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
}

/* The last line or piece the reader cut ends a physical line (the reader
 * hands out a very long line in pieces). */
bool pieceEndsLine(const FileData fd) {
  if (fd->line_len <= 0) return true;
  char c = fd->buf[fd->line_begin + fd->line_len - 1];
  return c == '\n' || c == '\r';
}

/* The line end `line` closes with ("\r\n", "\n" or "\r"); a line without
 * one (the last of a file) gets "\n". */
std::string lineEnd(const char *line) {
  size_t n = strlen(line);
  if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') return "\r\n";
  if (n >= 1 && (line[n - 1] == '\n' || line[n - 1] == '\r')) return std::string(1, line[n - 1]);
  return "\n";
}

/* Copies `count` bytes (in pieces) or `count` lines. */
void copyData(FileData fd, FILE *to, long long count, bool lines) {
  while (count > 0) {
    int want = lines ? -1 : (count > PIECE ? PIECE : (int)count);
    char *p = ps_io_fgetchars(fd, want);
    if (!p) return;
    fwrite(p, 1, (size_t)fd->line_len, to);
    count -= lines ? (pieceEndsLine(fd) ? 1 : 0) : fd->line_len;
  }
}

/* After a line announcing data, copies the data. */
void copyAnnounced(FileData fd, FILE *to, const char *line) {
  if (IS(line, "BeginData:")) {
    char head[101];
    snprintf(head, sizeof head, "%s", line);
    long long count;
    char word[101];
    word[0] = '\0';
    int n = strlen(head) > 12 ? sec_sscanf(head + 12, "%lld %*s %100s", &count, word,
                                           sizeof word)
                              : -1;
    if (n >= 1) copyData(fd, to, count, strcmp(word, "Lines") == 0);
  } else if (IS(line, "BeginBinary:")) {
    long long count;
    if (sec_sscanf(line + 14, "%lld", &count) == 1) copyData(fd, to, count, false);
  }
}

/* A label as one word a scanner reads back, else as a PostScript string. */
std::string labelText(const char *label) {
  bool plain = *label && *label != '(';
  for (const unsigned char *p = (const unsigned char *)label; *p && plain; p++)
    if (*p <= ' ' || *p == '(' || *p == ')' || *p == '\\' || *p == 0x7F) plain = false;
  if (plain) return label;
  return ps_stringLiteral(label, strlen(label));
}

/* Writes the "%%Pages:" line for `n` pages, keeping the page order of
 * `comment` when it gives one. */
void writePages(FILE *to, const char *comment, int n) {
  long long order;
  if (sec_sscanf(firstword((char *)comment + 8), "%*d %lld", &order) == 1)
    fprintf(to, "%%%%Pages: %d %lld%s", n, order, lineEnd(comment).c_str());
  else
    fprintf(to, "%%%%Pages: %d%s", n, lineEnd(comment).c_str());
}

}  // namespace

char *pscopyuntil(FileData fd, FILE *to, zq_off_t begin, zq_off_t end, const char *comment) {
  if (begin >= 0) ps_io_fseek(fd, begin);
  size_t clen = comment ? strlen(comment) : 0;
  bool midline = false; /* the last piece did not end its line */
  char head[128] = "";   /* the start of that line, as far as data counts go */
  while (ps_io_ftell(fd) < end) {
    char *line = ps_io_fgetchars(fd, -1);
    if (!line) break;
    if (midline) {
      /* The rest of a long line: text, whatever it looks like.  Data it
       * announces follows the whole line. */
      fwrite(line, 1, (size_t)fd->line_len, to);
      midline = !pieceEndsLine(fd);
      if (!midline && head[0]) copyAnnounced(fd, to, head);
      continue;
    }
    if (comment && strncmp(line, comment, clen) == 0) {
      char *copy = strdup(line);
      if (!copy) ps_dynMemExhaust();
      /* The caller replaces the whole line; its start is all a comment
       * rule looks at, and it keeps the line's end. */
      bool cut = false;
      while (!pieceEndsLine(fd) && ps_io_fgetchars(fd, -1)) cut = true;
      if (cut && pieceEndsLine(fd)) {
        std::string last(fd->buf + fd->line_begin, (size_t)fd->line_len);
        std::string end = lineEnd(last.c_str());
        std::string whole = std::string(copy) + end;
        free(copy);
        copy = strdup(whole.c_str());
        if (!copy) ps_dynMemExhaust();
      }
      return copy;
    }
    fwrite(line, 1, (size_t)fd->line_len, to);
    midline = !pieceEndsLine(fd);
    bool dsc = line[0] == '%' && line[1] == '%';
    if (!midline) {
      if (dsc) copyAnnounced(fd, to, line);
    } else {
      snprintf(head, sizeof head, "%s", dsc ? line : "");
    }
  }
  return nullptr;
}

int pscopydoc(FILE *dest_file, const char *src_filename, Document d, const char *pagelist) {
  if (!dest_file || !src_filename || !d) {
    errno = EINVAL;
    return -1;
  }
  FILE *src = fopen(src_filename, "r");
  if (!src) return -1;
  FileData fd = ps_io_init(src);

  /* pagelist should be numpages long; a shorter one selects no more. */
  size_t plen = pagelist ? strnlen(pagelist, (size_t)d->numpages) : 0;
  auto selected = [&](int display) {
    if (!pagelist) return true;
    return (size_t)display < plen && pagelist[display] == '*';
  };
  int n = 0;
  for (int i = 0; i < d->numpages; i++)
    if (selected(i)) n++;

  bool pages_done = false, pages_atend = false;
  char *comment;
  zq_off_t here = d->beginheader;
  while ((comment = pscopyuntil(fd, dest_file, here, d->endheader, "%%Pages:")) != nullptr) {
    here = -1;
    if (!pages_done && !pages_atend) {
      if (isWord(firstword(comment + 8), "(atend)")) {
        fputs(comment, dest_file);
        size_t len = strlen(comment);
        if (comment[len - 1] != '\n' && comment[len - 1] != '\r')
          fputs(lineEnd(comment).c_str(), dest_file);
        pages_atend = true;
      } else {
        writePages(dest_file, comment, n);
        pages_done = true;
      }
    }
    free(comment);
  }
  pscopyuntil(fd, dest_file, d->beginpreview, d->endpreview, nullptr);
  pscopyuntil(fd, dest_file, d->begindefaults, d->enddefaults, nullptr);
  pscopyuntil(fd, dest_file, d->beginprolog, d->endprolog, nullptr);
  pscopyuntil(fd, dest_file, d->beginsetup, d->endsetup, nullptr);

  int ordinal = 1;
  for (int i = 0; i < d->numpages; i++) {
    int display = d->pageorder == ORDER_DESCEND ? d->numpages - 1 - i : i;
    if (!selected(display)) continue;
    const struct page *pg = &d->pages[i];
    comment = pscopyuntil(fd, dest_file, pg->begin, pg->end, "%%Page:");
    if (comment) {
      std::string label = pg->label ? labelText(pg->label) : std::to_string(ordinal);
      fprintf(dest_file, "%%%%Page: %s %d%s", label.c_str(), ordinal, lineEnd(comment).c_str());
      free(comment);
      pscopyuntil(fd, dest_file, -1, pg->end, nullptr);
      ordinal++;
    }
  }

  here = d->begintrailer;
  while ((comment = pscopyuntil(fd, dest_file, here, d->endtrailer, "%%Pages:")) != nullptr) {
    here = -1;
    if (!pages_done) {
      writePages(dest_file, comment, n);
      pages_done = true;
    }
    free(comment);
  }

  ps_io_exit(fd);
  fclose(src);
  int err = fflush(dest_file) != 0 || ferror(dest_file);
  return err ? -1 : 0;
}
