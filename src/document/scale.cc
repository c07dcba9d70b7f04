/*
 * scale.cc: the program's list of scales.
 */
#include "document/scale.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "base/text.h"
#include "base/secscanf.h"
#include "document/media.h"
#include "document/ps_io.h"

namespace {

// A request for zero bytes becomes one byte, since malloc(0) may return null, which would be taken
// for exhausted memory.
void *xmalloc(size_t n) {
  void *p = malloc(n ? n : 1);
  if (!p) ps_dynMemExhaust();
  return p;
}

// The record holds its own copy of the name, so scale_parseScales can pass its stack buffer.
Scale newScale(const char *name, float value, int is_base, int is_center) {
  Scale s = (Scale)xmalloc(sizeof(ScaleStruct));
  s->name = strdup(name);
  if (!s->name) ps_dynMemExhaust();
  s->scale = value;
  s->is_base = is_base;
  s->is_center = is_center;
  return s;
}

/* Sort key: base entries first (in their order), then by value. */
bool comesBefore(const Scale a, const Scale b) {
  // Two base entries compare as equal in both directions, which leaves their order to the stable
  // sort.
  if (a->is_base || b->is_base) return a->is_base && !b->is_base;
  return a->scale < b->scale;
}

}  // namespace

Scale *scale_parseScales(const char *s) {
  std::string squeezed = text_squeezeLines(s);
  char *text = &squeezed[0];
  size_t lines = 1;
  for (const char *p = text; *p; p++)
    if (*p == '\n') lines++;
  // Room for one entry per line, the two default entries and the closing null pointer.
  Scale *list = (Scale *)xmalloc((lines + 3) * sizeof(Scale));
  int n = 0;
  bool have_center = false, have_base = false;
  for (char *line = text; line && *line;) {
    char *eol = strchr(line, '\n');
    if (eol) *eol = '\0';
    if (*line != '#' && *line != '!') {
      char name[50], kind[50];
      float value;
      kind[0] = '\0';
      int got = sec_sscanf(line, " %[^,] , %f , %[^,] ", name, sizeof name, &value, kind,
                           sizeof kind);
      // The kind may be missing, so two fields are enough. The limit lies just under
      // SCALE_FIT_HEIGHT, -3, and a NaN must stay out because comesBefore could not order it.
      if (got >= 2 && std::isfinite(value) && value >= -3.1f) {
        int is_base = 0;
        if (got >= 3) {
          if (strcasecmp(kind, "screen") == 0)
            is_base = SCALE_IS_SCREEN;
          else if (strcasecmp(kind, "pixel") == 0)
            is_base = SCALE_IS_PIXEL;
        }
        // An area factor of 4 is stored as a length factor of 2; zero and negative values are
        // codes and are kept as read.
        float stored = value > 0 ? sqrtf(value) : value;
        int is_center = !is_base && value == 1.0f;
        have_center = have_center || is_center;
        have_base = have_base || is_base;
        list[n++] = newScale(name, stored, is_base, is_center);
      }
    }
    line = eol ? eol + 1 : nullptr;
  }
  // The defaults go in before the sort, so they end up in their proper places.
  if (!have_center) list[n++] = newScale("1.000", 1.0f, 0, 1);
  if (!have_base) list[n++] = newScale("Natural size", 1.0f, SCALE_IS_SCREEN, 0);
  std::stable_sort(list, list + n, comesBefore);
  list[n] = nullptr;
  return list;
}

void scale_freeScales(Scale *scales) {
  if (!scales) return;
  for (Scale *s = scales; *s; s++) {
    free((*s)->name);
    free(*s);
  }
  free(scales);
}

int scale_checkScaleNum(Scale *scales, int s) {
  if (!scales) return -1;
  int flags = s & 0xF00;
  // For s = 0x902 the flags are relative and negative, the number is 2, and the step becomes -2.
  long num = s & ~0xF00;
  if (flags & SCALE_NEGATIVE) num = -num;
  int count = 0;
  while (scales[count]) count++;
  long i;
  if (flags & SCALE_RELATIVE) {
    int center = -1;
    for (int k = 0; k < count; k++)
      if (scales[k]->is_center) {
        center = k;
        break;
      }
    if (center < 0) return -1;
    long target = center + num;
    if (target < 0) target = 0;
    // The walk down stops above the base entries: with one base entry at 0, the center at 2 and a
    // step of -5, target is 0 but i ends at 1.
    i = center;
    while (i > target && !scales[i - 1]->is_base) i--;
    while (i < target && i + 1 < count) i++;
  } else {
    if (num < 0 || num >= count) return -1;
    i = num;
  }
  bool base = scales[i]->is_base != 0;
  // SCALE_BASE must agree with the kind of entry found; SCALE_MAGNIFICATION in s is not looked at.
  if (((flags & SCALE_BASE) != 0) != base) return -1;
  return (int)i | (base ? SCALE_BASE : SCALE_MAGNIFICATION);
}

int scale_parseScreenSize(const char *value, int *widthP, int *heightP) {
  if (!value) return 0;
  long long w, h;
  if (sec_sscanf(value, " %lld x %lld ", &w, &h) != 2) return 0;
  // The upper bound also makes the narrowing to int lossless.
  if (w < 1 || h < 1 || w > 100000 || h > 100000) return 0;
  *widthP = (int)w;
  *heightP = (int)h;
  return 1;
}

void scale_screenResourceName(const char *display_name, const char *ssh_client,
                              const char *hostname, char *name, int size) {
  if (!name || size <= 0) return;
  name[0] = '\0';
  if (!display_name) display_name = "";
  char host[256];
  // The last colon separates the display number, because the host part may itself end in a colon.
  const char *colon = strrchr(display_name, ':');
  size_t hl = colon ? (size_t)(colon - display_name) : strlen(display_name);
  if (hl >= sizeof host) hl = sizeof host - 1;
  memcpy(host, display_name, hl);
  host[hl] = '\0';
  if (hl > 0 && host[hl - 1] == ':') host[--hl] = '\0'; /* "host::d" */
  long d = 0, scr = 0;
  if (colon) {
    const char *p = colon + 1;
    char *end;
    // With nothing between colon and dot, as in ":.1", the display stays 0 and the screen is 1.
    if (*p == '.') {
      scr = strtol(p + 1, &end, 10);
    } else {
      d = strtol(p, &end, 10);
      if (*end == '.') scr = strtol(end + 1, &end, 10);
    }
    if (d < 0 || d > 99999) d = 0;
    if (scr < 0 || scr > 99999) scr = 0;
  }
  auto local = [](const char *h) { return !*h || !strcmp(h, "unix") || !strcmp(h, "localhost"); };
  if (local(host) && ssh_client && *ssh_client) {
    size_t k = 0;
    // Only the first word, the client's address, is taken. Its dots must go, or the cut at the
    // last dot below would drop the end of the address.
    while (ssh_client[k] && !isspace((unsigned char)ssh_client[k]) && k < sizeof host - 1) {
      host[k] = ssh_client[k] == '.' ? '-' : ssh_client[k];
      k++;
    }
    host[k] = '\0';
  }
  // A client address that is the loopback one means this machine, so the local host name is used
  // instead.
  if (local(host) || !strcmp(host, "127-0-0-1")) {
    snprintf(host, sizeof host, "%s", hostname ? hostname : "");
  }
  if (char *dot = strrchr(host, '.')) *dot = '\0';
  // name was emptied at the start, so this return reports that no host is known.
  if (!*host) return;
  snprintf(name, (size_t)size, "screenSize_%s_%ld_%ld", host, d, scr);
}
