/*
 * MButtonP.h: private definitions of the menu button.
 */
#ifndef ZQ_WIDGETS_MBUTTONP_H
#define ZQ_WIDGETS_MBUTTONP_H

#include "widgets/MButton.h"
#include "widgets/ButtonP.h"

/* MButton adds nothing to the class record. */
typedef struct {
  /* A placeholder member, filled with 0 in mbuttonClassRec. */
  int empty;
} MButtonClassPart;

/* Xt reads this record through the superclass types, so the parts must run from Core down to
   MButton in inheritance order. */
typedef struct _MButtonClassRec {
  CoreClassPart core_class;
  SimpleClassPart simple_class;
  ThreeDClassPart threeD_class;
  LabelClassPart label_class;
  CommandClassPart command_class;
  ButtonClassPart button_class;
  MButtonClassPart mbutton_class;
} MButtonClassRec;

extern MButtonClassRec mbuttonClassRec;

typedef struct {
  /* resources */
  String menu_name;
} MButtonPart;

/* Instance parts follow the same order as the class parts. */
typedef struct _MButtonRec {
  CorePart core;
  SimplePart simple;
  ThreeDPart threeD;
  LabelPart label;
  CommandPart command;
  ButtonPart button;
  MButtonPart mbutton;
} MButtonRec;

#endif
