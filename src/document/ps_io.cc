/*
 * ps_io.cc: the document line reader and the small text helpers of DSC
 * comment parsing.
 */
#include "document/ps_io.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
/* Where the processor has it, the search for DSC lines uses AVX2 (a
 * build may turn that off with -DZQ_PS_IO_AVX2=0). */
#ifndef ZQ_PS_IO_AVX2
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ZQ_PS_IO_AVX2 1
#else
#define ZQ_PS_IO_AVX2 0
#endif
#endif
#if ZQ_PS_IO_AVX2
#include <immintrin.h>
#endif

#include "base/file.h"
#include "base/secscanf.h"

static_assert(PS_IO_READ <= PS_IO_MAX_PENDING, "announced data is read in pieces of PS_IO_READ");

/* What *lineP shows for a skipped block: it matches no DSC comment. */
static char skipped_line[] = "% ps_io_fgetchars: skipped line";
static char empty_line[] = "";

void ps_dynMemExhaust(void) {
  fputs("Fatal Error: Dynamic memory exhausted.\n", stderr);
  clean_safe_tempdir();
  exit(-1);
}

/* ---------------------------------------------------------------------- */
/* The reader                                                              */
/* ---------------------------------------------------------------------- */

/*
 * Line ends are not searched for line by line: one pass over the data
 * records every CR and LF as a bit in fd->eol_mask (bit i of word 2 w for
 * buf[64 w + i]; word 2 w + 1 marks the CRs alone), and a line's end is
 * then found with a bit scan, without touching the data.
 * The masks are made lazily, a little ahead of the searches, so that data
 * stepped over by ps_io_skip_to_dsc is never marked.  They are valid from
 * the word of line_end up to fd->marked (a multiple of 64, or buf_end;
 * the word after the last one marked is 0, for the look-ahead of the
 * search).  Marking runs only while no NUL of the reader's own stands in
 * the data (the one at line_end is put back first).
 */

/* Words of eol_mask for a buffer of `size` bytes, with a spare pair. */
static size_t maskWords(int size) { return 2 * ((size_t)size / 64 + 2); }

static void allocBuffers(FileData fd, int size) {
  char *nbuf = (char *)realloc(fd->buf, (size_t)size);
  if (!nbuf) ps_dynMemExhaust();
  fd->buf = nbuf;
  unsigned long long *nmask =
      (unsigned long long *)realloc(fd->eol_mask, maskWords(size) * sizeof *nmask);
  if (!nmask) ps_dynMemExhaust();
  fd->eol_mask = nmask;
  fd->buf_size = size;
}

/* CR or LF (mask[0]) and CR (mask[1]) positions of the n <= 64 bytes at p. */
static inline void lineEndMask(const char *p, int n, unsigned long long *mask) {
  unsigned long long lfs = 0, crs = 0;
#ifdef __SSE2__
  if (n == 64) {
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    for (int i = 0; i < 4; i++) {
      __m128i v = _mm_loadu_si128((const __m128i *)(p + 16 * i));
      lfs |= (unsigned long long)(unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)) << (16 * i);
      crs |= (unsigned long long)(unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)) << (16 * i);
    }
    mask[0] = lfs | crs;
    mask[1] = crs;
    return;
  }
#endif
  for (int i = 0; i < n; i++) {
    if (p[i] == '\n') lfs |= 1ULL << i;
    if (p[i] == '\r') crs |= 1ULL << i;
  }
  mask[0] = lfs | crs;
  mask[1] = crs;
}

/*
 * Marks the line ends of buf from the word of `from` (or from fd->marked,
 * when that is further) to at least `upto` (at most buf_end).  Reading on
 * from where the last marking ended doubles how far ahead the next one
 * goes, so a reader that wants every line marks in long runs; a jump
 * (data stepped over) starts short again.
 */
