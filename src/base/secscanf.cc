/*
 * secscanf.cc: a bounded variant of sscanf.
 *
 * The format is walked by hand rather than handed to the C library so
 * that every string conversion can be given the size of its buffer.
 */
#include "base/secscanf.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Scans the input under a format read in a single loop: a pass takes a run of white space, a
// literal character or a "%" conversion, and moves the input pointer past what it matched. Numbers
// go through the strtoll family; text conversions measure their match first and hand it to
// storeText, with parseSet building the lookup table for a "[" set. They share one va_list, so
// arguments are taken in the order and with the types the format implies. FAIL_MATCH yields -1
// while nothing is stored, whereas STOP yields the count even when it is 0.
enum Size { SZ_DEFAULT, SZ_SHORT, SZ_LONG, SZ_LONGLONG };

/* The membership table of a "[" set; returns the format after "]" or NULL. */
const char *parseSet(const char *f, bool member[256]) {
  bool negate = false;
  memset(member, 0, 256 * sizeof(bool));
  if (*f == '^') {
    negate = true;
    f++;
  }
  // A "]" right after "[" or "[^" is a member, not the end: "[]a]" holds "]" and "a".
  if (*f == ']') {
    member[(unsigned char)']'] = true;
    f++;
  }
  while (*f && *f != ']') {
    unsigned char lo = (unsigned char)*f;
    // A "-" makes a range only between two characters: "a-c" adds a, b and c, but in "[a-]" it
    // stands for itself. A range written backwards, such as "c-a", adds just its two ends.
    if (f[1] == '-' && f[2] && f[2] != ']') {
      unsigned char hi = (unsigned char)f[2];
      if (lo <= hi) {
        // The counter is wider than a char, so a range that ends at 255 still terminates.
        for (unsigned c = lo; c <= hi; c++) member[c] = true;
      } else {
        member[lo] = member[hi] = true;
      }
      f += 3;
    } else {
      member[lo] = true;
      f++;
    }
  }
  if (*f != ']') return nullptr;
  if (negate)
    for (int c = 0; c < 256; c++) member[c] = !member[c];
  member[0] = false; /* the end of the input is never part of a match */
  return f + 1;
}

/* Stores `len` matched characters as a "s", "c" or "[" conversion asks. */
bool storeText(va_list *ap, bool alloc, bool terminate, const char *text, size_t len) {
  // The va_list comes by pointer so that the caller goes on behind the arguments taken here. False
  // is returned only when malloc fails.
  if (alloc) {
    char **dest = va_arg(*ap, char **);
    char *copy = (char *)malloc(len + 1);
    if (!copy) return false;
    memcpy(copy, text, len);
    copy[len] = '\0';
    *dest = copy;
    return true;
  }
  // Both arguments are taken before either is tested; otherwise a zero size would shift every
  // later argument.
  char *buf = va_arg(*ap, char *);
  size_t size = va_arg(*ap, size_t);
  if (size == 0 || !buf) return true;
  // Matching "abcdef" with size 4 stores "abc" and a NUL for "s" or "[", but "abcd" without a NUL
  // for "c".
  size_t room = terminate ? size - 1 : size;
  if (len > room) len = room;
  memcpy(buf, text, len);
  if (terminate) buf[len] = '\0';
  return true;
}

}  // namespace

