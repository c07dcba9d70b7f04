/*
 * FrameP.h: private definitions of the Frame container.
 */
#ifndef ZQ_WIDGETS_FRAMEP_H
#define ZQ_WIDGETS_FRAMEP_H

#include "widgets/Frame.h"

/* Frame adds nothing to the class record. */
typedef struct {
  int empty;
} FrameClassPart;

typedef struct _FrameClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FrameClassPart frame_class;
} FrameClassRec;

extern FrameClassRec frameClassRec;

typedef struct {
  /* resources */
  Dimension h_space_nat;
  Dimension v_space_nat;
  Dimension shadow_width_nat;
  XawFrameType frame_type;
  Pixel top_shadow_pixel;
  Pixel bot_shadow_pixel;
  Boolean resize;

  /* private state */
  GC top_shadow_GC;
  GC bot_shadow_GC;
  Dimension h_space, v_space, shadow_width;  // in use after the last resize
  Dimension child_width_nat, child_height_nat, child_border_nat;
} FramePart;

typedef struct _FrameRec {
  CorePart core;
  CompositePart composite;
  FramePart frame;
} FrameRec;

#endif
