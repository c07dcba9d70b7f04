/*
 * pdf_scan.cc: the DSC description of a PDF file, read from the file.
 *
 * The file is read into memory once; objects are parsed where the
 * cross-reference says they are and checked to carry the number asked
 * for, so that a damaged cross-reference is seen and declined instead of
 * giving wrong pages.  Anything unexpected throws Declined, which the two
 * entry points turn into 0.
 */
#include "document/pdf_scan.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/file.h"
#include "document/ps_io.h"

namespace {

// Turns a PDF held in memory into a PostScript file with DSC comments that leaves the drawing of
// each page to the interpreter. pdf_describeFile reads the file and pdf_describe runs one Pdf
// object over it. Pdf::describe first reads the cross-reference, which load needs to find objects,
// then walks the page tree, then reads labels and title, and writes last. Lexer turns bytes into
// Obj values, and compressed objects come from decoded streams kept in streams_. decline() ends
// the whole attempt except in the labels, the title and the lookup of a stream's length, which
// catch it.
struct Declined {};
[[noreturn]] void decline() { throw Declined(); }

/* Limits against absurd or hostile files. */
const int kMaxNesting = 100;      /* arrays and dictionaries inside each other */
const int kMaxTreeDepth = 256;    /* levels of the page tree and label tree */
const int kMaxRefChain = 16;      /* objects needed to reach one object */
const size_t kMaxSections = 10000; /* cross-reference sections in a chain */
const size_t kMaxText = 255;      /* bytes of a label or the title */
// Bounds box corners and rotation angles. Values in this range can be subtracted as integers and
// cast to long long without overflow.
const double kMaxCoordinate = 1e9;

/*----------------------------------------------------------------------
 * Objects
 */

enum Kind : unsigned char { kNull, kBool, kInt, kReal, kName, kString, kArray, kDict, kRef };

// Holds its contents by value, so a copy takes the whole subtree along and does not depend on the
// file's bytes.
struct Obj {
  Kind kind = kNull;
  long long i = 0; /* kInt, kBool, kRef (object number) */
  double r = 0;    /* kReal */
  std::string s;   /* kName (without "/"), kString */
  /* kArray: the elements; kDict: key (kName), value, key, value, ... */
  std::vector<Obj> items;

  // Gives null for a missing key and also for an object that is no dictionary, so callers may ask
  // before checking the kind. Of duplicate keys the first wins. The pointer leads into `items` and
  // lasts no longer than this object.
  const Obj *get(const char *key) const {
    if (kind != kDict) return nullptr;
    for (size_t k = 0; k + 1 < items.size(); k += 2)
      if (items[k].s == key) return &items[k + 1];
    return nullptr;
  }
  bool isName(const char *n) const { return kind == kName && s == n; }
  bool isNumber() const { return kind == kInt || kind == kReal; }
  double number() const { return kind == kInt ? (double)i : r; }
};

inline bool isWhite(unsigned char c) {
  return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}
inline bool isDelimiter(unsigned char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
         c == '}' || c == '/' || c == '%';
}
inline bool isRegular(unsigned char c) { return !isWhite(c) && !isDelimiter(c); }
inline int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/* Reads objects from d[0, n), starting at pos. */
struct Lexer {
  // The buffer is borrowed and must outlive the lexer.
  const char *d;
  size_t n, pos;

  Lexer(const char *data, size_t size, size_t at) : d(data), n(size), pos(at) {}

  // Does no range check; callers compare with n first.
  unsigned char at(size_t k) const { return (unsigned char)d[k]; }

  void skipWhite() {
    while (pos < n) {
      unsigned char c = at(pos);
      if (isWhite(c)) {
        pos++;
      } else if (c == '%') {
        while (pos < n && at(pos) != '\n' && at(pos) != '\r') pos++;
      } else {
        break;
      }
    }
  }

  /* The keyword `kw` as a whole word next: consumed. */
  bool keyword(const char *kw) {
    // White space stays skipped even when the word does not match, but the word itself is left in
    // place, so callers can try one keyword after another.
    skipWhite();
    size_t l = strlen(kw);
    if (pos + l > n || memcmp(d + pos, kw, l) != 0) return false;
    // Refuses a longer word that merely begins with `kw`: "objx" does not count as "obj".
    if (pos + l < n && isRegular(at(pos + l))) return false;
    pos += l;
    return true;
  }

  /* An unsigned integer of at most 18 digits next: consumed. */
  bool unsignedInt(unsigned long long *v) {
    skipWhite();
    size_t p = pos;
    unsigned long long x = 0;
    while (p < n && at(p) >= '0' && at(p) <= '9' && p - pos < 18) x = x * 10 + (at(p++) - '0');
    // Stopping at 18 digits keeps x far from overflow. A nineteenth digit is still there at p,
    // counts as a regular character and makes the whole number fail rather than be cut.
    if (p == pos || (p < n && isRegular(at(p)))) return false;
    pos = p;
    *v = x;
    return true;
  }

  // Parses one object and leaves pos just behind it. Containers call this again for their
  // contents; `depth` counts the levels and stops a long run of "[" before it uses up the stack.
  Obj object(int depth) {
    if (depth > kMaxNesting) decline();
    skipWhite();
    if (pos >= n) decline();
    const unsigned char c = at(pos);
    Obj o;
    if (c == '/') {
      pos++;
      o.kind = kName;
      while (pos < n && isRegular(at(pos))) {
        unsigned char ch = at(pos++);
        // "#" with two hex digits stands for one byte, so "A#42" gives "AB". Without two hex
        // digits the "#" is kept as it is.
        if (ch == '#' && pos + 1 < n && hexValue(at(pos)) >= 0 && hexValue(at(pos + 1)) >= 0) {
          ch = (unsigned char)(hexValue(at(pos)) * 16 + hexValue(at(pos + 1)));
          pos += 2;
        }
        o.s += (char)ch;
      }
    } else if (c == '(') {
      pos++;
      o.kind = kString;
      literalString(&o.s);
    } else if (c == '<' && pos + 1 < n && at(pos + 1) == '<') {
      // The doubled bracket has to be tested before the single one, or a dictionary would be read
      // as a hex string.
      pos += 2;
      o.kind = kDict;
      for (;;) {
        skipWhite();
        if (pos + 1 < n && at(pos) == '>' && at(pos + 1) == '>') {
          pos += 2;
          break;
        }
        Obj key = object(depth + 1);
        // Keys and values are pushed in pairs and the key must be a name; Obj::get relies on both.
        if (key.kind != kName) decline();
        o.items.push_back(std::move(key));
        o.items.push_back(object(depth + 1));
      }
    } else if (c == '<') {
      pos++;
      o.kind = kString;
      // Holds the first digit of a pair until the second arrives; -1 means that none is waiting.
      int high = -1;
      for (;;) {
        if (pos >= n) decline();
        unsigned char ch = at(pos++);
        if (ch == '>') break;
        if (isWhite(ch)) continue;
        int v = hexValue(ch);
        if (v < 0) decline();
        if (high < 0) {
          high = v;
        } else {
          o.s += (char)(high * 16 + v);
          high = -1;
        }
      }
      // An odd last digit is completed with 0: "<414>" gives the bytes 0x41 0x40.
      if (high >= 0) o.s += (char)(high * 16);
    } else if (c == '[') {
      pos++;
      o.kind = kArray;
      for (;;) {
        skipWhite();
        if (pos < n && at(pos) == ']') {
          pos++;
          break;
        }
        o.items.push_back(object(depth + 1));
      }
    } else if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
      numberOrReference(&o);
    } else if (keyword("true")) {
      o.kind = kBool;
      o.i = 1;
    } else if (keyword("false")) {
      o.kind = kBool;
    } else if (keyword("null")) {
      o.kind = kNull;
    } else {
      decline();
    }
    return o;
  }

