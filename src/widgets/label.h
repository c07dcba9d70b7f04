/*
 * misc_private.h: drawing a label's text without touching its resources.
 */
#ifndef ZQ_CONFIG_MISC_PRIVATE_H
#define ZQ_CONFIG_MISC_PRIVATE_H

#include "widgets/xaw.h"

/*
 * update_label(widget, text):
 * For a realized widget of the Label class or a subclass: clears the
 * inside of the label (its window less the shadow on every side), with
 * exposure events when `text` is NULL so that the label redraws itself,
 * and otherwise draws `text` straight into the window with the label's own
 * GC and font (its font set when the widget is international; two-byte
 * characters when its encoding says so), on the label's text line,
 * centred for centre-justified labels and else starting after the
 * internal width and shadow.  The label resource stays as it is and no
 * geometry request is made, so a busy indicator can animate cheaply.
 * Does nothing for unrealized or non-label widgets.
 */
void update_label(Widget widget, const char *text);

#endif
