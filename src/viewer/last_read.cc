/*
 * last_read.cc: the file of where each document was left.
 */
#include "viewer/last_read.h"

#include "base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the list of remembered documents into text and back, and carries that text to and from
// disk. Loading reads the whole file, checks the header line and decodes the lines after it one by
// one; a single bad line discards the entire list. Storing makes the missing directories and then
// replaces the file in one write. As a store replaces the whole list, adding one document means
// loading the list, putting the entry in front and storing the result. Nothing is remembered
// between calls: the caller owns the vector that the functions fill or change.
const char kHeader[] = "# zq last-read 1";

// Larger files are not ours: a full file of long names stays far below.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

// An `error` of 0 leaves out the reason in parentheses, for damage that no errno describes.
// Callers pass errno as an argument, so it is read before fprintf can change it.
void report(FILE *err, const char *prog, const std::string &file, const char *what,
            int error) {
  if (!err) return;
  if (error)
    fprintf(err, "%s: %s '%s' (%s)\n", prog ? prog : "zq", what, file.c_str(), strerror(error));
  else
    fprintf(err, "%s: %s '%s'\n", prog ? prog : "zq", what, file.c_str());
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A decimal integer in [lo, hi] followed by one blank, which is passed
// over too.
bool number(const char **p, long long lo, long long hi, long long *out) {
  // The first character is tested by hand because strtoll would also accept leading blanks and a
  // plus sign. "12 34" gives 12 and leaves *p at the "3"; a "-" alone fails since strtoll then
  // consumes nothing.
  const char *s = *p;
  if (!(*s == '-' || (*s >= '0' && *s <= '9'))) return false;
  errno = 0;
  char *end = nullptr;
  long long v = strtoll(s, &end, 10);
  if (errno || end == s || *end != ' ' || v < lo || v > hi) return false;
  *out = v;
  *p = end + 1;
  return true;
}

bool parseLine(const std::string &line, LastReadEntry *e) {
  const char *p = line.c_str();
  long long sec, nsec, size, page, scale, ascale, orient, autom;
  // Ten to the 18th fits in a long long, and the page limit of 999999999 fits in an int, so the
  // casts below lose nothing.
  const long long kBig = 1000000000000000000LL;
  if (!number(&p, -kBig, kBig, &sec) || !number(&p, 0, 999999999, &nsec) ||
      !number(&p, 0, kBig, &size) || !number(&p, 0, 999999999, &page) ||
      !number(&p, -kBig, kBig, &scale) || !number(&p, -kBig, kBig, &ascale) ||
      !number(&p, 1, 4, &orient) || !number(&p, 0, 1, &autom))
    return false;
  std::string name;
  // The last number() passed over its blank, so p stands at the name. A blank inside the name
  // makes the decoder fail, which also catches extra fields.
  if (!last_read_unescape(p, &name) || name.empty() || name[0] != '/') return false;
  // `e` is written only after every field has passed its check.
  e->path = name;
  e->mtime_sec = sec;
  e->mtime_nsec = static_cast<long>(nsec);
  e->size = size;
  e->view.page = static_cast<int>(page);
  e->view.scale = scale;
  e->view.ascale = ascale;
  e->view.orientation = static_cast<int>(orient);
  e->view.orientation_auto = static_cast<int>(autom);
  return true;
}

// Makes the directories of `dir` that are missing, mode 0700.
bool makeDirs(const std::string &dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  // Only a missing directory is worth making; other stat failures go back to the caller in errno.
  if (errno != ENOENT) return false;
  const size_t slash = dir.find_last_of('/');
  // Parents come first: with only "/a" present, "/a/b/c" makes "/a/b" and then "/a/b/c". A slash
  // at position 0 ends the recursion.
  if (slash != std::string::npos && slash > 0 && !makeDirs(dir.substr(0, slash))) return false;
  // EEXIST counts as success because another process may have made the directory since the stat
  // above.
  return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string last_read_stateFile(const char *xdg_state_home, const char *home) {
  if (xdg_state_home && xdg_state_home[0] == '/') return std::string(xdg_state_home) + "/zq/last-read";
  if (home && home[0] == '/') return std::string(home) + "/.local/state/zq/last-read";
  return "";
}

std::string last_read_escape(const std::string &name) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(name.size());
  // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative and c >> 4
  // would index outside kHex.
  for (unsigned char c : name) {
    if (c > ' ' && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool last_read_unescape(const std::string &text, std::string *name) {
  name->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c > ' ' && c < 0x7f && c != '\\') {
      *name += static_cast<char>(c);
      continue;
    }
    // An escape needs three more characters after the backslash, the first of them an "x".
    if (c != '\\' || i + 3 >= text.size() || text[i + 1] != 'x') return false;
    const int hi = hexValue(text[i + 2]), lo = hexValue(text[i + 3]);
    if (hi < 0 || lo < 0) return false;
    // "\x20" gives 2 * 16 + 0 = 32, a blank, and is accepted; "\x41" would be "A", which is
    // written plainly, and is refused below.
    const unsigned char b = static_cast<unsigned char>(hi * 16 + lo);
    // Only what the escaper writes: printable bytes stay themselves.
    if ((b > ' ' && b < 0x7f && b != '\\') || b == 0) return false;
    *name += static_cast<char>(b);
    i += 3;
  }
  return true;
}

std::string last_read_format(const std::vector<LastReadEntry> &entries) {
  std::string out = std::string(kHeader) + "\n";
  size_t n = 0;
  for (const LastReadEntry &e : entries) {
    if (n++ == LAST_READ_MAX_ENTRIES) break;
    // The eight numbers and their blanks take at most 131 characters with 64-bit values, so the
    // buffer cannot cut a line short.
    char buf[256];
    snprintf(buf, sizeof buf, "%lld %ld %lld %d %lld %lld %d %d ", e.mtime_sec, e.mtime_nsec,
             e.size, e.view.page, e.view.scale, e.view.ascale, e.view.orientation,
             e.view.orientation_auto ? 1 : 0);
    out += buf;
    out += last_read_escape(e.path);
    out += '\n';
  }
  return out;
}

bool last_read_parse(const std::string &text, std::vector<LastReadEntry> *entries) {
  entries->clear();
  const size_t header_end = text.find('\n');
  if (header_end == std::string::npos || text.compare(0, header_end, kHeader) != 0) return false;
  // This also guarantees that the find in the loop below meets a newline for each line, so `end`
  // is never npos.
  if (text.back() != '\n') return false;  // cut short
  std::vector<LastReadEntry> found;
  for (size_t at = header_end + 1; at < text.size();) {
    const size_t end = text.find('\n', at);
    LastReadEntry e;
    if (!parseLine(text.substr(at, end - at), &e)) return false;
    // Advancing comes before the `continue`, so lines beyond the limit are still parsed and damage
    // in them is still noticed.
    at = end + 1;
    if (found.size() >= LAST_READ_MAX_ENTRIES) continue;
    bool seen = false;
    for (const LastReadEntry &f : found)
      if (f.path == e.path) seen = true;
    if (!seen) found.push_back(e);
  }
  // The result is handed over only when all lines were good; every earlier return leaves `entries`
  // empty.
  entries->swap(found);
  return true;
}

LastReadStatus last_read_load(const std::string &file, std::vector<LastReadEntry> *entries,
                              const char *prog, FILE *err) {
  entries->clear();
  std::string text;
  struct stat st;
  if (!file_readAll(file, &text, &st, static_cast<size_t>(kMaxFileSize))) {
    // A missing file is the normal state before the first store, so it is not reported.
    if (errno == ENOENT) return LAST_READ_OK;
    report(err, prog, file, "Cannot read the list of last read pages", errno);
    return LAST_READ_UNREADABLE;
  }
  if (static_cast<off_t>(text.size()) > kMaxFileSize || !last_read_parse(text, entries)) {
    report(err, prog, file, "Ignoring the damaged list of last read pages", 0);
    return LAST_READ_DAMAGED;
  }
  return LAST_READ_OK;
}

bool last_read_store(const std::string &file, const std::vector<LastReadEntry> &entries,
                     const char *prog, FILE *err) {
  const size_t slash = file.find_last_of('/');
  // "last-read" gives ".", "/last-read" gives "/" and "/a/b/last-read" gives "/a/b".
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  if (!makeDirs(dir)) {
    report(err, prog, dir, "Cannot make the directory", errno);
    return false;
  }
  if (!file_writeReplacing(file, last_read_format(entries), 0600)) {
    report(err, prog, file, "Cannot write the list of last read pages", errno);
    return false;
  }
  return true;
}

void last_read_put(std::vector<LastReadEntry> *entries, const LastReadEntry &entry) {
  std::vector<LastReadEntry> out;
  out.reserve(entries->size() + 1);
  out.push_back(entry);
  for (LastReadEntry &e : *entries) {
    // The new entry already takes one place, so with a full list of other documents the last,
    // oldest one falls off.
    if (out.size() >= LAST_READ_MAX_ENTRIES) break;
    if (e.path != entry.path) out.push_back(std::move(e));
  }
  entries->swap(out);
}

const LastReadEntry *last_read_find(const std::vector<LastReadEntry> &entries,
                                    const std::string &path, long long size,
                                    long long mtime_sec, long mtime_nsec) {
  // The first entry with the path decides, even when its size or time differs; parsing and
  // last_read_put keep paths unique, so there is no second one to look for.
  for (const LastReadEntry &e : entries)
    if (e.path == path)
      return e.size == size && e.mtime_sec == mtime_sec && e.mtime_nsec == mtime_nsec ? &e
                                                                                      : nullptr;
  return nullptr;
}
