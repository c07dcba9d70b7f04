/*
 * dsc_keywords.h: every DSC keyword the reader sorts lines by, spelt as
 * a document writes it, with the key it sorts to (for the tests and the
 * fuzz target that check the sorting against plain comparison).
 */
#ifndef ZQ_TESTS_SUPPORT_DSC_KEYWORDS_H
#define ZQ_TESTS_SUPPORT_DSC_KEYWORDS_H

#include "document/ps_io.h"

struct DscKeywordName {
  const char *name;
  DscKey key;
};

inline constexpr DscKeywordName kDscKeywords[] = {
    {"+", DSCKEY_PLUS},
    {"BeginDefaults", DSCKEY_BEGINDEFAULTS},
    {"BeginPreview", DSCKEY_BEGINPREVIEW},
    {"BeginSetup", DSCKEY_BEGINSETUP},
    {"BoundingBox:", DSCKEY_BOUNDINGBOX},
    {"CreationDate:", DSCKEY_CREATIONDATE},
    {"DocumentMedia:", DSCKEY_DOCUMENTMEDIA},
    {"DocumentPaperSizes:", DSCKEY_DOCUMENTPAPERSIZES},
    {"EndComments", DSCKEY_ENDCOMMENTS},
    {"EndDefaults", DSCKEY_ENDDEFAULTS},
    {"EndPreview", DSCKEY_ENDPREVIEW},
    {"EndProlog", DSCKEY_ENDPROLOG},
    {"EndSetup", DSCKEY_ENDSETUP},
    {"EOF", DSCKEY_EOF},
    {"Orientation:", DSCKEY_ORIENTATION},
    {"Page:", DSCKEY_PAGE},
    {"PageBoundingBox:", DSCKEY_PAGEBOUNDINGBOX},
    {"PageMedia:", DSCKEY_PAGEMEDIA},
    {"PageOrder:", DSCKEY_PAGEORDER},
    {"PageOrientation:", DSCKEY_PAGEORIENTATION},
    {"Pages:", DSCKEY_PAGES},
    {"PaperSize:", DSCKEY_PAPERSIZE},
    {"Title:", DSCKEY_TITLE},
    {"Trailer", DSCKEY_TRAILER},
};

#endif
