/*
 * Aaa_lex.cc: hand-written scanner of the layout language.  Written by
 * hand so that every error report points exactly at the token start and
 * the keyword rules ("|" word, "%" word) stay simple.
 */
#include "widgets/Aaa_lex.h"

#include <limits.h>
#include <string.h>

// These tests compare plain ASCII ranges and ignore the locale. None of them accepts '\0', so the
// scan loops built on them stop at the end of the string without a length check.
static bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n'; }
static bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool is_digit(char c) { return c >= '0' && c <= '9'; }
static bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_'; }

/* Reads the decimal digits at p (n of them), saturating at `limit`. */
static int read_number(const char *p, size_t n, int limit) {
  // Both callers pass a limit no larger than INT_MAX, so v * 10 + 9 fits in a long long before the
  // limit test stops the loop. With limit 99999, "100000" reaches 10000 after five digits, then
  // 100000, and returns 99999. With n == 0 the result is 0.
  long long v = 0;
  for (size_t i = 0; i < n; i++) {
    v = v * 10 + (p[i] - '0');
    if (v > limit) return limit;
  }
  return (int)v;
}

/* Ends the scan after a lexical error: the parser sees the end next. */
static int scan_failed(LayoutConverterStruct *state, const char *message) {
  layout_scan_error(message, state);
  // Parks the scan position on the terminating '\0', so a further call returns 0 instead of
  // resuming inside the bad token.
  state->from += strlen(state->from);
  return -1;
}

static int too_long(LayoutConverterStruct *state) {
  maxlen_exceeded(state);
  state->from += strlen(state->from);
  return -1;
}

int layout_lex(LAYOUT_STYPE *lvalp, LayoutConverterStruct *state) {
  for (;;) {
    while (is_white(*state->from)) state->from++;
    // Set after the blanks are skipped and before anything is consumed, because the error reporter
    // puts its caret under oldfrom.
    state->oldfrom = state->from;
    const char *p = state->from;
    char c = *p;
    switch (c) {
      case '\0':
        // The position does not move past the '\0', so calling again at the end gives 0 again.
        return 0;
      case '{':
        state->from++;
        return TOK_OC;
      case '}':
        state->from++;
        return TOK_CC;
      case '<':
        state->from++;
        return TOK_OA;
      case '>':
        state->from++;
        return TOK_CA;
      case '(':
        state->from++;
        return TOK_OP;
      case ')':
        state->from++;
        return TOK_CP;
      case '=':
        state->from++;
        return TOK_EQUAL;
      case '$':
        state->from++;
        return TOK_DOLLAR;
      case '+':
        state->from++;
        lvalp->oval = Plus;
        return TOK_PLUS;
      case '-':
        state->from++;
        lvalp->oval = Minus;
        return TOK_MINUS;
      case '*':
        state->from++;
        lvalp->oval = Times;
        return TOK_TIMES;
      case '/':
        state->from++;
        lvalp->oval = Divide;
        return TOK_DIVIDE;
      case '%': {
        /* "% of" (white space allowed) is the binary operator; the word is
         * read only to compare it, so "%offset" is a postfix % and "offset" */
        const char *q = p + 1;
        while (is_white(*q)) q++;
        const char *w = q;
        while (is_letter(*q)) q++;
        lvalp->oval = Percent;
        // Letters alone make up the word, so "%of2" gives this operator and then the number 2. In
        // "%offset" the word has six letters, the test fails, and scanning resumes right after the
        // '%'.
        if (q - w == 2 && w[0] == 'o' && w[1] == 'f') {
          state->from = q;
          return TOK_PERCENTOF;
        }
        state->from = p + 1;
        return TOK_PERCENT;
      }
      case '[': {
        const char *q = p + 1;
        while (is_digit(*q)) q++;
        size_t n = (size_t)(q - (p + 1));
        if (n > AAA_MAXLEN) return too_long(state);
        // Digits must fill the brackets completely: "[ 1]" and "[-1]" stop here. "[]" passes, and
        // its order is 0.
        if (*q != ']') return scan_failed(state, "No match.");
        lvalp->ival = read_number(p + 1, n, AAA_ORDER_MAX_WRITTEN);
        state->from = q + 1;
        return TOK_ORDER;
      }
      case '|': {
        const char *q = p + 1;
        while (is_white(*q)) q++;
        const char *w = q;
        while (is_letter(*q)) q++;
        size_t n = (size_t)(q - w);
        if (n == 0) return scan_failed(state, "Missing keyword.");
        if (n > AAA_MAXLEN) return too_long(state);
        state->from = q;
        // The length is compared as well as the letters, so "|hx" is not taken for "|h".
        if (n == 1 && w[0] == 'h') return TOK_HORIZONTAL;
        if (n == 1 && w[0] == 'v') return TOK_VERTICAL;
        if (n == 5 && strncmp(w, "width", 5) == 0) return TOK_WIDTH;
        if (n == 6 && strncmp(w, "height", 6) == 0) return TOK_HEIGHT;
        return scan_failed(state, "Unrecognized keyword.");
      }
      default:
        break;
    }
    if (is_digit(c)) {
      const char *q = p;
      while (is_digit(*q)) q++;
      size_t n = (size_t)(q - p);
      if (n > AAA_MAXLEN) return too_long(state);
      lvalp->ival = read_number(p, n, INT_MAX);
      state->from = q;
      return TOK_NUMBER;
    }
    if (is_letter(c) || c == '_') {
      const char *q = p;
      while (is_name_char(*q)) q++;
      size_t n = (size_t)(q - p);
      // This bound also protects the copy below: at most 19 characters plus the terminator fit the
      // 20 bytes of word.
      if (n > AAA_MAXLEN) return too_long(state);
      char word[AAA_MAXLEN + 1];
      memcpy(word, p, n);
      word[n] = '\0';
      // Equal names give equal quarks, so a use and its definition can be matched by comparing
      // integers. Xrm keeps its own copy of the string, so the local buffer may go.
      lvalp->qval = XrmStringToQuark(word);
      state->from = q;
      return TOK_NAME;
    }
    layout_scan_error("Ignoring character.", state);
    state->from++;
  }
}
