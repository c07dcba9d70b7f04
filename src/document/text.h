/*
 * text.h: the text of a page and where it stands, as Ghostscript's text
 * extraction reports it, and searching in it.
 *
 * Free of X.  The interpreter's "txtwrite" device with TextFormat 0
 * writes, per page, lines such as
 *
 *   <page>
 *   <span bbox="100 142 221 142" font="Times-Roman" size="24.0000">
 *   <char bbox="100 142 117 142" c="H"/>
 *   </span>
 *   </page>
 *
 * with device coordinates at the resolution it ran at (72 dpi gives
 * points) measured down from the top of a page of a known height, the
 * character as UTF-8 or an XML reference ("&amp;", "&#x2026;").  A span
 * that goes on where the one before ended, on its line, goes on its
 * word (kerned text comes in such pieces); one further along the line
 * starts a new word.  Ligatures (U+FB00 to U+FB06) become their letters,
 * each with its share of the box.  The
 * parser takes this stream in pieces of any size and hands out each page
 * once its closing line has arrived.  Boxes are turned into PostScript
 * points of the default user space (y up); the reported box sits on the
 * baseline, so it is widened by the font size: 0.8 of it above, 0.25
 * below.
 */
#ifndef ZQ_DOCUMENT_TEXT_H
#define ZQ_DOCUMENT_TEXT_H

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

/* A box in PostScript points, x0 <= x1 and y0 <= y1. */
struct TextBox {
  float x0, y0, x1, y1;
};

/*
 * The text of one page: the characters in the order the interpreter drew
 * them, and one box per character.  Lines of text are separated by a
 * newline, words that the interpreter drew apart without a blank by a
 * blank; these separators have an empty box (all zero).
 */
struct TextPage {
  std::u32string text;
  std::vector<TextBox> boxes;
};

/* Incremental parser of the extraction output. */
class TextParser {
 public:
  /* page_height: the height in points of the page the interpreter drew. */
  explicit TextParser(double page_height) : height_(page_height) {}

  /* Takes the next len bytes of the output (any split is fine). */
  void feed(const char *data, size_t len);

  /* Ends the stream: a page still open is complete now. */
  void finish();

  /* Whether a complete page waits; takes the oldest one out. */
  bool hasPage() const { return !done_.empty(); }
  TextPage takePage();

  /* Pages completed so far, taken or not. */
  size_t pagesCompleted() const { return completed_; }

 private:
  void line(const std::string &l);
  double height_;
  std::string partial_;  // an unfinished line
  bool in_page_ = false;
  bool in_span_ = false;
  bool span_break_ = false;  // a span ended since the last character
  double size_ = 0;          // font size of the current span
  double last_base_ = 0, last_x1_ = 0, last_size_ = 0;  // the last character
  TextPage page_;
  std::deque<TextPage> done_;
  size_t completed_ = 0;
};

/* Lines longer than this are dropped whole (a broken stream). */
#define TEXT_MAX_LINE 65536

/*
 * text_fold(c): c in lower case, for the letters of Latin-1, Latin
 * Extended-A, Greek and Cyrillic; any other character unchanged.
 */
char32_t text_fold(char32_t c);

/* text_hasUpper(s): whether s holds a letter text_fold changes. */
bool text_hasUpper(const std::u32string &s);

/*
 * text_decode(s): s as UTF-8 when it is valid UTF-8, otherwise as
 * Latin-1 bytes (what a text field in the C locale gives).
 */
std::u32string text_decode(const std::string &s);

/* text_utf8(s): s encoded in UTF-8 (invalid code points become U+FFFD). */
std::string text_utf8(const std::u32string &s);

/*
 * text_findAll(page, needle, fold):
 * The offsets into page.text at which needle begins, in ascending order,
 * matches not overlapping.  With fold both sides are compared through
 * text_fold.  An empty needle matches nowhere.
 */
std::vector<size_t> text_findAll(const TextPage &page, const std::u32string &needle, bool fold);

/*
 * text_matchBoxes(page, start, len):
 * The boxes covering characters start .. start + len - 1 of the page: one
 * box per piece of the match that lies on one line (a run break, or a
 * character clearly lower or higher than the one before, starts a new
 * piece).  Characters without a box are left out.
 */
std::vector<TextBox> text_matchBoxes(const TextPage &page, size_t start, size_t len);

/*
 * text_inBox(page, box):
 * The characters whose boxes have their centre inside box, in page
 * order, as UTF-8.  Runs and lines are separated by one newline; no
 * newline leads or trails.
 */
std::string text_inBox(const TextPage &page, const TextBox &box);

#endif
