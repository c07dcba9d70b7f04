/*
 * readline_bench: the document line reader against `wc -l` on the same
 * file, in the same run.
 *
 * readline_bench [FILE]
 *
 * Without FILE a PostScript-like document of about 40 MB is generated once
 * beside the program (not in /tmp, which may be memory-backed or cleaned).
 * The file is read once to have it cached, then both the reader and
 * `wc -l` run REPS times; the best time of each gives its speed.  Prints
 *
 *   readline MBps=X wc_MBps=Y ratio=R peak_buf_bytes=N
 *
 * where ratio is X / Y and peak_buf_bytes the largest buffer the reader
 * held.
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "document/ps_io.h"

namespace {

const char kProgram[] = "readline_bench";
const int kReps = 7;
const long long kTargetBytes = 40LL * 1000 * 1000;

/* Pages of drawing operators, text and the odd embedded block. */
void generate(const std::string &path) {
  bench_util::generateFile(path, [](FILE *f) {
    fputs("%!PS-Adobe-3.0\n%%Creator: readline_bench\n%%Pages: (atend)\n"
          "%%BoundingBox: 0 0 612 792\n%%EndComments\n%%BeginProlog\n"
          "/m {moveto} bind def /l {lineto} bind def /s {show} bind def\n"
          "%%EndProlog\n%%BeginSetup\n%%EndSetup\n",
          f);
    unsigned seed = 12345;
    long long written = 0;
    int page = 0;
    while (written < kTargetBytes) {
      page++;
      written += fprintf(f, "%%%%Page: %d %d\n%%%%BeginPageSetup\n/pagesave save def\n"
                            "%%%%EndPageSetup\n", page, page);
      written += bench_util::writePageBody(f, page, seed);
    }
    fprintf(f, "%%%%Trailer\n%%%%Pages: %d\n%%%%EOF\n", page);
  });
}

/* One pass of the reader; returns the number of logical lines. */
long long readerPass(const char *path, int *peak) {
  FILE *f = fopen(path, "r");
  if (!f) {
    perror(path);
    exit(1);
  }
  FileData fd = ps_io_init(f);
  long long lines = 0;
  char *line;
  zq_off_t pos, len;
  while (readline(fd, &line, &pos, &len)) {
    lines++;
    if (fd->buf_size > *peak) *peak = fd->buf_size;
  }
  ps_io_exit(fd);
  fclose(f);
  return lines;
}

}  // namespace

int main(int argc, char **argv) {
  std::string path;
  if (argc > 1) {
    path = argv[1];
  } else {
    path = bench_util::exeDir() + "/readline_bench.ps";
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || st.st_size < kTargetBytes) generate(path);
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    perror(path.c_str());
    return 1;
  }
  double mb = (double)st.st_size / 1e6;

  int peak = 0;
  readerPass(path.c_str(), &peak); /* brings the file into the cache */
  bench_util::wcPass(kProgram, path.c_str());

  double best_reader, best_wc;
  bench_util::bestTimes(kProgram, path.c_str(), kReps, [&] { readerPass(path.c_str(), &peak); },
                        &best_reader, &best_wc);
  double reader_mbps = mb / best_reader, wc_mbps = mb / best_wc;
  printf("readline MBps=%.0f wc_MBps=%.0f ratio=%.2f peak_buf_bytes=%d\n", reader_mbps,
         wc_mbps, reader_mbps / wc_mbps, peak);
  return 0;
}