int sec_sscanf(const char *input, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const unsigned char *in = (const unsigned char *)input;
  const char *f = format;
  int count = 0;
  /* How scanning ends when a conversion (or literal) cannot be matched. */
#define FAIL_MATCH() \
  do {               \
    va_end(ap);      \
    return count > 0 ? count : -1; \
  } while (0)
#define STOP()  \
  do {          \
    va_end(ap); \
    return count; \
  } while (0)

  while (*f) {
    if (isspace((unsigned char)*f)) {
      while (isspace((unsigned char)*f)) f++;
      while (isspace(*in)) in++;
      continue;
    }
    if (*f != '%') {
      // An input that ends here with nothing stored counts as end of input, a differing character
      // does not: "x%d" gives -1 on "" but 0 on "y1".
      if (*in == '\0' && count == 0) FAIL_MATCH();
      if ((unsigned char)*f != *in) STOP();
      f++;
      in++;
      continue;
    }

    /* A conversion: flags and modifiers in any order. */
    f++;
    bool suppress = false, alloc = false, longdouble = false;
    Size size = SZ_DEFAULT;
    size_t width = 0;
    bool sized = false;
    for (;;) {
      if (*f == '*') {
        suppress = true;
        f++;
      } else if (isdigit((unsigned char)*f)) {
        width = 0;
        while (isdigit((unsigned char)*f)) {
          // The bound keeps the width from overflowing: after nine significant digits the rest are
          // read and dropped.
          if (width < 100000000) width = width * 10 + (size_t)(*f - '0');
          f++;
        }
      } else if (*f == 'a') {
        // Since "a" is taken as a flag here, it never reaches the switch as a conversion of its
        // own.
        alloc = true;
        f++;
      } else if (*f == 'h') {
        if (sized) STOP();
        size = SZ_SHORT;
        sized = true;
        f++;
      } else if (*f == 'l') {
        if (sized) STOP();
        sized = true;
        if (f[1] == 'l') {
          size = SZ_LONGLONG;
          f += 2;
        } else {
          size = SZ_LONG;
          f++;
        }
      } else if (*f == 'L' || *f == 'q') {
        if (sized) STOP();
        sized = true;
        size = SZ_LONGLONG;
        // "L" and "q" share their size with "ll"; this mark lets the floating-point case accept
        // them and refuse "ll".
        longdouble = true;
        f++;
      } else {
        break;
      }
    }
    char conv = *f;
    if (conv == '\0') STOP();
    f++;
    const unsigned char *start = in;
    if (conv != 'c')
      while (isspace(*in)) in++;

    switch (conv) {
      case 'd':
      case 'i':
      case 'o':
      case 'u':
      case 'x':
      case 'X':
      case 'p': {
        // Refused before an argument is taken or a number converted, so nothing is written for a
        // bad combination.
        if (alloc || (conv == 'p' && sized)) STOP();
        char *end;
        long long sv = 0;
        unsigned long long uv = 0;
        bool is_signed = (conv == 'd' || conv == 'i');
        // Base 0 lets the prefix decide: "%i" reads "0x1f" as 31 and "017" as 15, while "%d" reads
        // "017" as 17.
        int base = conv == 'd' || conv == 'u' ? 10 : conv == 'o' ? 8
                 : conv == 'i' || conv == 'p' ? 0 : 16;
        // An out-of-range number sets errno but is clamped rather than treated as a failure, so
        // the caller's errno is put back.
        int saved = errno;
        if (is_signed)
          sv = strtoll((const char *)in, &end, base);
        else
          uv = strtoull((const char *)in, &end, base);
        errno = saved;
        // Without digits, strtoll and strtoull leave `end` at the start of the text.
        if ((const unsigned char *)end == in) FAIL_MATCH();
        in = (const unsigned char *)end;
        // The input is consumed, but a "*" conversion has no argument: leaving here skips both
        // va_arg and the count.
        if (suppress) break;
        if (conv == 'p') {
          *va_arg(ap, void **) = (void *)(uintptr_t)uv;
        } else if (is_signed) {
          // The size modifier picks the pointer type and so how many bytes are written; it has to
          // agree with the variable the caller passed.
          switch (size) {
            case SZ_SHORT: *va_arg(ap, short *) = (short)sv; break;
            case SZ_LONG: *va_arg(ap, long *) = (long)sv; break;
            case SZ_LONGLONG: *va_arg(ap, long long *) = sv; break;
            default: *va_arg(ap, int *) = (int)sv; break;
          }
        } else {
          switch (size) {
            case SZ_SHORT: *va_arg(ap, unsigned short *) = (unsigned short)uv; break;
            case SZ_LONG: *va_arg(ap, unsigned long *) = (unsigned long)uv; break;
            case SZ_LONGLONG: *va_arg(ap, unsigned long long *) = uv; break;
            default: *va_arg(ap, unsigned *) = (unsigned)uv; break;
          }
        }
        count++;
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'E': {
        if (alloc || size == SZ_SHORT || (size == SZ_LONGLONG && !longdouble)) STOP();
        char *end;
        int saved = errno;
        long double v = strtold((const char *)in, &end);
        errno = saved;
        if ((const unsigned char *)end == in) FAIL_MATCH();
        in = (const unsigned char *)end;
        if (suppress) break;
        if (size == SZ_LONG)
          *va_arg(ap, double *) = (double)v;
        else if (size == SZ_LONGLONG)
          *va_arg(ap, long double *) = v;
        else
          *va_arg(ap, float *) = (float)v;
        count++;
        break;
      }
      case 's':
      case 'c':
      case '[': {
        if (sized) STOP();
        bool member[256];
        if (conv == '[') {
          // On success `f` stands behind the closing "]", where the main loop goes on.
          f = parseSet(f, member);
          if (!f) {
            va_end(ap);
            return count;
          }
        }
        if (conv == 'c') in = start;
        const unsigned char *p = in;
        if (conv == 'c') {
          size_t want = width ? width : 1;
          // strnlen looks no further than the NUL, so "%3c" on "ab" finds 2 characters and fails
          // instead of reading past the end.
          size_t avail = strnlen((const char *)in, want);
          if (avail < want) FAIL_MATCH();
          p = in + want;
        } else {
          // A width of 0 means no limit; "%5s" on "abcdefg" takes "abcde" and leaves "fg" for the
          // next conversion.
          size_t limit = width ? width : SIZE_MAX;
          size_t n = 0;
          if (conv == 's') {
            while (n < limit && p[n] && !isspace(p[n])) n++;
          } else {
            while (n < limit && member[p[n]]) n++;
          }
          p += n;
        }
        if (p == in) FAIL_MATCH();
        if (!suppress) {
          // The full match length is passed and storeText shortens only the copy. The input still
          // moves past the whole match, so the rest of a long word is not read by the next
          // conversion.
          if (!storeText(&ap, alloc, conv != 'c', (const char *)in, (size_t)(p - in)))
            STOP();
          count++;
        }
        in = p;
        break;
      }
      default:
        STOP();
    }
  }
  va_end(ap);
  return count;
#undef FAIL_MATCH
#undef STOP
}
