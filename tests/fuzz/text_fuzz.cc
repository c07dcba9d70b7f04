// The text extraction parser and the search over arbitrary bytes: the
// same pages whatever the split of the stream, one box per character,
// boxes ordered, and the search and rectangle helpers stay inside the
// page.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "document/text.h"

#define CHECK(c)                \
  do {                          \
    if (!(c)) __builtin_trap(); \
  } while (0)

static std::vector<TextPage> parse(const uint8_t *data, size_t size, size_t piece) {
  TextParser p(792);
  for (size_t i = 0; i < size; i += piece)
    p.feed(reinterpret_cast<const char *>(data) + i, piece < size - i ? piece : size - i);
  p.finish();
  std::vector<TextPage> out;
  while (p.hasPage()) out.push_back(p.takePage());
  CHECK(p.pagesCompleted() == out.size());
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  std::vector<TextPage> whole = parse(data, size, size);
  std::vector<TextPage> bits = parse(data, size, 1 + data[0] % 7);
  CHECK(whole.size() == bits.size());
  for (size_t i = 0; i < whole.size(); i++) {
    const TextPage &p = whole[i];
    CHECK(p.text == bits[i].text);
    CHECK(p.boxes.size() == p.text.size());
    for (const TextBox &b : p.boxes) CHECK(b.x0 <= b.x1 && b.y0 <= b.y1);
    // A needle taken from the page itself is found there.
    if (!p.text.empty()) {
      size_t at = data[size - 1] % p.text.size();
      size_t len = 1 + (data[0] % 4);
      std::u32string needle = p.text.substr(at, len);
      std::vector<size_t> found = text_findAll(p, needle, (data[0] & 1) != 0);
      if (!(data[0] & 1)) CHECK(!found.empty());
      for (size_t f : found) {
        CHECK(f + needle.size() <= p.text.size());
        for (const TextBox &b : text_matchBoxes(p, f, needle.size()))
          CHECK(b.x0 <= b.x1 && b.y0 <= b.y1);
      }
      TextBox all{-1e9f, -1e9f, 1e9f, 1e9f};
      std::string text = text_inBox(p, all);
      CHECK(text_decode(text).size() <= 2 * p.text.size());
    }
  }
  std::string s(reinterpret_cast<const char *>(data), size);
  std::u32string d = text_decode(s);
  CHECK(d.size() <= s.size());
  (void)text_hasUpper(d);
  (void)text_utf8(d);
  return 0;
}
