/*
 * bench_util.h: what the document benchmarks share: the clock, where a
 * generated document lives, the pages of drawing and text they are made
 * of, and the baseline `wc -l` timed in turn with the code measured.
 *
 * Header only; each benchmark is a program of its own.  The X benchmarks
 * also take their private Xvfb from here.
 */
#ifndef ZQ_BENCH_UTIL_H
#define ZQ_BENCH_UTIL_H

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char **environ;

namespace bench_util {

// Seconds of a steady clock.
inline double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The directory of the running program: generated documents are kept
// beside it (not in /tmp, which may be memory-backed or cleaned).
inline std::string exeDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  char *slash = strrchr(buf, '/');
  if (slash) *slash = '\0';
  return buf;
}

// Writes a document to `path` through `write(FILE *)`, first under a
// temporary name so that an interrupted run leaves no short document to
// be taken for a whole one.  Exits on failure.
template <typename Write>
void generateFile(const std::string &path, Write write) {
  std::string tmp = path + ".part";
  FILE *f = fopen(tmp.c_str(), "w");
  if (!f) {
    perror(tmp.c_str());
    exit(1);
  }
  write(f);
  if (fclose(f) != 0 || rename(tmp.c_str(), path.c_str()) != 0) {
    perror(path.c_str());
    exit(1);
  }
}

// The body of page `page` after its page setup, up to and including
// "showpage": every 50th page a font resource, then 80 lines of drawing,
// text and comments drawn from the generator `seed`.  Returns the bytes
// written.
inline long long writePageBody(FILE *f, int page, unsigned &seed) {
  auto rnd = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  long long written = 0;
  if (page % 50 == 0) {
    written += fprintf(f, "%%%%BeginResource: font F%d\n", page);
    for (int i = 0; i < 40; i++)
      written += fprintf(f, "%08x%08x%08x%08x%08x%08x%08x%08x\n", rnd(1u << 30), rnd(1u << 30),
                         rnd(1u << 30), rnd(1u << 30), rnd(1u << 30), rnd(1u << 30),
                         rnd(1u << 30), rnd(1u << 30));
    written += fprintf(f, "%%%%EndResource\n");
  }
  for (int i = 0; i < 80; i++) {
    switch (rnd(4)) {
      case 0:
        written += fprintf(f, "%u.%02u %u.%02u m %u.%02u %u.%02u l stroke\n", rnd(612), rnd(100),
                           rnd(792), rnd(100), rnd(612), rnd(100), rnd(792), rnd(100));
        break;
      case 1:
        written += fprintf(f, "%u %u m (The quick brown fox jumps over the lazy dog %u) s\n",
                           rnd(612), rnd(792), rnd(1000));
        break;
      case 2:
        written += fprintf(f, "%% a comment of some length %u\n", rnd(100000));
        break;
      default:
        written += fprintf(f, "gsave %u %u translate 0.%u setgray fill grestore\n", rnd(612),
                           rnd(792), rnd(10));
        break;
    }
  }
  written += fprintf(f, "pagesave restore\nshowpage\n");
  return written;
}

// One run of `wc -l path` with its output thrown away; `program` names
// the benchmark in the message when it fails, which ends the run.
inline void wcPass(const char *program, const char *path) {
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
    fprintf(stderr, "%s: wc failed\n", program);
    exit(1);
  }
}

// Runs `pass()` and `wc -l path` in turn `reps` times; the best time of
// each, in seconds, in *best_pass and *best_wc.  The caller has read the
// file once before, so that both find it cached.
template <typename Pass>
void bestTimes(const char *program, const char *path, int reps, Pass pass, double *best_pass,
               double *best_wc) {
  *best_pass = *best_wc = 1e30;
  for (int i = 0; i < reps; i++) {
    double t0 = now();
    pass();
    double t1 = now();
    wcPass(program, path);
    double t2 = now();
    *best_pass = std::min(*best_pass, t1 - t0);
    *best_wc = std::min(*best_wc, t2 - t1);
  }
}

// Starts a private Xvfb with one screen of `screen` (WIDTHxHEIGHTxDEPTH),
// without TCP, and returns its display name, ":N"; its process id goes to
// *pid, for the caller to end it with SIGTERM.  `dpi`, when given, is the
// screen's resolution (else the server's own default).  `program` names
// the benchmark in the message when the server does not come up, which
// ends the run.
inline std::string startXvfb(const char *program, pid_t *pid,
                             const char *screen = "1280x1024x24", const char *dpi = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) {
    perror("pipe");
    exit(1);
  }
  *pid = fork();
  if (*pid == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    if (dpi)
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen,
             "-nocursor", "-dpi", dpi, static_cast<char *>(nullptr));
    else
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen,
             "-nocursor", static_cast<char *>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  pollfd p = {fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    fprintf(stderr, "%s: Xvfb did not start\n", program);
    exit(1);
  }
  return ":" + number;
}

}  // namespace bench_util

#endif
