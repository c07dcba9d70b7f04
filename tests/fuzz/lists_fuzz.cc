// libFuzzer target: the paper size and scale list parsers, the scale
// picker and the screen size names, on arbitrary resource text.
//
// Long run:  scripts/fuzz 600 lists_fuzz
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/media.h"
#include "document/scale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text((const char *)data, size);
  Media *m = media_parseMedias(text.c_str());
  media_numMedias(m);
  media_freeMedias(m);

  Scale *s = scale_parseScales(text.c_str());
  for (int n = 0; n < 16; n++) {
    scale_checkScaleNum(s, n);
    scale_checkScaleNum(s, n | SCALE_RELATIVE);
    scale_checkScaleNum(s, n | SCALE_RELATIVE | SCALE_NEGATIVE);
    scale_checkScaleNum(s, n | SCALE_BASE);
  }
  if (size >= 4) scale_checkScaleNum(s, (int)(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24));
  scale_freeScales(s);

  int w, h;
  scale_parseScreenSize(text.c_str(), &w, &h);
  char name[64];
  size_t cut = text.find('\n');
  std::string display = text.substr(0, cut);
  std::string ssh = cut == std::string::npos ? "" : text.substr(cut + 1);
  scale_screenResourceName(display.c_str(), ssh.c_str(), "host.example", name, sizeof name);
  return 0;
}
