/*
 * media.cc: the program's paper size list.
 */
#include "document/media.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "base/secscanf.h"
#include "document/ps_io.h"

// Builds and frees the list of paper sizes that the document queries choose from.
// media_parseMedias turns the setting's text into a null-terminated array whose records and names
// are separate allocations, and media_freeMedias releases exactly that shape. The pointer here
// starts as null, which readers must take as an empty list.
Media *zq_medias = nullptr;

namespace {

void *xmalloc(size_t n) {
  void *p = malloc(n ? n : 1);
  if (!p) ps_dynMemExhaust();
  return p;
}

char *xstrdup(const char *s) {
  char *p = strdup(s);
  if (!p) ps_dynMemExhaust();
  return p;
}

Media newMedia(const char *name, int width, int height, int used) {
  Media m = (Media)xmalloc(sizeof(struct documentmedia));
  m->name = xstrdup(name);
  m->width = width;
  m->height = height;
  m->used = used;
  return m;
}

}  // namespace

Media *media_parseMedias(const char *s) {
  // A private copy that the loop cuts into lines in place; newMedia duplicates the names, so the
  // list outlives it.
  std::string squeezed = text_squeezeLines(s);
  char *text = &squeezed[0];
  size_t lines = 1;
  for (const char *p = text; *p; p++)
    if (*p == '\n') lines++;
  /* "BBox", one per line, the fallback and the terminator. */
  Media *list = (Media *)xmalloc((lines + 3) * sizeof(Media));
  int n = 0;
  list[n++] = newMedia("BBox", 0, 0, 1);
  int papers = 0, used = 0;
  for (char *line = text; line && *line;) {
    char *eol = strchr(line, '\n');
    if (eol) *eol = '\0';
    int is_used = 1;
    if (*line == '#' || *line == '!') {
      is_used = 0;
      while (*line == '#' || *line == '!') line++;
    }
    char name[100];
    long long w = 0, h = 0;
    // The upper limit also keeps the casts to int exact. A line that fails is dropped and takes no
    // slot.
    if (sec_sscanf(line, " %[^,] , %lld %lld ", name, sizeof name, &w, &h) == 3 && w > 0 &&
        h > 0 && w <= 1000000 && h <= 1000000) {
      list[n++] = newMedia(name, (int)w, (int)h, is_used);
      papers++;
      used += is_used;
    }
    line = eol ? eol + 1 : nullptr;
  }
  if (papers == 0) {
    list[n++] = newMedia("A4", 595, 842, 1);
    used = 1;
  }
  // Entry 1 exists by now, since the fallback above has supplied a paper if the text gave none.
  if (used == 0) list[1]->used = 1;
  list[n] = nullptr;
  return list;
}

void media_freeMedias(Media *medias) {
  if (!medias) return;
  for (Media *m = medias; *m; m++) {
    free((*m)->name);
    free(*m);
  }
  free(medias);
}

int media_numMedias(Media *medias) {
  int n = 0;
  if (medias)
    while (medias[n]) n++;
  return n;
}
