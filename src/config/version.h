/*
 * version.h: the program's version strings.
 */
#ifndef ZQ_CONFIG_VERSION_H
#define ZQ_CONFIG_VERSION_H

/* The version ("zq 3.7.3.90") and its release date, in that order. */
extern const char *const versionIdentification[2];

/* The oldest resource version whose files this version still accepts. */
extern const char versionCompatibility[];

#endif
