/*
 * FileSel_path.cc: path buffers, filter patterns, directory reading and
 * text helpers of the file selection widget.
 */
#include "widgets/FileSel_path.h"

#include "widgets/xaw.h"

#include <ctype.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

/* ---- path buffers ---- */

int savestrcpy(char *dst, const char *src)
{
  if (!src) src = "";
  // A null src is already "" here, so strlen is defined for every call and a null copies as an
  // empty string that fits.
  size_t n = strlen(src);
  int fits = n <= FS_PATH_MAXLEN;
  if (!fits) n = FS_PATH_MAXLEN;
  memcpy(dst, src, n);
  dst[n] = '\0';
  return fits;
}

int savestrcat(char *dst, const char *src)
{
  if (!src) src = "";
  size_t have = strlen(dst);
  size_t n = strlen(src);
  int fits = have + n <= FS_PATH_MAXLEN;
  // When dst is already full the length drops to 0, because the unsigned subtraction would
  // otherwise wrap to a huge count. With 250 characters in dst and 10 in src, n becomes 4 and the
  // terminator lands in byte 254, the last of the buffer.
  if (!fits) n = have < FS_PATH_MAXLEN ? FS_PATH_MAXLEN - have : 0;
  memcpy(dst + have, src, n);
  dst[have + n] = '\0';
  return fits;
}

void appendDirEndSeparator(char *s)
{
  size_t n = strlen(s);
  // The limit leaves room for two more bytes: at n = 253 the slash goes into byte 253 and the
  // terminator into byte 254.
  if (n == 0 || n > FS_PATH_BUFSIZE - 2 || s[n - 1] == '/') return;
  s[n] = '/';
  s[n + 1] = '\0';
}

int translateTildeInPath(char *s)
{
  if (s[0] != '~') return 1;
  const char *home = getenv("HOME");
  if (!home) return 1;
  char buf[FS_PATH_BUFSIZE];
  // The result is built in buf, since s + 1 is still being read and s must survive unchanged when
  // the expansion does not fit. With HOME "/home/u", "~/x" becomes "/home/u/x".
  if (!savestrcpy(buf, home) || !savestrcat(buf, s + 1)) return 0;
  strcpy(s, buf);
  return 1;
}

void SplitPath(const char *path, char *dir, char *file)
{
  const char *slash = strrchr(path, '/');
  if (!slash) {
    savestrcpy(dir, path);
    file[0] = '\0';
    return;
  }
  // The + 1 keeps the slash itself in dir: for "/a/b" the last slash is at index 2, so dir gets
  // the 3 bytes "/a/" and file gets "b".
  size_t n = (size_t)(slash - path) + 1;
  if (n > FS_PATH_MAXLEN) n = FS_PATH_MAXLEN;
  memcpy(dir, path, n);
  dir[n] = '\0';
  savestrcpy(file, slash + 1);
}

int CombineToPath(char *dst, const char *dir, const char *file)
{
  // Joining in a local buffer lets dst be the same array as dir or file.
  char buf[FS_PATH_BUFSIZE];
  int ok = savestrcpy(buf, dir) && savestrcat(buf, file);
  strcpy(dst, buf);
  return ok;
}

/* ---- the filter ---- */

char *FSPatternList(const char *text)
{
  if (!text) text = "";
  size_t n = strlen(text);
  /* At most one blank in front plus the text itself. */
  char *squeezed = XtMalloc((Cardinal)(n + 2));
  char *q = squeezed;
  // The added blank lets a "no " at the very start match " no " in the second pass. It also leaves
  // an empty pattern before the comma, so "no .*" becomes ",!.*": everything is included first,
  // then dot names are excluded.
  if (text[0] == 'n') *q++ = ' ';
  for (const char *p = text; *p;) {
    // The cast matters because isspace is undefined for negative values, which a plain char above
    // 0x7f may have.
    if (isspace((unsigned char)*p)) {
      while (*p && isspace((unsigned char)*p)) p++;
      *q++ = ' ';
    } else {
      *q++ = *p++;
    }
  }
  *q = '\0';

  /* " no " -> ",!" never makes the text longer. */
  char *result = XtMalloc((Cardinal)(strlen(squeezed) + 1));
  q = result;
  for (const char *p = squeezed; *p;) {
    if (strncmp(p, " no ", 4) == 0) {
      *q++ = ',';
      *q++ = '!';
      p += 4;
    } else {
      *q++ = (*p == ' ') ? ',' : *p;
      p++;
    }
  }
  *q = '\0';
  XtFree(squeezed);
  return result;
}

/* First occurrence of the len bytes at piece in s at or after s, or null. */
static const char *findPiece(const char *s, const char *piece, size_t len)
{
  // strncmp stops at the end of s, so a piece longer than the remaining name is rejected without
  // reading past the terminator.
  for (; *s; s++)
    if (strncmp(s, piece, len) == 0) return s;
  return NULL;
}

