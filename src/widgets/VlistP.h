/*
 * VlistP.h: private definitions of the page list.
 */
#ifndef ZQ_WIDGETS_VLISTP_H
#define ZQ_WIDGETS_VLISTP_H

#include "widgets/Vlist.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/LabelP.h>
ZQ_XAW_END

/* Vlist adds nothing to the class record. */
typedef struct {
  int empty;
} VlistClassPart;

typedef struct _VlistClassRec {
  CoreClassPart core_class;
  SimpleClassPart simple_class;
  ThreeDClassPart threeD_class;
  LabelClassPart label_class;
  VlistClassPart vlist_class;
} VlistClassRec;

extern VlistClassRec vlistClassRec;

typedef struct {
  /* resources */
  char *vlist;  // the widget's own copy
  String highlighted_geometry;
  String selected_geometry;
  Dimension mark_shadow_width;
  Dimension selected_shadow_width;
  Dimension highlighted_shadow_width;
  Pixel mark_background;
  Pixel selected_background;
  Pixel highlighted_background;
  Boolean allow_marks;
  XtCallbackList report_callbacks;

  /* private state */
  int entries;
  GC background_GC;
  GC mark_background_GC;
  GC selected_background_GC;
  GC highlighted_background_GC;
  int firstVisible;
  int selected;
  int highlighted;
  int hulx, huly, hlrx, hlry;  // parsed highlighted geometry
  int sulx, suly, slrx, slry;  // parsed selected geometry
  int ydelta;                  // line height
  int yofs;                    // baseline below the line's top
  int lines;                   // lines of the label text
} VlistPart;

typedef struct _VlistRec {
  CorePart core;
  SimplePart simple;
  ThreeDPart threeD;
  LabelPart label;
  VlistPart vlist;
} VlistRec;

#endif
