// The bounded scanner: counts, numbers and, above all, that no string
// conversion writes past the size it was given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/secscanf.h"

namespace {

TEST(SecScanf, CountsAndEndOfInput) {
  int a = -7, b = -7;
  EXPECT_EQ(sec_sscanf("", "%d", &a), -1);
  EXPECT_EQ(sec_sscanf("   ", "%d", &a), -1);
  EXPECT_EQ(sec_sscanf("x", "%d", &a), -1);
  EXPECT_EQ(a, -7);
  EXPECT_EQ(sec_sscanf("5 x", "%d %d", &a, &b), 1);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(sec_sscanf("10 -20", "%d %d", &a, &b), 2);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, -20);
  // Suppressed conversions match but do not count.
  EXPECT_EQ(sec_sscanf("7 8", "%*u %d", &a), 1);
  EXPECT_EQ(a, 8);
  EXPECT_EQ(sec_sscanf("5", "%*d"), 0);
  // Literal characters.
  EXPECT_EQ(sec_sscanf("a=5", "a=%d", &a), 1);
  EXPECT_EQ(sec_sscanf("a=5", "b=%d", &a), 0);
  EXPECT_EQ(sec_sscanf("", "b=%d", &a), -1);
  // Unsupported or ill-fitting directives end scanning.
  EXPECT_EQ(sec_sscanf("5 %", "%d %%", &a), 1);
  EXPECT_EQ(sec_sscanf("5 6", "%d %n", &a, &b), 1);
  EXPECT_EQ(sec_sscanf("5", "%", &a), 0);
}

TEST(SecScanf, StringsStayInsideTheirBuffers) {
  int n = 0;
  char buf[10];
  EXPECT_EQ(sec_sscanf("12 abcdef", "%d %3s", &n, buf, sizeof buf), 2);
  EXPECT_EQ(n, 12);
  EXPECT_STREQ(buf, "abc");

  // The buffer is the first 2 bytes of a larger guarded area.
  char guarded[16];
  memset(guarded, '#', sizeof guarded);
  EXPECT_EQ(sec_sscanf("12 abcdef", "%d %3s", &n, guarded, (size_t)2), 2);
  EXPECT_STREQ(guarded, "a");
  EXPECT_EQ(guarded[2], '#');

  std::string long_word(5000, 'w');
  memset(guarded, '#', sizeof guarded);
  EXPECT_EQ(sec_sscanf(long_word.c_str(), "%s", guarded, (size_t)8), 1);
  EXPECT_EQ(std::string(guarded), std::string(7, 'w'));
  EXPECT_EQ(guarded[8], '#');

  // Size 0 stores nothing at all.
  memset(guarded, '#', sizeof guarded);
  EXPECT_EQ(sec_sscanf("abc", "%s", guarded, (size_t)0), 1);
  EXPECT_EQ(guarded[0], '#');

  // The data block comment's format, with its 101-byte buffer.
  char word[101];
  long long count = 0;
  EXPECT_EQ(sec_sscanf(" 3 Hex Lines\n", "%lld %*s %100s", &count, word, sizeof word), 2);
  EXPECT_EQ(count, 3);
  EXPECT_STREQ(word, "Lines");
  std::string huge = "1 x " + std::string(300, 'L');
  EXPECT_EQ(sec_sscanf(huge.c_str(), "%d %*s %100s", &n, word, sizeof word), 2);
  EXPECT_EQ(strlen(word), 100u);
}

TEST(SecScanf, CharactersAndSets) {
  char buf[16];
  memset(buf, '#', sizeof buf);
  // %c keeps white space and writes no NUL.
  EXPECT_EQ(sec_sscanf("  xy", "%c", buf, sizeof buf), 1);
  EXPECT_EQ(buf[0], ' ');
  EXPECT_EQ(buf[1], '#');
  memset(buf, '#', sizeof buf);
  EXPECT_EQ(sec_sscanf("abcdef", "%3c", buf, (size_t)2), 1);
  EXPECT_EQ(std::string(buf, 3), "ab#");
  EXPECT_EQ(sec_sscanf("abc", "%5c", buf, sizeof buf), -1);

  struct Case {
    const char *input, *format, *out;
    int result;
  } cases[] = {
      {"abcabd", "%[a-c]", "abcab", 1},
      {"ab c,d", "%[^,]", "ab c", 1},
      {"]x]y", "%[]x]", "]x]", 1},
      {"zaq", "%[z-a]", "za", 1},       // a reversed range adds its two ends
      {"a-b", "%[a-]", "a-", 1},         // a trailing "-" is a member
      {"abcdef", "%2[a-z]", "ab", 1},
      {"xyz", "%[a-c]", "", -1},
      {"abc", "%[abc", "", 0},           // an unclosed set ends scanning
  };
  for (const auto &c : cases) {
    char out[16] = "";
    EXPECT_EQ(sec_sscanf(c.input, c.format, out, sizeof out), c.result) << c.format;
    if (c.result > 0) {
      EXPECT_STREQ(out, c.out) << c.format;
    }
  }
}

TEST(SecScanf, AllocatedCopies) {
  char *s = nullptr, *t = nullptr;
  int n = 0;
  EXPECT_EQ(sec_sscanf("hello world 3", "%as %a[a-z] %d", &s, &t, &n), 3);
  EXPECT_STREQ(s, "hello");
  EXPECT_STREQ(t, "world");
  EXPECT_EQ(n, 3);
  free(s);
  free(t);
  // "a" does not fit a number.
  EXPECT_EQ(sec_sscanf("5", "%ad", &n), 0);
}

TEST(SecScanf, NumbersBySizeAndBase) {
  short h = 0;
  long l = 0;
  long long ll = 0;
  unsigned u = 0;
  unsigned long lu = 0;
  int i = 0;
  EXPECT_EQ(sec_sscanf("-12 1234567890123 9000000000000000000", "%hd %ld %lld", &h, &l, &ll), 3);
  EXPECT_EQ(h, -12);
  EXPECT_EQ(l, 1234567890123L);
  EXPECT_EQ(ll, 9000000000000000000LL);
  EXPECT_EQ(sec_sscanf("ff 17 42", "%x %o %lu", &u, &i, &lu), 3);
  EXPECT_EQ(u, 255u);
  EXPECT_EQ(i, 15);
  EXPECT_EQ(lu, 42ul);
  EXPECT_EQ(sec_sscanf("0x10 010", "%i %i", &i, &u), 2);
  EXPECT_EQ(i, 16);
  EXPECT_EQ(u, 8u);
  // Numbers ignore the width.
  EXPECT_EQ(sec_sscanf("12345", "%3d", &i), 1);
  EXPECT_EQ(i, 12345);

  float f1 = 0, f2 = 0;
  double d = 0;
  long double ld = 0;
  EXPECT_EQ(sec_sscanf("1.5 2.25", "%f %f", &f1, &f2), 2);
  EXPECT_FLOAT_EQ(f1, 1.5f);
  EXPECT_FLOAT_EQ(f2, 2.25f);
  EXPECT_EQ(sec_sscanf("1e300 -0.5", "%lf %Lg", &d, &ld), 2);
  EXPECT_DOUBLE_EQ(d, 1e300);
  EXPECT_EQ(ld, -0.5L);
  EXPECT_EQ(sec_sscanf("1.5", "%hf", &f1), 0);
  char buf[8];
  EXPECT_EQ(sec_sscanf("abc", "%ls", buf, sizeof buf), 0);

  void *p = nullptr;
  EXPECT_EQ(sec_sscanf("0x1000", "%p", &p), 1);
  EXPECT_EQ(p, (void *)0x1000);
}

}  // namespace
