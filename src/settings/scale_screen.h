/*
 * scale_screen.h: the physical size of the screen, which the "Natural
 * size" scales need to show a page at its true size.
 *
 * The X side of the scale list (document/scale.h parses the values).
 */
#ifndef ZQ_CONFIG_SCALE_SCREEN_H
#define ZQ_CONFIG_SCALE_SCREEN_H

#include "widgets/xaw.h"

/*
 * scale_getScreenSize(display, screen, db, class, name, widthP, heightP):
 * The screen's size in millimetres, from the first "screenSize" value
 * ("W x H") found in the server's resource string for the screen, under
 * the screen's own resource name (scale_getScreenResourceName) in `db`,
 * or as "screenSize" in `db`; else the size the server reports.  When
 * the server reports no size (0 mm), the size at which one pixel is one
 * point is given, so that nothing divides by zero.
 */
void scale_getScreenSize(Display *dpy, Screen *screen, XrmDatabase db, const char *app_class,
                         const char *app_name, int *widthP, int *heightP);

/*
 * scale_getScreenResourceName(display, name):
 * Writes the resource name of this screen's size, "screenSize_HOST_D_S"
 * (or "" when no host is known), into `name` (256 bytes).
 */
void scale_getScreenResourceName(Display *dpy, char *name);

#endif
