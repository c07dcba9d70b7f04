/*
 * wheel.cc: binding the horizontal wheel, and the page list's line
 * scrolling.
 */
#include "viewer/wheel.h"

#include <cstdlib>
#include <cstring>

#include <X11/IntrinsicP.h>

#include "viewer/main_window.h"
#include "viewer/misc.h"
#include "widgets/VlistWheel.h"

void action_onButton(Widget w, XEvent *event, String *params, Cardinal *num_params) noexcept {
  if (!event || !num_params || *num_params < 2) return;
  if (event->type != ButtonPress && event->type != ButtonRelease) return;
  char *end = nullptr;
  const long button = strtol(params[0], &end, 10);
  // An empty parameter leaves end at its start and trailing text leaves *end set, so "6x" is
  // ignored instead of being read as 6.
  if (end == params[0] || *end || button <= 0 || event->xbutton.button != (unsigned long)button)
    return;
  // Not itself again: one button runs one action.
  if (!strcmp(params[1], "ZQ_OnButton")) return;
  // The first two parameters are used up here; the action sees the rest as its own, possibly none.
  XtCallActionProc(w, params[1], event, params + 2, *num_params - 2);
}

bool toc_scrollLines(const char *word, const char *count) {
  const bool up = !strcmp(word, "up");
  if (!up && strcmp(word, "down")) return false;
  // Without a page list nothing scrolls, but the word still counts as handled.
  if (toc_text && newtoc && newtocClip) {
    const int lines = VlistLineCount(count);
    VlistScrollLines(newtoc, up ? -lines : lines, newtocClip->core.height);
  }
  return true;
}
