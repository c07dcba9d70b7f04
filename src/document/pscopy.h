/*
 * pscopy.h: the document copier, which writes chosen pages of a scanned
 * document as a new DSC document.
 *
 * Free of X.  Everything but the page count of "%%Pages:" and the page
 * comments "%%Page:" is copied byte for byte from the ranges the scanner
 * found.
 */
#ifndef ZQ_DOCUMENT_PSCOPY_H
#define ZQ_DOCUMENT_PSCOPY_H

#include <cstdio>

#include "document/ps.h"
#include "document/ps_io.h"

/*
 * pscopyuntil(fd, to, begin, end, comment):
 * Copies the document read by `fd` from offset `begin` (-1: where the
 * reader stands) to `to`, up to offset `end`.  Data announced by
 * "%%BeginData:" or "%%BeginBinary:" is copied whole without looking at
 * it, also past `end`.  When `comment` is given, copying stops at the
 * first line that begins with it (exact case), which is not written.
 * Returns that line as a malloc'ed copy the caller frees (its bytes up to
 * a NUL byte, if it holds one), or NULL when the range was copied
 * completely or the file ended.  Write errors show in ferror(to).
 */
char *pscopyuntil(FileData fd, FILE *to, zq_off_t begin, zq_off_t end, const char *comment);

/*
 * pscopydoc(dest_file, src_filename, d, pagelist):
 * Writes the pages of `d` selected by `pagelist`, read from the file
 * `src_filename` (the file `d` was scanned from), to `dest_file`: header,
 * preview, defaults, prolog and setup unchanged, the selected pages in
 * file order, then the trailer.  `pagelist` has one character per page in
 * display order (for a descending document its first character is the
 * last page of the file); "*" selects the page.  NULL selects every page.
 *
 * "%%Pages:" announces the number of pages written (in the trailer when
 * the header says "(atend)"); further "%%Pages:" comments are dropped.
 * Each page comment becomes "%%Page: LABEL N" with N counting from 1;
 * labels that a scanner would not read back as one word are written as
 * PostScript strings, and a page without a label gets N as its label.
 *
 * Returns 0 on success; -1 when the source cannot be opened or the copy
 * could not be written completely (errno tells why).  `dest_file` is
 * flushed but not closed.
 */
int pscopydoc(FILE *dest_file, const char *src_filename, Document d, const char *pagelist);

#endif
