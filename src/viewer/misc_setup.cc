/*
 * misc_setup.cc: page view state shared with the scale, orientation and
 * paper size code, and the label menus.
 */
#include "viewer/misc_setup.h"

// Holds the last applied paper size state and page box as plain globals for other code to read and
// set, and builds popup menus with a single label entry.
ZQ_XAW_BEGIN
#include <X11/Xaw3d/SimpleMenu.h>
#include <X11/Xaw3d/SmeBSB.h>
ZQ_XAW_END

#include "document/ps.h"

int zq_pagemedia_old = MEDIA_ID_INVALID;
int zq_pagemedia_auto = 0;
int zq_pagemedia_auto_old = 0;
int current_llx, current_lly, current_urx, current_ury;
Widget pagemediaMenu, autoMediaEntry;

Widget build_label_menu(Widget parent, const char *name, const char *label, Pixmap bitmap) {
  Widget menu = XtCreatePopupShell("menu", simpleMenuWidgetClass, parent, nullptr, 0);
  // Four slots exactly fit the label, the justification and the two bitmap resources; setting
  // another resource needs a larger array.
  Arg args[4];
  Cardinal n = 0;
  XtSetArg(args[n], XtNlabel, label); ++n;
  XtSetArg(args[n], XtNjustify, XtJustifyCenter); ++n;
  if (bitmap != None) {
    XtSetArg(args[n], XtNleftMargin, 20); ++n;
    XtSetArg(args[n], XtNleftBitmap, bitmap); ++n;
  }
  XtCreateManagedWidget(name, smeBSBObjectClass, menu, args, n);
  return menu;
}
