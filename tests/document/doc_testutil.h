// Helpers shared by the document model tests: fixture files in a test
// directory outside /tmp, scanning them, and checking the byte ranges.
#ifndef ZQ_TESTS_DOCUMENT_DOC_TESTUTIL_H
#define ZQ_TESTS_DOCUMENT_DOC_TESTUTIL_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/doc_input.h"
#include "document/ps.h"
#include "document/ps_io.h"
#include "support/xserver.h"

// The text of [begin, begin + len) of `text`.
inline std::string slice(const std::string &text, zq_off_t begin, zq_off_t len) {
  if (begin < 0 || len < 0 || (size_t)(begin + len) > text.size()) return "<out of range>";
  return text.substr((size_t)begin, (size_t)len);
}

// Every section and page satisfies begin + len == end, and they follow
// each other without overlapping, in file order.
inline void expectConsistent(Document d, size_t file_size) {
  ASSERT_NE(d, nullptr);
  struct R {
    const char *what;
    zq_off_t b, e, l;
  };
  std::vector<R> rs = {{"header", d->beginheader, d->endheader, d->lenheader},
                       {"preview", d->beginpreview, d->endpreview, d->lenpreview},
                       {"defaults", d->begindefaults, d->enddefaults, d->lendefaults},
                       {"prolog", d->beginprolog, d->endprolog, d->lenprolog},
                       {"setup", d->beginsetup, d->endsetup, d->lensetup}};
  for (int i = 0; i < d->numpages; i++)
    rs.push_back({"page", d->pages[i].begin, d->pages[i].end, d->pages[i].len});
  rs.push_back({"trailer", d->begintrailer, d->endtrailer, d->lentrailer});
  zq_off_t last = 0;
  for (const R &r : rs) {
    if (r.b == 0 && r.e == 0 && r.l == 0) continue;
    EXPECT_EQ(r.b + r.l, r.e) << r.what;
    EXPECT_GE(r.b, last) << r.what << " overlaps what comes before";
    EXPECT_LE((size_t)r.e, file_size) << r.what;
    last = r.e;
  }
}

// A directory for fixture files, removed with the object.
struct TestDir {
  std::string path;
  explicit TestDir(const char *prefix) : path(makeTestDir(prefix)) {}
  ~TestDir() { removeTree(path); }
  std::string file(const std::string &name, const std::string &contents) const {
    std::string p = path + "/" + name;
    writeFile(p, contents);
    return p;
  }
};

// Scans `text` from a file; the document is freed with the object.
struct Scanned {
  std::string text;
  Document doc = nullptr;
  Scanned(const TestDir &dir, const std::string &t, int scanstyle = 0) : text(t) {
    std::string p = dir.file("doc.ps", t);
    FILE *f = fopen(p.c_str(), "r");
    doc = psscan(&f, p.c_str(), "doc.ps", nullptr, nullptr, nullptr, nullptr, scanstyle, 0);
    fclose(f);
  }
  ~Scanned() { psfree(doc); }
  std::string page(int i) const { return slice(text, doc->pages[i].begin, doc->pages[i].len); }
};

// A line of `n` bytes of `fill` (no line end), for lines longer than the
// reader's piece size.
inline std::string longText(size_t n, char fill = 'x') { return std::string(n, fill); }

// Writes `mark` at every offset in [begin, end) of `text` where the line
// reader starts a new piece of an overlong line.  The text keeps its length
// and its line ends, so the reader cuts it at the same places: a scanner
// that took a piece for a line would see `mark` as that line.
inline void markPieces(const TestDir &dir, std::string &text, size_t begin, size_t end,
                       const std::string &mark) {
  std::string p = dir.file("pieces.ps", text);
  FILE *f = fopen(p.c_str(), "r");
  ASSERT_NE(f, nullptr);
  FileData fd = ps_io_init(f);
  std::vector<size_t> starts;
  for (;;) {
    size_t pos = (size_t)ps_io_ftell(fd);
    if (!ps_io_fgetchars(fd, -1)) break;
    if (pos > begin && pos + mark.size() <= end) starts.push_back(pos);
  }
  ps_io_exit(fd);
  fclose(f);
  ASSERT_FALSE(starts.empty()) << "no line was cut into pieces";
  for (size_t pos : starts) text.replace(pos, mark.size(), mark);
}

#endif