static void markLineEnds(FileData fd, int from, int upto) __attribute__((noinline));
static void markLineEnds(FileData fd, int from, int upto) {
  int start = from & ~63;
  if (start <= fd->marked) {
    start = fd->marked & ~63;
    if (fd->mark_ahead < PS_IO_READ) fd->mark_ahead = fd->mark_ahead ? 2 * fd->mark_ahead : 64;
  } else {
    fd->mark_ahead = 0;
  }
  int to = upto + fd->mark_ahead;
  to = to < fd->buf_end ? (to + 63) & ~63 : fd->buf_end;
  if (to > fd->buf_end) to = fd->buf_end;
  int w = start >> 6, last = (to + 63) >> 6;
  for (; w < last; w++) {
    int base = w << 6;
    int n = fd->buf_end - base;
    lineEndMask(fd->buf + base, n < 64 ? n : 64, fd->eol_mask + 2 * w);
  }
  fd->eol_mask[2 * last] = 0; /* the search looks one word ahead */
  fd->marked = to;
}

/* Index of the first CR or LF in buf[from, bend), or -1.  from < bend. */
static int findLineEnd(FileData fd, int from, int bend) {
  const unsigned long long *mk = fd->eol_mask;
  for (int w = from >> 6; (w << 6) < bend; w++) {
    if (fd->marked < ((w + 1) << 6) && fd->marked < fd->buf_end)
      markLineEnds(fd, w << 6, (w + 1) << 6);
    unsigned long long m = mk[2 * w];
    if (w == from >> 6) m &= ~0ULL << (from & 63);
    if (m) return (w << 6) + __builtin_ctzll(m);
  }
  return -1;
}

FileData ps_io_init(FILE *file) {
  FileData fd = (FileData)calloc(1, sizeof(struct FileDataStruct_));
  if (!fd) ps_dynMemExhaust();
  fd->file = file;
  fd->file_desc = fileno(file);
  rewind(file);
  fd->filepos = ftello(file);
  if (fd->filepos < 0) fd->filepos = 0;
  allocBuffers(fd, PS_IO_INITIAL_BUF);
  fd->buf[0] = '\0';
  fd->eol_mask[0] = 0;
  return fd;
}

void ps_io_exit(FileData fd) {
  if (!fd) return;
  free(fd->buf);
  free(fd->eol_mask);
  free(fd);
}

int ps_io_fseek(FileData fd, zq_off_t offset) {
  int r = fseeko(fd->file, (off_t)offset, SEEK_SET);
  fd->buf_end = fd->line_begin = fd->line_end = fd->line_len = 0;
  fd->buf[0] = '\0';
  fd->line_termchar = '\0';
  fd->marked = 0;
  fd->filepos = offset;
  fd->status = 0;
  return r;
}

zq_off_t ps_io_ftell(FileData fd) { return fd->filepos; }

/*
 * Makes room for one more read behind buf_end: the pending bytes (from
 * line_begin) move to the front first, and only when they fill the buffer
 * does it grow.  Returns how far the bytes moved.
 */
static int makeRoom(FileData fd) {
  int moved = 0;
  while (fd->buf_size < fd->buf_end + PS_IO_READ + 1) {
    if (fd->buf_size > PS_IO_MAX_BUF) {
      fputs("zq: ps_io_fgetchars: Fatal Error: buffer became too large.\n", stderr);
      clean_safe_tempdir();
      exit(-1);
    }
    if (fd->line_begin > 0) {
      int shift = fd->line_begin;
      memmove(fd->buf, fd->buf + shift, (size_t)(fd->buf_end - shift + 1));
      fd->buf_end -= shift;
      fd->line_end -= shift;
      fd->line_begin = 0;
      fd->marked = fd->line_end & ~63; /* nothing marked any more */
      moved += shift;
    } else {
      allocBuffers(fd, fd->buf_size + PS_IO_READ + 1);
    }
  }
  return moved;
}

/* Reads more data behind buf_end (room made); the count read, 0 at end of
 * file or on a read error. */
static size_t readMore(FileData fd) {
  size_t got = fread(fd->buf + fd->buf_end, 1, PS_IO_READ, fd->file);
  fd->buf_end += (int)got;
  fd->buf[fd->buf_end] = '\0';
  return got;
}

/* Cuts the current line at `end`: the common tail of ps_io_fgetchars. */
static inline char *cutLine(FileData fd, int end) {
  fd->line_end = end;
  fd->line_len = end - fd->line_begin;
  fd->line_termchar = fd->buf[end];
  fd->buf[end] = '\0';
  fd->filepos += fd->line_len;
  return fd->buf + fd->line_begin;
}

static char *getCharsSlow(FileData fd, int num) __attribute__((noinline));

