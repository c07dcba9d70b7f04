/*
 * find_extract.cc: the text extraction job and the text of the pages.
 *
 * The job is the interpreter with its "txtwrite" device, one output file
 * per page in a directory of our own below the scratch directory.  A
 * page's file is complete once it ends with the closing "</page>" line;
 * a 20 ms timer takes complete pages in file order while the job runs,
 * for at most 10 ms at a time.
 * The directory goes with the job: when it ends, is stopped, or the
 * document changes.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/file.h"
#include "settings/main_resources.h"
#include "settings/cmdline.h"
#include "settings/session.h"
#include "jobs/process.h"
#include "document/ps.h"
#include "document/text.h"
#include "viewer/find.h"
#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "viewer/misc_file.h"
#include "viewer/page_params.h"

namespace {

// The page the extraction draws on: every document is put on it, so a
// device row y is PostScript y = kPageHeight - y.
const int kPageWidth = 612;
const int kPageHeight = 792;
const unsigned long kPollMs = 20;
const double kSweepMs = 10;  // longest a poll may take pages in

struct Job {
  ProcessData pd = nullptr;
  std::string dir;  // the output directory, removed with the job
  bool ended = false;
};

Job *job = nullptr;          // the running job, or NULL
bool done = false;           // every page is in (the job ended)
bool started = false;        // for the current document
std::vector<TextPage> pages; // in file order
int next_file = 1;           // the output file to look at next
XtIntervalId timer = 0;
std::vector<std::function<void()>> listeners;

void notifyProgress() {
  for (auto &f : listeners) f();
}

void removeDir(const std::string &dir) {
  if (dir.empty()) return;
  if (DIR *d = opendir(dir.c_str())) {
    while (struct dirent *e = readdir(d)) {
      if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
      unlink((dir + "/" + e->d_name).c_str());
    }
    closedir(d);
  }
  rmdir(dir.c_str());
}

double nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Takes the complete pages there are, for at most `budget_ms` (so that
// keys and drawing are not kept waiting), or with `all` every page left;
// *more tells whether complete pages remain.
bool sweep(bool all, double budget_ms = 0, bool *more = nullptr) {
  bool progress = false;
  if (more) *more = false;
  if (!job) return false;
  const double end = nowMs() + budget_ms;
  for (;;) {
    if (!all && progress && nowMs() > end) {
      if (more) *more = true;
      break;
    }
    const std::string path = job->dir + "/" + std::to_string(next_file) + ".txt";
    std::string text;
    struct stat st;
    if (!file_readAll(path, &text, &st)) {
      // A page the job gave up on leaves a gap: later files are complete.
      if (!all) break;
      const std::string later = job->dir + "/" + std::to_string(next_file + 1) + ".txt";
      if (access(later.c_str(), F_OK) != 0) break;
      text.clear();
    } else {
      static const char kEnd[] = "</page>\n";
      const size_t n = sizeof kEnd - 1;
      if (!all && (text.size() < n || text.compare(text.size() - n, n, kEnd) != 0)) break;
    }
    TextParser parser(kPageHeight);
    parser.feed(text.data(), text.size());
    parser.finish();
    TextPage p;
    // One page per file; should a file hold more, they are joined.
    while (parser.hasPage()) {
      TextPage q = parser.takePage();
      if (!p.text.empty() && !q.text.empty()) {
        p.text.push_back(U'\n');
        p.boxes.push_back(TextBox{0, 0, 0, 0});
      }
      p.text += q.text;
      p.boxes.insert(p.boxes.end(), q.boxes.begin(), q.boxes.end());
    }
    pages.push_back(std::move(p));
    unlink(path.c_str());
    ++next_file;
    progress = true;
  }
  return progress;
}

void poll(XtPointer, XtIntervalId *) {
  timer = 0;
  if (!job) return;
  bool more = false;
  if (sweep(false, kSweepMs, &more)) notifyProgress();
  if (job && !job->ended) timer = XtAppAddTimeOut(app_con, more ? 1 : kPollMs, poll, nullptr);
}

void jobEnded(XtPointer data, int type) {
  Job *j = static_cast<Job *>(data);
  j->ended = true;
  j->pd = nullptr;
  if (j == job) {
    if (type != PROCESS_KILLED) sweep(true);
    if (timer) XtRemoveTimeOut(timer);
    timer = 0;
    job = nullptr;
    // Stopped from the process menu, the pages there are are all there
    // will be.
    done = true;
  }
  removeDir(j->dir);
  delete j;
  if (done && !zq_exiting) notifyProgress();
}

// The file the interpreter reads for the document shown: the PDF itself
// rather than its DSC description, the uncompressed copy of a
// compressed file.
const char *sourceFile() {
  if (zq_filename_unc) return zq_filename_unc;
  return zq_filename;
}

}  // namespace

const TextPage *text_pageOf(int display) {
  if (display < 0) return nullptr;
  int file = display;
  if (doc && toc_text) {
    if (display >= doc->numpages) return nullptr;
    file = page_fileIndex(doc, display);
  }
  if (file < 0 || static_cast<size_t>(file) >= pages.size()) return nullptr;
  return &pages[static_cast<size_t>(file)];
}

int text_numPages(void) {
  if (doc && toc_text) return doc->numpages;
  return static_cast<int>(pages.size());
}

bool text_extractionDone(void) { return done; }

void text_onProgress(std::function<void()> f) { listeners.push_back(std::move(f)); }

bool text_startExtraction(void) {
  if (started) return job || done;
  const char *file = sourceFile();
  if (!file || !strcmp(file, "-") || !zq_psfile) return false;
  started = true;
  std::string dir = std::string(zq_scratch_dir ? zq_scratch_dir : "/tmp/") + "zq_text.XXXXXX";
  std::vector<char> tmpl(dir.begin(), dir.end());
  tmpl.push_back('\0');
  if (!mkdtemp(tmpl.data())) {
    perror("zq: text extraction directory");
    return false;
  }
  dir = tmpl.data();
  // The interpreter reads "%" in an output name as a format.
  std::string pattern;
  for (char c : dir) {
    if (c == '%') pattern += '%';
    pattern += c;
  }
  pattern += "/%d.txt";
  char geometry[128];
  snprintf(geometry, sizeof geometry,
           " -r72 -dFIXEDMEDIA -dDEVICEWIDTHPOINTS=%d -dDEVICEHEIGHTPOINTS=%d", kPageWidth,
           kPageHeight);
  std::string command = "exec gs -q -dSAFER -dBATCH -dNOPAUSE -dNOPROMPT -sDEVICE=txtwrite";
  command += " -dTextFormat=0";
  command += geometry;
  command += " -sOutputFile=" + quoted_filename(pattern.c_str()) + " -f " + quoted_filename(file) +
             " </dev/null >/dev/null 2>&1";
  Job *j = new Job;
  j->dir = dir;
  job = j;
  j->pd = process_fork("text extraction", command.c_str(), jobEnded, j);
  if (!j->pd) {
    job = nullptr;
    removeDir(dir);
    delete j;
    return false;
  }
  next_file = 1;
  if (job) timer = XtAppAddTimeOut(app_con, kPollMs, poll, nullptr);
  return true;
}

void text_dropAll(void) {
  // The job is let go first: its end then only removes its files, and no
  // listener hears of an extraction "done" with the old document's pages.
  Job *j = job;
  job = nullptr;
  if (timer) XtRemoveTimeOut(timer);
  timer = 0;
  if (j && j->pd) process_kill_process(j->pd);
  pages.clear();
  pages.shrink_to_fit();
  next_file = 1;
  done = false;
  started = false;
  notifyProgress();
}
