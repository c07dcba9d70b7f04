/*
 * ps.cc: the DSC document scanner.
 *
 * One pass over the file with readline(), which hands out every line with
 * its position and length and swallows embedded documents and binary
 * blocks whole.  The scanner keeps a running section length and a pending
 * section start, so that blank lines between sections belong to the
 * section that follows them.
 */
#include "document/ps.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "base/secscanf.h"
#include "document/doc_input.h"
#include "document/media.h"
#include "document/ps_io.h"

namespace {

/* States of a value that may be given in the header or "(atend)". */
enum { VAL_NONE = 0, VAL_ATEND = 1, VAL_SET = 2 };

/* A first guess from "%%Pages:" is only a guess: never trust it for more
 * than this many entries, the array grows on demand anyway. */
const int MAX_PAGES_GUESS = 1 << 14;

void *xcalloc(size_t n, size_t size) {
  void *p = calloc(n ? n : 1, size);
  if (!p) ps_dynMemExhaust();
  return p;
}

void *xrealloc(void *p, size_t size) {
  p = realloc(p, size ? size : 1);
  if (!p) ps_dynMemExhaust();
  return p;
}

inline bool dscLine(const char *line) { return line[0] == '%' && line[1] == '%'; }

/* The DSC line is keyword `k` (case-insensitive, "K:" also as "K "). */
inline bool isKey(const char *line, const char *k, size_t n) {
  return dscLine(line) && dsc_strncmp(line + 2, k, n) == 0;
}
#define IS(line, k) isKey((line), (k), sizeof(k) - 1)

/* The text after "%%" and keyword `k`, blanks skipped. */
#define VALUE(line, k) firstword((line) + 2 + sizeof(k) - 1)

/* The value begins with word `w`.  A CR ends the word too: files from CR
 * LF producers say "(atend)\r\n". */
bool isWord(const char *value, const char *w) {
  size_t n = strlen(w);
  if (strncmp(value, w, n) != 0) return false;
  char c = value[n];
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
}

/* "Portrait" or "Landscape", else DSC_NONE. */
int orientationWord(const char *value) {
  if (isWord(value, "Portrait")) return ORIENT_PORTRAIT;
  if (isWord(value, "Landscape")) return ORIENT_LANDSCAPE;
  return DSC_NONE;
}

int pageOrderWord(const char *value) {
  if (isWord(value, "Ascend")) return ORDER_ASCEND;
  if (isWord(value, "Descend")) return ORDER_DESCEND;
  if (isWord(value, "Special")) return ORDER_SPECIAL;
  return DSC_NONE;
}

int pageOrderNumber(long long n) {
  switch (n) {
    case -1: return ORDER_DESCEND;
    case 0: return ORDER_SPECIAL;
    case 1: return ORDER_ASCEND;
  }
  return DSC_NONE;
}

/* A page ordinal: a number > 0 within int, else 0. */
int ordinalOf(const char *text) {
  while (*text == ' ' || *text == '\t') text++;
  errno = 0;
  char *end;
  long long v = strtoll(text, &end, 10);
  if (end == text || errno == ERANGE || v <= 0 || v > INT_MAX) return 0;
  return (int)v;
}

/* A size in points, rounded; 0 when it is no sensible size. */
int roundedSize(double v) {
  if (!(v > -1e7 && v < 1e7)) return 0;
  return (int)(v + 0.5);
}

/* The document media whose name is the first word of `value`. */
Media findDocMedia(Document doc, char *value, bool ignore_case) {
  char *name = ps_gettext(value, nullptr);
  Media found = nullptr;
  if (name) {
    for (int i = 0; i < doc->nummedia; i++) {
      const char *mn = doc->media[i].name;
      if (ignore_case ? strcasecmp(mn, name) == 0 : strcmp(mn, name) == 0) {
        found = &doc->media[i];
        break;
      }
    }
    free(name);
  }
  return found;
}

void addMedia(Document doc, int *cap, char *name, int width, int height) {
  if (doc->nummedia == *cap) {
    *cap = *cap ? 2 * *cap : 4;
    doc->media = (Media)xrealloc(doc->media, (size_t)*cap * sizeof(struct documentmedia));
  }
  Media m = &doc->media[doc->nummedia++];
  m->name = name;
  m->width = width;
  m->height = height;
  m->used = 0;
}

/* One "%%DocumentMedia:" entry: name, width, height, further fields. */
void mediaEntry(Document doc, int *cap, char *text) {
  char *next;
  char *name = ps_gettext(text, &next);
  double w, h;
  if (name && sec_sscanf(next, "%lf %lf", &w, &h) == 2) {
    int wi = roundedSize(w), hi = roundedSize(h);
    if (wi && hi) {
      addMedia(doc, cap, name, wi, hi);
      return;
    }
  }
  free(name);
}

/* Names of "%%DocumentPaperSizes:" known to the program's paper list. */
void paperSizeNames(Document doc, int *cap, char *text) {
  char *name;
  while ((name = ps_gettext(text, &text)) != nullptr) {
    Media known = nullptr;
    for (Media *m = zq_medias; m && *m; m++)
      if ((*m)->name && strcasecmp((*m)->name, name) == 0) {
        known = *m;
        break;
      }
    free(name);
    if (known) {
      char *copy = strdup(known->name);
      if (!copy) ps_dynMemExhaust();
      addMedia(doc, cap, copy, known->width, known->height);
    }
  }
}

/* The last line or piece the reader cut ends a physical line. */
bool pieceEndsLine(const FileData fd) {
  if (fd->line_len <= 0) return true;
  char c = fd->buf[fd->line_begin + fd->line_len - 1];
  return c == '\n' || c == '\r';
}

/* The scanner's state while it walks the file. */
struct Scan {
  FileData fd;
  char *line;
  zq_off_t position;
  zq_off_t line_len;
  zq_off_t section_len;
  zq_off_t beginsection; /* 0: none pending */
  bool at_eof;
  char *long_line;      /* the start of a line longer than a reader piece */
  size_t long_line_cap;

