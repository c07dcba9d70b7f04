/*
 * zq-scan-bench: the DSC scanner against `wc -l` on the same file, in the
 * same run, and the scanner's peak heap use.
 *
 * zq-scan-bench [FILE...]
 *
 * Without FILE a document of about 40 MB and 10,000 pages is generated
 * once beside the program.  Each file is read once to have it cached, then
 * the scanner and `wc -l` run REPS times in turn; the best time of each
 * gives its speed.  Prints one line per file:
 *
 *   FILE pages=N scan_MBps=X wc_MBps=Y ratio=R peak_kB=K
 *
 * ratio is X / Y; peak_kB the most heap the scan held at once (reader,
 * page array, labels and all).  On standard error it also gives the heap
 * per page beyond the labels themselves.
 */
#include <malloc.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "document/doc_input.h"
#include "document/ps.h"

/*
 * Heap accounting: the allocation functions of this program wrap glibc's,
 * so that every allocation of the scanner is seen.  Not with sanitizers,
 * which bring their own.
 */
#if defined(__SANITIZE_ADDRESS__)
#define ZQ_BENCH_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_BENCH_COUNT_HEAP 0
#endif
#endif
#ifndef ZQ_BENCH_COUNT_HEAP
#define ZQ_BENCH_COUNT_HEAP 1
#endif

static long long heap_now = 0, heap_peak = 0;

#if ZQ_BENCH_COUNT_HEAP
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);

static inline void account(void *p, long long sign) {
  if (!p) return;
  heap_now += sign * (long long)malloc_usable_size(p);
  if (heap_now > heap_peak) heap_peak = heap_now;
}
void *malloc(size_t n) {
  void *p = __libc_malloc(n);
  account(p, 1);
  return p;
}
void *calloc(size_t n, size_t s) {
  void *p = __libc_calloc(n, s);
  account(p, 1);
  return p;
}
void *realloc(void *old, size_t n) {
  account(old, -1);
  void *p = __libc_realloc(old, n);
  if (p)
    account(p, 1);
  else
    account(old, 1);
  return p;
}
void free(void *p) {
  account(p, -1);
  __libc_free(p);
}
}
#endif

namespace {

const char kProgram[] = "zq-scan-bench";
const int kReps = 5;
const int kPages = 10000;

/* 10,000 pages of about 4 kB: drawing, text, comments, now and then a
 * font resource; labels as word processors write them. */
void generate(const std::string &path) {
  bench_util::generateFile(path, [](FILE *f) {
    fprintf(f,
            "%%!PS-Adobe-3.0\n%%%%Creator: zq-scan-bench\n%%%%Title: (Benchmark)\n"
            "%%%%Pages: %d\n%%%%PageOrder: Ascend\n%%%%BoundingBox: 0 0 612 792\n"
            "%%%%DocumentMedia: Letter 612 792 0 () ()\n%%%%EndComments\n%%%%BeginProlog\n"
            "/m {moveto} bind def /l {lineto} bind def /s {show} bind def\n"
            "%%%%EndProlog\n%%%%BeginSetup\n%%%%EndSetup\n",
            kPages);
    unsigned seed = 4711;
    for (int page = 1; page <= kPages; page++) {
      fprintf(f, "%%%%Page: %d %d\n%%%%PageBoundingBox: 0 0 612 792\n%%%%BeginPageSetup\n"
                 "/pagesave save def\n%%%%EndPageSetup\n", page, page);
      bench_util::writePageBody(f, page, seed);
    }
    fputs("%%Trailer\n%%EOF\n", f);
  });
}

struct Pass {
  int pages = 0;
  long long peak = 0;       /* bytes */
  long long label_bytes = 0;
};

Pass scanPass(const char *path) {
  Pass r;
  FILE *f = fopen(path, "r");
  if (!f) {
    perror(path);
    exit(1);
  }
  long long base = heap_now;
  heap_peak = heap_now;
  Document d = psscan(&f, path, path, nullptr, nullptr, nullptr, nullptr, SCANSTYLE_IGNORE_EOF, 0);
  r.peak = heap_peak - base;
  if (d) {
    r.pages = d->numpages;
    for (int i = 0; i < d->numpages; i++)
      if (d->pages[i].label) r.label_bytes += (long long)malloc_usable_size(d->pages[i].label);
  }
  psfree(d);
  fclose(f);
  return r;
}

void bench(const char *path) {
  struct stat st;
  if (stat(path, &st) != 0) {
    perror(path);
    exit(1);
  }
  double mb = (double)st.st_size / 1e6;
  Pass p = scanPass(path); /* brings the file into the cache */
  bench_util::wcPass(kProgram, path);
  double best_scan, best_wc;
  bench_util::bestTimes(kProgram, path, kReps, [path] { scanPass(path); }, &best_scan, &best_wc);
  double scan_mbps = mb / best_scan, wc_mbps = mb / best_wc;
  printf("%s pages=%d scan_MBps=%.0f wc_MBps=%.0f ratio=%.2f peak_kB=%lld\n", path, p.pages,
         scan_mbps, wc_mbps, scan_mbps / wc_mbps, (p.peak + 1023) / 1024);
  if (ZQ_BENCH_COUNT_HEAP && p.pages > 0)
    fprintf(stderr, "%s: %.0f bytes of heap per page beyond the labels\n", path,
            (double)(p.peak - p.label_bytes) / p.pages);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1) {
    for (int i = 1; i < argc; i++) bench(argv[i]);
    return 0;
  }
  std::string path = bench_util::exeDir() + "/scan_bench.ps";
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || st.st_size < 30 * 1000 * 1000) generate(path);
  bench(path.c_str());
  return 0;
}
