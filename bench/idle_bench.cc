/*
 * idle_bench: the CPU an idle viewer uses, with and without watching its
 * file, against an idle toolkit client, side by side under one private
 * Xvfb.
 *
 * idle_bench [SECONDS]
 *
 * Starts three processes on the same display: `zq --nowatch DOC`,
 * `zq --watch DOC` (the built-in watch frequency) and the baseline, this
 * program as a bare toolkit client (a shell with one label, realized and
 * in its main loop).  Once all three have settled (the first page drawn,
 * no more CPU used for a second), it takes WINDOWS windows of SECONDS
 * seconds (10 by default) and gives the median CPU each process tree
 * (the process and its live descendants, such as the interpreter, plus
 * the children it has reaped) used per window:
 *
 *   idle seconds=S nowatch_ms=N watch_ms=W baseline_ms=B
 *        nowatch_tick_ms=n watch_tick_ms=w baseline_tick_ms=b
 *
 * The *_ms figures come from the scheduler's run time per task
 * (/proc/PID/task/TID/schedstat, nanoseconds); the *_tick_ms ones from
 * utime+stime(+cutime+cstime) in /proc/PID/stat, which counts in clock
 * ticks (10 ms) and so reads 0 for most idle windows.
 */
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench_util.h"
#include "widgets/xaw.h"
ZQ_XAW_BEGIN
#include <X11/Xaw3d/Label.h>
ZQ_XAW_END

