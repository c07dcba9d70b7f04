/*
 * ps_io.h: the document line reader and the small text helpers of DSC
 * comment parsing.
 *
 * The reader hands out a document one line at a time together with the
 * exact byte position and length of every line, so that the scanner can
 * record byte ranges that are later sent to the interpreter unchanged.  CR,
 * LF and CR LF all end a line (also when the CR and the LF arrive in
 * different reads), and each line keeps its own terminator.  Embedded
 * documents, fonts, resources and data blocks are stepped over as one long
 * logical line, so that their "%%" lines are never taken for comments of
 * the outer document.
 *
 * Memory stays bounded whatever the input: the reader holds at most one
 * pending line of PS_IO_MAX_PENDING bytes plus one read; longer lines are
 * handed out in pieces.
 *
 * Free of X.  Positions and lengths are bytes from the start of the file.
 */
#ifndef ZQ_DOCUMENT_PS_IO_H
#define ZQ_DOCUMENT_PS_IO_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "base/types.h"

/*
 * Sizes of the reader, in bytes.  Larger reads than a page halve the
 * system calls of a scan; the buffer stays below PS_IO_MAX_BUF.
 */
enum {
  PS_IO_READ = 32768,                      /* one read from the file */
  PS_IO_INITIAL_BUF = 2 * PS_IO_READ + 1,  /* first allocation of buf */
  PS_IO_MAX_PENDING = 49152,               /* a longer pending line is cut */
  /* The buffer never needs to grow beyond this; doing so is fatal. */
  PS_IO_MAX_BUF = PS_IO_MAX_PENDING + 2 * PS_IO_READ
};

/*
 * The reader.  The current line is the NUL-terminated string at
 * buf + line_begin, its own terminator included; the byte that the NUL
 * replaced at line_end is kept in line_termchar and put back before the
 * next line is cut.
 */
typedef struct FileDataStruct_ *FileData;
struct FileDataStruct_ {
  FILE *file;         /* the open document; not owned */
  int file_desc;      /* its descriptor */
  zq_off_t filepos;   /* file offset of the byte after the last line returned */
  char *buf;          /* the buffer, always NUL-terminated at buf_end */
  int buf_size;       /* allocated size of buf */
  int buf_end;        /* number of valid bytes in buf */
  int line_begin;     /* index of the first byte of the current line */
  int line_end;       /* index just after the current line */
  int line_len;       /* line_end - line_begin */
  char line_termchar; /* the byte at line_end, saved while a NUL stands there */
  int status;         /* 0 normal; 2 end of file reached */
  /* Reader-private: where the CRs and LFs of buf are, one bit per byte,
   * worked out lazily: valid from the word of line_end up to marked, which
   * is a multiple of 64 or buf_end */
  unsigned long long *eol_mask;
  int marked;
  int mark_ahead; /* how far beyond the need the next marking goes */
};

/*
 * ps_io_init(file):
 * Makes a reader for `file` (which must be open for reading; it stays the
 * caller's), rewinds the file and starts at offset 0 with an empty buffer.
 * Returns the reader, to be released with ps_io_exit.  Ends the program
 * through ps_dynMemExhaust when memory is exhausted.
 */
FileData ps_io_init(FILE *file);

/*
 * ps_io_exit(fd):
 * Frees the reader and its buffer.  The file is not closed.  NULL is
 * ignored.
 */
void ps_io_exit(FileData fd);

/*
 * ps_io_fseek(fd, offset):
 * Moves the reader to `offset` bytes from the start of the file, with an
 * empty buffer and end of file cleared.  Returns the result of fseeko: 0 on
 * success, -1 on failure (errno set).
 */
int ps_io_fseek(FileData fd, zq_off_t offset);

/*
 * ps_io_ftell(fd):
 * Returns the file offset of the byte after the last line or piece
 * returned.
 */
zq_off_t ps_io_ftell(FileData fd);

