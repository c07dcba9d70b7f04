/*
 * misc_private.cc: drawing a label's text without touching its resources.
 */
#include "widgets/label.h"

#include <cstdlib>
#include <cstring>

// Paints text straight into a realized label's window, or clears it so that the label repaints
// itself. The one function clears the area inside the shadow, measures the text with the font set
// or font, and draws it at the position worked out from that.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/LabelP.h>
ZQ_XAW_END

void update_label(Widget widget, const char *text) {
  if (!widget || !XtIsRealized(widget) || !XtIsSubclass(widget, labelWidgetClass)) return;
  LabelWidget lw = (LabelWidget)widget;
  Display *dpy = XtDisplay(widget);
  Window win = XtWindow(widget);
  int s = lw->threeD.shadow_width;
  // Signed arithmetic lets a widget smaller than its shadows give a negative size, and XClearArea
  // would take a zero as "up to the window's edge".
  int inner_w = (int)lw->core.width - 2 * s;
  int inner_h = (int)lw->core.height - 2 * s;
  if (inner_w > 0 && inner_h > 0)
    XClearArea(dpy, win, s, s, (unsigned)inner_w, (unsigned)inner_h, text ? False : True);
  if (!text) return;

  int len = (int)strlen(text);
  int width, ascent;
  bool international = lw->simple.international;
  bool two_byte = lw->label.encoding == XawTextEncodingChar2b;
  if (international && lw->label.fontset) {
    XFontSetExtents *ext = XExtentsOfFontSet(lw->label.fontset);
    ascent = abs(ext->max_ink_extent.y);
    width = XmbTextEscapement(lw->label.fontset, text, len);
  } else if (lw->label.font) {
    // Without a font set the multibyte drawing call below cannot be used.
    international = false;
    ascent = lw->label.font->max_bounds.ascent;
    width = two_byte ? XTextWidth16(lw->label.font, (XChar2b *)text, len / 2)
                     : XTextWidth(lw->label.font, text, len);
  } else {
    return;
  }
  // A 100 pixel widget with 40 pixels of text starts at 30; wider text gives a negative x.
  int x = lw->label.justify == XtJustifyCenter
              ? ((int)lw->core.width - width) / 2
              : (int)lw->label.internal_width + s;
  int y = lw->label.label_y + ascent;
  if (international)
    XmbDrawString(dpy, win, lw->label.fontset, lw->label.normal_GC, x, y, text, len);
  else if (two_byte)
    XDrawString16(dpy, win, lw->label.normal_GC, x, y, (XChar2b *)text, len / 2);
  else
    XDrawString(dpy, win, lw->label.normal_GC, x, y, text, len);
}