char *ps_io_fgetchars(FileData fd, int num) {
  if (fd->status) return nullptr;
  int from = fd->line_end;
  fd->buf[from] = fd->line_termchar;
  fd->line_begin = from;
  /* Most lines: an LF already in the buffer, in this mask word or the next. */
  if (num < 0 && from < fd->buf_end) {
    int w = from >> 6;
    if (fd->marked < ((w + 2) << 6) && fd->marked < fd->buf_end)
      markLineEnds(fd, from, (w + 2) << 6);
    const unsigned long long *mk = fd->eol_mask;
    unsigned long long m0 = mk[2 * w] & (~0ULL << (from & 63)), m1 = mk[2 * w + 2];
    unsigned long long next = 0ULL - (unsigned long long)(m0 == 0);
    unsigned long long m = m0 | (m1 & next);
    if (m) {
      int q = (w << 6) + (int)(next & 64) + __builtin_ctzll(m);
      if (!(mk[2 * (q >> 6) + 1] & (1ULL << (q & 63)))) return cutLine(fd, q + 1);
    }
  }
  return getCharsSlow(fd, num);
}

static char *getCharsSlow(FileData fd, int num) {
  int end;
  for (;;) {
    bool cr_last = false; /* a CR ends the data: the next byte may be its LF */
    int bend = fd->buf_end;
    if (num < 0) {
      if (fd->line_end < bend) {
        int q = findLineEnd(fd, fd->line_end, bend);
        if (q >= 0) {
          if (!(fd->eol_mask[2 * (q >> 6) + 1] & (1ULL << (q & 63)))) { /* an LF */
            end = q + 1;
            break;
          }
          if (q + 1 < bend) {
            end = q + (fd->buf[q + 1] == '\n' ? 2 : 1);
            break;
          }
          cr_last = true;
        }
      }
    } else if (bend - fd->line_begin >= num) {
      end = fd->line_begin + num;
      break;
    }
    if (bend - fd->line_begin > PS_IO_MAX_PENDING) {
      /* Keep the last byte back: it may be a CR whose LF is still unread. */
      end = bend - 1;
      break;
    }
    makeRoom(fd);
    int old_end = fd->buf_end;
    fd->line_end = cr_last ? old_end - 1 : old_end;
    if (readMore(fd) == 0) {
      /* End of file (read errors count as such); the rest is the last line. */
      fd->status = 2;
      if (fd->buf_end > fd->line_begin) {
        end = fd->buf_end;
        break;
      }
      fd->line_end = fd->line_begin;
      fd->line_len = 0;
      return nullptr;
    }
  }
  return cutLine(fd, end);
}

/*
 * Finding where the next line that begins with "%%" starts: the first q
 * in [from, end - 1) where buf[q] and buf[q + 1] are "%" and q is `start`
 * (a known line start) or follows a CR or an LF (a CR followed by "%"
 * ends a line by itself).  -1 when there is none.  buf[from - 1] must be
 * data when from > start.  Plain "%" comments are frequent, "%%" pairs
 * are not: blocks of 64 bytes are tested for a pair at once, without a
 * branch on single "%".
 */

/* The first line start among the "%%" pairs (a bit per byte) at buf + q. */
static inline int pairLineStart(const char *buf, int q, unsigned long long pairs, int start) {
  for (; pairs; pairs &= pairs - 1) {
    int c = q + __builtin_ctzll(pairs);
    if (c == start || buf[c - 1] == '\n' || buf[c - 1] == '\r') return c;
  }
  return -1;
}

/* "%%" pairs in the 64 bytes at p, given the "%" bits `m` of those bytes:
 * the pair's second byte may be p[64]. */
static inline unsigned long long pairsOf(const char *p, unsigned long long m) {
  return m & ((m >> 1) | ((unsigned long long)(p[64] == '%') << 63));
}

static int findDscStartTail(const char *buf, int q, int end, int start) {
  for (; q + 1 < end; q++)
    if (buf[q] == '%' && buf[q + 1] == '%' &&
        (q == start || buf[q - 1] == '\n' || buf[q - 1] == '\r'))
      return q;
  return -1;
}