/*
 * ps_io_fgetchars(fd, num):
 * With `num` < 0 returns the next line, with its terminator; with `num`
 * > 0 the next `num` bytes, without looking for line ends.  A line longer
 * than PS_IO_MAX_PENDING bytes comes in pieces.  At end of file the
 * unterminated rest of the file, if any, is returned as the last line or
 * piece (which may then be shorter than `num`).
 * The result is NUL-terminated, points into the reader's buffer and stays
 * valid until the next call on this reader (the data may itself contain
 * NUL bytes: fd->line_len is its length).  NULL at end of file or on a
 * read error.  Exits with status -1 when the buffer would outgrow
 * PS_IO_MAX_BUF, which the bounds above rule out.
 */
char *ps_io_fgetchars(FileData fd, int num);

/*
 * ps_io_skip_to_dsc(fd):
 * Steps over whole lines that do not begin with "%%", up to the next line
 * that does (which the next read returns) or the end of the file.  What
 * is stepped over is exactly what reading those lines one by one (with
 * readline, pieces of long lines included) would have consumed; such lines
 * can begin no block.  Returns the number of bytes stepped over (0 at end
 * of file); the reader's position advances by as many.
 */
zq_off_t ps_io_skip_to_dsc(FileData fd);

/*
 * readline(fd, lineP, positionP, line_lenP):
 * Reads the next logical line: an ordinary line, or a whole block that
 * starts with one of "%%BeginDocument:", "%%BeginFeature:", "%%BeginFile",
 * "%%BeginFont", "%%BeginProcSet", "%%BeginResource", "%%BeginData:" or
 * "%%BeginBinary:" with a byte count, up to and including its matching end
 * comment (blocks nest; embedded documents count only their own begin and
 * end comments; announced data is stepped over without looking at it;
 * counts of 0 or less announce nothing).
 * *positionP (when given) receives the offset of the first byte; *line_lenP
 * the number of bytes consumed (64-bit: a block may be huge), so the
 * reader's position is then *positionP + *line_lenP.  *lineP receives the
 * line; for a skipped block other than an embedded document it is the
 * fixed text "% ps_io_fgetchars: skipped line", which matches no DSC
 * comment (static; do not modify or free).  A file that ends inside a
 * block ends the block.
 * Returns a pointer to the last line read (borrowed, like *lineP valid
 * until the next call), non-NULL whenever anything was consumed; NULL at
 * end of file, with *line_lenP = 0 and *lineP = "".  Block nesting is
 * followed without recursion, so deep nesting costs heap, not stack; ends
 * the program through ps_dynMemExhaust when memory is exhausted.
 */
char *readline(FileData fd, char **lineP, zq_off_t *positionP, zq_off_t *line_lenP);

/*
 * ps_memmove(dest, src, n):
 * Copies `n` bytes where the two areas may overlap (backwards when src <
 * dest).
 */
void ps_memmove(char *dest, const char *src, unsigned n);

/*
 * gettextline(line):
 * The value of a text-valued DSC comment: after blanks and tabs, a
 * parenthesised PostScript string (see ps_gettext) or else the rest of the
 * line without its terminator (LF, CR or CR LF).  Returns a malloc'd string
 * the caller frees, or NULL when nothing is left.
 */
char *gettextline(char *line);

/*
 * ps_gettext(line, next_char):
 * After blanks and tabs, one parenthesised PostScript string (escapes
 * decoded, nested parentheses kept, at most 256 characters) or one word (up
 * to a blank, tab, CR, LF or the end, at most 255 characters).
 * *next_char (when given) receives the position after what was consumed.
 * Returns a malloc'd string the caller frees; NULL for an empty word, ""
 * for "()".
 */
char *ps_gettext(char *line, char **next_char);

/*
 * ps_stringLiteral(text, len):
 * The `len` bytes of `text` as a parenthesised PostScript string that the
 * interpreter, and ps_gettext for bytes other than NUL, read back as
 * exactly those bytes: "(", ")" and "\" escaped, LF, CR and tab as "\n",
 * "\r" and "\t", every other byte outside printable ASCII as "\ooo".
 */
std::string ps_stringLiteral(const char *text, size_t len);

/*
 * blank(line):
 * True for a line that carries no PostScript: after blanks and tabs it ends
 * (CR or LF) or holds a comment, unless the line itself starts with "%%"
 * (a DSC comment).  False for an empty string.
 */
