// The line reader: exact positions and lengths for every kind of line end
// and block, and the text helpers of DSC comments.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/ps_io.h"
#include "support/dsc_keywords.h"

namespace {

using namespace std::string_literals;

const char kSkipped[] = "% ps_io_fgetchars: skipped line";

// A FILE holding `data`, positioned anywhere: the reader rewinds it.
FILE *fileWith(const std::string &data) {
  FILE *f = tmpfile();
  EXPECT_NE(f, nullptr);
  if (!data.empty()) {
    EXPECT_EQ(fwrite(data.data(), 1, data.size(), f), data.size());
  }
  fflush(f);
  return f;
}

struct Logical {
  zq_off_t pos, len;
  std::string line;  // what *lineP showed (up to a NUL)
  std::string ret;   // what the result pointed at (up to a NUL)
  bool operator==(const Logical &o) const {
    return pos == o.pos && len == o.len && line == o.line && ret == o.ret;
  }
};

std::ostream &operator<<(std::ostream &os, const Logical &l) {
  return os << "{" << l.pos << ", " << l.len << ", \"" << l.line << "\", \"" << l.ret
            << "\"}";
}

// Every logical line of `data`, checking on the way that the lines tile
// the file exactly and that the reader stays at its end afterwards.
std::vector<Logical> readAll(const std::string &data) {
  std::vector<Logical> out;
  FILE *f = fileWith(data);
  FileData fd = ps_io_init(f);
  zq_off_t expect_pos = 0;
  for (;;) {
    char *line = nullptr;
    zq_off_t pos = -1, len = -1;
    char *r = readline(fd, &line, &pos, &len);
    EXPECT_EQ(pos, expect_pos);
    if (!r) {
      EXPECT_EQ(len, 0);
      EXPECT_STREQ(line, "");
      break;
    }
    EXPECT_GT(len, 0);
    expect_pos += len;
    EXPECT_EQ(ps_io_ftell(fd), expect_pos);
    out.push_back({pos, len, line, r});
    EXPECT_LE(fd->buf_size, (int)PS_IO_MAX_BUF);
  }
  EXPECT_EQ(expect_pos, (zq_off_t)data.size());
  char *line;
  zq_off_t len = -1;
  EXPECT_EQ(readline(fd, &line, nullptr, &len), nullptr);  // stays at the end
  ps_io_exit(fd);
  fclose(f);
  return out;
}

// Raw pieces of `data` through ps_io_fgetchars: (position, length).
std::vector<std::pair<zq_off_t, int>> pieces(const std::string &data, int num = -1) {
  std::vector<std::pair<zq_off_t, int>> out;
  FILE *f = fileWith(data);
  FileData fd = ps_io_init(f);
  std::string joined;
  for (;;) {
    zq_off_t pos = ps_io_ftell(fd);
    char *p = ps_io_fgetchars(fd, num);
    if (!p) break;
    EXPECT_EQ(p[fd->line_len], '\0');
    joined.append(p, (size_t)fd->line_len);
    out.push_back({pos, fd->line_len});
    EXPECT_LE(fd->buf_size, (int)PS_IO_MAX_BUF);
  }
  EXPECT_EQ(joined, data);  // nothing lost, nothing doubled
  ps_io_exit(fd);
  fclose(f);
  return out;
}

Logical plain(zq_off_t pos, const std::string &s) { return {pos, (zq_off_t)s.size(), s, s}; }

TEST(PsIo, LineEndsKeepTheirOwnTerminators) {
  // A CR LF, a lone CR and an LF end one line each.
  EXPECT_EQ(readAll("A\r\nB\rC\n"),
            (std::vector<Logical>{plain(0, "A\r\n"), plain(3, "B\r"), plain(5, "C\n")}));
  EXPECT_EQ(readAll("\n\r\n\r\r"),
            (std::vector<Logical>{plain(0, "\n"), plain(1, "\r\n"), plain(3, "\r"),
                                  plain(4, "\r")}));
  EXPECT_TRUE(readAll("").empty());
}

TEST(PsIo, UnterminatedLastLineIsReturned) {
  EXPECT_EQ(readAll("a\nshowpage"),
            (std::vector<Logical>{plain(0, "a\n"), plain(2, "showpage")}));
  EXPECT_EQ(readAll("x"), (std::vector<Logical>{plain(0, "x")}));
  EXPECT_EQ(readAll("a\r"), (std::vector<Logical>{plain(0, "a\r")}));
}

// Short lines up to a CR at the last byte of the read that ends at `boundary`.
std::string upToCrAt(int boundary) {
  std::string s;
  while ((int)s.size() + 200 < boundary) s += std::string(99, 'y') + "\n";
  s += std::string(boundary - 1 - s.size(), 'x') + "\r";
  return s;
}

TEST(PsIo, CrLfSplitAcrossReads) {
  // Reads are PS_IO_READ bytes, so a CR at the last byte of a read has its
  // LF in the next one.
  for (int boundary : {1 * PS_IO_READ, 2 * PS_IO_READ, 3 * PS_IO_READ}) {
    SCOPED_TRACE(boundary);
    std::string head = upToCrAt(boundary);
    auto p = pieces(head + "\nz\n");
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p[p.size() - 2].first + p[p.size() - 2].second, boundary + 1);
    EXPECT_EQ(p.back(), std::make_pair((zq_off_t)boundary + 1, 2));
    p = pieces(head + "q\n");
    EXPECT_EQ(p[p.size() - 2].first + p[p.size() - 2].second, boundary);
    EXPECT_EQ(p.back(), std::make_pair((zq_off_t)boundary, 2));
    p = pieces(head);
    EXPECT_EQ(p.back().first + p.back().second, boundary);
    // The same through readline.
    auto lines = readAll(head + "\n%%EOF\r\n");
    EXPECT_EQ(lines[lines.size() - 2].pos + lines[lines.size() - 2].len, boundary + 1);
  }
}

