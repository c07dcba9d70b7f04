// The list of where documents were left, read from arbitrary text: the
// parser never fails on its own output, what it accepts is written back
// to text it reads the same way, and every name survives escaping.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "viewer/last_read.h"

#define CHECK(c) \
  do {           \
    if (!(c)) __builtin_trap(); \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);

  // Any bytes but NUL (which no file name holds) come back unchanged.
  std::string name;
  const bool has_nul = text.find('\0') != std::string::npos;
  CHECK(last_read_unescape(last_read_escape(text), &name) == !has_nul);
  CHECK(has_nul || name == text);

  std::vector<LastReadEntry> entries;
  if (!last_read_parse(text, &entries)) {
    CHECK(entries.empty());
    return 0;
  }
  CHECK(entries.size() <= LAST_READ_MAX_ENTRIES);
  const std::string again = last_read_format(entries);
  std::vector<LastReadEntry> back;
  CHECK(last_read_parse(again, &back));
  CHECK(back.size() == entries.size());
  for (size_t i = 0; i < back.size(); ++i) {
    CHECK(back[i].path == entries[i].path);
    CHECK(back[i].size == entries[i].size);
    CHECK(back[i].mtime_sec == entries[i].mtime_sec);
    CHECK(back[i].mtime_nsec == entries[i].mtime_nsec);
    CHECK(back[i].view.page == entries[i].view.page);
    CHECK(back[i].view.scale == entries[i].view.scale);
    CHECK(back[i].view.ascale == entries[i].view.ascale);
    CHECK(back[i].view.orientation == entries[i].view.orientation);
    CHECK(back[i].view.orientation_auto == entries[i].view.orientation_auto);
  }
  CHECK(last_read_format(back) == again);
  return 0;
}
