/*
 * zq_icon_xpm.cc: writes the window icon as an XPM picture for desktops.
 *
 * Run at build time.  The picture is the program's own 50 x 50 icon
 * bitmap: set bits black, the background that the outline encloses white
 * (the paper), everything reachable from the border transparent.
 */
#include <cstdio>
#include <vector>

#include "settings/zq_icon.xbm"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT.xpm\n", argv[0]);
    return 1;
  }
  const int w = ZQ_width, h = ZQ_height, row = (w + 7) / 8;
  auto set = [&](int x, int y) { return (ZQ_bits[y * row + x / 8] >> (x % 8)) & 1; };

  // 0 paper, 1 ink, 2 outside.
  std::vector<int> kind(static_cast<size_t>(w * h), 0);
  std::vector<int> todo;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (set(x, y)) kind[static_cast<size_t>(y * w + x)] = 1;
      else if (x == 0 || y == 0 || x == w - 1 || y == h - 1) todo.push_back(y * w + x);
    }
  while (!todo.empty()) {
    int p = todo.back();
    todo.pop_back();
    if (kind[static_cast<size_t>(p)] != 0) continue;
    kind[static_cast<size_t>(p)] = 2;
    int x = p % w, y = p / w;
    if (x > 0) todo.push_back(p - 1);
    if (x < w - 1) todo.push_back(p + 1);
    if (y > 0) todo.push_back(p - w);
    if (y < h - 1) todo.push_back(p + w);
  }

  FILE *f = fopen(argv[1], "w");
  if (!f) {
    perror(argv[1]);
    return 1;
  }
  fprintf(f, "/* XPM */\nstatic char *zq[] = {\n\"%d %d 3 1\",\n", w, h);
  fprintf(f, "\"  c None\",\n\". c #FFFFFF\",\n\"# c #000000\",\n");
  for (int y = 0; y < h; ++y) {
    fputc('"', f);
    for (int x = 0; x < w; ++x) fputc(" .#"[kind[static_cast<size_t>(y * w + x)] == 2 ? 0
                                            : kind[static_cast<size_t>(y * w + x)] == 1 ? 2 : 1],
                                      f);
    fprintf(f, "\"%s\n", y == h - 1 ? "" : ",");
  }
  fprintf(f, "};\n");
  return fclose(f) == 0 ? 0 : 1;
}