// The first piece of a line without end that is `size` bytes long: reads
// go on until more than PS_IO_MAX_PENDING bytes are pending, and the last
// byte is kept back.
int firstPiece(int size) {
  int have = 0;
  while (have <= (int)PS_IO_MAX_PENDING && have < size) have = std::min(have + (int)PS_IO_READ, size);
  return have > (int)PS_IO_MAX_PENDING ? have - 1 : have;
}

TEST(PsIo, LongLinesComeInBoundedPieces) {
  const int first = firstPiece(60000);
  ASSERT_GE(first, (int)PS_IO_MAX_PENDING);
  auto p = pieces(std::string(60000, 'x'));
  EXPECT_EQ(p, (std::vector<std::pair<zq_off_t, int>>{{0, first}, {first, 60000 - first}}));
  // A CR LF at the cut stays together.
  const int cut = firstPiece(1000000);
  p = pieces(std::string(cut, 'x') + "\r\nend\n");
  EXPECT_EQ(p, (std::vector<std::pair<zq_off_t, int>>{{0, cut}, {cut, 2}, {cut + 2, 4}}));
  // However long, every piece fits the bound, and the line end stays on
  // the last one.
  p = pieces(std::string(1000000, 'x') + "\nend\n");
  EXPECT_EQ(p.front().second, cut);
  EXPECT_EQ(p.back(), std::make_pair((zq_off_t)1000001, 4));
  for (auto &piece : p) EXPECT_LE(piece.second, (int)PS_IO_MAX_PENDING + PS_IO_READ);
  auto lines = readAll("%%BeginFont: x\n" + std::string(200000, 'f') + "\n%%EndFont\nnext\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].len, 15 + 200001 + 10);
  EXPECT_EQ(lines[1], plain(200026, "next\n"));
}

// A line as the scanner reads it: whole (the pieces of a long line
// joined), with what *lineP showed and whether the line begins with "%%".
struct Whole {
  zq_off_t pos, len;
  std::string line;
  bool dsc;
};

bool nextWhole(FileData fd, const std::string &data, Whole *w) {
  char *line = nullptr;
  zq_off_t pos = -1, len = -1;
  if (!readline(fd, &line, &pos, &len)) return false;
  w->pos = pos;
  w->line = line;
  while (len > 0 && data[pos + len - 1] != '\n' && data[pos + len - 1] != '\r' &&
         ps_io_fgetchars(fd, -1))
    len += fd->line_len;
  w->len = len;
  w->dsc = data.compare(pos, 2, "%%") == 0;
  return true;
}

// Inputs where stepping over plain lines can go wrong: "%%" lines at and
// around the ends of reads with every kind of line end, a CR and its LF
// in different reads, long lines (plain or DSC, full of "%%" where the
// reader cuts them), blocks holding "%%" lines, NULs, and files that end
// in the middle of a line or of a "%%".
std::vector<std::string> trickyInputs() {
  std::vector<std::string> in;
  const std::string plains[] = {"0 0 moveto\n", "% comment\n", "%x\n", " %%indented\n",
                                "\t%%Page: 9 9\n", "x %% y\n"};
  for (const char *eol : {"\n", "\r\n", "\r"}) {
    for (int boundary : {(int)PS_IO_READ, 2 * (int)PS_IO_READ}) {
      for (int shift = -3; shift <= 2; shift++) {
        std::string s = std::string("%!PS-Adobe-3.0") + eol + "%%Page: 1 1" + eol;
        size_t at = (size_t)(boundary + shift);
        for (int i = 0; s.size() + 100 < at; i++) {
          std::string l = plains[i % 6];
          l.replace(l.size() - 1, 1, eol);
          s += l + std::string(40, 'a' + i % 26) + eol;
        }
        s += std::string(at - s.size() - strlen(eol), 'y') + eol;
        s += std::string("%%Page: 2 2") + eol + "showpage" + eol + "%%Trailer" + eol;
        in.push_back(s);
      }
    }
  }
  const int cut = firstPiece(1000000);
  in.push_back("x" + std::string(140000, '%') + "\n%%Page: 1 1\n" + std::string(60000, '%'));
  in.push_back("%%Page: 1 1\nx" + std::string(140000, '%') + "\n%%Trailer\n");
  in.push_back("x" + std::string(cut - 1, 'x') + "\n%%" + std::string(cut, 'y') + "\r\n%%EOF\r\n");
  in.push_back("x" + std::string(cut - 2, 'x') + "\r\n%%Trailer\n");
  in.push_back("%%Page: 1 1 " + std::string(60000, 'a') + "\nplain\n%%Trailer\n");
  in.push_back(
      "a\n%%BeginResource: x\n%%Page: 9 9\nplain\n%%EndResource\nplain\n%%Page: 1 1\n"
      "%%BeginData: 14 Binary Bytes\n\n%%Page: 3 3\n\n%%EndData\nq\n%%BeginDocument: d\n"
      "%%BeginDocument: e\n%%EndDocument\n%%Page: 4 4\n%%EndDocument\nz\n%%Trailer\n");
  for (const char *tail : {"\n%%Trailer", "\n%", "\n%%", "\nx", "\r", "\r%", "\r\n"})
    in.push_back(std::string("plain") + tail);
  for (const char *whole : {"", "%", "%%", "\n", "%%%\n%%%%\n", "\r\r%%a\r\r\n%%b"})
    in.push_back(whole);
  in.push_back("a\0\n%%P\0ge\n\0%%x\n%\0%\n"s);
  return in;
}

// Stepping over the plain lines and reading the DSC lines gives what
// reading every line does.
TEST(PsIo, SkippingToDscLinesMatchesReadingThemAll) {
  for (const std::string &data : trickyInputs()) {
    SCOPED_TRACE(data.size() < 40 ? data : std::to_string(data.size()) + " bytes");
    std::vector<Whole> all;
    {
      FILE *f = fileWith(data);
      FileData fd = ps_io_init(f);
      Whole w;
      while (nextWhole(fd, data, &w)) all.push_back(w);
      ps_io_exit(fd);
      fclose(f);
    }
    FILE *f = fileWith(data);
    FileData fd = ps_io_init(f);
    size_t i = 0;
    for (;;) {
      zq_off_t before = ps_io_ftell(fd), plain = 0;
      for (; i < all.size() && !all[i].dsc; i++) plain += all[i].len;
      EXPECT_EQ(ps_io_skip_to_dsc(fd), plain);
      EXPECT_EQ(ps_io_ftell(fd), before + plain);
      Whole w;
      if (!nextWhole(fd, data, &w)) break;
      ASSERT_LT(i, all.size());
      EXPECT_EQ(w.pos, all[i].pos);
      EXPECT_EQ(w.len, all[i].len);
      EXPECT_EQ(w.line, all[i].line);
      EXPECT_TRUE(w.dsc);
      i++;
      EXPECT_LE(fd->buf_size, (int)PS_IO_MAX_BUF);
    }
    EXPECT_EQ(i, all.size());
    EXPECT_EQ(ps_io_ftell(fd), (zq_off_t)data.size());
    EXPECT_EQ(ps_io_skip_to_dsc(fd), 0);
    ps_io_exit(fd);
    fclose(f);
  }
}

TEST(PsIo, CountModeGivesExactPieces) {
  std::string data = "ab\ncd\r\nef";
  EXPECT_EQ(pieces(data, 4),
            (std::vector<std::pair<zq_off_t, int>>{{0, 4}, {4, 4}, {8, 1}}));
  EXPECT_EQ(pieces(std::string(3 * PS_IO_READ - 100, '\n'), PS_IO_READ).size(), 3u);
}

TEST(PsIo, EmbeddedDocumentsNest) {
  std::string inner =
      "%%BeginDocument: a.ps\n"
      "%%BeginDocument: b.ps\n"
      "%%Page: 1 1\n"
      "%%EndDocument\n"
      "%%Page: 2 2\n"
      "%%EndDocument\n";
  auto lines = readAll("%!PS\n" + inner + "%%Page: 3 3\n");
  EXPECT_EQ(lines, (std::vector<Logical>{
                       plain(0, "%!PS\n"),
                       {5, (zq_off_t)inner.size(), "%%EndDocument\n", "%%EndDocument\n"},
                       plain(5 + (zq_off_t)inner.size(), "%%Page: 3 3\n")}));
  // Keywords match without regard to case; inner blocks of other kinds are
  // not followed inside an embedded document.
  lines = readAll("%%begindocument: x\n%%BeginFont: f\n%%enddocument\nafter\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].len, 19 + 15 + 14);
  EXPECT_EQ(lines[1].line, "after\n");
}

TEST(PsIo, BlocksSkipInnerBlocksWhole) {
  std::string block =
      "%%BeginFeature: *PageSize A4\n"
      "%%BeginFont: F\n"
      "%%EndFeature\n"  // inside the font: not the feature's end
      "%%EndFont\n"
      "%%BeginDocument: d\n"
      "%%EndFeature\n"
      "%%EndDocument\n"
      "%%EndFeature\n";
  auto lines = readAll(block + "next\n");
  EXPECT_EQ(lines, (std::vector<Logical>{{0, (zq_off_t)block.size(), kSkipped, "%%EndFeature\n"},
                                         plain((zq_off_t)block.size(), "next\n")}));

  struct Case {
    std::string block;
  } cases[] = {
      {"%%BeginFile: x\nbody\n%%EndFile\n"},
      {"%%BeginFile: x\nbody\n%%EOF\n"},
      {"%%BeginFont: x\n%%EndFile\n%%EndFont\n"},
      {"%%BeginProcSet: p\n%%Page: 1 1\n%%EndProcSet\n"},
      {"%%BeginResource: font F\n%%EndResource\n"},
      {"%%BeginResource: a\r\n%%BeginResource: b\r\n%%EndResource\r\n%%EndResource\r\n"},
      {"%%BeginFeature *Colon replaced by a blank\n%%EndFeature\n"},
  };
  for (const auto &c : cases) {
    lines = readAll(c.block + "%%Trailer\n");
    ASSERT_EQ(lines.size(), 2u) << c.block;
    EXPECT_EQ(lines[0].len, (zq_off_t)c.block.size()) << c.block;
    EXPECT_EQ(lines[0].line, kSkipped);
    EXPECT_EQ(lines[1].line, "%%Trailer\n");
  }
  // Other "%%Begin" comments are ordinary lines.
  EXPECT_EQ(readAll("%%BeginSetup\n%%EndSetup\n").size(), 2u);
  EXPECT_EQ(readAll("%%BeginPageSetup\n").size(), 1u);
}

TEST(PsIo, DataAndBinaryBlocks) {
  struct Case {
    std::string block;  // skipped as one logical line
  } cases[] = {
      // Three announced lines, the first an end comment, then up to the end.
      {"%%BeginData: 3 Hex Lines\n%%EndData\nAB\r\nCD\njunk\n%%EndData\n"},
      // Counts of zero or less announce nothing.
      {"%%BeginData: 0 Hex Lines\n%%EndData\n"},
      {"%%BeginData: -5 Binary Bytes\n%%EndData\n"},
      {"%%BeginBinary: 0\n%%EndBinary\n"},
      {"%%BeginBinary: -1\n%%EndBinary\n"},
      // Bytes are stepped over blindly, line ends and NULs included.
      {"%%BeginData: 14 Binary Bytes\n%%EndData\n\0\r\n\r\n%%EndData\n"s},
      {"%%BeginBinary: 5\n\0\nc\rd\n%%EndBinary\n"s},
      {"%%BeginData: 12\n%%EndData\r\n\r%%EndData\n"},
      // Without a number only the end comment counts.
      {"%%BeginData:\n%%EndData\n"},
  };
  for (const auto &c : cases) {
    auto lines = readAll(c.block + "after\n");
    ASSERT_EQ(lines.size(), 2u) << c.block;
    EXPECT_EQ(lines[0].len, (zq_off_t)c.block.size()) << c.block;
    EXPECT_EQ(lines[0].line, kSkipped);
    EXPECT_EQ(lines[1], plain((zq_off_t)c.block.size(), "after\n"));
  }
  // "%%BeginBinary:" without a count is an ordinary line.
  EXPECT_EQ(readAll("%%BeginBinary:\n%%EndBinary\n"),
            (std::vector<Logical>{plain(0, "%%BeginBinary:\n"), plain(15, "%%EndBinary\n")}));
  // A count beyond 32 bits is read whole: the block runs to the end.
  std::string huge = "%%BeginData: 99999999999 Binary Bytes\n%%EndData\nmore\n";
  EXPECT_EQ(readAll(huge), (std::vector<Logical>{{0, (zq_off_t)huge.size(), kSkipped, kSkipped}}));
}

TEST(PsIo, FileEndingInsideABlock) {
  const char *docs[] = {
      "%%BeginFont: X\nabc\n",
      "%%BeginFont: X\nabc",
      "%%BeginDocument: x\n%%BeginDocument: y\n%%EndDocument\n",
      "%%BeginDocument: x\nunterminated",
      "%%BeginData: 3 Lines\na\n",
      "%%BeginData: 3 Lines\na\nb\nc\n",
      "%%BeginBinary: 100\nshort",
      "%%BeginFeature: x\n%%BeginFont: y\n%%EndFont\n",
  };
  for (const char *d : docs) {
    auto lines = readAll(d);
    ASSERT_EQ(lines.size(), 1u) << d;
    EXPECT_EQ(lines[0].len, (zq_off_t)strlen(d)) << d;
    EXPECT_EQ(lines[0].line, kSkipped) << d;
  }
}

// Nested begin comments by the hundred thousand, read on a small stack.
void *readDeep(void *arg) {
  const std::string &doc = *(const std::string *)arg;
  auto lines = readAll(doc);
  return (void *)(uintptr_t)lines.size();
}

TEST(PsIo, DeepNestingNeedsNoStack) {
  const int depth = 100000;
  std::string feature, document;
  for (int i = 0; i < depth; i++) feature += "%%BeginFeature: x\n%%BeginFont: y\n";
  for (int i = 0; i < depth; i++) feature += "%%EndFont\n%%EndFeature\n";
  feature += "after\n";
  for (int i = 0; i < depth; i++) document += "%%BeginDocument: x\n";
  for (int i = 0; i < depth; i++) document += "%%EndDocument\n";
  document += "after\n";
  for (const std::string *doc : {&feature, &document}) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t t;
    ASSERT_EQ(pthread_create(&t, &attr, readDeep, (void *)doc), 0);
    void *result;
    pthread_join(t, &result);
    pthread_attr_destroy(&attr);
    EXPECT_EQ((uintptr_t)result, 2u);
  }
}

TEST(PsIo, SeekStartsAfreshAfterEndOfFile) {
  std::string doc = "one\ntwo\r\nthree";
  FILE *f = fileWith(doc);
  fseek(f, 0, SEEK_END);
  FileData fd = ps_io_init(f);  // rewinds
  EXPECT_EQ(ps_io_ftell(fd), 0);
  char *line;
  zq_off_t pos, len;
  while (readline(fd, &line, &pos, &len)) {
  }
  EXPECT_EQ(ps_io_fseek(fd, 4), 0);
  EXPECT_EQ(ps_io_ftell(fd), 4);
  ASSERT_NE(readline(fd, &line, &pos, &len), nullptr);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(len, 5);
  EXPECT_STREQ(line, "two\r\n");
  ASSERT_NE(ps_io_fgetchars(fd, 3), nullptr);
  EXPECT_STREQ(fd->buf + fd->line_begin, "thr");
  EXPECT_EQ(ps_io_ftell(fd), 12);
  ps_io_exit(fd);
  fclose(f);
}

TEST(PsIoText, Words) {
  char line[] = "(a\\(b\\051c) word";
  char *next = nullptr;
  char *s = ps_gettext(line, &next);
  EXPECT_STREQ(s, "a(b)c");
  EXPECT_EQ(next, line + 11);
  free(s);

  struct Case {
    const char *in, *out;  // out NULL: no word
    int consumed;
  } cases[] = {
      {"  Portrait\n", "Portrait", 10},
      {"Portrait\r\n", "Portrait", 8},
      {"\t(atend)\r\n", "atend", 8},
      {"(a(b)c) rest", "a(b)c", 7},
      {"()", "", 2},
      {"(x\\n\\r\\t\\b\\f\\\\\\)\\q)", "x\n\r\t\b\f\\)q", 19},
      {"(\\101\\1011\\8)", "AA1\b", 13},
      {"(open", "open", 5},
      {"(ends\\", "ends", 6},
      {"   ", nullptr, 3},
      {"", nullptr, 0},
  };
  for (const auto &c : cases) {
    std::string buf = c.in;
    next = nullptr;
    s = ps_gettext(&buf[0], &next);
    if (c.out) {
      ASSERT_NE(s, nullptr) << c.in;
      EXPECT_STREQ(s, c.out) << c.in;
    } else {
      EXPECT_EQ(s, nullptr) << c.in;
    }
    EXPECT_EQ(next - &buf[0], c.consumed) << c.in;
    free(s);
  }

  // Words and strings are cut, never overrun.
  std::string long_word(1000, 'w'), long_string = "(" + std::string(1000, 's') + ")";
  s = ps_gettext(&long_word[0], nullptr);
  EXPECT_EQ(strlen(s), 255u);
  free(s);
  s = ps_gettext(&long_string[0], nullptr);
  EXPECT_EQ(strlen(s), 256u);
  free(s);
}

TEST(PsIoText, TextValues) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"  My Title\n", "My Title"},
      {"  My Title\r\n", "My Title"},
      {" My Title", "My Title"},  // the unterminated last line keeps its text
      {" (Str \\(1\\)) x\n", "Str (1)"},
      {"\n", ""},
      {"  ", nullptr},
  };
  for (const auto &c : cases) {
    std::string buf = c.in;
    char *s = gettextline(&buf[0]);
    if (c.out) {
      ASSERT_NE(s, nullptr) << c.in;
      EXPECT_STREQ(s, c.out) << c.in;
    } else {
      EXPECT_EQ(s, nullptr) << c.in;
    }
    free(s);
  }
}

