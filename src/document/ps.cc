/*
 * ps.cc: the DSC document scanner.
 *
 * One pass over the file with readline(), which hands out every line with
 * its position and length and swallows embedded documents and binary
 * blocks whole.  Where only DSC lines matter (most of every page), the
 * lines between them are stepped over with ps_io_skip_to_dsc() and only
 * counted.  The scanner keeps a running section length and a pending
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
  /* Steps over the lines up to the next DSC line, counted in the section:
   * for loops that look at nothing else.  The current line is then stale
   * until the next read. */
  void skipPlain() {
    if (!at_eof) section_len += ps_io_skip_to_dsc(fd);
  }
  /* The next DSC line (counted, plain lines before it too); false at end
   * of file. */
  bool countedDsc() {
    skipPlain();
    return counted();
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

/*----------------------------------------------------------------------
 * The scan: a loop per section over its lines, with one handler per
 * comment kind the section knows.
 */

/* Everything the scan keeps while it walks the file. */
struct Scanner {
  Scan s;
  Document doc;
  bool respect_eof;
  /* Header values that may also come at the end. */
  int bb_set, orientation_set, page_order_set, pages_set;
  int maxpages, maxmedia;
  /* The defaults and the setup set these once. */
  bool page_media_set, page_bb_set;
  bool have_prolog, have_setup;
  /* Pages: the ordinal expected next, whether ordinals are ignored, the
   * page being read and the state of its bounding box. */
  int next_ordinal;
  bool ignore;
  struct page *pg;
  int page_bb_state;
  /* The trailer held a page comment: the pages go on. */
  bool resume;
};

/* What a handler asks of the loop that read its line. */
enum Next { GO_ON, LINE_WAITING, STOP };

typedef Next (*Handler)(Scanner &sc, char *line);

/* A comment a section knows.  Each DSC line is sorted into its kind once
 * (dsc_keyword); no line is of two kinds. */
struct Comment {
  DscKey key;
  Handler handle;
};

/* The handler of comments of kind `key` among `table`, or null. */
template <size_t N>
Handler handlerOf(const Comment (&table)[N], DscKey key) {
  for (const Comment &c : table)
    if (c.key == key) return c.handle;
  return nullptr;
}

/* Header comments. */

Next title(Scanner &sc, char *line) {
  if (!sc.doc->title) sc.doc->title = gettextline(line + 8);
  return GO_ON;
}

Next creationDate(Scanner &sc, char *line) {
  if (!sc.doc->date) sc.doc->date = gettextline(line + 15);
  return GO_ON;
}

Next boundingBox(Scanner &sc, char *line) {
  if (sc.bb_set != VAL_NONE) return GO_ON;
  char *v = VALUE(line, "BoundingBox:");
  if (isWord(v, "(atend)"))
    sc.bb_set = VAL_ATEND;
  else if (parse_boundingbox(v, sc.doc->boundingbox))
    sc.bb_set = VAL_SET;
  return GO_ON;
}

/* A header word that may also come "(atend)": the first one given (as
 * `word` reads it) goes to *field. */
void headerWord(int *state, const char *v, int (*word)(const char *), int *field) {
  if (*state != VAL_NONE) return;
  if (isWord(v, "(atend)")) {
    *state = VAL_ATEND;
  } else if (int o = word(v)) {
    *field = o;
    *state = VAL_SET;
  }
}

Next orientation(Scanner &sc, char *line) {
  headerWord(&sc.orientation_set, VALUE(line, "Orientation:"), orientationWord,
             &sc.doc->orientation);
  return GO_ON;
}

Next pageOrder(Scanner &sc, char *line) {
  headerWord(&sc.page_order_set, VALUE(line, "PageOrder:"), pageOrderWord, &sc.doc->pageorder);
  return GO_ON;
}

Next pages(Scanner &sc, char *line) {
  if (sc.pages_set == VAL_ATEND) return GO_ON;
  char *v = VALUE(line, "Pages:");
  if (isWord(v, "(atend)")) {
    sc.pages_set = VAL_ATEND;
    return GO_ON;
  }
  long long count = 0, order = 0;
  int n = sec_sscanf(v, "%lld %lld", &count, &order);
  if (n == 2 && sc.page_order_set != VAL_SET) {
    if (int o = pageOrderNumber(order)) {
      sc.doc->pageorder = o;
      sc.page_order_set = VAL_SET;
    }
  }
  if (n >= 1 && count > 0 && !sc.doc->pages) {
    sc.maxpages = count > MAX_PAGES_GUESS ? MAX_PAGES_GUESS : (int)count;
    sc.doc->pages = (struct page *)xcalloc((size_t)sc.maxpages, sizeof(struct page));
  }
  return GO_ON;
}

/* "%%DocumentMedia:" or "%%DocumentPaperSizes:" with its "%%+" lines;
 * the line after them waits for the header loop. */
Next mediaList(Scanner &sc, char *line, bool media) {
  Document doc = sc.doc;
  if (doc->nummedia != 0) return GO_ON;
  if (media)
    mediaEntry(doc, &sc.maxmedia, VALUE(line, "DocumentMedia:"));
  else
    paperSizeNames(doc, &sc.maxmedia, VALUE(line, "DocumentPaperSizes:"));
  while (sc.s.counted() && IS(sc.s.line, "+")) {
    if (media)
      mediaEntry(doc, &sc.maxmedia, sc.s.line + 3);
    else
      paperSizeNames(doc, &sc.maxmedia, sc.s.line + 3);
  }
  if (doc->nummedia) doc->default_page_media = &doc->media[0];
  return sc.s.at_eof ? STOP : LINE_WAITING;
}

Next documentMedia(Scanner &sc, char *line) { return mediaList(sc, line, true); }
Next documentPaperSizes(Scanner &sc, char *line) { return mediaList(sc, line, false); }

const Comment kHeader[] = {
    {DSCKEY_TITLE, title},
    {DSCKEY_CREATIONDATE, creationDate},
    {DSCKEY_BOUNDINGBOX, boundingBox},
    {DSCKEY_ORIENTATION, orientation},
    {DSCKEY_PAGEORDER, pageOrder},
    {DSCKEY_PAGES, pages},
    {DSCKEY_DOCUMENTMEDIA, documentMedia},
    {DSCKEY_DOCUMENTPAPERSIZES, documentPaperSizes},
};

/* Defaults and setup. */

Next defaultOrientation(Scanner &sc, char *line) {
  if (sc.doc->default_page_orientation == DSC_NONE)
    sc.doc->default_page_orientation = orientationWord(VALUE(line, "PageOrientation:"));
  return GO_ON;
}

Next defaultBoundingBox(Scanner &sc, char *line) {
  if (!sc.page_bb_set &&
      parse_boundingbox(VALUE(line, "PageBoundingBox:"), sc.doc->default_page_boundingbox))
    sc.page_bb_set = true;
  return GO_ON;
}

void setDefaultMedia(Scanner &sc, Media m) {
  if (!m) return;
  sc.doc->default_page_media = m;
  sc.page_media_set = true;
}

Next defaultPageMedia(Scanner &sc, char *line) {
  if (!sc.page_media_set)
    setDefaultMedia(sc, findDocMedia(sc.doc, VALUE(line, "PageMedia:"), false));
  return GO_ON;
}

Next defaultPaperSize(Scanner &sc, char *line) {
  if (!sc.page_media_set)
    setDefaultMedia(sc, findDocMedia(sc.doc, VALUE(line, "PaperSize:"), true));
  return GO_ON;
}

const Comment kDefaults[] = {
    {DSCKEY_PAGEORIENTATION, defaultOrientation},
    {DSCKEY_PAGEMEDIA, defaultPageMedia},
    {DSCKEY_PAGEBOUNDINGBOX, defaultBoundingBox},
};

const Comment kSetup[] = {
    {DSCKEY_PAGEORIENTATION, defaultOrientation},
    {DSCKEY_PAPERSIZE, defaultPaperSize},
    {DSCKEY_PAGEBOUNDINGBOX, defaultBoundingBox},
};

/* Page comments, for sc.pg. */

Next pageOrientation(Scanner &sc, char *line) {
  if (sc.pg->orientation == DSC_NONE)
    sc.pg->orientation = orientationWord(VALUE(line, "PageOrientation:"));
  return GO_ON;
}

Next pageMedia(Scanner &sc, char *line) {
  if (!sc.pg->media) sc.pg->media = findDocMedia(sc.doc, VALUE(line, "PageMedia:"), false);
  return GO_ON;
}

Next pagePaperSize(Scanner &sc, char *line) {
  if (!sc.pg->media) sc.pg->media = findDocMedia(sc.doc, VALUE(line, "PaperSize:"), true);
  return GO_ON;
}

Next pageBoundingBox(Scanner &sc, char *line) {
  if (sc.page_bb_state == VAL_SET) return GO_ON;
  char *v = VALUE(line, "PageBoundingBox:");
  if (isWord(v, "(atend)"))
    sc.page_bb_state = VAL_ATEND;
  else if (parse_boundingbox(v, sc.pg->boundingbox) && sc.page_bb_state == VAL_NONE)
    sc.page_bb_state = VAL_SET;
  return GO_ON;
}

const Comment kPage[] = {
    {DSCKEY_PAGEORIENTATION, pageOrientation},
    {DSCKEY_PAGEMEDIA, pageMedia},
    {DSCKEY_PAPERSIZE, pagePaperSize},
    {DSCKEY_PAGEBOUNDINGBOX, pageBoundingBox},
};

/* Trailer comments. */

/* A page comment with the ordinal expected next: what looked like the
 * trailer was an embedded document's, and the pages go on. */
Next trailerPage(Scanner &sc, char *line) {
  Document doc = sc.doc;
  char *next_char = nullptr;
  free(ps_gettext(line + 7, &next_char));
  int ordinal = next_char ? ordinalOf(next_char) : 0;
  if (sc.ignore || ordinal != sc.next_ordinal) return GO_ON;
  if (doc->numpages > 0) {
    struct page *last = &doc->pages[doc->numpages - 1];
    extendTo(&last->end, &last->len, sc.s);
  } else if (sc.have_setup) {
    extendTo(&doc->endsetup, &doc->lensetup, sc.s);
  } else if (sc.have_prolog) {
    extendTo(&doc->endprolog, &doc->lenprolog, sc.s);
  }
  doc->begintrailer = 0;
  sc.resume = true;
  return STOP;
}

/* Without end-of-file comments, a later trailer replaces the earlier. */
Next trailerTrailer(Scanner &sc, char *) {
  if (sc.respect_eof) return GO_ON;
  Document doc = sc.doc;
  if (doc->numpages > 0) {
    struct page *last = &doc->pages[doc->numpages - 1];
    extendTo(&last->end, &last->len, sc.s);
  }
  doc->begintrailer = sc.s.position;
  sc.s.section_len = sc.s.line_len;
  return GO_ON;
}

Next trailerBoundingBox(Scanner &sc, char *line) {
  if (sc.bb_set == VAL_ATEND) parse_boundingbox(VALUE(line, "BoundingBox:"), sc.doc->boundingbox);
  return GO_ON;
}

Next trailerOrientation(Scanner &sc, char *line) {
  if (sc.orientation_set == VAL_ATEND)
    if (int o = orientationWord(VALUE(line, "Orientation:"))) sc.doc->orientation = o;
  return GO_ON;
}

Next trailerPageOrder(Scanner &sc, char *line) {
  if (sc.page_order_set == VAL_ATEND)
    if (int o = pageOrderWord(VALUE(line, "PageOrder:"))) sc.doc->pageorder = o;
  return GO_ON;
}

Next trailerPages(Scanner &sc, char *line) {
  if (sc.pages_set != VAL_ATEND) return GO_ON;
  long long order;
  if (sec_sscanf(VALUE(line, "Pages:"), "%*u %lld", &order) == 1 && sc.page_order_set != VAL_SET) {
    if (int o = pageOrderNumber(order)) sc.doc->pageorder = o;
  }
  return GO_ON;
}

const Comment kTrailer[] = {
    {DSCKEY_PAGE, trailerPage},
    {DSCKEY_TRAILER, trailerTrailer},
    {DSCKEY_BOUNDINGBOX, trailerBoundingBox},
    {DSCKEY_ORIENTATION, trailerOrientation},
    {DSCKEY_PAGEORDER, trailerPageOrder},
    {DSCKEY_PAGES, trailerPages},
};

/* The sections, in file order. */

void scanHeader(Scanner &sc) {
  Scan &s = sc.s;
  bool have_line = false; /* a line read by a list is waiting */
  for (;;) {
    if (!have_line && !s.counted()) break;
    have_line = false;
    char *line = s.line;
    if (line[0] != '%') break;
    DscKey key = dsc_keyword(line);
    if (key == DSCKEY_ENDCOMMENTS) break;
    unsigned char c = (unsigned char)line[1];
    if (c == ' ' || c == '\t' || c == '\n' || !isprint(c)) break;
    Handler h = handlerOf(kHeader, key);
    if (!h) continue;
    Next n = h(sc, line);
    if (n == STOP) break;
    have_line = n == LINE_WAITING;
  }

  /* After the header. */
  Document doc = sc.doc;
  if (IS(s.line, "EndComments")) s.counted();
  doc->endheader = s.position;
  doc->lenheader = s.section_len - s.line_len;
  s.beginsection = s.position;
  s.section_len = s.line_len;
  s.skipBlanks();
}

void scanPreview(Scanner &sc) {
  Scan &s = sc.s;
  Document doc = sc.doc;
  if (doc->epsf && IS(s.line, "BeginPreview")) {
    doc->beginpreview = s.beginsection;
    s.beginsection = 0;
    while (s.countedDsc() && !IS(s.line, "EndPreview")) {
    }
    s.counted();
    doc->endpreview = s.position;
    doc->lenpreview = s.section_len - s.line_len;
  }
  s.pending();
  s.skipBlanks();
}

void scanDefaults(Scanner &sc) {
  Scan &s = sc.s;
  Document doc = sc.doc;
  if (IS(s.line, "BeginDefaults")) {
    doc->begindefaults = s.beginsection;
    s.beginsection = 0;
    while (s.countedDsc()) {
      char *line = s.line;
      DscKey key = dsc_keyword(line);
      if (key == DSCKEY_ENDDEFAULTS) break;
      if (Handler h = handlerOf(kDefaults, key)) h(sc, line);
    }
    s.counted();
    doc->enddefaults = s.position;
    doc->lendefaults = s.section_len - s.line_len;
  }
  s.pending();
  s.skipBlanks();
}

/* The line ends the prolog (and keeps it from starting). */
bool endsProlog(DscKey key) {
  return key == DSCKEY_BEGINSETUP || key == DSCKEY_PAGE || key == DSCKEY_TRAILER || key == DSCKEY_EOF;
}

void scanProlog(Scanner &sc) {
  Scan &s = sc.s;
  Document doc = sc.doc;
  DscKey key = dsc_keyword(s.line);
  if (!endsProlog(key)) {
    sc.have_prolog = true;
    doc->beginprolog = s.beginsection;
    s.beginsection = 0;
    while (key != DSCKEY_ENDPROLOG && !endsProlog(key)) {
      bool more = s.countedDsc();
      key = dsc_keyword(s.line);
      if (!more) break;
    }
    if (key == DSCKEY_ENDPROLOG) s.counted();
    doc->endprolog = s.position;
    doc->lenprolog = s.section_len - s.line_len;
  }
  s.pending();
  s.skipBlanks();
}

bool endsSetup(const Scanner &sc, DscKey key) {
  return key == DSCKEY_PAGE || key == DSCKEY_TRAILER || (sc.respect_eof && key == DSCKEY_EOF);
}

void scanSetup(Scanner &sc) {
  Scan &s = sc.s;
  Document doc = sc.doc;
  DscKey key = dsc_keyword(s.line);
  if (!endsSetup(sc, key)) {
    sc.have_setup = true;
    doc->beginsetup = s.beginsection;
    s.beginsection = 0;
    for (;;) {
      if (key == DSCKEY_ENDSETUP || endsSetup(sc, key)) break;
      if (Handler h = handlerOf(kSetup, key)) h(sc, s.line);
      bool more = s.countedDsc();
      key = dsc_keyword(s.line);
      if (!more) break;
    }
    if (key == DSCKEY_ENDSETUP) {
      s.counted();
      key = dsc_keyword(s.line);
    }
    doc->endsetup = s.position;
    doc->lensetup = s.section_len - s.line_len;
    /* PostScript between the setup's end and the first page still sets
     * the document up: it must be sent with the setup. */
    while (!(key == DSCKEY_ENDSETUP || endsSetup(sc, key))) {
      doc->lensetup += s.line_len;
      if (!s.at_eof) doc->lensetup += ps_io_skip_to_dsc(s.fd);
      bool more = s.next();
      doc->endsetup = s.position;
      if (!more) break;
      key = dsc_keyword(s.line);
    }
    s.section_len = s.line_len;
  }
  s.pending();
  s.skipBlanks();
}

/* The pages from the current "%%Page:" on. */
void scanPages(Scanner &sc) {
  Scan &s = sc.s;
  Document doc = sc.doc;
  while (dsc_keyword(s.line) == DSCKEY_PAGE) {
    if (!doc->pages) {
      sc.maxpages = 1;
      doc->pages = (struct page *)xcalloc(1, sizeof(struct page));
    }
    char *next_char = nullptr;
    char *label = ps_gettext(s.line + 7, &next_char);
    int ordinal = next_char ? ordinalOf(next_char) : 0;
    if (sc.next_ordinal == 1) sc.ignore = ordinal != 1;
    if (!sc.ignore && ordinal != sc.next_ordinal && doc->numpages > 0) {
      /* Out of sequence: part of the previous page. */
      free(label);
      doc->numpages--;
    } else {
      sc.next_ordinal++;
      growPages(doc, &sc.maxpages);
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
      sc.page_bb_state = VAL_NONE;
    }
    sc.pg = &doc->pages[doc->numpages];
    /* Most of a page is PostScript: only its DSC lines are looked at. */
    while (s.countedDsc()) {
      char *line = s.line;
      DscKey key = dsc_keyword(line);
      if (key == DSCKEY_PAGE || key == DSCKEY_TRAILER || (sc.respect_eof && key == DSCKEY_EOF)) break;
      if (Handler h = handlerOf(kPage, key)) h(sc, line);
    }
    sc.pg->end = s.position;
    sc.pg->len = s.section_len - s.line_len;
    doc->numpages++;
  }
}

/* The trailer; sets sc.resume when a page comment in it resumes the
 * pages. */
void scanTrailer(Scanner &sc) {
  Scan &s = sc.s;
  Document doc = sc.doc;
  sc.resume = false;
  if (s.beginsection) {
    doc->begintrailer = s.beginsection;
  } else {
    doc->begintrailer = s.position;
    s.section_len = s.line_len;
  }
  s.beginsection = 0;
  while (!(sc.respect_eof && IS(s.line, "EOF")) && s.countedDsc()) {
    char *line = s.line;
    Handler h = handlerOf(kTrailer, dsc_keyword(line));
    if (h && h(sc, line) == STOP) break;
  }
}

}  // namespace