#ifdef __SSE2__
static int findDscStartSse2(const char *buf, int q, int end, int start) {
  const __m128i pct = _mm_set1_epi8('%');
  for (; q + 64 < end; q += 64) {
    unsigned long long m = 0;
    for (int i = 0; i < 4; i++) {
      __m128i v = _mm_loadu_si128((const __m128i *)(buf + q + 16 * i));
      m |= (unsigned long long)(unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(v, pct)) << (16 * i);
    }
    unsigned long long pairs = pairsOf(buf + q, m);
    if (__builtin_expect(pairs != 0, 0)) {
      int c = pairLineStart(buf, q, pairs, start);
      if (c >= 0) return c;
    }
  }
  return findDscStartTail(buf, q, end, start);
}
#endif

#if ZQ_PS_IO_AVX2
__attribute__((target("avx2"))) static int findDscStartAvx2(const char *buf, int q, int end,
                                                             int start) {
  const __m256i pct = _mm256_set1_epi8('%');
  for (; q + 64 < end; q += 64) {
    __m256i lo = _mm256_loadu_si256((const __m256i *)(buf + q));
    __m256i hi = _mm256_loadu_si256((const __m256i *)(buf + q + 32));
    unsigned long long m =
        (unsigned long long)(unsigned)_mm256_movemask_epi8(_mm256_cmpeq_epi8(lo, pct)) |
        (unsigned long long)(unsigned)_mm256_movemask_epi8(_mm256_cmpeq_epi8(hi, pct)) << 32;
    unsigned long long pairs = pairsOf(buf + q, m);
    if (__builtin_expect(pairs != 0, 0)) {
      int c = pairLineStart(buf, q, pairs, start);
      if (c >= 0) return c;
    }
  }
  return findDscStartTail(buf, q, end, start);
}
#endif

static int findDscStart(const char *buf, int from, int end, int start) {
#if ZQ_PS_IO_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return findDscStartAvx2(buf, from, end, start);
#endif
#ifdef __SSE2__
  return findDscStartSse2(buf, from, end, start);
#else
  return findDscStartTail(buf, from, end, start);
#endif
}

zq_off_t ps_io_skip_to_dsc(FileData fd) {
  if (fd->status) return 0;
  int start = fd->line_end; /* a line starts here */
  fd->buf[start] = fd->line_termchar;
  fd->line_begin = start;
  zq_off_t base = fd->filepos - start; /* file offset of buf[0] */
  int q = start;                       /* below q no "%%" line starts */
  int found;
  for (;;) {
    found = findDscStart(fd->buf, q, fd->buf_end, start);
    if (found >= 0) break;
    /* The last byte may begin "%%": look at it again with more data. */
    if (q < fd->buf_end - 1) q = fd->buf_end - 1;
    /* Keep only the byte before q, which tells whether a line starts at
     * q; the rest is stepped over. */
    int keep = q > start ? q - 1 : start;
    fd->line_begin = fd->line_end = keep;
    int moved = makeRoom(fd);
    base += moved;
    q -= moved;
    start -= moved; /* negative once the start has been dropped */
    if (readMore(fd) == 0) {
      /* The rest holds no "%%" line: all of it is stepped over. */
      fd->status = 2;
      found = fd->buf_end;
      break;
    }
  }
  zq_off_t skipped = base + found - fd->filepos;
  fd->line_begin = fd->line_end = found;
  fd->line_len = 0;
  fd->line_termchar = fd->buf[found];
  fd->buf[found] = '\0';
  fd->filepos = base + found;
  return skipped;
}

/* ---------------------------------------------------------------------- */
/* Logical lines                                                           */
/* ---------------------------------------------------------------------- */

