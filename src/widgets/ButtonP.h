/*
 * ButtonP.h: private definitions of the Button class.
 */
#ifndef ZQ_WIDGETS_BUTTONP_H
#define ZQ_WIDGETS_BUTTONP_H

#include "widgets/Button.h"

ZQ_XAW_BEGIN
#include <X11/Xaw3d/CommandP.h>
ZQ_XAW_END

/* Button adds nothing to the class record. */
typedef struct {
  int empty;
} ButtonClassPart;

typedef struct _ButtonClassRec {
  CoreClassPart core_class;
  SimpleClassPart simple_class;
  ThreeDClassPart threeD_class;
  LabelClassPart label_class;
  CommandClassPart command_class;
  ButtonClassPart button_class;
} ButtonClassRec;

extern ButtonClassRec buttonClassRec;

typedef struct {
  /* resources */
  XawFrameType set_frame_style;
  XawFrameType unset_frame_style;
  XawFrameType highlighted_frame_style;
  Pixel set_background;
  Pixel highlighted_background;

  /* private state */
  GC set_background_GC;
  GC highlighted_background_GC;
  int highlighted;  // pointer inside, or preferred by the application
  Boolean was_set;  // the latest unset found the button set
} ButtonPart;

typedef struct _ButtonRec {
  CorePart core;
  SimplePart simple;
  ThreeDPart threeD;
  LabelPart label;
  CommandPart command;
  ButtonPart button;
} ButtonRec;

#endif