Document ps_scanDSC(FILE *file, int scanstyle) {
  if (scanstyle & SCANSTYLE_IGNORE_DSC) return nullptr;
  if (!file) return nullptr;

  Scanner sc = {};
  Scan &s = sc.s;
  sc.respect_eof = !(scanstyle & SCANSTYLE_IGNORE_EOF);
  s.fd = ps_io_init(file);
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
    ps_io_exit(s.fd);
    free(s.long_line);
    return nullptr;
  }

  Document doc = (Document)xcalloc(1, sizeof(struct document));
  sc.doc = doc;
  {
    /* "%!PS-Adobe-3.0 EPSF-3.0": the second word names the kind. */
    const char *p = first;
    while (*p && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') p++;
    while (*p == ' ' || *p == '\t') p++;
    doc->epsf = strncmp(p, "EPSF", 4) == 0;
  }
  doc->beginheader = s.position;
  s.section_len = s.line_len;
  sc.bb_set = sc.orientation_set = sc.page_order_set = sc.pages_set = VAL_NONE;
  sc.next_ordinal = 1;
  sc.page_bb_state = VAL_NONE; /* of the current page; kept when pages merge */

  scanHeader(sc);
  scanPreview(sc);
  scanDefaults(sc);
  scanProlog(sc);
  scanSetup(sc);
  /* Pages and trailer; a page comment in what looked like the trailer
   * resumes the pages. */
  do {
    scanPages(sc);
    scanTrailer(sc);
  } while (sc.resume);

  if (IS(s.line, "EOF")) s.counted();
  doc->endtrailer = s.position;
  doc->lentrailer = s.section_len - s.line_len;

  /* Give back what the first guess over-allocated. */
  if (doc->pages && doc->numpages < sc.maxpages && doc->numpages > 0)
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
