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
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/ps.h"

extern char **environ;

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

const int kReps = 5;
const int kPages = 10000;

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string exeDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  char *slash = strrchr(buf, '/');
  if (slash) *slash = '\0';
  return buf;
}

/* 10,000 pages of about 4 kB: drawing, text, comments, now and then a
 * font resource; labels as word processors write them. */
void generate(const std::string &path) {
  std::string tmp = path + ".part";
  FILE *f = fopen(tmp.c_str(), "w");
  if (!f) {
    perror(tmp.c_str());
    exit(1);
  }
  fprintf(f,
          "%%!PS-Adobe-3.0\n%%%%Creator: zq-scan-bench\n%%%%Title: (Benchmark)\n"
          "%%%%Pages: %d\n%%%%PageOrder: Ascend\n%%%%BoundingBox: 0 0 612 792\n"
          "%%%%DocumentMedia: Letter 612 792 0 () ()\n%%%%EndComments\n%%%%BeginProlog\n"
          "/m {moveto} bind def /l {lineto} bind def /s {show} bind def\n"
          "%%%%EndProlog\n%%%%BeginSetup\n%%%%EndSetup\n",
          kPages);
  unsigned seed = 4711;
  auto rnd = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int page = 1; page <= kPages; page++) {
    fprintf(f, "%%%%Page: %d %d\n%%%%PageBoundingBox: 0 0 612 792\n%%%%BeginPageSetup\n"
               "/pagesave save def\n%%%%EndPageSetup\n", page, page);
    if (page % 50 == 0) {
      fprintf(f, "%%%%BeginResource: font F%d\n", page);
      for (int i = 0; i < 40; i++)
        fprintf(f, "%08x%08x%08x%08x%08x%08x%08x%08x\n", rnd(1u << 30), rnd(1u << 30),
                rnd(1u << 30), rnd(1u << 30), rnd(1u << 30), rnd(1u << 30), rnd(1u << 30),
                rnd(1u << 30));
      fprintf(f, "%%%%EndResource\n");
    }
    for (int i = 0; i < 80; i++) {
      switch (rnd(4)) {
        case 0:
          fprintf(f, "%u.%02u %u.%02u m %u.%02u %u.%02u l stroke\n", rnd(612), rnd(100),
                  rnd(792), rnd(100), rnd(612), rnd(100), rnd(792), rnd(100));
          break;
        case 1:
          fprintf(f, "%u %u m (The quick brown fox jumps over the lazy dog %u) s\n", rnd(612),
                  rnd(792), rnd(1000));
          break;
        case 2:
          fprintf(f, "%% a comment of some length %u\n", rnd(100000));
          break;
        default:
          fprintf(f, "gsave %u %u translate 0.%u setgray fill grestore\n", rnd(612), rnd(792),
                  rnd(10));
          break;
      }
    }
    fputs("pagesave restore\nshowpage\n", f);
  }
  fputs("%%Trailer\n%%EOF\n", f);
  if (fclose(f) != 0 || rename(tmp.c_str(), path.c_str()) != 0) {
    perror(path.c_str());
    exit(1);
  }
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

void wcPass(const char *path) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  char *argv[] = {(char *)"wc", (char *)"-l", (char *)path, nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "wc", &fa, nullptr, argv, environ) != 0) {
    perror("wc");
    exit(1);
  }
  posix_spawn_file_actions_destroy(&fa);
  int status;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "zq-scan-bench: wc failed\n");
    exit(1);
  }
}

void bench(const char *path) {
  struct stat st;
  if (stat(path, &st) != 0) {
    perror(path);
    exit(1);
  }
  double mb = (double)st.st_size / 1e6;
  Pass p = scanPass(path); /* brings the file into the cache */
  wcPass(path);
  double best_scan = 1e30, best_wc = 1e30;
  for (int i = 0; i < kReps; i++) {
    double t0 = now();
    scanPass(path);
    double t1 = now();
    wcPass(path);
    double t2 = now();
    best_scan = std::min(best_scan, t1 - t0);
    best_wc = std::min(best_wc, t2 - t1);
  }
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
  std::string path = exeDir() + "/scan_bench.ps";
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || st.st_size < 30 * 1000 * 1000) generate(path);
  bench(path.c_str());
  return 0;
}
