// The small parsers of the database assembly on arbitrary text: locale
// names, versions, formats from resources and window geometries.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/resource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  const char *s = text.c_str();  // stops at the first NUL, as the environment would

  ResourceLocale parts = resource_splitLocale(s);
  if (parts.language.size() > 99 || parts.territory.size() > 99) __builtin_trap();
  std::string names[3];
  resource_localeCandidates(s, true, names);
  resource_localeCandidates(s, false, names);
  resource_localeIsSafe(s);

  resource_versionIsCompatible(s, "zq 3.6.7.90");
  resource_formatMatches(s, "dd");
  resource_formatMatches(s, "s");

  XrmDatabase db = nullptr;
  XrmPutStringResource(&db, "zq.geometry", s);
  resource_checkGeometryResource(&db, "ZQ", "zq");
  XrmDestroyDatabase(db);
  return 0;
}