// Every byte but NUL reads back from a string literal exactly, with the
// text that follows untouched; the literal itself is plain printable text.
TEST(PsIoText, StringLiteralsReadBackExactly) {
  std::string all;
  for (int c = 1; c < 256; c++) all += (char)c;
  for (const std::string &text : {all, "(unbalanced"s, "a)b\\"s, ""s, "\\101 \\n"s}) {
    std::string lit = ps_stringLiteral(text.data(), text.size());
    for (unsigned char c : lit) EXPECT_TRUE(c >= ' ' && c < 0x7F) << (int)c;
    std::string line = lit + " next";
    char *next = nullptr;
    char *s = ps_gettext(&line[0], &next);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s), text.substr(0, 256));
    EXPECT_STREQ(next, " next");
    free(s);
  }
}

TEST(PsIoText, BlankLinesAndKeywords) {
  struct Blank {
    const char *in;
    int blank;
  } blanks[] = {
      {"\n", 1},      {"  \t\r\n", 1}, {"% comment\n", 1}, {"  %% indented\n", 1},
      {"%%Page:\n", 0}, {"x\n", 0},     {"", 0},           {"  ", 0},
  };
  for (const auto &b : blanks) {
    std::string buf = b.in;
    EXPECT_EQ(blank(&buf[0]) != 0, b.blank != 0) << b.in;
  }

  struct Keyword {
    const char *s1, *s2;
    int result;
  } keywords[] = {
      {"%%Pages: 3\n", "%%Pages:", 0}, {"%%pages: 3", "%%Pages:", 0},
      {"%%Pages 3", "%%Pages:", 0},    {"%%Pages\t3", "%%Pages:", 1},
      {"%%Page: 1 1", "%%Pages:", 1},  {"%%Pag", "%%Pages:", 1},
      {"%%Trailer", "%%Trailer", 0},   {"%%EOF", "%%EndFile", 1},
      // Only ASCII letters fold: not the bytes one bit away from them.
      {"@[", "`{", 1},                 {"\xc0", "\xe0", 1},
      {"%%PAGEs:", "%%pageS:", 0},
  };
  for (const auto &k : keywords)
    EXPECT_EQ(dsc_strncmp(k.s1, k.s2, strlen(k.s2)), k.result) << k.s1 << " / " << k.s2;

  char words[] = " \t x y";
  EXPECT_EQ(firstword(words), words + 3);
  char memo[] = "abcdef";
  ps_memmove(memo + 2, memo, 4);
  EXPECT_STREQ(memo, "ababcd");
  ps_memmove(memo, memo + 2, 4);
  EXPECT_STREQ(memo, "abcdcd");
}

