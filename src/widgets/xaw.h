/*
 * xaw.h: the one way the program includes the X Toolkit and Xaw3d headers.
 *
 * IntrinsicP.h must come before any Xaw3d header, and some Xaw3d headers
 * (Tip.h) carry no C++ guard, so everything is wrapped in extern "C" here.
 * Include the Xaw3d headers a module needs after this one, also inside
 * ZQ_XAW_BEGIN / ZQ_XAW_END.
 */
#ifndef ZQ_WIDGETS_XAW_H
#define ZQ_WIDGETS_XAW_H

#define ZQ_XAW_BEGIN extern "C" {
#define ZQ_XAW_END }

extern "C" {
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>
#include <X11/Shell.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xaw3d/XawInit.h>
}

#endif
