/*
 * types.h: the few types shared by every subsystem.
 *
 * Free of X: the document model includes it too.
 */
#ifndef ZQ_CONFIG_TYPES_H
#define ZQ_CONFIG_TYPES_H

#include <cstdint>

/* A byte position or length in a document file. */
typedef int64_t zq_off_t;

#endif
