/*
 * zq-i18n.cc: the built-in localised label sets.
 *
 * Every set gives the same resources as the English texts of the built-in
 * resource set: labels, window titles, the texts under "strings" (a
 * format keeps its one "%s") and the names of the scales.  The plain
 * ASCII German set is for displays without a UTF-8 locale; the others are
 * UTF-8 and need the font sets.  The sets are the files of data/nls,
 * turned into arrays at build time.
 */
#include "settings/zq-i18n.h"

#include <cstring>

namespace {

struct LabelSet {
  const char *name;
  const char *const *lines;
};

// The sets of data/nls, made at build time by labelsets.cmake.
#include "label_sets.inc"

}  // namespace

const char *const *getI18N(const char *locale) {
  if (!locale) return nullptr;
  for (const LabelSet &s : kSets)
    if (strcmp(s.name, locale) == 0) return s.lines;
  return nullptr;
}

const char *i18n_setName(int index) {
  if (index < 0 || index >= (int)(sizeof kSets / sizeof kSets[0])) return nullptr;
  return kSets[index].name;
}
