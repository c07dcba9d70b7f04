/*
 * pdfscan_bench: the scan of a PDF file (to its DSC description and the
 * scanned document), read from the file, against the interpreter's
 * PDF-to-DSC procedure on the same file, in the same run.
 *
 * pdfscan_bench [FILE]
 *
 * Without FILE a 10,000-page PDF file (40 lines of text per page, written
 * by the interpreter's pdfwrite device) is generated once beside the
 * program.  The scan from the file runs five times (the median counts),
 * the procedure once.  Prints
 *
 *   pdfscan pages=N native_ms=X old_ms=Y ratio=R
 *
 * with R = X / Y.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file.h"
#include "bench_util.h"
#include "document/doc_input.h"
#include "document/ps.h"

namespace {

std::string generated() {
  const std::string dir = bench_util::exeDir();
  const std::string pdf = dir + "/pdfscan_bench.pdf";
  struct stat st;
  if (stat(pdf.c_str(), &st) == 0) return pdf;
  const std::string ps = dir + "/pdfscan_bench.ps";
  bench_util::generateFile(ps, [](FILE *f) {
    fprintf(f, "%%!PS-Adobe-3.0\n%%%%Pages: 10000\n%%%%EndComments\n"
               "/Courier findfont 10 scalefont setfont\n");
    for (int p = 1; p <= 10000; p++) {
      fprintf(f, "%%%%Page: %d %d\n", p, p);
      for (int l = 0; l < 40; l++)
        fprintf(f, "72 %d moveto (Page %d line %d of some generated text to fill it) show\n",
                720 - 15 * l, p, l);
      fprintf(f, "showpage\n");
    }
    fprintf(f, "%%%%EOF\n");
  });
  const std::string part = pdf + ".part";
  const std::string cmd = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pdfwrite -sOutputFile='" +
                          part + "' '" + ps + "'";
  if (system(cmd.c_str()) != 0 || rename(part.c_str(), pdf.c_str()) != 0) {
    fprintf(stderr, "pdfscan_bench: cannot make %s\n", pdf.c_str());
    exit(1);
  }
  unlink(ps.c_str());
  return pdf;
}

/* Milliseconds of one scan of `pdf` with the scan setting `setting`;
 * *pages receives the page count (-1 when the scan failed). */
double scanOnce(const std::string &pdf, const char *setting, int *pages) {
  char *command = doc_pdfScanCommand(setting, 1);
  FILE *f = fopen(pdf.c_str(), "r");
  if (!f) {
    perror(pdf.c_str());
    exit(1);
  }
  char *dsc = nullptr;
  const double t0 = bench_util::now();
  Document d = psscan(&f, pdf.c_str(), "pdfscan_bench.pdf", &dsc, command, nullptr, nullptr, 0, 0);
  const double ms = (bench_util::now() - t0) * 1000;
  *pages = d ? d->numpages : -1;
  psfree(d);
  fclose(f);
  if (dsc) unlink(dsc);
  free(dsc);
  free(command);
  return ms;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string pdf = argc > 1 ? argv[1] : generated();
  static std::string scratch = bench_util::exeDir() + "/";
  zq_scratch_dir = scratch.c_str();
  int pages = 0, old_pages = 0;
  std::vector<double> native;
  for (int k = 0; k < 5; k++) native.push_back(scanOnce(pdf, DOC_PDF_SCAN_COMMAND, &pages));
  std::sort(native.begin(), native.end());
  /* The same command with a blank more is a setting of the user's: it
   * runs. */
  const std::string old_setting = std::string(DOC_PDF_SCAN_COMMAND) + " ";
  const double old = scanOnce(pdf, old_setting.c_str(), &old_pages);
  if (pages <= 0 || pages != old_pages) {
    fprintf(stderr, "pdfscan_bench: %d pages read, %d by the procedure\n", pages, old_pages);
    return 1;
  }
  printf("pdfscan pages=%d native_ms=%.1f old_ms=%.1f ratio=%.4f\n", pages, native[2], old,
         native[2] / old);
  return 0;
}
