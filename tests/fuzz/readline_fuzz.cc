// The line reader and the DSC text helpers over arbitrary bytes: every
// byte is accounted for exactly once, whatever the blocks, line ends and
// counts; stepping over plain lines agrees with reading them; keywords
// sort as comparing them says; and nothing reads or writes outside its
// buffer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/ps_io.h"
#include "support/dsc_keywords.h"

#define CHECK(c) \
  do {           \
    if (!(c)) __builtin_trap(); \
  } while (0)


static void textHelpers(const char *line) {
  std::vector<char> copy(line, line + strlen(line) + 1);
  char *s = copy.data();
  DscKey expect = DSCKEY_OTHER;
  if (s[0] == '%' && s[1] == '%')
    for (const auto &k : kDscKeywords)
      if (dsc_strncmp(s + 2, k.name, strlen(k.name)) == 0) {
        CHECK(expect == DSCKEY_OTHER);
        expect = k.key;
      }
  CHECK(dsc_keyword(s) == expect);
  (void)blank(s);
  (void)firstword(s);
  (void)dsc_strncmp(s, "%%Pages:", 8);
  int bb[4];
  (void)parse_boundingbox(s, bb);
  free(gettextline(s));
  char *next = s;
  for (int i = 0; i < 8 && *next; i++) {
    char *before = next;
    char *w = ps_gettext(next, &next);
    free(w);
    CHECK(next >= before && next <= s + strlen(s));
    if (next == before) break;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  std::vector<char> bytes(data, data + size);
  // Some inputs are repeated past several reads, so that read boundaries,
  // buffer compaction and the cutting of long lines are reached too.
  if ((data[0] & 14) == 14)
    while (bytes.size() < 3 * (size_t)PS_IO_READ) bytes.insert(bytes.end(), data, data + size);
  size = bytes.size();
  data = (const uint8_t *)bytes.data();
  FILE *f = fmemopen(bytes.data(), size, "r");
  if (!f) return 0;
  FileData fd = ps_io_init(f);

  // Logical lines tile the file.
  zq_off_t expect = 0;
  long lines = 0;
  for (;;) {
    char *line;
    zq_off_t pos, len;
    char *r = readline(fd, &line, &pos, &len);
    CHECK(pos == expect);
    if (!r) {
      CHECK(len == 0);
      break;
    }
    CHECK(len > 0);
    expect += len;
    CHECK(ps_io_ftell(fd) == expect);
    CHECK(fd->buf_size <= PS_IO_MAX_BUF);
    textHelpers(line);
    lines++;
  }
  CHECK(expect == (zq_off_t)size);

  // Lines read whole as the scanner reads them (the pieces of a long line
  // joined): where each starts, how long it is and whether it is a DSC line.
  struct Whole {
    zq_off_t pos, len;
  };
  auto nextWhole = [&](Whole *w) {
    char *line;
    zq_off_t pos, len;
    if (!readline(fd, &line, &pos, &len)) return false;
    while (len > 0 && data[pos + len - 1] != '\n' && data[pos + len - 1] != '\r' &&
           ps_io_fgetchars(fd, -1))
      len += fd->line_len;
    *w = {pos, len};
    return true;
  };
  auto isDsc = [&](const Whole &w) {
    return (size_t)w.pos + 1 < size && data[w.pos] == '%' && data[w.pos + 1] == '%';
  };
  std::vector<Whole> all;
  CHECK(ps_io_fseek(fd, 0) == 0);
  for (Whole w; nextWhole(&w);) all.push_back(w);
  // Stepping over the plain ones leaves the same DSC lines.
  CHECK(ps_io_fseek(fd, 0) == 0);
  size_t i = 0;
  for (;;) {
    zq_off_t plain = 0;
    for (; i < all.size() && !isDsc(all[i]); i++) plain += all[i].len;
    CHECK(ps_io_skip_to_dsc(fd) == plain);
    Whole w;
    if (!nextWhole(&w)) break;
    CHECK(i < all.size() && w.pos == all[i].pos && w.len == all[i].len);
    i++;
  }
  CHECK(i == all.size());
  CHECK(ps_io_ftell(fd) == (zq_off_t)size);

  // Raw pieces after a seek give back the file byte for byte.
  size_t at = data[0] % size;
  CHECK(ps_io_fseek(fd, (zq_off_t)at) == 0);
  int num = (data[0] & 1) ? -1 : 1 + data[size - 1] * 61;
  for (;;) {
    char *p = ps_io_fgetchars(fd, num);
    if (!p) break;
    CHECK(fd->line_len > 0);
    CHECK(at + (size_t)fd->line_len <= size);
    CHECK(memcmp(p, data + at, (size_t)fd->line_len) == 0);
    CHECK(p[fd->line_len] == '\0');
    at += (size_t)fd->line_len;
  }
  CHECK(at == size);
  ps_io_exit(fd);
  fclose(f);
  return 0;
}