  /* Reads the next line; false at end of file (line is then "").  A line
   * the reader hands out in pieces is one line here: the comment rules see
   * its first piece, and its length counts every piece up to its end, so
   * that no piece is mistaken for a line of its own. */
  bool next() {
    if (at_eof) {
      line_len = 0;
      return false;
    }
    if (!readline(fd, &line, &position, &line_len)) {
      at_eof = true;
      return false;
    }
    if (!pieceEndsLine(fd)) joinRest();
    return true;
  }
  void joinRest() {
    /* The next read reuses the reader's buffer: keep the start.  A skipped
     * block's line is the reader's fixed text, which stays. */
    if (line == fd->buf + fd->line_begin) {
      size_t n = (size_t)fd->line_len;
      if (long_line_cap < n + 1) {
        long_line = (char *)xrealloc(long_line, n + 1);
        long_line_cap = n + 1;
      }
      memcpy(long_line, line, n);
      long_line[n] = '\0';
      line = long_line;
    }
    while (ps_io_fgetchars(fd, -1)) {
      line_len += fd->line_len;
      if (pieceEndsLine(fd)) break;
    }
  }
  /* Reads the next line and counts it in the section. */
  bool counted() {
    bool ok = next();
    section_len += line_len;
    return ok;
  }
  /* A new pending section at the current line, unless one is pending. */
  void pending() {
    if (beginsection == 0) {
      beginsection = position;
      section_len = line_len;
    }
  }
  void skipBlanks() {
    while (blank(line) && counted()) {
    }
  }
};

/* Extends the range [begin, end) of `len` bytes to the current line. */
void extendTo(zq_off_t *end, zq_off_t *len, const Scan &s) {
  *end = s.position;
  *len += s.section_len - s.line_len;
}

void growPages(Document doc, int *maxpages) {
  if (doc->numpages < *maxpages) return;
  int n = *maxpages < 16 ? 16 : *maxpages + *maxpages / 2;
  if (n < *maxpages) ps_dynMemExhaust(); /* overflow: cannot happen in practice */
  doc->pages = (struct page *)xrealloc(doc->pages, (size_t)n * sizeof(struct page));
  memset(doc->pages + *maxpages, 0, (size_t)(n - *maxpages) * sizeof(struct page));
  *maxpages = n;
}

}  // namespace