namespace {

const char kProgram[] = "idle_bench";
const int kWindows = 3;
const double kSettleQuietMs = 1.0; /* at most this much CPU in the last second */
const double kSettleTimeout = 60;  /* seconds */

/* A few plain pages: the idle cost must not depend on the document. */
void generate(const std::string &path) {
  bench_util::generateFile(path, [](FILE *f) {
    fputs("%!PS-Adobe-3.0\n%%Creator: idle_bench\n%%Pages: 3\n%%BoundingBox: 0 0 612 792\n"
          "%%EndComments\n%%BeginProlog\n/F /Times-Roman findfont 24 scalefont def\n"
          "%%EndProlog\n%%BeginSetup\n%%EndSetup\n",
          f);
    for (int p = 1; p <= 3; p++)
      fprintf(f, "%%%%Page: %d %d\nF setfont 72 700 moveto (Idle page %d) show showpage\n", p, p,
              p);
    fputs("%%Trailer\n%%EOF\n", f);
  });
}

/* CPU of a process tree, in milliseconds, two ways. */
struct Cpu {
  double sched_ms = 0; /* run time of the live tasks, plus reaped children */
  double tick_ms = 0;  /* utime+stime+cutime+cstime, in clock ticks */
  int processes = 0;
};

struct ProcStat {
  pid_t ppid = 0;
  double self_ticks = 0, child_ticks = 0;
};

bool readStat(pid_t pid, ProcStat *out) {
  char path[64], buf[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE *f = fopen(path, "r");
  if (!f) return false;
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = '\0';
  /* The command name may hold spaces and parentheses: fields start after
     the last ')'.  Field 3 is the state, 4 the parent, 14-17 the times. */
  char *p = strrchr(buf, ')');
  if (!p) return false;
  std::vector<double> fields;
  for (char *tok = strtok(p + 1, " "); tok && fields.size() < 16; tok = strtok(nullptr, " "))
    fields.push_back(atof(tok));
  if (fields.size() < 15) return false;
  out->ppid = static_cast<pid_t>(fields[1]);
  out->self_ticks = fields[11] + fields[12];
  out->child_ticks = fields[13] + fields[14];
  return true;
}

/* Nanoseconds on the CPU of every task of `pid`. */
double schedNs(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
  DIR *d = opendir(path);
  if (!d) return 0;
  double total = 0;
  while (dirent *e = readdir(d)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::string p = std::string(path) + "/" + e->d_name + "/schedstat";
    if (FILE *f = fopen(p.c_str(), "r")) {
      double ns = 0;
      if (fscanf(f, "%lf", &ns) == 1) total += ns;
      fclose(f);
    }
  }
  closedir(d);
  return total;
}

/* Every process's parent and times. */
std::map<pid_t, ProcStat> scanProc() {
  std::map<pid_t, ProcStat> all;
  if (DIR *d = opendir("/proc")) {
    while (dirent *e = readdir(d)) {
      ProcStat s;
      pid_t pid = static_cast<pid_t>(atoi(e->d_name));
      if (pid > 0 && readStat(pid, &s)) all[pid] = s;
    }
    closedir(d);
  }
  return all;
}

/* The process ids of `root` and its live descendants, root first. */
std::vector<pid_t> tree(pid_t root, const std::map<pid_t, ProcStat> &all) {
  std::vector<pid_t> out;
  if (all.count(root)) out.push_back(root);
  for (size_t i = 0; i < out.size(); i++)
    for (const auto &[pid, s] : all)
      if (s.ppid == out[i]) out.push_back(pid);
  return out;
}

Cpu treeCpu(pid_t root) {
  static const double ms_per_tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  const std::map<pid_t, ProcStat> all = scanProc();
  Cpu c;
  for (pid_t pid : tree(root, all)) {
    const ProcStat &s = all.at(pid);
    c.processes++;
    c.tick_ms += (s.self_ticks + s.child_ticks) * ms_per_tick;
    c.sched_ms += schedNs(pid) / 1e6 + s.child_ticks * ms_per_tick;
  }
  return c;
}

/* --baseline: an idle toolkit client, the floor of any Xt program. */
int runBaseline() {
  XtToolkitInitialize();
  XtAppContext app = XtCreateApplicationContext();
  int argc = 1;
  static char arg0[] = "idle";
  char *argv[] = {arg0, nullptr};
  Display *dpy = XtOpenDisplay(app, nullptr, "idle", "Idle", nullptr, 0, &argc, argv);
  if (!dpy) return 1;
  Widget shell = XtVaAppCreateShell("idle", "Idle", applicationShellWidgetClass, dpy, nullptr);
  XtVaCreateManagedWidget("label", labelWidgetClass, shell, XtNlabel, "An idle client",
                          nullptr);
  XtRealizeWidget(shell);
  XtAppMainLoop(app);
  return 0;
}

pid_t spawn(const std::vector<std::string> &args, const std::string &display,
            const std::string &home) {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("HOME", home.c_str(), 1); /* no user settings of whoever runs this */
    std::string path = bench_util::exeDir() + "/../bin:" + (getenv("PATH") ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    std::vector<char *> av;
    for (const std::string &a : args) av.push_back(const_cast<char *>(a.c_str()));
    av.push_back(nullptr);
    execv(av[0], av.data());
    _exit(127);
  }
  return pid;
}

struct Subject {
  const char *name;
  pid_t pid;
  std::vector<double> sched, tick;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool alive(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == 0;
}

/* Ends a process tree started here: the root first, so that the viewer
   shuts down in order (it ends its interpreter and removes its working
   directory); then whatever it left behind (now a child of init). */
void endTree(pid_t root) {
  const std::vector<pid_t> members = tree(root, scanProc());
  kill(root, SIGTERM);
  int status;
  for (int i = 0; i < 300 && waitpid(root, &status, WNOHANG) == 0; i++) usleep(10000);
  if (waitpid(root, &status, WNOHANG) == 0) {
    kill(root, SIGKILL);
    waitpid(root, &status, 0);
  }
  for (size_t i = 1; i < members.size(); i++) {
    ProcStat s;
    if (readStat(members[i], &s) && s.ppid == 1) kill(members[i], SIGTERM);
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && !strcmp(argv[1], "--baseline")) return runBaseline();
  const double seconds = argc > 1 ? atof(argv[1]) : 10.0;
  if (seconds <= 0) {
    fprintf(stderr, "usage: %s [SECONDS]\n", kProgram);
    return 2;
  }

  const std::string dir = bench_util::exeDir();
  const std::string doc = dir + "/idle_bench.ps";
  struct stat st;
  if (stat(doc.c_str(), &st) != 0) generate(doc);
  const std::string home = dir + "/idle_home";
  mkdir(home.c_str(), 0700);
  const std::string zq = dir + "/../bin/zq";

  pid_t xvfb = -1;
  const std::string display = bench_util::startXvfb(kProgram, &xvfb);
  std::vector<Subject> subjects = {
      {"nowatch", spawn({zq, "--nowatch", doc}, display, home), {}, {}},
      {"watch", spawn({zq, "--watch", doc}, display, home), {}, {}},
      {"baseline", spawn({dir + "/idle_bench", "--baseline"}, display, home), {}, {}},
  };
  auto finish = [&](int status) {
    for (Subject &s : subjects)
      if (s.pid > 0) endTree(s.pid);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return status;
  };

  /* Settle: every tree has used at most kSettleQuietMs in the last second
     (and has been up two seconds at least, for the first page). */
  const double t0 = bench_util::now();
  std::vector<std::vector<double>> history(subjects.size());
  for (;;) {
    bool quiet = true;
    for (size_t i = 0; i < subjects.size(); i++) {
      if (!alive(subjects[i].pid)) {
        fprintf(stderr, "%s: the %s process ended early\n", kProgram, subjects[i].name);
        subjects[i].pid = -1;
        return finish(1);
      }
      history[i].push_back(treeCpu(subjects[i].pid).sched_ms);
      const size_t n = history[i].size();
      if (n < 5 || history[i][n - 1] - history[i][n - 5] > kSettleQuietMs) quiet = false;
    }
    if (quiet && bench_util::now() - t0 >= 2) break;
    if (bench_util::now() - t0 > kSettleTimeout) {
      fprintf(stderr, "%s: the processes did not settle in %.0f s\n", kProgram, kSettleTimeout);
      return finish(1);
    }
    usleep(250000);
  }
  int interpreters = treeCpu(subjects[0].pid).processes - 1;
  if (interpreters < 1)
    fprintf(stderr, "%s: warning: the viewer runs no interpreter; no page shown?\n", kProgram);

  for (int w = 0; w < kWindows; w++) {
    std::vector<Cpu> before;
    for (Subject &s : subjects) before.push_back(treeCpu(s.pid));
    usleep(static_cast<useconds_t>(seconds * 1e6));
    for (size_t i = 0; i < subjects.size(); i++) {
      Cpu after = treeCpu(subjects[i].pid);
      subjects[i].sched.push_back(after.sched_ms - before[i].sched_ms);
      subjects[i].tick.push_back(after.tick_ms - before[i].tick_ms);
    }
  }
  printf("idle seconds=%g nowatch_ms=%.3f watch_ms=%.3f baseline_ms=%.3f nowatch_tick_ms=%.0f "
         "watch_tick_ms=%.0f baseline_tick_ms=%.0f\n",
         seconds, median(subjects[0].sched), median(subjects[1].sched),
         median(subjects[2].sched), median(subjects[0].tick), median(subjects[1].tick),
         median(subjects[2].tick));
  return finish(0);
}
