/*
 * doc_misc.cc: questions about a scanned document.
 */
#include "document/doc_misc.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "document/media.h"

namespace {

// Answers questions about a scanned document: which page, box, paper size or orientation a request
// means. doc_scanFile runs the scanner and sets `structured` and `labels_useful`, and the later
// queries depend on these flags: without `structured` the entries of pages[] give no box, medium
// or orientation, and without `labels_useful` label text is read as a number. The paper queries
// share one numbering, the document's media first and zq_medias after them, so an index holds just
// for the document and list it was made with. After the scan the document is only read.
bool usable(const int *bb) { return bb[2] > bb[0] && bb[3] > bb[1]; }

// Guards the use of a page number as an index into pages[]. With numpages 3, page 2 passes and
// page 3 does not; callers then fall back to the document-wide values instead of failing.
bool validPage(Document d, int pagenumber) {
  return d && d->structured && pagenumber >= 0 && pagenumber < d->numpages;
}

void putBox(const int *bb, int *llxP, int *llyP, int *urxP, int *uryP) {
  *llxP = bb[0];
  *llyP = bb[1];
  *urxP = bb[2];
  *uryP = bb[3];
}

// A missing label equals nothing but another missing label, and strcmp is not reached with a null
// pointer.
bool sameLabel(const char *a, const char *b) {
  if (!a || !b) return a == b;
  return strcmp(a, b) == 0;
}

/* A medium of the size of a box at (0, 0): equal, or one point smaller. */
bool fits(const struct documentmedia *m, const int *bb) {
  // Keeps entries without a real size, such as the 0 x 0 "BBox" entry, from matching.
  if (m->width <= 0 || m->height <= 0) return false;
  // Both sides must agree in the same way: a box 0 0 612 792 accepts 612 x 792 and 611 x 791, but
  // not 612 x 791.
  return (m->width == bb[2] && m->height == bb[3]) ||
         (m->width == bb[2] - 1 && m->height == bb[3] - 1);
}

inline unsigned char lowerLatin1(unsigned char c) {
  // In both ranges the small letter lies 0x20 higher, so 0xC4 becomes 0xE4. 0xD7 is the
  // multiplication sign and has no small form.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

}  // namespace

int doc_compareISOLatin1(const char *a, const char *b) {
  // Read as unsigned, because with a signed char the bytes from 0x80 up would be negative, miss
  // the Latin-1 range and sort before ASCII.
  const unsigned char *p = (const unsigned char *)a, *q = (const unsigned char *)b;
  for (;; p++, q++) {
    unsigned char c = lowerLatin1(*p), e = lowerLatin1(*q);
    // Must come before the end test: when one string is shorter, its terminating 0 differs from
    // the other's byte and the loop stops here, before either pointer runs past its end.
    if (c != e) return (int)c - (int)e;
    if (!c) return 0;
  }
}

int doc_scanFile(FILE **fPP, Document *docP, const char *filename, const char *filename_raw,
                 char **filename_dscP, const char *cmd_scan_pdf, char **filename_uncP,
                 const char *cmd_uncompress, int scanstyle, int zq_gs_safeDir,
                 const DocScanEnv *env) {
  Document d = nullptr;
  if (fPP && *fPP && filename)
    d = psscan(fPP, filename, filename_raw, filename_dscP, cmd_scan_pdf, filename_uncP,
               cmd_uncompress, scanstyle, zq_gs_safeDir, env);
  int structured = 0;
  if (d) {
    // Both flags start from 0, so a document that fails the test below leaves with neither set.
    d->labels_useful = 0;
    d->structured = 0;
    if ((!d->epsf && d->numpages > 0) || (d->epsf && d->numpages > 1)) {
      structured = 1;
      d->structured = 1;
      if (d->numpages == 1) {
        d->labels_useful = 1;
      } else {
        // Comparing neighbours is enough: if no two neighbours differ, all labels are the same and
        // none could pick out a page. Labels 1, 1, 2 set the flag at i = 2.
        for (int i = 1; i < d->numpages; i++)
          if (!sameLabel(d->pages[i - 1].label, d->pages[i].label)) {
            d->labels_useful = 1;
            break;
          }
      }
    }
  }
  if (docP) *docP = d;
  return structured;
}

int doc_putPageInRange(Document d, int pagenumber) {
  // The test of numpages also keeps the upper clamp below from returning -1.
  if (!d || !d->structured || d->numpages <= 0) return 0;
  if (pagenumber < 0) return 0;
  if (pagenumber >= d->numpages) return d->numpages - 1;
  return pagenumber;
}

int doc_boundingBoxOfPage(Document d, int pagenumber, int *llxP, int *llyP, int *urxP,
                          int *uryP) {
  if (!d) return MEDIA_ID_INVALID;
  const int *bb = nullptr;
  // A page number out of range is no failure here: like an unusable page box, it moves the search
  // on to the default box and then to the document's box.
  if (validPage(d, pagenumber) && usable(d->pages[pagenumber].boundingbox))
    bb = d->pages[pagenumber].boundingbox;
  else if (d->structured && usable(d->default_page_boundingbox))
    bb = d->default_page_boundingbox;
  else if (usable(d->boundingbox))
    bb = d->boundingbox;
  if (!bb) return MEDIA_ID_INVALID;
  putBox(bb, llxP, llyP, urxP, uryP);
  return d->nummedia;
}

int doc_mediaIsOk(Document d, int pagenumber, int m) {
  if (m == MEDIA_ID_INVALID) return 0;
  if (m == (d ? d->nummedia : 0)) {
    // The box itself is thrown away; what counts is whether the lookup found one.
    int a, b, c, e;
    return doc_boundingBoxOfPage(d, pagenumber, &a, &b, &c, &e) != MEDIA_ID_INVALID;
  }
  return 1;
}

int doc_preferredMediaOfPage(Document d, int pagenumber, int *llxP, int *llyP, int *urxP,
                             int *uryP) {
  if (!d) return MEDIA_ID_INVALID;
  bool valid = validPage(d, pagenumber);
  Media media = valid && d->pages[pagenumber].media ? d->pages[pagenumber].media
                                                    : d->default_page_media;
  const int *bb = nullptr;
  if (valid && usable(d->pages[pagenumber].boundingbox)) {
    // The page's own box beats a named medium, while the default and document boxes are looked at
    // just when neither the page nor the defaults name a medium.
    bb = d->pages[pagenumber].boundingbox;
  } else if (!media) {
    if (d->structured && usable(d->default_page_boundingbox))
      bb = d->default_page_boundingbox;
    else if (usable(d->boundingbox))
      bb = d->boundingbox;
  }
  if (bb && bb[0] == 0 && bb[1] == 0) {
    /* A box at the origin is most likely a paper size. */
    Media found = media;
    // `found` starts as the named medium, so both searches are skipped when there is one.
    // Otherwise the document's own media are tried before the program's list.
    for (int i = 0; !found && i < d->nummedia; i++)
      if (fits(&d->media[i], bb)) found = &d->media[i];
    // Entries not marked as used are passed over, so a paper that is merely known is not picked by
    // its size.
    for (Media *m = zq_medias; !found && m && *m; m++)
      if ((*m)->used == 1 && fits(*m, bb)) found = *m;
    if (found) {
      media = found;
      bb = nullptr;
    }
  }
  if (bb) {
    putBox(bb, llxP, llyP, urxP, uryP);
    return d->nummedia;
  }
  if (!media) return MEDIA_ID_INVALID;
  int index = MEDIA_ID_INVALID;
  // Turns the pointer into a combined index. A medium inside the document's array gives its
  // position there; otherwise the same pointer is looked for in zq_medias, where with nummedia 2
  // entry 3 gives 5.
  if (d->media && media >= d->media && media < d->media + d->nummedia) {
    index = (int)(media - d->media);
  } else {
    for (int k = 0; zq_medias && zq_medias[k]; k++)
      if (zq_medias[k] == media) {
        index = d->nummedia + k;
        break;
      }
  }
  // Comes before the outputs are written, so that a medium found in neither list leaves them
  // untouched.
  if (index == MEDIA_ID_INVALID) return MEDIA_ID_INVALID;
  *llxP = 0;
  *llyP = 0;
  *urxP = media->width - 1;
  *uryP = media->height - 1;
  return index;
}

int doc_preferredOrientationOfPage(Document d, int pagenumber) {
  if (!d) return DSC_NONE;
  // DSC_NONE means that the page states no orientation, so the search goes on to the wider
  // settings.
  if (validPage(d, pagenumber) && d->pages[pagenumber].orientation != DSC_NONE)
    return d->pages[pagenumber].orientation;
  if (d->default_page_orientation != DSC_NONE) return d->default_page_orientation;
  return d->orientation;
}

int doc_convStringToPage(Document d, const char *pageLabel) {
  if (!pageLabel) return 0;
  if (d && d->labels_useful) {
    for (int i = 0; i < d->numpages; i++) {
      // The loop runs in display order so that the first match on screen wins, and i is returned,
      // not the file index. With 5 descending pages, i = 0 looks at file index 4.
      int file = d->pageorder == ORDER_DESCEND ? d->numpages - 1 - i : i;
      const char *l = d->pages[file].label;
      if (l && strcmp(l, pageLabel) == 0) return i;
    }
  }
  errno = 0;
  // Reading stops at the first character that is no digit: "12a" gives 12 and so index 11, while
  // text without a leading number gives 0 and so the first page.
  long v = strtol(pageLabel, nullptr, 10);
  if (v > INT_MAX) v = INT_MAX;
  if (v <= 0) return 0; /* also keeps the page number below from overflowing */
  return (int)(v - 1);
}

int doc_convDocOrientToXtOrient(int orientation, int swap_landscape) {
  switch (orientation) {
    case ORIENT_PORTRAIT: return 0;
    case ORIENT_LANDSCAPE: return swap_landscape ? 270 : 90;
    case ORIENT_SEASCAPE: return swap_landscape ? 90 : 270;
    case ORIENT_UPSIDEDOWN: return 180;
  }
  return -1;
}

int doc_convStringToDocOrient(const char *ostr) {
  if (!ostr) return ORIENT_PORTRAIT;
  static const struct {
    const char *word;
    int value;
  } words[] = {{"Automatic", ORIENT_AUTOMATIC},       {"Portrait", ORIENT_PORTRAIT},
               {"Landscape", ORIENT_LANDSCAPE},       {"Seascape", ORIENT_SEASCAPE},
               {"Upside-Down", ORIENT_UPSIDEDOWN},    {"Swap-Landscape", ORIENT_SWAP_LANDSCAPE}};
  for (const auto &w : words)
    if (doc_compareISOLatin1(ostr, w.word) == 0) return w.value;
  return ORIENT_PORTRAIT;
}

int doc_convStringToPageMedia(Document d, const char *mstr) {
  if (!mstr) return MEDIA_ID_INVALID;
  if (doc_compareISOLatin1(mstr, "Automatic") == 0) return MEDIA_ID_AUTO;
  int found = MEDIA_ID_INVALID;
  // The loop does not stop at a match, so the last medium of that name wins.
  if (d)
    for (int i = 0; i < d->nummedia; i++)
      if (d->media[i].name && doc_compareISOLatin1(mstr, d->media[i].name) == 0) found = i;
  if (found != MEDIA_ID_INVALID) return found;
  // Without a document the program's list starts at index 0, which matches how doc_mediaIsOk
  // counts.
  int base = d ? d->nummedia : 0;
  for (int k = 0; zq_medias && zq_medias[k]; k++)
    if (zq_medias[k]->used && zq_medias[k]->name &&
        doc_compareISOLatin1(mstr, zq_medias[k]->name) == 0)
      found = base + k;
  return found;
}
