/*
 * wheel.h: what the pointer's wheel needs beyond the other actions.
 *
 * The toolkit's translation syntax names pointer buttons 1 to 5 only;
 * the horizontal wheel sends buttons 6 and 7.  ZQ_OnButton lets a table
 * bind them: "<BtnDown>: ZQ_OnButton(6,ZQ_Page,left)" runs
 * ZQ_Page(left) for a press of button 6 and does nothing for any other.
 * The page list scrolls by lines through ZQ_Toc(up,N) and ZQ_Toc(down,N),
 * which action_toc hands to toc_scrollLines.
 */
#ifndef ZQ_VIEWER_WHEEL_H
#define ZQ_VIEWER_WHEEL_H

#include "widgets/xaw.h"

/* ZQ_OnButton(button, action [, parameter ...]): runs `action` with the
   parameters on the same widget and event when the event is a press or
   release of pointer button `button`. */
void action_onButton(Widget w, XEvent *event, String *params, Cardinal *num_params) noexcept;

/* When `word` is "up" or "down": scrolls the page list by `count` lines
   (a positive number, 1 when missing) and returns true; false for any
   other word. */
bool toc_scrollLines(const char *word, const char *count);

#endif
