/*
 * text.cc: parsing the interpreter's text extraction output, and search.
 */
#include "document/text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Baseline to the top and bottom of a character, in units of its size.
const double kAscent = 0.8;
const double kDescent = 0.25;

// The value of attribute name="..." in a line, or false.
bool attribute(const std::string &l, const char *name, std::string *value) {
  // The leading blank keeps a short name such as c from matching the end of a longer attribute
  // name.
  std::string key = std::string(" ") + name + "=\"";
  size_t at = l.find(key);
  if (at == std::string::npos) return false;
  at += key.size();
  size_t end = l.find('"', at);
  if (end == std::string::npos) return false;
  *value = l.substr(at, end - at);
  return true;
}

// Reads n numbers separated by white space and ignores what follows them. On failure v may already
// be partly filled.
bool numbers(const std::string &s, double *v, int n) {
  const char *p = s.c_str();
  for (int i = 0; i < n; i++) {
    char *end = nullptr;
    v[i] = strtod(p, &end);
    // strtod leaves end at p when it finds no number, so "1 2 3" fails for n = 4.
    if (end == p || !std::isfinite(v[i])) return false;
    p = end;
  }
  return true;
}

// One UTF-8 sequence at s[*i]; false (and *i unchanged) when invalid.
bool utf8Char(const std::string &s, size_t *i, char32_t *out) {
  const unsigned char c = static_cast<unsigned char>(s[*i]);
  int n;
  char32_t v;
  if (c < 0x80) {
    *out = c;
    ++*i;
    return true;
  } else if ((c & 0xE0) == 0xC0) {
    n = 1;
    v = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2;
    v = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3;
    v = c & 0x07;
  } else {
    return false;
  }
  // The last continuation byte is at *i + n, which must lie inside the string before the loop
  // reads it.
  if (*i + static_cast<size_t>(n) >= s.size()) return false;
  for (int k = 1; k <= n; k++) {
    const unsigned char d = static_cast<unsigned char>(s[*i + static_cast<size_t>(k)]);
    if ((d & 0xC0) != 0x80) return false;
    v = (v << 6) | (d & 0x3F);
  }
  // The smallest code that needs each length. The bytes C0 80 would decode to 0, which is below
  // 0x80, so this overlong form is refused.
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  *i += static_cast<size_t>(n) + 1;
  *out = v;
  return true;
}

// The character of a c="..." value: an XML reference or UTF-8.
bool character(const std::string &v, char32_t *out) {
  if (v.empty()) return false;
  if (v[0] == '&') {
    if (v == "&amp;") *out = '&';
    else if (v == "&lt;") *out = '<';
    else if (v == "&gt;") *out = '>';
    else if (v == "&quot;") *out = '"';
    else if (v == "&apos;") *out = '\'';
    else if (v.size() > 3 && v[1] == '#' && v.back() == ';') {
      const bool hex = v[2] == 'x' || v[2] == 'X';
      // Takes what lies between "&#" or "&#x" and the semicolon: "&#x41;" has 6 characters, so two
      // are taken from position 3, giving "41" and the code 65.
      const std::string digits = v.substr(hex ? 3 : 2, v.size() - (hex ? 4 : 3));
      // Eight digits fit in 32 bits even in hexadecimal, so strtoul cannot overflow.
      if (digits.empty() || digits.size() > 8) return false;
      char *end = nullptr;
      unsigned long n = strtoul(digits.c_str(), &end, hex ? 16 : 10);
      if (*end || n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return false;
      *out = static_cast<char32_t>(n);
    } else {
      return false;
    }
    return true;
  }
  size_t i = 0;
  // The value must be exactly one character; anything left after the first sequence makes it
  // invalid.
  return utf8Char(v, &i, out) && i == v.size();
}

}  // namespace

/*----------------------------------------------------------------------
 * The parser
 */

