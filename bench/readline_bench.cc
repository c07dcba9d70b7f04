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
#include <fcntl.h>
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

#include "document/ps_io.h"

extern char **environ;

namespace {

const int kReps = 7;
const long long kTargetBytes = 40LL * 1000 * 1000;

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

/* Pages of drawing operators, text and the odd embedded block. */
void generate(const std::string &path) {
  std::string tmp = path + ".part";
  FILE *f = fopen(tmp.c_str(), "w");
  if (!f) {
    perror(tmp.c_str());
    exit(1);
  }
  fputs("%!PS-Adobe-3.0\n%%Creator: readline_bench\n%%Pages: (atend)\n"
        "%%BoundingBox: 0 0 612 792\n%%EndComments\n%%BeginProlog\n"
        "/m {moveto} bind def /l {lineto} bind def /s {show} bind def\n"
        "%%EndProlog\n%%BeginSetup\n%%EndSetup\n",
        f);
  unsigned seed = 12345;
  auto rnd = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  long long written = 0;
  int page = 0;
  while (written < kTargetBytes) {
    page++;
    written += fprintf(f, "%%%%Page: %d %d\n%%%%BeginPageSetup\n/pagesave save def\n"
                          "%%%%EndPageSetup\n", page, page);
    if (page % 50 == 0) {
      written += fprintf(f, "%%%%BeginResource: font F%d\n", page);
      for (int i = 0; i < 40; i++)
        written += fprintf(f, "%08x%08x%08x%08x%08x%08x%08x%08x\n", rnd(1u << 30),
                           rnd(1u << 30), rnd(1u << 30), rnd(1u << 30), rnd(1u << 30),
                           rnd(1u << 30), rnd(1u << 30), rnd(1u << 30));
      written += fprintf(f, "%%%%EndResource\n");
    }
    for (int i = 0; i < 80; i++) {
      switch (rnd(4)) {
        case 0:
          written += fprintf(f, "%u.%02u %u.%02u m %u.%02u %u.%02u l stroke\n", rnd(612),
                             rnd(100), rnd(792), rnd(100), rnd(612), rnd(100), rnd(792),
                             rnd(100));
          break;
        case 1:
          written += fprintf(f, "%u %u m (The quick brown fox jumps over the lazy dog %u) s\n",
                             rnd(612), rnd(792), rnd(1000));
          break;
        case 2:
          written += fprintf(f, "%% a comment of some length %u\n", rnd(100000));
          break;
        default:
          written += fprintf(f, "gsave %u %u translate 0.%u setgray fill grestore\n",
                             rnd(612), rnd(792), rnd(10));
          break;
      }
    }
    written += fprintf(f, "pagesave restore\nshowpage\n");
  }
  fprintf(f, "%%%%Trailer\n%%%%Pages: %d\n%%%%EOF\n", page);
  if (fclose(f) != 0 || rename(tmp.c_str(), path.c_str()) != 0) {
    perror(path.c_str());
    exit(1);
  }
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

/* One run of `wc -l FILE` with its output thrown away. */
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
    fprintf(stderr, "readline_bench: wc failed\n");
    exit(1);
  }
}

}  // namespace

int main(int argc, char **argv) {
  std::string path;
  if (argc > 1) {
    path = argv[1];
  } else {
    path = exeDir() + "/readline_bench.ps";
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
  wcPass(path.c_str());

  double best_reader = 1e30, best_wc = 1e30;
  for (int i = 0; i < kReps; i++) {
    double t0 = now();
    readerPass(path.c_str(), &peak);
    double t1 = now();
    wcPass(path.c_str());
    double t2 = now();
    best_reader = std::min(best_reader, t1 - t0);
    best_wc = std::min(best_wc, t2 - t1);
  }
  double reader_mbps = mb / best_reader, wc_mbps = mb / best_wc;
  printf("readline MBps=%.0f wc_MBps=%.0f ratio=%.2f peak_buf_bytes=%d\n", reader_mbps,
         wc_mbps, reader_mbps / wc_mbps, peak);
  return 0;
}