  // Starts behind the opening parenthesis and consumes the closing one. Balanced inner parentheses
  // belong to the text: in "(a(b)c)" the level rises to 1 and falls back to 0, and the next ")"
  // ends the string as "a(b)c".
  void literalString(std::string *s) {
    int level = 0;
    for (;;) {
      if (pos >= n) decline();
      unsigned char c = at(pos++);
      if (c == '\\') {
        if (pos >= n) decline();
        unsigned char e = at(pos++);
        switch (e) {
          case 'n': *s += '\n'; break;
          case 'r': *s += '\r'; break;
          case 't': *s += '\t'; break;
          case 'b': *s += '\b'; break;
          case 'f': *s += '\f'; break;
          // A backslash at the end of a line joins the lines and adds nothing; CR LF counts as one
          // line end.
          case '\r':
            if (pos < n && at(pos) == '\n') pos++;
            break;
          case '\n': break;
          default:
            if (e >= '0' && e <= '7') {
              int v = e - '0';
              // At most two more octal digits are taken, three in all: "\0053" is the byte 5
              // followed by the character "3".
              for (int k = 0; k < 2 && pos < n && at(pos) >= '0' && at(pos) <= '7'; k++)
                v = v * 8 + (at(pos++) - '0');
              *s += (char)(v & 0xFF);
            } else {
              *s += (char)e;
            }
        }
      } else if (c == '(') {
        level++;
        *s += '(';
      } else if (c == ')') {
        if (level == 0) return;
        level--;
        *s += ')';
      } else {
        *s += (char)c;
      }
    }
  }

  void numberOrReference(Obj *o) {
    size_t start = pos, p = pos;
    bool real = false, digits = false;
    if (at(p) == '+' || at(p) == '-') p++;
    while (p < n && at(p) >= '0' && at(p) <= '9') p++, digits = true;
    if (p < n && at(p) == '.') {
      real = true;
      p++;
      while (p < n && at(p) >= '0' && at(p) <= '9') p++, digits = true;
    }
    // An "e" is taken as an exponent just when digits follow it. Otherwise p stays on the "e", and
    // the check below declines the number.
    if (digits && p < n && (at(p) == 'e' || at(p) == 'E')) {
      size_t q = p + 1;
      if (q < n && (at(q) == '+' || at(q) == '-')) q++;
      if (q < n && at(q) >= '0' && at(q) <= '9') {
        real = true;
        p = q;
        while (p < n && at(p) >= '0' && at(p) <= '9') p++;
      }
    }
    // The limit of 40 characters lets the text and its terminator fit into buf. A word such as
    // "12abc" is declined instead of being read as 12.
    if (!digits || p - start > 40 || (p < n && isRegular(at(p)))) decline();
    char buf[48];
    memcpy(buf, d + start, p - start);
    buf[p - start] = '\0';
    pos = p;
    if (!real) {
      errno = 0;
      long long v = strtoll(buf, nullptr, 10);
      // An integer too large for long long is not an error: it falls through and is kept as a
      // real.
      if (errno == 0) {
        o->kind = kInt;
        o->i = v;
        /* "N G R" */
        if (at(start) >= '0' && at(start) <= '9') {
          // An integer may begin a reference, which takes two more tokens to tell. "12 0 R"
          // becomes a reference to object 12; in "[12 0 5]" the 0 is read, no R follows, and pos
          // goes back so that 0 becomes an element of its own. The generation is checked for range
          // but not kept.
          size_t back = pos;
          unsigned long long gen;
          if (unsignedInt(&gen) && gen <= 65535) {
            skipWhite();
            if (pos < n && at(pos) == 'R' && (pos + 1 == n || !isRegular(at(pos + 1)))) {
              pos++;
              o->kind = kRef;
              return;
            }
          }
          pos = back;
        }
        return;
      }
    }
    o->kind = kReal;
    o->r = strtod(buf, nullptr);
    if (!std::isfinite(o->r)) decline();
  }
};

/*----------------------------------------------------------------------
 * Numbers as the interpreter writes them
 */

/* A number of a page box: integers stay integers, reals are the
 * interpreter's single-precision reals. */
struct Num {
  bool real = false;
  long long i = 0;
  float f = 0;
  double value() const { return real ? (double)f : (double)i; }
};

Num toNum(const Obj &o) {
  Num v;
  if (o.kind == kInt) {
    v.i = o.i;
  } else if (o.kind == kReal) {
    v.real = true;
    v.f = (float)o.r;
  } else {
    decline();
  }
  if (!std::isfinite(v.value()) || std::fabs(v.value()) > kMaxCoordinate) decline();
  return v;
}

// Two integers give an integer; as soon as one side is real, the subtraction is done in single
// precision. The difference shows in the text: 612 - 0 is written "612", but 612.0 - 0 is written
// "612.0", which addPage counts as another paper size.
Num difference(Num a, Num b) {
  Num v;
  if (!a.real && !b.real) {
    v.i = a.i - b.i;
  } else {
    v.real = true;
    const float fa = a.real ? a.f : (float)a.i, fb = b.real ? b.f : (float)b.i;
    v.f = fa - fb;
  }
  return v;
}

/* Six significant digits, fixed notation from 1e-4 up to below 1e6 of
 * the unrounded value (so 999999.9 gives "1000000.0"), else exponential;
 * trailing zeros dropped, and a fixed number always has a decimal point. */
