/*
 * page_params.cc: the arithmetic of page navigation, page marks and the
 * page list.
 */
#include "viewer/page_params.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the words of key bindings and actions into page movements, page numbers and mark requests,
// and computes the page list text and scrolling distances. Words are first parsed into small
// structs or bits, which other functions here turn into positions or entries. The code keeps no
// state: document and view values come in as arguments. Page numbers are display indices from 0,
// and page_fileIndex() maps them to the document's own order.
struct ParamWord {
  const char *word;
  PageParamKind kind;
};

// Exact words; "page" and "highlight" are prefixes and handled apart.
const ParamWord kWords[] = {
    {"up", PP_UP},
    {"down", PP_DOWN},
    {"left", PP_LEFT},
    {"right", PP_RIGHT},
    {"top", PP_TOP},
    {"bottom", PP_BOTTOM},
    {"leftedge", PP_LEFTEDGE},
    {"rightedge", PP_RIGHTEDGE},
    {"left-top", PP_LEFT_TOP},
    {"right-top", PP_RIGHT_TOP},
    {"left-bottom", PP_LEFT_BOTTOM},
    {"right-bottom", PP_RIGHT_BOTTOM},
    {"up-leftedge", PP_UP_LEFTEDGE},
    {"down-leftedge", PP_DOWN_LEFTEDGE},
    {"up-rightedge", PP_UP_RIGHTEDGE},
    {"down-rightedge", PP_DOWN_RIGHTEDGE},
    {"top-leftedge", PP_TOP_LEFTEDGE},
    {"bottom-rightedge", PP_BOTTOM_RIGHTEDGE},
    {"center", PP_CENTER},
    {"redisplay", PP_REDISPLAY},
};

}  // namespace

// A leading "!" is stripped first, so it combines with any word: "!page+1" gives invert 1, PP_PAGE
// and rest "+1". `rest` points into the caller's string and is valid only as long as that is.
PageParam page_parseParam(const char *word) {
  PageParam p = {PP_UNKNOWN, 0, nullptr};
  if (!word) return p;
  if (*word == '!') {
    p.invert = 1;
    ++word;
  }
  for (const ParamWord &w : kWords)
    if (!strcmp(word, w.word)) {
      p.kind = w.kind;
      return p;
    }
  if (!strncmp(word, "page", 4)) {
    p.kind = PP_PAGE;
    p.rest = word + 4;
  } else if (!strncmp(word, "highlight", 9)) {
    p.kind = PP_HIGHLIGHT;
    p.rest = word + 9;
  }
  return p;
}

// Divides the hidden part into n steps of roughly view/2.4 or more, rounded up so that n steps
// reach the edge. With layout 1050 and view 400, 650 pixels are hidden, f is 3.9, n is 3 and the
// step is 217; three steps cover 651.
int page_scrollStep(int layout_extent, int view_extent) {
  int d = layout_extent - view_extent;
  if (d <= 0 || view_extent <= 0) return 0;
  // Worked in double precision: in single precision the step of a view
  // that divides the hidden part evenly comes out one pixel short.
  double f = 2.4 * d / view_extent;
  // Keeps n at 1 or more, as it is a divisor below. A small hidden part is then crossed in one
  // step.
  if (f < 1.0) f = 1.0;
  int n = abs(static_cast<int>(floor(f)));
  return static_cast<int>(floor((f / n) * view_extent / 2.4 + 1.0));
}