void TextParser::feed(const char *data, size_t len) {
  // Input may be cut anywhere, even inside a tag or a UTF-8 sequence; partial_ carries the
  // unfinished line over to the next call.
  for (size_t i = 0; i < len; i++) {
    const char c = data[i];
    if (c == '\n') {
      if (partial_.size() <= TEXT_MAX_LINE) line(partial_);
      partial_.clear();
    } else if (partial_.size() <= TEXT_MAX_LINE) {
      // An overlong line grows to TEXT_MAX_LINE + 1 bytes and no further. That one extra byte
      // marks it, so the newline discards the line instead of parsing a shortened one.
      partial_ += c;
    }
  }
}

// The last line is parsed first, as it may still belong to the open page; the page is then closed
// with a made-up end tag so that it reaches done_.
void TextParser::finish() {
  if (!partial_.empty() && partial_.size() <= TEXT_MAX_LINE) line(partial_);
  partial_.clear();
  if (in_page_) line("</page>");
}

// Hands out pages in the order they were completed. The caller must make sure one is waiting,
// since front() on an empty queue is undefined.
TextPage TextParser::takePage() {
  TextPage p = std::move(done_.front());
  done_.pop_front();
  return p;
}

void TextParser::line(const std::string &raw) {
  size_t b = raw.find_first_not_of(" \t\r");
  if (b == std::string::npos) return;
  const std::string l = raw.substr(b);
  if (l.compare(0, 5, "<page") == 0 && (l.size() == 5 || l[5] == '>' || l[5] == ' ')) {
    // A page that was never closed is completed here rather than lost when page_ is reset.
    if (in_page_) line("</page>");
    in_page_ = true;
    in_span_ = false;
    span_break_ = false;
    page_ = TextPage();
    return;
  }
  if (!in_page_) return;
  if (l.compare(0, 7, "</page>") == 0) {
    // Text and boxes are parallel, one box per character, so a closing line break is removed from
    // both.
    if (!page_.text.empty() && page_.text.back() == U'\n') {
      page_.text.pop_back();
      page_.boxes.pop_back();
    }
    done_.push_back(std::move(page_));
    page_ = TextPage();
    in_page_ = false;
    ++completed_;
    return;
  }
  if (l.compare(0, 5, "<span") == 0) {
    std::string v;
    double s = 0;
    // A missing, unreadable or out-of-range size becomes 0, which the code for characters has to
    // cope with.
    size_ = attribute(l, "size", &v) && numbers(v, &s, 1) && s > 0 && s < 1e5 ? s : 0;
    in_span_ = true;
    return;
  }
  if (l.compare(0, 7, "</span>") == 0) {
    // Only a note is made here: whether a blank, a line break or nothing belongs between the spans
    // depends on where the next character stands.
    if (in_span_) span_break_ = true;
    in_span_ = false;
    return;
  }
  if (l.compare(0, 5, "<char") == 0) {
    std::string bb, cv;
    double v[4];
    char32_t ch;
    // An unusable character is skipped before span_break_ is cleared, so the break still applies
    // to the next good one.
    if (!attribute(l, "bbox", &bb) || !numbers(bb, v, 4)) return;
    // The value may hold a quote as "&quot;" only, so the first closing
    // quote after c=" ends it.
    if (!attribute(l, "c", &cv) || !character(cv, &ch)) return;
    // A line break in the text is reserved for separators, which the search and selection code
    // treats as having no place on the page.
    if (ch == U'\n' || ch == U'\r') ch = U' ';
    double x0 = std::fmin(v[0], v[2]), x1 = std::fmax(v[0], v[2]);
    const double base = std::fmax(v[1], v[3]);
    if (span_break_ && !page_.text.empty()) {
      // Where the new span starts against the last character.
      const double em = std::fmax(std::fmax(size_, last_size_), 1.0);
      // For em = 10, the baselines may differ by 3 and the new span may start up to 5 left of the
      // last character's end. On the same line, a gap over 1.5 becomes a blank and a smaller one
      // joins the spans directly.
      const bool same_line = std::fabs(base - last_base_) <= 0.3 * em && x0 >= last_x1_ - 0.5 * em;
      char32_t sep = U'\n';
      if (same_line) sep = x0 - last_x1_ > 0.15 * em ? U' ' : 0;
      // After a blank no separator is added, not even a line break; text_matchBoxes and text_inBox
      // therefore compare positions as well.
      if (sep && page_.text.back() != U' ') {
        page_.text.push_back(sep);
        // The all-zero box keeps the two arrays in step and marks the separator for hasBox.
        page_.boxes.push_back(TextBox{0, 0, 0, 0});
      }
    }
    span_break_ = false;
    last_base_ = base;
    last_x1_ = x1;
    last_size_ = size_;
    // Down from the top becomes up from the bottom.
    double y0 = height_ - std::fmax(v[1], v[3]), y1 = height_ - std::fmin(v[1], v[3]);
    // A box less than 1 high is taken as flat and is extended by the character size: at height 700
    // with size 10 it becomes 697.5 to 708.
    if (y1 - y0 < 1) {
      y0 -= kDescent * size_;
      y1 += kAscent * size_;
    }
    const double lim = 1e7;
    auto clamp = [lim](double d) { return static_cast<float>(std::fmax(-lim, std::fmin(lim, d))); };
    // A ligature is its letters, side by side in its box.
    static const char32_t *const kLigatures[] = {U"ff", U"fi", U"fl", U"ffi", U"ffl", U"st", U"st"};
    const char32_t *letters = nullptr;
    char32_t one[2] = {ch, 0};
    // The range test guards the table index. A single character uses the zero-terminated array, so
    // both cases go through the same loop.
    letters = ch >= 0xFB00 && ch <= 0xFB06 ? kLigatures[ch - 0xFB00] : one;
    const size_t n = std::char_traits<char32_t>::length(letters);
    for (size_t k = 0; k < n; k++) {
      // The width is shared equally: a three-letter ligature from 0 to 30 gives boxes 0 to 10, 10
      // to 20 and 20 to 30.
      const double a = x0 + (x1 - x0) * static_cast<double>(k) / static_cast<double>(n);
      const double b = x0 + (x1 - x0) * static_cast<double>(k + 1) / static_cast<double>(n);
      page_.text.push_back(letters[k]);
      page_.boxes.push_back(TextBox{clamp(a), clamp(y0), clamp(b), clamp(y1)});
    }
  }
}