namespace {

enum Block : unsigned char {
  B_NONE,
  B_DOCUMENT,
  B_FEATURE,
  B_FILE,
  B_FONT,
  B_PROCSET,
  B_RESOURCE,
  B_DATA,
  B_BINARY
};

/* What a "%%BeginData:" or "%%BeginBinary:" comment announces. */
struct Announce {
  bool given = false; /* a count was read */
  bool lines = false; /* count is in lines, else in bytes */
  long long count = 0;
};

/* "%%BeginData:": a count, a word that does not matter and "Lines" or a
 * unit of bytes. */
Block announcedData(const char *line, Announce *ann) {
  char text[101], word[101];
  strncpy(text, line, 100);
  text[100] = '\0';
  *ann = Announce();
  word[0] = '\0';
  int n = sec_sscanf(text + 12, "%lld %*s %100s", &ann->count, word, sizeof word);
  ann->given = n >= 1;
  ann->lines = n >= 2 && strcmp(word, "Lines") == 0;
  return B_DATA;
}

/* "%%BeginBinary:" begins a block only with a byte count. */
Block announcedBinary(const char *line, Announce *ann) {
  *ann = Announce();
  if (sec_sscanf(line + 14, "%lld", &ann->count) != 1) return B_NONE;
  ann->given = true;
  return B_BINARY;
}

/* The kind of block `line` begins, and what it announces. */
Block beginKind(const char *line, Announce *ann) {
  if (line[0] != '%' || line[1] != '%' || dsc_strncmp(line, "%%Begin", 7) != 0)
    return B_NONE;
  const char *k = line + 7;
  /* No two keywords match one line: the first letter chooses. */
  switch (k[0] | 0x20) {
    case 'd':
      if (dsc_strncmp(k, "Document:", 9) == 0) return B_DOCUMENT;
      if (dsc_strncmp(k, "Data:", 5) == 0) return announcedData(line, ann);
      return B_NONE;
    case 'f':
      if (dsc_strncmp(k, "Feature:", 8) == 0) return B_FEATURE;
      if (dsc_strncmp(k, "File", 4) == 0) return B_FILE;
      if (dsc_strncmp(k, "Font", 4) == 0) return B_FONT;
      return B_NONE;
    case 'p': return dsc_strncmp(k, "ProcSet", 7) == 0 ? B_PROCSET : B_NONE;
    case 'r': return dsc_strncmp(k, "Resource", 8) == 0 ? B_RESOURCE : B_NONE;
    case 'b': return dsc_strncmp(k, "Binary:", 7) == 0 ? announcedBinary(line, ann) : B_NONE;
    default: return B_NONE;
  }
}

/* True when `line` is the end comment of a block of kind `b`. */
bool endsBlock(const char *line, Block b) {
  if (line[0] != '%' || line[1] != '%') return false;
  const char *k = line + 2;
  switch (b) {
    case B_FEATURE: return dsc_strncmp(k, "EndFeature", 10) == 0;
    case B_FILE: return dsc_strncmp(k, "EndFile", 7) == 0 || dsc_strncmp(k, "EOF", 3) == 0;
    case B_FONT: return dsc_strncmp(k, "EndFont", 7) == 0;
    case B_PROCSET: return dsc_strncmp(k, "EndProcSet", 10) == 0;
    case B_RESOURCE: return dsc_strncmp(k, "EndResource", 11) == 0;
    case B_DATA: return dsc_strncmp(k, "EndData", 7) == 0;
    case B_BINARY: return dsc_strncmp(k, "EndBinary", 9) == 0;
    default: return false;
  }
}

/*
 * The blocks still open, innermost last.  Small nestings live inline;
 * hostile ones (thousands of begin comments) spill to the heap.
 */
class BlockStack {
 public:
  ~BlockStack() { free(heap_); }
  bool empty() const { return size_ == 0; }
  Block top() const { return data()[size_ - 1]; }
  void pop() { size_--; }
  void push(Block b) {
    if (size_ == cap_) grow();
    data()[size_++] = b;
  }

 private:
  Block *data() { return heap_ ? heap_ : inline_; }
  const Block *data() const { return heap_ ? heap_ : inline_; }
  void grow() {
    size_t ncap = cap_ * 2;
    Block *n = (Block *)malloc(ncap);
    if (!n) ps_dynMemExhaust();
    memcpy(n, data(), size_);
    free(heap_);
    heap_ = n;
    cap_ = ncap;
  }
  Block inline_[64];
  Block *heap_ = nullptr;
  size_t size_ = 0, cap_ = sizeof inline_;
};

/*
 * Steps over the rest of an embedded document whose begin comment was
 * just read, counting nested embedded documents only.  Returns its last
 * line, or NULL at end of file.
 */
char *skipDocument(FileData fd, zq_off_t *total) {
  long long nesting = 1;
  for (;;) {
    char *line = ps_io_fgetchars(fd, -1);
    if (!line) return nullptr;
    *total += fd->line_len;
    if (line[0] != '%' || line[1] != '%') continue;
    if (dsc_strncmp(line, "%%BeginDocument:", 16) == 0)
      nesting++;
    else if (dsc_strncmp(line, "%%EndDocument", 13) == 0 && --nesting == 0)
      return line;
  }
}

/* Steps over announced data; false at end of file. */
bool skipAnnounced(FileData fd, const Announce &ann, zq_off_t *total) {
  if (!ann.given || ann.count <= 0) return true;
  if (ann.lines) {
    for (long long i = 0; i < ann.count; i++) {
      if (!ps_io_fgetchars(fd, -1)) return false;
      *total += fd->line_len;
    }
    return true;
  }
  for (long long left = ann.count; left > 0;) {
    int piece = left < PS_IO_READ ? (int)left : PS_IO_READ;
    if (!ps_io_fgetchars(fd, piece)) return false;
    *total += fd->line_len;
    left -= fd->line_len;
  }
  return true;
}

}  // namespace

