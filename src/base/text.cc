/*
 * text.cc: squeezing, shell words and command templates.
 */
#include "base/text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns C strings, null included, into cleaned, quoted or filled-in std::strings, each built in
// one pass from left to right. The cast in isSpace keeps bytes above 127 from reaching isspace as
// negative values. quote_filename and text_fillTemplate are thin forms of quoted_filename and
// text_expandTemplate, so a change to those two reaches both.
bool isSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string text_squeeze(const char *text) {
  std::string out;
  bool blank = false;
  for (const char *p = text ? text : ""; *p; ++p) {
    if (isSpace(*p)) {
      blank = true;
      continue;
    }
    // A blank is written only once another character follows, so "  a  b " becomes "a b" with
    // nothing to trim afterwards.
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += *p;
  }
  return out;
}

std::string text_squeezeLines(const char *text) {
  std::string out;
  const char *p = text ? text : "";
  while (*p) {
    const char *nl = strchr(p, '\n');
    const char *end = nl ? nl : p + strlen(p);
    const char *b = p, *e = end;
    while (b < e && isSpace(*b)) ++b;
    while (e > b && isSpace(e[-1])) --e;
    // The line break goes in front of each kept line but the first, so dropped lines leave no
    // break behind.
    if (e > b) {
      if (!out.empty()) out += '\n';
      out.append(b, static_cast<size_t>(e - b));
    }
    if (!nl) break;
    p = nl + 1;
  }
  return out;
}

std::string quoted_filename(const char *string) {
  if (!string) string = "";
  std::string out = "'";
  if (string[0] == '-') out += "./";
  for (const char *s = string; *s; ++s) {
    if (*s == '\'')
      out += "'\\''";
    else
      out += *s;
  }
  out += '\'';
  return out;
}

char *quote_filename(const char *string) {
  const std::string q = quoted_filename(string);
  char *out = static_cast<char *>(malloc(q.size() + 1));
  // When malloc fails the result is null.
  if (out) memcpy(out, q.c_str(), q.size() + 1);
  return out;
}

std::string text_expandTemplate(const char *templ, const TemplateField *fields, int nfields) {
  std::string out;
  std::vector<int> used(nfields > 0 ? static_cast<size_t>(nfields) : 0, 0);
  for (const char *p = templ ? templ : ""; *p;) {
    int hit = -1;
    for (int i = 0; i < nfields && hit < 0; ++i) {
      const TemplateField &f = fields[i];
      // A field that is used up is passed over, so a later field with the same key can take its
      // place.
      if (f.times >= 0 && used[i] >= f.times) continue;
      const size_t n = strlen(f.key);
      // An empty key would match without moving `p` and the loop would never end.
      if (n && !strncmp(p, f.key, n)) hit = i;
    }
    if (hit < 0) {
      out += *p++;
      continue;
    }
    ++used[hit];
    out += fields[hit].value ? fields[hit].value : "";
    p += strlen(fields[hit].key);
  }
  return out;
}

std::string text_fillTemplate(const char *templ, const char *value) {
  const TemplateField field = {"%s", value, -1};
  return text_expandTemplate(templ, &field, 1);
}
