/*
 * version.h: the program's version strings and the texts of its version
 * panel.
 */
#ifndef ZQ_CONFIG_VERSION_H
#define ZQ_CONFIG_VERSION_H

/* The version ("zq 3.7.3.90") and its release date, in that order. */
extern const char *const versionIdentification[2];

/* The oldest resource version whose files this version still accepts. */
extern const char versionCompatibility[];

/* The resource version written into saved settings files. */
extern const char versionResource[];

/* The licence notice of the version panel (several lines). */
extern const char versionLicense[];

/*
 * The credits of the version panel, NULL-terminated.  The first is a
 * format with exactly one "%s", which receives the translation credit
 * (or an empty string); the second says where to report errors.
 */
extern const char *const versionCredits[3];

#endif
