/*
 * Aaa_lex.h: the scanner of the layout language.
 *
 * Tokens: the punctuation { } < > ( ) = $, the operators + - * / and the
 * two uses of %, orders "[n]", unsigned decimal numbers, the keywords
 * "|h", "|v", "|width" and "|height" (white space allowed after the bar)
 * and names.  Blanks, tabs and newlines separate tokens; any other stray
 * character is reported and skipped.
 */
#ifndef ZQ_WIDGETS_AAA_LEX_H
#define ZQ_WIDGETS_AAA_LEX_H

#include "widgets/Aaa_intern.h"
#include "Aaa_bison.hh"

/* Longest name, number, order or keyword word; one more is an error. */
#define AAA_MAXLEN 19

/*
 * layout_lex: reads the next token from state->from, storing its start in
 * state->oldfrom and its value (operator, number, order, quark) in *lvalp.
 * Returns the token, 0 at the end of the string, -1 after a lexical error
 * (already reported through layout_scan_error; the parser takes it for
 * the end of the string).  Numbers saturate at INT_MAX, orders at
 * AAA_ORDER_MAX_WRITTEN.
 */
int layout_lex(LAYOUT_STYPE *lvalp, LayoutConverterStruct *state);

#endif