/*
 * The rest of readline for a line that may begin a block; kept out of
 * line so that ordinary lines need no room for the block state.
 */
static char *readBlock(FileData fd, char *line, char **lineP, zq_off_t *line_lenP)
    __attribute__((noinline));

char *readline(FileData fd, char **lineP, zq_off_t *positionP, zq_off_t *line_lenP) {
  if (positionP) *positionP = fd->filepos;
  char *line = ps_io_fgetchars(fd, -1);
  if (!line) {
    *line_lenP = 0;
    *lineP = empty_line;
    return nullptr;
  }
  if (line[0] != '%' || line[1] != '%' || (line[2] != 'B' && line[2] != 'b')) {
    *line_lenP = fd->line_len;
    *lineP = line;
    return line;
  }
  return readBlock(fd, line, lineP, line_lenP);
}

static char *readBlock(FileData fd, char *line, char **lineP, zq_off_t *line_lenP) {
  zq_off_t total = fd->line_len;
  Announce ann;
  Block kind = beginKind(line, &ann);
  if (kind == B_NONE) {
    *line_lenP = total;
    *lineP = line;
    return line;
  }

  /* `line` begins a block of `kind`; follow the nesting until it closes. */
  BlockStack open;
  bool eof = false;
  for (;;) {
    if (kind == B_DOCUMENT) {
      line = skipDocument(fd, &total);
      if (!line) {
        eof = true;
        break;
      }
      if (open.empty()) {
        *line_lenP = total;
        *lineP = line;
        return line;
      }
    } else {
      if ((kind == B_DATA || kind == B_BINARY) && !skipAnnounced(fd, ann, &total)) {
        eof = true;
        break;
      }
      open.push(kind);
    }
    /* Lines inside the innermost block, up to its end or a nested begin. */
    kind = B_NONE;
    while (kind == B_NONE) {
      line = ps_io_fgetchars(fd, -1);
      if (!line) {
        eof = true;
        break;
      }
      total += fd->line_len;
      if (endsBlock(line, open.top())) {
        open.pop();
        if (open.empty()) break;
        continue;
      }
      kind = beginKind(line, &ann);
    }
    if (eof || open.empty()) break;
  }

  *line_lenP = total;
  *lineP = skipped_line;
  return eof ? skipped_line : line;
}

/* ---------------------------------------------------------------------- */
/* Text helpers                                                            */
/* ---------------------------------------------------------------------- */

void ps_memmove(char *dest, const char *src, unsigned n) { memmove(dest, src, n); }

static char *copyOf(const char *s, size_t n) {
  char *c = (char *)malloc(n + 1);
  if (!c) ps_dynMemExhaust();
  memcpy(c, s, n);
  c[n] = '\0';
  return c;
}

char *gettextline(char *line) {
  while (*line == ' ' || *line == '\t') line++;
  if (*line == '(') return ps_gettext(line, nullptr);
  if (*line == '\0') return nullptr;
  size_t n = strlen(line);
  /* Drop the line's own terminator, whichever it is. */
  if (n > 0 && line[n - 1] == '\n') n--;
  if (n > 0 && line[n - 1] == '\r') n--;
  return copyOf(line, n);
}

