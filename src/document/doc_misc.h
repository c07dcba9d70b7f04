/*
 * doc_misc.h: questions the viewer asks about a scanned document.
 *
 * Free of X.  Every function accepts a NULL document.  Pages are given by
 * file index (position in pages[]) unless said otherwise; the display
 * index differs only for ORDER_DESCEND documents, where display index i is
 * file index numpages - 1 - i.
 *
 * Paper sizes are named by a combined media index: 0 .. nummedia - 1 are
 * the document's own media, nummedia + k is entry k of zq_medias
 * (media.h), whose entry 0 stands for the page's bounding box.  Special
 * values: MEDIA_ID_AUTO ("Automatic") and MEDIA_ID_INVALID (none).
 * Bounding boxes are in points; a box is usable when urx > llx and
 * ury > lly.
 */
#ifndef ZQ_DOCUMENT_DOC_MISC_H
#define ZQ_DOCUMENT_DOC_MISC_H

#include <cstdio>

#include "document/doc_input.h"
#include "document/ps.h"

/*
 * doc_scanFile(fPP, docP, filename, filename_raw, filename_dscP,
 *              cmd_scan_pdf, filename_uncP, cmd_uncompress, scanstyle,
 *              zq_gs_safeDir, env):
 * Scans *fPP with psscan (all arguments passed through; see ps.h) when
 * both *fPP and `filename` are given, decides whether the result is
 * structured and sets its `structured` and `labels_useful`.  A document
 * is structured when it has a page and is not encapsulated, or is
 * encapsulated and has more than one page.  Labels are useful for a
 * structured document with one page or with two neighbouring pages whose
 * labels differ.
 * Stores the document (the caller frees it with psfree; NULL when there
 * is none) through `docP`; returns 1 when it is structured, else 0.
 *
 * The viewer passes &zq_psfile, &doc, zq_filename, zq_filename_raw,
 * &zq_filename_dsc, doc_pdfScanCommand(gsCmdScanPDF, zq_gs_safer),
 * &zq_filename_unc, zq_uncompress_command, zq_scanstyle, zq_gs_safeDir and
 * a DocScanEnv (doc_input.h).  Names stored through filename_dscP and
 * filename_uncP are malloc'ed; the caller unlinks those files when the
 * document is replaced and frees the names.
 */
int doc_scanFile(FILE **fPP, Document *docP, const char *filename, const char *filename_raw,
                 char **filename_dscP, const char *cmd_scan_pdf, char **filename_uncP,
                 const char *cmd_uncompress, int scanstyle, int zq_gs_safeDir,
                 const DocScanEnv *env = nullptr);

/*
 * doc_putPageInRange(d, pagenumber):
 * `pagenumber` clamped to 0 .. numpages - 1; 0 without a structured
 * document.
 */
int doc_putPageInRange(Document d, int pagenumber);

/*
 * doc_mediaIsOk(d, pagenumber, m):
 * Whether the combined media index `m` can be used for the page: always,
 * except MEDIA_ID_INVALID, and the bounding-box entry (m == nummedia, 0
 * without a document) when the page has no usable bounding box.
 */
int doc_mediaIsOk(Document d, int pagenumber, int m);

/*
 * doc_boundingBoxOfPage(d, pagenumber, llxP, llyP, urxP, uryP):
 * The first usable box among the page's own (structured documents), the
 * default page box (structured documents) and the document's box.
 * Writes it and returns nummedia (the bounding-box entry); without one
 * returns MEDIA_ID_INVALID and leaves the outputs alone.
 */
int doc_boundingBoxOfPage(Document d, int pagenumber, int *llxP, int *llyP, int *urxP,
                          int *uryP);

/*
 * doc_preferredMediaOfPage(d, pagenumber, llxP, llyP, urxP, uryP):
 * The paper size the page asks for.  A usable box of the page itself wins
 * over a named medium; a box with its lower-left corner at (0, 0) gives
 * way to a medium of the same size (width and height equal to urx and ury
 * or one less), looked for in the document's media and then among the
 * used entries of zq_medias.  A medium is written as 0 0 width-1
 * height-1.
 * Returns the combined media index of the medium, nummedia for a box, or
 * MEDIA_ID_INVALID (outputs untouched) when nothing is known.
 */
int doc_preferredMediaOfPage(Document d, int pagenumber, int *llxP, int *llyP, int *urxP,
                             int *uryP);

/*
 * doc_preferredOrientationOfPage(d, pagenumber):
 * The page's own orientation (structured documents), else the default
 * page orientation, else the document's; DSC_NONE without a document.
 */
int doc_preferredOrientationOfPage(Document d, int pagenumber);

/*
 * doc_convStringToPage(d, pageLabel):
 * The display index of the first page whose label equals `pageLabel`
 * (only when labels are useful); otherwise the text read as a page number
 * counted from 1 (atoi - 1).  Never negative; not clamped above (use
 * doc_putPageInRange).  NULL gives 0.
 */
int doc_convStringToPage(Document d, const char *pageLabel);

/*
 * doc_convDocOrientToXtOrient(orientation, swap_landscape):
 * The page widget's orientation in degrees: Portrait 0, Landscape 90
 * (270 when swapped), Seascape 270 (90 when swapped), Upside-down 180,
 * anything else -1.
 */
int doc_convDocOrientToXtOrient(int orientation, int swap_landscape);

/*
 * doc_convStringToDocOrient(ostr):
 * "Automatic", "Portrait", "Landscape", "Seascape", "Upside-Down" or
 * "Swap-Landscape" (any case) as ORIENT_*; NULL or any other word gives
 * ORIENT_PORTRAIT.
 */
int doc_convStringToDocOrient(const char *ostr);

/*
 * doc_convStringToPageMedia(d, mstr):
 * "Automatic" gives MEDIA_ID_AUTO; otherwise the combined index of the
 * last document medium, else of the last used entry of zq_medias, named
 * `mstr` (any case); else MEDIA_ID_INVALID.
 */
int doc_convStringToPageMedia(Document d, const char *mstr);

/*
 * doc_compareISOLatin1(a, b):
 * Compares two strings ignoring the case of ISO Latin-1 letters; < 0, 0
 * or > 0 like strcmp.
 */
int doc_compareISOLatin1(const char *a, const char *b);

#endif
