// libFuzzer target: the magnifier and miscellaneous menu list parsers on
// arbitrary resource text.
//
// Long run:  scripts/fuzz 600 menus_fuzz
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "menus/magmenu.h"
#include "menus/miscmenu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text((const char *)data, size);
  MagMenuEntry *mag = magmenu_parseMagMenuEntries(const_cast<char *>(text.c_str()));
  if (!mag[0]) abort();  // never empty
  for (MagMenuEntry *e = mag; *e; ++e)
    if (!(*e)->name || strlen((*e)->name) > 99 || !((*e)->scale > 0.0f) ||
        !std::isfinite((*e)->scale))
      abort();
  magmenu_freeMagMenuEntries(mag);

  MiscMenuEntry *misc = miscmenu_parseMiscMenuEntries(const_cast<char *>(text.c_str()));
  if (!misc[0]) abort();
  for (MiscMenuEntry *e = misc; *e; ++e)
    if (!(*e)->name) abort();
  miscmenu_freeMiscMenuEntries(misc);
  return 0;
}