/*----------------------------------------------------------------------
 * Characters
 */

char32_t text_fold(char32_t c) {
  // Folding maps one character to exactly one, so positions found in folded text are valid in the
  // original.
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A: pairs, with a shifted stretch in the middle.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c & 1) ? c : c + 1;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  // This row lies 80 below its small letters, not 32 as the one above: 0x400 becomes 0x450.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

bool text_hasUpper(const std::u32string &s) {
  for (char32_t c : s)
    if (text_fold(c) != c) return true;
  return false;
}

std::u32string text_decode(const std::string &s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    char32_t c;
    if (!utf8Char(s, &i, &c)) {
      // One invalid sequence makes the whole string count as Latin-1: what was decoded so far is
      // dropped and each byte becomes one character.
      out.clear();
      for (unsigned char b : s) out.push_back(b);
      return out;
    }
    out.push_back(c);
  }
  return out;
}

std::string text_utf8(const std::u32string &s) {
  std::string out;
  for (char32_t c : s) {
    // Surrogates and codes past the Unicode range have no UTF-8 form, so the replacement character
    // takes their place.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // 0xE9 gives C3 A9: the upper bits, 3, go into the first byte and the lower six, 0x29, into
      // the second.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

/*----------------------------------------------------------------------
 * Search and selection
 */

std::vector<size_t> text_findAll(const TextPage &page, const std::u32string &needle, bool fold) {
  std::vector<size_t> at;
  const size_t n = needle.size(), m = page.text.size();
  // An empty needle must stop here, since it would match everywhere without moving i forward.
  if (!n || n > m) return at;
  std::u32string pat = needle;
  if (fold)
    for (char32_t &c : pat) c = text_fold(c);
  for (size_t i = 0; i + n <= m;) {
    size_t k = 0;
    while (k < n && (fold ? text_fold(page.text[i + k]) : page.text[i + k]) == pat[k]) ++k;
    if (k == n) {
      at.push_back(i);
      // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2.
      i += n;
    } else {
      ++i;
    }
  }
  return at;
}

namespace {

bool hasBox(const TextBox &b) { return b.x0 != 0 || b.x1 != 0 || b.y0 != 0 || b.y1 != 0; }

// Whether b sits on another line than the piece p ends with.
bool otherLine(const TextBox &p, const TextBox &b) {
  const float mid = (b.y0 + b.y1) / 2;
  // The middle of b is tested against the full height of p, so characters of somewhat different
  // height or position still count as one line.
  return mid < p.y0 || mid > p.y1;
}

}  // namespace

std::vector<TextBox> text_matchBoxes(const TextPage &page, size_t start, size_t len) {
  std::vector<TextBox> out;
  bool open = false;
  const size_t end = start + len < page.text.size() ? start + len : page.text.size();
  for (size_t i = start; i < end && i < page.boxes.size(); i++) {
    const TextBox &b = page.boxes[i];
    if (page.text[i] == U'\n' || !hasBox(b)) {
      // A separator closes the current box, so the next character starts a new one even on the
      // same line.
      open = false;
      continue;
    }
    if (open && !otherLine(out.back(), b)) {
      // The piece grows to cover both boxes, and the next character is compared with the grown
      // piece.
      TextBox &p = out.back();
      p.x0 = std::fmin(p.x0, b.x0);
      p.x1 = std::fmax(p.x1, b.x1);
      p.y0 = std::fmin(p.y0, b.y0);
      p.y1 = std::fmax(p.y1, b.y1);
    } else {
      out.push_back(b);
      open = true;
    }
  }
  return out;
}

std::string text_inBox(const TextPage &page, const TextBox &box) {
  std::u32string out;
  bool pending_break = false;
  TextBox last{0, 0, 0, 0};
  bool have_last = false;
  for (size_t i = 0; i < page.text.size() && i < page.boxes.size(); i++) {
    const TextBox &b = page.boxes[i];
    if (page.text[i] == U'\n' || !hasBox(b)) {
      // The break is only remembered and gets written when another selected character follows, so
      // several breaks in a row yield one.
      if (!out.empty()) pending_break = true;
      continue;
    }
    const float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    // The center decides, edges included: a character from 10 to 20 is selected when the box's
    // right edge is at 15.
    if (cx < box.x0 || cx > box.x1 || cy < box.y0 || cy > box.y1) {
      if (!out.empty()) pending_break = true;
      continue;
    }
    // Catches a change of line that has no separator in the text.
    if (have_last && otherLine(last, b) && !out.empty()) pending_break = true;
    if (pending_break && !out.empty()) {
      // A run break on the same line is a blank, not a new line.
      if (have_last && !otherLine(last, b) && b.x0 >= last.x1)
        out += U' ';
      else
        out += U'\n';
    }
    pending_break = false;
    out += page.text[i];
    // Only selected characters are remembered, so the next one is compared with the last one
    // written out.
    last = b;
    have_last = true;
  }
  // Blanks at either end of a line carry nothing.
  std::u32string tidy;
  for (char32_t c : out) {
    // Drops blanks at the start of a line; those at its end are taken back when the line break
    // arrives, so "a \n b" becomes "a\nb".
    if (c == U' ' && (tidy.empty() || tidy.back() == U'\n')) continue;
    if (c == U'\n')
      while (!tidy.empty() && tidy.back() == U' ') tidy.pop_back();
    tidy += c;
  }
  while (!tidy.empty() && (tidy.back() == U' ' || tidy.back() == U'\n')) tidy.pop_back();
  return text_utf8(tidy);
}