int blank(char *line);

/*
 * dsc_strncmp(s1, s2, n):
 * Compares the DSC keyword `s2` (n characters) with the start of `s1`,
 * ignoring the case of ASCII letters (keywords are ASCII, whatever the
 * locale).  A keyword ending in ":" also matches when `s1` has a blank
 * instead of the colon.  Returns 0 on a match, 1 otherwise.  Inline: the
 * scanner compares every comment line with a few keywords.
 */
inline int dsc_strncmp(const char *s1, const char *s2, size_t n) {
  size_t i = 0;
  for (; i < n; i++) {
    unsigned char a = (unsigned char)s1[i], b = (unsigned char)s2[i];
    if (a != b && ((a | 0x20) != (b | 0x20) || (unsigned char)((a | 0x20) - 'a') > 'z' - 'a'))
      break;
  }
  if (i == n) return 0;
  return i == n - 1 && s2[i] == ':' && s1[i] == ' ' ? 0 : 1;
}

/*
 * The DSC comments the scanner tells apart, by their keywords (as
 * dsc_strncmp compares them): "+", "BeginDefaults", "BeginPreview",
 * "BeginSetup", "BoundingBox:", "CreationDate:", "DocumentMedia:",
 * "DocumentPaperSizes:", "EndComments", "EndDefaults", "EndPreview",
 * "EndProlog", "EndSetup", "EOF", "Orientation:", "Page:",
 * "PageBoundingBox:", "PageMedia:", "PageOrder:", "PageOrientation:",
 * "Pages:", "PaperSize:", "Title:" and "Trailer".
 */
enum DscKey {
  DSCKEY_OTHER,
  DSCKEY_PLUS,
  DSCKEY_BEGINDEFAULTS,
  DSCKEY_BEGINPREVIEW,
  DSCKEY_BEGINSETUP,
  DSCKEY_BOUNDINGBOX,
  DSCKEY_CREATIONDATE,
  DSCKEY_DOCUMENTMEDIA,
  DSCKEY_DOCUMENTPAPERSIZES,
  DSCKEY_ENDCOMMENTS,
  DSCKEY_ENDDEFAULTS,
  DSCKEY_ENDPREVIEW,
  DSCKEY_ENDPROLOG,
  DSCKEY_ENDSETUP,
  DSCKEY_EOF,
  DSCKEY_ORIENTATION,
  DSCKEY_PAGE,
  DSCKEY_PAGEBOUNDINGBOX,
  DSCKEY_PAGEMEDIA,
  DSCKEY_PAGEORDER,
  DSCKEY_PAGEORIENTATION,
  DSCKEY_PAGES,
  DSCKEY_PAPERSIZE,
  DSCKEY_TITLE,
  DSCKEY_TRAILER
};

/*
 * dsc_keyword(line):
 * Which of the comments above `line` is: the keyword that the text after
 * its leading "%%" begins with (no line begins with two of them), or
 * DSCKEY_OTHER, also for a line that does not begin with "%%".  Reads
 * `line` only up to its first NUL.
 */
DscKey dsc_keyword(const char *line);

/*
 * firstword(line):
 * Returns `line` after any leading blanks and tabs (borrowed).
 */
char *firstword(char *line);

/*
 * parse_boundingbox(line, boundingbox):
 * Reads four numbers (points) separated by blanks or tabs, the last one
 * followed by the end of the text, a blank, a tab, CR or LF.  On success
 * stores llx = floor, lly = floor, urx = ceil and ury = ceil of them in
 * boundingbox[0..3] and returns 1; otherwise (also for "(atend)", for
 * non-finite values and values beyond the range of int) returns 0 and
 * leaves boundingbox untouched.
 */
int parse_boundingbox(const char *line, int *boundingbox);

/*
 * ps_dynMemExhaust():
 * Ends the program on memory exhaustion: prints "Fatal Error: Dynamic
 * memory exhausted." on standard error, removes the safe working directory
 * and exits with status -1.
 */
[[noreturn]] void ps_dynMemExhaust(void);

#endif
