// The bounded scanner with arbitrary formats and inputs: no conversion
// writes outside the buffer and size it was given.
//
// Input: a format, a NUL, then the text to scan.  The fuzzer works out
// the arguments each conversion takes from the documented format rules
// and hands over guarded buffers of small, varied sizes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/secscanf.h"

#define CHECK(c) \
  do {           \
    if (!(c)) __builtin_trap(); \
  } while (0)

namespace {

const int kSlots = 12;
const int kGuard = 16;

struct Slots {
  void *v[kSlots] = {};
  int used = 0;
  bool add(void *p) {
    if (used == kSlots) return false;
    v[used++] = p;
    return true;
  }
};

/* Number storage big enough for any conversion (long double included). */
union alignas(16) Number {
  long double ld;
  unsigned long long ull;
  void *p;
  unsigned char raw[16];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *begin = (const char *)data;
  const void *nul = memchr(data, 0, size);
  if (!nul) return 0;
  std::string format(begin, (const char *)nul);
  std::string input((const char *)nul + 1, begin + size);

  Number numbers[kSlots];
  char *strings[kSlots] = {};
  size_t sizes[kSlots] = {};
  char *allocated[kSlots] = {};
  int nstrings = 0, nallocated = 0, nnumbers = 0;
  Slots slots;

  // Walk the format as the scanner does, to know what each conversion takes.
  size_t cut = format.size();
  for (size_t i = 0; i < format.size(); i++) {
    if (format[i] != '%') continue;
    size_t start = i++;
    bool suppress = false, alloc = false;
    while (i < format.size() && strchr("*0123456789ahlLq", format[i])) {
      if (format[i] == '*') suppress = true;
      if (format[i] == 'a') alloc = true;
      i++;
    }
    if (i >= format.size()) break;
    char conv = format[i];
    if (conv == '[') {
      i++;
      if (i < format.size() && format[i] == '^') i++;
      if (i < format.size() && format[i] == ']') i++;
      while (i < format.size() && format[i] != ']') i++;
    }
    bool ok = true;
    if (suppress) {
      // no argument
    } else if (strchr("sc[", conv)) {
      if (alloc) {
        ok = slots.add(&allocated[nallocated]);
        if (ok) nallocated++;
      } else if (slots.used + 2 <= kSlots) {
        size_t n = (size_t)(nstrings * 7 % 5);  // 0 to 4 bytes, 0 included
        sizes[nstrings] = n;
        strings[nstrings] = (char *)malloc(n + kGuard);
        memset(strings[nstrings], '#', n + kGuard);
        slots.add(strings[nstrings]);
        slots.add((void *)(uintptr_t)n);
        nstrings++;
      } else {
        ok = false;
      }
    } else if (strchr("diouxXpefgE", conv)) {
      ok = slots.add(&numbers[nnumbers]);
      if (ok) nnumbers++;
    } else {
      ok = false;  // ends scanning there anyway
    }
    if (!ok) {
      cut = start;
      break;
    }
  }
  format.resize(cut);

  void **v = slots.v;
  int r = sec_sscanf(input.c_str(), format.c_str(), v[0], v[1], v[2], v[3], v[4], v[5],
                     v[6], v[7], v[8], v[9], v[10], v[11]);
  CHECK(r >= -1 && r <= kSlots);

  for (int i = 0; i < nstrings; i++) {
    for (int g = 0; g < kGuard; g++) CHECK(strings[i][sizes[i] + g] == '#');
    free(strings[i]);
  }
  for (int i = 0; i < nallocated; i++) free(allocated[i]);
  return 0;
}
