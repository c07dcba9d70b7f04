/*
 * doc_types.h: the names of the document model's records, for headers
 * that only pass them on (ps.h, media.h and scale.h define them).
 */
#ifndef ZQ_DOCUMENT_DOC_TYPES_H
#define ZQ_DOCUMENT_DOC_TYPES_H

typedef struct document *Document;
typedef struct documentmedia *Media;
typedef struct ScaleStruct_ *Scale;

#endif