char *ps_gettext(char *line, char **next_char) {
  char text[257];
  int n = 0;
  while (*line == ' ' || *line == '\t') line++;
  if (*line == '(') {
    int level = 0;
    line++;
    while (*line && n < 256) {
      char c = *line;
      if (c == ')' && level == 0) {
        line++;
        break;
      }
      if (c == '(') {
        level++;
      } else if (c == ')') {
        level--;
      } else if (c == '\\') {
        line++;
        c = *line;
        if (c == '\0') break;
        switch (c) {
          case 'n': c = '\n'; break;
          case 'r': c = '\r'; break;
          case 't': c = '\t'; break;
          case 'b': c = '\b'; break;
          case 'f': c = '\f'; break;
          default:
            if (isdigit((unsigned char)c)) {
              int v = 0;
              for (int i = 0; i < 3 && isdigit((unsigned char)*line); i++, line++)
                v = v * 8 + (*line - '0');
              text[n++] = (char)v;
              continue;
            }
            break; /* "\\", "\(", "\)" and anything else: the character */
        }
      }
      text[n++] = c;
      line++;
    }
    if (next_char) *next_char = line;
    return copyOf(text, (size_t)n);
  }
  while (*line && *line != ' ' && *line != '\t' && *line != '\n' && *line != '\r' &&
         n < 255)
    text[n++] = *line++;
  if (next_char) *next_char = line;
  if (n == 0) return nullptr;
  return copyOf(text, (size_t)n);
}

std::string ps_stringLiteral(const char *text, size_t len) {
  std::string s = "(";
  s.reserve(len + 2);
  for (size_t i = 0; i < len; i++) {
    const unsigned char c = (unsigned char)text[i];
    switch (c) {
      case '(': s += "\\("; break;
      case ')': s += "\\)"; break;
      case '\\': s += "\\\\"; break;
      case '\n': s += "\\n"; break;
      case '\r': s += "\\r"; break;
      case '\t': s += "\\t"; break;
      default:
        if (c < ' ' || c >= 0x7F) {
          const char oct[5] = {'\\', (char)('0' + (c >> 6)), (char)('0' + ((c >> 3) & 7)),
                               (char)('0' + (c & 7)), 0};
          s += oct;
        } else {
          s += (char)c;
        }
    }
  }
  return s + ")";
}

int blank(char *line) {
  const char *s = line;
  while (*s == ' ' || *s == '\t') s++;
  if (*s == '\n' || *s == '\r') return 1;
  if (*s == '%' && !(line[0] == '%' && line[1] == '%')) return 1;
  return 0;
}

/* `key` when the text `k` after "%%" is keyword `name`, else DSCKEY_OTHER. */
template <size_t N>
static inline DscKey keyIf(const char *k, const char (&name)[N], DscKey key) {
  return dsc_strncmp(k, name, N - 1) == 0 ? key : DSCKEY_OTHER;
}

/* Lower case of an ASCII letter (other bytes come out as no letter). */
static inline char low(char c) { return (char)(c | 0x20); }

/*
 * Letters at known places pick the one keyword a line can be, which is
 * then compared whole; a letter is only looked at when those before it
 * are known not to end the text.
 */