std::string realText(float f) {
  const double v = f;
  if (v == 0) return "0.0";
  char buf[64];
  // The exponent is taken from nearly exact digits, so the notation is chosen before the rounding
  // to six digits can push the value to the next power of ten.
  snprintf(buf, sizeof buf, "%.17e", v);
  const int exponent = atoi(strchr(buf, 'e') + 1);
  if (exponent < -4 || exponent >= 6) {
    // 0.00005 prints as "5.00000e-05"; dropping the zeros and then the bare point gives "5e-05".
    snprintf(buf, sizeof buf, "%.5e", v);
    std::string s = buf;
    size_t e = s.find('e');
    size_t m = e;
    while (m > 0 && s[m - 1] == '0') m--;
    if (m > 0 && s[m - 1] == '.') m--;
    return s.substr(0, m) + s.substr(e);
  }
  // 5 - exponent decimals make six significant digits: 595.276 has exponent 2 and gets 3 decimals.
  snprintf(buf, sizeof buf, "%.*f", 5 - exponent, v);
  std::string s = buf;
  // Zeros are stripped just behind a decimal point. At exponent 5 there are no decimals, and
  // "1000000" must keep its zeros.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() != '.') return s;
    s.pop_back();
  }
  return s + ".0";
}

std::string numText(Num v) { return v.real ? realText(v.f) : std::to_string(v.i); }

/*----------------------------------------------------------------------
 * Text strings (labels, the title) as single bytes
 */

/* UTF-16 (with its byte order mark) and UTF-8 (with its mark) become
 * Latin-1, other characters "?"; anything else is taken byte for byte.
 * At most kMaxText bytes.  iconv decodes (to UCS-4); a sequence it
 * cannot decode counts as one "?" and is stepped over by one unit; one
 * cut short at the end is left out. */
std::string textBytes(const std::string &s) {
  const unsigned char *u = (const unsigned char *)s.data();
  const size_t n = s.size();
  const char *code = nullptr;
  size_t skip = 0, unit = 1;
  if (n >= 2 && ((u[0] == 0xFE && u[1] == 0xFF) || (u[0] == 0xFF && u[1] == 0xFE))) {
    code = u[0] == 0xFE ? "UTF-16BE" : "UTF-16LE";
    skip = unit = 2;
  } else if (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
    code = "UTF-8";
    skip = 3;
  }
  if (!code) return s.substr(0, kMaxText);
  iconv_t cd = iconv_open("UCS-4LE", code);
  // Without a converter the text counts as empty, not as raw UTF bytes.
  if (cd == (iconv_t)-1) return "";
  std::string out;
  char *in = const_cast<char *>(s.data()) + skip;
  size_t left = n - skip;
  // A full `wide` buffer (64 characters) is no error; the loop goes on with the rest. The last
  // round may exceed kMaxText, which the final substr cuts.
  while (left > 0 && out.size() < kMaxText) {
    unsigned char wide[256];
    char *to = (char *)wide;
    size_t room = sizeof wide;
    const size_t r = iconv(cd, &in, &left, &to, &room);
    for (const unsigned char *c = wide; c + 4 <= (unsigned char *)to; c += 4) {
      // The bytes are put together in the little-endian order asked of iconv, so the host's own
      // byte order does not matter.
      const uint32_t v = c[0] | c[1] << 8 | c[2] << 16 | (uint32_t)c[3] << 24;
      out += v < 0x100 ? (char)v : '?';
    }
    if (r == (size_t)-1 && errno == EINVAL) break; /* cut short at the end */
    if (r == (size_t)-1 && errno != E2BIG) {
      /* Undecodable: one character's worth of "?". */
      out += '?';
      // Limited by what is left, since an odd last byte of UTF-16 would otherwise make `left` wrap
      // around.
      const size_t step = std::min(unit, left);
      in += step;
      left -= step;
    }
  }
  iconv_close(cd);
  return out.substr(0, kMaxText);
}

/*----------------------------------------------------------------------
 * Page labels
 */