/* Matches name against one pattern of len bytes (no commas, no "!"). */
static int matchPattern(const char *name, const char *pat, size_t len)
{
  if (len == 0) return 1;
  const char *end = pat + len;
  // The pattern ends at len, not at a null byte, so the searches are bounded; otherwise a star in
  // a later pattern of the list would be found.
  const char *star = (const char *)memchr(pat, '*', len);
  size_t p0 = star ? (size_t)(star - pat) : len;
  if (!star) return strlen(name) == len && strncmp(name, pat, len) == 0;
  if (p0 && strncmp(name, pat, p0) != 0) return 0;

  /* Later pieces are searched from the start of the name, and the search
   * position stays at the start of each piece found. */
  const char *pos = name;
  const char *piece = star + 1;
  for (;;) {
    const char *next = (const char *)memchr(piece, '*', (size_t)(end - piece));
    const char *pend = next ? next : end;
    size_t plen = (size_t)(pend - piece);
    // Empty pieces come from "**" or a star at the end and constrain nothing. For "*.ps" and
    // "x.ps" the piece ".ps" is found at index 1, and found[3] is the terminator, so the last
    // piece ends the name.
    if (plen) {
      const char *found = findPiece(pos, piece, plen);
      if (!found) return 0;
      pos = found;
      if (!next && found[plen] != '\0') return 0;
    }
    if (!next) return 1;
    piece = next + 1;
  }
}

int strwild(const char *name, const char *patterns)
{
  if (!name) return 0;
  if (!patterns) return 1;
  int exclude = 0;
  int result = 0;
  const char *p = patterns;
  for (;;) {
    const char *comma = strchr(p, ',');
    size_t len = comma ? (size_t)(comma - p) : strlen(p);
    // exclude is not reset within the call, so the order of patterns counts. With "*.ps,!.*" the
    // name ".x.ps" first sets result to 1, then matches ".*" under exclusion and returns 0.
    if (len && *p == '!') {
      exclude = 1;
      p++;
      len--;
    }
    if (matchPattern(name, p, len)) {
      if (exclude) return 0;
      result = 1;
    }
    if (!comma) break;
    p = comma + 1;
  }
  return result;
}

/* ---- lists ---- */

void FSDirInit(FSDir *d, int slots)
{
  // slots must be at least 1, because the first slot receives the null pointer at once.
  d->entry = (char **)XtMalloc((Cardinal)(slots * sizeof(char *)));
  d->entry[0] = NULL;
  d->num_of_entries = 0;
}

void FSDirAdd(FSDir *d, int *alloc, const char *name)
{
  // One slot stays reserved for the closing null: with 4 slots and 3 entries the array grows to 8
  // before the fourth name is stored. *alloc must hold the real slot count and be at least 1,
  // since doubling 0 gains nothing.
  if (d->num_of_entries + 1 >= *alloc) {
    *alloc *= 2;
    d->entry = (char **)XtRealloc((char *)d->entry, (Cardinal)(*alloc * sizeof(char *)));
  }
  d->entry[d->num_of_entries++] = XtNewString(name);
  d->entry[d->num_of_entries] = NULL;
}

void FSDirClear(FSDir *d)
{
  for (int i = 0; i < d->num_of_entries; i++) XtFree(d->entry[i]);
  d->num_of_entries = 0;
  d->entry[0] = NULL;
}

void FSDirFree(FSDir *d)
{
  // The null pointer set below makes a second call do nothing. The list needs FSDirInit before it
  // is used again, as FSDirAdd and FSDirClear write through entry.
  if (!d->entry) return;
  FSDirClear(d);
  XtFree((char *)d->entry);
  d->entry = NULL;
}

static int FScompareEntries(const void *a, const void *b)
{
  // qsort passes pointers to the array slots, hence the extra dereference to reach the strings.
  return strcmp(*(char *const *)a, *(char *const *)b);
}

void FSDirSort(FSDir *d)
{
  if (d->num_of_entries > 1)
    qsort(d->entry, (size_t)d->num_of_entries, sizeof(char *), FScompareEntries);
}

