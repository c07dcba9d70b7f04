/*
 * text.h: the text helpers every layer shares: white-space squeezing,
 * file names as shell words and command templates.
 */
#ifndef ZQ_BASE_TEXT_H
#define ZQ_BASE_TEXT_H

#include <string>

/*
 * text_squeeze(text):
 * `text` without leading and trailing white space, every inner run of
 * white space one blank.  Null gives "".
 * text_squeezeLines(text):
 * Every line trimmed at both ends, empty lines dropped, the line breaks
 * between the remaining lines kept, no white space at the end.  Null
 * gives "".
 */
std::string text_squeeze(const char *text);
std::string text_squeezeLines(const char *text);

/*
 * quote_filename(string):
 * `string` as one word for "sh": in single quotes, each "'" written as
 * '\'', and "./" put in front of a name starting with "-" so that no
 * command takes it for an option.  Null is the empty word "''".  A new
 * string (free).
 * quoted_filename(string): the same as a std::string.
 */
char *quote_filename(const char *string);
std::string quoted_filename(const char *string);

/*
 * A place holder of a command template: the text `key` (e.g. "%s") is
 * replaced by `value`, at most `times` times (-1: every time).
 */
struct TemplateField {
  const char *key;
  const char *value;
  int times;
};

/*
 * text_expandTemplate(templ, fields, nfields):
 * `templ` read once from left to right; where the text of a field's key
 * starts and the field may still be used, the first such field in the
 * list puts in its value (null gives "") and the scan goes on after the
 * key.  Everything else, "%" included, is copied as it stands: a value
 * is never read again as a template.  Null `templ` gives "".
 */
std::string text_expandTemplate(const char *templ, const TemplateField *fields, int nfields);

/* text_fillTemplate(templ, value): every "%s" of `templ` replaced by `value`. */
std::string text_fillTemplate(const char *templ, const char *value);

#endif