std::string romanText(long long v, bool lower) {
  // Needs v > 0, which labels() sees to. There is no numeral for 4000, so from there on the number
  // is written in decimal. 1994 is put together from M, CM, XC and IV.
  if (v >= 4000) return std::to_string(v);
  static const char *const digits[4][10] = {
      {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"},
      {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"},
      {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"},
      {"", "M", "MM", "MMM", "", "", "", "", "", ""}};
  std::string s;
  for (int place = 3, div = 1000; place >= 0; place--, div /= 10)
    s += digits[place][(v / div) % 10];
  if (lower)
    for (char &c : s) c = (char)(c - 'A' + 'a');
  return s;
}

/* A to Z, then AA to ZZ, AAA to ZZZ, ... */
std::string letterText(long long v, bool lower) {
  // Needs v > 0. For 28, 27 / 26 + 1 gives 2 letters and 27 % 26 picks the second one: "BB". The
  // cap stops a huge number from asking for a huge string; longer labels are cut to that length
  // anyway.
  const long long times = std::min<long long>((v - 1) / 26 + 1, (long long)kMaxText);
  return std::string((size_t)times, (char)((lower ? 'a' : 'A') + (v - 1) % 26));
}

struct LabelRange {
  long long first; /* page index */
  std::string style, prefix;
  // False when the range names no style; its labels are then the bare prefix.
  bool has_style;
  long long start;
};

/*----------------------------------------------------------------------
 * The file
 */

struct Entry {
  unsigned char type = 0; /* 0 unknown, 1 at an offset, 2 in an object stream, 3 free */
  // The section that filled the entry, counted from 1 for the newest. setEntry needs it to let a
  // stream replace free entries of its own section but not those of a newer one.
  uint32_t section = 0;
  uint64_t a = 0; /* offset, or the object stream's number */
  uint32_t b = 0; /* index in the object stream */
};

struct ObjectStream {
  std::string data;
  size_t first = 0;
  std::vector<std::pair<uint64_t, uint64_t>> objects; /* number, offset from first */
};

struct Span {
  const char *p;
  size_t n;
};

struct Page {
  size_t media;     /* index into the paper sizes */
  std::string crop; /* the bounding box text, "" for none */
  int turns;        /* quarter turns, -1 for no Rotate */
};

struct Media {
  std::string w, h;
  size_t uses, first_use;
};

// Holds the state of a single describe() call. The data is not copied and must stay in place until
// that call ends.
class Pdf {
 public:
  Pdf(const char *data, size_t size) : d_(data), n_(size) {
    // The allowance for decoded data is 64 MiB plus 32 times the file size, so a 1 MiB file may
    // unpack to 96 MiB in total. The size test below keeps the product from overflowing.
    budget_ = (size_t)64 << 20;
    budget_ += size < ((size_t)1 << 40) ? size * 32 : size;
  }

  void describe(const char *pdf_name, std::string *out);

 private:
  const char *d_;
  size_t n_;
  size_t budget_; /* decoded bytes left */
  std::vector<Entry> xref_;
  std::vector<Obj> trailers_; /* newest first */
  std::unordered_map<uint64_t, ObjectStream> streams_;
  std::vector<bool> visited_;
  std::vector<Page> pages_;
  std::vector<Media> media_;
  std::unordered_map<std::string, size_t> media_index_;

  void readCrossReference();
  void readTable(Lexer &lx, uint32_t section);
  Obj readXrefStream(size_t offset, uint32_t section);
  void setEntry(uint64_t num, unsigned char type, uint64_t a, uint32_t b, uint32_t section);

  Obj load(uint64_t num, int depth);
  Obj resolve(const Obj &o, int depth = 0);
  const Obj *trailerKey(const char *key) const;
  Obj indirect(size_t offset, uint64_t num, bool check, size_t *stream);
  Span streamBytes(const Obj &dict, size_t begin, int depth);
  std::string decode(const Obj &dict, Span raw, int depth);
  const ObjectStream &objectStream(uint64_t num, int depth);

  void walk(const Obj &ref, const Obj *media, const Obj *crop, const Obj *rotate, int depth);
  void addPage(const Obj &media, const Obj *crop, const Obj *rotate);
  std::vector<std::string> labels();
  void collectLabels(const Obj &node, int depth, std::vector<LabelRange> *ranges,
                     std::vector<bool> *seen);
  std::string title();
};

// The newest trailer that has the key wins, so a key left out by an update is still found in an
// older trailer. The pointers stay valid because trailers_ stops growing once readCrossReference
// is done.
const Obj *Pdf::trailerKey(const char *key) const {
  for (const Obj &t : trailers_)
    if (const Obj *v = t.get(key)) return v;
  return nullptr;
}

void Pdf::setEntry(uint64_t num, unsigned char type, uint64_t a, uint32_t b, uint32_t section) {
  // Also bounds the resize below, so a single large object number cannot demand a table out of
  // proportion to the file.
  if (num > n_) decline(); /* more objects than bytes */
  if (num >= xref_.size()) xref_.resize((size_t)num + 1);
  Entry &e = xref_[(size_t)num];
  /* Newer sections come first and win.  A free entry of a table gives way
   * to the same section's cross-reference stream (a hybrid file lists its
   * compressed objects only there). */
  if (e.type == 0 || (e.type == 3 && e.section == section && type != 3)) {
    e.type = type;
    e.section = section;
    e.a = a;
    e.b = b;
  }
}

void Pdf::readCrossReference() {
  /* "startxref" near the end. */
  const size_t tail = std::min<size_t>(n_, 4096);
  const char *last = nullptr;
  // The last occurrence is wanted, because updates appended to a file leave the earlier ones
  // standing.
  for (const char *p = d_ + n_ - tail; (p = (const char *)memmem(p, (size_t)(d_ + n_ - p),
                                                                    "startxref", 9));
       p += 9)
    last = p;
  if (!last) decline();
  Lexer lx(d_, n_, (size_t)(last - d_) + 9);
  unsigned long long offset;
  if (!lx.unsignedInt(&offset)) decline();

  std::vector<uint64_t> seen;
  // Follows the /Prev links from the newest section to the oldest. This order is what lets
  // setEntry keep the first entry it is given for an object.
  for (uint32_t section = 1;; section++) {
    if (offset >= n_ || section > kMaxSections) decline();
    if (std::find(seen.begin(), seen.end(), offset) != seen.end()) break; /* a /Prev loop */
    seen.push_back(offset);
    Lexer at(d_, n_, (size_t)offset);
    Obj trailer;
    // The word "xref" tells a plain table from a cross-reference stream, which begins with an
    // object number. Both may occur in one chain.
    if (at.keyword("xref")) {
      readTable(at, section);
      trailer = at.object(0);
      if (trailer.kind != kDict) decline();
      if (const Obj *x = trailer.get("XRefStm")) {
        if (x->kind != kInt || x->i < 0) decline();
        // Runs after the table and with the same section number, so that it can replace that
        // table's free entries, and before /Prev is followed, so that it beats older sections.
        readXrefStream((size_t)x->i, section);
      }
    } else {
      trailer = readXrefStream((size_t)offset, section);
    }
    const Obj *prev = trailer.get("Prev");
    trailers_.push_back(std::move(trailer));
    if (!prev) break;
    if (prev->kind != kInt || prev->i < 0) decline();
    offset = (unsigned long long)prev->i;
  }
}

void Pdf::readTable(Lexer &lx, uint32_t section) {
  for (;;) {
    if (lx.keyword("trailer")) return;
    unsigned long long start, count;
    if (!lx.unsignedInt(&start) || !lx.unsignedInt(&count)) decline();
    // Checks the count against the bytes left before the loop starts, so that an absurd count is
    // declined at once.
    if (count > (n_ - lx.pos) / 18 + 1) decline();
    for (unsigned long long k = 0; k < count; k++) {
      unsigned long long offset, gen;
      if (!lx.unsignedInt(&offset) || !lx.unsignedInt(&gen)) decline();
      lx.skipWhite();
      if (lx.pos >= n_) decline();
      const char type = lx.d[lx.pos++];
      // An entry marked in use but with offset 0 is recorded as free, as no object can start where
      // the file header stands.
      if (type == 'n' && offset > 0)
        setEntry(start + k, 1, offset, 0, section);
      else if (type == 'n' || type == 'f')
        setEntry(start + k, 3, 0, 0, section);
      else
        decline();
    }
  }
}

Obj Pdf::readXrefStream(size_t offset, uint32_t section) {
  size_t stream = 0;
  // The object number is not checked, since the caller knows just the offset. `stream` left at 0
  // means that there is no stream; real stream data cannot begin at 0, because the object's header
  // comes before it.
  Obj dict = indirect(offset, 0, false, &stream);
  if (dict.kind != kDict || !stream) decline();
  const Obj *type = dict.get("Type");
  if (!type || !type->isName("XRef")) decline();
  const Obj *w = dict.get("W");
  const Obj *size = dict.get("Size");
  if (!w || w->kind != kArray || w->items.size() != 3 || !size || size->kind != kInt) decline();
  int widths[3];
  for (int k = 0; k < 3; k++) {
    const Obj &v = w->items[(size_t)k];
    // Eight bytes are what a 64-bit field can hold.
    if (v.kind != kInt || v.i < 0 || v.i > 8) decline();
    widths[k] = (int)v.i;
  }
  const size_t row = (size_t)(widths[0] + widths[1] + widths[2]);
  // Rows of no length would never use up the data, and a large count would keep the loop below
  // running.
  if (row == 0) decline();
  std::vector<long long> index;
  if (const Obj *ix = dict.get("Index")) {
    if (ix->kind != kArray || ix->items.size() % 2) decline();
    for (const Obj &v : ix->items) {
      if (v.kind != kInt || v.i < 0) decline();
      index.push_back(v.i);
    }
  } else {
    if (size->i < 0) decline();
    // Without Index there is one run of objects, from 0 up to Size.
    index = {0, size->i};
  }
  // A Length given by reference may point to an object whose entry is not read yet; streamBytes
  // then finds the end of the data by searching.
  const std::string data = decode(dict, streamBytes(dict, stream, 0), 0);
  const unsigned char *u = (const unsigned char *)data.data();
  size_t at = 0;
  for (size_t k = 0; k < index.size(); k += 2) {
    for (long long j = 0; j < index[k + 1]; j++) {
      if (at + row > data.size()) return dict; /* short data: what is there counts */
      // A field of width 0 keeps its default, so rows without a type column are of type 1. With
      // widths 1 2 1 the bytes 01 0F A0 00 give type 1, offset 4000 and a last field of 0.
      uint64_t field[3] = {1, 0, 0};
      for (int f = 0; f < 3; f++) {
        if (!widths[f]) continue;
        uint64_t v = 0;
        for (int b = 0; b < widths[f]; b++) v = v << 8 | u[at++];
        field[f] = v;
      }
      const uint64_t num = (uint64_t)index[k] + (uint64_t)j;
      if (field[0] == 0)
        setEntry(num, 3, 0, 0, section);
      else if (field[0] == 1)
        setEntry(num, 1, field[1], 0, section);
      else if (field[0] == 2 && field[2] <= UINT32_MAX)
        setEntry(num, 2, field[1], (uint32_t)field[2], section);
      /* other types stand for null objects */
    }
  }
  return dict;
}

/* The object "NUM GEN obj ... endobj" at `offset`; with `check`, NUM must
 * be `num`.  *stream receives where its stream data begins, 0 for none. */
Obj Pdf::indirect(size_t offset, uint64_t num, bool check, size_t *stream) {
  if (offset >= n_) decline();
  Lexer lx(d_, n_, offset);
  unsigned long long got, gen;
  if (!lx.unsignedInt(&got) || !lx.unsignedInt(&gen) || !lx.keyword("obj")) decline();
  // Catches an offset that leads to some other object. Without this, wrong pages would be
  // described instead of the file being declined.
  if (check && got != num) decline();
  Obj o = lx.object(0);
  *stream = 0;
  if (o.kind == kDict && lx.keyword("stream")) {
    // Skips one line end and no further white space, because the first bytes of the data may
    // themselves look like white space.
    if (lx.pos < n_ && lx.d[lx.pos] == '\r') lx.pos++;
    if (lx.pos < n_ && lx.d[lx.pos] == '\n') lx.pos++;
    *stream = lx.pos;
  }
  return o;
}

// Missing and free objects give a null object instead of declining. Nothing but object streams is
// cached: each call parses anew, and the caller owns the result.
Obj Pdf::load(uint64_t num, int depth) {
  if (depth > kMaxRefChain) decline();
  if (num >= xref_.size()) return Obj();
  const Entry e = xref_[(size_t)num];
  if (e.type == 1) {
    size_t stream;
    return indirect((size_t)e.a, num, true, &stream);
  }
  if (e.type != 2) return Obj();
  const ObjectStream &os = objectStream(e.a, depth + 1);
  size_t k = e.b;
  // The index from the cross-reference is taken just when the object at that place has the right
  // number. Otherwise the stream's own list is searched, and a number found nowhere in it declines
  // the file.
  if (k >= os.objects.size() || os.objects[k].first != num) {
    for (k = 0; k < os.objects.size() && os.objects[k].first != num; k++) {
    }
    if (k == os.objects.size()) decline();
  }
  const uint64_t at = os.first + os.objects[k].second;
  if (at >= os.data.size()) decline();
  Lexer lx(os.data.data(), os.data.size(), (size_t)at);
  return lx.object(0);
}

// Gives a copy of a direct object, so callers can pass a value without knowing whether it is a
// reference. Chains are followed to their end; a reference that leads back to itself ends when
// load finds `depth` too large.
Obj Pdf::resolve(const Obj &o, int depth) {
  if (o.kind != kRef) return o;
  Obj v = load((uint64_t)o.i, depth);
  while (v.kind == kRef) v = load((uint64_t)v.i, ++depth);
  return v;
}

Span Pdf::streamBytes(const Obj &dict, size_t begin, int depth) {
  long long length = -1;
  if (const Obj *l = dict.get("Length")) {
    if (l->kind == kInt) {
      length = l->i;
    } else if (l->kind == kRef) {
      // A length that cannot be resolved must not cost the whole file, so the exception stops here
      // and length stays -1.
      try {
        Obj v = resolve(*l, depth + 1);
        if (v.kind == kInt) length = v.i;
      } catch (const Declined &) {
        /* the data's end is found below */
      }
    }
  }
  // The stated length is believed just when it stays inside the file and "endstream" follows it.
  if (length >= 0 && (unsigned long long)length <= n_ - begin) {
    Lexer lx(d_, n_, begin + (size_t)length);
    if (lx.keyword("endstream")) return {d_ + begin, (size_t)length};
  }
  const char *end = (const char *)memmem(d_ + begin, n_ - begin, "endstream", 9);
  if (!end) decline();
  size_t len = (size_t)(end - (d_ + begin));
  // The line end before "endstream" is not part of the data: for "\r\n" both bytes go, for a
  // single "\n" or "\r" one.
  if (len && end[-1] == '\n') len--;
  if (len && d_[begin + len - 1] == '\r') len--;
  return {d_ + begin, len};
}

std::string Pdf::decode(const Obj &dict, Span raw, int depth) {
  Obj filter = dict.get("Filter") ? resolve(*dict.get("Filter"), depth + 1) : Obj();
  Obj parms = dict.get("DecodeParms") ? resolve(*dict.get("DecodeParms"), depth + 1) : Obj();
  if (filter.kind == kArray) {
    // One filter at most is handled, and a chain of filters is declined. An empty array means no
    // filter.
    if (filter.items.size() > 1) decline();
    filter = filter.items.empty() ? Obj() : filter.items[0];
  }
  if (parms.kind == kArray) {
    if (parms.items.size() > 1) decline();
    parms = parms.items.empty() ? Obj() : parms.items[0];
  }
  std::string out;
  if (filter.kind == kNull) {
    if (raw.n > budget_) decline();
    out.assign(raw.p, raw.n);
  } else if (filter.isName("FlateDecode") || filter.isName("Fl")) {
    if (raw.n > UINT_MAX) decline();
    z_stream z;
    memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) decline();
    // Releases zlib's state on each way out of this block, including the exceptions of decline()
    // and of a failed resize.
    struct End {
      z_stream *z;
      ~End() { inflateEnd(z); }
    } end{&z};
    z.next_in = (Bytef *)raw.p;
    z.avail_in = (uInt)raw.n;
    int rc;
    for (;;) {
      const size_t have = out.size();
      // Grows the output by its present size, at least 64 KiB, but not beyond the budget: 64 KiB,
      // 128 KiB, 256 KiB and so on. As `have` stays within budget_, the subtraction cannot wrap.
      const size_t room = std::min(std::max<size_t>(have, 65536), budget_ - have);
      // The budget is used up before the stream has ended; the code set here leads to the decline
      // below.
      if (!room) {
        rc = Z_MEM_ERROR;
        break;
      }
      out.resize(have + room);
      z.next_out = (Bytef *)&out[have];
      z.avail_out = (uInt)std::min<size_t>(room, UINT_MAX);
      const uInt given = z.avail_out;
      rc = inflate(&z, Z_NO_FLUSH);
      // Cuts the string back to what inflate wrote, so that out.size() is the true length for the
      // next round and for the budget.
      out.resize(have + (given - z.avail_out));
      if (rc != Z_OK) break;
    }
    /* Data cut short at the end still counts for what it holds. */
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && !out.empty()) rc = Z_STREAM_END;
    if (rc != Z_STREAM_END) decline();
  } else {
    decline();
  }
  // The budget is shared by all streams of the file, so many small ones are limited as well as a
  // single big one.
  budget_ -= out.size();

  const Obj *predictor = parms.get("Predictor");
  if (!predictor || (predictor->kind == kInt && predictor->i == 1)) return out;
  // Values from 10 up are the PNG predictors. They are treated alike, because each row begins with
  // a byte that names its own method.
  if (predictor->kind != kInt || predictor->i < 10) decline();
  long long colors = 1, bits = 8, columns = 1;
  if (const Obj *v = parms.get("Colors")) colors = v->kind == kInt ? v->i : -1;
  if (const Obj *v = parms.get("BitsPerComponent")) bits = v->kind == kInt ? v->i : -1;
  if (const Obj *v = parms.get("Columns")) columns = v->kind == kInt ? v->i : -1;
  if (colors < 1 || colors > 32 || (bits != 1 && bits != 2 && bits != 4 && bits != 8 &&
                                    bits != 16) ||
      columns < 1 || columns > (1 << 24))
    decline();
  // Distance to the same component of the pixel to the left, at least one byte for small pixels.
  // With 1 color, 8 bits and 5 columns bpp is 1 and row is 5, and the loop below steps by 6 bytes,
  // the type byte included.
  const size_t bpp = (size_t)std::max<long long>(1, colors * bits / 8);
  const size_t row = (size_t)((colors * bits * columns + 7) / 8);
  std::string plain;
  plain.reserve(out.size());
  std::vector<unsigned char> prev(row, 0), cur(row);
  const unsigned char *in = (const unsigned char *)out.data();
  // An incomplete last row is dropped.
  for (size_t at = 0; at + row + 1 <= out.size(); at += row + 1) {
    const unsigned char type = in[at];
    for (size_t k = 0; k < row; k++) {
      const unsigned x = in[at + 1 + k];
      // a is the byte to the left, b the one above and c the one above left, all from rows already
      // decoded. Outside the picture they count as 0, which is why `prev` starts out filled with
      // zeros.
      const unsigned a = k >= bpp ? cur[k - bpp] : 0, b = prev[k],
                     c = k >= bpp ? prev[k - bpp] : 0;
      unsigned v;
      switch (type) {
        case 0: v = x; break;
        case 1: v = x + a; break;
        case 2: v = x + b; break;
        case 3: v = x + (a + b) / 2; break;
        case 4: {
          // Picks the neighbour nearest to a + b - c, with ties going to a, then b. For a = 10, b
          // = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and b is added.
          const int p = (int)a + (int)b - (int)c;
          const int pa = std::abs(p - (int)a), pb = std::abs(p - (int)b), pc = std::abs(p - (int)c);
          v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
          break;
        }
        default: decline();
      }
      // The sums above count modulo 256; this cast does the reduction.
      cur[k] = (unsigned char)v;
    }
    plain.append((const char *)cur.data(), row);
    // The finished row becomes the row above, and the old one is overwritten in the next round.
    prev.swap(cur);
  }
  return plain;
}

// Decodes an object stream on first use and keeps it, as many objects may be loaded from the same
// one. The reference stays valid when others are added, since unordered_map does not move its
// elements.
const ObjectStream &Pdf::objectStream(uint64_t num, int depth) {
  auto found = streams_.find(num);
  if (found != streams_.end()) return found->second;
  // The container must lie directly in the file; an object stream inside another one would let
  // this call itself through load.
  if (num >= xref_.size() || xref_[(size_t)num].type != 1) decline();
  size_t stream;
  Obj dict = indirect((size_t)xref_[(size_t)num].a, num, true, &stream);
  const Obj *type = dict.get("Type");
  const Obj *count = dict.get("N");
  const Obj *first = dict.get("First");
  if (!stream || !type || !type->isName("ObjStm") || !count || count->kind != kInt ||
      count->i < 0 || !first || first->kind != kInt || first->i < 0)
    decline();
  ObjectStream os;
  os.data = decode(dict, streamBytes(dict, stream, depth), depth);
  os.first = (size_t)first->i;
  if ((unsigned long long)count->i > os.data.size() / 2 + 1 || os.first > os.data.size()) decline();
  // The lexer sees just the part before `first`, so a wrong count cannot read number pairs out of
  // the objects behind it. A pair "12 35" places object 12 at first + 35.
  Lexer lx(os.data.data(), os.first, 0);
  for (long long k = 0; k < count->i; k++) {
    unsigned long long number, offset;
    if (!lx.unsignedInt(&number) || !lx.unsignedInt(&offset)) decline();
    os.objects.emplace_back(number, offset);
  }
  return streams_.emplace(num, std::move(os)).first->second;
}

/*----------------------------------------------------------------------
 * The page tree
 */

void Pdf::walk(const Obj &ref, const Obj *media, const Obj *crop, const Obj *rotate, int depth) {
  if (depth > kMaxTreeDepth || ref.kind != kRef || ref.i < 0) decline();
  const uint64_t num = (uint64_t)ref.i;
  if (num >= xref_.size()) decline();
  // One mark for each object number, made at the first node and shared by the whole walk.
  if (visited_.empty()) visited_.resize(xref_.size());
  if (visited_[(size_t)num]) decline(); /* a loop, or a node used twice */
  visited_[(size_t)num] = true;
  // Has to stay alive while the kids are walked: media, crop and rotate may point into it and are
  // handed down, which is how pages inherit them.
  const Obj node = load(num, 0);
  if (node.kind != kDict) decline();
  if (const Obj *v = node.get("MediaBox")) media = v;
  if (const Obj *v = node.get("CropBox")) crop = v;
  if (const Obj *v = node.get("Rotate")) rotate = v;
  const Obj *type = node.get("Type");
  const Obj *kids = node.get("Kids");
  if (type && !type->isName("Pages") && !type->isName("Page")) decline();
  // A node without a Type is told by its Kids: with them it is an inner node, without them a page.
  if (type ? type->isName("Page") : !kids) {
    if (!media) decline();
    addPage(*media, crop, rotate);
    return;
  }
  if (!kids) decline();
  const Obj list = resolve(*kids);
  if (list.kind != kArray) decline();
  // Count stands for the pages at all levels below this node, not for its direct kids, so it is
  // compared with how far pages_ grows during the walk.
  const size_t before = pages_.size();
  for (const Obj &kid : list.items) walk(kid, media, crop, rotate, depth + 1);
  /* The interpreter finds a page by the counts: they must be right. */
  const Obj *count = node.get("Count");
  if (!count) decline();
  const Obj c = resolve(*count);
  if (c.kind != kInt || c.i < 0 || (unsigned long long)c.i != pages_.size() - before) decline();
}

void Pdf::addPage(const Obj &media_obj, const Obj *crop_obj, const Obj *rotate_obj) {
  Page page;
  Num box[4];
  /* The corners may be given in any order. */
  auto readBox = [this, &box](const Obj &o) {
    const Obj a = resolve(o);
    if (a.kind != kArray || a.items.size() != 4) decline();
    for (int k = 0; k < 4; k++) box[k] = toNum(resolve(a.items[(size_t)k]));
    if (box[2].value() < box[0].value()) std::swap(box[0], box[2]);
    if (box[3].value() < box[1].value()) std::swap(box[1], box[3]);
  };
  readBox(media_obj);
  const std::string w = numText(difference(box[2], box[0]));
  const std::string h = numText(difference(box[3], box[1]));
  // Sizes are compared by their written text, so pages share a medium exactly when the description
  // would print the same numbers.
  const std::string key = w + "x" + h;
  auto found = media_index_.find(key);
  if (found == media_index_.end()) {
    found = media_index_.emplace(key, media_.size()).first;
    media_.push_back({w, h, 0, pages_.size()});
  }
  page.media = found->second;
  // The count decides which paper describe() writes first.
  media_[page.media].uses++;
  if (crop_obj) {
    readBox(*crop_obj);
    for (int k = 0; k < 4; k++) page.crop += numText(box[k]) + " ";
  }
  page.turns = -1;
  if (rotate_obj) {
    const Obj r = resolve(*rotate_obj);
    if (!r.isNumber() || std::fabs(r.number()) > kMaxCoordinate) decline();
    // Computed in single precision, cut toward zero and reduced to 0 .. 3: 450 gives 5 and then 1,
    // -90 gives -1 and then 3, and 45 gives 0.
    const float quarters = (r.kind == kInt ? (float)r.i : (float)r.r) / 90.0f;
    int q = (int)((long long)quarters % 4);
    page.turns = q < 0 ? q + 4 : q;
  }
  pages_.push_back(std::move(page));
}

/*----------------------------------------------------------------------
 * Page labels and the title: a fault there costs only them
 */

void Pdf::collectLabels(const Obj &node_ref, int depth, std::vector<LabelRange> *ranges,
                        std::vector<bool> *seen) {
  if (depth > kMaxTreeDepth) decline();
  if (node_ref.kind == kRef) {
    // A node reached twice would repeat its ranges or loop. Just references need the mark; nodes
    // written in place are already limited by the lexer's nesting.
    if (node_ref.i < 0 || (size_t)node_ref.i >= seen->size() || (*seen)[(size_t)node_ref.i])
      decline();
    (*seen)[(size_t)node_ref.i] = true;
  }
  const Obj node = resolve(node_ref);
  if (node.kind != kDict) decline();
  if (const Obj *nums = node.get("Nums")) {
    const Obj list = resolve(*nums);
    if (list.kind != kArray || list.items.size() % 2) decline();
    for (size_t k = 0; k < list.items.size(); k += 2) {
      const Obj key = resolve(list.items[k]);
      const Obj value = resolve(list.items[k + 1]);
      if (key.kind != kInt || value.kind != kDict) decline();
      LabelRange r;
      r.first = key.i;
      const Obj *s = value.get("S");
      r.has_style = s != nullptr;
      if (s) {
        const Obj style = resolve(*s);
        if (style.kind != kName) decline();
        r.style = style.s;
      }
      if (const Obj *p = value.get("P")) {
        const Obj prefix = resolve(*p);
        if (prefix.kind != kString) decline();
        r.prefix = textBytes(prefix.s);
      }
      r.start = 1;
      if (const Obj *st = value.get("St")) {
        const Obj start = resolve(*st);
        // The limit leaves room for labels() to count up once per page without overflow.
        if (start.kind != kInt || start.i < -(1LL << 40) || start.i > (1LL << 40)) decline();
        r.start = start.i;
      }
      ranges->push_back(std::move(r));
    }
  }
  if (const Obj *kids = node.get("Kids")) {
    const Obj list = resolve(*kids);
    if (list.kind != kArray) decline();
    for (const Obj &kid : list.items) collectLabels(kid, depth + 1, ranges, seen);
  }
}

/* One label per page, or none when the file has no (usable) labels. */
std::vector<std::string> Pdf::labels() {
  std::vector<std::string> out;
  std::vector<LabelRange> ranges;
  try {
    const Obj *root_ref = trailerKey("Root");
    // trailerKey cannot give null here, because describe() has already declined files without a
    // Root.
    const Obj root = resolve(*root_ref);
    const Obj *tree = root.get("PageLabels");
    if (!tree) return out;
    std::vector<bool> seen(xref_.size());
    collectLabels(*tree, 0, &ranges, &seen);
  } catch (const Declined &) {
    return out;
  }
  if (ranges.empty()) return out;
  // Stable, so ranges that start at the same page keep their order in the file, and the later one
  // wins in the loop below.
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const LabelRange &a, const LabelRange &b) { return a.first < b.first; });
  /* Pages before the first range count from 1. */
  std::string style = "D", prefix;
  bool has_style = true;
  long long counter = 1;
  size_t next = 0;
  out.reserve(pages_.size());
  // Takes over a range when its first page is reached and then counts on. With style r from page
  // index 0 and style D from index 4, six pages get i, ii, iii, iv, 1, 2.
  for (size_t page = 0; page < pages_.size(); page++) {
    for (; next < ranges.size() && ranges[next].first <= (long long)page; next++) {
      // Just ranges with a negative page index get here, and they are ignored; the others are
      // taken up exactly at their first page.
      if (ranges[next].first < (long long)page) continue;
      style = ranges[next].style;
      has_style = ranges[next].has_style;
      prefix = ranges[next].prefix;
      counter = ranges[next].start;
    }
    std::string number;
    if (has_style) {
      // Roman and letter numbering exist from 1 up, so smaller counts are written in decimal. A
      // style not known here adds no number.
      if (counter <= 0 && (style == "D" || style == "R" || style == "r" || style == "A" ||
                           style == "a"))
        number = std::to_string(counter);
      else if (style == "D")
        number = std::to_string(counter);
      else if (style == "R" || style == "r")
        number = romanText(counter, style == "r");
      else if (style == "A" || style == "a")
        number = letterText(counter, style == "a");
    }
    std::string label = (prefix + number).substr(0, kMaxText);
    // Stored as a finished string literal, which describe() writes without further quoting.
    out.push_back(ps_stringLiteral(label.data(), label.size()));
    counter++;
  }
  return out;
}

