/*
 * VlistWheel.cc: scrolling a list by whole lines.
 */
#include "widgets/VlistWheel.h"

#include <stdlib.h>

#include "widgets/Vlist.h"
#include "widgets/VlistP.h"

// Turns a signed line count into a new first visible entry. The arithmetic stands apart from the
// widget; the scrolling function feeds it the widget's metrics and sets the result only when it
// differs.
int VlistComputeLineScroll(int first, int lines, int entries, int fit)
{
  if (entries <= 0 || lines == 0) return first;
  long last_first = (long)entries - (fit > 0 ? fit : 1);
  if (last_first < 0) last_first = 0;
  long target = (long)first + lines;
  if (lines > 0) {
    // With 10 entries and 4 fitting the limit is 6: +3 from 5 gives 6, but from 8 the view stays
    // at 8.
    if (target > last_first) target = last_first;
    if (target < first) target = first;
  } else {
    if (target < 0) target = 0;
    if (target > first) target = first;
  }
  return (int)target;
}

void VlistScrollLines(Widget w, int lines, int height)
{
  VlistWidget vw = (VlistWidget)w;
  const int ydelta = vw->vlist.ydelta;
  // Guards the division below against a zero line height.
  if (ydelta <= 0) return;
  const int fit = (height - vw->label.label_y) / ydelta;
  const int first = VlistGetFirstVisible(w);
  const int target = VlistComputeLineScroll(first, lines, VlistEntries(w), fit);
  if (target != first) VlistSetFirstVisible(w, target);
}

int VlistLineCount(const char *param)
{
  if (!param) return 1;
  // Text without a leading number parses as 0 and so counts as 1.
  const long n = strtol(param, nullptr, 10);
  return n > 0 && n < 100000 ? (int)n : 1;
}