// dsc_keyword against the plain reading: the keyword that dsc_strncmp
// finds at the start of the line, over every keyword spelt in other case,
// cut short, lengthened, with a byte changed or dropped, and a blank for
// its colon.  Each line lies in a buffer of its own exact size, so that a
// look past its end shows under the address sanitizer.
TEST(PsIoText, DscKeywordsAgreeWithKeywordComparison) {
  const auto &keys = kDscKeywords;

  std::vector<std::string> lines = {"", "%", "%%", "% %Page: 1 1", " %%Page: 1 1", "%%\0Page:"s,
                                    "%%Begin", "%%BeginS", "%%End", "%%EndP", "%%EndPr",
                                    "%%Document", "%%PageO", "%%PageOr", "%%Pa", "%%PaperSiz"};
  for (const auto &k : keys) {
    const std::string n = k.name;
    std::string upper = n, lower = n, mixed = n;
    for (size_t i = 0; i < n.size(); i++) {
      upper[i] = (char)toupper((unsigned char)n[i]);
      lower[i] = (char)tolower((unsigned char)n[i]);
      if (i % 2) mixed[i] = upper[i];
    }
    for (const std::string &v : {n, upper, lower, mixed}) {
      lines.push_back("%%" + v);
      lines.push_back("%%" + v + " 1 2\n");
      lines.push_back("%%" + v + "x\n");
      if (v.back() == ':') {
        lines.push_back("%%" + v.substr(0, v.size() - 1) + " 1\n");
        lines.push_back("%%" + v.substr(0, v.size() - 1) + "\t1\n");
      }
    }
    for (size_t i = 0; i < n.size(); i++) {
      lines.push_back("%%" + n.substr(0, i));
      lines.push_back("%%" + n.substr(0, i) + "\n");
      lines.push_back("%%" + n.substr(0, i) + n.substr(i + 1) + "\n");
      for (int delta : {1, -1, 0x20, -0x20}) {
        std::string changed = "%%" + n + "\n";
        changed[2 + i] = (char)(changed[2 + i] + delta);
        lines.push_back(changed);
      }
    }
  }
  for (const std::string &line : lines) {
    DscKey expect = DSCKEY_OTHER;
    int matches = 0;
    if (line.compare(0, 2, "%%") == 0)
      for (const auto &k : keys)
        if (dsc_strncmp(line.c_str() + 2, k.name, strlen(k.name)) == 0) {
          expect = k.key;
          matches++;
        }
    EXPECT_LE(matches, 1) << line;
    std::unique_ptr<char[]> copy(new char[line.size() + 1]);
    memcpy(copy.get(), line.c_str(), line.size() + 1);
    EXPECT_EQ(dsc_keyword(copy.get()), expect) << line;
  }
}