// A title that is missing, unreadable or no string gives "", and describe() then leaves out the
// %%Title line.
std::string Pdf::title() {
  try {
    const Obj *info_ref = trailerKey("Info");
    if (!info_ref) return "";
    const Obj info = resolve(*info_ref);
    const Obj *t = info.get("Title");
    if (!t) return "";
    const Obj text = resolve(*t);
    if (text.kind != kString) return "";
    return textBytes(text.s);
  } catch (const Declined &) {
    return "";
  }
}

/*----------------------------------------------------------------------
 * The description
 */

void Pdf::describe(const char *pdf_name, std::string *out) {
  if (n_ < 8 || memcmp(d_, "%PDF-", 5) != 0) decline();
  readCrossReference();
  // In an encrypted file the strings and streams could not be read without the key.
  if (trailerKey("Encrypt")) decline();
  const Obj *root_ref = trailerKey("Root");
  if (!root_ref) decline();
  const Obj root = resolve(*root_ref);
  if (root.kind != kDict) decline();
  const Obj *pages = root.get("Pages");
  if (!pages) decline();
  walk(*pages, nullptr, nullptr, nullptr, 0);
  if (pages_.empty()) decline();
  // Has to follow the walk, as it makes one label for each entry of pages_.
  const std::vector<std::string> labels = this->labels();
  const std::string title = this->title();

  /* The most used paper first: the scanner takes it as the default. */
  std::vector<size_t> order(media_.size());
  for (size_t k = 0; k < order.size(); k++) order[k] = k;
  // Stable, so papers used equally often stay in order of first appearance: uses of 2, 5, 5 give
  // the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return media_[a].uses > media_[b].uses; });

  std::string &s = *out;
  // The steps that can decline are over by now, so a declined file leaves the caller's string as
  // it was.
  s.clear();
  s.reserve(pages_.size() * 90 + 1024);
  s += "%!PS-Adobe-3.0\n";
  if (!title.empty()) s += "%%Title: " + ps_stringLiteral(title.data(), title.size()) + "\n";
  for (size_t k = 0; k < order.size(); k++) {
    const Media &m = media_[order[k]];
    s += k ? "%%+ " : "%%DocumentMedia: ";
    // The name puts the height first, so 612 by 792 is "y792x612 612 792". The %%PageMedia lines
    // below must spell it the same way to refer to this entry.
    s += "y" + m.h + "x" + m.w + " " + m.w + " " + m.h + " 70 white ()\n";
  }
  s += "%%Pages: " + std::to_string(pages_.size()) + "\n";
  s += "%%EndComments\n"
       "%%BeginProlog\n"
       "/Page null def\n/Page# 0 def\n/PDFSave null def\n"
       "/DSCPageCount 0 def\n"
       "/DoPDFPage {dup /Page# exch store dup dopdfpages } def\n"
       "%%EndProlog\n"
       "%%BeginSetup\n";
  s += ps_stringLiteral(pdf_name, strlen(pdf_name));
  s += " (r) file { DELAYSAFER { .setsafe } if } stopped pop\n"
       " runpdfbegin\n"
       " process_trailer_attrs\n"
       "%%EndSetup\n";
  // Indexed by Page::turns, which addPage keeps in 0 .. 3; -1 writes no line.
  static const char *const turns[] = {"Portrait", "Landscape", "UpsideDown", "Seascape"};
  for (size_t k = 0; k < pages_.size(); k++) {
    const Page &p = pages_[k];
    const std::string number = std::to_string(k + 1);
    s += "%%Page: ";
    // labels is either empty or has one entry per page, so the index is in range.
    s += labels.empty() ? number : labels[k];
    s += " " + number + "\n";
    const Media &m = media_[p.media];
    s += "%%PageMedia: y" + m.h + "x" + m.w + "\n";
    if (!p.crop.empty()) s += "%%PageBoundingBox: " + p.crop + "\n";
    if (p.turns >= 0) s += std::string("%%PageOrientation: ") + turns[p.turns] + "\n";
    s += number + " DoPDFPage\n";
  }
  s += "%%Trailer\nrunpdfend\n%%EOF\n";
}

}  // namespace