void FSReadDirectory(DIR *dir, const char *patterns, FSDir *sub, int *sub_alloc,
                     FSDir *cur, int *cur_alloc)
{
  // The descriptor belongs to dir and must not be closed here.
  int fd = dirfd(dir);
  struct dirent *e;
  while ((e = readdir(dir)) != NULL) {
    const char *name = e->d_name;
    if (strcmp(name, ".") == 0) continue;
    struct stat st;
    // Flag 0 follows links. When the call fails, && stops before st is read, and the name is
    // treated as a non-directory.
    int is_dir = fstatat(fd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    // The patterns are not applied to entries that go into sub, so a filter such as "*.ps" still
    // leaves the visible subdirectories reachable.
    if (is_dir && (name[0] != '.' || strcmp(name, "..") == 0)) {
      FSDirAdd(sub, sub_alloc, name);
    } else if (!patterns || strwild(name, patterns)) {
      FSDirAdd(cur, cur_alloc, name);
    }
  }
  FSDirSort(sub);
  FSDirSort(cur);
}

void FSPathComponents(const char *dir, FSDir *top, int *top_alloc)
{
  FSDirClear(top);
  FSDirAdd(top, top_alloc, "/");
  const char *p = dir;
  while (*p) {
    while (*p == '/') p++;
    const char *end = strchr(p, '/');
    // A last name without a closing slash is dropped: "/usr/local" gives only "/" and "usr", so
    // callers end the directory with a separator to keep it.
    if (!end) break; /* a name must lie between two separators */
    size_t n = (size_t)(end - p);
    // The component is not terminated inside dir, so a temporary copy is made; FSDirAdd stores its
    // own copy and this one can be freed.
    char *name = XtMalloc((Cardinal)(n + 1));
    memcpy(name, p, n);
    name[n] = '\0';
    FSDirAdd(top, top_alloc, name);
    XtFree(name);
    p = end;
  }
}

/* ---- text ---- */

char *FSNormalizeMenu(const char *desc)
{
  if (!desc) desc = "";
  // Each step writes at most as many characters as it reads, so the input length is enough.
  char *out = XtMalloc((Cardinal)(strlen(desc) + 1));
  char *q = out;
  int line_start = 1;
  const char *p = desc;
  while (*p) {
    if (!isspace((unsigned char)*p)) {
      *q++ = *p++;
      line_start = 0;
      continue;
    }
    if (line_start) {
      p++;
      continue;
    }
    // The whole run is consumed before deciding what replaces it: "a \n\n b" becomes "a\nb", while
    // "a \tb" keeps only the tab. A run that reaches the end of the text writes nothing.
    int newline = 0;
    while (*p && isspace((unsigned char)*p)) {
      if (*p == '\n') newline = 1;
      p++;
    }
    if (!*p) break; /* white space at the end of the text */
    if (newline) {
      *q++ = '\n';
      line_start = 1;
    } else {
      *q++ = p[-1];
    }
  }
  *q = '\0';
  return out;
}

char *FSDisplayName(const char *name)
{
  // This pass reserves 4 bytes for every control character, the size of an octal escape; the
  // two-character escapes leave some of it unused.
  size_t n = 0;
  for (const unsigned char *p = (const unsigned char *)name; *p; p++)
    n += (*p < 0x20 || *p == 0x7f) ? 4 : 1;
  char *out = XtMalloc((Cardinal)(n + 1));
  char *q = out;
  for (const unsigned char *p = (const unsigned char *)name; *p; p++) {
    // Going through unsigned char keeps bytes from 0x80 up out of the control range, so they are
    // copied as they are. The octal form takes three bits per digit: 0x1b is written as \033.
    unsigned c = *p;
    if (c >= 0x20 && c != 0x7f) {
      *q++ = (char)c;
    } else if (c == '\n' || c == '\t' || c == '\r') {
      *q++ = '\\';
      *q++ = c == '\n' ? 'n' : c == '\t' ? 't' : 'r';
    } else {
      *q++ = '\\';
      *q++ = (char)('0' + ((c >> 6) & 7));
      *q++ = (char)('0' + ((c >> 3) & 7));
      *q++ = (char)('0' + (c & 7));
    }
  }
  *q = '\0';
  return out;
}

void FSListText(const FSDir *d, char **label, char **marks)
{
  int n = d->num_of_entries;
  // The extra slot keeps the request above zero bytes for an empty list.
  char **shown = (char **)XtMalloc((Cardinal)((n + 1) * sizeof(char *)));
  size_t len = 0;
  for (int i = 0; i < n; i++) {
    shown[i] = FSDisplayName(d->entry[i]);
    // The 1 is for the newline after each name. Escaped names hold no newline of their own, so
    // line i of the label is entry i and belongs to marks[i].
    len += strlen(shown[i]) + 1;
  }
  char *text = XtMalloc((Cardinal)(len + 1));
  char *q = text;
  for (int i = 0; i < n; i++) {
    size_t l = strlen(shown[i]);
    memcpy(q, shown[i], l);
    q += l;
    *q++ = '\n';
    XtFree(shown[i]);
  }
  *q = '\0';
  XtFree((char *)shown);
  char *m = XtMalloc((Cardinal)(n + 1));
  memset(m, ' ', (size_t)n);
  m[n] = '\0';
  *label = text;
  *marks = m;
}
