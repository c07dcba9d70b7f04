// Fuzzes the text handling of the file selection widget: the filter text
// turned into a pattern list and matched, menu descriptions, names shown
// in the lists and the path buffers.  Input: a filter text, a NUL, a name.
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <ctype.h>
#include <string>

#include "widgets/FileSel_path.h"
#include "widgets/xaw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string in(reinterpret_cast<const char *>(data), size);
  size_t nul = in.find('\0');
  std::string filter = in.substr(0, nul);
  std::string name = nul == std::string::npos ? "" : in.substr(nul + 1);
  name = name.substr(0, name.find('\0'));

  char *patterns = FSPatternList(filter.c_str());
  for (const char *p = patterns; *p; p++)
    if (isspace((unsigned char)*p)) __builtin_trap();  // blanks became commas
  (void)strwild(name.c_str(), patterns);
  (void)strwild(name.c_str(), filter.c_str());
  if (!strwild(name.c_str(), "")) __builtin_trap();
  XtFree(patterns);

  char *menu = FSNormalizeMenu(filter.c_str());
  size_t n = strlen(menu);
  if (n && (isspace((unsigned char)menu[0]) || isspace((unsigned char)menu[n - 1])))
    __builtin_trap();
  if (strstr(menu, "\n\n")) __builtin_trap();
  XtFree(menu);

  char *shown = FSDisplayName(name.c_str());
  for (const char *p = shown; *p; p++)
    if ((unsigned char)*p < 0x20) __builtin_trap();
  XtFree(shown);

  char buf[FS_PATH_BUFSIZE], dir[FS_PATH_BUFSIZE], file[FS_PATH_BUFSIZE];
  int fits = savestrcpy(buf, name.c_str());
  if (fits != (name.size() <= FS_PATH_MAXLEN)) __builtin_trap();
  translateTildeInPath(buf);
  appendDirEndSeparator(buf);
  if (strlen(buf) > FS_PATH_MAXLEN) __builtin_trap();
  SplitPath(buf, dir, file);
  CombineToPath(buf, dir, file);
  return 0;
}