Document psscan(FILE **fileP, const char *filename, const char *filename_raw,
                char **filename_dscP, const char *cmd_scan_pdf, char **filename_uncP,
                const char *cmd_uncompress, int scanstyle, int zq_gs_safeDir,
                const DocScanEnv *env) {
  if (scanstyle & SCANSTYLE_IGNORE_DSC) return nullptr;
  if (!fileP || !*fileP) return nullptr;

  if (cmd_uncompress) {
    int kind = doc_inputIsCompressed(*fileP);
    if (kind) {
      char *unc = doc_uncompressInput(fileP, filename, filename_raw, kind, env);
      if (!unc) return nullptr;
      /* The uncompressed copy is what the interpreter reads from now on,
       * so a compressed PDF is converted from it, not from its name. */
      Document d = psscan(fileP, unc, filename_raw, filename_dscP, cmd_scan_pdf, nullptr,
                          nullptr, scanstyle, zq_gs_safeDir, env);
      if (filename_uncP) {
        *filename_uncP = unc;
      } else {
        /* Nobody could remove the copy later; the open stream keeps it
         * readable for as long as it is needed. */
        unlink(unc);
        free(unc);
      }
      return d;
    }
  }

  const bool respect_eof = !(scanstyle & SCANSTYLE_IGNORE_EOF);
  Scan s;
  s.fd = ps_io_init(*fileP);
  s.line = nullptr;
  s.position = 0;
  s.line_len = 0;
  s.section_len = 0;
  s.beginsection = 0;
  s.at_eof = false;
  s.long_line = nullptr;
  s.long_line_cap = 0;

  /* Start. */
  if (!s.next()) {
    fputs("Warning: empty file.\n", stderr);
    ps_io_exit(s.fd);
    free(s.long_line);
    return nullptr;
  }
  const char *first = s.line;
  bool dsc = s.line_len > 1 && (dsc_strncmp(first, "%!PS-Adobe-", 11) == 0 ||
                                (first[0] && dsc_strncmp(first + 1, "%!PS-Adobe-", 11) == 0));
  if (!dsc) {
    bool pdf = dsc_strncmp(first, "%PDF-", 5) == 0 && cmd_scan_pdf;
    ps_io_exit(s.fd);
    free(s.long_line);
    if (pdf)
      return doc_scanPdfInput(fileP, filename, filename_raw, filename_dscP, cmd_scan_pdf,
                              scanstyle, zq_gs_safeDir, env);
    return nullptr;
  }

  Document doc = (Document)xcalloc(1, sizeof(struct document));
  {
    /* "%!PS-Adobe-3.0 EPSF-3.0": the second word names the kind. */
    const char *p = first;
    while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') p++;
    while (*p == ' ' || *p == '\t') p++;
    doc->epsf = strncmp(p, "EPSF", 4) == 0;
  }
  doc->beginheader = s.position;
  s.section_len = s.line_len;

  int bb_set = VAL_NONE, orientation_set = VAL_NONE, page_order_set = VAL_NONE;
  int pages_set = VAL_NONE;
  int maxpages = 0, maxmedia = 0;

  /* Header comments. */
  bool have_line = false; /* a line read by a list is waiting */
  for (;;) {
    if (!have_line && !s.counted()) break;
    have_line = false;
    char *line = s.line;
    if (line[0] != '%') break;
    if (IS(line, "EndComments")) break;
    unsigned char c = (unsigned char)line[1];
    if (c == ' ' || c == '\t' || c == '\n' || !isprint(c)) break;
    if (line[1] != '%') continue;

    if (!doc->title && IS(line, "Title:")) {
      doc->title = gettextline(line + 8);
    } else if (!doc->date && IS(line, "CreationDate:")) {
      doc->date = gettextline(line + 15);
    } else if (bb_set == VAL_NONE && IS(line, "BoundingBox:")) {
      char *v = VALUE(line, "BoundingBox:");
      if (isWord(v, "(atend)"))
        bb_set = VAL_ATEND;
      else if (parse_boundingbox(v, doc->boundingbox))
        bb_set = VAL_SET;
    } else if (orientation_set == VAL_NONE && IS(line, "Orientation:")) {
      char *v = VALUE(line, "Orientation:");
      if (isWord(v, "(atend)")) {
        orientation_set = VAL_ATEND;
      } else if (int o = orientationWord(v)) {
        doc->orientation = o;
        orientation_set = VAL_SET;
      }
    } else if (page_order_set == VAL_NONE && IS(line, "PageOrder:")) {
      char *v = VALUE(line, "PageOrder:");
      if (isWord(v, "(atend)")) {
        page_order_set = VAL_ATEND;
      } else if (int o = pageOrderWord(v)) {
        doc->pageorder = o;
        page_order_set = VAL_SET;
      }
    } else if (pages_set != VAL_ATEND && IS(line, "Pages:")) {
      char *v = VALUE(line, "Pages:");
      if (isWord(v, "(atend)")) {
        pages_set = VAL_ATEND;
      } else {
        long long count = 0, order = 0;
        int n = sec_sscanf(v, "%lld %lld", &count, &order);
        if (n == 2 && page_order_set != VAL_SET) {
          if (int o = pageOrderNumber(order)) {
            doc->pageorder = o;
            page_order_set = VAL_SET;
          }
        }
        if (n >= 1 && count > 0 && !doc->pages) {
          maxpages = count > MAX_PAGES_GUESS ? MAX_PAGES_GUESS : (int)count;
          doc->pages = (struct page *)xcalloc((size_t)maxpages, sizeof(struct page));
        }
      }
    } else if (doc->nummedia == 0 &&
               (IS(line, "DocumentMedia:") || IS(line, "DocumentPaperSizes:"))) {
      bool media = IS(line, "DocumentMedia:");
      if (media)
        mediaEntry(doc, &maxmedia, VALUE(line, "DocumentMedia:"));
      else
        paperSizeNames(doc, &maxmedia, VALUE(line, "DocumentPaperSizes:"));
      while (s.counted() && IS(s.line, "+")) {
        if (media)
          mediaEntry(doc, &maxmedia, s.line + 3);
        else
          paperSizeNames(doc, &maxmedia, s.line + 3);
      }
      if (doc->nummedia) doc->default_page_media = &doc->media[0];
      if (s.at_eof) break;
      have_line = true;
    }
  }

  /* After the header. */
  if (IS(s.line, "EndComments")) s.counted();
  doc->endheader = s.position;
  doc->lenheader = s.section_len - s.line_len;
  s.beginsection = s.position;
  s.section_len = s.line_len;
  s.skipBlanks();

  /* Preview. */
  if (doc->epsf && IS(s.line, "BeginPreview")) {
    doc->beginpreview = s.beginsection;
    s.beginsection = 0;
    while (s.counted() && !IS(s.line, "EndPreview")) {
    }
    s.counted();
    doc->endpreview = s.position;
    doc->lenpreview = s.section_len - s.line_len;
  }
  s.pending();
  s.skipBlanks();

  bool page_media_set = false, page_bb_set = false;

  /* Defaults. */
  if (IS(s.line, "BeginDefaults")) {
    doc->begindefaults = s.beginsection;
    s.beginsection = 0;
    while (s.counted() && !IS(s.line, "EndDefaults")) {
      char *line = s.line;
      if (!dscLine(line)) continue;
      if (doc->default_page_orientation == DSC_NONE && IS(line, "PageOrientation:")) {
        doc->default_page_orientation = orientationWord(VALUE(line, "PageOrientation:"));
      } else if (!page_media_set && IS(line, "PageMedia:")) {
        if (Media m = findDocMedia(doc, VALUE(line, "PageMedia:"), false)) {
          doc->default_page_media = m;
          page_media_set = true;
        }
      } else if (!page_bb_set && IS(line, "PageBoundingBox:")) {
        if (parse_boundingbox(VALUE(line, "PageBoundingBox:"), doc->default_page_boundingbox))
          page_bb_set = true;
      }
    }
    s.counted();
    doc->enddefaults = s.position;
    doc->lendefaults = s.section_len - s.line_len;
  }
  s.pending();
  s.skipBlanks();

  /* Prolog. */
  bool have_prolog = false;
  if (!(IS(s.line, "BeginSetup") || IS(s.line, "Page:") || IS(s.line, "Trailer") ||
        IS(s.line, "EOF"))) {
    have_prolog = true;
    doc->beginprolog = s.beginsection;
    s.beginsection = 0;
    while (!(IS(s.line, "EndProlog") || IS(s.line, "BeginSetup") || IS(s.line, "Page:") ||
             IS(s.line, "Trailer") || IS(s.line, "EOF"))) {
      if (!s.counted()) break;
    }
    if (IS(s.line, "EndProlog")) s.counted();
    doc->endprolog = s.position;
    doc->lenprolog = s.section_len - s.line_len;
  }
  s.pending();
  s.skipBlanks();

  /* Setup. */
  auto endsSetup = [&](const char *line) {
    return IS(line, "Page:") || IS(line, "Trailer") || (respect_eof && IS(line, "EOF"));
  };
  bool have_setup = false;
  if (!endsSetup(s.line)) {
    have_setup = true;
    doc->beginsetup = s.beginsection;
    s.beginsection = 0;
    for (;;) {
      char *line = s.line;
      if (IS(line, "EndSetup") || endsSetup(line)) break;
      if (dscLine(line)) {
        if (doc->default_page_orientation == DSC_NONE && IS(line, "PageOrientation:")) {
          doc->default_page_orientation = orientationWord(VALUE(line, "PageOrientation:"));
        } else if (!page_media_set && IS(line, "PaperSize:")) {
          if (Media m = findDocMedia(doc, VALUE(line, "PaperSize:"), true)) {
            doc->default_page_media = m;
            page_media_set = true;
          }
        } else if (!page_bb_set && IS(line, "PageBoundingBox:")) {
          if (parse_boundingbox(VALUE(line, "PageBoundingBox:"),
                                doc->default_page_boundingbox))
            page_bb_set = true;
        }
      }
      if (!s.counted()) break;
    }
    if (IS(s.line, "EndSetup")) s.counted();
    doc->endsetup = s.position;
    doc->lensetup = s.section_len - s.line_len;
    /* PostScript between the setup's end and the first page still sets
     * the document up: it must be sent with the setup. */
    while (!(IS(s.line, "EndSetup") || endsSetup(s.line))) {
      doc->lensetup += s.line_len;
      bool more = s.next();
      doc->endsetup = s.position;
      if (!more) break;
    }
    s.section_len = s.line_len;
  }
  s.pending();
  s.skipBlanks();

  /* Pages and trailer; a page comment in what looked like the trailer
   * resumes the pages. */
  int next_ordinal = 1;
  bool ignore = false;
  int page_bb_state = VAL_NONE; /* of the current page; kept when pages merge */
  for (;;) {
    while (IS(s.line, "Page:")) {
      if (!doc->pages) {
        maxpages = 1;
        doc->pages = (struct page *)xcalloc(1, sizeof(struct page));
      }
      char *next_char = nullptr;
      char *label = ps_gettext(s.line + 7, &next_char);
      int ordinal = next_char ? ordinalOf(next_char) : 0;
      if (next_ordinal == 1) ignore = ordinal != 1;
      if (!ignore && ordinal != next_ordinal && doc->numpages > 0) {
        /* Out of sequence: part of the previous page. */
        free(label);
        doc->numpages--;
      } else {
        next_ordinal++;
        growPages(doc, &maxpages);
        struct page *pg = &doc->pages[doc->numpages];
        memset(pg, 0, sizeof *pg);
        pg->label = label;
        if (s.beginsection) {
          pg->begin = s.beginsection;
        } else {
          pg->begin = s.position;
          s.section_len = s.line_len;
        }
        s.beginsection = 0;
        page_bb_state = VAL_NONE;
      }
      struct page *pg = &doc->pages[doc->numpages];
      while (s.counted()) {
        char *line = s.line;
        if (!dscLine(line)) continue;
        if (IS(line, "Page:") || IS(line, "Trailer") || (respect_eof && IS(line, "EOF")))
          break;
        if (pg->orientation == DSC_NONE && IS(line, "PageOrientation:")) {
          pg->orientation = orientationWord(VALUE(line, "PageOrientation:"));
        } else if (!pg->media && IS(line, "PageMedia:")) {
          pg->media = findDocMedia(doc, VALUE(line, "PageMedia:"), false);
        } else if (!pg->media && IS(line, "PaperSize:")) {
          pg->media = findDocMedia(doc, VALUE(line, "PaperSize:"), true);
        } else if (page_bb_state != VAL_SET && IS(line, "PageBoundingBox:")) {
          char *v = VALUE(line, "PageBoundingBox:");
          if (isWord(v, "(atend)"))
            page_bb_state = VAL_ATEND;
          else if (parse_boundingbox(v, pg->boundingbox) && page_bb_state == VAL_NONE)
            page_bb_state = VAL_SET;
        }
      }
      pg->end = s.position;
      pg->len = s.section_len - s.line_len;
      doc->numpages++;
    }

    /* Trailer. */
    bool resume = false;
    if (s.beginsection) {
      doc->begintrailer = s.beginsection;
    } else {
      doc->begintrailer = s.position;
      s.section_len = s.line_len;
    }
    s.beginsection = 0;
    while (!(respect_eof && IS(s.line, "EOF")) && s.counted()) {
      char *line = s.line;
      if (!dscLine(line)) continue;
      if (IS(line, "Page:")) {
        char *next_char = nullptr;
        free(ps_gettext(line + 7, &next_char));
        int ordinal = next_char ? ordinalOf(next_char) : 0;
        if (!ignore && ordinal == next_ordinal) {
          /* What looked like the trailer was an embedded document's. */
          if (doc->numpages > 0) {
            struct page *last = &doc->pages[doc->numpages - 1];
            extendTo(&last->end, &last->len, s);
          } else if (have_setup) {
            extendTo(&doc->endsetup, &doc->lensetup, s);
          } else if (have_prolog) {
            extendTo(&doc->endprolog, &doc->lenprolog, s);
          }
          doc->begintrailer = 0;
          resume = true;
          break;
        }
      } else if (!respect_eof && IS(line, "Trailer")) {
        if (doc->numpages > 0) {
          struct page *last = &doc->pages[doc->numpages - 1];
          extendTo(&last->end, &last->len, s);
        }
        doc->begintrailer = s.position;
        s.section_len = s.line_len;
      } else if (bb_set == VAL_ATEND && IS(line, "BoundingBox:")) {
        parse_boundingbox(VALUE(line, "BoundingBox:"), doc->boundingbox);
      } else if (orientation_set == VAL_ATEND && IS(line, "Orientation:")) {
        if (int o = orientationWord(VALUE(line, "Orientation:"))) doc->orientation = o;
      } else if (page_order_set == VAL_ATEND && IS(line, "PageOrder:")) {
        if (int o = pageOrderWord(VALUE(line, "PageOrder:"))) doc->pageorder = o;
      } else if (pages_set == VAL_ATEND && IS(line, "Pages:")) {
        long long order;
        if (sec_sscanf(VALUE(line, "Pages:"), "%*u %lld", &order) == 1 &&
            page_order_set != VAL_SET) {
          if (int o = pageOrderNumber(order)) doc->pageorder = o;
        }
      }
    }
    if (!resume) break;
  }

  if (IS(s.line, "EOF")) s.counted();
  doc->endtrailer = s.position;
  doc->lentrailer = s.section_len - s.line_len;

  /* Give back what the first guess over-allocated. */
  if (doc->pages && doc->numpages < maxpages && doc->numpages > 0)
    doc->pages =
        (struct page *)xrealloc(doc->pages, (size_t)doc->numpages * sizeof(struct page));

  ps_io_exit(s.fd);
  free(s.long_line);
  return doc;
}

void psfree(Document doc) {
  if (!doc) return;
  for (int i = 0; i < doc->numpages; i++) free(doc->pages[i].label);
  for (int i = 0; i < doc->nummedia; i++) free(doc->media[i].name);
  free(doc->title);
  free(doc->date);
  free(doc->media);
  free(doc->pages);
  free(doc);
}
