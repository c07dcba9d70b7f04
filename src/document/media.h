/*
 * media.h: the program's paper size list.
 *
 * Free of X.  The list comes from the multi-line "medias" resource, one
 * paper per line: "NAME, WIDTH HEIGHT" in points, e.g. "Letter, 612 792".
 * A line starting with "#" or "!" names a paper that is known (documents
 * naming it are understood) but not offered in menus or for automatic
 * choice.
 */
#ifndef ZQ_DOCUMENT_MEDIA_H
#define ZQ_DOCUMENT_MEDIA_H

#include "document/ps.h"

/*
 * The program's paper list (NULL-terminated, see media_parseMedias), set
 * by the viewer at start-up and whenever the "medias" setting changes.
 * The scanner looks "%%DocumentPaperSizes:" names up in it and the
 * queries of doc_misc.h choose paper sizes from it.  NULL means an empty
 * list.
 */
extern Media *zq_medias;

/*
 * media_parseMedias(s):
 * Parses the "medias" resource text (NULL counts as empty).  Entry 0 is
 * always "BBox" (0 x 0, used), which stands for the page's bounding box;
 * the paper sizes follow in the order of the text.  Lines that do not
 * read as a name, a comma and two numbers greater than 0 are ignored;
 * names are cut to 99 characters.  Without any paper, "A4" (595 x 842) is
 * added; when no paper is used, the first becomes used.
 * Returns a NULL-terminated array of malloc'ed records, freed with
 * media_freeMedias.
 */
Media *media_parseMedias(const char *s);

/*
 * media_freeMedias(medias):
 * Frees every name, every record and the array.  NULL is accepted.
 */
void media_freeMedias(Media *medias);

/*
 * media_numMedias(medias):
 * The number of entries, "BBox" included; 0 for NULL.
 */
int media_numMedias(Media *medias);

#endif
