// libFuzzer target: the DSC scanner, the queries on its result and the
// copier, on arbitrary document bytes.  The first byte chooses the scan
// style; the rest is the document.
//
// Long run:  scripts/fuzz 600 psscan_fuzz
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/doc_misc.h"
#include "document/media.h"
#include "document/doc_input.h"
#include "document/ps.h"
#include "document/pscopy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static FILE *sink = fopen("/dev/null", "w");
  if (!zq_medias) zq_medias = media_parseMedias("Letter, 612 792\nA4, 595 842\n#A3, 842 1191");
  if (size < 1) return 0;
  int style = data[0] & SCANSTYLE_IGNORE_EOF;
  int fd = memfd_create("psscan_fuzz", 0);
  if (fd < 0) return 0;
  if (write(fd, data + 1, size - 1) != (ssize_t)(size - 1)) {
    close(fd);
    return 0;
  }
  FILE *f = fdopen(fd, "r");
  std::string name = "/proc/self/fd/" + std::to_string(fd);
  Document d = nullptr;
  doc_scanFile(&f, &d, name.c_str(), "fuzz.ps", nullptr, nullptr, nullptr, nullptr, style, 0);
  if (d) {
    int b[4];
    for (int p = -1; p <= d->numpages && p < 8; p++) {
      doc_preferredMediaOfPage(d, p, &b[0], &b[1], &b[2], &b[3]);
      doc_preferredOrientationOfPage(d, p);
      doc_mediaIsOk(d, p, d->nummedia);
    }
    if (d->numpages > 0 && d->pages[0].label) doc_convStringToPage(d, d->pages[0].label);
    std::string all((size_t)d->numpages, '*');
    pscopydoc(sink, name.c_str(), d, all.c_str());
    clearerr(sink);
    psfree(d);
  }
  fclose(f);
  return 0;
}
