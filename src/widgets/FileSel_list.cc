/*
 * FileSel_list.cc: drag history, speeds and steps of the list action.
 */
#include "widgets/FileSel_list.h"

#include <stdlib.h>
#include <string.h>

void FSDragStart(FSDragState *s, int x, int y, unsigned long t, int first_visible)
{
  s->moving = 1;
  s->scrolling = 0;
  s->posix = s->posiy = 0;
  s->posx[0] = s->firstposx = x;
  s->posy[0] = s->firstposy = y;
  s->to = t;
  s->startvisible = first_visible;
  s->childyp = 0;
}

void FSDragStop(FSDragState *s)
{
  s->moving = 0;
  s->scrolling = 0;
}

void FSDragFactors(const char *prop_text, const char *abs_text, double *prop, double *absf)
{
  double p = prop_text ? strtod(prop_text, NULL) : 1.0;
  double a = abs_text ? strtod(abs_text, NULL) : 0.0;
  /* The comparisons also turn a NaN into the lower limit. */
  if (!(p >= 0.0)) p = 0.0;
  if (p > 100.0) p = 100.0;
  if (!(a >= 0.0)) a = 0.0;
  if (a > 200.0) a = 200.0;
  *prop = p;
  *absf = a;
}

/* Adds one position to a history, restarting it on a reversal of
 * direction and keeping the newest FS_DRAG_HISTORY positions. */
static void restartIfReversed(int *pos, int *n, int v)
{
  if (*n > 0 && (long)(v - pos[*n]) * (long)(pos[*n] - pos[*n - 1]) < 0) {
    pos[0] = pos[*n];
    *n = 0;
  }
}

static void record(int *pos, int *n, int v)
{
  (*n)++;
  if (*n > FS_DRAG_HISTORY) {
    memmove(pos, pos + 1, FS_DRAG_HISTORY * sizeof(int));
    *n = FS_DRAG_HISTORY;
  }
  pos[*n] = v;
}

void FSDragMotion(FSDragState *s, int x, int y, unsigned long t, double prop, double absf,
                  int reverse, const FSDragGeometry *g, int first_visible, FSDragMove *m)
{
  memset(m, 0, sizeof *m);
  if (abs(x - s->firstposx) > 1 || abs(y - s->firstposy) > 1) s->scrolling = 1;
  if (!s->moving || g->clipw == 0 || g->cliph == 0) return;

  /* After a pause the speed is measured afresh. */
  if (t - s->to > 200) {
    if (s->posix > 0) {
      s->posx[0] = s->posx[s->posix];
      s->posix = 0;
    }
    if (s->posiy > 0) {
      s->posy[0] = s->posy[s->posiy];
      s->posiy = 0;
    }
  }
  restartIfReversed(s->posx, &s->posix, x);
  restartIfReversed(s->posy, &s->posiy, y);
  s->to = t;
  record(s->posx, &s->posix, x);
  record(s->posy, &s->posiy, y);

  int sx = (x - s->posx[0]) / s->posix;
  int sy = (y - s->posy[0]) / s->posiy;
  if (sx == 0 && sy == 0) return;
  if (reverse)
    sx = -sx;
  else
    sy = -sy;

  int childx = (int)(g->childx - sx * absf - prop * g->childw * sx / g->clipw);
  int childy = (int)(g->childy - sy * absf - prop * g->childh * sy / g->cliph);
  m->move_clip = 1;
  m->clip_x = childx;
  /* The list scrolls by whole entries; a step equal to the last one
   * would only repeat it. */
  if (childy != s->childyp) {
    s->childyp = childy;
    s->startvisible = first_visible;
    m->move_list = 1;
    m->list_start = first_visible;
    m->list_ydiff = childy;
  }
}

int FSPageStep(int child_y, int clip_height, int pointer_root_y, int middle_root_y)
{
  int page = abs(clip_height - 20);
  return pointer_root_y < middle_root_y ? child_y + page : child_y - page;
}

int FSScrollbarStep(int d, int line_height)
{
  if (d > line_height)
    d -= line_height;
  else if (d < -line_height)
    d += line_height;
  return d;
}

int FSThumbEntry(int entries, float top)
{
  float product = (float)entries * top;
  return (int)(product + 0.5);
}