int page_scrollTarget(PageParamKind kind, int x, int y, int lw, int lh, int cw, int ch,
                      int *nx, int *ny) {
  const int hs = page_scrollStep(lw, cw);
  const int vs = page_scrollStep(lh, ch);
  // Lies beyond the far edge on purpose. No target is clamped here, so the caller has to limit the
  // position.
  const int far_x = -lw - 1000;
  const int far_y = -lh - 1000;
  *nx = x;
  *ny = y;
  switch (kind) {
    case PP_UP: *ny = y + vs; return PP_AXIS_Y;
    case PP_DOWN: *ny = y - vs; return PP_AXIS_Y;
    case PP_LEFT: *nx = x + hs; return PP_AXIS_X;
    case PP_RIGHT: *nx = x - hs; return PP_AXIS_X;
    case PP_TOP: *ny = 0; return PP_AXIS_Y;
    case PP_BOTTOM: *ny = far_y; return PP_AXIS_Y;
    case PP_LEFTEDGE: *nx = 0; return PP_AXIS_X;
    case PP_RIGHTEDGE: *nx = far_x; return PP_AXIS_X;
    // In the combined kinds that step along one axis and jump to an edge on the other, the result
    // names only the stepped axis, though both coordinates are set.
    case PP_LEFT_TOP: *nx = x + hs; *ny = 0; return PP_AXIS_X;
    case PP_RIGHT_TOP: *nx = x - hs; *ny = 0; return PP_AXIS_X;
    case PP_LEFT_BOTTOM: *nx = x + hs; *ny = far_y; return PP_AXIS_X;
    case PP_RIGHT_BOTTOM: *nx = x - hs; *ny = far_y; return PP_AXIS_X;
    case PP_UP_LEFTEDGE: *ny = y + vs; *nx = 0; return PP_AXIS_Y;
    case PP_DOWN_LEFTEDGE: *ny = y - vs; *nx = 0; return PP_AXIS_Y;
    case PP_UP_RIGHTEDGE: *ny = y + vs; *nx = far_x; return PP_AXIS_Y;
    case PP_DOWN_RIGHTEDGE: *ny = y - vs; *nx = far_x; return PP_AXIS_Y;
    case PP_TOP_LEFTEDGE: *nx = 0; *ny = 0; return PP_AXIS_X | PP_AXIS_Y;
    case PP_BOTTOM_RIGHTEDGE: *nx = far_x; *ny = far_y; return PP_AXIS_X | PP_AXIS_Y;
    // A layout of 1000 in a view of 400 gives -300; a layout smaller than the view gives a
    // positive offset.
    case PP_CENTER:
      *nx = -((lw - cw) / 2);
      *ny = -((lh - ch) / 2);
      return PP_AXIS_X | PP_AXIS_Y;
    default: return 0;
  }
}

PageSpec page_parseSpec(const char *spec) {
  PageSpec s = {PS_NONE, 0};
  if (!spec || !*spec) return s;
  if (spec[0] == '+' || spec[0] == '-') {
    s.n = atoi(spec);
    // "+0" or a sign without digits stays PS_NONE.
    if (s.n != 0) s.kind = PS_RELATIVE;
    return s;
  }
  if (spec[0] == '=' && spec[1] == 'h') {
    s.kind = PS_HIGHLIGHTED;
    return s;
  }
  // Any first character that is not a digit is skipped, so "=12" and "12" both give index 11. The
  // index is not clamped: "0" gives -1.
  const char *digits = (spec[0] >= '0' && spec[0] <= '9') ? spec : spec + 1;
  // Bindings written before "last" existed ask for page 99999 to reach
  // the end of any document.
  const int kOldLastPage = 99999;
  if (!strcmp(spec, "last") || !strcmp(digits, "last") || atoi(digits) == kOldLastPage) {
    s.kind = PS_LAST;
    return s;
  }
  s.kind = PS_ABSOLUTE;
  s.n = atoi(digits) - 1;
  return s;
}

// Returns 0 for an empty document too, so the result alone does not prove that the page exists.
int page_inRange(int numpages, int n) {
  if (numpages < 1 || n < 0) return 0;
  return n >= numpages ? numpages - 1 : n;
}

int page_highlightTarget(const char *spec, int highlighted, int selected, int numpages) {
  int h = highlighted + 1;
  int entry;
  if (spec && spec[0] == '=') {
    int digit = atoi(spec + 1);
    // Appends the digit to the highlighted page number: with page 1 highlighted, "=2" asks for
    // page 12, index 11. In a document of 5 pages that is out of range, so the digit counts alone
    // and gives page 2.
    int candidate = h * 10 + digit - 1;
    entry = page_inRange(numpages, candidate) != candidate ? digit - 1 : candidate;
  } else {
    int k = spec ? atoi(spec) : 0;
    // Without a highlighted entry (-1) a relative move starts from the selected one: selected 4
    // and "+1" give entry 5.
    if (h == 0) h = selected + 1;
    entry = h + k - 1;
  }
  return page_inRange(numpages, entry);
}

int page_isDoubleClick(long dt_ms, int dx, int dy) {
  return dt_ms >= 0 && dt_ms < 400 && abs(dx) < 2 && abs(dy) < 2;
}

void page_markRequest(int bits, int *entry, int *change) {
  if (bits & MARK_ALL) *entry = -13;
  else if (bits & MARK_EVEN) *entry = -12;
  else if (bits & MARK_ODD) *entry = -11;
  else if (bits & MARK_CURRENT) *entry = -10;
  else *entry = -1;
  if (bits & MARK_SET) *change = 1;
  else if (bits & MARK_CLEAR) *change = 2;
  else if (bits & MARK_TOGGLE) *change = 3;
  else *change = -1;
  // Half a request is dropped as a whole, so callers may test either value for -1.
  if (*entry == -1 || *change == -1) *entry = *change = -1;
}