int pdf_describe(const char *data, size_t size, const char *pdf_name, std::string *out) noexcept {
  if (!data || !pdf_name || !out) return 0;
  try {
    Pdf pdf(data, size);
    pdf.describe(pdf_name, out);
    return 1;
  } catch (...) {
    /* Declined, or out of memory on an absurd file: the interpreter's
     * procedure may still manage it. */
    return 0;
  }
}

int pdf_describeFile(int pdf_fd, const char *pdf_name, const char *dsc_path) noexcept {
  struct stat st;
  // Anything but a regular file that is not empty is refused, since the size is needed up front
  // and pread needs a file it can position in.
  if (fstat(pdf_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return 0;
  std::string data, description;
  try {
    data.resize((size_t)st.st_size);
  } catch (...) {
    return 0;
  }
  size_t got = 0;
  while (got < data.size()) {
    // pread leaves the descriptor's own file position alone. Short reads go on where they stopped;
    // an error or an early end leaves the loop, and what was read so far is still tried.
    ssize_t n = pread(pdf_fd, &data[got], data.size() - got, (off_t)got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (size_t)n;
  }
  if (!pdf_describe(data.data(), got, pdf_name, &description)) return 0;
  // Gives the memory of the PDF back before writing; clear() could keep it allocated.
  std::string().swap(data);
  // Without O_CREAT the target must already exist, and O_NOFOLLOW refuses a symbolic link in its
  // place. It is opened after the description is complete, so a declined PDF does not empty it.
  int fd = open(dsc_path, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  bool ok = file_writeAll(fd, description);
  // A delayed write error may show up at close, so its result counts too. After a failure the file
  // may hold part of the text, and the caller must go by the 0.
  if (close(fd) != 0) ok = false;
  return ok ? 1 : 0;
}