TEST(PsIoText, BoundingBoxes) {
  struct Case {
    const char *in;
    int ok, bb[4];
  } cases[] = {
      {"0 0 612.4 791.6\n", 1, {0, 0, 613, 792}},
      {" -1.5 -0.5 10 20", 1, {-2, -1, 10, 20}},
      {"0\t0  612 792 \n", 1, {0, 0, 612, 792}},
      {"0 0 612 792\r\n", 1, {0, 0, 612, 792}},
      {"0 0 612\n", 0, {}},
      {"(atend)\n", 0, {}},
      {"0 0 612 792x\n", 0, {}},
      {"0,0 612 792\n", 0, {}},
      {"0 0 1e300 792\n", 0, {}},
      {"0 0 nan 792\n", 0, {}},
      // Where plain integers end and other numbers begin.
      {"0x10 1e2 -0 +7\n", 1, {16, 100, 0, 7}},
      {"1234567890 -999999999 12. 0012\n", 1, {1234567890, -999999999, 12, 12}},
      {"+ 1 2 3\n", 0, {}},
      {"1 2 3 4,5\n", 0, {}},
  };
  for (const auto &c : cases) {
    int bb[4] = {7, 7, 7, 7};
    EXPECT_EQ(parse_boundingbox(c.in, bb), c.ok) << c.in;
    if (c.ok) {
      for (int i = 0; i < 4; i++) EXPECT_EQ(bb[i], c.bb[i]) << c.in << " #" << i;
    } else {
      for (int i = 0; i < 4; i++) EXPECT_EQ(bb[i], 7) << c.in;
    }
  }
}

}  // namespace
