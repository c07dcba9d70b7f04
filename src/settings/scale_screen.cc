/*
 * scale_screen.cc: the physical size of the screen.
 */
#include "settings/scale_screen.h"

#include <cctype>
#include <cstdlib>

ZQ_XAW_BEGIN
#include <X11/Xmu/SysUtil.h>
ZQ_XAW_END

#include "settings/resource.h"
#include "document/scale.h"

void scale_getScreenResourceName(Display *dpy, char *name) {
  char host[256] = "";
  XmuGetHostname(host, sizeof host);
  scale_screenResourceName(XDisplayName(DisplayString(dpy)), getenv("SSH_CLIENT"), host, name,
                           256);
  // The name becomes a line of the user's resource file: a character
  // that means something there (":", "*", ".", blanks) must not be in it.
  for (char *p = name; *p; ++p)
    if (!isalnum(static_cast<unsigned char>(*p)) && *p != '_' && *p != '-') *p = '_';
}

void scale_getScreenSize(Display *dpy, Screen *screen, XrmDatabase db, const char *app_class,
                         const char *app_name, int *widthP, int *heightP) {
  int w = 0, h = 0;
  bool found = false;
  if (char *server = XScreenResourceString(screen)) {
    XrmDatabase sdb = XrmGetStringDatabase(server);
    found = scale_parseScreenSize(
        resource_getResource(sdb, app_class, app_name, "screenSize", nullptr), &w, &h);
    XrmDestroyDatabase(sdb);
    XFree(server);
  }
  if (!found) {
    char name[256];
    scale_getScreenResourceName(dpy, name);
    if (name[0])
      found = scale_parseScreenSize(resource_getResource(db, app_class, app_name, name, nullptr),
                                    &w, &h);
  }
  if (!found)
    found = scale_parseScreenSize(
        resource_getResource(db, app_class, app_name, "screenSize", nullptr), &w, &h);
  if (!found) {
    w = WidthMMOfScreen(screen);
    h = HeightMMOfScreen(screen);
    /* One pixel per point: 72 pixels are 25.4 mm. */
    if (w < 1) w = (int)(WidthOfScreen(screen) * 25.4 / 72.0 + 0.5);
    if (h < 1) h = (int)(HeightOfScreen(screen) * 25.4 / 72.0 + 0.5);
  }
  *widthP = w;
  *heightP = h;
}