DscKey dsc_keyword(const char *line) {
  if (line[0] != '%' || line[1] != '%') return DSCKEY_OTHER;
  const char *k = line + 2;
  if (k[0] == '+') return DSCKEY_PLUS;
  switch (low(k[0])) {
    case 'b':
      if (low(k[1]) == 'o') return keyIf(k, "BoundingBox:", DSCKEY_BOUNDINGBOX);
      if (dsc_strncmp(k, "Begin", 5) != 0) return DSCKEY_OTHER;
      switch (low(k[5])) {
        case 's': return keyIf(k, "BeginSetup", DSCKEY_BEGINSETUP);
        case 'd': return keyIf(k, "BeginDefaults", DSCKEY_BEGINDEFAULTS);
        case 'p': return keyIf(k, "BeginPreview", DSCKEY_BEGINPREVIEW);
      }
      return DSCKEY_OTHER;
    case 'c': return keyIf(k, "CreationDate:", DSCKEY_CREATIONDATE);
    case 'd':
      if (dsc_strncmp(k, "Document", 8) != 0) return DSCKEY_OTHER;
      switch (low(k[8])) {
        case 'm': return keyIf(k, "DocumentMedia:", DSCKEY_DOCUMENTMEDIA);
        case 'p': return keyIf(k, "DocumentPaperSizes:", DSCKEY_DOCUMENTPAPERSIZES);
      }
      return DSCKEY_OTHER;
    case 'e':
      if (low(k[1]) == 'o') return keyIf(k, "EOF", DSCKEY_EOF);
      if (dsc_strncmp(k, "End", 3) != 0) return DSCKEY_OTHER;
      switch (low(k[3])) {
        case 's': return keyIf(k, "EndSetup", DSCKEY_ENDSETUP);
        case 'c': return keyIf(k, "EndComments", DSCKEY_ENDCOMMENTS);
        case 'd': return keyIf(k, "EndDefaults", DSCKEY_ENDDEFAULTS);
        case 'p':
          if (low(k[4]) != 'r') return DSCKEY_OTHER;
          if (low(k[5]) == 'o') return keyIf(k, "EndProlog", DSCKEY_ENDPROLOG);
          return keyIf(k, "EndPreview", DSCKEY_ENDPREVIEW);
      }
      return DSCKEY_OTHER;
    case 'o': return keyIf(k, "Orientation:", DSCKEY_ORIENTATION);
    case 'p':
      if (low(k[1]) != 'a') return DSCKEY_OTHER;
      if (low(k[2]) == 'p') return keyIf(k, "PaperSize:", DSCKEY_PAPERSIZE);
      if (low(k[2]) != 'g' || low(k[3]) != 'e') return DSCKEY_OTHER;
      switch (k[4]) {
        case ':':
        case ' ': return DSCKEY_PAGE; /* "Page:", or "Page" and a blank */
      }
      switch (low(k[4])) {
        case 'b': return keyIf(k, "PageBoundingBox:", DSCKEY_PAGEBOUNDINGBOX);
        case 's': return keyIf(k, "Pages:", DSCKEY_PAGES);
        case 'm': return keyIf(k, "PageMedia:", DSCKEY_PAGEMEDIA);
        case 'o':
          if (low(k[5]) != 'r') return DSCKEY_OTHER;
          if (low(k[6]) == 'i') return keyIf(k, "PageOrientation:", DSCKEY_PAGEORIENTATION);
          return keyIf(k, "PageOrder:", DSCKEY_PAGEORDER);
      }
      return DSCKEY_OTHER;
    case 't':
      if (low(k[1]) == 'r') return keyIf(k, "Trailer", DSCKEY_TRAILER);
      return keyIf(k, "Title:", DSCKEY_TITLE);
    default: return DSCKEY_OTHER;
  }
}

char *firstword(char *line) {
  while (*line == ' ' || *line == '\t') line++;
  return line;
}

/*
 * A plain integer at p (a sign, at most nine digits) followed by a blank,
 * tab, line end or the end of the text: what strtod would read there, in
 * a fraction of its time.  False for anything else, which is left to
 * strtod.
 */
static bool plainInteger(const char *p, double *v, char **end) {
  const char *q = p;
  bool minus = *q == '-';
  if (*q == '-' || *q == '+') q++;
  long n = 0;
  int digits = 0;
  for (; *q >= '0' && *q <= '9'; q++)
    if (++digits > 9) return false;
    else n = n * 10 + (*q - '0');
  if (digits == 0 || !(*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r' || *q == '\0'))
    return false;
  *v = minus ? -(double)n : (double)n;
  *end = (char *)q;
  return true;
}

int parse_boundingbox(const char *line, int *boundingbox) {
  double v[4];
  const char *p = line;
  for (int i = 0; i < 4; i++) {
    char *end;
    if (!plainInteger(p, &v[i], &end)) v[i] = strtod(p, &end);
    if (end == p || !std::isfinite(v[i]) || v[i] < INT_MIN || v[i] > INT_MAX) return 0;
    p = end;
    if (i < 3) {
      if (*p != ' ' && *p != '\t') return 0;
      while (*p == ' ' || *p == '\t') p++;
    } else if (*p != '\n' && *p != '\0' && *p != ' ' && *p != '\t' && *p != '\r') {
      return 0;
    }
  }
  boundingbox[0] = (int)floor(v[0]);
  boundingbox[1] = (int)floor(v[1]);
  boundingbox[2] = (int)ceil(v[2]);
  boundingbox[3] = (int)ceil(v[3]);
  return 1;
}
