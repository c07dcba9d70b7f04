/*
 * ClipP.h: private definitions of the Clip container.
 */
#ifndef ZQ_WIDGETS_CLIPP_H
#define ZQ_WIDGETS_CLIPP_H

#include "widgets/Clip.h"

/* Clip adds nothing to the class record. */
typedef struct {
  int empty;
} ClipClassPart;

typedef struct _ClipClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ClipClassPart clip_class;
} ClipClassRec;

extern ClipClassRec clipClassRec;

typedef struct {
  /* resources */
  XtCallbackList report_callbacks;

  /* private state: what the child asked for */
  Dimension child_width_nat, child_height_nat;
  Dimension child_border_nat;   // recorded, not used for placing
  Position child_x_nat, child_y_nat;  // 0 or negative after a resize
} ClipPart;

typedef struct _ClipRec {
  CorePart core;
  CompositePart composite;
  ClipPart clip;
} ClipRec;

#endif