// Unknown or NULL words fall back to all pages and to clearing, so two NULLs ask to clear every
// mark.
int page_markBits(const char *pages, const char *change) {
  int bits;
  if (pages && !strcmp(pages, "even")) bits = MARK_EVEN;
  else if (pages && !strcmp(pages, "odd")) bits = MARK_ODD;
  else if (pages && !strcmp(pages, "current")) bits = MARK_CURRENT;
  else bits = MARK_ALL;
  if (change && !strcmp(change, "toggle")) bits |= MARK_TOGGLE;
  else if (change && !strcmp(change, "mark")) bits |= MARK_SET;
  else bits |= MARK_CLEAR;
  return bits;
}

char *page_makeSelection(const char *marks, int mode, int current) {
  if (!marks || !(mode & (PAGELIST_MARKED | PAGELIST_CURRENT))) return nullptr;
  char *copy = strdup(marks);
  if (!copy) return nullptr;
  if (mode & PAGELIST_MARKED) {
    if (strchr(copy, '*')) return copy;
    // With both mode bits set, a list without marks falls through to the current page.
    if (!(mode & PAGELIST_CURRENT)) {
      free(copy);
      return nullptr;
    }
  }
  size_t n = strlen(copy);
  if (current < 0 || static_cast<size_t>(current) >= n) {
    free(copy);
    return nullptr;
  }
  memset(copy, ' ', n);
  copy[current] = '*';
  return copy;
}

// The descending mapping is its own inverse: of 5 pages, 0 becomes 4 and 4 becomes 0.
int page_fileIndex(const struct document *doc, int display_index) {
  if (doc && doc->pageorder == ORDER_DESCEND) return doc->numpages - 1 - display_index;
  return display_index;
}

// Continues in the direction of the last move, forward if there was none. At either end it turns
// back: page 4 of 0 to 4, reached from 3, gives 3.
int page_aheadTarget(int shown, int before, int numpages) {
  if (numpages < 2 || shown < 0 || shown >= numpages) return -1;
  const int step = before > shown ? -1 : 1;
  const int target = shown + step;
  if (target >= 0 && target < numpages) return target;
  return shown - step;
}

char *page_tocText(const struct document *doc, int *entry_length) {
  *entry_length = 1;
  if (!doc || !doc->structured || doc->numpages < 1 || !doc->pages) return nullptr;
  const int n = doc->numpages;
  int width = 0;
  if (doc->labels_useful) {
    for (int i = 0; i < n; ++i)
      if (doc->pages[i].label) {
        int l = static_cast<int>(strlen(doc->pages[i].label));
        if (l > width) width = l;
      }
  } else {
    width = static_cast<int>(floor(log10(static_cast<double>(n)) + 1.0));
  }
  // Every line has the same length, so entry i starts at i * len.
  const int len = width + 1;
  const size_t total = static_cast<size_t>(n) * static_cast<size_t>(len);
  char *text = static_cast<char *>(malloc(total + 1));
  if (!text) return nullptr;
  char *p = text;
  for (int i = 0; i < n; ++i) {
    if (doc->labels_useful) {
      const char *label = doc->pages[page_fileIndex(doc, i)].label;
      // The size includes the terminator, which the next line overwrites; the last one needs the
      // extra byte allocated above.
      snprintf(p, static_cast<size_t>(len) + 1, "%*s\n", width, label ? label : "");
    } else {
      snprintf(p, static_cast<size_t>(len) + 1, "%*d\n", width, i + 1);
    }
    p += len;
  }
  // Replaces the last newline: 12 numbered pages give lines of 3 characters and a text of 35.
  text[total - 1] = '\0';
  *entry_length = len;
  return text;
}

// With a line height of 20, 50 becomes 30 and -50 becomes -30, while 15 stays 15.
int page_tocScrollDelta(int dy, int line_height) {
  if (dy > line_height) return dy - line_height;
  if (dy < -line_height) return dy + line_height;
  return dy;
}

float page_dragGain(int content, int view) {
  if (view < 1) view = 1;
  float m = 1.3f * static_cast<float>(content) / static_cast<float>(view);
  return m < 1.0f ? 1.0f : m;
}

float page_listDragGain(int content, int view, int line) {
  const float m = page_dragGain(content, view);
  float most = static_cast<float>(view - line);
  if (most < 1.0f) most = 1.0f;
  return m > most ? most : m;
}
