// libFuzzer target: the PDF description read from the file, on arbitrary
// file bytes.  A description it accepts must scan as a DSC document with
// one page per "N DoPDFPage".
//
// Long run:  scripts/fuzz 600 pdfscan_fuzz
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/pdf_scan.h"
#include "document/ps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string description;
  if (!pdf_describe((const char *)data, size, "fuzz (1).pdf", &description)) return 0;
  int fd = memfd_create("pdfscan_fuzz", 0);
  if (fd < 0) return 0;
  if (write(fd, description.data(), description.size()) != (ssize_t)description.size()) {
    close(fd);
    return 0;
  }
  FILE *f = fdopen(fd, "r");
  Document d = ps_scanDSC(f, 0);
  if (!d || d->numpages < 1) abort();
  size_t calls = 0;
  for (size_t at = 0; (at = description.find(" DoPDFPage\n", at)) != std::string::npos; at++)
    calls++;
  if (calls != (size_t)d->numpages) abort();
  psfree(d);
  fclose(f);
  return 0;
}
