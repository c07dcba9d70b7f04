/*
 * version.cc: the program's version strings.
 */
#include "config/version.h"

const char *const versionIdentification[2] = {"zq 3.7.3.90", "March 2011"};
const char versionCompatibility[] = "zq 3.6.7.90";
