/*
 * ps.h: the scanned structure of a PostScript document and the DSC
 * scanner that makes it.
 *
 * Free of X.  psscan() reads a document that follows the Document
 * Structuring Conventions once, line by line, and records where each
 * section and each page lies in the file (byte offsets), together with
 * the values of the comments the viewer uses.  The viewer later sends the
 * interpreter exactly those byte ranges.  Compressed and PDF input is
 * turned into PostScript first (see doc_input.h).
 *
 * Everything a Document points to is allocated with malloc and released
 * by psfree().
 */
#ifndef ZQ_DOCUMENT_PS_H
#define ZQ_DOCUMENT_PS_H

#include <cstdio>

#include "base/types.h"

/* Values of the orientation fields.  The scanner stores only 1 and 2;
 * the others come from settings words (doc_misc.h). */
#define ORIENT_PORTRAIT 1
#define ORIENT_LANDSCAPE 2
#define ORIENT_SEASCAPE 3
#define ORIENT_UPSIDEDOWN 4
#define ORIENT_AUTOMATIC 8
#define ORIENT_SWAP_LANDSCAPE 1000

/* "Not given" and "given as (atend)", for any comment value. */
#define DSC_NONE 0
#define DSC_ATEND (-1)

/* Page orders. */
#define ORDER_ASCEND 5
#define ORDER_DESCEND 6
#define ORDER_SPECIAL 7

/* Special combined paper size indexes (doc_misc.h). */
#define MEDIA_ID_AUTO (-2)
#define MEDIA_ID_INVALID (-3)

/* Scan style bits. */
#define SCANSTYLE_IGNORE_EOF 1 /* "%%EOF" does not end the document */
#define SCANSTYLE_IGNORE_DSC 2 /* do not scan at all */

/*
 * One paper size: of a document (its media array), or of the program's
 * paper list (media.h).  Sizes are in points.
 */
struct documentmedia {
  char *name;  /* malloc'ed; owned by whatever array holds the record */
  int width;
  int height;
  int used;    /* paper list only: 1 offered in menus and for automatic
                  choice, 0 only known; not set for a document's media */
};
typedef struct documentmedia *Media;

/* One page.  Offsets are bytes in the scanned file; begin + len == end. */
struct page {
  char *label;        /* from "%%Page:", malloc'ed; NULL when it has none */
  int boundingbox[4]; /* llx lly urx ury in points; all 0: none */
  Media media;        /* into the document's media array, or NULL */
  int orientation;    /* ORIENT_PORTRAIT, ORIENT_LANDSCAPE or DSC_NONE */
  zq_off_t begin;     /* first byte of the page */
  zq_off_t end;       /* the line that ended the page */
  zq_off_t len;       /* bytes of page text */
};

/*
 * The whole document.  Sections that did not occur keep begin, end and
 * len 0; for every other section begin + len == end, and no two sections
 * or pages overlap.
 */
struct document {
  int structured;    /* set by doc_scanFile() */
  int labels_useful; /* set by doc_scanFile() */
  int epsf;          /* the first line declares an encapsulated file */
  char *title;       /* "%%Title:", malloc'ed, or NULL */
  char *date;        /* "%%CreationDate:", malloc'ed, or NULL */
  int pageorder;     /* DSC_NONE or ORDER_* */
  zq_off_t beginheader, endheader, lenheader;
  zq_off_t beginpreview, endpreview, lenpreview;
  zq_off_t begindefaults, enddefaults, lendefaults;
  zq_off_t beginprolog, endprolog, lenprolog;
  zq_off_t beginsetup, endsetup, lensetup;
  zq_off_t begintrailer, endtrailer, lentrailer;
  int boundingbox[4];              /* "%%BoundingBox:" */
  int default_page_boundingbox[4]; /* "%%PageBoundingBox:" in defaults/setup */
  int orientation;                 /* "%%Orientation:" */
  int default_page_orientation;    /* "%%PageOrientation:" in defaults/setup */
  int nummedia;
  Media media;                     /* nummedia records, malloc'ed */
  Media default_page_media;        /* into media, or NULL */
  int numpages;
  struct page *pages;              /* numpages records in file order */
};
typedef struct document *Document;

/*
 * ps_scanDSC(file, scanstyle):
 * Scans the open document `file` (positioned anywhere; it is rewound) as
 * DSC PostScript, with the SCANSTYLE_* bits of `scanstyle`.
 *
 * Returns the document (the caller frees it with psfree), or NULL for an
 * empty file ("Warning: empty file." on standard error), a file that is
 * not DSC PostScript, or SCANSTYLE_IGNORE_DSC.  Memory exhaustion ends the
 * program (ps_dynMemExhaust).  Compressed and PDF input is turned into
 * PostScript before (psscan in doc_input.h).
 */
Document ps_scanDSC(FILE *file, int scanstyle);

/*
 * psfree(doc):
 * Releases the document with its labels, media names, title, date and
 * arrays.  NULL is accepted.
 */
void psfree(Document doc);

#endif
