/*
 * secscanf.h: a bounded variant of sscanf.
 *
 * Free of X.  Used on document text, which is never trusted: no string
 * conversion writes past the buffer it was given.
 */
#ifndef ZQ_CONFIG_SECSCANF_H
#define ZQ_CONFIG_SECSCANF_H

#include <cstddef>

/*
 * sec_sscanf(input, format, ...):
 * Reads values from the NUL-terminated `input` as `format` says, like
 * sscanf, with these differences:
 *
 *  - "%s", "%c" and "%[set]" take two arguments: a char buffer and its size
 *    as a size_t (pass sizeof buf, or cast).  At most size - 1 characters
 *    are stored and a NUL put behind them ("%c": at most size characters,
 *    no NUL).  A size of 0 stores nothing, but the conversion still
 *    matches and counts.
 *  - With the "a" flag ("%as", "%a[...]", "%ac") a malloc'd copy of the
 *    matched text is stored through a char ** instead (one argument); the
 *    caller frees it.
 *  - Numbers ignore the field width.  Size modifiers: "h" short, "l" long
 *    (double for floating point), "ll", "L" or "q" long long (long double
 *    for floating point).  "%d"/"%i" store signed values, "%o", "%u",
 *    "%x", "%X" unsigned ones, "%p" a void *, "%e", "%f", "%g", "%E" a
 *    float unless modified.
 *  - "%%" and "%n" are not supported; they, an unknown conversion or a
 *    modifier that does not fit the conversion end scanning.
 *
 * Returns the number of conversions stored ("*" conversions do not count),
 * or -1 when the input ended, or a conversion matched nothing, before any
 * conversion was stored.  An allocation failure for "a" ends scanning.
 */
int sec_sscanf(const char *input, const char *format, ...);

#endif
